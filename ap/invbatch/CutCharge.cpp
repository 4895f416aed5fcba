#include "InvText.h"
#include "zarn/ap/CutCharge.h"

#include "zarn/base/AcctSegments.h"
#include "zarn/base/Calc.h"
#include "zarn/base/SysNumbers.h"
#include "zarn/base/TblSys.h"
#include "zarn/common/ItemTypes.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/NumberText.h"
#include "zarn/db/Query.h"
#include "zarn/db/Transaction.h"
#include "zarn/common/DocTypes.h"
#include "zarn/ui/Prompt.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace zarn::ap {

using invtext::cents;
using invtext::moneyOf;
using invtext::rs;

TCutChargeRules::TCutChargeRules(TdmSys &sys, const QString &reference, qint64 detailId)
    : sys_(sys), reference_(reference), detailId_(detailId)
{
    db::Connection &con = *sys_.MainCon();
    batch_ = con.scalar(rs("SELECT BATCH FROM APBatch WHERE REFERENCE = :R"), {{rs("R"), reference}}).toString();
    const QVariantList cut = con.row(
        rs("SELECT C.Type, C.Number, C.Quantity, D.[Desc], D.Cost, D.Item, D.ItemLoc, T.TYPE "
           "FROM APBtchDT A INNER JOIN IPDet I ON A.IPDetID = I.RecID "
           "INNER JOIN ItemCuts C ON I.CUTID = C.CutID "
           "INNER JOIN OEDet D ON C.Number = D.Number AND C.Type = D.Type AND C.ParentRec = D.RecordNo "
           "LEFT JOIN ITEM T ON T.ITEM = D.Item WHERE A.DetailID = :D"),
        {{rs("D"), detailId}});
    if (!cut.isEmpty()) {
        cutType_ = cut.value(0).toString();
        cutNumber_ = cut.value(1).toString();
        desc_ = cut.value(3).toString();
        cutExtend_ = cents(moneyOf(cut.value(4)).multipliedBy(cut.value(2).toDouble()));
        item_ = cut.value(5).toString();
        itemLoc_ = cut.value(6);
        itemType_ = cut.value(7).toInt();
    }
    // The invoice's own charge lines: not its goods, tax or discount lines.
    const AccountLayout layout = AccountLayout::Of(sys_);
    QStringList left;
    for (const char *f : {"FEDTXACCT", "FEDTXACCTI", "APDiscountAcct"})
        left << AccountOfAccount(layout, sys_.Sys()[QLatin1String(f)].asString()).trimmed();
    db::Query q(sys_.MainCon(), rs("SELECT DetailID, [DESC], ACCT, AMOUNT, IsExtraCharge FROM APBtchDT "
                                   "WHERE REFERENCE = :R AND IPDetID IS NULL ORDER BY ListOrder, DetailID"));
    q.setParam(rs("R"), reference);
    q.open();
    for (; !q.eof(); q.next()) {
        TChargeLine l;
        l.acct = q[rs("ACCT")].asString();
        if (left.contains(AccountOfAccount(layout, l.acct).trimmed()))
            continue;
        l.detailId = q[rs("DetailID")].asInteger();
        l.desc = q[rs("DESC")].asString();
        l.amount = q[rs("AMOUNT")].asMoney();
        l.extra = q[rs("IsExtraCharge")].asBoolean();
        if (l.extra)
            extra_ += l.amount;
        lines_ << l;
    }
    readUsed();
    readCurrent();
}

void TCutChargeRules::readUsed()
{
    db::Query q(sys_.MainCon(), rs("SELECT D.Ship, D.Cost FROM APBtchDTOEDet D WHERE D.APBatchDetID IN "
                                   "(SELECT A.DetailID FROM APBtchDT A WHERE A.REFERENCE = :R)"));
    q.setParam(rs("R"), reference_);
    q.open();
    used_ = {};
    for (; !q.eof(); q.next())
        used_ += cents(q[rs("Cost")].asMoney().multipliedBy(q[rs("Ship")].asFloat()));
}

void TCutChargeRules::readCurrent()
{
    const QVariantList r = sys_.MainCon()->row(rs("SELECT Ship, Cost FROM APBtchDTOEDet WHERE APBatchDetID = :D"),
                                               {{rs("D"), detailId_}});
    hasCharge_ = !r.isEmpty();
    current_ = hasCharge_ ? cents(moneyOf(r.value(1)).multipliedBy(r.value(0).toDouble())) : db::Money();
}

void TCutChargeRules::ToggleExtra(int row)
{
    TChargeLine &l = lines_[row];
    db::Transaction tx(*sys_.MainCon());
    sys_.MainCon()->execute(rs("UPDATE APBtchDT SET IsExtraCharge = :E WHERE DetailID = :D"),
                            {{rs("E"), !l.extra}, {rs("D"), l.detailId}});
    tx.commit();
    l.extra = !l.extra;
    extra_ += l.extra ? l.amount : -l.amount;
}

bool TCutChargeRules::CanAdd(const QString &typed) const
{
    const auto v = db::typedMoney(typed.trimmed());
    if (!HasCut() || !v || *v <= db::Money())
        return false;
    const db::Money d = cents(*v) - cutExtend_;
    const db::Money avail = Available();
    return avail >= db::Money() ? d <= avail + current_ : d >= avail + current_;
}

bool TCutChargeRules::Add(const QString &typed)
{
    const auto v = db::typedMoney(typed.trimmed());
    if (!v || !HasCut())
        return false;
    const db::Money d = cents(*v) - cutExtend_;
    const int ship = d >= db::Money() ? 1 : -1;
    const db::Money cost = d >= db::Money() ? d : -d;
    db::Connection &con = *sys_.MainCon();
    const db::Params key{{rs("N"), cutNumber_}, {rs("T"), cutType_}, {rs("R"), reference_}};
    const QString findHeader =
        rs("SELECT Number FROM APBtchDtOE WHERE NumberFrom = :N AND TypeFrom = :T AND APBatchRef = :R");
    // A new header's number is taken before the unit: the counter keeps its
    // own lock and may ask for a number.
    QString number = con.scalar(findHeader, key).toString();
    const bool newHeader = number.isEmpty();
    if (newHeader)
        number = TSysNumbers(sys_).NextInvoiceNumber(8);
    db::Transaction tx(con);
    // Read again inside the unit: another session may have added the row.
    if (con.execute(rs("UPDATE APBtchDTOEDet SET Ship = :S, Cost = :C WHERE APBatchDetID = :D"),
                    {{rs("S"), ship}, {rs("C"), QVariant::fromValue(cost)}, {rs("D"), detailId_}}) == 0) {
        const QString now = con.scalar(findHeader, key).toString();
        if (!now.isEmpty())
            number = now;
        else
            con.execute(rs("INSERT INTO APBtchDtOE (Number, Type, NumberFrom, TypeFrom, Batch, APBatchRef) "
                           "VALUES (:X, 'I', :N, :T, :B, :R)"),
                        {{rs("X"), number}, {rs("N"), cutNumber_}, {rs("T"), cutType_}, {rs("B"), batch_},
                         {rs("R"), reference_}});
        const bool loc = sys_.Sys()[rs("MULTILOC")].asBoolean() && GetItemType(itemType_) == itRollStock;
        con.execute(rs("INSERT INTO APBtchDTOEDet (Number, Type, Item, ItemDesc, Ship, Cost, Batch, ItemLoc, APBatchDetID) "
                       "VALUES (:X, 'I', :I, :D, :S, :C, :B, :L, :A)"),
                    {{rs("X"), number}, {rs("I"), item_}, {rs("D"), desc_.left(35)}, {rs("S"), ship},
                     {rs("C"), QVariant::fromValue(cost)}, {rs("B"), batch_},
                     {rs("L"), loc ? itemLoc_ : QVariant()}, {rs("A"), detailId_}});
    }
    tx.commit();
    readCurrent();
    readUsed();
    return true;
}

void TCutChargeRules::Clear()
{
    db::Connection &con = *sys_.MainCon();
    db::Transaction tx(con);
    if (con.execute(rs("DELETE FROM APBtchDTOEDet WHERE APBatchDetID = :D"), {{rs("D"), detailId_}}) == 0)
        throw EZarnException(6006, {}, {rs("Extra Charge")});
    tx.commit();
    readCurrent();
    readUsed();
}

// ---- the dialog -----------------------------------------------------------------------

namespace {

class TfrmPOExtraCharges : public QDialog {
public:
    TfrmPOExtraCharges(TCutChargeRules &rules, QWidget *parent) : QDialog(parent), rules_(rules)
    {
        setObjectName(rs("frmPOExtraCharges"));
        setWindowTitle(rs("Purchase Order Extra Charges"));
        auto *top = new QVBoxLayout(this);
        top->addWidget(new QLabel(rs("Extra charges to Include")));
        grid_ = new QTableWidget(0, 4);
        grid_->setObjectName(rs("grdCharges"));
        grid_->setHorizontalHeaderLabels({LoadZarnResString(3007), LoadZarnResString(3050), LoadZarnResString(3003), rs("T")});
        grid_->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
        top->addWidget(grid_);
        auto *form = new QFormLayout;
        // The cut's document: "Order # :" and the like.
        const QString docName = rules.HasCut() ? GetDocName(rules.CutType()) : QString();
        auto *docLabel = new QLabel(docName.isEmpty() ? rs("Cut # :") : docName + rs(" # :"));
        docLabel->setObjectName(rs("lblDocument"));
        form->addRow(docLabel, new QLabel(rules.CutNumber().trimmed()));
        for (QLabel **l : {&extra_, &used_, &available_, &current_})
            *l = new QLabel;
        current_->setObjectName(rs("lblCurrent"));
        available_->setObjectName(rs("lblAvailable"));
        form->addRow(rs("Extra :"), extra_);
        form->addRow(rs("Used :"), used_);
        form->addRow(rs("Available :"), available_);
        form->addRow(rs("Current :"), current_);
        edit_ = new QLineEdit;
        edit_->setObjectName(rs("edtNewExtend"));
        edit_->installEventFilter(this);
        form->addRow(rs("New Extend :"), edit_);
        top->addLayout(form);
        auto *buttons = new QDialogButtonBox;
        add_ = buttons->addButton(LoadZarnResString(2083), QDialogButtonBox::ActionRole);
        add_->setObjectName(rs("btnAdd"));
        clear_ = buttons->addButton(LoadZarnResString(2033), QDialogButtonBox::ActionRole);
        clear_->setObjectName(rs("btnClear"));
        auto *ok = buttons->addButton(LoadZarnResString(2000), QDialogButtonBox::AcceptRole);
        ok->setObjectName(rs("btnOK"));
        top->addWidget(buttons);
        connect(ok, &QPushButton::clicked, this, &QDialog::accept);
        connect(edit_, &QLineEdit::textChanged, this, [this] { refresh(); });
        connect(grid_, &QTableWidget::cellDoubleClicked, this, [this](int r, int) {
            ui::runGuarded([&] { rules_.ToggleExtra(r); });
            refresh();
        });
        connect(add_, &QPushButton::clicked, this, [this] { add(); });
        connect(clear_, &QPushButton::clicked, this, [this] {
            if (!ui::confirm(-1, rs("Are you sure you want to clear this Extra Charge?")))
                return;
            ui::runGuarded([&] { rules_.Clear(); });
            refresh();
        });
        refresh();
        resize(620, 420);
    }

    void add()
    {
        if (!ui::confirm(-1, rs("Are you sure you want to add an Extra Charge to this Cut?")))
            return;
        ui::runGuarded([&] { rules_.Add(edit_->text()); });
        refresh();
    }

    // The new extend takes digits and "." only; Enter adds, F5 brings the
    // calculator and puts its result in the price format.
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (o != edit_ || e->type() != QEvent::KeyPress)
            return QDialog::eventFilter(o, e);
        auto *k = static_cast<QKeyEvent *>(e);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            if (add_->isEnabled())
                add();
            return true;
        }
        if (k->key() == Qt::Key_F5) {
            QString result;
            if (CalcCellText(edit_->text(), true, result, rules_.Sys().MainCon()))
                if (const auto v = db::typedMoney(result))
                    edit_->setText(db::formatValue(db::FieldType::Money, QVariant::fromValue(*v),
                                                   rules_.Sys().GetPriceFormat()));
            return true;
        }
        const QString t = k->text();
        if (k->key() == Qt::Key_Backspace || t.isEmpty() || !t.at(0).isPrint())
            return false;
        return !(t.size() == 1 && (t.at(0).isDigit() || t.at(0) == QLatin1Char('.')));
    }

    void refresh()
    {
        const auto &ls = rules_.Lines();
        grid_->setRowCount(int(ls.size()));
        for (int r = 0; r < ls.size(); ++r) {
            const QStringList t{ls[r].desc.trimmed(), ls[r].acct, ls[r].amount.toString(),
                                ls[r].extra ? QString(QChar(0x2714)) : QString()};
            for (int c = 0; c < t.size(); ++c) {
                auto *i = new QTableWidgetItem(t[c]);
                i->setFlags(i->flags() & ~Qt::ItemIsEditable);
                grid_->setItem(r, c, i);
            }
        }
        extra_->setText(rules_.Extra().toString());
        used_->setText(rules_.Used().toString());
        available_->setText(rules_.Available().toString());
        current_->setText(rules_.HasCharge() ? (rules_.CutExtend() + rules_.Current()).toString() : rs("(None)"));
        add_->setEnabled(rules_.CanAdd(edit_->text()));
        clear_->setEnabled(rules_.HasCharge());
    }

private:
    TCutChargeRules &rules_;
    QTableWidget *grid_ = nullptr;
    QLabel *extra_ = nullptr, *used_ = nullptr, *available_ = nullptr, *current_ = nullptr;
    QLineEdit *edit_ = nullptr;
    QPushButton *add_ = nullptr, *clear_ = nullptr;
};

} // namespace

std::unique_ptr<QDialog> MakePOExtraChargesDialog(TCutChargeRules &rules, QWidget *parent)
{
    return std::make_unique<TfrmPOExtraCharges>(rules, parent);
}

void ChargeExtraToCut(const QString &reference, qint64 detailId)
{
    TCutChargeRules rules(*dmSys(), reference, detailId);
    const auto dialog = MakePOExtraChargesDialog(rules, ui::dialogOwner());
    ui::prompter().runModal(*dialog);
}

} // namespace zarn::ap

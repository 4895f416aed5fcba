/*
 * Runs three modal dialogs about an item: choosing one of its five costs, choosing one of its
 * ItemFactors rows, and converting a quantity from one unit to another. Each has a free function
 * that shows the form and reads the answer back once it is accepted. The two radio button dialogs
 * keep their buttons and the values behind them in parallel lists, so a checked button's index
 * finds its value. The calculator also recomputes its result text whenever the quantity or the
 * unit changes.
 */
#include "zarn/ip/POFactorPicks.h"

#include "EditPOShared.h"

#include "zarn/base/TblSys.h"
#include "zarn/common/ItemTypes.h"
#include "zarn/common/Messages.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/DataSet.h"
#include "zarn/ui/Prompt.h"

#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace zarn::ip {

namespace {

using poedit::rs;
using poedit::sysModule;

QString numberText(double v, const QString &format) { return db::formatValue(db::FieldType::Double, v, format); }

} // namespace

// ---- cost category ---------------------------------------------------------

TfrmCostA_E::TfrmCostA_E(const QString &item, bool useFactor, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmCostA_E"));
    setWindowTitle(QStringLiteral("Select Pick Cost Category."));
    TdmSys &sys = sysModule();
    // The column order matters, as the loop below reads by position: costs at 1 to 5 and
    // descriptions at 6 to 10. For i = 2 that is COST_C at 3 and DESC_C at 8.
    const QVariantList r = sys.MainCon()->row(
        rs("SELECT FACTOR, COST_A, COST_B, COST_C, COST_D, COST_E, DESC_A, DESC_B, DESC_C, DESC_D, DESC_E "
           "FROM ITEM WHERE ITEM = :I"),
        {{rs("I"), item}});
    // Throwing from the constructor means the dialog is never shown for an unknown item.
    if (r.isEmpty())
        throw EZarnException(6006, {139});
    // With useFactor the costs are scaled by the item's factor: a cost of 2.50 and a factor of 12
    // is offered as 30.00. Otherwise 1.0 leaves them as stored.
    const double factor = useFactor ? r[0].toDouble() : 1.0;
    auto *box = new QVBoxLayout(this);
    auto *group = new QGroupBox(QStringLiteral("Category"), this);
    auto *g = new QVBoxLayout(group);
    for (int i = 0; i < 5; ++i) {
        const db::Money amount = db::Money::fromDouble(r[1 + i].toDouble()).multipliedBy(factor);
        // Filled in the same pass as Entries; Chosen relies on both lists having the same order.
        amounts_ << amount;
        auto *b = new QRadioButton(r[6 + i].toString().trimmed() + QStringLiteral(" @ ") + QStringLiteral("$ ")
                                       + db::formatValue(db::FieldType::Money, QVariant::fromValue(amount),
                                                         sys.GetPriceDisplayFormat()),
                                   group);
        b->setObjectName(QStringLiteral("rbCost%1").arg(QChar(u'A' + i)));
        g->addWidget(b);
        Entries << b;
    }
    // Preselecting the first category means OK has a choice behind it from the start.
    Entries.first()->setChecked(true);
    box->addWidget(group);
    auto *buttons = new QDialogButtonBox(this);
    buttons->addButton(LoadZarnResString(2000), QDialogButtonBox::AcceptRole)->setObjectName(QStringLiteral("bbnOK"));
    buttons->addButton(LoadZarnResString(2001), QDialogButtonBox::RejectRole)->setObjectName(QStringLiteral("bbnCancel"));
    buttons->addButton(LoadZarnResString(2003), QDialogButtonBox::HelpRole)->setObjectName(QStringLiteral("bbnHelp"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    box->addWidget(buttons);
    adjustSize();
}

db::Money TfrmCostA_E::Chosen() const
{
    for (int i = 0; i < Entries.size(); ++i)
        if (Entries[i]->isChecked())
            return amounts_[i];
    return {};
}

// Cancelling returns zero, which a caller cannot tell apart from choosing a category whose cost is
// zero.
db::Money PickCostCategory(const QString &item, bool useFactor)
{
    TfrmCostA_E form(item, useFactor, nullptr);
    return ui::prompter().runModal(form) == QDialog::Accepted ? form.Chosen() : db::Money();
}

// ---- order factor pick -----------------------------------------------------

TfrmPickOrderFactor::TfrmPickOrderFactor(db::ConnectionPtr conn, const QString &item)
    : TDocPickBase(std::move(conn)), item_(item)
{
    setObjectName(QStringLiteral("TfrmPickOrderFactor"));
}

void TfrmPickOrderFactor::SetUpColumns()
{
    using picklists::FindKind;
    // FactorID is named as the key but is not among the displayed columns. SetSQL must still
    // select it, because GetFactorID reads it from the picked row. The text searches work on
    // upper-cased columns.
    ApplyDesign({LoadZarnResString(208), LoadZarnResString(522), QStringLiteral("FactorID"),
                 {{rs("Descript")}, {rs("UofM")}, {rs("Factor"), 0, Qt::AlignRight}, {rs("Cost"), 0, Qt::AlignRight},
                  {rs("BuffCost"), 0, Qt::AlignRight}},
                 {{rs("Descript"), LoadZarnResString(3007)},
                  {rs("UofM"), LoadZarnResString(3252)},
                  {rs("Factor"), LoadZarnResString(3253)},
                  {rs("Cost"), LoadZarnResString(3234)},
                  {rs("BuffCost"), LoadZarnResString(3233)}},
                 {{LoadZarnResString(3007), rs("Descript"), FindKind::Text, rs("UPPER(Descript)")},
                  {LoadZarnResString(3252), rs("UofM"), FindKind::Text, rs("UPPER(UofM)")},
                  {LoadZarnResString(3253), rs("Factor"), FindKind::Number, rs("Factor")}},
                 0});
    // The factor shares the price format with the two cost columns.
    for (const char *f : {"Factor", "Cost", "BuffCost"})
        SetFieldFormat(rs(f), PriceFormat);
}

void TfrmPickOrderFactor::SetSQL()
{
    picklists::PickStatement st(rs("SELECT FactorID, UofM, Descript, Factor, Cost, BuffCost, "),
                                {rs("FROM ItemFactors"), rs("WHERE Item = :Item")});
    // The item is bound as a parameter, so its text needs no quoting in the statement.
    st.params.insert(rs("Item"), item_);
    OpenStatement(st);
}

int TfrmPickOrderFactor::GetFactorID() const { return FieldText(rs("FactorID")).toInt(); }

// Writes factorId only after a completed pick; on false the caller's value is unchanged.
bool CallPickOrderFactor(const db::ConnectionPtr &conn, const QString &item, int &factorId)
{
    auto form = picklists::TDocPickBase::Create<TfrmPickOrderFactor>(conn, item);
    if (!form->ShowPick())
        return false;
    factorId = form->GetFactorID();
    return true;
}

// ---- factor calculator -----------------------------------------------------

TfrmFactorCalc::TfrmFactorCalc(const QString &item, const QString &lineUnit, double lineFactor, QWidget *parent)
    : QDialog(parent), lineFactor_(lineFactor == 0 ? 1 : lineFactor), lineUnit_(lineUnit.trimmed())
{
    setObjectName(QStringLiteral("frmFactorCalc"));
    setWindowTitle(QStringLiteral("Factor Calculator"));
    TdmSys &sys = sysModule();
    db::Connection &con = *sys.MainCon();
    const QVariantList r = con.row(rs("SELECT TYPE, UOFMSales, UOFMOrders, FACTOR FROM ITEM WHERE ITEM = :I"), {{rs("I"), item}});
    if (r.isEmpty())
        throw EZarnException(6006, {139});
    // Kits are refused here, before any widget is built.
    const int type = r[0].toInt();
    if (IsKit(type))
        throw EZarnException(6310, {139, 387});
    const QString qf = sys.GetQtyDisplayFormat();
    // The base unit with factor 1 is always entry 0, so there is at least one choice even when the
    // item has no further units.
    choices_ << qMakePair(1.0, r[1].toString().trimmed());
    QStringList captions{QStringLiteral("1 ") + r[1].toString().trimmed() + QStringLiteral(" = 1 Unit")};
    // Items that are neither products nor stock items get one more unit, the order unit and factor
    // on the ITEM row. The others get one choice per ItemFactors row, in FactorID order.
    if (!IsInvProduct(type) && !IsStockItem(type)) {
        choices_ << qMakePair(r[3].toDouble(), r[2].toString().trimmed());
        captions << QStringLiteral("1 ") + r[2].toString().trimmed() + QStringLiteral(" = ") + numberText(r[3].toDouble(), qf)
                        + QStringLiteral(" Unit(s)");
    } else {
        db::Query q(sys.MainCon());
        q.setSql(rs("SELECT UOFM, Factor FROM ItemFactors WHERE Item = :I ORDER BY FactorID"));
        q.setParam(rs("I"), item);
        q.open();
        for (q.first(); !q.eof(); q.next()) {
            choices_ << qMakePair(q[rs("Factor")].value().toDouble(), q[rs("UOFM")].asString().trimmed());
            captions << QStringLiteral("1 ") + q[rs("UOFM")].asString().trimmed() + QStringLiteral(" = ")
                            + numberText(q[rs("Factor")].value().toDouble(), qf) + QStringLiteral(" Unit(s)");
        }
    }
    auto *box = new QVBoxLayout(this);
    auto *group = new QGroupBox(QStringLiteral("Units"), this);
    auto *g = new QVBoxLayout(group);
    // One button per caption, in the order of choices_, because Result and update look up the
    // factor and unit by button index.
    for (const QString &c : captions) {
        auto *b = new QRadioButton(c, group);
        g->addWidget(b);
        Choices << b;
        connect(b, &QRadioButton::toggled, this, [this] { update(); });
    }
    // Starts on the first unit whose name matches the line's unit, ignoring case. If none matches,
    // start stays 0 and the base unit is selected.
    int start = 0;
    for (int i = 0; i < choices_.size(); ++i)
        if (choices_[i].second.compare(lineUnit_, Qt::CaseInsensitive) == 0) {
            start = i;
            break;
        }
    box->addWidget(group);
    edQty = new QLineEdit(this);
    edQty->setObjectName(QStringLiteral("edQty"));
    // Only digits and dots can be typed, so no negative quantity. An empty field or "1.2.3" still
    // passes this check; update catches those when the number fails to parse.
    edQty->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.]*")), edQty));
    connect(edQty, &QLineEdit::textChanged, this, [this] { update(); });
    box->addWidget(edQty);
    lblResult = new QLabel(this);
    lblResult->setObjectName(QStringLiteral("lblResult"));
    box->addWidget(lblResult);
    auto *buttons = new QDialogButtonBox(this);
    bbnOK = buttons->addButton(LoadZarnResString(2000), QDialogButtonBox::AcceptRole);
    bbnOK->setObjectName(QStringLiteral("bbnOK"));
    buttons->addButton(LoadZarnResString(2001), QDialogButtonBox::RejectRole)->setObjectName(QStringLiteral("bbnCancel"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    box->addWidget(buttons);
    // Checked last because it fires toggled, which runs update, and that needs the quantity field,
    // the label and the OK button to exist.
    Choices[start]->setChecked(true);
    update();
    adjustSize();
}

// Multiplying by the chosen factor gives base units, and dividing by lineFactor_ turns them into
// line units: 3 of a unit with factor 12, on a line with factor 6, gives 3 * 12 / 6 = 6. The
// constructor replaces a line factor of 0 with 1, so the division is defined. Passing through
// Money gives the result Money's precision. Unparsable text or no checked button yields 0.
double TfrmFactorCalc::Result() const
{
    bool ok = false;
    const double qty = edQty->text().toDouble(&ok);
    for (int i = 0; i < Choices.size(); ++i)
        if (Choices[i]->isChecked() && ok)
            return db::Money::fromDouble(qty * choices_[i].first / lineFactor_).toDouble();
    return 0;
}

void TfrmFactorCalc::update()
{
    bool ok = false;
    if (edQty)
        edQty->text().toDouble(&ok);
    int chosen = -1;
    for (int i = 0; i < Choices.size(); ++i)
        if (Choices[i]->isChecked())
            chosen = i;
    // The signals wired in the constructor can call this, so it does nothing until all three
    // widgets are there.
    if (!edQty || !lblResult || !bbnOK)
        return;
    // OK stays disabled until a unit is checked and the quantity parses. A typed 0 does parse and
    // can be accepted.
    if (chosen < 0 || !ok) {
        lblResult->clear();
        bbnOK->setEnabled(false);
        return;
    }
    // For the example of 3 at factor 12 with line factor 6, units CS and EA, this reads "CS(s) = 6
    // EA(s).", with the 6 in the quantity format. Passing all three values in one arg call keeps a
    // percent sign in a unit name from being taken as a placeholder.
    lblResult->setText(QStringLiteral("%1(s) = %2 %3(s).")
                           .arg(choices_[chosen].second, numberText(Result(), sysModule().GetQtyDisplayFormat()), lineUnit_));
    bbnOK->setEnabled(true);
}

// The quantity comes back in the line's own unit, and lineFactor is the number of base units in
// it. Cancelling returns false and leaves quantity alone.
bool CallFactorCalc(const QString &item, const QString &lineUnit, double &quantity, double lineFactor)
{
    TfrmFactorCalc form(item, lineUnit, lineFactor, nullptr);
    if (ui::prompter().runModal(form) != QDialog::Accepted)
        return false;
    quantity = form.Result();
    return true;
}

} // namespace zarn::ip

#include "zarn/orders/WhatIf.h"

#include "PricingSupport.h"
#include "zarn/base/KvoUtil.h"
#include "zarn/base/TblSys.h"
#include "zarn/common/DocTypes.h"
#include "zarn/common/ItemTypes.h"
#include "zarn/common/Messages.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/Query.h"
#include "zarn/db/Transaction.h"
#include "zarn/orders/OrderUserContext.h"
#include "zarn/ui/Prompt.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace zarn::orders {

namespace {

QString str(const char *s) { return QString::fromLatin1(s); }

// The modes in the order of the change box, with their texts.
const TWhatIfMode kModes[5] = {TWhatIfMode::SellingPrice, TWhatIfMode::CostMargin, TWhatIfMode::CostMarkup,
                               TWhatIfMode::OverallMargin, TWhatIfMode::OverallMarkup};
const char *const kBoxLabels[5] = {"Selling Price :", "Cost + Margin :", "Cost + Markup :", "Overall Margin :",
                                   "Overall Markup :"};
const char *const kBoxNames[5] = {"edSellingPrice", "edCostMargin", "edCostMarkup", "edOverallMargin", "edOverallMarkup"};

int modeText(TWhatIfMode m)
{
    switch (m) {
    case TWhatIfMode::SellingPrice: return 5321;
    case TWhatIfMode::OverallMargin: return 5322;
    case TWhatIfMode::CostMargin: return 5323;
    case TWhatIfMode::OverallMarkup: return 5324;
    case TWhatIfMode::CostMarkup: return 5325;
    }
    return 5327;
}

int boxOf(TWhatIfMode m)
{
    for (int i = 0; i < 5; ++i)
        if (kModes[i] == m)
            return i;
    return 0;
}

const char *const kTotalLabels[8] = {"Subtotal :", "GST :", "Total :", "Overall Margin (%) :", "Overall Markup (%) :",
                                     "Overall Commission ($) :", "Overall Cost ($) :", "Profit ($) :"};

enum Column { cFix, cItem, cType, cLoc, cDesc, cQty, cPrice, cExt, cCost, cMargin, cMarkup, cComm, cCount };

QString priceText(Money v)
{
    TdmSys *sys = dmSys();
    return db::formatValue(db::FieldType::Money, QVariant::fromValue(v), sys ? sys->GetPriceDisplayFormat() : QString());
}

QString twoPlaces(Money v) { return QLocale::c().toString(v.toDouble(), 'f', 2); }

Money moneyOf(const db::Field &f) { return f.isNull() ? Money() : f.asMoney(); }

} // namespace

TfrmWhatif::TfrmWhatif(db::ConnectionPtr con, const QString &docNumber, const QString &docType, QWidget *parent)
    : QDialog(parent), con_(std::move(con)), number_(docNumber), type_(docType)
{
    setObjectName(str("frmWhatif"));
    setWindowTitle(str("What if"));
    header_ = std::make_unique<db::Query>(con_, str("SELECT * FROM OE WHERE NUMBER = :N AND TYPE = :T"));
    header_->setParam(str("N"), docNumber);
    header_->setParam(str("T"), docType);
    header_->open();
    if (header_->isEmpty())
        throw EZarnException(6006, {}, {26});
    model_.taxInclusive = (*header_)[str("TAXINCL")].asBoolean();
    model_.trueCosts = ProgramUsesTrueCosts();
    model_.exclCost = con_->scalar(str("SELECT EXCLCOST FROM Sys")).toBool();
    model_.docType = docType;
    calc_ = CreateCommissionCalculator(con_, header_.get(), nullptr, nullptr, this);
    model_.lineCommission = [this](const TWhatIfLine &l) { return commissionOf(l); };
    model_.documentCommission = [this](Money lineTotal) { return calc_->DocumentCommission(lineTotal); };

    auto *row = new QHBoxLayout(this);
    auto *left = new QVBoxLayout;
    buildChangeBox(left);

    auto *details = new QGroupBox(str("Details"), this);
    auto *dl = new QVBoxLayout(details);
    grid_ = new QTableWidget(0, cCount, details);
    grid_->setObjectName(str("dbgWhatif"));
    const bool incl = model_.taxInclusive;
    const int costTitle = model_.exclCost ? 3039 : incl ? 3189 : 3039;
    const int titles[cCount] = {3208, 3008, -1, 3131, 3007, 3038, incl ? 3186 : 3086, 3040, costTitle, 3211, 3250, 3197};
    QStringList heads;
    for (int t : titles)
        heads << (t < 0 ? QString() : LoadZarnResString(t));
    grid_->setHorizontalHeaderLabels(heads);
    grid_->verticalHeader()->hide();
    grid_->horizontalHeader()->setSectionResizeMode(cDesc, QHeaderView::Stretch);
    grid_->horizontalHeader()->setDefaultSectionSize(74);
    grid_->setColumnWidth(cFix, 36);
    grid_->setColumnWidth(cType, 22);
    grid_->setColumnWidth(cItem, 100);
    // Costs need right 3, commission right 53 (its total goes too, below).
    const bool seesCommission = ProgramUserHasRight(53);
    grid_->setColumnHidden(cCost, !ProgramUserHasRight(3));
    grid_->setColumnHidden(cComm, !seesCommission);
    TdmSys *sys = dmSys();
    if (sys && !sys->MultiLoc())
        grid_->setColumnHidden(cLoc, true);
    grid_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(grid_, &QWidget::customContextMenuRequested, this, [this](const QPoint &at) {
        QMenu menu(grid_);
        menu.addAction(str("All"), this, [this] { FixAll(true); });
        menu.addAction(str("None"), this, [this] { FixAll(false); });
        menu.exec(grid_->viewport()->mapToGlobal(at));
    });
    connect(grid_, &QTableWidget::cellChanged, this, &TfrmWhatif::cellEdited);
    dl->addWidget(grid_);
    left->addWidget(details, 1);

    auto *totals = new QGroupBox(str("Totals"), this);
    auto *tl = new QGridLayout(totals);
    for (int i = 0; i < 8; ++i) {
        auto *label = new QLabel(QString::fromLatin1(kTotalLabels[i]), totals);
        auto *value = new QLabel(totals);
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        value->setMinimumWidth(90);
        tl->addWidget(label, i % 4, (i / 4) * 2);
        tl->addWidget(value, i % 4, (i / 4) * 2 + 1);
        totalLabels_ << label;
        totals_ << value;
    }
    // A tax-inclusive document shows no subtotal.
    totalLabels_[0]->setVisible(!incl);
    totals_[0]->setVisible(!incl);
    totalLabels_[5]->setVisible(seesCommission);
    totals_[5]->setVisible(seesCommission);
    left->addWidget(totals);
    row->addLayout(left, 1);

    auto *buttons = new QDialogButtonBox(Qt::Vertical, this);
    QPushButton *ok = buttons->addButton(LoadZarnResString(2000), QDialogButtonBox::AcceptRole);
    ok->setObjectName(str("btnOK"));
    btnApply_ = buttons->addButton(LoadZarnResString(2032), QDialogButtonBox::ActionRole);
    btnApply_->setObjectName(str("bbnApply"));
    btnRestore_ = buttons->addButton(LoadZarnResString(2123), QDialogButtonBox::ActionRole);
    btnRestore_->setObjectName(str("bbnRestore"));
    btnCommit_ = buttons->addButton(LoadZarnResString(2124), QDialogButtonBox::ActionRole);
    btnCommit_->setObjectName(str("bbnCommit"));
    buttons->addButton(LoadZarnResString(2003), QDialogButtonBox::HelpRole)->setObjectName(str("btnHelp"));
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnApply_, &QPushButton::clicked, this, &TfrmWhatif::bbnApplyClick);
    connect(btnRestore_, &QPushButton::clicked, this, &TfrmWhatif::bbnRestoreClick);
    connect(btnCommit_, &QPushButton::clicked, this, &TfrmWhatif::bbnCommitClick);
    row->addWidget(buttons, 0, Qt::AlignTop);
    btnApply_->setEnabled(false);
    resize(980, 560);
    bbnRestoreClick();
}

TfrmWhatif::~TfrmWhatif() = default;

void TfrmWhatif::buildChangeBox(QBoxLayout *into)
{
    auto *box = new QGroupBox(str("Change"), this);
    auto *g = new QGridLayout(box);
    for (int i = 0; i < 5; ++i) {
        g->addWidget(new QLabel(QString::fromLatin1(kBoxLabels[i]), box), i % 3, (i / 3) * 3);
        boxes_[i] = new QLineEdit(box);
        boxes_[i]->setObjectName(QString::fromLatin1(kBoxNames[i]));
        g->addWidget(boxes_[i], i % 3, (i / 3) * 3 + 1);
        if (i > 0) {
            units_[i - 1] = new QLabel(str("(%)"), box);
            g->addWidget(units_[i - 1], i % 3, (i / 3) * 3 + 2);
        }
        const TWhatIfMode mode = kModes[i];
        connect(boxes_[i], &QLineEdit::textEdited, this, [this, mode] { BoxEdited(mode); });
        connect(boxes_[i], &QLineEdit::editingFinished, this, [this, mode] {
            if (boxes_[boxOf(mode)]->isModified()) {
                boxes_[boxOf(mode)]->setModified(false);
                if (!BoxLeft(mode))
                    boxes_[boxOf(mode)]->setFocus();
            }
        });
    }
    g->addWidget(new QLabel(str("What if to Apply :"), box), 2, 3);
    lbWhatif_ = new QLabel(str("None."), box);
    lbWhatif_->setObjectName(str("lbWhatif"));
    g->addWidget(lbWhatif_, 2, 4, 1, 2);
    cbMoney_ = new QCheckBox(str("Margin / Markup as $"), box);
    cbMoney_->setObjectName(str("cbMoney"));
    g->addWidget(cbMoney_, 3, 0, 1, 3);
    connect(cbMoney_, &QCheckBox::toggled, this, [this](bool on) {
        model_.moneyMode = on;
        for (QLabel *u : units_)
            u->setText(on ? str("($)") : str("(%)"));
        for (int i = 1; i < 5; ++i)
            boxes_[i]->clear();
        fillGrid();
    });
    into->addWidget(box);
}

QLineEdit *TfrmWhatif::changeBox(TWhatIfMode mode) const { return boxes_[boxOf(mode)]; }

void TfrmWhatif::BoxEdited(TWhatIfMode mode)
{
    activeBox_ = boxOf(mode);
    lbWhatif_->setText(LoadZarnResString(modeText(mode)));
    btnApply_->setEnabled(true);
    btnCommit_->setEnabled(false);
}

void TfrmWhatif::clearWhatIf()
{
    btnCommit_->setEnabled(false);
    btnApply_->setEnabled(false);
    lbWhatif_->setText(LoadZarnResString(5327));
}

bool TfrmWhatif::BoxLeft(TWhatIfMode mode)
{
    const QString text = boxes_[boxOf(mode)]->text().trimmed();
    if (text.isEmpty()) {
        clearWhatIf();
        return true;
    }
    return ui::runGuarded([&] {
        const auto v = Money::parse(QString(text).remove(QLatin1Char(',')));
        if (!v)
            throw EZarnException(6097);
        TWhatIfModel::CheckTarget(mode, *v, model_.moneyMode, type_.trimmed() == QLatin1String("C"));
    });
}

Money TfrmWhatif::commissionOf(const TWhatIfLine &l)
{
    if (l.recordNo == 0 || !calc_)
        return Money();
    // The line's stored row with the price being tried.
    if (!commRow_)
        commRow_ = std::make_unique<db::Query>(
            con_, str("SELECT Item, QtyShip, QtyOrder, SalesCost, CAST(:P AS DOUBLE PRECISION) AS Price FROM OEDet "
                      "WHERE Number = :N AND Type = :T AND RecordNo = :R"));
    commRow_->close();
    commRow_->setParam(str("P"), l.unitPrice().toDouble());
    commRow_->setParam(str("N"), number_);
    commRow_->setParam(str("T"), type_);
    commRow_->setParam(str("R"), l.recordNo);
    commRow_->open();
    return commRow_->isEmpty() ? Money() : calc_->CommissionOf(*commRow_);
}

void TfrmWhatif::bbnRestoreClick()
{
    std::vector<TWhatIfLine> lines;
    db::Query q(con_, str("SELECT D.*, I.TYPE AS ITEMTYPE, I.PayComm AS ITEMPAYCOMM, G.RATE AS TAXRATE, "
                          "L.ShortName AS LOCNAME FROM OEDet D LEFT JOIN ITEM I ON I.ITEM = D.Item "
                          "LEFT JOIN GSTRATES G ON G.ID = D.Taxable LEFT JOIN ItemLocations L ON L.ID = D.ItemLoc "
                          "WHERE D.Number = :N AND D.Type = :T ORDER BY D.ListOrder, D.RecordNo"));
    q.setParam(str("N"), number_);
    q.setParam(str("T"), type_);
    q.open();
    std::map<double, std::vector<TWhatIfComponent>> components;
    for (q.first(); !q.eof(); q.next()) {
        const double parent = q[str("ParentRec")].isNull() ? 0 : q[str("ParentRec")].asFloat();
        const QString taxable = q[str("Taxable")].asString();
        const bool taxFound = !taxable.trimmed().isEmpty() && !q[str("TAXRATE")].isNull();
        if (parent != 0) {
            TWhatIfComponent c;
            c.item = q[str("Item")].asString();
            c.qtyShip = moneyOf(q[str("QtyShip")]);
            c.qtyOrder = moneyOf(q[str("QtyOrder")]);
            c.price = moneyOf(q[str("Price")]);
            c.cost = moneyOf(q[str("Cost")]);
            c.salesCost = moneyOf(q[str("SalesCost")]);
            c.rounding = moneyOf(q[str("Rounding")]);
            c.taxable = taxable;
            c.taxFound = taxFound;
            c.rate = moneyOf(q[str("TAXRATE")]);
            c.payComm = q[str("ITEMPAYCOMM")].asBoolean();
            components[parent].push_back(c);
            continue;
        }
        TWhatIfLine l;
        l.type = q[str("Type")].asString();
        l.number = q[str("Number")].asString();
        l.item = q[str("Item")].asString();
        l.itemLoc = q[str("ItemLoc")].asInteger();
        l.qtyShip = moneyOf(q[str("QtyShip")]);
        l.qtyOrder = moneyOf(q[str("QtyOrder")]);
        l.extend = moneyOf(q[str("Extend")]);
        l.cost = moneyOf(q[str("Cost")]);
        l.taxable = taxable;
        l.desc = q[str("Desc")].asString();
        l.salesCost = moneyOf(q[str("SalesCost")]);
        l.price = moneyOf(q[str("Price")]);
        l.rounding = moneyOf(q[str("Rounding")]);
        l.recordNo = q[str("RecordNo")].asFloat();
        l.itemType = q[str("ITEMTYPE")].isNull() ? -1 : q[str("ITEMTYPE")].asInteger();
        l.payComm = q[str("ITEMPAYCOMM")].asBoolean();
        l.taxFound = taxFound;
        l.rate = moneyOf(q[str("TAXRATE")]);
        l.shortName = q[str("LOCNAME")].asString();
        l.fixed = l.isKit();
        lines.push_back(l);
    }
    for (TWhatIfLine &l : lines)
        if (auto it = components.find(l.recordNo); it != components.end())
            l.components = it->second;
    TWhatIfSummary head;
    head.id = (*header_)[str("ID")].asString();
    head.salesMan = (*header_)[str("SALESMAN")].asString();
    head.type = type_;
    model_.Load(std::move(lines), head);
    btnCommit_->setEnabled(false);
    fillGrid();
    if (model_.lines().empty()) {
        ui::showMessage(ui::MessageKind::Error, 6002, FormatZarnMessage(6002));
        for (QLineEdit *b : boxes_)
            b->setEnabled(false);
        btnRestore_->setEnabled(false);
        grid_->setEnabled(false);
    }
}

void TfrmWhatif::fillGrid()
{
    filling_ = true;
    const auto &lines = model_.lines();
    grid_->setRowCount(int(lines.size()));
    for (int r = 0; r < int(lines.size()); ++r) {
        const TWhatIfLine &l = lines[size_t(r)];
        const QStringList texts = {QString(),
                                   l.item.trimmed(),
                                   QString(),
                                   l.shortName.trimmed(),
                                   l.desc.trimmed(),
                                   QLocale::c().toString(l.qty.toDouble(), 'f', 2),
                                   priceText(model_.ShownPrice(r)),
                                   priceText(model_.ShownExtension(r)),
                                   priceText(model_.ShownCost(r)),
                                   twoPlaces(model_.ShownMargin(r)),
                                   twoPlaces(model_.ShownMarkup(r)),
                                   priceText(l.comm)};
        for (int c = 0; c < cCount; ++c) {
            auto *item = new QTableWidgetItem(texts[c]);
            const bool editable = !l.isKit() && (c == cPrice || c == cMargin || c == cMarkup);
            if (!editable)
                item->setFlags(item->flags() & ~Qt::ItemIsEditable);
            if (c >= cQty)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            if (c == cFix) {
                item->setFlags((item->flags() | Qt::ItemIsUserCheckable) & ~Qt::ItemIsEditable);
                if (l.isKit())
                    item->setFlags(item->flags() & ~Qt::ItemIsEnabled);
                item->setCheckState(l.fixed ? Qt::Checked : Qt::Unchecked);
            }
            if (c == cType && l.imageIndex >= 0)
                item->setText(QString::number(l.imageIndex));
            if (l.isKit() || !editable)
                item->setForeground(c == cFix ? grid_->palette().text() : QBrush(Qt::gray));
            grid_->setItem(r, c, item);
        }
    }
    filling_ = false;
    showTotals();
}

void TfrmWhatif::showTotals()
{
    const TWhatIfSummary &s = model_.summary();
    const QStringList texts = {priceText(s.subTotal),  priceText(s.gst),     priceText(s.total()),
                               twoPlaces(s.margin()),  twoPlaces(s.markup()), priceText(s.comm),
                               priceText(s.sumCost),   priceText(s.profit())};
    for (int i = 0; i < 8; ++i)
        totals_[i]->setText(texts[i]);
}

QString TfrmWhatif::TotalText(const QString &label) const
{
    for (int i = 0; i < 8; ++i)
        if (totalLabels_[i]->text() == label)
            return totals_[i]->text();
    return {};
}

bool TfrmWhatif::TotalShown(const QString &label) const
{
    for (int i = 0; i < 8; ++i)
        if (totalLabels_[i]->text() == label)
            return totals_[i]->isVisibleTo(this);
    return false;
}

void TfrmWhatif::cellEdited(int row, int column)
{
    if (filling_)
        return;
    const QString text = grid_->item(row, column)->text();
    if (column == cFix) {
        model_.SetFixed(row, grid_->item(row, column)->checkState() == Qt::Checked);
    } else {
        ui::runGuarded([&] {
            if (column == cPrice)
                model_.EnterPrice(row, text);
            else if (column == cMargin)
                model_.EnterMargin(row, text);
            else if (column == cMarkup)
                model_.EnterMarkup(row, text);
        });
        if (model_.edited())
            btnCommit_->setEnabled(true);
    }
    fillGrid();
}

void TfrmWhatif::FixAll(bool fixed)
{
    for (int i = 0; i < int(model_.lines().size()); ++i)
        model_.SetFixed(i, fixed);
    fillGrid();
}

void TfrmWhatif::bbnApplyClick()
{
    if (activeBox_ < 0)
        return;
    const TWhatIfMode mode = kModes[activeBox_];
    QLineEdit *box = boxes_[activeBox_];
    bool applied = false;
    if (!ui::runGuarded([&] {
            const auto v = Money::parse(box->text().trimmed().remove(QLatin1Char(',')));
            if (!v)
                throw EZarnException(6097);
            TWhatIfModel::CheckTarget(mode, *v, model_.moneyMode, type_.trimmed() == QLatin1String("C"));
            model_.Apply(mode, *v);
            applied = true;
        }))
        return;
    box->clear();
    btnApply_->setEnabled(false);
    lbWhatif_->setText(LoadZarnResString(5327));
    btnCommit_->setEnabled(applied);
    activeBox_ = -1;
    fillGrid();
}

void TfrmWhatif::commitLines()
{
    db::Transaction tx(*con_);
    for (const TWhatIfLine &l : model_.lines()) {
        if (l.isKit() || l.recordNo == 0)
            continue;
        con_->execute(str("UPDATE OEDet SET Price = :P, Extend = :X, Rounding = :RD "
                          "WHERE Number = :N AND Type = :T AND RecordNo = :R"),
                      {{str("P"), QVariant::fromValue(l.price)},
                       {str("X"), QVariant::fromValue(l.ext)},
                       {str("RD"), l.rounding.toDouble()},
                       {str("N"), number_},
                       {str("T"), type_},
                       {str("R"), l.recordNo}});
        if (onCommitLine)
            onCommitLine(l.recordNo);
    }
    tx.commit();
}

void TfrmWhatif::bbnCommitClick()
{
    const QString text = FormatZarnMessage(5326, {GetDocName(type_.trimmed())});
    if (ui::showMessage(ui::MessageKind::Warning, 5326, text, ui::Button::Yes | ui::Button::No) != ui::Button::Yes)
        return;
    if (!ui::runGuarded([&] { commitLines(); }))
        return;
    committed_ = true;
    accept();
}

bool ExecuteWhatIfDialog(const QString &docNumber, TDocType docType)
{
    bool committed = false;
    ui::runGuarded([&] {
        TfrmWhatif form(programConnection(), docNumber, sDocType(docType), ui::dialogOwner());
        ui::prompter().runModal(form);
        committed = form.Committed();
    });
    return committed;
}

} // namespace zarn::orders

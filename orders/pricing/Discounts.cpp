/*
 * Works out what percentage discounts on a document's lines do to its price, tax, margin, markup
 * and commission, and shows that in an editable before-and-after dialog. TDiscounts loads the
 * header and lines once, then recalculates a line whenever its discount changes. A typed discount
 * is written to the line's Discount field straight away, while its Price stays as it was until
 * Commit folds the discount into it. The dialog keeps one grid row per loaded line in the same
 * order, so a row number doubles as the line index. Each accepted edit runs through SetDiscount,
 * then After for the totals, then a full refill of the grid.
 */
#include "zarn/orders/Discounts.h"

#include "PricingSupport.h"
#include "zarn/base/KvoUtil.h"
#include "zarn/base/TblSys.h"
#include "zarn/common/DocTypes.h"
#include "zarn/common/ItemTypes.h"
#include "zarn/common/Messages.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/DataSet.h"
#include "zarn/db/NumberText.h"
#include "zarn/db/Query.h"
#include "zarn/db/Transaction.h"
#include "zarn/orders/NewInvItemPicture.h"
#include "zarn/orders/OrderUserContext.h"
#include "zarn/ui/Prompt.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace zarn::orders {

namespace {


// Gives diff as a percentage of base; a zero base yields zero instead of a division by zero.
Money percent(Money diff, Money base) { return base.isZero() ? Money() : diff.multipliedBy(100).dividedBy(base.toDouble()); }

// Profit as a share of the price: price 100 and cost 60 give 40. A zero cost gives 0, not 100, so
// an item with no cost recorded doesn't show as pure profit.
Money marginOf(Money price, Money cost)
{
    return cost.isZero() || price.isZero() ? Money() : percent(price - cost, price);
}

// Profit as a share of the cost: price 100 and cost 60 give 66.67, where the margin would be 40.
Money markupOf(Money price, Money cost)
{
    return cost.isZero() || price.isZero() || price == cost ? Money() : percent(price - cost, cost);
}

// Decides which quantity counts: these three types are priced on QtyShip, all others on QtyOrder.
bool shipped(const QString &type)
{
    const TDocType t = GetDocType(type);
    return t == dtInvoice || t == dtOrder || t == dtCreditNote;
}

} // namespace

// Loads everything the model needs and throws 6006 if no header matches both number and type. The
// before_ figures come from the stored header, not from adding up the lines, and are not
// recalculated later.
TDiscounts::TDiscounts(db::ConnectionPtr con, const QString &docNumber, const QString &docType, bool trueCosts)
    : con_(std::move(con)), number_(docNumber), type_(docType), trueCosts_(trueCosts)
{
    header_ = std::make_unique<db::Query>(con_, QStringLiteral("SELECT * FROM OE WHERE Number = :N AND Type = :T"));
    db::Query &head = *header_;
    head.setParam(s("N"), docNumber);
    head.setParam(s("T"), docType);
    head.open();
    if (head.isEmpty())
        throw EZarnException(6006, {}, {26});
    taxIncl_ = head[s("TaxIncl")].asBoolean();
    before_.subTotal = head[s("SubTotal")].asMoney();
    before_.gst = head[s("FedTax")].asMoney();
    // trueCosts picks the cost column here and again per line in compute(), so that line and
    // document margins rest on the same kind of cost.
    before_.cost = head[trueCosts ? s("Cost") : s("SalesCost")].asMoney();
    before_.margin = marginOf(before_.subTotal, before_.cost);
    before_.markup = markupOf(before_.subTotal, before_.cost);
    before_.comm = head[s("SalesComis")].isNull() ? Money() : head[s("SalesComis")].asMoney();
    // The trial price goes in as :D and comes back as the DiscPrice column, next to the stored
    // Price, so one row carries both prices without the trial price being saved.
    lineRow_ = std::make_unique<db::Query>(
        con_, QStringLiteral("SELECT Item, QtyShip, QtyOrder, SalesCost, Price, CAST(:D AS DOUBLE PRECISION) AS DiscPrice "
                             "FROM OEDet WHERE zrecno = :R"));
    // The calculator is handed raw pointers to both queries, so they are created first, and
    // commission() reopens lineRow_ rather than replacing it.
    calc_ = CreateDiscountCommissionCalculator(con_, header_.get(), lineRow_.get(), nullptr);

    // Left joins keep lines whose item, tax rate or location has no match. FoundItem and FoundRate
    // are null in that case, which tells a missing record from one with empty fields.
    db::Query q(con_, QStringLiteral("SELECT d.zrecno AS RecNo, d.Item, d.[Desc], d.Taxable, d.QtyShip, d.QtyOrder, "
                                     "d.Price, d.RRP, d.Cost, d.SalesCost, d.Rounding, d.Discount, "
                                     "i.ITEM AS FoundItem, i.TYPE AS ItemType, i.PayComm, g.ID AS FoundRate, g.RATE, "
                                     "l.ShortName "
                                     "FROM OEDet d LEFT JOIN ITEM i ON i.ITEM = d.Item "
                                     "LEFT JOIN GSTRates g ON g.ID = d.Taxable "
                                     "LEFT JOIN ItemLocations l ON l.ID = d.ItemLoc "
                                     "WHERE d.Number = :N AND d.Type = :T ORDER BY d.ListOrder, d.zrecno"));
    q.setParam(s("N"), docNumber);
    q.setParam(s("T"), docType);
    q.open();
    for (q.first(); !q.eof(); q.next()) {
        TDiscountLine l;
        l.itemFound = !q[s("FoundItem")].isNull();
        l.itemType = l.itemFound ? q[s("ItemType")].asInteger() : -1;
        if (l.itemFound && IsKit(l.itemType))
            continue;  // a kit is priced through its components
        l.recNo = q[s("RecNo")].asLargeInt();
        l.item = q[s("Item")].asString();
        l.desc = q[s("Desc")].asString();
        l.location = q[s("ShortName")].asString().trimmed();
        l.taxable = q[s("Taxable")].asString();
        l.payComm = q[s("PayComm")].asBoolean();
        // A blank tax code never counts as a rate, even if the join found a row for it. Without a
        // rate the line is treated as untaxed throughout.
        l.rateFound = !l.taxable.trimmed().isEmpty() && !q[s("FoundRate")].isNull();
        l.rate = l.rateFound ? q[s("RATE")].asMoney() : Money();
        l.qtyShip = q[s("QtyShip")].asMoney();
        l.qtyOrder = q[s("QtyOrder")].asMoney();
        l.price = q[s("Price")].asMoney();
        l.rrp = q[s("RRP")].asMoney();
        l.cost = q[s("Cost")].asMoney();
        l.salesCost = q[s("SalesCost")].asMoney();
        l.rounding = q[s("Rounding")].asMoney();
        l.discount = q[s("Discount")].asFloat();
        compute(l);
        lines_.push_back(l);
    }
}

TDiscounts::~TDiscounts() = default;

// Needs discPrice to be set already, because it is fed into the row. The query must be reopened
// with this line's values before either commission is asked for; if the row no longer exists, both
// commissions become zero.
void TDiscounts::commission(TDiscountLine &l)
{
    lineRow_->close();
    lineRow_->setParam(s("D"), l.discPrice.toDouble());
    lineRow_->setParam(s("R"), l.recNo);
    lineRow_->open();
    if (lineRow_->isEmpty()) {
        l.comm = l.discComm = Money();
        return;
    }
    l.comm = calc_.calc->LineCommission();
    l.discComm = calc_.lineCommission();
}

// Returns what rounding the tax-inclusive amount to cents adds or drops, as exact minus rounded.
// At 10% tax, 9.99 becomes 10.989, which rounds to 10.99, so the result is -0.001.
Money TDiscounts::InclusiveRounding(const TDiscountLine &l, Money amount) const
{
    if (!l.rateFound)
        return Money();
    const double x = amount.toDouble() * (1 + l.rate.toDouble() / 100);
    return Money::fromDouble(x - RoundTo2DP(x));
}

// Refreshes every derived field of a line from its price, discount, quantities and costs; call it
// after changing any of these. Price 50 with a 10% discount gives a discPrice of 45. The
// commission comes last since it depends on discPrice.
void TDiscounts::compute(TDiscountLine &l)
{
    l.qty = shipped(type_) ? l.qtyShip : l.qtyOrder;
    l.discPrice = l.price - l.price.multipliedBy(l.discount / 100);
    l.discRounding = InclusiveRounding(l, l.discPrice);
    l.discExtend = RoundTo2DP(l.qty.multipliedBy(l.discPrice.toDouble()));
    const Money c = trueCosts_ ? l.cost : l.salesCost;
    l.margin = marginOf(l.price, c);
    l.discMargin = marginOf(l.discPrice, c);
    l.markup = markupOf(l.price, c);
    l.discMarkup = markupOf(l.discPrice, c);
    commission(l);
}

// Adds tax and takes the rounding off again, landing on whole cents: 9.99 at 10% is 10.989, less
// -0.001 gives 10.99. The rounding passed in must belong to the same price.
Money TDiscounts::inclusive(const TDiscountLine &l, Money price, Money rounding) const
{
    return Money::fromDouble(price.toDouble() * (1 + l.rate.toDouble() / 100) - rounding.toDouble());
}

Money TDiscounts::ShownPrice(const TDiscountLine &l) const
{
    return RoundTo2DP(taxIncl_ && l.rateFound ? inclusive(l, l.price, l.rounding) : l.price);
}

// The list price has no rounding of its own in the line, unlike the price, so it is worked out on
// the spot.
Money TDiscounts::ShownRRP(const TDiscountLine &l) const
{
    return RoundTo2DP(taxIncl_ && l.rateFound ? inclusive(l, l.rrp, InclusiveRounding(l, l.rrp)) : l.rrp);
}

Money TDiscounts::ShownDiscPrice(const TDiscountLine &l) const
{
    return RoundTo2DP(taxIncl_ && l.rateFound ? inclusive(l, l.discPrice, l.discRounding) : l.discPrice);
}

// Multiplies the unrounded unit price and rounds once at the end: 3 at 1.333 shows 4.00, whereas 3
// times the displayed 1.33 would be 3.99.
Money TDiscounts::ShownExtend(const TDiscountLine &l) const
{
    const Money unit = taxIncl_ && l.rateFound ? inclusive(l, l.price, l.rounding) : l.price;
    return RoundTo2DP(l.qty.multipliedBy(unit.toDouble()));
}

Money TDiscounts::ShownDiscExtend(const TDiscountLine &l) const
{
    const Money unit = taxIncl_ && l.rateFound ? inclusive(l, l.discPrice, l.discRounding) : l.discPrice;
    return RoundTo2DP(l.qty.multipliedBy(unit.toDouble()));
}

// Adds up the document as it would stand with the current discounts. Cost is carried over from
// before_, as a discount changes only the selling price. Subtotals are rounded line by line, tax
// once at the end.
TDiscountTotals TDiscounts::After() const
{
    double sub = 0, gst = 0;
    Money commSum, discCommP;
    for (const TDiscountLine &l : lines_) {
        commSum += l.discComm;
        // Only items that pay commission enter this sum, which goes to documentCommission along
        // with the sum of the line commissions.
        if (l.itemFound && l.payComm)
            discCommP += l.discExtend;
        const double r = l.rateFound ? l.rate.toDouble() / 100 : 0;
        const double q = l.qty.toDouble();
        if (taxIncl_) {
            // With tax-inclusive pricing, the cent-rounded inclusive price is the fixed point and
            // tax is backed out of it. For 100 units at 9.99 and 10%, g is 10.99, giving 999.09
            // plus 99.91 tax, exactly 1099.00; taxing the exclusive price would give 1098.90.
            const double g = l.discPrice.toDouble() * (1 + r) - l.discRounding.toDouble();
            sub += RoundTo2DP(q * g / (1 + r));
            gst += q * g * r / (1 + r);
        } else {
            sub += l.discExtend.toDouble();
            gst += q * l.discPrice.toDouble() * r;
        }
    }
    TDiscountTotals t;
    t.cost = before_.cost;
    const Money exact = Money::fromDouble(sub);
    t.margin = marginOf(exact, t.cost);
    t.markup = markupOf(exact, t.cost);
    t.subTotal = RoundTo2DP(exact);
    t.gst = Money::fromDouble(RoundTo2DP(gst));
    t.comm = calc_.documentCommission(commSum, discCommP);
    return t;
}

// Takes the text as typed, with 0 and 100 both allowed; i must be a valid position in lines_.
// Checks and the database update come before the line in memory changes, so an exception leaves
// the line as it was.
void TDiscounts::SetDiscount(int i, const QString &text)
{
    const auto typed = db::typedDouble(text);
    if (!typed)
        throw EZarnException(6097);
    const double v = *typed;
    if (v < 0 || v > 100)
        throw EZarnException(6048, {}, {0, 100, s("Discount")});
    TDiscountLine &l = lines_[size_t(i)];
    con_->execute(QStringLiteral("UPDATE OEDet SET Discount = :D WHERE zrecno = :R"), {{s("D"), v}, {s("R"), l.recNo}});
    l.discount = v;
    compute(l);
}

// Turns the discounted prices into the lines' real prices, in one transaction so that either all
// discounted lines change or none do. Lines with no discount are left alone.
void TDiscounts::Commit()
{
    db::Transaction tx(*con_);
    for (const TDiscountLine &l : lines_) {
        if (l.discount == 0)
            continue;
        // Price and Rounding are saved as a pair, since the inclusive price is rebuilt from both.
        // Discount goes back to 0 so it isn't taken twice: 50 less 10% is stored as 45, and a
        // leftover 10% would turn that into 40.50.
        con_->execute(QStringLiteral("UPDATE OEDet SET Price = :P, Rounding = :G, Discount = :D WHERE zrecno = :R"),
                      {{s("P"), QVariant::fromValue(l.discPrice)},
                       {s("G"), QVariant::fromValue(l.discRounding)},
                       {s("D"), 0.0},
                       {s("R"), l.recNo}});
    }
    tx.commit();
    // Memory is updated only after the commit has succeeded, so a failed save leaves the discounts
    // in place for another try. Recalculating here also lets commission() read the new stored
    // Price.
    for (TDiscountLine &l : lines_) {
        if (l.discount == 0)
            continue;
        l.price = l.discPrice;
        l.rounding = l.discRounding;
        l.discount = 0;
        compute(l);
    }
}

// ---- dialog ---------------------------------------------------------------------

namespace {

// The order must match figuresOf() and the count must match kTotals, because labels and figures
// are paired by position. AfterText() also looks figures up by these exact strings.
const char *const kDiscTotalLabels[] = {"SubTotal :", "GST :", "Total :", "Overall Margin :", "Overall Markup :",
                                    "Overall Comm. :", "Overall Profit :"};
constexpr int kTotals = 7;

// The comparison columns' titles and the Margin button's caption per view.
const int kViewTitles[3] = {3211, 3250, 3197};
const char *const kViewDiscTitles[3] = {"D. Margin", "D. Markup", "D. Comm."};
// Indexed by view_, like the titles: 0 margin, 1 markup, 2 commission. Entry 0 has to agree with
// the caption and column titles set in the dialog's constructor.
const int kViewCaptions[3] = {2102, 2104, 2101};

QList<Money> figuresOf(const TDiscountTotals &t)
{
    return {t.subTotal, t.gst, t.total(), t.margin, t.markup, t.comm, t.profit()};
}

} // namespace

// The model is built before any widget below, so a document that can't be found throws before the
// layout starts.
TfrmOEDiscounts::TfrmOEDiscounts(db::ConnectionPtr con, const QString &docNumber, const QString &docType,
                                 QWidget *parent)
    : QDialog(parent), model_(std::move(con), docNumber, docType, ProgramUsesTrueCosts())
{
    setObjectName(QStringLiteral("frmOEDiscounts"));
    setWindowTitle(QStringLiteral("Discounts for %1 : %2").arg(GetDocName(docType), docNumber.trimmed()));
    auto *outer = new QHBoxLayout(this);
    auto *left = new QVBoxLayout;
    grid_ = new QTableWidget(0, cCount, this);
    grid_->setObjectName(QStringLiteral("grdLines"));
    // Titles are matched to columns by position, so they must keep the same order as the column
    // constants and the texts list in fillGrid().
    grid_->setHorizontalHeaderLabels({LoadZarnResString(3007), QStringLiteral(" "), LoadZarnResString(3131),
                                      LoadZarnResString(3150), LoadZarnResString(3086), LoadZarnResString(3251),
                                      LoadZarnResString(3040), LoadZarnResString(3211), QStringLiteral("Disc. %"),
                                      QStringLiteral("D. Price"), QStringLiteral("D. Ext."), QStringLiteral("D. Margin")});
    grid_->horizontalHeader()->setDefaultSectionSize(72);
    grid_->horizontalHeader()->setSectionResizeMode(cDesc, QHeaderView::Stretch);
    grid_->setColumnWidth(cPicture, 18);
    grid_->setColumnWidth(cLocation, 52);
    grid_->setItemDelegateForColumn(cPicture, new TItemPictureDelegate(grid_, [this](int r) { return LinePicture(r); }));
    // One stock location: nothing to tell the lines apart by.
    grid_->setColumnHidden(cLocation, !model_.connection()->scalar(QStringLiteral("SELECT MULTILOC FROM Sys")).toBool());
    grid_->verticalHeader()->hide();
    left->addWidget(grid_);
    auto *boxes = new QHBoxLayout;
    for (int b = 0; b < 2; ++b) {
        auto *box = new QGroupBox(b == 0 ? QStringLiteral("Before") : QStringLiteral("After"), this);
        auto *g = new QGridLayout(box);
        for (int i = 0; i < kTotals; ++i) {
            g->addWidget(new QLabel(QString::fromLatin1(kDiscTotalLabels[i]), box), i, 0);
            auto *value = new QLabel(box);
            value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            value->setObjectName(QStringLiteral("%1%2").arg(b == 0 ? QStringLiteral("lblBefore") : QStringLiteral("lblAfter")).arg(i));
            g->addWidget(value, i, 1);
            (b == 0 ? before_ : after_) << value;
        }
        boxes->addWidget(box);
    }
    left->addLayout(boxes);
    outer->addLayout(left, 1);
    auto *buttons = new QVBoxLayout;
    auto *ok = new QPushButton(LoadZarnResString(2000), this);
    ok->setObjectName(QStringLiteral("btnOK"));
    auto *commit = new QPushButton(LoadZarnResString(2124), this);
    commit->setObjectName(QStringLiteral("bbnCommit"));
    btnMargin_ = new QPushButton(LoadZarnResString(2102), this);
    btnMargin_->setObjectName(QStringLiteral("bbnMargin"));
    auto *help = new QPushButton(LoadZarnResString(2003), this);
    help->setObjectName(QStringLiteral("btnHelp"));
    buttons->addWidget(ok);
    buttons->addWidget(commit);
    buttons->addWidget(help);
    buttons->addWidget(btnMargin_);
    connect(btnMargin_, &QPushButton::clicked, this, &TfrmOEDiscounts::bbnMarginClick);
    // The comparison views are for users above access level 2.
    const QChar level = ProgramAccessLevel();
    btnMargin_->setVisible(level.isDigit() && level.digitValue() > 2);
    buttons->addStretch();
    outer->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(commit, &QPushButton::clicked, this, &TfrmOEDiscounts::bbnCommitClick);
    // Connected before the first fillGrid(), which is why that method has to raise filling_ while
    // it sets cells.
    connect(grid_, &QTableWidget::cellChanged, this, &TfrmOEDiscounts::cellEdited);
    fillGrid();
    const db::Money zero;
    const TDiscountTotals &b = model_.before();
    const QList<Money> figures = figuresOf(b);
    for (int i = 0; i < kTotals; ++i)
        before_[i]->setText(db::shownNumber(figures[i].toString(2)));
    ShowDiscountTotals();
    resize(980, 480);
}

// Rebuilds all cells from the model. Setting an item fires cellChanged, so filling_ stays true
// throughout to keep cellEdited() from taking the refill for user input. Old items are deleted as
// they are replaced, so don't hold on to item pointers across a call.
void TfrmOEDiscounts::fillGrid()
{
    filling_ = true;
    const auto &lines = model_.lines();
    grid_->setRowCount(int(lines.size()));
    for (int r = 0; r < int(lines.size()); ++r) {
        const TDiscountLine &l = lines[size_t(r)];
        const QStringList texts = {l.desc, QString(), l.location, l.qty.toString(2), model_.ShownPrice(l).toString(2),
                                   model_.ShownRRP(l).toString(2), model_.ShownExtend(l).toString(2),
                                   (view_ == 0 ? l.margin : view_ == 1 ? l.markup : l.comm).toString(2),
                                   QString::number(l.discount, 'f', 2), model_.ShownDiscPrice(l).toString(2),
                                   model_.ShownDiscExtend(l).toString(2),
                                   (view_ == 0 ? l.discMargin : view_ == 1 ? l.discMarkup : l.discComm).toString(2)};
        for (int c = 0; c < cCount; ++c) {
            // Numbers in the user's notation, which the discount column reads back.
            const bool text = c == cDesc || c == cPicture || c == cLocation;
            auto *item = new QTableWidgetItem(text ? texts[c] : db::shownNumber(texts[c]));
            if (!text)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            // Discount is the one column the user can edit.
            if (c != cDiscount)
                item->setFlags(item->flags() & ~Qt::ItemIsEditable);
            grid_->setItem(r, c, item);
        }
    }
    filling_ = false;
}

// Returns -1, meaning no picture, for a row out of range, a blank item code or an item not in the
// item table.
int TfrmOEDiscounts::LinePicture(int row) const
{
    const auto &lines = model_.lines();
    if (row < 0 || row >= int(lines.size()))
        return -1;
    const TDiscountLine &l = lines[size_t(row)];
    return l.item.trimmed().isEmpty() || !l.itemFound ? -1 : ItemPictureIndex(l.itemType);
}

// The grid is refilled whether or not the discount was accepted: on success to show the new
// derived figures, on failure to put the old discount back over the rejected text.
void TfrmOEDiscounts::cellEdited(int row, int column)
{
    if (filling_ || column != cDiscount)
        return;
    const QString typed = grid_->item(row, column)->text();
    if (ui::runGuarded([&] { model_.SetDiscount(row, typed); }))
        ShowDiscountTotals();
    fillGrid();
}

void TfrmOEDiscounts::ShowDiscountTotals()
{
    const TDiscountTotals a = model_.After();
    const QList<Money> figures = figuresOf(a);
    for (int i = 0; i < kTotals; ++i)
        after_[i]->setText(db::shownNumber(figures[i].toString(2)));
}

QString TfrmOEDiscounts::AfterText(const QString &label) const
{
    for (int i = 0; i < kTotals; ++i)
        if (label == QString::fromLatin1(kDiscTotalLabels[i]))
            return after_[i]->text();
    return {};
}

// Setting the cell's text fires cellChanged, so the value takes the same path as a typed one,
// checks and saving included. With no current row, currentRow() is -1 and the first line is used.
void TfrmOEDiscounts::enterText(const QString &text)
{
    if (grid_->rowCount() == 0)
        return;
    grid_->item(qMax(0, grid_->currentRow()), cDiscount)->setText(text);
}

// Steps through margin, markup and commission and back to margin. Only the two comparison columns
// change content; nothing is recalculated, as each line already holds all three.
void TfrmOEDiscounts::bbnMarginClick()
{
    view_ = (view_ + 1) % 3;
    btnMargin_->setText(LoadZarnResString(kViewCaptions[view_]));
    grid_->horizontalHeaderItem(cMargin)->setText(LoadZarnResString(kViewTitles[view_]));
    grid_->horizontalHeaderItem(cDiscMargin)->setText(QString::fromLatin1(kViewDiscTitles[view_]));
    fillGrid();
}

void TfrmOEDiscounts::bbnCommitClick()
{
    if (!ui::confirm(5384, LoadZarnResString(5384)))
        return;
    // The dialog closes only if the commit went through; otherwise it stays open with the
    // discounts still there.
    if (ui::runGuarded([&] { model_.Commit(); }))
        accept();
}

// The form is created inside the guard, so an exception from loading the document is covered as
// well as one raised while the dialog runs.
void ExecuteDiscountsDialog(const QString &docNumber, const QString &docType)
{
    ui::runGuarded([&] {
        TfrmOEDiscounts form(programConnection(), docNumber, docType, ui::dialogOwner());
        ui::prompter().runModal(form);
    });
}

} // namespace zarn::orders

/*
 * Shows the component lines of one kit on a document and lets the user change their prices. Lines
 * are loaded once into memory, and the grid is redrawn from that list after each edit. A typed
 * price is checked, converted to a price before tax if the line shows tax, and saved at once in
 * its own transaction; memory is updated only after the commit. Two free functions convert between
 * the stored and the tax-inclusive price, and they must remain inverses of each other. The caller
 * learns only whether some price was saved.
 */
#include "zarn/orders/DocumentTotals.h"
#include "zarn/orders/KitDetails.h"
#include "zarn/orders/NewInvItemPicture.h"
#include "zarn/orders/DocumentGuards.h"

#include "../pricing/PricingSupport.h"
#include "zarn/base/TblSys.h"
#include "zarn/common/DocTypes.h"
#include "zarn/common/ItemTypes.h"
#include "zarn/common/Messages.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/DataSet.h"
#include "zarn/db/NumberText.h"
#include "zarn/db/Query.h"
#include "zarn/db/Transaction.h"
#include "zarn/ui/GridColumns.h"
#include "zarn/ui/Prompt.h"

#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace zarn::orders {

namespace {

} // namespace

// Adds the tax and takes off the stored rounding, which brings back the price as typed. With
// 86.96, rate 15 and rounding 0.004: 100.004 - 0.004 = 100.00.
db::Money KitGrossPrice(db::Money price, db::Money rounding, double rate)
{
    return price.multipliedBy(1 + rate / 100).rounded(4) - rounding;
}

// The stored price has only two decimals, so the difference from the typed amount is kept in
// rounding. Typing 20.00 at rate 15 gives 17.39, and 17.39 * 1.15 = 19.9985, so rounding is
// -0.0015. It can have either sign.
void KitPriceFromGross(db::Money typed, double rate, db::Money &price, db::Money &rounding)
{
    price = typed.multipliedBy(100 / (rate + 100)).rounded(4).rounded(2);
    rounding = price.multipliedBy(1 + rate / 100) - typed;
}

TfrmViewKitDetails::TfrmViewKitDetails(const db::ConnectionPtr &con, const QString &docNumber, const QString &docType,
                                       double recordNo, QWidget *parent)
    : QDialog(parent), con_(con), number_(docNumber), type_(docType), recordNo_(recordNo)
{
    setObjectName(s("frmViewKitDetails"));
    setWindowTitle(s("View Kit Details"));
    db::Query oe(con_, s("SELECT TaxIncl, Posted, Internal, UseCostPlus FROM OE WHERE Number = :N AND Type = :T"));
    oe.setParam(s("N"), docNumber);
    oe.setParam(s("T"), docType);
    oe.open();
    if (oe.eof())
        throw EZarnException(6006, {26});
    // The document must exist; its tax setting decides whether prices are shown and typed with
    // tax.
    taxIncl_ = oe[s("TaxIncl")].asBoolean();
    // A posted or internal document opens for viewing only.
    editable_ = !oe[s("Posted")].asBoolean() && !oe[s("Internal")].asBoolean();
    // The minimum price is enforced only on invoices, and only while both the INVMARGIN setting
    // and the document's UseCostPlus are off.
    keepMargin_ = GetDocType(docType) == dtInvoice && !con_->scalar(s("SELECT INVMARGIN FROM Sys")).toBool()
                  && !oe[s("UseCostPlus")].asBoolean();

    auto *row = new QHBoxLayout(this);
    auto *gb = new QGroupBox(s("Kit Details"), this);
    gb->setObjectName(s("gbKits"));
    auto *inner = new QVBoxLayout(gb);
    grid_ = new QTableWidget(gb);
    grid_->setObjectName(s("dbgKits"));
    // The location column only where stock is held at several locations.
    multiLoc_ = con_->scalar(s("SELECT MULTILOC FROM Sys")).toBool();
    // The order of this list is the order of the grid columns. The optional location column moves
    // those after it, so the price is column 4 without it and 5 with it. Look positions up with
    // column() instead of fixing a number.
    columns_ = QList<KitColumn>{KitItem, KitPicture};
    if (multiLoc_)
        columns_ << KitLocation;
    columns_ << KitDesc << KitQty << KitPrice << KitExtend;
    QStringList headers;
    for (KitColumn c : columns_)
        headers << (c == KitItem       ? LoadZarnResString(3008)
                    : c == KitPicture  ? s(" ")
                    : c == KitLocation ? LoadZarnResString(3131)
                    : c == KitDesc     ? LoadZarnResString(3007)
                    : c == KitQty      ? LoadZarnResString(3038)
                    : c == KitPrice    ? LoadZarnResString(taxIncl_ ? 3186 : 3187)
                                       : LoadZarnResString(3040));
    grid_->setColumnCount(int(columns_.size()));
    grid_->setHorizontalHeaderLabels(headers);
    grid_->verticalHeader()->hide();
    grid_->horizontalHeader()->setStretchLastSection(false);
    grid_->horizontalHeader()->setSectionResizeMode(column(KitDesc), QHeaderView::Stretch);
    grid_->setColumnWidth(column(KitItem), 110);
    grid_->setColumnWidth(column(KitPicture), 18);
    if (multiLoc_)
        grid_->setColumnWidth(column(KitLocation), 64);
    for (KitColumn c : {KitQty, KitPrice, KitExtend})
        grid_->setColumnWidth(column(c), 84);
    ui::setColumnStored(*grid_, column(KitItem), s("ITEM"), s("ITEM"));
    ui::fitColumnTitles(*grid_);
    ui::stretchColumnStored(*grid_, column(KitDesc), s("OEDet"), s("DESC"));
    grid_->setAccessibleName(gb->title());
    // The picture is looked up from the line's item type when asked for. A row with a blank item,
    // or one outside the list, gives -1.
    grid_->setItemDelegateForColumn(column(KitPicture), new TItemPictureDelegate(grid_, [this](int r) {
        const Line &l = lines_.value(r);
        return l.item.trimmed().isEmpty() ? -1 : ItemPictureIndex(l.itemType);
    }));
    if (!editable_)
        grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    else
        // Only the price can change: the selection goes back to it from any column.
        connect(grid_, &QTableWidget::currentCellChanged, this, [this](int r, int c) {
            // Setting the cell raises this signal again, but by then the column is the price
            // column, so it stops there.
            if (r >= 0 && c != column(KitPrice))
                grid_->setCurrentCell(r, column(KitPrice));
        });
    inner->addWidget(grid_);
    row->addWidget(gb, 1);
    auto *box = new QDialogButtonBox(Qt::Vertical, this);
    QPushButton *ok = box->addButton(LoadZarnResString(2000), QDialogButtonBox::AcceptRole);
    ok->setObjectName(s("bbnOK"));
    connect(box, &QDialogButtonBox::accepted, this, &QDialog::accept);
    row->addWidget(box);
    // Reacts to the user's edits only; loading_ shuts out the changes fill() makes itself.
    connect(grid_, &QTableWidget::cellChanged, this, [this](int r, int c) {
        if (loading_ || c != column(KitPrice))
            return;
        try {
            SetPrice(r, grid_->item(r, c)->text());
        } catch (const EZarnException &e) {
            ui::showMessage(ui::MessageKind::Error, e.number(), e.message());
        }
        // Redraws after success and failure alike. A refused entry is replaced by the price still
        // held in memory, and an accepted one updates the extended amount.
        fill();
    });
    load();
    fill();
    if (editable_ && grid_->rowCount() > 0)
        grid_->setCurrentCell(0, column(KitPrice));
    resize(multiLoc_ ? 720 : 660, 300);
}

// The descriptions go into a separate list, so lines_ and descs_ must be filled in step and share
// one index.
void TfrmViewKitDetails::load()
{
    lines_.clear();
    descs_.clear();
    const TDocType kind = GetDocType(type_);
    // Invoices, orders and credit notes count the shipped quantity; other document types use the
    // ordered one.
    const bool ship = kind == dtInvoice || kind == dtOrder || kind == dtCreditNote;
    // Left joins keep a component in the list even if its item, tax rate or location has no match.
    db::Query q(con_, s("SELECT D.RecordNo, D.Item, D.QtyShip, D.QtyOrder, D.Price, D.Rounding, D.RRP, D.Taxable, "
                        "D.\"Desc\", I.Price MinSell, I.PopUp, I.UseXL, I.TYPE, G.Rate, L.ShortName "
                        "FROM OEDet D LEFT JOIN ITEM I ON I.ITEM = D.Item LEFT JOIN GSTRates G ON G.ID = D.Taxable "
                        "LEFT JOIN ItemLocations L ON L.ID = D.ItemLoc "
                        "WHERE D.Number = :N AND D.Type = :T AND D.ParentRec = :R ORDER BY D.ListOrder, D.RecordNo"));
    q.setParam(s("N"), number_);
    q.setParam(s("T"), type_);
    q.setParam(s("R"), recordNo_);
    q.open();
    for (q.first(); !q.eof(); q.next()) {
        Line l;
        l.recordNo = q[s("RecordNo")].asFloat();
        l.item = q[s("Item")].asString();
        l.taxable = q[s("Taxable")].asString();
        l.qty = ship ? q[s("QtyShip")].asFloat() : q[s("QtyOrder")].asFloat();
        l.price = fieldMoney(q, "Price");
        l.rounding = fieldMoney(q, "Rounding");
        l.rrp = fieldMoney(q, "RRP");
        l.minSell = fieldMoney(q, "MinSell");
        l.rate = q[s("Rate")].asFloat();
        // Tax is added only when the document shows prices with tax and the line itself has a tax
        // code.
        l.taxed = taxIncl_ && !l.taxable.trimmed().isEmpty();
        l.priceOnRequest = q[s("PopUp")].asBoolean() || q[s("UseXL")].asBoolean();
        // Null when the item was not found by the join; -1 keeps that apart from a real type.
        l.itemType = q[s("TYPE")].isNull() ? -1 : q[s("TYPE")].asInteger();
        l.location = q[s("ShortName")].asString().trimmed();
        lines_ << l;
        descs_ << q[s("Desc")].asString().trimmed();
    }
}

void TfrmViewKitDetails::fill()
{
    loading_ = true;
    grid_->setRowCount(int(lines_.size()));
    for (int r = 0; r < grid_->rowCount(); ++r) {
        const Line &l = lines_.at(r);
        // The extended amount below is worked out from this value before it is cut to two
        // decimals, so it can differ by a cent from the displayed price times the quantity.
        const db::Money shown = l.taxed ? KitGrossPrice(l.price, l.rounding, l.rate) : l.price;
        for (int c = 0; c < int(columns_.size()); ++c) {
            const KitColumn kind = columns_.at(c);
            const QString text = kind == KitItem       ? l.item.trimmed()
                                 : kind == KitPicture  ? QString()
                                 : kind == KitLocation ? l.location
                                 : kind == KitDesc     ? descs_.value(r)
                                 : kind == KitQty      ? QString::number(l.qty, 'f', 2)
                                 : kind == KitPrice    ? shown.rounded(2).toString(2)
                                                       : shown.multipliedBy(l.qty).rounded(2).toString(2);
            // Numbers in the user's notation, which the price column reads back.
            const bool number = kind == KitQty || kind == KitPrice || kind == KitExtend;
            auto *it = new QTableWidgetItem(number ? db::shownNumber(text) : text);
            const bool editable = editable_ && kind == KitPrice;
            // The item flag is what limits typing to the price column, and it is cleared there too
            // for a view-only document.
            it->setFlags(editable ? (it->flags() | Qt::ItemIsEditable) : (it->flags() & ~Qt::ItemIsEditable));
            if (kind == KitItem || kind == KitQty || kind == KitPrice || kind == KitExtend)
                it->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            grid_->setItem(r, c, it);
        }
    }
    loading_ = false;
}

// Every check comes before the database is touched, and the line is edited as a copy. An exception
// at any step therefore leaves the list as it was, and the caller's redraw shows the old price.
void TfrmViewKitDetails::SetPrice(int row, const QString &typed)
{
    if (!editable_)
        return;
    const auto value = db::typedMoney(typed);
    if (!value)
        throw EZarnException(6097);
    Line l = lines_.at(row);
    // For a line without tax the rounding stays at its default and the typed value is simply cut
    // to two decimals.
    db::Money price, rounding;
    if (l.taxed)
        KitPriceFromGross(*value, l.rate, price, rounding);
    else
        price = value->rounded(2);
    // Zero is accepted; only a negative price is refused.
    if (price < db::Money())
        throw EZarnException(6013, {}, {0});
    // Compares the price before tax with the item's own price, even when the user typed an amount
    // with tax. An equal price passes.
    if (keepMargin_ && price < l.minSell)
        throw EZarnException(6414);
    // An item priced on request has no list price to begin with, so the first price entered is
    // kept as its RRP. Once that is not zero, later edits leave it alone.
    if (l.priceOnRequest && l.rrp.isZero())
        l.rrp = price.rounded(2);
    const db::Money extend = LineAmountBeforeTax(price, l.qty, l.taxed ? rounding.toDouble() : 0.0,
                                                 l.taxed ? TaxFractionOfRate(l.rate) : 0.0, l.taxed);
    // The check for posting and the update share one transaction, so the check must stay inside it
    // and ahead of the update.
    db::Transaction t(*con_);
    // Posted meanwhile by another program: the price stays.
    HoldUnpostedDocument(*con_, number_, type_);
    con_->execute(s("UPDATE OEDet SET Price = :P, Rounding = :RO, RRP = :RRP, Extend = :E "
                    "WHERE Number = :N AND Type = :T AND RecordNo = :R"),
                  {{s("P"), price.toDouble()},
                   {s("RO"), rounding.toDouble()},
                   {s("RRP"), l.rrp.toDouble()},
                   {s("E"), extend.toDouble()},
                   {s("N"), number_},
                   {s("T"), type_},
                   {s("R"), l.recordNo}});
    t.commit();
    l.price = price;
    l.rounding = rounding;
    lines_[row] = l;
    // Set by each successful save, even if the same price was typed again, and not cleared here.
    changed_ = true;
}

// The way the window is closed does not matter, since each price was already saved when entered.
// Closing cannot undo a change.
bool ExecuteViewKitDetailsDialog(const QString &docNumber, const QString &docType, double recordNo)
{
    TfrmViewKitDetails form(programConnection(), docNumber, docType, recordNo, ui::dialogOwner());
    ui::prompter().runModal(form);
    return form.Changed();
}

} // namespace zarn::orders

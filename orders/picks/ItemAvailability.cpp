/*
 * Works out how much of an item is reserved, on order and in stock, and shows the three lists with
 * five summary figures on a page. Opening an item runs one query for each list, adds up its rows
 * and leaves the query open, because the grids are bound to these same query objects. The
 * physical, forecast and available figures are derived from the totals on request, so they are
 * meaningful only after an item was opened. The page must reload its grids each time the queries
 * are reopened or closed.
 */
#include "zarn/orders/ItemAvailability.h"

#include "zarn/common/ItemTypes.h"
#include "zarn/common/Messages.h"
#include "zarn/ui/DataControls.h"
#include "zarn/ui/DataSetModel.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QVBoxLayout>
#include <cmath>

namespace zarn::orders {

namespace {

// Halves are rounded away from zero: 2.346 gives 2.35 and -2.346 gives -2.35.
double roundTo2(double v)
{
    return std::round(v * 100.0) / 100.0;
}

// A zero factor counts as 1.
double divideOK(double figure, double factor)
{
    return factor == 0 ? figure : figure / factor;
}

// Fields missing from the result are skipped, so callers can list columns that only some
// statements return, such as ShortName. An empty format leaves the field's own format alone.
void label(db::DataSet &ds, const char *field, const QString &text, const QString &format = {})
{
    if (db::Field *f = ds.findField(QLatin1String(field))) {
        f->displayLabel = text;
        if (!format.isEmpty())
            f->displayFormat = format;
    }
}

} // namespace

// Fills the item from its database row. If there is no such row, it returns false and leaves the
// members as they were. The connection must be owned by a shared pointer, as shared_from_this
// requires.
bool TAvailItem::Read(db::Connection &con, const QString &item)
{
    db::Query q(con.shared_from_this(),
                QStringLiteral("SELECT ITEM, TYPE, ONHAND, FACTOR, UOFMSALES, UOFMORDERS FROM ITEM WHERE ITEM = :Item"));
    q.setParam(QStringLiteral("Item"), item);
    q.open();
    if (q.isEmpty())
        return false;
    Item = q[QStringLiteral("ITEM")].asString();
    Type = q[QStringLiteral("TYPE")].asInteger();
    OnHand = q[QStringLiteral("ONHAND")].asFloat();
    // A missing factor is read as 1, which makes Label show a single unit. A stored 0 is kept and
    // dealt with by divideOK.
    Factor = q[QStringLiteral("FACTOR")].isNull() ? 1.0 : q[QStringLiteral("FACTOR")].asFloat();
    UofMSales = q[QStringLiteral("UOFMSALES")].asString();
    UofMOrders = q[QStringLiteral("UOFMORDERS")].asString();
    return true;
}

TItemAvailability::TItemAvailability(db::ConnectionPtr con, TOutputSettings settings)
    : qryReserved_(con), qryOnOrder_(con), qryStock_(con), settings_(std::move(settings))
{
    // Outstanding quantity in ordering units, and in sales units.
    qryOnOrder_.addCalculatedField(QStringLiteral("CALCQTY"), db::FieldType::Double);
    qryOnOrder_.addCalculatedField(QStringLiteral("SALEQTY"), db::FieldType::Double);
    // The order's kind: C for a customer order, M for a multi order, S for stock.
    qryOnOrder_.addCalculatedField(QStringLiteral("TYPEDSP"), db::FieldType::String, 1);
    // Runs for each row and works only on the data set passed in, so it holds no reference to this
    // object. With 10 ordered, 4 received and a factor of 2.5, CALCQTY is 6 and SALEQTY 15.
    qryOnOrder_.onCalcFields = [](db::DataSet &ds) {
        const QString t = ds[QStringLiteral("Type")].asString().trimmed();
        ds[QStringLiteral("TYPEDSP")].setAsString(t == QLatin1String("P") ? QStringLiteral("C")
                                                  : t == QLatin1String("M") ? QStringLiteral("M")
                                                                            : QStringLiteral("S"));
        const double calc = ds[QStringLiteral("Qty")].asFloat() - ds[QStringLiteral("QtyRec")].asFloat();
        ds[QStringLiteral("CALCQTY")].setAsFloat(calc);
        ds[QStringLiteral("SALEQTY")].setAsFloat(roundTo2(calc * ds[QStringLiteral("Factor")].asFloat()));
    };
}

bool TItemAvailability::HasAvailability(int type)
{
    return IsInvProduct(type) || IsStock(type) || IsStockItem(type) || IsShortEnd(type);
}

// The item is stored before the three loads because each of them reads item_ instead of taking a
// parameter.
void TItemAvailability::Open(const TAvailItem &item)
{
    Close();
    item_ = item;
    OpenOnOrder();
    OpenStock();
    LoadReserved();
}

// Closes the lists and zeroes the totals, but item_ keeps the last item opened.
void TItemAvailability::Close()
{
    qryReserved_.close();
    qryOnOrder_.close();
    qryStock_.close();
    FStockTotal = FReservedTotal = FReservedStockTotal = FOnOrderTotal = 0;
}

void TItemAvailability::OpenOnOrder()
{
    qryOnOrder_.close();
    // Takes lines of posted orders that aren't cancelled, neither the line nor the whole order.
    // Once an order is flagged as received, only its lines with a received quantity remain. Lines
    // received in full are still listed, with an outstanding quantity of 0.
    qryOnOrder_.setSql(QStringList{
        QStringLiteral("SELECT D.Type, I.PONumber, D.Number, D.QtyRec, D.Qty, I.RequiredDate, I.[Date], D.Factor, D.UofM"),
        QStringLiteral("FROM IPDet D INNER JOIN IP I ON D.Number = I.Number"),
        QStringLiteral("WHERE D.Item = :Item"),
        QStringLiteral("AND I.Posted = TRUE"),
        QStringLiteral("AND (((I.POReceipt = FALSE) OR (I.POReceipt IS NULL)) OR ((I.POReceipt = TRUE) AND (NOT D.QtyRec IS NULL)))"),
        QStringLiteral("AND (D.Cancelled = FALSE)"),
        QStringLiteral("AND (I.Canceled = FALSE)"),
        QStringLiteral("ORDER BY I.RequiredDate, I.[Date]")});
    qryOnOrder_.setParam(QStringLiteral("Item"), item_.Item);
    qryOnOrder_.open();
    label(qryOnOrder_, "TYPEDSP", LoadZarnResString(3111));
    label(qryOnOrder_, "Number", LoadZarnResString(3035));
    label(qryOnOrder_, "PONumber", LoadZarnResString(3021));
    label(qryOnOrder_, "CALCQTY", QStringLiteral("Qty"), settings_.QtyFormat);
    label(qryOnOrder_, "UofM", LoadZarnResString(3252));
    label(qryOnOrder_, "SALEQTY", QStringLiteral("Qty (") + item_.UofMSales.trimmed() + QLatin1Char(')'), settings_.QtyFormat);
    label(qryOnOrder_, "Date", LoadZarnResString(3112));
    label(qryOnOrder_, "RequiredDate", LoadZarnResString(3113));
    // Sums the figures already rounded for display, so the total agrees with the column: three
    // rows of 0.333 count as 0.33 each and give 0.99. The cursor is then put back on the first row
    // for the grid.
    double total = 0;
    for (qryOnOrder_.first(); !qryOnOrder_.eof(); qryOnOrder_.next())
        total += qryOnOrder_[QStringLiteral("SALEQTY")].asFloat();
    qryOnOrder_.first();
    FOnOrderTotal = total;
}

// Builds the stock statement from its arguments alone, with one bound value, Item. Rolls and stock
// items are looked up by their own number, whereas a product is represented by the items of type 1
// that name it as parent. With multiple locations, on-hand figures come from the location rows,
// except for stock items and short ends.
TItemAvailability::TStatement TItemAvailability::StockStatement(const TAvailItem &item, bool multiLoc)
{
    const int type = item.Type;
    QStringList sql;
    if (multiLoc && (IsStockItem(type) || IsShortEnd(type))) {
        // The constant columns stand in for the location columns of the joined form. Zero
        // quantities aren't filtered out here, so the item is listed even when nothing is on hand.
        sql << QStringLiteral("SELECT Item, LocalRefNo, BinLocation, OnHand, SupplyLot, 0 ItemLoc, '' ShortName")
            << QStringLiteral("FROM Item") << QStringLiteral("WHERE Item = :Item")
            << QStringLiteral("ORDER BY SupplyLot, OnHand DESC");
    } else if (multiLoc) {
        // One row for each item and location. The left join keeps quantities whose location has no
        // entry in ItemLocations, with an empty name.
        sql << QStringLiteral("SELECT I.Item, L.ShortName, D.OnHand, I.SupplyLot, I.LocalRefNo, D.BinLocation, D.ItemLoc")
            << QStringLiteral("FROM (Item I INNER JOIN ItemDet D ON I.Item = D.Item) LEFT OUTER JOIN ItemLocations L ON L.ID = D.ItemLoc");
        if (IsStock(type))
            sql << QStringLiteral("WHERE I.Item = :Item");
        else
            sql << QStringLiteral("WHERE I.Type = 1") << QStringLiteral("AND I.ParentItem = :Item");
        sql << QStringLiteral("AND D.OnHand <> 0") << QStringLiteral("ORDER BY I.SupplyLot, D.OnHand DESC");
    } else {
        sql << QStringLiteral("SELECT Item, OnHand, SupplyLot, LocalRefNo, BinLocation, 0 ItemLoc") << QStringLiteral("FROM Item");
        if (IsStock(type) || IsStockItem(type) || IsShortEnd(type))
            sql << QStringLiteral("WHERE Item = :Item");
        else
            sql << QStringLiteral("WHERE Type = 1") << QStringLiteral("AND ParentItem = :Item");
        // Appended after either condition above, so both need their WHERE clause in place first.
        // Negative quantities pass the filter and lower the total.
        sql << QStringLiteral("AND OnHand <> 0") << QStringLiteral("ORDER BY SupplyLot, OnHand DESC");
    }
    return {sql, {{QStringLiteral("Item"), item.Item}}};
}

void TItemAvailability::OpenStock()
{
    qryStock_.close();
    const int type = item_.Type;
    const TStatement st = StockStatement(item_, settings_.MultiLoc);
    // The parameters come from the statement just built, so none of the previous item's may
    // remain.
    qryStock_.clearParams();
    qryStock_.setSql(st.sql);
    for (auto it = st.params.begin(); it != st.params.end(); ++it)
        qryStock_.setParam(it.key(), it.value());
    qryStock_.open();
    label(qryStock_, "Item", LoadZarnResString(3008));
    label(qryStock_, "ShortName", LoadZarnResString(3131));
    label(qryStock_, "OnHand", LoadZarnResString(3087), settings_.QtyFormat);
    label(qryStock_, "SupplyLot", LoadZarnResString(3089));
    label(qryStock_, "LocalRefNo", LoadZarnResString(3114));
    label(qryStock_, "BinLocation", LoadZarnResString(3115));
    // Sums what the grid lists. For a stock item the sum is dropped in favour of the item's own
    // figure.
    double total = 0;
    for (qryStock_.first(); !qryStock_.eof(); qryStock_.next())
        total += qryStock_[QStringLiteral("OnHand")].asFloat();
    qryStock_.first();
    // A stock item's own on-hand figure is its stock.
    FStockTotal = IsStockItem(type) ? item_.OnHand : total;
}

// Lists the document lines that hold the item and sums their shipping quantities. For a product
// the lines of its roll lots count as well.
void TItemAvailability::LoadReserved()
{
    qryReserved_.close();
    FReservedTotal = FReservedStockTotal = 0;
    db::Params params{{QStringLiteral("K0"), item_.Item}};
    QStringList keys{QStringLiteral(":K0")};
    // Each lot gets its own parameter, named by the number of keys so far. A product with two lots
    // ends up with IN (:K0, :K1, :K2), where K0 is the product itself.
    if (IsInvProduct(item_.Type)) {
        db::Query lots(qryStock_.connectionPtr(),
                       QStringLiteral("SELECT Item, Type FROM Item WHERE ParentItem = :Item ORDER BY Item"));
        lots.setParam(QStringLiteral("Item"), item_.Item);
        for (lots.open(); !lots.eof(); lots.next())
            if (IsStock(lots[QStringLiteral("Type")].asInteger())) {
                const QString k = QStringLiteral("K%1").arg(keys.size());
                keys << QLatin1Char(':') + k;
                params.insert(k, lots[QStringLiteral("Item")].asString());
            }
    }
    QStringList sql{
        QStringLiteral("SELECT D.Item, D.NUMBER, D.TYPE, D.QTYSHIP, O.SHIPTO1, O.SALESMAN, T.Type ItemType"),
        QStringLiteral("FROM (OEDET D INNER JOIN OE O ON D.TYPE = O.TYPE AND D.NUMBER = O.NUMBER) LEFT OUTER JOIN Item T ON T.Item = D.Item"),
        QStringLiteral("WHERE D.Item IN (") + keys.join(QStringLiteral(", ")) + QLatin1Char(')')};
    // What still holds a quantity depends on the item type. For a stock item, orders count whether
    // posted or not, invoices until complete, and type C documents until posted. For other items,
    // all three kinds count only while not posted.
    if (IsStockItem(item_.Type))
        sql << QStringLiteral("AND ((D.TYPE = 'O') OR ((D.TYPE = 'I') AND (NOT (O.COMPLETE = TRUE))) OR ((D.TYPE='C') AND (NOT (O.POSTED = TRUE))))");
    else
        sql << QStringLiteral("AND ((D.TYPE = 'I') OR (D.TYPE='C') OR (D.TYPE = 'O'))") << QStringLiteral("AND NOT (O.POSTED = TRUE)");
    sql << QStringLiteral("ORDER BY D.Item");
    qryReserved_.setSql(sql);
    for (auto it = params.begin(); it != params.end(); ++it)
        qryReserved_.setParam(it.key(), it.value());
    qryReserved_.open();
    label(qryReserved_, "Item", LoadZarnResString(3008));
    label(qryReserved_, "NUMBER", QStringLiteral("Doc #"));
    label(qryReserved_, "TYPE", LoadZarnResString(3070));
    label(qryReserved_, "QTYSHIP", LoadZarnResString(3038), settings_.QtyFormat);
    label(qryReserved_, "SHIPTO1", LoadZarnResString(3083));
    label(qryReserved_, "SALESMAN", LoadZarnResString(3082));
    for (qryReserved_.first(); !qryReserved_.eof(); qryReserved_.next()) {
        const double q = qryReserved_[QStringLiteral("QTYSHIP")].asFloat();
        FReservedTotal += q;
        // The second total is the part of the first that falls on roll stock. Physical and
        // Forecast add it to the stock total, while lines for the product itself count as reserved
        // only.
        if (GetItemType(qryReserved_[QStringLiteral("ItemType")].asInteger()) == itRollStock)
            FReservedStockTotal += q;
    }
    qryReserved_.first();
}

// With 50 in stock and 20 reserved on rolls, this gives 70.
double TItemAvailability::Physical() const
{
    return FStockTotal + FReservedStockTotal;
}

// The physical figure plus what is on order, less everything reserved. Continuing with 70
// physical, 30 on order and 25 reserved, the result is 75.
double TItemAvailability::Forecast() const
{
    return FReservedStockTotal + FStockTotal + FOnOrderTotal - FReservedTotal;
}

// A product adds its rolls to its own on-hand figure, so 10 and 50 give 60. A stock item subtracts
// what is reserved, so 40 less 15 gives 25. Other types show their on-hand figure unchanged.
double TItemAvailability::Available() const
{
    if (IsInvProduct(item_.Type))
        return item_.OnHand + FStockTotal;
    if (IsStockItem(item_.Type))
        return item_.OnHand - FReservedTotal;
    return item_.OnHand;
}

// Writes the figure in sales units and, unless the factor is exactly 1, in ordering units too: 70
// with a factor of 2.5 also shows 28. A factor of 0 shows the same number twice, as divideOK
// doesn't divide by it. The values go into a single arg() call, so a percent sign in a unit's name
// isn't taken for a placeholder.
QString TItemAvailability::Label(const char *caption, double figure) const
{
    const QString c = QLatin1String(caption);
    const QString f = FormatQty(figure, settings_.QtyFormat);
    if (item_.Factor != 1)
        return QStringLiteral("%1 : %2 %3 / %4 %5")
            .arg(c, f, item_.UofMSales, FormatQty(divideOK(figure, item_.Factor), settings_.QtyFormat), item_.UofMOrders);
    return QStringLiteral("%1 : %2 %3").arg(c, f, item_.UofMSales);
}

// The result is filled by position, so the order here must follow the order of the fields in
// TAvailLabels.
TAvailLabels TItemAvailability::Labels() const
{
    return {Label("Reserved", FReservedTotal), Label("Physical", Physical()), Label("On Order", FOnOrderTotal),
            Label("Forcast", Forecast()), Label("Available", Available())};
}

TAvailabilityPage::TAvailabilityPage(db::ConnectionPtr con, const TOutputSettings &settings, QWidget *parent)
    : QWidget(parent), avail_(std::move(con), settings)
{
    auto *layout = new QVBoxLayout(this);
    // Makes a titled box with a read-only grid that selects whole rows, and returns the grid
    // through the reference. The grid keeps the address of the query, so the same grid serves
    // every item opened later.
    const auto box = [this, layout](const QString &title, db::Query &q, ui::DBGrid *&grid) {
        auto *gb = new QGroupBox(title, this);
        auto *l = new QVBoxLayout(gb);
        grid = new ui::DBGrid(&q, title, gb);
        grid->setSelectionBehavior(QAbstractItemView::SelectRows);
        grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
        l->addWidget(grid);
        layout->addWidget(gb);
        return gb;
    };
    gbReserved = box(QStringLiteral("Reserved"), avail_.qryReserved_, dbgReserved);
    gbOnOrder = box(QStringLiteral("On Order"), avail_.qryOnOrder_, dbgOnOrder);
    gbStock = box(QStringLiteral("Stock"), avail_.qryStock_, dbgStock);
    // Fixes the columns and their order, so helper columns such as ItemType and Factor, which only
    // the calculations need, don't appear.
    dbgReserved->dataSetModel()->setColumns({QStringLiteral("Item"), QStringLiteral("NUMBER"), QStringLiteral("TYPE"),
                                             QStringLiteral("QTYSHIP"), QStringLiteral("SHIPTO1"), QStringLiteral("SALESMAN")});
    dbgOnOrder->dataSetModel()->setColumns({QStringLiteral("TYPEDSP"), QStringLiteral("Number"), QStringLiteral("PONumber"),
                                            QStringLiteral("CALCQTY"), QStringLiteral("UofM"), QStringLiteral("SALEQTY"),
                                            QStringLiteral("Date"), QStringLiteral("RequiredDate")});
    QStringList stockColumns{QStringLiteral("Item"), QStringLiteral("ShortName"), QStringLiteral("OnHand"),
                             QStringLiteral("SupplyLot"), QStringLiteral("LocalRefNo"), QStringLiteral("BinLocation")};
    // Without multi-location stock there is no location column.
    if (!settings.MultiLoc)
        stockColumns.removeAll(QStringLiteral("ShortName"));
    dbgStock->dataSetModel()->setColumns(stockColumns);

    auto *figures = new QGridLayout;
    lblReserved = new QLabel(this);
    lblPhysical = new QLabel(this);
    lblOnOrder = new QLabel(this);
    lblForecast = new QLabel(this);
    lblAvailable = new QLabel(this);
    figures->addWidget(lblReserved, 0, 0);
    figures->addWidget(lblPhysical, 0, 1);
    figures->addWidget(lblOnOrder, 0, 2);
    figures->addWidget(lblForecast, 1, 0);
    figures->addWidget(lblAvailable, 1, 1);
    layout->addLayout(figures);
}

TAvailabilityPage::~TAvailabilityPage() = default;

// Opens the item first, since both the labels and the grids take their content from the queries
// and totals this sets up.
void TAvailabilityPage::ShowItem(const TAvailItem &item)
{
    avail_.Open(item);
    // Purchase orders matter only for products and stock items.
    const bool orders = IsInvProduct(item.Type) || IsStockItem(item.Type);
    // Three boxes of 100 or two of 150 take up the same minimum height, so the page doesn't jump
    // when the order box is hidden.
    const int height = orders ? 100 : 150;
    for (QGroupBox *gb : {gbReserved, gbOnOrder, gbStock})
        gb->setMinimumHeight(height);
    // Only the display is dropped; the orders have been read and totalled all the same.
    gbOnOrder->setVisible(orders);
    lblForecast->setVisible(orders);
    lblOnOrder->setVisible(orders);
    const TAvailLabels l = avail_.Labels();
    lblReserved->setText(l.Reserved);
    lblPhysical->setText(l.Physical);
    lblOnOrder->setText(l.OnOrder);
    lblForecast->setText(l.Forecast);
    lblAvailable->setText(l.Available);
    for (ui::DBGrid *g : {dbgReserved, dbgOnOrder, dbgStock})
        g->dataSetModel()->reload();
}

// The grids have to reload after the queries are closed, or they would go on showing rows that are
// gone. The summary labels keep their text until the next item is shown.
void TAvailabilityPage::Clear()
{
    avail_.Close();
    for (ui::DBGrid *g : {dbgReserved, dbgOnOrder, dbgStock})
        g->dataSetModel()->reload();
}

} // namespace zarn::orders

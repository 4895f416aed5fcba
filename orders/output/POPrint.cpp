// Purchase-order printing: the rows its layouts read and the layouts.

#include "zarn/orders/POPrint.h"

#include "OutputLayouts.h"

#include "zarn/base/KvoUtil.h"
#include "zarn/base/ModuleStart.h"
#include "zarn/base/Posting.h"
#include "zarn/base/Print.h"
#include "zarn/base/SmallDialogs.h"
#include "zarn/base/TblSys.h"
#include "zarn/common/Messages.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/Query.h"
#include "zarn/orders/OERaveDocs.h"
#include "zarn/orders/RaveEmail.h"
#include "zarn/sqlstatements/IPStates.h"
#include "zarn/ui/Prompt.h"

#include <QDir>
#include <QHash>
#include <QImage>
#include <QScopeGuard>
#include <cmath>

namespace zarn::orders {

using namespace zarn::layout;

// ---- rows -------------------------------------------------------------------------

namespace {

// The rows as a connection; money, dates and flags keep their types so that
// the layouts format them.
class TRowsSource : public TLayoutSource {
public:
    // Takes the row set by value and moves it in, so a source owns its own snapshot. Later changes
    // to the TPrintRows it came from do not reach a layout that is already bound.
    explicit TRowsSource(TPrintRows rows) : rows_(std::move(rows)) {}
    QStringList Columns() const override { return rows_.columns; }
    // Answers String for every column, whatever it holds. The real type travels in the variant
    // that NextRow hands out, so a Money or date value is not turned into text here.
    db::FieldType ColumnType(int) const override { return db::FieldType::String; }
    void Restart() override { next_ = 0; }
    // Fills the row in the order of Columns(). A column that has no key in the map gives an
    // invalid QVariant, so a row is always as long as the column list and positions stay aligned.
    // At the end it returns false and leaves the caller's row untouched.
    bool NextRow(QVariantList &row) override
    {
        if (next_ >= rows_.rows.size())
            return false;
        row.clear();
        const QVariantMap &r = rows_.rows.at(next_++);
        for (const QString &c : rows_.columns)
            row << r.value(c);
        return true;
    }

private:
    TPrintRows rows_;
    qsizetype next_ = 0;
};

} // namespace

// Copies the whole row set into the new source, picture blobs included. Qt's implicit sharing
// keeps that copy cheap until one side changes.
TLayoutSourcePtr TPrintRows::Source() const { return std::make_shared<TRowsSource>(*this); }

// A row out of range or an unknown column gives an invalid QVariant rather than a failure, which
// reads as 0, false or empty text. Column names are map keys, so their case matters.
QVariant TPrintRows::Value(int row, const QString &column) const
{
    if (row < 0 || row >= rows.size())
        return {};
    return rows.at(row).value(column);
}

// Turns a picture height into the number of text lines that cover it, at 96 pixels to the inch.
// The result is floor plus one, so it is at least 1 for a height of 0 and leaves room for a part
// line. A height of 96 pixels is 1 inch, which is 6.35 steps, so it gives 7 lines.
int TrackPictureLines(int heightPixels)
{
    const double inches = heightPixels / 96.0;
    const double step = 0.15748031496062992;
    // The tiny addend keeps an exact multiple from falling one line short through rounding in the
    // division. A height of 1920 pixels is 20 inches or 127 whole steps, and must give 128 rather
    // than 127.
    return int(std::floor(inches / step + 1e-9)) + 1;
}

namespace {

// Reads the whole result into memory, keyed by upper-case field name, so the SQL may spell names
// as it likes but lookups must use upper case. When two fields share a name, the later one
// replaces the earlier.
QList<QVariantMap> rowsOf(const db::ConnectionPtr &con, const QString &sql, const db::Params &params)
{
    db::Query q(con, sql);
    for (auto it = params.begin(); it != params.end(); ++it)
        q.setParam(it.key(), it.value());
    q.open();
    QList<QVariantMap> out;
    for (; !q.eof(); q.next()) {
        QVariantMap r;
        for (const auto &f : q.fields())
            r.insert(f->name().toUpper(), f->value());
        out << r;
    }
    return out;
}

// An empty map means that no row was found. Callers either test isEmpty() or let the missing
// fields read as blanks and zeros.
QVariantMap rowOf(const db::ConnectionPtr &con, const QString &sql, const db::Params &params)
{
    const QList<QVariantMap> rows = rowsOf(con, sql, params);
    return rows.isEmpty() ? QVariantMap() : rows.first();
}

// A missing or null field reads as empty text, so callers need no null check. The field name must
// be in upper case to match the keys from rowsOf.
QString str(const QVariantMap &r, const char *field) { return r.value(QLatin1String(field)).toString(); }
double num(const QVariantMap &r, const char *field) { return r.value(QLatin1String(field)).toDouble(); }
// Keeps a Money value exactly as the database layer delivered it, and goes through double just for
// other numeric types. A missing or null field becomes zero.
db::Money money(const QVariantMap &r, const char *field)
{
    const QVariant v = r.value(QLatin1String(field));
    if (v.typeId() == qMetaTypeId<db::Money>())
        return v.value<db::Money>();
    return db::Money::fromDouble(v.toDouble());
}
// A missing or null field reads as false.
bool flag(const QVariantMap &r, const char *field) { return r.value(QLatin1String(field)).toBool(); }

// These column names are the contract between the fill methods and the layouts. A key written into
// a row map but not listed in its set's columns never reaches a layout, and a listed name that
// nobody fills arrives as an invalid value.
const QStringList kVendorCols{
    QStringLiteral("Vend_Company"), QStringLiteral("Vend_Address1"), QStringLiteral("Vend_Address2"),
    QStringLiteral("Vend_City"),    QStringLiteral("Vend_State"),    QStringLiteral("Vend_Area"),
    QStringLiteral("Vend_Fax"),     QStringLiteral("Vend_Contact"),  QStringLiteral("Vend_Email"),
    QStringLiteral("Vend_Phone"),   QStringLiteral("Vend_ZipCode")};
const QStringList kWarehouseCols{QStringLiteral("Warehouse_Area"), QStringLiteral("Warehouse_State"),
                                 QStringLiteral("Warehouse_City"), QStringLiteral("Warehouse_Address2"),
                                 QStringLiteral("Warehouse_Address1")};
// Columns shared by the lines of both kinds of order. Some of them, such as RMARoll, SupplyLot and
// FAKEBLOB, are not printed by the two layouts built here, but a report chosen through POTypes is
// bound to the same rows and can read them.
const QStringList kLineCols{
    QStringLiteral("RealItemNumber"), QStringLiteral("RealItemName"),  QStringLiteral("ItemDescription"),
    QStringLiteral("RealItemDesc"),   QStringLiteral("ItemNumber"),    QStringLiteral("UnitOfMeasure"),
    QStringLiteral("Quantity"),       QStringLiteral("Extended"),      QStringLiteral("Cost"),
    QStringLiteral("TrackBLOB"),      QStringLiteral("Number"),        QStringLiteral("DetailDescription"),
    QStringLiteral("TrackWidth"),     QStringLiteral("TrackHeight"),   QStringLiteral("TrackSizes"),
    QStringLiteral("FAKEBLOB"),       QStringLiteral("CutID"),         QStringLiteral("SortColour"),
    QStringLiteral("UOfMSale"),       QStringLiteral("SellCost"),      QStringLiteral("RMARoll"),
    QStringLiteral("LocalRefNo"),     QStringLiteral("SupplyLot"),     QStringLiteral("PictureSpace")};

} // namespace

// ---- the form ---------------------------------------------------------------------

TfrmPOPrint::TfrmPOPrint(TdmSys &sys, const QString &poNumber, bool preview)
    : TfrmPOPrint(sys, QStringList{poNumber}, preview)
{
}

namespace {

// Outer joins keep the order when it has no dispatch method or when the user who raised it has no
// NAMES row; those two texts are then blank. An empty map means that the order does not exist.
QVariantMap orderRow(TdmSys &sys, const QString &poNumber)
{
    return rowOf(sys.MainCon(),
                 QStringLiteral("SELECT P.*, M.Description DISPATCHMETHODDESC, N.DISPLAYNM FROM (IP P LEFT OUTER JOIN "
                                "IPDispatchMethods M ON M.ID = P.DispatchMethod) LEFT OUTER JOIN NAMES N ON "
                                "N.USERNAME = P.RaisedBy WHERE P.NUMBER = :P"),
                 {{QStringLiteral("P"), poNumber}});
}

} // namespace

std::unique_ptr<TfrmPOPrint> TfrmPOPrint::CreateForVendor(TdmSys &sys, const QString &vendorId)
{
    // The vendor's unposted orders in the order of their state index: by
    // type going down, then date going down.
    db::Query q(sys.MainCon());
    // The state condition is SQL text put in through %1, while the vendor stays a bound parameter.
    // NUMBER as the last sort key settles the order between purchase orders of the same type and
    // date.
    q.setSql(QStringLiteral("SELECT NUMBER FROM IP WHERE ID = :V AND %1 ORDER BY TYPE DESC, \"DATE\" DESC, NUMBER")
                 .arg(sqlstatements::IPStateCondition(sqlstatements::ipsUnposted)));
    q.setParam(QStringLiteral("V"), vendorId);
    q.open();
    QStringList orders;
    for (q.first(); !q.eof(); q.next())
        orders << q[QStringLiteral("NUMBER")].asString();
    // A vendor with nothing unposted is reported here, before a form exists, so the constructor
    // always gets at least one order from this path.
    if (orders.isEmpty())
        throw EZarnException(6306);
    return std::unique_ptr<TfrmPOPrint>(new TfrmPOPrint(sys, orders, false));
}

// Gathers the unposted orders of all vendors that have an e-mail address. The inner join drops
// orders whose vendor is missing, and the TRIM test treats an address of blanks as none. Sorting
// by vendor first keeps each vendor's orders next to each other.
std::unique_ptr<TfrmPOPrint> TfrmPOPrint::CreateForEmail(TdmSys &sys)
{
    db::Query q(sys.MainCon());
    q.setSql(QStringLiteral("SELECT I.NUMBER FROM IP I INNER JOIN VEND V ON I.ID = V.ID WHERE %1 AND "
                            "V.EMAIL IS NOT NULL AND TRIM(V.EMAIL) <> '' ORDER BY I.ID, I.NUMBER")
                 .arg(sqlstatements::IPStateCondition(sqlstatements::ipsUnposted, QStringLiteral("I"))));
    q.open();
    QStringList orders;
    for (q.first(); !q.eof(); q.next())
        orders << q[QStringLiteral("NUMBER")].asString();
    if (orders.isEmpty())
        throw EZarnException(6554);
    return std::unique_ptr<TfrmPOPrint>(new TfrmPOPrint(sys, orders, false));
}

// Loads just the first order, to fail early if it is missing; the other orders are read later by
// OpenData. An empty list gives an empty number here. The column lists are set once and stay,
// while OpenData clears and refills the rows.
TfrmPOPrint::TfrmPOPrint(TdmSys &sys, const QStringList &orders, bool preview)
    : sys_(sys), poNumber_(orders.value(0)), orders_(orders), preview_(preview)
{
    // The reports must be known before ReportFor or a layout run looks them up by name.
    EnsurePOLayouts();
    ip_ = orderRow(sys_, poNumber_);
    if (ip_.isEmpty())
        throw EZarnException(6006, {9});
    // The names must match, letter for letter, the keys written by CommonHeader, FillSinglePO,
    // DocumentInto and DeliverToInto, since the map lookup is case-sensitive. Add a name here
    // whenever one of those methods gains a key that a layout should print.
    Header.columns = kVendorCols + kWarehouseCols
                     + QStringList{QStringLiteral("Cust_ShipTo1"), QStringLiteral("Cust_ShipTo2"),
                                   QStringLiteral("Cust_ShipTo3"), QStringLiteral("Cust_ShipTo4"),
                                   QStringLiteral("JobNumber"),    QStringLiteral("JobDescription"),
                                   QStringLiteral("SalesPerson"),  QStringLiteral("Cust_ID"),
                                   QStringLiteral("Cust_Company"), QStringLiteral("POType"),
                                   QStringLiteral("Vend_ID"),      QStringLiteral("OENumber"),
                                   QStringLiteral("Number"),       QStringLiteral("PODate"),
                                   QStringLiteral("OEType"),       QStringLiteral("ShowOENumber"),
                                   QStringLiteral("SubTotal"),     QStringLiteral("GST"),
                                   QStringLiteral("DefaultShipAddr"), QStringLiteral("PORequiredDate"),
                                   QStringLiteral("OERequiredDate"), QStringLiteral("Total"),
                                   QStringLiteral("PONotes"),      QStringLiteral("PRNTTYPE"),
                                   QStringLiteral("ExactDispatchDate"), QStringLiteral("DispatchDate"),
                                   QStringLiteral("DispatchMethodDesc"), QStringLiteral("RaisedBy"),
                                   QStringLiteral("RMA"),          QStringLiteral("DeliverTo")};
    // No job, customer or sales fields here: an order of this kind can draw on several customer
    // documents, so those fields sit on each line in MultiDetails instead.
    MultiHeader.columns = kVendorCols + kWarehouseCols
                          + QStringList{QStringLiteral("POType"),   QStringLiteral("Vend_ID"),
                                        QStringLiteral("Number"),   QStringLiteral("PODate"),
                                        QStringLiteral("SubTotal"), QStringLiteral("GST"),
                                        QStringLiteral("ReqdDate"), QStringLiteral("Total"),
                                        QStringLiteral("PONotes"),  QStringLiteral("PRNTTYPE"),
                                        QStringLiteral("DispatchDate"), QStringLiteral("DispatchMethodDesc"),
                                        QStringLiteral("ExactDispatchDate"), QStringLiteral("DefaultShipAddr"),
                                        QStringLiteral("RaisedBy"), QStringLiteral("RMA"),
                                        QStringLiteral("DeliverTo")};
    // NumberOfCuts and ForSample exist for single orders alone, as AddLine sets them just when its
    // multi flag is off.
    Details.columns = kLineCols + QStringList{QStringLiteral("NumberOfCuts"), QStringLiteral("ForSample"),
                                              QStringLiteral("HasPicture")};
    MultiDetails.columns = kLineCols + QStringList{QStringLiteral("JobNumber"),   QStringLiteral("JobDescription"),
                                                   QStringLiteral("Cust_ID"),     QStringLiteral("OEDocNumber"),
                                                   QStringLiteral("OEDocType"),   QStringLiteral("SalesPerson"),
                                                   QStringLiteral("Cust_Company"), QStringLiteral("HasPicture")};
    Extras.columns = QStringList{QStringLiteral("Number"), QStringLiteral("Description"), QStringLiteral("Cost")};
}

TfrmPOPrint::~TfrmPOPrint() = default;

// Rebuilds all five row sets from the database for the numbers in orders_. It can be called again
// and again: EmailOrders does so with one order at a time. Afterwards ip_ and poNumber_ describe
// the last order handled.
void TfrmPOPrint::OpenData()
{
    Header.rows.clear();
    Details.rows.clear();
    MultiHeader.rows.clear();
    MultiDetails.rows.clear();
    Extras.rows.clear();
    // A vendor run lays every order into the same rows; each order's lines
    // meet their header by its number.
    for (const QString &number : orders_) {
        // Reuses the row already in memory when it belongs to this number, as it does for the
        // first order right after construction. With orders A and B, A comes from the constructor
        // and B is read here. An empty row is always read again.
        if (number != poNumber_ || ip_.isEmpty()) {
            ip_ = orderRow(sys_, number);
            poNumber_ = number;
        }
        // In a run of several orders, one that has vanished is left out and the rest still print.
        // ip_ stays empty, which EmailOrders checks after its single-order call.
        if (ip_.isEmpty())
            continue;
        // Type M goes to the multi row sets and any other type to the single ones, so one vendor
        // run can fill both. The trim lets a padded type field still match.
        if (str(ip_, "TYPE").trimmed() == QLatin1String("M"))
            FillMultiPO();
        else
            FillSinglePO();
    }
}

namespace {

// With no vendor row, every text becomes blank and PRNTTYPE becomes 0, for which ReportFor keeps
// the built-in report. PRNTTYPE comes from the vendor's POTYPE, which is a different thing from
// the order's own POTYPE, the type of its customer document.
void vendorInto(QVariantMap &h, const QVariantMap &v)
{
    h[QStringLiteral("Vend_Company")] = str(v, "COMPANY");
    h[QStringLiteral("Vend_Address1")] = str(v, "ADDR1");
    h[QStringLiteral("Vend_Address2")] = str(v, "ADDR2");
    h[QStringLiteral("Vend_City")] = str(v, "CITY");
    h[QStringLiteral("Vend_State")] = str(v, "STATE");
    h[QStringLiteral("Vend_Area")] = str(v, "ZIP");
    h[QStringLiteral("Vend_ZipCode")] = str(v, "ZIPCODE");
    h[QStringLiteral("Vend_Fax")] = str(v, "FAX");
    h[QStringLiteral("Vend_Contact")] = str(v, "CONTACT");
    h[QStringLiteral("Vend_Email")] = str(v, "EMAIL");
    h[QStringLiteral("Vend_Phone")] = str(v, "PHONE");
    h[QStringLiteral("PRNTTYPE")] = v.value(QStringLiteral("POTYPE")).toInt();
}

// Address lines without the empty ones, the last as "City State Area".
QString addressText(const QStringList &lines, const QStringList &place)
{
    // The lines "1 Main St" and "" with the place "Perth", "", "6000" give two lines: "1 Main St"
    // and "Perth 6000". When every part is blank the result is empty, and both callers rely on
    // that to fall back to another address.
    QStringList out;
    for (const QString &l : lines)
        if (!l.trimmed().isEmpty())
            out << l.trimmed();
    QStringList last;
    for (const QString &p : place)
        if (!p.trimmed().isEmpty())
            last << p.trimmed();
    if (!last.isEmpty())
        out << last.join(QLatin1Char(' '));
    return out.join(QLatin1Char('\n'));
}

// The shop's own delivery address; its postal address when it keeps none.
QString shopDeliveryText(db::DataSet &sys)
{
    // The W fields hold the delivery address. One filled field among them is enough to use it:
    // with just WZIP set, the postal address is not consulted.
    const auto f = [&sys](const char *name) { return sys[QLatin1String(name)].asString(); };
    QString address = addressText({f("WADDRESS1"), f("WADDRESS2")}, {f("WCITY"), f("WSTATE"), f("WZIP")});
    if (address.isEmpty())
        address = addressText({f("ADDRESS1"), f("ADDRESS2")}, {f("CITY"), f("STATE"), f("ZIP")});
    // The line break is added only when an address follows, so a shop without one prints its
    // company name alone.
    return addressText({f("COMPANY")}, {}) + (address.isEmpty() ? QString() : QLatin1Char('\n') + address);
}

} // namespace

// Where the goods go, by the order's ship mode: the customer document's
// ship-to (2), the chosen warehouse (1), or else the shop itself.
void TfrmPOPrint::DeliverToInto(QVariantMap &h) const
{
    // Reads its input from the header map and not from the database, so it must run after
    // CommonHeader and, for a single order, after the ship-to lines have been filled in.
    const auto v = [&h](const char *name) { return h.value(QLatin1String(name)).toString(); };
    const int mode = h.value(QStringLiteral("DefaultShipAddr")).toInt();
    QString text;
    if (mode == 2)
        text = addressText({v("Cust_ShipTo1"), v("Cust_ShipTo2"), v("Cust_ShipTo3"), v("Cust_ShipTo4")}, {});
    else if (mode == 1)
        text = addressText({v("Warehouse_Address1"), v("Warehouse_Address2")},
                           {v("Warehouse_City"), v("Warehouse_State"), v("Warehouse_Area")});
    // Covers mode 0 and also a chosen address that turned out blank. With mode 2 on a multi order,
    // the header has no Cust_ShipTo fields, so the text is empty and the shop's address is used.
    if (text.isEmpty())
        text = shopDeliveryText(sys_.Sys());
    h[QStringLiteral("DeliverTo")] = text;
}

// What both kinds of order print at the top: vendor, where it goes, the
// order's own particulars, totals, notes and dispatch.
QVariantMap TfrmPOPrint::CommonHeader() const
{
    // Works from ip_, which must already hold the order. DeliverTo is left out on purpose, because
    // a single order's ship-to lines are added afterwards and DeliverToInto needs them.
    const db::ConnectionPtr con = sys_.MainCon();
    QVariantMap h;
    vendorInto(h, rowOf(con, QStringLiteral("SELECT * FROM VEND WHERE ID = :I"), {{QStringLiteral("I"), ip_.value(QStringLiteral("ID"))}}));
    // A null ship mode becomes 0, which DeliverToInto treats as delivery to the shop.
    h[QStringLiteral("DefaultShipAddr")] = ip_.value(QStringLiteral("SHIPMODE")).toInt();
    // The warehouse is loaded whenever the order names one, whatever the ship mode says;
    // DeliverToInto decides whether it is used. Without one the fields stay unset and print as
    // blanks.
    if (ip_.value(QStringLiteral("WAREHOUSEID")).toInt() != 0) {
        const QVariantMap w = rowOf(con, QStringLiteral("SELECT * FROM Warehouse WHERE ID = :I"),
                                    {{QStringLiteral("I"), ip_.value(QStringLiteral("WAREHOUSEID"))}});
        h[QStringLiteral("Warehouse_Address1")] = str(w, "ADDR1");
        h[QStringLiteral("Warehouse_Address2")] = str(w, "ADDR2");
        h[QStringLiteral("Warehouse_City")] = str(w, "CITY");
        h[QStringLiteral("Warehouse_State")] = str(w, "STATE");
        h[QStringLiteral("Warehouse_Area")] = str(w, "ZIP");
    }
    h[QStringLiteral("POType")] = str(ip_, "TYPE");
    h[QStringLiteral("Vend_ID")] = str(ip_, "ID");
    h[QStringLiteral("Number")] = str(ip_, "NUMBER");
    h[QStringLiteral("PODate")] = ip_.value(QStringLiteral("DATE"));
    // The order's COST is the total before tax. Together with FEDTAX it makes the Total below:
    // 100.00 and 5.00 print as 105.00. The sum is made from the order row, not by adding up the
    // printed lines.
    h[QStringLiteral("SubTotal")] = QVariant::fromValue(money(ip_, "COST"));
    h[QStringLiteral("GST")] = QVariant::fromValue(money(ip_, "FEDTAX"));
    // Prints the display name joined in by orderRow, not the user name stored in the order.
    h[QStringLiteral("RaisedBy")] = str(ip_, "DISPLAYNM");
    h[QStringLiteral("Total")] = QVariant::fromValue(money(ip_, "COST") + money(ip_, "FEDTAX"));
    h[QStringLiteral("PONotes")] = str(ip_, "COMMENTS");
    // Dispatch details only while the shop uses them, whatever IP holds.
    if (!sys_.Sys()[QStringLiteral("UseIPDispatches")].isNull() && sys_.Sys()[QStringLiteral("UseIPDispatches")].asBoolean()) {
        h[QStringLiteral("ExactDispatchDate")] = flag(ip_, "EXACTDISPATCHDATE");
        // A null date is left out of the map, so the layout gets no value for it at all.
        if (!ip_.value(QStringLiteral("DISPATCHDATE")).isNull())
            h[QStringLiteral("DispatchDate")] = ip_.value(QStringLiteral("DISPATCHDATE"));
        h[QStringLiteral("DispatchMethodDesc")] = str(ip_, "DISPATCHMETHODDESC");
    }
    h[QStringLiteral("RMA")] = flag(ip_, "RMA");
    return h;
}

// The customer document's job, customer and salesperson.
void TfrmPOPrint::DocumentInto(QVariantMap &to, const QVariantMap &oe) const
{
    // Writes into the header of a single order or into each line of a multi order, which is why
    // both column sets list these five names. With an empty document, the fields taken straight
    // from it are blank.
    const db::ConnectionPtr con = sys_.MainCon();
    to[QStringLiteral("JobNumber")] = str(oe, "JOBNO");
    to[QStringLiteral("JobDescription")] =
        con->scalar(QStringLiteral("SELECT [DESC] FROM Jobs WHERE JOBNO = :J"), {{QStringLiteral("J"), str(oe, "JOBNO")}}).toString();
    to[QStringLiteral("SalesPerson")] = str(oe, "SALESMAN");
    to[QStringLiteral("Cust_ID")] = str(oe, "ID");
    to[QStringLiteral("Cust_Company")] =
        con->scalar(QStringLiteral("SELECT COMPANY FROM CUST WHERE ID = :I"), {{QStringLiteral("I"), str(oe, "ID")}}).toString();
}

// A customer document is identified by number and type together, so both must be passed. When none
// matches, the empty map makes its fields print blank.
QVariantMap TfrmPOPrint::DocumentOf(const QVariant &number, const QVariant &type) const
{
    return rowOf(sys_.MainCon(), QStringLiteral("SELECT * FROM OE WHERE NUMBER = :N AND TYPE = :T"),
                 {{QStringLiteral("N"), number}, {QStringLiteral("T"), type}});
}

// The order of steps matters: common fields first, then the customer document and its ship-to
// lines, then DeliverTo, which is built from them. The header is copied into the row set, so a
// later change to h would be lost.
void TfrmPOPrint::FillSinglePO()
{
    const db::ConnectionPtr con = sys_.MainCon();
    QVariantMap h = CommonHeader();
    const QVariantMap oe = DocumentOf(ip_.value(QStringLiteral("PONUMBER")), ip_.value(QStringLiteral("POTYPE")));
    for (int i = 1; i <= 4; ++i)
        h[QStringLiteral("Cust_ShipTo%1").arg(i)] = oe.value(QStringLiteral("SHIPTO%1").arg(i));
    DocumentInto(h, oe);
    // Mind the names: PORequiredDate takes the date from the customer document, and OERequiredDate
    // takes the one from the purchase order itself. The standard layout prints OERequiredDate
    // beside "Required".
    h[QStringLiteral("PORequiredDate")] = oe.value(QStringLiteral("REQDDATE"));
    h[QStringLiteral("OENumber")] = str(ip_, "PONUMBER");
    h[QStringLiteral("OEType")] = str(ip_, "POTYPE");
    // The layout uses this flag to show or hide both "Our Ref" and the number beside it.
    h[QStringLiteral("ShowOENumber")] = flag(ip_, "SHOWDOC");
    h[QStringLiteral("OERequiredDate")] = ip_.value(QStringLiteral("REQUIREDDATE"));
    DeliverToInto(h);
    Header.rows << h;
    FillExtras();

    // With GRPCUTS set, equal lines fold into one with a count: three cuts of the same item,
    // quantity, price and text without tracks give one row with NUM_COUNT 3. Quantity and amount
    // stay those of a single cut. A cut that has a track keeps its CutID in the grouping, so cuts
    // with different tracks are not merged. Both queries must leave out cancelled lines in the
    // same way.
    const bool grouped = flag(ip_, "GRPCUTS");
    const QList<QVariantMap> lines =
        grouped ? rowsOf(con,
                         QStringLiteral(
                             "SELECT COUNT(*) NUM_COUNT, I.ITEM, I.QTY, I.EXTEND, I.COST, I.[DESC], I.Factor, I.UofM, "
                             "I.RMARoll, I.ForSample, CASE WHEN T.CutID IS NULL THEN 0 ELSE T.CutID END HASTRACK "
                             "FROM IPDET I LEFT OUTER JOIN Tracks T ON I.CutID = T.CutID "
                             "WHERE I.NUMBER = :N AND (I.Cancelled IS NULL OR I.Cancelled = FALSE) "
                             "GROUP BY I.ITEM, I.QTY, I.EXTEND, I.COST, I.[DESC], I.Factor, I.UofM, I.RMARoll, I.ForSample, "
                             "CASE WHEN T.CutID IS NULL THEN 0 ELSE T.CutID END ORDER BY I.ITEM, I.QTY"),
                         {{QStringLiteral("N"), str(ip_, "NUMBER")}})
                : OpenLines();
    for (const QVariantMap &l : lines)
        AddLine(Details, l, grouped, false);
}

// A null Cancelled counts as not cancelled. RecID fixes the order of the lines from one print to
// the next.
QList<QVariantMap> TfrmPOPrint::OpenLines() const
{
    return rowsOf(sys_.MainCon(),
                  QStringLiteral("SELECT * FROM IPDET WHERE NUMBER = :N AND (Cancelled IS NULL OR Cancelled = FALSE) ORDER BY RecID"),
                  {{QStringLiteral("N"), str(ip_, "NUMBER")}});
}

// Fills the multi row sets. The header has no customer document of its own; AddLine looks up one
// for each line.
void TfrmPOPrint::FillMultiPO()
{
    QVariantMap h = CommonHeader();
    h[QStringLiteral("ReqdDate")] = ip_.value(QStringLiteral("REQUIREDDATE"));
    DeliverToInto(h);
    MultiHeader.rows << h;
    FillExtras();
    // The lines of several documents are never grouped.
    for (const QVariantMap &l : OpenLines())
        AddLine(MultiDetails, l, false, true);
}

// Used for both kinds of order. The Number on each row is what ties a charge to its header in the
// layout, since one run can hold the charges of many orders.
void TfrmPOPrint::FillExtras()
{
    for (const QVariantMap &x :
         rowsOf(sys_.MainCon(),
                QStringLiteral("SELECT Number, Descript, Cost FROM IPDetExtra WHERE Number = :N AND "
                               "(Cancelled IS NULL OR Cancelled = FALSE) ORDER BY RecID"),
                {{QStringLiteral("N"), str(ip_, "NUMBER")}}))
        Extras.rows << QVariantMap{{QStringLiteral("Number"), str(x, "NUMBER")},
                                   {QStringLiteral("Description"), str(x, "DESCRIPT")},
                                   {QStringLiteral("Cost"), QVariant::fromValue(money(x, "COST"))}};
}

// Builds one printable line, with separate lookups for the item, the customer document, the
// returned roll and the track. SellCost is the line's cost divided by its factor and rounded to
// two decimals: a cost of 12.00 with a factor of 4 gives 3.00. The grouped flag must match the
// query that produced the line, as the two queries return different fields.
void TfrmPOPrint::AddLine(TPrintRows &to, const QVariantMap &line, bool grouped, bool multi)
{
    const db::ConnectionPtr con = sys_.MainCon();
    QVariantMap d;
    const QVariantMap item = rowOf(con, QStringLiteral("SELECT * FROM ITEM WHERE ITEM = :I"), {{QStringLiteral("I"), str(line, "ITEM")}});
    d[QStringLiteral("RealItemName")] = str(item, "REALNAME");
    d[QStringLiteral("RealItemNumber")] = str(item, "REALNO");
    d[QStringLiteral("ItemDescription")] = str(item, "DESC");
    d[QStringLiteral("RealItemDesc")] = str(item, "REALLDESC");
    d[QStringLiteral("ItemNumber")] = str(line, "ITEM");
    d[QStringLiteral("SortColour")] = str(item, "SORTCOLOUR");
    d[QStringLiteral("UOfMSale")] = str(item, "UOFMSALES");
    d[QStringLiteral("UnitOfMeasure")] = str(line, "UOFM");
    // A factor of 0 has no sell cost of its own: it counts as 1.
    d[QStringLiteral("SellCost")] = QVariant::fromValue(RoundTo2DP(db::Money::fromDouble(money(line, "COST").toDouble() / DivideOK(num(line, "FACTOR")))));
    d[QStringLiteral("Quantity")] = QVariant::fromValue(db::Money::fromDouble(num(line, "QTY")));
    d[QStringLiteral("Cost")] = QVariant::fromValue(money(line, "COST"));
    d[QStringLiteral("Extended")] = QVariant::fromValue(money(line, "EXTEND"));
    // The grouped query returns the cut as HASTRACK and has no CUTID field. In both cases 0 means
    // that there is no track to look up.
    const double cutId = grouped ? num(line, "HASTRACK") : num(line, "CUTID");
    d[QStringLiteral("CutID")] = cutId;
    d[QStringLiteral("Number")] = str(ip_, "NUMBER");
    d[QStringLiteral("DetailDescription")] = str(line, "DESC");
    // Each line of a multi order finds its customer document by its own PONUMBER and POTYPE, so
    // neighbouring lines may show different customers and jobs.
    if (multi) {
        DocumentInto(d, DocumentOf(line.value(QStringLiteral("PONUMBER")), line.value(QStringLiteral("POTYPE"))));
        d[QStringLiteral("OEDocNumber")] = str(line, "PONUMBER");
        d[QStringLiteral("OEDocType")] = str(line, "POTYPE");
    } else {
        // A line that was not grouped stands for exactly one cut.
        d[QStringLiteral("NumberOfCuts")] = grouped ? int(num(line, "NUM_COUNT")) : 1;
        d[QStringLiteral("ForSample")] = flag(line, "FORSAMPLE");
    }
    // RMAROLL is itself an item number; the roll's reference and supply lot come from that item's
    // row. Without a roll the three fields stay unset.
    const QString roll = str(line, "RMAROLL");
    if (!line.value(QStringLiteral("RMAROLL")).isNull() && !roll.isEmpty()) {
        const QVariantMap r = rowOf(con, QStringLiteral("SELECT SupplyLot, LocalRefNo FROM Item WHERE Item = :I"), {{QStringLiteral("I"), roll}});
        d[QStringLiteral("RMARoll")] = roll;
        d[QStringLiteral("LocalRefNo")] = str(r, "LOCALREFNO");
        d[QStringLiteral("SupplyLot")] = str(r, "SUPPLYLOT");
    }
    // Set before the lookups so that each way of having no picture (no cut, no track row, image
    // data that cannot be read) leaves it false. The layout shows the picture, its space and its
    // sizes by this flag alone.
    d[QStringLiteral("HasPicture")] = false;
    if (cutId != 0) {
        const QVariantMap t = rowOf(con, QStringLiteral("SELECT BLOB, SIZES FROM tracks WHERE CutID = :C"), {{QStringLiteral("C"), cutId}});
        if (!t.isEmpty()) {
            const QByteArray blob = t.value(QStringLiteral("BLOB")).toByteArray();
            const QImage picture = QImage::fromData(blob);
            // QImage gives a null image for empty or unreadable data. The line is then printed
            // without a picture instead of stopping the run.
            if (!picture.isNull()) {
                d[QStringLiteral("TrackWidth")] = picture.width();
                d[QStringLiteral("TrackHeight")] = picture.height();
                // Both spacer texts get their height from this count. For a picture 96 pixels high
                // it is 7: FAKEBLOB is seven carriage returns, and PictureSpace is seven
                // non-breaking spaces with six returns between them.
                const int lines = TrackPictureLines(picture.height());
                d[QStringLiteral("FAKEBLOB")] = QString(lines, QChar(13));
                // The same height as lines the layout keeps (blank lines
                // at a memo's end take no room).
                d[QStringLiteral("PictureSpace")] = QStringList(lines, QString(QChar(0xA0))).join(QChar(13));
                // The original bytes are passed on; the decoded image served only to check and
                // measure them.
                d[QStringLiteral("TrackBLOB")] = blob;
                d[QStringLiteral("HasPicture")] = true;
            }
            // Filled even when the picture could not be read, although the layouts built here show
            // the sizes just when HasPicture is true.
            d[QStringLiteral("TrackSizes")] = str(t, "SIZES");
        }
    }
    to.rows << d;
}

QString TfrmPOPrint::ReportFor(const TPrintRows &header) const
{
    // Tells the two kinds apart by address, not by content, so the caller must pass the member
    // itself. A copy of MultiHeader would be taken for a single order.
    const bool multi = &header == &MultiHeader;
    QString report = multi ? kReportPurchaseOrderMulti : kReportPurchaseOrder;
    // The first header row decides for the whole report. That suits the callers here, because a
    // vendor run holds one vendor and the e-mail run prints one order at a time.
    const int kind = header.Value(0, QStringLiteral("PRNTTYPE")).toInt();
    if (kind != 0) {
        const QString named = sys_.MainCon()
                                  ->scalar(QStringLiteral("SELECT REPORT FROM POTypes WHERE [TYPE] = :T"), {{QStringLiteral("T"), kind}})
                                  .toString()
                                  .trimmed();
        // The name from POTypes is used just when such a report exists; otherwise the built-in one
        // stays, so a blank or outdated name does not stop printing. The probe run serves for this
        // question alone.
        layout::TLayoutRun probe(&sys_);
        if (!named.isEmpty() && probe.HasReport(named))
            report = named;
    }
    return report;
}

// Binds all five row sets, empty ones included, so a layout finds each connection name it may ask
// for. The names must match those used in the layouts below. Each source is a copy taken now, so
// call this after OpenData.
void TfrmPOPrint::Bind(layout::TLayoutRun &run) const
{
    run.SetConnection(QStringLiteral("rvPOHeader"), Header.Source());
    run.SetConnection(QStringLiteral("rvPODetails"), Details.Source());
    run.SetConnection(QStringLiteral("rvMPOHeader"), MultiHeader.Source());
    run.SetConnection(QStringLiteral("rvMPODetails"), MultiDetails.Source());
    run.SetConnection(QStringLiteral("rvPOExtra"), Extras.Source());
}

// Wraps OpenData in the wait notice. The catch block closes the notice before it passes the same
// exception on, so a failed read does not leave it standing.
void TfrmPOPrint::OpenDataWaiting()
{
    PleaseWait(LoadZarnResString(5000));
    try {
        OpenData();
    } catch (...) {
        PleaseWaitEnd();
        throw;
    }
    PleaseWaitEnd();
}

// Returns true if at least one report was really printed. A preview does not count, whatever the
// user did in it.
bool TfrmPOPrint::Execute()
{
    OpenDataWaiting();
    printed_ = false;
    ReportsRun.clear();
    // Single and multi orders use different layouts, so a vendor with both kinds gets two runs,
    // one after the other, each with its own dialog. A set without headers is passed over.
    for (const TPrintRows *header : {&Header, &MultiHeader}) {
        if (header->rows.isEmpty())
            continue;
        layout::TLayoutRun run(&sys_);
        Bind(run);
        if (preview_) {
            run.SetDestination(TLayoutDestination::Preview);
        } else {
            run.SetDestination(TLayoutDestination::Dialog);
            // The user's right 55 decides where the dialog starts: on the printer with it, on PDF
            // without it.
            run.SetDefaultMode(CheckRights(CurrentModuleUser().userName, 55) ? TPrintMode::pmPrinter : TPrintMode::pmPDF);
        }
        const QString report = ReportFor(*header);
        ReportsRun << report;
        run.Execute(report);
        printed_ = printed_ || (run.Printed() && !preview_);
    }
    return printed_;
}

// Makes one PDF per order, puts them into a batch of mails to the vendors, and offers to post the
// orders whose mail was sent. The result lists are cleared first, so after a failure they hold
// just what this run had reached.
bool TfrmPOPrint::EmailOrders()
{
    EmailFiles.clear();
    SentOrders.clear();
    PostedOrders.clear();
    ReportsRun.clear();
    printed_ = false;
    // The PDFs go into a folder made for this run. An empty path means that it could not be had,
    // and the run stops before any order is read.
    const QString runFolder = NewMailRunFolder(sys_.Sys()[QStringLiteral("MailTemp")].asString());
    if (runFolder.isEmpty())
        throw EZarnException(6578);
    // The batch goes before the folder so that the files it still holds are
    // deleted first.
    const auto removeFolder = qScopeGuard([&] { QDir(runFolder).removeRecursively(); });
    std::unique_ptr<TfrmRaveEmail> batch(NewEmailBatch());
    // orders_ is narrowed to one number at a time below, because OpenData reads whatever it holds.
    // The guard puts the full list back on each way out, exceptions included.
    const QStringList all = orders_;
    const auto restore = qScopeGuard([&] { orders_ = all; });
    // Remembers which order each PDF belongs to, since the batch reports what it sent by file
    // path.
    QHash<QString, QString> orderOfFile;
    for (const QString &number : all) {
        orders_ = QStringList{number};
        OpenDataWaiting();
        // An order gone since the run began is told, not skipped.
        if (ip_.isEmpty())
            throw EZarnException(6006, {136});
        for (const TPrintRows *header : {&Header, &MultiHeader}) {
            if (header->rows.isEmpty())
                continue;
            // The forbidden characters are removed before the extension is added. The order number
            // in the name keeps the orders' files apart within the run folder.
            const QString file = QDir(runFolder).filePath(
                RemoveFileNameChars(QStringLiteral("PO ") + number.trimmed()) + QStringLiteral(".pdf"));
            layout::TLayoutRun run(&sys_);
            Bind(run);
            run.SetDestination(TLayoutDestination::File);
            run.SetOutputFile(file);
            const QString report = ReportFor(*header);
            ReportsRun << report;
            run.Execute(report);
            // A run that produced no output adds neither a file nor a mail, and the loop goes on
            // with the next header set or order.
            if (!run.Printed())
                continue;
            printed_ = true;
            EmailFiles << file;
            orderOfFile.insert(file, number);
            // ip_ still holds the order just printed, so its ID is the vendor the mail goes to.
            batch->AddEmail(file, QStringLiteral("Purchase Order # : ") + number.trimmed(), str(ip_, "ID"), epkVendor);
        }
    }
    // With no PDF made there is nothing to show, so the batch window never opens.
    if (!printed_)
        return false;
    // The sent files are read after this call, so the batch must have finished its work by the
    // time it returns.
    batch->ShowBatch();
    for (const QString &file : batch->SentFiles())
        SentOrders << orderOfFile.value(file);
    // Only what went out is offered for posting.
    if (!SentOrders.isEmpty() && ui::confirm(5361, LoadZarnResString(5361)))
        PostEmailedOrders();
    // True means that PDFs were made and the batch was shown. Whether mails went out or orders
    // were posted is seen in SentOrders and PostedOrders.
    return true;
}

// Works through SentOrders and keeps the posted ones in PostedOrders. When PostOrder is set it
// replaces the normal posting, which runs under the current user's name and against the main
// database.
void TfrmPOPrint::PostEmailedOrders()
{
    PostedOrders.clear();
    std::function<bool(const QString &)> post = PostOrder;
    if (!post)
        post = [this](const QString &number) {
            return PostPurchaseOrder(number, CurrentModuleUser().userName, sys_.MainCon()->path(), true);
        };
    // Names the posted orders in one message, such as "1001, 1002.", and stays silent when there
    // are none.
    const auto tell = [this] {
        if (PostedOrders.isEmpty())
            return;
        QStringList trimmed;
        for (const QString &n : PostedOrders)
            trimmed << n.trimmed();
        const QString list = trimmed.join(QStringLiteral(", ")) + QLatin1Char('.');
        ui::showMessage(ui::MessageKind::Info, 5360, FormatZarnMessage(5360, {list}));
    };
    // If posting breaks off at the third order, the first two are already posted. The user is told
    // about them before the exception goes on to the caller.
    try {
        // An order whose posting returns false is just left out of the list, and the loop carries
        // on with the next one.
        for (const QString &number : SentOrders)
            if (post(number))
                PostedOrders << number;
    } catch (...) {
        tell();
        throw;
    }
    tell();
}

// ---- layouts ---------------------------------------------------------------------

namespace {

const QString kQtyFmt = QStringLiteral("#,##0.00");
using outputlayouts::font;
using outputlayouts::kMoneyFmt;

// Works on its own copy of the item. The condition is the name of a column in the current row,
// such as HasPicture or ShowOENumber.
TLayoutItem shown(TLayoutItem item, const QString &when)
{
    item.showWhen = when;
    return item;
}

// Company and title, then one header row: the top of both kinds.
void addTop(TLayout &l, const QString &hdr, double w)
{
    l.bands.push_back(outputlayouts::CompanyHeading(w, QStringLiteral("PURCHASE ORDER"), 16));
    // This band has no height and no items; it is there to step through the header rows. The other
    // bands name it, dbHeader, as their controller, so the whole order is laid out once per header
    // row.
    l.bands.push_back(Band(TBandKind::Data, 0, {}, hdr, QStringLiteral("dbHeader")));
}

// For plain bands that print once for each row of the controller, such as the particulars and the
// notes.
TLayoutBand under(TLayoutBand band, const QString &controller)
{
    band.controller = controller;
    return band;
}

// For bands with rows of their own. Matching on Number is what keeps orders apart, as OpenData
// puts the lines and charges of all orders into the same row sets; without the keys, each order
// would show the lines of all of them.
TLayoutBand matched(TLayoutBand band)
{
    band.controller = QStringLiteral("dbHeader");
    band.masterKeys = QStringList{QStringLiteral("Number")};
    band.detailKeys = QStringList{QStringLiteral("Number")};
    return band;
}

// Extra charges and totals under the lines, notes last.
void addBottom(TLayout &l, double w)
{
    // The cost column uses the same left edge and width as the amounts of the lines above, so the
    // charges stand right under them. It ends at 6.1 + w - 6.15, which is 0.05 short of the right
    // margin.
    l.bands.push_back(matched(Band(TBandKind::Data, 0.2,
                                   {DataText(1.2, 0, 3.9, QStringLiteral("Description"), {}, font(9)),
                                    DataText(6.1, 0, w - 6.15, QStringLiteral("Cost"), kMoneyFmt, font(9), TJustify::Right)},
                                   QStringLiteral("rvPOExtra"), QStringLiteral("dbExtras"))));
    l.bands.push_back(outputlayouts::TotalsBand(w, QStringLiteral("SubTotal"), QStringLiteral("GST"), QStringLiteral("Total"),
                                                QStringLiteral("dbHeader")));
    // The notes belong to the header row, so they need a controller but no keys.
    l.bands.push_back(under(Band(TBandKind::Plain, 0.3,
                                 {Text(0, 0.02, QStringLiteral("Notes"), font(8, true)),
                                  Memo(0, 0.16, w, QStringLiteral("PONotes"), font(9))},
                                 {}, QStringLiteral("pbNotes")),
                            QStringLiteral("dbHeader")));
}

// A line; under it the track picture with its sizes, when it has one.
std::vector<TLayoutItem> lineItems(double w, bool withCuts, bool multi)
{
    // Positions are shared by both kinds of order. withCuts needs NumberOfCuts, which only Details
    // has, and multi needs Cust_Company, which only MultiDetails has, so the flags must fit the
    // row set the band reads.
    std::vector<TLayoutItem> items;
    if (withCuts)
        items.push_back(DataText(0, 0, 0.45, QStringLiteral("NumberOfCuts"), QStringLiteral("0"), font(9), TJustify::Right));
    items.push_back(DataText(0.55, 0, 1.1, QStringLiteral("ItemNumber"), {}, font(8)));
    items.push_back(DataText(1.7, 0, 2.4, QStringLiteral("DetailDescription"), {}, font(9)));
    // What one unit of sale costs, for the shop checking the vendor's price.
    items.push_back(DataText(1.7, 0.17, 0.6, QStringLiteral("SellCost"), kMoneyFmt, font(7)));
    items.push_back(Text(2.3, 0.17, QStringLiteral("per sale unit"), font(7)));
    if (multi)
        items.push_back(DataText(3.0, 0.17, 1.1, QStringLiteral("Cust_Company"), {}, font(7)));
    items.push_back(DataText(4.1, 0, 0.8, QStringLiteral("Quantity"), kQtyFmt, font(9), TJustify::Right));
    items.push_back(DataText(4.95, 0, 0.4, QStringLiteral("UnitOfMeasure"), {}, font(8)));
    items.push_back(DataText(5.35, 0, 0.75, QStringLiteral("Cost"), kMoneyFmt, font(9), TJustify::Right));
    items.push_back(DataText(6.1, 0, w - 6.15, QStringLiteral("Extended"), kMoneyFmt, font(9), TJustify::Right));
    // Equal to the height that both layouts give the line band, so the picture block starts right
    // where a line without a picture ends.
    const double below = 0.34;
    // The carriage returns make the band as tall as the picture.
    items.push_back(shown(Memo(0, below, 0.1, QStringLiteral("PictureSpace"), font(8)), QStringLiteral("HasPicture")));
    items.push_back(shown(Picture(0.55, below, 2.0, 1.0, QStringLiteral("TrackBLOB")), QStringLiteral("HasPicture")));
    items.push_back(shown(Memo(2.7, below, w - 2.7, QStringLiteral("TrackSizes"), font(8)), QStringLiteral("HasPicture")));
    return items;
}

// The left edges and widths repeat those in lineItems; move a column in both places or the
// headings no longer stand over their values. withCuts must have the same value here as there.
TLayoutBand headings(double w, bool withCuts)
{
    std::vector<TLayoutItem> items{Box(0, 0, w, 0.25, 0.01, QColor(230, 230, 230)),
                                   Text(0.55, 0.05, QStringLiteral("Item"), font(8, true)),
                                   Text(1.7, 0.05, QStringLiteral("Description"), font(8, true)),
                                   Text(4.1, 0.05, QStringLiteral("Quantity"), font(8, true), TJustify::Right, 0.8),
                                   Text(5.35, 0.05, QStringLiteral("Cost"), font(8, true), TJustify::Right, 0.75),
                                   Text(6.1, 0.05, QStringLiteral("Amount"), font(8, true), TJustify::Right, w - 6.15)};
    if (withCuts)
        items.push_back(Text(0, 0.05, QStringLiteral("Cuts"), font(8, true), TJustify::Right, 0.45));
    return Band(TBandKind::Plain, 0.3, std::move(items), {}, QStringLiteral("pbHeadings"));
}

} // namespace

// Builds the layout for an order with one customer document. The bands print in the order they are
// added: heading, header row, particulars, column headings, lines, then charges, totals and notes.
TLayout POStandardLayout()
{
    TLayout l;
    l.name = kReportPurchaseOrder;
    l.title = QStringLiteral("Purchase Order");
    // The usable width between the margins. Right-hand columns are given as w minus their left
    // edge, so they follow a change of page width while the left-hand positions stay fixed.
    const double w = l.PageWidth() - l.marginLeft - l.marginRight;
    const QString hdr = QStringLiteral("rvPOHeader");
    addTop(l, hdr, w);
    l.bands.push_back(under(
        Band(TBandKind::Plain, 1.5,
             {Text(0, 0, QStringLiteral("To"), font(8, true)),
              DataText(0, 0.16, 3.2, QStringLiteral("Vend_Company"), {}, font(10, true)),
              DataText(0, 0.33, 3.2, QStringLiteral("Vend_Address1"), {}, font(9)),
              DataText(0, 0.49, 3.2, QStringLiteral("Vend_Address2"), {}, font(9)),
              DataText(0, 0.65, 1.6, QStringLiteral("Vend_City"), {}, font(9)),
              DataText(1.6, 0.65, 0.6, QStringLiteral("Vend_State"), {}, font(9)),
              DataText(2.2, 0.65, 1.0, QStringLiteral("Vend_Area"), {}, font(9)),
              Text(3.3, 0, QStringLiteral("Deliver To"), font(8, true)),
              // As wide as a full address line; a longer one wraps.
              Memo(3.3, 0.16, 2.25, QStringLiteral("DeliverTo"), font(8)),
              Text(5.6, 0, QStringLiteral("PO #"), font(8, true)),
              DataText(6.3, 0, w - 6.3, QStringLiteral("Number"), {}, font(10, true), TJustify::Right),
              Text(5.6, 0.17, QStringLiteral("Date"), font(8)),
              DataText(6.3, 0.17, w - 6.3, QStringLiteral("PODate"), {}, font(9), TJustify::Right),
              Text(5.6, 0.33, QStringLiteral("Required"), font(8)),
              DataText(6.3, 0.33, w - 6.3, QStringLiteral("OERequiredDate"), {}, font(9), TJustify::Right),
              shown(Text(5.6, 0.49, QStringLiteral("Our Ref"), font(8)), QStringLiteral("ShowOENumber")),
              shown(DataText(6.3, 0.49, w - 6.3, QStringLiteral("OENumber"), {}, font(9), TJustify::Right),
                    QStringLiteral("ShowOENumber")),
              Text(5.6, 0.65, QStringLiteral("Job"), font(8)),
              DataText(6.3, 0.65, w - 6.3, QStringLiteral("JobNumber"), {}, font(9), TJustify::Right),
              Text(5.6, 0.81, QStringLiteral("Raised by"), font(8)),
              DataText(6.3, 0.81, w - 6.3, QStringLiteral("RaisedBy"), {}, font(9), TJustify::Right),
              Text(5.6, 0.97, QStringLiteral("Dispatch"), font(8)),
              DataText(6.3, 0.97, w - 6.3, QStringLiteral("DispatchMethodDesc"), {}, font(9), TJustify::Right),
              DataText(6.3, 1.13, w - 6.3, QStringLiteral("DispatchDate"), {}, font(9), TJustify::Right)},
             {}, QStringLiteral("pbParticulars")),
        QStringLiteral("dbHeader")));
    l.bands.push_back(under(headings(w, true), QStringLiteral("dbHeader")));
    // dbLines reads the rows that AddLine put into Details, through the connection name set in
    // Bind.
    l.bands.push_back(matched(Band(TBandKind::Data, 0.34, lineItems(w, true, false), QStringLiteral("rvPODetails"),
                                   QStringLiteral("dbLines"))));
    addBottom(l, w);
    return l;
}

// Follows the standard layout but leaves out cuts, job, reference and dispatch. The job and the
// reference belong to the single lines here, and the customer is printed on each line instead.
TLayout POMultiLayout()
{
    TLayout l;
    l.name = kReportPurchaseOrderMulti;
    l.title = QStringLiteral("Purchase Order");
    const double w = l.PageWidth() - l.marginLeft - l.marginRight;
    const QString hdr = QStringLiteral("rvMPOHeader");
    addTop(l, hdr, w);
    l.bands.push_back(under(
        Band(TBandKind::Plain, 1.0,
             {Text(0, 0, QStringLiteral("To"), font(8, true)),
              DataText(0, 0.16, 3.2, QStringLiteral("Vend_Company"), {}, font(10, true)),
              DataText(0, 0.33, 3.2, QStringLiteral("Vend_Address1"), {}, font(9)),
              DataText(0, 0.49, 3.2, QStringLiteral("Vend_City"), {}, font(9)),
              Text(3.3, 0, QStringLiteral("Deliver To"), font(8, true)),
              // As wide as a full address line; a longer one wraps.
              Memo(3.3, 0.16, 2.25, QStringLiteral("DeliverTo"), font(8)),
              Text(5.6, 0, QStringLiteral("PO #"), font(8, true)),
              DataText(6.3, 0, w - 6.3, QStringLiteral("Number"), {}, font(10, true), TJustify::Right),
              Text(5.6, 0.17, QStringLiteral("Date"), font(8)),
              DataText(6.3, 0.17, w - 6.3, QStringLiteral("PODate"), {}, font(9), TJustify::Right),
              Text(5.6, 0.33, QStringLiteral("Required"), font(8)),
              DataText(6.3, 0.33, w - 6.3, QStringLiteral("ReqdDate"), {}, font(9), TJustify::Right),
              Text(5.6, 0.49, QStringLiteral("Raised by"), font(8)),
              DataText(6.3, 0.49, w - 6.3, QStringLiteral("RaisedBy"), {}, font(9), TJustify::Right)},
             {}, QStringLiteral("pbParticulars")),
        QStringLiteral("dbHeader")));
    // No cuts column, in step with lineItems below, because lines of this kind are not grouped and
    // carry no count.
    l.bands.push_back(under(headings(w, false), QStringLiteral("dbHeader")));
    l.bands.push_back(matched(Band(TBandKind::Data, 0.34, lineItems(w, false, true), QStringLiteral("rvMPODetails"),
                                   QStringLiteral("dbLines"))));
    addBottom(l, w);
    return l;
}

namespace {

// Registers the building functions under their report names, not finished layouts. The names must
// be the ones ReportFor returns.
void declarePOLayouts(LayoutRegistry &r)
{
    r.add(kReportPurchaseOrder, POStandardLayout);
    r.add(kReportPurchaseOrderMulti, POMultiLayout);
}

} // namespace

ZARN_REGISTER_LAYOUTS(declarePOLayouts)

void EnsurePOLayouts()
{
    // Asking for one name is enough, as both layouts are added together. The check keeps a second
    // call, or one after the module's own registration, from adding them twice.
    if (!LayoutRegistry::instance().has(kReportPurchaseOrder))
        declarePOLayouts(LayoutRegistry::instance());
}

} // namespace zarn::orders

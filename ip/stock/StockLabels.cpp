// "Stock Labels": the list, the label rows, the roll label and the marking.
#include "zarn/ip/StockLabels.h"

#include "StockForms.h"

#include "zarn/base/KvoUtil.h"
#include "zarn/base/ModuleShell.h"
#include "zarn/base/ModuleStart.h"
#include "zarn/base/Print.h"
#include "zarn/base/ShellRoutines.h"
#include "zarn/base/TblSys.h"
#include "zarn/common/ItemTypes.h"
#include "zarn/common/Messages.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/LikePattern.h"
#include "zarn/db/Query.h"
#include "zarn/db/Transaction.h"
#include "zarn/layout/LayoutRun.h"
#include "zarn/ui/DataControls.h"
#include "zarn/ui/DataSetModel.h"
#include "zarn/ui/GridColumns.h"
#include "zarn/ui/Prompt.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace zarn::ip {

using namespace layout;

namespace {

QString sl(const char *s)
{
    return QString::fromLatin1(s);
}

// Serves both as the message number and as the number of its resource text.
constexpr int kNoPrinter = 6547;

// The six columns of "Find By" and "Order By", with the bin by the stock setting.
QString columnExpr(int column, bool multiLoc)
{
    // The result is put straight into the SQL text, so a column number may only choose among these
    // fixed expressions. Anything unlisted, such as the -1 of a combo box without a choice, falls
    // to the description.
    switch (column) {
    case lcItem: return sl("I.ITEM");
    case lcDocket: return sl("I.SUPPLYRFNO");
    case lcRoll: return sl("I.LOCALREFNO");
    case lcDyeBatch: return sl("I.SUPPLYLOT");
    case lcBin: return multiLoc ? sl("D.BinLocation") : sl("I.BinLocation");
    default: return sl("I.\"DESC\"");
    }
}

QString docType(const QString &type)
{
    const QString t = type.trimmed().toUpper();
    if (t == QLatin1String("I"))
        return sl("Invoice");
    if (t == QLatin1String("C"))
        return sl("Credit");
    if (t == QLatin1String("O"))
        return sl("Order");
    return sl("(Unknown)");
}

QString custDisplay(const QString &company, const QString &firstName, bool business)
{
    if (business)
        return company.trimmed();
    // The outer trim removes the joining blank when either part is missing: "Ann" and "Lee" give
    // "Ann Lee", no first name gives "Lee".
    return (firstName.trimmed() + QLatin1Char(' ') + company.trimmed()).trimmed();
}

// `values` bound as :<prefix>0, :<prefix>1, ...; the IN list's text.
QString inList(const QStringList &values, const QString &prefix, db::Params &params)
{
    // Two values under prefix P give the text ":P0, :P1" and the parameters P0 and P1. An empty
    // list would give an empty IN (), so callers check for values first.
    QStringList names;
    for (int i = 0; i < values.size(); ++i) {
        names << QLatin1Char(':') + prefix + QString::number(i);
        params.insert(prefix + QString::number(i), values.at(i));
    }
    return names.join(sl(", "));
}

struct TOrderDoc {
    // `number` and `type` are those of the order document, while `ipNumber` is the purchase order
    // that led to it and is filled in per row by find().
    QString ipNumber, id, custName, type, number, salesman, jobNo, jobDesc;
};

// The order documents behind receipt rows, keyed by the row's PONUMBER and,
// for a multi order, its own document: three statements for any number of rows.
class TDocuments {
public:
    // Loads in two steps: the purchase orders named by the rows, then the order documents these
    // lead to. The first must be complete before the second, since docOf reads ips_. When either
    // step has nothing to look for the constructor stops there, docs_ stays empty and find()
    // answers nullopt.
    TDocuments(db::Connection &con, const QList<TStockLabelRow> &rows)
    {
        QStringList pos;
        // Several receipts can share a purchase order, so each number is bound once. It is bound
        // as the row holds it but looked up trimmed later, which is why ips_ is keyed by the
        // trimmed number.
        for (const TStockLabelRow &r : rows)
            if (!r.poNumber.trimmed().isEmpty() && !pos.contains(r.poNumber))
                pos << r.poNumber;
        if (pos.isEmpty())
            return;
        db::Params p;
        db::Query ip(con.shared_from_this());
        ip.setSql(sl("SELECT NUMBER, PONUMBER, TYPE, POTYPE FROM IP WHERE NUMBER IN (%1)").arg(inList(pos, sl("P"), p)));
        for (auto it = p.cbegin(); it != p.cend(); ++it)
            ip.setParam(it.key(), it.value());
        ip.open();
        for (ip.first(); !ip.eof(); ip.next())
            ips_.insert(ip[sl("NUMBER")].asString().trimmed(), {ip[sl("TYPE")].asString().trimmed().toUpper(),
                                                               ip[sl("PONUMBER")].asString(), ip[sl("POTYPE")].asString()});
        QStringList numbers;
        for (const TStockLabelRow &r : rows) {
            const auto [number, type] = docOf(r);
            if (!number.trimmed().isEmpty() && !numbers.contains(number))
                numbers << number;
        }
        if (numbers.isEmpty())
            return;
        db::Params q;
        db::Query oe(con.shared_from_this());
        // The outer joins keep an order that has no customer or no job; those texts are then
        // blank.
        oe.setSql(sl("SELECT O.ID, O.TYPE, O.NUMBER, O.SALESMAN, O.JOBNO, C.COMPANY, C.FIRSTNAME, C.BUSRES, J.\"DESC\" JOBDESC "
                     "FROM OE O LEFT OUTER JOIN CUST C ON C.ID = O.ID LEFT OUTER JOIN JOBS J ON J.JOBNO = O.JOBNO "
                     "WHERE O.NUMBER IN (%1)")
                      .arg(inList(numbers, sl("N"), q)));
        for (auto it = q.cbegin(); it != q.cend(); ++it)
            oe.setParam(it.key(), it.value());
        oe.open();
        for (oe.first(); !oe.eof(); oe.next()) {
            TOrderDoc d;
            d.id = oe[sl("ID")].asString();
            d.type = oe[sl("TYPE")].asString();
            d.number = oe[sl("NUMBER")].asString();
            d.salesman = oe[sl("SALESMAN")].asString();
            d.jobNo = oe[sl("JOBNO")].asString();
            d.jobDesc = oe[sl("JOBDESC")].asString();
            d.custName = custDisplay(oe[sl("COMPANY")].asString(), oe[sl("FIRSTNAME")].asString(), oe[sl("BUSRES")].asBoolean());
            // The query selects by number alone, so an invoice 100 and an order 100 can both come
            // back. The type in the key keeps them apart as "100;I" and "100;O".
            docs_.insert(key(d.number, d.type), d);
        }
    }

    // The row's document, with its purchase order's number; nullopt when none is found.
    std::optional<TOrderDoc> find(const TStockLabelRow &r) const
    {
        const auto [number, type] = docOf(r);
        auto it = docs_.constFind(key(number, type));
        if (number.trimmed().isEmpty() || it == docs_.cend())
            return std::nullopt;
        // A copy is changed, not the stored document, because rows of different purchase orders
        // can lead to the same one.
        TOrderDoc d = *it;
        d.ipNumber = r.poNumber.trimmed();
        return d;
    }

private:
    // What docOf needs of a purchase order: its type decides where the document is named, and the
    // other two name it when the type is P.
    struct TIP {
        QString type, poNumber, poType;
    };
    static QString key(const QString &number, const QString &type)
    {
        // Both parts are trimmed and upper-cased so that values from different tables meet: " 12a"
        // and "i" give "12A;I".
        return number.trimmed().toUpper() + QLatin1Char(';') + type.trimmed().toUpper();
    }
    // A customer order's document is the purchase order's own; a multi
    // order's is the receipt's.
    std::pair<QString, QString> docOf(const TStockLabelRow &r) const
    {
        auto it = ips_.constFind(r.poNumber.trimmed());
        if (it == ips_.cend())
            return {};
        if (it->type == QLatin1String("P"))
            return {it->poNumber, it->poType};
        if (it->type == QLatin1String("M"))
            return {r.oeNumber, r.oeType};
        // Other purchase orders lead to no document. The blank number makes the constructor pass
        // the row over and find() return nullopt.
        return {};
    }
    // Purchase orders by trimmed number.
    QMap<QString, TIP> ips_;
    // Order documents by key(), that is number and type.
    QMap<QString, TOrderDoc> docs_;
};

QStringList notesOf(const TOrderDoc &d)
{
    // There are five lines whatever is blank; the text is only a start for the user, who can edit
    // it in the memo before printing.
    return {sl("Customer : ") + d.id.trimmed() + sl(" - ") + d.custName,
            docType(d.type) + sl(" : ") + d.number.trimmed(),
            sl("Sales Person : ") + d.salesman.trimmed(),
            sl("Job Number : ") + d.jobNo.trimmed() + sl(" - ") + d.jobDesc.trimmed(),
            sl("Purchase Order : ") + d.ipNumber};
}

void declareStockLabelLayouts(LayoutRegistry &r)
{
    // PrintStockLabelsTo executes the report by this same constant, so the registered name and the
    // executed one must stay equal.
    r.add(QLatin1String(kStockLabelReport), StockLabelLayout);
}

ZARN_REGISTER_LAYOUTS(declareStockLabelLayouts)

} // namespace

// Builds one of two shapes with the same column names, so that rowOf can read both. The grid's
// list sums the quantity and groups by the other columns; print mode leaves the receipts apart.
// Two receipts of 10 and 15 for the same roll, purchase order, document and location are one row
// of 25 in the grid but two rows in print mode, which BuildStockLabels joins again while listing
// both quantities.
TStockLabelSql StockLabelListSql(const TStockLabelChoice &c)
{
    const bool all = c.show == TLabelShow::All;
    const bool ml = c.multiLoc;
    // An item without an ItemDet row has no quantity per location, so its own total is used.
    const QString q = all ? (ml ? sl("IFNULL(D.OnHand, I.OnHand)") : sl("I.ONHAND")) : sl("R.QTY");
    // The full list does not join RECEIPTED; blank constants take the place of the receipt columns
    // so that the column names stay the same.
    const QString p = all ? sl("'       '") : sl("R.PONUMBER");
    const QString d = all ? sl("'' OENumber, '' OEType") : sl("R.OENumber, R.OEType");
    const QString dGroup = sl("R.OENumber, R.OEType");
    const QString b = columnExpr(lcBin, ml);
    // A receipt's location is its own; on hand is per location. A receipt
    // logged while the shop kept one location has none: the main one, 0.
    const QString lExpr = all ? sl("D.ItemLoc") : sl("COALESCE(R.ItemLoc, 0)");
    const QString l = ml ? lExpr + sl(" ItemLoc") : sl("0 ItemLoc");
    // Upper-casing makes the sort ignore case. Print mode disregards the chosen order, because its
    // rows must follow the label order set further down.
    const QString sort = sl("UPPER(%1)").arg(columnExpr(c.printMode ? lcItem : c.orderBy, ml));

    QStringList s;
    s << sl("SELECT I.ITEM, I.\"DESC\", %1 QTY, I.SUPPLYRFNO, I.LOCALREFNO, I.SUPPLYLOT, %2 BinLocation, %3 PONUMBER, %4, %5, %6 SORTFLD")
             .arg(c.printMode ? q : sl("SUM(%1)").arg(q), b, p, l, d, sort);
    if (all) {
        s << (ml ? sl("FROM Item I LEFT OUTER JOIN ItemDet D ON I.Item = D.Item") : sl("FROM ITEM I"));
        s << sl("WHERE 0=0");
    } else {
        // The location is matched with the same COALESCE that yields the ItemLoc column, so bin
        // and location belong together. The outer join keeps a receipt whose item has no detail
        // row there, with a blank bin.
        s << sl("FROM ITEM I INNER JOIN RECEIPTED R ON I.ITEM = R.ITEM") +
                 (ml ? sl(" LEFT OUTER JOIN ItemDet D ON I.Item = D.Item AND D.ItemLoc = COALESCE(R.ItemLoc, 0)") : QString());
        // A receipt whose flag was not set yet is NULL and counts as unprinted;
        // MarkStockLabelsPrinted tests the flag the same way.
        s << (c.show == TLabelShow::Printed ? sl("WHERE (R.LABELPRNT = TRUE)")
                                            : sl("WHERE ((R.LABELPRNT = FALSE) OR (R.LABELPRNT IS NULL))"));
    }
    TStockLabelSql out;
    out.fallback = s.join(QLatin1Char('\n'));
    s << sl("AND I.TYPE IN (%1)").arg(ITsToString(TItemTypes{itRollStock, itShortEnd}));
    const QString find = c.findText.trimmed().toUpper();
    // Clause and parameter are added together or not at all, so blank text leaves no :FIND
    // unbound. Both sides are upper-cased to find text in either case.
    if (!find.isEmpty()) {
        s << sl("AND UPPER(%1) LIKE :FIND").arg(columnExpr(c.findBy, ml));
        out.params.insert(sl("FIND"), db::LikePattern::Contains(find));
    }
    if (!c.printMode) {
        // Each selected column that is not summed has to be repeated here. The purchase order,
        // location and document join only when they are real columns and not the constants chosen
        // above.
        QString g = sl("GROUP BY I.ITEM, I.\"DESC\", I.SUPPLYRFNO, I.LOCALREFNO, I.SUPPLYLOT, ") + b;
        if (!all)
            g += sl(", R.PONUMBER");
        if (ml)
            g += sl(", ") + lExpr;
        if (!all)
            g += sl(", ") + dGroup;
        s << g + sl(", ") + sort;
        s << (c.descending ? sl("ORDER BY SORTFLD DESC") : sl("ORDER BY SORTFLD"));
    } else {
        // BuildStockLabels compares a row only with the label before it, so this order must bring
        // rows of the same item, location and document next to each other. Sorting otherwise would
        // split one label into several.
        QString o = sl("ORDER BY I.Item");
        if (ml)
            o += sl(", ") + lExpr;
        if (!all)
            o += sl(", ") + dGroup;
        s << o;
    }
    out.sql = s.join(QLatin1Char('\n'));
    return out;
}

// The identity of a row for ticks, notes and printing. Item A100 for order 55 of type O at
// location 2 gives "A100;55;O;2"; at location 0, or with one location, it is "A100;55;O", and in
// the full list just "A100" or "A100;2". The purchase order is not part of it, so rows differing
// only in that share a tick. The item is not trimmed, so keys must be made from rows as rowOf
// reads them.
QString StockLabelKey(const TStockLabelRow &row, TLabelShow show, bool multiLoc)
{
    QString key = row.item;
    if (show != TLabelShow::All)
        key += QLatin1Char(';') + row.oeNumber + QLatin1Char(';') + row.oeType;
    if (multiLoc && row.itemLoc != 0)
        key += QLatin1Char(';') + QString::number(row.itemLoc);
    return key;
}

namespace {

// Reads the dataset's current record, so it serves the grid's query, its calculated fields and the
// print rows alike.
TStockLabelRow rowOf(const db::DataSet &q)
{
    TStockLabelRow r;
    r.item = q[sl("ITEM")].asString();
    r.desc = q[sl("DESC")].asString();
    r.qty = q[sl("QTY")].asFloat();
    r.docket = q[sl("SUPPLYRFNO")].asString();
    r.roll = q[sl("LOCALREFNO")].asString();
    r.dyeBatch = q[sl("SUPPLYLOT")].asString();
    r.bin = q[sl("BinLocation")].asString();
    r.poNumber = q[sl("PONUMBER")].asString();
    r.itemLoc = q[sl("ItemLoc")].asInteger();
    r.oeNumber = q[sl("OENumber")].asString();
    r.oeType = q[sl("OEType")].asString();
    return r;
}

void openList(db::Query &q, const TStockLabelChoice &c)
{
    const TStockLabelSql s = StockLabelListSql(c);
    q.close();
    q.clearParams();
    q.setSql(s.sql);
    for (auto it = s.params.cbegin(); it != s.params.cend(); ++it)
        q.setParam(it.key(), it.value());
    try {
        q.open();
    } catch (...) {
        // The list stays usable on its plain source; the error is still told.
        q.close();
        // The fallback text has no :FIND, so the bound search text has to go as well.
        q.clearParams();
        q.setSql(s.fallback);
        q.open();
        // Passes the first error on after the plain list is open. If that open fails too, its
        // error leaves instead and this line is not reached.
        throw;
    }
}

} // namespace

// Runs the choice in a query of its own, so the grid's query and its cursor are not touched. The
// connection must be held by a shared_ptr, as shared_from_this needs one.
QList<TStockLabelRow> ReadStockLabelRows(db::Connection &con, const TStockLabelChoice &choice)
{
    db::Query q(con.shared_from_this());
    openList(q, choice);
    QList<TStockLabelRow> rows;
    for (q.first(); !q.eof(); q.next())
        rows << rowOf(q);
    return rows;
}

QStringList StockLabelDocumentNotes(db::Connection &con, const TStockLabelRow &row)
{
    const TDocuments docs(con, {row});
    const auto d = docs.find(row);
    // An empty list means no document was found, which ToggleCurrent takes as nothing to put in
    // the memo.
    return d ? notesOf(*d) : QStringList{};
}

// Turns print rows into labels, joining neighbours of the same item, document and location. The
// rows must therefore come in print-mode order. A joined label keeps the texts of its first row,
// including the purchase order; only the quantities grow, so rows of 10 and 15 give a total of 25
// and a list of both amounts. `notes` is looked up by StockLabelKey with the same `show` and
// `multiLoc` the ticks were made with.
QList<TStockLabel> BuildStockLabels(TdmSys &sys, const QList<TStockLabelRow> &rows, TLabelShow show, bool multiLoc,
                                    const QMap<QString, QStringList> &notes)
{
    db::Connection &con = *sys.MainCon();
    // The items' prices and sort texts, and the location names, read once.
    struct TItemInfo {
        // An item that is not found keeps these zeros and blank texts.
        double price = 0, buffCost = 0;
        QString colour, family;
    };
    QMap<QString, TItemInfo> items;
    QStringList keys;
    for (const TStockLabelRow &r : rows)
        if (!keys.contains(r.item))
            keys << r.item;
    if (!keys.isEmpty()) {
        db::Params p;
        db::Query q(con.shared_from_this());
        q.setSql(sl("SELECT ITEM, PRICE_A, SORTKEY, SORTCOLOUR, BUFFCOST FROM ITEM WHERE ITEM IN (%1)").arg(inList(keys, sl("I"), p)));
        for (auto it = p.cbegin(); it != p.cend(); ++it)
            q.setParam(it.key(), it.value());
        q.open();
        // Keyed by the item as the database returns it, and looked up below with the row's
        // untrimmed item; trimming one side only would lose padded numbers.
        for (q.first(); !q.eof(); q.next())
            items.insert(q[sl("ITEM")].asString(), {q[sl("PRICE_A")].asFloat(), q[sl("BUFFCOST")].asFloat(),
                                                   q[sl("SORTCOLOUR")].asString(), q[sl("SORTKEY")].asString()});
    }
    QMap<int, QString> locations;
    if (multiLoc) {
        db::Query q(con.shared_from_this(), sl("SELECT ID, ShortName FROM ItemLocations"));
        q.open();
        for (q.first(); !q.eof(); q.next())
            locations.insert(q[sl("ID")].asInteger(), q[sl("ShortName")].asString());
    }
    // Rows of the full list carry no document, so an empty list is passed and the constructor
    // returns before running a query.
    const TDocuments docs(con, show == TLabelShow::All ? QList<TStockLabelRow>{} : rows);
    const QString qtyFormat = sys.GetQtyDisplayFormat();

    QList<TStockLabel> labels;
    // The label holds its item trimmed, so the row's is trimmed for the comparison. Locations
    // separate labels only when stock is kept per location.
    const auto sameLabel = [&](const TStockLabelRow &a, const TStockLabel &l) {
        return a.item.trimmed() == l.item && a.oeNumber == l.oeNumber && a.oeType == l.oeType &&
               (!multiLoc || a.itemLoc == l.itemLoc);
    };
    for (const TStockLabelRow &r : rows) {
        if (!labels.isEmpty() && sameLabel(r, labels.last())) {
            TStockLabel &l = labels.last();
            l.qty += r.qty;
            l.qtys += sl(", ") + db::formatValue(db::FieldType::Double, r.qty, qtyFormat);
            continue;
        }
        TStockLabel l;
        l.item = r.item.trimmed();
        l.desc = r.desc;
        l.qty = r.qty;
        l.qtys = db::formatValue(db::FieldType::Double, r.qty, qtyFormat);
        l.docket = r.docket;
        l.roll = r.roll;
        l.dyeBatch = r.dyeBatch;
        l.location = r.bin;
        l.itemLoc = r.itemLoc;
        l.byLocation = multiLoc;
        l.oeNumber = r.oeNumber;
        l.oeType = r.oeType;
        l.shortName = locations.value(r.itemLoc);
        const TItemInfo info = items.value(r.item);
        l.colour = info.colour;
        l.family = info.family;
        l.price = info.price;
        l.buffCost = info.buffCost;
        // The key is built from the row and not from the label, whose item has been trimmed and
        // might no longer match the ticked key.
        l.notes = notes.value(StockLabelKey(r, show, multiLoc)).join(QLatin1Char('\n'));
        if (show != TLabelShow::All)
            if (const auto d = docs.find(r)) {
                l.custId = d->id;
                l.custName = d->custName;
                l.docType = docType(d->type);
                l.docNumber = d->number;
                l.salesman = d->salesman;
                l.jobNo = d->jobNo;
                l.jobDesc = d->jobDesc;
                l.poNumber = d->ipNumber;
            }
        labels << l;
    }
    return labels;
}

namespace {

// An empty text bound as text, so that it meets COALESCE(..., '') and not NULL.
QString nonNull(const QString &text)
{
    // An equality test against NULL matches no row, so receipts without a document would stay
    // unmarked.
    return text.isNull() ? QStringLiteral("") : text;
}

} // namespace

int MarkStockLabelsPrinted(db::Connection &con, const QList<TStockLabel> &labels)
{
    // Only the receipts the labels were made of; a receipt of the same roll
    // for another document keeps its label to print. All or none.
    db::Transaction tx(con);
    int marked = 0;
    for (const TStockLabel &l : labels) {
        if (l.item.isEmpty())
            continue;
        // TRIM is needed because the label's item was trimmed. A false :BYLOC switches the
        // location test off, so without locations the receipt's ItemLoc does not matter. The blank
        // and zero defaults let receipts without a document or location match labels that show
        // none. Receipts already marked are left out and so do not add to the count.
        marked += con.execute(sl("UPDATE RECEIPTED SET LABELPRNT = TRUE WHERE TRIM(ITEM) = :ITEM "
                                 "AND COALESCE(OENumber, '') = :N AND COALESCE(OEType, '') = :T "
                                 "AND (:BYLOC = FALSE OR COALESCE(ItemLoc, 0) = :L) AND ((LABELPRNT = FALSE) OR (LABELPRNT IS NULL))"),
                              {{sl("ITEM"), l.item},
                               {sl("N"), nonNull(l.oeNumber)},
                               {sl("T"), nonNull(l.oeType)},
                               {sl("BYLOC"), l.byLocation},
                               {sl("L"), l.itemLoc}});
    }
    // An error in the loop leaves before this line, so no label's receipts are marked without the
    // others.
    tx.commit();
    return marked;
}

TLayout StockLabelLayout()
{
    // A roll label of 4 x 3 inches, one per row, with the item number also in bars.
    const QString c = QLatin1String(kStockLabelConnection);
    TLayout l;
    l.name = QLatin1String(kStockLabelReport);
    l.title = sl("Stock Labels");
    l.pageSize = QPageSize(QSizeF(4, 3), QPageSize::Inch, sl("Roll label"));
    l.marginLeft = l.marginRight = l.marginTop = l.marginBottom = 0.15;
    // The width between the margins: 4 - 2 x 0.15 = 3.7 inches. The band's height of 2.7 is the
    // same sum for 3 inches, so one row fills one label.
    const double w = 4 - 0.3;
    const auto label = [](double x, double y, const char *text) { return Text(x, y, QLatin1String(text), Font(7, true)); };
    // The name must be one of TLabelSource::Columns, which the field reaches through the
    // connection `c`.
    const auto field = [&](double x, double y, double width, const char *name, double size = 8, bool bold = false) {
        return DataText(x, y, width, QLatin1String(name), {}, Font(size, bold), TJustify::Left, c);
    };
    // Positions are in inches from the band's corner. Fields on the right end at 3.7, for example
    // 2.4 + 1.3 or 1.1 + 2.6, and the memo at 2.15 leaves 0.55 for the notes. A wider field or an
    // additional line has to stay inside these limits.
    TLayoutBand band = Band(TBandKind::Data, 2.7,
                            {field(0, 0, w, "ItemNo", 12, true), field(0, 0.22, w, "Description", 9),
                             Code39(0, 0.42, sl("ItemNo"), 0.01, 0.35, true, c),
                             label(0, 0.95, "Qty :"), DataText(0.5, 0.95, 0.8, sl("Quantity"), sl("0.00"), Font(8), TJustify::Left, c),
                             field(1.4, 0.95, 2.3, "QuantityStr", 7),
                             label(0, 1.1, "Roll :"), field(0.5, 1.1, 1.2, "RollNo"),
                             label(1.8, 1.1, "Docket :"), field(2.4, 1.1, 1.3, "Docket"),
                             label(0, 1.25, "Batch :"), field(0.5, 1.25, 1.2, "DyeBatch"),
                             label(1.8, 1.25, "Bin :"), field(2.4, 1.25, 0.7, "BinLocation"), field(3.1, 1.25, 0.6, "Location"),
                             label(0, 1.4, "Colour :"), field(0.5, 1.4, 1.2, "Colour"),
                             label(1.8, 1.4, "Family :"), field(2.4, 1.4, 1.3, "Family"),
                             label(0, 1.55, "Price :"), DataText(0.5, 1.55, 1.2, sl("Price"), sl("#,##0.00"), Font(8), TJustify::Left, c),
                             label(1.8, 1.55, "PO :"), field(2.4, 1.55, 1.3, "PONumber"),
                             label(0, 1.7, "Cust :"), field(0.5, 1.7, 0.6, "CustID"), field(1.1, 1.7, 2.6, "CustName"),
                             field(0, 1.85, 0.8, "OEDocType"), field(0.8, 1.85, 0.9, "OENumber"),
                             label(1.8, 1.85, "Sales :"), field(2.4, 1.85, 1.3, "OESalesPerson"),
                             label(0, 2.0, "Job :"), field(0.5, 2.0, 0.6, "OEJobNumber"), field(1.1, 2.0, 2.6, "OEJobDescription"),
                             Memo(0, 2.15, w, sl("Notes"), Font(7), c)},
                            c, sl("dbLabel"));
    l.bands.push_back(band);
    return l;
}

namespace {

// The label table's rows under the report's field names.
class TLabelSource : public TLayoutSource {
public:
    explicit TLabelSource(QList<TStockLabel> labels) : labels_(std::move(labels)) {}
    QStringList Columns() const override
    {
        // The order here is tied to NextRow and to the numbers in ColumnType, so a new column must
        // be placed alike in each. "BinLocation" takes the label's bin and "Location" the short
        // name of the place.
        return {sl("ItemNo"),   sl("Description"), sl("Quantity"),   sl("Docket"),        sl("RollNo"),
                sl("DyeBatch"), sl("BinLocation"), sl("Notes"),      sl("QuantityStr"),   sl("Colour"),
                sl("Family"),   sl("Price"),       sl("BUFFCOST"),   sl("Location"),      sl("CustName"),
                sl("CustID"),   sl("OEDocType"),   sl("OENumber"),   sl("OESalesPerson"), sl("OEJobDescription"),
                sl("OEJobNumber"), sl("PONumber")};
    }
    db::FieldType ColumnType(int column) const override
    {
        // Columns 2, 11 and 12 are Quantity, Price and BUFFCOST, counted from 0. The number
        // formats of the layout rely on quantity and price being numeric.
        return column == 2 || column == 11 || column == 12 ? db::FieldType::Double : db::FieldType::String;
    }
    void Restart() override { at_ = 0; }
    bool NextRow(QVariantList &row) override
    {
        if (at_ >= labels_.size())
            return false;
        const TStockLabel &l = labels_.at(at_++);
        // "OENumber" gets the number of the document that was found, not the order number on the
        // receipt, so it is blank when there was no document.
        row = QVariantList{l.item,    l.desc,      l.qty,      l.docket,  l.roll,     l.dyeBatch,  l.location, l.notes,
                           l.qtys,    l.colour,    l.family,   l.price,   l.buffCost, l.shortName, l.custName, l.custId,
                           l.docType, l.docNumber, l.salesman, l.jobDesc, l.jobNo,    l.poNumber};
        return true;
    }

private:
    // The source holds its own list, so it does not depend on how long the caller keeps the
    // labels.
    QList<TStockLabel> labels_;
    // The index of the next row to hand out; it equals the list's size once the rows are used up.
    qsizetype at_ = 0;
};

} // namespace

// Offers the labels under the connection name that the layout's fields refer to, which must be set
// before Execute reads them. The result tells whether the run printed, and PrintLabels marks
// receipts by it.
bool PrintStockLabelsTo(TdmSys &sys, const QList<TStockLabel> &labels, TLayoutDestination destination, const QString &file)
{
    TLayoutRun run(&sys);
    run.SetConnection(QLatin1String(kStockLabelConnection), std::make_shared<TLabelSource>(labels));
    run.SetDestination(destination);
    if (!file.isEmpty())
        run.SetOutputFile(file);
    run.Execute(QLatin1String(kStockLabelReport));
    return run.Printed();
}

// ---- the dialog --------------------------------------------------------------------

void InstallStockLabels()
{
    RegisterShellRoutine(sl("ShowStockLabels"), std::function<void()>([] { ShowStockLabels(); }));
}

void ShowStockLabels()
{
    TdmSys &sys = StockSys();
    TModuleMainWindow *main = TModuleMainWindow::Current();
    // The form lives on the stack: runModal has to return before it is destroyed. StockSys has
    // already refused with 6017 by then if there is no data module.
    TfrmStockLabels form(sys, CurrentModuleUser().userName, main ? static_cast<QWidget *>(main) : ui::dialogOwner());
    // The toolbar button stays off while the dialog is open.
    if (main)
        main->trackWindow(sl("StockLabels"), &form);
    ui::prompter().runModal(form);
}

// Builds the controls from top to bottom and fills the list last. Setting the find row's boxes
// already fires Rebuild, which returns at once because the query and grid do not exist yet; the
// call at the end is the first to open the list. The members must therefore start out null.
TfrmStockLabels::TfrmStockLabels(TdmSys &sys, const QString &userName, QWidget *parent)
    : QDialog(parent), sys_(sys), userName_(userName)
{
    setObjectName(sl("frmStockLabels"));
    setWindowTitle(sl("Stock Labels"));
    auto *root = new QHBoxLayout(this);
    auto *left = new QVBoxLayout;

    auto *show = new QGroupBox(sl("Show"), this);
    auto *showBox = new QHBoxLayout(show);
    rgShow = new QButtonGroup(show);
    int id = 0;
    for (const char *caption : {"Unprinted", "Printed", "All"}) {
        auto *rb = new QRadioButton(QLatin1String(caption), show);
        rb->setObjectName(sl("rb") + QLatin1String(caption));
        // The ids 0, 1 and 2 are cast to TLabelShow by Show(), so the captions must stay in the
        // order of that enumeration.
        rgShow->addButton(rb, id++);
        showBox->addWidget(rb);
    }
    rgShow->button(0)->setChecked(true);
    showBox->addStretch();
    left->addWidget(show);

    // A choice's position is used directly as the column number in columnExpr, so the captions
    // must follow the order of the lc constants.
    const QStringList choices{LoadZarnResString(3008), LoadZarnResString(3007), LoadZarnResString(3153),
                              LoadZarnResString(3114), LoadZarnResString(3089), LoadZarnResString(3154)};
    const TFindRow find = StockFindRow(choices, this, [this] { Rebuild(); });
    rgOrderBy = find.order;
    rgFindBy = find.findBy;
    cbDescending = find.descending;
    edFind = find.find;
    bbnFind = find.button;
    rgOrderBy->setCurrentIndex(lcDesc);
    rgFindBy->setCurrentIndex(lcDesc);
    // The starting find column follows the user's rights.
    const std::pair<int, int> byRight[] = {{18, lcItem}, {19, lcDesc}, {20, lcDyeBatch}, {21, lcDesc}};
    if (!userName_.isEmpty())
        for (const auto &[right, column] : byRight)
            if (CheckRights(userName_, right, *sys_.MainCon())) {
                rgFindBy->setCurrentIndex(column);
                // The first right held decides: a user with 18 and 20 starts on the item, and one
                // with none of them keeps the description set above.
                break;
            }
    left->addLayout(find.layout);

    qryStock_ = std::make_unique<db::Query>(sys_.MainCon()->shared_from_this());
    qryStock_->addCalculatedField(sl("ShortName"), db::FieldType::String, 5);
    qryStock_->addCalculatedField(sl("TICKED"), db::FieldType::Boolean);
    // TICKED is worked out from ticked_ and not stored, so a change to ticked_ shows only once the
    // grid's model is reloaded.
    qryStock_->onCalcFields = [this](db::DataSet &ds) {
        const TStockLabelRow r = rowOf(ds);
        ds[sl("ShortName")].setAsString(locations_.value(r.itemLoc));
        ds[sl("TICKED")].setAsBoolean(ticked_.contains(StockLabelKey(r, Show(), sys_.MultiLoc())));
    };
    // The memo is filed before the cursor leaves a row and refilled after it arrives, so typed
    // notes follow their own row.
    qryStock_->beforeScroll = [this](db::DataSet &) { keepNotes(); };
    qryStock_->afterScroll = [this](db::DataSet &) { showNotes(); };
    if (sys_.MultiLoc()) {
        db::Query q(sys_.MainCon()->shared_from_this(), sl("SELECT ID, ShortName FROM ItemLocations"));
        q.open();
        for (q.first(); !q.eof(); q.next())
            locations_.insert(q[sl("ID")].asInteger(), q[sl("ShortName")].asString());
    }
    dbgStock = new ui::DBGrid(sl("Stock"), this);
    dbgStock->setObjectName(sl("dbgStock"));
    dbgStock->setMinimumSize(820, 300);
    dbgStock->installEventFilter(this);
    dbgStock->setContextMenuPolicy(Qt::ActionsContextMenu);
    auto *mniAll = new QAction(sl("All"), dbgStock);
    mniAll->setObjectName(sl("mniAll"));
    auto *mniNone = new QAction(sl("None"), dbgStock);
    mniNone->setObjectName(sl("mniNone"));
    dbgStock->addAction(mniAll);
    dbgStock->addAction(mniNone);
    connect(mniAll, &QAction::triggered, this, [this] { ui::runGuarded([this] { TickAll(); }); });
    connect(mniNone, &QAction::triggered, this, [this] { ui::runGuarded([this] { TickNone(); }); });
    connect(dbgStock, &QAbstractItemView::doubleClicked, this, [this] { ui::runGuarded([this] { ToggleCurrent(); }); });
    left->addWidget(dbgStock, 1);

    auto *notes = new QGroupBox(sl("Notes"), this);
    auto *notesBox = new QVBoxLayout(notes);
    mmoNotes = new QPlainTextEdit(notes);
    mmoNotes->setObjectName(sl("mmoNotes"));
    mmoNotes->setMaximumHeight(110);
    mmoNotes->setEnabled(false);
    notesBox->addWidget(mmoNotes);
    left->addWidget(notes);
    root->addLayout(left, 1);

    bbnOK = StockButton(LoadZarnResString(2000), "bbnOK", this);
    bbnCancel = StockButton(LoadZarnResString(2001), "bbnCancel", this);
    bbnHelp = StockButton(LoadZarnResString(2003), "bbnHelp", this);
    bbnOK->setEnabled(false);
    bbnHelp->setEnabled(false); // no help pages are installed
    root->addLayout(StockButtonColumn(this, {{bbnOK, [this] { PrintLabels(); }}, {bbnCancel, [this] { reject(); }}, {bbnHelp, {}}}));

    // Keys have another form in the full list, and a tick belongs to the list it was made in, so
    // ticks and notes are dropped on a switch. Clearing notesRow_ first keeps the Rebuild below
    // from filing the old memo text again. idClicked comes from the user's clicks only, not from
    // the setChecked above.
    connect(rgShow, &QButtonGroup::idClicked, this, [this] {
        ticked_.clear();
        notes_.clear();
        notesRow_.clear();
        mmoNotes->clear();
        mmoNotes->setEnabled(false);
        bbnOK->setEnabled(false);
        ui::runGuarded([this] { Rebuild(); });
    });
    resize(1120, 560);
    Rebuild();
}

// Defined here, where db::Query is a complete type, as the unique_ptr needs to delete it.
TfrmStockLabels::~TfrmStockLabels() = default;

TLabelShow TfrmStockLabels::Show() const
{
    // checkedId is -1 when no button is checked; that is raised to 0, the first choice.
    return static_cast<TLabelShow>(std::max(0, rgShow->checkedId()));
}

TStockLabelChoice TfrmStockLabels::choice() const
{
    TStockLabelChoice c;
    c.show = Show();
    c.findBy = rgFindBy->currentIndex();
    c.orderBy = rgOrderBy->currentIndex();
    c.descending = cbDescending->isChecked();
    c.findText = edFind->text();
    c.multiLoc = sys_.MultiLoc();
    return c;
}

void TfrmStockLabels::Rebuild()
{
    // The find row's starting choices arrive before the list is built.
    if (!dbgStock || !qryStock_)
        return;
    // Typed notes are filed while their row is still known. After that the memo has no owner, so
    // scroll events during the reopening cannot file its text.
    keepNotes();
    notesRow_.clear();
    // The grid lets go of the query while it is closed and given new SQL, and is bound again on
    // both ways out.
    dbgStock->bind(nullptr);
    try {
        openList(*qryStock_, choice());
    } catch (...) {
        dbgStock->bind(qryStock_.get());
        throw;
    }
    dbgStock->bind(qryStock_.get());
    QStringList columns{sl("ITEM"), sl("ShortName"), sl("DESC"), sl("QTY"), sl("SUPPLYRFNO"), sl("LOCALREFNO"),
                        sl("SUPPLYLOT"), sl("BinLocation"), sl("TICKED")};
    if (!sys_.MultiLoc())
        columns.removeAll(sl("ShortName"));
    const std::pair<const char *, int> titles[] = {{"ITEM", 3008}, {"ShortName", 3131}, {"DESC", 3007}, {"QTY", 3038},
                                                  {"SUPPLYRFNO", 3153}, {"LOCALREFNO", 3114}, {"SUPPLYLOT", 3089},
                                                  {"BinLocation", 3115}};
    // Titles and the quantity format are set after each opening, on the fields of the query as it
    // now stands. A field that is not there is passed over.
    for (const auto &[name, title] : titles)
        if (db::Field *f = qryStock_->findField(QLatin1String(name)))
            f->displayLabel = LoadZarnResString(title);
    if (db::Field *f = qryStock_->findField(sl("QTY")))
        f->displayFormat = sys_.GetQtyDisplayFormat();
    dbgStock->dataSetModel()->setColumns(columns);
    // Narrow, grown only for the codes the stock holds, and the grid as wide
    // as its columns, so that the tick column stays in sight.
    const QMap<QString, int> widths{{sl("ITEM"), 100}, {sl("ShortName"), 45}, {sl("DESC"), 250}, {sl("QTY"), 60},
                                    {sl("SUPPLYRFNO"), 70}, {sl("LOCALREFNO"), 80}, {sl("SUPPLYLOT"), 70},
                                    {sl("BinLocation"), 40}, {sl("TICKED"), 20}};
    for (int c = 0; c < columns.size(); ++c) {
        dbgStock->setColumnTextWidth(c, widths.value(columns.at(c), 60));
        // The description and the tick keep their fixed widths; a long description would otherwise
        // push the tick out of sight.
        if (columns.at(c) != sl("DESC") && columns.at(c) != sl("TICKED"))
            ui::growColumnToContents(*dbgStock, c);
    }
    ui::widenToColumns(*dbgStock);
    showNotes();
}

TStockLabelRow TfrmStockLabels::currentRow() const
{
    return rowOf(*qryStock_);
}

// Files the memo's text under notesRow_, the row it was shown for, and not under the cursor's row.
// It must run before the cursor moves, the ticks change or the labels are built. Without an owner,
// or once its tick is gone, nothing is filed.
void TfrmStockLabels::keepNotes()
{
    if (notesRow_.isEmpty() || !ticked_.contains(notesRow_))
        return;
    const QString text = mmoNotes->toPlainText();
    // An emptied memo keeps what was written before.
    if (!text.isEmpty())
        notes_[notesRow_] = text.split(QLatin1Char('\n'));
}

// The memo can be edited only for a ticked row, which becomes its owner. Owner and text are
// cleared first, so an empty list or an unticked row leaves nothing behind for keepNotes to file.
void TfrmStockLabels::showNotes()
{
    notesRow_.clear();
    mmoNotes->clear();
    mmoNotes->setEnabled(false);
    if (!qryStock_->isActive() || qryStock_->isEmpty())
        return;
    const QString key = StockLabelKey(currentRow(), Show(), sys_.MultiLoc());
    if (!ticked_.contains(key))
        return;
    notesRow_ = key;
    mmoNotes->setEnabled(true);
    mmoNotes->setPlainText(notes_.value(key).join(QLatin1Char('\n')));
}

void TfrmStockLabels::refreshTicks()
{
    // Makes the grid ask for the calculated TICKED again; the rows themselves are not queried anew
    // here.
    dbgStock->dataSetModel()->reload();
    bbnOK->setEnabled(!ticked_.isEmpty());
}

void TfrmStockLabels::ToggleCurrent()
{
    if (!qryStock_->isActive() || qryStock_->isEmpty())
        return;
    keepNotes();
    const TStockLabelRow row = currentRow();
    const QString key = StockLabelKey(row, Show(), sys_.MultiLoc());
    // A removal means the row was ticked, so this is the untick, and its notes go with it. Ticking
    // it again starts from the document's lines, not from what was typed earlier.
    if (ticked_.removeAll(key) > 0) {
        notes_.remove(key);
        notesRow_.clear();
        mmoNotes->clear();
        mmoNotes->setEnabled(false);
    } else {
        ticked_ << key;
        notesRow_ = key;
        mmoNotes->setEnabled(true);
        if (Show() != TLabelShow::All) {
            const QStringList lines = StockLabelDocumentNotes(*sys_.MainCon(), row);
            // Without a document the memo stays empty but open for typing.
            if (!lines.isEmpty()) {
                mmoNotes->setPlainText(lines.join(QLatin1Char('\n')));
                notes_[key] = lines;
            }
        }
    }
    refreshTicks();
}

// Adds the rows that the present find text lets through and leaves earlier ticks in place, even
// those the filter hides. Unlike ToggleCurrent it puts no document lines into the notes; the
// labels still get their document fields from BuildStockLabels.
void TfrmStockLabels::TickAll()
{
    keepNotes();
    const db::Bookmark at = qryStock_->bookmark();
    for (const TStockLabelRow &r : ReadStockLabelRows(*sys_.MainCon(), choice())) {
        const QString key = StockLabelKey(r, Show(), sys_.MultiLoc());
        if (!ticked_.contains(key))
            ticked_ << key;
    }
    // Returns to the row the user was on, provided the query can still find it.
    if (qryStock_->bookmarkValid(at))
        qryStock_->gotoBookmark(at);
    refreshTicks();
    showNotes();
}

void TfrmStockLabels::TickNone()
{
    // Drops the ticks of rows hidden by the find text too, and refreshTicks then turns OK off.
    ticked_.clear();
    notes_.clear();
    notesRow_.clear();
    mmoNotes->clear();
    mmoNotes->setEnabled(false);
    refreshTicks();
}

// Reads the receipts afresh, keeps those whose key is ticked, builds and prints the labels, and
// marks the receipts only afterwards. The dialog closes even when nothing was printed; the result
// and printed_ tell the difference.
bool TfrmStockLabels::PrintLabels()
{
    if (!PrinterInstalled()) {
        ui::showMessage(ui::MessageKind::Error, kNoPrinter, LoadZarnResString(kNoPrinter));
        return false;
    }
    // OK can be pressed with the cursor still on the edited row, so no scroll has filed its notes
    // yet.
    keepNotes();
    hide();
    TStockLabelChoice c = choice();
    // Ticks can lie on rows the find text now hides, so the search is dropped and the keys alone
    // choose the rows.
    c.findText.clear();
    c.printMode = true;
    const bool multiLoc = sys_.MultiLoc();
    QList<TStockLabelRow> rows;
    for (const TStockLabelRow &r : ReadStockLabelRows(*sys_.MainCon(), c))
        if (ticked_.contains(StockLabelKey(r, c.show, multiLoc)))
            rows << r;
    const QList<TStockLabel> labels = BuildStockLabels(sys_, rows, c.show, multiLoc, notes_);
    // Reset first, so that an error while printing leaves it false.
    printed_ = false;
    printed_ = PrintStockLabelsTo(sys_, labels, TLayoutDestination::Dialog);
    // Marking waits for a completed print; after a cancelled one the labels remain in the
    // unprinted list. Reprints from the other two lists change no receipt.
    if (printed_ && c.show == TLabelShow::Unprinted)
        MarkStockLabelsPrinted(*sys_.MainCon(), labels);
    accept();
    return printed_;
}

bool TfrmStockLabels::eventFilter(QObject *watched, QEvent *event)
{
    // Space ticks the current row like a double click. Returning true keeps the key from the grid,
    // which might otherwise act on it as well.
    if (watched == dbgStock && event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Space) {
        ui::runGuarded([this] { ToggleCurrent(); });
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace zarn::ip

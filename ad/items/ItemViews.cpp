// The activity views of the item data module and the on-hand repair.
#include "zarn/ad/ItemDetDM.h"

#include "ItemText.h"
#include "zarn/base/KvoUtil.h"
#include "zarn/base/TblSys.h"
#include "zarn/common/ItemTypes.h"
#include "zarn/common/Messages.h"
#include "zarn/db/Transaction.h"
#include "zarn/ui/Prompt.h"

#include <algorithm>

namespace zarn::ad {

namespace {

// Fills the activity lists of the item that tblItem_ stands on, and recalculates that item's stock
// figures on request. Each open method closes its query, builds the SQL from the item's type or
// the chosen filters, binds the item number as :I, opens the query and then sets captions and
// display formats. setUpViews has to run before OpenOnOrder and OpenIPHist, because it creates the
// calculated fields that those two format and sum. Totals and captions are left in members for the
// caller to show. Captions go through label, which passes over a field the query does not have.
// RecalcOnHandOnOrder stands apart in that it writes to the item row itself.
void label(db::DataSet &ds, const char *field, int message)
{
    if (db::Field *f = ds.findField(QLatin1String(field)))
        f->displayLabel = LoadZarnResString(message);
}

void labels(db::DataSet &ds, std::initializer_list<std::pair<const char *, int>> list)
{
    for (const auto &[field, message] : list)
        label(ds, field, message);
}

// Walks the whole dataset and adds up one field, taking just the rows that counts accepts, or
// every row when no filter is given. An empty dataset gives 0. The walk moves the cursor, so it
// has to run on an open query.
double sumOf(db::DataSet &ds, const char *field, const std::function<bool(db::DataSet &)> &counts = {})
{
    double total = 0;
    for (ds.first(); !ds.eof(); ds.next())
        if (!counts || counts(ds))
            total += ds[QLatin1String(field)].asFloat();
    // Puts the cursor back on the first row, since the loop has left it past the end and the list
    // is about to be shown.
    ds.first();
    return total;
}

// The stock children of a product, as a subquery on the bound item.
const char *const kStockChildren = "SELECT C.ITEM FROM ITEM C WHERE C.PARENTITEM = :I AND C.TYPE = 1";

} // namespace

// Adds the calculated fields and the handlers that fill them row by row. The sums and formats in
// OpenOnOrder and OpenIPHist refer to these fields by name, so a field renamed here has to be
// renamed there too.
void TDMItemDet::setUpViews()
{
    qryOnOrder_.addCalculatedField(s("CALCQTY"), db::FieldType::Double);
    qryOnOrder_.addCalculatedField(s("SALEQTY"), db::FieldType::Money);
    qryOnOrder_.onCalcFields = [](db::DataSet &ds) {
        // What is still to come on the line, then the same in sales units. With QTY 10, QTYREC 4
        // and FACTOR 2.5, CALCQTY is 6 and SALEQTY is 15.
        const double calc = ds[s("QTY")].asFloat() - ds[s("QTYREC")].asFloat();
        ds[s("CALCQTY")].setAsFloat(calc);
        ds[s("SALEQTY")].setAsFloat(RoundTo2DP(calc * ds[s("FACTOR")].asFloat()));
    };
    qryIPHist_.addCalculatedField(s("STATUS"), db::FieldType::String, 1);
    qryIPHist_.addCalculatedField(s("CALCQTY"), db::FieldType::Double);
    qryIPHist_.addCalculatedField(s("CALCEXT"), db::FieldType::Double);
    qryIPHist_.addCalculatedField(s("SALEQTY"), db::FieldType::Money);
    // Captures this because the quantity depends on IPHistType at the moment a row is calculated.
    // A changed type therefore shows in the figures only once the rows are calculated again, as
    // they are when OpenIPHist reopens the query.
    qryIPHist_.onCalcFields = [this](db::DataSet &ds) {
        const double qty = ds[s("QTY")].asFloat();
        const double rec = ds[s("QTYREC")].asFloat();
        const bool customer = IPHistType == 0 || IPHistType == 1;
        // With nothing received the full quantity counts. Otherwise types 0 and 1 show what was
        // received and the other types what is left: for QTY 10 and QTYREC 4 that is 4 or 6, and
        // at COST 3 CALCEXT becomes 12 or 18.
        const double calc = rec == 0 ? qty : customer ? rec : qty - rec;
        ds[s("CALCQTY")].setAsFloat(calc);
        ds[s("CALCEXT")].setAsFloat(calc * ds[s("COST")].asFloat());
        ds[s("SALEQTY")].setAsFloat(RoundTo2DP(calc * ds[s("FACTOR")].asFloat()));
        const auto flag = [&ds](const char *f) { return ds[QLatin1String(f)].asBoolean(); };
        // The first test that holds decides, so the order matters: an unposted row is U even if
        // canceled, and a canceled one is X even if docketed. A receipt is R when closed or when
        // something was received, and B when it is neither. P remains for a posted row that
        // matches none of the tests.
        QString status = s("P");
        if (!flag("POSTED"))
            status = s("U");
        else if (flag("CANCELED"))
            status = s("X");
        else if (flag("APDOCKET"))
            status = s("C");
        else if (flag("CLOSED") && flag("PORECEIPT"))
            status = s("R");
        else if (flag("PORECEIPT") && rec != 0)
            status = s("R");
        else if (flag("PORECEIPT"))
            status = s("B");
        ds[s("STATUS")].setAsString(status);
    };
}

// Lists the order lines that hold quantity of the item, then totals them twice: once over all rows
// and once over roll stock alone.
void TDMItemDet::OpenReserved()
{
    const int type = tblItem_[s("TYPE")].asInteger();
    db::Query &q = qryReserved_;
    q.close();
    QStringList sql{s("SELECT D.ITEM, D.NUMBER, O.SHIPTO1, O.SALESMAN, D.QTYSHIP, D.TYPE, "
                      "(SELECT X.TYPE FROM ITEM X WHERE X.ITEM = D.ITEM) ITEMTYPE"),
                    s("FROM OEDET D INNER JOIN OE O ON D.TYPE = O.TYPE AND D.NUMBER = O.NUMBER")};
    if (IsInvProduct(type))
        sql << s("WHERE (D.ITEM = :I OR D.ITEM IN (%1))").arg(QLatin1String(kStockChildren));
    else
        sql << s("WHERE D.ITEM = :I");
    // For a stock item the test depends on the document: orders count whatever their state,
    // invoices until complete and credits until posted. For other types the same three documents
    // count only while not posted.
    if (IsStockItem(type))
        sql << s("AND ((D.TYPE = 'O') OR ((D.TYPE = 'I') AND (NOT (O.COMPLETE = TRUE))) OR "
                 "((D.TYPE = 'C') AND (NOT (O.POSTED = TRUE))))");
    else
        sql << s("AND ((D.TYPE = 'I') OR (D.TYPE = 'C') OR (D.TYPE = 'O'))") << s("AND NOT (O.POSTED = TRUE)");
    sql << s("ORDER BY D.ITEM");
    q.setSql(sql);
    q.setParam(s("I"), tblItem_[s("ITEM")].asString());
    q.open();
    labels(q, {{"ITEM", 3008}, {"NUMBER", 3021}, {"TYPE", 3070}, {"QTYSHIP", 3038}, {"SALESMAN", 3082},
               {"SHIPTO1", 3083}});
    q[s("QTYSHIP")].displayFormat = sys_.GetQtyDisplayFormat();
    // ITEMTYPE comes from the subselect and exists for the second sum. A product line of 5 with
    // two roll lines of 20 and 30 gives a ReservedTotal of 55 and a ReservedRollTotal of 50.
    ReservedTotal = db::Money::fromDouble(sumOf(q, "QTYSHIP"));
    ReservedRollTotal =
        db::Money::fromDouble(sumOf(q, "QTYSHIP", [](db::DataSet &ds) { return ds[s("ITEMTYPE")].asInteger() == itRollStock; }));
}

// Lists posted lines that are not cancelled. A document already marked as a receipt stays in the
// list only where the line has a QTYREC.
void TDMItemDet::OpenOnOrder()
{
    db::Query &q = qryOnOrder_;
    q.close();
    q.setSql(QStringList{
        s("SELECT D.TYPE, I.PONUMBER, D.NUMBER, D.QTYREC, D.QTY, I.REQUIREDDATE, I.[DATE], D.FACTOR, D.UOFM"),
        s("FROM IPDET D INNER JOIN IP I ON D.NUMBER = I.NUMBER"), s("WHERE D.ITEM = :I"), s("AND I.POSTED = TRUE"),
        s("AND (((I.PORECEIPT = FALSE) OR (I.PORECEIPT IS NULL)) OR ((I.PORECEIPT = TRUE) AND (NOT D.QTYREC IS NULL)))"),
        s("AND (D.CANCELLED = FALSE)"), s("AND (I.CANCELED = FALSE)"), s("ORDER BY I.REQUIREDDATE, I.[DATE]")});
    q.setParam(s("I"), tblItem_[s("ITEM")].asString());
    q.open();
    labels(q, {{"TYPE", 3111}, {"NUMBER", 3035}, {"CALCQTY", 3038}, {"UOFM", 3252}, {"SALEQTY", 3038}, {"DATE", 3112},
               {"REQUIREDDATE", 3113}});
    // Changes the displayed text only, leaving the stored TYPE alone: P shows as C, M stays M and
    // anything else, an empty type included, shows as S.
    q[s("TYPE")].onGetText = [](const db::Field &f) {
        const QString t = f.asString();
        return t == s("P") ? s("C") : t == s("M") ? s("M") : s("S");
    };
    for (const char *f : {"CALCQTY", "SALEQTY"})
        q[QLatin1String(f)].displayFormat = sys_.GetQtyDisplayFormat();
    SalesUnitQtyCaption = s("Qty (") + tblItem_[s("UOFMSALES")].asString().trimmed() + s(")");
    // Sums SALEQTY, which has been multiplied by FACTOR and rounded on each row, so lines ordered
    // in different units add up. The total is the sum of the rounded rows and so agrees with what
    // the list shows.
    OnOrderTotal = db::Money::fromDouble(sumOf(q, "SALEQTY"));
    OnOrderTotalCaption = FormatZarnMessage(
        5088, {db::formatValue(db::FieldType::Double, OnOrderTotal.toDouble(), sys_.GetQtyDisplayFormat()), QString::number(q.recordCount())});
}

// Lists the pieces with stock on hand. Stock, stock items and short ends list their own row, while
// other types list the TYPE 1 rows that name the item as parent. The filter is "not zero", so
// negative quantities appear as well.
void TDMItemDet::OpenStock()
{
    const int type = tblItem_[s("TYPE")].asInteger();
    db::Query &q = qryStock_;
    q.close();
    QStringList sql;
    const bool own = IsStock(type) || IsStockItem(type) || IsShortEnd(type);
    // With several locations there is one row for each ITEMDET entry, so an item can appear more
    // than once. Short ends are read from ITEM in either case.
    if (sys_.MultiLoc() && !IsShortEnd(type)) {
        sql << s("SELECT I.ITEM, I.LOCALREFNO, D.BINLOCATION, D.ONHAND, I.SUPPLYLOT, D.ITEMLOC, L.SHORTNAME")
            << s("FROM ITEM I INNER JOIN ITEMDET D ON I.ITEM = D.ITEM LEFT OUTER JOIN ITEMLOCATIONS L ON L.ID = D.ITEMLOC")
            << (own ? s("WHERE I.ITEM = :I") : s("WHERE I.TYPE = 1 AND I.PARENTITEM = :I")) << s("AND D.ONHAND <> 0")
            << s("ORDER BY I.SUPPLYLOT, D.ONHAND DESC");
    } else {
        // The constant ITEMLOC and SHORTNAME give this query the same columns as the
        // multi-location one, so whatever reads the list need not know which was used.
        sql << s("SELECT ITEM, LOCALREFNO, BINLOCATION, ONHAND, SUPPLYLOT, 0 ITEMLOC, '' SHORTNAME") << s("FROM ITEM")
            << (own ? s("WHERE ITEM = :I") : s("WHERE TYPE = 1 AND PARENTITEM = :I")) << s("AND ONHAND <> 0")
            << s("ORDER BY SUPPLYLOT, ONHAND DESC");
    }
    q.setSql(sql);
    q.setParam(s("I"), tblItem_[s("ITEM")].asString());
    q.open();
    labels(q, {{"ITEM", 3008}, {"ONHAND", 3087}, {"SUPPLYLOT", 3089}, {"LOCALREFNO", 3114}, {"BINLOCATION", 3115},
               {"SHORTNAME", 3131}});
    q[s("ONHAND")].displayFormat = sys_.GetQtyDisplayFormat();
    // A stock item takes its total from its own ITEM row and not from the listed rows; other types
    // use the sum of the list.
    StockOnHandTotal = IsStockItem(type) ? db::Money::fromDouble(tblItem_[s("ONHAND")].asFloat()) : db::Money::fromDouble(sumOf(q, "ONHAND"));
}

void TDMItemDet::OpenRollHistory()
{
    db::Query &q = qryRollHistory_;
    q.close();
    QStringList sql{s("SELECT D.ITEM, D.NUMBER, D.QTYSHIP, D.QTYORDER, D.EXTEND, O.\"DATE\", O.ID, O.POSTED, O.TYPE, "
                      "O.SALESMAN, C.COMPANY"),
                    s("FROM OEDET D LEFT OUTER JOIN OE O ON (D.NUMBER = O.NUMBER AND D.TYPE = O.TYPE)"),
                    s("LEFT OUTER JOIN CUST C ON C.ID = O.ID"), s("WHERE D.ITEM = :I")};
    static const char *const kDocTypes[] = {"AND O.TYPE = 'C'", "AND O.TYPE = 'I'", "AND O.TYPE = 'O'",
                                            "AND O.TYPE IN ('M','Q')", "AND O.TYPE IN ('C','I', 'O')"};
    // The index is clamped before it reaches kDocTypes, so a value of 7 reads entry 4 and not past
    // the end. Entry 4 covers credits, invoices and orders together and, alone among the five,
    // gets no posting filter below. A new entry needs the clamp and both tests against 4 adjusted.
    const int doc = std::clamp(RollHistDocType, 0, 4);
    sql << QLatin1String(kDocTypes[doc]);
    if (doc != 4)
        sql << (RollHistStatus == 1 ? s("AND O.POSTED = TRUE") : s("AND ((O.POSTED = FALSE) OR (O.POSTED IS NULL))"));
    sql << s("ORDER BY D.NUMBER");
    q.setSql(sql);
    q.setParam(s("I"), tblItem_[s("ITEM")].asString());
    q.open();
    labels(q, {{"TYPE", 3070}, {"ID", 3026}, {"COMPANY", 3027}, {"NUMBER", 3021}, {"QTYSHIP", 3071},
               {"QTYORDER", 3073}, {"EXTEND", 3040}, {"DATE", 3002}, {"POSTED", 3072}, {"SALESMAN", 3082}});
    for (const char *f : {"QTYSHIP", "QTYORDER"})
        q[QLatin1String(f)].displayFormat = sys_.GetQtyDisplayFormat();
    q[s("EXTEND")].displayFormat = sys_.GetPriceDisplayFormat();
    q[s("DATE")].displayFormat = db::shortDateFormat();
}

void TDMItemDet::OpenIPHist()
{
    db::Query &q = qryIPHist_;
    q.close();
    QStringList sql{s("SELECT D.QTYREC, D.NUMBER, D.QTY, D.EXTEND, D.COST, I.ID, D.TYPE, I.PONUMBER, I.CUSTID, "
                      "I.[DATE], I.POSTED, I.CLOSED, I.PORECEIPT, I.CANCELED, I.APDOCKET, D.FACTOR, D.UOFM, "
                      "V.COMPANY VEND, C.COMPANY CUST"),
                    s("FROM IPDET D INNER JOIN IP I ON I.NUMBER = D.NUMBER"),
                    s("LEFT OUTER JOIN VEND V ON V.ID = I.ID LEFT OUTER JOIN CUST C ON C.ID = I.CUSTID"),
                    s("WHERE D.ITEM = :I")};
    // Leaves out only the lines without a QTYREC on a receipt that is not closed. The backOrder
    // text below wants the same kind of receipt, but with a QTYREC.
    const QString open = s("((D.QTYREC IS NULL AND NOT (I.CLOSED = FALSE AND I.PORECEIPT = TRUE)) OR (NOT D.QTYREC IS NULL))");
    const QString backOrder = s("((NOT D.QTYREC IS NULL) AND (I.CLOSED = FALSE AND I.PORECEIPT = TRUE))");
    const QString stock = s("((D.TYPE <> 'P') OR (D.TYPE IS NULL))");
    // The types come in pairs for P lines, lines that are not P, and M lines; the even number of a
    // pair uses open and the odd one backOrder. M lines also fall under the "not P" pair.
    switch (std::clamp(IPHistType, 0, 5)) {
    case 0: sql << s("AND D.TYPE = 'P' AND ") + open; break;
    case 1: sql << s("AND (D.TYPE = 'P')") << s("AND ") + backOrder; break;
    case 2: sql << s("AND ") + stock + s(" AND ") + open; break;
    case 3: sql << s("AND ") + stock << s("AND ") + backOrder; break;
    case 4: sql << s("AND D.TYPE = 'M' AND ") + open; break;
    default: sql << s("AND (D.TYPE = 'M')") << s("AND ") + backOrder; break;
    }
    // Choices 0 to 3 exclude canceled documents and follow their progress: unposted, posted,
    // received without APDOCKET, received with it. Choice 4 shows canceled documents at any stage.
    switch (std::clamp(IPHistStatus, 0, 4)) {
    case 0: sql << s("AND I.CANCELED = FALSE") << s("AND I.POSTED = FALSE"); break;
    case 1: sql << s("AND I.CANCELED = FALSE") << s("AND I.POSTED = TRUE") << s("AND I.PORECEIPT = FALSE"); break;
    case 2:
    case 3:
        sql << s("AND I.CANCELED = FALSE") << s("AND I.POSTED = TRUE") << s("AND I.PORECEIPT = TRUE")
            << (IPHistStatus == 2 ? s("AND I.APDOCKET = FALSE") : s("AND I.APDOCKET = TRUE"));
        break;
    default: sql << s("AND I.CANCELED = TRUE"); break;
    }
    q.setSql(sql);
    q.setParam(s("I"), tblItem_[s("ITEM")].asString());
    q.open();
    labels(q, {{"STATUS", 3068}, {"DATE", 3002}, {"NUMBER", 3035}, {"VEND", 3069}, {"CALCQTY", 3038},
               {"SALEQTY", 3038}, {"CALCEXT", 3040}, {"COST", 3039}, {"PONUMBER", 3036}, {"CUSTID", 3026},
               {"UOFM", 3252}});
    for (const char *f : {"CALCQTY", "SALEQTY"})
        q[QLatin1String(f)].displayFormat = sys_.GetQtyDisplayFormat();
    for (const char *f : {"CALCEXT", "COST"})
        q[QLatin1String(f)].displayFormat = sys_.GetPriceDisplayFormat();
    q[s("DATE")].displayFormat = db::shortDateFormat();
    if (IPHistType == 0 || IPHistType == 1)
        IPHistCustomerColumns = true;
    else if (IPHistType == 2 || IPHistType == 4)
        IPHistCustomerColumns = false;
    SalesUnitQtyCaption = s("Qty (") + tblItem_[s("UOFMSALES")].asString().trimmed() + s(")");
}

// Works out the item's figures from the order and IP lines and overwrites the stored ones, after
// asking the user. Returns false only when the user declines, in which case nothing has been
// posted or changed.
bool TDMItemDet::RecalcOnHandOnOrder()
{
    if (!ui::confirm(-1, s("This will recalculate the On Hand and On Order for this product.\r"
                           "Are you sure you want to continue?")))
        return false;
    // Pending edits are posted first, so the record starts the recalculation without half-finished
    // changes of the user's.
    if (tblItem_.state() == db::DataSetState::Edit)
        Post();
    const db::Params p{{s("I"), tblItem_[s("ITEM")].asString()}};
    db::Connection &con = Con();
    const double sold =
        con.scalar(s("SELECT ROUND(SUM(D.QTYSHIP),2) QTY FROM OEDET D INNER JOIN OE O ON D.NUMBER = O.NUMBER AND "
                     "D.TYPE = O.TYPE WHERE D.ITEM = :I AND D.TYPE IN ('O', 'I') AND O.POSTED = FALSE"),
                   p)
            .toDouble();
    const double ordered =
        con.scalar(s("SELECT ROUND(SUM(QTY * FACTOR),2) QTY FROM IPDET D INNER JOIN IP I ON D.NUMBER = I.NUMBER "
                     "WHERE D.ITEM = :I AND D.CANCELLED = FALSE AND I.POSTED = TRUE AND I.PORECEIPT = FALSE AND "
                     "I.CANCELED = FALSE"),
                   p)
            .toDouble();
    // Covers receipts still open, while the sum before covers documents with PORECEIPT false, so
    // no line is counted in both. An order of 10 at FACTOR 2 adds 20 there; a receipt with 4 of 10
    // received adds 12 here, and ONORDER becomes 32.
    const double receipted =
        con.scalar(s("SELECT ROUND(SUM((QTY - QTYREC) * FACTOR),2) QTY FROM IPDET D INNER JOIN IP I ON "
                     "D.NUMBER = I.NUMBER WHERE D.ITEM = :I AND D.CANCELLED = FALSE AND I.POSTED = TRUE AND "
                     "I.PORECEIPT = TRUE AND I.CLOSED = FALSE AND D.QTYREC IS NOT NULL AND I.CANCELED = FALSE"),
                   p)
            .toDouble();
    sys_.EditRecord(tblItem_);
    tblItem_[s("ONHAND")].setAsFloat(-sold);
    tblItem_[s("ONORDER")].setAsFloat(ordered + receipted);
    Post();
    ui::showMessage(ui::MessageKind::Info, 5045, LoadZarnResString(5045));
    return true;
}

} // namespace zarn::ad

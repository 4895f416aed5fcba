// The demo shop's purchase orders and layer work orders.

#include "zarn/orders/DemoPurchaseOrders.h"

#include "zarn/base/KvoUtil.h"
#include "zarn/base/StrUtil.h"
#include "zarn/base/SysNumbers.h"
#include "zarn/base/TblSys.h"
#include "zarn/db/Transaction.h"
#include "zarn/orders/DemoDocuments.h"
#include "zarn/orders/NewInv.h"
#include "zarn/sqlstatements/IPInsertSQL.h"

namespace zarn::orders {

namespace {

// Fills a demo database with purchase orders and with the sales documents behind them.
// AddDemoPurchaseOrders is the entry point: it stores the settings, vendor and jobs first, then
// has makeDocument raise an order and an invoice through the invoicing module, and last writes two
// purchase orders that refer to their numbers. The order of these stages matters, since each one
// looks up or names rows stored by the one before. The two small query functions find the finished
// documents again by their contents, so no document number has to be remembered.
QString item(const char *code) { return RightJustify(QLatin1String(code), 15); }
QString vendor(const char *id) { return RightJustify(QLatin1String(id), 6); }

// Lets one of the insert builders turn a filled value struct into SQL text with parameters, then
// executes both on the given connection. The same helper serves purchase order headers, lines and
// extras.
template <typename V, typename B>
void runBuilt(db::Connection &con, B build, const V &values)
{
    sqlstatements::TSQLStatement s;
    build(values, s);
    con.execute(s.Text, s.Params);
}

struct TDemoDoc {
    QString number, customer;
};

// Drives the invoicing module without a screen: the headless editor and main window stand in for
// the forms. Each entry of lines is an item code with its quantity and contractor, passed on to
// AppendDemoLine in the order given.
TDemoDoc makeDocument(TdmSys &sys, const QDate &today, TDocType kind, const char *customer, const char *job,
                      std::initializer_list<std::pair<const char *, std::pair<double, const char *>>> lines)
{
    THeadlessEditor editor;
    editor.docType = kind;
    editor.shipToIndex = 1;
    THeadlessMainWindow mainWindow;
    TdmNewInv dm(sys, editor, mainWindow);
    dm.SetToday(today);
    dm.tblArea_.refresh();
    // Keeps the earlier numbering setting, which RestoreDemoNumbering puts back once the document
    // is stored. Leaving without that call would leave the demo numbering switched on.
    const QVariant manualNumbers = UseDemoAutoNumbers(sys);
    dm.SetCustomerChoice(RightJustify(QLatin1String(customer), 6));
    dm.NewDocument(kind, {});
    dm.tblOE_[QStringLiteral("SALESMAN")].setAsString(QStringLiteral("Hemi Walker"));
    dm.SetJobNoText(QLatin1String(job));
    dm.SaveHeader();
    for (const auto &l : lines)
        AppendDemoLine(dm, kind, l.first, l.second.first, l.second.second);
    dm.SaveHeader();
    // Number and customer are read back from the saved record and not from the arguments, so
    // callers get them exactly as stored and can use them in WHERE clauses.
    TDemoDoc doc{dm.tblOE_[QStringLiteral("NUMBER")].asString(), dm.tblOE_[QStringLiteral("ID")].asString()};
    RestoreDemoNumbering(sys, manualNumbers);
    return doc;
}

// Switches automatic numbering on just long enough to draw one number, then restores the saved
// setting. The number is trimmed and padded on the left to 10 characters.
QString nextPONumber(TdmSys &sys)
{
    db::Connection &con = *sys.MainCon();
    const QVariant saved = con.scalar(QStringLiteral("SELECT AUTOGPONO FROM Sys"));
    con.execute(QStringLiteral("UPDATE Sys SET AUTOGPONO = TRUE"));
    // TSysNumbers works from the sys object, so its Sys record is reread after the direct UPDATE.
    // The second refresh below does the same for the restored value.
    sys.Sys().refresh();
    const QString number = RightJustify(TSysNumbers(sys).NextPONumber(10).trimmed(), 10);
    con.execute(QStringLiteral("UPDATE Sys SET AUTOGPONO = :A"), {{QStringLiteral("A"), saved}});
    sys.Sys().refresh();
    return number;
}

} // namespace

QString DemoTickedOrder(db::Connection &con)
{
    // MIN over no rows gives NULL, so the result is an empty string when no order line is ticked.
    return con.scalar(QStringLiteral("SELECT MIN(Number) FROM OEDet WHERE Type = 'O' AND POStatus = 'T'")).toString();
}

QString DemoContractorsInvoice(db::Connection &con)
{
    // The contractor is matched in the padded form that vendor() gives, as ParentVend is stored
    // that way. Without a matching invoice line the result is empty.
    return con
        .scalar(QStringLiteral("SELECT MIN(Number) FROM OEDet WHERE Type = 'I' AND ParentVend = :V"),
                {{QStringLiteral("V"), vendor(kDemoSubContractor)}})
        .toString();
}

void AddDemoPurchaseOrders(TdmSys &sys, const QDate &today)
{
    db::Connection &con = *sys.MainCon();
    {
        db::Transaction tx(con);
        // A second carpet layer, paid subcontract prices by default.
        InsertRow(con, QStringLiteral("VEND"),
                  {{"ID", vendor(kDemoSubContractor)}, {"COMPANY", QStringLiteral("Rangi Floor Fitting Ltd")},
                   {"ADDR1", QStringLiteral("6 Tui Street")}, {"CITY", QStringLiteral("Onehunga")},
                   {"PHONE", QStringLiteral("021 507 3318")}, {"CONTACT", QStringLiteral("Rangi Tomoana")},
                   {"EMAIL", QStringLiteral("rangi@rangifit.example.co.nz")}, {"CONTRACTOR", true},
                   {"WageContractor", false}, {"GenericContractor", false}, {"SERVICE", false},
                   {"DISCIPLINE", QStringLiteral("Carpet Layer")}, {"COST_CODE", QStringLiteral("A")},
                   {"LayerWOMode", 2}, {"UNITPERDAY", 60}, {"COLOR", double(0xC8E6C8)}, {"DEFAULTDAY", 20},
                   {"USEXDATE", true}, {"PROMPTDISC", 0.0}, {"InActive", false}, {"ONETIME", false}});
        // Lines ticked to order become purchase orders at once, each printed
        // and posted as its vendor's options say, due a week out.
        con.execute(QStringLiteral("UPDATE Sys SET POOPTPOST = TRUE, POOPTPRINT = TRUE, SHOWDOCNO = TRUE, PODAYS = 7"));
        // What the shop pays its subcontractors per unit of labour.
        con.execute(QStringLiteral("UPDATE ITEM SET SUBCOST = 8.5 WHERE ITEM = :I"), {{QStringLiteral("I"), item("LAB-CARPET")}});
        // FillWorkOrder takes SUBCOST as the unit price of labour for work order kind 3, so a
        // quantity of 6 at this rate comes to 72.00.
        con.execute(QStringLiteral("UPDATE ITEM SET SUBCOST = 12 WHERE ITEM = :I"), {{QStringLiteral("I"), item("LAB-VINYL")}});
        // Their jobs, where the shop has none of that number yet.
        for (const auto &[no, desc] : {std::pair{"1004", "Whitaker bedrooms"}, std::pair{"1005", "Harbourside apartment 4B"}})
            if (!con.scalar(QStringLiteral("SELECT COUNT(*) FROM JOBS WHERE JOBNO = :J"),
                            {{QStringLiteral("J"), RightJustify(QLatin1String(no), 6)}})
                     .toInt())
                InsertRow(con, QStringLiteral("JOBS"), {{"JOBNO", RightJustify(QLatin1String(no), 6)}, {"DESC", QLatin1String(desc)}});
        // The first purchase order below carries an extra with this same text, cost and tax code.
        InsertRow(con, QStringLiteral("IPDetExtraMaster"),
                  {{"Descript", QStringLiteral("Freight to the shop")}, {"Cost", 45.0}, {"Taxable", QStringLiteral("S")}});
        // The settings are committed and the Sys record reread before the documents are made, so
        // makeDocument works with the new values and runs outside any transaction opened here.
        tx.commit();
        sys.Sys().refresh();
    }

    // The order whose lines wait to be ordered from their two vendors.
    const TDemoDoc order = makeDocument(sys, today, dtOrder, "1004", "1004",
                                        {{"KAURI-SAND", {14, ""}}, {"VIN-NATOAK", {7.5, ""}}});
    {
        db::Transaction tx(con);
        // Marks each line of the order with the status that DemoTickedOrder searches for.
        con.execute(QStringLiteral("UPDATE OEDet SET POStatus = 'T' WHERE Number = :N AND Type = 'O'"),
                    {{QStringLiteral("N"), order.number}});
        // The note belongs to one line, not to the whole order, so the line's RecordNo is fetched
        // to serve as its ParentRec.
        const QVariant carpetLine = con.scalar(QStringLiteral("SELECT RecordNo FROM OEDet WHERE Number = :N AND Type = 'O' AND Item = :I"),
                                               {{QStringLiteral("N"), order.number}, {QStringLiteral("I"), item("KAURI-SAND")}});
        InsertRow(con, QStringLiteral("OEDTNote"),
                  {{"Type", QStringLiteral("O")}, {"Number", order.number}, {"Item", item("KAURI-SAND")},
                   {"ParentRec", carpetLine}, {"PODesc", QStringLiteral("Both rooms from one dye lot, please.")}});
        tx.commit();
    }

    // The invoice two contractors lay.
    const TDemoDoc invoice = makeDocument(sys, today, dtInvoice, "1005", "1005",
                                          {{"ASPEN-OAT", {10, "2006"}},
                                           {"LAB-CARPET", {10, "2006"}},
                                           {"VIN-NATOAK", {6, kDemoSubContractor}},
                                           {"LAB-VINYL", {6, kDemoSubContractor}}});

    // Both purchase orders share this transaction and are committed together at the end.
    db::Transaction tx(con);
    // A raised purchase order: three identical carpet cuts, freight and a
    // curtain track with its layout picture.
    {
        const QString po = nextPONumber(sys);
        sqlstatements::TIPInsertValues h;
        h.Number = po;
        h.Type = QStringLiteral("P");
        h.ID = vendor("2001");
        // PONumber holds the number of the sales order being supplied, and POType its type. The
        // purchase order's own number is in Number.
        h.PONumber = order.number;
        h.POType = QStringLiteral("O");
        h.CustID = order.customer;
        h.Date = today;
        h.RequiredDate = today.addDays(10);
        h.GrpCuts = true;
        h.ShowDoc = true;
        h.RaisedBy = QStringLiteral("ADMIN");
        // The totals start with the freight, 45.00 plus 15% tax of 6.75, because the extra
        // inserted further down is not added again.
        db::Money cost(45);
        db::Money tax = db::Money::fromDouble(6.75);
        for (int i = 0; i < 3; ++i) {
            sqlstatements::TIPDetInsertValues d;
            d.Type = QStringLiteral("P");
            d.Number = po;
            d.Item = item("ASPEN-OAT");
            d.Desc = QStringLiteral("Aspen Wool Loop 3.66m Oatmeal");
            d.UofM = QStringLiteral("MTR");
            d.Qty = 4;
            d.Factor = 1;
            d.Cost = db::Money::fromDouble(78.5);
            d.Extend = db::Money::fromDouble(314);
            // This is the tax on one unit: 15% of 78.50 is 11.775, rounded to 11.78. The header
            // adds the tax on the whole line instead, 15% of 314.00 or 47.10, since four times the
            // rounded unit tax would give 47.12.
            d.FedTax = db::Money::fromDouble(11.78);
            d.Taxable = QStringLiteral("S");
            d.CutID = 0;
            runBuilt(con, sqlstatements::IPDetInsertSQL, d);
            cost += d.Extend;
            tax += db::Money::fromDouble(47.1);
        }
        // The track line needs a stored layout picture. If no track has one the line is left out,
        // and its amounts stay out of the totals too.
        const QVariant cut = con.scalar(QStringLiteral("SELECT MIN(CutID) FROM tracks WHERE BLOB IS NOT NULL"));
        if (!cut.isNull()) {
            sqlstatements::TIPDetInsertValues d;
            d.Type = QStringLiteral("P");
            d.Number = po;
            d.Item = item("TRACK-BAY");
            d.Desc = QStringLiteral("Bendable Bay Curtain Track per m");
            d.UofM = QStringLiteral("MTR");
            d.Qty = 2.4;
            d.Factor = 1;
            d.Cost = db::Money(14);
            d.Extend = db::Money::fromDouble(33.6);
            d.FedTax = db::Money::fromDouble(2.1);
            d.Taxable = QStringLiteral("S");
            d.CutID = cut.toDouble();
            runBuilt(con, sqlstatements::IPDetInsertSQL, d);
            cost += d.Extend;
            tax += db::Money::fromDouble(5.04);
        }
        sqlstatements::TIPDetExtraInsertValues x;
        x.Number = po;
        x.Descript = QStringLiteral("Freight to the shop");
        x.Cost = db::Money(45);
        x.Taxable = QStringLiteral("S");
        runBuilt(con, sqlstatements::IPDetExtraInsertSQL, x);
        // The header is written after its lines because the totals are complete only now: 1020.60
        // plus 153.09 tax with the track, or 987.00 plus 148.05 without it.
        h.Cost = cost;
        h.FedTax = tax;
        runBuilt(con, sqlstatements::IPInsertSQL, h);
        // The comment is set by an UPDATE, so the header row has to be inserted first.
        con.execute(QStringLiteral("UPDATE IP SET COMMENTS = :C WHERE NUMBER = :P"),
                    {{QStringLiteral("C"), QStringLiteral("Three cuts of one length: please cut from one roll.")},
                     {QStringLiteral("P"), po}});
    }
    // Underlay gathered for two documents on one purchase order.
    {
        const QString po = nextPONumber(sys);
        sqlstatements::TIPInsertValues h;
        h.Number = po;
        // This header names no sales document. Each line carries the number and type of its own
        // instead.
        h.Type = QStringLiteral("M");
        h.ID = vendor("2003");
        h.Date = today;
        h.RequiredDate = today.addDays(5);
        h.RaisedBy = QStringLiteral("ADMIN");
        db::Money cost;
        // Comparing the address with &order tells which document is in hand: the order gets 14 and
        // type O, the invoice 10 and type I.
        for (const TDemoDoc *doc : {&order, &invoice}) {
            sqlstatements::TIPDetInsertValues d;
            d.Type = QStringLiteral("P");
            d.Number = po;
            d.Item = item("UND-FOAM10");
            d.Desc = QStringLiteral("Bonded Foam Underlay 10mm");
            d.UofM = QStringLiteral("M2");
            d.Qty = doc == &order ? 14 : 10;
            d.Factor = 1;
            d.Cost = db::Money::fromDouble(5.4);
            d.Extend = d.Cost.multipliedBy(d.Qty);
            d.Taxable = QStringLiteral("S");
            d.PONumber = doc->number;
            d.POType = doc == &order ? QStringLiteral("O") : QStringLiteral("I");
            runBuilt(con, sqlstatements::IPDetInsertSQL, d);
            cost += d.Extend;
        }
        h.Cost = cost;
        // The lines come to 75.60 and 54.00, so the cost is 129.60 and the tax 19.44.
        h.FedTax = RoundTo2DP(cost.multipliedBy(0.15));
        runBuilt(con, sqlstatements::IPInsertSQL, h);
    }
    tx.commit();
}

} // namespace zarn::orders

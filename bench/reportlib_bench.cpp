// Report library speed: each report unit made on shops of 10,000 and
// 100,000 order-entry documents (and as many stocked items at two
// locations), against reading the same rows plainly
// with one statement. Fresh dataset made by the dataset command (SQLite).
// Prints "unit size: seconds" for the report and its floor, then per unit
// "unit: ours floor ratio" at the larger size and "unit growth: ratio"
// (larger size over smaller). Later report units add their lines to
// kUnits.

#include "BenchSetup.h"
#include "BestOf.h"
#include "zarn/base/TblSys.h"
#include "zarn/db/Money.h"
#include "zarn/db/Query.h"
#include "zarn/db/Transaction.h"
#include "zarn/reportcontrols/KvoRptChoice.h"
#include "zarn/reports/InventoryReports.h"
#include "zarn/reports/MarginReports.h"
#include "zarn/reports/OrderReports.h"
#include "zarn/reports/SalesReports.h"
#include "zarn/reports/SalesLineReports.h"
#include "zarn/reports/SalesSummaries.h"
#include "zarn/reports/VendorSales.h"
#include "zarn/reports/StockReports.h"

#include <cstdio>
#include <functional>

using namespace zarn;
using namespace zarn::reports;

namespace {

constexpr int kRuns = 3;
constexpr int kSizes[] = {10000, 100000};
constexpr int kCustomers = 200;

QVariant money(double v)
{
    return QVariant::fromValue(db::Money::fromDouble(v));
}

QString pad(int n, int width)
{
    return QString::number(n).rightJustified(width);
}

// Documents numbered from `from` to `to` - 1: invoices (every eighth
// posted, with its receivable), quotes (every fifth waiting to be
// measured), orders and credit notes, two lines each, every fiftieth 0.05
// out of balance, every tenth with a note; a purchase order for every tenth.
void addDocuments(db::Connection &con, int from, int to)
{
    db::Transaction tx(con);
    const QDate today = QDate::currentDate();
    static const char *const types[] = {"I", "Q", "O", "C"};
    for (int i = from; i < to; ++i) {
        const QString type = QLatin1String(types[i % 4]);
        const QString number = pad(i + 1, 8);
        const QString customer = pad(1 + i % kCustomers, 6);
        const QString job = pad(i + 1, 6);
        const bool posted = type == QLatin1String("I") && i % 8 == 0;
        const bool waiting = type == QLatin1String("Q") && i % 5 == 1;
        const double subTotal = i % 50 == 0 ? 100.05 : 100;
        con.execute(QStringLiteral("INSERT INTO OE (TYPE, NUMBER, ID, [DATE], REQDDATE, SALESMAN, STATUS, JOBNO, POSTED, "
                                   "COMPLETE, SUBTOTAL, FEDTAX, SHIPTO2, SHIPTO4) VALUES (:T, :N, :C, :D, :D, :S, :W, :J, "
                                   ":P, FALSE, :ST, :TX, '1 Bench Road', 'Christchurch')"),
                    {{QStringLiteral("T"), type},
                     {QStringLiteral("N"), number},
                     {QStringLiteral("C"), customer},
                     {QStringLiteral("D"), today.addDays(-(i % 400))},
                     {QStringLiteral("S"), i % 2 ? QStringLiteral("Hemi Walker") : QStringLiteral("Ana Reid")},
                     {QStringLiteral("W"), waiting ? QStringLiteral("W") : QStringLiteral("H")},
                     {QStringLiteral("J"), job},
                     {QStringLiteral("P"), posted},
                     {QStringLiteral("ST"), money(subTotal)},
                     {QStringLiteral("TX"), money(15)}});
        for (int l = 0; l < 2; ++l)
            con.execute(QStringLiteral("INSERT INTO OEDet (Type, Number, RecordNo, Item, Extend, POStatus) "
                                       "VALUES (:T, :N, :R, :I, :E, NULL)"),
                        {{QStringLiteral("T"), type},
                         {QStringLiteral("N"), number},
                         {QStringLiteral("R"), l + 1},
                         {QStringLiteral("I"), l ? QStringLiteral("B-ROLL") : QStringLiteral("B-LABOUR")},
                         {QStringLiteral("E"), money(50)}});
        if (waiting)
            con.execute(QStringLiteral("INSERT INTO JOBQSTATUS (JOBNO, WSTATUS) VALUES (:J, :D)"),
                        {{QStringLiteral("J"), job}, {QStringLiteral("D"), today.addDays(-(i % 30))}});
        if (i % 10 == 0)
            con.execute(QStringLiteral("INSERT INTO OENOTE (TYPE, NUMBER, COMMENTS, MEASRDESC) VALUES (:T, :N, :M, :M)"),
                        {{QStringLiteral("T"), type},
                         {QStringLiteral("N"), number},
                         {QStringLiteral("M"), QStringLiteral("Measure the lounge and the hall, uplift the old carpet "
                                                              "and take the stairs back to the boards.")}});
        if (posted)
            con.execute(QStringLiteral("INSERT INTO AR (ID, Reference, InvNo, [Date], [Desc], Amt, Bal, Type, OEDT) "
                                       "VALUES (:C, :N, :N, :D, 'Invoice', :A, :A, 'IN', 'I')"),
                        {{QStringLiteral("C"), customer},
                         {QStringLiteral("N"), number},
                         {QStringLiteral("D"), today.addDays(-(i % 400))},
                         {QStringLiteral("A"), money(115)}});
        if (i % 10 == 0)
            con.execute(QStringLiteral("INSERT INTO IP (NUMBER, ID, [DATE], COST, CLOSED, APDOCKET, CANCELED) "
                                       "VALUES (:N, '  V001', :D, :C, :CL, FALSE, FALSE)"),
                        {{QStringLiteral("N"), pad(i + 1, 10)},
                         {QStringLiteral("D"), today.addDays(-(i % 400))},
                         {QStringLiteral("C"), money(250)},
                         {QStringLiteral("CL"), i % 30 == 0}});
    }
    tx.commit();
}

// The two stock locations the items are held at.
QList<int> benchLocations;

// Stocked items numbered from `from` to `to` - 1 in twenty classes, each
// held at the two bench locations with figures of its own.
void addItems(db::Connection &con, int from, int to)
{
    db::Transaction tx(con);
    for (int i = from; i < to; ++i) {
        const QString item = QStringLiteral("BI%1").arg(i + 1, 7, 10, QLatin1Char('0'));
        con.execute(QStringLiteral("INSERT INTO ITEM (ITEM, [DESC], CLASS, TYPE, UOFMSALES, COST, MTD_RCPTS, YTD_RCPTS, "
                                   "MTD_ISSUE, YTD_ISSUE, ONHAND, INDATE) VALUES (:I, :D, :C, 1, 'M2', 12.5, 30, 90, 10, 40, "
                                   "50, :T)"),
                    {{QStringLiteral("I"), item},
                     {QStringLiteral("D"), QStringLiteral("Bench carpet %1").arg(i + 1)},
                     {QStringLiteral("C"), QStringLiteral("B%1").arg(i % 20)},
                     {QStringLiteral("T"), QDate::currentDate().addDays(-(i % 300))}});
        for (int loc = 1; loc <= 2; ++loc)
            con.execute(QStringLiteral("INSERT INTO ITEMDET (ITEM, ItemLoc, MTD_RCPTS, YTD_RCPTS, MTD_ISSUE, YTD_ISSUE, "
                                       "ONHAND, INDATE) VALUES (:I, :L, :R, :R, 5, 20, :O, :T)"),
                        {{QStringLiteral("I"), item},
                         {QStringLiteral("L"), benchLocations.value(loc - 1)},
                         {QStringLiteral("R"), 15.0 * loc},
                         {QStringLiteral("O"), 25.0 * loc},
                         {QStringLiteral("T"), QDate::currentDate().addDays(-(i % 300))}});
    }
    tx.commit();
}

// Items numbered from `from` to `to` - 1 for the stock reports: stock items
// kept between 10 and 20 (every third below), rolls and short ends in fifty
// families, every seventh stock item with a cost layer.
void addStockItems(db::Connection &con, int from, int to)
{
    db::Transaction tx(con);
    static const int types[] = {5, 1, 8};
    for (int i = from; i < to; ++i) {
        const QString item = QStringLiteral("S") + pad(i + 1, 14).replace(QLatin1Char(' '), QLatin1Char('0'));
        const int type = types[i % 3];
        con.execute(QStringLiteral("INSERT INTO ITEM (ITEM, TYPE, [DESC], CLASS, SORTKEY, UOFMSALES, ONHAND, ONORDER, COST, "
                                   "BUFFCOST, [MIN], [MAX], FACTOR, VENDOR) VALUES (:I, :T, :D, 'BC', :F, 'M2', :O, 0, :C, "
                                   ":C, :MI, 20, 4, '  V001')"),
                    {{QStringLiteral("I"), item},
                     {QStringLiteral("T"), type},
                     {QStringLiteral("D"), QStringLiteral("Bench stock %1").arg(i)},
                     {QStringLiteral("F"), QStringLiteral("FAMILY %1").arg(i % 50)},
                     {QStringLiteral("O"), double(i % 3 == 0 ? 5 + i % 9 : i % 7)},
                     {QStringLiteral("C"), money(2.5)},
                     {QStringLiteral("MI"), type == 5 ? 10 : 0}});
        if (type == 5 && i % 7 == 0)
            con.execute(QStringLiteral("INSERT INTO ItemCost (Item, Qty, UnitCost, UnitBuff) VALUES (:I, 3, :C, :C)"),
                        {{QStringLiteral("I"), item}, {QStringLiteral("C"), money(2.25)}});
    }
    tx.commit();
}

// Reads every field of every row of `sql`.
void readPlainly(const db::ConnectionPtr &con, const QString &sql)
{
    db::Query q(con, sql);
    // A floor over a report's default dates: from the first of the month.
    if (sql.contains(QLatin1String(":FROM"))) {
        const QDate today = QDate::currentDate();
        q.setParam(QStringLiteral("FROM"), QDate(today.year(), today.month(), 1));
    }
    q.open();
    qint64 n = 0;
    for (; !q.eof(); q.next())
        for (const auto &f : q.fields())
            n += f->asString().size();
    if (n < 0)
        std::printf("%lld\n", static_cast<long long>(n));
}

struct Unit {
    const char *name;
    std::function<std::unique_ptr<TZarnReportBase>(const db::ConnectionPtr &)> dialog;
    QString floor; // the same rows, read plainly
};

// The debtors dialog's report needs its procedure run first.
std::unique_ptr<TZarnReportBase> builtDebtors(const db::ConnectionPtr &con)
{
    auto form = TZarnReportBase::Create<TfrmDebtorsRpt2>(con, nullptr, QStringLiteral("ADMIN"));
    form->Unattended = true;
    form->BuildData();
    while (!form->BuildFailed && !form->tblSalesTemp_.isEmpty())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return form;
}

template <typename Form>
std::unique_ptr<TZarnReportBase> plain(const db::ConnectionPtr &con)
{
    return TZarnReportBase::Create<Form>(con, nullptr, QStringLiteral("ADMIN"));
}

template <typename Form>
std::unique_ptr<TZarnReportBase> details(const db::ConnectionPtr &con)
{
    return TZarnReportBase::Create<Form>(con, nullptr, QStringLiteral("ADMIN"), true);
}

// The history report in its detail choice: each item's location lines.
std::unique_ptr<TZarnReportBase> historyDetail(const db::ConnectionPtr &con)
{
    auto form = TZarnReportBase::Create<TfrmHistoryReport>(con, nullptr, QStringLiteral("ADMIN"));
    form->rgReportType->SetItemIndex(0);
    return form;
}

const Unit kUnits[] = {
    {"integrity", plain<TfrmInvIntegrityRpt>,
     QStringLiteral("SELECT O.NUMBER, O.[DATE], O.TYPE, O.SUBTOTAL, D.EXTEND FROM OE O INNER JOIN OEDET D ON "
                    "(O.NUMBER = D.NUMBER AND O.TYPE = D.TYPE)")},
    {"ready to post", plain<TfrmReadyToPostRpt>,
     QStringLiteral("SELECT O.[DATE], O.ID, O.NUMBER, O.JOBNO, O.SUBTOTAL, O.FEDTAX, O.COMPLETE, C.COMPANY, I.TYPE FROM OE "
                    "O INNER JOIN OEDET D ON O.NUMBER = D.NUMBER AND O.TYPE = D.TYPE INNER JOIN ITEM I ON D.ITEM = I.ITEM "
                    "LEFT OUTER JOIN CUST C ON C.ID = O.ID WHERE O.TYPE = 'I' AND O.POSTED = FALSE")},
    {"measurers", plain<TfrmMeasureRpt>,
     QStringLiteral("SELECT C.COMPANY, C.PHONE, O.NUMBER, O.SALESMAN, O.SHIPTO2, O.SHIPTO4, N.MEASRDESC, J.WSTATUS FROM "
                    "OE O INNER JOIN CUST C ON O.ID = C.ID INNER JOIN JOBQSTATUS J ON O.JOBNO = J.JOBNO LEFT OUTER JOIN "
                    "OENOTE N ON O.TYPE = N.TYPE AND O.NUMBER = N.NUMBER WHERE O.TYPE IN ('Q', 'G') AND O.STATUS = 'W'")},
    {"open purchase orders", plain<TfrmOpenPORpt>,
     QStringLiteral("SELECT I.ID, I.NUMBER, I.[DATE], I.COST, V.COMPANY FROM IP I LEFT OUTER JOIN VEND V ON V.ID = I.ID "
                    "WHERE I.CLOSED = TRUE")},
    {"debtors", builtDebtors,
     QStringLiteral("SELECT A.ID, A.InvNo, A.Amt, A.Type, O.SALESMAN, O.REQDDATE, C.COMPANY, C.ADDR1, C.PHONE FROM AR A "
                    "LEFT OUTER JOIN OE O ON O.NUMBER = A.InvNo AND O.TYPE = 'I' LEFT OUTER JOIN CUST C ON C.ID = A.ID "
                    "UNION ALL SELECT O.ID, O.NUMBER, O.SUBTOTAL, O.TYPE, O.SALESMAN, O.REQDDATE, C.COMPANY, C.ADDR1, "
                    "C.PHONE FROM OE O LEFT OUTER JOIN CUST C ON C.ID = O.ID WHERE O.TYPE IN ('I', 'O', 'C') AND "
                    "O.POSTED = FALSE")},
    {"item sales", plain<TfrmItemsSales>,
     QStringLiteral("SELECT D.TYPE, D.NUMBER, D.QTYSHIP, D.EXTEND, D.COST, O.ID, O.SALESMAN, O.[DATE], C.COMPANY FROM OEDET "
                    "D INNER JOIN OE O ON O.NUMBER = D.NUMBER AND O.TYPE = D.TYPE LEFT OUTER JOIN CUST C ON C.ID = O.ID "
                    "WHERE D.ITEM = 'B-LABOUR' AND O.TYPE IN ('I', 'C') AND O.[DATE] >= :FROM")},
    {"two-level details", details<TfrmSalesByCategoryBySalesPerson>,
     QStringLiteral("SELECT D.ITEM, D.[DESC], D.TYPE, D.NUMBER, D.QTYSHIP, D.QTYORDER, D.PRICE, D.COST, D.SALESCOST, "
                    "O.SALESMAN, O.ENTITY, I.CATEGORY FROM OEDET D INNER JOIN OE O ON D.NUMBER = O.NUMBER AND D.TYPE = "
                    "O.TYPE INNER JOIN ITEM I ON D.ITEM = I.ITEM WHERE D.TYPE IN ('I', 'C') AND O.[DATE] >= :FROM AND "
                    "I.TYPE <> 6")},
    {"customer detail", plain<TfrmSalesByCustomerDetail>,
     QStringLiteral("SELECT O.NUMBER, O.TYPE, O.[DATE], O.SUBTOTAL, O.ENTITY, C.ID, C.COMPANY, D.NUMBER, D.ITEM, D.[DESC], "
                    "D.PRICE, D.COST, D.SALESCOST, D.QTYSHIP, D.QTYORDER, I.ITEM, I.TYPE FROM OE O INNER JOIN CUST C ON "
                    "O.ID = C.ID LEFT OUTER JOIN OEDET D ON D.NUMBER = O.NUMBER AND D.TYPE = O.TYPE LEFT OUTER JOIN ITEM I "
                    "ON I.ITEM = D.ITEM WHERE O.TYPE IN ('I', 'C') AND O.[DATE] >= :FROM")},
    {"sales activity detail", plain<TfrmSalesActD>,
     QStringLiteral("SELECT O.TYPE, O.NUMBER, O.SUBTOTAL, O.COST, O.ID, O.FINANCE, O.INSTALL_P, C.COMPANY, D.ITEM, D.[DESC], "
                    "D.QTYSHIP, D.PRICE, D.COST, I.TYPE FROM OE O INNER JOIN OEDET D ON O.NUMBER = D.NUMBER AND O.TYPE = "
                    "D.TYPE LEFT OUTER JOIN ITEM I ON I.ITEM = D.ITEM LEFT OUTER JOIN CUST C ON C.ID = O.ID WHERE O.TYPE IN "
                    "('I', 'C') AND O.[DATE] >= :FROM")},
    {"document detail", plain<TfrmDocDetail>,
     QStringLiteral("SELECT O.TYPE, O.NUMBER, O.SALESMAN, O.[DATE], O.SUBTOTAL, O.COST, O.SALESCOST, O.JOBNO, O.ENTITY, "
                    "E.[DESC], D.ITEM, D.[DESC], D.EXTEND, D.COST, D.SALESCOST, D.QTYORDER, D.QTYSHIP FROM OE O JOIN OEDET "
                    "D ON D.NUMBER = O.NUMBER AND D.TYPE = O.TYPE LEFT OUTER JOIN ITEM I ON I.ITEM = D.ITEM LEFT OUTER "
                    "JOIN ENTITY E ON E.ENTITY = O.ENTITY WHERE O.TYPE = 'I' AND O.[DATE] >= :FROM AND (I.TYPE IS NULL "
                    "OR I.TYPE <> 6)")},
    {"invoice detail", details<TfrmInvDtlSum>,
     QStringLiteral("SELECT O.TYPE, O.NUMBER, O.ID, O.SALESMAN, O.[DATE], O.SUBTOTAL, O.COST, O.SALESCOST, C.COMPANY, "
                    "D.ITEM, D.[DESC], D.QTYSHIP, D.EXTEND, D.COST, D.SALESCOST FROM OE O LEFT OUTER JOIN CUST C ON C.ID "
                    "= O.ID LEFT OUTER JOIN OEDET D ON D.NUMBER = O.NUMBER AND D.TYPE = O.TYPE LEFT OUTER JOIN ITEM I ON "
                    "I.ITEM = D.ITEM WHERE O.TYPE IN ('I', 'C') AND O.[DATE] >= :FROM AND (I.TYPE IS NULL OR I.TYPE <> 6)")},
    {"item history detail", historyDetail,
     QStringLiteral("SELECT I.ITEM, I.[DESC], I.CLASS, I.UOFMSALES, I.MTD_RCPTS, I.YTD_RCPTS, I.MTD_ISSUE, I.YTD_ISSUE, "
                    "I.MTD_ADJ, I.YTD_ADJ, I.ONHAND, D.MTD_RCPTS, D.YTD_RCPTS, D.MTD_ISSUE, D.YTD_ISSUE, D.ONHAND, "
                    "L.FULLNAME FROM ITEM I LEFT OUTER JOIN ITEMDET D ON D.ITEM = I.ITEM LEFT OUTER JOIN ItemLocations L "
                    "ON L.ID = D.ItemLoc WHERE I.TYPE IN (0, 1, 2, 5)")},
    {"item listing", plain<TfrmItemList>,
     QStringLiteral("SELECT I.ITEM, I.[DESC], I.CLASS, I.COST, I.ONHAND, I.REVACCT, I.INDATE, D.ONHAND, D.INDATE, "
                    "L.FULLNAME FROM ITEM I LEFT OUTER JOIN ITEMDET D ON D.ITEM = I.ITEM LEFT OUTER JOIN ItemLocations L "
                    "ON L.ID = D.ItemLoc WHERE I.TYPE <> 6")},
    {"sales details", plain<TfrmSalesDetails>,
     QStringLiteral("SELECT D.ITEM, D.NUMBER, D.[DESC], D.QTYSHIP, D.EXTEND, O.[DATE], O.ID, I.CLASS, O.ENTITY, C.COMPANY "
                    "FROM OE O INNER JOIN OEDET D ON O.NUMBER = D.NUMBER AND O.TYPE = D.TYPE INNER JOIN ITEM I ON D.ITEM = "
                    "I.ITEM LEFT OUTER JOIN CUST C ON C.ID = O.ID WHERE O.TYPE IN ('I', 'C') AND O.[DATE] >= :FROM AND "
                    "I.TYPE IN (1, 8)")},
    {"salesperson detail", plain<TfrmSalesBySalesperson>,
     QStringLiteral("SELECT O.NUMBER, O.TYPE, O.[DATE], O.SALESMAN, O.ENTITY, D.NUMBER, D.ITEM, D.[DESC], D.PRICE, D.COST, "
                    "D.SALESCOST, D.QTYSHIP, D.QTYORDER, I.ITEM, I.TYPE FROM OE O LEFT OUTER JOIN OEDET D ON D.NUMBER = "
                    "O.NUMBER AND D.TYPE = O.TYPE LEFT OUTER JOIN ITEM I ON I.ITEM = D.ITEM WHERE O.TYPE IN ('I', 'C') AND "
                    "O.[DATE] >= :FROM")},
    {"posted sales", plain<TfrmPostedSales>,
     QStringLiteral("SELECT O.ID, O.NUMBER, O.SALESMAN, O.[DATE], O.SUBTOTAL, O.FEDTAX, O.COST, O.SALESCOMIS, C.COMPANY, "
                    "P.PMTS, P.LASTPAID FROM OE O LEFT OUTER JOIN CUST C ON C.ID = O.ID LEFT OUTER JOIN (SELECT A.INVNO, "
                    "SUM(A.AMT) PMTS, MAX(A.[DATE]) LASTPAID FROM AR A WHERE A.[TYPE] IN ('PA', 'CR') GROUP BY A.INVNO) P "
                    "ON P.INVNO = O.NUMBER WHERE O.TYPE IN ('I', 'C') AND O.POSTED = TRUE AND O.[DATE] >= :FROM")},
    {"stocktake", plain<TfrmIpStkRpt>,
     QStringLiteral("SELECT I.ENTITY, I.ITEM, I.[DESC], I.UOFMSALES, I.ONHAND, I.COST, I.BUFFCOST, I.CLASS, I.BINLOCATION, "
                    "I.SORTKEY, I.SUPPLYLOT, I.LOCALREFNO, I.TYPE FROM ITEM I WHERE I.TYPE IN (1, 5, 8) ORDER BY I.CLASS, "
                    "I.SORTKEY, I.[DESC]")},
    {"requirements", plain<TfrmItemsNeededReport>,
     QStringLiteral("SELECT I.ITEM, I.[DESC], I.UOFMORDERS, I.UOFMSALES, I.ONHAND, I.ONORDER, I.VENDOR, V.COMPANY, I.COST, "
                    "I.[MIN], I.[MAX], I.TYPE, I.FACTOR, (SELECT SUM(R.ONHAND) FROM ITEM R WHERE R.PARENTITEM = I.ITEM) "
                    "ROLLS, (SELECT SUM(D.QTYSHIP) FROM OEDET D WHERE D.ITEM = I.ITEM) RESERVED FROM ITEM I LEFT OUTER JOIN "
                    "VEND V ON V.ID = I.VENDOR WHERE I.TYPE IN (0, 5) AND I.[MIN] > 0 ORDER BY I.VENDOR, I.ITEM")},
};

} // namespace

int main(int argc, char **argv)
{
    bench::BenchDataset shop(argc, argv, {.demo = false, .quiet = true, .logOn = true, .repetitions = kRuns});
    const db::ConnectionPtr con = shop.sys->MainCon();
    {
        db::Transaction tx(*con);
        for (int c = 1; c <= kCustomers; ++c)
            con->execute(QStringLiteral("INSERT INTO CUST (ID, COMPANY, BUSRES, ADDR1, CITY, PHONE) VALUES (:I, :C, TRUE, "
                                        "'1 Bench Road', 'Christchurch', '03 555 0101')"),
                         {{QStringLiteral("I"), pad(c, 6)}, {QStringLiteral("C"), QStringLiteral("Customer %1").arg(c)}});
        con->execute(QStringLiteral("INSERT INTO ITEM (Item, Type, [Desc]) VALUES ('B-ROLL', 1, 'Roll'), ('B-LABOUR', 0, "
                                    "'Labour')"));
        con->execute(QStringLiteral("INSERT INTO VEND (ID, COMPANY) VALUES ('  V001', 'Bench Supplier')"));
        // Two stock locations, so that the stock listings print each
        // item's location lines.
        for (const char *name : {"Bench Shop Floor", "Bench Back Yard"}) {
            con->execute(QStringLiteral("INSERT INTO ItemLocations (ShortName, FullName, DefaultLoc) VALUES (:S, :F, FALSE)"),
                         {{QStringLiteral("S"), QLatin1String(name).mid(6, 5)}, {QStringLiteral("F"), QLatin1String(name)}});
            benchLocations.append(con->scalar(QStringLiteral("SELECT MAX(ID) FROM ItemLocations")).toInt());
        }
        for (int c = 0; c < 20; ++c)
            con->execute(QStringLiteral("INSERT INTO ITEMCLASS (CLASS, CLASSDESC) VALUES (:C, :D)"),
                         {{QStringLiteral("C"), QStringLiteral("B%1").arg(c)},
                          {QStringLiteral("D"), QStringLiteral("Bench class %1").arg(c)}});
        con->execute(QStringLiteral("UPDATE Sys SET MultiLoc = TRUE"));
        con->execute(QStringLiteral("INSERT INTO ITEMCLASS (CLASS, CLASSDESC) VALUES ('BC', 'Bench stock')"));
        tx.commit();
    }
    constexpr int units = int(std::size(kUnits));
    double ours[2][units] = {}, floors[2][units] = {};
    int made = 0;
    for (int s = 0; s < 2; ++s) {
        addDocuments(*con, made, kSizes[s]);
        addItems(*con, made, kSizes[s]);
        addStockItems(*con, made, kSizes[s]);
        made = kSizes[s];
        for (int u = 0; u < units; ++u) {
            const Unit &unit = kUnits[u];
            ours[s][u] = bench::bestOf(
                [&] {
                    auto form = unit.dialog(con);
                    form->Writer().DoReport(100, 0);
                },
                kRuns);
            floors[s][u] = bench::bestOf([&] { readPlainly(con, unit.floor); }, kRuns);
            bench::printSized(unit.name, kSizes[s], ours[s][u]);
            bench::printSized((std::string(unit.name) + " floor").c_str(), kSizes[s], floors[s][u]);
        }
    }
    for (int u = 0; u < units; ++u) {
        bench::printAgainst(kUnits[u].name, ours[1][u], floors[1][u]);
        std::printf("%s growth: %.2f\n", kUnits[u].name, ours[0][u] > 0 ? ours[1][u] / ours[0][u] : 0.0);
    }
    return 0;
}

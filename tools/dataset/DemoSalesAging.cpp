// Ledger writes: the demo's aged sales invoices (AR), written as they stand.
#include "DemoSalesAging.h"
#include "DemoJournal.h"

#include "zarn/base/StrUtil.h"
#include "zarn/base/SysNumbers.h"
#include "zarn/base/TblSys.h"
#include "zarn/db/Transaction.h"
#include "zarn/orders/DemoDocuments.h"
#include "zarn/orders/NewInv.h"

#include <QDate>

namespace zarn::tools {

namespace {

struct AgingInvoice {
    const char *customer, *salesman;
    const char *item;
    double qty;
    int periodsBack; // 0: the current AR period
};

} // namespace

void AddDemoSalesAging(TdmSys &sys, const QDate &today)
{
    db::Connection &con = *sys.MainCon();
    // A sale of last period that nobody was assigned to, and one of this
    // period by a second salesperson (a posting refuses a sale without one).
    const AgingInvoice invoices[] = {
        {"1003", "", "LAB-VINYL", 6, 1},
        {"1004", "Mei Lin Chen", "LAB-CARPET", 14, 0},
    };
    orders::THeadlessEditor editor;
    editor.docType = dtInvoice;
    editor.shipToIndex = 1;
    orders::THeadlessMainWindow mainWindow;
    orders::TdmNewInv dm(sys, editor, mainWindow);
    dm.SetToday(today);
    dm.tblArea_.refresh();
    // Numbers are taken as the shop's setting says, without asking.
    const QVariant manualNumbers = orders::UseDemoAutoNumbers(sys);
    QStringList numbers;
    for (const AgingInvoice &inv : invoices) {
        dm.SetCustomerChoice(RightJustify(QLatin1String(inv.customer), 6));
        dm.NewDocument(dtInvoice, {});
        // The engine wants a salesperson; the unassigned one loses it below.
        dm.tblOE_[QStringLiteral("SALESMAN")].setAsString(*inv.salesman ? QLatin1String(inv.salesman)
                                                                           : QStringLiteral("Karen Whitfield"));
        dm.SetJobNoText(QStringLiteral("1002"));
        dm.SaveHeader();
        dm.AppendLine();
        dm.SetLineItem(QLatin1String(inv.item));
        dm.SetLineInstaller(QStringLiteral("2006"));
        dm.qryOEDet_[QStringLiteral("QtyShip")].setAsFloat(inv.qty);
        dm.PostLine();
        dm.SaveHeader();
        dm.CompleteDocument(true);
        dm.SaveHeader();
        numbers << dm.tblOE_[QStringLiteral("NUMBER")].asString();
    }
    orders::RestoreDemoNumbering(sys, manualNumbers);

    QStringList toPost;
    db::Transaction tx(con);
    for (qsizetype i = 0; i < numbers.size(); ++i) {
        const db::Params key{{QStringLiteral("N"), numbers[i]}};
        const QDate date = con.scalar(QStringLiteral("SELECT P.[START] FROM PERIODS P WHERE P.PERIOD = (SELECT Q.PERIOD "
                                                     "FROM PERIODS Q, Sys S WHERE Q.PERIOD <= S.ARPERIOD ORDER BY "
                                                     "Q.PERIOD DESC LIMIT 1 OFFSET %1)")
                                          .arg(invoices[i].periodsBack))
                               .toDate();
        // Sold on account: the sale is owed in the receivables ledger.
        con.execute(QStringLiteral("UPDATE OE SET ONACCOUNT = TRUE, [DATE] = :D WHERE NUMBER = :N AND [TYPE] = 'I'"),
                    {{QStringLiteral("N"), numbers[i]}, {QStringLiteral("D"), date}});
        // A counter sale that nobody was assigned to, as an older release
        // let it be saved.
        if (!*invoices[i].salesman)
            con.execute(QStringLiteral("UPDATE OE SET SALESMAN = NULL WHERE NUMBER = :N AND [TYPE] = 'I'"), key);
        // This period's sale is posted below, as the clerk posts it.
        if (invoices[i].periodsBack == 0) {
            toPost << numbers[i];
            continue;
        }
        // An earlier period's sale was posted before the books were opened
        // here: the opening balances bring in what it is still owed.
        con.execute(QStringLiteral("UPDATE OE SET POSTED = TRUE WHERE NUMBER = :N AND [TYPE] = 'I'"), key);
        const QVariant customer = con.scalar(QStringLiteral("SELECT ID FROM OE WHERE NUMBER = :N AND [TYPE] = 'I'"), key);
        const db::Money total = db::Money::fromDouble(
            con.scalar(QStringLiteral("SELECT SUBTOTAL + FEDTAX FROM OE WHERE NUMBER = :N AND [TYPE] = 'I'"), key).toDouble());
        con.execute(QStringLiteral("INSERT INTO AR (ID, REFERENCE, INVNO, [DATE], [DESC], BAL, AMT, [TYPE], OEDT, ENTITY, Due, BATCH) "
                                   "SELECT ID, :R, NUMBER, [DATE], :X, :A, :A, 'IN', 'I', ENTITY, :U, 'DEMO' FROM OE "
                                   "WHERE NUMBER = :N AND [TYPE] = 'I'"),
                    {{QStringLiteral("N"), numbers[i]},
                     {QStringLiteral("R"), SysNumbers().NextReference(6)},
                     {QStringLiteral("X"), QStringLiteral("Invoice ") + numbers[i].trimmed()},
                     {QStringLiteral("A"), QVariant::fromValue(total)},
                     {QStringLiteral("U"), date.addDays(20)}});
        const db::Params owed{{QStringLiteral("I"), customer}, {QStringLiteral("A"), QVariant::fromValue(total)}};
        con.execute(QStringLiteral("INSERT INTO CustBal (CUSTID) SELECT :I WHERE NOT EXISTS "
                                   "(SELECT 1 FROM CustBal WHERE CUSTID = :I)"),
                    owed);
        con.execute(QStringLiteral("UPDATE CustBal SET BALANCE = COALESCE(BALANCE, 0) + :A, "
                                   "WIP = COALESCE(WIP, 0) - :A WHERE CUSTID = :I"),
                    owed);
    }
    tx.commit();
    PostDemoDocuments(sys, QStringLiteral("The demo's aged sales of this period"), toPost);
}

} // namespace zarn::tools

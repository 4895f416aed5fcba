#include "DemoOrderDeposit.h"
#include "DemoJournal.h"

#include "zarn/base/TblSys.h"
#include "zarn/db/Money.h"
#include "zarn/db/Query.h"
#include "zarn/db/Table.h"
#include "zarn/orders/PaymentReceipt.h"
#include "zarn/posting/ARPost3.h"

#include <memory>
#include <vector>

namespace zarn::tools {

namespace {

QString dep(const char *s) { return QString::fromLatin1(s); }

} // namespace

QString AddDemoOrderDeposit(TdmSys &sys, const QDate &today)
{
    db::Connection &con = *sys.MainCon();
    // The first open order of this month with work to do and a job, as the
    // uninvoiced orders list takes them, of a customer holding no unapplied
    // payment yet: the payment histories other demo rows tell stay as told.
    const QDate first(today.year(), today.month(), 1);
    db::Query order(sys.MainCon(), dep("SELECT O.NUMBER, O.ID, O.ENTITY, O.SUBTOTAL, O.FEDTAX FROM OE O "
                    "INNER JOIN JOBS J ON J.JOBNO = O.JOBNO INNER JOIN CUST C ON C.ID = O.ID "
                    "WHERE O.[TYPE] = 'O' AND O.[DATE] BETWEEN :F AND :T "
                    "AND EXISTS (SELECT 1 FROM OEDET D INNER JOIN ITEM I ON D.ITEM = I.ITEM "
                    "WHERE D.NUMBER = O.NUMBER AND D.[TYPE] = O.[TYPE] "
                    "AND (D.POSTATUS IN ('R', 'Z') OR I.[TYPE] IN (1, 5, 8))) "
                    "AND NOT EXISTS (SELECT 1 FROM AR A WHERE A.ID = O.ID AND A.[TYPE] = 'UN') "
                    "ORDER BY O.NUMBER"));
    order.setParam(dep("F"), first);
    order.setParam(dep("T"), today);
    order.open();
    if (order.isEmpty())
        return {};
    const QString number = order[dep("NUMBER")].asString(), customer = order[dep("ID")].asString();
    const db::Money amount = db::Money::fromRaw(kDemoOrderDepositCents * (db::Money::Scale / 100));
    const db::Money total = order[dep("SUBTOTAL")].asMoney() + order[dep("FEDTAX")].asMoney();
    // The counter refuses more than is owed on the document.
    if (total < amount)
        return {};
    order.close();

    // Taken at the counter in a batch of its own: the day's payment batches
    // are held, as at another desk, so that the payments they keep waiting
    // for the posting menu stay waiting.
    std::vector<QString> todays;
    {
        db::Query q(sys.MainCon(), dep("SELECT BATCH FROM BATCHTTL WHERE BATCHTYPE = 'PA' AND [DATE] = :D"));
        q.setParam(dep("D"), today);
        for (q.open(); !q.eof(); q.next())
            todays.push_back(q[dep("BATCH")].asString());
    }
    const db::ConnectionPtr desk = sys.MainCon()->clone();
    std::vector<std::unique_ptr<db::Table>> held;
    for (const QString &batch : todays) {
        auto t = std::make_unique<db::Table>(desk, dep("BATCHTTL"));
        t->setFilterCallback([batch](db::DataSet &b) { return b[dep("BATCH")].asString() == batch; });
        t->setFiltered(true);
        t->open();
        if (!t->isEmpty())
            t->edit();
        held.push_back(std::move(t));
    }
    orders::TReceiptPayment p;
    p.customerID = customer;
    p.docNumber = number;
    p.docType = dep("O");
    p.payType = dep("A");
    p.receiptNo = QLatin1String(kDemoOrderDepositReceipt);
    p.amount = amount;
    p.userName = dep("ADMIN");
    p.today = today;
    const orders::TRecordedPayment recorded = orders::RecordCounterPayment(sys, p);
    for (const auto &t : held)
        if (t->state() == db::DataSetState::Edit)
            t->cancel();

    // Its journal printed, then posted by the payment posting: the
    // receivables row given to the order, the customer's credit, the banking
    // row and the ledger lines are the posting's.
    con.execute(dep("UPDATE BATCHTTL SET PRNJRNL = TRUE WHERE BATCH = :B"), {{dep("B"), recorded.batch}});
    PostDemoBatch<posting::TdmARPayPost>(
        sys.MainCon(), dep("The demo's order deposit (batch %1)").arg(recorded.batch.trimmed()), recorded.batch);
    return number;
}

} // namespace zarn::tools

// The demo invoice for printing.

#include "zarn/orders/DemoPrintDocuments.h"

#include "zarn/base/StrUtil.h"
#include "zarn/base/TblSys.h"
#include "zarn/db/Transaction.h"
#include "zarn/orders/DemoDocuments.h"
#include "zarn/orders/NewInv.h"
#include "zarn/orders/DemoPayments.h"

#include <QDate>

namespace zarn::orders {

void AddDemoPrintDocuments(TdmSys &sys, const QDate &today)
{
    db::Connection &con = *sys.MainCon();
    THeadlessEditor editor;
    editor.docType = dtInvoice;
    editor.shipToIndex = 1;
    THeadlessMainWindow mainWindow;
    TdmNewInv dm(sys, editor, mainWindow);
    dm.SetToday(today);
    dm.tblArea_.refresh();
    // The number is taken as the shop's setting says, without asking.
    const QVariant manualNumbers = UseDemoAutoNumbers(sys);

    dm.SetCustomerChoice(RightJustify(QStringLiteral("1001"), 6));
    dm.NewDocument(dtInvoice, {});
    dm.tblOE_[QStringLiteral("SALESMAN")].setAsString(QStringLiteral("Hemi Walker"));
    dm.SetJobNoText(QStringLiteral("1001"));
    dm.SaveHeader();
    const struct {
        const char *item;
        double qty;
        const char *installer;
    } lines[] = {{"KIT-CPT-LAY", 12, "2006"}, {"ASPEN-OAT", 9.5, ""}, {"UND-RUBBER11", 9.5, ""}};
    for (const auto &l : lines)
        AppendDemoLine(dm, dtInvoice, l.item, l.qty, l.installer);
    dm.SaveHeader();
    const QString number = dm.tblOE_[QStringLiteral("NUMBER")].asString();
    const QString customer = dm.tblOE_[QStringLiteral("ID")].asString();

    // The carpet goes to two rooms.
    db::DataSet &l = dm.qryOEDet_;
    for (l.first(); !l.eof(); l.next()) {
        if (l[QStringLiteral("Item")].asString().trimmed() != QLatin1String("ASPEN-OAT"))
            continue;
        dm.ShowCutTotal();
        const struct {
            double qty;
            const char *where;
        } cuts[] = {{5.5, "Lounge"}, {4.0, "Hall"}};
        for (const auto &c : cuts) {
            dm.qryItemCuts_.append();
            dm.qryItemCuts_[QStringLiteral("Quantity")].setAsFloat(c.qty);
            dm.qryItemCuts_[QStringLiteral("LocnDesc")].setAsString(QLatin1String(c.where));
            dm.qryItemCuts_.post();
        }
        break;
    }
    dm.SaveHeader();
    RestoreDemoNumbering(sys, manualNumbers);

    // A cheque deposit taken at the counter, in today's payment batch as the
    // counter makes it, not posted yet.
    RecordDemoInvoicePayment(sys, customer, number, QStringLiteral("C"), QLatin1String(kDemoPrintDeposit),
                             db::Money(500), today);

    // The printed notes.
    db::Transaction tx(con);
    const db::Params key{{QStringLiteral("N"), number}, {QStringLiteral("D"),
                          QStringLiteral("Furniture to be moved before the fitters arrive at 8 am.")}};
    if (con.execute(QStringLiteral("UPDATE OENOTE SET DOCDESC = :D WHERE NUMBER = :N AND TYPE = 'I'"), key) == 0)
        con.execute(QStringLiteral("INSERT INTO OENOTE (TYPE, NUMBER, DOCDESC) VALUES ('I', :N, :D)"), key);
    // The carpet was ordered from the mill for this job: the open purchase
    // order of it, which the file information shows.
    con.execute(QStringLiteral("UPDATE OEDet SET PONumber = (SELECT MIN(P.NUMBER) FROM IP P INNER JOIN IPDet D ON "
                               "D.NUMBER = P.NUMBER WHERE D.ITEM = :I AND P.CLOSED = FALSE) "
                               "WHERE Number = :N AND Type = 'I' AND Item = :I"),
                {{QStringLiteral("N"), number}, {QStringLiteral("I"), RightJustify(QStringLiteral("ASPEN-OAT"), 15)}});
    tx.commit();
}

} // namespace zarn::orders

// One program of a race between programs on one dataset, through the document
// data module as an editor would use it. It says "ready", waits for a line on
// its input (so that every program starts at once), does its one thing and
// prints what became of it:
//   make PATH LETTER CUSTOMER ITEM   a new document of that kind with one line
//                                    of the item: "saved NUMBER SUBTOTAL" or
//                                    "failed MESSAGE"
//   complete PATH NUMBER             opens the invoice in edit before it says
//                                    "ready", as on a user's screen, then ticks
//                                    it complete: "completed" or "refused
//                                    MESSAGE", after "checked" once the
//                                    completion has read the stock and, on
//                                    SQLite, "waiting" once it waits for
//                                    another program's write
//   status PATH NUMBER CODE          gives the quote that status and saves it:
//                                    "saved NUMBER" or "failed MESSAGE"
//   uncomplete PATH NUMBER MS        as complete, unticking it after MS
//                                    milliseconds, and taking a while inside
//                                    its unit: "uncompleted" or "refused
//                                    MESSAGE"
//   claim PATH NUMBER MS             after MS milliseconds marks the invoice
//                                    posted as a posting claims it (only
//                                    while unposted and complete): "posted"
//                                    or "passed"
//   change PATH NUMBER WHAT          opens the invoice and changes it, WHAT
//                                    being uncomplete, reprice, addline or
//                                    editline: "changed" or "refused MESSAGE"
//   delete PATH NUMBER               opens the invoice before it says
//                                    "ready", then kills it as a user who
//                                    answers Yes and gives a reason:
//                                    "deleted" or "refused MESSAGE"
//   deposit PATH CUSTOMER NUMBER REF offers the customer's deposits for the
//                                    invoice before it says "ready", then
//                                    gives it deposit REF: "given" or
//                                    "refused MESSAGE"

#include "zarn/base/TblSys.h"
#include "zarn/common/ZarnException.h"
#include "zarn/base/StrUtil.h"
#include "zarn/db/Connection.h"
#include "zarn/db/Transaction.h"
#include "zarn/orders/NewInv.h"
#include "zarn/orders/OrderDialogs.h"
#include "zarn/orders/OrderEntryDialogs.h"
#include "zarn/test/RacerProgram.h"
#include "zarn/ui/Prompt.h"

#include <QApplication>
#include <QThread>

using namespace zarn;

using zarn::test::describe;
using zarn::test::say;

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    const QString mode = args.value(1);
    // Questions are answered as a user who does not know would: Cancel.
    ui::ScopedScriptedPrompter prompts;
    const std::unique_ptr<TdmSys> sys = zarn::test::openRacerDataset(args.value(2));
    if (!sys)
        return 1;
    orders::THeadlessEditor editor;
    orders::THeadlessMainWindow mainWindow;
    orders::TdmNewInv dm(*sys, editor, mainWindow);
    const bool completing = mode == QLatin1String("complete") || mode == QLatin1String("uncomplete");
    if (completing) {
        editor.docType = dtInvoice;
        try {
            if (!dm.OpenDocument(args.value(3), dtInvoice)) {
                say(QStringLiteral("refused no such invoice"));
                return 1;
            }
            // After "go" nothing but the completion's own unit writes.
            dm.EditHeader();
        } catch (const std::exception &e) {
            say(QStringLiteral("failed ") + describe(e));
            return 1;
        }
        dm.onCompletionChecked = [] { say(QStringLiteral("checked")); };
        if (mode == QLatin1String("uncomplete"))
            dm.onCompletionWrites = [] { QThread::msleep(150); };
    }
    const bool deleting = mode == QLatin1String("delete");
    if (deleting) {
        editor.docType = dtInvoice;
        if (!dm.OpenDocument(args.value(3), dtInvoice)) {
            say(QStringLiteral("refused no such invoice"));
            return 1;
        }
        orders::OrderDialogAnswers().deleteOverride = [](const QString &) { return true; };
        orders::OrderDialogAnswers().deleteDocument = [](const QString &, const QString &, const QString &) { return true; };
        prompts->addAnswers({QStringLiteral("yes")});
    }
    std::unique_ptr<orders::TfrmPayTransfer> deposits;
    if (mode == QLatin1String("deposit"))
        deposits = std::make_unique<orders::TfrmPayTransfer>(sys->MainCon(), args.value(3), QStringLiteral("I"),
                                                             RightJustify(args.value(4), 8));
    zarn::test::readyThenWaitForGo();
    const bool refusable = completing || deleting || deposits || mode == QLatin1String("change");
    const QString result = refusable ? QStringLiteral("refused ") : QStringLiteral("failed ");
    try {
        if (mode == QLatin1String("make")) {
            const TDocType kind = GetDocType(args.value(3));
            editor.docType = kind;
            dm.SetCustomerChoice(args.value(4));
            dm.NewDocument(kind);
            dm.tblOE_[QStringLiteral("SALESMAN")].setAsString(QStringLiteral("Test Seller"));
            dm.SetJobNoText(QStringLiteral("j1"));
            if (kind == dtQuote)
                dm.tblOE_[QStringLiteral("STATUS")].setAsString(QStringLiteral("P"));
            dm.SaveHeader();
            dm.AppendLine();
            dm.SetLineItem(args.value(5));
            dm.qryOEDet_[CountsQtyShip(kind) ? QStringLiteral("QtyShip") : QStringLiteral("QtyOrder")].setAsFloat(1);
            dm.PostLine();
            dm.EditHeader();
            dm.SaveHeader();
            say(QStringLiteral("saved %1 %2").arg(dm.tblOE_[QStringLiteral("NUMBER")].asString().trimmed(),
                                                  dm.tblOE_[QStringLiteral("SUBTOTAL")].asMoney().toString()));
            return 0;
        }
        if (mode == QLatin1String("status")) {
            editor.docType = dtQuote;
            if (!dm.OpenDocument(args.value(3), dtQuote)) {
                say(QStringLiteral("failed no such quote"));
                return 1;
            }
            dm.EditHeader();
            dm.tblOE_[QStringLiteral("STATUS")].setAsString(args.value(4));
            dm.SaveHeader();
            say(QStringLiteral("saved ") + args.value(3));
            return 0;
        }
        if (completing) {
            const bool ticked = mode == QLatin1String("complete");
            QThread::msleep(args.value(4).toULong());
            dm.CompleteDocument(ticked);
            say(ticked ? QStringLiteral("completed") : QStringLiteral("uncompleted"));
            return 0;
        }
        if (mode == QLatin1String("claim")) {
            QThread::msleep(args.value(4).toULong());
            db::Connection &con = *sys->MainCon();
            db::Transaction tx(con);
            const int claimed = con.execute(QStringLiteral("UPDATE OE SET POSTED = :T WHERE NUMBER = :N AND TYPE = 'I' "
                                                           "AND POSTED = :F AND COMPLETE = :T"),
                                            {{QStringLiteral("T"), true},
                                             {QStringLiteral("F"), false},
                                             {QStringLiteral("N"), RightJustify(args.value(3), 8)}});
            tx.commit();
            say(claimed ? QStringLiteral("posted") : QStringLiteral("passed"));
            return 0;
        }
        if (deleting) {
            if (dm.DeleteDocument()) {
                say(QStringLiteral("deleted"));
                return 0;
            }
            const auto &shown = prompts->records();
            say(QStringLiteral("refused ") + (shown.isEmpty() ? QString() : QString::number(shown.last().number) + QLatin1Char(' ') + shown.last().text));
            return 1;
        }
        if (deposits) {
            deposits->Toggle(args.value(5));
            deposits->Transfer();
            say(QStringLiteral("given"));
            return 0;
        }
        if (mode == QLatin1String("change")) {
            editor.docType = dtInvoice;
            if (!dm.OpenDocument(args.value(3), dtInvoice)) {
                say(QStringLiteral("failed no such invoice"));
                return 1;
            }
            const QString what = args.value(4);
            if (what == QLatin1String("uncomplete")) {
                dm.CompleteDocument(false);
            } else if (what == QLatin1String("reprice")) {
                dm.EditHeader();
                dm.RepriceToTotal(dm.tblOE_[QStringLiteral("SUBTOTAL")].asMoney(), db::Money(1));
            } else if (what == QLatin1String("addline")) {
                dm.AppendLine();
                dm.SetLineItem(QStringLiteral("TLAB"));
                dm.qryOEDet_[QStringLiteral("QtyShip")].setAsFloat(1);
                dm.PostLine();
            } else if (what == QLatin1String("editline")) {
                dm.qryOEDet_.first();
                dm.qryOEDet_.edit();
                dm.qryOEDet_[QStringLiteral("QtyShip")].setText(QStringLiteral("1"));
                dm.PostLine();
            } else {
                say(QStringLiteral("failed no such change"));
                return 1;
            }
            say(QStringLiteral("changed"));
            return 0;
        }
    } catch (const std::exception &e) {
        say(result + describe(e));
        return 1;
    }
    return 2;
}

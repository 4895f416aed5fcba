// The demo shop's books posted whole, as a new user posts them from the
// programs' menus: the order-entry invoices, the AR invoice and payment
// batches and the GL journals. What posting refuses says which document and
// what to do; the same demo lists and posts in the same order on every
// backend; and afterwards the ledgers agree with one another.
#include "zarn/posting/ARPost3.h"
#include "zarn/posting/GLPost3.h"
#include "zarn/posting/OEPost3.h"

#include "DemoOEDocuments.h"
#include "zarn/base/StrUtil.h"
#include "zarn/picklists/BatchPick.h"
#include "zarn/posting/PostingCommon.h"
#include "zarn/test/Pictures.h"
#include "zarn/test/ShopDataset.h"
#include "zarn/ui/DataControls.h"
#include "zarn/ui/Prompt.h"

#include <QAbstractItemModel>
#include <QLabel>
#include <QListView>
#include <QTableView>
#include <algorithm>
#include <gtest/gtest.h>

namespace zarn::posting {
namespace {

class DemoBooks : public ::testing::Test {
protected:
    // The Order Entry tools' demo invoice put a cent off, as an older release
    // left it: the posting refuses it until the integrity report corrects it.
    DemoBooks() : con(ds.connect()) { test::ShopDataset::PutDemoToolsInvoiceACentOff(*con); }

    QVariant value(const QString &sql, const db::Params &p = {}) { return con->scalar(sql, p); }
    double money(const QString &sql, const db::Params &p = {}) { return value(sql, p).toDouble(); }
    int count(const QString &sql, const db::Params &p = {}) { return value(sql, p).toInt(); }
    QStringList column(const QString &sql, const db::Params &p = {})
    {
        db::Query q(con, sql);
        for (auto it = p.begin(); it != p.end(); ++it)
            q.setParam(it.key(), it.value());
        q.open();
        QStringList out;
        for (; !q.eof(); q.next())
            out << q.fields().at(0)->asString().trimmed();
        return out;
    }
    QString errors() const
    {
        QStringList out;
        if (form)
            for (const TLine &l : form->Log())
                if (l.Kind == TLine::Error)
                    out << l.Text;
        return out.join(QLatin1Char('\n'));
    }

    // Posting > All of Order Entry, the confirmation answered OK.
    bool postOEAll()
    {
        ui::ScopedScriptedPrompter script({QStringLiteral("ok")});
        form = std::make_unique<TfrmPostingCommon>();
        TdmOEPostPick pick(ds.path(), con);
        pick.SetUserName(QStringLiteral("ADMIN"));
        pick.SetSilent(true);
        pick.SetPostingForm(form.get());
        return pick.Run(TdmOEPostPick::All);
    }
    template <typename Controller>
    bool post(const QString &batch)
    {
        form = std::make_unique<TfrmPostingCommon>();
        Controller controller(batch, QStringLiteral("ADMIN"), ds.path(), true, form.get(), con);
        controller.Open();
        return controller.Loaded() && controller.Execute();
    }

    // The control account's balance in the general ledger, and what the
    // receivables ledger is owed: open documents less unapplied payments.
    double arControl()
    {
        return money(QStringLiteral("SELECT COALESCE(SUM(G.DEBIT), 0) - COALESCE(SUM(G.CREDIT), 0) FROM GL G "
                                    "INNER JOIN Sys S ON G.ACCT = S.ARACCT"));
    }
    double receivables()
    {
        return money(QStringLiteral("SELECT COALESCE(SUM(CASE WHEN \"TYPE\" IN ('IN', 'LC') THEN BAL "
                                    "WHEN \"TYPE\" = 'UN' THEN -BAL ELSE 0 END), 0) FROM AR"));
    }

    // Corrects the cent-off line and subtotal of the Order Entry tools' demo
    // invoice as the Integrity Report does.
    void correctAsTheIntegrityReportDoes()
    {
        const db::Params inv{{QStringLiteral("N"), RightJustify(QLatin1String(tools::kDemoToolsInvoice), 8)}};
        con->execute(QStringLiteral("UPDATE OEDet SET Extend = ROUND(Price * QtyShip, 2) WHERE Number = :N AND "
                                    "\"Type\" = 'I'"),
                     inv);
        con->execute(QStringLiteral("UPDATE OE SET SUBTOTAL = (SELECT SUM(D.Extend) FROM OEDet D WHERE D.Number = :N AND "
                                    "D.\"Type\" = 'I') WHERE NUMBER = :N AND \"TYPE\" = 'I'"),
                     inv);
    }

    test::ShopDataset ds;
    db::ConnectionPtr con;
    std::unique_ptr<TfrmPostingCommon> form;
};

// Before the Integrity Report, Posting > All is refused whole, and the
// window says so without its details: which document, what is wrong with it
// and where it is corrected.
TEST_F(DemoBooks, BeforeTheIntegrityReportThePostingWindowNamesTheDocumentAndTheWayToCorrectIt)
{
    const int posted = count(QStringLiteral("SELECT COUNT(*) FROM OE WHERE POSTED = TRUE"));
    const int glRows = count(QStringLiteral("SELECT COUNT(*) FROM GL"));
    EXPECT_FALSE(postOEAll());
    {
        ui::ScopedScriptedPrompter script({QStringLiteral("ok"), QStringLiteral("ok")});
        form->Finish();
        ASSERT_FALSE(script->records().isEmpty());
        EXPECT_EQ(script->records()[0].number, 17326) << "the failure is told as a message too";
    }
    const QLabel *reason = form->Reason();
    ASSERT_NE(reason, nullptr);
    EXPECT_TRUE(reason->isVisibleTo(form.get()));
    EXPECT_FALSE(form->LogList()->isVisibleTo(form.get())) << "read without the details";
    const QString text = reason->text();
    EXPECT_TRUE(text.startsWith(QStringLiteral("Invoice %1 cannot be posted: ").arg(QLatin1String(tools::kDemoToolsInvoice))))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("The extension "))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Sales > Post Invoices/Credits > Integrity Report > All")))
        << text.toStdString();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM OE WHERE POSTED = TRUE")), posted);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM GL")), glRows);
}

// Posting > All of the demo after the Integrity Report: the window's log,
// read as its list shows it, is every line the run logged, in order, the
// last one current; a clean run then closes the window.
TEST_F(DemoBooks, ThePostingWindowsLogListsEveryLineTheRunLoggedInOrder)
{
    correctAsTheIntegrityReportDoes();
    const QStringList waiting = column(QStringLiteral("SELECT NUMBER FROM OE WHERE \"TYPE\" = 'I' AND COMPLETE = TRUE AND "
                                                      "POSTED = FALSE ORDER BY NUMBER"));
    ASSERT_FALSE(waiting.isEmpty());
    ASSERT_TRUE(postOEAll()) << errors().toStdString();
    QStringList logged;
    for (const TLine &line : form->Log())
        logged << line.Text;
    const QStringList rows = test::rowTexts(*form->LogList());
    EXPECT_EQ(rows, logged);
    for (const QString &number : waiting)
        EXPECT_FALSE(rows.filter(number).isEmpty()) << number.toStdString() << " is named in the log";
    ASSERT_FALSE(rows.isEmpty());
    const QModelIndex current = form->LogList()->currentIndex();
    EXPECT_EQ(current.row(), rows.size() - 1);
    EXPECT_EQ(current.data().toString(), rows.last());
    form->Finish();
    EXPECT_FALSE(form->isVisible());
    EXPECT_FALSE(form->HadError());
}

// "Available Batches" of Post Payments, by description as it opens: the
// counter's batch, which has none, first on every backend.
TEST_F(DemoBooks, TheBatchListPutsTheBatchWithoutADescriptionFirst)
{
    const QStringList batches = column(QStringLiteral("SELECT BATCH FROM BATCHTTL WHERE BATCHTYPE = 'PA' ORDER BY BATCH"));
    ASSERT_GE(batches.size(), 2);
    auto dlg = picklists::TfrmBatchDlg::CreateOnConnection(QStringLiteral("PA"), false, false, false, con);
    const QAbstractItemModel *model = dlg->dbgAvail->model();
    ASSERT_EQ(model->rowCount(), batches.size());
    QStringList descriptions;
    for (int r = 0; r < model->rowCount(); ++r)
        descriptions << model->index(r, 1).data().toString().trimmed();
    EXPECT_TRUE(descriptions.first().isEmpty()) << descriptions.join(QLatin1Char('|')).toStdString();
    QStringList sorted = descriptions;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(descriptions, sorted);
}

// Every batch of the fresh demo posted, as the programs' menus post them
// (the cent-off invoice corrected first, as the README says): the general
// ledger balances, its receivables control account holds what the
// receivables ledger is owed, every payment stood in a batch with a header,
// the account totals moved by what was posted, every GL row has a reference
// of its own, and the receivables references follow the invoices' numbers.
TEST_F(DemoBooks, EverythingPostedLeavesTheLedgersInAgreement)
{
    // The fresh demo.
    EXPECT_GT(count(QStringLiteral("SELECT COUNT(*) FROM PAYMENTS")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM PAYMENTS P WHERE NOT EXISTS (SELECT 1 FROM BATCHTTL B WHERE "
                                   "B.BATCH = P.BATCH AND B.BATCHTYPE = 'PA')")),
              0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM AR A INNER JOIN OE O ON O.NUMBER = A.INVNO AND O.\"TYPE\" = 'I' "
                                   "WHERE A.OEDT = 'I' AND A.\"TYPE\" = 'IN' AND O.ONACCOUNT = FALSE")),
              0)
        << "a cash sale stands in receivables";
    const QString start = value(QStringLiteral("SELECT RPTPDSTART FROM Sys")).toString().trimmed();
    ASSERT_FALSE(start.isEmpty());
    EXPECT_NEAR(arControl(), receivables(), 0.005);
    EXPECT_GT(receivables(), 0.0);

    correctAsTheIntegrityReportDoes();
    // The lowest invoice waiting, changed since it was made: a server may
    // now hold it after the others.
    con->execute(QStringLiteral("UPDATE OE SET POSTED = FALSE WHERE \"TYPE\" = 'I' AND NUMBER = (SELECT MIN(NUMBER) "
                                "FROM OE WHERE \"TYPE\" = 'I' AND COMPLETE = TRUE AND POSTED = FALSE)"));
    const double curDR = money(QStringLiteral("SELECT COALESCE(SUM(CURDR), 0) FROM Acct"));
    const double curCR = money(QStringLiteral("SELECT COALESCE(SUM(CURCR), 0) FROM Acct"));
    const double lastRef = money(QStringLiteral("SELECT COALESCE(MAX(REF), 0) FROM GL"));
    const QStringList waiting = column(QStringLiteral("SELECT NUMBER FROM OE WHERE \"TYPE\" = 'I' AND COMPLETE = TRUE AND "
                                                      "POSTED = FALSE AND ONACCOUNT = TRUE ORDER BY NUMBER"));
    ASSERT_GE(waiting.size(), 2);

    ASSERT_TRUE(postOEAll()) << errors().toStdString();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM OE WHERE \"TYPE\" IN ('I', 'C') AND COMPLETE = TRUE AND "
                                   "POSTED = FALSE")),
              0);
    // The receivables references follow the documents' numbers.
    QStringList byReference;
    for (const QString &n : column(QStringLiteral("SELECT INVNO FROM AR WHERE OEDT = 'I' AND \"TYPE\" = 'IN' "
                                                  "ORDER BY REFERENCE")))
        if (waiting.contains(n))
            byReference << n;
    EXPECT_EQ(byReference, waiting);

    ASSERT_TRUE(post<TdmARInvPost>(QStringLiteral("       2"))) << errors().toStdString();
    for (const QString &batch : column(QStringLiteral("SELECT BATCH FROM BATCHTTL WHERE BATCHTYPE = 'PA' ORDER BY BATCH")))
        ASSERT_TRUE(post<TdmARPayPost>(batch.rightJustified(8))) << batch.toStdString() << errors().toStdString();
    // The journals printed, as Entry > General Journal marks them.
    con->execute(QStringLiteral("UPDATE BATCHTTL SET PRNJRNL = TRUE WHERE BATCHTYPE = 'GL'"));
    for (const QString &batch : column(QStringLiteral("SELECT BATCH FROM BATCHTTL WHERE BATCHTYPE = 'GL' ORDER BY BATCH")))
        ASSERT_TRUE(post<TdmGLPost3>(batch.rightJustified(8))) << batch.toStdString() << errors().toStdString();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM BATCHTTL WHERE BATCHTYPE IN ('AR', 'PA', 'GL')")), 0);

    EXPECT_NEAR(money(QStringLiteral("SELECT SUM(DEBIT) FROM GL")), money(QStringLiteral("SELECT SUM(CREDIT) FROM GL")),
                0.005);
    EXPECT_NEAR(arControl(), receivables(), 0.005);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM PAYMENTS P WHERE NOT EXISTS (SELECT 1 FROM BATCHTTL B WHERE "
                                   "B.BATCH = P.BATCH)")),
              0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(DISTINCT REF) FROM GL")), count(QStringLiteral("SELECT COUNT(*) FROM GL")));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(DISTINCT BATCH) FROM GL")),
              count(QStringLiteral("SELECT COUNT(*) FROM PstdGLBatch")));
    // The account totals moved by what was posted in the reporting period.
    const db::Params posted{{QStringLiteral("R"), lastRef}, {QStringLiteral("P"), start}};
    const double debits = money(QStringLiteral("SELECT SUM(DEBIT) FROM GL WHERE REF > :R AND PERIOD = :P"), posted);
    const double credits = money(QStringLiteral("SELECT SUM(CREDIT) FROM GL WHERE REF > :R AND PERIOD = :P"), posted);
    EXPECT_GT(debits, 0.0);
    EXPECT_NEAR(money(QStringLiteral("SELECT SUM(CURDR) FROM Acct")) - curDR, debits, 0.005);
    EXPECT_NEAR(money(QStringLiteral("SELECT SUM(CURCR) FROM Acct")) - curCR, credits, 0.005);
}

} // namespace
} // namespace zarn::posting

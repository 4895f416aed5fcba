// Order-entry invoice posting on the demo shop: line amounts, the checks
// that decide whether a document may post, the statements a posting writes
// and the selection and confirmation of a run.
#include "zarn/posting/ARPost3.h"
#include "zarn/posting/OEPost3.h"

#include "zarn/base/LogonTicket.h"
#include "zarn/base/SmallDialogs.h"
#include "zarn/base/TblSys.h"
#include "zarn/base/Posting.h"
#include "zarn/db/DataSet.h"
#include "zarn/db/Query.h"
#include "zarn/common/Format.h"
#include "zarn/common/Messages.h"
#include "zarn/posting/ADSDataAccess.h"
#include "zarn/posting/PostingCommon.h"
#include "zarn/posting/SysObj.h"
#include "zarn/test/Readable.h"
#include "zarn/test/ShopDataset.h"
#include "zarn/test/WatchedStatements.h"
#include "DemoOEDocuments.h"
#include "zarn/base/StrUtil.h"
#include "zarn/ui/Prompt.h"

#include <QDate>
#include <QLabel>
#include <QTimer>
#include <QDir>
#include "zarn/common/DocTypes.h"
#include <functional>
#include <map>
#include <vector>
#include <optional>
#include <stdexcept>
#include <gtest/gtest.h>

namespace zarn::posting {

using sqlstatements::TSQLLines;
namespace {

using db::Money;

// Answers only the tax rates the line amounts need.
class RatesOnly : public TdmCustomDataAccess {
public:
    bool GetGSTRate(const QString &code, Money &rate) override
    {
        if (code == QLatin1String("G"))
            rate = Money::fromDouble(12.5);
        else if (code == QLatin1String("S"))
            rate = Money(15);
        else
            return false;
        return true;
    }
};

class CodeBatch : public TCustomOEInvBatch {
protected:
    std::unique_ptr<TCustomGLBatch> CreateGLBatch() override { return nullptr; }
    std::unique_ptr<TCustomARBatch> CreateARBatch() override { return nullptr; }
};

TEST(OELineAmounts, TaxAndNetOfInclusiveAndExclusivePrices)
{
    struct Case {
        const char *name;
        bool taxIncl;
        const char *code;
        double price, rounding, qty;
        double net, tax;
    };
    const Case cases[] = {
        {"inclusive 12.5 percent with rounding", true, "G", 10.00, 0.0025, 3, 29.99, 3.7492},
        {"exclusive 15 percent", false, "S", 10.00, 0, 3, 30.00, 4.5000},
        {"exclusive credit note", false, "S", 10.00, 0, -3, -30.00, -4.5000},
        {"no tax code", false, "", 10.00, 0, 3, 30.00, 0},
    };
    RatesOnly rates;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        CodeBatch batch;
        batch.SetDataAccess(&rates);
        TOEInvoice *doc = batch.AddInvoice();
        doc->TaxIncl = c.taxIncl;
        TOEDetail *line = doc->AddDetail();
        line->SetTaxable(QLatin1String(c.code));
        line->SetPrice(Money::fromDouble(c.price));
        line->SetRounding(Money::fromDouble(c.rounding));
        line->SetQtyShip(Money::fromDouble(c.qty));
        EXPECT_EQ(line->NetAmount(), Money::fromDouble(c.net));
        EXPECT_EQ(line->LineTax(), Money::fromDouble(c.tax));
        // The document's tax line follows the line.
        const Money kept = doc->TaxLines().Count() ? doc->TaxLines().Item(0)->TaxAmount() : Money();
        EXPECT_EQ(kept, Money::fromDouble(c.tax));
    }
}

TEST(OEDocumentOrder, AnInvoiceBeforeALowerCreditNoteIsExchanged)
{
    struct Case {
        const char *firstType, *firstNumber, *secondType, *secondNumber;
        bool exchanged;
    };
    const Case cases[] = {
        {"I", "0000012", "C", "0000011", true},
        {"I", "0000011", "C", "0000012", false},
        {"C", "0000012", "I", "0000011", false},
    };
    for (const Case &c : cases) {
        CodeBatch batch;
        TOEInvoice *a = batch.AddInvoice();
        a->Type = QLatin1String(c.firstType);
        a->Number = QLatin1String(c.firstNumber);
        TOEInvoice *b = batch.AddInvoice();
        b->Type = QLatin1String(c.secondType);
        b->Number = QLatin1String(c.secondNumber);
        EXPECT_EQ(batch.CompareLines(*a, *b), c.exchanged) << c.firstNumber << " " << c.secondNumber;
        batch.SortLines();
        EXPECT_EQ(batch.Invoice(0) == b, c.exchanged);
    }
}

// The demo shop with its completed invoice for customer 1006 (a stock item
// issued from two cost layers, one from one layer, a labour line), posted in
// the AR period the dataset was made in.
class OEPosting : public ::testing::Test {
protected:
    OEPosting() : con(ds.connect())
    {
        // The Order Entry tools' demo invoice is left to the tools' tests:
        // these runs post the others.
        con->execute(QStringLiteral("UPDATE OE SET Complete = FALSE WHERE \"Type\" = 'I' AND Number = :N"),
                     {{QStringLiteral("N"), RightJustify(QLatin1String(tools::kDemoToolsInvoice), 8)}});
        invoice = value(QStringLiteral("SELECT Number FROM OE WHERE \"Type\" = 'I' AND ID = '  1006' AND "
                                       "Complete = TRUE AND Posted = FALSE")).toString();
        customer = value(QStringLiteral("SELECT ID FROM OE WHERE \"Type\" = 'I' AND Number = :N"),
                         {{QStringLiteral("N"), invoice}}).toString();
    }
    QVariant value(const QString &sql, const db::Params &p = {}) { return con->scalar(sql, p); }
    double money(const QString &sql, const db::Params &p = {}) { return value(sql, p).toDouble(); }
    void exec(const QString &sql, const db::Params &p = {}) { con->execute(sql, p); }
    // The customer's completed invoice not yet posted.
    QString unpostedOf(const char *customer)
    {
        return value(QStringLiteral("SELECT Number FROM OE WHERE \"Type\" = 'I' AND ID = :C AND Complete = TRUE AND "
                                    "Posted = FALSE"),
                     {{QStringLiteral("C"), QLatin1String(customer)}})
            .toString();
    }

    // Runs the selection in `mode` on this test's connection, silently, the
    // confirmation answered by `answers`.
    bool run(int mode, const QStringList &answers = {QStringLiteral("ok")})
    {
        ui::ScopedScriptedPrompter script(answers);
        form = std::make_unique<TfrmPostingCommon>();
        TdmOEPostPick pick(ds.path(), con);
        pick.SetUserName(QStringLiteral("ADMIN"));
        pick.SetSilent(true);
        pick.SetPostingForm(form.get());
        const bool result = pick.Run(mode);
        records = script->records();
        return result;
    }
    QStringList log(int kind = -1) const
    {
        QStringList out;
        if (form)
            for (const TLine &l : form->Log())
                if (kind < 0 || l.Kind == kind)
                    out << l.Text;
        return out;
    }
    // Loads the documents given into a batch on the controller's objects.
    std::unique_ptr<TdmOEPost> controllerFor(const TOEDocList &docs)
    {
        form = std::make_unique<TfrmPostingCommon>();
        auto c = std::make_unique<TdmOEPost>(QStringLiteral("ADMIN"), false, true, docs, ds.path(), form.get(), con);
        c->Open();
        return c;
    }

    test::ShopDataset ds;
    db::ConnectionPtr con;
    QString invoice, customer;
    std::unique_ptr<TfrmPostingCommon> form;
    QList<ui::PromptRecord> records;
};

// The refusal `check` raises; empty when it passes.
QString refusal(const std::function<bool()> &check)
{
    try {
        return check() ? QString() : QStringLiteral("false");
    } catch (const EZarnException &e) {
        return e.message();
    }
}

// A run reads its documents a block at a time by their numbers. On a
// server, with a shop's documents beside the demo's, such a block is read
// through the documents' key, not by scanning every document.
TEST_F(OEPosting, ABlockOfTheRunsDocumentsIsReadByKeyOnAServer)
{
    if (!ds.isPostgres())
        GTEST_SKIP() << "SQLite reads a list of keys by its index whatever the table's size";
    con->execute(QStringLiteral("INSERT INTO OE (NUMBER, TYPE, ID, POSTED, COMPLETE) SELECT LPAD(CAST(500000 + G AS TEXT), 8), "
                                "'I', :C, FALSE, TRUE FROM generate_series(1, 12000) G"),
                 {{QStringLiteral("C"), customer}});
    con->execute(QStringLiteral("ANALYZE OE"));
    // The server's plan of the block's statement, its numbers written out:
    // a plan cannot be asked for in a prepared statement, so a function of
    // the session's asks for it.
    con->execute(QStringLiteral("CREATE FUNCTION pg_temp.plan_of(q TEXT) RETURNS TEXT LANGUAGE plpgsql AS 'DECLARE r TEXT; "
                                "p TEXT := ''''; BEGIN FOR r IN EXECUTE ''EXPLAIN '' || q LOOP p := p || r || '' ''; "
                                "END LOOP; RETURN p; END'"));
    QStringList numbers;
    for (int n = 511001; n <= 511000 + OEDocumentBlock; ++n)
        numbers << QStringLiteral("'%1'").arg(n, 8);
    const QString plan =
        con->scalar(QStringLiteral("SELECT pg_temp.plan_of(:Q)"),
                    {{QStringLiteral("Q"), QStringLiteral("SELECT Number, \"type\" FROM OE WHERE \"type\" = 'I' AND Number IN (%1)")
                                               .arg(numbers.join(QLatin1Char(',')))}})
            .toString();
    EXPECT_FALSE(plan.contains(QLatin1String("Seq Scan"))) << plan.toStdString();
}

TEST_F(OEPosting, TheChecksOfTheDemoInvoiceTable)
{
    const auto msg = [](int n, const QList<int> &ins, const QVariantList &args) {
        return EZarnException(n, ins, args).message();
    };
    const auto line = [](TOEInvoice &doc, const char *item) -> TOEDetail & {
        for (int i = 0; i < doc.SubLineCount(); ++i)
            if (doc.Detail(i)->Item().trimmed() == QLatin1String(item))
                return *doc.Detail(i);
        throw std::runtime_error(item);
    };
    const auto setQty = [](TOEDetail &l, double q) {
        l.SetQtyShip(Money::fromDouble(q));
        l.SetExtend(Money::fromDouble(q * l.Price().toDouble()).rounded(2));
    };
    // A stock line issued 2 + 1 from the layer the demo line was issued from.
    const auto issuedLine = [](TOEInvoice &doc, TOEDetail &like, double qty) -> TOEDetail & {
        TOEDetail &l = *doc.AddDetail();
        l.SetItem(like.Item());
        l.SetItemLoc(like.ItemLoc());
        l.SetTaxable(like.Taxable());
        l.SetPrice(like.Price());
        l.SetCost(like.Cost());
        l.SetSalesCost(like.SalesCost());
        l.SetQtyShip(Money::fromDouble(qty));
        l.SetExtend(Money::fromDouble(qty * like.Price().toDouble()).rounded(2));
        for (double q : {2.0, 1.0}) {
            TIssuedStockLine &s = l.AddIssuedStock();
            s.Item = like.Item();
            s.Qty = Money::fromDouble(q);
            s.UnitCost = like.Cost();
            s.UnitBuff = like.SalesCost();
            s.ItemLoc = like.ItemLoc();
        }
        return l;
    };
    struct Case {
        const char *name;
        std::function<QString(TOEInvoice &)> run;
        QString expected;
    };
    const QList<Case> cases{
        {"the demo invoice passes", [](TOEInvoice &d) { return refusal([&] { return d.VerifyInvoice(false); }); }, {}},
        {"a credit note's inventory line with a positive quantity",
         [&](TOEInvoice &d) {
             d.Type = QStringLiteral("C");
             return refusal([&] { return line(d, "GRIPPER-LM").VerifyLine(false); });
         },
         msg(6514, {139}, {QStringLiteral("GRIPPER-LM")})},
        {"an invoice's inventory line with a negative quantity",
         [&](TOEInvoice &d) {
             setQty(line(d, "GRIPPER-LM"), -3);
             return refusal([&] { return line(d, "GRIPPER-LM").VerifyLine(false); });
         },
         msg(6513, {139}, {QStringLiteral("GRIPPER-LM")})},
        {"a labour line negative on an invoice",
         [&](TOEInvoice &d) {
             setQty(line(d, "LAB-VINYL"), -12);
             return refusal([&] { return line(d, "LAB-VINYL").VerifyLine(false); });
         },
         {}},
        {"a labour line positive on a credit note",
         [&](TOEInvoice &d) {
             d.Type = QStringLiteral("C");
             return refusal([&] { return line(d, "LAB-VINYL").VerifyLine(false); });
         },
         {}},
        {"stock issued 2 + 1 for 3",
         [&](TOEInvoice &d) { return refusal([&] { return issuedLine(d, line(d, "UND-FOAM10"), 3).VerifyLine(false); }); },
         {}},
        {"stock issued 2 + 1 for 4",
         [&](TOEInvoice &d) { return refusal([&] { return issuedLine(d, line(d, "UND-FOAM10"), 4).VerifyLine(false); }); },
         msg(6508, {}, {QStringLiteral("UND-FOAM10")})},
        {"no commission row",
         [&](TOEInvoice &d) {
             exec(QStringLiteral("DELETE FROM Commissn WHERE Number = :N"), {{QStringLiteral("N"), d.Number}});
             return refusal([&] { return d.VerifyInvoice(false); });
         },
         msg(6105, {378}, {})},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TOEDocList docs;
        docs.Add(QStringLiteral("I"), invoice);
        auto controller = controllerFor(docs);
        ASSERT_EQ(controller->OEBatch()->LineCount(), 1);
        EXPECT_EQ(c.run(*controller->OEBatch()->Invoice(0)), c.expected);
    }
    // Quietly, a refusal is an answer, not an error.
    TOEDocList docs;
    docs.Add(QStringLiteral("I"), invoice);
    auto controller = controllerFor(docs);
    EXPECT_FALSE(controller->OEBatch()->Invoice(0)->VerifyInvoice(true));
}

TEST_F(OEPosting, TheCompletedInvoiceOfTheDemoPostsWhole)
{
    ASSERT_FALSE(invoice.isEmpty());
    const db::Params n{{QStringLiteral("N"), invoice}};
    const db::Params c{{QStringLiteral("C"), customer}};
    const double total = money(QStringLiteral("SELECT SubTotal + FedTax FROM OE WHERE \"Type\" = 'I' AND Number = :N"), n);
    const double wip = money(QStringLiteral("SELECT COALESCE(WIP, 0) FROM CustBal WHERE CustID = :C"), c);
    const int glBefore = value(QStringLiteral("SELECT COUNT(*) FROM GL")).toInt();
    const QDate began = QDate::currentDate();
    ASSERT_TRUE(run(TdmOEPostPick::All)) << log().join(QLatin1Char('\n')).toStdString();
    const QDate ended = QDate::currentDate();
    // Dated the day of the post: the day it began or, across midnight, the next.
    const auto onThePostsDay = [&](const QDate &d) {
        return d == began || d == ended ? ::testing::AssertionSuccess()
                                        : ::testing::AssertionFailure() << d.toString(Qt::ISODate).toStdString()
                                                                        << " is not the day of the post";
    };

    EXPECT_TRUE(value(QStringLiteral("SELECT Posted FROM OE WHERE \"Type\" = 'I' AND Number = :N"), n).toBool());
    EXPECT_TRUE(onThePostsDay(value(QStringLiteral("SELECT ReqdDate FROM OE WHERE \"Type\" = 'I' AND Number = :N"), n).toDate()));
    EXPECT_TRUE(onThePostsDay(value(QStringLiteral("SELECT PostDate FROM Commissn WHERE DocType = 'I' AND Number = :N"), n).toDate()));
    EXPECT_NEAR(money(QStringLiteral("SELECT COALESCE(WIP, 0) FROM CustBal WHERE CustID = :C"), c), wip - total, 0.001);
    // One GL batch of the run, balanced; the activity rows carry its number.
    const QString batch = value(QStringLiteral("SELECT MAX(Batch) FROM GL WHERE Source = 'OE'")).toString();
    ASSERT_FALSE(batch.isEmpty());
    EXPECT_GT(value(QStringLiteral("SELECT COUNT(*) FROM GL")).toInt(), glBefore);
    const db::Params b{{QStringLiteral("B"), batch}};
    EXPECT_NEAR(money(QStringLiteral("SELECT SUM(Debit) FROM GL WHERE Batch = :B"), b),
                money(QStringLiteral("SELECT SUM(Credit) FROM GL WHERE Batch = :B"), b), 0.001);
    EXPECT_GE(value(QStringLiteral("SELECT COUNT(*) FROM ItemAct WHERE Batch = :B"), b).toInt(), 2);
}

// The demo's cash sale (customer 1002) and invoice on account (1008), both
// with stock issued from a cost layer, posted by the library's export for
// the ticket's user.
TEST_F(OEPosting, TheDemoCashSaleAndInvoiceOnAccountPostThroughTheLibrary)
{
    const QString cash = unpostedOf("  1002"), account = unpostedOf("  1008");
    ASSERT_FALSE(cash.isEmpty());
    ASSERT_FALSE(account.isEmpty());
    const auto total = [&](const QString &n) {
        return money(QStringLiteral("SELECT SubTotal + FedTax FROM OE WHERE \"Type\" = 'I' AND Number = :N"),
                     {{QStringLiteral("N"), n}});
    };
    const double cashTotal = total(cash), accountTotal = total(account);
    // Completing issued the stock from its layer: what was issued left the layers.
    const db::Params plank{{QStringLiteral("I"), QStringLiteral("    LVP-GREYASH")}, {QStringLiteral("N"), account}};
    EXPECT_DOUBLE_EQ(money(QStringLiteral("SELECT SUM(Qty) FROM IssuedStock WHERE \"Type\" = 'I' AND Number = :N AND "
                                          "Item = :I"), plank), 6);
    EXPECT_NEAR(money(QStringLiteral("SELECT SUM(Qty) FROM ItemCost WHERE Item = :I"), plank),
                money(QStringLiteral("SELECT OnHand FROM Item WHERE Item = :I"), plank), 0.001);
    const double issuedCost = money(QStringLiteral("SELECT SUM(Qty * UnitCost) FROM IssuedStock WHERE \"Type\" = 'I' AND "
                                                   "Number = :N AND Item = :I"), plank);
    ASSERT_GT(issuedCost, 0);

    // The library serves the calling program's ticket user.
    auto program = zarn::TdmSys::Create(ds.path());
    const QString ticket = IssueLogonTicket(*con, QStringLiteral("ADMIN"), QStringLiteral("9"), std::chrono::hours(1));
    qputenv(kLogonTicketVariable, ticket.toUtf8());
    ui::ScopedScriptedPrompter script({QStringLiteral("ok")});
    const bool posted = CallPostingDllSilent(QStringLiteral("ADMIN"), ds.path(), true, QStringLiteral("OEInvoicePostingAll"));
    qunsetenv(kLogonTicketVariable);
    ASSERT_TRUE(posted);

    for (const QString &n : {cash, account})
        EXPECT_TRUE(value(QStringLiteral("SELECT Posted FROM OE WHERE \"Type\" = 'I' AND Number = :N"),
                          {{QStringLiteral("N"), n}}).toBool()) << n.toStdString();
    const QString batch = value(QStringLiteral("SELECT Batch FROM GL WHERE InvC = :N"), {{QStringLiteral("N"), cash}}).toString();
    const db::Params b{{QStringLiteral("B"), batch}};
    EXPECT_NEAR(money(QStringLiteral("SELECT SUM(Debit) FROM GL WHERE Batch = :B"), b),
                money(QStringLiteral("SELECT SUM(Credit) FROM GL WHERE Batch = :B"), b), 0.001);
    // The cash sale: the till debited with its total, nothing owed.
    EXPECT_NEAR(money(QStringLiteral("SELECT SUM(Debit) FROM GL WHERE InvC = :N AND Acct = '01-01-1000'"),
                      {{QStringLiteral("N"), cash}}), cashTotal, 0.001);
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM AR WHERE InvNo = :N"), {{QStringLiteral("N"), cash}}).toInt(), 0);
    // On account: one receivable of the invoice's total.
    EXPECT_NEAR(money(QStringLiteral("SELECT Bal FROM AR WHERE InvNo = :N AND \"Type\" = 'IN'"),
                      {{QStringLiteral("N"), account}}), accountTotal, 0.001);
    // Its plank's cost of sale is the cost of the layer it was issued from.
    EXPECT_NEAR(money(QStringLiteral("SELECT SUM(Debit) FROM GL WHERE InvC = :N AND \"Desc\" = :D"),
                      {{QStringLiteral("N"), account}, {QStringLiteral("D"), QStringLiteral("Item Cost of Sale for : LVP-GREYASH")}}),
                issuedCost, 0.001);
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM ItemAct WHERE Item = :I AND Batch = :B"),
                    {{QStringLiteral("I"), QStringLiteral("    LVP-GREYASH")}, {QStringLiteral("B"), batch}}).toInt(), 1);
}

// The demo's cash sale of customer 1002 with a deposit of 50.00 taken at
// the counter and posted as an unapplied payment given to the sale: the
// sale takes only the rest in cash and closes the deposit, and the
// receivables control still equals what the customers owe.
TEST_F(OEPosting, ACashSaleWithAPostedDepositTakesOnlyTheRestInCashAndClosesTheDeposit)
{
    const QString cash = unpostedOf("  1002");
    ASSERT_FALSE(cash.isEmpty());
    const db::Params n{{QStringLiteral("N"), cash}};
    ASSERT_NEAR(money(QStringLiteral("SELECT SubTotal + FedTax FROM OE WHERE \"Type\" = 'I' AND Number = :N"), n), 367.56,
                0.001);
    const QString cashAcct = value(QStringLiteral("SELECT CSHACCT FROM Sys")).toString();
    const QString arAcct = value(QStringLiteral("SELECT ARACCT FROM Sys")).toString();
    const auto account = [&](const QString &acct) {
        return money(QStringLiteral("SELECT COALESCE(SUM(Debit), 0) - COALESCE(SUM(Credit), 0) FROM GL WHERE Acct = :A"),
                     {{QStringLiteral("A"), acct}});
    };
    // What the receivables ledger is owed: open documents less unapplied payments.
    const auto receivables = [&] {
        return money(QStringLiteral("SELECT COALESCE(SUM(CASE WHEN \"Type\" IN ('IN', 'LC') THEN Bal "
                                    "WHEN \"Type\" = 'UN' THEN -Bal ELSE 0 END), 0) FROM AR"));
    };
    const auto credit = [&] {
        return money(QStringLiteral("SELECT COALESCE(Credit, 0) FROM CustBal WHERE CustID = '  1002'"));
    };

    // The deposit: a counter payment batch allotted to the sale, posted.
    const QDate day = value(QStringLiteral("SELECT MAX(\"Date\") FROM BATCHTTL WHERE BatchType = 'PA'")).toDate();
    const QString period = value(QStringLiteral("SELECT ARPERIOD FROM Sys")).toString();
    const QString batch = QStringLiteral("      77");
    exec(QStringLiteral("INSERT INTO BATCHTTL (Batch, BatchType, Period, \"Date\", \"Desc\", Total, PrnJrnl, Printed) "
                        "VALUES (:B, 'PA', :P, :D, 'Deposits', 50, TRUE, TRUE)"),
         {{QStringLiteral("B"), batch}, {QStringLiteral("P"), period}, {QStringLiteral("D"), day}});
    exec(QStringLiteral("INSERT INTO PAYMENTS (Batch, Reference, ID, \"Type\", \"Check\", Amount, \"Date\", Hold, ListOrder) "
                        "VALUES (:B, 'DEP050', '  1002', 'A', 'R-7', 50, :D, FALSE, 1)"),
         {{QStringLiteral("B"), batch}, {QStringLiteral("D"), day}});
    exec(QStringLiteral("INSERT INTO PAYDET (PayRef, ARRef, InvNo, PDToday, Discount, FromPosted, OEDT, ListOrder, DetailID) "
                        "VALUES ('DEP050', 'DEPUN1', :N, 50, 0, FALSE, 'I', 1, 1)"),
         n);
    {
        form = std::make_unique<TfrmPostingCommon>();
        TdmARPayPost deposit(batch, QStringLiteral("ADMIN"), ds.path(), true, form.get(), con);
        deposit.Open();
        ASSERT_TRUE(deposit.Loaded() && deposit.Execute()) << log().join(QLatin1Char('\n')).toStdString();
    }
    const db::Params un{{QStringLiteral("N"), cash}, {QStringLiteral("R"), QStringLiteral("DEPUN1")}};
    ASSERT_NEAR(money(QStringLiteral("SELECT Bal FROM AR WHERE Reference = :R AND \"Type\" = 'UN' AND InvNo = :N AND "
                                     "OEDT = 'I'"), un), 50, 0.001);
    const double cashBefore = account(cashAcct), arBefore = account(arAcct), creditBefore = credit();
    EXPECT_NEAR(arBefore, receivables(), 0.005);

    ASSERT_TRUE(run(TdmOEPostPick::All)) << log().join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(value(QStringLiteral("SELECT Posted FROM OE WHERE \"Type\" = 'I' AND Number = :N"), n).toBool());
    // The sale's own lines: the till with the rest, the control with the
    // deposit, the batch balanced.
    const auto saleOn = [&](const QString &acct) {
        return money(QStringLiteral("SELECT COALESCE(SUM(Debit), 0) - COALESCE(SUM(Credit), 0) FROM GL WHERE InvC = :N "
                                    "AND Acct = :A"),
                     {{QStringLiteral("N"), cash}, {QStringLiteral("A"), acct}});
    };
    EXPECT_NEAR(saleOn(cashAcct), 317.56, 0.001);
    EXPECT_NEAR(saleOn(arAcct), 50.00, 0.001);
    const db::Params b{{QStringLiteral("B"), value(QStringLiteral("SELECT Batch FROM GL WHERE InvC = :N"), n)}};
    EXPECT_NEAR(money(QStringLiteral("SELECT SUM(Debit) FROM GL WHERE Batch = :B"), b),
                money(QStringLiteral("SELECT SUM(Credit) FROM GL WHERE Batch = :B"), b), 0.001);
    // Nothing of the sale's own is owed; the deposit is closed and applied.
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM AR WHERE InvNo = :N AND \"Type\" IN ('IN', 'CR')"), n).toInt(), 0);
    EXPECT_NEAR(money(QStringLiteral("SELECT Bal FROM AR WHERE Reference = :R AND \"Type\" = 'UN'"), un), 0, 0.001);
    EXPECT_NEAR(money(QStringLiteral("SELECT SUM(Amt) FROM AR WHERE Reference = :R AND \"Type\" = 'DR' AND InvNo = :N"), un),
                50, 0.001);
    EXPECT_NEAR(credit(), creditBefore - 50, 0.001);
    // The ledger: the till moved by the rest only, and the receivables
    // control still equals what the customers owe.
    EXPECT_NEAR(account(cashAcct) - cashBefore, 317.56, 0.001);
    EXPECT_NEAR(account(arAcct), receivables(), 0.005);
}

// Mode 2: every document failing its checks is dropped before the question,
// and the verification reports that nothing is left in the posting window.
TEST_F(OEPosting, PostableOnlyWithEveryDocumentFailingReportsNothingToPost)
{
    // Every completed document of the demo loses its commission row.
    exec(QStringLiteral("DELETE FROM Commissn"));
    // The please-wait box, watched while the checks let the events run.
    QStringList waits;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        const TfrmPlsWait *box = PleaseWaitBox();
        if (box && box->isVisible() && !waits.contains(box->lblStatus->text()))
            waits << box->lblStatus->text();
    });
    watch.start(0);
    EXPECT_FALSE(run(TdmOEPostPick::AllPostable));
    watch.stop();
    EXPECT_EQ(waits, QStringList{QStringLiteral("Checking for Postable Invoices...")});
    EXPECT_EQ(PleaseWaitBox(), nullptr);
    EXPECT_TRUE(log(TLine::Error).contains(LoadZarnResString(6226))) << log().join(QLatin1Char('\n')).toStdString();
    EXPECT_FALSE(value(QStringLiteral("SELECT Posted FROM OE WHERE \"Type\" = 'I' AND Number = :N"),
                       {{QStringLiteral("N"), invoice}}).toBool());
}

// Mode 3: the documents of the ticked department's salespeople (the name
// bound, quote and all), only those whose salesperson exists; a silent run
// still asks and shows no success.
TEST_F(OEPosting, ByDepartmentTakesTheKnownSalespeopleOfTheTickedDepartment)
{
    exec(QStringLiteral("INSERT INTO Dept (Department) VALUES ('O''Neil 10%')"));
    exec(QStringLiteral("UPDATE SalesMen SET Department = 'O''Neil 10%'"));
    exec(QStringLiteral("UPDATE OE SET SalesMan = 'Nobody', Complete = TRUE WHERE \"Type\" = 'C'"));
    ASSERT_TRUE(run(TdmOEPostPick::ByDepartment, {QStringLiteral("pick O'Neil 10%"), QStringLiteral("ok")}))
        << log().join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(value(QStringLiteral("SELECT Posted FROM OE WHERE \"Type\" = 'I' AND Number = :N"),
                      {{QStringLiteral("N"), invoice}}).toBool());
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM OE WHERE \"Type\" = 'C' AND Posted = TRUE")).toInt(), 0);
    for (const ui::PromptRecord &r : std::as_const(records))
        EXPECT_NE(r.number, 5092);
}

// Mode 3 without a department: every department's documents, only those
// whose salesperson exists.
TEST_F(OEPosting, ByDepartmentWithNoneTakesTheDocumentsOfEveryKnownSalesperson)
{
    exec(QStringLiteral("UPDATE OE SET SalesMan = 'Nobody', Complete = TRUE WHERE \"Type\" = 'C'"));
    TdmOEPostPick pick(ds.path(), con);
    pick.FillByDepartments({});
    QStringList listed;
    for (int i = 0; i < pick.DocList().Count(); ++i)
        listed << pick.DocList().Doc(i).Type + pick.DocList().Doc(i).Number;
    listed.sort();
    QStringList expected;
    db::Query q(con, QStringLiteral("SELECT \"Type\", Number FROM OE WHERE \"Type\" IN ('C', 'I') AND Posted = FALSE AND "
                                    "Complete = TRUE AND SalesMan IN (SELECT SalesMan FROM SalesMen)"));
    for (q.open(); !q.eof(); q.next())
        expected << q[QStringLiteral("Type")].asString() + q[QStringLiteral("Number")].asString();
    expected.sort();
    EXPECT_EQ(listed, expected);
    EXPECT_TRUE(listed.contains(QStringLiteral("I") + invoice));
    EXPECT_GE(listed.size(), 3); // the demo's three completed invoices
    for (const QString &key : std::as_const(listed))
        EXPECT_TRUE(key.startsWith(QLatin1Char('I'))) << key.toStdString();
}

// Mode 4: only the documents the picked user completed.
TEST_F(OEPosting, ByUserTakesTheDocumentsThePickedUserCompleted)
{
    exec(QStringLiteral("UPDATE OE SET CmplUser = 'ADMIN' WHERE \"Type\" = 'I' AND Number = :N"),
         {{QStringLiteral("N"), invoice}});
    exec(QStringLiteral("UPDATE OE SET CmplUser = 'SOMEONE', Complete = TRUE WHERE \"Type\" = 'C'"));
    ASSERT_TRUE(run(TdmOEPostPick::ByUser, {QStringLiteral("pick ADMIN"), QStringLiteral("ok")}))
        << log().join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(value(QStringLiteral("SELECT Posted FROM OE WHERE \"Type\" = 'I' AND Number = :N"),
                      {{QStringLiteral("N"), invoice}}).toBool());
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM OE WHERE \"Type\" = 'C' AND Posted = TRUE")).toInt(), 0);
}

// Documents chosen and then, before the run took them, posted, un-completed
// or deleted by another program: each is passed over and named in the
// window, and the run posts, counts and sums only the one it took.
TEST_F(OEPosting, DocumentsChangedSinceTheyWereChosenArePassedOverAndOnlyWhatWasTakenIsPosted)
{
    const QString cash = unpostedOf("  1002"), account = unpostedOf("  1008");
    ASSERT_FALSE(cash.isEmpty());
    ASSERT_FALSE(account.isEmpty());
    struct Case {
        QString number;
        const char *meanwhile; // what another program did, or nothing
        int message;
    };
    const Case cases[] = {
        {cash, "UPDATE OE SET Posted = TRUE WHERE \"Type\" = 'I' AND Number = :N", 16020},
        {account, "UPDATE OE SET Complete = FALSE WHERE \"Type\" = 'I' AND Number = :N", 16023},
        {QStringLiteral("  999999"), nullptr, 16023},
    };
    TOEDocList docs;
    for (const Case &c : cases)
        docs.Add(QStringLiteral("I"), c.number);
    docs.Add(QStringLiteral("I"), invoice);
    const QString wipOf = QStringLiteral("SELECT COALESCE(WIP, 0) FROM CustBal WHERE CustID = :C");
    const double wip1002 = money(wipOf, {{QStringLiteral("C"), QStringLiteral("  1002")}});
    const double wip1008 = money(wipOf, {{QStringLiteral("C"), QStringLiteral("  1008")}});
    const double total = money(QStringLiteral("SELECT SubTotal + FedTax FROM OE WHERE \"Type\" = 'I' AND Number = :N"),
                               {{QStringLiteral("N"), invoice}});
    for (const Case &c : cases)
        if (c.meanwhile)
            exec(QLatin1String(c.meanwhile), {{QStringLiteral("N"), c.number}});

    form = std::make_unique<TfrmPostingCommon>();
    ui::ScopedScriptedPrompter script({QStringLiteral("ok")});
    TdmOEPost controller(QStringLiteral("ADMIN"), false, true, docs, ds.path(), form.get(), con);
    controller.Open();
    ASSERT_TRUE(controller.Loaded());
    ASSERT_EQ(controller.Taken().Count(), 1);
    EXPECT_EQ(controller.Taken().Doc(0).Number, invoice);
    QStringList expected;
    for (const Case &c : cases)
        expected << FormatZarnMessage(c.message, {GetDocName(QStringLiteral("I")), c.number.trimmed()});
    EXPECT_EQ(log(TLine::Warning), expected);
    EXPECT_EQ(controller.PassedOver(), expected);
    // The window counts and sums what was taken.
    EXPECT_EQ(form->findChild<QLabel *>(QStringLiteral("lbCustomDisp"))->text(), QStringLiteral("1"));
    EXPECT_EQ(form->findChild<QLabel *>(QStringLiteral("lbTotalDisp"))->text(),
              ZarnFormat(QStringLiteral("%.2n"), {total}));
    ASSERT_TRUE(controller.Execute()) << log().join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(form->HadWarning());
    EXPECT_FALSE(form->HadError());

    EXPECT_TRUE(value(QStringLiteral("SELECT Posted FROM OE WHERE \"Type\" = 'I' AND Number = :N"),
                      {{QStringLiteral("N"), invoice}}).toBool());
    for (const QString &n : {cash, account}) {
        EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM GL WHERE InvC = :N"), {{QStringLiteral("N"), n}}).toInt(), 0);
        EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM AR WHERE InvNo = :N"), {{QStringLiteral("N"), n}}).toInt(), 0);
    }
    EXPECT_DOUBLE_EQ(money(wipOf, {{QStringLiteral("C"), QStringLiteral("  1002")}}), wip1002);
    EXPECT_DOUBLE_EQ(money(wipOf, {{QStringLiteral("C"), QStringLiteral("  1008")}}), wip1008);
    // Of the three, only the one taken reached the ledger.
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(DISTINCT InvC) FROM GL WHERE Source = 'OE' AND InvC IN (:I, :C, :A)"),
                    {{QStringLiteral("I"), invoice}, {QStringLiteral("C"), cash}, {QStringLiteral("A"), account}})
                  .toInt(),
              1);
}

// Every document chosen is held by another program: nothing is asked or
// posted, and the window names each with its holder and says why.
TEST_F(OEPosting, WithEveryDocumentHeldElsewhereNothingIsAskedOrPostedAndTheWindowNamesEach)
{
    auto other = ds.connect();
    other->setUserName(QStringLiteral("BOB"));
    QStringList named;
    db::Query q(con, QStringLiteral("SELECT zrecno AS RECNO, Number, \"Type\" FROM OE WHERE \"Type\" IN ('C', 'I') AND "
                                    "Posted = FALSE AND Complete = TRUE ORDER BY Number"));
    QList<qint64> held;
    for (q.open(); !q.eof(); q.next()) {
        held << q[QStringLiteral("RECNO")].asLargeInt();
        other->lockRecord(QStringLiteral("OE"), held.constLast());
        named << FormatZarnMessage(16021, {GetDocName(q[QStringLiteral("Type")].asString()),
                                           q[QStringLiteral("Number")].asString().trimmed(),
                                           QStringLiteral("BOB")});
    }
    q.close();
    ASSERT_FALSE(held.isEmpty());
    const int gl = value(QStringLiteral("SELECT COUNT(*) FROM GL")).toInt();
    EXPECT_FALSE(run(TdmOEPostPick::All, {})); // no confirmation asked
    QStringList warnings = log(TLine::Warning);
    warnings.sort();
    named.sort();
    EXPECT_EQ(warnings, named);
    EXPECT_EQ(log(TLine::Error), QStringList{LoadZarnResString(16027)});
    EXPECT_TRUE(records.isEmpty());
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM GL")).toInt(), gl);
    // The run let go of nothing it did not hold.
    for (const qint64 recNo : std::as_const(held))
        EXPECT_TRUE(con->lockOwner(QStringLiteral("OE"), recNo).found());
}

// Changed by a program that ignores the record lock after the run took it:
// checked again inside the posting's unit, the run is refused with a
// message naming the document and nothing is posted.
TEST_F(OEPosting, ADocumentChangedAfterItWasTakenRefusesTheWholeRunInsideItsUnit)
{
    TOEDocList docs;
    docs.Add(QStringLiteral("I"), invoice);
    auto controller = controllerFor(docs);
    ASSERT_EQ(controller->Taken().Count(), 1);
    exec(QStringLiteral("UPDATE OE SET Posted = TRUE WHERE \"Type\" = 'I' AND Number = :N"), {{QStringLiteral("N"), invoice}});
    const double wip = money(QStringLiteral("SELECT COALESCE(WIP, 0) FROM CustBal WHERE CustID = :C"),
                             {{QStringLiteral("C"), customer}});
    const int gl = value(QStringLiteral("SELECT COUNT(*) FROM GL")).toInt();
    ui::ScopedScriptedPrompter script({QStringLiteral("ok")});
    EXPECT_FALSE(controller->Execute());
    EXPECT_EQ(log(TLine::Error), QStringList{FormatZarnMessage(16026, {GetDocName(QStringLiteral("I")), invoice.trimmed()})});
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM GL")).toInt(), gl);
    EXPECT_DOUBLE_EQ(money(QStringLiteral("SELECT COALESCE(WIP, 0) FROM CustBal WHERE CustID = :C"),
                           {{QStringLiteral("C"), customer}}),
                     wip);
}

// OK with a date outside the period keeps the dialog open with 6123.
TEST_F(OEPosting, TheConfirmationRefusesADateOutsideThePeriod)
{
    TdmSys sys(con);
    ui::ScopedScriptedPrompter script({QStringLiteral("ok")});
    TfrmOEPostConfirm dlg(con, sys);
    dlg.show();
    dlg.dbedDate->setText(QDate(1999, 1, 1).toString(db::shortDateFormat()));
    dlg.bbnOKClick();
    EXPECT_TRUE(dlg.isVisible());
    ASSERT_EQ(script->records().size(), 1);
    EXPECT_EQ(script->records().constFirst().number, 6123);
}

TEST_F(OEPosting, APeriodOtherThanTheARPeriodIsAskedAndNoKeepsThePreviousOne)
{
    TdmSys sys(con);
    const QString ar = value(QStringLiteral("SELECT ARPeriod FROM Sys")).toString();
    // The latest open period before it (in January, one of last year's: the
    // year's last period is closed).
    const QString other = value(QStringLiteral("SELECT MAX(Period) FROM Periods WHERE Period < :P "
                                               "AND UPPER(TRIM(COALESCE(Closed, ''))) <> 'Y'"),
                                {{QStringLiteral("P"), ar}}).toString();
    ASSERT_FALSE(other.isEmpty());
    ui::ScopedScriptedPrompter script({QStringLiteral("no"), QStringLiteral("yes")});
    TfrmOEPostConfirm dlg(con, sys);
    EXPECT_EQ(dlg.dbedPeriod->text(), ar);
    EXPECT_FALSE(dlg.SetPeriodText(other));
    EXPECT_EQ(dlg.dbedPeriod->text(), ar);
    ASSERT_FALSE(script->records().isEmpty());
    EXPECT_EQ(script->records().constFirst().text,
              QStringLiteral("This is not the current AR Period.\rAre you sure you wish to use it?"));
    EXPECT_TRUE(dlg.SetPeriodText(other));
    EXPECT_EQ(dlg.GetPeriod(), other);
    // The date follows the period: today is after its end.
    EXPECT_EQ(dlg.GetDate(), value(QStringLiteral("SELECT \"End\" FROM Periods WHERE Period = :P"),
                                   {{QStringLiteral("P"), other}}).toDate());
}

// The confirmation and the pick on the demo data, rendered to PNG files
// (ZARN_SCREENSHOT_DIR, else a folder in the temporary directory); the
// pick lists the demo's completed, unposted invoice.
TEST_F(OEPosting, TheConfirmationAndThePickAreRenderedOnTheDemoData)
{
    QString dir = qEnvironmentVariable("ZARN_SCREENSHOT_DIR");
    if (dir.isEmpty())
        dir = QDir::temp().filePath(QStringLiteral("zarn-oe-posting-screens"));
    QDir().mkpath(dir);
    TdmSys sys(con);
    TfrmOEPostConfirm confirm(con, sys);
    confirm.SetCount(1);
    confirm.SetTotal(Money::fromDouble(2272.58));
    confirm.adjustSize();
    confirm.show();
    EXPECT_EQ(confirm.lbInvDSP->text(), QStringLiteral("1"));
    EXPECT_TRUE(confirm.bbnOK->isEnabled());
    EXPECT_FALSE(confirm.bbnPick->isEnabled());
    EXPECT_TRUE(confirm.grab().save(QDir(dir).filePath(QStringLiteral("oe-post-confirm.png"))));
    // A screen reader names every control, the edits by their labels.
    EXPECT_EQ(test::listed(test::unnamedControls(&confirm)), "");
    EXPECT_EQ(test::announcedName(confirm.dbedPeriod), QStringLiteral("Period :"));
    EXPECT_EQ(test::announcedName(confirm.dbedDate), QStringLiteral("Date :"));

    auto pick = picklists::TDocPickBase::Create<TfrmPickOEDocs>(con, int(TfrmPickOEDocs::fComplete),
                                                                int(TfrmPickOEDocs::fPosted),
                                                                GetDocTypeList(TDocTypes{dtInvoice, dtCreditNote}));
    pick->resize(640, 360);
    pick->show();
    EXPECT_EQ(pick->windowTitle(), QStringLiteral("Select Order Entry Documents"));
    EXPECT_TRUE(pick->selectKey(invoice.trimmed()));
    TOEDocList ticked;
    pick->GetTickedDocs(ticked);
    ASSERT_EQ(ticked.Count(), 1);
    EXPECT_EQ(ticked.Doc(0).Number, invoice);
    EXPECT_EQ(ticked.Doc(0).Type, QStringLiteral("I"));
    EXPECT_TRUE(pick->grab().save(QDir(dir).filePath(QStringLiteral("oe-pick-docs.png"))));
    std::printf("screenshots in %s\n", qPrintable(dir));
}

// A batch whose documents are made in the test: its checks are those the
// verification table covers, so here they pass and only the statements count.
class UncheckedBatch : public TADSOEInvBatch {
protected:
    bool DoVerify() override
    {
        TCustomBatchWList::DoVerify();
        return true;
    }
};

class OEStatements : public OEPosting {
protected:
    struct Line {
        const char *item;
        double qty, price, cost;
    };
    // A document of customer 1006 with its header and commission rows in
    // the dataset and its lines in the batch.
    TOEInvoice *document(UncheckedBatch &batch, const char *type, const char *number, const QList<Line> &lines,
                         bool onAccount = false, bool internal = false)
    {
        if (!batch.DataAccess())
            wire(batch);
        TOEInvoice *doc = batch.AddInvoice();
        doc->ID = QStringLiteral("  1006");
        doc->Type = QLatin1String(type);
        doc->Number = QLatin1String(number);
        doc->SalesMan = value(QStringLiteral("SELECT MIN(SalesMan) FROM SalesMen")).toString();
        doc->JobNo = QStringLiteral("  1003");
        doc->CostCenter = QStringLiteral("01");
        doc->Terms = QStringLiteral("20th of Following Month");
        doc->OnAccount = onAccount;
        doc->Internal = internal;
        Money sub, cost;
        int order = 0;
        for (const Line &l : lines) {
            TOEDetail *d = doc->AddDetail();
            d->SetItem(value(QStringLiteral("SELECT Item FROM Item WHERE TRIM(Item) = :I"),
                             {{QStringLiteral("I"), QLatin1String(l.item)}}).toString());
            d->SetTaxable(internal ? QStringLiteral("E") : QStringLiteral("S"));
            d->SetQtyShip(Money::fromDouble(l.qty));
            d->SetPrice(Money::fromDouble(l.price));
            d->SetExtend(Money::fromDouble(l.qty * l.price));
            d->SetCost(Money::fromDouble(l.cost));
            d->SetSalesCost(Money::fromDouble(l.cost));
            d->SetListOrder(++order);
            d->SetDesc(QLatin1String(l.item));
            sub += d->Extend();
            cost += Money::fromDouble(l.qty * l.cost);
        }
        doc->SetSubTotal(sub);
        doc->Cost = cost;
        Money tax;
        for (int i = 0; i < doc->TaxLines().Count(); ++i)
            tax += doc->TaxLines().Item(i)->TaxAmount();
        doc->SetFedTax(tax.rounded(2));
        const db::Params p{{QStringLiteral("N"), doc->Number}, {QStringLiteral("T"), doc->Type},
                           {QStringLiteral("S"), doc->SalesMan}};
        exec(QStringLiteral("INSERT INTO OE (Number, \"Type\", ID, Complete) VALUES (:N, :T, '  1006', TRUE)"), p);
        exec(QStringLiteral("INSERT INTO Commissn (SalesMan, ID, Number, DocType, Paid) VALUES (:S, '  1006', :N, :T, FALSE)"),
             p);
        return doc;
    }
    // Wires the batch as the controller does and posts it in one run.
    void wire(UncheckedBatch &batch)
    {
        if (!controller)
            controller = controllerFor(none);
        controller->Wire(batch);
        batch.SetBatch(QString());
        batch.SetConnection(con);
        batch.SetPeriod(value(QStringLiteral("SELECT ARPeriod FROM Sys")).toString());
        batch.SetDate(QDateTime(QDate::currentDate(), QTime(0, 0)));
    }
    bool post(UncheckedBatch &batch)
    {
        TSQLLines lines;
        batch.Post(lines);
        return RunPostingSQL(lines, *con, *form);
    }
    // (debit, credit) of the GL rows of document `number` on `account`.
    QList<QPair<double, double>> gl(const char *number, const QString &account)
    {
        db::Query q(con, QStringLiteral("SELECT Debit, Credit FROM GL WHERE InvC = :N AND Acct = :A ORDER BY Debit, Credit"));
        q.setParam(QStringLiteral("N"), QLatin1String(number));
        q.setParam(QStringLiteral("A"), account);
        q.open();
        QList<QPair<double, double>> out;
        for (; !q.eof(); q.next())
            out << qMakePair(q[QStringLiteral("Debit")].asFloat(), q[QStringLiteral("Credit")].asFloat());
        return out;
    }
    TOEDocList none;
    std::unique_ptr<TdmOEPost> controller;
};

TEST_F(OEStatements, ACashSaleCreditsSalesAndTaxAndDebitsCashAndACreditNoteReverses)
{
    using P = QList<QPair<double, double>>;
    UncheckedBatch batch;
    document(batch, "I", "  990001", {{"UND-FOAM10", 1, 100, 0}, {"GRIPPER-LM", 1, 50, 0}});
    document(batch, "C", "  990002", {{"UND-FOAM10", -1, 100, 0}, {"GRIPPER-LM", -1, 50, 0}});
    ASSERT_TRUE(post(batch)) << log().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(gl("  990001", QStringLiteral("01-01-4000")), (P{{0, 50}, {0, 100}}));
    EXPECT_EQ(gl("  990001", QStringLiteral("01-01-2200")), (P{{0, 22.5}}));
    EXPECT_EQ(gl("  990001", QStringLiteral("01-01-1000")), (P{{172.5, 0}}));
    EXPECT_EQ(gl("  990002", QStringLiteral("01-01-4000")), (P{{50, 0}, {100, 0}}));
    EXPECT_EQ(gl("  990002", QStringLiteral("01-01-2200")), (P{{22.5, 0}}));
    EXPECT_EQ(gl("  990002", QStringLiteral("01-01-1000")), (P{{0, 172.5}}));
    EXPECT_FALSE(batch.HasARBatch());
}

// A customer without a balance row gets one in the posting's own unit of
// work, its work in progress down by the document's total.
TEST_F(OEStatements, ACustomerWithoutABalanceRowGetsOne)
{
    exec(QStringLiteral("DELETE FROM CustBal WHERE CustID = '  1006'"));
    UncheckedBatch batch;
    document(batch, "I", "  990007", {{"UND-FOAM10", 1, 100, 0}});
    ASSERT_TRUE(post(batch)) << log().join(QLatin1Char('\n')).toStdString();
    EXPECT_DOUBLE_EQ(money(QStringLiteral("SELECT WIP FROM CustBal WHERE CustID = '  1006'")), -115.0);
}

TEST_F(OEStatements, OnAccountWithEveryNetZeroMakesNoReceivablesDocument)
{
    UncheckedBatch batch;
    document(batch, "I", "  990003", {{"UND-FOAM10", 1, 0, 0}}, true);
    ASSERT_TRUE(post(batch)) << log().join(QLatin1Char('\n')).toStdString();
    EXPECT_FALSE(batch.HasARBatch());
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM AR WHERE InvNo = '  990003'")).toInt(), 0);
}

TEST_F(OEStatements, AnInternalDocumentPostsItsCostButNoSale)
{
    UncheckedBatch batch;
    const QString item = value(QStringLiteral("SELECT Item FROM Item WHERE TRIM(Item) = 'UND-FOAM10'")).toString();
    const db::Params i{{QStringLiteral("I"), item}};
    const double issued = money(QStringLiteral("SELECT COALESCE(MTD_Issue, 0) FROM Item WHERE Item = :I"), i);
    TOEInvoice *doc = document(batch, "I", "  990004", {{"UND-FOAM10", 2, 0, 5.40}}, false, true);
    doc->Detail(0)->SetPOStatus(QStringLiteral("Z"));
    ASSERT_TRUE(post(batch)) << log().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(gl("  990004", QStringLiteral("01-01-5000")), (QList<QPair<double, double>>{{10.8, 0}}));
    EXPECT_EQ(gl("  990004", QStringLiteral("01-01-1000")), (QList<QPair<double, double>>{}));
    EXPECT_EQ(gl("  990004", QStringLiteral("01-01-4000")), (QList<QPair<double, double>>{}));
    EXPECT_TRUE(value(QStringLiteral("SELECT Posted FROM OE WHERE Number = '  990004'")).toBool());
    EXPECT_DOUBLE_EQ(money(QStringLiteral("SELECT COALESCE(MTD_Issue, 0) FROM Item WHERE Item = :I"), i), issued);
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM ItemAct WHERE \"Desc\" LIKE '%990004'")).toInt(), 0);
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM JC WHERE \"Desc\" LIKE 'I : 990004%' AND \"Type\" = 'IN'")).toInt(), 0);
}

// Stock comes back on a credit note only; a line whose text holds "%" and a
// quote posts, its activity row carrying the GL batch number; so does an
// item whose code holds "%" and a quote.
TEST_F(OEStatements, ACreditNoteReturnsStockAndAnInvoiceDoesNot)
{
    struct Case {
        const char *item, *renamedFrom, *invoice, *credit;
    };
    const Case cases[] = {
        {"UND-FOAM10", nullptr, "  990005", "  990006"},
        {"UND-RUB'%11", "UND-RUBBER11", "  990015", "  990016"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.item);
        const QString item = QString::fromLatin1(c.item).rightJustified(15, QLatin1Char(' '));
        if (c.renamedFrom)
            for (const char *table : {"Item", "ItemDet", "ItemCost"})
                exec(QStringLiteral("UPDATE %1 SET Item = :New WHERE Item = :Old").arg(QLatin1String(table)),
                     {{QStringLiteral("New"), item},
                      {QStringLiteral("Old"), QString::fromLatin1(c.renamedFrom).rightJustified(15, QLatin1Char(' '))}});
        const db::Params i{{QStringLiteral("I"), item}};
        const auto onHand = [&] { return money(QStringLiteral("SELECT OnHand FROM Item WHERE Item = :I"), i); };
        const auto layers = [&] { return value(QStringLiteral("SELECT COUNT(*) FROM ItemCost WHERE Item = :I"), i).toInt(); };
        const double before = onHand();
        const int layersBefore = layers();
        {
            UncheckedBatch batch;
            document(batch, "I", c.invoice, {{c.item, 2, 10, 5.40}});
            ASSERT_TRUE(post(batch)) << log().join(QLatin1Char('\n')).toStdString();
            EXPECT_DOUBLE_EQ(onHand(), before);
            EXPECT_EQ(layers(), layersBefore);
        }
        UncheckedBatch batch;
        document(batch, "C", c.credit, {{c.item, -2, 10, 5.40}})->Detail(0)->SetDesc(QStringLiteral("Foam 10% O'Neil %s"));
        ASSERT_TRUE(post(batch)) << log().join(QLatin1Char('\n')).toStdString();
        EXPECT_DOUBLE_EQ(onHand(), before + 2);
        EXPECT_EQ(layers(), layersBefore + 1);
        const db::Params n{{QStringLiteral("N"), QLatin1String(c.credit)}};
        const QString glBatch = value(QStringLiteral("SELECT MAX(Batch) FROM GL WHERE InvC = :N"), n).toString();
        EXPECT_FALSE(glBatch.isEmpty());
        EXPECT_EQ(value(QStringLiteral("SELECT Batch FROM ItemAct WHERE Item = :I AND \"Desc\" LIKE :D"),
                        {{QStringLiteral("I"), item},
                         {QStringLiteral("D"), QStringLiteral("%") + QLatin1String(c.credit).trimmed()}})
                      .toString(),
                  glBatch);
    }
}

// The mark of a document another program has posted meanwhile changes no
// row, and the whole unit goes back.
TEST_F(OEStatements, AMarkFindingTheDocumentPostedFailsTheWholeUnit)
{
    UncheckedBatch batch;
    document(batch, "I", "  990031", {{"UND-FOAM10", 1, 100, 5.40}}, true);
    exec(QStringLiteral("UPDATE OE SET Posted = TRUE WHERE Number = '  990031'"));
    const int gl = value(QStringLiteral("SELECT COUNT(*) FROM GL")).toInt();
    EXPECT_FALSE(post(batch));
    EXPECT_EQ(log(TLine::Error).value(0), QStringLiteral("SQL Failed."));
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM GL")).toInt(), gl);
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM AR WHERE InvNo = '  990031'")).toInt(), 0);
}

// Every row of `tables`, as text, sorted: what a posting could have touched.
QStringList snapshot(const db::ConnectionPtr &con, const QStringList &tables)
{
    QStringList out;
    for (const QString &table : tables) {
        QStringList rows;
        db::Query q(con, QStringLiteral("SELECT * FROM %1").arg(table));
        for (q.open(); !q.eof(); q.next()) {
            QStringList values;
            for (const auto &f : q.fields())
                values << f->asString();
            rows << table + QLatin1Char(':') + values.join(QLatin1Char('|'));
        }
        rows.sort();
        out << rows;
    }
    return out;
}

// The rows one snapshot has and the other not, "-" before and "+" after.
QString changedRows(const QStringList &before, const QStringList &after)
{
    QStringList out;
    for (const QString &row : before)
        if (!after.contains(row))
            out << QStringLiteral("- ") + row;
    for (const QString &row : after)
        if (!before.contains(row))
            out << QStringLiteral("+ ") + row;
    return out.join(QLatin1Char('\n'));
}

// The server refusing every row inserted into a table while it lives, on
// either backend.
class RefusedInserts {
public:
    static inline const QString Text = QStringLiteral("inserts refused here");
    RefusedInserts(db::Connection &con, const QString &table) : con_(con), table_(table.toLower())
    {
        if (con_.backend() == db::Backend::SQLite) {
            con_.execDirect(QStringLiteral("CREATE TRIGGER refused BEFORE INSERT ON %1 BEGIN SELECT RAISE(ABORT, '%2'); END")
                                .arg(table_, Text),
                            QStringLiteral("trigger"));
            return;
        }
        con_.execDirect(QStringLiteral("CREATE OR REPLACE FUNCTION refused() RETURNS trigger AS $$ BEGIN RAISE EXCEPTION "
                                       "'%1'; END $$ LANGUAGE plpgsql").arg(Text),
                        QStringLiteral("function"));
        con_.execDirect(QStringLiteral("CREATE TRIGGER refused BEFORE INSERT ON %1 FOR EACH ROW EXECUTE FUNCTION refused()")
                            .arg(table_),
                        QStringLiteral("trigger"));
    }
    ~RefusedInserts()
    {
        con_.execDirect(con_.backend() == db::Backend::SQLite ? QStringLiteral("DROP TRIGGER refused")
                                                              : QStringLiteral("DROP TRIGGER refused ON %1").arg(table_),
                        QStringLiteral("drop trigger"));
    }

private:
    db::Connection &con_;
    QString table_;
};

// An invoice on account and a credit note returning stock, posted in one run
// whose statement inserting into one table the server refuses: the run
// reports the server's refusal, not success, and every row it could have
// touched is as it was; with nothing refused the same documents post.
TEST_F(OEStatements, AStatementFailingPartWayLeavesTheDatabaseAsItWas)
{
    const QStringList tables = {QStringLiteral("OE"),          QStringLiteral("Commissn"),    QStringLiteral("CustBal"),
                                QStringLiteral("AR"),          QStringLiteral("GL"),          QStringLiteral("PstdGLBatch"),
                                QStringLiteral("BatchTTLHIst"), QStringLiteral("BatchDetHist"), QStringLiteral("TaxSummary"),
                                QStringLiteral("Acct"),        QStringLiteral("GLHist"),      QStringLiteral("JC"),
                                QStringLiteral("Item"),        QStringLiteral("ItemDet"),     QStringLiteral("ItemCost"),
                                QStringLiteral("ItemAct")};
    const QString item = value(QStringLiteral("SELECT Item FROM Item WHERE TRIM(Item) = 'UND-FOAM10'")).toString();
    const auto onHand = [&] {
        return money(QStringLiteral("SELECT OnHand FROM Item WHERE Item = :I"), {{QStringLiteral("I"), item}});
    };
    const auto posted = [&](const char *number) {
        return value(QStringLiteral("SELECT Posted FROM OE WHERE Number = :N"), {{QStringLiteral("N"), QLatin1String(number)}})
            .toBool();
    };
    struct Case {
        const char *refusedTable; // none: the run posts
        const char *invoice, *credit;
    };
    // In the order the run writes them: the receivable after both documents
    // are marked posted and the stock is back, the ledger after it, the
    // stock activity last.
    const Case cases[] = {
        {"AR", "  990021", "  990022"},
        {"GL", "  990023", "  990024"},
        {"ItemAct", "  990025", "  990026"},
        {nullptr, "  990027", "  990028"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.refusedTable ? c.refusedTable : "nothing refused");
        UncheckedBatch batch;
        document(batch, "I", c.invoice, {{"UND-FOAM10", 1, 100, 5.40}}, true);
        document(batch, "C", c.credit, {{"UND-FOAM10", -2, 10, 5.40}});
        const QStringList before = snapshot(con, tables);
        const double stock = onHand();
        std::optional<RefusedInserts> refused;
        if (c.refusedTable)
            refused.emplace(*con, QLatin1String(c.refusedTable));
        // The posting window's log of this run.
        const qsizetype from = form->Log().size();
        const bool result = post(batch);
        refused.reset();
        QStringList run, errors;
        for (const TLine &l : form->Log().mid(from)) {
            run << l.Text;
            if (l.Kind == TLine::Error)
                errors << l.Text;
        }
        if (!c.refusedTable) {
            EXPECT_TRUE(result) << run.join(QLatin1Char('\n')).toStdString();
            EXPECT_EQ(run.constLast(), QStringLiteral("Committing changes..."));
            EXPECT_TRUE(posted(c.invoice));
            EXPECT_TRUE(posted(c.credit));
            EXPECT_DOUBLE_EQ(onHand(), stock + 2);
            EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM AR WHERE InvNo = :N"),
                            {{QStringLiteral("N"), QLatin1String(c.invoice)}}).toInt(), 1);
            EXPECT_FALSE(changedRows(before, snapshot(con, tables)).isEmpty());
            continue;
        }
        EXPECT_FALSE(result);
        ASSERT_EQ(errors.size(), 1) << run.join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(errors.constFirst().contains(RefusedInserts::Text)) << errors.constFirst().toStdString();
        EXPECT_EQ(run.constLast(), errors.constFirst());
        EXPECT_TRUE(run.contains(QStringLiteral("Rolling back changes...")));
        EXPECT_FALSE(run.contains(QStringLiteral("Committing changes...")));
        EXPECT_FALSE(posted(c.invoice));
        EXPECT_FALSE(posted(c.credit));
        EXPECT_DOUBLE_EQ(onHand(), stock);
        EXPECT_EQ(changedRows(before, snapshot(con, tables)).toStdString(), "");
    }
}


// What a run reads of its documents (their rows, lines, issued stock,
// bookings and commission rows) and of their customers, terms and jobs,
// the receivables references it takes and its updates of a customer's work
// in progress come to as many statements for fifty documents of one
// customer as for five: read a block at a time, kept or summed for the run.
// So do the reads that take the documents (before and under their record
// locks), the check inside the unit that each is still unposted and the
// periods of the payment lines that cover those sold on account; only
// the record lock and the guarded mark stay per document. Every document
// posts; each one sold on account owes its total under a reference of its
// own.
TEST_F(OEPosting, ReadsOfDocumentsCustomersTermsJobsReferencesAndWorkInProgressDoNotGrowWithTheRun)
{
    // The taking reads a document's RECNO with its flags.
    const std::vector<test::WatchedKinds::Kind> watched = {
        {"documents", "^\\s*SELECT\\b(?!.*\\bRECNO\\b).*\\bFROM\\s+[\"\\[]?OE[\"\\]]?(\\s|$)"},
        {"documents taken", "^\\s*SELECT\\b.*\\bRECNO\\b.*\\bFROM\\s+[\"\\[]?OE[\"\\]]?(\\s|$)"},
        {"still unposted", "^\\s*UPDATE\\s+[\"\\[]?OE[\"\\]]?\\s+SET\\s+Posted\\s*=\\s*Posted\\b"},
        {"payment periods", "^\\s*SELECT\\b.*\\bFROM\\s+[\"\\[]?PAYDET[\"\\]]?\\s.*\\bJOIN\\s+[\"\\[]?BATCHTTL[\"\\]]?\\s"},
        {"lines", "^\\s*SELECT\\b.*\\bFROM\\s+[\"\\[]?OEDET[\"\\]]?(\\s|$)"},
        {"issued stock", "^\\s*SELECT\\b.*\\bFROM\\s+[\"\\[]?ISSUEDSTOCK[\"\\]]?(\\s|$)"},
        {"bookings", "^\\s*SELECT\\b.*\\bFROM\\s+[\"\\[]?BOOKING[\"\\]]?(\\s|$)"},
        {"commissions", "^\\s*SELECT\\b.*\\bFROM\\s+[\"\\[]?COMMISSN[\"\\]]?(\\s|$)"},
        {"customers", "^\\s*SELECT\\b.*\\b(FROM|JOIN)\\s+[\"\\[]?CUST[\"\\]]?(\\s|$)"},
        {"terms", "^\\s*SELECT\\b.*\\b(FROM|JOIN)\\s+[\"\\[]?TERMS[\"\\]]?(\\s|$)"},
        {"jobs", "^\\s*SELECT\\b.*\\b(FROM|JOIN)\\s+[\"\\[]?JOBS[\"\\]]?(\\s|$)"},
        {"references", "^\\s*UPDATE\\s+[\"\\[]?SYS[\"\\]]?(\\s|$)"},
        {"work in progress", "^\\s*UPDATE\\s+[\"\\[]?CUSTBAL[\"\\]]?\\s+SET\\s+WIP\\b"},
    };
    std::map<int, std::vector<int>> counted;
    int number = 0;
    for (const int documents : {5, 50}) {
        SCOPED_TRACE(documents);
        // Two labour lines each, every other one sold on account, each with
        // its commission row.
        TOEDocList docs;
        double owed = 0;
        for (int i = 0; i < documents; ++i) {
            const QString n = QString::number(610000 + ++number).rightJustified(8);
            const bool onAccount = i % 2 == 0;
            exec(QStringLiteral("INSERT INTO OE (NUMBER, TYPE, ID, [DATE], SALESMAN, TERMS, JOBNO, COSTCENTER, SUBTOTAL, "
                                "FEDTAX, COST, SALESCOST, ONACCOUNT, COMPLETE, POSTED, TAXINCL, INTERNAL, STOCKTRANS) "
                                "VALUES (:N, 'I', '  1006', CURRENT_DATE, 'Hemi Walker', '20th of Following Month', "
                                "'  1003', '01', 37.4, 5.61, 28, 0, :A, TRUE, FALSE, FALSE, FALSE, FALSE)"),
                 {{QStringLiteral("N"), n}, {QStringLiteral("A"), onAccount}});
            for (int l = 1; l <= 2; ++l)
                exec(QStringLiteral("INSERT INTO OEDet (Number, Type, RecordNo, ListOrder, Item, [Desc], ParentVend, QtyShip, "
                                    "Price, Extend, Cost, SalesCost, Taxable) VALUES (:N, 'I', :L, :L, '      LAB-VINYL', "
                                    "'Vinyl laying', '  2006', 1, 18.7, 18.7, 14, 0, 'S')"),
                     {{QStringLiteral("N"), n}, {QStringLiteral("L"), l}});
            exec(QStringLiteral("INSERT INTO Commissn (SalesMan, ID, Number, DocType, Paid) VALUES ('Hemi Walker', '  1006', "
                                ":N, 'I', FALSE)"),
                 {{QStringLiteral("N"), n}});
            docs.Add(QStringLiteral("I"), n);
            owed += onAccount ? 43.01 : 0;
        }
        const int arBefore = value(QStringLiteral("SELECT COUNT(*) FROM AR WHERE ID = '  1006'")).toInt();
        const QString wipOf = QStringLiteral("SELECT COALESCE(WIP, 0) FROM CustBal WHERE CustID = '  1006'");
        const double wipBefore = money(wipOf);
        const int refsBefore = value(QStringLiteral("SELECT COUNT(DISTINCT Reference) FROM AR")).toInt();

        form = std::make_unique<TfrmPostingCommon>();
        ui::ScopedScriptedPrompter script({QStringLiteral("ok")});
        TdmOEPost controller(QStringLiteral("ADMIN"), false, true, docs, ds.path(), form.get(), con);
        bool done = false;
        {
            db::Connection *own = dynamic_cast<TdmADSDataAccess &>(controller.DataAccess()).Connection().get();
            test::WatchedKinds tally(watched, {own, con.get()});
            controller.Open();
            done = controller.Loaded() && controller.Execute();
            counted[documents] = tally.counts();
        }
        controller.ReleaseDocuments();
        ASSERT_TRUE(done) << log().join(QLatin1Char('\n')).toStdString();
        for (int i = 0; i < docs.Count(); ++i)
            EXPECT_TRUE(value(QStringLiteral("SELECT Posted FROM OE WHERE \"Type\" = 'I' AND Number = :N"),
                              {{QStringLiteral("N"), docs.Doc(i).Number}})
                            .toBool());
        const int onAccount = (documents + 1) / 2;
        EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM AR WHERE ID = '  1006'")).toInt() - arBefore, onAccount);
        EXPECT_EQ(value(QStringLiteral("SELECT COUNT(DISTINCT Reference) FROM AR")).toInt() - refsBefore, onAccount);
        double sum = 0;
        for (int i = 0; i < docs.Count(); ++i)
            sum += money(QStringLiteral("SELECT COALESCE(SUM(Bal), 0) FROM AR WHERE InvNo = :N AND \"Type\" = 'IN'"),
                         {{QStringLiteral("N"), docs.Doc(i).Number}});
        EXPECT_NEAR(sum, owed, 0.001);
        // Every document's total off the customer's work in progress.
        EXPECT_NEAR(money(wipOf), wipBefore - 43.01 * documents, 0.001);
        const QString batch = value(QStringLiteral("SELECT Batch FROM GL WHERE InvC = :N"),
                                    {{QStringLiteral("N"), docs.Doc(1).Number}})
                                  .toString();
        const db::Params b{{QStringLiteral("B"), batch}};
        EXPECT_NEAR(money(QStringLiteral("SELECT SUM(Debit) FROM GL WHERE Batch = :B"), b),
                    money(QStringLiteral("SELECT SUM(Credit) FROM GL WHERE Batch = :B"), b), 0.001);
    }
    test::ExpectSameCounts(watched, counted[5], counted[50]);
}

} // namespace
} // namespace zarn::posting

// Who may post through the library: a call whose log-on ticket is gone,
// expired, another user's or that of a user who may no longer log on, and a
// call for a user without the rights his program's menu asks, are refused
// with a message that names the reason, before anything is asked, picked or
// written.

#include "ARPostingFixture.h"

#include "zarn/base/LogonTicket.h"
#include "zarn/base/Posting.h"
#include "zarn/base/TblSys.h"
#include "zarn/common/Format.h"
#include "zarn/db/Query.h"
#include "zarn/ui/Prompt.h"

#include <functional>

namespace zarn::posting::artest {
namespace {

// One posting export as its program calls it, on one of the demo's batches
// (journal 1, invoices 2, payments 3, payables invoices 5).
struct Export {
    const char *name;
    std::function<bool(const QString &user, const QString &path)> call;
};

const QList<Export> &exports()
{
    static const QList<Export> all = {
        {"GLJournalPosting",
         [](const QString &u, const QString &p) {
             return CallPostingBatch(QStringLiteral("GLJournalPosting"), QStringLiteral("       1"), u, p);
         }},
        {"ARInvoicePosting",
         [](const QString &u, const QString &p) {
             return CallPostingBatch(QStringLiteral("ARInvoicePosting"), QStringLiteral("       2"), u, p);
         }},
        {"ARPaymentPosting",
         [](const QString &u, const QString &p) {
             return CallPostingBatch(QStringLiteral("ARPaymentPosting"), QStringLiteral("       3"), u, p);
         }},
        {"ARInvoiceAllPosting",
         [](const QString &u, const QString &p) {
             CallPostingUserNoResult(QStringLiteral("ARInvoiceAllPosting"), u, p);
             return false;
         }},
        {"ARRefundPosting",
         [](const QString &u, const QString &p) { return CallPostingBatch(QStringLiteral("ARRefundPosting"), {}, u, p); }},
        {"ARDRCRPosting",
         [](const QString &u, const QString &p) { return CallPostingUser(QStringLiteral("ARDRCRPosting"), u, p); }},
        {"ARApplyUN",
         [](const QString &u, const QString &p) {
             return CallPostingApplyUN(QStringLiteral("  1001"), u, p, QDateTime::currentDateTime());
         }},
        {"ARPaymentConfirm",
         [](const QString &u, const QString &p) {
             return CallPostingPaymentConfirm(QDateTime::currentDateTime(), {true, true, true, true, true}, {}, {}, u, p);
         }},
        {"OEInvoicePostingAll",
         [](const QString &u, const QString &p) {
             return CallPostingDllSilent(u, p, true, QStringLiteral("OEInvoicePostingAll"));
         }},
        {"OEInvoicePostingSelective",
         [](const QString &u, const QString &p) {
             return CallPostingDllSilent(u, p, false, QStringLiteral("OEInvoicePostingSelective"));
         }},
        {"APInvoicePosting",
         [](const QString &u, const QString &p) {
             return CallPostingBatch(QStringLiteral("APInvoicePosting"), QStringLiteral("       5"), u, p);
         }},
        {"APPreparedChequesPosting",
         [](const QString &u, const QString &p) {
             return CallPostingBatch(QStringLiteral("APPreparedChequesPosting"), QString(), u, p);
         }},
        {"APManualChequesPosting",
         [](const QString &u, const QString &p) { return CallPostingUser(QStringLiteral("APManualChequesPosting"), u, p); }},
        {"APDRCRPosting", [](const QString &u, const QString &p) { return CallPostingUser(QStringLiteral("APDRCRPosting"), u, p); }},
        {"APApplyCredits",
         [](const QString &u, const QString &p) {
             return CallPostingFunction(QStringLiteral("  2001"), u, p, QStringLiteral("APApplyCredits"), false);
         }},
    };
    return all;
}

class PostingCaller : public ARPostingFixture {
protected:
    PostingCaller() : sys(zarn::TdmSys::Create(ds.path()))
    {
        useDemoPeriod();
        exec(QStringLiteral("INSERT INTO NAMES (USERNAME, ACLEVEL, DISPLAYNM) VALUES ('CLERK', '1', 'Counter clerk')"));
        exec(QStringLiteral("INSERT INTO NAMES (USERNAME, ACLEVEL, DISPLAYNM, InActive) VALUES ('LEFT', '5', 'Gone', TRUE)"));
    }
    ~PostingCaller() override { qunsetenv(kLogonTicketVariable); }

    void useTicket(const QString &ticket) { qputenv(kLogonTicketVariable, ticket.toUtf8()); }
    QString issue(const char *user, std::chrono::seconds validity = std::chrono::hours(1))
    {
        return IssueLogonTicket(*con, QLatin1String(user), QStringLiteral("9"), validity);
    }

    // Every row a posting writes or removes, and the customers' balances.
    QList<double> state()
    {
        QList<double> out;
        for (const char *table : {"BATCHTTL", "BATCHDET", "ARBatch", "PAYMENTS", "GL", "AR", "PstdGLBatch",
                                  "BATCHTTLHist", "ARBatchHist", "OE", "APBatch", "APBtchDT", "AP", "CHECKS", "APMemo",
                                  "REFUNDS", "ARMemo"})
            out << count(QLatin1String(table));
        out << money(QStringLiteral("SELECT COALESCE(SUM(BALANCE), 0) FROM CustBal"))
            << count(QStringLiteral("OE"), QStringLiteral("Posted = TRUE"));
        return out;
    }

    // Calls every export for `user`: each is refused with exactly the one
    // message `number` (with the arguments `argsOf` gives for the export),
    // and nothing is written.
    void expectEveryExportRefused(const char *user, int number,
                                  const std::function<QVariantList(const Export &)> &argsOf)
    {
        const QList<double> before = state();
        for (const Export &e : exports()) {
            SCOPED_TRACE(e.name);
            ui::ScopedScriptedPrompter script({QStringLiteral("ok")}); // any other question fails the call
            EXPECT_FALSE(e.call(QLatin1String(user), ds.path()));
            ASSERT_EQ(script->records().size(), 1);
            EXPECT_EQ(script->records()[0].kind, ui::MessageKind::Error);
            EXPECT_EQ(script->records()[0].number, number);
            EXPECT_EQ(script->records()[0].text, message(number, {}, argsOf(e)));
            EXPECT_EQ(state(), before);
        }
    }

    std::unique_ptr<zarn::TdmSys> sys;
};

// The ticket withdrawn (the Main Menu's Log Off), none at all, expired,
// another user's, and the ticket of a user who may no longer log on.
TEST_F(PostingCaller, ATicketThatDoesNotHoldIsRefusedNamingWhyTableOfCases)
{
    struct Case {
        const char *what;
        std::function<void()> arrange;
        const char *user;
        int number;
        QVariantList args;
    };
    const QList<Case> cases = {
        {"withdrawn",
         [&] {
             const QString t = issue("ADMIN");
             useTicket(t);
             WithdrawLogonTicket(*con, t);
         },
         "ADMIN", 16031, {}},
        {"none", [] { qunsetenv(kLogonTicketVariable); }, "ADMIN", 16031, {}},
        {"expired", [&] { useTicket(issue("ADMIN", std::chrono::seconds(-60))); }, "ADMIN", 16032, {}},
        {"another user's", [&] { useTicket(issue("ADMIN")); }, "clerk", 16033,
         {QStringLiteral("ADMIN"), QStringLiteral("clerk")}},
        {"an inactive user's", [&] { useTicket(issue("LEFT")); }, "LEFT", 16034, {QStringLiteral("LEFT")}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        c.arrange();
        expectEveryExportRefused(c.user, c.number, [&c](const Export &) { return c.args; });
    }
}

// A level-1 user with his own live ticket but no rights: each export names
// the command of its program he may not use.
TEST_F(PostingCaller, AUserWithoutTheMenuRightIsRefusedNamingTheCommand)
{
    useTicket(issue("CLERK"));
    const struct {
        const char *exportName;
        const char *command;
        const char *program;
    } commands[] = {
        {"GLJournalPosting", "Entry > Post Transactions > Selective", "General Ledger"},
        {"ARInvoicePosting", "Invoices > Post Invoice Batches > Selective", "Accounts Receivable"},
        {"ARPaymentPosting", "Payments/Adjustments > Post Payments", "Accounts Receivable"},
        {"ARInvoiceAllPosting", "Invoices > Post Invoice Batches > All", "Accounts Receivable"},
        {"ARRefundPosting", "Refunds > Post Refunds", "Accounts Receivable"},
        {"ARDRCRPosting", "Payments/Adjustments > Post Credit/Debit Memos", "Accounts Receivable"},
        {"ARApplyUN", "Payments/Adjustments > Apply Unapplied Payments", "Accounts Receivable"},
        {"ARPaymentConfirm", "Payments/Adjustments > Bank Payments", "Accounts Receivable"},
        {"OEInvoicePostingAll", "Sales > Post Invoices/Credits > Posting > All", "Order Entry"},
        {"OEInvoicePostingSelective", "Sales > Post Invoices/Credits > Posting > Selective", "Order Entry"},
        {"APInvoicePosting", "Invoices > Post Batch Invoices", "Accounts Payable"},
        {"APPreparedChequesPosting", "Cheques/Memos > Post Cheque Entries > Prepared Cheques", "Accounts Payable"},
        {"APManualChequesPosting", "Cheques/Memos > Post Cheque Entries > Manual Cheques", "Accounts Payable"},
        {"APDRCRPosting", "Cheques/Memos > Post Credit/Debit Memos", "Accounts Payable"},
        {"APApplyCredits", "Cheques/Memos > Apply Unapplied Credits", "Accounts Payable"},
    };
    expectEveryExportRefused("clerk", 16035, [&commands](const Export &e) {
        for (const auto &c : commands)
            if (qstrcmp(c.exportName, e.name) == 0)
                return QVariantList{QStringLiteral("CLERK"), QLatin1String(c.command), QLatin1String(c.program)};
        ADD_FAILURE() << "no command for " << e.name;
        return QVariantList{};
    });
}

// The rule of the menu: the command's own number is not enough while the
// menu above it is withheld; with both, the user gets as far as the
// question, and his rights in one program give him nothing in another.
TEST_F(PostingCaller, TheCommandAndEveryMenuAboveItMustBeGranted)
{
    useTicket(issue("CLERK"));
    const QString batch = QStringLiteral("       2");
    exec(QStringLiteral("INSERT INTO LEVELS (USERNAME, \"GROUP\") VALUES ('CLERK', 77)"));
    exec(QStringLiteral("INSERT INTO LISTS (MODULE, MENU, \"GROUP\") VALUES ('AR', 4, 77)"));
    const QList<double> before = state();
    {
        ui::ScopedScriptedPrompter script({QStringLiteral("ok")});
        EXPECT_FALSE(CallPostingBatch(QStringLiteral("ARInvoicePosting"), batch, QStringLiteral("CLERK"), ds.path()));
        ASSERT_EQ(script->records().size(), 1);
        EXPECT_EQ(script->records()[0].number, 16035);
    }
    exec(QStringLiteral("INSERT INTO LISTS (MODULE, MENU, \"GROUP\") VALUES ('AR', 1, 77)"));
    {
        ui::ScopedScriptedPrompter script({QStringLiteral("no")});
        EXPECT_FALSE(CallPostingBatch(QStringLiteral("ARInvoicePosting"), batch, QStringLiteral("CLERK"), ds.path()));
        ASSERT_EQ(script->records().size(), 1);
        EXPECT_EQ(script->records()[0].number, 5097);
    }
    {
        ui::ScopedScriptedPrompter script({QStringLiteral("ok")});
        EXPECT_FALSE(CallPostingBatch(QStringLiteral("GLJournalPosting"), QStringLiteral("       1"), QStringLiteral("CLERK"),
                                      ds.path()));
        ASSERT_EQ(script->records().size(), 1);
        EXPECT_EQ(script->records()[0].number, 16035);
    }
    EXPECT_EQ(state(), before);
}

// The library is freed after each call, and the program goes on working:
// what the call left in the kit (the statement texts it ran, the formats of
// its messages, the prompter's records) must not point into the freed
// library. A real posting, then enough new statements and formats to make
// those caches grow and rehash what they hold, then the records read.
TEST_F(PostingCaller, WhatAPostingLeavesInTheProgramOutlivesTheFreedLibrary)
{
    useDemoPeriod();
    useTicket(issue("ADMIN"));
    const QString batch = QStringLiteral("       2");
    ui::ScopedScriptedPrompter script({QStringLiteral("yes"), QStringLiteral("ok")});
    ASSERT_TRUE(CallPostingBatch(QStringLiteral("ARInvoicePosting"), batch, QStringLiteral("ADMIN"), ds.path()));
    EXPECT_EQ(count(QStringLiteral("BATCHTTL"), QStringLiteral("BATCH = :b"), {{"b", batch}}), 0);
    EXPECT_EQ(count(QStringLiteral("ARBatchHist"), QStringLiteral("BATCH = :b"), {{"b", batch}}), 2);
    EXPECT_EQ(glSums(batch), std::make_pair(242.5, 242.5));

    for (int i = 0; i < 1500; ++i) {
        db::Query q(con, QStringLiteral("SELECT %1 AS N, s.ARPERIOD FROM Sys s").arg(i));
        q.open();
        ASSERT_EQ(q.fieldByName(QStringLiteral("N")).asInteger(), i);
        ASSERT_EQ(ZarnFormat(QStringLiteral("%d of ") + QString::number(i), {i}),
                  QString::number(i) + QStringLiteral(" of ") + QString::number(i));
    }
    ASSERT_EQ(script->records().size(), 2);
    EXPECT_EQ(script->records()[0].number, 5097);
    EXPECT_EQ(script->records()[1].text, QStringLiteral("AR Invoice Batch posting completed."));
}

} // namespace
} // namespace zarn::posting::artest

// The rules of an invoice batch, driven through its datasets with no widget:
// the tax split, the lines kept inside the invoice and their account rules,
// the checks of invoices, their order, saved batches, and a batch typed
// through the rules posted by the posting library.

#include "zarn/ar/InvoiceRules.h"

#include "zarn/base/TblSys.h"
#include "zarn/common/Messages.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/Errors.h"
#include "zarn/db/Schema.h"
#include "zarn/test/LibraryPosting.h"
#include "zarn/test/ShopDataset.h"
#include "zarn/ui/Prompt.h"

#include <gtest/gtest.h>
#include <memory>

namespace zarn::ar {
namespace {

// Wraps the plain literals for SQL, field names and typed text; fromLatin1 maps each byte to one
// character, so only Latin-1 text may be passed.
QString s(const char *t) { return QString::fromLatin1(t); }
// Dereferences the parse result directly, so it is meant for literals that are valid amounts.
db::Money m(const char *t) { return *db::Money::parse(QString::fromLatin1(t)); }

// Runs the call and returns the number of the EZarnException it threw, or 0 when it threw none.
// `inserted` is written only on a throw, so a list reused over several calls keeps the values of
// the last refusal. Exceptions that are not EZarnException are not caught here and fail the test.
int raised(const std::function<void()> &call, QList<int> *inserted = nullptr)
{
    try {
        call();
    } catch (const EZarnException &e) {
        if (inserted)
            *inserted = e.inserted();
        return e.number();
    }
    return 0;
}

// The text a call raised; empty when it raised nothing.
QString raisedText(const std::function<void()> &call)
{
    // Catches by std::exception and reads what() as UTF-8, for a refusal that is compared by its
    // wording and not by its number.
    try {
        call();
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    }
    return {};
}

// Gives each test its own Shop dataset, seeded with terms, a customer and accounts. Nothing is
// carried from one test to the next, but the rules object exists only after open() has been
// called.
class InvoiceBatch : public ::testing::Test {
protected:
    // `dm` can be created from made.path() here because `made` is declared before it and is
    // therefore already constructed.
    InvoiceBatch() : dm(TdmSys::Create(made.path()))
    {
        // The tests take their dates from the period that Sys names for receivables, not from a
        // fixed calendar date, so they hold whatever period the dataset is in.
        period = con().scalar(s("SELECT ARPERIOD FROM Sys")).toString();
        db::Query p(dm->MainCon(), s("SELECT START, [END] FROM PERIODS WHERE PERIOD = :P"));
        p.setParam(s("P"), period);
        p.open();
        start = p[s("START")].asDate();
        end = p[s("END")].asDate();
        // One day after the start, so that a test can move a date to `start` and get a different
        // day that still lies in the period.
        inPeriod = start.addDays(1);
        // Two kinds of terms: mode 0 counts 30 days from the invoice date, mode 1 means day 31 of
        // the following month.
        con().execute(s("INSERT INTO TERMS ([DESC], [DEFAULT], Mode, Day) VALUES ('Net 30 test', FALSE, 0, 30)"));
        con().execute(s("INSERT INTO TERMS ([DESC], [DEFAULT], Mode, Day) VALUES ('Day 31 test', FALSE, 1, 31)"));
        con().execute(s("INSERT INTO CUST (ID, COMPANY, FIRSTNAME, ENTITY, InActive, BUSRES, TERMS) VALUES (:I, "
                        "'Tasman Flooring', 'Ana', '01', FALSE, TRUE, 'Net 30 test')"),
                      {{s("I"), customer}});
        // Adds the balance row only when the customer has none, so a row that is already there is
        // not doubled.
        con().execute(s("INSERT INTO CustBal (CUSTID) SELECT :I WHERE NOT EXISTS (SELECT 1 FROM CustBal WHERE CUSTID = :I)"),
                      {{s("I"), customer}});
        // A second entity with its own income account, and a header account.
        con().execute(s("INSERT INTO ENTITY (ENTITY, [DESC]) VALUES ('02', 'Second shop')"));
        // These match the 4000 and 2200 accounts of entity 01, so that an account moved to entity
        // 02 finds one that exists.
        for (const char *acct : {"02-01-4000", "02-01-2200"})
            con().execute(s("INSERT INTO ACCT (ACCT, [DESC], [TYPE], HEADER, InvAcct) VALUES (:A, 'Second', 'IN', FALSE, FALSE)"),
                          {{s("A"), s(acct)}});
        // HEADER is TRUE here, which is what makes the line test get 6062 for this account.
        con().execute(s("INSERT INTO ACCT (ACCT, [DESC], [TYPE], HEADER, InvAcct) VALUES ('01-01-4999', 'Sales', 'IN', TRUE, FALSE)"));
    }

    db::Connection &con() { return *dm->MainCon(); }
    // Writes settings straight into Sys. The assignment text is pasted into the statement, while
    // values can be bound through `p`. The refresh brings the changed row into dm->Sys(), so call
    // this before open() when the rules are to start with the new settings.
    void setSys(const QString &assignment, const db::Params &p = {})
    {
        con().execute(s("UPDATE Sys SET ") + assignment, p);
        dm->Sys().refresh();
    }

    // Starts the rules on a batch, a new one by default, and dates its header inside the period.
    // The old object is reset first because make_unique would otherwise build the new one while
    // the old one still lives. When Open throws, `rules` holds an object whose batch did not open;
    // the next open() replaces it.
    TInvoiceBatchRules &open(const QString &batch = s("NEW"))
    {
        rules.reset();
        rules = std::make_unique<TInvoiceBatchRules>(*dm);
        rules->SetUserName(s("ADMIN"));
        rules->Open(batch);
        rules->Header()[s("DATE")].setAsDate(inPeriod);
        return *rules;
    }

    // A stored invoice of the customer, without lines.
    void invoice(const char *amount, const char *invNo = "INV1")
    {
        rules->AddInvoice();
        rules->Invoices()[s("ID")].setText(customer);
        rules->Invoices()[s("INVNO")].setText(s(invNo));
        rules->Invoices()[s("DESC")].setAsString(s("Sundry charge"));
        rules->Invoices()[s("AMT")].setText(s(amount));
        // The invoice is now stored but has no lines. AddInvoice refuses to go on from such an
        // invoice with 5185, so a test has to distribute it before it calls invoice() again.
        rules->PostInvoice();
    }

    // A stored line of `amount` on `acct`.
    void line(const char *acct, const char *amount)
    {
        // A failed ASSERT leaves only this helper, not the test that called it, so later
        // expectations may still run and fail too.
        ASSERT_TRUE(rules->AddLine());
        rules->Lines()[s("ACCT")].setText(s(acct));
        rules->Lines()[s("AMOUNT")].setText(s(amount));
        rules->PostLine();
    }

    // A balanced invoice of one line.
    void fullInvoice(const char *amount, const char *invNo)
    {
        // The same amount goes to the invoice and to its single line, so nothing remains to
        // distribute and another invoice can follow at once.
        invoice(amount, invNo);
        line("01-01-4000", amount);
    }

    // Reads the order from the ARBATCH table and not from the open dataset, so it shows what was
    // really stored. Numbers are trimmed because they are kept right-aligned in eight characters.
    QStringList listOrder()
    {
        QStringList out;
        db::Query q(dm->MainCon(), s("SELECT INVNO FROM ARBATCH WHERE BATCH = :B ORDER BY ListOrder"));
        q.setParam(s("B"), rules->Batch());
        q.open();
        for (; !q.eof(); q.next())
            out << q[s("INVNO")].asString().trimmed();
        return out;
    }

    // The order of these three members matters: they are built from the top down and destroyed
    // from the bottom up, so the rules go before the `dm` they were given, and `dm` goes before
    // the dataset it was opened on.
    test::ShopDataset made{test::ShopDataset::Kind::Shop};
    std::unique_ptr<TdmSys> dm;
    // Null until open(); the posting test also empties it before the library takes the batch.
    std::unique_ptr<TInvoiceBatchRules> rules;
    // Padded on the left to six characters, the form in which the ID is inserted into CUST. As a
    // default member initializer it is set before the constructor body uses it.
    const QString customer = s("  9911");
    QString period;
    QDate start, end, inPeriod;
};

// ---- the tax split

TEST_F(InvoiceBatch, TheTaxSplitTakesTheTaxOutOfTheAmountToTheCent)
{
    // The amounts include the tax, so the tax is amount * rate / (100 + rate) rounded to the cent,
    // and the net is the rest. For 100.00 at 15: 1500 / 115 = 13.043, giving 13.04 and 86.96. For
    // 10.00 at 12.5: 125 / 112.5 = 1.111, giving 1.11 and 8.89. A credit splits the same way with
    // the sign kept, and tax and net add up to the amount in each row.
    const struct {
        const char *amount;
        double rate;
        const char *tax, *net;
    } cases[] = {{"112.50", 12.5, "12.50", "100.00"},
                 {"100.00", 15, "13.04", "86.96"},
                 {"-100.00", 15, "-13.04", "-86.96"},
                 {"10.00", 12.5, "1.11", "8.89"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.amount);
        const TTaxSplit split = SplitTax(m(c.amount), c.rate);
        EXPECT_EQ(split.tax, m(c.tax));
        EXPECT_EQ(split.net, m(c.net));
    }
    // Through the batch: the answer to the question writes the lines.
    setSys(s("FEDTAX = 12.5"));
    open();
    invoice("112.50");
    EXPECT_TRUE(rules->TaxSplitPending()) << "a new invoice without lines asks";
    rules->ApplyTaxDefaults(TInvoiceBatchRules::TaxAnswer::TaxDefaults);
    EXPECT_FALSE(rules->TaxSplitPending());
    const QString taxAcct = dm->Sys()[s("FEDTXACCT")].asString();
    // The remainder is not posted yet at this point, so the row read from the table is the tax
    // line alone.
    db::Query stored(dm->MainCon(), s("SELECT ACCT, [DESC], AMOUNT, TAXCODE FROM ARBTCHDT WHERE REFERENCE = :R"));
    stored.setParam(s("R"), rules->Invoices()[s("REFERENCE")].asString());
    stored.open();
    ASSERT_FALSE(stored.isEmpty());
    EXPECT_EQ(stored[s("ACCT")].asString(), taxAcct);
    EXPECT_EQ(stored[s("DESC")].asString(), s("To GST Account : ") + taxAcct);
    EXPECT_EQ(stored[s("AMOUNT")].asMoney(), m("12.50"));
    EXPECT_EQ(stored[s("TAXCODE")].asString().trimmed(), dm->DefaultGSTCode());
    EXPECT_EQ(rules->Lines().state(), db::DataSetState::Insert) << "the remainder waits for its income account";
    EXPECT_EQ(rules->Lines()[s("AMOUNT")].asMoney(), m("100.00"));
    EXPECT_EQ(rules->Lines()[s("DESC")].asString(), s("Sundry charge"));
    // The account is the one thing the waiting line lacks. Once it is posted, 12.50 + 100.00 makes
    // up the 112.50 of the invoice.
    rules->Lines()[s("ACCT")].setText(s("01-01-4000"));
    rules->PostLine();
    EXPECT_TRUE(rules->LinesBalanced());

    // No tax: one line of the whole amount on the zero code.
    invoice("50.00", "INV2");
    rules->ApplyTaxDefaults(TInvoiceBatchRules::TaxAnswer::NoTax);
    EXPECT_EQ(rules->Lines().state(), db::DataSetState::Insert);
    EXPECT_EQ(rules->Lines()[s("AMOUNT")].asMoney(), m("50.00"));
    EXPECT_EQ(rules->Lines()[s("TAXCODE")].asString(), dm->ZeroGSTCode());
    // Drops the waiting line so that the invoice is without lines again; the check of the last
    // answer depends on that.
    rules->CancelLine();
    // Any other answer adds nothing.
    rules->ApplyTaxDefaults(TInvoiceBatchRules::TaxAnswer::Other);
    EXPECT_EQ(rules->Lines().state(), db::DataSetState::Browse);
    EXPECT_FALSE(rules->InvoiceHasLines());
}

TEST_F(InvoiceBatch, WithSeveralEntitiesAPlaceholderTaxAccountIsThatOfTheInvoicesEntity)
{
    // E1 in the tax account stands for the entity. With MULTIACCT on and an invoice of entity 02,
    // E1-01-2200 becomes 02-01-2200, which the fixture has added to ACCT.
    setSys(s("MULTIACCT = TRUE, FEDTXACCT = 'E1-01-2200'"));
    con().execute(s("INSERT INTO ACCT (ACCT, [DESC], [TYPE], HEADER, InvAcct) VALUES ('01-01-2200x', 'x', 'LI', FALSE, FALSE)"));
    open();
    rules->AddInvoice();
    rules->Invoices()[s("ID")].setText(customer);
    // The customer was inserted with entity 01, so the accounts of 02 expected below follow from
    // the invoice and not from the customer.
    rules->Invoices()[s("ENTITY")].setAsString(s("02"));
    rules->Invoices()[s("INVNO")].setText(s("E1"));
    rules->Invoices()[s("AMT")].setText(s("115.00"));
    rules->PostInvoice();
    rules->ApplyTaxDefaults(TInvoiceBatchRules::TaxAnswer::TaxDefaults);
    // ListOrder 1 is the tax line; the remainder is still being inserted and is not in the table
    // yet.
    EXPECT_EQ(con().scalar(s("SELECT ACCT FROM ARBTCHDT WHERE REFERENCE = :R AND ListOrder = 1"),
                           {{s("R"), rules->Invoices()[s("REFERENCE")].asString()}})
                  .toString(),
              s("02-01-2200"));
    // An account of another entity typed is stored for the invoice's.
    rules->Lines()[s("ACCT")].setText(s("01-01-4000"));
    // The entity part is replaced as soon as the account is typed, before the line is posted.
    EXPECT_EQ(rules->Lines()[s("ACCT")].asString(), s("02-01-4000"));
    rules->PostLine();
    EXPECT_TRUE(rules->LinesBalanced());
}

// ---- lines

TEST_F(InvoiceBatch, LinesStayInsideTheInvoiceAndTakeOnlyPostingAccountsOfItsEntity)
{
    open();
    invoice("100.00");
    // The rows run in order on one invoice of 100.00 and build on each other. Only the fourth is
    // stored: it takes 60.00 and fixes entity 01. That is why an account of 02 is refused after
    // it, and why 50.00 more is refused with 6240, since 60.00 + 50.00 goes beyond 100.00.
    // Reordering the rows changes the results.
    const struct {
        const char *name, *acct, *amount;
        int refused;
        QList<int> inserted;
    } cases[] = {
        {"the control account", "01-01-1100", "10.00", 6202, {82, 36}},
        {"a header account", "01-01-4999", "10.00", 6062, {82}},
        {"no such account", "01-01-4444", "10.00", 6006, {82}},
        {"first line fixes the entity", "01-01-4000", "60.00", 0, {}},
        {"another entity on line 2", "02-01-4000", "10.00", 6203, {82, 264}},
        {"beyond the amount", "01-01-4100", "50.00", 6240, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(rules->AddLine());
        QList<int> inserted;
        // Typing and posting are wrapped together because a rule may refuse at either step; the
        // row states only which number comes out.
        const int got = raised(
            [&] {
                rules->Lines()[s("ACCT")].setText(s(c.acct));
                rules->Lines()[s("AMOUNT")].setText(s(c.amount));
                rules->PostLine();
            },
            &inserted);
        EXPECT_EQ(got, c.refused);
        // A refused line is still open in the dataset, so it is cancelled before the next row adds
        // its own.
        if (c.refused) {
            EXPECT_EQ(inserted, c.inserted);
            rules->CancelLine();
        }
    }
    EXPECT_EQ(raisedText([&] {
                  ASSERT_TRUE(rules->AddLine());
                  rules->Lines()[s("ACCT")].setText(s("01-01-1300"));
              }),
              s("Account is an Item Inventory Account."));
    rules->CancelLine();
    // 100.00 less the one stored line of 60.00: the refused lines have left nothing behind.
    EXPECT_EQ(rules->Remaining(), m("40.00"));
    EXPECT_EQ(raised([&] { rules->CheckCanLeaveInvoice(); }), 6266) << "the lines do not add up";
    // Deleting down to one line forgets the entity it fixed.
    line("01-01-4100", "40.00");
    rules->Lines().last();
    ASSERT_TRUE(rules->DeleteLine(false));
    EXPECT_TRUE(rules->RememberedEntity().isEmpty());
    line("02-01-4000", "40.00");
    EXPECT_TRUE(rules->LinesBalanced());
    EXPECT_FALSE(rules->AddLine()) << "a fully distributed invoice takes no new line";

    // The sum is compared in absolute value.
    invoice("100.00", "INV2");
    // The limit applies to the sum and not to a single line: -20.00 + 120.00 = 100.00 balances,
    // although the second line alone is larger than the invoice.
    line("01-01-4000", "-20.00");
    line("01-01-4000", "120.00");
    EXPECT_TRUE(rules->LinesBalanced());

    // An invoice without lines cannot be left.
    invoice("30.00", "INV3");
    // Leaving and adding go through the same check, so both give 5185. An invoice with lines that
    // do not add up gets 6266 instead, as above.
    EXPECT_EQ(raised([&] { rules->CheckCanLeaveInvoice(); }), 5185);
    EXPECT_EQ(raised([&] { rules->AddInvoice(); }), 5185);
}

// ---- invoices

TEST_F(InvoiceBatch, AnInvoiceIsCheckedAsItIsTyped)
{
    // ARInvoiceNumber gets the prefix as an argument; these settings are for the INVNO field of
    // the batch opened further down, which must give the same results.
    setSys(s("PREFXARINV = TRUE, ARINVPREFX = 'A'"));
    for (const auto &[typed, stored] : {std::pair{"123", "    A123"}, {"A123", "    A123"}, {"a123", "   AA123"}})
        EXPECT_EQ(ARInvoiceNumber(s(typed), true, s("A")), s(stored)) << typed;
    // Mode 1 takes the given day of the next month, cut to the length of that month: day 31 after
    // 15 January is 28 February in 2027 and 29 February in the leap year 2028. Mode 0 adds days,
    // so 15 January plus 30 is 14 February. Mode 2 returns the date passed last and disregards the
    // day.
    EXPECT_EQ(TermsDueDate(1, 31, QDate(2027, 1, 15), {}), QDate(2027, 2, 28));
    EXPECT_EQ(TermsDueDate(1, 31, QDate(2028, 1, 15), {}), QDate(2028, 2, 29));
    EXPECT_EQ(TermsDueDate(0, 30, QDate(2027, 1, 15), {}), QDate(2027, 2, 14));
    EXPECT_EQ(TermsDueDate(2, 31, QDate(2027, 1, 15), QDate(2027, 3, 1)), QDate(2027, 3, 1));

    open();
    rules->AddInvoice();
    // A reference into the rules object, valid only as long as open() does not replace that
    // object.
    db::Query &inv = rules->Invoices();
    inv[s("INVNO")].setText(s("a123"));
    // The prefix is compared with case: the small a is not taken for the prefix A, so A is put in
    // front and the whole is stored in capitals as AA123.
    EXPECT_EQ(inv[s("INVNO")].asString(), s("   AA123"));
    inv[s("INVNO")].setText(s("123"));
    EXPECT_EQ(inv[s("INVNO")].asString(), s("    A123"));
    // Each of these is refused when the value is set, before any post: zero, text that is no
    // amount, a date one day after the period, and an unknown customer.
    EXPECT_EQ(raised([&] { inv[s("AMT")].setText(s("0")); }), 6238);
    EXPECT_EQ(raised([&] { inv[s("AMT")].setText(s("abc")); }), 6087);
    EXPECT_EQ(raised([&] { inv[s("DATE")].setAsDate(end.addDays(1)); }), 6123);
    EXPECT_EQ(raised([&] { inv[s("ID")].setText(s("999999")); }), 6006);
    // The refused values did not stay in the fields, so the post still finds customer and amount
    // missing.
    EXPECT_EQ(raised([&] { rules->PostInvoice(); }), 6009) << "customer, amount missing";
    inv[s("ID")].setText(customer);
    // The due date follows the customer's terms when the date is typed again.
    inv[s("DATE")].setAsDate(inPeriod);
    EXPECT_EQ(inv[s("Due")].asDate(), inPeriod.addDays(30));
    // The terms are changed in the table only. The next date typed must read them again, without
    // the customer being entered a second time.
    con().execute(s("UPDATE CUST SET TERMS = 'Day 31 test' WHERE ID = :I"), {{s("I"), customer}});
    inv[s("DATE")].setAsDate(start);
    // Works out the expected date independently of TermsDueDate: first of the month, one month on,
    // then its last day, which is where day 31 ends up in any month.
    const QDate next = QDate(start.year(), start.month(), 1).addMonths(1);
    EXPECT_EQ(inv[s("Due")].asDate(), QDate(next.year(), next.month(), next.daysInMonth()));
    inv[s("AMT")].setText(s("-50"));
    rules->PostInvoice();
    EXPECT_EQ(rules->InvoicesTotal(), m("-50.00")) << "a credit";
    // The balance of a new invoice starts as its whole amount, negative for a credit.
    EXPECT_EQ(con().scalar(s("SELECT BAL FROM ARBATCH WHERE REFERENCE = :R"), {{s("R"), inv[s("REFERENCE")].asString()}}).toDouble(), -50.0);
    line("01-01-4000", "-50.00");

    // Under lines the amount changes only through Change Amount.
    inv.edit();
    QList<int> inserted;
    EXPECT_EQ(raised([&] { inv[s("AMT")].setText(s("-60")); }, &inserted), 6235);
    EXPECT_EQ(inserted, (QList<int>{6, 7}));
    // Ends the edit in which the amount was refused, so that ChangeAmount starts from a stored
    // invoice.
    rules->CancelInvoice();
    // The only line still holds -50.00 after the change to -60.00, so the invoice is out of
    // balance until that line is typed again.
    ASSERT_TRUE(rules->ChangeAmount(m("-60.00")));
    EXPECT_EQ(rules->Lines().state(), db::DataSetState::Edit) << "line 1 is put in edit to be brought back";
    EXPECT_EQ(rules->Lines()[s("ListOrder")].asInteger(), 1);
    rules->Lines()[s("AMOUNT")].setText(s("-60"));
    rules->PostLine();
    EXPECT_TRUE(rules->LinesBalanced());
    EXPECT_EQ(rules->InvoicesTotal(), m("-60.00"));

    // OK's questions about the control total.
    {
        // Answers the question with "no" and records it; the block ends the script, so each
        // question gets a script of its own. No control total has been entered yet, which asks
        // 5186.
        ui::ScopedScriptedPrompter script({s("no")});
        EXPECT_FALSE(rules->ConfirmTotals());
        ASSERT_EQ(script->records().size(), 1);
        EXPECT_EQ(script->records()[0].number, 5186);
    }
    // A total of 10.00 was entered while the invoices make -60.00; that asks 5187, and "yes" lets
    // it pass.
    rules->Header()[s("TOTAL")].setAsMoney(m("10.00"));
    {
        ui::ScopedScriptedPrompter script({s("yes")});
        EXPECT_TRUE(rules->ConfirmTotals());
        ASSERT_EQ(script->records().size(), 1);
        EXPECT_EQ(script->records()[0].number, 5187);
    }
    // The total now equals the sum of the invoices, so no question is expected and no script is
    // set up.
    rules->Header()[s("TOTAL")].setAsMoney(m("-60.00"));
    EXPECT_TRUE(rules->ConfirmTotals());
}

TEST_F(InvoiceBatch, TheTaxSettingsAreCheckedBeforeTheBatchOpens)
{
    // The demo may hold a batch of its own of this period and day (on the
    // first day of a year): only the refused opens must add none.
    const auto headers = [&] {
        // Counts by today's date because open() sets the header to `inPeriod` only after Open has
        // returned; a header left by a refused Open would not have been moved there.
        return con()
            .scalar(s("SELECT COUNT(*) FROM BATCHTTL WHERE BATCHTYPE = 'AR' AND PERIOD = :P AND [DATE] = :D"),
                    {{s("P"), period}, {s("D"), QDate::currentDate()}})
            .toInt();
    };
    const int before = headers();
    // A rate of 120 is out of range. The second case sets a valid rate again so that the check
    // gets as far as the tax account, which does not exist.
    setSys(s("FEDTAX = 120"));
    QList<int> inserted;
    EXPECT_EQ(raised([&] { open(); }, &inserted), 6085);
    EXPECT_EQ(inserted, QList<int>{258});
    setSys(s("FEDTAX = 15, FEDTXACCT = '01-01-2299'"));
    EXPECT_EQ(raised([&] { open(); }, &inserted), 6006);
    EXPECT_EQ(inserted, QList<int>{256});
    EXPECT_EQ(headers(), before) << "no header is made for a batch that cannot open";
}

TEST_F(InvoiceBatch, InsertAndTheArrowsMoveInvoicesInTheirList)
{
    open();
    for (const char *n : {"1", "2", "3", "4", "5"})
        fullInvoice("10.00", n);
    // Stops on invoice 3. AddInvoice(true) inserts before the current invoice, so NEW lands
    // between 2 and 3.
    rules->Invoices().first();
    rules->Invoices().next();
    rules->Invoices().next();
    rules->AddInvoice(true);
    rules->Invoices()[s("ID")].setText(customer);
    rules->Invoices()[s("INVNO")].setText(s("NEW"));
    rules->Invoices()[s("AMT")].setText(s("5"));
    rules->PostInvoice();
    line("01-01-4000", "5");
    EXPECT_EQ(listOrder(), (QStringList{s("1"), s("2"), s("NEW"), s("3"), s("4"), s("5")}));
    // NEW is still the current invoice after its line was posted, so it is the one deleted, and
    // the rest close up in their old order.
    rules->DeleteInvoice(false);
    EXPECT_EQ(listOrder(), (QStringList{s("1"), s("2"), s("3"), s("4"), s("5")}));
    // Makes 2 the current invoice. It stays current through the four moves below, so each one
    // starts from the order the previous one left.
    rules->Invoices().first();
    rules->Invoices().next();
    rules->Reorder(TInvoiceBatchRules::Move::Last);
    EXPECT_EQ(listOrder(), (QStringList{s("1"), s("3"), s("4"), s("5"), s("2")}));
    EXPECT_EQ(rules->Invoices()[s("INVNO")].asString().trimmed(), s("2")) << "the moved invoice stays current";
    rules->Reorder(TInvoiceBatchRules::Move::Prior);
    EXPECT_EQ(listOrder(), (QStringList{s("1"), s("3"), s("4"), s("2"), s("5")}));
    rules->Reorder(TInvoiceBatchRules::Move::First);
    EXPECT_EQ(listOrder(), (QStringList{s("2"), s("1"), s("3"), s("4"), s("5")}));
    rules->Reorder(TInvoiceBatchRules::Move::Next);
    EXPECT_EQ(listOrder(), (QStringList{s("1"), s("2"), s("3"), s("4"), s("5")}));
    // A move stopped before it commits leaves the order as it was.
    rules->beforeCommit = [] { throw db::DbError(QStringLiteral("stopped")); };
    EXPECT_THROW(rules->Reorder(TInvoiceBatchRules::Move::Last), db::DbError);
    // The hook stays on the rules object until it is cleared and would stop later commits as well.
    rules->beforeCommit = nullptr;
    EXPECT_EQ(listOrder(), (QStringList{s("1"), s("2"), s("3"), s("4"), s("5")}));
    // Find.
    EXPECT_TRUE(rules->Find(TInvoiceBatchRules::FindBy::InvoiceNo, s("4"), false));
    EXPECT_EQ(rules->Invoices()[s("INVNO")].asString().trimmed(), s("4"));
    // With the last argument true the search goes on from the current invoice; there is no second
    // 4, so it finds nothing.
    EXPECT_FALSE(rules->Find(TInvoiceBatchRules::FindBy::InvoiceNo, s("4"), true));
    // The text to find by amount must parse as an amount and is refused with the same 6087 as in
    // the AMT field.
    EXPECT_EQ(raised([&] { rules->Find(TInvoiceBatchRules::FindBy::Amount, s("x"), false); }), 6087);
}

// ---- kill, saved batches

TEST_F(InvoiceBatch, KillBatchRemovesEveryInvoiceLineAndTheHeaderInOneUnit)
{
    open();
    fullInvoice("10.00", "1");
    fullInvoice("20.00", "2");
    // Kept now because the tables are still queried by this number after the batch is gone.
    const QString batch = rules->Batch();
    rules->beforeCommit = [] { throw db::DbError(QStringLiteral("stopped")); };
    EXPECT_THROW(rules->KillBatch(), db::DbError);
    // The hook threw before the commit, so both lines, one for each invoice, must still be there.
    EXPECT_EQ(con().scalar(s("SELECT COUNT(*) FROM ARBTCHDT WHERE BATCH = :B"), {{s("B"), batch}}).toInt(), 2);
    rules->beforeCommit = nullptr;
    rules->KillBatch();
    for (const char *table : {"ARBTCHDT", "ARBATCH", "BATCHTTL"})
        EXPECT_EQ(con().scalar(s("SELECT COUNT(*) FROM %1 WHERE BATCH = :B").arg(QLatin1String(table)), {{s("B"), batch}}).toInt(), 0)
            << table;
}

TEST_F(InvoiceBatch, ASavedBatchIsNumberedReplacedWholeAndRecalledIntoTheOpenBatch)
{
    // The demo's saved batch makes way.
    con().execute(s("DELETE FROM SVARBTCHDT WHERE UPPER(BATCH) LIKE 'AR%'"));
    con().execute(s("DELETE FROM RBATCH WHERE UPPER(BATCH) LIKE 'AR%'"));
    con().execute(s("DELETE FROM RBTCHHD WHERE UPPER(BATCH) LIKE 'AR%'"));
    // A payables code with a higher number: if it were counted, the first receivables code would
    // not be AR00000000.
    con().execute(s("INSERT INTO RBTCHHD (BATCH, [DESC], UseReminder) VALUES ('AP00000007', 'Payables', FALSE)"));
    open();
    // A batch without invoices cannot be saved and uses up no code; the first real save below
    // still gets number zero.
    EXPECT_EQ(raised([&] { rules->SaveAsNew({s("Empty"), false, QString(), 0, 0}); }), 6239);
    fullInvoice("10.00", "1");
    TInvoiceBatchRules::TSaved saved{s("Monthly rent"), true, s("ADMIN"), 0x11, 2};
    EXPECT_EQ(rules->SaveAsNew(saved), s("AR00000000"));
    EXPECT_EQ(rules->NextSavedCode(), s("AR00000001")) << "payables codes are not counted";
    fullInvoice("20.00", "2");
    // A failure while replacing keeps the saved batch as it was.
    rules->beforeCommit = [] { throw db::DbError(QStringLiteral("stopped")); };
    EXPECT_THROW(rules->ReplaceSaved(s("AR00000000")), db::DbError);
    rules->beforeCommit = nullptr;
    // The open batch has two invoices by now, the saved one had one. A count of 1 shows that the
    // old rows survived and that no new ones came in.
    EXPECT_EQ(con().scalar(s("SELECT COUNT(*) FROM RBATCH WHERE BATCH = 'AR00000000'")).toInt(), 1);
    ASSERT_TRUE(rules->ReplaceSaved(s("AR00000000")));
    EXPECT_EQ(con().scalar(s("SELECT COUNT(*) FROM RBATCH WHERE BATCH = 'AR00000000'")).toInt(), 2);
    EXPECT_EQ(con().scalar(s("SELECT COUNT(*) FROM SVARBTCHDT WHERE BATCH = 'AR00000000'")).toInt(), 2);
    // ReplaceSaved is given only the code, so the description and the reminder flag must come
    // through from the first save.
    EXPECT_EQ(con().scalar(s("SELECT [DESC] FROM RBTCHHD WHERE BATCH = 'AR00000000'")).toString(), s("Monthly rent"));
    EXPECT_TRUE(con().scalar(s("SELECT UseReminder FROM RBTCHHD WHERE BATCH = 'AR00000000'")).toBool());
    // A payables code is turned down with false and not with an exception.
    EXPECT_FALSE(rules->ReplaceSaved(s("AP00000007")));
    rules.reset();

    // Recalled twice into another batch: dated by it, each with new references.
    open();
    // Differs from the `inPeriod` date the saved invoices were typed under, so finding all of them
    // on `start` shows that they took the date of the open batch.
    rules->Header()[s("DATE")].setAsDate(start);
    rules->RecallSaved(s("AR00000000"));
    rules->RecallSaved(s("AR00000000"));
    const QString batch = rules->Batch();
    // Two saved invoices recalled twice make four. Four distinct references show that the second
    // recall did not reuse those of the first, and the amounts come to 2 * (10.00 + 20.00) =
    // 60.00.
    EXPECT_EQ(con().scalar(s("SELECT COUNT(*) FROM ARBATCH WHERE BATCH = :B AND [DATE] = :D"), {{s("B"), batch}, {s("D"), start}}).toInt(), 4);
    EXPECT_EQ(con().scalar(s("SELECT COUNT(DISTINCT REFERENCE) FROM ARBATCH WHERE BATCH = :B"), {{s("B"), batch}}).toInt(), 4);
    EXPECT_EQ(con().scalar(s("SELECT COUNT(*) FROM ARBTCHDT WHERE BATCH = :B"), {{s("B"), batch}}).toInt(), 4);
    EXPECT_EQ(rules->InvoicesTotal(), m("60.00"));
    EXPECT_EQ(raised([&] { rules->RecallSaved(s("AR00000099")); }), 6006);
}

TEST_F(InvoiceBatch, AnOlderDatasetGetsTheSavedBatchTablesByTheUpgrade)
{
    // Dropping the two tables puts the dataset in the state of one made before they existed.
    for (const char *table : {"SVARBTCHDT", "RBATCH"})
        con().execDirect(s("DROP TABLE %1").arg(QLatin1String(table)), QLatin1String(table));
    QStringList changes;
    {
        // The upgrade runs inside the caller's transaction, so its changes are kept by this
        // commit.
        db::Transaction tx(con());
        changes = db::SchemaRegistry::instance().upgrade(con());
        tx.commit();
    }
    EXPECT_TRUE(changes.join(QLatin1Char('\n')).contains(s("RBATCH"), Qt::CaseInsensitive)) << changes.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(changes.join(QLatin1Char('\n')).contains(s("SVARBTCHDT"), Qt::CaseInsensitive));
    // The query itself needs the table to exist; the count shows that it was created empty.
    EXPECT_EQ(con().scalar(s("SELECT COUNT(*) FROM SVARBTCHDT")).toInt(), 0);
}

// ---- posting

TEST_F(InvoiceBatch, ABatchTypedThroughTheRulesPostsThroughTheLibrary)
{
    open();
    rules->AddInvoice();
    rules->Invoices()[s("ID")].setText(customer);
    rules->Invoices()[s("INVNO")].setText(s("P1"));
    rules->Invoices()[s("DESC")].setAsString(s("Sundry charge"));
    rules->Invoices()[s("AMT")].setText(s("115.00"));
    rules->PostInvoice();
    // Stores the tax line and leaves the remainder in insert, so the next two lines only have to
    // give it an income account.
    rules->ApplyTaxDefaults(TInvoiceBatchRules::TaxAnswer::TaxDefaults);
    rules->Lines()[s("ACCT")].setText(s("01-01-4000"));
    rules->PostLine();
    rules->Header()[s("TOTAL")].setAsMoney(m("115.00"));
    // Batch number and reference are read while the rules are still open; the checks after posting
    // find the rows by them.
    const QString batch = rules->Batch();
    const QString ref = rules->Invoices()[s("REFERENCE")].asString();
    // The rules are closed and dropped first, so that the batch is no longer being edited when the
    // library posts it.
    rules->Close();
    rules.reset();

    // Collects what the posting reports, which is printed when it fails.
    QStringList said;
    const bool posted = test::PostBatchThroughLibrary(con(), s("ARInvoicePosting"), batch, made.path(), said);
    ASSERT_TRUE(posted) << said.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(con().scalar(s("SELECT AMT FROM AR WHERE REFERENCE = :R"), {{s("R"), ref}}).toDouble(), 115.0);
    EXPECT_EQ(con().scalar(s("SELECT COUNT(*) FROM GL WHERE BATCH = :B"), {{s("B"), batch}}).toInt(), 3)
        << "the AR debit, the tax and the income";
    // Posting moves the invoice out of the batch: it is found in AR and no longer in ARBATCH.
    EXPECT_EQ(con().scalar(s("SELECT COUNT(*) FROM ARBATCH WHERE BATCH = :B"), {{s("B"), batch}}).toInt(), 0);
}

} // namespace
} // namespace zarn::ar

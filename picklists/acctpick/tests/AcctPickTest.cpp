// The account picker: what each entry routine answers, which accounts each
// mode lists, the fixed type of PickAcctOfType and a find with a quote.

#include "zarn/acctpick/AcctPick.h"
#include "zarn/base/TblSys.h"
#include "zarn/db/Query.h"
#include "zarn/test/ShopDataset.h"
#include "zarn/ui/DataControls.h"
#include "zarn/ui/Prompt.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <gtest/gtest.h>

using namespace zarn;
using acctpick::TfrmAcctPick;

namespace {

// GoogleTest constructs a new fixture for each test, so the dataset and the TdmSys on its path are
// set up afresh each time. The member order matters: members are destroyed in reverse, so dm goes
// before the dataset it was opened on.
class AcctPick : public ::testing::Test {
protected:
    AcctPick() : made(test::ShopDataset::Kind::Shop) { dm = TdmSys::Create(made.path()); }
    db::Connection &con() { return *dm->MainCon(); }
    // Walks the form's own query and not a copy, so it leaves that cursor past the last row. A
    // test that cares about the current row has to read it before calling this.
    static QStringList listed(TfrmAcctPick &f)
    {
        QStringList out;
        for (f.qryAcct_.first(); !f.qryAcct_.eof(); f.qryAcct_.next())
            out << f.qryAcct_[QStringLiteral("ACCT")].asString();
        return out;
    }
    test::ShopDataset made;
    std::unique_ptr<TdmSys> dm;
};

TEST_F(AcctPick, CancelledRoutinesAnswerTheirInitialOrEmpty)
{
    const QString initial = QStringLiteral("01-01-6000");
    struct Case {
        const char *routine;
        std::function<void(QString &)> call;
        QString cancelled;
    };
    // The lambdas give the six routines one signature, which hides that PickAnyAcct takes no
    // entity and PickAcctOfType takes a type code.
    const Case cases[] = {
        {"PickPostingAcct", [&](QString &a) { acctpick::PickPostingAcct(initial, QString(), a); }, initial},
        {"PickHeaderAcct", [&](QString &a) { acctpick::PickHeaderAcct(initial, QString(), a); }, initial},
        {"PickAnyAcct", [&](QString &a) { acctpick::PickAnyAcct(initial, a); }, initial},
        {"PickInventoryAcct", [&](QString &a) { acctpick::PickInventoryAcct(initial, QString(), a); }, QString()},
        {"PickNonInventoryAcct", [&](QString &a) { acctpick::PickNonInventoryAcct(initial, QString(), a); }, QString()},
        {"PickAcctOfType", [&](QString &a) { acctpick::PickAcctOfType(initial, QString(), QStringLiteral("EX"), a); }, QString()},
    };
    for (const Case &c : cases) {
        // The prompter lives for one pass of the loop, so each routine meets its own single
        // "cancel".
        ui::ScopedScriptedPrompter p({QStringLiteral("cancel")});
        // The start value is neither the initial account nor empty, so a routine that left acct
        // untouched would fail in both groups of cases.
        QString acct = QStringLiteral("something");
        c.call(acct);
        EXPECT_EQ(acct, c.cancelled) << c.routine;
    }
    // The picked account differs from the initial one; a routine that just handed back 01-01-6000
    // would not pass.
    ui::ScopedScriptedPrompter p({QStringLiteral("pick 01-01-1000")});
    QString acct;
    acctpick::PickPostingAcct(initial, QString(), acct);
    EXPECT_EQ(acct, QStringLiteral("01-01-1000"));
}

TEST_F(AcctPick, ANullHeaderIsAPostingAccount)
{
    // In SQL a comparison with NULL is neither true nor false, so a bare "Header = FALSE" would
    // lose this account. Both updates come before the forms are built, as the lists are read
    // straight after construction.
    con().execute(QStringLiteral("UPDATE ACCT SET Header = NULL WHERE Acct = '01-01-6000'"));
    con().execute(QStringLiteral("UPDATE ACCT SET Header = TRUE WHERE Acct = '01-01-1000'"));
    TfrmAcctPick posting(0, QString(), QString(), QString(), false);
    EXPECT_TRUE(listed(posting).contains(QStringLiteral("01-01-6000")));
    EXPECT_FALSE(listed(posting).contains(QStringLiteral("01-01-1000")));
    TfrmAcctPick header(1, QString(), QString(), QString(), false);
    // The header pick lists exactly the header accounts: the demo's own
    // headings and the one made a header here.
    QStringList headers;
    db::Query q(con().shared_from_this(), QStringLiteral("SELECT Acct FROM ACCT WHERE Header = TRUE ORDER BY Acct"));
    q.open();
    for (q.first(); !q.eof(); q.next())
        headers << q[QStringLiteral("Acct")].asString();
    EXPECT_TRUE(headers.contains(QStringLiteral("01-01-1000")));
    EXPECT_FALSE(headers.contains(QStringLiteral("01-01-6000")));
    QStringList shown = listed(header);
    // The query above orders by Acct while the form has an order of its own; sorting makes this a
    // comparison of contents only.
    shown.sort();
    EXPECT_EQ(shown, headers);
}

TEST_F(AcctPick, OfTypeHidesTheTypeBoxAndListsThatTypeOnly)
{
    TfrmAcctPick f(5, QString(), QString(), QStringLiteral("CS"), false);
    EXPECT_TRUE(f.gbType->isHidden());
    const QStringList accounts = listed(f);
    // The loop below would pass without checking anything on an empty list, so the test stops here
    // in that case.
    ASSERT_FALSE(accounts.isEmpty());
    for (const QString &a : accounts)
        EXPECT_EQ(con().scalar(QStringLiteral("SELECT \"Type\" FROM ACCT WHERE Acct = :A"), {{QStringLiteral("A"), a}}).toString(),
                  QStringLiteral("CS"));
    // With the code ZZ the expected count is that of the whole table, with no condition on type or
    // header, and the type box still stays hidden.
    TfrmAcctPick other(5, QString(), QString(), QStringLiteral("ZZ"), false);
    EXPECT_TRUE(other.gbType->isHidden());
    EXPECT_EQ(listed(other).size(), con().scalar(QStringLiteral("SELECT COUNT(*) FROM ACCT")).toInt());
}

// The list's columns are titled as the find and the filters name them, and
// keep their titles when a filter reads the accounts again.
TEST_F(AcctPick, TheColumnsAreTitledAsTheFindAndTheFiltersNameThem)
{
    TfrmAcctPick f(0, QString(), QString(), QString(), false);
    // Fetches the model from the grid on every call, so the second reading also holds if the grid
    // has been given another model by then.
    const auto titles = [&f] {
        QStringList t;
        for (int c = 0; c < f.dbgData->model()->columnCount(); ++c)
            t << f.dbgData->model()->headerData(c, Qt::Horizontal).toString();
        return t;
    };
    const QStringList expected{QStringLiteral("Account #"), QStringLiteral("Description"), QStringLiteral("Type"),
                               QStringLiteral("Class")};
    EXPECT_EQ(titles(), expected);
    // Changing the index in code emits the combo box's signal just as a user's choice does, so no
    // OpenAcctQuery call is needed here.
    f.cmbType->setCurrentIndex(1);
    EXPECT_EQ(titles(), expected);
}

TEST_F(AcctPick, AFindWithAQuoteIsTakenAsText)
{
    // The doubled quote is SQL's way of writing one quote inside a literal; the stored text is
    // Owner's Drawings.
    con().execute(QStringLiteral("UPDATE ACCT SET \"Desc\" = 'Owner''s Drawings' WHERE Acct = '01-01-3000'"));
    TfrmAcctPick f(2, QString(), QString(), QString(), false);
    // Typed in lower case on purpose: the find has to match "Owner's Drawings" whatever the letter
    // case.
    f.edFind->setText(QStringLiteral("owner's"));
    f.OpenAcctQuery();
    EXPECT_EQ(listed(f), QStringList{QStringLiteral("01-01-3000")});
    // OWNER is the typed word in upper case; its absence from the statement shows that the text
    // travelled as a bound value.
    EXPECT_FALSE(f.Sql().contains(QStringLiteral("OWNER")));
    EXPECT_TRUE(f.bbnOK->isEnabled());
    // A find without a match leaves an empty list, and OK must go off with it.
    f.edFind->setText(QStringLiteral("no such account"));
    f.OpenAcctQuery();
    EXPECT_FALSE(f.bbnOK->isEnabled());
}

// '%', '_' and '\\' typed into the find match themselves, not any text.
TEST_F(AcctPick, FindsMatchTypedWildcardsAsThemselves)
{
    // Each special character is put into one description only, so a literal match gives one
    // account. Read as wildcards, "%" would match any text and "_" any text with at least one
    // character. The C++ literal "Back\\Office" holds a single backslash.
    const std::pair<const char *, const char *> named[] = {
        {"01-01-3000", "O'Brien Loan"}, {"01-01-1000", "100% Cash"}, {"01-01-6000", "Petty_Float"},
        {"01-01-4000", "Back\\Office Sales"}};
    for (const auto &[acct, desc] : named)
        con().execute(QStringLiteral("UPDATE ACCT SET \"Desc\" = :D WHERE Acct = :A"),
                      {{QStringLiteral("D"), QString::fromLatin1(desc)}, {QStringLiteral("A"), QString::fromLatin1(acct)}});
    // The account numbers hold none of the three characters, so the finds by account expect an
    // empty list; a wildcard reading of "_" or "%" would list accounts instead.
    const struct {
        const char *typed;
        bool byAccount;
        QStringList found;
    } cases[] = {
        {"_", false, {QStringLiteral("01-01-6000")}},
        {"%", false, {QStringLiteral("01-01-1000")}},
        {"\\", false, {QStringLiteral("01-01-4000")}},
        {"o'brien", false, {QStringLiteral("01-01-3000")}},
        {"_", true, {}},
        {"%", true, {}},
        {"\\", true, {}},
    };
    // One form serves all the cases, so each case sets its own radio button and text before the
    // list is rebuilt; otherwise the previous choice would carry over.
    TfrmAcctPick f(2, QString(), QString(), QString(), false);
    for (const auto &c : cases) {
        (c.byAccount ? f.rbFindAcct : f.rbFindDesc)->setChecked(true);
        f.edFind->setText(QString::fromLatin1(c.typed));
        f.OpenAcctQuery();
        EXPECT_EQ(listed(f), c.found) << c.typed << (c.byAccount ? " by account" : " by description");
    }
}

TEST_F(AcctPick, AnInitialAccountNotListedLeavesTheFirstRow)
{
    TfrmAcctPick f(0, QStringLiteral("99-99-9999"), QString(), QString(), false);
    // Read before first() is called: afterwards the cursor would be on the first row anyway, and
    // the comparison would prove nothing about where the form had left it.
    const QString got = f.GetSelectedAcct();
    f.qryAcct_.first();
    EXPECT_EQ(got, f.qryAcct_[QStringLiteral("ACCT")].asString());
}

} // namespace

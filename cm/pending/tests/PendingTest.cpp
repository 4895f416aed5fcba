/*
 * Tests the message rules, the editor and the printed report against a database made from the
 * shop's dataset. The fixture empties PENDING, sets up the users ADMIN and SMITH, and attaches
 * display fields and rules to one table that the tests open themselves. Rows are prepared by
 * direct SQL or through the dataset, and results are checked with SQL counts, widget states or
 * report lines.
 */
#include "zarn/cm/PendEdt.h"
#include "zarn/cm/PendingReport.h"
#include "zarn/cm/PendingRules.h"
#include "zarn/db/Table.h"
#include "zarn/test/ShopDataset.h"
#include "zarn/ui/DataControls.h"
#include "zarn/ui/Prompt.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace zarn;

namespace {

// A message table with its display fields and rules, over the shop's
// dataset with a second user besides its administrator.
class PendingTest : public ::testing::Test {
protected:
    // The order matters: load reads NAMES once, so both users must be in place before it, and the
    // display fields must be added before a test opens the table.
    void SetUp() override
    {
        // These tests count every message: the shop's own are set aside.
        con->execute(QStringLiteral("DELETE FROM PENDING"));
        con->execute(QStringLiteral("UPDATE NAMES SET DISPLAYNM = 'ADMIN Display' WHERE USERNAME = 'ADMIN'"));
        con->execute(QStringLiteral("INSERT INTO NAMES (USERNAME, DISPLAYNM) VALUES ('SMITH', 'SMITH Display')"));
        names.load(*con);
        cm::AddPendingDisplayFields(pending, names);
        // Not deleted here: the table is the QObject parent of the rules and owns them.
        rules = new cm::TPendingRules(pending);
    }

    // Inserts by SQL, past the dataset, so no rule runs: a row made with complete set to true has
    // no completion stamp until a test writes one.
    void message(const QString &action, bool followUp, bool complete)
    {
        con->execute(QStringLiteral("INSERT INTO PENDING (\"TO\", \"FROM\", ACTION, FOLLOWUP, COMPLETE, NOTES, CREATEDATE, CREATETIME) "
                                    "VALUES ('ADMIN', 'SMITH', :A, :F, :C, 'Ring after 5', :D, '09:30')"),
                     {{QStringLiteral("A"), action}, {QStringLiteral("F"), followUp}, {QStringLiteral("C"), complete},
                      {QStringLiteral("D"), QDate::currentDate()}});
    }
    int count(const QString &where = QStringLiteral("1=1"))
    {
        return con->scalar(QStringLiteral("SELECT COUNT(*) FROM PENDING WHERE ") + where).toInt();
    }

    // Members are destroyed in reverse order, so the table and its rules go before the names and
    // the connection they use. Keep names declared above pending.
    test::ShopDataset ds;
    db::ConnectionPtr con = ds.connect();
    cm::TUserNames names;
    db::Table pending{con, QStringLiteral("PENDING")};
    cm::TPendingRules *rules = nullptr;
};

TEST_F(PendingTest, ACompletionWhoseFollowUpFailsIsNotSaved)
{
    message(QStringLiteral("Call back"), true, false);
    pending.open();
    // Throws after the completed row is written but before its answer, the point at which half the
    // work would be left behind without the transaction.
    rules->beforeFollowUpInsert = [] { throw std::runtime_error("disk full"); };
    pending.edit();
    pending[QStringLiteral("COMPLETE")].setAsBoolean(true);
    EXPECT_THROW(cm::PostPending(pending), std::runtime_error);
    EXPECT_EQ(count(QStringLiteral("COMPLETE = TRUE")), 0);
    // Just the original message: no answer was written either.
    EXPECT_EQ(count(), 1);

    rules->beforeFollowUpInsert = nullptr;
    // The failed post left the dataset in browse state on the row as stored, still open, so the
    // same completion can be tried again.
    pending.edit();
    pending[QStringLiteral("COMPLETE")].setAsBoolean(true);
    cm::PostPending(pending);
    EXPECT_EQ(count(QStringLiteral("COMPLETE = TRUE")), 1);
    EXPECT_EQ(count(QStringLiteral("ACTION = 'Follow Up to : Call back' AND \"TO\" = 'SMITH' AND \"FROM\" = 'ADMIN'")), 1);
    // Saved again: no second answer, the completion moment kept.
    con->execute(QStringLiteral("UPDATE PENDING SET COMPDATE = :D WHERE ACTION = 'Call back'"), {{QStringLiteral("D"), QDate(2020, 1, 2)}});
    // The date was changed by SQL, so the dataset must read it again; the table now holds two
    // rows, hence the locate.
    pending.refresh();
    ASSERT_TRUE(pending.locate(QStringLiteral("ACTION"), {QStringLiteral("Call back")}));
    pending.edit();
    pending[QStringLiteral("NOTES")].setAsString(QStringLiteral("Done."));
    cm::PostPending(pending);
    // The original and its one answer; the second save added nothing.
    EXPECT_EQ(count(), 2);
    EXPECT_EQ(con->scalar(QStringLiteral("SELECT COMPDATE FROM PENDING WHERE ACTION = 'Call back'")).toDate(), QDate(2020, 1, 2));
}

TEST_F(PendingTest, TheEditorShowsACompletedMessageReadOnly)
{
    message(QStringLiteral("Done"), false, true);
    // Stamps the row by hand, with a day and month that differ when swapped: 6 May must show as
    // 06/05/2024.
    con->execute(QStringLiteral("UPDATE PENDING SET COMPDATE = :D, COMPTIME = '14:05'"), {{QStringLiteral("D"), QDate(2024, 5, 6)}});
    pending.open();
    pending.edit();
    cm::TfrmPendEdt editor(pending, false, nullptr);
    editor.show();
    EXPECT_EQ(editor.lbCompleted->text(), QStringLiteral("Completed : 06/05/2024 14:05"));
    EXPECT_FALSE(editor.dbmNotes->isEnabled());
    EXPECT_FALSE(editor.dbckbComplete->isEnabled());
    EXPECT_FALSE(editor.gbAdminNotes->isVisibleTo(&editor)); // not an administrator
    EXPECT_TRUE(editor.bbnOK->isEnabled());
    // OK stays usable on a completed message and must end the edit state.
    editor.accept();
    EXPECT_EQ(pending.state(), db::DataSetState::Browse);
}

TEST_F(PendingTest, ANewMessageKeepsTheSenderItWasGiven)
{
    pending.open();
    pending.append();
    // Set before the editor is made, as a caller does; the final check on FROM proves that it
    // reaches the table.
    pending[QStringLiteral("FROM")].setAsString(QStringLiteral("ADMIN"));
    cm::TfrmPendEdt editor(pending, true, nullptr);
    editor.show();
    EXPECT_FALSE(editor.dbeFrom->isEnabled());
    // The button is off while To and Subject are empty, and is expected on once both are filled
    // below.
    EXPECT_FALSE(editor.bbnOK->isEnabled());
    EXPECT_FALSE(editor.dbeDoc->isVisibleTo(&editor)); // no customer
    EXPECT_TRUE(editor.gbAdminNotes->isVisibleTo(&editor));
    QTest::keyClicks(editor.dbeTo, QStringLiteral("SMITH")); // names are picked, not typed
    EXPECT_TRUE(pending[QStringLiteral("TO")].asString().isEmpty());
    pending[QStringLiteral("TO")].setAsString(QStringLiteral("SMITH"));
    pending[QStringLiteral("ACTION")].setAsString(QStringLiteral("Stock count Friday"));
    EXPECT_TRUE(editor.bbnOK->isEnabled());
    EXPECT_EQ(editor.dbeTo->text(), QStringLiteral("SMITH Display"));
    editor.bbnOK->click();
    EXPECT_EQ(con->scalar(QStringLiteral("SELECT \"FROM\" FROM PENDING")).toString(), QStringLiteral("ADMIN"));
    // The date comes from the new-record rule; the test sets none.
    EXPECT_EQ(con->scalar(QStringLiteral("SELECT CREATEDATE FROM PENDING")).toDate(), QDate::currentDate());
    EXPECT_EQ(count(QStringLiteral("COMPLETE = FALSE AND FOLLOWUP = FALSE")), 1);
}

// Joins the texts of a line with "|", so a caption and its value can be checked as one string,
// such as "Subject :|Call back". EXPECT is used because ASSERT works only in functions that return
// void.
QStringList reportTexts(TKvoReport &report)
{
    EXPECT_TRUE(report.DoReport(60, 100));
    QStringList texts;
    for (int i = 0; i < report.LineCount(); ++i)
        texts << report.Line(i).texts.join(QLatin1Char('|'));
    return texts;
}

TEST_F(PendingTest, ThePrintedMessageIsATextReportOfTheRow)
{
    message(QStringLiteral("Call back"), true, false);
    // 50 letters, a blank and 40 letters make 91 characters in one line, with a single place to
    // break. The report must give the two words as separate lines.
    const QString longNote = QString(50, QLatin1Char('a')) + QLatin1Char(' ') + QString(40, QLatin1Char('b'));
    con->execute(QStringLiteral("UPDATE PENDING SET NOTES = :N, ADMINNOTES = 'Watch this one'"),
                 {{QStringLiteral("N"), QStringLiteral("Ring after 5\r\n") + longNote}});
    pending.open();
    struct Case {
        bool admin;
        bool adminNotesShown;
    };
    // The same row is printed without and with administrator notes; that flag alone decides
    // whether "Watch this one" appears.
    for (const Case c : {Case{false, false}, Case{true, true}}) {
        SCOPED_TRACE(c.admin);
        cm::TCMMessagesReport report(pending, c.admin);
        pending.close(); // the report keeps what it took from the row
        const QStringList texts = reportTexts(report);
        // Opened again because the next round builds its report from the current row.
        pending.open();
        EXPECT_TRUE(texts.contains(QStringLiteral("Subject :|Call back")));
        EXPECT_TRUE(texts.contains(QStringLiteral("From :|SMITH Display")));
        EXPECT_TRUE(texts.contains(QStringLiteral("To :|ADMIN Display")));
        EXPECT_TRUE(texts.contains(QStringLiteral("Follow Up :|Yes")));
        EXPECT_TRUE(texts.contains(QStringLiteral("Completed :|No")));
        // A note longer than the report is broken at a blank.
        EXPECT_TRUE(texts.contains(QStringLiteral("Ring after 5")));
        EXPECT_TRUE(texts.contains(QString(50, QLatin1Char('a'))));
        EXPECT_TRUE(texts.contains(QString(40, QLatin1Char('b'))));
        EXPECT_EQ(texts.contains(QStringLiteral("Watch this one")), c.adminNotesShown);
    }
}

// Covers a number with leading blanks, a missing type and a blank number, which gives no caption
// even with a known type.
TEST(PendingDisplay, DocumentCaptions)
{
    EXPECT_EQ(cm::DocumentCaption(QStringLiteral("Q"), QStringLiteral("  1042")), QStringLiteral("Quote : 1042"));
    EXPECT_EQ(cm::DocumentCaption(QString(), QStringLiteral("7")), QStringLiteral("Unknown : 7"));
    EXPECT_TRUE(cm::DocumentCaption(QStringLiteral("I"), QStringLiteral(" ")).isEmpty());
}

} // namespace

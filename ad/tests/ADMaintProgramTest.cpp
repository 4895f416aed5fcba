// The posted-data corrections as a new administrator works them in kvoad on
// the demo shop: the posted journal moved to another period, and the posted
// cheque batch given another day of its period.

#include "zarn/base/StrUtil.h"
#include "zarn/db/DataSet.h"
#include "zarn/test/Artifacts.h"
#include "zarn/test/ModuleProgramTest.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace zarn;

namespace {

// Drives kvoad through two posted-data corrections and checks each through the fixture's
// connection to the shop's database. Each run gets its own log-on ticket and a script of menu
// choices, typed text and prompt answers, and returns an exit code and a message log. What the
// scripts type is worked out from the data beforehand, so the expected values follow the demo
// rather than fixed dates. The journal's move is also read back from a report printed by kvogl, so
// that step needs the move to have been stored first.
class ADMaintProgram : public test::ModuleProgramTest {
protected:
    ADMaintProgram() : ModuleProgramTest(QStringLiteral("kvoad"), test::ShopDataset::Kind::Shop) {}
    QString s(const char *t) { return QString::fromLatin1(t); }
};

TEST_F(ADMaintProgram, TheDemoJournalMovesToAnotherPeriodAndTheChequeBatchTakesAnotherDay)
{
    // The SQL compares with the batch right-justified to eight places, so GJDEMO gets two leading
    // spaces here, while the script types it unpadded and in lower case.
    const QString gj = RightJustify(s("GJDEMO"), 8);
    const QString from = con->scalar(s("SELECT MIN(Period) FROM GL WHERE Batch = :B"), {{s("B"), gj}}).toString();
    // The target is the lowest other period that is still open; a NULL mark and an empty one both
    // count as open.
    const QString to = con->scalar(s("SELECT MIN(PERIOD) FROM PERIODS WHERE PERIOD <> :P AND "
                                     "(CLOSED IS NULL OR CLOSED = '')"),
                                   {{s("P"), from}})
                           .toString();
    // With no open period left there would be nothing to type into edTo, so the test stops before
    // starting the program.
    ASSERT_FALSE(to.isEmpty());
    Run r = run({s("9"), s("ADMIN")}, issueTicket(),
                {s("do mniMaintenanceMovePostedbatch"), s("focus edFrom"), s("type ") + from.trimmed(), s("focus edTo"),
                 s("type ") + to.trimmed(), s("focus edBatch"), s("type gjdemo"), s("focus edDate"), s("do bbnOK"),
                 s("yes"), s("ok"), s("do Exit1")});
    EXPECT_EQ(r.exitCode, 0) << qPrintable(r.errors) << qPrintable(r.log.join(QLatin1Char('\n')));
    EXPECT_EQ(con->scalar(s("SELECT MIN(Period) FROM GL WHERE Batch = :B"), {{s("B"), gj}}).toString(), to);
    {
        // General Ledger's posted batch report shows the batch in its new period.
        QTemporaryDir out;
        const QString pdf = out.filePath(s("posted-batch.pdf"));
        // The printer variable must be set before kvogl starts and cleared afterwards, or later
        // programs would print to this file too. The temporary folder goes away with this block,
        // so the PDF is read inside it.
        qputenv("ZARN_PDF_PRINTER", pdf.toUtf8());
        const Run gl = runProgram(s("kvogl"), {s("9"), s("ADMIN")}, issueTicket(),
                                  {s("do PostedBatchReport1"), s("pick GJDEMO"), s("do bbnPrint"), s("quit")});
        qunsetenv("ZARN_PDF_PRINTER");
        EXPECT_EQ(gl.exitCode, 0) << qPrintable(gl.errors) << qPrintable(gl.log.join(QLatin1Char('\n')));
        const QString report = test::pdfText(pdf).simplified();
        EXPECT_TRUE(report.contains(s("General Ledger Posted Batch Report"))) << qPrintable(report);
        EXPECT_TRUE(report.contains(s("GJDEMO"))) << qPrintable(report);
        // simplified() has already reduced each run of white space to one blank, so these two
        // spellings cover the heading with and without its colon.
        EXPECT_TRUE(report.contains(s("Batch Period ") + to.trimmed()) || report.contains(s("Batch Period : ") + to.trimmed()))
            << qPrintable(report);
    }

    const QString chq = RightJustify(s("CHQDEMO"), 8);
    const QDate old = con->scalar(s("SELECT MIN([Date]) FROM GL WHERE Batch = :B"), {{s("B"), chq}}).toDate();
    const QDate next = old.addDays(1);
    // The date is typed in the database layer's short format, and focus goes back to edBatch so
    // that edNewDate has been left before OK.
    r = run({s("9"), s("ADMIN")}, issueTicket(),
            {s("do mniMaintChangeAPChequeDates"), s("focus edBatch"), s("type chqdemo"), s("key Return"), s("focus edNewDate"),
             s("type ") + next.toString(db::shortDateFormat()), s("focus edBatch"), s("do bbnOK"), s("yes"), s("ok"),
             s("do Exit1")});
    EXPECT_EQ(r.exitCode, 0) << qPrintable(r.errors) << qPrintable(r.log.join(QLatin1Char('\n')));
    EXPECT_TRUE(r.log.join(QLatin1Char('\n')).contains(s("5045"))) << qPrintable(r.log.join(QLatin1Char('\n')));
    // MIN fails if even one payables row stays on the old, earlier day; MAX on the ledger fails if
    // no line reached the new day or one went past it.
    EXPECT_EQ(con->scalar(s("SELECT MIN([Date]) FROM AP WHERE Batch = :B"), {{s("B"), chq}}).toDate(), next);
    EXPECT_EQ(con->scalar(s("SELECT MAX([Date]) FROM GL WHERE Batch = :B"), {{s("B"), chq}}).toDate(), next);
}

} // namespace

// The quote letter as a new user meets it in kvooe on the demo shop: the
// demo group opened in the editor, F6, the letter made from the demo's
// quote letter template for both rooms; F6 again offers the letter on file
// and Remerge merges it in place; with no word processor set, F6 opens
// Document Create and the writer instead, and the program ends cleanly with
// both open.

#include "zarn/test/ModuleProgramTest.h"

#include "zarn/common/DocTypes.h"
#include "zarn/db/Connection.h"

#include <zarn/docx/Document.h>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace zarn;

namespace {

class QuoteLetterProgram : public test::ModuleProgramTest {
protected:
    QuoteLetterProgram() : ModuleProgramTest(QStringLiteral("kvooe"), test::ShopDataset::Kind::Shop) {}

    static QStringList shownIn(const Run &r)
    {
        QStringList out;
        for (const QString &line : r.log) {
            const qsizetype at = line.indexOf(QStringLiteral("document shown: "));
            if (at >= 0)
                out << line.mid(at + 16).trimmed();
        }
        return out;
    }
    QString group() const
    {
        return con
            ->scalar(QStringLiteral("SELECT g.PARENT FROM OEQuoteGrps g JOIN OE o ON o.NUMBER = g.QUOTE AND o.TYPE = 'M' "
                                    "JOIN OEArea a ON a.CODE = o.AREA WHERE a.[DESC] = 'Main bedroom'"))
            .toString();
    }
    QStringList openGroup(const QString &number) const
    {
        return {QStringLiteral("do mnuSalEnt"), QStringLiteral("focus dbedCustID"), QStringLiteral("type 1008"),
                QStringLiteral("key Return"),   QStringLiteral("focus edFind"),     QStringLiteral("type ") + number.trimmed(),
                QStringLiteral("do actFind"),   QStringLiteral("do tsHeader")};
    }
};

TEST_F(QuoteLetterProgram, FunctionKeySixMakesTheGroupsLetterThenRemergesItAndWithoutAWordProcessorOpensDocumentCreate)
{
    const QString number = group();
    ASSERT_FALSE(number.isEmpty());
    // The demo offers its quote letter template last in the template list.
    const QVariantList templ =
        con->row(QStringLiteral("SELECT MacroName, SavePath FROM MACROS WHERE DESCRIPT = 'Your quote letter'"));
    ASSERT_EQ(templ.size(), 2);
    EXPECT_EQ(QFileInfo(templ.at(0).toString()).fileName(), QStringLiteral("QuoteLetter.dotx"));
    const int rows = con->scalar(QStringLiteral("SELECT COUNT(*) FROM MACROS")).toInt();
    // The letters of this run go to a folder of its own.
    QTemporaryDir out;
    con->execute(QStringLiteral("UPDATE MACROS SET SavePath = :S WHERE DESCRIPT = 'Your quote letter'"),
                 {{QStringLiteral("S"), out.path()}});
    EXPECT_EQ(con->scalar(QStringLiteral("SELECT WORDPROC FROM SYS")).toString(), QStringLiteral("winword.exe"));

    QStringList script = openGroup(number);
    script << QStringLiteral("key F6") << QStringLiteral("focus dbgDocs");
    for (int i = 1; i < rows; ++i)
        script << QStringLiteral("key Down");
    script << QStringLiteral("do bbnOk")
           // Again: the letter is on file; Remerge.
           << QStringLiteral("key F6") << QStringLiteral("do rgOpen2") << QStringLiteral("do bbnOK") << QStringLiteral("do bbnOk")
           << QStringLiteral("quit");
    const Run r = run({QStringLiteral("9"), QStringLiteral("ADMIN")}, issueTicket(), script);
    ASSERT_EQ(r.exitCode, 0) << qPrintable(r.log.join(QLatin1Char('\n'))) << qPrintable(r.errors);
    const QString file = QDir(out.path()).filePath(GetDocName(dtQuoteGroup) + QLatin1Char(' ') + number.trimmed() +
                                                               QStringLiteral(".docx"));
    EXPECT_EQ(shownIn(r), (QStringList{file, file})) << qPrintable(r.log.join(QLatin1Char('\n')));
    EXPECT_EQ(con->scalar(QStringLiteral("SELECT LastDoc FROM OE WHERE NUMBER = :N AND TYPE = 'G'"), {{QStringLiteral("N"), number}})
                  .toString(),
              file);
    ASSERT_TRUE(QFileInfo::exists(file));
    auto doc = docx::Document::Open(file);
    const QString text = doc->ParagraphTexts().join(QLatin1Char('\n'));
    EXPECT_TRUE(text.contains(QStringLiteral("- Lounge"))) << qPrintable(text);
    EXPECT_TRUE(text.contains(QStringLiteral("- Main bedroom"))) << qPrintable(text);
    EXPECT_FALSE(text.contains(QStringLiteral("[FirstName_1]"))) << qPrintable(text);
    // Remerged in place: the totals once, not twice (the administrator's
    // rights choose the summarised layout).
    EXPECT_EQ(doc->ParagraphTexts().filter(QStringLiteral("Grand Total")).size(), 1) << qPrintable(text);
    EXPECT_EQ(QDir(out.path()).entryList({QStringLiteral("*.docx")}, QDir::Files).filter(number.trimmed()).size(), 1);

    // No word processor set: Document Create and the writer open; quitting
    // with both open ends the program cleanly.
    con->execute(QStringLiteral("UPDATE SYS SET WORDPROC = ''"));
    QStringList plain = openGroup(number);
    plain << QStringLiteral("key F6") << QStringLiteral("focus dbeShortDesc") << QStringLiteral("focus ThePage")
          << QStringLiteral("quit");
    const Run r2 = run({QStringLiteral("9"), QStringLiteral("ADMIN")}, issueTicket(), plain);
    EXPECT_EQ(r2.exitCode, 0) << qPrintable(r2.log.join(QLatin1Char('\n'))) << qPrintable(r2.errors);
    EXPECT_TRUE(shownIn(r2).isEmpty());
}

} // namespace

// The letters as a new user meets them on the demo shop, in the programs
// themselves: a mailing to two ticked customers and the card's Letter in
// kvocm, and the expiring quotes' and specials' letters in kvooe.

#include "zarn/test/ModuleProgramTest.h"

#include "zarn/db/Connection.h"

#include <zarn/docx/Document.h>

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace zarn;

namespace {

// Base fixture for a run of kvocm on a freshly made demo shop. The constructor names that one
// program for run(); kvooe is started on the same data through runProgram(), which takes the
// program name itself. The base class also supplies con, through which the test reads the tables
// after the programs have ended.
class LettersProgram : public test::ModuleProgramTest {
protected:
    LettersProgram() : ModuleProgramTest(QStringLiteral("kvocm"), test::ShopDataset::Kind::Shop) {}

    // The letters the run handed to the desktop.
    static QStringList shownIn(const Run &r)
    {
        // The mark may stand anywhere in a log line, so it is searched for and not matched at the
        // start. The 16 skipped characters are the length of "document shown: "; a changed mark
        // needs a changed number. The order of the log is kept, so an index in the result is the
        // order of showing.
        QStringList out;
        for (const QString &line : r.log) {
            const qsizetype at = line.indexOf(QStringLiteral("document shown: "));
            if (at >= 0)
                out << line.mid(at + 16).trimmed();
        }
        return out;
    }
};

// Repeats one key line, so keys("Down", 2) gives "key Down" twice. From the first row of a list, n
// presses reach row n + 1.
QStringList keys(const char *key, int times)
{
    return QStringList(times, QStringLiteral("key ") + QLatin1String(key));
}

TEST_F(LettersProgram, TwoTickedCustomersGetALetterEachTheCardWritesOneAndOrderEntryFindsTheExpiringQuoteAndSpecial)
{
    // The templates in MACROS' order: the mailing is the third.
    QStringList script{QStringLiteral("do mniGenLetters"), QStringLiteral("focus dbgCustomers"), QStringLiteral("key Space"),
                       QStringLiteral("key Down"), QStringLiteral("key Space"), QStringLiteral("focus dbgTemplates")};
    script << keys("Down", 2) << QStringLiteral("do bbnOK");
    script << QStringLiteral("do smnuCustomers") << QStringLiteral("do btnLetter")
           << QStringLiteral("pick Your account with us") << QStringLiteral("quit");
    // Each of the three runs in this test gets a ticket of its own from issueTicket().
    const Run cm = run({QStringLiteral("9"), QStringLiteral("ADMIN")}, issueTicket(), script);
    ASSERT_EQ(cm.exitCode, 0) << qPrintable(cm.log.join(QLatin1Char('\n'))) << qPrintable(cm.errors);
    const QStringList letters = shownIn(cm);
    // An ASSERT, because letters[0] to letters[2] are read by index below. The first two come from
    // the mailing and the third from the customer card, in script order.
    ASSERT_EQ(letters.size(), 3) << qPrintable(cm.log.join(QLatin1Char('\n')));
    for (const QString &file : letters) {
        EXPECT_TRUE(file.endsWith(QStringLiteral(".docx"))) << qPrintable(file);
        EXPECT_TRUE(QFileInfo(file).fileName().startsWith(QStringLiteral("Letter for "))) << qPrintable(file);
    }
    const QString mailing = docx::Document::Open(letters[0])->ParagraphTexts().join(QLatin1Char('\n'));
    EXPECT_TRUE(mailing.contains(QStringLiteral("winter range"))) << qPrintable(mailing);
    // The bracketed text is what the template shows in an unfilled bookmark, so its absence proves
    // that the name was merged in.
    EXPECT_FALSE(mailing.contains(QStringLiteral("[FULLNAME_1]"))) << qPrintable(mailing);
    // Two different paths show that the second customer's letter did not overwrite the first
    // one's.
    EXPECT_NE(letters[0], letters[1]);
    const QString card = docx::Document::Open(letters[2])->ParagraphTexts().join(QLatin1Char('\n'));
    EXPECT_TRUE(card.contains(QStringLiteral("Your account with us"))) << qPrintable(card);
    EXPECT_FALSE(card.contains(QStringLiteral("[BALANCE_1]"))) << qPrintable(card);

    // Order Entry: Reports, Word Merges, Expiring Quotes, the quotes' letter
    // (the sixth template), next week's end date as offered.
    QStringList oe{QStringLiteral("do mniRepExpiringQuotes"), QStringLiteral("focus dbgDocs")};
    oe << keys("Down", 5) << QStringLiteral("do bbnOK") << QStringLiteral("quit");
    const Run run2 = runProgram(QStringLiteral("kvooe"), {QStringLiteral("9"), QStringLiteral("ADMIN")}, issueTicket(), oe);
    ASSERT_EQ(run2.exitCode, 0) << qPrintable(run2.log.join(QLatin1Char('\n'))) << qPrintable(run2.errors);
    const QStringList quotes = shownIn(run2);
    ASSERT_EQ(quotes.size(), 1) << qPrintable(run2.log.join(QLatin1Char('\n')));
    // The end date is part of the file name. A run on 5 June is expected to give "Quotes Ending on
    // 12 06 yyyy.docx".
    EXPECT_EQ(QFileInfo(quotes[0]).fileName(),
              QStringLiteral("Quotes Ending on ") + QDate::currentDate().addDays(7).toString(QStringLiteral("dd MM yyyy"))
                  + QStringLiteral(".docx"));
    auto doc = docx::Document::Open(quotes[0]);
    ASSERT_GE(doc->TableCount(), 1);
    QStringList numbers;
    // Tables, rows and cells count from 1 here. Reading starts at row 2 because row 1 is the
    // heading, and the quotes may be spread over several tables, so the numbers of all of them are
    // collected.
    for (int t = 1; t <= doc->TableCount(); ++t)
        for (int r = 2; r <= doc->TableAt(t).RowCount(); ++r)
            numbers << doc->TableAt(t).CellText(r, 1).trimmed();
    EXPECT_TRUE(numbers.contains(QStringLiteral("7181"))) << qPrintable(numbers.join(QLatin1Char(',')));
    // "Expiring Sales" with the specials' letter (the seventh): the blind
    // sold on the special that ends this week.
    QStringList sales{QStringLiteral("do mniRepExpiringSales"), QStringLiteral("focus dbgDocs")};
    sales << keys("Down", 6) << QStringLiteral("do bbnOK") << QStringLiteral("quit");
    const Run run3 = runProgram(QStringLiteral("kvooe"), {QStringLiteral("9"), QStringLiteral("ADMIN")}, issueTicket(), sales);
    ASSERT_EQ(run3.exitCode, 0) << qPrintable(run3.log.join(QLatin1Char('\n'))) << qPrintable(run3.errors);
    const QStringList specials = shownIn(run3);
    // Checked before specials[0] is read; one run is expected to show one letter.
    ASSERT_EQ(specials.size(), 1) << qPrintable(run3.log.join(QLatin1Char('\n')));
    EXPECT_TRUE(QFileInfo(specials[0]).fileName().startsWith(QStringLiteral("Specials Ending on "))) << qPrintable(specials[0]);
    auto sold = docx::Document::Open(specials[0]);
    QStringList items;
    // Number and item are joined with a space, so one comparison proves that both stand in the
    // same row.
    for (int t = 1; t <= sold->TableCount(); ++t)
        for (int r = 2; r <= sold->TableAt(t).RowCount(); ++r)
            items << sold->TableAt(t).CellText(r, 1).trimmed() + QLatin1Char(' ') + sold->TableAt(t).CellText(r, 2).trimmed();
    EXPECT_TRUE(items.contains(QStringLiteral("7182 Venetian blind, bedroom"))) << qPrintable(items.join(QLatin1Char(',')));

    // NUMBER is stored right-aligned in eight characters, hence the four blanks before 7181. The
    // demo's dates move with the calendar: this quote is dated 20 days before today.
    const QString dated = con->scalar(QStringLiteral("SELECT [DATE] FROM OE WHERE TYPE = 'Q' AND NUMBER = '    7181'")).toDate().toString(Qt::ISODate);
    EXPECT_EQ(dated, QDate::currentDate().addDays(-20).toString(Qt::ISODate));
}

} // namespace

// kvooe as a shop uses it to print: the demo invoice opened in the editor,
// Print, the standard document previewed and written to a PDF file from the
// preview; the invoice is marked printed and the PDF reads as the invoice.
// Sales > "&Print All" > "&Quotes" to the printer the environment declares.

#include "zarn/test/ModuleProgramTest.h"

#include "zarn/db/Connection.h"
#include "zarn/db/Query.h"
#include "zarn/orders/DemoPrintDocuments.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace zarn;

namespace {

// Prints documents by script and checks both results: the PRINTED flag in the database and the
// words in the PDF, which the external pdftotext program turns into plain text. Each test first
// prepares the place where the PDF will go, since the program runs as a process of its own and
// learns it from the Sys table or from its environment. The temporary directories delete
// themselves at the end of a test, so the PDF is read before then.
class OEPrintProgram : public test::ModuleProgramTest {
protected:
    OEPrintProgram() : ModuleProgramTest(QStringLiteral("kvooe"), test::ShopDataset::Kind::Shop) {}
};

TEST_F(OEPrintProgram, TheEditorsPrintWritesTheDemoInvoiceToAPdfAndMarksItPrinted)
{
    // The invoice is found through its deposit: the payment whose check reference is
    // kDemoPrintDeposit leads to the detail row of type 'I' and so to the number. CHECK is an SQL
    // keyword, hence the brackets.
    const QString number = con->scalar(QStringLiteral("SELECT D.INVNO FROM PAYDET D INNER JOIN PAYMENTS P ON P.REFERENCE = D.PAYREF "
                                       "WHERE P.[CHECK] = :R AND D.OEDT = 'I'"),
                                       {{QStringLiteral("R"), QString::fromLatin1(orders::kDemoPrintDeposit)}})
                               .toString();
    ASSERT_FALSE(number.isEmpty());
    const QString customer =
        con->scalar(QStringLiteral("SELECT ID FROM OE WHERE NUMBER = :N AND TYPE = 'I'"), {{QStringLiteral("N"), number}})
            .toString();
    QTemporaryDir pdfs;
    // Set before the run, so that the preview's PDF lands in a directory that was empty until
    // then.
    con->execute(QStringLiteral("UPDATE Sys SET PDFPath = :P"), {{QStringLiteral("P"), pdfs.path()}});
    const QStringList script{
        QStringLiteral("do mnuSalEnt"),
        QStringLiteral("focus dbedCustID"),
        QStringLiteral("type ") + customer.trimmed(),
        QStringLiteral("key Return"),
        QStringLiteral("focus edFind"),
        QStringLiteral("type ") + number.trimmed(),
        QStringLiteral("do actFind"),
        QStringLiteral("do tsHeader"),
        QStringLiteral("do actPrint"),
        QStringLiteral("do rptTypes_2"), // Standard Document
        QStringLiteral("do bbnPreview"),
        QStringLiteral("do bbnPDF"),    // the preview writes the PDF file
        QStringLiteral("cancel"),       // the PDF viewer closed ...
        QStringLiteral("no"),           // ... keeping the file (5002)
        QStringLiteral("do actOK"),
        QStringLiteral("quit"),
    };
    const Run r = run({QStringLiteral("9"), QStringLiteral("ADMIN")}, issueTicket(), script);
    EXPECT_EQ(r.exitCode, 0) << qPrintable(r.log.join(QLatin1Char('\n'))) << qPrintable(r.errors);
    EXPECT_TRUE(con->scalar(QStringLiteral("SELECT PRINTED FROM OE WHERE NUMBER = :N AND TYPE = 'I'"),
                            {{QStringLiteral("N"), number}})
                    .toBool());
    const QStringList files = QDir(pdfs.path()).entryList({QStringLiteral("*.pdf")}, QDir::Files);
    // The file's name is not assumed, only that there is exactly one. The test stops here
    // otherwise, because first() must not be called on an empty list.
    ASSERT_EQ(files.size(), 1) << qPrintable(r.log.join(QLatin1Char('\n')));
    QProcess p;
    // "-layout" keeps the page's arrangement and "-" sends the text to standard output. If
    // pdftotext cannot be started, the text stays empty and the word checks below fail.
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), QDir(pdfs.path()).filePath(files.first()),
                                          QStringLiteral("-")});
    p.waitForFinished(60000);
    const QString text = QString::fromUtf8(p.readAllStandardOutput());
    const QString company = con->scalar(QStringLiteral("SELECT COMPANY FROM Sys")).toString().trimmed();
    for (const QString &s : {company, QStringLiteral("Invoice"), number.trimmed(), QStringLiteral("Aspen Wool Loop"),
                             QStringLiteral("Lounge"), QStringLiteral("Subtotal"), QStringLiteral("Total"),
                             QStringLiteral("$500.00"), QStringLiteral("Balance Due"), QStringLiteral("Furniture")})
        EXPECT_TRUE(text.contains(s)) << s.toStdString() << "\n" << text.toStdString();
}

TEST_F(OEPrintProgram, PrintAllQuotesGoesToTheDeclaredPdfPrinterAndMarksTheQuotesPrinted)
{
    // Run before and after printing. A quote counts only when both flags are false; with POSTED
    // false and PRINTED NULL the condition is NULL and the row is not counted.
    const auto unprinted = [&] {
        return con->scalar(QStringLiteral("SELECT COUNT(*) FROM OE WHERE TYPE = 'Q' AND NOT (POSTED = TRUE OR "
                                          "PRINTED = TRUE)"))
            .toInt();
    };
    QStringList quotes;
    {
        // The inner block ends the query's life before the program starts working on the same
        // database.
        db::Query q(con, QStringLiteral("SELECT NUMBER FROM OE WHERE TYPE = 'Q' ORDER BY NUMBER"));
        q.open();
        for (; !q.eof(); q.next())
            quotes << q[QStringLiteral("NUMBER")].asString().trimmed();
    }
    // With at least two quotes, the test shows that more than a single document is printed.
    ASSERT_GE(quotes.size(), 2);
    // Every quote has to start unprinted; only then does a count of zero after the run show that
    // the run marked them.
    ASSERT_EQ(unprinted(), quotes.size());
    QTemporaryDir out;
    const QString pdf = out.filePath(QStringLiteral("printer.pdf"));
    // The printer comes from the program's environment, as an unattended run
    // declares it.
    qputenv("ZARN_PDF_PRINTER", pdf.toLocal8Bit());
    const QStringList script{
        QStringLiteral("do mnuSalPrtQte"),
        QStringLiteral("yes"),          // 17000: print all the quotes
        QStringLiteral("do bbnPrint"),  // "Output Options": to the printer
        QStringLiteral("quit"),
    };
    const Run r = run({QStringLiteral("9"), QStringLiteral("ADMIN")}, issueTicket(), script);
    // The variable was set in the test's own process for the program to inherit. Left in place, it
    // would reach programs started by later tests in this process.
    qunsetenv("ZARN_PDF_PRINTER");
    EXPECT_EQ(r.exitCode, 0) << qPrintable(r.log.join(QLatin1Char('\n'))) << qPrintable(r.errors);
    EXPECT_EQ(unprinted(), 0);
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    p.waitForFinished(60000);
    const QString text = QString::fromUtf8(p.readAllStandardOutput());
    // The quote numbers are added to the fixed words, so each quote has to appear in this one PDF.
    // They were trimmed when read, so column padding plays no part in the search.
    for (const QString &s : QStringList{QStringLiteral("Quote"), QStringLiteral("Aspen Wool Loop"),
                                        QStringLiteral("Kauri")} + quotes)
        EXPECT_TRUE(text.contains(s)) << s.toStdString() << "\n" << text.toStdString();
}

} // namespace

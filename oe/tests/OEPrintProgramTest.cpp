// kvooe as a shop uses it to print: the demo invoice opened in the editor,
// Print, the standard document previewed and written to a PDF file from the
// preview; the invoice is marked printed and the PDF reads as the invoice.

#include "zarn/test/ModuleProgramTest.h"

#include "zarn/db/Connection.h"
#include "zarn/orders/DemoPrintDocuments.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace zarn;

namespace {

class OEPrintProgram : public test::ModuleProgramTest {
protected:
    OEPrintProgram() : ModuleProgramTest(QStringLiteral("kvooe"), test::ShopDataset::Kind::Shop) {}
};

} // namespace

TEST_F(OEPrintProgram, TheEditorsPrintWritesTheDemoInvoiceToAPdfAndMarksItPrinted)
{
    const QString number = con->scalar(QStringLiteral("SELECT INVNO FROM PAYDET WHERE PAYREF = :R AND OEDT = 'I'"),
                                       {{QStringLiteral("R"), QString::fromLatin1(orders::kDemoPrintDeposit)}})
                               .toString();
    ASSERT_FALSE(number.isEmpty());
    const QString customer =
        con->scalar(QStringLiteral("SELECT ID FROM OE WHERE NUMBER = :N AND TYPE = 'I'"), {{QStringLiteral("N"), number}})
            .toString();
    QTemporaryDir pdfs;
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
    ASSERT_EQ(files.size(), 1) << qPrintable(r.log.join(QLatin1Char('\n')));
    QProcess p;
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

// The label wizard as a new user meets it, in the real Administration
// program driven by a script: item labels with a bar code printed to the PDF
// printer, the demo's unprinted sample labelled and listed, and a quit while
// the wizard shows.
#include "zarn/test/Artifacts.h"
#include "zarn/test/ModuleProgramTest.h"
#include "zarn/db/Query.h"

#include <QFile>
#include <QImage>
#include <QProcess>
#include <gtest/gtest.h>

using namespace zarn;

namespace {

// The base class supplies the dataset, the connection and `run`, which drives the program through
// a list of script steps and answers its exit code, errors and log.
class LabelProgram : public test::ModuleProgramTest {
protected:
    LabelProgram() : ModuleProgramTest(QStringLiteral("kvoad"), test::ShopDataset::Kind::Shop) {}
};

// Three runs share one dataset and one PDF path. The second run's samples depend on what the
// dataset already holds as printed, and the third checks only that the program can be left from an
// open wizard.
TEST_F(LabelProgram, ItemLabelsWithABarCodeGoToThePrinterAndTheUnprintedSampleIsListed)
{
    const QString pdf = made.tempDir() + QStringLiteral("/labels.pdf");
    // Set before the first run and kept for all three, so that printing goes to this file instead
    // of a device.
    qputenv("ZARN_PDF_PRINTER", pdf.toUtf8());
    // Home and bbnAdd are done twice to take two fields from the top of the available list; focus
    // is set again each time because the button step lies between. The "shows ITEM" steps check
    // the script's own footing, so a wrong table or field fails there and not later in the printed
    // text.
    Run r = run({QStringLiteral("9"), QStringLiteral("ADMIN")}, issueTicket(),
                {
                    QStringLiteral("do mniBarCoding"),
                    QStringLiteral("do bbnNext"),
                    QStringLiteral("focus cbTable"),
                    QStringLiteral("type ITEM"),
                    QStringLiteral("shows ITEM"),
                    QStringLiteral("focus lbAvailable"),
                    QStringLiteral("key Home"),
                    QStringLiteral("do bbnAdd"),
                    QStringLiteral("focus lbAvailable"),
                    QStringLiteral("key Home"),
                    QStringLiteral("do bbnAdd"),
                    QStringLiteral("focus lbSelected"),
                    QStringLiteral("key Home"),
                    QStringLiteral("shows ITEM"),
                    QStringLiteral("do cbBarcode"),
                    QStringLiteral("focus cbBarcodeField"),
                    QStringLiteral("type ITEM"),
                    QStringLiteral("do bbnNext"),
                    QStringLiteral("do bbnPrint"),
                    QStringLiteral("quit"),
                });
    // Shows the program's errors and log on failure, and stops, since the PDF read next may not
    // have been written.
    ASSERT_EQ(r.exitCode, 0) << qPrintable(r.errors) << qPrintable(r.log.join(QLatin1Char('\n')));
    QString text = test::pdfText(pdf);
    EXPECT_TRUE(text.contains(QStringLiteral("LAM-OAK8"))) << qPrintable(text.left(4000));
    EXPECT_TRUE(text.contains(QStringLiteral("Laminate 8mm Natural Oak"))) << qPrintable(text);
    {
        // The first label's bar code is drawn: its area of the first page is
        // mostly bars (the field lines stand below it).
        const QString png = made.tempDir() + QStringLiteral("/labels-page");
        // With -singlefile pdftoppm adds just ".png" to the name given, without a page number,
        // which is why the image is loaded from that name below.
        ASSERT_EQ(QProcess::execute(QStringLiteral("pdftoppm"),
                                    {QStringLiteral("-r"), QStringLiteral("50"), QStringLiteral("-f"), QStringLiteral("1"),
                                     QStringLiteral("-l"), QStringLiteral("1"), QStringLiteral("-png"),
                                     QStringLiteral("-singlefile"), pdf, png}),
                  0);
        const QImage page(png + QStringLiteral(".png"));
        page.save(test::artifactDir() + QStringLiteral("/label-sheet.png"));
        ASSERT_FALSE(page.isNull());
        int dark = 0;
        // At 50 dots to the inch this is the area from about 0.5 to 2.4 inches across and 0.4 to
        // 1.1 down. It holds 92 x 33 = 3036 pixels, so 300 dark ones are roughly a tenth: too many
        // for stray marks, yet with leeway for thin bars blurred to grey.
        for (int y = 22; y < 55; ++y)
            for (int x = 26; x < 118; ++x)
                if (qGray(page.pixel(x, y)) < 110)
                    ++dark;
        EXPECT_GT(dark, 300);
    }
    // The second run prints to the same path; removing the file keeps its checks from passing on
    // the first run's labels.
    QFile::remove(pdf);

    r = run({QStringLiteral("9"), QStringLiteral("ADMIN")}, issueTicket(),
            {
                QStringLiteral("do mniItemSampleBarCode"),
                QStringLiteral("do bbnNext"),
                QStringLiteral("focus lbAvailable"),
                QStringLiteral("key Home"),
                QStringLiteral("do bbnAdd"),
                QStringLiteral("focus lbAvailable"),
                QStringLiteral("key Home"),
                QStringLiteral("do bbnAdd"),
                QStringLiteral("do bbnNext"),
                QStringLiteral("do bbnPrint"),
                QStringLiteral("quit"),
            });
    ASSERT_EQ(r.exitCode, 0) << qPrintable(r.errors) << qPrintable(r.log.join(QLatin1Char('\n')));
    text = test::pdfText(pdf);
    // The sample not yet printed gets a label, while the one already recorded as printed is left
    // out.
    EXPECT_TRUE(text.contains(QStringLiteral("Tasman Wool Twist Slate sample"))) << qPrintable(text);
    EXPECT_FALSE(text.contains(QStringLiteral("Aspen Wool Loop Oatmeal sample"))) << qPrintable(text);
    // Every sample not discontinued is marked printed, the one printed before included.
    EXPECT_EQ(con->scalar(QStringLiteral("SELECT COUNT(*) FROM PRINTEDSAMPLES")).toInt(),
              con->scalar(QStringLiteral("SELECT COUNT(*) FROM ITEM WHERE TYPE = 2 AND DISCONTD IS NOT TRUE")).toInt());
    // Two equal counts could both be zero; this shows that there were samples to mark.
    EXPECT_GE(con->scalar(QStringLiteral("SELECT COUNT(*) FROM PRINTEDSAMPLES")).toInt(), 2);

    // Quit while the wizard shows ends the program cleanly.
    r = run({QStringLiteral("9"), QStringLiteral("ADMIN")}, issueTicket(),
            {QStringLiteral("do mniBarCoding"), QStringLiteral("quit")});
    qunsetenv("ZARN_PDF_PRINTER");
    EXPECT_EQ(r.exitCode, 0) << qPrintable(r.errors);
}

// Address labels as a new user prints them: the command, two customers
// ticked with the space bar, OK; then the test page.
TEST_F(LabelProgram, AddressLabelsOfTwoTickedCustomersPrintSideBySideAndTheTestPageHoldsThirty)
{
    QStringList streets;
    db::Query q(con, QStringLiteral("SELECT ADDR1 FROM CUST WHERE InActive = FALSE ORDER BY UPPER(COMPANY)"));
    q.open();
    for (int i = 0; i < 2 && !q.eof(); ++i, q.next()) {
        streets << q[QStringLiteral("ADDR1")].asString().trimmed();
    }
    q.close();
    // Both entries are indexed below, and the loop ends early if there are fewer than two active
    // customers.
    ASSERT_EQ(streets.size(), 2);
    const QString pdf = made.tempDir() + QStringLiteral("/addresses.pdf");
    qputenv("ZARN_PDF_PRINTER", pdf.toUtf8());
    // Space ticks the current row without moving, so Down is needed to reach the second customer.
    // OK also closes the dialog, which leaves the script free to quit.
    Run r = run({QStringLiteral("9"), QStringLiteral("ADMIN")}, issueTicket(),
                {
                    QStringLiteral("do mnuLabels"),
                    QStringLiteral("focus grdData"),
                    QStringLiteral("key Space"),
                    QStringLiteral("key Down"),
                    QStringLiteral("key Space"),
                    QStringLiteral("do btnOK"),
                    QStringLiteral("quit"),
                });
    ASSERT_EQ(r.exitCode, 0) << qPrintable(r.errors) << qPrintable(r.log.join(QLatin1Char('\n')));
    QString text = test::pdfText(pdf);
    // Both on the first row of the sheet: their streets on one line, in order.
    bool sideBySide = false;
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        // `indexOf` answers -1 for a street that is not on the line. With `a` at least 0, `b > a`
        // means that the second street is there too and stands to the right of the first.
        const qsizetype a = line.indexOf(streets[0]), b = line.indexOf(streets[1]);
        sideBySide = sideBySide || (a >= 0 && b > a);
    }
    EXPECT_TRUE(sideBySide) << qPrintable(text);
    EXPECT_FALSE(text.contains(QStringLiteral("O'Hara"))) << qPrintable(text);
    // A picture for people to look at; its exit code is not checked, so failing to make it does
    // not fail the test.
    QProcess::execute(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("60"), QStringLiteral("-png"),
                                                   QStringLiteral("-singlefile"), pdf,
                                                   test::artifactDir() + QStringLiteral("/address-labels")});
    QFile::remove(pdf);

    // The test page leaves the dialog open, so the script closes it with btnCancel before it
    // quits.
    r = run({QStringLiteral("9"), QStringLiteral("ADMIN")}, issueTicket(),
            {QStringLiteral("do mnuLabels"), QStringLiteral("do btnTest"), QStringLiteral("do btnCancel"),
             QStringLiteral("quit")});
    qunsetenv("ZARN_PDF_PRINTER");
    ASSERT_EQ(r.exitCode, 0) << qPrintable(r.errors) << qPrintable(r.log.join(QLatin1Char('\n')));
    text = test::pdfText(pdf);
    // The line of x's in the city, ZIP and state pattern appears once on each label, so counting
    // it counts the labels.
    EXPECT_EQ(text.count(QStringLiteral("xxxxxxxxxxxxxxxxx, xx xxxxxx")), 30) << qPrintable(text);
    {
        const QString png = made.tempDir() + QStringLiteral("/test-page");
        ASSERT_EQ(QProcess::execute(QStringLiteral("pdftoppm"),
                                    {QStringLiteral("-r"), QStringLiteral("40"), QStringLiteral("-png"),
                                     QStringLiteral("-singlefile"), pdf, png}),
                  0);
        QImage(png + QStringLiteral(".png")).save(test::artifactDir() + QStringLiteral("/address-test-page.png"));
    }
}

} // namespace

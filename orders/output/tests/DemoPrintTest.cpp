// The demo shop's printing invoice, made by the dataset command, printed as a
// shop would print it: the standard document from the editor's print type
// dialog to a PDF file.
#include "zarn/base/ModuleStart.h"
#include "zarn/base/Print.h"
#include "zarn/base/TblSys.h"
#include "zarn/orders/DemoPrintDocuments.h"
#include "zarn/orders/EditorDialogs.h"
#include "zarn/orders/InvType.h"
#include "zarn/orders/OERaveDocs.h"
#include "zarn/reportcontrols/KvoRptChoice.h"
#include "zarn/test/ShopDataset.h"
#include "zarn/ui/Prompt.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace zarn;
using namespace zarn::orders;

// Builds a demo shop, prints one invoice through the print type dialog into a PDF, then turns the
// PDF back into text and looks for the expected phrases. The user, the PDF printer and the dialog
// answers are set outside the test's own objects, so they are put back by hand before the test
// ends.
TEST(DemoPrintTest, TheDemoInvoicePrintsCompanyLinesCutsPaymentBalanceAndNotes)
{
    test::ShopDataset ds;
    auto dm = TdmSys::Create(ds.path());
    SetCurrentModuleUser({QStringLiteral("ADMIN"), QStringLiteral("Admin"), QString(), QLatin1Char('9')});
    auto con = dm->MainCon();
    // The invoice is found through its deposit's payment reference, so the test holds no invoice
    // number of its own.
    const QString number = con->scalar(QStringLiteral("SELECT INVNO FROM PAYDET WHERE PAYREF = :R AND OEDT = 'I'"),
                                       {{QStringLiteral("R"), QString::fromLatin1(kDemoPrintDeposit)}})
                               .toString();
    ASSERT_FALSE(number.isEmpty());
    // The mail and PDF folders are set and exist.
    for (const char *f : {"MailTemp", "PDFPath"})
        EXPECT_TRUE(QDir(dm->Sys()[QString::fromLatin1(f)].asString()).exists()) << f;

    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("printer.pdf"));
    // The printer and the print type choice must be in place before the dialog is built and its
    // print button clicked.
    DeclarePdfPrinter(pdf);
    InstallPrintTypeChoice();
    {
        // No answers are scripted, as the print is expected to run without a question.
        ui::ScopedScriptedPrompter script;
        TfrmInvType form(dtInvoice, 0, number);
        // The box is found by its position in the offered list, so the test still works when the
        // kinds are offered in another order.
        form.rptTypes->CheckBox(form.Offered().indexOf(QStringLiteral("Standard Document")))->click();
        form.bbnPrint->click();
        EXPECT_EQ(form.result(), QDialog::Accepted); // the editor marks the invoice printed
    }
    DeclarePdfPrinter({});
    EditorDialogAnswers().documentTypeToPrint = {};
    SetShowEmailDocument({});
    QProcess p;
    // The -layout option keeps the printed columns side by side, and the final dash sends the text
    // to standard output, where it is read below.
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    // Waits up to 60 seconds. If pdftotext cannot be started, the text stays empty and the phrase
    // checks below fail.
    p.waitForFinished(60000);
    const QString text = QString::fromUtf8(p.readAllStandardOutput());
    const QString company = dm->Sys()[QStringLiteral("COMPANY")].asString().trimmed();
    for (const QString &s : {company, QStringLiteral("Invoice"), QStringLiteral("Underlay and carpet laying per m2"),
                             QStringLiteral("Aspen Wool Loop"), QStringLiteral("Lounge"), QStringLiteral("Hall"),
                             QStringLiteral("DEP-1004"), QStringLiteral("$500.00"), QStringLiteral("Balance Due"),
                             QStringLiteral("Furniture to be moved")})
        EXPECT_TRUE(text.contains(s)) << s.toStdString() << "\n" << text.toStdString();
    SetCurrentModuleUser({});
}

// The demo shop's printing invoice, made by the dataset command, printed as a
// shop would print it: the standard document from the editor's print type
// dialog to a PDF file.
#include "../../picks/tests/OutputFixture.h"

#include "zarn/base/ModuleStart.h"
#include "zarn/base/Print.h"
#include "zarn/base/TblSys.h"
#include "zarn/db/Query.h"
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

TEST(DemoPrintTest, TheDemoInvoicePrintsCompanyLinesCutsPaymentBalanceAndNotes)
{
    test::ShopDataset ds;
    auto dm = TdmSys::Create(ds.path());
    SetCurrentModuleUser({QStringLiteral("ADMIN"), QStringLiteral("Admin"), QString(), QLatin1Char('9')});
    auto con = dm->MainCon();
    const QString number = con->scalar(QStringLiteral("SELECT INVNO FROM PAYDET WHERE PAYREF = :R AND OEDT = 'I'"),
                                       {{QStringLiteral("R"), QString::fromLatin1(kDemoPrintDeposit)}})
                               .toString();
    ASSERT_FALSE(number.isEmpty());
    // The mail and PDF folders are set and exist.
    for (const char *f : {"MailTemp", "PDFPath"})
        EXPECT_TRUE(QDir(dm->Sys()[QString::fromLatin1(f)].asString()).exists()) << f;

    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("printer.pdf"));
    DeclarePdfPrinter(pdf);
    InstallPrintTypeChoice();
    {
        ui::ScopedScriptedPrompter script;
        TfrmInvType form(dtInvoice, 0, number);
        form.rptTypes->CheckBox(form.Offered().indexOf(QStringLiteral("Standard Document")))->click();
        form.bbnPrint->click();
        EXPECT_EQ(form.result(), QDialog::Accepted); // the editor marks the invoice printed
    }
    DeclarePdfPrinter({});
    EditorDialogAnswers().documentTypeToPrint = {};
    SetShowEmailDocument({});
    const QString text = PdfText(pdf);
    const QString company = dm->Sys()[QStringLiteral("COMPANY")].asString().trimmed();
    for (const QString &s : {company, QStringLiteral("Invoice"), QStringLiteral("Underlay and carpet laying per m2"),
                             QStringLiteral("Aspen Wool Loop"), QStringLiteral("Lounge"), QStringLiteral("Hall"),
                             QStringLiteral("DEP-1004"), QStringLiteral("$500.00"), QStringLiteral("Balance Due"),
                             QStringLiteral("Furniture to be moved")})
        EXPECT_TRUE(text.contains(s)) << s.toStdString() << "\n" << text.toStdString();
    SetCurrentModuleUser({});
}

namespace {

class DemoPrintRun : public ::testing::Test {
protected:
    void SetUp() override
    {
        dm = TdmSys::Create(ds.path());
        con = dm->MainCon();
        SetCurrentModuleUser({QStringLiteral("ADMIN"), QStringLiteral("Admin"), QString(), QLatin1Char('9')});
        DeclarePdfPrinter(pdf);
    }
    void TearDown() override
    {
        DeclarePdfPrinter({});
        SetShowEmailDocument({});
        SetCurrentModuleUser({});
    }
    QString text(const char *sql, const db::Params &params = {})
    {
        return con->scalar(QString::fromLatin1(sql), params).toString();
    }

    test::ShopDataset ds;
    std::unique_ptr<TdmSys> dm;
    db::ConnectionPtr con;
    QTemporaryDir dir;
    QString pdf = dir.filePath(QStringLiteral("printer.pdf"));
};

} // namespace

TEST_F(DemoPrintRun, AQuoteGroupPrintsAsItsMemberQuotesAndOnItsCombinedCostSheet)
{
    const QString group = text("SELECT MIN(NUMBER) FROM OE WHERE TYPE = 'G'");
    ASSERT_FALSE(group.isEmpty());
    QStringList members;
    db::Query q(con, QStringLiteral("SELECT QUOTE FROM OEQuoteGrps WHERE PARENT = :P ORDER BY QUOTE"));
    q.setParam(QStringLiteral("P"), group);
    q.open();
    for (; !q.eof(); q.next())
        members << q[QStringLiteral("QUOTE")].asString().trimmed();
    ASSERT_EQ(members.size(), 2);

    ui::ScopedScriptedPrompter script;
    // The standard document: one document per member quote, in one run.
    ASSERT_TRUE(PrintDocumentsFromType(pkStandard, poPrinter, group, dtQuoteGroup));
    QString t = PdfText(pdf);
    EXPECT_EQ(PdfPages(pdf), 2) << t.toStdString();
    for (const QString &s : {members[0], members[1], QStringLiteral("Kauri"), QStringLiteral("Aspen Wool Loop")})
        EXPECT_TRUE(t.contains(s)) << s.toStdString() << "\n" << t.toStdString();

    // The combined cost sheet: both members with their lines, then the
    // group's totals summed from them.
    // Ticked in the editor's print choice, where a quote group offers it.
    QFile::remove(pdf);
    {
        TfrmInvType form(dtQuoteGroup, 0, group);
        const int at = form.Offered().indexOf(QStringLiteral("Combined Cost Sheet"));
        ASSERT_GE(at, 0) << form.Offered().join(QLatin1Char(',')).toStdString();
        form.rptTypes->CheckBox(at)->click();
        form.bbnPrint->click();
        // A cost sheet is no copy for the customer: the group stays unprinted.
        EXPECT_EQ(form.result(), QDialog::Rejected);
    }
    t = PdfText(pdf);
    const auto money = [](const QVariant &v) {
        return db::formatValue(db::FieldType::Money, QVariant::fromValue(*db::Money::parse(v.toString())),
                               QStringLiteral("$#,##0.00"));
    };
    const QVariant subtotal = con->scalar(QStringLiteral("SELECT SUM(O.SUBTOTAL) FROM OE O JOIN OEQuoteGrps G ON "
                                                         "G.QUOTE = O.NUMBER AND G.QuoteType = O.TYPE WHERE G.PARENT = :P"),
                                          {{QStringLiteral("P"), group}});
    ASSERT_GT(subtotal.toDouble(), 0);
    for (const QString &s : {QStringLiteral("Combined Cost Sheet"), members[0], members[1], QStringLiteral("Kauri"),
                             QStringLiteral("Aspen Wool Loop"), money(subtotal), QStringLiteral("Total cost")})
        EXPECT_TRUE(t.contains(s)) << s.toStdString() << "\n" << t.toStdString();
    if (!qEnvironmentVariableIsEmpty("ZARN_ARTEFACTS"))
        QFile::copy(pdf, qEnvironmentVariable("ZARN_ARTEFACTS") + QStringLiteral("/combined-cost-sheet.pdf"));

    // E-mailed, the group prints as its members into a file named after the
    // group, under the group's subject.
    QString file, subject;
    SetShowEmailDocument([&](const QString &f, const QString &s, const QString &, int) {
        file = QFileInfo(f).fileName();
        subject = s;
        EXPECT_EQ(PdfPages(f), 2);
        return false;
    });
    PrintDocumentsFromType(pkStandard, poEmail, group, dtQuoteGroup);
    EXPECT_EQ(file, GetDocName(dtQuoteGroup) + QLatin1Char(' ') + group.trimmed() + QStringLiteral(".pdf"));
    EXPECT_EQ(subject, GetDocName(dtQuoteGroup) + QLatin1Char(' ') + group.trimmed());
}

TEST_F(DemoPrintRun, FileInformationOfTheDemoInvoiceNamesWhatWasOrderedFromWhomAndOnWhichOrder)
{
    const QString number = text("SELECT INVNO FROM PAYDET WHERE PAYREF = :R AND OEDT = 'I'",
                                {{QStringLiteral("R"), QString::fromLatin1(kDemoPrintDeposit)}});
    ASSERT_FALSE(number.isEmpty());
    const QString po = text("SELECT PONumber FROM OEDet WHERE Number = :N AND Type = 'I' AND PONumber IS NOT NULL "
                            "AND PONumber <> ''",
                            {{QStringLiteral("N"), number}});
    ASSERT_FALSE(po.isEmpty()) << "the carpet names its purchase order";
    const QString mill = text("SELECT V.COMPANY FROM ITEM I JOIN VEND V ON V.ID = I.VENDOR WHERE I.ITEM = :I",
                              {{QStringLiteral("I"), QStringLiteral("ASPEN-OAT").rightJustified(15)}})
                             .trimmed();
    ui::ScopedScriptedPrompter script;
    ASSERT_TRUE(PrintDocumentsFromType(pkFileInfo, poPrinter, number, dtInvoice));
    const QString t = PdfText(pdf);
    for (const QString &s : {QStringLiteral("File Information"), number.trimmed(), QStringLiteral("ASPEN-OAT"),
                             QStringLiteral("Aspen Wool Loop"), mill, po.trimmed(), QStringLiteral("UND-RUBBER11"),
                             QStringLiteral("Roll references")})
        EXPECT_TRUE(t.contains(s)) << s.toStdString() << "\n" << t.toStdString();
    // A kit is not ordered from a vendor.
    EXPECT_FALSE(t.contains(QStringLiteral("KIT-CPT-LAY"))) << t.toStdString();
    if (!qEnvironmentVariableIsEmpty("ZARN_ARTEFACTS"))
        QFile::copy(pdf, qEnvironmentVariable("ZARN_ARTEFACTS") + QStringLiteral("/file-information.pdf"));
}

// The demo shop's printing invoice, made by the dataset command, printed as a
// shop would print it: the standard document from the editor's print type
// dialog to a PDF file.
#include "../../picks/tests/OutputFixture.h"
#include "DemoReportLib.h"

#include "zarn/base/ModuleStart.h"
#include "zarn/base/Print.h"
#include "zarn/base/TblSys.h"
#include "zarn/db/NumberText.h"
#include "zarn/db/Query.h"
#include "zarn/orders/DemoPrintDocuments.h"
#include "zarn/orders/EditorDialogs.h"
#include "zarn/orders/InvType.h"
#include "zarn/orders/OERaveDocs.h"
#include "zarn/orders/PaymentReceipt.h"
#include "zarn/reportcontrols/KvoRptChoice.h"
#include "zarn/test/ShopDataset.h"
#include "zarn/ui/Prompt.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <numeric>
#include <optional>
#include <algorithm>
#include <gtest/gtest.h>

using namespace zarn;
using namespace zarn::orders;

namespace {

// The demo invoice that carries the deposit, found by the deposit's receipt
// number.
QString demoDepositInvoice(db::Connection &con)
{
    return con
        .scalar(QStringLiteral("SELECT D.INVNO FROM PAYDET D INNER JOIN PAYMENTS P ON P.REFERENCE = D.PAYREF "
                               "WHERE P.[CHECK] = :R AND D.OEDT = 'I'"),
                {{QStringLiteral("R"), QString::fromLatin1(kDemoPrintDeposit)}})
        .toString();
}

} // namespace

TEST(DemoPrintTest, TheDemoInvoicePrintsCompanyLinesCutsPaymentBalanceAndNotes)
{
    test::ShopDataset ds;
    auto dm = TdmSys::Create(ds.path());
    SetCurrentModuleUser({QStringLiteral("ADMIN"), QStringLiteral("Admin"), QString(), QLatin1Char('9')});
    auto con = dm->MainCon();
    const QString number = demoDepositInvoice(*con);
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
    const QString number = demoDepositInvoice(*con);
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

// The money a printed document shows, read back from its PDF, in cents.
struct PrintedCut {
    qint64 quantity = 0;  // hundredths
    bool money = false;   // a price or an amount printed on the cut's row
};
struct PrintedSums {
    QList<qint64> lines;                // the document's lines' amounts
    QList<qint64> quantities;           // their quantities, in hundredths
    QList<QList<PrintedCut>> cuts;      // per line, the cut rows under it
    QList<qint64> payments;             // the rows under the total
    std::optional<qint64> subtotal, tax, total, paymentsTotal, balance;
};

std::optional<qint64> printedCents(const QString &text)
{
    QString t = text;
    t.remove(QLatin1Char('$')).remove(QLatin1Char(','));
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok || !t.contains(QLatin1Char('.')))
        return std::nullopt;
    return qRound64(v * 100);
}

// Reads the standard document's lines, totals and payments; a row that
// starts with one of `cutPlaces` is a cut row of the line above it.
PrintedSums readSums(const QString &text, const QStringList &cutPlaces)
{
    PrintedSums out;
    enum { Head, Lines, Totals } part = Head;
    for (const QString &raw : text.split(QLatin1Char('\n'))) {
        const QString line = raw.trimmed();
        const QStringList words = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        const std::optional<qint64> amount = words.isEmpty() ? std::nullopt : printedCents(words.constLast());
        const bool cut = part == Lines && std::any_of(cutPlaces.cbegin(), cutPlaces.cend(), [&](const QString &place) {
            return line.startsWith(place + QLatin1String("  "));
        });
        if (line.contains(QLatin1String("Unit Price")) && line.endsWith(QLatin1String("Amount"))) {
            part = Lines;
        } else if (line.startsWith(QLatin1String("Subtotal"))) {
            out.subtotal = amount;
            part = Totals;
        } else if (cut && amount && !out.cuts.isEmpty()) {
            out.cuts.last() << PrintedCut{*amount, line.contains(QLatin1Char('$'))};
        } else if (part == Lines && amount && words.constLast().startsWith(QLatin1Char('$')) && words.size() >= 3) {
            out.lines << *amount;
            out.quantities << printedCents(words.at(words.size() - 3)).value_or(-1);
            out.cuts << QList<PrintedCut>{};
        } else if (part == Totals && line.startsWith(QLatin1String("GST"))) {
            out.tax = amount;
        } else if (part == Totals && line.startsWith(QLatin1String("Total"))) {
            out.total = amount;
        } else if (part == Totals && line.startsWith(QLatin1String("Payments"))) {
            out.paymentsTotal = amount;
        } else if (part == Totals && line.contains(QLatin1String("Balance Due"))) {
            out.balance = amount;
            part = Head;
        } else if (part == Totals && amount) {
            out.payments << *amount;
        }
    }
    return out;
}

qint64 sumOfCents(const QList<qint64> &values)
{
    return std::accumulate(values.cbegin(), values.cend(), qint64(0));
}

// Every quote, order, invoice and credit note of the demo shop printed as
// its standard document: subtotal and tax make the total, the payments
// listed make the payments total and the total less it the balance due, to
// the cent; the lines make the total within the half cent each printed
// amount (and the tax) is rounded by. A line's cuts print under it as its
// breakdown, where and how much, without a price or an amount of their own:
// their quantities make the line's.
TEST_F(DemoPrintRun, ThePrintedMoneyOfEveryDemoDocumentAddsUp)
{
    db::Query docs(con, QStringLiteral("SELECT TYPE, NUMBER FROM OE WHERE TYPE IN ('Q', 'O', 'I', 'C') ORDER BY TYPE, NUMBER"));
    QList<std::pair<QString, QString>> all;
    for (docs.open(); !docs.eof(); docs.next())
        all << std::pair{docs[QStringLiteral("TYPE")].asString(), docs[QStringLiteral("NUMBER")].asString()};
    docs.close();
    ASSERT_GE(all.size(), 15);
    ui::ScopedScriptedPrompter script;
    int withCuts = 0, withPayments = 0;
    for (const auto &[type, number] : std::as_const(all)) {
        SCOPED_TRACE((type + number).toStdString());
        QStringList places;
        db::Query q(con, QStringLiteral("SELECT LOCNDESC FROM ITEMCUTS WHERE TYPE = :T AND TRIM(NUMBER) = :N"));
        q.setParam(QStringLiteral("T"), type);
        q.setParam(QStringLiteral("N"), number.trimmed());
        for (q.open(); !q.eof(); q.next())
            places << q[QStringLiteral("LOCNDESC")].asString().trimmed();
        QFile::remove(pdf);
        ASSERT_TRUE(PrintDocumentsFromType(pkStandard, poPrinter, number, GetDocType(type)));
        const QString text = PdfText(pdf);
        const PrintedSums p = readSums(text, places);
        ASSERT_TRUE(p.subtotal && p.tax && p.total && p.paymentsTotal && p.balance) << text.toStdString();
        EXPECT_EQ(*p.subtotal + *p.tax, *p.total) << text.toStdString();
        EXPECT_EQ(-sumOfCents(p.payments), *p.paymentsTotal) << text.toStdString();
        EXPECT_EQ(*p.total - *p.paymentsTotal, *p.balance) << text.toStdString();
        // Twice the cents apart at most the number of rounded amounts; the
        // report library's demo quote is 0.05 above its line on purpose.
        if (number != QLatin1String(tools::kDemoIntegrityQuote)) {
            EXPECT_LE(2 * qAbs(sumOfCents(p.lines) - *p.total), p.lines.size() + 1) << text.toStdString();
        }
        int cutRows = 0;
        for (int i = 0; i < p.lines.size(); ++i) {
            if (p.cuts.at(i).isEmpty())
                continue;
            qint64 quantity = 0;
            for (const PrintedCut &c : p.cuts.at(i)) {
                EXPECT_FALSE(c.money) << "a cut prints no price or amount\n" << text.toStdString();
                quantity += c.quantity;
            }
            cutRows += int(p.cuts.at(i).size());
            EXPECT_LE(2 * qAbs(quantity - p.quantities.at(i)), p.cuts.at(i).size() + 1) << text.toStdString();
        }
        // Every cut of the document was read as a cut row under its line.
        EXPECT_EQ(cutRows, places.size()) << text.toStdString();
        withCuts += std::count_if(p.cuts.cbegin(), p.cuts.cend(), [](const QList<PrintedCut> &c) { return !c.isEmpty(); });
        withPayments += p.payments.isEmpty() ? 0 : 1;
    }
    // The table reaches lines with cuts and documents with payments.
    EXPECT_GE(withCuts, 2);
    EXPECT_GE(withPayments, 1);
}

// F9 on the demo invoice that carries a deposit of 500: the counter owes what
// the printed invoice shows as its balance, refuses a cent more with the
// amount owed, and after a payment of 100 the receipt and the invoice printed
// again both say what is left.
TEST_F(DemoPrintRun, TheCounterOwesThePrintedBalanceOfADocumentWithADeposit)
{
    const QString number = demoDepositInvoice(*con);
    ASSERT_FALSE(number.isEmpty());
    const QString customer =
        text("SELECT ID FROM OE WHERE NUMBER = :N AND TYPE = 'I'", {{QStringLiteral("N"), number}});
    const auto printedBalance = [&]() -> std::optional<qint64> {
        ui::ScopedScriptedPrompter script;
        QFile::remove(pdf);
        if (!PrintDocumentsFromType(pkStandard, poPrinter, number, dtInvoice))
            return std::nullopt;
        return readSums(PdfText(pdf), {}).balance;
    };
    const std::optional<qint64> balance = printedBalance();
    ASSERT_TRUE(balance) << PdfText(pdf).toStdString();
    ASSERT_GT(*balance, 10000);

    const db::Money owed = db::Money::fromRaw(*balance * (db::Money::Scale / 100));
    const QString owedText = db::formatValue(db::FieldType::Money, QVariant::fromValue(owed), dm->GetPriceDisplayFormat());
    TfrmPaymentReceipt form(*dm, customer, number, QStringLiteral("I"));
    EXPECT_EQ(form.Owed(), owed);
    EXPECT_EQ(form.owedLabel()->text(), owedText);
    {
        ui::ScopedScriptedPrompter script({QStringLiteral("ok")});
        form.edPaid()->setText(db::shownNumber((owed + db::Money::fromRaw(db::Money::Scale / 100)).toString(2)));
        EXPECT_FALSE(form.PaidLeft());
        ASSERT_EQ(script->records().size(), 1);
        EXPECT_EQ(script->records().at(0).number, 6347);
        EXPECT_TRUE(script->records().at(0).text.contains(owedText)) << script->records().at(0).text.toStdString();
    }

    ASSERT_TRUE(form.ChooseMethod(QStringLiteral("A")));
    form.edReceiptNo()->setText(QStringLiteral("R-9"));
    form.edPaid()->setText(QStringLiteral("100"));
    QFile::remove(pdf);
    {
        ui::ScopedScriptedPrompter script({QStringLiteral("do bbnPrint")});
        ASSERT_TRUE(form.bbnOKClick());
    }
    std::optional<qint64> stillOwed;
    const QString receipt = PdfText(pdf);
    for (const QString &line : receipt.split(QLatin1Char('\n')))
        if (line.contains(QLatin1String("Amount still owed")))
            stillOwed = printedCents(line.split(QLatin1Char(' '), Qt::SkipEmptyParts).constLast());
    EXPECT_EQ(stillOwed, *balance - 10000) << receipt.toStdString();
    EXPECT_EQ(printedBalance(), *balance - 10000);
}

TEST_F(DemoPrintRun, PrintAllOfAGroupWithNothingInItSaysSoAndPrintsNothing)
{
    for (const TDocType type : {dtCreditNote, dtQuote}) {
        SCOPED_TRACE(GetDocNames(type).toStdString());
        con->execute(QStringLiteral("UPDATE OE SET PRINTED = TRUE WHERE TYPE = :T"), {{QStringLiteral("T"), sDocType(type)}});
        QFile::remove(pdf);
        ui::ScopedScriptedPrompter script({QStringLiteral("ok")});
        EXPECT_FALSE(PrintAllDocumentsFromType(pkStandard, poPrinter, 0, type));
        ASSERT_EQ(script->records().size(), 1);
        EXPECT_EQ(script->records().first().number, 6002);
        EXPECT_EQ(script->records().first().text, QStringLiteral("No records found."));
        EXPECT_FALSE(QFile::exists(pdf));
    }
}

} // namespace

// The order-entry report units on the demonstration shop, their reports
// read back from the PDF they make.
#include "ReportUnitTest.h"
#include "SmtpSink.h"

#include "zarn/common/ZarnException.h"
#include "zarn/db/Errors.h"
#include "zarn/db/Procedures.h"
#include "zarn/reportcontrols/KvoRptAllPickADS.h"
#include "zarn/reports/OrderReports.h"
#include "zarn/reports/ZarnReports.h"
#include "zarn/ui/Prompt.h"

#include <QCheckBox>
#include <QRadioButton>
#include <QJsonArray>
#include <QPushButton>

using namespace zarn;
using namespace zarn::test;
using namespace zarn::reports;

namespace {

// Adds to the base fixture a typed way to open a report form. Most tests here follow one pattern:
// write documents through the base helpers, open the form, accept it, then search the text that
// reportText returns.
class OrderReports : public ReportUnitTest {
protected:
    // The returned unique_ptr owns the form, so its Writer and its controls can be read only while
    // the caller's variable lives. Each test therefore keeps the form until its last check.
    template <typename Form>
    std::unique_ptr<Form> dialog()
    {
        return TZarnReportBase::Create<Form>(con, nullptr, QStringLiteral("ADMIN"));
    }
};

TEST_F(OrderReports, InstallingTheUnitsRegistersEachUnderItsCatalogueEntry)
{
    // Starting from a cleared registry means that whatever is found below was put there by
    // InstallReportUnits. The registry is shared by the whole program, so it is cleared again at
    // the end to leave nothing for the next test.
    ClearReportRegistrations();
    InstallReportUnits();
    // One expected registration. `name` is the catalogue title and `dialog` the form's class name;
    // both must lead to the same entry. `emailRun` says whether the entry carries a function for
    // the unattended mail run, which of these five only the debtors report does.
    struct Case {
        const char *name, *dialog;
        TZarnReportCat cat;
        bool emailRun;
    };
    const Case cases[] = {
        {"Invoice Integrity Listing", "TfrmInvIntegrityRpt", TZarnReportCat::rcOE, false},
        {"Ready to Post Report", "TfrmReadyToPostRpt", TZarnReportCat::rcOE, false},
        {"Measurers Report", "TfrmMeasureRpt", TZarnReportCat::rcShared, false},
        {"Salesperson Debtors Report", "TfrmDebtorsRpt2", TZarnReportCat::rcOE, true},
        {"Open Purchase Order Report", "TfrmOpenPORpt", TZarnReportCat::rcIP, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(ReportAvailable(QLatin1String(c.name)));
        // Contact Management's menu names the dialog class.
        EXPECT_TRUE(ReportAvailable(QLatin1String(c.dialog)));
        const auto entry = FindReportEntry(QLatin1String(c.dialog));
        // An ASSERT, because the checks below dereference the entry.
        ASSERT_TRUE(entry && entry->DataForm);
        EXPECT_EQ(entry->Name, QLatin1String(c.name));
        EXPECT_EQ(entry->ReportCat, c.cat);
        // EmailReport is tested for being set, not called, so an entry that gains or loses the
        // function fails here.
        EXPECT_EQ(bool(entry->EmailReport), c.emailRun);
    }
    // Shows that the lookup can say no; without this, a ReportAvailable that accepted any name
    // would pass the loop above.
    EXPECT_FALSE(ReportAvailable(QStringLiteral("TfrmNoSuchRpt")));
    TDefaultList defaults;
    // This lookup goes by title, where the loop went by class name. The defaults are then read by
    // position, so their order counts as well as their names, and the count is asserted before any
    // index is used.
    FindReportEntry(QStringLiteral("Salesperson Debtors Report"))->DataForm->GetReportDefaults(defaults);
    ASSERT_EQ(defaults.Count(), 4);
    EXPECT_EQ(defaults.List(0).Name, QStringLiteral("rptPosted"));
    EXPECT_EQ(defaults.List(1).Name, QStringLiteral("rptSalesPerson"));
    EXPECT_EQ(defaults.List(2).Name, QStringLiteral("rptTerms"));
    EXPECT_EQ(defaults.List(3).Name, QStringLiteral("rptOptions"));
    ClearReportRegistrations();
}

TEST_F(OrderReports, IntegrityListsDocumentsWhoseHeaderAndLinesDifferByThreeCentsOrMore)
{
    clearDocuments();
    // One document and whether it should be listed. `lines` is the sum wanted over the document's
    // lines, not the value of one line; with `hasLines` false the document gets no lines at all.
    struct Case {
        const char *number, *type;
        double header, lines;
        bool listed, hasLines = true;
    };
    // The rows sit on both sides of the limit: differences of 0.02 and 0.029 are left out, 0.03 is
    // listed, and the sign does not matter (100.03 and 99.97 both appear). T0000006 has a header
    // of 50 and no lines, and must stay out although the two differ by 50. The last two rows show
    // that quotes and negative credits are compared too.
    const Case cases[] = {
        {"T0000001", "I", 100.02, 100, false},  {"T0000002", "I", 99.98, 100, false},
        {"T0000003", "I", 100.029, 100, false}, {"T0000004", "I", 100.03, 100, true},
        {"T0000005", "I", 99.97, 100, true},    {"T0000006", "I", 50, 0, false, false},
        {"T0000007", "Q", 10.05, 10, true},     {"T0000008", "C", -20.05, -20, true},
    };
    for (const Case &c : cases) {
        document(QLatin1String(c.type), QLatin1String(c.number), QStringLiteral("  1001"), c.header);
        if (c.hasLines) {
            // Two lines, so that the sum is what is compared.
            line(QLatin1String(c.type), QLatin1String(c.number), QStringLiteral("X"), c.lines / 2);
            line(QLatin1String(c.type), QLatin1String(c.number), QStringLiteral("X"), c.lines / 2);
        }
    }
    auto form = dialog<TfrmInvIntegrityRpt>();
    EXPECT_EQ(form->ShowModal(), QDialog::Accepted);
    EXPECT_EQ(form->Writer().ReportWidth, 49);
    const QString text = reportText(*form);
    EXPECT_TRUE(text.contains(QStringLiteral("Invoice Integrity Listing +/- $0.02"))) << text.toStdString();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.number);
        const QStringList found = linesWith(text, QLatin1String(c.number));
        // Exactly one row is wanted, not at least one: each listed document has two lines, so a
        // query that failed to group them would print it twice.
        ASSERT_EQ(found.size(), c.listed ? 1 : 0) << text.toStdString();
        if (c.listed) {
            // The type is looked for with a space on each side, so that a letter inside another
            // word or number does not count as the type column.
            EXPECT_TRUE(found[0].contains(QStringLiteral(" %1 ").arg(QLatin1String(c.type)))) << found[0].toStdString();
        }
    }
    // T0000007 must show both sides of the comparison: the header's 10.05 and the sum of its
    // lines, 5 + 5 = 10.00.
    EXPECT_TRUE(linesWith(text, QStringLiteral("T0000007"))[0].contains(QStringLiteral("10.05")));
    EXPECT_TRUE(linesWith(text, QStringLiteral("T0000007"))[0].contains(QStringLiteral("10.00")));
}

TEST_F(OrderReports, ReadyToPostListsEachUnpostedInvoiceWithAReadyLineOnceAndTotalsThem)
{
    clearDocuments();
    // Three items that differ in Type. Lines for types 0 and 7 do not make an invoice ready, which
    // R0000002 proves by having only those.
    con->execute(QStringLiteral("INSERT INTO ITEM (Item, Type, [Desc]) VALUES ('RTP-ROLL', 1, 'Roll'), ('RTP-T0', 0, 'Zero'), "
                                "('RTP-T7', 7, 'Seven')"));
    customer(QStringLiteral("  T701"), QStringLiteral("Kowhai Builders"));
    // The first name is expected in front of the surname on the report. The apostrophe would break
    // any SQL that pasted the name between quotes.
    customer(QStringLiteral("  T702"), QStringLiteral("O'Brien"), false, QStringLiteral("Sean"));
    struct Case {
        const char *number, *type, *customer;
        bool posted;
        QList<std::pair<const char *, const char *>> lines; // item, PO status (null: none)
        double subTotal, tax;
        bool listed;
    };
    // Each document left out fails for one reason: R0000002 by its item types, R0000003 and
    // R0000006 by document type, R0000004 by being posted. R0000001 has three qualifying lines
    // with different order statuses, yet must appear once. R0000005 has one line, with status Z,
    // and is listed.
    const Case cases[] = {
        {"R0000001", "I", "  T701", false, {{"RTP-ROLL", "O"}, {"RTP-ROLL", nullptr}, {"RTP-ROLL", "Z"}}, 100, 15, true},
        {"R0000002", "I", "  T702", false, {{"RTP-T0", nullptr}, {"RTP-T7", nullptr}}, 50, 7.5, false},
        {"R0000003", "C", "  T701", false, {{"RTP-ROLL", nullptr}}, -40, -6, false},
        {"R0000004", "I", "  T701", true, {{"RTP-ROLL", nullptr}}, 70, 10.5, false},
        {"R0000005", "I", "  T702", false, {{"RTP-ROLL", "Z"}}, 200, 30, true},
        {"R0000006", "O", "  T702", false, {{"RTP-ROLL", nullptr}}, 60, 9, false},
    };
    for (const Case &c : cases) {
        // COMPLETE is true on all six, so it cannot be what separates them. The job number takes
        // the last three digits of the document number: R0000001 gets J001, which is looked for
        // below.
        document(QLatin1String(c.type), QLatin1String(c.number), QLatin1String(c.customer), c.subTotal,
                 {{QStringLiteral("POSTED"), c.posted}, {QStringLiteral("FEDTAX"), money(c.tax)},
                  {QStringLiteral("JOBNO"), QStringLiteral("J%1").arg(QLatin1String(c.number).right(3))},
                  {QStringLiteral("COMPLETE"), true}});
        // A null status is passed on as an invalid QVariant, not as an empty string, so "no
        // purchase order" stays distinct from an order with a blank status.
        for (const auto &[item, status] : c.lines)
            line(QLatin1String(c.type), QLatin1String(c.number), QLatin1String(item), 1,
                 status ? QVariant(QLatin1String(status)) : QVariant());
    }
    auto form = dialog<TfrmReadyToPostRpt>();
    EXPECT_EQ(form->ShowModal(), QDialog::Accepted);
    const QString text = reportText(*form);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.number);
        EXPECT_EQ(linesWith(text, QLatin1String(c.number)).size(), c.listed ? 1 : 0) << text.toStdString();
    }
    // value(0) gives an empty string when the row is missing, so the checks that follow fail with
    // a message where indexing would go out of range.
    const QString first = linesWith(text, QStringLiteral("R0000001")).value(0);
    for (const char *s : {"T701", "Kowhai Builders", "115.00", "*", "J001"})
        EXPECT_TRUE(first.contains(QLatin1String(s))) << s << " in " << first.toStdString();
    EXPECT_TRUE(linesWith(text, QStringLiteral("R0000005")).value(0).contains(QStringLiteral("Sean O'Brien")));
    ASSERT_EQ(linesWith(text, QStringLiteral("Grand Total")).size(), 1);
    // The total includes tax and covers the listed invoices only: (100 + 15) + (200 + 30) = 345.
    // Counting R0000001 once per line would give 3 × 115 + 230 = 575.
    EXPECT_TRUE(linesWith(text, QStringLiteral("Grand Total"))[0].contains(QStringLiteral("345.00")));
    EXPECT_TRUE(text.contains(QStringLiteral("Total (Inc)")));

    // Nothing ready: no lines, so the run ends as no data.
    clearDocuments();
    // The same form is run a second time, so rows or totals kept from the first run would show up
    // here.
    EXPECT_TRUE(reportText(*form).isEmpty());
    EXPECT_EQ(form->Writer().Result, TReportResults::rrNoData);
}

TEST_F(OrderReports, MeasurersListsWaitingQuotesWithTheirPhonesAndTheNoteIn50CharacterPieces)
{
    clearDocuments();
    const QDate today = QDate::currentDate();
    // The three customers fill different phone fields. The expected second number is the first one
    // filled among Fax, AltPhone and PhoneW: T603 gives its Fax 03 777, T601 has no Fax and gives
    // 03 222, T602 has only PhoneW and gives 03 555. T602 is also the one printed with a first
    // name.
    con->execute(QStringLiteral("INSERT INTO Cust (ID, Company, BusRes, FirstName, Phone, Fax, AltPhone, PhoneW) VALUES "
                                "('  T601', 'Harakeke Homes', TRUE, '', '03 111', '', '03 222', '03 333'), "
                                "('  T602', 'Rata', FALSE, 'Mere', '03 444', '', '', '03 555'), "
                                "('  T603', 'Totara Trust', TRUE, '', '03 666', '03 777', '03 888', '03 999')"));
    struct Case {
        const char *number, *type, *customer, *job;
        int waited;   // days since status W; < 0: no job status row
        bool listed;
        const char *name, *alt, *days;
    };
    // M0000004 is left out by its type and M0000005 by having no job status row. M0000002 has
    // waited 0 days and is still listed, so zero days must not be treated like a missing date.
    const Case cases[] = {
        {"M0000001", "Q", "  T601", "MJ01", 5, true, "Harakeke Homes", "03 222", "5.00"},
        {"M0000002", "Q", "  T602", "MJ02", 0, true, "Mere Rata", "03 555", "0.00"},
        {"M0000003", "G", "  T603", "MJ03", 2, true, "Totara Trust", "03 777", "2.00"},
        {"M0000004", "M", "  T601", "MJ04", 3, false, "", "", ""},
        {"M0000005", "Q", "  T601", "MJ05", -1, false, "", "", ""},
    };
    const QString first50 = QStringLiteral("Measure lounge, hall and stairs; uplift old carpet").leftJustified(50, QLatin1Char('.'));
    // leftJustified pads a short string but does not cut a long one, so the length is checked
    // here. With any other length the split after character 50 would no longer fall where the last
    // checks expect it.
    ASSERT_EQ(first50.size(), 50);
    for (const Case &c : cases) {
        // SHIPTO3 is left null between two filled address parts. The row must read "12 Kauri Rd
        // Rangiora" with a single space, so an empty part may not leave a gap.
        document(QLatin1String(c.type), QLatin1String(c.number), QLatin1String(c.customer), 0,
                 {{QStringLiteral("STATUS"), QStringLiteral("W")}, {QStringLiteral("JOBNO"), QLatin1String(c.job)},
                  {QStringLiteral("SALESMAN"), QStringLiteral("PAT")}, {QStringLiteral("SHIPTO2"), QStringLiteral("12 Kauri Rd")},
                  {QStringLiteral("SHIPTO3"), QString()}, {QStringLiteral("SHIPTO4"), QStringLiteral("Rangiora")}});
        if (c.waited >= 0)
            con->execute(QStringLiteral("INSERT INTO JOBQSTATUS (JOBNO, WSTATUS) VALUES (:J, :D)"),
                         {{QStringLiteral("J"), QLatin1String(c.job)}, {QStringLiteral("D"), today.addDays(-c.waited)}});
    }
    // Only M0000001 has a note, 51 characters long: one full piece of 50 and a remainder of "7".
    con->execute(QStringLiteral("INSERT INTO OENOTE (TYPE, NUMBER, MEASRDESC) VALUES ('Q', 'M0000001', :N)"),
                 {{QStringLiteral("N"), first50 + QStringLiteral("7")}});
    auto form = dialog<TfrmMeasureRpt>();
    EXPECT_EQ(form->ShowModal(), QDialog::Accepted);
    const QString text = reportText(*form);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.number);
        const QStringList found = linesWith(text, QLatin1String(c.number));
        ASSERT_EQ(found.size(), c.listed ? 1 : 0) << text.toStdString();
        if (!c.listed)
            continue;
        for (const char *s : {c.name, c.alt, c.days, "12 Kauri Rd Rangiora", "PAT"})
            EXPECT_TRUE(found[0].contains(QLatin1String(s))) << s << " in " << found[0].toStdString();
    }
    // The oldest first.
    EXPECT_LT(text.indexOf(QStringLiteral("M0000001")), text.indexOf(QStringLiteral("M0000003")));
    // Waits of 5, 2 and 0 days give the order 1, 3, 2, which differs from number order, so a sort
    // by document number would fail.
    EXPECT_LT(text.indexOf(QStringLiteral("M0000003")), text.indexOf(QStringLiteral("M0000002")));
    // 50 characters on the quote's line, the 51st on a line of its own.
    EXPECT_TRUE(linesWith(text, QStringLiteral("M0000001"))[0].contains(first50));
    // Finds the end of the quote's row and takes the whole next line. It must hold the remainder
    // and nothing else.
    const qsizetype after = text.indexOf(QLatin1Char('\n'), text.indexOf(QStringLiteral("M0000001")));
    EXPECT_EQ(text.mid(after + 1).section(QLatin1Char('\n'), 0, 0).trimmed(), QStringLiteral("7"));
}

// ---- the debtors report --------------------------------------------------------

class SalespersonDebtors : public OrderReports {
protected:
    // Sets up one posted invoice and one unposted one for different salespersons, plus a
    // receivable of 12.50 whose number, LC000002, matches no document made here. D0000001 is 200
    // with 50 paid, leaving 150; D0000002 is 100 plus 15 tax, 115 in all.
    void SetUp() override
    {
        // The base must run first: the helpers and inserts below need its connection.
        OrderReports::SetUp();
        clearDocuments();
        customer(QStringLiteral("  T801"), QStringLiteral("O'Brien Flooring"));
        customer(QStringLiteral("  T802"), QStringLiteral("Matai Interiors"));
        const QDate today = QDate::currentDate();
        document(QStringLiteral("I"), QStringLiteral("D0000001"), QStringLiteral("  T801"), 200,
                 {{QStringLiteral("POSTED"), true}, {QStringLiteral("SALESMAN"), QStringLiteral("PAT")},
                  {QStringLiteral("REQDDATE"), today.addDays(-30)}, {QStringLiteral("TERMS"), QStringLiteral("Net 30")}});
        ar(QStringLiteral("  T801"), QStringLiteral("R1"), QStringLiteral("D0000001"), QStringLiteral("IN"), 200, QStringLiteral("I"));
        ar(QStringLiteral("  T801"), QStringLiteral("R1"), QStringLiteral("D0000001"), QStringLiteral("PA"), 50);
        document(QStringLiteral("I"), QStringLiteral("D0000002"), QStringLiteral("  T802"), 100,
                 {{QStringLiteral("POSTED"), false}, {QStringLiteral("SALESMAN"), QStringLiteral("SAM")},
                  {QStringLiteral("FEDTAX"), money(15)}, {QStringLiteral("TERMS"), QStringLiteral("Net 30")}});
        ar(QStringLiteral("  T802"), QStringLiteral("R2"), QStringLiteral("LC000002"), QStringLiteral("LC"), 12.5);
        // The note is 36 characters, one more than the report prints beside the invoice, so the
        // "Z" shows whether the rest was printed.
        con->execute(QStringLiteral("INSERT INTO OENOTE (TYPE, NUMBER, COMMENTS) VALUES ('I', 'D0000001', :N)"),
                     {{QStringLiteral("N"), note35 + QStringLiteral("Z")}});
    }
    // Inserts one receivable dated 30 days back. The amount goes into both Amt and Bal as given,
    // and the payment above is passed as a positive 50, so it is the type PA that marks it as
    // reducing the debt.
    void ar(const QString &id, const QString &ref, const QString &invNo, const QString &type, double amt,
            const QString &oedt = {})
    {
        con->execute(QStringLiteral("INSERT INTO AR (ID, Reference, InvNo, [Date], [Desc], Amt, Bal, Type, OEDT) "
                                    "VALUES (:ID, :R, :N, :D, 'Item', :A, :A, :T, :O)"),
                     {{QStringLiteral("ID"), id},
                      {QStringLiteral("R"), ref},
                      {QStringLiteral("N"), invNo},
                      {QStringLiteral("D"), QDate::currentDate().addDays(-30)},
                      {QStringLiteral("A"), money(amt)},
                      {QStringLiteral("T"), type},
                      {QStringLiteral("O"), oedt}});
    }
    // Runs the dialog as the program does: OK, then the output dialog
    // answered by `output`.
    QString runInteractive(TfrmDebtorsRpt2 &form, std::vector<QString> *records = nullptr)
    {
        // OK on the dialog, and OK on a box should one be shown.
        ui::ScopedScriptedPrompter script({QStringLiteral("do bbnOK"), QStringLiteral("ok")});
        // The scripted prompter has to exist before the dialog opens, and it stays in place while
        // reportText runs, so questions from either are answered by the script.
        const int r = form.ShowModal();
        // Copied before the early return and before the prompter goes out of scope, so that a
        // failed run can still hand back what was shown.
        if (records)
            for (const auto &rec : script->records())
                records->push_back(rec.text);
        // A marker of its own keeps a dialog that was not accepted apart from a report that came
        // out empty.
        if (r != QDialog::Accepted)
            return QStringLiteral("<cancelled>");
        return reportText(form);
    }

    // The first 35 characters of the note. The constructor fills this member before SetUp runs, so
    // SetUp may use it although it is declared after it.
    const QString note35 = QStringLiteral("Call before delivery; side gate key").leftJustified(35, QLatin1Char('-'));
};

TEST_F(SalespersonDebtors, DefaultsHandTheProcedureFourGeneratedTablesAllDocumentsAndTheTwoTicks)
{
    QVariantList seen;
    // The real procedure is kept so that the wrapper can record the arguments and still do the
    // work, and so that it can be put back.
    const db::Procedure real = db::findProcedure(QStringLiteral("OEDebtorsReport"));
    ASSERT_TRUE(real);
    db::registerProcedure(QStringLiteral("OEDebtorsReport"), [&](db::Connection &c, const QVariantList &args) {
        seen = args;
        return real(c, args);
    });
    auto form = dialog<TfrmDebtorsRpt2>();
    const QString text = runInteractive(*form);
    // Restored before the first ASSERT. The wrapper holds `seen` by reference, and an ASSERT that
    // returned early would otherwise leave it registered after `seen` is gone.
    db::registerProcedure(QStringLiteral("OEDebtorsReport"), real);
    ASSERT_EQ(seen.size(), 7);
    QSet<QString> names;
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^#RPT_[A-Za-z0-9]{10}$")).match(seen[i].toString()).hasMatch())
            << seen[i].toString().toStdString();
        names.insert(seen[i].toString());
    }
    // Four entries in a set mean four different names; a repeated name would make the set smaller.
    EXPECT_EQ(names.size(), 4);
    // Argument 4 is the posted choice, where 0 means all documents. The last two are yes/no
    // choices, false and true when the dialog is left at its defaults.
    EXPECT_EQ(seen[4].toInt(), 0);
    EXPECT_FALSE(seen[5].toBool());
    EXPECT_TRUE(seen[6].toBool());
    EXPECT_FALSE(form->Statement().contains(QStringLiteral("#RPT_"))) << "names are bound, not written in";

    // A page per salesperson, then the unassigned part and the grand total.
    EXPECT_EQ(text.count(QStringLiteral("Salesperson : ")), 2) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Salesperson : PAT")));
    EXPECT_TRUE(text.contains(QStringLiteral("Salesperson : SAM")));
    // One page each for PAT and SAM, and a third for the unassigned part together with the grand
    // total.
    EXPECT_EQ(form->Writer().PageCount(), 3);
    for (const char *s : {"Total for : PAT", "Total for : SAM", "Assigned Totals", "Unassigned.", "Unassigned Totals",
                          "Grand Total"})
        EXPECT_TRUE(text.contains(QLatin1String(s))) << s;
    // The posted row must show the invoice, the payment and the balance, 200 − 50 = 150, and the
    // age of 30 days that follows from the dates in SetUp.
    const QString posted = linesWith(text, QStringLiteral("D0000001")).value(0);
    for (const char *s : {"O'Brien Flooring", "200.00", "50.00", "150.00", " 30 ", "*"})
        EXPECT_TRUE(posted.contains(QLatin1String(s))) << s << " in " << posted.toStdString();
    const QString unposted = linesWith(text, QStringLiteral("D0000002")).value(0);
    // The unposted invoice shows its header amount with tax: 100 + 15 = 115.
    EXPECT_TRUE(unposted.contains(QStringLiteral("115.00"))) << unposted.toStdString();
    EXPECT_FALSE(unposted.contains(QStringLiteral(" 30 "))) << "no aging for an unposted invoice";
    // Only the first 35 characters of the note without "All Notes Lines".
    EXPECT_TRUE(posted.contains(note35.left(30)));
    // As wide as a landscape A4 page holds at the smallest print size, with
    // room for the type letter.
    EXPECT_EQ(form->Writer().ReportWidth, 210);
    // The string built here is a newline, ten spaces and "Z": the note's 36th character on a line
    // of its own, which belongs only to a run with all notes lines.
    EXPECT_FALSE(text.contains(QStringLiteral("\n") + QString(100, QLatin1Char(' ')).left(10) + QStringLiteral("Z\n")));
}

// Each block opens its own dialog, so a choice made in one does not carry over into the next.
TEST_F(SalespersonDebtors, ChoicesShapeTheReport)
{
    {
        SCOPED_TRACE("Unposted ends with the assigned totals");
        auto form = dialog<TfrmDebtorsRpt2>();
        // Index 2 is Unposted, 1 is Posted and 0 is all. The posted D0000001 must then vanish, and
        // the report stops before the grand total.
        form->rptPosted->SetItemIndex(2);
        const QString text = runInteractive(*form);
        EXPECT_TRUE(text.contains(QStringLiteral("Assigned Totals"))) << text.toStdString();
        EXPECT_FALSE(text.contains(QStringLiteral("Grand Total")));
        EXPECT_FALSE(text.contains(QStringLiteral("D0000001")));
        EXPECT_TRUE(text.contains(QStringLiteral("D0000002")));
    }
    {
        SCOPED_TRACE("All Notes Lines prints the rest of the note");
        auto form = dialog<TfrmDebtorsRpt2>();
        // Box 3 is off by default, so it has to be ticked here.
        form->rptOptions->CheckBox(3)->setChecked(true);
        const QString text = runInteractive(*form);
        const qsizetype at = text.indexOf(QStringLiteral("D0000001"));
        ASSERT_GE(at, 0) << text.toStdString();
        // The phone wraps within its column: the row's second line ends it,
        // and the note's rest follows the whole row.
        const QStringList after = text.mid(text.indexOf(QLatin1Char('\n'), at) + 1).split(QLatin1Char('\n'));
        ASSERT_GE(after.size(), 2) << text.toStdString();
        // The phone is "03 555 0101": its first part stays on the invoice's row and "0101" falls
        // to the next line. The lines after the row are therefore "0101" and then "Z".
        EXPECT_TRUE(linesWith(text, QStringLiteral("D0000001"))[0].contains(QStringLiteral("03 555")));
        EXPECT_EQ(after[0].trimmed(), QStringLiteral("0101")) << text.toStdString();
        EXPECT_EQ(after[1].trimmed(), QStringLiteral("Z")) << text.toStdString();
        // The end of the first 35 characters is on the row and character 36 is below it, so
        // nothing is lost or repeated at the split.
        EXPECT_TRUE(linesWith(text, QStringLiteral("D0000001"))[0].contains(note35.right(5)));
    }
    {
        SCOPED_TRACE("a picked salesperson keeps only that one's invoices");
        auto form = dialog<TfrmDebtorsRpt2>();
        // "All" is unticked before the pick is added, so that the picked name alone decides. The
        // unassigned part must go as well as PAT's page.
        form->rptSalesPerson->SetAllChecked(false);
        form->rptSalesPerson->AddItem(QStringLiteral("SAM"), QStringLiteral("SAM"));
        const QString text = runInteractive(*form);
        EXPECT_TRUE(text.contains(QStringLiteral("Salesperson : SAM"))) << text.toStdString();
        EXPECT_FALSE(text.contains(QStringLiteral("Salesperson : PAT")));
        EXPECT_FALSE(text.contains(QStringLiteral("Unassigned.")));
    }
}

TEST_F(SalespersonDebtors, TheDialogShowsItsFourControlsAndButtons)
{
    auto form = dialog<TfrmDebtorsRpt2>();
    // isVisible is true only when the parents are shown too, so the form must be on screen before
    // this check and the ones after the clicks.
    form->show();
    QCoreApplication::processEvents();
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Salespersons Debtors Report"));
    for (QWidget *w : std::initializer_list<QWidget *>{form->rptPosted, form->rptOptions, form->rptSalesPerson,
                                                      form->rptTerms, form->pnlButtons->bbnOK})
        EXPECT_TRUE(w->isVisible()) << w->objectName().toStdString();
    EXPECT_EQ(form->pnlButtons->bbnOK->text(), QStringLiteral("&OK"));
    EXPECT_EQ(form->rptSalesPerson->title(), QStringLiteral("Salespersons"));
    // One digit per box, in order: boxes 0 and 2 start ticked, 1 and 3 do not.
    EXPECT_EQ(form->rptOptions->Ticks(), QStringLiteral("1010"));
    // Posted hides "All Unposted Invoices", Unposted "Zero Bal Posted Invs".
    form->rptPosted->Button(1)->click();
    EXPECT_FALSE(form->rptOptions->CheckBox(2)->isVisible());
    EXPECT_TRUE(form->rptOptions->CheckBox(1)->isVisible());
    form->rptPosted->Button(2)->click();
    EXPECT_FALSE(form->rptOptions->CheckBox(1)->isVisible());
    EXPECT_TRUE(form->rptOptions->CheckBox(2)->isVisible());
    // Goes back to the first choice, so that the saved picture shows the dialog as it opens.
    form->rptPosted->Button(0)->click();
    const QString png = QDir(artifactDir()).filePath(QStringLiteral("debtors-dialog.png"));
    EXPECT_TRUE(form->grab().save(png));
    form->close();
}

TEST_F(SalespersonDebtors, OKNeedsAllOrAPickInBothLists)
{
    auto form = dialog<TfrmDebtorsRpt2>();
    EXPECT_TRUE(form->pnlButtons->OKEnabled());
    // Each list in turn is the one emptied, and for each the other list is tried first on "All"
    // and then with a pick, giving four combinations. One list without a choice must be enough to
    // block OK, whatever the other holds.
    for (TKvoADSRptAllListBox *cleared : {form->rptSalesPerson, form->rptTerms}) {
        TKvoADSRptAllListBox *other = cleared == form->rptSalesPerson ? form->rptTerms : form->rptSalesPerson;
        for (bool otherPicked : {false, true}) {
            other->SetAllChecked(!otherPicked);
            if (otherPicked)
                other->AddItem(QStringLiteral("Net 30"), QStringLiteral("Net 30"));
            cleared->SetAllChecked(false);
            // With "All" off and the items gone, the list has no choice left, which is the state
            // that must disable OK.
            cleared->Clear();
            EXPECT_FALSE(form->pnlButtons->OKEnabled());
            // The panel's flag and the real button are both checked, since either could be updated
            // without the other.
            EXPECT_FALSE(form->pnlButtons->bbnOK->isEnabled());
            // One pick is enough to enable OK again. The same text is added to whichever list is
            // being tested, so this depends on there being an item, not on its value.
            cleared->AddItem(QStringLiteral("PAT"), QStringLiteral("PAT"));
            EXPECT_TRUE(form->pnlButtons->OKEnabled());
            // Puts both lists back to "All" with no picks, so each round starts from the same
            // state.
            cleared->SetAllChecked(true);
            other->Clear();
            other->SetAllChecked(true);
        }
    }
}

TEST_F(SalespersonDebtors, AFailingProcedureShowsItsCodeAndMessageAndPrintsNothing)
{
    const db::Procedure real = db::findProcedure(QStringLiteral("OEDebtorsReport"));
    // Replaces the procedure with one that only throws. It stays in force for both the interactive
    // and the unattended run below, and the real one is put back before the run that must succeed.
    db::registerProcedure(QStringLiteral("OEDebtorsReport"), [](db::Connection &, const QVariantList &) -> db::ProcedureResult {
        throw db::DbError(QStringLiteral("The debtors could not be read."), {}, 7041);
    });
    std::vector<QString> shown;
    auto form = dialog<TfrmDebtorsRpt2>();
    // The failure must leave the dialog unaccepted, so no report is made, and exactly one box must
    // carry the code and the message.
    EXPECT_EQ(runInteractive(*form, &shown), QStringLiteral("<cancelled>"));
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], QStringLiteral("Error Code: 7041\nMessage: The debtors could not be read."));

    SmtpSink sink;
    ASSERT_TRUE(sink.error().isEmpty());
    const TDirectEmailInfo mail = mailTo(sink.host());
    QString error;
    {
        ui::ScopedScriptedPrompter script; // nothing may be shown
        // Nobody is there to answer a box in an unattended run, so the same text must come back
        // through `error` together with the result rrErrorMaking.
        EXPECT_EQ(TfrmDebtorsRpt2::RunReport(con, nullptr, QStringLiteral("ADMIN"), {}, mail, error),
                  TReportResults::rrErrorMaking);
        EXPECT_TRUE(script->records().isEmpty());
    }
    EXPECT_EQ(error, QStringLiteral("Error Code: 7041\nMessage: The debtors could not be read."));
    db::registerProcedure(QStringLiteral("OEDebtorsReport"), real);
    // Messages are counted from 1, so an empty first one means the failed run mailed nothing. The
    // successful run below then arrives as message 1.
    EXPECT_TRUE(sink.message(1).isEmpty());

    // With the procedure back, the unattended run mails the report on the
    // port given; the saved posted status shows its options as a click does.
    TOptionList options;
    options.Add<TOptionRadioGroup>(QStringLiteral("rptPosted")).ItemIndex = 1;
    {
        auto saved = dialog<TfrmDebtorsRpt2>();
        saved->LoadFromOptions(options);
        // isHidden is used because this form is not shown: isVisible would be false for both
        // boxes, while isHidden tells which one was hidden on purpose.
        EXPECT_TRUE(saved->rptOptions->CheckBox(2)->isHidden());
        EXPECT_FALSE(saved->rptOptions->CheckBox(1)->isHidden());
    }
    {
        ui::ScopedScriptedPrompter script;
        // `error` still holds the message of the failed run, so the check that it is empty
        // afterwards also proves that a good run clears it.
        EXPECT_EQ(TfrmDebtorsRpt2::RunReport(con, nullptr, QStringLiteral("ADMIN"), options, mail, error),
                  TReportResults::rrOK)
            << error.toStdString();
        EXPECT_TRUE(script->records().isEmpty());
    }
    EXPECT_TRUE(error.isEmpty());
    const QJsonObject m = sink.message(1);
    ASSERT_FALSE(m.isEmpty());
    // The sink gives the attachment as a file path, so the text checked below is that of the PDF
    // that was actually mailed.
    const QString pdf = m[QStringLiteral("attachments")].toArray().at(0)[QStringLiteral("path")].toString();
    const QString text = pdfText(pdf);
    EXPECT_TRUE(text.contains(QStringLiteral("Salesperson : PAT"))) << text.toStdString();
    // Index 1 in the saved options means Posted, so the unposted invoice must be missing: the
    // options reached the report and not just the dialog.
    EXPECT_FALSE(text.contains(QStringLiteral("D0000002"))) << "posted only";
}

} // namespace

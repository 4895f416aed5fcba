// The sales reports by vendor and the sales details, read back from the
// PDF they make.
#include "ReportUnitTest.h"

#include "zarn/common/ZarnException.h"
#include "zarn/reportcontrols/KvoRptAllPickADS.h"
#include "zarn/reportcontrols/KvoRptCom.h"
#include "zarn/reportcontrols/KvoRptDate.h"
#include "zarn/reports/VendorSales.h"
#include "zarn/reports/ZarnReports.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QRadioButton>

using namespace zarn;
using namespace zarn::test;
using namespace zarn::reports;

namespace vendorSalesTest {

using TKind = TVendorSalesDialog::TKind;

// The fixture seeds two vendors, two classes, four customers and six items. A test adds its
// documents with doc() and sold(), opens a dialog with make() and reads the printed text back.
class VendorSales : public ReportUnitTest {
protected:
    void SetUp() override
    {
        // The base goes first, since the lines below already run statements through con.
        ReportUnitTest::SetUp();
        // Refusals are collected instead of shown, so a test can count them and read their
        // numbers. The previous handler is kept for TearDown.
        kept = SetShowZarnExceptionHandler([this](const EZarnException &e) { refusals.push_back(e); });
        // The tests compare exact totals and counts, which holds only while no other documents are
        // in the tables.
        clearDocuments();
        con->execute(QStringLiteral("INSERT INTO ItemClass (Class, ClassDesc) VALUES ('ZC', 'Zed Carpets'), "
                                    "('ZD', 'Zed Drapes')"));
        con->execute(QStringLiteral("INSERT INTO VEND (ID, COMPANY, INACTIVE) VALUES ('ZV1', 'Zed Mills', FALSE), "
                                    "('ZV2', 'Zed Weavers', FALSE)"));
        con->execute(QStringLiteral("INSERT INTO JOBS (JOBNO, [DESC]) VALUES ('ZJ1', 'Lounge refit')"));
        int n = 0;
        // The order matters: customer 1 is of type B, 2 of D, 3 of R and 4 of C, and the customer
        // type test relies on these positions.
        for (const char *type : {"B", "D", "R", "C"}) {
            // Two blanks lead the stored ID, giving "  Z901" to "  Z904". The expected texts show
            // Z901 because they are compared after simplified().
            const QString id = QStringLiteral("  Z90%1").arg(++n);
            customer(id, QStringLiteral("Zed %1 Ltd").arg(QLatin1String(type)));
            con->execute(QStringLiteral("UPDATE Cust SET CustType = :T WHERE ID = :I"),
                         {{QStringLiteral("T"), QLatin1String(type)}, {QStringLiteral("I"), id}});
        }
        // Roll (1), short end (8), stock item (5), labour (3), kit (6); ZX1 of a
        // vendor without a row.
        item(QStringLiteral("ZA1"), 1, QStringLiteral("ZC"), QStringLiteral("ZV1"));
        // The second class of vendor ZV1. Together with ZA1 it makes one vendor carry two class
        // groups in the detail report.
        item(QStringLiteral("ZB1"), 8, QStringLiteral("ZD"), QStringLiteral("ZV1"));
        item(QStringLiteral("ZW1"), 5, QStringLiteral("ZC"), QStringLiteral("ZV2"));
        item(QStringLiteral("ZL1"), 3, QStringLiteral("ZC"), QStringLiteral("ZV2"));
        item(QStringLiteral("ZK1"), 6, QStringLiteral("ZC"), QStringLiteral("ZV1"));
        item(QStringLiteral("ZX1"), 1, QStringLiteral("ZC"), QStringLiteral("ZV9"));
    }
    // The handler installed in SetUp captures this fixture, so it must be replaced before the
    // fixture is destroyed.
    void TearDown() override { SetShowZarnExceptionHandler(kept); }

    // Adds an item described as "ZA1 item" for code ZA1. The sales lines say "ZA1 line" instead,
    // so a printed text tells which of the two descriptions was used.
    void item(const QString &code, int type, const QString &cls, const QString &vendor)
    {
        con->execute(QStringLiteral("INSERT INTO ITEM (Item, Type, Class, Vendor, [Desc]) VALUES (:I, :T, :C, :V, :D)"),
                     {{QStringLiteral("I"), code},
                      {QStringLiteral("T"), type},
                      {QStringLiteral("C"), cls},
                      {QStringLiteral("V"), vendor},
                      {QStringLiteral("D"), code + QStringLiteral(" item")}});
    }

    // A document of `day` (today when null) for customer n of the four.
    void doc(const QString &type, const QString &number, int customer = 1, const QDate &day = {},
             const QVariantMap &more = {})
    {
        // Defaults for a plain document: neither posted nor complete, on job ZJ1, with the address
        // that the vendor detail joins to the customer's name.
        QVariantMap h{{QStringLiteral("POSTED"), false},
                      {QStringLiteral("COMPLETE"), false},
                      {QStringLiteral("JOBNO"), QStringLiteral("ZJ1")},
                      {QStringLiteral("SHIPTO2"), QStringLiteral("2 Kauri Rd")},
                      {QStringLiteral("SHIPTO3"), QStringLiteral("Tarrow")}};
        // Inserting under an existing key replaces its value, so the caller wins over the
        // defaults. Passing JOBNO as ZJ9 leaves no trace of ZJ1, and LAYDATE or ENTITY are simply
        // added.
        for (auto it = more.begin(); it != more.end(); ++it)
            h.insert(it.key(), it.value());
        document(type, number, QStringLiteral("  Z90%1").arg(customer), 0, h);
        // The date is changed once the row exists. The update looks at NUMBER alone, so a test
        // that passes a day must not use the same number for two document types.
        if (day.isValid())
            con->execute(QStringLiteral("UPDATE OE SET [DATE] = :D WHERE NUMBER = :N"),
                         {{QStringLiteral("D"), day}, {QStringLiteral("N"), number}});
    }

    // Adds one sales line. Shipped and ordered quantities are separate arguments because the
    // reports take the shipped one for invoices and the ordered one for quotes and orders.
    void sold(const QString &type, const QString &number, const QString &code, double ship, double order, double extend)
    {
        // RecordNo comes from one counter for the whole test, so two lines of the same item on one
        // document remain distinct rows.
        con->execute(QStringLiteral("INSERT INTO OEDet (Type, Number, RecordNo, Item, [Desc], QtyShip, QtyOrder, Extend) "
                                    "VALUES (:T, :N, :R, :I, :D, :S, :O, :E)"),
                     {{QStringLiteral("T"), type},
                      {QStringLiteral("N"), number},
                      {QStringLiteral("R"), ++record},
                      {QStringLiteral("I"), code},
                      {QStringLiteral("D"), code + QStringLiteral(" line")},
                      {QStringLiteral("S"), money(ship)},
                      {QStringLiteral("O"), money(order)},
                      {QStringLiteral("E"), money(extend)}});
    }

    // Opens the dialog of the given kind as user PLAIN and hands it to the caller through the
    // common base class. A fresh form per case means that choices clicked in one case don't carry
    // over into the next.
    std::unique_ptr<TVendorSalesDialog> make(TKind kind)
    {
        const QString u = QStringLiteral("PLAIN");
        switch (kind) {
        case TKind::VendorDetail:
            return TZarnReportBase::Create<TfrmSalesByVendorDet>(con, nullptr, u);
        case TKind::VendorSummary:
            return TZarnReportBase::Create<TfrmSalesByVendorSum>(con, nullptr, u);
        // Leaves the switch for the final return, so the function returns a form on every path,
        // and there is no default label to hide a kind added later.
        case TKind::Details:
            break;
        }
        return TZarnReportBase::Create<TfrmSalesDetails>(con, nullptr, u);
    }

    // The start date stands both in the user's record and in the edit box. Both are set to the
    // same day so that they can't disagree when the report is run.
    static void setStart(TVendorSalesDialog &form, const QDate &day)
    {
        form.tblUser_->fieldByName(QStringLiteral("START")).setAsDate(day);
        form.rptDateRange->edStart->setText(day.toString(form.rptDateRange->EditFormat()));
    }

    // Returns the single line that holds the needle, with its blanks collapsed. With no match or
    // several it returns a marker such as "<2 lines>", which equals no expected text and shows the
    // count in the failure message.
    static QString oneLine(const QString &text, const QString &needle)
    {
        const QStringList found = linesWith(text, needle);
        return found.size() == 1 ? found[0].simplified() : QStringLiteral("<%1 lines>").arg(found.size());
    }

    // The rules the made report draws across its whole width between the
    // line holding `from` and the one holding `to`, by character.
    static QString fullRules(TZarnReportBase &form, const QString &from, const QString &to)
    {
        // Reads the writer's own lines rather than the PDF text, because kind and cell widths are
        // needed to recognise a rule. The report must therefore have been made before this is
        // called.
        const TKvoReport_Package &r = form.Writer();
        QString rules;
        bool within = false;
        for (int i = 0; i < r.LineCount(); ++i) {
            const TRptLine &l = r.Line(i);
            const QString text = l.texts.join(QLatin1Char(' '));
            // Rules are left out of the heading search. The start is tested before the end, so a
            // line holding both texts opens the stretch instead of closing it.
            if (l.kind != TLineType::liSeparators && text.contains(from))
                within = true;
            else if (l.kind != TLineType::liSeparators && text.contains(to))
                return within ? rules : QStringLiteral("<not after>");
            else if (within && l.kind == TLineType::liSeparators && l.widths && l.widths->size() == 1)
                rules += l.texts.join(QString()).trimmed();
        }
        // The end line never came, whether or not the start line did.
        return QStringLiteral("<not found>");
    }

    // Filled by the handler from SetUp and kept for the whole test. Clear it before an action
    // whose refusals are to be counted.
    std::vector<EZarnException> refusals;
    // The handler that was in place before SetUp, put back by TearDown.
    ZarnExceptionHandler kept;
    // The last RecordNo given out by sold().
    int record = 0;
};

TEST_F(VendorSales, TheVendorDetailListsADocumentOnceUnderEachClassOfItsVendorWithCountedTotals)
{
    doc(QStringLiteral("I"), QStringLiteral("ZI000071"));
    // The two ZA1 lines, 40 and 10, share a class and must print as one line of 50.00. ZB1 is of
    // another class, so the same document is printed again there with 25.00.
    sold(QStringLiteral("I"), QStringLiteral("ZI000071"), QStringLiteral("ZA1"), 4, 4, 40);
    sold(QStringLiteral("I"), QStringLiteral("ZI000071"), QStringLiteral("ZA1"), 1, 1, 10);
    sold(QStringLiteral("I"), QStringLiteral("ZI000071"), QStringLiteral("ZB1"), 2, 2, 25);
    // A kit line, which this report leaves out: neither its 99.00 nor any part of it may reach the
    // totals.
    sold(QStringLiteral("I"), QStringLiteral("ZI000071"), QStringLiteral("ZK1"), 1, 1, 99);
    doc(QStringLiteral("I"), QStringLiteral("ZI000072"), 2);
    sold(QStringLiteral("I"), QStringLiteral("ZI000072"), QStringLiteral("ZW1"), 3, 3, 30);
    // A document whose job has no row is not listed.
    doc(QStringLiteral("I"), QStringLiteral("ZI000073"), 1, {}, {{QStringLiteral("JOBNO"), QStringLiteral("ZJ9")}});
    sold(QStringLiteral("I"), QStringLiteral("ZI000073"), QStringLiteral("ZA1"), 1, 1, 7);

    auto form = make(TKind::VendorDetail);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Sales By Vendor Detail"));
    EXPECT_EQ(form->Writer().ReportWidth, 102);
    const QString text = reportText(*form);
    const QString flat = text.simplified();
    EXPECT_TRUE(text.contains(QStringLiteral("Sales by Vendor Detail."))) << text.toStdString();
    // Once under Zed Carpets and once under Zed Drapes, although the document has four sales
    // lines.
    EXPECT_EQ(linesWith(text, QStringLiteral("ZI000071")).size(), 2u) << text.toStdString();
    EXPECT_TRUE(linesWith(text, QStringLiteral("ZI000073")).isEmpty());
    EXPECT_FALSE(text.contains(QStringLiteral("99.00")));
    // The counts in brackets are of printed lines. ZI000071 counts twice for Zed Mills, 50.00 +
    // 25.00 = 75.00, and ZI000072 adds one more with 30.00, so the grand total is (3) and 105.00
    // for two documents.
    const QStringList expected{
        QStringLiteral("Vendor : Zed Mills"),
        QStringLiteral("Class : Zed Carpets"),
        QStringLiteral("Z901 Zed B Ltd, 2 Kauri Rd Tarrow ZI000071 Lounge refit 50.00"),
        QStringLiteral("Total for Class (1) : Zed Carpets 50.00"),
        QStringLiteral("Class : Zed Drapes"),
        QStringLiteral("Z901 Zed B Ltd, 2 Kauri Rd Tarrow ZI000071 Lounge refit 25.00"),
        QStringLiteral("Total for Class (1) : Zed Drapes 25.00"),
        QStringLiteral("Total for Vendor (2) : Zed Mills 75.00"),
        QStringLiteral("Vendor : Zed Weavers"),
        QStringLiteral("Class : Zed Carpets"),
        QStringLiteral("Z902 Zed D Ltd, 2 Kauri Rd Tarrow ZI000072 Lounge refit 30.00"),
        QStringLiteral("Total for Class (1) : Zed Carpets 30.00"),
        QStringLiteral("Total for Vendor (1) : Zed Weavers 30.00"),
        QStringLiteral("Grand Totals (3) : 105.00"),
    };
    // The search goes on from the end of the last piece found, which checks the order too. It is
    // needed because "Class : Zed Carpets" occurs under both vendors. After a miss the position
    // stays, so later pieces are still looked for.
    qsizetype at = 0;
    for (const QString &piece : expected) {
        const qsizetype found = flat.indexOf(piece, at);
        EXPECT_GE(found, 0) << piece.toStdString() << "\n" << text.toStdString();
        if (found >= 0)
            at = found + piece.size();
    }
    // The vendor change draws a full-width single rule before the next
    // vendor's heading, the grand total a full-width double one.
    EXPECT_EQ(fullRules(*form, QStringLiteral("Total for Vendor (2)"), QStringLiteral("Vendor : Zed Weavers")),
              QStringLiteral("-"));
    // Just the double rule: the last vendor is not followed by the single one that separates two
    // vendors.
    EXPECT_EQ(fullRules(*form, QStringLiteral("Total for Vendor (1)"), QStringLiteral("Grand Totals")), QStringLiteral("="));
    EXPECT_FALSE(text.contains(QStringLiteral("Entity :")));
}

TEST_F(VendorSales, EachCustomerTypeChoiceListsOnlyItsTypesAndAllAddsNoCondition)
{
    // Customer n gets one invoice of 10 x n, so a sum reveals which customers were included:
    // 50.00, for instance, comes from customers 2 and 3.
    int n = 0;
    for (const char *number : {"ZI000081", "ZI000082", "ZI000083", "ZI000084"}) {
        doc(QStringLiteral("I"), QLatin1String(number), ++n);
        sold(QStringLiteral("I"), QLatin1String(number), QStringLiteral("ZA1"), 1, 1, 10 * n);
    }
    struct Case {
        int index;
        QStringList listed;
    };
    // The index is the button's position. The second button covers two types, D and R, and the
    // last one covers all four.
    const Case cases[] = {
        {0, {QStringLiteral("ZI000081")}},
        {1, {QStringLiteral("ZI000082"), QStringLiteral("ZI000083")}},
        {2, {QStringLiteral("ZI000084")}},
        {3, {QStringLiteral("ZI000081"), QStringLiteral("ZI000082"), QStringLiteral("ZI000083"), QStringLiteral("ZI000084")}},
    };
    for (TKind kind : {TKind::VendorDetail, TKind::VendorSummary}) {
        for (const Case &c : cases) {
            SCOPED_TRACE(c.index);
            auto form = make(kind);
            EXPECT_EQ(form->rptCustomerType->Button(1)->text(), QStringLiteral("Dometsic"));
            // All types are chosen when the dialog opens.
            EXPECT_EQ(form->rptCustomerType->ItemIndex(), 3);
            form->rptCustomerType->Button(c.index)->click();
            const QString text = reportText(*form);
            if (kind == TKind::VendorDetail) {
                for (const char *number : {"ZI000081", "ZI000082", "ZI000083", "ZI000084"})
                    EXPECT_EQ(linesWith(text, QLatin1String(number)).size(), c.listed.contains(QLatin1String(number)) ? 1u : 0u)
                        << number << text.toStdString();
                EXPECT_TRUE(oneLine(text, QStringLiteral("Grand Totals"))
                                .startsWith(QStringLiteral("Grand Totals (%1) :").arg(c.listed.size())))
                    << text.toStdString();
                // With one document listed, its class total and its vendor total both read "(1) :
                // Zed ...". The grand total has an amount after the colon and doesn't match, which
                // leaves two lines.
                if (c.listed.size() == 1) {
                    EXPECT_EQ(linesWith(text, QStringLiteral("(1) : Zed")).size(), 2u) << text.toStdString();
                }
            } else {
                // Customer n's line is 10 x n.
                int sum = 0;
                // The customer's position is the last digit of the number: ZI000082 gives 2 and so
                // 20. For the second choice the sum is 20 + 30 = 50.
                for (const QString &number : c.listed)
                    sum += 10 * number.right(1).toInt();
                // Zed Mills is the only vendor sold, so its share is 100.00 in both halves, and
                // the month equals the range because the invoices are of today.
                EXPECT_EQ(oneLine(text, QStringLiteral("Zed Mills")),
                          QStringLiteral("Zed Mills %1.00 100.00 %1.00 100.00").arg(sum))
                    << text.toStdString();
            }
        }
    }
}

TEST_F(VendorSales, TheVendorSummarySumsTheMonthAndTheRangePerVendorWithTheirShares)
{
    const QDate today = QDate::currentDate();
    // Three days before the first of this month, so it falls in the previous month whatever today
    // is. On 15 March of a common year it is 26 February.
    const QDate lastMonth = QDate(today.year(), today.month(), 1).addDays(-3);
    doc(QStringLiteral("I"), QStringLiteral("ZI000091"));
    // Shipped 2 and ordered 5 differ on purpose: the invoice cases must show the 2, and a mix-up
    // of the two quantities would change the units.
    sold(QStringLiteral("I"), QStringLiteral("ZI000091"), QStringLiteral("ZA1"), 2, 5, 60);
    sold(QStringLiteral("I"), QStringLiteral("ZI000091"), QStringLiteral("ZK1"), 1, 1, 20);
    doc(QStringLiteral("I"), QStringLiteral("ZI000092"), 1, lastMonth);
    sold(QStringLiteral("I"), QStringLiteral("ZI000092"), QStringLiteral("ZW1"), 3, 3, 120);
    sold(QStringLiteral("I"), QStringLiteral("ZI000092"), QStringLiteral("ZX1"), 1, 1, 0);
    doc(QStringLiteral("Q"), QStringLiteral("ZQ000093"));
    sold(QStringLiteral("Q"), QStringLiteral("ZQ000093"), QStringLiteral("ZA1"), 0, 7, 70);

    struct Case {
        const char *name;
        bool units, quotes, before;
        QStringList lines;
    };
    // In dollars Zed Mills has 60 + 20 = 80 of 200, or 40.00 percent, and Zed Weavers 120, or
    // 60.00. In units Zed Mills has 2 + 1 = 3 of 7, since Zed Weavers ships 3 and the nameless
    // vendor 1, which makes 42.86.
    const Case cases[] = {
        // Kit lines count; the vendor without a row is listed nameless.
        {"dollars from last month",
         false,
         false,
         false,
         {QStringLiteral("Zed Mills 80.00 100.00 80.00 40.00"), QStringLiteral("Zed Weavers 0.00 0.00 120.00 60.00"),
          QStringLiteral("0.00 0.00 0.00 0.00"), QStringLiteral("Grand Total 80.00 100.00 200.00 100.00")}},
        {"range before this month",
         false,
         false,
         true,
         {QStringLiteral("Zed Weavers 0.00 0.00 120.00 100.00"), QStringLiteral("Grand Total 0.00 0.00 120.00 100.00")}},
        {"units of invoices", true, false, false, {QStringLiteral("Zed Mills 3.00 100.00 3.00 42.86")}},
        {"units of quotes", true, true, false, {QStringLiteral("Zed Mills 7.00 100.00 7.00 100.00")}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto form = make(TKind::VendorSummary);
        EXPECT_EQ(form->Writer().ReportWidth, 87);
        // One day earlier than the older invoice, so that invoice lies inside the range and not on
        // its edge.
        setStart(*form, lastMonth.addDays(-1));
        // The range now ends before today's invoice. The month columns are then 0.00, shares
        // included, and Zed Mills is not among the expected lines.
        if (c.before)
            form->tblUser_->fieldByName(QStringLiteral("END")).setAsDate(lastMonth);
        if (c.quotes)
            form->rptDocType->Button(1)->click();
        if (c.units)
            form->rptDisplay->Button(0)->click();
        const QString text = reportText(*form);
        EXPECT_TRUE(text.contains(QStringLiteral("Sales by Vendor."))) << text.toStdString();
        EXPECT_TRUE(text.simplified().contains(c.units ? QStringLiteral("Vendor MTD Units % of Total YTD Units % of Total")
                                                       : QStringLiteral("Vendor MTD Dollars % of Total YTD Dollars % of Total")))
            << text.toStdString();
        // Whole lines are compared, not parts of the text. Otherwise the nameless vendor's row of
        // four zeros could be matched by a piece of some longer line.
        const QStringList rows = [&] {
            QStringList r;
            for (const QString &l : text.split(QLatin1Char('\n')))
                r << l.simplified();
            return r;
        }();
        for (const QString &l : c.lines)
            EXPECT_TRUE(rows.contains(l)) << l.toStdString() << "\n" << text.toStdString();
    }
    // A zero total must not end in a division by zero: 5 against it gives 500.00, the same as
    // against a total of 1.
    EXPECT_EQ(VendorShareText(db::Money(5), db::Money()), QStringLiteral("500.00"));
}

TEST_F(VendorSales, TheSalesDetailsListTheChosenProductsWithTheQuantityOfTheDocumentType)
{
    doc(QStringLiteral("I"), QStringLiteral("ZI000101"));
    // One line for every item type, each shipped 2, ordered 9 and worth 10, so the class total
    // tells how many of them were let through.
    for (const char *code : {"ZA1", "ZB1", "ZW1", "ZL1", "ZK1"})
        sold(QStringLiteral("I"), QStringLiteral("ZI000101"), QLatin1String(code), 2, 9, 10);
    doc(QStringLiteral("O"), QStringLiteral("ZO000102"));
    sold(QStringLiteral("O"), QStringLiteral("ZO000102"), QStringLiteral("ZA1"), 1, 6, 15);
    // A customer without a row: an empty name.
    doc(QStringLiteral("I"), QStringLiteral("ZI000103"), 8);
    sold(QStringLiteral("I"), QStringLiteral("ZI000103"), QStringLiteral("ZA1"), 1, 1, 5);

    struct Case {
        const char *name;
        int product, docType;
        QStringList items;
        const char *qty, *classTotal;
    };
    // Every invoice case has ZA1 for 10 and the 5 of ZI000103 under Zed Carpets, 15.00 in all.
    // Inventory adds ZW1 for 25.00 and all products add ZL1 for 35.00. ZB1 belongs to Zed Drapes
    // and doesn't count here, and the kit ZK1 is listed by no choice.
    const Case cases[] = {
        {"rolls", 0, 0, {QStringLiteral("ZA1"), QStringLiteral("ZB1")}, "2.00", "15.00"},
        {"inventory", 1, 0, {QStringLiteral("ZA1"), QStringLiteral("ZB1"), QStringLiteral("ZW1")}, "2.00", "25.00"},
        {"all", 2, 0, {QStringLiteral("ZA1"), QStringLiteral("ZB1"), QStringLiteral("ZW1"), QStringLiteral("ZL1")}, "2.00", "35.00"},
        {"orders", 0, 2, {QStringLiteral("ZA1")}, "6.00", "15.00"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto form = make(TKind::Details);
        EXPECT_EQ(form->windowTitle(), QStringLiteral("Sale Details Report"));
        EXPECT_EQ(form->Writer().ReportWidth, 146);
        form->rptDocType->Button(c.docType)->click();
        form->rptProductOptions->Button(c.product)->click();
        const QString text = reportText(*form);
        EXPECT_TRUE(text.contains(QStringLiteral("Sales Detail Report"))) << text.toStdString();
        for (const char *code : {"ZA1", "ZB1", "ZW1", "ZL1", "ZK1"})
            EXPECT_EQ(linesWith(text, QLatin1String(code) + QStringLiteral(" line")).isEmpty(),
                      !c.items.contains(QLatin1String(code)))
                << code << "\n" << text.toStdString();
        const QString number = c.docType == 2 ? QStringLiteral("ZO000102") : QStringLiteral("ZI000101");
        QString first;
        // The invoice has several lines, so the one for ZA1 is picked out. If none is found, first
        // stays empty and the checks below fail.
        for (const QString &l : linesWith(text, number))
            if (l.contains(QStringLiteral("ZA1 line")))
                first = l.simplified();
        EXPECT_TRUE(first.startsWith(QStringLiteral("Z901 Zed B Ltd"))) << text.toStdString();
        // The quantity follows the document type: 2.00 shipped on the invoice, 6.00 ordered on the
        // order, though that order also has a shipped quantity of 1.
        EXPECT_TRUE(first.contains(QStringLiteral("line %1 ").arg(QLatin1String(c.qty)))) << text.toStdString();
        EXPECT_EQ(oneLine(text, QStringLiteral("Total for Class : Zed Carpets")),
                  QStringLiteral("Total for Class : Zed Carpets %1").arg(QLatin1String(c.classTotal)))
            << text.toStdString();
        // Without several entities: no entity heading, total or page break.
        EXPECT_FALSE(text.contains(QStringLiteral("Entity")));
        // A page ends with a form feed, so a single one means that both classes share a page.
        EXPECT_EQ(text.count(QLatin1Char('\f')), 1) << text.toStdString();
    }
    // Run once more with nothing clicked, so the line of the customer without a row is checked
    // against the dialog's own defaults.
    auto form = make(TKind::Details);
    const QString text = reportText(*form);
    EXPECT_EQ(linesWith(text, QStringLiteral("ZI000103")).size(), 1u);
    // The ID is followed directly by the document number: the name is blank, yet the sale is still
    // listed.
    EXPECT_TRUE(linesWith(text, QStringLiteral("ZI000103")).value(0).simplified().startsWith(QStringLiteral("Z908 ZI000103")))
        << text.toStdString();
}

TEST_F(VendorSales, TheDialogsFollowTheDocumentTypeRefuseAZeroStartAndKeepOKOffWithAnEmptyPick)
{
    for (TKind kind : {TKind::VendorDetail, TKind::VendorSummary, TKind::Details}) {
        SCOPED_TRACE(int(kind));
        auto form = make(kind);
        // Posted status and date type are first moved off their first button, so that the reset
        // caused by the document type can be seen. isHidden() is used because the form is never
        // shown here and isVisible() would be false for everything.
        form->rptPostedStatus->Button(2)->click();
        EXPECT_FALSE(form->rptOptions->isHidden());
        form->rptDateType->Button(2)->click();
        // Changing to quotes puts the posted status back to its first choice and locks it, hides
        // the options, and withdraws the third date type, which falls back to the first since it
        // was the one chosen.
        form->rptDocType->Button(1)->click();
        EXPECT_EQ(form->rptPostedStatus->ItemIndex(), 0);
        EXPECT_FALSE(form->rptPostedStatus->isEnabled());
        EXPECT_TRUE(form->rptOptions->isHidden());
        EXPECT_TRUE(form->rptDateType->Button(2)->isHidden());
        EXPECT_EQ(form->rptDateType->ItemIndex(), 0);
        form->rptDocType->Button(0)->click();
        EXPECT_TRUE(form->rptPostedStatus->isEnabled());
        EXPECT_FALSE(form->rptDateType->Button(2)->isHidden());

        // Either list with "All" cleared and nothing picked: OK off.
        for (TKvoADSRptAllListBox *list : {form->rptItemClass, form->rptVendors}) {
            // A form may do without one of the lists; the sales details, for one, have no
            // rptVendors among their defaults.
            if (!list)
                continue;
            EXPECT_TRUE(form->pnlButtons->OKEnabled());
            list->SetAllChecked(false);
            list->Clear();
            // The handler is called directly, so the OK button is worked out anew after both
            // changes to the list.
            list->OnChange(list);
            EXPECT_FALSE(form->pnlButtons->OKEnabled());
            // Back to "All", because the next list starts by expecting OK to be on.
            list->SetAllChecked(true);
            list->OnChange(list);
        }

        // The fixture keeps refusals across the loop, and exactly one is expected for each kind.
        refusals.clear();
        auto zero = make(kind);
        // 30 December 1899 is day zero in Delphi date counting, hence the zero start.
        setStart(*zero, QDate(1899, 12, 30));
        EXPECT_FALSE(zero->PressOK());
        // Stops here when nothing was refused, since the next lines read the first element.
        ASSERT_EQ(refusals.size(), 1u);
        EXPECT_EQ(refusals[0].number(), 6042);
        EXPECT_EQ(refusals[0].inserted(), QList<int>{32});
    }
    // The register is emptied and filled again, so the entries found below come from this
    // installation of the report units.
    ClearReportRegistrations();
    InstallReportUnits();
    for (const char *entry : {"Sales by Vendor Detail", "Sales by Vendor", "Sales Detail Report"}) {
        SCOPED_TRACE(entry);
        EXPECT_TRUE(ReportAvailable(QLatin1String(entry)));
        const auto info = FindReportEntry(QLatin1String(entry));
        ASSERT_TRUE(info);
        EXPECT_EQ(info->ReportCat, TZarnReportCat::rcOE);
    }
    // Lists the names of a form's defaults in the order they were added, starting from the sixth.
    // The first five are not compared here.
    const auto names = [](void (*fill)(TDefaultList &)) {
        TDefaultList defaults;
        fill(defaults);
        QStringList n;
        for (int i = 0; i < defaults.Count(); ++i)
            n << defaults.List(i).Name;
        return n.mid(5);
    };
    EXPECT_EQ(names(&TfrmSalesByVendorDet::GetReportDefaults),
              (QStringList{QStringLiteral("rptCustomerType"), QStringLiteral("rptVendors"), QStringLiteral("rptItemClass"),
                           QStringLiteral("rptEntity")}));
    EXPECT_EQ(names(&TfrmSalesByVendorSum::GetReportDefaults),
              (QStringList{QStringLiteral("rptCustomerType"), QStringLiteral("rptDisplay"), QStringLiteral("rptVendors"),
                           QStringLiteral("rptItemClass"), QStringLiteral("rptEntity")}));
    EXPECT_EQ(names(&TfrmSalesDetails::GetReportDefaults),
              (QStringList{QStringLiteral("rptProductOptions"), QStringLiteral("rptItemClass"), QStringLiteral("rptEntity")}));
}

TEST_F(VendorSales, WithSeveralEntitiesEachEntityStartsAPageAndIsTotalledBeforeTheGrandTotal)
{
    // Entity headings, totals and page breaks depend on this switch, so it is set before a dialog
    // is made.
    con->execute(QStringLiteral("UPDATE Sys SET MultiAcct = TRUE"));
    con->execute(QStringLiteral("INSERT INTO ENTITY (ENTITY, [DESC]) VALUES ('ZE1', 'Zed North'), ('ZE2', 'Zed South')"));
    doc(QStringLiteral("I"), QStringLiteral("ZI000111"), 1, {}, {{QStringLiteral("ENTITY"), QStringLiteral("ZE1")}});
    sold(QStringLiteral("I"), QStringLiteral("ZI000111"), QStringLiteral("ZA1"), 1, 1, 10);
    doc(QStringLiteral("I"), QStringLiteral("ZI000112"), 1, {}, {{QStringLiteral("ENTITY"), QStringLiteral("ZE2")}});
    sold(QStringLiteral("I"), QStringLiteral("ZI000112"), QStringLiteral("ZA1"), 1, 1, 20);
    struct Case {
        TKind kind;
        const char *firstTotal, *grand;
    };
    // The detail counts one document on the first page and two in the grand total. In the summary
    // Zed North has 100.00 percent, because a vendor's share is taken within its own entity, 10 of
    // 10, and not out of the 30 overall.
    const Case cases[] = {
        {TKind::VendorDetail, "Total for Entity (1) : Zed North 10.00", "Grand Totals (2) : 30.00"},
        {TKind::VendorSummary, "Total for Zed North 10.00 100.00 10.00 100.00", "Grand Total 30.00 100.00 30.00 100.00"},
        {TKind::Details, "Total for Entity : Zed North 10.00", "Grand Total 30.00"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(int(c.kind));
        auto form = make(c.kind);
        const QStringList pages = reportText(*form).split(QLatin1Char('\f'), Qt::SkipEmptyParts);
        // Both pages are indexed next, so a different number of pages has to end the test here.
        ASSERT_EQ(pages.size(), 2) << pages.join(QStringLiteral("<page>")).toStdString();
        const QString first = pages[0].simplified(), second = pages[1].simplified();
        EXPECT_TRUE(first.contains(QStringLiteral("Entity : Zed North"))) << first.toStdString();
        EXPECT_TRUE(first.contains(QLatin1String(c.firstTotal))) << first.toStdString();
        EXPECT_FALSE(first.contains(QStringLiteral("Zed South")));
        EXPECT_TRUE(second.contains(QStringLiteral("Entity : Zed South"))) << second.toStdString();
        EXPECT_TRUE(second.contains(QLatin1String(c.grand))) << second.toStdString();
    }
    // The other tests expect reports without entity headings, so the switch is turned off again.
    con->execute(QStringLiteral("UPDATE Sys SET MultiAcct = FALSE"));
}


TEST_F(VendorSales, TheThreeDialogsShowTheirChoicesWhenRendered)
{
    struct Case {
        TKind kind;
        const char *file, *caption;
        QStringList controls;
    };
    const Case cases[] = {
        {TKind::VendorSummary, "sales-by-vendor-summary.png", "Sales By Vendor Summary",
         {QStringLiteral("rptDateRange"), QStringLiteral("rptDisplay"), QStringLiteral("rptCustomerType"),
          QStringLiteral("rptItemClass"), QStringLiteral("rptVendors")}},
        {TKind::VendorDetail, "sales-by-vendor-detail.png", "Sales By Vendor Detail",
         {QStringLiteral("rptDateRange"), QStringLiteral("rptCustomerType"), QStringLiteral("rptItemClass"),
          QStringLiteral("rptVendors")}},
        {TKind::Details, "sales-details.png", "Sale Details Report",
         {QStringLiteral("rptDateRange"), QStringLiteral("rptProductOptions"), QStringLiteral("rptItemClass")}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file);
        auto form = make(c.kind);
        // isVisible() is true only for children of a shown window, and the pending events are run
        // so that layout and painting are done before the picture is taken.
        form->show();
        QCoreApplication::processEvents();
        EXPECT_EQ(form->windowTitle(), QLatin1String(c.caption));
        for (const QString &name : c.controls) {
            // Found by object name, so a control must carry the very name listed in the case.
            auto *w = form->findChild<QWidget *>(name);
            ASSERT_TRUE(w) << name.toStdString();
            EXPECT_TRUE(w->isVisible()) << name.toStdString();
        }
        // The .png ending selects the image format, and save() returns false when the file can't
        // be written.
        EXPECT_TRUE(form->grab().save(QDir(artifactDir()).filePath(QLatin1String(c.file))));
    }
}


TEST_F(VendorSales, TheChosenDateTypeFiltersTheDocumentsOfEachReport)
{
    // Made last month, to be laid today.
    const QDate today = QDate::currentDate();
    // The document date lies before this month while the laying date is today, so the default date
    // range takes in just one of the two.
    doc(QStringLiteral("I"), QStringLiteral("ZI000121"), 1, QDate(today.year(), today.month(), 1).addDays(-5),
        {{QStringLiteral("LAYDATE"), today}});
    sold(QStringLiteral("I"), QStringLiteral("ZI000121"), QStringLiteral("ZA1"), 1, 1, 12);
    for (TKind kind : {TKind::VendorDetail, TKind::VendorSummary, TKind::Details}) {
        // Button 0 goes by the document date and button 1 by the laying date.
        for (int dateType : {0, 1}) {
            SCOPED_TRACE(QStringLiteral("%1/%2").arg(int(kind)).arg(dateType).toStdString());
            auto form = make(kind);
            form->rptDateType->Button(dateType)->click();
            const QString text = reportText(*form);
            // With no document in the range nothing is printed at all, not even a heading or a
            // zero total.
            if (dateType == 0)
                EXPECT_TRUE(text.isEmpty()) << text.toStdString();
            else
                EXPECT_TRUE(text.simplified().contains(kind == TKind::VendorSummary ? QStringLiteral("Zed Mills 12.00")
                                                                                     : QStringLiteral("ZI000121")))
                    << text.toStdString();
        }
    }
}

} // namespace vendorSalesTest

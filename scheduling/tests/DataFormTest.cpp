/*
 * Exercises TfrmEditVendDat, the data form behind the booking windows, without showing a window.
 * The tests write rows by SQL, make the form, bring a contractor or booking to the current row,
 * and read the fields the form works out from other tables. The booking table follows the current
 * contractor, so LocateContractor has to come before a booking is looked up. An owner object
 * passed to the form hears of each change of contractor unless the form is loading.
 */
#include "SchedulingFixture.h"

#include "zarn/scheduling/EditVendDat.h"

namespace zarn::scheduling::test {
namespace {
namespace dataform {

// Bookings and order lines share this day, because a line belongs to a booking only when its lay
// date matches.
const QDate day(2026, 3, 10);
// Document numbers are padded to eight characters, two more than booking and contractor IDs.
const QString doc = QStringLiteral("    7101");

// An owner that notes what the form tells it.
class NotingOwner : public TVendDatOwner {
public:
    void ShowContractor(const QString &company) override { told << company; }
    QStringList told;
};

class DataFormTest : public SchedulingTest {
protected:
    // The names matter to the list test, which expects Alpha Layers, the company of vend, on the
    // first row and Beta Layers on the second.
    void SetUp() override
    {
        SchedulingTest::SetUp();
        addContractor(vend, QStringLiteral("Alpha Layers"));
        addContractor(QStringLiteral("    V2"), QStringLiteral("Beta Layers"));
    }
    void exec(const QString &sql, const db::Params &params = {}) { con->execute(sql, params); }
};

TEST_F(DataFormTest, ACustomerIsNamedAndAddressedWithoutDoubleBlanks)
{
    // A business is named by its company alone. For a private customer the company field holds the
    // surname, and title, first name and surname are joined after trimming, with empty parts
    // skipped: "Mrs", "" and "Smith" give "Mrs Smith" with one blank.
    const struct {
        bool business;
        const char *title, *first, *company, *expected;
    } contacts[] = {
        {false, "Mrs", "", "Smith", "Mrs Smith"},
        {false, "Mr", "John", " Smith ", "Mr John Smith"},
        {false, "", "Ann", "Lee", "Ann Lee"},
        {true, "Mr", "John", " Floor World Ltd ", "Floor World Ltd"},
    };
    for (const auto &c : contacts)
        EXPECT_EQ(CustomerContact(c.business, QLatin1String(c.title), QLatin1String(c.first), QLatin1String(c.company)),
                  QLatin1String(c.expected));
    // The first part ends in a blank and the second is empty, yet only one blank may stand before
    // the town.
    EXPECT_EQ(CustomerAddress(QStringLiteral("12 High St "), QString(), QStringLiteral("Riverton")),
              QStringLiteral("12 High St Riverton"));
    EXPECT_EQ(CustomerAddress(QString(), QStringLiteral("Unit 4"), QString()), QStringLiteral("Unit 4"));

    // The customer list calculates them for each row.
    exec(QStringLiteral("INSERT INTO CUST (ID, COMPANY, TITLE, FIRSTNAME, ADDR1, CITY, BUSRES) "
                        "VALUES ('  9901', 'Aardvark', 'Mrs', '', '1 Elm Rd', 'Riverton', FALSE)"));
    TfrmEditVendDat form;
    db::Table &cust = form.tblCust();
    ASSERT_TRUE(cust.locate(QStringLiteral("ID"), {QStringLiteral("  9901")}));
    EXPECT_EQ(cust[QStringLiteral("CONTACT")].asString(), QStringLiteral("Mrs Aardvark"));
    EXPECT_EQ(cust[QStringLiteral("ADDRESS")].asString(), QStringLiteral("1 Elm Rd Riverton"));
}

TEST_F(DataFormTest, ABookingShowsItsDocumentsSalespersonShipToAndJobAndALineItsCountedQuantity)
{
    // The order supplies the values that the booking row itself does not hold: salesperson,
    // ship-to lines, job number and the completed flag.
    exec(QStringLiteral("INSERT INTO OE (NUMBER, TYPE, ID, SALESMAN, SHIPTO1, SHIPTO6, JOBNO, COMPLETE) "
                        "VALUES (:N, 'O', '  1001', 'Pat', '5 Oak Ave', 'Gate code 12', '  J042', TRUE)"),
         {{QStringLiteral("N"), doc}});
    addBooking(QStringLiteral("   501"), vend, day, day, 600, 720);
    addBooking(QStringLiteral("   502"), vend, day.addDays(1), day.addDays(1), 600, 720);
    // The document is tied to booking 501 by number and type together. Booking 502 is left without
    // one, so its looked-up salesperson must be blank.
    exec(QStringLiteral("UPDATE Booking SET OEINV = :N, OEDT = 'O' WHERE ID = '   501'"), {{QStringLiteral("N"), doc}});
    TfrmEditVendDat form;
    ASSERT_TRUE(form.LocateContractor(vend));
    db::Table &b = form.tblBooking();
    ASSERT_EQ(b.recordCount(), 2);
    ASSERT_TRUE(b.locate(QStringLiteral("ID"), {QStringLiteral("   501")}));
    EXPECT_EQ(b[QStringLiteral("SALESPERSON")].asString(), QStringLiteral("Pat"));
    EXPECT_EQ(b[QStringLiteral("SHIPTO1")].asString(), QStringLiteral("5 Oak Ave"));
    EXPECT_EQ(b[QStringLiteral("SHIPTO6")].asString(), QStringLiteral("Gate code 12"));
    EXPECT_EQ(b[QStringLiteral("JobNo")].asString(), QStringLiteral("  J042"));
    EXPECT_TRUE(b[QStringLiteral("Completed")].asBoolean());
    ASSERT_TRUE(b.locate(QStringLiteral("ID"), {QStringLiteral("   502")}));
    EXPECT_EQ(b[QStringLiteral("SALESPERSON")].asString(), QString()) << "no document, no salesperson";
    EXPECT_TRUE(b.isReadOnly()) << "bookings are written through the post alone";

    // The other contractor's bookings are not this contractor's.
    ASSERT_TRUE(form.LocateContractor(QStringLiteral("    V2")));
    EXPECT_EQ(form.tblBooking().recordCount(), 0);

    // Each line has 5 ordered and 3 shipped, so the result shows which one was counted: types I, O
    // and C take the shipped quantity, Q and B the ordered one.
    const struct {
        const char *type;
        double expected;
    } lines[] = {{"I", 3}, {"O", 3}, {"C", 3}, {"Q", 5}, {"B", 5}};
    for (const auto &l : lines)
        exec(QStringLiteral("INSERT INTO OEDet (Type, Number, RecordNo, Item, QtyOrder, QtyShip) VALUES (:T, :N, 1, 'X', 5, 3)"),
             {{QStringLiteral("T"), QLatin1String(l.type)}, {QStringLiteral("N"), doc}});
    db::Table &det = form.tblOEDet();
    for (const auto &l : lines) {
        // Five lines share the same number, so the type is needed to find the right one.
        ASSERT_TRUE(det.locate(QStringLiteral("Number;Type"), {doc, QLatin1String(l.type)})) << l.type;
        EXPECT_EQ(det[QStringLiteral("QTY")].asFloat(), l.expected) << l.type;
    }
}

TEST_F(DataFormTest, ABookingsProductsAreTheClassedLinesItsContractorLaysAtItsDayAndStart)
{
    // Quantities are to be printed with two decimals. The setting is changed in the database, so
    // TdmSys is made again to pick it up. The reset destroys the old object first; a plain
    // assignment would build the second while the first still existed.
    exec(QStringLiteral("UPDATE Sys SET QTYDEC = 2"));
    sys.reset();
    sys = TdmSys::Create(ds.path());
    // The two flags are independent: BTH counts as main and as secondary product and must appear
    // in both texts, while LAB has neither flag and appears in none.
    const struct {
        const char *cls;
        bool main, secondary;
    } classes[] = {{"CPT", true, false}, {"UND", false, true}, {"BTH", true, true}, {"LAB", false, false}};
    for (const auto &c : classes)
        exec(QStringLiteral("INSERT INTO ITEMCLASS (CLASS, MAINPROD, SECPROD) VALUES (:C, :M, :S)"),
             {{QStringLiteral("C"), QLatin1String(c.cls)}, {QStringLiteral("M"), c.main}, {QStringLiteral("S"), c.secondary}});
    // Class ZZZ has no row in ITEMCLASS, so NOCLASS stands for an item whose class is unknown.
    const struct {
        const char *item, *cls;
    } items[] = {{"CARPET1", "CPT"}, {"UNDERLAY", "UND"}, {"BOTH", "BTH"}, {"LABOUR", "LAB"}, {"NOCLASS", "ZZZ"}};
    for (const auto &i : items)
        exec(QStringLiteral("INSERT INTO ITEM (ITEM, [DESC], CLASS) VALUES (:I, 'x', :C)"),
             {{QStringLiteral("I"), QLatin1String(i.item)}, {QStringLiteral("C"), QLatin1String(i.cls)}});
    const struct {
        int record;
        const char *item, *desc;
        double qty;
        QString vend;
        QDate lay;
        int time;
    } lines[] = {
        {1, "CARPET1", " Wool Twist ", 1234.5, vend, day, 600},
        {2, "UNDERLAY", "Foam 10mm", 20, vend, day, 600},
        {3, "BOTH", "Stair Kit", 1, vend, day, 600},
        {4, "LABOUR", "Laying", 8, vend, day, 600},
        {5, "NOCLASS", "Unclassed", 2, vend, day, 600},
        {6, "MISSING", "No such item", 2, vend, day, 600},
        {7, "CARPET1", "Other contractor", 2, QStringLiteral("    V2"), day, 600},
        {8, "CARPET1", "Other day", 2, vend, day.addDays(1), 600},
        {9, "CARPET1", "Other start", 2, vend, day, 660},
    };
    // All lines are ordered with 99, which must not show up: type O counts the shipped quantity.
    for (const auto &l : lines)
        exec(QStringLiteral("INSERT INTO OEDet (Type, Number, RecordNo, Item, [Desc], QtyOrder, QtyShip, ParentVend, LayDate, "
                            "LayTime) VALUES ('O', :N, :R, :I, :D, 99, :Q, :V, :L, :T)"),
             {{QStringLiteral("N"), doc},
              {QStringLiteral("R"), l.record},
              {QStringLiteral("I"), QLatin1String(l.item)},
              {QStringLiteral("D"), QLatin1String(l.desc)},
              {QStringLiteral("Q"), l.qty},
              {QStringLiteral("V"), l.vend},
              {QStringLiteral("L"), l.lay},
              {QStringLiteral("T"), l.time}});
    addBooking(QStringLiteral("   601"), vend, day, day, 600, 720);
    exec(QStringLiteral("UPDATE Booking SET OEINV = :N, OEDT = 'O' WHERE ID = '   601'"), {{QStringLiteral("N"), doc}});
    TfrmEditVendDat form;
    ASSERT_TRUE(form.LocateContractor(vend));
    // The short form of GetBookingProducts works on the current booking row, so the booking has to
    // be located first.
    ASSERT_TRUE(form.tblBooking().locate(QStringLiteral("ID"), {QStringLiteral("   601")}));
    // Both texts start filled to show that the call replaces them and does not append.
    QString mainText = QStringLiteral("old"), secondaryText = QStringLiteral("old");
    form.GetBookingProducts(mainText, secondaryText);
    // Entries follow the record order with a line break between them and none at the end. The
    // description is trimmed, and 1234.5 is printed as 1,234.50.
    EXPECT_EQ(mainText, QStringLiteral("Item # : CARPET1 - Wool Twist Qty : 1,234.50\r\nItem # : BOTH - Stair Kit Qty : 1.00"));
    EXPECT_EQ(secondaryText, QStringLiteral("Item # : UNDERLAY - Foam 10mm Qty : 20.00\r\nItem # : BOTH - Stair Kit Qty : 1.00"));

    // A booking without a document, or with an unknown type, has none.
    for (const QString &type : {QString(), QStringLiteral("X")}) {
        // Only the type of this copy is changed; the stored booking stays as it was. In the first
        // round the texts still hold the products listed above, so an empty result also proves
        // that they are cleared.
        TBooking b = *form.ReadBooking(QStringLiteral("   601"));
        b.OEDT = type;
        form.GetBookingProducts(b, mainText, secondaryText);
        EXPECT_EQ(mainText + secondaryText, QString()) << type.toStdString();
    }
}

TEST_F(DataFormTest, TheListTellsTheOwnerItsCurrentContractorUnlessLoadingAndOffersTheDisciplinesToChooseFrom)
{
    // The form takes NotesSetting from this column, so it is set before the form is made.
    exec(QStringLiteral("UPDATE Sys SET SDBKFMMORE = TRUE"));
    // Clearing the table leaves just the four disciplines added next, so the offered list can be
    // compared exactly.
    exec(QStringLiteral("DELETE FROM Discpl"));
    for (const char *d : {"Accounts Payable", "Carpet Layer", "Installer", "Measurer"})
        exec(QStringLiteral("INSERT INTO Discpl (DISCIPLINE) VALUES (:D)"), {{QStringLiteral("D"), QLatin1String(d)}});
    // The owner is declared before the form, so it is destroyed after the form that holds its
    // address.
    NotingOwner owner;
    TfrmEditVendDat form(&owner);
    EXPECT_TRUE(form.NotesSetting);
    form.OpenContractors();
    EXPECT_EQ(owner.told, QStringList{QStringLiteral("Alpha Layers")});
    EXPECT_EQ(form.ContractorID(), vend);
    // Moving the list by one row is enough to change the current contractor and tell the owner.
    form.qryVend().next();
    EXPECT_EQ(owner.told, (QStringList{QStringLiteral("Alpha Layers"), QStringLiteral("Beta Layers")}));
    EXPECT_EQ(form.ContractorID(), QStringLiteral("    V2")) << "the list's row is the current contractor";
    // While loading, moving the list still changes the current contractor, but the owner hears
    // nothing.
    form.SetLoading(true);
    form.qryVend().first();
    EXPECT_EQ(owner.told.size(), 2) << "nothing told while loading";
    EXPECT_EQ(form.ContractorID(), vend);
    EXPECT_EQ(form.qryVend().fieldByName(QStringLiteral("City")).displayLabel, QStringLiteral("Suburb"));

    QStringList offered;
    db::Table &disciplines = form.tblDiscpl();
    for (disciplines.first(); !disciplines.eof(); disciplines.next())
        offered << disciplines[QStringLiteral("DISCIPLINE")].asString();
    // Accounts Payable and Installer are in the table but are not offered.
    EXPECT_EQ(offered, (QStringList{QStringLiteral("Carpet Layer"), QStringLiteral("Measurer")}));
}

} // namespace dataform
} // namespace
} // namespace zarn::scheduling::test

/*
 * Builds a fixed dataset for booking tests and opens a contractor form on it, so that a test
 * starts from known vendors, customers, items and one order with lines. SetUp writes the rows
 * through the shared connection before it creates the form and locates the first contractor. Tests
 * then lay lines or add bookings with the helpers, drive the form, and read the result back from
 * the tables with the query helpers. The free functions flatten the scripted prompter's records
 * into values a test can compare. TearDown unwinds in the opposite order, form first.
 */
#pragma once
// Contractors, customers, items and an order whose lines the booking
// dialog and the booking move lay, on a first-start dataset.

#include "SchedulingFixture.h"

#include "zarn/base/ModuleStart.h"
#include "zarn/scheduling/EditVendDat.h"
#include "zarn/ui/Prompt.h"

#include <QComboBox>
#include <QLineEdit>

namespace zarn::scheduling::test {

// Ids are left-padded with spaces to a fixed width: six characters for vendors, customers and
// prospects, eight for order numbers. The helpers bind them exactly as written, so a trimmed "V2"
// would not be the same string as the stored key.
inline const QString vend2 = QStringLiteral("    V2");
inline const QString generic = QStringLiteral("    G1");
inline const QString customer = QStringLiteral("  1001");
inline const QString otherCustomer = QStringLiteral("  1002");
inline const QString inactiveCustomer = QStringLiteral("  1003");
inline const QString prospect = QStringLiteral("  2001");
inline const QString order = QStringLiteral("    5001");
inline const QString posted = QStringLiteral("    5002");
inline const QString othersOrder = QStringLiteral("    5003");

// Values stored in ITEM.TYPE by addItem.
inline constexpr int InvProduct = 0, Labour = 3, Kit = 6;

// Keeps the order of the records and any repeats, so a test can check the sequence of prompts as
// well as which ones came up.
inline QList<int> promptNumbers(ui::ScopedScriptedPrompter &p)
{
    QList<int> numbers;
    for (const ui::PromptRecord &r : p->records())
        numbers << r.number;
    return numbers;
}

// Puts number and text of each prompt in one string, for example "12: First | 15: Second"; with no
// prompts the result is empty.
inline QString promptTexts(ui::ScopedScriptedPrompter &p)
{
    QStringList texts;
    for (const ui::PromptRecord &r : p->records())
        texts << QStringLiteral("%1: %2").arg(r.number).arg(r.text);
    return texts.join(QLatin1String(" | "));
}

class BookingTest : public SchedulingTest {
protected:
    void SetUp() override
    {
        // The base goes first because the statements below already need its connection.
        SchedulingTest::SetUp();
        // The user is set outside the fixture object, so it would outlive the test if TearDown did
        // not replace it with an empty one.
        SetCurrentModuleUser({QStringLiteral("ADMIN"), QStringLiteral("Administrator"), QString(), QLatin1Char('9')});
        con->execute(QStringLiteral("UPDATE Sys SET SDSTIME = 480, SDFTIME = 1020, SDINTERVAL = 60"));
        addVendor(vend, QStringLiteral("Layer One"), QStringLiteral("c"), QStringLiteral("Carpet Layer"));
        // The vendors differ in cost code on purpose: lower-case c, upper-case E and, for the
        // generic one, a null string.
        addVendor(vend2, QStringLiteral("Layer Two"), QStringLiteral("E"), QStringLiteral("Carpet Layer"));
        addVendor(generic, QStringLiteral("Any Layer"), QString(), QStringLiteral("Carpet Layer"), true);
        // LINE2 is empty between two filled lines, so the discipline text has a gap in the middle.
        con->execute(QStringLiteral("INSERT INTO Discpl (DISCIPLINE, LINE1, LINE2, LINE3) VALUES ('Carpet Layer', "
                                    "'Lift old carpet', '', 'Lay underlay')"));
        addCustomer(customer, QStringLiteral("JONES"), QStringLiteral("B"));
        addCustomer(otherCustomer, QStringLiteral("O'BRIEN"), QStringLiteral("D"));
        addCustomer(inactiveCustomer, QStringLiteral("GONE"), QStringLiteral("A"), true);
        // The prospect has a row in PROSPECT only; its id does not occur in CUST.
        con->execute(QStringLiteral("INSERT INTO PROSPECT (ID, COMPANY, PHONE) VALUES (:I, 'SMITH', '555 1234')"),
                     {{QStringLiteral("I"), prospect}});
        addItem(QStringLiteral("LAB1"), Labour);
        addItem(QStringLiteral("LABPOP"), Labour, true);
        addItem(QStringLiteral("CARPET"), InvProduct);
        addItem(QStringLiteral("KIT1"), Kit);
        addItem(QStringLiteral("KITLAB"), Labour);
        // Only this order receives lines below; the posted order and the other customer's order
        // stay without any.
        addOrder(order, customer, false);
        addOrder(posted, customer, true);
        addOrder(othersOrder, otherCustomer, false);
        // Five top-level lines, the kit with a labour component.
        addLine(order, 1, 0, QStringLiteral("LAB1"));
        addLine(order, 2, 0, QStringLiteral("CARPET"));
        addLine(order, 3, 0, QStringLiteral("KIT1"));
        addLine(order, 4, 3, QStringLiteral("KITLAB"));
        addLine(order, 5, 0, QStringLiteral("LABPOP"));
        // LAB1 is now on records 1 and 6, so a line must be identified by its record number, not
        // by its item.
        addLine(order, 6, 0, QStringLiteral("LAB1"));
        // Created only after the rows exist. If locating the contractor fails, the assertion ends
        // SetUp and the test body is skipped, but TearDown still runs.
        form = std::make_unique<TfrmEditVendDat>();
        ASSERT_TRUE(form->LocateContractor(vend));
    }
    void TearDown() override
    {
        // The form is destroyed while the user and the base fixture are still in place.
        form.reset();
        SetCurrentModuleUser({});
        SchedulingTest::TearDown();
    }
    void addVendor(const QString &id, const QString &company, const QString &code, const QString &discipline,
                   bool isGeneric = false)
    {
        con->execute(QStringLiteral("INSERT INTO Vend (ID, COMPANY, CONTRACTOR, COST_CODE, DISCIPLINE, GenericContractor, "
                                    "COLOR, UNITPERDAY) VALUES (:I, :C, TRUE, :K, :D, :G, 16776960, 20)"),
                     {{QStringLiteral("I"), id},
                      {QStringLiteral("C"), company},
                      {QStringLiteral("K"), code},
                      {QStringLiteral("D"), discipline},
                      {QStringLiteral("G"), isGeneric}});
    }
    // Values are bound, so a company name containing an apostrophe needs no escaping.
    void addCustomer(const QString &id, const QString &company, const QString &priceCode, bool inactive = false)
    {
        con->execute(QStringLiteral("INSERT INTO CUST (ID, COMPANY, PRICE_CODE, InActive, BUSRES, ADDR1, PHONE) "
                                    "VALUES (:I, :C, :P, :A, TRUE, '12 Main Road', '555 0001')"),
                     {{QStringLiteral("I"), id},
                      {QStringLiteral("C"), company},
                      {QStringLiteral("P"), priceCode},
                      {QStringLiteral("A"), inactive}});
    }
    // Costs 10..50 and buffered costs 11..55 by letter A..E.
    void addItem(const QString &item, int type, bool popUp = false)
    {
        con->execute(QStringLiteral("INSERT INTO ITEM (ITEM, \"DESC\", TYPE, POPUP, USEXL, COST_A, COST_B, COST_C, COST_D, "
                                    "COST_E, BUFFCOST_A, BUFFCOST_B, BUFFCOST_C, BUFFCOST_D, BUFFCOST_E) VALUES (:I, :I, :T, "
                                    ":P, FALSE, 10, 20, 30, 40, 50, 11, 22, 33, 44, 55)"),
                     {{QStringLiteral("I"), item}, {QStringLiteral("T"), type}, {QStringLiteral("P"), popUp}});
    }
    void addOrder(const QString &number, const QString &cust, bool isPosted)
    {
        con->execute(QStringLiteral("INSERT INTO OE (NUMBER, TYPE, ID, POSTED, SHIPTO1, SALESMAN) VALUES (:N, 'O', :C, :P, "
                                    "'4 Harbour View', 'ANNE')"),
                     {{QStringLiteral("N"), number}, {QStringLiteral("C"), cust}, {QStringLiteral("P"), isPosted}});
    }
    // A parent of 0 means top level and is stored as NULL, while 3 is stored as 3, which puts
    // KITLAB under the kit on record 3. Item also fills the description. Cost and SalesCost start
    // at 1, a value no item cost has, so a line still reading 1 has not taken its cost from ITEM.
    void addLine(const QString &number, int rec, int parent, const QString &item)
    {
        con->execute(QStringLiteral("INSERT INTO OEDet (Number, Type, RecordNo, ParentRec, Item, \"Desc\", QtyOrder, QtyShip, "
                                    "Cost, SalesCost) VALUES (:N, 'O', :R, :P, :I, :I, 1, 1, 1, 1)"),
                     {{QStringLiteral("N"), number},
                      {QStringLiteral("R"), rec},
                      {QStringLiteral("P"), parent ? QVariant(parent) : QVariant(QMetaType(QMetaType::Double))},
                      {QStringLiteral("I"), item}});
    }
    // A line laid by the contractor at that day and start.
    void lay(int rec, const QString &vendor, const QDate &day, int start)
    {
        con->execute(QStringLiteral("UPDATE OEDet SET ParentVend = :V, LayDate = :D, LayTime = :S WHERE Number = :N "
                                    "AND RecordNo = :R"),
                     {{QStringLiteral("V"), vendor},
                      {QStringLiteral("D"), day},
                      {QStringLiteral("S"), start},
                      {QStringLiteral("N"), order},
                      {QStringLiteral("R"), rec}});
    }
    // A line without a contractor gives an empty string, since a NULL converts to one.
    QString layer(int rec)
    {
        return scalar(QStringLiteral("SELECT ParentVend FROM OEDet WHERE Number = :N AND RecordNo = :R"),
                      {{QStringLiteral("N"), order}, {QStringLiteral("R"), rec}})
            .toString();
    }
    // A column name cannot be a bound parameter, so it is inserted into the statement text; pass a
    // plain OEDet column such as SalesCost. NULL reads as 0.
    double cost(int rec, const QString &column = QStringLiteral("Cost"))
    {
        return scalar(QStringLiteral("SELECT %1 FROM OEDet WHERE Number = :N AND RecordNo = :R").arg(column),
                      {{QStringLiteral("N"), order}, {QStringLiteral("R"), rec}})
            .toDouble();
    }
    // A booking of the contractor for the customer, linked to the order when
    // asked.
    QString book(const QString &vendor, const QDate &day, int start, int finish, bool linked = true,
                 const QDate &end = {})
    {
        // The id is needed up front, for the insert, the link and the return value. Without a
        // valid end date the booking starts and ends on the same day. Linking is a separate update
        // of the order number and type; it leaves the order's lines untouched, so call lay as well
        // when a test needs them laid.
        const QString id = NextBookingID(con);
        addBooking(id, vendor, day, end.isValid() ? end : day, start, finish);
        if (linked)
            con->execute(QStringLiteral("UPDATE Booking SET OEINV = :N, OEDT = 'O' WHERE ID = :I"),
                         {{QStringLiteral("N"), order}, {QStringLiteral("I"), id}});
        return id;
    }
    // Counts rows matching both the booking and the transaction code, so activity of other
    // bookings does not disturb the result.
    int activities(const QString &id, const QString &code)
    {
        return count(QStringLiteral("SELECT COUNT(*) FROM BookingAct WHERE BKID = :I AND TransCode = :T"),
                     {{QStringLiteral("I"), id}, {QStringLiteral("T"), code}});
    }
    // Counts the whole table, whatever the contractor and whether linked or not.
    int bookings() { return count(QStringLiteral("SELECT COUNT(*) FROM Booking")); }

    // Owned by the fixture and already positioned on the first contractor when a test body starts.
    std::unique_ptr<TfrmEditVendDat> form;
};

} // namespace zarn::scheduling::test

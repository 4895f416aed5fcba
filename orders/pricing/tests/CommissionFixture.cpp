/*
 * Fills the demo shop's database with known customers, sellers, items and margin bands, then
 * writes one order document at a time straight into the tables for the pricing tests. Each test
 * adds a header first and its lines after it. Both steps reopen the tables, so `header` and
 * `lines` stand on the document as it is stored. The document number is fixed at T1 and the type
 * letter is kept in `type`, which ties the lines, the opened ranges and later recalculations
 * together. Results are read back from OE rather than from the open tables.
 */
#include "CommissionFixture.h"

#include "zarn/base/KvoUtil.h"
#include "zarn/base/TblSys.h"
#include "zarn/db/Connection.h"
#include "zarn/orders/DemoDocuments.h"

namespace zarn::orders::test {

namespace {

// Wraps the Money itself, so the variant carries a Money and not a double.
QVariant m(Money v)
{
    return QVariant::fromValue(v);
}

} // namespace

// Resolves to the Money overload above, so this is no recursion and both forms give the same kind
// of variant.
QVariant m(double v)
{
    return m(Money::fromDouble(v));
}

void ProgramTest::SetUp()
{
    // The rows must be in the database before the system module is created on the same path.
    CommissionTest::SetUp();
    sys = TdmSys::Create(path);
}

void CommissionTest::SetUp()
{
    EngineTest::SetUp();
    con = db::Connection::open(path);
    // CTB and CTb differ only in letter case, in the id as well as in CUSTTYPE.
    for (const char *t : {"B", "C", "D", "R", "b"})
        InsertRow(*con, QStringLiteral("CUST"), {{"ID", cust((QByteArray("CT") + t).constData())},
                                                 {"COMPANY", QStringLiteral("Type ") + QLatin1String(t)},
                                                 {"CUSTTYPE", QLatin1String(t)}});
    InsertRow(*con, QStringLiteral("SALESMEN"),
              {{"SALESMAN", QStringLiteral("Comm Seller")}, {"COMS", QStringLiteral("BACADARA")}, {"EarnsComm", true}});
    InsertRow(*con, QStringLiteral("SALESMEN"),
              {{"SALESMAN", QStringLiteral("Short Coms")}, {"COMS", QStringLiteral("BACADAR")}, {"EarnsComm", true}});
    InsertRow(*con, QStringLiteral("SALESMEN"),
              {{"SALESMAN", QStringLiteral("No Comm")}, {"COMS", QStringLiteral("BACADARA")}, {"EarnsComm", false}});
    InsertRow(*con, QStringLiteral("ItemComm"), {{"Descript", QStringLiteral("Flooring bonus")},
                                                 {"Base", m(Money(2))},
                                                 {"BonusRate", 10.0},
                                                 {"BonusMax", m(Money(30))}});
    // The row just inserted is taken to have the highest ID. CPROD below stores it as its
    // CommRate, so this must run before the items are written.
    scale = con->scalar(QStringLiteral("SELECT MAX(ID) FROM ItemComm")).toInt();
    InsertRow(*con, QStringLiteral("ITEM"), {{"ITEM", item("CPROD")}, {"DESC", QStringLiteral("Commissioned")}, {"TYPE", 4},
                                             {"PAYCOMM", true}, {"PRICE_A", m(Money(100))}, {"CommRate", scale},
                                             {"TAXABLE", QStringLiteral("T10")}});
    InsertRow(*con, QStringLiteral("ITEM"), {{"ITEM", item("CNOPAY")}, {"DESC", QStringLiteral("Pays none")}, {"TYPE", 4},
                                             {"PAYCOMM", false}, {"PRICE_A", m(Money(100))}});
    // The kit pays no commission itself; its component does.
    con->execute(QStringLiteral("UPDATE ITEM SET PAYCOMM = :T WHERE ITEM = :I"),
                 {{QStringLiteral("T"), true}, {QStringLiteral("I"), item("TCOMP")}});
    setBands({{20, 5}, {30, 10}});
}

void CommissionTest::TearDown()
{
    // The tables go before the base class takes down what they were opened on.
    lines.reset();
    header.reset();
    EngineTest::TearDown();
}

// Deletes first, so a test's bands replace those of SetUp instead of joining them.
void CommissionTest::setBands(std::initializer_list<Band> bands)
{
    con->execute(QStringLiteral("DELETE FROM MARGINS"));
    for (const Band &b : bands)
        InsertRow(*con, QStringLiteral("MARGINS"),
                  {{"MARGIN", b.margin}, {"COMA", b.rate}, {"COMB", 0.0}, {"COMC", 0.0}, {"COMD", 0.0}});
}

void CommissionTest::addHeader(const QString &docType, const QString &customer, QVariantMap more)
{
    // Kept for addDetail and openDocument, so a header must be added before any line.
    type = docType;
    // These three overwrite whatever the caller passed in `more`; SALESMAN is a default that the
    // caller can replace.
    more.insert(QStringLiteral("NUMBER"), QStringLiteral("T1"));
    more.insert(QStringLiteral("TYPE"), docType);
    more.insert(QStringLiteral("ID"), customer);
    if (!more.contains(QStringLiteral("SALESMAN")))
        more.insert(QStringLiteral("SALESMAN"), QStringLiteral("Comm Seller"));
    InsertRow(*con, QStringLiteral("OE"), more);
    openDocument();
}

void CommissionTest::addDetail(double recordNo, const QString &itemCode, double qty, Money price, QVariantMap more)
{
    more.insert(QStringLiteral("Number"), QStringLiteral("T1"));
    more.insert(QStringLiteral("Type"), type);
    more.insert(QStringLiteral("RecordNo"), recordNo);
    more.insert(QStringLiteral("Item"), itemCode);
    for (const char *field : {"QtyShip", "QtyOrder"})
        if (!more.contains(QLatin1String(field)))
            more.insert(QLatin1String(field), qty);
    more.insert(QStringLiteral("Price"), m(price));
    // Without an Extend from the caller the line gets price times quantity, so 3 at 10 gives
    // 30.00. A kit line gets one too.
    if (!more.contains(QStringLiteral("Extend")))
        more.insert(QStringLiteral("Extend"), m(RoundTo2DP(price.multipliedBy(qty))));
    InsertRow(*con, QStringLiteral("OEDet"), more);
    // Reopened after every line so that the new row is in the tables the test uses.
    openDocument();
}

void CommissionTest::openDocument()
{
    lines.reset();
    header.reset();
    header = std::make_unique<db::Table>(con, QStringLiteral("OE"));
    header->setIndexName(QStringLiteral("PK_NUMBER_TYPE"));
    header->open();
    header->findKey({QStringLiteral("T1"), type});
    lines = std::make_unique<db::Table>(con, QStringLiteral("OEDet"));
    lines->setIndexName(QStringLiteral("FK_NUMBER_TYPE"));
    // A negative percent leaves the field out altogether, while 0 adds it equal to Price. With 10,
    // a Price of 50 gives a DiscPrice of 45. The field is set up before the table is opened.
    if (discountPercent >= 0) {
        lines->addCalculatedField(QStringLiteral("DiscPrice"), db::FieldType::Money);
        lines->onCalcFields = [this](db::DataSet &ds) {
            ds[QStringLiteral("DiscPrice")].setAsMoney(
                ds[QStringLiteral("Price")].asMoney().multipliedBy(1 - discountPercent / 100));
        };
    }
    // Equal bounds at both ends keep the table to the lines of this one document.
    lines->setRange({QStringLiteral("T1"), type}, {QStringLiteral("T1"), type});
    lines->open();
    lines->first();
}

// Selects by number alone, so it relies on T1 being a single document. A null column reads as zero
// here.
Money CommissionTest::stored(const char *field)
{
    return Money::fromDouble(
        con->scalar(QStringLiteral("SELECT %1 FROM OE WHERE NUMBER = 'T1'").arg(QLatin1String(field))).toDouble());
}

} // namespace zarn::orders::test

// Ledger writes: the demo's open items and posted supplier batches of past
// years (AR, AP, APBatchHist, APBtchDTHist), written as they stand rather than
// posted again.
#include "DemoData.h"

#include "zarn/common/ItemTypes.h"
#include "zarn/common/Messages.h"
#include "zarn/db/Money.h"
#include "zarn/db/Schema.h"
#include "zarn/db/StatementList.h"
#include "zarn/db/Transaction.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QMap>
#include <QStandardPaths>
#include <algorithm>
#include <initializer_list>
#include <tuple>

namespace zarn::tools {

using namespace zarn::db;

namespace {

// Account numbers are entity-cost centre-account, e.g. "01-02-4000".
const QString Entity = QStringLiteral("01");
constexpr int EntityLen = 2;
constexpr int CostCentreLen = 2;
constexpr int AccountLen = 4;
constexpr QChar Separator = u'-';

// Customer, vendor and item codes are stored upper-case and right-justified.
constexpr int IdWidth = 6;
constexpr int ItemWidth = 15;
constexpr int FirstCustomer = 1001;
constexpr int FirstVendor = 2001;

// Message text of the discipline every supplier (not an installer) carries.
constexpr int SupplierDiscipline = 5037;

QString account(const QString &costCentre, const char *natural)
{
    return Entity + Separator + costCentre + Separator + QLatin1String(natural);
}

QString code(const QString &value, int width)
{
    return value.toUpper().rightJustified(width);
}

QString customerId(int n)
{
    return code(QString::number(FirstCustomer + n), IdWidth);
}

QString vendorId(int n)
{
    return code(QString::number(FirstVendor + n), IdWidth);
}

QString itemCode(const char *c)
{
    return c ? code(QLatin1String(c), ItemWidth) : QString();
}

// A text column's value; an empty text leaves the column null.
QVariant text(const char *s)
{
    return s && s[0] ? QVariant(QString::fromUtf8(s)) : QVariant();
}

QVariant cents(qint64 c)
{
    return QVariant::fromValue(Money::fromRaw(c * 100));
}

// An order's header as the order editor stores one: printed once posted,
// every other flag off; callers add what their order has besides.
QVariantMap orderHeader(const QString &number, const QString &customer, const QString &salesman, const QDate &date,
                        bool posted, qint64 subTotal, qint64 tax, qint64 cost)
{
    return {{"NUMBER", number},    {"TYPE", QStringLiteral("O")}, {"ID", customer},       {"SALESMAN", salesman},
            {"DATE", date},        {"POSTED", posted},            {"COMPLETE", false},    {"PRINTED", posted},
            {"CLOSED", false},     {"ONACCOUNT", false},          {"INTERNAL", false},    {"STOCKTRANS", false},
            {"TAXINCL", false},    {"SUBTOTAL", cents(subTotal)}, {"FEDTAX", cents(tax)}, {"COST", cents(cost)}};
}

// A price level as a percentage of the retail price, to the cent.
QVariant level(qint64 retailCents, int percent)
{
    return QVariant::fromValue(Money::fromRaw(retailCents * 100).multipliedBy(percent / 100.0).rounded(2));
}

// The statements of the fill. Column names and text widths are checked
// against the declarations, so a mistake here fails the fill as a whole.
class DemoRows {
public:
    void insert(const QString &table, const QVariantMap &values)
    {
        const TableDef *def = SchemaRegistry::instance().find(table);
        if (!def)
            throw DbError(QStringLiteral("Table %1 is not declared.").arg(table));
        QStringList cols, places;
        Params params;
        for (auto it = values.begin(); it != values.end(); ++it) {
            if (!it.value().isValid())
                continue;
            check(*def, it.key(), it.value());
            const QString p = QStringLiteral("v%1").arg(params.size());
            cols << QLatin1Char('[') + it.key() + QLatin1Char(']');
            places << QLatin1Char(':') + p;
            params.insert(p, it.value());
        }
        list_.add(QStringLiteral("INSERT INTO [%1] (%2) VALUES (%3)")
                      .arg(table, cols.join(QStringLiteral(", ")), places.join(QStringLiteral(", "))),
                  params);
    }
    void add(const QString &sql, const Params &params) { list_.add(sql, params); }
    // A statement that may change no row (rows that depend on the system row
    // and periods, which a bare fill has not).
    void addNoCheck(const QString &sql, const Params &params) { list_.addNoCheck(sql, params); }
    void run(Connection &con) const { list_.run(con); }

private:
    static void check(const TableDef &def, const QString &column, const QVariant &value)
    {
        const FieldDef *f = def.field(column);
        if (!f)
            throw DbError(QStringLiteral("Column %1 of %2 is not declared.").arg(column, def.name));
        if (f->type == FieldType::String && value.toString().size() > f->size)
            throw DbError(QStringLiteral("%1.%2 holds at most %3 characters: %4").arg(def.name, column).arg(f->size).arg(value.toString()));
    }

    StatementList list_;
};

const QStringList CostCentres = {QStringLiteral("01"), QStringLiteral("02"), QStringLiteral("03")};

void addSetup(DemoRows &rows)
{
    rows.insert(QStringLiteral("Entity"),
                {{"ENTITY", Entity}, {"DESC", QStringLiteral("Tarrowdale Floors & Blinds Ltd")}, {"OEDEFAULT", true}});

    const char *costCentres[] = {"Retail Showroom", "Commercial Contracts", "Installation Services"};
    for (int i = 0; i < CostCentres.size(); ++i)
        rows.insert(QStringLiteral("CstCtr"),
                    {{"CSTCTR", CostCentres[i]}, {"DESC", QLatin1String(costCentres[i])}, {"Default", i == 0}});

    struct Rate {
        const char *id, *desc;
        double rate;
        bool isDefault, isZero;
    };
    for (const Rate &g : {Rate{"S", "Standard 15%", 15.0, true, false}, Rate{"Z", "Zero Rated", 0.0, false, true},
                          Rate{"E", "Exempt", 0.0, false, false}})
        rows.insert(QStringLiteral("GSTRates"), {{"ID", QLatin1String(g.id)},
                                                 {"TAXDESC", QLatin1String(g.desc)},
                                                 {"RATE", g.rate},
                                                 {"TaxDefault", g.isDefault},
                                                 {"ZeroDefault", g.isZero}});

    rows.insert(QStringLiteral("ItemLocations"),
                {{"ShortName", QStringLiteral("SHOW")}, {"FullName", QStringLiteral("Showroom, Great South Road")}, {"DefaultLoc", true}});
    rows.insert(QStringLiteral("ItemLocations"),
                {{"ShortName", QStringLiteral("WHSE")}, {"FullName", QStringLiteral("Penrose Warehouse")}, {"DefaultLoc", false}});
}

void addAccounts(DemoRows &rows)
{
    struct Acct {
        const char *natural, *desc, *type, *cls;
        bool inventory;
    };
    const auto insert = [&rows](const QString &costCentre, const Acct &a) {
        rows.insert(QStringLiteral("ACCT"), {{"Acct", account(costCentre, a.natural)},
                                             {"Desc", QLatin1String(a.desc)},
                                             {"Type", QLatin1String(a.type)},
                                             {"Class", text(a.cls)},
                                             {"Header", false},
                                             {"InvAcct", a.inventory}});
    };
    // Balance-sheet control accounts live in the first cost centre.
    for (const Acct &a : {Acct{"1000", "Bank - Cheque Account", "AS", "C", false},
                          Acct{"1100", "Accounts Receivable", "AS", "C", false},
                          Acct{"2000", "Accounts Payable", "LI", "C", false},
                          Acct{"2200", "GST Collected", "LI", "C", false},
                          Acct{"2210", "GST Paid", "LI", "C", false},
                          Acct{"3000", "Retained Earnings", "EQ", "", false}})
        insert(CostCentres[0], a);
    // Stock and trading accounts in every cost centre, since a document
    // posts to its own cost centre's version of the item's accounts.
    for (const QString &cc : CostCentres)
        for (const Acct &a : {Acct{"1300", "Stock - Floor Coverings", "AS", "C", true},
                              Acct{"1310", "Stock - Window Furnishings", "AS", "C", true},
                              Acct{"4000", "Sales - Floor Coverings", "IN", "R", false},
                              Acct{"4100", "Sales - Window Furnishings", "IN", "R", false},
                              Acct{"4200", "Sales - Installation", "IN", "R", false},
                              Acct{"5000", "COS - Floor Coverings", "CS", "C", false},
                              Acct{"5100", "COS - Window Furnishings", "CS", "C", false},
                              Acct{"5200", "COS - Contract Installers", "CS", "C", false},
                              Acct{"5300", "Stock Adjustments", "CS", "C", false},
                              Acct{"6000", "Freight Inwards", "EX", "O", false}})
            insert(cc, a);
}

void addSalesPeople(DemoRows &rows)
{
    // The user name lets the receipt and order notices reach the person.
    struct Person {
        const char *name, *title, *coms, *ext, *email, *user;
        int costCentre;
        bool earnsComm;
    };
    for (const Person &p :
         {Person{"Karen Whitfield", "Showroom Manager", "", "201", "karen@tarrowdale.example.co.nz", "ADMIN", 0, false},
          Person{"Hemi Walker", "Flooring Consultant", "CABBDCRC", "204", "hemi@tarrowdale.example.co.nz", "", 0, true},
          Person{"Mei Lin Chen", "Window Furnishings Consultant", "CBBBDARA", "205", "meilin@tarrowdale.example.co.nz",
                 "MEILIN", 0, true},
          Person{"Josh Patterson", "Commercial Sales", "CABADBRB", "210", "josh@tarrowdale.example.co.nz", "", 1, true}})
        rows.insert(QStringLiteral("SALESMEN"), {{"SALESMAN", QLatin1String(p.name)},
                                                 {"TITLE", QLatin1String(p.title)},
                                                 {"COMS", text(p.coms)},
                                                 {"ENTITY", Entity},
                                                 {"DISCONTD", false},
                                                 {"EXTENSION", QLatin1String(p.ext)},
                                                 {"EMAIL", QLatin1String(p.email)},
                                                 {"COSTCENTER", CostCentres[p.costCentre]},
                                                 {"EarnsComm", p.earnsComm},
                                                 {"UserName", text(p.user)}});
}

// Commission bands: the percent each rate column pays from a whole margin
// up to the next band. A loss lands on the band at -1, which pays nothing.
void addCommissionBands(DemoRows &rows)
{
    struct BandRow {
        double margin, a, b, c, d;
    };
    for (const BandRow &m : {BandRow{-1, 0, 0, 0, 0}, BandRow{0, 1, 0.5, 1, 0.5}, BandRow{10, 2, 1.5, 2, 1},
                             BandRow{20, 3, 2.5, 3, 2}, BandRow{30, 4, 3.5, 4, 3}, BandRow{40, 5, 4, 5, 3.5},
                             BandRow{50, 6, 5, 6, 4}, BandRow{100, 7, 6, 7, 5}})
        rows.insert(QStringLiteral("MARGINS"),
                    {{"MARGIN", m.margin}, {"COMA", m.a}, {"COMB", m.b}, {"COMC", m.c}, {"COMD", m.d}});
}

// Commission scales of the flooring commission mode, numbered 1 and 2 in this
// order: flooring and window furnishings.
constexpr int FlooringScale = 1, WindowScale = 2;

void addCommissionScales(DemoRows &rows)
{
    rows.insert(QStringLiteral("ItemComm"), {{"Descript", QStringLiteral("Flooring bonus")},
                                             {"Base", cents(150)},
                                             {"BonusRate", 10.0},
                                             {"BonusMax", cents(2000)}});
    rows.insert(QStringLiteral("ItemComm"), {{"Descript", QStringLiteral("Window furnishings bonus")},
                                             {"Base", cents(500)},
                                             {"BonusRate", 5.0},
                                             {"BonusMax", cents(5000)}});
}

struct Vendor {
    const char *company, *addr1, *suburb, *area, *state, *postCode, *phone, *contact, *email, *gstNo, *account;
    const char *discipline; // an installer's trade; none for a supplier
    int colour;             // booking colour, blue-green-red bytes
    bool generic = false;   // a generic contractor: a layer to be named later
    const char *costCode = "A"; // an installer's cost level for its labour
};

// Numbered from FirstVendor in this order; items name them by index.
const Vendor Vendors[] = {
    {"Tasman Carpet Mills Ltd", "48 Halswell Junction Road", "Hornby", "Christchurch", "", "8042", "03 349 5520", "Gareth Hollis",
     "orders@tasmanmills.example.co.nz", "49-091-850", "5000", nullptr, 0xFFFFFF},
    {"Southern Cross Flooring Ltd", "12 Vestey Drive", "Mount Wellington", "Auckland", "", "1060", "09 573 0188", "Deborah King",
     "sales@scflooring.example.co.nz", "72-554-109", "5000", nullptr, 0xFFFFFF},
    {"Comfortstep Underlays Ltd", "5 Kaimiro Street", "Pukete", "Hamilton", "", "3200", "07 849 3375", "Warren Tui",
     "info@comfortstep.example.co.nz", "81-220-467", "5000", nullptr, 0xFFFFFF},
    {"Aotea Blinds & Awnings Ltd", "31 Ash Street", "Avondale", "Auckland", "", "1026", "09 828 6104", "Rachel Ngata",
     "workroom@aoteablinds.example.co.nz", "65-338-912", "5100", nullptr, 0xFFFFFF},
    {"Drapery House Pty Ltd", "14 Parramatta Road", "Lidcombe", "Sydney", "NSW", "2141", "+61 2 9649 3100", "Tony Russo",
     "export@draperyhouse.example.com.au", "", "5100", nullptr, 0xFFFFFF},
    {"Dave Kereama Flooring Installs", "27 Russell Road", "Manurewa", "Auckland", "", "2102", "021 664 0913", "Dave Kereama",
     "dave.kereama@example.co.nz", "104-556-783", "5200", "Carpet Layer", 0xE6D8AD},
    {"Mere Tawhiri Measure & Quote", "9 Kowhai Lane", "Mount Roskill", "Auckland", "", "1041", "027 318 4476", "Mere Tawhiri",
     "mere.tawhiri@example.co.nz", "118-302-455", "5200", "Measurer", 0xB4E6C8},
    {"Any Available Layer", "", "", "Auckland", "", "", "", "", "", "", "5200", "Carpet Layer", 0xD0D0D0, true},
    // A tiler on his own rates: his labour costs from the items' C columns.
    {"Coastline Tiling Contractors", "8 Ash Road", "Wiri", "Auckland", "", "2104", "027 318 4402", "Hemi Walker",
     "hemi@coastlinetiling.example.co.nz", "118-402-655", "5200", "Carpet Layer", 0xADD8E6, false, "c"},
};
constexpr int Installer = 5;
constexpr int Measurer = 6;
constexpr int GenericLayer = 7;
constexpr int Tiler = 8;
// The tiler's rate under cost code C, in per cent of the standard labour cost.
constexpr int TilerRatePercent = 80;

void addVendors(DemoRows &rows)
{
    const QString supplier = LoadZarnResString(SupplierDiscipline);
    for (int i = 0; i < int(std::size(Vendors)); ++i) {
        const Vendor &v = Vendors[i];
        const bool installer = v.discipline != nullptr;
        rows.insert(QStringLiteral("VEND"), {{"ID", vendorId(i)},
                                             {"COMPANY", QLatin1String(v.company)},
                                             {"ADDR1", QLatin1String(v.addr1)},
                                             {"CITY", QLatin1String(v.suburb)},
                                             {"ZIP", QLatin1String(v.area)},
                                             {"STATE", text(v.state)},
                                             {"ZIPCODE", QLatin1String(v.postCode)},
                                             {"PHONE", QLatin1String(v.phone)},
                                             {"CONTACT", QLatin1String(v.contact)},
                                             {"EMAIL", QLatin1String(v.email)},
                                             {"FEDID", text(v.gstNo)},
                                             {"ACCT", account(CostCentres[0], v.account)},
                                             {"ONETIME", false},
                                             {"CONTRACTOR", installer},
                                             {"WageContractor", false},
                                             {"GenericContractor", v.generic},
                                             {"SERVICE", false},
                                             {"DISCIPLINE", installer ? QLatin1String(v.discipline) : supplier},
                                             {"COST_CODE", installer ? QVariant(QLatin1String(v.costCode)) : QVariant()},
                                             {"LayerWOMode", installer ? QVariant(0) : QVariant()},
                                             {"UNITPERDAY", installer ? QVariant(60) : QVariant()},
                                             {"COLOR", double(v.colour)},
                                             {"DEFAULTDAY", 20},
                                             {"USEXDATE", true},
                                             {"PROMPTDISC", 0.0},
                                             {"InActive", false}});
    }
}

struct Customer {
    const char *title, *first, *company;
    bool business;
    const char *addr1, *addr2, *suburb, *postCode, *phone, *mobile, *contact, *email;
    char priceCode, kind; // kind: C commercial, B builder, D domestic new, R domestic refurbishment
    int creditLimit;      // dollars; 0 for cash customers
    bool creditHold;
};

// Numbered from FirstCustomer in this order.
const Customer Customers[] = {
    {"Mrs", "Sarah", "McAllister", false, "14 Ardmore Road", "", "Ponsonby", "1011", "09 376 2281", "021 455 907", "",
     "sarah.mcallister@example.co.nz", 'A', 'R', 0, false},
    {"Mr", "Tane", "Parata", false, "7 Koru Place", "", "Henderson", "0612", "09 838 1174", "027 318 2205", "",
     "tane.parata@example.co.nz", 'A', 'R', 0, false},
    {"Ms", "Priya", "Raman", false, "22B Mount Eden Road", "", "Mount Eden", "1024", "09 630 5528", "022 614 3390", "",
     "priya.raman@example.co.nz", 'B', 'R', 0, false},
    {"Mr & Mrs", "Graeme and Lyn", "Whitaker", false, "3 Puriri Lane", "", "Howick", "2014", "09 534 7712", "021 998 114", "",
     "whitakers@example.co.nz", 'A', 'D', 0, false},
    {"", "", "Harbourside Apartments Body Corp", true, "88 Quay Street", "Level 2", "Auckland Central", "1010", "09 307 4410",
     "", "Michelle Tan", "manager@harbourside.example.co.nz", 'C', 'C', 15000, false},
    {"", "", "Kauri Point Builders Ltd", true, "41 Rosedale Road", "", "Albany", "0632", "09 414 2290", "021 330 872",
     "Rob Hinchcliffe", "accounts@kauripoint.example.co.nz", 'D', 'B', 25000, false},
    {"", "", "Waitemata Property Management Ltd", true, "15 Hurstmere Road", "", "Takapuna", "0622", "09 486 3301", "",
     "Anita Sharma", "maintenance@waitematapm.example.co.nz", 'B', 'C', 10000, false},
    {"", "", "Fernhill Homes Ltd", true, "210 Great South Road", "", "Papakura", "2110", "09 298 6640", "027 501 6638",
     "Craig Dunlop", "craig@fernhillhomes.example.co.nz", 'E', 'B', 40000, false},
    {"Dr", "Emma", "Thornton", false, "56 Victoria Avenue", "", "Remuera", "1050", "09 524 8830", "021 772 019", "",
     "emma.thornton@example.co.nz", 'A', 'R', 0, false},
    {"", "", "Bayview Motor Lodge", true, "320 Beach Road", "", "Mairangi Bay", "0630", "09 478 5521", "", "Sunil Patel",
     "stay@bayviewlodge.example.co.nz", 'C', 'C', 8000, true},
    {"Mr", "Liam", "O'Sullivan", false, "9 Sunnynook Road", "", "Forrest Hill", "0620", "09 410 6627", "027 445 8812", "",
     "liam.osullivan@example.co.nz", 'B', 'D', 2500, false},
};

void addCustomers(DemoRows &rows)
{
    // The customer types the demo customers carry.
    const std::pair<char, const char *> types[] = {
        {'C', "Commercial"}, {'B', "Builder"}, {'D', "Domestic New"}, {'R', "Domestic Refurb"}};
    for (const auto &[code, desc] : types)
        rows.insert(QStringLiteral("CUSTTYPE"), {{"TYPECODE", QString(QLatin1Char(code))}, {"FULLDESC", QLatin1String(desc)}});
    for (int i = 0; i < int(std::size(Customers)); ++i) {
        const Customer &c = Customers[i];
        const bool onAccount = c.creditLimit > 0;
        rows.insert(QStringLiteral("CUST"), {{"ID", customerId(i)},
                                             {"TITLE", text(c.title)},
                                             {"FIRSTNAME", text(c.first)},
                                             {"COMPANY", QString::fromUtf8(c.company)},
                                             {"BUSRES", c.business},
                                             {"ADDR1", QString::fromUtf8(c.addr1)},
                                             {"ADDR2", text(c.addr2)},
                                             {"CITY", QString::fromUtf8(c.suburb)},
                                             {"ZIP", QStringLiteral("Auckland")},
                                             {"ZIPCODE", QString::fromUtf8(c.postCode)},
                                             {"PHONE", QString::fromUtf8(c.phone)},
                                             {"ALTPHONE", text(c.mobile)},
                                             {"CONTACT", text(c.contact)},
                                             {"EMAIL", QString::fromUtf8(c.email)},
                                             {"TERMS", onAccount ? QStringLiteral("20th of Following Month") : QStringLiteral("Cash on Completion")},
                                             {"ONACCOUNT", onAccount},
                                             {"CREDITLMT", cents(qint64(c.creditLimit) * 100)},
                                             {"CREDITHOLD", c.creditHold},
                                             {"LATE", false},
                                             {"PromptPay", false},
                                             {"SALESCHECK", true},
                                             {"AUTOCOMP", false},
                                             {"TAXABLE", true},
                                             {"TAXINC", !c.business},
                                             {"PRICE_CODE", QString(QLatin1Char(c.priceCode))},
                                             {"CUSTTYPE", QString(QLatin1Char(c.kind))},
                                             {"UseDiffCashAcct", false},
                                             {"InActive", false}});
    }
}

// Contact management: customers named alike (the duplicate check finds
// them), prospects with their contacts, leads, delivery addresses and a
// booking, and the lead sources, channels and groups they use. Numbered
// after the customers above.
struct CmPerson {
    const char *title, *first, *company;
    bool business, prospect;
    const char *addr1, *suburb, *phone, *contact;
};

const CmPerson CmPeople[] = {
    {"", "", "Smith Interiors Ltd", true, true, "12 Smith Street", "Onehunga", "09 634 9950", "Rachel Smith"},
    {"Ms", "Hana", "Whitmore", false, true, "31 Clifton Road", "Herne Bay", "021 604 338", ""},
    {"", "", "Greenlane Dental Centre", true, true, "250 Great South Road", "Greenlane", "09 520 7730", "Dr Priya Nair"},
    {"Mrs", "Margaret", "Smith", false, false, "12 Smith Street", "Onehunga", "09 634 1207", ""},
    {"Mr", "John", "Smith", false, false, "88 Dominion Road", "Mount Eden", "09 630 4418", ""},
};

// The group counter after the demo's departments (numbered 1 to 3; the
// administrators' user group is 1 as well, in its own table).
constexpr int DemoNextGroup = 4;

int cmNumber(int n)
{
    return FirstCustomer + int(std::size(Customers)) + n;
}

void addContactManagement(DemoRows &rows, const QDate &today)
{
    const std::pair<const char *, int> groups[] = {{"Builders", 1}, {"Repeat clients", 2}, {"Showroom visitors", 3}};
    static_assert(std::size(groups) + 1 == DemoNextGroup, "the group counter starts above the demo's departments");
    for (const auto &[desc, number] : groups)
        rows.insert(QStringLiteral("GROUPS"), {{"GROUP", number}, {"DESCRIPT", QLatin1String(desc)}});
    const std::tuple<const char *, const char *, const char *> sources[] = {
        {"TV1", "1", "Breakfast TV spot"}, {"RAD", "2", "Morning radio"}, {"HER", "3", "NZ Herald home section"},
        {"WOM", "4", "Word of mouth"},     {"SHW", "4", "Home show stand"}};
    for (const auto &[lead, code, desc] : sources)
        rows.insert(QStringLiteral("LEADSRCE"), {{"LEAD", QLatin1String(lead)}, {"LEADCODE", QLatin1String(code)},
                                                 {"LEADDESC", QLatin1String(desc)}});
    for (const char *channel : {"TV One", "TV3", "ZM", "Newstalk"})
        rows.insert(QStringLiteral("CHANNEL"), {{"CHANNEL", QLatin1String(channel)}});

    for (int i = 0; i < int(std::size(CmPeople)); ++i) {
        const CmPerson &p = CmPeople[i];
        const QString id = code(QString::number(cmNumber(i)), IdWidth);
        rows.insert(p.prospect ? QStringLiteral("PROSPECT") : QStringLiteral("CUST"),
                    {{"ID", id}, {"TITLE", text(p.title)}, {"FIRSTNAME", text(p.first)},
                     {"COMPANY", QString::fromUtf8(p.company)}, {"BUSRES", p.business},
                     {"ADDR1", QString::fromUtf8(p.addr1)}, {"CITY", QString::fromUtf8(p.suburb)},
                     {"ZIP", QStringLiteral("Auckland")}, {"PHONE", QString::fromUtf8(p.phone)},
                     {"CONTACT", text(p.contact)}, {"TERMS", QStringLiteral("Cash on Completion")},
                     {"ONACCOUNT", false}, {"TAXABLE", true}, {"TAXINC", !p.business}, {"SALESCHECK", true},
                     {"PRICE_CODE", QStringLiteral("A")}, {"CUSTTYPE", QStringLiteral("R")}, {"InActive", false}});
        if (!p.prospect) {
            rows.insert(QStringLiteral("CustBal"), {{"CUSTID", id}});
            continue;
        }
        const char *owner = "ProspectID";
        if (p.contact[0])
            rows.insert(QStringLiteral("CONTACT"), {{owner, id}, {"CONTACT", QString::fromUtf8(p.contact)},
                                                    {"PHONE", QString::fromUtf8(p.phone)}});
        rows.insert(QStringLiteral("CUSTLEAD"),
                    {{owner, id}, {"DATE", today.addDays(-7 * (i + 1))},
                     {"SOURCECODE", i % 2 ? QStringLiteral("TV") : QStringLiteral("Newspaper")},
                     {"LEADCODE", i % 2 ? QStringLiteral("TV1") : QStringLiteral("HER")},
                     {"DAY", QStringLiteral("Saturday")},
                     {"TIME", i % 2 ? QVariant(QStringLiteral("7:00")) : QVariant()},
                     {"AMPM", i % 2 ? QVariant(QStringLiteral("PM")) : QVariant()},
                     {"CHANNEL", i % 2 ? QVariant(QStringLiteral("TV One")) : QVariant()}});
        rows.insert(QStringLiteral("SHIPTO"), {{owner, id}, {"DESC", QStringLiteral("Site")},
                                               {"COMPANY", QString::fromUtf8(p.company)},
                                               {"ADDR1", QString::fromUtf8(p.addr1)}, {"CITY", QString::fromUtf8(p.suburb)}});
        rows.insert(QStringLiteral("CustGrps"), {{owner, id}, {"GROUP", 3}});
    }
    // The builders' department holds three customers, so it cannot be deleted.
    for (int n = 0; n < 3; ++n)
        rows.insert(QStringLiteral("CustGrps"), {{"CUST", customerId(n)}, {"GROUP", 1}});
    // Letter templates the installation registered.
    for (const auto &[desc, file] : {std::pair{"Thank you for your enquiry", "Enquiry.dotx"},
                                     {"Quote follow-up", "QuoteFollowUp.dotx"}})
        rows.insert(QStringLiteral("MACROS"), {{"DESCRIPT", QLatin1String(desc)},
                                               {"MacroName", QStringLiteral("Templates/") + QLatin1String(file)},
                                               {"SavePath", QStringLiteral("Letters")}});
    // A measure booked for the dental centre, after the measurer's 09:00
    // visits (three days on from a Friday is the Monday of one of them).
    rows.insert(QStringLiteral("Booking"),
                {{"ID", QStringLiteral("PB0001")}, {"VENDID", vendorId(Measurer)},
                 {"ProspectID", code(QString::number(cmNumber(2)), IdWidth)}, {"BEGDATE", today.addDays(3)},
                 {"ENDDATE", today.addDays(3)}, {"STARTTIME", 630}, {"FINISHTIME", 690},
                 {"TODO", QStringLiteral("Measure the waiting room")}, {"Confirmed", true}, {"PaidFor", false}});
}

// The installer's week: disciplines with their work to do, bookings this
// week (for the prospects, beside the dental centre's measure), a holiday and
// every second Friday afternoon for the next two months; the measurer's
// visits and a job on the generic layer. Booking and
// down-time rows share the numbers up to DemoNextBookingID.
constexpr int DemoNextBookingID = 9;

void addScheduling(DemoRows &rows, const QDate &today)
{
    const std::pair<const char *, std::vector<const char *>> disciplines[] = {
        {"Carpet Layer", {"Uplift old floor", "Lay underlay", "Lay carpet", "Trim and finish"}},
        {"Measurer", {"Measure rooms", "Check subfloor", "Note door heights"}},
    };
    for (const auto &[name, lines] : disciplines) {
        QVariantMap row{{QStringLiteral("DISCIPLINE"), QLatin1String(name)}};
        for (int i = 0; i < int(lines.size()); ++i)
            row.insert(QStringLiteral("LINE%1").arg(i + 1), QLatin1String(lines[size_t(i)]));
        rows.insert(QStringLiteral("Discpl"), row);
    }
    const QString layer = vendorId(Installer);
    const QDate monday = today.addDays(1 - today.dayOfWeek());
    const std::tuple<int, int, int, int, const char *> bookings[] = {
        {1, 0, 480, 720, "Lay lounge carpet"},
        {2, 1, 780, 1020, "Uplift and lay hallway"},
        {3, 3, 540, 840, "Lay bedroom carpet"},
    };
    for (const auto &[n, day, start, finish, todo] : bookings)
        rows.insert(QStringLiteral("Booking"),
                    {{"ID", code(QString::number(n), IdWidth)}, {"VENDID", layer},
                     {"ProspectID", code(QString::number(cmNumber(n - 1)), IdWidth)},
                     {"BEGDATE", monday.addDays(day)}, {"ENDDATE", monday.addDays(day)}, {"STARTTIME", start},
                     {"FINISHTIME", finish}, {"TODO", QLatin1String(todo)}, {"Confirmed", n != 3}, {"PaidFor", false}});
    // The measurer's visits this week, and a job next week waiting for a
    // layer to be named (on the generic layer).
    const std::tuple<int, int, int, int, int, const char *> visits[] = {
        {6, Measurer, 1, 540, 600, "Measure rooms; check subfloor"},
        {7, Measurer, 3, 840, 900, "Measure hallway and stairs"},
        {8, GenericLayer, 9, 480, 720, "Lay lounge and hall carpet"},
    };
    for (const auto &[n, vendor, day, start, finish, todo] : visits)
        rows.insert(QStringLiteral("Booking"),
                    {{"ID", code(QString::number(n), IdWidth)}, {"VENDID", vendorId(vendor)},
                     {"ProspectID", code(QString::number(cmNumber(n - 6)), IdWidth)},
                     {"BEGDATE", monday.addDays(day)}, {"ENDDATE", monday.addDays(day)}, {"STARTTIME", start},
                     {"FINISHTIME", finish}, {"TODO", QLatin1String(todo)}, {"Confirmed", vendor == Measurer},
                     {"PaidFor", false}});
    const QDate holiday = monday.addDays(14);
    rows.insert(QStringLiteral("Vdowntm"),
                {{"ID", code(QStringLiteral("4"), IdWidth)}, {"VENDID", layer}, {"BEGDATE", holiday}, {"ENDDATE", holiday},
                 {"STARTTIME", 480}, {"FINISHTIME", 1020}, {"RECURRING", 0.0}, {"DESCRIPT", QStringLiteral("Holiday")}});
    // Fridays (weekday bit 15) every 2 weeks, set by the down-time dialog
    // (bits 22 and 23).
    const quint32 fortnightlyFridays = (3u << 22) | (1u << 15) | (2u << 4);
    const QDate friday = monday.addDays(4);
    rows.insert(QStringLiteral("Vdowntm"),
                {{"ID", code(QStringLiteral("5"), IdWidth)}, {"VENDID", layer}, {"BEGDATE", friday},
                 {"ENDDATE", friday.addDays(56)}, {"STARTTIME", 780}, {"FINISHTIME", 1020},
                 {"RECURRING", double(fortnightlyFridays)}, {"DESCRIPT", QStringLiteral("Friday afternoon off")}});
}

// The tiler's weeks for the week view: a job over three days next week, a
// paid-for regrout and a prospect's entrance this week (a single day that can
// be dragged to the carpet layer, who is free that morning).
void addWeekViewBookings(DemoRows &rows, const QDate &today)
{
    const QDate monday = today.addDays(1 - today.dayOfWeek());
    const QString tiler = vendorId(Tiler);
    rows.insert(QStringLiteral("Booking"),
                {{"ID", QStringLiteral("WV0001")}, {"VENDID", tiler}, {"CUSTID", customerId(2)},
                 {"BEGDATE", monday.addDays(7)}, {"ENDDATE", monday.addDays(9)}, {"STARTTIME", 480},
                 {"FINISHTIME", 720}, {"TODO", QStringLiteral("Tile the bathroom and laundry")}, {"Confirmed", true},
                 {"PaidFor", false}});
    rows.insert(QStringLiteral("Booking"),
                {{"ID", QStringLiteral("WV0002")}, {"VENDID", tiler}, {"CUSTID", customerId(1)},
                 {"BEGDATE", monday.addDays(3)}, {"ENDDATE", monday.addDays(3)}, {"STARTTIME", 600},
                 {"FINISHTIME", 720}, {"TODO", QStringLiteral("Regrout the kitchen splashback")}, {"Confirmed", true},
                 {"PaidFor", true}});
    rows.insert(QStringLiteral("Booking"),
                {{"ID", QStringLiteral("WV0003")}, {"VENDID", tiler},
                 {"ProspectID", code(QString::number(cmNumber(1)), IdWidth)}, {"BEGDATE", monday.addDays(1)},
                 {"ENDDATE", monday.addDays(1)}, {"STARTTIME", 540}, {"FINISHTIME", 660},
                 {"TODO", QStringLiteral("Lay the entrance tiles")}, {"Confirmed", false}, {"PaidFor", false}});
}

// An order whose lines the layer lays at a booking next Tuesday: labour
// priced at the layer's cost letter and the carpet itself; the measurer's
// visit for the same order the Monday before, and a booking of the
// customer that a user deleted, in history. The booking IDs are not
// numbers, so the booking counter stays where the week leaves it.
constexpr int DemoLaidDocument = 7101;

void addLaidBookings(DemoRows &rows, const QDate &today)
{
    const QDate monday = today.addDays(1 - today.dayOfWeek());
    const QDate layDay = monday.addDays(8);
    const QString doc = code(QString::number(DemoLaidDocument), 8);
    const QString layer = vendorId(Installer);
    const QString cust = customerId(1);
    rows.add(QStringLiteral("UPDATE ITEM SET COST_A = 14, COST_B = 13, COST_C = 12, COST_D = 11, COST_E = 10, "
                            "BUFFCOST_A = 15, BUFFCOST_B = 14, BUFFCOST_C = 13, BUFFCOST_D = 12, BUFFCOST_E = 11 "
                            "WHERE ITEM = :item"),
             {{QStringLiteral("item"), itemCode("LAB-CARPET")}});
    rows.add(QStringLiteral("UPDATE Vend SET COST_CODE = 'B' WHERE ID = :id"), {{QStringLiteral("id"), layer}});
    // Its own job, so that the document editor's find and tree reach it,
    // and a cost centre, so that it saves.
    const QString job = code(QStringLiteral("4503"), IdWidth);
    rows.insert(QStringLiteral("JOBS"), {{"JOBNO", job}, {"DESC", QStringLiteral("Kowhai Street carpet")}});
    QVariantMap laid = orderHeader(doc, cust, QStringLiteral("Hemi Walker"), today.addDays(-2), false, 234800, 35220, 129600);
    laid.insert(QStringLiteral("ONACCOUNT"), true);
    laid.insert(QStringLiteral("LAYDATE"), layDay);
    laid.insert(QStringLiteral("SHIPTO1"), QStringLiteral("14 Kowhai Street"));
    laid.insert(QStringLiteral("JOBNO"), job);
    laid.insert(QStringLiteral("COSTCENTER"), CostCentres[2]);
    rows.insert(QStringLiteral("OE"), laid);
    const struct {
        int rec;
        const char *item, *desc;
        double qty;
        qint64 price, cost;
        bool laid;
    } lines[] = {{1, "HARBOUR-NAVY", "Harbour Nylon Cut Pile 3.66m Navy", 20, 9900, 4800, true},
                 {2, "LAB-CARPET", "Carpet laying per m2", 20, 1400, 1400, true},
                 {3, "LAB-VINYL", "Vinyl laying per m2", 4, 2200, 1400, false}};
    for (const auto &l : lines) {
        QVariantMap line{{"NUMBER", doc},
                         {"TYPE", QStringLiteral("O")},
                         {"RECORDNO", l.rec},
                         {"ListOrder", l.rec},
                         {"ITEM", itemCode(l.item)},
                         {"DESC", QLatin1String(l.desc)},
                         {"QTYORDER", l.qty},
                         {"QTYSHIP", l.qty},
                         {"PRICE", cents(l.price)},
                         {"EXTEND", cents(qint64(l.price * l.qty))},
                         {"COST", cents(l.cost)},
                         {"SalesCost", cents(l.cost)},
                         {"TAXABLE", QStringLiteral("S")}};
        if (l.laid) {
            line.insert(QStringLiteral("ParentVend"), layer);
            line.insert(QStringLiteral("LayDate"), layDay);
            line.insert(QStringLiteral("LayTime"), 480);
        }
        rows.insert(QStringLiteral("OEDet"), line);
    }
    rows.insert(QStringLiteral("OENOTE"), {{"NUMBER", doc}, {"TYPE", QStringLiteral("O")},
                                           {"LayDesc", QStringLiteral("Uplift old floor\r\nLay underlay\r\nLay carpet")}});
    rows.insert(QStringLiteral("Booking"),
                {{"ID", QStringLiteral("LB0001")}, {"VENDID", layer}, {"CUSTID", cust}, {"BEGDATE", layDay},
                 {"ENDDATE", layDay}, {"STARTTIME", 480}, {"FINISHTIME", 720},
                 {"TODO", QStringLiteral("Uplift old floor\r\nLay underlay\r\nLay carpet")}, {"OEINV", doc},
                 {"OEDT", QStringLiteral("O")}, {"Confirmed", false}, {"PaidFor", false}});
    rows.insert(QStringLiteral("Booking"),
                {{"ID", QStringLiteral("LB0002")}, {"VENDID", vendorId(Measurer)}, {"CUSTID", cust},
                 {"BEGDATE", monday.addDays(7)}, {"ENDDATE", monday.addDays(7)}, {"STARTTIME", 540}, {"FINISHTIME", 600},
                 {"TODO", QStringLiteral("Check subfloor")}, {"OEINV", doc}, {"OEDT", QStringLiteral("O")},
                 {"Confirmed", true}, {"PaidFor", false}});
    rows.insert(QStringLiteral("BookingHist"),
                {{"ID", QStringLiteral("LH0001")}, {"VENDID", layer}, {"CUSTID", cust}, {"BEGDATE", monday.addDays(2)},
                 {"ENDDATE", monday.addDays(2)}, {"STARTTIME", 780}, {"FINISHTIME", 900},
                 {"TODO", QStringLiteral("Lay carpet")}, {"Confirmed", false}, {"Deleted", true}, {"PaidFor", false}});
    rows.insert(QStringLiteral("BookingAct"), {{"BKHistID", QStringLiteral("LH0001")},
                                               {"Date", QDateTime(today.addDays(-1), QTime(9, 30))},
                                               {"TransCode", QStringLiteral("D")},
                                               {"Desc", QStringLiteral("Booking deleted")},
                                               {"UserName", QStringLiteral("ADMIN")}});
}

// Last month's finished jobs, still live, for the purge to history: a
// measure and an installation of two customers, each with its activity.
void addLastMonthsBookings(DemoRows &rows, const QDate &today)
{
    const QDate first = QDate(today.year(), today.month(), 1).addMonths(-1);
    const struct {
        const char *id;
        int vendor, customer, day, start, finish;
        const char *todo;
    } jobs[] = {{"PM0001", Measurer, 3, 4, 540, 600, "Measure the lounge"},
                {"PM0002", Installer, 3, 11, 480, 720, "Lay the lounge carpet"},
                {"PM0003", Installer, 4, 18, 780, 1020, "Lay the bedroom carpet"}};
    for (const auto &j : jobs) {
        const QDate day = first.addDays(j.day);
        rows.insert(QStringLiteral("Booking"),
                    {{"ID", QLatin1String(j.id)}, {"VENDID", vendorId(j.vendor)}, {"CUSTID", customerId(j.customer)},
                     {"BEGDATE", day}, {"ENDDATE", day}, {"STARTTIME", j.start}, {"FINISHTIME", j.finish},
                     {"TODO", QLatin1String(j.todo)}, {"Confirmed", true}, {"PaidFor", true}});
        rows.insert(QStringLiteral("BookingAct"), {{"BKID", QLatin1String(j.id)},
                                                   {"Date", QDateTime(day.addDays(-7), QTime(10, 0))},
                                                   {"TransCode", QStringLiteral("A")},
                                                   {"Desc", QStringLiteral("Booking added")},
                                                   {"UserName", QStringLiteral("ADMIN")}});
    }
}

// Tomorrow's booking sheet and the Scheduler's reports: an order booked for
// the tiler tomorrow with his carpet and a note of 60 characters, a job for
// the generic layer tomorrow, a Monday to Wednesday job next week, a job
// booked against an invoice and an order whose laminate is short on hand.
// Carpet counts as a main product, so it shows on the details sheet.
constexpr int DemoSheetDocument = 7401;

void addSchedulerReportBookings(DemoRows &rows, const QDate &today)
{
    const QDate tomorrow = today.addDays(1);
    const QDate monday = today.addDays(8 - today.dayOfWeek());
    // The tiler, not the first contractor: a new user's down time for him
    // on the coming days would clash with these.
    const QString layer = vendorId(Tiler);
    const QString cust = customerId(2);
    const QString doc = code(QString::number(DemoSheetDocument), 8);
    rows.add(QStringLiteral("UPDATE ITEMCLASS SET MAINPROD = TRUE WHERE CLASS = :c"), {{QStringLiteral("c"), QStringLiteral("CPT")}});
    QVariantMap order = orderHeader(doc, cust, QStringLiteral("Hemi Walker"), today.addDays(-3), false, 0, 0, 0);
    order.insert(QStringLiteral("SHIPTO1"), QStringLiteral("Harbourview Apartments"));
    order.insert(QStringLiteral("SHIPTO2"), QStringLiteral("3 Quay Street"));
    order.insert(QStringLiteral("SHIPTO3"), QStringLiteral("Auckland Central"));
    order.insert(QStringLiteral("COSTCENTER"), CostCentres[2]);
    rows.insert(QStringLiteral("OE"), order);
    const struct {
        int rec;
        const char *item, *desc;
        double qty;
    } lines[] = {{1, "ASPEN-OAT", "Aspen Wool Loop 3.66m Oatmeal", 24},
                 {2, "LAM-OAK8", "Laminate 8mm Natural Oak 2.22m2 box", 80}};
    for (const auto &l : lines)
        rows.insert(QStringLiteral("OEDet"), {{"NUMBER", doc},
                                              {"TYPE", QStringLiteral("O")},
                                              {"RECORDNO", l.rec},
                                              {"ListOrder", l.rec},
                                              {"ITEM", itemCode(l.item)},
                                              {"DESC", QLatin1String(l.desc)},
                                              {"QTYORDER", l.qty},
                                              {"QTYSHIP", l.qty},
                                              {"ParentVend", layer},
                                              {"TAXABLE", QStringLiteral("S")}});
    const auto booking = [&](const char *id, const QString &vend, const QDate &from, const QDate &to, int start,
                             int finish, const char *note, const char *todo, const QString &oeInv, const char *oeDt) {
        QVariantMap row{{"ID", QLatin1String(id)}, {"VENDID", vend},          {"CUSTID", cust},
                        {"BEGDATE", from},         {"ENDDATE", to},           {"STARTTIME", start},
                        {"FINISHTIME", finish},    {"NOTE", QLatin1String(note)}, {"TODO", QLatin1String(todo)},
                        {"Confirmed", true},       {"PaidFor", false}};
        if (!oeInv.isEmpty()) {
            row.insert(QStringLiteral("OEINV"), oeInv);
            row.insert(QStringLiteral("OEDT"), QLatin1String(oeDt));
        }
        rows.insert(QStringLiteral("Booking"), row);
    };
    // The tiler's mornings this week and next hold the week view's
    // bookings: these follow them, tomorrow's last, so that no day books him
    // twice (on a Sunday tomorrow is the three-day job's first day).
    booking("RS0001", layer, tomorrow, tomorrow, 900, 1020, "Park in the basement and bring the long knee kicker, thanks.",
            "Lay the lounge carpet\r\nLay the laminate in the hall", doc, "O");
    booking("RS0002", vendorId(GenericLayer), tomorrow, tomorrow, 780, 900, "Any layer will do", "Lay the bedroom carpet",
            {}, "");
    booking("RS0003", layer, monday, monday.addDays(2), 720, 900, "Three days on site",
            "Tile the ensuite, laundry and kitchen", {}, "");
    // On the generic layer: the installer's own week, his down time and a
    // new user's down time for the first contractor leave him no free day
    // that is the day after tomorrow whatever the weekday.
    booking("RS0004", vendorId(GenericLayer), today.addDays(2), today.addDays(2), 780, 960, "Invoiced job, back to finish the edges",
            "Finish the edges", code(QStringLiteral("7402"), 8), "I");
}

enum class Trade { Flooring, Window, Labour, Expense };

struct Item {
    const char *code, *desc;
    TItemType type;
    const char *unit;
    int vendor;          // index into Vendors
    const char *parent;  // the product of a roll, short end or sample
    const char *family, *colour;
    qint64 retail, cost; // cents
    double onHand;
    Trade trade;
    const char *dyeLot = nullptr, *rollNo = nullptr;
};

const Item Items[] = {
    // Broadloom carpet and sheet vinyl, sold by the lineal metre off the roll.
    {"ASPEN-OAT", "Aspen Wool Loop 3.66m Oatmeal", itProduct, "MTR", 0, nullptr, "ASPEN", "OATMEAL", 14900, 7850, 0, Trade::Flooring},
    {"TASMAN-SLATE", "Tasman Wool Twist 3.66m Slate", itProduct, "MTR", 0, nullptr, "TASMAN", "SLATE", 12900, 6600, 0, Trade::Flooring},
    {"HARBOUR-NAVY", "Harbour Nylon Cut Pile 3.66m Navy", itProduct, "MTR", 0, nullptr, "HARBOUR", "NAVY", 9900, 4800, 0, Trade::Flooring},
    {"KAURI-SAND", "Kauri SD Nylon Loop 4m Sand", itProduct, "MTR", 0, nullptr, "KAURI", "SAND", 7900, 3650, 0, Trade::Flooring},
    {"VIN-NATOAK", "Cushion Vinyl 3.66m Natural Oak", itProduct, "MTR", 1, nullptr, "CUSHION VINYL", "NATURAL OAK", 6900, 3100, 0,
     Trade::Flooring},
    {"R-ASPEN-01", "Aspen Wool Loop 3.66m Oatmeal", itRollStock, "MTR", 0, "ASPEN-OAT", "ASPEN", "OATMEAL", 14900, 7850, 30.0,
     Trade::Flooring, "DL4471", "TCM-118204"},
    {"R-TASMAN-01", "Tasman Wool Twist 3.66m Slate", itRollStock, "MTR", 0, "TASMAN-SLATE", "TASMAN", "SLATE", 12900, 6600, 25.5,
     Trade::Flooring, "DL3982", "TCM-117751"},
    {"R-VINOAK-01", "Cushion Vinyl 3.66m Natural Oak", itRollStock, "MTR", 1, "VIN-NATOAK", "CUSHION VINYL", "NATURAL OAK", 6900,
     3100, 18.0, Trade::Flooring, "B2209", "SCF-40412"},
    {"S-HARBOUR-01", "Harbour Cut Pile Navy 3.2m end", itShortEnd, "MTR", 0, "HARBOUR-NAVY", "HARBOUR", "NAVY", 6900, 4800,
     3.2, Trade::Flooring, "DL4102", "TCM-116930"},
    {"Z-ASPEN-OAT", "Aspen Wool Loop Oatmeal sample", itSample, "EACH", 0, "ASPEN-OAT", "ASPEN", "OATMEAL", 2500, 0, 2.0,
     Trade::Flooring},
    {"Z-TASMAN-SLATE", "Tasman Wool Twist Slate sample", itSample, "EACH", 0, "TASMAN-SLATE", "TASMAN", "SLATE", 2500, 0,
     2.0, Trade::Flooring},
    // Underlay, hard flooring and accessories held as stock items.
    {"UND-RUBBER11", "Rubber Waffle Underlay 11mm", itStockItem, "M2", 2, nullptr, "UNDERLAY", "", 1650, 820, 240.0, Trade::Flooring},
    {"UND-FOAM10", "Bonded Foam Underlay 10mm", itStockItem, "M2", 2, nullptr, "UNDERLAY", "", 1150, 540, 310.0, Trade::Flooring},
    {"LAM-OAK8", "Laminate 8mm Natural Oak 2.22m2 box", itStockItem, "BOX", 1, nullptr, "LAMINATE", "NATURAL OAK", 7990, 4200, 64.0,
     Trade::Flooring},
    {"LAM-WALNUT12", "Laminate 12mm Smoked Walnut 1.48m2", itStockItem, "BOX", 1, nullptr, "LAMINATE", "SMOKED WALNUT", 8990, 4850,
     40.0, Trade::Flooring},
    {"LVP-GREYASH", "Vinyl Plank Grey Ash 2.2m2 box", itStockItem, "BOX", 1, nullptr, "VINYL PLANK", "GREY ASH", 9490, 5100, 52.0,
     Trade::Flooring},
    {"TILE-CHAR50", "Carpet Tile 50x50 Charcoal 5m2 box", itStockItem, "BOX", 0, nullptr, "CARPET TILE", "CHARCOAL", 18900, 10400,
     30.0, Trade::Flooring},
    {"GRIPPER-LM", "Gripper Strip per lineal metre", itStockItem, "LM", 2, nullptr, "ACCESSORIES", "", 350, 120, 600.0,
     Trade::Flooring},
    {"TRACK-ALU", "Aluminium Curtain Track per metre", itStockItem, "LM", 4, nullptr, "CURTAIN TRACK", "SILVER", 2400, 1050, 85.0,
     Trade::Window},
    // Bendable track cut to each window and laid out in the track designer.
    {"TRACK-BAY", "Bendable Bay Curtain Track per m", itProduct, "MTR", 4, nullptr, "CURTAIN TRACK", "WHITE", 3200, 1400, 0,
     Trade::Window},
    // Blinds and curtains made to measure for each job.
    {"BLD-ROLLER-BO", "Roller Blind Blockout MTM", itNonInventory, "EACH", 3, nullptr, "ROLLER BLIND", "", 24500,
     11800, 0, Trade::Window},
    {"BLD-VENET50", "Venetian Blind 50mm Basswood MTM", itNonInventory, "EACH", 3, nullptr, "VENETIAN BLIND", "", 38900, 19500, 0,
     Trade::Window},
    {"BLD-VERT89", "Vertical Blind 89mm Fabric MTM", itNonInventory, "EACH", 3, nullptr, "VERTICAL BLIND", "", 29500, 14200, 0,
     Trade::Window},
    {"CUR-SHEER-WHT", "Sheer Curtain Fabric 300cm White", itNonInventory, "MTR", 4, nullptr, "SHEER FABRIC", "WHITE", 4500, 1900, 0,
     Trade::Window},
    {"CUR-PINCH-LND", "Lined Pinch-Pleat Curtains MTM", itNonInventory, "EACH", 4, nullptr, "CURTAINS", "", 89500, 41000, 0,
     Trade::Window},
    // Stocked, but priced by the supplier for each order: its cost is typed
    // on the purchase-order line.
    {"CUR-TIEBACK-BR", "Brass Curtain Tie-back, per order", itStockItem, "EACH", 4, nullptr, "CURTAINS", "", 6500, 0,
     0, Trade::Window},
    // Work done by the installer.
    {"LAB-CARPET", "Carpet laying per m2", itLabour, "M2", Installer, nullptr, "LABOUR", "", 1400, 900, 0, Trade::Labour},
    {"LAB-VINYL", "Vinyl laying per m2", itLabour, "M2", Installer, nullptr, "LABOUR", "", 2200, 1400, 0, Trade::Labour},
    {"LAB-UPLIFT", "Uplift and dispose old floor per m2", itLabour, "M2", Installer, nullptr, "LABOUR", "", 600, 350, 0,
     Trade::Labour},
    {"LAB-BLINDFIT", "Blind fitting per blind", itLabour, "EACH", Installer, nullptr, "LABOUR", "", 3500, 2000, 0, Trade::Labour},
    {"LAB-MEASURE", "Measure and quote visit", itLabour, "EACH", Installer, nullptr, "LABOUR", "", 4900, 3000, 0, Trade::Labour},
    {"LAB-TILING", "Tile laying per m2", itLabour, "M2", Tiler, nullptr, "LABOUR", "", 4500, 2800, 0, Trade::Labour},
    // Bought for the business, never sold.
    {"EXP-FREIGHT", "Freight inwards", itExpenseItem, "EACH", 1, nullptr, "EXPENSES", "", 0, 0, 0, Trade::Expense},
    // A family of two colours in a class of its own, to regroup in the item
    // detail window.
    {"BERBER-SAND", "Berber Loop 4m Sand", itProduct, "MTR", 0, nullptr, "BERBER", "SAND", 8900, 4100, 0, Trade::Flooring},
    {"BERBER-STONE", "Berber Loop 4m Stone", itProduct, "MTR", 0, nullptr, "BERBER", "STONE", 8900, 4100, 0, Trade::Flooring},
};

struct ItemAccounts {
    const char *revenue, *inventory, *costOfSales;
};

ItemAccounts accountsOf(Trade t)
{
    switch (t) {
    case Trade::Flooring:
        return {"4000", "1300", "5000"};
    case Trade::Window:
        return {"4100", "1310", "5100"};
    case Trade::Labour:
        return {"4200", nullptr, "5200"};
    case Trade::Expense:
        break;
    }
    return {nullptr, nullptr, "6000"};
}

// Where an item sits in the catalogue: category, class and subclass.
struct Grouping {
    const char *prefix, *category, *cls, *subclass;
};

const Grouping Groupings[] = {
    {"ASPEN", "FLR", "CPT", "WOL"},   {"TASMAN", "FLR", "CPT", "WOL"},  {"R-ASPEN", "FLR", "CPT", "WOL"},
    {"R-TASMAN", "FLR", "CPT", "WOL"}, {"Z-ASPEN", "FLR", "CPT", "WOL"}, {"HARBOUR", "FLR", "CPT", "NYL"},
    {"S-HARBOUR", "FLR", "CPT", "NYL"}, {"KAURI", "FLR", "CPT", "NYL"}, {"VIN-", "FLR", "VIN", "SHT"},
    {"R-VINOAK", "FLR", "VIN", "SHT"}, {"UND-", "FLR", "UND", "GEN"},   {"LAM-", "FLR", "HRD", "LAM"},
    {"LVP-", "FLR", "HRD", "PLK"},     {"TILE-", "FLR", "CPT", "TIL"},  {"GRIPPER", "FLR", "ACC", "GEN"},
    {"TRACK", "WIN", "CUR", "HWR"},    {"BLD-", "WIN", "BLD", "MTM"},   {"CUR-", "WIN", "CUR", "FAB"},
    {"LAB-", "SVC", "LAB", "INS"},     {"EXP-", "OVH", "EXP", "GEN"},
    {"BERBER-", "FLR", "LOP", "WOL"},
};

Grouping groupingOf(const char *code)
{
    for (const Grouping &g : Groupings)
        if (QLatin1String(code).startsWith(QLatin1String(g.prefix)))
            return g;
    return {"", "OVH", "EXP", "GEN"};
}

void addCatalogue(DemoRows &rows)
{
    const char *const categories[][2] = {{"FLR", "Flooring"}, {"WIN", "Window Furnishings"}, {"SVC", "Services"},
                                         {"OVH", "Overheads"}};
    for (const auto &c : categories)
        rows.insert(QStringLiteral("ItemCat"), {{"CatID", QLatin1String(c[0])}, {"Descript", QLatin1String(c[1])}});
    const char *const classes[][2] = {{"CPT", "Carpet"},      {"VIN", "Vinyl"},     {"HRD", "Hard Flooring"},
                                      {"UND", "Underlay"},    {"ACC", "Accessories"}, {"BLD", "Blinds"},
                                      {"CUR", "Curtains"},    {"LAB", "Labour"},    {"EXP", "Expenses"},
                                      {"LOP", "Loop Pile"}};
    for (const auto &c : classes)
        rows.insert(QStringLiteral("ITEMCLASS"), {{"CLASS", QLatin1String(c[0])}, {"CLASSDESC", QLatin1String(c[1])}});
    const char *const subclasses[][2] = {{"WOL", "Wool"},     {"NYL", "Nylon"},   {"SHT", "Sheet"},
                                         {"LAM", "Laminate"}, {"PLK", "Plank"},   {"TIL", "Tiles"},
                                         {"GEN", "General"},  {"MTM", "Made to Measure"}, {"FAB", "Fabric"},
                                         {"HWR", "Hardware"}, {"INS", "Installation"}};
    for (const auto &c : subclasses)
        rows.insert(QStringLiteral("SUBCLASS"), {{"SUBCLASS", QLatin1String(c[0])}, {"CLASSDESC", QLatin1String(c[1])}});
}

// Something for the availability pages and the item pictures: a special
// running now, a roll held back for a customer, and a posted purchase order
// still to arrive.
constexpr int DemoPurchaseOrder = 5001;
constexpr int DemoReservation = 1;

void addStockActivity(DemoRows &rows, const QDate &today)
{
    QVariantMap sale{{"ITEM", itemCode("TASMAN-SLATE")},
                     {"STARTDT", today.addDays(-7)},
                     {"ENDDT", today.addDays(21)},
                     {"SALEDESC", QStringLiteral("Winter wool special")},
                     {"PricesAsValue", false},
                     {"CostsAsValue", false},
                     {"BuffsAsValue", false}};
    const double prices[] = {116.10, 110.30, 104.50, 98.70, 92.90};
    const char *levels = "ABCDE";
    for (int l = 0; l < 5; ++l) {
        const QChar x = QLatin1Char(levels[l]);
        sale.insert(QStringLiteral("PRICE_") + x, prices[l]);
        sale.insert(QStringLiteral("PER_") + x, 10.0);
        sale.insert(QStringLiteral("COST_") + x, 66.0);
        sale.insert(QStringLiteral("BUFF_") + x, 69.30);
    }
    rows.insert(QStringLiteral("SALE"), sale);

    rows.insert(QStringLiteral("IPReserve"), {{"RESERVENO", DemoReservation},
                                              {"ITEM", itemCode("R-ASPEN-01")},
                                              {"QUANTITY", 12.5},
                                              {"RESDATE", today},
                                              {"EXPIRYDATE", today.addDays(14)},
                                              {"NOTES", QStringLiteral("Held for the Marsh lounge and hall")},
                                              {"UserName", QStringLiteral("ADMIN")}});

    const QString po = code(QString::number(DemoPurchaseOrder), 10);
    rows.insert(QStringLiteral("IP"), {{"NUMBER", po},
                                       {"ID", vendorId(0)},
                                       {"TYPE", QString()},
                                       {"DATE", today.addDays(-3)},
                                       {"RequiredDate", today.addDays(10)},
                                       {"COST", cents(2 * 4 * 7850)},
                                       {"POSTED", true},
                                       {"PORECEIPT", false},
                                       {"CLOSED", false},
                                       {"CANCELED", false},
                                       {"PRINTED", true},
                                       {"GRPCUTS", true},
                                       {"RaisedBy", QStringLiteral("ADMIN")}});
    rows.insert(QStringLiteral("IPDet"), {{"NUMBER", po},
                                          {"TYPE", QString()},
                                          {"ITEM", itemCode("ASPEN-OAT")},
                                          {"DESC", QStringLiteral("Aspen Wool Loop 3.66m Oatmeal")},
                                          {"QTY", 30.0},
                                          {"COST", cents(7850)},
                                          {"EXTEND", cents(30 * 7850)},
                                          {"Taxable", QStringLiteral("S")},
                                          {"UOfM", QStringLiteral("MTR")},
                                          {"Factor", 1.0},
                                          {"CANCELLED", false},
                                          {"PaidFor", false}});
    // The item totals that go with them.
    rows.add(QStringLiteral("UPDATE ITEM SET RESERVED = 12.5 WHERE ITEM = :item"), {{QStringLiteral("item"), itemCode("R-ASPEN-01")}});
    rows.add(QStringLiteral("UPDATE ITEM SET ONORDER = 30 WHERE ITEM = :item"), {{QStringLiteral("item"), itemCode("ASPEN-OAT")}});
}

// Purchase orders in the states the stock order above is not in, over two
// vendors: unposted, a multi order, a return to the vendor, a back order with
// a line still to come, receipted, closed against the supplier's invoice and
// cancelled; with the dispatch methods and the warehouse they use.
constexpr int DemoStatePurchaseOrders = 7;

void addPurchaseOrderStates(DemoRows &rows, const QDate &today)
{
    // Their IDs are the database's own: 1 and 2, and 1, in a new dataset.
    rows.insert(QStringLiteral("IPDispatchMethods"), {{"Description", QStringLiteral("Road freight")}});
    rows.insert(QStringLiteral("IPDispatchMethods"), {{"Description", QStringLiteral("Courier")}});
    rows.insert(QStringLiteral("Warehouse"), {{"Description", QStringLiteral("Hornby warehouse")},
                                              {"Addr1", QStringLiteral("7 Parkhouse Road")},
                                              {"City", QStringLiteral("Christchurch")},
                                              {"Zip", QStringLiteral("8042")}});
    struct Order {
        int vendor;
        const char *type, *item, *desc, *unit;
        qint64 cost; // cents a unit
        double qty;
        bool posted, receipted, closed, docket, cancelled, rma;
        double backOrdered; // QtyRec of the line; 0 none
        int age;            // days before today
    };
    const Order orders[DemoStatePurchaseOrders] = {
        {1, "", "VIN-NATOAK", "Cushion Vinyl 3.66m Natural Oak", "MTR", 3100, 20, false, false, false, false, false, false, 0, 1},
        {1, "M", "VIN-NATOAK", "Cushion Vinyl 3.66m Natural Oak", "MTR", 3100, 12, true, false, false, false, false, false, 0, 5},
        {1, "", "VIN-NATOAK", "Cushion Vinyl 3.66m Natural Oak", "MTR", 3100, -4, true, false, false, false, false, true, 0, 8},
        {0, "", "TASMAN-SLATE", "Tasman Wool Twist 3.66m Slate", "MTR", 6600, 40, true, true, false, false, false, false, 15, 20},
        {0, "", "ASPEN-OAT", "Aspen Wool Loop 3.66m Oatmeal", "MTR", 7850, 10, true, true, true, false, false, false, 0, 40},
        {1, "", "VIN-NATOAK", "Cushion Vinyl 3.66m Natural Oak", "MTR", 3100, 8, true, true, true, true, false, false, 0, 60},
        {0, "", "TASMAN-SLATE", "Tasman Wool Twist 3.66m Slate", "MTR", 6600, 5, false, false, false, false, true, false, 0, 12},
    };
    for (int i = 0; i < DemoStatePurchaseOrders; ++i) {
        const Order &o = orders[i];
        const QString po = code(QString::number(DemoPurchaseOrder + 1 + i), 10);
        const qint64 extend = qint64(o.qty * double(o.cost));
        QVariantMap header{{"NUMBER", po},
                           {"ID", vendorId(o.vendor)},
                           {"TYPE", QLatin1String(o.type)},
                           {"DATE", today.addDays(-o.age)},
                           {"RequiredDate", today.addDays(7 - o.age)},
                           {"COST", cents(extend)},
                           {"POSTED", o.posted},
                           {"PORECEIPT", o.receipted},
                           {"CLOSED", o.closed},
                           {"APDOCKET", o.docket},
                           {"CANCELED", o.cancelled},
                           {"PRINTED", o.posted},
                           {"GRPCUTS", true},
                           {"RMA", o.rma},
                           {"RaisedBy", QStringLiteral("ADMIN")},
                           {"ExactDispatchDate", i % 2 == 0},
                           {"DispatchDate", today.addDays(3 - o.age)},
                           {"DispatchMethod", 1 + i % 2},
                           {"ShipMode", i == 1 ? 1 : 0}};
        if (i == 1)
            header.insert(QStringLiteral("WareHouseID"), 1);
        if (o.rma)
            header.insert(QStringLiteral("RMAPONo"), code(QString::number(DemoPurchaseOrder), 10));
        rows.insert(QStringLiteral("IP"), header);
        QVariantMap line{{"NUMBER", po},
                         {"TYPE", QLatin1String(o.type)},
                         {"ITEM", itemCode(o.item)},
                         {"DESC", QLatin1String(o.desc)},
                         {"QTY", o.qty},
                         {"COST", cents(o.cost)},
                         {"EXTEND", cents(extend)},
                         {"Taxable", QStringLiteral("S")},
                         {"UOfM", QLatin1String(o.unit)},
                         {"Factor", 1.0},
                         {"CANCELLED", o.cancelled},
                         {"PaidFor", o.docket},
                         {"QtyArrived", o.receipted ? o.qty - o.backOrdered : 0.0}};
        if (o.backOrdered > 0)
            line.insert(QStringLiteral("QtyRec"), o.qty - o.backOrdered);
        if (o.rma)
            line.insert(QStringLiteral("RMARoll"), itemCode("R-VINOAK-01"));
        rows.insert(QStringLiteral("IPDet"), line);
    }
}

// Orders raised for a customer's document: a posted order whose carpet line
// was cut three times, each cut on a line of one purchase order (cancelling
// one asks whether the whole line goes), and a receipted order for its
// blinds whose cost can still be corrected. The tie-back item is keyed at
// the supplier's price on the order line.
constexpr int DemoCutPurchaseOrder = DemoPurchaseOrder + 1 + DemoStatePurchaseOrders;
constexpr int DemoEditorPurchaseOrders = 2;
constexpr int DemoCutDocument = 7001;

void addCustomerPurchaseOrders(DemoRows &rows, const QDate &today)
{
    rows.add(QStringLiteral("UPDATE ITEM SET POPUP = TRUE WHERE ITEM = :item"), {{QStringLiteral("item"), itemCode("CUR-TIEBACK-BR")}});
    const QString doc = code(QString::number(DemoCutDocument), 8);
    rows.insert(QStringLiteral("OE"),
                orderHeader(doc, customerId(0), QStringLiteral("Hemi Walker"), today.addDays(-4), true, 297000, 44550, 144000));
    const QString cutPO = code(QString::number(DemoCutPurchaseOrder), 10);
    rows.insert(QStringLiteral("OEDet"), {{"NUMBER", doc},
                                          {"TYPE", QStringLiteral("O")},
                                          {"RECORDNO", 1},
                                          {"ListOrder", 1},
                                          {"ITEM", itemCode("HARBOUR-NAVY")},
                                          {"DESC", QStringLiteral("Harbour Nylon Cut Pile 3.66m Navy")},
                                          {"QTYSHIP", 30.0},
                                          {"PRICE", cents(9900)},
                                          {"EXTEND", cents(297000)},
                                          {"COST", cents(4800)},
                                          {"TAXABLE", QStringLiteral("S")},
                                          {"TaxableBuy", QStringLiteral("S")},
                                          {"PONUMBER", cutPO},
                                          {"POSTATUS", QStringLiteral("U")}});
    const struct {
        int number;
        int vendor;
        bool receipted;
        qint64 cost, tax; // cents, GST at 15 %
    } orders[DemoEditorPurchaseOrders] = {{DemoCutPurchaseOrder, 0, false, 144000, 21600},
                                          {DemoCutPurchaseOrder + 1, 3, true, 39000, 5850}};
    for (const auto &o : orders)
        rows.insert(QStringLiteral("IP"), {{"NUMBER", code(QString::number(o.number), 10)},
                                           {"ID", vendorId(o.vendor)},
                                           {"TYPE", QStringLiteral("P")},
                                           {"PONUMBER", doc},
                                           {"POTYPE", QStringLiteral("O")},
                                           {"DATE", today.addDays(-4)},
                                           {"RequiredDate", today.addDays(3)},
                                           {"COST", cents(o.cost)},
                                           {"FEDTAX", cents(o.tax)},
                                           {"POSTED", true},
                                           {"PORECEIPT", o.receipted},
                                           {"CLOSED", false},
                                           {"APDOCKET", false},
                                           {"CANCELED", false},
                                           {"PRINTED", true},
                                           {"GRPCUTS", true},
                                           {"RaisedBy", QStringLiteral("ADMIN")}});
    const char *const places[] = {"Lounge", "Hall", "Dining room"};
    for (int cut = 1; cut <= 3; ++cut) {
        rows.insert(QStringLiteral("ItemCuts"), {{"Type", QStringLiteral("O")},
                                                 {"LocnDesc", QLatin1String(places[cut - 1])},
                                                 {"Number", doc},
                                                 {"Item", itemCode("HARBOUR-NAVY")},
                                                 {"Quantity", 10.0},
                                                 {"ParentRec", 1.0},
                                                 {"CutID", 9100.0 + cut}});
        rows.insert(QStringLiteral("IPDet"), {{"NUMBER", cutPO},
                                              {"TYPE", QStringLiteral("P")},
                                              {"ITEM", itemCode("HARBOUR-NAVY")},
                                              {"DESC", QStringLiteral("Harbour Nylon Cut Pile 3.66m Navy")},
                                              {"QTY", 10.0},
                                              {"COST", cents(4800)},
                                              {"EXTEND", cents(48000)},
                                              {"FEDTAX", cents(720)},
                                              {"Taxable", QStringLiteral("S")},
                                              {"UOfM", QStringLiteral("MTR")},
                                              {"Factor", 1.0},
                                              {"CANCELLED", false},
                                              {"PaidFor", false},
                                              {"CUTID", 9100.0 + cut}});
    }
    rows.add(QStringLiteral("UPDATE ITEM SET ONORDER = 30 WHERE ITEM = :item"), {{QStringLiteral("item"), itemCode("HARBOUR-NAVY")}});
    // The blinds arrived; the supplier's invoice is still to come.
    rows.insert(QStringLiteral("IPDet"), {{"NUMBER", code(QString::number(DemoCutPurchaseOrder + 1), 10)},
                                          {"TYPE", QStringLiteral("P")},
                                          {"ITEM", itemCode("BLD-VENET50")},
                                          {"DESC", QStringLiteral("Venetian Blind 50mm Basswood MTM")},
                                          {"QTY", 2.0},
                                          {"COST", cents(19500)},
                                          {"EXTEND", cents(39000)},
                                          {"FEDTAX", cents(2925)},
                                          {"Taxable", QStringLiteral("S")},
                                          {"UOfM", QStringLiteral("EACH")},
                                          {"Factor", 1.0},
                                          {"CANCELLED", false},
                                          {"PaidFor", false},
                                          {"QtyArrived", 2.0}});
}

// Orders for the receipt wizard: the customer order above marked as the
// posting marks it (its document line waits on it, for the customer it was
// raised for), and a posted stock order of an underlay carried as a stock
// item, beside the ASPEN-OAT roll order, to receive in full.
constexpr int DemoReceiptPurchaseOrder = DemoCutPurchaseOrder + DemoEditorPurchaseOrders;
constexpr int DemoReceiptPurchaseOrders = 1;

void addReceiptPurchaseOrders(DemoRows &rows, const QDate &today)
{
    const QString cutPO = code(QString::number(DemoCutPurchaseOrder), 10);
    rows.add(QStringLiteral("UPDATE OEDet SET POSTATUS = 'P' WHERE PONUMBER = :po"), {{QStringLiteral("po"), cutPO}});
    rows.add(QStringLiteral("UPDATE IP SET CUSTID = :cust WHERE NUMBER = :po"),
             {{QStringLiteral("cust"), customerId(0)}, {QStringLiteral("po"), cutPO}});
    const QString po = code(QString::number(DemoReceiptPurchaseOrder), 10);
    rows.insert(QStringLiteral("IP"), {{"NUMBER", po},
                                       {"ID", vendorId(2)},
                                       {"TYPE", QString()},
                                       {"DATE", today.addDays(-2)},
                                       {"RequiredDate", today.addDays(5)},
                                       {"COST", cents(40 * 820)},
                                       {"POSTED", true},
                                       {"PORECEIPT", false},
                                       {"CLOSED", false},
                                       {"APDOCKET", false},
                                       {"CANCELED", false},
                                       {"PRINTED", true},
                                       {"GRPCUTS", true},
                                       {"RaisedBy", QStringLiteral("ADMIN")}});
    rows.insert(QStringLiteral("IPDet"), {{"NUMBER", po},
                                          {"TYPE", QString()},
                                          {"ITEM", itemCode("UND-RUBBER11")},
                                          {"DESC", QStringLiteral("Rubber Waffle Underlay 11mm")},
                                          {"QTY", 40.0},
                                          {"COST", cents(820)},
                                          {"EXTEND", cents(40 * 820)},
                                          {"Taxable", QStringLiteral("S")},
                                          {"UOfM", QStringLiteral("M2")},
                                          {"Factor", 1.0},
                                          {"BuffCost", cents(820)},
                                          {"CANCELLED", false},
                                          {"PaidFor", false}});
    rows.add(QStringLiteral("UPDATE ITEM SET ONORDER = 40 WHERE ITEM = :item"),
             {{QStringLiteral("item"), itemCode("UND-RUBBER11")}});
}

// What this month's posted roll sales and the stock-posting job (made by the
// dataset command through the order engine) cut from a roll or short end: the item is made with its
// stock before them, so that the engine's issue leaves it at `onHand`. The
// stock rows per location are the shop's after them: the engine keeps those
// only where the shop holds stock at several locations.
double cutThisMonth(const char *item)
{
    const std::pair<const char *, double> cuts[] = {
        {"R-ASPEN-01", 10 + 8}, {"R-TASMAN-01", 10}, {"R-VINOAK-01", 10}, {"S-HARBOUR-01", 6.4}};
    for (const auto &[code, qty] : cuts)
        if (qstrcmp(code, item) == 0)
            return qty;
    return 0;
}

void addItems(DemoRows &rows)
{
    const QString cc = CostCentres[0];
    const auto acct = [&cc](const char *natural) { return natural ? QVariant(account(cc, natural)) : QVariant(); };
    const char *levels = "ABCDE";
    const int percents[] = {100, 95, 90, 85, 80}; // retail, then trade and contract levels
    for (const Item &it : Items) {
        const ItemAccounts a = accountsOf(it.trade);
        const bool sold = it.type != itExpenseItem;
        const qint64 buffered = it.cost * 105 / 100; // sales cost carries a handling margin
        QVariantMap v{{"ITEM", itemCode(it.code)},
                      {"DESC", QLatin1String(it.desc)},
                      {"TYPE", int(it.type)},
                      {"UOFMSALES", QLatin1String(it.unit)},
                      {"UOFMORDERS", QLatin1String(it.unit)},
                      {"FACTOR", 1.0},
                      {"ONHAND", it.onHand + cutThisMonth(it.code)},
                      {"VENDOR", vendorId(it.vendor)},
                      {"PARENTITEM", it.parent ? QVariant(itemCode(it.parent)) : QVariant()},
                      {"SORTKEY", QLatin1String(it.family)},
                      {"SORTCOLOUR", text(it.colour)},
                      {"TAXABLE", sold ? QVariant(QStringLiteral("S")) : QVariant()},
                      {"TaxableBuy", QStringLiteral("S")},
                      {"COST", cents(it.cost)},
                      {"BUFFCOST", cents(buffered)},
                      {"PRICE", sold ? cents(it.cost * 110 / 100) : QVariant()},
                      {"REVACCT", acct(a.revenue)},
                      {"INVACCT", acct(a.inventory)},
                      {"COSACCT", acct(a.costOfSales)},
                      {"REVACCTS", acct(a.revenue)},
                      {"INVACCTS", acct(a.inventory)},
                      {"COSACCTS", acct(a.costOfSales)},
                      {"SUPPLYLOT", text(it.dyeLot)},
                      {"LOCALREFNO", text(it.rollNo)},
                      {"PAYCOMM", sold},
                      {"CommRate", it.trade == Trade::Flooring ? QVariant(FlooringScale)
                                   : it.trade == Trade::Window ? QVariant(WindowScale)
                                                               : QVariant()},
                      {"CANAPPRO", it.type == itSample},
                      {"DISCONTD", false},
                      {"POPUP", false},
                      {"USEXL", false},
                      {"NoOrdering", false}};
        const Grouping g = groupingOf(it.code);
        v.insert(QStringLiteral("Category"), QLatin1String(g.category));
        v.insert(QStringLiteral("CLASS"), QLatin1String(g.cls));
        v.insert(QStringLiteral("SUBCLASS"), QLatin1String(g.subclass));
        for (int l = 0; l < 5; ++l) {
            const QChar x = QLatin1Char(levels[l]);
            if (sold)
                v.insert(QStringLiteral("PRICE_") + x, level(it.retail, percents[l]));
            v.insert(QStringLiteral("COST_") + x, cents(it.cost));
            v.insert(QStringLiteral("BUFFCOST_") + x, cents(buffered));
        }
        // A contractor on his own cost code has his rate in that level.
        if (it.type == itLabour && QChar(QLatin1Char(Vendors[it.vendor].costCode[0])).toUpper() == QLatin1Char('C')) {
            v.insert(QStringLiteral("COST_C"), cents(it.cost * TilerRatePercent / 100));
            v.insert(QStringLiteral("BUFFCOST_C"), cents(buffered * TilerRatePercent / 100));
        }
        rows.insert(QStringLiteral("ITEM"), v);
    }
    // A preset for a lounge: carpet, underlay, gripper and laying.
    rows.insert(QStringLiteral("Presets"), {{"Descript", QStringLiteral("Lounge carpet, laid")}});
    const std::tuple<const char *, const char *, double> lounge[] = {
        {"TASMAN-SLATE", "Tasman Wool Twist 3.66m Slate", 6.5},
        {"UND-RUBBER11", "Rubber Waffle Underlay 11mm", 22},
        {"GRIPPER-LM", "Gripper Strip per lineal metre", 19},
        {"LAB-CARPET", "Carpet laying per m2", 22},
    };
    int order = 0;
    for (const auto &[item, desc, qty] : lounge)
        rows.add(QStringLiteral("INSERT INTO PresetDetails (PresetID, Item, Descript, Qty, PickItem, PickQty, ListOrder) "
                                "VALUES ((SELECT MAX(PresetID) FROM Presets WHERE Descript = :preset), :item, :desc, :qty, "
                                "FALSE, FALSE, :ord)"),
                 {{QStringLiteral("preset"), QStringLiteral("Lounge carpet, laid")},
                  {QStringLiteral("item"), itemCode(item)},
                  {QStringLiteral("desc"), QLatin1String(desc)},
                  {QStringLiteral("qty"), qty},
                  {QStringLiteral("ord"), ++order}});
    // Stock held per location sits at the default location.
    for (const Item &it : Items)
        if (IsStock(it.type) || IsStockItem(it.type) || IsShortEnd(it.type))
            rows.add(QStringLiteral("INSERT INTO ItemDet (Item, ItemLoc, Onhand) "
                                    "VALUES (:item, (SELECT ID FROM ItemLocations WHERE DefaultLoc = TRUE), :qty)"),
                     {{QStringLiteral("item"), itemCode(it.code)}, {QStringLiteral("qty"), it.onHand}});
}

// Order factors of items bought for stock, as the purchase-order editor
// costs them: ASPEN-OAT with one row (taken without asking), TASMAN-SLATE
// with two quantity bands of one unit (50 metres and over are cheaper) and
// a roll unit of 30 metres (so its entry asks which).
void addOrderFactors(DemoRows &rows)
{
    const struct {
        int id;
        const char *item, *unit, *desc;
        double factor, cost, buffCost, minQty, maxQty;
    } factors[] = {
        {9001, "ASPEN-OAT", "MTR", "Metre", 1, 78.50, 82.43, 0, 99999},
        {9002, "TASMAN-SLATE", "MTR", "Metre, under 50", 1, 66.00, 69.30, 0, 49.99},
        {9003, "TASMAN-SLATE", "MTR", "Metre, 50 and over", 1, 62.00, 65.10, 50, 99999},
        {9004, "TASMAN-SLATE", "ROLL", "Roll of 30 m", 30, 60.00, 63.00, 0, 99999},
    };
    for (const auto &f : factors)
        rows.insert(QStringLiteral("ItemFactors"), {{"FactorID", f.id},
                                                     {"Item", itemCode(f.item)},
                                                     {"UOFM", QLatin1String(f.unit)},
                                                     {"Descript", QLatin1String(f.desc)},
                                                     {"Factor", f.factor},
                                                     {"Cost", f.cost},
                                                     {"BuffCost", f.buffCost},
                                                     {"MinQty", f.minQty},
                                                     {"MaxQty", f.maxQty}});
}

// A system account of the demo: a company ("C") account on cost centre
// `cc`, named in the system row's column `sysColumn`.
struct DemoSysAcct {
    const char *natural, *desc, *type, *sysColumn;
};

void addSysAccounts(DemoRows &rows, const QString &cc, std::initializer_list<DemoSysAcct> accounts)
{
    for (const DemoSysAcct &a : accounts) {
        rows.insert(QStringLiteral("ACCT"), {{"Acct", account(cc, a.natural)},
                                             {"Desc", QLatin1String(a.desc)},
                                             {"Type", QLatin1String(a.type)},
                                             {"Class", QStringLiteral("C")},
                                             {"Header", false},
                                             {"InvAcct", false}});
        rows.addNoCheck(QStringLiteral("UPDATE Sys SET %1 = :a").arg(QLatin1String(a.sysColumn)),
                        {{QStringLiteral("a"), account(cc, a.natural)}});
    }
}

// Receivables for the Accounts Receivable postings, in the current AR
// period, journals printed: two posted invoices (in AR and the customers'
// balances), an AR invoice batch (an invoice with GST and a late charge)
// and a payment batch paying the posted invoices (cash, and a cheque with a
// discount) and putting money on account. The system accounts the payment
// posting needs (AR holding, AR discount, petty cash, late charges,
// suspense) come with them.
void addARBatches(DemoRows &rows)
{
    const QString cc = CostCentres[0];
    addSysAccounts(rows, cc, {{"1010", "Petty Cash", "AS", "PtyCshAcct"},
                              {"1150", "AR Holding - Undeposited Funds", "AS", "ARHOLDACCT"},
                              {"4300", "Late Charges", "IN", "LATEACCT"},
                              {"4900", "Discounts Given", "IN", "ARDISCACCT"},
                              {"9990", "Suspense", "AS", "SUSPACCT"}});
    for (int i = 0; i < 4; ++i)
        rows.addNoCheck(QStringLiteral("INSERT INTO CustBal (CUSTID) SELECT :id WHERE NOT EXISTS "
                                       "(SELECT 1 FROM CustBal WHERE CUSTID = :id)"),
                        {{QStringLiteral("id"), customerId(i)}});

    // Posted invoices, owed in the current bucket.
    struct Posted {
        int customer;
        const char *reference, *invNo, *desc;
        qint64 amount;
    };
    for (const Posted &p : {Posted{0, "DAR101", "AR1001", "Carpet supplied and laid, lounge", 23000},
                            Posted{1, "DAR102", "AR1002", "Roller blinds, office", 15000}}) {
        rows.addNoCheck(QStringLiteral("INSERT INTO AR (ID, REFERENCE, INVNO, [DATE], [DESC], BAL, AMT, [TYPE], BATCH, Due) "
                                       "SELECT :id, :ref, :inv, P.[START], :desc, :amt, :amt, 'IN', 'DEMO', P.[END] "
                                       "FROM Sys S INNER JOIN PERIODS P ON P.PERIOD = S.ARPERIOD"),
                        {{QStringLiteral("id"), customerId(p.customer)}, {QStringLiteral("ref"), QLatin1String(p.reference)},
                         {QStringLiteral("inv"), QLatin1String(p.invNo)}, {QStringLiteral("desc"), QLatin1String(p.desc)},
                         {QStringLiteral("amt"), cents(p.amount)}});
        rows.addNoCheck(QStringLiteral("UPDATE CustBal SET [CURRENT] = COALESCE([CURRENT], 0) + :amt, "
                                       "BALANCE = COALESCE(BALANCE, 0) + :amt WHERE CUSTID = :id AND EXISTS (SELECT 1 "
                                       "FROM AR WHERE REFERENCE = :ref)"),
                        {{QStringLiteral("id"), customerId(p.customer)}, {QStringLiteral("amt"), cents(p.amount)},
                         {QStringLiteral("ref"), QLatin1String(p.reference)}});
    }

    const auto header = [&](const QString &batch, const char *type, const char *desc, qint64 total) {
        rows.addNoCheck(QStringLiteral("INSERT INTO BATCHTTL (BATCH, BATCHTYPE, PERIOD, [DATE], [DESC], TOTAL, DEBITS, "
                                       "CREDITS, CLOSING, PRNJRNL, PRINTED) SELECT :b, :t, S.ARPERIOD, P.[START], :d, :total, "
                                       "0, 0, FALSE, TRUE, TRUE FROM Sys S INNER JOIN PERIODS P ON P.PERIOD = S.ARPERIOD"),
                        {{QStringLiteral("b"), batch}, {QStringLiteral("t"), QLatin1String(type)},
                         {QStringLiteral("d"), QLatin1String(desc)}, {QStringLiteral("total"), cents(total)}});
        rows.addNoCheck(QStringLiteral("UPDATE Sys SET NEXTBATCH = NEXTBATCH + 1 "
                                       "WHERE EXISTS (SELECT 1 FROM BATCHTTL WHERE BATCH = :b)"),
                        {{QStringLiteral("b"), batch}});
    };

    // The AR invoice batch: an invoice with GST and a late charge.
    const QString arBatch = code(QStringLiteral("2"), 8);
    header(arBatch, "AR", "Sundry invoices and late charges", 24250);
    struct Doc {
        int customer;
        const char *reference, *invNo, *type, *desc;
        qint64 amount;
        int order;
    };
    struct DetLine {
        const char *reference, *natural, *desc, *taxCode;
        qint64 amount;
        int order;
    };
    for (const Doc &d : {Doc{3, "DAB001", "AR1003", "IN", "Sample boards and measure fee", 23000, 1},
                         Doc{0, "DAB002", "LC1001", "LC", "Late charge on overdue account", 1250, 2}})
        rows.addNoCheck(QStringLiteral("INSERT INTO ARBatch (BATCH, ID, REFERENCE, INVNO, [DESC], [DATE], Due, AMT, BAL, "
                                       "[TYPE], OEDT, ListOrder) SELECT :b, :id, :ref, :inv, :desc, P.[START], P.[END], "
                                       ":amt, :amt, :type, '', :ord FROM Sys S INNER JOIN PERIODS P ON P.PERIOD = S.ARPERIOD"),
                        {{QStringLiteral("b"), arBatch}, {QStringLiteral("id"), customerId(d.customer)},
                         {QStringLiteral("ref"), QLatin1String(d.reference)}, {QStringLiteral("inv"), QLatin1String(d.invNo)},
                         {QStringLiteral("desc"), QLatin1String(d.desc)}, {QStringLiteral("amt"), cents(d.amount)},
                         {QStringLiteral("type"), QLatin1String(d.type)}, {QStringLiteral("ord"), d.order}});
    for (const DetLine &l : {DetLine{"DAB001", "4000", "Sample boards and measure fee", "S", 20000, 1},
                             DetLine{"DAB001", "2200", "GST", "S", 3000, 2},
                             DetLine{"DAB002", "4300", "Late charge", "E", 1250, 1}})
        rows.addNoCheck(QStringLiteral("INSERT INTO ARBtchDT (REFERENCE, BATCH, [DATE], ACCT, [DESC], AMOUNT, TAXCODE, SOURCE, "
                                       "USERNAME, ListOrder) SELECT :ref, :b, P.[START], :acct, :desc, :amt, :tax, 'AR', "
                                       "'ADMIN', :ord FROM Sys S INNER JOIN PERIODS P ON P.PERIOD = S.ARPERIOD"),
                        {{QStringLiteral("ref"), QLatin1String(l.reference)}, {QStringLiteral("b"), arBatch},
                         {QStringLiteral("acct"), account(cc, l.natural)}, {QStringLiteral("desc"), QLatin1String(l.desc)},
                         {QStringLiteral("amt"), cents(l.amount)}, {QStringLiteral("tax"), QLatin1String(l.taxCode)},
                         {QStringLiteral("ord"), l.order}});

    // The payment batch ("PA"): cash and a cheque with a discount paying the
    // posted invoices, and cash taken on account.
    const QString paBatch = code(QStringLiteral("3"), 8);
    header(paBatch, "PA", "Counter payments", 29000);
    struct Pay {
        int customer;
        const char *reference, *type, *check;
        qint64 amount;
        const char *arRef, *invNo;
        qint64 discountCents;
        bool fromPosted;
        int order;
    };
    for (const Pay &p : {Pay{0, "DPA001", "A", "R-1001", 10000, "DAR101", "AR1001", 0, true, 1},
                         Pay{1, "DPA002", "C", "004512", 14000, "DAR102", "AR1002", 1000, true, 2},
                         Pay{2, "DPA003", "A", "R-1002", 5000, "DUN001", "", 0, false, 3}}) {
        rows.addNoCheck(QStringLiteral("INSERT INTO PAYMENTS (BATCH, REFERENCE, ID, [TYPE], [CHECK], AMOUNT, [DATE], HOLD, "
                                       "ListOrder) SELECT :b, :ref, :id, :type, :chk, :amt, P.[START], FALSE, :ord "
                                       "FROM Sys S INNER JOIN PERIODS P ON P.PERIOD = S.ARPERIOD"),
                        {{QStringLiteral("b"), paBatch}, {QStringLiteral("ref"), QLatin1String(p.reference)},
                         {QStringLiteral("id"), customerId(p.customer)}, {QStringLiteral("type"), QLatin1String(p.type)},
                         {QStringLiteral("chk"), QLatin1String(p.check)}, {QStringLiteral("amt"), cents(p.amount)},
                         {QStringLiteral("ord"), p.order}});
        rows.addNoCheck(QStringLiteral("INSERT INTO PAYDET (PAYREF, ARREF, INVNO, PDTODAY, DISCOUNT, FROMPOSTED, OEDT, "
                                       "ListOrder, DetailID) SELECT :ref, :arref, :inv, :amt, :disc, :posted, '', 1, :ord "
                                       "FROM PAYMENTS WHERE REFERENCE = :ref"),
                        {{QStringLiteral("ref"), QLatin1String(p.reference)}, {QStringLiteral("arref"), QLatin1String(p.arRef)},
                         {QStringLiteral("inv"), QLatin1String(p.invNo)}, {QStringLiteral("amt"), cents(p.amount)},
                         {QStringLiteral("disc"), cents(p.discountCents)}, {QStringLiteral("posted"), p.fromPosted},
                         {QStringLiteral("ord"), p.order}});
    }
}

// The header of a payables invoice batch in the AP period, dated at its
// start.
void addAPBatchHeader(DemoRows &rows, const QString &batch, const QString &desc, qint64 totalCents, bool journalPrinted)
{
    rows.addNoCheck(QStringLiteral("INSERT INTO BATCHTTL (BATCH, BATCHTYPE, PERIOD, [DATE], [DESC], TOTAL, DEBITS, CREDITS, "
                                   "CLOSING, PRNJRNL, PRINTED) SELECT :b, 'AP', S.APPERIOD, P.[START], :d, :total, 0, 0, "
                                   "FALSE, :printed, FALSE FROM Sys S INNER JOIN PERIODS P ON P.PERIOD = S.APPERIOD"),
                    {{QStringLiteral("b"), batch}, {QStringLiteral("d"), desc}, {QStringLiteral("total"), cents(totalCents)},
                     {QStringLiteral("printed"), journalPrinted}});
}

// An invoice of a demo payables batch, and one of its distribution lines
// (a debit), in cents.
struct DemoAPInvoice {
    int vendor;
    const char *reference, *invNo, *desc;
    qint64 amount, discount;
    int order;
};
struct DemoAPLine {
    const char *reference, *natural, *desc, *taxCode;
    qint64 amount;
    int order;
};

// The invoices of payables batch `batch`, dated in the AP period, then
// their lines on cost centre `cc`.
void addAPInvoices(DemoRows &rows, const QString &batch, const QString &cc, std::initializer_list<DemoAPInvoice> invoices,
                   std::initializer_list<DemoAPLine> lines)
{
    for (const DemoAPInvoice &i : invoices)
        rows.addNoCheck(QStringLiteral("INSERT INTO APBatch (BATCH, ID, REFERENCE, INVNO, [DESC], [DATE], DUEDATE, AMT, DISCOUNT, "
                                       "BAL, [TYPE], ENTITY, FullInv, ListOrder, HasPO) SELECT :b, :id, :ref, :inv, :desc, "
                                       "P.[START], P.[END], :amt, :disc, :bal, 'IN', '', :amt, :ord, FALSE FROM Sys S "
                                       "INNER JOIN PERIODS P ON P.PERIOD = S.APPERIOD"),
                        {{QStringLiteral("b"), batch}, {QStringLiteral("id"), vendorId(i.vendor)},
                         {QStringLiteral("ref"), QLatin1String(i.reference)}, {QStringLiteral("inv"), QLatin1String(i.invNo)},
                         {QStringLiteral("desc"), QLatin1String(i.desc)}, {QStringLiteral("amt"), cents(i.amount)},
                         {QStringLiteral("disc"), cents(i.discount)}, {QStringLiteral("bal"), cents(i.amount - i.discount)},
                         {QStringLiteral("ord"), i.order}});
    for (const DemoAPLine &l : lines)
        rows.addNoCheck(QStringLiteral("INSERT INTO APBtchDT (REFERENCE, BATCH, [DATE], ACCT, [DESC], AMOUNT, DRCR, TAXCODE, SOURCE, "
                                       "USERNAME, ListOrder, IPDetID, IPDetExtraID, IsExtraCharge) SELECT :ref, :b, P.[START], "
                                       ":acct, :desc, :amt, 'D', :tax, 'AP', 'ADMIN', :ord, 0, 0, FALSE FROM Sys S "
                                       "INNER JOIN PERIODS P ON P.PERIOD = S.APPERIOD"),
                        {{QStringLiteral("ref"), QLatin1String(l.reference)}, {QStringLiteral("b"), batch},
                         {QStringLiteral("acct"), account(cc, l.natural)}, {QStringLiteral("desc"), QLatin1String(l.desc)},
                         {QStringLiteral("amt"), cents(l.amount)}, {QStringLiteral("tax"), QLatin1String(l.taxCode)},
                         {QStringLiteral("ord"), l.order}});
}

// The payables invoice batch ("AP"), journal printed, in the AP period: a
// supplier's invoice with GST and another taken with a prompt-payment
// discount.
void addAPBatch(DemoRows &rows)
{
    const QString cc = CostCentres[0];
    const QString batch = code(QStringLiteral("5"), 8);
    addAPBatchHeader(rows, batch, QStringLiteral("Supplier invoices"), 34500, true);
    rows.addNoCheck(QStringLiteral("UPDATE Sys SET NEXTBATCH = NEXTBATCH + 1 WHERE EXISTS (SELECT 1 FROM BATCHTTL WHERE BATCH = :b)"),
                    {{QStringLiteral("b"), batch}});
    addAPInvoices(rows, batch, cc, {DemoAPInvoice{0, "DAP001", "TM-4410", "Carpet, broadloom roll", 23000, 0, 1},
                                    DemoAPInvoice{1, "DAP002", "SC-2207", "Vinyl planks, prompt payment", 11500, 500, 2}},
                  {DemoAPLine{"DAP001", "5000", "Carpet, broadloom roll", "S", 20000, 1},
                   DemoAPLine{"DAP001", "2210", "GST", "S", 3000, 2},
                   DemoAPLine{"DAP002", "5000", "Vinyl planks", "E", 11000, 1}});
}

// One line of a demo GL batch, in cents.
struct DemoGLLine {
    const char *natural;
    qint64 debitCents, creditCents;
    const char *desc, *taxCode;
};

// A GL batch `number` in the current GL period, dated at its start, with
// `lines` in order; it takes the next batch number. Without a system row
// and its period there is none. Answers each line's account.
QStringList addDemoGLBatch(DemoRows &rows, const char *number, const char *desc, bool journalPrinted,
                           std::initializer_list<DemoGLLine> lines)
{
    const QString batch = code(QLatin1String(number), 8);
    qint64 total = 0;
    for (const DemoGLLine &l : lines)
        total += l.debitCents;
    Params b{{QStringLiteral("b"), batch}};
    Params header = b;
    header.insert(QStringLiteral("desc"), QLatin1String(desc));
    header.insert(QStringLiteral("total"), cents(total));
    header.insert(QStringLiteral("printed"), journalPrinted);
    rows.addNoCheck(QStringLiteral("INSERT INTO BATCHTTL (BATCH, BATCHTYPE, PERIOD, [DATE], [DESC], TOTAL, DEBITS, CREDITS, "
                                   "CLOSING, PRNJRNL, PRINTED) SELECT :b, 'GL', S.GLPERIOD, P.[START], :desc, "
                                   ":total, :total, :total, FALSE, :printed, FALSE FROM Sys S "
                                   "INNER JOIN PERIODS P ON P.PERIOD = S.GLPERIOD"),
                    header);
    rows.addNoCheck(QStringLiteral("UPDATE Sys SET NEXTBATCH = NEXTBATCH + 1 "
                                   "WHERE EXISTS (SELECT 1 FROM BATCHTTL WHERE BATCH = :b)"),
                    b);
    QStringList accounts;
    int order = 0;
    for (const DemoGLLine &l : lines) {
        Params p = b;
        accounts << account(CostCentres[0], l.natural);
        p.insert(QStringLiteral("acct"), accounts.last());
        p.insert(QStringLiteral("dr"), cents(l.debitCents));
        p.insert(QStringLiteral("cr"), cents(l.creditCents));
        p.insert(QStringLiteral("desc"), QLatin1String(l.desc));
        p.insert(QStringLiteral("tax"), QLatin1String(l.taxCode));
        p.insert(QStringLiteral("ord"), ++order);
        rows.addNoCheck(QStringLiteral("INSERT INTO BatchDet (BATCH, PERIOD, ACCT, [DATE], DEBIT, CREDIT, [DESC], TAXCODE, "
                                       "REVERSING, SOURCE, MISCCASH, USERNAME, ListOrder, ID, INVC, IntID1) "
                                       "SELECT :b, T.PERIOD, :acct, T.[DATE], :dr, :cr, :desc, :tax, FALSE, 'GL', FALSE, "
                                       "'ADMIN', :ord, '', '', 0 FROM BATCHTTL T WHERE T.BATCH = :b"),
                        p);
    }
    return accounts;
}

// A balanced GL journal, its journal printed, so that the General Ledger's
// posting has a batch to post: the day's cash takings banked against sales
// and the tax collected.
void addGLJournal(DemoRows &rows)
{
    addDemoGLBatch(rows, "1", "Cash takings banked", true,
                   {{"1000", 115000, 0, "Takings banked", ""},
                    {"4000", 0, 100000, "Cash sales", "S"},
                    {"2200", 0, 15000, "GST on cash sales", ""}});
}

// A GL journal waiting for its journal to be printed: freight bought, the
// GST paid on it and the bank paid; and the same lines kept as the first
// saved GL batch, to be loaded into a new batch.
void addGLUnprintedJournal(DemoRows &rows)
{
    const std::initializer_list<DemoGLLine> lines{{"6000", 10000, 0, "Freight inwards", "S"},
                                                  {"2210", 1500, 0, "GST on freight", ""},
                                                  {"1000", 0, 11500, "Freight paid from bank", ""}};
    const QStringList accounts = addDemoGLBatch(rows, "4", "Freight paid", false, lines);
    rows.insert(QStringLiteral("RBTCHHD"),
                {{"BATCH", QStringLiteral("GL00000000")}, {"DESC", QStringLiteral("Monthly freight")}, {"UseReminder", false}});
    int i = 0;
    for (const DemoGLLine &l : lines)
        rows.insert(QStringLiteral("RBTCHDT"), {{"BATCH", QStringLiteral("GL00000000")},
                                                {"ACCT", accounts.at(i++)},
                                                {"DEBIT", cents(l.debitCents)},
                                                {"CREDIT", cents(l.creditCents)},
                                                {"DESC", QLatin1String(l.desc)},
                                                {"TAXCODE", QLatin1String(l.taxCode)}});
}

// Last year's periods, its final one closed at year end: the period update
// and the period picks refuse or leave it out. The year is the one before
// the dataset's own periods, whatever the clock says.
void addClosedLastYear(DemoRows &rows, const QDate &today)
{
    const int year = today.year() - 1;
    for (int m = 1; m <= 12; ++m) {
        const QDate start(year, m, 1);
        rows.insert(QStringLiteral("PERIODS"),
                    {{"PERIOD", QStringLiteral("%1%2").arg(year % 100, 2, 10, QLatin1Char('0')).arg(m, 2, 10, QLatin1Char('0'))},
                     {"START", start},
                     {"END", start.addMonths(1).addDays(-1)},
                     {"CLOSED", m == 12 ? QVariant(QStringLiteral("Y")) : QVariant()}});
    }
}

} // namespace

// Receivables history of two customers over the current AR period and the
// three before it, posted as the posting engine leaves it (documents with
// their payments, a late charge, a debit, an unapplied payment partly
// applied), so that the balance update, the account detail and the aging
// have something to show. CustBal is left as it was: the balance update
// brings it up to date.
void addARHistory(DemoRows &rows)
{
    struct Row {
        int customer;
        const char *reference, *invNo, *type, *desc;
        qint64 amount, balance;
        int periodsBack; // 0 the current AR period
    };
    const Row history[] = {
        {4, "AH5001", "AH5001", "IN", "Carpet tiles, foyer", 40000, 0, 3},
        {4, "AH5001", "", "PA", "Cheque", 40000, 0, 2},
        {4, "AH5003", "AH5003", "LC", "Late charge", 1500, 1500, 2},
        {4, "AH5002", "AH5002", "IN", "Vinyl, laundry rooms", 25000, 15000, 1},
        {4, "AH5002", "", "PA", "Direct credit", 10000, 0, 0},
        {4, "AH5004", "", "UN", "Payment on account", 12000, 7000, 0},
        {4, "AH5004", "", "DR", "Applied to invoice AH5002", 5000, 0, 0},
        {6, "AH7001", "AH7001", "IN", "Shutters, units 1 to 4", 30000, 12500, 2},
        {6, "AH7001", "", "DR", "Freight omitted", 2500, 0, 1},
        {6, "AH7001", "", "PA", "Cheque", 20000, 0, 1},
        {6, "AH7002", "AH7002", "IN", "Blinds, unit 5", 18000, 18000, 0},
    };
    for (const Row &r : history)
        rows.addNoCheck(QStringLiteral("INSERT INTO AR (ID, REFERENCE, INVNO, [DATE], [DESC], BAL, AMT, [TYPE], BATCH) "
                                       "SELECT :id, :ref, :inv, P.[START], :desc, :bal, :amt, :type, 'DEMO' FROM PERIODS P "
                                       "WHERE P.PERIOD = (SELECT Q.PERIOD FROM PERIODS Q, Sys S WHERE Q.PERIOD <= S.ARPERIOD "
                                       "ORDER BY Q.PERIOD DESC LIMIT 1 OFFSET %1)")
                            .arg(r.periodsBack),
                        {{QStringLiteral("id"), customerId(r.customer)}, {QStringLiteral("ref"), QLatin1String(r.reference)},
                         {QStringLiteral("inv"), QLatin1String(r.invNo)}, {QStringLiteral("desc"), QLatin1String(r.desc)},
                         {QStringLiteral("bal"), cents(r.balance)}, {QStringLiteral("amt"), cents(r.amount)},
                         {QStringLiteral("type"), QLatin1String(r.type)}});
}

// Supplier invoice entry: the withholding, goods-received and prompt-payment
// discount accounts the batch form checks first, the withholding rate, a
// supplier with a prompt-payment discount, a wage contractor paid by the hour
// with a booking to pay, an AP batch waiting for its journal (three invoices,
// their lines adding up to their balances, one on hold, one with its four
// prompt-payment entries) and a saved AP batch to recall.
void addAPInvoiceEntry(DemoRows &rows, const QDate &today)
{
    const QString cc = CostCentres[0];
    addSysAccounts(rows, cc, {{"2050", "Goods Received Not Invoiced", "LI", "APHoldAcct"},
                              {"2220", "Withholding Tax Payable", "LI", "WHOLDTAXGL"},
                              {"4950", "Prompt Payment Discounts", "IN", "APDiscountAcct"}});
    rows.addNoCheck(QStringLiteral("UPDATE Sys SET WHOLDTAXPC = 20"), {});
    // Southern Cross gives 2.5 % for prompt payment.
    rows.addNoCheck(QStringLiteral("UPDATE VEND SET PROMPTDISC = 2.5 WHERE ID = :v"), {{QStringLiteral("v"), vendorId(1)}});
    const QString wage = code(QStringLiteral("2090"), IdWidth);
    rows.insert(QStringLiteral("VEND"), {{"ID", wage},
                                         {"COMPANY", QStringLiteral("Rangi Tuhoe Floor Laying")},
                                         {"ADDR1", QStringLiteral("9 Kowhai Avenue")},
                                         {"CITY", QStringLiteral("Otahuhu")},
                                         {"ZIP", QStringLiteral("Auckland")},
                                         {"ZIPCODE", QStringLiteral("1062")},
                                         {"PHONE", QStringLiteral("022 417 3380")},
                                         {"CONTACT", QStringLiteral("Rangi Tuhoe")},
                                         {"ACCT", account(cc, "5200")},
                                         {"ONETIME", false},
                                         {"CONTRACTOR", true},
                                         {"WageContractor", true},
                                         {"HourlyRate", cents(3000)},
                                         {"GenericContractor", false},
                                         {"SERVICE", false},
                                         {"DISCIPLINE", QStringLiteral("Carpet Layer")},
                                         {"COST_CODE", QStringLiteral("A")},
                                         {"LayerWOMode", 0},
                                         {"UNITPERDAY", 60},
                                         {"COLOR", double(0xC0E0C0)},
                                         {"USEXDATE", false},
                                         {"PROMPTDISC", 0.0},
                                         {"InActive", false}});
    rows.addNoCheck(QStringLiteral("UPDATE Sys SET VENDOR = 2091 WHERE VENDOR < 2091"), {});
    // Three days of laying, 8:00 to 17:00, at 30.00 an hour: 810.00.
    const QDate monday = today.addDays(1 - today.dayOfWeek());
    rows.insert(QStringLiteral("Booking"),
                {{"ID", QStringLiteral("PB0090")}, {"VENDID", wage},
                 {"ProspectID", code(QString::number(cmNumber(0)), IdWidth)}, {"BEGDATE", monday}, {"ENDDATE", monday.addDays(2)},
                 {"STARTTIME", 480}, {"FINISHTIME", 1020}, {"TODO", QStringLiteral("Lay the showroom extension")},
                 {"Confirmed", true}, {"PaidFor", false}});

    const QString batch = code(QStringLiteral("16"), 8);
    addAPBatchHeader(rows, batch, QStringLiteral("Supplier invoices to check"), 126500, false);
    rows.addNoCheck(QStringLiteral("UPDATE Sys SET NEXTBATCH = 17 WHERE NEXTBATCH < 17"), {});
    addAPInvoices(rows, batch, cc, {DemoAPInvoice{2, "DAP011", "UL-5520", "Underlay rolls", 57500, 0, 1},
                                    DemoAPInvoice{1, "DAP012", "SC-229", "Vinyl planks", 46000, 1150, 2},
                                    DemoAPInvoice{3, "DAP013", "AB-118", "Roller blinds", 23000, 0, 3}},
                  {DemoAPLine{"DAP011", "2210", "GST for : 01 for Inv : UL-5520", "S", 7500, 1},
                   DemoAPLine{"DAP011", "5000", "Underlay rolls", "S", 50000, 2},
                   DemoAPLine{"DAP012", "4950", "Prompt Payment Discount for Inv : SC-229", "S", -1000, 1},
                   DemoAPLine{"DAP012", "2210", "Prompt Payment Discount for Inv : SC-229", "S", -150, 2},
                   DemoAPLine{"DAP012", "2210", "GST for : 01 for Inv : SC-229", "S", 6000, 3},
                   DemoAPLine{"DAP012", "5000", "Vinyl planks", "S", 40000, 4},
                   DemoAPLine{"DAP013", "2210", "GST for : 01 for Inv : AB-118", "S", 3000, 1},
                   DemoAPLine{"DAP013", "5100", "Roller blinds", "S", 20000, 2}});
    // The discount of 11.50 split at 15 %: 10.00 and its tax 1.50.
    for (const auto &[natural, amount, drcr, tax] :
         {std::tuple{"4950", 1000, "D", "S"}, std::tuple{"2000", 1000, "C", ""}, std::tuple{"2210", 150, "D", "S"},
          std::tuple{"2000", 150, "C", ""}})
        rows.insert(QStringLiteral("APPromptPay"), {{"AMOUNT", cents(amount)},
                                                    {"DESC", QStringLiteral("Prompt Payment Discount for Inv : SC-229")},
                                                    {"REFERENCE", QStringLiteral("DAP012")},
                                                    {"DRCR", QLatin1String(drcr)},
                                                    {"ACCT", account(cc, natural)},
                                                    {"TAXCODE", text(tax)}});
    rows.insert(QStringLiteral("APHOLD"), {{"REFERENCE", QStringLiteral("DAP013")},
                                           {"HELDON", today},
                                           {"HELDBY", QStringLiteral("Administrator")},
                                           {"REASON", QStringLiteral("Two blinds still to come from the workroom")},
                                           {"VENDOR", vendorId(3)},
                                           {"INVNO", QStringLiteral("AB-118")},
                                           {"BAL", cents(23000)},
                                           {"BATCH", batch}});

    // The underlay standing order, kept to be recalled each month.
    rows.insert(QStringLiteral("RBTCHHD"), {{"BATCH", QStringLiteral("AP00000000")},
                                            {"DESC", QStringLiteral("Monthly underlay standing order")},
                                            {"UseReminder", false}});
    rows.insert(QStringLiteral("RBATCH"), {{"BATCH", QStringLiteral("AP00000000")},
                                           {"REFERENCE", QStringLiteral("DRB001")},
                                           {"ID", vendorId(2)},
                                           {"ENTITY", QString()},
                                           {"INVNO", QStringLiteral("UL-STAND")},
                                           {"DESC", QStringLiteral("Underlay, standing order")},
                                           {"DATE", today},
                                           {"DUEDATE", today},
                                           {"AMT", cents(11500)},
                                           {"DISCOUNT", cents(0)},
                                           {"TYPE", QStringLiteral("IN")}});
    int order = 0;
    for (const auto &[natural, desc, amount] : {std::tuple{"2210", "GST for : 01 for Inv : UL-STAND", 1500},
                                                std::tuple{"5000", "Underlay, standing order", 10000}})
        rows.insert(QStringLiteral("RABTCHDT"), {{"BATCH", QStringLiteral("AP000000")},
                                                 {"REFERENCE", QStringLiteral("DRB001")},
                                                 {"DATE", today},
                                                 {"AMOUNT", cents(amount)},
                                                 {"DESC", QLatin1String(desc)},
                                                 {"ACCT", account(cc, natural)},
                                                 {"TAXCODE", QStringLiteral("S")},
                                                 {"ListOrder", ++order}});
}

namespace {

// What a supplier's invoice meets when it is matched to a purchase order:
// the receipted blinds order of the customer order above carries a freight
// charge and a cost correction the order editor left for the invoice; and
// the installer's invoice for laying the Kowhai Street carpet, 20.00 above
// the 280.00 of labour his order allows him, waits in a batch of its own
// for its work order to be checked.
void addInvoiceOrderCharges(DemoRows &rows)
{
    const QString cc = CostCentres[0];
    const QString blinds = code(QString::number(DemoCutPurchaseOrder + 1), 10);
    rows.insert(QStringLiteral("IPDetExtra"), {{"Number", blinds},
                                               {"Descript", QStringLiteral("Freight from the workroom")},
                                               {"Cost", cents(4500)},
                                               {"Taxable", QStringLiteral("S")},
                                               {"Acct", account(cc, "6000")},
                                               {"PaidFor", false},
                                               {"Cancelled", false}});
    rows.add(QStringLiteral("INSERT INTO APBtchDtExtra (NumberFrom, TypeFrom, Item, Descript, QtyShip, Cost, DetailID) "
                            "SELECT :doc, 'O', ITEM, 'Blind cost correction', 1, :cost, RecID FROM IPDet "
                            "WHERE NUMBER = :po AND ITEM = :item"),
             {{QStringLiteral("doc"), code(QString::number(DemoCutDocument), 8)},
              {QStringLiteral("cost"), cents(1250)},
              {QStringLiteral("po"), blinds},
              {QStringLiteral("item"), itemCode("BLD-VENET50")}});

    const QString batch = code(QStringLiteral("17"), 8);
    addAPBatchHeader(rows, batch, QStringLiteral("Installer invoices"), 30000, false);
    rows.addNoCheck(QStringLiteral("UPDATE Sys SET NEXTBATCH = 18 WHERE NEXTBATCH < 18"), {});
    addAPInvoices(rows, batch, cc, {DemoAPInvoice{Installer, "DAP014", "HW-4503", "Carpet laying, Kowhai Street", 30000, 0, 1}},
                  {DemoAPLine{"DAP014", "5200", "Carpet laying, Kowhai Street", "E", 30000, 1}});
    rows.addNoCheck(QStringLiteral("UPDATE APBatch SET HasPO = TRUE WHERE REFERENCE = 'DAP014'"), {});
    rows.addNoCheck(QStringLiteral("UPDATE APBtchDT SET JOBNO = :job WHERE REFERENCE = 'DAP014'"),
             {{QStringLiteral("job"), code(QStringLiteral("4503"), IdWidth)}});
}

} // namespace

namespace {

// The set-up tables' demo rows: an area two customers use (the area editor
// refuses to delete it), the system events a critical-path step may stand
// for, and next month's public holidays in the non-working days.
QList<QDate> publicHolidaysOf(int year, int month)
{
    const auto nthMonday = [&](int n) {
        QDate d(year, month, 1);
        while (d.dayOfWeek() != Qt::Monday)
            d = d.addDays(1);
        return d.addDays(7 * (n - 1));
    };
    switch (month) {
    case 1: return {QDate(year, 1, 1), QDate(year, 1, 2)};
    case 2: return {QDate(year, 2, 6)};
    case 4: return {QDate(year, 4, 25)};
    case 6: return {nthMonday(1)};
    case 10: return {nthMonday(4)};
    case 12: return {QDate(year, 12, 25), QDate(year, 12, 26)};
    default: return {};
    }
}

void addSetupTableRows(DemoRows &rows, const QDate &today)
{
    rows.insert(QStringLiteral("AREA"), {{"ZIP", QStringLiteral("North Shore")}});
    rows.insert(QStringLiteral("SUBURB"), {{"SUBURB", QStringLiteral("Takapuna")}});
    rows.insert(QStringLiteral("STATE"), {{"STATE", QStringLiteral("AKL")}});
    rows.add(QStringLiteral("UPDATE CUST SET ZIP = 'North Shore' WHERE ID IN (:A, :B)"),
             {{QStringLiteral("A"), customerId(6)}, {QStringLiteral("B"), customerId(9)}});
    // The events the programs raise, in the order they come.
    const struct {
        int id, days;
        const char *name;
    } events[] = {{1, 1, "Quote accepted"},   {2, 1, "Deposit received"},  {3, 2, "Purchase order placed"},
                  {4, 3, "All products ordered"}, {5, 5, "Stock received"}, {6, 5, "Non-stock goods received"},
                  {7, 1, "Installation booked"}, {8, 2, "Booking confirmed"}};
    int pos = 0;
    for (const auto &e : events)
        rows.insert(QStringLiteral("CPSysEvents"),
                    {{"ID", e.id}, {"POS", ++pos}, {"DESCRIPT", QLatin1String(e.name)}, {"DAYS", e.days}});
    const QDate next = QDate(today.year(), today.month(), 1).addMonths(1);
    for (const QDate &d : publicHolidaysOf(next.year(), next.month()))
        rows.insert(QStringLiteral("NONWORKING"), {{"UNUSED", d}});
}

// A job with job-costing entries (Purge offers to take them along), the
// laser-cheque bank and an account preset.
void addSetupEditorRows(DemoRows &rows, const QDate &today)
{
    rows.insert(QStringLiteral("JOBS"), {{"JOBNO", code(QStringLiteral("501"), IdWidth)}, {"DESC", QStringLiteral("Harbour View apartments")}});
    const struct {
        const char *desc, *type;
        double amount;
    } entries[] = {{"Site survey", "EX", 180.0}, {"Scaffold hire", "EX", 420.0}, {"Variation income", "IN", 650.0}};
    for (const auto &e : entries)
        rows.insert(QStringLiteral("JC"), {{"JOBNO", code(QStringLiteral("501"), IdWidth)},
                                          {"CSTCTR", CostCentres[1]},
                                          {"DATE", today.addDays(-7)},
                                          {"DESC", QLatin1String(e.desc)},
                                          {"TYPE", QLatin1String(e.type)},
                                          {"AMT", e.amount},
                                          {"PRINTED", false}});
    rows.insert(QStringLiteral("AcctPSet"), {{"ID", code(QStringLiteral("1"), IdWidth)},
                                             {"DESCRIPT", QStringLiteral("Floor coverings stock")},
                                             {"TYPE", 1},
                                             {"REVACCT", account(CostCentres[0], "4000")},
                                             {"COSACCT", account(CostCentres[0], "5000")},
                                             {"INVACCT", account(CostCentres[0], "1300")}});
    // One preset for each of the other groups the item detail window offers.
    rows.insert(QStringLiteral("AcctPSet"), {{"ID", code(QStringLiteral("2"), IdWidth)},
                                             {"DESCRIPT", QStringLiteral("Floor coverings products")},
                                             {"TYPE", 0},
                                             {"REVACCT", account(CostCentres[0], "4000")},
                                             {"COSACCT", account(CostCentres[0], "5000")},
                                             {"INVACCT", account(CostCentres[0], "1300")},
                                             {"REVACCTS", account(CostCentres[0], "4000")},
                                             {"COSACCTS", account(CostCentres[0], "5000")},
                                             {"INVACCTS", account(CostCentres[0], "1300")}});
    rows.insert(QStringLiteral("AcctPSet"), {{"ID", code(QStringLiteral("3"), IdWidth)},
                                             {"DESCRIPT", QStringLiteral("Services")},
                                             {"TYPE", 2},
                                             {"REVACCT", account(CostCentres[0], "4200")}});
    rows.insert(QStringLiteral("AcctPSet"), {{"ID", code(QStringLiteral("4"), IdWidth)},
                                             {"DESCRIPT", QStringLiteral("Expenses")},
                                             {"TYPE", 3},
                                             {"COSACCT", account(CostCentres[0], "6000")}});
}

// Orders for the customer and multi receipts: a posted customer order for a
// document with two carpet lines of one product (the first cut twice) and a
// carpet line no order serves, which can take stock from a roll on hand; a
// posted multi order
// for documents of two salespeople who have user names. The receipt tells
// them. (No critical path here: the demo's paths are counted and ordered by
// the critical-path walk-throughs.)
// Numbered below the stock order 5001, so that the demo's highest order of
// each kind stays the one other walk-throughs print.
constexpr int DemoCustReceiptPO = 4901;
constexpr int DemoCustReceiptDocument = 7201;

void addCustomerReceiptOrders(DemoRows &rows, const QDate &today)
{
    rows.addNoCheck(QStringLiteral("UPDATE Sys SET MessageOnPOReceipt = TRUE"), {});
    struct Line {
        int doc, recordNo;
        const char *item, *desc;
        double qty;
        qint64 price, cost; // cents
        int po;             // 0: not on a purchase order
        std::vector<std::pair<const char *, double>> cuts;
    };
    const Line lines[] = {
        {DemoCustReceiptDocument, 1, "HARBOUR-NAVY", "Harbour Nylon Cut Pile 3.66m Navy", 10, 9900, 4800, DemoCustReceiptPO,
         {{"Bedroom 1", 6}, {"Bedroom 2", 4}}},
        {DemoCustReceiptDocument, 2, "HARBOUR-NAVY", "Harbour Nylon Cut Pile 3.66m Navy", 5, 9900, 4800, DemoCustReceiptPO,
         {{"Study", 5}}},
        {DemoCustReceiptDocument, 3, "TASMAN-SLATE", "Tasman Wool Twist 3.66m Slate", 4, 12900, 6600, 0, {}},
        {DemoCustReceiptDocument + 1, 1, "VIN-NATOAK", "Cushion Vinyl 3.66m Natural Oak", 6, 6900, 3100,
         DemoCustReceiptPO + 1, {{"Kitchen", 6}}},
        {DemoCustReceiptDocument + 2, 1, "VIN-NATOAK", "Cushion Vinyl 3.66m Natural Oak", 8, 6900, 3100,
         DemoCustReceiptPO + 1, {{"Laundry", 8}}},
    };
    // The documents' totals as their lines add up (GST at 15 %).
    QMap<int, qint64> subTotal, costTotal;
    for (const Line &l : lines) {
        subTotal[l.doc] += qint64(l.qty * double(l.price));
        costTotal[l.doc] += qint64(l.qty * double(l.cost));
    }
    struct Doc {
        int number;
        const char *salesman;
        int customer;
    };
    const Doc docs[] = {{DemoCustReceiptDocument, "Karen Whitfield", 1},
                        {DemoCustReceiptDocument + 1, "Karen Whitfield", 2},
                        {DemoCustReceiptDocument + 2, "Mei Lin Chen", 3}};
    for (const Doc &d : docs)
        rows.insert(QStringLiteral("OE"), orderHeader(code(QString::number(d.number), 8), customerId(d.customer),
                                                      QLatin1String(d.salesman), today.addDays(-3), true, subTotal[d.number],
                                                      subTotal[d.number] * 15 / 100, costTotal[d.number]));
    double cutID = 9200;
    qint64 poCost[2] = {0, 0};
    for (const Line &l : lines) {
        const QString doc = code(QString::number(l.doc), 8);
        QVariantMap d{{"NUMBER", doc},
                      {"TYPE", QStringLiteral("O")},
                      {"RECORDNO", l.recordNo},
                      {"ListOrder", l.recordNo},
                      {"ITEM", itemCode(l.item)},
                      {"DESC", QLatin1String(l.desc)},
                      {"QTYSHIP", l.qty},
                      {"PRICE", cents(l.price)},
                      {"EXTEND", cents(qint64(l.qty * double(l.price)))},
                      {"COST", cents(l.cost)},
                      {"SALESCOST", cents(l.cost)},
                      {"TAXABLE", QStringLiteral("S")},
                      {"TaxableBuy", QStringLiteral("S")}};
        if (l.po != 0) {
            d.insert(QStringLiteral("PONUMBER"), code(QString::number(l.po), 10));
            d.insert(QStringLiteral("POSTATUS"), QStringLiteral("P"));
        }
        rows.insert(QStringLiteral("OEDet"), d);
        for (const auto &[place, qty] : l.cuts) {
            cutID += 1;
            rows.insert(QStringLiteral("ItemCuts"), {{"Type", QStringLiteral("O")},
                                                     {"LocnDesc", QLatin1String(place)},
                                                     {"Number", doc},
                                                     {"Item", itemCode(l.item)},
                                                     {"Quantity", qty},
                                                     {"ParentRec", double(l.recordNo)},
                                                     {"CutID", cutID}});
            const bool multi = l.po != DemoCustReceiptPO;
            poCost[multi ? 1 : 0] += qint64(qty * double(l.cost));
            rows.insert(QStringLiteral("IPDet"), {{"NUMBER", code(QString::number(l.po), 10)},
                                                  {"TYPE", QLatin1String(multi ? "M" : "P")},
                                                  {"ITEM", itemCode(l.item)},
                                                  {"DESC", QLatin1String(l.desc)},
                                                  {"QTY", qty},
                                                  {"COST", cents(l.cost)},
                                                  {"EXTEND", cents(qint64(qty * double(l.cost)))},
                                                  {"FEDTAX", cents(l.cost * 15 / 100)},
                                                  {"Taxable", QStringLiteral("S")},
                                                  {"UOfM", QStringLiteral("MTR")},
                                                  {"Factor", 1.0},
                                                  {"BuffCost", cents(l.cost)},
                                                  {"CANCELLED", false},
                                                  {"PaidFor", false},
                                                  {"CUTID", cutID},
                                                  {"PONumber", doc},
                                                  {"POType", QStringLiteral("O")}});
            rows.add(QStringLiteral("UPDATE ITEM SET ONORDER = COALESCE(ONORDER, 0) + :q WHERE ITEM = :item"),
                     {{QStringLiteral("q"), qty}, {QStringLiteral("item"), itemCode(l.item)}});
        }
    }
    for (int i = 0; i < 2; ++i) {
        QVariantMap header{{"NUMBER", code(QString::number(DemoCustReceiptPO + i), 10)},
                           {"ID", vendorId(i == 0 ? 0 : 1)},
                           {"TYPE", QLatin1String(i == 0 ? "P" : "M")},
                           {"DATE", today.addDays(-3)},
                           {"RequiredDate", today.addDays(4)},
                           {"COST", cents(poCost[i])},
                           {"FEDTAX", cents(poCost[i] * 15 / 100)},
                           {"POSTED", true},
                           {"PORECEIPT", false},
                           {"CLOSED", false},
                           {"APDOCKET", false},
                           {"CANCELED", false},
                           {"PRINTED", true},
                           {"GRPCUTS", true},
                           {"RaisedBy", QStringLiteral("ADMIN")}};
        if (i == 0) {
            header.insert(QStringLiteral("PONUMBER"), code(QString::number(DemoCustReceiptDocument), 8));
            header.insert(QStringLiteral("POTYPE"), QStringLiteral("O"));
            header.insert(QStringLiteral("CUSTID"), customerId(1));
        }
        rows.insert(QStringLiteral("IP"), header);
    }
}
} // namespace

// Bulk purchase orders: two items of two vendors below their minimum (the
// ASPEN-OAT product held as its roll, the underlay stock item the demo's
// orders reserve), an order whose lines wait as stock requests ("Q") for
// two vendors (TASMAN-SLATE cut three ways, which R-TASMAN-01 can serve
// from stock, and cushion vinyl with a note for its order), and notices to the
// salesperson when multi orders are raised.
constexpr int DemoRequestDocument = 7301;

void addBulkPurchaseOrders(DemoRows &rows, const QDate &today)
{
    rows.add(QStringLiteral("UPDATE ITEM SET \"MIN\" = 100, \"MAX\" = 150 WHERE ITEM = :item"),
             {{QStringLiteral("item"), itemCode("ASPEN-OAT")}});
    rows.add(QStringLiteral("UPDATE ITEM SET \"MIN\" = 400, \"MAX\" = 600 WHERE ITEM = :item"),
             {{QStringLiteral("item"), itemCode("UND-RUBBER11")}});
    rows.addNoCheck(QStringLiteral("UPDATE Sys SET MessageOnMultiOrder = TRUE"), {});
    const QString doc = code(QString::number(DemoRequestDocument), 8);
    rows.insert(QStringLiteral("OE"),
                orderHeader(doc, customerId(2), QStringLiteral("Karen Whitfield"), today.addDays(-2), false, 185850, 27878, 93150));
    const struct {
        int record;
        const char *item, *desc, *unit;
        double qty;
        qint64 price, cost;
    } lines[] = {{1, "TASMAN-SLATE", "Tasman Wool Twist 3.66m Slate", "MTR", 12, 12900, 6600},
                 {2, "VIN-NATOAK", "Cushion Vinyl 3.66m Natural Oak", "MTR", 4.5, 6900, 3100}};
    for (const auto &l : lines)
        rows.insert(QStringLiteral("OEDet"), {{"NUMBER", doc},
                                              {"TYPE", QStringLiteral("O")},
                                              {"RECORDNO", l.record},
                                              {"ListOrder", l.record},
                                              {"ITEM", itemCode(l.item)},
                                              {"DESC", QLatin1String(l.desc)},
                                              {"QTYORDER", l.qty},
                                              {"QTYSHIP", l.qty},
                                              {"PRICE", cents(l.price)},
                                              {"EXTEND", cents(qint64(l.price * l.qty))},
                                              {"COST", cents(l.cost)},
                                              {"SALESCOST", cents(l.cost)},
                                              {"TAXABLE", QStringLiteral("S")},
                                              {"TaxableBuy", QStringLiteral("S")},
                                              {"PODATE", today.addDays(10)},
                                              {"POSTATUS", QStringLiteral("Q")}});
    const char *const rooms[] = {"Bedroom 1", "Bedroom 2", "Hall"};
    for (int cut = 1; cut <= 3; ++cut)
        rows.insert(QStringLiteral("ItemCuts"), {{"Type", QStringLiteral("O")},
                                                 {"LocnDesc", QLatin1String(rooms[cut - 1])},
                                                 {"Number", doc},
                                                 {"Item", itemCode("TASMAN-SLATE")},
                                                 {"Quantity", 4.0},
                                                 {"ParentRec", 1.0},
                                                 {"CutID", 9300.0 + cut}});
    rows.insert(QStringLiteral("ItemCuts"), {{"Type", QStringLiteral("O")},
                                             {"LocnDesc", QStringLiteral("Laundry")},
                                             {"Number", doc},
                                             {"Item", itemCode("VIN-NATOAK")},
                                             {"Quantity", 4.5},
                                             {"ParentRec", 2.0},
                                             {"CutID", 9304.0}});
    rows.insert(QStringLiteral("OEDTNote"), {{"Type", QStringLiteral("O")},
                                             {"Number", doc},
                                             {"Item", itemCode("VIN-NATOAK")},
                                             {"ParentRec", 2.0},
                                             {"PODesc", QStringLiteral("Cut from one roll: no join across the doorway")}});
}

// What the ledger transfers of the Administration program move: an
// unapplied payment of customer 2, an untouched supplier invoice of vendor 0
// with the GL lines that posted it, and a part-paid invoice of vendor 0 whose
// payment can move to an open invoice of vendor 1; all dated in the current
// periods.
void addTransferItems(DemoRows &rows)
{
    rows.addNoCheck(QStringLiteral("INSERT INTO AR (ID, REFERENCE, INVNO, [DATE], [DESC], BAL, AMT, [TYPE], BATCH) "
                                   "SELECT :id, 'TR9001', '', P.[START], 'Payment on account, wrong customer', :amt, "
                                   ":amt, 'UN', 'DEMO' FROM Sys S INNER JOIN PERIODS P ON P.PERIOD = S.ARPERIOD"),
                    {{QStringLiteral("id"), customerId(2)}, {QStringLiteral("amt"), cents(8500)}});
    rows.addNoCheck(QStringLiteral("UPDATE CustBal SET CREDIT = IFNULL(CREDIT, 0) + :amt WHERE CUSTID = :id"),
                    {{QStringLiteral("id"), customerId(2)}, {QStringLiteral("amt"), cents(8500)}});
    struct APRow {
        int vendor;
        const char *reference, *invNo, *type, *desc;
        qint64 amount, balance;
    };
    const APRow ap[] = {
        {0, "TRV001", "TR-1001", "IN", "Underlay, booked to the wrong supplier", 15000, 15000},
        {0, "TRV002", "TR-1002", "IN", "Grippers and trims", 10000, 6000},
        {0, "TRV002", "TR-1002", "PA", "Cheque, meant for another supplier", 4000, 0},
        {1, "TRV003", "SC-3003", "IN", "Vinyl adhesive", 8000, 8000},
    };
    for (const APRow &r : ap)
        rows.addNoCheck(QStringLiteral("INSERT INTO AP (REFERENCE, ID, [TYPE], INVNO, [DATE], DUEDATE, [DESC], AMT, BAL, "
                                       "DISCOUNT, FullInv, INVSEQ, BATCH, ENTITY) SELECT :ref, :id, :type, :inv, P.[START], "
                                       "P.[END], :desc, :amt, :bal, 0, :amt, :ref, 'DEMO', '' FROM Sys S INNER JOIN PERIODS P "
                                       "ON P.PERIOD = S.APPERIOD"),
                        {{QStringLiteral("ref"), QLatin1String(r.reference)}, {QStringLiteral("id"), vendorId(r.vendor)},
                         {QStringLiteral("type"), QLatin1String(r.type)}, {QStringLiteral("inv"), QLatin1String(r.invNo)},
                         {QStringLiteral("desc"), QLatin1String(r.desc)}, {QStringLiteral("amt"), cents(r.amount)},
                         {QStringLiteral("bal"), cents(r.balance)}});
    // The ledger lines that posted the first invoice are posted after the
    // demo's rows, by the GL posting (see the dataset command).
}

// Posted rows to correct from the Administration program: a posted journal
// batch ("GJDEMO") to move to another period, a posted cheque batch
// ("CHQDEMO") to give another day of its period, an unapplied payment
// that names an invoice and a contractor's posted line without a job.
void addPostedCorrections(DemoRows &rows)
{
    const QString cc = CostCentres[0];
    // The journal's and the cheque batch's ledger lines are posted after
    // the demo's rows, by the GL posting (see the dataset command).
    // The invoice the cheque paid, settled by it.
    rows.addNoCheck(QStringLiteral("INSERT INTO AP (ID, REFERENCE, INVNO, [DATE], [DESC], BAL, AMT, [TYPE], BATCH) "
                                   "SELECT :v, 'CQ0001', 'SC-18870', P.[START], 'Carpet sundries', 0, 150, 'IN', 'DEMO' "
                                   "FROM Sys S INNER JOIN PERIODS P ON P.PERIOD = S.APPERIOD"),
                    {{QStringLiteral("v"), vendorId(1)}});
    rows.addNoCheck(QStringLiteral("INSERT INTO AP (ID, REFERENCE, INVNO, [DATE], [DESC], BAL, AMT, [TYPE], BATCH) "
                                   "SELECT :v, 'CQ0001', 'SC-18870', P.[START], 'Cheque 1001', 0, 150, 'PA', :b FROM Sys S "
                                   "INNER JOIN PERIODS P ON P.PERIOD = S.APPERIOD"),
                    {{QStringLiteral("v"), vendorId(1)}, {QStringLiteral("b"), code(QStringLiteral("CHQDEMO"), 8)}});
    rows.addNoCheck(QStringLiteral("INSERT INTO AR (ID, REFERENCE, INVNO, OEDT, [DATE], [DESC], BAL, AMT, [TYPE], BATCH) "
                                   "SELECT :id, 'AH7003', '       1', 'I', P.[START], 'Deposit for blinds', -6000/100.0, "
                                   "-6000/100.0, 'UN', 'DEMO' FROM Sys S INNER JOIN PERIODS P ON P.PERIOD = S.ARPERIOD"),
                    {{QStringLiteral("id"), customerId(5)}});
    // A posted invoice of the floor-laying contractor whose labour line was
    // posted without a job.
    rows.addNoCheck(QStringLiteral("INSERT INTO APBatchHist (ID, INVNO, REFERENCE, [DESC], [TYPE], BATCH, ENTITY, [DATE], "
                                   "BAL, AMT) SELECT :v, 'RT-311', 'NJ0001', 'Laying, Parata job', 'IN', 'APNJDEMO', "
                                   ":e, P.[START], 0, 320 FROM Sys S INNER JOIN PERIODS P ON P.PERIOD = S.APPERIOD"),
                    {{QStringLiteral("v"), code(QStringLiteral("2090"), IdWidth)}, {QStringLiteral("e"), Entity}});
    rows.addNoCheck(QStringLiteral("INSERT INTO APBtchDTHist ([DATE], AMOUNT, [DESC], REFERENCE, BATCH, JOBNO, ACCT, SOURCE) "
                                   "SELECT P.[START], 320, 'Laying labour', 'NJ0001', 'APNJDEMO', '', :a, 'AP' "
                                   "FROM Sys S INNER JOIN PERIODS P ON P.PERIOD = S.APPERIOD"),
                    {{QStringLiteral("a"), account(cc, "5200")}});
}

// Receipts whose roll labels wait to print: two of one roll on the received
// Aspen order (one label of both), and one already printed.
void addStockLabelReceipts(DemoRows &rows, const QDate &today)
{
    const QString aspenPO = code(QString::number(DemoPurchaseOrder + 5), 10);
    const QString tasmanPO = code(QString::number(DemoPurchaseOrder + 4), 10);
    for (double q : {4.0, 6.0})
        rows.insert(QStringLiteral("Receipted"), {{"Item", itemCode("R-ASPEN-01")},
                                                  {"PONumber", aspenPO},
                                                  {"Qty", q},
                                                  {"ItemLoc", 0},
                                                  {"OENumber", QString()},
                                                  {"OEType", QString()},
                                                  {"LABELPRNT", false},
                                                  {"Receipted", today.addDays(-2)}});
    rows.insert(QStringLiteral("Receipted"), {{"Item", itemCode("R-TASMAN-01")},
                                              {"PONumber", tasmanPO},
                                              {"Qty", 25.0},
                                              {"ItemLoc", 0},
                                              {"OENumber", QString()},
                                              {"OEType", QString()},
                                              {"LABELPRNT", true},
                                              {"Receipted", today.addDays(-5)}});
    // A roll cut deleted from an order three days ago (within this month,
    // which the report shows first), waiting to be put back in stock.
    rows.insert(QStringLiteral("DelStock"), {{"ITEM", itemCode("R-ASPEN-01")},
                                             {"DELDATE", daysAgoThisMonth(today, 3)},
                                             {"OEDT", QStringLiteral("O")},
                                             {"OEDOC", QStringLiteral("  900001")},
                                             {"OEDTDESC", QStringLiteral("Aspen Wool Loop cut")},
                                             {"QTY", 3.5},
                                             {"PONO", aspenPO},
                                             {"USERNAME", QStringLiteral("ADMIN")},
                                             {"KEY", 900.0},
                                             {"RETURNED", false}});
    // The same kind of line deleted this month and already put back.
    rows.insert(QStringLiteral("DelStock"), {{"ITEM", itemCode("R-TASMAN-01")},
                                             {"DELDATE", QDate(today.year(), today.month(), 1)},
                                             {"OEDT", QStringLiteral("O")},
                                             {"OEDOC", QStringLiteral("  900002")},
                                             {"OEDTDESC", QStringLiteral("Tasman Wool Twist cut")},
                                             {"QTY", 2.0},
                                             {"PONO", tasmanPO},
                                             {"USERNAME", QStringLiteral("ADMIN")},
                                             {"KEY", 901.0},
                                             {"RETURNED", true},
                                             {"RETDATE", today},
                                             {"RETUSER", QStringLiteral("admin")}});
    // The rolls were received over the past months: the aging report lists them oldest first.
    for (const auto &[roll, monthsAgo] : {std::pair{"R-ASPEN-01", 5}, std::pair{"R-TASMAN-01", 3}, std::pair{"R-VINOAK-01", 1}})
        rows.add(QStringLiteral("UPDATE ITEM SET INDATE = :d WHERE ITEM = :item"),
                 {{QStringLiteral("d"), QDate(today.year(), today.month(), 1).addMonths(-monthsAgo)},
                  {QStringLiteral("item"), itemCode(roll)}});
}

// An unposted multi order of the vendor with the unposted stock order, both
// e-mailed by the e-mail run (the vendor has an address): its line is for
// the cut document's customer. Dispatch is due next month, approximately.
constexpr int DemoEmailMultiPO = 4951;

void addEmailPurchaseOrders(DemoRows &rows, const QDate &today)
{
    const QString po = code(QString::number(DemoEmailMultiPO), 10);
    const QDate nextMonth = QDate(today.year(), today.month(), 1).addMonths(1);
    rows.insert(QStringLiteral("IP"), {{"NUMBER", po},
                                       {"ID", vendorId(1)},
                                       {"TYPE", QStringLiteral("M")},
                                       {"DATE", today},
                                       {"RequiredDate", today.addDays(7)},
                                       {"COST", cents(6 * 3100)},
                                       {"POSTED", false},
                                       {"PORECEIPT", false},
                                       {"CLOSED", false},
                                       {"APDOCKET", false},
                                       {"CANCELED", false},
                                       {"PRINTED", false},
                                       {"GRPCUTS", true},
                                       {"RaisedBy", QStringLiteral("ADMIN")},
                                       {"ExactDispatchDate", false},
                                       {"DispatchDate", nextMonth},
                                       {"DispatchMethod", 2},
                                       {"ShipMode", 0}});
    rows.insert(QStringLiteral("IPDet"), {{"NUMBER", po},
                                          {"TYPE", QStringLiteral("M")},
                                          {"ITEM", itemCode("VIN-NATOAK")},
                                          {"DESC", QStringLiteral("Cushion Vinyl 3.66m Natural Oak")},
                                          {"QTY", 6.0},
                                          {"COST", cents(3100)},
                                          {"EXTEND", cents(6 * 3100)},
                                          {"Taxable", QStringLiteral("S")},
                                          {"UOfM", QStringLiteral("MTR")},
                                          {"Factor", 1.0},
                                          {"CANCELLED", false},
                                          {"PONumber", code(QString::number(DemoCutDocument), 8)},
                                          {"POType", QStringLiteral("O")},
                                          {"QtyArrived", 0.0}});
}

// The customer and vendor files of the Administration program: two walk-in
// customers of the counter waiting to be kept (one with a surname, so its
// conversion adds a contact), a customer and a supplier whose last business
// was over a year ago and who owe and are owed nothing (the bulk inactivation
// tools list them), and a supplier paid by electronic banking.
void addMasterFiles(DemoRows &rows, const QDate &today)
{
    rows.insert(QStringLiteral("PSCUST"), {{"ID", code(QStringLiteral("7001"), IdWidth)},
                                           {"FIRST", QStringLiteral("Rhona")},
                                           {"LAST", QStringLiteral("Petrie")},
                                           {"COMPANY", QStringLiteral("Petrie")},
                                           {"ADDR1", QStringLiteral("14 Selwyn Street")},
                                           {"CITY", QStringLiteral("Spreydon")},
                                           {"ZIP", QStringLiteral("Christchurch")},
                                           {"PHONE", QStringLiteral("03 332 4410")},
                                           {"TAXABLE", true}});
    rows.insert(QStringLiteral("PSCUST"), {{"ID", code(QStringLiteral("7002"), IdWidth)},
                                           {"FIRST", QString()},
                                           {"LAST", QString()},
                                           {"COMPANY", QStringLiteral("Cash Sale Counter")},
                                           {"ADDR1", QStringLiteral("3 Moorhouse Avenue")},
                                           {"PHONE", QStringLiteral("03 365 0021")},
                                           {"TAXABLE", true}});
    // Over a year back, inside the 400 days the demo's dates keep to.
    const QDate idle = today.addDays(-395);
    rows.insert(QStringLiteral("CUST"), {{"ID", code(QStringLiteral("7101"), IdWidth)},
                                         {"COMPANY", QStringLiteral("Quiet Lane Motel")},
                                         {"BUSRES", true},
                                         {"CUSTTYPE", QStringLiteral("C")},
                                         {"ADDR1", QStringLiteral("88 Quiet Lane")},
                                         {"ZIPCODE", QStringLiteral("8022")},
                                         {"TERMS", QStringLiteral("20th of Following Month")},
                                         {"PRICE_CODE", QStringLiteral("A")},
                                         {"TAXABLE", true},
                                         {"ONACCOUNT", true},
                                         {"InActive", false}});
    rows.insert(QStringLiteral("CustBal"), {{"CUSTID", code(QStringLiteral("7101"), IdWidth)}});
    rows.insert(QStringLiteral("SAMPLEIO"), {{"ID", code(QStringLiteral("7101"), IdWidth)},
                                             {"Item", QStringLiteral("SAMPLE-BOARD")},
                                             {"Desc", QStringLiteral("Carpet sample board")},
                                             {"DateOut", idle},
                                             {"DateReturn", idle.addDays(7)},
                                             {"Company", QStringLiteral("Quiet Lane Motel")},
                                             {"Lost", false}});
    const QString supplier = LoadZarnResString(SupplierDiscipline);
    const auto vendor = [&](const char *id, const char *company, const QVariant &eft) {
        rows.insert(QStringLiteral("VEND"), {{"ID", code(QLatin1String(id), IdWidth)},
                                             {"COMPANY", QLatin1String(company)},
                                             {"DISCIPLINE", supplier},
                                             {"ACCT", account(CostCentres[0], "5000")},
                                             {"ZIPCODE", QStringLiteral("8011")},
                                             {"CONTRACTOR", false},
                                             {"WageContractor", false},
                                             {"GenericContractor", false},
                                             {"COLOR", double(0xFFFFFF)},
                                             {"DEFAULTDAY", 20},
                                             {"USEXDATE", true},
                                             {"EFTACCT", eft},
                                             {"EFTCODE", eft.isNull() ? QVariant() : QVariant(QStringLiteral("TARROW"))},
                                             {"EFTSMTREF", eft.isNull() ? QVariant() : QVariant(QStringLiteral("STOCK"))},
                                             {"InActive", false}});
    };
    vendor("7201", "Old Mill Rugs", QVariant());
    // The old supplier's last purchase order, delivered and invoiced then.
    rows.insert(QStringLiteral("IP"), {{"NUMBER", code(QStringLiteral("90000001"), 10)},
                                       {"ID", code(QStringLiteral("7201"), IdWidth)},
                                       {"DATE", idle},
                                       {"POSTED", true},
                                       {"APDOCKET", true},
                                       {"CANCELED", false}});
    vendor("7202", "Harbour Underlay Direct", QStringLiteral("01-0001-0000010-000"));
}

// Stock paragraphs for letters about a quote, pasted in from "Document Create".
void addLetterParagraphs(DemoRows &rows)
{
    const char *paragraphs[][2] = {
        {"Thank you", "Thank you for inviting us to measure your home. The quote below includes underlay, "
                      "fitting and the removal of your old floor coverings."},
        {"Deposit", "A deposit of 20% secures your fitting date; the balance is due on the day the work is finished."},
        {"Warranty", "All our carpets carry the maker's warranty, and we guarantee our fitting for five years."},
    };
    for (const auto &p : paragraphs)
        rows.insert(QStringLiteral("MSGTEXTS"), {{QStringLiteral("SHORTDESC"), QString::fromUtf8(p[0])},
                                                  {QStringLiteral("TEXT"), QString::fromUtf8(p[1])}});
}

// Sample labels: of the two samples the Aspen one's label is printed
// already, so "Unprinted" has exactly one to print.
void addLabelSamples(DemoRows &rows)
{
    rows.addNoCheck(QStringLiteral("INSERT INTO PRINTEDSAMPLES (ITEM) VALUES (:item)"),
                    {{QStringLiteral("item"), itemCode("Z-ASPEN-OAT")}});
}

// The cost layers of a stock item bought twice at two costs, so that its
// Details lists them (their quantities sum to its stock), and a roll whose
// row saves, to be turned into a short end.
void addItemCostLayers(DemoRows &rows, const QDate &today)
{
    const struct {
        int daysAgo;
        double qty, cost, buff;
    } layers[] = {{90, 15, 48.50, 50.90}, {30, 25, 49.20, 51.60}};
    for (const auto &l : layers)
        rows.insert(QStringLiteral("ItemCost"), {{"Item", itemCode("LAM-WALNUT12")},
                                                 {"ItemLoc", 0},
                                                 {"Date", today.addDays(-l.daysAgo)},
                                                 {"Qty", l.qty},
                                                 {"UnitCost", l.cost},
                                                 {"UnitBuff", l.buff}});
    // At the shop's default location, where the item's stock row is.
    rows.add(QStringLiteral("UPDATE ItemCost SET ItemLoc = (SELECT ID FROM ItemLocations WHERE DefaultLoc = TRUE) "
                            "WHERE Item = :item"),
             {{QStringLiteral("item"), itemCode("LAM-WALNUT12")}});
    // Complete enough to be saved when their detail is left (the carpet
    // is the source of a family).
    for (const char *item : {"ASPEN-OAT", "LAM-WALNUT12", "R-TASMAN-01"})
        rows.add(QStringLiteral("UPDATE ITEM SET DESC_A = 'Retail' WHERE ITEM = :item AND DESC_A IS NULL"),
                 {{QStringLiteral("item"), itemCode(item)}});
}

// The contact reports: this month's leads from two sources and types, with
// sales behind them, for customers in two suburbs (Remuera, Mount Eden) and
// one in neither (Harbourview Apartments); two quotes, one converted into an
// order, and invoices from scratch; a received, posted purchase order of
// each kind waiting for dispatch to two customers; complaints of two natures.
constexpr int DemoContactReportDocument = 7601;
constexpr int DemoContactReportPO = 4971;

void addContactReportRows(DemoRows &rows, const QDate &today)
{
    const QStringList customers = {customerId(8), code(QString::number(cmNumber(4)), IdWidth), code(QStringLiteral("1090"), IdWidth)};
    const std::pair<const char *, const char *> leads[] = {{"Newspaper", "HER"}, {"TV", "TV1"}, {"TV", "TV1"}};
    for (int i = 0; i < int(std::size(leads)); ++i)
        rows.insert(QStringLiteral("CUSTLEAD"), {{"ID", customers[i]}, {"DATE", today},
                                                 {"SOURCECODE", QLatin1String(leads[i].first)},
                                                 {"LEADCODE", QLatin1String(leads[i].second)}});
    const struct {
        int number;
        const char *type;
        int customer;
        const char *salesman;
        qint64 subTotal, cost;
        int from; // the quote it was made from; 0: from scratch
    } docs[] = {{0, "I", 0, "Hemi Walker", 120000, 60000, 0},  {1, "I", 1, "Mei Lin Chen", 80000, 50000, 0},
                {2, "O", 2, "", 45000, 20000, 0},             {3, "Q", 0, "Hemi Walker", 90000, 45000, 0},
                {4, "Q", 1, "Hemi Walker", 50000, 25000, 0},   {5, "O", 0, "Hemi Walker", 90000, 45000, 3}};
    for (const auto &d : docs) {
        const QString number = code(QString::number(DemoContactReportDocument + d.number), 8);
        QVariantMap header = orderHeader(number, customers[d.customer], QLatin1String(d.salesman), today, false, d.subTotal,
                                         d.subTotal * 15 / 100, d.cost);
        header.insert(QStringLiteral("TYPE"), QLatin1String(d.type));
        header.insert(QStringLiteral("SALESCOST"), cents(d.cost));
        header.insert(QStringLiteral("ENTITY"), Entity);
        if (d.from) {
            header.insert(QStringLiteral("NUMBERFROM"), code(QString::number(DemoContactReportDocument + d.from), 8));
            header.insert(QStringLiteral("TYPEFROM"), QStringLiteral("Q"));
        }
        rows.insert(QStringLiteral("OE"), header);
        // One line of the whole amount, so the totals are the line's.
        rows.insert(QStringLiteral("OEDet"), {{"NUMBER", number},
                                              {"TYPE", QLatin1String(d.type)},
                                              {"RECORDNO", 1},
                                              {"ListOrder", 1},
                                              {"ITEM", itemCode("TASMAN-SLATE")},
                                              {"DESC", QStringLiteral("Tasman Wool Twist 3.66m Slate")},
                                              {"QTYORDER", 1.0},
                                              {"QTYSHIP", 1.0},
                                              {"PRICE", cents(d.subTotal)},
                                              {"EXTEND", cents(d.subTotal)},
                                              {"COST", cents(d.cost)},
                                              {"SALESCOST", cents(d.cost)},
                                              {"TAXABLE", QStringLiteral("S")},
                                              {"TaxableBuy", QStringLiteral("S")}});
    }
    // "P": for the apartments' order; "M": one item for Dr Thornton's order
    // and Mr Smith's invoice.
    const QString poP = code(QString::number(DemoContactReportPO), 10);
    const QString poM = code(QString::number(DemoContactReportPO + 1), 10);
    for (const auto &[po, kind, doc, docType] :
         {std::tuple{poP, "P", 2, "O"}, std::tuple{poM, "M", -1, ""}}) {
        rows.insert(QStringLiteral("IP"),
                    {{"NUMBER", po}, {"TYPE", QLatin1String(kind)}, {"ID", vendorId(0)}, {"DATE", today.addDays(-3)},
                     {"PONUMBER", doc < 0 ? QVariant() : QVariant(code(QString::number(DemoContactReportDocument + doc), 8))},
                     {"POTYPE", doc < 0 ? QVariant() : QVariant(QLatin1String(docType))}, {"POSTED", true},
                     {"PORECEIPT", true}, {"CLOSED", false}, {"CANCELED", false}});
    }
    const struct {
        const QString &po;
        const char *item;
        int doc;
        const char *docType;
    } lines[] = {{poP, "TASMAN-SLATE", -1, ""}, {poM, "VIN-NATOAK", 5, "O"}, {poM, "VIN-NATOAK", 1, "I"}};
    for (const auto &l : lines)
        rows.insert(QStringLiteral("IPDet"),
                    {{"NUMBER", l.po}, {"ITEM", itemCode(l.item)}, {"QTY", 10.0}, {"QtyArrived", 10.0}, {"Dispatched", false},
                     {"CANCELLED", false},
                     {"PONumber", l.doc < 0 ? QVariant() : QVariant(code(QString::number(DemoContactReportDocument + l.doc), 8))},
                     {"POType", l.doc < 0 ? QVariant() : QVariant(QLatin1String(l.docType))}});
    const struct {
        const char *nature;
        int reason, customer;
        QVariant product, installer, salesman;
    } complaints[] = {{"Late delivery", 0, 0, itemCode("TASMAN-SLATE"), {}, {}},
                      {"Poor workmanship", 1, 1, {}, vendorId(Installer), {}},
                      {"Late delivery", 2, 2, {}, {}, QStringLiteral("Hemi Walker")}};
    for (const auto &c : complaints)
        rows.insert(QStringLiteral("COMP"),
                    {{"CUSTID", customers[c.customer]}, {"DATE_RAISE", today}, {"COMPLETED", true}, {"DATE_COMP", today},
                     {"NATURE", QLatin1String(c.nature)}, {"REASON", c.reason}, {"Reason_Product", c.product},
                     {"Reason_Installer", c.installer}, {"Reason_SalesPerson", c.salesman}});
}

// The bulk item tools: a family of three twist carpets, each with two
// samples, made from the demo's Berber product so that they price and post
// alike; a special on the family for the whole of this month; bin A1 holding
// a roll of the family and a stock item.
void addBulkItemTools(DemoRows &rows, const QDate &today)
{
    const QString copied = QStringLiteral(
        "UOFMSALES, UOFMORDERS, FACTOR, VENDOR, TAXABLE, TaxableBuy, COST, BUFFCOST, PRICE, REVACCT, INVACCT, COSACCT, "
        "REVACCTS, INVACCTS, COSACCTS, PAYCOMM, CommRate, DISCONTD, POPUP, USEXL, NoOrdering, Category, CLASS, SUBCLASS, "
        "PRICE_A, PRICE_B, PRICE_C, PRICE_D, PRICE_E, COST_A, COST_B, COST_C, COST_D, COST_E, BUFFCOST_A, BUFFCOST_B, "
        "BUFFCOST_C, BUFFCOST_D, BUFFCOST_E");
    const auto add = [&](const char *item, const char *desc, TItemType type, const char *parent, const char *colour,
                         double onHand, const char *bin) {
        rows.add(QStringLiteral("INSERT INTO ITEM (ITEM, [DESC], TYPE, PARENTITEM, SORTKEY, SORTCOLOUR, ONHAND, CANAPPRO, "
                                "BinLocation, %1) SELECT :item, :desc, :type, :parent, :family, :colour, :onhand, :sample, "
                                ":bin, %1 FROM ITEM WHERE ITEM = :from")
                     .arg(copied),
                 {{QStringLiteral("item"), itemCode(item)},
                  {QStringLiteral("desc"), QLatin1String(desc)},
                  {QStringLiteral("type"), int(type)},
                  {QStringLiteral("parent"), parent ? QVariant(itemCode(parent)) : QVariant(QMetaType(QMetaType::QString))},
                  {QStringLiteral("family"), QStringLiteral("BERBER TWIST")},
                  {QStringLiteral("colour"), QLatin1String(colour)},
                  {QStringLiteral("onhand"), onHand},
                  {QStringLiteral("sample"), type == itSample},
                  {QStringLiteral("bin"), bin ? QVariant(QLatin1String(bin)) : QVariant(QMetaType(QMetaType::QString))},
                  {QStringLiteral("from"), itemCode("BERBER-SAND")}});
    };
    const struct {
        const char *code, *desc, *colour;
    } products[] = {{"BTW-NATURAL", "Berber Twist 4m Natural", "NATURAL"},
                    {"BTW-PEBBLE", "Berber Twist 4m Pebble", "PEBBLE"},
                    {"BTW-CHARCOAL", "Berber Twist 4m Charcoal", "CHARCOAL"}};
    for (const auto &p : products) {
        add(p.code, p.desc, itProduct, nullptr, p.colour, 0, nullptr);
        for (const char *size : {"4", "3"}) {
            const QByteArray sample = QByteArray("Z") + p.code + '-' + size;
            const QByteArray desc = QByteArray(p.desc) + " sample A" + size;
            add(sample.constData(), desc.constData(), itSample, p.code, p.colour, 2, nullptr);
        }
    }
    add("R-BTW-NAT-01", "Berber Twist 4m Natural", itRollStock, "BTW-NATURAL", "NATURAL", 28, "A1");
    add("BTW-SEAMTAPE", "Seaming tape for twist carpet, roll", itStockItem, nullptr, "", 12, "A1");
    // The tape is an accessory sold by the roll, at its own prices.
    rows.add(QStringLiteral("UPDATE ITEM SET SORTKEY = 'ACCESSORIES', CLASS = 'ACC', SUBCLASS = 'GEN', SORTCOLOUR = NULL, "
                            "UOFMSALES = 'EACH', "
                            "UOFMORDERS = 'EACH', PRICE_A = 12.5, PRICE_B = 11.88, PRICE_C = 11.25, PRICE_D = 10.63, "
                            "PRICE_E = 10, COST = 6.2, COST_A = 6.2, COST_B = 6.2, COST_C = 6.2, COST_D = 6.2, "
                            "COST_E = 6.2, PRICE = 6.82 WHERE ITEM = :item"),
             {{QStringLiteral("item"), itemCode("BTW-SEAMTAPE")}});
    for (const char *stocked : {"R-BTW-NAT-01", "BTW-SEAMTAPE"})
        rows.add(QStringLiteral("INSERT INTO ItemDet (Item, ItemLoc, Onhand, BinLocation) SELECT ITEM, "
                                "(SELECT ID FROM ItemLocations WHERE DefaultLoc = TRUE), ONHAND, BinLocation FROM ITEM "
                                "WHERE ITEM = :item"),
                 {{QStringLiteral("item"), itemCode(stocked)}});
    const QDate first(today.year(), today.month(), 1);
    for (const auto &p : products)
        rows.add(QStringLiteral("INSERT INTO SALE (ITEM, STARTDT, ENDDT, SALEDESC, PRICE_A, PRICE_B, PRICE_C, PRICE_D, "
                                "PRICE_E, PER_A, COST_A, COST_B, COST_C, COST_D, COST_E, BUFF_A, BUFF_B, BUFF_C, BUFF_D, "
                                "BUFF_E, PricesAsValue, CostsAsValue, BuffsAsValue) SELECT ITEM, :first, :last, :desc, "
                                "ROUND(PRICE_A * 0.85, 2), PRICE_B, PRICE_C, PRICE_D, PRICE_E, 15, COST_A, COST_B, COST_C, "
                                "COST_D, COST_E, BUFFCOST_A, BUFFCOST_B, BUFFCOST_C, BUFFCOST_D, BUFFCOST_E, FALSE, FALSE, "
                                "FALSE FROM ITEM WHERE ITEM = :item"),
                 {{QStringLiteral("first"), first},
                  {QStringLiteral("last"), first.addMonths(1).addDays(-1)},
                  {QStringLiteral("desc"), QStringLiteral("Berber Twist month")},
                  {QStringLiteral("item"), itemCode(p.code)}});
}

// A stock line of an invoice: ordered and shipped alike, taxed as standard.
QVariantMap invoiceLine(const QString &number, int record, const char *item, const char *desc, double qty,
                        qint64 price, qint64 cost)
{
    return {{"NUMBER", number},
            {"TYPE", QStringLiteral("I")},
            {"RECORDNO", record},
            {"ListOrder", record},
            {"ITEM", itemCode(item)},
            {"DESC", QLatin1String(desc)},
            {"QTYORDER", qty},
            {"QTYSHIP", qty},
            {"PRICE", cents(price)},
            {"EXTEND", cents(qRound64(qty * double(price)))},
            {"COST", cents(cost)},
            {"SALESCOST", cents(cost)},
            {"TAXABLE", QStringLiteral("S")},
            {"TaxableBuy", QStringLiteral("S")}};
}

// Sales grouped two ways: lines of flooring and window furnishings sold by
// two salespeople of two departments, each document on a cost centre, and
// a customer whose type has no row of its own.
constexpr int DemoGroupedSalesDocument = 7731;

void addGroupedSalesRows(DemoRows &rows, const QDate &today)
{
    rows.addNoCheck(QStringLiteral("UPDATE SALESMEN SET DEPARTMENT = 'Flooring' WHERE SALESMAN = 'Hemi Walker'"), {});
    rows.addNoCheck(QStringLiteral("UPDATE SALESMEN SET DEPARTMENT = 'Windows' WHERE SALESMAN = 'Mei Lin Chen'"), {});
    const QString unknownType = code(QStringLiteral("9371"), IdWidth);
    rows.insert(QStringLiteral("CUST"), {{"ID", unknownType}, {"COMPANY", QStringLiteral("Harbour View Motel")}, {"BUSRES", true},
                                         {"ADDR1", QStringLiteral("2 Wharf Road")}, {"CITY", QStringLiteral("Tarrowdale")},
                                         {"PRICE_CODE", QStringLiteral("A")}, {"CUSTTYPE", QStringLiteral("H")},
                                         {"InActive", false}});
    const struct {
        int number;
        const char *salesman;
        QString customer;
        int costCentre;
    } docs[] = {{0, "Hemi Walker", customerId(0), 0}, {1, "Mei Lin Chen", customerId(1), 1}, {2, "Hemi Walker", unknownType, 1}};
    const struct {
        const char *item, *desc;
        double qty;
        qint64 price, cost;
    } lines[] = {{"TASMAN-SLATE", "Tasman Wool Twist 3.66m Slate", 12.0, 8900, 4200},
                 {"BLD-ROLLER-BO", "Roller Blind Blockout MTM", 2.0, 24500, 11800}};
    for (const auto &d : docs) {
        const QString number = code(QString::number(DemoGroupedSalesDocument + d.number), 8);
        qint64 subTotal = 0, cost = 0;
        for (const auto &l : lines) {
            subTotal += qint64(l.qty) * l.price;
            cost += qint64(l.qty) * l.cost;
        }
        QVariantMap header = orderHeader(number, d.customer, QLatin1String(d.salesman), today, false, subTotal,
                                         subTotal * 15 / 100, cost);
        header.insert(QStringLiteral("TYPE"), QStringLiteral("I"));
        header.insert(QStringLiteral("SALESCOST"), cents(cost));
        header.insert(QStringLiteral("ENTITY"), Entity);
        header.insert(QStringLiteral("CostCenter"), CostCentres[d.costCentre]);
        rows.insert(QStringLiteral("OE"), header);
        int record = 0;
        for (const auto &l : lines) {
            ++record;
            rows.insert(QStringLiteral("OEDet"), invoiceLine(number, record, l.item, l.desc, l.qty, l.price, l.cost));
        }
    }
}

// The sample reports: loans out to a customer and a prospect, one due
// today, one tomorrow and one without a due date or price; messages between
// users, one completed and one whose completion was never set; an inactive
// prospect.
void addSampleReportRows(DemoRows &rows, const QDate &today)
{
    const struct {
        QString cust, prospect;
        const char *item, *desc;
        int daysOut, dueIn; // dueIn < 0: no due date
        qint64 price;       // 0: no price
    } loans[] = {
        {code(QString::number(cmNumber(3)), IdWidth), {}, "Z-ASPEN-OAT", "Aspen Oatmeal board due today", 6, 0, 2500},
        {{}, code(QString::number(cmNumber(0)), IdWidth), "Z-TASMAN-SLATE", "Tasman Slate board due tomorrow", 2, 1, 2500},
        {code(QString::number(cmNumber(4)), IdWidth), {}, "Z-TASMAN-SLATE", "Tasman Slate loan board", 9, -1, 0},
    };
    for (const auto &l : loans)
        rows.insert(QStringLiteral("SAMPLEIO"),
                    {{"ID", l.cust.isEmpty() ? QVariant() : QVariant(l.cust)},
                     {"ProspectID", l.prospect.isEmpty() ? QVariant() : QVariant(l.prospect)},
                     {"Item", itemCode(l.item)},
                     {"Desc", QLatin1String(l.desc)},
                     {"DateOut", today.addDays(-l.daysOut)},
                     {"Due", l.dueIn < 0 ? QVariant() : QVariant(today.addDays(l.dueIn))},
                     {"Salesman", QStringLiteral("Hemi Walker")},
                     {"Price", l.price ? cents(l.price) : QVariant()},
                     {"DaysOut", 0.0},
                     {"Lost", false}});
    rows.insert(QStringLiteral("PENDING"), {{"TO", QStringLiteral("ADMIN")}, {"FROM", QStringLiteral("MEILIN")},
                                            {"ACTION", QStringLiteral("Ring Mrs Smith about her carpet sample")},
                                            {"CREATEDATE", today}, {"CREATETIME", QStringLiteral("09:15")},
                                            {"FOLLOWUP", true}});
    rows.insert(QStringLiteral("PENDING"), {{"TO", QStringLiteral("MEILIN")}, {"FROM", QStringLiteral("ADMIN")},
                                            {"ACTION", QStringLiteral("Quote the Greenlane curtains")},
                                            {"CREATEDATE", today}, {"CREATETIME", QStringLiteral("08:40")},
                                            {"COMPLETE", true}, {"COMPDATE", today}, {"COMPTIME", QStringLiteral("11:05")},
                                            {"FOLLOWUP", false}});
    rows.insert(QStringLiteral("PROSPECT"), {{"ID", code(QStringLiteral("7301"), IdWidth)},
                                             {"COMPANY", QStringLiteral("Lapsed Lodge Ltd")},
                                             {"BUSRES", true},
                                             {"ADDR1", QStringLiteral("4 Old Coach Road")},
                                             {"CITY", QStringLiteral("Kumeu")},
                                             {"PHONE", QStringLiteral("09 412 0099")},
                                             {"CUSTTYPE", QStringLiteral("R")},
                                             {"InActive", true}});
    // Margaret Smith came in as a prospect and became a customer this month.
    rows.addNoCheck(QStringLiteral("UPDATE CUST SET CONVERTED = :d WHERE ID = :id"),
                    {{QStringLiteral("d"), today}, {QStringLiteral("id"), code(QString::number(cmNumber(3)), IdWidth)}});
    // Made customers this month: Margaret Smith on converting, John Smith on the first.
    rows.addNoCheck(QStringLiteral("UPDATE CUST SET CreateDate = :d WHERE ID = :id"),
                    {{QStringLiteral("d"), today}, {QStringLiteral("id"), code(QString::number(cmNumber(3)), IdWidth)}});
    rows.addNoCheck(QStringLiteral("UPDATE CUST SET CreateDate = :d WHERE ID = :id"),
                    {{QStringLiteral("d"), QDate(today.year(), today.month(), 1)},
                     {QStringLiteral("id"), code(QString::number(cmNumber(4)), IdWidth)}});
    // A lead whose comment runs over three report lines.
    rows.insert(QStringLiteral("CUSTLEAD"),
                {{"ProspectID", code(QString::number(cmNumber(2)), IdWidth)}, {"DATE", today},
                 {"SOURCECODE", QStringLiteral("TV")}, {"LEADCODE", QStringLiteral("TV1")},
                 {"DAY", QLocale::c().dayName(today.dayOfWeek())},
                 {"COMMENTS", QStringLiteral("Met at the home show stand and asked for vinyl planks in the surgery, "
                                             "carpet tiles upstairs and a measure soon next week")}});
}

// The document and margin reports: an unposted order and an unposted credit
// note this month, a quote whose only line is a kit (left out of the
// document detail) and an order of an item without a cost (its margin
// "*****"). Neither document is complete, so posting leaves them be.
constexpr int DemoMarginDocument = 7781;

void addMarginReportRows(DemoRows &rows, const QDate &today)
{
    const struct {
        int number;
        const char *type, *item, *desc;
        double qty;
        qint64 price, cost;
    } docs[] = {{0, "O", "ASPEN-OAT", "Aspen Wool Loop 3.66m Oatmeal", 10, 9900, 4700},
                {1, "C", "BERBER-SAND", "Berber Loop 4m Sand", -2, 8900, 4100},
                {2, "Q", "KIT-UND-CHOICE", "Underlay of choice, laid per m2", 20, 0, 0},
                {3, "O", "CUR-TIEBACK-BR", "Brass Curtain Tie-back, per order", 2, 6500, 0}};
    for (const auto &d : docs) {
        const QString number = code(QString::number(DemoMarginDocument + d.number), 8);
        const qint64 extend = qint64(d.qty * double(d.price));
        const qint64 cost = qint64(d.qty * double(d.cost));
        QVariantMap header = orderHeader(number, customerId(3), QStringLiteral("Karen Whitfield"), today, false, extend,
                                         extend * 15 / 100, cost);
        header.insert(QStringLiteral("TYPE"), QLatin1String(d.type));
        header.insert(QStringLiteral("SALESCOST"), cents(cost));
        header.insert(QStringLiteral("ENTITY"), Entity);
        rows.insert(QStringLiteral("OE"), header);
        rows.insert(QStringLiteral("OEDet"), {{"NUMBER", number},
                                              {"TYPE", QLatin1String(d.type)},
                                              {"RECORDNO", 1},
                                              {"ListOrder", 1},
                                              {"ITEM", itemCode(d.item)},
                                              {"DESC", QLatin1String(d.desc)},
                                              {"QTYORDER", d.qty},
                                              {"QTYSHIP", d.qty},
                                              {"PRICE", cents(d.price)},
                                              {"EXTEND", cents(extend)},
                                              {"COST", cents(d.cost)},
                                              {"SALESCOST", cents(d.cost)},
                                              {"TAXABLE", QStringLiteral("S")},
                                              {"TaxableBuy", QStringLiteral("S")}});
    }
}

// Sales by vendor and the sales details: the "Roll end clearance" job's
// four invoices of this month for a refurbishment and a new-home household,
// a builder and a commercial customer. The first two (a roll and a short
// end; a vinyl roll) are made and posted through the order engine by the
// dataset command, numbered 7761 and 7762; the other two (a blind, laying)
// are not yet posted or complete, and hold no stock items, so stock stays
// free to adjust.
constexpr int DemoUnpostedVendorSalesDocument = 7763;

void addVendorSalesRows(DemoRows &rows, const QDate &today)
{
    const QDate invoiced = today.addDays(-3).month() == today.month() ? today.addDays(-3) : today;
    const QString job = code(QStringLiteral("580"), IdWidth);
    rows.insert(QStringLiteral("JOBS"), {{"JOBNO", job}, {"DESC", QStringLiteral("Roll end clearance")}});
    const struct {
        int customer;
        const char *salesman;
        const char *item, *desc;
        int tenths;   // quantity x 10
        qint64 price; // cents a unit
        qint64 cost;
    } docs[] = {
        {5, "Hemi Walker", "BLD-ROLLER-BO", "Roller Blind Blockout MTM", 10, 24500, 11800},
        {4, "Mei Lin Chen", "LAB-CARPET", "Carpet laying per m2", 200, 1400, 900},
    };
    int n = 0;
    for (const auto &d : docs) {
        const QString number = code(QString::number(DemoUnpostedVendorSalesDocument + n++), 8);
        const qint64 subTotal = d.tenths * d.price / 10, cost = d.tenths * d.cost / 10;
        QVariantMap header = orderHeader(number, customerId(d.customer), QLatin1String(d.salesman), invoiced, false,
                                         subTotal, subTotal * 15 / 100, cost);
        header.insert(QStringLiteral("TYPE"), QStringLiteral("I"));
        header.insert(QStringLiteral("SALESCOST"), cents(cost));
        header.insert(QStringLiteral("ENTITY"), Entity);
        header.insert(QStringLiteral("JOBNO"), job);
        header.insert(QStringLiteral("SHIPTO2"), QStringLiteral("14 Totara Crescent"));
        header.insert(QStringLiteral("SHIPTO3"), QStringLiteral("Tarrowdale"));
        rows.insert(QStringLiteral("OE"), header);
        rows.insert(QStringLiteral("OEDet"), invoiceLine(number, 1, d.item, d.desc, d.tenths / 10.0, d.price, d.cost));
    }
}

// Posted sales: the customers of their own of the two invoices (7741,
// 7742) the dataset command makes and posts through the order engine, so
// that the other customers' balances and documents stay as the rest of the
// demo leaves them, and the jobs they are costed to (581, 582).
void addPostedSalesRows(DemoRows &rows)
{
    const std::pair<const char *, const char *> buyers[] = {{"Matai Builders Ltd", "B"}, {"Tui Street Townhouses", "D"}};
    const char *jobs[] = {"Totara Street units", "Tui Street stage 2"};
    for (int j = 0; j < 2; ++j)
        rows.insert(QStringLiteral("JOBS"), {{"JOBNO", code(QString::number(581 + j), IdWidth)}, {"DESC", QLatin1String(jobs[j])}});
    int n = 0;
    for (const auto &[company, type] : buyers)
        rows.insert(QStringLiteral("CUST"), {{"ID", code(QString::number(9372 + n++), IdWidth)}, {"COMPANY", QLatin1String(company)},
                                             {"BUSRES", true}, {"ADDR1", QStringLiteral("5 Totara Street")},
                                             {"CITY", QStringLiteral("Tarrowdale")}, {"PRICE_CODE", QStringLiteral("A")},
                                             {"CUSTTYPE", QLatin1String(type)}, {"ONACCOUNT", true}, {"InActive", false},
                                             {"TERMS", QStringLiteral("20th of Following Month")}});
}

// Stock received on a customer purchase order whose customer's order is not
// yet posted (the contact reports' order without a salesperson): "Customer
// Receipted Stock" lists it under "Unposted". A product, so no roll label waits.
void addCustomerReceiptedStock(DemoRows &rows, const QDate &today)
{
    rows.insert(QStringLiteral("Receipted"), {{"Item", itemCode("TASMAN-SLATE")},
                                              {"PONumber", code(QString::number(DemoContactReportPO), 10)},
                                              {"Qty", 6.0},
                                              {"LABELPRNT", false},
                                              {"Receipted", today.addDays(-1)}});
}

QDate daysAgoThisMonth(const QDate &today, int days)
{
    return std::max(today.addDays(-days), QDate(today.year(), today.month(), 1));
}

void fillDemoData(Connection &con, const QDate &today)
{
    DemoRows rows;
    addSetup(rows);
    addAccounts(rows);
    addSalesPeople(rows);
    addCommissionBands(rows);
    addCommissionScales(rows);
    addVendors(rows);
    addCustomers(rows);
    addContactManagement(rows, today);
    addScheduling(rows, today);
    addCatalogue(rows);
    addItems(rows);
    addOrderFactors(rows);
    addStockActivity(rows, today);
    addPurchaseOrderStates(rows, today);
    addCustomerPurchaseOrders(rows, today);
    addReceiptPurchaseOrders(rows, today);
    addLaidBookings(rows, today);
    addWeekViewBookings(rows, today);
    addLastMonthsBookings(rows, today);
    addSchedulerReportBookings(rows, today);
    // A document line's installer pick opens the schedule editor on real
    // contractors.
    rows.addNoCheck(QStringLiteral("UPDATE Sys SET NewInvLayers = 2"), {});
    addARBatches(rows);
    addAPBatch(rows);
    addGLJournal(rows);
    addGLUnprintedJournal(rows);
    addClosedLastYear(rows, today);
    addARHistory(rows);
    addAPInvoiceEntry(rows, today);
    addInvoiceOrderCharges(rows);
    addSetupTableRows(rows, today);
    addSetupEditorRows(rows, today);
    addCustomerReceiptOrders(rows, today);
    addBulkPurchaseOrders(rows, today);
    addTransferItems(rows);
    addPostedCorrections(rows);
    addStockLabelReceipts(rows, today);
    addEmailPurchaseOrders(rows, today);
    addMasterFiles(rows, today);
    addLetterParagraphs(rows);
    addLabelSamples(rows);
    addItemCostLayers(rows, today);
    addContactReportRows(rows, today);
    addBulkItemTools(rows, today);
    addGroupedSalesRows(rows, today);
    addSampleReportRows(rows, today);
    addMarginReportRows(rows, today);
    addVendorSalesRows(rows, today);
    addPostedSalesRows(rows);
    addCustomerReceiptedStock(rows, today);
    rows.run(con);
}

void coverDemoAddresses(Connection &con)
{
    // list table, its column, the address column of the customer tables
    const std::tuple<const char *, const char *, const char *> lists[] = {
        {"SUBURB", "SUBURB", "CITY"}, {"AREA", "ZIP", "ZIP"}, {"STATE", "STATE", "STATE"}};
    Transaction tx(con);
    for (const auto &[list, column, address] : lists)
        for (const char *owners : {"CUST", "PROSPECT"})
            con.execute(QStringLiteral("INSERT INTO %1 (%2) SELECT DISTINCT %3 FROM %4 WHERE %3 IS NOT NULL AND %3 <> '' "
                                       "AND %3 NOT IN (SELECT %2 FROM %1 WHERE %2 IS NOT NULL)")
                            .arg(QLatin1String(list), QLatin1String(column), QLatin1String(address), QLatin1String(owners)));
    tx.commit();
}

QVariantMap demoSysSettings()
{
    const auto digits = [](int n) { return QString(n, QLatin1Char('0')); };
    const int costCentrePos = 1 + EntityLen + 1;
    const int accountPos = costCentrePos + CostCentreLen + 1;
    const QString cc = CostCentres[0];
    return {
        {QStringLiteral("ENTITY1ST"), true},
        {QStringLiteral("ENTPOS"), 1},
        {QStringLiteral("ENTLEN"), EntityLen},
        {QStringLiteral("CSTCTRPOS"), costCentrePos},
        {QStringLiteral("CSTCTRLEN"), CostCentreLen},
        {QStringLiteral("ACCTPOS"), accountPos},
        {QStringLiteral("ACCTLEN"), AccountLen},
        {QStringLiteral("LENGTH"), accountPos + AccountLen - 1},
        {QStringLiteral("MASKCHAR"), QString(Separator)},
        // The separators escaped, as the mask's segments are split at them.
        {QStringLiteral("EDITMASK"), digits(EntityLen) + QLatin1Char('\\') + Separator + digits(CostCentreLen) + QLatin1Char('\\')
                                         + Separator + digits(AccountLen) + QStringLiteral(";1;_")},
        {QStringLiteral("ENTMASK"), digits(EntityLen)},
        {QStringLiteral("CSTCTRMASK"), digits(CostCentreLen)},
        {QStringLiteral("CSHACCT"), account(cc, "1000")},
        {QStringLiteral("ARACCT"), account(cc, "1100")},
        {QStringLiteral("APACCT"), account(cc, "2000")},
        {QStringLiteral("FEDTXACCT"), account(cc, "2200")},
        {QStringLiteral("FEDTXACCTI"), account(cc, "2210")},
        {QStringLiteral("REACCT"), account(cc, "3000")},
        {QStringLiteral("INVSRKACCT"), account(cc, "5300")},
        {QStringLiteral("CUSTOMER"), cmNumber(int(std::size(CmPeople)))},
        {QStringLiteral("VENDOR"), FirstVendor + int(std::size(Vendors))},
        {QStringLiteral("NEXTGROUP"), DemoNextGroup},
        {QStringLiteral("IPPURCHORD"), DemoCutPurchaseOrder + DemoEditorPurchaseOrders + DemoReceiptPurchaseOrders},
        // Purchase orders track their dispatches; required a week on.
        {QStringLiteral("UseIPDispatches"), true},
        {QStringLiteral("PODAYS"), 7},
        {QStringLiteral("IPRESERVE"), DemoReservation + 1},
        {QStringLiteral("NEXTBOOKID"), DemoNextBookingID},
        // Generated PDFs and e-mailed documents: folders of the user's own
        // (each print run writes into a folder of its own inside them).
        {QStringLiteral("MailTemp"), demoUserFolder(QStringLiteral("Mail"))},
        {QStringLiteral("PDFPath"), demoUserFolder(QStringLiteral("PDF"))},
    };
}

QString demoUserFolder(const QString &name)
{
    const QString folder = QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation))
                               .filePath(QStringLiteral("Halvorn/Zarn/") + name);
    QDir().mkpath(folder);
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return folder;
}

} // namespace zarn::tools

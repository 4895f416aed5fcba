// Working tables of order document printing: header, payment and line rows.

#include "zarn/orders/OEDocData.h"
#include <QSet>

#include "WorkTables.h"
#include "zarn/base/KvoUtil.h"
#include "zarn/base/TblSys.h"
#include "zarn/common/ItemTypes.h"
#include "zarn/db/Errors.h"
#include "zarn/db/Query.h"
#include "zarn/db/StatementList.h"
#include "zarn/db/Transaction.h"
#include "zarn/layout/LayoutRun.h"

#include <QCoreApplication>
#include <map>
#include <optional>

namespace zarn::orders {

using db::Money;

// ---- value rules ------------------------------------------------------------

QDate DueDateFromTerms(int mode, int day, const QDate &layDate)
{
    // An invalid date is the answer for "no due date", here and for terms that the rules below do
    // not cover.
    if (!layDate.isValid())
        return {};
    // Mode 0 counts days from the lay date: 20 January with day 30 gives 19 February.
    if (mode == 0)
        return layDate.addDays(day);
    // Mode 1 is a fixed day of the following month, cut to that month's length: 31 January 2023
    // with day 31 gives 28 February. Counting from the first of the month also carries December
    // into January of the next year. A day of 0 or less falls through to no date.
    if (mode == 1 && day > 0) {
        const QDate next = QDate(layDate.year(), layDate.month(), 1).addMonths(1);
        return QDate(next.year(), next.month(), std::min(day, next.daysInMonth()));
    }
    return {};
}

namespace {

// The mode and day of the terms of that description, none when the shop has
// no such terms.
std::optional<std::pair<int, int>> readTerms(db::Connection &con, const QString &termsDesc)
{
    const QVariantList row = con.row(QStringLiteral("SELECT Mode, Day FROM Terms WHERE [Desc] = :D"),
                                     {{QStringLiteral("D"), termsDesc}});
    // No row is kept apart from a row of zeros, because mode 0 with day 0 is a valid answer: due
    // on the lay date itself.
    if (row.isEmpty())
        return std::nullopt;
    return std::pair{row.at(0).toInt(), row.at(1).toInt()};
}

} // namespace

// Reads the terms at each call. Within a print run Impl::dueDate applies the same rules but
// remembers the terms, so a change to one belongs in the other.
QDate DueDate(const db::ConnectionPtr &con, const QString &termsDesc, const QDate &layDate)
{
    if (!layDate.isValid() || termsDesc.trimmed().isEmpty())
        return {};
    const auto terms = readTerms(*con, termsDesc);
    return terms ? DueDateFromTerms(terms->first, terms->second, layDate) : QDate();
}

// One entry stands alone and no entry gives an empty string. Two give "A, and B", three give "A,
// B, and C"; the comma before "and" is there for two as well.
QString JoinProductList(const QStringList &entries)
{
    if (entries.size() <= 1)
        return entries.value(0);
    return entries.mid(0, entries.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(", and ") + entries.last();
}

// With main products "Carpet" and secondary "Underlay" the result is "To supply and install Carpet
// on Underlay." With only one of the lists filled, that list takes the single place; with neither
// there is no sentence.
QString ProductSentence(const QStringList &mainProducts, const QStringList &secondaryProducts)
{
    const QString main = JoinProductList(mainProducts);
    const QString secondary = JoinProductList(secondaryProducts);
    // Both texts go in by one arg call. Two chained calls would also replace a "%2" that happened
    // to stand in a product's description.
    if (!main.isEmpty() && !secondary.isEmpty())
        return QStringLiteral("To supply and install %1 on %2.").arg(main, secondary);
    if (!main.isEmpty() || !secondary.isEmpty())
        return QStringLiteral("To supply and install %1.").arg(main.isEmpty() ? secondary : main);
    return {};
}

// Unit price with tax. Price 100, rate 10 and rounding 0.05 give 110 - 0.05 = 109.95.
static Money taxInclusive(const TLineInput &l)
{
    // Tests whether a rate is known, not whether it is zero. A known rate of 0 goes on and still
    // has the rounding taken off; an unknown one returns the plain price.
    if (!l.taxRate)
        return l.price;
    return l.price.multipliedBy(1.0 + *l.taxRate / 100.0) - l.rounding;
}

// The extended price is taken from the caller, not worked out from price and quantity, so the
// stored line total is kept. Price 10, quantity 3, rate 10, rounding 0 and extend 30 give a price
// of 11 with tax, 33 extended and 3 of tax.
TLineValues ComputeLineValues(const TLineInput &line, Money extend)
{
    TLineValues v;
    v.price = line.price;
    v.extend = extend;
    v.cost = line.cost;
    v.salesCost = line.salesCost;
    v.priceInc = taxInclusive(line);
    v.extendInc = v.priceInc.multipliedBy(line.qty);
    // Tax is what remains between the two totals, so the three figures always add up, rounding
    // included.
    v.extendGST = v.extendInc - v.extend;
    return v;
}

// Builds a kit's values from its children alone; the price stored on the kit's own line is not
// used. Without children the result is all zero. Prices and costs are per single kit, extends are
// for the whole quantity.
TLineValues ComputeKitValues(double kitQty, const std::vector<TLineInput> &children)
{
    TLineValues v;
    for (const TLineInput &c : children) {
        // A kit of quantity 0 has no share to spread: its children count 0.
        const double share = kitQty == 0 ? 0.0 : c.qty / kitQty;
        // The share is how much of the child goes into one kit. For 2 kits and a child of quantity
        // 6 at price 5 the share is 3, so the kit's price grows by 15.
        v.price += c.price.multipliedBy(share);
        v.cost += c.cost.multipliedBy(share);
        v.salesCost += c.salesCost.multipliedBy(share);
        // Scaling back by the kit quantity brings the child's full amount: 5 x 3 x 2 = 30 in the
        // same example.
        v.extend += c.price.multipliedBy(share).multipliedBy(kitQty);
        // A child without a known tax code adds its plain price, as a plain
        // line without one shows it; otherwise the kit would print below its
        // tax-exclusive price.
        const Money part = taxInclusive(c).multipliedBy(share);
        v.priceInc += part;
        v.extendInc += part.multipliedBy(kitQty);
    }
    v.extendGST = v.extendInc - v.extend;
    return v;
}

// ---- working table declarations ----------------------------------------------

namespace {

// One column of a working table. The same entry drives the CREATE TABLE, the insert, the alias
// shown to layouts and the type in TypedSource, so a column is added or changed in one place.
struct Col {
    const char *name;
    const char *sqlType; // as the SQL translator reads it
    const char *alias;   // the name the layouts see; "" for none
};

// One row per document of the run. BuildHeaders fills it from the order and its customer; the
// totals, prompt payment and balance are adjusted later by UPDATE, by number and mostly by type
// too.
const std::vector<Col> kHeaderCols = {
    {"ID", "Char(6)", "ID"}, {"TYPE", "Char(1)", "TYPE"}, {"NUMBER", "Char(8)", "NUMBER"},
    {"SALESMAN", "Char(30)", "Salesperson"}, {"DATE", "Date", "Date"}, {"SUBTOTAL", "Money", "SubTotal"},
    {"FEDTAX", "Money", "GST"}, {"SHIPTO1", "Char(35)", "ShipAddr1"}, {"SHIPTO2", "Char(35)", "ShipAddr2"},
    {"SHIPTO3", "Char(35)", "ShipAddr3"}, {"SHIPTO4", "Char(35)", "ShipAddr4"}, {"SHIPTO5", "Char(35)", "ShipAddr5"},
    {"SHIPTO6", "Char(35)", "ShipAddr6"}, {"PRINTED", "Logical", "Printed"}, {"POSTED", "Logical", "Posted"},
    {"TERMS", "Char(35)", "TermsOfSale"}, {"JOBNO", "Char(6)", "JobNo"}, {"ENTITY", "Char(4)", "Entity"},
    {"TAXINCL", "Logical", "TaxInc"}, {"REQDDATE", "Date", "RequiredDate"}, {"COMPLETE", "Logical", "Completed"},
    {"LAYDATE", "Date", "LayDate"}, {"AREA", "Double", ""}, {"JOB_DESC", "Char(25)", "JobDescription"},
    {"ENTITYDESC", "Char(50)", "ENTITYDESC"}, {"AREA_DESC", "Char(254)", "AreaDescription"},
    {"DSP_NUMBER", "Char(8)", "DisplayNumber"}, {"DSP_JOBNO", "Char(6)", "DisplayJobNo"},
    {"USEALIAS", "Logical", "UseAlias"}, {"USETRUECST", "Logical", "USETRUECST"},
    {"USEMARGINS", "Logical", "UseMargins"}, {"TOTAL", "Money", "GrandTotal"}, {"DSP_ID", "Char(6)", "DisplayID"},
    {"DSP_NAME", "Char(75)", "DisplayName"}, {"EMAIL", "Char(40)", "Email"}, {"PHONEW", "Char(15)", "WorkPhone"},
    {"ALTPHONE", "Char(15)", "MobilePhone"}, {"FAX", "Char(15)", "Fax"}, {"PHONE", "Char(15)", "Phone"},
    {"CONTACT", "Char(30)", "Contact"}, {"ZIP", "Char(30)", "Area"}, {"STATE", "Char(5)", "State"},
    {"TITLE", "Char(15)", "Title"}, {"ZIPCODE", "Char(15)", "ZipCode"}, {"CITY", "Char(21)", "City"},
    {"ADDR2", "Char(35)", "Address2"}, {"ADDR1", "Char(35)", "Address1"}, {"BUSRES", "Logical", "BusinesCust"},
    {"FIRSTNAME", "Char(35)", "FirstName"}, {"COMPANY", "Char(35)", "CompanyName"}, {"MARGIN", "Double", "Margin"},
    {"MARKUP", "Double", "MarkUp"}, {"DSP_COST", "Money", "DisplayCost"}, {"COST", "Money", "TrueCost"},
    {"SALESCOST", "Money", "BufferedCost"}, {"BILLSHIP", "Logical", "BillToEqShipTo"},
    {"Due", "Date", "PromptPaymentDueDate"}, {"PromptPay", "Money", "PromptPaymentDiscount"},
    {"HasLate", "Logical", "HasLateFee"}, {"LateFeeRate", "Double", "LateFeeRate"},
    {"PromptPayRate", "Double", "PromptPayRate"}, {"TotalPayments", "Money", "TotalPayments"},
    {"PaymentReceipts", "Memo", "PaymentReceipts"}, {"Products", "Memo", "MainAndSecondaryProds"},
    // The bill-to block the standard document prints.
    {"BILL_1", "Char(75)", "Bill1"}, {"BILL_2", "Char(35)", "Bill2"}, {"BILL_3", "Char(75)", "Bill3"},
    {"BILL_4", "Char(75)", "Bill4"},
    // The document's kind as printed ("Invoice") and what is left to pay.
    {"DOCNAME", "Char(30)", "DocumentName"}, {"BALANCE", "Money", "BalanceDue"},
};

// AMT keeps the amount as it was read, and DSP_AMOUNT the signed one, where money received is
// negative. TYPE holds two characters here, a receivables type and not a document type.
const std::vector<Col> kPaymentCols = {
    {"ID", "Char(6)", "ID"},           {"NUMBER", "Char(8)", "NUMBER"},     {"TYPE", "Char(2)", "PaymentType"},
    {"DATE", "Date", "PaymentDate"},   {"DESC", "Char(40)", "Description"}, {"AMT", "Money", "Payment"},
    {"REFERENCE", "Char(6)", "Reference"}, {"DSP_AMOUNT", "Money", "DisplayAmount"},
};

// Holds a single row for the run, replaced whenever new options are set. That is why it is created
// without an index on the number.
const std::vector<Col> kCustInvOpsCols = {
    {"NOTES", "Memo", "CustomMessage"},    {"UOFM", "Logical", "UseUnitOfMeasure"},
    {"QTYORD", "Logical", "UseQuantityOrder"}, {"QTYSHIP", "Logical", "UseQuantityShip"},
    {"UPRICE", "Logical", "UseUnitPrice"},  {"EPRICE", "Logical", "UseExtendedPrice"},
    {"Desc", "Logical", "UseItemDesc"},     {"Item", "Logical", "UseItemNo"},
    {"NUMBER", "Char(8)", "NUMBER"},
};

// One row per document whose lines are replaced by text; AddSetText adds to it without emptying it
// first.
const std::vector<Col> kSetTextCols = {
    {"ITEMDESC", "Memo", "ItemDescription"}, {"SETTEXT", "Memo", "SetText"}, {"NUMBER", "Char(8)", "Number"},
};

// One row per member quote, where Member and MemType together identify the quote.
// BuildQuoteGroupCosts finds the notes through these two.
const std::vector<Col> kQuoteGroupCols = {
    {"Group", "Char(8)", "Group"}, {"Member", "Char(8)", "Member"}, {"AreaDesc", "Char(254)", "AreaDesc"},
    {"DisplayCost", "Money", "DisplayCost"}, {"SubTotal", "Money", "SubTotal"}, {"GST", "Money", "GST"},
    {"GrandTotal", "Money", "GrandTotal"}, {"Margin", "Double", "Margin"}, {"Markup", "Double", "MarkUp"},
    {"MemType", "Char(1)", "MemType"}, {"SEQ", "Integer", ""},
};

// BuildFileInfo copies values by these names, so apart from SEQ each one has to be a column of its
// items query as well.
const std::vector<Col> kFileInfoItemCols = {
    {"Item", "Char(15)", "Item"},         {"Desc", "Char(35)", "Description"},
    {"QtyShip", "Double", "Quantity"},    {"Vendor", "Char(6)", "VendorID"},
    {"PONumber", "Char(10)", "PurchaseOrder"}, {"Date", "Date", "PODate"},
    {"RequiredDate", "Date", "POReqdDate"}, {"Company", "Char(35)", "Vendor"},
    {"Number", "Char(8)", "Number"},      {"SEQ", "Integer", ""},
};

// As with the items table, the names apart from SEQ have to match the columns of the rolls query
// in BuildFileInfo.
const std::vector<Col> kFileInfoRollCols = {
    {"Number", "Char(8)", "Number"},          {"Item", "Char(15)", "Item"},
    {"Desc", "Char(35)", "Description"},      {"SupplyRfNo", "Char(15)", "DocketNo"},
    {"SupplyLot", "Char(25)", "DyeBatch"},    {"SEQ", "Integer", ""},
};

// Builds both line tables from one list. The table without cuts has to stay a subset of the one
// with cuts, because BuildLines derives its rows by picking columns from the fuller row.
std::vector<Col> makeLineCols(bool withCuts)
{
    std::vector<Col> c = {
        {"TYPE", "Char(1)", "TYPE"}, {"NUMBER", "Char(8)", "NUMBER"}, {"ITEM", "Char(15)", "ITEM"},
        {"QTYSHIP", "Double", "QuantityShip"}, {"QTYORDER", "Double", "QuantityOrder"},
        {"PRICE", "Money", "PriceEx"}, {"EXTEND", "Money", "ExtendEx"}, {"COST", "Money", "TrueCost"},
        {"SALESCOST", "Money", "BufferedCost"}, {"TAXABLE", "Char(3)", withCuts ? "GSTRate" : ""},
        {"DESC", "Char(35)", "Description"}, {"ROUNDING", "Money", ""},
    };
    // Only the table with cuts tells the summary line from its cuts: CUTSUM marks a line that has
    // cuts, ISCUT each cut below it.
    if (withCuts) {
        c.push_back({"ISCUT", "Logical", "IsItemCut"});
        c.push_back({"CUTSUM", "Logical", "IsItemCutSummary"});
    }
    const std::vector<Col> rest = {
        {"PRICEINC", "Money", "PriceInc"}, {"EXTENDINC", "Money", "ExtendInc"}, {"MARGIN", "Double", "Margin"},
        {"MARKUP", "Double", "MarkUp"}, {"DSP_COST", "Money", "DisplayCost"}, {"DSP_QTY", "Double", "DisplayQuantity"},
        {"COSTEXTEND", "Money", "CostExtend"}, {"LOCNDESC", "Char(30)", "CutLocation"},
        {"LOCALREFNO", "Char(20)", "RollNo"}, {"SUPPLYLOT", "Char(25)", "DyeBatch"},
        {"SUPPLYRFNO", "Char(15)", "DocketNo"}, {"UOFMSALES", "Char(6)", "UofMSales"},
        {"ALIASLDESC", "Char(35)", "ALIASLDESC"}, {"RECNO", "Double", "RECNO"}, {"ItemType", "Integer", "ItemType"},
        {"BinLocation", "Char(15)", "BinLoc"},
    };
    c.insert(c.end(), rest.begin(), rest.end());
    if (withCuts) {
        c.push_back({"SortColour", "Char(20)", "SortColour"});
        c.push_back({"ExtendGST", "Money", "ExtendGST"});
    }
    // Ordering column: rows print in the order they were built.
    c.push_back({"SEQ", "Integer", ""});
    return c;
}

// The lists are static because their address serves as the kind of a working table in
// Impl::create. A list built anew at each call would have another address, and the table could not
// be matched to its kind.
const std::vector<Col> &lineCols(bool withCuts)
{
    static const std::vector<Col> with = makeLineCols(true), without = makeLineCols(false);
    return withCuts ? with : without;
}

// Columns with an empty alias are entered too, mapped to an empty name, rather than being left
// out.
layout::TAliasMap aliasesOf(const std::vector<Col> &cols)
{
    layout::TAliasMap m;
    for (const Col &c : cols)
        m.insert(QString::fromLatin1(c.name), QString::fromLatin1(c.alias));
    return m;
}

// Only "Char" is matched by its beginning, because it carries a length, as in "Char(35)". A name
// that matches nothing here becomes Double, so a new column type needs its own test.
db::FieldType typeOf(const char *sqlType)
{
    const QLatin1String t(sqlType);
    if (t.startsWith(QLatin1String("Char")))
        return db::FieldType::String;
    if (t == QLatin1String("Date"))
        return db::FieldType::Date;
    if (t == QLatin1String("Money"))
        return db::FieldType::Money;
    if (t == QLatin1String("Logical"))
        return db::FieldType::Boolean;
    if (t == QLatin1String("Memo"))
        return db::FieldType::Memo;
    if (t == QLatin1String("Integer"))
        return db::FieldType::Integer;
    return db::FieldType::Double;
}

// A working table as the layouts see it: its declared types, whatever the
// backend reports for a temporary table (SQLite keeps dates as text).
class TypedSource : public layout::TLayoutSource {
public:
    // Works out the type of each column once, in the order in which the inner source lists them.
    TypedSource(db::DataSet &dataSet, const std::vector<Col> &cols)
        : inner_(layout::DataSetSource(dataSet, aliasesOf(cols)))
    {
        // Keyed by the name the layout sees: the alias where there is one, else the column's own.
        // Upper case on both sides makes the match independent of case.
        std::map<QString, db::FieldType> byName;
        for (const Col &c : cols)
            byName[QString::fromLatin1(*c.alias ? c.alias : c.name).toUpper()] = typeOf(c.sqlType);
        for (const QString &name : inner_->Columns()) {
            const auto it = byName.find(name.toUpper());
            // A column that is not declared is treated as text.
            types_.push_back(it == byName.end() ? db::FieldType::String : it->second);
        }
    }
    QStringList Columns() const override { return inner_->Columns(); }
    db::FieldType ColumnType(int column) const override { return types_.at(column); }
    void Restart() override { inner_->Restart(); }
    // Brings each value to its declared type before the layout gets it, so a date kept as text
    // arrives as a date. The loop stops at the shorter of row and type list.
    bool NextRow(QVariantList &row) override
    {
        if (!inner_->NextRow(row))
            return false;
        for (int i = 0; i < row.size() && i < int(types_.size()); ++i)
            row[i] = db::coerceToField(types_[i], 0, row[i]);
        return true;
    }
    void Finish() override { inner_->Finish(); }

private:
    layout::TLayoutSourcePtr inner_;
    std::vector<db::FieldType> types_;
};

} // namespace

// The working tables' rows, held by the data module until they are written.
namespace docwork {

// A working table's columns: its one insert, every column bound, and each
// column's place by name (as declared and in upper case).
struct TWorkColumns {
    // The statement text is the same for all rows of the table, which lets flush send them as
    // repeats of a single insert.
    QString insert;
    QStringList names;
    // The names are c000, c001 and so on. The leading zeros make alphabetical order equal column
    // order; without them c10 would sort before c2.
    QStringList places; // parameter names, sorted as the columns stand
    QHash<QString, qsizetype> at;

    // Prepares all that an insert needs from the column list. For columns ID and TYPE of a table T
    // it gives "INSERT INTO T ([ID], [TYPE]) VALUES (:c000, :c001)".
    TWorkColumns(const QString &table, const std::vector<Col> &cols)
    {
        QStringList quoted;
        for (const Col &col : cols) {
            const QString name = QString::fromLatin1(col.name);
            names << name;
            places << QStringLiteral("c%1").arg(places.size(), 3, 10, QLatin1Char('0'));
            // The parameter name has just been added, so the column's position is the size less
            // one.
            at.insert(name, places.size() - 1);
            at.insert(name.toUpper(), places.size() - 1);
            // The brackets are needed because names such as DATE, DESC and Group are words of SQL
            // too.
            quoted << QLatin1Char('[') + name + QLatin1Char(']');
        }
        // The template holds the first colon, and the join puts one before each later name.
        insert = QStringLiteral("INSERT INTO %1 (%2) VALUES (:%3)")
                     .arg(table, quoted.join(QStringLiteral(", ")), places.join(QStringLiteral(", :")));
    }

    // Tries the name as given, then in upper case, so "Due" and "DUE" find the same column. An
    // unknown name throws, which shows a misspelt column when the row is filled instead of
    // printing an empty field.
    qsizetype place(const QString &name) const
    {
        auto it = at.constFind(name);
        if (it == at.constEnd())
            it = at.constFind(name.toUpper());
        if (it == at.constEnd())
            throw db::DbError(QStringLiteral("The working table has no column %1.").arg(name), insert);
        return *it;
    }
};

// One row of a working table, its values by column: filled by name, copied
// and changed for the rows that follow from it (a line's cuts), written as
// it stands.
class TWorkRow {
public:
    // The list starts with one invalid value per column, so a column that is never filled is
    // written as NULL.
    explicit TWorkRow(const TWorkColumns &cols) : cols_(&cols), values_(cols.places.size()) {}
    // Takes the values as they are: they have to be in the order of the columns, one for each.
    TWorkRow(const TWorkColumns &cols, QVariantList values) : cols_(&cols), values_(std::move(values)) {}
    void insert(const QString &name, const QVariant &value) { values_[cols_->place(name)] = value; }
    void insert(std::initializer_list<std::pair<const char *, QVariant>> values)
    {
        for (const auto &[name, value] : values)
            insert(QString::fromLatin1(name), value);
    }
    // Sets the value back to NULL. The place itself stays, since the insert binds the values by
    // position.
    void remove(const QString &name) { values_[cols_->place(name)] = QVariant(); }
    const QVariantList &values() const { return values_; }

private:
    // A row only points at its columns, so they have to outlive it. Those used here sit in
    // Impl::columnsOf, a std::map, whose entries do not move when others are added.
    const TWorkColumns *cols_;
    QVariantList values_;
};

// The rows of one working table as another holding some of its columns
// takes them.
class TWorkProjection {
public:
    // Looks up each target column in the source once, so copying a row needs no names. A target
    // column that the source lacks throws here, before a row is copied.
    TWorkProjection(const TWorkColumns &from, const TWorkColumns &to) : to_(&to)
    {
        for (const QString &name : to.names)
            from_.push_back(from.place(name));
    }
    // Picks the values by the positions found above; from_ stands in the order of the target's
    // columns.
    TWorkRow of(const TWorkRow &row) const
    {
        QVariantList values;
        values.reserve(qsizetype(from_.size()));
        for (const qsizetype at : from_)
            values.append(row.values().at(at));
        return TWorkRow(*to_, std::move(values));
    }

private:
    const TWorkColumns *to_;
    std::vector<qsizetype> from_;
};

} // namespace docwork

namespace {

using docwork::TWorkColumns;
using docwork::TWorkProjection;
using docwork::TWorkRow;

// The outer trim removes the space left when one part is empty, so "Smith" and "" give "Smith".
QString trimJoin(const QString &a, const QString &b)
{
    return (a.trimmed() + QLatin1Char(' ') + b.trimmed()).trimmed();
}

// Profit as a percentage of the price: price 100 and cost 60 give 40. A zero price cannot be
// divided by and counts as -100, even when the cost is zero too.
double marginOf(Money price, Money cost)
{
    return price.isZero() ? -100.0 : (price - cost).toDouble() / price.toDouble() * 100.0;
}

// Profit as a percentage of the cost: price 100 and cost 60 give about 66.7. A zero cost counts as
// 100.
double markupOf(Money price, Money cost)
{
    return cost.isZero() ? 100.0 : (price.toDouble() / cost.toDouble() - 1.0) * 100.0;
}

} // namespace

// The names under which Bind hands the tables to a layout run. A changed string no longer matches
// a layout that asks for the old one.
const QString TOEDocData::HeaderConnection = QStringLiteral("rvOERaveDocsHeader");
const QString TOEDocData::PaymentsConnection = QStringLiteral("rvOEDocsPyaments");
const QString TOEDocData::LinesConnection = QStringLiteral("rvOEDocsDetails");
const QString TOEDocData::LinesNoCutsConnection = QStringLiteral("rvOEDocsDetailsNoCuts");
const QString TOEDocData::NotesConnection = QStringLiteral("rvOEDocsNotes");
const QString TOEDocData::CustInvOpsConnection = QStringLiteral("rvDocsCustInvOps");
const QString TOEDocData::SetTextConnection = QStringLiteral("rvOEDocsSetText");
const QString TOEDocData::LineNotesConnection = QStringLiteral("rvOEDocsDetailNotes");
const QString TOEDocData::QuoteGroupsConnection = QStringLiteral("RvQuoteGroups");
const QString TOEDocData::FileInfoItemsConnection = QStringLiteral("rvOEDocsFileInfoItems");
const QString TOEDocData::FileInfoRollsConnection = QStringLiteral("rvOEDocsFileInfoRolls");

layout::TAliasMap TOEDocData::HeaderAliases() { return aliasesOf(kHeaderCols); }
layout::TAliasMap TOEDocData::PaymentAliases() { return aliasesOf(kPaymentCols); }
layout::TAliasMap TOEDocData::LineAliases(bool withCuts) { return aliasesOf(lineCols(withCuts)); }
// The notes are read straight from their own table, not from a working table, so their aliases are
// written out here rather than taken from a column list.
layout::TAliasMap TOEDocData::NoteAliases()
{
    return {{QStringLiteral("TYPE"), QStringLiteral("Type")},     {QStringLiteral("NUMBER"), QStringLiteral("Number")},
            {QStringLiteral("DOCDESC"), QStringLiteral("PrintNotes")}, {QStringLiteral("PICKING"), QStringLiteral("PickingSlip")},
            {QStringLiteral("TERMS"), QStringLiteral("TermsOfSale")}, {QStringLiteral("SetText"), QStringLiteral("SetText")}};
}

// ---- building -------------------------------------------------------------------

struct TOEDocData::Impl {
    TdmSys &sys;
    db::ConnectionPtr con;
    TDocPrintOptions options;
    std::map<QString, double> rates; // tax code -> per cent
    // One counter for all tables of this object. It only grows, so the numbers have gaps within a
    // table and only their order counts.
    int seq = 0;

    Impl(TdmSys &s, const TDocPrintOptions &o) : sys(s), con(s.MainCon()), options(o) {}

    // Picking slips: the ticked record numbers by document (number + type).
    std::map<QString, QSet<int>> picking;

    // The working tables taken, by name: the kind each is of, to give it
    // back as that kind.
    std::map<QString, const void *> taken;

    // Takes a working table of this kind and readies it for use. The address of the column list
    // stands for the kind, and the lambda makes a new table. The new table's indexes and
    // declaration come from the same list.
    std::unique_ptr<db::Table> create(const std::vector<Col> &cols, bool numberIndex, const QString &order = {})
    {
        const QString name = docwork::TakeWorkTable(con, &cols, [&] {
            const QString made = sys.NextTempTableName();
            QStringList defs;
            for (const Col &c : cols)
                defs << QStringLiteral("[%1] %2").arg(QString::fromLatin1(c.name), QString::fromLatin1(c.sqlType));
            // Name and type go into the statement as declared, in brackets for the same reason as
            // in the insert.
            con->execute(QStringLiteral("CREATE TABLE %1 (%2)").arg(made, defs.join(QStringLiteral(", "))));
            // A real index on the document number: each document's rows are
            // looked up and updated by it, once per document of the run.
            for (const Col &c : cols)
                if (numberIndex && QLatin1String(c.name).compare(QLatin1String("NUMBER"), Qt::CaseInsensitive) == 0)
                    con->execute(QStringLiteral("CREATE INDEX %1_NUMBER ON %1 ([%2])").arg(made, QLatin1String(c.name)));
            return made;
        });
        // The destructor looks the kind up here when it gives the table back.
        taken.emplace(name, &cols);
        // Has to come before the first row or insert, since both read the table's columns from
        // columnsOf.
        declare(name, cols);
        auto t = std::make_unique<db::Table>(con, name);
        // An explicit order wins over the plain number. With neither, as for the custom invoice
        // options, the table keeps no order, which is enough for its one row.
        if (!order.isEmpty())
            t->setIndexFieldNames(order);
        else if (numberIndex)
            t->setIndexFieldNames(QStringLiteral("NUMBER"));
        return t;
    }

    // Rows wait here until their table is read, then go in one transaction,
    // each row by the one insert of its table prepared once (on PostgreSQL
    // sent many at a time): a print run of a thousand documents makes tens
    // of thousands of rows. A row is its values by column, as the insert
    // binds them.
    std::map<QString, std::vector<QVariantList>> pending; // by table name
    std::map<QString, TWorkColumns> columnsOf;             // by table name

    // Does nothing when the table is already declared, because emplace keeps the existing entry.
    void declare(const QString &table, const std::vector<Col> &cols) { columnsOf.emplace(table, TWorkColumns(table, cols)); }

    // An empty row of `t`, to be filled by column name.
    TWorkRow row(const db::Table &t) const { return TWorkRow(columnsOf.at(t.tableName())); }

    // Only queues the row. It reaches the database with flush, so a query on the table before that
    // does not find it.
    void insert(db::Table &t, const TWorkRow &row) { pending[t.tableName()].push_back(row.values()); }
    // For callers that hold their values in a map. Columns missing from the map stay NULL, and a
    // key that is not a column throws.
    void insert(db::Table &t, const QVariantMap &values)
    {
        TWorkRow r = row(t);
        for (auto v = values.constBegin(); v != values.constEnd(); ++v)
            r.insert(v.key(), v.value());
        insert(t, r);
    }

    // Writes the queued rows in the order in which they were added. The callers flush before they
    // open the table, so that the opened data set holds the rows. With nothing queued it returns
    // without a transaction.
    void flush(db::Table &t)
    {
        const auto it = pending.find(t.tableName());
        if (it == pending.end())
            return;
        // The rows are moved out first and the entry erased after, so the next insert for this
        // table starts an empty queue.
        const std::vector<QVariantList> rows = std::move(it->second);
        pending.erase(it);
        const TWorkColumns &cols = columnsOf.at(t.tableName());
        std::vector<db::Statement> statements;
        statements.reserve(rows.size());
        for (const QVariantList &values : rows) {
            db::Params params;
            params.reserve(values.size());
            // Parameter names and values both stand in column order, so the index pairs them:
            // value 0 goes to c000.
            for (qsizetype i = 0; i < values.size(); ++i)
                params.insert(cols.places.at(i), values.at(i));
            statements.push_back({cols.insert, std::move(params)});
        }
        db::Transaction tx(*con);
        // The counts reported for each statement are not needed, hence the empty callback.
        con->executeAll(statements, [](size_t, int) {});
        tx.commit();
    }

    // Empties a working table, rows not written yet included.
    void clear(db::Table &t)
    {
        // Without this, rows queued before the call would still be written by the next flush.
        pending.erase(t.tableName());
        con->execute(QStringLiteral("DELETE FROM %1").arg(t.tableName()));
    }

    // The payment-entry tables come with the payment dialog; a dataset
    // without them has no unposted payments to show.
    std::optional<bool> paymentsKnown;
    // Asked of the database once and then remembered. Both tables are needed, because the queries
    // always join them.
    bool hasPayments()
    {
        if (!paymentsKnown)
            paymentsKnown = con->tableExists(QStringLiteral("PAYDET")) && con->tableExists(QStringLiteral("PAYMENTS"));
        return *paymentsKnown;
    }

    // The tax rate in per cent for a code, or nothing when the code is blank or unknown. Callers
    // have to keep that apart from a rate of 0; see taxInclusive.
    std::optional<double> rate(const QString &code)
    {
        if (code.trimmed().isEmpty())
            return std::nullopt;
        // The whole table is read at the first request. The entry with the empty key, added after
        // reading, keeps the map from being empty, so a table without rows is not read again for
        // each line.
        if (rates.empty()) {
            db::Query q(con, QStringLiteral("SELECT ID, RATE FROM GSTRates"));
            q.open();
            for (; !q.eof(); q.next())
                rates[q[QStringLiteral("ID")].asString().trimmed().toUpper()] = q[QStringLiteral("RATE")].asFloat();
            rates[QString()] = 0; // marks the table as read
        }
        // Codes are compared trimmed and in upper case, the same way in which they were stored in
        // the map.
        const auto it = rates.find(code.trimmed().toUpper());
        if (it == rates.end() || it->first.isEmpty())
            return std::nullopt;
        return it->second;
    }

    // The terms of the run's documents, read once per description: mode
    // and day, none when the shop has no such terms.
    std::map<QString, std::optional<std::pair<int, int>>> termsOf;
    // Gives the same dates as the free function DueDate, with at most one read per terms
    // description.
    QDate dueDate(const QString &termsDesc, const QDate &layDate)
    {
        if (!layDate.isValid() || termsDesc.trimmed().isEmpty())
            return {};
        auto known = termsOf.find(termsDesc);
        // Terms that do not exist are remembered as well, as an empty value, so they are not asked
        // for again.
        if (known == termsOf.end())
            known = termsOf.emplace(termsDesc, readTerms(*con, termsDesc)).first;
        return known->second ? DueDateFromTerms(known->second->first, known->second->second, layDate) : QDate();
    }

    std::map<QString, bool> promptPayOf; // by customer
    // The discount on one amount, zero unless the shop has a rate and the customer takes part. An
    // amount of 250.00 at 2 per cent gives 5.00. With no rate set, the customer is not even read.
    Money promptPayDiscount(const QString &custId, Money amount)
    {
        const double rate = sys.Sys()[QStringLiteral("ARPromptPayDiscount")].asFloat();
        if (rate == 0)
            return {};
        // Read once per customer of the run: it is asked for every line.
        auto known = promptPayOf.find(custId);
        if (known == promptPayOf.end()) {
            const QVariant on = con->scalar(QStringLiteral("SELECT PromptPay FROM Cust WHERE ID = :I"),
                                            {{QStringLiteral("I"), custId}});
            // A customer for whom no valid value comes back counts as not taking part.
            known = promptPayOf.emplace(custId, on.isValid() && on.toBool()).first;
        }
        if (!known->second)
            return {};
        // Rounding is done per call, so it matters whether lines are passed singly or as a sum.
        // Three lines of 0.40 at 2 per cent give 0.01 each, 0.03 in all; their sum of 1.20 would
        // give 0.02.
        return RoundTo2DP(amount.multipliedBy(rate / 100.0));
    }
};

// Creates the four tables that Bind always connects. The others are created by the methods that
// fill them, and their pointers stay null until then.
TOEDocData::TOEDocData(TdmSys &sys, const TDocPrintOptions &options)
    : d(std::make_unique<Impl>(sys, options))
{
    header_ = d->create(kHeaderCols, true);
    payments_ = d->create(kPaymentCols, true, QStringLiteral("NUMBER;DATE"));
    // SEQ after the number brings each document's lines back in the order in which BuildLines made
    // them.
    lines_ = d->create(lineCols(true), true, QStringLiteral("NUMBER;SEQ"));
    linesNoCuts_ = d->create(lineCols(false), true, QStringLiteral("NUMBER;SEQ"));
}

// Gives each table back instead of dropping it, under the kind it was taken as.
TOEDocData::~TOEDocData()
{
    // The note queries select through the header or quote group table, so they go before those
    // tables are given back.
    notes_.reset();
    lineNotes_.reset();
    // A member that holds a working table has to be in this list, or its table is not given back.
    // Tables that were not needed are null and are passed over.
    for (db::Table *t : {header_.get(), payments_.get(), lines_.get(), linesNoCuts_.get(), custInvOps_.get(),
                         setText_.get(), quoteGroups_.get(), fileInfoItems_.get(), fileInfoRolls_.get()}) {
        if (!t)
            continue;
        t->close();
        docwork::GiveBackWorkTable(d->con, d->taken.at(t->tableName()), t->tableName());
    }
}

// Needs the header rows in the database, because both queries pick their notes by joining to the
// header table. Call it after BuildHeaders.
void TOEDocData::OpenNotes()
{
    notes_ = std::make_unique<db::Query>(
        d->con, QStringLiteral("SELECT N.* FROM OENOTE N WHERE EXISTS (SELECT 1 FROM %1 H WHERE H.NUMBER = N.NUMBER "
                               "AND H.TYPE = N.TYPE) ORDER BY N.NUMBER, N.TYPE")
                    .arg(header_->tableName()));
    notes_->open();
    // The line notes of these documents only, not of every document ever
    // written.
    lineNotes_ = std::make_unique<db::Query>(
        d->con, QStringLiteral("SELECT N.Type, N.Number, N.ParentRec, N.Notes FROM OEDTNote N WHERE EXISTS (SELECT 1 "
                               "FROM %1 H WHERE H.NUMBER = N.Number AND H.TYPE = N.Type) ORDER BY N.Number, N.Type, "
                               "N.ParentRec")
                    .arg(header_->tableName()));
    lineNotes_->open();
}

// Call it before BuildLines, which leaves out each line that is not ticked; a document without an
// entry therefore prints no lines. A second call for the same document replaces the first. The
// number is part of the key as it stands, so it has to equal the header's NUMBER, blanks included.
void TOEDocData::SetPickingLines(const QString &number, const QString &type, const QList<int> &records)
{
    d->picking[number + QLatin1Char('|') + type] = QSet<int>(records.begin(), records.end());
}

void TOEDocData::AddCustomInvoiceOptions(const TCustomInvoiceChoice &c)
{
    if (!custInvOps_)
        custInvOps_ = d->create(kCustInvOpsCols, false);
    // The table is closed while its contents change and opened again after the flush, so a reader
    // sees the new row and not the old one.
    custInvOps_->close();
    d->clear(*custInvOps_);
    d->insert(*custInvOps_, {{"NOTES", c.text.join(QLatin1Char('\n'))}, {"UOFM", c.unitOfMeasure},
                             {"QTYORD", c.ordered}, {"QTYSHIP", c.shipped}, {"UPRICE", c.itemPrice},
                             {"EPRICE", c.extended}, {"Desc", c.description}, {"Item", c.itemNo},
                             {"NUMBER", QString()}});
    d->flush(*custInvOps_);
    custInvOps_->open();
}

// Adds the text of one document and then the prompt payment discount of its lines. It needs the
// headers to be built. The discount is added to what the header holds, as BuildLines does too, so
// running either one again for a document counts its lines again.
void TOEDocData::AddSetText(const QString &number, const QStringList &itemDescription, const QStringList &setText)
{
    if (!setText_)
        setText_ = d->create(kSetTextCols, true);
    setText_->close();
    d->insert(*setText_, {{"ITEMDESC", itemDescription.join(QLatin1Char('\n'))},
                          {"SETTEXT", setText.join(QLatin1Char('\n'))}, {"NUMBER", number}});
    d->flush(*setText_);
    setText_->open();

    // The text replaces the lines, so the discount counts every line of the
    // document, kits and their children alike, each rounded on its own.
    header_->close();
    // Looks up the customer and type under this number in the header table; a number that is not
    // in the run finds nothing and changes nothing there.
    db::Query h(d->con, QStringLiteral("SELECT ID, TYPE FROM %1 WHERE NUMBER = :N").arg(header_->tableName()));
    h.setParam(QStringLiteral("N"), number);
    h.open();
    for (; !h.eof(); h.next()) {
        const QString id = h[QStringLiteral("ID")].asString(), type = h[QStringLiteral("TYPE")].asString();
        db::Query l(d->con, QStringLiteral("SELECT Extend FROM OEDet WHERE Number = :N AND Type = :T"));
        l.setParam(QStringLiteral("N"), number);
        l.setParam(QStringLiteral("T"), type);
        l.open();
        // Starts at zero for each header and collects the rounded discount of its lines.
        Money add;
        for (; !l.eof(); l.next())
            add += d->promptPayDiscount(id, l[QStringLiteral("Extend")].asMoney());
        // The header already holds the discount on the tax, put there by BuildHeaders, so the
        // lines are added on top. The update goes straight to the table, which is closed at this
        // point and shows the new value once it is opened again.
        if (!add.isZero())
            d->con->execute(QStringLiteral("UPDATE %1 SET PromptPay = PromptPay + :A WHERE NUMBER = :N AND TYPE = :T")
                                .arg(header_->tableName()),
                            {{QStringLiteral("A"), QVariant::fromValue(add)}, {QStringLiteral("N"), number},
                             {QStringLiteral("T"), type}});
    }
    d->flush(*header_);
    header_->open();
}

// Fills the item and roll tables for the documents in the header table, which has to be built and
// open. It can be called again: both tables are emptied first and their contents made anew.
void TOEDocData::BuildFileInfo()
{
    if (!fileInfoItems_)
        fileInfoItems_ = d->create(kFileInfoItemCols, true, QStringLiteral("Number;SEQ"));
    if (!fileInfoRolls_)
        fileInfoRolls_ = d->create(kFileInfoRollCols, true, QStringLiteral("Number;SEQ"));
    fileInfoItems_->close();
    fileInfoRolls_->close();
    d->clear(*fileInfoItems_);
    d->clear(*fileInfoRolls_);
    // The inner joins leave out a line whose item or vendor is not on file. The purchase order is
    // joined loosely, so a line without one still shows, with empty order dates.
    db::Query items(d->con);
    items.setSql(QStringList{
        QStringLiteral("SELECT D.Number, D.Item, D.[Desc], D.QtyShip, I.Vendor, V.Company, D.PONumber, P.[Date], "
                       "P.[RequiredDate]"),
        QStringLiteral("FROM OEDet D INNER JOIN Item I ON D.Item=I.Item INNER JOIN Vend v ON I.Vendor=V.ID "
                       "LEFT OUTER JOIN IP P ON D.PONumber=P.Number"),
        QStringLiteral("WHERE I.Type IN (0,1,5)"), QStringLiteral("AND D.Number = :Number"),
        QStringLiteral("AND D.Type=:Type"), QStringLiteral("ORDER BY D.ListOrder, D.RecordNo")});
    // The roll references of the document's roll and short-end lines.
    db::Query rolls(d->con);
    rolls.setSql(QStringList{QStringLiteral("SELECT D.Number, D.Item, D.[Desc], I.SupplyRfNo, I.SupplyLot"),
                             QStringLiteral("FROM OEDet D INNER JOIN Item I ON D.Item=I.Item"),
                             QStringLiteral("WHERE D.Number = :Number"), QStringLiteral("AND D.Type = :Type"),
                             QStringLiteral("AND I.Type IN (1,8)"), QStringLiteral("ORDER BY D.ListOrder, D.RecordNo")});
    for (header_->first(); !header_->eof(); header_->next()) {
        const QString number = header_->fieldByName(QStringLiteral("NUMBER")).asString();
        const QString type = header_->fieldByName(QStringLiteral("TYPE")).asString();
        // Both queries take the same two parameters, so one loop serves them. Each is closed
        // before its parameters change and then opened for the next document.
        for (auto *q : {&items, &rolls}) {
            q->close();
            q->setParam(QStringLiteral("Number"), number);
            q->setParam(QStringLiteral("Type"), type);
            q->open();
            const bool isItems = q == &items;
            const auto &cols = isItems ? kFileInfoItemCols : kFileInfoRollCols;
            // Copies each row by column name. SEQ is the one column that the queries do not
            // deliver; it is numbered here, so the rows keep the order of the query.
            for (; !q->eof(); q->next()) {
                QVariantMap row;
                for (const Col &c : cols) {
                    const QString name = QString::fromLatin1(c.name);
                    if (name != u"SEQ")
                        row.insert(name, (*q)[name].value());
                }
                row.insert(QStringLiteral("SEQ"), ++d->seq);
                d->insert(isItems ? *fileInfoItems_ : *fileInfoRolls_, row);
            }
        }
    }
    d->flush(*fileInfoItems_);
    fileInfoItems_->open();
    d->flush(*fileInfoRolls_);
    fileInfoRolls_->open();
}

// For a run whose headers are quote groups: lists the member quotes, puts their lines into the
// table without cuts, and works out each group's figures from its members. It also replaces the
// contents that BuildLines may have left in that line table.
void TOEDocData::BuildQuoteGroupCosts()
{
    if (!quoteGroups_)
        quoteGroups_ = d->create(kQuoteGroupCols, false, QStringLiteral("SEQ"));
    quoteGroups_->close();
    linesNoCuts_->close();
    d->clear(*quoteGroups_);
    d->clear(*linesNoCuts_);
    // Chooses which cost is displayed and used for margin and markup. Both costs are still summed
    // and stored.
    const bool trueCost = d->options.useTrueCost;
    // A group's running totals, kept in memory until all members are read and then written in one
    // UPDATE per group.
    struct Sums {
        QString number, type;
        Money subtotal, fedtax, cost, salesCost;
    };
    std::vector<Sums> groups;
    for (header_->first(); !header_->eof(); header_->next())
        groups.push_back({header_->fieldByName(QStringLiteral("NUMBER")).asString(),
                          header_->fieldByName(QStringLiteral("TYPE")).asString(), {}, {}, {}, {}});
    // The quote itself is joined loosely, so a member whose quote no longer exists still comes
    // back, with MEMBERNO null.
    db::Query members(d->con, QStringLiteral("SELECT G.Quote, G.QuoteType, O.SubTotal, O.FedTax, O.Cost, O.SalesCost, "
                                             "O.NUMBER MEMBERNO, A.[DESC] AREADESC "
                                             "FROM OEQuoteGrps G LEFT JOIN OE O ON O.NUMBER = G.Quote AND O.TYPE = G.QuoteType "
                                             "LEFT JOIN OEArea A ON A.CODE = O.AREA "
                                             "WHERE G.Parent = :P AND G.ParentType = :G ORDER BY G.Quote"));
    db::Query lines(d->con, QStringLiteral("SELECT D.*, I.TYPE ITEMTYPE, I.UOFMSALES, I.LOCALREFNO, I.SUPPLYLOT, "
                                           "I.SUPPLYRFNO, I.ALIASLDESC FROM OEDet D LEFT JOIN ITEM I ON I.ITEM = D.Item "
                                           "WHERE D.[Number] = :Number AND D.[Type] = :Type ORDER BY D.ListOrder, D.RecordNo"));
    for (Sums &g : groups) {
        members.close();
        members.setParam(QStringLiteral("P"), g.number);
        members.setParam(QStringLiteral("G"), sDocType(dtQuoteGroup));
        members.open();
        for (; !members.eof(); members.next()) {
            const QString quote = members[QStringLiteral("Quote")].asString();
            const QString quoteType = members[QStringLiteral("QuoteType")].asString();
            QVariantMap row{{"Group", g.number}, {"Member", quote}, {"MemType", quoteType}, {"SEQ", ++d->seq}};
            // Without a quote the member's row keeps only its identification and order; its
            // amounts stay NULL and add nothing to the group.
            if (!members[QStringLiteral("MEMBERNO")].isNull()) {
                const Money sub = members[QStringLiteral("SubTotal")].asMoney();
                const Money tax = members[QStringLiteral("FedTax")].asMoney();
                const Money cost = members[QStringLiteral("Cost")].asMoney();
                const Money salesCost = members[QStringLiteral("SalesCost")].asMoney();
                const Money shown = trueCost ? cost : salesCost;
                g.subtotal += sub;
                g.fedtax += tax;
                g.cost += cost;
                g.salesCost += salesCost;
                row.insert(QStringLiteral("AreaDesc"), members[QStringLiteral("AREADESC")].asString());
                row.insert(QStringLiteral("SubTotal"), QVariant::fromValue(sub));
                row.insert(QStringLiteral("GST"), QVariant::fromValue(tax));
                row.insert(QStringLiteral("GrandTotal"), QVariant::fromValue(sub + tax));
                row.insert(QStringLiteral("DisplayCost"), QVariant::fromValue(shown));
                row.insert(QStringLiteral("Margin"), marginOf(sub, shown));
                row.insert(QStringLiteral("Markup"), markupOf(sub, shown));
            }
            // Written for a missing quote too, so the list of members is complete.
            d->insert(*quoteGroups_, row);

            // The member's lines as the cost sheet shows them: every line
            // whose item is not a kit.
            lines.close();
            lines.setParam(QStringLiteral("Number"), quote);
            lines.setParam(QStringLiteral("Type"), quoteType);
            lines.open();
            for (; !lines.eof(); lines.next()) {
                auto f = [&](const char *n) -> db::Field & { return lines[QString::fromLatin1(n)]; };
                // -1 marks a line whose item is not on file. It cannot be mistaken for type 0,
                // which is a value used in the item table.
                const int itemType = f("ITEMTYPE").isNull() ? -1 : f("ITEMTYPE").asInteger();
                // The kit's children are lines of their own and are kept, so counting the kit as
                // well would show its cost twice.
                if (IsKit(itemType))
                    continue;
                // The type of the document decides which of the two quantities counts. BuildLines
                // chooses in the same way.
                const double qty = CountsQtyShip(GetDocType(f("Type").asString())) ? f("QtyShip").asFloat()
                                                                                    : f("QtyOrder").asFloat();
                // The values are given by position: price, cost, buffered cost, rounding,
                // quantity, tax rate. The first four share one type, so a swap would compile.
                const TLineInput in{f("Price").asMoney(), f("Cost").asMoney(), f("SalesCost").asMoney(),
                                    f("Rounding").asMoney(), qty, d->rate(f("Taxable").asString())};
                const TLineValues v = ComputeLineValues(in, f("Extend").asMoney());
                const Money dspCost = trueCost ? v.cost : v.salesCost;
                QVariantMap l{{"TYPE", f("Type").asString()}, {"NUMBER", f("Number").asString()},
                              {"ITEM", f("Item").asString()}, {"QTYSHIP", f("QtyShip").asFloat()},
                              {"QTYORDER", f("QtyOrder").asFloat()}, {"TAXABLE", f("Taxable").asString()},
                              {"DESC", f("Desc").asString()}, {"ROUNDING", QVariant::fromValue(in.rounding)},
                              {"RECNO", f("RecordNo").asFloat()}, {"ItemType", itemType},
                              {"PRICE", QVariant::fromValue(v.price)}, {"EXTEND", QVariant::fromValue(v.extend)},
                              {"COST", QVariant::fromValue(v.cost)}, {"SALESCOST", QVariant::fromValue(v.salesCost)},
                              {"PRICEINC", QVariant::fromValue(v.priceInc)},
                              {"EXTENDINC", QVariant::fromValue(v.extendInc)},
                              {"DSP_COST", QVariant::fromValue(dspCost)}, {"DSP_QTY", qty},
                              {"MARGIN", marginOf(v.price, dspCost)}, {"MARKUP", markupOf(v.price, dspCost)},
                              {"COSTEXTEND", QVariant::fromValue(dspCost.multipliedBy(qty))}, {"SEQ", ++d->seq}};
                // Columns read from the item stay NULL when there is no item, rather than becoming
                // empty text.
                if (itemType >= 0)
                    for (const char *n : {"UOFMSALES", "LOCALREFNO", "SUPPLYLOT", "SUPPLYRFNO", "ALIASLDESC"})
                        l.insert(QString::fromLatin1(n), f(n).asString());
                d->insert(*linesNoCuts_, l);
            }
        }
    }
    // The group's own totals, cost and margin from its members.
    for (const Sums &g : groups) {
        const Money shown = trueCost ? g.cost : g.salesCost;
        d->con->execute(QStringLiteral("UPDATE %1 SET SUBTOTAL = :S, FEDTAX = :F, COST = :C, SALESCOST = :B, "
                                       "DSP_COST = :D, MARGIN = :M, MARKUP = :U WHERE NUMBER = :N AND TYPE = :T")
                            .arg(header_->tableName()),
                        {{QStringLiteral("S"), QVariant::fromValue(g.subtotal)},
                         {QStringLiteral("F"), QVariant::fromValue(g.fedtax)},
                         {QStringLiteral("C"), QVariant::fromValue(g.cost)},
                         {QStringLiteral("B"), QVariant::fromValue(g.salesCost)},
                         {QStringLiteral("D"), QVariant::fromValue(shown)},
                         {QStringLiteral("M"), marginOf(g.subtotal, shown)},
                         {QStringLiteral("U"), markupOf(g.subtotal, shown)}, {QStringLiteral("N"), g.number},
                         {QStringLiteral("T"), g.type}});
    }
    // The updates went directly to the database, so the header is reopened to show them. The new
    // rows of the other two tables are flushed before those are opened.
    header_->close();
    d->flush(*header_);
    header_->open();
    d->flush(*quoteGroups_);
    quoteGroups_->open();
    d->flush(*linesNoCuts_);
    linesNoCuts_->open();
    // The notes are the member quotes' own.
    notes_ = std::make_unique<db::Query>(
        d->con, QStringLiteral("SELECT N.* FROM OENOTE N WHERE EXISTS (SELECT 1 FROM %1 G WHERE G.Member = N.NUMBER "
                               "AND G.MemType = N.TYPE) ORDER BY N.NUMBER, N.TYPE")
                    .arg(quoteGroups_->tableName()));
    // Takes the place of the notes that OpenNotes would load by header. It is opened after the
    // group table is flushed, since it finds the quotes through that table.
    notes_->open();
}

// Connects what exists at the time of the call, so the build methods have to run first. The
// optional tables are left out when nothing created them.
void TOEDocData::Bind(layout::TLayoutRun &run)
{
    if (custInvOps_)
        run.SetConnection(CustInvOpsConnection, std::make_shared<TypedSource>(*custInvOps_, kCustInvOpsCols));
    if (setText_)
        run.SetConnection(SetTextConnection, std::make_shared<TypedSource>(*setText_, kSetTextCols));
    if (quoteGroups_)
        run.SetConnection(QuoteGroupsConnection, std::make_shared<TypedSource>(*quoteGroups_, kQuoteGroupCols));
    if (fileInfoItems_)
        run.SetConnection(FileInfoItemsConnection, std::make_shared<TypedSource>(*fileInfoItems_, kFileInfoItemCols));
    if (fileInfoRolls_)
        run.SetConnection(FileInfoRollsConnection, std::make_shared<TypedSource>(*fileInfoRolls_, kFileInfoRollCols));
    // These four exist from construction on and are connected even when they hold no rows.
    run.SetConnection(HeaderConnection, std::make_shared<TypedSource>(*header_, kHeaderCols));
    run.SetConnection(PaymentsConnection, std::make_shared<TypedSource>(*payments_, kPaymentCols));
    run.SetConnection(LinesConnection, std::make_shared<TypedSource>(*lines_, lineCols(true)));
    run.SetConnection(LinesNoCutsConnection, std::make_shared<TypedSource>(*linesNoCuts_, lineCols(false)));
    if (notes_)
        run.SetConnection(NotesConnection, *notes_, NoteAliases());
    // The working tables get their names from column lists; this query has none, so its aliases
    // are given here, in upper case.
    if (lineNotes_)
        run.SetConnection(LineNotesConnection, *lineNotes_,
                          {{QStringLiteral("Type"), QStringLiteral("TYPE")}, {QStringLiteral("Number"), QStringLiteral("NUMBER")},
                           {QStringLiteral("ParentRec"), QStringLiteral("PARENTREC")},
                           {QStringLiteral("Notes"), QStringLiteral("NOTES")}});
}

// Fills the header table, on which the other steps rely: they take their documents from it by join
// or by walking through it. Building it again also resets the payments and the discount that later
// steps changed.
void TOEDocData::BuildHeaders(const TDocSelection &sel)
{
    header_->close();
    d->clear(*header_);
    // The documents chosen, as a condition on OE O with its values: the
    // headers are read by it, and so are their receipts and product classes,
    // each in one read for the whole run.
    QString where = QStringLiteral("WHERE O.TYPE = :Type");
    // The selection holds one document type, so within a run built here the number alone
    // identifies a document. The discount update at the end of BuildLines uses that.
    db::Params whereParams{{QStringLiteral("Type"), sDocType(sel.type)}};
    // Explicitly picked numbers come first, then the status condition, and the single number last.
    // Only one of the three is used.
    if (!sel.picked.isEmpty()) {
        QStringList places;
        // Each number gets its own parameter: three picked documents give "IN (:P0, :P1, :P2)".
        // The numbers are bound as values and do not become part of the statement text.
        for (int i = 0; i < sel.picked.size(); ++i) {
            places << QStringLiteral(":P%1").arg(i);
            whereParams.insert(QStringLiteral("P%1").arg(i), sel.picked[i]);
        }
        where += QStringLiteral(" AND O.NUMBER IN (%1)").arg(places.join(QStringLiteral(", ")));
    } else if (!sel.statusCondition.isEmpty()) {
        where += QStringLiteral(" AND ") + sel.statusCondition;
    } else {
        where += QStringLiteral(" AND O.NUMBER = :Number");
        whereParams.insert(QStringLiteral("Number"), sel.number);
    }
    // Opens a query with the selection's parameters. The receipts may contain the condition twice,
    // once in each half of the union, and both halves then use the same named values.
    const auto chosen = [&](db::Query &query, const QStringList &sql) {
        query.setSql(sql);
        for (auto it = whereParams.constBegin(); it != whereParams.constEnd(); ++it)
            query.setParam(it.key(), it.value());
        query.open();
    };
    const auto docKey = [](const QString &number, const QString &type) { return number + QLatin1Char('|') + type; };
    // Collected before the headers, so each header finds its receipts by key and needs no query of
    // its own.
    QHash<QString, QStringList> receiptsOf;
    {
        db::Query r(d->con);
        QStringList sql{QStringLiteral("SELECT O.NUMBER ONUMBER, O.TYPE OTYPE, B.Receipt Receipt FROM OE O "
                                       "INNER JOIN Banking B ON B.InvNo = O.NUMBER AND B.OEDT = O.TYPE"),
                        where};
        // Adds the check numbers from the payment entry tables, but only where those tables exist;
        // otherwise the statement would fail.
        if (d->hasPayments())
            sql << QStringLiteral("UNION ALL")
                << QStringLiteral("SELECT O.NUMBER ONUMBER, O.TYPE OTYPE, P.[Check] Receipt FROM OE O "
                                  "INNER JOIN PayDet D ON D.InvNo = O.NUMBER AND D.OEDT = O.TYPE "
                                  "INNER JOIN Payments P ON P.Reference = D.PayRef")
                << where;
        sql << QStringLiteral("ORDER BY ONUMBER, OTYPE, Receipt");
        chosen(r, sql);
        // The fields are looked up by name once and then read for each row, which saves the lookup
        // in the loop.
        db::Field &number = r[QStringLiteral("ONUMBER")], &type = r[QStringLiteral("OTYPE")],
                  &receipt = r[QStringLiteral("Receipt")];
        for (; !r.eof(); r.next())
            receiptsOf[docKey(number.asString(), type.asString())] << receipt.asString().trimmed();
    }
    // The inner joins limit this to lines whose item has a class marked as main or secondary
    // product. Documents without such lines have no entry and later get an empty sentence.
    QHash<QString, std::pair<QStringList, QStringList>> productsOf; // main, secondary
    {
        db::Query p(d->con);
        chosen(p, {QStringLiteral("SELECT O.NUMBER ONUMBER, O.TYPE OTYPE, D.[Desc], D.ListOrder, C.MainProd, C.SecProd"),
                   QStringLiteral("FROM OE O INNER JOIN OEDet D ON D.Number = O.NUMBER AND D.Type = O.TYPE "
                                  "INNER JOIN Item I ON D.Item = I.Item INNER JOIN ItemClass C ON I.Class = C.Class"),
                   where, QStringLiteral("AND ((C.MainProd = TRUE) OR (C.SecProd = TRUE))"),
                   QStringLiteral("ORDER BY O.NUMBER, O.TYPE, D.ListOrder")});
        db::Field &number = p[QStringLiteral("ONUMBER")], &type = p[QStringLiteral("OTYPE")], &desc = p[QStringLiteral("Desc")],
                  &mainProd = p[QStringLiteral("MainProd")], &secProd = p[QStringLiteral("SecProd")];
        for (; !p.eof(); p.next()) {
            auto &[main, secondary] = productsOf[docKey(number.asString(), type.asString())];
            const QString text = desc.asString().trimmed();
            // Two separate tests: a class marked as both puts its description into both lists.
            if (mainProd.asBoolean())
                main << text;
            if (secProd.asBoolean())
                secondary << text;
        }
    }
    // All the joins are loose, so a document without job, entity, area or customer still gets its
    // header. The customer's columns carry a C_ prefix to keep them apart from the order's.
    db::Query q(d->con);
    QStringList sql{QStringLiteral(
        "SELECT O.ID, O.TYPE, O.NUMBER, O.SALESMAN, O.[DATE], O.SUBTOTAL, O.FEDTAX, O.SHIPTO1, O.SHIPTO2, O.SHIPTO3, "
        "O.SHIPTO4, O.SHIPTO5, O.SHIPTO6, O.PRINTED, O.POSTED, O.TERMS, O.JOBNO, O.ENTITY, O.TAXINCL, O.REQDDATE, "
        "O.COMPLETE, O.LAYDATE, O.AREA, O.COST, O.SALESCOST, J.[DESC] JOB_DESC, E.[DESC] ENTITYDESC, "
        "A.[DESC] AREA_DESC, C.ID C_ID, C.BUSRES C_BUSRES, C.LATE C_LATE, C.TITLE C_TITLE, C.EMAIL C_EMAIL, "
        "C.PHONEW C_PHONEW, C.ALTPHONE C_ALTPHONE, C.FAX C_FAX, C.PHONE C_PHONE, C.CONTACT C_CONTACT, C.ZIP C_ZIP, "
        "C.STATE C_STATE, C.ZIPCODE C_ZIPCODE, C.CITY C_CITY, C.ADDR2 C_ADDR2, C.ADDR1 C_ADDR1, "
        "C.FIRSTNAME C_FIRSTNAME, C.COMPANY C_COMPANY")};
    sql << QStringLiteral("FROM OE O LEFT JOIN Jobs J ON J.JOBNO = O.JOBNO LEFT JOIN ENTITY E ON E.ENTITY = O.ENTITY "
                          "LEFT JOIN OEArea A ON A.CODE = O.AREA LEFT JOIN Cust C ON C.ID = O.ID");
    sql << where << QStringLiteral("ORDER BY O.NUMBER");
    chosen(q, sql);

    const double lateRate = d->sys.Sys()[QStringLiteral("ARLATEFEE")].asFloat();
    const double promptRate = d->sys.Sys()[QStringLiteral("ARPromptPayDiscount")].asFloat();
    for (; !q.eof(); q.next()) {
        TWorkRow r = d->row(*header_);
        auto s = [&](const char *f) { return q[QString::fromLatin1(f)].asString(); };
        // These names are the same in the query and in the working table, so one list serves both
        // sides.
        for (const char *f : {"ID", "TYPE", "NUMBER", "SALESMAN", "SHIPTO1", "SHIPTO2", "SHIPTO3", "SHIPTO4", "SHIPTO5",
                              "SHIPTO6", "TERMS", "JOBNO", "ENTITY", "JOB_DESC", "ENTITYDESC", "AREA_DESC"})
            r.insert(QString::fromLatin1(f), s(f));
        // Taken as the raw value, so a date that is not set stays NULL.
        for (const char *f : {"DATE", "REQDDATE", "LAYDATE"})
            r.insert(QString::fromLatin1(f), q[QString::fromLatin1(f)].value());
        for (const char *f : {"PRINTED", "POSTED", "TAXINCL", "COMPLETE"})
            r.insert(QString::fromLatin1(f), q[QString::fromLatin1(f)].asBoolean());
        r.insert(QStringLiteral("AREA"), q[QStringLiteral("AREA")].asFloat());
        const Money subtotal = q[QStringLiteral("SUBTOTAL")].asMoney(), fedtax = q[QStringLiteral("FEDTAX")].asMoney();
        const Money cost = q[QStringLiteral("COST")].asMoney(), salesCost = q[QStringLiteral("SALESCOST")].asMoney();
        const Money dspCost = d->options.useTrueCost ? cost : salesCost;
        r.insert(QStringLiteral("SUBTOTAL"), QVariant::fromValue(subtotal));
        r.insert(QStringLiteral("FEDTAX"), QVariant::fromValue(fedtax));
        r.insert(QStringLiteral("COST"), QVariant::fromValue(cost));
        r.insert(QStringLiteral("SALESCOST"), QVariant::fromValue(salesCost));
        r.insert(QStringLiteral("DSP_COST"), QVariant::fromValue(dspCost));
        r.insert(QStringLiteral("TOTAL"), QVariant::fromValue(subtotal + fedtax));
        // The balance starts as the full total. BuildPayments lowers it, so without that step the
        // document shows nothing as paid.
        r.insert(QStringLiteral("BALANCE"), QVariant::fromValue(subtotal + fedtax));
        r.insert(QStringLiteral("DOCNAME"), GetDocName(q[QStringLiteral("TYPE")].asString()));
        r.insert(QStringLiteral("MARGIN"), marginOf(subtotal, dspCost));
        r.insert(QStringLiteral("MARKUP"), markupOf(subtotal, dspCost));
        const QString number = s("NUMBER"), type = s("TYPE"), id = s("ID");
        // The trimmed number is for printing only. NUMBER keeps its stored form, because later
        // queries join on it.
        r.insert(QStringLiteral("DSP_NUMBER"), number.trimmed());
        r.insert(QStringLiteral("DSP_JOBNO"), s("JOBNO").trimmed());
        r.insert(QStringLiteral("USEALIAS"), d->options.useAlias);
        r.insert(QStringLiteral("USETRUECST"), d->options.useTrueCost);
        r.insert(QStringLiteral("USEMARGINS"), d->options.useMargins);
        // The default for a document without a customer; the comparison of addresses below
        // replaces it.
        r.insert(QStringLiteral("BILLSHIP"), false);
        r.insert(QStringLiteral("Due"), d->dueDate(s("TERMS"), q[QStringLiteral("LAYDATE")].asDate()));
        // Starts with the discount on the tax alone. The part for the lines is added later, by
        // BuildLines or AddSetText.
        r.insert(QStringLiteral("PromptPay"), QVariant::fromValue(d->promptPayDiscount(id, fedtax)));
        r.insert(QStringLiteral("PromptPayRate"), promptRate);
        r.insert(QStringLiteral("LateFeeRate"), lateRate);
        r.insert(QStringLiteral("TotalPayments"), QVariant::fromValue(Money()));

        // An ID from the customer table shows that the join found one. Without it the address, the
        // names and the bill-to block stay NULL.
        if (!q[QStringLiteral("C_ID")].isNull()) {
            auto c = [&](const char *f) { return q[QStringLiteral("C_") + QLatin1String(f)].asString(); };
            const bool business = q[QStringLiteral("C_BUSRES")].asBoolean();
            for (const char *f : {"EMAIL", "PHONEW", "ALTPHONE", "FAX", "PHONE", "CONTACT", "ZIP", "STATE", "ZIPCODE",
                                  "CITY", "ADDR2", "ADDR1", "FIRSTNAME", "COMPANY"})
                r.insert(QString::fromLatin1(f), c(f));
            r.insert(QStringLiteral("BUSRES"), business);
            r.insert(QStringLiteral("DSP_ID"), c("ID").trimmed());
            // A business shows its company first, then the first name. A person shows title, first
            // name and then COMPANY. Empty parts leave no double spaces.
            r.insert(QStringLiteral("DSP_NAME"), business ? trimJoin(c("COMPANY"), c("FIRSTNAME"))
                                                          : trimJoin(trimJoin(c("TITLE"), c("FIRSTNAME")), c("COMPANY")));
            const QString town = trimJoin(trimJoin(c("CITY"), c("ZIP")), c("STATE"));
            QString bill[4];
            bill[0] = business ? c("COMPANY").trimmed() : trimJoin(c("FIRSTNAME"), c("COMPANY"));
            bill[1] = c("ADDR1");
            // Without a second address line the town moves up to the third line, so the block has
            // no gap and its fourth line is empty.
            if (!c("ADDR2").isEmpty()) {
                bill[2] = c("ADDR2");
                bill[3] = town;
            } else {
                bill[2] = town;
            }
            bool same = s("SHIPTO5").isEmpty() && s("SHIPTO6").isEmpty();
            for (int i = 0; i < 4; ++i) {
                r.insert(QStringLiteral("BILL_%1").arg(i + 1), bill[i]);
                same = same && q[QStringLiteral("SHIPTO%1").arg(i + 1)].asString() == bill[i];
            }
            r.insert(QStringLiteral("BILLSHIP"), same);
            r.insert(QStringLiteral("HasLate"), q[QStringLiteral("C_LATE")].asBoolean());
        }
        r.insert(QStringLiteral("PaymentReceipts"), receiptsOf.value(docKey(number, type)).join(QStringLiteral(", ")));
        // A document without entries gets two empty lists, for which ProductSentence returns an
        // empty string.
        const auto products = productsOf.value(docKey(number, type));
        r.insert(QStringLiteral("Products"), ProductSentence(products.first, products.second));
        d->insert(*header_, r);
    }
    d->flush(*header_);
    // Opened only after the flush, ready for the steps that walk through it.
    header_->open();
}

// Lists what was paid on each document and sets the header's payments and balance. The queries
// join to the header table in the database, so BuildHeaders has to have run.
void TOEDocData::BuildPayments()
{
    payments_->close();
    d->clear(*payments_);
    const QString headers = header_->tableName();
    const auto docKey = [](const QString &number, const QString &type) { return number + QLatin1Char('|') + type; };
    // What each document owes less what was paid, by document.
    QHash<QString, Money> totals;
    // The receivables of every document of the run in one read: a posted
    // one's by the reference of its invoice row, an unposted one's
    // unapplied payments.
    {
        db::Query ar(d->con);
        const QString columns = QStringLiteral(
            "SELECT H.NUMBER HEADNUMBER, H.TYPE HEADTYPE, H.ID HEADID, A.InvNo INVNO, A.Type ARTYPE, A.[Date] ARDATE, "
            "A.[Desc] ARDESC, A.Amt AMT, A.Reference REFERENCE FROM %1 H ");
        // The two halves exclude each other by the POSTED flag, so a document's receivables are
        // not listed twice. A flag that is NULL counts as not posted.
        ar.setSql(QStringList{
            columns.arg(headers),
            QStringLiteral("INNER JOIN AR I ON I.Type = 'IN' AND I.OEDt = H.TYPE AND I.InvNo = H.NUMBER AND I.ID = H.ID "
                           "INNER JOIN AR A ON A.Reference = I.Reference AND A.Type <> 'IN' AND A.ID = H.ID "
                           "WHERE H.POSTED = TRUE"),
            QStringLiteral("UNION ALL"), columns.arg(headers),
            QStringLiteral("INNER JOIN AR A ON A.INVNO = H.NUMBER AND A.OEDT = H.TYPE AND A.ID = H.ID "
                           "WHERE (H.POSTED = FALSE OR H.POSTED IS NULL) AND A.Bal = A.Amt AND A.TYPE = 'UN'"),
            QStringLiteral("ORDER BY HEADNUMBER, HEADTYPE, ARDATE")});
        ar.open();
        db::Field &number = ar[QStringLiteral("HEADNUMBER")], &type = ar[QStringLiteral("HEADTYPE")],
                  &id = ar[QStringLiteral("HEADID")], &invNo = ar[QStringLiteral("INVNO")], &arType = ar[QStringLiteral("ARTYPE")],
                  &date = ar[QStringLiteral("ARDATE")], &desc = ar[QStringLiteral("ARDESC")], &amount = ar[QStringLiteral("AMT")],
                  &reference = ar[QStringLiteral("REFERENCE")];
        for (; !ar.eof(); ar.next()) {
            const QString t = arType.asString().trimmed().toUpper();
            const Money amt = amount.asMoney();
            // Receivables of these four types reduce what is owed and are shown as negative; other
            // types are added as they stand. A PA of 40 becomes -40, and a charge of 10 stays 10.
            const bool credit = t == u"CR" || t == u"UN" || t == u"PA" || t == u"PP";
            const Money shown = credit ? -amt : amt;
            totals[docKey(number.asString(), type.asString())] += shown;
            TWorkRow row = d->row(*payments_);
            row.insert({{"ID", id.asString()}, {"NUMBER", invNo.asString()}, {"TYPE", t}, {"DATE", date.value()},
                        {"DESC", desc.asString()}, {"AMT", QVariant::fromValue(amt)}, {"REFERENCE", reference.asString()},
                        {"DSP_AMOUNT", QVariant::fromValue(shown)}});
            d->insert(*payments_, row);
        }
    }
    // Payments entered but not yet posted are in tables of their own. They are shown with type UN
    // and a negative amount, like the credits above.
    if (d->hasPayments()) {
        db::Query un(d->con);
        un.setSql(QStringLiteral("SELECT H.NUMBER HEADNUMBER, H.TYPE HEADTYPE, H.ID HEADID, D.INVNO, P.[DATE], P.[CHECK], "
                                 "D.PDTODAY, D.ARREF FROM %1 H INNER JOIN PAYMENTS P ON P.ID = H.ID "
                                 "INNER JOIN PAYDET D ON P.REFERENCE = D.PAYREF "
                                 "WHERE D.INVNO IS NOT NULL AND D.OEDT IS NOT NULL AND D.INVNO <> '' "
                                 "AND D.INVNO = H.NUMBER AND D.OEDT = H.TYPE ORDER BY H.NUMBER, H.TYPE")
                      .arg(headers));
        un.open();
        db::Field &number = un[QStringLiteral("HEADNUMBER")], &type = un[QStringLiteral("HEADTYPE")],
                  &id = un[QStringLiteral("HEADID")], &invNo = un[QStringLiteral("INVNO")], &date = un[QStringLiteral("DATE")],
                  &cheque = un[QStringLiteral("CHECK")], &paid = un[QStringLiteral("PDTODAY")],
                  &arRef = un[QStringLiteral("ARREF")];
        for (; !un.eof(); un.next()) {
            const Money amt = paid.asMoney();
            totals[docKey(number.asString(), type.asString())] -= amt;
            TWorkRow row = d->row(*payments_);
            row.insert({{"ID", id.asString()}, {"NUMBER", invNo.asString()}, {"TYPE", QStringLiteral("UN")}, {"DATE", date.value()},
                        {"DESC", QStringLiteral("Unposted Payment Ref : ") + cheque.asString().trimmed()},
                        {"AMT", QVariant::fromValue(amt)}, {"REFERENCE", arRef.asString()},
                        {"DSP_AMOUNT", QVariant::fromValue(-amt)}});
            d->insert(*payments_, row);
        }
    }
    // Each document's totals written back in one list (sent together on
    // PostgreSQL); a document with nothing paid keeps what it had.
    std::vector<db::Statement> updates;
    // The balance is worked out from TOTAL and not from the previous balance, so running the step
    // again gives the same result. With a total of 100, a payment of 40 and a charge of 10, the
    // sum is -30, TotalPayments becomes 30 and the balance 70.
    const QString update = QStringLiteral("UPDATE %1 SET TotalPayments = :T, BALANCE = TOTAL - :T2 WHERE NUMBER = :N AND TYPE = :Y")
                               .arg(headers);
    for (header_->first(); !header_->eof(); header_->next()) {
        const QString number = header_->fieldByName(QStringLiteral("NUMBER")).asString();
        const QString type = header_->fieldByName(QStringLiteral("TYPE")).asString();
        // A document without payments has no entry and gives zero, so its balance becomes the
        // total again.
        const Money total = totals.value(docKey(number, type));
        updates.push_back({update,
                           {{QStringLiteral("T"), QVariant::fromValue(-total)}, {QStringLiteral("T2"), QVariant::fromValue(-total)},
                            {QStringLiteral("N"), number}, {QStringLiteral("Y"), type}}});
    }
    // Closed before the updates and opened after them, so the rows read from here on hold the new
    // amounts.
    header_->close();
    {
        db::Transaction tx(*d->con);
        d->con->executeAll(updates, [](size_t, int) {});
        tx.commit();
    }
    d->flush(*header_);
    header_->open();
    d->flush(*payments_);
    payments_->open();
}

// Reads lines and cuts for all headers and then builds the rows document by document. A picking
// slip has one row per cut or uncut line, in the table with cuts only. The other kinds fill both
// tables and add the lines' prompt payment discount to the headers.
void TOEDocData::BuildLines(TOEPrintKind kind)
{
    lines_->close();
    linesNoCuts_->close();
    d->clear(*lines_);
    d->clear(*linesNoCuts_);
    const bool multiLoc = d->sys.MultiLoc();
    const bool costSheet = kind == pkCostSheet;
    const bool pickingSlip = kind == pkPickingSlip;
    std::vector<std::pair<QString, Money>> promptAdds;
    // A line as it was read, before the kind of print decides whether and how it is shown. The
    // base row holds the columns that do not depend on that decision.
    struct Raw {
        TWorkRow base;
        TLineInput in;
        Money extend;
        int itemType;
        // Kept as doubles because that is how they are read, and used as keys for cuts and
        // children. A parentRec of 0 means that the line belongs to no kit.
        double recNo, parentRec;
    };
    // One document's lines, its kits' children by parent record, and the
    // prompt-payment discount of its lines.
    struct DocLines {
        std::vector<Raw> raws;
        // Collected during the read, because a kit's values can be computed only when all its
        // children are known.
        std::map<double, std::vector<TLineInput>> children;
        Money prompt;
    };
    const auto docKey = [](const QString &number, const QString &type) { return number + QLatin1Char('|') + type; };
    // The lines of every document of the run in one read, and their cuts in
    // another: a run of a thousand documents waits for the server twice, not
    // two thousand times.
    QHash<QString, DocLines> docs;
    {
        db::Query l(d->con);
        l.setSql(QStringLiteral(
                     "SELECT D.*, H.ID HEADID, H.NUMBER HEADNUMBER, H.TYPE HEADTYPE, I.TYPE ITEMTYPE, I.BINLOCATION IBIN, I.UOFMSALES, I.LOCALREFNO, I.SUPPLYLOT, "
                     "I.SUPPLYRFNO, I.ALIASLDESC, I.SORTCOLOUR, X.BINLOCATION XBIN "
                     "FROM %1 H INNER JOIN OEDet D ON D.[Number] = H.NUMBER AND D.[Type] = H.TYPE "
                     "LEFT JOIN ITEM I ON I.ITEM = D.Item "
                     "LEFT JOIN ItemDet X ON X.Item = D.Item AND X.ItemLoc = D.ItemLoc "
                     "ORDER BY D.[Number], D.[Type], D.ListOrder, D.RecordNo")
                     .arg(header_->tableName()));
        l.open();
        const auto f = [&](const char *n) -> db::Field & { return l[QString::fromLatin1(n)]; };
        for (; !l.eof(); l.next()) {
            // The line's own type decides which quantity counts, ordered or shipped. The prices
            // and displayed quantity below are based on it.
            const TDocType lineType = GetDocType(f("Type").asString());
            const double qty = CountsQtyShip(lineType) ? f("QtyShip").asFloat() : f("QtyOrder").asFloat();
            DocLines &doc = docs[docKey(f("HEADNUMBER").asString(), f("HEADTYPE").asString())];
            // Starts with an empty row of the table with cuts; its narrower counterpart is derived
            // from it later.
            Raw r{d->row(*lines_), {}, {}, 0, 0, 0};
            r.itemType = f("ITEMTYPE").isNull() ? -1 : f("ITEMTYPE").asInteger();
            r.recNo = f("RecordNo").asFloat();
            r.parentRec = f("ParentRec").asFloat();
            r.in = {f("Price").asMoney(), f("Cost").asMoney(), f("SalesCost").asMoney(), f("Rounding").asMoney(), qty,
                    d->rate(f("Taxable").asString())};
            r.extend = f("Extend").asMoney();
            // The bin of the line's location is used only where the shop has several locations,
            // the item is a stock item and the line names a location. In the other cases the bin
            // is the item's own.
            const QString bin = multiLoc && IsStock(r.itemType) && f("ItemLoc").asInteger() != 0
                                    ? f("XBIN").asString()
                                    : f("IBIN").asString();
            r.base.insert({{"TYPE", f("Type").asString()}, {"NUMBER", f("Number").asString()}, {"ITEM", f("Item").asString()},
                           {"QTYSHIP", f("QtyShip").asFloat()}, {"QTYORDER", f("QtyOrder").asFloat()},
                           {"TAXABLE", f("Taxable").asString()}, {"DESC", f("Desc").asString()},
                           {"ROUNDING", QVariant::fromValue(r.in.rounding)}, {"RECNO", r.recNo}, {"BinLocation", bin},
                           {"ItemType", r.itemType}});
            if (r.itemType >= 0)
                for (const char *n : {"UOFMSALES", "LOCALREFNO", "SUPPLYLOT", "SUPPLYRFNO", "ALIASLDESC"})
                    r.base.insert(QString::fromLatin1(n), f(n).asString());
            r.base.insert(QStringLiteral("SortColour"), f("SORTCOLOUR").asString());
            // A child is filed under its kit and also stays in the list of lines, since a cost
            // sheet shows the children and leaves out the kit.
            if (r.parentRec != 0)
                doc.children[r.parentRec].push_back(r.in);
            // The kit's children are counted by themselves, so the kit's own line is left out.
            // AddSetText, by contrast, counts both.
            if (!IsKit(r.itemType))
                doc.prompt += d->promptPayDiscount(f("HEADID").asString(), r.extend);
            doc.raws.push_back(std::move(r));
        }
    }
    // The cuts by document (its number as trimmed) and line.
    QHash<QString, std::map<double, std::vector<std::pair<double, QString>>>> cutsOf;
    // A cost sheet shows no cuts, so they are not read for it.
    if (!costSheet) {
        db::Query cuts(d->con);
        // Compares trimmed numbers, since a cut may hold its document number with other padding
        // than the header. The select takes any pairing of type and number from the run; the exact
        // match is made through the key below.
        cuts.setSql(QStringLiteral("SELECT C.NUMBER, C.TYPE, C.PARENTREC, C.QUANTITY, C.LOCNDESC FROM ITEMCUTS C "
                                   "WHERE C.TYPE IN (SELECT H.TYPE FROM %1 H) AND TRIM(C.NUMBER) IN (SELECT TRIM(H.NUMBER) FROM %1 H) "
                                   "ORDER BY C.NUMBER, C.TYPE, C.PARENTREC, C.CUTID")
                        .arg(header_->tableName()));
        cuts.open();
        db::Field &cutNumber = cuts[QStringLiteral("NUMBER")], &cutType = cuts[QStringLiteral("TYPE")],
                  &cutLine = cuts[QStringLiteral("PARENTREC")], &cutQty = cuts[QStringLiteral("QUANTITY")],
                  &cutWhere = cuts[QStringLiteral("LOCNDESC")];
        for (; !cuts.eof(); cuts.next())
            cutsOf[docKey(cutNumber.asString().trimmed(), cutType.asString())][cutLine.asFloat()].emplace_back(
                cutQty.asFloat(), cutWhere.asString());
    }
    // Stands in for a document without cuts. As an object of the same type it lets the choice
    // below bind a reference instead of copying the map.
    static const std::map<double, std::vector<std::pair<double, QString>>> noDocCuts;
    // Maps a full row to the table without cuts, with the column positions worked out once for the
    // whole run.
    const TWorkProjection noCuts(d->columnsOf.at(lines_->tableName()), d->columnsOf.at(linesNoCuts_->tableName()));
    // Follows the order of the headers, and SEQ is given out on the way. A document without lines
    // gets an empty entry and no rows.
    for (header_->first(); !header_->eof(); header_->next()) {
        const QString number = header_->fieldByName(QStringLiteral("NUMBER")).asString();
        const QString type = header_->fieldByName(QStringLiteral("TYPE")).asString();
        DocLines &doc = docs[docKey(number, type)];
        const std::vector<Raw> &raws = doc.raws;
        std::map<double, std::vector<TLineInput>> &children = doc.children;
        const Money prompt = doc.prompt;
        // Uses the trimmed number, as the cuts were filed, while the lines above are found by the
        // number as stored.
        const auto docCuts = cutsOf.constFind(docKey(number.trimmed(), type));
        const auto &cutsByLine = docCuts == cutsOf.constEnd() ? noDocCuts : docCuts.value();
        if (pickingSlip) {
            // The key has to be formed as in SetPickingLines. A document without an entry gives an
            // empty set, and none of its lines pass the test below.
            const QSet<int> ticked = d->picking[number + QLatin1Char('|') + type];
            for (const Raw &r : raws) {
                // Only goods that can be fetched belong on a picking slip. A line also has to be
                // ticked, so labour or a kit does not show even if its record number is in the
                // set.
                static const QSet<int> pickable{itProduct, itRollStock, itSample, itStockItem, itShortEnd};
                if (!pickable.contains(r.itemType) || !ticked.contains(int(r.recNo)))
                    continue;
                TWorkRow row = r.base;
                row.insert(QStringLiteral("PRICE"), QVariant::fromValue(r.in.price));
                row.insert(QStringLiteral("COST"), QVariant::fromValue(r.in.cost));
                row.insert(QStringLiteral("SALESCOST"), QVariant::fromValue(r.in.salesCost));
                const auto lineCuts = cutsByLine.find(r.recNo);
                // A line without cuts gives one row with its whole quantity and stored extended
                // price, marked as having no location yet.
                if (lineCuts == cutsByLine.end()) {
                    row.insert(QStringLiteral("EXTEND"), QVariant::fromValue(r.extend));
                    row.insert(QStringLiteral("LOCNDESC"), QStringLiteral("Unassigned"));
                    row.insert(QStringLiteral("DSP_QTY"), r.in.qty);
                    row.insert(QStringLiteral("ISCUT"), false);
                    row.insert(QStringLiteral("SEQ"), ++d->seq);
                    d->insert(*lines_, row);
                    continue;
                }
                // One row per cut in place of the line, with no summary row above. At price 20,
                // cuts of 3 and 4.5 give two rows extended to 60 and 90.
                for (const auto &[cq, where] : lineCuts->second) {
                    TWorkRow c = row;
                    c.insert(QStringLiteral("QTYSHIP"), cq);
                    c.insert(QStringLiteral("DSP_QTY"), cq);
                    c.insert(QStringLiteral("EXTEND"), QVariant::fromValue(r.in.price.multipliedBy(cq)));
                    c.insert(QStringLiteral("ISCUT"), true);
                    c.insert(QStringLiteral("LOCNDESC"), where);
                    c.insert(QStringLiteral("SEQ"), ++d->seq);
                    d->insert(*lines_, c);
                }
            }
            // Skips the rest of the loop, so a picking slip leaves the table without cuts empty
            // and the headers' discount unchanged.
            continue;
        }
        for (const Raw &r : raws) {
            const bool kit = IsKit(r.itemType);
            // Either the kit or its children are shown, not both. A cost sheet drops the kit and
            // lists the children; the other prints drop the children and show the kit with their
            // values summed.
            if (costSheet ? kit : r.parentRec != 0)
                continue;
            // A kit takes its children by its own record number. A kit without any gets an empty
            // list and so prints with zero values.
            const TLineValues v = kit ? ComputeKitValues(r.in.qty, children[r.recNo]) : ComputeLineValues(r.in, r.extend);
            const Money dspCost = d->options.useTrueCost ? v.cost : v.salesCost;
            TWorkRow row = r.base;
            row.insert(QStringLiteral("PRICE"), QVariant::fromValue(v.price));
            row.insert(QStringLiteral("EXTEND"), QVariant::fromValue(v.extend));
            row.insert(QStringLiteral("COST"), QVariant::fromValue(v.cost));
            row.insert(QStringLiteral("SALESCOST"), QVariant::fromValue(v.salesCost));
            row.insert(QStringLiteral("PRICEINC"), QVariant::fromValue(v.priceInc));
            row.insert(QStringLiteral("EXTENDINC"), QVariant::fromValue(v.extendInc));
            row.insert(QStringLiteral("DSP_COST"), QVariant::fromValue(dspCost));
            row.insert(QStringLiteral("DSP_QTY"), r.in.qty);
            row.insert(QStringLiteral("MARGIN"), marginOf(v.price, dspCost));
            row.insert(QStringLiteral("MARKUP"), markupOf(v.price, dspCost));
            row.insert(QStringLiteral("COSTEXTEND"), QVariant::fromValue(dspCost.multipliedBy(r.in.qty)));
            row.insert(QStringLiteral("SEQ"), ++d->seq);
            // Copied before the cut columns are set, which this table does not have. Both tables
            // carry the same SEQ for the line.
            d->insert(*linesNoCuts_, noCuts.of(row));

            // The table with cuts: the line, then one row per cut.
            const auto lineCuts = cutsByLine.find(r.recNo);
            const bool hasCuts = !costSheet && lineCuts != cutsByLine.end();
            // Tells the layout that cuts follow. The line itself keeps its full quantity and
            // amounts, so adding up lines and cuts together would count the goods twice.
            row.insert(QStringLiteral("CUTSUM"), hasCuts);
            row.insert(QStringLiteral("ISCUT"), false);
            row.insert(QStringLiteral("ExtendGST"), QVariant::fromValue(v.extendGST));
            d->insert(*lines_, row);
            // An empty list to loop over when there are no cuts. Inside this block the name hides
            // the projection noCuts, so the projection has to be used above this point.
            static const std::vector<std::pair<double, QString>> noCuts;
            for (const auto &[cq, where] : hasCuts ? lineCuts->second : noCuts) {
                TLineInput in = r.in;
                in.qty = cq;
                // Values the cut like a line of its own: unit price and rounding stay, and the
                // extended price is price times cut quantity. A cut of 3 at price 20 gives 60.
                const TLineValues cv = ComputeLineValues(in, r.in.price.multipliedBy(cq));
                TWorkRow c = row;
                c.insert(QStringLiteral("QTYSHIP"), cq);
                // The ordered quantity and the record number belong to the line, so they are NULL
                // on the cut's copy. Price, cost, margin and markup are carried over, as they are
                // per unit.
                c.remove(QStringLiteral("QTYORDER"));
                c.remove(QStringLiteral("RECNO"));
                // The location takes the place of the item's description, so the cut prints under
                // its line by where it lies.
                c.insert(QStringLiteral("DESC"), where);
                c.insert(QStringLiteral("LOCNDESC"), where);
                c.insert(QStringLiteral("EXTEND"), QVariant::fromValue(cv.extend));
                c.insert(QStringLiteral("PRICEINC"), QVariant::fromValue(cv.priceInc));
                c.insert(QStringLiteral("EXTENDINC"), QVariant::fromValue(cv.extendInc));
                c.insert(QStringLiteral("ExtendGST"), QVariant::fromValue(cv.extendGST));
                c.insert(QStringLiteral("DSP_QTY"), cq);
                c.insert(QStringLiteral("COSTEXTEND"), QVariant::fromValue(dspCost.multipliedBy(cq)));
                c.insert(QStringLiteral("ISCUT"), true);
                c.insert(QStringLiteral("CUTSUM"), false);
                c.insert(QStringLiteral("SEQ"), ++d->seq);
                d->insert(*lines_, c);
            }
            // Handles waiting events after each printed line, so the program keeps responding in a
            // long run. Slots called from here find the line tables closed and their rows still
            // queued.
            QCoreApplication::processEvents();
        }
        // Kept aside while the loop walks through the header table, and written to it only after
        // the loop has ended.
        promptAdds.emplace_back(number, prompt);
    }
    std::vector<db::Statement> adds;
    // Adds to the discount on the tax that BuildHeaders stored. Running BuildLines again without
    // building the headers first would therefore add the lines' part a second time.
    const QString add = QStringLiteral("UPDATE %1 SET PromptPay = PromptPay + :A WHERE NUMBER = :N").arg(header_->tableName());
    for (const auto &[number, amount] : promptAdds)
        if (!amount.isZero())
            adds.push_back({add, {{QStringLiteral("A"), QVariant::fromValue(amount)}, {QStringLiteral("N"), number}}});
    header_->close();
    // With no discount to add there is no transaction; that is so for a picking slip as well.
    if (!adds.empty()) {
        db::Transaction tx(*d->con);
        d->con->executeAll(adds, [](size_t, int) {});
        tx.commit();
    }
    d->flush(*header_);
    header_->open();
    // Flushed before opening, so the layouts find the rows just built, sorted by number and SEQ.
    d->flush(*lines_);
    lines_->open();
    d->flush(*linesNoCuts_);
    linesNoCuts_->open();
}

} // namespace zarn::orders

// Working tables of order document printing: header, payment and line rows.

#include "zarn/orders/OEDocData.h"
#include <QSet>

#include "zarn/base/KvoUtil.h"
#include "zarn/base/TblSys.h"
#include "zarn/common/ItemTypes.h"
#include "zarn/db/Query.h"
#include "zarn/db/Transaction.h"
#include "zarn/layout/LayoutRun.h"

#include <QCoreApplication>
#include <map>

namespace zarn::orders {

using db::Money;

// ---- value rules ------------------------------------------------------------

QDate DueDateFromTerms(int mode, int day, const QDate &layDate)
{
    if (!layDate.isValid())
        return {};
    if (mode == 0)
        return layDate.addDays(day);
    if (mode == 1 && day > 0) {
        const QDate next = QDate(layDate.year(), layDate.month(), 1).addMonths(1);
        return QDate(next.year(), next.month(), std::min(day, next.daysInMonth()));
    }
    return {};
}

QDate DueDate(const db::ConnectionPtr &con, const QString &termsDesc, const QDate &layDate)
{
    if (!layDate.isValid() || termsDesc.trimmed().isEmpty())
        return {};
    db::Query q(con);
    q.setSql(QStringLiteral("SELECT Mode, Day FROM Terms WHERE [Desc] = :D"));
    q.setParam(QStringLiteral("D"), termsDesc);
    q.open();
    if (q.eof())
        return {};
    return DueDateFromTerms(q[QStringLiteral("Mode")].asInteger(), q[QStringLiteral("Day")].asInteger(), layDate);
}

QString JoinProductList(const QStringList &entries)
{
    if (entries.size() <= 1)
        return entries.value(0);
    return entries.mid(0, entries.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(", and ") + entries.last();
}

QString ProductSentence(const QStringList &mainProducts, const QStringList &secondaryProducts)
{
    const QString main = JoinProductList(mainProducts);
    const QString secondary = JoinProductList(secondaryProducts);
    if (!main.isEmpty() && !secondary.isEmpty())
        return QStringLiteral("To supply and install %1 on %2.").arg(main, secondary);
    if (!main.isEmpty() || !secondary.isEmpty())
        return QStringLiteral("To supply and install %1.").arg(main.isEmpty() ? secondary : main);
    return {};
}

static Money taxInclusive(const TLineInput &l)
{
    if (!l.taxRate)
        return l.price;
    return l.price.multipliedBy(1.0 + *l.taxRate / 100.0) - l.rounding;
}

TLineValues ComputeLineValues(const TLineInput &line, Money extend)
{
    TLineValues v;
    v.price = line.price;
    v.extend = extend;
    v.cost = line.cost;
    v.salesCost = line.salesCost;
    v.priceInc = taxInclusive(line);
    v.extendInc = v.priceInc.multipliedBy(line.qty);
    v.extendGST = v.extendInc - v.extend;
    return v;
}

TLineValues ComputeKitValues(double kitQty, const std::vector<TLineInput> &children)
{
    TLineValues v;
    for (const TLineInput &c : children) {
        // A kit of quantity 0 has no share to spread: its children count 0.
        const double share = kitQty == 0 ? 0.0 : c.qty / kitQty;
        v.price += c.price.multipliedBy(share);
        v.cost += c.cost.multipliedBy(share);
        v.salesCost += c.salesCost.multipliedBy(share);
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

struct Col {
    const char *name;
    const char *sqlType; // as the SQL translator reads it
    const char *alias;   // the name the layouts see; "" for none
};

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

const std::vector<Col> kPaymentCols = {
    {"ID", "Char(6)", "ID"},           {"NUMBER", "Char(8)", "NUMBER"},     {"TYPE", "Char(2)", "PaymentType"},
    {"DATE", "Date", "PaymentDate"},   {"DESC", "Char(40)", "Description"}, {"AMT", "Money", "Payment"},
    {"REFERENCE", "Char(6)", "Reference"}, {"DSP_AMOUNT", "Money", "DisplayAmount"},
};

const std::vector<Col> kCustInvOpsCols = {
    {"NOTES", "Memo", "CustomMessage"},    {"UOFM", "Logical", "UseUnitOfMeasure"},
    {"QTYORD", "Logical", "UseQuantityOrder"}, {"QTYSHIP", "Logical", "UseQuantityShip"},
    {"UPRICE", "Logical", "UseUnitPrice"},  {"EPRICE", "Logical", "UseExtendedPrice"},
    {"Desc", "Logical", "UseItemDesc"},     {"Item", "Logical", "UseItemNo"},
    {"NUMBER", "Char(8)", "NUMBER"},
};

const std::vector<Col> kSetTextCols = {
    {"ITEMDESC", "Memo", "ItemDescription"}, {"SETTEXT", "Memo", "SetText"}, {"NUMBER", "Char(8)", "Number"},
};

const std::vector<Col> kQuoteGroupCols = {
    {"Group", "Char(8)", "Group"}, {"Member", "Char(8)", "Member"}, {"AreaDesc", "Char(254)", "AreaDesc"},
    {"DisplayCost", "Money", "DisplayCost"}, {"SubTotal", "Money", "SubTotal"}, {"GST", "Money", "GST"},
    {"GrandTotal", "Money", "GrandTotal"}, {"Margin", "Double", "Margin"}, {"Markup", "Double", "MarkUp"},
    {"MemType", "Char(1)", "MemType"}, {"SEQ", "Integer", ""},
};

const std::vector<Col> kFileInfoItemCols = {
    {"Item", "Char(15)", "Item"},         {"Desc", "Char(35)", "Description"},
    {"QtyShip", "Double", "Quantity"},    {"Vendor", "Char(6)", "VendorID"},
    {"PONumber", "Char(10)", "PurchaseOrder"}, {"Date", "Date", "PODate"},
    {"RequiredDate", "Date", "POReqdDate"}, {"Company", "Char(35)", "Vendor"},
    {"Number", "Char(8)", "Number"},      {"SEQ", "Integer", ""},
};

const std::vector<Col> kFileInfoRollCols = {
    {"Number", "Char(8)", "Number"},          {"Item", "Char(15)", "Item"},
    {"Desc", "Char(35)", "Description"},      {"SupplyRfNo", "Char(15)", "DocketNo"},
    {"SupplyLot", "Char(25)", "DyeBatch"},    {"SEQ", "Integer", ""},
};

std::vector<Col> lineCols(bool withCuts)
{
    std::vector<Col> c = {
        {"TYPE", "Char(1)", "TYPE"}, {"NUMBER", "Char(8)", "NUMBER"}, {"ITEM", "Char(15)", "ITEM"},
        {"QTYSHIP", "Double", "QuantityShip"}, {"QTYORDER", "Double", "QuantityOrder"},
        {"PRICE", "Money", "PriceEx"}, {"EXTEND", "Money", "ExtendEx"}, {"COST", "Money", "TrueCost"},
        {"SALESCOST", "Money", "BufferedCost"}, {"TAXABLE", "Char(3)", withCuts ? "GSTRate" : ""},
        {"DESC", "Char(35)", "Description"}, {"ROUNDING", "Money", ""},
    };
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

layout::TAliasMap aliasesOf(const std::vector<Col> &cols)
{
    layout::TAliasMap m;
    for (const Col &c : cols)
        m.insert(QString::fromLatin1(c.name), QString::fromLatin1(c.alias));
    return m;
}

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
    TypedSource(db::DataSet &dataSet, const std::vector<Col> &cols)
        : inner_(layout::DataSetSource(dataSet, aliasesOf(cols)))
    {
        std::map<QString, db::FieldType> byName;
        for (const Col &c : cols)
            byName[QString::fromLatin1(*c.alias ? c.alias : c.name).toUpper()] = typeOf(c.sqlType);
        for (const QString &name : inner_->Columns()) {
            const auto it = byName.find(name.toUpper());
            types_.push_back(it == byName.end() ? db::FieldType::String : it->second);
        }
    }
    QStringList Columns() const override { return inner_->Columns(); }
    db::FieldType ColumnType(int column) const override { return types_.at(column); }
    void Restart() override { inner_->Restart(); }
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

QString trimJoin(const QString &a, const QString &b)
{
    return (a.trimmed() + QLatin1Char(' ') + b.trimmed()).trimmed();
}

double marginOf(Money price, Money cost)
{
    return price.isZero() ? -100.0 : (price - cost).toDouble() / price.toDouble() * 100.0;
}

double markupOf(Money price, Money cost)
{
    return cost.isZero() ? 100.0 : (price.toDouble() / cost.toDouble() - 1.0) * 100.0;
}

} // namespace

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
    int seq = 0;

    Impl(TdmSys &s, const TDocPrintOptions &o) : sys(s), con(s.MainCon()), options(o) {}

    // Picking slips: the ticked record numbers by document (number + type).
    std::map<QString, QSet<int>> picking;

    std::unique_ptr<db::Table> create(const std::vector<Col> &cols, bool numberIndex, const QString &order = {})
    {
        const QString name = sys.NextTempTableName();
        QStringList defs;
        for (const Col &c : cols)
            defs << QStringLiteral("[%1] %2").arg(QString::fromLatin1(c.name), QString::fromLatin1(c.sqlType));
        con->execute(QStringLiteral("CREATE TABLE %1 (%2)").arg(name, defs.join(QStringLiteral(", "))));
        // A real index on the document number: each document's rows are
        // looked up and updated by it, once per document of the run.
        for (const Col &c : cols)
            if (numberIndex && QLatin1String(c.name).compare(QLatin1String("NUMBER"), Qt::CaseInsensitive) == 0)
                con->execute(QStringLiteral("CREATE INDEX %1_NUMBER ON %1 ([%2])").arg(name, QLatin1String(c.name)));
        auto t = std::make_unique<db::Table>(con, name);
        if (!order.isEmpty())
            t->setIndexFieldNames(order);
        else if (numberIndex)
            t->setIndexFieldNames(QStringLiteral("NUMBER"));
        return t;
    }

    // Rows wait here until their table is read, then go in a few statements
    // of many rows each, in one transaction: a print run of a thousand
    // documents makes tens of thousands of rows.
    std::map<QString, std::vector<QVariantMap>> pending; // by table name

    void insert(db::Table &t, const QVariantMap &values) { pending[t.tableName()].push_back(values); }

    // Bound values per statement: within what every SQLite build takes.
    static constexpr int kMaxParams = 999;

    void flush(db::Table &t)
    {
        const auto it = pending.find(t.tableName());
        if (it == pending.end())
            return;
        const std::vector<QVariantMap> rows = std::move(it->second);
        pending.erase(it);
        db::Transaction tx(*con);
        for (size_t i = 0; i < rows.size();) {
            // Rows of the same columns share a statement.
            const QStringList keys = rows[i].keys();
            const size_t per = size_t(std::max<qsizetype>(1, kMaxParams / std::max<qsizetype>(1, keys.size())));
            size_t j = i;
            while (j < rows.size() && j - i < per && rows[j].keys() == keys)
                ++j;
            QStringList cols, tuples;
            for (const QString &k : keys)
                cols << QLatin1Char('[') + k + QLatin1Char(']');
            db::Params params;
            int n = 0;
            for (size_t r = i; r < j; ++r) {
                QStringList places;
                for (const QVariant &v : rows[r]) {
                    const QString name = QStringLiteral("v%1").arg(n++);
                    places << QLatin1Char(':') + name;
                    params.insert(name, v);
                }
                tuples << QLatin1Char('(') + places.join(QStringLiteral(", ")) + QLatin1Char(')');
            }
            con->execute(QStringLiteral("INSERT INTO %1 (%2) VALUES %3")
                             .arg(t.tableName(), cols.join(QStringLiteral(", ")), tuples.join(QStringLiteral(", "))),
                         params);
            i = j;
        }
        tx.commit();
    }

    // Empties a working table, rows not written yet included.
    void clear(db::Table &t)
    {
        pending.erase(t.tableName());
        con->execute(QStringLiteral("DELETE FROM %1").arg(t.tableName()));
    }

    // The payment-entry tables come with the payment dialog; a dataset
    // without them has no unposted payments to show.
    std::optional<bool> paymentsKnown;
    bool hasPayments()
    {
        if (!paymentsKnown)
            paymentsKnown = con->tableExists(QStringLiteral("PAYDET")) && con->tableExists(QStringLiteral("PAYMENTS"));
        return *paymentsKnown;
    }

    std::optional<double> rate(const QString &code)
    {
        if (code.trimmed().isEmpty())
            return std::nullopt;
        if (rates.empty()) {
            db::Query q(con, QStringLiteral("SELECT ID, RATE FROM GSTRates"));
            q.open();
            for (; !q.eof(); q.next())
                rates[q[QStringLiteral("ID")].asString().trimmed().toUpper()] = q[QStringLiteral("RATE")].asFloat();
            rates[QString()] = 0; // marks the table as read
        }
        const auto it = rates.find(code.trimmed().toUpper());
        if (it == rates.end() || it->first.isEmpty())
            return std::nullopt;
        return it->second;
    }

    Money promptPayDiscount(const QString &custId, Money amount)
    {
        const double rate = sys.Sys()[QStringLiteral("ARPromptPayDiscount")].asFloat();
        if (rate == 0)
            return {};
        const QVariant on = con->scalar(QStringLiteral("SELECT PromptPay FROM Cust WHERE ID = :I"),
                                        {{QStringLiteral("I"), custId}});
        if (!on.isValid() || !on.toBool())
            return {};
        return RoundTo2DP(amount.multipliedBy(rate / 100.0));
    }

    QString products(const QString &number, const QString &type)
    {
        db::Query q(con);
        q.setSql(QStringList{QStringLiteral("SELECT d.[Desc], d.ListOrder, c.MainProd, c.SecProd"),
                             QStringLiteral("FROM OEDet d INNER JOIN Item i ON d.Item = i.Item INNER JOIN ItemClass c "
                                            "ON i.Class=c.Class"),
                             QStringLiteral("WHERE d.Number = :Number AND d.Type = :Type"),
                             QStringLiteral("AND ((c.MainProd = TRUE) OR (c.SecProd = TRUE))"),
                             QStringLiteral("ORDER BY d.ListOrder")});
        q.setParam(QStringLiteral("Number"), number);
        q.setParam(QStringLiteral("Type"), type);
        q.open();
        QStringList main, secondary;
        for (; !q.eof(); q.next()) {
            const QString desc = q[QStringLiteral("Desc")].asString().trimmed();
            if (q[QStringLiteral("MainProd")].asBoolean())
                main << desc;
            if (q[QStringLiteral("SecProd")].asBoolean())
                secondary << desc;
        }
        return ProductSentence(main, secondary);
    }

    QString receipts(const QString &number, const QString &type)
    {
        db::Query q(con);
        QStringList sql{QStringLiteral("SELECT B.Receipt Receipt FROM Banking B"),
                        QStringLiteral("WHERE B.InvNo = :Number AND B.OEDT = :Type")};
        if (hasPayments())
            sql << QStringLiteral("UNION ALL") << QStringLiteral("SELECT P.[Check] Receipt")
                << QStringLiteral("FROM Payments P INNER JOIN PayDet D ON P.Reference = D.PayRef")
                << QStringLiteral("WHERE D.InvNo = :Number AND D.OEDT = :Type");
        sql << QStringLiteral("ORDER BY Receipt");
        q.setSql(sql);
        q.setParam(QStringLiteral("Number"), number);
        q.setParam(QStringLiteral("Type"), type);
        q.open();
        QStringList r;
        for (; !q.eof(); q.next())
            r << q[QStringLiteral("Receipt")].asString().trimmed();
        return r.join(QStringLiteral(", "));
    }
};

TOEDocData::TOEDocData(TdmSys &sys, const TDocPrintOptions &options)
    : d(std::make_unique<Impl>(sys, options))
{
    header_ = d->create(kHeaderCols, true);
    payments_ = d->create(kPaymentCols, true, QStringLiteral("NUMBER;DATE"));
    lines_ = d->create(lineCols(true), true, QStringLiteral("NUMBER;SEQ"));
    linesNoCuts_ = d->create(lineCols(false), true, QStringLiteral("NUMBER;SEQ"));
}

TOEDocData::~TOEDocData()
{
    notes_.reset();
    lineNotes_.reset();
    for (db::Table *t : {header_.get(), payments_.get(), lines_.get(), linesNoCuts_.get(), custInvOps_.get(),
                         setText_.get(), quoteGroups_.get(), fileInfoItems_.get(), fileInfoRolls_.get()}) {
        if (!t)
            continue;
        t->close();
        d->con->executeIgnoringError(QStringLiteral("DROP TABLE %1").arg(t->tableName()));
    }
}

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

void TOEDocData::SetPickingLines(const QString &number, const QString &type, const QList<int> &records)
{
    d->picking[number + QLatin1Char('|') + type] = QSet<int>(records.begin(), records.end());
}

void TOEDocData::AddCustomInvoiceOptions(const TCustomInvoiceChoice &c)
{
    if (!custInvOps_)
        custInvOps_ = d->create(kCustInvOpsCols, false);
    custInvOps_->close();
    d->clear(*custInvOps_);
    d->insert(*custInvOps_, {{"NOTES", c.text.join(QLatin1Char('\n'))}, {"UOFM", c.unitOfMeasure},
                             {"QTYORD", c.ordered}, {"QTYSHIP", c.shipped}, {"UPRICE", c.itemPrice},
                             {"EPRICE", c.extended}, {"Desc", c.description}, {"Item", c.itemNo},
                             {"NUMBER", QString()}});
    d->flush(*custInvOps_);
    custInvOps_->open();
}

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
    db::Query h(d->con, QStringLiteral("SELECT ID, TYPE FROM %1 WHERE NUMBER = :N").arg(header_->tableName()));
    h.setParam(QStringLiteral("N"), number);
    h.open();
    for (; !h.eof(); h.next()) {
        const QString id = h[QStringLiteral("ID")].asString(), type = h[QStringLiteral("TYPE")].asString();
        db::Query l(d->con, QStringLiteral("SELECT Extend FROM OEDet WHERE Number = :N AND Type = :T"));
        l.setParam(QStringLiteral("N"), number);
        l.setParam(QStringLiteral("T"), type);
        l.open();
        Money add;
        for (; !l.eof(); l.next())
            add += d->promptPayDiscount(id, l[QStringLiteral("Extend")].asMoney());
        if (!add.isZero())
            d->con->execute(QStringLiteral("UPDATE %1 SET PromptPay = PromptPay + :A WHERE NUMBER = :N AND TYPE = :T")
                                .arg(header_->tableName()),
                            {{QStringLiteral("A"), QVariant::fromValue(add)}, {QStringLiteral("N"), number},
                             {QStringLiteral("T"), type}});
    }
    d->flush(*header_);
    header_->open();
}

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
        for (auto *q : {&items, &rolls}) {
            q->close();
            q->setParam(QStringLiteral("Number"), number);
            q->setParam(QStringLiteral("Type"), type);
            q->open();
            const bool isItems = q == &items;
            const auto &cols = isItems ? kFileInfoItemCols : kFileInfoRollCols;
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

void TOEDocData::BuildQuoteGroupCosts()
{
    if (!quoteGroups_)
        quoteGroups_ = d->create(kQuoteGroupCols, false, QStringLiteral("SEQ"));
    quoteGroups_->close();
    linesNoCuts_->close();
    d->clear(*quoteGroups_);
    d->clear(*linesNoCuts_);
    const bool trueCost = d->options.useTrueCost;
    struct Sums {
        QString number, type;
        Money subtotal, fedtax, cost, salesCost;
    };
    std::vector<Sums> groups;
    for (header_->first(); !header_->eof(); header_->next())
        groups.push_back({header_->fieldByName(QStringLiteral("NUMBER")).asString(),
                          header_->fieldByName(QStringLiteral("TYPE")).asString(), {}, {}, {}, {}});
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
            d->insert(*quoteGroups_, row);

            // The member's lines as the cost sheet shows them: every line
            // whose item is not a kit.
            lines.close();
            lines.setParam(QStringLiteral("Number"), quote);
            lines.setParam(QStringLiteral("Type"), quoteType);
            lines.open();
            for (; !lines.eof(); lines.next()) {
                auto f = [&](const char *n) -> db::Field & { return lines[QString::fromLatin1(n)]; };
                const int itemType = f("ITEMTYPE").isNull() ? -1 : f("ITEMTYPE").asInteger();
                if (IsKit(itemType))
                    continue;
                const double qty = CountsQtyShip(GetDocType(f("Type").asString())) ? f("QtyShip").asFloat()
                                                                                    : f("QtyOrder").asFloat();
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
    notes_->open();
}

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
    run.SetConnection(HeaderConnection, std::make_shared<TypedSource>(*header_, kHeaderCols));
    run.SetConnection(PaymentsConnection, std::make_shared<TypedSource>(*payments_, kPaymentCols));
    run.SetConnection(LinesConnection, std::make_shared<TypedSource>(*lines_, lineCols(true)));
    run.SetConnection(LinesNoCutsConnection, std::make_shared<TypedSource>(*linesNoCuts_, lineCols(false)));
    if (notes_)
        run.SetConnection(NotesConnection, *notes_, NoteAliases());
    if (lineNotes_)
        run.SetConnection(LineNotesConnection, *lineNotes_,
                          {{QStringLiteral("Type"), QStringLiteral("TYPE")}, {QStringLiteral("Number"), QStringLiteral("NUMBER")},
                           {QStringLiteral("ParentRec"), QStringLiteral("PARENTREC")},
                           {QStringLiteral("Notes"), QStringLiteral("NOTES")}});
}

void TOEDocData::BuildHeaders(const TDocSelection &sel)
{
    header_->close();
    d->clear(*header_);
    db::Query q(d->con);
    QStringList sql{QStringLiteral(
        "SELECT O.ID, O.TYPE, O.NUMBER, O.SALESMAN, O.[DATE], O.SUBTOTAL, O.FEDTAX, O.SHIPTO1, O.SHIPTO2, O.SHIPTO3, "
        "O.SHIPTO4, O.SHIPTO5, O.SHIPTO6, O.PRINTED, O.POSTED, O.TERMS, O.JOBNO, O.ENTITY, O.TAXINCL, O.REQDDATE, "
        "O.COMPLETE, O.LAYDATE, O.AREA, O.COST, O.SALESCOST, J.[DESC] JOB_DESC, E.[DESC] ENTITYDESC, "
        "A.[DESC] AREA_DESC")};
    sql << QStringLiteral("FROM OE O LEFT JOIN Jobs J ON J.JOBNO = O.JOBNO LEFT JOIN ENTITY E ON E.ENTITY = O.ENTITY "
                          "LEFT JOIN OEArea A ON A.CODE = O.AREA");
    sql << QStringLiteral("WHERE O.TYPE = :Type");
    q.setParam(QStringLiteral("Type"), sDocType(sel.type));
    if (!sel.picked.isEmpty()) {
        QStringList places;
        for (int i = 0; i < sel.picked.size(); ++i) {
            places << QStringLiteral(":P%1").arg(i);
            q.setParam(QStringLiteral("P%1").arg(i), sel.picked[i]);
        }
        sql << QStringLiteral("AND O.NUMBER IN (%1)").arg(places.join(QStringLiteral(", ")));
    } else if (!sel.statusCondition.isEmpty()) {
        sql << QStringLiteral("AND ") + sel.statusCondition;
    } else {
        sql << QStringLiteral("AND O.NUMBER = :Number");
        q.setParam(QStringLiteral("Number"), sel.number);
    }
    sql << QStringLiteral("ORDER BY O.NUMBER");
    q.setSql(sql);
    q.open();

    const double lateRate = d->sys.Sys()[QStringLiteral("ARLATEFEE")].asFloat();
    const double promptRate = d->sys.Sys()[QStringLiteral("ARPromptPayDiscount")].asFloat();
    db::Query cust(d->con, QStringLiteral("SELECT * FROM Cust WHERE ID = :ID"));
    for (; !q.eof(); q.next()) {
        QVariantMap r;
        auto s = [&](const char *f) { return q[QString::fromLatin1(f)].asString(); };
        for (const char *f : {"ID", "TYPE", "NUMBER", "SALESMAN", "SHIPTO1", "SHIPTO2", "SHIPTO3", "SHIPTO4", "SHIPTO5",
                              "SHIPTO6", "TERMS", "JOBNO", "ENTITY", "JOB_DESC", "ENTITYDESC", "AREA_DESC"})
            r.insert(QString::fromLatin1(f), s(f));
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
        r.insert(QStringLiteral("BALANCE"), QVariant::fromValue(subtotal + fedtax));
        r.insert(QStringLiteral("DOCNAME"), GetDocName(q[QStringLiteral("TYPE")].asString()));
        r.insert(QStringLiteral("MARGIN"), marginOf(subtotal, dspCost));
        r.insert(QStringLiteral("MARKUP"), markupOf(subtotal, dspCost));
        const QString number = s("NUMBER"), type = s("TYPE"), id = s("ID");
        r.insert(QStringLiteral("DSP_NUMBER"), number.trimmed());
        r.insert(QStringLiteral("DSP_JOBNO"), s("JOBNO").trimmed());
        r.insert(QStringLiteral("USEALIAS"), d->options.useAlias);
        r.insert(QStringLiteral("USETRUECST"), d->options.useTrueCost);
        r.insert(QStringLiteral("USEMARGINS"), d->options.useMargins);
        r.insert(QStringLiteral("BILLSHIP"), false);
        r.insert(QStringLiteral("Due"), DueDate(d->con, s("TERMS"), q[QStringLiteral("LAYDATE")].asDate()));
        r.insert(QStringLiteral("PromptPay"), QVariant::fromValue(d->promptPayDiscount(id, fedtax)));
        r.insert(QStringLiteral("PromptPayRate"), promptRate);
        r.insert(QStringLiteral("LateFeeRate"), lateRate);
        r.insert(QStringLiteral("TotalPayments"), QVariant::fromValue(Money()));

        cust.close();
        cust.setParam(QStringLiteral("ID"), id);
        cust.open();
        if (!cust.eof()) {
            auto c = [&](const char *f) { return cust[QString::fromLatin1(f)].asString(); };
            const bool business = cust[QStringLiteral("BUSRES")].asBoolean();
            for (const char *f : {"EMAIL", "PHONEW", "ALTPHONE", "FAX", "PHONE", "CONTACT", "ZIP", "STATE", "ZIPCODE",
                                  "CITY", "ADDR2", "ADDR1", "FIRSTNAME", "COMPANY"})
                r.insert(QString::fromLatin1(f), c(f));
            r.insert(QStringLiteral("BUSRES"), business);
            r.insert(QStringLiteral("DSP_ID"), c("ID").trimmed());
            r.insert(QStringLiteral("DSP_NAME"), business ? trimJoin(c("COMPANY"), c("FIRSTNAME"))
                                                          : trimJoin(trimJoin(c("TITLE"), c("FIRSTNAME")), c("COMPANY")));
            const QString town = trimJoin(trimJoin(c("CITY"), c("ZIP")), c("STATE"));
            QString bill[4];
            bill[0] = business ? c("COMPANY").trimmed() : trimJoin(c("FIRSTNAME"), c("COMPANY"));
            bill[1] = c("ADDR1");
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
            r.insert(QStringLiteral("HasLate"), cust[QStringLiteral("LATE")].asBoolean());
        }
        r.insert(QStringLiteral("PaymentReceipts"), d->receipts(number, type));
        r.insert(QStringLiteral("Products"), d->products(number, type));
        d->insert(*header_, r);
    }
    d->flush(*header_);
    header_->open();
}

void TOEDocData::BuildPayments()
{
    payments_->close();
    d->clear(*payments_);
    for (header_->first(); !header_->eof(); header_->next()) {
        const QString id = header_->fieldByName(QStringLiteral("ID")).asString();
        const QString number = header_->fieldByName(QStringLiteral("NUMBER")).asString();
        const QString type = header_->fieldByName(QStringLiteral("TYPE")).asString();
        Money total;
        db::Query ar(d->con);
        ar.setParam(QStringLiteral("ID"), id);
        if (header_->fieldByName(QStringLiteral("POSTED")).asBoolean()) {
            const QVariant ref = d->con->scalar(
                QStringLiteral("SELECT Reference FROM AR WHERE Type = 'IN' AND OEDt = :Type AND InvNo = :Number "
                               "AND ID = :ID"),
                {{QStringLiteral("Type"), type}, {QStringLiteral("Number"), number}, {QStringLiteral("ID"), id}});
            ar.setSql(QStringLiteral("SELECT A.ID, A.InvNo, A.Type, A.[Date], A.[Desc], A.Amt, A.Reference FROM AR A "
                                     "WHERE A.Reference = :Ref AND A.Type <> 'IN' AND A.ID = :ID ORDER BY A.[Date]"));
            ar.setParam(QStringLiteral("Ref"), ref.toString());
        } else {
            ar.setSql(QStringLiteral("SELECT A.ID, A.InvNo, A.Type, A.[Date], A.[Desc], A.Amt, A.Reference FROM AR A "
                                     "WHERE A.Bal = A.Amt AND A.ID = :ID AND A.INVNO = :Number AND A.OEDT = :Type "
                                     "AND (A.TYPE = 'UN') ORDER BY A.[Date]"));
            ar.setParam(QStringLiteral("Number"), number);
            ar.setParam(QStringLiteral("Type"), type);
        }
        ar.open();
        for (; !ar.eof(); ar.next()) {
            const QString t = ar[QStringLiteral("Type")].asString().trimmed().toUpper();
            const Money amt = ar[QStringLiteral("Amt")].asMoney();
            const bool credit = t == u"CR" || t == u"UN" || t == u"PA" || t == u"PP";
            const Money shown = credit ? -amt : amt;
            total += shown;
            d->insert(*payments_, {{"ID", id}, {"NUMBER", ar[QStringLiteral("InvNo")].asString()}, {"TYPE", t},
                                   {"DATE", ar[QStringLiteral("Date")].value()}, {"DESC", ar[QStringLiteral("Desc")].asString()},
                                   {"AMT", QVariant::fromValue(amt)}, {"REFERENCE", ar[QStringLiteral("Reference")].asString()},
                                   {"DSP_AMOUNT", QVariant::fromValue(shown)}});
        }
        if (d->hasPayments()) {
            db::Query un(d->con);
            un.setSql(QStringLiteral("SELECT D.INVNO, P.[DATE], P.[CHECK], D.PDTODAY, D.ARREF "
                                     "FROM PAYMENTS P INNER JOIN PAYDET D ON P.REFERENCE = D.PAYREF "
                                     "WHERE D.INVNO IS NOT NULL AND D.OEDT IS NOT NULL AND D.INVNO <> '' AND P.ID = :ID "
                                     "AND D.INVNO = :NUMBER AND D.OEDT = :Type"));
            un.setParam(QStringLiteral("ID"), id);
            un.setParam(QStringLiteral("NUMBER"), number);
            un.setParam(QStringLiteral("Type"), type);
            un.open();
            for (; !un.eof(); un.next()) {
                const Money amt = un[QStringLiteral("PDTODAY")].asMoney();
                total -= amt;
                d->insert(*payments_,
                          {{"ID", id}, {"NUMBER", un[QStringLiteral("INVNO")].asString()}, {"TYPE", QStringLiteral("UN")},
                           {"DATE", un[QStringLiteral("DATE")].value()},
                           {"DESC", QStringLiteral("Unposted Payment Ref : ") + un[QStringLiteral("CHECK")].asString().trimmed()},
                           {"AMT", QVariant::fromValue(amt)}, {"REFERENCE", un[QStringLiteral("ARREF")].asString()},
                           {"DSP_AMOUNT", QVariant::fromValue(-amt)}});
            }
        }
        d->con->execute(QStringLiteral("UPDATE %1 SET TotalPayments = :T, BALANCE = TOTAL - :T2 WHERE NUMBER = :N "
                                       "AND TYPE = :Y")
                            .arg(header_->tableName()),
                        {{QStringLiteral("T"), QVariant::fromValue(-total)}, {QStringLiteral("T2"), QVariant::fromValue(-total)},
                         {QStringLiteral("N"), number},
                         {QStringLiteral("Y"), type}});
    }
    header_->close();
    d->flush(*header_);
    header_->open();
    d->flush(*payments_);
    payments_->open();
}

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
    for (header_->first(); !header_->eof(); header_->next()) {
        const QString number = header_->fieldByName(QStringLiteral("NUMBER")).asString();
        const QString type = header_->fieldByName(QStringLiteral("TYPE")).asString();
        const QString custId = header_->fieldByName(QStringLiteral("ID")).asString();
        db::Query l(d->con);
        l.setSql(QStringLiteral(
            "SELECT D.*, I.TYPE ITEMTYPE, I.BINLOCATION IBIN, I.UOFMSALES, I.LOCALREFNO, I.SUPPLYLOT, I.SUPPLYRFNO, "
            "I.ALIASLDESC, I.SORTCOLOUR, X.BINLOCATION XBIN "
            "FROM OEDet D LEFT JOIN ITEM I ON I.ITEM = D.Item "
            "LEFT JOIN ItemDet X ON X.Item = D.Item AND X.ItemLoc = D.ItemLoc "
            "WHERE D.[Number] = :Number AND D.[Type] = :Type ORDER BY D.ListOrder, D.RecordNo"));
        l.setParam(QStringLiteral("Number"), number);
        l.setParam(QStringLiteral("Type"), type);
        l.open();
        // Children by parent record, read once per document.
        std::map<double, std::vector<TLineInput>> children;
        struct Raw {
            QVariantMap base;
            TLineInput in;
            Money extend;
            int itemType;
            double recNo, parentRec;
        };
        std::vector<Raw> raws;
        Money prompt;
        for (; !l.eof(); l.next()) {
            auto f = [&](const char *n) -> db::Field & { return l[QString::fromLatin1(n)]; };
            const TDocType lineType = GetDocType(f("Type").asString());
            const double qty = CountsQtyShip(lineType) ? f("QtyShip").asFloat() : f("QtyOrder").asFloat();
            Raw r;
            r.itemType = f("ITEMTYPE").isNull() ? -1 : f("ITEMTYPE").asInteger();
            r.recNo = f("RecordNo").asFloat();
            r.parentRec = f("ParentRec").asFloat();
            r.in = {f("Price").asMoney(), f("Cost").asMoney(), f("SalesCost").asMoney(), f("Rounding").asMoney(), qty,
                    d->rate(f("Taxable").asString())};
            r.extend = f("Extend").asMoney();
            const QString bin = multiLoc && IsStock(r.itemType) && f("ItemLoc").asInteger() != 0
                                    ? f("XBIN").asString()
                                    : f("IBIN").asString();
            r.base = {{"TYPE", f("Type").asString()}, {"NUMBER", f("Number").asString()}, {"ITEM", f("Item").asString()},
                      {"QTYSHIP", f("QtyShip").asFloat()}, {"QTYORDER", f("QtyOrder").asFloat()},
                      {"TAXABLE", f("Taxable").asString()}, {"DESC", f("Desc").asString()},
                      {"ROUNDING", QVariant::fromValue(r.in.rounding)}, {"RECNO", r.recNo}, {"BinLocation", bin},
                      {"ItemType", r.itemType}};
            if (r.itemType >= 0)
                for (const char *n : {"UOFMSALES", "LOCALREFNO", "SUPPLYLOT", "SUPPLYRFNO", "ALIASLDESC"})
                    r.base.insert(QString::fromLatin1(n), f(n).asString());
            r.base.insert(QStringLiteral("SortColour"), f("SORTCOLOUR").asString());
            if (r.parentRec != 0)
                children[r.parentRec].push_back(r.in);
            if (!IsKit(r.itemType))
                prompt += d->promptPayDiscount(custId, r.extend);
            raws.push_back(std::move(r));
        }
        // The document's cuts, read once, by the line they belong to.
        std::map<double, std::vector<std::pair<double, QString>>> cutsByLine;
        if (!costSheet) {
            db::Query cuts(d->con);
            cuts.setSql(QStringLiteral("SELECT C.PARENTREC, C.QUANTITY, C.LOCNDESC FROM ITEMCUTS C "
                                       "WHERE TRIM(C.NUMBER) = TRIM(:NUMBER) AND C.TYPE = :TYPE "
                                       "ORDER BY C.PARENTREC, C.CUTID"));
            cuts.setParam(QStringLiteral("NUMBER"), number);
            cuts.setParam(QStringLiteral("TYPE"), type);
            cuts.open();
            for (; !cuts.eof(); cuts.next())
                cutsByLine[cuts[QStringLiteral("PARENTREC")].asFloat()].emplace_back(
                    cuts[QStringLiteral("QUANTITY")].asFloat(), cuts[QStringLiteral("LOCNDESC")].asString());
        }
        if (pickingSlip) {
            const QSet<int> ticked = d->picking[number + QLatin1Char('|') + type];
            for (const Raw &r : raws) {
                static const QSet<int> pickable{itProduct, itRollStock, itSample, itStockItem, itShortEnd};
                if (!pickable.contains(r.itemType) || !ticked.contains(int(r.recNo)))
                    continue;
                QVariantMap row = r.base;
                row.insert(QStringLiteral("PRICE"), QVariant::fromValue(r.in.price));
                row.insert(QStringLiteral("COST"), QVariant::fromValue(r.in.cost));
                row.insert(QStringLiteral("SALESCOST"), QVariant::fromValue(r.in.salesCost));
                const auto lineCuts = cutsByLine.find(r.recNo);
                if (lineCuts == cutsByLine.end()) {
                    row.insert(QStringLiteral("EXTEND"), QVariant::fromValue(r.extend));
                    row.insert(QStringLiteral("LOCNDESC"), QStringLiteral("Unassigned"));
                    row.insert(QStringLiteral("DSP_QTY"), r.in.qty);
                    row.insert(QStringLiteral("ISCUT"), false);
                    row.insert(QStringLiteral("SEQ"), ++d->seq);
                    d->insert(*lines_, row);
                    continue;
                }
                for (const auto &[cq, where] : lineCuts->second) {
                    QVariantMap c = row;
                    c.insert(QStringLiteral("QTYSHIP"), cq);
                    c.insert(QStringLiteral("DSP_QTY"), cq);
                    c.insert(QStringLiteral("EXTEND"), QVariant::fromValue(r.in.price.multipliedBy(cq)));
                    c.insert(QStringLiteral("ISCUT"), true);
                    c.insert(QStringLiteral("LOCNDESC"), where);
                    c.insert(QStringLiteral("SEQ"), ++d->seq);
                    d->insert(*lines_, c);
                }
            }
            continue;
        }
        for (const Raw &r : raws) {
            const bool kit = IsKit(r.itemType);
            if (costSheet ? kit : r.parentRec != 0)
                continue;
            const TLineValues v = kit ? ComputeKitValues(r.in.qty, children[r.recNo]) : ComputeLineValues(r.in, r.extend);
            const Money dspCost = d->options.useTrueCost ? v.cost : v.salesCost;
            QVariantMap row = r.base;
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
            QVariantMap plain = row;
            plain.remove(QStringLiteral("SortColour"));
            d->insert(*linesNoCuts_, plain);

            // The table with cuts: the line, then one row per cut.
            const auto lineCuts = cutsByLine.find(r.recNo);
            const bool hasCuts = !costSheet && lineCuts != cutsByLine.end();
            row.insert(QStringLiteral("CUTSUM"), hasCuts);
            row.insert(QStringLiteral("ISCUT"), false);
            row.insert(QStringLiteral("ExtendGST"), QVariant::fromValue(v.extendGST));
            d->insert(*lines_, row);
            static const std::vector<std::pair<double, QString>> noCuts;
            for (const auto &[cq, where] : hasCuts ? lineCuts->second : noCuts) {
                TLineInput in = r.in;
                in.qty = cq;
                const TLineValues cv = ComputeLineValues(in, r.in.price.multipliedBy(cq));
                QVariantMap c = row;
                c.insert(QStringLiteral("QTYSHIP"), cq);
                c.remove(QStringLiteral("QTYORDER"));
                c.remove(QStringLiteral("RECNO"));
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
            QCoreApplication::processEvents();
        }
        promptAdds.emplace_back(number, prompt);
    }
    for (const auto &[number, add] : promptAdds)
        if (!add.isZero())
            d->con->execute(QStringLiteral("UPDATE %1 SET PromptPay = PromptPay + :A WHERE NUMBER = :N")
                                .arg(header_->tableName()),
                            {{QStringLiteral("A"), QVariant::fromValue(add)}, {QStringLiteral("N"), number}});
    header_->close();
    d->flush(*header_);
    header_->open();
    d->flush(*lines_);
    lines_->open();
    d->flush(*linesNoCuts_);
    linesNoCuts_->open();
}

} // namespace zarn::orders

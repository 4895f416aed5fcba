/*
 * Turns a mapped Skivra file and the user's stage answers into a stored quote, with a new customer
 * if asked for, and then shows the result. BuildQuoteFromSkivraFile is the interactive entry: it
 * asks the lost-job question, runs BuildSkivraQuote and reports failure or opens the editor.
 * BuildSkivraQuote draws its numbers and settings on the program's connection, then does the rest
 * in one transaction on a clone: customer, header, lines, totals, job status, commit. That order
 * matters, because later steps read back rows that earlier ones wrote but have not yet committed.
 * The pricing functions touch no database, so their rules can be checked with plain numbers.
 */
#include "zarn/cm/SkivraQuote.h"

#include "zarn/base/KvoUtil.h"
#include "zarn/base/SmallDialogs.h"
#include "zarn/base/StrUtil.h"
#include "zarn/base/SysNumbers.h"
#include "zarn/base/TblSys.h"
#include "zarn/cm/FloorPlanTexts.h"
#include "zarn/cm/SkivraFile.h"
#include "zarn/common/DocTypes.h"
#include "zarn/common/ItemTypes.h"
#include "zarn/common/Messages.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/Query.h"
#include "zarn/db/Transaction.h"
#include "zarn/orders/DocumentGuards.h"
#include "zarn/orders/InvoiceEditor.h"
#include "zarn/orders/JobQuoteStatus.h"
#include "zarn/orders/OEUtil.h"
#include "zarn/orders/OrderDialogs.h"
#include "zarn/ui/Prompt.h"

namespace zarn::cm {

using db::Money;

namespace {

// One row of a bound select, by column name; empty when there is none.
class Row {
public:
    // Binds the parameters and opens the query at once, so a Row is ready to read when built.
    // Callers test found() before they rely on the fields, and if several rows match, the
    // accessors read just the one the query is positioned on.
    Row(const db::ConnectionPtr &con, const QString &sql, const db::Params &params) : q_(con)
    {
        q_.setSql(sql);
        for (auto it = params.begin(); it != params.end(); ++it)
            q_.setParam(it.key(), it.value());
        q_.open();
        found_ = !q_.isEmpty();
    }
    bool found() const { return found_; }
    QString text(const QString &f) const { return q_[f].asString(); }
    // A null column reads as zero here, and as false or 0 in flag() and integer(). Where null must
    // be told apart from a real zero or empty text, ask isNull().
    Money money(const QString &f) const { return q_[f].isNull() ? Money() : q_[f].asMoney(); }
    bool flag(const QString &f) const { return !q_[f].isNull() && q_[f].asBoolean(); }
    int integer(const QString &f) const { return q_[f].isNull() ? 0 : q_[f].asInteger(); }
    bool isNull(const QString &f) const { return q_[f].isNull(); }
    QDate date(const QString &f) const { return q_[f].asDate(); }

private:
    db::Query q_;
    bool found_ = false;
};

QString s(const char *text)
{
    return QString::fromLatin1(text);
}

// The customer's price code as a column suffix: one letter A to E, so that a
// stored value never reaches a column name unchecked.
QString priceCode(const QString &stored)
{
    // " b " becomes "B", while "", "AB" and "F" all become "A". The result is pasted into names
    // such as PRICE_B, which cannot be bound as parameters, so this range check must stay ahead of
    // any such use.
    const QString c = stored.trimmed().toUpper();
    return c.size() == 1 && c.at(0) >= QLatin1Char('A') && c.at(0) <= QLatin1Char('E') ? c : s("A");
}

std::optional<double> gstRate(const db::ConnectionPtr &con, const QString &code)
{
    if (code.trimmed().isEmpty())
        return std::nullopt;
    Row r(con, s("SELECT RATE FROM GSTRATES WHERE ID = :I"), {{s("I"), code}});
    if (!r.found())
        return std::nullopt;
    return r.money(s("RATE")).toDouble();
}

// Inserts one row of the named columns, every value bound.
void insertRow(db::Connection &con, const QString &table, const QList<std::pair<QString, QVariant>> &values)
{
    // Two columns give "INSERT INTO T (A, B) VALUES (:P0, :P1)". Table and column names go into
    // the text as they are, so they must come from literals in the code and never from input;
    // reserved words such as DATE arrive already quoted.
    QStringList cols, places;
    db::Params params;
    int n = 0;
    for (const auto &[col, value] : values) {
        const QString p = QStringLiteral("P%1").arg(n++);
        cols << col;
        places << QLatin1Char(':') + p;
        params.insert(p, value);
    }
    con.execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, cols.join(s(", ")), places.join(s(", "))),
                params);
}

void step(const SkivraQuoteInput &in, const char *name)
{
    // The callback is optional. It runs inside the open transaction, so one that throws ends the
    // build before the commit.
    if (in.step)
        in.step(QLatin1String(name));
}

} // namespace

// A row needs both a mapped item code and a quantity above zero; zero and negative quantities are
// dropped along with unmapped rows.
bool ReachesQuote(const TStageFourItem &item)
{
    return !item.ZarnItem.trimmed().isEmpty() && item.Quantity > Money();
}

// Works out a unit price, rounded to two decimals. With cost-plus, a sales cost of 80 and 25
// percent, type 0 is a markup giving 100.00 and type 1 a margin giving 80 * 100 / 75 = 106.67. A
// zero result from either branch, including a zero sale price, is replaced by the item's own
// price, and no sale reduction is applied to that fallback.
Money SkivraLinePrice(const SkivraPriceInputs &in)
{
    Money price;
    if (in.useCostPlus) {
        // Any failure in the arithmetic, including the throw for a margin of 100, ends as a zero
        // price, which the check after this block replaces with the item's price. A single
        // unusable percentage therefore does not stop the whole quote.
        try {
            const double p = in.percent.toDouble();
            switch (IntToCostPlusType(in.costPlusType)) {
            case 0:
                price = in.salesCost + in.salesCost.multipliedBy(p / 100.0);
                break;
            case 1:
                // A margin of 100 has no price: it falls back to the item's.
                if (100.0 - p == 0.0)
                    throw EZarnException(6097);
                price = in.salesCost.multipliedBy(100.0).dividedBy(100.0 - p);
                break;
            default:
                price = Money();
            }
            // The sale acts on the cost-plus price in one of two ways: a value replaces it
            // outright, a percentage reduces it. A price of 100 with 10 percent off becomes 90.
            if (in.onSale) {
                if (in.salePricesAsValue) {
                    price = in.salePrice;
                } else {
                    const double d = in.salePercent.dividedBy(100.0).toDouble();
                    price = price - price.multipliedBy(d);
                }
            }
        } catch (const std::exception &) {
            price = Money();
        }
    } else {
        price = in.onSale ? in.salePrice : in.codePrice;
    }
    if (price == Money())
        price = in.itemPrice;
    return RoundTo2DP(price);
}

// Returns what rounding takes off the tax-inclusive price: at a rate of 15, a price of 10.03 gives
// 11.5345, which rounds to 11.53 and leaves 0.0045. The result is negative when rounding goes up,
// and 0 when there is no rate.
double SkivraTaxRounding(std::optional<double> rate, Money price)
{
    if (!rate)
        return 0;
    const double x = price.toDouble() * (1 + *rate / 100.0);
    return x - RoundTo2DP(x);
}

// Writes the whole quote or throws; the commit is the last step, so a result is returned only once
// everything has been stored. The caller gets the numbers as they were written, including a
// customer number generated here.
SkivraQuoteResult BuildSkivraQuote(TdmSys &sys, const SkivraQuoteInput &in)
{
    const db::ConnectionPtr main = sys.MainCon();
    // Numbers first, on the program's connection: no other connection may
    // write while the quote's transaction is open on SQLite.
    SkivraQuoteResult result;
    TSysNumbers numbers(sys);
    QString typedID;
    if (in.makeNew) {
        // The typed ID is put into its stored form, upper case and justified to 6, before it is
        // used, so the duplicate check and the insert work on the same key. A blank ID means that
        // a number is generated.
        typedID = in.three.ID.trimmed().isEmpty() ? QString() : RightJustify(in.three.ID.toUpper(), 6);
        result.customerID = typedID.isEmpty() ? numbers.NextCustomerNumber(6) : typedID;
    }
    result.quoteNumber = numbers.NextQuoteNumber(8);
    const QString quoteType = sDocType(dtQuote);

    // These settings are also read on the program's connection before the transaction begins. Null
    // settings count as false or zero, and the default entity is looked up only when multiple
    // accounts are on and the user has no entity.
    db::Table &sysRow = sys.Sys();
    const bool closeInv = !sysRow[s("OECLOSEINV")].isNull() && sysRow[s("OECLOSEINV")].asBoolean();
    const int defPOAddr = sysRow[s("DEFPOADDR")].isNull() ? 0 : sysRow[s("DEFPOADDR")].asInteger();
    const Money defCostMgn = sysRow[s("DEFCOSTMGN")].isNull() ? Money() : sysRow[s("DEFCOSTMGN")].asMoney();
    const bool multiAcct = sys.MultiAcct();
    const QString defaultEntity = multiAcct && in.userEntity.trimmed().isEmpty() ? sys.GetDefaultEntity() : QString();

    const db::ConnectionPtr con = main->clone();
    con->setUserName(main->userName());
    // From here on, reads and writes must use con rather than main: the rows written below are
    // uncommitted, and the later steps have to see them.
    db::Transaction work(*con);

    step(in, "salesperson");
    Row sales(con, s("SELECT SALESMAN, COSTCENTER FROM SALESMEN WHERE SALESMAN = :S"), {{s("S"), in.five.SalesPerson}});
    if (!sales.found())
        throw EZarnException(6006, {344});

    step(in, "customer");
    if (in.makeNew) {
        // A generated number skips this lookup; only an ID typed by the user is tested against the
        // existing customers.
        if (!typedID.isEmpty()) {
            // The ID typed on the customer stage, checked again in the unit
            // that writes it.
            Row used(con, s("SELECT ID FROM CUST WHERE ID = :I"), {{s("I"), typedID}});
            if (used.found())
                throw EZarnException(6004, {92});
        }
        const TStageThreeInfo &t = in.three;
        QList<std::pair<QString, QVariant>> cols{{s("ID"), result.customerID}};
        const std::pair<const char *, QString> texts[] = {
            {"TERMS", t.Terms},       {"COMPANY", t.Company},     {"FIRSTNAME", t.FirstName}, {"ADDR1", t.Addr1},
            {"ADDR2", t.Addr2},       {"CITY", t.City},           {"STATE", t.State},         {"ZIP", t.Zip},
            {"CONTACT", t.Contact},   {"PHONE", t.Phone},         {"FAX", t.Fax},             {"ALTPHONE", t.AltPhone},
            {"PHONEW", t.PhoneW},     {"PRICE_CODE", t.Price_Code}, {"CUSTTYPE", t.CustType}, {"ENTITY", t.Entity},
            {"EMAIL", t.Email},       {"TITLE", t.Title},         {"ZIPCODE", t.ZipCode},     {"CASHACCT", t.CashAcct},
            {"COMPANYID", t.CompanyID},
        };
        // An empty value leaves the column at its default.
        for (const auto &[col, value] : texts)
            if (!value.trimmed().isEmpty())
                cols.append({QLatin1String(col), value});
        // Unlike the texts, flags are written even when false, so the column defaults do not apply
        // to them.
        const std::pair<const char *, bool> flags[] = {
            {"BUSRES", t.BusRes},       {"LATE", t.Late},         {"TAXABLE", t.Taxable},
            {"ONACCOUNT", t.OnAccount}, {"TAXINC", t.TaxInc},     {"PROMPTPAY", t.PromptPay},
            {"USEDIFFCASHACCT", t.UseDiffCashAcct}, {"AUTOCOMP", t.MarkInvComplete}, {"CREDITHOLD", t.CreditHold},
        };
        for (const auto &[col, value] : flags)
            cols.append({QLatin1String(col), value});
        cols.append({s("CreateDate"), QDate::currentDate()});
        insertRow(*con, s("CUST"), cols);
        // The new customer gets its balance row in the same transaction, so neither is committed
        // without the other.
        insertRow(*con, s("CUSTBAL"), {{s("CUSTID"), result.customerID}});
    } else {
        result.customerID = in.customerID;
    }
    // New and existing customers meet here. Reading the row back means the header uses stored
    // values, including column defaults for whatever was left blank on the customer stage, and the
    // ID exactly as it is stored.
    Row cust(con,
             s("SELECT ID, TERMS, COMPANY, FIRSTNAME, BUSRES, ADDR1, ADDR2, CITY, ZIP, STATE, ZIPCODE, ONACCOUNT, "
               "TAXINC, PRICE_CODE FROM CUST WHERE ID = :I"),
             {{s("I"), result.customerID}});
    if (!cust.found())
        throw EZarnException(6006, {27});
    result.customerID = cust.text(s("ID"));

    step(in, "terms");
    // The customer's terms must exist in TERMS. A new customer left without terms gets the
    // column's default, and that has to match a row here too, or the build stops.
    Row terms(con, s("SELECT \"DESC\", LONGDESC FROM TERMS WHERE \"DESC\" = :D"), {{s("D"), cust.text(s("TERMS"))}});
    if (!terms.found())
        throw EZarnException(6006, {67});

    step(in, "header");
    const bool taxIncl = cust.flag(s("TAXINC"));
    // Cost-plus counts only together with ZarnPricing; without it, line prices come from the file
    // and there is no cost to build on.
    const bool useCostPlus = in.five.UseCostPlus && in.five.ZarnPricing;
    const int costPlusType = in.useMargins ? 1 : 0;
    // With BUSRES set, the company name stands alone; otherwise the first name is joined in front
    // of it.
    const QString shipTo1 = cust.flag(s("BUSRES"))
                                ? cust.text(s("COMPANY")).trimmed()
                                : ConcatWithSeperator(cust.text(s("FIRSTNAME")), cust.text(s("COMPANY")), s(" "));
    const QString place = ConcatWithSeperator(
        QStringList{cust.text(s("CITY")), cust.text(s("ZIP")), cust.text(s("STATE")), cust.text(s("ZIPCODE"))}, s(", "));
    // The place line moves up when there is no second address. With ADDR2, SHIPTO3 holds it and
    // SHIPTO4 the place; without it, SHIPTO3 holds the place and SHIPTO4 stays empty, so no gap
    // appears in the middle.
    const bool hasAddr2 = !cust.text(s("ADDR2")).trimmed().isEmpty();
    QList<std::pair<QString, QVariant>> header{
        {s("ID"), result.customerID},
        {s("TYPE"), quoteType},
        {s("NUMBER"), result.quoteNumber},
        {s("SALESMAN"), sales.text(s("SALESMAN"))},
        {s("\"DATE\""), in.today},
        {s("REQDDATE"), in.today},
        {s("SHIPTO1"), shipTo1},
        {s("SHIPTO2"), cust.text(s("ADDR1"))},
        {s("SHIPTO3"), hasAddr2 ? cust.text(s("ADDR2")) : place},
        {s("SHIPTO4"), hasAddr2 ? place : QString()},
        {s("ONACCOUNT"), cust.flag(s("ONACCOUNT"))},
        {s("CLOSED"), closeInv},
        {s("TERMS"), cust.text(s("TERMS"))},
        {s("JOBNO"), in.five.JobNo},
        {s("TAXINCL"), taxIncl},
        {s("STATUS"), in.five.Status},
        {s("DEFPOADDR"), defPOAddr},
        {s("COSTCENTER"), sales.text(s("COSTCENTER"))},
        {s("USECOSTPLUS"), useCostPlus},
        {s("COSTPLUSTYPE"), costPlusType},
    };
    if (multiAcct)
        header.append({s("ENTITY"), in.userEntity.trimmed().isEmpty() ? defaultEntity : in.userEntity});
    if (useCostPlus)
        header.append({s("COSTPLUSPER"), QVariant::fromValue(in.five.Margin)});
    insertRow(*con, s("OE"), header);

    step(in, "terms note");
    const QString longDesc = terms.text(s("LONGDESC"));
    if (!longDesc.isEmpty())
        insertRow(*con, s("OENOTE"), {{s("TYPE"), quoteType}, {s("NUMBER"), result.quoteNumber}, {s("TERMS"), longDesc}});

    step(in, "lines");
    const QString code = priceCode(cust.text(s("PRICE_CODE")));
    const Money percent = useCostPlus ? in.five.Margin : defCostMgn;
    // The two counters differ on purpose. index counts every row of the stage, so a refusal can
    // point at the row the user sees; recordNo moves on only after a line is written. If the
    // second of three rows is skipped, the third has index 3 but record number 2, and the stored
    // lines stay numbered without gaps.
    int recordNo = 1;
    int index = 0;
    for (const TStageFourItem &fi : in.four.all()) {
        ++index;
        if (!ReachesQuote(fi))
            continue;
        const QString itemCode = RightJustify(fi.ZarnItem.toUpper(), 15);
        Row item(con,
                 QStringLiteral("SELECT ITEM, TAXABLE, TAXABLEBUY, TYPE, COST, BUFFCOST, PRICE, PRICE_A, CLASS, COMMENTS, "
                                "PRICE_%1, COST_%1, BUFFCOST_%1 FROM ITEM WHERE ITEM = :I")
                     .arg(code),
                 {{s("I"), itemCode}});
        // An item deleted since it was mapped is left out.
        if (!item.found())
            continue;
        // The start and end days both belong to the sale. The price code picks the sale's columns
        // in the same way as the item's.
        Row sale(con,
                 QStringLiteral("SELECT ITEM, STARTDT, ENDDT, SALEDESC, PRICESASVALUE, PRICE_%1, PER_%1, COST_%1, BUFF_%1 "
                                "FROM SALE WHERE STARTDT <= :D AND ENDDT >= :D AND ITEM = :I")
                     .arg(code),
                 {{s("D"), in.today}, {s("I"), itemCode}});
        // With prices taken from the file, a running sale is ignored altogether: no sale price, no
        // ONSALE mark and no sale note.
        const bool onSale = in.five.ZarnPricing && sale.found();
        const int type = item.integer(s("TYPE"));
        Money price, cost, salesCost;
        if (in.five.ZarnPricing) {
            // Stock items take their costs from the plain COST and BUFFCOST columns even during a
            // sale. Other types use the columns of the customer's price code, from the sale if one
            // is running and otherwise from the item. The sale still affects the price of both
            // kinds.
            if (IsStock(type) || IsStockItem(type)) {
                salesCost = item.money(s("BUFFCOST"));
                cost = item.money(s("COST"));
            } else if (onSale) {
                cost = sale.money(QStringLiteral("COST_%1").arg(code));
                salesCost = sale.money(QStringLiteral("BUFF_%1").arg(code));
            } else {
                cost = item.money(QStringLiteral("COST_%1").arg(code));
                salesCost = item.money(QStringLiteral("BUFFCOST_%1").arg(code));
            }
            SkivraPriceInputs pi;
            pi.useCostPlus = useCostPlus;
            pi.costPlusType = costPlusType;
            pi.percent = percent;
            pi.salesCost = salesCost;
            pi.onSale = onSale;
            pi.salePricesAsValue = onSale && sale.flag(s("PRICESASVALUE"));
            pi.salePrice = onSale ? sale.money(QStringLiteral("PRICE_%1").arg(code)) : Money();
            pi.salePercent = onSale ? sale.money(QStringLiteral("PER_%1").arg(code)) : Money();
            pi.codePrice = item.money(QStringLiteral("PRICE_%1").arg(code));
            pi.itemPrice = item.money(s("PRICE"));
            price = SkivraLinePrice(pi);
        } else {
            // The file's own figures are used, rounded to two decimals, and the sales cost is
            // simply the cost.
            price = RoundTo2DP(fi.Price);
            cost = RoundTo2DP(fi.Cost);
            salesCost = cost;
        }
        const QString taxable = item.text(s("TAXABLE"));
        // An invalid QVariant means "leave the column out", which differs from writing 0. For a
        // tax-inclusive customer the rounding is written even when it is 0; for others the column
        // keeps its default.
        QVariant rounding;
        if (taxIncl)
            rounding = SkivraTaxRounding(gstRate(con, taxable), price);
        QVariant discount;
        if (!item.text(s("CLASS")).trimmed().isEmpty()) {
            Row cls(con, s("SELECT USERRP, RRPAMT, RRPTYPE FROM ITEMCLASS WHERE CLASS = :C"), {{s("C"), item.text(s("CLASS"))}});
            if (cls.found() && cls.flag(s("USERRP"))) {
                const int rrpType = cls.integer(s("RRPTYPE"));
                // Type 0 takes the class amount as it stands. Type 1 expresses it as a percentage
                // of the price: an amount of 5 on a price of 50 gives 10. A zero price is passed
                // over because it would be the divisor, and other types leave the discount unset.
                if (rrpType == 0)
                    discount = QVariant::fromValue(cls.money(s("RRPAMT")));
                else if (rrpType == 1 && price != Money())
                    discount = QVariant::fromValue(cls.money(s("RRPAMT")).multipliedBy(100.0).dividedBy(price.toDouble()));
            }
        }
        // A zero factor means no conversion and counts as 1; otherwise the quantity would vanish.
        const Money factor = fi.ZarnFactor == Money() ? Money(1) : fi.ZarnFactor;
        // The quantity is rounded before and after conversion. 2.504 with a factor of 12 becomes
        // 2.50 and then 30.00, whereas rounding only at the end would give 30.05.
        const Money qty = RoundTo2DP(RoundTo2DP(fi.Quantity).multipliedBy(factor.toDouble()));
        // In the line's unit the quantity still keeps the range of a line's.
        try {
            orders::CheckLineRange(qty.toDouble(), orders::kLargestLineQty, orders::kLineQtyWord);
        } catch (const EZarnException &e) {
            // The range check knows only the number, so its message is passed on with the row's
            // position and the item's number and name from the file, which lets the user find the
            // row.
            RefuseItemQuantity(index, fi.ItemNumber, fi.ItemName, e.message());
        }
        // Built from the rounded price and the rounded quantity, so it agrees with the figures
        // stored on the line: 9.99 times 30.00 is 299.70.
        const Money extend = RoundTo2DP(price.multipliedBy(qty.toDouble()));
        QList<std::pair<QString, QVariant>> line{
            {s("TYPE"), quoteType},
            {s("NUMBER"), result.quoteNumber},
            {s("ITEM"), itemCode},
            {s("\"DESC\""), fi.ZarnDesc},
            {s("TAXABLE"), taxable},
            {s("TAXABLEBUY"), item.text(s("TAXABLEBUY"))},
            {s("RECORDNO"), recordNo},
            {s("LISTORDER"), recordNo},
            {s("DSPUNITOFM"), fi.ZarnUofM},
            {s("DSPFACTOR"), QVariant::fromValue(factor)},
            {s("PRICE"), QVariant::fromValue(price)},
            {s("COST"), QVariant::fromValue(cost)},
            {s("SALESCOST"), QVariant::fromValue(salesCost)},
            {s("RRP"), QVariant::fromValue(item.money(s("PRICE_A")))},
            {s("QTYORDER"), QVariant::fromValue(qty)},
            {s("EXTEND"), QVariant::fromValue(extend)},
        };
        if (rounding.isValid())
            line.append({s("ROUNDING"), rounding});
        if (discount.isValid())
            line.append({s("DISCOUNT"), discount});
        if (onSale) {
            line.append({s("ONSALE"), true});
            line.append({s("SALEDATE"), in.today});
        }
        insertRow(*con, s("OEDET"), line);

        // The item's comment comes first and the sale sentence follows after a carriage return.
        // Either may be missing, and with neither no note row is written.
        QString note = item.isNull(s("COMMENTS")) ? QString() : item.text(s("COMMENTS"));
        if (onSale) {
            if (!note.isEmpty())
                note += QLatin1Char('\r');
            note += s("Part of the Sale : '") + sale.text(s("SALEDESC")).trimmed() + s("' running between ")
                    + QLocale().toString(sale.date(s("STARTDT")), QLocale::ShortFormat) + s(" and ")
                    + QLocale().toString(sale.date(s("ENDDT")), QLocale::ShortFormat);
        }
        if (!note.isEmpty())
            insertRow(*con, s("OEDTNOTE"),
                      {{s("NUMBER"), result.quoteNumber}, {s("TYPE"), quoteType}, {s("ITEM"), itemCode},
                       {s("PARENTREC"), recordNo}, {s("NOTES"), note}});
        // Must come after the note insert, since PARENTREC ties the note to its line through the
        // same number.
        ++recordNo;
    }

    step(in, "totals");
    // Needs all lines in place and has to run before SUBTOTAL is read below. It works on the
    // transaction's connection because the lines are not yet committed.
    orders::RecalcDocumentTotalsOn(con, result.quoteNumber, quoteType, false);

    step(in, "job status");
    Row totals(con, s("SELECT SUBTOTAL FROM OE WHERE NUMBER = :N AND TYPE = :T"),
               {{s("N"), result.quoteNumber}, {s("T"), quoteType}});
    // The lambda holds its own copy of the name. The answer was settled before the transaction
    // began, so supplying it here opens no dialog.
    const QString competitor = in.competitor;
    orders::WriteJobQuoteStatus(con, in.five.JobNo, totals.money(s("SUBTOTAL")), in.five.Status, in.today,
                                [competitor] { return competitor; });
    step(in, "commit");
    work.commit();
    return result;
}

// Returns true once the quote is stored and false after a failure has been shown to the user. The
// input is taken by value, so the competitor handled by the lost-job question belongs to this
// call's copy, which is then passed on to the build.
bool BuildQuoteFromSkivraFile(TdmSys &sys, SkivraQuoteInput input, const std::function<bool()> &editorOpen)
{
    // The lost-job question comes before the unit of work: nothing waits
    // for an answer while the quote's rows are held.
    if (input.five.Status.trimmed().left(1).toUpper() == QLatin1String("L"))
        orders::AskLostReason(input.competitor);
    SkivraQuoteResult made;
    try {
        // The wait notice is closed on both paths, and on failure before the error message is
        // shown.
        PleaseWait(LoadZarnResString(5180, {11}));
        made = BuildSkivraQuote(sys, input);
        PleaseWaitEnd();
    } catch (const std::exception &e) {
        PleaseWaitEnd();
        // The program's own exceptions carry their text in message(); for other standard
        // exceptions what() is read as UTF-8.
        const QString why = dynamic_cast<const EZarnException *>(&e)
                                ? static_cast<const EZarnException &>(e).message()
                                : QString::fromUtf8(e.what());
        ui::prompter().message(ui::MessageKind::Error, kFpBuildFailed, FormatZarnMessage(kFpBuildFailed, {why}));
        return false;
    }
    // If an editor is already open, the user is only told the new quote and customer numbers.
    // Without a callback, the editor is opened. This stands outside the try block because the
    // quote is already committed, so trouble with the editor is not reported as a failed build.
    if (editorOpen && editorOpen())
        ui::prompter().message(ui::MessageKind::Info, kFpQuoteMade,
                               FormatZarnMessage(kFpQuoteMade, {made.quoteNumber.trimmed(), made.customerID.trimmed()}));
    else
        orders::OpenDocumentEditor(made.customerID, made.quoteNumber, sDocType(dtQuote));
    return true;
}

} // namespace zarn::cm

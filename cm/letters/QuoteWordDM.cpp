// The data of the quote letters: headers, top-level lines with their kit
// components and notes, the customer and the salesperson, and the figures
// each line prints. Money stays in four-decimal fixed point throughout.

#include "LetterText.h"
#include "WordFill.h"
#include "zarn/base/KvoUtil.h"
#include "zarn/base/StrUtil.h"
#include "zarn/cm/QuoteWord.h"
#include "zarn/common/ItemTypes.h"
#include "zarn/db/DataSet.h"
#include "zarn/db/Query.h"

namespace zarn::cm::letters {

namespace {

using Row = QVariantMap;

// Rows are keyed by column name in capitals, so the name is raised before the lookup. A column
// that is absent or null gives an empty string.
QString str(const Row &r, const char *col)
{
    return r.value(QString::fromLatin1(col).toUpper()).toString();
}

QString trimmed(const Row &r, const char *col)
{
    return str(r, col).trimmed();
}

// Null counts as zero. A value that is already Money is taken as it is, and any other number
// passes through double.
Money money(const Row &r, const char *col)
{
    const QVariant v = r.value(QString::fromLatin1(col).toUpper());
    if (v.isNull())
        return Money();
    if (v.canConvert<Money>() && v.metaType() == QMetaType::fromType<Money>())
        return v.value<Money>();
    return Money::fromDouble(v.toDouble());
}

// A null, as from a join that found no row, counts as false.
bool flag(const Row &r, const char *col)
{
    const QVariant v = r.value(QString::fromLatin1(col).toUpper());
    return !v.isNull() && v.toBool();
}

// a / b to four decimals; 0 for a zero divisor.
Money over(Money a, Money b)
{
    // Zero is a usable result for the callers: a kit of quantity 0 then has a share of 0 and the
    // letter is still produced.
    if (b.isZero())
        return Money();
    // The dividend is scaled up before dividing so that four decimals survive, and 128 bits leave
    // room for that product.
    const __int128 n = __int128(a.raw()) * Money::Scale;
    const __int128 d = b.raw();
    const bool neg = (n < 0) != (d < 0);
    const __int128 an = n < 0 ? -n : n, ad = d < 0 ? -d : d;
    // Rounds the magnitudes half up and puts the sign back afterwards, so negative amounts round
    // like positive ones. 2 / 3 becomes (200000000 + 15000) / 30000 = 6667, or 0.6667.
    const __int128 q = (an + ad / 2) / ad;
    return Money::fromRaw(std::int64_t(neg ? -q : q));
}

// Copies one row of kLineSql, for a top-level line and a kit component alike. The DSP_ figures are
// not set here; CalcLineFigures works them out.
TQuoteWordLine lineOf(const Row &r)
{
    TQuoteWordLine l;
    l.Type = trimmed(r, "Type");
    l.Number = str(r, "Number");
    l.Item = trimmed(r, "Item");
    l.Desc = str(r, "Desc");
    l.AliasLDesc = str(r, "AliasLDesc");
    l.DspUnitOfM = str(r, "DspUnitOfM");
    l.Taxable = str(r, "Taxable");
    l.RecordNo = r.value(s("RECORDNO")).toDouble();
    l.ListOrder = r.value(s("LISTORDER")).toInt();
    l.ItemType = r.value(s("ITEMTYPE")).toInt();
    l.MainProd = flag(r, "MainProd");
    l.SecProd = flag(r, "SecProd");
    l.QtyShip = money(r, "QtyShip");
    l.QtyOrder = money(r, "QtyOrder");
    l.Price = money(r, "Price");
    l.Extend = money(r, "Extend");
    l.Cost = money(r, "Cost");
    l.Rounding = money(r, "Rounding");
    l.RRP = money(r, "RRP");
    // No display unit chosen (null) shows the stock unit, as the editor shows
    // it; a stored 0 is taken as it stands.
    l.DspFactor = r.value(s("DSPFACTOR")).isNull() ? Money(1) : money(r, "DspFactor");
    // A line whose tax code has no rate row gets a rate of 0 and so no tax.
    l.TaxRate = money(r, "Rate");
    return l;
}

// Ends inside the WHERE clause with a trailing space, so callers append a further AND condition
// and the order. The left joins keep lines whose item, class or tax rate is not on file.
const QString kLineSql = s("SELECT d.Type, d.Number, d.Item, d.ListOrder, d.RecordNo, d.QtyShip, d.QtyOrder, d.Price, d.Extend, "
                           "d.[Desc], d.Cost, d.Taxable, d.Rounding, d.RRP, d.DspFactor, d.DspUnitOfM, d.ParentRec, "
                           "i.AliasLDesc, i.Type AS ItemType, c.MainProd, c.SecProd, g.Rate "
                           "FROM OEDet d LEFT JOIN Item i ON i.Item = d.Item LEFT JOIN ItemClass c ON c.Class = i.Class "
                           "LEFT JOIN GSTRates g ON g.ID = d.Taxable "
                           "WHERE d.Number = :Number AND d.Type = :Type ");

// Price and RRP of a plain line or a kit component: tax added when the
// document shows prices with tax, then the display factor applied.
void plainFigures(TQuoteWordLine &l, bool taxIncl, bool roundPrice)
{
    // The rate is stored as a percentage: 10 becomes 0.1000.
    const Money rate = over(l.TaxRate, Money(100));
    const Money one(1);
    // Rounded per stock unit before the display factor is applied. An RRP of 9.99 at 10 percent is
    // 10.989, rounded to 10.99, and a factor of 6 then shows 65.94.
    Money rrp = taxIncl ? RoundTo2DP(MoneyTimes(l.RRP, one + rate)) : l.RRP;
    l.DSP_RRP = RoundTo2DP(MoneyTimes(rrp, l.DspFactor));
    // The line's rounding amount is taken off the price with tax; a price without tax is used as
    // stored.
    Money price = taxIncl ? MoneyTimes(l.Price, one + rate) - l.Rounding : l.Price;
    l.DSP_Price = MoneyTimes(price, l.DspFactor);
    // Components are rounded here, before they are summed into their kit. A plain line stays
    // unrounded so that its extended amount can be worked out first.
    if (roundPrice)
        l.DSP_Price = RoundTo2DP(l.DSP_Price);
}

} // namespace

// The exact product of two amounts, rounded to four decimals half away from zero.
Money MoneyTimes(Money a, Money b)
{
    // The product of two raw values carries the scale twice, so it is formed in 128 bits and
    // divided by the scale once. 1.5 times 0.3333 is 49995000, plus 5000, over 10000, which gives
    // 5000 or 0.5000.
    const __int128 p = __int128(a.raw()) * b.raw();
    const __int128 half = Money::Scale / 2;
    const __int128 q = p >= 0 ? (p + half) / Money::Scale : -((-p + half) / Money::Scale);
    return Money::fromRaw(std::int64_t(q));
}

// Fills Qty and the DSP_ figures from the stored values. The components matter for a kit and are
// ignored for any other item, so an empty list is fine there.
void CalcLineFigures(TQuoteWordLine &line, bool taxIncl, const std::vector<TQuoteWordLine> &components)
{
    const TDocType kind = GetDocType(line.Type);
    // Quotes count what was ordered; the other kinds count what was shipped.
    line.Qty = (kind == dtQuote || kind == dtGroupQuote) ? line.QtyOrder : line.QtyShip;
    // Turns stock units into display units, with a factor of zero treated as 1. 12 pieces at a
    // factor of 6 show as 2, while plainFigures raises the price per unit by the same 6.
    line.DSP_Qty = RoundTo2DP(over(line.Qty, line.DspFactor.isZero() ? Money(1) : line.DspFactor));
    if (IsKit(line.ItemType)) {
        const bool shipped = kind == dtInvoice || kind == dtOrder || kind == dtCreditNote;
        const Money whole = shipped ? line.QtyShip : line.QtyOrder;
        Money rrp, price;
        // Taken by value because plainFigures writes its results into the line, and the caller's
        // list is const.
        for (TQuoteWordLine c : components) {
            plainFigures(c, taxIncl, true);
            // A kit of quantity 0 shares nothing out rather than dividing by it.
            const Money share = over(shipped ? c.QtyShip : c.QtyOrder, whole);
            rrp += MoneyTimes(share, c.DSP_RRP);
            price += MoneyTimes(share, c.DSP_Price);
        }
        line.DSP_RRP = RoundTo2DP(rrp);
        line.DSP_Price = RoundTo2DP(price);
    } else {
        plainFigures(line, taxIncl, false);
    }
    // Uses the price before it is cut to cents on the next line. 100 at 1.2345 extends to 123.45;
    // the rounded 1.23 would give 123.00.
    line.DSP_Extend = RoundTo2DP(MoneyTimes(line.DSP_Qty, line.DSP_Price));
    line.DSP_Price = RoundTo2DP(line.DSP_Price);
}

// Builds the sentence from the last entry backwards, so the count tells which separator is due. A,
// B and C become "A, B, and C", two entries become "A, and B", and an empty list stays empty.
QString JoinProducts(const QStringList &descriptions)
{
    QString out;
    int count = 0;
    for (qsizetype i = descriptions.size() - 1; i >= 0; --i, ++count) {
        if (count == 0)
            out = descriptions.at(i);
        else if (count == 1)
            out = descriptions.at(i) + s(", and ") + out;
        else
            out = descriptions.at(i) + s(", ") + out;
    }
    return out;
}

TdmQuoteWord::TdmQuoteWord(db::ConnectionPtr con) : con_(std::move(con)) {}

const TQuoteWordDoc &TdmQuoteWord::Current() const
{
    // With no rows, or a row out of range, callers get a reference to a shared empty document, so
    // they can read fields without testing first.
    static const TQuoteWordDoc none;
    return row_ >= 0 && row_ < RowCount() ? rows_[size_t(row_)] : none;
}

void TdmQuoteWord::OpenDocumentData(const QString &number, const QString &custID, TDocType kind)
{
    open(s("WHERE o.Type = :Type AND o.Number = :Number"), {{s("Type"), sDocType(kind)}, {s("Number"), number}}, custID);
}

// Reads the group's members as documents of the group quote kind, sorted by number. That sort
// decides which member is first and last for the header and footer.
void TdmQuoteWord::OpenMemberData(const QString &custID, const QStringList &numbers)
{
    rows_.clear();
    row_ = 0;
    if (numbers.isEmpty()) {
        // An empty IN list would be no statement at all: nothing to read.
        open(QString(), {}, custID);
        return;
    }
    QStringList marks;
    db::Params params{{s("Type"), sDocType(dtGroupQuote)}};
    for (int i = 0; i < numbers.size(); ++i) {
        // Each number gets a parameter of its own, N0, N1 and so on, so the values are bound and
        // not written into the statement.
        marks << s(":N%1").arg(i);
        params.insert(s("N%1").arg(i), numbers.at(i));
    }
    open(s("WHERE o.Type = :Type AND o.Number IN (%1) ORDER BY o.Number").arg(marks.join(s(", "))), params, custID);
}

// Replaces everything held before: rows, current row and customer. For each header it reads the
// lines, for each kit line its components, and works out the printed figures before the next line
// is read.
void TdmQuoteWord::open(const QString &where, const db::Params &params, const QString &custID)
{
    rows_.clear();
    row_ = 0;
    db::Connection &con = *con_;
    if (!where.isEmpty()) {
        const QList<Row> heads = RowsOf(
            con,
            s("SELECT o.ID, o.Type, o.Number, o.SalesMan, o.ShipTo1, o.ShipTo2, o.ShipTo3, o.ShipTo4, o.ShipTo5, o.ShipTo6, "
              "o.JobNo, o.[Date], o.ReqdDate, o.SubTotal, o.Status, o.FedTax, o.TaxIncl, o.Area, o.Terms, "
              "j.[Desc] AS JobDesc, a.[Desc] AS AreaDesc, st.FullDesc AS StatusDesc "
              "FROM OE o LEFT JOIN Jobs j ON j.JobNo = o.JobNo LEFT JOIN OEArea a ON a.Code = o.Area "
              "LEFT JOIN OEStatus st ON st.StatusCode = o.Status ") +
                where,
            params);
        for (const Row &h : heads) {
            TQuoteWordDoc d;
            d.ID = str(h, "ID");
            d.Type = trimmed(h, "Type");
            // Kept untrimmed because it is the key for the line and note queries below; the letter
            // trims it where it prints.
            d.Number = str(h, "Number");
            d.SalesMan = str(h, "SalesMan");
            for (int i = 0; i < 6; ++i)
                d.ShipTo[i] = str(h, QStringLiteral("ShipTo%1").arg(i + 1).toLatin1().constData());
            d.JobNo = str(h, "JobNo");
            d.Date = h.value(s("DATE")).toDate();
            d.ReqdDate = h.value(s("REQDDATE")).toDate();
            d.SubTotal = money(h, "SubTotal");
            d.FedTax = money(h, "FedTax");
            d.Status = str(h, "Status");
            d.TaxIncl = flag(h, "TaxIncl");
            d.Area = h.value(s("AREA")).toDouble();
            d.Terms = str(h, "Terms");
            d.JobDesc = str(h, "JobDesc");
            d.AreaDesc = str(h, "AreaDesc");
            d.StatusDesc = str(h, "StatusDesc");
            const db::Params keys{{s("Number"), d.Number}, {s("Type"), d.Type}};
            // Lines without a parent are the ones the letter prints. Components are read
            // separately by their parent's record number and feed the kit's price without becoming
            // rows.
            for (const Row &lr : RowsOf(con, kLineSql + s("AND d.ParentRec IS NULL ORDER BY d.ListOrder"), keys)) {
                TQuoteWordLine line = lineOf(lr);
                std::vector<TQuoteWordLine> components;
                if (IsKit(line.ItemType)) {
                    db::Params kit = keys;
                    kit.insert(s("RecordNo"), line.RecordNo);
                    for (const Row &kr : RowsOf(con, kLineSql + s("AND d.ParentRec = :RecordNo ORDER BY d.ListOrder"), kit))
                        components.push_back(lineOf(kr));
                }
                // Needs the document's tax setting and the full component list, so it comes after
                // both have been read.
                CalcLineFigures(line, d.TaxIncl, components);
                line.Notes = con.scalar(s("SELECT Notes FROM OEDTNote WHERE Number = :Number AND Type = :Type AND ParentRec = :R"),
                                        {{s("Number"), d.Number}, {s("Type"), d.Type}, {s("R"), line.RecordNo}})
                                 .toString();
                d.lines.push_back(std::move(line));
            }
            rows_.push_back(std::move(d));
        }
    }
    // The customer: by the ID as given, else as stored (right-aligned in its
    // width); a customer not found leaves every field empty.
    cust_ = {};
    QList<Row> c = RowsOf(con, s("SELECT * FROM CUST WHERE ID = :ID"), {{s("ID"), custID}});
    // Tried when the ID as given finds nothing and is not blank. An ID of 42 is searched for again
    // with four spaces before it.
    if (c.isEmpty() && !custID.trimmed().isEmpty())
        c = RowsOf(con, s("SELECT * FROM CUST WHERE ID = :ID"), {{s("ID"), RightJustify(custID.trimmed(), 6)}});
    if (!c.isEmpty()) {
        const Row &r = c.first();
        cust_.ID = trimmed(r, "ID");
        cust_.Company = str(r, "Company");
        cust_.FirstName = str(r, "FirstName");
        cust_.BusRes = flag(r, "BusRes");
        cust_.Addr1 = str(r, "Addr1");
        cust_.Addr2 = str(r, "Addr2");
        cust_.City = str(r, "City");
        cust_.State = str(r, "State");
        cust_.Zip = str(r, "Zip");
        cust_.Phone = str(r, "Phone");
        cust_.Fax = str(r, "Fax");
        cust_.AltPhone = str(r, "AltPhone");
        cust_.PhoneW = str(r, "PhoneW");
        cust_.Email = str(r, "Email");
        cust_.Title = str(r, "Title");
        cust_.ZipCode = str(r, "ZipCode");
        cust_.Contact = str(r, "Contact");
        // A business goes by its company name alone. For a person, title, first name and Company
        // are joined with spaces; the letter's LastName field is filled from Company too.
        cust_.DSP_Name = cust_.BusRes ? cust_.Company
                                      : ConcatWithSeperator(QStringList{cust_.Title.trimmed(), cust_.FirstName.trimmed(),
                                                                        cust_.Company.trimmed()},
                                                            s(" "));
    }
}

// Queries anew on each call for the salesman of the current row, so the result changes with
// SetRow. A name not on file gives empty fields.
TQuoteWordSalesPerson TdmQuoteWord::SalesPerson() const
{
    TQuoteWordSalesPerson p;
    const QList<Row> r = RowsOf(*con_, s("SELECT Salesman, Title, Extension, Email FROM Salesmen WHERE Salesman = :S"),
                                {{s("S"), Current().SalesMan}});
    if (!r.isEmpty()) {
        p.Salesman = str(r.first(), "Salesman");
        p.Title = str(r.first(), "Title");
        p.Extension = str(r.first(), "Extension");
        p.Email = str(r.first(), "Email");
    }
    return p;
}

// Covers the current document's top-level lines in their list order. A line flagged as both main
// and secondary appears in both texts.
void TdmQuoteWord::GetProducts(QString &main, QString &secondary) const
{
    QStringList mains, secs;
    for (const TQuoteWordLine &l : Current().lines) {
        if (l.MainProd)
            mains << l.Desc;
        if (l.SecProd)
            secs << l.Desc;
    }
    main = JoinProducts(mains);
    secondary = JoinProducts(secs);
}

QString TdmQuoteWord::GetDocumentCustomer(const QString &number, TDocType kind)
{
    return con_->scalar(s("SELECT ID FROM OE WHERE Number = :N AND Type = :T"), {{s("N"), number}, {s("T"), sDocType(kind)}})
        .toString();
}

// A column name cannot be a bound parameter, so it is put into the statement's text; the getters
// below pass fixed names. No note row gives an empty string, which the letter treats as nothing to
// print.
QString TdmQuoteWord::noteText(const QString &column, const QString &number, TDocType kind)
{
    return con_->scalar(s("SELECT %1 FROM OENote WHERE Number = :N AND Type = :T").arg(column),
                        {{s("N"), number}, {s("T"), sDocType(kind)}})
        .toString();
}

QString TdmQuoteWord::GetDocDesc(const QString &number, TDocType kind)
{
    return noteText(s("DocDesc"), number, kind);
}

QString TdmQuoteWord::GetSetText(const QString &number, TDocType kind)
{
    return noteText(s("SetText"), number, kind);
}

QString TdmQuoteWord::GetTerms(const QString &number, TDocType kind)
{
    return noteText(s("Terms"), number, kind);
}

// Reads through the connection passed in and uses none of the loaded rows, so no document has to
// be open. The result is empty when the document is not found.
QString TdmQuoteWord::GetLastDoc(db::Connection &con, const QString &number, TDocType kind)
{
    return con.scalar(QStringLiteral("SELECT LastDoc FROM OE WHERE Number = :N AND Type = :T"),
                      {{QStringLiteral("N"), number}, {QStringLiteral("T"), sDocType(kind)}})
        .toString()
        .trimmed();
}

} // namespace zarn::cm::letters

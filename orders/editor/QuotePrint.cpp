/*
 * Builds the printable text of a quote, or of a quote group, in two steps. FillQuotePrint reads
 * the ship-to header and the order lines into flat rows, repeating the header and area on each
 * row, and QuotePrintText turns those rows into tab-separated text with a total per quote and a
 * grand total. The second step relies on the order the first leaves: rows of one quote must be
 * adjacent. WordProcIsWriter stands apart and only examines the configured word processor's path.
 */
#include "zarn/orders/QuotePrint.h"

#include "zarn/db/Rows.h"
#include "zarn/db/DataSet.h"
#include "zarn/db/Query.h"

#include <algorithm>
#include <QLocale>
#include <QStringList>

namespace zarn::orders {

namespace {

QString s(const char *t)
{
    return QString::fromLatin1(t);
}

// Null becomes a default Money. A value already held as Money is taken as it is, so it doesn't
// pass through a double; anything else is converted by way of double.
db::Money moneyOf(const QVariant &v)
{
    if (v.isNull())
        return db::Money();
    if (v.metaType() == QMetaType::fromType<db::Money>())
        return v.value<db::Money>();
    return db::Money::fromDouble(v.toDouble());
}

using db::RowsOf;

} // namespace

// Returns an empty list when the document isn't found, when a group has no members, or when no
// document has a top-level line.
QList<TQuotePrintRow> FillQuotePrint(db::Connection &con, const QString &number, TDocType kind)
{
    const QString type = sDocType(kind);
    const QList<QVariantMap> heads =
        RowsOf(con,
               s("SELECT o.SHIPTO1, o.SHIPTO2, o.SHIPTO3, o.SHIPTO4, c.PHONE FROM OE o LEFT JOIN CUST c ON c.ID = o.ID "
                 "WHERE o.NUMBER = :N AND o.TYPE = :T"),
               {{s("N"), number}, {s("T"), type}});
    if (heads.isEmpty())
        return {};
    // The ship-to and phone come from the requested document, so for a group every member's rows
    // carry the group's own header.
    const QVariantMap &h = heads.first();
    // A group prints its members, each under its own number and area.
    QList<std::pair<QString, QString>> docs; // number, type
    if (kind == dtQuoteGroup) {
        for (const QVariantMap &m : RowsOf(con,
                                           s("SELECT QUOTE FROM OEQuoteGrps WHERE PARENT = :N AND ParentType = 'G' "
                                             "AND QuoteType = 'M' ORDER BY QUOTE"),
                                           {{s("N"), number}}))
            docs.push_back({m.value(s("QUOTE")).toString(), s("M")});
    } else {
        docs.push_back({number, type});
    }
    QList<TQuotePrintRow> out;
    for (const auto &[doc, docType] : docs) {
        // The number goes into the queries exactly as read, padding included; it is trimmed only
        // when stored in the row.
        const QString area =
            con.scalar(s("SELECT a.[DESC] FROM OE o JOIN OEArea a ON a.CODE = o.AREA WHERE o.NUMBER = :N AND o.TYPE = :T"),
                       {{s("N"), doc}, {s("T"), docType}})
                .toString()
                .trimmed();
        // Only lines without a parent are read. A document that has none adds no row, and so gets
        // neither a block nor a line in the totals.
        for (const QVariantMap &l :
             RowsOf(con,
                    s("SELECT ITEM, [DESC], QTYORDER, PRICE, EXTEND FROM OEDet WHERE NUMBER = :N AND TYPE = :T "
                      "AND ParentRec IS NULL ORDER BY ListOrder"),
                    {{s("N"), doc}, {s("T"), docType}})) {
            TQuotePrintRow r;
            r.SHIPTO1 = h.value(s("SHIPTO1")).toString().trimmed();
            r.SHIPTO2 = h.value(s("SHIPTO2")).toString().trimmed();
            r.SHIPTO3 = h.value(s("SHIPTO3")).toString().trimmed();
            r.SHIPTO4 = h.value(s("SHIPTO4")).toString().trimmed();
            r.PHONE = h.value(s("PHONE")).toString().trimmed();
            r.QUOTE = doc.trimmed();
            r.AREA = area;
            r.ITEM = l.value(s("ITEM")).toString().trimmed();
            r.DESC = l.value(s("DESC")).toString().trimmed();
            r.QTYORDER = l.value(s("QTYORDER")).toDouble();
            r.PRICE = moneyOf(l.value(s("PRICE")));
            r.EXTEND = moneyOf(l.value(s("EXTEND")));
            out << r;
        }
    }
    // Ordered by QUOTE, each quote's lines kept in their order.
    std::stable_sort(out.begin(), out.end(),
                     [](const TQuotePrintRow &a, const TQuotePrintRow &b) { return a.QUOTE < b.QUOTE; });
    return out;
}

// Expects rows grouped by QUOTE; a number that came back after another one would open a second
// block with its own total.
QString QuotePrintText(const QList<TQuotePrintRow> &rows, const QString &docNumber, const QDate &today,
                       const QString &priceFormat, const QString &qtyFormat)
{
    // The code below takes the first row and the last total, so it needs at least one row.
    if (rows.isEmpty())
        return {};
    const auto money = [&](db::Money m) {
        return db::formatValue(db::FieldType::Money, QVariant::fromValue(m), priceFormat);
    };
    const TQuotePrintRow &h = rows.first();
    QStringList memo;
    memo << h.SHIPTO1 + s("\t\t\t\tDate : \t") + QLocale().toString(today, QLocale::LongFormat);
    memo << h.SHIPTO2 + s("\t\t\t\tQuote # : \t") + docNumber.trimmed();
    memo << h.SHIPTO3 + s("\t\t\t\t\tPhone # : \t") + h.PHONE;
    memo << h.SHIPTO4 << QString() << s("Quote Details") << QString();
    QList<std::pair<QString, db::Money>> totals; // "number - area", total
    QString current;
    bool started = false;
    for (const TQuotePrintRow &r : rows) {
        // The flag covers a first row with a blank QUOTE, which would equal the empty `current`
        // and leave `totals` without an entry to add to.
        if (!started || r.QUOTE != current) {
            if (started)
                memo << s("\t\t\t\t\t\t\t\tTotal\t") + money(totals.last().second) << QString();
            started = true;
            current = r.QUOTE;
            totals.push_back({r.QUOTE + s(" - ") + r.AREA, db::Money()});
            memo << s("Quote # ") + r.QUOTE + s(" - ") + r.AREA;
            memo << s("Item\t\tDescription\t\t\tQty\tPrice\t\tTotal");
        }
        memo << r.ITEM + s("\t") + r.DESC + s("\t\t\t") +
                    db::formatValue(db::FieldType::Double, r.QTYORDER, qtyFormat) + s("\t") + money(r.PRICE) + s("\t") +
                    money(r.EXTEND);
        // Sums the stored EXTEND rather than quantity times price. Lines of 10 and 5 in one quote
        // and 20 in the next give totals of 15 and 20, and a grand total of 35.
        totals.last().second += r.EXTEND;
    }
    // The loop closes a block only on meeting the next quote, so the last one is closed here.
    memo << s("\t\t\t\t\t\t\t\tTotal\t") + money(totals.last().second) << QString();
    memo << s("Totals");
    db::Money grand;
    for (const auto &[title, total] : totals) {
        memo << s("Quote # ") + title + s("\t\t\t\t\t\t") + money(total);
        grand += total;
    }
    memo << s("\t\t\t\t\t\t\tGrand Total\t") + money(grand);
    return memo.join(QLatin1Char('\n'));
}

bool WordProcIsWriter(const QString &wordProc)
{
    // The setting may hold a path of either kind of separator.
    const QString path = wordProc.trimmed();
    // Without a separator both searches give -1, and the whole text is compared. For
    // "C:\Office\WINWORD.EXE" the cut is 9, leaving "WINWORD.EXE", which matches.
    const qsizetype cut = std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    return path.mid(cut + 1).compare(s("winword.exe"), Qt::CaseInsensitive) == 0;
}

} // namespace zarn::orders

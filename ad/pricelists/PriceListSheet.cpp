// The price-list sheet's one row reader, the match by real description and
// the entry checks every load dialog shares.
#include "zarn/ad/PriceListLoads.h"

#include "zarn/base/KvoUtil.h"
#include "zarn/base/StrUtil.h"
#include "zarn/common/Messages.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/NumberText.h"
#include "zarn/db/Query.h"
#include "zarn/sheets/Workbook.h"

#include <QFileInfo>

#include "LoadText.h"

namespace zarn::ad {

using loads::s;

namespace {
// Turns price-list rows into checked amounts, matches a row's description to the vendor's products
// and refuses a vendor or workbook that may not be loaded. CountPriceListRows bounds the rows by
// column C, and ReadPriceListRow gives up a whole row for one refused cell. TVendorProducts
// indexes the products once, and both the index and the lookup go through RealDescKey, so a change
// there shifts every match. Columns count from 1, so C is 3 and D is 4.
constexpr int kColumnC = 3, kColumnD = 4;

// A price-list cell as a price or cost, by the one rule of typed amounts: the
// number as the sheet holds it to 15 digits (so that 154.905 is that, not the
// binary double just below it), refused when it is beyond what an amount
// holds, below 0, or other than 0 yet below a cent; else rounded half away
// from zero to the cent. Empty cells, texts, booleans, errors and formulas
// saved without their result are no price. `why` says why a cell is refused.
std::optional<db::Money> cellPrice(const sheets::Cell &c, int column, QString &why)
{
    const QString at = sheets::ColumnLetters(column);
    switch (c.kind()) {
    case sheets::CellKind::Empty:
        why = FormatZarnMessage(17134, {at});
        return std::nullopt;
    case sheets::CellKind::Text:
    case sheets::CellKind::Boolean:
        why = FormatZarnMessage(17135, {at, c.valueText()});
        return std::nullopt;
    case sheets::CellKind::Error:
        why = FormatZarnMessage(17136, {at, c.valueText()});
        return std::nullopt;
    case sheets::CellKind::Formula:
        why = FormatZarnMessage(17137, {at, c.formula()});
        return std::nullopt;
    case sheets::CellKind::Number:
        break;
    }
    // The text has a decimal point whatever the user's locale, hence the C locale in the next
    // call. 154.905 stays "154.905" and ends as 154.91.
    const QString held = QString::number(c.number(), 'g', 15);
    const db::TypedAmount a = db::typedAmount(held, db::kLargestAmount, QLocale::c());
    if (a.fault == db::TypedFault::NotANumber) {
        why = FormatZarnMessage(17135, {at, held});
        return std::nullopt;
    }
    if (a.fault == db::TypedFault::OutOfRange && !a.negative) {
        why = FormatZarnMessage(17138, {at, held, db::groupedNumber(db::kLargestAmount.toString(2))});
        return std::nullopt;
    }
    // Negative numbers beyond the range land here too, since the test above lets them through;
    // their sign is reported, not their size.
    if (a.negative) {
        why = FormatZarnMessage(17139, {at, held});
        return std::nullopt;
    }
    const db::Money cents = a.value.rounded(2);
    // 0.004 would round to 0.00 and pass for a free product, so it is refused, while a true 0 is
    // kept.
    if (a.fault == db::TypedFault::BelowSmallest || (cents.isZero() && !a.value.isZero())) {
        why = FormatZarnMessage(17140, {at, held});
        return std::nullopt;
    }
    return cents;
}
} // namespace

const QStringList &PriceListColumns()
{
    // Built once, on the first call. The order is the sheet's, 1 + 3 * 5 = 16 names, and
    // ReadPriceListRow fills `values` by the same index: COST_A is 6, column J.
    static const QStringList columns = [] {
        QStringList c{s("PRICE")};
        for (const char *kind : {"PRICE_", "COST_", "BUFFCOST_"})
            for (const char *level : {"A", "B", "C", "D", "E"})
                c << s(kind) + s(level);
        return c;
    }();
    return columns;
}

db::Money PriceListRow::value(const QString &column) const
{
    // A name outside the sixteen, plain COST for one, gives a default amount and no error.
    const qsizetype i = PriceListColumns().indexOf(column.toUpper());
    return i < 0 ? db::Money() : values[size_t(i)];
}

std::optional<PriceListRow> ReadPriceListRow(const sheets::Sheet &sheet, int row, QString *why)
{
    PriceListRow out;
    out.realDesc = PriceListRealDesc(sheet, row);
    QString refused;
    // Runs from D (4 + 0) to S (4 + 15) and stops at the first refused cell, so `why` names the
    // leftmost one.
    for (int i = 0; i < 16; ++i) {
        const std::optional<db::Money> m = cellPrice(sheet.cell(row, kColumnD + i), kColumnD + i, refused);
        if (!m) {
            if (why)
                *why = refused;
            return std::nullopt;
        }
        out.values[size_t(i)] = *m;
    }
    return out;
}

QString PriceListRealDesc(const sheets::Sheet &sheet, int row) { return sheet.cell(row, kColumnC).valueText().trimmed(); }

int CountPriceListRows(const sheets::Sheet &sheet)
{
    int row = kPriceListFirstRow;
    // The text is not trimmed here, so a C of blanks alone does not end the list.
    while (!sheet.cell(row, kColumnC).valueText().isEmpty())
        ++row;
    return row - kPriceListFirstRow;
}

QString RealDescKey(const QString &realDesc)
{
    QString key = realDesc.toUpper();
    // Only the space character goes. "Ab C" and "A bc" share the key "ABC", which is why a key
    // holds a list of items.
    key.remove(QLatin1Char(' '));
    return key;
}

TVendorProducts::TVendorProducts(db::Connection &con, const QString &vendor)
{
    // The vendor is bound as given, without LoadVendorKey, so it must already be in its stored
    // form.
    db::Query q(con.shared_from_this(), s("SELECT ITEM, REALLDESC FROM ITEM WHERE TYPE = 0 AND VENDOR = :V"));
    q.setParam(s("V"), vendor);
    q.setReadOnly(true);
    q.open();
    for (q.first(); !q.eof(); q.next()) {
        const QString key = RealDescKey(q[s("REALLDESC")].asString());
        if (!key.isEmpty())
            byKey_[key] << q[s("ITEM")].asString();
    }
}

QStringList TVendorProducts::find(const QString &realDesc) const
{
    const QString key = RealDescKey(realDesc.trimmed());
    // A blank description matches nothing; the constructor leaves out blank keys as well.
    return key.isEmpty() ? QStringList() : byKey_.value(key);
}

QString LoadVendorKey(const QString &typed)
{
    const QString t = typed.trimmed().toUpper();
    // "2001" becomes two blanks and 2001; blank input stays empty instead of turning into six
    // blanks.
    return t.isEmpty() ? QString() : RightJustify(t, 6);
}

void CheckLoadVendor(db::Connection &con, const QString &vendor)
{
    const QVariantList row =
        con.row(s("SELECT ID, Service, InActive FROM Vend WHERE ID = :V"), {{s("V"), LoadVendorKey(vendor)}});
    if (row.isEmpty())
        throw EZarnException(6006, {29});
    if (row.value(1).toBool())
        throw EZarnException(6110);
    if (row.value(2).toBool())
        throw EZarnException(6564);
}

QString LoadVendorCompany(db::Connection &con, const QString &vendor)
{
    if (vendor.trimmed().isEmpty())
        return {};
    return con.scalar(s("SELECT COMPANY FROM Vend WHERE ID = :V"), {{s("V"), LoadVendorKey(vendor)}}).toString();
}

void CheckLoadWorkbook(const QString &path)
{
    // A folder fails here too, even one named like a workbook. The ending is then judged by name
    // alone, without opening the file.
    if (!QFileInfo(path).isFile())
        throw EZarnException(6102, {5005});
    const QString upper = path.toUpper();
    if (!upper.endsWith(s(".XLS")) && !upper.endsWith(s(".XLSX")))
        throw EZarnException(6083);
}

QString LoadWorkbookFilter()
{
    return InstalledExcelVersion() > 11 ? s("Excel Spreed Sheet (*.xlsx);;Excel Spread Sheet (97 - 2003) (*.xls)")
                                        : s("Excel Spreed Sheet (*.xls)");
}

} // namespace zarn::ad

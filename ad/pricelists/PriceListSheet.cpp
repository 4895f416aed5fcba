// The price-list sheet's one row reader, the match by real description and
// the entry checks every load dialog shares.
#include "zarn/ad/PriceListLoads.h"

#include "zarn/base/KvoUtil.h"
#include "zarn/base/StrUtil.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/Query.h"
#include "zarn/sheets/Workbook.h"

#include <QFileInfo>

#include "LoadText.h"

namespace zarn::ad {

using loads::s;

namespace {
constexpr int kColumnC = 3, kColumnD = 4;

// A price-list cell counts only when it holds a number: empty cells, texts,
// booleans and errors do not.
std::optional<db::Money> cellMoney(const sheets::Cell &c)
{
    if (c.kind() != sheets::CellKind::Number)
        return std::nullopt;
    try {
        return db::Money::fromDouble(c.number());
    } catch (const std::exception &) {
        return std::nullopt; // beyond any amount: no number for us
    }
}
} // namespace

const QStringList &PriceListColumns()
{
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
    const qsizetype i = PriceListColumns().indexOf(column.toUpper());
    return i < 0 ? db::Money() : values[size_t(i)];
}

std::optional<PriceListRow> ReadPriceListRow(const sheets::Sheet &sheet, int row)
{
    PriceListRow out;
    out.realDesc = sheet.cell(row, kColumnC).valueText().trimmed();
    for (int i = 0; i < 16; ++i) {
        const std::optional<db::Money> m = cellMoney(sheet.cell(row, kColumnD + i));
        if (!m)
            return std::nullopt;
        out.values[size_t(i)] = *m;
    }
    return out;
}

int CountPriceListRows(const sheets::Sheet &sheet)
{
    int row = kPriceListFirstRow;
    while (!sheet.cell(row, kColumnC).valueText().isEmpty())
        ++row;
    return row - kPriceListFirstRow;
}

QString RealDescKey(const QString &realDesc)
{
    QString key = realDesc.toUpper();
    key.remove(QLatin1Char(' '));
    return key;
}

TVendorProducts::TVendorProducts(db::Connection &con, const QString &vendor)
{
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
    return key.isEmpty() ? QStringList() : byKey_.value(key);
}

QString LoadVendorKey(const QString &typed)
{
    const QString t = typed.trimmed().toUpper();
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

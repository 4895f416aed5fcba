// The price-list load and the discontinuation of the products it did not
// find: each one unit of work.
#include "LoadWorkbook.h"
#include "zarn/ad/PriceListLoads.h"

#include "zarn/common/ItemTypes.h"
#include "zarn/common/Messages.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/Query.h"
#include "zarn/db/Transaction.h"
#include "zarn/sheets/Workbook.h"

#include <QMap>
#include <algorithm>

#include "LoadText.h"

namespace zarn::ad {

using loads::s;

namespace {
constexpr int kColumnB = 2;

// "PRICE = :PRICE, ..., COST = :COST_A, BUFFCOST = :BUFFCOST_A": level A
// stands for the item's cost and buffered cost.
QString priceAssignments()
{
    QStringList sets;
    for (const QString &c : PriceListColumns())
        sets << c + s(" = :") + c;
    sets << s("COST = :COST_A") << s("BUFFCOST = :BUFFCOST_A");
    return sets.join(s(", "));
}

db::Params priceParams(const PriceListRow &row)
{
    db::Params p;
    for (int i = 0; i < 16; ++i)
        p.insert(PriceListColumns()[i], QVariant::fromValue(row.values[size_t(i)]));
    return p;
}
} // namespace

LoadWorkbook OpenLoadWorkbook(const QString &path)
{
    LoadWorkbook out;
    if (!path.toUpper().endsWith(s(".XLS"))) {
        try {
            out.book = sheets::Workbook::open(path, sheets::Workbook::Access::ReadWrite);
            out.writable = true;
            return out;
        } catch (const sheets::SheetError &e) {
            // An old-format workbook under a new name is read, not written.
            if (e.kind() != sheets::SheetError::Kind::ReadOnly)
                throw;
        }
    }
    out.book = sheets::Workbook::open(path, sheets::Workbook::Access::Read);
    return out;
}

QString PriceListSkipsText(const PriceListOutcome &outcome)
{
    if (outcome.skippedRows == 0)
        return {};
    QString lines;
    for (const PriceListSkip &k : outcome.skipped)
        lines += QLatin1Char('\r') + FormatZarnMessage(17133, {k.row, k.realDesc, k.why});
    if (outcome.skippedRows > outcome.skipped.size())
        lines += QLatin1Char('\r') + FormatZarnMessage(17141, {outcome.skippedRows - int(outcome.skipped.size())});
    return FormatZarnMessage(17132, {outcome.skippedRows, lines});
}

PriceListOutcome RunPriceListLoad(db::Connection &con, const QString &vendorTyped, const QString &path,
                                  const LoadProgress &progress)
{
    const QString vendor = LoadVendorKey(vendorTyped);
    CheckLoadVendor(con, vendor);
    CheckLoadWorkbook(path);
    LoadWorkbook wb = OpenLoadWorkbook(path);
    sheets::Sheet &sheet = wb.book->firstSheet();
    PriceListOutcome out;
    out.rows = CountPriceListRows(sheet);

    const QString setItem = s("UPDATE ITEM SET ") + priceAssignments() +
                            s(" WHERE ITEM = :I AND TYPE = 0 AND VENDOR = :V");
    const QString setSamples = s("UPDATE ITEM SET ") + priceAssignments() + s(" WHERE PARENTITEM = :I AND TYPE = ") +
                               QString::number(int(itSample));

    db::Transaction tx(con);
    // Read inside the unit of work: what decides a write is what it writes over.
    QMap<QString, DiscontCandidate> candidates;
    {
        db::Query q(con.shared_from_this(),
                    s("SELECT ITEM, [DESC] FROM ITEM WHERE TYPE = 0 AND VENDOR = :V AND DISCONTD = FALSE"));
        q.setParam(s("V"), vendor);
        q.setReadOnly(true);
        q.open();
        for (q.first(); !q.eof(); q.next())
            candidates.insert(q[s("ITEM")].asString(), {q[s("ITEM")].asString(), q[s("DESC")].asString(), false});
    }
    const TVendorProducts products(con, vendor);
    for (int i = 0; i < out.rows; ++i) {
        const int r = kPriceListFirstRow + i;
        QString why;
        const std::optional<PriceListRow> row = ReadPriceListRow(sheet, r, &why);
        const QStringList found = products.find(row ? row->realDesc : PriceListRealDesc(sheet, r));
        if (!row) {
            // Passed over, B as it was, and named at the end.
            if (out.skipped.size() < kPriceListSkipsKept)
                out.skipped.append({r, PriceListRealDesc(sheet, r), why});
            ++out.skippedRows;
        } else {
            bool updated = false;
            if (found.size() == 1) {
                db::Params p = priceParams(*row);
                p.insert(s("I"), found.first());
                p.insert(s("V"), vendor);
                // Still this vendor's product: else the row matched nothing.
                updated = con.execute(setItem, p) == 1;
                if (updated) {
                    p.remove(s("V"));
                    con.execute(setSamples, p);
                    ++out.updated;
                }
            }
            // B is written only where it changes: a list of many rows that
            // name nothing leaves the workbook unwritten, not rewritten whole.
            const QString b = updated ? found.first().trimmed() : QString();
            if (wb.writable && sheet.cell(r, kColumnB).valueText() != b)
                sheet.setText(r, kColumnB, b);
        }
        // What a row names is not missing from the list, whether the row was
        // ambiguous or passed over: it stays off the discontinue list.
        for (const QString &item : found)
            candidates.remove(item);
        if (progress)
            progress(i + 1, out.rows);
    }
    tx.commit();
    if (wb.writable && wb.book->isModified())
        wb.book->save();
    out.writtenBack = wb.writable;
    out.candidates = candidates.values();
    std::stable_sort(out.candidates.begin(), out.candidates.end(),
                     [](const DiscontCandidate &a, const DiscontCandidate &b) { return a.desc < b.desc; });
    return out;
}

void DiscontinuePriceListItems(db::Connection &con, const QStringList &items, bool samples)
{
    try {
        db::Transaction tx(con);
        for (const QString &item : items) {
            const db::Params p{{s("I"), item}};
            con.execute(s("UPDATE ITEM SET DISCONTD = TRUE WHERE ITEM = :I"), p);
            con.execute(s("DELETE FROM InvTempD WHERE [DEFAULT] = :I"), p);
            con.execute(s("UPDATE ITEM SET DISCONTD = TRUE WHERE PARENTITEM = :I AND TYPE = ") +
                            QString::number(int(itRollStock)) + s(" AND ONHAND = 0"),
                        p);
            if (samples)
                con.execute(s("UPDATE ITEM SET DISCONTD = TRUE, ONHAND = 0 WHERE PARENTITEM = :I AND TYPE = ") +
                                QString::number(int(itSample)),
                            p);
        }
        tx.commit();
    } catch (const std::exception &) {
        throw EZarnException(6573, {}, {}, std::current_exception());
    }
}

} // namespace zarn::ad

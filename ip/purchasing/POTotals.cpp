// The purchase order's header totals, shared by the editor and the receipt.

#include "zarn/ip/POTotals.h"

#include "zarn/base/KvoUtil.h"
#include "zarn/db/Query.h"
#include "zarn/orders/PurchaseOrderRaise.h"

#include <algorithm>

namespace zarn::ip {

namespace {

QString poTotalsText(const char *s)
{
    return QLatin1String(s);
}

db::Money poTotalsMoney(const db::Field &f)
{
    return f.isNull() ? db::Money() : f.asMoney();
}

} // namespace

// Stored rows are summed first, leaving out those with a pending version, and the pending rows are
// added after them, so an edited row counts once with its unsaved amount. A pending row marked
// cancelled takes its stored row out and adds nothing.
TPOTotals ComputePOTotals(db::Connection &con, const QString &number, const QList<TPOPendingRow> &pending)
{
    TPOTotals t;
    const auto count = [&](const db::Money &e, const QString &taxable) {
        t.subTotal += e;
        // Tax is rounded row by row: two rows of 10.05 at 7 percent give 0.70 each, 1.40 in all,
        // where 20.10 at once would give 1.41. A row without a rate still counts in subTotal.
        if (const auto rate = orders::PurchaseTaxRate(con, taxable))
            t.tax += RoundTo2DP(e.multipliedBy(*rate / 100.0));
    };
    const auto add = [&](bool extra, const QString &sql, const QString &amount) {
        db::Query q(con.shared_from_this());
        q.setSql(sql);
        q.setParam(poTotalsText("N"), number);
        q.open();
        for (q.first(); !q.eof(); q.next()) {
            const qint64 recNo = q[poTotalsText("RNO")].asInteger();
            // The extra flag belongs to the match because each table has its own zrecno: row 5 of
            // one must not hide row 5 of the other.
            if (std::any_of(pending.begin(), pending.end(),
                            [&](const TPOPendingRow &p) { return p.extra == extra && p.recordNumber == recNo; }))
                continue;
            count(poTotalsMoney(q[amount]), q[poTotalsText("Taxable")].asString());
        }
    };
    add(false, poTotalsText("SELECT zrecno AS RNO, EXTEND, Taxable FROM IPDet WHERE NUMBER = :N AND (CANCELLED IS NULL OR CANCELLED = FALSE)"),
        poTotalsText("EXTEND"));
    add(true, poTotalsText("SELECT zrecno AS RNO, Cost, Taxable FROM IPDetExtra WHERE Number = :N AND (Cancelled IS NULL OR Cancelled = FALSE)"),
        poTotalsText("Cost"));
    for (const TPOPendingRow &p : pending)
        if (!p.cancelled)
            count(p.amount, p.taxable);
    return t;
}

} // namespace zarn::ip

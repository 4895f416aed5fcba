// The purchase order's header totals, shared by the editor and the receipt.

#include "zarn/ip/POTotals.h"

#include "zarn/base/KvoUtil.h"
#include "zarn/db/Query.h"
#include "zarn/orders/PurchaseOrderRaise.h"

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

TPOTotals ComputePOTotals(db::Connection &con, const QString &number)
{
    TPOTotals t;
    const auto add = [&](const QString &sql, const QString &amount) {
        db::Query q(con.shared_from_this());
        q.setSql(sql);
        q.setParam(poTotalsText("N"), number);
        q.open();
        for (q.first(); !q.eof(); q.next()) {
            const db::Money e = poTotalsMoney(q[amount]);
            t.subTotal += e;
            if (const auto rate = orders::PurchaseTaxRate(con, q[poTotalsText("Taxable")].asString()))
                t.tax += RoundTo2DP(e.multipliedBy(*rate / 100.0));
        }
    };
    add(poTotalsText("SELECT EXTEND, Taxable FROM IPDet WHERE NUMBER = :N AND (CANCELLED IS NULL OR CANCELLED = FALSE)"), poTotalsText("EXTEND"));
    add(poTotalsText("SELECT Cost, Taxable FROM IPDetExtra WHERE Number = :N AND (Cancelled IS NULL OR Cancelled = FALSE)"), poTotalsText("Cost"));
    return t;
}

} // namespace zarn::ip

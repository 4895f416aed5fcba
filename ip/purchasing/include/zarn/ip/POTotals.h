#pragma once
#include "zarn/db/Connection.h"
#include "zarn/db/Money.h"

#include <QList>
#include <QString>

namespace zarn::ip {

// The order's header totals: the lines and extra charges not cancelled, each
// taxed at its purchase tax rate (rounded to two decimals per row); a row
// without a known tax code counts with no tax. Read on `con`, so a unit of
// work that changed the lines sees its own changes.
struct TPOTotals {
    db::Money subTotal, tax;
};
// A line (`extra` false) or charge being typed: it counts as it stands in
// place of its stored row (`recordNumber`, 0 when not yet stored).
struct TPOPendingRow {
    bool extra = false;
    qint64 recordNumber = 0;
    db::Money amount;
    QString taxable;
    bool cancelled = false;
};
TPOTotals ComputePOTotals(db::Connection &con, const QString &number, const QList<TPOPendingRow> &pending = {});

} // namespace zarn::ip

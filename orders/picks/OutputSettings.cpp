/*
 * Loads the display and search settings from the Sys table into one struct, keeping the struct's
 * defaults when the table has no row, and formats quantities with a given mask.
 */
#include "zarn/orders/OutputSettings.h"

#include "zarn/db/DataSet.h"
#include "zarn/db/Query.h"

namespace zarn::orders {

TOutputSettings TOutputSettings::Read(db::Connection &con)
{
    TOutputSettings s;
    db::Query sys(con.shared_from_this(),
                  QStringLiteral("SELECT QTYDEC, MULTILOC, MULTIACCT, DEFFINDTYP, DEFFINDIN FROM Sys"));
    sys.open();
    if (sys.isEmpty())
        return s;
    const int decimals = sys[QStringLiteral("QTYDEC")].asInteger();
    // With QTYDEC 2 the mask is ",0.00"; zero or a negative value gives ",0".
    s.QtyFormat = decimals > 0 ? QStringLiteral(",0.") + QString(decimals, QLatin1Char('0')) : QStringLiteral(",0");
    s.MultiLoc = sys[QStringLiteral("MULTILOC")].asBoolean();
    s.MultiAcct = sys[QStringLiteral("MULTIACCT")].asBoolean();
    // Clamped because it becomes a radio button index: 7 turns into 2.
    s.DefFindType = qBound(0, sys[QStringLiteral("DEFFINDTYP")].asInteger(), 2);
    s.DefFindIn = qBound(0, sys[QStringLiteral("DEFFINDIN")].asInteger(), 1);
    return s;
}

QString FormatQty(double value, const QString &format)
{
    return db::formatValue(db::FieldType::Double, value, format);
}

} // namespace zarn::orders

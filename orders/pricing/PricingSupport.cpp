/*
 * Turns money amounts into text and dataset fields into money. priceText takes its format from the
 * system module and passes an empty one without it, while twoPlaces goes through a double and
 * fixes two decimals.
 */
#include "PricingSupport.h"

#include "zarn/base/TblSys.h"
#include "zarn/db/NumberText.h"

namespace zarn::orders {

QString priceText(db::Money value)
{
    TdmSys *sys = dmSys();
    return db::formatValue(db::FieldType::Money, QVariant::fromValue(value), sys ? sys->GetPriceDisplayFormat() : QString());
}

QString twoPlaces(db::Money value) { return db::shownNumber(QString::number(value.toDouble(), 'f', 2)); }

db::Money fieldMoney(const db::DataSet &ds, const char *field) { return ds[QLatin1String(field)].asMoney(); }

db::Money fieldMoneyOrZero(const db::Field &f) { return f.isNull() ? db::Money() : f.asMoney(); }

} // namespace zarn::orders

#pragma once
// The pick lists of the supplier invoice batch window, each answering the
// value chosen as the field's text (what the clerk would have typed), or
// nothing when the clerk chose nothing.

#include "zarn/db/Connection.h"

#include <QDate>
#include <QString>
#include <optional>

namespace zarn::ap::invpicks {

// "Vendor": every vendor, key ID.
std::optional<QString> Vendor(const db::ConnectionPtr &con);
// "Entity": every entity, key ENTITY.
std::optional<QString> Entity(const db::ConnectionPtr &con);
// "AP Period": the periods not closed, key PERIOD.
std::optional<QString> Period(const db::ConnectionPtr &con);
// "Tax Rate": every tax code, key ID.
std::optional<QString> TaxCode(const db::ConnectionPtr &con);
// The calendar titled by message `caption`, opening at `at`; the date in the
// short date format.
std::optional<QString> Date(int caption, const QDate &at);
// The posting-account pick on the typed account for the invoice's entity;
// nothing when the account chosen is the one already there.
std::optional<QString> Account(const QString &current, const QString &entity);
// "Stock Purchase Order": the vendor's receipted, closed stock orders not
// yet docketed to payables, key NUMBER.
std::optional<QString> StockOrder(const db::ConnectionPtr &con, const QString &vendor);

} // namespace zarn::ap::invpicks

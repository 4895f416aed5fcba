// The demo shop's critical-path set-up: the delay lists, and one order whose
// path is a day behind, so that the first program of the day moves it.

#include "zarn/orders/CPDailyUpdate.h"

#include "zarn/base/KvoUtil.h"
#include "zarn/db/Transaction.h"

namespace zarn::orders {

void AddDemoCriticalPath(db::Connection &con, const QString &number)
{
    db::Transaction tx(con);
    const std::pair<const char *, QStringList> lists[] = {
        {"CPReasons", {QStringLiteral("Stock arrived late"), QStringLiteral("Customer not ready"), QStringLiteral("Site not ready"), QStringLiteral("Weather")}},
        {"cpActions", {QStringLiteral("Installer rebooked"), QStringLiteral("Customer called"), QStringLiteral("Stock re-ordered")}},
        {"cpBlame", {QStringLiteral("Supplier"), QStringLiteral("Customer"), QStringLiteral("Installer"), QStringLiteral("Shop")}},
    };
    for (const auto &[table, values] : lists)
        for (const QString &v : values)
            con.execute(QStringLiteral("INSERT INTO %1 (DESCRIPT) VALUES (:D)").arg(QLatin1String(table)),
                        {{QStringLiteral("D"), v}});
    if (!number.isEmpty()) {
        const QDate today = QDate::currentDate();
        const struct {
            int id, parent, position, sDays;
            const char *name;
            int startsAgo; // calendar days before today; -1 for not started
            bool complete;
        } stages[] = {
            {1, 0, 1, 2, "Measure site", 9, true},
            {2, 0, 2, 3, "Order stock", 6, false},
            {3, 0, 3, 1, "Uplift old flooring", -1, false},
            {4, 0, 4, 2, "Install", -1, false},
            {5, 0, 5, 1, "Sign off", -1, false},
        };
        QDate plannedStart = today.addDays(-9);
        for (const auto &s : stages) {
            const QDate plannedEnd = s.id == 2 ? today.addDays(-1) : plannedStart.addDays(s.sDays);
            con.execute(QStringLiteral("INSERT INTO CPOEDetails (OENumber, OEDT, ID, Parent, Position, NType, SDays, ADays, Descript, "
                                       "PSDate, PEDate, SSDate, SEDate, ASDate, AEDate, Complete, Delayed, Report, SysEvent) "
                                       "VALUES (:N, 'O', :I, :Pa, :Po, 'L', :SD, :AD, :D, :PS, :PE, :PS, :PE, :AS, :AE, :C, FALSE, TRUE, 0)"),
                        {{QStringLiteral("N"), number}, {QStringLiteral("I"), s.id}, {QStringLiteral("Pa"), s.parent},
                         {QStringLiteral("Po"), s.position}, {QStringLiteral("SD"), s.sDays},
                         {QStringLiteral("AD"), s.complete ? s.sDays : 0}, {QStringLiteral("D"), QLatin1String(s.name)},
                         {QStringLiteral("PS"), plannedStart}, {QStringLiteral("PE"), plannedEnd},
                         {QStringLiteral("AS"), s.startsAgo >= 0 ? today.addDays(-s.startsAgo) : QDate()},
                         {QStringLiteral("AE"), s.complete ? today.addDays(-6) : QDate()}, {QStringLiteral("C"), s.complete}});
            plannedStart = plannedEnd;
        }
        con.execute(QStringLiteral("UPDATE OE SET CP_ID = 1, CP_Stage = 2 WHERE Number = :N AND Type = 'O'"),
                    {{QStringLiteral("N"), number}});
    }
    tx.commit();
}

} // namespace zarn::orders

// The demo shop's critical-path set-up: the delay lists, and one order whose
// path is a day behind, so that the first program of the day moves it.

#include "zarn/orders/CPDailyUpdate.h"

#include "zarn/base/KvoUtil.h"
#include "zarn/db/Transaction.h"

#include <vector>

namespace zarn::orders {

void AddDemoCriticalPath(db::Connection &con, const QString &number, const QDate &today)
{
    // The lists, the path and the order's own row are committed together at the end.
    db::Transaction tx(con);
    // AddDemoCriticalPathReports writes these same texts into its delay records, so a changed
    // wording has to change there as well.
    const std::pair<const char *, QStringList> lists[] = {
        {"CPReasons", {QStringLiteral("Stock arrived late"), QStringLiteral("Customer not ready"), QStringLiteral("Site not ready"), QStringLiteral("Weather")}},
        {"cpActions", {QStringLiteral("Installer rebooked"), QStringLiteral("Customer called"), QStringLiteral("Stock re-ordered")}},
        {"cpBlame", {QStringLiteral("Supplier"), QStringLiteral("Customer"), QStringLiteral("Installer"), QStringLiteral("Shop")}},
    };
    // A table name cannot be a bound parameter, so it is put into the text from the fixed list
    // above; the values are bound.
    for (const auto &[table, values] : lists)
        for (const QString &v : values)
            con.execute(QStringLiteral("INSERT INTO %1 (DESCRIPT) VALUES (:D)").arg(QLatin1String(table)),
                        {{QStringLiteral("D"), v}});
    // With an empty number just the lists are added.
    if (!number.isEmpty()) {
        // Stage 1 is done, stage 2 is running and the rest wait. All have parent 0, so the path
        // has no branches.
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
        // Planned dates form a chain in calendar days, counted from nine days ago.
        QDate plannedStart = today.addDays(-9);
        for (const auto &s : stages) {
            // Stage 2 gets yesterday as its planned end whatever its length, which makes it
            // overdue today. Relative to today the plan runs -9 to -7, -7 to -1, -1 to 0, 0 to 2
            // and 2 to 3; by its 3 days alone stage 2 would have ended at -4.
            const QDate plannedEnd = s.id == 2 ? today.addDays(-1) : plannedStart.addDays(s.sDays);
            // PS and PE are each used twice, so the scheduled dates start out equal to the planned
            // ones. A stage that has not started, or not ended, gets an empty actual date.
            con.execute(QStringLiteral("INSERT INTO CPOEDetails (OENumber, OEDT, ID, Parent, Position, NType, SDays, ADays, Descript, "
                                       "PSDate, PEDate, SSDate, SEDate, ASDate, AEDate, Complete, Delayed, Report, SysEvent) "
                                       "VALUES (:N, 'O', :I, :Pa, :Po, 'L', :SD, :AD, :D, :PS, :PE, :PS, :PE, :AS, :AE, :C, FALSE, TRUE, 0)"),
                        {{QStringLiteral("N"), number}, {QStringLiteral("I"), s.id}, {QStringLiteral("Pa"), s.parent},
                         {QStringLiteral("Po"), s.position}, {QStringLiteral("SD"), s.sDays},
                         {QStringLiteral("AD"), s.complete ? s.sDays : 0}, {QStringLiteral("D"), QLatin1String(s.name)},
                         {QStringLiteral("PS"), plannedStart}, {QStringLiteral("PE"), plannedEnd},
                         {QStringLiteral("AS"), s.startsAgo >= 0 ? today.addDays(-s.startsAgo) : QDate()},
                         {QStringLiteral("AE"), s.complete ? today.addDays(-6) : QDate()}, {QStringLiteral("C"), s.complete}});
            // The next stage is planned to start on the day this one ends.
            plannedStart = plannedEnd;
        }
        // CP_Stage has to name the running stage of the table above, which is 2. CP_ID must not be
        // 0, or TdmCPSystemUpdateSQL::Execute rejects the order; being set, it also keeps
        // demoNumber from picking this order again.
        con.execute(QStringLiteral("UPDATE OE SET CP_ID = 1, CP_Stage = 2 WHERE Number = :N AND Type = 'O'"),
                    {{QStringLiteral("N"), number}});
    }
    tx.commit();
}

namespace {

// One row of a demo path. In the lists below nType is "B" for the rows that others name as their
// parent and "L" for the rest. TCPRoot::Load does not read that column: it makes a branch out of a
// row when the first child arrives, so parent has to be right too.
struct DemoStage {
    int id, parent, position, sDays;
    const char *name;
    const char *nType;
    int startsIn;  // calendar days from today the stage started (or is planned to)
    // A complete stage should also be started, or it would get an actual end without an actual
    // start. delayed adds days just to a complete stage.
    bool started, complete, delayed;
    const char *department;
};

// One document's path: planned and scheduled from `startsIn`, actual dates
// for the started stages.
void addDemoPath(db::Connection &con, const QDate &today, const QString &number, const QString &type, int master,
                 int current, const std::vector<DemoStage> &stages)
{
    for (const DemoStage &s : stages) {
        // A started stage really began on its planned day, so lateness shows in its end date
        // alone.
        const QDate start = today.addDays(s.startsIn);
        const QDate end = start.addDays(s.sDays);
        // A delayed stage took 2 days longer than scheduled. The invoice's "Order stock" starts at
        // -12 with 3 days: planned end -9, 5 actual days, actual end -7, which is where the stage
        // after it starts. An open stage counts 0 days.
        const int aDays = s.complete ? s.sDays + (s.delayed ? 2 : 0) : 0;
        con.execute(QStringLiteral("INSERT INTO CPOEDetails (OENumber, OEDT, ID, Parent, Position, NType, SDays, ADays, Descript, "
                                   "PSDate, PEDate, SSDate, SEDate, ASDate, AEDate, Complete, Delayed, Report, SysEvent, Department) "
                                   "VALUES (:N, :T, :I, :Pa, :Po, :NT, :SD, :AD, :D, :PS, :PE, :PS, :PE, :AS, :AE, :C, :F, TRUE, 0, :DP)"),
                    {{QStringLiteral("N"), number}, {QStringLiteral("T"), type}, {QStringLiteral("I"), s.id},
                     {QStringLiteral("Pa"), s.parent}, {QStringLiteral("Po"), s.position}, {QStringLiteral("NT"), QLatin1String(s.nType)},
                     {QStringLiteral("SD"), s.sDays}, {QStringLiteral("AD"), aDays}, {QStringLiteral("D"), QLatin1String(s.name)},
                     {QStringLiteral("PS"), start}, {QStringLiteral("PE"), end},
                     {QStringLiteral("AS"), s.started ? start : QDate()},
                     {QStringLiteral("AE"), s.complete ? start.addDays(aDays) : QDate()}, {QStringLiteral("C"), s.complete},
                     {QStringLiteral("F"), s.delayed}, {QStringLiteral("DP"), QLatin1String(s.department)}});
    }
    // Setting CP_ID takes the document out of demoNumber's choice, so the next call for the same
    // type finds another one. current must be the ID of a stage in the list, or -1 for a finished
    // path.
    con.execute(QStringLiteral("UPDATE OE SET CP_ID = :M, CP_Stage = :S WHERE Number = :N AND Type = :T"),
                {{QStringLiteral("M"), master}, {QStringLiteral("S"), current}, {QStringLiteral("N"), number},
                 {QStringLiteral("T"), type}});
}

// The first document of `type` without a path yet; empty when none.
QString demoNumber(db::Connection &con, const char *type)
{
    // MIN gives one row even when no document matches, and that row holds NULL.
    return con.scalar(QStringLiteral("SELECT MIN(Number) FROM OE WHERE Type = :T AND CP_ID IS NULL"),
                      {{QStringLiteral("T"), QLatin1String(type)}})
        .toString();
}

} // namespace

void AddDemoCriticalPathReports(db::Connection &con, const QDate &today)
{
    // One transaction spans the departments, the paths and the delays. demoNumber reads on the
    // same connection, so it sees the paths already given out before the commit.
    db::Transaction tx(con);
    // The department names in the task table and in the paths below are spelled as they are here.
    for (const char *d : {"Sales", "Warehouse", "Install"})
        con.execute(QStringLiteral("INSERT INTO DEPT (DEPARTMENT) VALUES (:D)"), {{QStringLiteral("D"), QLatin1String(d)}});
    // Who does which task; signing off is not worth a report line.
    const std::pair<const char *, const char *> departments[] = {
        {"Measure site", "Sales"}, {"Quote accepted", "Sales"}, {"Order stock", "Warehouse"}, {"Preparation", "Warehouse"},
    };
    // Tasks are matched by their exact description, in CPMDETAILS as well as in the paths already
    // stored in CPOEDetails. Paths added further down bring their own department.
    for (const auto &[task, dept] : departments) {
        const db::Params p = {{QStringLiteral("T"), QLatin1String(task)}, {QStringLiteral("D"), QLatin1String(dept)}};
        con.execute(QStringLiteral("UPDATE CPMDETAILS SET DEPARTMENT = :D WHERE DESCRIPT = :T"), p);
        con.execute(QStringLiteral("UPDATE CPOEDetails SET DEPARTMENT = :D WHERE DESCRIPT = :T"), p);
    }
    // Whatever still has no department goes to Install, such as "Uplift old flooring" on the order
    // that AddDemoCriticalPath set up. Rows that have one keep it.
    con.execute(QStringLiteral("UPDATE CPMDETAILS SET DEPARTMENT = 'Install' WHERE DEPARTMENT IS NULL"));
    con.execute(QStringLiteral("UPDATE CPOEDetails SET DEPARTMENT = 'Install' WHERE DEPARTMENT IS NULL"));
    con.execute(QStringLiteral("UPDATE CPMDETAILS SET REPORT = FALSE WHERE DESCRIPT = 'Sign off'"));
    con.execute(QStringLiteral("UPDATE CPOEDetails SET REPORT = FALSE WHERE DESCRIPT = 'Sign off'"));

    // An order part way through a full installation, on time.
    if (const QString n = demoNumber(con, "O"); !n.isEmpty())
        addDemoPath(con, today, n, QStringLiteral("O"), 2, 4,
                    {{1, 0, 1, 1, "Quote accepted", "L", -3, true, true, false, "Sales"},
                     {2, 0, 2, 3, "Preparation", "B", -2, true, false, false, "Warehouse"},
                     {3, 2, 1, 1, "Measure site", "L", -2, true, true, false, "Sales"},
                     {4, 2, 2, 3, "Order stock", "L", -1, true, false, false, "Warehouse"},
                     {5, 0, 3, 3, "Installation", "B", 2, false, false, false, "Install"},
                     {6, 5, 1, 1, "Uplift old flooring", "L", 2, false, false, false, "Install"},
                     {7, 5, 2, 2, "Lay carpet", "L", 3, false, false, false, "Install"},
                     {8, 0, 4, 1, "Sign off", "L", 5, false, false, false, "Install"}});
    // An order whose carpet laying ends today: one more day and it overruns.
    if (const QString n = demoNumber(con, "O"); !n.isEmpty())
        addDemoPath(con, today, n, QStringLiteral("O"), 2, 7,
                    {{1, 0, 1, 1, "Quote accepted", "L", -12, true, true, false, "Sales"},
                     {2, 0, 2, 6, "Preparation", "B", -11, true, true, false, "Warehouse"},
                     {3, 2, 1, 1, "Measure site", "L", -11, true, true, false, "Sales"},
                     {4, 2, 2, 3, "Order stock", "L", -9, true, true, false, "Warehouse"},
                     {5, 0, 3, 3, "Installation", "B", -3, true, false, false, "Install"},
                     {6, 5, 1, 1, "Uplift old flooring", "L", -3, true, true, false, "Install"},
                     {7, 5, 2, 2, "Lay carpet", "L", -2, true, false, false, "Install"},
                     {8, 0, 4, 1, "Sign off", "L", 1, false, false, false, "Install"}});
    // An invoice whose path finished, its stock a little late.
    const QString invoice = demoNumber(con, "I");
    // The number stays in a variable of its own because the delay record below needs it as well as
    // the path.
    if (!invoice.isEmpty()) {
        // Each stage is complete, so the current stage is -1. The actual dates join up without a
        // gap: -14 to -12, -12 to -7, -7 to -6, -6 to -4 and -4 to -3.
        addDemoPath(con, today, invoice, QStringLiteral("I"), 1, -1,
                    {{1, 0, 1, 2, "Measure site", "L", -14, true, true, false, "Sales"},
                     {2, 0, 2, 3, "Order stock", "L", -12, true, true, true, "Warehouse"},
                     {3, 0, 3, 1, "Uplift old flooring", "L", -7, true, true, false, "Install"},
                     {4, 0, 4, 2, "Install", "L", -6, true, true, false, "Install"},
                     {5, 0, 5, 1, "Sign off", "L", -4, true, true, false, "Install"}});
        // CPID 2 is the "Order stock" stage above, the one marked delayed, and the 2 days match
        // what addDemoPath adds for it. Change one and the other has to follow.
        con.execute(QStringLiteral("INSERT INTO cpDelays (OENumber, OEDT, CPID, DAYS, REASON, ACTION, BLAME, NOTES) "
                                   "VALUES (:N, 'I', 2, 2, 'Stock arrived late', 'Stock re-ordered', 'Supplier', "
                                   "'The mill shipped the wrong colour first.')"),
                    {{QStringLiteral("N"), invoice}});
    }
    // A quote whose path runs while the customer decides.
    if (const QString n = demoNumber(con, "Q"); !n.isEmpty())
        addDemoPath(con, today, n, QStringLiteral("Q"), 1, 1,
                    {{1, 0, 1, 2, "Measure site", "L", 0, true, false, false, "Sales"},
                     {2, 0, 2, 3, "Order stock", "L", 2, false, false, false, "Warehouse"},
                     {3, 0, 3, 1, "Uplift old flooring", "L", 5, false, false, false, "Install"},
                     {4, 0, 4, 2, "Install", "L", 6, false, false, false, "Install"},
                     {5, 0, 5, 1, "Sign off", "L", 8, false, false, false, "Install"}});
    // A dozen delays over the last three months; the newest is the invoice's.
    const struct {
        // Counts back from today to the date the delay is filed under. The newest is 7, the day on
        // which the invoice's late stage ended: 12 days ago plus 5 actual days.
        int daysAgo;
        // Each text is one of the entries AddDemoCriticalPath puts into CPReasons, cpActions and
        // cpBlame.
        const char *reason, *action, *blame;
    } delays[] = {
        {85, "Weather", "Installer rebooked", "Installer"},       {78, "Stock arrived late", "Stock re-ordered", "Supplier"},
        {70, "Customer not ready", "Customer called", "Customer"}, {61, "Stock arrived late", "Customer called", "Supplier"},
        {55, "Site not ready", "Installer rebooked", "Customer"},  {47, "Weather", "Installer rebooked", "Installer"},
        {39, "Stock arrived late", "Stock re-ordered", "Shop"},    {30, "Customer not ready", "Installer rebooked", "Customer"},
        {22, "Site not ready", "Customer called", "Customer"},     {15, "Stock arrived late", "Customer called", "Supplier"},
        {8, "Weather", "Installer rebooked", "Installer"},         {7, "Stock arrived late", "Stock re-ordered", "Supplier"},
    };
    // These rows carry no document number, just the three texts and a date, so they need no
    // matching path.
    for (const auto &d : delays)
        con.execute(QStringLiteral("INSERT INTO cpDelaysHist (REASON, ACTION, BLAME, AEDATE) VALUES (:R, :A, :B, :D)"),
                    {{QStringLiteral("R"), QLatin1String(d.reason)}, {QStringLiteral("A"), QLatin1String(d.action)},
                     {QStringLiteral("B"), QLatin1String(d.blame)}, {QStringLiteral("D"), today.addDays(-d.daysAgo)}});
    // Reached even when no document was free for a path: the departments and the recorded delays
    // are then still kept.
    tx.commit();
}

} // namespace zarn::orders

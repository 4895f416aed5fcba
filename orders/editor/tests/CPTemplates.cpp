/*
 * Fills a test database with five critical path templates, then lets a test attach one to a new
 * order and look at the stages stored for it. The templates must be in the tables before a
 * document picks one, so the fixture's set-up adds them ahead of each test. The helpers after that
 * read and write the tables by SQL, keyed by the number and type of the document in hand.
 */
#include "CPTemplates.h"

#include "zarn/base/TblSys.h"

namespace zarn::orders::test {

void addCPTemplates(db::Connection &con)
{
    // Only this table is emptied; the template rows are plain inserts, so a second call on the
    // same database would add the same IDs again.
    con.execute(QStringLiteral("DELETE FROM NONWORKING"));
    const struct {
        int mid;
        const char *name;
    } masters[] = {{kBranchTemplate, "Branch and leaves"},
                   {kSeventhTemplate, "Seventh first"},
                   {kTasksTemplate, "Three tasks"},
                   {kSystemEventTemplate, "From a quote"},
                   {kEmptyBranchTemplate, "Empty branch"}};
    for (const auto &m : masters)
        con.execute(QStringLiteral("INSERT INTO CPMMaster (ID, DESCRIPT) VALUES (:I, :D)"),
                    {{QStringLiteral("I"), m.mid}, {QStringLiteral("D"), QLatin1String(m.name)}});
    // Parent 0 marks a top-level step, and positions restart at 0 under each parent: steps 2 and 3
    // are positions 0 and 1 below step 1. A branch carries its own days, not the sum of its
    // leaves: step 1 has 3 while its leaves have 2 and 4.
    const struct {
        int mid, id, parent, position, days;
        const char *type, *name;
        int sysEvent;
    } steps[] = {
        {kBranchTemplate, 1, 0, 0, 3, "B", "Install job", 0},
        {kBranchTemplate, 2, 1, 0, 2, "L", "Measure", 0},
        {kBranchTemplate, 3, 1, 1, 4, "L", "Fit", 0},
        {kSeventhTemplate, 7, 0, 0, 2, "B", "Prepare", 0},
        {kSeventhTemplate, 8, 7, 0, 2, "L", "Order stock", 0},
        {kSeventhTemplate, 9, 0, 1, 1, "L", "Install", 0},
        {kTasksTemplate, 21, 0, 0, 3, "L", "Measure", 0},
        {kTasksTemplate, 22, 0, 1, 2, "L", "Order stock", 0},
        {kTasksTemplate, 23, 0, 2, 1, "L", "Install", 0},
        {kSystemEventTemplate, 31, 0, 0, 1, "L", "Quote accepted", 1},
        {kSystemEventTemplate, 32, 0, 1, 2, "L", "Install", 0},
        {kEmptyBranchTemplate, 41, 0, 0, 0, "B", "Nothing below", 0},
    };
    for (const auto &s : steps)
        con.execute(QStringLiteral("INSERT INTO CPMDetails (MID, ID, PARENT, POSITION, DAYS, NTYPE, DESCRIPT, REPORT, SYSEVENT) "
                                   "VALUES (:M, :I, :Pa, :Po, :D, :NT, :DS, :R, :SE)"),
                    {{QStringLiteral("M"), s.mid}, {QStringLiteral("I"), s.id}, {QStringLiteral("Pa"), s.parent},
                     {QStringLiteral("Po"), s.position}, {QStringLiteral("D"), s.days},
                     {QStringLiteral("NT"), QLatin1String(s.type)}, {QStringLiteral("DS"), QLatin1String(s.name)},
                     {QStringLiteral("R"), true}, {QStringLiteral("SE"), s.sysEvent}});
}

void CriticalPathTest::SetUp()
{
    EngineTest::SetUp();
    addCPTemplates(*db::Connection::open(path));
}

// The answer is queued before the call that asks for it. A failed assertion ends only this helper,
// so the calling test runs on unless it checks for the failure.
void CriticalPathTest::attach(int templateId)
{
    newDocument(dtOrder);
    (*prompts)->addAnswers({QStringLiteral("pick %1").arg(templateId)});
    ASSERT_TRUE(dm->AttachCriticalPath());
}

// Keys are upper-cased and map lookups are case-sensitive, so ask for ASDATE, not ASDate. An empty
// map means no such stage.
QVariantMap CriticalPathTest::stage(int id)
{
    db::Query q(sys->MainCon(), QStringLiteral("SELECT * FROM CPOEDetails WHERE OENumber = :N AND OEDT = :T AND ID = :I"));
    q.setParam(QStringLiteral("N"), number());
    q.setParam(QStringLiteral("T"), dm->tblOE_[QStringLiteral("TYPE")].asString());
    q.setParam(QStringLiteral("I"), id);
    q.open();
    QVariantMap row;
    if (!q.eof())
        for (const auto &f : q.fields())
            row.insert(f->name().toUpper(), f->value());
    return row;
}

int CriticalPathTest::stageCount()
{
    return scalar(QStringLiteral("SELECT COUNT(*) FROM CPOEDetails WHERE OENumber = :N AND OEDT = :T"), doc()).toInt();
}

int CriticalPathTest::storedHeader(const char *field)
{
    // A column name cannot be a bound parameter, so it is put into the SQL text; a NULL reads as
    // 0.
    return scalar(QStringLiteral("SELECT %1 FROM OE WHERE NUMBER = :N AND TYPE = :T").arg(QLatin1String(field)), doc())
        .toInt();
}

// Counts back from today: 3 gives the date three days ago, a negative number a future one. An
// unknown stage ID updates no row.
void CriticalPathTest::startedDaysAgo(int id, int days)
{
    exec(QStringLiteral("UPDATE CPOEDetails SET ASDate = :D WHERE OENumber = :N AND OEDT = :T AND ID = :I"),
         doc({{QStringLiteral("D"), QDate::currentDate().addDays(-days)}, {QStringLiteral("I"), id}}));
}

} // namespace zarn::orders::test

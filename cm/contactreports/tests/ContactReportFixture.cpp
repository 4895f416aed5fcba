/*
 * Gives the contact report tests a connection, a logged-on user, short ways to insert rows, and
 * reports turned into plain text lines. SetUp opens the data module and logs on CLERK without the
 * cost right; TearDown lets everything go again. A test that needs several entities calls
 * multiAcct before it builds a dialog, because that call replaces the connection. Rows come next,
 * then the report, whose lines are compared as text.
 */
#include "ContactReportFixture.h"

#include "zarn/base/LogonTicket.h"
#include "zarn/base/ModuleStart.h"
#include "zarn/base/ReportFit.h"
#include "zarn/base/StrUtil.h"
#include "zarn/common/ZarnException.h"

namespace zarn::cm::test {

void ContactReportTest::SetUp()
{
    prompts = std::make_unique<ui::ScopedScriptedPrompter>();
    sys = TdmSys::Create(ds.path());
    con = sys->MainCon();
    db::setShortDateFormat(QStringLiteral("dd/MM/yyyy"));
    logOn(QStringLiteral("CLERK"), false);
}

void ContactReportTest::TearDown()
{
    // The module user is set outside the fixture object, so it is cleared here lest the next test
    // inherit it. The connection then goes before the data module it came from.
    SetCurrentModuleUser({});
    con.reset();
    sys.reset();
    prompts.reset();
}

void ContactReportTest::exec(const QString &sql, const db::Params &params)
{
    con->execute(sql, params);
}

QVariant ContactReportTest::scalar(const QString &sql, const db::Params &params)
{
    return con->scalar(sql, params);
}

// Answers the number of the EZarnException that work raises, or 0 when it raises none. Exceptions
// of other types pass through to the test.
int ContactReportTest::raisedNumber(const std::function<void()> &work)
{
    try {
        work();
    } catch (const EZarnException &e) {
        return e.number();
    }
    return 0;
}

// With costRight false nothing is written, so a right granted earlier to the same user stays.
void ContactReportTest::logOn(const QString &user, bool costRight)
{
    SetCurrentModuleUser({user, user, QString(), QLatin1Char('5')});
    if (!costRight)
        return;
    const qint64 group = 90003;
    // The group and its LISTS row are made once and shared, so a second user with the right adds
    // just a LEVELS row.
    if (scalar(QStringLiteral("SELECT COUNT(*) FROM UGROUPS WHERE ID = :G"), {{"G", group}}).toInt() == 0) {
        exec(QStringLiteral("INSERT INTO UGROUPS (ID, DESCRIPT) VALUES (:G, 'Costs')"), {{"G", group}});
        exec(QStringLiteral("INSERT INTO LISTS (\"GROUP\", MODULE, MENU) VALUES (:G, 'QX', 3)"), {{"G", group}});
    }
    exec(QStringLiteral("INSERT INTO LEVELS (USERNAME, \"GROUP\") VALUES (:U, :G)"), {{"U", user}, {"G", group}});
}

void ContactReportTest::multiAcct(bool on)
{
    exec(QStringLiteral("UPDATE Sys SET MULTIACCT = :M, ENTLEN = 2, CSTCTRLEN = 2"), {{"M", on}});
    // Both pointers are dropped before the data module is created again on the same path, so it
    // starts from the changed Sys row. A dialog or copy of con taken earlier still refers to the
    // old connection.
    con.reset();
    sys.reset();
    sys = TdmSys::Create(ds.path());
    con = sys->MainCon();
}

void ContactReportTest::customer(const QString &id, const QString &company, const QString &city, const QString &zip)
{
    exec(QStringLiteral("INSERT INTO CUST (ID, COMPANY, CITY, ZIP, BUSRES) VALUES (:I, :C, :T, :Z, TRUE)"),
         {{"I", RightJustify(id, 6)}, {"C", company}, {"T", city}, {"Z", zip}});
}

// The customer id is justified to the same width as in customer(), so the same short id links the
// two rows. Keys in more become column and placeholder unquoted, and must not repeat one of the
// six columns set here.
void ContactReportTest::document(const QString &type, const QString &number, const QString &id, const QString &salesman,
                                 double subTotal, const QDate &date, const db::Params &more)
{
    QStringList columns = {QStringLiteral("TYPE"), QStringLiteral("NUMBER"), QStringLiteral("ID"), QStringLiteral("SALESMAN"),
                           QStringLiteral("SUBTOTAL"), QStringLiteral("\"DATE\"")};
    QStringList values = {QStringLiteral(":TYPE"), QStringLiteral(":NUMBER"), QStringLiteral(":ID"), QStringLiteral(":SALESMAN"),
                          QStringLiteral(":SUBTOTAL"), QStringLiteral(":DATE")};
    db::Params params{{"TYPE", type},       {"NUMBER", RightJustify(number, 8)}, {"ID", RightJustify(id, 6)},
                      {"SALESMAN", salesman}, {"SUBTOTAL", subTotal},           {"DATE", date}};
    for (auto it = more.cbegin(); it != more.cend(); ++it) {
        columns << it.key();
        values << QLatin1Char(':') + it.key();
        params.insert(it.key(), it.value());
    }
    exec(QStringLiteral("INSERT INTO OE (%1) VALUES (%2)").arg(columns.join(QLatin1Char(',')), values.join(QLatin1Char(','))),
         params);
}

namespace {

// Trims the cells but keeps empty ones, so positions hold: "Late ", "" and " 5" give "Late||5".
QString joined(const TRptLine &line)
{
    QStringList texts;
    for (const QString &t : line.texts)
        texts << t.trimmed();
    return texts.join(QLatin1Char('|'));
}

} // namespace

QStringList allLines(TKvoReport &report, int width)
{
    report.DoReport(60, width);
    QStringList out;
    for (int i = 0; i < report.LineCount(); ++i)
        out << joined(report.Line(i));
    return out;
}

// Answers the column and plain lines after the first centred column heading, without blank lines,
// repeated headings or lines containing "Continued". A value cut by its column fails the test, yet
// the lines are still returned.
QStringList bodyLines(TKvoReport &report, int width)
{
    report.DoReport(500, width);
    // Every value the report prints stands whole in its column.
    const QStringList cut = ReportColumnFaults(report);
    EXPECT_TRUE(cut.isEmpty()) << report.Title.toStdString() << ":\n" << cut.join(QLatin1Char('\n')).toStdString();
    QStringList out;
    bool headed = false;
    for (int i = 0; i < report.LineCount(); ++i) {
        const TRptLine &line = report.Line(i);
        if (line.kind == TLineType::liColumnsCenter) {
            headed = true;
            continue;
        }
        if (!headed || (line.kind != TLineType::liColumns && line.kind != TLineType::liLine))
            continue;
        const QString text = joined(line);
        if (!text.isEmpty() && !text.contains(QLatin1String("Continued")))
            out << text;
    }
    return out;
}

} // namespace zarn::cm::test

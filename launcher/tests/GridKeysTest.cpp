// Runs each row of the clerk's table of typed grids (GridKeys.h, rows in
// gridkeys/) as its script: the program started for the demo's
// administrator, the window reached, the cell put, the keys pressed, the
// cell read, the window closed, then the stored row read back.

#include "GridKeys.h"

#include "zarn/db/Query.h"

namespace zarn::test {

namespace {

// A stored value as the table writes it: trimmed, a number without the
// zeros the backend pads its decimals with ("100.0000" and "100" read "100").
QString shownValue(const QString &stored)
{
    QString v = stored.trimmed();
    bool number = false;
    v.toDouble(&number);
    if (number && v.contains(QLatin1Char('.'))) {
        while (v.endsWith(QLatin1Char('0')))
            v.chop(1);
        if (v.endsWith(QLatin1Char('.')))
            v.chop(1);
    }
    return v;
}

} // namespace

TEST_P(GridKeys, AsAClerkWould)
{
    const GridKeysRow &row = GetParam();
    QStringList script = row.reach;
    script << QStringLiteral("cell ") + row.cell;
    script << row.keys;
    if (!row.shows.isNull())
        script << QStringLiteral("shows ") + row.shows;
    script << row.close << QStringLiteral("quit");
    if (!row.setup.isNull())
        con->execute(row.setup);
    const Run r = runProgram(QString::fromLatin1(row.program), {QStringLiteral("9"), QStringLiteral("ADMIN")},
                             issueTicket(), script);
    ASSERT_EQ(r.exitCode, 0) << qPrintable(r.errors) << qPrintable(r.log.join(QLatin1Char('\n'))) << "\nscript:\n"
                             << qPrintable(script.join(QLatin1Char('\n')));
    if (row.sql.isNull())
        return;
    db::Query q(con, row.sql);
    q.open();
    ASSERT_FALSE(q.isEmpty()) << qPrintable(row.sql);
    QStringList values;
    for (const auto &field : q.fields())
        values << shownValue(field->asString());
    EXPECT_EQ(values.join(QStringLiteral(" | ")), row.stored) << qPrintable(row.sql) << '\n'
                                                              << qPrintable(r.log.join(QLatin1Char('\n')));
}

} // namespace zarn::test

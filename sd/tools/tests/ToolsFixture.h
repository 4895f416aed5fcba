#pragma once
// The booking fixture with a way to make the database itself refuse one
// write, for the all-or-nothing tests.

#include "BookingFixture.h"

namespace zarn::sd::test {

class ToolsTest : public scheduling::test::BookingTest {
protected:
    // Refuses `write` ("INSERT" or "DELETE") on `table` for rows whose
    // `column` holds `value`.
    void refuseRow(const char *write, const QString &table, const QString &column, const QString &value)
    {
        const QString w = QLatin1String(write);
        const QString name = QStringLiteral("zarn_refuse_%1_%2").arg(w.toLower(), table.toLower());
        const QString row = w == QLatin1String("DELETE") ? QStringLiteral("OLD") : QStringLiteral("NEW");
        if (ds.isPostgres()) {
            con->execDirect(QStringLiteral("CREATE OR REPLACE FUNCTION %1() RETURNS trigger AS $$ BEGIN IF %2.%3 = '%4' THEN "
                                           "RAISE EXCEPTION 'refused'; END IF; RETURN %2; END $$ LANGUAGE plpgsql")
                                .arg(name, row, column.toLower(), value),
                            QStringLiteral("trigger"));
            con->execDirect(QStringLiteral("CREATE TRIGGER %1 BEFORE %2 ON %3 FOR EACH ROW EXECUTE FUNCTION %1()")
                                .arg(name, w, con->quoteIdent(table)),
                            QStringLiteral("trigger"));
        } else {
            con->execDirect(QStringLiteral("CREATE TRIGGER %1 BEFORE %2 ON %3 WHEN %4.%5 = '%6' BEGIN SELECT RAISE(ABORT, "
                                           "'refused'); END")
                                .arg(name, w, con->quoteIdent(table), row, column, value),
                            QStringLiteral("trigger"));
        }
    }
};

} // namespace zarn::sd::test

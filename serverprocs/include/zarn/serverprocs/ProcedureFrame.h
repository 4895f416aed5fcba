#pragma once
// What every server procedure of ZarnAep shares. A procedure declares its
// input row (column names, order and types); "EXECUTE PROCEDURE Name(a, b)"
// hands the arguments over in that order and the procedure reads them by
// name. A missing or ill-typed argument fails the call naming the procedure
// and the column. Any failure reaches the caller's statement as a database
// error (db::DbError) with the failure's own code, 1 when it has none, and
// its text unchanged. Procedures run on the caller's connection (its
// temporary tables are theirs too); what they report in RowsAffected is what
// the caller's execute() answers.
//
// Long procedures keep a row of table Progress up to date (Current of Max)
// when their ProgressID names one, each change committed at once so that
// the caller's other connection sees it; the caller may also install a
// callback (db::setProcedureProgress), called in the caller's thread at
// every step, to keep its window turning.

#include "zarn/db/Connection.h"
#include "zarn/db/Procedures.h"

#include <QDate>
#include <QDateTime>
#include <QVariant>
#include <functional>
#include <vector>

#define ZARN_AEP_EXPORT __attribute__((visibility("default")))

namespace zarn::aep {

enum class InputType { Text, Date, Timestamp, Integer, Boolean };

struct InputColumn {
    const char *name;
    InputType type;
};

// The one input row of a call, its values converted to the declared types.
class InputRow {
public:
    InputRow(const QString &procedure, const std::vector<InputColumn> &columns, const QVariantList &args);
    QString text(const char *name) const { return value(name).toString(); }
    QDate date(const char *name) const { return value(name).toDate(); }
    // A timestamp as given (so that it still compares equal with the stored
    // key it was read from), or null for 0 (none).
    QVariant timestamp(const char *name) const { return value(name); }
    int integer(const char *name) const { return value(name).toInt(); }
    bool boolean(const char *name) const { return value(name).toBool(); }

private:
    QVariant value(const char *name) const;
    QString procedure_;
    QList<QPair<QString, QVariant>> values_;
};

// The body of a procedure: answers what it reports in RowsAffected.
using ProcedureBody = std::function<int(db::Connection &con, const InputRow &input)>;

// Registers `name` with the data layer: reads the input row, runs `body`
// and turns any failure into the caller's database error. A procedure that
// reports no rows answers 0 (`reportsRows` false).
void RegisterProcedure(const char *name, std::vector<InputColumn> columns, ProcedureBody body, bool reportsRows);

// The progress of one run: the Progress row named by the run's ProgressID
// (none for an invalid one, or when no row has that ID) and the callback.
class ProgressRow {
public:
    ProgressRow(db::Connection &con, const QVariant &id);
    // Current := 0, Max := max.
    void Start(int max);
    // Current + 1.
    void Step();
    // A pass over `rows` rows announced: Max + rows.
    void Grow(int rows);
    // `steps` steps at once (a pass's rows in blocks): Current + steps.
    void Advance(int steps);
    // Whether a Progress row is kept up to date: the caller is watching it
    // from another connection.
    bool Reports() const { return found_; }

private:
    void Write();
    db::Connection &con_;
    QVariant id_;
    bool found_ = false;
    int current_ = 0;
    int max_ = 0;
};

} // namespace zarn::aep

#pragma once
// The ordered list of work a posting or a document copy writes: statements,
// in the order they must run, interleaved with status and heading texts for
// the user. The list never writes by itself; RunSQLLines runs its statements
// in one unit of work on the data layer's statement list.
//
// A statement line carries its values as bound parameters. The AddSQL...
// functions build the comma lists of an INSERT: column names, placeholders
// and, where a caller still needs a literal, quoted values.

#include "zarn/db/Connection.h"

#include <QString>
#include <QVariantList>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

namespace zarn::db {
struct TableDef;
}

namespace zarn::sqlstatements {

// A statement and the values bound to its named places.
struct TSQLStatement {
    QString Text;
    db::Params Params;
};

class TSQLLine {
public:
    enum : quint8 { Statement = 0, Status = 1, Heading = 2 };

    quint8 Kind() const { return kind_; }
    const QString &Text() const { return text_; }
    const db::Params &Params() const { return params_; }
    // Only for statements: run, but no row need be changed.
    bool NoCheck() const { return noCheck_; }
    // Only for checked statements: what the user is told, in place of the
    // runner's own failure, when the statement changes no row (a claim that
    // another program got first).
    const QString &Refusal() const { return refusal_; }

    void SetKind(quint8 kind) { kind_ = kind; }
    void SetText(const QString &text) { text_ = text; }
    void SetParams(const db::Params &params) { params_ = params; }
    void SetNoCheck(bool noCheck) { noCheck_ = noCheck; }
    void SetRefusal(const QString &refusal) { refusal_ = refusal; }

private:
    QString text_;
    db::Params params_;
    QString refusal_;
    quint8 kind_ = Statement;
    bool noCheck_ = false;
};

class TSQLLines {
public:
    void AddHeading(const QString &text);
    void AddStatus(const QString &text);
    // The pattern formatted with the arguments; when they do not fit its
    // places the pattern itself is the text. Never raises.
    void AddStatusFmt(const QString &pattern, const QVariantList &args);
    void AddSQL(const QString &statement, bool noCheck = false);
    void AddSQL(const QString &statement, const db::Params &params, bool noCheck = false);
    void AddSQL(const TSQLStatement &statement, bool noCheck = false);
    // A checked statement that claims what the unit of work is about; when
    // it changes no row, `refusal` says why.
    void AddClaim(const QString &statement, const db::Params &params, const QString &refusal);
    void Clear() { lines_.clear(); }
    int Count() const { return int(lines_.size()); }
    const TSQLLine &Line(int index) const { return lines_.at(size_t(index)); }

private:
    TSQLLine &append(quint8 kind, const QString &text);
    // A posting of thousands of documents holds a hundred thousand lines and
    // more: grown block by block, never copied to a block twice its size.
    std::deque<TSQLLine> lines_;
};

// Appends `value` to a comma list (", " before all but the first item); with
// `quote` as an SQL text literal with its single quotes doubled.
void AddSQLValue(QString &list, const QString &value, bool quote);
// Decimal text with "." whatever the locale, up to 15 significant digits.
void AddSQLFloat(QString &list, double value);
void AddSQLBool(QString &list, bool value); // True / False
void AddSQLInt(QString &list, qint32 value);

// Builds "INSERT INTO table (columns) VALUES (:places)" one column at a time,
// binding each value. A text longer than its declared column is cut to it,
// as every write through a table is. Inserts of one table that name the
// same columns in the same order share one statement text, made once (a
// posting builds many thousands of rows of a few shapes).
class TSQLInsert {
public:
    explicit TSQLInsert(const QString &table) : table_(table) {}
    // `column` as it is written in the statement ("Number", "\"Type\"", "[Item]").
    void Add(const QString &column, const QVariant &value);
    TSQLStatement Statement() const;

    struct Shape; // the columns named so far and what is known of them

private:
    QString table_;
    db::Params params_;
    const db::TableDef *def_ = nullptr;
    bool defLooked_ = false;
    Shape *shape_ = nullptr;
    // The first column's shape: it keeps how many values the widest insert
    // begun with that column bound, room made for them at once.
    Shape *first_ = nullptr;
};

// Runs the statement lines of `lines` in order as one unit of work on `con`
// (joining the caller's transaction when one is open); status and heading
// lines are skipped. A statement that changes no row, unless NoCheck, fails
// the whole unit: db::StatementListError names it, nothing stays written.
void RunSQLLines(const TSQLLines &lines, db::Connection &con);
// The same, calling `afterLine` with each line's index, in order and for
// every kind of line, inside the unit of work after the line has run (a
// status or heading line "runs" by being reached). An exception `afterLine`
// raises ends the run with nothing written and reaches the caller unchanged.
void RunSQLLines(const TSQLLines &lines, db::Connection &con, const std::function<void(int)> &afterLine);

} // namespace zarn::sqlstatements

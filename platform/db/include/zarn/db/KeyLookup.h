#pragma once
// A look-up of a few columns of one declared table by an exact key, for rules
// that ask the same table about every line of a document (items, tax rates,
// the customer, the salesman). The statement is kept prepared on the
// connection, only the asked columns are read, and each key is read once
// until forget() (a new pass) or until the connection writes the table (an
// UPDATE only when it sets a column read or a key column) or runs a statement
// whose tables cannot be told. Writes by other connections are seen after
// forget().
// It moves no cursor: a table the caller shows keeps its current row.

#include "zarn/db/Connection.h"
#include "zarn/db/Schema.h"

#include <QStringList>
#include <QVariantList>
#include <unordered_map>
#include <vector>

namespace zarn::db {

class KeyLookup {
public:
    // keyFields and columns are field names of the declared table `table`.
    KeyLookup(ConnectionPtr con, const QString &table, const QStringList &keyFields, const QStringList &columns);

    // The asked columns of the first row with this key (values in the order
    // of the key fields), each as its field's type; nullptr when no row has it (a NULL key finds
    // nothing).
    // Valid until the next find or forget.
    const QVariantList *find(const QVariantList &key);
    // Reads at once every row whose key (a look-up of one key field) is
    // among those `keysSql` selects (native SQL, values bound from
    // `params`): what a run of finds will ask, in one statement. Keys it
    // does not find are read by find as before.
    void readAll(const QString &keysSql, const Params &params);
    // Keeps the asked columns of the row of `key` (null: no row has it) as
    // the caller read them through this connection at change step `step`,
    // in the asked order and types: find answers them as if it had read
    // them then. Nothing is kept when this connection has written the table
    // since.
    void keep(const QVariant &key, const QVariantList &values, quint64 step);
    // How many rows keep has kept, for tests.
    quint64 keptRows() const { return keptRows_; }
    // The column `name` of the row found last (as find answered it).
    QVariant value(const QVariantList &row, const QString &name) const;
    // Where the column `name` stands in the rows find answers, for a caller
    // that reads it from many rows; raises DbError when it was not asked.
    int columnIndex(const QString &name) const;

    void forget();
    // Counts forget(): a caller that keeps what it drew from the rows found
    // keeps it while this stands (and the connection writes nothing).
    quint64 generation() const { return generation_; }
    // How many times find was asked, for tests of what a walk costs.
    quint64 finds() const { return finds_; }

    // Rows the look-ups of this program have read at once (readAll) straight
    // off the engine's statement or the client's whole result.
    static quint64 rowsReadNatively();

private:
    // Forgets what a write since the last look has made stale.
    void dropStale();
    QString memoOf(const QVariantList &values) const;
    ConnectionPtr con_;
    QString sql_;
    QString columnsSql_; // the asked columns and the key, for readAll
    bool uniqueKey_ = false; // a unique index holds the key fields
    std::vector<FieldDef> keyDefs_, columnDefs_;
    QStringList columnNames_;
    struct Entry {
        bool found = false;
        QVariantList values;
    };
    // The key asked last, as given, and its entry in known_ (whose elements
    // stay where they are until it is cleared; it is stale once known_ is empty).
    QVariantList lastKey_;
    const Entry *last_ = nullptr;
    std::unordered_map<QString, Entry> known_;
    QString table_;
    QStringList watched_; // key and asked columns, upper case
    quint64 seenStep_ = 0;
    quint64 finds_ = 0;
    quint64 keptRows_ = 0;
    quint64 generation_ = 0;
};

} // namespace zarn::db

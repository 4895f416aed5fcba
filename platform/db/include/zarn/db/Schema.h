#pragma once
// Table declarations: each subsystem declares the tables it owns once, with
// the field types, declared sizes and the system's index names, and registers
// them here. The registry creates them on either backend and tells the
// dataset layer each field's type and size.

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <map>

namespace zarn::db {

class Connection;

enum class FieldType {
    String,   // fixed-width text of a declared size; trailing blanks dropped
    Memo,     // unbounded text
    SmallInt, // 16-bit
    Integer,  // 32-bit
    LargeInt, // 64-bit
    AutoInc,  // 32-bit, filled by the database on insert
    Double,
    Money,    // four decimals, exact
    Date,
    Time,
    DateTime,
    Boolean,
    Blob,
};

struct FieldDef {
    QString name;
    FieldType type = FieldType::String;
    int size = 0; // declared characters for String
};

struct IndexDef {
    QString name;
    QStringList fields;
    bool unique = false;
    // Fields of `fields` that this index orders from the highest value down
    // (NULL, the lowest value, last).
    QStringList descending = {};
    // Only rows that meet this condition are in the index, and a table opened
    // on it shows only them. Written so that both backends read it alike:
    // unquoted column names, flags tested with IS TRUE / IS NOT TRUE (so an
    // empty flag counts as false).
    QString condition = {};

    bool isDescending(const QString &field) const { return descending.contains(field, Qt::CaseInsensitive); }
};

// An index PostgreSQL keeps on an expression a find compares with LIKE,
// written as the finds write it (old dialect): a find of what a text starts
// with then reads the range of it instead of testing every row. SQLite
// compares such a LIKE row by row whatever it indexes, so it has none.
struct SearchIndexDef {
    QString name;
    QString expression;
};

struct TableDef {
    QString name;
    QList<FieldDef> fields;
    QList<IndexDef> indexes;
    QList<SearchIndexDef> searchIndexes = {};

    const FieldDef *field(const QString &name) const;
    const IndexDef *index(const QString &name) const;
    // Whether a unique index over every row is on exactly `keyFields` (in
    // any order): a key of them finds one row at most.
    bool isUniqueKey(const QStringList &keyFields) const;
};

// Column every table carries as its stable record number.
inline constexpr const char *RecNoColumn = "zrecno";

class SchemaRegistry {
public:
    static SchemaRegistry &instance();

    // Adds a declaration; declaring the same table twice is a programming error.
    void add(TableDef def);
    // The same for a work table under a fresh temporary name that no
    // statement has named yet: nothing worked out from the declared tables
    // can depend on it, so the generation stays (a report dialog declares
    // one each time it opens).
    void addWorkTable(TableDef def);
    const TableDef *find(const QString &table) const;
    QList<const TableDef *> tables() const;
    // Counts the declarations added so far: what was worked out from the
    // declared tables holds while it stays the same.
    quint64 generation() const { return generation_; }

    // CREATE TABLE / CREATE INDEX for one table, for the connection's backend.
    void createTable(Connection &con, const TableDef &def) const;
    // Every registered table that does not exist yet.
    void createAll(Connection &con) const;
    // Brings an existing dataset up to the declarations: missing tables,
    // columns and indexes are added. Runs inside the caller's transaction.
    // Answers what it did, one line per change.
    QStringList upgrade(Connection &con) const;

private:
    std::map<QString, TableDef> tables_; // keyed by upper-case name
    quint64 generation_ = 0;
};

// Runs a subsystem's table declarations when the program starts. Declaration
// files are built into the zarn_schema object library, which every program
// links whole, so that each program knows every table.
struct TableRegistrar {
    explicit TableRegistrar(void (*declare)(SchemaRegistry &)) { declare(SchemaRegistry::instance()); }
};
#define ZARN_REGISTER_TABLES(fn) static const ::zarn::db::TableRegistrar zarnTableRegistrar_##fn{fn};

// Builds DDL text; exposed for temporary tables declared in code.
QStringList createTableSql(const TableDef &def, bool postgres, bool temporary = false);

} // namespace zarn::db

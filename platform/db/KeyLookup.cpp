#include "zarn/db/KeyLookup.h"
#include "zarn/db/DataSet.h"
#include "zarn/db/Schema.h"
#include "RowReader.h"

#include <algorithm>
#include <atomic>

namespace zarn::db {

namespace {

FieldDef fieldOf(const TableDef &def, const QString &name)
{
    const FieldDef *f = def.field(name);
    if (!f)
        throw DbError(QStringLiteral("Field %1 is not a field of %2.").arg(name, def.name));
    return *f;
}

std::atomic<quint64> lookUpRowsNative{0};

} // namespace

quint64 KeyLookup::rowsReadNatively()
{
    return lookUpRowsNative;
}

KeyLookup::KeyLookup(ConnectionPtr con, const QString &table, const QStringList &keyFields, const QStringList &columns)
    : con_(std::move(con)), columnNames_(columns)
{
    const TableDef *def = SchemaRegistry::instance().find(table);
    if (!def)
        throw DbError(QStringLiteral("Table %1 is not declared.").arg(table));
    QStringList cols, conds;
    for (const QString &c : columns) {
        columnDefs_.push_back(fieldOf(*def, c));
        cols << con_->quoteIdent(columnDefs_.back().name);
    }
    for (int i = 0; i < keyFields.size(); ++i) {
        keyDefs_.push_back(fieldOf(*def, keyFields[i]));
        conds << QStringLiteral("%1 = :zk%2").arg(con_->quoteIdent(keyDefs_.back().name)).arg(i);
    }
    table_ = def->name.toUpper();
    for (const FieldDef &f : keyDefs_)
        watched_ << f.name.toUpper();
    for (const FieldDef &f : columnDefs_)
        watched_ << f.name.toUpper();
    QStringList withKeys = cols;
    for (const FieldDef &f : keyDefs_)
        withKeys << con_->quoteIdent(f.name);
    columnsSql_ = QStringLiteral("SELECT %1 FROM %2").arg(withKeys.join(QStringLiteral(", ")), con_->quoteIdent(def->name));
    // A key that a unique index over all rows holds finds one row at most:
    // a set of keys needs no order to keep each key's first.
    uniqueKey_ = def->isUniqueKey(keyFields);
    sql_ = QStringLiteral("SELECT %1 FROM %2 WHERE %3 ORDER BY %4 LIMIT 1")
               .arg(cols.join(QStringLiteral(", ")), con_->quoteIdent(def->name), conds.join(QStringLiteral(" AND ")),
                    QLatin1String(RecNoColumn));
}

// The same key given as the same values: a rule asks about the document's
// customer or a run of lines of one item over and over.
static bool sameKey(const QVariantList &a, const QVariantList &b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (a[i].metaType() != b[i].metaType() || a[i].isNull() != b[i].isNull() || a[i] != b[i])
            return false;
    return true;
}

void KeyLookup::dropStale()
{
    // Only a write of this table that may have changed the columns read or
    // the key (or one whose tables cannot be told) makes what was read stale.
    // Nothing that matters written up to now: later checks look only at
    // later writes.
    if (con_->changeStep() != seenStep_) {
        if (con_->changedSince(seenStep_, table_, watched_))
            forget();
        seenStep_ = con_->changeStep();
    }
}

QString KeyLookup::memoOf(const QVariantList &values) const
{
    QString memo;
    for (const QVariant &v : values) {
        if (v.isNull())
            memo += QChar(0x01);
        else
            memo += v.toString();
        memo += QChar(0x1f);
    }
    return memo;
}

void KeyLookup::readAll(const QString &keysSql, const Params &params)
{
    if (keyDefs_.size() != 1)
        throw DbError(QStringLiteral("Only a look-up by one key field reads a set of keys at once."));
    dropStale();
    // The first row of a key, as find reads it, is the one kept.
    const QString sql = columnsSql_ + QStringLiteral(" WHERE %1 IN (%2)").arg(con_->quoteIdent(keyDefs_.front().name), keysSql)
                        + (uniqueKey_ ? QString() : QStringLiteral(" ORDER BY ") + QLatin1String(RecNoColumn));
    const int columns = int(columnDefs_.size());
    {
        // Each value taken as its field's type straight off the engine where
        // it can be: a document of many items reads them all here.
        RowReader rows(*con_, sql, params, sql);
        while (rows.next()) {
            Entry e;
            e.found = true;
            e.values.reserve(columns);
            for (int i = 0; i < columns; ++i)
                e.values << rows.fieldValue(i, columnDefs_[size_t(i)].type);
            known_.emplace(memoOf({rows.fieldValue(columns, keyDefs_.front().type)}), std::move(e));
            if (rows.native())
                ++lookUpRowsNative;
        }
    }
}

const QVariantList *KeyLookup::find(const QVariantList &key)
{
    ++finds_;
    dropStale();
    // The key asked last again (while what was read stands).
    if (last_ && sameKey(key, lastKey_))
        return last_->found ? &last_->values : nullptr;
    QVariantList values;
    for (int i = 0; i < int(keyDefs_.size()); ++i)
        values << coerceToField(keyDefs_[size_t(i)].type, 0, key.value(i));
    const QString memo = memoOf(values);
    auto it = known_.find(memo);
    if (it == known_.end()) {
        // The statement's values are made only for a key not read yet.
        Params params;
        for (int i = 0; i < int(values.size()); ++i)
            params.insert(QStringLiteral("zk%1").arg(i), values[i]);
        Entry e;
        {
            RowReader row(*con_, sql_, params, sql_);
            if (row.next()) {
                e.found = true;
                for (int i = 0; i < int(columnDefs_.size()); ++i)
                    e.values << row.fieldValue(i, columnDefs_[size_t(i)].type);
            }
        }
        it = known_.emplace(memo, std::move(e)).first;
    }
    lastKey_ = key;
    last_ = &it->second;
    return it->second.found ? &it->second.values : nullptr;
}

QVariant KeyLookup::value(const QVariantList &row, const QString &name) const
{
    return row.value(columnIndex(name));
}

int KeyLookup::columnIndex(const QString &name) const
{
    for (int i = 0; i < columnNames_.size(); ++i)
        if (columnNames_[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    throw DbError(QStringLiteral("Column %1 was not asked of this look-up.").arg(name));
}

void KeyLookup::keep(const QVariant &key, const QVariantList &values, quint64 step)
{
    if (keyDefs_.size() != 1 || key.isNull() || values.size() != qsizetype(columnDefs_.size()))
        return;
    dropStale();
    if (con_->changedSince(step, table_, watched_))
        return;
    Entry e;
    e.found = true;
    e.values = values;
    if (known_.try_emplace(memoOf({coerceToField(keyDefs_.front().type, 0, key)}), std::move(e)).second)
        ++keptRows_;
}

void KeyLookup::forget()
{
    known_.clear();
    last_ = nullptr;
    lastKey_.clear();
    ++generation_;
}

} // namespace zarn::db

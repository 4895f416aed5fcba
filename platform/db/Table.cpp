#include "zarn/db/Table.h"
#include "Internal.h"
#include "RowReader.h"

#include <QSqlField>
#include <QSqlRecord>
#include <algorithm>

namespace zarn::db {

void Table::Where::add(const QString &cond, const Params &p)
{
    if (cond.isEmpty())
        return;
    sql += (sql.isEmpty() ? QString() : QStringLiteral(" AND ")) + QLatin1Char('(') + cond + QLatin1Char(')');
    for (auto it = p.begin(); it != p.end(); ++it)
        params.insert(it.key(), it.value());
}

Table::Table(ConnectionPtr con, const QString &tableName, QObject *parent)
    : DataSet(std::move(con), parent), tableName_(tableName)
{
}

void Table::setTableName(const QString &name)
{
    if (isActive())
        close();
    tableName_ = name;
    insertStmt_.reset();
}

void Table::setFieldSubset(const QStringList &names)
{
    if (isActive())
        close();
    fieldSubset_ = names;
}

void Table::setIndexName(const QString &name)
{
    indexName_ = name;
    pendingIndexFields_.clear();
    if (isActive()) {
        checkBrowseMode();
        const Bookmark b = bookmark();
        resolveIndex();
        if (!gotoBookmark(b))
            first();
        emit dataChanged();
    }
}

void Table::setIndexFieldNames(const QString &names)
{
    indexName_.clear();
    pendingIndexFields_ = splitFields(names);
    if (isActive()) {
        checkBrowseMode();
        const Bookmark b = bookmark();
        resolveIndex();
        if (!gotoBookmark(b))
            first();
        emit dataChanged();
    }
}

QString Table::physicalName() const
{
    return isTemporaryName(tableName_) ? temporaryTableName(tableName_) : tableName_;
}

QString Table::lockTableName() const
{
    // Temporary tables belong to one connection; nobody else can hold their rows.
    return isTemporaryName(tableName_) ? QString() : tableName_;
}

std::optional<bool> Table::declaresDataField(const QString &name) const
{
    // Of a subset, the index's and the link's fields are known on opening.
    if (!fieldSubset_.isEmpty() && !fieldSubset_.contains(name, Qt::CaseInsensitive))
        return std::nullopt;
    if (const TableDef *def = SchemaRegistry::instance().find(tableName_))
        return def->field(name) != nullptr;
    return std::nullopt;
}

void Table::openSource(std::vector<FieldDef> &dataFields)
{
    if (tableName_.isEmpty())
        throw DbError(QStringLiteral("No table name was given."));
    defs_.clear();
    selectList_.clear();
    if (const TableDef *def = SchemaRegistry::instance().find(tableName_)) {
        for (const FieldDef &f : def->fields)
            defs_.push_back(f);
    } else {
        if (!connection().tableExists(tableName_))
            throw DbError(QStringLiteral("Table %1 does not exist.").arg(tableName_));
        QSqlQuery q = connection().prepareNative(QStringLiteral("SELECT * FROM %1 WHERE 1 = 0").arg(connection().quoteIdent(physicalName())));
        connection().execNative(q, tableName_);
        const QSqlRecord rec = q.record();
        for (int i = 0; i < rec.count(); ++i) {
            const QSqlField f = rec.field(i);
            if (f.name().compare(QLatin1String(RecNoColumn), Qt::CaseInsensitive) == 0)
                continue;
            defs_.push_back({f.name(), fieldTypeOf(f), f.length() > 0 ? int(f.length()) : 0});
        }
    }
    if (!fieldSubset_.isEmpty()) {
        QStringList wanted = fieldSubset_ + detailFields_;
        wanted += !pendingIndexFields_.isEmpty() ? pendingIndexFields_
                  : indexName_.isEmpty()         ? QStringList()
                                                 : connection().indexFields(tableName_, indexName_);
        for (const QString &name : std::as_const(fieldSubset_))
            if (std::none_of(defs_.begin(), defs_.end(),
                             [&](const FieldDef &d) { return d.name.compare(name, Qt::CaseInsensitive) == 0; }))
                throw DbError(QStringLiteral("Field %1 is not a field of %2.").arg(name, tableName_));
        std::erase_if(defs_, [&](const FieldDef &d) { return !wanted.contains(d.name, Qt::CaseInsensitive); });
    }
    hasGenerated_ = std::any_of(defs_.begin(), defs_.end(), [](const FieldDef &f) { return f.type == FieldType::AutoInc; });
    dataFields = defs_;
    paramPrefix_ = QStringLiteral("zp");
    resolveIndex();
}

void Table::resolveIndex()
{
    if (!pendingIndexFields_.isEmpty())
        indexFields_ = pendingIndexFields_;
    else if (!indexName_.isEmpty())
        indexFields_ = connection().indexFields(tableName_, indexName_);
    else
        indexFields_.clear();
    // A declared index may order fields downwards and hold only some rows.
    keyDesc_.clear();
    rowCondition_.clear();
    const TableDef *def = pendingIndexFields_.isEmpty() && !indexName_.isEmpty() ? SchemaRegistry::instance().find(tableName_) : nullptr;
    const IndexDef *index = def ? def->index(indexName_) : nullptr;
    if (index)
        rowCondition_ = index->condition;
    for (const QString &f : std::as_const(indexFields_))
        keyDesc_.push_back(index && index->isDescending(f));
    keyCols_.clear();
    for (const QString &f : indexFields_) {
        auto it = std::find_if(defs_.begin(), defs_.end(),
                               [&](const FieldDef &d) { return d.name.compare(f, Qt::CaseInsensitive) == 0; });
        if (it == defs_.end())
            throw DbError(QStringLiteral("Index field %1 is not a field of %2.").arg(f, tableName_));
        keyCols_.push_back(int(it - defs_.begin()));
    }
}

QString Table::selectList() const
{
    // Made once per opening: every read of the table names the same columns
    // (a wide header's cost more to spell out than to read by key).
    if (selectList_.isEmpty()) {
        QStringList cols;
        cols << QLatin1String(RecNoColumn);
        for (const FieldDef &f : defs_)
            cols << connection().quoteIdent(f.name);
        selectList_ = cols.join(QStringLiteral(", "));
    }
    return selectList_;
}

QString Table::orderBy(bool descending) const
{
    const bool pg = connection().backend() == Backend::PostgreSQL;
    QStringList parts;
    for (size_t i = 0; i < keyCols_.size(); ++i) {
        QString p = connection().quoteIdent(defs_[size_t(keyCols_[i])].name);
        // NULL is the lowest value: first going up, last going down.
        if (descending != keyDesc_[i])
            p += pg ? QStringLiteral(" DESC NULLS LAST") : QStringLiteral(" DESC");
        else if (pg)
            p += QStringLiteral(" NULLS FIRST");
        parts << p;
    }
    parts << QLatin1String(RecNoColumn) + (descending ? QStringLiteral(" DESC") : QString());
    return parts.join(QStringLiteral(", "));
}

// Compares the tuple of columns with values in index order, where NULL is
// the lowest value: row-value syntax when no value is NULL and every column
// goes up, an OR chain otherwise. `desc` marks the columns the index orders
// downwards (missing entries go up).
static QString tupleCondition(const Connection &con, const QStringList &cols, const QVariantList &vals, const QString &op,
                              const QString &prefix, Params &params, const std::vector<bool> &desc = {})
{
    const auto down = [&](int i) { return i < int(desc.size()) && desc[size_t(i)]; };
    const int n = int(cols.size());
    bool anyNull = false;
    for (int i = 0; i < n; ++i) {
        const QVariant &v = vals[i];
        anyNull = anyNull || !v.isValid() || v.isNull();
        params.insert(prefix + QString::number(i), v);
    }
    const bool strict = op == QLatin1String(">") || op == QLatin1String("<");
    const bool greater = op.startsWith(QLatin1Char('>'));
    if (n == 0)
        return {};
    bool allUp = true;
    for (int i = 0; i < n; ++i)
        allUp = allUp && !down(i);
    if (!anyNull && allUp) {
        if (n == 1)
            return cols[0] + QLatin1Char(' ') + op + QStringLiteral(" :") + prefix + QLatin1Char('0');
        QStringList ph;
        for (int i = 0; i < n; ++i)
            ph << QLatin1Char(':') + prefix + QString::number(i);
        QString cond = QLatin1Char('(') + cols.join(QStringLiteral(", ")) + QStringLiteral(") ") + op + QStringLiteral(" (") +
                       ph.join(QStringLiteral(", ")) + QLatin1Char(')');
        // Rows whose leading key is NULL sort first; row values leave them out.
        if (!greater)
            cond += QStringLiteral(" OR ") + cols[0] + QStringLiteral(" IS NULL");
        return cond;
    }
    // OR chain: (c0 op0 v0) OR (c0 = v0 AND c1 op1 v1) ...
    auto eq = [&](int i) {
        const QVariant &v = vals[i];
        return (!v.isValid() || v.isNull()) ? cols[i] + QStringLiteral(" IS NULL")
                                            : cols[i] + QStringLiteral(" = :") + prefix + QString::number(i);
    };
    auto cmp = [&](int i) -> QString {
        const QVariant &v = vals[i];
        const bool isNull = !v.isValid() || v.isNull();
        // After in index order is below the value in a column that goes down.
        if (greater != down(i))
            return isNull ? cols[i] + QStringLiteral(" IS NOT NULL") : cols[i] + QStringLiteral(" > :") + prefix + QString::number(i);
        return isNull ? QStringLiteral("1 = 0")
                      : QLatin1Char('(') + cols[i] + QStringLiteral(" < :") + prefix + QString::number(i) + QStringLiteral(" OR ") +
                            cols[i] + QStringLiteral(" IS NULL)");
    };
    QStringList ors;
    QStringList prefixEq;
    for (int i = 0; i < n; ++i) {
        QStringList terms = prefixEq;
        terms << cmp(i);
        ors << QLatin1Char('(') + terms.join(QStringLiteral(" AND ")) + QLatin1Char(')');
        prefixEq << eq(i);
    }
    if (!strict)
        ors << QLatin1Char('(') + prefixEq.join(QStringLiteral(" AND ")) + QLatin1Char(')');
    Q_UNUSED(con);
    // The leading column's bound, implied by the chain, said plainly so that
    // the index serves it (a range of one vendor reads only that vendor's rows).
    const QVariant &v0 = vals[0];
    if (n > 1 && v0.isValid() && !v0.isNull()) {
        const QString place = QStringLiteral(" :") + prefix + QLatin1Char('0');
        const QString bound = greater != down(0) ? cols[0] + QStringLiteral(" >=") + place
                                                 : QLatin1Char('(') + cols[0] + QStringLiteral(" <=") + place + QStringLiteral(" OR ") +
                                                       cols[0] + QStringLiteral(" IS NULL)");
        return bound + QStringLiteral(" AND (") + ors.join(QStringLiteral(" OR ")) + QLatin1Char(')');
    }
    return ors.join(QStringLiteral(" OR "));
}

QStringList Table::effectiveRangeFields(int n) const
{
    QStringList cols;
    for (int i = 0; i < n && i < int(keyCols_.size()); ++i)
        cols << connection().quoteIdent(defs_[size_t(keyCols_[size_t(i)])].name);
    return cols;
}

Params Table::rangeParams(const QVariantList &vals, const QString &prefix) const
{
    Params p;
    for (int i = 0; i < vals.size(); ++i)
        p.insert(prefix + QString::number(i), vals[i]);
    return p;
}

static QVariantList coerceKey(const std::vector<FieldDef> &defs, const std::vector<int> &keyCols, const QVariantList &vals)
{
    QVariantList out;
    for (int i = 0; i < vals.size() && i < int(keyCols.size()); ++i) {
        const FieldDef &d = defs[size_t(keyCols[size_t(i)])];
        out << coerceToField(d.type, d.size, vals[i]);
    }
    return out;
}

Table::Where Table::baseWhere() const
{
    Where w;
    w.add(rowCondition_);
    if (rangeActive_) {
        if (keyCols_.empty())
            throw DbError(QStringLiteral("A range needs an index on %1.").arg(tableName_));
        Params p;
        const QVariantList s = coerceKey(defs_, keyCols_, rangeStart_);
        const QVariantList e = coerceKey(defs_, keyCols_, rangeEnd_);
        QString a = tupleCondition(connection(), effectiveRangeFields(int(s.size())), s, QStringLiteral(">="), QStringLiteral("zrs"), p, keyDesc_);
        QString b = tupleCondition(connection(), effectiveRangeFields(int(e.size())), e, QStringLiteral("<="), QStringLiteral("zre"), p, keyDesc_);
        w.add(a, p);
        w.add(b);
    }
    if (master_ && master_->isActive()) {
        Params p;
        QStringList conds;
        for (int i = 0; i < masterFields_.size() && i < detailFields_.size(); ++i) {
            const Field *df = findField(detailFields_[i]);
            const QVariant mv = master_->fieldByName(masterFields_[i]).value();
            const QString col = connection().quoteIdent(df ? df->name() : detailFields_[i]);
            // No master row: the detail shows nothing.
            if (master_->isEmpty()) {
                conds << QStringLiteral("1 = 0");
                break;
            }
            if (mv.isNull()) {
                conds << col + QStringLiteral(" IS NULL");
            } else {
                const QString name = QStringLiteral("zm") + QString::number(i);
                conds << col + QStringLiteral(" = :") + name;
                p.insert(name, df ? coerceToField(df->type(), df->size(), mv) : mv);
            }
        }
        w.add(conds.join(QStringLiteral(" AND ")), p);
    }
    const QString f = filterExpression();
    if (!f.trimmed().isEmpty())
        w.add(connection().translate(f));
    return w;
}

Table::Where Table::keyCompare(const Row &r, bool after) const
{
    Where w;
    QStringList cols = effectiveRangeFields(int(keyCols_.size()));
    cols << QLatin1String(RecNoColumn);
    QVariantList vals = keyOf(r);
    vals << r.recNo;
    Params p;
    w.add(tupleCondition(connection(), cols, vals, after ? QStringLiteral(">") : QStringLiteral("<"), QStringLiteral("zk"), p, keyDesc_), p);
    return w;
}

QVariantList Table::keyOf(const Row &r) const
{
    QVariantList out;
    for (int c : keyCols_)
        out << r.values.value(c);
    return out;
}

DataSet::Row Table::readRow(const RowReader &rows) const
{
    Row r;
    r.recNo = rows.value(0).toLongLong();
    r.values.reserve(qsizetype(defs_.size()));
    for (int i = 0; i < int(defs_.size()); ++i)
        r.values << rows.fieldValue(i + 1, defs_[size_t(i)].type);
    return r;
}

std::vector<DataSet::Row> Table::runSelect(const QString &where, const Params &params, const QString &order, int limit, qint64 offset)
{
    QString sql = QStringLiteral("SELECT %1 FROM %2").arg(selectList(), connection().quoteIdent(physicalName()));
    if (!where.isEmpty())
        sql += QStringLiteral(" WHERE ") + where;
    if (!order.isEmpty())
        sql += QStringLiteral(" ORDER BY ") + order;
    if (limit > 0)
        sql += QStringLiteral(" LIMIT %1").arg(limit);
    if (offset > 0)
        sql += QStringLiteral(" OFFSET %1").arg(offset);
    std::vector<Row> rows;
    RowReader reader(connection(), sql, params, sql);
    while (reader.next())
        rows.push_back(readRow(reader));
    connection().noteRowsRead(rows.size());
    return rows;
}

std::vector<DataSet::Row> Table::fetchFirst(int n)
{
    Where w = baseWhere();
    return runSelect(w.sql, w.params, orderBy(false), n);
}

std::vector<DataSet::Row> Table::fetchLast(int n)
{
    Where w = baseWhere();
    std::vector<Row> rows = runSelect(w.sql, w.params, orderBy(true), n);
    std::reverse(rows.begin(), rows.end());
    return rows;
}

std::vector<DataSet::Row> Table::fetchAfter(const Row &r, int n)
{
    Where w = baseWhere();
    Where k = keyCompare(r, true);
    w.add(k.sql, k.params);
    return runSelect(w.sql, w.params, orderBy(false), n);
}

std::vector<DataSet::Row> Table::fetchBefore(const Row &r, int n)
{
    Where w = baseWhere();
    Where k = keyCompare(r, false);
    w.add(k.sql, k.params);
    std::vector<Row> rows = runSelect(w.sql, w.params, orderBy(true), n);
    std::reverse(rows.begin(), rows.end());
    return rows;
}

std::vector<DataSet::Row> Table::fetchAt(qint64 offset, int n)
{
    Where w = baseWhere();
    return runSelect(w.sql, w.params, orderBy(false), n, offset);
}

std::optional<DataSet::Row> Table::fetchBookmark(Bookmark b)
{
    Where w = baseWhere();
    w.add(QLatin1String(RecNoColumn) + QStringLiteral(" = :zbm"), {{QStringLiteral("zbm"), b}});
    std::vector<Row> rows = runSelect(w.sql, w.params, {}, 1);
    if (rows.empty())
        return std::nullopt;
    return rows.front();
}

qint64 Table::countRows()
{
    Where w = baseWhere();
    QString sql = QStringLiteral("SELECT COUNT(*) FROM %1").arg(connection().quoteIdent(physicalName()));
    if (!w.sql.isEmpty())
        sql += QStringLiteral(" WHERE ") + w.sql;
    QSqlQuery q = connection().prepareCached(sql, w.params);
    connection().execNative(q, sql);
    const qint64 n = q.next() ? q.value(0).toLongLong() : 0;
    q.finish();
    return n;
}

qint64 Table::countBefore(const Row &r)
{
    Where w = baseWhere();
    Where k = keyCompare(r, false);
    w.add(k.sql, k.params);
    QString sql = QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2").arg(connection().quoteIdent(physicalName()), w.sql);
    QSqlQuery q = connection().prepareCached(sql, w.params);
    connection().execNative(q, sql);
    const qint64 n = q.next() ? q.value(0).toLongLong() : 0;
    q.finish();
    return n;
}

std::optional<DataSet::Row> Table::findFirst(const QStringList &fields, const QVariantList &values, LocateOptions opt)
{
    Where w = baseWhere();
    Params p;
    QStringList conds;
    for (int i = 0; i < fields.size(); ++i) {
        auto it = std::find_if(defs_.begin(), defs_.end(),
                               [&](const FieldDef &d) { return d.name.compare(fields[i], Qt::CaseInsensitive) == 0; });
        if (it == defs_.end())
            throw DbError(QStringLiteral("Field %1 not found.").arg(fields[i]));
        const QString col = connection().quoteIdent(it->name);
        const QVariant v = coerceToField(it->type, 0, values.value(i));
        const QString name = QStringLiteral("zf") + QString::number(i);
        if (v.isNull()) {
            conds << col + QStringLiteral(" IS NULL");
            continue;
        }
        const bool text = it->type == FieldType::String || it->type == FieldType::Memo;
        if (text && opt.partialKey) {
            const QString s = v.toString();
            QString lhs = QStringLiteral("SUBSTR(%1, 1, %2)").arg(col).arg(s.size());
            conds << (opt.caseInsensitive ? QStringLiteral("%1 = %2").arg(connection().upperExpr(lhs),
                                                                          connection().upperExpr(QLatin1Char(':') + name))
                                          : QStringLiteral("%1 = :%2").arg(lhs, name));
        } else if (text && opt.caseInsensitive) {
            conds << QStringLiteral("%1 = %2").arg(connection().upperExpr(col), connection().upperExpr(QLatin1Char(':') + name));
        } else {
            conds << QStringLiteral("%1 = :%2").arg(col, name);
        }
        p.insert(name, v);
    }
    w.add(conds.join(QStringLiteral(" AND ")), p);
    std::vector<Row> rows = runSelect(w.sql, w.params, orderBy(false), 1);
    if (rows.empty())
        return std::nullopt;
    return rows.front();
}

bool Table::findKey(const QVariantList &values)
{
    if (keyCols_.empty())
        throw DbError(QStringLiteral("FindKey needs an index on %1.").arg(tableName_));
    QStringList names;
    for (int i = 0; i < values.size() && i < int(keyCols_.size()); ++i)
        names << defs_[size_t(keyCols_[size_t(i)])].name;
    return locate(names.join(QLatin1Char(';')), values);
}

void Table::findNearest(const QVariantList &values)
{
    checkBrowseMode();
    if (keyCols_.empty())
        throw DbError(QStringLiteral("FindNearest needs an index on %1.").arg(tableName_));
    const QVariantList key = coerceKey(defs_, keyCols_, values);
    Where w = baseWhere();
    Params p;
    w.add(tupleCondition(connection(), effectiveRangeFields(int(key.size())), key, QStringLiteral(">="), QStringLiteral("zn"), p, keyDesc_), p);
    std::vector<Row> rows = filterRows(runSelect(w.sql, w.params, orderBy(false), 1));
    if (rows.empty()) {
        last();
        return;
    }
    positionOn(rows.front());
}

void Table::setRange(const QVariantList &start, const QVariantList &end)
{
    checkBrowseMode();
    rangeActive_ = true;
    rangeStart_ = start;
    rangeEnd_ = end;
    if (isActive()) {
        first();
        emit dataChanged();
    }
}

void Table::cancelRange()
{
    checkBrowseMode();
    if (!rangeActive_)
        return;
    rangeActive_ = false;
    if (isActive()) {
        first();
        emit dataChanged();
    }
}

void Table::emptyTable()
{
    checkBrowseMode();
    connection().execute(QStringLiteral("DELETE FROM %1").arg(connection().quoteIdent(physicalName())));
    if (isActive()) {
        first();
        emit dataChanged();
    }
}

void Table::insertRow(Row &r)
{
    // Columns with a value; a missing auto-increment value is generated. The
    // prepared statement is kept while the set of columns stays the same.
    QByteArray signature(qsizetype(defs_.size()), '1');
    for (int i = 0; i < int(defs_.size()); ++i)
        if (defs_[size_t(i)].type == FieldType::AutoInc && r.values[i].isNull())
            signature[i] = '0';
    const bool pg = connection().backend() == Backend::PostgreSQL;
    if (!insertStmt_ || insertSignature_ != signature) {
        insertStmt_.reset();
        QStringList cols, ph;
        for (int i = 0; i < int(defs_.size()); ++i) {
            if (signature[i] == '0')
                continue;
            cols << connection().quoteIdent(defs_[size_t(i)].name);
            ph << QStringLiteral("?");
        }
        QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                          .arg(connection().quoteIdent(physicalName()), cols.join(QStringLiteral(", ")), ph.join(QStringLiteral(", ")));
        if (cols.isEmpty())
            sql = QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(connection().quoteIdent(physicalName()));
        if (pg)
            sql += QStringLiteral(" RETURNING ") + QLatin1String(RecNoColumn);
        insertStmt_.emplace(connection().prepareNative(sql));
        insertSignature_ = signature;
        insertSql_ = sql;
    }
    QSqlQuery &q = *insertStmt_;
    int pos = 0;
    for (int i = 0; i < int(defs_.size()); ++i)
        if (signature[i] == '1')
            q.bindValue(pos++, connection().toDbValue(r.values[i]));
    connection().execNative(q, insertSql_);
    if (pg) {
        if (q.next())
            r.recNo = q.value(0).toLongLong();
        q.finish();
    } else {
        r.recNo = q.lastInsertId().toLongLong();
    }
    connection().noteTrackedChange();
    if (hasGenerated_) {
        Where w;
        w.add(QLatin1String(RecNoColumn) + QStringLiteral(" = :zbm"), {{QStringLiteral("zbm"), r.recNo}});
        std::vector<Row> rows = runSelect(w.sql, w.params, {}, 1);
        if (!rows.empty())
            r.values = rows.front().values;
    }
}

void Table::updateRow(const Row &oldRow, Row &r)
{
    updateByRecNo(connection(), physicalName(), defs_, oldRow.values, r.values, r.recNo);
}

void Table::deleteRow(const Row &r)
{
    deleteByRecNo(connection(), physicalName(), r.recNo);
}

void Table::masterChanged()
{
}

} // namespace zarn::db

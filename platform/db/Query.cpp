#include "zarn/db/Query.h"
#include "zarn/db/Rows.h"
#include "Internal.h"
#include "RowReader.h"
#include "zarn/db/Procedures.h"

#include <QRegularExpression>
#include <algorithm>
#include <atomic>
#include <QSqlField>
#include <QSqlRecord>

namespace zarn::db {

namespace {

// Rows read in the first go on PostgreSQL, whose client cannot keep a
// half-read result while other statements run on the same connection.
constexpr int FirstPage = 64;
// The most rows a first page grows to once results of its statement have been
// read to their end (a long document's lines, opened one after another).
constexpr qint64 LargestFirstPage = 4096;

// The outer select list: between the first SELECT and its own FROM.
QString outerSelectList(const QString &sql)
{
    static const QRegularExpression select(QStringLiteral("\\bSELECT\\b"), QRegularExpression::CaseInsensitiveOption);
    const auto m = select.match(sql);
    if (!m.hasMatch())
        return {};
    int depth = 0;
    for (int i = int(m.capturedEnd()); i < sql.size(); ++i) {
        const QChar c = sql.at(i);
        if (c == QLatin1Char('('))
            ++depth;
        else if (c == QLatin1Char(')'))
            --depth;
        else if (depth == 0 && sql.mid(i, 4).compare(QLatin1String("FROM"), Qt::CaseInsensitive) == 0
                 && (i == 0 || !sql.at(i - 1).isLetterOrNumber()) && (i + 4 >= sql.size() || !sql.at(i + 4).isLetterOrNumber()))
            return sql.mid(m.capturedEnd(), i - m.capturedEnd());
    }
    return {};
}

// The table a qualifier names: an alias given in the statement, else the
// table itself.
const TableDef *qualifiedTable(const QString &sql, const QString &qualifier)
{
    const QRegularExpression aliased(QStringLiteral("([A-Za-z_#][A-Za-z0-9_#]*)[\\]\"]?\\s+(?:AS\\s+)?")
                                         + QRegularExpression::escape(qualifier) + QStringLiteral("\\b"),
                                     QRegularExpression::CaseInsensitiveOption);
    for (auto it = aliased.globalMatch(sql); it.hasNext();)
        if (const TableDef *t = SchemaRegistry::instance().find(it.next().captured(1)))
            return t;
    return SchemaRegistry::instance().find(qualifier);
}

// Result columns the select list takes whole from a qualified column
// ("o.FEDTAX", "o.FEDTAX AS TAX"): typed from that table, whichever table
// the statement names first.
QHash<QString, FieldDef> qualifiedColumns(const QString &sql)
{
    static const QRegularExpression item(
        QStringLiteral("(?:^|[\\s,])([A-Za-z_#][A-Za-z0-9_#]*)\\s*\\.\\s*[\\[\"]?([A-Za-z_#][A-Za-z0-9_#]*)[\\]\"]?"
                       "(?:\\s+AS\\s+[\\[\"]?([A-Za-z_#][A-Za-z0-9_#]*)[\\]\"]?)?\\s*(?=,|$)"),
        QRegularExpression::CaseInsensitiveOption);
    QHash<QString, FieldDef> found;
    const QString list = outerSelectList(sql);
    for (auto it = item.globalMatch(list); it.hasNext();) {
        const auto m = it.next();
        const TableDef *t = qualifiedTable(sql, m.captured(1));
        const FieldDef *f = t ? t->field(m.captured(2)) : nullptr;
        if (!f)
            continue;
        const QString name = m.captured(3).isEmpty() ? m.captured(2) : m.captured(3);
        found.insert(name.toUpper(), *f);
    }
    return found;
}

// Declared type of a result column: from the tables the statement names.
std::optional<FieldDef> declaredField(const QString &sql, const QString &column,
                                      const QHash<QString, FieldDef> &qualified)
{
    if (const auto q = qualified.constFind(column.toUpper()); q != qualified.constEnd())
        return *q;
    // The tables the statement reads come first, so that a column named like
    // a table ("SELECT Type, Item FROM ItemCuts") is typed from the table it
    // is read from; "FROM A a, B b" and "FROM (A a JOIN B b ...)" name both.
    static const QRegularExpression source(
        QStringLiteral("\\b(?:FROM|JOIN)[\\s(]+([^;()]*?)(?=\\b(?:WHERE|GROUP|ORDER|HAVING|UNION|LEFT|RIGHT|INNER|OUTER|FULL|"
                       "CROSS|JOIN|ON|LIMIT|SET)\\b|[;()]|$)"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression firstName(QStringLiteral("^\\s*[\\[\"]?([A-Za-z_#][A-Za-z0-9_]*)"));
    for (auto s = source.globalMatch(sql); s.hasNext();) {
        for (const QString &part : s.next().captured(1).split(QLatin1Char(','))) {
            const auto name = firstName.match(part);
            if (!name.hasMatch())
                continue;
            if (const TableDef *t = SchemaRegistry::instance().find(name.captured(1)))
                if (const FieldDef *f = t->field(column))
                    return *f;
        }
    }
    static const QRegularExpression word(QStringLiteral("[A-Za-z_][A-Za-z0-9_]*"));
    auto it = word.globalMatch(sql);
    QStringList seen;
    while (it.hasNext()) {
        const QString w = it.next().captured(0);
        if (seen.contains(w, Qt::CaseInsensitive))
            continue;
        seen << w;
        if (const TableDef *t = SchemaRegistry::instance().find(w))
            if (const FieldDef *f = t->field(column))
                return *f;
    }
    return std::nullopt;
}

// The statement without a trailing ORDER BY at the outer level: counting
// needs no sort.
QString withoutOuterOrderBy(const QString &sql)
{
    int depth = 0;
    int orderAt = -1;
    QChar quote;
    for (int i = 0; i < sql.size(); ++i) {
        const QChar c = sql[i];
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            continue;
        }
        if (c == QLatin1Char('\'') || c == QLatin1Char('"'))
            quote = c;
        else if (c == QLatin1Char('('))
            ++depth;
        else if (c == QLatin1Char(')'))
            --depth;
        else if (depth == 0 && sql.mid(i, 8).compare(QLatin1String("ORDER BY"), Qt::CaseInsensitive) == 0 &&
                 (i == 0 || !sql[i - 1].isLetterOrNumber()))
            orderAt = i;
        else if (depth == 0 && orderAt >= 0 && (sql.mid(i, 5).compare(QLatin1String("LIMIT"), Qt::CaseInsensitive) == 0 ||
                                                sql.mid(i, 6).compare(QLatin1String("OFFSET"), Qt::CaseInsensitive) == 0))
            return sql; // a limited result counts what the limit keeps
    }
    return orderAt < 0 ? sql : sql.left(orderAt);
}

// The plain columns of the outer ORDER BY ("a.X DESC, Y", where each may say
// where nulls go), as names and whether descending; nothing when the order is
// anything else (expressions, a limit after it) or there is none.
std::optional<std::vector<std::pair<QString, bool>>> outerOrderColumns(const QString &sql)
{
    const QString rest = withoutOuterOrderBy(sql);
    if (rest.size() == sql.size())
        return std::nullopt;
    QString order = sql.mid(rest.size() + 8).trimmed();
    while (order.endsWith(QLatin1Char(';')))
        order.chop(1);
    if (order.contains(QLatin1Char('(')) || order.contains(QLatin1Char('\'')))
        return std::nullopt;
    static const QRegularExpression item(
        QStringLiteral("^\\s*(?:[\"\\[]?[A-Za-z_#][A-Za-z0-9_#]*[\"\\]]?\\s*\\.\\s*)?[\"\\[]?([A-Za-z_#][A-Za-z0-9_#]*)[\"\\]]?"
                       "(?:\\s+(ASC|DESC))?(?:\\s+NULLS\\s+(?:FIRST|LAST))?\\s*$"),
        QRegularExpression::CaseInsensitiveOption);
    std::vector<std::pair<QString, bool>> out;
    for (const QString &part : order.split(QLatin1Char(','))) {
        const auto m = item.match(part);
        if (!m.hasMatch())
            return std::nullopt;
        out.emplace_back(m.captured(1), m.captured(2).compare(QLatin1String("DESC"), Qt::CaseInsensitive) == 0);
    }
    return out;
}

// The three above, kept per statement text (TextMemo).
QHash<QString, FieldDef> keptQualifiedColumns(const QString &sql)
{
    thread_local TextMemo<QHash<QString, FieldDef>> kept;
    return kept.get(sql, [&] { return qualifiedColumns(sql); });
}

std::optional<FieldDef> keptDeclaredField(const QString &sql, const QString &column, const QHash<QString, FieldDef> &qualified)
{
    thread_local TextMemo<std::optional<FieldDef>> kept;
    return kept.get(sql + QChar(0) + column, [&] { return declaredField(sql, column, qualified); });
}

std::optional<std::vector<std::pair<QString, bool>>> keptOuterOrderColumns(const QString &sql)
{
    thread_local TextMemo<std::optional<std::vector<std::pair<QString, bool>>>> kept;
    return kept.get(sql, [&] { return outerOrderColumns(sql); });
}

// How two values of an order column compare where every backend orders them
// alike: numbers, money and dates; nothing for text (collations differ) and nulls.
std::optional<int> compareOrderValues(const QVariant &a, const QVariant &b)
{
    if (a.isNull() || b.isNull())
        return std::nullopt;
    const auto numeric = [](const QVariant &v) {
        switch (v.typeId()) {
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Double:
            return true;
        default:
            return v.userType() == qMetaTypeId<Money>();
        }
    };
    const auto sign = [](auto x, auto y) { return x < y ? -1 : (y < x ? 1 : 0); };
    if (numeric(a) && numeric(b)) {
        const auto wide = [](const QVariant &v) { return v.userType() == qMetaTypeId<Money>() ? v.value<Money>().toDouble() : v.toDouble(); };
        if (a.typeId() != QMetaType::Double && b.typeId() != QMetaType::Double && a.userType() != qMetaTypeId<Money>()
            && b.userType() != qMetaTypeId<Money>())
            return sign(a.toLongLong(), b.toLongLong());
        return sign(wide(a), wide(b));
    }
    if (a.typeId() == QMetaType::QDate && b.typeId() == QMetaType::QDate)
        return sign(a.toDate(), b.toDate());
    if (a.typeId() == QMetaType::QDateTime && b.typeId() == QMetaType::QDateTime)
        return sign(a.toDateTime(), b.toDateTime());
    return std::nullopt;
}

// The statement as it counts: a plain select's own columns (and the
// sub-queries among them) are not needed to count its rows, so they give way
// to a constant. A select whose columns decide its rows (DISTINCT, grouping,
// an aggregate, a window, a compound) stays as it is.
QString countingSelect(const QString &sql)
{
    static const QRegularExpression head(QStringLiteral("^\\s*SELECT\\s+"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression decides(
        QStringLiteral("\\b(DISTINCT|GROUP\\s+BY|HAVING|UNION|INTERSECT|EXCEPT|OVER|COUNT|SUM|MIN|MAX|AVG|TOTAL|"
                       "GROUP_CONCAT|STRING_AGG|ARRAY_AGG|BOOL_AND|BOOL_OR|EVERY)\\b"),
        QRegularExpression::CaseInsensitiveOption);
    const auto m = head.match(sql);
    if (!m.hasMatch())
        return sql;
    // The outer level only: quoted texts and bracketed parts blanked.
    QString outer = sql;
    int depth = 0;
    QChar quote;
    int fromAt = -1;
    for (int i = 0; i < sql.size(); ++i) {
        const QChar c = sql[i];
        const bool inside = !quote.isNull() || depth > 0;
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            quote = c;
        } else if (c == QLatin1Char('(')) {
            ++depth;
        } else if (c == QLatin1Char(')')) {
            --depth;
        } else if (depth == 0 && fromAt < 0 && i >= m.capturedEnd() &&
                   sql.mid(i, 4).compare(QLatin1String("FROM"), Qt::CaseInsensitive) == 0 && !sql[i - 1].isLetterOrNumber() &&
                   (i + 4 >= sql.size() || !sql[i + 4].isLetterOrNumber())) {
            fromAt = i;
        }
        if (inside || c == QLatin1Char('(') || c == QLatin1Char(')'))
            outer[i] = QLatin1Char(' ');
    }
    if (fromAt < 0 || outer.contains(decides))
        return sql;
    return sql.left(m.capturedEnd()) + QStringLiteral("1 ") + sql.mid(fromAt);
}

} // namespace

namespace {
std::atomic<quint64> nativeRows{0};
} // namespace

quint64 Query::rowsReadNatively()
{
    return nativeRows;
}

quint64 Query::valuesConvertedGenerally()
{
    return RowReader::valuesConvertedGenerally();
}

Query::Query(ConnectionPtr con, const QString &sql, QObject *parent) : DataSet(std::move(con), parent), sql_(sql) {}

Query::~Query()
{
    dropStream();
}

void Query::dropStream()
{
    // The statement is shared with the connection's prepared ones: let go,
    // it is free for the next reader.
    reader_.reset();
    if (const ConnectionPtr con = connectionPtr())
        con->removeOpenResult(this);
}

void Query::runStream(const QString &nativeSql)
{
    dropStream();
    lastJoined_.clear();
    // PostgreSQL's client hands over the whole result at once, a snapshot no
    // later statement on the connection disturbs; streamed row by row it
    // would be lost to the next statement the walk's own rules run.
    reader_ = std::make_unique<RowReader>(connection(), nativeSql, boundParams(), sql_);
    // A result read lazily lets go of its statement when the connection must
    // write over a newer view of the dataset; readUpTo then reads on.
    if (connection().backend() == Backend::SQLite)
        connection().addOpenResult(this, [this] { reader_.reset(); });
}

void Query::setSql(const QString &sql)
{
    if (isActive())
        close();
    sql_ = sql;
    execStmt_.reset();
}

void Query::setParam(const QString &name, const QVariant &value)
{
    QString n = name.startsWith(QLatin1Char(':')) ? name.mid(1) : name;
    params_.insert(n, value);
}

Params Query::boundParams() const
{
    Params p = params_;
    if (master_ && master_->isActive()) {
        for (int i = 0; i < masterFields_.size(); ++i) {
            const QString param = i < detailFields_.size() ? detailFields_[i] : masterFields_[i];
            p.insert(param, master_->isEmpty() ? QVariant() : master_->fieldByName(masterFields_[i]).value());
        }
    }
    return p;
}

int Query::execSql()
{
    QString name;
    QStringList args;
    if (parseProcedureCall(sql_, name, args))
        return connection().execute(sql_, boundParams());
    // The same statement run again keeps its prepared form.
    if (!execStmt_ || execSql_ != sql_) {
        execStmt_.reset();
        execStmt_.emplace(connection().prepareNative(connection().translate(sql_)));
        execSql_ = sql_;
    }
    QSqlQuery &q = *execStmt_;
    const Params p = boundParams();
    for (auto it = p.begin(); it != p.end(); ++it)
        q.bindValue(QLatin1Char(':') + it.key(), connection().toDbValue(it.value()));
    connection().execNative(q, sql_);
    const int n = q.isSelect() ? 0 : q.numRowsAffected();
    connection().noteTrackedChange();
    return n;
}

QString Query::nativeSelect() const
{
    if (nativeCon_ == &connection() && nativeLive_ == live_ && nativeOf_ == sql_) {
        liveTable_ = nativeLiveTable_;
        return native_;
    }
    const QString plain = liveSelect();
    QString native = plain;
    // The joined row's columns come beside the row's own, in the same order
    // of rows: the plain select stands as a whole, the order said again
    // outside it.
    if (joined_ && live_ && !liveTable_.isEmpty()) {
        const QString rest = withoutOuterOrderBy(plain);
        const auto order = outerOrderColumns(plain);
        if (order && !order->empty()) {
            const Connection &con = connection();
            QStringList cols{con.quoteIdent(joined_->defs.front().name) + QStringLiteral(" AS zj_key")};
            for (int i = 1; i < int(joined_->defs.size()); ++i)
                cols << con.quoteIdent(joined_->defs[size_t(i)].name) + QStringLiteral(" AS zj_") + QString::number(i);
            // The order as written where it names no table (the joined
            // columns' names are all their own), else by the rows' names.
            QString orderBy = plain.mid(rest.size()).trimmed();
            while (orderBy.endsWith(QLatin1Char(';')))
                orderBy.chop(1);
            if (orderBy.contains(QLatin1Char('.'))) {
                QStringList by;
                for (const auto &[name, descending] : *order)
                    by << QStringLiteral("zl.") + con.quoteIdent(name) + (descending ? QStringLiteral(" DESC") : QString());
                orderBy = QStringLiteral("ORDER BY ") + by.join(QStringLiteral(", "));
            }
            native = QStringLiteral("SELECT zl.*, zj.* FROM (") + rest + QStringLiteral(") zl LEFT JOIN (SELECT ")
                     + cols.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") + con.quoteIdent(joined_->table)
                     + QStringLiteral(") zj ON zj.zj_key = zl.") + con.quoteIdent(joined_->on) + QLatin1Char(' ') + orderBy;
        }
    }
    nativeCon_ = &connection();
    nativeLive_ = live_;
    nativeOf_ = sql_;
    native_ = native;
    nativePlain_ = plain;
    nativeLiveTable_ = liveTable_;
    return native;
}

void Query::setJoinedRow(const QString &table, const QString &keyField, const QString &onField, const QStringList &columns)
{
    if (isActive())
        close();
    const TableDef *def = SchemaRegistry::instance().find(table);
    if (!def)
        throw DbError(QStringLiteral("Table %1 is not declared.").arg(table));
    // One row at most for each of this query's rows: a unique index over
    // every row holds the key.
    if (!def->isUniqueKey({keyField}))
        throw DbError(QStringLiteral("No unique index of %1 holds %2 alone.").arg(def->name, keyField));
    Joined j;
    j.table = def->name;
    j.on = onField;
    j.columns = columns;
    for (const QString &name : QStringList{keyField} + columns) {
        const FieldDef *f = def->field(name);
        if (!f)
            throw DbError(QStringLiteral("Field %1 is not a field of %2.").arg(name, def->name));
        j.defs.push_back(*f);
        j.watched << f->name.toUpper();
    }
    j.key = j.defs.front().name;
    joined_ = std::move(j);
    nativeCon_ = nullptr; // the select is made again
}

bool Query::joinedOfAll(const std::function<void(const QVariantList &)> &each, quint64 *step) const
{
    if (!isActive() || !joined_ || joinedCols_.empty() || !streamDone_ || reader_ || dropped_ > 0
        || connection().changedSince(joinedStep_, joined_->table.toUpper(), joined_->watched))
        return false;
    for (const Row &r : cache_)
        if (r.joined.size() != qsizetype(joinedCols_.size()))
            return false;
    for (const Row &r : cache_)
        each(r.joined);
    if (step)
        *step = joinedStep_;
    return true;
}

const QVariantList *Query::joinedOfCurrent() const
{
    if (!joined_ || joinedCols_.empty() || connection().changedSince(joinedStep_, joined_->table.toUpper(), joined_->watched))
        return nullptr;
    const Row *r = currentRow();
    return r && r->joined.size() == qsizetype(joinedCols_.size()) ? &r->joined : nullptr;
}

QString Query::liveSelect() const
{
    QString native = connection().translate(sql_);
    liveTable_.clear();
    if (!live_)
        return native;
    // A live query names one table; its record number comes along so that
    // edits can be written back.
    static const QRegularExpression single(
        QStringLiteral("^\\s*SELECT\\s+(DISTINCT\\s+)?(.*?)\\s+FROM\\s+\"?([A-Za-z_][A-Za-z0-9_]*)\"?(\\s+(?:AS\\s+)?(?!WHERE\\b|ORDER\\b|GROUP\\b|LIMIT\\b)([A-Za-z_][A-Za-z0-9_]*))?"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    const auto m = single.match(native);
    if (!m.hasMatch() || !m.captured(1).isEmpty() || native.contains(QRegularExpression(QStringLiteral("\\bJOIN\\b|\\bGROUP\\s+BY\\b|\\bUNION\\b"),
                                                                                         QRegularExpression::CaseInsensitiveOption)))
        throw DbError(QStringLiteral("A live query must select from one table."), sql_);
    liveTable_ = m.captured(3);
    const QString qualifier = m.captured(5).isEmpty() ? liveTable_ : m.captured(5);
    native.insert(m.capturedStart(2), qualifier + QLatin1Char('.') + QLatin1String(RecNoColumn) + QStringLiteral(" AS zarn_recno, "));
    return native;
}

void Query::startStream()
{
    cache_.clear();
    dropped_ = 0;
    streamDone_ = false;
    ownWrite_.reset();
    const QString native = nativeSelect();
    if (readTablesOf_ != native) {
        // The joined row is not among what the rows depend on: its columns
        // are trusted only while its table is as read (joinedOfCurrent).
        readTables_ = Connection::tablesNamed(nativePlain_);
        readTablesOf_ = native;
    }
    readStep_ = connection().changeStep();
    joinedStep_ = readStep_;
    const bool pg = connection().backend() == Backend::PostgreSQL;
    // A statement whose results were read past their first page before reads
    // as many rows at once next time (a power of two, so that its texts stay few).
    pgPage_ = FirstPage;
    if (pg && pgWholeOf_ == native && pgWholeRows_ > FirstPage)
        pgPage_ = std::min<qint64>(LargestFirstPage, qNextPowerOfTwo(quint64(pgWholeRows_)));
    // A walk forward keeps no page: the whole result comes in one go and is
    // read on from the client's copy.
    const bool paged = pg && !forwardOnly_;
    // Joined, not filled by arg(): the statement's own text may hold "%1".
    runStream(paged ? QStringLiteral("SELECT * FROM (") + native + QStringLiteral(") zq LIMIT ") + QString::number(pgPage_ + 1)
                    : native);
    pgPaged_ = paged;
}

void Query::openSource(std::vector<FieldDef> &dataFields)
{
    QString name;
    QStringList args;
    if (parseProcedureCall(sql_, name, args)) {
        // A procedure's result set is read at once.
        ProcedureResult r = callProcedure(connection(), sql_, boundParams());
        defs_.clear();
        for (const QString &c : r.columns)
            defs_.push_back({c, FieldType::Memo, 0});
        cache_.clear();
        dropped_ = 0;
        for (int i = 0; i < r.rows.size(); ++i) {
            Row row;
            row.values = r.rows[i];
            row.seq = i;
            cache_.push_back(row);
        }
        reader_.reset();
        streamDone_ = true;
        procResult_ = true;
        dataFields = defs_;
        return;
    }
    procResult_ = false;
    if (forwardOnly_ && live_)
        throw DbError(QStringLiteral("A live query cannot be read forward only: its rows are edited where they stand."), sql_);
    startStream();
    const QSqlRecord rec = reader_->record();
    defs_.clear();
    recNoCol_ = -1;
    columnMap_.clear();
    joinedCols_.clear();
    const bool joining = joined_ && nativeSelect() != nativePlain_;
    std::vector<int> joinedAt(joining ? joined_->defs.size() : 0, -1);
    const QHash<QString, FieldDef> qualified = keptQualifiedColumns(sql_);
    const TableDef *liveDecl = live_ ? SchemaRegistry::instance().find(liveTable_) : nullptr;
    const auto isLiveTableAutoInc = [liveDecl](const QString &column) {
        const FieldDef *f = liveDecl ? liveDecl->field(column) : nullptr;
        return f && f->type == FieldType::AutoInc;
    };
    for (int i = 0; i < rec.count(); ++i) {
        const QSqlField f = rec.field(i);
        if (live_ && f.name().compare(QLatin1String("zarn_recno"), Qt::CaseInsensitive) == 0) {
            recNoCol_ = i;
            continue;
        }
        if (joining && f.name().startsWith(QLatin1String("zj_"), Qt::CaseInsensitive)) {
            const QString which = f.name().mid(3);
            bool number = false;
            const int at = which.compare(QLatin1String("key"), Qt::CaseInsensitive) == 0 ? 0 : which.toInt(&number);
            if ((at == 0 || number) && at >= 0 && at < int(joinedAt.size())) {
                joinedAt[size_t(at)] = i;
                continue;
            }
        }
        // "SELECT *" also returns the record number the layer keeps; it is
        // no field of the row and is never written back.
        if (f.name().compare(QLatin1String(RecNoColumn), Qt::CaseInsensitive) == 0)
            continue;
        FieldDef d{f.name(), fieldTypeOf(f), 0};
        if (auto decl = keptDeclaredField(sql_, f.name(), qualified)) {
            // A live query's own auto-increment column stays one, so that a
            // new row leaves it to the database; elsewhere it is a number.
            d.type = decl->type == FieldType::AutoInc && !isLiveTableAutoInc(decl->name) ? FieldType::Integer : decl->type;
            d.size = decl->size;
            d.name = f.name();
            if (live_)
                d.name = decl->name;
        }
        defs_.push_back(d);
        columnMap_.push_back(i);
    }
    if (joining && std::none_of(joinedAt.begin(), joinedAt.end(), [](int c) { return c < 0; }))
        joinedCols_ = std::move(joinedAt);
    dataFields = defs_;
    orderKey_.clear();
    if (const auto order = keptOuterOrderColumns(nativeSelect())) {
        for (const auto &[name, descending] : *order) {
            const auto def = std::find_if(defs_.begin(), defs_.end(),
                                          [&](const FieldDef &d) { return d.name.compare(name, Qt::CaseInsensitive) == 0; });
            if (def == defs_.end()) {
                orderKey_.clear();
                break;
            }
            orderKey_.emplace_back(int(def - defs_.begin()), descending);
        }
    }
    readPgPage();
}

// PostgreSQL: the first page comes whole in one result and is read at once,
// leaving the statement free for the next reader.
void Query::readPgPage()
{
    if (!pgPaged_ || !reader_)
        return;
    while (streamNext())
        cache_.push_back(readStreamRow());
    dropStream();
    if (qint64(cache_.size()) <= pgPage_) {
        pgPaged_ = false;
        streamDone_ = true;
    }
}

bool Query::sameRow(const Row &a, const Row &b)
{
    if (a.recNo != b.recNo || a.values.size() != b.values.size())
        return false;
    for (qsizetype i = 0; i < a.values.size(); ++i)
        if (a.values[i].isNull() != b.values[i].isNull() || a.values[i] != b.values[i])
            return false;
    return true;
}

bool Query::tiesInOrder(const Row &a, const Row &b) const
{
    return !orderKey_.empty() && std::all_of(orderKey_.begin(), orderKey_.end(), [&](const auto &key) {
        const QVariant &x = a.values.value(key.first);
        const QVariant &y = b.values.value(key.first);
        return x.isNull() == y.isNull() && (x.isNull() || x == y);
    });
}

void Query::readPgRest()
{
    const QString native = nativeSelect();
    const qint64 last = qint64(cache_.size()) - 1;
    // The rest in one statement, from the last row read on. That row read
    // again alike tells that no row before it came or went meanwhile; the one
    // after it ordered strictly after it, that no tie between them could fall
    // on either side in another sort of the same rows.
    if (!orderKey_.empty()) {
        runStream(QStringLiteral("SELECT * FROM (") + native + QStringLiteral(") zq OFFSET ") + QString::number(last));
        std::vector<Row> rest;
        while (streamNext())
            rest.push_back(readRowOf(*reader_, last + qint64(rest.size())));
        dropStream();
        if (!rest.empty() && sameRow(rest.front(), cache_.back()) && (rest.size() == 1 || !tiesInOrder(rest[1], rest.front()))) {
            for (size_t i = 1; i < rest.size(); ++i)
                cache_.push_back(std::move(rest[i]));
            streamDone_ = true;
            pgWholeOf_ = native;
            pgWholeRows_ = qint64(cache_.size());
            return;
        }
    }
    // The whole result again, each row not read yet taken once: those after
    // the last row read, and those tied with it in the order. A row another
    // user wrote before it meanwhile shows at the next read. A result of no
    // known order may come back in another (a changed row moves on the
    // server): each row not read yet is taken wherever it comes.
    runStream(native);
    std::vector<Row> all;
    while (streamNext())
        all.push_back(readRowOf(*reader_, qint64(all.size())));
    dropStream();
    const Row lastRead = cache_.back();
    const auto bucket = [](const Row &r) { return QString::number(r.recNo) + QLatin1Char('|') + r.values.value(0).toString(); };
    QMultiHash<QString, size_t> unmatched; // rows read, not yet found again
    for (size_t i = 0; i < cache_.size(); ++i)
        unmatched.insert(bucket(cache_[i]), i);
    auto lastAt = std::find_if(all.begin(), all.end(), [&](const Row &r) { return sameRow(r, lastRead); });
    const qsizetype lastIndex = lastAt != all.end() ? lastAt - all.begin()
                                                    : std::min<qsizetype>(qsizetype(all.size()), qsizetype(cache_.size())) - 1;
    for (qsizetype i = 0; i < qsizetype(all.size()); ++i) {
        Row &r = all[size_t(i)];
        const QString key = bucket(r);
        bool readBefore = false;
        for (auto it = unmatched.find(key); it != unmatched.end() && it.key() == key; ++it)
            if (sameRow(cache_[it.value()], r)) {
                unmatched.erase(it);
                readBefore = true;
                break;
            }
        if (readBefore || (i <= lastIndex && !orderKey_.empty() && !tiesInOrder(r, lastRead)))
            continue;
        r.seq = qint64(cache_.size());
        cache_.push_back(std::move(r));
    }
    streamDone_ = true;
    pgWholeOf_ = native;
    pgWholeRows_ = qint64(cache_.size());
}

void Query::closeSource()
{
    dropStream();
    cache_.clear();
    dropped_ = 0;
    streamDone_ = true;
}

void Query::reopenSource()
{
    if (procResult_)
        return;
    startStream();
    readPgPage();
}

bool Query::streamNext()
{
    return reader_ && reader_->next();
}

DataSet::Row Query::readRowOf(const RowReader &q, qint64 seq, bool withJoined)
{
    Row r;
    r.values.reserve(qsizetype(defs_.size()));
    for (int i = 0; i < int(defs_.size()); ++i)
        r.values << q.fieldValue(columnMap_[size_t(i)], defs_[size_t(i)].type);
    if (recNoCol_ >= 0)
        r.recNo = q.value(recNoCol_).toLongLong();
    if (withJoined && !joinedCols_.empty()) {
        QVariant key = q.fieldValue(joinedCols_.front(), joined_->defs.front().type);
        // Read without a copy: the list is shared with the rows that took it.
        if (!key.isNull() && !lastJoined_.isEmpty() && lastJoined_.constFirst() == key) {
            r.joined = lastJoined_;
        } else {
            r.joined.reserve(qsizetype(joinedCols_.size()));
            r.joined << std::move(key);
            for (size_t i = 1; i < joinedCols_.size(); ++i)
                r.joined << q.fieldValue(joinedCols_[i], joined_->defs[i].type);
            lastJoined_ = r.joined;
        }
    }
    r.seq = seq;
    connection().noteRowsRead(1);
    if (q.native())
        ++nativeRows;
    return r;
}

void Query::resumeStream()
{
    runStream(nativeSelect());
    for (qint64 skip = readEnd(); skip > 0 && streamNext();)
        --skip;
}

bool Query::readUpTo(qint64 seq)
{
    while (readEnd() <= seq && !streamDone_) {
        if (reader_ && streamNext()) {
            cache_.push_back(readStreamRow());
            continue;
        }
        if (pgPaged_ && qint64(cache_.size()) > pgPage_) {
            // More than the first page: the rest in one go.
            pgPaged_ = false;
            readPgRest();
            continue;
        }
        if (!reader_ && !pgPaged_) {
            // The statement let go before its end: run it again past the
            // rows already read.
            resumeStream();
            continue;
        }
        streamDone_ = true;
        dropStream();
    }
    return readEnd() > seq;
}

void Query::letGoBefore(qint64 seq)
{
    if (seq <= dropped_)
        return;
    const qint64 gone = std::min<qint64>(seq - dropped_, qint64(cache_.size()));
    cache_.erase(cache_.begin(), cache_.begin() + gone);
    dropped_ += gone;
}

void Query::refuseBehind(qint64 seq, const char *move) const
{
    if (forwardOnly_ && seq < dropped_)
        throw DbError(QStringLiteral("A query read forward only cannot %1: the rows it has left are let go.")
                          .arg(QLatin1String(move)),
                      sql_);
}

std::vector<DataSet::Row> Query::fetchFirst(int n)
{
    // Its first rows again: a walk forward reads the result afresh.
    if (dropped_ > 0)
        startStream();
    readUpTo(n - 1);
    return {cache_.begin(), cache_.begin() + std::min<qint64>(n, qint64(cache_.size()))};
}

std::vector<DataSet::Row> Query::fetchLast(int n)
{
    if (forwardOnly_)
        throw DbError(QStringLiteral("A query read forward only cannot move to its last row."), sql_);
    readUpTo(std::numeric_limits<qint64>::max() - 1);
    const qint64 size = qint64(cache_.size());
    const qint64 from = std::max<qint64>(0, size - n);
    return {cache_.begin() + from, cache_.end()};
}

std::vector<DataSet::Row> Query::fetchAfter(const Row &r, int n)
{
    return fetchAt(r.seq + 1, n);
}

std::vector<DataSet::Row> Query::fetchBefore(const Row &r, int n)
{
    const qint64 to = std::min<qint64>(r.seq, readEnd());
    const qint64 from = std::max<qint64>(0, to - n);
    if (to <= 0)
        return {};
    refuseBehind(from, "move back");
    return {cache_.begin() + (from - dropped_), cache_.begin() + (to - dropped_)};
}

std::vector<DataSet::Row> Query::fetchAt(qint64 offset, int n)
{
    if (offset < 0)
        return {};
    refuseBehind(offset, "move back");
    // The cursor's window holds its own copies of the rows given: walking
    // forward, this query keeps none of them.
    if (forwardOnly_)
        letGoBefore(offset);
    readUpTo(offset + n - 1);
    const qint64 size = readEnd();
    if (offset >= size)
        return {};
    const qint64 end = std::min<qint64>(size, offset + n);
    std::vector<Row> rows(cache_.begin() + (offset - dropped_), cache_.begin() + (end - dropped_));
    if (forwardOnly_)
        letGoBefore(end);
    return rows;
}

std::optional<DataSet::Row> Query::fetchBookmark(Bookmark b)
{
    if (b < 0)
        return std::nullopt;
    refuseBehind(b, "go to a bookmark behind it");
    if (!readUpTo(b))
        return std::nullopt;
    return cache_[size_t(b - dropped_)];
}

qint64 Query::countRows()
{
    if (streamDone_)
        return readEnd();
    const QString sql = QStringLiteral("SELECT COUNT(*) FROM (%1) zq").arg(countingSelect(withoutOuterOrderBy(nativeSelect())));
    // Only the values the counting statement still names are bound.
    Params params;
    const Params all = boundParams();
    for (auto it = all.begin(); it != all.end(); ++it)
        if (sql.contains(QRegularExpression(QStringLiteral(":%1\\b").arg(QRegularExpression::escape(it.key())))))
            params.insert(it.key(), it.value());
    QSqlQuery q = connection().prepareCached(sql, params);
    connection().execNative(q, sql_);
    const qint64 n = q.next() ? q.value(0).toLongLong() : 0;
    q.finish();
    return n;
}

std::optional<DataSet::Row> Query::findFirst(const QStringList &fields, const QVariantList &values, LocateOptions opt)
{
    if (forwardOnly_)
        throw DbError(QStringLiteral("A query read forward only cannot locate a row."), sql_);
    std::vector<int> cols;
    for (const QString &f : fields) {
        int idx = -1;
        for (int i = 0; i < int(defs_.size()); ++i)
            if (defs_[size_t(i)].name.compare(f, Qt::CaseInsensitive) == 0)
                idx = i;
        if (idx < 0)
            throw DbError(QStringLiteral("Field %1 not found.").arg(f));
        cols.push_back(idx);
    }
    for (qint64 s = 0; readUpTo(s); ++s) {
        const Row &r = cache_[size_t(s)];
        bool match = true;
        for (int i = 0; i < int(cols.size()) && match; ++i) {
            const FieldDef &d = defs_[size_t(cols[size_t(i)])];
            const QVariant want = coerceToField(d.type, 0, values.value(i));
            const QVariant &have = r.values[cols[size_t(i)]];
            if (want.isNull() || have.isNull()) {
                match = want.isNull() && have.isNull();
            } else if (d.type == FieldType::String || d.type == FieldType::Memo) {
                QString a = have.toString();
                const QString b = want.toString();
                if (opt.partialKey)
                    a = a.left(b.size());
                match = a.compare(b, opt.caseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive) == 0;
            } else {
                match = have == want;
            }
        }
        if (match)
            return r;
    }
    return std::nullopt;
}

void Query::insertRow(Row &r)
{
    QStringList cols, ph;
    Params p;
    for (int i = 0; i < int(defs_.size()); ++i) {
        if (defs_[size_t(i)].type == FieldType::AutoInc && r.values[i].isNull())
            continue;
        const QString name = QStringLiteral("zi") + QString::number(i);
        cols << connection().quoteIdent(defs_[size_t(i)].name);
        ph << QLatin1Char(':') + name;
        p.insert(name, r.values[i]);
    }
    const bool pg = connection().backend() == Backend::PostgreSQL;
    QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                      .arg(connection().quoteIdent(liveTable_), cols.join(QStringLiteral(", ")), ph.join(QStringLiteral(", ")));
    const bool current = rowsCurrent();
    // Rows kept across the write take the written row from the insert itself
    // where it can tell it: no second round trip to read it back.
    const QString answer = current ? insertAnswer() : QString();
    if (!answer.isEmpty()) {
        sql += QStringLiteral(" RETURNING ") + answer;
        const Params bound = boundParams();
        for (auto it = bound.begin(); it != bound.end(); ++it)
            if (!p.contains(it.key()))
                p.insert(it.key(), it.value());
    } else if (pg) {
        sql += QStringLiteral(" RETURNING ") + QLatin1String(RecNoColumn);
    }
    ownWrite_.reset();
    // The answered row is read as the select's rows are, off the engine.
    QSqlQuery q = RowReader::prepareWhole(connection(), sql, p);
    connection().execNative(q, sql);
    std::optional<Row> answered;
    bool shown = false;
    if (!answer.isEmpty()) {
        RowReader rows(q);
        if (!rows.next())
            throw DbError(QStringLiteral("The insert answered no row."), sql);
        answered = readRowOf(rows, 0, false);
        shown = rows.value(rows.columnCount() - 1).toInt() == 1;
        r.recNo = answered->recNo;
    } else {
        r.recNo = pg ? (q.next() ? q.value(0).toLongLong() : 0) : q.lastInsertId().toLongLong();
    }
    q.finish();
    connection().noteTrackedChange();
    noteOwnWrite(r.recNo, false, current);
    if (!answer.isEmpty()) {
        ownWrite_->answered = true;
        if (shown)
            ownWrite_->answer = std::move(answered);
    }
}

QString Query::insertAnswer() const
{
    const QString native = nativeSelect();
    if (answerOf_ == native && !native.isEmpty())
        return answer_;
    answerOf_ = native;
    answer_.clear();
    if (!live_ || procResult_ || recNoCol_ < 0 || liveTable_.isEmpty())
        return answer_;
    // A trigger that fills a column after the insert (SQLite's auto-increment
    // one) leaves the returned row short of it.
    const TableDef *decl = SchemaRegistry::instance().find(liveTable_);
    if (connection().backend() == Backend::SQLite && decl
        && std::any_of(decl->fields.begin(), decl->fields.end(), [](const FieldDef &f) { return f.type == FieldType::AutoInc; }))
        return answer_;
    // The statement's own columns of its one table, and a condition on that
    // row alone, are what the insert can evaluate as the select would.
    static const QRegularExpression plain(
        QStringLiteral("^\\s*SELECT\\s+(.*?)\\s+FROM\\s+\"?([A-Za-z_][A-Za-z0-9_]*)\"?(?:\\s+WHERE\\s+(.*?))?\\s*;?\\s*$"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    // The joined row rides beside the statement's own columns and is not the
    // insert's to answer: the row's own select is judged, the new row's
    // joined part left for its users to look up.
    const auto m = plain.match(withoutOuterOrderBy(nativePlain_));
    if (!m.hasMatch() || m.captured(2).compare(liveTable_, Qt::CaseInsensitive) != 0)
        return answer_;
    static const QRegularExpression column(QStringLiteral("^\\s*(?:\\*|(?:\"?[A-Za-z_][A-Za-z0-9_]*\"?\\s*\\.\\s*)?\"?[A-Za-z_][A-Za-z0-9_]*\"?"
                                                          "(?:\\s+AS\\s+\"?[A-Za-z_][A-Za-z0-9_]*\"?)?)\\s*$"),
                                           QRegularExpression::CaseInsensitiveOption);
    const QString list = m.captured(1);
    for (const QString &item : list.split(QLatin1Char(',')))
        if (!column.match(item).hasMatch())
            return answer_;
    const QString condition = m.captured(3).trimmed();
    static const QRegularExpression notOfTheRow(
        QStringLiteral("\\b(SELECT|FROM|JOIN|GROUP|HAVING|LIMIT|OFFSET|UNION|INTERSECT|EXCEPT|WINDOW|FOR|OVER)\\b"),
        QRegularExpression::CaseInsensitiveOption);
    if (condition.contains(notOfTheRow))
        return answer_;
    answer_ = list + (condition.isEmpty() ? QStringLiteral(", 1") : QStringLiteral(", CASE WHEN (%1) THEN 1 ELSE 0 END").arg(condition));
    return answer_;
}

void Query::updateRow(const Row &oldRow, Row &r)
{
    const bool current = rowsCurrent();
    ownWrite_.reset();
    updateByRecNo(connection(), liveTable_, defs_, oldRow.values, r.values, r.recNo);
    noteOwnWrite(r.recNo, false, current);
}

void Query::deleteRow(const Row &r)
{
    const bool current = rowsCurrent();
    ownWrite_.reset();
    deleteByRecNo(connection(), liveTable_, r.recNo);
    noteOwnWrite(r.recNo, true, current);
}

bool Query::rowsCurrent() const
{
    return isActive() && !procResult_ && streamDone_ && !reader_ && !orderKey_.empty() && recNoCol_ >= 0
           && !connection().changedSince(readStep_, readTables_);
}

void Query::noteOwnWrite(qint64 recNo, bool deleted, bool rowsWereCurrent)
{
    ownWrite_ = OwnWrite{recNo, deleted, rowsWereCurrent, connection().changeStep(), false, std::nullopt};
}

void Query::renumberFrom(qsizetype at)
{
    for (qsizetype i = at; i < qsizetype(cache_.size()); ++i)
        cache_[size_t(i)].seq = i;
}

std::optional<DataSet::Row> Query::readOneRow(qint64 recNo)
{
    const QString sql = QStringLiteral("SELECT * FROM (%1) zq WHERE zq.zarn_recno = :zarn_rn")
                            .arg(withoutOuterOrderBy(nativeSelect()));
    Params p = boundParams();
    p.insert(QStringLiteral("zarn_rn"), recNo);
    std::optional<Row> row;
    lastJoined_.clear();
    RowReader rows(connection(), sql, p, sql_);
    if (rows.next())
        row = readRowOf(rows, 0);
    return row;
}

qsizetype Query::orderedPosition(const QVariantList &values) const
{
    // Before which row read the values stand: a binary search, whose last
    // steps compare the values with both neighbours of the place found.
    const auto compare = [&](const QVariantList &row) -> std::optional<int> {
        for (const auto &[col, descending] : orderKey_) {
            const std::optional<int> c = compareOrderValues(values.value(col), row.value(col));
            if (!c)
                return std::nullopt;
            if (*c != 0)
                return descending ? -*c : *c;
        }
        return 0;
    };
    qsizetype lo = 0, hi = qsizetype(cache_.size());
    while (lo < hi) {
        const qsizetype mid = lo + (hi - lo) / 2;
        const std::optional<int> c = compare(cache_[size_t(mid)].values);
        if (!c || *c == 0)
            return -1; // the backend's order between equal keys is its own
        if (*c > 0)
            lo = mid + 1;
        else
            hi = mid;
    }
    return lo;
}

bool Query::keepRowsAfter(const OwnWrite &own)
{
    auto at = std::find_if(cache_.begin(), cache_.end(), [&](const Row &r) { return r.recNo == own.recNo; });
    std::optional<Row> now;
    if (!own.deleted)
        now = own.answered ? own.answer : readOneRow(own.recNo);
    if (now && at != cache_.end()) {
        const bool samePlace = std::all_of(orderKey_.begin(), orderKey_.end(), [&](const auto &key) {
            const QVariant &was = at->values[key.first];
            const QVariant &is = now->values[key.first];
            return was == is && was.isNull() == is.isNull();
        });
        if (samePlace) {
            at->values = now->values;
            at->joined = now->joined;
            readStep_ = connection().changeStep();
            return true;
        }
    }
    if (at != cache_.end()) {
        const qsizetype from = at - cache_.begin();
        cache_.erase(at);
        renumberFrom(from);
    }
    if (now) {
        const qsizetype pos = orderedPosition(now->values);
        if (pos < 0)
            return false;
        cache_.insert(cache_.begin() + pos, *now);
        renumberFrom(pos);
    }
    readStep_ = connection().changeStep();
    return true;
}

std::optional<DataSet::Row> Query::rowAfterWrite(const Row &r)
{
    // Rows read before this dataset's own write, with nothing else written
    // to their tables since, are kept and brought up to the write; otherwise
    // the result is read again.
    const std::optional<OwnWrite> own = std::exchange(ownWrite_, std::nullopt);
    const bool kept = own ? own->rowsWereCurrent && !connection().changedSince(own->step, readTables_) && keepRowsAfter(*own)
                          : rowsCurrent();
    if (kept) {
        for (const Row &row : cache_)
            if (row.recNo == r.recNo)
                return row;
        return std::nullopt;
    }
    // The result is read again; the written row is found by its record number.
    startStream();
    readPgPage();
    for (qint64 s = 0; readUpTo(s); ++s)
        if (cache_[size_t(s)].recNo == r.recNo) {
            // A row written at the end (a line keyed after the last) finds
            // the end too, so that the next write can keep these rows.
            readUpTo(s + 1);
            return cache_[size_t(s)];
        }
    return std::nullopt;
}

void Query::masterChanged()
{
}

QList<QVariantMap> RowsOf(Connection &con, const QString &sql, const Params &params)
{
    Query q(con.shared_from_this(), sql);
    for (auto it = params.begin(); it != params.end(); ++it)
        q.setParam(it.key(), it.value());
    q.open();
    QList<QVariantMap> out;
    for (q.first(); !q.eof(); q.next()) {
        QVariantMap r;
        for (const auto &f : q.fields())
            r.insert(f->name().toUpper(), f->value());
        out << r;
    }
    return out;
}

} // namespace zarn::db

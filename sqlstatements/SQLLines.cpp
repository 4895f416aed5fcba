#include "zarn/sqlstatements/SQLLines.h"

#include "zarn/common/Format.h"
#include "zarn/db/Money.h"
#include "zarn/db/Schema.h"
#include "zarn/db/StatementList.h"

#include <map>
#include <mutex>

namespace zarn::sqlstatements {

namespace {

// Whether `value` can stand in a place of kind `kind` of a format text.
bool fitsPlace(QChar kind, const QVariant &value)
{
    const int type = value.metaType().id();
    const bool integral = type == QMetaType::Int || type == QMetaType::UInt || type == QMetaType::LongLong
                          || type == QMetaType::ULongLong || type == QMetaType::Short || type == QMetaType::UShort;
    const bool number = integral || type == QMetaType::Double || type == QMetaType::Float
                        || value.metaType() == QMetaType::fromType<db::Money>();
    switch (kind.toLatin1()) {
    case 'd': case 'u': case 'x':
        return integral;
    case 'e': case 'f': case 'g': case 'n': case 'm':
        return number;
    case 's':
        return type == QMetaType::QString || type == QMetaType::QChar || type == QMetaType::QByteArray;
    default:
        return true;
    }
}

} // namespace

TSQLLine &TSQLLines::append(quint8 kind, const QString &text)
{
    TSQLLine &line = lines_.emplace_back();
    line.SetKind(kind);
    line.SetText(text);
    return line;
}

void TSQLLines::AddHeading(const QString &text)
{
    append(TSQLLine::Heading, text);
}

void TSQLLines::AddStatus(const QString &text)
{
    append(TSQLLine::Status, text);
}

namespace {

// The kinds of values a status pattern takes, empty with `valid` off when
// one of its places cannot be filled. A posting adds a status line or two per
// line of thousands from a few literal patterns: each is read once.
struct PatternPlaces {
    QString kinds;
    bool valid = false;
};

const PatternPlaces &placesOf(const QString &pattern)
{
    static std::mutex mutex;
    static std::map<QString, PatternPlaces> known;
    std::lock_guard lock(mutex);
    auto it = known.find(pattern);
    if (it == known.end())
        it = known.emplace(pattern, PatternPlaces{ZarnFormatValueKinds(pattern), ZarnFormatPlacesValid(pattern)}).first;
    return it->second;
}

} // namespace

void TSQLLines::AddStatusFmt(const QString &pattern, const QVariantList &args)
{
    QString text = pattern;
    const PatternPlaces &places = placesOf(pattern);
    const QString &kinds = places.kinds;
    bool fits = places.valid && kinds.size() == args.size();
    for (int i = 0; fits && i < args.size(); ++i)
        fits = fitsPlace(kinds.at(i), args.at(i));
    if (fits)
        text = ZarnFormat(pattern, args);
    append(TSQLLine::Status, text);
}

void TSQLLines::AddSQL(const QString &statement, bool noCheck)
{
    AddSQL(statement, {}, noCheck);
}

void TSQLLines::AddSQL(const QString &statement, const db::Params &params, bool noCheck)
{
    TSQLLine &line = append(TSQLLine::Statement, statement);
    line.SetParams(params);
    line.SetNoCheck(noCheck);
}

void TSQLLines::AddSQL(const TSQLStatement &statement, bool noCheck)
{
    AddSQL(statement.Text, statement.Params, noCheck);
}

void TSQLLines::AddClaim(const QString &statement, const db::Params &params, const QString &refusal)
{
    AddSQL(statement, params);
    lines_.back().SetRefusal(refusal);
}

void AddSQLValue(QString &list, const QString &value, bool quote)
{
    if (!list.isEmpty())
        list += QStringLiteral(", ");
    if (quote) {
        QString doubled = value;
        doubled.replace(QLatin1Char('\''), QStringLiteral("''"));
        list += QLatin1Char('\'') + doubled + QLatin1Char('\'');
    } else {
        list += value;
    }
}

void AddSQLFloat(QString &list, double value)
{
    // QString::number never uses the locale.
    AddSQLValue(list, QString::number(value, 'g', 15), false);
}

void AddSQLBool(QString &list, bool value)
{
    AddSQLValue(list, value ? QStringLiteral("True") : QStringLiteral("False"), false);
}

void AddSQLInt(QString &list, qint32 value)
{
    AddSQLValue(list, QString::number(value), false);
}

// A text longer than its column is cut to the declared size, as every write
// through a table is; a statement would otherwise fail on a server that
// refuses over-long text and pass on one that keeps it. The size a column
// allows, 0 when it cuts nothing.
static int columnLimit(const db::TableDef *def, const QString &column)
{
    if (!def)
        return 0;
    QString bare = column;
    if (bare.contains(QLatin1Char('"')) || bare.contains(QLatin1Char('[')) || bare.contains(QLatin1Char(']')))
        bare.remove(QLatin1Char('"')).remove(QLatin1Char('[')).remove(QLatin1Char(']'));
    const db::FieldDef *field = def->field(bare);
    if (!field || field->type != db::FieldType::String || field->size <= 0)
        return 0;
    return field->size;
}

static QVariant fitToLimit(int limit, const QVariant &value)
{
    if (limit <= 0 || value.typeId() != QMetaType::QString)
        return value;
    const QString text = value.toString();
    return text.size() <= limit ? value : QVariant(text.left(limit));
}

// "p0", "p1", ... and their places ":p0", ":p1", ..., made once and shared
// by every statement: a posting builds many thousands of inserts.
static const std::vector<std::pair<QString, QString>> &placeNames()
{
    static const std::vector<std::pair<QString, QString>> names = [] {
        std::vector<std::pair<QString, QString>> made;
        for (int i = 0; i < 64; ++i)
            made.emplace_back(QStringLiteral("p%1").arg(i), QStringLiteral(":p%1").arg(i));
        return made;
    }();
    return names;
}

// One step of a table's column sequences: the column named at this place,
// the size it cuts text to, the lists up to it and the whole statement
// ending here. The shapes are kept for the library's life (a table has
// few), shared by every thread under one lock; a shape's text once made
// never changes, so a statement reads it without the lock (only the widest
// count moves, under the lock).
struct TSQLInsert::Shape {
    QString column, name, columns, places;
    int limit = 0;
    qsizetype widest = 0; // only on a first column's shape
    QString text;
    std::vector<std::unique_ptr<Shape>> next;

    Shape *step(const QString &table, const db::TableDef *def, const QString &col, qsizetype index)
    {
        for (const auto &s : next)
            if (s->column == col)
                return s.get();
        auto made = std::make_unique<Shape>();
        const auto &names = placeNames();
        made->column = col;
        made->name = index < qsizetype(names.size()) ? names[size_t(index)].first : QStringLiteral("p%1").arg(index);
        made->columns = columns;
        made->places = places;
        AddSQLValue(made->columns, col, false);
        AddSQLValue(made->places, index < qsizetype(names.size()) ? names[size_t(index)].second
                                                                  : QLatin1Char(':') + made->name,
                    false);
        made->limit = columnLimit(def, col);
        made->text = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, made->columns, made->places);
        next.push_back(std::move(made));
        return next.back().get();
    }
};

void TSQLInsert::Add(const QString &column, const QVariant &value)
{
    // Not kept per thread: a thread's own store would keep the posting
    // library loaded after its call.
    static std::mutex lock;
    static std::map<std::pair<QString, const db::TableDef *>, std::unique_ptr<Shape>> roots;
    const std::lock_guard<std::mutex> held(lock);
    // The table's definition once per statement, not once per column.
    if (!defLooked_) {
        def_ = db::SchemaRegistry::instance().find(table_);
        defLooked_ = true;
        // Keyed by the definition too: a table defined again starts afresh.
        auto &root = roots[{table_, def_}];
        if (!root)
            root = std::make_unique<Shape>();
        shape_ = root.get();
    }
    shape_ = shape_->step(table_, def_, column, params_.size());
    if (!first_) {
        first_ = shape_;
        if (first_->widest > 0)
            params_.reserve(first_->widest);
    }
    params_.insert(shape_->name, fitToLimit(shape_->limit, value));
    first_->widest = qMax(first_->widest, params_.size());
}

TSQLStatement TSQLInsert::Statement() const
{
    if (!shape_)
        return {QStringLiteral("INSERT INTO %1 () VALUES ()").arg(table_), params_};
    return {shape_->text, params_};
}

void RunSQLLines(const TSQLLines &lines, db::Connection &con)
{
    RunSQLLines(lines, con, {});
}

void RunSQLLines(const TSQLLines &lines, db::Connection &con, const std::function<void(int)> &afterLine)
{
    db::StatementList list;
    std::vector<int> lineOf; // list position -> line index
    for (int i = 0; i < lines.Count(); ++i) {
        const TSQLLine &line = lines.Line(i);
        if (line.Kind() != TSQLLine::Statement)
            continue;
        list.add(line.Text(), line.Params(), line.NoCheck());
        lineOf.push_back(i);
    }
    // After statement `k` (or at the start, k = -1): that statement's line,
    // then the status and heading lines up to the next statement.
    std::function<void(int)> step;
    if (afterLine) {
        step = [&](int k) {
            int i = k < 0 ? 0 : lineOf.at(size_t(k));
            if (k >= 0)
                afterLine(i++);
            for (; i < lines.Count() && lines.Line(i).Kind() != TSQLLine::Statement; ++i)
                afterLine(i);
        };
    }
    try {
        list.run(con, step);
    } catch (const db::StatementListError &e) {
        throw db::StatementListError(e.message(), lineOf.at(size_t(e.index())), e.sql());
    }
}

} // namespace zarn::sqlstatements

/*
 * Collects the statements, headings and status texts of a posting in one ordered list, and runs
 * its statements while reporting progress line by line. TSQLInsert builds the inserts that go in,
 * with values bound as parameters rather than written into the text. RunSQLLines gives only the
 * statement lines to db::StatementList and keeps a map back to the list, so callbacks and errors
 * speak of line indexes, not statement positions.
 */
#include "zarn/statements/SQLLines.h"

#include "zarn/common/Format.h"
#include "zarn/db/Money.h"
#include "zarn/db/Schema.h"
#include "zarn/db/StatementList.h"

namespace zarn::posting {

namespace {

// Whether `value` can stand in a place of kind `kind` of a format text.
bool fitsPlace(QChar kind, const QVariant &value)
{
    // Bool is in neither group, so a flag fits no numeric place.
    const int type = value.metaType().id();
    const bool integral = type == QMetaType::Int || type == QMetaType::UInt || type == QMetaType::LongLong
                          || type == QMetaType::ULongLong || type == QMetaType::Short || type == QMetaType::UShort;
    const bool number = integral || type == QMetaType::Double || type == QMetaType::Float
                        || value.metaType() == QMetaType::fromType<db::Money>();
    switch (kind.toLatin1()) {
    case 'd': case 'u': case 'x':
        return integral;
    // Whole numbers fit here too: 3 suits %f, while 3.5 does not suit %d.
    case 'e': case 'f': case 'g': case 'n': case 'm':
        return number;
    case 's':
        return type == QMetaType::QString || type == QMetaType::QChar || type == QMetaType::QByteArray;
    // Other kinds are not judged here; AddStatusFmt asks ZarnFormatPlacesValid about the pattern
    // itself.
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

void TSQLLines::AddStatusFmt(const QString &pattern, const QVariantList &args)
{
    QString text = pattern;
    const QString kinds = ZarnFormatValueKinds(pattern);
    // The counts must agree before the loop, which reads kinds at every argument's index. "Batch
    // %d of %d" with one value stops here and keeps its pattern.
    bool fits = ZarnFormatPlacesValid(pattern) && kinds.size() == args.size();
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
    // Relies on AddSQL having appended exactly one line, so the last line is the claim.
    lines_.back().SetRefusal(refusal);
}

void AddSQLValue(QString &list, const QString &value, bool quote)
{
    // The separator depends on the text so far, so an empty unquoted first value is followed by no
    // comma.
    if (!list.isEmpty())
        list += QStringLiteral(", ");
    // O'Brien becomes 'O''Brien'. Without quote the value goes in as it stands and must already be
    // valid SQL.
    if (quote) {
        QString doubled = value;
        doubled.replace(QLatin1Char('\''), QStringLiteral("''"));
        list += QLatin1Char('\'') + doubled + QLatin1Char('\'');
    } else {
        list += value;
    }
}

// Fifteen digits keep 1234567.25 whole and write 0.1 + 0.2 as 0.3; from 1e15 on the text takes an
// exponent.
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
// refuses over-long text and pass on one that keeps it.
static QVariant fitToColumn(const db::TableDef *def, const QString &column, const QVariant &value)
{
    if (!def || value.typeId() != QMetaType::QString)
        return value;
    QString bare = column;
    // The schema is asked for bare names, so [Number] is looked up as Number.
    if (bare.contains(QLatin1Char('"')) || bare.contains(QLatin1Char('[')) || bare.contains(QLatin1Char(']')))
        bare.remove(QLatin1Char('"')).remove(QLatin1Char('[')).remove(QLatin1Char(']'));
    const db::FieldDef *field = def->field(bare);
    // An unknown column, or one without a positive size, leaves the text uncut.
    if (!field || field->type != db::FieldType::String || field->size <= 0 || value.toString().size() <= field->size)
        return value;
    return value.toString().left(field->size);
}

// "p0", "p1", ... and their places ":p0", ":p1", ..., made once and shared
// by every statement: a posting builds many thousands of inserts.
static const std::vector<std::pair<QString, QString>> &placeNames()
{
    // Built on the first call and kept for the whole run, so callers may hold the reference.
    static const std::vector<std::pair<QString, QString>> names = [] {
        std::vector<std::pair<QString, QString>> made;
        for (int i = 0; i < 64; ++i)
            made.emplace_back(QStringLiteral("p%1").arg(i), QStringLiteral(":p%1").arg(i));
        return made;
    }();
    return names;
}

void TSQLInsert::Add(const QString &column, const QVariant &value)
{
    const auto &names = placeNames();
    // The count of bound values is the next place number: the third column gets p2 and :p2. From
    // 64 on the names are built on the spot.
    const qsizetype index = params_.size();
    const QString name = index < qsizetype(names.size()) ? names[size_t(index)].first : QStringLiteral("p%1").arg(index);
    AddSQLValue(columns_, column, false);
    AddSQLValue(places_, index < qsizetype(names.size()) ? names[size_t(index)].second : QLatin1Char(':') + name, false);
    // The table's definition once per statement, not once per column.
    if (!defLooked_) {
        // A table that is not found is remembered as well, thanks to the separate flag; its values
        // then stay uncut.
        def_ = db::SchemaRegistry::instance().find(table_);
        defLooked_ = true;
    }
    params_.insert(name, fitToColumn(def_, column, value));
}

TSQLStatement TSQLInsert::Statement() const
{
    // One arg call fills all three places in a single pass, so a %1 inside a column name is not
    // replaced.
    return {QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table_, columns_, places_), params_};
}

void RunSQLLines(const TSQLLines &lines, db::Connection &con)
{
    RunSQLLines(lines, con, {});
}

void RunSQLLines(const TSQLLines &lines, db::Connection &con, const std::function<void(int)> &afterLine)
{
    db::StatementList list;
    // For heading, status, SQL, status, SQL this holds 2 and 4.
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
        // With those lines, step(-1) reports 0 and 1, step(0) reports 2 and 3, and step(1) reports
        // 4.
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

} // namespace zarn::posting

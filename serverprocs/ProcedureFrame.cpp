/*
 * Registers server procedures with the database layer and gives their bodies typed input and
 * progress reporting. A call enters the lambda in RegisterProcedure, which finds the caller's
 * session, converts the positional arguments into an InputRow and runs the body on that session's
 * data connection. Library, application and standard exceptions from the conversion or the body
 * leave as db::DbError with a code other than 0. A body that reports progress uses a ProgressRow,
 * which keeps a counter and a maximum and passes changes on.
 */
#include "zarn/serverprocs/ProcedureFrame.h"
#include "zarn/serverprocs/Sessions.h"

#include "zarn/common/ZarnException.h"
#include "zarn/db/Errors.h"

namespace zarn::aep {

namespace {

[[noreturn]] void badInput(const QString &procedure, const char *column, const QString &why)
{
    throw db::DbError(QStringLiteral("%1: the input column %2 %3.").arg(procedure, QLatin1String(column), why), {}, 1);
}

// Text is cut to its first ten characters, so 2024-03-05 10:30 gives 2024-03-05. An untyped null
// becomes empty text and fails, while a value already typed as a date passes unchanged.
QVariant asDate(const QVariant &v, bool *ok)
{
    *ok = true;
    if (v.metaType() == QMetaType::fromType<QDate>())
        return v;
    if (v.metaType() == QMetaType::fromType<QDateTime>())
        return v.toDateTime().date();
    const QDate d = QDate::fromString(v.toString().trimmed().left(10), Qt::ISODate);
    *ok = d.isValid();
    return d;
}

// Null and the number 0 both become a null value, which ProgressRow takes as having no row to look
// for. Other text is only checked, with T in place of the space, and returned as it came so that
// it still compares equal to the stored ID.
QVariant asTimestamp(const QVariant &v, bool *ok)
{
    *ok = true;
    if (v.isNull())
        return {};
    if (v.metaType() == QMetaType::fromType<QDateTime>())
        return v;
    if (v.metaType() == QMetaType::fromType<QDate>())
        return v.toDate().startOfDay();
    bool number = false;
    const qlonglong n = v.toString().trimmed().toLongLong(&number);
    if (number && n == 0)
        return {}; // no progress row
    QString text = v.toString().trimmed();
    *ok = QDateTime::fromString(text.replace(QLatin1Char(' '), QLatin1Char('T')), Qt::ISODateWithMs).isValid();
    return v; // compared as given
}

// A logical value is refused, not read as 1 or 0. Empty text, 1.5 and numbers beyond the int range
// fail in toInt.
QVariant asInteger(const QVariant &v, bool *ok)
{
    if (v.metaType() == QMetaType::fromType<bool>()) {
        *ok = false;
        return {};
    }
    const int n = v.toString().trimmed().toInt(ok);
    return n;
}

QVariant asBoolean(const QVariant &v, bool *ok)
{
    *ok = true;
    if (v.metaType() == QMetaType::fromType<bool>())
        return v;
    const QString t = v.toString().trimmed().toUpper();
    if (t == QLatin1String("TRUE") || t == QLatin1String("T") || t == QLatin1String("1"))
        return true;
    if (t == QLatin1String("FALSE") || t == QLatin1String("F") || t == QLatin1String("0"))
        return false;
    *ok = false;
    return {};
}

QString typeName(InputType type)
{
    switch (type) {
    case InputType::Text:
        return QStringLiteral("text");
    case InputType::Date:
        return QStringLiteral("a date");
    case InputType::Timestamp:
        return QStringLiteral("a timestamp");
    case InputType::Integer:
        return QStringLiteral("an integer");
    case InputType::Boolean:
        return QStringLiteral("a logical value");
    }
    return {};
}

} // namespace

// Arguments are matched to columns by position. Surplus ones are refused before any conversion,
// and the first missing or unconvertible one ends the call with its column named.
InputRow::InputRow(const QString &procedure, const std::vector<InputColumn> &columns, const QVariantList &args)
    : procedure_(procedure)
{
    if (args.size() > qsizetype(columns.size()))
        throw db::DbError(
            QStringLiteral("%1: %2 arguments given, the procedure takes %3.").arg(procedure).arg(args.size()).arg(columns.size()),
            {}, 1);
    for (size_t i = 0; i < columns.size(); ++i) {
        const InputColumn &c = columns[i];
        if (qsizetype(i) >= args.size())
            badInput(procedure, c.name, QStringLiteral("is missing"));
        const QVariant &v = args.at(qsizetype(i));
        bool ok = true;
        QVariant typed;
        switch (c.type) {
        case InputType::Text:
            typed = v.isNull() ? QString() : v.toString();
            break;
        case InputType::Date:
            typed = asDate(v, &ok);
            break;
        case InputType::Timestamp:
            typed = asTimestamp(v, &ok);
            break;
        case InputType::Integer:
            typed = asInteger(v, &ok);
            break;
        case InputType::Boolean:
            typed = asBoolean(v, &ok);
            break;
        }
        if (!ok)
            badInput(procedure, c.name, QStringLiteral("is not %1 (%2)").arg(typeName(c.type), v.toString()));
        values_.append({QLatin1String(c.name), typed});
    }
}

// Asking for an undeclared name throws; badInput does not return, so no value is needed after it.
QVariant InputRow::value(const char *name) const
{
    for (const auto &[n, v] : values_)
        if (n.compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
            return v;
    badInput(procedure_, name, QStringLiteral("is not declared"));
}

void RegisterProcedure(const char *name, std::vector<InputColumn> columns, ProcedureBody body, bool reportsRows)
{
    const QString procedure = QLatin1String(name);
    db::registerProcedure(procedure, [procedure, columns = std::move(columns), body = std::move(body),
                                      reportsRows](db::Connection &con, const QVariantList &args) {
        db::ProcedureResult result;
        // No session, no call: there is no session connection to report through.
        TAdsAEPSessionMgr *registry = SessionRegistry();
        const quint32 id = ServerConnectionId(con);
        if (!registry)
            throw db::DbError(QStringLiteral("Session not found."), {}, int(kSessionNotFound));
        // The body gets the session's data connection, not the con the call came in on, so
        // temporary tables are looked for there.
        db::Connection &dataConn = registry->SessionModule(id).DataConn();
        try {
            const InputRow input(procedure, columns, args);
            const int rows = body(dataConn, input);
            if (reportsRows)
                result.rowsAffected = rows;
        } catch (const db::DbError &e) {
            // This handler comes first so that a database error keeps its SQL text and code. Code
            // 0 is replaced by 1, the code the other two handlers give.
            throw db::DbError(e.message(), e.sql(), e.code() != 0 ? e.code() : 1);
        } catch (const EZarnException &e) {
            throw db::DbError(e.message(), {}, 1);
        } catch (const std::exception &e) {
            throw db::DbError(QString::fromUtf8(e.what()), {}, 1);
        }
        return result;
    });
}

// The row is looked for once, here; if it is added later, Write still leaves the table alone.
ProgressRow::ProgressRow(db::Connection &con, const QVariant &id) : con_(con), id_(id)
{
    if (!id_.isNull())
        found_ = con_.scalar(QStringLiteral("SELECT COUNT(*) FROM Progress WHERE ID = :ID"), {{QStringLiteral("ID"), id_}})
                     .toInt() > 0;
}

void ProgressRow::Start(int max)
{
    current_ = 0;
    max_ = max;
    Write();
}

void ProgressRow::Step()
{
    ++current_;
    Write();
}

// Raises the maximum when more work turns up and keeps the count: 3 of 10 grown by 5 becomes 3 of
// 15.
void ProgressRow::Grow(int rows)
{
    max_ += rows;
    Write();
}

void ProgressRow::Advance(int steps)
{
    if (steps == 0)
        return;
    current_ += steps;
    Write();
}

// Progress is reported through the database layer even when there is no Progress row to update.
void ProgressRow::Write()
{
    if (found_)
        con_.execute(QStringLiteral("UPDATE Progress SET [Current] = :C, [Max] = :M WHERE ID = :ID"),
                     {{QStringLiteral("C"), current_}, {QStringLiteral("M"), max_}, {QStringLiteral("ID"), id_}});
    db::reportProcedureProgress(current_, max_);
}

} // namespace zarn::aep

/*
 * Keeps named procedures in a table and runs them for EXECUTE PROCEDURE statements. A call is
 * parsed into a name and argument texts, the name is looked up, which may load the procedure
 * library first, and the arguments become values just before the procedure runs. Threads share the
 * table and the library state under two mutexes, while the progress callback belongs to one
 * thread.
 */
#include "zarn/db/Procedures.h"

#include "zarn/ondemand/OnDemandLibrary.h"

#include <QHash>
#include <QMutex>
#include <QRegularExpression>

namespace zarn::db {

namespace {

// Guards registry() alone. Where both mutexes are held, g_libraryMutex is taken first.
QMutex g_mutex;
QHash<QString, Procedure> &registry()
{
    static QHash<QString, Procedure> r;
    return r;
}

// The procedure library, loaded at most once; its loading registers its
// procedures, so it is loaded without g_mutex held.
thread_local ProcedureProgress t_progress;

QMutex g_libraryMutex;
QString g_libraryFile;
// Set before loading starts, so a failed load is not repeated until setProcedureLibrary names
// another file.
bool g_libraryTried = false;
QString g_libraryError;

// The procedure registered under `name`, after loading the procedure
// library when the name is not registered yet; `why` says why the library
// could not be loaded, when it could not.
Procedure lookUp(const QString &name, QString *why = nullptr)
{
    const QString key = name.toLower();
    {
        QMutexLocker l(&g_mutex);
        if (const auto it = registry().constFind(key); it != registry().constEnd())
            return *it;
    }
    // A second thread waits here until a running load ends, then finds the new procedures in the
    // lookup below. The mutex is not recursive: code run by the loading must not look up an
    // unregistered name.
    QMutexLocker loading(&g_libraryMutex);
    if (!g_libraryTried && !g_libraryFile.isEmpty()) {
        g_libraryTried = true;
        ondemand::OnDemandLibrary library(g_libraryFile);
        g_libraryError = library.error();
    }
    if (why)
        *why = g_libraryError;
    QMutexLocker l(&g_mutex);
    // An unknown name gives an empty Procedure, which callers test as false.
    return registry().value(key);
}

// Splits the argument text at top-level commas, keeping quoted text whole.
QStringList splitArgs(const QString &text)
{
    QStringList out;
    QString cur;
    // Commas inside brackets do not split: "f(1, 2), 'a,b'" gives the two parts "f(1, 2)" and
    // "'a,b'".
    int depth = 0;
    bool quoted = false;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (quoted) {
            cur += c;
            if (c == QLatin1Char('\'')) {
                // A doubled quote is text, not the end: both characters are kept here and argValue
                // makes them one.
                if (i + 1 < text.size() && text[i + 1] == QLatin1Char('\''))
                    cur += text[++i];
                else
                    quoted = false;
            }
            continue;
        }
        if (c == QLatin1Char('\''))
            quoted = true;
        else if (c == QLatin1Char('('))
            ++depth;
        else if (c == QLatin1Char(')'))
            --depth;
        else if (c == QLatin1Char(',') && depth == 0) {
            out << cur.trimmed();
            cur.clear();
            continue;
        }
        cur += c;
    }
    // Blank text gives no arguments, but "1," gives "1" and an empty one, which argValue refuses.
    if (!cur.trimmed().isEmpty() || !out.isEmpty())
        out << cur.trimmed();
    return out;
}

QVariant argValue(const QString &text, const Params &params)
{
    if (text.startsWith(QLatin1Char(':'))) {
        const QString name = text.mid(1);
        for (auto it = params.begin(); it != params.end(); ++it)
            if (it.key().compare(name, Qt::CaseInsensitive) == 0)
                return it.value();
        throw DbError(QStringLiteral("The parameter %1 has no value.").arg(text));
    }
    if (text.startsWith(QLatin1Char('\'')) && text.endsWith(QLatin1Char('\'')) && text.size() >= 2)
        return text.mid(1, text.size() - 2).replace(QStringLiteral("''"), QStringLiteral("'"));
    if (text.compare(QLatin1String("NULL"), Qt::CaseInsensitive) == 0)
        return QVariant();
    if (text.compare(QLatin1String("TRUE"), Qt::CaseInsensitive) == 0)
        return true;
    if (text.compare(QLatin1String("FALSE"), Qt::CaseInsensitive) == 0)
        return false;
    // Whole numbers are tried first, so 42 stays a qint64; 4.5, or a number too large for 64 bits,
    // becomes a double.
    bool ok = false;
    const qint64 i = text.toLongLong(&ok);
    if (ok)
        return i;
    const double d = text.toDouble(&ok);
    if (ok)
        return d;
    throw DbError(QStringLiteral("Cannot read the procedure argument %1.").arg(text));
}

} // namespace

void registerProcedure(const QString &name, Procedure proc)
{
    QMutexLocker l(&g_mutex);
    // A later registration under the same name, in whatever case, replaces the earlier one.
    registry().insert(name.toLower(), std::move(proc));
}

void setProcedureLibrary(const QString &file)
{
    QMutexLocker loading(&g_libraryMutex);
    if (file != g_libraryFile) {
        g_libraryFile = file;
        g_libraryTried = false;
        g_libraryError.clear();
    }
}

ProcedureProgress setProcedureProgress(ProcedureProgress callback)
{
    // The old callback is handed back so that the caller can restore it after a nested use.
    ProcedureProgress old = std::move(t_progress);
    t_progress = std::move(callback);
    return old;
}

void reportProcedureProgress(int current, int max)
{
    if (t_progress)
        t_progress(current, max);
}

bool hasProcedure(const QString &name)
{
    return bool(lookUp(name));
}

Procedure findProcedure(const QString &name)
{
    return lookUp(name);
}

bool parseProcedureCall(const QString &sql, QString &name, QStringList &argTexts)
{
    // Every statement passes here: one not starting with EXECUTE is told at
    // once, without the pattern.
    qsizetype start = 0;
    while (start < sql.size() && sql.at(start).isSpace())
        ++start;
    if (QStringView(sql).mid(start, 7).compare(QLatin1String("EXECUTE"), Qt::CaseInsensitive) != 0)
        return false;
    // The greedy argument group runs to the last closing bracket, so nested brackets stay inside
    // it, and it may span lines.
    static const QRegularExpression re(
        QStringLiteral("^\\s*EXECUTE\\s+PROCEDURE\\s+([A-Za-z_][A-Za-z0-9_]*)\\s*(?:\\((.*)\\))?\\s*;?\\s*$"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    const auto m = re.match(sql);
    if (!m.hasMatch())
        return false;
    name = m.captured(1);
    argTexts = splitArgs(m.captured(2));
    return true;
}

ProcedureResult callProcedure(Connection &con, const QString &sql, const Params &params)
{
    QString name;
    QStringList argTexts;
    if (!parseProcedureCall(sql, name, argTexts))
        throw DbError(QStringLiteral("Not a procedure call."), sql);
    QString why;
    const Procedure proc = lookUp(name, &why);
    if (!proc)
        throw DbError(why.isEmpty() ? QStringLiteral("The procedure %1 does not exist.").arg(name)
                                    : QStringLiteral("The procedure %1 does not exist: %2").arg(name, why),
                      sql);
    // Every argument is converted before the procedure starts, so an unreadable one throws with
    // nothing run.
    QVariantList args;
    for (const QString &t : argTexts)
        args << argValue(t, params);
    ProcedureResult r = proc(con, args);
    // Reached only when the procedure returns; one that throws notes no change here.
    con.noteChange();
    return r;
}

} // namespace zarn::db

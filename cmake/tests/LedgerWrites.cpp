/*
 * Scans C++ sources for code that writes ledger tables and holds the findings against a rules
 * text. lex splits a source into blanked code, literals and one joined stream of literal text;
 * LedgerWritesIn runs its patterns over these and returns writes tagged with a verb.
 * ParseLedgerRules reads the rules, after which CheckLedgerWrites reports writes that no place
 * allows and CheckLedgerPlaces reports places that no write bears out. All of it is matching on
 * text, not parsing, so a finding depends on how the code is spelled.
 */
#include "LedgerWrites.h"

#include "LinkRules.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <algorithm>
#include <stdexcept>

namespace zarn::buildcheck {

namespace {

// Between two literals that are not joined, so that no statement is read
// across code.
constexpr QChar kBreak = QChar(0x01);

struct Literal {
    QString text; // escapes decoded
    int line = 0;
    qsizetype begin = 0; // the opening quote in the source
    qsizetype end = 0;   // one past the closing quote
};

// A file's text with its comments blanked out (lines kept), its literals,
// and the literals read as one text, joined literals run together and the
// others apart.
struct LexedFile {
    // Blanking overwrites characters one for one and removes none, so an offset in the source is
    // valid in code and in bare as well.
    QString code;
    QString bare; // the code with the literals' texts blanked too
    QList<Literal> literals;
    QString stream;
    QList<QPair<qsizetype, int>> streamLines; // where each literal begins in the stream, and its line

    int lineAtStream(qsizetype at) const
    {
        int line = 0;
        for (const auto &mark : streamLines) {
            if (mark.first > at)
                break;
            line = mark.second;
        }
        return line;
    }
};

bool isIdentChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

// The run of identifier characters that ends just before `at`.
QString identifierBefore(const QString &s, qsizetype at)
{
    qsizetype from = at;
    while (from > 0 && isIdentChar(s[from - 1]))
        --from;
    return s.mid(from, at - from);
}

// One pass decides at each position whether a comment, a text or a character literal opens there.
// That order is what keeps // inside a literal from being a comment and a quote inside a comment
// from opening a literal. Each branch moves i past what it consumed.
LexedFile lex(const QString &src)
{
    LexedFile out;
    out.code = src;
    const qsizetype n = src.size();
    const auto blank = [&out](qsizetype from, qsizetype to) {
        for (qsizetype k = from; k < to; ++k)
            if (out.code[k] != QLatin1Char('\n'))
                out.code[k] = QLatin1Char(' ');
    };
    int line = 1;
    qsizetype i = 0;
    while (i < n) {
        const QChar c = src[i];
        const QChar next = i + 1 < n ? src[i + 1] : QChar();
        if (c == QLatin1Char('\n')) {
            ++line;
            ++i;
        } else if (c == QLatin1Char('/') && next == QLatin1Char('/')) {
            // The newline itself is left in place, for the first branch to count.
            qsizetype to = src.indexOf(QLatin1Char('\n'), i);
            if (to < 0)
                to = n;
            blank(i, to);
            i = to;
        } else if (c == QLatin1Char('/') && next == QLatin1Char('*')) {
            const qsizetype close = src.indexOf(QLatin1String("*/"), i + 2);
            const qsizetype to = close < 0 ? n : close + 2;
            line += int(QStringView(src).mid(i, to - i).count(QLatin1Char('\n')));
            blank(i, to);
            i = to;
        } else if (c == QLatin1Char('"')) {
            Literal lit;
            lit.line = line;
            lit.begin = i;
            static const QStringList rawPrefixes{QStringLiteral("R"), QStringLiteral("u8R"), QStringLiteral("uR"),
                                                 QStringLiteral("UR"), QStringLiteral("LR")};
            // The whole identifier before the quote must be a raw prefix: a macro name that merely
            // ends in R does not make the literal raw.
            if (rawPrefixes.contains(identifierBefore(src, i))) {
                const qsizetype open = src.indexOf(QLatin1Char('('), i + 1);
                const QString delimiter = src.mid(i + 1, open < 0 ? 0 : open - i - 1);
                const qsizetype close =
                    open < 0 ? -1 : src.indexOf(QLatin1Char(')') + delimiter + QLatin1Char('"'), open + 1);
                // The end lies past the closing parenthesis, the delimiter and the quote, hence
                // the 2: for R"re(x)re" the closing run )re" is four characters long.
                const qsizetype to = close < 0 ? n : close + delimiter.size() + 2;
                lit.text = close < 0 ? QString() : src.mid(open + 1, close - open - 1);
                line += int(QStringView(src).mid(i, to - i).count(QLatin1Char('\n')));
                i = to;
            } else {
                ++i;
                // An unclosed literal stops at the end of its line, so one stray quote cannot
                // swallow the rest of the file.
                while (i < n && src[i] != QLatin1Char('"') && src[i] != QLatin1Char('\n')) {
                    if (src[i] == QLatin1Char('\\') && i + 1 < n) {
                        const QChar e = src[i + 1];
                        // Newline and tab become real white space, which the SQL patterns need
                        // between words; for other escapes the character after the backslash is
                        // kept, so \" gives a quote.
                        lit.text += e == QLatin1Char('n')   ? QChar(QLatin1Char('\n'))
                                    : e == QLatin1Char('t') ? QChar(QLatin1Char('\t'))
                                                            : e;
                        i += 2;
                    } else {
                        lit.text += src[i++];
                    }
                }
                if (i < n && src[i] == QLatin1Char('"'))
                    ++i;
            }
            lit.end = i;
            out.literals.append(lit);
        } else if (c == QLatin1Char('\'')) {
            // A quote after a number's digits separates them (1'000); else it
            // opens a character literal, whose '"' opens no text.
            const QString before = identifierBefore(src, i);
            // For 1'000 the run before the quote is "1", so only the quote is skipped. In L'x' the
            // run begins with a letter, and the literal is read as usual.
            ++i;
            if (!before.isEmpty() && before[0].isDigit())
                continue;
            // Stepping over an escape as a pair keeps '\'' from ending early. The step can carry i
            // past the end, so the bound is tested again below.
            while (i < n && src[i] != QLatin1Char('\'') && src[i] != QLatin1Char('\n'))
                i += src[i] == QLatin1Char('\\') ? 2 : 1;
            if (i < n && src[i] == QLatin1Char('\''))
                ++i;
        } else {
            ++i;
        }
    }
    // In bare the quotes stay and the text between them goes, so a ';' found there belongs to the
    // code and not to some SQL.
    out.bare = out.code;
    for (const Literal &lit : std::as_const(out.literals))
        for (qsizetype k = lit.begin + 1; k + 1 < lit.end; ++k)
            if (out.bare[k] != QLatin1Char('\n'))
                out.bare[k] = QLatin1Char(' ');
    for (qsizetype k = 0; k < out.literals.size(); ++k) {
        const Literal &lit = out.literals[k];
        // Only white space may lie between joined literals, and a blanked comment counts as white
        // space. So "UPDATE " "AP" reads as one statement, while a comma or a + between the two
        // puts a break there.
        const bool joined =
            k > 0 && out.code.mid(out.literals[k - 1].end, lit.begin - out.literals[k - 1].end).trimmed().isEmpty();
        if (k > 0 && !joined)
            out.stream += kBreak;
        // The mark is taken after the break and before the text, so that it points at the
        // literal's first character.
        out.streamLines.append({out.stream.size(), lit.line});
        out.stream += lit.text;
    }
    return out;
}

int lineAtCode(const QString &code, qsizetype at)
{
    return 1 + int(QStringView(code).left(at).count(QLatin1Char('\n')));
}

// An identifier as SQL names it: without brackets or quotes, case not minded.
QString sqlName(QString s)
{
    // [Amount] and "amount" both give amount. Anything that is not a single word, such as a call
    // or a dotted name, gives an empty string, which callers must treat as "no plain name".
    s = s.trimmed();
    if (s.size() >= 2
        && ((s.front() == QLatin1Char('[') && s.back() == QLatin1Char(']'))
            || (s.front() == QLatin1Char('"') && s.back() == QLatin1Char('"'))))
        s = s.mid(1, s.size() - 2);
    static const QRegularExpression word(QStringLiteral("^\\w+$"));
    return word.match(s).hasMatch() ? s.toLower() : QString();
}

// Whether the UPDATE whose table ends at `from` sets each column it names to
// itself. Its assignments run to WHERE, FROM, ';' or the end of its text; a
// text that breaks off mid-assignment is read on into the next literal.
bool isClaim(const QString &stream, qsizetype from)
{
    static const QRegularExpression set(QStringLiteral("^\\s+SET\\s+"), QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = set.match(QStringView(stream).mid(from));
    // SET has to follow the table name directly. Whatever is not recognised as a claim stays an
    // ordinary update, which the rules do judge.
    if (!m.hasMatch())
        return false;
    static const QRegularExpression stop(QStringLiteral("\\b(WHERE|FROM)\\b|;"),
                                         QRegularExpression::CaseInsensitiveOption);
    QString clause;
    qsizetype at = from + m.capturedLength();
    while (at < stream.size()) {
        const qsizetype brk = stream.indexOf(kBreak, at);
        const QString piece = stream.mid(at, brk < 0 ? -1 : brk - at);
        const QRegularExpressionMatch s = stop.match(piece);
        if (s.hasMatch()) {
            clause += piece.left(s.capturedStart());
            break;
        }
        clause += piece;
        if (brk < 0)
            break;
        const QString sofar = clause.trimmed();
        // Reading goes on past a break while the clause is empty or ends in ',' or '=', or when
        // the next literal starts with a comma. "SET Status = " followed by "Status WHERE" is
        // therefore read as one assignment, while a finished clause stops here.
        const QString after = stream.mid(brk + 1).trimmed();
        if (!(sofar.isEmpty() || sofar.endsWith(QLatin1Char(',')) || sofar.endsWith(QLatin1Char('='))
              || after.startsWith(QLatin1Char(','))))
            break;
        // A space stands in for the break, so that the words on its two sides do not run together.
        clause += QLatin1Char(' ');
        at = brk + 1;
    }
    // Assignments at the top level (a function's arguments hold commas too).
    QStringList assignments;
    // For "A = ISNULL(A, 0), B = B" the comma inside the parentheses is at depth 1 and does not
    // split, which leaves two assignments. The first has a call on its right side, so the UPDATE
    // is no claim.
    int depth = 0;
    QString current;
    for (const QChar c : std::as_const(clause)) {
        if (c == QLatin1Char('('))
            ++depth;
        else if (c == QLatin1Char(')'))
            --depth;
        if (c == QLatin1Char(',') && depth == 0) {
            assignments << current;
            current.clear();
        } else {
            current += c;
        }
    }
    assignments << current;
    for (const QString &a : std::as_const(assignments)) {
        const qsizetype eq = a.indexOf(QLatin1Char('='));
        // An empty clause still leaves one empty assignment, which ends here as not a claim.
        if (eq < 0)
            return false;
        const QString column = sqlName(a.left(eq));
        // The empty test is needed: two sides that are both no plain name would both come out
        // empty and compare equal.
        if (column.isEmpty() || column != sqlName(a.mid(eq + 1)))
            return false;
    }
    return true;
}

QString shown(QString text)
{
    text.replace(kBreak, QLatin1Char(' '));
    text = text.simplified();
    // 117 characters and three dots make the limit of 120 exactly.
    return text.size() > 120 ? text.left(117) + QStringLiteral("...") : text;
}

// The verbs a rules line may use. "claim" is not among them: CheckLedgerWrites passes claims
// without asking any place.
const QStringList &knownVerbs()
{
    static const QStringList verbs{QStringLiteral("insert"), QStringLiteral("update"), QStringLiteral("delete"),
                                   QStringLiteral("table"),  QStringLiteral("live"),   QStringLiteral("mark"),
                                   QStringLiteral("dynamic")};
    return verbs;
}

bool sameTable(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Verb and table must both fit within the same place. Verbs are compared exactly, tables without
// regard to case.
bool allows(const LedgerRules::Place &p, const LedgerWrite &w)
{
    return p.verbs.contains(w.verb)
           && std::any_of(p.tables.begin(), p.tables.end(), [&](const QString &t) { return sameTable(t, w.table); });
}

// "update AP, live AP": what a place may write, as the rules file says it.
QString placeWrites(const QList<const LedgerRules::Place *> &places)
{
    QStringList items;
    for (const LedgerRules::Place *p : places)
        items << p->verbs.join(QLatin1Char('/')) + QLatin1Char(' ') + p->tables.join(QLatin1Char(' '));
    return items.join(QStringLiteral(", "));
}

// The added slash makes the match end at a folder name: an engine folder a/post does not cover
// a/posting/x.cpp.
bool inEngine(const QString &file, const LedgerRules &rules)
{
    return std::any_of(rules.engine.begin(), rules.engine.end(),
                       [&](const QString &folder) { return file.startsWith(folder + QLatin1Char('/')); });
}

} // namespace

QList<LedgerWrite> LedgerWritesIn(const QString &file, const QString &text, const QStringList &tables)
{
    // Looks names up in lower case but gives back the spelling in tables, so findings name a table
    // one way however the code writes it.
    QHash<QString, QString> byName;
    for (const QString &t : tables)
        byName.insert(t.toLower(), t);
    // The groups are alternative spellings of one name, so the first that captured something
    // decides. A name that is not a ledger table gives an empty string.
    const auto ledger = [&byName](const QRegularExpressionMatch &m, int firstGroup, int lastGroup) {
        for (int g = firstGroup; g <= lastGroup; ++g)
            if (m.hasCaptured(g) && !m.captured(g).isEmpty())
                return byName.value(m.captured(g).toLower());
        return QString();
    };

    const LexedFile lexed = lex(text);
    QList<LedgerWrite> writes;

    // Statements written in literals.
    static const QRegularExpression statement(
        QStringLiteral(
            R"re(\b(INSERT\s+INTO|UPDATE|DELETE\s+FROM|DELETE)\s+(?:\[(\w+)\]|"(\w+)"|(\w+)\b|(%\d))(?!\w))re"),
        QRegularExpression::CaseInsensitiveOption);
    // Runs over the stream, so a statement split across joined literals is still found. Groups 2
    // to 4 hold a bracketed, quoted or bare table name, and group 5 a placeholder such as %1
    // standing where the table should be.
    for (auto it = statement.globalMatch(lexed.stream); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        // The first word is enough: INSERT INTO becomes insert and DELETE FROM becomes delete.
        const QString verb = m.captured(1).section(QRegularExpression(QStringLiteral("\\s")), 0, 0).toLower();
        const qsizetype brk = lexed.stream.indexOf(kBreak, m.capturedStart());
        const QString statementText =
            shown(lexed.stream.mid(m.capturedStart(), brk < 0 ? -1 : brk - m.capturedStart()));
        const int line = lexed.lineAtStream(m.capturedStart());
        // The table is filled in at run time, so the write is recorded without one.
        // CheckLedgerWrites passes it over, but a place that lists dynamic is still checked
        // against it.
        if (!m.captured(5).isEmpty()) {
            writes.append({file, line, QStringLiteral("dynamic"), QString(), statementText});
            continue;
        }
        const QString table = ledger(m, 2, 4);
        if (table.isEmpty())
            continue;
        // isClaim expects the offset just past the table name, which is where this match ends.
        const bool claim = verb == QLatin1String("update") && isClaim(lexed.stream, m.capturedEnd());
        writes.append({file, line, claim ? QStringLiteral("claim") : verb, table, statementText});
    }

    // Writes built in code.
    static const struct {
        const char *verb;
        QRegularExpression pattern;
    } built[] = {
        {"insert",
         QRegularExpression(QStringLiteral(R"re(\b(?:TSQLInsert|TInsertRow)\b\s*(?:\w+\s*)?[({]\s*(?:[\w:]+\s*\(\s*)?"(\w+)")re"))},
        {"table", QRegularExpression(QStringLiteral(R"re(\bdb::Table\b\s*>?\s*(?:\w+\s*)?[({][^;{}"]*"(\w+)")re"))},
        {"mark", QRegularExpression(QStringLiteral(R"re(\bWriteOnRow\s*\([^;"]*"(\w+)")re"))},
        {"mark", QRegularExpression(QStringLiteral(R"re(\.table\s*=\s*(?:[\w:]+\s*\(\s*)?"(\w+)")re"))},
    };
    // These patterns need the literals' text, so they run over code and not bare. For example,
    // TInsertRow row("AP") counts as insert, and db::Table t(conn, "AP") as table.
    for (const auto &b : built)
        for (auto it = b.pattern.globalMatch(lexed.code); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            const QString table = ledger(m, 1, 1);
            if (!table.isEmpty())
                writes.append({file, lineAtCode(lexed.code, m.capturedStart()), QLatin1String(b.verb), table,
                               m.captured(0).simplified()});
        }

    // Live queries write back to the table they read: the literals of the
    // statement that makes the query, or, where that statement names no SQL
    // (a query class of its own), every literal of the file.
    static const QRegularExpression live(
        QStringLiteral(R"re(\b(\w+)\s*(?:->|\.)\s*setRequestLive\s*\(\s*true\s*\))re"));
    static const QRegularExpression from(QStringLiteral(R"re((\bDELETE\s+)?\bFROM\s+(?:\[(\w+)\]|"(\w+)"|(\w+)\b))re"),
                                         QRegularExpression::CaseInsensitiveOption);
    // A set, because several live queries may claim the same literal, which should be reported
    // once.
    QSet<qsizetype> liveLiterals;
    for (auto it = live.globalMatch(lexed.code); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        // Looks for the variable being assigned or constructed; (?!=) keeps a comparison such as q
        // == x out. The loop below keeps the last hit before the call, as a variable may be set
        // more than once.
        const QRegularExpression made(QStringLiteral(R"re(\b%1\s*(?:=(?!=)|\(|\{))re").arg(m.captured(1)));
        qsizetype madeAt = -1;
        for (auto mk = made.globalMatch(QStringView(lexed.code).left(m.capturedStart())); mk.hasNext();)
            madeAt = mk.next().capturedStart();
        // The end is searched in bare, where a ';' within the SQL is blanked; the offset from code
        // fits because both have the same length.
        const qsizetype madeEnd = madeAt < 0 ? -1 : lexed.bare.indexOf(QLatin1Char(';'), madeAt);
        QList<qsizetype> mine;
        for (qsizetype k = 0; k < lexed.literals.size(); ++k)
            if (madeAt >= 0 && lexed.literals[k].begin > madeAt && lexed.literals[k].begin < madeEnd)
                mine << k;
        // Also reached when the variable's making is not found ahead of the call.
        if (mine.isEmpty())
            for (qsizetype k = 0; k < lexed.literals.size(); ++k)
                mine << k;
        for (qsizetype k : std::as_const(mine))
            liveLiterals.insert(k);
    }
    // A QSet has no fixed order, so the indexes are sorted back into file order.
    QList<qsizetype> liveOrdered(liveLiterals.begin(), liveLiterals.end());
    std::sort(liveOrdered.begin(), liveOrdered.end());
    for (qsizetype k : std::as_const(liveOrdered))
        for (auto it = from.globalMatch(lexed.literals[k].text); it.hasNext();) {
            // Group 1 marks the FROM of a DELETE, which the statement pass has already recorded as
            // a delete, so it is not counted as a live read too.
            const QRegularExpressionMatch m = it.next();
            const QString table = ledger(m, 2, 4);
            if (!table.isEmpty() && m.captured(1).isEmpty())
                writes.append(
                    {file, lexed.literals[k].line, QStringLiteral("live"), table, shown(lexed.literals[k].text)});
        }

    // The passes above append one after another; sorting by line merges them. The order of writes
    // on the same line is not fixed.
    std::sort(writes.begin(), writes.end(), [](const LedgerWrite &a, const LedgerWrite &b) { return a.line < b.line; });
    return writes;
}

QList<LedgerWrite> LedgerWritesInTree(const QString &root, const QStringList &tables)
{
    QList<LedgerWrite> writes;
    // The file name is stored as it is handed in, and the checks compare it exactly with the name
    // in a rules line, so both must be spelled alike.
    ReadProductSources(root, [&](const QString &file, const QString &text) { writes << LedgerWritesIn(file, text, tables); });
    return writes;
}

// Throws at the first line it cannot accept, so a returned result is complete. A place line such
// as "a/b.cpp : update/live AP, insert AP : reason" gives two places, one with the verbs update
// and live, one with insert.
LedgerRules ParseLedgerRules(const QString &text)
{
    LedgerRules rules;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const int number = int(i + 1);
        // A # begins a comment wherever it stands, so a reason cannot contain one.
        const QString body = lines[i].section(QLatin1Char('#'), 0, 0).trimmed();
        if (body.isEmpty())
            continue;
        // Does not return: the code after a call relies on the checked condition.
        const auto refuse = [&](const QString &why) {
            throw std::runtime_error(
                QStringLiteral("ledger rules line %1: %2: %3").arg(number).arg(why, lines[i].trimmed()).toStdString());
        };
        if (body.startsWith(QLatin1String("tables:")) || body.startsWith(QLatin1String("engine:"))) {
            // Names from repeated tables or engine lines are added to the earlier ones, not put in
            // their place.
            const QStringList names = body.section(QLatin1Char(':'), 1).split(QLatin1Char(' '), Qt::SkipEmptyParts);
            if (names.isEmpty())
                refuse(QStringLiteral("the list is empty"));
            (body.startsWith(QLatin1String("tables:")) ? rules.tables : rules.engine) << names;
            continue;
        }
        // Only the first two colons divide the line, so the reason may contain more of them.
        const qsizetype first = body.indexOf(QLatin1Char(':'));
        const qsizetype second = first < 0 ? -1 : body.indexOf(QLatin1Char(':'), first + 1);
        if (second < 0)
            refuse(QStringLiteral("a place is written \"file : verbs tables, ... : why\""));
        LedgerRules::Place place;
        place.line = number;
        place.file = body.left(first).trimmed();
        place.why = body.mid(second + 1).trimmed();
        static const QRegularExpression fileName(QStringLiteral(R"re(^[\w./-]+\.(cpp|h)$)re"));
        if (!fileName.match(place.file).hasMatch())
            refuse(QStringLiteral("\"%1\" is not a C++ file of the tree").arg(place.file));
        if (place.why.isEmpty())
            refuse(QStringLiteral("it does not say why the writes are not postings"));
        const QStringList items = body.mid(first + 1, second - first - 1).split(QLatin1Char(','));
        QList<QPair<QStringList, QStringList>> parsed;
        for (const QString &item : items) {
            const QStringList words = item.split(QLatin1Char(' '), Qt::SkipEmptyParts);
            // A dynamic item needs a table word as well, although CheckLedgerPlaces does not look
            // at it.
            if (words.size() < 2)
                refuse(QStringLiteral("\"%1\" names no verb and table").arg(item.trimmed()));
            const QStringList verbs = words.first().split(QLatin1Char('/'));
            for (const QString &v : verbs)
                if (!knownVerbs().contains(v))
                    refuse(QStringLiteral("\"%1\" is not one of the verbs %2")
                               .arg(v, knownVerbs().join(QLatin1Char(' '))));
            // Checked against the tables read so far, so the tables line must stand above the
            // places that use it.
            for (const QString &t : words.mid(1))
                if (std::none_of(rules.tables.begin(), rules.tables.end(),
                                 [&](const QString &l) { return sameTable(l, t); }))
                    refuse(QStringLiteral("\"%1\" is not a table of the tables line").arg(t));
            parsed.append({verbs, words.mid(1)});
        }
        // One place per item, so that each says exactly which tables its
        // verbs are for.
        for (const auto &item : parsed) {
            // The copy carries over the line number, file and reason, which all items of a line
            // share.
            LedgerRules::Place p = place;
            p.verbs = item.first;
            p.tables = item.second;
            rules.places.append(p);
        }
    }
    // Tells of a text that names no tables and holds no places either; with a place in it, the
    // table check above would already have refused it.
    if (rules.tables.isEmpty())
        throw std::runtime_error("ledger rules: no tables line names the ledger tables");
    return rules;
}

QStringList CheckLedgerWrites(const QList<LedgerWrite> &writes, const LedgerRules &rules)
{
    QStringList broken;
    for (const LedgerWrite &w : writes) {
        // A claim sets columns to themselves, a dynamic write has no known table to judge, and the
        // engine's folders may write any ledger table.
        if (w.verb == QLatin1String("claim") || w.verb == QLatin1String("dynamic") || inEngine(w.file, rules))
            continue;
        // These point into rules.places, which stays unchanged for the length of the call.
        QList<const LedgerRules::Place *> listed;
        for (const LedgerRules::Place &p : rules.places)
            if (p.file == w.file)
                listed << &p;
        // One fitting place is enough, but verbs and tables are not mixed across places: "update
        // AP, live GL" does not allow an update of GL.
        if (std::any_of(listed.begin(), listed.end(), [&](const LedgerRules::Place *p) { return allows(*p, w); }))
            continue;
        const QString head = QStringLiteral("%1:%2: %3 %4: ").arg(w.file).arg(w.line).arg(w.verb.toUpper(), w.table);
        QStringList engine;
        for (const QString &folder : rules.engine)
            engine << folder + QLatin1Char('/');
        if (listed.isEmpty())
            broken << head
                          + QStringLiteral(
                                "a ledger row is written only by the posting engine's builders (%1), and this file "
                                "is not a place the ledger-writes rules let write one")
                                .arg(engine.join(QStringLiteral(", ")));
        else
            broken << head
                          + QStringLiteral(
                                "the ledger-writes rules let this file write only %1, so this belongs in the "
                                "posting engine's builders")
                                .arg(placeWrites(listed));
    }
    return broken;
}

QStringList CheckLedgerPlaces(const QList<LedgerWrite> &writes, const LedgerRules &rules,
                              const std::function<QString(const QString &)> &fileText)
{
    QStringList broken;
    QStringList headerAsked;
    for (const LedgerRules::Place &p : rules.places) {
        // fileText must return a null string for a file that is not there; an empty but non-null
        // string means the file exists and is empty.
        const QString text = fileText(p.file);
        if (text.isNull()) {
            broken << QStringLiteral("ledger rules line %1: %2 is not in the tree").arg(p.line).arg(p.file);
            continue;
        }
        for (const QString &verb : p.verbs) {
            // Dynamic writes are recorded with no table, so such an entry is looked up once, with
            // an empty name.
            const QStringList tables = verb == QLatin1String("dynamic") ? QStringList{QString()} : p.tables;
            for (const QString &table : tables) {
                // Each verb must be found with each table of its place: "update/live AP GL" needs
                // four different writes, and one line is reported for every pair that is missing.
                const bool writes_ = std::any_of(writes.begin(), writes.end(), [&](const LedgerWrite &w) {
                    return w.file == p.file && w.verb == verb && sameTable(w.table, table);
                });
                if (!writes_)
                    broken << QStringLiteral("ledger rules line %1: %2 no longer writes %3%4, so its entry is stale")
                                  .arg(p.line)
                                  .arg(p.file, verb, table.isEmpty() ? QString() : QLatin1Char(' ') + table);
            }
        }
        // A file may have several places, but its opening comment is asked for once.
        if (headerAsked.contains(p.file))
            continue;
        headerAsked << p.file;
        bool said = false;
        bool inBlock = false;
        for (const QString &raw : text.split(QLatin1Char('\n'))) {
            const QString line = raw.trimmed();
            // Block comments are stepped over whole, so the marker counts only in a // line.
            if (inBlock) {
                inBlock = !line.contains(QLatin1String("*/"));
                continue;
            }
            if (line.startsWith(QLatin1String("/*"))) {
                inBlock = !line.contains(QLatin1String("*/"));
                continue;
            }
            if (!line.isEmpty() && !line.startsWith(QLatin1String("//")))
                break;
            if (line.startsWith(QLatin1String("// Ledger writes:"))) {
                said = true;
                break;
            }
        }
        if (!said)
            broken << QStringLiteral(
                          "%1: its opening comment has no line beginning \"// Ledger writes:\" saying what it "
                          "writes and why that is not a posting")
                          .arg(p.file);
    }
    return broken;
}

QStringList UndeclaredLedgerTables(const QString &root, const QStringList &tables)
{
    static const QRegularExpression declared(QStringLiteral(R"re(\br\.add\(\{\s*u?"(\w+)")re"));
    QSet<QString> names;
    ReadProductSources(root, [&](const QString &file, const QString &text) {
        // Only .cpp files with schema/ in their path are read for declarations; a table declared
        // elsewhere would be listed as missing.
        if (!file.endsWith(QLatin1String(".cpp")) || !file.contains(QLatin1String("schema/")))
            return;
        for (auto it = declared.globalMatch(text); it.hasNext();)
            names.insert(it.next().captured(1).toLower());
    });
    QStringList missing;
    // Compared in lower case, but returned in the caller's spelling and order.
    for (const QString &t : tables)
        if (!names.contains(t.toLower()))
            missing << t;
    return missing;
}

} // namespace zarn::buildcheck

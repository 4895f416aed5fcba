/*
 * Translates one statement of the old SQL dialect into text for PostgreSQL or SQLite, and throws
 * SqlTranslateError with the statement's text where it finds no equivalent. The text is first read
 * into a tree of nodes, then the top level is reshaped as a statement, then each level of
 * parentheses is rewritten from the outside in, and last the tree is written out again. Whether a
 * '+' joins texts is settled before a level's names and functions are changed, since that test
 * works on the old spelling. The small functions at the end build bound lists, escaped LIKE
 * patterns and temporary table names that fit what the translation puts out.
 */
#include "zarn/db/SqlTranslator.h"
#include "zarn/db/Errors.h"

#include <QRegularExpression>
#include <QSet>
#include <QStringList>

#include <optional>
#include <vector>

namespace zarn::db {

namespace {

// The old dialect is rewritten on a token tree: every parenthesised group is
// one node holding its contents, so function arguments and subqueries are
// always whole and nesting never has to be tracked by hand.
enum class K { Word, QName, String, Number, Param, Temp, Op, Comma, Dot, Semi, Group };

// One token, or one parenthesised group with its contents. A comma, keyword or operator inside a
// group is out of sight of code walking the level around it, and the rewrites rely on that to
// split arguments and find clauses.
struct Node {
    K k = K::Word;
    QString t;             // QName: the bare name; Temp: "#Name"; else the text as written
    bool sp = false;       // whitespace stood before it
    std::vector<Node> kids; // Group contents
    bool closeSp = false;  // whitespace stood before the ')'
    // Set on a CREATE TABLE's column list, whose parts have been through level() already. A second
    // pass would not be harmless: on PostgreSQL an UPPER(x) in a CHECK would be wrapped in its
    // collations twice.
    bool done = false;     // already in target form; copied as is
};
using Nodes = std::vector<Node>;

constexpr size_t npos = static_cast<size_t>(-1);

// The text may be a whole phrase, such as VARCHAR(20) COLLATE "C" or date('now','localtime'):
// render() writes it as it stands. Unlike punct() and group(), the default is a space in front, as
// keywords need one.
Node word(const QString &t, bool sp = true)
{
    Node n;
    n.t = t;
    n.sp = sp;
    return n;
}

Node punct(K k, const QString &t, bool sp = false)
{
    Node n;
    n.k = k;
    n.t = t;
    n.sp = sp;
    return n;
}

Node group(Nodes kids, bool sp = false)
{
    Node n;
    n.k = K::Group;
    n.kids = std::move(kids);
    n.sp = sp;
    return n;
}

// Matches unquoted words only, so [Select], "from" or the string 'where' is never taken for a
// keyword.
bool is(const Node &n, const char *w)
{
    return n.k == K::Word && n.t.compare(QLatin1String(w), Qt::CaseInsensitive) == 0;
}

// An index past the end is simply no match, which lets callers look ahead without a bounds check
// of their own.
bool isAt(const Nodes &v, size_t i, const char *w) { return i < v.size() && is(v[i], w); }

bool isOp(const Node &n, const char *op) { return n.k == K::Op && n.t == QLatin1String(op); }

// The list must end in nullptr and be written in upper case: lookups convert the token to upper
// case, not the list.
QSet<QString> upperSet(const char *const *words)
{
    QSet<QString> s;
    for (; *words; ++words)
        s.insert(QString::fromLatin1(*words));
    return s;
}

// Words that start or join clauses: never an operand, never a table alias.
const QSet<QString> &clauseWords()
{
    // LEFT and RIGHT are functions too. primaryAt() and handleWord() tell the two uses apart by
    // the parenthesis that follows the function's name.
    static const char *const w[] = {
        "SELECT", "FROM", "WHERE", "AND", "OR", "NOT", "IN", "IS", "LIKE", "BETWEEN", "AS", "ON",
        "JOIN", "LEFT", "RIGHT", "INNER", "OUTER", "FULL", "CROSS", "NATURAL", "GROUP", "ORDER",
        "BY", "HAVING", "UNION", "INTERSECT", "EXCEPT", "ALL", "DISTINCT", "TOP", "INTO", "VALUES",
        "SET", "UPDATE", "DELETE", "INSERT", "CREATE", "TABLE", "DROP", "CASE", "WHEN", "THEN",
        "ELSE", "END", "EXISTS", "ASC", "DESC", "LIMIT", "OFFSET", "ESCAPE", "WITH", "USING",
        "PERCENT", "START", "AT", "FOR", nullptr};
    static const QSet<QString> s = upperSet(w);
    return s;
}

// Column names the old server allowed after "alias." that are keywords on
// SQLite or PostgreSQL; quoted there so neither parser trips on them.
const QSet<QString> &reservedColumnWords()
{
    // Looked up only for a word after a dot. A bare word of this list is left to the clause and
    // function rules, since there it may well be the keyword.
    static const char *const w[] = {
        "TYPE", "DESC", "DATE", "KEY", "END", "TO", "FROM", "GROUP", "ORDER", "DEFAULT", "MIN",
        "MAX", "ALL", "AND", "ANY", "ARRAY", "AS", "ASC", "BETWEEN", "BOTH", "BY", "CASE", "CAST",
        "CHECK", "COLLATE", "COLUMN", "CONSTRAINT", "CREATE", "CROSS", "CURRENT_DATE",
        "CURRENT_TIME", "CURRENT_TIMESTAMP", "CURRENT_USER", "DEFERRABLE", "DELETE", "DISTINCT",
        "DO", "DROP", "ELSE", "ESCAPE", "EXCEPT", "EXISTS", "FALSE", "FETCH", "FOR", "FOREIGN",
        "FULL", "GRANT", "HAVING", "IN", "INDEX", "INNER", "INSERT", "INTERSECT", "INTO", "IS",
        "JOIN", "LEADING", "LEFT", "LIKE", "LIMIT", "LOCALTIME", "LOCALTIMESTAMP", "NATURAL", "NOT",
        "NULL", "OFFSET", "ON", "ONLY", "OR", "OUTER", "PRIMARY", "REFERENCES", "RIGHT", "SELECT",
        "SET", "SOME", "TABLE", "THEN", "TIME", "TIMESTAMP", "TRAILING", "TRUE", "UNION", "UNIQUE",
        "UPDATE", "USER", "USING", "VALUES", "WHEN", "WHERE", "WINDOW", "WITH", nullptr};
    static const QSet<QString> s = upperSet(w);
    return s;
}

// Functions whose result counts as text whatever their arguments are, so that a '+' beside them
// becomes '||'.
const QSet<QString> &textFunctions()
{
    static const char *const w[] = {"TRIM", "LTRIM", "RTRIM", "UPPER", "LOWER", "UCASE",
                                    "LCASE", "SUBSTRING", "SUBSTR", "LEFT", "RIGHT", "REPLACE",
                                    nullptr};
    static const QSet<QString> s = upperSet(w);
    return s;
}

// Type names that make the result of a CAST or CONVERT text. castType() also uses the SQL_ names
// among them to pick the character types.
const QSet<QString> &textTypes()
{
    static const char *const w[] = {"CHAR", "CHARACTER", "VARCHAR", "NCHAR", "NVARCHAR", "TEXT",
                                    "SQL_CHAR", "SQL_VARCHAR", "SQL_WCHAR", "SQL_WVARCHAR",
                                    "SQL_LONGVARCHAR", "SQL_WLONGVARCHAR", nullptr};
    static const QSet<QString> s = upperSet(w);
    return s;
}

QString argCount(size_t n)
{
    return n == 1 ? QStringLiteral("1 argument") : QStringLiteral("%1 arguments").arg(n);
}

// Whitespace is kept only as a flag, so a run of blanks, a line break or a comment in the source
// comes out as one space. Nothing is written before the very first token.
void render(const Nodes &v, QString &out)
{
    for (const Node &n : v) {
        if (n.sp && !out.isEmpty())
            out += QLatin1Char(' ');
        if (n.k == K::Group) {
            out += QLatin1Char('(');
            render(n.kids, out);
            if (n.closeSp)
                out += QLatin1Char(' ');
            out += QLatin1Char(')');
        } else {
            out += n.t;
        }
    }
}

// The leading space is dropped so that a type's arguments can be put straight behind its new name:
// "(10,2)" after NUMERIC, even if the source had a space between them.
QString renderNode(const Node &n)
{
    Node copy = n;
    copy.sp = false;
    QString out;
    render(Nodes{copy}, out);
    return out;
}

// Appends `part` after a space.
void appendSpaced(Nodes &out, Nodes part)
{
    if (!part.empty())
        part.front().sp = true;
    for (Node &n : part)
        out.push_back(std::move(n));
}

// Joins arguments into a call's group: "a, b, c".
Node argGroup(std::vector<Nodes> args)
{
    Nodes kids;
    for (size_t i = 0; i < args.size(); ++i) {
        if (i > 0) {
            kids.push_back(punct(K::Comma, QStringLiteral(",")));
            appendSpaced(kids, std::move(args[i]));
        } else {
            for (Node &n : args[i])
                kids.push_back(std::move(n));
        }
    }
    // The first argument may still carry the space it had in the source, as the second argument of
    // a call does, and would otherwise be written as "( a".
    if (!kids.empty())
        kids.front().sp = false;
    return group(std::move(kids));
}

// What primaryAt() found: where the operand stops, and whether it is known to be text.
struct Operand {
    size_t end; // one past the operand
    // False means "not known to be text" rather than "a number": a bound parameter and a column
    // the caller's test does not claim both come out false.
    bool text;
};

// Just one of the two fields is filled. emitCast() goes by sqliteFunc and writes a CAST when that
// is empty.
struct CastType {
    QString type;       // target type for CAST(x AS type)
    QString sqliteFunc; // SQLite: a function call instead of CAST (dates)
};

// Works on one statement and is made for a single run(). It keeps a reference to the SQL text, so
// the text must outlive it.
class Translator {
public:
    Translator(const QString &sql, Dialect d, TextColumnTest isText)
        : sql_(sql), pg_(d == Dialect::PostgreSQL), isText_(isText)
    {
    }

    // Trailing semicolons are dropped here, so "SELECT 1;" passes, while a semicolon left anywhere
    // else makes level() fail. rewriteStatement() must come before level(), because it looks for
    // temporary names as they were tokenized, and level() turns those into plain words.
    QString run()
    {
        Nodes top = parse();
        while (!top.empty() && top.back().k == K::Semi)
            top.pop_back();
        rewriteStatement(top);
        QString out;
        render(level(top), out);
        return out;
    }

private:
    // Does not return, and the code after each check counts on that: it goes on to use indexes and
    // arguments the check has just proved to exist.
    [[noreturn]] void fail(const QString &message) const { throw SqlTranslateError(message, sql_); }

    // ---- tokenizer ------------------------------------------------------

    Nodes parse()
    {
        // One list of nodes for each parenthesis still open, on top of the list for the statement
        // itself. '(' starts a new list; ')' takes the last one off, wraps it in a group and
        // appends that to the list below. openSp runs beside it and remembers whether a space
        // stood before each '('.
        std::vector<Nodes> stack(1);
        std::vector<bool> openSp;
        const QString &s = sql_;
        const qsizetype n = s.size();
        // Whitespace or a comment has been passed since the last token. The next token takes the
        // flag over and clears it.
        bool sp = false;
        auto push = [&](K k, const QString &t) {
            stack.back().push_back(punct(k, t, sp));
            sp = false;
        };
        auto isWordChar = [](QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$'); };
        auto wordEnd = [&](qsizetype j) {
            while (j < n && isWordChar(s[j]))
                ++j;
            return j;
        };

        qsizetype i = 0;
        while (i < n) {
            const QChar c = s[i];
            // A null character at the end of the text, which matches none of the two-character
            // tests below, so the look-ahead needs no further check.
            const QChar next = i + 1 < n ? s[i + 1] : QChar();
            if (c.isSpace()) {
                sp = true;
                ++i;
            } else if (c == QLatin1Char('-') && next == QLatin1Char('-')) {
                while (i < n && s[i] != QLatin1Char('\n'))
                    ++i;
                // A comment counts as whitespace, so that the tokens on its two sides are not
                // written together.
                sp = true;
            } else if (c == QLatin1Char('/') && next == QLatin1Char('*')) {
                const qsizetype e = s.indexOf(QLatin1String("*/"), i + 2);
                if (e < 0)
                    fail(QStringLiteral("Cannot translate an unterminated /* comment"));
                i = e + 2;
                sp = true;
            } else if (c == QLatin1Char('\'')) {
                qsizetype j = i + 1;
                for (;;) {
                    if (j >= n)
                        fail(QStringLiteral("Cannot translate an unterminated string literal"));
                    if (s[j] == QLatin1Char('\'')) {
                        // A doubled quote is a quote within the text, so 'it''s' is one literal.
                        // It is kept as written, outer quotes and doubling included, and can be
                        // copied to the output unchanged.
                        if (j + 1 < n && s[j + 1] == QLatin1Char('\'')) {
                            j += 2;
                            continue;
                        }
                        break;
                    }
                    ++j;
                }
                push(K::String, s.mid(i, j + 1 - i));
                i = j + 1;
            } else if (c == QLatin1Char('"') || c == QLatin1Char('[')) {
                // Both quoting styles give the same kind of node, holding the bare name: [a]]b]
                // becomes a]b. The delimiters are dropped because quoted() puts the target's own
                // around the name later.
                const QChar close = c == QLatin1Char('"') ? QLatin1Char('"') : QLatin1Char(']');
                QString name;
                qsizetype j = i + 1;
                for (;;) {
                    if (j >= n)
                        fail(c == QLatin1Char('"') ? QStringLiteral("Cannot translate an unterminated \"identifier\"")
                                                   : QStringLiteral("Cannot translate an unterminated [identifier]"));
                    if (s[j] == close) {
                        if (j + 1 < n && s[j + 1] == close) {
                            name += close;
                            j += 2;
                            continue;
                        }
                        break;
                    }
                    name += s[j++];
                }
                if (name.isEmpty())
                    fail(QStringLiteral("Cannot translate an empty quoted identifier"));
                push(K::QName, name);
                i = j + 1;
            } else if (c.isDigit() || (c == QLatin1Char('.') && next.isDigit())) {
                qsizetype j = i;
                while (j < n && s[j].isDigit())
                    ++j;
                if (j < n && s[j] == QLatin1Char('.')) {
                    ++j;
                    while (j < n && s[j].isDigit())
                        ++j;
                }
                // The exponent is taken only if digits follow it. "1.5e-3" is one number, while
                // "1e" gives the number 1 and then the word e. A sign before a number is not part
                // of it but an operator of its own.
                if (j < n && (s[j] == QLatin1Char('e') || s[j] == QLatin1Char('E'))) {
                    qsizetype k = j + 1;
                    if (k < n && (s[k] == QLatin1Char('+') || s[k] == QLatin1Char('-')))
                        ++k;
                    if (k < n && s[k].isDigit()) {
                        while (k < n && s[k].isDigit())
                            ++k;
                        j = k;
                    }
                }
                push(K::Number, s.mid(i, j - i));
                i = j;
            } else if (c.isLetter() || c == QLatin1Char('_')) {
                const qsizetype j = wordEnd(i + 1);
                push(K::Word, s.mid(i, j - i));
                i = j;
            } else if (c == QLatin1Char(':') && (next.isLetter() || next == QLatin1Char('_'))) {
                // The colon stays in the node's text. Only a letter or underscore may follow it,
                // so ":1" or a PostgreSQL "::" ends in the unknown-character failure below.
                const qsizetype j = wordEnd(i + 1);
                push(K::Param, s.mid(i, j - i));
                i = j;
            } else if (c == QLatin1Char('?')) {
                push(K::Param, QStringLiteral("?"));
                ++i;
            } else if (c == QLatin1Char('#') && isWordChar(next)) {
                const qsizetype j = wordEnd(i + 1);
                push(K::Temp, s.mid(i, j - i));
                i = j;
            } else if (c == QLatin1Char('(')) {
                stack.emplace_back();
                openSp.push_back(sp);
                sp = false;
                ++i;
            } else if (c == QLatin1Char(')')) {
                // Only the statement's own list is left, so no parenthesis is open to be closed.
                if (stack.size() == 1)
                    fail(QStringLiteral("Cannot translate an unbalanced parenthesis: ')' without '('"));
                Node g = group(std::move(stack.back()), openSp.back());
                // Space passed just before the ')' belongs to no token inside, so the group itself
                // keeps it.
                g.closeSp = sp;
                stack.pop_back();
                openSp.pop_back();
                stack.back().push_back(std::move(g));
                sp = false;
                ++i;
            } else if (c == QLatin1Char(',')) {
                push(K::Comma, QStringLiteral(","));
                ++i;
            } else if (c == QLatin1Char('.')) {
                push(K::Dot, QStringLiteral("."));
                ++i;
            } else if (c == QLatin1Char(';')) {
                push(K::Semi, QStringLiteral(";"));
                ++i;
            } else {
                // Tried before the single characters, or "<=" would be read as "<" and "=" and
                // could come out with different meaning for the code that compares operators.
                static const char *const twoChar[] = {"<>", "<=", ">=", "!=", "||"};
                bool matched = false;
                for (const char *op : twoChar) {
                    if (c == QLatin1Char(op[0]) && next == QLatin1Char(op[1])) {
                        push(K::Op, QString::fromLatin1(op));
                        i += 2;
                        matched = true;
                        break;
                    }
                }
                if (matched)
                    continue;
                if (QStringLiteral("=<>+-*/%").contains(c)) {
                    push(K::Op, QString(c));
                    ++i;
                    continue;
                }
                // An unknown character stops the translation rather than being passed on to the
                // server.
                fail(QStringLiteral("Cannot translate the character '%1'").arg(c));
            }
        }
        if (stack.size() != 1)
            fail(QStringLiteral("Cannot translate an unbalanced parenthesis: '(' without ')'"));
        return std::move(stack.front());
    }

    // ---- helpers --------------------------------------------------------

    QString quoted(const QString &name) const
    {
        // A name in quotes may still be a temporary one, as in [#Lines]; it must come out as the
        // same table name that an unquoted #Lines gives.
        if (name.startsWith(QLatin1Char('#')))
            return temporaryTableName(name);
        // PostgreSQL folds unquoted names to lower case, so a quoted name has to be lower case to
        // meet a table or column created without quotes. SQLite ignores the case of names even in
        // quotes, so there the spelling is kept.
        QString n = pg_ ? name.toLower() : name;
        n.replace(QLatin1Char('"'), QLatin1String("\"\""));
        return QLatin1Char('"') + n + QLatin1Char('"');
    }

    // Splits a call's contents at its own commas.
    std::vector<Nodes> splitArgs(const Nodes &kids, const QString &what) const
    {
        // Empty contents give no argument at all, while an empty place between commas, as in
        // (a,,b), fails. Every argument returned therefore has at least one node, and callers use
        // front() on it unchecked. Commas of nested calls lie inside their groups and do not split
        // here.
        std::vector<Nodes> args;
        if (kids.empty())
            return args;
        args.emplace_back();
        for (const Node &n : kids) {
            if (n.k == K::Comma)
                args.emplace_back();
            else
                args.back().push_back(n);
        }
        for (const Nodes &a : args)
            if (a.empty())
                fail(QStringLiteral("Cannot translate %1 with an empty argument").arg(what));
        return args;
    }

    static size_t findWord(const Nodes &v, const char *w, size_t from = 0)
    {
        // Sees this level only, so the FROM of a subquery in parentheses is not found. A word
        // after a dot is a column, as in t.from, and is passed over.
        for (size_t i = from; i < v.size(); ++i)
            if (is(v[i], w) && !(i > 0 && v[i - 1].k == K::Dot))
                return i;
        return npos;
    }

    // ---- '+' between texts ----------------------------------------------

    bool columnIsText(const Node &n) const
    {
        // Without a test from the caller no column counts as text, and '+' then changes only
        // beside literals, text functions and the like. The test gets the column name alone,
        // without its table or alias.
        if (!isText_ || (n.k != K::Word && n.k != K::QName))
            return false;
        // These read like names but are values. In quotes they would be columns, hence the check
        // for an unquoted word.
        if (n.k == K::Word && (is(n, "NULL") || is(n, "TRUE") || is(n, "FALSE")))
            return false;
        return isText_(n.t);
    }

    // Works on a copy, because markConcat() edits what it is given. The real contents are changed
    // later, when level() reaches that group.
    bool argsText(const Nodes &v) const
    {
        Nodes copy = v;
        return markConcat(copy);
    }

    // The primary expression starting at v[i], if one does.
    std::optional<Operand> primaryAt(const Nodes &v, size_t i) const
    {
        // Operators, commas and clause words begin no operand and give nullopt. A sign is not
        // taken in either: in "-a" the operand starts at a.
        if (i >= v.size())
            return std::nullopt;
        const Node &n = v[i];
        switch (n.k) {
        case K::String:
            return Operand{i + 1, true};
        // The type of a bound value is not known here, so ":a + :b" stays an addition, while ":a +
        // 'x'" is made a concatenation by its second operand.
        case K::Number:
        case K::Param:
            return Operand{i + 1, false};
        case K::Group:
            return Operand{i + 1, argsText(n.kids)};
        case K::Word:
        case K::QName:
        case K::Temp:
            break;
        default:
            return std::nullopt;
        }

        const QString u = n.t.toUpper();
        const bool call = n.k == K::Word && i + 1 < v.size() && v[i + 1].k == K::Group;
        // A call takes two nodes, the name and its group. Clause words are ruled out so that "IN
        // (...)" or "AND (...)" is not read as a function, with LEFT and RIGHT let through because
        // they are real functions as well.
        if (call && (!clauseWords().contains(u) || u == QLatin1String("LEFT") || u == QLatin1String("RIGHT")))
            return Operand{i + 2, callIsText(u, v[i + 1].kids)};
        if (n.k == K::Word && u == QLatin1String("CASE"))
            return caseAt(v, i);
        if (n.k == K::Word && clauseWords().contains(u))
            return std::nullopt;

        // name or qualified name; the column is the last part
        size_t j = i;
        // Steps over a dot and a name at a time. For "t.name" at index 0, j goes from 0 to 2, the
        // operand ends at 3, and the column asked about is "name".
        while (j + 2 < v.size() && v[j + 1].k == K::Dot
               && (v[j + 2].k == K::Word || v[j + 2].k == K::QName || isOp(v[j + 2], "*")))
            j += 2;
        return Operand{j + 1, columnIsText(v[j])};
    }

    // Here `u` is the function's name in upper case and `kids` its contents, still in the old
    // dialect.
    bool callIsText(const QString &u, const Nodes &kids) const
    {
        if (textFunctions().contains(u))
            return true;
        if (u == QLatin1String("CAST")) {
            // In CAST(x AS VARCHAR(20)) the node right behind AS is the type's name; its length is
            // a separate group and plays no part.
            const size_t as = findWord(kids, "AS");
            return as != npos && as + 1 < kids.size() && textTypes().contains(kids[as + 1].t.toUpper());
        }
        if (u == QLatin1String("CONVERT")) {
            const auto parts = splitRaw(kids);
            return parts.size() == 2 && !parts[1].empty() && textTypes().contains(parts[1].front().t.toUpper());
        }
        // The first argument that can become the result. IIF starts at 1, since argument 0 is only
        // its condition. One text argument from there on is enough to make the call text.
        size_t first = npos;
        if (u == QLatin1String("IIF"))
            first = 1;
        else if (u == QLatin1String("IFNULL") || u == QLatin1String("ISNULL") || u == QLatin1String("COALESCE"))
            first = 0;
        if (first == npos)
            return false;
        const auto parts = splitRaw(kids);
        for (size_t a = first; a < parts.size(); ++a)
            if (argsText(parts[a]))
                return true;
        return false;
    }

    // Like splitArgs(), but it never fails: empty places stay in as empty parts, and even empty
    // contents give one part. Judging whether something is text can so be done on a malformed
    // call, and the complaint is left to handleWord(), which words it for that function.
    static std::vector<Nodes> splitRaw(const Nodes &kids)
    {
        std::vector<Nodes> parts(1);
        for (const Node &n : kids) {
            if (n.k == K::Comma)
                parts.emplace_back();
            else
                parts.back().push_back(n);
        }
        return parts;
    }

    // Finds the end of the CASE that starts at v[i]. Without parentheses a nested CASE lies flat
    // on the same level, so depth tells its THEN, ELSE and END from the outer ones. The expression
    // is text if the operand right behind one of its own THENs or ELSE is text. With no matching
    // END the result is nullopt, and markConcat() walks on word by word.
    std::optional<Operand> caseAt(const Nodes &v, size_t i) const
    {
        int depth = 0;
        bool text = false;
        for (size_t j = i; j < v.size(); ++j) {
            // A column such as t.end must not close the expression.
            if (v[j].k != K::Word || (j > 0 && v[j - 1].k == K::Dot))
                continue;
            if (is(v[j], "CASE")) {
                ++depth;
            } else if (is(v[j], "END")) {
                if (--depth == 0)
                    return Operand{j + 1, text};
            } else if (depth == 1 && (is(v[j], "THEN") || is(v[j], "ELSE"))) {
                const auto p = primaryAt(v, j + 1);
                text = text || (p && p->text);
            }
        }
        return std::nullopt;
    }

    // Turns '+' into '||' in every chain a + b + ... of this level where an
    // operand is text. The whole chain changes: '||' binds tighter than '+'
    // on both targets, so a mixed chain would regroup. Returns whether the
    // level as a whole is a text expression.
    bool markConcat(Nodes &v) const
    {
        bool anyText = false;
        size_t i = 0;
        while (i < v.size()) {
            const auto p = primaryAt(v, i);
            if (!p) {
                ++i;
                continue;
            }
            bool text = p->text;
            std::vector<size_t> pluses;
            size_t j = p->end;
            // Collects the whole chain before anything is decided, since a text may stand at its
            // end: in "a + b + 'x'" both plus signs have to change, though the first has no text
            // beside it.
            while (j < v.size() && (isOp(v[j], "+") || isOp(v[j], "||"))) {
                const auto q = primaryAt(v, j + 1);
                if (!q)
                    break;
                pluses.push_back(j);
                // An existing '||' is proof enough, so in "a + b || c" the '+' changes as well.
                text = text || q->text || isOp(v[j], "||");
                j = q->end;
            }
            if (!pluses.empty() && text) {
                // True if an operator other than '+' stands at k. Chains end at such an operator,
                // so it can only be found just before or just after one.
                auto arithmetic = [&](size_t k) {
                    return k < v.size() && v[k].k == K::Op
                        && (v[k].t == QLatin1String("-") || v[k].t == QLatin1String("*")
                            || v[k].t == QLatin1String("/") || v[k].t == QLatin1String("%"));
                };
                // '||' ranks differently from '+' against these operators, so the grouping would
                // shift. In "n * 2 + 'x'" the chain "2 + 'x'" is text and has '*' before it: the
                // statement is refused.
                if ((i > 0 && arithmetic(i - 1)) || arithmetic(j))
                    fail(QStringLiteral("Cannot translate '+' between texts next to arithmetic"));
                for (size_t k : pluses)
                    v[k].t = QStringLiteral("||");
                anyText = true;
            }
            // Catches a level made of one operand and no operator, such as the argument ('x'),
            // which is text with nothing to change.
            if (i == 0 && j == v.size() && text)
                anyText = true;
            // An operand ends past its start, so this moves on every time. The operator or word at
            // j begins no operand and is stepped over in the next round.
            i = j;
        }
        return anyText;
    }

    // ---- TOP n ----------------------------------------------------------

    struct Top {
        // The nodes of TOP with its count, from `from` up to but not including `to`, counted in
        // the level's input. npos in `from` means there is none.
        size_t from = npos, to = npos;
        Nodes tail; // LIMIT n [OFFSET m]
    };

    // Finds a TOP on this level and prepares its replacement for the end. For "SELECT TOP 10 START
    // AT 21 a FROM t", nodes 1 to 5 are marked for removal and the tail is "LIMIT 10 OFFSET 20".
    // Subqueries in parentheses are levels of their own and get their own LIMIT inside them.
    Top findTop(const Nodes &v) const
    {
        Top r;
        int selects = 0;
        bool setOp = false, limit = false;
        for (size_t i = 0; i < v.size(); ++i) {
            if (v[i].k != K::Word || (i > 0 && v[i - 1].k == K::Dot))
                continue;
            const QString u = v[i].t.toUpper();
            // Only noted here, because a UNION or LIMIT may come after the TOP it conflicts with;
            // the checks follow the loop.
            if (u == QLatin1String("UNION") || u == QLatin1String("INTERSECT") || u == QLatin1String("EXCEPT"))
                setOp = true;
            if (u == QLatin1String("LIMIT"))
                limit = true;
            if (u != QLatin1String("SELECT"))
                continue;
            ++selects;
            size_t j = i + 1;
            // DISTINCT or ALL stays where it is: the range to remove starts behind it.
            if (isAt(v, j, "DISTINCT") || isAt(v, j, "ALL"))
                ++j;
            // "TOP" not followed by a count is a column of that name
            if (!isAt(v, j, "TOP") || j + 1 >= v.size()
                || (v[j + 1].k != K::Number && v[j + 1].k != K::Param))
                continue;
            Node count = v[j + 1];
            // A count with a fraction or exponent, such as 1.5, is a number to the tokenizer but
            // no row count.
            static const QRegularExpression digits(QStringLiteral("^\\d+$"));
            if (count.k == K::Number && !digits.match(count.t).hasMatch())
                fail(QStringLiteral("Cannot translate TOP %1").arg(count.t));
            size_t k = j + 2;
            if (isAt(v, k, "PERCENT"))
                fail(QStringLiteral("Cannot translate TOP n PERCENT"));
            r.tail = {word(QStringLiteral("LIMIT")), count};
            r.tail.back().sp = true;
            if (isAt(v, k, "START")) {
                bool ok = false;
                // The start row must be a literal of at least 1; a parameter leaves `ok` false and
                // fails below. Rows count from 1 in START AT, while OFFSET says how many to skip,
                // so one is taken off.
                const qlonglong start = k + 2 < v.size() && v[k + 2].k == K::Number ? v[k + 2].t.toLongLong(&ok) : 0;
                if (!isAt(v, k + 1, "AT") || !ok || start < 1)
                    fail(QStringLiteral("Cannot translate TOP n START AT other than a row number"));
                r.tail.push_back(word(QStringLiteral("OFFSET")));
                Node off = punct(K::Number, QString::number(start - 1), true);
                r.tail.push_back(off);
                k += 3;
            }
            if (r.from != npos)
                fail(QStringLiteral("Cannot translate TOP in a UNION branch"));
            r.from = j;
            r.to = k;
        }
        // The LIMIT goes to the end of the level and there would cut the whole union's result, not
        // the one branch the TOP was written in.
        if (r.from != npos && (setOp || selects > 1))
            fail(QStringLiteral("Cannot translate TOP in a UNION branch"));
        if (r.from != npos && limit)
            fail(QStringLiteral("Cannot translate TOP together with LIMIT"));
        return r;
    }

    // ---- casts ----------------------------------------------------------

    // Target of CAST(x AS name[args]); nullopt when `name` is left as written.
    std::optional<CastType> castType(const QString &name, const Node *args) const
    {
        // The SQL_ names either find a target or fail; they never give nullopt. The CONVERT
        // rewrite relies on this and reads the result unchecked.
        const QString u = name.toUpper();
        const QString a = args ? renderNode(*args) : QString();
        auto both = [&](const QString &pg, const QString &lite) { return CastType{pg_ ? pg : lite, {}}; };
        // The length is kept on PostgreSQL and dropped on SQLite: SQL_VARCHAR(30) becomes
        // VARCHAR(30) or TEXT.
        if (u.startsWith(QLatin1String("SQL_")) && textTypes().contains(u))
            return both(QStringLiteral("VARCHAR") + a, QStringLiteral("TEXT"));
        // a bare CHAR is CHAR(1) on PostgreSQL
        if (!args && (u == QLatin1String("CHAR") || u == QLatin1String("CHARACTER") || u == QLatin1String("NCHAR")))
            return both(QStringLiteral("VARCHAR"), QStringLiteral("TEXT"));
        // Ordinary type names. On PostgreSQL they are left as written, and on SQLite only the date
        // and time types change, into a call of the function of that kind.
        if (!u.startsWith(QLatin1String("SQL_"))) {
            // SQLite has no date types; CAST would make a number of the text
            if (!pg_ && u == QLatin1String("DATE"))
                return CastType{{}, QStringLiteral("date")};
            if (!pg_ && u == QLatin1String("TIME"))
                return CastType{{}, QStringLiteral("time")};
            if (!pg_ && u == QLatin1String("TIMESTAMP"))
                return CastType{{}, QStringLiteral("datetime")};
            return std::nullopt;
        }
        if (u == QLatin1String("SQL_INTEGER") || u == QLatin1String("SQL_INT"))
            return both(QStringLiteral("INTEGER"), QStringLiteral("INTEGER"));
        if (u == QLatin1String("SQL_SMALLINT") || u == QLatin1String("SQL_TINYINT"))
            return both(QStringLiteral("SMALLINT"), QStringLiteral("INTEGER"));
        if (u == QLatin1String("SQL_BIGINT"))
            return both(QStringLiteral("BIGINT"), QStringLiteral("INTEGER"));
        if (u == QLatin1String("SQL_DOUBLE") || u == QLatin1String("SQL_FLOAT"))
            return both(QStringLiteral("DOUBLE PRECISION"), QStringLiteral("REAL"));
        if (u == QLatin1String("SQL_REAL"))
            return both(QStringLiteral("REAL"), QStringLiteral("REAL"));
        if (u == QLatin1String("SQL_NUMERIC") || u == QLatin1String("SQL_DECIMAL"))
            return both(QStringLiteral("NUMERIC") + a, QStringLiteral("NUMERIC"));
        if (u == QLatin1String("SQL_MONEY"))
            return both(QStringLiteral("NUMERIC(19,4)"), QStringLiteral("NUMERIC"));
        if (u == QLatin1String("SQL_BIT"))
            return both(QStringLiteral("BOOLEAN"), QStringLiteral("INTEGER"));
        if (u == QLatin1String("SQL_DATE"))
            return pg_ ? CastType{QStringLiteral("DATE"), {}} : CastType{{}, QStringLiteral("date")};
        if (u == QLatin1String("SQL_TIME"))
            return pg_ ? CastType{QStringLiteral("TIME"), {}} : CastType{{}, QStringLiteral("time")};
        if (u == QLatin1String("SQL_TIMESTAMP"))
            return pg_ ? CastType{QStringLiteral("TIMESTAMP"), {}} : CastType{{}, QStringLiteral("datetime")};
        if (u == QLatin1String("SQL_BINARY") || u == QLatin1String("SQL_VARBINARY")
            || u == QLatin1String("SQL_LONGVARBINARY"))
            return both(QStringLiteral("BYTEA"), QStringLiteral("BLOB"));
        fail(QStringLiteral("Cannot translate the cast type %1").arg(name));
    }

    // Passes `expr` through level() itself, so it must be given in the old dialect; rewritten
    // nodes would be changed twice. With a sqliteFunc the result is date(x) rather than CAST(x AS
    // ...).
    void emitCast(Nodes &out, bool sp, const Nodes &expr, const CastType &t)
    {
        if (!t.sqliteFunc.isEmpty()) {
            out.push_back(word(t.sqliteFunc, sp));
            out.push_back(group(level(expr)));
            return;
        }
        out.push_back(word(QStringLiteral("CAST"), sp));
        Nodes kids = level(expr);
        if (!kids.empty())
            kids.front().sp = false;
        kids.push_back(word(QStringLiteral("AS")));
        kids.push_back(word(t.type));
        out.push_back(group(std::move(kids)));
    }

    // ---- statement-level rewrites ---------------------------------------

    static bool isNameNode(const Node &n) { return n.k == K::Word || n.k == K::QName || n.k == K::Temp; }

    // Covers both #Name and the quoted [#Name], which the tokenizer reads as a quoted name that
    // still begins with '#'.
    static bool isTempNode(const Node &n)
    {
        return n.k == K::Temp || (n.k == K::QName && n.t.startsWith(QLatin1Char('#')));
    }

    // Rules out clause words, so in "DELETE FROM t WHERE ..." the WHERE is not mistaken for an
    // alias of t.
    static bool isAliasWord(const Nodes &v, size_t i)
    {
        return i < v.size() && v[i].k == K::Word && !clauseWords().contains(v[i].t.toUpper());
    }

    // Changes that need the whole statement in view, made on the top level before anything is
    // translated. The order matters: SELECT ... INTO becomes a CREATE TABLE first, so that the
    // next step can make it temporary. "SELECT a INTO #T FROM x" ends up as "CREATE TEMPORARY
    // TABLE zt_t AS SELECT a FROM x".
    void rewriteStatement(Nodes &v)
    {
        if (v.empty())
            return;

        // SELECT ... INTO t FROM ...  ->  CREATE TABLE t AS SELECT ... FROM ...
        if (is(v[0], "SELECT")) {
            const size_t into = findWord(v, "INTO");
            if (into != npos) {
                if (into + 1 >= v.size() || !isNameNode(v[into + 1]))
                    fail(QStringLiteral("Cannot translate SELECT ... INTO without a table name"));
                Node name = v[into + 1];
                name.sp = true;
                Nodes sel;
                for (size_t i = 0; i < v.size(); ++i)
                    if (i != into && i != into + 1)
                        sel.push_back(v[i]);
                Nodes c{word(QStringLiteral("CREATE"), false), word(QStringLiteral("TABLE")), name,
                        word(QStringLiteral("AS"))};
                appendSpaced(c, std::move(sel));
                v = std::move(c);
            }
        }

        if (is(v[0], "CREATE")) {
            // Position of the word TABLE. It moves along by one when TEMPORARY stands before it or
            // is put there.
            size_t t = 1;
            const bool temporary = isAt(v, 1, "TEMPORARY") || isAt(v, 1, "TEMP");
            if (temporary)
                ++t;
            if (isAt(v, t, "TABLE") && t + 1 < v.size()) {
                if (!temporary && isTempNode(v[t + 1])) {
                    v.insert(v.begin() + 1, word(QStringLiteral("TEMPORARY")));
                    ++t;
                }
                const size_t defs = t + 2;
                // Only a group right behind the name is a column list. In CREATE TABLE t AS SELECT
                // the word AS stands there, and the select is left to level().
                if (defs < v.size() && v[defs].k == K::Group) {
                    v[defs].kids = columnDefs(v[defs].kids);
                    v[defs].done = true;
                }
            }
        }

        // SQLite takes a DELETE/UPDATE alias only after AS
        if (is(v[0], "DELETE") && isAt(v, 1, "FROM") && v.size() > 3 && isNameNode(v[2]) && isAliasWord(v, 3))
            v.insert(v.begin() + 3, word(QStringLiteral("AS")));
        // Asks for SET right behind the alias, so "UPDATE t SET ..." is left alone.
        if (is(v[0], "UPDATE") && v.size() > 3 && isNameNode(v[1]) && isAliasWord(v, 2) && is(v[3], "SET"))
            v.insert(v.begin() + 2, word(QStringLiteral("AS")));

        // Neither target takes a qualified column to the left of SET's '='.
        if (is(v[0], "UPDATE")) {
            const size_t set = findWord(v, "SET");
            size_t i = set == npos ? npos : set + 1;
            // `i` stands at the start of one assignment each time round. The four nodes looked at
            // are alias, dot, column and '='. A comma inside a function call is within its group
            // and does not end an assignment.
            while (i != npos && i + 3 < v.size()) {
                if (isNameNode(v[i]) && v[i + 1].k == K::Dot && isNameNode(v[i + 2]) && isOp(v[i + 3], "=")) {
                    const bool sp = v[i].sp;
                    // Takes out the alias and the dot, which leaves the column at i; it then takes
                    // over the alias's spacing, or it would be written against the SET before it.
                    v.erase(v.begin() + i, v.begin() + i + 2);
                    v[i].sp = sp;
                }
                size_t j = i;
                while (j < v.size() && v[j].k != K::Comma && !is(v[j], "WHERE") && !is(v[j], "FROM"))
                    ++j;
                // Only a comma leads to another assignment. At WHERE, FROM or the end the loop is
                // over, so qualified names in conditions keep their alias.
                i = j < v.size() && v[j].k == K::Comma ? j + 1 : npos;
            }
        }
    }

    // Column types of the old server's CREATE TABLE.
    std::optional<QString> columnType(const QString &name, const Node *args) const
    {
        // A type not listed gives nullopt, and columnDefs() then leaves it as written. Lengths are
        // kept where the target has a use for them: VARCHAR(20) stays that on PostgreSQL and is
        // TEXT on SQLite.
        const QString u = name.toUpper();
        const QString a = args ? renderNode(*args) : QString();
        auto both = [&](const QString &pg, const QString &lite) { return std::optional<QString>(pg_ ? pg : lite); };
        static const QSet<QString> chars = [] {
            static const char *const w[] = {"CHAR", "CHARACTER", "CICHAR", "CICHARACTER", "VARCHAR",
                                            "NCHAR", "NVARCHAR", "VARCHARFOX", nullptr};
            return upperSet(w);
        }();
        // The "C" collation makes PostgreSQL compare and sort by the bytes of the text,
        // independent of the database's locale.
        if (chars.contains(u))
            return both(QStringLiteral("VARCHAR") + a + QStringLiteral(" COLLATE \"C\""), QStringLiteral("TEXT"));
        if (u == QLatin1String("MEMO") || u == QLatin1String("NMEMO"))
            return both(QStringLiteral("TEXT"), QStringLiteral("TEXT"));
        if (u == QLatin1String("INTEGER") || u == QLatin1String("INT"))
            return both(QStringLiteral("INTEGER"), QStringLiteral("INTEGER"));
        if (u == QLatin1String("SHORTINT") || u == QLatin1String("SHORTINTEGER") || u == QLatin1String("SMALLINT"))
            return both(QStringLiteral("SMALLINT"), QStringLiteral("INTEGER"));
        // On SQLite an INTEGER column that is the primary key numbers new rows by itself, so the
        // plain type is enough there.
        if (u == QLatin1String("AUTOINC") || u == QLatin1String("AUTOINCREMENT"))
            return both(QStringLiteral("INTEGER GENERATED BY DEFAULT AS IDENTITY"), QStringLiteral("INTEGER"));
        if (u == QLatin1String("DOUBLE") || u == QLatin1String("FLOAT"))
            return both(QStringLiteral("DOUBLE PRECISION"), QStringLiteral("REAL"));
        if (u == QLatin1String("MONEY") || u == QLatin1String("CURDOUBLE"))
            return both(QStringLiteral("NUMERIC(19,4)"), QStringLiteral("NUMERIC(19,4)"));
        if (u == QLatin1String("NUMERIC") || u == QLatin1String("DECIMAL"))
            return both(QStringLiteral("NUMERIC") + a, QStringLiteral("NUMERIC") + a);
        // SQLite keeps the values as 1 and 0, which is why handleWord() writes TRUE and FALSE as
        // those numbers.
        if (u == QLatin1String("LOGICAL") || u == QLatin1String("BOOLEAN"))
            return both(QStringLiteral("BOOLEAN"), QStringLiteral("INTEGER"));
        if (u == QLatin1String("DATE"))
            return both(QStringLiteral("DATE"), QStringLiteral("TEXT"));
        if (u == QLatin1String("TIME"))
            return both(QStringLiteral("TIME"), QStringLiteral("TEXT"));
        if (u == QLatin1String("TIMESTAMP") || u == QLatin1String("MODTIME"))
            return both(QStringLiteral("TIMESTAMP"), QStringLiteral("TEXT"));
        if (u == QLatin1String("BLOB") || u == QLatin1String("IMAGE") || u == QLatin1String("BINARY")
            || u == QLatin1String("RAW") || u == QLatin1String("VARBINARY"))
            return both(QStringLiteral("BYTEA"), QStringLiteral("BLOB"));
        return std::nullopt;
    }

    // Rewrites the list between CREATE TABLE's parentheses, entry by entry, and returns it
    // finished; the caller marks the group done. The comma in NUMERIC(10,2) lies in a nested
    // group, so it does not split an entry.
    Nodes columnDefs(const Nodes &kids)
    {
        static const char *const w[] = {"CONSTRAINT", "PRIMARY", "UNIQUE", "FOREIGN", "CHECK", nullptr};
        static const QSet<QString> tableConstraints = upperSet(w);
        std::vector<Nodes> out;
        for (const Nodes &e : splitArgs(kids, QStringLiteral("CREATE TABLE"))) {
            // An entry that opens with one of these words describes the table, so it has no column
            // name and type to look for.
            if (e.front().k == K::Word && tableConstraints.contains(e.front().t.toUpper())) {
                out.push_back(level(e));
                continue;
            }
            Nodes r{e.front()};
            if (e.front().k == K::QName)
                r.front() = word(quoted(e.front().t), e.front().sp);
            size_t k = 1;
            if (k < e.size() && e[k].k == K::Word) {
                const Node *args = k + 1 < e.size() && e[k + 1].k == K::Group ? &e[k + 1] : nullptr;
                if (const auto t = columnType(e[k].t, args)) {
                    r.push_back(word(*t, e[k].sp));
                    // A recognised type's arguments are skipped with it, as columnType() has
                    // already worked them into the new text or left them out. For an unknown type
                    // k stays on it, and it goes through the general rewrite with the rest.
                    k += args ? 2 : 1;
                    // The second word of DOUBLE PRECISION: the new type has already been written
                    // out in full, so it must not be left standing behind it.
                    if (isAt(e, k, "PRECISION"))
                        ++k;
                }
            }
            // the old server's unnamed "CONSTRAINT NOT NULL" and the like
            Nodes rest;
            // Drops only the word CONSTRAINT and keeps what follows: "price MONEY CONSTRAINT NOT
            // NULL" becomes "price NUMERIC(19,4) NOT NULL". If a name of its own follows, the
            // constraint is passed on as written.
            for (size_t i = k; i < e.size(); ++i) {
                if (is(e[i], "CONSTRAINT") && i + 1 < e.size()) {
                    const QString next = e[i + 1].t.toUpper();
                    if (next == QLatin1String("MINIMUM") || next == QLatin1String("MAXIMUM"))
                        fail(QStringLiteral("Cannot translate CONSTRAINT %1").arg(next));
                    if (next == QLatin1String("NOT") || next == QLatin1String("NULL")
                        || next == QLatin1String("PRIMARY") || next == QLatin1String("UNIQUE")
                        || next == QLatin1String("DEFAULT") || next == QLatin1String("CHECK"))
                        continue;
                }
                rest.push_back(e[i]);
            }
            for (Node &n : level(rest))
                r.push_back(std::move(n));
            out.push_back(std::move(r));
        }
        Nodes joined;
        for (size_t i = 0; i < out.size(); ++i) {
            if (i > 0)
                joined.push_back(punct(K::Comma, QStringLiteral(",")));
            for (Node &n : out[i])
                joined.push_back(std::move(n));
        }
        return joined;
    }

    // ---- the rewrite of one level ---------------------------------------

    Nodes level(Nodes in)
    {
        // Must be first. It asks the caller's test about bare column names and judges functions by
        // their old names, and both are gone after the loop below. It changes operators in place
        // without adding or removing nodes, so the positions findTop() returns next fit the same
        // list.
        markConcat(in);
        const Top top = findTop(in);
        Nodes out;
        for (size_t i = 0; i < in.size(); ++i) {
            // TOP and its count are left out here and come back as LIMIT behind the last node.
            if (top.from != npos && i >= top.from && i < top.to)
                continue;
            const Node &n = in[i];
            if (n.done) {
                out.push_back(n);
                continue;
            }
            switch (n.k) {
            case K::Semi:
                fail(QStringLiteral("Cannot translate more than one statement in one text"));
            case K::QName:
                out.push_back(word(quoted(n.t), n.sp));
                break;
            case K::Temp:
                out.push_back(word(temporaryTableName(n.t), n.sp));
                break;
            case K::Group: {
                // The copy keeps the group's spacing; only its contents are replaced by their own
                // translation.
                Node g = n;
                g.kids = level(n.kids);
                out.push_back(std::move(g));
                break;
            }
            case K::Word:
                // May take the call's group along with the word. It returns the last index used,
                // and the loop goes on behind it.
                i = handleWord(in, i, out);
                break;
            default:
                out.push_back(n);
            }
        }
        for (const Node &n : top.tail)
            out.push_back(n);
        // Runs after the LIMIT tail is in place, so that a pattern at the end of a TOP query ends
        // at LIMIT and gets its ESCAPE before it.
        addLikeEscapes(out);
        return out;
    }

    // Gives every LIKE of one level the escape character, unless it names
    // its own: the pattern runs to the next clause word or comma.
    static void addLikeEscapes(Nodes &v)
    {
        // "a LIKE :p AND b = 1" becomes "a LIKE :p ESCAPE '\' AND b = 1". SQLite has no escape
        // character unless one is named, so without this the backslashes set by likeEscape() would
        // be matched as ordinary characters there.
        for (size_t i = 0; i < v.size(); ++i) {
            if (!is(v[i], "LIKE") || (i > 0 && v[i - 1].k == K::Dot))
                continue;
            size_t j = i + 1;
            while (j < v.size() && v[j].k != K::Comma && v[j].k != K::Semi
                   && !(v[j].k == K::Word && clauseWords().contains(v[j].t.toUpper())))
                ++j;
            // Nothing follows the LIKE, or the statement names its own escape character.
            if (j == i + 1 || (j < v.size() && is(v[j], "ESCAPE")))
                continue;
            Node esc = punct(K::String, QStringLiteral("'\\'"), true);
            esc.done = true;
            v.insert(v.begin() + j, {word(QStringLiteral("ESCAPE")), esc});
            // ESCAPE now stands at j and its character at j + 1; the search goes on behind them.
            i = j + 1;
        }
    }

    // Rewrites the word at in[i] (and the call group after it, if taken);
    // returns the index of the last node consumed.
    size_t handleWord(const Nodes &in, size_t i, Nodes &out)
    {
        // Anything not recognised ends at the bottom and is copied as written. The arguments of an
        // unknown function are translated all the same, since its group is then met by level() as
        // a node of its own.
        const Node &n = in[i];
        const QString u = n.t.toUpper();

        if (i > 0 && in[i - 1].k == K::Dot) { // after "alias." it is a column name
            // "t.desc" becomes t."desc", while a word that is no keyword, as in "t.name", stays
            // unquoted.
            out.push_back(reservedColumnWords().contains(u) ? word(quoted(n.t), n.sp) : n);
            return i;
        }

        const bool call = i + 1 < in.size() && in[i + 1].k == K::Group;
        const Nodes noKids;
        const Nodes &kids = call ? in[i + 1].kids : noKids;
        // Writes the call under another name with its arguments translated. It must be used only
        // when a group follows, as it reads the next node.
        auto passCall = [&](const QString &name) {
            out.push_back(word(name, n.sp));
            Node g = in[i + 1];
            g.kids = level(kids);
            out.push_back(std::move(g));
            return i + 1;
        };
        // PostgreSQL changes the case of non-ASCII letters only under a
        // Unicode-aware collation (our text columns sort as "C"); SQLite's
        // UPPER and LOWER are the layer's own Unicode functions.
        auto caseCall = [&](const QString &name) {
            // On PostgreSQL UPPER(x) becomes UPPER((x) COLLATE "und-x-icu") COLLATE "C". The inner
            // parentheses make the collation apply to a whole expression such as a || b rather
            // than to its last operand, and the outer one puts the result back under the columns'
            // ordering for comparisons and sorting.
            if (!pg_)
                return passCall(name);
            out.push_back(word(name, n.sp));
            out.push_back(group(Nodes{group(level(kids)), word(QStringLiteral("COLLATE")),
                                      word(QStringLiteral("\"und-x-icu\""))}));
            out.push_back(word(QStringLiteral("COLLATE")));
            out.push_back(word(QStringLiteral("\"C\"")));
            return i + 1;
        };
        // Lets NOW() and the bare CURRENT_DATE pass, but not a precision or other argument, which
        // would otherwise be lost without notice.
        auto noArgs = [&]() {
            if (!kids.empty())
                fail(QStringLiteral("Cannot translate %1 with arguments").arg(u));
        };
        auto nowText = [&](const char *pg, const char *lite) {
            out.push_back(word(QString::fromLatin1(pg_ ? pg : lite), n.sp));
        };

        if (call) {
            // IIF(c, a, b) becomes CASE WHEN c THEN a ELSE b END. It needs no parentheses around
            // it, as CASE and END enclose it. Nested calls are handled by the level() of each
            // argument.
            if (u == QLatin1String("IIF")) {
                auto args = splitArgs(kids, u);
                if (args.size() != 3)
                    fail(QStringLiteral("Cannot translate IIF with %1").arg(argCount(args.size())));
                out.push_back(word(QStringLiteral("CASE"), n.sp));
                out.push_back(word(QStringLiteral("WHEN")));
                appendSpaced(out, level(args[0]));
                out.push_back(word(QStringLiteral("THEN")));
                appendSpaced(out, level(args[1]));
                out.push_back(word(QStringLiteral("ELSE")));
                appendSpaced(out, level(args[2]));
                out.push_back(word(QStringLiteral("END")));
                return i + 1;
            }
            if (u == QLatin1String("IFNULL") || u == QLatin1String("ISNULL")) {
                const auto args = splitArgs(kids, u);
                // Answered separately, as the one-argument ISNULL is a test on other servers and
                // not the replacement of a null that COALESCE gives.
                if (args.size() == 1 && u == QLatin1String("ISNULL"))
                    fail(QStringLiteral("Cannot translate ISNULL with one argument"));
                if (args.size() != 2)
                    fail(QStringLiteral("Cannot translate %1 with %2").arg(u, argCount(args.size())));
                return passCall(QStringLiteral("COALESCE"));
            }
            if (u == QLatin1String("SUBSTRING") || u == QLatin1String("SUBSTR")) {
                // The keyword form. SUBSTRING(name FROM 2 FOR 3) stays in that form on PostgreSQL
                // and becomes SUBSTR(name, 2, 3) on SQLite, which has only the comma form. FOR may
                // be missing, and the rest of the text is then taken.
                const size_t from = findWord(kids, "FROM");
                if (from != npos) {
                    const size_t forAt = findWord(kids, "FOR", from);
                    const Nodes s(kids.begin(), kids.begin() + from);
                    const Nodes a(kids.begin() + from + 1, forAt == npos ? kids.end() : kids.begin() + forAt);
                    const Nodes b = forAt == npos ? Nodes{} : Nodes(kids.begin() + forAt + 1, kids.end());
                    if (s.empty() || a.empty() || (forAt != npos && b.empty()))
                        fail(QStringLiteral("Cannot translate %1 ... FROM ... FOR with a part missing").arg(u));
                    // Always written as SUBSTRING, even if the source said SUBSTR: PostgreSQL
                    // accepts FROM and FOR only under that name.
                    if (pg_) {
                        Nodes g = level(s);
                        g.push_back(word(QStringLiteral("FROM")));
                        appendSpaced(g, level(a));
                        if (forAt != npos) {
                            g.push_back(word(QStringLiteral("FOR")));
                            appendSpaced(g, level(b));
                        }
                        out.push_back(word(QStringLiteral("SUBSTRING"), n.sp));
                        out.push_back(group(std::move(g)));
                    } else {
                        std::vector<Nodes> args{level(s), level(a)};
                        if (forAt != npos)
                            args.push_back(level(b));
                        out.push_back(word(QStringLiteral("SUBSTR"), n.sp));
                        out.push_back(argGroup(std::move(args)));
                    }
                    return i + 1;
                }
                const auto args = splitArgs(kids, u);
                if (args.size() != 2 && args.size() != 3)
                    fail(QStringLiteral("Cannot translate %1 with %2").arg(u, argCount(args.size())));
                if (u == QLatin1String("SUBSTR"))
                    return passCall(n.t);
                return passCall(pg_ ? QStringLiteral("SUBSTRING") : QStringLiteral("SUBSTR"));
            }
            if (u == QLatin1String("LEFT") || u == QLatin1String("RIGHT")) {
                auto args = splitArgs(kids, u);
                if (args.size() != 2)
                    fail(QStringLiteral("Cannot translate %1 with %2").arg(u, argCount(args.size())));
                if (pg_)
                    return passCall(n.t);
                // SQLite has neither function, so both become SUBSTR. LEFT(a, 3) gives SUBSTR(a,
                // 1, 3), and RIGHT(a, 3) gives SUBSTR(a, -3), where a negative start counts from
                // the end.
                std::vector<Nodes> sub{level(args[0])};
                Nodes len = level(args[1]);
                if (u == QLatin1String("LEFT")) {
                    sub.push_back({punct(K::Number, QStringLiteral("1"))});
                    sub.push_back(std::move(len));
                } else if (len.size() == 1 && len.front().k == K::Number) {
                    sub.push_back({punct(K::Number, QLatin1Char('-') + len.front().t)});
                } else {
                    // A length that is not a plain number is negated as a whole: RIGHT(a, :n)
                    // becomes SUBSTR(a, -(:n)), and n + 1 does not turn into -n + 1.
                    len.front().sp = false;
                    sub.push_back({punct(K::Op, QStringLiteral("-")), group(std::move(len))});
                }
                out.push_back(word(QStringLiteral("SUBSTR"), n.sp));
                out.push_back(argGroup(std::move(sub)));
                return i + 1;
            }
            if (u == QLatin1String("ROUND") && pg_) {
                // PostgreSQL has round(numeric, int) only
                auto args = splitArgs(kids, u);
                // ROUND(x) exists for floating values as well and needs no cast.
                if (args.size() != 2)
                    return passCall(n.t);
                std::vector<Nodes> r;
                r.emplace_back();
                // The first argument goes in untranslated because emitCast() translates it; the
                // second has to be passed through level() here.
                emitCast(r.back(), false, args[0], CastType{QStringLiteral("NUMERIC"), {}});
                r.push_back(level(args[1]));
                out.push_back(word(n.t, n.sp));
                out.push_back(argGroup(std::move(r)));
                return i + 1;
            }
            if (u == QLatin1String("CONVERT")) {
                const auto args = splitArgs(kids, u);
                if (args.size() != 2)
                    fail(QStringLiteral("Cannot translate CONVERT with %1").arg(argCount(args.size())));
                const Nodes &t = args[1];
                // The target must be one SQL_ type name with at most a parenthesised length behind
                // it.
                if (t.front().k != K::Word || !t.front().t.toUpper().startsWith(QLatin1String("SQL_"))
                    || t.size() > 2 || (t.size() == 2 && t[1].k != K::Group))
                    fail(QStringLiteral("Cannot translate CONVERT to %1").arg(renderNode(group(t)).mid(1).chopped(1).trimmed()));
                emitCast(out, n.sp, args[0], *castType(t.front().t, t.size() == 2 ? &t[1] : nullptr));
                return i + 1;
            }
            if (u == QLatin1String("CAST")) {
                const size_t as = findWord(kids, "AS");
                if (as == npos || as == 0 || as + 1 >= kids.size())
                    fail(QStringLiteral("Cannot translate CAST without AS and a type"));
                const Nodes expr(kids.begin(), kids.begin() + as);
                const Node &t = kids[as + 1];
                // Number of nodes behind AS: 1 for a plain type, 2 for a type with arguments.
                // Longer ones, such as DOUBLE PRECISION, are passed on as written, and so are
                // types castType() has no change for.
                const size_t typeLen = kids.size() - as - 1;
                if (t.k == K::Word && (typeLen == 1 || (typeLen == 2 && kids[as + 2].k == K::Group))) {
                    if (const auto ct = castType(t.t, typeLen == 2 ? &kids[as + 2] : nullptr)) {
                        emitCast(out, n.sp, expr, *ct);
                        return i + 1;
                    }
                }
                return passCall(n.t);
            }
            if (u == QLatin1String("UCASE") || u == QLatin1String("UPPER"))
                return caseCall(QStringLiteral("UPPER"));
            if (u == QLatin1String("LCASE") || u == QLatin1String("LOWER"))
                return caseCall(QStringLiteral("LOWER"));
            if (!pg_ && (u == QLatin1String("CHAR_LENGTH") || u == QLatin1String("CHARACTER_LENGTH")))
                return passCall(QStringLiteral("LENGTH"));
            if (u == QLatin1String("NOW")) {
                noArgs();
                // LOCALTIMESTAMP carries no time zone, unlike PostgreSQL's own NOW(). The SQLite
                // text is put in as one finished word, so its call is not translated again.
                nowText("LOCALTIMESTAMP", "datetime('now','localtime')");
                return i + 1;
            }
            if (u == QLatin1String("CURDATE")) {
                noArgs();
                nowText("CURRENT_DATE", "date('now','localtime')");
                return i + 1;
            }
            if (u == QLatin1String("CURTIME")) {
                noArgs();
                nowText("LOCALTIME", "time('now','localtime')");
                return i + 1;
            }
        }

        // The old server's current date and time are local; SQLite's are UTC.
        if (u == QLatin1String("CURRENT_DATE") || u == QLatin1String("CURRENT_TIME")
            || u == QLatin1String("CURRENT_TIMESTAMP")) {
            noArgs();
            if (u == QLatin1String("CURRENT_DATE"))
                nowText("CURRENT_DATE", "date('now','localtime')");
            else if (u == QLatin1String("CURRENT_TIME"))
                nowText("LOCALTIME", "time('now','localtime')");
            else
                nowText("LOCALTIMESTAMP", "datetime('now','localtime')");
            // These words are used with and without parentheses; an empty pair is swallowed, as
            // the replacement is already complete.
            return call ? i + 1 : i;
        }

        if (!pg_ && (u == QLatin1String("TRUE") || u == QLatin1String("FALSE"))) {
            // "IS [NOT] TRUE" tests truth on SQLite; "IS 1" would test equality
            const bool afterIs = (i > 0 && is(in[i - 1], "IS")) || (i > 1 && is(in[i - 1], "NOT") && is(in[i - 2], "IS"));
            // After IS or IS NOT the word is kept and falls through to the copy below.
            if (!afterIs) {
                out.push_back(punct(K::Number, u == QLatin1String("TRUE") ? QStringLiteral("1") : QStringLiteral("0"), n.sp));
                return i;
            }
        }

        out.push_back(n);
        return i;
    }

    // A reference, not a copy: fail() needs the whole statement for its message.
    const QString &sql_;
    const bool pg_;
    const TextColumnTest isText_;
};

} // namespace

// Throws SqlTranslateError when the statement cannot be expressed on the target. An empty text
// gives an empty text.
QString translateSql(const QString &oldSql, Dialect dialect, TextColumnTest isTextColumn)
{
    // Callers dispatch procedures themselves.
    static const QRegularExpression procedure(QStringLiteral("^\\s*EXECUTE\\s+PROCEDURE\\b"),
                                              QRegularExpression::CaseInsensitiveOption);
    // Returned unchanged in the old form, so the caller can still recognise it.
    if (procedure.match(oldSql).hasMatch())
        return oldSql;
    return Translator(oldSql, dialect, isTextColumn).run();
}

// Makes the inside of an IN list and binds its values: {"a", "b"} with prefix "p" returns ":p0,
// :p1" and adds p0 = "a" and p1 = "b". Two lists sharing one Params need different prefixes, or
// their names coincide. An empty list returns an empty text and binds nothing, so the caller has
// to deal with that case before writing IN (...).
QString boundList(const QStringList &values, const QString &prefix, Params &params)
{
    QStringList places;
    for (int i = 0; i < values.size(); ++i) {
        const QString name = prefix + QString::number(i);
        places << QLatin1Char(':') + name;
        params.insert(name, values.at(i));
    }
    return places.join(QStringLiteral(", "));
}

// Makes wildcards in the text stand for themselves: "50%_a" becomes "50\%\_a", and a backslash is
// doubled. It fits the ESCAPE '\' that translateSql() adds. The caller's own wildcards must be
// added afterwards, or they are escaped too. Quotes are not touched, so the result is meant to be
// bound rather than pasted into a literal.
QString likeEscape(const QString &text)
{
    QString out;
    out.reserve(text.size() + 4);
    for (const QChar c : text) {
        if (c == QLatin1Char('\\') || c == QLatin1Char('%') || c == QLatin1Char('_'))
            out += QLatin1Char('\\');
        out += c;
    }
    return out;
}

// The one place that maps temporary names, so each mention of a table agrees whatever its case:
// "#Lines" and "#LINES" both give zt_lines. The result holds no '#', which neither target accepts
// in an unquoted name.
QString temporaryTableName(const QString &hashName)
{
    const QString bare = isTemporaryName(hashName) ? hashName.mid(1) : hashName;
    return QStringLiteral("zt_") + bare.toLower();
}

} // namespace zarn::db

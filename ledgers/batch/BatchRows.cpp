/*
 * Database and text helpers for batch rows. MoveInList and NextListOrder keep ListOrder numbering
 * within a parent, after checkNumbered has matched the names against the schema. Others shape or
 * check typed values, read back a batch's saved invoices with their lines, and close the data sets
 * at the end of entry. Problems with input are thrown as numbered messages, while unknown table or
 * column names throw DbError.
 */
#include "zarn/ledgers/BatchRows.h"

#include "zarn/common/Messages.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/Errors.h"
#include "zarn/db/Query.h"
#include "zarn/db/Schema.h"

#include <QScopeGuard>
#include <QStringList>
#include <utility>

namespace zarn::ledgers {

namespace {

// Only declared tables and columns reach a statement's text.
void checkNumbered(const QString &table, const QStringList &fields)
{
    const db::TableDef *def = db::SchemaRegistry::instance().find(table);
    // ListOrder itself must be declared as well. A table that is not found makes known false, and
    // the && then keeps def from being used.
    bool known = def && def->field(QStringLiteral("ListOrder"));
    for (const QString &f : fields)
        known = known && def->field(f);
    if (!known)
        throw db::DbError(QStringLiteral("%1.%2 cannot be numbered.").arg(table, fields.join(QLatin1Char(','))));
}

} // namespace

// Returns true if the row was renumbered and false if it is already at that end or has no
// neighbour. order must be the row's current ListOrder, since the ranges to shift are worked out
// from it.
bool MoveInList(db::Connection &con, const QString &table, const QString &parentField, const QVariant &parent,
                const QString &keyField, const QVariant &key, int order, ListMove move, ListNeighbour neighbour)
{
    checkNumbered(table, {parentField, keyField});
    const db::Params p{{QStringLiteral("P"), parent}, {QStringLiteral("L"), order}, {QStringLiteral("K"), key}};
    const auto sql = [&](const char *text) {
        return QString::fromLatin1(text)
            .replace(QLatin1String("%1"), table)
            .replace(QLatin1String("%2"), parentField)
            .replace(QLatin1String("%3"), keyField);
    };
    switch (move) {
    case ListMove::First:
        if (order == 1)
            return false;
        // The others shift before the row takes its place: moving 3 to the front turns 1 and 2
        // into 2 and 3, then the row becomes 1. Set first, it would fall under ListOrder < 3 and
        // be shifted too.
        con.execute(sql("UPDATE %1 SET ListOrder = ListOrder + 1 WHERE %2 = :P AND ListOrder < :L"), p);
        con.execute(sql("UPDATE %1 SET ListOrder = 1 WHERE %3 = :K"), p);
        return true;
    case ListMove::Last: {
        // The highest number in use; 0 means the parent has no numbered rows.
        const int max = NextListOrder(con, table, parentField, parent) - 1;
        if (max <= 0 || max == order)
            return false;
        // The mirror of First: with four rows, moving 2 to the end turns 3 and 4 into 2 and 3,
        // then the row becomes 4.
        con.execute(sql("UPDATE %1 SET ListOrder = ListOrder - 1 WHERE %2 = :P AND ListOrder > :L"), p);
        con.execute(sql("UPDATE %1 SET ListOrder = :M WHERE %3 = :K"), {{QStringLiteral("M"), max}, {QStringLiteral("K"), key}});
        return true;
    }
    case ListMove::Next:
    case ListMove::Prior: {
        QVariant other;
        // Adjacent relies on numbering without gaps and does not ask the table. The other way
        // takes the nearest number in use, so from 2 it reaches 5 if 3 and 4 are absent, and null
        // means there is no row on that side.
        if (neighbour == ListNeighbour::Adjacent)
            other = move == ListMove::Next ? order + 1 : order - 1;
        else
            other = con.scalar(move == ListMove::Next ? sql("SELECT MIN(ListOrder) FROM %1 WHERE %2 = :P AND ListOrder > :L")
                                                      : sql("SELECT MAX(ListOrder) FROM %1 WHERE %2 = :P AND ListOrder < :L"),
                               p);
        if (other.isNull())
            return false;
        const int n = other.toInt();
        // The neighbour is found by its number and so must move first. Had the row already taken
        // that number, this update would catch both; the row itself is then found by key.
        con.execute(sql("UPDATE %1 SET ListOrder = :L WHERE %2 = :P AND ListOrder = :N"),
                    {{QStringLiteral("L"), order}, {QStringLiteral("P"), parent}, {QStringLiteral("N"), n}});
        con.execute(sql("UPDATE %1 SET ListOrder = :N WHERE %3 = :K"), {{QStringLiteral("N"), n}, {QStringLiteral("K"), key}});
        return true;
    }
    }
    return false;
}

// One past the highest number, or 1 for a parent without rows. The number is not reserved, so it
// holds until another row is added.
int NextListOrder(db::Connection &con, const QString &table, const QString &parentField, const QVariant &parent)
{
    checkNumbered(table, {parentField});
    return con.scalar(QStringLiteral("SELECT IFNULL(MAX(ListOrder), 0) FROM %1 WHERE %2 = :P").arg(table, parentField),
                      {{QStringLiteral("P"), parent}})
               .toInt() +
           1;
}

// Matches codes stored with leading blanks: "123" at width 8 gets five of them. Longer text is cut
// to width, and blank input stays empty instead of becoming a string of blanks.
QString RightAligned(const QString &typed, int width, bool upper)
{
    const QString t = upper ? typed.trimmed().toUpper() : typed.trimmed();
    return t.isEmpty() ? QString() : t.rightJustified(width, QLatin1Char(' '), true);
}

// Blank input gives nullopt, which callers can tell from a typed 0. Commas are dropped, so
// "1,234.5" reads as 1234.50; other unreadable text throws.
std::optional<db::Money> TypedAmount(const QString &typed)
{
    const QString t = QString(typed).remove(QLatin1Char(',')).trimmed();
    if (t.isEmpty())
        return std::nullopt;
    const std::optional<db::Money> m = db::Money::parse(t);
    if (!m)
        throw EZarnException(6087);
    return m->rounded(2);
}

// Puts each label on a new line with a comma, then turns the last comma into a full stop: Date and
// Amount give "Date," and "Amount." on two lines. No labels give an empty string.
QString MissingList(const QList<int> &labels)
{
    QString list;
    for (int label : labels)
        list += QLatin1Char('\r') + LoadZarnResString(label) + QLatin1Char(',');
    if (!list.isEmpty())
        list.back() = QLatin1Char('.');
    return list;
}

// Runs set with the field's own checks and reactions taken off. The guard puts both handlers back
// even when set throws.
void SetUnchecked(db::Field &f, const std::function<void()> &set)
{
    const auto check = std::exchange(f.onValidate, nullptr);
    const auto change = std::exchange(f.onChange, nullptr);
    const auto restore = qScopeGuard([&] {
        f.onValidate = check;
        f.onChange = change;
    });
    set();
}

// Compares in upper case on both sides; a blank or unknown account gives an empty text.
QString AccountDescription(db::Connection &con, const QString &acct)
{
    if (acct.trimmed().isEmpty())
        return {};
    return con.scalar(QStringLiteral("SELECT [DESC] FROM ACCT WHERE UPPER(ACCT) = :A"), {{QStringLiteral("A"), acct.toUpper()}})
        .toString();
}

void CheckInvoiceEntity(db::Connection &con, const AccountLayout &layout, const QString &entity)
{
    if (con.scalar(QStringLiteral("SELECT COUNT(*) FROM ENTITY WHERE ENTITY = :E"), {{QStringLiteral("E"), entity}}).toInt() == 0)
        throw EZarnException(6006, {90});
    // An underscore matches any one character in LIKE, so with lengths 2 and 4 the pattern accepts
    // any two-character centre and four-character account of this entity. At least one such
    // account must not be a header.
    const QString pattern = BuildFullAccount(layout, entity, QString(layout.cstCtrLen, QLatin1Char('_')),
                                             QString(layout.acctLen, QLatin1Char('_')));
    if (con.scalar(QStringLiteral("SELECT COUNT(*) FROM ACCT A WHERE A.ACCT LIKE :P AND ((A.HEADER = FALSE) OR (A.HEADER IS NULL))"),
                   {{QStringLiteral("P"), pattern}})
            .toInt() == 0)
        throw EZarnException(6488, {261});
}

// An empty lineTable reads the invoices without their lines. Otherwise the table name is checked
// first, as it becomes part of the statement.
QList<TSavedInvoice> ReadSavedInvoices(const db::ConnectionPtr &con, const QString &code, const QString &lineTable)
{
    if (!lineTable.isEmpty())
        checkNumbered(lineTable, {QStringLiteral("REFERENCE")});
    QList<TSavedInvoice> saved;
    db::Query q(con, QStringLiteral("SELECT REFERENCE, ID, INVNO, [DESC], AMT, ENTITY FROM RBATCH WHERE BATCH = :B "
                                    "ORDER BY %1")
                         .arg(QLatin1String(db::RecNoColumn)));
    q.setParam(QStringLiteral("B"), code);
    q.open();
    const auto field = [](db::Query &ds, const char *name) -> db::Field & { return ds[QLatin1String(name)]; };
    for (; !q.eof(); q.next()) {
        // The values follow the order of the struct's members, which differs from the order in the
        // SELECT.
        TSavedInvoice s{field(q, "ID").asString(), field(q, "INVNO").asString(), field(q, "DESC").asString(),
                        field(q, "ENTITY").asString(), field(q, "AMT").asMoney(), {}};
        if (!lineTable.isEmpty()) {
            // Lines come by ListOrder, with the record number deciding between equal ones.
            db::Query l(con, QStringLiteral("SELECT ACCT, [DESC], TAXCODE, AMOUNT FROM %1 WHERE REFERENCE = :R "
                                            "ORDER BY ListOrder, %2")
                                 .arg(lineTable, QLatin1String(db::RecNoColumn)));
            l.setParam(QStringLiteral("R"), field(q, "REFERENCE").asString());
            l.open();
            for (; !l.eof(); l.next())
                s.lines.append({field(l, "ACCT").asString(), field(l, "DESC").asString(), field(l, "TAXCODE").asString(),
                                field(l, "AMOUNT").asMoney()});
        }
        saved.append(s);
    }
    return saved;
}

// Unfinished rows are dropped, but a header in edit is posted, so its changes are kept. Null and
// closed sets are skipped.
void CloseEntrySets(std::initializer_list<db::DataSet *> rows, db::DataSet *header)
{
    for (db::DataSet *ds : rows)
        if (ds && ds->isActive()) {
            if (ds->state() != db::DataSetState::Browse)
                ds->cancel();
            ds->close();
        }
    if (header && header->isActive()) {
        if (header->state() == db::DataSetState::Edit)
            header->post();
        header->close();
    }
}

} // namespace zarn::ledgers

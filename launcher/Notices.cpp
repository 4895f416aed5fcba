/*
 * Looks for expired reservations, recurring batches falling due, overdue samples, late quotes and
 * late measures, and writes a message to the person concerned. Several launchers may do this on
 * the same data, so each notice starts by changing or deleting its source row under a condition
 * that only the first can meet. The number of changed rows tells whether this launcher won, and
 * the message is written in the same transaction. Candidate rows are read completely beforehand,
 * so they may be out of date by the time they are handled; the conditional change covers that too.
 */
#include "zarn/launcher/Notices.h"

#include "zarn/ledgers/RecurringObj.h"
#include "zarn/base/TblSys.h"
#include "zarn/cm/PendingRules.h"
#include "zarn/common/Format.h"
#include "zarn/db/Money.h"
#include "zarn/db/Query.h"
#include "zarn/db/Transaction.h"

#include <algorithm>
#include <functional>
#include <vector>

namespace zarn::launcher {

namespace {

const QString kAdmin = QStringLiteral("Admin");

using Row = QVariantMap;

// Reads the whole result first, so that no cursor stays open while rows are
// written.
std::vector<Row> readRows(TdmSys &dm, const QString &sql, const db::Params &params = {})
{
    db::Query q(dm.MainCon(), sql);
    for (auto it = params.begin(); it != params.end(); ++it)
        q.setParam(it.key(), it.value());
    q.open();
    std::vector<Row> rows;
    for (; !q.eof(); q.next()) {
        Row r;
        // Names are stored in upper case, so look-ups must use upper case as well: the selected
        // column UserName is read back as USERNAME.
        for (const auto &f : q.fields())
            r.insert(f->name().toUpper(), f->value());
        rows.push_back(r);
    }
    q.close();
    return rows;
}

// A NULL or a column that is not in the row yields an empty string.
QString text(const Row &r, const char *column)
{
    return r.value(QLatin1String(column)).toString();
}

// A NULL yields an invalid date, which callers test with isValid().
QDate date(const Row &r, const char *column)
{
    return r.value(QLatin1String(column)).toDate();
}

QString shown(const QDate &d)
{
    return d.isValid() ? d.toString(db::shortDateFormat()) : QString();
}

// One unit of work: `mark` changes the source row and answers the rows it
// changed; only when it changed one is the notice written. Both commit
// together or not at all.
void markAndNotice(db::Connection &con, const std::function<int()> &mark, const cm::PendingMessage &notice)
{
    db::Transaction tx(con);
    // Leaving here skips the commit, and no notice is written for a row that was already handled.
    if (mark() == 0)
        return; // another launcher got there first
    cm::InsertPendingMessage(con, notice);
    tx.commit();
}

// Fills the parts common to all notices; the sender is the fixed name Admin.
cm::PendingMessage notice(const QString &to, const QString &action, const QString &notes)
{
    cm::PendingMessage m;
    m.to = to;
    m.from = kAdmin;
    m.action = action;
    m.notes = notes;
    return m;
}

// Marks a quote as noticed in `column` (from code); answers the rows it
// changed, 0 when another launcher marked it first.
int markQuote(TdmSys &dm, const char *column, const Row &r)
{
    // The flag is tested again in the same statement that sets it. The second of two launchers
    // therefore changes 0 rows, even if it read the quote while it was still unmarked. Number and
    // type together identify the document.
    return dm.MainCon()->execute(
        QStringLiteral("UPDATE OE SET %1 = TRUE WHERE Number = :Number AND Type = :Type AND (%1 = FALSE OR %1 IS NULL)")
            .arg(QLatin1String(column)),
        {{QStringLiteral("Number"), r.value(QStringLiteral("NUMBER"))}, {QStringLiteral("Type"), r.value(QStringLiteral("TYPE"))}});
}

// A missing field counts as 0, and the callers take 0 days as notice switched off.
int sysDays(TdmSys &dm, const char *field)
{
    const db::Field *f = dm.Sys().findField(QLatin1String(field));
    return f ? f->asInteger() : 0;
}

} // namespace

// Removes each reservation whose expiry date lies before today, gives its quantity back to the
// item and informs the user who made it. One that expires today is still valid and is released
// tomorrow at the earliest.
void NoticeExpiredReservations(TdmSys &dm, const QDate &today)
{
    db::Connection &con = *dm.MainCon();
    // A reservation without an expiry date is left alone.
    const std::vector<Row> rows = readRows(
        dm, QStringLiteral("SELECT RESERVENO, ITEM, QUANTITY, EXPIRYDATE, UserName, NOTES FROM IPReserve "
                           "WHERE EXPIRYDATE < :Today ORDER BY RESERVENO"),
        {{QStringLiteral("Today"), today}});
    const QString qtyFormat = dm.GetQtyDisplayFormat();
    for (const Row &r : rows) {
        const db::Money quantity = db::Money::fromDouble(r.value(QStringLiteral("QUANTITY")).toDouble());
        const QString item = text(r, "ITEM");
        // One transaction per reservation: an error in one leaves those already committed in
        // place.
        db::Transaction tx(con);
        // The delete decides which launcher releases the reservation.
        if (con.execute(QStringLiteral("DELETE FROM IPReserve WHERE RESERVENO = :No"),
                        {{QStringLiteral("No"), r.value(QStringLiteral("RESERVENO"))}}) == 0)
            continue;
        // The quantity is taken off in the statement itself and not from a value read earlier, so
        // changes by others are kept. Rounding to 4 decimals stops small binary remainders from
        // adding up.
        const int released = con.execute(
            QStringLiteral("UPDATE ITEM SET RESERVED = ROUND(RESERVED - :Qty, 4) WHERE ITEM = :Item"),
            {{QStringLiteral("Qty"), quantity.toDouble()}, {QStringLiteral("Item"), item}});
        // When the item no longer exists nothing is updated and no notice is written, but the
        // reservation is still deleted by the commit below.
        if (released > 0) {
            const QString desc = con.scalar(QStringLiteral("SELECT [DESC] FROM ITEM WHERE ITEM = :Item"),
                                            {{QStringLiteral("Item"), item}})
                                     .toString();
            QString notes = ZarnFormat(
                QStringLiteral("This is an automatic notice that the reservation of %s for Item # %s - %s expired on the %s."),
                {db::formatValue(db::FieldType::Double, quantity.toDouble(), qtyFormat), item.trimmed(), desc,
                 shown(date(r, "EXPIRYDATE"))});
            // The reservation's own notes follow the standard text after an empty line.
            if (!text(r, "NOTES").isEmpty())
                notes += QStringLiteral("\r\r") + text(r, "NOTES");
            cm::InsertPendingMessage(
                con, notice(text(r, "USERNAME"),
                            ZarnFormat(QStringLiteral("Item Reserve Exipired for Item # %s - %s."), {item.trimmed(), desc}),
                            notes));
        }
        // Delete, stock change and notice take effect together, so a reservation cannot vanish
        // while its quantity stays reserved.
        tx.commit();
    }
}

namespace {

// The subject keeps to its stored characters: the batch's description gives
// way, so that the due date is never cut.
QString reminderSubject(const QString &desc, const QString &due)
{
    const QString format = QStringLiteral("Reminder - Batch : %s is Due on : %s.");
    const QString whole = ZarnFormat(format, {desc, due});
    // A result of 0 or less is treated as no limit, and the subject stays whole.
    const int room = cm::PendingChars("ACTION");
    if (room <= 0 || whole.size() <= room)
        return whole;
    // Drops as many characters as the subject is too long, plus one for the ellipsis. With 70
    // characters, room for 60 and a description of 30, 30 - 10 - 1 = 19 are kept; with the
    // ellipsis that makes 20, and the subject has 60. The lower bound of 0 covers a description
    // shorter than the excess.
    const qsizetype keep = std::max<qsizetype>(0, desc.size() - (whole.size() - room) - 1);
    return ZarnFormat(format, {desc.left(keep).trimmed() + QChar(0x2026), due});
}

} // namespace

// Sends a reminder for each batch whose next date is near and moves that date on by its recurrence
// rule. The moved date is also what prevents a second reminder for the same occurrence.
void NoticeBatchReminders(TdmSys &dm, const QDate &today)
{
    const std::vector<Row> rows = readRows(
        dm, QStringLiteral("SELECT BATCH, [DESC], Who, NextLoad, RecuringInfo, Before FROM RBTCHHD WHERE UseReminder = TRUE"));
    for (const Row &r : rows) {
        const QDate due = date(r, "NEXTLOAD");
        // A rule that yields no further date leaves no due date behind.
        if (!due.isValid() || due > today.addDays(r.value(QStringLiteral("BEFORE")).toInt()))
            continue;
        // Counted from the due date and not from today, so a late run does not shift the rhythm.
        // Each run takes one step per batch.
        const QDate next = ledgers::TRecurring(r.value(QStringLiteral("RECURINGINFO")).toUInt()).NextDate(due);
        const QString desc = text(r, "DESC");
        markAndNotice(
            *dm.MainCon(),
            [&] {
                // The old due date in the condition makes this the claim: once another launcher
                // has moved the date, no row matches. An invalid next date is stored as NULL, and
                // the check above then passes over the batch in later runs.
                return dm.MainCon()->execute(
                    QStringLiteral("UPDATE RBTCHHD SET NextLoad = :Next WHERE BATCH = :Batch AND NextLoad = :Due"),
                    {{QStringLiteral("Next"), next.isValid() ? QVariant(next) : QVariant()},
                     {QStringLiteral("Batch"), text(r, "BATCH")},
                     {QStringLiteral("Due"), due}});
            },
            notice(text(r, "WHO"), reminderSubject(desc, shown(due)),
                   ZarnFormat(QStringLiteral("This is an automatic reminder that %s recuring Batch %s is due on the %s"),
                              {text(r, "BATCH").trimmed().left(2), desc, shown(due)})));
    }
}

// Tells the salesman's user about samples that are out past their due date, once per sample. Lost
// or returned samples and those already noticed are left out by the query.
void NoticeOverdueSamples(TdmSys &dm, const QDate &today)
{
    const std::vector<Row> rows = readRows(
        dm, QStringLiteral("SELECT m.UserName, s.ID, s.Item, s.ProspectID, s.DateOut, s.Due, s.RecordID "
                           "FROM SampleIO s INNER JOIN SalesMen m ON s.Salesman = m.Salesman "
                           "WHERE (Lost = FALSE OR Lost IS NULL) "
                           "AND (Messaged = FALSE OR Messaged IS NULL) "
                           "AND DateReturn IS NULL "
                           "AND (NOT m.UserName IS NULL)"));
    for (const Row &r : rows) {
        const QDate due = date(r, "DUE");
        // A sample due today is not overdue yet. A user name of blanks passes the NULL test in the
        // SQL, so it is sorted out here.
        if ((due.isValid() && due >= today) || text(r, "USERNAME").trimmed().isEmpty())
            continue;
        // A filled prospect number decides both the wording and which of the two numbers is shown.
        const bool prospect = !text(r, "PROSPECTID").trimmed().isEmpty();
        const QString notes =
            ZarnFormat(prospect ? QStringLiteral("This is an automatic notice that Sample # %s for Prospect # %s issued %s was due back %s.")
                                : QStringLiteral("This is an automatic notice that Sample # %s for Customer # %s issued %s was due back %s."),
                       {text(r, "ITEM").trimmed(), (prospect ? text(r, "PROSPECTID") : text(r, "ID")).trimmed(),
                        shown(date(r, "DATEOUT")), shown(due)});
        markAndNotice(
            *dm.MainCon(),
            [&] {
                // Messaged is tested again while it is set, so only one launcher gets a changed
                // row for this sample.
                return dm.MainCon()->execute(
                    QStringLiteral("UPDATE SampleIO SET Messaged = TRUE WHERE RecordID = :Id AND (Messaged = FALSE OR Messaged IS NULL)"),
                    {{QStringLiteral("Id"), r.value(QStringLiteral("RECORDID"))}});
            },
            notice(text(r, "USERNAME"), ZarnFormat(QStringLiteral("Sample # %s is overdue."), {text(r, "ITEM").trimmed()}), notes));
    }
}

// Reminds of quotes that have not become an order or invoice within the configured number of days.
void NoticeLateQuotes(TdmSys &dm, const QDate &today)
{
    const int days = sysDays(dm, "QuoteToOrderDays");
    if (days <= 0)
        return;
    const std::vector<Row> rows = readRows(
        dm, QStringLiteral("SELECT o.ID, o.Number, o.Type, s.UserName, o.[Date], o.Status, j.CStatus, j.HStatus "
                           "FROM OE o INNER JOIN SalesMen s ON o.SalesMan=s.SalesMan INNER JOIN JobQStatus j on o.JobNo=j.JobNo "
                           "WHERE o.Type IN ('G', 'Q') "
                           "AND o.Status <> 'L' "
                           "AND (o.MessagedLateQuote = FALSE OR o.MessagedLateQuote IS NULL) "
                           "AND (NOT s.UserName IS NULL) "
                           "AND ((TypeTo IS NULL) OR (not o.TypeTo IN ('I','O'))) "
                           "AND (SELECT COUNT(Number) FROM OE WHERE Type IN ('I', 'O') AND NumberFrom = o.Number AND TypeFrom = o.Type) = 0 "
                           "ORDER BY [Date]"));
    for (const Row &r : rows) {
        const QString status = text(r, "STATUS").trimmed();
        // The waiting time starts with the date that belongs to the status: HSTATUS for H, CSTATUS
        // for C, and the quote's own date for the others.
        const QDate base = status == QLatin1String("H")   ? date(r, "HSTATUS")
                           : status == QLatin1String("C") ? date(r, "CSTATUS")
                                                          : date(r, "DATE");
        // The last day of the period still counts as in time. With 14 days and a start on 1 March
        // nothing happens up to 15 March, and the notice is written on 16 March or later.
        if (base.isValid() && today <= base.addDays(days))
            continue;
        const QString number = text(r, "NUMBER").trimmed();
        markAndNotice(
            *dm.MainCon(),
            [&] { return markQuote(dm, "MessagedLateQuote", r); },
            notice(text(r, "USERNAME"), ZarnFormat(QStringLiteral("Quote # %s has not been converted."), {number}),
                   ZarnFormat(QStringLiteral("This is an automatic notice that Quote # %s for Customer # %s created on %s has "
                                             "not been converted to an Order or an Invoice yet."),
                              {number, text(r, "ID").trimmed(), shown(date(r, "DATE"))})));
    }
}

// Covers quotes still at status M, whose period runs from the measuring date MSTATUS. The limit is
// inclusive, as for late quotes.
void NoticeLateMeasures(TdmSys &dm, const QDate &today)
{
    const int days = sysDays(dm, "MeasureToQuoteDays");
    if (days <= 0)
        return;
    const std::vector<Row> rows = readRows(
        dm, QStringLiteral("SELECT o.ID, o.Number, o.Type, s.UserName, o.[Date], j.MStatus "
                           "FROM OE o INNER JOIN SalesMen s ON o.SalesMan=s.SalesMan INNER JOIN JobQStatus j ON o.JobNo = j.JobNo "
                           "WHERE o.Type IN ('G', 'Q') "
                           "AND o.Status = 'M' "
                           "AND (o.MessagedLateMeasure = FALSE OR o.MessagedLateMeasure IS NULL) "
                           "AND (NOT s.UserName IS NULL) "
                           "ORDER BY [Date]"));
    for (const Row &r : rows) {
        const QDate measured = date(r, "MSTATUS");
        if (measured.isValid() && today <= measured.addDays(days))
            continue;
        const QString number = text(r, "NUMBER").trimmed();
        // This notice has a flag column of its own, so it neither blocks nor is blocked by the
        // late quote notice for the same document.
        markAndNotice(
            *dm.MainCon(),
            [&] { return markQuote(dm, "MessagedLateMeasure", r); },
            notice(text(r, "USERNAME"), ZarnFormat(QStringLiteral("Quote # %s has been measured but not quoted."), {number}),
                   ZarnFormat(QStringLiteral("This is an automatic notice that Quote # %s for Customer # %s created on %s and "
                                             "measured on %s has not been quoted yet."),
                              {number, text(r, "ID").trimmed(), shown(date(r, "DATE")), shown(measured)})));
    }
}

// Runs the checks one after another. Nothing is caught here, so an error in one skips those after
// it, while notices already committed stay.
void WriteAutomaticNotices(TdmSys &dm, const QDate &today)
{
    NoticeExpiredReservations(dm, today);
    NoticeBatchReminders(dm, today);
    NoticeOverdueSamples(dm, today);
    NoticeLateQuotes(dm, today);
    NoticeLateMeasures(dm, today);
}

} // namespace zarn::launcher

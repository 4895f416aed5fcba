// Saved (recurring) GL batches of the batch window: save the lines as a new
// saved batch or in place of an existing one's, load one into the batch,
// delete one. The saved batches of every ledger share RBTCHHD and RBTCHDT;
// the general ledger sees those whose number begins "GL".
#include "zarn/gl/GLBatch2.h"

#include "zarn/ledgers/RecurringObj.h"
#include "zarn/ledgers/SaveBtch.h"
#include "zarn/base/DocPick.h"
#include "zarn/base/TblSys.h"
#include "zarn/common/Messages.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/Transaction.h"
#include "zarn/ui/Prompt.h"

namespace zarn::gl {

namespace {

constexpr int kSavedTextBatch = 215;
constexpr int kSavedTextJournal = 299;

// Shared accessor for the main connection. The unit of work and the statements inside it must use
// this same connection, or the statements would run outside the transaction.
db::Connection &savedCon()
{
    return *dmSys()->MainCon();
}

// The saved GL batch the user picks from `title`; empty when none (an empty
// list says 6002 and changes nothing).
QString pickSaved(const QString &title, bool withRes)
{
    // Stays null unless a row is picked, and a cancelled pick is returned as an empty string,
    // which the callers test with isEmpty().
    QVariant chosen;
    const QString sql = QStringLiteral("SELECT R.BATCH, R.\"DESC\" FROM RBTCHHD R WHERE UPPER(R.BATCH) LIKE  'GL%'");
    // Both calls offer the same rows and return BATCH. They differ in the captions, which are
    // given by resource number with `withRes` and as literal text without it.
    const bool picked = withRes ? PickRecordHiddenRes(dmSys()->MainCon(), sql, title, QStringLiteral("BATCH"), chosen, 0,
                                                      {3079, 3007}, {QStringLiteral("R.[DESC]")}, {3007}, {})
                                : PickRecordHidden(dmSys()->MainCon(), sql, title, QStringLiteral("BATCH"), chosen, 0,
                                                   {QStringLiteral("Batch"), QStringLiteral("Description")},
                                                   {QStringLiteral("R.[DESC]")}, {QStringLiteral("Description")}, {});
    return picked ? chosen.toString() : QString();
}

// Looks at the header table only, so a saved batch that has a header but no lines still counts as
// existing. Callers ask again after the pick because another user may have deleted the batch while
// the list was open.
bool savedExists(const QString &batch)
{
    return savedCon()
               .scalar(QStringLiteral("SELECT COUNT(*) FROM RBTCHHD WHERE BATCH = :B"), {{QStringLiteral("B"), batch}})
               .toInt() > 0;
}

} // namespace

QString NextSavedGLBatchNumber(db::Connection &con)
{
    // MAX compares text, which agrees with numeric order only while the numbers are zero-padded to
    // the same width: GL00000009 sorts below GL00000010, but an unpadded GL9 would sort above
    // both.
    const QVariant last = con.scalar(
        QStringLiteral("SELECT MAX(BATCH) FROM RBTCHHD WHERE UPPER(BATCH) LIKE 'GL%'"));
    // Takes the eight digits after "GL" and adds one: GL00000041 gives 41, then 42, then
    // GL00000042. With no saved batch the result is GL00000000. Gaps lower down are not refilled,
    // but deleting the highest batch frees its number for the next save.
    const qint64 n = last.isNull() ? 0 : last.toString().mid(2, 8).toLongLong() + 1;
    return QStringLiteral("GL") + QStringLiteral("%1").arg(n, 8, 10, QLatin1Char('0'));
}

void TfrmGLBatch2::actSaveBatch()
{
    // Comes before the emptiness test and the read loop, so that both work on lines that are no
    // longer in edit.
    qryBatchDet.checkBrowseMode();
    if (qryBatchDet.isEmpty()) {
        ui::showMessage(ui::MessageKind::Info, 6239, LoadZarnResString(6239, {kSavedTextJournal}));
        return;
    }
    // Yes saves under a new number, No replaces the lines of an existing saved batch, and any
    // other answer leaves without writing.
    const ui::Button answer = ui::showMessage(ui::MessageKind::Confirm, 5189, LoadZarnResString(5189),
                                              ui::Button::Yes | ui::Button::No | ui::Button::Cancel);
    if (answer != ui::Button::Yes && answer != ui::Button::No)
        return;
    QString description, target;
    ledgers::RecurringBatchReminder reminder;
    if (answer == ui::Button::Yes) {
        if (ledgers::SaveRecurringBatchDialog(QStringLiteral("GL"), description, 0, reminder) != QDialog::Accepted)
            return;
    } else {
        target = pickSaved(QStringLiteral("General Ledger batch to replace."), false);
        if (target.isEmpty() || !savedExists(target))
            return;
    }
    // The lines as they stand, read before the unit of work.
    struct Line {
        // Period and date are not kept with a saved line; loading supplies them afresh.
        QString acct, desc, tax;
        db::Money debit, credit;
    };
    std::vector<Line> lines;
    // The loop below leaves the cursor past the last line, so the user's current line is
    // remembered here and restored afterwards.
    const db::Bookmark here = qryBatchDet.bookmark();
    for (qryBatchDet.first(); !qryBatchDet.eof(); qryBatchDet.next())
        lines.push_back({qryBatchDet[QStringLiteral("ACCT")].asString(), qryBatchDet[QStringLiteral("DESC")].asString(),
                         qryBatchDet[QStringLiteral("TAXCODE")].asString(), qryBatchDet[QStringLiteral("DEBIT")].asMoney(),
                         qryBatchDet[QStringLiteral("CREDIT")].asMoney()});
    qryBatchDet.gotoBookmark(here);

    db::Connection &con = savedCon();
    // Opened only after every dialog has been answered, so no transaction waits on the user.
    // Numbering, header and lines all fall before the single commit.
    db::Transaction tx(con);
    if (answer == ui::Button::Yes) {
        // Read inside the unit of work that also inserts the header carrying this number.
        target = NextSavedGLBatchNumber(con);
        db::Params header{{QStringLiteral("B"), target},
                          {QStringLiteral("D"), description},
                          {QStringLiteral("U"), reminder.useReminder}};
        // The four reminder columns are written only when a reminder is wanted. Otherwise the
        // shorter INSERT is used, and its placeholders match the three parameters already in
        // `header`.
        if (reminder.useReminder) {
            header.insert(QStringLiteral("W"), reminder.who);
            // The first due date is counted from today by the recurrence rule packed in
            // `reminder.word`; the same word is stored as RecuringInfo.
            header.insert(QStringLiteral("N"), ledgers::TRecurring::Create(reminder.word).NextDate(QDate::currentDate()));
            header.insert(QStringLiteral("R"), qint64(reminder.word));
            header.insert(QStringLiteral("F"), reminder.before);
            con.execute(QStringLiteral("INSERT INTO RBTCHHD (BATCH, \"DESC\", UseReminder, Who, NextLoad, RecuringInfo, Before)"
                                       " VALUES (:B, :D, :U, :W, :N, :R, :F)"),
                        header);
        } else {
            con.execute(QStringLiteral("INSERT INTO RBTCHHD (BATCH, \"DESC\", UseReminder) VALUES (:B, :D, :U)"), header);
        }
    } else {
        // Only the lines are removed. The header row stays, so a replaced batch keeps its number,
        // description and reminder settings.
        con.execute(QStringLiteral("DELETE FROM RBTCHDT WHERE BATCH = :B"), {{QStringLiteral("B"), target}});
    }
    for (const Line &l : lines)
        con.execute(QStringLiteral("INSERT INTO RBTCHDT (BATCH, ACCT, DEBIT, CREDIT, \"DESC\", TAXCODE)"
                                   " VALUES (:B, :A, :DR, :CR, :D, :T)"),
                    {{QStringLiteral("B"), target},
                     {QStringLiteral("A"), l.acct},
                     {QStringLiteral("DR"), QVariant::fromValue(l.debit)},
                     {QStringLiteral("CR"), QVariant::fromValue(l.credit)},
                     {QStringLiteral("D"), l.desc},
                     {QStringLiteral("T"), l.tax}});
    tx.commit();
}

void TfrmGLBatch2::actLoadBatch()
{
    // The loaded lines are added to those already in the batch; nothing is cleared first.
    qryBatchDet.checkBrowseMode();
    const QString saved = pickSaved(QStringLiteral("General Ledger batch to load."), false);
    if (saved.isEmpty())
        return;
    if (!savedExists(saved))
        throw EZarnException(6006, {kSavedTextBatch});
    db::Query lines(dmSys()->MainCon(),
                    QStringLiteral("SELECT ACCT, DEBIT, CREDIT, \"DESC\", TAXCODE FROM RBTCHDT WHERE BATCH = :B"));
    lines.setParam(QStringLiteral("B"), saved);
    lines.open();
    // Saved lines carry no date, so each loaded line takes the date of the open batch's header,
    // and its period is passed empty.
    const QDate date = tblBatchTTL[QStringLiteral("DATE")].asDate();
    // The first refusal stops the load; the lines written so far stay.
    for (lines.first(); !lines.eof(); lines.next())
        appendLine(lines[QStringLiteral("ACCT")].asString(), QString(), date, lines[QStringLiteral("DEBIT")].asMoney(),
                   lines[QStringLiteral("CREDIT")].asMoney(), lines[QStringLiteral("DESC")].asString(),
                   lines[QStringLiteral("TAXCODE")].asString(), false);
}

void TfrmGLBatch2::actKillSaved()
{
    const QString saved = pickSaved(QStringLiteral("General Ledger Batch to Delete."), true);
    if (saved.isEmpty())
        return;
    if (!savedExists(saved))
        throw EZarnException(6006, {kSavedTextBatch});
    // Asked before the transaction opens; any answer but Yes leaves both tables untouched.
    if (ui::prompter().message(ui::MessageKind::Confirm, -1,
                               QStringLiteral("Are you sure you want to delete this Saved batch?"),
                               ui::Button::Yes | ui::Button::No) != ui::Button::Yes)
        return;
    db::Connection &con = savedCon();
    {
        // The inner block ends the transaction before the closing message appears, so it is not
        // held open while that box waits for the user.
        db::Transaction tx(con);
        // The lines go with the header: a later saved batch taking the same
        // number must not inherit them.
        con.execute(QStringLiteral("DELETE FROM RBTCHDT WHERE BATCH = :B"), {{QStringLiteral("B"), saved}});
        con.execute(QStringLiteral("DELETE FROM RBTCHHD WHERE BATCH = :B"), {{QStringLiteral("B"), saved}});
        tx.commit();
    }
    // Reached only once the commit has returned; an exception from either DELETE skips it.
    ui::showMessage(ui::MessageKind::Info, 5045, LoadZarnResString(5045));
}

} // namespace zarn::gl

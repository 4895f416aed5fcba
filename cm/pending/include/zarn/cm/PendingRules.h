#pragma once
// The rules of a message list (table PENDING) that every caller of the
// pending-action editor applies: the defaults of a new message, the
// completion stamp, and the follow-up message back to the sender when a
// message with FOLLOWUP ticked is completed. The completion and its
// follow-up are written as one unit.
//
// Also the display fields the message lists and the editor show: the users'
// display names (TO_DSP, FROM_DSP), the customer or prospect (CUST_DSP) and
// the document (DOC_DSP).

#include "zarn/db/DataSet.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <optional>

namespace zarn::cm {

// One new message.
struct PendingMessage {
    QString to, from, action, notes, adminNotes;
    QString custId, prospectId, docType, invNo; // what it is about; may be empty
};
// Writes `m` as a new open message created now (CREATEDATE, CREATETIME),
// with COMPLETE and FOLLOWUP false; texts are cut to their columns.
void InsertPendingMessage(db::Connection &con, const PendingMessage &m);
// The characters a text column of PENDING stores; 0 when it has no limit.
int PendingChars(const char *column);

// "HH:MM" of a time, as CREATETIME and COMPTIME hold it.
QString PendingTimeText(const QTime &time);
// A notes line stamped with the moment: short date format, " HH:MM".
QString NoteStamp(const QDateTime &moment);

class TPendingRules : public QObject {
    Q_OBJECT
public:
    // Attaches the rules to a message dataset (a table or a live query over
    // PENDING); they live as long as it does.
    explicit TPendingRules(db::DataSet &ds);
    // The rules attached to `ds`, or null.
    static TPendingRules *of(const db::DataSet &ds);

    // Posts the current row; with a completion that asks for a follow-up,
    // the row and its follow-up are written together or not at all.
    void Post();

    // Test seam: called between the completed row and its follow-up.
    std::function<void()> beforeFollowUpInsert;

private:
    void newRecord(db::DataSet &ds);
    void rememberCompletion(db::DataSet &ds);
    void stampCompletion(db::DataSet &ds);
    void insertFollowUp(db::DataSet &ds);

    QPointer<db::DataSet> ds_;
    bool wasComplete_ = false;
    std::optional<PendingMessage> held_;
};

// Posts a message row through its rules when it has them.
void PostPending(db::DataSet &ds);

// The display names of every user, read once (case of user names ignored).
class TUserNames {
public:
    void load(db::Connection &con);
    // Empty when the user is not known.
    QString displayName(const QString &userName) const;
    bool contains(const QString &userName) const;

private:
    QHash<QString, QString> names_;
};

// The name a customer or prospect row is shown by: the trimmed COMPANY of a
// business, else TITLE, FIRSTNAME and COMPANY joined by blanks. Empty when
// `id` is empty or not found. `table` is "CUST" or "PROSPECT".
QString CustomerDisplayName(db::Connection &con, const QString &table, const QString &id);

// The document text of a message or complaint: the document type's name,
// " : " and the trimmed number; empty without a number.
QString DocumentCaption(const QString &docType, const QString &number);

// Adds the calculated fields TO_DSP, FROM_DSP, CUST_DSP and DOC_DSP to a
// message dataset before it opens. `names` must outlive the dataset.
void AddPendingDisplayFields(db::DataSet &ds, const TUserNames &names);

} // namespace zarn::cm

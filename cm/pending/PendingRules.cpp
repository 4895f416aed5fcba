/*
 * Writes new rows to PENDING and hangs the message rules on a dataset's events. TPendingRules
 * notes in beforeEdit whether a row was already complete, stamps a fresh completion and prepares
 * the answer in beforePost, and inserts that answer in afterPost. Between those events the state
 * is kept in wasComplete_ and held_, so their order matters. Post puts a transaction around the
 * whole chain and restores the dataset if it fails. The remaining functions turn user, customer
 * and document codes into display text for calculated fields.
 */
#include "zarn/cm/PendingRules.h"

#include "zarn/base/StrUtil.h"
#include "zarn/common/DocTypes.h"
#include "zarn/db/Query.h"
#include "zarn/db/Schema.h"
#include "zarn/db/Transaction.h"

#include <QDateTime>

namespace zarn::cm {

namespace {

QString text(db::DataSet &ds, const char *field)
{
    return ds.fieldByName(QLatin1String(field)).asString();
}

// Swallows a failing close, so that a caller that has already read its result can still return it.
void closeQuietly(db::DataSet &ds)
{
    try {
        ds.close();
    } catch (...) {
        // only releases
    }
}

} // namespace

void InsertPendingMessage(db::Connection &con, const PendingMessage &m)
{
    // Texts are cut to their columns, as a post through a dataset would.
    auto cut = [](const char *column, const QString &v) {
        // A room of 0 means no limit; without the test, v.left(0) would store an empty text.
        const int room = PendingChars(column);
        return room > 0 ? v.left(room) : v;
    };
    // Blank text becomes an empty QVariant instead of a string of blanks. The trim serves the test
    // alone: a text that isn't blank keeps its outer blanks.
    auto optional = [&cut](const char *column, const QString &v) {
        return v.trimmed().isEmpty() ? QVariant() : QVariant(cut(column, v));
    };
    // One reading of the clock serves both columns, so a message written at midnight can't get the
    // date of one day and the time of the next.
    const QDateTime now = QDateTime::currentDateTime();
    con.execute(QStringLiteral("INSERT INTO PENDING (\"TO\", \"FROM\", ACTION, NOTES, ADMINNOTES, CUSTID, ProspectID, "
                               "DOCTYPE, INVNO, CREATEDATE, CREATETIME, COMPLETE, FOLLOWUP) "
                               "VALUES (:To, :From, :Action, :Notes, :AdminNotes, :CustID, :ProspectID, :DocType, :InvNo, "
                               ":CreateDate, :CreateTime, FALSE, FALSE)"),
                {{QStringLiteral("To"), cut("TO", m.to)},
                 {QStringLiteral("From"), cut("FROM", m.from)},
                 {QStringLiteral("Action"), cut("ACTION", m.action)},
                 {QStringLiteral("Notes"), m.notes},
                 {QStringLiteral("AdminNotes"), optional("ADMINNOTES", m.adminNotes)},
                 {QStringLiteral("CustID"), optional("CUSTID", m.custId)},
                 {QStringLiteral("ProspectID"), optional("ProspectID", m.prospectId)},
                 {QStringLiteral("DocType"), optional("DOCTYPE", m.docType)},
                 {QStringLiteral("InvNo"), optional("INVNO", m.invNo)},
                 {QStringLiteral("CreateDate"), now.date()},
                 {QStringLiteral("CreateTime"), PendingTimeText(now.time())}});
}

// An unknown table, an unknown column, a column that is not a string and a size of zero or less
// all give 0, which the caller takes as "do not cut".
int PendingChars(const char *column)
{
    const db::TableDef *def = db::SchemaRegistry::instance().find(QStringLiteral("PENDING"));
    const db::FieldDef *f = def ? def->field(QLatin1String(column)) : nullptr;
    return f && f->type == db::FieldType::String && f->size > 0 ? f->size : 0;
}

// Seconds are dropped, not rounded: 14:05:59 gives "14:05".
QString PendingTimeText(const QTime &time)
{
    return time.toString(QStringLiteral("HH:mm"));
}

QString NoteStamp(const QDateTime &moment)
{
    return moment.date().toString(db::shortDateFormat()) + QLatin1Char(' ') + PendingTimeText(moment.time());
}

// The dataset becomes the QObject parent and so deletes the rules. The five handlers are assigned,
// not chained: one set earlier is replaced, and one assigned later would switch its rule off.
TPendingRules::TPendingRules(db::DataSet &ds)
    : QObject(&ds), ds_(&ds)
{
    // The key that of() searches by; both strings must stay the same.
    setObjectName(QStringLiteral("PendingRules"));
    ds.onNewRecord = [this](db::DataSet &d) { newRecord(d); };
    ds.beforeEdit = [this](db::DataSet &d) { rememberCompletion(d); };
    ds.beforePost = [this](db::DataSet &d) { stampCompletion(d); };
    ds.afterPost = [this](db::DataSet &d) { insertFollowUp(d); };
    // A cancelled edit must not leave an answer waiting for a later post.
    ds.afterCancel = [this](db::DataSet &) { held_.reset(); };
}

TPendingRules *TPendingRules::of(const db::DataSet &ds)
{
    return ds.findChild<TPendingRules *>(QStringLiteral("PendingRules"), Qt::FindDirectChildrenOnly);
}

void TPendingRules::newRecord(db::DataSet &ds)
{
    wasComplete_ = false;
    const QDateTime now = QDateTime::currentDateTime();
    ds[QStringLiteral("CREATEDATE")].setAsDate(now.date());
    ds[QStringLiteral("CREATETIME")].setAsString(PendingTimeText(now.time()));
    ds[QStringLiteral("COMPLETE")].setAsBoolean(false);
    ds[QStringLiteral("FOLLOWUP")].setAsBoolean(false);
}

// Keeps the value from before the user's changes; stampCompletion compares against it to tell a
// new completion from an old one.
void TPendingRules::rememberCompletion(db::DataSet &ds)
{
    wasComplete_ = ds[QStringLiteral("COMPLETE")].asBoolean();
}

// Acts on the step from open to complete. With wasComplete_ false and COMPLETE true the row is
// stamped; with both true it returns early and the first stamp stays. The answer is merely built
// here, because the post can still fail.
void TPendingRules::stampCompletion(db::DataSet &ds)
{
    held_.reset();
    // An inserted row has no earlier state, so one that is already ticked when first posted counts
    // as completed now.
    if (ds.state() == db::DataSetState::Insert)
        wasComplete_ = false;
    if (wasComplete_ || !ds[QStringLiteral("COMPLETE")].asBoolean())
        return;
    const QDateTime now = QDateTime::currentDateTime();
    ds[QStringLiteral("COMPDATE")].setAsDate(now.date());
    ds[QStringLiteral("COMPTIME")].setAsString(PendingTimeText(now.time()));
    if (!ds[QStringLiteral("FOLLOWUP")].asBoolean())
        return;
    const QString action = QStringLiteral("Follow Up to : ") + text(ds, "ACTION");
    PendingMessage m;
    // Sender and receiver change places: a message from SMITH to ADMIN is answered from ADMIN to
    // SMITH.
    m.to = text(ds, "FROM");
    m.from = text(ds, "TO");
    m.action = action;
    m.notes = text(ds, "NOTES");
    m.adminNotes = text(ds, "ADMINNOTES");
    m.custId = text(ds, "CUSTID");
    // Looked up with findField because a message dataset may lack this column; prospectId then
    // stays empty.
    if (const db::Field *p = ds.findField(QStringLiteral("ProspectID")))
        m.prospectId = p->asString();
    m.docType = text(ds, "DOCTYPE");
    m.invNo = text(ds, "INVNO");
    held_ = m;
}

void TPendingRules::insertFollowUp(db::DataSet &ds)
{
    // The posted value is the new starting point, so posting the row again is no second
    // completion.
    wasComplete_ = ds[QStringLiteral("COMPLETE")].asBoolean();
    if (!held_)
        return;
    // Copied and cleared before the hook and the insert: if either throws, no later post can send
    // this answer.
    PendingMessage m = *held_;
    held_.reset();
    if (beforeFollowUpInsert)
        beforeFollowUpInsert();
    // The stamp goes on a line of its own above the old notes, as in "Marked Completed at : ..."
    // followed by "Ring after 5".
    QString notes = QStringLiteral("Marked Completed at : ") + NoteStamp(QDateTime::currentDateTime());
    if (!m.notes.isEmpty())
        notes += QLatin1Char('\n') + m.notes;
    m.notes = notes;
    // About the customer when there is one, else the prospect.
    if (!m.custId.trimmed().isEmpty())
        m.prospectId.clear();
    // Uses the dataset's own connection, so the insert falls within the transaction that Post has
    // opened.
    InsertPendingMessage(ds.connection(), m);
}

// ds.post() fires beforePost and afterPost, so the answer is inserted before the commit. State and
// record number are read first, because a successful post ends the edit state.
void TPendingRules::Post()
{
    db::DataSet &ds = *ds_;
    db::Connection &con = ds.connection();
    const bool editing = ds.state() == db::DataSetState::Edit;
    const qint64 recNo = editing ? ds.recordNumber() : 0;
    db::Transaction tx(con);
    try {
        ds.post();
        tx.commit();
    } catch (...) {
        held_.reset();
        // Within a transaction that is not its own, nothing is rolled back or read again here; the
        // exception goes on to the caller.
        if (tx.owns()) {
            tx.rollback();
            // Browse state means that the row itself was posted and the failure came later, from
            // the answer or the commit. In another state the row is left as it stands.
            if (ds.state() == db::DataSetState::Browse) {
                // The row showed as saved although nothing was: read it again,
                // and drop the lock release that the rollback undid.
                if (recNo > 0)
                    con.unlockRecord(QStringLiteral("PENDING"), recNo);
                ds.refresh();
            }
        }
        throw;
    }
}

void PostPending(db::DataSet &ds)
{
    if (TPendingRules *rules = TPendingRules::of(ds))
        rules->Post();
    else
        ds.post();
}

// Keys are stored trimmed and in upper case, and both lookups convert their argument the same way,
// so " smith " finds SMITH. Clearing first lets a reload drop names that are gone.
void TUserNames::load(db::Connection &con)
{
    names_.clear();
    db::Query q(con.shared_from_this(), QStringLiteral("SELECT USERNAME, DISPLAYNM FROM NAMES"));
    q.open();
    for (; !q.eof(); q.next())
        names_.insert(q[QStringLiteral("USERNAME")].asString().trimmed().toUpper(),
                      q[QStringLiteral("DISPLAYNM")].asString());
    q.close();
}

QString TUserNames::displayName(const QString &userName) const
{
    return names_.value(userName.trimmed().toUpper());
}

// Tells an unknown user from a known one whose display name is empty; displayName gives an empty
// text for both.
bool TUserNames::contains(const QString &userName) const
{
    return names_.contains(userName.trimmed().toUpper());
}

// Whatever is not PROSPECT, in any case, reads CUST, so the name put into the SQL is one of two
// constants. The id is bound as a parameter.
QString CustomerDisplayName(db::Connection &con, const QString &table, const QString &id)
{
    if (id.trimmed().isEmpty())
        return {};
    // `table` comes from code: CUST or PROSPECT.
    const QString source = table.compare(QLatin1String("PROSPECT"), Qt::CaseInsensitive) == 0 ? QStringLiteral("PROSPECT")
                                                                                               : QStringLiteral("CUST");
    db::Query q(con.shared_from_this(),
                QStringLiteral("SELECT COMPANY, FIRSTNAME, TITLE, BUSRES FROM %1 WHERE ID = :ID").arg(source));
    q.setParam(QStringLiteral("ID"), id);
    q.open();
    QString name;
    if (!q.isEmpty()) {
        if (q[QStringLiteral("BUSRES")].asBoolean())
            name = q[QStringLiteral("COMPANY")].asString().trimmed();
        else
            name = ConcatWithSeperator({q[QStringLiteral("TITLE")].asString(), q[QStringLiteral("FIRSTNAME")].asString(),
                                        q[QStringLiteral("COMPANY")].asString()},
                                       QStringLiteral(" "));
    }
    closeQuietly(q);
    return name;
}

// A blank type is looked up as "X". Type "Q" with number "  1042" gives "Quote : 1042", and no
// type with "7" gives "Unknown : 7".
QString DocumentCaption(const QString &docType, const QString &number)
{
    if (number.trimmed().isEmpty())
        return {};
    const QString letter = docType.trimmed().isEmpty() ? QStringLiteral("X") : docType;
    return GetDocName(letter) + QStringLiteral(" : ") + number.trimmed();
}

void AddPendingDisplayFields(db::DataSet &ds, const TUserNames &names)
{
    for (const char *name : {"TO_DSP", "FROM_DSP", "CUST_DSP"})
        ds.addCalculatedField(QLatin1String(name), db::FieldType::String, 35);
    ds.addCalculatedField(QStringLiteral("DOC_DSP"), db::FieldType::String, 30);
    // Copied before the handler is replaced, and called last, so an earlier handler still runs and
    // finds the display fields filled.
    const db::DataSet::Event previous = ds.onCalcFields;
    ds.onCalcFields = [&names, previous](db::DataSet &d) {
        d[QStringLiteral("TO_DSP")].setAsString(names.displayName(text(d, "TO")));
        d[QStringLiteral("FROM_DSP")].setAsString(names.displayName(text(d, "FROM")));
        QString customer;
        // The customer wins over the prospect. A row with either one costs a query each time its
        // fields are calculated.
        if (!text(d, "CUSTID").trimmed().isEmpty())
            customer = CustomerDisplayName(d.connection(), QStringLiteral("CUST"), text(d, "CUSTID"));
        else if (db::Field *p = d.findField(QStringLiteral("ProspectID")); p && !p->asString().trimmed().isEmpty())
            customer = CustomerDisplayName(d.connection(), QStringLiteral("PROSPECT"), p->asString());
        d[QStringLiteral("CUST_DSP")].setAsString(customer);
        d[QStringLiteral("DOC_DSP")].setAsString(DocumentCaption(text(d, "DOCTYPE"), text(d, "INVNO")));
        if (previous)
            previous(d);
    };
}

} // namespace zarn::cm

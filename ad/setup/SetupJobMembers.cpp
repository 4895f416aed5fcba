// The set-up members other tables point to by number: jobs (with the purge
// of their job-costing entries), item commission rates and warehouses.
#include "zarn/ad/SetupEditor.h"
#include "zarn/ad/SetupParts.h"

#include "zarn/base/TblSys.h"
#include "zarn/common/Messages.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/Money.h"
#include "zarn/db/Transaction.h"
#include "zarn/ui/DataControls.h"
#include "zarn/ui/Prompt.h"

#include <QPushButton>
#include <QVBoxLayout>

namespace zarn::ad {

namespace {

QString jm(const char *t) { return QLatin1String(t); }

// The label is given by number, and the label text that could stand in its place is left empty.
TSetupField jobField(const char *name, int label, bool shown = true)
{
    return TSetupField{QLatin1String(name), label, {}, shown, false};
}

QList<TSetupReference> jobRefs(std::initializer_list<TSetupReference> list) { return QList<TSetupReference>(list); }

// The references a purge still refuses (the job-costing entries go with it).
const TSetupReference kPurgeRefs[] = {{"APBTCHDT", "JOBNO", 265}, {"OE", "JOBNO", 94}, {"JOBQSTATUS", "JOBNO", 418}};

qint64 jobEntries(db::Connection &con, const QVariant &jobNo)
{
    return con.scalar(jm("SELECT COUNT(*) FROM JC WHERE JOBNO = :J"), {{jm("J"), jobNo}}).toLongLong();
}

// Keeps job numbers in one padded form and adds a Purge button beside Delete. The object holds the
// button of one window, so it can't be shared between editors.
class TJobRules : public TSetupRules {
public:
    void opened(TfrmSetupEditor &ed) override
    {
        db::Field &no = ed.table().fieldByName(jm("JOBNO"));
        // A job number is stored right-justified in six places: "42" becomes four spaces and "42",
        // and "1234567" is cut to "123456". Because of the padding, the text order of the list
        // puts 9 before 10.
        no.onSetText = [](db::Field &f, const QString &typed) {
            const QString t = typed.trimmed();
            if (t.isEmpty())
                f.clear();
            else
                f.setValue(t.left(6).rightJustified(6, QLatin1Char(' ')));
        };
        // Only the display is trimmed. The field's value keeps its leading spaces, and that is the
        // form the queries on JOBNO must be given.
        no.onGetText = [](const db::Field &f) { return f.asString().trimmed(); };
        if (db::Field *listed = ed.list().findField(jm("JOBNO")))
            listed->onGetText = [](const db::Field &f) { return f.asString().trimmed(); };
        // The tables open again after a refused store; the button stays one.
        if (purge_)
            return buttonsUpdated(ed);
        // The Help button's parent becomes the parent of the new button and so deletes it with the
        // window; purge_ itself owns nothing.
        purge_ = new QPushButton(LoadZarnResString(2021), ed.bbnHelp->parentWidget());
        purge_->setObjectName(jm("bbnPurge"));
        // Purge goes directly below Help. Under a layout that isn't vertical the button exists but
        // is not placed.
        if (auto *lay = qobject_cast<QVBoxLayout *>(ed.bbnHelp->parentWidget()->layout()))
            lay->insertWidget(lay->indexOf(ed.bbnHelp) + 1, purge_);
        TfrmSetupEditor *editor = &ed;
        // The editor is the context object, so the connection ends when the editor is destroyed. A
        // purge refuses by throwing, which is why it runs inside RunShowingRefusal.
        QObject::connect(purge_, &QPushButton::clicked, &ed, [this, editor] {
            RunShowingRefusal([this, editor] { purge(*editor); }, &editor->lastRefusal);
        });
        buttonsUpdated(ed);
    }
    // Delete while the job has no entries, Purge while it has.
    void buttonsUpdated(TfrmSetupEditor &ed) override
    {
        // Nothing to set until opened() has made the button.
        if (!purge_)
            return;
        const bool browsing = ed.table().isActive() && ed.table().state() == db::DataSetState::Browse;
        const bool rows = ed.list().isActive() && !ed.list().isEmpty();
        // The count is asked only when there is a current job. With 3 entries Delete is off and
        // Purge on, with none it is the other way round, and outside Browse state both are off.
        const bool entries = rows && jobEntries(ed.connection(), ed.list().fieldByName(jm("JOBNO")).value()) > 0;
        ed.bbnDelete->setEnabled(browsing && rows && !entries);
        purge_->setEnabled(browsing && rows && entries);
    }
    void purge(TfrmSetupEditor &ed)
    {
        if (ed.list().isEmpty())
            return;
        if (!ui::confirm(8078, LoadZarnResString(8078)))
            return;
        // asString gives the stored, padded number, not the trimmed display. The list is refreshed
        // only if PurgeJob returns; a refusal thrown there skips it.
        PurgeJob(ed.connection(), ed.list().fieldByName(jm("JOBNO")).asString());
        ed.RefreshList();
    }

private:
    QPushButton *purge_ = nullptr;
};

// A money amount typed: blank empties it, a text that is no amount is
// refused with 6087 and the field keeps its value.
void amountField(db::Field &f, bool percent)
{
    // A percentage, or any amount while there is no data module, is shown with two decimals
    // instead of the price format.
    if (TdmSys *dm = dmSys(); dm && !percent)
        f.displayFormat = dm->GetPriceDisplayFormat();
    else
        f.displayFormat = jm("0.00");
    f.onSetText = [](db::Field &field, const QString &typed) {
        if (typed.trimmed().isEmpty())
            return field.clear();
        const std::optional<db::Money> m = db::Money::parse(typed.trimmed());
        if (!m)
            throw EZarnException(6087);
        field.setValue(m->toDouble());
    };
    f.onValidate = [percent](db::Field &field) {
        if (field.isNull())
            return;
        // The bounds are compared as Money, not as raw doubles. An empty field passes, and so do 0
        // and, for a percentage, exactly 100.
        const db::Money v = db::Money::fromDouble(field.asFloat());
        if (v < db::Money())
            throw EZarnException(6198);
        if (percent && v > db::Money::fromDouble(100))
            throw EZarnException(6014, {}, {100});
    };
}

class TCommRateRules : public TSetupRules {
public:
    void opened(TfrmSetupEditor &ed) override
    {
        // Base and BonusMax are amounts with no upper limit; BonusRate is a percentage and stops
        // at 100.
        amountField(ed.table().fieldByName(jm("Base")), false);
        amountField(ed.table().fieldByName(jm("BonusRate")), true);
        amountField(ed.table().fieldByName(jm("BonusMax")), false);
    }
};

// City, state and postcode: blank empties, else a key of its table.
class TWarehouseRules : public TSetupRules {
public:
    void opened(TfrmSetupEditor &ed) override
    {
        const struct {
            const char *field, *table, *column;
            // The number is the text that names the entry in message 6006 when its key is not
            // found.
            int text;
        } keys[] = {{"City", "Suburb", "Suburb", 96}, {"State", "State", "State", 448}, {"Zip", "Area", "ZIP", 97}};
        // The validators keep this plain pointer, so the connection has to outlive the fields they
        // are set on.
        db::Connection *con = &ed.connection();
        for (const auto &k : keys) {
            db::Field &f = ed.table().fieldByName(QLatin1String(k.field));
            f.onSetText = [](db::Field &field, const QString &typed) {
                if (typed.trimmed().isEmpty())
                    field.clear();
                else
                    field.setValue(typed);
            };
            // Table and column come from the list above, the typed value goes in as a parameter.
            // For City this gives SELECT COUNT(*) FROM Suburb WHERE Suburb = :V, and a count of 0
            // refuses the entry.
            const QString sql = QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = :V").arg(QLatin1String(k.table), QLatin1String(k.column));
            const int text = k.text;
            f.onValidate = [con, sql, text](db::Field &field) {
                if (field.asString().isEmpty())
                    return;
                if (con->scalar(sql, {{jm("V"), field.asString()}}).toLongLong() == 0)
                    throw EZarnException(6006, {text});
            };
        }
    }
};

// One title serves as both the search caption and the column heading. The caption is loaded here,
// so it is fixed when the table of members is built, not when the pick opens.
TEditFieldPick pick(const char *field, const char *sql, const char *key, int caption, const char *find, int title)
{
    TEditFieldPick p;
    p.fieldName = QLatin1String(field);
    p.sql = QLatin1String(sql);
    p.keyField = QLatin1String(key);
    p.caption = LoadZarnResString(caption);
    p.findFields = {QLatin1String(find)};
    p.findCaptions = {title};
    p.columnTitles = {title};
    return p;
}

} // namespace

// Removes a job and its JC entries in one unit. The job number must be in its stored, padded form.
// Any refusal or failure leaves by exception before the commit. afterEntries, if given, runs
// inside the unit between the two deletes, and if it throws, the job's row is not deleted.
void PurgeJob(db::Connection &con, const QString &jobNo, const std::function<void()> &afterEntries)
{
    db::Transaction unit(con);
    // The job's row is taken first, so a document naming it meanwhile waits.
    con.execute(jm("UPDATE JOBS SET JOBNO = JOBNO WHERE JOBNO = :J"), {{jm("J"), jobNo}});
    // Counted after the job's row has been taken, and before anything is deleted. Three OE rows,
    // for instance, give 6047 with the text of 152, "3" and the text of 94.
    for (const TSetupReference &r : kPurgeRefs) {
        const qint64 used =
            con.scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = :J").arg(r.table, r.column), {{jm("J"), jobNo}})
                .toLongLong();
        if (used > 0)
            throw EZarnException(6047, {}, {LoadZarnResString(152), QString::number(used), LoadZarnResString(r.tableText)});
    }
    // Entries go before the job, so no JC row is left naming a job that is gone, even within the
    // unit.
    con.execute(jm("DELETE FROM JC WHERE JOBNO = :J"), {{jm("J"), jobNo}});
    if (afterEntries)
        afterEntries();
    con.execute(jm("DELETE FROM JOBS WHERE JOBNO = :J"), {{jm("J"), jobNo}});
    unit.commit();
}

// Appends the three members to the list makeMembers is building. Each fills a TSetupMember from
// scratch, and its rules function makes a new rules object at every call.
void AddJobMembers(std::vector<TSetupMember> &all)
{
    {
        TSetupMember m;
        m.form = "TfrmEditJobs";
        m.routine = "ShowEditJobs";
        m.kind = "EditJobs";
        m.table = "JOBS";
        m.index = "PK_JOBNO";
        m.keyField = "JOBNO";
        m.keyColumn = "J.JOBNO";
        // DESC is an SQL keyword, so the column is quoted in SQL, while field and grid names use
        // it bare.
        m.select = {"J.JOBNO", "J.\"DESC\""};
        m.from = "FROM JOBS J";
        m.gridColumns = {"JOBNO", "DESC"};
        m.orders = {{3000, "UPPER(J.JOBNO)"}, {3001, "UPPER(J.\"DESC\")"}};
        m.finds = {{3000, "J.JOBNO"}, {3001, "J.\"DESC\""}};
        m.captionText = 426;
        m.itemText = 152;
        m.fields = {jobField("JOBNO", 3000), jobField("DESC", 3007)};
        m.required = {{"JOBNO", 1}, {"DESC", 3}};
        m.duplicateArg = 1;
        // JC is listed here but not in kPurgeRefs, which is the difference between Delete and
        // Purge. Another table that names jobs has to be entered in both lists.
        m.references = jobRefs({{"APBTCHDT", "JOBNO", 265}, {"OE", "JOBNO", 94}, {"JC", "JOBNO", 427}, {"JOBQSTATUS", "JOBNO", 418}});
        m.rules = [] { return std::make_unique<TJobRules>(); };
        all.push_back(m);
    }
    {
        TSetupMember m;
        m.form = "TfrmEditItemComm";
        m.routine = "ShowEditItemComm";
        m.kind = "EditItemComm";
        m.table = "ItemComm";
        m.index = "PK_ID";
        m.keyField = "ID";
        m.keyColumn = "I.ID";
        m.select = {"I.ID", "I.Descript"};
        m.from = "FROM ItemComm I";
        m.gridColumns = {"ID", "Descript"};
        // The ID is a number, so it is ordered without UPPER and searched as an integer.
        m.orders = {{3254, "I.ID"}, {3255, "UPPER(I.Descript)"}};
        m.finds = {{3254, "I.ID", FindKind::Integer}, {3255, "I.Descript"}};
        m.numberedCaption = true;
        m.captionText = 533;
        m.itemText = 532;
        m.fields = {jobField("ID", 3254, false), jobField("Descript", 3255), jobField("Base", 3256), jobField("BonusRate", 3257),
                    jobField("BonusMax", 3258)};
        m.required = {{"Descript", 3255}, {"Base", 3256}, {"BonusRate", 3257}, {"BonusMax", 3258}};
        m.duplicateCheck = false;
        m.numericKey = true;
        m.references = jobRefs({{"Item", "CommRate", 1000}});
        m.rules = [] { return std::make_unique<TCommRateRules>(); };
        all.push_back(m);
    }
    {
        TSetupMember m;
        m.form = "TfrmEditWareHouse";
        m.routine = "ShowEditWareHouse";
        m.kind = "EditWareHouse";
        m.table = "Warehouse";
        m.index = "PK_ID";
        m.keyField = "ID";
        m.keyColumn = "W.ID";
        m.select = {"W.ID", "W.Description"};
        m.from = "FROM Warehouse W";
        m.gridColumns = {"ID", "Description"};
        m.orders = {{3007, "UPPER(W.Description)"}};
        m.finds = {{3007, "W.Description"}};
        m.captionText = 535;
        m.itemText = 534;
        m.fields = {jobField("ID", 3119, false), jobField("Description", 3007), jobField("Addr1", 3259), jobField("Addr2", 3260),
                    jobField("City", 3261), jobField("State", 3262), jobField("Zip", 3263)};
        m.required = {{"Description", 162}};
        m.duplicateCheck = false;
        m.numericKey = true;
        m.references = jobRefs({{"IP", "WarehouseID", 9}});
        // These offer the same table columns that TWarehouseRules checks against. If one side is
        // changed alone, a picked value can be refused. WHERE 0=0 holds for every row and leaves
        // room for a condition added with AND.
        m.picks = {pick("Zip", "SELECT A.Zip FROM Area A WHERE 0=0", "Zip", 3041, "A.Zip", 3263),
                   pick("City", "SELECT S.Suburb FROM Suburb S WHERE 0=0", "Suburb", 3200, "S.Suburb", 3261),
                   pick("State", "SELECT S.State FROM State S WHERE 0=0", "State", 3223, "S.State", 3262)};
        m.rules = [] { return std::make_unique<TWarehouseRules>(); };
        all.push_back(m);
    }
}

} // namespace zarn::ad

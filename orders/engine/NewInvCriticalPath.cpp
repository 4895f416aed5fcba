// The critical path of the open document: attaching a template's stages,
// branch days after a stage changed, and completing the current stage with
// the re-planning of the stages after it.
//
// Stages are worked on in memory and written at the end, with the header's
// CP_ID / CP_STAGE, in one unit of work: a failure leaves the stages and the
// header as they were.

#include "NewInvSupport.h"

#include "zarn/base/DocPick.h"

#include <vector>

namespace zarn::orders {

namespace {

// One stage of a document's path, held in memory between load and write. A stage with ntype "B" is
// a branch whose children name it as their parent; stages at the top have parent 0.
struct CPStage {
    int id = 0, parent = 0, position = 0;
    QString ntype, descript, department;
    int sdays = 0;
    QVariant adays; // empty until complete
    bool complete = false, delayed = false, report = false;
    QVariant sysEvent;
    // At attachment ss and se get the same dates as ps and pe. Re-planning moves only ps and pe,
    // and writeChanged leaves SSDate and SEDate out, so the first plan stays stored beside the
    // current one.
    QDate ps, pe, ss, se, as, ae;
    // Must be set by whoever alters a stage: writeChanged skips a row without it and the
    // alteration is lost.
    bool changed = false;

    bool isLeaf() const { return ntype.trimmed() != QLatin1String("B"); }
    // A complete stage counts with the days it took, an open one with its scheduled days:
    // scheduled 3 and done in 5 counts 3 before completion and 5 after.
    int days() const { return complete ? adays.toInt() : sdays; }
};

// An invalid date becomes an empty value, so a stage that has not started or ended stores no date.
QVariant dateValue(const QDate &d)
{
    return d.isValid() ? QVariant(d) : QVariant();
}

// The stages of one document in parent and position order, with the tree
// read over them.
class CPStages {
public:
    // find, children and treeOrder hand out pointers into this vector, so no row may be added
    // while one of them is in use.
    std::vector<CPStage> rows;

    // Appends to rows, so it is meant for an empty plan. Report, Department and SysEvent are not
    // read and stay at their defaults here; writeChanged does not write them either, so the stored
    // values survive.
    void load(const db::ConnectionPtr &con, const QString &number, const QString &type)
    {
        // The order matters beyond display: children keeps it, and callers take the first child as
        // the one to start with and the last as the one that closes a branch.
        db::Query q(con, QStringLiteral("SELECT * FROM CPOEDetails WHERE OENumber = :N AND OEDT = :T "
                                                           "ORDER BY Parent, Position, ID"));
        q.setParam(QStringLiteral("N"), number);
        q.setParam(QStringLiteral("T"), type);
        q.open();
        for (; !q.eof(); q.next()) {
            CPStage s;
            s.id = q[QStringLiteral("ID")].asInteger();
            s.parent = q[QStringLiteral("Parent")].asInteger();
            s.position = q[QStringLiteral("Position")].asInteger();
            s.ntype = q[QStringLiteral("NType")].asString();
            s.descript = q[QStringLiteral("Descript")].asString();
            s.sdays = q[QStringLiteral("SDays")].asInteger();
            s.adays = q[QStringLiteral("ADays")].value();
            s.complete = flag(q, "Complete");
            s.delayed = flag(q, "Delayed");
            s.ps = q[QStringLiteral("PSDate")].asDate();
            s.pe = q[QStringLiteral("PEDate")].asDate();
            s.ss = q[QStringLiteral("SSDate")].asDate();
            s.se = q[QStringLiteral("SEDate")].asDate();
            s.as = q[QStringLiteral("ASDate")].asDate();
            s.ae = q[QStringLiteral("AEDate")].asDate();
            rows.push_back(s);
        }
    }

    // Answers null for an unknown id; the climbs through the parents use that to stop at the top,
    // as no stage is expected under id 0.
    CPStage *find(int id)
    {
        for (CPStage &s : rows)
            if (s.id == id)
                return &s;
        return nullptr;
    }

    std::vector<CPStage *> children(int parent)
    {
        std::vector<CPStage *> out;
        for (CPStage &s : rows)
            if (s.parent == parent)
                out.push_back(&s);
        return out;
    }

    // The tree's order: a stage, then its children, then its next sibling.
    std::vector<CPStage *> treeOrder()
    {
        std::vector<CPStage *> out;
        walk(0, out, 0);
        return out;
    }

    // Each ancestor of stage `id` gets the days of its children; answers
    // the days of the top level (the path's length).
    int branchDays(int id)
    {
        // An unknown id gives parent 0, so just the top level is summed and no stage changes.
        const CPStage *node = find(id);
        int parent = node ? node->parent : 0;
        int sum = 0;
        // The climb goes from the inside out, since a branch's new days are part of its own
        // parent's sum. With tasks of 3 and 4 days under a branch of 5, the branch becomes 7, and
        // the top level then adds 7 for it. The guard ends the climb if parents form a loop.
        for (int guard = 0; guard <= int(rows.size()); ++guard) {
            sum = 0;
            for (const CPStage *c : children(parent))
                sum += c->days();
            CPStage *p = parent ? find(parent) : nullptr;
            if (!p)
                break;
            // Only a real difference marks the branch, so untouched ancestors cost no update.
            if (p->sdays != sum) {
                p->sdays = sum;
                p->changed = true;
            }
            parent = p->parent;
        }
        return sum;
    }

    // Opens no transaction of its own: the caller must hold one, or a failure halfway would leave
    // some stages updated and others not.
    void writeChanged(db::Connection &con, const QString &number, const QString &type) const
    {
        for (const CPStage &s : rows) {
            if (!s.changed)
                continue;
            con.execute(QStringLiteral("UPDATE CPOEDetails SET SDays = :SD, ADays = :AD, Complete = :C, Delayed = :DL, "
                                       "PSDate = :PS, PEDate = :PE, ASDate = :AS, AEDate = :AE "
                                       "WHERE OENumber = :N AND OEDT = :T AND ID = :I"),
                        {{QStringLiteral("SD"), s.sdays}, {QStringLiteral("AD"), s.adays},
                         {QStringLiteral("C"), s.complete}, {QStringLiteral("DL"), s.delayed},
                         {QStringLiteral("PS"), dateValue(s.ps)}, {QStringLiteral("PE"), dateValue(s.pe)},
                         {QStringLiteral("AS"), dateValue(s.as)}, {QStringLiteral("AE"), dateValue(s.ae)},
                         {QStringLiteral("N"), number}, {QStringLiteral("T"), type}, {QStringLiteral("I"), s.id}});
        }
    }

private:
    void walk(int parent, std::vector<CPStage *> &out, int depth)
    {
        // A parent loop in bad data must not recurse for ever.
        if (depth > int(rows.size()))
            return;
        for (CPStage *c : children(parent)) {
            out.push_back(c);
            // A stage that is its own parent is listed once but not entered again.
            if (c->id != parent)
                walk(c->id, out, depth + 1);
        }
    }
};

// Actual working days of a stage that ends today.
int actualDays(const db::ConnectionPtr &con, const QDate &start, const QDate &today)
{
    // Without an actual start there is nothing to count from, and the stage gets 0 days, which
    // also keeps it from being counted as delayed.
    return start.isValid() ? WorkingDaysBetween(con, start, today) : 0;
}

} // namespace

// The link on number and type makes the table show the stages of whichever header is current in
// tblOE_.
void TdmNewInv::openCriticalPath()
{
    tblCPD_.setConnection(sys_.MainCon());
    tblCPD_.setIndexName(QStringLiteral("OENUMBER_OEDT_PARENT_POS"));
    tblCPD_.setMasterSource(&tblOE_, QStringLiteral("NUMBER;TYPE"), QStringLiteral("OENumber;OEDT"));
    tblCPD_.open();
}

void TdmNewInv::SetCPDOrder(TCPDOrder order)
{
    switch (order) {
    case TCPDOrder::ParentPosition: tblCPD_.setIndexName(QStringLiteral("OENUMBER_OEDT_PARENT_POS")); break;
    case TCPDOrder::ID: tblCPD_.setIndexName(QStringLiteral("PK_OENUMBER_OEDT_ID")); break;
    case TCPDOrder::SysEvent: tblCPD_.setIndexName(QStringLiteral("OENUMBER_OEDT_SYSEVENT")); break;
    }
}

// The label shows the days taken once the stage is complete and the scheduled days until then, as
// in "(4) Printing" for four days.
QString TdmNewInv::CPNodeText(const db::DataSet &stage)
{
    const bool complete = flag(stage, "Complete");
    return QStringLiteral("(%1) %2").arg(stage.fieldByName(QLatin1String(complete ? "ADays" : "SDays")).asString(),
                                         text(stage, "Descript"));
}

// Runs write and the header's save in one transaction and leaves the header in edit again, on
// success and on failure. The callback should change no header fields but CP_ID and CP_STAGE, as
// those are the two put back when the save fails with the header still in edit.
void TdmNewInv::saveHeaderWith(const std::function<void()> &write)
{
    db::Connection &con = *sys_.MainCon();
    if (!editing(tblOE_))
        EditHeader();
    // Read before write runs, because the callback sets these fields itself.
    const QVariant oldId = tblOE_[QStringLiteral("CP_ID")].value();
    const QVariant oldStage = tblOE_[QStringLiteral("CP_STAGE")].value();
    try {
        db::Transaction tx(con);
        write();
        SaveHeader();
        tx.commit();
    } catch (...) {
        // The transaction object has already gone when the handler runs, so the refreshes here
        // read what is stored after the failure. A header still in edit keeps the user's other
        // entries and gets back just the two path fields; one that has left edit is read again.
        if (editing(tblOE_)) {
            tblOE_[QStringLiteral("CP_ID")].setValue(oldId);
            tblOE_[QStringLiteral("CP_STAGE")].setValue(oldStage);
        } else {
            tblOE_.refresh();
            EditHeader();
        }
        tblCPD_.refresh();
        throw;
    }
    tblCPD_.refresh();
    EditHeader();
}

// Answers false when nothing was picked, with the document untouched.
bool TdmNewInv::AttachCriticalPath()
{
    const db::ConnectionPtr con = sys_.MainCon();
    QVariant picked;
    if (!PickRecordHiddenRes(con, QStringLiteral("SELECT ID, DESCRIPT FROM CPMMASTER"), QStringLiteral("Critical Path"),
                             QStringLiteral("ID"), picked, 0, {3119, 3007}, {QStringLiteral("DESCRIPT")}, {3007},
                             {QStringLiteral("ID")}))
        return false;
    // The picker may answer a list of result fields or a single value; ID is the only field asked
    // for, so the first element is the template's id.
    AttachCriticalPathTemplate((picked.typeId() == QMetaType::QVariantList ? picked.toList().value(0) : picked).toInt());
    return true;
}

// Builds the whole plan in memory before the first write, so a template that cannot be used is
// refused with the document unchanged.
void TdmNewInv::AttachCriticalPathTemplate(int templateId)
{
    const db::ConnectionPtr con = sys_.MainCon();
    db::Query steps(con, QStringList{QStringLiteral("SELECT * FROM CPMDETAILS C"), QStringLiteral("WHERE C.MID = :M"),
                                     QStringLiteral("ORDER BY C.PARENT, C.POSITION")}
                             .join(QLatin1Char('\n')));
    steps.setParam(QStringLiteral("M"), templateId);
    steps.open();

    const QDate today = Today();
    CPStages plan;
    // Start date of each branch read so far, by stage id; 0 stands for the top level, which starts
    // today.
    QMap<int, QDate> branchStart{{0, today}};
    QDate running = today;
    int currentParent = 0;
    for (; !steps.eof(); steps.next()) {
        CPStage s;
        s.id = steps[QStringLiteral("ID")].asInteger();
        s.parent = steps[QStringLiteral("PARENT")].asInteger();
        s.position = steps[QStringLiteral("POSITION")].asInteger();
        s.sdays = steps[QStringLiteral("DAYS")].asInteger();
        s.descript = text(steps, "DESCRIPT");
        s.ntype = text(steps, "NTYPE");
        s.report = flag(steps, "REPORT");
        s.department = text(steps, "DEPARTMENT");
        s.sysEvent = steps[QStringLiteral("SYSEVENT")].value();
        // Rows come grouped by parent, so a new parent means a new chain, starting when that
        // branch starts. A branch of 5 days from day 0 is followed by its next sibling at day 5,
        // while its own tasks of 2 and 3 days run from day 0 to 2 and from 2 to 5. A parent not
        // read yet counts from today.
        if (s.parent != currentParent) {
            running = branchStart.value(s.parent, today);
            currentParent = s.parent;
        }
        s.ps = s.ss = running;
        if (!s.isLeaf())
            branchStart.insert(s.id, running); // its children start when it starts
        // The end of this stage becomes the start of its next sibling.
        running = AddWorkingDays(s.sdays, con, running);
        s.pe = s.se = running;
        if (plan.rows.empty())
            s.as = today;
        plan.rows.push_back(s);
    }

    // The first chain: from the top, each kept stage's first child, down to
    // the first task. A branch without stages stops it.
    int level = 0, current = plan.rows.empty() ? 0 : plan.rows.front().id;
    // With branch 1 holding task 2 first, both get today as actual start and 2 becomes the current
    // stage. An empty template fails on the first pass, as the top level has no children. The
    // guard bounds the descent if the parents form a loop.
    for (std::size_t guard = 0; guard <= plan.rows.size(); ++guard) {
        const std::vector<CPStage *> kids = plan.children(level);
        if (kids.empty())
            throw EZarnException(6391);
        CPStage *kept = kids.front();
        kept->as = today;
        current = kept->id;
        if (kept->ntype.trimmed() == QLatin1String("L"))
            break;
        level = kept->id;
    }

    const QString number = text(tblOE_, "NUMBER"), type = text(tblOE_, "TYPE");
    saveHeaderWith([&] {
        for (const CPStage &s : plan.rows) {
            // Stages keep the template's ids, so their Parent values still point to the right
            // rows; number and type tell one document's copy from another's. One parameter fills
            // both PSDate and SSDate, another both PEDate and SEDate.
            sys_.MainCon()->execute(
                QStringLiteral("INSERT INTO CPOEDetails (OENumber, OEDT, ID, Position, Parent, SDays, Descript, NType, "
                               "Report, Department, SysEvent, PSDate, SSDate, PEDate, SEDate, ASDate, Complete, Delayed) "
                               "VALUES (:N, :T, :I, :Po, :Pa, :SD, :D, :NT, :R, :Dep, :SE, :PS, :PS, :PE, :PE, :AS, :C, :C)"),
                {{QStringLiteral("N"), number}, {QStringLiteral("T"), type}, {QStringLiteral("I"), s.id},
                 {QStringLiteral("Po"), s.position}, {QStringLiteral("Pa"), s.parent}, {QStringLiteral("SD"), s.sdays},
                 {QStringLiteral("D"), s.descript}, {QStringLiteral("NT"), s.ntype}, {QStringLiteral("R"), s.report},
                 {QStringLiteral("Dep"), s.department}, {QStringLiteral("SE"), s.sysEvent},
                 {QStringLiteral("PS"), dateValue(s.ps)}, {QStringLiteral("PE"), dateValue(s.pe)},
                 {QStringLiteral("AS"), dateValue(s.as)}, {QStringLiteral("C"), false}});
        }
        tblOE_[QStringLiteral("CP_ID")].setAsInteger(templateId);
        tblOE_[QStringLiteral("CP_STAGE")].setAsInteger(current);
    });
}

// Works from the stored rows, so the change to stage id must be saved before the call. Brings the
// days of its ancestors in line and relabels the tree; planned dates and the header stay as they
// are.
void TdmNewInv::UpdateCPScheduledDays(int id)
{
    db::Connection &con = *sys_.MainCon();
    const QString number = text(tblOE_, "NUMBER"), type = text(tblOE_, "TYPE");
    CPStages stages;
    stages.load(sys_.MainCon(), number, type);
    const int total = stages.branchDays(id);
    {
        db::Transaction tx(con);
        stages.writeChanged(con, number, type);
        tx.commit();
    }
    // relabelCPTree reads its labels from this table, so the new days must be fetched first.
    tblCPD_.refresh();
    relabelCPTree(total);
}

// Moves through the whole stage table and then returns to the row it was on, or to the first row
// if that one cannot be found.
void TdmNewInv::relabelCPTree(int total)
{
    const db::Bookmark at = tblCPD_.bookmark();
    editor_.SetCPRootText(QStringLiteral("(%1) %2").arg(total).arg(editor_.CPTitle()));
    for (tblCPD_.first(); !tblCPD_.eof(); tblCPD_.next())
        editor_.SetCPNodeText(tblCPD_[QStringLiteral("ID")].asInteger(), CPNodeText(tblCPD_));
    if (!tblCPD_.gotoBookmark(at))
        tblCPD_.first();
}

// Closes the stage, plans what follows, starts the next task and closes finished branches, all in
// memory, then stores it with the header. The result tells the caller the new current stage,
// whether this one was late and which pictures changed.
TCPCompletion TdmNewInv::CompleteCPStageToday(int id)
{
    const db::ConnectionPtr con = sys_.MainCon();
    const QString number = text(tblOE_, "NUMBER"), type = text(tblOE_, "TYPE");
    const QDate today = Today();
    CPStages stages;
    stages.load(con, number, type);
    CPStage *done = stages.find(id);
    if (!done)
        throw EZarnException(QStringLiteral("CP Stage not found."));

    TCPCompletion result;
    done->ae = today;
    done->adays = actualDays(con, done->as, today);
    done->complete = true;
    // Late means more days than scheduled: 3 scheduled and 5 taken is delayed, 3 taken is not.
    done->delayed = done->sdays < done->adays.toInt();
    done->changed = true;
    result.delayed = done->delayed;

    // Everything after it is planned again from its actual end; the next
    // task starts when the one before is planned to end.
    const std::vector<CPStage *> order = stages.treeOrder();
    const auto at = std::find(order.begin(), order.end(), done);
    QDate from = done->ae;
    for (auto it = at + 1; it != order.end(); ++it) {
        CPStage *n = *it;
        n->ps = from;
        n->pe = AddWorkingDays(n->sdays, con, from);
        n->changed = true;
        // A branch does not move the date on, since its children come next in the order and start
        // with it. After a stage ending on day 0, a branch with tasks of 2 and 3 days starts on
        // day 0, its tasks end on days 2 and 5, and the stage after the branch starts on day 5.
        if (n->isLeaf())
            from = n->pe;
    }
    // Has to follow the completion above, so that the finished stage counts with its actual days,
    // and precede the closing of branches below, which compares each branch's actual days with the
    // sum set here.
    const int total = stages.branchDays(id);

    result.pictures.insert(id, done->delayed ? cpTaskDelayed : cpTaskDone);
    // If the next stage is a branch, the descent starts it and each first child down to a task,
    // which becomes current. A branch without children is itself taken as current. When nothing
    // follows, currentStage keeps the initial value TCPCompletion gives it, and that is what
    // CP_STAGE receives; checkCompletion lets a document with a path through only at -1.
    if (at != order.end() && at + 1 != order.end()) {
        CPStage *n = *(at + 1);
        for (std::vector<CPStage *> kids; !n->isLeaf() && !(kids = stages.children(n->id)).empty(); n = kids.front()) {
            n->as = today;
            n->changed = true;
            result.pictures.insert(n->id, cpBranchInProgress);
        }
        n->as = today;
        n->changed = true;
        result.pictures.insert(n->id, cpTaskCurrent);
        result.currentStage = n->id;
    }
    // Branches whose last stage is now complete are complete too.
    for (CPStage *a = stages.find(done->parent); a; a = a->parent ? stages.find(a->parent) : nullptr) {
        const std::vector<CPStage *> kids = stages.children(a->id);
        if (!kids.empty() && kids.back()->complete) {
            a->ae = today;
            a->complete = true;
            a->adays = actualDays(con, a->as, today);
            a->changed = true;
            // For a branch, lateness shows in the picture alone; its Delayed flag is not changed
            // here.
            result.pictures.insert(a->id, a->sdays < a->adays.toInt() ? cpBranchLate : cpBranchDone);
        } else {
            result.pictures.insert(a->id, cpBranchInProgress);
        }
    }

    saveHeaderWith([&] {
        stages.writeChanged(*con, number, type);
        tblOE_[QStringLiteral("CP_STAGE")].setAsInteger(result.currentStage);
    });
    // Comes after the save, which has refreshed the stage table the labels are read from.
    relabelCPTree(total);
    return result;
}

} // namespace zarn::orders

// One critical-path template as a tree of steps, and the changes to it,
// each one unit of work with its length sums.
#include "zarn/ad/CritPath.h"

#include "zarn/base/SysNumbers.h"
#include "zarn/common/Messages.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/Transaction.h"

#include <algorithm>

namespace zarn::ad {

namespace {

// Holds a template's steps in memory, keyed by id, beside their rows in CPMDETAILS. A change to a
// step opens a Unit, which starts a transaction and reads the tree again, and only then tests
// whether the change is allowed. Small setters write row and memory together, recalcDays carries
// new lengths up the tree, and commit ends the unit; leaving without it undoes both sides. Parent
// 0 stands for the top level, and siblings are numbered from 0 without gaps, which adding and
// moving rely on.
constexpr int kStepIdLimit = 32767;

db::Params P(std::initializer_list<std::pair<const char *, QVariant>> values)
{
    db::Params p;
    for (const auto &[k, v] : values)
        p.insert(QLatin1String(k), v);
    return p;
}

} // namespace

// Takes the template row first, so that two workstations changing one
// template wait for each other, then reads the tree again inside the unit.
struct TCPDesign::Unit {
    // The UPDATE changes no value; it is there for the write lock, held until the transaction
    // ends. Pointers from Step or Children taken before this point are dead afterwards, because
    // Load clears the map.
    explicit Unit(TCPDesign &d) : design(d), tx(*d.con_)
    {
        d.con_->execute(QStringLiteral("UPDATE CPMMaster SET NEXTCHILD = NEXTCHILD WHERE ID = :M"), P({{"M", d.mid_}}));
        d.Load();
    }
    // Runs on early returns and on exceptions alike, so a method can simply return when a change
    // is not allowed.
    ~Unit()
    {
        if (committed)
            return;
        // What the tree held in memory goes back to what is stored.
        tx.rollback();
        // The rollback has to come first, or Load would read the unit's own unfinished writes.
        // Exceptions stop here because one leaving a destructor would end the program.
        try {
            design.Load();
        } catch (const std::exception &) {
        }
    }
    void commit()
    {
        tx.commit();
        // Set after the commit, so a commit that throws still leads to the rollback in the
        // destructor.
        committed = true;
    }
    TCPDesign &design;
    db::Transaction tx;
    bool committed = false;
};

TCPDesign::TCPDesign(db::ConnectionPtr con, int templateId) : con_(std::move(con)), mid_(templateId)
{
    Load();
}

int TCPDesign::CreateTemplate(db::ConnectionPtr con, const QString &name)
{
    // Tested before a transaction is opened or a number is taken from the counter.
    if (name.trimmed().isEmpty())
        throw EZarnException(6098, {162});
    try {
        db::Transaction tx(*con);
        db::Table master(con, QStringLiteral("CPMMaster"));
        master.setIndexName(QStringLiteral("PK_ID"));
        master.open();
        master.append();
        const int id = FreeTemplateId(con);
        master.fieldByName(QStringLiteral("ID")).setValue(id);
        master.fieldByName(QStringLiteral("DESCRIPT")).setValue(name.trimmed());
        // With 0 here, nextStepId gives the template's first step the id 1.
        master.fieldByName(QStringLiteral("NEXTCHILD")).setValue(0);
        master.post();
        tx.commit();
        return id;
    } catch (const EZarnException &) {
        // Program exceptions pass through with their own number; any other standard exception is
        // wrapped as 6099, carrying its text and the original exception.
        throw;
    } catch (const std::exception &e) {
        throw EZarnException(6099, {}, {LoadZarnResString(163), QString::fromUtf8(e.what())}, std::current_exception());
    }
}

int TCPDesign::FreeTemplateId(db::ConnectionPtr con)
{
    // A number the counter gives that a template already holds (rows made
    // without the counter, or the counter wrapped) is passed over.
    db::Transaction tx(*con);
    db::Table scratch(con, QStringLiteral("CPMMaster"));
    scratch.open();
    // This record is never posted. It only supplies an ID field to hand to the counter, and cancel
    // drops it.
    scratch.append();
    int id = 0;
    for (int tries = 0; tries < kStepIdLimit; ++tries) {
        // Say the counter gives 7, which a template holds, and then 8, which is free: the second
        // turn leaves the loop with 8.
        id = TSysNumbers(con).NextCPID(scratch.fieldByName(QStringLiteral("ID")));
        if (con->scalar(QStringLiteral("SELECT COUNT(*) FROM CPMMaster WHERE ID = :I"), P({{"I", id}})).toInt() == 0)
            break;
    }
    scratch.cancel();
    tx.commit();
    return id;
}

void TCPDesign::DeleteTemplate(db::ConnectionPtr con, int templateId)
{
    // The steps go with their template: a template number given out again
    // after the counter wraps must start empty.
    db::Transaction tx(*con);
    con->execute(QStringLiteral("DELETE FROM CPMDetails WHERE MID = :M"), P({{"M", templateId}}));
    con->execute(QStringLiteral("DELETE FROM CPMMaster WHERE ID = :M"), P({{"M", templateId}}));
    tx.commit();
}

// Replaces everything held in memory with the stored rows. The map is keyed by id, so the query's
// order is not kept; Children sorts by position again. A blank NTYPE is read as L.
void TCPDesign::Load()
{
    name_ = con_->scalar(QStringLiteral("SELECT DESCRIPT FROM CPMMaster WHERE ID = :M"), P({{"M", mid_}})).toString();
    steps_.clear();
    db::Query q(con_, QStringLiteral("SELECT ID, PARENT, POSITION, DAYS, DESCRIPT, NTYPE, REPORT, DEPARTMENT, SYSEVENT "
                                     "FROM CPMDetails WHERE MID = :M ORDER BY PARENT, POSITION"));
    q.setParam(QStringLiteral("M"), mid_);
    q.open();
    for (q.first(); !q.eof(); q.next()) {
        TCPStep s;
        s.id = q[QStringLiteral("ID")].asInteger();
        s.parent = q[QStringLiteral("PARENT")].asInteger();
        s.position = q[QStringLiteral("POSITION")].asInteger();
        s.days = q[QStringLiteral("DAYS")].asInteger();
        s.descript = q[QStringLiteral("DESCRIPT")].asString();
        s.ntype = q[QStringLiteral("NTYPE")].asString().trimmed().isEmpty() ? QStringLiteral("L")
                                                                            : q[QStringLiteral("NTYPE")].asString().trimmed();
        s.report = q[QStringLiteral("REPORT")].asBoolean();
        s.department = q[QStringLiteral("DEPARTMENT")].asString();
        s.sysEvent = q[QStringLiteral("SYSEVENT")].asInteger();
        steps_.insert(s.id, s);
    }
}

// Adds up the top level only, since a step with sub-steps already carries their sum. A plain step
// of 3 days beside one whose sub-steps take 2 and 4 gives 3 + 6 = 9.
int TCPDesign::TemplateDays() const
{
    int sum = 0;
    for (const TCPStep *s : Children(0))
        sum += s->days;
    return sum;
}

QString TCPDesign::TemplateCaption() const
{
    // The name goes in last, so a percent sign followed by a digit in it is not taken for a
    // placeholder.
    return QStringLiteral("(%1) %2").arg(TemplateDays()).arg(name_);
}

QString TCPDesign::StepCaption(const TCPStep &s)
{
    return QStringLiteral("(%1) %2").arg(s.days).arg(s.descript);
}

// The pointer leads into the map and lives only until the step is removed or the tree is loaded
// again. Id 0 is the top level, not a step, and gives null.
const TCPStep *TCPDesign::Step(int id) const
{
    auto it = steps_.constFind(id);
    return it == steps_.constEnd() ? nullptr : &it.value();
}

// Parent 0 gives the top-level steps. The list is a snapshot, but its pointers show later changes
// to the steps, so a position read through them may already be the new one.
QList<const TCPStep *> TCPDesign::Children(int parent) const
{
    QList<const TCPStep *> out;
    for (const TCPStep &s : steps_)
        if (s.parent == parent)
            out << &s;
    std::sort(out.begin(), out.end(), [](const TCPStep *a, const TCPStep *b) { return a->position < b->position; });
    return out;
}

// Depth first, with a step ahead of its sub-steps. This is the order in which CheckSystemEvent
// compares system steps.
QList<const TCPStep *> TCPDesign::ReadingOrder() const
{
    QList<const TCPStep *> out;
    std::function<void(int)> walk = [&](int parent) {
        for (const TCPStep *s : Children(parent)) {
            out << s;
            walk(s->id);
        }
    };
    walk(0);
    return out;
}

// A step with sub-steps is judged by them alone. That is enough because CanAddUnder and
// CanMoveRight keep steps from going under a system step.
bool TCPDesign::ContainsSystemEvent(int id) const
{
    const TCPStep *s = Step(id);
    if (!s)
        return false;
    if (!s->hasChildren())
        return s->sysEvent != 0;
    for (const TCPStep *c : Children(id))
        if (ContainsSystemEvent(c->id))
            return true;
    return false;
}

namespace {

// The sibling `offset` places from a step; null at the ends.
const TCPStep *sibling(const TCPDesign &d, const TCPStep &s, int offset)
{
    const QList<const TCPStep *> kids = d.Children(s.parent);
    qsizetype at = -1;
    for (qsizetype i = 0; i < kids.size(); ++i)
        if (kids[i]->id == s.id)
            at = i;
    if (at < 0)
        return nullptr;
    at += offset;
    return at >= 0 && at < kids.size() ? kids[at] : nullptr;
}

} // namespace

// The top level takes steps at any time; an unknown id and a system step take none.
bool TCPDesign::CanAddUnder(int parent) const
{
    if (parent == 0)
        return true;
    const TCPStep *s = Step(parent);
    return s && s->sysEvent == 0;
}

// Two neighbours may not trade places when both hold a system step somewhere, since that would
// reverse the order of those events.
bool TCPDesign::CanMoveUp(int id) const
{
    const TCPStep *s = Step(id);
    const TCPStep *prev = s ? sibling(*this, *s, -1) : nullptr;
    return prev && !(ContainsSystemEvent(id) && ContainsSystemEvent(prev->id));
}

bool TCPDesign::CanMoveDown(int id) const
{
    const TCPStep *s = Step(id);
    const TCPStep *next = s ? sibling(*this, *s, 1) : nullptr;
    return next && !(ContainsSystemEvent(id) && ContainsSystemEvent(next->id));
}

// The step becomes the first sub-step of its next sibling, which therefore has to exist and not be
// a system step. System steps keep their reading order, as the moved one still comes before the
// target's other sub-steps.
bool TCPDesign::CanMoveRight(int id) const
{
    const TCPStep *s = Step(id);
    const TCPStep *next = s ? sibling(*this, *s, 1) : nullptr;
    return next && next->sysEvent == 0;
}

// The step lands just before its old parent and so ahead of the siblings it used to follow. A
// plain step without sub-steps may do that freely. A system step, or one with sub-steps, may not
// pass an earlier sibling that holds a system step.
bool TCPDesign::CanMoveLeft(int id) const
{
    const TCPStep *s = Step(id);
    if (!s || s->parent == 0)
        return false;
    if (!s->hasChildren() && s->sysEvent == 0)
        return true;
    for (const TCPStep *c : Children(s->parent)) {
        if (c->position >= s->position)
            break;
        if (ContainsSystemEvent(c->id))
            return false;
    }
    return true;
}

int TCPDesign::nextStepId()
{
    const QVariant v = con_->scalar(QStringLiteral("SELECT NEXTCHILD FROM CPMMaster WHERE ID = :M"), P({{"M", mid_}}));
    const int last = v.isNull() ? 0 : v.toInt();
    // A null or 0 counter gives 1, 7 gives 8, and 32767 starts again at 1. The result is never 0,
    // which is kept for the top level.
    const int next = last == 0 || last >= kStepIdLimit ? 1 : last + 1;
    con_->execute(QStringLiteral("UPDATE CPMMaster SET NEXTCHILD = :N WHERE ID = :M"), P({{"N", next}, {"M", mid_}}));
    return next;
}

// Like the other setters, it opens no transaction and relies on the caller's Unit. The id must be
// in the map, because the index operator would otherwise create an empty step.
void TCPDesign::setPosition(int id, int position)
{
    con_->execute(QStringLiteral("UPDATE CPMDETAILS SET POSITION = :P WHERE MID = :M AND ID = :I"),
                  P({{"P", position}, {"M", mid_}, {"I", id}}));
    steps_[id].position = position;
}

void TCPDesign::setParent(int id, int parent, int position)
{
    con_->execute(QStringLiteral("UPDATE CPMDETAILS SET PARENT = :A, POSITION = :P WHERE MID = :M AND ID = :I"),
                  P({{"A", parent}, {"P", position}, {"M", mid_}, {"I", id}}));
    steps_[id].parent = parent;
    steps_[id].position = position;
}

void TCPDesign::setType(int id, const QString &ntype)
{
    con_->execute(QStringLiteral("UPDATE CPMDETAILS SET NTYPE = :T WHERE MID = :M AND ID = :I"),
                  P({{"T", ntype}, {"M", mid_}, {"I", id}}));
    steps_[id].ntype = ntype;
}

void TCPDesign::setDays(int id, int days)
{
    con_->execute(QStringLiteral("UPDATE CPMDETAILS SET DAYS = :D WHERE MID = :M AND ID = :I"),
                  P({{"D", days}, {"M", mid_}, {"I", id}}));
    steps_[id].days = days;
}

// Starts at a step whose row is already right and corrects those above it; the step's own length
// is not touched. The sums come from the table, so row changes must be written first. If step 5
// now takes 4 days and its only sibling under step 2 takes 3, step 2 is set to 7, and then step
// 2's parent is summed.
void TCPDesign::recalcDays(int fromId)
{
    int s = fromId;
    while (const TCPStep *step = Step(s)) {
        const int parent = step->parent;
        const int sum = con_->scalar(QStringLiteral("SELECT COALESCE(SUM(DAYS), 0) FROM CPMDETAILS WHERE MID = :M AND PARENT = :P"),
                                     P({{"M", mid_}, {"P", parent}}))
                            .toInt();
        if (parent == 0)
            break; // the top level's sum is the template's length
        setDays(parent, sum);
        s = parent;
    }
}

// Tests no rules; the callers do that inside their Unit. The new step goes last: with three
// siblings at 0, 1 and 2, the count gives it position 3.
int TCPDesign::addStep(int parent, const QString &name, int days, int sysEvent)
{
    const int id = nextStepId();
    const int position = int(Children(parent).size());
    con_->execute(QStringLiteral("INSERT INTO CPMDETAILS (MID, ID, POSITION, PARENT, DAYS, DESCRIPT, NTYPE, REPORT, "
                                 "DEPARTMENT, SYSEVENT) VALUES (:M, :I, :P, :A, :D, :N, 'L', :R, '', :E)"),
                  P({{"M", mid_}, {"I", id}, {"P", position}, {"A", parent}, {"D", days}, {"N", name}, {"R", false},
                     {"E", sysEvent}}));
    TCPStep s;
    s.id = id;
    s.parent = parent;
    s.position = position;
    s.days = days;
    s.descript = name;
    s.sysEvent = sysEvent;
    steps_.insert(id, s);
    // Type B marks a step that has sub-steps, and L one that has none.
    if (parent != 0)
        setType(parent, QStringLiteral("B"));
    // A plain step that gets its first sub-step takes that sub-step's length.
    recalcDays(id);
    return id;
}

int TCPDesign::AddUserStep(int parent, const QString &name)
{
    if (name.trimmed().isEmpty())
        throw EZarnException(6098, {162});
    Unit unit(*this);
    // Tested after the Unit has read the tree again, as another workstation may have changed or
    // removed the parent.
    if (!CanAddUnder(parent))
        throw EZarnException(6006, {167});
    // A step typed in by the user starts at one day, with 0 for no system event.
    const int id = addStep(parent, name.trimmed(), 1, 0);
    unit.commit();
    return id;
}

// An event without a row gives no value, which keeps it apart from a real position of 0.
std::optional<int> TCPDesign::eventPos(int eventId) const
{
    const QVariantList row = con_->row(QStringLiteral("SELECT POS FROM CPSysEvents WHERE ID = :I"), P({{"I", eventId}}));
    if (row.isEmpty())
        return std::nullopt;
    return row.first().toInt();
}

void TCPDesign::CheckSystemEvent(int parent, int eventId) const
{
    const std::optional<int> pos = eventPos(eventId);
    if (!pos)
        throw EZarnException(6006, {164});
    // An event may stand only once in a template, wherever it is in the tree.
    for (const TCPStep &s : steps_)
        if (s.sysEvent == eventId)
            throw EZarnException(6100);
    // Every step up to the last one under `parent`, in reading order, comes
    // before the new step.
    const QList<const TCPStep *> order = ReadingOrder();
    // Follows the last sub-step down as far as it goes. If 2 holds 3 and 4, and 4 holds 5, the
    // walk from 2 ends at 5. A parent without sub-steps is itself the last one, and an empty
    // template leaves 0.
    int last = parent;
    for (QList<const TCPStep *> kids = Children(last); !kids.isEmpty(); kids = Children(last))
        last = kids.last()->id;
    qsizetype end = -1;
    if (last != 0)
        for (qsizetype i = 0; i < order.size(); ++i)
            if (order[i]->id == last)
                end = i;
    // In the reading order 1, 2, 3, 4, 5, 6 with last at 5, end is 4 and the steps 5 down to 1 are
    // compared. An end of -1, for an empty template, skips the loop.
    for (qsizetype i = end; i >= 0; --i) {
        if (order[i]->sysEvent == 0)
            continue;
        // Equal positions are accepted, and an event that no longer has a row is passed over.
        const std::optional<int> earlier = eventPos(order[i]->sysEvent);
        if (earlier && *earlier > *pos)
            throw EZarnException(6101);
    }
}

int TCPDesign::AddSystemStep(int parent, int eventId)
{
    Unit unit(*this);
    if (!CanAddUnder(parent))
        throw EZarnException(6006, {167});
    CheckSystemEvent(parent, eventId);
    const QVariantList ev = con_->row(QStringLiteral("SELECT DESCRIPT, DAYS FROM CPSysEvents WHERE ID = :I"), P({{"I", eventId}}));
    // Name and length come from the event's row, which CheckSystemEvent has just found to exist.
    const int id = addStep(parent, ev.value(0).toString().trimmed(), ev.value(1).toInt(), eventId);
    unit.commit();
    return id;
}

void TCPDesign::swap(int id, int other)
{
    // Both positions are read before the first write, since setPosition changes the steps in
    // memory too.
    const int a = steps_[id].position, b = steps_[other].position;
    setPosition(id, b);
    setPosition(other, a);
}

void TCPDesign::MoveUp(int id)
{
    Unit unit(*this);
    // Returning here leaves the unit uncommitted, so the move ends quietly with nothing changed.
    // Lengths need no new sums, because the step keeps its parent.
    if (!CanMoveUp(id))
        return;
    swap(id, sibling(*this, *Step(id), -1)->id);
    unit.commit();
}

void TCPDesign::MoveDown(int id)
{
    Unit unit(*this);
    if (!CanMoveDown(id))
        return;
    swap(id, sibling(*this, *Step(id), 1)->id);
    unit.commit();
}

void TCPDesign::MoveRight(int id)
{
    Unit unit(*this);
    if (!CanMoveRight(id))
        return;
    const TCPStep s = *Step(id);
    const int target = sibling(*this, s, 1)->id;
    // Closes the gap the step leaves. With the step at 1, its target at 2 and another at 3, those
    // two become 1 and 2.
    for (const TCPStep *c : Children(s.parent))
        if (c->position > s.position)
            setPosition(c->id, c->position - 1);
    // The target's own sub-steps each move down one, last first, which frees position 0 for the
    // newcomer.
    const QList<const TCPStep *> under = Children(target);
    for (auto it = under.rbegin(); it != under.rend(); ++it)
        setPosition((*it)->id, (*it)->position + 1);
    setType(target, QStringLiteral("B"));
    setParent(id, target, 0);
    // The target now takes the sum of its sub-steps, even if it had a length of its own: a 5-day
    // step that receives a 2-day one becomes 2 days long.
    recalcDays(id);
    unit.commit();
}

void TCPDesign::MoveLeft(int id)
{
    Unit unit(*this);
    if (!CanMoveLeft(id))
        return;
    const TCPStep s = *Step(id);
    // A copy, because the shift below raises the old parent's position in memory while the moved
    // step needs the value from before.
    const TCPStep oldParent = *Step(s.parent);
    for (const TCPStep *c : Children(oldParent.id))
        if (c->position > s.position)
            setPosition(c->id, c->position - 1);
    setDays(oldParent.id, 0);
    // The old parent and the steps after it make room for the step.
    const QList<const TCPStep *> around = Children(oldParent.parent);
    // With the old parent at 2 and another step at 3, these become 3 and 4, and the moved step
    // takes 2.
    for (auto it = around.rbegin(); it != around.rend(); ++it)
        if ((*it)->position >= oldParent.position)
            setPosition((*it)->id, (*it)->position + 1);
    setParent(id, oldParent.parent, oldParent.position);
    const QList<const TCPStep *> left = Children(oldParent.id);
    // Without sub-steps the old parent turns plain and keeps the 0 days set above, and the sums
    // start from it. Otherwise they start from a remaining sub-step, so that the old parent itself
    // is summed again.
    if (left.isEmpty()) {
        setType(oldParent.id, QStringLiteral("L"));
        recalcDays(oldParent.id);
    } else {
        recalcDays(left.first()->id);
    }
    unit.commit();
}

void TCPDesign::DeleteStep(int id)
{
    Unit unit(*this);
    const TCPStep *found = Step(id);
    if (!found)
        return;
    // A copy, since the step found leaves the map before its parent and position are needed below.
    const TCPStep s = *found;
    // Deepest first.
    QList<int> doomed;
    std::function<void(int)> collect = [&](int parent) {
        for (const TCPStep *c : Children(parent))
            collect(c->id);
        doomed << parent;
    };
    // The ids are gathered before the first delete, so the walk never runs over a map that is
    // being emptied.
    collect(id);
    for (int d : doomed) {
        con_->execute(QStringLiteral("DELETE FROM CPMDETAILS WHERE MID = :M AND ID = :I"), P({{"M", mid_}, {"I", d}}));
        steps_.remove(d);
    }
    for (const TCPStep *c : Children(s.parent))
        if (c->position > s.position)
            setPosition(c->id, c->position - 1);
    // The deleted step cannot serve as a starting point for recalcDays, so a remaining sibling
    // does, or the parent once it is empty. At the top level no sum is stored and there is nothing
    // to do.
    if (s.parent != 0) {
        const QList<const TCPStep *> left = Children(s.parent);
        if (!left.isEmpty()) {
            recalcDays(left.first()->id);
        } else {
            setDays(s.parent, 0);
            setType(s.parent, QStringLiteral("L"));
            recalcDays(s.parent);
        }
    }
    unit.commit();
}

void TCPDesign::SaveStep(int id, const QString &descript, const QString &days, bool report, const QString &department,
                         bool daysChanged)
{
    // Both boxes are tested before anything is thrown, so one message names everything that is
    // missing. Each entry ends in a comma, and the last comma becomes the full stop.
    QString missing;
    bool numberOk = false;
    const int dayCount = days.trimmed().toInt(&numberOk);
    if (days.trimmed().isEmpty() || !numberOk)
        missing += QStringLiteral("\r") + LoadZarnResString(165) + QLatin1Char(',');
    if (descript.trimmed().isEmpty())
        missing += QStringLiteral("\r") + LoadZarnResString(166) + QLatin1Char(',');
    if (!missing.isEmpty()) {
        missing.back() = QLatin1Char('.');
        throw EZarnException(6009, {}, {missing});
    }
    Unit unit(*this);
    const TCPStep *s = Step(id);
    if (!s)
        throw EZarnException(6006, {167});
    // A step with sub-steps keeps the sum of theirs.
    const int stored = s->hasChildren() ? s->days : dayCount;
    // A department is stored only for a reportable step; otherwise the value is cleared.
    con_->execute(QStringLiteral("UPDATE CPMDETAILS SET DESCRIPT = :N, DAYS = :D, REPORT = :R, DEPARTMENT = :T "
                                 "WHERE MID = :M AND ID = :I"),
                  P({{"N", descript.trimmed()}, {"D", stored}, {"R", report}, {"T", report ? department : QString()},
                     {"M", mid_}, {"I", id}}));
    steps_[id].descript = descript.trimmed();
    steps_[id].days = stored;
    if (daysChanged)
        recalcDays(id);
    unit.commit();
}

} // namespace zarn::ad

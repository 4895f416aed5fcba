/*
 * Shows an order's critical path as a tree of branches and tasks, with the details and dates of
 * the selected stage beside it, and lets the current task be ticked complete. Entering the page
 * offers a path to an order without one, then LoadTree builds the nodes from tblCPD_. FCPNodes
 * maps stage IDs to tree items, 0 being the root, and FCPNode is the selection; both point into
 * tvCP and must be dropped when it is cleared. Selecting a stage moves tblCPD_ to its row, which
 * the data-bound edits show. Completing one rebuilds the tree and then applies the pictures the
 * completion returned.
 */
#include "zarn/orders/NewInvCriticalPathPage.h"

#include "zarn/common/DocTypes.h"
#include "zarn/common/Messages.h"
#include "zarn/db/Query.h"
#include "zarn/db/Transaction.h"
#include "zarn/orders/CPDelayForms.h"
#include "zarn/orders/CPSystemUpdate.h"
#include "zarn/orders/NewInv.h"
#include "zarn/picklists/PickPlsWait.h"
#include "zarn/sqlstatements/SQLLines.h"
#include "zarn/ui/DataControls.h"
#include "zarn/ui/Prompt.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QRegularExpression>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace zarn::orders {

namespace {

// Kept in column 0 of each item, so placing and selecting nodes need not read tblCPD_ again for
// them.
enum NodeRole { RoleID = Qt::UserRole, RoleParent, RoleKind, RoleSysEvent, RolePicture };
// KindRoot also covers a row whose NTYPE is neither L nor B; such a node gets no picture and shows
// no details.
enum NodeKind { KindRoot = 0, KindBranch = 1, KindTask = 2 };

// Branches are squares, tasks circles; grey waiting, blue in progress, green
// done, red late; a system task is violet, a delayed one orange.
QIcon picture(bool branch, const QColor &fill)
{
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(fill.darker(160), 1));
    p.setBrush(fill);
    if (branch)
        p.drawRect(QRectF(2.5, 2.5, 11, 11));
    else
        p.drawEllipse(QRectF(2.5, 2.5, 11, 11));
    return QIcon(pm);
}

QIcon rootPicture()
{
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setPen(QPen(QColor(60, 60, 60), 1));
    p.setBrush(QColor(230, 200, 90));
    p.drawPolygon(QPolygonF({QPointF(1.5, 4.5), QPointF(6.5, 4.5), QPointF(8.5, 6.5), QPointF(14.5, 6.5),
                             QPointF(14.5, 13.5), QPointF(1.5, 13.5)}));
    return QIcon(pm);
}

const QColor waiting(190, 190, 190), going(70, 130, 220), done(70, 170, 80), late(210, 60, 50),
    delayedColour(240, 150, 30), systemColour(150, 90, 200);

// Null counts as not set.
bool isSet(const db::Field &f)
{
    return !f.isNull() && f.asBoolean();
}

} // namespace

// An icon's position is its cp... picture number, so this list and those constants must change
// together. It is built on the first call, not at program start, because a QPixmap needs the
// running GUI application.
const QList<QIcon> &TNewInvCriticalPathPage::Pictures()
{
    static const QList<QIcon> pictures = {
        rootPicture(),        picture(true, waiting),  picture(true, going),  picture(true, done),
        picture(true, late),  picture(false, waiting), picture(false, going), picture(false, done),
        picture(false, late), picture(false, delayedColour), picture(false, systemColour),
    };
    return pictures;
}

TNewInvCriticalPathPage::TNewInvCriticalPathPage(INewInvFrame &frame, QWidget *parent) : TNewInvPage(frame, parent)
{
    setObjectName(QStringLiteral("tsCriticalPath"));
    TdmNewInv &dm = frame_.DataModule();
    db::DataSet *cpd = &dm.tblCPD_;

    tvCP = new QTreeWidget(this);
    tvCP->setObjectName(QStringLiteral("tvCP"));
    tvCP->setHeaderHidden(true);
    // Read by the page's caption: the tree has no label of its own.
    tvCP->setAccessibleName(QStringLiteral("Critical Path"));
    tvCP->installEventFilter(this);
    connect(tvCP, &QTreeWidget::itemClicked, this, [this] { tvCPClick(); });

    auto readOnlyEdit = [&](const char *field, const QString &caption) {
        auto *e = new ui::DBEdit(cpd, QLatin1String(field), caption, this);
        e->setReadOnly(true);
        // A date shows whole in the short date format.
        if (QLatin1String(field).endsWith(QLatin1String("DATE"))) {
            // Digits are replaced by zeros so that the width does not hang on one date's digits:
            // in a dd/MM/yyyy format 28/12/2026 is measured as 00/00/0000. The style then adds the
            // frame around that text.
            const QString widest = QDate(2026, 12, 28).toString(db::shortDateFormat()).replace(QRegularExpression(QStringLiteral("\\d")), QStringLiteral("0"));
            QStyleOptionFrame option;
            option.initFrom(e);
            const QSize text(e->fontMetrics().horizontalAdvance(widest) + 10, e->fontMetrics().height());
            e->setMinimumWidth(e->style()->sizeFromContents(QStyle::CT_LineEdit, &option, text, e).width());
        }
        return e;
    };
    gbDetails = new QGroupBox(QStringLiteral("Details"), this);
    auto *details = new QFormLayout(gbDetails);
    dbeDescript = readOnlyEdit("DESCRIPT", QStringLiteral("Stage :"));
    // The one stage field here that is not made read only, so it is the edit PostPending has to
    // store.
    dbeUserNote = new ui::DBEdit(cpd, QStringLiteral("USERNOTE"), QStringLiteral("Extra :"), this);
    ui::addLabeled(details, QStringLiteral("Stage :"), dbeDescript);
    ui::addLabeled(details, QStringLiteral("Extra :"), dbeUserNote);

    gbDates = new QGroupBox(QStringLiteral("Dates"), this);
    auto *dates = new QGridLayout(gbDates);
    dbeSSDate = readOnlyEdit("SSDATE", QStringLiteral("Scheduled start"));
    dbeSEDate = readOnlyEdit("SEDATE", QStringLiteral("Scheduled end"));
    dbeSDays = readOnlyEdit("SDAYS", QStringLiteral("Scheduled days"));
    dbeASDate = readOnlyEdit("ASDATE", QStringLiteral("Actual start"));
    dbeAEDate = readOnlyEdit("AEDATE", QStringLiteral("Actual end"));
    dbeADays = readOnlyEdit("ADAYS", QStringLiteral("Actual days"));
    dbePSDate = readOnlyEdit("PSDATE", QStringLiteral("Proposed start"));
    dbePEDate = readOnlyEdit("PEDATE", QStringLiteral("Proposed end"));
    const QStringList heads = {QStringLiteral("Start"), QStringLiteral("End"), QStringLiteral("Days")};
    for (int c = 0; c < heads.size(); ++c)
        dates->addWidget(new QLabel(heads[c], gbDates), 0, c + 1);
    // Proposed dates have no day count, hence the null that the loop below skips.
    const struct {
        const char *caption;
        ui::DBEdit *start, *end, *days;
    } rows[] = {{"Scheduled :", dbeSSDate, dbeSEDate, dbeSDays},
                {"Actual :", dbeASDate, dbeAEDate, dbeADays},
                {"Proposed :", dbePSDate, dbePEDate, nullptr}};
    for (int r = 0; r < 3; ++r) {
        dates->addWidget(new QLabel(QLatin1String(rows[r].caption), gbDates), r + 1, 0);
        dates->addWidget(rows[r].start, r + 1, 1);
        dates->addWidget(rows[r].end, r + 1, 2);
        if (rows[r].days)
            dates->addWidget(rows[r].days, r + 1, 3);
    }

    ckbCPComplete = new QCheckBox(QStringLiteral("Completed"), this);
    ckbCPComplete->setObjectName(QStringLiteral("ckbCPComplete"));
    // `toggled` also fires when code changes the box, so each setChecked in this class is wrapped
    // in a QSignalBlocker.
    connect(ckbCPComplete, &QCheckBox::toggled, this, &TNewInvCriticalPathPage::completeClicked);
    bbnViewDelay = new QPushButton(LoadZarnResString(2110), this);
    bbnViewDelay->setObjectName(QStringLiteral("bbnViewDelay"));
    connect(bbnViewDelay, &QPushButton::clicked, this, [this] { viewDelay(); });

    gbLegend = new QGroupBox(QStringLiteral("Legend"), this);
    auto *legend = new QGridLayout(gbLegend);
    legend->addWidget(new QLabel(QStringLiteral("Branches"), gbLegend), 0, 0, 1, 2);
    legend->addWidget(new QLabel(QStringLiteral("Tasks"), gbLegend), 0, 2, 1, 2);
    const QStringList states = {QStringLiteral("Not Started"), QStringLiteral("In Progress"), QStringLiteral("Completed"),
                                QStringLiteral("Behind Schedule")};
    auto iconLabel = [&](int pictureIndex) {
        auto *l = new QLabel(gbLegend);
        l->setPixmap(Pictures().at(pictureIndex).pixmap(16, 16));
        return l;
    };
    const int branchPictures[] = {cpBranchOpen, cpBranchInProgress, cpBranchDone, cpBranchLate};
    const int taskPictures[] = {cpTaskWaiting, cpTaskCurrent, cpTaskDone, cpTaskLate};
    for (int i = 0; i < states.size(); ++i) {
        legend->addWidget(iconLabel(branchPictures[i]), i + 1, 0);
        legend->addWidget(new QLabel(states[i], gbLegend), i + 1, 1);
        legend->addWidget(iconLabel(taskPictures[i]), i + 1, 2);
        legend->addWidget(new QLabel(states[i], gbLegend), i + 1, 3);
    }
    // The four shared states fill rows 1 to 4; these two exist for tasks only, so the branch
    // columns stay empty.
    legend->addWidget(iconLabel(cpSystemTask), 5, 2);
    legend->addWidget(new QLabel(QStringLiteral("Sytem"), gbLegend), 5, 3);
    legend->addWidget(iconLabel(cpTaskDelayed), 6, 2);
    legend->addWidget(new QLabel(QStringLiteral("Delayed"), gbLegend), 6, 3);

    auto *side = new QVBoxLayout;
    side->addWidget(gbDetails);
    side->addWidget(gbDates);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(ckbCPComplete);
    buttons->addWidget(bbnViewDelay);
    buttons->addStretch();
    side->addLayout(buttons);
    side->addWidget(gbLegend);
    side->addStretch();
    auto *layout = new QHBoxLayout(this);
    layout->addWidget(tvCP, 3);
    layout->addLayout(side, 2);

    // The same state ClearTree leaves: nothing selected, nothing to show or complete.
    gbDetails->setVisible(false);
    gbDates->setVisible(false);
    ckbCPComplete->setEnabled(false);
    bbnViewDelay->setVisible(false);
}

TNewInvCriticalPathPage::~TNewInvCriticalPathPage() = default;

QString TNewInvCriticalPathPage::docNumber() const
{
    return frame_.DataModule().tblOE_[QStringLiteral("NUMBER")].asString();
}

QString TNewInvCriticalPathPage::docType() const
{
    return frame_.DataModule().tblOE_[QStringLiteral("TYPE")].asString();
}

// Critical paths belong to orders only. The offer comes before the load, so a path attached just
// now appears at once.
void TNewInvCriticalPathPage::PageEntered()
{
    if (frame_.FrameDocType() != dtOrder)
        return;
    offerPath();
    LoadTree();
}

void TNewInvCriticalPathPage::PageLeaving()
{
    PostPending();
    ClearTree();
}

// Ends a pending edit of the stage row; skipped while the table is closed, as it is when no path
// was opened.
void TNewInvCriticalPathPage::PostPending()
{
    db::DataSet &cpd = frame_.DataModule().tblCPD_;
    if (cpd.isActive())
        cpd.checkBrowseMode();
}

// A null or zero CP_ID means no path. Declining stores nothing, so the question returns each time
// the page is entered until a path is attached or the document is read only.
void TNewInvCriticalPathPage::offerPath()
{
    TdmNewInv &dm = frame_.DataModule();
    const db::Field &cpId = dm.tblOE_[QStringLiteral("CP_ID")];
    if ((!cpId.isNull() && cpId.asInteger() != 0) || frame_.DocumentReadOnly())
        return;
    if (!ui::confirm(5355, LoadZarnResString(5355)))
        return;
    // Set by the last guarded statement, so a failure in either call leaves it false and the quote
    // step is skipped.
    bool attached = false;
    ui::runGuarded([&] {
        dm.EditHeader();
        attached = dm.AttachCriticalPath();
    });
    if (attached && dm.tblOE_[QStringLiteral("TYPEFROM")].asString().trimmed() == QLatin1String("Q"))
        completeQuoteEvent();
}

// The order came from an accepted quote: its system-event stage is done.
// A failure here changes nothing and is not reported; the path stays.
void TNewInvCriticalPathPage::completeQuoteEvent()
{
    TdmNewInv &dm = frame_.DataModule();
    try {
        dm.SaveHeader();
        // The rows are ordered by system event for the search below. The order is put back after
        // the try block, so a swallowed failure restores it too.
        dm.SetCPDOrder(TdmNewInv::TCPDOrder::SysEvent);
        if (dm.tblCPD_.locate(QStringLiteral("SysEvent"), {1})) {
            const int stageId = dm.tblCPD_[QStringLiteral("ID")].asInteger();
            sqlstatements::TSQLLines lines;
            // The completion's statements are gathered in `lines` first and then run inside one
            // transaction, committed only after all of them have run.
            CompleteCPStage(docNumber(), docType(), dm.tblOE_.connectionPtr(), dm.dbTrans, lines, stageId);
            db::Transaction tx(*dm.dbTrans);
            sqlstatements::RunSQLLines(lines, *dm.dbTrans);
            tx.commit();
        }
    } catch (const ui::PromptScriptError &) {
        // Must stand before the general handler, which would otherwise be able to swallow it.
        throw;
    } catch (const std::exception &) {
    }
    dm.SetCPDOrder(TdmNewInv::TCPDOrder::ParentPosition);
    // The stage was completed by direct SQL, so both datasets are read again before the header,
    // saved above, goes back into edit.
    ui::runGuarded([&] {
        dm.tblOE_.refresh();
        dm.tblCPD_.refresh();
        dm.EditHeader();
    });
}

// The pointers are dropped first because clearing the tree deletes the items they point to.
void TNewInvCriticalPathPage::ClearTree()
{
    FCPNode = nullptr;
    FCPNodes.clear();
    tvCP->clear();
    gbDetails->setVisible(false);
    gbDates->setVisible(false);
    bbnViewDelay->setVisible(false);
    ckbCPComplete->setEnabled(false);
}

// Works in three passes: make a node per row, place the nodes under their parents, then mark the
// branches above the current stage. Without a path the tree stays empty.
void TNewInvCriticalPathPage::LoadTree()
{
    ClearTree();
    TdmNewInv &dm = frame_.DataModule();
    const db::Field &cpId = dm.tblOE_[QStringLiteral("CP_ID")];
    if (cpId.isNull() || cpId.asInteger() == 0)
        return;
    db::Query title(dm.tblOE_.connectionPtr(), QStringLiteral("SELECT DESCRIPT FROM CPMMASTER WHERE ID = :I"));
    title.setParam(QStringLiteral("I"), cpId.asInteger());
    title.open();
    FCPTemplateDesc = title.recordCount() == 1 ? title[QStringLiteral("DESCRIPT")].asString().trimmed()
                                               : QStringLiteral("UnKnown");

    const db::Field &stageField = dm.tblOE_[QStringLiteral("CP_STAGE")];
    const int current = stageField.isNull() ? 0 : stageField.asInteger();
    // Holds back repainting while the tree fills; it is turned on again only at the end, so no
    // early return may be added in between without doing the same.
    tvCP->setUpdatesEnabled(false);
    auto *root = new QTreeWidgetItem(tvCP, {QStringLiteral("CP Root")});
    root->setData(0, RoleID, 0);
    root->setData(0, RoleKind, KindRoot);
    // Registered under 0, so rows with PARENT 0 find the root through the same lookup as other
    // parents.
    FCPNodes.insert(0, root);
    setPicture(root, cpRoot);

    // Rows come by parent and position; a parent may come after its
    // children, so every node is made before any is placed.
    db::DataSet &cpd = dm.tblCPD_;
    dm.SetCPDOrder(TdmNewInv::TCPDOrder::ParentPosition);
    QList<QTreeWidgetItem *> made;
    int total = 0;
    QTreeWidgetItem *currentNode = nullptr;
    for (cpd.first(); !cpd.eof(); cpd.next()) {
        const int id = cpd[QStringLiteral("ID")].asInteger();
        const int parentId = cpd[QStringLiteral("PARENT")].asInteger();
        const QString ntype = cpd[QStringLiteral("NTYPE")].asString().trimmed();
        const int kind = ntype == QLatin1String("L") ? KindTask : ntype == QLatin1String("B") ? KindBranch : KindRoot;
        const int sysEvent = cpd[QStringLiteral("SYSEVENT")].asInteger();
        const bool complete = isSet(cpd[QStringLiteral("COMPLETE")]);
        auto *node = new QTreeWidgetItem({TdmNewInv::CPNodeText(cpd)});
        node->setData(0, RoleID, id);
        node->setData(0, RoleParent, parentId);
        node->setData(0, RoleKind, kind);
        node->setData(0, RoleSysEvent, sysEvent);
        const QDate se = cpd[QStringLiteral("SEDATE")].asDate(), ae = cpd[QStringLiteral("AEDATE")].asDate();
        int pic = -1;
        if (kind == KindTask) {
            // The order of the tests matters: complete outranks current, and delayed outranks the
            // date check. A task scheduled to end on 10 June and ended that day is done; ended on
            // 11 June it is late.
            if (complete)
                pic = isSet(cpd[QStringLiteral("DELAYED")]) ? cpTaskDelayed : se >= ae ? cpTaskDone : cpTaskLate;
            else if (id == current)
                pic = cpTaskCurrent, currentNode = node;
            else
                pic = sysEvent != 0 ? cpSystemTask : cpTaskWaiting;
        } else if (kind == KindBranch) {
            // An unfinished branch starts as open; whether it is in progress is known only once
            // the nodes have parents.
            pic = complete ? (se >= ae ? cpBranchDone : cpBranchLate) : cpBranchOpen;
        }
        setPicture(node, pic);
        // Only top-level rows count, so children are not added on top of their branch. Finished
        // rows give actual days, others scheduled ones: a finished branch of 4 actual days and an
        // open one of 6 scheduled days make the root read "(10)" before the template name.
        if (parentId == 0)
            total += cpd[QLatin1String(complete ? "ADAYS" : "SDAYS")].asInteger();
        FCPNodes.insert(id, node);
        made << node;
    }
    for (QTreeWidgetItem *node : made) {
        // A parent ID with no row falls back to the root, and so does a row that names itself, so
        // neither is lost from the tree.
        QTreeWidgetItem *parentNode = FCPNodes.value(node->data(0, RoleParent).toInt(), root);
        if (parentNode == node)
            parentNode = root;
        parentNode->addChild(node);
    }
    if (currentNode)
        for (QTreeWidgetItem *a = currentNode->parent(); a && a != root; a = a->parent())
            setPicture(a, cpBranchInProgress);
    root->setText(0, QStringLiteral("(%1) %2").arg(total).arg(FCPTemplateDesc));
    tvCP->expandAll();
    tvCP->setUpdatesEnabled(true);
    // Done last because selecting moves tblCPD_, which the loop above was walking. With no current
    // stage the detail boxes stay hidden.
    if (currentNode)
        selectNode(currentNode);
}

void TNewInvCriticalPathPage::SetCPRootText(const QString &text)
{
    if (QTreeWidgetItem *root = FCPNodes.value(0))
        root->setText(0, text);
}

// Stage 0 is refused because that key holds the root, whose text is set by SetCPRootText; an
// unknown stage is ignored.
void TNewInvCriticalPathPage::SetCPNodeText(int stageID, const QString &text)
{
    if (QTreeWidgetItem *node = stageID ? FCPNodes.value(stageID) : nullptr)
        node->setText(0, text);
}

// The number is stored beside the icon so that NodePicture can answer it. Any number outside the
// list, such as -1, clears the icon.
void TNewInvCriticalPathPage::setPicture(QTreeWidgetItem *node, int pic)
{
    node->setData(0, RolePicture, pic);
    node->setIcon(0, pic >= 0 && pic < Pictures().size() ? Pictures().at(pic) : QIcon());
}

// -1 stands both for an unknown stage and for a node without a picture.
int TNewInvCriticalPathPage::NodePicture(int stageID) const
{
    const QTreeWidgetItem *node = FCPNodes.value(stageID);
    return node ? node->data(0, RolePicture).toInt() : -1;
}

// An unknown stage passes null, which keeps the present selection and only refreshes its details.
void TNewInvCriticalPathPage::SelectStage(int stageID)
{
    selectNode(FCPNodes.value(stageID));
}

// 0 when the root is selected, -1 when nothing is.
int TNewInvCriticalPathPage::SelectedStage() const
{
    return FCPNode ? FCPNode->data(0, RoleID).toInt() : -1;
}

// Setting the current item does not emit itemClicked, so the click handler is called directly to
// bring the details along.
void TNewInvCriticalPathPage::selectNode(QTreeWidgetItem *node)
{
    if (node) {
        tvCP->setCurrentItem(node);
        tvCP->scrollToItem(node);
    }
    tvCPClick();
}

// Brings the details, the tick box and the delay button in line with the tree's current item. It
// is the common end of mouse clicks, handled keys and selection by code.
void TNewInvCriticalPathPage::tvCPClick()
{
    FCPNode = tvCP->currentItem();
    TdmNewInv &dm = frame_.DataModule();
    db::DataSet &cpd = dm.tblCPD_;
    const int kind = FCPNode ? FCPNode->data(0, RoleKind).toInt() : KindRoot;
    // Reads FCPNode, so it must follow the assignment above.
    const int id = SelectedStage();
    // Guards every later read of the stage row: without a match tblCPD_ may stand on another
    // stage, whose values must not be shown as this one's.
    bool found = false;
    if (FCPNode && kind != KindRoot)
        ui::runGuarded([&] { found = cpd.locate(QStringLiteral("ID"), {id}); });
    gbDetails->setVisible(found);
    gbDates->setVisible(found);
    const bool complete = found && isSet(cpd[QStringLiteral("COMPLETE")]);
    {
        // Without the blocker, merely selecting a completed stage would run completeClicked and
        // ask to complete it again.
        const QSignalBlocker quiet(ckbCPComplete);
        ckbCPComplete->setChecked(complete);
    }
    const db::Field &stageField = dm.tblOE_[QStringLiteral("CP_STAGE")];
    const bool isCurrent = !stageField.isNull() && stageField.asInteger() == id;
    // Only the order's current task can be completed, so stages are finished one at a time and a
    // finished one cannot be unticked.
    ckbCPComplete->setEnabled(found && kind == KindTask && !complete && isCurrent && !frame_.DocumentReadOnly());
    bbnViewDelay->setVisible(found && isSet(cpd[QStringLiteral("DELAYED")]));
}

// Arrow keys are handled here and not passed on, so the tree does not move a second time and the
// details follow through selectNode. Other keys keep their usual effect.
bool TNewInvCriticalPathPage::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != tvCP || event->type() != QEvent::KeyPress)
        return TNewInvPage::eventFilter(watched, event);
    auto *key = static_cast<QKeyEvent *>(event);
    QTreeWidgetItem *node = tvCP->currentItem();
    QTreeWidgetItem *next = nullptr;
    switch (key->key()) {
    case Qt::Key_Left:
        // Moves to the parent and collapses it; on the root, which has no parent, the selection
        // stays.
        if (node && node->parent()) {
            next = node->parent();
            next->setExpanded(false);
        }
        break;
    case Qt::Key_Up: next = node ? tvCP->itemAbove(node) : nullptr; break;
    case Qt::Key_Right:
        // Expands before falling through to Down: itemBelow counts visible rows only, so the next
        // row is then the first child. On a leaf, Right acts just like Down.
        if (node && node->childCount())
            node->setExpanded(true);
        [[fallthrough]];
    case Qt::Key_Down: next = node ? tvCP->itemBelow(node) : nullptr; break;
    default: return TNewInvPage::eventFilter(watched, event);
    }
    // At either end of the tree there is no next item and the same node is selected again.
    selectNode(next ? next : node);
    return true;
}

void TNewInvCriticalPathPage::viewDelay()
{
    const int id = SelectedStage();
    ui::runGuarded([&] { ShowCPViewDelay(docNumber(), docType(), id); });
}

void TNewInvCriticalPathPage::completeClicked(bool ticked)
{
    // A completed stage is not reopened here.
    if (!ticked)
        return;
    auto untick = [this] {
        const QSignalBlocker quiet(ckbCPComplete);
        ckbCPComplete->setChecked(false);
    };
    // The box is already ticked when this runs, so a refusal has to take the tick back.
    if (!ui::confirm(5261, LoadZarnResString(5261))) {
        untick();
        return;
    }
    TdmNewInv &dm = frame_.DataModule();
    // Kept in a local because LoadTree clears the selection it is read from.
    const int id = SelectedStage();
    TCPCompletion result;
    bool ok = false;
    {
        // The inner block ends the wait message before the delay dialog can open.
        picklists::TZarnPickPlsWait wait(frame_.FrameWidget(), LoadZarnResString(5051, {163}), true);
        ok = ui::runGuarded([&] {
            // Closes a pending edit of the stage row before the completion works on the same
            // table.
            dm.tblCPD_.checkBrowseMode();
            result = dm.CompleteCPStageToday(id);
        });
    }
    // The tree is rebuilt after a failure as well, so it shows what the table holds and not a
    // half-finished completion.
    if (!ok) {
        untick();
        LoadTree();
        return;
    }
    // Why it overran is asked once the stage is stored.
    if (result.delayed)
        ui::runGuarded([&] { ShowCPNewInvDelayed(docNumber(), docType(), id); });
    LoadTree();
    // Must follow LoadTree, which sets every picture from the rows and would overwrite these.
    // Stages without a node are skipped.
    for (auto it = result.pictures.cbegin(); it != result.pictures.cend(); ++it)
        if (QTreeWidgetItem *node = FCPNodes.value(it.key()))
            setPicture(node, it.value());
    // A negative currentStage means there is no stage to move on to, so the one just completed
    // stays selected.
    SelectStage(result.currentStage >= 0 ? result.currentStage : id);
}

} // namespace zarn::orders

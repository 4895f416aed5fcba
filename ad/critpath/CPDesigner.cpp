// The "Critical Path Designer": the templates on one page, the tree of the
// current template's steps on the other. Every change is written at once.
#include "zarn/ad/CritPath.h"
#include "zarn/ad/SetupParts.h"

#include "zarn/base/DocPick.h"
#include "zarn/base/KvoUtil.h"
#include "zarn/base/SysNumbers.h"
#include "zarn/common/Messages.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/Errors.h"
#include "zarn/reportcontrols/KvoRptChoice.h"
#include "zarn/ui/DataControls.h"
#include "zarn/ui/Prompt.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace zarn::ad {

namespace {

// Lets the user pick a template in a grid and edit its steps as a tree, with TCPDesign doing the
// writes. design_ exists only while the tree page is open, and selected_ holds the current step's
// id, or 0 for the template itself. Edits in the boxes set dirty_, and StoreStep writes them
// before a page change, an add, a move or closing. After a change the tree is rebuilt and the step
// selected again by id. While filling_ is set, the signal handlers take changes to the controls as
// the program's own, not the user's.
enum NodeImage { ImgTemplate = 0, ImgBranch = 1, ImgStep = 2, ImgSystem = 3 };
constexpr int RoleId = Qt::UserRole;
constexpr int RoleImage = Qt::UserRole + 1;

QPushButton *designerButton(const QString &text, const char *name, QWidget *parent)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(QLatin1String(name));
    return b;
}

} // namespace

TfrmCPDesigner::TfrmCPDesigner(db::ConnectionPtr con, QWidget *parent) : QDialog(parent), con_(std::move(con))
{
    setObjectName(QStringLiteral("frmCPDesigner"));
    setWindowTitle(QStringLiteral("Critical Path Designer"));

    master_ = std::make_unique<db::Table>(con_, QStringLiteral("CPMMaster"));
    master_->setIndexName(QStringLiteral("PK_ID"));
    // A row begun in the grid gets its number here, along with the 0 step counter that
    // CreateTemplate also writes.
    master_->onNewRecord = [this](db::DataSet &ds) {
        ds.fieldByName(QStringLiteral("ID")).setValue(TCPDesign::FreeTemplateId(con_));
        ds.fieldByName(QStringLiteral("NEXTCHILD")).setValue(0);
    };
    // Throwing here keeps a row with a blank description from being posted. A row that still has
    // ID 0 gets a number at this point.
    master_->beforePost = [this](db::DataSet &ds) {
        if (ds.fieldByName(QStringLiteral("DESCRIPT")).asString().trimmed().isEmpty())
            throw EZarnException(6009, {}, {QStringLiteral("\r") + LoadZarnResString(166) + QStringLiteral(".")});
        if (ds.fieldByName(QStringLiteral("ID")).asInteger() == 0)
            ds.fieldByName(QStringLiteral("ID")).setValue(TCPDesign::FreeTemplateId(con_));
    };
    master_->open();
    // Everything is hidden first and the description alone shown again, so a column added to the
    // table later stays hidden.
    for (const auto &f : master_->fields())
        f->visible = false;
    master_->fieldByName(QStringLiteral("DESCRIPT")).visible = true;
    master_->fieldByName(QStringLiteral("DESCRIPT")).displayLabel = LoadZarnResString(3007);

    pages = new QTabWidget(this);
    pages->setObjectName(QStringLiteral("nbPages"));
    auto *listPage = new QWidget;
    listPage->setObjectName(QStringLiteral("tsList"));
    auto *listLay = new QVBoxLayout(listPage);
    grdTemplates = new ui::DBGrid(master_.get(), QStringLiteral("Critical Paths"), listPage);
    grdTemplates->setObjectName(QStringLiteral("grdTemplates"));
    grdTemplates->setEditing(true);
    grdTemplates->horizontalHeader()->setStretchLastSection(true);
    listLay->addWidget(grdTemplates);
    pages->addTab(listPage, QStringLiteral("&List"));

    auto *details = new QWidget;
    details->setObjectName(QStringLiteral("tsDetails"));
    tvSteps = new QTreeWidget(details);
    tvSteps->setObjectName(QStringLiteral("tvSteps"));
    tvSteps->setHeaderHidden(true);
    tvSteps->installEventFilter(this);
    gbDetails = new QGroupBox(QStringLiteral("Details"), details);
    gbDetails->setObjectName(QStringLiteral("gbDetails"));
    edDescript = new QLineEdit(gbDetails);
    edDescript->setObjectName(QStringLiteral("edDESCRIPT"));
    edDescript->setMaxLength(35);
    edDays = new QLineEdit(gbDetails);
    edDays->setObjectName(QStringLiteral("edDAYS"));
    // An empty box is not acceptable input to this validator, so Qt sends no editingFinished for
    // it. The other ways into StoreStep still reach SaveStep, which refuses a blank length.
    edDays->setValidator(new QIntValidator(0, 32767, edDays));
    ckbReport = new QCheckBox(gbDetails);
    ckbReport->setObjectName(QStringLiteral("ckbREPORT"));
    cmbDepartment = new reportcontrols::TKvoRptAllCmb(gbDetails);
    cmbDepartment->setObjectName(QStringLiteral("cmbDepartment"));
    cmbDepartment->setTitle(QStringLiteral("Department"));
    cmbDepartment->SetAllCaption(QStringLiteral("Departments"));
    {
        db::Query dept(con_, QStringLiteral("SELECT DEPARTMENT FROM DEPT ORDER BY DEPARTMENT"));
        dept.open();
        // Each entry shows the display text and carries the stored DEPARTMENT value as its key,
        // which showSelection compares and StoreStep saves.
        for (dept.first(); !dept.eof(); dept.next())
            cmbDepartment->AddItem(dept[QStringLiteral("DEPARTMENT")].displayText(), dept[QStringLiteral("DEPARTMENT")].asString());
    }
    auto *dl = new QGridLayout(gbDetails);
    dl->addWidget(ui::buddyLabel(QStringLiteral("Description : "), edDescript, gbDetails), 0, 0);
    dl->addWidget(edDescript, 0, 1, 1, 2);
    dl->addWidget(ui::buddyLabel(QStringLiteral("Length : "), edDays, gbDetails), 1, 0);
    dl->addWidget(edDays, 1, 1);
    dl->addWidget(new QLabel(QStringLiteral("(Days)"), gbDetails), 1, 2);
    dl->addWidget(ui::buddyLabel(QStringLiteral("Reportable :"), ckbReport, gbDetails), 2, 0);
    dl->addWidget(ckbReport, 2, 1);
    dl->addWidget(cmbDepartment, 3, 0, 1, 3);
    gbPosition = new QGroupBox(QStringLiteral("Position"), details);
    gbPosition->setObjectName(QStringLiteral("gbPosition"));
    bbnUp = designerButton(QStringLiteral("Up"), "bbnUp", gbPosition);
    bbnDown = designerButton(QStringLiteral("Down"), "bbnDown", gbPosition);
    bbnLeft = designerButton(QStringLiteral("Left"), "bbnLeft", gbPosition);
    bbnRight = designerButton(QStringLiteral("Right"), "bbnRight", gbPosition);
    auto *pl = new QGridLayout(gbPosition);
    pl->addWidget(bbnUp, 0, 1);
    pl->addWidget(bbnLeft, 1, 0);
    pl->addWidget(bbnRight, 1, 2);
    pl->addWidget(bbnDown, 2, 1);
    auto *right = new QVBoxLayout;
    right->addWidget(gbDetails);
    right->addWidget(gbPosition);
    right->addStretch();
    auto *detLay = new QHBoxLayout(details);
    detLay->addWidget(tvSteps, 1);
    detLay->addLayout(right);
    pages->addTab(details, QStringLiteral("&Details"));

    bbnOK = designerButton(LoadZarnResString(2000), "bbnOK", this);
    bbnAdd = designerButton(LoadZarnResString(2006), "bbnAdd", this);
    bbnDelete = designerButton(LoadZarnResString(2004), "bbnDelete", this);
    bbnHelp = designerButton(LoadZarnResString(2003), "bbnHelp", this);
    auto *buttons = new QVBoxLayout;
    for (QPushButton *b : {bbnOK, bbnAdd, bbnDelete, bbnHelp})
        buttons->addWidget(b);
    buttons->addStretch();
    auto *top = new QHBoxLayout(this);
    top->addWidget(pages, 1);
    top->addLayout(buttons);
    resize(618, 360);

    connect(pages, &QTabWidget::currentChanged, this, [this](int page) {
        if (filling_ || page == page_)
            return;
        // Stays false both when ShowPage refuses and when it throws, and the tab then goes back to
        // page_. The flag keeps that jump from running this handler again.
        bool ok = false;
        RunShowingRefusal([&] { ok = ShowPage(page); });
        if (!ok) {
            filling_ = true;
            pages->setCurrentIndex(page_);
            filling_ = false;
        }
    });
    connect(bbnOK, &QPushButton::clicked, this, [this] { done(QDialog::Accepted); });
    // The one button adds a template on the list page and a step on the tree page.
    connect(bbnAdd, &QPushButton::clicked, this, [this] { RunShowingRefusal([this] { page_ == 0 ? AddTemplate() : Add(); }); });
    connect(bbnDelete, &QPushButton::clicked, this, [this] { RunShowingRefusal([this] { Delete(); }); });
    // Move takes 0 for up, 1 for down, 2 for left and 3 for right.
    connect(bbnUp, &QPushButton::clicked, this, [this] { RunShowingRefusal([this] { Move(0); }); });
    connect(bbnDown, &QPushButton::clicked, this, [this] { RunShowingRefusal([this] { Move(1); }); });
    connect(bbnLeft, &QPushButton::clicked, this, [this] { RunShowingRefusal([this] { Move(2); }); });
    connect(bbnRight, &QPushButton::clicked, this, [this] { RunShowingRefusal([this] { Move(3); }); });
    connect(tvSteps, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *now, QTreeWidgetItem *before) {
        if (filling_ || !now)
            return;
        bool ok = false;
        RunShowingRefusal([&] { ok = StoreStep(); });
        if (!ok) {
            // A refused save puts the selection back on the step with the unsaved edits, and the
            // flag keeps that from counting as another change by the user.
            filling_ = true;
            tvSteps->setCurrentItem(before);
            filling_ = false;
            return;
        }
        selected_ = now->data(0, RoleId).toInt();
        showSelection();
    });
    // textEdited fires for typing but not for setText, so this handler and the next need no
    // filling_ test. The check box's toggled signal fires either way and does need one.
    connect(edDescript, &QLineEdit::textEdited, this, [this] { dirty_ = true; });
    connect(edDays, &QLineEdit::textEdited, this, [this] {
        dirty_ = true;
        // Kept apart from dirty_, so that SaveStep sums the lengths again only when the length was
        // typed over.
        daysChanged_ = true;
    });
    connect(ckbReport, &QCheckBox::toggled, this, [this](bool on) {
        // Outside the filling_ test, because the department box has to follow the check box also
        // when showSelection sets it.
        cmbDepartment->setVisible(on);
        if (!filling_)
            dirty_ = true;
    });
    cmbDepartment->OnChange = [this](QObject *) {
        if (!filling_)
            dirty_ = true;
    };
    // Sent on Enter and on loss of focus. When nothing was edited, StoreStep returns at once.
    connect(edDescript, &QLineEdit::editingFinished, this, [this] { RunShowingRefusal([this] { StoreStep(); }); });
    connect(edDays, &QLineEdit::editingFinished, this, [this] { RunShowingRefusal([this] { StoreStep(); }); });
    updateButtons();
}

TfrmCPDesigner::~TfrmCPDesigner() = default;

// Returns false when the page may not change: the list has no template to open, or the current
// step's edits were refused. In both cases page_ and design_ stay as they were. It also serves
// direct calls such as AddTemplate's, which is why it moves the tab itself.
bool TfrmCPDesigner::ShowPage(int page)
{
    if (page == 1) {
        master_->checkBrowseMode();
        if (master_->isEmpty())
            return false;
        design_ = std::make_unique<TCPDesign>(con_, master_->fieldByName(QStringLiteral("ID")).asInteger());
        page_ = 1;
        loadTree();
        // Id 0 selects the root, so the page opens on the template and not on a step.
        SelectStep(0);
    } else {
        // Has to come before design_ is let go, since the edits are saved through it.
        if (!StoreStep())
            return false;
        page_ = 0;
        filling_ = true;
        tvSteps->clear();
        filling_ = false;
        design_.reset();
        selected_ = 0;
        master_->refresh();
    }
    // page_ already has its new value; the flag also keeps the tab handler from acting on this
    // switch.
    filling_ = true;
    pages->setCurrentIndex(page);
    filling_ = false;
    updateButtons();
    return true;
}

// Clearing the tree deletes its items, so callers keep step ids and call SelectStep afterwards.
// The root carries id 0, which no step uses, and without a design the tree is left empty.
void TfrmCPDesigner::loadTree()
{
    filling_ = true;
    tvSteps->clear();
    if (design_) {
        auto *root = new QTreeWidgetItem(tvSteps, {design_->TemplateCaption()});
        root->setData(0, RoleId, 0);
        root->setData(0, RoleImage, ImgTemplate);
        std::function<void(QTreeWidgetItem *, int)> add = [&](QTreeWidgetItem *under, int parent) {
            for (const TCPStep *s : design_->Children(parent)) {
                auto *item = new QTreeWidgetItem(under, {TCPDesign::StepCaption(*s)});
                item->setData(0, RoleId, s->id);
                // A system step is tested for first; the other two differ by whether the step has
                // sub-steps.
                item->setData(0, RoleImage, s->sysEvent ? ImgSystem : s->hasChildren() ? ImgBranch : ImgStep);
                add(item, s->id);
            }
        };
        add(root, 0);
        tvSteps->expandAll();
    }
    filling_ = false;
}

// Searches the whole tree, root included, so 0 finds the template. Gives null for an id that is
// not shown.
QTreeWidgetItem *TfrmCPDesigner::itemOf(int id) const
{
    for (QTreeWidgetItemIterator it(tvSteps); *it; ++it)
        if ((*it)->data(0, RoleId).toInt() == id)
            return *it;
    return nullptr;
}

// Two blanks for each level: the template has none, a top-level step two, its sub-step four.
QStringList TfrmCPDesigner::TreeCaptions() const
{
    QStringList out;
    for (QTreeWidgetItemIterator it(tvSteps); *it; ++it) {
        int depth = 0;
        for (QTreeWidgetItem *p = (*it)->parent(); p; p = p->parent())
            ++depth;
        out << QString(depth * 2, QLatin1Char(' ')) + (*it)->text(0);
    }
    return out;
}

// Passes by the tree's own handler, so nothing is saved here. Edits must be stored or dropped
// beforehand, because showSelection fills the boxes again and clears the dirty flags.
void TfrmCPDesigner::SelectStep(int id)
{
    if (QTreeWidgetItem *item = itemOf(id)) {
        filling_ = true;
        tvSteps->setCurrentItem(item);
        filling_ = false;
    }
    selected_ = id;
    showSelection();
}

void TfrmCPDesigner::showSelection()
{
    // Setting the check box and the department would otherwise mark the step as edited.
    filling_ = true;
    const TCPStep *s = design_ ? design_->Step(selected_) : nullptr;
    // On the root there is no step, so the details are hidden while the position box stays, its
    // buttons disabled.
    gbPosition->setVisible(design_ != nullptr);
    gbDetails->setVisible(s != nullptr);
    if (s) {
        edDescript->setText(s->descript);
        edDays->setText(QString::number(s->days));
        // The length of a step with sub-steps is their sum, so it cannot be typed.
        edDays->setEnabled(!s->hasChildren());
        ckbReport->setChecked(s->report);
        cmbDepartment->setVisible(s->report);
        // A blank department stands for all departments, and StoreStep saves that choice as blank
        // too.
        if (s->department.trimmed().isEmpty()) {
            cmbDepartment->SetAllChecked(true);
        } else {
            cmbDepartment->SetAllChecked(false);
            for (int i = 0; i < cmbDepartment->GetCount(); ++i)
                if (cmbDepartment->GetItem(i)->Key == s->department)
                    cmbDepartment->SetItemIndex(i);
        }
    }
    dirty_ = daysChanged_ = false;
    filling_ = false;
    updateButtons();
}

void TfrmCPDesigner::updateButtons()
{
    if (page_ == 0) {
        bbnAdd->setEnabled(true);
        bbnDelete->setEnabled(!master_->isEmpty());
        return;
    }
    const TCPStep *s = design_ ? design_->Step(selected_) : nullptr;
    // The last test matters when selected_ names a step that is gone: the argument would then fall
    // back to 0, and the button would offer to add at the top level.
    bbnAdd->setEnabled(design_ && design_->CanAddUnder(s ? s->id : 0) && (selected_ == 0 || s));
    bbnDelete->setEnabled(s != nullptr);
    bbnUp->setEnabled(s && design_->CanMoveUp(s->id));
    bbnDown->setEnabled(s && design_->CanMoveDown(s->id));
    bbnLeft->setEnabled(s && design_->CanMoveLeft(s->id));
    bbnRight->setEnabled(s && design_->CanMoveRight(s->id));
}

// True means the caller may go on, also when there was nothing to save. On a refusal the message
// is shown here and the flags stay set, so the next attempt to leave the step tries again.
bool TfrmCPDesigner::StoreStep()
{
    if (!design_ || !dirty_ || !design_->Step(selected_))
        return true;
    const QString dept = ckbReport->isChecked() && !cmbDepartment->GetAllChecked() ? cmbDepartment->GetKey() : QString();
    try {
        design_->SaveStep(selected_, edDescript->text(), edDays->text(), ckbReport->isChecked(), dept, daysChanged_);
    } catch (const std::exception &e) {
        ui::showError(e);
        return false;
    }
    dirty_ = daysChanged_ = false;
    const int keep = selected_;
    // A new length also alters the captions of the steps above and of the template, so the whole
    // tree is built again.
    loadTree();
    SelectStep(keep);
    return true;
}

void TfrmCPDesigner::AddTemplate()
{
    const std::optional<QString> name = ui::prompter().inputText(8097, LoadZarnResString(8097), LoadZarnResString(162));
    if (!name)
        return;
    const int id = TCPDesign::CreateTemplate(con_, *name);
    // CreateTemplate writes through a table of its own, so this one has to be refreshed before the
    // new row can be located and opened.
    master_->refresh();
    master_->locate(QStringLiteral("ID"), {id});
    ShowPage(1);
}

void TfrmCPDesigner::Add()
{
    // Pending edits go first, because the new selection at the end overwrites the boxes.
    if (!design_ || !StoreStep())
        return;
    const int parent = selected_;
    if (!design_->CanAddUnder(parent))
        return;
    const ui::Button kind = ui::prompter().message(
        ui::MessageKind::Confirm, 8100, LoadZarnResString(8100), ui::Button::Yes | ui::Button::No | ui::Button::Cancel,
        {{ui::Button::Yes, LoadZarnResString(8098)}, {ui::Button::No, LoadZarnResString(8099)}});
    int id = 0;
    // Yes and No carry captions of their own here: Yes asks for the name of a user step, No offers
    // the list of system events, and any other answer leaves the tree alone.
    if (kind == ui::Button::Yes) {
        const std::optional<QString> name = ui::prompter().inputText(8101, LoadZarnResString(8101), LoadZarnResString(162));
        if (!name)
            return;
        id = design_->AddUserStep(parent, *name);
    } else if (kind == ui::Button::No) {
        QVariant picked;
        if (!PickRecordHidden(con_, QStringLiteral("SELECT S.ID, S.POS, S.DESCRIPT FROM CPSYSEVENTS S WHERE 0=0"),
                              QStringLiteral("Select System Tasks."), QStringLiteral("ID"), picked, 0,
                              {QStringLiteral("Order"), QStringLiteral("Description")}, {QStringLiteral("S.DESCRIPT")},
                              {QStringLiteral("Description")}, {QStringLiteral("ID")}))
            return;
        if (picked.toString().trimmed().isEmpty())
            return;
        id = design_->AddSystemStep(parent, picked.toInt());
    } else {
        return;
    }
    loadTree();
    SelectStep(id);
}

void TfrmCPDesigner::Delete()
{
    if (page_ == 0) {
        // On an empty list there is no current row to take an ID from.
        if (master_->isEmpty())
            return;
        if (!ui::confirm(5002, LoadZarnResString(5002, {163})))
            return;
        TCPDesign::DeleteTemplate(con_, master_->fieldByName(QStringLiteral("ID")).asInteger());
        master_->refresh();
        updateButtons();
        return;
    }
    if (!design_ || !design_->Step(selected_))
        return;
    if (!ui::confirm(5002, LoadZarnResString(5002, {167})))
        return;
    const int id = selected_;
    // Read now, since the step can no longer be looked up after the delete.
    const int parent = design_->Step(id)->parent;
    // Edits to a step about to go must not be saved.
    dirty_ = false;
    design_->DeleteStep(id);
    loadTree();
    // For a top-level step the parent is 0, which is no step, so the template's root is selected.
    SelectStep(design_->Step(parent) ? parent : 0);
}

// The design tests the rule again after reading the tree, so a move no longer allowed changes
// nothing. The id survives a move and finds the step in its new place.
void TfrmCPDesigner::Move(int direction)
{
    if (!design_ || !design_->Step(selected_) || !StoreStep())
        return;
    const int id = selected_;
    switch (direction) {
    case 0: design_->MoveUp(id); break;
    case 1: design_->MoveDown(id); break;
    case 2: design_->MoveLeft(id); break;
    default: design_->MoveRight(id); break;
    }
    loadTree();
    SelectStep(id);
}

// Left goes up to the parent and folds it, and Right opens a step and goes into it. On the root,
// Left has no parent to go to, and on a step without sub-steps Right has nothing to open, so the
// tree handles the key itself.
bool TfrmCPDesigner::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == tvSteps && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        QTreeWidgetItem *item = tvSteps->currentItem();
        if (key->key() == Qt::Key_Left && item && item->parent()) {
            QTreeWidgetItem *parent = item->parent();
            tvSteps->setCurrentItem(parent);
            parent->setExpanded(false);
            return true;
        }
        if (key->key() == Qt::Key_Right && item && item->childCount() > 0) {
            // Opened first, because itemBelow counts only visible items; the next one down is then
            // the first sub-step.
            item->setExpanded(true);
            tvSteps->setCurrentItem(tvSteps->itemBelow(item));
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// The OK button comes here, and so does Escape, since QDialog's reject calls done. Returning
// without the base call keeps the dialog open, so neither way out drops edits that were refused.
void TfrmCPDesigner::done(int r)
{
    if (!StoreStep())
        return;
    try {
        master_->checkBrowseMode();
    } catch (const std::exception &e) {
        ui::showError(e);
        return;
    }
    QDialog::done(r);
}

// The result of the modal run is not used: changes were already written as they were made, so
// there is nothing left to accept or cancel.
void ShowCPDesigner(db::ConnectionPtr con)
{
    TfrmCPDesigner form(std::move(con), ui::dialogOwner());
    CenterFormOnScreen(&form);
    ui::prompter().runModal(form);
}

} // namespace zarn::ad

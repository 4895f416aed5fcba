/*
 * Edits the area of a job as an ordered list of entries and stores the result as a single OEArea
 * row. Base areas on the left are copied to the job list, where they can be reordered, reworded or
 * removed; selectionStep runs after each change and rebuilds the joined description. OK turns that
 * description into a code, reusing a row with the same text or adding one. New rows take the
 * highest code plus one, so saving runs in a retry loop for the case where another workstation
 * takes that code first.
 */
#include "zarn/orders/OEAreas.h"

#include "../pricing/PricingSupport.h"
#include "zarn/common/Messages.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/Errors.h"
#include "zarn/db/Query.h"
#include "zarn/db/Transaction.h"
#include "zarn/ui/Prompt.h"

#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace zarn::orders {

namespace {
constexpr int kCodeTries = 20;


// Finds a row by its description alone. BASETYPE isn't looked at, so a job made of one base area,
// say Kitchen, gets the code of that base row and no second one.
QVariant codeOf(db::Connection &con, const QString &desc)
{
    return con.scalar(s("SELECT CODE FROM OEArea WHERE \"DESC\" = :D"), {{s("D"), desc}});
}

// One try: the code taken and the row inserted in one unit of work.
int insertArea(db::Connection &con, const QString &desc, bool baseType, bool reuse)
{
    db::Transaction t(con);
    if (reuse) {
        const QVariant found = codeOf(con, desc);
        if (found.isValid() && !found.isNull()) {
            t.commit();
            return found.toInt();
        }
    }
    // On an empty table MAX is null, which converts to 0, so the first code is 1; with 41 as the
    // highest the next is 42. Nothing reserves the number, so two workstations can arrive at the
    // same one, and saveArea deals with that.
    const int code = con.scalar(s("SELECT MAX(CODE) FROM OEArea")).toInt() + 1;
    con.execute(s("INSERT INTO OEArea (CODE, \"DESC\", BASETYPE) VALUES (:C, :D, :B)"),
                {{s("C"), code}, {s("D"), desc.left(254)}, {s("B"), baseType}});
    t.commit();
    return code;
}

// Each try starts a new unit of work and reads MAX(CODE) again, so it sees rows added since. With
// reuse set it also repeats the lookup, and so finds the same description if the other workstation
// has just stored it. Any database error is retried, not just a key clash, and the twentieth
// failure is passed on to the caller.
int saveArea(db::Connection &con, const QString &desc, bool baseType, bool reuse)
{
    for (int attempt = 1;; ++attempt) {
        try {
            return insertArea(con, desc, baseType, reuse);
        } catch (const db::DbError &) {
            // Another workstation took the same code first (PK_CODE): take the next.
            if (attempt >= kCodeTries)
                throw;
        }
    }
}
} // namespace

// Kitchen and Bath give "Kitchen, Bath". An empty list gives an empty string, which the OK handler
// takes as no area.
QString AreaDescription(const QStringList &entries) { return entries.join(s(", ")); }

// Adds a row even when the description is already there; only the job variant below looks for an
// existing one.
int AppendArea(db::Connection &con, const QString &desc, bool baseType) { return saveArea(con, desc, baseType, false); }

int FindOrAppendJobArea(db::Connection &con, const QString &desc) { return saveArea(con, desc, false, true); }

TfrmOEAreas::TfrmOEAreas(const db::ConnectionPtr &con, int area, QWidget *parent) : QDialog(parent), con_(con)
{
    setObjectName(s("frmOEAreas"));
    setWindowTitle(s("Edit Areas"));
    auto *row = new QHBoxLayout(this);
    auto *gbBase = new QGroupBox(s("Base Areas Available"), this);
    auto *baseLayout = new QVBoxLayout(gbBase);
    lbItems_ = new QListWidget(gbBase);
    lbItems_->setObjectName(s("lbItems"));
    // The list sorts itself, so a base area added later through New Base also lands in its
    // alphabetical place.
    lbItems_->setSortingEnabled(true);
    baseLayout->addWidget(lbItems_);
    row->addWidget(gbBase);

    auto *middle = new QVBoxLayout;
    bbnAdd_ = new QPushButton(s("&Add >"), this);
    bbnAdd_->setObjectName(s("bbnAdd"));
    bbnRemove_ = new QPushButton(s("< &Remove"), this);
    bbnRemove_->setObjectName(s("bbnRemove"));
    bbnUp_ = new QPushButton(s("&Up"), this);
    bbnUp_->setObjectName(s("bbnUp"));
    bbnDown_ = new QPushButton(s("&Down"), this);
    bbnDown_->setObjectName(s("bbnDown"));
    for (QPushButton *b : {bbnAdd_, bbnRemove_, bbnUp_, bbnDown_})
        middle->addWidget(b);
    middle->addStretch();
    row->addLayout(middle);

    auto *right = new QVBoxLayout;
    auto *gbJob = new QGroupBox(s("Areas in Job"), this);
    auto *jobLayout = new QVBoxLayout(gbJob);
    lbResults_ = new QListWidget(gbJob);
    lbResults_->setObjectName(s("lbResults"));
    jobLayout->addWidget(lbResults_);
    edEdit_ = new QLineEdit(gbJob);
    edEdit_->setObjectName(s("edEdit"));
    jobLayout->addWidget(edEdit_);
    right->addWidget(gbJob);
    auto *gbNew = new QGroupBox(s("New Area"), this);
    auto *newLayout = new QVBoxLayout(gbNew);
    lbResult_ = new QLabel(gbNew);
    lbResult_->setObjectName(s("lbResult"));
    lbResult_->setWordWrap(true);
    newLayout->addWidget(lbResult_);
    right->addWidget(gbNew);
    row->addLayout(right);

    auto *box = new QDialogButtonBox(Qt::Vertical, this);
    // ActionRole keeps OK from closing the form by itself; bbnOkClick has to store the area before
    // it accepts.
    QPushButton *ok = box->addButton(LoadZarnResString(2000), QDialogButtonBox::ActionRole);
    ok->setObjectName(s("bbnOK"));
    QPushButton *cancel = box->addButton(LoadZarnResString(2001), QDialogButtonBox::RejectRole);
    cancel->setObjectName(s("bbnCancel"));
    QPushButton *newBase = box->addButton(LoadZarnResString(2127), QDialogButtonBox::ActionRole);
    newBase->setObjectName(s("bbnNewBase"));
    row->addWidget(box);

    connect(ok, &QPushButton::clicked, this, &TfrmOEAreas::bbnOkClick);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(newBase, &QPushButton::clicked, this, &TfrmOEAreas::bbnNewBaseClick);
    connect(bbnAdd_, &QPushButton::clicked, this, &TfrmOEAreas::bbnAddClick);
    connect(bbnRemove_, &QPushButton::clicked, this, &TfrmOEAreas::bbnRemoveClick);
    connect(bbnUp_, &QPushButton::clicked, this, &TfrmOEAreas::bbnUpClick);
    connect(bbnDown_, &QPushButton::clicked, this, &TfrmOEAreas::bbnDownClick);
    connect(lbItems_, &QListWidget::itemDoubleClicked, this, &TfrmOEAreas::bbnAddClick);
    connect(lbResults_, &QListWidget::itemDoubleClicked, this, &TfrmOEAreas::bbnRemoveClick);
    connect(lbItems_, &QListWidget::currentRowChanged, this,
            [this] { bbnAdd_->setEnabled(lbItems_->currentRow() >= 0); });
    connect(lbResults_, &QListWidget::currentRowChanged, this, &TfrmOEAreas::selectionStep);
    // editingFinished comes on Enter and when the box loses focus. A click on another row moves
    // the focus first, so the edited text goes into the old row before the selection changes.
    connect(edEdit_, &QLineEdit::editingFinished, this, &TfrmOEAreas::edEditExit);

    db::Query bases(con_, s("SELECT \"DESC\" FROM OEArea WHERE BASETYPE = :B ORDER BY \"DESC\""));
    bases.setParam(s("B"), true);
    bases.open();
    for (bases.first(); !bases.eof(); bases.next())
        lbItems_->addItem(bases[s("DESC")].asString());
    bbnAdd_->setEnabled(false);
    // The job's present area comes in as one entry holding its whole description. "Kitchen, Bath"
    // is not split again, so it moves, changes or goes as a unit. A code of 0 or less, or one that
    // isn't found, starts with an empty list.
    if (area > 0) {
        const QVariant desc = con_->scalar(s("SELECT \"DESC\" FROM OEArea WHERE CODE = :C"), {{s("C"), area}});
        if (desc.isValid() && !desc.isNull()) {
            lbResults_->addItem(desc.toString());
            lbResults_->setCurrentRow(0);
        }
    }
    // Sets the buttons and the label when no row was selected above and so no signal has done it.
    selectionStep();
}

QString TfrmOEAreas::ResultText() const { return lbResult_->text(); }

// Brings everything that depends on the job list into line with it: buttons, edit box and joined
// label. Any method that changes the list must end here, because OK saves the label's text and not
// the list. With three entries, row 0 can only go down and row 2 can only go up.
void TfrmOEAreas::selectionStep()
{
    const int at = lbResults_->currentRow();
    const int count = lbResults_->count();
    bbnRemove_->setEnabled(at >= 0);
    bbnUp_->setEnabled(at > 0);
    bbnDown_->setEnabled(at >= 0 && at < count - 1);
    edEdit_->setEnabled(at >= 0);
    {
        // The box is being loaded from the row here, not edited by the user, so its signals are
        // held back for the moment.
        const QSignalBlocker quiet(edEdit_);
        edEdit_->setText(at >= 0 ? lbResults_->item(at)->text() : QString());
    }
    QStringList entries;
    for (int i = 0; i < count; ++i)
        entries << lbResults_->item(i)->text();
    lbResult_->setText(AreaDescription(entries));
}

// The same base area may be added more than once; no check for duplicates is made. The new entry
// becomes current, ready to be reworded in the edit box.
void TfrmOEAreas::bbnAddClick()
{
    if (lbItems_->currentRow() < 0)
        return;
    lbResults_->addItem(lbItems_->currentItem()->text());
    lbResults_->setCurrentRow(lbResults_->count() - 1);
    selectionStep();
}

void TfrmOEAreas::bbnRemoveClick()
{
    const int at = lbResults_->currentRow();
    if (at < 0)
        return;
    // takeItem hands the entry over to the caller, so it has to be deleted here.
    delete lbResults_->takeItem(at);
    // Clears the selection so that a neighbour doesn't become the current row; a second click on
    // Remove then needs a new choice.
    lbResults_->setCurrentRow(-1);
    selectionStep();
}

void TfrmOEAreas::bbnUpClick()
{
    const int at = lbResults_->currentRow();
    if (at <= 0)
        return;
    // The entry is taken out before insertItem runs, so the target index refers to the shortened
    // list. Moving B up in A, B, C leaves A, C and inserts at 0, giving B, A, C.
    lbResults_->insertItem(at - 1, lbResults_->takeItem(at));
    lbResults_->setCurrentRow(at - 1);
    selectionStep();
}

void TfrmOEAreas::bbnDownClick()
{
    const int at = lbResults_->currentRow();
    if (at < 0 || at >= lbResults_->count() - 1)
        return;
    // Moving A down in A, B, C leaves B, C, and index 1 of that list gives B, A, C. The call at
    // the end refreshes from the finished list, as row signals may have run while the entry was
    // out.
    lbResults_->insertItem(at + 1, lbResults_->takeItem(at));
    lbResults_->setCurrentRow(at + 1);
    selectionStep();
}

// Copies the edited text into the current row and refreshes the label. Blank text is refused with
// a message: the row keeps its old text, the focus goes back to the box and the result is false.
// With no row selected there is nothing to store, which counts as success.
bool TfrmOEAreas::edEditExit()
{
    const int at = lbResults_->currentRow();
    if (at < 0)
        return true;
    if (edEdit_->text().trimmed().isEmpty()) {
        ui::showMessage(ui::MessageKind::Error, 6042, FormatZarnMessage(6042, {LoadZarnResString(162)}));
        edEdit_->setFocus();
        return false;
    }
    lbResults_->item(at)->setText(edEdit_->text());
    selectionStep();
    return true;
}

void TfrmOEAreas::bbnNewBaseClick()
{
    const QString name = AskNewAreaName();
    if (name.trimmed().isEmpty())
        return;
    // The base area is written at once, so cancelling the form later doesn't remove it. It joins
    // the list only after the insert has gone through.
    AppendArea(*con_, name, true);
    lbItems_->addItem(name);
}

// An empty job list closes the form as a cancel and no row is written. Otherwise the code is
// stored before accept, so it is in place when the caller asks for it.
void TfrmOEAreas::bbnOkClick()
{
    const QString label = lbResult_->text();
    if (label.isEmpty()) {
        reject();
        return;
    }
    code_ = FindOrAppendJobArea(*con_, label);
    accept();
}

QString AskNewAreaName()
{
    QDialog form(ui::dialogOwner());
    form.setObjectName(s("frmNewArea"));
    form.setWindowTitle(s("New Area"));
    auto *row = new QHBoxLayout(&form);
    auto *group = new QGroupBox(s("New Area"), &form);
    auto *inner = new QVBoxLayout(group);
    auto *edArea = new QLineEdit(s("New Area"), group);
    edArea->setObjectName(s("edArea"));
    inner->addWidget(edArea);
    row->addWidget(group);
    auto *box = new QDialogButtonBox(Qt::Vertical, &form);
    QPushButton *ok = box->addButton(LoadZarnResString(2000), QDialogButtonBox::AcceptRole);
    ok->setObjectName(s("bbnOK"));
    box->addButton(LoadZarnResString(2001), QDialogButtonBox::RejectRole)->setObjectName(s("bbnCancel"));
    QObject::connect(box, &QDialogButtonBox::accepted, &form, &QDialog::accept);
    QObject::connect(box, &QDialogButtonBox::rejected, &form, &QDialog::reject);
    row->addWidget(box);
    // OK stays off until the text changes, so the preset "New Area" can't be taken as a name by
    // accident. The signal is connected after the preset is in place and doesn't fire for it.
    ok->setEnabled(false);
    QObject::connect(edArea, &QLineEdit::textChanged, ok,
                     [ok](const QString &t) { ok->setEnabled(!t.trimmed().isEmpty()); });
    // The hint text goes when the box is entered for the first time.
    edArea->selectAll();
    return ui::prompter().runModal(form) == QDialog::Accepted ? edArea->text() : QString();
}

// Returns the code of the chosen or newly stored area, or -1 when the form was cancelled or left
// with an empty list.
int ExecuteEditAreasDialog(int area)
{
    TfrmOEAreas form(programConnection(), area, ui::dialogOwner());
    return ui::prompter().runModal(form) == QDialog::Accepted ? form.GetSelectedCode() : -1;
}

} // namespace zarn::orders

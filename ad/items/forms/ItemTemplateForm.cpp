/*
 * Edits item templates on two tabs, a searchable list and the details of one record. A mask exists
 * twice, as the text in its edit and as the accepted value in masks_; setMask moves text across
 * only once CheckTemplateMask lets it through, and edited() builds the record from the accepted
 * values. Changing tabs runs showPage, which saves through PostTemplate on the way to the list,
 * and locks and loads the current row on the way to the details. Add and Delete change tabs
 * through setPage, which skips those rules. dirty_ and inserting_ tell whether anything waits to
 * be saved.
 */
#include "zarn/ad/KitForms.h"

#include "FormParts.h"
#include "KitFormParts.h"
#include "zarn/common/Messages.h"
#include "zarn/db/Query.h"
#include "zarn/ui/DataControls.h"
#include "zarn/ui/Prompt.h"

#include <QCloseEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QLineEdit>
#include <QAbstractItemView>
#include <QComboBox>
#include <QTabWidget>
#include <QVBoxLayout>

namespace zarn::ad {

using forms::button;
using forms::findGroup;
using forms::openList;
using forms::t;
using forms::wireFind;
using namespace kitparts;

// ================================================================ item templates

TfrmItemTemplate::TfrmItemTemplate(db::ConnectionPtr con, QWidget *parent) : QWidget(parent), con_(std::move(con))
{
    setObjectName(L("TfrmItemTemplate"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(L("Edit ") + t(507));
    auto *v = new QVBoxLayout(this);
    pages = new QTabWidget(this);
    tsList = new QWidget;
    tsList->setObjectName(L("tsList"));
    tsDetails = new QWidget;
    tsDetails->setObjectName(L("tsDetails"));
    pages->addTab(tsList, L("List"));
    pages->addTab(tsDetails, L("Details"));
    v->addWidget(pages);

    auto *lv = new QVBoxLayout(tsList);
    auto *gbAvailable = new QGroupBox(L("Available ") + t(507), tsList);
    auto *al = new QVBoxLayout(gbAvailable);
    list_ = std::make_unique<db::Query>(con_);
    grid = new ui::DBGrid(list_.get(), gbAvailable->title(), gbAvailable);
    grid->setObjectName(L("grdList"));
    al->addWidget(grid);
    lv->addWidget(gbAvailable);
    lv->addWidget(findGroup(tsList, edFind, bbnFind, cbFindBy, cbOrderBy, ckbDesc, {t(3239), t(3240)}, 1));
    wireFind(this, edFind, bbnFind, cbFindBy, cbOrderBy, ckbDesc, [this] { RefreshList(); });
    // Sets the tab directly and not through setPage, so that showPage runs and the row is locked
    // and loaded.
    connect(grid, &QAbstractItemView::doubleClicked, this, [this] { pages->setCurrentIndex(1); });

    auto *dv = new QHBoxLayout(tsDetails);
    auto *left = new QVBoxLayout;
    auto *gbTemplate = new QGroupBox(L("Template"), tsDetails);
    auto *tf = new QFormLayout(gbTemplate);
    edID = new QLineEdit(gbTemplate);
    edID->setObjectName(L("edID"));
    edID->setReadOnly(true);
    edName = new QLineEdit(gbTemplate);
    edName->setObjectName(L("edName"));
    edName->setMaxLength(32);
    tf->addRow(L("ID # :"), edID);
    tf->addRow(L("Name :"), edName);
    left->addWidget(gbTemplate);
    auto *gbMasks = new QGroupBox(L("Field Masks"), tsDetails);
    auto *mg = new QGridLayout(gbMasks);
    static const char *const labels[] = {"Description :", "Family :",     "Colour :",    "Alias Name :", "Alias Desc. :",
                                         "Alias No. :",   "Real Name :",  "Real Desc. :", "Real No. :"};
    static const char *const names[] = {"edDesc",     "edFamily",   "edColour",   "edAliasName", "edAliasDesc",
                                        "edAliasNo",  "edRealName", "edRealDesc", "edRealNo"};
    for (int f = 0; f < kTemplateFieldCount; ++f) {
        mg->addWidget(new QLabel(QLatin1String(labels[f]), gbMasks), f, 0);
        auto *e = new QLineEdit(gbMasks);
        e->setObjectName(QLatin1String(names[f]));
        e->setMaxLength(254);
        e->installEventFilter(this);
        edMasks[f] = e;
        mg->addWidget(e, f, 1);
        // editingFinished also comes when Enter is pressed or the focus leaves with nothing
        // changed; the comparison keeps that from marking the template dirty.
        connect(e, &QLineEdit::editingFinished, this, [this, f] {
            if (edMasks[f]->text() != masks_[f])
                setMask(TTemplateField(f), edMasks[f]->text());
        });
        // Fields without a case column get no combo box, so whoever reads cbCases must test for
        // null, as edited() and load() do.
        if (TemplateColumns(TTemplateField(f)).caseColumn) {
            auto *cb = new QComboBox(gbMasks);
            cb->setObjectName(QLatin1String(names[f]) + L("Case"));
            // edited() returns the index of the entry as the case and load() sets 0, 1 or 2 to
            // match, so the order of these three must not change on its own.
            cb->addItems({L("Mixed Case"), L("Lower Case"), L("Upper Case")});
            connect(cb, &QComboBox::activated, this, [this] {
                dirty_ = true;
                updateButtons();
            });
            cbCases[f] = cb;
            mg->addWidget(cb, f, 2);
        }
    }
    left->addWidget(gbMasks);
    dv->addLayout(left, 3);
    gbAddTo = new QGroupBox(L("Add to "), tsDetails);
    auto *av = new QVBoxLayout(gbAddTo);
    lbFields = new QListWidget(gbAddTo);
    lbFields->setObjectName(L("lbFields"));
    av->addWidget(lbFields);
    bbnAddField = new QPushButton(L("Add"), gbAddTo);
    bbnAddField->setObjectName(L("bbnAddField"));
    av->addWidget(bbnAddField);
    dv->addWidget(gbAddTo, 1);
    connect(bbnAddField, &QPushButton::clicked, this, [this] { AddField(); });
    connect(lbFields, &QListWidget::itemDoubleClicked, this, [this] { AddField(); });
    connect(lbFields, &QListWidget::currentRowChanged, this, [this] { updateButtons(); });
    // textEdited comes from typing only, not from setText, so load() can fill in the name without
    // making the template dirty.
    connect(edName, &QLineEdit::textEdited, this, [this] {
        dirty_ = true;
        updateButtons();
    });

    bbnOK = button(2000, this, "bbnOK");
    bbnAdd = button(2006, this, "bbnAdd");
    bbnDelete = button(2004, this, "bbnDelete");
    bbnHelp = button(2003, this, "bbnHelp");
    bbnHelp->setEnabled(false); // no help file is installed
    v->addLayout(buttonRow({bbnOK, bbnAdd, bbnDelete, bbnHelp}));
    connect(bbnOK, &QPushButton::clicked, this, &QWidget::close);
    connect(bbnAdd, &QPushButton::clicked, this, [this] { ui::runGuarded([this] { Add(); }); });
    connect(bbnDelete, &QPushButton::clicked, this, [this] { ui::runGuarded([this] { Delete(); }); });
    // Connected after both tabs were added: the first addTab already changes the current page, and
    // showPage needs the list and the buttons.
    connect(pages, &QTabWidget::currentChanged, this, [this](int page) { showPage(page); });
    // Has to follow the creation of the buttons and lbFields, because it ends in updateButtons,
    // which uses them.
    RefreshList();
    resize(760, 460);
}

// Defined where db::Query and TRowLock are complete types, which the unique_ptr members need in
// order to delete them.
TfrmItemTemplate::~TfrmItemTemplate() = default;

// Focus entering a mask makes it the one that Add writes to. Focus leaving changes nothing here,
// so the target stays while the user works in lbFields or presses the button.
bool TfrmItemTemplate::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn)
        for (int f = 0; f < kTemplateFieldCount; ++f)
            if (watched == edMasks[f])
                setTarget(TTemplateField(f));
    return QWidget::eventFilter(watched, event);
}

void TfrmItemTemplate::RefreshList()
{
    openList(*list_, ItemTemplateListQuery(cbFindBy->currentIndex() == 0, edFind->text(), cbOrderBy->currentIndex() == 0,
                                           ckbDesc->isChecked()));
    hideFields(*list_, {"SORTFLD"});
    label(*list_, "ID", t(3239));
    label(*list_, "TEMPLATE", t(3240));
    grid->bind(list_.get());
    // Reading the list again loses its row, so it goes back to the template last loaded or added.
    // Delete clears id_ first, as its row is gone.
    if (!id_.isEmpty())
        list_->locate(L("ID"), {id_});
    updateButtons();
}

// Takes the masks from masks_, not from the edits: text still being typed is not part of the
// result until setMask has accepted it.
TItemTemplate TfrmItemTemplate::edited() const
{
    TItemTemplate tm;
    for (int f = 0; f < kTemplateFieldCount; ++f) {
        tm.masks[f] = masks_[f];
        tm.cases[f] = cbCases[f] ? cbCases[f]->currentIndex() : 0;
    }
    return tm;
}

// An empty id gives a blank record. inserting_ is left alone, so callers set it themselves: Add
// after the call, Delete before it.
void TfrmItemTemplate::load(const QString &id)
{
    loading_ = true;
    const TItemTemplate tm = id.isEmpty() ? TItemTemplate{} : ReadItemTemplate(*con_, id);
    // Delete passes id_ itself, so `id` may be this very member; clearing id_ earlier in this
    // method would lose the key. It is kept untrimmed for look-ups and trimmed only for display.
    id_ = id;
    edID->setText(id.trimmed());
    edName->setText(id.isEmpty() ? QString()
                                 : con_->scalar(L("SELECT TEMPLATE FROM ItemTmpl WHERE ID = :I"), {{L("I"), id}}).toString());
    for (int f = 0; f < kTemplateFieldCount; ++f) {
        masks_[f] = tm.masks[f];
        edMasks[f]->setText(tm.masks[f]);
        if (cbCases[f])
            cbCases[f]->setCurrentIndex(tm.cases[f] == tcLower ? 1 : tm.cases[f] == tcUpper ? 2 : 0);
    }
    // No mask is the target until one gets the focus, which keeps the Add button off.
    target_ = -1;
    lbFields->clear();
    gbAddTo->setTitle(L("Add to "));
    dirty_ = false;
    loading_ = false;
    updateButtons();
}

void TfrmItemTemplate::setTarget(TTemplateField field)
{
    target_ = field;
    gbAddTo->setTitle(L("Add to ") + TemplateFieldName(field));
    lbFields->clear();
    lbFields->addItems(OfferedPlaceholders(edited(), field));
    updateButtons();
}

// Refused text is thrown away: the edit returns to the last accepted mask, dirty_ stays as it was
// and the result is false. The check sees the other masks too, through edited().
bool TfrmItemTemplate::setMask(TTemplateField field, const QString &text)
{
    const bool ok = ui::runGuarded([&] { CheckTemplateMask(edited(), field, text); });
    if (ok) {
        masks_[field] = text;
        dirty_ = true;
    }
    edMasks[field]->setText(masks_[field]);
    // The placeholders offered are worked out from the accepted masks, so they are listed again.
    // The target need not be `field`, since PostTemplate walks through the masks without moving
    // the focus.
    if (target_ >= 0)
        setTarget(TTemplateField(target_));
    updateButtons();
    return ok;
}

void TfrmItemTemplate::AddField()
{
    if (target_ < 0 || !lbFields->currentItem())
        return;
    const TTemplateField f = TemplateFieldFromName(lbFields->currentItem()->text());
    // A value at or past the count is no field and would index outside the mask arrays.
    if (f >= kTemplateFieldCount)
        return;
    setMask(TTemplateField(target_), AddPlaceholder(masks_[target_], f));
}

// The Delete button serves both tabs. On the details it cancels and needs something to cancel; on
// the list it deletes and needs a row.
void TfrmItemTemplate::updateButtons()
{
    const bool details = pages->currentIndex() == 1;
    const bool listAny = list_->isActive() && !list_->isEmpty();
    bbnAdd->setEnabled(!details);
    bbnDelete->setEnabled(details ? (dirty_ || inserting_) : listAny);
    bbnDelete->setText(details ? t(2005) : t(2004));
    bbnAddField->setEnabled(target_ >= 0 && lbFields->currentItem());
}

// True means the caller may leave the record, either because nothing was pending or because it was
// stored. On false the window must stay on it.
bool TfrmItemTemplate::PostTemplate()
{
    if (!dirty_ && !inserting_)
        return true;
    // A mask typed but not yet left counts as entered.
    for (int f = 0; f < kTemplateFieldCount; ++f)
        if (edMasks[f]->text() != masks_[f] && !setMask(TTemplateField(f), edMasks[f]->text()))
            return false;
    return ui::runGuarded([this] {
        StoreItemTemplate(*con_, id_, edName->text().trimmed(), edited(), inserting_);
        const bool wasNew = inserting_;
        // Cleared only after the store went through, so a refused one can be tried again, and
        // before the lock is taken, so a failing lock does not lead to a second insert.
        inserting_ = dirty_ = false;
        // A new template has no row to lock until it is stored; one that was opened from the list
        // already holds its lock.
        if (wasNew)
            templateLock_ = std::make_unique<TRowLock>(*con_, L("ItemTmpl"), L("ID"), id_);
        updateButtons();
    });
}

void TfrmItemTemplate::setPage(int page)
{
    quietly(pages, page);
    updateButtons();
}

void TfrmItemTemplate::showPage(int page)
{
    showListOrRecord(
        page, [this](int p) { setPage(p); }, templateLock_, inserting_, *list_, [this] { return PostTemplate(); },
        [this] { RefreshList(); },
        [this] {
            const QString id = list_->fieldByName(L("ID")).value().toString();
            // Locked before it is read, so the values loaded are those of the row already held. If
            // load() fails, showListOrRecord drops the lock again.
            templateLock_ = std::make_unique<TRowLock>(*con_, L("ItemTmpl"), L("ID"), id);
            load(id);
        });
}

void TfrmItemTemplate::Add()
{
    templateLock_.reset();
    load(QString());
    // Taken after load(), which empties id_. If no ID can be had, inserting_ is still false and
    // the list page stays.
    id_ = NextItemTemplateID(*con_);
    edID->setText(id_.trimmed());
    inserting_ = true;
    setPage(1);
    edName->setFocus();
}

void TfrmItemTemplate::Delete()
{
    if (pages->currentIndex() == 1) {
        // Cancel: the template as stored, or back to the list for a new one.
        const bool wasNew = inserting_;
        // Reset before load(), whose updateButtons would otherwise leave Cancel enabled.
        inserting_ = false;
        if (wasNew) {
            load(QString());
            setPage(0);
            RefreshList();
        } else {
            load(id_);
        }
        return;
    }
    if (list_->isEmpty() || !ui::confirm(5002, LoadZarnResString(5002, {506})))
        return;
    const QString id = list_->fieldByName(L("ID")).value().toString();
    // A local lock, held until the method ends, so it covers the deletion without touching
    // templateLock_.
    TRowLock held(*con_, L("ItemTmpl"), L("ID"), id);
    DeleteItemTemplate(*con_, id);
    id_.clear();
    RefreshList();
}

// With WA_DeleteOnClose an accepted close destroys the window, so a refused save must ignore the
// event to keep the entries.
void TfrmItemTemplate::closeEvent(QCloseEvent *event)
{
    if (!PostTemplate()) {
        event->ignore();
        return;
    }
    templateLock_.reset();
    QWidget::closeEvent(event);
}

} // namespace zarn::ad

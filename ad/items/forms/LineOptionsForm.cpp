/*
 * A modal window over the options of one kit or preset line, the two cases told apart by a single
 * list kind that also picks the query, the texts and the item types offered. Add, change and
 * delete each write to the database at once and then read the list again, so the grid shows stored
 * rows and OK has nothing left to save. The row flagged Default stands for the line's own item,
 * and the buttons and the methods both keep it from being deleted or replaced. Errors are thrown
 * by the storing calls and caught at the button, key and double-click handlers.
 */
#include "zarn/ad/KitForms.h"

#include "FormParts.h"
#include "KitFormParts.h"
#include "zarn/ad/ItemDetDM.h"
#include "zarn/base/TblSys.h"
#include "zarn/common/Messages.h"
#include "zarn/db/Query.h"
#include "zarn/orders/ItemPick.h"
#include "zarn/orders/ItemPictures.h"
#include "zarn/ui/DataControls.h"
#include "zarn/ui/Prompt.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QAbstractItemView>
#include <QVBoxLayout>

namespace zarn::ad {

using forms::button;
using forms::openList;
using forms::t;
using namespace kitparts;

// ================================================================ options

TfrmLineOptions::TfrmLineOptions(db::ConnectionPtr con, TOptionList list, qint64 lineId, QWidget *parent)
    : QDialog(parent), con_(std::move(con)), kind_(list), lineId_(lineId)
{
    const QString caption = OptionListCaption(*con_, list, lineId);
    const bool kit = list == TOptionList::Kit;
    setObjectName(kit ? L("TfrmKitDetails") : L("TfrmPresetDetails"));
    setWindowTitle(caption);
    auto *v = new QVBoxLayout(this);
    gbOptions = new QGroupBox(kit ? L("Kit Options") : L("Preset Options"), this);
    auto *gl = new QVBoxLayout(gbOptions);
    // The query must exist before the grid, which takes a plain pointer to it; it stays closed
    // until RefreshList at the end of the constructor.
    list_ = std::make_unique<db::Query>(con_);
    grid = new ui::DBGrid(list_.get(), gbOptions->title(), gbOptions);
    grid->setObjectName(L("grdOptions"));
    gl->addWidget(grid);
    auto *entry = new QFormLayout;
    edItem = new QLineEdit(gbOptions);
    edItem->setObjectName(L("edOptionItem"));
    entry->addRow(t(3008) + L(" :"), edItem);
    gl->addLayout(entry);
    v->addWidget(gbOptions);
    bbnPick = button(2002, this, "bbnPick");
    bbnOK = button(2000, this, "bbnOK");
    bbnAdd = button(2006, this, "bbnAdd");
    bbnDelete = button(2004, this, "bbnDelete");
    bbnHelp = button(2003, this, "bbnHelp");
    bbnHelp->setEnabled(false); // no help file is installed
    v->addLayout(buttonRow({bbnPick, bbnOK, bbnAdd, bbnDelete, bbnHelp}));
    connect(bbnOK, &QPushButton::clicked, this, &QDialog::accept);
    // Add, Delete and Pick may throw, and an exception must not escape a slot into the Qt event
    // loop, so each handler runs guarded.
    connect(bbnAdd, &QPushButton::clicked, this, [this] { ui::runGuarded([this] { Add(); }); });
    connect(bbnDelete, &QPushButton::clicked, this, [this] { ui::runGuarded([this] { Delete(); }); });
    connect(bbnPick, &QPushButton::clicked, this, [this] { ui::runGuarded([this] { Pick(); }); });
    connect(edItem, &QLineEdit::returnPressed, this, [this] { ui::runGuarded([this] { Add(); }); });
    // A double click on an ordinary option picks another item in its place.
    connect(grid, &QAbstractItemView::doubleClicked, this, [this] {
        ui::runGuarded([this] {
            if (list_->isEmpty() || list_->fieldByName(L("Default")).value().toBool())
                return;
            QString picked;
            orders::PickItem(list_->fieldByName(L("Item")).value().toString(), pickTypes(kind_), false, true, {}, picked);
            if (!picked.isEmpty())
                ChangeOption(picked);
        });
    });
    RefreshList();
    resize(480, 320);
}

TfrmLineOptions::~TfrmLineOptions() = default;

// Reopens the query, which loses the current row; callers that want to stay on an item locate it
// afterwards. Labels and widths are set again after each opening, before the grid is bound.
void TfrmLineOptions::RefreshList()
{
    openList(*list_, OptionListQuery(kind_, lineId_));
    label(*list_, "Item", t(3008));
    label(*list_, "Descr", t(3037));
    label(*list_, "Default", L("D"));
    widths(*list_, {{"Item", 15}, {"Descr", 24}, {"Default", 2}});
    grid->bind(list_.get());
    orders::ShowItemTypePictures(*grid, *list_, L("TYPE"), 16);
    // The previous connection goes first: if the grid kept its selection model, a third refresh
    // would otherwise leave three handlers running on every row move.
    disconnect(rowMoved_);
    rowMoved_ = connect(grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { updateButtons(); });
    updateButtons();
}

void TfrmLineOptions::updateButtons()
{
    const bool any = list_->isActive() && !list_->isEmpty();
    // The default option is the line's own item: never deleted here.
    bbnDelete->setEnabled(any && !list_->fieldByName(L("Default")).value().toBool());
}

// The field is cleared only after StoreOption returns, so a refused code stays there to be
// corrected.
void TfrmLineOptions::Add()
{
    const QString item = typed(edItem->text(), 15);
    // The fourth argument is empty for a new option; ChangeOption passes the code being replaced
    // there.
    StoreOption(*con_, kind_, lineId_, QString(), item);
    edItem->clear();
    RefreshList();
    list_->locate(L("Item"), {item});
    updateButtons();
}

void TfrmLineOptions::Delete()
{
    if (list_->isEmpty() || list_->fieldByName(L("Default")).value().toBool())
        return;
    const QString what = kind_ == TOptionList::Kit ? L("Kit Option") : L("Option");
    if (ui::showMessage(ui::MessageKind::Warning, 5002, FormatZarnMessage(5002, {what}),
                        ui::Button::Yes | ui::Button::No) != ui::Button::Yes)
        return;
    DeleteOption(*con_, kind_, lineId_, list_->fieldByName(L("Item")).value().toString());
    RefreshList();
}

// False means there was no row to change or it was the default one; a refusal while storing comes
// out as an exception instead, so the caller needs a guard.
bool TfrmLineOptions::ChangeOption(const QString &item)
{
    // The default option is the line's own item: it is not put into editing.
    if (list_->isEmpty() || list_->fieldByName(L("Default")).value().toBool())
        return false;
    const QString code = typed(item, 15);
    StoreOption(*con_, kind_, lineId_, list_->fieldByName(L("Item")).value().toString(), code);
    RefreshList();
    list_->locate(L("Item"), {code});
    updateButtons();
    return true;
}

// A picked item goes through the entry field and Add, so it is stored at once just like a typed
// one; leaving the picker without a choice changes nothing.
void TfrmLineOptions::Pick()
{
    QString picked;
    orders::PickItem(typed(edItem->text(), 15), pickTypes(kind_), false, true, {}, picked);
    if (picked.isEmpty())
        return;
    edItem->setText(picked.trimmed());
    Add();
}

namespace {
void showOptions(TOptionList list, qint64 lineId)
{
    TdmSys *dm = dmSys();
    if (!dm)
        return;
    // The dialog is built inside the guard because its constructor already runs queries that can
    // fail.
    ui::runGuarded([&] {
        TfrmLineOptions dlg(dm->MainCon(), list, lineId);
        ui::prompter().runModal(dlg);
    });
}
} // namespace

void ShowKitOptions(qint64 kitLineId)
{
    showOptions(TOptionList::Kit, kitLineId);
}

void ShowPresetOptions(qint64 lineId)
{
    showOptions(TOptionList::Preset, lineId);
}

} // namespace zarn::ad

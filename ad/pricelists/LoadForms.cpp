// The dialogs of the price-list, prepare and new-items loads.
#include "zarn/ad/PriceListForms.h"

#include "LoadText.h"

#include "zarn/acctpick/AcctPick.h"
#include "zarn/base/KvoUtil.h"
#include "zarn/base/TblSys.h"
#include "zarn/common/Messages.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/Query.h"
#include "zarn/picklists/CustomerVendorPicks.h"
#include "zarn/ui/MaskEdit.h"
#include "zarn/ui/Prompt.h"

#include <QApplication>
#include <QCheckBox>
#include <QCompleter>
#include <QCloseEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace zarn::ad {

using loads::s;

namespace {

// Implements the dialogs that load price lists, prepare item descriptions and create new items, on
// top of a shared base. TLoadDialog owns the vendor and workbook entries, the Pick button, the
// progress box and the running state; each derived dialog calls buildWhat, lays out the widgets
// and decides in updateDoIt when its run may start. Entries are checked as they are left, and a
// refused one is emptied. A run goes from setRunning(true) through a guarded call that reports to
// progress(), then setRunning(false), then the closing message. Whether bbnOK is enabled serves
// throughout as the sign that no run is going on.
QPushButton *loadButton(QWidget *owner, const char *name, const QString &caption)
{
    auto *b = new QPushButton(caption, owner);
    b->setObjectName(s(name));
    // Return in an edit takes the value; it never presses a button.
    b->setAutoDefault(false);
    return b;
}

QLineEdit *loadEdit(QWidget *owner, const char *name)
{
    auto *e = new QLineEdit(owner);
    e->setObjectName(s(name));
    return e;
}

// The closing message of a run: an .xls read without write-back says so.
void showDone(bool writtenBack)
{
    if (writtenBack)
        ui::showMessage(ui::MessageKind::Info, 5045, LoadZarnResString(5045));
    else
        ui::showMessage(ui::MessageKind::Info, 17131, LoadZarnResString(17131));
}

// A refused entry is shown and the edit emptied.
bool guardedEntry(const std::function<void()> &work) { return ui::runGuarded(work); }

} // namespace

// ---- the shared part ----------------------------------------------------------

TLoadDialog::TLoadDialog(db::ConnectionPtr con, QWidget *parent) : QDialog(parent), con_(std::move(con))
{
    // The base creates these widgets but gives them no place: each derived constructor puts them
    // in its own layout. It also connects bbnDoit, whose work differs from dialog to dialog.
    bbnOK = loadButton(this, "bbnOK", LoadZarnResString(2000));
    bbnDoit = loadButton(this, "bbnDoit", LoadZarnResString(2028));
    bbnPick = loadButton(this, "bbnPick", LoadZarnResString(2002));
    // Without focus of its own, pressing the button does not count as leaving the edit, so a
    // half-typed entry is not checked before the pick opens.
    bbnPick->setFocusPolicy(Qt::NoFocus);
    bbnPick->setEnabled(false);
    bbnDoit->setEnabled(false);
    connect(bbnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(bbnPick, &QPushButton::clicked, this, [this] { ui::runGuarded([this] { bbnPickClick(); }); });
    gauge = new QProgressBar(this);
    gauge->setObjectName(s("gauge"));
    gbProgress = new QGroupBox(s("Progress"), this);
    gbProgress->setObjectName(s("gbProgress"));
    (new QVBoxLayout(gbProgress))->addWidget(gauge);
    gbProgress->setVisible(false);
}

// Builds the entry box. Derived constructors call it before they lay out gbWhat. Without a
// workbook edEXCEL is not created and Workbook() gives an empty string. Vendor takes grid row 0
// and the file row 1, so further edits start at row 2 with a workbook and at row 1 without.
void TLoadDialog::buildWhat(bool workbook, const QList<QPair<QString, QLineEdit *>> &more)
{
    gbWhat = new QGroupBox(s("What"), this);
    gbWhat->setObjectName(s("gbWhat"));
    auto *g = new QGridLayout(gbWhat);
    edID = loadEdit(gbWhat, "edID");
    edID->setMaxLength(6);
    lblCompany = new QLabel(gbWhat);
    lblCompany->setObjectName(s("lblCompany"));
    lblCompany->setMinimumWidth(220);
    g->addWidget(new QLabel(s("Vendor :"), gbWhat), 0, 0);
    g->addWidget(edID, 0, 1);
    g->addWidget(lblCompany, 0, 2);
    int row = 1;
    if (workbook) {
        edEXCEL = loadEdit(gbWhat, "edEXCEL");
        edEXCEL->setMinimumWidth(360);
        g->addWidget(new QLabel(s("Excel File :"), gbWhat), row, 0);
        g->addWidget(edEXCEL, row++, 1, 1, 2);
    }
    for (const auto &[caption, e] : more) {
        // The caller passes these edits without a parent; from here gbWhat owns them.
        e->setParent(gbWhat);
        g->addWidget(new QLabel(caption, gbWhat), row, 0);
        g->addWidget(e, row++, 1, 1, 2);
    }
    QObject::connect(edID, &QLineEdit::editingFinished, this, [this] {
        // editingFinished comes on Return and again when focus leaves. The modified flag is set by
        // typing and cleared before the check, so one entry is checked once, even if an error
        // message takes the focus meanwhile.
        if (edID->isModified()) {
            edID->setModified(false);
            SetVendor(edID->text());
        }
    });
    if (edEXCEL)
        QObject::connect(edEXCEL, &QLineEdit::editingFinished, this, [this] {
            if (edEXCEL->isModified()) {
                edEXCEL->setModified(false);
                SetWorkbook(edEXCEL->text());
            }
        });
    for (QLineEdit *e : {edID, edEXCEL})
        if (e) {
            // The filter drives the Pick button and double-click. Typing in edID alone does not
            // change vendor_, which is set when the entry is finished.
            e->installEventFilter(this);
            connect(e, &QLineEdit::textChanged, this, [this] { updateDoIt(); });
        }
}

// Sets the vendor from typed or picked text. An empty key skips the check and clears the vendor,
// which counts as success; a refused key clears it too but returns false. The edit, the company
// name and the derived dialog's data all follow vendor_, so they agree in each case.
bool TLoadDialog::SetVendor(const QString &typed)
{
    const QString key = LoadVendorKey(typed);
    bool ok = true;
    if (!key.isEmpty())
        ok = guardedEntry([&] { CheckLoadVendor(*con_, key); });
    vendor_ = ok ? key : QString();
    // vendor_ keeps the key as LoadVendorKey built it, while the edit shows it trimmed. The
    // blocked signal would call updateDoIt before vendorChanged had run; it is called once at the
    // end instead.
    const QSignalBlocker quiet(edID);
    edID->setText(vendor_.trimmed());
    lblCompany->setText(LoadVendorCompany(*con_, vendor_));
    vendorChanged();
    updateDoIt();
    return ok;
}

// Same pattern as SetVendor: an empty path is accepted, a refused one empties the edit and returns
// false. Needs a dialog built with a workbook edit, since edEXCEL is used unchecked.
bool TLoadDialog::SetWorkbook(const QString &path)
{
    bool ok = true;
    if (!path.trimmed().isEmpty())
        ok = guardedEntry([&] { CheckLoadWorkbook(path.trimmed()); });
    const QSignalBlocker quiet(edEXCEL);
    edEXCEL->setText(ok ? path.trimmed() : QString());
    updateDoIt();
    return ok;
}

QString TLoadDialog::Workbook() const { return edEXCEL ? edEXCEL->text().trimmed() : QString(); }

// Serves whichever edit focusedPick_ names: the vendor, the workbook, or an edit carrying the
// "account" property. A picked vendor or file goes through SetVendor or SetWorkbook and so passes
// the same checks as a typed one.
void TLoadDialog::bbnPickClick()
{
    if (focusedPick_ == edID) {
        QString vendor = vendor_;
        if (picklists::CallVendorPick(con_, vendor, picklists::TVendorWhat::vwAll))
            SetVendor(vendor);
    } else if (edEXCEL && focusedPick_ == edEXCEL) {
        TdmSys *dm = dmSys();
        // Without a system object the file dialog starts with no preset folder.
        const QString folder = dm ? dm->Sys()[s("XLPriceLst")].asString().trimmed() : QString();
        if (const std::optional<QString> path = ui::prompter().openFile(s("Open"), folder, LoadWorkbookFilter()))
            SetWorkbook(*path);
    } else if (auto *e = qobject_cast<QLineEdit *>(focusedPick_); e && e->property("account").toBool()) {
        // The entity edit is looked up by object name because just the new-items dialog creates
        // it, and then for multi-account systems alone. Elsewhere the pick gets an empty entity.
        const QLineEdit *entity = findChild<QLineEdit *>(s("edENTITY"));
        QString chosen = e->text();
        acctpick::PickPostingAcct(e->text(), entity ? entity->text().trimmed() : QString(), chosen);
        // An empty result leaves the edit as it was.
        if (!chosen.trimmed().isEmpty()) {
            if (auto *m = qobject_cast<ui::MaskEdit *>(e))
                m->setValue(chosen);
            else
                e->setText(chosen);
        }
    }
}

// Watches the edits that have this filter installed. On a change of edit, focus-out disables Pick
// and the next focus-in enables it again. When the whole window loses focus focusWidget() is null,
// and the button keeps its state.
bool TLoadDialog::eventFilter(QObject *o, QEvent *e)
{
    auto *w = qobject_cast<QWidget *>(o);
    if (e->type() == QEvent::FocusIn) {
        // The zero timer below lets the click that gave the focus finish first; its own cursor
        // placement would otherwise undo the selection.
        focusedPick_ = w;
        bbnPick->setEnabled(true);
        // The vendor number is replaced as a whole when typed over.
        if (w == edID)
            QTimer::singleShot(0, edID, &QLineEdit::selectAll);
    } else if (e->type() == QEvent::FocusOut) {
        // A click on "&Pick" takes no focus: the edit stays the one picked for.
        if (QApplication::focusWidget() && QApplication::focusWidget() != w)
            bbnPick->setEnabled(false);
    } else if (e->type() == QEvent::MouseButtonDblClick) {
        // Double-click is a shortcut for Pick on this edit. Returning true keeps the edit from
        // also selecting the word under the mouse.
        focusedPick_ = w;
        ui::runGuarded([this] { bbnPickClick(); });
        return true;
    }
    return QDialog::eventFilter(o, e);
}

// Switches between idle and running. Call it with true before a run and with false on every way
// out, or the dialog can be neither used nor closed.
void TLoadDialog::setRunning(bool running)
{
    // Has to be set before updateDoIt is called below: the derived versions read this button to
    // learn whether the dialog is idle.
    bbnOK->setEnabled(!running);
    bbnDoit->setEnabled(!running);
    if (gbWhat)
        gbWhat->setEnabled(!running);
    gauge->setValue(0);
    gbProgress->setVisible(running);
    // bbnDoit was just enabled without regard to the entries; this puts it back to what they
    // allow.
    if (!running)
        updateDoIt();
}

// Returns a callback that uses this dialog, so it must not be kept beyond the dialog's life.
LoadProgress TLoadDialog::progress()
{
    return [this](int done, int count) {
        // A QProgressBar whose minimum and maximum are both 0 shows a moving busy bar. With a
        // count of 0 the maximum becomes 1, and the bar stands still at 0.
        gauge->setMaximum(std::max(count, 1));
        gauge->setValue(done);
        // The run occupies the event loop, so repainting has to be let through here. Keys and
        // clicks are held back until later, so none can start a second action in the middle of a
        // run.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
}

// Refuses the window's close button during a run, whose code still uses this dialog.
void TLoadDialog::closeEvent(QCloseEvent *e)
{
    if (!bbnOK->isEnabled())
        return e->ignore();
    QDialog::closeEvent(e);
}

// Escape arrives here without a close event, so the running state has to be tested again.
void TLoadDialog::reject()
{
    if (bbnOK->isEnabled())
        QDialog::reject();
}

// ---- Excel Price Lists -----------------------------------------------------------

TfrmPriceLists::TfrmPriceLists(db::ConnectionPtr con, QWidget *parent) : TLoadDialog(std::move(con), parent)
{
    setObjectName(s("frmPriceLists"));
    setWindowTitle(s("Excel Price Lists"));
    // Creates gbWhat, edID and edEXCEL, so it has to come before the layout below.
    buildWhat(true);
    // Not wrapped in runGuarded like Pick: bbnDoitClick guards the load itself, so that it can end
    // the running state after a failure.
    connect(bbnDoit, &QPushButton::clicked, this, [this] { bbnDoitClick(); });
    auto *left = new QVBoxLayout;
    left->addWidget(gbWhat);
    left->addWidget(gbProgress);
    left->addStretch();
    auto *buttons = new QVBoxLayout;
    for (QPushButton *b : {bbnOK, bbnDoit, bbnPick})
        buttons->addWidget(b);
    buttons->addStretch();
    auto *top = new QHBoxLayout(this);
    top->addLayout(left, 1);
    top->addLayout(buttons);
    CenterFormOnScreen(this);
    updateDoIt();
}

// Looks at vendor_, not at the text of edID, so a number still being typed does not count. The
// workbook needs just a non-empty path here; SetWorkbook checked it on entry.
void TfrmPriceLists::updateDoIt()
{
    bbnDoit->setEnabled(bbnOK->isEnabled() && !vendor_.trimmed().isEmpty() && !Workbook().isEmpty());
}

// Runs the load, then reports in order: the closing message, the skipped rows if there are any,
// and last the dialog for items the list did not contain.
void TfrmPriceLists::bbnDoitClick()
{
    setRunning(true);
    std::optional<PriceListOutcome> outcome;
    const bool ok = ui::runGuarded([&] { outcome = RunPriceListLoad(*con_, vendor_, Workbook(), progress()); });
    // Reached after a failure as well, since runGuarded returns false then instead of letting the
    // error through.
    setRunning(false);
    // A failed run changed nothing: its error is all there is to say.
    if (!ok || !outcome)
        return;
    lastRun = outcome;
    showDone(outcome->writtenBack);
    if (const QString skipped = PriceListSkipsText(*outcome); !skipped.isEmpty())
        ui::showMessage(ui::MessageKind::Warning, 17132, skipped);
    if (!outcome->candidates.isEmpty()) {
        // Shares this dialog's connection. Being on the stack, it is destroyed before its parent.
        TfrmPriceListDiscontList list(con_, outcome->candidates, this);
        ui::prompter().runModal(list);
    }
}

// ---- Prepare Items -----------------------------------------------------------------

TfrmPrerp::TfrmPrerp(db::ConnectionPtr con, QWidget *parent) : TLoadDialog(std::move(con), parent)
{
    setObjectName(s("frmPrerp"));
    setWindowTitle(s("Prepare Items"));
    edUSERTEXT = new QLineEdit;
    edUSERTEXT->setObjectName(s("edUSERTEXT"));
    edUSERTEXT->setMaxLength(255);
    buildWhat(false, {{s("Text To Remove :"), edUSERTEXT}});
    // buildWhat connects just the vendor and workbook edits to updateDoIt, so this one is
    // connected here.
    connect(edUSERTEXT, &QLineEdit::textChanged, this, [this] { updateDoIt(); });
    bbnReset = loadButton(this, "bbnReset", LoadZarnResString(2031));
    bbnCopy = loadButton(this, "bbnCopy", LoadZarnResString(2030));
    connect(bbnDoit, &QPushButton::clicked, this, [this] { bbnDoitClick(); });
    connect(bbnReset, &QPushButton::clicked, this, [this] { bbnResetClick(); });
    connect(bbnCopy, &QPushButton::clicked, this, [this] { ui::runGuarded([this] { bbnCopyClick(); }); });
    dbgItems = new QTableWidget(0, 3, this);
    dbgItems->setObjectName(s("dbgItems"));
    dbgItems->setAccessibleName(s("Items"));
    dbgItems->setHorizontalHeaderLabels({LoadZarnResString(3008), LoadZarnResString(3037), LoadZarnResString(3090)});
    dbgItems->horizontalHeader()->setStretchLastSection(true);
    dbgItems->verticalHeader()->setVisible(false);
    dbgItems->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbgItems->setSelectionMode(QAbstractItemView::SingleSelection);
    dbgItems->setMinimumSize(640, 300);
    dbgItems->setColumnWidth(0, 120);
    dbgItems->setColumnWidth(1, 260);
    // Saves an edited real description at once, cell by cell. The signal also comes when code
    // fills a cell, so loading_ holds it off while Reload runs; otherwise each row shown would be
    // written back.
    connect(dbgItems, &QTableWidget::itemChanged, this, [this](QTableWidgetItem *cell) {
        if (loading_ || cell->column() != 2)
            return;
        // The key is the untrimmed item number that Reload stored in the cell's user data, not the
        // trimmed text on display.
        const QString item = dbgItems->item(cell->row(), 0)->data(Qt::UserRole).toString();
        ui::runGuarded([&] { SetRealDescription(*con_, item, cell->text()); });
    });
    auto *left = new QVBoxLayout;
    left->addWidget(gbWhat);
    left->addWidget(dbgItems, 1);
    left->addWidget(gbProgress);
    auto *buttons = new QVBoxLayout;
    for (QPushButton *b : {bbnOK, bbnPick, bbnDoit, bbnReset, bbnCopy})
        buttons->addWidget(b);
    buttons->addStretch();
    auto *top = new QHBoxLayout(this);
    top->addLayout(left, 1);
    top->addLayout(buttons);
    CenterFormOnScreen(this);
    // With no vendor chosen yet this leaves the grid empty and sets the plain title.
    Reload();
}

// Reset and Copy need an idle dialog and a vendor; the bulk run needs text to remove as well. Text
// of nothing but spaces counts as empty here.
void TfrmPrerp::updateDoIt()
{
    const bool idle = bbnOK->isEnabled();
    const bool vendor = !vendor_.trimmed().isEmpty();
    bbnReset->setEnabled(idle && vendor);
    bbnCopy->setEnabled(idle && vendor);
    bbnDoit->setEnabled(idle && vendor && !edUSERTEXT->text().trimmed().isEmpty());
}

// Called by SetVendor for a refused or emptied vendor too, which clears the grid.
void TfrmPrerp::vendorChanged() { Reload(); }

// Fills the grid again from the database for vendor_. loading_ is set throughout, so that filling
// cells does not trigger the save on itemChanged.
void TfrmPrerp::Reload()
{
    loading_ = true;
    // Read before the rows go, because emptying the table loses the current cell.
    const int current = dbgItems->currentRow();
    dbgItems->setRowCount(0);
    if (vendor_.trimmed().isEmpty()) {
        setWindowTitle(s("Prepare Items"));
        loading_ = false;
        return;
    }
    const QList<PrepareRow> rows = PrepareItemsOf(*con_, vendor_);
    dbgItems->setRowCount(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r) {
        auto *item = new QTableWidgetItem(rows[r].item.trimmed());
        item->setData(Qt::UserRole, rows[r].item);
        item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // Item and description are read-only; the third column keeps the default flags and can be
        // edited.
        item->setFlags(item->flags() & ~Qt::ItemIsEditable);
        auto *desc = new QTableWidgetItem(rows[r].desc);
        desc->setFlags(desc->flags() & ~Qt::ItemIsEditable);
        dbgItems->setItem(r, 0, item);
        dbgItems->setItem(r, 1, desc);
        dbgItems->setItem(r, 2, new QTableWidgetItem(rows[r].realDesc));
    }
    // Goes back to the former row as far as it still exists: row 9 with four rows left becomes row
    // 3, and -1, meaning none, becomes row 0. Column 2 is the one that can be edited.
    if (!rows.isEmpty())
        dbgItems->setCurrentCell(std::clamp(current, 0, int(rows.size()) - 1), 2);
    setWindowTitle(s("Prepare Items (") + QString::number(rows.size()) + s(")"));
    loading_ = false;
}

// The end steps of both bulk actions: the vendor view again, the controls
// back on, "Done." only when the unit of work committed.
void TfrmPrerp::runBulk(const std::function<void()> &work)
{
    setRunning(true);
    // setRunning handles just the shared controls, so the grid and Reset are switched off here.
    // Reset comes back through updateDoIt, which setRunning(false) calls.
    dbgItems->setEnabled(false);
    bbnReset->setEnabled(false);
    const bool ok = ui::runGuarded(work);
    // Done after a failure as well, so that the grid shows what the table holds now.
    Reload();
    dbgItems->setEnabled(true);
    setRunning(false);
    if (ok)
        ui::showMessage(ui::MessageKind::Info, 5045, LoadZarnResString(5045));
}

void TfrmPrerp::bbnDoitClick()
{
    runBulk([this] { PrepareRealDescriptions(*con_, vendor_, edUSERTEXT->text(), progress()); });
}

// This action reports no progress, so the gauge stays at 0 while it runs.
void TfrmPrerp::bbnResetClick()
{
    if (ui::confirm(8102, LoadZarnResString(8102)))
        runBulk([this] { ResetRealDescriptions(*con_, vendor_); });
}

// Fills the real description of the current row alone, from its description with the text to
// remove applied, or unchanged when that text is empty. It has no database call of its own:
// setText raises itemChanged, and the handler set up in the constructor saves the value. A text
// equal to the present one raises no signal and writes nothing.
void TfrmPrerp::bbnCopyClick()
{
    const int r = dbgItems->currentRow();
    if (r < 0)
        return;
    const QString remove = edUSERTEXT->text();
    const QString desc = dbgItems->item(r, 1)->text();
    dbgItems->item(r, 2)->setText(remove.isEmpty() ? desc : RealDescFrom(desc, remove));
}

// ---- New Items ------------------------------------------------------------------------

namespace {
// One edit of the template: field is its key in edits_, width the longest entry in characters, and
// mask says whether the Put Mask button works on it.
struct TemplateEdit {
    const char *field, *caption;
    int width;
    bool mask;
};
} // namespace

TfrmNewItem::TfrmNewItem(TdmSys &sys, QWidget *parent) : TLoadDialog(sys.MainCon(), parent), sys_(sys)
{
    setObjectName(s("frmNewItem"));
    setWindowTitle(s("New Items"));
    ckbMakeSample = new QCheckBox(s("Make Sample :"));
    ckbMakeSample->setObjectName(s("dbckbMakeSamples"));
    ckbMakeSample->setChecked(true);
    buildWhat(true);
    // Vendor and workbook fill grid rows 0 and 1, so row 2 is the first free one.
    static_cast<QGridLayout *>(gbWhat->layout())->addWidget(ckbMakeSample, 2, 1);
    ckbMakeSample->setParent(gbWhat);
    bbnPutMask = loadButton(this, "bbnPutMask", LoadZarnResString(2029));
    // As with Pick, the edit keeps the focus while the button is pressed.
    bbnPutMask->setFocusPolicy(Qt::NoFocus);
    bbnPutMask->setEnabled(false);
    connect(bbnDoit, &QPushButton::clicked, this, [this] { bbnDoitClick(); });
    connect(bbnPutMask, &QPushButton::clicked, this, [this] { bbnPutMaskClick(); });

    // Builds one titled group and enters each edit in edits_ under its field name, which is how
    // Template(), the look-ups and the checks find it. The optional out pointer stores the group
    // in a member, for groups that are shown and hidden later.
    const auto group = [this](const char *title, const QList<TemplateEdit> &fields, QGroupBox **out = nullptr) {
        auto *g = new QGroupBox(s(title), this);
        auto *form = new QFormLayout(g);
        for (const TemplateEdit &f : fields) {
            // Every field with ACCT in its name gets a MaskEdit. The static_casts to MaskEdit
            // further down and in Template() rely on this, so an account field has to keep ACCT in
            // its name.
            const bool account = QByteArray(f.field).contains("ACCT");
            QLineEdit *e = account ? new ui::MaskEdit(g) : new QLineEdit(g);
            e->setObjectName(s("ed") + s(f.field));
            e->setMaxLength(f.width);
            edits_.insert(s(f.field), e);
            form->addRow(s(f.caption), e);
            connect(e, &QLineEdit::textChanged, this, [this] { updateDoIt(); });
            if (f.mask) {
                e->installEventFilter(this);
                // Read by this class's eventFilter to tell these edits from those served by Pick.
                e->setProperty("mask", true);
            }
        }
        if (out)
            *out = g;
        return g;
    };
    QGroupBox *general = group("General", {{"CLASS", "Class :", 3, false},
                                           {"DESC", "Description :", 35, true},
                                           {"SUBCLASS", "Sub Class :", 3, false},
                                           {"SORTKEY", "Family :", 35, true},
                                           {"SORTCOLOUR", "Colour :", 35, true},
                                           {"CatID", "Category :", 3, false}});
    // ENTITY is in edits_ for multi-account systems alone, so code that reads it has to allow for
    // its absence.
    if (sys.MultiAcct())
        static_cast<QFormLayout *>(general->layout())->addRow(s("Entity :"), [&] {
            auto *e = loadEdit(general, "edENTITY");
            e->setMaxLength(4);
            edits_.insert(s("ENTITY"), e);
            return e;
        }());
    QGroupBox *details = group("Details", {{"REALNAME", "Real Name :", 15, true},
                                           {"ALIASNAME", "Alias Name :", 15, true},
                                           {"ALIASLDESC", "Alias Desc. :", 35, true}});
    ckbDebit = new QCheckBox(s("Debit :"), details);
    ckbDebit->setObjectName(s("dbckbDebit"));
    ckbDebit->setChecked(true);
    ckbPayComm = new QCheckBox(s("Pay Comm. :"), details);
    ckbPayComm->setObjectName(s("dbckbPayComm"));
    ckbPayComm->setChecked(true);
    auto *detailsForm = static_cast<QFormLayout *>(details->layout());
    detailsForm->addRow(ckbDebit);
    detailsForm->addRow(ckbPayComm);
    auto *commRate = loadEdit(details, "edCommRate");
    edits_.insert(s("CommRate"), commRate);
    detailsForm->addRow(s("Comm. Rate :"), commRate);
    const bool rates = sys.Sys()[s("CommMode")].asInteger() == 1;
    detailsForm->setRowVisible(commRate, rates);
    connect(commRate, &QLineEdit::textChanged, this, [this] { updateDoIt(); });
    // The rate row shows when commission is paid and the system works with rates; hiding it leaves
    // its text in place.
    connect(ckbPayComm, &QCheckBox::toggled, this, [this, detailsForm, commRate, rates](bool on) {
        detailsForm->setRowVisible(commRate, on && rates);
        updateDoIt();
    });
    QGroupBox *ordering = group("Ordering", {{"UOFMSALES", "U / Sales :", 6, false},
                                             {"UOFMORDERS", "U / Orders :", 6, false},
                                             {"FACTOR", "Factor :", 12, false},
                                             {"MIN", "Min. :", 12, false},
                                             {"MAX", "Max. :", 12, false}});
    QGroupBox *pricing = group("Pricing", {{"DESC_A", "Desc. A :", 35, false},
                                           {"DESC_B", "Desc. B :", 35, false},
                                           {"DESC_C", "Desc. C :", 35, false},
                                           {"DESC_D", "Desc. D :", 35, false},
                                           {"DESC_E", "Desc. E :", 35, false}});
    QGroupBox *normal = group("General Ledger (Normal / Customer Orders)", {{"REVACCT", "Revenue :", 40, false},
                                                                             {"COSACCT", "Cost :", 40, false},
                                                                             {"INVACCT", "Inventory :", 40, false}});
    group("General Ledge (Stock Orders)", {{"REVACCTS", "Revenue :", 40, false},
                                           {"COSACCTS", "Cost :", 40, false},
                                           {"INVACCTS", "Inventory :", 40, false}},
          &gbStock);
    QGroupBox *tax = group("Tax Rates", {{"TAXABLE", "Sell :", 3, false}, {"TaxableBuy", "Buy :", 3, false}});
    group("Sample Info", {{"SAM_CLASS", "Class :", 3, false},
                          {"SAM_SUBCLASS", "Sub Class :", 3, false},
                          {"SAM_Cat", "Category :", 3, false}},
          &gbSample);
    ckbInventory = new QCheckBox(s("Inventory :"), this);
    ckbInventory->setObjectName(s("dbChkbInventory"));
    ckbInventory->setChecked(true);

    // Initial values of the template.
    edits_[s("FACTOR")]->setText(s("1"));
    edits_[s("MIN")]->setText(s("0"));
    edits_[s("MAX")]->setText(s("0"));
    for (const char *l : {"DESC_A", "DESC_B", "DESC_C", "DESC_D", "DESC_E"})
        edits_[s(l)]->setText(s("Standard"));
    edits_[s("TAXABLE")]->setText(sys.DefaultGSTCode());
    edits_[s("TaxableBuy")]->setText(sys.DefaultGSTCode());
    const QString accountMask = sys.GetEditMask();
    for (const char *a : {"REVACCT", "COSACCT", "INVACCT", "REVACCTS", "COSACCTS", "INVACCTS"}) {
        auto *e = static_cast<ui::MaskEdit *>(edits_[s(a)]);
        // The property makes the shared Pick button open the account pick. These edits carry no
        // "mask" property, so the base class handles their events.
        e->setEditMask(accountMask);
        e->installEventFilter(this);
        e->setProperty("account", true);
    }
    // The look-up fields offer their table's codes as the user types and
    // refuse, as they are left, a code their table does not hold.
    const struct {
        const char *field, *sql;
        // The number put into message 6006 when a code is refused.
        int what;
    } lookups[] = {{"CLASS", "SELECT CLASS FROM ITEMCLASS ORDER BY CLASS", 57},
                   {"SUBCLASS", "SELECT SUBCLASS FROM SUBCLASS ORDER BY SUBCLASS", 49},
                   {"CatID", "SELECT CatID FROM ItemCat ORDER BY CatID", 518},
                   {"SAM_CLASS", "SELECT CLASS FROM ITEMCLASS ORDER BY CLASS", 57},
                   {"SAM_SUBCLASS", "SELECT SUBCLASS FROM SUBCLASS ORDER BY SUBCLASS", 49},
                   {"SAM_Cat", "SELECT CatID FROM ItemCat ORDER BY CatID", 518},
                   {"TAXABLE", "SELECT ID FROM GSTRATES ORDER BY ID", 219},
                   {"TaxableBuy", "SELECT ID FROM GSTRATES ORDER BY ID", 219},
                   {"ENTITY", "SELECT ENTITY FROM ENTITY ORDER BY ENTITY", 84},
                   {"CommRate", "SELECT ID FROM ItemComm ORDER BY ID", 3197}};
    // value() gives null for a field this dialog lacks, such as ENTITY without multi-account, and
    // the loop passes over it; operator[] would add a null entry to edits_.
    for (const auto &l : lookups)
        if (QLineEdit *e = edits_.value(s(l.field))) {
            QStringList codes;
            db::Query q(con_, s(l.sql));
            q.setReadOnly(true);
            q.open();
            // The codes are read once, while the dialog is built. One added to the table later is
            // refused until the dialog is opened again.
            for (q.first(); !q.eof(); q.next())
                codes << q.fields().front()->asString().trimmed();
            auto *completer = new QCompleter(codes, e);
            completer->setCaseSensitivity(Qt::CaseInsensitive);
            // Typing opens the whole list rather than just the matches.
            completer->setCompletionMode(QCompleter::UnfilteredPopupCompletion);
            e->setCompleter(completer);
            // Codes and message number are captured by value because the locals are gone when the
            // signal comes. An empty entry passes, and case is ignored: "ab" matches "AB", and
            // Template() turns it into capitals.
            connect(e, &QLineEdit::editingFinished, this, [e, codes, what = l.what] {
                const QString typed = e->text().trimmed();
                if (typed.isEmpty() || codes.contains(typed, Qt::CaseInsensitive))
                    return;
                // Emptied before the message is shown, so that a second editingFinished finds
                // nothing to refuse.
                e->clear();
                ui::showMessage(ui::MessageKind::Error, 6006, LoadZarnResString(6006, {what}));
            });
        }
    // Entries refused as they are left: the account must exist and take
    // postings, the numbers must be amounts not below zero.
    const std::pair<const char *, int> accounts[] = {{"REVACCT", 119},  {"COSACCT", 120},  {"INVACCT", 121},
                                                     {"REVACCTS", 496}, {"COSACCTS", 497}, {"INVACCTS", 498}};
    for (const auto &[field, text] : accounts) {
        auto *e = static_cast<ui::MaskEdit *>(edits_[s(field)]);
        // A refused account is emptied through setValue, as suits a masked edit. The text number
        // goes along to CheckTemplateAccount.
        connect(e, &QLineEdit::editingFinished, this, [this, e, text = text] {
            if (!ui::runGuarded([&] { CheckTemplateAccount(*con_, e->value(), text); }))
                e->setValue(QString());
        });
    }
    for (const char *field : {"FACTOR", "MIN", "MAX"}) {
        QLineEdit *e = edits_[s(field)];
        connect(e, &QLineEdit::editingFinished, this, [e] {
            // TemplateNumber is called here for its check alone; the value is read again in
            // Template().
            if (!ui::runGuarded([e] { TemplateNumber(e->text()); }))
                e->clear();
        });
    }
    // Without inventory just the revenue account of the normal group stays visible, and the
    // stock-order group goes. Hidden edits keep their text, and Template() still reads them.
    const auto followInventory = [this, normal] {
        const bool on = ckbInventory->isChecked();
        auto *form = static_cast<QFormLayout *>(normal->layout());
        form->setRowVisible(edits_[s("COSACCT")], on);
        form->setRowVisible(edits_[s("INVACCT")], on);
        gbStock->setVisible(on);
        updateDoIt();
    };
    connect(ckbInventory, &QCheckBox::toggled, this, followInventory);
    connect(ckbMakeSample, &QCheckBox::toggled, this, [this] {
        gbSample->setVisible(ckbMakeSample->isChecked());
        updateDoIt();
    });

    auto *grid = new QGridLayout;
    grid->addWidget(gbWhat, 0, 0, 1, 2);
    grid->addWidget(general, 1, 0);
    grid->addWidget(details, 1, 1);
    grid->addWidget(ordering, 2, 0);
    grid->addWidget(pricing, 2, 1);
    grid->addWidget(normal, 3, 0);
    grid->addWidget(gbStock, 3, 1);
    grid->addWidget(tax, 4, 0);
    grid->addWidget(gbSample, 4, 1);
    grid->addWidget(ckbInventory, 5, 0);
    grid->addWidget(gbProgress, 6, 0, 1, 2);
    auto *buttons = new QVBoxLayout;
    for (QPushButton *b : {bbnOK, bbnDoit, bbnPick, bbnPutMask})
        buttons->addWidget(b);
    buttons->addStretch();
    auto *top = new QHBoxLayout(this);
    top->addLayout(grid, 1);
    top->addLayout(buttons);
    CenterFormOnScreen(this);
    // The box was ticked before its signal was connected, so the rows and the Do it button are
    // brought into line once here.
    followInventory();
}

// Gives null for a name that has no edit.
QLineEdit *TfrmNewItem::edit(const QString &field) const { return edits_.value(field); }

// Collects the form into a template. Codes are trimmed and put in capitals, so " ab " becomes
// "AB"; descriptions and names stay as typed. It is called on every updateDoIt, thus also for
// half-filled forms, and so must not throw on a bad number.
NewItemTemplate TfrmNewItem::Template() const
{
    NewItemTemplate t;
    // A field that was not created, such as ENTITY, reads as empty.
    const auto v = [this](const char *f) { return edits_.contains(s(f)) ? edits_[s(f)]->text() : QString(); };
    const auto acct = [this](const char *f) { return static_cast<const ui::MaskEdit *>(edits_[s(f)])->value(); };
    const auto number = [&v](const char *f) {
        try {
            return TemplateNumber(v(f));
        } catch (const EZarnException &) {
            return -1.0; // refused as it is left; never complete meanwhile
        }
    };
    t.cls = v("CLASS").trimmed().toUpper();
    t.desc = v("DESC");
    t.subClass = v("SUBCLASS").trimmed().toUpper();
    t.sortKey = v("SORTKEY");
    t.sortColour = v("SORTCOLOUR");
    t.entity = v("ENTITY").trimmed().toUpper();
    t.catID = v("CatID").trimmed().toUpper();
    t.debit = ckbDebit->isChecked();
    t.payComm = ckbPayComm->isChecked();
    // Empty or non-numeric text gives 0.
    t.commRate = v("CommRate").trimmed().toInt();
    t.realName = v("REALNAME");
    t.aliasName = v("ALIASNAME");
    t.aliasLDesc = v("ALIASLDESC");
    t.uofmSales = v("UOFMSALES").trimmed().toUpper();
    t.uofmOrders = v("UOFMORDERS").trimmed().toUpper();
    t.factor = number("FACTOR");
    t.min = number("MIN");
    t.max = number("MAX");
    t.revAcct = acct("REVACCT");
    t.cosAcct = acct("COSACCT");
    t.invAcct = acct("INVACCT");
    t.revAcctS = acct("REVACCTS");
    t.cosAcctS = acct("COSACCTS");
    t.invAcctS = acct("INVACCTS");
    const char *levels[] = {"DESC_A", "DESC_B", "DESC_C", "DESC_D", "DESC_E"};
    // DESC_A goes to index 0 and DESC_E to index 4.
    for (int l = 0; l < 5; ++l)
        t.levelDesc[size_t(l)] = v(levels[l]);
    t.taxable = v("TAXABLE").trimmed().toUpper();
    t.taxableBuy = v("TaxableBuy").trimmed().toUpper();
    t.samClass = v("SAM_CLASS").trimmed().toUpper();
    t.samSubClass = v("SAM_SUBCLASS").trimmed().toUpper();
    t.samCat = v("SAM_Cat").trimmed().toUpper();
    t.inventory = ckbInventory->isChecked();
    t.makeSample = ckbMakeSample->isChecked();
    return t;
}

void TfrmNewItem::updateDoIt()
{
    // Template() uses these boxes unchecked, so nothing is evaluated until they exist.
    if (!ckbInventory || !ckbMakeSample || !ckbPayComm)
        return; // still being built
    const int commMode = sys_.Sys()[s("CommMode")].asInteger();
    // NewItemsMissing judges the whole form, and an empty answer allows the run. Edits connected
    // to this method repeat the test with each character typed.
    bbnDoit->setEnabled(bbnOK->isEnabled() &&
                        NewItemsMissing(*con_, Template(), vendor_, Workbook(), commMode).isEmpty());
}

// Takes the events of edits that accept the mask and passes the others to the base class. The base
// does not see the mask edits, so focusedPick_ stays unchanged and Pick is switched off here.
bool TfrmNewItem::eventFilter(QObject *o, QEvent *e)
{
    auto *edit = qobject_cast<QLineEdit *>(o);
    if (!edit || !edit->property("mask").toBool())
        return TLoadDialog::eventFilter(o, e);
    if (e->type() == QEvent::FocusIn) {
        lastMask_ = edit;
        bbnPutMask->setEnabled(true);
        bbnPick->setEnabled(false);
    } else if (e->type() == QEvent::FocusOut) {
        // As in the base class, losing the whole window's focus leaves the button as it is.
        if (QApplication::focusWidget() && QApplication::focusWidget() != edit)
            bbnPutMask->setEnabled(false);
    } else if (e->type() == QEvent::MouseButtonDblClick) {
        lastMask_ = edit;
        bbnPutMaskClick();
        return true;
    }
    return QDialog::eventFilter(o, e);
}

// Adds the mask at the end of the text, wherever the cursor stands. Text beyond the edit's maximum
// length is cut off, so a full 35-character description gains nothing.
void TfrmNewItem::bbnPutMaskClick()
{
    if (lastMask_)
        lastMask_->setText(lastMask_->text() + kRealDescMask);
}

void TfrmNewItem::bbnDoitClick()
{
    setRunning(true);
    // setRunning disables gbWhat alone, so the template groups are switched off here. The progress
    // box is left out because it shows the gauge.
    for (QWidget *g : findChildren<QGroupBox *>())
        if (g != gbProgress)
            g->setEnabled(false);
    std::optional<NewItemsOutcome> outcome;
    // The template is read inside the guarded call; disabled edits still give their text.
    const bool ok = ui::runGuarded([&] { outcome = RunNewItems(sys_, vendor_, Workbook(), Template(), progress()); });
    // Comes before setRunning(false), whose updateDoIt then sets the Do it button from the
    // entries.
    for (QWidget *g : findChildren<QGroupBox *>())
        g->setEnabled(true);
    setRunning(false);
    if (!ok || !outcome)
        return;
    // Set after a successful run alone, so a failed one leaves the previous outcome in place.
    lastRun = outcome;
    showDone(outcome->writtenBack);
}

} // namespace zarn::ad

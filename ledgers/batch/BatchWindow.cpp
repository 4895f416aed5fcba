/*
 * Base dialog for batch entry that refuses to close until leave() has been called. Title bar and
 * Escape both end in closeRefused() while canClose_ is false. Work goes through run(), which
 * brings totals and commands up to date afterwards, as a stored cell does too.
 */
#include "zarn/ledgers/BatchWindow.h"

#include "zarn/ui/DataControls.h"
#include "zarn/common/Messages.h"
#include "zarn/ui/DataSetModel.h"
#include "zarn/ui/LineGridEditor.h"
#include "zarn/ui/Prompt.h"

#include <QCloseEvent>
#include <QPushButton>

namespace zarn::ledgers {

TBatchEntryWindow::TBatchEntryWindow(QWidget *parent) : QDialog(parent) {}

void TBatchEntryWindow::closeEvent(QCloseEvent *e)
{
    if (canClose_) {
        e->accept();
        return;
    }
    e->ignore();
    closeRefused();
}

// Escape in a QDialog arrives here and not as a close event, so the same test is needed in both
// places.
void TBatchEntryWindow::reject()
{
    if (canClose_)
        QDialog::reject();
    else
        closeRefused();
}

QString TBatchEntryWindow::currentFieldName(ui::DBGrid *grid)
{
    const db::Field *f = grid->dataSetModel()->fieldAt(grid->currentIndex().column());
    return f ? f->name() : QString();
}

// The refresh also follows work that returned early, so the window matches whatever was done.
void TBatchEntryWindow::run(const std::function<void()> &work)
{
    ui::runGuarded(work);
    refreshTotals();
    updateCommands();
}

// Returning true tells the grid that the key was used.
std::function<bool(int)> TBatchEntryWindow::runsOnEnter(std::function<void()> work)
{
    return [this, work = std::move(work)](int) {
        run(work);
        return true;
    };
}

void TBatchEntryWindow::followStoredCells(std::initializer_list<ui::LineGridEditor *> editors)
{
    for (ui::LineGridEditor *editor : editors)
        connect(editor, &ui::LineGridEditor::cellStored, this, [this] {
            refreshTotals();
            updateCommands();
        });
}

// Two questions must both be answered Yes. An exception from kill skips leave(), so the window
// stays open with the batch.
void TBatchEntryWindow::killBatch(int rowsLabel, const std::function<void()> &kill)
{
    run([&] {
        if (ui::showMessage(ui::MessageKind::Confirm, 5183, LoadZarnResString(5183, {rowsLabel}),
                            ui::Button::Yes | ui::Button::No) != ui::Button::Yes)
            return;
        if (ui::showMessage(ui::MessageKind::Warning, 5184, LoadZarnResString(5184, {rowsLabel}),
                            ui::Button::Yes | ui::Button::No) != ui::Button::Yes)
            return;
        kill();
        leave();
    });
}

void TBatchEntryWindow::leave()
{
    // Set before accept(), so that closing is no longer refused.
    canClose_ = true;
    accept();
}

QList<QPushButton *> BatchButtons(const QList<TBatchButton> &defs)
{
    QList<QPushButton *> made;
    for (const TBatchButton &d : defs) {
        auto *b = new QPushButton(LoadZarnResString(d.caption));
        b->setObjectName(QLatin1String(d.name));
        // Keeps Enter in a dialog field from pressing one of these buttons.
        b->setAutoDefault(false);
        if (d.button)
            *d.button = b;
        else
            b->setEnabled(false); // no help file is installed
        made << b;
    }
    return made;
}

} // namespace zarn::ledgers

/*
 * Lets a batch entry window close only while canClose_ is set; otherwise both ways out end in
 * closeRefused() and the window stays open.
 */
#include "zarn/ap/BatchWindow.h"

#include "zarn/ui/DataControls.h"
#include "zarn/ui/DataSetModel.h"

#include <QCloseEvent>

namespace zarn::ap {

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

// Escape arrives here without a close event, so the same check is needed again.
void TBatchEntryWindow::reject()
{
    if (canClose_)
        QDialog::reject();
    else
        closeRefused();
}

// Empty when the grid's current column has no field.
QString TBatchEntryWindow::currentFieldName(ui::DBGrid *grid)
{
    const db::Field *f = grid->dataSetModel()->fieldAt(grid->currentIndex().column());
    return f ? f->name() : QString();
}

} // namespace zarn::ap

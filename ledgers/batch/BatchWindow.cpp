#include "zarn/ledgers/BatchWindow.h"

#include "zarn/ui/DataControls.h"
#include "zarn/common/Messages.h"
#include "zarn/ui/DataSetModel.h"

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

QList<QPushButton *> BatchButtons(const QList<TBatchButton> &defs)
{
    QList<QPushButton *> made;
    for (const TBatchButton &d : defs) {
        auto *b = new QPushButton(LoadZarnResString(d.caption));
        b->setObjectName(QLatin1String(d.name));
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

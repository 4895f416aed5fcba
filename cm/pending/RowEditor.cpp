/*
 * Gives row editors their closing rules: accept stores an open row, reject cancels it, and both
 * set mayClose_ before calling QDialog, because closeEvent ignores a close until then.
 */
#include "zarn/cm/RowEditor.h"

#include "zarn/ui/Prompt.h"

#include <QCloseEvent>

namespace zarn::cm {

TRowEditor::TRowEditor(db::DataSet &ds, QWidget *parent)
    : QDialog(parent), ds_(ds)
{
}

bool TRowEditor::editing() const
{
    return ds_.state() == db::DataSetState::Edit || ds_.state() == db::DataSetState::Insert;
}

void TRowEditor::storeRow()
{
    ds_.post();
}

void TRowEditor::accept()
{
    // A refused store returns before mayClose_ is set.
    if (editing() && !ui::runGuarded([this] { storeRow(); }))
        return;
    mayClose_ = true;
    QDialog::accept();
}

void TRowEditor::reject()
{
    // The result is ignored, so a failing cancel still closes the editor.
    if (editing())
        ui::runGuarded([this] { ds_.cancel(); });
    mayClose_ = true;
    QDialog::reject();
}

void TRowEditor::closeEvent(QCloseEvent *e)
{
    if (!mayClose_) {
        e->ignore();
        return;
    }
    QDialog::closeEvent(e);
}

} // namespace zarn::cm

// The payment types window: the types are fixed; only whether a payment of
// a type is held changes, by a double click or Space on its row.
#include "zarn/ad/SetupWindows.h"

#include "zarn/ad/SetupParts.h"
#include "zarn/base/TblSys.h"
#include "zarn/common/Messages.h"
#include "zarn/db/DataSet.h"
#include "zarn/ui/DataControls.h"
#include "zarn/ui/GridColumns.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace zarn::ad {

// table_ is built from con_, not from the parameter, which has been moved from by then; con_ must
// therefore be declared before table_.
TfrmEditPaymentTypes::TfrmEditPaymentTypes(db::ConnectionPtr con, QWidget *parent)
    : QWidget(parent), con_(std::move(con)), table_(std::make_unique<db::Table>(con_, QStringLiteral("PAYOPS")))
{
    setObjectName(QStringLiteral("frmEditPaymentTypes"));
    setWindowTitle(QStringLiteral("Edit Payment Types"));
    setAttribute(Qt::WA_DeleteOnClose);
    table_->setIndexName(QStringLiteral("PK_TYPE"));
    // Types are neither added nor removed here, not even by the grid's keys.
    table_->beforeInsert = [](db::DataSet &) { throw db::SilentAbort(); };
    table_->beforeDelete = [](db::DataSet &) { throw db::SilentAbort(); };
    table_->open();
    table_->fieldByName(QStringLiteral("TYPE")).visible = false;
    table_->fieldByName(QStringLiteral("DESC")).displayLabel = LoadZarnResString(3007);
    table_->fieldByName(QStringLiteral("UseHolding")).displayLabel = QStringLiteral("H");

    gbTypes = new QGroupBox(QStringLiteral("Payment Types"), this);
    grid = new ui::DBGrid(table_.get(), QStringLiteral("Payment Types"), gbTypes);
    grid->setObjectName(QStringLiteral("dbgTypes"));
    grid->horizontalHeader()->setStretchLastSection(true);
    // The window watches the grid's keys through eventFilter, so Space reaches ToggleHolding
    // before the grid can act on it.
    grid->installEventFilter(this);
    ui::widenToColumns(*grid);
    (new QVBoxLayout(gbTypes))->addWidget(grid);
    bbnOK = SetupButton(2000, "bbnOK", this);
    bbnHelp = SetupButton(2003, "bbnHelp", this);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(bbnOK);
    buttons->addWidget(bbnHelp);
    auto *top = new QVBoxLayout(this);
    top->addWidget(gbTypes, 1);
    top->addLayout(buttons);
    resize(360, 300);
    connect(bbnOK, &QPushButton::clicked, this, &QWidget::close);
    // An exception rethrown by ToggleHolding arrives in RunShowingRefusal instead of going
    // straight out into Qt's event handling.
    connect(grid, &QAbstractItemView::doubleClicked, this, [this] { RunShowingRefusal([this] { ToggleHolding(); }); });
}

// Defined here, where db::Table is a complete type, as the unique_ptr that owns the table
// requires.
TfrmEditPaymentTypes::~TfrmEditPaymentTypes() = default;

// Flips UseHolding on the current row and posts it at once, so no edit is left pending for the OK
// button, which only closes the window.
void TfrmEditPaymentTypes::ToggleHolding()
{
    if (!table_->isActive() || table_->isEmpty())
        return;
    // The data module's EditRecord is used to start the edit when there is a module; plain edit()
    // serves otherwise.
    if (TdmSys *dm = dmSys())
        dm->EditRecord(*table_);
    else
        table_->edit();
    db::Field &hold = table_->fieldByName(QStringLiteral("UseHolding"));
    // If the assignment or the post fails, the row could stay in edit state with the new value in
    // it. The cancel runs only when the table is not already back in Browse, and the exception
    // then goes on to the caller.
    try {
        hold.setValue(!hold.asBoolean());
        table_->post();
    } catch (...) {
        if (table_->state() != db::DataSetState::Browse)
            table_->cancel();
        throw;
    }
}

bool TfrmEditPaymentTypes::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == grid && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Space) {
            RunShowingRefusal([this] { ToggleHolding(); });
            // Returning true consumes the key, so the grid does not also handle Space in its own
            // way.
            return true;
        }
        // The grid's own insert and delete keys change nothing.
        if (key->key() == Qt::Key_Insert || (key->key() == Qt::Key_Delete && (key->modifiers() & Qt::ControlModifier)))
            return true;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace zarn::ad

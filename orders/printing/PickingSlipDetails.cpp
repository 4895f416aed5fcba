// The picking slip's line choice.

#include "zarn/orders/PickingSlipDetails.h"

#include "zarn/base/KvoUtil.h"
#include "zarn/base/TblSys.h"
#include "zarn/common/ItemTypes.h"
#include "zarn/common/Messages.h"
#include "zarn/db/Query.h"
#include "zarn/ui/Prompt.h"

#include <QAction>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace zarn::orders {

namespace {
// The values are used as column indexes, so their order must match the header labels set in the
// constructor.
enum SlipColumn { colItem, colPicture, colDesc, colQty, colTicked };
// The line's record number is stored under this role in the item column. It identifies a line in
// selection_, so ticks do not depend on row positions.
constexpr int kRecordRole = Qt::UserRole;
} // namespace

// Builds the widgets, loads the document's lines and starts with all of them ticked. The widgets
// and rows have Qt parents, so they are freed with the dialog.
TfrmPickingSlipDetails::TfrmPickingSlipDetails(const QString &docNumber, const QString &docType, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmPickingSlipDetails"));
    setWindowTitle(QStringLiteral("Select Picking Slip Details"));
    auto *gb = new QGroupBox(QStringLiteral("Items to Print"), this);
    dbgItems = new QTreeWidget(gb);
    dbgItems->setObjectName(QStringLiteral("dbgItems"));
    dbgItems->setRootIsDecorated(false);
    dbgItems->setAllColumnsShowFocus(true);
    dbgItems->setHeaderLabels({LoadZarnResString(3008), QStringLiteral(" "), LoadZarnResString(3007),
                               LoadZarnResString(3071), LoadZarnResString(3202)});
    dbgItems->setColumnWidth(colPicture, 16);
    dbgItems->setColumnWidth(colDesc, 180);
    dbgItems->setColumnWidth(colTicked, 40);
    dbgItems->setMinimumSize(460, 220);
    // Lets the dialog see key presses before the list does, which the Space handling in
    // eventFilter depends on.
    dbgItems->installEventFilter(this);
    // With this policy Qt builds the right-click menu from the actions added to the list, so no
    // menu code is needed.
    dbgItems->setContextMenuPolicy(Qt::ActionsContextMenu);
    mniAll = new QAction(QStringLiteral("All"), dbgItems);
    mniAll->setObjectName(QStringLiteral("mniAll"));
    mniNone = new QAction(QStringLiteral("None"), dbgItems);
    mniNone->setObjectName(QStringLiteral("mniNone"));
    dbgItems->addActions({mniAll, mniNone});
    (new QVBoxLayout(gb))->addWidget(dbgItems);

    auto *buttons = new QVBoxLayout;
    bbnOK = new QPushButton(LoadZarnResString(2000), this);
    bbnOK->setObjectName(QStringLiteral("bbnOK"));
    bbnCancel = new QPushButton(LoadZarnResString(2001), this);
    bbnCancel->setObjectName(QStringLiteral("bbnCancel"));
    buttons->addWidget(bbnOK);
    buttons->addWidget(bbnCancel);
    buttons->addStretch();
    auto *root = new QHBoxLayout(this);
    root->setContentsMargins(4, 4, 4, 4);
    root->addWidget(gb, 1);
    root->addLayout(buttons);

    db::Query q(dmSys()->MainCon());
    // The inner join drops lines whose item has no Item record, and the type filter drops further
    // ones. Such lines never appear in the list and so cannot be chosen.
    q.setSql(QStringList{QStringLiteral("SELECT D.Item, D.[Desc], D.QtyShip, I.Type, D.RecordNo, D.ListOrder"),
                         QStringLiteral("FROM OEDet D INNER JOIN Item I ON D.Item = I.Item"),
                         QStringLiteral("WHERE D.Number = :Number"), QStringLiteral("AND D.Type = :Type"),
                         QStringLiteral("AND I.Type IN (0,1,2,5,8)"), QStringLiteral("ORDER BY ListOrder")});
    q.setParam(QStringLiteral("Number"), docNumber);
    q.setParam(QStringLiteral("Type"), docType);
    q.open();
    const QString qtyFormat = dmSys()->GetQtyDisplayFormat();
    for (; !q.eof(); q.next()) {
        auto *row = new QTreeWidgetItem(dbgItems);
        row->setText(colItem, q[QStringLiteral("Item")].asString().trimmed());
        row->setTextAlignment(colItem, Qt::AlignRight | Qt::AlignVCenter);
        // The narrow column has room for just the first letter of the type name; the tooltip gives
        // it in full.
        row->setText(colPicture, GetItemTypeName(q[QStringLiteral("Type")].asInteger()).left(1));
        row->setToolTip(colPicture, GetItemTypeName(q[QStringLiteral("Type")].asInteger()));
        row->setText(colDesc, q[QStringLiteral("Desc")].asString().trimmed());
        row->setText(colQty, db::formatValue(db::FieldType::Double, q[QStringLiteral("QtyShip")].asFloat(), qtyFormat));
        row->setTextAlignment(colQty, Qt::AlignRight | Qt::AlignVCenter);
        row->setTextAlignment(colTicked, Qt::AlignCenter);
        // Stored as an int because selection_ and the caller's list hold ints; the lookups in
        // IsTicked and Toggle compare these values.
        row->setData(colItem, kRecordRole, int(q[QStringLiteral("RecordNo")].asFloat()));
    }
    // Gives Space a row to act on as soon as the dialog opens.
    if (dbgItems->topLevelItemCount() > 0)
        dbgItems->setCurrentItem(dbgItems->topLevelItem(0));
    // Called directly, as the signals are not connected yet. With no lines the selection stays
    // empty and OK is disabled, so the dialog can only be cancelled, which in turn ends the
    // picking slip run.
    mniAllClick();

    connect(bbnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(bbnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(mniAll, &QAction::triggered, this, &TfrmPickingSlipDetails::mniAllClick);
    connect(mniNone, &QAction::triggered, this, &TfrmPickingSlipDetails::mniNoneClick);
    connect(dbgItems, &QTreeWidget::itemDoubleClicked, this, [this] { Toggle(); });
    adjustSize();
    CenterFormOnScreen(this);
}

bool TfrmPickingSlipDetails::IsTicked(int row) const
{
    const QTreeWidgetItem *item = dbgItems->topLevelItem(row);
    return item && selection_.contains(item->data(colItem, kRecordRole).toInt());
}

// Redraws the ticks from selection_, which is the real state; the cells only show it. Every change
// to selection_ must be followed by this call, which also keeps OK disabled while nothing is
// ticked.
void TfrmPickingSlipDetails::Refresh()
{
    for (int i = 0; i < dbgItems->topLevelItemCount(); ++i)
        dbgItems->topLevelItem(i)->setText(colTicked, IsTicked(i) ? QStringLiteral("\u2713") : QString());
    bbnOK->setEnabled(!selection_.isEmpty());
}

// removeOne returns false when the record is not in the list, and then it is added. A line ticked
// again goes to the end: from 11, 12, 13, toggling 11 twice gives 12, 13, 11, so the order is not
// always that of the list.
void TfrmPickingSlipDetails::Toggle()
{
    const QTreeWidgetItem *item = dbgItems->currentItem();
    if (!item)
        return;
    const int record = item->data(colItem, kRecordRole).toInt();
    if (!selection_.removeOne(record))
        selection_.append(record);
    Refresh();
}

void TfrmPickingSlipDetails::mniAllClick()
{
    // Without clearing first, lines already ticked would be entered twice, and Toggle, which
    // removes one copy, would leave them ticked.
    selection_.clear();
    for (int i = 0; i < dbgItems->topLevelItemCount(); ++i)
        selection_.append(dbgItems->topLevelItem(i)->data(colItem, kRecordRole).toInt());
    Refresh();
}

void TfrmPickingSlipDetails::mniNoneClick()
{
    selection_.clear();
    Refresh();
}

bool TfrmPickingSlipDetails::eventFilter(QObject *watched, QEvent *event)
{
    // Space toggles the line and types nothing.
    if (watched == dbgItems && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Space) {
        Toggle();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// Returns false on cancel and leaves the caller's list untouched. A null pointer is allowed and
// just discards the choice; otherwise the list is replaced, not extended, by the chosen record
// numbers.
bool ExecutePickingSlipDetails(const QString &docNumber, const QString &docType, QList<int> *lines)
{
    TfrmPickingSlipDetails form(docNumber, docType, ui::dialogOwner());
    if (ui::prompter().runModal(form) != QDialog::Accepted)
        return false;
    if (lines)
        *lines = form.GetSelection();
    return true;
}

} // namespace zarn::orders

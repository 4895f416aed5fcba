#include "zarn/picklists/DocPickMultiBase.h"

#include "PickGuard.h"
#include "zarn/ui/DataControls.h"
#include "zarn/ui/DataForm.h"

#include <QAction>
#include <QKeyEvent>
#include <QMenu>

namespace zarn::picklists {

TDocPickMultiBase::TDocPickMultiBase(db::ConnectionPtr conn)
    : TDocPickBase(std::move(conn)), TickedRecNos(std::make_unique<TIntegerList>())
{
    // A calculated field gives the tick column its place in the grid; grid
    // snapshots carry no row position, so the grid asks CellTicked instead.
    db::Field &ticked = qryList_->addCalculatedField(QStringLiteral("Ticked"), db::FieldType::Boolean);
    ticked.displayLabel = QStringLiteral("T");
    qryList_->onCalcFields = [this](db::DataSet &ds) {
        ds.fieldByName(QStringLiteral("Ticked")).setAsBoolean(TickedRecNos->IndexOf(qint32(ds.bookmark())) >= 0);
    };
    qryList_->afterClose = [this](db::DataSet &) {
        TickedRecNos->Clear();
        TicksChanged();
    };

    popAllNone = new QMenu(this);
    mniAll = popAllNone->addAction(QStringLiteral("All"), this, [this] { runPickCommand([this] { mniAllClick(); }); });
    mniAll->setObjectName(QStringLiteral("mniAll"));
    mniNone = popAllNone->addAction(QStringLiteral("None"), this, [this] { runPickCommand([this] { mniNoneClick(); }); });
    mniNone->setObjectName(QStringLiteral("mniNone"));
    dbgAvail->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(dbgAvail, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { popAllNone->popup(dbgAvail->viewport()->mapToGlobal(at)); });
}

TDocPickMultiBase::~TDocPickMultiBase()
{
    // The query may still close after this part is gone.
    qryList_->afterClose = nullptr;
    qryList_->onCalcFields = nullptr;
}

void TDocPickMultiBase::TicksChanged()
{
    dbgAvail->viewport()->update();
    commands_->scheduleUpdate();
}

bool TDocPickMultiBase::IsTicked() const
{
    return qryList_->isActive() && !qryList_->isEmpty() && TickedRecNos->IndexOf(qint32(qryList_->bookmark())) >= 0;
}

void TDocPickMultiBase::ToggleCurrent()
{
    if (!qryList_->isActive() || qryList_->isEmpty())
        return;
    const qint32 at = qint32(qryList_->bookmark());
    if (TickedRecNos->Remove(at) < 0)
        TickedRecNos->Add(at);
    TicksChanged();
}

void TDocPickMultiBase::mniAllClick()
{
    if (!qryList_->isActive())
        return;
    const db::Bookmark keep = qryList_->bookmark();
    TickedRecNos->Clear();
    for (qryList_->first(); !qryList_->eof(); qryList_->next())
        TickedRecNos->Add(qint32(qryList_->bookmark()));
    if (keep >= 0)
        qryList_->gotoBookmark(keep);
    TicksChanged();
}

void TDocPickMultiBase::mniNoneClick()
{
    TickedRecNos->Clear();
    TicksChanged();
}

bool TDocPickMultiBase::actOKUpdate() const
{
    return TDocPickBase::actOKUpdate() && TickedRecNos->Count() > 0;
}

void TDocPickMultiBase::dbgAvailDblClick()
{
    ToggleCurrent();
}

bool TDocPickMultiBase::CellTicked(int row, int column) const
{
    const ui::DataSetModel *model = dbgAvail->dataSetModel();
    const db::Field *f = model->fieldAt(column);
    if (f && f->kind() == db::FieldKind::Calculated && f->name() == QLatin1String("Ticked"))
        return TickedRecNos->IndexOf(qint32(model->bookmarkAt(row))) >= 0;
    return TDocPickBase::CellTicked(row, column);
}

template <typename Add>
void TDocPickMultiBase::ForEachTicked(Add add)
{
    for (qryList_->first(); !qryList_->eof(); qryList_->next())
        if (TickedRecNos->IndexOf(qint32(qryList_->bookmark())) >= 0)
            add();
}

void TDocPickMultiBase::AddTickedKeys(const QString &field, QStringList &list)
{
    ForEachTicked([&] { list << qryList_->fieldByName(field).asString(); });
}

void TDocPickMultiBase::AddTickedKeys(const QString &field, TIntegerList &list)
{
    ForEachTicked([&] { list.Add(qint32(qryList_->fieldByName(field).asInteger())); });
}

bool TDocPickMultiBase::selectKey(const QString &key)
{
    if (!TDocPickBase::selectKey(key))
        return false;
    if (!IsTicked())
        ToggleCurrent();
    return true;
}

bool TDocPickMultiBase::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == dbgAvail && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Space) {
        ToggleCurrent();
        return true;
    }
    return TDocPickBase::eventFilter(watched, event);
}

} // namespace zarn::picklists

#include "BulkGrid.h"
#include "MasterText.h"

#include "zarn/ad/ADMain.h"
#include "zarn/base/StrUtil.h"
#include "zarn/common/ZarnException.h"

namespace zarn::ad::bulk {

using masters::s;

QTableWidget *makeGrid(const QStringList &titles, QWidget *parent)
{
    auto *grid = new QTableWidget(0, int(titles.size()), parent);
    grid->setHorizontalHeaderLabels(titles);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->verticalHeader()->hide();
    grid->horizontalHeader()->setStretchLastSection(false);
    return grid;
}

void fillGrid(QTableWidget *grid, const QList<QStringList> &rows, int tickColumn)
{
    const QSignalBlocker block(grid);
    grid->clearContents();
    grid->setRowCount(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < grid->columnCount(); ++c) {
            auto *item = new QTableWidgetItem(rows[r].value(c));
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            if (c == tickColumn)
                item->setCheckState(Qt::Unchecked);
            grid->setItem(r, c, item);
        }
}

void setTick(QTableWidget *grid, int row, int column, bool ticked)
{
    if (QTableWidgetItem *item = grid->item(row, column))
        item->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
}

bool ticked(const QTableWidget *grid, int row, int column)
{
    const QTableWidgetItem *item = grid->item(row, column);
    return item && item->checkState() == Qt::Checked;
}

QString checkVendor(db::Connection &con, const QString &typed, bool refuseInactive, QString *company)
{
    const QString id = RightJustify(typed.trimmed().toUpper(), 6);
    const QVariantList r = con.row(s("SELECT COMPANY, InActive FROM Vend WHERE ID = :ID"), {{s("ID"), id}});
    if (r.isEmpty())
        throw EZarnException(6006, {29});
    if (refuseInactive && r.value(1).toBool())
        throw EZarnException(6564);
    if (company)
        *company = r.value(0).toString();
    return id;
}

void showChild(QWidget *form)
{
    if (TfrmAdMain *main = TfrmAdMain::Instance())
        main->ShowChildCentred(form);
    else
        form->show();
}

} // namespace zarn::ad::bulk

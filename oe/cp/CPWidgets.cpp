/*
 * Supplies the small pieces shared by the critical-path dialogs and reports: date text, buttons,
 * the list grid, the find condition and parameter binding. AddCPFindCondition puts named
 * parameters into the SQL and their values into params, and BindCPParams later sets those values
 * on the query.
 */
#include "zarn/oe/CPWidgets.h"

#include "zarn/common/Messages.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/DataSet.h"
#include "zarn/db/Query.h"
#include "zarn/db/SqlTranslator.h"
#include "zarn/ui/DataControls.h"
#include "zarn/ui/GridColumns.h"

#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>

namespace zarn::oe {

// An unset date gives an empty text.
QString CPShortDate(const QDate &date)
{
    return date.isValid() ? date.toString(db::shortDateFormat()) : QString();
}

QPushButton *CPButton(QWidget *parent, int caption, const char *name)
{
    auto *b = new QPushButton(LoadZarnResString(caption), parent);
    b->setObjectName(QLatin1String(name));
    return b;
}

QTableWidget *CPListGrid(QWidget *parent, const QString &name, const QStringList &headings)
{
    auto *grid = new QTableWidget(parent);
    grid->setObjectName(QStringLiteral("grid"));
    grid->setAccessibleName(name);
    grid->setColumnCount(int(headings.size()));
    grid->setHorizontalHeaderLabels(headings);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->verticalHeader()->hide();
    grid->horizontalHeader()->setStretchLastSection(true);
    for (int c = 0; c < grid->columnCount(); ++c)
        ui::setColumnTextWidth(*grid, c, grid->columnWidth(c));
    // Column 1 is tied to CUST.COMPANY, so callers must pass the company as their second heading.
    ui::setColumnStored(*grid, 1, QStringLiteral("CUST"), QStringLiteral("COMPANY"));
    ui::widenToColumns(*grid);
    return grid;
}

// Both conditions begin with AND, so sql must already contain a WHERE clause; an empty find adds
// nothing.
void AddCPFindCondition(const QString &find, const QString &column, bool byDate, QStringList &sql, db::Params &params)
{
    if (find.isEmpty())
        return;
    if (byDate) {
        // A text that is no date throws before sql or params has been touched.
        const auto date = db::readShortDate(find);
        if (!date)
            throw EZarnException(6023, {}, {db::shortDateFormat().toUpper()});
        sql << QStringLiteral("AND %1 = :FINDDATE").arg(column);
        params.insert(QStringLiteral("FINDDATE"), *date);
    } else {
        sql << QStringLiteral("AND UPPER(%1) LIKE :FINDTEXT").arg(column);
        // Upper case on both sides makes the search ignore case: "ab" also finds "Cab".
        params.insert(QStringLiteral("FINDTEXT"), db::likeContains(find.toUpper()));
    }
}

void BindCPParams(db::Query &q, const db::Params &params)
{
    for (auto it = params.cbegin(); it != params.cend(); ++it)
        q.setParam(it.key(), it.value());
}

} // namespace zarn::oe

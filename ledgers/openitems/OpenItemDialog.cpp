/*
 * Supplies the widget parts of an open-item dialog: a column of buttons stacked in one layout, and
 * a grid that is created empty and filled from rows of text. The buttons belong to the dialog,
 * while the layout starts without a parent and has to be placed by whoever builds the dialog. The
 * grid can be filled again whenever the rows change.
 */
#include "zarn/ledgers/OpenItemDialog.h"

#include "zarn/common/Messages.h"

#include <QApplication>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace zarn::ledgers {

TOpenItemDialog::~TOpenItemDialog()
{
    // Members of a derived dialog are already gone here, and the children die later, in the base
    // destructor; a signal sent then could reach a slot that uses those members.
    for (QWidget *w : findChildren<QWidget *>())
        w->blockSignals(true);
}

TButtonColumn::TButtonColumn(QDialog *dialog) : dialog_(dialog), layout_(new QVBoxLayout) {}

QPushButton *TButtonColumn::Add(const char *name, int caption)
{
    auto *b = new QPushButton(LoadZarnResString(caption), dialog_);
    b->setObjectName(QLatin1String(name));
    // Otherwise Enter pressed in the dialog could click this button.
    b->setAutoDefault(false);
    layout_->addWidget(b);
    return b;
}

QPushButton *TButtonColumn::AddPick(std::function<bool(QWidget *)> picksFor)
{
    QPushButton *pick = Add("bbnPick", 2002);
    pick->setEnabled(false);
    // Taking focus on a click would make the button itself the focused widget, and the field to
    // pick for would be lost.
    pick->setFocusPolicy(Qt::NoFocus);
    // The dialog as context ends the connection with it. `now` is null when focus leaves the
    // application, so picksFor must accept null.
    QObject::connect(qApp, &QApplication::focusChanged, dialog_,
                     [pick, picksFor = std::move(picksFor)](QWidget *, QWidget *now) { pick->setEnabled(picksFor(now)); });
    return pick;
}

QPushButton *TButtonColumn::AddHelp()
{
    QPushButton *help = Add("bbnHelp", 2003);
    help->setEnabled(false);
    // The stretch pushes the buttons up; one added after it would land at the bottom.
    layout_->addStretch(1);
    return help;
}

QTableWidget *OpenItemGrid(QWidget *parent, const QString &name, const QString &accessibleName, const QString &markTitle)
{
    auto *g = new QTableWidget(0, 5, parent);
    g->setObjectName(name);
    g->setAccessibleName(accessibleName);
    g->setHorizontalHeaderLabels(
        {LoadZarnResString(3002), LoadZarnResString(3003), LoadZarnResString(3076), LoadZarnResString(3036), markTitle});
    g->verticalHeader()->hide();
    return g;
}

void FillOpenItemGrid(QTableWidget *grid, const std::vector<QStringList> &rows)
{
    grid->setRowCount(int(rows.size()));
    for (int i = 0; i < int(rows.size()); ++i) {
        const QStringList &cells = rows[std::size_t(i)];
        for (int c = 0; c < cells.size(); ++c) {
            auto *item = new QTableWidgetItem(cells[c]);
            if (c != kMarkColumn)
                item->setFlags(item->flags() & ~Qt::ItemIsEditable);
            item->setTextAlignment(c == 0 ? Qt::AlignCenter : (Qt::AlignRight | Qt::AlignVCenter));
            grid->setItem(i, c, item);
        }
    }
}

} // namespace zarn::ledgers

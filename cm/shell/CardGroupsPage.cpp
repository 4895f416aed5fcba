// The card's "Groups" page: the groups, each ticked when the chosen one
// belongs to it.

#include "zarn/cm/ContactEdt.h"

#include "CardPageParts.h"
#include "zarn/base/GridUtil.h"
#include "zarn/ui/DataControls.h"
#include "zarn/ui/Prompt.h"

#include <QVBoxLayout>

namespace zarn::cm {

using namespace cardparts;

// Builds the grid without opening the query, which openGroups() does. A double click toggles the
// current group, and the event filter lets the card see the grid's events before the grid does.
void TfrmContactEdt::buildGroupsPage(QWidget *page)
{
    auto *l = static_cast<QVBoxLayout *>(page->layout());
    auto *grid = makeGrid(groups_.get(), QStringLiteral("Groups"), QStringLiteral("grdGroups"), page);
    InstallGridPaint(grid);
    grids_.insert(int(CardPage::Groups), grid);
    grid->installEventFilter(this);
    l->addWidget(grid, 1);
    connect(grid, &QAbstractItemView::doubleClicked, this, [this] { ui::runGuarded([this] { ToggleGroup(); }); });
}

// Reads the groups afresh and then sets the titles and the two columns shown. It needs the grid
// that buildGroupsPage() put in grids_.
void TfrmContactEdt::openGroups()
{
    groups_->close();
    groups_->open();
    if (db::Field *f = groups_->findField(QStringLiteral("DESCRIPT")))
        f->displayLabel = QStringLiteral("Group");
    if (db::Field *f = groups_->findField(QStringLiteral("TICKED")))
        f->displayLabel = QStringLiteral("Member");
    grids_.value(int(CardPage::Groups))->dataSetModel()->setColumns({QStringLiteral("DESCRIPT"), QStringLiteral("TICKED")});
}

void TfrmContactEdt::ToggleGroup()
{
    const QString id = CurrentID();
    // A toggle needs both someone chosen in the list and a current group row; without either
    // nothing is changed.
    if (id.isEmpty() || !pageRows(CardPage::Groups))
        return;
    dm_.ToggleGroup(id, (*groups_)[QStringLiteral("GROUP")].asLargeInt());
    // The tick is read back from the database and not flipped on the screen. The flag is set last,
    // so it is not reached if an earlier step throws.
    groups_->refresh();
    groupsChanged_ = true;
}

} // namespace zarn::cm

/*
 * Lets the user give every row of a caller's work table a stock location before the rows are used.
 * The constructor fills in the default location where the item has a stock record there, and the
 * grid then shows the table itself, so picks are posted straight into it. PickLocation changes the
 * current row through SetLocation, and done refuses an accept until AllLocated finds no row
 * without a location. Cancel doesn't take back what was posted; the result of SelectStockLocations
 * tells the caller whether to use the rows.
 */
#include "zarn/orders/NewInvSetItemLocs.h"

#include "zarn/base/TblSys.h"
#include "zarn/common/Messages.h"
#include "zarn/db/Query.h"
#include "zarn/picklists/LocationPresetKitPicks.h"
#include "zarn/ui/DataControls.h"
#include "zarn/ui/DataSetModel.h"
#include "zarn/ui/Prompt.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QVBoxLayout>

namespace zarn::orders {

TfrmNewInvSetItemLocs::TfrmNewInvSetItemLocs(db::ConnectionPtr con, db::DataSet &workTable, QWidget *parent)
    : QDialog(parent), con_(std::move(con)), work_(workTable)
{
    setObjectName(QStringLiteral("frmNewInvSetItemLocs"));
    setWindowTitle(QStringLiteral("Select Stock Locations"));
    db::Query locs(con_, QStringLiteral("SELECT ID, ShortName, DefaultLoc FROM ItemLocations"));
    int defaultLoc = 0;
    // One pass collects the short names by ID and finds the default location. If several rows are
    // flagged as default the first one read wins, and 0 stands for no default, which skips the
    // prefill below.
    for (locs.open(); !locs.eof(); locs.next()) {
        shortNames_.insert(locs[QStringLiteral("ID")].asInteger(), locs[QStringLiteral("ShortName")].asString());
        if (locs[QStringLiteral("DefaultLoc")].asBoolean() && defaultLoc == 0)
            defaultLoc = locs[QStringLiteral("ID")].asInteger();
    }
    if (db::Field *f = work_.findField(QStringLiteral("ItemLoc"))) {
        f->displayLabel = LoadZarnResString(3131);
        f->onGetText = [this](const db::Field &fld) { return fld.isNull() ? QString() : shortNames_.value(fld.asInteger()); };
    }
    // Rows whose item is stocked at the default location start there.
    if (defaultLoc != 0) {
        db::Query stocked(con_, QStringLiteral("SELECT COUNT(*) Qty FROM ItemDet WHERE Item = :Item AND ItemLoc = :Loc"));
        for (work_.first(); !work_.eof(); work_.next()) {
            // One query object serves all rows, so it is closed before it gets the next item's
            // parameters.
            stocked.close();
            stocked.setParam(QStringLiteral("Item"), work_[QStringLiteral("Item")].value());
            stocked.setParam(QStringLiteral("Loc"), defaultLoc);
            stocked.open();
            // COUNT gives one row even when nothing matches, so the value can be read without
            // testing for the end. Items with no record at the default location keep the ItemLoc
            // they came with.
            if (stocked[QStringLiteral("Qty")].asInteger() > 0) {
                work_.edit();
                work_[QStringLiteral("ItemLoc")].setAsInteger(defaultLoc);
                work_.post();
            }
        }
    }
    // The prefill loop ends past the last row; going back gives the grid and PickLocation a
    // current record.
    work_.first();

    auto *main = new QVBoxLayout(this);
    dbgItems = new ui::DBGrid(&work_, windowTitle(), this);
    dbgItems->dataSetModel()->setColumns({QStringLiteral("Item"), QStringLiteral("ItemLoc"), QStringLiteral("Desc"), QStringLiteral("Qty")});
    // ItemLoc holds an ID shown as a name, so cells aren't typed into. A double click opens the
    // location picker instead.
    dbgItems->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Section 2 is Desc in the column list set above; reordering those columns means changing this
    // number as well.
    dbgItems->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch);
    main->addWidget(dbgItems);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    bbnPick = new QPushButton(LoadZarnResString(2002), this);
    bbnPick->setObjectName(QStringLiteral("bbnPick"));
    bbnOK = new QPushButton(LoadZarnResString(2000), this);
    bbnOK->setObjectName(QStringLiteral("bbnOK"));
    bbnCancel = new QPushButton(LoadZarnResString(2001), this);
    bbnCancel->setObjectName(QStringLiteral("bbnCancel"));
    buttons->addWidget(bbnPick);
    buttons->addWidget(bbnOK);
    buttons->addWidget(bbnCancel);
    main->addLayout(buttons);
    connect(bbnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(bbnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(bbnPick, &QPushButton::clicked, this, &TfrmNewInvSetItemLocs::PickLocation);
    connect(dbgItems, &QAbstractItemView::doubleClicked, this, &TfrmNewInvSetItemLocs::PickLocation);
    resize(560, 300);
}

// Writes to whichever record of the work table is current, then reloads the grid's model so the
// new name shows.
void TfrmNewInvSetItemLocs::SetLocation(int itemLoc)
{
    work_.edit();
    work_[QStringLiteral("ItemLoc")].setAsInteger(itemLoc);
    work_.post();
    dbgItems->dataSetModel()->reload();
}

// Serves the Pick button and the double click. The picker gets the row's present location in loc,
// and the row is changed only when the picker reports a choice.
void TfrmNewInvSetItemLocs::PickLocation()
{
    if (work_.isEmpty())
        return;
    const QString item = work_[QStringLiteral("Item")].asString();
    int loc = work_[QStringLiteral("ItemLoc")].asInteger();
    // An item without stock rows may go to any location.
    db::Query rows(con_, QStringLiteral("SELECT COUNT(*) Qty FROM ItemDet WHERE Item = :Item"));
    rows.setParam(QStringLiteral("Item"), item);
    rows.open();
    // The number of stock records decides which picker runs: one tied to the item, or the general
    // one over the locations.
    const bool picked = rows[QStringLiteral("Qty")].asInteger() > 0 ? picklists::CallPickLocation(item, con_, loc, true)
                                                                     : picklists::CallPickLocation(con_, loc, QString());
    if (picked)
        SetLocation(loc);
}

// Null and 0 both count as not located. The loop stops at the first such row, and the bookmark
// puts the user's row back in either case. An empty table counts as fully located.
bool TfrmNewInvSetItemLocs::AllLocated()
{
    const db::Bookmark here = work_.bookmark();
    bool all = true;
    for (work_.first(); !work_.eof() && all; work_.next())
        all = !work_[QStringLiteral("ItemLoc")].isNull() && work_[QStringLiteral("ItemLoc")].asInteger() != 0;
    work_.gotoBookmark(here);
    return all;
}

// QDialog sends both accept and reject through done, so the check here covers every way of
// accepting. Returning without calling the base class keeps the form open, with the first row
// current. A cancel isn't checked.
void TfrmNewInvSetItemLocs::done(int result)
{
    if (result == QDialog::Accepted && !AllLocated()) {
        ui::showMessage(ui::MessageKind::Error, -1, QStringLiteral("Please select a Location for all the Stock Items."));
        work_.first();
        return;
    }
    QDialog::done(result);
}

bool SelectStockLocations(db::DataSet &workTable)
{
    TdmSys *dm = dmSys();
    // Uses the program's main connection, or the work table's own when there is no system module.
    TfrmNewInvSetItemLocs form(dm ? dm->MainCon() : workTable.connectionPtr(), workTable);
    return ui::prompter().runModal(form) == QDialog::Accepted;
}

} // namespace zarn::orders

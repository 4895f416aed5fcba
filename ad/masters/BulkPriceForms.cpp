/*
 * Builds the window that changes prices, costs and descriptions of many items at once, with
 * variants that choose items by name, vendor or class. A variant supplies its filter through
 * FilterLines; BuildQueries joins that to the item type and lists the matching families, and
 * ShowFamily lists the items of one family. Ticks are kept in selection_ and typed values in
 * values_, while the grids and boxes only display them. The filter text saved by BuildQueries is
 * used again for the item queries, so families and items follow the same conditions. UpdateActions
 * is called after state changes and decides when Run is allowed; actRunExecute then hands the
 * selection, the values and the ticked columns to RunBulkPriceUpdate.
 */
#include "BulkGrid.h"
#include "MasterText.h"
#include "zarn/ad/BulkItemForms.h"

#include "zarn/base/Calc.h"
#include "zarn/base/KvoUtil.h"
#include "zarn/base/SmallDialogs.h"
#include "zarn/base/StrUtil.h"
#include "zarn/base/TblSys.h"
#include "zarn/common/Messages.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/LikePattern.h"
#include "zarn/db/Query.h"
#include "zarn/picklists/CustomerVendorPicks.h"
#include "zarn/reportcontrols/KvoRptChoice.h"
#include "zarn/ui/Prompt.h"

#include <QAction>
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace zarn::ad {

using masters::s;

namespace {

// Grid column that carries the tick. It must match the position of the empty last heading given to
// makeGrid: the items grid has two data columns before it, the families grid one.
constexpr int kItemTick = 2;
constexpr int kFamilyTick = 1;

// An amount that was never entered shows as blank, which keeps it apart from an entered zero.
// UpdateActions relies on blank text to hold Run back.
QString amountText(const std::optional<Money> &m) { return m ? m->toString(2) : QString(); }

} // namespace

// ---- base ------------------------------------------------------------------

TfrmBulkItemBase::TfrmBulkItemBase(db::ConnectionPtr con, QWidget *parent) : QWidget(parent), con_(std::move(con))
{
    // Closing the form deletes it, and actOK does nothing but close, so the form has to be created
    // with new and must not be used after it closes.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(s("Bulk Price Update"));
    auto *root = new QVBoxLayout(this);
    pgcMain = new QTabWidget(this);
    root->addWidget(pgcMain);
    tsPrices = new QWidget;
    tsPrices->setObjectName(s("tsPrices"));
    tsItems = new QWidget;
    tsItems->setObjectName(s("tsItems"));
    pgcMain->addTab(tsPrices, s("Prices"));
    pgcMain->addTab(tsItems, s("Items"));

    // Prices page: change kind, item type, the variant's filters, columns
    // and the New Values.
    auto *prices = new QHBoxLayout(tsPrices);
    auto *left = new QVBoxLayout;
    prices->addLayout(left);
    rgChangeType = new QGroupBox(s("Change as"), tsPrices);
    auto *ct = new QVBoxLayout(rgChangeType);
    // The position of a caption is cast straight to ChangeKind in the handler below, so this order
    // has to follow the order of the enum.
    const char *kinds[] = {"Percentage", "Dollar Amount", "Set Amount"};
    for (int i = 0; i < 3; ++i) {
        rbChange[std::size_t(i)] = new QRadioButton(QLatin1String(kinds[i]), rgChangeType);
        rbChange[std::size_t(i)]->setObjectName(s("rbChange") + QString::number(i));
        ct->addWidget(rbChange[std::size_t(i)]);
        connect(rbChange[std::size_t(i)], &QRadioButton::toggled, this, [this, i](bool on) {
            // A switch between two radio buttons fires toggled twice, off for the old one and on
            // for the new one. Only the second may set the kind.
            if (on)
                SetChangeKind(ChangeKind(i));
        });
    }
    // This runs SetChangeKind at once, before the value boxes exist; refreshValues detects that
    // and returns early.
    rbChange[0]->setChecked(true);
    // Set Amount is hidden by default. The by-name and by-vendor variants show it again and start
    // on it.
    rbChange[2]->hide();
    left->addWidget(rgChangeType);
    rgWhat = new QGroupBox(s("Item Type"), tsPrices);
    auto *wt = new QVBoxLayout(rgWhat);
    const char *whats[] = {"All", "Products Only", "Stock Only"};
    for (int i = 0; i < 3; ++i) {
        rbWhat[std::size_t(i)] = new QRadioButton(QLatin1String(whats[i]), rgWhat);
        rbWhat[std::size_t(i)]->setObjectName(s("rbWhat") + QString::number(i));
        wt->addWidget(rbWhat[std::size_t(i)]);
    }
    rbWhat[0]->setChecked(true);
    // Connected only after the first button is checked. Otherwise that check would run
    // BuildQueries while the grids and the variant's filter controls do not exist yet.
    for (int i = 0; i < 3; ++i)
        connect(rbWhat[std::size_t(i)], &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                BuildQueries();
        });
    left->addWidget(rgWhat);
    gbFilters = new QGroupBox(tsPrices);
    // Left empty here; the constructor of each variant adds its own filter controls to this
    // layout.
    filterLayout_ = new QVBoxLayout(gbFilters);
    left->addWidget(gbFilters);
    left->addStretch();

    auto *cols = new QGroupBox(s("Update Only These"), tsPrices);
    auto *cl = new QVBoxLayout(cols);
    clbPrices = new QListWidget(cols);
    clbPrices->setObjectName(s("clbPrices"));
    clbPrices->setAccessibleName(cols->title());
    for (int c = 0; c < kBulkColumns; ++c) {
        auto *it = new QListWidgetItem(BulkColumnCaption(c), clbPrices);
        it->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
        it->setCheckState(Qt::Unchecked);
    }
    cl->addWidget(clbPrices);
    prices->addWidget(cols);
    // Connected after the list is filled, because setting flags and check states also raises
    // itemChanged and columnChanged needs the value boxes made further down.
    connect(clbPrices, &QListWidget::itemChanged, this, [this] { columnChanged(); });

    gbNewValues = new QGroupBox(s("New Values"), tsPrices);
    auto *nv = new QGridLayout(gbNewValues);
    const char *heads[] = {"Description", "Price", "True Cost", "Buffered Cost"};
    for (int g = 0; g < 4; ++g)
        nv->addWidget(new QLabel(QLatin1String(heads[g]), gbNewValues), 0, g + 1);
    for (int l = 0; l < 5; ++l)
        nv->addWidget(new QLabel(QLatin1Char(char('A' + l)) + s(" :"), gbNewValues), l + 1, 0);
    nv->addWidget(new QLabel(s("Min :"), gbNewValues), 6, 0);
    // Columns are numbered five to a group, levels A to E, and the groups follow the order of the
    // headings. Column 7 gives row 7 % 5 + 1 = 3 and grid column 7 / 5 + 1 = 2, which is level C
    // under Price. The minimum stands alone in row 6, also under Price.
    for (int c = 0; c < kBulkColumns; ++c) {
        auto *ed = new QLineEdit(gbNewValues);
        ed->setObjectName(s("edValue") + QString::number(c));
        edValues[std::size_t(c)] = ed;
        if (c == kBulkMinimum)
            nv->addWidget(ed, 6, 2);
        else
            nv->addWidget(ed, c % 5 + 1, c / 5 + 1);
        if (BulkIsDescription(c))
            ed->setMaxLength(35);
        else
            ed->setAlignment(Qt::AlignRight);
        // Boxes start hidden, in step with the unticked column list; columnChanged shows a box
        // when its column is ticked.
        ed->hide();
        connect(ed, &QLineEdit::editingFinished, this, [this, c] { EnterValue(c); });
        connect(ed, &QLineEdit::textChanged, this, [this] { UpdateActions(); });
        if (!BulkIsDescription(c)) {
            // F5: the desk calculator on the value, the rounded result back.
            bulk::onKey(ed, Qt::Key_F5, [this, ed, c] {
                // setText does not raise editingFinished, so EnterValue is called directly to
                // store the calculated amount.
                QString result;
                if (CalcCellText(ed->text(), true, result, con_)) {
                    ed->setText(result);
                    EnterValue(c);
                }
            });
        }
    }
    prices->addWidget(gbNewValues);

    // Items page: the families and the items that will be updated.
    auto *items = new QHBoxLayout(tsItems);
    auto *gf = new QGroupBox(s("Families"), tsItems);
    auto *gfl = new QVBoxLayout(gf);
    dbgFamilies = bulk::makeGrid({LoadZarnResString(3162), QString()}, gf);
    dbgFamilies->setObjectName(s("dbgFamilies"));
    dbgFamilies->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    gfl->addWidget(dbgFamilies);
    items->addWidget(gf);
    auto *gi = new QGroupBox(s("Items that will be updated"), tsItems);
    auto *gil = new QVBoxLayout(gi);
    dbgItems = bulk::makeGrid({LoadZarnResString(3008), LoadZarnResString(3037), QString()}, gi);
    dbgItems->setObjectName(s("dbgItems"));
    dbgItems->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    gil->addWidget(dbgItems);
    items->addWidget(gi, 2);
    // Moving to another family row reloads the items grid. The ticks survive the move because they
    // are held in selection_ and not in the grid.
    connect(dbgFamilies, &QTableWidget::currentCellChanged, this, [this](int row) { ShowFamily(row); });
    connect(dbgItems, &QTableWidget::cellDoubleClicked, this, [this](int row) { ToggleItem(row); });
    bulk::onKey(dbgItems, Qt::Key_Space, [this] { ToggleItem(dbgItems->currentRow()); });

    // An action given a grid appears in that grid's context menu, since both grids use
    // ActionsContextMenu. One without a grid belongs to the form itself.
    const auto action = [this](const QString &name, const QString &text, QWidget *on, auto slot) {
        auto *a = new QAction(text, this);
        a->setObjectName(name);
        connect(a, &QAction::triggered, this, slot);
        if (on)
            on->addAction(a);
        else
            addAction(a);
        return a;
    };
    dbgItems->setContextMenuPolicy(Qt::ActionsContextMenu);
    dbgFamilies->setContextMenuPolicy(Qt::ActionsContextMenu);
    actItemsAll = action(s("actItemsAll"), s("All"), dbgItems, [this] { ItemsAll(); });
    actItemsNone = action(s("actItemsNone"), s("None"), dbgItems, [this] { ItemsNone(); });
    actDetails = action(s("actDetails"), s("Details"), dbgItems, [this] {
        const int r = dbgItems->currentRow();
        // The current row may be -1 when the grid is empty, so it is checked before it is used as
        // an index. runGuarded is needed because the details dialog throws when the item is no
        // longer found.
        if (r >= 0 && r < itemCodes_.size())
            ui::runGuarded([&] { ShowPriceUpdateDetails(itemCodes_[r]); });
    });
    actFamiliesAll = action(s("actFamiliesAll"), s("All"), dbgFamilies, [this] { FamiliesAll(); });
    actFamiliesNone = action(s("actFamiliesNone"), s("None"), dbgFamilies, [this] { FamiliesNone(); });
    // UpdateActions takes the existence of actRun as the sign that the form is ready, yet it also
    // uses actClear. Nothing that calls it may come between these two lines.
    actRun = action(s("actRun"), LoadZarnResString(2024), nullptr, [this] { actRunExecute(); });
    actClear = action(s("actClear"), LoadZarnResString(2033), nullptr, [this] { actClearExecute(); });
    actOK = action(s("actOK"), LoadZarnResString(2000), nullptr, [this] { close(); });

    auto *buttons = new QHBoxLayout;
    root->addLayout(buttons);
    const auto button = [&](const QString &name, QAction *a, const QString &text) {
        auto *b = new QPushButton(text, this);
        b->setObjectName(name);
        buttons->addWidget(b);
        if (a) {
            connect(b, &QPushButton::clicked, a, &QAction::trigger);
            // The button copies the enabled state of its action whenever the action changes. The
            // buttons must therefore be wired before the UpdateActions call at the end of the
            // constructor, or they would miss the first disabling.
            connect(a, &QAction::changed, b, [a, b] { b->setEnabled(a->isEnabled()); });
        }
        return b;
    };
    buttons->addStretch();
    bbnOK = button(s("bbnOK"), actOK, LoadZarnResString(2000));
    bbnRun = button(s("bbnRun"), actRun, LoadZarnResString(2024));
    bbnClear = button(s("bbnClear"), actClear, LoadZarnResString(2033));
    bbnHelp = button(s("bbnHelp"), nullptr, LoadZarnResString(2003));
    bbnHelp->setEnabled(false);
    connect(pgcMain, &QTabWidget::currentChanged, this, [this] { UpdateActions(); });
    UpdateActions();
}

TfrmBulkItemBase::~TfrmBulkItemBase() = default;

// The variants call this as the last step of their constructors, when their filter controls are in
// place, so that the form starts with empty lists and no selection.
void TfrmBulkItemBase::layOut()
{
    resize(860, 460);
    CloseFamilies();
}

// Treats Set Amount as Dollar Amount, so a variant that offers Set Amount overrides this and
// passes the kind through unchanged.
Money TfrmBulkItemBase::NewPrice(Money change, Money old)
{
    // The base offers the percentage and the dollar amount only.
    const ChangeKind kind = values_.kind() == ChangeKind::SetAmount ? ChangeKind::DollarAmount : values_.kind();
    return zarn::ad::NewPrice(kind, change, old);
}

// Adds a variant's SQL conditions and their parameters. Returning false means the filter is not
// filled in yet, and BuildQueries then leaves the lists empty instead of listing every item.
bool TfrmBulkItemBase::FilterLines(QStringList &, db::Params &) { return true; }

QStringList TfrmBulkItemBase::typeLines() const
{
    // Falls back to 0, the All choice, if no button is checked.
    int what = 0;
    for (int i = 0; i < 3; ++i)
        if (rbWhat[std::size_t(i)]->isChecked())
            what = i;
    return {s("AND I.Type IN (") + BulkTypeCodes(what) + s(")")};
}

// Rebuilds the family list from the current filter. Everything ticked before is dropped first, so
// the selection cannot hold items that the new filter excludes.
void TfrmBulkItemBase::BuildQueries()
{
    CloseFamilies();
    QStringList lines;
    db::Params params;
    if (!FilterLines(lines, params))
        return;
    // Kept for ShowFamily and FamiliesAll. They must use the same conditions, or the item lists
    // would not agree with the quantities and families found here.
    filterSql_ = lines + typeLines();
    filterParams_ = params;
    QStringList sql{s("SELECT COUNT(*) Qty, SortKey"), s("FROM Item I"), s("WHERE DiscontD = FALSE"),
                    s("AND I.UseXL = False"), s("AND I.PopUp = False")};
    sql << filterSql_ << s("GROUP BY SortKey") << s("ORDER BY SortKey");
    db::Query q(con_, sql.join(QLatin1Char('\n')));
    for (auto it = params.cbegin(); it != params.cend(); ++it)
        q.setParam(it.key(), it.value());
    q.open();
    QList<QStringList> rows;
    for (q.first(); !q.eof(); q.next()) {
        // The key is stored exactly as read, because it goes back into queries as :SortKey and is
        // compared in familyOf. Trimming and mixed case are for display only.
        familyKeys_ << q[s("SortKey")].asString();
        rows << QStringList{MixedCase(familyKeys_.last().trimmed()), QString()};
    }
    bulk::fillGrid(dbgFamilies, rows, kFamilyTick);
    if (!familyKeys_.isEmpty()) {
        // The grid signals only a change of current cell, so ShowFamily is also called directly to
        // be sure that the first family's items are loaded.
        dbgFamilies->setCurrentCell(0, 0);
        ShowFamily(0);
    }
    UpdateActions();
}

// Empties the items grid only. The families, the saved filter and selection_ stay as they are.
void TfrmBulkItemBase::CloseItems()
{
    itemCodes_.clear();
    bulk::fillGrid(dbgItems, {});
    UpdateActions();
}

void TfrmBulkItemBase::CloseFamilies()
{
    // Closing the family list empties the selection.
    familyKeys_.clear();
    // The lists are emptied before the grid is refilled. If the refill signals a row change,
    // ShowFamily then finds no key for the row and runs no query.
    selection_.clear();
    filterSql_.clear();
    bulk::fillGrid(dbgFamilies, {});
    CloseItems();
}

// Returns an empty string when no valid row is current; ToggleItem and ItemsAll take that as
// nothing to do.
QString TfrmBulkItemBase::currentFamily() const
{
    const int r = dbgFamilies->currentRow();
    return r >= 0 && r < familyKeys_.size() ? familyKeys_[r] : QString();
}

void TfrmBulkItemBase::ShowFamily(int row)
{
    itemCodes_.clear();
    if (row < 0 || row >= familyKeys_.size()) {
        CloseItems();
        return;
    }
    QStringList sql{s("SELECT I.Item, I.[Desc]"), s("FROM Item I"), s("WHERE DiscontD = FALSE"), s("AND SortKey = :SortKey"),
                    s("AND I.UseXL = False"), s("AND I.PopUp = False")};
    sql << filterSql_ << s("ORDER BY I.[Desc], I.Item");
    db::Query q(con_, sql.join(QLatin1Char('\n')));
    for (auto it = filterParams_.cbegin(); it != filterParams_.cend(); ++it)
        q.setParam(it.key(), it.value());
    q.setParam(s("SortKey"), familyKeys_[row]);
    q.open();
    QList<QStringList> rows;
    for (q.first(); !q.eof(); q.next()) {
        // itemCodes_ runs parallel to the grid rows, so a row number serves as an index into it.
        // The codes keep their padding, and only the displayed text is trimmed.
        itemCodes_ << q[s("Item")].asString();
        rows << QStringList{itemCodes_.last().trimmed(), q[s("Desc")].asString(), QString()};
    }
    bulk::fillGrid(dbgItems, rows, kItemTick);
    if (!rows.isEmpty())
        dbgItems->setCurrentCell(0, 0);
    refreshItemTicks();
    UpdateActions();
}

// The pointer refers to an element inside selection_, so it is good only until the list is next
// appended to or has entries removed. Null means that no item of the family is ticked.
BulkFamily *TfrmBulkItemBase::familyOf(const QString &sortKey)
{
    for (BulkFamily &f : selection_)
        if (f.sortKey == sortKey)
            return &f;
    return nullptr;
}

void TfrmBulkItemBase::ToggleItem(int row)
{
    const QString family = currentFamily();
    if (row < 0 || row >= itemCodes_.size() || family.isEmpty())
        return;
    const QString code = itemCodes_[row];
    BulkFamily *f = familyOf(family);
    if (f && f->items.contains(code)) {
        f->items.removeAll(code);
        // A family stays in selection_ only while it has at least one item. With just item X
        // ticked, toggling X empties the list and the family goes too, which clears its tick and
        // lets UpdateActions judge by selection_ being empty.
        if (f->items.isEmpty())
            selection_.removeIf([&](const BulkFamily &x) { return x.sortKey == family; });
    } else {
        if (!f) {
            selection_.append({family, {}});
            // Taken after the append, since growing the list may move its elements.
            f = &selection_.last();
        }
        f->items << code;
    }
    refreshItemTicks();
    refreshFamilyTicks();
    UpdateActions();
}

void TfrmBulkItemBase::ItemsAll()
{
    const QString family = currentFamily();
    if (family.isEmpty() || itemCodes_.isEmpty())
        return;
    BulkFamily *f = familyOf(family);
    if (!f) {
        selection_.append({family, {}});
        f = &selection_.last();
    }
    // Adds only the codes not yet present, so items ticked one by one earlier do not appear twice
    // and would not be updated twice.
    for (const QString &c : itemCodes_)
        if (!f->items.contains(c))
            f->items << c;
    refreshItemTicks();
    refreshFamilyTicks();
    UpdateActions();
}

void TfrmBulkItemBase::ItemsNone()
{
    const QString family = currentFamily();
    selection_.removeIf([&](const BulkFamily &x) { return x.sortKey == family; });
    refreshItemTicks();
    refreshFamilyTicks();
    UpdateActions();
}

// Selects every item of every listed family, including families never opened, by running one query
// per family with the same conditions as ShowFamily. Earlier partial ticks are replaced by full
// ones.
void TfrmBulkItemBase::FamiliesAll()
{
    if (familyKeys_.isEmpty())
        return;
    selection_.clear();
    for (const QString &family : familyKeys_) {
        QStringList sql{s("SELECT I.Item"), s("FROM Item I"), s("WHERE DiscontD = FALSE"), s("AND SortKey = :SortKey"),
                        s("AND I.UseXL = False"), s("AND I.PopUp = False")};
        sql << filterSql_ << s("ORDER BY I.[Desc], I.Item");
        db::Query q(con_, sql.join(QLatin1Char('\n')));
        for (auto it = filterParams_.cbegin(); it != filterParams_.cend(); ++it)
            q.setParam(it.key(), it.value());
        q.setParam(s("SortKey"), family);
        q.open();
        BulkFamily f{family, {}};
        for (q.first(); !q.eof(); q.next())
            f.items << q[s("Item")].asString();
        // Items may have changed since the family list was read, so a family that now returns none
        // is left out to keep empty families out of selection_.
        if (!f.items.isEmpty())
            selection_ << f;
    }
    refreshItemTicks();
    refreshFamilyTicks();
    UpdateActions();
}

void TfrmBulkItemBase::FamiliesNone()
{
    selection_.clear();
    refreshItemTicks();
    refreshFamilyTicks();
    UpdateActions();
}

// A family tick means that at least one of its items is chosen, not that all of them are.
void TfrmBulkItemBase::refreshFamilyTicks()
{
    for (int r = 0; r < familyKeys_.size(); ++r)
        bulk::setTick(dbgFamilies, r, kFamilyTick, familyOf(familyKeys_[r]) != nullptr);
}

void TfrmBulkItemBase::refreshItemTicks()
{
    const BulkFamily *f = familyOf(currentFamily());
    for (int r = 0; r < itemCodes_.size(); ++r)
        bulk::setTick(dbgItems, r, kItemTick, f && f->items.contains(itemCodes_[r]));
}

bool TfrmBulkItemBase::ColumnTicked(int column) const
{
    return clbPrices->item(column)->checkState() == Qt::Checked;
}

void TfrmBulkItemBase::SetColumnTicked(int column, bool ticked)
{
    clbPrices->item(column)->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
}

// Unticking a column hides its box but does not erase the value. It comes back when the column is
// ticked again, and actRunExecute passes on ticked columns only.
void TfrmBulkItemBase::columnChanged()
{
    for (int c = 0; c < kBulkColumns; ++c)
        edValues[std::size_t(c)]->setVisible(ColumnTicked(c));
    UpdateActions();
}

// Stores one box in values_ and then redraws the boxes from there. If storing throws, runGuarded
// deals with the exception and the redraw brings back the value that was last stored.
void TfrmBulkItemBase::EnterValue(int column)
{
    QLineEdit *ed = edValues[std::size_t(column)];
    // Leaving a box without a change ends here. The text is compared as well because setText, as
    // used by the calculator key, clears the modified flag.
    if (!ed->isModified() && ed->text() == (BulkIsDescription(column) ? values_.description(column)
                                                                        : amountText(values_.amount(column))))
        return;
    ed->setModified(false);
    ui::runGuarded([&] {
        if (BulkIsDescription(column))
            values_.SetDescription(column, ed->text());
        else
            values_.SetAmountText(column, ed->text());
    });
    refreshValues();
}

void TfrmBulkItemBase::refreshValues()
{
    // The boxes are created in ascending order, so the last one exists only when all the others
    // do.
    if (!edValues[kBulkColumns - 1])
        return; // still being built
    for (int c = 0; c < kBulkColumns; ++c) {
        QLineEdit *ed = edValues[std::size_t(c)];
        // Without the block each setText would run UpdateActions while the boxes are half
        // refreshed; one call after the loop is enough.
        const QSignalBlocker block(ed);
        ed->setText(BulkIsDescription(c) ? values_.description(c) : amountText(values_.amount(c)));
    }
    UpdateActions();
}

void TfrmBulkItemBase::SetChangeKind(ChangeKind kind)
{
    values_.SetKind(kind);
    // Blocked so that checking the button from here does not call SetChangeKind again through its
    // toggled handler.
    const QSignalBlocker b(rbChange[std::size_t(int(kind))]);
    rbChange[std::size_t(int(kind))]->setChecked(true);
    refreshValues();
}

void TfrmBulkItemBase::UpdateActions()
{
    if (!actRun)
        return;
    bool anyColumn = false, allFilled = true;
    for (int c = 0; c < kBulkColumns; ++c)
        if (ColumnTicked(c)) {
            anyColumn = true;
            if (edValues[std::size_t(c)]->text().trimmed().isEmpty())
                allFilled = false;
        }
    // Run needs the Items page in front, at least one chosen item, at least one ticked column and
    // text in each ticked box. With two columns ticked and one box filled, it stays disabled.
    actRun->setEnabled(pgcMain->currentWidget() == tsItems && !selection_.isEmpty() && anyColumn && allFilled);
    actClear->setEnabled(pgcMain->currentWidget() == tsPrices);
    const bool items = !itemCodes_.isEmpty();
    actItemsAll->setEnabled(items);
    actItemsNone->setEnabled(items);
    actDetails->setEnabled(items);
    actFamiliesAll->setEnabled(!familyKeys_.isEmpty());
    actFamiliesNone->setEnabled(!selection_.isEmpty());
}

void TfrmBulkItemBase::actClearExecute()
{
    if (!actClear->isEnabled())
        return;
    if (!ui::confirm(-1, s("Are you sure you want to clear the New Values?")))
        return;
    values_.ClearAmounts();
    refreshValues();
}

void TfrmBulkItemBase::actRunExecute()
{
    // Whatever a box holds that has not been stored yet is stored first.
    for (int c = 0; c < kBulkColumns; ++c)
        if (ColumnTicked(c))
            EnterValue(c);
    // Storing may have put a refused entry back to blank, so the conditions for Run are worked out
    // again before anything is updated.
    UpdateActions();
    if (!actRun->isEnabled())
        return;
    QList<int> shown;
    for (int c = 0; c < kBulkColumns; ++c)
        if (ColumnTicked(c))
            shown << c;
    PleaseWait(LoadZarnResString(5371, {50}));
    try {
        RunBulkPriceUpdate(con_, selection_, values_, shown);
    } catch (const std::exception &e) {
        // The wait notice is ended before the error is shown, and again on the normal path below,
        // so neither way out leaves it standing.
        PleaseWaitEnd();
        ui::showError(e);
        return;
    }
    PleaseWaitEnd();
    ui::showMessage(ui::MessageKind::Info, 5045, LoadZarnResString(5045));
}

// ---- by family -------------------------------------------------------------

namespace {

void fillClasses(db::Connection &con, reportcontrols::TKvoRptAllCmb *cmb)
{
    // Query takes a shared connection pointer, so the connection passed in must already be owned
    // by one, as con_ is.
    db::Query q(con.shared_from_this(), s("SELECT CLASS, CLASSDESC FROM ITEMCLASS ORDER BY CLASS"));
    q.open();
    for (q.first(); !q.eof(); q.next())
        cmb->AddItem(q[s("CLASSDESC")].asString(), q[s("CLASS")].asString());
    cmb->SetAllCaption(s("Classes"));
    cmb->SetAllChecked(true);
}

bool classLine(reportcontrols::TKvoRptAllCmb *cmb, QStringList &lines, db::Params &params)
{
    // The class is an optional restriction. With All checked, or no class picked, no condition is
    // added and the result is still true, so the list is built for all classes.
    if (cmb->GetAllChecked() || cmb->GetKey().isEmpty())
        return true;
    lines << s("AND I.Class = :Class");
    params.insert(s("Class"), cmb->GetKey());
    return true;
}

} // namespace

TfrmBulkItemUpdate::TfrmBulkItemUpdate(db::ConnectionPtr con, QWidget *parent) : TfrmBulkItemBase(std::move(con), parent)
{
    setObjectName(s("BulkItemUpdate"));
    setWindowTitle(s("Bulk Price Update"));
    rbChange[2]->show();
    gbFilters->setTitle(s("Items Like"));
    edLike = new QLineEdit(gbFilters);
    edLike->setObjectName(s("edLike"));
    edLike->setMaxLength(35);
    filterLayout_->addWidget(edLike);
    rptItemClass = new reportcontrols::TKvoRptAllCmb(gbFilters);
    rptItemClass->setTitle(s("Item Class"));
    // Filled before OnChange is assigned further down, so setting up the combo does not start the
    // handler.
    fillClasses(*con_, rptItemClass);
    filterLayout_->addWidget(rptItemClass);
    bbnGetItems = new QPushButton(s("&Get Items"), gbFilters);
    bbnGetItems->setObjectName(s("bbnGetItems"));
    filterLayout_->addWidget(bbnGetItems);
    actGetItems = new QAction(s("&Get Items"), this);
    actGetItems->setObjectName(s("actGetItems"));
    addAction(actGetItems);
    connect(actGetItems, &QAction::triggered, this, [this] {
        if (actGetItems->isEnabled())
            BuildQueries();
    });
    connect(bbnGetItems, &QPushButton::clicked, actGetItems, &QAction::trigger);
    connect(edLike, &QLineEdit::textEdited, this, [this](const QString &t) {
        // setText moves the cursor to the end, so the position is put back to let the user type in
        // the middle. It raises textChanged but not textEdited, so this handler does not call
        // itself.
        if (t != t.toUpper()) {
            const int pos = edLike->cursorPosition();
            edLike->setText(t.toUpper());
            edLike->setCursorPosition(pos);
        }
        CloseItems();
    });
    const auto enable = [this] {
        // At least four characters are needed besides outer blanks: OAK leaves Get Items disabled,
        // OAKS enables it.
        actGetItems->setEnabled(edLike->text().trimmed().size() > 3);
        bbnGetItems->setEnabled(actGetItems->isEnabled());
    };
    connect(edLike, &QLineEdit::textChanged, this, enable);
    enable();
    rptItemClass->OnChange = [this](QObject *) { CloseItems(); };
    // The two variants that set amounts start on it.
    rbChange[2]->setChecked(true);
    layOut();
}

Money TfrmBulkItemUpdate::NewPrice(Money change, Money old) { return zarn::ad::NewPrice(values().kind(), change, old); }

bool TfrmBulkItemUpdate::FilterLines(QStringList &lines, db::Params &params)
{
    const QString like = edLike->text().trimmed().toUpper();
    if (like.isEmpty())
        return false;
    lines << s("AND I.SortKey LIKE :Like");
    // Passed as a parameter holding a starts-with pattern, so the typed text never becomes part of
    // the SQL itself.
    params.insert(s("Like"), db::LikePattern::StartsWith(like));
    return classLine(rptItemClass, lines, params);
}

// ---- by vendor -------------------------------------------------------------

TfrmBulkItemUpdateByVendor::TfrmBulkItemUpdateByVendor(db::ConnectionPtr con, QWidget *parent)
    : TfrmBulkItemBase(std::move(con), parent)
{
    setObjectName(s("BulkItemUpdateByVendor"));
    setWindowTitle(s("Bulk Price Update By Vendor"));
    rbChange[2]->show();
    gbFilters->setTitle(s("Vendor"));
    auto *row = new QHBoxLayout;
    row->addWidget(new QLabel(s("ID :"), gbFilters));
    dbedID = new QLineEdit(gbFilters);
    dbedID->setObjectName(s("dbedID"));
    dbedID->setMaxLength(6);
    row->addWidget(dbedID);
    btnPick = new QPushButton(LoadZarnResString(2002), gbFilters);
    btnPick->setObjectName(s("btnPick"));
    // The button must not take the focus. A click would otherwise move it out of the ID box, and
    // the event filter would disable the button before the click arrived.
    btnPick->setFocusPolicy(Qt::NoFocus);
    btnPick->setEnabled(false);
    row->addWidget(btnPick);
    filterLayout_->addLayout(row);
    lblCompany = new QLabel(gbFilters);
    filterLayout_->addWidget(lblCompany);
    rptItemClass = new reportcontrols::TKvoRptAllCmb(gbFilters);
    rptItemClass->setTitle(s("Item Class"));
    fillClasses(*con_, rptItemClass);
    filterLayout_->addWidget(rptItemClass);
    dbedID->installEventFilter(this);
    connect(dbedID, &QLineEdit::editingFinished, this, [this] { EnterVendor(); });
    connect(btnPick, &QPushButton::clicked, this, [this] { actPickExecute(); });
    // A class change rebuilds the list at once here, whereas the by-name form only empties the
    // items and waits for Get Items.
    rptItemClass->OnChange = [this](QObject *) { BuildQueries(); };
    // All value boxes exist by now, so this sets the kind to Set Amount and refreshes them fully.
    rbChange[2]->setChecked(true);
    layOut();
}

bool TfrmBulkItemUpdateByVendor::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == dbedID) {
        if (event->type() == QEvent::FocusIn)
            btnPick->setEnabled(true);
        else if (event->type() == QEvent::FocusOut)
            btnPick->setEnabled(false);
        else if (event->type() == QEvent::MouseButtonDblClick)
            actPickExecute();
    }
    // Events are only observed and then passed on, so the ID box keeps its normal behaviour.
    return TfrmBulkItemBase::eventFilter(watched, event);
}

void TfrmBulkItemUpdateByVendor::EnterVendor()
{
    const QString typed = dbedID->text().trimmed();
    // editingFinished fires on Enter and again when the focus leaves. Without this test the second
    // one would rebuild the list for the same vendor and lose the ticks. The typed ID is put in
    // the form in which vendor_ is held before comparing.
    if (RightJustify(typed.toUpper(), 6) == vendor_ && !vendor_.isEmpty())
        return;
    // Cleared before the check, so that after a failed one FilterLines finds no vendor and a
    // change of class or item type lists nothing.
    vendor_.clear();
    lblCompany->clear();
    if (typed.isEmpty()) {
        CloseFamilies();
        return;
    }
    QString company;
    const bool ok = ui::runGuarded([&] { vendor_ = bulk::checkVendor(*con_, typed, true, &company); });
    if (!ok) {
        CloseFamilies();
        dbedID->selectAll();
        return;
    }
    dbedID->setText(vendor_.trimmed());
    lblCompany->setText(company);
    BuildQueries();
}

void TfrmBulkItemUpdateByVendor::actPickExecute()
{
    QString id = dbedID->text();
    if (picklists::CallVendorPick(con_, id, picklists::TVendorWhat::vwAll)) {
        // Setting the text in code does not raise editingFinished, so the picked vendor is entered
        // explicitly.
        dbedID->setText(id.trimmed());
        EnterVendor();
    }
}

Money TfrmBulkItemUpdateByVendor::NewPrice(Money change, Money old)
{
    return zarn::ad::NewPrice(values().kind(), change, old);
}

bool TfrmBulkItemUpdateByVendor::FilterLines(QStringList &lines, db::Params &params)
{
    if (vendor_.isEmpty())
        return false;
    lines << s("AND I.Vendor = :Vendor");
    params.insert(s("Vendor"), vendor_);
    return classLine(rptItemClass, lines, params);
}

// ---- by class --------------------------------------------------------------

TfrmBulkItemUpdateByClass::TfrmBulkItemUpdateByClass(db::ConnectionPtr con, QWidget *parent)
    : TfrmBulkItemBase(std::move(con), parent)
{
    setObjectName(s("BulkItemUpdateByClass"));
    setWindowTitle(s("Bulk Price Update By Class"));
    gbFilters->setTitle(s("Item Class"));
    auto *row = new QHBoxLayout;
    row->addWidget(new QLabel(s("Class :"), gbFilters));
    cmbClass = new QComboBox(gbFilters);
    cmbClass->setObjectName(s("cmbClass"));
    // The blank first entry has empty data, which FilterLines reads as no class chosen, so the
    // form opens without listing anything.
    cmbClass->addItem(QString(), QString());
    db::Query q(con_, s("SELECT CLASS, CLASSDESC FROM ITEMCLASS ORDER BY CLASS"));
    q.open();
    for (q.first(); !q.eof(); q.next())
        cmbClass->addItem(q[s("CLASSDESC")].asString(), q[s("CLASS")].asString());
    row->addWidget(cmbClass);
    filterLayout_->addLayout(row);
    // Connected after filling, because the first addItem already changes the current index and
    // would start BuildQueries.
    connect(cmbClass, &QComboBox::currentIndexChanged, this, [this] { BuildQueries(); });
    layOut();
}

bool TfrmBulkItemUpdateByClass::FilterLines(QStringList &lines, db::Params &params)
{
    const QString cls = cmbClass->currentData().toString();
    if (cls.isEmpty())
        return false;
    lines << s("AND I.Class = :Class");
    params.insert(s("Class"), cls);
    return true;
}

// ---- details ---------------------------------------------------------------

TfrmPriceUpdateDetails::TfrmPriceUpdateDetails(db::Connection &con, const QString &item, QWidget *parent) : QDialog(parent)
{
    setWindowTitle(s("Price Update Details"));
    // The seven selected columns are read by position and must stay in the order of the labels
    // below. The outer joins keep an item that has no vendor, class or sub class, and those lines
    // then show blank.
    const QVariantList r = con.row(
        s("SELECT I.ITEM, I.[DESC], V.COMPANY, C.CLASSDESC, S.CLASSDESC SUBDESC, I.SORTKEY, I.SORTCOLOUR FROM ITEM I "
          "LEFT OUTER JOIN Vend V ON V.ID = I.VENDOR LEFT OUTER JOIN ITEMCLASS C ON C.CLASS = I.CLASS "
          "LEFT OUTER JOIN SUBCLASS S ON S.SUBCLASS = I.SUBCLASS WHERE I.ITEM = :Item"),
        {{s("Item"), item}});
    // Thrown from the constructor, so the dialog never opens for an item that cannot be found; the
    // caller has to catch it.
    if (r.isEmpty())
        throw EZarnException(6006, {139});
    auto *form = new QFormLayout(this);
    const char *labels[] = {"Item # :", "Description :", "Vendor :", "Class :", "Sub Class :", "Family :", "Colour :"};
    for (int i = 0; i < 7; ++i) {
        QString v = r.value(i).toString();
        if (i == 0)
            v = v.trimmed();
        values[std::size_t(i)] = new QLabel(v, this);
        form->addRow(QLatin1String(labels[i]), values[std::size_t(i)]);
    }
    auto *ok = new QPushButton(LoadZarnResString(2000), this);
    ok->setObjectName(s("bbnOK"));
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    form->addRow(ok);
}

void ShowPriceUpdateDetails(const QString &item)
{
    // Uses the main connection of the system module, not that of the calling form, and returns
    // silently if the module does not exist.
    TdmSys *dm = dmSys();
    if (!dm)
        return;
    // The dialog lives on the stack, which works because it is run modally and is finished before
    // the function returns.
    TfrmPriceUpdateDetails d(*dm->MainCon(), item, ui::dialogOwner());
    ui::prompter().runModal(d);
}

} // namespace zarn::ad

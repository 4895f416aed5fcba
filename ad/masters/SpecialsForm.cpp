/*
 * Builds the two-page dialog that makes sales from ticked items and shows or trims those already
 * in the SALE table. On the New page the entry boxes feed vendor_, start_, end_ and groups_; a new
 * source or date reads available_ again, while a new discount only redraws the preview from it.
 * The grids are drawn from available_, picked_, specials_ and details_ and are matched to them by
 * row number, so a list and its grid have to change together. UpdateActions decides from the same
 * state when Make and Delete are enabled, and both handlers call it again before they write.
 */
#include "BulkGrid.h"
#include "MasterText.h"
#include "zarn/ad/BulkItemForms.h"

#include "zarn/base/Calc.h"
#include "zarn/base/SmallDialogs.h"
#include "zarn/base/TblSys.h"
#include "zarn/common/Messages.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/DataSet.h"
#include "zarn/db/Query.h"
#include "zarn/picklists/CustomerVendorPicks.h"
#include "zarn/ui/DataControls.h"
#include "zarn/ui/Prompt.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace zarn::ad {

using masters::s;

namespace {

// Column 0 holds the description and columns 1 to 5 the levels A to E, which leaves 6 for the
// tick. The headings and the rows built in refreshAvailable have to keep this layout.
constexpr int kPickedColumn = 6;

// No value gives an empty box, so a level not filled in stays distinct from one entered as zero.
QString entryText(const std::optional<Money> &m) { return m ? m->toString(2) : QString(); }

} // namespace

// An invalid date stands for "not entered" throughout the form and shows as an empty string.
QString TfrmSpecials::dateText(const QDate &d) { return d.isValid() ? d.toString(db::shortDateFormat()) : QString(); }

// The result is invalid for blank or unreadable text; callers compare it with the stored date
// before they check it.
QDate TfrmSpecials::typedDate(const QString &text)
{
    const QString t = text.trimmed();
    QDate d = QDate::fromString(t, db::shortDateFormat());
    // The short date format is tried first and wins where both could match; ISO text such as
    // 2031-04-09 is the fallback.
    if (!d.isValid())
        d = QDate::fromString(t, Qt::ISODate);
    return d;
}

// Boxes that start with a choice or a tick receive it before their signals are connected, so no
// handler runs against a half-built form. Keep that order when adding controls.
TfrmSpecials::TfrmSpecials(db::ConnectionPtr con, QWidget *parent) : QDialog(parent), con_(std::move(con))
{
    setObjectName(s("frmSpecials"));
    setWindowTitle(s("Specials / Sales"));
    auto *root = new QVBoxLayout(this);
    pgcMain = new QTabWidget(this);
    root->addWidget(pgcMain);
    auto *pageNew = new QWidget;
    auto *pageDetails = new QWidget;
    pageNew->setObjectName(s("tsNew"));
    pageDetails->setObjectName(s("tsDetails"));
    pgcMain->addTab(pageNew, s("&New"));
    pgcMain->addTab(pageDetails, s("&Details"));

    // New: the options, the discounts and the items offered.
    auto *nl = new QVBoxLayout(pageNew);
    auto *top = new QHBoxLayout;
    nl->addLayout(top);
    auto *opts = new QGroupBox(s("Options for New Special / Sale"), pageNew);
    auto *ol = new QGridLayout(opts);
    ol->addWidget(new QLabel(s("Make By"), opts), 0, 0);
    cmbMakeBy = new QComboBox(opts);
    cmbMakeBy->setObjectName(s("cmbMakeBy"));
    cmbMakeBy->addItems({s("Item"), s("Vendor")});
    ol->addWidget(cmbMakeBy, 0, 1, 1, 3);
    lblFirst = new QLabel(s("Items Like :"), opts);
    ol->addWidget(lblFirst, 1, 0);
    edFirst = new QLineEdit(opts);
    edFirst->setObjectName(s("edFirst"));
    ol->addWidget(edFirst, 1, 1, 1, 3);
    ol->addWidget(new QLabel(s("Date Range :"), opts), 2, 0);
    edStart = new QLineEdit(opts);
    edStart->setObjectName(s("edStart"));
    ol->addWidget(edStart, 2, 1);
    ol->addWidget(new QLabel(s("To"), opts), 2, 2);
    edEnd = new QLineEdit(opts);
    edEnd->setObjectName(s("edEnd"));
    ol->addWidget(edEnd, 2, 3);
    ol->addWidget(new QLabel(s("Description :"), opts), 3, 0);
    edDesc = new QLineEdit(opts);
    edDesc->setObjectName(s("edDesc"));
    edDesc->setMaxLength(80);
    ol->addWidget(edDesc, 3, 1, 1, 3);
    top->addWidget(opts);

    auto *disc = new QGroupBox(s("Discounts"), pageNew);
    auto *dl = new QGridLayout(disc);
    // The order Price, Cost, Buffered is the group index used everywhere: in groups_, in the cast
    // to SpecialGroup and in the choices of cmbShow. Reordering one means reordering all.
    const char *groupNames[] = {"Price", "Cost", "Buffered"};
    for (int g = 0; g < 3; ++g) {
        // Each group takes two grid columns, 2g for ticks and 2g + 1 for boxes. Cost (g = 1)
        // therefore has its ticks in column 2 and its boxes in column 3, with the levels in rows 1
        // to 5 and the percent box in row 6.
        dl->addWidget(new QLabel(QLatin1String(groupNames[g]), disc), 0, g * 2, 1, 2);
        for (int l = 0; l < 5; ++l) {
            auto *ck = new QCheckBox(QLatin1Char(char('A' + l)) + s(" :"), disc);
            // The name carries group and level: ckLevel12 is group 1 (Cost), level 2, whose
            // caption is 'A' + 2 = C.
            ck->setObjectName(s("ckLevel") + QString::number(g) + QString::number(l));
            ckLevel[std::size_t(g)][std::size_t(l)] = ck;
            dl->addWidget(ck, l + 1, g * 2);
            auto *ed = new QLineEdit(disc);
            ed->setObjectName(s("edLevel") + QString::number(g) + QString::number(l));
            ed->setAlignment(Qt::AlignRight);
            // The box appears only once its level is ticked; SetLevelTicked shows and hides it.
            ed->hide();
            edLevel[std::size_t(g)][std::size_t(l)] = ed;
            dl->addWidget(ed, l + 1, g * 2 + 1);
            connect(ck, &QCheckBox::toggled, this, [this, g, l](bool on) { SetLevelTicked(g, l, on); });
            connect(ed, &QLineEdit::editingFinished, this, [this, g, l] { EnterLevel(g, l); });
            // Return moves on to the next control. Return and the loss of focus may both report
            // the same edit, which EnterLevel absorbs by comparing the text with the stored value.
            connect(ed, &QLineEdit::returnPressed, this, [this] { focusNextChild(); });
            bulk::onKey(ed, Qt::Key_F5, [this, ed, g, l] {
                QString result;
                if (CalcCellText(ed->text(), false, result, con_)) {
                    // setText does not emit editingFinished, so the calculated value has to be
                    // entered by hand.
                    ed->setText(result);
                    EnterLevel(g, l);
                }
            });
        }
        ckPercent[std::size_t(g)] = new QCheckBox(s("% :"), disc);
        ckPercent[std::size_t(g)]->setObjectName(s("ckPercent") + QString::number(g));
        // Ticked before the connection below, so SetPercentMode does not run here. The starting
        // percentMode of the group's entry has to agree with this tick.
        ckPercent[std::size_t(g)]->setChecked(true);
        dl->addWidget(ckPercent[std::size_t(g)], 6, g * 2);
        connect(ckPercent[std::size_t(g)], &QCheckBox::toggled, this, [this, g](bool on) { SetPercentMode(g, on); });
    }
    top->addWidget(disc);

    auto *avail = new QGroupBox(s("Available Items"), pageNew);
    auto *al = new QVBoxLayout(avail);
    dbgAvailable = bulk::makeGrid({LoadZarnResString(3037), LoadZarnResString(3101), LoadZarnResString(3102),
                                   LoadZarnResString(3103), LoadZarnResString(3104), LoadZarnResString(3105),
                                   LoadZarnResString(3106)},
                                  avail);
    dbgAvailable->setObjectName(s("dbgAvailable"));
    dbgAvailable->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    al->addWidget(dbgAvailable);
    nl->addWidget(avail, 1);
    connect(dbgAvailable, &QTableWidget::cellDoubleClicked, this, [this](int row) { TogglePicked(row); });
    // With no current row this passes -1, which TogglePicked ignores.
    bulk::onKey(dbgAvailable, Qt::Key_Space, [this] { TogglePicked(dbgAvailable->currentRow()); });
    // The grid's own actions, All and None, become its context menu.
    dbgAvailable->setContextMenuPolicy(Qt::ActionsContextMenu);
    auto *all = new QAction(s("All"), dbgAvailable);
    auto *none = new QAction(s("None"), dbgAvailable);
    dbgAvailable->addAction(all);
    dbgAvailable->addAction(none);
    connect(all, &QAction::triggered, this, [this] { SetAllPicked(true); });
    connect(none, &QAction::triggered, this, [this] { SetAllPicked(false); });

    // Details: the sales on offer and the rows of the chosen one.
    auto *dtl = new QVBoxLayout(pageDetails);
    auto *sales = new QGroupBox(s("Sales"), pageDetails);
    auto *sl = new QVBoxLayout(sales);
    auto *opt = new QHBoxLayout;
    ckShowAll = new QCheckBox(s("Show All"), sales);
    ckShowAll->setObjectName(s("ckShowAll"));
    opt->addWidget(ckShowAll);
    opt->addWidget(new QLabel(s("Order By"), sales));
    cmbOrderBy = new QComboBox(sales);
    cmbOrderBy->addItems({s("Desription"), s("Date")});
    opt->addWidget(cmbOrderBy);
    ckDescending = new QCheckBox(s("Descending"), sales);
    opt->addWidget(ckDescending);
    opt->addStretch();
    sl->addLayout(opt);
    dbgSales = bulk::makeGrid({s("Starting :"), s("Ending :"), LoadZarnResString(3100)}, sales);
    dbgSales->setObjectName(s("dbgSales"));
    dbgSales->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch);
    sl->addWidget(dbgSales);
    dtl->addWidget(sales);
    auto *det = new QGroupBox(s("Sale Details"), pageDetails);
    auto *detl = new QVBoxLayout(det);
    dbgDetails = bulk::makeGrid({LoadZarnResString(3037), LoadZarnResString(3101), LoadZarnResString(3102),
                                 LoadZarnResString(3103), LoadZarnResString(3104), LoadZarnResString(3105)},
                                det);
    dbgDetails->setObjectName(s("dbgDetails"));
    dbgDetails->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    detl->addWidget(dbgDetails);
    dtl->addWidget(det, 1);
    connect(ckShowAll, &QCheckBox::toggled, this, [this] { ListSpecials(); });
    connect(cmbOrderBy, &QComboBox::currentIndexChanged, this, [this] { ListSpecials(); });
    connect(ckDescending, &QCheckBox::toggled, this, [this] { ListSpecials(); });
    // This fires for a change of column as well as of row, and also when code moves the current
    // cell, so specials_ has to match the grid before the cell is moved.
    connect(dbgSales, &QTableWidget::currentCellChanged, this, [this](int row) { ShowSpecial(row); });

    // The button panel.
    auto *buttons = new QHBoxLayout;
    root->addLayout(buttons);
    bbnPick = new QPushButton(LoadZarnResString(2002), this);
    bbnPick->setObjectName(s("bbnPick"));
    // Without this a click would take the focus from the entry box, and the handler below could no
    // longer tell which box to fill.
    bbnPick->setFocusPolicy(Qt::NoFocus);
    buttons->addWidget(bbnPick);
    cmbShow = new QComboBox(this);
    cmbShow->setObjectName(s("cmbShow"));
    cmbShow->addItems({LoadZarnResString(5071), LoadZarnResString(5072), LoadZarnResString(5073)});
    buttons->addWidget(ui::buddyLabel(s("Show"), cmbShow, this));
    buttons->addWidget(cmbShow);
    ckIncGst = new QCheckBox(LoadZarnResString(5074), this);
    ckIncGst->setObjectName(s("ckIncGst"));
    buttons->addWidget(ckIncGst);
    buttons->addStretch();
    bbnMake = new QPushButton(LoadZarnResString(2020), this);
    bbnMake->setObjectName(s("bbnMake"));
    buttons->addWidget(bbnMake);
    bbnDelete = new QPushButton(LoadZarnResString(2004), this);
    bbnDelete->setObjectName(s("bbnDelete"));
    buttons->addWidget(bbnDelete);
    bbnOK = new QPushButton(LoadZarnResString(2000), this);
    bbnOK->setObjectName(s("bbnOK"));
    buttons->addWidget(bbnOK);
    auto *help = new QPushButton(LoadZarnResString(2003), this);
    help->setEnabled(false);
    buttons->addWidget(help);

    // An item filter means nothing as a vendor and the reverse, so the text and the accepted
    // vendor are both dropped. Clearing the box by code emits no editingFinished, hence the direct
    // rebuild.
    connect(cmbMakeBy, &QComboBox::currentIndexChanged, this, [this](int i) {
        lblFirst->setText(i == 1 ? s("Vendor :") : s("Items Like :"));
        edFirst->clear();
        vendor_.clear();
        RebuildAvailable();
    });
    connect(edFirst, &QLineEdit::editingFinished, this, [this] { EnterFirst(); });
    connect(edStart, &QLineEdit::editingFinished, this, [this] { EnterStart(); });
    connect(edEnd, &QLineEdit::editingFinished, this, [this] { EnterEnd(); });
    // The description affects only whether Make is enabled, so each keystroke can skip reading the
    // candidates.
    connect(edDesc, &QLineEdit::textChanged, this, [this] { UpdateActions(); });
    connect(cmbShow, &QComboBox::currentIndexChanged, this, [this] {
        refreshAvailable();
        refreshDetails();
    });
    connect(ckIncGst, &QCheckBox::toggled, this, [this] {
        refreshAvailable();
        refreshDetails();
    });
    connect(bbnMake, &QPushButton::clicked, this, [this] { actMakeExecute(); });
    connect(bbnDelete, &QPushButton::clicked, this, [this] { bbnDeleteClick(); });
    connect(bbnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(bbnPick, &QPushButton::clicked, this, [this] {
        QWidget *f = QApplication::focusWidget();
        if (f == edStart || f == edEnd) {
            auto *ed = static_cast<QLineEdit *>(f);
            const QString picked = PickCalendar1(ed->text());
            // An empty answer leaves the date as it was.
            if (!picked.isEmpty()) {
                ed->setText(picked);
                // Text set by code does not raise editingFinished, so the date is checked and
                // stored through the same path as a typed one.
                f == edStart ? EnterStart() : EnterEnd();
            }
        } else if (f == edFirst && cmbMakeBy->currentIndex() == 1) {
            QString id = edFirst->text();
            if (picklists::CallVendorPick(con_, id, picklists::TVendorWhat::vwVend)) {
                edFirst->setText(id.trimmed());
                EnterFirst();
            }
        }
    });
    // Pick is enabled only while the focus is on something it can fill: either date, or the first
    // box when it holds a vendor. Passing this as context ends the connection with the dialog,
    // since the application object outlives it.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) {
        bbnPick->setEnabled(now == edStart || now == edEnd || (now == edFirst && cmbMakeBy->currentIndex() == 1));
    });
    connect(pgcMain, &QTabWidget::currentChanged, this, [this](int page) {
        // The sales are read on each arrival at the Details page, not when the dialog opens.
        if (page == 1)
            ListSpecials();
        UpdateActions();
    });
    bbnPick->setEnabled(false);
    resize(900, 600);
    UpdateActions();
}

// Runs when the first box is left, or after a pick. In vendor mode the text must pass checkVendor
// before it becomes vendor_; in item mode the text itself is the filter and is read again by
// RebuildAvailable.
void TfrmSpecials::EnterFirst()
{
    if (cmbMakeBy->currentIndex() == 1) {
        const QString typed = edFirst->text().trimmed();
        QString id;
        // Blank text skips the check and means no vendor. If the check fails, the text is selected
        // for retyping and the vendor counts as none, which keeps Make disabled.
        if (!typed.isEmpty() && !ui::runGuarded([&] { id = bulk::checkVendor(*con_, typed, true); })) {
            edFirst->selectAll();
            id.clear();
        }
        // Leaving the box with the same vendor must not rebuild the list, because a rebuild clears
        // the ticks.
        if (id == vendor_ && !available_.isEmpty())
            return;
        vendor_ = id;
        // The box gets the trimmed number, while vendor_ keeps it just as checkVendor returned it.
        if (!id.isEmpty())
            edFirst->setText(id.trimmed());
    }
    RebuildAvailable();
}

void TfrmSpecials::EnterStart()
{
    const QDate d = typedDate(edStart->text());
    // An unchanged date stops here, which spares the user's ticks from the rebuild below.
    if (d == start_)
        return;
    // end_ may still be invalid here, as the dates can be entered in either order. When the check
    // fails, start_ is untouched and the box goes back to showing it.
    if (!ui::runGuarded([&] { CheckSpecialStart(d, end_, QDate::currentDate()); })) {
        edStart->setText(dateText(start_));
        return;
    }
    start_ = d;
    edStart->setText(dateText(start_));
    // The candidates depend on the date range, so they are read again and the ticks start afresh.
    RebuildAvailable();
}

// The counterpart of EnterStart: the new end is checked against the stored start, and a failed
// check puts the old end back.
void TfrmSpecials::EnterEnd()
{
    const QDate d = typedDate(edEnd->text());
    if (d == end_)
        return;
    if (!ui::runGuarded([&] { CheckSpecialEnd(start_, d, QDate::currentDate()); })) {
        edEnd->setText(dateText(end_));
        return;
    }
    end_ = d;
    edEnd->setText(dateText(end_));
    RebuildAvailable();
}

// Percentages and amounts are stored apart, and the group's mode picks which of the two this box
// is editing.
void TfrmSpecials::EnterLevel(int group, int level)
{
    SpecialGroupEntry &e = groups_[std::size_t(group)];
    QLineEdit *ed = edLevel[std::size_t(group)][std::size_t(level)];
    auto &slot = e.percentMode ? e.percent[std::size_t(level)] : e.amount[std::size_t(level)];
    // Compares the text as displayed, so leaving an untouched box does not replace the stored
    // value with its formatted, two-decimal form.
    if (ed->text() == entryText(slot))
        return;
    // Parsing into a temporary keeps the old value when the text is refused; the box is then
    // rewritten from the slot either way, to the new value or back to the old one.
    std::optional<Money> v;
    if (ui::runGuarded([&] { v = SpecialEntryValue(SpecialGroup(group), e.percentMode, ed->text()); }))
        slot = v;
    ed->setText(entryText(slot));
    refreshAvailable();
    UpdateActions();
}

// Serves both the box's signal and calls from code. If the box differs from the wanted state,
// setting it brings the call back with the two equal, and the work is done once, on that second
// pass.
void TfrmSpecials::SetLevelTicked(int group, int level, bool ticked)
{
    QCheckBox *ck = ckLevel[std::size_t(group)][std::size_t(level)];
    if (ck->isChecked() != ticked) {
        ck->setChecked(ticked); // comes back here through its signal
        return;
    }
    // Only the tick changes. The value entered stays in its slot, so ticking the level again
    // brings it back.
    groups_[std::size_t(group)].ticked[std::size_t(level)] = ticked;
    edLevel[std::size_t(group)][std::size_t(level)]->setVisible(ticked);
    refreshAvailable();
    UpdateActions();
}

// Uses the same return through the signal as SetLevelTicked.
void TfrmSpecials::SetPercentMode(int group, bool percent)
{
    QCheckBox *ck = ckPercent[std::size_t(group)];
    if (ck->isChecked() != percent) {
        ck->setChecked(percent);
        return;
    }
    SpecialGroupEntry &e = groups_[std::size_t(group)];
    // Has to be set before the loop, which reads the values of the new mode. The other set is
    // kept: a 10 entered as a percentage waits there while amounts are shown.
    e.percentMode = percent;
    // The entry boxes now show the other set of fields.
    for (int l = 0; l < 5; ++l) {
        QLineEdit *ed = edLevel[std::size_t(group)][std::size_t(l)];
        const QSignalBlocker b(ed);
        ed->setText(entryText(e.entered(l)));
    }
    refreshAvailable();
    UpdateActions();
}

// Reads the candidates anew for the current source and dates. Discounts do not come through here,
// as they change only the preview.
void TfrmSpecials::RebuildAvailable()
{
    const bool byVendor = cmbMakeBy->currentIndex() == 1;
    const QString text = byVendor ? vendor_ : edFirst->text().trimmed();
    available_ = SpecialCandidates(*con_, byVendor, text, start_, end_);
    // picked_ runs parallel to available_, one flag per row. It is replaced whole because the old
    // row numbers may now belong to other items.
    picked_ = QList<bool>(available_.size(), false);
    refreshAvailable();
    UpdateActions();
}

// Uses rates_ as the calling refresh left it, so the rates have to be read before the first call
// of a pass.
QString TfrmSpecials::shown(Money amount, const QString &taxCode) const
{
    if (ckIncGst->isChecked())
        amount = WithGst(amount, rates_, taxCode);
    return amount.toString(2);
}

// Redraws the preview without reading the items again, so the ticks survive a changed discount,
// group or GST setting.
void TfrmSpecials::refreshAvailable()
{
    if (!dbgAvailable)
        return;
    // The rates are read once for the whole pass.
    rates_ = ckIncGst->isChecked() ? ReadGstRates(*con_) : QMap<QString, Money>();
    const int g = cmbShow->currentIndex();
    QList<QStringList> rows;
    for (const SpecialItem &it : available_) {
        // Prices are taxed by the item's selling code, costs and buffered costs by its buying
        // code.
        const std::array<Money, 5> &base = g == 0 ? it.price : g == 1 ? it.cost : it.buff;
        QStringList r{it.desc};
        // The cells show the base value with the group's discount for that level applied;
        // available_ itself keeps the base values.
        for (int l = 0; l < 5; ++l)
            r << shown(SpecialValue(base[std::size_t(l)], groups_[std::size_t(g)], l), g == 0 ? it.taxable : it.taxableBuy);
        // An empty cell fills the tick column, so that the row has all seven; the ticks are put
        // back from picked_ after the fill.
        r << QString();
        rows << r;
    }
    // Remembers the row so that a redraw does not throw the user back to the top. With no current
    // row, -1 becomes 0, and the test below covers an empty list.
    const int current = std::max(0, dbgAvailable->currentRow());
    bulk::fillGrid(dbgAvailable, rows, kPickedColumn);
    for (int r = 0; r < picked_.size(); ++r)
        bulk::setTick(dbgAvailable, r, kPickedColumn, picked_[r]);
    if (current < rows.size())
        dbgAvailable->setCurrentCell(current, 0);
}

void TfrmSpecials::TogglePicked(int row)
{
    if (row < 0 || row >= picked_.size())
        return;
    // picked_ is the record that Make reads; the tick in the grid only mirrors it.
    picked_[row] = !picked_[row];
    bulk::setTick(dbgAvailable, row, kPickedColumn, picked_[row]);
    UpdateActions();
}

void TfrmSpecials::SetAllPicked(bool picked)
{
    for (int r = 0; r < picked_.size(); ++r) {
        picked_[r] = picked;
        bulk::setTick(dbgAvailable, r, kPickedColumn, picked);
    }
    UpdateActions();
}

void TfrmSpecials::UpdateActions()
{
    // bbnDelete is created after the other controls used here, so testing it alone covers them
    // all.
    if (!bbnDelete)
        return;
    const bool byVendor = cmbMakeBy->currentIndex() == 1;
    const bool first = byVendor ? !vendor_.isEmpty() : !edFirst->text().trimmed().isEmpty();
    // Make needs at least one ticked item, a vendor or item filter, both dates, complete discounts
    // and a description that is not just spaces.
    bbnMake->setEnabled(picked_.contains(true) && first && start_.isValid() && end_.isValid()
                        && SpecialEntryComplete(groups_) && !edDesc->text().trimmed().isEmpty());
    // Delete works only on the Details page, with rows on show and Show All off, so it is not
    // offered while the list includes sales that have ended.
    bbnDelete->setEnabled(pgcMain->currentIndex() == 1 && !ckShowAll->isChecked() && !details_.isEmpty());
}

void TfrmSpecials::actMakeExecute()
{
    // The state is worked out again at the moment of writing, so a call that does not come from
    // the button obeys the same conditions.
    UpdateActions();
    if (!bbnMake->isEnabled())
        return;
    // The items are handed over with their base values, and the discounts travel separately in
    // groups_.
    QList<SpecialItem> items;
    for (int r = 0; r < available_.size(); ++r)
        if (picked_[r])
            items << available_[r];
    int made = 0;
    if (!ui::runGuarded([&] { made = MakeSpecial(*con_, items, {start_, end_, edDesc->text().trimmed()}, groups_); }))
        return;
    ui::showMessage(ui::MessageKind::Info, 8129, FormatZarnMessage(8129, {made, edStart->text(), edEnd->text()}));
    // The rebuild clears every tick and so disables Make, which keeps a second click from making
    // the same sale again.
    RebuildAvailable();
    ListSpecials();
}

void TfrmSpecials::ListSpecials()
{
    const bool byDate = cmbOrderBy->currentIndex() == 1;
    // Sorting by description uses the upper-case form, so that case does not split the order; the
    // stored text is still what is shown.
    QStringList sql{byDate ? s("SELECT STARTDT, ENDDT, SALEDESC, StartDT SortFld FROM SALE")
                           : s("SELECT STARTDT, ENDDT, SALEDESC, Upper(SaleDesc) SortFld FROM SALE")};
    db::Query q(con_);
    if (!ckShowAll->isChecked()) {
        // A sale that ends today is still listed.
        sql << s("WHERE ENDDT >= :Today");
        q.setParam(s("Today"), QDate::currentDate());
    }
    // SALE holds one row per item, and a sale is known only by its description and two dates.
    // Grouping on these turns a sale of 40 items into one line; two sales alike in all three would
    // appear as one.
    sql << s("GROUP BY SALEDESC, STARTDT, ENDDT");
    sql << (ckDescending->isChecked() ? s("ORDER BY SortFld DESC, STARTDT DESC") : s("ORDER BY SortFld, STARTDT"));
    q.setSql(sql);
    q.open();
    // specials_ is filled before the grid, because moving the current cell runs ShowSpecial, which
    // looks the sale up by row number.
    specials_.clear();
    QList<QStringList> rows;
    for (q.first(); !q.eof(); q.next()) {
        specials_ << SpecialHeader{q[s("STARTDT")].asDate(), q[s("ENDDT")].asDate(), q[s("SALEDESC")].asString()};
        rows << QStringList{dateText(specials_.last().start), dateText(specials_.last().end), specials_.last().desc};
    }
    bulk::fillGrid(dbgSales, rows);
    if (!rows.isEmpty())
        dbgSales->setCurrentCell(0, 0);
    // Called directly as well, since the signal stays silent if the current cell did not move. An
    // empty list passes -1, which clears the details left from before.
    ShowSpecial(rows.isEmpty() ? -1 : 0);
}

// A row outside the list, such as -1, leaves the details empty.
void TfrmSpecials::ShowSpecial(int row)
{
    details_.clear();
    if (row >= 0 && row < specials_.size()) {
        const SpecialHeader &h = specials_[row];
        // The outer join keeps sale rows whose item has no ITEM record; an inner join would hide
        // them from the list and from Delete.
        db::Query q(con_, s("SELECT S.*, I.[DESC] ITEMDESC, I.TAXABLE, I.TaxableBuy FROM SALE S LEFT OUTER JOIN ITEM I "
                            "ON I.ITEM = S.ITEM WHERE S.STARTDT = :STARTDT AND S.ENDDT = :ENDDT AND S.SALEDESC = "
                            ":SALEDESC ORDER BY I.[DESC], S.ITEM"));
        q.setParam(s("STARTDT"), h.start);
        q.setParam(s("ENDDT"), h.end);
        q.setParam(s("SALEDESC"), h.desc);
        q.open();
        for (q.first(); !q.eof(); q.next()) {
            SpecialItem it;
            it.item = q[s("ITEM")].asString();
            it.desc = q[s("ITEMDESC")].asString();
            it.taxable = q[s("TAXABLE")].asString().trimmed();
            it.taxableBuy = q[s("TaxableBuy")].asString().trimmed();
            for (int l = 0; l < 5; ++l) {
                // Builds the column suffix from the level: l = 2 gives C, hence PRICE_C, COST_C
                // and BUFF_C.
                const QChar x = QLatin1Char(char('A' + l));
                it.price[std::size_t(l)] = q[s("PRICE_") + x].asMoney();
                it.cost[std::size_t(l)] = q[s("COST_") + x].asMoney();
                it.buff[std::size_t(l)] = q[s("BUFF_") + x].asMoney();
            }
            details_ << it;
        }
    }
    refreshDetails();
    UpdateActions();
}

void TfrmSpecials::refreshDetails()
{
    if (!dbgDetails)
        return;
    rates_ = ckIncGst->isChecked() ? ReadGstRates(*con_) : QMap<QString, Money>();
    const int g = cmbShow->currentIndex();
    QList<QStringList> rows;
    for (const SpecialItem &it : details_) {
        // These are the values stored with the sale, so unlike the preview on the New page no
        // discount is applied to them.
        const std::array<Money, 5> &v = g == 0 ? it.price : g == 1 ? it.cost : it.buff;
        QStringList r{it.desc};
        for (int l = 0; l < 5; ++l)
            r << shown(v[std::size_t(l)], g == 0 ? it.taxable : it.taxableBuy);
        rows << r;
    }
    bulk::fillGrid(dbgDetails, rows);
    // Selecting the first row gives Delete a row to work on; without a current row it does
    // nothing.
    if (!rows.isEmpty())
        dbgDetails->setCurrentCell(0, 0);
}

void TfrmSpecials::bbnDeleteClick()
{
    UpdateActions();
    // Both row numbers index the lists behind the grids, which works because each grid is filled
    // in list order.
    const int sr = dbgSales->currentRow(), d = dbgDetails->currentRow();
    if (!bbnDelete->isEnabled() || sr < 0 || d < 0 || d >= details_.size())
        return;
    if (!ui::confirm(8135, LoadZarnResString(8135)))
        return;
    // Removes one item's row from the sale, not the whole sale.
    if (!ui::runGuarded([&] { DeleteSpecialRow(*con_, details_[d].item, specials_[sr]); }))
        return;
    // Only the details are read again. If that was the last item, details_ is now empty and Delete
    // becomes disabled.
    ShowSpecial(sr);
}

// Runs the dialog modally on the program's main connection, and does nothing when there is no data
// module to supply it.
void ShowSpecials()
{
    TdmSys *dm = dmSys();
    if (!dm)
        return;
    TfrmSpecials d(dm->MainCon(), ui::dialogOwner());
    ui::prompter().runModal(d);
}

} // namespace zarn::ad

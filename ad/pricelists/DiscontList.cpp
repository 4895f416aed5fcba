// "Items to Discontinue": the products a price-list run did not find, ticked
// and discontinued, with their printed list.
#include "zarn/ad/PriceListForms.h"

#include "LoadText.h"

#include "zarn/base/KvoRept.h"
#include "zarn/base/KvoUtil.h"
#include "zarn/base/SmallDialogs.h"
#include "zarn/common/Messages.h"
#include "zarn/common/ZarnException.h"
#include "zarn/ui/Prompt.h"

#include <QAction>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QTableWidget>
#include <QVBoxLayout>

namespace zarn::ad {

using loads::s;

namespace {

// Lets the user tick products to be discontinued, writes the choice through
// DiscontinuePriceListItems and prints lists of them. The dialog works on its own copy of the
// candidates in rows_, and the grid just displays it, one row at a time, through showRow. Ticks
// from a double-click, Space or the context menu all go through Toggle, which keeps ticked_ and
// the OK button in step. Print and OK hand plain item numbers to the report class, which reads
// vendor and description from ITEM again.
const TWidths kDiscontWidths{20, 8, 60};
const TAligns kDiscontAligns{TAlignment::taRightJustify, TAlignment::taRightJustify, TAlignment::taLeftJustify};

// Holds the connection by reference, so it must not outlive the dialog's con_; both users create
// it as a local. The item list is copied.
class TDiscontRpt : public TKvoReport {
public:
    TDiscontRpt(db::Connection &con, const QStringList &items, const QString &title) : con_(con), items_(items)
    {
        Title = title;
        ShowOptions = false;
        ReportWidth = CalcWidth(kDiscontWidths);
    }

protected:
    void Header() override
    {
        TKvoReport::Header();
        AddColsFixedWidths(kDiscontWidths, kDiscontAligns, {s("Item #"), s("Vendor #"), s("Description")}, true);
        AddSeparators(kDiscontWidths, s("==="));
    }
    bool MakeReport() override
    {
        PleaseWait(LoadZarnResString(5001));
        // Ends the wait notice on every way out, including an exception from the query in the
        // loop.
        const auto done = qScopeGuard([] { PleaseWaitEnd(); });
        for (const QString &item : items_) {
            const QVariantList row =
                con_.row(s("SELECT ITEM, VENDOR, [DESC] FROM ITEM WHERE ITEM = :I"), {{s("I"), item}});
            // An item no longer in ITEM is left out of the list without a message: three numbers
            // with one missing print two lines.
            if (row.isEmpty())
                continue;
            AddColsFixedWidths(kDiscontWidths, kDiscontAligns,
                               {row.value(0).toString().trimmed(), row.value(1).toString().trimmed(),
                                row.value(2).toString()});
        }
        FillOut();
        return true;
    }

private:
    db::Connection &con_;
    QStringList items_;
};

} // namespace

TfrmPriceListDiscontList::TfrmPriceListDiscontList(db::ConnectionPtr con, const QList<DiscontCandidate> &candidates,
                                                   QWidget *parent)
    : QDialog(parent), con_(std::move(con)), rows_(candidates)
{
    setObjectName(s("frmPriceListDiscontList"));
    setWindowTitle(s("Items to Discontinue"));
    // The copy starts with no row ticked, whatever the caller's flags say. Toggle just adds or
    // subtracts one, so a flag left set here would put ticked_ out of step with the rows.
    for (DiscontCandidate &c : rows_)
        c.discontinue = false;
    lblInfo = new QLabel(s("The following Items where not found on the price list. \n"
                           "Please tick the Items that you wish to mark as discontinued."),
                         this);
    lblInfo->setObjectName(s("lblInfo"));
    dbgItems = new QTableWidget(int(rows_.size()), 3, this);
    dbgItems->setObjectName(s("dbgItems"));
    dbgItems->setHorizontalHeaderLabels({LoadZarnResString(3008), LoadZarnResString(3202), LoadZarnResString(3007)});
    dbgItems->verticalHeader()->setVisible(false);
    dbgItems->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbgItems->setSelectionMode(QAbstractItemView::SingleSelection);
    dbgItems->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dbgItems->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch);
    dbgItems->setColumnWidth(0, 120);
    dbgItems->setColumnWidth(1, 48);
    dbgItems->setMinimumSize(520, 260);
    dbgItems->installEventFilter(this);
    for (int r = 0; r < rows_.size(); ++r)
        showRow(r);
    if (!rows_.isEmpty())
        dbgItems->setCurrentCell(0, 0);
    connect(dbgItems, &QTableWidget::cellDoubleClicked, this, [this](int r, int) { Toggle(r); });
    // With this policy the table shows its own actions, here All and None, as its context menu.
    dbgItems->setContextMenuPolicy(Qt::ActionsContextMenu);
    auto *all = new QAction(s("&All"), dbgItems);
    all->setObjectName(s("mniAll"));
    auto *none = new QAction(s("&None"), dbgItems);
    none->setObjectName(s("mniNone"));
    connect(all, &QAction::triggered, this, [this] { mniAllClick(); });
    connect(none, &QAction::triggered, this, [this] { mniNoneClick(); });
    dbgItems->addAction(all);
    dbgItems->addAction(none);

    bbnOK = new QPushButton(LoadZarnResString(2000), this);
    bbnOK->setObjectName(s("bbnOK"));
    bbnCancel = new QPushButton(LoadZarnResString(2001), this);
    bbnCancel->setObjectName(s("bbnCancel"));
    bbnPrint = new QPushButton(LoadZarnResString(2009), this);
    bbnPrint->setObjectName(s("bbnPrint"));
    bbnOK->setEnabled(false);
    connect(bbnOK, &QPushButton::clicked, this, [this] { ui::runGuarded([this] { bbnOKClick(); }); });
    connect(bbnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(bbnPrint, &QPushButton::clicked, this, [this] { ui::runGuarded([this] { bbnPrintClick(); }); });

    auto *group = new QGroupBox(s("Items not updated"), this);
    auto *g = new QVBoxLayout(group);
    g->addWidget(lblInfo);
    g->addWidget(dbgItems, 1);
    auto *buttons = new QVBoxLayout;
    for (QPushButton *b : {bbnOK, bbnCancel, bbnPrint})
        buttons->addWidget(b);
    buttons->addStretch();
    auto *top = new QHBoxLayout(this);
    top->addWidget(group, 1);
    top->addLayout(buttons);
    CenterFormOnScreen(this);
}

// Rebuilds the three cells from rows_[r]. setItem deletes the cell it replaces, so this can be
// called for the same row any number of times. The item number is trimmed for display; rows_ keeps
// it as it came, and that form goes to the report and the update.
void TfrmPriceListDiscontList::showRow(int r)
{
    const DiscontCandidate &c = rows_[r];
    auto *item = new QTableWidgetItem(c.item.trimmed());
    item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto *tick = new QTableWidgetItem(c.discontinue ? QString(QChar(0x2713)) : QString());
    tick->setTextAlignment(Qt::AlignCenter);
    dbgItems->setItem(r, 0, item);
    dbgItems->setItem(r, 1, tick);
    dbgItems->setItem(r, 2, new QTableWidgetItem(c.desc));
}

// The one place that changes a tick. The flag, ticked_, the cell and the OK button move together:
// with one row ticked, toggling it takes ticked_ from 1 to 0 and disables OK. A row outside the
// list is ignored.
void TfrmPriceListDiscontList::Toggle(int r)
{
    if (r < 0 || r >= rows_.size())
        return;
    rows_[r].discontinue = !rows_[r].discontinue;
    ticked_ += rows_[r].discontinue ? 1 : -1;
    showRow(r);
    bbnOK->setEnabled(ticked_ > 0);
}

// Toggles just the rows still unticked, so the count stays right: of five rows with two ticked,
// three are toggled and ticked_ goes from 2 to 5.
void TfrmPriceListDiscontList::mniAllClick()
{
    for (int r = 0; r < rows_.size(); ++r)
        if (!rows_[r].discontinue)
            Toggle(r);
    bbnOK->setEnabled(ticked_ > 0);
}

void TfrmPriceListDiscontList::mniNoneClick()
{
    for (int r = 0; r < rows_.size(); ++r)
        if (rows_[r].discontinue)
            Toggle(r);
    bbnOK->setEnabled(ticked_ > 0);
}

// Space toggles the current row. Without a current cell currentRow() is -1, which Toggle ignores.
// Returning true keeps the key from the table's own selection handling.
bool TfrmPriceListDiscontList::eventFilter(QObject *o, QEvent *e)
{
    if (o == dbgItems && e->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(e)->key() == Qt::Key_Space) {
        Toggle(dbgItems->currentRow());
        return true;
    }
    return QDialog::eventFilter(o, e);
}

// Gives the report as text instead of printing it: the same report class as printItems, with the
// cells of each line joined by '|'.
QStringList TfrmPriceListDiscontList::ReportLines(const QStringList &items, const QString &title)
{
    TDiscontRpt rpt(*con_, items, title);
    rpt.DoReport(100000, rpt.ReportWidth);
    QStringList out;
    for (int i = 0; i < rpt.LineCount(); ++i)
        out << rpt.Line(i).texts.join(QLatin1Char('|'));
    return out;
}

void TfrmPriceListDiscontList::printItems(const QStringList &items, const QString &title)
{
    TDiscontRpt rpt(*con_, items, title);
    rpt.RunReportB();
}

// Lists every candidate, ticked or not; the list printed after OK holds the ticked ones.
void TfrmPriceListDiscontList::bbnPrintClick()
{
    QStringList all;
    for (const DiscontCandidate &c : rows_)
        all << c.item;
    printItems(all, s("Items to be Discontinued."));
}

// All questions come before the first write, so the update runs without stopping for an answer. If
// the update throws, neither the printing nor accept() is reached, and the dialog stays open with
// its ticks.
void TfrmPriceListDiscontList::bbnOKClick()
{
    if (ui::showMessage(ui::MessageKind::Confirm, 8473, LoadZarnResString(8473), ui::Button::Yes | ui::Button::No) !=
        ui::Button::Yes)
        return;
    const bool samples = ui::confirm(8472, LoadZarnResString(8472));
    const bool report = ui::confirm(-1, s("Do you want to print a report of the Items Discontinued?"));
    QStringList ticked;
    for (const DiscontCandidate &c : rows_)
        if (c.discontinue)
            ticked << c.item;
    {
        // The inner block ends the wait notice before the report starts, which shows a notice of
        // its own.
        PleaseWait(LoadZarnResString(8474));
        const auto done = qScopeGuard([] { PleaseWaitEnd(); });
        DiscontinuePriceListItems(*con_, ticked, samples);
    }
    if (report)
        printItems(ticked, s("Discontinued Items."));
    accept();
}

} // namespace zarn::ad

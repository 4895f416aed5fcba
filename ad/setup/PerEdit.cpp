// The accounting period editor: one fiscal year of periods in a grid.
#include "zarn/ad/SetupForms.h"

#include "zarn/base/KvoUtil.h"
#include "zarn/base/TblSys.h"
#include "zarn/common/Messages.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/DataSet.h"
#include "zarn/db/Query.h"
#include "zarn/ui/DataControls.h"
#include "zarn/ui/Prompt.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace zarn::ad {

// Creates the controls, connects them, and only then calls SetYear, which fills the grid and
// relies on the handlers and on bbnClose being there.
TfrmPerEdit::TfrmPerEdit(db::ConnectionPtr con, const QDate &today, QWidget *parent)
    : QWidget(parent), con_(con), periods_(con)
{
    setObjectName(QStringLiteral("frmPerEdit"));
    setAttribute(Qt::WA_DeleteOnClose);
    setProperty("HelpContext", 49);
    // ACCTPDS counts as 13 only when it is exactly 13; any other value gives 12. YEARSTART is a
    // month counted from 0, so 6 means July. Without a Sys row both members keep their initial
    // values.
    ui::runGuarded([&] {
        db::Query sys(con_, QStringLiteral("SELECT ACCTPDS, YEARSTART FROM Sys"));
        sys.open();
        if (!sys.eof()) {
            periodsPerYear_ = sys[QStringLiteral("ACCTPDS")].asInteger() == 13 ? 13 : 12;
            yearStart_ = sys[QStringLiteral("YEARSTART")].asInteger();
        }
    });
    edYear = new QLineEdit(this);
    edYear->setObjectName(QStringLiteral("edYear"));
    // Two characters are the whole year key: yearEdited refuses any other length, and the period
    // codes begin with them.
    edYear->setMaxLength(2);
    edYear->setFixedWidth(40);
    dbgPeriods = new QTableWidget(0, 4, this);
    dbgPeriods->setObjectName(QStringLiteral("dbgPeriods"));
    dbgPeriods->setAccessibleName(QStringLiteral("Periods"));
    dbgPeriods->setHorizontalHeaderLabels(
        {LoadZarnResString(3054), LoadZarnResString(3055), LoadZarnResString(3056), LoadZarnResString(3057)});
    dbgPeriods->verticalHeader()->hide();
    dbgPeriods->setSelectionMode(QAbstractItemView::SingleSelection);
    dbgPeriods->installEventFilter(this);
    // The row height of 19 is used again below to fix the grid's height, so the two must change
    // together.
    dbgPeriods->verticalHeader()->setDefaultSectionSize(19);
    dbgPeriods->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *group = new QGroupBox(QStringLiteral("Periods"), this);
    auto *gl = new QVBoxLayout(group);
    auto *yearRow = new QHBoxLayout;
    yearRow->addWidget(ui::buddyLabel(QStringLiteral("Year :"), edYear, group));
    yearRow->addWidget(edYear);
    yearRow->addStretch();
    gl->addLayout(yearRow);
    gl->addWidget(dbgPeriods);
    bbnOK = new QPushButton(LoadZarnResString(2000), this);
    bbnOK->setObjectName(QStringLiteral("bbnOK"));
    bbnHelp = new QPushButton(LoadZarnResString(2003), this);
    bbnHelp->setObjectName(QStringLiteral("bbnHelp"));
    bbnHelp->setEnabled(false); // no help file is installed
    bbnClose = new QPushButton(LoadZarnResString(2013), this);
    bbnClose->setObjectName(QStringLiteral("bbnClosePeriod"));
    bbnPick = new QPushButton(LoadZarnResString(2002), this);
    bbnPick->setObjectName(QStringLiteral("bbnPick"));
    bbnPick->setEnabled(false);
    auto *closeAll = new QPushButton(QStringLiteral("Close All"), this);
    closeAll->setObjectName(QStringLiteral("mniCloseAll"));
    auto *openAll = new QPushButton(QStringLiteral("Open All"), this);
    openAll->setObjectName(QStringLiteral("mniOpenAll"));
    auto *buttons = new QVBoxLayout;
    for (QPushButton *b : {bbnOK, bbnHelp, bbnClose, bbnPick, closeAll, openAll})
        buttons->addWidget(b);
    buttons->addStretch();
    auto *top = new QHBoxLayout(this);
    top->addWidget(group, 1);
    top->addLayout(buttons);

    connect(bbnOK, &QPushButton::clicked, this, &QWidget::close);
    connect(bbnClose, &QPushButton::clicked, this, &TfrmPerEdit::ClosePeriod);
    connect(closeAll, &QPushButton::clicked, this, [this] { CloseAll(true); });
    connect(openAll, &QPushButton::clicked, this, [this] { CloseAll(false); });
    connect(edYear, &QLineEdit::editingFinished, this, &TfrmPerEdit::yearEdited);
    // Only the two date columns can be picked. A move into column 0 is passed on to column 1,
    // which raises this signal again, so the pick button ends up enabled.
    connect(dbgPeriods, &QTableWidget::currentCellChanged, this, [this](int, int column) {
        bbnPick->setEnabled(column == 1 || column == 2);
        if (column == 0)
            dbgPeriods->setCurrentCell(dbgPeriods->currentRow(), 1);
        updateClose();
    });
    connect(bbnPick, &QPushButton::clicked, this, [this] {
        const int row = dbgPeriods->currentRow(), column = dbgPeriods->currentColumn();
        if (row < 0 || (column != 1 && column != 2))
            return;
        const QDate shown = db::readShortDate(dbgPeriods->item(row, column)->text()).value_or(QDate());
        if (const std::optional<QDate> d = ui::prompter().pickDate(dbgPeriods->horizontalHeaderItem(column)->text(), shown))
            SetDate(row, column, *d);
    });
    // filling_ tells Reload's own writes from the user's typing. Without it, a date cell set there
    // would be saved back and would start another Reload.
    connect(dbgPeriods, &QTableWidget::cellChanged, this, [this](int row, int column) {
        if (filling_ || (column != 1 && column != 2))
            return;
        const QString text = dbgPeriods->item(row, column)->text().trimmed();
        // Cleared text becomes a null date and goes on to SetDate, where store refuses it as
        // missing and the reload brings the old date back. Text that cannot be read as a date is
        // refused here instead.
        const std::optional<QDate> d = text.isEmpty() ? std::optional<QDate>(QDate()) : db::readShortDate(text);
        if (!d) {
            ui::showMessage(ui::MessageKind::Error, 6023, FormatZarnMessage(6023, {db::shortDateFormat()}));
            Reload();
            return;
        }
        SetDate(row, column, *d);
    });

    // With YEARSTART 6, a day in March 2024 belongs to fiscal year 2023, so the window opens on
    // 23.
    const int year = FiscalYear(today, yearStart_);
    SetYear(QString::number(year).right(2));
    // The grid as high as the year's rows, as wide as its columns.
    dbgPeriods->resizeColumnsToContents();
    int width = 4;
    for (int c = 0; c < 4; ++c) {
        dbgPeriods->setColumnWidth(c, dbgPeriods->columnWidth(c) + 12);
        width += dbgPeriods->columnWidth(c);
    }
    // The rows take 12 * 19 = 228 pixels, or 247 with 13 periods. Measuring waits until SetYear
    // has filled the grid, so that the columns fit real contents.
    dbgPeriods->setFixedSize(width, periodsPerYear_ * 19 + dbgPeriods->horizontalHeader()->sizeHint().height() + 4);
    adjustSize();
}

// Shows a year and first creates its rows when PERIODS has none, so typing a new year writes to
// the database. Letters make CreateYearPeriods throw inside runGuarded, and the reload that
// follows then finds no rows.
void TfrmPerEdit::SetYear(const QString &yy)
{
    yy_ = yy;
    edYear->setText(yy);
    // The text comparison works because both sides have two characters: 79 gives 2079 and 80 gives
    // 1980. CreateYearPeriods splits the centuries at the same point, and the two must agree.
    const QString century = yy < QLatin1String("80") ? QStringLiteral("20") : QStringLiteral("19");
    setWindowTitle(QStringLiteral("GL Year ") + century + yy);
    ui::runGuarded([&] {
        if (periods_.Year(yy).isEmpty())
            periods_.CreateYearPeriods(yy, yearStart_, periodsPerYear_);
    });
    Reload();
    dbgPeriods->setCurrentCell(0, 1);
}

// Runs on Enter and when the box loses focus, so an unchanged year must do nothing. A text that is
// too short is replaced by the year still shown.
void TfrmPerEdit::yearEdited()
{
    const QString text = edYear->text();
    if (text.size() != 2) {
        edYear->setText(yy_);
        return;
    }
    if (text != yy_)
        SetYear(text);
}

// Rebuilds the rows from the database, which makes it the way back after a refused edit as well as
// the refresh after a saved one. A failed read leaves the grid without rows.
void TfrmPerEdit::Reload()
{
    filling_ = true;
    // The position is taken before the row count changes, and is restored below if that row still
    // exists.
    const int current = dbgPeriods->currentRow(), column = dbgPeriods->currentColumn();
    QList<TPeriods::Row> rows;
    ui::runGuarded([&] { rows = periods_.Year(yy_); });
    dbgPeriods->setRowCount(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r) {
        const TPeriods::Row &p = rows[r];
        const QStringList cells{p.period, p.start.toString(db::shortDateFormat()), p.end.toString(db::shortDateFormat()),
                                p.realPeriod};
        for (int c = 0; c < 4; ++c) {
            auto *item = new QTableWidgetItem(cells[c]);
            if (c == 0 || c == 3)
                item->setFlags(item->flags() & ~Qt::ItemIsEditable);
            // Closed periods in red.
            if (p.closed)
                item->setForeground(Qt::red);
            // The flag travels with the cell, so updateClose can read it from column 0 without a
            // query.
            item->setData(Qt::UserRole, p.closed);
            dbgPeriods->setItem(r, c, item);
        }
    }
    if (current >= 0 && current < dbgPeriods->rowCount())
        dbgPeriods->setCurrentCell(current, column < 1 ? 1 : column);
    filling_ = false;
    updateClose();
}

QString TfrmPerEdit::currentPeriod() const
{
    const int row = dbgPeriods->currentRow();
    return row >= 0 && dbgPeriods->item(row, 0) ? dbgPeriods->item(row, 0)->text() : QString();
}

// Depends on the flag stored by Reload, so it has to run after a change of row as well as after a
// change of state.
void TfrmPerEdit::updateClose()
{
    const int row = dbgPeriods->currentRow();
    const bool closed = row >= 0 && dbgPeriods->item(row, 0) && dbgPeriods->item(row, 0)->data(Qt::UserRole).toBool();
    bbnClose->setText(LoadZarnResString(closed ? 2014 : 2013));
    bbnClose->setEnabled(row >= 0);
}

// Saves one cell's date through the period rules, column 1 being the start and any other the end.
// Reload runs after success and refusal alike, so a rejected date disappears from the grid.
bool TfrmPerEdit::SetDate(int row, int column, const QDate &date)
{
    const QString period = dbgPeriods->item(row, 0)->text();
    const bool ok = ui::runGuarded([&] {
        if (column == 1)
            periods_.SetStart(period, date);
        else
            periods_.SetEnd(period, date);
    });
    Reload();
    return ok;
}

// The toggle is committed before any question is asked. Answering No below leaves the period
// closed and only skips the recalculation.
void TfrmPerEdit::ClosePeriod()
{
    const QString period = currentPeriod();
    if (period.isEmpty())
        return;
    bool closed = false;
    if (!ui::runGuarded([&] { closed = periods_.ToggleClosed(period); }))
        return;
    Reload();
    if (closed) {
        // Reload restores the current row, so this is the end date of the period just closed.
        const QString end = dbgPeriods->item(dbgPeriods->currentRow(), 2)->text();
        // The second question is asked only after Yes to the first, and both must be accepted.
        if (ui::showMessage(ui::MessageKind::Confirm, 8026, FormatZarnMessage(8026, {end}),
                            ui::Button::Yes | ui::Button::No) == ui::Button::Yes &&
            ui::confirm(5031, LoadZarnResString(5031)))
            ui::runGuarded([&] {
                // The notice follows the call inside the same guard, so a failed recalculation
                // never announces success.
                periods_.RecalcStatementOpeningBalances(period);
                ui::showMessage(ui::MessageKind::Info, 5032, LoadZarnResString(5032));
            });
    }
    dbgPeriods->setFocus();
}

// True closes and false reopens. Each toggle commits by itself, so an error part-way ends the loop
// but keeps the periods already changed, and the final reload shows them.
void TfrmPerEdit::CloseAll(bool close)
{
    if (!ui::confirm(5031, LoadZarnResString(5031)))
        return;
    ui::runGuarded([&] {
        for (const TPeriods::Row &p : periods_.Year(yy_)) {
            // ToggleClosed flips whatever it finds, so periods already in the wanted state have to
            // be passed over.
            if (p.closed == close)
                continue;
            // The catch sits inside the loop so that refusal 6552 skips one period only; any other
            // error ends the run.
            try {
                periods_.ToggleClosed(p.period);
            } catch (const EZarnException &e) {
                // A current period stays open.
                if (e.number() != 6552)
                    throw;
            }
        }
    });
    Reload();
}

bool TfrmPerEdit::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == dbgPeriods && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        const int row = dbgPeriods->currentRow(), column = dbgPeriods->currentColumn();
        // Enter closes the window, but not while the current cell has an editor open.
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && !dbgPeriods->isPersistentEditorOpen(dbgPeriods->currentItem())) {
            close();
            return true;
        }
        if ((key->text() == QLatin1String("+") || key->text() == QLatin1String("-")) && row >= 0 &&
            (column == 1 || column == 2)) {
            // Plus and minus move the date by one day through SetDate, so the usual checks apply:
            // 31 January with plus becomes 1 February. The key is consumed even when the cell
            // holds no date.
            const std::optional<QDate> d = db::readShortDate(dbgPeriods->item(row, column)->text());
            if (d)
                SetDate(row, column, d->addDays(key->text() == QLatin1String("+") ? 1 : -1));
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace zarn::ad

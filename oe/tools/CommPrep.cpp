/*
 * Pays commissions to one salesperson. ShowCommissionPreparation picks the person, and the dialog
 * lists that person's posted, unpaid Commissn rows with an amount to pay against each. Entries go
 * through store, which writes PDToday to the table at once and keeps rows_, total_ and selected_
 * in step, so Cancel leaves the amounts in place for the next opening. OK turns the entered
 * amounts into payments in a single transaction. Code that repaints cells sets filling_ first, or
 * itemChanged would take the repaint for typing.
 */
#include "zarn/oe/CommPrep.h"

#include "zarn/base/Calc.h"
#include "zarn/base/DocPick.h"
#include "zarn/base/ModuleShell.h"
#include "zarn/base/SmallDialogs.h"
#include "zarn/base/TblSys.h"
#include "zarn/common/Messages.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/DataSet.h"
#include "zarn/db/NumberText.h"
#include "zarn/db/Query.h"
#include "zarn/db/Schema.h"
#include "zarn/db/Transaction.h"
#include "zarn/ui/Prompt.h"

#include <QAction>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace zarn::oe {

namespace {

// Grid column numbers, in the order of the headings and of the texts in showRow; the three must
// change together. ccPaidByCustomer is a column of its own only in mode 1, otherwise the amount to
// pay sits at that number.
enum { ccCustomer, ccDocType, ccNumber, ccCommission, ccBal, ccPostDate, ccPaidByCustomer };

// Falls back to a fixed two-decimal format when there is no dmSys() to ask for the display format.
QString commMoney(const db::Money &m)
{
    const QString format = dmSys() ? dmSys()->GetPriceDisplayFormat() : QStringLiteral("#,##0.00");
    return db::formatValue(db::FieldType::Money, QVariant::fromValue(m), format);
}

// The test for a selected row: an empty, zero or negative amount does not count.
bool positive(const std::optional<db::Money> &m)
{
    return m && *m > db::Money();
}

QPushButton *commButton(QWidget *parent, int caption, const char *name)
{
    auto *b = new QPushButton(LoadZarnResString(caption), parent);
    b->setObjectName(QLatin1String(name));
    return b;
}

} // namespace

// Reads the rows, works out the opening figures, then builds the grid and connects it. With
// nothing to pay it throws, so the caller never gets a dialog to run.
TfrmCommPrep::TfrmCommPrep(db::ConnectionPtr con, const QString &salesperson, QWidget *parent)
    : QDialog(parent), con_(std::move(con)), salesperson_(salesperson)
{
    setObjectName(QStringLiteral("frmCommPrep"));
    setWindowTitle(QStringLiteral("Commission Preparation"));
    mode1_ = con_->scalar(QStringLiteral("SELECT CommMode FROM Sys")).toInt() == 1;

    db::Query q(con_, QStringLiteral("SELECT M.%1 AS RECNO, M.ID, M.NUMBER, M.DOCTYPE, M.Commission, M.Bal, M.PostDate, "
                                     "M.PDToday, C.COMPANY FROM Commissn M LEFT JOIN CUST C ON C.ID = M.ID "
                                     "WHERE (M.PAID = FALSE OR M.PAID IS NULL) AND M.PostDate IS NOT NULL "
                                     "AND M.SalesMan = :S ORDER BY M.NUMBER, M.DOCTYPE")
                          .arg(QLatin1String(db::RecNoColumn)));
    q.setParam(QStringLiteral("S"), salesperson_);
    // One query object serves all rows, so it has to be closed before the next invoice number is
    // set.
    db::Query ar(con_, QStringLiteral("SELECT BAL, AMT FROM AR WHERE INVNO = :Number AND TYPE = 'IN'"));
    for (q.open(); !q.eof(); q.next()) {
        Row r;
        r.recNo = q[QStringLiteral("RECNO")].asLargeInt();
        r.company = q[QStringLiteral("COMPANY")].asString().trimmed();
        r.docType = q[QStringLiteral("DOCTYPE")].asString().trimmed();
        r.number = q[QStringLiteral("NUMBER")].asString();
        r.commission = q[QStringLiteral("Commission")].asMoney();
        r.bal = q[QStringLiteral("Bal")].asMoney();
        r.postDate = q[QStringLiteral("PostDate")].asDate();
        // Null is kept apart from zero: an unset amount shows as an empty cell, a zero as a
        // formatted figure.
        if (!q[QStringLiteral("PDToday")].isNull())
            r.pdToday = q[QStringLiteral("PDToday")].asMoney();
        // Documents of type C are not looked up in AR and keep the starting value of arZeroBal.
        if (r.docType != QLatin1String("C")) {
            // No AR row counts as paid.
            ar.close();
            ar.setParam(QStringLiteral("Number"), r.number);
            ar.open();
            r.arZeroBal = ar.eof() || ar[QStringLiteral("BAL")].asMoney() == db::Money();
        }
        rows_.push_back(r);
    }
    if (rows_.empty())
        throw EZarnException(6002);
    // Amounts stored by an earlier session count from the start. Stored values of 40, -10 and null
    // give a total of 30 but one selected row, as the total takes negatives and the count does
    // not.
    for (const Row &r : rows_) {
        if (r.pdToday)
            total_ += *r.pdToday;
        if (positive(r.pdToday))
            ++selected_;
    }

    gbInvoices = new QGroupBox(QStringLiteral("Invoices for : ") + salesperson_, this);
    grid = new QTableWidget(gbInvoices);
    grid->setObjectName(QStringLiteral("grid"));
    QStringList headings{LoadZarnResString(3027), LoadZarnResString(3147), LoadZarnResString(3021), LoadZarnResString(3003),
                         LoadZarnResString(3076), LoadZarnResString(3209)};
    // The extra heading moves the amount column one to the right, which pdColumn accounts for.
    if (mode1_)
        headings << QStringLiteral("P");
    headings << LoadZarnResString(3117);
    grid->setColumnCount(int(headings.size()));
    grid->setHorizontalHeaderLabels(headings);
    grid->setRowCount(int(rows_.size()));
    grid->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    grid->horizontalHeader()->setSectionResizeMode(ccCustomer, QHeaderView::Stretch);
    grid->verticalHeader()->hide();
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    filling_ = true;
    for (int i = 0; i < int(rows_.size()); ++i)
        showRow(i);
    filling_ = false;
    grid->setContextMenuPolicy(Qt::ActionsContextMenu);
    actAll = new QAction(QStringLiteral("All"), grid);
    actAll->setObjectName(QStringLiteral("actAll"));
    actNone = new QAction(QStringLiteral("None"), grid);
    actNone->setObjectName(QStringLiteral("actNone"));
    actWriteOff = new QAction(QStringLiteral("Write Off Balance"), grid);
    actWriteOff->setObjectName(QStringLiteral("actWriteOff"));
    grid->addActions({actAll, actNone, actWriteOff});

    auto *figures = new QFormLayout;
    lblTotal = new QLabel(this);
    lblTotal->setObjectName(QStringLiteral("lblTotal"));
    lblToPay = new QLabel(this);
    lblToPay->setObjectName(QStringLiteral("lblToPay"));
    lblSelected = new QLabel(this);
    lblSelected->setObjectName(QStringLiteral("lblSelected"));
    figures->addRow(QStringLiteral("Total Entered :"), lblTotal);
    figures->addRow(QStringLiteral("Invoices To Pay :"), lblToPay);
    figures->addRow(QStringLiteral("Invoices Selected :"), lblSelected);
    bbnOK = commButton(this, 2000, "bbnOK");
    bbnCancel = commButton(this, 2001, "bbnCancel");
    bbnHelp = commButton(this, 2003, "bbnHelp");
    bbnHelp->setEnabled(false);
    auto *inside = new QVBoxLayout(gbInvoices);
    inside->addWidget(grid);
    auto *buttons = new QVBoxLayout;
    buttons->addWidget(bbnOK);
    buttons->addWidget(bbnCancel);
    buttons->addWidget(bbnHelp);
    buttons->addStretch();
    buttons->addLayout(figures);
    auto *main = new QHBoxLayout(this);
    main->addWidget(gbInvoices, 1);
    main->addLayout(buttons);
    resize(860, 420);

    connect(grid, &QTableWidget::itemChanged, this, [this](QTableWidgetItem *item) {
        if (filling_ || item->column() != pdColumn())
            return;
        // Take the row number now: showRow below puts a new item in this cell, and the table
        // deletes the old one that item points to.
        const int row = item->row();
        const QString text = item->text().trimmed();
        std::optional<db::Money> amount;
        if (!text.isEmpty())
            amount = db::typedMoney(text);
        // An empty cell clears the amount, while text that is not a money value is refused with
        // 6087 and nothing is stored.
        ui::runGuarded([&] {
            if (!text.isEmpty() && !amount)
                throw EZarnException(6087);
            SetPDToday(row, amount);
        });
        // Repainted from rows_ whether or not the entry was taken, so refused text gives way to
        // the stored amount and an accepted one gets the money format.
        filling_ = true;
        showRow(row);
        filling_ = false;
    });
    connect(grid, &QTableWidget::cellDoubleClicked, this, [this](int row, int) { ui::runGuarded([&] { TakeBalance(row); }); });
    connect(actAll, &QAction::triggered, this, [this] { ui::runGuarded([this] { AllClick(); }); });
    connect(actNone, &QAction::triggered, this, [this] { ui::runGuarded([this] { NoneClick(); }); });
    connect(actWriteOff, &QAction::triggered, this, [this] { ui::runGuarded([this] { WriteOffClick(grid->currentRow()); }); });
    // Connected before setCurrentCell below, so that the first selection already sets the state of
    // actWriteOff. WriteOffClick repeats these tests itself.
    connect(grid, &QTableWidget::currentCellChanged, this, [this](int row) {
        const bool ok = row >= 0 && row < int(rows_.size()) && rows_[size_t(row)].bal != db::Money()
            && (!mode1_ || rows_[size_t(row)].arZeroBal);
        actWriteOff->setEnabled(ok);
    });
    connect(bbnOK, &QPushButton::clicked, this, [this] { ui::runGuarded([this] { bbnOKClick(); }); });
    connect(bbnCancel, &QPushButton::clicked, this, &QDialog::reject);
    grid->installEventFilter(this);
    grid->setCurrentCell(0, pdColumn());
    showFigures();
    if (auto *shell = TModuleMainWindow::Current())
        shell->trackWindow(QStringLiteral("CommPrep"), this);
}

// Column 7 in mode 1, where the paid mark takes column 6; column 6 otherwise.
int TfrmCommPrep::pdColumn() const
{
    return mode1_ ? ccPaidByCustomer + 1 : ccPaidByCustomer;
}

// Also the range check for the methods that take a row: grid->currentRow() is -1 with no current
// cell, and that is refused here before rows_ is indexed.
bool TfrmCommPrep::Editable(int row) const
{
    return row >= 0 && row < int(rows_.size()) && (!mode1_ || rows_[size_t(row)].arZeroBal);
}

// Replaces all cells of the row with new items, which fires itemChanged for each; callers hold
// filling_ true around it. The edit flag is set on the amount cell alone, and only if Editable
// allows the row.
void TfrmCommPrep::showRow(int i)
{
    const Row &r = rows_[size_t(i)];
    QStringList texts{r.company, r.docType, r.number.trimmed(), commMoney(r.commission), commMoney(r.bal),
                      r.postDate.toString(db::shortDateFormat())};
    if (mode1_)
        texts << (r.arZeroBal ? QStringLiteral("\u2714") : QString());
    texts << (r.pdToday ? commMoney(*r.pdToday) : QString());
    for (int c = 0; c < int(texts.size()); ++c) {
        auto *item = new QTableWidgetItem(texts[c]);
        Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
        if (c == pdColumn() && Editable(i))
            flags |= Qt::ItemIsEditable;
        item->setFlags(flags);
        if (c >= ccCommission && c != ccPostDate && !(mode1_ && c == ccPaidByCustomer))
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grid->setItem(i, c, item);
    }
}

// All stays enabled until each row has a positive amount, so a locked row or one with a zero
// balance keeps it enabled.
void TfrmCommPrep::showFigures()
{
    lblTotal->setText(commMoney(total_));
    lblToPay->setText(QString::number(rows_.size()));
    lblSelected->setText(QString::number(selected_));
    actNone->setEnabled(selected_ > 0);
    actAll->setEnabled(selected_ != int(rows_.size()));
}

// Writes the amount to the table first, so that a failed update throws before the figures in
// memory change. The total moves by the difference: from 30 to 50 adds 20 and leaves the count
// alone, from empty to 50 adds 50 and selects the row, from 50 to empty takes both back. It does
// not check Editable; the callers do.
void TfrmCommPrep::store(int row, std::optional<db::Money> amount)
{
    Row &r = rows_[size_t(row)];
    con_->execute(QStringLiteral("UPDATE Commissn SET PDToday = :P WHERE %1 = :R").arg(QLatin1String(db::RecNoColumn)),
                  {{QStringLiteral("P"), amount ? QVariant::fromValue(*amount) : QVariant()}, {QStringLiteral("R"), r.recNo}});
    const bool was = positive(r.pdToday);
    total_ += amount.value_or(db::Money()) - r.pdToday.value_or(db::Money());
    r.pdToday = amount;
    if (positive(amount) && !was)
        ++selected_;
    else if (was && !positive(amount))
        --selected_;
}

// Stores one amount and refreshes the figures, but leaves the cell as it is; the caller repaints
// the row. A row that is not editable is passed over without a message.
void TfrmCommPrep::SetPDToday(int row, std::optional<db::Money> amount)
{
    if (!Editable(row))
        return;
    store(row, amount);
    showFigures();
}

// Double click on any column fills in the full balance, but never over an amount already entered,
// and not when the balance is zero.
void TfrmCommPrep::TakeBalance(int row)
{
    if (!Editable(row))
        return;
    const Row &r = rows_[size_t(row)];
    if ((!r.pdToday || *r.pdToday == db::Money()) && r.bal != db::Money()) {
        SetPDToday(row, r.bal);
        filling_ = true;
        showRow(row);
        filling_ = false;
    }
}

// Offers the current amount to the calculator and stores its result. Returns false, with nothing
// stored, if the row is not editable, CalcCellText returns false or the result does not parse as
// money.
bool TfrmCommPrep::CalcPDToday(int row)
{
    if (!Editable(row))
        return false;
    const Row &r = rows_[size_t(row)];
    QString result;
    if (!CalcCellText(r.pdToday ? r.pdToday->toString() : QString(), false, result, con_))
        return false;
    const auto amount = db::Money::parse(result);
    if (!amount)
        return false;
    SetPDToday(row, *amount);
    filling_ = true;
    showRow(row);
    filling_ = false;
    return true;
}

// F5 in the amount column opens the calculator. The key is used up even when CalcPDToday stores
// nothing; in other columns it passes on to the grid.
bool TfrmCommPrep::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == grid && event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_F5
        && grid->currentColumn() == pdColumn()) {
        const int row = grid->currentRow();
        ui::runGuarded([&] { CalcPDToday(row); });
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// Sets the amount of each editable row to its balance, or to null, overwriting what was entered.
// The updates share one transaction, and the grid and figures are refreshed after the commit.
void TfrmCommPrep::walkEligible(bool takeBalance)
{
    PleaseWait(LoadZarnResString(5051, {378}));
    // Ends the wait message on each way out, an exception included.
    struct End {
        ~End() { PleaseWaitEnd(); }
    } end;
    db::Transaction tx(*con_);
    for (int i = 0; i < int(rows_.size()); ++i)
        if (Editable(i))
            store(i, takeBalance ? std::optional<db::Money>(rows_[size_t(i)].bal) : std::nullopt);
    tx.commit();
    filling_ = true;
    for (int i = 0; i < int(rows_.size()); ++i)
        showRow(i);
    filling_ = false;
    showFigures();
}

void TfrmCommPrep::AllClick()
{
    walkEligible(true);
}

void TfrmCommPrep::NoneClick()
{
    walkEligible(false);
}

// Closes the row without a payment: balance zero, marked paid, LastAmt 0. This takes effect at
// once and does not wait for OK.
void TfrmCommPrep::WriteOffClick(int row)
{
    if (!Editable(row) || rows_[size_t(row)].bal == db::Money())
        return;
    if (ui::showMessage(ui::MessageKind::Confirm, 0,
                        QStringLiteral("Are you sure that you want to Write off the Commission Balance?"),
                        ui::Button::Yes | ui::Button::No)
        != ui::Button::Yes)
        return;
    Row &r = rows_[size_t(row)];
    con_->execute(QStringLiteral("UPDATE Commissn SET Bal = 0, LastPaid = :D, PDToday = NULL, PAID = TRUE, LastAmt = 0 "
                                 "WHERE %1 = :R")
                      .arg(QLatin1String(db::RecNoColumn)),
                  {{QStringLiteral("D"), QDate::currentDate()}, {QStringLiteral("R"), r.recNo}});
    // Take the pending amount out of the figures while r still has it; the reset below would lose
    // the value to subtract.
    total_ -= r.pdToday.value_or(db::Money());
    if (positive(r.pdToday))
        --selected_;
    r.pdToday.reset();
    // The row stays in rows_ with a zero balance, so the number of invoices to pay does not drop
    // until the dialog is opened again.
    r.bal = db::Money();
    filling_ = true;
    showRow(row);
    filling_ = false;
    showFigures();
}

// Pays what the rows hold, then closes the dialog. Rows with no amount or a zero amount are not
// touched and stay open for another run.
void TfrmCommPrep::bbnOKClick()
{
    if (!ui::confirm(17013, LoadZarnResString(17013)))
        return;
    PleaseWait(LoadZarnResString(5351, {378}));
    struct End {
        ~End() { PleaseWaitEnd(); }
    } end;
    // The whole run is one unit of work: a failure pays nothing.
    db::Transaction tx(*con_);
    const QDate today = QDate::currentDate();
    for (const Row &r : rows_) {
        if (!r.pdToday || *r.pdToday == db::Money())
            continue;
        // A balance of 100 with 30 paid leaves 70 and the row unpaid; with 120 paid the result of
        // -20 is raised to 0 and the row is marked paid. LastAmt records the amount entered, here
        // 120, not the part that the balance covered.
        db::Money bal = r.bal - *r.pdToday;
        if (bal < db::Money())
            bal = db::Money();
        con_->execute(QStringLiteral("UPDATE Commissn SET LastPaid = :D, Bal = :B, LastAmt = :A, PDToday = NULL, PAID = :P "
                                     "WHERE %1 = :R")
                          .arg(QLatin1String(db::RecNoColumn)),
                      {{QStringLiteral("D"), today}, {QStringLiteral("B"), QVariant::fromValue(bal)},
                       {QStringLiteral("A"), QVariant::fromValue(*r.pdToday)}, {QStringLiteral("P"), bal == db::Money()},
                       {QStringLiteral("R"), r.recNo}});
    }
    tx.commit();
    accept();
}

// Offers salespeople who are not discontinued; the picked SALESMAN value selects the commission
// rows. Leaving the pick list without a choice does nothing.
void ShowCommissionPreparation()
{
    QVariant picked;
    const db::ConnectionPtr con = dmSys()->MainCon();
    if (!PickRecordRes(con,
                       QStringLiteral("SELECT SALESMAN, DEPARTMENT, TITLE FROM SALESMEN "
                                      "WHERE ((DISCONTD = FALSE) OR (DISCONTD IS NULL))"),
                       QStringLiteral("Salesperson"), QStringLiteral("SALESMAN"), picked, 0, {3018, 3019, 3020},
                       {QStringLiteral("SALESMAN"), QStringLiteral("DEPARTMENT"), QStringLiteral("TITLE")},
                       {3018, 3019, 3020}))
        return;
    TfrmCommPrep form(con, picked.toString(), ui::dialogOwner());
    ui::prompter().runModal(form);
}

} // namespace zarn::oe

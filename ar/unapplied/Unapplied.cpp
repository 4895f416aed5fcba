// Ledger writes: links an unapplied payment to its invoice (AR INVNO, OEDT)
// and marks what is to be applied (UNAPPLAMT); the application posting moves
// the balances.
#include "zarn/ar/Unapplied.h"

#include "zarn/ledgers/PostingClient.h"
#include "zarn/ledgers/BatchFind.h"
#include "zarn/base/KvoUtil.h"
#include "zarn/base/ModuleStart.h"
#include "zarn/base/SmallDialogs.h"
#include "zarn/base/TblSys.h"
#include "zarn/common/Messages.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/DataSet.h"
#include "zarn/db/Schema.h"
#include "zarn/picklists/BookingInvoiceJobPicks.h"
#include "zarn/picklists/CustomerVendorPicks.h"
#include "zarn/ui/DataControls.h"
#include "zarn/ui/LineGridEditor.h"
#include "zarn/ui/Prompt.h"

#include <QAction>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace zarn::ar {

namespace {

QString ua(const char *s) { return QString::fromLatin1(s); }

// These ids go to EZarnException or LoadZarnResString. 27 serves both ways: as the text passed
// along with 6006 and as the label beside the customer edit.
constexpr int kNotFound = 6006, kCustomerLabel = 27, kInactive = 6545;
constexpr int kWrongSign = 6288, kOverBalance = 6289, kPaymentsLabel = 283;
constexpr int kBadDate = 6023, kNoARPeriod = 6105, kARPeriodLabel = 157, kReset = 10048;

QString money(db::Money m, const QString &format)
{
    return db::formatValue(db::FieldType::Money, QVariant::fromValue(m), format);
}

// Text that does not fit the short date format, empty text included, gives an invalid QDate rather
// than an error, so callers test isValid() before using the result.
QDate dateOf(const QString &text) { return QDate::fromString(text.trimmed(), db::shortDateFormat()); }

// Says nothing about the sign of the balance. On the payment side it still means a credit invoice,
// because Reload lets IN rows in there only with BAL below 0.
bool isInvoice(const TUnappliedRow &r) { return r.type.trimmed().toUpper() == QLatin1String("IN"); }

// The receivables' open items: AR rows, their marks in UNAPPLAMT.
ledgers::TOpenItemLedger arOpenItems()
{
    ledgers::TOpenItemLedger l;
    l.table = "AR";
    l.markField = "UNAPPLAMT";
    l.order = "%1";
    // The type is read with each row because isInvoice, SetPaymentInvoice and the dialog's invoice
    // number column all decide by it.
    l.texts = {{"\"TYPE\"", &TUnappliedRow::type}};
    // AR writes its marks unguarded, as its dialog always has: no guard field.
    l.wrongSign = kWrongSign;
    l.overBalance = kOverBalance;
    l.overBalanceTexts = {kPaymentsLabel};
    // A credit invoice is typed as shown, positive, and stored with its sign.
    l.appliedNegated = isInvoice;
    return l;
}

} // namespace

// Keeps a reference to sys, which must outlive this object. No customer is chosen yet; the first
// successful lookup in SetCustomer fills the lists.
TUnappliedRules::TUnappliedRules(TdmSys &sys) : sys_(sys), match_(sys, arOpenItems()) {}

// The order of the checks matters. An unknown ID raises before anything changes, so the previous
// customer and lists stay; an inactive one raises only after the switch, so it becomes current
// although the caller sees a refusal.
void TUnappliedRules::SetCustomer(const QString &typed)
{
    // The dialog shows IDs trimmed, so the typed text is brought back to the six-character form
    // before it is compared with CUST.ID and customer_.
    const QString id = ledgers::RightAligned(typed, 6, true);
    const QVariantList row =
        sys_.MainCon()->row(ua("SELECT ID, InActive FROM CUST WHERE ID = :I"), {{ua("I"), id}});
    if (row.isEmpty())
        throw EZarnException(kNotFound, {kCustomerLabel});
    // Taking the current customer again does not read the lists again, but the inactive check
    // below still runs, so an inactive customer is refused each time.
    if (customer_ != id) {
        customer_ = id;
        Reload();
    }
    if (row.value(1).toBool())
        throw EZarnException(kInactive);
}

void TUnappliedRules::Reload()
{
    // The first condition picks the payment side, the second the invoice side. An IN row with BAL
    // -50 is a credit and goes to the first, one with BAL 50 goes to the second, and one with BAL
    // 0 goes to neither. UN rows are taken with either sign.
    match_.Select(ua("ID"), customer_, ua("((\"TYPE\" = 'UN') OR ((\"TYPE\" = 'IN') AND (BAL < 0))) AND BAL <> 0"),
                  ua("\"TYPE\" IN ('IN', 'LC') AND BAL > 0"));
}

void TUnappliedRules::SetPaymentMark(int row, const QString &typed)
{
    match_.SetMark(ledgers::TSide::Applied, row, ledgers::TypedAmount(typed));
}

void TUnappliedRules::SetChargeMark(int row, const QString &typed)
{
    match_.SetMark(ledgers::TSide::AppliedTo, row, ledgers::TypedAmount(typed));
}

// Returns false and writes nothing when the row is not of type UN. The row must be a valid index
// in Payments(): at() throws for -1, which a grid without a current row would give.
bool TUnappliedRules::SetPaymentInvoice(int row, const QString &invNo, const QString &docType)
{
    const TUnappliedRow &r = Payments().at(std::size_t(row));
    if (r.type.trimmed().toUpper() != QLatin1String("UN"))
        return false;
    // Writes straight to the ledger row, found by its record number. Empty texts are stored as
    // NULL, so clearing the number leaves no blank string in INVNO or OEDT.
    sys_.MainCon()->execute(ua("UPDATE AR SET INVNO = :N, OEDT = :T WHERE %1 = :R").arg(QLatin1String(db::RecNoColumn)),
                            {{ua("N"), invNo.isEmpty() ? QVariant() : QVariant(invNo)},
                             {ua("T"), docType.isEmpty() ? QVariant() : QVariant(docType)},
                             {ua("R"), r.recNo}});
    // Brings the loaded row in line without reading the lists again. It comes after the UPDATE, so
    // if that raises, the list still shows the old number.
    match_.SetText(ledgers::TSide::Applied, row, &TUnappliedRow::invNo, invNo);
    return true;
}

// Marks the whole balance with the sign it has in the ledger. An unmarked credit invoice with BAL
// -100 gets the mark -100, which the grid shows as 100; one already marked -40 is left alone.
void TUnappliedRules::FillPayment(int row)
{
    const TUnappliedRow &r = Payments().at(std::size_t(row));
    // AR fills only a payment not yet marked, so a double click keeps a typed mark.
    if (r.mark.value_or(db::Money()).isZero() && !r.bal.isZero())
        match_.Store(ledgers::TSide::Applied, row, r.bal);
}

// Unlike FillPayment, this does not stop at an existing mark: a double click on a charge works its
// mark out again. At least one payment must be marked first, as there is otherwise nothing to
// spread.
void TUnappliedRules::FillCharge(int row)
{
    const TUnappliedRow &r = Charges().at(std::size_t(row));
    if (AppliedPayments().isZero() || r.bal.isZero())
        return;
    // Nothing left to spread marks nothing.
    if (match_.Left(row) <= db::Money())
        return;
    match_.Store(ledgers::TSide::AppliedTo, row, match_.UpToBalance(row));
}

void TUnappliedRules::Reset()
{
    // AR clears a stored zero mark too, so Reset leaves no mark at all.
    match_.ClearMarks(true);
}

// Marking() is true if either side has marks, so together with equality it means that both sides
// are nonzero. 100 against 100 can post, 100 against 60 cannot, and 0 against 0 fails on
// Marking(). The date is only tested for being filled in; its format is checked by CheckDate and
// bbnPostClick.
bool TUnappliedRules::CanPost(const QString &dateText) const
{
    return Marking() && AppliedPayments() == AppliedCharges() && !dateText.trimmed().isEmpty();
}

// Raises when no AR period is set. The dialog's constructor calls this, so in that case the dialog
// does not open at all.
QDate TUnappliedRules::DefaultDate() const
{
    const QString period = sys_.Sys()[ua("ARPERIOD")].asString();
    if (period.trimmed().isEmpty())
        throw EZarnException(kNoARPeriod, {kARPeriodLabel});
    const QDate today = QDate::currentDate();
    if (IsDateInPeriod(sys_.Periods(), period, today))
        return today;
    const QVariantList row = sys_.MainCon()->row(ua("SELECT START, \"END\" FROM PERIODS WHERE PERIOD = :P"),
                                                 {{ua("P"), period}});
    // The period has no row in PERIODS: the invalid date returned leaves the dialog's date edit
    // empty, and Post stays off until a date is typed.
    if (row.isEmpty())
        return {};
    const QDate start = row.value(0).toDate(), end = row.value(1).toDate();
    // With a period of 1 to 31 March, 10 April gives 31 March and 20 February gives 1 March.
    return today > end ? end : start;
}

void TUnappliedRules::CheckDate(const QString &text) const
{
    // An empty date passes, so the user can leave the edit without one; CanPost keeps Post off
    // meanwhile.
    if (text.trimmed().isEmpty())
        return;
    const QDate date = dateOf(text);
    if (!date.isValid())
        throw EZarnException(kBadDate, {}, {db::shortDateFormat().toUpper()});
    // Both ends of a period count as inside it. Periods whose name ends in 13 are left out, so a
    // date that also lies in one of them is judged by its other period.
    const QVariantList row = sys_.MainCon()->row(
        ua("SELECT Period, Closed FROM Periods WHERE :D BETWEEN START AND \"END\" AND (NOT Period LIKE '%13')"),
        {{ua("D"), date}});
    if (row.isEmpty())
        throw EZarnException(ua("There are no Accounting Periods set up for this date."));
    // Only Y, in either case, means closed; a NULL or any other value lets the date through.
    if (row.value(1).toString().trimmed().toUpper() == QLatin1String("Y"))
        throw EZarnException(
            ua("This date is for a Closed Accounting Period.\rOpen this Accounting Period and then apply the payment."));
}

// The marks are not passed on: the posting library gets only the customer and the date, and the
// amounts are those already stored on the AR rows.
bool TUnappliedRules::Apply(const QDate &date)
{
    bool applied = false;
    try {
        applied = ledgers::ApplyARUnapplied(customer_, date);
    } catch (...) {
        // The lists are read again after a failure too, before the error goes on to the caller, so
        // they show what the ledger now holds and not what was loaded before the attempt.
        Reload();
        throw;
    }
    Reload();
    return applied;
}

// ---- the dialog ------------------------------------------------------------------

TfrmUnapplied::TfrmUnapplied(TdmSys &sys, QWidget *parent) : TOpenItemDialog(parent), rules_(sys)
{
    setObjectName(ua("frmUnapplied"));
    setWindowTitle(ua("Unapplied Payments"));
    priceFormat_ = sys.GetPriceDisplayFormat();
    // Runs before any widget is made, because it may raise and so end the construction.
    const QDate start = rules_.DefaultDate();
    auto *outer = new QHBoxLayout(this);
    auto *left = new QVBoxLayout;
    auto *head = new QFormLayout;
    medID_ = new QLineEdit(this);
    medID_->setObjectName(ua("medID"));
    medID_->setAccessibleName(LoadZarnResString(kCustomerLabel).remove(QLatin1Char(':')).trimmed());
    lblCompany_ = new QLabel(this);
    lblCompany_->setObjectName(ua("lblCompany"));
    auto *idRow = new QHBoxLayout;
    idRow->addWidget(medID_);
    idRow->addWidget(lblCompany_, 1);
    head->addRow(LoadZarnResString(kCustomerLabel), idRow);
    // The date is set through the constructor, before textChanged is connected, so UpdateTotals
    // cannot run while the labels and the Post button are still null.
    edDate_ = new QLineEdit(start.isValid() ? start.toString(db::shortDateFormat()) : QString(), this);
    edDate_->setObjectName(ua("edDate"));
    head->addRow(LoadZarnResString(3002), edDate_);
    left->addLayout(head);
    // Builds one side of the dialog: box, applied sum, grid and total. The two labels come in as
    // references to the member pointers, which are filled in here for UpdateTotals to use later.
    const auto grid = [&](const char *group, const char *name, const char *markTitle, QLabel *&applied, QLabel *&total,
                          const char *totalText) {
        auto *box = new QGroupBox(QLatin1String(group), this);
        auto *lay = new QVBoxLayout(box);
        applied = new QLabel(box);
        applied->setObjectName(QLatin1String(name) + ua("Applied"));
        lay->addWidget(applied, 0, Qt::AlignRight);
        QTableWidget *g = ledgers::OpenItemGrid(box, QLatin1String(name), QLatin1String(group), QLatin1String(markTitle));
        // The invoice number shown whole at its stored width, and its title too.
        const db::TableDef *ar = db::SchemaRegistry::instance().find(ua("AR"));
        const db::FieldDef *invNo = ar ? ar->field(ua("INVNO")) : nullptr;
        const QFontMetrics fm = g->fontMetrics();
        // Takes the widest of three: a floor of 53 pixels, the stored field width plus a margin,
        // and the column title plus a margin. If the schema has no INVNO, 8 characters are
        // assumed.
        g->setColumnWidth(3, std::max({53, ui::textWidthForChars(fm, invNo ? invNo->size : 8) + 12,
                                       fm.horizontalAdvance(LoadZarnResString(3036)) + 16}));
        g->setColumnWidth(4, 94);
        lay->addWidget(g);
        total = new QLabel(box);
        total->setObjectName(QLatin1String(name) + ua("Total"));
        auto *foot = new QHBoxLayout;
        foot->addWidget(new QLabel(QLatin1String(totalText), box));
        foot->addWidget(total);
        foot->addStretch(1);
        lay->addLayout(foot);
        left->addWidget(box);
        attachEditor(g);
        // The member grid pointers are still unset when this is connected; the comparison works
        // because it is made at the click, after both have been assigned.
        connect(g, &QTableWidget::cellDoubleClicked, this, [this, g](int r, int) {
            ui::runGuarded([&] {
                if (g == dbgUnapplied_)
                    rules_.FillPayment(r);
                else
                    rules_.FillCharge(r);
            });
            // Outside the guarded call, so the grid is redrawn from the rules even if the fill was
            // refused.
            fill();
        });
        return g;
    };
    dbgUnapplied_ = grid("Payments and Credits", "dbgUnapplied", "Amt To Apply", lblApplied_, lblTotalPayments_,
                         "Total Payments :");
    dbgCharges_ = grid("Invoices", "dbgCharges", "To Apply", lblCharges_, lblTotalCharges_, "Total Charges :");
    outer->addLayout(left, 1);
    ledgers::TButtonColumn buttons(this);
    connect(buttons.Add("bbnOK", 2000), &QPushButton::clicked, this, &QDialog::accept);
    bbnPost_ = buttons.Add("bbnPost", 2035);
    connect(bbnPost_, &QPushButton::clicked, this, [this] { ui::runGuarded([this] { bbnPostClick(); }); });
    connect(buttons.Add("bbnReset", 2031), &QPushButton::clicked, this, &TfrmUnapplied::bbnResetClick);
    bbnPick_ = buttons.AddPick([this](QWidget *now) { return now == medID_ || now == edDate_; });
    connect(bbnPick_, &QPushButton::clicked, this, [this] { ui::runGuarded([this] { Pick(); }); });
    buttons.AddHelp();
    outer->addLayout(buttons.Layout());
    // The invoice a payment on account is for.
    dbgUnapplied_->setContextMenuPolicy(Qt::ActionsContextMenu);
    auto *change = new QAction(ua("Change Invoice Number"), dbgUnapplied_);
    change->setObjectName(ua("mniChangeInvNo"));
    auto *clear = new QAction(ua("Clear Invoice Number"), dbgUnapplied_);
    clear->setObjectName(ua("mniClearInvNo"));
    dbgUnapplied_->addActions({change, clear});
    connect(dbgUnapplied_, &QTableWidget::currentCellChanged, this, &TfrmUnapplied::enableInvoiceMenu);
    connect(change, &QAction::triggered, this, [this] {
        ui::runGuarded([this] {
            QString invNo, docType;
            if (picklists::CallARInvoicePick(dmSys()->MainCon(), {}, ledgers::RightAligned(rules_.Customer(), 6, true), QString(),
                                             invNo, docType))
                rules_.SetPaymentInvoice(dbgUnapplied_->currentRow(), invNo, docType);
        });
        fill();
    });
    connect(clear, &QAction::triggered, this, [this] {
        ui::runGuarded([this] { rules_.SetPaymentInvoice(dbgUnapplied_->currentRow(), QString(), QString()); });
        fill();
    });
    // Enter moves on as Tab does, and a double-click picks.
    for (QLineEdit *edit : {medID_, edDate_})
        edit->installEventFilter(this);
    // Any change of the text makes medIDExit check it again. Code that sets the text itself must
    // therefore assign takenID_ after setText, not before.
    connect(medID_, &QLineEdit::textChanged, this, [this] { takenID_.clear(); });
    connect(medID_, &QLineEdit::editingFinished, this, &TfrmUnapplied::medIDExit);
    connect(edDate_, &QLineEdit::editingFinished, this, &TfrmUnapplied::edDateExit);
    // Post follows the date as it is typed, not only when the edit is left.
    connect(edDate_, &QLineEdit::textChanged, this, &TfrmUnapplied::UpdateTotals);
    // The first customer in ID order is current at the start.
    const QString first = sys.MainCon()->scalar(ua("SELECT MIN(ID) FROM CUST")).toString();
    if (!first.isEmpty()) {
        medID_->setText(first.trimmed());
        try {
            rules_.SetCustomer(first);
            // Not reached for an inactive customer, so takenID_ stays empty and leaving the edit
            // refuses that customer again.
            takenID_ = medID_->text();
        } catch (const EZarnException &) {
            // an inactive first customer still shows its lists
        }
    }
    // Needs both grids, the four sum labels, the edits and the Post button, so it comes after all
    // of them are made.
    fill();
    resize(720, 560);
    CenterFormOnScreen(this);
}

// Redraws everything from the rules' lists, without reading the database. Whatever changes a mark
// or a list must be followed by a call to this.
void TfrmUnapplied::fill()
{
    const auto rows = [this](QTableWidget *g, const std::vector<TUnappliedRow> &list, bool paymentSide) {
        std::vector<QStringList> cells;
        for (const TUnappliedRow &r : list) {
            // A credit invoice with balance -100 and mark -40 shows as 100 and 40; typed amounts
            // are turned back the same way through appliedNegated.
            const bool neg = paymentSide && isInvoice(r);
            const auto shown = [neg, this](db::Money m) { return money(neg ? -m : m, priceFormat_); };
            QString invNo = r.invNo.trimmed();
            if (!paymentSide)
                invNo = r.type.startsWith(QLatin1Char('I')) ? invNo
                        : r.type.startsWith(QLatin1Char('L')) ? ua("Lt. Chg")
                                                              : QString();
            // A row without a mark gets an empty cell, while a stored mark of zero is shown as an
            // amount. The order of the cells must match the grid's columns, whose widths the
            // constructor sets by index.
            cells.push_back({r.date.toString(db::shortDateFormat()), shown(r.amt), shown(r.bal), invNo,
                             r.mark ? shown(*r.mark) : QString()});
        }
        ledgers::FillOpenItemGrid(g, cells);
    };
    rows(dbgUnapplied_, rules_.Payments(), true);
    rows(dbgCharges_, rules_.Charges(), false);
    // Both grids stay in their amount column.
    for (QTableWidget *g : {dbgUnapplied_, dbgCharges_})
        if (g->rowCount() > 0)
            g->setCurrentCell(std::max(g->currentRow(), 0), ledgers::kMarkColumn);
    // Called directly because Qt sends no currentCellChanged when the current cell stays the same,
    // although the row in it may now be another one.
    enableInvoiceMenu();
    UpdateTotals();
}

void TfrmUnapplied::enableInvoiceMenu()
{
    const int row = dbgUnapplied_->currentRow();
    // The upper bound matters while the grid is being refilled: its current row may still belong
    // to a longer, earlier list.
    const bool un = row >= 0 && row < int(rules_.Payments().size()) &&
                    rules_.Payments()[std::size_t(row)].type.trimmed().toUpper() == QLatin1String("UN");
    for (QAction *a : dbgUnapplied_->actions())
        a->setEnabled(un);
}

void TfrmUnapplied::attachEditor(QTableWidget *grid)
{
    // Only the amount to apply is typed; F5 opens the calculator on it.
    auto *editor =
        new ui::LineGridEditor(grid, {ui::LineGridColumn(ua("UNAPPLAMT"), ui::CellKind::Money).at(ledgers::kMarkColumn)});
    // Enter moves on to the next control, as in the rest of the dialog.
    editor->setLineEnd([grid](int) {
        // The control after the grid in the dialog's tab order (a grid's own
        // Tab would only move it to its next cell).
        QWidget *next = grid->nextInFocusChain();
        // Passes over the grid's own children and over controls that are disabled, hidden or not
        // reached by Tab, such as Post while it is off. The focus chain is a ring, so the loop
        // ends at the grid itself if nothing else qualifies.
        while (next != grid && (grid->isAncestorOf(next) || !(next->focusPolicy() & Qt::TabFocus) ||
                                !next->isEnabled() || !next->isVisible()))
            next = next->nextInFocusChain();
        next->setFocus(Qt::TabFocusReason);
        return true;
    });
    editor->setStore([this, grid](int row, const QString &, const QString &text) {
        if (grid == dbgUnapplied_)
            rules_.SetPaymentMark(row, text);
        else
            rules_.SetChargeMark(row, text);
    });
    // Queued, because fill rewrites the cells of the grid whose editor is just storing; it runs
    // once that has finished.
    connect(editor, &ui::LineGridEditor::cellStored, this, &TfrmUnapplied::fill, Qt::QueuedConnection);
    // The grid stays on its amount column.
    connect(grid, &QTableWidget::currentCellChanged, this, [grid](int row, int column) {
        // This raises the same signal again, now with the amount column, so the second call does
        // nothing and the recursion stops.
        if (row >= 0 && column != ledgers::kMarkColumn)
            grid->setCurrentCell(row, ledgers::kMarkColumn);
    });
}

void TfrmUnapplied::UpdateTotals()
{
    lblApplied_->setText(money(rules_.AppliedPayments(), priceFormat_));
    lblTotalPayments_->setText(money(rules_.TotalPayments(), priceFormat_));
    lblCharges_->setText(money(rules_.AppliedCharges(), priceFormat_));
    lblTotalCharges_->setText(money(rules_.TotalCharges(), priceFormat_));
    // The marks sit on this customer's ledger rows, so the customer cannot be changed until they
    // are posted or reset.
    medID_->setEnabled(!rules_.Marking());
    bbnPost_->setEnabled(rules_.CanPost(edDate_->text()));
}

void TfrmUnapplied::Pick()
{
    // The edit the pick is for, even while another window is in front.
    if (focusWidget() == medID_) {
        QString id = medID_->text();
        TdmSys &sys = *dmSys();
        if (!picklists::CallCustomerPick(sys.MainCon(), id, sys.MultiAcct(), CurrentModuleUser().entity, false, false))
            return;
        medID_->setText(id.trimmed());
        medID_->selectAll();
        medIDExit();
        // medIDExit sets takenID_ only for an accepted customer. The focus moves on in that case
        // and otherwise stays for a correction.
        if (takenID_ == medID_->text())
            focusNextChild();
        return;
    }
    if (focusWidget() != edDate_)
        return;
    // An empty result leaves the date as it was. A picked date goes through CheckDate when the
    // edit is left.
    const QString picked = PickCalendar1(edDate_->text());
    if (!picked.isEmpty())
        edDate_->setText(picked);
}

// The edit is also the context object of the queued call, so Qt drops the call if the edit is
// destroyed first.
void TfrmUnapplied::refocus(QLineEdit *edit)
{
    // After the focus has gone where it was going.
    QMetaObject::invokeMethod(
        edit,
        [edit] {
            edit->setFocus();
            edit->selectAll();
        },
        Qt::QueuedConnection);
}

void TfrmUnapplied::medIDExit()
{
    // Guards against a second lookup, since both Pick and the edit's editingFinished lead here,
    // and ignores an edit that UpdateTotals has locked.
    if (!medID_->isEnabled() || (!takenID_.isEmpty() && takenID_ == medID_->text()))
        return;
    const bool taken = ui::runGuarded([this] { rules_.SetCustomer(medID_->text()); });
    // An inactive customer is current, and its lists show, but is refused too.
    lblCompany_->setText(rules_.Customer().isEmpty()
                             ? QString()
                             : ledgers::BatchCustomerName(*dmSys()->MainCon(), rules_.Customer()));
    fill();
    if (!taken) {
        refocus(medID_);
        return;
    }
    // Shows the ID in its trimmed form. setText may clear takenID_ through textChanged, which is
    // why that is assigned on the next line.
    medID_->setText(rules_.Customer().trimmed());
    takenID_ = medID_->text();
}

void TfrmUnapplied::edDateExit()
{
    UpdateTotals();
    if (!ui::runGuarded([this] { rules_.CheckDate(edDate_->text()); }))
        refocus(edDate_);
}

bool TfrmUnapplied::eventFilter(QObject *watched, QEvent *event)
{
    auto *edit = qobject_cast<QLineEdit *>(watched);
    if (edit && (edit == medID_ || edit == edDate_)) {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            // Leaving the edit checks what it holds.
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                focusNextChild();
                // The key is consumed, so it does not reach QDialog, where Enter would press the
                // default button.
                return true;
            }
        } else if (event->type() == QEvent::MouseButtonDblClick) {
            // Pick decides by the focused edit, so the focus is set first. The pick itself is
            // queued, so that its window opens after the mouse event is done.
            edit->setFocus();
            QMetaObject::invokeMethod(this, [this] { ui::runGuarded([this] { Pick(); }); }, Qt::QueuedConnection);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Raises on a bad date or a failed posting, so callers wrap it in runGuarded.
void TfrmUnapplied::bbnPostClick()
{
    const QDate date = dateOf(edDate_->text());
    if (!date.isValid())
        throw EZarnException(kBadDate, {}, {db::shortDateFormat().toUpper()});
    // Set up after the date check, so a bad date leaves the grids alone. From here on they are
    // redrawn even if Apply raises, because Apply has then read the lists again.
    const auto refill = qScopeGuard([this] { fill(); });
    rules_.Apply(date);
}

void TfrmUnapplied::bbnResetClick()
{
    if (!ui::confirm(kReset, LoadZarnResString(kReset)))
        return;
    rules_.Reset();
    fill();
}

// OK and Esc both end here. With 100 against 60 the user is asked whether to reset, with 100
// against 100 the marks are posted, and with none the dialog just closes. If the reset is
// declined, the dialog still closes and the marks remain in the ledger for the next time.
void TfrmUnapplied::done(int r)
{
    if (rules_.AppliedCharges() != rules_.AppliedPayments())
        bbnResetClick();
    else if (!rules_.AppliedPayments().isZero())
        ui::runGuarded([this] { bbnPostClick(); });
    QDialog::done(r);
}

void ShowUnappliedPayments()
{
    ui::runGuarded([] {
        TdmSys *sys = dmSys();
        if (!sys)
            return;
        // Built inside the guarded call because the constructor can raise, for instance when no AR
        // period is set.
        TfrmUnapplied dlg(*sys, ui::dialogOwner());
        ui::prompter().runModal(dlg);
    });
}

} // namespace zarn::ar

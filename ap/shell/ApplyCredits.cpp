// Ledger writes: marks what is to be applied of each credit and invoice (AP
// ToApply); the application posting moves the balances.
#include "zarn/ap/ApplyCredits.h"

#include "zarn/ledgers/BatchRows.h"
#include "zarn/ledgers/PostingClient.h"
#include "zarn/base/Calc.h"
#include "zarn/base/DocPick.h"
#include "zarn/base/ModuleStart.h"
#include "zarn/base/TblSys.h"
#include "zarn/common/Messages.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/DataSet.h"
#include "zarn/picklists/CustomerVendorPicks.h"
#include "zarn/ui/DataControls.h"
#include "zarn/ui/Prompt.h"

#include <QButtonGroup>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QTableWidget>
#include <QVBoxLayout>

namespace zarn::ap {

namespace applycr {

QString ac(const char *s) { return QString::fromLatin1(s); }

constexpr int kAcNotFound = 6006, kAcVendorText = 29, kAcCustomerText = 27, kAcInactive = 6545, kAcNone = 6219;
constexpr int kAcWrongSign = 6198, kAcOverBalance = 6189, kAcReset = 9031, kAcChanged = 17303;

// The locale is fixed to English, so 1234.5 reads 1,234.50 whatever the user's own settings are.
QString acShown(db::Money m) { return QLocale(QLocale::English).toString(m.toDouble(), 'f', 2); }

// The payables' open items: AP rows, their marks in ToApply.
ledgers::TOpenItemLedger apOpenItems()
{
    // Describes the AP table to the shared matcher: which column holds the mark, which columns
    // fill which TCreditRow members, and which message numbers answer a refused mark. The rules
    // class below leaves the marking itself to that matcher.
    ledgers::TOpenItemLedger l;
    l.table = "AP";
    l.markField = "ToApply";
    l.order = "\"DATE\", %1";
    l.texts = {{"ID", &TCreditRow::id}, {"Entity", &TCreditRow::entity}, {"InvSeq", &TCreditRow::invSeq}};
    // AP marks are written only against the balance they were checked with.
    l.guardField = "Bal";
    l.changed = kAcChanged;
    l.wrongSign = kAcWrongSign;
    l.overBalance = kAcOverBalance;
    // AP takes a zero mark without the sign and balance checks; it is still written only against the balance read.
    l.zeroUnchecked = true;
    // Every AP credit is shown and typed positive.
    l.appliedNegated = [](const TCreditRow &) { return true; };
    return l;
}

} // namespace applycr

using namespace applycr;
using db::Money;

// Chooses the starting side and loads nothing yet; SetCustomers or SetID does the loading. Vendors
// win when there are any. With 0 vendors and 12 customers the dialog starts on customers, and with
// neither it cannot start at all, so the constructor throws.
TApplyCreditsRules::TApplyCreditsRules(TdmSys &sys) : sys_(sys), match_(sys, apOpenItems())
{
    db::Connection &con = *sys_.MainCon();
    const bool vendors = con.scalar(ac("SELECT COUNT(*) FROM VEND")).toInt() > 0;
    if (!vendors && con.scalar(ac("SELECT COUNT(*) FROM CUST")).toInt() == 0)
        throw EZarnException(kAcNone);
    customers_ = !vendors;
}

// Drops the old payee, whose ID belongs to the other table, and takes the lowest ID of the new
// side. On an empty table MIN gives NULL, which becomes an empty text, and SetID then simply
// clears the lists.
void TApplyCreditsRules::SetCustomers(bool customers)
{
    customers_ = customers;
    id_.clear();
    company_.clear();
    const QString first =
        sys_.MainCon()->scalar(customers ? ac("SELECT MIN(ID) FROM CUST") : ac("SELECT MIN(ID) FROM VEND")).toString();
    // SetID sets id_ only once its checks are passed. After a refusal id_ is therefore still the
    // empty text from above, and the Reload in the handler reads for no payee.
    try {
        SetID(first);
    } catch (const EZarnException &) {
        // an inactive first customer is not taken; its lists stay empty
        Reload();
    }
}

// The typed text is brought to six characters, right-aligned, before it is looked up, because the
// keys are compared in that form. An empty entry is valid and clears the payee. A refused ID
// throws before id_ changes, so the lists already loaded stay with their payee.
void TApplyCreditsRules::SetID(const QString &typed)
{
    const QString id = typed.trimmed().isEmpty() ? QString() : ledgers::RightAligned(typed, 6, true);
    company_.clear();
    if (id.isEmpty()) {
        id_.clear();
        Reload();
        return;
    }
    // Both statements return two columns, so the code after them can treat either side alike.
    // Vendors get a constant FALSE where customers have their inactive flag.
    const QVariantList row =
        sys_.MainCon()->row(customers_ ? ac("SELECT COMPANY, InActive FROM CUST WHERE ID = :I")
                                       : ac("SELECT COMPANY, FALSE FROM VEND WHERE ID = :I"),
                            {{ac("I"), id}});
    if (row.isEmpty())
        throw EZarnException(kAcNotFound, {customers_ ? kAcCustomerText : kAcVendorText});
    if (customers_ && row.value(1).toBool())
        throw EZarnException(kAcInactive);
    id_ = id;
    company_ = row.value(0).toString();
    Reload();
}

// The sign of Amt decides the list: negative rows are credits, positive rows are invoices. Rows
// whose Bal is zero are settled and appear in neither. It has to run again after anything that
// moves balances.
void TApplyCreditsRules::Reload()
{
    // A customer's rows in the payables ledger are keyed by CustID.
    match_.Select(customers_ ? ac("CustID") : ac("ID"), id_, ac("Bal <> 0 AND Amt < 0"), ac("Bal <> 0 AND Amt > 0"));
}

// The user types a credit as a positive figure although its row is negative. The appliedNegated
// rule given in apOpenItems tells the matcher so; the text must not be negated here as well.
void TApplyCreditsRules::SetCreditMark(int row, const QString &typed)
{
    match_.SetMark(ledgers::TSide::Applied, row, ledgers::TypedAmount(typed));
}

void TApplyCreditsRules::SetInvoiceMark(int row, const QString &typed)
{
    match_.SetMark(ledgers::TSide::AppliedTo, row, ledgers::TypedAmount(typed));
}

// Marks the whole balance. The balance is passed in the row's own sign, so a credit with Bal
// -80.00 gets the mark -80.00 and the grid shows 80.00.
void TApplyCreditsRules::FillCredit(int row)
{
    match_.Store(ledgers::TSide::Applied, row, match_.Item(ledgers::TSide::Applied, row).bal);
}

// The matcher works out how much of this invoice may be marked. A negative answer is refused
// before Store is reached, so the mark the invoice had stays; zero passes and is stored.
void TApplyCreditsRules::FillInvoice(int row)
{
    const Money mark = match_.UpToBalance(row);
    // AP refuses a fill the credits cannot cover, where AR marks nothing.
    if (mark < Money())
        throw EZarnException(kAcWrongSign);
    match_.Store(ledgers::TSide::AppliedTo, row, mark);
}

void TApplyCreditsRules::Reset()
{
    // AP clears only the marks that count; a stored zero is no mark to it.
    match_.ClearMarks(false);
}

bool TApplyCreditsRules::CanPost() const
{
    // AP balances to the cent, as its totals show.
    return CreditSum().rounded(2) < Money() && InvoiceSum().rounded(2) == (-CreditSum()).rounded(2);
}

// Does not ask CanPost itself; the dialog enables its Post button by that test. When
// ApplyAPCredits reports false the lists are left as they are, otherwise they are read again
// because the balances have moved.
bool TApplyCreditsRules::Post()
{
    if (!ledgers::ApplyAPCredits(id_, customers_))
        return false;
    Reload();
    return true;
}

// ---- the dialog ------------------------------------------------------------------

TfrmApplyCredits::TfrmApplyCredits(TdmSys &sys, QWidget *parent) : TOpenItemDialog(parent), rules_(sys)
{
    setObjectName(ac("frmApplyCredits"));
    setWindowTitle(ac("Apply Credits"));
    auto *outer = new QHBoxLayout(this);
    auto *left = new QVBoxLayout;
    gbSelect = new QGroupBox(ac("Select"), this);
    auto *select = new QHBoxLayout(gbSelect);
    rbVendors = new QRadioButton(ac("Vendors"), gbSelect);
    rbVendors->setObjectName(ac("rbVendors"));
    rbCustomers = new QRadioButton(ac("Customers"), gbSelect);
    rbCustomers->setObjectName(ac("rbCustomers"));
    auto *group = new QButtonGroup(this);
    group->addButton(rbVendors);
    group->addButton(rbCustomers);
    select->addWidget(rbVendors);
    select->addWidget(rbCustomers);
    edID = new QLineEdit(gbSelect);
    edID->setObjectName(ac("edID"));
    edID->setMaxLength(6);
    select->addSpacing(12);
    select->addWidget(edID);
    lblCompany = new QLabel(gbSelect);
    lblCompany->setObjectName(ac("lblCompany"));
    select->addWidget(lblCompany, 1);
    left->addWidget(gbSelect);
    // Builds one of the two halves of the dialog and returns its table. The label pointers come in
    // by reference, so the members themselves are set; both halves thus share one layout and one
    // set of handlers.
    const auto grid = [&](const char *title, const char *name, const char *totalText, QLabel *&total, QLabel *&apply,
                          QLabel *&desc) {
        auto *box = new QGroupBox(QLatin1String(title), this);
        auto *lay = new QVBoxLayout(box);
        QTableWidget *g = ledgers::OpenItemGrid(box, QLatin1String(name), QLatin1String(title), LoadZarnResString(3117));
        g->setColumnWidth(1, 71);
        g->setColumnWidth(2, 71);
        // Column 3 holds the invoice number: room for eight characters in the grid's own font plus
        // 12 pixels, and not less than 62.
        g->setColumnWidth(3, std::max(62, ui::textWidthForChars(g->fontMetrics(), 8) + 12));
        g->setColumnWidth(4, 86);
        lay->addWidget(g);
        desc = new QLabel(box);
        desc->setObjectName(QLatin1String(name) + ac("Desc"));
        lay->addWidget(desc);
        auto *foot = new QFormLayout;
        total = new QLabel(box);
        total->setObjectName(QLatin1String(name) + ac("Total"));
        apply = new QLabel(box);
        apply->setObjectName(QLatin1String(name) + ac("Apply"));
        foot->addRow(QLatin1String(totalText), total);
        foot->addRow(ac("To Apply :"), apply);
        lay->addLayout(foot);
        left->addWidget(box);
        // The signal also fires when code changes a cell. cellEdited sorts that out by means of
        // filling_.
        connect(g, &QTableWidget::cellChanged, this, [this, g](int r, int c) { cellEdited(g, r, c); });
        // The handler compares g with dbgCredits, a member assigned when this lambda returns, well
        // before a click can arrive. The refill runs after a refusal too, so the grid shows what
        // the rules hold.
        connect(g, &QTableWidget::cellDoubleClicked, this, [this, g](int r, int) {
            ui::runGuarded([&] {
                if (g == dbgCredits)
                    rules_.FillCredit(r);
                else
                    rules_.FillInvoice(r);
            });
            fill();
        });
        // F5 opens the calculator on the amount to apply; its result is typed.
        auto *calc = new QShortcut(QKeySequence(Qt::Key_F5), g, nullptr, nullptr, Qt::WidgetWithChildrenShortcut);
        connect(calc, &QShortcut::activated, this, [this, g] {
            const int r = g->currentRow();
            if (r < 0 || !g->item(r, ledgers::kMarkColumn))
                return;
            QString result;
            if (CalcCellText(g->item(r, ledgers::kMarkColumn)->text(), true, result))
                g->item(r, ledgers::kMarkColumn)->setText(result);
        });
        // Moving the current cell enters this handler a second time. By then the column is the
        // mark column, so it goes no further. During fill() the move is skipped, because fill()
        // places the cell itself.
        connect(g, &QTableWidget::currentCellChanged, this, [this, g](int r, int c) {
            // The amount to apply is the one column a user edits.
            if (!filling_ && r >= 0 && c != ledgers::kMarkColumn)
                g->setCurrentCell(r, ledgers::kMarkColumn);
            showDescriptions();
        });
        return g;
    };
    dbgCredits = grid("Credits", "dbgCredits", "Credit Total :", lblCreditTotal, lblCreditApply, lblCreditDesc);
    dbgInvoices = grid("Invoices", "dbgInvoices", "Invoice Total :", lblInvoiceTotal, lblInvoiceApply, lblInvoiceDesc);
    outer->addLayout(left, 1);
    ledgers::TButtonColumn buttons(this);
    bbnOK = buttons.Add("bbnOK", 2000);
    // OK saves nothing of its own: each mark was handed to the rules when its cell was edited.
    connect(bbnOK, &QPushButton::clicked, this, &QDialog::accept);
    bbnPost = buttons.Add("bbnPost", 2035);
    connect(bbnPost, &QPushButton::clicked, this, [this] {
        ui::runGuarded([this] { rules_.Post(); });
        fill();
    });
    bbnReset = buttons.Add("bbnReset", 2031);
    connect(bbnReset, &QPushButton::clicked, this, [this] {
        if (!ui::confirm(kAcReset, LoadZarnResString(kAcReset)))
            return;
        ui::runGuarded([this] { rules_.Reset(); });
        fill();
    });
    // The test names edID as the one field the pick button serves.
    bbnPick = buttons.AddPick([this](QWidget *now) { return now == edID; });
    connect(bbnPick, &QPushButton::clicked, this, [this] { ui::runGuarded([this] { pick(); }); });
    bbnHelp = buttons.AddHelp();
    outer->addLayout(buttons.Layout());
    connect(edID, &QLineEdit::editingFinished, this, &TfrmApplyCredits::edIDExit);
    // Everything that depends on the side is renewed together: the box title, the payee, the
    // company and both lists. The ID is read back from the rules because SetCustomers has chosen
    // one.
    const auto choose = [this](bool customers) {
        gbSelect->setTitle(LoadZarnResString(customers ? kAcCustomerText : kAcVendorText));
        rules_.SetCustomers(customers);
        edID->setText(rules_.ID().trimmed());
        lblCompany->setText(rules_.Company().trimmed());
        fill();
    };
    (rules_.Customers() ? rbCustomers : rbVendors)->setChecked(true);
    // Called by hand, since the toggled handlers are connected afterwards. Connecting them earlier
    // would load the lists twice when the button is first checked.
    choose(rules_.Customers());
    // Switching sides makes both buttons emit toggled. Acting on the one that goes on keeps it to
    // a single reload.
    connect(rbVendors, &QRadioButton::toggled, this, [choose](bool on) {
        if (on)
            choose(false);
    });
    connect(rbCustomers, &QRadioButton::toggled, this, [choose](bool on) {
        if (on)
            choose(true);
    });
    resize(640, 600);
}

// Shows the rules' state in both grids. filling_ must be set for as long as the cells are written,
// or each write would come back through cellEdited as if the user had typed it.
void TfrmApplyCredits::fill()
{
    filling_ = true;
    const auto rows = [](QTableWidget *g, const std::vector<TCreditRow> &list, bool credits) {
        std::vector<QStringList> cells;
        for (const TCreditRow &r : list) {
            // Credits read as positive amounts.
            const auto money = [credits](Money m) { return acShown(credits ? -m : m); };
            // A missing mark and a zero mark look the same to the user: an empty cell.
            const Money mark = r.mark.value_or(Money());
            cells.push_back({r.date.toString(db::shortDateFormat()), money(r.amt), money(r.bal), r.invNo.trimmed(),
                             mark.isZero() ? QString() : money(mark)});
        }
        ledgers::FillOpenItemGrid(g, cells);
        // The current row is kept where possible: row 9 of a list that has shrunk to 4 rows
        // becomes row 3, and no row (-1) becomes row 0. The test for rows comes first because
        // clamp needs an upper bound that is not below the lower one.
        if (g->rowCount() > 0)
            g->setCurrentCell(std::clamp(g->currentRow(), 0, g->rowCount() - 1), ledgers::kMarkColumn);
    };
    rows(dbgCredits, rules_.Credits(), true);
    rows(dbgInvoices, rules_.Invoices(), false);
    filling_ = false;
    showDescriptions();
    UpdateTotals();
}

// The row is checked against the list because this also runs while a grid is being refilled, when
// the two can differ in length.
void TfrmApplyCredits::showDescriptions()
{
    const auto desc = [this](QTableWidget *g, const std::vector<TCreditRow> &list, QLabel *label) {
        const int r = g->currentRow();
        label->setVisible(!rules_.ID().isEmpty());
        label->setText(r >= 0 && r < int(list.size()) ? list[std::size_t(r)].desc.trimmed() : QString());
    };
    desc(dbgCredits, rules_.Credits(), lblCreditDesc);
    desc(dbgInvoices, rules_.Invoices(), lblInvoiceDesc);
}

// A refused amount is reported by runGuarded, and the fill that follows puts the stored mark back
// in the cell.
void TfrmApplyCredits::cellEdited(QTableWidget *grid, int row, int column)
{
    if (filling_ || column != ledgers::kMarkColumn)
        return;
    ui::runGuarded([&] {
        if (grid == dbgCredits)
            rules_.SetCreditMark(row, grid->item(row, column)->text());
        else
            rules_.SetInvoiceMark(row, grid->item(row, column)->text());
    });
    fill();
}

// The credit sums are negated for display, so when the marks balance both To Apply figures read
// the same. The buttons follow the same sums, so this belongs after every change of a mark.
void TfrmApplyCredits::UpdateTotals()
{
    lblCreditTotal->setText(acShown(-rules_.CreditTotal()));
    lblCreditApply->setText(acShown(-rules_.CreditSum()));
    lblInvoiceTotal->setText(acShown(rules_.InvoiceTotal()));
    lblInvoiceApply->setText(acShown(rules_.InvoiceSum()));
    bbnPost->setEnabled(rules_.CanPost());
    bbnReset->setEnabled(rules_.CanReset());
}

// The choice is put into the edit field and sent through edIDExit, so a picked ID meets the same
// checks as a typed one. Leaving the list without a choice changes nothing.
void TfrmApplyCredits::pick()
{
    TdmSys &sys = *dmSys();
    if (rules_.Customers()) {
        QString id = edID->text();
        if (!picklists::CallCustomerPick(sys.MainCon(), id, sys.MultiAcct(), CurrentModuleUser().entity, false, false))
            return;
        edID->setText(id.trimmed());
    } else {
        QVariant picked;
        if (!PickRecordRes(sys.MainCon(), ac("SELECT V.ID, V.COMPANY FROM VEND V WHERE 0=0"), ac("Vendor"), ac("ID"),
                           picked, 0, {3015, 3016}, {ac("V.ID"), ac("V.COMPANY")}, {3015, 3016}))
            return;
        edID->setText(picked.toString().trimmed());
    }
    edIDExit();
}

// editingFinished comes on Enter and again when the field is left, so an ID that is already loaded
// is passed over. After a refusal the field goes back to the ID the rules still hold.
void TfrmApplyCredits::edIDExit()
{
    if (ledgers::RightAligned(edID->text(), 6, true) == rules_.ID() && !rules_.ID().isEmpty())
        return;
    ui::runGuarded([this] { rules_.SetID(edID->text()); });
    edID->setText(rules_.ID().trimmed());
    lblCompany->setText(rules_.Company().trimmed());
    fill();
}

// The dialog is built inside the guard because its rules throw when there are neither vendors nor
// customers.
void ShowApplyCredits()
{
    ui::runGuarded([] {
        TdmSys *sys = dmSys();
        if (!sys)
            return;
        TfrmApplyCredits dlg(*sys, ui::dialogOwner());
        ui::prompter().runModal(dlg);
    });
}

} // namespace zarn::ap

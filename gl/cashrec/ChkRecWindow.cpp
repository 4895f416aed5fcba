// The "Reconcile Cash Account" window: the statement's figures above, the
// open deposits and withdrawals below, each tick written to the ledger row
// at once. The figures come from TChkRecData, so what a list shows (a find)
// never changes them.
#include "zarn/gl/BatchHistory.h"
#include "zarn/gl/ChkRec.h"
#include "zarn/gl/ChkRecReport.h"
#include "zarn/gl/ChkRecWindow.h"
#include "zarn/gl/GLAdjust.h"

#include "zarn/base/AcctSegments.h"
#include "zarn/base/DocPick.h"
#include "zarn/base/ModuleShell.h"
#include "zarn/base/ShellRoutines.h"
#include "zarn/base/SmallDialogs.h"
#include "zarn/base/TblSys.h"
#include "zarn/common/Format.h"
#include "zarn/common/Messages.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/Query.h"
#include "zarn/db/Schema.h"
#include "zarn/gl/GLMain.h"
#include "zarn/gl/GLText.h"
#include "zarn/gl/GLWidgets.h"
#include "zarn/ui/Prompt.h"

#include <QApplication>
#include <QDateEdit>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QShortcut>
#include <QAction>
#include <QAbstractTableModel>
#include <QTableView>
#include <QVBoxLayout>

namespace zarn::gl {

using db::Money;

namespace {

QString res(int n) { return LoadZarnResString(n); }


// The order is shared by the alignment table in data() and the titles set in makeList; ColumnCount
// must stay last because it sizes the table.
enum Column { ColDate, ColBatch, ColDesc, ColAmount, ColQuery, ColTicked, ColumnCount };

// One list's rows as read, shown by the view without an item per cell.
// Dates and amounts are formatted when painted, not when read.
struct Shown {
    QDate date;
    QString batch, desc;
    Money amount;
    bool ticked = false;
    // The painted copy of a mark whose master is List::flags; toggleFlag, clearFlags and search
    // keep the two in step.
    bool flagged = false;
};

// Rows should change through reset, setTicked and setFlagged, since these tell the view what to
// repaint; writing to rows directly leaves old marks on the screen.
class ListModel : public QAbstractTableModel {
public:
    using QAbstractTableModel::QAbstractTableModel;
    // Row n here is the same entry as refs, batches and sources at n in the owning List.
    std::vector<Shown> rows;
    QStringList titles;
    // Set by search before it resets the rows, so the repaint that follows already uses it.
    QString format;

    // A model reset makes the view forget its current row and selection, which is why search puts
    // the current row back afterwards.
    void reset(std::vector<Shown> r)
    {
        beginResetModel();
        rows = std::move(r);
        endResetModel();
    }
    void setTicked(int row, bool ticked)
    {
        // The row is not checked here: toggleTick has done so before calling.
        rows[size_t(row)].ticked = ticked;
        emit dataChanged(index(row, ColTicked), index(row, ColTicked));
    }
    void setFlagged(int row, bool flagged)
    {
        rows[size_t(row)].flagged = flagged;
        emit dataChanged(index(row, ColQuery), index(row, ColQuery));
    }
    // A table's cells have no children, so a valid parent has to answer zero rows, and likewise
    // zero columns below.
    int rowCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : int(rows.size()); }
    int columnCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : ColumnCount; }
    QVariant data(const QModelIndex &i, int role) const override
    {
        // The index may be one that no longer fits the rows, so it is checked before the vector is
        // read.
        if (!i.isValid() || i.row() >= int(rows.size()))
            return {};
        if (role == Qt::TextAlignmentRole) {
            // One entry per Column value, in the enum's order.
            static const Qt::Alignment aligns[ColumnCount] = {Qt::AlignHCenter, Qt::AlignRight, Qt::AlignLeft,
                                                              Qt::AlignRight, Qt::AlignHCenter, Qt::AlignHCenter};
            return QVariant::fromValue(aligns[i.column()] | Qt::AlignVCenter);
        }
        if (role != Qt::DisplayRole)
            return {};
        const Shown &r = rows[size_t(i.row())];
        switch (i.column()) {
        case ColDate:
            return QLocale().toString(r.date, QLocale::ShortFormat);
        case ColBatch:
            return r.batch;
        case ColDesc:
            return r.desc;
        // Zero is blank too, as the test is strictly greater than zero.
        case ColAmount:
            // A negative amount shows blank; it counts in the totals all the same.
            return r.amount > Money() ? db::formatValue(db::FieldType::Money, QVariant::fromValue(r.amount), format)
                                      : QString();
        case ColTicked:
            return r.ticked ? QString(QChar(0x2713)) : QString();
        case ColQuery:
            return r.flagged ? QString(QChar(0x2713)) : QString();
        default:
            return QString();
        }
    }
    QVariant headerData(int section, Qt::Orientation o, int role) const override
    {
        // Until the titles are set, and for the hidden row headers, the base class answers.
        if (o == Qt::Horizontal && role == Qt::DisplayRole && section < titles.size())
            return titles.at(section);
        return QAbstractTableModel::headerData(section, o, role);
    }
};

} // namespace

// What one of the two lists needs at run time. The widgets belong to their Qt parents and are only
// pointed to here; search refills refs, batches, sources and the model together.
struct TfrmChkRec::List {
    bool deposits = true;
    QTableView *grid = nullptr;
    ListModel *model = nullptr;
    QLineEdit *find = nullptr;
    QPushButton *findButton = nullptr;
    QRadioButton *byDate = nullptr, *byBatch = nullptr, *byAmount = nullptr;
    // Shows flaggedTotal, so it has to be rewritten wherever that total changes.
    QLabel *flagged = nullptr;
    // The user's private query marks (by REF) and their total; never stored.
    QSet<double> flags;
    // Kept as a running sum by toggleFlag and added up afresh by search.
    Money flaggedTotal;
    // The ledger keys by row number. Ticks and flags go by REF, because a row's number changes
    // whenever the list is read again.
    QList<double> refs;
    QStringList batches, sources;
};

// Lets the user pick a bank and returns the full cash account, or an empty string when either pick
// is cancelled. An account whose entity part starts with E, in either case, is taken as a pattern:
// that part is replaced by a real entity, while an account with entity 01 is returned as it
// stands.
QString ChooseCashAccount(const db::ConnectionPtr &con, const QString &userEntity)
{
    QVariant bank;
    if (!PickRecordRes(con, rs("SELECT B.BANKNO, B.CSHACCT, B.BANKNAME FROM BANKLIST B WHERE 0=0"), rs("Cheque Account"),
                       rs("BANKNO"), bank, 2, {3107, 3108, 3109}, {rs("B.BANKNO"), rs("B.CSHACCT"), rs("B.BANKNAME")},
                       {3107, 3108, 3109}))
        return {};
    // The pick hands back only BANKNO, so the account is read for it in a second step.
    const QVariantList row =
        con->row(rs("SELECT CSHACCT FROM BANKLIST WHERE BANKNO = :B"), {{rs("B"), bank.toString()}});
    if (row.isEmpty())
        throw EZarnException(6006, {297});
    const QString acct = row.value(0).toString();
    if (!EntityOfAccount(acct).toUpper().startsWith(QLatin1Char('E')))
        return acct;
    QString entity = userEntity;
    // The user's own entity is used without asking; the pick appears only when that is blank.
    if (entity.trimmed().isEmpty()) {
        QVariant chosen;
        if (!PickRecordRes(con, rs("SELECT E.ENTITY, E.\"DESC\" FROM ENTITY E WHERE 0=0"), res(90), rs("ENTITY"), chosen,
                           1, {3006, 3007}, {rs("E.ENTITY"), rs("E.\"DESC\"")}, {3006, 3007}))
            return {};
        entity = chosen.toString();
    }
    // Only the entity is exchanged; cost centre and account number are those of the bank's record.
    return BuildFullAccount(entity, CostCentreOfAccount(acct), AccountOfAccount(acct));
}

// Builds the widgets, then both lists, then the connections, and fills everything with one Refresh
// at the end. Handlers and Refresh use deposits_ and withdrawals_ without a check, so the lists
// must exist before any of them can run.
TfrmChkRec::TfrmChkRec(db::ConnectionPtr con, const QString &cashAcct, QWidget *parent)
    : QWidget(parent), con_(con), data_(std::make_unique<TChkRecData>(con, cashAcct, QDate::currentDate()))
{
    setObjectName(rs("frmChkRec"));
    setWindowTitle(rs("Reconcile Cheque Account : ") + cashAcct);
    // Closing destroys the window, so nothing may use it once the close has been processed.
    setAttribute(Qt::WA_DeleteOnClose);

    auto *top = new QHBoxLayout(this);
    auto *left = new QVBoxLayout;
    top->addLayout(left, 1);

    auto *stmt = new QGroupBox(rs("Statement Detail"), this);
    auto *g = new QGridLayout(stmt);
    dbeBalance = new QLineEdit(stmt);
    dbeBalance->setObjectName(rs("dbeBalance"));
    dbeDate = new QDateEdit(QDate::currentDate(), stmt);
    dbeDate->setObjectName(rs("dbeDate"));
    dbeDate->setCalendarPopup(true);
    auto value = [&](const char *name) {
        auto *l = new QLabel(stmt);
        l->setObjectName(rs(name));
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        l->setMinimumWidth(110);
        return l;
    };
    lbAcctBal = value("lbAcctBal");
    lbVariance = value("lbVariance");
    lbDebits = value("lbDebits");
    lbCredits = value("lbCredits");
    g->addWidget(new QLabel(rs("Statement Balance :"), stmt), 0, 0);
    g->addWidget(dbeBalance, 0, 1);
    g->addWidget(new QLabel(rs("Statement Date :"), stmt), 1, 0);
    g->addWidget(dbeDate, 1, 1);
    g->addWidget(new QLabel(rs("Account Balance :"), stmt), 0, 2);
    g->addWidget(lbAcctBal, 0, 3);
    g->addWidget(new QLabel(rs("Variance :"), stmt), 1, 2);
    g->addWidget(lbVariance, 1, 3);
    g->addWidget(new QLabel(rs("Open Deposits :"), stmt), 0, 4);
    g->addWidget(lbDebits, 0, 5);
    g->addWidget(new QLabel(rs("Open Withdrawals :"), stmt), 1, 4);
    g->addWidget(lbCredits, 1, 5);
    left->addWidget(stmt);

    deposits_ = makeList(true, left);
    withdrawals_ = makeList(false, left);

    auto *buttons = new QVBoxLayout;
    top->addLayout(buttons);
    auto button = [&](const char *name, int text) { return AddColumnButton(this, buttons, name, text); };
    bbnOK = button("bbnOK", 2000);
    bbnCancel = button("bbnCancel", 2001);
    bbnAdjust = button("bbnAdjust", 2068);
    bbnPick = button("bbnPick", 2002);
    // The pick serves the statement date while it has the focus, so the
    // button must not take the focus itself.
    bbnPick->setFocusPolicy(Qt::NoFocus);
    bbnPick->setEnabled(false);
    bbnPrint = button("bbnPrint", 2009);
    bbnPost = button("bbnPost", 2035);
    bbnRefresh = button("bbnRefresh", 2067);
    bbnDetails = button("bbnDetails", 2148);
    bbnChequeDetails = button("bbnChequeDetails", 2149);
    bbnPayConf = button("bbnPayConf", 2142);
    // The payments in the holding account come from the receivables' unit,
    // registered by the program; the button is off where it is not.
    bbnPayConf->setEnabled(ShellRoutineRegistered(rs("ShowPaymentsInHoldingAccount")));
    buttons->addStretch();

    // OK only closes, because there are no pending ticks to save.
    connect(bbnOK, &QPushButton::clicked, this, &QWidget::close);
    connect(bbnCancel, &QPushButton::clicked, this, [this] { ui::runGuarded([this] { bbnCancelClick(); }); });
    connect(bbnPost, &QPushButton::clicked, this, [this] { ui::runGuarded([this] { bbnPostClick(); }); });
    connect(bbnAdjust, &QPushButton::clicked, this, [this] {
        ui::runGuarded([this] {
            if (!CreateGLAdjustment(data_->CashAcct()))
                return;
            // The new entry may not match what a find is showing, so both finds are emptied before
            // the lists are read again.
            deposits_->find->clear();
            withdrawals_->find->clear();
            Refresh();
        });
    });
    connect(bbnPrint, &QPushButton::clicked, this, [this] {
        ui::runGuarded([this] {
            // The answer decides whether the report leaves out its two open sections.
            const bool reconciledOnly = ui::confirm(13059, res(13059));
            TChkRecReport report(con_, data_->CashAcct(), data_->StatementDate(), data_->Summary(), reconciledOnly);
            report.RunReportB();
        });
    });
    connect(bbnDetails, &QPushButton::clicked, this, [this] {
        // With no current row the index is invalid and its row is -1, so the range test also
        // covers an empty list.
        const int row = deposits_->grid->currentIndex().row();
        if (row >= 0 && row < deposits_->batches.size())
            ShowPaymentBatchHistory(deposits_->batches.at(row));
    });
    connect(bbnChequeDetails, &QPushButton::clicked, this, [this] {
        const int row = withdrawals_->grid->currentIndex().row();
        if (row >= 0 && row < withdrawals_->batches.size())
            ShowChequeBatchHistory(withdrawals_->batches.at(row));
    });
    // The view gets its selection model when makeList sets the list's model. Setting another model
    // later would replace it and silently lose this connection.
    for (List *l : {deposits_.get(), withdrawals_.get()})
        connect(l->grid->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { UpdateDrillDowns(); });
    connect(bbnPayConf, &QPushButton::clicked, this, [this] {
        ui::runGuarded([this] {
            CallShellRoutine(rs("ShowPaymentsInHoldingAccount"));
            // Confirming payments can post deposits to this account.
            Refresh();
        });
    });
    connect(bbnRefresh, &QPushButton::clicked, this, [this] { ui::runGuarded([this] { Refresh(); }); });
    connect(bbnPick, &QPushButton::clicked, this, [this] { ui::runGuarded([this] { bbnPickClick(); }); });
    // The signal belongs to the whole application, so the connection is kept for the destructor to
    // cut. The focus may sit on the date field's inner editor rather than the field itself, hence
    // the ancestor test, and now is null when the focus leaves the program.
    focusWatch_ = connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) {
        bbnPick->setEnabled(now && (now == dbeDate || dbeDate->isAncestorOf(now)));
    });
    // A double-click on the date picks it too.
    for (QLineEdit *inner : dbeDate->findChildren<QLineEdit *>())
        inner->installEventFilter(this);
    connect(dbeBalance, &QLineEdit::editingFinished, this, [this] {
        // Thousands separators are dropped before parsing, so 1,250.00 is read as 1250.00. Text
        // that does not parse, an empty field included, counts as zero.
        const auto m = Money::parse(dbeBalance->text().remove(QLatin1Char(',')).trimmed());
        data_->SetBankBalance(m ? *m : Money());
        showSummary();
    });
    // A date set by the calendar pick comes through here as well, so the pick itself does no
    // reading. Both lists stop at the statement date and must be read again when it moves.
    connect(dbeDate, &QDateEdit::dateChanged, this, [this](QDate d) {
        ui::runGuarded([this, d] {
            data_->SetStatementDate(d);
            Refresh();
        });
    });
    Refresh();
}

// The two lists are members and are gone before QWidget deletes the child widgets, while many
// handlers hold a plain pointer to one of them. Cutting the connections here keeps a late signal
// from reaching a freed List.
TfrmChkRec::~TfrmChkRec()
{
    // The children go before this object's connections do, and focus and
    // editing signals fire while they are deleted: nothing may reach the
    // handlers of a window that is half gone.
    disconnect(focusWatch_);
    for (QObject *child : findChildren<QObject *>())
        child->disconnect(this);
}

// The date travels to the calendar and back as text in the short date format. When no date can be
// read from the answer, the field keeps its value; a new date starts the refresh through
// dateChanged.
void TfrmChkRec::bbnPickClick()
{
    const QString picked = PickCalendar1(dbeDate->date().toString(db::shortDateFormat()));
    if (const auto d = db::readShortDate(picked))
        dbeDate->setDate(*d);
}

// The filter is installed only on the editors inside the date field, so watched needs no test.
bool TfrmChkRec::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonDblClick) {
        // The field takes the focus first, as it would have from the click itself, since the event
        // goes no further than this filter.
        dbeDate->setFocus(Qt::MouseFocusReason);
        ui::runGuarded([this] { bbnPickClick(); });
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// Builds one list with its find box, shortcuts and menu, and hands the List to the caller. The
// rows are not read here; the constructor's Refresh does that.
std::unique_ptr<TfrmChkRec::List> TfrmChkRec::makeList(bool deposits, QVBoxLayout *into)
{
    auto l = std::make_unique<List>();
    l->deposits = deposits;
    auto *box = new QGroupBox(deposits ? rs("Deposits") : rs("Withdrawals"), this);
    auto *h = new QHBoxLayout(box);
    auto *v = new QVBoxLayout;
    h->addLayout(v, 1);
    l->grid = new QTableView(box);
    l->grid->setObjectName(deposits ? rs("dbgDeposits") : rs("dbgWithdrawals"));
    // The grid is the model's parent, so the model lives exactly as long as its view.
    l->model = new ListModel(l->grid);
    // These follow the Column order: date, batch, description, amount, query mark, tick.
    l->model->titles = {res(3002), res(3079), res(3007), res(3003), rs("?"), rs("T")};
    l->grid->setModel(l->model);
    l->grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    l->grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    l->grid->verticalHeader()->hide();
    l->grid->setColumnWidth(ColDesc, 262);
    l->grid->setColumnWidth(ColQuery, 16);
    l->grid->setColumnWidth(ColTicked, 16);
    v->addWidget(l->grid);
    l->flagged = new QLabel(box);
    l->flagged->setObjectName(deposits ? rs("lbQueryDeposits") : rs("lbQueryWithDrawals"));
    v->addWidget(l->flagged);
    auto *side = new QVBoxLayout;
    h->addLayout(side);
    auto *findBox = new QGroupBox(res(5033), box);
    auto *fh = new QHBoxLayout(findBox);
    l->find = new QLineEdit(findBox);
    l->find->setObjectName(deposits ? rs("edFindDeposit") : rs("edFindWithDrawal"));
    l->findButton = new QPushButton(res(2007), findBox);
    l->findButton->setObjectName(deposits ? rs("bbnFindDeposit") : rs("bbnFindWithDrawal"));
    l->findButton->setEnabled(false);
    fh->addWidget(l->find);
    fh->addWidget(l->findButton);
    side->addWidget(findBox);
    auto *by = new QGroupBox(rs("Find By"), box);
    auto *bv = new QVBoxLayout(by);
    l->byDate = new QRadioButton(res(3002), by);
    l->byBatch = new QRadioButton(res(3079), by);
    l->byAmount = new QRadioButton(res(3003), by);
    // Checked before the toggled handlers are connected, so the default does not set off a
    // handler.
    l->byAmount->setChecked(true);
    bv->addWidget(l->byDate);
    bv->addWidget(l->byBatch);
    bv->addWidget(l->byAmount);
    side->addWidget(by);
    side->addStretch();
    into->addWidget(box, 1);

    // The handlers capture the List itself. Its address stays the same when the unique_ptr is
    // returned and moved into the member.
    List *raw = l.get();
    connect(l->grid, &QTableView::doubleClicked, this,
            [this, raw](const QModelIndex &i) { ui::runGuarded([this, raw, row = i.row()] { toggleTick(*raw, row); }); });
    // Return ticks the current row as a double-click does.
    for (int key : {int(Qt::Key_Return), int(Qt::Key_Enter)}) {
        // The shortcut works only while the grid itself has the focus, so Return in the find box
        // still starts a find rather than ticking a row.
        auto *tick = new QShortcut(QKeySequence(key), l->grid, nullptr, nullptr, Qt::WidgetShortcut);
        connect(tick, &QShortcut::activated, this,
                [this, raw] { ui::runGuarded([this, raw] { toggleTick(*raw, raw->grid->currentIndex().row()); }); });
    }
    // Space flags or unflags the current row.
    auto *flag = new QShortcut(QKeySequence(Qt::Key_Space), l->grid, nullptr, nullptr, Qt::WidgetShortcut);
    // With no current row this passes -1, which toggleFlag ignores; the tick shortcuts rely on the
    // same test in toggleTick.
    connect(flag, &QShortcut::activated, this, [this, raw] { toggleFlag(*raw, raw->grid->currentIndex().row()); });
    l->grid->setContextMenuPolicy(Qt::ActionsContextMenu);
    const QString prefix = deposits ? rs("mniDeposits") : rs("mniWithdrawals");
    // Adding the action to the grid is enough to put it in the menu, because the grid builds its
    // context menu from its actions. The object name joins the list's prefix and the name, as in
    // mniDepositsAll.
    auto item = [&](const char *name, const char *text, std::function<void()> run) {
        auto *a = new QAction(rs(text), l->grid);
        a->setObjectName(prefix + rs(name));
        l->grid->addAction(a);
        connect(a, &QAction::triggered, this, [run = std::move(run)] { ui::runGuarded(run); });
    };
    item("All", "All", [this, raw] { tickAll(*raw, true); });
    item("None", "None", [this, raw] { tickAll(*raw, false); });
    item("AllFlagged", "Move Flagged", [this, raw] { moveFlagged(*raw); });
    item("ClearFlags", "Clear Flags", [this, raw] { clearFlags(*raw); });
    // Typing only enables the button; emptying the box brings the full list back at once. Spaces
    // alone count as empty.
    connect(l->find, &QLineEdit::textChanged, this, [this, raw](const QString &t) {
        raw->findButton->setEnabled(!t.trimmed().isEmpty());
        if (t.trimmed().isEmpty())
            ui::runGuarded([this, raw] { search(*raw); });
    });
    connect(l->find, &QLineEdit::returnPressed, this, [this, raw] {
        // A blank find leaves the button disabled, so Return does nothing then.
        if (raw->findButton->isEnabled())
            raw->findButton->click();
    });
    connect(l->findButton, &QPushButton::clicked, this, [this, raw] { ui::runGuarded([this, raw] { search(*raw); }); });
    // A change of choice fires toggled twice, once for the button going off and once for the one
    // coming on; only the latter acts. Emptying the box lists all rows again if it held text.
    for (QRadioButton *r : {l->byDate, l->byBatch, l->byAmount})
        connect(r, &QRadioButton::toggled, this, [raw](bool on) {
            if (on)
                raw->find->clear();
        });
    return l;
}

// Reads one list again with the find applied, and rebuilds its rows, keys and flagged total. With
// keepFlags the marks of rows still listed and the current row number survive; without it all
// marks go.
void TfrmChkRec::search(List &l, bool keepFlags)
{
    const QString text = l.find->text().trimmed();
    // The conditions below are appended with AND, so the base statement has to end inside its
    // WHERE clause, with a space.
    QString sql = ChkRecListSql(l.deposits);
    db::Params p{{rs("A"), data_->CashAcct()}, {rs("D"), data_->StatementDate()}};
    const QString amountCol = l.deposits ? rs("G.DEBIT") : rs("G.CREDIT");
    if (!text.isEmpty()) {
        if (l.byDate->isChecked()) {
            const QDate d = QLocale().toDate(text, QLocale::ShortFormat);
            // Thrown before anything in the list is touched, so after a bad date the old rows,
            // marks and total still stand.
            if (!d.isValid())
                throw EZarnException(6023, {}, {QLocale().dateFormat(QLocale::ShortFormat).toUpper()});
            sql += rs("AND G.\"DATE\" = :F ");
            p.insert(rs("F"), d);
        } else if (l.byBatch->isChecked()) {
            // The batch is compared in upper case and padded on the left to eight characters: ab12
            // looks for four spaces and AB12. Longer text is not cut.
            sql += rs("AND UPPER(G.BATCH) = :F ");
            p.insert(rs("F"), text.toUpper().rightJustified(8, QLatin1Char(' ')));
        } else if (const auto m = Money::parse(QString(text).remove(QLatin1Char(',')))) {
            // The amount must match exactly, on the debit side for deposits and the credit side
            // for withdrawals.
            sql += rs("AND ") + amountCol + rs(" = :F ");
            p.insert(rs("F"), QVariant::fromValue(*m));
        }
        // A text that is no amount lists every row, as an unknown condition would.
    }
    // REF settles the order within one date and batch, so rows do not change places between two
    // reads.
    sql += rs("ORDER BY G.\"DATE\", G.BATCH, G.REF");
    // Noted before the model is reset, which loses it. It is a position, not an entry: if rows
    // above have gone, another entry becomes current.
    const int current = l.grid->currentIndex().row();
    if (!keepFlags)
        l.flags.clear();
    // The sum starts from zero and is built again from the rows actually read.
    l.flaggedTotal = Money();
    l.refs.clear();
    l.batches.clear();
    l.sources.clear();
    db::Query q(con_, sql);
    for (auto it = p.cbegin(); it != p.cend(); ++it)
        q.setParam(it.key(), it.value());
    q.open();
    // Read once, then filled in one go with the painting held: the list of a
    // busy account runs to many thousands of rows.
    std::vector<Shown> shown;
    // Without the system module the amounts fall back to a plain format with two decimals.
    TdmSys *dm = dmSys();
    l.model->format = dm ? dm->GetPriceDisplayFormat() : rs(",0.00");
    const QString fRef = rs("REF"), fDate = rs("DATE"), fBatch = rs("BATCH"), fDesc = rs("DESC"),
                  fAmount = l.deposits ? rs("DEBIT") : rs("CREDIT"), fCurRec = rs("CURREC"), fSource = rs("SOURCE"),
                  x = rs("X");
    for (; !q.eof(); q.next()) {
        // The values follow the member order of Shown. flagged is not among them and stays false
        // until the REF has been looked up.
        shown.push_back({q[fDate].asDate(), q[fBatch].asString(), q[fDesc].asString(), q[fAmount].asMoney(),
                         q[fCurRec].asString() == x});
        l.refs << q[fRef].asFloat();
        // A flag on a row the list no longer holds is dropped with it.
        shown.back().flagged = l.flags.contains(l.refs.back());
        if (shown.back().flagged)
            l.flaggedTotal += shown.back().amount;
        l.batches << shown.back().batch;
        l.sources << q[fSource].asString();
    }
    // With flags on REF 5 and 9 and only 5 still listed, the set shrinks to 5, so it always agrees
    // with the total just added up.
    QSet<double> kept;
    for (int i = 0; i < l.refs.size(); ++i)
        if (shown[size_t(i)].flagged)
            kept.insert(l.refs.at(i));
    l.flags = kept;
    // The rows are moved into the model, so shown must not be read after this; the flags are
    // gathered above for that reason.
    l.model->reset(std::move(shown));
    // If the list has become shorter than the old position, no row is made current.
    if (keepFlags && current >= 0 && current < l.model->rowCount())
        l.grid->setCurrentIndex(l.model->index(current, 0));
    l.flagged->setText(GLMoneyText(l.flaggedTotal));
    // Resetting the model does not announce a change of the current row, so the detail buttons
    // have to be brought up to date here.
    UpdateDrillDowns();
}

// The ledger is changed first and the mark follows the state it reports back. If the write throws,
// the list still shows the old tick.
void TfrmChkRec::toggleTick(List &l, int row)
{
    if (row < 0 || row >= l.refs.size())
        return;
    const bool ticked = data_->ToggleTick(l.refs.at(row));
    l.model->setTicked(row, ticked);
    showSummary();
}

// Touches only the window's own state, never the ledger. The amount counts even where its cell is
// blank: flagging 100 and then -20 shows 80.
void TfrmChkRec::toggleFlag(List &l, int row)
{
    if (row < 0 || row >= l.refs.size())
        return;
    const double ref = l.refs.at(row);
    const Money amount = l.model->rows[size_t(row)].amount;
    const bool flagged = !l.flags.contains(ref);
    if (flagged) {
        l.flags.insert(ref);
        l.flaggedTotal += amount;
    } else {
        l.flags.remove(ref);
        l.flaggedTotal -= amount;
    }
    l.model->setFlagged(row, flagged);
    l.flagged->setText(GLMoneyText(l.flaggedTotal));
}

// All ticks every listed row, None unticks them; the rows are those the list
// shows, the figures those of the whole account.
void TfrmChkRec::tickAll(List &l, bool tick)
{
    if (l.refs.isEmpty())
        return;
    // All rows go in one call. The list is then read again, so the marks shown are those in the
    // ledger, and the flags and current row are kept.
    data_->SetTicks(l.refs, tick);
    search(l, true);
    showSummary();
}

// The flagged rows are ticked (one already ticked stays so) and unflagged.
void TfrmChkRec::moveFlagged(List &l)
{
    QList<double> flagged;
    // Going through refs gives the keys in list order and takes only rows that are listed.
    for (double ref : l.refs)
        if (l.flags.contains(ref))
            flagged << ref;
    if (!flagged.isEmpty())
        data_->SetTicks(flagged, true);
    // Emptied before the search, which is told to keep flags and would otherwise mark the same
    // rows again.
    l.flags.clear();
    search(l, true);
    showSummary();
}

// The ledger is not involved, so nothing is read again; only rows that carry a mark are repainted.
void TfrmChkRec::clearFlags(List &l)
{
    l.flags.clear();
    l.flaggedTotal = Money();
    for (int r = 0; r < l.model->rowCount(); ++r)
        if (l.model->rows[size_t(r)].flagged)
            l.model->setFlagged(r, false);
    l.flagged->setText(GLMoneyText(Money()));
}

// Details: a deposit's batch of banked payments; Cheque Details: a
// withdrawal's AP batch.
void TfrmChkRec::UpdateDrillDowns()
{
    // Both buttons and both lists are needed below, so a call that comes while the window is still
    // being built does nothing.
    if (!bbnDetails || !deposits_ || !withdrawals_)
        return;
    const int d = deposits_->grid->currentIndex().row();
    const QString depositBatch = d >= 0 && d < deposits_->batches.size() ? deposits_->batches.at(d) : QString();
    // This asks the database each time the current row changes; a blank batch is ruled out first
    // and costs no query. The button needs at least one Banking row for the batch.
    bbnDetails->setEnabled(!depositBatch.trimmed().isEmpty() &&
                           con_->scalar(rs("SELECT COUNT(*) FROM Banking WHERE BATCH = :B"), {{rs("B"), depositBatch}})
                                   .toInt() > 0);
    // The source read with the row decides here, so no query is needed: a batch that is not blank
    // and the source AP.
    const int w = withdrawals_->grid->currentIndex().row();
    const bool cheque = w >= 0 && w < withdrawals_->batches.size() && !withdrawals_->batches.at(w).trimmed().isEmpty() &&
                        withdrawals_->sources.at(w).trimmed() == rs("AP");
    bbnChequeDetails->setEnabled(cheque);
}

// Only shows what data_ holds and works nothing out, so the data has to be brought up to date
// before the call.
void TfrmChkRec::showSummary()
{
    const TRecSummary &s = data_->Summary();
    lbAcctBal->setText(GLMoneyText(s.acctBal));
    lbVariance->setText(GLMoneyText(s.variance));
    lbDebits->setText(GLMoneyText(s.debits));
    lbCredits->setText(GLMoneyText(s.credits));
}

// The find texts still apply to the lists, whereas Recalc is for the figures of the whole account.
void TfrmChkRec::Refresh()
{
    // Rows read again; the flags on rows still listed stay.
    search(*deposits_, true);
    search(*withdrawals_, true);
    data_->Recalc();
    showSummary();
}

void TfrmChkRec::bbnPostClick()
{
    if (ui::showMessage(ui::MessageKind::Confirm, 13052, res(13052), ui::Button::Ok | ui::Button::Cancel) !=
        ui::Button::Ok)
        return;
    // If posting throws, neither the success message nor the refresh is reached.
    data_->Post();
    ui::showMessage(ui::MessageKind::Info, 5045, res(5045));
    Refresh();
}

void TfrmChkRec::bbnCancelClick()
{
    if (ui::showMessage(ui::MessageKind::Confirm, 13053, res(13053), ui::Button::Ok | ui::Button::Cancel) !=
        ui::Button::Ok)
        return;
    // The ticks are taken back before the window closes, because closing destroys it. If that
    // throws, the window stays open.
    data_->CancelTicks();
    close();
}

int TfrmChkRec::RowCount(bool deposits) const { return (deposits ? deposits_ : withdrawals_)->model->rowCount(); }
QTableView *TfrmChkRec::Grid(bool deposits) const { return (deposits ? deposits_ : withdrawals_)->grid; }
// Gives the text as painted, so a negative amount reads as empty. A row or column outside the list
// yields an invalid index and also an empty text.
QString TfrmChkRec::Cell(bool deposits, int row, int column) const
{
    const ListModel *m = (deposits ? deposits_ : withdrawals_)->model;
    return m->data(m->index(row, column), Qt::DisplayRole).toString();
}
// This moves the current row just as a click would, so the detail buttons follow it.
void TfrmChkRec::SetCurrentRow(bool deposits, int row)
{
    List &l = *(deposits ? deposits_ : withdrawals_);
    l.grid->setCurrentIndex(l.model->index(row, 0));
}
QLineEdit *TfrmChkRec::FindEdit(bool deposits) const { return (deposits ? deposits_ : withdrawals_)->find; }
// The text must match in full, for example Move Flagged; null is returned when no item has it.
QAction *TfrmChkRec::PopupItem(bool deposits, const QString &text) const
{
    for (QAction *a : Grid(deposits)->actions())
        if (a->text() == text)
            return a;
    return nullptr;
}
QString TfrmChkRec::FlaggedText(bool deposits) const { return (deposits ? deposits_ : withdrawals_)->flagged->text(); }
QPushButton *TfrmChkRec::FindButton(bool deposits) const { return (deposits ? deposits_ : withdrawals_)->findButton; }

// Picks the account, then opens the window for it. A cancelled pick comes back as an empty account
// and ends in message 6299.
void ShowChkRec()
{
    ui::runGuarded([] {
        TdmSys *dm = dmSys();
        if (!dm)
            throw EZarnException(6017);
        TfrmGLMain *main = TfrmGLMain::Instance();
        // Without a main ledger window the entity is empty, and ChooseCashAccount then asks for
        // one if the account needs it.
        const QString acct = ChooseCashAccount(dm->MainCon(), main ? main->FUserEntity : QString());
        if (acct.trimmed().isEmpty())
            throw EZarnException(6299);
        // Created without a parent; the delete-on-close attribute set in its constructor is what
        // frees it.
        auto *form = new TfrmChkRec(dm->MainCon(), acct);
        // Without a shell the form simply opens as a window of its own.
        if (auto *shell = TModuleMainWindow::Current()) {
            shell->AddChildWindow(form);
            shell->trackWindow(rs("ChkRec"), form);
        }
        form->show();
    });
}

} // namespace zarn::gl

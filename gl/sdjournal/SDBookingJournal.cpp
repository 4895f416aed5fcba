// The booking journals window: the payables rows of an account listed with
// their booking's details, ticked, and moved to a second account by one new
// GL journal batch.
#include "zarn/gl/SDBookingJournal.h"

#include "zarn/acctpick/AcctPick.h"
#include "zarn/base/AcctSegments.h"
#include "zarn/base/ModuleShell.h"
#include "zarn/base/ModuleStart.h"
#include "zarn/base/SmallDialogs.h"
#include "zarn/base/SysNumbers.h"
#include "zarn/base/TblSys.h"
#include "zarn/common/DocTypes.h"
#include "zarn/common/Format.h"
#include "zarn/common/Messages.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/DataSet.h"
#include "zarn/db/Query.h"
#include "zarn/db/StatementList.h"
#include "zarn/gl/GLMain.h"
#include "zarn/gl/GLText.h"
#include "zarn/gl/GLWidgets.h"
#include "zarn/picklists/SetupBatchPeriodPicks.h"
#include "zarn/posting/SQLHelpers.h"
#include "zarn/ui/MaskEdit.h"
#include "zarn/ui/Prompt.h"

#include <QAbstractTableModel>
#include <QAction>
#include <QApplication>
#include <QDateEdit>
#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QShortcut>
#include <QTableView>
#include <QTime>
#include <QVBoxLayout>

#include <algorithm>

namespace zarn::gl {

using db::Money;

namespace {

// Free functions read, check and write the journal against the database, while the window holds
// the settings and calls them. A setter stores its value and refreshes the edits through
// showSettings; a changed date range or from-account also rereads the rows, which empties the
// ticks. Ticks are kept by a row's REF, not its position, and the table model looks up rows and
// ticks directly in the window. OK commits the edits through their setters, asks the user, and
// passes the ticked rows to WriteSDBookingJournal, which runs SDJournalSQL's statements on a
// second connection. The committing_ flag keeps values written by code from coming back as user
// input.
QString res(int n) { return LoadZarnResString(n); }

constexpr int kJournalAccountText = 82;
constexpr int kJournalPeriodText = 153;
constexpr int kSuspenseControl = 4; // SUSPACCT among the control accounts
constexpr int kAskAddJournal = 18300;
constexpr int kUnableToCreate = 18301;
constexpr int kCreated = 18302;
constexpr int kNoLineUpdated = 18303;
constexpr int kDateOutsidePeriod = 18304;

// The model's aligns and titles arrays follow this order, so a new column needs an entry at the
// same place in both. ColumnCount stays last because it sizes them.
enum Column { ColDate, ColDebit, ColCredit, ColBatch, ColDesc, ColTicked, ColumnCount };

// A zero amount shows blank.
QString journalMoneyText(Money m) { return m.isZero() ? QString() : GLMoneyText(m); }

// What an edit holds: a masked account's value, else the text.
QString editValue(const QLineEdit *e)
{
    // Trimmed either way, so a field holding only blanks comes back empty and the setters take it
    // as cleared.
    if (const auto *m = qobject_cast<const ui::MaskEdit *>(e))
        return m->value().trimmed();
    return e->text().trimmed();
}

// The quoted 'of' is literal text: 5 March 2024 reads "Tuesday 05 of March 2024" in an English
// locale.
QString bookingDate(const QDate &d) { return QLocale().toString(d, rs("dddd dd 'of' MMMM yyyy")); }
// Counts from midnight, so 570 gives 09:30. QTime wraps after a day, so 1440 shows as 00:00.
QString minutesText(int minutes) { return QTime(0, 0).addSecs(minutes * 60).toString(rs("HH:mm")); }

} // namespace

// An invalid or reversed range or a blank account gives an empty list without a query, so a window
// that has no from-account yet simply lists nothing.
std::vector<TSDJournalRow> SDJournalRows(const db::ConnectionPtr &con, const QDate &start, const QDate &end,
                                         const QString &acct)
{
    std::vector<TSDJournalRow> rows;
    if (!start.isValid() || !end.isValid() || start > end || acct.trimmed().isEmpty())
        return rows;
    // BETWEEN takes in both end dates. DATE and DESC are quoted because they are SQL keywords. REF
    // settles the order within a day and is also the key the ticks are kept by.
    db::Query q(con, rs("SELECT ID, INVC, \"DATE\", DEBIT, CREDIT, BATCH, \"DESC\", REF FROM GL WHERE SOURCE = 'AP' "
                        "AND ACCT = :A AND \"DATE\" BETWEEN :S AND :E ORDER BY \"DATE\", REF"));
    q.setParam(rs("A"), acct);
    q.setParam(rs("S"), start);
    q.setParam(rs("E"), end);
    q.open();
    for (; !q.eof(); q.next())
        rows.push_back({q[rs("ID")].asString(), q[rs("INVC")].asString(), q[rs("BATCH")].asString(),
                        q[rs("DESC")].asString(), q[rs("DATE")].asDate(), q[rs("DEBIT")].asMoney(),
                        q[rs("CREDIT")].asMoney(), q[rs("REF")].asFloat()});
    return rows;
}

// Looks up what the labels show for one ledger row, taking its id as a vendor and its invc as a
// booking. A blank key or a record not found is no error; that part of the result just stays
// empty.
TSDJournalDetails SDJournalDetails(const db::ConnectionPtr &con, const TSDJournalRow &row)
{
    TSDJournalDetails d;
    if (!row.id.trimmed().isEmpty()) {
        const QVariantList v =
            con->row(rs("SELECT ID, COMPANY FROM VEND WHERE ID = :I"), {{rs("I"), row.id}});
        if (!v.isEmpty())
            d.contractor = v.value(0).toString().trimmed() + rs(" - ") + v.value(1).toString().trimmed();
    }
    if (!row.invc.trimmed().isEmpty()) {
        const QVariantList b = con->row(rs("SELECT BEGDATE, ENDDATE, STARTTIME, FINISHTIME, OEINV, OEDT, PAIDFOR "
                                           "FROM BOOKING WHERE ID = :I"),
                                        {{rs("I"), row.invc}});
        // Dates, times and document are filled only for a booking with PAIDFOR set; a null there
        // counts as false.
        if (!b.isEmpty() && b.value(6).toBool()) {
            const QDate begin = b.value(0).toDate(), end = b.value(1).toDate();
            // A single date is shown when the booking begins and ends on the same day or has no
            // end date.
            d.bookingDates = begin == end || !end.isValid() ? bookingDate(begin)
                                                            : bookingDate(begin) + rs(" to ") + bookingDate(end);
            d.bookingTimes = minutesText(b.value(2).toInt()) + rs(" to ") + minutesText(b.value(3).toInt());
            const QString inv = b.value(4).toString().trimmed(), dt = b.value(5).toString().trimmed();
            // The document line needs both a number and a type; with either one blank it stays
            // empty.
            if (!inv.isEmpty() && !dt.isEmpty())
                d.bookingDoc = GetDocName(dt) + rs(" : ") + inv;
        }
    }
    return d;
}

// Throws unless the account exists, is not a header, and is neither an inventory account nor a
// control account other than suspense. Blank passes, so that an edit can be cleared;
// SDJournalReady is what keeps a blank account out of a batch.
void CheckSDJournalAcct(const db::ConnectionPtr &con, const QString &acct)
{
    if (acct.trimmed().isEmpty())
        return;
    const QVariantList a = con->row(rs("SELECT ACCT, HEADER FROM ACCT WHERE ACCT = :A"), {{rs("A"), acct}});
    if (a.isEmpty())
        throw EZarnException(6006, {kJournalAccountText});
    if (a.value(1).toBool())
        throw EZarnException(6062, {kJournalAccountText});
    // The last two tests need dmSys, so without it the account is refused instead of being
    // accepted half checked.
    TdmSys *dm = dmSys();
    if (!dm)
        throw EZarnException(6017);
    if (dm->IsInventoryAccount(acct))
        throw EZarnException(6576, {kJournalAccountText});
    // Accounts named in leftOut are exempt from the control test, which lets money be moved out of
    // or into suspense. The call fills label, which then becomes part of the message.
    QList<int> leftOut;
    leftOut << kSuspenseControl;
    QString label;
    if (dm->IsControlAcct(acct, leftOut, label))
        throw EZarnException(6202, {kJournalAccountText}, {label});
}

// Decides whether OK is enabled. The accounts are compared by what AccountOfAccount returns, not
// by their whole text, so two accounts that differ only outside that part count as the same and
// are refused. At least one row must be ticked.
bool SDJournalReady(const TSDJournalBatch &b, int ticked)
{
    const QString from = AccountOfAccount(b.fromAcct).trimmed(), to = AccountOfAccount(b.toAcct).trimmed();
    return ticked > 0 && b.date.isValid() && !b.period.trimmed().isEmpty() && !b.desc.trimmed().isEmpty() &&
           !b.fromAcct.trimmed().isEmpty() && !b.toAcct.trimmed().isEmpty() && !from.isEmpty() && !to.isEmpty() &&
           from != to;
}

// Builds the whole batch as a list of statements and runs none of them: the header first, then two
// lines for each row, then the header's totals. The closing UPDATE finds its row only because the
// header insert stands before it.
sqlstatements::TSQLLines SDJournalSQL(const QString &batch, const TSDJournalBatch &b, const std::vector<TSDJournalRow> &rows)
{
    sqlstatements::TSQLLines lines;
    posting::TBatchTTLInsertValues h;
    h.Batch = batch;
    h.BatchType = rs("GL");
    h.Period = b.period;
    h.Desc = b.desc;
    h.Date = b.date;
    sqlstatements::TSQLStatement s;
    posting::BatchTTLInsertSQL(h, s);
    lines.AddSQL(s);
    Money total;
    for (const TSDJournalRow &r : rows) {
        // Adds one detail line. Batch, period, date and user are the new journal's, while ID,
        // invoice and description are carried over from the ledger row, so the moved amount can
        // still be traced to its vendor and booking.
        auto line = [&](const QString &acct, Money debit, Money credit) {
            posting::TBatchDetInsertValues v;
            v.Acct = acct;
            v.Period = b.period;
            v.Batch = batch;
            v.Source = rs("GL");
            v.Date = b.date;
            v.UserName = b.userName;
            // A key of nothing but blanks is passed as a null string; a filled one goes in
            // untrimmed, as the ledger holds it.
            v.ID = r.id.trimmed().isEmpty() ? QString() : r.id;
            v.InvC = r.invc.trimmed().isEmpty() ? QString() : r.invc;
            // BatchDet's DESC column holds 40 characters.
            v.Desc = r.desc.left(40);
            v.Debit = debit;
            v.Credit = credit;
            sqlstatements::TSQLStatement l;
            posting::BatchDetInsertSQL(v, l);
            lines.AddSQL(l);
        };
        // The from-account gets the row's amounts with the sides swapped, which cancels them
        // there, and the to-account gets them as they stood. A ledger row with a debit of 120.00
        // becomes a credit of 120.00 on the from-account and a debit of 120.00 on the to-account.
        line(b.fromAcct, r.credit, r.debit);
        line(b.toAcct, r.debit, r.credit);
        // Each pair of lines puts debit plus credit on both sides, so one figure serves for all
        // three totals. A row with debit 120.00 and one with credit 30.00 give debits of 120.00 +
        // 30.00 = 150.00 and credits of the same sum.
        total += r.debit + r.credit;
    }
    total = total.rounded(2);
    // The header went in without totals, because they are known only once all rows have been gone
    // through.
    lines.AddSQL(rs("UPDATE BatchTTL SET TOTAL = :T, CREDITS = :T, DEBITS = :T WHERE BATCH = :B"),
                 {{rs("T"), QVariant::fromValue(total)}, {rs("B"), batch}});
    return lines;
}

// Returns the number of the batch written. Errors from running the statements are wrapped in
// kUnableToCreate with their cause nested inside; an error while taking the number or building the
// list reaches the caller as it is.
QString WriteSDBookingJournal(const db::ConnectionPtr &con, const TSDJournalBatch &b,
                              const std::vector<TSDJournalRow> &rows)
{
    // Taken before the unit under the counter's own lock; a failure later
    // leaves a gap in the batch numbers, never a half batch.
    const QString batch = TSysNumbers(con).NextBatchNumber(8);
    const sqlstatements::TSQLLines lines = SDJournalSQL(batch, b, rows);
    try {
        // The program's own connection may be busy with the window's reads.
        const db::ConnectionPtr second = con->clone();
        sqlstatements::RunSQLLines(lines, *second);
    } catch (const db::StatementListError &e) {
        // The index tells which statement failed, and its text goes into the nested error. An
        // index outside the list gives an empty text instead of a bad access.
        const int at = e.index();
        const QString sql = at >= 0 && at < lines.Count() ? lines.Line(at).Text() : QString();
        throw EZarnException(kUnableToCreate, {}, {},
                             std::make_exception_ptr(EZarnException(kNoLineUpdated, {}, {sql})));
    } catch (const std::exception &) {
        throw EZarnException(kUnableToCreate, {}, {}, std::current_exception());
    }
    // The statements use the number just as NextBatchNumber gave it; only the copy handed back for
    // the message is trimmed.
    return batch.trimmed();
}

// The grid's rows as read; the ticks are the window's.
class TfrmSDBookingJournal::Model : public QAbstractTableModel {
public:
    // Keeps no copy of the data. Whoever changes the owner's rows_ or ticked_ must call reset,
    // tickChanged or allTicksChanged afterwards, or the table goes on showing the old state.
    Model(TfrmSDBookingJournal *owner) : QAbstractTableModel(owner), owner_(owner) {}
    // A reset also takes away the view's current row, which is why reload sets one again
    // afterwards.
    void reset()
    {
        beginResetModel();
        endResetModel();
    }
    void tickChanged(int row) { emit dataChanged(index(row, ColTicked), index(row, ColTicked)); }
    void allTicksChanged()
    {
        // With no rows the lower corner would be row -1, so no change is signalled.
        if (rowCount() > 0)
            emit dataChanged(index(0, ColTicked), index(rowCount() - 1, ColTicked));
    }
    int rowCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() ? 0 : int(owner_->rows_.size());
    }
    int columnCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : ColumnCount; }
    QVariant data(const QModelIndex &i, int role) const override
    {
        if (!i.isValid() || i.row() >= rowCount())
            return {};
        if (role == Qt::TextAlignmentRole) {
            static const Qt::Alignment aligns[ColumnCount] = {Qt::AlignHCenter, Qt::AlignRight, Qt::AlignRight,
                                                              Qt::AlignRight,   Qt::AlignLeft,  Qt::AlignHCenter};
            return QVariant::fromValue(aligns[i.column()] | Qt::AlignVCenter);
        }
        if (role != Qt::DisplayRole)
            return {};
        const TSDJournalRow &r = owner_->rows_[size_t(i.row())];
        switch (i.column()) {
        case ColDate:
            return r.date.toString(db::shortDateFormat());
        case ColDebit:
            return journalMoneyText(r.debit);
        case ColCredit:
            return journalMoneyText(r.credit);
        case ColBatch:
            return r.batch.trimmed();
        case ColDesc:
            return r.desc;
        case ColTicked:
            // The tick is looked up by REF, so it depends on REF being different for each row of
            // the list.
            return owner_->ticked_.contains(r.ref) ? QString(QChar(0x2713)) : QString();
        default:
            return {};
        }
    }
    QVariant headerData(int section, Qt::Orientation o, int role) const override
    {
        static const int titles[ColumnCount] = {3002, 3080, 3081, 3079, 3007, 3202};
        if (o == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < ColumnCount)
            return res(titles[section]);
        return QAbstractTableModel::headerData(section, o, role);
    }

private:
    TfrmSDBookingJournal *owner_;
};

// Sets the starting values, builds the widgets, then connects them. showSettings and reload come
// last because they use the edits, the buttons and the model. The con argument has been moved from
// by the time the body runs, so only con_ may be used here.
TfrmSDBookingJournal::TfrmSDBookingJournal(db::ConnectionPtr con, const QString &userName, QWidget *parent)
    : QWidget(parent), con_(std::move(con)), userName_(userName)
{
    setObjectName(rs("frmSDBookingJournal"));
    setWindowTitle(rs("Scheduler Booking Journals"));
    setAttribute(Qt::WA_DeleteOnClose);

    const QDate today = QDate::currentDate();
    end_ = today;
    // Both ends count, so the first list covers eight dates: today and the seven days before it.
    start_ = today.addDays(-7);
    // The current GL period when it is open, with its default date.
    const QString glPeriod = con_->scalar(rs("SELECT GLPERIOD FROM Sys")).toString().trimmed();
    const QVariantList p = con_->row(rs("SELECT PERIOD, \"START\", \"END\", CLOSED FROM PERIODS WHERE PERIOD = :P"),
                                     {{rs("P"), glPeriod}});
    // If the period is missing or closed, period and date are left unset, and OK stays disabled
    // until the user enters both.
    if (!p.isEmpty() && p.value(3).toString().trimmed().toUpper() != rs("Y")) {
        batchPeriod_ = glPeriod;
        batchDate_ = PeriodDefaultDate(p.value(1).toDate(), p.value(2).toDate(), today);
    }

    auto *top = new QHBoxLayout(this);
    auto *left = new QVBoxLayout;
    top->addLayout(left, 1);
    auto *settings = new QHBoxLayout;
    left->addLayout(settings);

    auto *dates = new QGroupBox(rs("Date Range"), this);
    dates->setObjectName(rs("rptDates"));
    auto *df = new QFormLayout(dates);
    auto dateEdit = [&](const char *name) {
        auto *e = new QDateEdit(dates);
        e->setObjectName(rs(name));
        e->setDisplayFormat(rs("dddd, d MMMM yyyy"));
        // Qt sizes the box for its first and last dates; room for the
        // widest day and month names with a two-digit day.
        const QLocale locale = e->locale();
        QString day, month;
        const QFontMetrics fm = e->fontMetrics();
        // One loop measures both sets of names: the months run to 12, the days stop at 7.
        for (int i = 1; i <= 12; ++i) {
            if (i <= 7 && fm.horizontalAdvance(locale.dayName(i)) > fm.horizontalAdvance(day))
                day = locale.dayName(i);
            if (fm.horizontalAdvance(locale.monthName(i)) > fm.horizontalAdvance(month))
                month = locale.monthName(i);
        }
        const int measured = std::max(fm.horizontalAdvance(locale.toString(e->minimumDate(), e->displayFormat())),
                                      fm.horizontalAdvance(locale.toString(e->maximumDate(), e->displayFormat())));
        const int widest = fm.horizontalAdvance(rs("%1, 28 %2 2000").arg(day, month));
        // The size hint already has room for the measured dates, so only the excess is added. With
        // 200 pixels measured and 230 for the widest text the minimum is the hint plus 30; a
        // narrower text adds nothing.
        e->setMinimumWidth(e->sizeHint().width() + std::max(0, widest - measured));
        // The double-click reaches the box's own edit.
        for (QLineEdit *inner : e->findChildren<QLineEdit *>())
            inner->installEventFilter(this);
        return e;
    };
    edStart = dateEdit("edStart");
    edEnd = dateEdit("edEnd");
    df->addRow(rs("From :"), edStart);
    df->addRow(rs("To :"), edEnd);
    settings->addWidget(dates);

    auto lineEdit = [&](QWidget *box, const char *name, int maxLength) {
        auto *e = new QLineEdit(box);
        e->setObjectName(rs(name));
        e->setMaxLength(maxLength);
        e->installEventFilter(this);
        return e;
    };
    auto *accounts = new QGroupBox(rs("Accounts"), this);
    accounts->setObjectName(rs("gbAccounts"));
    auto *af = new QFormLayout(accounts);
    auto acctEdit = [&](const char *name) {
        auto *e = new ui::MaskEdit(accounts);
        e->setObjectName(rs(name));
        if (TdmSys *dm = dmSys())
            e->setEditMask(dm->GetEditMask());
        // Without a mask nothing else limits the input, so it is held to the 40 characters of the
        // ACCT columns.
        if (!e->isMasked())
            e->setMaxLength(40);
        e->installEventFilter(this);
        return e;
    };
    edFromAcct = acctEdit("edFromAcct");
    edToAcct = acctEdit("edToAcct");
    af->addRow(rs("From :"), edFromAcct);
    af->addRow(rs("To :"), edToAcct);
    settings->addWidget(accounts);

    auto *options = new QGroupBox(rs("Batch Options"), this);
    options->setObjectName(rs("gbBatchOptions"));
    auto *of = new QFormLayout(options);
    edBatchDate = lineEdit(options, "edBatchDate", 10);
    edBatchPeriod = lineEdit(options, "edBatchPeriod", 4);
    // The same limit SetBatchDesc cuts to; the two belong together.
    edBatchDesc = lineEdit(options, "edBatchDesc", 35);
    of->addRow(rs("Date :"), edBatchDate);
    of->addRow(rs("Period :"), edBatchPeriod);
    of->addRow(rs("Description :"), edBatchDesc);
    settings->addWidget(options);

    auto *details = new QGroupBox(rs("Details"), this);
    details->setObjectName(rs("gbDetails"));
    auto *dv = new QVBoxLayout(details);
    auto *dg = new QGridLayout;
    auto detail = [&](int row, const char *caption, const char *name) {
        auto *l = new QLabel(details);
        l->setObjectName(rs(name));
        // Read out under its caption while it shows nothing.
        l->setAccessibleName(QString(rs(caption)).remove(rs(" :")));
        dg->addWidget(new QLabel(rs(caption), details), row, 0);
        dg->addWidget(l, row, 1);
        return l;
    };
    lblContractor = detail(0, "Contractor :", "lblContractor");
    lblBookingDates = detail(1, "Booking Dates :", "lblBookingDates");
    lblBookingTimes = detail(2, "Booking Time :", "lblBookingTimes");
    lblBookingDoc = detail(3, "Booking Doc. :", "lblBookingDoc");
    dg->setColumnStretch(1, 1);
    dv->addLayout(dg);
    dbgGL = new QTableView(details);
    dbgGL->setObjectName(rs("dbgGL"));
    dbgGL->setAccessibleName(rs("Ledger lines"));
    model_ = new Model(this);
    dbgGL->setModel(model_);
    dbgGL->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbgGL->setSelectionMode(QAbstractItemView::SingleSelection);
    // Cell editing is off, which leaves the double-click, Space and Return free for ticking.
    dbgGL->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dbgGL->verticalHeader()->hide();
    dbgGL->horizontalHeader()->setSectionResizeMode(ColDesc, QHeaderView::Stretch);
    dbgGL->setColumnWidth(ColTicked, 40);
    dbgGL->setMinimumSize(640, 220);
    dv->addWidget(dbgGL, 1);
    left->addWidget(details, 1);

    auto *buttons = new QVBoxLayout;
    top->addLayout(buttons);
    auto button = [&](const char *name, int text) { return AddColumnButton(this, buttons, name, text); };
    bbnOK = button("bbnOK", 2000);
    bbnCancel = button("bbnCancel", 2001);
    bbnPick = button("bbnPick", 2002);
    // The pick works on the field that has the focus, so the button must not take it.
    bbnPick->setFocusPolicy(Qt::NoFocus);
    buttons->addStretch();

    // The menu is made from the table's own actions, so adding them to dbgGL is enough.
    // updateActions goes through the same list to disable them while there are no rows.
    dbgGL->setContextMenuPolicy(Qt::ActionsContextMenu);
    for (const auto &[name, text, tick] : {std::tuple{"actAll", "All", true}, std::tuple{"actNone", "None", false}}) {
        auto *a = new QAction(rs(text), dbgGL);
        a->setObjectName(rs(name));
        dbgGL->addAction(a);
        connect(a, &QAction::triggered, this, [this, tick] { ui::runGuarded([this, tick] { TickAll(tick); }); });
    }
    connect(dbgGL, &QTableView::doubleClicked, this,
            [this](const QModelIndex &i) { ui::runGuarded([this, row = i.row()] { ToggleTick(row); }); });
    // Space (and Return, for a keyboard script) ticks the current row.
    for (int key : {int(Qt::Key_Space), int(Qt::Key_Return), int(Qt::Key_Enter)}) {
        // With widget scope the keys work only while the table itself has the focus, so a space
        // typed into the description stays a space.
        auto *tick = new QShortcut(QKeySequence(key), dbgGL, nullptr, nullptr, Qt::WidgetShortcut);
        connect(tick, &QShortcut::activated, this,
                [this] { ui::runGuarded([this] { ToggleTick(dbgGL->currentIndex().row()); }); });
    }
    // setModel gives the view a new selection model, so this connection has to be made after it.
    connect(dbgGL->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { showDetails(); });

    connect(bbnOK, &QPushButton::clicked, this, [this] { actOKExecute(); });
    connect(bbnCancel, &QPushButton::clicked, this, &QWidget::close);
    connect(bbnPick, &QPushButton::clicked, this, [this] { ui::runGuarded([this] { actPickExecute(); }); });
    // Whether Pick is enabled depends on the focus, so each focus change in the program is
    // followed. The connection is kept because the destructor has to cut it before the children
    // go.
    focusWatch_ = connect(qApp, &QApplication::focusChanged, this, [this] { updateActions(); });

    for (QDateEdit *e : {edStart, edEnd})
        connect(e, &QDateEdit::dateChanged, this, [this] {
            // showSettings sets the two boxes one after the other. Without this test the first
            // setDate would call SetDateRange with one new and one old date and reread the list
            // for a range nobody chose.
            if (committing_)
                return;
            ui::runGuarded([this] { SetDateRange(edStart->date(), edEnd->date()); });
        });
    connect(edFromAcct, &QLineEdit::editingFinished, this,
            [this] { commitEdit(edFromAcct, [this](const QString &t) { SetFromAcct(t); }); });
    connect(edToAcct, &QLineEdit::editingFinished, this,
            [this] { commitEdit(edToAcct, [this](const QString &t) { SetToAcct(t); }); });
    connect(edBatchPeriod, &QLineEdit::editingFinished, this,
            [this] { commitEdit(edBatchPeriod, [this](const QString &t) { SetBatchPeriod(t); }); });
    connect(edBatchDate, &QLineEdit::editingFinished, this, [this] {
        commitEdit(edBatchDate, [this](const QString &t) {
            // An emptied field clears the date; it is not reported as unreadable.
            if (t.trimmed().isEmpty()) {
                SetBatchDate(QDate());
                return;
            }
            const auto d = db::readShortDate(t);
            if (!d)
                throw EZarnException(6023, {}, {db::shortDateFormat().toUpper()});
            SetBatchDate(*d);
        });
    });
    // The description has nothing to check, so it is stored with each keystroke and not when
    // editing ends.
    connect(edBatchDesc, &QLineEdit::textChanged, this, [this](const QString &t) {
        batchDesc_ = t;
        updateActions();
    });
    // These four are stored only when editing ends, but OK has to follow the typing, so
    // updateActions looks at the texts as they stand.
    for (QLineEdit *e : std::initializer_list<QLineEdit *>{edFromAcct, edToAcct, edBatchDate, edBatchPeriod})
        connect(e, &QLineEdit::textChanged, this, [this] { updateActions(); });

    showSettings();
    reload();
}

TfrmSDBookingJournal::~TfrmSDBookingJournal()
{
    // The children go before this object's connections do, and focus and
    // editing signals fire while they are deleted: nothing may reach the
    // handlers of a window that is half gone.
    disconnect(focusWatch_);
    for (QObject *child : findChildren<QObject *>())
        child->disconnect(this);
}

// Runs a setter on the edit's value, with a thrown error shown by runGuarded. An error message
// takes the focus from the edit, which can emit editingFinished again; the flag makes that second
// call return at once, so the same value is not checked and reported twice.
void TfrmSDBookingJournal::commitEdit(QLineEdit *edit, const std::function<void(const QString &)> &set)
{
    if (committing_)
        return;
    committing_ = true;
    const bool ok = ui::runGuarded([&] { set(editValue(edit)); });
    committing_ = false;
    // The refused text is replaced by the value still stored.
    if (!ok)
        showSettings();
}

void TfrmSDBookingJournal::showSettings()
{
    // The old state is put back, not simply set to false: setters call this from inside
    // commitEdit, where the flag has to stay up until commitEdit lowers it.
    const bool was = committing_;
    committing_ = true;
    edStart->setDate(start_);
    edEnd->setDate(end_);
    edFromAcct->setValue(fromAcct_);
    edToAcct->setValue(toAcct_);
    edBatchPeriod->setText(batchPeriod_);
    edBatchDate->setText(batchDate_.isValid() ? batchDate_.toString(db::shortDateFormat()) : QString());
    // setText moves the cursor to the end, so a text that already matches is left alone.
    if (edBatchDesc->text() != batchDesc_)
        edBatchDesc->setText(batchDesc_);
    committing_ = was;
    updateActions();
}

void TfrmSDBookingJournal::SetDateRange(const QDate &start, const QDate &end)
{
    // An unchanged range must not go on to reload, which would drop the user's ticks.
    if (start == start_ && end == end_)
        return;
    start_ = start;
    end_ = end;
    showSettings();
    reload();
}

void TfrmSDBookingJournal::SetFromAcct(const QString &acct)
{
    if (acct == fromAcct_)
        return;
    // Checked before anything is stored: if this throws, the old account, its list and the ticks
    // remain.
    CheckSDJournalAcct(con_, acct);
    fromAcct_ = acct;
    showSettings();
    reload();
}

void TfrmSDBookingJournal::SetToAcct(const QString &acct)
{
    if (acct == toAcct_)
        return;
    CheckSDJournalAcct(con_, acct);
    // The list stays: it is the from-account's.
    toAcct_ = acct;
    showSettings();
}

void TfrmSDBookingJournal::SetBatchPeriod(const QString &period)
{
    // actOKExecute may commit the edit again with the same period. Without this return that would
    // clear the batch date below.
    if (period == batchPeriod_)
        return;
    // An empty period is accepted and clears the field; any other must exist and not be closed.
    if (!period.isEmpty()) {
        const QVariantList p =
            con_->row(rs("SELECT PERIOD, CLOSED FROM PERIODS WHERE PERIOD = :P"), {{rs("P"), period}});
        if (p.isEmpty())
            throw EZarnException(6006, {kJournalPeriodText});
        if (p.value(1).toString().trimmed().toUpper() == rs("Y"))
            throw EZarnException(6120);
    }
    batchPeriod_ = period;
    // A new period wants its own date.
    batchDate_ = QDate();
    showSettings();
}

// Returns whether the given date is the stored one afterwards. A date outside the period raises a
// question, not an error: Yes keeps it, any other answer puts the old date back. An empty date, or
// a date while no period is set, is stored without asking.
bool TfrmSDBookingJournal::SetBatchDate(const QDate &date)
{
    if (date == batchDate_)
        return true;
    if (date.isValid() && !batchPeriod_.isEmpty()) {
        const QVariantList p = con_->row(rs("SELECT \"START\", \"END\" FROM PERIODS WHERE PERIOD = :P"),
                                         {{rs("P"), batchPeriod_}});
        // The first and last day belong to the period. A period that is not found counts as
        // outside, so the user is asked then too.
        const bool inside = !p.isEmpty() && date >= p.value(0).toDate() && date <= p.value(1).toDate();
        if (!inside && ui::showMessage(ui::MessageKind::Warning, kDateOutsidePeriod, res(kDateOutsidePeriod),
                                       ui::Button::Yes | ui::Button::No) != ui::Button::Yes) {
            showSettings();
            return false;
        }
    }
    batchDate_ = date;
    showSettings();
    return true;
}

void TfrmSDBookingJournal::SetBatchDesc(const QString &desc)
{
    // A caller can pass more than the edit accepts; cutting here keeps the stored text equal to
    // the shown one.
    batchDesc_ = desc.left(35);
    showSettings();
}

TSDJournalBatch TfrmSDBookingJournal::Batch() const
{
    // Filled by position, so the order has to match the fields of TSDJournalBatch. The first five
    // are all strings, and two of them swapped would still compile.
    return {fromAcct_, toAcct_, batchPeriod_, batchDesc_, userName_, batchDate_};
}

void TfrmSDBookingJournal::reload()
{
    // A new list drops every tick.
    ticked_.clear();
    rows_ = SDJournalRows(con_, start_, end_, fromAcct_);
    model_->reset();
    // Making a row current already calls showDetails through currentChanged. The direct call below
    // is for the empty list, where no row becomes current and the labels have to be cleared.
    if (!rows_.empty())
        dbgGL->setCurrentIndex(model_->index(0, 0));
    showDetails();
    updateActions();
}

void TfrmSDBookingJournal::showDetails()
{
    const int row = dbgGL->currentIndex().row();
    // Without a current row the number is -1, and an empty record blanks the labels.
    details_ = row >= 0 && row < int(rows_.size()) ? SDJournalDetails(con_, rows_[size_t(row)]) : TSDJournalDetails{};
    lblContractor->setText(details_.contractor);
    lblBookingDates->setText(details_.bookingDates);
    lblBookingTimes->setText(details_.bookingTimes);
    lblBookingDoc->setText(details_.bookingDoc);
}

void TfrmSDBookingJournal::updateActions()
{
    if (!bbnOK)
        return;
    // The edits' texts decide, as typed, before they are stored.
    TSDJournalBatch typed = Batch();
    typed.fromAcct = editValue(edFromAcct);
    typed.toAcct = editValue(edToAcct);
    typed.period = edBatchPeriod->text();
    typed.desc = edBatchDesc->text();
    // An empty field means no date even if one is still stored. Otherwise a stored date stands,
    // and the text is read only when there is none; unreadable text then counts as no date and
    // keeps OK disabled.
    if (edBatchDate->text().trimmed().isEmpty())
        typed.date = QDate();
    else if (!typed.date.isValid())
        typed.date = db::readShortDate(edBatchDate->text()).value_or(QDate());
    bbnOK->setEnabled(SDJournalReady(typed, TickedCount()));
    QWidget *focus = QApplication::focusWidget();
    // In a date box the focus may lie on a widget inside it, hence the ancestor tests beside the
    // direct comparisons.
    const bool pickable = focus && (focus == edFromAcct || focus == edToAcct || focus == edBatchDate ||
                                    focus == edBatchPeriod || focus == edStart || focus == edEnd ||
                                    edStart->isAncestorOf(focus) || edEnd->isAncestorOf(focus));
    bbnPick->setEnabled(pickable);
    for (QAction *a : dbgGL->actions())
        a->setEnabled(!rows_.empty());
}

int TfrmSDBookingJournal::RowCount() const { return int(rows_.size()); }

QString TfrmSDBookingJournal::Cell(int row, int column) const
{
    // For a row or column out of range, index gives an invalid index and data answers with
    // nothing, so the cell reads as empty.
    return model_->data(model_->index(row, column), Qt::DisplayRole).toString();
}

void TfrmSDBookingJournal::SetCurrentRow(int row) { dbgGL->setCurrentIndex(model_->index(row, 0)); }

void TfrmSDBookingJournal::ToggleTick(int row)
{
    // The key shortcuts pass -1 when the table has no current row.
    if (row < 0 || row >= int(rows_.size()))
        return;
    const double ref = rows_[size_t(row)].ref;
    // remove returns true when the tick was there, so the insert runs only for a row not yet
    // ticked.
    if (!ticked_.remove(ref))
        ticked_.insert(ref);
    model_->tickChanged(row);
    updateActions();
}

void TfrmSDBookingJournal::TickAll(bool tick)
{
    if (rows_.empty())
        return;
    ticked_.clear();
    if (tick)
        for (const TSDJournalRow &r : rows_)
            ticked_.insert(r.ref);
    model_->allTicksChanged();
    updateActions();
}

// Returns true only when the batch was written, and the window then closes itself. After a No or a
// failed write it stays open with its ticks, so the user can try again.
bool TfrmSDBookingJournal::actOKExecute()
{
    // What the edits hold is stored (and checked) first.
    for (QLineEdit *e : std::initializer_list<QLineEdit *>{edFromAcct, edToAcct, edBatchPeriod, edBatchDate})
        if (e->isModified() || e->hasFocus())
            emit e->editingFinished();
    // The commits above may have put back an old value, or emptied the ticks through a new
    // from-account, so the button is judged afresh before the user is asked.
    updateActions();
    if (!bbnOK->isEnabled())
        return false;
    if (ui::showMessage(ui::MessageKind::Confirm, kAskAddJournal, res(kAskAddJournal),
                        ui::Button::Yes | ui::Button::No) != ui::Button::Yes)
        return false;
    // Collected from rows_ and not from the tick set, so the batch's lines keep the list's order
    // by date and REF.
    std::vector<TSDJournalRow> chosen;
    for (const TSDJournalRow &r : rows_)
        if (ticked_.contains(r.ref))
            chosen.push_back(r);
    const int current = dbgGL->currentIndex().row();
    dbgGL->setEnabled(false);
    const bool ok = ui::runGuarded([&] { created_ = WriteSDBookingJournal(con_, Batch(), chosen); });
    // Whatever happened, back to the row the user was on.
    dbgGL->setEnabled(true);
    if (current >= 0 && current < int(rows_.size()))
        dbgGL->setCurrentIndex(model_->index(current, 0));
    if (!ok)
        return false;
    ui::showMessage(ui::MessageKind::Info, kCreated, ZarnFormat(res(kCreated), {created_}));
    // WA_DeleteOnClose makes this delete the window as well, so a caller must not hold on to it
    // once control is back in the event loop.
    close();
    return true;
}

// Chooses the picker by the focused field and hands the result to the setter that typing uses, so
// the same checks apply. A refused value throws from here; both callers wrap the call in
// runGuarded.
void TfrmSDBookingJournal::actPickExecute()
{
    QWidget *focus = QApplication::focusWidget();
    if (focus == edStart || focus == edEnd || (focus && (edStart->isAncestorOf(focus) || edEnd->isAncestorOf(focus)))) {
        const bool start = focus == edStart || edStart->isAncestorOf(focus);
        const QString picked = PickCalendar1((start ? start_ : end_).toString(db::shortDateFormat()));
        // Only the end being picked is replaced, the other keeps its stored date. A result that
        // does not read as a date changes nothing.
        if (const auto d = db::readShortDate(picked))
            SetDateRange(start ? *d : start_, start ? end_ : *d);
        return;
    }
    if (focus == edFromAcct || focus == edToAcct) {
        QString acct;
        const QString current = editValue(focus == edFromAcct ? edFromAcct : edToAcct);
        acctpick::PickPostingAcct(current, QString(), acct);
        // A blank result or the account already in the field ends the pick without calling a
        // setter.
        if (acct.trimmed().isEmpty() || acct == current)
            return;
        if (focus == edFromAcct)
            SetFromAcct(acct);
        else
            SetToAcct(acct);
        return;
    }
    if (focus == edBatchDate) {
        const QString picked = PickCalendar1(edBatchDate->text());
        if (const auto d = db::readShortDate(picked))
            SetBatchDate(*d);
        return;
    }
    if (focus == edBatchPeriod) {
        QString period;
        // The list offers closed periods too, but SetBatchPeriod refuses one with 6120.
        if (picklists::CallPickPeriod(con_, picklists::PeriodScope::IncludeClosed, period))
            SetBatchPeriod(period.trimmed());
    }
}

bool TfrmSDBookingJournal::eventFilter(QObject *watched, QEvent *event)
{
    // A double-click on a pickable field picks for it.
    if (event->type() == QEvent::MouseButtonDblClick && watched->isWidgetType()) {
        auto *w = static_cast<QWidget *>(watched);
        // actPickExecute goes by the focus, so the clicked field must have it first. Returning
        // true afterwards keeps the edit from handling the double-click itself, which would select
        // text.
        w->setFocus(Qt::MouseFocusReason);
        ui::runGuarded([this] { actPickExecute(); });
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void ShowSDBookingJournals()
{
    ui::runGuarded([] {
        TdmSys *dm = dmSys();
        if (!dm)
            throw EZarnException(6017);
        TfrmGLMain *main = TfrmGLMain::Instance();
        // Without a GL main window the user name comes from CurrentModuleUser. The form gets no
        // parent here and need not be kept, since it deletes itself when closed.
        auto *form = new TfrmSDBookingJournal(dm->MainCon(), main ? main->FUserName : CurrentModuleUser().userName);
        // Without a shell the form just opens as a window of its own.
        if (auto *shell = TModuleMainWindow::Current()) {
            shell->AddChildWindow(form);
            shell->trackWindow(rs("SDBookingJournal"), form);
        }
        form->show();
    });
}

} // namespace zarn::gl

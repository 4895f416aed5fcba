// The sub-ledger report and the Account Details enquiry.
#include "zarn/gl/LedgerEnquiries.h"

#include "zarn/acctpick/AcctPick.h"
#include "zarn/base/SmallDialogs.h"
#include "zarn/base/TblSys.h"
#include "zarn/common/Messages.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/DataSet.h"
#include "zarn/db/Query.h"
#include "zarn/db/Schema.h"
#include "zarn/gl/GLDialogs.h"
#include "zarn/gl/GLText.h"
#include "zarn/picklists/SetupBatchPeriodPicks.h"
#include "zarn/ui/Prompt.h"

#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace zarn::gl {

using db::Money;
using enum TAlignment;

namespace {

// Prints the ledger rows of one source over a date range, and shows the rows of one account over a
// period range in a grid. RunSubLedgerReport opens TfrmSubRpt, whose OK checks the parameters, and
// hands them to TRpt, which reads the rows in one pass and adds up debits and credits as it
// prints. TfrmAcctDetails holds the last accepted account, start and end period; typed and picked
// values pass through the same setters, which check, store and then call SetSQL to refill the
// grid. Both format amounts through ledgerMoney, and the SQL here only reads.
QString ledgerMoney(Money m)
{
    // Uses the system's price format when the data module exists, else a plain format with two
    // decimals.
    TdmSys *dm = dmSys();
    return db::formatValue(db::FieldType::Money, QVariant::fromValue(m), dm ? dm->GetPriceDisplayFormat() : rs(",0.00"));
}

} // namespace

// Pairs the name shown in the combo box with the code compared to GL.SOURCE. The list is a
// function static, so the returned reference stays valid for callers.
const QList<QPair<QString, QString>> &SubLedgerSources()
{
    static const QList<QPair<QString, QString>> sources{
        {rs("Accounts Payable"), rs("AP")}, {rs("Accounts Receivable"), rs("AR")}, {rs("Fixed Assets"), rs("FA")},
        {rs("General Ledger"), rs("GL")},   {rs("Inventory/Purchasing"), rs("IP")}, {rs("Order Entry"), rs("OE")},
        {rs("Payroll"), rs("PR")}};
    return sources;
}

// Both dates are tested for validity before they are compared, so a missing bound gets its own
// message. Equal dates pass and give a one-day report.
void CheckSubLedgerParams(const TSubLedgerParams &p)
{
    if (!p.start.isValid())
        throw EZarnException(6042, {32});
    if (!p.end.isValid())
        throw EZarnException(6042, {33});
    if (p.end < p.start)
        throw EZarnException(6007, {4, 4});
}

namespace subrpt {

// Lays out seven columns. The account column takes its width from LENGTH in Sys, held between 1
// and 40: a null or 0 becomes 1, and 55 becomes 40.
TRpt::TRpt(db::ConnectionPtr con, TSubLedgerParams params) : con_(std::move(con)), p_(std::move(params))
{
    Title = rs("Sub-Ledger Report");
    // The date column holds a date of the short format with the month's
    // name ("25 Dec 2026") whole; the batch column holds batch codes.
    widths_ = {CodeWidth(8), 11, static_cast<unsigned char>(std::clamp(con_->scalar(rs("SELECT LENGTH FROM Sys")).toInt(), 1, 40)), 30, 40, 14, 14};
    // Has to follow the widths, since the page width is computed from them.
    ReportWidth = CalcWidth(widths_);
    ShowOptions = false;
}

// Prints the column titles with the same widths and alignments as the rows in MakeReport, so the
// two line up. A change of columns must be made in both places and in the constructor.
void TRpt::Header()
{
    TKvoReport::Header();
    AddColsFixedWidths(widths_, {taRightJustify, taCenter, taLeftJustify, taLeftJustify, taLeftJustify, taRightJustify, taRightJustify},
                       {rs("Batch"), rs("Date"), rs("Account"), rs("Account Name"), rs("Description"), rs("Debit"), rs("Credit")},
                       true);
    // The pattern has one character per column, so all seven are underlined.
    AddSeparators(widths_, rs("======="));
}

// Answers whether at least one row was printed. An empty range still prints the date line, but no
// totals.
bool TRpt::MakeReport()
{
    const TAligns aligns{taRightJustify, taCenter, taLeftJustify, taLeftJustify, taLeftJustify, taRightJustify, taRightJustify};
    try {
        PleaseWait(LoadZarnResString(5000));
        // The left join keeps ledger rows whose account is missing from ACCT; their name prints
        // blank. Both end dates are included. Sorting is by date alone, so rows of the same day
        // come in no fixed order.
        db::Query q(con_, rs("SELECT G.BATCH, G.ACCT, G.CREDIT, G.\"DATE\", G.DEBIT, G.\"DESC\", A.\"DESC\" AS ACCTNAME "
                             "FROM GL G LEFT JOIN ACCT A ON A.ACCT = G.ACCT "
                             "WHERE G.\"DATE\" BETWEEN :S AND :E AND G.SOURCE = :SRC ORDER BY G.\"DATE\""));
        q.setParam(rs("S"), p_.start);
        q.setParam(rs("E"), p_.end);
        q.setParam(rs("SRC"), p_.source);
        q.open();
        PleaseWait(LoadZarnResString(5001));
        // The range line spells its months in English whatever the user's locale, while the dates
        // in the rows follow the default locale's short format.
        const QLocale locale(QLocale::English);
        AddLine(rs("Date Range : ") + locale.toString(p_.start, rs("dd MMMM yyyy")) + rs(" to ") +
                locale.toString(p_.end, rs("dd MMMM yyyy")));
        AddLine(QString());
        Money debit, credit;
        bool any = false;
        for (q.first(); !q.eof(); q.next()) {
            const Money d = q[rs("DEBIT")].asMoney(), c = q[rs("CREDIT")].asMoney();
            AddColsFixedWidths(widths_, aligns,
                               {q[rs("BATCH")].asString(), QLocale().toString(q[rs("DATE")].asDate(), QLocale::ShortFormat),
                                q[rs("ACCT")].asString(), q[rs("ACCTNAME")].asString(), q[rs("DESC")].asString(), ledgerMoney(d),
                                ledgerMoney(c)});
            debit += d;
            credit += c;
            any = true;
        }
        if (any) {
            // Five blanks and two marks: only the debit and credit columns get a line above their
            // totals.
            AddSeparators(widths_, rs("     =="));
            AddColsFixedWidths(widths_, aligns, {QString(), QString(), QString(), QString(), QString(), ledgerMoney(debit), ledgerMoney(credit)});
        }
        FillOut();
        PleaseWaitEnd();
        return any;
    } catch (const std::exception &e) {
        // The wait message has to be taken down on this path as well, before the error leaves as
        // 6005 with the caught exception attached as its cause.
        PleaseWaitEnd();
        throw EZarnException(6005, {}, {QString::fromUtf8(e.what())}, std::current_exception());
    }
}

} // namespace subrpt

// Starts with the range from the first of the current month to today; opened on 17 May it offers 1
// May to 17 May.
TfrmSubRpt::TfrmSubRpt(QWidget *parent) : QDialog(parent)
{
    setObjectName(rs("frmSubRpt"));
    setWindowTitle(rs("Sub-Ledger Report"));
    auto *h = new QHBoxLayout(this);
    auto *left = new QVBoxLayout;
    h->addLayout(left, 1);
    auto *module = new QGroupBox(rs("Sub Ledger"), this);
    auto *mv = new QVBoxLayout(module);
    cmbModule = new QComboBox(module);
    cmbModule->setObjectName(rs("cmbModule"));
    // The code rides along as item data, so Params can read it without translating the shown name
    // back.
    for (const auto &[item, code] : SubLedgerSources())
        cmbModule->addItem(item, code);
    mv->addWidget(cmbModule);
    left->addWidget(module);
    auto *dates = new QGroupBox(rs("Date Range"), this);
    dates->setObjectName(rs("rptDates"));
    auto *df = new QFormLayout(dates);
    const QDate today = QDate::currentDate();
    edStart = new QDateEdit(QDate(today.year(), today.month(), 1), dates);
    edEnd = new QDateEdit(today, dates);
    edStart->setObjectName(rs("edStart"));
    edEnd->setObjectName(rs("edEnd"));
    for (auto *d : {edStart, edEnd}) {
        d->setCalendarPopup(true);
        d->setDisplayFormat(rs("dd/MM/yyyy"));
    }
    df->addRow(rs("Start :"), edStart);
    df->addRow(rs("End :"), edEnd);
    left->addWidget(dates);
    const GLButtons b = AddButtonColumn(this, h, {GLButton::Pick, GLButton::OK, GLButton::Cancel, GLButton::Help});
    // The dialog has no field that is filled from a pick list, so the button stays off and gets no
    // handler.
    b.pick->setEnabled(false);
    connect(b.ok, &QPushButton::clicked, this, [this] { bbnOKClick(); });
    connect(b.cancel, &QPushButton::clicked, this, &QDialog::reject);
}

TSubLedgerParams TfrmSubRpt::Params() const
{
    // The values are matched to the struct's fields by position, so their order here must follow
    // its declaration.
    return {cmbModule->currentData().toString(), edStart->date(), edEnd->date()};
}

void TfrmSubRpt::bbnOKClick()
{
    // The dialog closes only after the check has passed, so an accepted dialog holds a usable
    // range.
    if (ui::runGuarded([this] { CheckSubLedgerParams(Params()); }))
        accept();
}

// Cancelling ends the routine without a report. The form outlives its modal run, so its fields can
// still be read for the parameters afterwards.
void RunSubLedgerReport()
{
    RunGLRoutine([](TdmSys &dm) {
        TfrmSubRpt form(ui::dialogOwner());
        if (ui::prompter().runModal(form) != QDialog::Accepted)
            return;
        subrpt::TRpt report(dm.MainCon(), form.Params());
        report.RunReportB();
    });
}

// ---- Account Details -------------------------------------------------------

TfrmAcctDetails::TfrmAcctDetails(db::ConnectionPtr con, QWidget *parent) : QDialog(parent), con_(std::move(con))
{
    setObjectName(rs("frmAcctDetails"));
    setWindowTitle(rs("Account Details"));
    const QString glPeriod = con_->scalar(rs("SELECT GLPERIOD FROM Sys")).toString();
    // Both bounds start at the GL period and are stored directly, without the lookup that typed
    // periods go through. With them set, entering an account is enough to fill the grid.
    start_ = end_ = glPeriod;
    auto *h = new QHBoxLayout(this);
    auto *left = new QVBoxLayout;
    h->addLayout(left, 1);
    auto *top = new QHBoxLayout;
    auto *account = new QGroupBox(rs("Account"), this);
    auto *af = new QFormLayout(account);
    dbeAcct = new QLineEdit(account);
    dbeAcct->setObjectName(rs("dbeAcct"));
    af->addRow(rs("Account :"), dbeAcct);
    auto *periods = new QGroupBox(rs("Periods"), this);
    auto *pf = new QFormLayout(periods);
    dbeStart = new QLineEdit(glPeriod, periods);
    dbeEnd = new QLineEdit(glPeriod, periods);
    dbeStart->setObjectName(rs("dbeStart"));
    dbeEnd->setObjectName(rs("dbeEnd"));
    pf->addRow(rs("Start :"), dbeStart);
    pf->addRow(rs("End :"), dbeEnd);
    top->addWidget(account, 1);
    top->addWidget(periods);
    left->addLayout(top);
    auto *details = new QGroupBox(rs("Details"), this);
    auto *dv = new QVBoxLayout(details);
    // Eight columns: the title numbers, the widths and the cells built in SetSQL share one order
    // and must be changed together.
    dbgDetails = new QTableWidget(0, 8, details);
    dbgDetails->setObjectName(rs("dbgDetails"));
    dbgDetails->setAccessibleName(rs("Details"));
    dbgDetails->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbgDetails->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dbgDetails->verticalHeader()->hide();
    dbgDetails->setWordWrap(false);
    QStringList titles;
    for (int n : {3119, 3021, 3054, 3079, 3002, 3007, 3080, 3081})
        titles << LoadZarnResString(n);
    dbgDetails->setHorizontalHeaderLabels(titles);
    const int widths[] = {70, 60, 50, 70, 90, 200, 80, 80};
    for (int i = 0; i < 8; ++i)
        dbgDetails->setColumnWidth(i, widths[i]);
    dbgDetails->setMinimumSize(760, 260);
    dv->addWidget(dbgDetails);
    left->addWidget(details);
    const GLButtons b = AddButtonColumn(this, h, {GLButton::Pick, GLButton::OK, GLButton::Help});
    bbnPick = b.pick;
    bbnOK = b.ok;
    bbnHelp = b.help;
    // Stays off until one of the three fields gets the focus; eventFilter then turns it on.
    bbnPick->setEnabled(false);
    connect(bbnPick, &QPushButton::clicked, this, [this] { bbnPickClick(); });
    connect(bbnOK, &QPushButton::clicked, this, &QDialog::accept);
    for (QLineEdit *e : {dbeAcct, dbeStart, dbeEnd}) {
        e->installEventFilter(this);
        connect(e, &QLineEdit::editingFinished, this, [this, e] { Typed(e); });
    }
}

// Remembers the field that last had the focus, because clicking Pick can move the focus to the
// button before the click is handled. A double click in a field opens its pick at once. The events
// still go on to the base class, so the fields behave as usual.
bool TfrmAcctDetails::eventFilter(QObject *watched, QEvent *event)
{
    auto *e = qobject_cast<QLineEdit *>(watched);
    if (e && (e == dbeAcct || e == dbeStart || e == dbeEnd)) {
        if (event->type() == QEvent::FocusIn) {
            picking_ = e;
            bbnPick->setEnabled(true);
        } else if (event->type() == QEvent::MouseButtonDblClick) {
            picking_ = e;
            bbnPickClick();
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Runs when a field is left or Enter is pressed. Text equal to the stored value, apart from outer
// blanks, returns early, so moving through the fields does not read the ledger again.
void TfrmAcctDetails::Typed(QLineEdit *edit)
{
    const QString text = edit->text();
    const QString &held = edit == dbeAcct ? acct_ : edit == dbeStart ? start_ : end_;
    if (text.trimmed() == held)
        return;
    const bool ok = ui::runGuarded([&] {
        if (edit == dbeAcct)
            SetAccount(text);
        else if (edit == dbeStart)
            SetStartPeriod(text);
        else
            SetEndPeriod(text);
    });
    // The setters throw before they store, so after a refusal the old value is still held and the
    // refused text stays in the field, selected for retyping. Leaving it unchanged brings the same
    // check again.
    if (!ok) {
        edit->setFocus();
        edit->selectAll();
    }
}

// Accepts an existing account that is not a header. Blank text is accepted too: it clears the
// stored account, and SetSQL then leaves the grid as it is.
void TfrmAcctDetails::SetAccount(const QString &text)
{
    const QString acct = text.trimmed();
    if (!acct.isEmpty()) {
        const QVariantList r = con_->row(rs("SELECT HEADER FROM ACCT WHERE ACCT = :A"), {{rs("A"), acct}});
        if (r.isEmpty())
            throw EZarnException(6006, {82});
        if (r[0].toBool())
            throw EZarnException(6062, {82});
    }
    acct_ = acct;
    // Needed for picked accounts, which are not in the field yet. Setting text from code does not
    // raise editingFinished, so this does not lead back into Typed.
    if (dbeAcct->text() != text)
        dbeAcct->setText(text);
    SetSQL();
}

void TfrmAcctDetails::SetStartPeriod(const QString &text) { SetPeriod(dbeStart, start_, text); }

void TfrmAcctDetails::SetEndPeriod(const QString &text) { SetPeriod(dbeEnd, end_, text); }

// Serves both bounds; held refers to start_ or end_ and is changed only after the period was found
// in PERIODS. Blank passes without a lookup. The two bounds are not compared here, and a start
// beyond the end simply matches no rows.
void TfrmAcctDetails::SetPeriod(QLineEdit *edit, QString &held, const QString &text)
{
    const QString pd = text.trimmed();
    if (!pd.isEmpty() && con_->scalar(rs("SELECT COUNT(*) FROM PERIODS WHERE PERIOD = :P"), {{rs("P"), pd}}).toInt() == 0)
        throw EZarnException(6006, {153});
    held = pd;
    if (edit->text() != text)
        edit->setText(text);
    SetSQL();
}

void TfrmAcctDetails::SetSQL()
{
    // Only a full set of values reads again; until then the grid keeps what it shows.
    if (acct_.isEmpty() || start_.isEmpty() || end_.isEmpty())
        return;
    // Rows are appended below, so the previous result must go first.
    dbgDetails->setRowCount(0);
    // An error while reading, even after some rows were added, ends in an empty grid and goes no
    // further. The setter that called has already stored its value, which stays.
    try {
        db::Query q(con_, rs("SELECT G.ID, G.INVC, G.\"DATE\", G.DEBIT, G.CREDIT, G.BATCH, G.\"DESC\", G.PERIOD FROM GL G "
                             "WHERE G.ACCT = :A AND G.PERIOD BETWEEN :S AND :E ORDER BY G.PERIOD, G.BATCH, G.\"DATE\""));
        q.setParam(rs("A"), acct_);
        q.setParam(rs("S"), start_);
        q.setParam(rs("E"), end_);
        q.open();
        for (q.first(); !q.eof(); q.next()) {
            const int row = dbgDetails->rowCount();
            dbgDetails->insertRow(row);
            const QStringList cells{q[rs("ID")].asString(),
                                    q[rs("INVC")].asString(),
                                    q[rs("PERIOD")].asString(),
                                    q[rs("BATCH")].asString(),
                                    QLocale().toString(q[rs("DATE")].asDate(), QLocale::ShortFormat),
                                    q[rs("DESC")].asString(),
                                    ledgerMoney(q[rs("DEBIT")].asMoney()),
                                    ledgerMoney(q[rs("CREDIT")].asMoney())};
            for (int c = 0; c < cells.size(); ++c) {
                auto *item = new QTableWidgetItem(cells[c]);
                // Column 4, the date, is centred and column 5, the description, is left-aligned;
                // the others are right-aligned.
                item->setTextAlignment(c == 4 ? Qt::AlignCenter : c == 5 ? (Qt::AlignLeft | Qt::AlignVCenter)
                                                                         : (Qt::AlignRight | Qt::AlignVCenter));
                // The table takes ownership of the item, so it is not deleted here.
                dbgDetails->setItem(row, c, item);
            }
        }
    } catch (const std::exception &) {
        // A query that cannot be opened leaves the grid empty.
        dbgDetails->setRowCount(0);
    }
}

int TfrmAcctDetails::RowCount() const { return dbgDetails->rowCount(); }

void TfrmAcctDetails::bbnPickClick()
{
    // Falls back to the account when no field has had the focus yet.
    QLineEdit *edit = picking_ ? picking_ : dbeAcct;
    ui::runGuarded([&] {
        if (edit == dbeAcct) {
            QString acct;
            // The pick answers through acct; if that stays blank, the current account is kept.
            acctpick::PickPostingAcct(acct_, QString(), acct);
            if (!acct.trimmed().isEmpty())
                SetAccount(acct);
            return;
        }
        // The pick starts from the field's text and overwrites it when a period is chosen. The
        // choice then goes through the same setter as a typed one, so it is checked, stored and
        // shown in the same way.
        QString period = edit->text().trimmed();
        if (picklists::CallPickPeriod(con_, picklists::PeriodScope::OpenOnly, period))
            edit == dbeStart ? SetStartPeriod(period) : SetEndPeriod(period);
    });
}

void RunAccountDetails()
{
    RunGLRoutine([](TdmSys &dm) {
        TfrmAcctDetails form(dm.MainCon(), ui::dialogOwner());
        // The result of the dialog is ignored, since closing it leaves nothing to carry out.
        ui::prompter().runModal(form);
    });
}

} // namespace zarn::gl

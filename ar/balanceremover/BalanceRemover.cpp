/*
 * Finds customer documents whose open ledger rows offset one another and settles those rows, from
 * a dialog with one button per stage. RunStage reads the documents and their rows, StageClearings
 * works out in memory what to clear, and clear writes each result as three steps: the ledger
 * balance, an adjusting row and the customer's totals. A stage uses one connection and one
 * transaction, and the order of its clearings matters, because each update is checked against the
 * balance the one before it left. The dialog keeps its own list of documents for display and reads
 * it again after each run.
 */
#include "zarn/ar/BalanceRemover.h"

#include "zarn/base/SmallDialogs.h"
#include "zarn/base/TblSys.h"
#include "zarn/common/Messages.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/DataSet.h"
#include "zarn/db/Query.h"
#include "zarn/db/StatementList.h"
#include "zarn/db/Transaction.h"
#include "zarn/sqlstatements/LedgerSQL.h"
#include "zarn/ui/Prompt.h"

#include <QApplication>
#include <QLocale>
#include <QScopeGuard>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace zarn::ar {

namespace {

QString rf(const char *s) { return QString::fromLatin1(s); }

constexpr int kNotFound = 6006;
constexpr int kCustomerBalance = 271;
constexpr int kStageFailed = 10008;
constexpr int kOpenFailed = 6054;
constexpr int kWorking = 10003;
constexpr int kCleared = 10004;
constexpr int kRunAll = 10007;
constexpr int kChangedMeanwhile = 6253;

const QString &removedText()
{
    static const QString t = rf("AR Balance Removed.");
    return t;
}

QString typeOf(const QString &t) { return t.trimmed().toUpper(); }

// The result is spliced into the SQL text, where a column name cannot be a parameter, so it must
// stay a fixed set of names. CURRENT is a reserved word in SQL and keeps its quotes.
const char *bucketColumn(TBucket b)
{
    switch (b) {
    case TBucket::Future: return "FUTURE";
    case TBucket::Current: return "\"CURRENT\"";
    case TBucket::Over30: return "OVER30";
    case TBucket::Over60: return "OVER60";
    case TBucket::Over90: return "OVER90";
    case TBucket::Credit: return "CREDIT";
    }
    return "OVER90";
}

} // namespace

TBucket BucketOf(const QString &type, const QDate &date, const ARAgingBounds &b)
{
    if (typeOf(type) == QLatin1String("UN"))
        return TBucket::Credit;
    // The tests run from newest to oldest and rely on end, s0, s1 and s2 descending. With s0 at 1
    // June and s1 at 1 May, a row of 15 May fails the s0 test, passes s1 and is Over30.
    if (date > b.end)
        return TBucket::Future;
    if (date >= b.s0)
        return TBucket::Current;
    if (date >= b.s1)
        return TBucket::Over30;
    if (date >= b.s2)
        return TBucket::Over60;
    return TBucket::Over90;
}

std::vector<TClearing> StageClearings(TRemoverStage stage, std::vector<TRemoverRow> &rows)
{
    std::vector<TClearing> out;
    // Records the clearing and lowers the working balance at once, so a row already settled reads
    // as zero and is not matched twice.
    const auto clear = [&](std::size_t i, db::Money amount) {
        out.push_back({i, amount});
        rows[i].bal -= amount;
    };
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const db::Money x = rows[r].bal;
        if (x.isZero())
            continue;
        const QString t = typeOf(rows[r].type);
        switch (stage) {
        case TRemoverStage::XToMinusX:
            // The first row in ledger order with the opposite balance wins. Rows IN 100 and IN
            // -100 give the clearings (row 1, -100) and (row 0, 100), both ending at zero.
            for (std::size_t j = 0; j < rows.size(); ++j)
                if (j != r && typeOf(rows[j].type) == t && rows[j].bal == -x) {
                    clear(j, -x);
                    clear(r, x);
                    break;
                }
            break;
        case TRemoverStage::PaymentToInvoice:
            if (t != QLatin1String("UN") && t != QLatin1String("PA"))
                break;
            // Only an exact match counts, and both balances carry the same sign: PA 50 clears IN
            // 50, while IN 60 is left untouched.
            for (std::size_t j = 0; j < rows.size(); ++j)
                if (j != r && typeOf(rows[j].type) == QLatin1String("IN") && rows[j].bal == x) {
                    clear(j, x);
                    clear(r, x);
                    break;
                }
            break;
        case TRemoverStage::InvoiceCredits: {
            if (t != QLatin1String("IN") || x >= db::Money())
                break;
            // One credit may be spread over several invoices. A credit of -80 against 50 and 100
            // takes 50 and then 30, leaving 70 on the second.
            db::Money credit = -x;
            for (std::size_t j = 0; j < rows.size() && !credit.isZero(); ++j) {
                if (j == r || typeOf(rows[j].type) != QLatin1String("IN") || rows[j].bal <= db::Money())
                    continue;
                const db::Money b = rows[j].bal;
                const db::Money take = b >= credit ? credit : b;
                clear(j, take);
                credit -= take;
            }
            // What was really used, recorded as one clearing after the invoices' own. If only an
            // invoice of 50 was found for -80, credit is still 30, applied is 50 and the row is
            // left at -30.
            const db::Money applied = -x - credit;
            if (!applied.isZero())
                clear(r, -applied);
            break;
        }
        }
    }
    return out;
}

TBalanceRemover::TBalanceRemover(TdmSys &sys) : sys_(sys) {}

std::vector<TRemoverDocument> TBalanceRemover::Documents() const
{
    std::vector<TRemoverDocument> out;
    db::Query q(sys_.MainCon());
    q.setSql(rf("SELECT C.ID, A.INVNO, A.OEDT, C.COMPANY FROM AR A INNER JOIN CUST C ON A.ID = C.ID "
                "WHERE A.BAL <> 0 AND NOT (A.INVNO IS NULL) "
                "GROUP BY C.ID, A.INVNO, A.OEDT, C.COMPANY HAVING COUNT(C.ID) > 1 ORDER BY C.ID, A.INVNO"));
    q.open();
    for (; !q.eof(); q.next())
        out.push_back({q[rf("ID")].asString(), q[rf("INVNO")].asString(), q[rf("OEDT")].asString(),
                       q[rf("COMPANY")].asString()});
    return out;
}

std::vector<TRemoverRow> TBalanceRemover::Rows(const QString &id, const QString &invNo) const
{
    std::vector<TRemoverRow> out;
    db::Query q(sys_.MainCon());
    // Ordering by record number fixes which row StageClearings meets first, and so which of
    // several equal matches is cleared.
    q.setSql(rf("SELECT %1 AS RECNO, ID, REFERENCE, INVNO, \"DATE\", \"DESC\", BAL, \"TYPE\" FROM AR "
                "WHERE BAL <> 0 AND ID = :I AND INVNO = :N ORDER BY %1")
                 .arg(QLatin1String(db::RecNoColumn)));
    q.setParam(rf("I"), id);
    q.setParam(rf("N"), invNo);
    q.open();
    for (; !q.eof(); q.next())
        out.push_back({q[rf("RECNO")].value().toLongLong(), q[rf("ID")].asString(), q[rf("REFERENCE")].asString(),
                       q[rf("INVNO")].asString(), q[rf("TYPE")].asString(), q[rf("DESC")].asString(),
                       q[rf("DATE")].asDate(), q[rf("BAL")].asMoney()});
    return out;
}

// Writes one clearing; row must hold the balance the ledger has now, before this amount comes off.
// It runs inside RunStage's transaction, so a throw here undoes the earlier clearings of the stage
// as well.
void TBalanceRemover::clear(const TRemoverRow &row, db::Money amount, const ARAgingBounds &bounds)
{
    using namespace sqlstatements;
    const QString t = typeOf(row.type);
    // Clearing an aged IN row of -80 passes amount -80: the ledger balance moves by +80, the
    // adjusting row is a DR of 80, and subtracting -80 raises the bucket and BALANCE. An aged IN
    // row of 100 gives a CR of 100 and lowers them.
    const bool creditInvoice = t == QLatin1String("IN") && row.bal < db::Money();
    const bool debit = creditInvoice || t == QLatin1String("UN");
    const TBucket bucket = BucketOf(row.type, row.date, bounds);
    // BALANCE moves only with the four aged buckets; FUTURE and CREDIT amounts stay out of it.
    const bool aged = bucket != TBucket::Credit && bucket != TBucket::Future;

    TSQLLines lines;
    // The balance read to decide must still be there.
    TSQLStatement move;
    LedgerBalanceMoveSQL({.Ledger = TOpenItemLedger::AR,
                          .RecNo = row.recNo,
                          .Reference = {},
                          .Type = {},
                          .InvNo = {},
                          .Delta = -amount,
                          .WhenBal = row.bal},
                         move);
    lines.AddSQL(move);
    const int moveLine = lines.Count() - 1;
    // The adjusting row carries the cleared row's keys and is settled itself.
    TARInsertValues adjustingRow;
    adjustingRow.ID = row.id;
    adjustingRow.InvNo = row.invNo;
    adjustingRow.Reference = row.reference;
    adjustingRow.Type = debit ? rf("DR") : rf("CR");
    adjustingRow.Desc = removedText();
    adjustingRow.Date = QDate::currentDate();
    adjustingRow.Amt = creditInvoice ? -amount : amount;
    adjustingRow.ZeroBalWritten = true;
    TSQLStatement adjusting;
    ARInsertSQL(adjustingRow, adjusting);
    lines.AddSQL(adjusting);
    // COALESCE makes an empty column count as 0; without it NULL minus an amount stays NULL.
    lines.AddSQL(rf("UPDATE CustBal SET %1 = COALESCE(%1, 0) - :A%2 WHERE CUSTID = :I")
                     .arg(QLatin1String(bucketColumn(bucket)), aged ? rf(", BALANCE = COALESCE(BALANCE, 0) - :A") : QString()),
                 {{rf("A"), QVariant::fromValue(amount)}, {rf("I"), row.id}});
    const int bucketLine = lines.Count() - 1;
    try {
        RunSQLLines(lines, *sys_.MainCon());
    } catch (const db::StatementListError &e) {
        if (e.index() == moveLine)
            throw EZarnException(FormatZarnMessage(kChangedMeanwhile, {row.id.trimmed(), row.invNo.trimmed(),
                                                                      row.reference.trimmed(), t}));
        if (e.index() == bucketLine)
            throw EZarnException(kNotFound, QList<int>{kCustomerBalance});
        throw;
    }
}

int TBalanceRemover::RunStage(TRemoverStage stage, const std::function<bool(int, int)> &progress)
{
    db::Connection &con = *sys_.MainCon();
    int done = 0;
    try {
        db::Transaction tx(con);
        // Stepping back through every period, as the periods' codes order them.
        const ARAgingBounds bounds =
            ARAgingBoundsOf(con, con.scalar(rf("SELECT ARPERIOD FROM Sys")).toString(), true);
        const std::vector<TRemoverDocument> docs = Documents();
        for (const TRemoverDocument &doc : docs) {
            std::vector<TRemoverRow> rows = Rows(doc.id, doc.invNo);
            // Copied before StageClearings lowers the balances in rows, because clear needs the
            // figures the database still has.
            const std::vector<TRemoverRow> before = rows;
            std::vector<TRemoverRow> current = before;
            for (const TClearing &c : StageClearings(stage, rows)) {
                clear(current[c.row], c.amount, bounds);
                // Keeps current in step with the ledger. When credits of -30 and -20 fall on an
                // invoice of 100, its second update must expect 70, not 100.
                current[c.row].bal -= c.amount;
            }
            ++done;
            if (progress && !progress(done, int(docs.size())))
                break;
        }
        tx.commit();
    } catch (const std::exception &e) {
        const QString cause = [&] {
            if (const auto *z = dynamic_cast<const EZarnException *>(&e))
                return z->message();
            return QString::fromLocal8Bit(e.what());
        }();
        throw EZarnException(kStageFailed, {}, {cause});
    }
    return done;
}

// ---- the dialog ------------------------------------------------------------------

// The edits' leaving signals must not reach the rules while the dialog goes.
TfrmBalRemover::~TfrmBalRemover()
{
    // The child widgets are deleted by the base class after docs_ and remover_ are gone; a
    // currentCellChanged sent then would run showDetails on destroyed members.
    for (QWidget *w : findChildren<QWidget *>())
        w->blockSignals(true);
}

TfrmBalRemover::TfrmBalRemover(TdmSys &sys, QWidget *parent) : QDialog(parent), sys_(sys), remover_(sys)
{
    setObjectName(rf("frmBalRemover"));
    setWindowTitle(rf("Balance Remover"));
    auto *outer = new QHBoxLayout(this);
    auto *left = new QVBoxLayout;
    gbAccounts_ = new QGroupBox(rf("Accounts"), this);
    auto *accounts = new QVBoxLayout(gbAccounts_);
    dbgAR_ = new QTableWidget(0, 4, gbAccounts_);
    dbgAR_->setObjectName(rf("dbgAR"));
    dbgAR_->setAccessibleName(gbAccounts_->title());
    dbgAR_->setHorizontalHeaderLabels({rf("Cust #"), rf("T"), rf("Doc #"), rf("Company")});
    accounts->addWidget(dbgAR_);
    auto *gbDetails = new QGroupBox(rf("Details"), this);
    auto *details = new QVBoxLayout(gbDetails);
    dbgDetails_ = new QTableWidget(0, 4, gbDetails);
    dbgDetails_->setObjectName(rf("dbgDetails"));
    dbgDetails_->setAccessibleName(gbDetails->title());
    dbgDetails_->setHorizontalHeaderLabels({rf("Date"), rf("Description"), rf("Balance"), rf("Type")});
    dbgDetails_->setColumnWidth(1, 224);
    details->addWidget(dbgDetails_);
    for (QTableWidget *g : {dbgAR_, dbgDetails_}) {
        g->setEditTriggers(QAbstractItemView::NoEditTriggers);
        g->setSelectionBehavior(QAbstractItemView::SelectRows);
        g->verticalHeader()->hide();
        g->horizontalHeader()->setStretchLastSection(true);
    }
    left->addWidget(gbAccounts_);
    left->addWidget(gbDetails);
    outer->addLayout(left, 1);
    auto *buttons = new QVBoxLayout;
    const auto button = [&](const char *name, const char *caption, auto slot) {
        auto *b = new QPushButton(rf(caption), this);
        b->setObjectName(rf(name));
        connect(b, &QPushButton::clicked, this, slot);
        buttons->addWidget(b);
        return b;
    };
    button("bbnOK", "&OK", &QDialog::accept);
    button("bbnStage1", "X to -X", &TfrmBalRemover::bbnStage1Click);
    button("bbnStage2", "UN/PA to IN", &TfrmBalRemover::bbnStage2Click);
    button("bbnStage3", "IN Credits", &TfrmBalRemover::bbnStage3Click);
    button("bbnALL", "&ALL", &TfrmBalRemover::RunAll);
    buttons->addStretch(1);
    outer->addLayout(buttons);
    connect(dbgAR_, &QTableWidget::currentCellChanged, this, [this] { showDetails(); });
    try {
        reload();
    } catch (...) {
        // The first read happens in the constructor, so a failure there means no dialog; the
        // original exception is passed along in the new one.
        throw EZarnException(kOpenFailed, {}, {}, std::current_exception());
    }
    resize(760, 520);
}

int TfrmBalRemover::DocumentCount() const { return int(docs_.size()); }

void TfrmBalRemover::reload()
{
    // docs_ is replaced before the table changes, since resizing it can move the current cell and
    // run showDetails, which indexes docs_ by row.
    docs_ = remover_.Documents();
    dbgAR_->setRowCount(int(docs_.size()));
    for (int i = 0; i < int(docs_.size()); ++i) {
        const TRemoverDocument &d = docs_[std::size_t(i)];
        int c = 0;
        for (const QString &v : {d.id.trimmed(), d.oedt, d.invNo.trimmed(), d.company})
            dbgAR_->setItem(i, c++, new QTableWidgetItem(v));
    }
    gbAccounts_->setTitle(rf("Accounts. %1 Records.").arg(docs_.size()));
    if (!docs_.empty())
        dbgAR_->setCurrentCell(0, 0);
    // Called directly as well, because no signal comes when cell (0, 0) was already current though
    // another document now stands there.
    showDetails();
}

void TfrmBalRemover::showDetails()
{
    const int at = dbgAR_->currentRow();
    if (at < 0 || at >= int(docs_.size())) {
        dbgDetails_->setRowCount(0);
        return;
    }
    const TRemoverDocument &d = docs_[std::size_t(at)];
    const std::vector<TRemoverRow> rows = remover_.Rows(d.id, d.invNo);
    dbgDetails_->setRowCount(int(rows.size()));
    for (int i = 0; i < int(rows.size()); ++i) {
        const TRemoverRow &r = rows[std::size_t(i)];
        dbgDetails_->setItem(i, 0, new QTableWidgetItem(r.date.toString(db::shortDateFormat())));
        dbgDetails_->setItem(i, 1, new QTableWidgetItem(r.desc));
        auto *bal = new QTableWidgetItem(QLocale(QLocale::English).toString(r.bal.toDouble(), 'f', 2));
        bal->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        dbgDetails_->setItem(i, 2, bal);
        dbgDetails_->setItem(i, 3, new QTableWidgetItem(r.type));
    }
}

bool TfrmBalRemover::run(TRemoverStage s)
{
    const int total = int(docs_.size());
    ShowWorking(FormatZarnMessage(kWorking, {total}), std::max(total, 1));
    const auto end = qScopeGuard([] { WorkingEnd(); });
    bool cancelled = false;
    try {
        remover_.RunStage(s, [&](int done, int) {
            cancelled = UpdateWorking(done);
            return !cancelled;
        });
    } catch (const std::exception &e) {
        // Ends the progress display before the error message appears; the scope guard then calls
        // WorkingEnd once more on the way out.
        WorkingEnd();
        ui::showError(e);
        return false;
    }
    return !cancelled;
}

void TfrmBalRemover::stage(TRemoverStage s)
{
    static constexpr int questions[] = {10002, 10005, 10006};
    // Stage values start at 1, so InvoiceCredits, 3, picks questions[2], 10006. A new stage needs
    // the next value and an entry here.
    const int q = questions[int(s) - 1];
    if (!ui::confirm(q, LoadZarnResString(q)))
        return;
    const int before = DocumentCount();
    run(s);
    reload();
    // Counts documents that left the list, not rows cleared. One with IN rows of 100, -100 and 40
    // drops out after the first stage, since a single open row is no longer listed.
    const int dropped = before - DocumentCount();
    ui::showMessage(ui::MessageKind::Info, kCleared, FormatZarnMessage(kCleared, {dropped}));
}

void TfrmBalRemover::RunAll()
{
    if (!ui::confirm(kRunAll, LoadZarnResString(kRunAll)))
        return;
    allRunning_ = true;
    const int before = DocumentCount();
    // Each stage commits on its own, so a failure or cancel in the second keeps the first and
    // skips the third. Reloading in between gives run the current number of documents.
    for (TRemoverStage s : {TRemoverStage::XToMinusX, TRemoverStage::PaymentToInvoice, TRemoverStage::InvoiceCredits}) {
        const bool ok = run(s);
        reload();
        if (!ok)
            break;
    }
    const int dropped = before - DocumentCount();
    ui::showMessage(ui::MessageKind::Info, kCleared, FormatZarnMessage(kCleared, {dropped}));
    allRunning_ = false;
}

void ShowBalanceRemover()
{
    TdmSys *sys = dmSys();
    if (!sys)
        return;
    TfrmBalRemover dlg(*sys, ui::dialogOwner());
    ui::prompter().runModal(dlg);
}

} // namespace zarn::ar

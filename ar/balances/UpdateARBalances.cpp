/*
 * Rebuilds customers' aged receivables from the AR ledger and stores them in CustBal. One pass
 * reads the current period from Sys, walks the customers and two ledger queries in step, ages each
 * customer's documents in memory and hands the result to a visitor. One visitor writes the rows,
 * another collects them in a map for callers that only want the figures. The dialog runs the
 * writing pass with a progress bar, and the three functions at the end open it to ask first, to
 * run by itself or to stay hidden.
 */
#include "zarn/ar/UpdateARBalances.h"

#include "zarn/base/TblSys.h"
#include "zarn/common/Messages.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/Connection.h"
#include "zarn/db/Query.h"
#include "zarn/db/Transaction.h"
#include "zarn/ui/Prompt.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHash>
#include <QSet>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

namespace zarn::ar {

namespace {

constexpr int kBalancesNotFound = 6102;
constexpr int kBalancesPeriodText = 157;
// Serves both as the number of the question and as the id of its text; kDone is used the same way.
constexpr int kUpdateNow = 5091;
constexpr int kDone = 5045;

// Of the movement types read from the ledger (PA, CR, DR), these two lower an invoice and DR
// raises it.
bool isCredit(const QString &type)
{
    return type == QLatin1String("CR") || type == QLatin1String("PA");
}

// Tries the update first and inserts only when no row matched, so a customer without a CustBal row
// gets one. Both statements share one transaction, which is separate for each customer.
void writeBalance(db::Connection &con, const QString &id, const CustomerARBalance &b)
{
    // Only the aged fields: WIP and the rest belong to others.
    const db::Params values{{QStringLiteral("ID"), id},
                            {QStringLiteral("BAL"), QVariant::fromValue(b.balance)},
                            {QStringLiteral("FUT"), QVariant::fromValue(b.future)},
                            {QStringLiteral("CUR"), QVariant::fromValue(b.current)},
                            {QStringLiteral("O30"), QVariant::fromValue(b.over30)},
                            {QStringLiteral("O60"), QVariant::fromValue(b.over60)},
                            {QStringLiteral("O90"), QVariant::fromValue(b.over90)},
                            {QStringLiteral("CRD"), QVariant::fromValue(b.credit)},
                            {QStringLiteral("BF"), QVariant::fromValue(b.bForward)}};
    db::Transaction tx(con);
    const int changed = con.execute(
        QStringLiteral("UPDATE CustBal SET BALANCE = :BAL, FUTURE = :FUT, \"CURRENT\" = :CUR, OVER30 = :O30, "
                       "OVER60 = :O60, OVER90 = :O90, CREDIT = :CRD, BFORWARD = :BF WHERE CUSTID = :ID"),
        values);
    if (changed == 0)
        con.execute(QStringLiteral("INSERT INTO CustBal (CUSTID, BALANCE, FUTURE, \"CURRENT\", OVER30, OVER60, OVER90, "
                                   "CREDIT, BFORWARD) VALUES (:ID, :BAL, :FUT, :CUR, :O30, :O60, :O90, :CRD, :BF)"),
                    values);
    tx.commit();
}

} // namespace

// Works in memory only and ages each document by its own date, after applying the movements dated
// up to the period's end. Later movements go to future instead, so the other buckets show the
// state at the end of the period. The date bounds must run downwards: end, s0, s1, s2.
CustomerARBalance AgeCustomerDocuments(const std::vector<ARDocument> &docs, const ARAgingBounds &b)
{
    CustomerARBalance r;
    db::Money adjustment;
    // Each test relies on the ones above it having failed, so the order matters. Both ends of the
    // period belong to it: a date equal to b.end or b.s0 is current.
    const auto age = [&](db::Money amount, const QDate &date) {
        if (date > b.end)
            r.future += amount;
        else if (date >= b.s0)
            r.current += amount;
        else if (date >= b.s1)
            r.over30 += amount;
        else if (date >= b.s2)
            r.over60 += amount;
        else
            r.over90 += amount;
    };
    for (const ARDocument &doc : docs) {
        db::Money remaining = doc.amount;
        const bool before = doc.date < b.s0;
        if (doc.type == QLatin1String("UN")) {
            // A debit lowers what the payment holds and a credit (a memo on
            // it) raises it, as their postings move the stored credit.
            const auto held = [](const ARMovement &m) {
                // A payment of 100 with a DR of 40 holds 60; other movement types on a payment
                // count as nothing.
                return m.type == QLatin1String("DR") ? -m.amount
                       : m.type == QLatin1String("CR") ? m.amount
                                                       : db::Money();
            };
            // A payment dated after the period counts in full as credit, and its movements go to
            // future with the sign turned: UN 100 with a DR of 40 gives credit 100 and future +40.
            if (doc.date > b.end) {
                r.credit += doc.amount;
                for (const ARMovement &m : doc.movements)
                    r.future -= held(m);
                continue;
            }
            for (const ARMovement &m : doc.movements) {
                if (m.date > b.end) {
                    r.future -= held(m);
                } else {
                    remaining += held(m);
                    // A movement inside the period on an older payment enters with the sign
                    // opposite to held(). A DR of 40 here adds 40, which cancels the -40 from a CR
                    // of 40 on an older invoice.
                    if (before && m.date >= b.s0)
                        adjustment -= held(m);
                }
            }
            if (remaining != db::Money())
                r.credit += remaining;
            continue;
        }
        // IN and LC
        if (doc.date > b.end) {
            // Here the movements' own dates do not matter: an invoice of 200 with a PA of 50 puts
            // 150 in future.
            r.future += doc.amount;
            for (const ARMovement &m : doc.movements)
                r.future += isCredit(m.type) ? -m.amount : m.amount;
            continue;
        }
        for (const ARMovement &m : doc.movements) {
            const db::Money signedAmount = isCredit(m.type) ? -m.amount : m.amount;
            // The invoice stays open in its bucket and the later movement shows in future: IN 100
            // in the period, paid in full after it, gives current 100 and future -100.
            if (m.date > b.end) {
                r.future += signedAmount;
            } else {
                remaining += signedAmount;
                // Collects what this period changed on documents older than it, so that bForward
                // can take it out again.
                if (before && m.date >= b.s0)
                    adjustment += signedAmount;
            }
        }
        // The date is the document's, not the last movement's, so a part payment does not make a
        // debt younger. An overpaid invoice leaves a negative amount in the same bucket.
        if (remaining != db::Money())
            age(remaining, doc.date);
    }
    // Future and credit stay outside the balance.
    r.balance = r.current + r.over30 + r.over60 + r.over90;
    // Undoes this period's movements on older documents. An invoice of 100 from the previous
    // period with a PA of 30 in this one leaves over30 at 70 and adjustment at -30, so 70 + 30
    // brings forward 100.
    r.bForward = r.over30 + r.over60 + r.over90 - adjustment;
    return r;
}

// Calls the visitor in the order of Cust.ID; an empty list of ids means every customer. The
// position and total passed on count all customers, so with a filter the positions can jump. A
// blank or unknown period throws before the first call.
void ForEachCustomerARBalance(db::Connection &con, const CustomerARBalanceVisitor &each, const QStringList &only)
{
    // Read afresh: the period may have changed since Sys was opened.
    const QString period = con.scalar(QStringLiteral("SELECT ARPERIOD FROM Sys")).toString();
    const ARAgingBounds bounds = ARAgingBoundsOf(con, period);
    const db::ConnectionPtr shared = con.shared_from_this();
    const QSet<QString> wanted(only.begin(), only.end());

    // Customers and both ledger passes in the same order (the database's
    // order of ID); the rank lets a ledger row of an unknown customer be
    // skipped without a comparison of our own.
    std::vector<std::pair<QString, QString>> customers;
    QHash<QString, int> rank;
    {
        db::Query q(shared);
        q.setSql(QStringLiteral("SELECT ID, COMPANY FROM Cust ORDER BY ID"));
        q.open();
        for (; !q.eof(); q.next()) {
            rank.insert(q[QStringLiteral("ID")].asString(), int(customers.size()));
            customers.emplace_back(q[QStringLiteral("ID")].asString(), q[QStringLiteral("COMPANY")].asString());
        }
    }
    // Both ledger queries are read forwards once, alongside the customers, so their ORDER BY must
    // stay the same as the one on Cust.
    db::Query docs(shared);
    docs.setSql(QStringLiteral("SELECT ID, [Date], AMT, \"TYPE\", Reference FROM AR "
                               "WHERE \"TYPE\" IN ('IN', 'LC', 'UN') ORDER BY ID"));
    docs.open();
    db::Query moves(shared);
    moves.setSql(QStringLiteral("SELECT ID, Reference, \"TYPE\", Amt, [Date] FROM AR "
                                "WHERE \"TYPE\" IN ('PA', 'CR', 'DR') ORDER BY ID"));
    moves.open();
    // An unknown customer ranks -1, below every index, so the skipping loops below step over its
    // rows.
    const auto rankOf = [&rank](const QString &id) { return rank.value(id, -1); };

    const int total = int(customers.size());
    for (int i = 0; i < total; ++i) {
        const QString &id = customers[size_t(i)].first;
        // Ledger rows of customers not in Cust (or out of step) are passed over.
        while (!docs.eof() && rankOf(docs[QStringLiteral("ID")].asString()) < i)
            docs.next();
        while (!moves.eof() && rankOf(moves[QStringLiteral("ID")].asString()) < i)
            moves.next();
        std::vector<ARDocument> list;
        // Holds positions in the list, not pointers, because the list may move its elements as it
        // grows.
        QHash<QString, size_t> byReference;
        // The documents must be complete before the movements are read, since each movement is
        // looked up by reference. If a reference repeats within a customer, the later document
        // receives the movements.
        for (; !docs.eof() && docs[QStringLiteral("ID")].asString() == id; docs.next()) {
            byReference.insert(docs[QStringLiteral("Reference")].asString(), list.size());
            list.push_back({docs[QStringLiteral("TYPE")].asString(), docs[QStringLiteral("AMT")].asMoney(),
                            docs[QStringLiteral("Date")].asDate(), {}});
        }
        for (; !moves.eof() && moves[QStringLiteral("ID")].asString() == id; moves.next()) {
            const auto doc = byReference.constFind(moves[QStringLiteral("Reference")].asString());
            // A movement whose reference matches no document of this customer affects no bucket.
            if (doc == byReference.constEnd())
                continue;
            list[*doc].movements.push_back({moves[QStringLiteral("TYPE")].asString(), moves[QStringLiteral("Amt")].asMoney(),
                                            moves[QStringLiteral("Date")].asDate()});
        }
        // The filter comes only after the customer's rows are consumed, which keeps both queries
        // in step for the next one. A customer with no ledger rows is visited too, so old figures
        // in CustBal are replaced.
        if (wanted.isEmpty() || wanted.contains(id))
            each(id, customers[size_t(i)].second, AgeCustomerDocuments(list, bounds), i + 1, total);
    }
}

// Computes the figures without writing them. An id that is not in Cust has no entry in the result.
std::map<QString, CustomerARBalance> CustomerARBalancesNow(db::Connection &con, const QStringList &ids)
{
    std::map<QString, CustomerARBalance> out;
    // Must return here, because the pass below would take an empty list as all customers.
    if (ids.isEmpty())
        return out;
    ForEachCustomerARBalance(
        con, [&out](const QString &id, const QString &, const CustomerARBalance &b, int, int) { out[id] = b; }, ids);
    return out;
}

// Returns the number of customers written. Each is stored before its progress call and before the
// next is aged, so an exception midway leaves the earlier customers rebuilt and the later ones
// untouched.
int RecomputeCustomerARBalances(db::Connection &con,
                                const std::function<void(const QString &company, int done, int total)> &progress)
{
    int written = 0;
    ForEachCustomerARBalance(con, [&](const QString &id, const QString &company, const CustomerARBalance &b, int done,
                                      int total) {
        writeBalance(con, id, b);
        ++written;
        if (progress)
            progress(company, done, total);
    });
    return written;
}

// Silent drops the question, the progress box and the closing message; automatic drops only the
// question and closes the dialog after the run.
TfrmUpdateARBalances::TfrmUpdateARBalances(bool silent, bool automatic, QWidget *parent)
    : QDialog(parent), silent_(silent), automatic_(automatic)
{
    setObjectName(QStringLiteral("frmUpdateARBalances"));
    setWindowTitle(QStringLiteral("Update Customer AR Balances"));
    auto *layout = new QHBoxLayout(this);
    auto *left = new QVBoxLayout;
    // Without it the window is three buttons and no word of what Update does.
    lblExplain_ = new QLabel(this);
    lblExplain_->setObjectName(QStringLiteral("lblExplain"));
    lblExplain_->setWordWrap(true);
    lblExplain_->setMinimumWidth(320);
    TdmSys *dm = dmSys();
    // Without an open dataset the period stays empty and the text simply leaves it out; the dialog
    // can still be built.
    const QString period = dm && dm->MainCon() ? dm->Sys()[QStringLiteral("ARPERIOD")].asString().trimmed() : QString();
    lblExplain_->setText(QStringLiteral("Update rebuilds every customer's balance, credit and aged amounts from the "
                                        "receivables ledger, as at the end of the current AR period%1.")
                             .arg(period.isEmpty() ? QString() : QStringLiteral(" (") + period + QLatin1Char(')')));
    left->addWidget(lblExplain_);
    grpProgress_ = new QGroupBox(QStringLiteral("Progress"), this);
    auto *progressLayout = new QVBoxLayout(grpProgress_);
    lblCustomer_ = new QLabel(QStringLiteral("Updating Customer :"), grpProgress_);
    lblCustomer_->setObjectName(QStringLiteral("lblCustomer"));
    lblCustomer_->setMinimumWidth(280);
    gauge_ = new QProgressBar(grpProgress_);
    gauge_->setObjectName(QStringLiteral("Gauge"));
    progressLayout->addWidget(lblCustomer_);
    progressLayout->addWidget(gauge_);
    grpProgress_->setVisible(false);
    left->addWidget(grpProgress_);
    left->addStretch();
    layout->addLayout(left);
    auto *buttons = new QVBoxLayout;
    bbnOK_ = new QPushButton(LoadZarnResString(2000), this);
    bbnOK_->setObjectName(QStringLiteral("bbnOK"));
    bbnUpdate_ = new QPushButton(LoadZarnResString(2128), this);
    bbnUpdate_->setObjectName(QStringLiteral("bbnUpdate"));
    bbnHelp_ = new QPushButton(LoadZarnResString(2003), this);
    bbnHelp_->setObjectName(QStringLiteral("bbnHelp"));
    bbnHelp_->setEnabled(false); // help files are not shipped
    buttons->addWidget(bbnOK_);
    buttons->addWidget(bbnUpdate_);
    buttons->addWidget(bbnHelp_);
    buttons->addStretch();
    layout->addLayout(buttons);
    connect(bbnOK_, &QPushButton::clicked, this, &QDialog::accept);
    connect(bbnUpdate_, &QPushButton::clicked, this, [this] { bbnUpdateClick(); });
}

// Runs the rebuild on the calling thread and returns when it has ended. The flag and the disabled
// buttons hold for the whole run and are restored whether or not it completed.
void TfrmUpdateARBalances::bbnUpdateClick()
{
    if (running_)
        return;
    if (!silent_ && !automatic_ && !ui::confirm(kUpdateNow, LoadZarnResString(kUpdateNow)))
        return;
    // Only the first run is automatic. The flag is cleared at once, so the local copy has to
    // decide about closing at the end.
    const bool wasAutomatic = automatic_;
    automatic_ = false;
    running_ = true;
    bbnOK_->setEnabled(false);
    bbnUpdate_->setEnabled(false);
    TdmSys *dm = dmSys();
    const bool completed = ui::runGuarded([&] {
        if (!dm || !dm->MainCon())
            throw EZarnException(kBalancesNotFound, QList<int>{kBalancesPeriodText});
        grpProgress_->setVisible(!silent_);
        RecomputeCustomerARBalances(*dm->MainCon(), [this](const QString &company, int done, int total) {
            if (silent_)
                return;
            gauge_->setMaximum(total);
            gauge_->setValue(done);
            lblCustomer_->setText(QStringLiteral("Updating Customer : ") + company);
            // Lets the window repaint during the loop while clicks and keys wait until it is over.
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        });
    });
    grpProgress_->setVisible(false);
    running_ = false;
    bbnOK_->setEnabled(true);
    bbnUpdate_->setEnabled(true);
    if (completed && !silent_)
        ui::showMessage(ui::MessageKind::Info, kDone, LoadZarnResString(kDone));
    // An automatic dialog closes even when the run did not complete; only the closing message
    // depends on that.
    if (wasAutomatic)
        accept();
}

// The running loop uses this dialog's widgets, so closing is refused until it has finished.
void TfrmUpdateARBalances::closeEvent(QCloseEvent *event)
{
    if (running_)
        event->ignore();
    else
        QDialog::closeEvent(event);
}

// Escape reaches a QDialog through here and not through closeEvent, so it needs the same check.
void TfrmUpdateARBalances::reject()
{
    if (!running_)
        QDialog::reject();
}

void UpdateCustomerARBalances()
{
    TfrmUpdateARBalances dialog(false, false, ui::dialogOwner());
    ui::prompter().runModal(dialog);
}

void UpdateCustomerARBalancesAuto()
{
    // Shown while it works, and closed by itself when done: nothing to answer.
    TfrmUpdateARBalances dialog(false, true, ui::dialogOwner());
    // show() returns at once, unlike a modal run, so the modality is what keeps the other windows
    // from taking input. The click below finishes before the dialog goes out of scope.
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.show();
    dialog.bbnUpdateClick();
}

// The dialog is never shown; it only carries the flags and the update routine.
void UpdateCustomerARBalancesSilent()
{
    TfrmUpdateARBalances dialog(true, false, ui::dialogOwner());
    dialog.bbnUpdateClick();
}

} // namespace zarn::ar

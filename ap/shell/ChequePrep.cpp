// Ledger writes: marks the invoices a cheque batch pays (AP PDTODAY, CKBATCH)
// and clears them when the batch is dropped; the cheque posting writes the
// payment.
#include "zarn/ap/ChequePrep.h"

#include "zarn/ledgers/Batch.h"
#include "zarn/ledgers/BatchRows.h"
#include "zarn/ap/ChequeDialogs.h"
#include "zarn/ap/InvBatchRules.h"
#include "zarn/ap/InvoiceHold.h"
#include "zarn/base/DocPick.h"
#include "zarn/base/ModuleStart.h"
#include "zarn/base/SmallDialogs.h"
#include "zarn/base/SysNumbers.h"
#include "zarn/base/TblSys.h"
#include "zarn/common/Format.h"
#include "zarn/common/Messages.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/Query.h"
#include "zarn/db/StatementList.h"
#include "zarn/db/Transaction.h"
#include "zarn/posting/ExpiredDiscountSQL.h"
#include "zarn/ui/DataControls.h"
#include "zarn/ui/GridColumns.h"
#include "zarn/ui/Prompt.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <QScopeGuard>
#include <QDateTime>

#include <algorithm>

namespace zarn::ap {

namespace {

QString prs(const char *s) { return QString::fromLatin1(s); }
QVariant prepMoney(db::Money m) { return QVariant::fromValue(m); }

constexpr int kChqBatchLabel = 215;
// BuildChequeRows opens a further cheque when this many invoices are on one, so 16 invoices of one
// vendor give two cheques, with 15 and 1.
constexpr int kMaxLaserInvoices = 15;

void prepSay(ui::MessageKind kind, int number, const QList<int> &inserted = {})
{
    ui::showMessage(kind, number, LoadZarnResString(number, inserted));
}

// A vendor's invoices have no customer, and the other way round; an empty
// key may be stored as NULL or as nothing.
QString prepNoKey(const char *field) { return QStringLiteral("(%1 IS NULL OR %1 = '')").arg(QLatin1String(field)); }

// The grid shows a few of these columns. The others serve the form's handlers: the hold record,
// the discount expiry and the detail labels read them from the current row, so a column not shown
// is still needed.
const char *const kInvoiceColumns =
    "SELECT DUEDATE, ID, CustID, BAL, PDTODAY, INVNO, \"DATE\", AMT, \"DESC\", REFERENCE, \"TYPE\", MPDTODAY, "
    "INVSEQ, BATCH, DISCOUNT, ENTITY, CKBATCH FROM AP";

// The preparation's invoice list: a changed To Pay is written in one unit
// with the invoice's claim for the batch.
class TChequeInvoices : public db::Query {
public:
    TChequeInvoices(db::ConnectionPtr con, QString batch) : db::Query(std::move(con)), batch_(std::move(batch)) {}

protected:
    // A row in which neither the amount nor the batch mark changed, such as one with a new due
    // date, is written without a claim. Otherwise the claim comes first and the write second, with
    // one commit after both, so an amount is not stored for an invoice that the claim refused.
    void updateRow(const Row &oldRow, Row &r) override
    {
        // Whether a value is NULL is compared as well as the value itself, so a step between NULL
        // and a stored value counts as a change.
        const auto changed = [&](const char *name) {
            const int i = fieldByName(QLatin1String(name)).index();
            return oldRow.values.value(i) != r.values.value(i) || oldRow.values.value(i).isNull() != r.values.value(i).isNull();
        };
        if (!changed("PDTODAY") && !changed("CKBATCH")) {
            db::Query::updateRow(oldRow, r);
            return;
        }
        db::Transaction unit(connection());
        ClaimChequeInvoice(connection(), oldRow.recNo, batch_);
        db::Query::updateRow(oldRow, r);
        unit.commit();
    }

private:
    QString batch_;
};

} // namespace

// Tests whether the batch may take the invoice. The UPDATE sets CKBATCH to itself and so alters
// nothing; its conditions are the test, and one affected row means the claim holds. It must run
// inside the transaction that then writes the mark, as updateRow does. It throws when the claim
// fails.
void ClaimChequeInvoice(db::Connection &con, qint64 recNo, const QString &batch)
{
    const db::Params p{{prs("B"), batch}, {prs("R"), recNo}};
    const QString row = QStringLiteral(" WHERE %1 = :R").arg(QLatin1String(db::RecNoColumn));
    if (con.execute(prs("UPDATE AP SET CKBATCH = CKBATCH") + row +
                        prs(" AND (CKBATCH IS NULL OR CKBATCH = :B) AND (MPDTODAY IS NULL OR MPDTODAY = 0)"),
                    p) == 1)
        return;
    // The claim failed, so the row is read to find the reason: it is gone, it has a manual cheque
    // amount, or it is in another batch. With batch 42 asking for an invoice marked 41, the
    // message names the invoice and 41.
    const QVariantList now = con.row(prs("SELECT INVNO, CKBATCH, MPDTODAY FROM AP") + row, {{prs("R"), recNo}});
    if (now.isEmpty())
        throw EZarnException(6006, {7});
    if (now.value(2).toDouble() > 0)
        throw EZarnException(6187);
    throw EZarnException(17320, {}, {now.value(0).toString().trimmed(), now.value(1).toString().trimmed()});
}

// The one definition of which invoices a preparation deals with. The set-up's count, the list, its
// totals and the mass marking all build on it, so they agree on the rows. The caller gets the
// conditions with their parameters and may append more.
QStringList TChqInvoiceFilter::where(db::Params &params) const
{
    // Nearly every invoice is a vendor's: its empty customer is tested in a
    // form no index serves, so that the list is read along its order's index
    // (AP DUEDATE_INVNO) rather than found through the customer index and
    // sorted whole. A customer's refunds, being few, are still found through
    // the index of the vendor they lack.
    QStringList w{prs("WHERE \"TYPE\" = 'IN'"), prs("AND (CKBATCH = :CkBatch OR CKBATCH IS NULL)"),
                  prs("AND (MPDTODAY IS NULL OR MPDTODAY = 0)"),
                  customer ? prs("AND ") + prepNoKey("ID") : prs("AND COALESCE(CustID, '') = ''")};
    params.insert(prs("CkBatch"), batch);
    // For one payee the credits are listed too, since they can reduce that payee's cheque: a
    // balance of -40 appears. Without a payee just positive balances do.
    if (!payee.trimmed().isEmpty()) {
        w << prs("AND BAL <> 0") << (customer ? prs("AND CustID = :Payee") : prs("AND ID = :Payee"));
        params.insert(prs("Payee"), payee);
    } else {
        w << prs("AND BAL > 0");
    }
    return w;
}

// Releases the invoices, removes the cheques not yet written by hand and deletes the batch header,
// all in one transaction, so no invoice stays marked for a batch that is gone.
void KillChequeBatch(db::Connection &con, const QString &batch)
{
    const db::Params p{{prs("B"), batch}};
    db::Transaction tx(con);
    con.execute(prs("UPDATE AP SET CKBATCH = NULL, PDTODAY = NULL WHERE CKBATCH = :B"), p);
    // IS NOT TRUE also matches NULL, so rows without the flag are deleted and only the cheques
    // flagged as manual stay.
    con.execute(prs("DELETE FROM CHECKS WHERE BATCH = :B AND \"MANUAL\" IS NOT TRUE"), p);
    con.execute(prs("DELETE FROM BATCHTTL WHERE BATCH = :B"), p);
    tx.commit();
}

// Makes the batch's cheque rows afresh from the marks in AP and returns their total. The earlier
// rows are deleted first, so it can be run again after each change of the marks. A caller that
// holds the header row in edit must pass it; without one the total is written by a statement.
db::Money BuildChequeRows(db::Connection &con, const QString &batch, bool laser, db::DataSet *header)
{
    db::Transaction tx(con);
    const db::Params p{{prs("B"), batch}};
    con.execute(prs("DELETE FROM CHECKS WHERE BATCH = :B AND \"MANUAL\" IS NOT TRUE"), p);
    // The order matters: each invoice is compared with the last cheque alone, so a payee's
    // invoices must come one after another or they would be spread over several cheques.
    db::Query rows(con.shared_from_this(),
                   prs("SELECT ID, CustID, PDTODAY, INVSEQ, REFERENCE FROM AP WHERE \"TYPE\" = 'IN' AND BAL <> 0 "
                      "AND PDTODAY <> 0 AND CKBATCH = :B ORDER BY ID, CustID, \"DATE\", REFERENCE"));
    rows.setParam(prs("B"), batch);
    rows.open();
    struct Cheque {
        QString id, custID, invoices;
        db::Money amount;
        int count = 0;
    };
    std::vector<Cheque> cheques;
    QStringList references;
    db::Money total;
    for (; !rows.eof(); rows.next()) {
        const QString id = rows[prs("ID")].asString(), cust = rows[prs("CustID")].asString();
        const bool vendor = cust.trimmed().isEmpty();
        const QString key = vendor ? id : cust;
        // A vendor's invoice joins the last cheque if that cheque is a vendor's with the same ID.
        // The empty custID is part of the test, so that a customer's cheque is not taken for it.
        const bool same = !cheques.empty() && (vendor ? cheques.back().custID.isEmpty() && cheques.back().id == key
                                                      : cheques.back().custID == key);
        // The limit applies to laser cheques alone. There, 31 invoices of one payee give cheques
        // of 15, 15 and 1; otherwise they share a single cheque.
        if (!same || (laser && cheques.back().count >= kMaxLaserInvoices))
            cheques.push_back(vendor ? Cheque{key, {}, {}, {}, 0} : Cheque{{}, key, {}, {}, 0});
        Cheque &c = cheques.back();
        // Each number takes exactly six characters, padded or cut, so the list can be split by
        // position: 12 and 345 are stored as 12 with four spaces and 345 with three.
        c.invoices += rows[prs("INVSEQ")].asString().leftJustified(6, QLatin1Char(' '), true);
        const db::Money paid = rows[prs("PDTODAY")].asMoney();
        // A credit's amount is negative and lowers the cheque: 100 and -30 make 70.
        c.amount += paid;
        total += paid;
        ++c.count;
        references << rows[prs("REFERENCE")].asString();
    }
    rows.close();
    // The references were collected while reading, so these deletes run after the query is closed.
    // The rows removed are the ones ExpireDiscount reads.
    for (const QString &ref : references)
        con.execute(prs("DELETE FROM APPromptPay WHERE REFERENCE = :R"), {{prs("R"), ref}});
    // The side that does not apply is stored as NULL, not as an empty text.
    for (const Cheque &c : cheques)
        con.execute(prs("INSERT INTO CHECKS (BATCH, ID, CustID, AMOUNT, INVNUMBERS, \"MANUAL\", VOID, REPRINT) "
                       "VALUES (:B, :I, :C, :A, :N, FALSE, FALSE, FALSE)"),
                    {{prs("B"), batch},
                     {prs("I"), c.id.isEmpty() ? QVariant() : QVariant(c.id)},
                     {prs("C"), c.custID.isEmpty() ? QVariant() : QVariant(c.custID)},
                     {prs("A"), prepMoney(c.amount)},
                     {prs("N"), c.invoices}});
    // The caller's row is posted within this transaction and put back into edit, so the caller
    // finds it in the state in which it was passed.
    if (header) {
        (*header)[prs("TOTAL")].setAsMoney(total);
        header->post();
        header->edit();
    } else {
        con.execute(prs("UPDATE BATCHTTL SET TOTAL = :T WHERE BATCH = :B"), {{prs("T"), prepMoney(total)}, {prs("B"), batch}});
    }
    tx.commit();
    return total;
}

// ---- set-up ----------------------------------------------------------------------------

TfrmChkPrepSU::TfrmChkPrepSU(TdmSys &sys, const QString &batch, QWidget *parent) : QDialog(parent), sys_(sys)
{
    // The constructor throws when the batch cannot be created, found or edited, so the form has to
    // be built inside a guard, as ChequePrepSetup does. Once built, the header row stays in edit
    // until OK, Cancel or Kill ends it.
    setObjectName(prs("frmChkPrepSU"));
    setWindowTitle(prs("Cheque Preparation"));
    header_ = std::make_unique<db::Table>(sys_.MainCon(), prs("BATCHTTL"));
    header_->setIndexName(prs("PK_BATCH"));
    rules_ = new ledgers::TBatchHeaderRules(*header_, sys_, prs("AP"), prs("CK"));
    header_->open();
    // A new batch is appended and posted at once, so it exists in the table before anything is
    // entered. An existing one is looked up by its number, right-aligned to eight characters.
    if (batch.trimmed().compare(QLatin1String("NEW"), Qt::CaseInsensitive) == 0) {
        try {
            header_->append();
            header_->post();
        } catch (const std::exception &) {
            // The table is taken out of the failed insert before the error is passed on, with the
            // cause attached.
            if (header_->state() != db::DataSetState::Browse)
                header_->cancel();
            throw EZarnException(6232, {kChqBatchLabel}, {}, std::current_exception());
        }
    } else if (!header_->findKey({ledgers::RightAligned(batch, 8)})) {
        throw EZarnException(6006, {kChqBatchLabel});
    }
    try {
        header_->edit();
    } catch (const std::exception &) {
        throw EZarnException(6156, {}, {(*header_)[prs("BATCH")].asString().trimmed()}, std::current_exception());
    }
    // Read back from the row, because for NEW the number stands nowhere else.
    batch_ = (*header_)[prs("BATCH")].asString();
    setWindowTitle(prs("Cheque Preparation Batch # : ") + batch_.trimmed());

    edDate = new QLineEdit((*header_)[prs("DATE")].asDate().toString(db::shortDateFormat()));
    edPeriod = new QLineEdit((*header_)[prs("PERIOD")].asString());
    edDesc = new QLineEdit((*header_)[prs("DESC")].asString());
    edDesc->setMaxLength(35);
    edID = new QLineEdit;
    edID->setMaxLength(6);
    lblID = new QLabel(prs("Vendor ID :"));
    lblID->setBuddy(edID);
    edID->setAccessibleName(ui::plainCaption(lblID->text()));
    lblDateCheck = new QLabel;
    lblPerCheck = new QLabel;
    gbVendCust = new QGroupBox(LoadZarnResString(29));
    rbVendor = new QRadioButton(LoadZarnResString(29));
    rbCustomer = new QRadioButton(LoadZarnResString(27));
    rbVendor->setChecked(true);
    gbAmount = new QGroupBox(prs("Amount To Pay"));
    rbUnchanged = new QRadioButton(prs("Unchanged"));
    rbBalanceDue = new QRadioButton(prs("Balance Due"));
    rbZero = new QRadioButton(prs("Zero"));
    rbUnchanged->setChecked(true);
    bbnOK = new QPushButton(LoadZarnResString(2000));
    bbnCancel = new QPushButton(LoadZarnResString(2100));
    bbnPick = new QPushButton(LoadZarnResString(2002));
    bbnHelp = new QPushButton(LoadZarnResString(2003));
    bbnKill = new QPushButton(LoadZarnResString(2060));
    bbnHelp->setEnabled(false);
    bbnPick->setEnabled(false);
    for (auto [w, name] : {std::pair<QWidget *, const char *>{edDate, "edDate"}, {edPeriod, "edPeriod"},
                           {edDesc, "edDesc"}, {edID, "edID"}, {rbVendor, "rbVendor"}, {rbCustomer, "rbCustomer"},
                           {rbUnchanged, "rbUnchanged"}, {rbBalanceDue, "rbBalanceDue"}, {rbZero, "rbZero"},
                           {bbnOK, "bbnOK"}, {bbnCancel, "bbnCancel"}, {bbnPick, "bbnPick"}, {bbnHelp, "bbnHelp"},
                           {bbnKill, "bbnKill"}})
        w->setObjectName(QLatin1String(name));
    for (QPushButton *b : {bbnOK, bbnCancel, bbnPick, bbnHelp, bbnKill})
        b->setAutoDefault(false);

    // A batch whose cheques exist keeps its period.
    edPeriod->setEnabled(sys_.MainCon()
                             ->scalar(prs("SELECT BATCH FROM CHECKS WHERE BATCH = :B"), {{prs("B"), batch_}})
                             .isNull());

    auto *batchBox = new QGroupBox(LoadZarnResString(kChqBatchLabel));
    auto *batchForm = new QFormLayout(batchBox);
    batchForm->addRow(LoadZarnResString(4), edDate);
    batchForm->addRow(LoadZarnResString(153), edPeriod);
    batchForm->addRow(prs("Description"), edDesc);
    auto *messages = new QGroupBox(prs("Messages"));
    auto *msgLay = new QVBoxLayout(messages);
    msgLay->addWidget(lblDateCheck);
    msgLay->addWidget(lblPerCheck);
    auto *vc = new QHBoxLayout(gbVendCust);
    vc->addWidget(rbVendor);
    vc->addWidget(rbCustomer);
    auto *idRow = new QHBoxLayout;
    idRow->addWidget(lblID);
    idRow->addWidget(edID);
    auto *am = new QVBoxLayout(gbAmount);
    for (QRadioButton *r : {rbUnchanged, rbBalanceDue, rbZero})
        am->addWidget(r);
    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : {bbnOK, bbnCancel, bbnPick, bbnKill, bbnHelp})
        buttons->addWidget(b);
    auto *lay = new QVBoxLayout(this);
    lay->addWidget(batchBox);
    lay->addWidget(messages);
    lay->addWidget(gbVendCust);
    lay->addLayout(idRow);
    lay->addWidget(gbAmount);
    lay->addLayout(buttons);
    showChecks();

    connect(rbCustomer, &QRadioButton::toggled, this, [this](bool on) { SetCustomer(on); });
    // The modified flag is cleared before the check runs. A refusal shows a message, which takes
    // the focus from the field and can raise editingFinished again; with the flag down the second
    // signal does nothing.
    connect(edID, &QLineEdit::editingFinished, this, [this] {
        if (edID->isModified()) {
            edID->setModified(false);
            SetID(edID->text());
        }
    });
    connect(edDate, &QLineEdit::editingFinished, this, [this] {
        if (edDate->isModified()) {
            edDate->setModified(false);
            SetDate(edDate->text());
        }
    });
    connect(edPeriod, &QLineEdit::editingFinished, this, [this] {
        if (edPeriod->isModified()) {
            edPeriod->setModified(false);
            SetPeriod(edPeriod->text());
        }
    });
    // The description needs no check, so it goes into the header with each keystroke. textEdited
    // is not raised when code sets the text.
    connect(edDesc, &QLineEdit::textEdited, this, [this](const QString &t) {
        ui::runGuarded([&] { (*header_)[prs("DESC")].setAsString(t); });
    });
    // The pick button keeps its state while it has the focus itself; otherwise it would go dead at
    // the moment it is clicked.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) {
        if (now != bbnPick)
            bbnPick->setEnabled(now == edID || now == edDate || now == edPeriod);
    });
    connect(bbnPick, &QPushButton::clicked, this, [this] { pick(); });
    connect(bbnOK, &QPushButton::clicked, this, [this] { OKClick(); });
    connect(bbnCancel, &QPushButton::clicked, this, [this] { CancelClick(); });
    connect(bbnKill, &QPushButton::clicked, this, [this] { KillClick(); });
}

// Gives up an edit still open on the header. An exception must not leave a destructor, so a
// failing cancel is swallowed.
TfrmChkPrepSU::~TfrmChkPrepSU()
{
    if (header_ && header_->isActive() && header_->state() != db::DataSetState::Browse) {
        try {
            header_->cancel();
        } catch (...) {
        }
    }
}

bool TfrmChkPrepSU::IsCustomer() const { return rbCustomer->isChecked(); }

// Called from code, setChecked raises toggled and brings this method in a second time, which ends
// in the same state. The payee is cleared because an ID of one table means nothing in the other.
void TfrmChkPrepSU::SetCustomer(bool customer)
{
    if (rbCustomer->isChecked() != customer)
        (customer ? rbCustomer : rbVendor)->setChecked(true);
    gbVendCust->setTitle(LoadZarnResString(customer ? 27 : 29));
    lblID->setText(customer ? prs("Cust ID :") : prs("Vendor ID :"));
    edID->setAccessibleName(ui::plainCaption(lblID->text()));
    payee_.clear();
    edID->clear();
}

// Both labels depend on the period, so this follows a change of the date as well as of the period.
void TfrmChkPrepSU::showChecks()
{
    const QString period = (*header_)[prs("PERIOD")].asString();
    const QDate date = (*header_)[prs("DATE")].asDate();
    lblDateCheck->setText(rules_->DateCheck(period, date));
    lblPerCheck->setText(rules_->PerCheck(period));
}

// Counts by the filter that the preparation form lists by, so a payee accepted here has something
// to show there.
int TfrmChkPrepSU::InvoiceCount()
{
    TChqInvoiceFilter f{batch_, payee_, IsCustomer()};
    db::Params p;
    const QStringList where = f.where(p);
    return sys_.MainCon()->scalar(prs("SELECT COUNT(*) FROM AP ") + where.join(QLatin1Char(' ')), p).toInt();
}

// An empty entry is accepted and stands for all payees of the chosen kind. Otherwise the ID is
// padded to six characters, so ab1 is looked up as three spaces and AB1. It must exist, be active
// and have at least one invoice this batch can pay.
bool TfrmChkPrepSU::SetID(const QString &typed)
{
    const QString text = typed.trimmed().toUpper();
    if (text.isEmpty()) {
        payee_.clear();
        edID->clear();
        return true;
    }
    const QString id = text.rightJustified(6);
    const bool customer = IsCustomer();
    const QVariantList row = sys_.MainCon()->row(
        customer ? prs("SELECT ID, InActive FROM CUST WHERE ID = :I") : prs("SELECT ID, InActive FROM VEND WHERE ID = :I"),
        {{prs("I"), id}});
    // Reports, empties the payee and gives false, so each check can return its result directly.
    // OKClick stops on that false.
    const auto refuse = [this](int number, const QList<int> &inserted = {}) {
        prepSay(ui::MessageKind::Error, number, inserted);
        payee_.clear();
        edID->clear();
        return false;
    };
    if (row.isEmpty())
        return refuse(6006, {customer ? 27 : 29});
    if (row.value(1).toBool())
        return refuse(customer ? 6545 : 6564);
    const QString before = payee_;
    // InvoiceCount reads the payee from the member, so the new ID has to be in place before the
    // count.
    payee_ = id;
    if (InvoiceCount() == 0) {
        payee_ = before;
        return refuse(customer ? 6193 : 6192);
    }
    edID->setText(text);
    return true;
}

// The result of runGuarded is the result of the method: false when the text is no date or the
// header field refuses it. The field is set before the edit is rewritten, so a refusal leaves the
// typed text to be corrected.
bool TfrmChkPrepSU::SetDate(const QString &typed)
{
    return ui::runGuarded([&] {
        const std::optional<QDate> d = db::readShortDate(typed);
        if (!d)
            throw EZarnException(6023, {}, {db::shortDateFormat().toUpper()});
        (*header_)[prs("DATE")].setAsDate(*d);
        edDate->setText(d->toString(db::shortDateFormat()));
        showChecks();
    });
}

// Takes a period that exists and is not closed, then brings the batch date into line with it. A
// NULL in CLOSED counts as open.
bool TfrmChkPrepSU::SetPeriod(const QString &typed)
{
    return ui::runGuarded([&] {
        const QString period = typed.trimmed();
        const QVariantList p = sys_.MainCon()->row(prs("SELECT START, \"END\", CLOSED FROM PERIODS WHERE PERIOD = :P"),
                                                   {{prs("P"), period}});
        if (p.isEmpty())
            throw EZarnException(6006, {153});
        if (p.value(2).toString().trimmed() == QLatin1String("Y"))
            throw EZarnException(6120);
        db::Field &date = (*header_)[prs("DATE")];
        const QDate start = p.value(0).toDate(), end = p.value(1).toDate();
        ledgers::SetUnchecked((*header_)[prs("PERIOD")], [&] { (*header_)[prs("PERIOD")].setAsString(period); });
        // A date on START or END itself is kept. A missing date, or one outside the period, is
        // replaced by a default worked out from the period and today. The period is set first, so
        // this compares the date with the new range.
        if (date.isNull() || date.asDate() < start || date.asDate() > end)
            ledgers::SetUnchecked(date, [&] { date.setAsDate(DefaultBatchDate(start, end, QDate::currentDate())); });
        edDate->setText(date.asDate().toString(db::shortDateFormat()));
        showChecks();
    });
}

// Each choice passes through SetID, SetDate or SetPeriod and so meets the checks of a typed value.
// A list left without a choice changes nothing. Vendors come from the list that ticks those
// already in this batch; customers come from a plain one.
void TfrmChkPrepSU::pick()
{
    QWidget *f = QApplication::focusWidget();
    if (f == edID) {
        if (IsCustomer()) {
            const QString id = ExecuteDocPickRes(sys_.MainCon(),
                                                 prs("SELECT C.ID, C.COMPANY, SUM(A.BAL) TOTAL FROM AP A INNER JOIN CUST C "
                                                    "ON A.CustID = C.ID WHERE A.\"TYPE\" = 'IN' AND A.BAL <> 0"),
                                                 prs("GROUP BY C.ID, C.COMPANY"), 27, 0, {3026, 3027, 3023},
                                                 {3026, 3027}, {prs("C.ID"), prs("C.COMPANY")}, prs("ID"));
            if (!id.isEmpty())
                SetID(id);
        } else {
            QString id;
            if (PickChequeVendor(sys_.MainCon(), batch_, id))
                SetID(id);
        }
    } else if (f == edDate) {
        const QDate d = PickCalendar2(edDate->text());
        if (d.isValid())
            SetDate(d.toString(db::shortDateFormat()));
    } else if (f == edPeriod) {
        QVariant period;
        if (PickRecordRes(sys_.MainCon(),
                          prs("SELECT P.PERIOD, P.START, P.\"END\" FROM PERIODS P WHERE ((CLOSED <> 'Y') OR (CLOSED IS NULL))"),
                          prs("AP Period"), prs("PERIOD"), period, 0, {3054, 3055, 3056}, {prs("P.PERIOD")}, {3054}))
            SetPeriod(period.toString());
    }
}

// Checks what is still pending, posts the header and closes. Each failure returns false with the
// dialog left open. The date is taken before the period, because SetPeriod may replace a date that
// lies outside it.
bool TfrmChkPrepSU::OKClick()
{
    // What was typed and not yet left counts as entered.
    for (auto [edit, apply] : {std::pair<QLineEdit *, bool (TfrmChkPrepSU::*)(const QString &)>{edDate, &TfrmChkPrepSU::SetDate},
                               {edPeriod, &TfrmChkPrepSU::SetPeriod},
                               {edID, &TfrmChkPrepSU::SetID}})
        if (edit->isModified()) {
            edit->setModified(false);
            if (!(this->*apply)(edit->text()))
                return false;
        }
    // Counted again although SetID has counted: with no payee entered SetID does not look, and
    // another batch may have taken the invoices since.
    if (InvoiceCount() == 0) {
        prepSay(ui::MessageKind::Error, 6191);
        return false;
    }
    // All empty fields are named in a single message, one to a line with commas between them and a
    // full stop at the end. The post is in the same guard, so its failure keeps the dialog open
    // too.
    if (!ui::runGuarded([&] {
            QStringList missing;
            if ((*header_)[prs("DATE")].isNull())
                missing << LoadZarnResString(4);
            if ((*header_)[prs("PERIOD")].asString().trimmed().isEmpty())
                missing << LoadZarnResString(153);
            if (!missing.isEmpty())
                throw EZarnException(6009, {}, {QLatin1Char('\n') + missing.join(prs(",\n")) + QLatin1Char('.')});
            header_->post();
        }))
        return false;
    start_ = rbBalanceDue->isChecked() ? TChqStart::BalanceDue : rbZero->isChecked() ? TChqStart::Zero : TChqStart::Unchanged;
    accept();
    return true;
}

// Leaving this way still posts the header as it stands. Finished tells the loop in
// ChequePreparation to end.
void TfrmChkPrepSU::CancelClick()
{
    ui::runGuarded([&] { header_->post(); });
    start_ = TChqStart::Finished;
    reject();
}

// Asks two questions before dropping the batch. The dialog closes even if the deletion fails; the
// result tells which it was.
bool TfrmChkPrepSU::KillClick()
{
    if (!ui::confirm(5183, LoadZarnResString(5183, {249})))
        return false;
    if (ui::showMessage(ui::MessageKind::Warning, 5184, LoadZarnResString(5184, {249}), ui::Button::Yes | ui::Button::No) !=
        ui::Button::Yes)
        return false;
    hide();
    const bool done = ui::runGuarded([&] {
        // The edit on the header row is given up first, because KillChequeBatch deletes that very
        // row.
        header_->cancel();
        KillChequeBatch(*sys_.MainCon(), batch_);
    });
    start_ = TChqStart::Finished;
    reject();
    return done;
}

// Runs the set-up dialog and hands back its choices. batch goes both ways: it may come in as NEW
// and goes out as the number given, so a second round opens the same batch. The three arguments
// are changed only when the user goes on; on Finished they keep what they had.
TChqStart ChequePrepSetup(QString &payee, QString &batch, bool &customer)
{
    TdmSys *sys = dmSys();
    if (!sys)
        return TChqStart::Finished;
    std::unique_ptr<TfrmChkPrepSU> form;
    if (!ui::runGuarded([&] { form = std::make_unique<TfrmChkPrepSU>(*sys, batch, ui::dialogOwner()); }))
        return TChqStart::Finished;
    if (ui::prompter().runModal(*form) != QDialog::Accepted || form->Start() == TChqStart::Finished)
        return TChqStart::Finished;
    payee = form->PayeeID();
    customer = form->IsCustomer();
    batch = form->Batch();
    return form->Start();
}

// ---- preparation form -----------------------------------------------------------------------

TfrmChkPrep::TfrmChkPrep(TdmSys &sys, const QString &payee, TChqStart start, bool customer, const QString &batch,
                         QWidget *parent)
    : QDialog(parent), sys_(sys), batch_(ledgers::RightAligned(batch, 8)), payee_(payee), customer_(customer)
{
    // The constructor does the form's first work as well: it clears two header flags, applies the
    // start choice to the invoices and reads the list. It throws when the batch is missing or
    // cannot be edited.
    setObjectName(prs("frmChkPrep"));
    setWindowTitle(prs("Cheque Preparation"));
    header_ = std::make_unique<db::Table>(sys_.MainCon(), prs("BATCHTTL"));
    header_->setIndexName(prs("PK_BATCH"));
    header_->open();
    if (!header_->findKey({batch_}))
        throw EZarnException(6006, {kChqBatchLabel});
    try {
        header_->edit();
    } catch (const std::exception &) {
        throw EZarnException(6156, {}, {batch_.trimmed()}, std::current_exception());
    }
    (*header_)[prs("PRNJRNL")].setAsBoolean(false);
    (*header_)[prs("PRINTED")].setAsBoolean(false);
    // The two cleared flags are stored at once and stay cleared even if the form is then left by
    // Cancel. The row goes back into edit because BuildChequeRows later sets TOTAL on it and posts
    // it.
    header_->post();
    header_->edit();

    qryAP_ = std::make_unique<TChequeInvoices>(sys_.MainCon(), batch_);
    qryAP_->setRequestLive(true);
    // The payee's whole company, as long as either ledger stores it.
    const int company =
        std::max(ui::storedChars(prs("VEND"), prs("COMPANY")), ui::storedChars(prs("CUST"), prs("COMPANY")));
    qryAP_->addCalculatedField(prs("Vendor"), db::FieldType::String, company);
    qryAP_->addCalculatedField(prs("OnHold"), db::FieldType::Boolean);
    // Both calculated columns come from maps in memory, not from further queries for each row.
    // loadNames and loadHolds must therefore have run before the query is opened.
    qryAP_->onCalcFields = [this](db::DataSet &d) {
        const QString cust = d[prs("CustID")].asString();
        d[prs("Vendor")].setAsString(cust.trimmed().isEmpty() ? vendors_.value(d[prs("ID")].asString())
                                                              : customers_.value(cust));
        d[prs("OnHold")].setAsBoolean(held_.contains(d[prs("REFERENCE")].asString()));
    };
    // Labels and formats on every open: a find opens the query again.
    qryAP_->afterOpen = [this](db::DataSet &d) {
        const QString price = sys_.GetPriceDisplayFormat();
        for (auto [field, label] : {std::pair{"DUEDATE", 3078}, {"INVNO", 3036}, {"BAL", 3076}, {"PDTODAY", 3117},
                                    {"ID", 3015}, {"CustID", 3026}, {"Vendor", customer_ ? 3027 : 3016}})
            d[QLatin1String(field)].displayLabel = LoadZarnResString(label);
        for (const char *field : {"BAL", "PDTODAY", "AMT"})
            d[QLatin1String(field)].displayFormat = price;
        // The grid edits To Pay only (the batch mark follows it, unseen).
        for (const auto &f : d.fields())
            f->readOnly = f->name().compare(QLatin1String("PDTODAY"), Qt::CaseInsensitive) != 0 &&
                          f->name().compare(QLatin1String("CKBATCH"), Qt::CaseInsensitive) != 0 &&
                          f->kind() == db::FieldKind::Data;
    };
    qryAP_->beforeEdit = [this](db::DataSet &) { beforeEdit(); };
    qryAP_->beforePost = [this](db::DataSet &) { beforePost(); };
    // Rows are neither added nor deleted through this list; the attempt ends without a message.
    qryAP_->beforeInsert = [](db::DataSet &) { throw db::SilentAbort(); };
    qryAP_->beforeDelete = [](db::DataSet &) { throw db::SilentAbort(); };

    dbgInvoices = new ui::DBGrid(prs("Invoices"));
    dbgInvoices->setObjectName(prs("dbgInvoices"));
    lblTotal = new QLabel;
    lblToPay = new QLabel;
    lblSelected = new QLabel;
    lblInvNo = new QLabel;
    lblDate = new QLabel;
    lblAmt = new QLabel;
    lblDesc = new QLabel;
    lblTotal->setObjectName(prs("lblTotal"));
    lblToPay->setObjectName(prs("lblToPay"));
    lblSelected->setObjectName(prs("lblSelected"));
    edFind = new QLineEdit;
    edFind->setObjectName(prs("edFind"));
    bbnFind = new QPushButton(LoadZarnResString(2007));
    bbnOK = new QPushButton(LoadZarnResString(2000));
    bbnCancel = new QPushButton(LoadZarnResString(2001));
    bbnChgDue = new QPushButton(LoadZarnResString(2052));
    bbnHold = new QPushButton(LoadZarnResString(2053));
    bbnEditHold = new QPushButton(LoadZarnResString(2140));
    bbnHelp = new QPushButton(LoadZarnResString(2003));
    bbnHelp->setEnabled(false);
    bbnFind->setEnabled(false);
    for (auto [b, name] : {std::pair{bbnFind, "bbnFind"}, {bbnOK, "bbnOK"}, {bbnCancel, "bbnCancel"},
                           {bbnChgDue, "bbnChgDue"}, {bbnHold, "bbnHold"}, {bbnEditHold, "bbnEditHold"},
                           {bbnHelp, "bbnHelp"}}) {
        b->setObjectName(QLatin1String(name));
        b->setAutoDefault(false);
    }
    auto *top = new QFormLayout;
    top->addRow(LoadZarnResString(3036), lblInvNo);
    top->addRow(LoadZarnResString(4), lblDate);
    top->addRow(LoadZarnResString(6), lblAmt);
    top->addRow(prs("Description"), lblDesc);
    auto *counts = new QFormLayout;
    counts->addRow(prs("Total Entered"), lblTotal);
    counts->addRow(prs("Invoices To Pay"), lblToPay);
    counts->addRow(prs("Invoices Selected"), lblSelected);
    auto *head = new QHBoxLayout;
    head->addLayout(top);
    head->addLayout(counts);
    auto *side = new QVBoxLayout;
    auto *findBox = new QGroupBox(LoadZarnResString(5033));
    auto *findLay = new QVBoxLayout(findBox);
    findLay->addWidget(edFind);
    findLay->addWidget(bbnFind);
    side->addWidget(findBox);
    for (QPushButton *b : {bbnOK, bbnCancel, bbnChgDue, bbnHold, bbnEditHold, bbnHelp})
        side->addWidget(b);
    side->addStretch();
    auto *body = new QHBoxLayout;
    body->addWidget(dbgInvoices, 1);
    body->addLayout(side);
    auto *lay = new QVBoxLayout(this);
    lay->addLayout(head);
    lay->addLayout(body);
    resize(900, 480);

    // The order counts: names and holds feed the calculated columns, the start marks must be in
    // the table before refresh reads it, and the grid is bound to a query that is already open.
    loadNames();
    loadHolds();
    const int skipped = markStart(start);
    refresh();
    dbgInvoices->bind(qryAP_.get());
    dbgInvoices->setEditing(true);
    // All and None on the grid's popup; Find By beside the find text.
    mnuAll = new QAction(this);
    mnuAll->setObjectName(prs("mnuAll"));
    mnuNone = new QAction(prs("None"), this);
    mnuNone->setObjectName(prs("mnuNone"));
    mnuAll->setText(prs("All"));
    dbgInvoices->setContextMenuPolicy(Qt::ActionsContextMenu);
    dbgInvoices->addAction(mnuAll);
    dbgInvoices->addAction(mnuNone);
    addAction(mnuAll);
    addAction(mnuNone);
    connect(mnuAll, &QAction::triggered, this, [this] { SelectAll(); });
    connect(mnuNone, &QAction::triggered, this, [this] { SelectNone(); });
    // The counts were shown before the menu existed: All and None take theirs now.
    showCounts();
    cbFindBy = new QComboBox;
    cbFindBy->setObjectName(prs("cbFindBy"));
    cbFindBy->addItems({LoadZarnResString(3078), LoadZarnResString(customer_ ? 3026 : 3015), LoadZarnResString(3036),
                        LoadZarnResString(3076)});
    // The entries stand in the order of the cases in refresh(): due date, payee ID, invoice
    // number, balance. The index is set before the signal is connected, so no search runs yet.
    cbFindBy->setCurrentIndex(2);
    findLay->insertWidget(0, cbFindBy);
    connect(cbFindBy, &QComboBox::currentIndexChanged, this, [this](int by) { SetFind(by, {}); });
    dbgInvoices->dataSetModel()->setColumns(
        {prs("DUEDATE"), customer_ ? prs("CustID") : prs("ID"), prs("Vendor"), prs("INVNO"), prs("BAL"), prs("PDTODAY")});
    // The window opens wide enough for every column.
    ui::widenToColumns(*dbgInvoices);
    // Held invoices are shown in red; an invalid colour leaves a row as it is.
    dbgInvoices->dataSetModel()->rowColour = [this](const ui::DataSetModel &m, int row) {
        return held_.contains(m.fieldValueAt(row, prs("REFERENCE")).toString()) ? QColor(Qt::red) : QColor();
    };
    sayStart(start, skipped);

    // Keeps the details above the grid and the hold buttons in step with the current row. The hold
    // button takes its caption from held_, as HoldClick takes its direction.
    connect(qryAP_.get(), &db::DataSet::scrolled, this, [this] {
        const db::DataSet &q = *qryAP_;
        if (q.isEmpty())
            return;
        lblInvNo->setText(q[prs("INVNO")].asString().trimmed());
        lblDate->setText(q[prs("DATE")].displayText());
        lblAmt->setText(q[prs("AMT")].displayText());
        lblDesc->setText(q[prs("DESC")].asString());
        const bool held = held_.contains(q[prs("REFERENCE")].asString());
        bbnHold->setText(LoadZarnResString(held ? 2054 : 2053));
        bbnHold->setEnabled(true);
        bbnEditHold->setEnabled(held);
    });
    // The query was opened before the handler was connected, so the first row is announced by
    // hand.
    emit qryAP_->scrolled();
    connect(dbgInvoices, &QAbstractItemView::doubleClicked, this, [this] { SelectCurrent(); });
    // Emptying the text brings the full list back without a press on Find.
    connect(edFind, &QLineEdit::textChanged, this, [this](const QString &t) {
        bbnFind->setEnabled(!t.trimmed().isEmpty());
        if (t.trimmed().isEmpty())
            SetFind(findBy_, {});
    });
    connect(edFind, &QLineEdit::returnPressed, this, [this] { SetFind(findBy_, edFind->text()); });
    connect(bbnFind, &QPushButton::clicked, this, [this] { SetFind(findBy_, edFind->text()); });
    connect(bbnOK, &QPushButton::clicked, this, [this] { OKClick(); });
    connect(bbnCancel, &QPushButton::clicked, this, [this] { CancelClick(); });
    connect(bbnHold, &QPushButton::clicked, this, [this] { HoldClick(); });
    connect(bbnEditHold, &QPushButton::clicked, this, [this] { editHold(false); });
    connect(bbnChgDue, &QPushButton::clicked, this, [this] {
        if (qryAP_->isEmpty())
            return;
        // The due date is written through the dialog only, never in the grid.
        db::Field &due = (*qryAP_)[prs("DUEDATE")];
        due.readOnly = false;
        // With bypass_ set, beforeEdit lets through held invoices and those with a manual cheque,
        // whose due date may be changed though their amount may not. The scope guard puts both
        // settings back however the dialog ends.
        bypass_ = true;
        const auto back = qScopeGuard([this, &due] {
            due.readOnly = true;
            bypass_ = false;
        });
        EditInvoiceInfo(*qryAP_, false, 13);
    });
}

TfrmChkPrep::~TfrmChkPrep()
{
    for (db::DataSet *d : {static_cast<db::DataSet *>(qryAP_.get()), static_cast<db::DataSet *>(header_.get())})
        if (d && d->isActive() && d->state() != db::DataSetState::Browse) {
            try {
                d->cancel();
            } catch (...) {
            }
        }
}

// Falls back to the user of the database connection when the module has none.
QString TfrmChkPrep::userName() const
{
    const QString user = CurrentModuleUser().userName;
    return user.isEmpty() ? sys_.MainCon()->userName() : user;
}

// Loads the names of payees with an open invoice, vendors by ID and customers by CustID, which is
// the set the list can show. Keys are kept as stored, since onCalcFields looks them up that way.
void TfrmChkPrep::loadNames()
{
    for (auto [table, target] : {std::pair{"VEND", &vendors_}, std::pair{"CUST", &customers_}}) {
        db::Query q(sys_.MainCon(), prs("SELECT ID, COMPANY FROM ") + QLatin1String(table) +
                                        prs(" WHERE ID IN (SELECT ") + (target == &vendors_ ? prs("ID") : prs("CustID")) +
                                        prs(" FROM AP WHERE \"TYPE\" = 'IN' AND BAL <> 0)"));
        q.open();
        for (; !q.eof(); q.next())
            target->insert(q[prs("ID")].asString(), q[prs("COMPANY")].asString());
    }
}

void TfrmChkPrep::loadHolds()
{
    held_.clear();
    db::Query q(sys_.MainCon(), prs("SELECT REFERENCE FROM APHOLD"));
    q.open();
    for (; !q.eof(); q.next())
        held_.insert(q[prs("REFERENCE")].asString());
}

// Opens the list anew from the filter, the find text and the order. A date or amount that cannot
// be read adds no condition, so the full list appears.
void TfrmChkPrep::refresh()
{
    TChqInvoiceFilter f{batch_, payee_, customer_};
    db::Params p;
    const QStringList fallback = QStringList{QLatin1String(kInvoiceColumns)} + f.where(p);
    QStringList lines = fallback;
    const QString text = findText_.trimmed();
    if (!text.isEmpty()) {
        switch (findBy_) {
        case 0:
            if (const std::optional<QDate> d = db::readShortDate(text)) {
                lines << prs("AND DUEDATE = :Find");
                p.insert(prs("Find"), *d);
            }
            break;
        case 1:
            lines << (customer_ ? prs("AND CustID = :Find") : prs("AND ID = :Find"));
            // The text is brought to the stored form before the comparison: capitals, padded on
            // the left to six characters here and to eight for an invoice number.
            p.insert(prs("Find"), text.toUpper().rightJustified(6));
            break;
        case 2:
            lines << prs("AND INVNO = :Find");
            p.insert(prs("Find"), text.toUpper().rightJustified(8));
            break;
        default:
            if (const std::optional<db::Money> m = db::Money::parse(text)) {
                lines << prs("AND BAL = :Find");
                p.insert(prs("Find"), prepMoney(*m));
            }
        }
    }
    lines << prs("ORDER BY DUEDATE, INVNO, REFERENCE");
    qryAP_->close();
    qryAP_->setSql(lines);
    // A :Find value from an earlier search would otherwise remain although the new statement may
    // not use it.
    qryAP_->clearParams();
    for (auto it = p.cbegin(); it != p.cend(); ++it)
        qryAP_->setParam(it.key(), it.value());
    qryAP_->open();
    recount();
}

// Counts in the table by the filter alone, without the find text, so the figures cover the whole
// preparation while a search shows part of it. This replaces the running figures kept by
// beforePost.
void TfrmChkPrep::recount()
{
    TChqInvoiceFilter f{batch_, payee_, customer_};
    db::Params p;
    const QVariantList r = sys_.MainCon()->row(
        prs("SELECT COUNT(*), SUM(CASE WHEN PDTODAY <> 0 THEN 1 ELSE 0 END), SUM(PDTODAY) FROM AP ") +
            f.where(p).join(QLatin1Char(' ')),
        p);
    listed_ = r.value(0).toInt();
    selected_ = r.value(1).toInt();
    // The sum arrives as a floating-point number. Rounding to four places removes its noise:
    // 0.30000000000000004 becomes 0.3000.
    total_ = db::Money::fromDouble(r.value(2).toDouble()).rounded(4);
    showCounts();
}

// None needs something selected, and All needs something left to select.
void TfrmChkPrep::showCounts()
{
    lblTotal->setText(ZarnFormat(prs("%m"), {prepMoney(total_)}));
    lblToPay->setText(QString::number(listed_));
    lblSelected->setText(QString::number(selected_));
    if (mnuAll) {
        mnuNone->setEnabled(selected_ > 0);
        mnuAll->setEnabled(selected_ < listed_);
    }
}

// Applies the choice of the set-up to the table before the list is read. Unchanged touches
// nothing. For Balance Due it returns how many invoices are on hold and thus left out, so that
// sayStart can mention them; for Zero it returns 0.
int TfrmChkPrep::markStart(TChqStart start)
{
    if (start != TChqStart::Zero && start != TChqStart::BalanceDue)
        return 0;
    loading_ = true;
    const auto done = qScopeGuard([this] { loading_ = false; });
    TChqInvoiceFilter f{batch_, payee_, customer_};
    db::Params p;
    const int skipped =
        start == TChqStart::BalanceDue
            ? sys_.MainCon()
                  ->scalar(prs("SELECT COUNT(*) FROM AP ") + f.where(p).join(QLatin1Char(' ')) +
                               prs(" AND REFERENCE IN (SELECT REFERENCE FROM APHOLD)"),
                           p)
                  .toInt()
            : 0;
    payListed(start == TChqStart::BalanceDue);
    return skipped;
}

void TfrmChkPrep::sayStart(TChqStart start, int skipped)
{
    if (skipped > 0)
        prepSay(ui::MessageKind::Info, 9000);
    // Another preparation that took every invoice first leaves nothing to
    // pay here: said, not shown as an empty list alone.
    if (start == TChqStart::BalanceDue && selected_ == 0)
        if (const QString other = otherBatchHolding(); !other.isEmpty())
            ui::showMessage(ui::MessageKind::Warning, 17325, FormatZarnMessage(17325, {}, {other}));
}

// Names one other batch that has open invoices of the same kind and payee; of several, MIN picks
// the lowest. An empty result means there is none.
QString TfrmChkPrep::otherBatchHolding() const
{
    QString sql = prs("SELECT MIN(CKBATCH) FROM AP WHERE \"TYPE\" = 'IN' AND BAL <> 0 AND CKBATCH IS NOT NULL "
                      "AND CKBATCH <> :B AND ") +
                  prepNoKey(customer_ ? "ID" : "CustID");
    db::Params p{{prs("B"), batch_}};
    if (!payee_.trimmed().isEmpty()) {
        sql += customer_ ? prs(" AND CustID = :P") : prs(" AND ID = :P");
        p.insert(prs("P"), payee_);
    }
    return sys_.MainCon()->scalar(sql, p).toString().trimmed();
}

// Marks or clears all invoices of the filter in one statement, whatever the find text shows. It
// bypasses the dataset and so beforeEdit and beforePost: the callers must read the list and the
// counts again. Because the filter is part of the UPDATE, an invoice that another batch has taken
// meanwhile is left alone. Held invoices keep their state in both directions.
void TfrmChkPrep::payListed(bool balance)
{
    TChqInvoiceFilter f{batch_, payee_, customer_};
    db::Params p;
    // Bound only for the statement that names it; the one that clears has no such parameter.
    if (balance)
        p.insert(prs("Batch"), batch_);
    const QString where = f.where(p).join(QLatin1Char(' '));
    ui::runGuarded([&] {
        db::Connection &con = *sys_.MainCon();
        db::Transaction tx(con);
        // The IS NOT NULL inside the subquery is needed: a single NULL among the holds would make
        // NOT IN true for no row, and nothing would be updated.
        con.execute((balance ? prs("UPDATE AP SET PDTODAY = BAL, CKBATCH = :Batch ")
                             : prs("UPDATE AP SET PDTODAY = NULL, CKBATCH = NULL ")) +
                        where + prs(" AND REFERENCE NOT IN (SELECT REFERENCE FROM APHOLD WHERE REFERENCE IS NOT NULL)"),
                    p);
        tx.commit();
    });
}

// Decides whether the current invoice may be changed and remembers its amount, from which
// beforePost works out the difference. The amount is taken before the bypass test, because
// beforePost needs it then too.
void TfrmChkPrep::beforeEdit()
{
    if (loading_)
        return;
    const db::DataSet &q = *qryAP_;
    before_ = q[prs("PDTODAY")].asMoney();
    if (bypass_)
        return;
    // Read again: a manual cheque may have been entered since the list was read.
    const QVariant manual = sys_.MainCon()->scalar(prs("SELECT MPDTODAY FROM AP WHERE REFERENCE = :R AND \"TYPE\" = 'IN'"),
                                                   {{prs("R"), q[prs("REFERENCE")].asString()}});
    if (q[prs("MPDTODAY")].asMoney() > db::Money() || manual.toDouble() > 0)
        throw EZarnException(6187);
    if (held_.contains(q[prs("REFERENCE")].asString()))
        throw EZarnException(6188);
    before_ = q[prs("PDTODAY")].asMoney();
}

// Checks the amount, then keeps the total, the selection count and the batch mark in step with it.
// These figures change before the row is written, so a caller whose write fails must put them
// right, as SetToPay does.
void TfrmChkPrep::beforePost()
{
    db::DataSet &q = *qryAP_;
    db::Field &pay = q[prs("PDTODAY")];
    const db::Money bal = q[prs("BAL")].asMoney();
    const db::Money toPay = pay.asMoney();
    if (!loading_ && !toPay.isZero()) {
        // With a balance of 100, an amount of 40 or 100 passes, while -5 and 100.01 are refused. A
        // balance of -30 can be taken only whole, as -30. Zero skips these checks, since it means
        // not paid.
        if (bal > db::Money()) {
            if (toPay <= db::Money() || toPay > bal)
                throw EZarnException(6189);
        } else {
            if (toPay != bal)
                throw EZarnException(6189);
            // Marking all invoices does not repeat this warning for each credit.
            if (toPay < db::Money() && !all_)
                prepSay(ui::MessageKind::Warning, 9002);
        }
    }
    // Not paid is stored as NULL, so zero and an empty cell are the same afterwards.
    if (toPay.isZero())
        pay.clear();
    // Just the difference is added: raising 40 to 100 adds 60 and leaves the count alone, while
    // clearing 40 takes off 40 and one invoice.
    total_ += toPay - before_;
    if (before_.isZero() && !toPay.isZero())
        ++selected_;
    else if (!before_.isZero() && toPay.isZero())
        --selected_;
    // An invoice belongs to the batch exactly while it has an amount. Clearing the mark frees it
    // for other batches.
    if (toPay.isZero())
        q[prs("CKBATCH")].clear();
    else
        q[prs("CKBATCH")].setAsString(batch_);
    // Now the base for a further change, so the same amount is not counted twice.
    before_ = toPay;
    changed_ = true;
    // Once a mark has changed the form is to be left by OK, which makes the cheque rows to match.
    bbnCancel->setEnabled(false);
    showCounts();
}

bool TfrmChkPrep::Locate(const QString &reference)
{
    return qryAP_->locate(prs("REFERENCE"), {reference});
}

// Writes one amount, or clears it when none is given, by way of beforeEdit, beforePost and the
// claim. The result tells whether it was stored.
bool TfrmChkPrep::SetToPay(std::optional<db::Money> toPay)
{
    db::DataSet &q = *qryAP_;
    const db::Money beforeTotal = total_;
    const int beforeSelected = selected_;
    const bool ok = ui::runGuarded([&] {
        q.edit();
        try {
            if (toPay)
                q[prs("PDTODAY")].setAsMoney(*toPay);
            else
                q[prs("PDTODAY")].clear();
            q.post();
        } catch (...) {
            // Taken out of edit first and then passed on, so that the guard around it can report
            // the error.
            q.cancel();
            throw;
        }
    });
    if (!ok) {
        // beforePost has already counted the amount that was not stored.
        total_ = beforeTotal;
        selected_ = beforeSelected;
        // An invoice another batch took leaves the list.
        ui::runGuarded([&] { q.refresh(); });
        dbgInvoices->dataSetModel()->reload();
        recount();
    }
    return ok;
}

// Offers to expire a discount whose due date has passed. On the due date itself it still stands;
// the offer comes from the next day on. False means there was nothing to expire, the user declined
// or the posting failed.
bool TfrmChkPrep::ExpireDiscount()
{
    db::DataSet &q = *qryAP_;
    const db::Money discount = q[prs("DISCOUNT")].asMoney();
    const QDate due = q[prs("DUEDATE")].asDate();
    if (discount.isZero() || !due.isValid() || QDate::currentDate() <= due)
        return false;
    if (ui::showMessage(ui::MessageKind::Warning, 9006, LoadZarnResString(9006), ui::Button::Yes | ui::Button::No) !=
        ui::Button::Yes)
        return false;
    db::Connection &con = *sys_.MainCon();
    bool done = false;
    ui::runGuarded([&] {
        posting::TExpiredDiscountValues v;
        v.Reference = q[prs("REFERENCE")].asString();
        v.ID = q[prs("ID")].asString();
        v.CustID = q[prs("CustID")].asString();
        v.InvNo = q[prs("INVNO")].asString();
        v.Batch = q[prs("BATCH")].asString();
        v.Entity = q[prs("ENTITY")].asString();
        v.Desc = q[prs("DESC")].asString();
        v.Date = q[prs("DATE")].asDate();
        v.Today = QDate::currentDate();
        v.Period = sys_.Sys()[prs("APPERIOD")].asString();
        v.UserName = userName();
        db::Query lines(sys_.MainCon(), prs("SELECT AMOUNT, \"DESC\", ACCT, DRCR, TAXCODE FROM APPromptPay "
                                           "WHERE REFERENCE = :R"));
        lines.setParam(prs("R"), v.Reference);
        lines.open();
        for (; !lines.eof(); lines.next())
            v.Lines.push_back({lines[prs("AMOUNT")].asMoney(), lines[prs("DESC")].asString(), lines[prs("ACCT")].asString(),
                               lines[prs("DRCR")].asString(), lines[prs("TAXCODE")].asString()});
        lines.close();
        // The references are counted out before the unit of work begins.
        v.Refs = TSysNumbers(sys_).NextGLReferences(int(v.Lines.size()));
        sqlstatements::TSQLLines unit;
        // The result is the position of the check among the statements. Comparing it with the
        // position that failed tells a discount already expired from other errors.
        const int guard = posting::AddExpiredDiscountSQL(unit, con, v);
        try {
            sqlstatements::RunSQLLines(unit, con);
        } catch (const db::StatementListError &e) {
            // The invoice's discount is checked again inside the unit:
            // another program may have expired it meanwhile. Any other
            // failure is shown as what it is.
            if (e.index() == guard)
                throw EZarnException(6001);
            throw;
        }
        done = true;
    });
    // Also done after a failure, since the row may then be out of date.
    qryAP_->refresh();
    return done;
}

// What a double click does: a held invoice opens its hold, any other gets its full balance to pay.
// An amount already entered is left alone.
void TfrmChkPrep::SelectCurrent()
{
    db::DataSet &q = *qryAP_;
    if (q.isEmpty())
        return;
    if (held_.contains(q[prs("REFERENCE")].asString())) {
        editHold(false);
        return;
    }
    // The balance is read after this call, not before, because the list has been refreshed if a
    // discount was expired.
    ExpireDiscount();
    const db::Money bal = q[prs("BAL")].asMoney();
    if (q[prs("PDTODAY")].asMoney().isZero() && !bal.isZero())
        SetToPay(bal);
}

// Marks every invoice of the preparation that is not on hold with its full balance, then returns
// to the row the user was on.
void TfrmChkPrep::SelectAll()
{
    all_ = true;
    const auto done = qScopeGuard([this] { all_ = false; });
    db::DataSet &q = *qryAP_;
    const db::Bookmark at = q.bookmark();
    // The expiry question comes first for each invoice it applies to.
    QStringList expired;
    // The references are collected first and handled afterwards, because ExpireDiscount refreshes
    // the very dataset this loop walks through.
    for (q.first(); !q.eof(); q.next())
        if (!held_.contains(q[prs("REFERENCE")].asString()) && !q[prs("DISCOUNT")].asMoney().isZero() &&
            q[prs("DUEDATE")].asDate().isValid() && QDate::currentDate() > q[prs("DUEDATE")].asDate())
            expired << q[prs("REFERENCE")].asString();
    for (const QString &ref : expired)
        if (Locate(ref))
            ExpireDiscount();
    {
        PleaseWait(LoadZarnResString(9004));
        const auto waited = qScopeGuard([] { PleaseWaitEnd(); });
        payListed(true);
    }
    // payListed does not pass through beforePost, so what that handler would set is set here.
    changed_ = true;
    bbnCancel->setEnabled(false);
    q.refresh();
    q.gotoBookmark(at);
    dbgInvoices->dataSetModel()->reload();
    recount();
}

// Clears the amounts and the batch marks of all invoices not on hold. As in SelectAll, the list
// and the counts are read again because the statement went past the dataset.
void TfrmChkPrep::SelectNone()
{
    {
        PleaseWait(LoadZarnResString(9005));
        const auto waited = qScopeGuard([] { PleaseWaitEnd(); });
        payListed(false);
    }
    changed_ = true;
    bbnCancel->setEnabled(false);
    qryAP_->refresh();
    dbgInvoices->dataSetModel()->reload();
    recount();
}

// Edits the current invoice's hold, or with append creates one first. The new hold gets its data
// from the invoice row, with the vendor or the customer filled in, whichever the invoice has.
void TfrmChkPrep::editHold(bool append)
{
    db::DataSet &q = *qryAP_;
    if (q.isEmpty())
        return;
    const QString reference = q[prs("REFERENCE")].asString();
    ui::runGuarded([&] {
        db::Table holds(sys_.MainCon(), prs("APHOLD"));
        holds.setIndexName(prs("FK_REFERENCE"));
        holds.open();
        if (append) {
            holds.append();
            holds[prs("REFERENCE")].setAsString(reference);
            holds[prs("HELDON")].setValue(QDateTime::currentDateTime());
            if (!q[prs("ID")].asString().trimmed().isEmpty())
                holds[prs("VENDOR")].setAsString(q[prs("ID")].asString());
            else
                holds[prs("CustID")].setAsString(q[prs("CustID")].asString());
            holds[prs("INVNO")].setAsString(q[prs("INVNO")].asString());
            holds[prs("BAL")].setAsMoney(q[prs("BAL")].asMoney());
            holds[prs("BATCH")].setAsString(q[prs("BATCH")].asString());
            // The name is looked up in capitals on both sides, so its case does not matter. At
            // most 30 characters of the display name are kept.
            const QVariant shown = sys_.MainCon()->scalar(prs("SELECT DisplayNm FROM NAMES WHERE UPPER(USERNAME) = :U"),
                                                          {{prs("U"), userName().toUpper()}});
            holds[prs("HELDBY")].setAsString(shown.toString().left(30));
        } else {
            // No hold under this reference, perhaps because it was released elsewhere: this leaves
            // the guarded part alone, and the holds are still read again below.
            if (!holds.findKey({reference}))
                return;
            holds.edit();
        }
        if (EditInvoiceHold(holds) == QDialog::Accepted) {
            if (holds.state() != db::DataSetState::Browse)
                holds.post();
            if (append) {
                // The held invoice is paid in no cheque of this run.
                bypass_ = true;
                const auto back = qScopeGuard([this] { bypass_ = false; });
                before_ = q[prs("PDTODAY")].asMoney();
                q.edit();
                // Goes through beforePost like any change, which also clears the batch mark. An
                // invoice marked with 75 takes 75 off the total and one off the count.
                q[prs("PDTODAY")].clear();
                q.post();
            }
        } else if (holds.state() != db::DataSetState::Browse) {
            holds.cancel();
        }
    });
    // held_ decides the red rows, the refusal in beforeEdit and the button captions, so it is
    // renewed after each change of a hold.
    loadHolds();
    dbgInvoices->dataSetModel()->reload();
    // Disabled until the scrolled handler next sets them for a row, since their caption may no
    // longer fit.
    bbnHold->setEnabled(false);
    bbnEditHold->setEnabled(false);
}

// Releases the hold if there is one and creates one otherwise. The hold is looked up again in the
// table, because held_ may be older than a release made elsewhere.
void TfrmChkPrep::HoldClick()
{
    db::DataSet &q = *qryAP_;
    if (q.isEmpty())
        return;
    const QString reference = q[prs("REFERENCE")].asString();
    if (held_.contains(reference)) {
        ui::runGuarded([&] {
            db::Table holds(sys_.MainCon(), prs("APHOLD"));
            holds.setIndexName(prs("FK_REFERENCE"));
            holds.open();
            if (holds.findKey({reference}))
                ReleaseInvoiceHold(holds);
        });
        loadHolds();
        dbgInvoices->dataSetModel()->reload();
        bbnHold->setEnabled(false);
        bbnEditHold->setEnabled(false);
    } else {
        editHold(true);
    }
}

void TfrmChkPrep::SetFind(int by, const QString &text)
{
    // An unreadable date is refused before the search field, the text or the list changes.
    if (by == 0 && !text.trimmed().isEmpty() && !db::readShortDate(text.trimmed())) {
        prepSay(ui::MessageKind::Error, 6023);
        return;
    }
    // Clearing the edit raises textChanged, which calls this method again with the old field and
    // no text. The members are therefore set after it, so that the new choice is the one that
    // stays.
    if (by != findBy_)
        edFind->clear();
    findBy_ = by;
    findText_ = text;
    ui::runGuarded([&] {
        // If the search makes the query fail, the list is opened again without it, so the form is
        // not left with a closed list.
        try {
            refresh();
        } catch (const db::DbError &) {
            findText_.clear();
            refresh();
        }
    });
    dbgInvoices->dataSetModel()->reload();
}

// The common end of OK and Cancel. Nothing closes until pending input is stored and the total is
// accepted; OK makes the cheque rows besides. False means the form stays open.
bool TfrmChkPrep::close(bool ok)
{
    db::DataSet &q = *qryAP_;
    if (q.state() != db::DataSetState::Browse && !ui::runGuarded([&] { q.post(); }))
        return false;
    if (!findText_.isEmpty()) {
        findText_.clear();
        // The signals are blocked because clearing the text would otherwise start SetFind and open
        // the list twice.
        edFind->blockSignals(true);
        edFind->clear();
        edFind->blockSignals(false);
        refresh();
    }
    // Selected amounts must add up to more than zero: 100 with -120 gives -20 and is refused. With
    // nothing selected the form may close.
    if (selected_ > 0 && total_ <= db::Money()) {
        prepSay(ui::MessageKind::Error, 6190);
        return false;
    }
    if (ok && !ui::runGuarded([&] {
            PleaseWait(LoadZarnResString(9003));
            const auto waited = qScopeGuard([] { PleaseWaitEnd(); });
            // The system record is read again, so a change of the laser setting made meanwhile
            // decides how the cheques are split.
            sys_.Sys().refresh();
            BuildChequeRows(*sys_.MainCon(), batch_, sys_.Sys()[prs("LASERCKS")].asBoolean(), header_.get());
        }))
        return false;
    // BuildChequeRows leaves the header in edit, and after Cancel it still is from the
    // constructor; this ends the edit either way.
    ui::runGuarded([&] {
        if (header_->state() != db::DataSetState::Browse)
            header_->post();
    });
    ok ? accept() : reject();
    return true;
}

bool TfrmChkPrep::OKClick() { return close(true); }

bool TfrmChkPrep::CancelClick() { return close(false); }

// Repeats set-up and preparation for one batch until the set-up ends with Finished, so several
// payees can be prepared one after another. After the first round batch holds the real number, so
// a new batch is not created again.
void ChequePreparation()
{
    TdmSys *sys = dmSys();
    if (!sys)
        return;
    QString batch = ledgers::SelectBatchOrNew(prs("CK"), true, 0);
    if (batch.isEmpty())
        return;
    QString payee;
    bool customer = false;
    for (;;) {
        const TChqStart start = ChequePrepSetup(payee, batch, customer);
        if (start == TChqStart::Finished)
            return;
        std::unique_ptr<TfrmChkPrep> form;
        if (!ui::runGuarded(
                [&] { form = std::make_unique<TfrmChkPrep>(*sys, payee, start, customer, batch, ui::dialogOwner()); }))
            return;
        ui::prompter().runModal(*form);
        // The form must be gone before the set-up opens again, because both put the same header
        // row into edit.
        form.reset();
        // The next round starts without a payee.
        payee.clear();
    }
}

} // namespace zarn::ap

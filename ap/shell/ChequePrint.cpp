/*
 * Prints accounts payable cheques from three starting points: a prepared batch, a single instant
 * cheque and a batch already in history. For the first two, TfrmChkPrn::Run locks the bank
 * account, asks for the first number and the date, and gives the account back when it leaves;
 * history skips locking and numbering. Batch cheques are loaded, sorted by payee and only then
 * numbered, so the numbers follow the printed order. FillRemittance turns the cheques into header
 * and detail rows, and runLayout feeds them with the bank record to one of two layouts built here
 * in code. next_ carries the account's next number through the run, and releaseBank stores it on
 * the account at the end.
 */
#include "zarn/ap/ChequePrint.h"

#include "zarn/ledgers/Batch.h"
#include "zarn/ledgers/BatchRows.h"
#include "zarn/ap/ChequeWords.h"
#include "zarn/base/AcctSegments.h"
#include "zarn/base/DocPick.h"
#include "zarn/base/Print.h"
#include "zarn/base/SmallDialogs.h"
#include "zarn/base/TblSys.h"
#include "zarn/common/Messages.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/Query.h"
#include "zarn/db/Transaction.h"
#include "zarn/layout/LayoutRun.h"
#include "zarn/ui/Prompt.h"

#include <QApplication>
#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <mutex>
#include <algorithm>
#include <QScopeGuard>

namespace zarn::ap {

namespace {

QString crs(const char *s) { return QString::fromLatin1(s); }
QVariant chqMoney(db::Money m) { return QVariant::fromValue(m); }

void chqSay(ui::MessageKind kind, int number, const QList<int> &inserted = {})
{
    ui::showMessage(kind, number, LoadZarnResString(number, inserted));
}

// One address shape for vendors and customers. The fields follow the SELECT order in chqPayeeOf,
// where ZIP fills area and ZIPCODE fills zipCode, so the columns and the fields must be reordered
// together.
struct Payee {
    QString name, addr1, addr2, city, state, area, zipCode;
};

Payee chqPayeeOf(db::Connection &con, const QString &id, bool customer)
{
    const QVariantList r = con.row(customer ? crs("SELECT COMPANY, ADDR1, ADDR2, CITY, STATE, ZIP, ZIPCODE FROM CUST WHERE ID = :I")
                                            : crs("SELECT COMPANY, ADDR1, ADDR2, CITY, STATE, ZIP, ZIPCODE FROM VEND WHERE ID = :I"),
                                   {{crs("I"), id}});
    // An unknown ID gives an empty payee instead of an error, so the cheque is still loaded with a
    // blank name and address.
    if (r.isEmpty())
        return {};
    return {r.value(0).toString(), r.value(1).toString(), r.value(2).toString(), r.value(3).toString(),
            r.value(4).toString(), r.value(5).toString().left(14), r.value(6).toString()};
}

// Splits the packed INVNUMBERS field into invoice sequences of six characters with no separator. A
// field of 14 characters gives pieces at 0 and 6, then a last piece of the 2 characters left over;
// an empty field gives an empty list. The pieces are not trimmed, since they are matched against
// INVSEQ as they stand.
QStringList chqInvoiceList(const QString &numbers)
{
    QStringList l;
    for (int i = 0; i + 6 <= numbers.size(); i += 6)
        l << numbers.mid(i, 6);
    if (numbers.size() % 6)
        l << numbers.mid(numbers.size() - numbers.size() % 6);
    return l;
}

// Refuses a batch whose prepared cheques list an invoice that another
// cheque batch now pays (17321): printed, it would pay the invoice twice.
void chqRefuseInvoicesPaidElsewhere(db::Connection &con, const QString &batch)
{
    // Manual cheques are left out here, as they are in the count and the load, so the check covers
    // only cheques this run could print.
    db::Query q(con.shared_from_this(), crs("SELECT INVNUMBERS FROM CHECKS WHERE BATCH = :B AND \"MANUAL\" IS NOT TRUE"));
    q.setParam(crs("B"), batch);
    q.open();
    for (; !q.eof(); q.next())
        for (const QString &seq : chqInvoiceList(q[crs("INVNUMBERS")].asString())) {
            // A null CKBATCH means no cheque batch holds the invoice, and one equal to this batch
            // is the expected case, so a row comes back only when a different batch holds it. The
            // first such invoice stops the run.
            const QVariantList inv = con.row(crs("SELECT INVNO, CKBATCH FROM AP WHERE INVSEQ = :S AND \"TYPE\" = 'IN' "
                                                "AND CKBATCH IS NOT NULL AND CKBATCH <> :B"),
                                             {{crs("S"), seq}, {crs("B"), batch}});
            if (!inv.isEmpty())
                throw EZarnException(17321, {}, {inv.value(0).toString().trimmed(), batch.trimmed(),
                                                 inv.value(1).toString().trimmed(), batch.trimmed()});
        }
}

// These names tie the bands and items of the layouts to the sources that runLayout connects. A
// name changed on one side only leaves the band or item without its data.
const QString kChqBank = QStringLiteral("rvtblAPChequeBank");
const QString kChqHeader = QStringLiteral("rvtblAPRemitHeader");
const QString kChqDetails = QStringLiteral("rvtblAPRemitDetails");
const QString kChqMoney = QStringLiteral("$#,##0.00");

using namespace zarn::layout;

TLayoutFont chqFont(double size, bool bold = false)
{
    TLayoutFont f;
    f.size = size;
    f.bold = bold;
    return f;
}

// The cheque at the top of each page: the bank, the date and number, the
// payee, the amount in figures and words and the encoding line.
std::vector<TLayoutItem> chequeItems(double w)
{
    // Positions are measured from the left and top margins, and those taken from w keep the
    // number, date and amount against the right edge. Items without a source name of their own sit
    // in a band on kChqHeader, while the three bank lines name kChqBank because they come from
    // another record.
    return {
        DataText(0, 0, 3.2, crs("BankName"), {}, chqFont(11, true), TJustify::Left, kChqBank),
        DataText(0, 0.2, 3.2, crs("BranchName"), {}, chqFont(8), TJustify::Left, kChqBank),
        DataText(0, 0.34, 3.2, crs("Address"), {}, chqFont(8), TJustify::Left, kChqBank),
        Text(w - 2.6, 0, crs("Cheque #"), chqFont(9, true)),
        DataText(w - 1.6, 0, 1.6, crs("ChequeNumber"), {}, chqFont(10, true), TJustify::Right),
        Text(w - 2.6, 0.22, crs("Date"), chqFont(9)),
        DataText(w - 1.6, 0.22, 1.6, crs("ChequeDate"), {}, chqFont(10), TJustify::Right),
        Text(0, 0.7, crs("Pay"), chqFont(9)),
        DataText(0.5, 0.7, w - 2.3, crs("ChequeTotalTxt"), {}, chqFont(10)),
        Box(w - 1.7, 0.66, 1.7, 0.28),
        DataText(w - 1.65, 0.7, 1.6, crs("ChequeTotal"), kChqMoney, chqFont(11, true), TJustify::Right),
        Text(0, 1.05, crs("To the order of"), chqFont(9)),
        DataText(1.2, 1.05, 3.5, crs("ToCompanyName"), {}, chqFont(10, true)),
        DataText(1.2, 1.22, 3.5, crs("ToAddress1"), {}, chqFont(9)),
        DataText(1.2, 1.37, 3.5, crs("ToAddress2"), {}, chqFont(9)),
        DataText(1.2, 1.52, 2.0, crs("ToCity"), {}, chqFont(9)),
        DataText(3.2, 1.52, 1.5, crs("ToZipCode"), {}, chqFont(9)),
        Micr(0.6, 2.0, crs("BankMICR")),
        HLine(0, 2.35, w, 0.01),
    };
}

// Builds either form from the same cheque part, so the two cannot drift apart. The remittance form
// adds the advice headings to the cheque band and a second band with one line per invoice.
TLayout chequeLayout(const QString &name, bool remittance)
{
    TLayout l;
    l.name = name;
    l.title = remittance ? crs("Cheque Remittance") : crs("Cheque");
    l.marginLeft = l.marginRight = 0.5;
    l.marginTop = l.marginBottom = 0.5;
    // Usable width between the margins, so the margins must be set first. A page 8.5 wide with 0.5
    // on each side gives w = 7.5.
    const double w = l.PageWidth() - l.marginLeft - l.marginRight;
    TLayoutBand group = Band(TBandKind::GroupHeader, 0.01, {}, kChqHeader, crs("ghCheque"));
    group.controller = crs("dbCheque");
    // Grouping is by SEQ, the cheque's position in the run, and not by its number: with one shared
    // number for the whole run, grouping by number would merge different cheques on one page.
    group.groupKey = {crs("SEQ")};
    group.newPage = true;
    l.bands.push_back(group);
    std::vector<TLayoutItem> items = chequeItems(w);
    if (remittance) {
        // The advice starts below the cheque's closing rule at 2.35. Its own rule falls at 2.5 +
        // 0.47 = 2.97, just inside the 3.0 height given to the band below, so anything added lower
        // needs a taller band.
        const double y = 2.5;
        for (TLayoutItem i : std::vector<TLayoutItem>{
                 Text(0, y, crs("Remittance Advice"), chqFont(11, true)),
                 DataText(2.5, y, 1.5, crs("ChequeSupplierID"), {}, chqFont(9)),
                 DataText(4.0, y, w - 4.0, crs("ChequeSupplier"), {}, chqFont(9), TJustify::Right),
                 Text(0, y + 0.3, crs("Date"), chqFont(8, true)),
                 Text(1.0, y + 0.3, crs("Invoice #"), chqFont(8, true)),
                 Text(2.0, y + 0.3, crs("Description"), chqFont(8, true)),
                 Text(w - 3.0, y + 0.3, crs("Total"), chqFont(8, true), TJustify::Right, 0.95),
                 Text(w - 2.0, y + 0.3, crs("Discount"), chqFont(8, true), TJustify::Right, 0.95),
                 Text(w - 1.0, y + 0.3, crs("Paid"), chqFont(8, true), TJustify::Right, 1.0),
                 HLine(0, y + 0.47, w)})
            items.push_back(i);
    }
    l.bands.push_back(Band(TBandKind::Data, remittance ? 3.0 : 2.5, items, kChqHeader, crs("dbCheque")));
    if (remittance) {
        // The columns repeat the heading positions above and must move with them. The description
        // takes what is left between 2.0 and w - 3.0, which is why its width is w - 5.0.
        TLayoutBand det = Band(TBandKind::Data, 0.18,
                               {DataText(0, 0, 1.0, crs("InvDate"), {}, chqFont(8)),
                                DataText(1.0, 0, 1.0, crs("InvNo"), {}, chqFont(8)),
                                DataText(2.0, 0, w - 5.0, crs("InvDesc"), {}, chqFont(8)),
                                DataText(w - 3.0, 0, 0.95, crs("InvTotal"), kChqMoney, chqFont(8), TJustify::Right),
                                DataText(w - 2.0, 0, 0.95, crs("InvDiscount"), kChqMoney, chqFont(8), TJustify::Right),
                                DataText(w - 1.0, 0, 1.0, crs("InvPaid"), kChqMoney, chqFont(8), TJustify::Right)},
                               kChqDetails, crs("dbInvoice"));
        det.controller = crs("dbCheque");
        // Both sides of the link carry SEQ, so a cheque draws only the detail rows that
        // FillRemittance gave the same value.
        det.masterKeys = {crs("SEQ")};
        det.detailKeys = {crs("SEQ")};
        l.bands.push_back(det);
    }
    return l;
}

void declareChequeLayouts(LayoutRegistry &r)
{
    // What is registered is a function and not a finished layout, so the layout is built when that
    // function is called.
    r.add(kChequeLaserLayout, [] { return chequeLayout(kChequeLaserLayout, false); });
    r.add(kChequeRemittanceLayout, [] { return chequeLayout(kChequeRemittanceLayout, true); });
}

void ensureChequeLayouts()
{
    // The registry is shared by the process while runLayout comes here on each print, so the flag
    // keeps the layouts from being added twice. If the registration throws, call_once leaves the
    // flag unset and the next print tries again.
    static std::once_flag once;
    std::call_once(once, [] { declareChequeLayouts(LayoutRegistry::instance()); });
}

// Rows made here, read by the layouts under the connections' names.
class RowsSource : public TLayoutSource {
public:
    // The three arguments are parallel: value n of each row belongs to column n and must have type
    // n. Nothing here checks that, so runLayout has to keep its lists in step.
    RowsSource(QStringList columns, std::vector<db::FieldType> types, std::vector<QVariantList> rows)
        : columns_(std::move(columns)), types_(std::move(types)), rows_(std::move(rows))
    {
    }
    QStringList Columns() const override { return columns_; }
    db::FieldType ColumnType(int column) const override { return types_.at(size_t(column)); }
    // Goes back to the first row without dropping any, so the same rows can be read more than
    // once.
    void Restart() override { at_ = 0; }
    bool NextRow(QVariantList &row) override
    {
        if (at_ >= rows_.size())
            return false;
        row = rows_[at_++];
        return true;
    }

private:
    QStringList columns_;
    std::vector<db::FieldType> types_;
    std::vector<QVariantList> rows_;
    size_t at_ = 0;
};

// Reduces a full account to its account segment. The trim keeps padding from spoiling the equality
// tests in FillRemittance.
QString naturalAcct(const QString &acct) { return AccountOfAccount(acct).trimmed(); }

} // namespace

void SortChequesByPayee(std::vector<TChequeEntry> &cheques)
{
    // Names are compared without regard to case. The sort is stable, so several cheques to one
    // payee keep the order they were loaded in, which for a prepared batch is record order, and
    // their numbers then rise in that order.
    std::stable_sort(cheques.begin(), cheques.end(), [](const TChequeEntry &a, const TChequeEntry &b) {
        return a.name.toUpper() < b.name.toUpper();
    });
}

// Puts the cheque number into the bank's encoding line. The first run of CCCCCC is the slot:
// number "  1234" turns it into 001234. An encoding without the slot is used as it is, and a
// number that does not parse gives 000000. The result is cut to 30 characters.
QString ChequeMicr(const QString &encoding, const QString &number)
{
    QString line = encoding;
    const int at = line.indexOf(crs("CCCCCC"));
    if (at >= 0)
        line.replace(at, 6, QString::number(number.trimmed().toLongLong()).rightJustified(6, QLatin1Char('0')));
    return line.left(30);
}

TfrmChkPrn::TfrmChkPrn(TdmSys &sys, const QString &batch, bool reprint, TInstantCheque *instant, bool history)
    : sys_(sys), batch_(batch), reprint_(reprint), history_(history), instant_(instant), date_(QDate::currentDate())
{
    // An instant cheque has no batch, and history cheques bring their own dates, so only a
    // prepared batch looks up its date here. The date becomes the default offered in the number
    // dialog.
    if (!instant_ && !history_) {
        const QVariant d = sys_.MainCon()->scalar(crs("SELECT \"DATE\" FROM BATCHTTL WHERE BATCH = :B"), {{crs("B"), batch_}});
        // A null date can mean a missing batch or a batch without a date. The second query tells
        // them apart: the first is an error, the second keeps today's date.
        if (d.isNull() && sys_.MainCon()->row(crs("SELECT BATCH FROM BATCHTTL WHERE BATCH = :B"), {{crs("B"), batch_}}).isEmpty())
            throw EZarnException(6006, {215});
        if (d.toDate().isValid())
            date_ = d.toDate();
    }
}

TfrmChkPrn::~TfrmChkPrn()
{
    // An exception leaving a destructor would end the process, so it is dropped here. After a run
    // that ended through the guard in Run, bankTaken_ is already false and this call does nothing.
    try {
        releaseBank();
    } catch (...) {
    }
}

// Finds the account, locks its record, marks it in use and reads the next cheque number and the
// encoding line. The record number is kept because both the unlock and the update in NumberCheques
// address the account by it.
void TfrmChkPrn::takeBank(const QString &bank)
{
    bank_ = std::make_unique<db::Table>(sys_.MainCon(), crs("BANKLIST"));
    bank_->setIndexName(crs("PK_BANKNO"));
    bank_->open();
    if (!bank_->findKey({bank}))
        throw EZarnException(6006, {3107});
    bankRec_ = bank_->recordNumber();
    // Held for the whole run: another run on the account is refused here.
    try {
        sys_.MainCon()->lockRecord(bank_->tableName(), bankRec_);
    } catch (const db::RecordLockedError &) {
        sys_.RaiseRecordLocked(*bank_, std::current_exception());
    }
    // From here on releaseBank has a lock to give back; while this flag is false it returns at
    // once.
    bankTaken_ = true;
    // The record was first read before the lock was held, so another run may have moved CHECKNO
    // since. Reading it again under the lock keeps this run from starting on numbers already used.
    bank_->refresh();
    bank_->edit();
    (*bank_)[crs("INUSE")].setAsBoolean(true);
    bank_->post();
    // first_ keeps the number as found, while next_ moves as numbers are used. PrintRemittances
    // goes back to first_ when the user declines.
    next_ = first_ = int((*bank_)[crs("CHECKNO")].asFloat());
    encoding_ = (*bank_)[crs("BANKENCD")].asString();
}

void TfrmChkPrn::releaseBank()
{
    if (!bankTaken_)
        return;
    // Cleared before the work, so a second call, such as the one from the destructor, does not
    // write or unlock again.
    bankTaken_ = false;
    // The guard unlocks after the record is posted, so the next holder of the lock reads the new
    // CHECKNO. It also unlocks when the post throws.
    const auto unlock = qScopeGuard([this] { sys_.MainCon()->unlockRecord(bank_->tableName(), bankRec_); });
    // An edit may still be open if an earlier post failed, and it has to be dropped before a new
    // one is started.
    if (bank_->state() != db::DataSetState::Browse)
        bank_->cancel();
    bank_->edit();
    (*bank_)[crs("INUSE")].setAsBoolean(false);
    (*bank_)[crs("CHECKNO")].setAsFloat(next_);
    bank_->post();
}

bool TfrmChkPrn::Run(const QString &bankNo)
{
    // History only reads: no lock, no dialog and no new numbers. The bank lines and the encoding
    // come from the account with the lowest BANKNO, and with no account at all the encoding stays
    // empty.
    if (history_) {
        LoadCheques();
        if (cheques_.empty()) {
            chqSay(ui::MessageKind::Error, 6194);
            return false;
        }
        QVariantList first = sys_.MainCon()->row(crs("SELECT BANKNO FROM BANKLIST ORDER BY BANKNO"));
        bank_ = std::make_unique<db::Table>(sys_.MainCon(), crs("BANKLIST"));
        bank_->setIndexName(crs("PK_BANKNO"));
        bank_->open();
        if (!first.isEmpty())
            bank_->findKey({first.value(0)});
        encoding_ = bank_->isEmpty() ? QString() : (*bank_)[crs("BANKENCD")].asString();
        return print();
    }
    QString bank = bankNo;
    if (bank.isEmpty()) {
        QVariant picked;
        if (!PickRecordRes(sys_.MainCon(), crs("SELECT B.BANKNO, B.CSHACCT, B.BANKNAME FROM BANKLIST B WHERE 0=0"),
                           crs("Cheque Account"), crs("BANKNO"), picked, 0, {3107, 3108, 3109},
                           {crs("B.BANKNO"), crs("B.BANKNAME")}, {3107, 3109}))
            return false;
        bank = picked.toString();
    }
    // Done before the account is taken, so a refused batch leaves the bank record untouched. An
    // instant cheque has no prepared invoices to check.
    if (!instant_)
        chqRefuseInvoicesPaidElsewhere(*sys_.MainCon(), batch_);
    takeBank(bank);
    // Covers every way out from here, whether return or exception, so the account does not stay
    // locked after a cancelled or failed run.
    const auto release = qScopeGuard([this] { releaseBank(); });
    if (instant_) {
        // Handed back to the caller through the instant cheque, together with the number set
        // further down.
        instant_->cashAccount = (*bank_)[crs("CSHACCT")].asString();
        if (sys_.MainCon()->row(crs("SELECT ID FROM VEND WHERE ID = :I"), {{crs("I"), instant_->vendorID}}).isEmpty()) {
            chqSay(ui::MessageKind::Error, 6196);
            return false;
        }
    }
    // The number of cheques to be numbered, which the dialog needs to check the last number as
    // well as the first. The conditions must stay the same as those in LoadCheques, or the range
    // checked would not be the range used.
    int count = 1;
    if (!instant_)
        count = sys_.MainCon()
                    ->scalar(reprint_ ? crs("SELECT COUNT(*) FROM CHECKS WHERE BATCH = :B AND REPRINT IS TRUE AND \"MANUAL\" IS NOT TRUE")
                                      : crs("SELECT COUNT(*) FROM CHECKS WHERE BATCH = :B AND \"MANUAL\" IS NOT TRUE"),
                             {{crs("B"), batch_}})
                    .toInt();
    // The dialog works on a copy, so on cancel next_ still holds the number read from the account,
    // and releaseBank writes that same value back.
    int number = next_;
    if (!AskChequeNumberAndDate(number, date_, same_, prefix_, qMax(1, count)))
        return false;
    next_ = number;
    if (instant_) {
        instant_->chequeNumber = QString::number(next_);
        // The number used is taken: the account goes on after it.
        ++next_;
    } else {
        // Must come after next_ is set, because loading also numbers the cheques, starting from
        // next_.
        LoadCheques();
        if (cheques_.empty()) {
            chqSay(ui::MessageKind::Error, 6194);
            return false;
        }
    }
    return print();
}

bool TfrmChkPrn::print()
{
    // The LASERCKS setting is read below, so the system record is brought up to date first.
    sys_.Sys().refresh();
    if (instant_)
        printed_ = PrintRemittances();
    else if (!history_ && sys_.Sys()[crs("LASERCKS")].asBoolean() && (*bank_)[crs("LASERCKS")].asBoolean())
        printed_ = PrintLaserCheques();
    else if (history_ && !bank_->isEmpty() && sys_.Sys()[crs("LASERCKS")].asBoolean() &&
             (*bank_)[crs("LASERCKS")].asBoolean())
        printed_ = PrintLaserCheques();
    else
        printed_ = PrintRemittances();
    return printed_;
}

void TfrmChkPrn::LoadCheques()
{
    if (loaded_)
        return;
    // Set before any work, so a second call neither adds the cheques again nor gives them new
    // numbers.
    loaded_ = true;
    db::Connection &con = *sys_.MainCon();
    // Runs as the method leaves, when the loop has filled cheques_. The query below is declared
    // later and so is destroyed first, which means the updates in NumberCheques start after the
    // reading is over. Sorting has to come before numbering.
    const auto sortAndNumber = qScopeGuard([this] {
        SortChequesByPayee(cheques_);
        if (!history_)
            NumberCheques();
    });
    db::Query q(sys_.MainCon());
    if (history_)
        q.setSql(crs("SELECT ID, CustID, \"CHECK\", AMOUNT, \"DATE\", InvNumbers INVNUMBERS, 0 RECNO FROM ChecksHist "
                    "WHERE BATCH = :B AND \"MANUAL\" IS NOT TRUE"));
    else
        q.setSql(QStringLiteral("SELECT ID, CustID, \"CHECK\", AMOUNT, \"DATE\", INVNUMBERS, %1 RECNO FROM CHECKS "
                                "WHERE BATCH = :B AND \"MANUAL\" IS NOT TRUE%2 ORDER BY %1")
                     .arg(QLatin1String(db::RecNoColumn), reprint_ ? crs(" AND REPRINT IS TRUE") : QString()));
    q.setParam(crs("B"), batch_);
    q.open();
    for (; !q.eof(); q.next()) {
        TChequeEntry e;
        e.amount = q[crs("AMOUNT")].asMoney();
        const QString id = q[crs("ID")].asString(), cust = q[crs("CustID")].asString();
        // A payee counts as a customer only when ID is blank and CustID is not. If both are filled
        // the vendor wins, and if both are blank the lookup runs on vendors with a blank ID.
        e.customer = id.trimmed().isEmpty() && !cust.trimmed().isEmpty();
        e.payeeID = e.customer ? cust : id;
        const Payee p = chqPayeeOf(con, e.payeeID, e.customer);
        e.name = p.name;
        e.addr1 = p.addr1;
        e.addr2 = p.addr2;
        e.city = p.city;
        e.state = p.state;
        e.area = p.area;
        e.zipCode = p.zipCode;
        e.invoices = chqInvoiceList(q[crs("INVNUMBERS")].asString());
        // A history cheque is printed with the number and date it was issued with. A prepared one
        // keeps its record number instead, for NumberCheques to write to.
        if (history_) {
            e.number = q[crs("CHECK")].asString();
            e.date = q[crs("DATE")].asDate();
        } else {
            e.recNo = q[crs("RECNO")].asLargeInt();
        }
        cheques_.push_back(e);
    }
}

// Gives the sorted cheques their numbers and stores them on CHECKS and the account in one
// transaction. Starting at 500, three cheques get 500, 501 and 502 and the account goes on at 503.
// With one shared number all three get 500 and the account stays at 500.
void TfrmChkPrn::NumberCheques()
{
    db::Connection &con = *sys_.MainCon();
    db::Transaction tx(con);
    for (TChequeEntry &e : cheques_) {
        if (e.recNo == 0)
            continue;
        // Padded with blanks to the six characters of the column, so 500 is stored with three
        // blanks in front. FillRemittance trims it again for printing.
        e.number = QString::number(next_).rightJustified(6);
        e.date = date_;
        // Clearing REPRINT takes the cheque off the reprint list, so a later reprint picks it up
        // only if it is marked again.
        con.execute(QStringLiteral("UPDATE CHECKS SET \"CHECK\" = :C, \"DATE\" = :D, REPRINT = FALSE WHERE %1 = :R")
                        .arg(QLatin1String(db::RecNoColumn)),
                    {{crs("C"), e.number}, {crs("D"), date_}, {crs("R"), e.recNo}});
        if (!same_)
            ++next_;
    }
    // The account goes on after the numbers in the same unit: a run killed
    // after numbering never hands them out again.
    con.execute(QStringLiteral("UPDATE BANKLIST SET CHECKNO = :N WHERE %1 = :R").arg(QLatin1String(db::RecNoColumn)),
                {{crs("N"), next_}, {crs("R"), bankRec_}});
    tx.commit();
}

void TfrmChkPrn::FillRemittance()
{
    headers_.clear();
    details_.clear();
    db::Connection &con = *sys_.MainCon();
    // The prefix goes on only when the cheques share one number: prefix PC and number 500 print as
    // PC500. It affects the printed text alone, as the encoding line is built from the bare
    // number.
    const auto chequeText = [this](const QString &number) {
        return same_ ? prefix_ + number.trimmed() : number.trimmed();
    };
    if (instant_) {
        // An instant cheque has no stored invoices, so its advice is a single line made from the
        // description and the full amount. Header and line both carry SEQ 1, which is what joins
        // them in the layout.
        const Payee p = chqPayeeOf(con, instant_->vendorID, false);
        TRemitHeader h{p.name, p.addr1, p.addr2, p.city, p.state, p.area, p.zipCode, instant_->vendorID.trimmed(),
                       p.name, chequeText(instant_->chequeNumber), ChequeAmountText(instant_->amount.toDouble()),
                       ChequeMicr(encoding_, instant_->chequeNumber), date_, instant_->amount, false, 1, {}, {}, {}};
        headers_.push_back(h);
        details_.push_back({date_, {}, instant_->description.left(32), h.cheque, instant_->amount, {}, instant_->amount,
                            instant_->amount, 1});
        return;
    }
    sys_.Sys().refresh();
    // The three tax accounts are reduced the same way as the invoice lines below, so both sides
    // are compared on the account segment alone.
    const QString gst = naturalAcct(sys_.Sys()[crs("FEDTXACCT")].asString());
    const QString gstI = naturalAcct(sys_.Sys()[crs("FEDTXACCTI")].asString());
    const QString wh = naturalAcct(sys_.Sys()[crs("WHOLDTAXGL")].asString());
    for (size_t i = 0; i < cheques_.size(); ++i) {
        const TChequeEntry &e = cheques_[i];
        TRemitHeader h{e.name, e.addr1, e.addr2, e.city, e.state, e.area, e.zipCode, e.payeeID.trimmed(), e.name,
                       chequeText(e.number), ChequeAmountText(e.amount.toDouble()), ChequeMicr(encoding_, e.number),
                       e.date, e.amount, e.customer, int(i), {}, {}, {}};
        for (const QString &seq : e.invoices) {
            const QVariantList inv =
                con.row(crs("SELECT \"DATE\", INVNO, \"DESC\", AMT, DISCOUNT, PDTODAY, FullInv, REFERENCE FROM AP "
                           "WHERE INVSEQ = :S ORDER BY INVSEQ"),
                        {{crs("S"), seq}});
            // An invoice no longer in AP gets no advice line. The cheque total is not affected,
            // because it comes from the cheque and not from the sum of its lines.
            if (inv.isEmpty())
                continue;
            db::Money paid = db::Money::fromDouble(inv.value(5).toDouble());
            // For history the amount comes from what this batch recorded for the invoice and not
            // from PDTODAY on AP. Without a recorded row it prints as zero.
            if (history_) {
                const QVariantList hist = con.row(crs("SELECT PDToday FROM ChecksHistInvs WHERE Batch = :B AND InvSeq = :S"),
                                                  {{crs("B"), batch_}, {crs("S"), seq}});
                paid = hist.isEmpty() ? db::Money() : db::Money::fromDouble(hist.value(0).toDouble());
            }
            // The last value is the cheque's index, the same one given to its header above. It has
            // to match for the line to print under the right cheque.
            details_.push_back({inv.value(0).toDate(), inv.value(1).toString(), inv.value(2).toString().left(32), h.cheque,
                                db::Money::fromDouble(inv.value(3).toDouble()),
                                db::Money::fromDouble(inv.value(4).toDouble()), paid,
                                db::Money::fromDouble(inv.value(6).toDouble()), int(i)});
            db::Query lines(sys_.MainCon(), crs("SELECT ACCT, AMOUNT FROM APInvDet WHERE REF = :R"));
            lines.setParam(crs("R"), inv.value(7));
            lines.open();
            for (; !lines.eof(); lines.next()) {
                const QString acct = naturalAcct(lines[crs("ACCT")].asString());
                const db::Money a = lines[crs("AMOUNT")].asMoney();
                // Splits the invoice's distribution lines into tax, withholding and the rest. The
                // empty test matters because an unset tax account is also blank, and a line with a
                // blank account would otherwise count as tax.
                if (!acct.isEmpty() && (acct == gst || acct == gstI))
                    h.gst += a;
                else if (!acct.isEmpty() && acct == wh)
                    h.withholding += a;
                else
                    h.details += a;
            }
        }
        // Added only after the invoices are done, since h is copied into the list and later sums
        // would not reach the copy.
        headers_.push_back(h);
    }
}

void TfrmChkPrn::runLayout(const QString &name)
{
    ensureChequeLayouts();
    layout::TLayoutRun run(&sys_);
    // The output dialog opens on the printer.
    run.SetDestination(layout::TLayoutDestination::Dialog);
    run.SetDefaultMode(TPrintMode::pmPrinter);
    // Without an open account record the bank source is not connected at all, which can happen on
    // the history path when there are no accounts.
    if (bank_ && bank_->isActive() && !bank_->isEmpty())
        run.SetConnection(kChqBank, *bank_,
                          {{crs("BANKNAME"), crs("BankName")},
                           {crs("BANKBRANCH"), crs("BranchName")},
                           {crs("BANKADDR"), crs("Address")},
                           {crs("BANKCODE"), crs("RoutingCode")},
                           {crs("MICRCODE"), crs("MICRCode")}},
                          true);
    // This list, the rows below and the type list in SetConnection must agree place by place, all
    // 19 of them. Note that zip stands before state, in line with ToArea before ToState.
    const QStringList headerColumns{crs("ToCompanyName"), crs("ToAddress1"), crs("ToAddress2"), crs("ToCity"),
                                    crs("ToArea"), crs("ToState"), crs("ToZipCode"), crs("ChequeDate"),
                                    crs("ChequeSupplierID"), crs("ChequeSupplier"), crs("ChequeNumber"),
                                    crs("ChequeTotal"), crs("IsCust"), crs("ChequeTotalTxt"), crs("BankMICR"), crs("SEQ"),
                                    crs("DetailTotal"), crs("GSTContent"), crs("WithHoldingContent")};
    std::vector<QVariantList> headerRows, detailRows;
    for (const TRemitHeader &r : headers_)
        headerRows.push_back({r.company, r.addr1, r.addr2, r.city, r.zip, r.state, r.zipCode, r.date, r.id, r.supplier,
                              r.cheque, chqMoney(r.total), r.isCust, r.text, r.micr, r.seq, chqMoney(r.details), chqMoney(r.gst),
                              chqMoney(r.withholding)});
    // Eight places here, again in the same order as the rows and the types. SEQ comes last and is
    // the key that links a line to its cheque.
    const QStringList detailColumns{crs("InvDate"), crs("InvNo"), crs("InvDesc"), crs("InvTotal"), crs("InvDiscount"),
                                    crs("InvPaid"), crs("ChequeNumber"), crs("SEQ")};
    for (const TRemitDetail &d : details_)
        detailRows.push_back({d.invDate, d.invNo.trimmed(), d.invDesc, chqMoney(d.invTotal), chqMoney(d.discount),
                              chqMoney(d.invPaid), d.cheque, d.seq});
    using T = db::FieldType;
    run.SetConnection(kChqHeader, std::make_shared<RowsSource>(
                                   headerColumns,
                                   std::vector<T>{T::String, T::String, T::String, T::String, T::String, T::String,
                                                  T::String, T::Date, T::String, T::String, T::String, T::Money,
                                                  T::Boolean, T::String, T::String, T::Integer, T::Money, T::Money,
                                                  T::Money},
                                   std::move(headerRows)));
    run.SetConnection(kChqDetails, std::make_shared<RowsSource>(
                                    detailColumns,
                                    std::vector<T>{T::Date, T::String, T::String, T::Money, T::Money, T::Money,
                                                   T::String, T::Integer},
                                    std::move(detailRows)));
    run.Execute(name);
    // Takes the outcome from the run itself, because the user still decides in the output dialog.
    // This value becomes the result of Run, and for a batch it decides whether the batch is marked
    // as printed.
    printed_ = run.Printed();
}

bool TfrmChkPrn::PrintLaserCheques()
{
    if (!PrinterInstalled()) {
        chqSay(ui::MessageKind::Error, 6547);
        return false;
    }
    // The laser form prints what the remittance prints above its advice.
    FillRemittance();
    runLayout(kChequeLaserLayout);
    return printed_;
}

bool TfrmChkPrn::PrintRemittances()
{
    // History reprints go ahead without the question.
    if (!history_ && ui::showMessage(ui::MessageKind::Confirm, 9007, LoadZarnResString(9007),
                                     ui::Button::Yes | ui::Button::No) != ui::Button::Yes) {
        // Nothing printed: the run is not complete, nothing is marked and
        // the account keeps its number.
        chqSay(ui::MessageKind::Info, 5045);
        // releaseBank writes next_ to the account when Run leaves, so going back to first_
        // restores CHECKNO to what takeBank read. For an instant cheque this also undoes the step
        // past its number.
        next_ = first_;
        return false;
    }
    if (!PrinterInstalled()) {
        chqSay(ui::MessageKind::Error, 6547);
        return false;
    }
    printed_ = false;
    FillRemittance();
    runLayout(kChequeRemittanceLayout);
    return printed_;
}

// ---- number and date ---------------------------------------------------------------------------

TfrmCkNumDateDc::TfrmCkNumDateDc(int number, const QDate &date, int count, QWidget *parent)
    : QDialog(parent), count_(qMax(1, count))
{
    setObjectName(crs("frmCkNumDateDc"));
    setWindowTitle(crs("Cheque Number & Date"));
    edCheckNum = new QLineEdit(QString::number(number));
    // Only limits what can be typed. The real range depends on how many cheques follow, so OKClick
    // checks it.
    edCheckNum->setValidator(new QIntValidator(0, 999999999, edCheckNum));
    edCheckDate = new QLineEdit(date.toString(db::shortDateFormat()));
    ckSame = new QCheckBox(crs("Same Chq. Number :"));
    lblPrefix = new QLabel(crs("Prefix :"));
    edPrefix = new QLineEdit(crs("PC"));
    // The prefix has a meaning only for a shared number, so it stays hidden until that box is
    // ticked.
    lblPrefix->hide();
    edPrefix->hide();
    bbnOK = new QPushButton(LoadZarnResString(2000));
    bbnCancel = new QPushButton(LoadZarnResString(2001));
    bbnPick = new QPushButton(LoadZarnResString(2002));
    bbnHelp = new QPushButton(LoadZarnResString(2003));
    bbnHelp->setEnabled(false);
    bbnPick->setEnabled(false);
    for (auto [w, name] : {std::pair<QWidget *, const char *>{edCheckNum, "edCheckNum"}, {edCheckDate, "edCheckDate"},
                           {ckSame, "ckSame"}, {edPrefix, "edPrefix"}, {bbnOK, "bbnOK"}, {bbnCancel, "bbnCancel"},
                           {bbnPick, "bbnPick"}, {bbnHelp, "bbnHelp"}})
        w->setObjectName(QLatin1String(name));
    // Qt makes push buttons in a dialog auto-default, so Enter in a field would press one of them.
    // Turning that off leaves Enter without such an effect.
    for (QPushButton *b : {bbnOK, bbnCancel, bbnPick, bbnHelp})
        b->setAutoDefault(false);
    auto *form = new QFormLayout;
    form->addRow(crs("Cheque Number :"), edCheckNum);
    form->addRow(crs("Cheque Date :"), edCheckDate);
    form->addRow(ckSame);
    form->addRow(lblPrefix, edPrefix);
    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : {bbnOK, bbnCancel, bbnPick, bbnHelp})
        buttons->addWidget(b);
    auto *lay = new QVBoxLayout(this);
    lay->addLayout(form);
    lay->addLayout(buttons);
    connect(ckSame, &QCheckBox::toggled, this, [this](bool on) {
        lblPrefix->setVisible(on);
        edPrefix->setVisible(on);
    });
    // The calendar button serves only the date field, so it is enabled while that field has the
    // focus. Clicking it can move the focus to the button itself, and without the exception for
    // that case it would be disabled before the click took effect. Passing this as context ends
    // the connection when the dialog is destroyed.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) {
        if (now != bbnPick)
            bbnPick->setEnabled(now == edCheckDate);
    });
    connect(bbnPick, &QPushButton::clicked, this, [this] {
        const QDate d = PickCalendar2(edCheckDate->text());
        if (d.isValid())
            edCheckDate->setText(d.toString(db::shortDateFormat()));
    });
    connect(bbnOK, &QPushButton::clicked, this, [this] { OKClick(); });
    connect(bbnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Text that is no number gives 0, which OKClick refuses, so an accepted dialog returns at least 1.
int TfrmCkNumDateDc::Number() const { return edCheckNum->text().trimmed().toInt(); }

// Text that cannot be read as a date gives an invalid QDate, which is what OKClick tests for.
QDate TfrmCkNumDateDc::Date() const { return db::readShortDate(edCheckDate->text().trimmed()).value_or(QDate()); }

bool TfrmCkNumDateDc::OKClick()
{
    // Both checks throw before accept() is reached, so a bad date or number leaves the dialog open
    // for correction.
    return ui::runGuarded([&] {
        if (!Date().isValid())
            throw EZarnException(6023, {}, {db::shortDateFormat().toUpper()});
        bool ok = false;
        const qint64 n = edCheckNum->text().trimmed().toLongLong(&ok);
        // Every number of the run must fit the six characters of a cheque
        // number: cutting a longer one would repeat numbers.
        const qint64 last = ckSame->isChecked() ? n : n + count_ - 1;
        if (!ok || n < 1 || last > kLastChequeNumber)
            throw EZarnException(224, {}, {1, kLastChequeNumber});
        accept();
    });
}

bool AskChequeNumberAndDate(int &number, QDate &date, bool &same, QString &prefix, int count)
{
    // On cancel none of the caller's values change, which Run relies on for the date and the
    // account's number. The prefix is copied only with a shared number; otherwise it keeps what
    // the caller had.
    TfrmCkNumDateDc form(number, date, count, ui::dialogOwner());
    if (ui::prompter().runModal(form) != QDialog::Accepted)
        return false;
    number = form.Number();
    date = form.Date();
    same = form.ckSame->isChecked();
    if (same)
        prefix = form.edPrefix->text();
    return true;
}

// ---- entries -------------------------------------------------------------------------------------

bool ReprintChequeBatch(bool reprint, const QString &batch)
{
    TdmSys *sys = dmSys();
    if (!sys || batch.trimmed().isEmpty())
        return false;
    bool printed = false;
    ui::runGuarded([&] {
        // The run object lives only inside this block, so the account is released before the batch
        // is marked below. An exception leaves printed false.
        TfrmChkPrn run(*sys, batch, reprint);
        printed = run.Run();
    });
    // The mark is set only after a successful print. If it fails the user is told, but the result
    // is still true, because the cheques are already out.
    if (printed && !ledgers::MarkBatchPrinted(batch))
        chqSay(ui::MessageKind::Error, 6492, {253});
    return printed;
}

bool PrintChequeBatch(bool reprint, TInstantCheque *instant)
{
    TdmSys *sys = dmSys();
    if (!sys)
        return false;
    // An instant cheque belongs to no batch, so there is nothing to choose or mark. The caller
    // finds the number and cash account in the structure it passed in.
    if (instant) {
        bool printed = false;
        ui::runGuarded([&] {
            TfrmChkPrn run(*sys, {}, reprint, instant);
            printed = run.Run();
        });
        return printed;
    }
    const QString batch = ledgers::SelectBatch(crs("CK"), false, false);
    if (batch.isEmpty())
        return false;
    // First prints and reprints share this path; the flag only narrows the cheques to those marked
    // REPRINT.
    return ReprintChequeBatch(reprint, batch);
}

void ReprintRemittancesFromHistory()
{
    TdmSys *sys = dmSys();
    if (!sys)
        return;
    ui::runGuarded([&] {
        const QString batch = ExecuteDocPickRes(
            sys->MainCon(),
            crs("SELECT p.Batch, p.\"DESC\", p.Period, p.Total FROM PstdGLBatch p INNER JOIN ChecksHist c ON p.Batch = c.Batch "
               "WHERE 0=0"),
            crs("GROUP BY p.Batch, p.\"DESC\", p.Period, p.Total"), 215, 0, {3079, 3007, 3054, 3023}, {3079, 3007},
            {crs("p.Batch"), crs("p.\"DESC\"")}, crs("Batch"));
        if (batch.isEmpty())
            return;
        TfrmChkPrn run(*sys, batch, false, nullptr, true);
        // The result is not needed, since a batch from history is not marked as printed again.
        run.Run();
    });
}

} // namespace zarn::ap

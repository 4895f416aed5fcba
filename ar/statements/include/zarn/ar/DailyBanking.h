#pragma once
// The daily banking prints: the bank deposit slip (cash and cheques only)
// and the office banking list (every method) of one day's or one batch's
// posted payments, by batch and cash account with a total per payment
// method; and the reprint of a payment's receipt, posted or still in an
// unposted batch. Both only read. Card numbers print as their last four
// digits whatever an older row holds; typed batches and find texts are bound.

#include "zarn/db/Connection.h"
#include "zarn/db/Money.h"

#include <QDate>
#include <QDialog>
#include <QString>
#include <vector>

class QLineEdit;
class QPushButton;
class QCheckBox;
class QTableWidget;

namespace zarn {
class TdmSys;
}
namespace zarn::reportcontrols {
class TKvoRptRadioGroup;
}

namespace zarn::ar {

struct TSlipSelection {
    bool office = false; // every method; else cash and cheques only
    bool byBatch = false;
    QDate date = QDate::currentDate();
    QString batch; // as stored: upper-cased, right-justified to 8
};

// The batch as typed: trimmed, upper-cased, right-justified to 8.
QString SlipBatchText(const QString &typed);
// 6380 (4) for a day after today.
void CheckSlipDate(const QDate &date);
// 6006 (215) for a batch with no posted payment.
void CheckSlipBatch(db::Connection &con, const QString &batch);

struct TSlipHeader {
    QString batch, acct, acctDesc;
    QDate date;
    bool slip = true;
    db::Money total;
};
struct TSlipFooter {
    QString batch, type, acct;
    db::Money total;
};
struct TSlipLine {
    QString company, firstName, payMethod, acc, accName, name, expiry, receipt, batch, acct, displayName;
    bool business = false;
    db::Money amount;
};
struct TSlipAccountTotal {
    QString acct, acctDesc;
    db::Money amount;
};
struct TSlipData {
    std::vector<TSlipHeader> headers;
    std::vector<TSlipFooter> footers;
    std::vector<TSlipLine> lines;
    std::vector<TSlipAccountTotal> overall;
};

TSlipData BuildDepositSlip(TdmSys &sys, const TSlipSelection &s);
// 6547 without a printer; 6002 when nothing is selected. To `pdfPath`
// when given, else through the output dialog.
bool PrintDepositSlip(TdmSys &sys, const TSlipSelection &s, const QString &pdfPath = {});

class TfrmDepositSlipRave : public QDialog {
    Q_OBJECT
public:
    explicit TfrmDepositSlipRave(bool office, QWidget *parent = nullptr);
    ~TfrmDepositSlipRave() override;

    // The edits as typed, checked as the fields check them.
    void SetDateText(const QString &text);
    void SetBatchText(const QString &text);
    void PickBatch();
    void checkOK();
    TSlipSelection Selection() const { return sel_; }
    void bbnOKClick();

    reportcontrols::TKvoRptRadioGroup *rgPrintBy;
    QLineEdit *dbeDate, *dbeBatch;
    QPushButton *bbnOK, *bbnCancel, *bbnPick, *bbnHelp;

private:
    TSlipSelection sel_;
};

void ShowBankDepositSlip();
void ShowOfficeInfoSlip();

// ---- reprinted receipts ------------------------------------------------------------------

enum class TReceiptField { Id = 0, Customer, Doc, Receipt, Date, Reference };

struct TReceiptFind {
    QString text;
    TReceiptField findBy = TReceiptField::Customer;
    TReceiptField orderBy = TReceiptField::Customer;
    bool descending = false;
};

struct TReceiptRow {
    QString id, reference, invno, payMethod, receipt, type, source, company, oedt, dspPayMethod;
    QDate date;
    db::Money amount;
};

// Posted (BANKING) and unposted (PAYMENTS/PAYDET) payments, one row per
// allocation line. A find by date takes the short date format, else 6023.
std::vector<TReceiptRow> LoadReceiptRows(db::Connection &con, const TReceiptFind &find);
// 6006 (27) when the customer is gone; 6547 without a printer.
bool PrintReceiptRow(TdmSys &sys, const TReceiptRow &row, const QString &pdfPath = {});

class TfrmReprintReceipts : public QDialog {
    Q_OBJECT
public:
    explicit TfrmReprintReceipts(QWidget *parent = nullptr);

    void Reload();
    void bbnOKClick();
    const std::vector<TReceiptRow> &Rows() const { return rows_; }

    QLineEdit *edFind;
    QPushButton *bbnFind;
    reportcontrols::TKvoRptRadioGroup *rgFindBy, *rgOrderBy;
    QCheckBox *ckbDesc;
    QTableWidget *dbgPayments;
    QPushButton *bbnOK, *bbnCancel, *bbnHelp;

private:
    std::vector<TReceiptRow> rows_;
};

void ShowReprintReceipts();

} // namespace zarn::ar

#pragma once
// The cheque print run: the prepared cheques of a "CK" batch numbered from
// the chosen bank account's CHECKNO in payee-name order, dated, and printed
// as laser cheques ("AP_ChequeLaser", when Sys.LASERCKS and the account's
// LASERCKS are both set) or remittances ("AP_ChequeRemittance"); the same
// run prints an instant cheque, reprints the cheques marked for it and
// reprints remittances of posted batches from the cheque history.
//
// The bank account is taken for the run by its record lock (freed by the
// database when the program dies) as well as INUSE: a second run on the
// same account is refused with the locked-record message naming the holder,
// so two programs never hand out the same numbers. The account gets back the
// number after the last one used (an instant cheque too), or its unchanged
// number with "Same Chq. Number", in the unit that numbers the cheques, so
// a run killed after numbering never gives the numbers again. A run whose
// numbers would pass six digits is refused in the number dialog (224). A
// batch whose cheques list an invoice another cheque batch now pays is
// refused before anything is asked or numbered (17321).

#include "zarn/db/Money.h"
#include "zarn/db/Table.h"

#include <QDate>
#include <QDialog>
#include <QStringList>
#include <memory>
#include <vector>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace zarn {
class TdmSys;
}

namespace zarn::ap {

inline const QString kChequeLaserLayout = QStringLiteral("AP_ChequeLaser");
inline const QString kChequeRemittanceLayout = QStringLiteral("AP_ChequeRemittance");
// Cheque numbers are six characters wide.
inline constexpr int kLastChequeNumber = 999999;

struct TChequeEntry {
    QString payeeID;
    QString number;
    bool customer = false;
    QDate date;
    QString name;
    db::Money amount;
    QStringList invoices;
    QString addr1, addr2, city, state, area, zipCode;
    qint64 recNo = 0; // the CHECKS row; 0 for history entries
};

struct TInstantCheque {
    QString vendorID;
    db::Money amount;
    QString description;
    QString cashAccount;
    QString chequeNumber;
};

// The rows the layouts read (the aliases of the report connections).
struct TRemitHeader {
    QString company, addr1, addr2, city, state, zip, zipCode, id, supplier, cheque, text, micr;
    QDate date;
    db::Money total;
    bool isCust = false;
    int seq = 0;
    db::Money details, gst, withholding;
};
struct TRemitDetail {
    QDate invDate;
    QString invNo, invDesc, cheque;
    db::Money invTotal, discount, invPaid, fullInv;
    int seq = 0;
};

// Stable, case-ignoring order by payee name (ties keep their order).
void SortChequesByPayee(std::vector<TChequeEntry> &cheques);
// The encoding line with the cheque number in place of the first "CCCCCC"
// (zero-padded to six); unchanged without one; 30 characters kept.
QString ChequeMicr(const QString &encoding, const QString &number);

class TfrmChkPrn {
public:
    // A batch run (`instant` null), or an instant cheque.
    TfrmChkPrn(TdmSys &sys, const QString &batch, bool reprint, TInstantCheque *instant = nullptr,
               bool history = false);
    ~TfrmChkPrn();

    // The whole run; `bank` picks the account without the list when given.
    bool Run(const QString &bank = {});
    bool Printed() const { return printed_; }

    void LoadCheques();
    void NumberCheques();
    void FillRemittance();
    bool PrintLaserCheques();
    bool PrintRemittances();

    const std::vector<TChequeEntry> &Cheques() const { return cheques_; }
    const std::vector<TRemitHeader> &Headers() const { return headers_; }
    const std::vector<TRemitDetail> &Details() const { return details_; }
    int NextNumber() const { return next_; }

private:
    void takeBank(const QString &bank);
    void releaseBank();
    bool print();
    void runLayout(const QString &name);

    TdmSys &sys_;
    QString batch_;
    bool reprint_ = false, history_ = false;
    TInstantCheque *instant_ = nullptr;
    QDate date_;
    int next_ = 0, first_ = 0;
    bool same_ = false;
    QString prefix_;
    bool printed_ = false;
    bool loaded_ = false;
    std::unique_ptr<db::Table> bank_;
    qint64 bankRec_ = 0;
    bool bankTaken_ = false;
    QString encoding_;
    std::vector<TChequeEntry> cheques_;
    std::vector<TRemitHeader> headers_;
    std::vector<TRemitDetail> details_;
};

class TfrmCkNumDateDc : public QDialog {
    Q_OBJECT
public:
    // `count` cheques are to be numbered from the number given.
    TfrmCkNumDateDc(int number, const QDate &date, int count, QWidget *parent = nullptr);
    bool OKClick();
    int Number() const;
    QDate Date() const;

    QLineEdit *edCheckNum, *edCheckDate, *edPrefix;
    QCheckBox *ckSame;
    QLabel *lblPrefix;
    QPushButton *bbnOK, *bbnCancel, *bbnPick, *bbnHelp;

private:
    int count_ = 1;
};

bool AskChequeNumberAndDate(int &number, QDate &date, bool &same, QString &prefix, int count = 1);

bool PrintChequeBatch(bool reprint, TInstantCheque *instant);
bool ReprintChequeBatch(bool reprint, const QString &batch);
void ReprintRemittancesFromHistory();

} // namespace zarn::ap

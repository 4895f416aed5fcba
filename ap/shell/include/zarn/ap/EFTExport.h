#pragma once
// The bank payment files: one posted batch of electronic payments
// (EFTDetails) written for the bank's upload software, as the comma-separated
// Direct Link file (".txt") or the PC Banking file (".afi": header, payment
// and control records), then marked processed so the batch is not offered
// again.
//
// Contract: both files are single-byte Windows-1252 text, one record a line,
// each ended by CR LF, fields separated by commas and never quoted (commas
// are taken out of every text). Before anything is written every account of
// the batch must hold at least three digits (17300 names the first that does
// not); the file is written beside the chosen name and renamed into place
// inside the unit of work that marks the batch processed, and only while no
// other export has marked it meanwhile (17301): a refusal or failure leaves
// neither a file nor a mark.

#include "zarn/db/Connection.h"
#include "zarn/db/Money.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QStringList>
#include <vector>

namespace zarn::ap {

// The text without any comma.
QString StripCommas(const QString &text);
// StripCommas of the text, cut to its first `length` characters, then trimmed
// of blanks at both ends.
QString EFTField(const QString &text, int length);
// Only the characters "0" to "9" of the text, in order.
QString DigitsOnly(const QString &text);
// Whole cents, cut towards zero.
qint64 CurrencyToCents(db::Money amount);
// Exactly 11 characters: padded on the left with "0", or the rightmost 11.
QString FormatHashTotal(qint64 total);
// Adds the number formed by digits 3 to 13 of the account's digits; an
// account of fewer than three digits is refused (17300).
void AddAccountHash(qint64 &total, const QString &account);
// The text in Windows-1252; a character that code page lacks becomes "?".
QByteArray ToWindows1252(const QString &text);

// One payment of a batch as EFTDetails holds it.
struct TEFTPayment {
    QString batch, vendId, company, bankAcct, bankRef, smtPrt, smtRef;
    QDate posted;
    db::Money amount;
};

class TdmEFTtoBase {
public:
    explicit TdmEFTtoBase(db::ConnectionPtr con);
    virtual ~TdmEFTtoBase();
    TdmEFTtoBase(const TdmEFTtoBase &) = delete;
    TdmEFTtoBase &operator=(const TdmEFTtoBase &) = delete;

    // The batch to export; empty: Export offers the pick of unexported batches.
    QString Batch;

    // The whole export of one batch; true when the file was written and the
    // batch marked.
    bool Export();

    virtual QString GetFileExt() const = 0;
    virtual QString Filter() const = 0;
    // The chosen name with the extension appended unless it already ends so
    // (ignoring case): pay.csv becomes pay.csv.txt.
    QString FileNameFor(const QString &chosen) const;
    // Refuses a name the format cannot take; nothing is written before.
    virtual void CheckFileName(const QString &fileName) const;
    // The payments of the batch in the order of its index.
    std::vector<TEFTPayment> Payments() const;
    // The file's records, without line ends.
    virtual QStringList Records(const std::vector<TEFTPayment> &payments) const = 0;
    // Writes the file from the batch's payments and marks the batch.
    void WriteFile(const QString &fileName);

protected:
    db::ConnectionPtr con_;
};

class TdmEFTtoDirectLink : public TdmEFTtoBase {
public:
    using TdmEFTtoBase::TdmEFTtoBase;
    QString GetFileExt() const override;
    QString Filter() const override;
    QStringList Records(const std::vector<TEFTPayment> &payments) const override;
};

class TdmEFTtoPCBanking : public TdmEFTtoBase {
public:
    using TdmEFTtoBase::TdmEFTtoBase;
    QString GetFileExt() const override;
    QString Filter() const override;
    // At most eight characters with the extension.
    void CheckFileName(const QString &fileName) const override;
    QStringList Records(const std::vector<TEFTPayment> &payments) const override;
    // The day the header records; today unless a test sets it.
    QDate Today = QDate::currentDate();
};

// The main menu's two exports on the program's connection.
void ExportEFTDirectLink();
void ExportEFTPCBanking();

} // namespace zarn::ap

#pragma once
// Next document numbers. Every running program takes its numbers from the
// counters of the one Sys row: the row is put into edit under the two-second
// lock retry (which locks it against every other program), the counter is
// read and the next value stored. A counter at its limit hands the limit out
// once more and starts again at 1.
//
// Numbers are taken through a Sys table on one connection: the program's
// (MainCon) or, for a unit of work that writes inside a transaction, that
// transaction's own connection, because no other connection may write while
// it is open. Numbers that may ask the user (purchase orders, invoices, jobs)
// are best taken before the transaction begins.

#include "zarn/db/Connection.h"
#include "zarn/db/Money.h"

#include <QString>
#include <functional>
#include <memory>
#include <vector>

namespace zarn::db {
class Field;
class Table;
} // namespace zarn::db

namespace zarn {

class TdmSys;
enum class InvoiceRegister;

// A counter of Sys and its limit.
struct SysCounter {
    const char *field;
    double limit;
};

namespace counters {
inline constexpr SysCounter Quote{"OEQUOTE", 9999999};
inline constexpr SysCounter Order{"OEORDER", 9999999};
inline constexpr SysCounter Invoice{"OEINVOICE", 9999999};
inline constexpr SysCounter BackOrder{"OEBKORDER", 9999999};
inline constexpr SysCounter Credit{"OECREDIT", 9999999};
inline constexpr SysCounter PurchaseOrder{"IPPURCHORD", 99999999};
inline constexpr SysCounter Batch{"NEXTBATCH", 99999999};
inline constexpr SysCounter Reference{"REFERENCE", 999999};
inline constexpr SysCounter Customer{"CUSTOMER", 999999};
inline constexpr SysCounter App{"NEXTAPPNUM", 999999};
inline constexpr SysCounter Receipt{"NXTRECEIPT", 9999999};
inline constexpr SysCounter Job{"NEXTJOBNUM", 999999};
// Booking IDs are 6 characters wide: a seventh digit would be cut off and
// repeat an earlier number, so the counter restarts after 999999.
inline constexpr SysCounter Booking{"NEXTBOOKID", 999999};
inline constexpr SysCounter Cut{"NEXTCUT", 999999999};
inline constexpr SysCounter Group{"NEXTGROUP", 9999999999999};
inline constexpr SysCounter Vendor{"VENDOR", 999999};
inline constexpr SysCounter Kit{"NEXTKIT", 999999999999999};
inline constexpr SysCounter Item{"IPITEMNO", 999999999999999};
inline constexpr SysCounter SubGroup{"IPSUBGRPNO", 99999999999999};
inline constexpr SysCounter GLReference{"NEXTGLREF", 9999999999999};
inline constexpr SysCounter Reserve{"IPRESERVE", 9999999};
// Order factors are keyed by a 32-bit FactorID.
inline constexpr SysCounter FactorID{"NEXTFACTOR", 2147483647};
inline constexpr int CPIDLimit = 32767; // NEXTCP, a 16-bit counter
} // namespace counters

// `value` without decimals, right-justified with blanks to `len` characters
// (a longer text keeps its first `len`).
QString NumberText(double value, int len);
// Whether an invoice number is taken: a COUNT over the document headers by
// their key (:P the number right-justified to the key, :V as typed), so the
// answer does not grow with the history.
extern const char *const InvoiceNumberTakenSql;

class TSysNumbers {
public:
    // Through the data module's Sys table on the program connection.
    explicit TSysNumbers(TdmSys &dm);
    // Through a Sys table of its own on `con` (a transaction's connection).
    explicit TSysNumbers(db::ConnectionPtr con);
    ~TSysNumbers();
    TSysNumbers(TSysNumbers &&) noexcept;
    TSysNumbers(const TSysNumbers &) = delete;
    TSysNumbers &operator=(const TSysNumbers &) = delete;

    const db::ConnectionPtr &connection() const { return con_; }

    // Puts Sys into edit, retrying for 2 seconds; then EZarnException 6034
    // naming Sys.
    void LockSys();
    // The value the counter held (0 when empty); stores the next one, or 1
    // when the value has reached `max`. A failure leaves the counter as it
    // was and Sys out of edit.
    double TakeSysNumber(const QString &field, double max);
    // `count` numbers of the counter in the order TakeSysNumber would hand
    // them out: one statement for the whole block, or one by one when the
    // block would pass `max` or the row cannot be stepped on at once.
    std::vector<double> TakeSysNumbers(const QString &field, double max, int count);

    // Text of the length asked for, or of the field's declared size written
    // into a field of a record being edited.
    QString NextQuoteNumber(int len);
    void SetNextQuoteNumber(db::Field &field);
    QString NextOrderNumber(int len);
    void SetNextOrderNumber(db::Field &field);
    QString NextBackOrderNumber(int len);
    void SetNextBackOrderNumber(db::Field &field);
    QString NextCreditNumber(int len);
    void SetNextCreditNumber(db::Field &field);
    QString NextBatchNumber(int len);
    void SetNextBatchNumber(db::Field &field);
    QString NextReference(int len);
    // `count` references in the order NextReference would hand them out,
    // taken as a block.
    std::vector<QString> NextReferences(int len, int count);
    void SetNextReference(db::Field &field);
    QString NextCustomerNumber(int len);
    void SetNextCustomerNumber(db::Field &field);
    QString NextSubGroupNumber(int len);
    void SetNextSubGroupNumber(db::Field &field);
    void SetNextAppNumber(db::Field &field);
    void SetNextReceiptNumber(db::Field &field);
    void SetNextVendorNumber(db::Field &field);
    void SetNextKitNumber(db::Field &field);
    void SetNextItemNumber(db::Field &field);
    // Six characters wide.
    QString NextBookingID();

    // Numbers, not texts.
    double NextCutNumber();
    void SetNextCutNumber(db::Field &field);
    void SetNextGroupNumber(db::Field &field);
    void SetNextReserveNumber(db::Field &field);
    db::Money NextGLReference();
    // `count` references for the lines of one posting, taken as a block.
    std::vector<db::Money> NextGLReferences(int count);
    // The next NEXTGLREF written into `field` as money.
    void SetNextGLReference(db::Field &field);

    // Unlike the others it hands out the value it stores: 1 after an empty
    // counter, 0 or 32767, else the counter + 1. Written into `field` too.
    int NextCPID(db::Field &field);

    // Typed by hand unless AUTOGPONO / AUTOGINVNO / GENJOBNO is set; a typed
    // number already in use is refused with message 6004 and asked again, an
    // automatic one simply takes the next counter value.
    QString NextPONumber(int len);
    void SetNextPONumber(db::Field &field);
    QString NextInvoiceNumber(int len);
    // The same, the dialog checking the register given (the posting library
    // asks against the order documents' invoices).
    QString NextInvoiceNumber(int len, InvoiceRegister reg);
    void SetNextInvoiceNumber(db::Field &field);
    void SetNextJobNumber(db::Field &field);

    // The next RecordNo for a new line of the document: its highest + 1, or 1.
    double NextLineRecordNo(const QString &type, const QString &number);
    // The next FactorID from the NEXTFACTOR counter, taken under the Sys
    // row's lock so that two programs never take one number; never below the
    // highest FactorID of ItemFactors + 1 (rows written without the counter).
    qint64 NextFactorID();

private:
    db::Table &sys();
    bool sysFlag(const char *field);
    QString takeText(const SysCounter &c, int len);
    double take(const SysCounter &c);
    // The counter edited under the record-lock retry: `handOut` turns what it
    // held into the number handed out; the next one is stored.
    double takeLocked(const QString &field, double max, const std::function<double(double)> &handOut);
    bool exists(const QString &sql, const QString &value);
    // Takes counters or typed numbers until one is not in use.
    QString nextUnused(bool automatic, const SysCounter &c, int len, int wordNumber,
                       const std::function<QString()> &ask, const std::function<bool(const QString &)> &inUse);

    db::ConnectionPtr con_;
    db::Table *sys_ = nullptr;
    std::unique_ptr<db::Table> ownSys_;
};

// Numbers through the program's data module (dmSys()).
TSysNumbers SysNumbers();

} // namespace zarn

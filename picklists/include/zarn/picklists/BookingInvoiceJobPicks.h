#pragma once
// Picks of a contractor's booking (customer and prospect bookings with their
// booked hours), an open receivables invoice of one customer, and a job.

#include "zarn/common/TypeSet.h"
#include "zarn/picklists/DocPickBase.h"

namespace zarn::picklists {

enum class TBookingPickOp { boHidePaid, boNotInAPBatch };
using TBookingPickOps = TypeSet<TBookingPickOp, 2>;

enum class TARInvoiceOp { aoIncZeroBal, aoIncCredits };
using TARInvoiceOps = TypeSet<TARInvoiceOp, 2>;

// A booking of a customer or a prospect; with a vendor, only that
// contractor's bookings, without the vendor columns.
class TfrmPickBooking : public TDocPickBase {
    Q_OBJECT
public:
    TfrmPickBooking(db::ConnectionPtr conn, TBookingPickOps ops, const QString &vendID);
    QString GetBookingID() const { return FieldText(QStringLiteral("ID")); }

protected:
    void SetUpColumns() override;
    void SetSQL() override;

private:
    int shift() const { return vendID_.isEmpty() ? 0 : 2; }
    TBookingPickOps ops_;
    QString vendID_;
};

// An invoice of one customer; without options only those with a balance and
// a positive amount.
class TfrmPickARInvoice : public TDocPickBase {
    Q_OBJECT
public:
    TfrmPickARInvoice(db::ConnectionPtr conn, TARInvoiceOps ops, const QString &custID, const QString &entity);
    QString GetInvNo() const { return FieldText(QStringLiteral("InvNo")); }
    QString GetDocType() const { return FieldText(QStringLiteral("OEDt")); }

protected:
    void SetUpColumns() override;
    void SetSQL() override;

private:
    TARInvoiceOps ops_;
    QString custID_;
    QString entity_;
};

class TfrmPickJob : public TDocPickBase {
    Q_OBJECT
public:
    explicit TfrmPickJob(db::ConnectionPtr conn) : TDocPickBase(std::move(conn)) {}
    QString GetJobNo() const { return FieldText(QStringLiteral("JobNo")); }

protected:
    void SetUpColumns() override;
    void SetSQL() override;
};

// ID is emptied first, then set to the picked booking's ID.
bool CallPickBooking(const db::ConnectionPtr &conn, TBookingPickOps ops, const QString &vendID, QString &id);
// InvNo and DocType are emptied first; DocType is the type letter of the
// order document behind the invoice.
bool CallARInvoicePick(const db::ConnectionPtr &conn, TARInvoiceOps ops, const QString &custID,
                       const QString &entity, QString &invNo, QString &docType);
bool CallPickJobNo(const db::ConnectionPtr &conn, QString &jobNo);

} // namespace zarn::picklists

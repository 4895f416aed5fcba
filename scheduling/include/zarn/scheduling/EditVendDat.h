#pragma once
// The data form of one contractor schedule: never shown, it holds the current
// contractor, that contractor's down time and the scheduler day, for the
// dialogs its schedule editor opens. It reads what it needs of its owner (the
// editor) through TVendDatOwner.

#include "zarn/db/Connection.h"
#include "zarn/db/Query.h"
#include "zarn/db/Table.h"
#include "zarn/scheduling/SchUtil.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace zarn::scheduling {

// What a schedule editor tells its data form when the contractor list
// opens; a form without an owner takes these defaults.
class TVendDatOwner {
public:
    virtual ~TVendDatOwner() = default;
    enum Choice { ByID = 0, ByCompany = 1 };
    virtual Choice OrderChoice() const { return ByCompany; }
    virtual Choice FindByChoice() const { return ByCompany; }
    virtual QString FindText() const { return {}; }
    // Empty: any area / any discipline.
    virtual QStringList AreaFilter() const { return {}; }
    virtual QStringList DisciplineFilter() const { return {}; }
    // The modal editor's contractor (empty for the contractor schedule editor).
    virtual QString EditorContractorID() const { return {}; }
    // The current contractor's company, told on every move of the
    // contractor list unless the form is loading.
    virtual void ShowContractor(const QString &company) { (void)company; }
};

// One booking row, as the booking dialog saves it.
struct TBooking {
    QString ID; // empty for a new booking: it is numbered inside its post
    QString VendID, CustID, ProspectID;
    QDate BegDate, EndDate;
    int StartTime = 0, FinishTime = 0; // minutes after midnight
    QString ToDo, Note, OEInv, OEDT;
    bool Confirmed = false, PaidFor = false;
    bool operator==(const TBooking &) const = default;
};

// The activity row a post writes with the booking (none when TransCode is
// empty).
struct TBookingActivity {
    QString TransCode, Desc;
};

class TfrmEditVendDat {
public:
    // On the program's connection unless one is given.
    explicit TfrmEditVendDat(TVendDatOwner *owner = nullptr, db::ConnectionPtr con = {});
    ~TfrmEditVendDat();
    TfrmEditVendDat(const TfrmEditVendDat &) = delete;
    TfrmEditVendDat &operator=(const TfrmEditVendDat &) = delete;

    const db::ConnectionPtr &MainCon() const { return con_; }
    TVendDatOwner *owner() const { return owner_; }

    // The scheduler day of the system settings, the default day when unset.
    Minutes DayStart = DefaultDayStart;
    Minutes DayFinish = DefaultDayFinish;
    Minutes TimeStep = DefaultTimeStep;

    // The contractors the owner lists: active contractors, generic or real
    // as the system's NewInvLayers says (the Scheduler program lists both),
    // found by the owner's find text, within its areas and disciplines.
    void OpenContractors();
    db::Query &qryVend() { return *qryVend_; }
    bool SchedulerProgram = false;

    // Makes the contractor with that ID (any letter case) current; false,
    // leaving the current one, when no contractor has it.
    bool LocateContractor(const QString &id);
    const QString &ContractorID() const { return contractorID_; }
    const QString &ContractorCompany() const { return contractorCompany_; }

    // The current contractor's down-time rows, by contractor.
    db::Table &tblVdowntm() { return *vdowntm_; }

    // The system setting "Show Notes :" (SDBKFMMORE) the booking dialog reads.
    bool NotesSetting = false;
    // While loading, a move of the contractor list tells the owner nothing;
    // the schedule editors set it around every rebuild of their grids.
    bool Loading = false;
    void SetLoading(bool value) { Loading = value; }

    // The look-ups of the schedule, each opened when first asked for.
    // The current contractor's bookings, with the calculated SALESPERSON,
    // SHIPTO1..SHIPTO6, JobNo and Completed of the linked document. Read
    // only: a booking is written through PostBooking alone.
    db::Table &tblBooking();
    // Customers and prospects by company; CONTACT and ADDRESS calculated.
    db::Table &tblCust();
    db::Table &tblProspect();
    // The customer and the prospect of the current booking.
    db::Table &tblCustB();
    db::Table &tblProspectB();
    // Document lines by document, with the calculated QTY.
    db::Table &tblOEDet();
    // The activity log by booking; a new row is dated now and signed by
    // the signed-on user.
    db::Table &tblBookingAct();
    // One booking by its ID.
    db::Table &tblBookingLook();
    db::Table &tblArea();
    // The disciplines the editor's filter offers (neither "Accounts
    // Payable" nor the installers' own).
    db::Table &tblDiscpl();

    // The main and secondary products that the current booking's
    // contractor lays at its begin date and start, from its document's
    // lines, one "Item # : ..." entry a line.
    void GetBookingProducts(QString &mainProducts, QString &secondaryProducts);
    void GetBookingProducts(const TBooking &booking, QString &mainProducts, QString &secondaryProducts) const;

    // The booking as stored, or nothing.
    std::optional<TBooking> ReadBooking(const QString &id) const;
    // The critical-path stages posting `row` completes, in the order they
    // run: for an order, its open booking stage (system event 7), then its
    // open confirmation stage (system event 8) when the post confirms a
    // booking that was not confirmed (`before` is the booking as it was
    // read; null for a new one).
    std::vector<int> BookingStages(const TBooking &row, const TBooking *before) const;
    // Posts a new booking (`before` null; row.ID then receives its number)
    // or a change of `before`, with `activity` and the stages of its order,
    // as one unit of work on a second connection. The stages are collected
    // first (their delay questions asked before anything is written); inside
    // the unit the contractor is claimed, the days are tested again for
    // clashes, a change is written only over the row as it was read and the
    // stages only while still open. True when committed; otherwise the
    // reason was shown and nothing was written. `alsoWrite` runs inside the
    // unit after the booking row (the posted row, numbered), for the rows a
    // booking carries with it: the document's note, its laid lines.
    using TAlsoWrite = std::function<void(const db::ConnectionPtr &tran, const TBooking &posted)>;
    bool PostBooking(TBooking &row, const TBooking *before = nullptr, const TBookingActivity &activity = {},
                     const TAlsoWrite &alsoWrite = {});

    // Moves the booking to history in one transaction on a second connection
    // (the signed-on user's "Booking deleted" row with it); true when
    // committed, false when no such booking is live. A failure rolls back,
    // leaving the booking live, and is passed on.
    bool MoveBookingToHistory(const QString &id);

private:
    db::Table &lookup(std::unique_ptr<db::Table> &table, const QString &name, const QString &index,
                      const std::function<void(db::Table &)> &setUp = {});
    void rangeToContractor(db::Table &table);

    TVendDatOwner *owner_;
    db::ConnectionPtr con_;
    QString contractorID_, contractorCompany_;
    std::unique_ptr<db::Table> vdowntm_;
    std::unique_ptr<db::Query> qryVend_;
    std::unique_ptr<db::Table> booking_, cust_, prospect_, custB_, prospectB_, oeDet_, bookingAct_, bookingLook_, area_,
        discpl_;
};

// A customer as the pick list names it: a business by its company, a
// household by title, first name and company (surname); blanks left out.
QString CustomerContact(bool business, const QString &title, const QString &firstName, const QString &company);
// The non-empty address lines and city, joined by single blanks.
QString CustomerAddress(const QString &addr1, const QString &addr2, const QString &city);

// The clash tests for the data form's current contractor.
bool CheckBookingClash(int start, int finish, QString &message, const QDate &begin, const QDate &end,
                       const QString &ownID, TfrmEditVendDat &form);
bool CheckDownTimeClash(int start, int finish, QString &message, const QDate &begin, const QDate &end,
                        const QString &ownID, TfrmEditVendDat &form);
bool LocateContractor(const QString &id, TfrmEditVendDat &form);

} // namespace zarn::scheduling

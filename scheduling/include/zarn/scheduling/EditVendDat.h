#pragma once
// The data form of one contractor schedule: never shown, it holds the current
// contractor, that contractor's down time and the scheduler day, for the
// dialogs its schedule editor opens. It reads what it needs of its owner (the
// editor) through TVendDatOwner.

#include "zarn/db/Connection.h"
#include "zarn/db/Query.h"
#include "zarn/db/Table.h"
#include "zarn/scheduling/SchUtil.h"

#include <QString>
#include <QStringList>
#include <memory>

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

    // Moves the booking to history in one transaction on a second connection
    // (the signed-on user's "Booking deleted" row with it); true when
    // committed, false when no such booking is live. A failure rolls back,
    // leaving the booking live, and is passed on.
    bool MoveBookingToHistory(const QString &id);

private:
    TVendDatOwner *owner_;
    db::ConnectionPtr con_;
    QString contractorID_, contractorCompany_;
    std::unique_ptr<db::Table> vdowntm_;
    std::unique_ptr<db::Query> qryVend_;
};

// The clash tests for the data form's current contractor.
bool CheckBookingClash(int start, int finish, QString &message, const QDate &begin, const QDate &end,
                       const QString &ownID, TfrmEditVendDat &form);
bool CheckDownTimeClash(int start, int finish, QString &message, const QDate &begin, const QDate &end,
                        const QString &ownID, TfrmEditVendDat &form);
bool LocateContractor(const QString &id, TfrmEditVendDat &form);

} // namespace zarn::scheduling

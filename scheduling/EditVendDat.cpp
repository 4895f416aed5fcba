#include "zarn/scheduling/EditVendDat.h"

#include "zarn/base/ModuleStart.h"
#include "zarn/db/Transaction.h"
#include "zarn/orders/DocumentDependants.h"

namespace zarn::scheduling {

TfrmEditVendDat::TfrmEditVendDat(TVendDatOwner *owner, db::ConnectionPtr con)
    : owner_(owner), con_(ProgramConnection(con))
{
    const QVariantList day = con_->row(QStringLiteral("SELECT SDSTIME, SDFTIME, SDINTERVAL FROM Sys"));
    if (day.size() == 3) {
        if (day.at(0).toInt() > 0)
            DayStart = Minutes(day.at(0).toInt());
        if (day.at(1).toInt() > 0)
            DayFinish = Minutes(day.at(1).toInt());
        if (day.at(2).toInt() > 0)
            TimeStep = Minutes(day.at(2).toInt());
    }
    vdowntm_ = std::make_unique<db::Table>(con_, QStringLiteral("Vdowntm"));
    vdowntm_->setIndexName(QStringLiteral("FK_VendID"));
}

TfrmEditVendDat::~TfrmEditVendDat() = default;

bool TfrmEditVendDat::LocateContractor(const QString &id)
{
    const QVariantList row = con_->row(QStringLiteral("SELECT ID, COMPANY FROM Vend WHERE UPPER(ID) = UPPER(:I) "
                                                      "AND CONTRACTOR IS TRUE"),
                                       {{QStringLiteral("I"), id}});
    if (row.isEmpty())
        return false;
    contractorID_ = row.at(0).toString();
    contractorCompany_ = row.at(1).toString();
    if (vdowntm_->isActive())
        vdowntm_->close();
    vdowntm_->setRange({contractorID_}, {contractorID_});
    vdowntm_->open();
    return true;
}

bool TfrmEditVendDat::MoveBookingToHistory(const QString &id)
{
    const db::ConnectionPtr tran = con_->clone();
    db::Transaction tx(*tran);
    if (!orders::MoveBookingToHistory(*tran, id, CurrentModuleUser().userName)) {
        tx.rollback();
        return false;
    }
    tx.commit();
    return true;
}

bool CheckBookingClash(int start, int finish, QString &message, const QDate &begin, const QDate &end,
                       const QString &ownID, TfrmEditVendDat &form)
{
    return VendorBookingClash(start, finish, message, begin, end, ownID, form.ContractorID(), form.MainCon());
}

bool CheckDownTimeClash(int start, int finish, QString &message, const QDate &begin, const QDate &end,
                        const QString &ownID, TfrmEditVendDat &form)
{
    return VendorDownTimeClash(start, finish, message, begin, end, ownID, form.ContractorID(), form.MainCon());
}

bool LocateContractor(const QString &id, TfrmEditVendDat &form)
{
    return form.LocateContractor(id);
}

} // namespace zarn::scheduling

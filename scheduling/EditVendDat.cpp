#include "zarn/scheduling/EditVendDat.h"

#include "zarn/base/ModuleStart.h"
#include "zarn/db/SqlTranslator.h"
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

void TfrmEditVendDat::OpenContractors()
{
    static const TVendDatOwner defaults;
    const TVendDatOwner &o = owner_ ? *owner_ : defaults;
    db::Params params;
    QStringList sql{QStringLiteral("SELECT ID, Company, Addr1, Addr2, City, State, Zip, FedID, Contact, Phone, Fax, "
                                   "Discipline, OneTime, Acct, IndividRep, AltPhone, AcnNumber, Color, Email, Contractor, "
                                   "GenericContractor, Notes, %1 AS SortFld")
                        .arg(o.OrderChoice() == TVendDatOwner::ByID ? QStringLiteral("UPPER(ID)")
                                                                    : QStringLiteral("UPPER(Company)")),
                    QStringLiteral("FROM Vend"), QStringLiteral("WHERE Contractor IS TRUE"),
                    QStringLiteral("AND Inactive IS NOT TRUE")};
    const int layers = con_->scalar(QStringLiteral("SELECT NewInvLayers FROM Sys")).toInt();
    if (!SchedulerProgram && (layers == 1 || layers == 2)) {
        const QString kind = layers == 1 ? QStringLiteral("GenericContractor IS TRUE")
                                         : QStringLiteral("GenericContractor IS NOT TRUE");
        const QString own = o.EditorContractorID();
        if (!own.isEmpty()) {
            sql << QStringLiteral("AND ((%1) OR (ID = :OWN))").arg(kind);
            params.insert(QStringLiteral("OWN"), own);
        } else {
            sql << QStringLiteral("AND ") + kind;
        }
    }
    const QString find = o.FindText().trimmed().toUpper();
    if (!find.isEmpty()) {
        sql << QStringLiteral("AND UPPER(%1) LIKE :FIND")
                   .arg(o.FindByChoice() == TVendDatOwner::ByID ? QStringLiteral("ID") : QStringLiteral("Company"));
        params.insert(QStringLiteral("FIND"), db::likeContains(find));
    }
    if (const QStringList d = o.DisciplineFilter(); !d.isEmpty())
        sql << QStringLiteral("AND Discipline IN (%1)").arg(db::boundList(d, QStringLiteral("DSC"), params));
    if (const QStringList a = o.AreaFilter(); !a.isEmpty())
        sql << QStringLiteral("AND Zip IN (%1)").arg(db::boundList(a, QStringLiteral("AREA"), params));
    sql << QStringLiteral("ORDER BY SortFld");
    qryVend_ = std::make_unique<db::Query>(con_);
    qryVend_->setSql(sql);
    for (auto it = params.cbegin(); it != params.cend(); ++it)
        qryVend_->setParam(it.key(), it.value());
    qryVend_->open();
}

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

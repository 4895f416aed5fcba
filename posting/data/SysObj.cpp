/*
 * Keeps the Sys settings row open for a posting's life and answers settings from it. The
 * constructor opens the table and then works out the quantity and price formats once, while number
 * and flag go back to the open table at each call.
 */
#include "zarn/posting/SysObj.h"

#include "zarn/base/TblSys.h"

namespace zarn::posting {

// The tables are built from con_ because con has been moved from by then, so con_ must be declared
// ahead of them.
TdmSys::TdmSys(db::ConnectionPtr con)
    : con_(std::move(con)), tblSys_(std::make_unique<db::Table>(con_, QStringLiteral("Sys"))),
      tblPeriods_(std::make_unique<db::Table>(con_, QStringLiteral("Periods")))
{
    tblPeriods_->setIndexName(QStringLiteral("PK_PERIOD"));
    tblSys_->open();
    // Must follow open, as it reads fields of the row.
    tblSys_AfterOpen();
}

TdmSys::~TdmSys()
{
    tblSys_->close();
    tblPeriods_->close();
}

void TdmSys::tblSys_AfterOpen()
{
    // The program that loaded the library keeps its own date format.
    RunSysOpenRules(*tblSys_, {.setProcessDateFormat = false, .multiAcctRetrySeconds = 5});
    // A negative setting counts as 0: for QTYDEC -1, DecimalPicture gets 0.
    qtyFormat_ = DecimalPicture(qMax(0, number("QTYDEC")));
    priceFormat_ = DecimalPicture(qMax(0, number("PRCDEC")));
}

int TdmSys::number(const char *field) const
{
    return (*tblSys_)[QLatin1String(field)].asInteger();
}

bool TdmSys::flag(const char *field) const
{
    return (*tblSys_)[QLatin1String(field)].asBoolean();
}

int TdmSys::GetAcctLen() const { return number("ACCTLEN"); }
int TdmSys::GetAcctPos() const { return number("ACCTPOS"); }
int TdmSys::CstCtrLen() const { return number("CSTCTRLEN"); }
int TdmSys::GetCstCtrPos() const { return number("CSTCTRPOS"); }
int TdmSys::EntLen() const { return number("ENTLEN"); }
int TdmSys::EntPos() const { return number("ENTPOS"); }
bool TdmSys::GetEntity1st() const { return flag("ENTITY1ST"); }
bool TdmSys::MultiAcct() const { return flag("MULTIACCT"); }
bool TdmSys::MultiLoc() const { return flag("MULTILOC"); }

QChar TdmSys::AcctSeparator() const
{
    const QString mask = (*tblSys_)[QStringLiteral("MASKCHAR")].asString();
    // A mask of "-/" gives '-', an empty one the null QChar, since at(0) needs a character.
    return mask.isEmpty() ? QChar() : mask.at(0);
}

QString TdmSys::NextTempTableName()
{
    return NextProcessTempTableName();
}

QString TdmSys::GetPriceDisplayFormat() const
{
    return PriceDisplayFormat(priceFormat_);
}

} // namespace zarn::posting

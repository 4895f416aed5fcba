/*
 * Reduces the cheque table to six flags in one pass, sorting each cheque as void, manual or
 * prepared and stopping once all six are true.
 */
#include "zarn/ap/ChkChk.h"

#include "zarn/base/TblSys.h"
#include "zarn/db/Query.h"

namespace zarn::ap {

ChequeStatus GetChequeStatus()
{
    TdmSys *dm = dmSys();
    if (!dm || !dm->MainCon())
        return {};
    return GetChequeStatus(*dm->MainCon());
}

ChequeStatus GetChequeStatus(db::Connection &con)
{
    ChequeStatus s;
    // shared_from_this needs a connection already owned by a shared_ptr; on any other it throws
    // std::bad_weak_ptr.
    db::Query q(con.shared_from_this(),
                QStringLiteral("SELECT C.\"MANUAL\", C.VOID, C.JOURNALED, B.PRNJRNL, B.PRINTED "
                               "FROM CHECKS C LEFT OUTER JOIN BATCHTTL B ON B.BATCH = C.BATCH"));
    q.open();
    const auto all = [&s] {
        return s.voided && s.manual && s.prepared && s.manualJournaled && s.preparedPrinted && s.preparedJournal;
    };
    for (; !q.eof() && !all(); q.next()) {
        // VOID is tested first, so a voided manual cheque that was journaled sets voided alone and
        // leaves manual and manualJournaled as they were.
        if (q[QStringLiteral("VOID")].asBoolean()) {
            s.voided = true;
        } else if (q[QStringLiteral("MANUAL")].asBoolean()) {
            s.manual = true;
            s.manualJournaled = s.manualJournaled || q[QStringLiteral("JOURNALED")].asBoolean();
        } else {
            s.prepared = true;
            s.preparedJournal = s.preparedJournal || q[QStringLiteral("PRNJRNL")].asBoolean();
            s.preparedPrinted = s.preparedPrinted || q[QStringLiteral("PRINTED")].asBoolean();
        }
    }
    return s;
}

} // namespace zarn::ap

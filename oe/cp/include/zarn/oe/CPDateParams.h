#pragma once
// The date range of the critical-path dialogs: the dates START and END of a
// report dialog's date range.

#include "zarn/reportcontrols/KvoRptDateParams.h"

namespace zarn::oe {

class TCPDateParams : public reportcontrols::TKvoRptDateParams {
public:
    TCPDateParams(const db::ConnectionPtr &con, reportcontrols::TKvoRptDateRng &range, const QDate &start,
                  const QDate &end)
        : TKvoRptDateParams(con, range, QStringLiteral("START"), QStringLiteral("END"), start, end)
    {
    }
};

} // namespace zarn::oe

#pragma once
// Demo rows for the samples and complaint work of one customer: two loans of the oatmeal sample board, one on an earlier docket (so a quote
// of both gives two lines of the carpet), a lost sample board, a box of vinyl
// plank lent and back; three natures of complaint, one complaint completed
// late and one overdue, both with administration notes. Sample items keep
// stock in this shop.

#include "zarn/db/Connection.h"

#include <QDate>
#include <QString>

namespace zarn::tools {

// The customer they are about.
QString DemoSamplesCustomer();

void AddDemoSamplesAndComplaints(const db::ConnectionPtr &con, const QDate &today);

} // namespace zarn::tools

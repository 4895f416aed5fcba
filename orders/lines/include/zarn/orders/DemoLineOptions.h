#pragma once
// The demo shop's line options: a kit whose underlay is chosen and whose
// gripper quantity is typed when it is used, a room package preset with a
// choice of carpet, a set-text template for carpet installations, a line
// template over underlay and labour, a bar code on the foam underlay, a
// blind priced from a workbook written beside the dataset, and areas for the
// demo quote group's member quote.

#include "zarn/db/Connection.h"

#include <QString>

namespace zarn::orders {

// `folder` is where the price workbook is written (the dataset's folder).
void AddDemoLineOptions(db::Connection &con, const QString &folder);

} // namespace zarn::orders

#pragma once

#include "zarn/db/Connection.h"

#include <QString>

namespace zarn::tools {

// The demo's two letter templates written into `folder`/Templates, with the
// bookmarks the letters fill, and the letter rows pointed at them and at
// `folder`/Letters for the letters made from them.
void AddDemoLetterTemplates(db::Connection &con, const QString &folder);

} // namespace zarn::tools

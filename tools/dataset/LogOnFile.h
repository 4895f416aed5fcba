#pragma once
// The file that keeps a new dataset's generated passwords for its maker: the
// terminal that showed them once scrolls away, the file stays, readable by
// its owner only.

#include "DatasetCommand.h"

namespace zarn::tools {

// Writes the passwords `made` generated for `dataset` into `file`, made anew
// with mode 0600 (whatever the file was before, a link included, is
// replaced, never followed). Nothing is written when no password was
// generated; answers whether the file was written. Raises
// DatasetCommandError when it cannot be written.
bool writeLogOnFile(const QString &file, const QString &dataset, const CreateResult &made);

} // namespace zarn::tools

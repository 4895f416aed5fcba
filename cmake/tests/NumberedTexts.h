#pragma once
// A numbered text holds C-style places (%s, %d), which FormatZarnMessage
// fills; QString::arg finds no %1 in it and leaves "%d" on the screen. This
// check reads the tree for a numbered text handed straight to arg.

#include <QString>
#include <QStringList>

namespace zarn::buildcheck {

// One sentence ("file:line: text") per numbered text of `text` filled with
// QString::arg.
QStringList NumberedTextsFilledByArg(const QString &file, const QString &text);

// The same over the product's C++ files below `root`.
QStringList NumberedTextsFilledByArgInTree(const QString &root);

} // namespace zarn::buildcheck

#pragma once
// Folders of a program run's own for files made only to be handed on (a
// spreadsheet to the spreadsheet program, a PDF to the mail): each made new
// with mode 0700 under a name of its own, never a fixed name in a shared
// folder, and removed when its use is over.

#include <QString>
#include <QTemporaryDir>
#include <memory>

namespace zarn {

// A folder of this program run (made on first use) for files that must stay
// until the program ends; removed with the application.
QString SessionTempFolder();

// A new folder for the attachments of one e-mail: inside `mailTemp` when
// that names an existing folder, else in the temporary folder; removed, with
// what it holds, when the answer goes. Raises EZarnException 6377 when none
// can be made.
std::unique_ptr<QTemporaryDir> NewMailFolder(const QString &mailTemp);

} // namespace zarn

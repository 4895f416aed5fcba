#pragma once
// The document information of a PDF written by Qt's writer, which sets only
// the title and the creator: further entries are added by an incremental
// update appended to the file (a new information dictionary and a trailer
// pointing back to the writer's cross-reference table), which every reader
// takes as the document's information.

#include <QList>
#include <QPair>
#include <QString>

namespace zarn::reportdetail {

// Entries by name ("Author", "Subject", ...), replacing those of the same
// name; the writer's other entries are kept. Answers false, leaving the file
// as it was, when the file is not a PDF of the expected form.
bool SetPdfDocumentInfo(const QString &path, const QList<QPair<QString, QString>> &entries);

} // namespace zarn::reportdetail

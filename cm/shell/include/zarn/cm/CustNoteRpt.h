#pragma once
// The printed notes of one customer or prospect: its general notes, each
// line cut at word boundaries into pieces of at most 80 characters (a word
// longer than that is cut at 80). Page 1's options block names the customer
// or prospect by its kind's word, number and display name.

#include "zarn/base/KvoRept.h"

namespace zarn::cm {

class TCustNoteRpt : public TKvoReport {
public:
    // `kindWord`: text 27 or 28.
    TCustNoteRpt(int kindWord, const QString &id, const QString &displayName, const QString &notes, QWidget *owner);

    // The pieces a notes text prints as.
    static QStringList NoteLines(const QString &notes);

protected:
    void Header() override;
    bool MakeReport() override;

private:
    QString notes_;
};

} // namespace zarn::cm

#pragma once
// The printed pending action ("CMMessages"): one message row as a text
// report, so that it leaves the program through the output dialog like every
// other report (printer, PDF, spreadsheet, e-mail, preview). The row's values
// are taken when the report is made, so the caller's dataset may move on.

#include "zarn/base/KvoRept.h"
#include "zarn/db/DataSet.h"

namespace zarn::cm {

class TCMMessagesReport : public TKvoReport {
public:
    // `adminNotes`: the administrator notes are printed too (an
    // administrator's editor only).
    TCMMessagesReport(const db::DataSet &message, bool adminNotes);

protected:
    bool MakeReport() override;

private:
    void addField(const QString &caption, const QString &value);
    void addText(const QString &caption, const QString &text);

    struct Row {
        QString subject, from, to, customer, document, created, completed, notes, adminNotes;
        bool complete = false;
        bool followUp = false;
    } row_;
    bool adminNotes_;
};

// Runs the report of the row through the output dialog; false when nothing
// was printed. Without any printer the user is told (6547) and nothing runs.
bool PrintPendingAction(const db::DataSet &message, bool adminNotes);

} // namespace zarn::cm

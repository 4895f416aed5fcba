#pragma once
// The activity window of one booking, live or in history, and the small memo
// editor of a booking's notes or work to do.

#include "zarn/db/Connection.h"
#include "zarn/ui/ScriptableInput.h"

#include <QDialog>
#include <QString>

class QGroupBox;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;

namespace zarn::scheduling {

class TfrmBookingAct : public QDialog {
    Q_OBJECT
public:
    // The booking's activity rows, newest first, on the program's connection
    // unless one is given.
    explicit TfrmBookingAct(const QString &bookingID, db::ConnectionPtr con = {}, QWidget *parent = nullptr);

    QGroupBox *gbActivity;
    QTableWidget *grdAct; // Date, Desc, DisplayNM
    QPushButton *bbnOK;
};

class TfrmNotesEdt : public QDialog, public ui::ScriptableInput {
    Q_OBJECT
public:
    TfrmNotesEdt(const QString &text, bool editable, const QString &caption, QWidget *parent = nullptr);
    QString GetNotesText() const;
    // A script's `text` line types the memo, when it may be edited.
    void enterText(const QString &text) override;

    QGroupBox *gbNotes;
    QPlainTextEdit *memNotes;
    QPushButton *bbnOK, *bbnCancel, *bbnHelp;
};

// Shows the memo; true on OK, `text` then holding the memo.
bool ShowNotesEditor(QString &text, const QString &caption, bool editable);

} // namespace zarn::scheduling

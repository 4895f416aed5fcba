#pragma once
// "Save Recurring <kind> Batch": the description of a batch saved for
// recalling later and, optionally, its reminder (a recurrence rule, the
// user who receives it and the days of warning).
//
// Contract: OK is enabled only while the description is not empty and, with
// a reminder, an owner, a mode and an interval are chosen and the visible
// one of the days (at least one ticked), the week or the date is chosen.
// Each choice is written into the rule at once; changing the mode resets the
// rule to that kind (interval 1, "First", "1st", no days). The owner cannot
// be typed: it is picked from NAMES (Backspace clears it).

#include "zarn/ledgers/RecurringObj.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QWidget;

namespace zarn::ledgers {

// What the dialog answers on OK.
struct RecurringBatchReminder {
    bool useReminder = false;
    QString who;       // the user to remind
    quint32 word = 0;  // the recurrence word
    int before = 0;    // days of warning, 0 to 7
};

// Shows the dialog for `kind` ("AP", "AR" or "GL"); on OK `description` and
// `reminder` receive the answers. The owner is cleared before the dialog
// opens. Answers the modal result.
int SaveRecurringBatchDialog(const QString &kind, QString &description, int helpContext,
                             RecurringBatchReminder &reminder);

class TfrmSaveBtch : public QDialog {
    Q_OBJECT
public:
    TfrmSaveBtch(const QString &kind, const QString &description, int helpContext, QWidget *parent = nullptr);

    const TRecurring &Rule() const { return rule_; }
    RecurringBatchReminder Reminder() const;
    // Enables OK and shows the first reminder date.
    void SetOK();

    QLineEdit *edDesc;
    QCheckBox *ckbUse;
    QWidget *pnlReminder;
    QComboBox *cmbMode, *cmbEvery, *cmbFirstLast, *cmbDate, *cmbBefore;
    QLabel *lblUnit, *lblFirstDate;
    QListWidget *cklDays;
    QLineEdit *edWho;
    QPushButton *bbnPick, *bbnOK, *bbnCancel, *bbnHelp;
    QWidget *rowDays, *rowWeek, *rowDate;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void useChanged();
    void modeChanged();
    void pickWho();
    void refit();

    TRecurring rule_ = TRecurring::CreateWeekly();
    bool applying_ = false;
};

} // namespace zarn::ledgers

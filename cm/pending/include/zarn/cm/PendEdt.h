#pragma once
// The pending-action editor: the one modal editor of a message row. It works
// on the caller's message dataset, which the caller puts in insert (new
// message), edit (existing message) or browse (read-only view) state and
// which supplies FROM_DSP, TO_DSP, CUST_DSP and DOC_DSP and its own rules on
// posting (TPendingRules). The sender is set by the caller (the user who
// writes the message) and cannot be picked here.

#include "zarn/cm/RowEditor.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;

namespace zarn::ui {
class DBEdit;
class DBMemo;
} // namespace zarn::ui

namespace zarn::cm {

class TfrmPendEdt : public TRowEditor {
    Q_OBJECT
public:
    // `adminUser`: the current user's level is '9'; only then are the
    // administrator notes shown.
    TfrmPendEdt(db::DataSet &ds, bool adminUser, QWidget *parent = nullptr);

    QPushButton *bbnOK;
    QPushButton *bbnCancel;
    QPushButton *bbnPick;
    QPushButton *bbnPrint;
    QPushButton *bbnHelp;
    QGroupBox *gbDetails;
    ui::DBEdit *dbeFrom;
    ui::DBEdit *dbeTo;
    ui::DBEdit *dbeCust;
    ui::DBEdit *dbeDoc;
    QLabel *lbDocDsp;
    ui::DBEdit *dbeDate;
    ui::DBEdit *dbeTime;
    ui::DBEdit *dbeSubject;
    QCheckBox *dbckbComplete;
    QCheckBox *dbckbFollowUp;
    QLabel *lbCompleted;
    QGroupBox *gbNotes;
    ui::DBMemo *dbmNotes;
    QGroupBox *gbAdminNotes;
    ui::DBMemo *dbmAdminNotes;

    // Runs the pick of the control that has the focus (To or Document).
    void Pick();

protected:
    void showEvent(QShowEvent *e) override;
    // Posts the row with its rules; a message completed before is not
    // saved again.
    void storeRow() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void FormActivate();
    void CheckChanges();
    void updatePickButton();
    void writeCheck(const char *field, bool on);
    void loadChecks();
    void stampMemo(ui::DBMemo *memo, const char *field);
    void Print();

    bool changeCheck_ = true;
    QWidget *pickTarget_ = nullptr;
    QList<QWidget *> customerRows_;
};

} // namespace zarn::cm

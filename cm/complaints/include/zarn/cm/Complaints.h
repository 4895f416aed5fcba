#pragma once
// The complaint editor on a caller's live query over COMP, in edit or insert
// state; the caller supplies the display fields (RAISEDBY_DSP, ACTIONBY_DSP,
// CUST_DSP, DOC_DSP, SHIPTO1 to SHIPTO6) and its rules on posting. OK stores
// the reason choice in REASON and posts; Cancel cancels; the editor closes
// only through them. This is the editor's core: the owner's picks, printing
// and e-mail are not part of it yet.

#include "zarn/cm/RowEditor.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;

namespace zarn::ui {
class DBEdit;
class DBMemo;
} // namespace zarn::ui

namespace zarn::cm {

class TfrmComplaints : public TRowEditor {
    Q_OBJECT
public:
    // `adminUser`: the current user's level is '9'; only then are the
    // administration notes shown.
    TfrmComplaints(db::DataSet &ds, bool adminUser, QWidget *parent = nullptr);

    QPushButton *bbnOK;
    QPushButton *bbnCancel;
    QCheckBox *dbckbComp;
    QLabel *lbCompDate;
    QComboBox *cmbReason;
    ui::DBEdit *dbedReason;
    ui::DBEdit *dbeCost;
    ui::DBMemo *dbmNotes;
    QGroupBox *gbAdminNotes;
    ui::DBMemo *dbmAdminNotes;

protected:
    void showEvent(QShowEvent *e) override;
    // Stores the reason choice in REASON and posts.
    void storeRow() override;

private:
    void ReasonChange();
    QLabel *lbReason;
    QList<QWidget *> details_;
};

// The rules every list of complaints applies to its live query over COMP:
// the display fields the editor shows (RAISEDBY_DSP, ACTIONBY_DSP, CUST_DSP,
// DOC_DSP, DOC_DSP2, SHIPTO1 to SHIPTO6), the completion date stamped when a
// complaint that was open is posted complete, and the action-by date, which
// must not lie before today (6321 with 4; empty passes). A new complaint is
// raised today, open, with no estimated cost. `names` must outlive `ds`.
class TUserNames;
void AddComplaintRules(db::DataSet &ds, const TUserNames &names);

} // namespace zarn::cm

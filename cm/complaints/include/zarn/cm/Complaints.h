#pragma once
// The complaint editor on a caller's live query over COMP, in edit or insert
// state; the caller supplies the display fields (RAISEDBY_DSP, ACTIONBY_DSP,
// CUST_DSP, DOC_DSP, SHIPTO1 to SHIPTO6) and its rules on posting. OK stores
// the reason choice in REASON and posts; Cancel cancels; the editor closes
// only through them. Pick fills the user, date, document and reason fields;
// OK, Print and E-mail wait for all seven of them on a new complaint. Print
// and E-mail lay out "CMComplaints" over the row as it stands (administration
// notes only for the administrator); the e-mail's PDF goes when it is sent.

#include "zarn/cm/RowEditor.h"

#include <functional>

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

// The report and its data connection.
extern const QString kComplaintReport;
extern const QString kComplaintConnection;

// The document e-mail dialog, installed by a program that has it: sends
// `attachment` under `subject`; true with the address it went to. Until one
// is installed the editor's E-mail stays off.
using TComplaintMailer = std::function<bool(const QString &attachment, const QString &subject, QString &address)>;
TComplaintMailer &ComplaintMailer();

// The PDF's name for the complaint: "Complaint Customer <ID> <type> <number>.pdf",
// each part fit for a file name.
QString ComplaintPdfName(const QString &custId, const QString &docType, const QString &docNo);

class TfrmComplaints : public TRowEditor {
    Q_OBJECT
public:
    // `adminUser`: the current user's level is '9'; only then are the
    // administration notes shown.
    TfrmComplaints(db::DataSet &ds, bool adminUser, QWidget *parent = nullptr);

    QPushButton *bbnOK;
    QPushButton *bbnCancel;
    QPushButton *bbnPick;
    QPushButton *bbnPrint;
    QPushButton *bbnEmail;
    ui::DBEdit *dbeFrom;
    ui::DBEdit *dbeTo;
    ui::DBEdit *dbeCreate;
    ui::DBEdit *dbeRequired;
    ui::DBEdit *dbeDoc;
    QComboBox *dbcmbNature;
    QCheckBox *dbckbComp;
    QLabel *lbCompDate;
    QComboBox *cmbReason;
    ui::DBEdit *dbedReason;
    ui::DBEdit *dbeCost;
    ui::DBMemo *dbmNotes;
    QGroupBox *gbAdminNotes;
    ui::DBMemo *dbmAdminNotes;

    QLabel *lbReason;

    // Pick for the control `w` (the focused one by the button).
    void PickFor(QWidget *w);
    void Print();
    // Into `file` with no dialog, for tests; the printer otherwise.
    bool PrintTo(const QString &file);
    void Email();

protected:
    void showEvent(QShowEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;
    // Stores the reason choice in REASON and posts.
    void storeRow() override;

private:
    void ReasonChange();
    void ButtonCheck();
    void storeReason();
    void stampNotes(ui::DBMemo *memo, const QString &field);
    bool layOut(const QString &file, bool toFile);
    QWidget *pickFocus_ = nullptr;
    bool adminUser_ = false;
    bool checking_ = true;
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

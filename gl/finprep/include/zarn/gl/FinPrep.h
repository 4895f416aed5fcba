#pragma once
// "Financial Report Preparation": the period range the GL reports print for,
// prepared by the server procedure GLFinPrep on the program's connection.
// The run is keyed by a Progress row of its own, which the procedure keeps
// up to date and the dialog deletes afterwards; the progress box follows the
// procedure's steps through the frame's callback. While it runs the dialog
// cannot be closed; a finished run closes it, a failed one shows the
// procedure's message and leaves it open.

#include "zarn/db/Connection.h"

#include <QDialog>
#include <QVariant>

class QLineEdit;
class QPushButton;

namespace zarn {
class TfrmProgress_Package;
}

namespace zarn::gl {

class TfrmFinPrepDlg2 : public QDialog {
    Q_OBJECT
public:
    explicit TfrmFinPrepDlg2(db::ConnectionPtr con, QWidget *parent = nullptr);
    // 6007 for a start after the end; 13049 asked for a range of several
    // periods; then the run.
    void bbnOKClick();
    void bbnPickClick();
    bool Running() const { return running_; }
    // The progress box's percent, as last moved.
    int LastPercent() const { return lastPercent_; }

    QLineEdit *dbeStart, *dbeEnd;
    QPushButton *bbnOK, *bbnCancel, *bbnPick, *bbnHelp;

public slots:
    void reject() override;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    // 6006 (153) for a period that is not in PERIODS.
    bool mtblUser_PDValidate(QLineEdit *edit);
    void PDChange();
    void StartPreparation();
    void ProgressChanged(int current, int max);

    db::ConnectionPtr con_;
    QLineEdit *picking_ = nullptr;
    bool running_ = false;
    int lastPercent_ = 0;
    TfrmProgress_Package *progress_ = nullptr;
};

void RunFinancialReportPreparation();

} // namespace zarn::gl

#pragma once
// Moving one ledger's current period (APPERIOD, ARPERIOD or GLPERIOD of Sys)
// to another open period, optionally first taking a snapshot of the open
// items of the period being left into the ledger's aging history
// (APAGEHIST, ARAGEHIST).
//
// Contract: a period missing from PERIODS (6006) or closed (6120) is refused
// where it is typed and at OK, the dialog staying open. At OK the Sys row is
// changed first, under the 5-second lock retry (6034 when another user holds
// it, and nothing changes); the period change stands from then on. The
// snapshot's delete of the old rows and insert of the new ones are one
// unit: a failure (6180) leaves the earlier snapshot whole. The question
// whether to replace a snapshot is asked before that unit begins. The
// general ledger has no aging history: its history box is hidden.

#include <QDialog>
#include <functional>

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace zarn::ledgers {

// Shows the dialog for `module` ("AP", "AR" or "GL") modally; true when it
// closed with OK.
bool UpdateModulePeriod(const QString &module, int helpContext);
// Registers it as the shell routine "UpdateModulePeriod" for the ledger
// windows, which are parts of the kit.
void InstallModulePeriodRoutine();

class TfrmUpdatePd : public QDialog {
    Q_OBJECT
public:
    TfrmUpdatePd(const QString &module, int helpContext, QWidget *parent = nullptr);

    // Validates the period text (6006 with 153, 6120); on a failure the
    // error is shown, the edit gets the focus back with its text selected,
    // and the answer is false.
    bool edPeriodExit();
    // The OK button's work.
    void bbnOKClick();

    QLineEdit *edPeriod;
    QCheckBox *cbHistory;
    QPushButton *bbnPick, *bbnOK, *bbnCancel, *bbnHelp;

    // Test seam: runs inside the snapshot's unit, after the old rows are
    // deleted and before the new ones are inserted.
    std::function<void()> beforeHistoryInsert;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void checkPeriod(const QString &period) const;
    void pick();
    void takeSnapshot(const QString &oldPeriod);

    QString module_, sysField_;
    int helpContext_;
};

} // namespace zarn::ledgers

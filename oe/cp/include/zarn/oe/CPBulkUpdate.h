#pragma once
// Completing the current critical-path stage of many documents at once. The
// dialog lists every document whose path is still running with the stage it
// is at, narrowed by task, department or a find text; the user ticks rows
// (ticks are positions in the current list, so any re-query clears them) and
// presses Update. Each ticked document's stage is completed through the
// critical-path model and its statements run in one transaction per document
// on a second connection, cloned from the program's for the length of one
// run, so one failing document does not undo the others.

#include "zarn/db/Connection.h"

#include <QDate>
#include <QDialog>
#include <QStringList>
#include <vector>

class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace zarn::reportcontrols {
class TKvoRptAllCmb;
class TKvoRptRadioGroup;
} // namespace zarn::reportcontrols

namespace zarn::oe {

class TfrmCPBulkUpDate : public QDialog {
    Q_OBJECT
public:
    explicit TfrmCPBulkUpDate(const db::ConnectionPtr &con, QWidget *parent = nullptr);
    ~TfrmCPBulkUpDate() override;

    struct Row {
        QString id, company, type, number, jobNo, jobDesc, descript, pos;
        QString total;
        QDate date, asDate, peDate;
        int sDays = 0;
        int stage = 0;
    };

    reportcontrols::TKvoRptAllCmb *rptTasks, *rptDepartments;
    reportcontrols::TKvoRptRadioGroup *rgFindBy, *rgOrderBy;
    QCheckBox *cbDescending;
    QLineEdit *edFind;
    QPushButton *btnFind, *bbnOK, *bbnUpdate, *bbnHelp;
    QTableWidget *grid;
    QAction *actTick;
    QLabel *lblTask, *lblStarted, *lblEnds, *lblDays, *lblPOs, *lblJob;

    // Rebuilds the list (clearing the ticks). A find by date that is not a
    // date raises 6023 and leaves the list as it was.
    void BuildList();
    const std::vector<Row> &Rows() const { return rows_; }
    // Ticks are 1-based record numbers in decimal.
    const QStringList &Ticks() const { return ticks_; }
    void ToggleTick(int row);
    // Asks 17014, then completes every ticked row's stage.
    void UpdateRun();
    // One document's stage in one transaction on the run's connection; true
    // when committed.
    bool CompleteOrderStage(const QString &number, const QString &docType, int stageID);

private:
    void showRows();
    void showDetails();
    void runFind();
    QString purchaseOrders(const QString &number, const QString &type) const;

    db::ConnectionPtr con_;
    db::ConnectionPtr adsTrans_;
    std::vector<Row> rows_;
    QStringList ticks_;
};

// The menu command: the dialog, modally.
void ShowCPBulkUpdate();

} // namespace zarn::oe

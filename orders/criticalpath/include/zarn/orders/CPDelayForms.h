#pragma once
// Recording why a stage of an order's critical path overran: a reason, an
// action and a blame chosen from their set-up lists, and notes. One form adds
// its record and its history row as statements to a list that runs later;
// one writes the delay and its history row at once; one shows a recorded
// delay. Every recorded delay reaches the history exactly once, with it.

#include "zarn/db/Connection.h"
#include "zarn/db/Query.h"
#include "zarn/db/Table.h"
#include "zarn/sqlstatements/SQLLines.h"
#include "zarn/ui/ScriptableInput.h"

#include <QDialog>
#include <memory>

class QLabel;
class QPushButton;

namespace zarn::ui {
class DBLookupCombo;
class DBMemo;
} // namespace zarn::ui

namespace zarn::orders {

// The layout both delay forms share: stage, days, the three lists and notes.
// OK is enabled, and the form may close, only when each list has a choice
// or is empty. A typed text (an unattended run's answer) chooses that item
// in the first list still without a choice.
class TCPDelayFormBase : public QDialog, public ui::ScriptableInput {
    Q_OBJECT
public:
    ~TCPDelayFormBase() override;
    void enterText(const QString &text) override;

    QLabel *lblNumber, *lblStage, *lblSDays, *lblADays;
    ui::DBLookupCombo *dblcReason, *dblcAction, *dblcBlame;
    ui::DBMemo *dbmNotes;
    QPushButton *bbnOK, *bbnHelp;

    bool CanClose() const;

protected:
    TCPDelayFormBase(const QString &number, const QString &type, const db::ConnectionPtr &con, QWidget *parent);
    // Binds the lists and notes to `target` (REASON, ACTION, BLAME, NOTES).
    void bindTarget(db::DataSet &target);
    void updateOK();
    void done(int result) override;

    QString number_, type_;
    db::ConnectionPtr con_;
    db::Query qryReasons_, qryActions_, qryBlame_;
};

// Adds the INSERT of CPDelays and of its cpDelaysHist row to the list on OK.
class TfrmCPDelayed : public TCPDelayFormBase {
    Q_OBJECT
public:
    TfrmCPDelayed(sqlstatements::TSQLLines &lines, const QString &number, const QString &type, const db::ConnectionPtr &con,
                  int actualDays, int stageID, QWidget *parent = nullptr);
    ~TfrmCPDelayed() override;
    void accept() override;

    QString ScratchTableName() const { return scratchName_; }

private:
    sqlstatements::TSQLLines &lines_;
    int actualDays_, stageID_;
    QString scratchName_;
    std::unique_ptr<db::Table> scratch_;
};

// Writes the cpDelays row and its cpDelaysHist row on OK, in one unit of work.
class TfrmCPNewInvDelayed : public TCPDelayFormBase {
    Q_OBJECT
public:
    TfrmCPNewInvDelayed(const QString &number, const QString &type, int stageID, const db::ConnectionPtr &con,
                        QWidget *parent = nullptr);
    void accept() override;

    db::Table tblDelays;

private:
    int stageID_;
};

// A recorded delay, read only. EZarnException 6006 (with 421) when the
// stage has none.
class TfrmCPViewDelay : public QDialog {
    Q_OBJECT
public:
    TfrmCPViewDelay(const QString &number, const QString &type, int stageID, const db::ConnectionPtr &con,
                    QWidget *parent = nullptr);

    QLabel *lblOrder, *lblNumber, *lblStage, *lblSDays, *lblDays, *lblReason, *lblAction, *lblBlame, *lblNotes;
    QPushButton *bbnOK, *bbnHelp;
};

// The modal runs, through the prompt service.
void ShowCPDelayed(sqlstatements::TSQLLines &SQLLines, const QString &OENumber, const QString &OEType,
                   const db::ConnectionPtr &Connection, int ActualDays, int StageID);
// On the program's connection.
void ShowCPNewInvDelayed(const QString &OENumber, const QString &OEType, int StageID);
void ShowCPViewDelay(const QString &OENumber, const QString &OEType, int StageID);

} // namespace zarn::orders

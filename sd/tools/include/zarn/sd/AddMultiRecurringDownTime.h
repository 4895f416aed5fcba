#pragma once
// One recurring down time given to many contractors at once: the pattern is
// expanded into its days, every ticked contractor is tested against his
// bookings and down time on each of them, and each contractor without a
// clash gets one down-time row that carries the pattern.

#include "zarn/db/Connection.h"

#include <QDate>
#include <QDialog>
#include <QList>
#include <QStringList>
#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;
class QAction;

namespace zarn::scheduling {
class TRecurrenceRuleEditor;
}

namespace zarn::sd {

// One day of the pattern.
struct TDtmD {
    QDate BegDate, EndDate;
};

// The days from begin to end (both included) that the rule selects.
QList<TDtmD> PatternDays(quint32 word, const QDate &begin, const QDate &end);

struct TMultiDownTime {
    QDate BegDate, EndDate;
    int StartTime = 0, FinishTime = 0;
    quint32 Recurring = 0;
    QString Descript;
    QStringList Contractors; // in the order of ticking
};

// Tests and writes in one unit of work on a second connection: the ticked
// contractors are claimed, each one's bookings and down time over the span
// read once and tested on every pattern day, and a row written for every
// contractor without a clash. A contractor the scheduler does not list
// (inactive, or no contractor) is a conflict too. Answers the conflicts in
// the order of ticking; a failure writes nothing and is passed on.
QStringList AddMultiDownTime(const db::ConnectionPtr &con, const TMultiDownTime &request);

// "The Down Time could not be added ..." with the conflicts joined by ", ".
QString ConflictMessage(const QStringList &conflicts);

class TfrmMultiRecurringDownTime : public QDialog {
    Q_OBJECT
public:
    explicit TfrmMultiRecurringDownTime(QWidget *parent = nullptr);
    ~TfrmMultiRecurringDownTime() override;

    bool CanAdd() const;
    TMultiDownTime Request() const;
    quint32 Word() const { return word_; }
    const QStringList &Ticked() const { return ticked_; }
    // Toggles the tick of grid row `row` (from 0).
    void ToggleRow(int row);
    void actAllExecute();
    void actNoneExecute();
    void actOKExecute();
    void bbnPickClick();

    // Handlers.
    void rgFrequencyClick();
    void rgDayDateClick();
    void cbRepeatChange();
    void cbFirstLastChange();
    void chbWeekDClick(int tag);
    void cbFromDateChange();
    void cbToDateChange();
    void cbStartTimeChange();
    void cbFinishTimeChange();
    bool edBegDateExit();
    bool edRecurEndDateExit();

    QLineEdit *edBegDate, *edEndDate, *edRecurEndDate, *edDesc;
    QComboBox *cbStartTime, *cbFinishTime, *cbRepeat, *cbFirstLast, *cbFromDate, *cbToDate;
    QRadioButton *rbWeekly, *rbMonthly, *rbDay, *rbDate;
    QWidget *rgDayDate, *pnlRange;
    QLabel *lblWeekMonth;
    QCheckBox *chbWeekD[7];
    QTableWidget *dbgContractors;
    QAction *actAll = nullptr, *actNone = nullptr;
    QPushButton *bbnOK = nullptr, *bbnCancel = nullptr, *bbnHelp = nullptr, *bbnPick = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void defaultUntil();
    void showTicks();
    void updateOK();
    bool readDate(QLineEdit *box, QDate &into);

    db::ConnectionPtr con_;
    QStringList ticked_, ids_;
    QDate begDate_, endDate_;
    int start_ = 0, finish_ = 0;
    quint32 word_ = 0;
    quint32 weekdays_ = 0; // bit 0 Sunday
    bool quiet_ = false;
    QLineEdit *pickTarget_ = nullptr;
    std::unique_ptr<scheduling::TRecurrenceRuleEditor> rule_;
};

// The program's "Add Multiple Down Time" command.
void AddMultiRecurringDownTime();

} // namespace zarn::sd

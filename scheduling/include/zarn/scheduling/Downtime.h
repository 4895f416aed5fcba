#pragma once
// The down-time dialog: adds, edits, deletes or views one down-time row of
// the data form's current contractor, with the editor of its recurrence rule.
// A row that has begun keeps its past: new times close it yesterday and
// continue it from today.

#include "zarn/scheduling/EditVendDat.h"

#include <QDate>
#include <QDialog>
#include <QList>
#include <QPair>
#include <memory>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace zarn::scheduling {

class TRecurrenceRuleEditor;

enum class DowntimeMode { Add = 0, Delete = 1, Edit = 2, View = 3 };

// The date value 0, as a date.
QDate DateValueZero();

class TfrmDowntime : public QDialog {
    Q_OBJECT
public:
    TfrmDowntime(DowntimeMode mode, int start, int finish, const QDate &begDate, const QDate &endDate,
                 const QString &ownID, const QString &description, quint32 word, TfrmEditVendDat &form,
                 QWidget *parent = nullptr);
    ~TfrmDowntime() override;

    bool AddDownTime();
    bool UpdateDownTime();
    bool DeleteDownTime();
    void ExpandOccurrences(const QDate &start);
    static QDate DefaultUntilDate(quint32 word, const QDate &begin);
    bool RecurrenceChangeAllowed();
    bool DownTimeExists(const QString &id);

    // Handlers.
    void bbnOKClick();
    void bbnPickClick();
    void edBegDateExit();
    void edEndDateExit();
    void edRecurEndDateExit();
    void cbStartTimeChange();
    void cbFinishTimeChange();
    void cbRecurringClick();
    void rgFrequencyClick();
    void rgDayDateClick();
    void cbRepeatChange();
    void chbWeekDClick(int tag);
    void cbFirstLastChange();
    void cbFromDateChange();
    void cbToDateChange();

    // What the rule editor holds and the dialog would save.
    quint32 currentWord() const { return word_; }
    QDate begDate() const { return begDate_; }
    QDate endDate() const { return endDate_; }
    int startTime() const { return start_; }
    int finishTime() const { return finish_; }
    const QList<QPair<QDate, QDate>> &occurrences() const { return occurrences_; }

    // The controls, by the names a script uses.
    QLineEdit *edCompany, *edBegDate, *edEndDate, *edDescript, *edRecurEndDate;
    QComboBox *cbStartTime, *cbFinishTime, *cbRepeat, *cbFirstLast, *cbFromDate, *cbToDate;
    QCheckBox *cbRecurring;
    QCheckBox *chbWeekD[7];
    QGroupBox *gbInfo, *gbRecur, *rgFrequency, *rgDayDate;
    QRadioButton *rbWeekly, *rbMonthly, *rbDay, *rbDate;
    QLabel *lblWeekMonth;
    QWidget *pnlRange;
    QPushButton *bbnOK, *bbnCancel, *bbnPick, *bbnHelp;

private:
    bool begun() const;
    void setWord(quint32 w) { word_ = w; }
    void putBits(quint32 value, int first, int count) { word_ = PutBits(word_, value, first, count); }
    void resetWeekdays();
    void resetRule();
    void showStoredRule();
    void defaultUntil();
    void showUntil(const QDate &d);
    QDate readDate(QLineEdit *box);
    void selectTime(QComboBox *combo, int minutes);
    void fitWindow();
    // Asks the two questions for each occurrence; false when the user
    // answered No.
    bool occurrencesAccepted(int bookingQuestion, int downTimeQuestion, const QString &ownDownTimeID);
    // A clash of the days begin..end: shown, and false.
    bool spanFree(const QDate &bookingsFrom, const QDate &downTimeFrom, const QString &ownDownTimeID);
    void insertRow(db::Connection &con, const QDate &begin, const QDate &end, int start, int finish, quint32 word);

    DowntimeMode mode_;
    TfrmEditVendDat &form_;
    QDate begDate_, endDate_;
    int start_ = 0, finish_ = 0, openingStart_ = 0, openingFinish_ = 0;
    quint32 openingWord_ = 0, word_ = 0;
    quint32 weekdays_ = 0; // bit 0 Sunday
    QString ownID_, currentID_;
    bool recurringCleared_ = false;
    bool showingStored_ = false;
    QList<QPair<QDate, QDate>> occurrences_;
    QLineEdit *pickTarget_ = nullptr;
    std::unique_ptr<TRecurrenceRuleEditor> rule_;
};

// Shows the dialog modally; true when it closed with OK. A start of 0 takes
// the scheduler day for both times.
bool ShowDowntimeDialog(DowntimeMode mode, int start, int finish, const QDate &begDate, const QDate &endDate,
                        const QString &ownID, const QString &description, quint32 word, TfrmEditVendDat &form);

} // namespace zarn::scheduling

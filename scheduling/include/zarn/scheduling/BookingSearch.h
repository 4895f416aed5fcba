#pragma once
// The small searches of the schedule editors, on the contractors their data
// form lists: the contractors free during a window of one day, the
// contractor holding a customer's or a prospect's booking on a day, and the
// find of bookings by customer, phone, document, ship-to and start date,
// live or in history.

#include "zarn/scheduling/EditVendDat.h"

#include <QDate>
#include <QDateTime>
#include <QDialog>
#include <QStringList>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;

namespace zarn::scheduling {

// The IDs of the contractors (of `candidates`, in their order) that are
// free on `day` from start to finish: no booking covering the day and no
// down time selecting it overlaps the window. Two statements whatever the
// contractors' history: the bookings and down time that can meet the day.
QStringList FreeContractors(db::Connection &con, const QStringList &candidates, const QDate &day, int start, int finish);

class TfrmSrchVend : public QDialog {
    Q_OBJECT
public:
    TfrmSrchVend(int start, TfrmEditVendDat &form, int finish, const QDate &date, QWidget *parent = nullptr);

    void bbnGOClick();
    void cbStartTimeChange();
    void cbFinishTimeChange();
    void edFindChange();
    void bbnPickClick();
    QString GetSelectedVendor() const;

    QDate SearchDate;
    int StartMinutes = 0, FinishMinutes = 0;

    QLineEdit *edSrchDate, *edFind;
    QComboBox *cbStartTime, *cbFinishTime;
    QTableWidget *sagAvblVend;
    QPushButton *bbnGO, *bbnPick, *bbnOK, *bbnCancel, *bbnHelp;

private:
    TfrmEditVendDat &form_;
};

class TfrmSrchCust : public QDialog {
    Q_OBJECT
public:
    TfrmSrchCust(bool customer, TfrmEditVendDat &form, const QDate &date, QWidget *parent = nullptr);

    void bbnOKClick();
    void rgCustPectClick();
    void edFindChange();
    void cbStartTimeChange();
    void cbFinishTimeChange();
    void bbnPickClick();
    // The customer or prospect the grid stands on.
    void selectCustomer(const QString &id);
    QString CurrentCustomer() const;
    // What the search found.
    QString FoundContractor, FoundBooking;

    QDate SearchDate;
    int StartMinutes = 0, FinishMinutes = 0;

    QLineEdit *edSrchDate, *edFind;
    QComboBox *cbStartTime, *cbFinishTime;
    QRadioButton *rbCustomer, *rbProspect;
    QTableWidget *dbgCust;
    QPushButton *bbnPick, *bbnOK, *bbnCancel, *bbnHelp;

private:
    void fillNames();
    TfrmEditVendDat &form_;
    QStringList ids_;
};

// On OK: the dialog's date and the chosen contractor. The caller books with
// the times it passed.
bool ShowAvailableContractors(QDate &date, int start, int finish, QString &contractorID, TfrmEditVendDat &form);
// On OK the dialog's date; the data form's contractor and booking stay on
// the one found.
bool ShowCustomerBookingSearch(QDate &date, bool customer, TfrmEditVendDat &form);

struct TBookingInfo {
    QString VendID;
    QDateTime Date = QDateTime::currentDateTime();
    bool Chosen = false;
};

// One booking the find lists.
struct TFoundBooking {
    QString Company, Phone, FirstName, Addr1, Addr2, Note, ToDo, VendID, Contractor, OEInv, OEDT, ID;
    QDate BegDate;
    int StartTime = 0;
    bool BusRes = false, Deleted = false;
};

class TfrmFindBooking : public QDialog {
    Q_OBJECT
public:
    explicit TfrmFindBooking(bool history, QWidget *parent = nullptr);

    // Runs the find with the boxes as they are.
    void Quick();
    void bbnOkClick();
    void bbnPickClick();
    void actActivityExecute();
    void moveStart(int days);
    const std::vector<TFoundBooking> &Found() const { return found_; }
    // The selected booking's "Who", "Where", "When" and kind label.
    QString Who() const;
    QString Where() const;
    QString When() const;
    QString TypeLabel() const;

    TBookingInfo Result;
    bool History = false;
    QDate StartDate = QDate::currentDate();

    QLineEdit *edCompany, *edFirst, *edPhone, *edDoc, *edAdress, *edStart;
    QTableWidget *dbgBookings;
    QGroupBox *gbInfo;
    QLabel *lblContractor, *lblPhone, *lblDocType, *lblDoc, *lblWho, *lblWhere, *lblWhen;
    QPlainTextEdit *memNote, *memTodo;
    QPushButton *sbnFRwnd, *sbnRwnd, *sbnFwd, *sbnFFwd, *bbnPick, *bbnOk, *bbnCancel, *bbnHelp, *btnActivity;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showCurrent();
    const TFoundBooking *current() const;
    std::vector<TFoundBooking> found_;
    QLineEdit *pickBox_ = nullptr;
    bool changed_ = false;
};

// Find mode: the result record, chosen or not.
void ShowFindBooking(TBookingInfo &info);
void ShowBookingHistory();
void ShowLookupBookings();

} // namespace zarn::scheduling

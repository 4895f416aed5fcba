#pragma once
// The booking dialog: adds, edits, deletes, views and confirms one booking
// of the data form's current contractor for a customer or a prospect,
// optionally linked to an unposted order or invoice of that customer whose
// lines the contractor lays. A save is one unit of work: the booking, its
// activity row, the document's note, the laid lines and the document's lay
// date are written together or not at all, and the dialog stays open when
// nothing was written.

#include "zarn/db/Table.h"
#include "zarn/scheduling/EditVendDat.h"

#include <QDialog>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;

namespace zarn::scheduling {

enum class BookingMode { Add = 0, Delete = 1, Edit = 2, View = 3 };

// The measurer's letter merge the letters module registers; until then the
// dialog's Merge stays off.
using TShowMeasurerMerge = std::function<void(const QString &custID, const QString &docNumber, const QString &docType,
                                              const QStringList &workToDo, const QStringList &notes, bool prospect)>;
void SetShowMeasurerMerge(TShowMeasurerMerge merge);
bool MeasurerMergeRegistered();

// Makes a new customer (True) or prospect in the contact library's card and
// gives its number, empty when cancelled. The programs that link that
// library register it; until then the dialog's New stays off.
using TNewBookingContact = std::function<QString(const db::ConnectionPtr &con, bool customer, QWidget *parent)>;
void SetNewBookingContact(TNewBookingContact make);
bool NewBookingContactRegistered();

// One top-level line of the linked document, as the lines group lists it.
struct TBookingLine {
    double RecordNo = 0;
    QString Item, Desc, Layer;
    QDate LayDate;
    int LayTime = 0;
    int ItemType = -1; // -1: no such item
    double Qty = 0;
};

class TfrmBooking : public QDialog {
    Q_OBJECT
public:
    TfrmBooking(BookingMode mode, int start, int finish, const QDate &begDate, const QDate &endDate,
                const QString &custID, const QString &ownID, const QString &workToDo, const QString &docNumber,
                bool customerSelectable, bool isCustomer, TfrmEditVendDat &form, QWidget *parent = nullptr);
    ~TfrmBooking() override;

    bool AddBooking();
    bool UpdateBooking();
    bool DeleteBooking();
    void BuildSummary();
    QString DocumentCaption() const;
    bool BookingExists(const QString &id);
    // The price letter of a line of the item laid by the contractor, and the
    // customer's own letter.
    QString GetPriceCode(const QString &item, const QString &contractorID) const;
    QString CustomerPriceCode() const;

    // Handlers.
    void bbnOKClick();
    void bbnPickClick();
    void bbnConfirmClick();
    void bbnMoreLessClick();
    void bbnNewClick();
    void bbnWorkloadClick();
    void bbnMergeClick();
    void bbnActivityClick();
    void rgCustPectClick();
    void DataOKChange();
    void memTodoEnter();
    void memTodoExit();
    void mniAllClick();
    void mniNoneClick();
    // A double-click or the space bar on a line.
    void toggleLine(int row);

    // What a user types into a box, as leaving the box reads it; false when
    // the value was refused (the reason shown, the old value kept).
    bool enterCustomer(const QString &text);
    bool enterDocument(const QString &text);
    bool enterBeginDate(const QString &text);
    bool enterEndDate(const QString &text);
    // Chooses an entry of a time list ("hh:nn").
    bool chooseStart(const QString &text);
    bool chooseFinish(const QString &text);

    const QString &Summary() const { return summary_; }
    bool StockFlag() const { return stockFlag_; }
    bool isTicked(double recordNo) const;
    const std::vector<TBookingLine> &lines() const { return lines_; }
    db::Table &workingRow() { return *mtblUser_; }

    // Runs inside the save's unit after everything else (tests force a
    // failure here).
    std::function<void(db::Connection &)> beforeCommit;

    QGroupBox *rgCustPect, *gbBooking, *gbLines;
    QRadioButton *rbCustomer, *rbProspect;
    QLabel *lblCustID, *lblCompany, *lblNumber, *lblDT, *lblInfo;
    QLineEdit *edCustID, *edNumber, *edStartDt, *edEndDt;
    QComboBox *cbStartTime, *cbFinishTime;
    QPlainTextEdit *memTodo, *memNotes;
    QTableWidget *dbgOEDet;
    QMenu *pmAllNone;
    QAction *mniAll, *mniNone;
    QPushButton *bbnOK, *bbnCancel, *bbnHelp, *bbnPick, *bbnNew, *bbnWorkload, *bbnConfirm, *bbnMerge, *bbnActivity,
        *bbnMoreLess;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool isCustomer() const;
    QString custID() const;
    QString number() const;
    QString docType() const;
    void validateID(db::Field &f);
    void validateNumber(db::Field &f);
    void validateDate(db::Field &f, int text);
    void loadLines();
    void closeLines();
    void showLines();
    void refreshDisplay();
    void fillBoxes();
    bool setWorking(const QString &field, const QVariant &value);
    void selectTime(QComboBox *combo, int minutes);
    bool chooseTime(QComboBox *combo, const QString &field, const QString &text);
    // The bookings of the document made already: true to go on.
    bool documentBookingsAccepted();
    // The lay plan and the rows a save carries, inside its unit. `old` is
    // the booking as it was (null for a new one).
    void writeWithBooking(const db::ConnectionPtr &tran, const TBooking &posted, const TBooking *old);
    bool offersLines() const;
    TBooking rowFromDialog(const TBooking *before) const;

    BookingMode mode_;
    TfrmEditVendDat &form_;
    bool fromDocument_ = false;
    bool opened_ = false;
    bool picked_ = false;
    bool stockFlag_ = false;
    bool repriced_ = false;
    QString bookingID_, vendID_, ownID_, summary_, tempName_;
    std::optional<TBooking> before_;
    std::unique_ptr<db::Table> mtblUser_;
    std::optional<QStringList> ticked_;
    std::vector<TBookingLine> lines_;
    QLineEdit *pickTarget_ = nullptr;
};

// Shows the dialog modally; true when it closed with OK, `summary` then
// holding the contractor's ID and company, the begin and end date and the
// start and finish ("HH:MM"), joined by ";". A negative start takes the
// scheduler day. Errors of the opening (a document posted by now) reach the
// caller.
bool ShowBookingDialog(BookingMode mode, int start, int finish, const QDate &begDate, const QDate &endDate,
                       const QString &custID, const QString &ownID, const QString &workToDo, const QString &docNumber,
                       QString &summary, bool customerSelectable, bool isCustomer, TfrmEditVendDat &form);

} // namespace zarn::scheduling

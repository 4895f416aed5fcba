#pragma once
// Moves one single-day booking to another start, day or contractor of the
// chosen disciplines: one day as a grid of contractor columns and time-slot
// rows, a place chosen with the mouse and checked as it moves, and the move
// written in one transaction (the booking, the lines laid at its place,
// re-priced for the new contractor, the document's totals, the activity
// rows and a generic contractor's down time).

#include "zarn/scheduling/EditVendDat.h"

#include <QDate>
#include <QDialog>
#include <QStringList>
#include <functional>
#include <vector>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace zarn::scheduling {

class TfrmMoveBooking : public QDialog {
    Q_OBJECT
public:
    // One booking or down-time entry of a column on the shown day.
    struct DayEntry {
        int StartRow = -1, EndRow = -1;
        bool StartTop = true, EndFull = true, IsDownTime = false;
        int Start = 0, Finish = 0;
        QString ID, Company;
        double Colour = 0;
    };
    struct VendorColumn {
        QString ID, Company;
        std::vector<DayEntry> Entries;
    };

    TfrmMoveBooking(const QString &contractorID, const QStringList &disciplines, TfrmEditVendDat &form, int start,
                    const QDate &begDate, const QDate &endDate, QWidget *parent = nullptr);
    ~TfrmMoveBooking() override;

    // The grid row a minute starts or ends in (-1: none).
    int StartRowOf(int minutes, bool &top) const;
    int EndRowOf(int minutes, bool &full) const;

    // The mouse over data cell (column from 1, row from 1), in its upper
    // or lower half.
    void hover(int col, int row, bool upper);
    void bbnPlaceBookingClick();
    // A click on the grid.
    void clickGrid();
    void setDay(const QDate &day);
    void moveDays(int days);
    void CheckPlacement();
    void bbnOKClick();
    void bbnPickClick();

    int NewStart() const;
    int NewFinish() const { return NewStart() + duration_; }
    QString NewContractor() const;
    const QDate &ShownDay() const { return day_; }
    bool Placing = false, Placed = false, PlaceValid = false;
    int PlaceCol = -1, PlaceStartRow = -1, PlaceEndRow = -1;
    bool PlaceStartTop = true, PlaceEndFull = true;
    const std::vector<VendorColumn> &VendorColumns() const { return columns_; }
    const std::vector<int> &SlotStarts() const { return slots_; }
    const QString &MovedID() const { return movedID_; }

    // Runs inside the move's unit after everything else (tests force a
    // failure here).
    std::function<void(db::Connection &)> beforeCommit;

    QTableWidget *sgBookings;
    QGroupBox *gbBookings, *gbMove, *gbSelected;
    QLineEdit *edDate;
    QLabel *lbVendID, *lbVendor, *lbCustID, *lbCustomer, *lbStart, *lbEnd, *lbSelected;
    QPushButton *spBackWeek, *spBacKDay, *spFowardDay, *spFowardWeek, *bbnPick, *bbnPlaceBooking, *bbnOK, *bbnCancel,
        *bbnHelp;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void loadDay();
    void paintGrid();
    int slotLength() const { return step_; }
    QString customerName(const QString &custID, const QString &prospectID) const;

    TfrmEditVendDat &form_;
    db::ConnectionPtr dbMove_;
    QStringList disciplines_;
    QString origVendID_, movedID_, custID_, prospectID_, oeInv_, oeDT_;
    QDate origDate_, day_;
    int origStart_ = 0, duration_ = 0, step_ = 60;
    std::vector<VendorColumn> columns_;
    std::vector<int> slots_;
};

// One move of a single-day booking: from its contractor, day and start to
// another (its length kept).
struct BookingMovePlan {
    QString ID, FromVend, ToVend, CustID, OEInv, OEDT;
    QDate FromDate, ToDate;
    int FromStart = 0, FromFinish = 0, ToStart = 0;
    // The dialog refuses a linked document without lines; a drop moves
    // whatever lines there are.
    bool RequireLines = true;
};

// Writes the move in one unit on `con`: the target contractor checked again
// inside it, the lines laid at the booking's place moved and re-priced, the
// document's totals, the booking (only over the row as it was read), the
// 'M' and 'E' activity rows and a generic contractor's down time. A clash
// found inside sets `clash` and raises 6373; any failure leaves the data as
// it was. `beforeCommit` runs last inside the unit.
void WriteBookingMove(const db::ConnectionPtr &con, const BookingMovePlan &plan, bool &clash,
                      const std::function<void(db::Connection &)> &beforeCommit = {});

// Shows the dialog for the contractor's booking that starts at `start` on
// its day; true when it closed with OK. Errors of the opening (6381, 6383,
// a missing contractor or booking) reach the caller.
bool ShowMoveBooking(const QString &contractorID, int start, TfrmEditVendDat &form, const QStringList &disciplines,
                     const QDate &begDate, const QDate &endDate);

} // namespace zarn::scheduling

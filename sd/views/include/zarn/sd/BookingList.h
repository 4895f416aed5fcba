#pragma once
// Every booking that covers one chosen day: customer or prospect with phone,
// contractor, the address to visit, the times, the document and whether it is
// confirmed; the selected booking's product lines and comments below. Reads
// only.

#include "zarn/db/Connection.h"

#include <QDate>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;
class QToolButton;

namespace zarn::sd {

struct TOEDetInfo {
    QString Item;
    double Qty = 0;
    QString Desc;
    QString UofMSales;
};

struct TInfo {
    explicit TInfo(const QString &id) : ID(id) {}
    std::vector<TOEDetInfo> Lines;
    QString ID, OEInv;
    QDate EndDate, BegDate;
    qint16 StartTime = 0;
    QString VendName, CustName, OEDT;
    qint16 FinishTime = 0;
    bool Confirmed = false;
    QString VendID;
    bool IsCustomer = false;
    QString CustKey;
    QString Address[6];
    QString Note, Phone;
};

class TfrmBookingList : public QWidget {
    Q_OBJECT
public:
    explicit TfrmBookingList(QWidget *parent = nullptr);
    ~TfrmBookingList() override;

    void ShowDay(const QDate &day);
    const QDate &ShownDay() const { return day_; }
    const std::vector<std::unique_ptr<TInfo>> &Bookings() const { return list_; }
    // Shows the product lines and comments of booking row `row` (from 1).
    void ShowDetails(int row);
    // Leaving the date box.
    void edDateExit();
    // A double click on booking row `row`.
    void OpenRow(int row);

    std::function<void(const QString &bookingID)> openBooking;

    QLineEdit *edDate;
    QToolButton *sbBackWeek, *sbBackDay, *sbForwardDay, *sbForwardWeek;
    QPushButton *bbnOK, *bbnUpdate, *bbnPick;
    QTableWidget *sgBookings, *sgProducts;
    QPlainTextEdit *mmNotes;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void fillGrid();
    db::ConnectionPtr con_;
    std::vector<std::unique_ptr<TInfo>> list_;
    QDate day_;
    int shownRow_ = 0;
};

// The program's "Booking List" command.
void ShowBookingList();

} // namespace zarn::sd

#pragma once
// "Stock Item Reservations": a quantity of a roll set aside for a user until
// an expiry date (IPReserve), with Item.RESERVED kept as the total of the
// item's reservations.
//
// Contract:
// - Saving or deleting a reservation is one unit of work: the item row is
//   written to first (the database holds it for the unit), the stored
//   reservation is read inside the unit, then Item.RESERVED changes only
//   when on hand still covers it (a guarded update) and the reservation row
//   is written. Two users cannot together reserve the same last units: the
//   second waits for the first and is refused with 6304.
// - The free-stock test: ONHAND >= RESERVED - old quantity + new quantity,
//   on the item's total on hand. The old quantity is that of the stored row
//   (0 for a new one).
// - Every refusal is an EZarnException with its message number; values
//   reach SQL only bound.

#include "zarn/db/Money.h"
#include "zarn/db/Connection.h"

#include <QDate>
#include <QDialog>
#include <QString>
#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableWidget;

namespace zarn {
class TdmSys;
}

namespace zarn::ip {

using db::Money;

// The command: the reservation window.
void OpenReservations();

struct TReservation {
    double ReserveNo = 0; // 0 until numbered
    QString Item;
    Money Quantity;
    QDate ResDate;
    QDate ExpiryDate;
    QString Notes;
    QString UserName;
};

class TReserveRules {
public:
    explicit TReserveRules(TdmSys &sys);

    // A typed item: its key (6006 naming 139, 6332 naming 139 and 143 for
    // anything but roll stock); empty text gives an empty key.
    QString CheckItem(const QString &typed) const;
    // A typed quantity against the item's current row (6042, 6106, 6200,
    // 6304); `oldQty` is the quantity the row had when its edit began.
    void CheckQuantity(const QString &item, Money qty, Money oldQty) const;
    // A typed expiry date: nothing for an empty text (6023, 6244).
    std::optional<QDate> CheckExpiry(const QString &typed) const;
    // A typed or picked user: the name, empty for none (6006 naming 572,
    // 5386 when inactive).
    QString CheckUser(const QString &typed) const;
    // What is missing, as 6009 with the list.
    void CheckComplete(const TReservation &r) const;
    // A new reservation: its number and dates.
    TReservation NewReservation() const;
    // Saves the reservation in one unit (see the contract); a new one is
    // numbered first when it has no number.
    void Save(TReservation &r, bool isNew);
    // Deletes reservation `reserveNo` and lowers the item's total, in one unit.
    void Delete(double reserveNo);
    std::optional<TReservation> Read(double reserveNo) const;

private:
    TdmSys &sys_;
};

// The list's statement: order 0 item, 1 description, 2 expiry date; the
// find text (trimmed) narrows it by the same column (6023 when an expiry
// find is no date).
QString ReservationListSQL(int order, bool descending, const QString &find, db::Params &params);

class TfrmIPReserve : public QDialog {
    Q_OBJECT
public:
    explicit TfrmIPReserve(QWidget *parent = nullptr);

    TReserveRules &Rules() { return rules_; }

    // List page.
    void RebuildList(double positionOn = 0);
    void actFind();
    // Add: the pending row saved, a new one begun on the Detail page.
    void actAdd();
    // Delete on the List page (5002 naming 304); abandon on the Detail page.
    void actDelete();
    void actPick();
    // Pick List for one of the item, expiry and user edits.
    void PickFor(QWidget *edit);
    void actOK();
    // Saves the row being added or edited; true when nothing is pending.
    void SaveRow();
    bool Editing() const { return editing_; }
    double CurrentReserveNo() const;

    QTabWidget *pgcPages = nullptr;
    QComboBox *cbxOrder = nullptr, *cbxFindBy = nullptr;
    QCheckBox *ckbDescending = nullptr;
    QLineEdit *edtFind = nullptr;
    QTableWidget *grdList = nullptr;
    QLineEdit *dbeItem = nullptr, *dbeQuantity = nullptr, *dbeExpiry = nullptr, *dbeUser = nullptr, *dbeNotes = nullptr;
    QLabel *lblDesc = nullptr, *lblOnHand = nullptr, *lblReserved = nullptr, *lblResDate = nullptr;
    QPushButton *bbnFind = nullptr, *bbnAdd = nullptr, *bbnDelete = nullptr, *bbnPick = nullptr, *bbnOK = nullptr;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void buildForm();
    void showRow();
    void beginEdit();
    void abandon();
    void applyItem();
    void applyQuantity();
    void applyExpiry();
    void applyUser();
    void refreshButtons();

    TReserveRules rules_;
    TReservation row_;
    bool editing_ = false, adding_ = false;
    Money oldQty_;
    bool loading_ = false;
};

} // namespace zarn::ip

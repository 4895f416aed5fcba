#pragma once
// "Select Dispatch Date": asked by every command that raises purchase orders,
// for the date the goods are required, where they are shipped and, when the
// installation tracks dispatches (Sys.UseIPDispatches), when and how the
// supplier dispatches them. It only asks; the caller writes the answers into
// the IP rows it makes.
//
// A date must be a date (6023) and not before today (6321); an approximate
// dispatch month before the current one is refused on OK (6321); a year
// must be a whole number (6097). The dialog stays open on the control that
// was refused. OK is on only when the required date, a ship-to and (with
// dispatches tracked) a method and the dispatch date or month and year are
// given.

#include <QDate>
#include <QDialog>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace zarn::ip {

class TfrmSetIPDispatchDate : public QDialog {
    Q_OBJECT
public:
    // Opens for the proposed required date, reading the methods, warehouses
    // and settings from the program's dataset.
    explicit TfrmSetIPDispatchDate(const QDate &proposed, QWidget *parent = nullptr);

    // The answers, as read when OK was accepted.
    QDate RequiredDate() const;
    bool Exact() const;
    QDate DispatchDate() const;
    int MethodID() const;
    int ShipMode() const;
    int WarehouseID() const;

    // What the OK button does: the leaving checks of the edits, then the
    // month check; accepts when all pass.
    void bbnOKClick();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void fillLists();
    void ckbUseExactDateClick();
    void SetOK();
    void pick();
    // The leaving check of one edit; false (and the message shown, the edit
    // focused with its text selected) when it refuses.
    bool leave(QLineEdit *edit);
    void checkEdit(QLineEdit *edit) const;
    void refuse(QWidget *control, const std::exception &e);

    bool useDispatches_ = false;
    QGroupBox *gbDispatch_ = nullptr;
    QComboBox *cmbMethod_ = nullptr;
    QCheckBox *ckbUseExactDate_ = nullptr;
    QLabel *lblExact_ = nullptr, *lblMonth_ = nullptr, *lblYear_ = nullptr;
    QLineEdit *edExact_ = nullptr, *edYear_ = nullptr, *edRequired_ = nullptr;
    QComboBox *cmbMonth_ = nullptr, *cmbShipTo_ = nullptr;
    QPushButton *bbnPick_ = nullptr, *bbnOK_ = nullptr;
    QLineEdit *dateFocus_ = nullptr; // the date edit Pick fills
};

// Shows the dialog for the proposed `RequiredDate`. On OK answers true and
// sets every argument: `WarehouseID` only with ship mode 1 (a warehouse);
// `DispatchDate` the exact date, or the first of the chosen month. On
// Cancel answers false and sets nothing.
bool CallSetIPDispatchDate(QDate &RequiredDate, bool &Exact, QDate &DispatchDate, int &MethodID, int &ShipMode,
                           int &WarehouseID);

} // namespace zarn::ip

#pragma once
// "Tax Defaults" (TfrmAPTaxDefaults): how a new supplier invoice is taxed and
// whether it is linked to a purchase order, a job or a booking, asked once
// when its lines are first entered. One of four panels shows, chosen in this
// order: service, booking, contractor, standard. Common right 58 of the user
// decides which no-tax and tax-defaults buttons are offered.

#include <QDialog>

class QCheckBox;
class QGroupBox;
class QPushButton;

namespace zarn::ap {

class TfrmAPTaxDefaults : public QDialog {
    Q_OBJECT
public:
    // `right58`: the user holds common right 58.
    TfrmAPTaxDefaults(bool service, bool contractor, bool fromBooking, bool right58, QWidget *parent = nullptr);

    // 0 tax defaults, 1 withholding-tax defaults, 2 no tax.
    int Choice() const { return choice_; }
    // The shown panel's check box; false for the service panel.
    bool HasLink() const;
    // Accepting without a button (Enter, a script's "ok") is a click on the
    // shown panel's default button.
    void accept() override;

    QGroupBox *pnlService, *pnlBooking, *pnlContractor, *pnlStandard;
    QPushButton *bbnServiceGST, *bbnServiceNone;
    QPushButton *bbnBookingGST, *bbnBookingNone;
    QPushButton *bbnGST, *bbnWithHolding, *bbnNone;
    QPushButton *bbnStandardGST, *bbnStandardNone;
    QCheckBox *ckbHasBooking, *ckbHasJob, *ckbHasPO;

private:
    void answer(int choice);
    QGroupBox *shown_ = nullptr;
    QPushButton *default_ = nullptr;
    QCheckBox *link_ = nullptr;
    int choice_ = 0;
    bool answered_ = false;
};

// Shows the dialog modally; true when a button was clicked, with `choice`
// and `hasLink` set; false (both left alone) when it was closed otherwise.
// The user's right 58 is read for the program's user.
bool AskTaxDefaults(bool service, bool contractor, bool fromBooking, int &choice, bool &hasLink);

} // namespace zarn::ap

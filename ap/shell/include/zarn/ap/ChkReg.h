#pragma once
// The cheque register: the posted cheque payments (AP rows of type "PA")
// of a date range or of a range of cheque numbers, by cheque and payee, with
// sub-totals and a grand total, printed through the engine's print dialog
// after its own dialog.
//
// Cheque numbers are compared as numbers: "    12" lies within 1 to 999999
// although its text sorts before "1".

#include "zarn/base/KvoRept.h"
#include "zarn/base/KvoRptForm.h"

#include <QDate>

class QDateEdit;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace zarn::ap {

class TfrmChkReg : public TKvoRptForm {
    Q_OBJECT
public:
    explicit TfrmChkReg(QWidget *parent = nullptr);

    bool ByNumber() const;
    QDate Start() const;
    QDate End() const;
    int FirstCheque() const;
    int LastCheque() const;
    // The dialog's refusals (missing or crossed dates, numbers outside 1 to
    // 999999 or crossed); raises the first.
    void Check() const;

    QRadioButton *rbDate = nullptr, *rbNumber = nullptr;
    QGroupBox *gbDates = nullptr, *gbRange = nullptr;
    QDateEdit *edStart = nullptr, *edEnd = nullptr;
    QLineEdit *edFirst = nullptr, *edLast = nullptr;
    QPushButton *bbnOK = nullptr, *bbnCancel = nullptr;

    void accept() override;
};

class TChequeRegister : public TKvoReport {
public:
    TChequeRegister();
    TfrmChkReg &dialog() { return *dialog_; }

protected:
    void Header() override;
    bool MakeReport() override;

private:
    TfrmChkReg *dialog_ = nullptr;
};

// The dialog, then the print dialog; true when an output finished.
bool PrintChequeRegister();

} // namespace zarn::ap

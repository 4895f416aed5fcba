#pragma once
// The modal dialog in which one customer or prospect row of the caller's
// open CUST or PROSPECT dataset is typed in or changed. The caller appends
// or edits the row first; OK posts it (after the required-value check),
// Cancel cancels it. While a new row is typed, leaving the company or the
// first address line runs the duplicate check.

#include "zarn/cm/RowEditor.h"
#include "zarn/db/Connection.h"
#include "zarn/ui/ScriptableInput.h"

#include <functional>
#include <memory>

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;

namespace zarn::ui {
class DBEdit;
class DBComboBox;
class DBCheckBox;
class DBLookupCombo;
}

namespace zarn::cm {

class TAddressPickList;

// The required-value list of message 6009 (each item on its own line with a
// comma, the last comma a full stop); empty when nothing is missing.
QString MissingValuesText(const QList<int> &items);

// A new customer (True) or prospect typed into the card on a table of its
// own: the user's defaults (the entity of the user's NAMES row) and the next
// number, a customer's balance row stored in the same unit. The number when
// stored, empty when cancelled. The booking dialog's New opens it.
QString NewCustomerOrProspect(const db::ConnectionPtr &con, bool isCustomer, QWidget *parent = nullptr);

// A script answers it with `text <company>`: the company typed, then OK.
class TfrmCustMod : public TRowEditor, public ui::ScriptableInput {
    Q_OBJECT
public:
    TfrmCustMod(db::DataSet &ds, const QString &caption, bool isCustomer, QWidget *parent = nullptr);
    ~TfrmCustMod() override;

    void enterText(const QString &text) override;

    // Evaluates the OK button.
    void UpdateOK();
    // The required values missing now (message numbers 91, 67, 251, 571).
    QList<int> MissingValues() const;

    // Rows stored together with the new or changed row, in the same unit
    // of work (a new customer's balance row).
    void setAlsoStore(std::function<void()> alsoStore) { alsoStore_ = std::move(alsoStore); }

    QPushButton *okButton() const { return ok_; }
    ui::DBEdit *edit(const QString &field) const;
    ui::DBCheckBox *check(const QString &field) const;
    ui::DBComboBox *terms() const { return terms_; }
    TAddressPickList *pickList() const { return pickList_; }

protected:
    void storeRow() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void busResChanged();
    void onAccountToggled(bool on);
    bool inserting() const;

    bool isCustomer_;
    bool busy_ = true;
    bool allowCashAccounts_ = false;
    QHash<QString, ui::DBEdit *> edits_;
    QHash<QString, ui::DBCheckBox *> checks_;
    ui::DBComboBox *terms_ = nullptr;
    ui::DBLookupCombo *cashAcct_ = nullptr;
    QLabel *companyLabel_ = nullptr;
    QLabel *titleLabel_ = nullptr;
    QLabel *firstLabel_ = nullptr;
    QPushButton *ok_ = nullptr;
    TAddressPickList *pickList_ = nullptr;
    std::vector<std::unique_ptr<db::DataSet>> lookups_;
    std::function<void()> alsoStore_;
};

} // namespace zarn::cm

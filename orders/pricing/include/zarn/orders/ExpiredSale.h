#pragma once
// "Expired Sale / Special": how to price a line whose special has ended.
// Four options: keep the special, keep the line's current price, revert to
// today's standard price (the default) or enter a new special. Every option
// but reverting needs a manager (access level 9, active) and that manager's
// password, checked against the stored hash of the upper-cased entry; wrong
// tries count for the program run like the other overrides, and after the
// third the line reverts to the standard price. Every override asked writes
// an OverrideLog row (kind "S"). The dialog always leaves a price and costs.

#include "zarn/db/Connection.h"
#include "zarn/db/Money.h"
#include "zarn/orders/OrderDialogs.h"
#include "zarn/ui/Prompt.h"
#include "zarn/ui/ScriptableInput.h"

#include <QDate>
#include <QDialog>
#include <QVariantMap>

class QButtonGroup;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace zarn::orders {

class TfrmExpiredSale : public QDialog, public ui::ScriptablePick, public ui::ScriptableInput {
    Q_OBJECT
public:
    enum TOption { KeepSpecial = 0, KeepCurrent = 1, Revert = 2, NewSpecial = 3 };
    enum TBox { PriceBox = 0, TrueCostBox = 1, BuffCostBox = 2 };

    explicit TfrmExpiredSale(const db::ConnectionPtr &con, bool useTrueCost = false, QWidget *parent = nullptr);

    // Setters in this order: customer, sale date, item (EZarnException 6006
    // for a customer or item that does not exist).
    void SetCustomerID(const QString &id);
    void SetSaleDate(const QDate &date);
    void SetItemID(const QString &item);
    void SetTrueCost(db::Money v) { trueCost_ = v; }
    void SetBuffCost(db::Money v) { buffCost_ = v; }
    void SetPrice(db::Money v) { price_ = v; }
    void SetUseCostPlus(bool on) { useCostPlus_ = on; }
    void SetCostPlusPer(db::Money v) { costPlusPer_ = v; }
    // 0 markup, 1 margin, any other value none.
    void SetCostPlusType(int type) { costPlusType_ = type; }
    void SetDocument(const QString &docType, const QString &docNumber);

    // The standard price of today at the customer's level (cost plus when the
    // document prices so), Item.PRICE when that is 0, to cents.
    db::Money CurrentPrice() const;
    // Fills the option texts and boxes; EZarnException when the sale date,
    // item or customer is not set. ShowModal runs it, then shows the dialog.
    void Prepare();
    int ShowModal();

    void SelectOption(int option);
    int Option() const;
    // Leaving a value or percentage box with that text (the box's checks).
    void ValueEntered(TBox box, const QString &text);
    void PercentEntered(TBox box, const QString &text);
    void OkClicked();

    db::Money NewPrice() const { return newPrice_; }
    db::Money NewTrueCost() const { return newTrueCost_; }
    db::Money NewBufferedCost() const { return newBuffCost_; }
    db::Money StdPrice() const { return stdPrice_; }
    bool Authorised() const { return authorised_; }
    QString OptionText(int option) const;
    QStringList ManagerNames() const;

    QComboBox *managers() const { return cbManager_; }
    QLineEdit *password() const { return edPassword_; }
    QLineEdit *valueBox(TBox box) const { return values_[box]; }
    QLineEdit *percentBox(TBox box) const { return percents_[box]; }
    QGroupBox *newSpecialBox() const { return gbNew_; }
    QGroupBox *overrideBox() const { return gbOverride_; }
    QPushButton *okButton() const { return btnOK_; }

    bool selectKey(const QString &key) override;
    void enterText(const QString &text) override;
    void accept() override;
    void reject() override;

private:
    void optionChanged();
    void updateOk();
    void finish();
    db::Money itemMoney(const QString &prefix) const;
    db::Money saleMoney(const QString &prefix) const;
    db::Money standard(TBox box) const;
    QString percentOf(db::Money special, db::Money std) const;

    db::ConnectionPtr con_;
    bool useTrueCost_ = false;
    QString customer_, item_, docType_, docNumber_;
    QDate saleDate_;
    QChar level_ = QLatin1Char('A');
    QVariantMap itemRow_, saleRow_;
    bool stockItem_ = false, prepared_ = false, authorised_ = false, closing_ = false;
    db::Money trueCost_, buffCost_, price_, costPlusPer_;
    bool useCostPlus_ = false;
    int costPlusType_ = -1;
    db::Money stdPrice_, stdTrueCost_, stdBuffCost_;
    db::Money newPrice_, newTrueCost_, newBuffCost_;
    int attempts_ = 3;

    QLabel *lblSpecial_, *lblItem_, *lblEnded_;
    QButtonGroup *rgOptions_;
    QGroupBox *gbOptions_, *gbNew_, *gbOverride_;
    QLineEdit *values_[3], *percents_[3];
    QLabel *valueLabels_[3], *atLabels_[3];
    QComboBox *cbManager_;
    QLineEdit *edPassword_;
    QPushButton *btnOK_;
};

// The dialog behind ExecuteExpiredSale.
void ExecuteExpiredSaleDialog(TExpiredSale &sale);

} // namespace zarn::orders

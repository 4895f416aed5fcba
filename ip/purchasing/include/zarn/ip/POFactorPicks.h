#pragma once
// Three small dialogs of purchase-order and stock-return lines:
// - PickCostCategory: one of an item's cost categories A to E, its cost
//   times the item's order factor (with `useFactor`), 0 on Cancel; an item
//   that does not exist 6006 naming 139.
// - CallPickOrderFactor: one of the item's order factors (ItemFactors), a
//   pick list on the pick-list base; its factor find refuses a text that is
//   no number (6097) before any query runs.
// - CallFactorCalc: a quantity typed in one of the item's units converted
//   to the line's unit (quantity x choice factor / line factor).

#include "zarn/db/Connection.h"
#include "zarn/db/Money.h"
#include "zarn/picklists/DocPickBase.h"

#include <QDialog>
#include <QList>
#include <QPair>

class QButtonGroup;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace zarn::ip {

db::Money PickCostCategory(const QString &item, bool useFactor);
bool CallPickOrderFactor(const db::ConnectionPtr &conn, const QString &item, int &factorId);
bool CallFactorCalc(const QString &item, const QString &lineUnit, double &quantity, double lineFactor);

// "Select Pick Cost Category."
class TfrmCostA_E : public QDialog {
    Q_OBJECT
public:
    TfrmCostA_E(const QString &item, bool useFactor, QWidget *parent = nullptr);
    // The chosen category's cost x factor.
    db::Money Chosen() const;
    QList<QRadioButton *> Entries;

private:
    QList<db::Money> amounts_;
};

class TfrmPickOrderFactor : public picklists::TDocPickBase {
    Q_OBJECT
public:
    TfrmPickOrderFactor(db::ConnectionPtr conn, const QString &item);
    int GetFactorID() const;

protected:
    void SetUpColumns() override;
    void SetSQL() override;

private:
    QString item_;
};

// "Factor Calculator"
class TfrmFactorCalc : public QDialog {
    Q_OBJECT
public:
    TfrmFactorCalc(const QString &item, const QString &lineUnit, double lineFactor, QWidget *parent = nullptr);
    // quantity x choice factor / line factor, to four decimals; 0 when none.
    double Result() const;
    QLineEdit *edQty = nullptr;
    QLabel *lblResult = nullptr;
    QPushButton *bbnOK = nullptr;
    QList<QRadioButton *> Choices;

private:
    void update();
    QList<QPair<double, QString>> choices_;
    double lineFactor_ = 1;
    QString lineUnit_;
};

} // namespace zarn::ip

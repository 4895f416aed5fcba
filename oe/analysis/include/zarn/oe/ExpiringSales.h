#pragma once
// The specials report of the Order Entry program: for the specials that
// have expired, are current or are about to expire, every document line
// sold at the special price during the special, with the customer's normal
// price beside it.

#include "zarn/base/KvoRept.h"
#include "zarn/base/KvoRptForm.h"
#include "zarn/db/Connection.h"
#include "zarn/db/Money.h"

#include <QDate>

class QLabel;
class QLineEdit;
class QPushButton;

namespace zarn::reportcontrols {
class TKvoRptRadioGroup;
class TKvoRptNVC;
} // namespace zarn::reportcontrols

namespace zarn::oe {

class TfrmExpiringSales : public TKvoRptForm {
    Q_OBJECT
public:
    explicit TfrmExpiringSales(QWidget *parent = nullptr);

    enum TShowing { Expired = 0, Current = 1, Expiring = 2 };
    TShowing Showing() const;
    QDate Start() const { return start_; }
    QDate End() const { return end_; }
    void SetDates(const QDate &start, const QDate &end);

    void rgTypeClick();
    // 6009 naming the missing dates; 6007 for an end before the start.
    void bbnOKClick();

    reportcontrols::TKvoRptRadioGroup *rgType;
    QLabel *lbStart, *lbDate;
    QLineEdit *dbeStart, *dbeEnd;
    reportcontrols::TKvoRptNVC *rptNVC;
    QPushButton *bbnOK, *bbnPick, *bbnCancel, *bbnHelp;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showDates();
    void readEdits();
    void pick();
    QDate start_, end_;
};

// The customer's price of an item at their level: PRICE_ and the level's
// letter; an empty or unknown level reads as A; a zero price the item's PRICE.
db::Money NormalPrice(db::Connection &con, const QString &item, const QString &priceCode);

class TExpiringSalesReport : public TKvoReport {
public:
    TExpiringSalesReport();
    TfrmExpiringSales *Dialog() const { return dialog_; }

protected:
    void Header() override;
    bool MakeReport() override;

private:
    TfrmExpiringSales *dialog_ = nullptr;
};

void ShowExpiringSalesReport();

} // namespace zarn::oe

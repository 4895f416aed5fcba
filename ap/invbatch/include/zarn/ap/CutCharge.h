#pragma once
// Extra charges of a supplier invoice passed on to the customer cut one of
// its purchase-order lines was bought for: the invoice's own charge lines
// the user marks, what of them is still free, and the cut's new extended
// value, whose difference to the cut's becomes the line's charge row in the
// order-document links (one per invoice line; a second Add replaces it).
// Add and Clear are one unit of work each.

#include "zarn/db/Money.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <memory>

class QDialog;
class QWidget;

namespace zarn {
class TdmSys;
}

namespace zarn::ap {

class TCutChargeRules {
public:
    struct TChargeLine {
        qint64 detailId = 0;
        QString desc, acct;
        db::Money amount;
        bool extra = false;
    };

    TCutChargeRules(TdmSys &sys, const QString &reference, qint64 detailId);

    TdmSys &Sys() const { return sys_; }
    bool HasCut() const { return !cutNumber_.isEmpty(); }
    QString CutType() const { return cutType_; }
    QString CutNumber() const { return cutNumber_; }
    db::Money CutExtend() const { return cutExtend_; }
    const QList<TChargeLine> &Lines() const { return lines_; }
    db::Money Extra() const { return extra_; }
    db::Money Used() const { return used_; }
    db::Money Available() const { return extra_ - used_; }
    // Ship x Cost of this line's charge row; zero without one.
    db::Money Current() const { return current_; }
    bool HasCharge() const { return hasCharge_; }

    // Marks or unmarks an invoice line as extra charge (stored at once).
    void ToggleExtra(int row);
    // Whether `typed`, as the cut's new extend, may be added.
    bool CanAdd(const QString &typed) const;
    // Records the difference as this line's charge; false when the text is
    // no amount.
    bool Add(const QString &typed);
    // 6006 ("Extra Charge") when the line has no charge; the header stays.
    void Clear();

private:
    void readUsed();
    void readCurrent();

    TdmSys &sys_;
    QString reference_, batch_;
    qint64 detailId_;
    QString cutType_, cutNumber_, item_, desc_;
    QVariant itemLoc_;
    int itemType_ = 0;
    db::Money cutExtend_, extra_, used_, current_;
    bool hasCharge_ = false;
    QList<TChargeLine> lines_;
};

// The "Purchase Order Extra Charges" window on `rules`, not yet shown.
std::unique_ptr<QDialog> MakePOExtraChargesDialog(TCutChargeRules &rules, QWidget *parent = nullptr);
// The dialog on invoice `reference`'s detail line `detailId`.
void ChargeExtraToCut(const QString &reference, qint64 detailId);

} // namespace zarn::ap

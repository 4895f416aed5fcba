#pragma once
// The rules of an item row, attached to the events of the item data module's
// tblItem_: field checks as values are put in, the template cascade, and the
// save, delete and renumbering of an item. They need no window.
//
// Contract:
// - Field checks: numbers must read as amounts (6097) and not be negative
//   (6198; FACTOR above 0); ITEM, ITEMMSTR and UPCCODE unique (6004 naming
//   123, 159, 495); the vendor found (6006), active (6564), no service
//   vendor (6110), a contractor for labour (6332); an account found (6006),
//   no header (6062), revenue and cost of sales no inventory account (6540),
//   no control account (6202 with its name), and of its role unless the user
//   says Yes to the warning (No keeps the old account without a word); a
//   price list an existing .XLS or .XLSX file (6081, 6082, 6083); a discount
//   from 0 to 100 (6012, 6013, 6014).
// - A new ENTITY rewrites REVACCT, INVACCT and COSACCT in that entity.
// - Save: what is missing as one 6009 list; accounts the type does not use
//   cleared; units; MIN not above MAX (6244); prices not under the sales
//   minimum unless INVMARGIN or USEXL; a blank number taken from IPSUBGRPNO
//   (rolls "R", samples "Z", short ends "S") or IPITEMNO (stock items "R",
//   all others bare), numbers in use skipped; a new product or stock item
//   gets its "Default" order factor; a grouping change reaches the rolls, a
//   price change the samples.
// - Delete: refused with stock on hand (6315) or while anything names the
//   item (6069 listing why); the checks run inside the deleting unit.
// - Renumber: refused for a kit (6531) or no valid type (6211); the same
//   number (6532) or one in use (6004) asks again; every column that names
//   the item follows in the same unit, which checks the number again.

#include "zarn/ad/ItemTemplateUtils.h"
#include "zarn/db/DataSet.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace zarn::ad {

class TDMItemDet;

class TItemRules : public QObject {
    Q_OBJECT
public:
    explicit TItemRules(TDMItemDet &dm);
    ~TItemRules() override;

    bool PricesChanged() const { return pricesChanged_; }
    bool NumberingItem() const { return numberingItem_; }

    // Saves the row in one unit of work (see TDMItemDet::Post).
    void Post();
    void Delete();
    bool ChangeItemNumber();

    // "Discontinued :" of a product clicked while edited: its empty rolls
    // follow at the save, its samples too when `samples`, and a discontinued
    // item stops being the default of template lines; all in the save's
    // unit of work. Cancel clears it.
    void SetPendingDiscontinue(bool ticked, bool samples);
    void ClearPendingDiscontinue() { pendingDiscontinue_.reset(); }
    bool HasPendingDiscontinue() const { return pendingDiscontinue_.has_value(); }

    // Messages a save leaves for after its unit of work: shown by Post.
    void ShowAfterSave();

    // Test seams: called while the delete checks run (the please-wait box
    // up), and inside the renumbering unit before the references move.
    std::function<void()> duringDeleteChecks;
    std::function<void()> beforeReferencesMoved;

private:
    struct Snapshot {
        QString desc, sortKey, sortColour, category, cls, subClass;
        bool discontinued = false;
        int type = 0;
        bool stockAtZero = false;
        bool discontinuedAtZero = false;
    };

    void attach();
    // Field events.
    void numericEntry(db::Field &f, const QString &text);
    void accountEntry(db::Field &f, const QString &text);
    void checkAccount(db::Field &f, int nameMessage, int role);
    void checkVendor(db::Field &f);
    void checkUnique(db::Field &f, const char *column, int nameMessage);
    void entityChanged(db::Field &f);
    void templateChanged(db::Field &f, TTemplateField field);
    // Dataset events.
    void beforeEdit(db::DataSet &ds);
    void beforePost(db::DataSet &ds);
    void afterPost(db::DataSet &ds);
    void beforeDelete(db::DataSet &ds);
    void afterDelete(db::DataSet &ds);

    void checkRequired(db::DataSet &ds);
    void numberItem(db::DataSet &ds);
    void passOnGrouping(db::DataSet &ds);
    void passOnPrices(db::DataSet &ds);
    bool treeChangedSinceSnapshot(db::DataSet &ds, bool &groupingChanged) const;
    void moveReferences(const QString &from, const QString &to);
    bool itemExists(const QString &item);
    // Runs `work` as one unit of work on the program's connection; on a
    // failure the row is read again as it stands and the failure raised.
    void inUnit(const std::function<void()> &work);

    TDMItemDet &dm_;
    Snapshot snapshot_;
    bool numberingItem_ = false;
    bool treeChanged_ = false;
    bool needDefaultFactor_ = false;
    bool insertedAtPost_ = false;
    bool pricesChanged_ = false;
    bool expanding_ = false; // the template cascade is storing its results
    bool rewritingAccounts_ = false;
    std::optional<TItemTemplate> template_; // read once per template chosen
    QString templateOf_;
    // Shown once the unit of work is over.
    QString savedInfo_;
    QString pricesError_;
    struct PendingDiscontinue {
        bool ticked = false;
        bool samples = false;
    };
    std::optional<PendingDiscontinue> pendingDiscontinue_;
    void applyPendingDiscontinue(db::DataSet &ds);
};

} // namespace zarn::ad

#pragma once
// Purchase-order matching of a supplier invoice: the open lines and extra
// charges of the invoice's purchase orders, the ones the user ticks, and on
// OK the invoice's detail lines rewritten from them in one unit of work
// (tax, prompt-payment discount, one line per ticked line and extra), the
// pending cost corrections of ticked lines carried to the order-document
// links the posting turns into customer invoices.
//
// A line is offered while it is not paid for, not cancelled (empty flags
// count as false), not receipted (QtyRec empty) and on no AP invoice line;
// its Qty is the arrived quantity and its Extend cost x arrived, whatever
// the line stores. Every value reaches SQL bound.

#include "zarn/db/Money.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>

class QDialog;
class QWidget;

namespace zarn {
class TdmSys;
}

namespace zarn::ap {

class TManagePORules {
public:
    struct TLine {
        QString type, number, item, desc, taxable, acct, poNumber, poType;
        db::Money cost, extend, exFed;
        double qty = 0;
        qint64 recId = 0;
        int itemType = 0; // the item's kind (ItemTypes.h)
        bool selected = false;
    };
    struct TExtra {
        QString number, descript, taxable, acct;
        db::Money cost, exFed;
        qint64 recId = 0;
        bool selected = false;
    };

    // 6006 (7) when the invoice is missing; a preset account that fails its
    // checks raises that check's message.
    TManagePORules(TdmSys &sys, const QString &reference, const QString &poNumber, bool hasTax,
                   const QString &userName);
    // Drops the work tables.
    ~TManagePORules();
    TManagePORules(const TManagePORules &) = delete;
    TManagePORules &operator=(const TManagePORules &) = delete;

    // The work tables the grids show, temporary tables of this connection
    // named by the system's counter: rows are appended only while the
    // window loads; ticks and accounts are kept in them as they change, and
    // nothing here inserts or deletes a row later.
    QString LinesTable() const { return linesTable_; }
    QString ExtrasTable() const { return extrasTable_; }

    const QList<TLine> &Lines() const { return lines_; }
    const QList<TExtra> &Extras() const { return extras_; }
    QString VendorText() const { return vendorText_; }
    QString InvNo() const { return invNo_.trimmed(); }
    // The invoice's entity, which an account pick offers.
    QString Entity() const { return entity_; }
    db::Money Amount() const { return amt_; }
    db::Money Discount() const { return discount_; }
    db::Money Remaining() const { return bal_ - allocated_; }
    double TickedQty() const { return tickedQty_; }
    db::Money TickedExtend() const { return tickedExtend_; }
    bool CanOk() const { return !lineOrder_.isEmpty() || !extraOrder_.isEmpty(); }

    void ToggleLine(int row);
    void ToggleExtra(int row);
    void AllLines();
    void NoLines();
    void AllExtras();
    void NoExtras();
    // Editable only for a non-inventory item's line; any extra's.
    bool LineAcctEditable(int row) const;
    // The typed account, checked (6006, 6062, 6202, 6576); the cell keeps
    // its old value when a check fails.
    void SetLineAcct(int row, const QString &typed);
    void SetExtraAcct(int row, const QString &typed);

    // 6105 (82) for a ticked row without account, nothing written; else
    // the invoice's lines replaced in one unit of work.
    void Ok();

    // Test seam: runs inside OK's unit of work before it commits.
    std::function<void()> beforeCommit;
    // Tests: runs after OK has read what it writes, before its unit begins
    // (where another session may act).
    std::function<void()> beforeUnit;

private:
    QString typed(const QString &text) const;
    QString substituted(const QString &acct) const;
    QString natural(const QString &acct) const;
    void checkLineAcct(const QString &acct, int itemType);
    void checkExtraAcct(const QString &acct);
    void checkExists(const QString &acct);
    db::Money taxOf(const QString &code, db::Money amount);
    void load();
    void makeWorkTables();
    void dropWorkTables();
    void storeRows();
    void storeRow(const TExtra &x);
    void markRow(const QString &table, qint64 recId, const char *field, const QVariant &value);

    TdmSys &sys_;
    QString reference_, userName_, vendorText_, invNo_, batch_, entity_;
    QDate date_;
    db::Money amt_, bal_, discount_, discTax_, discNet_, allocated_, tickedExtend_;
    double tickedQty_ = 0;
    bool hasTax_ = false;
    QStringList poNumbers_;
    QList<TLine> lines_;
    QList<TExtra> extras_;
    QList<int> lineOrder_, extraOrder_; // ticked rows in tick order
    QSet<QString> checkedLineAccts_, checkedExtraAccts_;
    QHash<QString, QVariant> rates_;
    mutable QHash<QString, QString> substituted_;
    QString linesTable_, extrasTable_;
};

// The "Manage P.O.s" window on `rules`, not yet shown.
std::unique_ptr<QDialog> MakeManagePODialog(TManagePORules &rules, QWidget *parent = nullptr);

// The "Manage P.O.s" dialog on invoice `reference`; true after OK.
bool ManageInvoicePOs(const QString &reference, const QString &poNumber, bool hasTax);

} // namespace zarn::ap

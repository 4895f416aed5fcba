#pragma once
// The samples lent to a customer or prospect from the card: the due date of
// a new loan, the item check, the sample price, the price shown and typed
// with tax, the checks before a loan is stored, and the stock a loan that is
// out holds. The stock moves only when the loan row is written, by what
// changed between the row read and the row written, in the same unit of work
// as the row, each unit taken by a guarded update; so an edit that is
// cancelled or a write that fails leaves the stock as it was, and two
// programs lending the last unit at once cannot both have it.

#include "zarn/db/Connection.h"
#include "zarn/db/Money.h"
#include "zarn/db/Table.h"

#include <QDate>
#include <QString>
#include <functional>
#include <optional>

namespace zarn::cm {

// The system settings the loans follow.
struct SampleSettings {
    bool invSample = false; // sample items keep stock too
    bool multiLoc = false;  // roll stock is kept per location
    bool multiAcct = false;
    QString entity; // the user's entity (only with multiAcct)
    int samDays = 0;
    bool showPrices = false;

    // From a row of the settings (the system data module's, which the
    // program keeps open), or read from the dataset's settings row.
    static SampleSettings From(const db::DataSet &sys, const QString &userEntity);
    static SampleSettings Read(db::Connection &con, const QString &userEntity);
};

// `out` plus `samDays` days, moved on to the Monday when that is a weekend.
QDate SampleDueDate(const QDate &out, int samDays);

// Issuing may begin: a salesperson is chosen (6360, 344) and the customer is
// not inactive (6545).
void CheckSampleIssue(const QString &salesperson, bool inactive);
// A due date before the date out is refused (6242, 240 and 346).
void CheckSampleDue(const QDate &out, const QDate &due);
// The values a loan must have; EZarnException 6009 listing the missing ones,
// the last ending in a full stop.
void CheckSampleFilled(const QString &item, const QString &desc, const QVariant &price);
// The item number as stored: trimmed, right-justified to 15, upper-cased.
QString SampleItemKey(const QString &typed);

// The sample lookup's row of an item.
struct SampleItem {
    QString item, desc, parent, taxable, entity;
    int type = 0;
    double onHand = 0;
};

// What a loan row holds of the stock.
struct SampleHolding {
    QString item;
    int itemLoc = 0;
    bool out = false; // no return date
};

class TSampleRules {
public:
    TSampleRules(db::Connection &con, SampleSettings settings);

    const SampleSettings &settings() const { return s_; }
    std::optional<SampleItem> FindItem(const QString &item) const;
    // Whether loans of items of the type take stock.
    bool MovesStock(int type) const;
    // Whether the unit also moves at a location.
    bool ByLocation(int type) const;

    // The typed item's check: 6006 (144) unknown; 6108 of another entity;
    // with locations `pickLocation` chooses one (false: abandoned, answered
    // false), 6349 without an ItemDet row there, 6006 (144) with none on
    // hand there; otherwise an item holding stock with none on hand, 6006
    // (144). Answers the item's row and sets `itemLoc`.
    std::optional<SampleItem> CheckItem(const QString &item, int &itemLoc,
                                        const std::function<bool(const QString &item, int &loc)> &pickLocation) const;

    // The price of a loan of `item` to a customer of `priceCode` on `dateOut`
    // (the parent item's special price of the day, else its price of the
    // level; an item naming no parent is its own); 6006 (347) when the
    // parent item is not there.
    db::Money SamplePrice(const SampleItem &item, const QString &priceCode, const QDate &dateOut) const;

    // The tax rate a tax-inclusive customer sees on the item; none when the
    // customer is not tax-inclusive or the item's code has no rate.
    std::optional<double> ShownRate(const QString &item, bool taxInc) const;
    static db::Money ShownPrice(db::Money stored, std::optional<double> rate);
    // The typed text as stored: 6087 not an amount, 6198 negative.
    static db::Money StoredPrice(const QString &typed, std::optional<double> rate);

    // Inside the caller's unit of work: gives back the unit `before` held and
    // takes the one `after` holds (nothing when both are the same). Taking
    // is a guarded update: 6006 (144) when the item is gone or none is on
    // hand any more, 6349 without the location's row.
    void Move(const SampleHolding &before, const SampleHolding &after) const;

private:
    void take(const SampleHolding &h) const;
    void giveBack(const SampleHolding &h) const;

    db::Connection &con_;
    SampleSettings s_;
};

// The card's SAMPLEIO table: writing, changing or deleting a row moves its
// stock in the same unit of work as the row (TSampleRules::Move).
class TSampleTable : public db::Table {
public:
    TSampleTable(db::ConnectionPtr con, const TSampleRules &rules);

    // Called inside the unit before the row is written: a test makes the
    // write fail here.
    std::function<void()> beforeWrite;

protected:
    void insertRow(Row &r) override;
    void updateRow(const Row &oldRow, Row &r) override;
    void deleteRow(const Row &r) override;

private:
    SampleHolding holding(const Row &r) const;
    const TSampleRules &rules_;
};

// Lends `item` to customer `custId` today in one unit of work: the row with
// its price and due date, and its unit of stock. For programs and the demo
// that issue without the card.
qint64 IssueSample(db::Connection &con, const TSampleRules &rules, const QString &custId, const QString &item,
                   const QString &salesperson);

} // namespace zarn::cm

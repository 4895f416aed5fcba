#pragma once
// The rules behind the bulk item tools, with no widget alive: the new value
// of a bulk price change and the entry of the new values, the run that
// writes them (one unit of work on a connection of its own, each row held
// while it is written, the samples following their product), the computed
// values and checks of a special, making and deleting a special's rows,
// discontinuing items, the bins of one bin and the reminder text. Every
// value reaches SQL bound; every write is one unit: it commits whole or the
// dataset stays as it was. Refusals raise EZarnException with their number.

#include "zarn/db/Connection.h"
#include "zarn/db/Money.h"

#include <QDate>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <optional>

namespace zarn::ad {

using db::Money;

// ---- bulk price update -----------------------------------------------------

enum class ChangeKind { Percentage = 0, DollarAmount = 1, SetAmount = 2 };

// Old x (1 + change / 100) held to four decimals, Old + change, or change;
// then rounded to two decimals half away from zero; below 0 gives 0.
Money NewPrice(ChangeKind kind, Money change, Money old);

// The 21 columns a run can change, in the order of the "Update Only These"
// list: Description A..E, Price A..E, Cost A..E, Buffered A..E, Minimum.
inline constexpr int kBulkColumns = 21;
inline constexpr int kBulkMinimum = 20;
bool BulkIsDescription(int column);
// "Description A" ... "Minimum".
QString BulkColumnCaption(int column);
// The item column written: DESC_A .. PRICE (the minimum sell price).
QString BulkItemColumn(int column);

// The New Values a window holds: a text per description, an amount per
// numeric column, empty until entered.
class BulkNewValues {
public:
    ChangeKind kind() const { return kind_; }
    // Empties every amount (descriptions stay).
    void SetKind(ChangeKind kind);
    // Empty text clears; not a number: 6097; rounded to two decimals; the
    // kind's bound: 6013 with -100 or 0 (the value is left as it was). A set
    // value of level A to D fills the next empty levels of its group.
    void SetAmountText(int column, const QString &text);
    void SetDescription(int column, const QString &text);
    void ClearAmounts();
    std::optional<Money> amount(int column) const { return amounts_[std::size_t(column)]; }
    QString description(int column) const { return descs_[std::size_t(column)]; }
    // Whether the entry box of `column` holds something.
    bool Filled(int column) const;

private:
    ChangeKind kind_ = ChangeKind::Percentage;
    std::array<std::optional<Money>, kBulkColumns> amounts_{};
    std::array<QString, 5> descs_{};
};

// One family of the selection with its ticked item codes, in order.
struct BulkFamily {
    QString sortKey;
    QStringList items;
};

// The type codes a bulk price window offers for its "Item Type" choice
// (0 All, 1 Products Only, 2 Stock Only), comma-separated.
QString BulkTypeCodes(int what);

// Writes the shown columns of every selected item on a clone of `main`, in
// one transaction, each row held through the record lock while it is written;
// each sample of an item takes the item's new values. A code no longer on
// file is skipped. Any failure rolls back and raises "Update Failed" with
// the cause inside; nothing is written then. Answers the items changed.
int RunBulkPriceUpdate(const db::ConnectionPtr &main, const QList<BulkFamily> &selection, const BulkNewValues &values,
                       const QList<int> &shownColumns);

// ---- specials --------------------------------------------------------------

enum class SpecialGroup { Prices = 0, Costs = 1, Buffered = 2 };

// One group's entry: the ticked levels and the entered values of the mode
// in use (percentages with "% :" ticked, else amounts).
struct SpecialGroupEntry {
    bool percentMode = true;
    std::array<bool, 5> ticked{};
    std::array<std::optional<Money>, 5> percent{};
    std::array<std::optional<Money>, 5> amount{};
    std::optional<Money> entered(int level) const
    {
        return percentMode ? percent[std::size_t(level)] : amount[std::size_t(level)];
    }
};

// The special value of one level from its base: base less base x percent /
// 100 (factor and amount off each held to four decimals), or the amount;
// the base when the level is not ticked or its value is zero or empty;
// always rounded to two decimals.
Money SpecialValue(Money base, const SpecialGroupEntry &entry, int level);

// A typed percentage or amount: empty gives nullopt; not a number 6097;
// rounded to two decimals; then the group's bounds (6013, 6482, 6014, 6481).
std::optional<Money> SpecialEntryValue(SpecialGroup group, bool percentMode, const QString &text);

// The dates of a new special: first day before today 6128; last day not after
// today 6129; first after last 6007 (4, 4). An invalid date is not checked.
void CheckSpecialStart(const QDate &start, const QDate &end, const QDate &today);
void CheckSpecialEnd(const QDate &start, const QDate &end, const QDate &today);

// Whether Make has what it needs, group by group.
bool SpecialEntryComplete(const std::array<SpecialGroupEntry, 3> &groups);

// An item offered for a special, with its present values (the bases).
struct SpecialItem {
    QString item, desc;
    std::array<Money, 5> price{}, cost{}, buff{};
    QString taxable, taxableBuy;
};

// The items of types 0, 3 and 4, not discontinued, whose description holds
// `like` (byVendor false) or of vendor `vendor`, without a special sharing a
// day with the range; by upper-cased description, then code.
QList<SpecialItem> SpecialCandidates(db::Connection &con, bool byVendor, const QString &text, const QDate &start,
                                     const QDate &end);

struct SpecialHeader {
    QDate start, end;
    QString desc;
};

// Appends one SALE row per item with its computed values and the entered
// percentages or amounts, all in one unit; answers the rows made. Each
// item's row is held and its specials read again inside the unit: one that
// has a special sharing a day by now refuses the whole make (8133).
int MakeSpecial(db::Connection &con, const QList<SpecialItem> &items, const SpecialHeader &header,
                const std::array<SpecialGroupEntry, 3> &groups);

// Deletes the SALE row of `item` in the special; refused with 6374 when the
// item or a roll of it was sold on special within the dates.
void DeleteSpecialRow(db::Connection &con, const QString &item, const SpecialHeader &header);

// The GST rates by code, read once for a pass over the grids.
QMap<QString, Money> ReadGstRates(db::Connection &con);
// amount x (1 + rate / 100) rounded to two decimals; unchanged without a rate.
Money WithGst(Money amount, const QMap<QString, Money> &rates, const QString &code);

// ---- discontinue, bins, reminders ------------------------------------------

// Every code (and, when asked, every sample of it) discontinued in one unit.
void DiscontinueItems(db::Connection &con, const QStringList &codes, bool withSamples);

// One stock row held in a bin: `itemLoc` is 0 for a row of the item itself.
struct BinRow {
    QString item, desc, category, cls, subClass, locName;
    double onHand = 0;
    int itemLoc = 0;
    int type = 0;
    QString newBin;
};

// The stock rows whose bin is `bin` (trimmed, any case).
QList<BinRow> FindBin(db::Connection &con, bool multiLoc, const QString &bin);
// Writes the new bins (upper-cased) of rows whose new bin differs from `bin`,
// in one unit, each only while its row is still in `bin`; answers the rows
// written.
int UpdateBins(db::Connection &con, bool multiLoc, const QString &bin, const QList<BinRow> &rows);

// Sets the reminder and its text on every code, in one unit.
void SetReminders(db::Connection &con, const QStringList &codes, const QString &text);

} // namespace zarn::ad

#pragma once
// The rules of order factors, factor presets, stock locations and a stock
// item's parent, without windows: the editors of the item area call them and
// the tests drive them directly.
//
// Every value reaches SQL bound. A factor's quantity range reads an empty
// lower bound as 0 and an empty upper bound as 999999999 (a factor saved as
// "Any" without bounds covers every quantity), and two ranges of one factor
// value collide when new min <= old max and new max >= old min, so that an
// enclosing range is caught too.

#include "zarn/db/Connection.h"

#include <QString>
#include <QVariant>
#include <utility>

namespace zarn {
class TdmSys;
}

namespace zarn::ad {

enum TFactorQtyType { fqAny = 0, fqLessThan = 1, fqRange = 2, fqGreaterThan = 3 };
inline constexpr double kFactorQtyTop = 999999999.0;

// One factor row or preset line as the rules see it; null QVariants are
// empty fields.
struct TFactorLine {
    qint64 id = 0;    // FactorID or the line's ID; 0 for a row not stored yet
    QString item;     // the item (factors)
    qint64 preset = 0; // the preset (preset lines)
    QString uofm;
    QString descript;
    QVariant factor;
    QVariant cost;     // factors only
    QVariant buffCost; // factors only
    int qtyType = fqAny;
    QVariant minQty;
    QVariant maxQty;
};

enum class TFactorTable { ItemFactors, PresetLines };

// The range a row covers, empty bounds read as 0 and 999999999.
std::pair<double, double> FactorRange(const TFactorLine &line);
bool FactorRangesOverlap(std::pair<double, double> a, std::pair<double, double> b);
// The defaults a rule change fills in: Any 0..999999999, Less Than 0..empty,
// Range empty..empty, Greater Than empty..999999999.
void SetFactorRuleDefaults(TFactorLine &line, int qtyType);

// Field rules: factor and costs above 0 (6406), bounds 0 or more (6503).
void CheckFactorPositive(const QVariant &value);
void CheckFactorBound(const QVariant &value);
// The row rules before a store: missing values (6009), max below min, then
// the overlap with the other rows of the same item (or preset) and factor.
void CheckFactorLine(db::Connection &con, TFactorTable table, const TFactorLine &line);
// The item may have factors: it exists (6006, 139) and is a product or a
// stock item (6557).
void CheckFactorItem(db::Connection &con, const QString &item);

// Stores a factor row (a new one takes FactorID from the counter) after its
// rules, in one unit; answers the FactorID.
qint64 StoreItemFactor(TdmSys &sys, TFactorLine line);
// Stores a preset line after its rules, in one unit; answers its ID.
qint64 StorePresetLine(db::Connection &con, TFactorLine line);
// Replaces the item's factors by the preset's lines at the item's Cost_A
// and BuffCost_A: every line is checked first, then the delete and the
// inserts run in one unit. A refused line leaves the earlier factors.
// False when the preset is gone (nothing happens).
bool LoadFactorPreset(TdmSys &sys, const QString &item, qint64 presetId);

// A list statement with its bound find value.
struct TListQuery {
    QString sql;
    db::Params params;
};
enum class TFactorFind { Description = 0, Unit = 1, Factor = 2 };
// The item's factors found and ordered; a factor find that is no whole
// number is refused with 6097 before anything runs.
TListQuery FactorListQuery(const QString &item, TFactorFind findBy, const QString &find, TFactorFind orderBy,
                           bool descending);
TListQuery PresetListQuery(const QString &find, bool descending);
enum class TLocationFind { ID = 0, Short = 1, Long = 2 };
TListQuery LocationListQuery(TLocationFind findBy, const QString &find, TLocationFind orderBy, bool descending);

// Locations. A store writes the row and, for a default one, clears every
// other row's flag in the same unit; answers the ID.
struct TLocation {
    qint64 id = 0;
    QString shortName;
    QString fullName;
    bool defaultLoc = false;
};
qint64 StoreLocation(db::Connection &con, const TLocation &loc);
// Refuses (6047 with the count and the first table naming it) a location
// still in use; else deletes it, both in one unit.
void DeleteLocation(db::Connection &con, qint64 id);
// Before the editor closes: with rows but no default a single row becomes
// the default; with several the refusal "Please set a Location as the
// Default Location".
void CheckLocationsOnClose(db::Connection &con);

// The record lock an edit holds on one row, found by its key, until it is
// stored or given up; a row another workstation holds is refused with
// "Record locked by <login>" naming the holder (or with `refusal` when one
// is given).
class TRowLock {
public:
    TRowLock(db::Connection &con, const QString &table, const QString &keyColumn, const QVariant &key,
             int refusal = 0, const QList<int> &refusalTexts = {});
    ~TRowLock();
    TRowLock(const TRowLock &) = delete;
    TRowLock &operator=(const TRowLock &) = delete;

private:
    db::Connection &con_;
    QString table_;
    qint64 recNo_ = 0;
};

// A stock item's parent.
enum class TStockWhat { RollStock = 0, Samples = 1 };
// The child's code as typed: trimmed, upper-cased, right-justified to 15;
// blank stays blank.
QString StockCodeAsTyped(const QString &typed);
void CheckStockChild(db::Connection &con, TStockWhat what, const QString &child);
void CheckStockParent(db::Connection &con, const QString &child, const QString &parent);
// Moves the child under the parent in one unit, the checks read again
// inside it; a roll takes the parent's class, subclass, sort key and sort
// colour, a sample keeps its own.
void ChangeStockParent(db::Connection &con, TStockWhat what, const QString &child, const QString &parent);

} // namespace zarn::ad

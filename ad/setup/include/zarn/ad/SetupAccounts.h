#pragma once
// The rules of the set-up tables that hold general-ledger accounts (account
// presets, bank accounts, purchase-order extras) and of the set-text
// templates' line order. Each routine reads what it decides on through the
// connection it is given, with every value bound; the editors call them from
// their field and store hooks, inside the store's unit.

#include "zarn/db/Connection.h"

#include <QString>
#include <QVariant>

namespace zarn {
class TdmSys;
namespace db {
class DataSet;
}
} // namespace zarn

namespace zarn::ad {

// ---- account presets --------------------------------------------------------

// Kinds of item a preset is for (its TYPE).
enum TPresetKind { pkProducts = 0, pkStock = 1, pkNonInventory = 2, pkExpense = 3 };
// "Products", "Stock", "Non-Inventory", "Expense Items".
QString PresetKindText(int kind);
// The kind of a text; any other text is Products.
int PresetKindOf(const QString &text);
// The first number from the row count + 1 up whose right-aligned form in six
// characters no preset holds.
QString NextPresetId(db::Connection &con);
// An assigned account of a preset: nothing asked when its natural segment is
// blank; else it must be an account (6006, 121) and no header (6062, 119).
void CheckPresetAccount(db::Connection &con, const QString &code);
// Before a preset is stored: the missing values in the kind's order (6009),
// then the accounts the kind does not use emptied.
void CheckPresetRow(db::DataSet &ds);

// ---- bank accounts ----------------------------------------------------------

// The largest bank number plus one, right-aligned in two characters; past
// 99 refused with 6014 (99).
QString NextBankNo(db::Connection &con);
// What typing `typed` into the cash account stores: the previous value when
// its natural segment is blank; with several entities an entity segment
// beginning with "E" becomes the placeholder of the entity length; else the
// text as typed.
QString TypedCashAccount(const TdmSys &sys, const QString &typed, const QString &previous);
// An assigned cash account: with several entities the placeholder must name
// a posting account in every entity (6108 / 6109 with text 82 and the
// entity's description); else an account (6006, 82) and no header (6062, 82).
void CheckCashAccount(const TdmSys &sys, db::Connection &con, const QString &code);

// ---- purchase-order extras --------------------------------------------------

// Emptied when all three segments are blank, else as typed.
QString TypedExtraAccount(const QString &typed);
// An account (6006), no header (6062), no inventory account (6576), none of
// the system's control accounts (6202 naming it); all with text 82.
void CheckExtraAccount(TdmSys &sys, db::Connection &con, const QString &code);
// A typed cost: blank gives null, a text that is no money value 6097, else
// the value to two decimals.
QVariant TypedExtraCost(const QString &typed);
// An assigned cost: null or above 0 passes, else 6198.
void CheckExtraCost(const QVariant &cost);
// Trimmed, upper-cased and right-aligned in six; blank gives empty.
QString TypedExtraVendor(const QString &typed);
// A vendor of the table (6006, 29) that is not inactive (6564).
void CheckExtraVendor(db::Connection &con, const QString &vendId);
// Before an extra is stored: 162, 316, 219, 82 in that order (6009).
void CheckExtraRow(db::DataSet &ds);
// The condition of a find by number: a whole number, else 6097.
qint64 ExtraFindNumber(const QString &typed);

// ---- set-text templates -----------------------------------------------------

enum class TLineMove { First, Back, Forward, Last };

// Every change is one unit of work that first takes the template's row, so
// two workstations changing one template's lines take turns.
class TSetTextLines {
public:
    explicit TSetTextLines(db::Connection &con) : con_(con) {}
    // A new line after the highest Order of its template; its ID.
    qint64 AddLine(qint64 templateId, const QString &descript, const QString &text);
    // The line moved; its neighbours make room. Nothing at the end moved to.
    void MoveLine(qint64 lineId, TLineMove move);
    // The line and its options go; the lines after it move up one.
    void DeleteLine(qint64 lineId);
    // The template with its lines and their options.
    void DeleteTemplate(qint64 templateId);
    // Ticks or unticks an option; a ticked one unticks the line's others.
    void SetChecked(qint64 optionId, bool checked);
    qint64 AddOption(qint64 lineId, const QString &descript);
    // The lines' IDs in Order.
    QList<qint64> LineIds(qint64 templateId);

private:
    void takeTemplate(qint64 templateId);
    // Takes the template of a line and reads the line's Order; false when
    // the line is gone.
    bool holdLine(qint64 lineId, qint64 &templateId, qint64 &order);
    db::Connection &con_;
};

} // namespace zarn::ad

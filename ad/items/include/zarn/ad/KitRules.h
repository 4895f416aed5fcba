#pragma once
// The rules of kits and their lines, item presets and their lines, the
// option lists of both kinds of line, invoice templates and item description
// templates, without windows: the editors of the item area call them and the
// tests drive them directly.
//
// Contract:
// - Every value reaches SQL bound; every refusal is an EZarnException with
//   its message number, and nothing is written.
// - Each store or delete is one unit of work; what it read to decide (a
//   number free, a row still there, an option not yet listed, the highest
//   line order) is read again inside it.
// - A line's options follow the line: saving a line that picks its item
//   makes its item the one default option (an earlier default stays as an
//   ordinary option), saving one that does not removes them all; deleting a
//   kit, a preset, a template or a line removes its lines and options.
// - A renumbered kit's lines and every other column naming it follow in the
//   same unit.

#include "zarn/ad/ItemFactorRules.h"
#include "zarn/ad/ItemTemplateUtils.h"
#include "zarn/db/Connection.h"

#include <QString>
#include <QStringList>
#include <QVariant>

namespace zarn {
class TdmSys;
}

namespace zarn::ad {

// ---- kits ------------------------------------------------------------------

struct TKit {
    QString item; // as ITEM stores it; blank: the save takes the next NEXTKIT
    QString desc, vendor, upc, uofmSales;
    bool discontinued = false;
    QString category, cls, subClass, family, colour;
};

// The kit of that number; an unknown one raises 6006 (387).
TKit ReadKit(db::Connection &con, const QString &item);
// A number typed for a new kit: in use raises 6004 (139).
void CheckNewKitNumber(db::Connection &con, const QString &item);
// A vendor typed: unknown 6006 (29), a service vendor 6110, inactive 6564.
void CheckKitVendor(db::Connection &con, const QString &vendor);
// Saves the kit in one unit: what is missing as one 6009 list, a blank
// number taken from NEXTKIT (numbers in use skipped), UOFMORDERS the sales
// unit. `passDiscontinued`: every component item of its lines takes the
// kit's DISCONTD in the same unit. Answers the kit's number.
QString StoreKit(TdmSys &sys, TKit &kit, bool inserting, bool passDiscontinued);
// Refuses a kit on document lines or invoice-template lines (6047 with the
// count), else deletes it with its lines and their options, in one unit.
void DeleteKit(db::Connection &con, const QString &item);
// Gives the kit a new number: its own number raises 6532, one in use 6004
// (123); the kit's lines and every column naming it follow in one unit.
void RenumberKit(db::Connection &con, const QString &from, const QString &to);

struct TKitLine {
    qint64 id = 0; // KITS.ID; 0 for a new line
    QString kitNo;
    QString item;
    QVariant qty; // null: none typed
    bool pickItem = false;
    bool pickQty = false;
    QString descript;
};

// An item typed on a kit line (blank passes): unknown 6006, discontinued
// 6356, POPUP 6458, USEXL 6459, a type other than Labour, Non Inventory or
// Stock Item 6310 naming it (6211 for no type). Answers its description.
QString CheckKitLineItem(db::Connection &con, const QString &item);
// A typed quantity: no number 6097, not above 0 6013. Empty gives null.
QVariant KitQtyAsTyped(const QString &typed);
// Saves the line after its checks and keeps its options (see above), in
// one unit. Answers the line's ID.
qint64 StoreKitLine(db::Connection &con, TKitLine &line);
void DeleteKitLine(db::Connection &con, qint64 id);

// ---- option lists ------------------------------------------------------------

enum class TOptionList { Kit, Preset };

// The caption of the option dialog of a line; a line that is gone raises
// 6006 (387, or "Item Preset").
QString OptionListCaption(db::Connection &con, TOptionList list, qint64 lineId);
// An item typed as an option (blank passes): the kit list's checks are those
// of a kit line with Expense Items accepted; a preset's skip POPUP and USEXL
// and accept every type but rolls, samples and short ends. An item another
// option of the line has raises 6004 (139); `edited` (the option being
// changed) does not count.
void CheckOptionItem(db::Connection &con, TOptionList list, qint64 lineId, const QString &item,
                     const QString &edited = {});
// Adds (`edited` blank) or changes an option after its checks, in one unit;
// the default option is never changed. A blank item raises 6009 (139).
void StoreOption(db::Connection &con, TOptionList list, qint64 lineId, const QString &edited, const QString &item);
// Deletes an ordinary option; false for the default (kept).
bool DeleteOption(db::Connection &con, TOptionList list, qint64 lineId, const QString &item);
// The statement listing a line's options (Item, TYPE, Desc, Default).
TListQuery OptionListQuery(TOptionList list, qint64 lineId);

// ---- item presets ------------------------------------------------------------

// Saves a preset's name (blank raises 6009 with 162); 0 for a new one.
// Answers its PresetID.
qint64 StoreItemPreset(db::Connection &con, qint64 id, const QString &descript);
// Deletes the preset with its lines and their options, in one unit.
void DeleteItemPreset(db::Connection &con, qint64 id);

struct TPresetLine {
    qint64 lineId = 0; // 0 for a new line
    qint64 presetId = 0;
    QString item;
    QString descript;
    QVariant qty;
    bool pickItem = false;
    bool pickQty = false;
    int listOrder = 0; // given by the store to a new line
};

// An item typed on a preset line (blank passes): unknown 6006, discontinued
// 6356, a roll, sample, expense item or short end 6310 naming it (6211 for
// no type). Answers its description.
QString CheckPresetLineItem(db::Connection &con, const QString &item);
// A typed quantity rounded to two decimals; no number 6097. Empty: null.
QVariant PresetQtyAsTyped(const QString &typed);
// Saves the line after its checks in one unit; a new line takes the highest
// ListOrder of its preset plus one. Answers the LineID.
qint64 StoreItemPresetLine(db::Connection &con, TPresetLine &line);
void DeleteItemPresetLine(db::Connection &con, qint64 lineId);
enum class TLineMove { First, Up, Down, Last };
// Moves the line within its preset, in one unit; false when it cannot move
// that way (already first or last).
bool MovePresetLine(db::Connection &con, qint64 lineId, TLineMove move);
// The highest ListOrder of the preset (0 without lines).
int MaxListOrder(db::Connection &con, qint64 presetId);

// ---- invoice templates ---------------------------------------------------------

// The first whole number above the lowest key of the table ("InvTempM":
// KEY, "InvTempD": DK) that no row has; 1 for an empty table.
double NextInvTemplateKey(db::Connection &con, bool lines);
// Saves a template's name (blank raises 6009 with 173); key 0 for a new one.
double StoreInvTemplate(db::Connection &con, double key, const QString &desc);

struct TInvTemplateLine {
    double dk = 0; // 0 for a new line
    double key = 0;
    QString desc;
    bool usePick = false;
    QString defaultItem;
    QString cls;
};

// A default item typed (blank or with USEPICK passes): unknown 6006,
// discontinued 6356, a roll (143), sample (144), expense item (567) or short
// end (576) 6104. Answers the item's class, empty when nothing was checked.
QString CheckInvTemplateDefault(db::Connection &con, const QString &item, bool usePick);
// Saves the line after its checks in one unit; answers its DK.
double StoreInvTemplateLine(db::Connection &con, TInvTemplateLine &line);
void DeleteInvTemplate(db::Connection &con, double key);
void DeleteInvTemplateLine(db::Connection &con, double dk);
// Copies the template with its lines under "Copy of " and its name, the
// lines with new DKs, in one unit. Answers the copy's KEY.
double CopyInvTemplate(db::Connection &con, double key);

// ---- item description templates ---------------------------------------------

// The next template ID: the row count plus one, raised while taken, as ID
// stores it (six characters, right-aligned).
QString NextItemTemplateID(db::Connection &con);
// A mask entered for `field` (blank passes): 6521, 6522, 6523 from the
// placeholder check, 6524 for a circle through the other masks.
void CheckTemplateMask(const TItemTemplate &t, TTemplateField field, const QString &mask);
// The mask with the placeholder added after one blank.
QString AddPlaceholder(const QString &mask, TTemplateField field);
// The names of the placeholders the mask of `target` may take, in order.
QStringList OfferedPlaceholders(const TItemTemplate &t, TTemplateField target);
// Saves the template after its checks: a blank ID (3239), a blank name
// (3240), no masks (8450) as one 6009 list; every mask checked again.
void StoreItemTemplate(db::Connection &con, const QString &id, const QString &name, const TItemTemplate &t,
                       bool inserting);
TItemTemplate ReadItemTemplate(db::Connection &con, const QString &id);
void DeleteItemTemplate(db::Connection &con, const QString &id);

// ---- lists -------------------------------------------------------------------

TListQuery KitListQuery(bool findByItem, const QString &find, bool orderByItem, bool descending);
TListQuery ItemPresetListQuery(const QString &find, bool descending);
TListQuery InvTemplateListQuery(const QString &find, bool descending);
TListQuery ItemTemplateListQuery(bool findById, const QString &find, bool orderById, bool descending);

} // namespace zarn::ad

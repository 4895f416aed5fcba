/*
 * Lets a user enter cost changes for stock in a modal window with four tabs, where each tab has
 * its own table object over the same IPAdjustV records and a filter that picks the lines belonging
 * to it. A line stores the change in cost rather than the new cost; the rules object attached to
 * each table turns typed and shown amounts into changes and back, fills defaults and refuses bad
 * lines. Edits reach the rules through the table's field and post hooks, and the window redraws
 * its summary from the table's signals. Pending lines are posted when the user adds a line,
 * changes tab, presses OK or closes the window, and a refusal keeps the window open.
 */
#include "zarn/ip/AdjustValue.h"

#include "StockForms.h"
#include "zarn/ip/AdjustRules.h"

#include "zarn/base/AcctSegments.h"
#include "zarn/base/KvoUtil.h"
#include "zarn/base/ModuleShell.h"
#include "zarn/base/ModuleStart.h"
#include "zarn/base/TblSys.h"
#include "zarn/common/ItemTypes.h"
#include "zarn/common/Messages.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/Errors.h"
#include "zarn/db/NumberText.h"
#include "zarn/db/Transaction.h"
#include "zarn/orders/ItemPick.h"
#include "zarn/picklists/ItemPicks.h"
#include "zarn/picklists/LocationPresetKitPicks.h"
#include "zarn/ui/DataControls.h"
#include "zarn/ui/DataSetModel.h"
#include "zarn/ui/Prompt.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace zarn::ip {

namespace {

// These numbers select resource texts: they serve as field labels in checkLine and as arguments of
// the exceptions raised by checkItem.
constexpr int kValAccount = 82;
constexpr int kValItem = 139;
constexpr int kValRollKind = 143;
constexpr int kValStockItemKind = 504;

QString rv(const char *s)
{
    return QString::fromLatin1(s);
}

// A missing row and a NULL column both come back as zero, so callers can add and compare without
// testing for null. The price is that "no cost" and "cost of zero" look the same.
Money valueMoney(const QVariant &v)
{
    return v.isNull() || !v.isValid() ? Money() : VariantToMoney(v);
}

// Gives fields the same null-as-zero reading that valueMoney gives query results.
Money valueField(const db::Field &f)
{
    return f.isNull() ? Money() : f.asMoney();
}

// Returns -1 when the lookup finds no item. Shows uses that to hide the line, and the NewItem
// check uses a result of 0 or more as proof that the code is already taken.
int valueItemType(db::Connection &con, const QString &item)
{
    const QVariant t = con.scalar(rv("SELECT TYPE FROM ITEM WHERE ITEM = :K"), {{rv("K"), item}});
    return t.isValid() ? t.toInt() : -1;
}

bool rollOrEnd(int type)
{
    return type == int(itRollStock) || type == int(itShortEnd);
}

} // namespace

// Wraps the single type in a set for the general picker. The choice comes back in item, which
// callers test for empty to see that nothing was picked.
void PickItemOfType(const QString &start, int itemType, QString &item)
{
    orders::PickItem(start, TItemTypes{GetItemType(itemType)}, false, true, QString(), item);
}

// Builds the account from parts: the cost centre of the item's inventory account and the account
// number of the INVSRKACCT setting. With a shrink account of entity 01, account 5200 and an
// inventory account of entity 02, cost centre 10, the result is 01/10/5200. Under MultiAcct the
// entity is the item's own ENTITY or, if that is blank, the inventory account's, giving
// 02/10/5200. An empty result means there is no usable default.
QString DefaultValueAccount(TdmSys &sys, const QString &item)
{
    const QVariantList it =
        sys.MainCon()->row(rv("SELECT INVACCT, ENTITY FROM ITEM WHERE ITEM = :K"), {{rv("K"), item}});
    if (it.isEmpty())
        return {};
    const QString shrink = sys.Sys()[rv("INVSRKACCT")].asString();
    const QString invAcct = it.value(0).toString();
    QString entity = EntityOfAccount(shrink);
    if (sys.MultiAcct()) {
        const QString itemEntity = it.value(1).toString().trimmed();
        entity = itemEntity.isEmpty() ? EntityOfAccount(invAcct) : itemEntity;
    }
    const QString d = BuildFullAccount(entity, CostCentreOfAccount(invAcct), AccountOfAccount(shrink));
    // The entity is read back from the finished account, so the test covers both ways of choosing
    // it. A blank entity or one starting with E yields no default, and the caller then leaves Acct
    // as it was.
    const QString e = EntityOfAccount(d).trimmed();
    if (e.isEmpty() || e.startsWith(QLatin1Char('E')))
        return {};
    return d;
}

// Hooks the handlers to the dataset at once. They capture this, so the rules object has to stay
// alive and in place for as long as the dataset can fire events.
TValueAdjustRules::TValueAdjustRules(db::DataSet &lines, TdmSys &sys, TValuePage page, const QString &userName,
                                     const bool &asAdjustments)
    : lines_(lines), sys_(sys), page_(page), userName_(userName), asAdjustments_(asAdjustments)
{
    attach();
}

// Filter that assigns a line to a page from its item's type and two flags. For a roll, ZeroAdj
// puts it on the Zero page; otherwise MakeNew true means RollSplit and false means RollStock. A
// line whose item is blank or unknown appears on no page. It queries the item type on each call
// that has an item, so cost grows with the number of lines filtered.
bool TValueAdjustRules::Shows(db::DataSet &ds) const
{
    const QString item = ds[rv("Item")].asString();
    if (item.trimmed().isEmpty())
        return false;
    const int type = valueItemType(*sys_.MainCon(), item);
    if (type < 0)
        return false;
    const bool zero = ds[rv("ZeroAdj")].asBoolean(), makeNew = ds[rv("MakeNew")].asBoolean();
    switch (page_) {
    case TValuePage::RollStock:
        return !zero && rollOrEnd(type) && !makeNew;
    case TValuePage::RollSplit:
        return !zero && type == int(itRollStock) && makeNew;
    case TValuePage::StockItems:
        return !zero && IsStockItem(type);
    case TValuePage::Zero:
        return zero && rollOrEnd(type);
    }
    return false;
}

// Reads the cost before this line's change. Stock items are costed per ItemCost row, so that page
// needs StockKey and reports zero until one is chosen; the other pages read the item record
// itself. The buffered flag switches to the second cost column in either table.
Money TValueAdjustRules::CurrentCost(db::DataSet &ds, bool buffered) const
{
    db::Connection &con = *sys_.MainCon();
    if (page_ == TValuePage::StockItems) {
        const QVariant key = ds[rv("StockKey")].value();
        if (key.isNull())
            return {};
        return valueMoney(con.scalar(buffered ? rv("SELECT UnitBuff FROM ItemCost WHERE \"Key\" = :S")
                                           : rv("SELECT UnitCost FROM ItemCost WHERE \"Key\" = :S"),
                                  {{rv("S"), key}}));
    }
    const QString item = ds[rv("Item")].asString();
    if (item.trimmed().isEmpty())
        return {};
    return valueMoney(con.scalar(buffered ? rv("SELECT BUFFCOST FROM ITEM WHERE ITEM = :K") : rv("SELECT COST FROM ITEM WHERE ITEM = :K"),
                              {{rv("K"), item}}));
}

// Returns the quantity that the page's adjustment applies to: one ItemCost row for stock items,
// one location for a split under MultiLoc, and the item's total otherwise.
Money TValueAdjustRules::OnHand(db::DataSet &ds) const
{
    db::Connection &con = *sys_.MainCon();
    const QString item = ds[rv("Item")].asString();
    if (item.trimmed().isEmpty())
        return {};
    switch (page_) {
    case TValuePage::StockItems: {
        const QVariant key = ds[rv("StockKey")].value();
        return key.isNull() ? Money() : valueMoney(con.scalar(rv("SELECT Qty FROM ItemCost WHERE \"Key\" = :S"), {{rv("S"), key}}));
    }
    case TValuePage::RollSplit:
        if (sys_.MultiLoc()) {
            // Until a location is chosen there is nothing to split from, so on hand is zero and
            // the Qty check refuses any negative quantity.
            if (ds[rv("ItemLoc")].isNull())
                return {};
            return valueMoney(con.scalar(rv("SELECT Onhand FROM ItemDet WHERE Item = :K AND ItemLoc = :N"),
                                      {{rv("K"), item}, {rv("N"), ds[rv("ItemLoc")].asInteger()}}));
        }
        // Without separate locations a split draws on the item's whole stock, the same figure the
        // other roll pages use.
        [[fallthrough]];
    default:
        return valueMoney(con.scalar(rv("SELECT ONHAND FROM ITEM WHERE ITEM = :K"), {{rv("K"), item}}));
    }
}

// Installs the hooks that keep the dataset consistent. Field hooks judge one value at a time and
// let blanks through, so that a line can be filled in any order; checkLine looks at the line as a
// whole when it is posted.
void TValueAdjustRules::attach()
{
    db::DataSet &l = lines_;
    l.onNewRecord = [this](db::DataSet &ds) {
        ds[rv("UserName")].setAsString(userName_);
        ds[rv("Date")].setAsDate(NewBatchDate(sys_, sys_.Sys()[rv("GLPERIOD")].asString()));
        ds[rv("TransCode")].setAsString(page_ == TValuePage::Zero ? rv("V") : rv("A"));
        // MakeNew and ZeroAdj are the flags that Shows tests. Setting them from the page keeps a
        // new line on the tab where it was entered; changing one side without the other would make
        // the line vanish from its grid or turn up on another.
        ds[rv("MakeNew")].setAsBoolean(page_ == TValuePage::RollSplit);
        ds[rv("ZeroAdj")].setAsBoolean(page_ == TValuePage::Zero);
        ds[rv("ToShortEnd")].setAsBoolean(false);
        ds[rv("Cost")].setAsMoney(Money());
        ds[rv("BuffCost")].setAsMoney(Money());
        ds[rv("Qty")].setAsMoney(Money());
        // Repeats the description of the last line posted on this page, since afterPost stores it.
        // A cancelled line leaves no trace here.
        if (!lastDesc_.isEmpty())
            ds[rv("Desc")].setAsString(lastDesc_);
    };
    db::Field &item = l[rv("Item")];
    // The text is reduced to an item key before it is stored, so later lookups compare like with
    // like. Text that gives no key becomes null, not an empty string.
    item.onSetText = [](db::Field &f, const QString &text) {
        const QString key = ItemKey(text);
        if (key.isEmpty())
            f.clear();
        else
            f.setAsString(key);
    };
    // A blank item passes here, so the user can empty the field; checkLine refuses it at posting
    // time.
    item.onValidate = [this](db::Field &f) {
        if (!f.isNull() && !f.asString().trimmed().isEmpty())
            checkItem(f.asString());
    };
    item.onChange = [this](db::Field &f) { itemEntered(f); };
    db::Field &cost = l[rv("Cost")];
    // Both cost fields hold a change, so reading and typing go through a conversion. Code that
    // takes the field's raw value gets the change, whatever the grid shows.
    cost.onGetText = [this](const db::Field &f) { return costText(f, false); };
    cost.onSetText = [this](db::Field &f, const QString &text) { setCost(f, text, false); };
    db::Field &buff = l[rv("BuffCost")];
    buff.onGetText = [this](const db::Field &f) { return costText(f, true); };
    buff.onSetText = [this](db::Field &f, const QString &text) { setCost(f, text, true); };
    db::Field &acct = l[rv("Acct")];
    // Under MultiAcct the typed entity is replaced by the item's. For an item of entity 02, typing
    // an account of entity 01, cost centre 10, account 5200 stores 02/10/5200. If the item is
    // blank or has no entity, the text is stored as typed, apart from trimming.
    acct.onSetText = [this](db::Field &f, const QString &text) {
        QString a = text.trimmed();
        const QString itemKey = lines_[rv("Item")].asString();
        const QString entity = itemKey.trimmed().isEmpty()
                                   ? QString()
                                   : sys_.MainCon()->scalar(rv("SELECT ENTITY FROM ITEM WHERE ITEM = :K"), {{rv("K"), itemKey}})
                                         .toString()
                                         .trimmed();
        if (!a.isEmpty() && sys_.MultiAcct() && !entity.isEmpty())
            a = BuildFullAccount(entity, CostCentreOfAccount(a), AccountOfAccount(a));
        f.setAsString(a);
    };
    acct.onValidate = [this](db::Field &f) { CheckAdjustAccount(sys_, f.asString(), lines_[rv("Item")].asString()); };
    // The date must fall in the period named by GLPERIOD, the setting that also supplies the
    // default date. An empty date is let through here and caught by checkLine.
    l[rv("Date")].onValidate = [this](db::Field &f) {
        if (f.asDate().isValid() && !IsDateInPeriod(sys_.Periods(), sys_.Sys()[rv("GLPERIOD")].asString(), f.asDate()))
            throw EZarnException(6123);
    };
    // The quantity, new item and short end hooks are installed on the split page alone; the other
    // pages leave Qty at the zero set for a new record.
    if (page_ == TValuePage::RollSplit) {
        db::Field &qty = l[rv("Qty")];
        qty.onSetText = [](db::Field &f, const QString &text) {
            const QString t = text.trimmed();
            // Emptying the field stores zero, which passes validation but is reported as missing
            // when the line is posted.
            if (t.isEmpty()) {
                f.setAsMoney(Money());
                return;
            }
            const auto m = db::typedMoney(t);
            if (!m)
                throw EZarnException(6097);
            f.setAsMoney(*m);
        };
        // A split takes stock away, so the quantity is negative and may not exceed what is on
        // hand. With 50 on hand, -50 is accepted, -60 is refused with -50 quoted as the limit, and
        // 10 is refused for its sign.
        qty.onValidate = [this](db::Field &f) {
            const Money q = valueField(f);
            if (q.isZero())
                return;
            if (q > Money())
                throw EZarnException(6494);
            const Money onHand = OnHand(lines_);
            if (-q > onHand)
                throw EZarnException(6348, {}, {db::formatValue(db::FieldType::Money, QVariant::fromValue(-onHand),
                                                                sys_.GetQtyDisplayFormat())});
        };
        db::Field &newItem = l[rv("NewItem")];
        newItem.onSetText = [](db::Field &f, const QString &text) {
            const QString key = ItemKey(text);
            if (key.isEmpty())
                f.clear();
            else
                f.setAsString(key);
        };
        // The new code must not belong to an existing item. Null is allowed, and the grid then
        // shows "(Auto Gen.)" in its place.
        newItem.onValidate = [this](db::Field &f) {
            if (!f.isNull() && valueItemType(*sys_.MainCon(), f.asString()) >= 0)
                throw EZarnException(6004, {123});
        };
        // A split to a short end needs no new location, so one chosen earlier is removed. This
        // matches checkLine, which asks for the location when the flag is off.
        l[rv("ToShortEnd")].onChange = [this](db::Field &f) {
            if (f.asBoolean())
                lines_[rv("NewItemLoc")].clear();
        };
    }
    // A refusal is an exception thrown from checkLine, which reaches whoever asked for the post.
    l.beforePost = [this](db::DataSet &ds) { checkLine(ds); };
    l.afterPost = [this](db::DataSet &ds) { lastDesc_ = ds[rv("Desc")].asString(); };
}

// Refuses an item that doesn't exist, doesn't fit the page's types, or has no account number in
// its inventory account. It runs when the item is entered, ahead of any cost or quantity that
// depends on it.
void TValueAdjustRules::checkItem(const QString &item) const
{
    db::Connection &con = *sys_.MainCon();
    const QVariantList row = con.row(rv("SELECT TYPE, INVACCT, ONHAND FROM ITEM WHERE ITEM = :K"), {{rv("K"), item}});
    if (row.isEmpty())
        throw EZarnException(6006, {kValItem});
    const int type = row.value(0).toInt();
    switch (page_) {
    case TValuePage::RollStock:
    case TValuePage::Zero:
        if (!rollOrEnd(type))
            throw EZarnException(6332, {kValItem, kValRollKind});
        break;
    case TValuePage::StockItems:
        if (!IsStockItem(type))
            throw EZarnException(6332, {kValItem, kValStockItemKind});
        break;
    case TValuePage::RollSplit:
        // Only a roll is split: a short end or stock item could never post.
        if (type != int(itRollStock))
            throw EZarnException(6332, {kValItem, kValRollKind});
        break;
    }
    if (AccountOfAccount(row.value(1).toString()).trimmed().isEmpty())
        throw EZarnException(6105, {121});
    // The Zero page is for rolls that have run out, so the recorded stock has to be exactly zero
    // before open documents are looked at.
    if (page_ == TValuePage::Zero) {
        if (!valueMoney(row.value(2)).isZero())
            throw EZarnException(rv("There is still Stock for this Item."));
        // Goods shipped on unposted documents also count as stock still in play. When no document
        // matches, the SUM is NULL and reads as zero.
        const Money shipped = valueMoney(con.scalar(rv("SELECT SUM(D.QtyShip) Qty FROM OEDet D INNER JOIN OE O ON D.Number = O.Number "
                                                    "AND D.Type = O.Type WHERE D.Item = :Item AND O.Type IN ('O', 'I', 'C') "
                                                    "AND O.Posted = FALSE"),
                                                 {{rv("Item"), item}}));
        // Rounding to two decimals lets tiny remainders pass: a sum of 0.004 counts as nothing,
        // while 0.01 blocks the item.
        if (!RoundTo2DP(shipped).isZero())
            throw EZarnException(rv("There is still stock for this Item on unposted Order Entry Documents."));
    }
}

// Fills the fields that depend on the item. It may open a pick list, so assigning Item from code
// can show a window on the stock and split pages.
void TValueAdjustRules::itemEntered(db::Field &f)
{
    db::DataSet &ds = lines_;
    const QString item = f.asString();
    if (item.trimmed().isEmpty()) {
        // The cost row and location belong to the old item; keeping them would let CurrentCost and
        // OnHand report another item's figures.
        ds[rv("StockKey")].clear();
        ds[rv("ItemLoc")].clear();
        return;
    }
    if (page_ == TValuePage::StockItems) {
        int key = ds[rv("StockKey")].asInteger();
        // Without a cost row there is no cost to adjust, so backing out of the pick abandons the
        // change through SilentAbort. The current key is passed in and overwritten by the choice.
        if (!picklists::CallPickItemCost(sys_.MainCon(), item, key))
            throw db::SilentAbort();
        ds[rv("StockKey")].setAsInteger(key);
    }
    if (page_ == TValuePage::RollSplit && sys_.MultiLoc()) {
        int loc = ds[rv("ItemLoc")].asInteger();
        if (!picklists::CallPickLocation(item, sys_.MainCon(), loc, true))
            throw db::SilentAbort();
        ds[rv("ItemLoc")].setAsInteger(loc);
    }
    // A default account replaces whatever was in Acct each time a different item is entered. If
    // none can be built, the existing account stays, which is one reason checkLine compares
    // entities again.
    const QString acct = DefaultValueAccount(sys_, item);
    if (!acct.isEmpty())
        ds[rv("Acct")].setAsString(acct);
}

// Shows either the stored change or the resulting cost. With a current cost of 2.00 and a stored
// change of 0.50, the grid shows 0.50 in adjustment mode and 2.50 otherwise. The current cost is
// read anew each time, so the shown result follows it while the stored change stays fixed.
QString TValueAdjustRules::costText(const db::Field &f, bool buffered) const
{
    const Money stored = valueField(f);
    const Money shown = asAdjustments_ ? stored : CurrentCost(f.dataSet(), buffered) + stored;
    return db::formatValue(db::FieldType::Money, QVariant::fromValue(shown), sys_.GetPriceDisplayFormat());
}

// Reverses costText. At a current cost of 2.00, typing 2.50 as a new cost stores 0.50; in
// adjustment mode typing -0.30 stores -0.30 and means a cost of 1.70. Empty text counts as a typed
// zero, so outside adjustment mode it stores -2.00, a change down to nothing.
void TValueAdjustRules::setCost(db::Field &f, const QString &text, bool buffered)
{
    const QString t = text.trimmed();
    Money typed;
    if (!t.isEmpty()) {
        const auto m = db::typedMoney(t);
        if (!m)
            throw EZarnException(6097);
        typed = *m;
    }
    const Money current = CurrentCost(f.dataSet(), buffered);
    const Money change = asAdjustments_ ? typed : typed - current;
    // The resulting cost may not be negative: at 2.00, an adjustment of -2.50 would give -0.50 and
    // is refused. A change of zero passes without this test, even if the current cost is already
    // below zero.
    if (!change.isZero() && current + change < Money())
        throw EZarnException(6496, {buffered ? 129 : 316});
    f.setAsMoney(change);
}

// Gathers the missing fields into one message instead of stopping at the first. A nonzero Cost
// change is required; a change in BuffCost alone is not enough to post.
void TValueAdjustRules::checkLine(db::DataSet &ds) const
{
    QString missing;
    const auto need = [&](bool failed, const QString &label) {
        if (failed)
            missing += QLatin1Char('\r') + label + QLatin1Char(',');
    };
    const QString item = ds[rv("Item")].asString();
    need(item.trimmed().isEmpty(), LoadZarnResString(kValItem));
    need(!ds[rv("Date")].asDate().isValid(), LoadZarnResString(4));
    need(ds[rv("Desc")].asString().trimmed().isEmpty(), LoadZarnResString(162));
    need(valueField(ds[rv("Cost")]).isZero(), LoadZarnResString(316));
    need(ds[rv("Acct")].asString().trimmed().isEmpty(), LoadZarnResString(kValAccount));
    if (page_ == TValuePage::RollSplit) {
        need(valueField(ds[rv("Qty")]).isZero(), LoadZarnResString(302));
        // The new location is demanded when locations are in use and the piece stays a normal
        // roll.
        need(sys_.MultiLoc() && !ds[rv("ToShortEnd")].asBoolean() && ds[rv("NewItemLoc")].isNull(),
             rv("New ") + LoadZarnResString(516));
    }
    if (!missing.isEmpty()) {
        // Each label was added as a return, its text and a comma. Dropping the last character and
        // adding a full stop turns "Item,Date," into "Item,Date." with each label on its own line.
        missing.chop(1);
        throw EZarnException(6009, {}, {missing + QLatin1Char('.')});
    }
    // Compared again at posting because the item can change after the account was typed. Items
    // without an entity accept an account of any entity here.
    const QString entity =
        sys_.MainCon()->scalar(rv("SELECT ENTITY FROM ITEM WHERE ITEM = :K"), {{rv("K"), item}}).toString().trimmed();
    if (sys_.MultiAcct() && !entity.isEmpty() && EntityOfAccount(ds[rv("Acct")].asString()).trimmed() != entity)
        throw EZarnException(6203, {kValAccount, kValItem});
}

// Does nothing when no line is being entered or edited, so it can be called on each page without
// checking first. A refusal by checkLine passes to the caller and the line stays pending.
void TValueAdjustRules::PostLine()
{
    if (lines_.state() != db::DataSetState::Browse)
        lines_.post();
}

// The window.

void OpenValueAdjustments()
{
    // There may be no main window; the form then opens without a parent and is not tracked. It
    // lives on the stack, which works because runModal returns after the window is finished.
    TModuleMainWindow *main = TModuleMainWindow::Current();
    TfrmAdjustmentValue form(CurrentModuleUser().userName, main);
    // One value-adjustment window: its command and button are off while it is open.
    if (main)
        main->trackWindow(QStringLiteral("AdjustmentValue"), &form);
    ui::prompter().runModal(form);
}

// The order matters: each table is opened, given its rules and then filtered through them, after
// which the widgets are built on the tables. The table signals are connected last, so refresh is
// not driven by loading.
TfrmAdjustmentValue::TfrmAdjustmentValue(const QString &userName, QWidget *parent)
    : QDialog(parent), userName_(userName)
{
    setObjectName(QStringLiteral("frmAdjustmentValue"));
    setWindowTitle(QStringLiteral("Enter / Edit Value Adjustments"));
    TdmSys &sys = StockSys();
    // The loop index doubles as the TValuePage value and as the tab position. Reordering the enum
    // means reordering the names and captions in buildForm as well.
    for (int p = 0; p < 4; ++p) {
        auto table = std::make_unique<db::Table>(sys.MainCon(), QStringLiteral("IPAdjustV"));
        // Display columns that aren't stored in IPAdjustV; the handler below looks them up from
        // the item and location tables. They are declared before the table is opened.
        table->addCalculatedField(QStringLiteral("ItemDesc"), db::FieldType::String, 35);
        table->addCalculatedField(QStringLiteral("LocName"), db::FieldType::String, 5);
        table->addCalculatedField(QStringLiteral("NewLocName"), db::FieldType::String, 5);
        table->onCalcFields = [&sys](db::DataSet &ds) {
            db::Connection &con = *sys.MainCon();
            const QString item = ds[QStringLiteral("Item")].asString();
            if (!item.trimmed().isEmpty())
                ds[QStringLiteral("ItemDesc")].setAsString(
                    con.scalar(QStringLiteral("SELECT \"DESC\" FROM ITEM WHERE ITEM = :K"), {{QStringLiteral("K"), item}}).toString());
            // Each pair names an ID field and the text field it fills. A null ID is skipped, so no
            // lookup is made for it.
            for (const auto &[from, to] : {std::pair{"ItemLoc", "LocName"}, std::pair{"NewItemLoc", "NewLocName"}})
                if (!ds[QLatin1String(from)].isNull())
                    ds[QLatin1String(to)].setAsString(
                        con.scalar(QStringLiteral("SELECT ShortName FROM ItemLocations WHERE ID = :N"),
                                   {{QStringLiteral("N"), ds[QLatin1String(from)].asInteger()}})
                            .toString());
        };
        tables_[p] = std::move(table);
        tables_[p]->open();
        rules_[p] = std::make_unique<TValueAdjustRules>(*tables_[p], sys, TValuePage(p), userName_, asAdjustments_);
        // The filter keeps this plain pointer, so rules_ must hold the object for as long as the
        // table can be filtered.
        TValueAdjustRules *rules = rules_[p].get();
        tables_[p]->setFilterCallback([rules](db::DataSet &ds) { return rules->Shows(ds); });
        tables_[p]->setFiltered(true);
    }
    buildForm();
    for (auto &t : tables_) {
        connect(t.get(), &db::DataSet::stateChanged, this, [this] { refresh(); });
        connect(t.get(), &db::DataSet::scrolled, this, [this] { refresh(); });
        connect(t.get(), &db::DataSet::fieldChanged, this, [this] { refresh(); });
    }
    refresh();
}

// A line still being entered when the window goes away is dropped, not saved. Saving belongs to
// actOK and closeEvent, which can still report a refusal and keep the window.
TfrmAdjustmentValue::~TfrmAdjustmentValue()
{
    for (auto &t : tables_)
        if (t->isActive() && t->state() != db::DataSetState::Browse)
            t->cancel();
}

// Builds the widgets once, from left to right: summary, mode box, one grid per page, then the
// buttons. Qt's parent ownership frees them with the window.
void TfrmAdjustmentValue::buildForm()
{
    TdmSys &sys = StockSys();
    auto *root = new QHBoxLayout(this);
    auto *left = new QVBoxLayout;
    root->addLayout(left, 1);
    lblInfo = new QLabel(this);
    lblInfo->setObjectName(QStringLiteral("lblInfo"));
    // Item and account descriptions come from the database; as plain text, characters such as <
    // appear as they are instead of being read as markup.
    lblInfo->setTextFormat(Qt::PlainText);
    lblInfo->setMinimumHeight(110);
    left->addWidget(lblInfo);
    ckbAdjust = new QCheckBox(QStringLiteral("Enter Costs as Adjustments"), this);
    ckbAdjust->setObjectName(QStringLiteral("ckbAdjust"));
    left->addWidget(ckbAdjust);
    connect(ckbAdjust, &QCheckBox::toggled, this, [this](bool on) { SetAsAdjustments(on); });
    pgcPages = new QTabWidget(this);
    pgcPages->setObjectName(QStringLiteral("pgcPages"));
    left->addWidget(pgcPages, 1);
    // Both arrays are indexed by page number, in the order of TValuePage.
    const char *names[] = {"tsRollStock", "tsRollSplit", "tsStockItems", "tsZero"};
    const char *captions[] = {"Roll Stock", "Splt Roll Stock", "Stock Items", "Zero Length Rolls"};
    for (int p = 0; p < 4; ++p) {
        db::Table &t = *tables_[p];
        const std::pair<const char *, QString> titles[] = {
            {"Item", LoadZarnResString(3008)},   {"Date", LoadZarnResString(3002)},
            {"Desc", LoadZarnResString(3007)},   {"Acct", LoadZarnResString(3050)},
            {"Cost", LoadZarnResString(3039)},   {"BuffCost", LoadZarnResString(3233)},
            {"Qty", LoadZarnResString(3038)},    {"LocName", LoadZarnResString(3131)},
            {"NewLocName", QStringLiteral("N") + LoadZarnResString(3131)},
            {"NewItem", QStringLiteral("N ") + LoadZarnResString(3008)}, {"ToShortEnd", QStringLiteral("S")}};
        for (const auto &[field, title] : titles)
            t[QLatin1String(field)].displayLabel = title;
        t[QStringLiteral("Qty")].displayFormat = sys.GetQtyDisplayFormat();
        // These names are looked up from IDs, so typing into them would store nothing; locations
        // change through the pick lists.
        t[QStringLiteral("LocName")].readOnly = true;
        t[QStringLiteral("NewLocName")].readOnly = true;
        // The placeholder is display text: the field itself remains blank.
        t[QStringLiteral("NewItem")].onGetText = [](const db::Field &f) {
            return f.asString().trimmed().isEmpty() ? QStringLiteral("(Auto Gen.)") : f.asString().trimmed();
        };
        // Column order is also entry order, since Enter moves to the right. Item comes first
        // because entering it brings in the account and the current cost against which the costs
        // are worked out.
        QStringList columns{QStringLiteral("Item")};
        if (p == int(TValuePage::RollSplit) && sys.MultiLoc())
            columns << QStringLiteral("LocName");
        columns << QStringLiteral("Date") << QStringLiteral("Desc") << QStringLiteral("Cost") << QStringLiteral("BuffCost")
                << QStringLiteral("Acct");
        if (p == int(TValuePage::RollSplit)) {
            columns << QStringLiteral("ToShortEnd") << QStringLiteral("NewItem");
            if (sys.MultiLoc())
                columns << QStringLiteral("NewLocName");
            columns << QStringLiteral("Qty");
        }
        auto *page = new QWidget(pgcPages);
        page->setObjectName(QLatin1String(names[p]));
        auto *box = new QVBoxLayout(page);
        auto *grid = new ui::DBGrid(&t, QLatin1String(captions[p]), page);
        // Drops the "ts" prefix, so tsRollStock gives dbgRollStock.
        grid->setObjectName(QStringLiteral("dbg") + QLatin1String(names[p]).mid(2));
        grid->dataSetModel()->setColumns(columns);
        grid->setEditing(true);
        grid->setMinimumWidth(820);
        for (int c = 0; c < columns.size(); ++c) {
            const QString &name = columns[c];
            grid->setColumnTextWidth(c, name == QLatin1String("Desc")     ? 220
                                        : name == QLatin1String("Acct")   ? 110
                                        : name == QLatin1String("Item") || name == QLatin1String("NewItem") ? 110
                                        : name == QLatin1String("ToShortEnd") ? 20
                                                                          : 80);
        }
        box->addWidget(grid);
        grids_[p] = grid;
        pgcPages->addTab(page, QLatin1String(captions[p]));
        // On the split page a double click goes to actPick even with the button off, because that
        // is how ToShortEnd is toggled; refresh doesn't enable the button for that column.
        connect(grid, &QAbstractItemView::doubleClicked, this, [this] {
            if (bbnPick->isEnabled() || pgcPages->currentIndex() == int(TValuePage::RollSplit))
                ui::runGuarded([this] { actPick(); });
        });
        grid->installEventFilter(this);
        // Moving between columns alone changes no data and fires no table signal, yet the Pick
        // button depends on the column.
        connect(grid->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { refresh(); });
    }
    connect(pgcPages, &QTabWidget::currentChanged, this, [this](int) {
        // Leaving a page saves what is pending; a refusal keeps its page.
        if (!ui::runGuarded([this] { SaveAll(); }))
            for (int p = 0; p < 4; ++p)
                if (tables_[p]->state() != db::DataSetState::Browse) {
                    // The tab has already changed when this handler runs, so it has to be set
                    // back. Blocking signals keeps that step from calling the handler again, which
                    // would retry the save and repeat the message.
                    const QSignalBlocker block(pgcPages);
                    pgcPages->setCurrentIndex(p);
                    break;
                }
        refresh();
    });

    bbnPick = StockButton(LoadZarnResString(2002), "bbnPick", this);
    bbnOK = StockButton(LoadZarnResString(2000), "bbnOK", this);
    bbnAdd = StockButton(LoadZarnResString(2006), "bbnAdd", this);
    bbnDelete = StockButton(LoadZarnResString(2004), "bbnDelete", this);
    bbnHelp = StockButton(LoadZarnResString(2003), "bbnHelp", this);
    root->addLayout(StockButtonColumn(this, {{bbnPick, [this] { actPick(); }},
                                             {bbnOK, [this] { actOK(); }},
                                             {bbnAdd, [this] { actAdd(); }},
                                             {bbnDelete, [this] { actDelete(); }},
                                             {bbnHelp, {}}}));
    // The help file is not part of this program.
    bbnHelp->setEnabled(false);
    resize(1100, 520);
}

// Watches the grids, which have this window installed as their event filter, and passes on
// everything except Enter.
bool TfrmAdjustmentValue::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        auto *grid = qobject_cast<ui::DBGrid *>(watched);
        if (grid && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
            // Enter goes to the next column; on the last it saves the line
            // and starts a new one.
            const QModelIndex at = grid->currentIndex();
            // On Roll Stock the six columns give last = 5: Enter on Acct adds a line, while Enter
            // on columns 0 to 4 moves right. With no current cell it also adds a line.
            const int last = grid->model()->columnCount() - 1;
            if (at.isValid() && at.column() < last) {
                grid->setCurrentIndex(grid->model()->index(at.row(), at.column() + 1));
            } else {
                ui::runGuarded([this] { actAdd(); });
            }
            // Returning true stops the key here, so Enter can't go on to press a default button of
            // the dialog.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

TValuePage TfrmAdjustmentValue::ActivePage() const
{
    return TValuePage(pgcPages->currentIndex());
}

// Goes through the same tab signal as a click, so pending lines are saved first and a refusal can
// put the old page back.
void TfrmAdjustmentValue::SetActivePage(TValuePage page)
{
    pgcPages->setCurrentIndex(int(page));
}

// Switches how costs are typed and shown; the stored changes stay the same. setChecked fires
// toggled, which calls this method again, but by then the box agrees with the flag and the nesting
// ends there.
void TfrmAdjustmentValue::SetAsAdjustments(bool on)
{
    asAdjustments_ = on;
    if (ckbAdjust->isChecked() != on)
        ckbAdjust->setChecked(on);
    // The same stored values now give different text, so the cells have to be redrawn.
    for (ui::DBGrid *g : grids_)
        g->viewport()->update();
    // A line being edited keeps its values; the others are read again.
    for (auto &t : tables_)
        if (t->state() == db::DataSetState::Browse)
            t->refresh();
    refresh();
}

// Brings the buttons and summary in line with the current page, cell and record. It runs on each
// field change and scroll and queries the database each time, so it should stay light and must not
// write to the table.
void TfrmAdjustmentValue::refresh()
{
    // Can be called before buildForm has made the label; there is nothing to update then.
    if (!lblInfo)
        return;
    const int p = pgcPages->currentIndex();
    db::Table &t = *tables_[p];
    TValueAdjustRules &r = *rules_[p];
    const bool browsing = t.state() == db::DataSetState::Browse;
    // The button has two jobs: with a line being edited its caption changes, since actDelete then
    // cancels the edit instead of deleting.
    bbnDelete->setText(browsing ? LoadZarnResString(2004) : LoadZarnResString(2005));
    bbnDelete->setEnabled(!browsing || !t.isEmpty());
    // Pick List is on only on a column it has a pick for.
    const QModelIndex at = grids_[p]->currentIndex();
    // With no current cell the column name stays empty, which matches none of the names below and
    // turns Pick off.
    const db::Field *field = at.isValid() ? grids_[p]->dataSetModel()->fieldAt(at.column()) : nullptr;
    const QString column = field ? field->name() : QString();
    bbnPick->setEnabled(column == QLatin1String("Item") || column == QLatin1String("Date") || column == QLatin1String("Acct")
                        || (column == QLatin1String("NewLocName") && !t[QStringLiteral("ToShortEnd")].asBoolean()));
    // With no line at all there is nothing to look up, so the summary shrinks to its heading.
    if (t.isEmpty() && browsing) {
        lblInfo->setText(QStringLiteral("Current Item:"));
        return;
    }
    TdmSys &sys = StockSys();
    const QString price = sys.GetPriceDisplayFormat();
    const auto fmt = [&price](Money m) { return db::formatValue(db::FieldType::Money, QVariant::fromValue(m), price); };
    const QString item = t[QStringLiteral("Item")].asString();
    // A blank or unknown item gives an empty list; value() on it yields an empty QVariant, so the
    // texts below come out blank.
    const QVariantList it = item.trimmed().isEmpty()
                                ? QVariantList()
                                : sys.MainCon()->row(QStringLiteral("SELECT \"DESC\", UOFMSALES, SUPPLYLOT FROM ITEM WHERE ITEM = :K"),
                                                     {{QStringLiteral("K"), item}});
    const QString acctDesc =
        sys.MainCon()->scalar(QStringLiteral("SELECT \"DESC\" FROM ACCT WHERE ACCT = :A"), {{QStringLiteral("A"), t[QStringLiteral("Acct")].asString()}})
            .toString();
    const Money cost = r.CurrentCost(t, false), buff = r.CurrentCost(t, true);
    // The raw field values are changes, so adding them gives the new costs in either entry mode.
    const Money newCost = cost + valueField(t[QStringLiteral("Cost")]), newBuff = buff + valueField(t[QStringLiteral("BuffCost")]);
    QStringList lines{QStringLiteral("Current Item: ") + it.value(0).toString(),
                      QStringLiteral("Unit  : ") + it.value(1).toString() + QStringLiteral("    Dye Batch : ") + it.value(2).toString(),
                      QStringLiteral("Account : ") + acctDesc,
                      QStringLiteral("Current Cost : ") + fmt(cost) + QStringLiteral("    New Cost : ") + fmt(newCost),
                      QStringLiteral("Current Buff. : ") + fmt(buff) + QStringLiteral("    New Buff. : ") + fmt(newBuff)};
    // Totals and stock are left out on the Zero page, whose items must have no stock.
    if (p != int(TValuePage::Zero)) {
        Money over = r.OnHand(t);
        // For a split, the totals cover the piece being split off, and the sign is turned because
        // Qty is negative. With Qty -10, a cost of 2.00 and a change of 0.50, the totals read
        // 20.00 and 25.00.
        if (p == int(TValuePage::RollSplit))
            over = -valueField(t[QStringLiteral("Qty")]);
        lines << QStringLiteral("Current Total Cost : ") + fmt(cost.multipliedBy(over.toDouble())) + QStringLiteral("    New Total Cost : ")
                     + fmt(newCost.multipliedBy(over.toDouble()))
              << QStringLiteral("Current Total Buff. : ") + fmt(buff.multipliedBy(over.toDouble())) + QStringLiteral("    New Total Buff. : ")
                     + fmt(newBuff.multipliedBy(over.toDouble()));
        const QString qtyFmt = sys.GetQtyDisplayFormat();
        const Money onHand = r.OnHand(t);
        QString stock = QStringLiteral("Current Onhand : ") + db::formatValue(db::FieldType::Money, QVariant::fromValue(onHand), qtyFmt);
        if (p == int(TValuePage::RollSplit))
            stock += QStringLiteral("    New Onhand : ")
                     + db::formatValue(db::FieldType::Money, QVariant::fromValue(onHand + valueField(t[QStringLiteral("Qty")])), qtyFmt);
        lines << stock;
    }
    lblInfo->setText(lines.join(QLatin1Char('\n')));
}

// Posts page by page in tab order. The first refusal ends the loop by exception, leaving that page
// and later ones as they were, while earlier pages are already saved.
void TfrmAdjustmentValue::SaveAll()
{
    for (auto &r : rules_)
        r->PostLine();
}

// Posts the current line before starting another, so a refused line stays in place and no new one
// is begun.
void TfrmAdjustmentValue::actAdd()
{
    const int p = pgcPages->currentIndex();
    rules_[p]->PostLine();
    tables_[p]->append();
    grids_[p]->setFocus();
    // If the model gives no row for the new line, the cursor stays on the current row, or on row 0
    // when there is none. Column 0 is Item, where entry starts.
    const int row = grids_[p]->dataSetModel()->insertRow();
    grids_[p]->setCurrentIndex(grids_[p]->model()->index(row >= 0 ? row : std::max(0, grids_[p]->currentIndex().row()), 0));
}

// Cancels an edit without asking, but confirms before removing a saved line. Either way the cursor
// returns to the same row number, and max turns the -1 of a missing current cell into row 0.
void TfrmAdjustmentValue::actDelete()
{
    db::Table &t = *tables_[pgcPages->currentIndex()];
    ui::DBGrid *grid = grids_[pgcPages->currentIndex()];
    if (t.state() != db::DataSetState::Browse) {
        t.cancel();
        grid->setCurrentIndex(grid->model()->index(std::max(0, grid->currentIndex().row()), 0));
        return;
    }
    if (t.isEmpty())
        return;
    if (!ui::confirm(5002, LoadZarnResString(5002, {305})))
        return;
    t.deleteRecord();
    grid->setCurrentIndex(grid->model()->index(std::max(0, grid->currentIndex().row()), 0));
}

// Chooses the pick list by the current column's field name. Item and Acct are written with
// setText, so they pass through the same onSetText conversion as typed text; dates and locations
// are set as values.
void TfrmAdjustmentValue::actPick()
{
    const int p = pgcPages->currentIndex();
    db::Table &t = *tables_[p];
    ui::DBGrid *grid = grids_[p];
    const QModelIndex at = grid->currentIndex();
    const db::Field *field = at.isValid() ? grid->dataSetModel()->fieldAt(at.column()) : nullptr;
    const QString column = field ? field->name() : QString();
    TdmSys &sys = StockSys();
    // Called after a choice has been made, so backing out of a pick list leaves the line untouched
    // and nothing pending.
    const auto editing = [&t] {
        if (t.state() == db::DataSetState::Browse)
            t.edit();
    };
    if (column == QLatin1String("Item")) {
        QString item;
        const QString start = t[QStringLiteral("Item")].asString();
        // Each page offers the item types its checkItem test accepts: stock items, rolls alone for
        // a split, and rolls or short ends for the rest.
        if (p == int(TValuePage::StockItems))
            PickItemOfType(start, int(itStockItem), item);
        else if (p == int(TValuePage::RollSplit))
            orders::PickItem(start, TItemTypes{itRollStock}, false, false, QString(), item);
        else
            orders::PickItem(start, TItemTypes{itRollStock, itShortEnd}, false, p == int(TValuePage::Zero), QString(), item);
        if (item.isEmpty())
            return;
        editing();
        t[QStringLiteral("Item")].setText(item);
    } else if (column == QLatin1String("Date")) {
        const auto date = ui::prompter().pickDate(LoadZarnResString(4), t[QStringLiteral("Date")].asDate());
        if (!date)
            return;
        editing();
        t[QStringLiteral("Date")].setAsDate(*date);
    } else if (column == QLatin1String("Acct")) {
        const QString acct = PickLineAccount(sys, t[QStringLiteral("Item")].asString(), t[QStringLiteral("Acct")].asString());
        if (acct.isEmpty())
            return;
        editing();
        t[QStringLiteral("Acct")].setText(acct);
    } else if (column == QLatin1String("NewLocName") && !t[QStringLiteral("ToShortEnd")].asBoolean()) {
        int loc = t[QStringLiteral("NewItemLoc")].asInteger();
        if (!picklists::CallPickLocation(sys.MainCon(), loc, QString()))
            return;
        editing();
        // The grid column shows the location's name, but the ID is what is stored; the name
        // follows from the calculated field.
        t[QStringLiteral("NewItemLoc")].setAsInteger(loc);
    } else if (column == QLatin1String("ToShortEnd")) {
        editing();
        // There is no list for a flag, so picking flips it. Turning it on also clears NewItemLoc
        // through the onChange hook.
        t[QStringLiteral("ToShortEnd")].setAsBoolean(!t[QStringLiteral("ToShortEnd")].asBoolean());
    }
}

// If SaveAll throws, the two steps after it are skipped and the window stays open with the refused
// line.
void TfrmAdjustmentValue::actOK()
{
    SaveAll();
    done_ = true;
    accept();
}

// Closing the window by its frame saves just as OK does. done_ marks that this has happened, so a
// later close event is accepted without another save.
void TfrmAdjustmentValue::closeEvent(QCloseEvent *event)
{
    if (done_) {
        event->accept();
        return;
    }
    if (ui::runGuarded([this] { SaveAll(); })) {
        done_ = true;
        event->accept();
        QDialog::closeEvent(event);
        return;
    }
    // A refused save cancels the close, leaving the user on the window to correct or cancel the
    // line.
    event->ignore();
}

} // namespace zarn::ip

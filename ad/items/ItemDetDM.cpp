/*
 * Opens the tables and queries behind an item record and ties them to the current row of the item
 * table. The constructor first names the indexes and adds the extra fields, then opens the data
 * sets, sets formats and views, and builds the rules object last. While item rows are read,
 * calcItemFields fills the calculated fields from the account query, the vendor table and the
 * reservations. Saving, deleting and renumbering pass to the rules object, which is built on this
 * module. Order factors take another path: they are written by SQL on the connection, not through
 * the item cursor.
 */
#include "zarn/ad/ItemDetDM.h"

#include "ItemText.h"
#include "zarn/ad/ItemRules.h"
#include "zarn/ad/NewItemNo.h"
#include "zarn/base/StrUtil.h"
#include "zarn/base/SysNumbers.h"
#include "zarn/common/ItemTypes.h"
#include "zarn/base/TblSys.h"
#include "zarn/common/Messages.h"
#include "zarn/db/Schema.h"

namespace zarn::ad {

namespace {

// Each name serves twice: as a column of ITEM and, with DESC appended, as a calculated field, so
// REVACCT also gives REVACCTDESC. The loops below read both forms, so a name added here must be a
// real column of ITEM.
const char *const kAccountFields[] = {"REVACCT", "INVACCT", "COSACCT", "REVACCTS", "INVACCTS", "COSACCTS"};

} // namespace

// Brings a typed key to its stored form: trimmed, upper-cased and right-justified to `width`. A
// blank entry stays an empty string rather than turning into a key made of padding.
QString ItemKeyEntry(const QString &typed, int width)
{
    const QString t = typed.trimmed();
    return t.isEmpty() ? QString() : RightJustify(t.toUpper(), width);
}

// Only a colour that starts with a digit is right-justified: "12b" becomes "12B" set to the right
// of 35 places, while "red" becomes plain "RED". The empty test must come first, since t.at(0)
// needs at least one character.
QString ColourEntry(const QString &typed)
{
    const QString t = typed.trimmed().toUpper();
    return !t.isEmpty() && t.at(0).isDigit() ? RightJustify(t, 35) : t;
}

TDMItemDet::TDMItemDet(TdmSys &sys, QObject *owner)
    : QObject(owner),
      tblItem_(sys.MainCon(), s("ITEM")),
      tblItemLookup_(sys.MainCon(), s("ITEM")),
      tblRolls_(sys.MainCon(), s("ITEM")),
      tblItemDet_(sys.MainCon(), s("ItemDet")),
      tblIPReserve_(sys.MainCon(), s("IPReserve")),
      tblOEDet_(sys.MainCon(), s("OEDet")),
      tblVend_(sys.MainCon(), s("VEND")),
      tblCust_(sys.MainCon(), s("CUST")),
      tblItemClass_(sys.MainCon(), s("ITEMCLASS")),
      tblSubClass_(sys.MainCon(), s("SUBCLASS")),
      tblItemCat_(sys.MainCon(), s("ItemCat")),
      tblGSTRATES_(sys.MainCon(), s("GSTRates")),
      tblEntity_(sys.MainCon(), s("Entity")),
      tblItemComm_(sys.MainCon(), s("ItemComm")),
      tblItemTemplate_(sys.MainCon(), s("ItemTmpl")),
      tblItemFactors_(sys.MainCon(), s("ItemFactors")),
      tblItemLoc_(sys.MainCon(), s("ItemLocations")),
      qryAcctLook_(sys.MainCon(),
                   s("SELECT A.ACCT, A.\"DESC\" FROM ACCT A WHERE ((A.HEADER IS NULL) OR (A.HEADER = FALSE))")),
      qryReserved_(sys.MainCon()),
      qryOnOrder_(sys.MainCon()),
      qryStock_(sys.MainCon()),
      qryRollHistory_(sys.MainCon()),
      qryIPHist_(sys.MainCon()),
      sys_(sys)
{
    // The hook hands over the current number before the one to fill in, while AskNewItemNo takes
    // these two the other way round.
    ask_.newItemNo = [](int itemType, const QString &current, QString &itemNo) {
        return AskNewItemNo(itemType, itemNo, current);
    };
    // FindItem passes findKey a single value, so this cursor has to stay on the index whose key is
    // the item number.
    tblItem_.setIndexName(s("PK_ITEM"));
    tblItemLookup_.setIndexName(s("PK_ITEM"));
    tblItemLookup_.setReadOnly(true);
    // A separate cursor on ITEM in parent order, so child rows can be walked without moving
    // tblItem_.
    tblRolls_.setIndexName(s("FK_PARENTITEM"));
    tblItemDet_.setIndexName(s("FK_ITEM"));
    tblIPReserve_.setIndexName(s("FK_ITEM"));
    tblOEDet_.setIndexName(s("FK_ITEM"));
    tblOEDet_.setReadOnly(true);
    tblVend_.setReadOnly(true);
    tblItemFactors_.setIndexName(s("PK_FACTORID"));
    tblItemTemplate_.setIndexName(s("PK_ID"));
    addItemFields();
    openDataSets();
    setFormats();
    setUpViews();
    // Built last because the rules receive this module by reference and should find its tables
    // open and set up.
    rules_ = std::make_unique<TItemRules>(*this);
}

// The member data sets are destroyed only after this body has run, so they still exist while the
// rules are released.
TDMItemDet::~TDMItemDet()
{
    // The rules go first: closing the row must not run them.
    rules_.reset();
}

db::Connection &TDMItemDet::Con() const
{
    return *sys_.MainCon();
}

void TDMItemDet::addItemFields()
{
    db::Table &t = tblItem_;
    t.addCalculatedField(s("IPReserve"), db::FieldType::Double);
    for (const char *acct : kAccountFields)
        t.addCalculatedField(QLatin1String(acct) + s("DESC"), db::FieldType::String, 30);
    t.addCalculatedField(s("VENDNAME"), db::FieldType::String, 35);
    t.addCalculatedField(s("LITEM"), db::FieldType::String, 15);
    t.addCalculatedField(s("Pricetype"), db::FieldType::String, 20);
    t.addCalculatedField(s("DSP_INQTY"), db::FieldType::String, 32);
    // The key is PARENTITEM, so this shows the description of the parent, not the item's own. It
    // reads through tblItemLookup_, a second cursor on ITEM, which leaves the position of tblItem_
    // alone.
    t.addLookupField(s("ItemDescription"), db::FieldType::String, 35, &tblItemLookup_, s("PARENTITEM"), s("ITEM"),
                     s("DESC"));
    t.addLookupField(s("VEND_DSP"), db::FieldType::String, 35, &tblVend_, s("VENDOR"), s("ID"), s("COMPANY"));
    t.addLookupField(s("TAX_DSP"), db::FieldType::String, 30, &tblGSTRATES_, s("TAXABLE"), s("ID"), s("TAXDESC"));
    t.addLookupField(s("ClassDesc"), db::FieldType::String, 30, &tblItemClass_, s("CLASS"), s("CLASS"),
                     s("CLASSDESC"));
    t.onCalcFields = [this](db::DataSet &ds) { calcItemFields(ds); };
    // Item numbers are kept right-justified; this gives the same number without its padding.
    tblItemLookup_.addCalculatedField(s("LItem"), db::FieldType::String, 20);
    tblItemLookup_.onCalcFields = [](db::DataSet &ds) {
        ds[s("LItem")].setAsString(ds[s("ITEM")].asString().trimmed());
    };
}

// The sources of the lookups are opened before tblItem_, because reading an item row runs
// calcItemFields, which looks up accounts and vendors and asks whether tblIPReserve_ is active.
void TDMItemDet::openDataSets()
{
    for (db::DataSet *ds : std::initializer_list<db::DataSet *>{
             &tblRolls_, &tblIPReserve_, &qryAcctLook_, &tblGSTRATES_, &tblEntity_, &tblItemCat_, &tblItemClass_,
             &tblItemLookup_, &tblSubClass_, &tblCust_, &tblItemLoc_, &tblVend_})
        ds->open();
    tblItem_.open();
    for (const char *acct : kAccountFields)
        tblItem_[QLatin1String(acct)].editMask = sys_.GetEditMask();
    // The cursor itself refuses a row without an order factor.
    tblItem_[s("FACTOR")].required = true;
    // Stock by location only where the shop keeps it; else ONHAND is the stock.
    if (sys_.MultiLoc()) {
        // Makes the detail rows follow the current item. Without locations this table stays
        // closed, which is why setFormats tests it before touching its fields.
        tblItemDet_.setMasterSource(&tblItem_, s("ITEM"), s("Item"));
        tblItemDet_.open();
    }
    tblItem_.first();
    for (db::DataSet *ds : std::initializer_list<db::DataSet *>{&tblOEDet_, &tblItemTemplate_, &tblItemFactors_,
                                                                &tblItemComm_})
        ds->open();
}

void TDMItemDet::setFormats()
{
    db::Table &t = tblItem_;
    const QString qty = sys_.GetQtyDisplayFormat(), qtyEdit = sys_.GetQtyFormat();
    const QString price = sys_.GetPriceDisplayFormat();
    for (const char *f : {"ONHAND", "MIN", "MAX"})
        t[QLatin1String(f)].displayFormat = qty;
    for (const char *f : {"IPReserve", "INQTY", "OUTQTY", "ADJQTY", "MTD_ISSUE", "MTD_RCPTS", "MTD_ADJ", "YTD_ISSUE",
                          "YTD_RCPTS", "YTD_ADJ", "RESERVED"})
        t[QLatin1String(f)].displayFormat = qty;
    for (const char *f : {"FACTOR", "ONORDER", "PRICE", "SUBCOST"})
        t[QLatin1String(f)].displayFormat = price;
    // Builds fifteen field names, from PRICE_A, COST_A and BUFFCOST_A through to BUFFCOST_E.
    for (const QChar level : QStringLiteral("ABCDE"))
        for (const char *f : {"PRICE_", "COST_", "BUFFCOST_"})
            t[QLatin1String(f) + level].displayFormat = price;
    // The two plain costs always show two decimals, while their lettered levels above follow the
    // system's price format.
    t[s("COST")].displayFormat = s("#,##0.00");
    t[s("BUFFCOST")].displayFormat = s("#,##0.00");
    t[s("XLDISCOUNT")].displayFormat = s("0.00");
    for (const char *f : {"INDATE", "OUTDATE", "ADJDATE"})
        t[QLatin1String(f)].displayFormat = db::shortDateFormat();
    (void)qtyEdit; // the edits type through the display format's decimals
    if (tblItemDet_.isActive())
        tblItemDet_[s("Onhand")].displayFormat = qty;
}

QString TDMItemDet::accountDescription(const QString &acct)
{
    if (acct.trimmed().isEmpty())
        return {};
    // Header accounts are not in the query, so they get no description.
    const QVariant d = qryAcctLook_.lookup(s("ACCT"), {acct}, s("DESC"));
    return d.isValid() ? d.toString() : QString();
}

// Runs for the row held by `ds` and writes nothing but calculated fields, so it does not change
// what is stored.
void TDMItemDet::calcItemFields(db::DataSet &ds)
{
    ds[s("LITEM")].setAsString(ds[s("ITEM")].asString().trimmed());
    // POPUP is tested first: a row with both flags set shows text 5041, one with only USEXL shows
    // 5042, and one with neither shows 5043.
    ds[s("Pricetype")].setAsString(LoadZarnResString(ds[s("POPUP")].asBoolean()   ? 5041
                                                     : ds[s("USEXL")].asBoolean() ? 5042
                                                                                  : 5043));
    for (const char *acct : kAccountFields)
        ds[QLatin1String(acct) + s("DESC")].setAsString(accountDescription(ds[QLatin1String(acct)].asString()));
    const QString vendor = ds[s("VENDOR")].asString();
    ds[s("VENDNAME")].setAsString(
        vendor.trimmed().isEmpty() ? QString() : tblVend_.lookup(s("ID"), {vendor}, s("COMPANY")).toString());
    // Starts from the display text so that the quantity format set in setFormats is kept. A
    // quantity shown as 5.00 with order number 77 reads "5.00 on PO # : 77"; without an order
    // number it stays "5.00".
    QString inQty = ds[s("INQTY")].displayText();
    if (!ds[s("PONUMBER")].asString().trimmed().isEmpty())
        inQty += s(" on PO # : ") + ds[s("PONUMBER")].asString().trimmed();
    ds[s("DSP_INQTY")].setAsString(inQty);
    double reserved = 0;
    if (tblIPReserve_.isActive())
        reserved = Con()
                       .scalar(s("SELECT SUM(QUANTITY) FROM IPReserve WHERE ITEM = :I"), {{s("I"), ds[s("ITEM")].asString()}})
                       .toDouble();
    ds[s("IPReserve")].setAsFloat(reserved);
}

// Item keys are 15 wide and right-justified, so the typed number is brought to that form before
// the index is searched.
bool TDMItemDet::FindItem(const QString &item)
{
    return tblItem_.findKey({RightJustify(item.trimmed().toUpper(), 15)});
}

// The result has lost its padding, so it must be right-justified again before it is compared with
// a stored key, as FindItem does.
QString TDMItemDet::CurrentItem() const
{
    return tblItem_[s("ITEM")].asString().trimmed();
}

void TDMItemDet::SetTemplateID(const QString &id)
{
    templateId_ = id;
}

void TDMItemDet::Post()
{
    rules_->Post();
}

void TDMItemDet::Delete()
{
    rules_->Delete();
}

bool TDMItemDet::ChangeItemNumber()
{
    return rules_->ChangeItemNumber();
}

// The quantity rule and its bounds are not named in the INSERT, so they take whatever the table
// gives by default.
void AddDefaultOrderFactor(db::Connection &con, TSysNumbers &numbers, const TDefaultFactor &f)
{
    con.execute(QStringLiteral("INSERT INTO ItemFactors (FactorID, Item, UOFM, Factor, Cost, BuffCost, Descript) "
                               "VALUES (:F, :I, :U, :X, :C, :B, 'Default')"),
                {{QStringLiteral("F"), numbers.NextFactorID()},
                 {QStringLiteral("I"), f.item},
                 {QStringLiteral("U"), f.unit},
                 {QStringLiteral("X"), f.factor},
                 {QStringLiteral("C"), f.cost},
                 {QStringLiteral("B"), f.buffCost}});
}

// Works on the row tblItem_ stands on. With CopyFactorsFromSource set, the factors of SourceItem
// are copied; otherwise one factor is made from the item's order unit, its factor and its level A
// costs.
void TDMItemDet::AddDefaultItemFactor()
{
    const QString item = tblItem_[s("ITEM")].asString();
    if (CopyFactorsFromSource)
        return CopyItemFactors(SourceItem, item);
    TSysNumbers numbers(sys_);
    AddDefaultOrderFactor(Con(), numbers,
                          {item, tblItem_[s("UOFMORDERS")].value(), tblItem_[s("FACTOR")].value(),
                           tblItem_[s("COST_A")].value(), tblItem_[s("BUFFCOST_A")].value()});
}

// Replaces all factors of the target with copies of the source's. It returns quietly, changing
// nothing, when both are the same item or either is missing or of a type other than product or
// stock item.
void TDMItemDet::CopyItemFactors(const QString &sourceItem, const QString &targetItem)
{
    const QString source = RightJustify(sourceItem.trimmed(), 15), target = RightJustify(targetItem.trimmed(), 15);
    // Compared after padding, so " 100" and "100" count as one item. Without this return, the
    // DELETE below would remove the very rows about to be copied.
    if (source == target)
        return;
    const auto typeOf = [this](const QString &item) {
        const QVariant t = Con().scalar(s("SELECT TYPE FROM ITEM WHERE ITEM = :I"), {{s("I"), item}});
        return t.isValid() ? t.toInt() : -1;
    };
    const auto copies = [](int type) { return type == itProduct || type == itStockItem; };
    if (!copies(typeOf(source)) || !copies(typeOf(target)))
        return;
    // Runs only after both types were accepted, so a copy that does not apply leaves the target's
    // factors as they were.
    Con().execute(s("DELETE FROM ItemFactors WHERE Item = :I"), {{s("I"), target}});
    db::Query rows(sys_.MainCon(), s("SELECT UOFM, Factor, Cost, BuffCost, QtyType, MinQty, MaxQty, Descript "
                                     "FROM ItemFactors WHERE Item = :I ORDER BY zrecno"));
    rows.setParam(s("I"), source);
    rows.open();
    TSysNumbers numbers(sys_);
    for (; !rows.eof(); rows.next()) {
        // Each copy gets a FactorID of its own; the other values go over under parameter names
        // equal to their column names. The list here must therefore match both the SELECT above
        // and the INSERT below.
        db::Params p{{s("F"), numbers.NextFactorID()}, {s("I"), target}};
        for (const char *f : {"UOFM", "Factor", "Cost", "BuffCost", "QtyType", "MinQty", "MaxQty", "Descript"})
            p.insert(QLatin1String(f), rows[QLatin1String(f)].value());
        Con().execute(s("INSERT INTO ItemFactors (FactorID, Item, UOFM, Factor, Cost, BuffCost, QtyType, MinQty, MaxQty, "
                        "Descript) VALUES (:F, :I, :UOFM, :Factor, :Cost, :BuffCost, :QtyType, :MinQty, :MaxQty, :Descript)"),
                      p);
    }
}

} // namespace zarn::ad

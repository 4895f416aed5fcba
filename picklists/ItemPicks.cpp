#include "zarn/picklists/ItemPicks.h"

#include "PickCall.h"
#include "PickHelpers.h"

#include <QCheckBox>
#include <QLineEdit>

namespace zarn::picklists {

namespace {

// A code with its description, found and ordered by either: item categories
// and item classes.
PickDesign codeDesign(int pickCaption, int listCaption, const QString &code, int codeLabel, const QString &desc)
{
    const auto choice = [](int label, const QString &column) {
        return PickChoice{Msg(label), column, FindKind::Text, QStringLiteral("UPPER(%1)").arg(column)};
    };
    return {Msg(pickCaption), Msg(listCaption), code,
            {{code}, {desc}},
            {{code, Msg(codeLabel)}, {desc, Msg(3007)}},
            {choice(codeLabel, code), choice(3007, desc)},
            0};
}

PickStatement codeStatement(const QString &table, const QString &code, const QString &desc)
{
    return {QStringLiteral("SELECT %1, %2, ").arg(code, desc), {QStringLiteral("FROM ") + table, QStringLiteral("WHERE 0=0")}};
}

// The cost pick's choices on one scale; without several locations the
// location is not offered and the items start at the date.
enum CostItem { CostLocation, CostDate, CostQty, CostUnit, CostBuffered };

} // namespace

// ---- item at a location ---------------------------------------------------------

TfrmPickItemAndLocation::TfrmPickItemAndLocation(const QString &parentItem, db::ConnectionPtr conn)
    : TDocPickBase(std::move(conn)), ckbZero(FilterBox(QStringLiteral("Zero Onhand"), QStringLiteral("ckbZero"))), ParentItem(parentItem)
{
    setObjectName(QStringLiteral("TfrmPickItemAndLocation"));
    AddFilterBox(ckbZero);
}

void TfrmPickItemAndLocation::SetUpColumns()
{
    ApplyDesign({QStringLiteral("Item at Location"), QStringLiteral("Items"), QStringLiteral("Item"),
                 {{QStringLiteral("Item"), 0, Right, Right},
                  {QStringLiteral("OnHand"), 0, {}, Right},
                  {QStringLiteral("desc")},
                  {QStringLiteral("FullName")},
                  {QStringLiteral("SupplyLot")},
                  {QStringLiteral("LocalRefNo")},
                  {QStringLiteral("BinLocation")}},
                 {{QStringLiteral("Item"), Msg(3008)},
                  {QStringLiteral("OnHand"), Msg(3087)},
                  {QStringLiteral("FullName"), Msg(3247)},
                  {QStringLiteral("desc"), Msg(3007)},
                  {QStringLiteral("SupplyLot"), Msg(3089)},
                  {QStringLiteral("LocalRefNo"), Msg(3114)},
                  {QStringLiteral("BinLocation"), Msg(3115)}},
                 {Choice(3008, "I.Item", "UPPER(I.Item)"), Choice(3247, "L.FullName", "UPPER(L.FullName)"),
                  Choice(3007, "I.[Desc]", "UPPER(I.[Desc])"), Choice(3089, "I.SupplyLot", "UPPER(I.SupplyLot)"),
                  Choice(3114, "I.LocalRefNo", "UPPER(I.LocalRefNo)"), Choice(3115, "D.BinLocation", "UPPER(D.BinLocation)")},
                 2});
    SetFieldFormat(QStringLiteral("OnHand"), QStringLiteral(",0.00"));
}

void TfrmPickItemAndLocation::SetSQL()
{
    PickStatement st{QStringLiteral("SELECT I.Item, D.OnHand, L.FullName, I.[Desc], I.SupplyLot, I.LocalRefNo, "
                                    "D.BinLocation, D.ItemLoc, "),
                     {QStringLiteral("FROM Item I, ItemLocations L, ItemDet D"),
                      QStringLiteral("WHERE I.Item = D.Item AND D.ItemLoc = L.ID")}};
    BindEquals(st, QStringLiteral("I.ParentItem"), QStringLiteral("Parent"), ParentItem);
    if (!ckbZero->isChecked())
        st.from << QStringLiteral("AND D.OnHand > 0");
    // The typed text ends the value: 123 finds 0123 and A123, not 1234.
    db::Params params;
    QString find;
    if (const auto choice = FindChoice(); choice && !edFind->text().trimmed().isEmpty())
        find = LikeLine(choice->column, QLatin1Char('%') + db::likeEscape(FindText()), params);
    const PickSql sql = BuildPickSql(st, SortExpr(), find, params, OrderLine());
    OpenWithFallback(sql.full, sql.fullParams, sql.plain, st.params);
}

QString TfrmPickItemAndLocation::GetItemNo() const
{
    return FieldText(QStringLiteral("Item"));
}

int TfrmPickItemAndLocation::GetLocation() const
{
    return qryList_->fieldByName(QStringLiteral("ItemLoc")).asInteger();
}

// ---- item category and class ----------------------------------------------------

TfrmPickItemCat::TfrmPickItemCat(db::ConnectionPtr conn) : TDocPickBase(std::move(conn))
{
    setObjectName(QStringLiteral("TfrmPickItemCat"));
}

void TfrmPickItemCat::SetUpColumns()
{
    ApplyDesign(codeDesign(518, 519, QStringLiteral("CatID"), 3248, QStringLiteral("Descript")));
}

void TfrmPickItemCat::SetSQL()
{
    OpenStatement(codeStatement(QStringLiteral("ItemCat"), QStringLiteral("CatID"), QStringLiteral("Descript")));
}

QString TfrmPickItemCat::GetItemCat() const
{
    return FieldText(QStringLiteral("CatID"));
}

TfrmPickItemClass::TfrmPickItemClass(db::ConnectionPtr conn) : TDocPickBase(std::move(conn))
{
    setObjectName(QStringLiteral("TfrmPickItemClass"));
}

void TfrmPickItemClass::SetUpColumns()
{
    ApplyDesign(codeDesign(57, 140, QStringLiteral("Class"), 3145, QStringLiteral("ClassDesc")));
}

void TfrmPickItemClass::SetSQL()
{
    OpenStatement(codeStatement(QStringLiteral("ItemClass"), QStringLiteral("Class"), QStringLiteral("ClassDesc")));
}

QString TfrmPickItemClass::GetItemClass() const
{
    return FieldText(QStringLiteral("Class"));
}

// ---- cost layer -----------------------------------------------------------------

TfrmPickItemCost::TfrmPickItemCost(db::ConnectionPtr conn, const QString &itemNo)
    : TDocPickBase(std::move(conn)), ItemNo(itemNo)
{
    setObjectName(QStringLiteral("TfrmPickItemCost"));
}

void TfrmPickItemCost::SetUpColumns()
{
    // The location is searched whole, ignoring case: main finds MAIN, not MAIN2.
    QList<PickChoice> choices{Choice(3131, "l.ShortName", "UPPER(l.ShortName)"),
                              Choice(3002, "I.[Date]", "I.[Date]", FindKind::Date),
                              Choice(3087, "I.Qty", "I.Qty", FindKind::Number),
                              Choice(3234, "I.UnitCost", "I.UnitCost", FindKind::Number),
                              Choice(3233, "I.UnitBuff", "I.UnitBuff", FindKind::Number)};
    if (!MultiLoc)
        choices.removeFirst();
    ApplyDesign({QStringLiteral("Item Cost"), QStringLiteral("Item Costs"), QStringLiteral("Key"),
                 {{QStringLiteral("ShortName")},
                  {QStringLiteral("Date"), 0, Centre, Centre},
                  {QStringLiteral("Qty"), 0, {}, Right},
                  {QStringLiteral("UnitCost"), 0, {}, Right},
                  {QStringLiteral("UnitBuff"), 0, {}, Right}},
                 {{QStringLiteral("Date"), Msg(3002)},
                  {QStringLiteral("Qty"), Msg(3087)},
                  {QStringLiteral("UnitCost"), Msg(3234)},
                  {QStringLiteral("UnitBuff"), Msg(3233)},
                  {QStringLiteral("ShortName"), Msg(3131)}},
                 choices, 0});
    SetFieldFormat(QStringLiteral("Qty"), QtyFormat);
    SetFieldFormat(QStringLiteral("UnitCost"), PriceFormat);
    SetFieldFormat(QStringLiteral("UnitBuff"), PriceFormat);
    if (!MultiLoc)
        RemoveColumn(QStringLiteral("ShortName"), false); // the widths follow once the list is open
}

void TfrmPickItemCost::SetSQL()
{
    CheckFindText();
    PickStatement st{QStringLiteral("SELECT I.[Key], I.[Date], I.Qty, I.UnitCost, I.UnitBuff, l.ShortName, "),
                     {QStringLiteral("FROM ItemCost I"), QStringLiteral("  LEFT OUTER JOIN ItemLocations l ON i.ItemLoc=l.ID"),
                      QStringLiteral("WHERE Item = :Item")}};
    st.params.insert(QStringLiteral("Item"), ItemNo);
    db::Params params;
    QString find;
    if (const auto choice = FindChoice(); choice && !edFind->text().trimmed().isEmpty()) {
        const int item = rgFindBy->ItemIndex() + (MultiLoc ? 0 : 1);
        find = item == CostLocation ? LikeLine(choice->column, db::likeEscape(FindText()), params)
                                    : FindCondition(choice->column, choice->kind, QStringLiteral("AND"), params);
    }
    const PickSql sql = BuildPickSql(st, SortExpr(), find, params, OrderLine());
    OpenWithFallback(sql.full, sql.fullParams, sql.plain, st.params);
}

int TfrmPickItemCost::GetKey() const
{
    return qryList_->fieldByName(QStringLiteral("Key")).asInteger();
}

// ---- stock history period -------------------------------------------------------

TfrmPickItemHistPeriod::TfrmPickItemHistPeriod(db::ConnectionPtr conn) : TDocPickBase(std::move(conn))
{
    setObjectName(QStringLiteral("TfrmPickItemHistPeriod"));
}

void TfrmPickItemHistPeriod::SetUpColumns()
{
    // Dates are those of the period, so a find by date looks there.
    ApplyDesign({Msg(153), Msg(214), QStringLiteral("Period"),
                 {{QStringLiteral("Period")}, {QStringLiteral("Start"), 0, Centre, Centre}, {QStringLiteral("End"), 0, Centre, Centre}},
                 {{QStringLiteral("Period"), Msg(3054)}, {QStringLiteral("Start"), Msg(3055)}, {QStringLiteral("End"), Msg(3056)}},
                 {Choice(3054, "I.Period", "UPPER(I.Period)"), Choice(3055, "P.Start", "P.Start", FindKind::Date),
                  Choice(3056, "P.[End]", "P.[End]", FindKind::Date)},
                 0});
}

void TfrmPickItemHistPeriod::SetSQL()
{
    OpenStatement({QStringLiteral("SELECT I.Period, P.Start, P.[End], "),
                   {QStringLiteral("FROM IPHistParents I LEFT OUTER JOIN Periods P ON I.Period = P.Period"),
                    QStringLiteral("WHERE 0=0")}});
}

QString TfrmPickItemHistPeriod::GetPeriod() const
{
    return FieldText(QStringLiteral("Period"));
}

// ---- item factor preset ---------------------------------------------------------

TfrmPickItemFactorPreset::TfrmPickItemFactorPreset(db::ConnectionPtr conn) : TDocPickBase(std::move(conn))
{
    setObjectName(QStringLiteral("TfrmPickItemFactorPreset"));
}

void TfrmPickItemFactorPreset::SetUpColumns()
{
    ApplyDesign({Msg(523), Msg(524), QStringLiteral("ID"), {{QStringLiteral("Description")}},
                 {{QStringLiteral("Description"), Msg(3007)}},
                 {Choice(3007, "Description", "UPPER(Description)")}, 0});
}

void TfrmPickItemFactorPreset::SetSQL()
{
    OpenStatement({QStringLiteral("SELECT ID, Description, "),
                   {QStringLiteral("FROM ItemFactorPresets"), QStringLiteral("WHERE 0=0")}});
}

int TfrmPickItemFactorPreset::GetID() const
{
    return qryList_->fieldByName(QStringLiteral("ID")).asInteger();
}

// ---- calls ----------------------------------------------------------------------

bool CallPickItemAndLocation(const QString &parentItem, const db::ConnectionPtr &conn, QString &item, int &locID)
{
    item.clear();
    return runPick<TfrmPickItemAndLocation>(
        [&](const TfrmPickItemAndLocation &f) {
            item = f.GetItemNo();
            locID = f.GetLocation();
        },
        parentItem, conn);
}

bool CallPickItemCat(const db::ConnectionPtr &conn, QString &catID)
{
    return pickText<TfrmPickItemCat>(catID, &TfrmPickItemCat::GetItemCat, conn);
}

bool CallPickItemClass(const db::ConnectionPtr &conn, QString &itemClass)
{
    return pickText<TfrmPickItemClass>(itemClass, &TfrmPickItemClass::GetItemClass, conn);
}

bool CallPickItemCost(const db::ConnectionPtr &conn, const QString &itemNo, int &key)
{
    return runPick<TfrmPickItemCost>([&](const TfrmPickItemCost &f) { key = f.GetKey(); }, conn, itemNo);
}

bool CallPickItemHistPeriod(const db::ConnectionPtr &conn, QString &period)
{
    return pickText<TfrmPickItemHistPeriod>(period, &TfrmPickItemHistPeriod::GetPeriod, conn);
}

bool CallPickItemFactor(const db::ConnectionPtr &conn, int &id)
{
    return runPick<TfrmPickItemFactorPreset>([&](const TfrmPickItemFactorPreset &f) { id = f.GetID(); }, conn);
}

} // namespace zarn::picklists

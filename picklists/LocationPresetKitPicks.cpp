#include "zarn/picklists/LocationPresetKitPicks.h"

#include "PickCall.h"
#include "PickHelpers.h"
#include "zarn/common/ItemTypes.h"

#include <QCheckBox>
#include <QLineEdit>

namespace zarn::picklists {

namespace {

// Item types 0 to 6 have a picture; the others show none.
constexpr int PicturedTypes = 7;

const TfrmPickItemOptions::Source PresetOptions{
    "O",
    "FROM PresetOptions O LEFT OUTER JOIN Item I ON O.Item = I.Item",
    "O.LineID",
    "SELECT Descript FROM PresetDetails WHERE LineID = :Key",
    "Preset Options for : ",
    "Preset Option",
    "Preset Options",
};

const TfrmPickItemOptions::Source KitOptions{
    "D",
    "FROM KitDetails D LEFT OUTER JOIN Item I ON D.Item = I.Item",
    "D.KitID",
    "SELECT Descript FROM Kits WHERE ID = :Key",
    "Kit Option for : ",
    "Kit Option",
    "Kit Options",
};

} // namespace

// ---- stock location of one item -------------------------------------------------

TfrmPickItemLocation::TfrmPickItemLocation(const QString &itemNo, db::ConnectionPtr conn, bool includeZero)
    : TDocPickBase(std::move(conn)), ckbZero(FilterBox(QStringLiteral("Zero Onhand"), QStringLiteral("ckbZero"))), ItemNo(itemNo),
      IncludeZero(includeZero)
{
    setObjectName(QStringLiteral("TfrmPickItemLocation"));
    AddFilterBox(ckbZero);
}

void TfrmPickItemLocation::SetUpColumns()
{
    QString caption = Msg(516);
    const QVariant desc = qryList_->connection().scalar(QStringLiteral("SELECT [Desc] FROM Item WHERE Item = :Item"),
                                                        {{QStringLiteral("Item"), ItemNo}});
    if (desc.isValid())
        caption += QStringLiteral(" for %1 - %2").arg(ItemNo.trimmed(), desc.toString());
    ApplyDesign({caption, Msg(517), QStringLiteral("ItemLoc"),
                 {{QStringLiteral("OnHand"), 0, {}, Right}, {QStringLiteral("FullName")}, {QStringLiteral("BinLocation")}},
                 {{QStringLiteral("OnHand"), Msg(3087)},
                  {QStringLiteral("FullName"), Msg(3247)},
                  {QStringLiteral("BinLocation"), Msg(3115)}},
                 {Choice(3247, "L.FullName", "UPPER(L.FullName)"), Choice(3115, "D.BinLocation", "UPPER(D.BinLocation)")},
                 0});
    SetFieldFormat(QStringLiteral("OnHand"), QStringLiteral(",0.00"));
    ckbZero->setChecked(IncludeZero);
}

void TfrmPickItemLocation::SetSQL()
{
    PickStatement st{QStringLiteral("SELECT D.OnHand, L.FullName, D.BinLocation, D.ItemLoc, "),
                     {QStringLiteral("FROM ItemLocations L, ItemDet D"), QStringLiteral("WHERE D.ItemLoc = L.ID")}};
    BindEquals(st, QStringLiteral("D.Item"), QStringLiteral("Item"), ItemNo);
    if (!ckbZero->isChecked())
        st.from << QStringLiteral("AND D.OnHand > 0");
    // The typed text ends the location's name or bin.
    db::Params params;
    QString find;
    if (const auto choice = FindChoice(); choice && !edFind->text().trimmed().isEmpty())
        find = LikeLine(choice->column, QLatin1Char('%') + db::likeEscape(FindText()), params);
    const PickSql sql = BuildPickSql(st, SortExpr(), find, params, OrderLine());
    OpenWithFallback(sql.full, sql.fullParams, sql.plain, st.params);
}

int TfrmPickItemLocation::GetLocation() const
{
    return qryList_->fieldByName(QStringLiteral("ItemLoc")).asInteger();
}

// ---- any stock location ---------------------------------------------------------

TfrmPickLocation::TfrmPickLocation(db::ConnectionPtr conn, const QString &itemNo)
    : TDocPickBase(std::move(conn)), ItemNo(itemNo)
{
    setObjectName(QStringLiteral("TfrmPickLocation"));
}

void TfrmPickLocation::SetUpColumns()
{
    ApplyDesign({Msg(516), Msg(517), QStringLiteral("ID"),
                 {{QStringLiteral("ID"), 0, {}, Right}, {QStringLiteral("ShortName")}, {QStringLiteral("FullName")}},
                 {{QStringLiteral("ID"), Msg(3119)},
                  {QStringLiteral("ShortName"), Msg(3131)},
                  {QStringLiteral("FullName"), Msg(3247)}},
                 {Choice(3119, "l.ID", "l.ID", FindKind::Integer), Choice(3131, "l.ShortName", "UPPER(l.ShortName)"),
                  Choice(3247, "l.FullName", "UPPER(l.FullName)")},
                 2});
}

void TfrmPickLocation::SetSQL()
{
    PickStatement st{QStringLiteral("SELECT l.ID, l.ShortName, l.FullName, "), {QStringLiteral("FROM ItemLocations l")}};
    if (ItemNo.isEmpty()) {
        st.from << QStringLiteral("WHERE 0=0");
    } else {
        st.from << QStringLiteral(" INNER JOIN ItemDet d ON l.ID = d.ItemLoc") << QStringLiteral("WHERE d.Item = :Item");
        st.params.insert(QStringLiteral("Item"), ItemNo);
    }
    const QString text = edFind->text().trimmed();
    const auto choice = FindChoice();
    db::Params params;
    QString find;
    if (!text.isEmpty() && choice) {
        bool whole = true;
        if (choice->kind == FindKind::Integer)
            text.toLongLong(&whole);
        if (whole) {
            find = FindCondition(choice->column, choice->kind, QStringLiteral("AND"), params);
        } else {
            // Not a location number: say so, and list without the condition.
            ui::showMessage(ui::MessageKind::Error, 6097, Msg(6097));
            edFind->selectAll();
            edFind->setFocus();
        }
    }
    const PickSql sql = BuildPickSql(st, SortExpr(), find, params, OrderLine());
    OpenWithFallback(sql.full, sql.fullParams, sql.plain, st.params);
}

int TfrmPickLocation::GetLocation() const
{
    return qryList_->fieldByName(QStringLiteral("ID")).asInteger();
}

// ---- cut location ---------------------------------------------------------------

TfrmPickCutLocations::TfrmPickCutLocations(db::ConnectionPtr conn) : TDocPickBase(std::move(conn))
{
    setObjectName(QStringLiteral("TfrmPickCutLocations"));
}

void TfrmPickCutLocations::SetUpColumns()
{
    ApplyDesign({Msg(392), Msg(446), QStringLiteral("Desc"), {{QStringLiteral("Desc")}},
                 {{QStringLiteral("Desc"), Msg(3156)}}, {Choice(3156, "[Desc]", "UPPER([Desc])")}, 0});
}

void TfrmPickCutLocations::SetSQL()
{
    OpenStatement({QStringLiteral("SELECT [Desc], "), {QStringLiteral("FROM Location")}, false});
}

QString TfrmPickCutLocations::GetCutLoc() const
{
    return FieldText(QStringLiteral("Desc"));
}

// ---- item preset ----------------------------------------------------------------

TfrmPickItemPreset::TfrmPickItemPreset(db::ConnectionPtr conn) : TDocPickBase(std::move(conn))
{
    setObjectName(QStringLiteral("TfrmPickItemPreset"));
}

void TfrmPickItemPreset::SetUpColumns()
{
    ApplyDesign({QStringLiteral("Item Preset"), QStringLiteral("Item Presets"), QStringLiteral("PresetID"),
                 {{QStringLiteral("Descript")}}, {{QStringLiteral("Descript"), Msg(3007)}},
                 {Choice(3007, "Descript", "UPPER(Descript)")}, 0});
}

void TfrmPickItemPreset::SetSQL()
{
    OpenStatement({QStringLiteral("SELECT PresetID, Descript, "), {QStringLiteral("FROM Presets"), QStringLiteral("WHERE 0=0")}});
}

int TfrmPickItemPreset::GetPreset() const
{
    return qryList_->fieldByName(QStringLiteral("PresetID")).asInteger();
}

// ---- options of a preset line or a kit line -------------------------------------

TfrmPickItemOptions::TfrmPickItemOptions(db::ConnectionPtr conn, int key, const Source &source)
    : TDocPickBase(std::move(conn)), key_(key), source_(source)
{
    db::Field &type = qryList_->addCalculatedField(QStringLiteral("TypeIndex"), db::FieldType::SmallInt);
    type.displayLabel = QStringLiteral(" ");
    // An option whose item is gone reads as type 0.
    qryList_->onCalcFields = [](db::DataSet &ds) {
        if (ds[QStringLiteral("Item")].asString().trimmed().isEmpty())
            return;
        if (const int t = GetItemType(ds[QStringLiteral("Type")].asInteger()); t < PicturedTypes)
            ds[QStringLiteral("TypeIndex")].setAsInteger(t);
    };
    ShowRowIcons(*this, 1, PickIconSet::ItemType, QStringLiteral("Item"), {QStringLiteral("TypeIndex")}, true);
}

void TfrmPickItemOptions::SetUpColumns()
{
    const QVariant line = qryList_->connection().scalar(QLatin1String(source_.captionSql), {{QStringLiteral("Key"), key_}});
    const QString caption = line.isValid() ? QLatin1String(source_.captionFound) + line.toString()
                                           : QLatin1String(source_.captionAlone);
    const QString alias = QLatin1String(source_.alias);
    ApplyDesign({caption, QLatin1String(source_.listCaption), QStringLiteral("Item"),
                 {{QStringLiteral("Item"), 0, Right, Right},
                  {QStringLiteral("TypeIndex"), 16, Centre, Centre},
                  {QStringLiteral("Desc")},
                  {QStringLiteral("Default"), 16, Centre, Centre}},
                 {{QStringLiteral("Item"), Msg(3008)},
                  {QStringLiteral("Desc"), Msg(3007)},
                  {QStringLiteral("Default"), QStringLiteral("D")}},
                 {{Msg(3008), alias + QStringLiteral(".Item"), FindKind::Stored, QStringLiteral("UPPER(%1.Item)").arg(alias)},
                  Choice(3007, "I.[Desc]", "UPPER(I.[Desc])")},
                 1});
}

void TfrmPickItemOptions::SetSQL()
{
    const QString alias = QLatin1String(source_.alias);
    PickStatement st{QStringLiteral("SELECT %1.Item, I.[Desc], %1.[Default], I.Type, ").arg(alias),
                     {QLatin1String(source_.from), QStringLiteral("WHERE %1 = :Key").arg(QLatin1String(source_.keyColumn))}};
    st.params.insert(QStringLiteral("Key"), key_);
    OpenStatement(st);
    // The first list opens on the default option; later ones on the first row.
    if (!positioned_) {
        positioned_ = true;
        qryList_->locate(QStringLiteral("Default"), {true});
    }
}

QString TfrmPickItemOptions::GetSelectedItem() const
{
    return FieldText(QStringLiteral("Item"));
}

TfrmPickItemPresetDetail::TfrmPickItemPresetDetail(db::ConnectionPtr conn, int lineID)
    : TfrmPickItemOptions(std::move(conn), lineID, PresetOptions)
{
    setObjectName(QStringLiteral("TfrmPickItemPresetDetail"));
}

TfrmPickKitDetail::TfrmPickKitDetail(db::ConnectionPtr conn, int kitID)
    : TfrmPickItemOptions(std::move(conn), kitID, KitOptions)
{
    setObjectName(QStringLiteral("TfrmPickKitDetail"));
}

// ---- calls ----------------------------------------------------------------------

bool CallPickLocation(const QString &itemNo, const db::ConnectionPtr &conn, int &locID, bool includeZero)
{
    return runPick<TfrmPickItemLocation>([&](const TfrmPickItemLocation &f) { locID = f.GetLocation(); }, itemNo, conn,
                                         includeZero);
}

bool CallPickLocation(const db::ConnectionPtr &conn, int &locID, const QString &itemNo)
{
    return runPick<TfrmPickLocation>([&](const TfrmPickLocation &f) { locID = f.GetLocation(); }, conn, itemNo);
}

bool CallPickCutLoc(const db::ConnectionPtr &conn, QString &loc)
{
    return pickText<TfrmPickCutLocations>(loc, &TfrmPickCutLocations::GetCutLoc, conn);
}

bool CallPickItemPreset(const db::ConnectionPtr &conn, int &presetID)
{
    return runPick<TfrmPickItemPreset>([&](const TfrmPickItemPreset &f) { presetID = f.GetPreset(); }, conn);
}

bool CallPickPresetDetail(const db::ConnectionPtr &conn, int lineID, QString &item)
{
    return pickText<TfrmPickItemPresetDetail>(item, &TfrmPickItemPresetDetail::GetSelectedItem, conn, lineID);
}

bool CallPickKitDetail(const db::ConnectionPtr &conn, int kitID, QString &item)
{
    return runPick<TfrmPickKitDetail>([&](const TfrmPickKitDetail &f) { item = f.GetSelectedItem(); }, conn, kitID);
}

} // namespace zarn::picklists

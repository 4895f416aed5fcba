// The item history report: the received, sold and adjusted quantities of
// the month and the year and what is on hand, as the item record keeps
// them. In the detail form every item line is followed by one line per stock
// location with that location's own figures; they are printed as stored,
// never added into the item line. The location rows of a run are read in
// one statement, not one per item.
#include "zarn/reports/InventoryReports.h"

#include "zarn/common/ItemTypes.h"
#include "zarn/common/Messages.h"

#include <QHash>

namespace zarn::reports {

// The unit's own names (the units share one unity build).
namespace uIPHistAct {

using enum TAlignment;

// The seven figures, in column order, as the item and location rows name them.
constexpr const char *kFigures[] = {"MTD_RCPTS", "YTD_RCPTS", "MTD_ISSUE", "YTD_ISSUE", "MTD_ADJ", "YTD_ADJ", "ONHAND"};

// The four text columns are given outright and the seven figure columns are added in the loop, so
// the rule grows from 4 marks to 11, one for each column.
TColumns columns()
{
    // The item column holds item codes, in capitals.
    TColumns c{{TKvoReport::CodeWidth(15), 35, 3, 6},
               {taRightJustify, taLeftJustify, taLeftJustify, taLeftJustify},
               {QStringLiteral("Item #"), QStringLiteral("Description"), QStringLiteral("ClS"), QStringLiteral("U Of M")},
               QStringLiteral("====")};
    // These captions stand in the order of kFigures: received, sold, adjusted, then on hand. A
    // change to one list needs the same change in the other, or figures appear under the wrong
    // heading.
    for (const char *caption : {"MTD", "YTD", "MTD", "YTD", "MTD", "YTD", "On Hand"}) {
        c.Widths << 12;
        c.Aligns << taRightJustify;
        c.Captions << QLatin1String(caption);
        c.Rule += QLatin1Char('=');
    }
    return c;
}

// Appends the seven figures after the text cells already in the list. Item and location rows use
// the same field names, so one routine fills both kinds of line; any statement read through it
// must select all seven fields.
void figures(db::Query &q, const QString &fmt, QStringList &texts)
{
    for (const char *name : kFigures)
        texts << MoneyText(db::Money::fromDouble(q[QLatin1String(name)].asFloat()), fmt);
}

class TRpt : public TUnitRpt {
public:
    TRpt() : TUnitRpt(QStringLiteral("Inventory History Report"), columns()) {}

protected:
    // The blank first band is measured from the four text columns, so it follows their widths. The
    // others are two columns of 12 and a gap, 25; "On Hand" stands last and needs no band. The
    // cast to quint8 holds at most 255, which limits how wide the text columns may become
    // together.
    void Header() override
    {
        TKvoReport_Package::Header();
        AddCols({quint8(CalcWidth(Columns.Widths.mid(0, 4))), 25, 25, 25}, {taCenter, taCenter, taCenter, taCenter},
                {QString(), QStringLiteral("Received"), QStringLiteral("Sold"), QStringLiteral("Adjustments")}, true);
        AddCols(Columns.Widths, Columns.Aligns, Columns.Captions, true);
        AddSeparators(Columns.Widths, Columns.Rule);
    }

    // Runs in two passes: the location lines are formatted first and kept by item code, then the
    // items are walked and each picks up its own lines. The item query is thus free to use any
    // sort order.
    bool MakeReport() override
    {
        auto &form = Dialog<TfrmHistoryReport>();
        const QString fmt = form.QtyFormat;
        // Counts the reads of the location table in this run: it ends at 1 for the detail form and
        // at 0 for the summary.
        form.LocationReads = 0;
        // Each item's location lines, read once for the whole run.
        QHash<QString, QList<QStringList>> locations;
        if (form.Detail()) {
            // Built through the same ItemSql as the item statement below, so both apply the same
            // filters and no rows are read for items that will not be printed. The outer join
            // keeps a location row whose location record is missing; its name is then blank.
            TReportSql sql = form.ItemSql({QStringLiteral("SELECT D.ITEM, L.FULLNAME, D.MTD_RCPTS, D.YTD_RCPTS, D.MTD_ISSUE, "
                                                          "D.YTD_ISSUE, D.MTD_ADJ, D.YTD_ADJ, D.ONHAND"),
                                           QStringLiteral("FROM (ITEMDET D INNER JOIN ITEM I ON I.ITEM = D.ITEM)"),
                                           QStringLiteral("  LEFT OUTER JOIN ItemLocations L ON L.ID = D.ItemLoc")});
            sql.Add(QStringLiteral("ORDER BY D.ITEM, D.ItemLoc"));
            db::Query rows(form.Connection, QString());
            sql.ApplyTo(rows);
            rows.open();
            ++form.LocationReads;
            for (rows.first(); !rows.eof(); rows.next()) {
                // Four cells stand before the figures, as in an item line, with the location name
                // under the description. Leaving out the empty ones would shift the figures to the
                // left.
                QStringList texts{QString(), rows[QStringLiteral("FULLNAME")].asString().trimmed(), QString(), QString()};
                figures(rows, fmt, texts);
                // The key is the item code as read, untrimmed, and the lookup below uses the same
                // form. Trimming on one side alone would lose the match for padded codes. Lines
                // are appended in the order of the statement, by location within the item.
                locations[rows[QStringLiteral("ITEM")].asString()] << texts;
            }
            rows.close();
        }
        TReportSql sql = form.ItemSql({QStringLiteral("SELECT I.ITEM, I.[DESC], I.CLASS, I.UOFMSALES, I.MTD_RCPTS, "
                                                      "I.YTD_RCPTS, I.MTD_ISSUE, I.YTD_ISSUE, I.MTD_ADJ, I.YTD_ADJ, I.ONHAND"),
                                       QStringLiteral("FROM ITEM I")});
        // The order of this table is that of the items in rgOrder. The clamp turns an index of -1,
        // nothing chosen, into 0, so the description order is used and the array is not read out
        // of bounds.
        static const char *const orders[] = {"ORDER BY I.[DESC]", "ORDER BY I.ITEM", "ORDER BY I.CLASS"};
        sql.Add(QLatin1String(orders[std::clamp(form.rgOrder->ItemIndex(), 0, 2)]));
        // The query belongs to the form and outlives a run, so it is closed before it is given a
        // new statement.
        form.qryData_->close();
        sql.ApplyTo(*form.qryData_);
        return WalkQuery(*form.qryData_, [&](db::Query &q) {
            QStringList texts{q[QStringLiteral("ITEM")].asString().trimmed(), q[QStringLiteral("DESC")].asString().trimmed(),
                              q[QStringLiteral("CLASS")].asString().trimmed(),
                              q[QStringLiteral("UOFMSALES")].asString().trimmed()};
            figures(q, fmt, texts);
            Row(texts);
            const auto found = locations.constFind(q[QStringLiteral("ITEM")].asString());
            // In the summary the hash is empty, so the item lines follow one another without gaps.
            // The blank line further down is written just after an item that had location lines,
            // to close its block.
            if (found == locations.constEnd() || found->isEmpty())
                return;
            for (const QStringList &line : *found)
                Row(line);
            AddLine(QString());
        });
    }
};

} // namespace uIPHistAct

using namespace uIPHistAct;

// Also used by the item listing. The caption becomes the title on the form and the label is stored
// apart from it, as the two texts may differ. The form's panel is the Qt parent and deletes the
// group; the caller keeps the pointer only to read the choice.
TKvoRptRadioGroup *AddStockRadio(TZarnReportUnit &form, const QString &name, const QString &caption,
                                 const QString &label, const QStringList &items)
{
    auto *r = new TKvoRptRadioGroup(form.pnlForm);
    r->setObjectName(name);
    r->setTitle(caption);
    r->DisplayLabel = label;
    r->SetItems(items);
    r->SetItemIndex(0);
    form.AddControl(r);
    return r;
}

// The classes are read once, when the form is built, so a class added later appears when the form
// is next opened.
TKvoRptAllCmb *AddClassCombo(TZarnReportUnit &form, const QString &name)
{
    auto *c = new TKvoRptAllCmb(form.pnlForm);
    c->setObjectName(name);
    c->DisplayLabel = QStringLiteral("Item Class");
    c->setTitle(QStringLiteral("Item Class"));
    c->SetAllCaption(QStringLiteral("Classes"));
    db::Query classes(form.Connection, QStringLiteral("SELECT CLASS, CLASSDESC FROM ITEMCLASS ORDER BY CLASS"));
    classes.open();
    // The description is trimmed for display, but the class code is handed over as stored, since
    // it is what the filter on I.CLASS works with.
    for (classes.first(); !classes.eof(); classes.next())
        c->AddItem(classes[QStringLiteral("CLASSDESC")].asString().trimmed(), classes[QStringLiteral("CLASS")].asString());
    // Set after the items have been added, so that the form opens with no class left out.
    c->SetAllChecked(true);
    form.AddControl(c);
    return c;
}

TfrmHistoryReport::TfrmHistoryReport(db::ConnectionPtr connection, QWidget *owner, const QString &userName)
    : TZarnReportUnit(std::move(connection), owner, userName)
{
    setObjectName(QStringLiteral("frmHistoryReport"));
    setWindowTitle(QStringLiteral("Item History Report"));
    // No dates to pick.
    pnlButtons->SetOps(TKvoButtons::btOK | TKvoButtons::btCancel);
    cmbClasses = AddClassCombo(*this, QStringLiteral("cmbClasses"));
    rgOptions = AddStockRadio(*this, QStringLiteral("rgOptions"), QStringLiteral("Show"), QStringLiteral("Showing"),
                      {QStringLiteral("All Items"), QStringLiteral("Non Zero Items")});
    rgOrder = AddStockRadio(*this, QStringLiteral("rgOrder"), QStringLiteral("Sort Listing By"), QStringLiteral("Sorted By"),
                    {QStringLiteral("Description "), QStringLiteral("Number"), QStringLiteral("Class")});
    rgReportType = AddStockRadio(*this, QStringLiteral("rgReportType"), QStringLiteral("Report Type"), QStringLiteral("Report Type"),
                         {QStringLiteral("Detail"), QStringLiteral("Summary")});
    // One stock location: nothing to choose, always the summary.
    if (!MultiLoc) {
        // Index 1 is Summary. The group is still created, so code that reads rgReportType has a
        // control to ask.
        rgReportType->SetItemIndex(1);
        rgReportType->hide();
    }
    cmbEntity = AddEntity(QStringLiteral("cmbEntity"));
    cmbEntity->SetAllCaption(QStringLiteral("Entities"));
    cmbEntity->SetAllChecked(true);
    qryData_ = new db::Query(Connection, QString(), this);
    qryData_->setObjectName(QStringLiteral("qryData_"));
    FinishLayout();
}

// The number of locations is tested as well as the choice, so a stored default of "Detail" cannot
// bring out location lines where there is just one location.
bool TfrmHistoryReport::Detail() const
{
    return MultiLoc && rgReportType->ItemIndex() == 0;
}

// Adds the shared filters to a caller's SELECT and FROM. The caller must name the item table I, as
// the conditions use that alias, and adds its own ORDER BY afterwards. The condition 0 = 0 gives
// the following ANDs something to attach to, whichever filters apply.
TReportSql TfrmHistoryReport::ItemSql(const QStringList &select) const
{
    TReportSql sql(QStringList(select) << QStringLiteral("WHERE 0 = 0"));
    // Labour, non-inventory products, kits and expense items hold no stock.
    sql.And(QStringLiteral("NOT I.Type IN (") + ITsToString({itLabour, itNonInventory, itKit, itExpenseItem}) +
            QLatin1Char(')'));
    // One figure other than zero is enough: an item with 5 received and 5 sold this year and none
    // on hand stays in. The test looks at the item's own figures, so a location line of zeros can
    // still be printed below it. NULL does not count as non-zero. The fields are those of kFigures
    // and must be kept in step with them.
    if (rgOptions->ItemIndex() == 1)
        sql.And(QStringLiteral("((I.MTD_RCPTS <> 0) OR (I.YTD_RCPTS <> 0) OR (I.MTD_ISSUE <> 0) OR (I.YTD_ISSUE <> 0) "
                               "OR (I.MTD_ADJ <> 0) OR (I.YTD_ADJ <> 0) OR (I.ONHAND <> 0))"));
    sql.AndCombo(QStringLiteral("I.CLASS"), *cmbClasses);
    AndEntity(sql, QStringLiteral("I.ENTITY"));
    return sql;
}

void TfrmHistoryReport::GetReportDefaults(TDefaultList &defaults)
{
    // The list is built from empty and the inherited defaults are not called, as this report takes
    // no dates. The names below match the object names given in the constructor.
    defaults.Clear();
    auto &order = defaults.Add<TDefaultItemRadioGroup>(QStringLiteral("rgOrder"), QStringLiteral("Sort Listing By"));
    order.SetLines({QStringLiteral("Description"), QStringLiteral("Number"), QStringLiteral("Class")});
    order.ItemIndex = 0;
    auto &classes = defaults.Add<TDefaultItemAllCombo>(QStringLiteral("cmbClasses"), LoadZarnResString(57));
    classes.AllCaption = LoadZarnResString(140);
    classes.AllChecked = true;
    classes.SetMode(TComboMode::cmTable);
    classes.TableInfo = {QStringLiteral("ItemClass"), QStringLiteral("ClassDesc"), QStringLiteral("Class"),
                         QStringLiteral("PK_Class")};
    auto &show = defaults.Add<TDefaultItemRadioGroup>(QStringLiteral("rgOptions"), QStringLiteral("Show"));
    show.SetLines({QStringLiteral("All Items"), QStringLiteral("Non Zero Items")});
    show.ItemIndex = 0;
    auto &entity = defaults.Add<TDefaultItemAllCombo>(QStringLiteral("cmbEntity"), LoadZarnResString(90));
    entity.AllCaption = LoadZarnResString(81);
    entity.AllChecked = true;
    entity.SetMode(TComboMode::cmTable);
    entity.TableInfo = {QStringLiteral("Entity"), QStringLiteral("Desc"), QStringLiteral("Entity"),
                        QStringLiteral("PK_Entity")};
    // Restricts the entity choice to installations with several accounting entities, as the flag
    // on the report type below does for several stock locations.
    entity.OnlyMultiAcct = true;
    auto &type = defaults.Add<TDefaultItemRadioGroup>(QStringLiteral("rgReportType"), QStringLiteral("Report Type"));
    type.SetLines({QStringLiteral("Detail"), QStringLiteral("Summary")});
    type.ItemIndex = 0;
    type.OnlyMultiLoc = true;
}

std::unique_ptr<TKvoReport_Package> TfrmHistoryReport::GetReportClass()
{
    return std::make_unique<uIPHistAct::TRpt>();
}

} // namespace zarn::reports

// The stocktake report: the count sheet of every stock-holding item, by
// entity, class and family, with on-hand and committed quantities, the cost
// and value for the cost right and a ruled "Physical" column; or the same
// rows as a new worksheet in the layout the stock-take load reads back.
// Committed quantities, cost layers and location names are read once a run,
// one statement each, never per item.
#include "zarn/reports/StockReports.h"

#include "zarn/reports/InventoryReports.h"

#include "zarn/base/KvoUtil.h"
#include "zarn/base/RunFolders.h"
#include "zarn/base/ModuleStart.h"
#include "zarn/base/PagedOutput.h"
#include "zarn/common/ItemTypes.h"
#include "zarn/common/StockTakeSheet.h"
#include "zarn/common/ZarnException.h"
#include "zarn/common/Messages.h"
#include "zarn/ui/Prompt.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTextStream>
#include <QUrl>
#include "zarn/base/LibXlsxWriter.h"

namespace zarn::reports {

namespace uIPStkRpt {

using enum TAlignment;

// Builds the hash key for one item at one location: item "AB12" at location 3 gives "AB12|3".
// OpenReads fills the per-location hashes with it and GetCommitted and GetValue look them up with
// it, so both sides must pass the item text as read, untrimmed, or the lookup misses.
QString key(const QString &item, int loc)
{
    return item + QLatin1Char('|') + QString::number(loc);
}

// The running sums of one report level (family, class, entity or grand). MakeReport adds rows only
// into the family; the higher levels are fed by Add from the level below and emptied by Clear once
// they are printed.
struct TStocktakeTotal {
    db::Money Cost, Value, OnHand, Committed;
    int Count = 0;
    void Clear() { *this = {}; }
    void Add(const TStocktakeTotal &o)
    {
        Cost += o.Cost;
        Value += o.Value;
        OnHand += o.OnHand;
        Committed += o.Committed;
        Count += o.Count;
    }
};

// One item row of the item statement.
struct TItemRow {
    // The text is kept as read, with no trimming: the group breaks and the hash lookups compare it
    // raw, and it is trimmed only when it is shown.
    QString Entity, Item, Desc, UofM, Class, SortKey, SupplyLot, LocalRefNo, Bin;
    // Committed is no column of the item statement; readRows fills it through GetCommitted. The
    // rest come straight from the row, with null amounts taken as nothing.
    db::Money OnHand, Cost, BuffCost, Committed;
    // ItemLoc 0 means that the row has no location of its own.
    int Type = 0, ItemLoc = 0;
};

// Reads a null amount as an empty Money, so that rows without stock or cost figures still sum.
db::Money money(const db::Field &f)
{
    return f.isNull() ? db::Money() : db::Money::fromDouble(f.asFloat());
}

// The rows to print or write, the "On Hand <> 0" skip applied.
std::vector<TItemRow> readRows(TfrmIpStkRpt &form)
{
    // Has to come before the loop: GetCommitted only looks in the hashes that this call fills.
    form.OpenReads();
    form.qryAnalysis_->close();
    form.ItemSql().ApplyTo(*form.qryAnalysis_);
    form.qryAnalysis_->open();
    std::vector<TItemRow> rows;
    db::Query &q = *form.qryAnalysis_;
    // The fields found once: they stand for each row in turn.
    const auto field = [&q](const char *name) -> const db::Field & { return q[QLatin1String(name)]; };
    const db::Field &entity = field("ENTITY"), &item = field("ITEM"), &desc = field("DESC"), &uofm = field("UOFMSALES"),
                    &klass = field("CLASS"), &sortKey = field("SORTKEY"), &supplyLot = field("SUPPLYLOT"),
                    &localRef = field("LOCALREFNO"), &bin = field("BINLOCATION"), &onHand = field("ONHAND"),
                    &cost = field("COST"), &buffCost = field("BUFFCOST"), &type = field("TYPE"), &itemLoc = field("ITEMLOC");
    for (q.first(); !q.eof(); q.next()) {
        TItemRow r;
        r.Entity = entity.asString();
        r.Item = item.asString();
        r.Desc = desc.asString();
        r.UofM = uofm.asString();
        r.Class = klass.asString();
        r.SortKey = sortKey.asString();
        r.SupplyLot = supplyLot.asString();
        r.LocalRefNo = localRef.asString();
        r.Bin = bin.asString();
        r.OnHand = money(onHand);
        r.Cost = money(cost);
        r.BuffCost = money(buffCost);
        r.Type = type.asInteger();
        // Null comes from the outer join in ItemSql, for a roll or stock item without any location
        // row.
        r.ItemLoc = itemLoc.isNull() ? 0 : itemLoc.asInteger();
        // Needs Item, ItemLoc and Type set above, since they choose the hash and the key.
        r.Committed = form.GetCommitted(r.Item, r.ItemLoc, r.Type);
        // Both figures must be zero for a row to go: 0 on hand with 5 committed stays, despite the
        // choice being labelled "On Hand <> 0". The test is made here because the committed figure
        // is not in the item statement.
        if (form.OnlyNonZero() && r.OnHand.isZero() && r.Committed.isZero())
            continue;
        rows.push_back(std::move(r));
    }
    q.close();
    return rows;
}

// The printed form of the report. The columns depend on the dialog's options and on the location
// set-up, so the constructor passes none and layout builds them later.
class TRpt : public TStockRpt {
public:
    TRpt() : TStockRpt(QStringLiteral("Inventory Stocktake Report"), {}, TKvoReportOrientation::roLandscape) {}

    void AfterFormShow() override
    {
        TUnitRpt::AfterFormShow();
        layout();
    }

protected:
    // Rebuilds the columns of the rows and of the total lines from the current options. It runs
    // after the dialog is shown and again at the start of MakeReport, so it starts from empty
    // columns each time rather than adding to the last set.
    void layout()
    {
        auto &form = Dialog<TfrmIpStkRpt>();
        // Held in a member so that the columns, the row cells and the total lines of one run all
        // follow the same answer; a row with more cells than columns would result if they
        // differed.
        showCosts_ = form.ShowCosts();
        Columns = {};
        const auto add = [this](int width, TAlignment align, const char *caption) {
            AddColumn(Columns, width, align, caption);
        };
        // Item codes are capitals.
        add(TKvoReport::CodeWidth(15), taRightJustify, "Item #");
        if (form.MultiLoc)
            add(5, taLeftJustify, "Loc.");
        add(35, taLeftJustify, "Description");
        if (showCosts_) {
            add(12, taRightJustify, "Cost ($)");
            add(12, taRightJustify, "Value ($)");
        }
        add(6, taLeftJustify, "U of M");
        add(10, taLeftJustify, "Bin Loc.");
        add(20, taLeftJustify, "Roll");
        add(25, taLeftJustify, "Dye Batch");
        add(12, taRightJustify, "On Hand");
        add(12, taRightJustify, "Committed");
        add(12, taRightJustify, "Physical");
        // The caption spans the item, its location and its description.
        totalWidths_ = {quint8(CalcWidth(Columns.Widths.mid(0, form.MultiLoc ? 3 : 2)))};
        totalAligns_ = {taLeftJustify};
        if (showCosts_) {
            totalWidths_ << 12 << 12;
            totalAligns_ << taRightJustify << taRightJustify;
        }
        // The 64 spans the four text columns between the value and the on-hand quantity: 6 + 10 +
        // 20 + 25 = 61, plus one for each of the three gaps. Change it along with those widths.
        // "Physical" has no total cell.
        totalWidths_ << 64 << 12 << 12;
        totalAligns_ << taLeftJustify << taRightJustify << taRightJustify;
        ReportWidth = Columns.Width();
    }

    // Prints one total line under a row of rules. The rule string, the cells, totalWidths_ and
    // totalAligns_ run in step, one entry per cell: with costs " == ==" makes six (caption, cost,
    // value, blank, on hand, committed), without costs "  ==" makes four.
    void total(const QString &caption, const TStocktakeTotal &t, QChar rule)
    {
        auto &form = Dialog<TfrmIpStkRpt>();
        QString rules(QLatin1Char(' '));
        QStringList cells{caption};
        if (showCosts_) {
            rules += QString(2, rule);
            // Nothing is ever added into the cost member: the cell stays blank.
            cells << QString() << MoneyText(t.Value, form.PriceFormat);
        }
        rules += QLatin1Char(' ') + QString(2, rule);
        cells << QString() << MoneyText(t.OnHand, form.QtyFormat) << MoneyText(t.Committed, form.QtyFormat);
        AddSeparators(totalWidths_, rules);
        AddCols(totalWidths_, totalAligns_, cells);
    }

    // Reads the rows first, then prints them in one pass, looking one row ahead to see which
    // groups end. Totals are printed from the innermost level outwards, then the headings of the
    // next group.
    bool MakeReport() override
    {
        auto &form = Dialog<TfrmIpStkRpt>();
        layout();
        // Its destructor closes the progress displays and fills out the page however the method is
        // left: on the empty return, at the end, or by an exception.
        struct Finally {
            TRpt &r;
            ~Finally()
            {
                r.WorkingEnd();
                r.FillOut();
                r.PleaseWaitEnd();
            }
        } finally{*this};
        PleaseWait(LoadZarnResString(5000));
        // OpenReads does nothing while readsOpen_ is set, so the reset must precede readRows for a
        // further run to pick up current figures.
        form.ResetReads();
        const std::vector<TItemRow> rows = readRows(form);
        // No rows still counts as a finished report. The return also guards rows.front() below,
        // which needs at least one row.
        if (rows.empty())
            return true;
        ShowWorking(LoadZarnResString(5001), int(rows.size()));
        const bool subTotals = form.ShowSubTotals(), entities = form.MultiAcct;
        // A family rolls up into its class, and a class into both its entity and the grand total.
        // Adding the entity to the grand total as well would count everything twice.
        TStocktakeTotal family, cls, entity, grand;
        // Prints the headings asked for, outermost first. The family line also needs the subtotals
        // option, so callers can pass a plain family break.
        const auto heading = [&](const TItemRow &r, bool ent, bool klass, bool fam) {
            if (ent)
                AddLine(QStringLiteral("Entity : ") + form.EntityDescs.value(r.Entity.trimmed()));
            if (klass)
                AddLine(QStringLiteral("Item Class : ") + form.ClassDescs.value(r.Class.trimmed()));
            if (fam && subTotals)
                AddLine(QStringLiteral("Family : ") + r.SortKey.trimmed());
        };
        heading(rows.front(), entities, true, true);
        AddLine(QString());
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const TItemRow &r = rows[i];
            // The unit cost must be picked by the same TrueCosts choice that GetValue uses for the
            // layers, or one value would mix the two kinds of cost.
            const db::Money cost = form.TrueCosts() ? r.Cost : r.BuffCost;
            const db::Money value = form.GetValue(r.Item, cost, r.OnHand, r.Committed, r.Type, r.ItemLoc);
            QStringList cells{r.Item.trimmed()};
            if (form.MultiLoc)
                cells << form.LocNames.value(r.ItemLoc);
            cells << r.Desc.trimmed();
            if (showCosts_)
                cells << MoneyText(cost, form.PriceFormat) << MoneyText(value, form.PriceFormat);
            cells << r.UofM.trimmed() << r.Bin.trimmed() << r.LocalRefNo.trimmed() << r.SupplyLot.trimmed()
                  << MoneyText(r.OnHand, form.QtyFormat) << MoneyText(r.Committed, form.QtyFormat)
                  << QStringLiteral("____________");
            Row(cells);
            // A cancel gives up the whole printed report here, unlike SaveToXL, which keeps the
            // rows written so far.
            if (UpdateWorking(int(i) + 1) || WorkingCancelled())
                RaiseException(LoadZarnResString(5001), true);
            family.Value += value;
            family.OnHand += r.OnHand;
            family.Committed += r.Committed;
            ++family.Count;
            // Null on the last row, which makes the family and class end there, and the entity too
            // when entities are in use.
            const TItemRow *next = i + 1 < rows.size() ? &rows[i + 1] : nullptr;
            // The breaks nest: an entity break forces a class break, and that forces a family
            // break. So when entity 1 ends with class A and entity 2 starts with class A, the
            // class total is still printed and cleared between them. This relies on the sort order
            // set by ItemSql.
            const bool entBreak = entities && (!next || next->Entity != r.Entity);
            const bool classBreak = !next || next->Class != r.Class || entBreak;
            const bool famBreak = !next || next->SortKey != r.SortKey || classBreak;
            // The roll-up runs whether or not subtotals are shown, since the class total is made
            // only from families. Only the printing depends on the option.
            if (famBreak) {
                cls.Add(family);
                if (subTotals)
                    total(QStringLiteral("Total for Family : %1 (%2)").arg(r.SortKey.trimmed()).arg(family.Count),
                          family, QLatin1Char('-'));
                family.Clear();
            }
            // Comes after the family step, so that the last family is already in the class:
            // families of 3 and 2 items give a class count of 5, which then goes into the entity
            // and the grand total.
            if (classBreak) {
                entity.Add(cls);
                grand.Add(cls);
                total(QStringLiteral("Total for Class : %1 (%2)")
                          .arg(form.ClassDescs.value(r.Class.trimmed()))
                          .arg(cls.Count),
                      cls, QLatin1Char('-'));
                cls.Clear();
            }
            // Not reached without multiple entities; the entity sum then just gathers the same
            // figures as the grand total and is not printed.
            if (entBreak) {
                total(QStringLiteral("Total for Entity : %1 (%2)")
                          .arg(form.EntityDescs.value(r.Entity.trimmed()))
                          .arg(entity.Count),
                      entity, QLatin1Char('-'));
                entity.Clear();
            }
            // Leaving here keeps the code below, which reads through next, away from the null
            // pointer of the last row.
            if (!next) {
                total(QStringLiteral("Grand Total (%1)").arg(grand.Count), grand, QLatin1Char('='));
                break;
            }
            if (entBreak) {
                // Each entity starts a page of its own.
                FillOut();
                AddLine(QStringLiteral("Entity : ") + form.EntityDescs.value(next->Entity.trimmed()));
            } else if ((famBreak && subTotals) || classBreak) {
                AddLine(QString());
            }
            // The entity flag is false because the branch above has already printed that line on
            // the new page. An entity break is also a class break, so the class heading follows
            // it.
            heading(*next, false, classBreak, famBreak);
            // Closes the headings with a blank line only where some were printed. A family break
            // with subtotals off leaves the rows running on.
            if (entBreak || classBreak || (famBreak && subTotals))
                AddLine(QString());
        }
        return true;
    }

private:
    bool showCosts_ = false;
    // Set by layout and used by total, with one entry for each total cell, not for each report
    // column.
    TWidths totalWidths_;
    TAligns totalAligns_;
};

} // namespace uIPStkRpt

// Appends to all four lists together, which keeps width, alignment, caption and rule character of
// a column at the same index. Adding to one of them alone would shift the header against the rows.
void AddColumn(TColumns &columns, int width, TAlignment align, const char *caption)
{
    columns.Widths << width;
    columns.Aligns << align;
    columns.Captions << QLatin1String(caption);
    columns.Rule += QLatin1Char('=');
}

// Prints the base heading, then the captions and the rule line under them. It reads Columns as
// they stand, so they must be set up before the first page is headed.
void TStockRpt::Header()
{
    TKvoReport_Package::Header();
    AddCols(Columns.Widths, Columns.Aligns, Columns.Captions, true);
    AddSeparators(Columns.Widths, Columns.Rule);
}

// Builds the option controls in the order they are added, loads the name tables the headings use,
// and puts the worksheet button on the button panel. costsVisible runs near the end because it
// needs both the check boxes and the cost radio group to exist.
TfrmIpStkRpt::TfrmIpStkRpt(db::ConnectionPtr connection, QWidget *owner, const QString &userName)
    : TZarnReportUnit(std::move(connection), owner, userName)
{
    setObjectName(QStringLiteral("frmIpStkRpt"));
    setWindowTitle(QStringLiteral("Inventory Stocktake Report"));
    pnlButtons->SetOps(TKvoButtons::btOK | TKvoButtons::btCancel);
    rptCmbClasses = new TKvoRptAllCmb(pnlForm);
    rptCmbClasses->setObjectName(QStringLiteral("rptCmbClasses"));
    rptCmbClasses->DisplayLabel = QStringLiteral("Class");
    rptCmbClasses->setTitle(QStringLiteral("Class"));
    rptCmbClasses->SetAllCaption(QStringLiteral("Classes"));
    {
        // One read serves both the choice list and ClassDescs. The list keeps the class code as
        // stored, for use in the statement; the hash is keyed by the trimmed code, so lookups have
        // to trim too.
        db::Query classes(Connection, QStringLiteral("SELECT CLASS, CLASSDESC FROM ITEMCLASS ORDER BY CLASS"));
        classes.open();
        for (classes.first(); !classes.eof(); classes.next()) {
            rptCmbClasses->AddItem(classes[QStringLiteral("CLASSDESC")].asString().trimmed(),
                                   classes[QStringLiteral("CLASS")].asString());
            ClassDescs.insert(classes[QStringLiteral("CLASS")].asString().trimmed(),
                              classes[QStringLiteral("CLASSDESC")].asString().trimmed());
        }
    }
    rptCmbClasses->SetAllChecked(true);
    AddControl(rptCmbClasses);
    rptrgShowItems = AddStockRadio(*this, QStringLiteral("rptrgShowItems"), QStringLiteral("Show Items"),
                                   QStringLiteral("Show Items"), {QStringLiteral("All"), QStringLiteral("On Hand <> 0")});
    rptrgOrderBy = AddStockRadio(*this, QStringLiteral("rptrgOrderBy"), QStringLiteral("Order By"), QStringLiteral("Order By"),
                                 {QStringLiteral("Description"), QStringLiteral("Bin Location")});
    rptrgCostsOptions = AddStockRadio(*this, QStringLiteral("rptrgCostsOptions"), QStringLiteral("Costs Options"),
                                      QStringLiteral("Costs Options"),
                                      {QStringLiteral("True Costs"), QStringLiteral("Buffered Costs")});
    rptckbOptions = new TKvoRptCheckGroup(pnlForm);
    rptckbOptions->setObjectName(QStringLiteral("rptckbOptions"));
    rptckbOptions->DisplayLabel = QStringLiteral("Options");
    rptckbOptions->setTitle(QStringLiteral("Options"));
    rptckbOptions->SetItems({QStringLiteral("Show SubTotals"), QStringLiteral("Show Samples"), QStringLiteral("Show Costs")});
    rptckbOptions->SetMyEnabled(true);
    // Costs only for users holding the cost right.
    rptckbOptions->CheckBox(2)->setVisible(CheckRights(UserName, 3, *Connection));
    rptckbOptions->OnClick = [this](QObject *, int index) {
        if (index == 2)
            costsVisible();
    };
    // The toggled signal also fires when the box is ticked from code, not just by a click, so the
    // cost choice follows in that case as well.
    connect(rptckbOptions->CheckBox(2), &QCheckBox::toggled, this, [this] { costsVisible(); });
    AddControl(rptckbOptions);
    rptcmbEntity = AddEntity(QStringLiteral("rptcmbEntity"));
    rptcmbEntity->SetAllCaption(QStringLiteral("Entities"));
    rptcmbEntity->SetAllChecked(true);
    // Read only with multiple entities, the one case in which MakeReport prints entity headings
    // and totals.
    if (MultiAcct) {
        db::Query e(Connection, QStringLiteral("SELECT ENTITY, [DESC] FROM ENTITY"));
        e.open();
        for (e.first(); !e.eof(); e.next())
            EntityDescs.insert(e[QStringLiteral("ENTITY")].asString().trimmed(), e[QStringLiteral("DESC")].asString().trimmed());
    }
    // Keyed by the location ID. An ID that is not in the table, such as the 0 of a row without a
    // location may be, shows as a blank name.
    if (MultiLoc) {
        db::Query l(Connection, QStringLiteral("SELECT ID, ShortName FROM ItemLocations"));
        l.open();
        for (l.first(); !l.eof(); l.next())
            LocNames.insert(l[QStringLiteral("ID")].asInteger(), l[QStringLiteral("ShortName")].asString().trimmed());
    }
    bbnSaveToXL = new QPushButton(LoadZarnResString(2157), pnlButtons);
    bbnSaveToXL->setObjectName(QStringLiteral("bbnSaveToXL"));
    bbnSaveToXL->setAutoDefault(false);
    // Placed by hand below the panel's own buttons, at least 75 wide; a longer caption widens it.
    bbnSaveToXL->setGeometry(4, 56, std::max(75, bbnSaveToXL->sizeHint().width()), 25);
    pnlButtons->setMinimumHeight(56 + 25 + 4);
    // QRect::right() is left + width - 1, so adding 5 leaves a margin of 4: a button 75 wide at 4
    // ends at 78, and the panel becomes at least 83 wide.
    pnlButtons->setFixedWidth(std::max(pnlButtons->width(), bbnSaveToXL->geometry().right() + 5));
    connect(bbnSaveToXL, &QPushButton::clicked, this, [this] { SaveToXL(); });
    qryAnalysis_ = new db::Query(Connection, QString(), this);
    qryAnalysis_->setObjectName(QStringLiteral("qryAnalysis_"));
    costsVisible();
    FinishLayout();
}

// Offers the choice between true and buffered costs only while costs are shown. Hiding it does not
// reset it: TrueCosts still reads its last setting.
void TfrmIpStkRpt::costsVisible()
{
    rptrgCostsOptions->setVisible(ShowCosts());
}

bool TfrmIpStkRpt::ShowSubTotals() const
{
    return rptckbOptions->CheckBox(0)->isChecked();
}

bool TfrmIpStkRpt::ShowSamples() const
{
    return rptckbOptions->CheckBox(1)->isChecked();
}

bool TfrmIpStkRpt::ShowCosts() const
{
    // A hidden box never counts, whatever saved options ticked.
    const QCheckBox *box = rptckbOptions->CheckBox(2);
    // isHidden asks about the box's own state. isVisible would also be false while the dialog is
    // not on the screen, as in the constructor's call to costsVisible.
    return box->isChecked() && !box->isHidden();
}

bool TfrmIpStkRpt::OnlyNonZero() const
{
    return rptrgShowItems->ItemIndex() == 1;
}

bool TfrmIpStkRpt::TrueCosts() const
{
    // Anything but the second choice means true costs, including no choice at all.
    return rptrgCostsOptions->ItemIndex() != 1;
}

// Builds the item statement in one of two shapes. Without locations it is a single select on ITEM.
// With locations it is a union: samples and short ends from ITEM with location 0, rolls and stock
// items from their ITEMDET rows. Both halves give the same column names in the same order, which
// readRows relies on.
TReportSql TfrmIpStkRpt::ItemSql() const
{
    // The three places take the on-hand quantity, the bin and the location, the columns whose
    // source differs between the shapes.
    const QString select = QStringLiteral("SELECT I.ENTITY, I.ITEM, I.[DESC], I.UOFMSALES, %1 ONHAND, I.COST, I.BUFFCOST, "
                                          "I.CLASS, %2 BINLOCATION, I.SORTKEY, I.SUPPLYLOT, I.LOCALREFNO, I.TYPE, %3 ITEMLOC");
    TReportSql sql({select.arg(QStringLiteral("I.ONHAND"), QStringLiteral("I.BINLOCATION"), QStringLiteral("0")),
                    QStringLiteral("FROM ITEM I"), QStringLiteral("WHERE 0=0")});
    // Adds the class and entity choices to the WHERE being built. Each half of the union has its
    // own WHERE, so this is called once for each; leaving out one call would let unwanted items
    // through that half.
    const auto restrict = [this, &sql] {
        sql.AndCombo(QStringLiteral("I.CLASS"), *rptCmbClasses);
        AndEntity(sql, QStringLiteral("I.ENTITY"));
    };
    if (!MultiLoc) {
        sql.And(QStringLiteral("I.TYPE IN (%1)").arg(ITsToString({itRollStock, itSample, itStockItem, itShortEnd})));
        restrict();
        // Narrows the type list above: with samples off, rolls, stock items and short ends remain.
        if (!ShowSamples())
            sql.And(QStringLiteral("I.TYPE <> ") + ITToString(itSample));
    } else {
        // With samples off, only short ends are left in this half. The types here and in the other
        // half do not overlap, so no item comes twice through the UNION ALL.
        sql.And(QStringLiteral("I.TYPE IN (%1)").arg(ITsToString({itSample, itShortEnd})));
        restrict();
        if (!ShowSamples())
            sql.And(QStringLiteral("I.TYPE <> ") + ITToString(itSample));
        // Rolls and stock items once per location row, or once without any.
        sql.Add(QStringLiteral("UNION ALL"));
        sql.Add(select.arg(QStringLiteral("D.ONHAND"), QStringLiteral("D.BINLOCATION"), QStringLiteral("D.ITEMLOC")));
        // The outer join keeps items that have no ITEMDET row. Their quantity and location are
        // null, which readRows takes as zero.
        sql.Add(QStringLiteral("FROM ITEM I LEFT OUTER JOIN ITEMDET D ON I.ITEM = D.ITEM"));
        sql.Add(QStringLiteral("WHERE 0=0"));
        sql.And(QStringLiteral("I.TYPE IN (%1)").arg(ITsToString({itRollStock, itStockItem})));
        restrict();
    }
    // Sorts only within a family; it comes after the group columns, so either choice leaves the
    // breaks intact.
    const QString last = rptrgOrderBy->ItemIndex() == 1 ? QStringLiteral("BINLOCATION") : QStringLiteral("[DESC]");
    // The sort must lead with the columns that MakeReport breaks on, in the same order, or a group
    // would be totalled in several pieces. The names are the bare output names because the sort
    // covers the whole union.
    sql.Add((MultiAcct ? QStringLiteral("ORDER BY ENTITY, CLASS, SORTKEY, %1") : QStringLiteral("ORDER BY CLASS, SORTKEY, %1"))
                .arg(last));
    return sql;
}

// Loads the committed sums and the cost layers into hashes, so that GetCommitted and GetValue need
// no statement per item. Printing and the worksheet both come here through readRows.
void TfrmIpStkRpt::OpenReads()
{
    if (readsOpen_)
        return;
    readsOpen_ = true;
    // Runs one grouped statement into one hash. The amounts are added, not assigned, because a
    // null location is filed under 0: an item with 2 under null and 3 under 0 ends as 5 under
    // "item|0".
    const auto sums = [this](const QString &sql, bool perLoc, QHash<QString, db::Money> &into) {
        into.clear();
        db::Query q(Connection, sql);
        q.open();
        // Goes up once per statement: by 2 for a load without locations, by 4 with them.
        ++CommitReads;
        for (q.first(); !q.eof(); q.next()) {
            const QString item = q[QStringLiteral("ITEM")].asString();
            const int loc = perLoc && !q[QStringLiteral("ITEMLOC")].isNull() ? q[QStringLiteral("ITEMLOC")].asInteger() : 0;
            const db::Money m = q[QStringLiteral("COMMITTED")].isNull()
                                    ? db::Money()
                                    : db::Money::fromDouble(q[QStringLiteral("COMMITTED")].asFloat());
            into[perLoc ? uIPStkRpt::key(item, loc) : item] += m;
        }
    };
    // Stock items: completed, unposted invoices; other items: unposted
    // invoices and orders, rolls and short ends only (rolls per location).
    sums(QStringLiteral("SELECT SUM(D.QTYSHIP) COMMITTED, D.ITEM FROM OEDET D INNER JOIN OE O ON (D.NUMBER = O.NUMBER "
                        "AND D.TYPE = O.TYPE) INNER JOIN ITEM I ON D.ITEM = I.ITEM WHERE O.TYPE IN ('I','O') "
                        "AND O.POSTED = FALSE AND I.TYPE IN (1,8) GROUP BY D.ITEM"),
         false, commit_);
    // Sums invoices for items of every type, not just stock items; GetCommitted is what confines
    // its use to stock items.
    sums(QStringLiteral("SELECT SUM(D.QTYSHIP) COMMITTED, D.ITEM FROM OEDET D INNER JOIN OE O ON (D.NUMBER = O.NUMBER "
                        "AND D.TYPE = O.TYPE) WHERE O.TYPE = 'I' AND O.POSTED = FALSE AND O.COMPLETE = TRUE "
                        "GROUP BY D.ITEM"),
         false, commitStock_);
    if (MultiLoc) {
        // Takes rolls alone, because ItemSql lists short ends with location 0 and GetCommitted
        // then uses the sum for the whole item.
        sums(QStringLiteral("SELECT SUM(D.QTYSHIP) COMMITTED, D.ITEM, D.ITEMLOC FROM OEDET D INNER JOIN OE O ON "
                            "(D.NUMBER = O.NUMBER AND D.TYPE = O.TYPE) INNER JOIN ITEM I ON D.ITEM = I.ITEM "
                            "WHERE O.TYPE IN ('I','O') AND O.POSTED = FALSE AND I.TYPE = 1 GROUP BY D.ITEM, D.ITEMLOC"),
             true, commitLoc_);
        sums(QStringLiteral("SELECT SUM(D.QTYSHIP) COMMITTED, D.ITEM, D.ITEMLOC FROM OEDET D INNER JOIN OE O ON "
                            "(D.NUMBER = O.NUMBER AND D.TYPE = O.TYPE) WHERE O.TYPE = 'I' AND O.POSTED = FALSE "
                            "AND O.COMPLETE = TRUE GROUP BY D.ITEM, D.ITEMLOC"),
             true, commitStockLoc_);
    }
    layersLoc_.clear();
    layersItem_.clear();
    db::Query q(Connection, QStringLiteral("SELECT ITEM, ITEMLOC, QTY, UNITCOST, UNITBUFF FROM ITEMCOST"));
    q.open();
    ++LayerReads;
    for (q.first(); !q.eof(); q.next()) {
        const QString item = q[QStringLiteral("ITEM")].asString();
        const int loc = q[QStringLiteral("ITEMLOC")].isNull() ? 0 : q[QStringLiteral("ITEMLOC")].asInteger();
        const double qty = q[QStringLiteral("QTY")].asFloat();
        // A layer counts as its unit cost times its quantity: 10 at 2.00 and 5 at 3.00 make 35.00
        // for the item.
        const db::Money t = db::Money::fromDouble(q[QStringLiteral("UNITCOST")].asFloat()).multipliedBy(qty);
        const db::Money b = db::Money::fromDouble(q[QStringLiteral("UNITBUFF")].asFloat()).multipliedBy(qty);
        // Each layer goes into two sums, by location and for the whole item, in the same pass. The
        // two references point into different hashes, so creating an entry in one cannot
        // invalidate the other.
        for (TLayerSum *s : {&layersLoc_[uIPStkRpt::key(item, loc)], &layersItem_[item]}) {
            s->True += t;
            s->Buff += b;
        }
    }
}

// Returns the committed quantity from the hashes filled by OpenReads; an item that is not there
// has none. Stock items and other items use separate hashes because different documents count for
// them.
db::Money TfrmIpStkRpt::GetCommitted(const QString &item, int itemLoc, int itemType) const
{
    // Location 0 falls back to the sum over the whole item, even when locations are in use.
    const bool perLoc = MultiLoc && itemLoc != 0;
    if (IsStockItem(itemType))
        return perLoc ? commitStockLoc_.value(uIPStkRpt::key(item, itemLoc)) : commitStock_.value(item);
    return perLoc ? commitLoc_.value(uIPStkRpt::key(item, itemLoc)) : commit_.value(item);
}

// Returns the value of a row, not a unit cost. For a stock item the on-hand quantity plays no
// part: the layers stand for it, and only the committed quantity is priced at the cost passed in.
db::Money TfrmIpStkRpt::GetValue(const QString &item, db::Money cost, db::Money onHand, db::Money committed,
                                 int itemType, int itemLoc) const
{
    // At a cost of 2.00 with 10 on hand and 3 committed, this gives 13 x 2.00 = 26.00.
    if (!IsStockItem(itemType))
        return cost.multipliedBy((onHand + committed).toDouble());
    // Here the location set-up alone decides: location 0 looks up "item|0", which holds the layers
    // with a null or zero location.
    const TLayerSum s = MultiLoc ? layersLoc_.value(uIPStkRpt::key(item, itemLoc)) : layersItem_.value(item);
    // With layers worth 35.00 and 3 committed at 2.50, the value is 7.50 + 35.00 = 42.50.
    return cost.multipliedBy(committed.toDouble()) + (TrueCosts() ? s.True : s.Buff);
}

// Writes the rows that the report would print to a new workbook and shows it. Returns its path,
// also after a cancel, or an empty string when the file cannot be named, created or finished.
QString TfrmIpStkRpt::SaveToXL()
{
    using uIPStkRpt::TItemRow;
    const bool perLoc = MultiLoc;
    QString path;
    try {
        // No folder set up: one of this run's own, not the shared temporary
        // folder, gone when the program ends.
        const QString folder = Writer().SpreadsheetFolder.isEmpty() ? SessionTempFolder() : Writer().SpreadsheetFolder;
        path = NewDatedOutputFile(QStringLiteral("Inventory Stocktake"), folder, QStringLiteral(".xlsx"));
    } catch (const EZarnException &e) {
        ShowZarnException(e);
        return {};
    }
    Writer().PleaseWait(LoadZarnResString(5000));
    // Ends both progress displays on every way out from here on, including the early returns
    // below.
    struct Finally {
        TfrmIpStkRpt &f;
        ~Finally()
        {
            f.Writer().WorkingEnd();
            f.Writer().PleaseWaitEnd();
        }
    } finally{*this};
    ResetReads();
    const std::vector<TItemRow> rows = uIPStkRpt::readRows(*this);
    Writer().PleaseWaitEnd();
    // Cancel ends the sheet after the current row; what is written stays.
    Writer().ShowWorking(LoadZarnResString(5024), int(rows.size()));
    lxw_workbook *book = xlsxwriter().workbook_new(QFile::encodeName(path).constData());
    if (!book) {
        ui::showMessage(ui::MessageKind::Error, 6032, FormatZarnMessage(6032, {path}));
        return {};
    }
    lxw_worksheet *sheet = xlsxwriter().workbook_add_worksheet(book, nullptr);
    lxw_format *bold = xlsxwriter().workbook_add_format(book);
    xlsxwriter().format_set_bold(bold);
    lxw_format *boldRight = xlsxwriter().workbook_add_format(book);
    xlsxwriter().format_set_bold(boldRight);
    xlsxwriter().format_set_align(boldRight, LXW_ALIGN_RIGHT);
    lxw_format *right = xlsxwriter().workbook_add_format(book);
    xlsxwriter().format_set_align(right, LXW_ALIGN_RIGHT);
    // The quantities stay numbers the load reads back, shown as the report shows them.
    lxw_format *qty = xlsxwriter().workbook_add_format(book);
    xlsxwriter().format_set_align(qty, LXW_ALIGN_RIGHT);
    xlsxwriter().format_set_num_format(qty, "#,##0.00");
    lxw_col_t col = 0;
    // Writes the captions in row 0. The column number moves on only for columns that are kept,
    // which must agree with what StockTakeSheetColumnOf works out for the same perLoc.
    for (const StockTakeSheetColumn &c : kStockTakeSheetColumns) {
        if (c.perLocationOnly && !perLoc)
            continue;
        xlsxwriter().worksheet_write_string(sheet, 0, col++, std::string(c.caption).c_str(), c.rightAligned ? boldRight : bold);
    }
    // Turns a caption into a column index. The lookup counts from 1 and the library from 0, so the
    // first column gives 0.
    const auto at = [perLoc](std::string_view caption) { return lxw_col_t(StockTakeSheetColumnOf(caption, perLoc) - 1); };
    // Writes text as the UTF-8 the library expects; an empty value leaves the cell out altogether.
    const auto put = [&](lxw_row_t row, std::string_view caption, const QString &value, lxw_format *f = nullptr) {
        if (!value.isEmpty())
            xlsxwriter().worksheet_write_string(sheet, row, at(caption), value.toUtf8().constData(), f);
    };
    const bool costs = ShowCosts();
    // Row 0 holds the captions.
    lxw_row_t row = 1;
    for (const TItemRow &r : rows) {
        put(row, "Item #", r.Item.trimmed(), right);
        if (perLoc) {
            xlsxwriter().worksheet_write_number(sheet, row, at("Loc. ID #"), r.ItemLoc, nullptr);
            put(row, "Location", LocNames.value(r.ItemLoc));
        }
        put(row, "Description", r.Desc.trimmed());
        // Without costs the cells stay empty but their columns remain, so the columns after them
        // do not move.
        if (costs) {
            const db::Money cost = TrueCosts() ? r.Cost : r.BuffCost;
            // Cost and value go in as formatted text, unlike the quantities, which are written as
            // numbers.
            put(row, "Cost", MoneyText(cost, PriceFormat), right);
            put(row, "Value", MoneyText(GetValue(r.Item, cost, r.OnHand, r.Committed, r.Type, r.ItemLoc), PriceFormat),
                right);
        }
        put(row, "U Of M", r.UofM.trimmed());
        put(row, "Bin", r.Bin.trimmed());
        put(row, "Roll", r.LocalRefNo.trimmed());
        put(row, "Dye Batch", r.SupplyLot.trimmed());
        // Rounded before it is written, so that the stored number is the one the two-decimal
        // format shows: 12.346 is stored as 12.35, not merely displayed so.
        const double onHand = r.OnHand.rounded(2).toDouble();
        xlsxwriter().worksheet_write_number(sheet, row, at("On Hand"), onHand, qty);
        xlsxwriter().worksheet_write_number(sheet, row, at("Committed"), r.Committed.rounded(2).toDouble(), qty);
        // Starts out as the on-hand quantity, where the printed report has a blank to write on; a
        // row left unedited therefore reads as counted equal to on hand.
        xlsxwriter().worksheet_write_number(sheet, row, at("Physical"), onHand, qty);
        ++row;
        // The row number has already moved on, so after the first item it is 2 and the progress is
        // 1. The break still passes through workbook_close, which is what writes the file.
        if (Writer().UpdateWorking(int(row) - 1) || Writer().WorkingCancelled())
            break;
    }
    // Closing writes the file and frees the workbook with its sheet and formats, even when it
    // fails, so none of them may be used afterwards. A failed file is removed rather than left
    // incomplete.
    if (xlsxwriter().workbook_close(book) != LXW_NO_ERROR) {
        QFile::remove(path);
        ui::showMessage(ui::MessageKind::Error, 6032, FormatZarnMessage(6032, {path}));
        return {};
    }
    // When set, this callback takes the place of opening the file.
    if (ShowSheet) {
        ShowSheet(path);
    } else if (!qEnvironmentVariableIsEmpty("ZARN_PROMPT_SCRIPT")) {
        // Unattended: nothing is launched; the run's log says what would have opened.
        QFile log(qEnvironmentVariable("ZARN_PROMPT_LOG"));
        // Appends, so that several sheets in one run each leave a line. Without a log name nothing
        // is recorded.
        if (!log.fileName().isEmpty() && log.open(QIODevice::Append | QIODevice::Text))
            QTextStream(&log) << "document shown: " << QDir::toNativeSeparators(path) << '\n';
    } else {
        QDesktopServices::openUrl(QUrl::fromLocalFile(path));
    }
    return path;
}

// Describes the options that can be saved as defaults. The names match the object names given in
// the constructor, and the lines keep the order of the controls, since a choice is held by its
// index.
void TfrmIpStkRpt::GetReportDefaults(TDefaultList &defaults)
{
    TZarnReportBase::GetReportDefaults(defaults);
    auto &show = defaults.Add<TDefaultItemRadioGroup>(QStringLiteral("rptrgShowItems"), QStringLiteral("Show Items"));
    show.SetLines({QStringLiteral("All"), QStringLiteral("On Hand <> 0")});
    show.ItemIndex = 0;
    auto &order = defaults.Add<TDefaultItemRadioGroup>(QStringLiteral("rptrgOrderBy"), QStringLiteral("Order By"));
    order.SetLines({QStringLiteral("Description"), QStringLiteral("Bin Location")});
    order.ItemIndex = 0;
    auto &costs = defaults.Add<TDefaultItemRadioGroup>(QStringLiteral("rptrgCostsOptions"), QStringLiteral("Costs Options"));
    costs.SetLines({QStringLiteral("True Costs"), QStringLiteral("Buffered Costs")});
    costs.ItemIndex = 0;
    // Matches the dialog's starting state, where costs are off and this choice is hidden.
    costs.Visible = false;
    auto &options = defaults.Add<TDefaultItemCheckList>(QStringLiteral("rptckbOptions"), QStringLiteral("Options"));
    options.Add(QStringLiteral("Show SubTotals"), false);
    options.Add(QStringLiteral("Show Samples"), false);
    // Carries the same 3 that the constructor passes to CheckRights for the cost box.
    options.Add(QStringLiteral("Show Costs"), false, 3);
    auto &classes = defaults.Add<TDefaultItemAllCombo>(QStringLiteral("rptCmbClasses"), LoadZarnResString(57));
    classes.AllCaption = LoadZarnResString(140);
    classes.AllChecked = true;
    classes.SetMode(TComboMode::cmTable);
    classes.TableInfo = {QStringLiteral("ItemClass"), QStringLiteral("ClassDesc"), QStringLiteral("Class"),
                         QStringLiteral("PK_CLASS")};
}

std::unique_ptr<TKvoReport_Package> TfrmIpStkRpt::GetReportClass()
{
    return std::make_unique<uIPStkRpt::TRpt>();
}

} // namespace zarn::reports

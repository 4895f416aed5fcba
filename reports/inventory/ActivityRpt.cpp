// The item activity report: the stock items last received, sold or adjusted
// within a range, by class, with their last quantities and dates, what
// customer documents reserve and what is on hand; in the detail form each
// item's stock movements and reserving documents under it. Document lines
// and movements are read once a run, one statement each, never per item.
#include "zarn/db/LikePattern.h"
#include "zarn/reports/StockReports.h"

#include "zarn/reports/InventoryReports.h"

#include "zarn/base/KvoUtil.h"
#include "zarn/common/DocTypes.h"
#include "zarn/common/Messages.h"
#include "zarn/common/ItemTypes.h"
#include "zarn/reportcontrols/KvoRptAllPickADS.h"
#include "zarn/reportcontrols/KvoRptDate.h"

namespace zarn::reports {

namespace uIPInvAct {

using enum TAlignment;

// Defines eleven columns, numbered 0 to 10. MakeReport fills cells by these numbers, so a column
// added or moved here has to be followed there and in the band widths of Header.
TColumns layout()
{
    TColumns c;
    const auto add = [&c](int width, TAlignment align, const char *caption) { AddColumn(c, width, align, caption); };
    add(15, taRightJustify, "Item #");
    add(35, taLeftJustify, "Description");
    add(6, taLeftJustify, "UOM");
    // Gives three quantity and date pairs: received in columns 3 and 4, sold in 5 and 6, adjusted
    // in 7 and 8. Reserved is then 9 and On Hand 10.
    for (int i = 0; i < 3; ++i) {
        add(12, taRightJustify, "Qty");
        add(10, taCenter, "Date");
    }
    add(12, taRightJustify, "Reserved");
    add(12, taRightJustify, "On Hand");
    return c;
}

// One document line that holds back stock. Type keeps the stored code, because GetDocName needs it
// when the line is printed.
struct TReserve {
    QString Type, Number;
    db::Money Qty;
};

// One stock movement, ready to print: the code is trimmed and in upper case, and the date is
// already text.
struct TMove {
    QString Code, Desc, Date;
    db::Money Qty;
};

class TRpt : public TStockRpt {
public:
    TRpt() : TStockRpt(QStringLiteral("Item Activity Report"), layout(), TKvoReportOrientation::roLandscape)
    {
        // The widths add up to 146, and one space between each two of the eleven columns adds 10,
        // which makes 156.
        ReportWidth = 156;
    }

protected:
    void Header() override
    {
        TKvoReport_Package::Header();
        // Each band spans its columns and the gaps between them: 15+1+35+1+6 is 58 for the item
        // columns, and 12+1+10 is 23 for a quantity and its date. Reserved and On Hand have no
        // band above them.
        AddCols({58, 23, 23, 23}, {taCenter, taCenter, taCenter, taCenter},
                {QString(), QStringLiteral("Last Received"), QStringLiteral("Last Sold"), QStringLiteral("Last Adjusted")},
                true);
        AddColsFixedWidths(Columns.Widths, Columns.Aligns, Columns.Captions, true);
        AddSeparators(Columns.Widths, Columns.Rule);
    }

    // Reads reserves, movements and class names into hashes first, then walks the items once and
    // looks up what belongs to each. The dialog's ItemSql puts the same conditions on the three
    // item statements, so the hashes cover the items the walk will meet.
    bool MakeReport() override
    {
        auto &form = Dialog<TfrmInventoryActivtyReport>();
        const bool detail = form.Detail();
        // A null amount counts as zero, so it can be summed and printed like the others.
        const auto money = [](const db::Field &f) { return f.isNull() ? db::Money() : db::Money::fromDouble(f.asFloat()); };
        // The document lines of the listed items: an order always reserves;
        // an unposted invoice a stock item once complete, any other item at
        // once; posted invoices, quotes and credit notes never.
        QHash<QString, QList<TReserve>> reserves;
        {
            db::Query q(form.Connection, QString());
            // The outer join keeps a document line that has no header row. Its POSTED and COMPLETE
            // are then null and read below as false, so an order line still reserves.
            form.ItemSql({QStringLiteral("SELECT D.ITEM, D.TYPE, D.NUMBER, D.QTYSHIP, O.POSTED, O.COMPLETE, I.TYPE ITEMTYPE"),
                          QStringLiteral("FROM (OEDET D INNER JOIN ITEM I ON I.ITEM = D.ITEM)"),
                          QStringLiteral("  LEFT OUTER JOIN OE O ON (O.NUMBER = D.NUMBER AND O.TYPE = D.TYPE)")})
                .ApplyTo(q);
            q.open();
            // Goes up by one for each report made, however many items it lists.
            ++form.ReserveReads;
            for (q.first(); !q.eof(); q.next()) {
                const QString type = q[QStringLiteral("TYPE")].asString();
                const TDocType doc = GetDocType(type);
                const bool posted = !q[QStringLiteral("POSTED")].isNull() && q[QStringLiteral("POSTED")].asBoolean();
                const bool complete = !q[QStringLiteral("COMPLETE")].isNull() && q[QStringLiteral("COMPLETE")].asBoolean();
                // For example, an unposted, incomplete invoice reserves nothing for a stock item,
                // but does for an item where IsStockItem is false. Once it is posted, it reserves
                // neither.
                const bool counts = doc == dtOrder || (doc == dtInvoice && !posted &&
                                                       (complete || !IsStockItem(q[QStringLiteral("ITEMTYPE")].asInteger())));
                if (counts)
                    reserves[q[QStringLiteral("ITEM")].asString()]
                        << TReserve{type, q[QStringLiteral("NUMBER")].asString(), money(q[QStringLiteral("QTYSHIP")])};
            }
        }
        // Stays empty in the summary form, which saves reading the movements at all.
        QHash<QString, QList<TMove>> moves;
        if (detail) {
            db::Query q(form.Connection, QString());
            TReportSql sql = form.ItemSql({QStringLiteral("SELECT A.ITEM, A.[DATE], A.QTY, A.TRANSCODE, A.[DESC]"),
                                           QStringLiteral("FROM ITEMACT A INNER JOIN ITEM I ON I.ITEM = A.ITEM")});
            // Added last, since ItemSql ends with its conditions. Rows are appended as they are
            // read, so each item's movements stay in date order.
            sql.Add(QStringLiteral("ORDER BY A.ITEM, A.[DATE]"));
            sql.ApplyTo(q);
            q.open();
            for (q.first(); !q.eof(); q.next()) {
                const QString code = q[QStringLiteral("TRANSCODE")].asString().trimmed().toUpper();
                if (code != QLatin1String("R") && code != QLatin1String("I") && code != QLatin1String("A"))
                    continue;
                moves[q[QStringLiteral("ITEM")].asString()]
                    << TMove{code, q[QStringLiteral("DESC")].asString().trimmed(), FieldDayOrBlank(q[QStringLiteral("DATE")]),
                             money(q[QStringLiteral("QTY")])};
            }
        }
        // Keyed by the trimmed class, as the walk below trims its own. A class not found here
        // gives an empty name after "Class : ".
        QHash<QString, QString> classes;
        {
            db::Query q(form.Connection, QStringLiteral("SELECT CLASS, CLASSDESC FROM ITEMCLASS"));
            q.open();
            for (q.first(); !q.eof(); q.next())
                classes.insert(q[QStringLiteral("CLASS")].asString().trimmed(), q[QStringLiteral("CLASSDESC")].asString().trimmed());
        }
        TReportSql sql = form.ItemSql({QStringLiteral("SELECT I.ITEM, I.ONHAND, I.INQTY, I.INDATE, I.OUTQTY, I.OUTDATE, "
                                                      "I.ADJQTY, I.ADJDATE, I.CLASS, I.[DESC], I.UOFMSALES"),
                                       QStringLiteral("FROM ITEM I")});
        // The class has to come first in the order, because a heading is printed whenever the
        // class differs from the row before; unsorted rows would repeat headings.
        sql.Add(QStringLiteral("ORDER BY I.CLASS, I.[DESC]"));
        // The query belongs to the dialog and may still be open from an earlier run, so it is
        // closed before it gets a new statement.
        form.qryItems_->close();
        sql.ApplyTo(*form.qryItems_);
        // Needed for items with a blank class: an empty class equals the initial value of current,
        // so without this flag a first group of that kind would get no heading.
        bool first = true;
        QString current;
        const QString &fmt = form.PriceFormat;
        // The result of the walk is the result of the report. The function runs once per item row.
        return WalkQuery(*form.qryItems_, [&](db::Query &q) {
            const QString cls = q[QStringLiteral("CLASS")].asString().trimmed();
            if (first || cls != current) {
                // The blank line separates two classes, so the first heading doesn't get one.
                if (!first)
                    AddLine(QString());
                AddLine(QStringLiteral("Class : ") + classes.value(cls));
                AddLine(QString());
                first = false;
                current = cls;
            }
            const QString item = q[QStringLiteral("ITEM")].asString();
            // An item without reserves gives an empty list, so its sum stays zero.
            const QList<TReserve> itemReserves = reserves.value(item);
            db::Money reserved;
            // Two lines of 3 and 4.5 give 7.5 in the Reserved column; the detail form prints the
            // same two lines below the item, so they add up to this figure.
            for (const TReserve &r : itemReserves)
                reserved += r.Qty;
            // The eleven cells follow the order of layout. On hand uses the quantity format, the
            // other amounts the price format.
            Row({item.trimmed(), q[QStringLiteral("DESC")].asString().trimmed(), q[QStringLiteral("UOFMSALES")].asString().trimmed(),
                 FieldMoney(q[QStringLiteral("INQTY")], fmt), FieldDayOrBlank(q[QStringLiteral("INDATE")]),
                 FieldMoney(q[QStringLiteral("OUTQTY")], fmt), FieldDayOrBlank(q[QStringLiteral("OUTDATE")]),
                 FieldMoney(q[QStringLiteral("ADJQTY")], fmt), FieldDayOrBlank(q[QStringLiteral("ADJDATE")]),
                 MoneyText(reserved, fmt), FieldMoney(q[QStringLiteral("ONHAND")], form.QtyFormat)});
            // Leaves only this function, so the walk goes on with the next item.
            if (!detail)
                return;
            for (const TMove &m : moves.value(item)) {
                QStringList cells(11);
                cells[1] = m.Desc;
                const int at = m.Code == QLatin1String("R") ? 3 : m.Code == QLatin1String("I") ? 5 : 7;
                // An issue takes stock away: its quantity prints as sold.
                cells[at] = MoneyText(m.Code == QLatin1String("I") ? -m.Qty : m.Qty, fmt);
                // The date column follows its quantity column directly in each pair.
                cells[at + 1] = m.Date;
                Row(cells);
            }
            for (const TReserve &r : itemReserves) {
                // Only the description and Reserved, columns 1 and 9, are filled; the other nine
                // cells stay empty.
                QStringList cells(11);
                cells[1] = QStringLiteral("Reserved on %1 : %2").arg(GetDocName(r.Type), r.Number.trimmed());
                cells[9] = MoneyText(r.Qty, fmt);
                Row(cells);
            }
        });
    }
};

} // namespace uIPInvAct

// Builds the controls, then hooks up the class combo, then sets the starting state. The order
// matters, because classChanged uses both the combo and the item list.
TfrmInventoryActivtyReport::TfrmInventoryActivtyReport(db::ConnectionPtr connection, QWidget *owner,
                                                       const QString &userName)
    : TZarnReportUnit(std::move(connection), owner, userName)
{
    setObjectName(QStringLiteral("frmInventoryActivtyReport"));
    setWindowTitle(QStringLiteral("Item Activity Report"));
    DateCheck = TDateCheck::dcNone;
    rgType = AddStockRadio(*this, QStringLiteral("rgType"), QStringLiteral("Report Type"), QStringLiteral("Report Type"),
                           {QStringLiteral("Detail"), QStringLiteral("Summary")});
    // Index 1 is Summary, the same start as in GetReportDefaults. Detail is index 0.
    rgType->SetItemIndex(1);
    // The position of a button selects the date column in ItemSql, so the order of these captions
    // must match the array there.
    rgDateType = AddStockRadio(*this, QStringLiteral("rgDateType"), QStringLiteral("Date Type"), QStringLiteral("Date Type"),
                               {QStringLiteral("Date Received"), QStringLiteral("Date Sold"), QStringLiteral("Date Adjusted")});
    AddDateRange(QStringLiteral("rptDateRng"));
    rptDateRange->DisplayFormat = QStringLiteral("dd MMMM yyyy");
    rptDateRange->SetEditFormat(QStringLiteral("dd/MM/yyyy"));
    rptcmbClass = AddClassCombo(*this, QStringLiteral("rptcmbClass"));
    rptItems = NewReportAllList(pnlForm, QStringLiteral("rptItems"));
    rptItems->DisplayDescOnly = false;
    // The pick reports a choice as an index into these lists. The order must match the fields
    // array in classChanged: item, description, class, and then, for ordering only, on hand.
    for (const auto &[field, message] :
         {std::pair{"I.ITEM", 3008}, std::pair{"I.[DESC]", 3085}, std::pair{"C.CLASSDESC", 3145}}) {
        rptItems->FindByFields.Add(QLatin1String(field), LoadZarnResString(message));
        rptItems->OrderByFields.Add(QLatin1String(field), LoadZarnResString(message));
    }
    rptItems->OrderByFields.Add(QStringLiteral("I.ONHAND"), LoadZarnResString(3087));
    // These are the column names of the result, so they go without the table prefixes used for
    // finding and ordering.
    for (const auto &[field, message] :
         {std::pair{"ITEM", 3008}, std::pair{"DESC", 3037}, std::pair{"CLASSDESC", 3145}, std::pair{"ONHAND", 3087}})
        rptItems->DisplayFields.Add(QLatin1String(field), LoadZarnResString(message));
    rptItems->SetKeyField(QStringLiteral("ITEM"));
    rptItems->SetDescField(QStringLiteral("DESC"));
    rptItems->setTitle(QStringLiteral("Items"));
    rptItems->SetAllCaption(QStringLiteral("Items"));
    rptItems->PickCaption = QStringLiteral("Items");
    rptItems->DisplayLabel = QStringLiteral("Items");
    // OK depends on what is picked, so it is worked out again at each change of the list.
    rptItems->OnChange = [this](QObject *) { setOK(); };
    AddControl(rptItems);
    rptcmbClass->OnChange = [this](QObject *) { classChanged(); };
    // Called by hand once, so that the item list has its statement before the user touches the
    // class.
    classChanged();
    // Created without a statement and with the dialog as its parent; the writer supplies the SQL
    // when a report is made.
    qryItems_ = new db::Query(Connection, QString(), this);
    qryItems_->setObjectName(QStringLiteral("qryItems_"));
    FinishLayout();
    setOK();
}

// Resets the item choice and gives the pick its statement. It runs once from the constructor and
// then on each change of the class combo.
void TfrmInventoryActivtyReport::classChanged()
{
    // A new class starts the item list afresh.
    rptItems->Clear();
    // Items picked under the old class might not be in the new one, so the choice goes back to all
    // items.
    rptItems->SetAllChecked(true);
    QStringList sql{QStringLiteral("SELECT I.ITEM, I.[DESC], C.CLASSDESC, I.ONHAND"),
                    QStringLiteral("FROM (ITEM I INNER JOIN ITEMCLASS C ON I.CLASS = C.CLASS)"),
                    QStringLiteral("WHERE NOT I.TYPE IN (%1)")
                        .arg(ITsToString({itSample, itLabour, itNonInventory, itKit, itExpenseItem})),
                    QStringLiteral("AND ((I.DISCONTD = FALSE) OR (I.DISCONTD IS NULL))")};
    rptItems->SetSQL(sql);
    // The pick's statement binds the chosen class and the find text.
    rptItems->OnSQLBuild = [this, sql](QObject *, const QString &find, int findIndex, int orderIndex, bool descending,
                                       QStringList &lines, db::Params &params) {
        static const char *const fields[] = {"I.ITEM", "I.[DESC]", "C.CLASSDESC", "I.ONHAND"};
        lines = sql;
        // The condition and its parameter are added together, so the statement has no :CLASS
        // without a value. With all classes ticked, neither is added.
        if (!rptcmbClass->GetAllChecked()) {
            params.insert(QStringLiteral("CLASS"), rptcmbClass->GetKey());
            lines << QStringLiteral("AND I.CLASS = :CLASS");
        }
        // Both sides are compared in upper case, so "bolt" finds "Hex Bolt". A find text of only
        // spaces adds no condition.
        if (const QString f = find.trimmed(); !f.isEmpty()) {
            params.insert(QStringLiteral("FIND"), db::LikePattern::Contains(f.toUpper()));
            // A column name can't be a bound parameter, so it is taken from the fixed array.
            // Clamping to 0..2 turns an index of -1 into the item code and keeps on hand out of
            // the search.
            lines << QStringLiteral("AND UPPER(%1) LIKE :FIND").arg(QLatin1String(fields[std::clamp(findIndex, 0, 2)]));
        }
        // Must be the last line, after all conditions. Index 3 with descending set gives "ORDER BY
        // I.ONHAND DESC".
        lines << QStringLiteral("ORDER BY %1%2")
                     .arg(QLatin1String(fields[std::clamp(orderIndex, 0, 3)]),
                          descending ? QStringLiteral(" DESC") : QString());
    };
    setOK();
}

void TfrmInventoryActivtyReport::setOK()
{
    // With all items ticked the list may be empty; otherwise at least one item must be picked
    // before OK is allowed.
    pnlButtons->SetOK(rptItems->GetAllChecked() || rptItems->GetCount() > 0);
}

TReportSql TfrmInventoryActivtyReport::ItemSql(const QStringList &select) const
{
    static const char *const dates[] = {"I.INDATE", "I.OUTDATE", "I.ADJDATE"};
    // Works on a copy of the caller's lines. The condition 0=0 lets all that follows start with
    // AND, whichever conditions turn out to apply.
    TReportSql sql(QStringList(select) << QStringLiteral("WHERE 0=0"));
    // Index 0 uses the last received date, 1 the last sold and 2 the last adjusted. Clamping makes
    // no selection, -1, count as received.
    sql.AndBetween(QLatin1String(dates[std::clamp(rgDateType->ItemIndex(), 0, 2)]), StartDate(), EndDate());
    // One quantity above zero is enough. A null quantity doesn't satisfy its comparison, so an
    // item with three nulls is dropped.
    sql.And(QStringLiteral("((I.INQTY > 0) OR (I.OUTQTY > 0) OR (I.ADJQTY > 0))"));
    sql.AndCombo(QStringLiteral("I.CLASS"), *rptcmbClass);
    sql.AndList(QStringLiteral("I.ITEM"), *rptItems);
    return sql;
}

// Describes the starting values for this dialog's saved settings. The names are the object names
// given in the constructor, which ties an entry to its control; a rename has to be made in both
// places.
void TfrmInventoryActivtyReport::GetReportDefaults(TDefaultList &defaults)
{
    TZarnReportBase::GetReportDefaults(defaults);
    auto &dateType = defaults.Add<TDefaultItemRadioGroup>(QStringLiteral("rgDateType"), QStringLiteral("Date Type"));
    dateType.SetLines({QStringLiteral("Date Received"), QStringLiteral("Date Sold"), QStringLiteral("Date Adjusted")});
    // Spelled out as received, which is also what ItemSql falls back to when nothing is selected.
    dateType.ItemIndex = 0;
    defaults.Add<TDefaultItemDateRng>(QStringLiteral("rptDateRng"), QStringLiteral("Date Range"));
    auto &type = defaults.Add<TDefaultItemRadioGroup>(QStringLiteral("rgType"), QStringLiteral("Report Type"));
    type.SetLines({QStringLiteral("Detail"), QStringLiteral("Summary")});
    type.ItemIndex = 1;
    // This statement has no condition on class, unlike the one the open dialog builds, so it
    // offers the items of all classes.
    AddAllPickDefault(defaults, QStringLiteral("rptItems"), LoadZarnResString(50),
                      QStringLiteral("SELECT I.Item, I.[Desc], C.ClassDesc, I.OnHand FROM (Item I INNER JOIN ItemClass C ON "
                                     "I.Class = C.Class) WHERE NOT (Type IN (2,6, 3, 4, 7)) AND ((Discontd = FALSE) OR "
                                     "(Discontd IS NULL))"),
                      QStringLiteral("Item"), QStringLiteral("Desc"),
                      {{QStringLiteral("I.Item"), 3008}, {QStringLiteral("I.[Desc]"), 3037}, {QStringLiteral("C.ClassDesc"), 3145}},
                      1)
        .AllCaption = QStringLiteral("Items");
    auto &classes = defaults.Add<TDefaultItemAllCombo>(QStringLiteral("rptcmbClass"), LoadZarnResString(57));
    classes.AllCaption = LoadZarnResString(140);
    classes.AllChecked = true;
    classes.SetMode(TComboMode::cmTable);
    // The choices come from the ItemClass table, with ClassDesc as the text and Class as the key.
    classes.TableInfo = {QStringLiteral("ItemClass"), QStringLiteral("ClassDesc"), QStringLiteral("Class"),
                         QStringLiteral("PK_CLASS")};
}

std::unique_ptr<TKvoReport_Package> TfrmInventoryActivtyReport::GetReportClass()
{
    // A new writer for each call, owned by the caller; it reads the choices from the dialog only
    // when MakeReport runs.
    return std::make_unique<uIPInvAct::TRpt>();
}

} // namespace zarn::reports

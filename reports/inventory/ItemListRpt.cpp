// The item listing: the items of every class, under a heading per class,
// with whether they are held in stock, their cost (only for the cost right),
// last receipt, quantity on hand and accounts; with several stock locations
// each item line is followed by its locations' last receipt and quantity.
// The location rows of a run are read in one statement, not one per item.
#include "zarn/reports/InventoryReports.h"

#include "zarn/base/KvoUtil.h"
#include "zarn/base/ModuleStart.h"
#include "zarn/common/ItemTypes.h"
#include "zarn/common/Messages.h"

#include <QHash>

namespace zarn::reports {

// The unit's own names (the units share one unity build).
namespace uIPItemList {

using enum TAlignment;

// The lambda extends the four parallel lists together, so a column cannot be left half defined.
// With costs there are nine columns, without them eight, and the ones to the right of the cost
// move left.
TColumns layout(bool costs)
{
    TColumns c;
    const auto add = [&c](int width, TAlignment align, const char *caption) {
        c.Widths << width;
        c.Aligns << align;
        c.Captions << QLatin1String(caption);
        c.Rule += QLatin1Char('=');
    };
    // Item codes are capitals.
    add(TKvoReport::CodeWidth(15), taRightJustify, "Item #");
    add(35, taLeftJustify, "Item Description");
    add(8, taCenter, "Inventory");
    if (costs)
        add(12, taRightJustify, "Cost");
    add(10, taCenter, "Last Rcpt");
    add(12, taRightJustify, "On Hand");
    add(12, taLeftJustify, "Rev Acct");
    add(12, taLeftJustify, "Inv Acct");
    add(12, taLeftJustify, "Cost Acct");
    return c;
}

// The constructor has no dialog to ask about the user's rights, so it starts with the full layout;
// MakeReport replaces it before writing any line.
class TRpt : public TUnitRpt {
public:
    TRpt() : TUnitRpt(QStringLiteral("Item Listing Report"), layout(true), TKvoReportOrientation::roLandscape) {}

protected:
    void Header() override
    {
        TKvoReport_Package::Header();
        // "Inventory" is one character wider than its column: not cut.
        AddCols(Columns.Widths, Columns.Aligns, Columns.Captions, false);
        AddSeparators(Columns.Widths, Columns.Rule);
    }

    // Settles the layout first, then loads class names and location lines into memory, and last
    // walks the items, so that no further query is needed while rows are printed.
    bool MakeReport() override
    {
        auto &form = Dialog<TfrmItemList>();
        showCosts_ = CheckRights(form.UserName, 3, *form.Connection);
        // Header reads Columns, so the new layout has to be in place before the first output, and
        // the report width has to be taken again from it. Without the cost column the headings and
        // the cells would otherwise disagree.
        Columns = layout(showCosts_);
        ReportWidth = Columns.Width();
        form.LocationReads = 0;
        // The single place where the cost cell is left out, for item and location lines alike. It
        // gives nine cells with costs and eight without, the same numbers as layout; a line built
        // around it would print a cost to a user without the right.
        const auto cells = [this](const QString &item, const QString &desc, const QString &inv, const QString &cost,
                                  const QString &rcpt, const QString &onHand, const QStringList &accts) {
            QStringList t{item, desc, inv};
            if (showCosts_)
                t << cost;
            t << rcpt << onHand << accts;
            return t;
        };
        // Codes are trimmed here and again when a row is read, so padding does not stop a match. A
        // class without a record gives an empty name, and the heading is then "Class : " alone.
        QHash<QString, QString> classes;
        {
            db::Query q(form.Connection, QStringLiteral("SELECT CLASS, CLASSDESC FROM ITEMCLASS"));
            q.open();
            for (q.first(); !q.eof(); q.next())
                classes.insert(q[QStringLiteral("CLASS")].asString().trimmed(),
                               q[QStringLiteral("CLASSDESC")].asString().trimmed());
        }
        QHash<QString, QList<QStringList>> locations;
        // There is no choice of detail in this report: the location lines follow from having
        // several locations. With one location the hash stays empty and the loop at the end of
        // each item prints nothing.
        if (form.MultiLoc) {
            TReportSql sql = form.ItemSql({QStringLiteral("SELECT D.ITEM, L.FULLNAME, D.ONHAND, D.INDATE"),
                                           QStringLiteral("FROM (ITEMDET D INNER JOIN ITEM I ON I.ITEM = D.ITEM)"),
                                           QStringLiteral("  LEFT OUTER JOIN ItemLocations L ON L.ID = D.ItemLoc")});
            sql.Add(QStringLiteral("ORDER BY D.ITEM, D.ItemLoc"));
            db::Query rows(form.Connection, QString());
            sql.ApplyTo(rows);
            rows.open();
            ++form.LocationReads;
            // The location name takes the description column, and the item code, stock mark, cost
            // and three accounts are passed as blanks, so that the receipt date and the quantity
            // fall into their own columns. The key is the code as stored, as in the lookup further
            // down.
            for (rows.first(); !rows.eof(); rows.next())
                locations[rows[QStringLiteral("ITEM")].asString()]
                    << cells({}, rows[QStringLiteral("FULLNAME")].asString().trimmed(), {}, {},
                             FieldDayOrBlank(rows[QStringLiteral("INDATE")]),
                             MoneyText(db::Money::fromDouble(rows[QStringLiteral("ONHAND")].asFloat()), form.QtyFormat),
                             {QString(), QString(), QString()});
            rows.close();
        }
        TReportSql sql = form.ItemSql({QStringLiteral("SELECT I.ITEM, I.[DESC], I.CLASS, I.COST, I.ONHAND, I.REVACCT, "
                                                      "I.INVACCT, I.COSACCT, I.TYPE, I.COST_A, I.INDATE"),
                                       QStringLiteral("FROM ITEM I")});
        static const char *const accounts[] = {"I.REVACCT", "I.INVACCT", "I.COSACCT"};
        // The class comes first in each order, because the headings are written where the class
        // changes. A sort that mixed classes would repeat them. The GL code order uses the account
        // type chosen beside it, then the description; no choice falls to the default.
        switch (form.rgOrder->ItemIndex()) {
        case 1:
            sql.Add(QStringLiteral("ORDER BY I.CLASS, I.ITEM"));
            break;
        case 2:
            sql.Add(QStringLiteral("ORDER BY I.CLASS, %1, I.[DESC]")
                        .arg(QLatin1String(accounts[std::clamp(form.rgAcct->ItemIndex(), 0, 2)])));
            break;
        default:
            sql.Add(QStringLiteral("ORDER BY I.CLASS, I.[DESC]"));
        }
        form.qryItem_->close();
        sql.ApplyTo(*form.qryItem_);
        // Needed because current starts empty: if the first items had a blank class, comparing
        // alone would see no change and give them no heading. The flag also keeps a blank line
        // from the top of the report.
        bool first = true;
        QString current;
        return WalkQuery(*form.qryItem_, [&](db::Query &q) {
            const QString cls = q[QStringLiteral("CLASS")].asString().trimmed();
            if (first || cls != current) {
                if (!first)
                    AddLine(QString());
                AddLine(QStringLiteral("Class : ") + classes.value(cls));
                AddLine(QString());
                first = false;
                current = cls;
            }
            const int type = q[QStringLiteral("TYPE")].asInteger();
            // Decides where the cost is read from: COST for stock types, COST_A for the rest. The
            // "Yes" or "No" in the line comes from a separate test, IsInventory, so the two need
            // not agree for a type.
            const bool stock = IsStock(type) || IsStockItem(type);
            Row(cells(q[QStringLiteral("ITEM")].asString().trimmed(), q[QStringLiteral("DESC")].asString().trimmed(),
                      IsInventory(type) ? QStringLiteral("Yes") : QStringLiteral("No"),
                      MoneyText(db::Money::fromDouble(q[stock ? QStringLiteral("COST") : QStringLiteral("COST_A")].asFloat()),
                                form.PriceFormat),
                      FieldDayOrBlank(q[QStringLiteral("INDATE")]),
                      MoneyText(db::Money::fromDouble(q[QStringLiteral("ONHAND")].asFloat()), form.QtyFormat),
                      {q[QStringLiteral("REVACCT")].asString().trimmed(), q[QStringLiteral("INVACCT")].asString().trimmed(),
                       q[QStringLiteral("COSACCT")].asString().trimmed()}));
            // An item without location rows yields an empty list, so no check is needed before the
            // loop.
            for (const QStringList &line : locations.value(q[QStringLiteral("ITEM")].asString()))
                Row(line);
        });
    }

private:
    // Starts true to agree with the full layout given to the constructor. It is set again at the
    // start of MakeReport, before cells reads it.
    bool showCosts_ = true;
};

} // namespace uIPItemList

TfrmItemList::TfrmItemList(db::ConnectionPtr connection, QWidget *owner, const QString &userName)
    : TZarnReportUnit(std::move(connection), owner, userName)
{
    setObjectName(QStringLiteral("frmItemList"));
    setWindowTitle(QStringLiteral("Item Listing Report"));
    pnlButtons->SetOps(TKvoButtons::btOK | TKvoButtons::btCancel);
    acmbClass = AddClassCombo(*this, QStringLiteral("acmbClass"));
    rgOrder = AddStockRadio(*this, QStringLiteral("rgOrder"), QStringLiteral("Order By"), QStringLiteral("Ordered by"),
                            {QStringLiteral("Description"), QStringLiteral("Item Number"), QStringLiteral("GL Code")});
    rgAcct = AddStockRadio(*this, QStringLiteral("rgAcct"), QStringLiteral("Accout Type"), QStringLiteral("Account Type "),
                           {QStringLiteral("Revenue"), QStringLiteral("Inventory"), QStringLiteral("Cost")});
    // Hidden at first because the order starts at "Description", and the account type has a
    // meaning only for the GL code order.
    rgAcct->hide();
    // Index 2 is "GL Code". Showing or hiding a group changes the height the form needs, so it is
    // resized first and then centred by its new size.
    rgOrder->OnClick = [this](QObject *) {
        rgAcct->setVisible(rgOrder->ItemIndex() == 2);
        adjustSize();
        CenterFormOnScreen(this);
    };
    qryItem_ = new db::Query(Connection, QString(), this);
    qryItem_->setObjectName(QStringLiteral("qryItem_"));
    FinishLayout();
}

// Used for both the item and the location statement, so they cover the same items; the caller's
// FROM must name the item table I. Kits are the one type left out, so labour and other types
// without stock are listed here, unlike in the history report.
TReportSql TfrmItemList::ItemSql(const QStringList &select) const
{
    TReportSql sql(QStringList(select) << QStringLiteral("WHERE 0=0"));
    sql.AndCombo(QStringLiteral("I.CLASS"), *acmbClass);
    sql.And(QStringLiteral("I.TYPE <> ") + ITToString(itKit));
    return sql;
}

void TfrmItemList::GetReportDefaults(TDefaultList &defaults)
{
    defaults.Clear();
    auto &classes = defaults.Add<TDefaultItemAllCombo>(QStringLiteral("acmbClass"), LoadZarnResString(57));
    classes.AllCaption = LoadZarnResString(140);
    classes.AllChecked = true;
    classes.SetMode(TComboMode::cmTable);
    classes.TableInfo = {QStringLiteral("ItemClass"), QStringLiteral("ClassDesc"), QStringLiteral("Class"),
                         QStringLiteral("PK_Class")};
    auto &order = defaults.Add<TDefaultItemRadioGroup>(QStringLiteral("rgOrder"), QStringLiteral("Order By"));
    order.SetLines({QStringLiteral("Description"), QStringLiteral("Item Number"), QStringLiteral("GL Code")});
    order.ItemIndex = 0;
    // The account type is offered only while the order is by GL code.
    for (int choice = 0; choice < 3; ++choice) {
        // Each option needs a dependent item of its own, since ownership passes to the option with
        // the move.
        auto dependent = std::make_unique<TOptionalItem>();
        dependent->SetMode(TOptionalMode::omVisible);
        auto &visible = dependent->DataAs<TOptionalDataVisible>();
        visible.Name = QStringLiteral("rgAcct");
        // Options 0 and 1 hide the account type and option 2 shows it, as the click handler does
        // on the form.
        visible.Visible = choice == 2;
        order.Options.List(order.Options.New(choice)).Optionals.Add(std::move(dependent));
    }
    auto &acct = defaults.Add<TDefaultItemRadioGroup>(QStringLiteral("rgAcct"), QStringLiteral("Account Type"));
    acct.SetLines({QStringLiteral("Revenue"), QStringLiteral("Inventory"), QStringLiteral("Cost")});
    acct.ItemIndex = 0;
    // Agrees with the default order of 0, for which the account type is not offered. If that
    // default became 2, this would have to become true.
    acct.Visible = false;
}

// A new report object is made for each call and handed to the caller, so a layout narrowed for one
// user's rights is not carried over into the next.
std::unique_ptr<TKvoReport_Package> TfrmItemList::GetReportClass()
{
    return std::make_unique<uIPItemList::TRpt>();
}

} // namespace zarn::reports

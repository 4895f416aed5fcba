// The product analysis: every item sold, by family within vendor, with a
// total per family and per vendor and a page per vendor. Classes narrow the
// vendors offered, classes and vendors the families.
#include "zarn/db/LikePattern.h"
#include "zarn/reports/SalesReports.h"

#include "zarn/reportcontrols/KvoRptAllPickADS.h"

#include <QCoreApplication>

namespace zarn::reports {

// The unit's own names (the units share one unity build).
namespace uRptAnalyseProducts {

using enum TAlignment;

// Quantity, cost, sales.
struct TProductTotal {
    // Gross profit and margin are not kept here; they are worked out from these sums when a line
    // is printed, so a total's margin comes from the totals and is not an average of row margins.
    db::Money Qty, Cost, Sales;
    // Assigning from empty braces resets the whole struct, so a sum added later is cleared here
    // too.
    void Clear() { *this = {}; }
};

// Layout shared by the rows and the totals. The order of the captions is the order in which
// MakeReport and line() list their texts.
TColumns columns(bool costs)
{
    TColumns c{{35, 12, 12, 12, 12, 12},
               {taLeftJustify, taRightJustify, taRightJustify, taRightJustify, taRightJustify, taRightJustify},
               {QStringLiteral("Description"), QStringLiteral("Qty. Sold"), QStringLiteral("Cost"), QStringLiteral("Sales"),
                QStringLiteral("Gross Profit"), QStringLiteral("Margin")},
               QStringLiteral("======")};
    // Index 2 is the cost column in all three lists, so they must be cut together. Rule has one
    // character per column, six with costs and five without. TRpt::shown drops the same index from
    // the texts, so a change of column order has to be made in both places.
    if (!costs) {
        c.Widths.remove(2);
        c.Aligns.remove(2);
        c.Captions.remove(2);
        c.Rule = QStringLiteral("=====");
    }
    return c;
}

// The picked keys of `list` as bound values, or nothing while "All" is
// ticked or nothing is picked.
QStringList picked(const TKvoADSRptAllListBox &list, bool trimmed = false)
{
    // An empty result means "no restriction", and callers test for it before they add a condition.
    // With `trimmed` the padding of the keys is dropped, for comparison with a trimmed column.
    QStringList keys;
    if (!list.GetAllChecked())
        for (int i = 0; i < list.GetCount(); ++i)
            keys << (trimmed ? list.GetKeyValue(i).trimmed() : list.GetKeyValue(i));
    return keys;
}

// Builds one AND ... IN condition and adds its values to `params`. The keys must not be empty,
// since IN () is not valid SQL; both pickers check this first.
QString inList(const QString &expr, const QStringList &keys, db::Params &params)
{
    QStringList names;
    for (const QString &k : keys) {
        // Numbering from the current size lets several lists share one `params`: two vendors
        // become :K1 and :K2, and a class added after them :K3. This holds as long as entries are
        // added and not removed between calls.
        const QString name = QStringLiteral("K%1").arg(params.size() + 1);
        params.insert(name, k);
        names << QLatin1Char(':') + name;
    }
    return QStringLiteral("AND %1 IN (%2)").arg(expr, names.join(QStringLiteral(", ")));
}

// Prints the rows of the dialog's Statement() with control breaks. The sums run upwards: a row
// adds to its family, and a closed family adds to its vendor. The breaks compare a row with the
// one before, so they depend on the ORDER BY of that statement.
class TRpt : public TUnitRpt {
public:
    // The columns are fixed at construction, so `costs_` must keep the same value for the whole
    // run, or the texts would no longer match the columns.
    explicit TRpt(bool costs) : TUnitRpt(QStringLiteral("Analyse Products Report."), columns(costs)), costs_(costs) {}

protected:
    bool MakeReport() override
    {
        auto &form = Dialog<TfrmAnalyseProducts>();
        // Chooses which cost is used in the figures; `costs_` separately decides whether the cost
        // column is printed.
        const bool trueCosts = form.TrueCostRight();
        price_ = form.PriceFormat;
        qty_ = form.QtyFormat;
        db::Query &q = *form.qryReport_;
        // The query object belongs to the dialog and is reused, so a result left open by an
        // earlier run is closed before the new statement is applied.
        q.close();
        form.Statement().ApplyTo(q);
        TProductTotal family, vendor;
        QString vendorKey, familyKey;
        bool first = true;
        // Reads the current record, so on a vendor change it must run after the old vendor's
        // totals are out.
        const auto headings = [&](db::Query &r) {
            AddLine(QStringLiteral("Vendor  : ") + r[QStringLiteral("VENDOR")].asString().trimmed() + QStringLiteral(" - ") +
                    r[QStringLiteral("COMPANY")].asString().trimmed());
            AddLine(QStringLiteral("Family  : ") + r[QStringLiteral("SORTKEY")].asString().trimmed());
            AddLine(QString());
        };
        return WalkQuery(
            q,
            [&](db::Query &r) {
                // The keys are compared as they come from the database and trimmed only for
                // printing.
                const QString v = r[QStringLiteral("VENDOR")].asString();
                const QString f = r[QStringLiteral("SORTKEY")].asString();
                // The first row has no group before it to close, so it prints headings and no
                // totals.
                if (first) {
                    first = false;
                    headings(r);
                } else if (v != vendorKey || f != familyKey) {
                    // Any break closes the family, and this has to come before vendorTotal: it is
                    // the step that adds the last family to the vendor. Families with sales of 100
                    // and 50 give a vendor total of 150; in the reverse order the 50 would be
                    // missing and would turn up under the next vendor.
                    familyTotal(family, vendor);
                    if (v == vendorKey) {
                        AddLine(QString());
                        AddLine(QStringLiteral("Family : ") + f.trimmed());
                        AddLine(QString());
                    } else {
                        vendorTotal(vendor);
                        // Ends the old vendor's page, so that the headings below start the next
                        // one.
                        FillOut();
                        headings(r);
                    }
                }
                vendorKey = v;
                familyKey = f;
                const db::Money qty = r[QStringLiteral("AQTY")].asMoney();
                // ACOST sums D.COST and BCOST sums D.SALESCOST, both times quantity. The chosen
                // one feeds the cost, the profit and the margin alike.
                const db::Money cost = r[trueCosts ? QStringLiteral("ACOST") : QStringLiteral("BCOST")].asMoney();
                const db::Money sales = r[QStringLiteral("AEXTEND")].asMoney();
                Row(shown({r[QStringLiteral("DESC")].asString().trimmed(), MoneyText(qty, qty_), MoneyText(cost, price_),
                           MoneyText(sales, price_), MoneyText(sales - cost, price_),
                           MoneyText(ProductMargin(sales, cost), QStringLiteral("0.00"))}));
                family.Qty += qty;
                family.Cost += cost;
                family.Sales += sales;
                // Lets the interface handle pending events during a long run.
                QCoreApplication::processEvents();
            },
            [&] {
                // Without rows there is no open group, and totals of zero under no heading would
                // be printed.
                if (first)
                    return;
                // The last family and vendor are not followed by a key change, so they are closed
                // here, in the same order as in the loop.
                familyTotal(family, vendor);
                AddLine(QString());
                vendorTotal(vendor);
            });
    }

private:
    // Takes a full set of six texts and removes the cost when it is not shown, so callers can list
    // the texts without regard to `costs_`.
    QStringList shown(QStringList texts) const
    {
        if (!costs_)
            texts.removeAt(2);
        return texts;
    }

    void line(const QString &label, const TProductTotal &t, bool vendor)
    {
        // One mark per column: the leading blank leaves the description without a line, and the
        // string is one shorter when the cost column is gone. Vendors get the double line,
        // families the single one.
        AddSeparators(Columns.Widths, costs_ ? (vendor ? QStringLiteral(" =====") : QStringLiteral(" -----"))
                                             : (vendor ? QStringLiteral(" ====") : QStringLiteral(" ----")));
        Row(shown({label, MoneyText(t.Qty, qty_), MoneyText(t.Cost, price_), MoneyText(t.Sales, price_),
                   MoneyText(t.Sales - t.Cost, price_), MoneyText(ProductMargin(t.Sales, t.Cost), QStringLiteral("0.00"))}));
    }

    // Prints the family, carries it into the vendor and clears it. Calling it twice for one family
    // would print a second line of zeros.
    void familyTotal(TProductTotal &family, TProductTotal &vendor)
    {
        line(QStringLiteral("Family Total"), family, false);
        vendor.Qty += family.Qty;
        vendor.Cost += family.Cost;
        vendor.Sales += family.Sales;
        family.Clear();
    }

    // Clears the vendor after printing, so the next one starts from zero.
    void vendorTotal(TProductTotal &vendor)
    {
        line(QStringLiteral("Vendor Total"), vendor, true);
        vendor.Clear();
    }

    bool costs_;
    QString price_, qty_;
};

} // namespace uRptAnalyseProducts

using namespace uRptAnalyseProducts;

TfrmAnalyseProducts::TfrmAnalyseProducts(db::ConnectionPtr connection, QWidget *owner, const QString &userName)
    : TSalesReportDialog(std::move(connection), owner, userName)
{
    setWindowTitle(QStringLiteral("Analyse Products."));
    setObjectName(QStringLiteral("frmAnalyseProducts"));
    AddDocumentChoices();
    AddEntity();
    rptVendors = AddVendorList(29, QStringLiteral("WHERE 0=0"));
    rptVendors->OnSQLBuild = [this](QObject *, const QString &find, int findIndex, int orderIndex, bool desc,
                                    QStringList &sql, db::Params &params) {
        // The handler passes on to a method that reads the class list at the time of the call, so
        // the vendors offered follow the current picks.
        VendorPickSql(find, findIndex, orderIndex, desc, sql, params);
    };
    rptItemClass = AddItemClassList();
    rptProducts = AddAllList(QStringLiteral("rptProducts"), 365, 125, 125);
    rptProducts->SetSQL({QStringLiteral("SELECT I.SORTKEY"), QStringLiteral("FROM ITEM I"), QStringLiteral("WHERE 0=0")});
    rptProducts->SetKeyField(QStringLiteral("SORTKEY"));
    rptProducts->SetDescField(QStringLiteral("SORTKEY"));
    rptProducts->FindByFields.Add(QStringLiteral("I.SORTKEY"), LoadZarnResString(3162));
    rptProducts->OrderByFields.Add(QStringLiteral("I.SORTKEY"), LoadZarnResString(3162));
    rptProducts->DisplayFields.Add(QStringLiteral("SORTKEY"), LoadZarnResString(3162));
    rptProducts->OnSQLBuild = [this](QObject *, const QString &find, int, int, bool desc, QStringList &sql,
                                     db::Params &params) { FamilyPickSql(find, desc, sql, params); };
    // The cascade: a class change opens the vendors and families again, a
    // vendor change the families.
    rptItemClass->OnChange = [this](QObject *) {
        // Picks made under the old classes might not belong to the new ones and would still
        // restrict the report, so both lists go back to "All".
        for (TKvoADSRptAllListBox *list : {rptVendors, rptProducts}) {
            list->Clear();
            list->SetAllChecked(true);
        }
        SetOK();
    };
    rptVendors->OnChange = [this](QObject *) {
        rptProducts->Clear();
        rptProducts->SetAllChecked(true);
        SetOK();
    };
    AddCostsLine(QStringLiteral("KvoRptNVC1"), QStringLiteral("Costs"));
    qryReport_ = new db::Query(Connection, QString(), this);
    qryReport_->setObjectName(QStringLiteral("qryReport_"));
    FinishLayout();
    // Comes last, when the lists and the layout are in place.
    SetOK();
}

// Fills `sql` and `params` for the vendor list. It starts from ITEM, so a vendor without items is
// not offered.
void TfrmAnalyseProducts::VendorPickSql(const QString &findText, int findIndex, int orderIndex, bool descending,
                                        QStringList &sql, db::Params &params) const
{
    // Every vendor of an item of the chosen classes, active or not.
    sql << QStringLiteral("SELECT V.ID, V.COMPANY") << QStringLiteral("FROM ITEM I INNER JOIN VEND V ON I.VENDOR = V.ID")
        << QStringLiteral("WHERE 0=0");
    if (const QStringList classes = picked(*rptItemClass); !classes.isEmpty())
        sql << inList(QStringLiteral("I.CLASS"), classes, params);
    // Blank search text adds no condition. The text is put in upper case to match UPPER() in the
    // SQL and is bound as a parameter, not written into the statement.
    if (const QString find = findText.trimmed(); !find.isEmpty()) {
        params.insert(QStringLiteral("FIND"), db::LikePattern::Contains(find.toUpper()));
        sql << (findIndex == 1 ? QStringLiteral("AND UPPER(V.COMPANY) LIKE :FIND") : QStringLiteral("AND UPPER(V.ID) LIKE :FIND"));
    }
    // The join gives a vendor once per item; grouping brings that down to one line.
    sql << QStringLiteral("GROUP BY V.ID, V.COMPANY");
    // The + binds before the <<, so the order and its DESC go in as one entry.
    sql << (orderIndex == 1 ? QStringLiteral("ORDER BY V.COMPANY") : QStringLiteral("ORDER BY V.ID")) +
               (descending ? QStringLiteral(" DESC") : QString());
}

// Like VendorPickSql, but narrowed by vendors as well as classes. There is one field to search and
// sort by, so no index is passed.
void TfrmAnalyseProducts::FamilyPickSql(const QString &findText, bool descending, QStringList &sql,
                                        db::Params &params) const
{
    sql << QStringLiteral("SELECT I.SORTKEY") << QStringLiteral("FROM ITEM I") << QStringLiteral("WHERE 0=0");
    // Both sides are trimmed, so padding in either the key or the column cannot prevent a match.
    if (const QStringList vendors = picked(*rptVendors, true); !vendors.isEmpty())
        sql << inList(QStringLiteral("TRIM(I.VENDOR)"), vendors, params);
    if (const QStringList classes = picked(*rptItemClass); !classes.isEmpty())
        sql << inList(QStringLiteral("I.CLASS"), classes, params);
    if (const QString find = findText.trimmed(); !find.isEmpty()) {
        params.insert(QStringLiteral("FIND"), db::LikePattern::Contains(find.toUpper()));
        sql << QStringLiteral("AND UPPER(I.SORTKEY) LIKE :FIND");
    }
    sql << QStringLiteral("GROUP BY I.SORTKEY")
        << (descending ? QStringLiteral("ORDER BY I.SORTKEY DESC") : QStringLiteral("ORDER BY I.SORTKEY"));
}

TReportSql TfrmAnalyseProducts::Statement() const
{
    // arg() replaces each %1, so the same quantity expression is used for the count and for both
    // cost sums. A line of 3 at a cost of 4.00 adds 12.00.
    const QString qty = QtyColumn();
    TReportSql sql({QStringLiteral("SELECT I.CLASS, I.SORTKEY, I.[DESC], SUM(%1) AQTY, SUM(D.COST * %1) ACOST, "
                                   "SUM(D.SALESCOST * %1) BCOST,")
                        .arg(qty),
                    QStringLiteral("SUM(D.EXTEND) AEXTEND, I.VENDOR, V.COMPANY"),
                    QStringLiteral("FROM ((OE O INNER JOIN OEDET D ON (O.NUMBER = D.NUMBER AND O.TYPE = D.TYPE)) "
                                   "INNER JOIN ITEM I ON D.ITEM = I.ITEM) INNER JOIN VEND V ON I.VENDOR = V.ID"),
                    QStringLiteral("WHERE 0=0")});
    // "O" and "I" are the aliases given to OE and ITEM in the FROM clause above and must change
    // with them.
    AndDocuments(sql, QStringLiteral("O"), QStringLiteral("I"));
    // Discontinued items never count, even when their family is picked.
    sql.And(QStringLiteral("((I.DISCONTD = FALSE) OR (I.DISCONTD IS NULL))"));
    // A list with "All" cleared but nothing picked restricts nothing (OK is
    // off then anyway).
    for (const auto &[expr, list] : {std::pair{"I.CLASS", rptItemClass}, std::pair{"I.VENDOR", rptVendors},
                                     std::pair{"I.SORTKEY", rptProducts}})
        if (const QStringList keys = picked(*list); !keys.isEmpty())
            sql.AndIn(QLatin1String(expr), keys);
    sql.Add(QStringLiteral("GROUP BY V.COMPANY, I.VENDOR, I.CLASS, I.SORTKEY, I.[DESC]"));
    // Company comes first for reading; the vendor key after it keeps two vendors of the same
    // company name apart. MakeReport needs the rows of a vendor to be adjacent.
    sql.Add(QStringLiteral("ORDER BY V.COMPANY, I.VENDOR, I.CLASS, I.SORTKEY, I.[DESC]"));
    return sql;
}

void TfrmAnalyseProducts::GetReportDefaults(TDefaultList &defaults)
{
    defaults.Clear();
    using enum TOEStandard;
    AddOEStandard(defaults, {osDate, osDateType, osDocType, osPosted, osOptions});
    AddItemClassDefault(defaults);
    // Offers active vendors, whereas VendorPickSql in the dialog lists inactive ones too.
    AddPickDefault(defaults, QStringLiteral("rptVendors"), 155, 155,
                   QStringLiteral("SELECT V.ID, V.COMPANY FROM VEND V WHERE V.Inactive = FALSE"), QStringLiteral("ID"),
                   QStringLiteral("Company"), {{QStringLiteral("V.ID"), 3015}, {QStringLiteral("V.Company"), 3016}}, 1);
    AddPickDefault(defaults, QStringLiteral("rptProducts"), 125, 365,
                   QStringLiteral("SELECT I.SORTKEY FROM ITEM I WHERE I.DiscontD = FALSE"), QStringLiteral("SortKey"),
                   QStringLiteral("SortKey"), {{QStringLiteral("I.SortKey"), 3162}}, 0);
    AddEntityDefault(defaults);
}

std::unique_ptr<TKvoReport_Package> TfrmAnalyseProducts::GetReportClass()
{
    // The cost right is read here, once per report object. The namespace is spelled out because
    // other units have a TRpt of their own.
    return std::make_unique<uRptAnalyseProducts::TRpt>(CostRight());
}

} // namespace zarn::reports

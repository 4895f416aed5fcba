// Sales by class: per item class, this month's and the whole window's cost,
// its share of the total cost, margin and sales, by entity where several
// are kept.
#include "zarn/reports/SalesSummaries.h"

#include "zarn/base/KvoUtil.h"
#include "zarn/reports/ReportUtils.h"

#include <QCoreApplication>

namespace zarn::reports {

namespace uSalesByClass {

using enum TAlignment;

// Month sales and cost, window sales and cost.
struct TGTObj {
    // The month amounts are a part of the window amounts: a line of the current month is added to
    // both pairs.
    db::Money MonthSales, MonthCost, RangeSales, RangeCost;
    void Clear() { *this = {}; }
    void Add(const TGTObj &o)
    {
        MonthSales += o.MonthSales;
        MonthCost += o.MonthCost;
        RangeSales += o.RangeSales;
        RangeCost += o.RangeCost;
    }
};

TColumns columns(bool costs)
{
    // The margin columns are as wide as their headings.
    TColumns c{{30, 15, 10, 12, 15, 15, 10, 12, 15},
               {taLeftJustify},
               {QStringLiteral("Class"), QStringLiteral("MTD Cost"), QStringLiteral("% of Total"),
                QStringLiteral("MTD Margin%"), QStringLiteral("MTD Sales"), QStringLiteral("YTD Cost"),
                QStringLiteral("% of Total"), QStringLiteral("YTD Margin%"), QStringLiteral("YTD Sales")},
               QStringLiteral("=========")};
    // Index 5 is removed before index 1, since taking out 1 first would move YTD Cost to index 4.
    // Without costs the two amounts go but their shares and margins stay, leaving seven columns.
    if (!costs) {
        for (int col : {5, 1}) {
            c.Widths.remove(col);
            c.Captions.remove(col);
        }
        c.Rule.chop(2);
    }
    while (c.Aligns.size() < c.Widths.size())
        c.Aligns << taRightJustify;
    return c;
}

// A cost's share of the reference cost; a zero reference is taken as 1.
db::Money share(db::Money cost, db::Money reference)
{
    // A cost of 30 against 120 gives 25.00. Where cost and reference are both zero, the division
    // by 1 gives 0.00.
    return zarn::RoundTo2DP(db::Money::fromDouble(cost.toDouble() / zarn::DivideOK(reference.toDouble()) * 100.0));
}

class TRpt : public TUnitRpt {
public:
    explicit TRpt(bool costs)
        : TUnitRpt(QStringLiteral("Sales By Class Report"), columns(costs), TKvoReportOrientation::roLandscape),
          costs_(costs)
    {
    }

protected:
    // Sums the lines per class and holds the classes back until their entity ends, because each
    // class's share needs the finished entity cost. Rows must arrive sorted by entity and class,
    // as a change of code is what starts a new class.
    bool MakeReport() override
    {
        auto &form = Dialog<TfrmSalesByClass>();
        const bool trueCosts = form.TrueCostRight();
        const bool quotes = form.Quotes();
        const bool multi = form.MultiAcct;
        static const char *const dateFields[] = {"DATE", "LAYDATE", "REQDDATE"};
        // The names stand in the order of the date type choices. The clamp turns an index of -1,
        // nothing chosen, into DATE and keeps the lookup within the three names.
        const QString dateField = QLatin1String(dateFields[std::clamp(form.rptDateType->ItemIndex(), 0, 2)]);
        // Read once, so a run that passes midnight at the end of a month still measures every row
        // against the same month.
        const QDate today = QDate::currentDate();
        price_ = form.PriceFormat;
        db::Query &q = *form.qryAnalysis_;
        q.close();
        form.Statement().ApplyTo(q);
        QList<std::pair<QString, TGTObj>> classes;
        TGTObj entity, grand;
        QString entityKey, classKey;
        bool first = true;
        const auto printEntity = [&] {
            for (const auto &[desc, cls] : classes)
                line(desc, cls, entity);
            AddSeparators(Columns.Widths, costs_ ? QStringLiteral(" --------") : QStringLiteral(" ------"));
            // The entity is its own reference here, so its share is 100.00 unless its cost is
            // zero.
            line(QString(), entity, entity);
        };
        return WalkQuery(
            q,
            [&](db::Query &r) {
                const QString ent = r[QStringLiteral("ENTITY")].asString();
                const QString cls = r[QStringLiteral("CLASS")].asString();
                // The first row always enters here, which guarantees that classes has an entry
                // before last() is used below. A new entity also starts a new class, even when the
                // class code is the same as before.
                if (first || (multi && ent != entityKey)) {
                    if (!first) {
                        printEntity();
                        classes.clear();
                        entity.Clear();
                        FillOut();
                    }
                    if (multi) {
                        AddLine(QStringLiteral("Entity : ") + r[QStringLiteral("ENTITYDESC")].asString().trimmed());
                        AddLine(QString());
                    }
                    entityKey = ent;
                    classes.append({r[QStringLiteral("CLASSDESC")].asString().trimmed(), {}});
                    classKey = cls;
                } else if (cls != classKey) {
                    classes.append({r[QStringLiteral("CLASSDESC")].asString().trimmed(), {}});
                    classKey = cls;
                }
                first = false;
                // Quotes are counted by the quantity ordered, other documents by the quantity
                // shipped. This affects the cost; sales come from EXTEND as stored.
                const db::Money qty =
                    db::Money::fromDouble(r[quotes ? QStringLiteral("QTYORDER") : QStringLiteral("QTYSHIP")].asFloat());
                const db::Money extCost = db::heldProduct(
                    qty, r[trueCosts ? QStringLiteral("COST") : QStringLiteral("SALESCOST")].asMoney());
                const db::Money extend = r[QStringLiteral("EXTEND")].asMoney();
                TGTObj add;
                const QDate day = r[dateField].asDate();
                // The month is today's, whatever window was chosen. On 15 March a line dated 2
                // March counts in both pairs and one dated 28 February in the window alone; a line
                // without a valid date also stays out of the month.
                if (day.isValid() && day.year() == today.year() && day.month() == today.month()) {
                    add.MonthSales = extend;
                    add.MonthCost = extCost;
                }
                add.RangeSales = extend;
                add.RangeCost = extCost;
                classes.last().second.Add(add);
                entity.Add(add);
                grand.Add(add);
                QCoreApplication::processEvents();
            },
            [&] {
                if (first)
                    return;
                // The last entity has had no following row to trigger its printing, so it is
                // printed here.
                printEntity();
                if (multi) {
                    AddLine(QString());
                    AddSeparators(Columns.Widths, costs_ ? QStringLiteral(" ========") : QStringLiteral(" ======"));
                    line(QStringLiteral("Grand Total"), grand, grand);
                }
            });
    }

private:
    // Makes the texts in the order of columns(), leaving out the same two costs. The reference
    // supplies the shares: the entity for a class line, and the amounts themselves for a total.
    void line(const QString &label, const TGTObj &t, const TGTObj &reference)
    {
        const auto money = [this](db::Money m) { return MoneyText(m, price_); };
        const auto percent = [](db::Money m) { return MoneyText(m, QStringLiteral("0.00")); };
        QStringList texts{label};
        if (costs_)
            texts << money(t.MonthCost);
        texts << percent(share(t.MonthCost, reference.MonthCost)) << percent(zarn::CalcMargin(t.MonthSales, t.MonthCost))
              << money(t.MonthSales);
        if (costs_)
            texts << money(t.RangeCost);
        texts << percent(share(t.RangeCost, reference.RangeCost)) << percent(zarn::CalcMargin(t.RangeSales, t.RangeCost))
              << money(t.RangeSales);
        Row(texts);
    }

    bool costs_;
    QString price_;
};

} // namespace uSalesByClass

TfrmSalesByClass::TfrmSalesByClass(db::ConnectionPtr connection, QWidget *owner, const QString &userName)
    : TSalesReportDialog(std::move(connection), owner, userName)
{
    setWindowTitle(QStringLiteral("Sales By Class"));
    setObjectName(QStringLiteral("frmSalesByClass"));
    // The control is kept because Statement() reads the chosen classes from it. It is added before
    // FinishLayout(), as the other dialogs do with theirs.
    rptItemClass = AddClassLineChoices();
    qryAnalysis_ = new db::Query(Connection, QString(), this);
    qryAnalysis_->setObjectName(QStringLiteral("qryAnalysis_"));
    FinishLayout();
    SetOK();
}

// The three date columns are all selected because MakeReport picks one by the date type.
// ClassLinesFrom() must provide the aliases I, D, O, C and E used here.
TReportSql TfrmSalesByClass::Statement() const
{
    TReportSql sql({QStringLiteral("SELECT I.CLASS, D.QTYSHIP, D.QTYORDER, D.COST, D.SALESCOST, D.EXTEND, O.[DATE], "
                                   "O.ENTITY, O.REQDDATE, O.LAYDATE, C.CLASSDESC, E.[DESC] ENTITYDESC"),
                    ClassLinesFrom(), QStringLiteral("WHERE 0=0")});
    AndDocuments(sql, QStringLiteral("O"), QStringLiteral("I"));
    sql.AndList(QStringLiteral("I.CLASS"), *rptItemClass);
    // MakeReport depends on this order to see each class of an entity as one unbroken run of rows.
    sql.Add(QStringLiteral("ORDER BY O.ENTITY, I.CLASS"));
    return sql;
}

void TfrmSalesByClass::GetReportDefaults(TDefaultList &defaults)
{
    // The analysis's controls exactly.
    TfrmAnalyseSales::GetReportDefaults(defaults);
}

std::unique_ptr<TKvoReport_Package> TfrmSalesByClass::GetReportClass()
{
    return std::make_unique<uSalesByClass::TRpt>(CostRight());
}

} // namespace zarn::reports

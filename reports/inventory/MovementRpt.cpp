// The customer movement report: per customer and item, the quantity and
// value that went out on invoices and orders dated in the range, summed over
// the documents, with a value total per customer. Quotes, credits and kits
// are left out, and so are lines whose item is blank or gone.
#include "zarn/reports/InventoryReports.h"

#include "zarn/common/ItemTypes.h"
#include "zarn/reportcontrols/KvoRptDate.h"

namespace zarn::reports {

// The unit's own names (the units share one unity build).
namespace uCustMove {

using enum TAlignment;

class TRpt : public TUnitRpt {
public:
    TRpt()
        : TUnitRpt(QStringLiteral("Customer Movement Report"),
                   {{6, 35, 15, 35, 12, 12},
                    {taRightJustify, taLeftJustify, taRightJustify, taLeftJustify, taRightJustify, taRightJustify},
                    {QStringLiteral("Cust #"), QStringLiteral("Company"), QStringLiteral("Item #"),
                     QStringLiteral("Description"), QStringLiteral("Quantiy"), QStringLiteral("Extened")},
                    QStringLiteral("======")})
    {
    }

protected:
    // The call names TKvoReport_Package directly, so a Header that TUnitRpt might define is
    // bypassed. The captions and the rule use the same Columns widths as the rows, which keeps
    // them lined up.
    void Header() override
    {
        TKvoReport_Package::Header();
        AddCols(Columns.Widths, Columns.Aligns, Columns.Captions, false);
        AddSeparators(Columns.Widths, Columns.Rule);
    }

    bool MakeReport() override
    {
        auto &form = Dialog<TfrmMovement>();
        // CUST is outer joined, so a document whose customer record is missing still counts and
        // prints with an empty company. ITEM is inner joined, which is what drops the lines whose
        // item is gone.
        TReportSql sql({QStringLiteral("SELECT O.ID, D.ITEM, C.COMPANY, I.[DESC], SUM(D.QTYSHIP) QTYSHIP, SUM(D.EXTEND) EXTEND"),
                        QStringLiteral("FROM ((OE O INNER JOIN OEDET D ON (O.NUMBER = D.NUMBER AND O.TYPE = D.TYPE)) "
                                       "INNER JOIN ITEM I ON D.ITEM = I.ITEM) LEFT OUTER JOIN CUST C ON C.ID = O.ID"),
                        QStringLiteral("WHERE O.TYPE IN ('I', 'O')")});
        sql.And(QStringLiteral("TRIM(D.ITEM) <> ''"));
        sql.AndBetween(QStringLiteral("O.[DATE]"), form.StartDate(), form.EndDate());
        // An item with a null type drops out here as well, since a comparison with null is not
        // true in SQL.
        sql.And(QStringLiteral("I.TYPE <> ") + ITToString(itKit));
        sql.Add(QStringLiteral("GROUP BY O.ID, D.ITEM, C.COMPANY, I.[DESC]"));
        // The break logic below needs each customer's rows to come together, so O.ID must stay the
        // first sort field.
        sql.Add(QStringLiteral("ORDER BY O.ID, D.ITEM"));
        // The form keeps this query between runs, so it is closed before the new statement is
        // applied.
        form.qrySales_->close();
        sql.ApplyTo(*form.qrySales_);
        const QString fmt = form.PriceFormat;
        bool any = false;
        QString current;
        db::Money total;
        // Prints the total in the sixth column, with five empty cells holding the others open,
        // then resets it for the next customer.
        const auto closeCustomer = [&] {
            AddSeparators(Columns.Widths, QStringLiteral("     -"));
            AddCols(Columns.Widths, Columns.Aligns, {{}, {}, {}, {}, {}, MoneyText(total, fmt)});
            total = db::Money();
        };
        const auto str = [](db::Query &q, const char *f) { return q[QLatin1String(f)].asString().trimmed(); };
        return WalkQuery(
            *form.qrySales_,
            [&](db::Query &q) {
                const QString id = q[QStringLiteral("ID")].asString();
                // The any flag keeps the first row from closing a customer that never began. With
                // IDs 7, 7, 9 the total for 7 prints when 9 arrives, and the closing callback
                // prints the one for 9.
                if (any && id != current) {
                    closeCustomer();
                    AddLine(QString());
                }
                current = id;
                any = true;
                // Converted once, so the printed value and the running total start from the same
                // amount.
                const db::Money extend = db::Money::fromDouble(q[QStringLiteral("EXTEND")].asFloat());
                Row({str(q, "ID"), str(q, "COMPANY"), str(q, "ITEM"), str(q, "DESC"),
                     MoneyText(db::Money::fromDouble(q[QStringLiteral("QTYSHIP")].asFloat()), form.QtyFormat),
                     MoneyText(extend, fmt)});
                total += extend;
            },
            [&] {
                // With no rows nothing was opened, so no total of zero is printed.
                if (any)
                    closeCustomer();
            });
    }
};

} // namespace uCustMove

TfrmMovement::TfrmMovement(db::ConnectionPtr connection, QWidget *owner, const QString &userName)
    : TZarnReportUnit(std::move(connection), owner, userName)
{
    setObjectName(QStringLiteral("frmMovement"));
    setWindowTitle(QStringLiteral("Customer Movement Report"));
    AddDateRange(QStringLiteral("rptDates"));
    rptDateRange->DisplayFormat = QStringLiteral("d MMMM yyyy");
    rptDateRange->SetEditFormat(QStringLiteral("dd/MM/yyyy"));
    qrySales_ = new db::Query(Connection, QString(), this);
    qrySales_->setObjectName(QStringLiteral("qrySales_"));
    FinishLayout();
}

void TfrmMovement::GetReportDefaults(TDefaultList &defaults)
{
    // Whatever the list held is dropped, which leaves the date range as the only default.
    defaults.Clear();
    defaults.Add<TDefaultItemDateRng>(QStringLiteral("rptDates"), QStringLiteral("Date Range"));
}

std::unique_ptr<TKvoReport_Package> TfrmMovement::GetReportClass()
{
    return std::make_unique<uCustMove::TRpt>();
}

} // namespace zarn::reports

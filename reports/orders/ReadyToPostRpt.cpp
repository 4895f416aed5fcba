// The ready-to-post report: unposted invoices with at least one line that
// is not waiting on a purchase order and is not of item type 0 or 7, oldest
// first, with a grand total including tax.
#include "zarn/reports/OrderReports.h"

#include "zarn/base/StrUtil.h"

namespace zarn::reports {

// The unit's own names (the units share one unity build).
namespace uReadyToPostRpt {

using enum TAlignment;

// The customer's display name: the company of a business, else title,
// first name and company.
QString displayName(db::Query &q)
{
    if (q[QStringLiteral("BUSRES")].asBoolean())
        return q[QStringLiteral("COMPANY")].asString().trimmed();
    return ConcatWithSeperator({q[QStringLiteral("TITLE")].asString(), q[QStringLiteral("FIRSTNAME")].asString(),
                                q[QStringLiteral("COMPANY")].asString()},
                               QStringLiteral(" "));
}

class TRpt : public TUnitRpt {
public:
    TRpt()
        : TUnitRpt(QStringLiteral("Ready to Post Report"),
                   // The customer ID is as wide as its heading.
                   {{8, 8, 25, 6, 10, 1, 12},
                    {taRightJustify, taRightJustify, taLeftJustify, taRightJustify, taCenter, taCenter, taRightJustify},
                    {QStringLiteral("Invoice"), QStringLiteral("Cust. ID #"), QStringLiteral("Customer"),
                     QStringLiteral("Job #"), QStringLiteral("Date"), QStringLiteral("C"), QStringLiteral("Total (Inc)")},
                    QStringLiteral("=======")})
    {
    }

protected:
    bool MakeReport() override
    {
        auto &form = Dialog<TfrmReadyToPostRpt>();
        db::Money grand;
        bool any = false;
        return WalkQuery(
            *form.qryData_,
            [&](db::Query &q) {
                const db::Money total = q[QStringLiteral("SUBTOTAL")].asMoney() + q[QStringLiteral("FEDTAX")].asMoney();
                Row({q[QStringLiteral("NUMBER")].asString().trimmed(), q[QStringLiteral("ID")].asString().trimmed(),
                     displayName(q), q[QStringLiteral("JOBNO")].asString().trimmed(), FieldDate(q[QStringLiteral("DATE")]),
                     q[QStringLiteral("COMPLETE")].asBoolean() ? QStringLiteral("*") : QString(),
                     MoneyText(total, form.PriceFormat)});
                grand += total;
                any = true;
            },
            [&] {
                if (!any)
                    return;
                const TWidths widths{61, 12};
                AddSeparators(widths, QStringLiteral(" ="));
                AddCols(widths, {taLeftJustify, taRightJustify},
                        {QStringLiteral("Grand Total"), MoneyText(grand, form.PriceFormat)});
            });
    }
};

} // namespace uReadyToPostRpt

using namespace uReadyToPostRpt;

TfrmReadyToPostRpt::TfrmReadyToPostRpt(db::ConnectionPtr connection, QWidget *owner, const QString &userName)
    : TZarnNoDialogReport(std::move(connection), owner, userName)
{
    setWindowTitle(QStringLiteral("frmReadyToPostRpt"));
    // The customer's name comes with the row; DISTINCT folds the several
    // ready lines of one invoice.
    qryData_ = new db::Query(
        Connection,
        QStringList{QStringLiteral("SELECT DISTINCT O.[DATE], O.ID, O.NUMBER, O.JOBNO, O.SUBTOTAL, O.FEDTAX, O.COMPLETE,"),
                    QStringLiteral("  C.COMPANY, C.FIRSTNAME, C.TITLE, C.BUSRES"),
                    QStringLiteral("FROM OE O INNER JOIN OEDET D ON O.NUMBER = D.NUMBER AND O.TYPE = D.TYPE"),
                    QStringLiteral("  INNER JOIN ITEM I ON D.ITEM = I.ITEM"),
                    QStringLiteral("  LEFT OUTER JOIN CUST C ON C.ID = O.ID"),
                    QStringLiteral("WHERE O.TYPE = 'I'"),
                    QStringLiteral("AND O.POSTED = FALSE"),
                    QStringLiteral("AND ((D.POSTATUS IS NULL) OR (D.POSTATUS = 'Z'))"),
                    QStringLiteral("AND (I.TYPE NOT IN (0,7))"),
                    QStringLiteral("ORDER BY O.[DATE], O.NUMBER")}
            .join(QLatin1Char('\n')),
        this);
    qryData_->setObjectName(QStringLiteral("qryData_"));
}

std::unique_ptr<TKvoReport_Package> TfrmReadyToPostRpt::GetReportClass()
{
    return std::make_unique<uReadyToPostRpt::TRpt>();
}

} // namespace zarn::reports

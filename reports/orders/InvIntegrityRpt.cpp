// The invoice integrity listing: every order-entry document, of any type,
// whose header total without tax differs from the sum of its lines by three
// cents or more, so that it can be found and put right.
#include "zarn/reports/OrderReports.h"

namespace zarn::reports {

// The unit's own names (the units share one unity build).
namespace uInvIntegrityRpt {

using enum TAlignment;

class TRpt : public TUnitRpt {
public:
    TRpt()
        : TUnitRpt(QStringLiteral("Invoice Integrity Listing +/- $0.02"),
                   {{10, 10, 1, 12, 12},
                    {taRightJustify, taCenter, taCenter, taRightJustify, taRightJustify},
                    {QStringLiteral("Invoice #"), QStringLiteral("Date"), QStringLiteral("T"), QStringLiteral("Total"),
                     QStringLiteral("Detail")},
                    QStringLiteral("=====")})
    {
        // Its five columns are narrower than the page heading.
        WideAsHeading = true;
    }

protected:
    bool MakeReport() override
    {
        auto &form = Dialog<TfrmInvIntegrityRpt>();
        return WalkQuery(*form.qryOE_, [&](db::Query &q) {
            const db::Money header = q[QStringLiteral("SUBTOTAL")].asMoney();
            const db::Money lines = q[QStringLiteral("SUMEX")].asMoney();
            // Whole cents, cut toward zero: 2.9 cents is still tolerated.
            const qint64 cents = (header - lines).raw() / (db::Money::Scale / 100);
            if (cents > 2 || cents < -2)
                Row({q[QStringLiteral("NUMBER")].asString().trimmed(), FieldDate(q[QStringLiteral("DATE")]),
                     q[QStringLiteral("TYPE")].asString(), MoneyText(header, form.PriceFormat),
                     MoneyText(lines, form.PriceFormat)});
        });
    }
};

} // namespace uInvIntegrityRpt

using namespace uInvIntegrityRpt;

TfrmInvIntegrityRpt::TfrmInvIntegrityRpt(db::ConnectionPtr connection, QWidget *owner, const QString &userName)
    : TZarnNoDialogReport(std::move(connection), owner, userName)
{
    // Documents without lines are left out by the inner join.
    qryOE_ = new db::Query(Connection,
                           QStringLiteral("SELECT O.NUMBER, O.[DATE], O.TYPE, O.SUBTOTAL, SUM(D.EXTEND) SUMEX\n"
                                          "FROM OE O INNER JOIN OEDET D ON (O.NUMBER = D.NUMBER AND O.TYPE = D.TYPE)\n"
                                          "GROUP BY O.[DATE], O.TYPE, O.NUMBER, O.SUBTOTAL\n"
                                          "ORDER BY O.[DATE], O.TYPE, O.NUMBER"),
                           this);
    qryOE_->setObjectName(QStringLiteral("qryOE_"));
}

std::unique_ptr<TKvoReport_Package> TfrmInvIntegrityRpt::GetReportClass()
{
    return std::make_unique<uInvIntegrityRpt::TRpt>();
}

} // namespace zarn::reports

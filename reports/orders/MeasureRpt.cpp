// The measurers report: every quote waiting to be measured (status W),
// oldest first, with its address, how long it has waited, the customer's
// phones and the measure note in 50-character pieces.
#include "zarn/reports/OrderReports.h"

#include "zarn/base/StrUtil.h"

namespace zarn::reports {

// The unit's own names (the units share one unity build).
namespace uMeasureRpt {

using enum TAlignment;

// Shorter than the 55 characters of the Notes column, so a piece fits on its line.
constexpr int kNotePiece = 50;

QString text(db::Query &q, const char *name)
{
    return q[QLatin1String(name)].asString().trimmed();
}

class TRpt : public TUnitRpt {
public:
    TRpt()
        : TUnitRpt(QStringLiteral("Measurers Report"),
                   {{35, 10, 20, 35, 10, 15, 15, 55},
                    {taLeftJustify, taRightJustify, taLeftJustify, taLeftJustify, taRightJustify, taLeftJustify,
                     taLeftJustify, taLeftJustify},
                    {QStringLiteral("Customer"), QStringLiteral("Quote #"), QStringLiteral("Salesperson"),
                     QStringLiteral("Address"), QStringLiteral("Days Old"), QStringLiteral("Phone"),
                     QStringLiteral("Alt Ph"), QStringLiteral("Notes")},
                    QStringLiteral("========")},
                   TKvoReportOrientation::roLandscape)
    {
    }

protected:
    // The query's text is fixed in the constructor, so there are no choices to apply here and the
    // walk starts at once. Each quote gives one full row, then as many note-only rows as its text
    // needs.
    bool MakeReport() override
    {
        auto &form = Dialog<TfrmMeasureRpt>();
        const QDate today = QDate::currentDate();
        return WalkQuery(*form.qryAnalysis_, [&](db::Query &q) {
            // A business prints under its company name alone; for others the first name goes in
            // front of the COMPANY field.
            const QString name = q[QStringLiteral("BUSRES")].asBoolean()
                                     ? text(q, "COMPANY")
                                     : ConcatWithSeperator({text(q, "FIRSTNAME"), text(q, "COMPANY")}, QStringLiteral(" "));
            const QString address = ConcatWithSeperator(
                {text(q, "SHIPTO2"), text(q, "SHIPTO3"), text(q, "SHIPTO4")}, QStringLiteral(" "));
            const QDate waiting = q[QStringLiteral("WSTATUS")].asDate();
            // Whole days from the WSTATUS date to today, so a date ten days back gives 10, shown
            // in the price format. A missing date leaves the cell blank instead of counting from
            // an invalid one.
            const QString days =
                waiting.isValid() ? MoneyText(db::Money(int(waiting.daysTo(today))), form.PriceFormat) : QString();
            // The first number filled in wins: fax, then alternative phone, then PHONEW. Trimming
            // in text() makes a field of blanks count as empty.
            QString alt = text(q, "FAX");
            if (alt.isEmpty())
                alt = text(q, "ALTPHONE");
            if (alt.isEmpty())
                alt = text(q, "PHONEW");
            // Cut by characters, not at words: the note reads on as typed.
            const QString note = q[QStringLiteral("MEASRDESC")].asString();
            Row({name, text(q, "NUMBER"), text(q, "SALESMAN"), address, days, text(q, "PHONE"), alt,
                 note.left(kNotePiece)});
            // The first piece went out with the main row, so this starts at the second. A note of
            // 120 characters gives pieces of 50, 50 and 20; one of exactly 50, or an empty one,
            // adds no row. The seven empty cells keep the text under Notes.
            for (qsizetype at = kNotePiece; at < note.size(); at += kNotePiece)
                Row({{}, {}, {}, {}, {}, {}, {}, note.mid(at, kNotePiece)});
        });
    }
};

} // namespace uMeasureRpt

using namespace uMeasureRpt;

TfrmMeasureRpt::TfrmMeasureRpt(db::ConnectionPtr connection, QWidget *owner, const QString &userName)
    : TZarnNoDialogReport(std::move(connection), owner, userName)
{
    // The inner joins drop a quote that has no customer or no job status row, while the outer join
    // keeps one without a note. Sorting by WSTATUS and then by the upper-case company puts quotes
    // of the same date in name order whatever their case.
    qryAnalysis_ = new db::Query(
        Connection,
        QStringList{QStringLiteral("SELECT C.COMPANY, C.FIRSTNAME, O.NUMBER, O.SALESMAN, O.SHIPTO1, O.SHIPTO2, O.SHIPTO3, "
                                   "O.SHIPTO4, O.SHIPTO5, C.PHONE, C.FAX,"),
                    QStringLiteral(" C.ALTPHONE, C.PHONEW, N.MEASRDESC, J.WSTATUS, C.BUSRES, UPPER(C.COMPANY) SORTFLD"),
                    QStringLiteral("FROM ((OE O INNER JOIN CUST C ON O.ID = C.ID) INNER JOIN JOBQSTATUS J ON O.JOBNO = "
                                   "J.JOBNO) LEFT OUTER JOIN OENOTE N ON (O.TYPE = N.TYPE AND O.NUMBER = N.NUMBER)"),
                    QStringLiteral("WHERE O.TYPE IN ('Q', 'G')"),
                    QStringLiteral("AND O.STATUS = 'W'"),
                    QStringLiteral("ORDER BY J.WSTATUS, SORTFLD")}
            .join(QLatin1Char('\n')),
        this);
    qryAnalysis_->setObjectName(QStringLiteral("qryAnalysis_"));
}

std::unique_ptr<TKvoReport_Package> TfrmMeasureRpt::GetReportClass()
{
    return std::make_unique<uMeasureRpt::TRpt>();
}

} // namespace zarn::reports

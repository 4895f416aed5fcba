// The job status report: the open quotes with a job, per salesperson, with
// the days the job spent between its status steps and the quote's comments
// wrapped to the notes column.
#include "zarn/reports/OrderJobReports.h"

#include "zarn/base/StrUtil.h"
#include "zarn/common/Messages.h"
#include "zarn/reportcontrols/KvoRptAllPickADS.h"

namespace zarn::reports {

// The unit's own names (the units share one unity build).
namespace uStatusRpt {

using enum TAlignment;

// The comment's pieces: words up to this many characters a line, its own
// line breaks kept, so that no text is cut.
constexpr int kCommentPiece = 30;

// Indexed by the radio group's item index, so the letters follow the order of StatusItems(): 0
// "Pending" is P, 3 "Quoted - Hot" is H, 6 "Customer Order" is O. Reordering one list without the
// other would filter on the wrong status.
const char *const kStatusCodes = "PWMHCLO";

class TRpt : public TUnitRpt {
public:
    TRpt()
        : TUnitRpt(QStringLiteral("Status Report"),
                   {{35, 10, 35, 15, 15, 8, 8, 8, 8, 35},
                    {taLeftJustify, taRightJustify, taLeftJustify, taLeftJustify, taLeftJustify, taRightJustify,
                     taRightJustify, taRightJustify, taRightJustify, taLeftJustify},
                    {QStringLiteral("Company"), QStringLiteral("Quote #"), QStringLiteral("Address"),
                     QStringLiteral("Phone #"), QStringLiteral("Fax #"), QStringLiteral("AM-M"), QStringLiteral("M-Q"),
                     QStringLiteral("Q-F"), QStringLiteral("Total"), QStringLiteral("Notes")},
                    QStringLiteral("==========")},
                   TKvoReportOrientation::roLandscape)
    {
    }

protected:
    // Reads the dialog's choices into one statement and prints while walking its rows, so nothing
    // is collected first. The inner joins leave out a quote without a JOBQSTATUS or CUST row; the
    // outer join keeps one without notes.
    bool MakeReport() override
    {
        auto &form = Dialog<TfrmStatusRpt>();
        // Taken once, so that each row counts its open steps to the same day even when the run
        // passes midnight.
        const QDate today = QDate::currentDate();
        TReportSql sql({QStringLiteral("SELECT J.JOBNO, O.NUMBER, J.PSTATUS, J.WSTATUS, J.MSTATUS, J.HSTATUS, J.CSTATUS, "
                                       "J.LSTATUS, J.OSTATUS, N.COMMENTS, O.SALESMAN, O.STATUS OS, C.COMPANY, C.ADDR1, "
                                       "C.ADDR2, C.CITY, C.PHONE, C.FAX"),
                        QStringLiteral("FROM (OE O INNER JOIN JOBQSTATUS J ON J.JOBNO = O.JOBNO) INNER JOIN CUST C ON O.ID = C.ID"),
                        QStringLiteral("  LEFT OUTER JOIN OENOTE N ON (O.TYPE = N.TYPE AND O.NUMBER = N.NUMBER)"),
                        QStringLiteral("WHERE (O.TYPE = 'Q' OR O.TYPE = 'M')")});
        sql.And(QStringLiteral("(O.NUMBERTO IS NULL OR O.NUMBERTO = '')"));
        const int status = form.rgStatus->ItemIndex();
        // Index 2 gives O.STATUS = 'M'. Index 7, "All", and a negative index for no choice fall
        // outside the range and add no condition, which also keeps the index within the seven
        // letters.
        if (status >= 0 && status < 7)
            sql.AndEquals(QStringLiteral("O.STATUS"), QString(QLatin1Char(kStatusCodes[status])));
        sql.AndList(QStringLiteral("O.SALESMAN"), *form.rptSalesPerson);
        // SALESMAN has to lead: the walk below only compares a row with the one before it, so
        // another order would repeat the headings.
        sql.Add(QStringLiteral("ORDER BY O.SALESMAN, C.COMPANY, O.NUMBER"));
        sql.ApplyTo(*form.qryAnalysis_);

        bool first = true;
        QString current;
        return WalkQuery(*form.qryAnalysis_, [&](db::Query &q) {
            const QString salesman = q[QStringLiteral("SALESMAN")].asString();
            // The flag is needed besides the comparison: a first row with an empty salesman equals
            // the still empty `current` and would otherwise get no heading.
            if (first || salesman != current) {
                if (!first)
                    AddLine(QString());
                AddLine(QStringLiteral("Salesperson : ") + salesman.trimmed());
                AddLine(QString());
                current = salesman;
                first = false;
            }
            // An empty step date counts as today.
            const auto step = [&](const char *name) {
                const QDate d = q[QLatin1String(name)].asDate();
                return d.isValid() && !IsZeroDate(d) ? d : today;
            };
            // With W on 1 March, M on 4 March, H and O empty and today 10 March, the columns read
            // 3, 6 and 0, and the total 9. The total runs straight from W to O, which equals the
            // sum of the three spans.
            const QDate w = step("WSTATUS"), m = step("MSTATUS"), h = step("HSTATUS"), o = step("OSTATUS");
            const auto days = [](const QDate &from, const QDate &to) { return QString::number(from.daysTo(to)); };
            QString comments = q[QStringLiteral("COMMENTS")].asString();
            QStringList lines;
            // Ends only when `comments` is empty, so it relies on each call taking its piece off
            // the string. An empty comment leaves `lines` empty, and value(0) below then gives an
            // empty cell instead of reading out of range.
            while (!comments.isEmpty())
                lines << SplitAtLength(comments, kCommentPiece, true);
            Row({FieldText(q, "COMPANY"), FieldText(q, "NUMBER"),
                 ConcatWithSeperator({FieldText(q, "ADDR1"), FieldText(q, "ADDR2"), FieldText(q, "CITY")}, QStringLiteral(" ")),
                 FieldText(q, "PHONE"), FieldText(q, "FAX"), days(w, m), days(m, h), days(h, o), days(w, o), lines.value(0)});
            // The first piece is already on the quote's own row. A comment of three pieces adds
            // two rows with only the last column filled, then a blank line to set it off from the
            // next quote.
            if (lines.size() > 1) {
                for (qsizetype i = 1; i < lines.size(); ++i)
                    Row({{}, {}, {}, {}, {}, {}, {}, {}, {}, lines[i]});
                AddLine(QString());
            }
        });
    }
};

} // namespace uStatusRpt

TfrmStatusRpt::TfrmStatusRpt(db::ConnectionPtr connection, QWidget *owner, const QString &userName)
    : TSalesReportDialog(std::move(connection), owner, userName)
{
    setObjectName(QStringLiteral("frmStatusRpt"));
    setWindowTitle(QStringLiteral("Status Report"));
    rgStatus = new TKvoRptRadioGroup(pnlForm);
    rgStatus->setObjectName(QStringLiteral("rgStatus"));
    rgStatus->DisplayLabel = QStringLiteral("Quote Status");
    rgStatus->setTitle(QStringLiteral("Status"));
    rgStatus->SetItems(StatusItems());
    // The last entry of StatusItems(), "All", so the dialog opens without a status filter.
    rgStatus->SetItemIndex(7);
    AddControl(rgStatus);
    rptSalesPerson = AddSalesPersonList();
    qryAnalysis_ = new db::Query(Connection, QString(), this);
    qryAnalysis_->setObjectName(QStringLiteral("qryAnalysis_"));
    FinishLayout();
    SetOK();
}

QStringList TfrmStatusRpt::StatusItems()
{
    // The positions matter: the first seven pair with kStatusCodes, and "All" must stay at 7, the
    // index preselected both in the constructor and in the defaults.
    return {QStringLiteral("Pending"),       QStringLiteral("Awaiting"), QStringLiteral("Measured"),
            QStringLiteral("Quoted - Hot"),  QStringLiteral("Quoted - Cold"), QStringLiteral("Job Lost"),
            QStringLiteral("Customer Order"), QStringLiteral("All")};
}

void TfrmStatusRpt::GetReportDefaults(TDefaultList &defaults)
{
    defaults.Clear();
    // Uses the same name as the radio group's object name, and the same items and starting index
    // as the constructor.
    auto &status = defaults.Add<TDefaultItemRadioGroup>(QStringLiteral("rgStatus"), QStringLiteral("Status"));
    status.SetLines(StatusItems());
    status.ItemIndex = 7;
    AddSalesPersonDefault(defaults);
}

std::unique_ptr<TKvoReport_Package> TfrmStatusRpt::GetReportClass()
{
    return std::make_unique<uStatusRpt::TRpt>();
}

} // namespace zarn::reports

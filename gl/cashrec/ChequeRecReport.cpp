// The cash account reconciliation report and its parameter dialog.
#include "zarn/gl/ChequeRecReport.h"

#include "zarn/base/TblSys.h"
#include "zarn/gl/GLText.h"
#include "zarn/gl/GLWidgets.h"
#include "zarn/reportcontrols/KvoRptCom.h"
#include "zarn/common/Messages.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/DataSet.h"
#include "zarn/db/Query.h"
#include "zarn/db/Schema.h"
#include "zarn/gl/ChkRecWindow.h"
#include "zarn/ui/Prompt.h"

#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace zarn::gl {

using db::Money;
using enum TAlignment;

namespace {

// The batch column holds batch codes, in capitals.
const TWidths &columnWidths()
{
    // Worked out on the first call and not while static objects are initialised, because CodeWidth
    // has to be called for the batch column. There is one entry for each of the ten columns.
    static const TWidths widths{10, 8, 10, 4, TKvoReport::CodeWidth(8), 25, 14, 14, 1, 25};
    return widths;
}
// One entry per column, in the same order as columnWidths and the titles in Header; a column added
// to one must be added to the others and to the rows in MakeReport.
const TAligns kChequeRecAligns{taRightJustify, taRightJustify, taCenter,       taRightJustify, taRightJustify,
                               taLeftJustify,  taRightJustify, taRightJustify, taCenter,       taLeftJustify};

const char *showText(TChequeRecParams::Show s)
{
    return s == TChequeRecParams::Reconciled ? "Reconciled" : s == TChequeRecParams::Unreconciled ? "Unreconciled" : "All";
}

} // namespace

// Checks only the range that byPeriod selects, so the other one may hold anything. It raises on
// the first thing wrong and returns normally otherwise. MakeReport does not repeat these checks.
void CheckChequeRecParams(const db::ConnectionPtr &con, const TChequeRecParams &p)
{
    if (!p.byPeriod) {
        if (!p.start.isValid())
            throw EZarnException(6042, {32});
        if (!p.end.isValid())
            throw EZarnException(6042, {33});
        // Equal dates pass and give a report of one day.
        if (p.end < p.start)
            throw EZarnException(6007, {4, 4});
        return;
    }
    const QString s = p.startPeriod.trimmed(), e = p.endPeriod.trimmed();
    if (s.isEmpty())
        throw EZarnException(6042, {510});
    if (e.isEmpty())
        throw EZarnException(6042, {511});
    // Both periods must exist in PERIODS before their order is looked at.
    for (const QString &period : {s, e})
        if (con->scalar(rs("SELECT COUNT(*) FROM PERIODS WHERE PERIOD = :P"), {{rs("P"), period}}).toInt() == 0)
            throw EZarnException(6006, {153});
    // Compared as text: "03" to "11" passes, "11" to "03" is refused, and the same period twice is
    // a range of one.
    if (s > e)
        throw EZarnException(6007, {153, 153});
}

TChequeRecReport::TChequeRecReport(db::ConnectionPtr con, TChequeRecParams params)
    : con_(std::move(con)), p_(std::move(params))
{
    Title = rs("Cash Account Reconciliation Report");
    // Taken from the column widths, so the report width follows when a column is changed.
    ReportWidth = CalcWidth(columnWidths());
    // The parameters are page 1's options block, under the title; the
    // range shown is the one used.
    QList<std::pair<QString, QString>> options{{rs("Showing"), rs(showText(p_.show))},
                                               {rs("Range Used"), p_.byPeriod ? rs("Period") : rs("Date")}};
    // The periods are trimmed in the same way as for the query, so the heading shows the values
    // that were searched for.
    if (p_.byPeriod)
        options.append({rs("Period Range"), p_.startPeriod.trimmed() + rs(" to ") + p_.endPeriod.trimmed()});
    else
        options.append({rs("Date Range"), QLocale().toString(p_.start, rs("d MMMM yyyy")) + rs(" to ") +
                                              QLocale().toString(p_.end, rs("d MMMM yyyy"))});
    options.append({rs("Cash Account"), p_.cashAcct});
    AdoptForm(reportcontrols::OptionLinesForm(options, nullptr));
}

// The inherited header comes first and the column titles go below it. Titles use the same widths
// and alignments as the rows in MakeReport, which keeps them above their columns.
void TChequeRecReport::Header()
{
    TKvoReport::Header();
    AddColsFixedWidths(columnWidths(), kChequeRecAligns,
                       {rs("ID #"), rs("Inv. #"), rs("Date"), rs("PD"), rs("Batch #"), rs("Description"), rs("Debit"),
                        rs("Credit"), rs("R"), rs("User")},
                       true);
    AddSeparators(columnWidths(), rs("=========="));
}

// Adds one line per ledger row of the cash account and then the totals. It returns false when no
// row matches, before any line has been added.
bool TChequeRecReport::MakeReport()
{
    try {
        // The left join keeps entries whose user is not in NAMES; their User column stays blank.
        QString sql = rs("SELECT G.ID, G.INVC, G.\"DATE\", G.PERIOD, G.BATCH, G.\"DESC\", G.DEBIT, G.CREDIT, G.USERNAME, "
                         "G.REC, N.DISPLAYNM FROM GL G LEFT JOIN NAMES N ON N.USERNAME = G.USERNAME WHERE G.ACCT = :A ");
        // Unreconciled takes both null and an empty REC. For All neither condition is added.
        if (p_.show == TChequeRecParams::Reconciled)
            sql += rs("AND G.REC = 'X' ");
        else if (p_.show == TChequeRecParams::Unreconciled)
            sql += rs("AND ((G.REC IS NULL) OR (G.REC = '')) ");
        db::Params params{{rs("A"), p_.cashAcct}};
        // The same two parameter names carry either period texts or dates, depending on the
        // branch. BETWEEN includes both ends, and the rows are sorted by whichever value the range
        // uses.
        if (p_.byPeriod) {
            sql += rs("AND G.PERIOD BETWEEN :S AND :E ORDER BY G.PERIOD, G.BATCH, G.REF");
            params.insert(rs("S"), p_.startPeriod.trimmed());
            params.insert(rs("E"), p_.endPeriod.trimmed());
        } else {
            sql += rs("AND G.\"DATE\" BETWEEN :S AND :E ORDER BY G.\"DATE\", G.BATCH, G.REF");
            params.insert(rs("S"), p_.start);
            params.insert(rs("E"), p_.end);
        }
        db::Query q(con_, sql);
        for (auto it = params.cbegin(); it != params.cend(); ++it)
            q.setParam(it.key(), it.value());
        q.open();
        if (q.eof())
            return false;

        Money debit, credit;
        for (; !q.eof(); q.next()) {
            const Money d = q[rs("DEBIT")].asMoney(), c = q[rs("CREDIT")].asMoney();
            // Description and user name are cut to 25 characters, the width of their columns. A
            // REC of "X" is printed as an asterisk under R.
            AddColsFixedWidths(columnWidths(), kChequeRecAligns,
                               {q[rs("ID")].asString(), q[rs("INVC")].asString(),
                                db::formatValue(db::FieldType::Date, q[rs("DATE")].asDate(), {}), q[rs("PERIOD")].asString(),
                                q[rs("BATCH")].asString(), q[rs("DESC")].asString().left(25), GLMoneyText(d), GLMoneyText(c),
                                q[rs("REC")].asString() == rs("X") ? rs("*") : QString(),
                                q[rs("DISPLAYNM")].asString().left(25)});
            debit += d;
            credit += c;
        }
        // The totals line up under the debit and credit columns.
        const TWidths totals{quint8(CalcWidth(columnWidths().mid(0, 6))), 14, 14};
        // The first width spans the six columns before Debit, and the line below puts an empty
        // text there. The two 14s repeat the widths of Debit and Credit, so they must change
        // together with columnWidths.
        AddSeparators(totals, rs(" =="));
        AddColsFixedWidths(totals, {taLeftJustify, taRightJustify, taRightJustify},
                           {QString(), GLMoneyText(debit), GLMoneyText(credit)});
        return true;
    } catch (const EZarnException &) {
        // Passed on as it is; the handler below would otherwise wrap it in 6005 and hide its own
        // message number.
        throw;
    } catch (const std::exception &e) {
        throw EZarnException(6005, {}, {QString::fromUtf8(e.what())}, std::current_exception());
    }
}

TfrmChequeRecReport::TfrmChequeRecReport(db::ConnectionPtr con, const QString &cashAcct, QWidget *parent)
    : QDialog(parent), con_(std::move(con)), cashAcct_(cashAcct)
{
    setObjectName(rs("frmChequeRecReport"));
    setWindowTitle(rs("Cash Account Reconciliation Report"));
    auto *h = new QHBoxLayout(this);
    auto *left = new QVBoxLayout;
    h->addLayout(left, 1);
    // Radio buttons exclude one another within the same parent, so the separate group boxes let
    // Show and Select By be chosen independently.
    auto *show = new QGroupBox(rs("Show"), this);
    auto *sv = new QVBoxLayout(show);
    rbAll = new QRadioButton(rs("All"), show);
    rbReconciled = new QRadioButton(rs("Reconciled"), show);
    rbUnreconciled = new QRadioButton(rs("Unreconciled"), show);
    rbAll->setChecked(true);
    for (auto *r : {rbAll, rbReconciled, rbUnreconciled})
        sv->addWidget(r);
    left->addWidget(show);
    auto *by = new QGroupBox(rs("Select By"), this);
    auto *bv = new QVBoxLayout(by);
    rbDate = new QRadioButton(rs("Date"), by);
    rbPeriod = new QRadioButton(rs("Period"), by);
    rbDate->setChecked(true);
    bv->addWidget(rbDate);
    bv->addWidget(rbPeriod);
    left->addWidget(by);
    auto *dates = new QGroupBox(rs("Date Range"), this);
    auto *df = new QFormLayout(dates);
    // The dates start as the current month so far: on 17 May the range is 1 May to 17 May.
    const QDate today = QDate::currentDate();
    edSDate = new QDateEdit(QDate(today.year(), today.month(), 1), dates);
    edEDate = new QDateEdit(today, dates);
    for (auto *d : {edSDate, edEDate}) {
        d->setCalendarPopup(true);
        d->setDisplayFormat(rs("d MMMM yyyy"));
    }
    df->addRow(rs("Start :"), edSDate);
    df->addRow(rs("End :"), edEDate);
    left->addWidget(dates);
    auto *periods = new QGroupBox(rs("Period Range"), this);
    auto *pf = new QFormLayout(periods);
    // Both period edits start with the current period from Sys. If that is null they are empty,
    // and choosing Period without typing one is refused with 6042.
    const QString glPeriod = con_->scalar(rs("SELECT GLPERIOD FROM Sys")).toString();
    edSPD = new QLineEdit(glPeriod, periods);
    edEPD = new QLineEdit(glPeriod, periods);
    pf->addRow(rs("Start :"), edSPD);
    pf->addRow(rs("End :"), edEPD);
    left->addWidget(periods);
    // Matches rbDate being checked above; the connection below is made after that and only acts on
    // later changes.
    periods->hide();
    // One connection is enough: with two exclusive buttons, every switch between them toggles
    // rbPeriod.
    connect(rbPeriod, &QRadioButton::toggled, this, [dates, periods](bool on) {
        dates->setVisible(!on);
        periods->setVisible(on);
    });
    auto *buttons = new QVBoxLayout;
    auto *ok = new QPushButton(LoadZarnResString(2000), this);
    auto *cancel = new QPushButton(LoadZarnResString(2001), this);
    ok->setObjectName(rs("bbnOK"));
    cancel->setObjectName(rs("bbnCancel"));
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    buttons->addStretch();
    h->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, [this] { bbnOKClick(); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Takes over both ranges, the hidden one included, and leaves it to byPeriod to tell which one
// counts. It is read once for the check on OK and again for the report after the dialog has
// closed.
TChequeRecParams TfrmChequeRecReport::Params() const
{
    TChequeRecParams p;
    p.cashAcct = cashAcct_;
    p.show = rbReconciled->isChecked()     ? TChequeRecParams::Reconciled
             : rbUnreconciled->isChecked() ? TChequeRecParams::Unreconciled
                                           : TChequeRecParams::All;
    p.byPeriod = rbPeriod->isChecked();
    p.start = edSDate->date();
    p.end = edEDate->date();
    p.startPeriod = edSPD->text();
    p.endPeriod = edEPD->text();
    return p;
}

void TfrmChequeRecReport::bbnOKClick()
{
    // When the check raises, runGuarded returns false and the dialog stays open with the entries
    // as they were.
    if (ui::runGuarded([this] { CheckChequeRecParams(con_, Params()); }))
        accept();
}

void RunChequeRecReport()
{
    ui::runGuarded([] {
        TdmSys *dm = dmSys();
        // Raised inside runGuarded, so it is handled there and does not reach the caller.
        if (!dm)
            throw EZarnException(6017);
        const QString acct = ChooseCashAccount(dm->MainCon(), QString());
        // No bank chosen: the user left the report.
        if (acct.trimmed().isEmpty())
            return;
        TfrmChequeRecReport form(dm->MainCon(), acct, ui::dialogOwner());
        if (ui::prompter().runModal(form) != QDialog::Accepted)
            return;
        // The form has been closed but still exists, so its edits can be read here.
        TChequeRecReport report(dm->MainCon(), form.Params());
        report.RunReportB();
    });
}

} // namespace zarn::gl

/*
 * Prints the posted GL rows that carry a tax code over a range of periods, as an income side and
 * an expense side, each subtotalled by tax code. The dialog turns a start period and a number of
 * periods into an end period. The report holds a reference to that dialog and reads the periods
 * from it while printing, so the dialog must outlive the report. Each side is read by
 * GSTDetailLines and laid out by PrintSide, which relies on the query's order, and is followed by
 * a rounding amount from the GST return's boxes when that is not zero.
 */
#include "zarn/gl/GSTDetails.h"

#include "zarn/base/KvoUtil.h"
#include "zarn/base/SmallDialogs.h"
#include "zarn/base/TblSys.h"
#include "zarn/common/Messages.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/DataSet.h"
#include "zarn/db/Query.h"
#include "zarn/gl/GLText.h"
#include "zarn/gl/GSTReturn.h"
#include "zarn/reportcontrols/KvoRptCom.h"
#include "zarn/ui/Prompt.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace zarn::gl {

using db::Money;

namespace {

constexpr int kDetailsNoRecords = 6002;
constexpr int kReportFailed = 6005;

QString detailMoneyText(TdmSys &sys, Money m)
{
    return db::formatValue(db::FieldType::Money, QVariant::fromValue(m), sys.GetPriceDisplayFormat());
}

} // namespace

// ---- the dialog -------------------------------------------------------------------------

TfrmGSTDetails::TfrmGSTDetails(TdmSys &sys, QWidget *parent)
    : TKvoRptForm(parent ? parent : ui::dialogOwner()), sys_(sys), con_(sys.MainCon())
{
    setObjectName(rs("frmGSTDetails"));
    setWindowTitle(rs("GST Detail Report"));
    // Looked up before any control is made: without a tax summary period the constructor throws,
    // and RunGSTDetails ends without showing a dialog.
    const QString last = LastTaxSummaryPeriod(con_);
    if (last.trimmed().isEmpty())
        throw EZarnException(kDetailsNoRecords);

    const TPeriodControls c = MakePeriodControls(this);
    cmbPeriod = c.cmbPeriod;
    edFrom = c.edFrom;
    bbnOK = c.bbnOK;
    bbnCancel = c.bbnCancel;
    bbnPick = c.bbnPick;
    bbnHelp = c.bbnHelp;
    auto *gbPeriods = new QGroupBox(rs("Number of Periods Covered by Return"), this);
    (new QVBoxLayout(gbPeriods))->addWidget(cmbPeriod);
    auto *gbFrom = new QGroupBox(rs("From"), this);
    (new QVBoxLayout(gbFrom))->addWidget(edFrom);
    auto *left = new QVBoxLayout;
    left->addWidget(gbPeriods);
    left->addWidget(gbFrom);
    left->addStretch();

    auto *buttons = new QVBoxLayout;
    for (QPushButton *b : {bbnOK, bbnCancel, bbnPick, bbnHelp})
        buttons->addWidget(b);
    buttons->addStretch();
    auto *main = new QHBoxLayout(this);
    main->addLayout(left, 1);
    main->addLayout(buttons);

    rptNVCPeriods = new reportcontrols::TKvoRptNVC(this);
    rptNVCPeriods->setObjectName(rs("rptNVCPeriods"));
    rptNVCPeriods->DisplayLabel = rs("Period of Return");
    // Both footer callbacks read the controls when they are called, not now, so they give the
    // values the user settled on.
    rptNVCPeriods->OnGetFooter = [this](QObject *, QString &text) { text = cmbPeriod->currentText(); };
    rptnvcLength = new reportcontrols::TKvoRptNVC(this);
    rptnvcLength->setObjectName(rs("rptnvcLength"));
    rptnvcLength->DisplayLabel = rs("Coverring");
    rptnvcLength->OnGetFooter = [this](QObject *, QString &text) {
        text = Periods() == 1 ? StartPeriod() : StartPeriod() + rs(" to ") + endPeriod_;
    };

    edFrom->setText(last);
    // The end equals the start until CalcEndPeriod first runs, which happens on a change of the
    // period count or once the start passes its check.
    endPeriod_ = last;
    edFrom->installEventFilter(this);
    connect(cmbPeriod, &QComboBox::currentIndexChanged, this, [this] { CalcEndPeriod(); });
    connect(bbnOK, &QPushButton::clicked, this, [this] { bbnOKClick(); });
    connect(bbnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(bbnPick, &QPushButton::clicked, this, [this] { bbnPickClick(); });
    CenterFormOnScreen(this);
}

TfrmGSTDetails::~TfrmGSTDetails() = default;

QString TfrmGSTDetails::StartPeriod() const
{
    return edFrom->text().trimmed();
}

int TfrmGSTDetails::Periods() const
{
    // The list counts from one period: index 0 means 1 and index 5 means 6.
    return cmbPeriod->currentIndex() + 1;
}

void TfrmGSTDetails::CalcEndPeriod()
{
    // A blank start leaves the former end period standing. The gl:: prefix is needed because the
    // plain name would find this member, which takes no arguments.
    if (!StartPeriod().isEmpty())
        endPeriod_ = gl::CalcEndPeriod(StartPeriod(), Periods());
}

// The end period is recalculated only after the start has passed; a refused start leaves
// endPeriod_ as it was.
bool TfrmGSTDetails::edFromExit()
{
    if (!StartPeriodEditPasses(con_, edFrom))
        return false;
    CalcEndPeriod();
    return true;
}

void TfrmGSTDetails::bbnOKClick()
{
    // If the check opens a message, edFrom loses the focus; checking_ keeps the event filter from
    // starting a second check inside the first. Since OK goes through edFromExit, an accepted
    // dialog has an end period worked out from the start now in the edit.
    checking_ = true;
    const bool ok = edFromExit();
    checking_ = false;
    if (ok)
        accept();
}

void TfrmGSTDetails::bbnPickClick()
{
    QString picked;
    // A failed or empty pick leaves the edit alone. Setting the text does not move the end period;
    // that follows when the edit is left, the count changes or OK is pressed.
    if (ui::runGuarded([&] { picked = PickTaxPeriod(con_); }) && !picked.isEmpty())
        edFrom->setText(picked.trimmed());
}

bool TfrmGSTDetails::eventFilter(QObject *watched, QEvent *event)
{
    // Leaving the edit checks the period, except on the way to Pick, which may replace it, or to
    // Cancel, which needs no valid period. A double click acts as Pick. The event is passed on to
    // the base class in each case.
    if (watched == edFrom) {
        if (event->type() == QEvent::FocusIn)
            bbnPick->setEnabled(true);
        else if (event->type() == QEvent::FocusOut && !checking_ && QApplication::focusWidget() != bbnPick &&
                 QApplication::focusWidget() != bbnCancel) {
            bbnPick->setEnabled(false);
            checking_ = true;
            edFromExit();
            checking_ = false;
        } else if (event->type() == QEvent::MouseButtonDblClick)
            bbnPickClick();
    }
    return TKvoRptForm::eventFilter(watched, event);
}

// ---- the lines ----------------------------------------------------------------------------

std::vector<TGSTDetailLine> GSTDetailLines(const db::ConnectionPtr &con, const QString &start, const QString &end,
                                           bool income)
{
    // The source decides first: AR rows belong to income and AP rows to expenses, whichever column
    // they fill. Rows of other sources go by column, a non-zero credit to income and a non-zero
    // debit to expenses. A row with a null source matches neither side, as SQL comparisons with
    // null are not true.
    const QString side = income ? rs("AND G.Source <> 'AP' AND ((G.Source = 'AR') OR (G.Credit <> 0))")
                                : rs("AND G.Source <> 'AR' AND ((G.Source = 'AP') OR (G.Debit <> 0))");
    // The left joins keep rows whose account or tax code has no master record. Sorting by tax code
    // first is what PrintSide needs to find its groups; both ends of the period range are
    // included.
    db::Query q(con, rs("SELECT G.Batch, G.Period, G.[Date], G.Acct, G.Debit, G.Credit, G.[Desc], G.TaxCode, "
                        "A.[Desc] AS ACCTDESC, R.TAXDESC AS TAXDESC "
                        "FROM GL G LEFT JOIN Acct A ON A.Acct = G.Acct LEFT JOIN GSTRATES R ON R.ID = G.TaxCode "
                        "WHERE NOT G.TaxCode IS NULL AND G.TaxCode <> '' ") +
                        side + rs(" AND G.Period BETWEEN :S AND :E ORDER BY G.TaxCode, G.Period, G.Batch"));
    q.setParam(rs("S"), start);
    q.setParam(rs("E"), end);
    q.open();
    std::vector<TGSTDetailLine> lines;
    for (; !q.eof(); q.next()) {
        TGSTDetailLine l;
        l.batch = q[rs("BATCH")].asString().trimmed();
        l.period = q[rs("PERIOD")].asString();
        l.date = db::formatValue(db::FieldType::Date, q[rs("DATE")].asDate(), {});
        l.desc = q[rs("DESC")].asString();
        l.acct = q[rs("ACCT")].asString();
        l.acctDesc = q[rs("ACCTDESC")].asString();
        l.taxCode = q[rs("TAXCODE")].asString();
        l.taxDesc = q[rs("TAXDESC")].asString();
        const Money debit = q[rs("DEBIT")].asMoney(), credit = q[rs("CREDIT")].asMoney();
        // Amounts are positive in the side's usual direction, and the opposite column is tested
        // first. On the income side a credit of 100 gives 100 and a debit of 25 gives -25; on the
        // expense side a debit of 80 gives 80 and a credit of 10 gives -10.
        if (income)
            l.amount = !debit.isZero() ? -debit : credit;
        else
            l.amount = !credit.isZero() ? -credit : debit;
        lines.push_back(l);
    }
    return lines;
}

// ---- the report ---------------------------------------------------------------------------

TGSTDetailsReport::TGSTDetailsReport(TfrmGSTDetails &dialog) : dialog_(dialog)
{
    using enum TAlignment;
    // The clamp keeps the account column at 1 to 40 characters, so the widths derived from it fit
    // a quint8; the largest is 40 + 79 = 119.
    const int length = std::clamp(dialog.Sys().Sys()[rs("LENGTH")].asInteger(), 1, 40);
    // The period column as wide as its heading.
    widths_ = {8, 6, 10, 25, quint8(length), 25, 14};
    aligns_ = {taRightJustify, taLeftJustify, taCenter, taLeftJustify, taLeftJustify, taLeftJustify, taRightJustify};
    // The label column spans the first six columns so that totals stand under Amount: their fixed
    // widths add up to 74, and 5 more allow one character for each gap between them. An account
    // length of 10 gives 89.
    totalWidths_ = {quint8(length + 79), 14};
    Title = rs("GST Return Details.");
    ReportWidth = CalcWidth(widths_);
    SetForm(&dialog);
}

void TGSTDetailsReport::Header()
{
    TKvoReport::Header();
    AddColsFixedWidths(widths_, aligns_,
                       {rs("Batch #"), rs("Period"), rs("Date"), rs("Description"), rs("Account"),
                        rs("Account Description"), rs("Amount")},
                       true);
    AddSeparators(widths_, rs("======="));
}

// Needs at least one line, and lines sorted by tax code. It returns the total of the last tax code
// group, not of the whole side: rows A 10, A 5, B 7 print totals of 15 and 7 and return 7.
Money TGSTDetailsReport::PrintSide(const std::vector<TGSTDetailLine> &lines, const QString &heading,
                                   const QString &totalLabel)
{
    using enum TAlignment;
    Money sum;
    AddLine(heading);
    AddLine(QString());
    AddLine(rs("Tax Rate : ") + lines.front().taxDesc);
    AddLine(QString());
    for (size_t i = 0; i < lines.size(); ++i) {
        const TGSTDetailLine &l = lines[i];
        AddColsWrapped(widths_, aligns_,
                           {l.batch, l.period, l.date, l.desc, l.acct, l.acctDesc, detailMoneyText(dialog_.Sys(), l.amount)});
        sum += l.amount;
        const bool last = i + 1 == lines.size();
        // `last` is tested first, so the next line is read only when there is one.
        if (last || lines[i + 1].taxCode != l.taxCode) {
            AddSeparators(totalWidths_, rs(" -"));
            // The group's label is its first row's description.
            size_t first = i;
            while (first > 0 && lines[first - 1].taxCode == l.taxCode)
                --first;
            AddCols(totalWidths_, {taLeftJustify, taRightJustify},
                    {totalLabel + lines[first].taxDesc, detailMoneyText(dialog_.Sys(), sum)});
            if (!last) {
                AddLine(QString());
                AddLine(rs("Tax Rate : ") + lines[i + 1].taxDesc);
                AddLine(QString());
                // Reset only when another group follows, which leaves the last group's total to be
                // returned.
                sum = Money();
            }
        }
    }
    return sum;
}

void TGSTDetailsReport::PrintRounding(const QString &label, Money rounding)
{
    if (rounding.isZero())
        return;
    AddLine(QString());
    AddCols(totalWidths_, {TAlignment::taLeftJustify, TAlignment::taRightJustify},
            {label, detailMoneyText(dialog_.Sys(), rounding)});
}

bool TGSTDetailsReport::MakeReport()
{
    const db::ConnectionPtr con = dialog_.Sys().MainCon();
    PleaseWait(LoadZarnResString(5001));
    try {
        const auto income = GSTDetailLines(con, dialog_.StartPeriod(), dialog_.EndPeriod(), true);
        // The GST return's boxes of these periods, for the rounding it adjusts.
        TNZBoxes boxes;
        // For country code 1 the boxes keep their defaults, so no return is computed and
        // PrintRounding has nothing to print.
        if (dialog_.Sys().CountryCode() != 1)
            boxes = ComputeNZBoxes(SumNZTaxSummary(con, dialog_.StartPeriod(), dialog_.EndPeriod()), {}, {},
                                   StandardFraction(con));
        // Remains zero when there is no income, so the expenses then start without a page being
        // filled out first.
        Money lastTotal;
        if (!income.empty())
            lastTotal = PrintSide(income, rs("Income"), rs("Income Total for : "));
        // Called outside the test for rows, so a rounding amount is printed even when its side has
        // no lines.
        PrintRounding(rs("GST rounding of the documents, in Box 9 : "), boxes.rounding9);
        const auto expenses = GSTDetailLines(con, dialog_.StartPeriod(), dialog_.EndPeriod(), false);
        if (!expenses.empty()) {
            // The expense side starts a page of its own after income that
            // did not end on a zero total.
            if (!lastTotal.isZero())
                FillOut();
            PrintSide(expenses, rs("Expenses"), rs("Expense Total for : "));
        }
        PrintRounding(rs("GST rounding of the documents, in Box 13 : "), boxes.rounding13);
        FillOut();
        PleaseWaitEnd();
    } catch (const std::exception &e) {
        // The page is completed and the wait message taken down before the error goes on; the
        // cause's text travels as the argument of the report error, which RunGSTDetails' guard
        // receives.
        FillOut();
        PleaseWaitEnd();
        throw EZarnException(kReportFailed, {}, {QString::fromUtf8(e.what())});
    }
    return true;
}

void RunGSTDetails()
{
    TdmSys *sys = dmSys();
    if (!sys)
        return;
    std::unique_ptr<TfrmGSTDetails> dialog;
    if (!ui::runGuarded([&] { dialog = std::make_unique<TfrmGSTDetails>(*sys); }))
        return;
    // Built before the dialog is shown, but it reads the periods only when it runs. Being declared
    // after the dialog, it is also destroyed before it, which keeps its reference valid.
    TGSTDetailsReport report(*dialog);
    if (ui::prompter().runModal(*dialog) == QDialog::Accepted)
        ui::runGuarded([&] { report.RunReport(); });
}

} // namespace zarn::gl

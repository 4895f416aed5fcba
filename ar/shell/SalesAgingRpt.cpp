/*
 * Ages open ledger rows by the salesperson of their order document and prints them in columns.
 * ShowSalesAgingReport creates the report, whose constructor creates the dialog; the dialog
 * presets its four dates from the AR period bounds, and once it is accepted MakeReport reads them
 * back. MakeReport queries the rows, AgeSalesRows spreads them over the buckets without touching
 * the database, and setOff then nets the unapplied amounts and fills in the totals. The dates in
 * the dialog's edits are the shared state: the option texts and the buckets both follow them.
 */
#include "zarn/ar/SalesAgingRpt.h"

#include "zarn/ar/UpdateARBalances.h"
#include "zarn/base/SmallDialogs.h"
#include "zarn/base/TblSys.h"
#include "zarn/common/Messages.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/DataSet.h"
#include "zarn/db/Query.h"
#include "zarn/ui/Prompt.h"

#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHash>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

namespace zarn::ar {

namespace {

// Raised with kARPeriodLabel when the dialog cannot establish the current AR period.
constexpr int kNotFoundNamed = 6006;
constexpr int kARPeriodLabel = 157;
constexpr int kBuildFailed = 6005;
constexpr int kReportWidth = 95;

// One width per column, in step with agingAligns and with the six texts passed in Header and
// MakeReport. The widths add up to 90 against a kReportWidth of 95, so widening a column means
// checking both.
const TWidths &agingWidths()
{
    static const TWidths widths{30, 12, 12, 12, 12, 12};
    return widths;
}

const TAligns &agingAligns()
{
    using enum TAlignment;
    static const TAligns aligns{taLeftJustify, taRightJustify, taRightJustify, taRightJustify, taRightJustify, taRightJustify};
    return aligns;
}

QString longDate(const QDate &date)
{
    // The C locale keeps the month name in English whatever locale the user runs.
    return QLocale::c().toString(date, QStringLiteral("dd MMMM yyyy"));
}

// The unapplied amount taken off the oldest amounts first, the rest off
// current (which may turn negative).
void setOff(SalesAgingRecord &r)
{
    const db::Money zero;
    if (r.current + r.over30 + r.over60 + r.over90 + r.unapplied == zero)
        return;
    // Example: unapplied 70 against over 90 of 50, over 60 of 30 and current 100. Over 90 drops to
    // 0 with 20 left, over 60 drops to 10 with nothing left, current stays 100 and the total is
    // 110. With unapplied 200 the loop uses 80 and current becomes -20.
    db::Money left = r.unapplied;
    // Buckets that are zero or negative are passed over, so a credit balance is never made larger
    // here. A negative unapplied amount skips the loop altogether and is added to current below.
    for (db::Money *bucket : {&r.over90, &r.over60, &r.over30})
        if (left > zero && *bucket > zero) {
            const db::Money take = std::min(left, *bucket);
            left -= take;
            *bucket -= take;
        }
    r.current -= left;
    r.total = r.current + r.over30 + r.over60 + r.over90;
}

} // namespace

// Two passes: the rows are first summed per person, then setOff runs once for each record. The
// set-off has to wait until all rows are in, because an unapplied payment may come before the
// amounts it is taken from.
SalesAging AgeSalesRows(const std::vector<SalesAgingRow> &rows, const SalesAgingDates &d)
{
    SalesAging out;
    // Maps a trimmed name to its position in out.people. Positions stay valid when the vector
    // grows, pointers to its elements would not, which is why r is fetched again for each row. The
    // lookup is case-sensitive.
    QHash<QString, size_t> index;
    for (const SalesAgingRow &row : rows) {
        SalesAgingRecord *r = &out.unassigned;
        // NULL and blank are one group.
        const QString name = row.salesman.trimmed();
        if (!name.isEmpty()) {
            auto at = index.constFind(name);
            if (at == index.constEnd()) {
                // The size before the append is the position the new element gets, so the insert
                // must come before emplace_back.
                at = index.insert(name, out.people.size());
                out.people.emplace_back(name, SalesAgingRecord{});
            }
            r = &out.people[*at].second;
        }
        // This test comes after the person was registered, so someone whose rows are all later
        // than the end date still gets an entry, with zero amounts.
        if (row.date > d.currentEnd)
            continue;
        // Unapplied payments are collected apart from the age buckets, whatever their date up to
        // the end date. The other rows go to the first period whose start they reach. With starts
        // of 1 March, 1 February and 1 January, a row of 31 January goes to over60 and one of 31
        // December to over90. The chain relies on the starts descending in that order.
        if (row.type == QLatin1String("UN"))
            r->unapplied += row.balance;
        else if (row.date >= d.currentStart)
            r->current += row.balance;
        else if (row.date >= d.over30Start)
            r->over30 += row.balance;
        else if (row.date >= d.over60Start)
            r->over60 += row.balance;
        else
            r->over90 += row.balance;
    }
    for (auto &person : out.people)
        setOff(person.second);
    setOff(out.unassigned);
    return out;
}

// Builds the controls, registers the option texts and then presets the dates, so the edits exist
// before SetDates writes to them. Throws when the AR period cannot be resolved, which means
// creating the report can throw too.
TfrmSalesAgingRpt::TfrmSalesAgingRpt(QWidget *parent) : TKvoRptForm(parent)
{
    setObjectName(QStringLiteral("frmSalesAgingRpt"));
    setWindowTitle(QStringLiteral("Sales Aging Report"));
    auto *layout = new QHBoxLayout(this);
    auto *group = new QGroupBox(QStringLiteral("Report Dates"), this);
    auto *form = new QFormLayout(group);
    const auto dateEdit = [group](const char *name) {
        auto *edit = new QDateEdit(group);
        edit->setObjectName(QLatin1String(name));
        edit->setDisplayFormat(db::shortDateFormat());
        return edit;
    };
    dbeCurrStart = dateEdit("dbeCurrStart");
    dbeCurrEnd = dateEdit("dbeCurrEnd");
    dbeCurrEnd->setReadOnly(true); // changed only through Pick
    // Keeps the read-only edit out of the Tab order while a click can still focus it, as
    // bbnPickClick looks for the focused edit.
    dbeCurrEnd->setFocusPolicy(Qt::ClickFocus);
    dbePlus30 = dateEdit("dbePlus30");
    dbePlus60 = dateEdit("dbePlus60");
    form->addRow(QStringLiteral("Current Period (Start) :"), dbeCurrStart);
    form->addRow(QStringLiteral("Current Period (End) :"), dbeCurrEnd);
    form->addRow(QStringLiteral("Over 30 (Start) :"), dbePlus30);
    form->addRow(QStringLiteral("Over 60 (Start) :"), dbePlus60);
    layout->addWidget(group);

    auto *buttons = new QVBoxLayout;
    bbnPick = new QPushButton(LoadZarnResString(2002), this);
    bbnPick->setObjectName(QStringLiteral("bbnPick"));
    auto *ok = new QPushButton(LoadZarnResString(2000), this);
    ok->setObjectName(QStringLiteral("bbnOK"));
    ok->setDefault(true);
    auto *help = new QPushButton(LoadZarnResString(2003), this);
    help->setObjectName(QStringLiteral("bbnHelp"));
    help->setEnabled(false); // help files are not shipped
    auto *cancel = new QPushButton(LoadZarnResString(2001), this);
    cancel->setObjectName(QStringLiteral("bbnCancel"));
    for (QPushButton *b : {bbnPick, ok, help, cancel})
        buttons->addWidget(b);
    buttons->addStretch();
    layout->addLayout(buttons);
    connect(bbnPick, &QPushButton::clicked, this, &TfrmSalesAgingRpt::bbnPickClick);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    // The periods in the options block.
    const auto option = [this](const char *label, std::function<QString()> text) {
        auto *nvc = new reportcontrols::TKvoRptNVC(this);
        nvc->DisplayLabel = QLatin1String(label);
        // The text is worked out when the footer is asked for, not here, so it shows the dates as
        // the user left them.
        nvc->OnGetFooter = [text = std::move(text)](QObject *, QString &out) { out = text(); };
    };
    option("Current Period", [this] { return longDate(dbeCurrStart->date()) + QStringLiteral(" to ") + longDate(dbeCurrEnd->date()); });
    option("Over 30 Days", [this] {
        // Each older period ends the day before the next newer one starts. With a current start of
        // 1 March the text ends at 28 or 29 February, matching the >= tests in AgeSalesRows.
        return longDate(dbePlus30->date()) + QStringLiteral(" to ") + longDate(dbeCurrStart->date().addDays(-1));
    });
    option("Over 60 Days", [this] {
        return longDate(dbePlus60->date()) + QStringLiteral(" to ") + longDate(dbePlus30->date().addDays(-1));
    });
    option("Over 90 Days", [this] { return longDate(dbePlus60->date().addDays(-1)) + QStringLiteral(" and older"); });

    // Presets from the current AR period and the two before it.
    TdmSys *dm = dmSys();
    if (!dm || !dm->MainCon())
        throw EZarnException(kNotFoundNamed, QList<int>{kARPeriodLabel});
    const QString period = dm->MainCon()->scalar(QStringLiteral("SELECT ARPERIOD FROM Sys")).toString();
    ARAgingBounds bounds;
    try {
        bounds = ARAgingBoundsOf(*dm->MainCon(), period, true);
    } catch (const EZarnException &) {
        // Whatever the bounds lookup reports, the user gets the same message as for a missing
        // connection: the AR period was not found.
        throw EZarnException(kNotFoundNamed, QList<int>{kARPeriodLabel});
    }
    // The end is today rather than the end of the AR period, so rows dated later stay out unless
    // the user picks a later date.
    SetDates({bounds.s0, QDate::currentDate(), bounds.s1, bounds.s2});
}

SalesAgingDates TfrmSalesAgingRpt::Dates() const
{
    return {dbeCurrStart->date(), dbeCurrEnd->date(), dbePlus30->date(), dbePlus60->date()};
}

void TfrmSalesAgingRpt::SetDates(const SalesAgingDates &d)
{
    dbeCurrStart->setDate(d.currentStart);
    dbeCurrEnd->setDate(d.currentEnd);
    dbePlus30->setDate(d.over30Start);
    dbePlus60->setDate(d.over60Start);
}

void TfrmSalesAgingRpt::bbnPickClick()
{
    // The current period's start is the fallback when none of the four edits has the focus. A
    // cancelled pick leaves the date as it was.
    QDateEdit *edit = dbeCurrStart;
    for (QDateEdit *e : {dbeCurrStart, dbeCurrEnd, dbePlus30, dbePlus60})
        if (e->hasFocus())
            edit = e;
    if (const std::optional<QDate> picked = ui::prompter().pickDate(windowTitle(), edit->date()))
        edit->setDate(*picked);
}

TSalesAgingReport::TSalesAgingReport()
{
    Title = QStringLiteral("AR Sales Aging Report");
    ReportWidth = kReportWidth;
    auto dialog = std::make_unique<TfrmSalesAgingRpt>(ui::dialogOwner());
    // The plain pointer is taken before the move, since the unique_ptr is null afterwards. It
    // gives MakeReport typed access to the dates.
    dialog_ = dialog.get();
    AdoptForm(std::move(dialog));
}

void TSalesAgingReport::Header()
{
    TKvoReport::Header();
    AddColsFixedWidths(agingWidths(), agingAligns(),
                       {QStringLiteral("Sales Person"), QStringLiteral("Current"), QStringLiteral("Over 30"),
                        QStringLiteral("Over 60"), QStringLiteral("Over 90"), QStringLiteral("Balance")},
                       true);
    AddSeparators(agingWidths(), QStringLiteral("======"));
}

bool TSalesAgingReport::MakeReport()
{
    // Read once, so all rows are aged against the same four dates.
    const SalesAgingDates dates = dialog_->Dates();
    const QString format = dmSys() ? dmSys()->GetPriceDisplayFormat() : QStringLiteral("#,##0.00");
    const auto money = [&format](db::Money m) { return db::formatValue(db::FieldType::Money, QVariant::fromValue(m), format); };
    const auto line = [&](const QString &label, const SalesAgingRecord &r) {
        AddColsFixedWidths(agingWidths(), agingAligns(),
                           {label, money(r.current), money(r.over30), money(r.over60), money(r.over90), money(r.total)});
    };
    // Unapplied is not summed, because setOff has already worked it into the buckets and the
    // total.
    const auto add = [](SalesAgingRecord &sum, const SalesAgingRecord &r) {
        sum.current += r.current;
        sum.over30 += r.over30;
        sum.over60 += r.over60;
        sum.over90 += r.over90;
        sum.total += r.total;
    };
    SalesAging aging;
    try {
        PleaseWait(LoadZarnResString(5160));
        std::vector<SalesAgingRow> rows;
        // The inner join drops ledger rows that have no order document. Sorting by salesperson
        // decides the print order, since AgeSalesRows keeps names in the order they first appear.
        // The end date is not in the query; AgeSalesRows applies it.
        db::Query q(dmSys()->MainCon(),
                    QStringLiteral("SELECT O.SALESMAN, A.[DATE], A.BAL, A.\"TYPE\" FROM AR A "
                                   "INNER JOIN OE O ON A.INVNO = O.NUMBER AND A.OEDT = O.\"TYPE\" "
                                   "WHERE A.BAL <> 0 ORDER BY O.SALESMAN"));
        q.open();
        for (; !q.eof(); q.next())
            rows.push_back({q[QStringLiteral("SALESMAN")].asString(), q[QStringLiteral("DATE")].asDate(),
                            q[QStringLiteral("BAL")].asMoney(), q[QStringLiteral("TYPE")].asString()});
        aging = AgeSalesRows(rows, dates);
        PleaseWaitEnd();
    } catch (const std::exception &e) {
        // The wait message is closed on the failure path as well, before the cause is passed on
        // inside kBuildFailed.
        PleaseWaitEnd();
        throw EZarnException(kBuildFailed, {}, {QString::fromUtf8(e.what())});
    }
    try {
        PleaseWait(LoadZarnResString(5001));
        SalesAgingRecord people;
        for (const auto &[name, record] : aging.people) {
            line(name, record);
            add(people, record);
        }
        // Without any named salesperson the subtotal is skipped; the Un-Assigned and Grand Total
        // lines are printed regardless.
        if (!aging.people.empty()) {
            AddSeparators(agingWidths(), QStringLiteral(" -----"));
            line(QStringLiteral("Totals for Sales People"), people);
        }
        line(QStringLiteral("Un-Assigned"), aging.unassigned);
        SalesAgingRecord grand = people;
        add(grand, aging.unassigned);
        AddSeparators(agingWidths(), QStringLiteral(" ====="));
        line(QStringLiteral("Grand Total"), grand);
        FillOut();
        PleaseWaitEnd();
    } catch (const std::exception &e) {
        PleaseWaitEnd();
        throw EZarnException(kBuildFailed, {}, {QString::fromUtf8(e.what())});
    }
    return true;
}

void ShowSalesAgingReport()
{
    TSalesAgingReport report;
    // RunReport is reached only after OK; cancelling just destroys the report.
    if (TKvoRptForm *form = report.Form(); form && ui::prompter().runModal(*form) == QDialog::Accepted)
        report.RunReport();
}

} // namespace zarn::ar

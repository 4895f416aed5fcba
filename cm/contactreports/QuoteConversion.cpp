/*
 * Works out, per salesperson, how far the quotes of a period turned into documents, and shows the
 * rates as a report or as bar and pie charts. Gathering first reads the lineage of all documents
 * into two sets of keys, then sorts each document of the period into one of the counts by looking
 * it up there. The report prints the result entity by entity, while the charts merge the entities
 * into one list. The dialog stays open while a report prints, and the report works on that same
 * form, so the form must outlive it.
 */
#include "zarn/cm/QuoteConversion.h"
#include "zarn/cm/ContactReportKit.h"

#include "zarn/base/KvoUtil.h"
#include "zarn/base/SmallDialogs.h"
#include "zarn/base/TblSys.h"
#include "zarn/base/Print.h"
#include "zarn/charts/Chart.h"
#include "zarn/charts/ChartFace.h"
#include "zarn/charts/ChartOptions.h"
#include "zarn/charts/ChartPrint.h"
#include "zarn/common/Messages.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/Query.h"
#include "zarn/reportcontrols/KvoRptChoice.h"
#include "zarn/reportcontrols/KvoRptDate.h"
#include "zarn/ui/Prompt.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHash>
#include <QPushButton>
#include <QSet>
#include <QVBoxLayout>
#include <algorithm>
#include <map>

namespace zarn::cm {

// Sales from scratch and from earlier quotes count on both sides, as if each had been an offer
// that was won. With scratch 2, previous 1, converted 3 and raised 5, made is 6 and offered is 8,
// which gives 75. In gathered data converted never exceeds raised, so the rate stays within 100.
db::Money TConversionSummary::Rate() const
{
    const int made = scratch + previous + converted;
    const int offered = scratch + previous + raised;
    // Covers the division by zero as well as a salesperson who has sold nothing.
    if (made == 0 || offered == 0)
        return {};
    return db::Money(made * 100).dividedBy(double(offered)).rounded(4);
}

// Adds the value of the business won, leaving out quotes that were only raised. The converted part
// is the subtotal of the quotes themselves, not of the documents made from them.
db::Money TConversionSummary::Total() const
{
    if (Rate().isZero())
        return {};
    return convertedAmount + scratchAmount + previousAmount;
}

// Adds counts and amounts only. The name is left alone, so the caller must match names first, and
// rates must be worked out again from the sums.
void TConversionSummary::Add(const TConversionSummary &o)
{
    raised += o.raised;
    converted += o.converted;
    scratch += o.scratch;
    previous += o.previous;
    raisedAmount += o.raisedAmount;
    convertedAmount += o.convertedAmount;
    scratchAmount += o.scratchAmount;
    previousAmount += o.previousAmount;
}

namespace {

// A number " a12 " of type "q" becomes "A12/Q". Every entry and every lookup in the lineage sets
// must go through here, or differences in case and blanks would break the match.
QString key(const QString &number, const QString &type)
{
    return number.trimmed().toUpper() + QLatin1Char('/') + type.trimmed().toUpper();
}

// Whether a type names a quote or a quote group, the only sources the
// summaries count, tested without making a string.
bool quoteKind(QStringView type)
{
    // Accepts the same variations in blanks and case that key() evens out.
    type = type.trimmed();
    return type.size() == 1 && (type.front() == QLatin1Char('Q') || type.front() == QLatin1Char('q')
                                || type.front() == QLatin1Char('G') || type.front() == QLatin1Char('g'));
}

void sortByName(std::vector<TConversionSummary> &list)
{
    std::stable_sort(list.begin(), list.end(),
                     [](const TConversionSummary &a, const TConversionSummary &b) {
                         // Names that differ only in case keep one order whatever order the rows came in.
                         const int upper = a.name.toUpper().compare(b.name.toUpper());
                         return upper != 0 ? upper < 0 : a.name < b.name;
                     });
}

// Each heading of 21 spans a count of 8 and an amount of 12 plus the place between them. With one
// place between columns, both rows come to 144, so a change in one array needs its counterpart in
// the other.
const TWidths kBody{30, 8, 12, 8, 12, 8, 12, 8, 12, 12, 12};
const TWidths kHeads{30, 21, 21, 21, 21, 12, 12};

TAligns bodyAligns()
{
    TAligns a(kBody.size(), TAlignment::taRightJustify);
    a[0] = TAlignment::taLeftJustify;
    return a;
}

} // namespace

TfrmQuoteConversion::TfrmQuoteConversion(const db::ConnectionPtr &con, QWidget *parent)
    : TKvoRptForm(parent), con_(con), multiAcct_(dmSys()->MultiAcct())
{
    setObjectName(QStringLiteral("frmQuoteConversion"));
    setWindowTitle(QStringLiteral("Quote Conversion Rate"));
    auto *main = new QHBoxLayout(this);

    pnlParams = new QWidget(this);
    pnlParams->setObjectName(QStringLiteral("pnlParams"));
    auto *params = new QVBoxLayout(pnlParams);
    params->setContentsMargins(0, 0, 0, 0);
    rptDates = NewContactDateRange(pnlParams, "rptDates");
    dates_ = std::make_unique<TContactRptDates>(con_, *rptDates, QStringLiteral("START"), QStringLiteral("END"));
    rgOutput = NewChoiceWithoutOption(pnlParams, "rgOutput");
    rgOutput->setTitle(QStringLiteral("Results"));
    // OKClick() takes index 0 as the report and anything else as the chart.
    rgOutput->SetItems({QStringLiteral("Report"), QStringLiteral("Graph")});
    rgOutput->SetItemIndex(0);
    rptEntity = NewEntityChoice(pnlParams, con_, multiAcct_);
    params->addWidget(rptDates);
    params->addWidget(rgOutput);
    params->addWidget(rptEntity);
    params->addStretch();

    pnlGraph = new QWidget(this);
    pnlGraph->setObjectName(QStringLiteral("pnlGraph"));
    auto *graph = new QVBoxLayout(pnlGraph);
    gbGraph = new QGroupBox(QStringLiteral("Quote Conversion Rate"), pnlGraph);
    auto *graphBox = new QVBoxLayout(gbGraph);
    dbcGraph = new charts::TChartWidget(gbGraph);
    dbcGraph->setObjectName(QStringLiteral("dbcGraph"));
    dbcGraph->setTitle(QStringLiteral("Quote Converion Rate"));
    // The bars become series 0 and the pie series 1, the indexes FillChart() and OKClick() use.
    for (auto kind : {charts::TChartKind::Bar, charts::TChartKind::Pie}) {
        charts::TChartSeries &series = dbcGraph->addSeries(kind);
        series.setValueFormat(QStringLiteral("0.00"));
    }
    graphBox->addWidget(dbcGraph, 1);
    charts::TChartOptionChoices choices;
    choices.marks = charts::StandardMarkItems(QStringLiteral("Label && % of Total"));
    rgOptions = new charts::TChartOptionsPanel(*dbcGraph, choices, pnlGraph);
    rgOptions->setObjectName(QStringLiteral("rgOptions"));
    graph->addWidget(gbGraph, 1);
    graph->addWidget(rgOptions);
    // Hidden before the size is fixed, so that the layout does not count it in.
    pnlGraph->hide();

    // The buttons belong to the form and not to a panel, so they stay in view when the chart
    // replaces the parameters. OK therefore serves both pages.
    auto *buttons = new QVBoxLayout;
    bbnOK = ContactRptButton(this, 2000, "bbnOK");
    bbnCancel = ContactRptButton(this, 2001, "bbnCancel");
    bbnPick = ContactRptButton(this, 2002, "bbnPick");
    bbnPrint = ContactRptButton(this, 2009, "bbnPrint");
    bbnHelp = ContactRptButton(this, 2003, "bbnHelp");
    bbnPrint->setEnabled(false);
    bbnHelp->setEnabled(false);
    for (QPushButton *b : {bbnOK, bbnCancel, bbnPick, bbnPrint, bbnHelp})
        buttons->addWidget(b);
    buttons->addStretch();
    dates_->AttachPick(bbnPick);

    main->addWidget(pnlParams);
    main->addWidget(pnlGraph, 1);
    main->addLayout(buttons);

    connect(bbnOK, &QPushButton::clicked, this, [this] { ui::runGuarded([this] { OKClick(); }); });
    connect(bbnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(bbnPrint, &QPushButton::clicked, this, [this] {
        charts::PrintChart(*dbcGraph, {true, QStringLiteral("Quote Conversion Rate")});
    });
    setFixedSize(sizeHint());
    CenterFormOnScreen(this);
}

TfrmQuoteConversion::~TfrmQuoteConversion() = default;

// Returns one entry per entity, with one summary for each salesperson who has documents in the
// period. Entities without documents stay in the list with no summaries.
std::vector<TConversionEntity> TfrmQuoteConversion::Gather() const
{
    std::vector<TConversionEntity> entities;
    std::map<QString, size_t> entityIndex;
    if (multiAcct_) {
        db::Query q(con_, QStringLiteral("SELECT ENTITY, \"DESC\" FROM ENTITY ORDER BY ENTITY"));
        for (q.open(); !q.eof(); q.next()) {
            // The position is noted before the entry is added, so the size is the index it is
            // about to get.
            entityIndex[q[QStringLiteral("ENTITY")].asString()] = entities.size();
            entities.push_back({q[QStringLiteral("ENTITY")].asString(),
                                QStringLiteral("Entity : ") + q[QStringLiteral("DESC")].asString(), {}});
        }
    }
    // A document whose entity has no ENTITY row counts under its own heading.
    const size_t unknown = entities.size();
    // Added in either mode, so the list is never empty. Without multiple accounts it is the only
    // entry and takes every document.
    entities.push_back({QString(), QStringLiteral("Entity : (Unknown)"), {}});

    // The lineage, read once and kept by number and type: the quotes (and
    // quote groups) dated before the period, and the quotes some document
    // was made from. Only these are ever looked up (a sale of the period
    // counts as made from an earlier quote), so only they are kept: the
    // sets stay a fraction of the documents' size.
    const QDate start = dates_->Start();
    QSet<QString> quotes;
    QSet<QString> madeFrom;
    // The loop reads columns by position, so both halves must list them in this order: source
    // number, source type, date, own number, own type.
    db::Query lineage(con_, QStringList{QStringLiteral("SELECT o.NUMBERFROM, o.TYPEFROM, o.\"DATE\", o.NUMBER, o.TYPE"),
                                        QStringLiteral("FROM OE o"), QStringLiteral("UNION ALL"),
                                        QStringLiteral("SELECT r.NumberFrom, r.TypeFrom, r.\"DATE\", r.Number, r.Type"),
                                        QStringLiteral("FROM OEOldOrders r")}
                               .join(QLatin1Char('\n')));
    lineage.setRequestLive(false);
    lineage.setForwardOnly(true);
    for (lineage.open(); !lineage.eof(); lineage.next()) {
        const QString type = lineage.fields().at(4)->asString();
        if (quoteKind(type)) {
            // A later row of the same number and type stands for it, as
            // the one read last always did.
            const QDate date = lineage.fields().at(2)->asDate();
            // For a period starting on 1 July, a quote of 30 June is kept, and a later row giving
            // it the date 3 July takes it out again. The validity test is needed because an
            // invalid QDate compares below every valid one and would pass as an earlier quote.
            if (date.isValid() && date < start)
                quotes.insert(key(lineage.fields().at(3)->asString(), type));
            else if (!quotes.isEmpty())
                quotes.remove(key(lineage.fields().at(3)->asString(), type));
        }
        const db::Field &numberFrom = *lineage.fields().at(0);
        // Neither the type nor the date of the document at hand is tested. A quote therefore
        // counts as converted even if the document made from it falls after the period or is
        // itself a quote.
        if (!numberFrom.isNull()) {
            const QString typeFrom = lineage.fields().at(1)->asString();
            if (quoteKind(typeFrom))
                madeFrom.insert(key(numberFrom.asString(), typeFrom));
        }
    }

    QStringList sql = {QStringLiteral("SELECT O.ID, O.TYPE, O.NUMBER, O.SALESMAN, O.NUMBERFROM, o.TYPEFROM, O.ENTITY, O.SUBTOTAL"),
                       QStringLiteral("FROM OE O"), QStringLiteral("WHERE O.TYPE in ('Q','G','C','I','O')"),
                       QStringLiteral("AND O.\"DATE\" BETWEEN :START AND :END")};
    const bool oneEntity = multiAcct_ && !rptEntity->GetAllChecked();
    if (oneEntity)
        sql << QStringLiteral("AND O.ENTITY = :ENTITY");
    db::Query q(con_, sql.join(QLatin1Char('\n')));
    q.setForwardOnly(true);
    q.setParam(QStringLiteral("START"), start);
    q.setParam(QStringLiteral("END"), dates_->End());
    if (oneEntity)
        q.setParam(QStringLiteral("ENTITY"), rptEntity->GetKey());
    for (q.open(); !q.eof(); q.next()) {
        // Stays at the last entry when accounts are not split or the entity code is not in the
        // table.
        size_t e = unknown;
        if (multiAcct_) {
            auto it = entityIndex.find(q[QStringLiteral("ENTITY")].asString());
            if (it != entityIndex.end())
                e = it->second;
        }
        // The reference remains valid because entities no longer grows in this loop.
        std::vector<TConversionSummary> &list = entities[e].summaries;
        const QString name = q[QStringLiteral("SALESMAN")].asString();
        // Names are compared exactly, so spellings that differ in case get separate lines.
        // Documents without a salesperson gather under an empty name.
        auto found = std::find_if(list.begin(), list.end(), [&](const TConversionSummary &s) { return s.name == name; });
        if (found == list.end()) {
            list.push_back({});
            list.back().name = name;
            // Adding to the vector may move its elements, so the iterator has to be taken afresh.
            found = list.end() - 1;
        }
        TConversionSummary &s = *found;
        const QString type = q[QStringLiteral("TYPE")].asString().trimmed().toUpper();
        const db::Money amount = q[QStringLiteral("SUBTOTAL")].asMoney();
        if (type == QLatin1String("C") || type == QLatin1String("I") || type == QLatin1String("O")) {
            // A sale without a source number was made from scratch.
            if (q[QStringLiteral("NUMBERFROM")].isNull()) {
                ++s.scratch;
                s.scratchAmount += amount;
            } else {
                // Only quotes dated before the period qualify. A sale made from a quote of the
                // same period is left out here, because that quote is counted as raised and
                // converted below, and the business would otherwise count twice. A sale whose
                // source is not a quote goes into none of the counts.
                if (quotes.contains(key(q[QStringLiteral("NUMBERFROM")].asString(), q[QStringLiteral("TYPEFROM")].asString()))) {
                    ++s.previous;
                    s.previousAmount += amount;
                }
            }
        } else {
            // The query admits only Q and G besides the sale types, so everything that arrives
            // here is a quote or a quote group.
            ++s.raised;
            s.raisedAmount += amount;
            // A set holds each key once, so a quote that led to three invoices still counts as one
            // conversion.
            if (madeFrom.contains(key(q[QStringLiteral("NUMBER")].asString(), type))) {
                ++s.converted;
                s.convertedAmount += amount;
            }
        }
    }
    if (!multiAcct_) {
        // One list without entities.
        entities.front().caption.clear();
    }
    for (TConversionEntity &entity : entities)
        sortByName(entity.summaries);
    return entities;
}

// Rates come from the summed counts and are not averaged. With 1 of 2 quotes converted in one
// entity and 3 of 4 in another, the merged rate is 4 of 6, or 66.67, where the mean of 50 and 75
// would be 62.5.
std::vector<TConversionSummary> TfrmQuoteConversion::Merged(const std::vector<TConversionEntity> &entities)
{
    std::vector<TConversionSummary> merged;
    for (const TConversionEntity &entity : entities)
        for (const TConversionSummary &s : entity.summaries) {
            auto found = std::find_if(merged.begin(), merged.end(), [&](const TConversionSummary &m) { return m.name == s.name; });
            if (found == merged.end())
                merged.push_back(s);
            else
                found->Add(s);
        }
    sortByName(merged);
    return merged;
}

void TfrmQuoteConversion::FillChart(const std::vector<TConversionSummary> &merged)
{
    charts::TChartSeries &bar = dbcGraph->series(0);
    charts::TChartSeries &pie = dbcGraph->series(1);
    bar.clear();
    pie.clear();
    for (const TConversionSummary &s : merged) {
        // Taken once per person, so that both series show the same colour for a name.
        const QColor colour = dbcGraph->colours().next();
        bar.addPoint(s.name, s.Rate().toDouble(), colour);
        pie.addPoint(s.name, s.Rate().toDouble(), colour);
    }
}

void TfrmQuoteConversion::OKClick()
{
    // Once the chart is up, OK only closes the dialog.
    if (graphShown_) {
        accept();
        return;
    }
    dates_->Check();
    if (rgOutput->ItemIndex() == 0) {
        // The report lives just for this run and the dialog stays open, so another period can be
        // tried straight away.
        TQuoteConversionRpt report(*this);
        Print_bRun(report);
        return;
    }
    {
        // The enclosing block ends the wait message before the check below can throw or the chart
        // appears, and also when gathering fails.
        struct WaitEnd {
            ~WaitEnd() { PleaseWaitEnd(); }
        } waitEnd;
        PleaseWait(LoadZarnResString(5000));
        FillChart(Merged(Gather()));
    }
    // No points means no salesperson had a document in the period. A rate of zero still makes a
    // point. The flag is not yet set when this throws, so the next OK tries again.
    if (dbcGraph->series(0).count() == 0)
        throw EZarnException(6002);
    dbcGraph->showSeries(dbcGraph->series(0));
    bbnPrint->setEnabled(true);
    bbnPick->hide();
    graphShown_ = true;
    ShowContactChart(this, pnlParams, pnlGraph, QSize(600, 400));
}

// Only the address of the form is handed on. The form is a local object of
// ShowQuoteConversionRate(), so nothing here may delete it.
TQuoteConversionRpt::TQuoteConversionRpt(TfrmQuoteConversion &form) : form_(form)
{
    Title = QStringLiteral("Quote Conversion Rates");
    SetForm(&form);
    ReportWidth = CalcWidth(kBody);
}

void TQuoteConversionRpt::Header()
{
    TKvoReport::Header();
    const TAligns centred(kHeads.size(), TAlignment::taCenter);
    AddColsFixedWidths(kHeads, centred,
                       {QStringLiteral("Sales Person"), QStringLiteral("Quotes"), QStringLiteral("Quotes"),
                        QStringLiteral("Docs. Raised"), QStringLiteral("Quotes From"), QStringLiteral("Rate"),
                        QStringLiteral("Total")},
                       true);
    // The second half of the two-line headings; rate and total need only the first.
    AddColsFixedWidths(kHeads, centred,
                       {QString(), QStringLiteral("Raised"), QStringLiteral("Converted"), QStringLiteral("From Scratch"),
                        QStringLiteral("Prev. Periods"), QString(), QString()},
                       true);
    // Drawn by the eleven body columns and not by the seven headings, so counts and amounts get
    // separate rules.
    AddSeparators(kBody, QString(kBody.size(), QLatin1Char('=')));
}

bool TQuoteConversionRpt::MakeReport()
{
    struct WaitEnd {
        ~WaitEnd() { PleaseWaitEnd(); }
    } waitEnd;
    try {
        PleaseWait(LoadZarnResString(5001));
        const std::vector<TConversionEntity> entities = form_.Gather();
        db::Money total;
        bool first = true;
        const TAligns aligns = bodyAligns();
        for (const TConversionEntity &entity : entities) {
            // Entities without documents get neither a heading nor a page.
            if (entity.summaries.empty())
                continue;
            if (form_.MultiAcct()) {
                // Because first is cleared only after an entity with rows, pages are finished
                // between printed entities, never ahead of the first.
                if (!first)
                    FillOut();
                AddLine(entity.caption);
                AddLine(QString());
            }
            first = false;
            for (const TConversionSummary &s : entity.summaries) {
                AddColsFixedWidths(kBody, aligns,
                                   {s.name, QString::number(s.raised), PriceText(s.raisedAmount), QString::number(s.converted),
                                    PriceText(s.convertedAmount), QString::number(s.scratch), PriceText(s.scratchAmount),
                                    QString::number(s.previous), PriceText(s.previousAmount),
                                    QString::number(s.Rate().toDouble(), 'f', 2) + QStringLiteral(" %"), PriceText(s.Total())});
                // Sums the totals of the lines, so a line whose rate is zero adds nothing.
                total += s.Total();
            }
        }
        // Ten blanks and one mark put a rule under the last column alone.
        AddSeparators(kBody, QString(kBody.size() - 1, QLatin1Char(' ')) + QLatin1Char('='));
        // Creates eleven empty cells, of which only the last gets a value.
        QStringList last(kBody.size());
        last.back() = PriceText(total);
        AddColsFixedWidths(kBody, aligns, last);
        FillOut();
        return true;
    } catch (const EZarnException &) {
        // The page is finished before the exception goes on, and an EZarnException keeps its own
        // message instead of being wrapped in 6005.
        FillOut();
        throw;
    } catch (const std::exception &e) {
        FillOut();
        throw EZarnException(6005, {}, {QString::fromUtf8(e.what())});
    }
}

void ShowQuoteConversionRate()
{
    TfrmQuoteConversion form(dmSys()->MainCon(), ui::dialogOwner());
    ui::prompter().runModal(form);
}

} // namespace zarn::cm

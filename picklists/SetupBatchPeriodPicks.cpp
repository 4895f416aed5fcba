/*
 * Holds the pick lists for setup tables, posted batches and accounting periods, with one call
 * function or more for each. SetUpColumns describes the grid and the search choices, and SetSQL
 * supplies the statement that must deliver the fields named there. Most lists pass their statement
 * to OpenStatement; the list of years sets and opens its query directly. The call functions run
 * the form and write the chosen key into the caller's variable, mostly through pickText and a
 * getter.
 */
#include "zarn/picklists/SetupBatchPeriodPicks.h"

#include "PickCall.h"

#include <QCheckBox>

namespace zarn::picklists {

namespace {

// Period, start and end: the period pick and the AP aging history pick.
PickDesign periodDesign(const QString &pickCaption, const QString &listCaption)
{
    // The parts are the two captions, the key field, the columns, the headings, the search choices
    // and the index of the starting choice. The choices use the alias P, so a statement behind
    // this design has to name Periods as P.
    return {pickCaption,
            listCaption,
            QStringLiteral("Period"),
            {{QStringLiteral("Period")}, {QStringLiteral("Start"), 0, Centre}, {QStringLiteral("End"), 0, Centre}},
            {{QStringLiteral("Period"), Msg(3054)}, {QStringLiteral("Start"), Msg(3055)}, {QStringLiteral("End"), Msg(3056)}},
            {{Msg(3054), QStringLiteral("P.Period"), FindKind::Text, QStringLiteral("UPPER(P.Period)")},
             {Msg(3055), QStringLiteral("P.[Start]"), FindKind::Date, QStringLiteral("P.[Start]")},
             {Msg(3056), QStringLiteral("P.[End]"), FindKind::Date, QStringLiteral("P.[End]")}},
            0};
}

// Shared by the two period lists so that their fields always fit periodDesign. Like the other
// select lists it ends in a comma, so another column must follow before FROM.
const QString PeriodSelect = QStringLiteral("SELECT P.Period, P.[Start], P.[End], ");

} // namespace

// ---- city -------------------------------------------------------------------

void TfrmPickCity::SetUpColumns()
{
    // Zip is the single column, the key and the one search choice, so what the user sees is also
    // what identifies the row.
    ApplyDesign({Msg(97), Msg(366), QStringLiteral("Zip"), {{QStringLiteral("Zip"), 120}},
                 {{QStringLiteral("Zip"), Msg(3059)}},
                 {{Msg(3059), QStringLiteral("Zip"), FindKind::Text, QStringLiteral("UPPER(Zip)")}}, 0});
}

void TfrmPickCity::SetSQL()
{
    // The false goes with a statement that has no WHERE line, as in the finance rate, state,
    // suburb and terms lists. Adding a WHERE here means looking at this flag too.
    OpenStatement({QStringLiteral("SELECT Zip, "), {QStringLiteral("FROM Area")}, false});
}

// ---- cost centre ----------------------------------------------------------------

void TfrmPickCostCenter::SetUpColumns()
{
    // The search starts on index 1, the description, although CstCtr is the key. Default is shown
    // but is not offered as a choice.
    ApplyDesign({Msg(2), Msg(80), QStringLiteral("CstCtr"),
                 {{QStringLiteral("CstCtr")}, {QStringLiteral("Desc"), 150}, {QStringLiteral("Default"), 16, Centre, Centre}},
                 {{QStringLiteral("CstCtr"), Msg(3004)}, {QStringLiteral("Desc"), Msg(3007)}, {QStringLiteral("Default"), Msg(3195)}},
                 {{Msg(3004), QStringLiteral("CstCtr"), FindKind::Text, QStringLiteral("UPPER(CstCtr)")},
                  {Msg(3007), QStringLiteral("[Desc]"), FindKind::Text, QStringLiteral("UPPER([Desc])")}},
                 1});
}

void TfrmPickCostCenter::SetSQL()
{
    // Desc and Default are words of SQL itself and must stay in brackets. The neutral WHERE 0=0
    // gives later conditions a place to attach with AND.
    OpenStatement({QStringLiteral("SELECT CstCtr, [Desc], [Default], "),
                   {QStringLiteral("FROM CstCtr"), QStringLiteral("WHERE 0=0")}});
}

// ---- EFT batch -------------------------------------------------------------------

TfrmPickEFTBatch::TfrmPickEFTBatch(db::ConnectionPtr conn)
    : TDocPickBase(std::move(conn)), ckbProcessed(new QCheckBox(QStringLiteral("Processed")))
{
    ckbProcessed->setObjectName(QStringLiteral("ckbProcessed"));
    // The box stands for a change of rows, not of columns: SetSQL reads it when it builds the
    // statement.
    AddFilterBox(ckbProcessed);
}

void TfrmPickEFTBatch::SetUpColumns()
{
    // Headings are matched to columns by field name, so the different order of the two lists does
    // no harm. Posted is searched as a date here. The starting choice 1 is the description, which
    // comes from the joined batch table p.
    ApplyDesign({Msg(215), Msg(311), QStringLiteral("Batch"),
                 {{QStringLiteral("Batch"), 0, Right},
                  {QStringLiteral("Desc"), 150},
                  {QStringLiteral("Posted"), 0, Centre},
                  {QStringLiteral("Total"), 0, {}, Right},
                  {QStringLiteral("Processed"), 16, Centre}},
                 {{QStringLiteral("Batch"), Msg(3079)},
                  {QStringLiteral("Posted"), Msg(3209)},
                  {QStringLiteral("Total"), Msg(3023)},
                  {QStringLiteral("Desc"), Msg(3007)},
                  {QStringLiteral("Processed"), QStringLiteral("P")}},
                 {{Msg(3079), QStringLiteral("e.Batch"), FindKind::Text, QStringLiteral("UPPER(e.Batch)")},
                  {Msg(3007), QStringLiteral("p.[Desc]"), FindKind::Text, QStringLiteral("UPPER(p.[Desc])")},
                  {Msg(3209), QStringLiteral("e.Posted"), FindKind::Date, QStringLiteral("e.Posted")}},
                 1});
    SetFieldFormat(QStringLiteral("Total"), PriceFormat);
}

// Adds up the detail lines of a batch into one row. The flag is grouped through the same IFNULL as
// it is selected, so null and false details fall together: amounts of 100 with null and 50 with
// false give one row of 150. A batch with both processed and unprocessed details gives two rows,
// each with its own total.
void TfrmPickEFTBatch::SetSQL()
{
    // Posting leaves Processed empty: an empty flag is a batch not yet exported.
    PickStatement st{QStringLiteral("SELECT e.Batch, p.[Desc], e.Posted, SUM(e.Amount) Total, "
                                    "IFNULL(e.Processed, FALSE) Processed, "),
                     {QStringLiteral("FROM EFTDetails e INNER JOIN PstdGLBatch p ON e.Batch = p.Batch"),
                      QStringLiteral("WHERE 0=0")},
                     true,
                     QStringLiteral("GROUP BY e.Batch, e.Posted, IFNULL(e.Processed, FALSE), p.[Desc]")};
    // Unticked, the list holds unprocessed batches. Ticked, the condition is left out, so
    // processed batches are added to the others and do not replace them. The line goes into the
    // part before GROUP BY, because it filters details and not totals.
    if (!ckbProcessed->isChecked())
        st.from << QStringLiteral("AND IFNULL(e.Processed, FALSE) = FALSE");
    OpenStatement(st);
}

// ---- entity ----------------------------------------------------------------------

void TfrmPickEntity::SetUpColumns()
{
    // OEDefault is shown under the general heading for defaults, message 3195, which the cost
    // centre and terms lists use as well. The search starts on the description.
    ApplyDesign({Msg(90), Msg(81), QStringLiteral("Entity"),
                 {{QStringLiteral("Entity")}, {QStringLiteral("Desc"), 150}, {QStringLiteral("OEDefault"), 16, Centre, Centre}},
                 {{QStringLiteral("Entity"), Msg(3006)}, {QStringLiteral("Desc"), Msg(3007)}, {QStringLiteral("OEDefault"), Msg(3195)}},
                 {{Msg(3006), QStringLiteral("E.Entity"), FindKind::Text, QStringLiteral("UPPER(E.Entity)")},
                  {Msg(3007), QStringLiteral("E.[Desc]"), FindKind::Text, QStringLiteral("UPPER(E.[Desc])")}},
                 1});
}

void TfrmPickEntity::SetSQL()
{
    // The alias E must stay, since the choices above refer to E.Entity and E.[Desc].
    OpenStatement({QStringLiteral("SELECT E.Entity, E.[Desc], E.OEDefault, "),
                   {QStringLiteral("FROM Entity E"), QStringLiteral("WHERE 0=0")}});
}

// ---- finance rate ----------------------------------------------------------------

void TfrmPickFinance::SetUpColumns()
{
    // Key identifies the row but is not a column, so the user sees just the name and the
    // percentage. The name is the one search choice.
    ApplyDesign({Msg(406), Msg(407), QStringLiteral("Key"),
                 {{QStringLiteral("Name"), 150}, {QStringLiteral("Percent"), 0, {}, Right}},
                 {{QStringLiteral("Name"), Msg(3192)}, {QStringLiteral("Percent"), Msg(3194)}},
                 {{Msg(3192), QStringLiteral("Name"), FindKind::Text, QStringLiteral("UPPER(Name)")}},
                 0});
    SetFieldFormat(QStringLiteral("Percent"), QStringLiteral("0.00"));
}

void TfrmPickFinance::SetSQL()
{
    // Key has to stay in the SELECT although the grid does not show it, because GetFinanceKey
    // reads it from the current row.
    OpenStatement({QStringLiteral("SELECT [Key], Name, [Percent], "), {QStringLiteral("FROM FinanceRates")}, false});
}

int TfrmPickFinance::GetFinanceKey() const
{
    // The key is read as a floating-point number, so it is rounded and not cut off: 2.9999999
    // becomes 3, where a plain conversion to int would give 2.
    return qRound(qryList_->fieldByName(QStringLiteral("Key")).asFloat());
}

// ---- GST rate --------------------------------------------------------------------

void TfrmPickGSTRate::SetUpColumns()
{
    // The ID is the key, and the search starts on the tax description at index 1. Rate is shown
    // with the price format but cannot be searched.
    ApplyDesign({Msg(258), Msg(260), QStringLiteral("ID"),
                 {{QStringLiteral("ID")}, {QStringLiteral("TaxDesc")}, {QStringLiteral("Rate"), 0, {}, Right}},
                 {{QStringLiteral("ID"), Msg(3127)}, {QStringLiteral("TaxDesc"), Msg(3128)}, {QStringLiteral("Rate"), Msg(3129)}},
                 {{Msg(3127), QStringLiteral("g.ID"), FindKind::Text, QStringLiteral("UPPER(g.ID)")},
                  {Msg(3128), QStringLiteral("g.TaxDesc"), FindKind::Text, QStringLiteral("UPPER(g.TaxDesc)")}},
                 1});
    SetFieldFormat(QStringLiteral("Rate"), PriceFormat);
}

void TfrmPickGSTRate::SetSQL()
{
    // The alias g is the one the search choices use, so it has to match them.
    OpenStatement({QStringLiteral("SELECT g.ID, g.TaxDesc, g.Rate, "), {QStringLiteral("FROM GSTRates g"), QStringLiteral("WHERE 0=0")}});
}

// ---- periods ---------------------------------------------------------------------

TfrmPickPeriods::TfrmPickPeriods(db::ConnectionPtr conn, PeriodScope scope) : TDocPickBase(std::move(conn)), scope_(scope)
{
}

void TfrmPickPeriods::SetUpColumns()
{
    // Uses the shared design with its own captions; the statement below therefore has to deliver
    // Period, Start and End.
    ApplyDesign(periodDesign(Msg(153), Msg(214)));
}

// With OpenOnly the closed periods are filtered out; any other scope adds no condition and lists
// them all. WHERE 0=0 lets the extra line begin with AND in the one case and be missing in the
// other.
void TfrmPickPeriods::SetSQL()
{
    PickStatement st{PeriodSelect, {QStringLiteral("FROM Periods P"), QStringLiteral("WHERE 0=0")}};
    // A period is open while Closed is empty, whether null or blank.
    if (scope_ == PeriodScope::OpenOnly)
        st.from << QStringLiteral("AND (P.Closed IS NULL OR P.Closed = '')");
    OpenStatement(st);
}

// ---- posted batch ----------------------------------------------------------------

void TfrmPickPostedBatch::SetUpColumns()
{
    // The four choices follow the order batch, period, description, source, and the search starts
    // on the batch. Total is shown only, so it has no entry among them.
    ApplyDesign({QStringLiteral("Posted Batch"), QStringLiteral("Posted Batchs"), QStringLiteral("Batch"),
                 {{QStringLiteral("Batch"), 0, Right},
                  {QStringLiteral("Period"), 0, Right},
                  {QStringLiteral("Desc"), 150},
                  {QStringLiteral("Source")},
                  {QStringLiteral("Total"), 0, {}, Right}},
                 {{QStringLiteral("Batch"), Msg(3079)},
                  {QStringLiteral("Period"), Msg(3054)},
                  {QStringLiteral("Desc"), Msg(3007)},
                  {QStringLiteral("Source"), Msg(3139)},
                  {QStringLiteral("Total"), Msg(3023)}},
                 {{Msg(3079), QStringLiteral("P.[Batch]"), FindKind::Text, QStringLiteral("UPPER(P.[Batch])")},
                  {Msg(3054), QStringLiteral("P.Period"), FindKind::Text, QStringLiteral("UPPER(P.[Period])")},
                  {Msg(3007), QStringLiteral("P.[Desc]"), FindKind::Text, QStringLiteral("UPPER(P.[Desc])")},
                  {Msg(3139), QStringLiteral("P.Source"), FindKind::Text, QStringLiteral("UPPER(P.[Source])")}},
                 0});
    SetFieldFormat(QStringLiteral("Total"), PriceFormat);
}

void TfrmPickPostedBatch::SetSQL()
{
    // Reads PstdGLBatch alone, where a batch has its total stored, so there is nothing to sum or
    // group here.
    OpenStatement({QStringLiteral("SELECT P.[Batch], P.Period, P.[Desc], P.Source, P.Total, "),
                   {QStringLiteral("FROM PstdGLBatch P"), QStringLiteral("WHERE 0=0")}});
}

// ---- posted cheque batch ---------------------------------------------------------

void TfrmPickPostedChequeBatch::SetUpColumns()
{
    // The period is shown but is not a search choice, so index 2 is the description and not the
    // period.
    ApplyDesign({Msg(215), Msg(311), QStringLiteral("Batch"),
                 {{QStringLiteral("Batch"), 0, Right},
                  {QStringLiteral("Date"), 0, Centre},
                  {QStringLiteral("Period")},
                  {QStringLiteral("Desc"), 120},
                  {QStringLiteral("Total"), 0, {}, Right}},
                 {{QStringLiteral("Batch"), Msg(3079)},
                  {QStringLiteral("Date"), Msg(3002)},
                  {QStringLiteral("Period"), Msg(3054)},
                  {QStringLiteral("Desc"), Msg(3007)},
                  {QStringLiteral("Total"), Msg(3023)}},
                 {{Msg(3079), QStringLiteral("p.Batch"), FindKind::Text, QStringLiteral("UPPER(p.Batch)")},
                  {Msg(3002), QStringLiteral("g.[Date]"), FindKind::Date, QStringLiteral("g.[Date]")},
                  {Msg(3007), QStringLiteral("p.[Desc]"), FindKind::Text, QStringLiteral("UPPER(p.[Desc])")}},
                 2});
    SetFieldFormat(QStringLiteral("Total"), PriceFormat);
}

void TfrmPickPostedChequeBatch::SetSQL()
{
    // The joins pair each ledger row of a batch with each of its AP rows: 3 of the one and 2 of
    // the other make 6. Grouping by every selected column folds equal rows into one. Total is
    // taken from the batch record and not summed, so the pairing does not inflate it. A batch
    // whose ledger rows carry two dates still appears twice.
    OpenStatement({QStringLiteral("SELECT p.Batch, g.[Date], g.Period, p.[Desc], p.Total, "),
                   {QStringLiteral("FROM GL g"), QStringLiteral("INNER JOIN AP a ON g.Batch = a.Batch"),
                    QStringLiteral("  INNER JOIN PstdGLBatch p ON g.Batch = p.Batch"), QStringLiteral("WHERE g.Source = 'AP'"),
                    QStringLiteral("AND a.Type = 'PA'")},
                   true,
                   QStringLiteral("GROUP BY p.Batch, g.[Date], g.Period, p.[Desc], p.Total")});
}

// ---- state, suburb, terms ------------------------------------------------------

void TfrmPickState::SetUpColumns()
{
    // State is the column, the key and the one choice, in the same pattern as the Zip and suburb
    // lists.
    ApplyDesign({Msg(448), Msg(449), QStringLiteral("State"), {{QStringLiteral("State"), 50}},
                 {{QStringLiteral("State"), Msg(3223)}},
                 {{Msg(3223), QStringLiteral("State"), FindKind::Text, QStringLiteral("UPPER(State)")}}, 0});
}

void TfrmPickState::SetSQL()
{
    // The table and its column have the same name; the first State is the field, the second the
    // table.
    OpenStatement({QStringLiteral("SELECT State, "), {QStringLiteral("FROM State")}, false});
}

void TfrmPickSuburb::SetUpColumns()
{
    // The suburb name itself is the key, so the caller gets the text shown in the list.
    ApplyDesign({Msg(96), Msg(364), QStringLiteral("Suburb"), {{QStringLiteral("Suburb"), 150}},
                 {{QStringLiteral("Suburb"), Msg(3200)}},
                 {{Msg(3200), QStringLiteral("Suburb"), FindKind::Text, QStringLiteral("UPPER(Suburb)")}}, 0});
}

void TfrmPickSuburb::SetSQL()
{
    OpenStatement({QStringLiteral("SELECT Suburb, "), {QStringLiteral("FROM Suburb")}, false});
}

void TfrmPickTerms::SetUpColumns()
{
    // Terms are identified by their description, so the key handed back is the text the user sees.
    // Default is shown as a mark and cannot be searched.
    ApplyDesign({Msg(67), Msg(67), QStringLiteral("Desc"),
                 {{QStringLiteral("Desc"), 150}, {QStringLiteral("Default"), 16, Centre}},
                 {{QStringLiteral("Desc"), Msg(3007)}, {QStringLiteral("Default"), Msg(3195)}},
                 {{Msg(3007), QStringLiteral("[Desc]"), FindKind::Text, QStringLiteral("UPPER([Desc])")}}, 0});
}

void TfrmPickTerms::SetSQL()
{
    // Both fields are bracketed because their names are SQL words. There is no WHERE line, hence
    // the false.
    OpenStatement({QStringLiteral("SELECT [Desc], [Default], "), {QStringLiteral("FROM Terms")}, false});
}

// ---- used period year ------------------------------------------------------------

void TfrmPickUsedPeriod::SetUpColumns()
{
    // There are no search choices, so the list has no order to choose. The year heading is literal
    // text, not a numbered message.
    ApplyDesign({QStringLiteral("Year"), QStringLiteral("Years"), QStringLiteral("Year"),
                 {{QStringLiteral("Year"), 80, Right}}, {{QStringLiteral("Year"), QStringLiteral("Year")}}, {}, 0});
}

void TfrmPickUsedPeriod::SetSQL()
{
    // Goes past OpenStatement, as this list has no choices and brings a fixed ORDER BY of its own.
    // The query is closed before its text is replaced and opened again afterwards; those steps
    // have to stay in this order.
    qryList_->close();
    // Takes the first four characters of RealPeriod as the year. Twelve periods that begin with
    // 2024 give twelve equal values, which DISTINCT reduces to one row.
    qryList_->setSql(QStringList{QStringLiteral("SELECT DISTINCT SUBSTRING(RealPeriod, 1, 4) [Year]"),
                                 QStringLiteral("FROM Periods"), QStringLiteral("ORDER BY [Year]")});
    qryList_->open();
}

// ---- AP aging history period -----------------------------------------------------

void TfrmPickAPAgeHist::SetUpColumns()
{
    // The same columns and choices as the period list, with literal captions.
    ApplyDesign(periodDesign(QStringLiteral("Aging History Period"), QStringLiteral("Aging History Periods")));
}

void TfrmPickAPAgeHist::SetSQL()
{
    // The inner join leaves out periods without aging history. A period comes up once for each of
    // its history rows, and the GROUP BY folds these into one. Closed is not tested, so closed
    // periods are listed too.
    OpenStatement({PeriodSelect,
                   {QStringLiteral("FROM Periods P INNER JOIN APAgeHist H ON P.Period = H.Period"), QStringLiteral("WHERE 0=0")},
                   true,
                   QStringLiteral("GROUP BY P.Period, P.[Start], P.[End]")});
}

// ---- calls -----------------------------------------------------------------------

bool CallPickCity(const db::ConnectionPtr &conn, QString &city)
{
    return pickText<TfrmPickCity>(city, &TfrmPickCity::GetCity, conn);
}

bool CallPickCostCenter(const db::ConnectionPtr &conn, QString &costCenter)
{
    return pickText<TfrmPickCostCenter>(costCenter, &TfrmPickCostCenter::GetCostCenter, conn);
}

bool CallEFTBatchPick(const db::ConnectionPtr &conn, QString &batch)
{
    return pickText<TfrmPickEFTBatch>(batch, &TfrmPickEFTBatch::GetBatchNo, conn);
}

bool CallPickEntity(const db::ConnectionPtr &conn, QString &entity)
{
    return pickText<TfrmPickEntity>(entity, &TfrmPickEntity::GetEntity, conn);
}

QString CallPickEntity(const db::ConnectionPtr &conn)
{
    QString entity;
    // The bool answer is dropped in this variant. The local string starts empty, so an empty
    // result stands for no pick; a caller who needs to tell the cases apart uses the variant with
    // the reference.
    CallPickEntity(conn, entity);
    return entity;
}

bool CallPickFinanceRate(const db::ConnectionPtr &conn, int &key)
{
    // Goes through runPick because the key is an int and not text. The variable is written only
    // inside this function, so if it is not run the caller's earlier value stays.
    return runPick<TfrmPickFinance>([&](const TfrmPickFinance &f) { key = f.GetFinanceKey(); }, conn);
}

bool CallPickGSTRate(const db::ConnectionPtr &conn, QString &id)
{
    return pickText<TfrmPickGSTRate>(id, &TfrmPickGSTRate::GetGSTRate, conn);
}

bool CallPickPeriod(const db::ConnectionPtr &conn, PeriodScope scope, QString &period)
{
    // The scope is passed on to the form's constructor, and SetSQL later reads it from there to
    // decide on the closed periods.
    return pickText<TfrmPickPeriods>(period, &TfrmPickPeriods::GetPeriod, conn, scope);
}

bool CallPickPostedBatch(const db::ConnectionPtr &conn, QString &batch)
{
    return pickText<TfrmPickPostedBatch>(batch, &TfrmPickPostedBatch::GetBatch, conn);
}

bool CallPickPostedChequeBatch(const db::ConnectionPtr &conn, QString &batch)
{
    return pickText<TfrmPickPostedChequeBatch>(batch, &TfrmPickPostedChequeBatch::GetBatch, conn);
}

bool CallPickState(const db::ConnectionPtr &conn, QString &state)
{
    return pickText<TfrmPickState>(state, &TfrmPickState::GetState, conn);
}

bool CallPickSuburb(const db::ConnectionPtr &conn, QString &suburb)
{
    return pickText<TfrmPickSuburb>(suburb, &TfrmPickSuburb::GetSuburb, conn);
}

bool CallPickTerms(const db::ConnectionPtr &conn, QString &terms)
{
    return pickText<TfrmPickTerms>(terms, &TfrmPickTerms::GetTerms, conn);
}

bool CallPickUsedPeriodYear(const db::ConnectionPtr &conn, QString &year)
{
    // The year is handed back as text, since it is cut out of a string in the statement.
    return pickText<TfrmPickUsedPeriod>(year, &TfrmPickUsedPeriod::GetYear, conn);
}

bool CallAPAgeHistPeriodPick(const db::ConnectionPtr &conn, QString &period)
{
    // Assigns the period in a function of its own instead of through pickText; the bool answer is
    // that of runPick.
    return runPick<TfrmPickAPAgeHist>([&](const TfrmPickAPAgeHist &f) { period = f.GetPeriod(); }, conn);
}

} // namespace zarn::picklists

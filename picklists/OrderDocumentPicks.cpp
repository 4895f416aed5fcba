/*
 * Lets the user pick order documents, or jobs connected with them, from lists read out of the
 * database. The forms supply columns, search choices and SQL through SetUpColumns() and SetSQL(),
 * and their getters read the chosen row. The document forms share documentDesign(), jobChoice()
 * and its neighbours, and documentStatement(), so field names, SQL aliases and choice positions
 * must stay in step. Callers use the functions at the end, which run a form through runPick() or
 * pickText() and copy its result only after OK.
 */
#include "zarn/picklists/OrderDocumentPicks.h"

#include "PickCall.h"
#include "PickHelpers.h"

namespace zarn::picklists {

namespace {

// Links each option to the Boolean column that stores it. documentStatement() walks this table for
// both the required and the excluded options, so an option without a row here has no effect on the
// list.
const struct {
    TOEDocOption option;
    const char *column;
} OptionFlags[] = {
    {TOEDocOption::ooWastagePosted, "O.StockReturned"},
    {TOEDocOption::ooInternal, "O.Internal"},
    {TOEDocOption::ooStockTrans, "O.StockTrans"},
    {TOEDocOption::ooPosted, "o.Posted"},
};

// Every document list shows the same columns; with a customer given the
// customer's own columns go.
PickDesign documentDesign(bool customerColumns, const QList<PickChoice> &choices, int start, bool ticks)
{
    QList<PickColumn> columns{{QStringLiteral("Type"), 0, Centre}};
    if (customerColumns)
        columns << PickColumn{QStringLiteral("ID"), 0, Right} << PickColumn{QStringLiteral("Company")};
    columns << PickColumn{QStringLiteral("JobNo"), 0, Right} << PickColumn{QStringLiteral("Desc")}
            << PickColumn{QStringLiteral("Number"), 0, Right} << PickColumn{QStringLiteral("Total"), 0, {}, Right}
            << PickColumn{QStringLiteral("Date"), 0, Centre} << PickColumn{QStringLiteral("Posted"), 16, Centre};
    if (ticks)
        columns << PickColumn{QStringLiteral("Ticked"), 16, Centre, Centre};
    // Labels are keyed by field name, so ID and Company are listed here even when those columns
    // are not shown. `start` is an index into `choices` and has to match the list the caller
    // passes.
    return {Msg(575),
            Msg(94),
            QStringLiteral("Number"),
            columns,
            {{QStringLiteral("Type"), Msg(3147)},
             {QStringLiteral("ID"), Msg(3026)},
             {QStringLiteral("Company"), Msg(3027)},
             {QStringLiteral("JobNo"), Msg(3000)},
             {QStringLiteral("Desc"), Msg(3001)},
             {QStringLiteral("Number"), Msg(3021)},
             {QStringLiteral("Total"), Msg(3023)},
             {QStringLiteral("Date"), Msg(3002)},
             {QStringLiteral("Posted"), Msg(3072)}},
            choices,
            start};
}

// The shared choices reach their columns through the aliases O and J, so a statement used with
// them must declare both, as documentStatement() does. Sorting on UPPER() keeps upper and lower
// case together.
PickChoice jobChoice() { return Choice(3000, "O.JobNo", "UPPER(O.JobNo)"); }
PickChoice descChoice() { return Choice(3001, "J.[Desc]", "UPPER(J.[Desc])"); }
PickChoice numberChoice() { return Choice(3021, "O.Number", "UPPER(O.Number)"); }
PickChoice dateChoice() { return Choice(3002, "O.[Date]", "O.[Date]", FindKind::Date); }

// Company, type, job, job description, number and date; with a customer the
// company is left out. Both start on the number.
QList<PickChoice> orderDocumentChoices(bool byCustomer)
{
    QList<PickChoice> choices{Choice(3147, "O.Type", "UPPER(O.Type)"), jobChoice(), descChoice(), numberChoice(),
                              dateChoice()};
    // Putting Company first shifts the others by one: Number is at index 3 without it and at 4
    // with it. The forms pass those indexes as the starting choice, so a change in this order
    // means changing them too.
    if (!byCustomer)
        choices.prepend(Choice(3027, "C.Company", "UPPER(C.Company)"));
    return choices;
}

PickStatement documentStatement()
{
    // The select list ends in a comma because BuildPickSql() appends the sort expression directly
    // after it. Without IFNULL, a document with a subtotal of 100 and a null tax would get a null
    // Total instead of 100. The inner joins leave out documents whose customer or job has no
    // record.
    return {QStringLiteral("SELECT O.Type, O.ID, C.Company, O.JobNo, J.[Desc], O.Number, "
                           "IFNULL(O.SubTotal, 0) + IFNULL(O.FedTax, 0) Total, O.[Date], O.Posted, "),
            {QStringLiteral("FROM OE O INNER JOIN Cust C ON O.ID = C.ID INNER JOIN Jobs J ON O.JobNo = J.JobNo")}};
}

// The documents of the types (of the customer, when one is given) whose flags
// are as asked.
PickStatement documentStatement(const QString &custID, TDocTypes types, TOEDocOptions must, TOEDocOptions mustNot)
{
    PickStatement st = documentStatement();
    // Always true, so that the conditions added from here on can start with AND, whichever of them
    // comes first.
    st.from << QStringLiteral("WHERE 0=0");
    QStringList letters;
    types.forEach([&](int code) {
        const QString letter = sDocType(TDocType(code));
        if (letter.isEmpty())
            return;
        // The parameter is named after the type's code: code 4 gives :T4, bound to that type's
        // letter. Codes 4 and 7 together end up as O.Type IN (:T4, :T7).
        const QString name = QStringLiteral("T%1").arg(code);
        letters << QLatin1Char(':') + name;
        st.params.insert(name, letter);
    });
    // No type asked for: no document qualifies.
    st.from << (letters.isEmpty() ? QStringLiteral("AND 1 = 0")
                                  : QStringLiteral("AND O.Type IN (%1)").arg(letters.join(QStringLiteral(", "))));
    if (!custID.trimmed().isEmpty())
        BindEquals(st, QStringLiteral("o.ID"), QStringLiteral("CustID"), custID);
    // The conditions are joined with AND, so an option present in both sets gives contradictory
    // lines and an empty list.
    for (const auto &f : OptionFlags)
        if (must.contains(f.option))
            st.from << FlagLine(QLatin1String(f.column), true);
    for (const auto &f : OptionFlags)
        if (mustNot.contains(f.option))
            st.from << FlagLine(QLatin1String(f.column), false);
    return st;
}

} // namespace

// ---- one document ---------------------------------------------------------------

TfrmPickOEDoc::TfrmPickOEDoc(db::ConnectionPtr conn, const QString &custID, TDocTypes docTypes,
                             TOEDocOptions mustOpts, TOEDocOptions notOpts)
    : TDocPickBase(std::move(conn)), custID_(custID), docTypes_(docTypes), must_(mustOpts), not_(notOpts)
{
    setObjectName(QStringLiteral("TfrmPickOEDoc"));
}

void TfrmPickOEDoc::ApplyDocumentDesign(const QList<PickChoice> &choices, int start)
{
    // A customer of blanks lists every customer's documents, without the columns.
    ApplyDesign(documentDesign(custID_.isEmpty(), choices, start, false));
    SetFieldFormat(QStringLiteral("Total"), PriceFormat);
}

void TfrmPickOEDoc::SetUpColumns()
{
    // Blanks count as no customer here, while the columns depend on custID_ being strictly empty.
    // For an ID of two blanks byCustomer is false, so Company can still be searched and Number is
    // at index 4.
    const bool byCustomer = !custID_.trimmed().isEmpty();
    ApplyDocumentDesign(orderDocumentChoices(byCustomer), byCustomer ? 3 : 4);
}

void TfrmPickOEDoc::SetSQL()
{
    OpenStatement(documentStatement(custID_, docTypes_, must_, not_));
}

QString TfrmPickOEDoc::GetDocumentNo() const
{
    return FieldText(QStringLiteral("Number"));
}

TDocType TfrmPickOEDoc::GetDocumentType() const
{
    // Turns the stored letter back into a document type, the reverse of sDocType() in
    // documentStatement().
    return GetDocType(FieldText(QStringLiteral("Type")));
}

// ---- a member quote of a quote group --------------------------------------------

TfrmPickOEMemberOfGroup::TfrmPickOEMemberOfGroup(db::ConnectionPtr conn, const QString &customer, const QString &parent)
    : TfrmPickOEDoc(std::move(conn), customer, TDocTypes{dtGroupQuote}, {}, {}), parent_(parent)
{
    setObjectName(QStringLiteral("TfrmPickOEMemberOfGroup"));
}

void TfrmPickOEMemberOfGroup::SetUpColumns()
{
    // Type is not offered because SetSQL() fixes it to 'M' for every row. Number is at index 2 of
    // this shorter list.
    ApplyDocumentDesign({jobChoice(), descChoice(), numberChoice(), dateChoice()}, 2);
}

void TfrmPickOEMemberOfGroup::SetSQL()
{
    // Starts from the bare statement, so the docTypes_, must_ and not_ of the base class play no
    // part. The extra join has to come before WHERE, and the BindEquals() lines after it because
    // they begin with AND.
    PickStatement st = documentStatement();
    st.from << QStringLiteral("  INNER JOIN OEQuoteGrps G ON G.Quote = O.Number AND g.QuoteType = o.Type")
            << QStringLiteral("WHERE O.Type = 'M'");
    // Both keys are bound even when empty; unlike in documentStatement(), an empty customer does
    // not widen the list.
    BindEquals(st, QStringLiteral("G.Customer"), QStringLiteral("Customer"), custID_);
    BindEquals(st, QStringLiteral("G.Parent"), QStringLiteral("Parent"), parent_);
    st.from << QStringLiteral("AND g.ParentType = 'G'");
    OpenStatement(st);
}

// ---- several documents ----------------------------------------------------------

TfrmPickMultiOEDocs::TfrmPickMultiOEDocs(db::ConnectionPtr conn, const QString &custID, TDocType docType,
                                         TOEDocOptions mustOpts, TOEDocOptions notOpts)
    : TDocPickMultiBase(std::move(conn)), custID_(custID), docType_(docType), must_(mustOpts), not_(notOpts)
{
    setObjectName(QStringLiteral("TfrmPickMultiOEDocs"));
}

void TfrmPickMultiOEDocs::SetUpColumns()
{
    const bool byCustomer = !custID_.trimmed().isEmpty();
    ApplyDesign(documentDesign(custID_.isEmpty(), orderDocumentChoices(byCustomer), byCustomer ? 3 : 4, true));
    SetFieldFormat(QStringLiteral("Total"), PriceFormat);
}

void TfrmPickMultiOEDocs::SetSQL()
{
    OpenStatement(documentStatement(custID_, TDocTypes{docType_}, must_, not_));
}

void TfrmPickMultiOEDocs::DocNumbers(QStringList &list)
{
    // Only an empty list is filled; if the caller passes one with numbers in it, no ticked ones
    // are added.
    if (list.isEmpty())
        AddTickedKeys(QStringLiteral("Number"), list);
}

// ---- a job with its documents ---------------------------------------------------

TfrmPickOEJob::TfrmPickOEJob(db::ConnectionPtr conn) : TDocPickBase(std::move(conn))
{
    setObjectName(QStringLiteral("TfrmPickOEJob"));
}

void TfrmPickOEJob::SetUpColumns()
{
    ApplyDesign({Msg(152), Msg(426), QStringLiteral("JobNo"),
                 {{QStringLiteral("JobNo"), 0, Right},
                  {QStringLiteral("Desc")},
                  {QStringLiteral("Type"), 16, Centre},
                  {QStringLiteral("Number"), 0, Right}},
                 {{QStringLiteral("JobNo"), Msg(3000)},
                  {QStringLiteral("Desc"), Msg(3001)},
                  {QStringLiteral("Type"), Msg(3147)},
                  {QStringLiteral("Number"), Msg(3021)}},
                 {Choice(3000, "j.JobNo", "UPPER(j.JobNo)"), Choice(3001, "j.[Desc]", "UPPER(j.[Desc])"),
                  Choice(3022, "o.Type", "UPPER(o.Type)"), Choice(3021, "o.Number", "UPPER(o.Number)")},
                 1});
}

void TfrmPickOEJob::SetSQL()
{
    // The outer join keeps jobs that have no documents, with Type and Number null. A job with
    // three documents takes three rows.
    OpenStatement({QStringLiteral("SELECT j.JobNo, j.[Desc], o.Type, o.Number, "),
                   {QStringLiteral("FROM Jobs j LEFT OUTER JOIN OE o ON (j.JobNo = o.JobNo)"), QStringLiteral("WHERE 0=0")}});
}

QString TfrmPickOEJob::GetJobNo() const
{
    return FieldText(QStringLiteral("JobNo"));
}

// ---- the jobs a vendor supplied ------------------------------------------------

TfrmPickJobNo::TfrmPickJobNo(db::ConnectionPtr conn, const QString &vendor)
    : TDocPickBase(std::move(conn)), vendor_(vendor)
{
    setObjectName(QStringLiteral("TfrmPickJobNo"));
    SetShowIfEmpty(true);
}

void TfrmPickJobNo::SetUpColumns()
{
    ApplyDesign({Msg(152), Msg(426), QStringLiteral("JobNo"),
                 {{QStringLiteral("ID"), 0, Right},
                  {QStringLiteral("Company")},
                  {QStringLiteral("Number"), 0, Right},
                  {QStringLiteral("JobNo"), 0, Right},
                  {QStringLiteral("Type"), 16, Centre},
                  {QStringLiteral("Desc")}},
                 {{QStringLiteral("ID"), Msg(3026)},
                  {QStringLiteral("Company"), Msg(3027)},
                  {QStringLiteral("Number"), Msg(3021)},
                  {QStringLiteral("JobNo"), Msg(3000)},
                  {QStringLiteral("Type"), Msg(3147)},
                  {QStringLiteral("Desc"), Msg(3001)}},
                 {Choice(3026, "C.ID", "UPPER(C.ID)"), Choice(3027, "C.Company", "UPPER(C.Company)"),
                  Choice(3021, "O.Number", "UPPER(O.Number)"), Choice(3000, "J.JobNo", "UPPER(J.JobNo)"),
                  Choice(3001, "J.[Desc]", "UPPER(J.[Desc])")},
                 1});
}

void TfrmPickJobNo::SetSQL()
{
    // An order with three detail lines from the vendor would match three times; DISTINCT reduces
    // them to one row. That works because the sort choices of this form are built from selected
    // columns, so SortFld does not split equal rows. The join needs Type as well as Number, or
    // lines of another document type with the same number would match.
    PickStatement st(QStringLiteral("SELECT DISTINCT C.ID, C.Company, O.Number, O.Type, J.JobNo, J.[Desc], "),
                     {QStringLiteral("FROM OE O INNER JOIN OEDet D ON (O.Number = D.Number AND O.Type = D.Type)"),
                      QStringLiteral("  INNER JOIN Cust C ON O.ID = C.ID"),
                      QStringLiteral("  INNER JOIN Jobs J ON O.JobNo = J.JobNo"),
                      QStringLiteral("WHERE D.ParentVend = :Vendor"), QStringLiteral("AND O.Type IN ('I', 'O')")});
    // Bound by hand because this condition opens the WHERE clause, while BindEquals() writes a
    // line starting with AND.
    st.params.insert(QStringLiteral("Vendor"), vendor_);
    OpenStatement(st);
}

QString TfrmPickJobNo::GetJobNo() const
{
    return FieldText(QStringLiteral("JobNo"));
}

// ---- calls ----------------------------------------------------------------------

bool CallPickOEDoc(const db::ConnectionPtr &conn, const QString &custID, TDocTypes docTypes, TOEDocOptions mustOpts,
                   TOEDocOptions notOpts, QString &number, TDocType &docType)
{
    // Emptied before the form opens, so a cancelled pick leaves no old number behind; docType is
    // written only on OK.
    number.clear();
    return runPick<TfrmPickOEDoc>(
        [&](const TfrmPickOEDoc &f) {
            number = f.GetDocumentNo();
            docType = f.GetDocumentType();
        },
        conn, custID, docTypes, mustOpts, notOpts);
}

bool CallPickOEDoc(const db::ConnectionPtr &conn, TDocTypes docTypes, TOEDocOptions mustOpts, TOEDocOptions notOpts,
                   QString &number, TDocType &docType)
{
    return CallPickOEDoc(conn, QString(), docTypes, mustOpts, notOpts, number, docType);
}

bool CallPickMultiOEDocs(const db::ConnectionPtr &conn, const QString &custID, TDocType docType,
                         TOEDocOptions mustOpts, TOEDocOptions notOpts, QStringList *list)
{
    return runPick<TfrmPickMultiOEDocs>(
        [&](TfrmPickMultiOEDocs &f) {
            // Without a list the form still runs, and only the return value tells whether OK was
            // chosen.
            if (list)
                f.DocNumbers(*list);
        },
        conn, custID, docType, mustOpts, notOpts);
}

bool CallPickMultiOEDocs(const db::ConnectionPtr &conn, TDocType docType, TOEDocOptions mustOpts,
                         TOEDocOptions notOpts, QStringList *list)
{
    return CallPickMultiOEDocs(conn, QString(), docType, mustOpts, notOpts, list);
}

bool CallPickOEMemberOfGroup(const db::ConnectionPtr &conn, const QString &customer, const QString &parent,
                             QString &number)
{
    // GetDocumentNo is inherited, so its address has the base class's member type; it converts
    // because the form type is given explicitly and not deduced.
    return pickText<TfrmPickOEMemberOfGroup>(number, &TfrmPickOEMemberOfGroup::GetDocumentNo, conn, customer, parent);
}

bool CallPickOEJob(const db::ConnectionPtr &conn, QString &jobNo)
{
    return pickText<TfrmPickOEJob>(jobNo, &TfrmPickOEJob::GetJobNo, conn);
}

bool PickVendorJobNo(const db::ConnectionPtr &conn, const QString &vendor, QString &jobNo)
{
    return pickText<TfrmPickJobNo>(jobNo, &TfrmPickJobNo::GetJobNo, conn, vendor);
}

} // namespace zarn::picklists

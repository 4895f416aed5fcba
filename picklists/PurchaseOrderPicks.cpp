/*
 * Lets a user pick purchase orders, or customers, order documents and extras connected with them,
 * from lists read out of the database. A list is described twice: SetUpColumns gives its captions,
 * columns, headings and search choices, and SetSQL builds the matching statement and opens it. The
 * two halves meet only through field names and table aliases, so a rename in one has to be made in
 * the other. Two sets of order states, those required and those excluded, travel from the call
 * functions through the constructors into stateLines, which turns them into SQL conditions. The
 * call functions at the end run a form and hand back what its getter reads.
 */
#include "zarn/picklists/PurchaseOrderPicks.h"

#include "PickCall.h"
#include "PickHelpers.h"

#include <QCheckBox>

namespace zarn::picklists {

namespace {

// The condition of each state, as it reads when the state must hold. A flag
// that was never set reads as false.
struct StateFlag {
    TPOState state;
    // Carries the alias I, so a statement that takes these lines has to name the table IP as I.
    const char *column;
    bool set; // the state holds when the flag is set
};

// Unposted and posted share one column with opposite values. Requiring poUnposted therefore gives
// the same line as excluding poPosted: both end up as FlagLine("I.Posted", false).
const StateFlag StateFlags[] = {
    {TPOState::poUnposted, "I.Posted", false}, {TPOState::poPosted, "I.Posted", true},
    {TPOState::poReceipted, "I.POReceipt", true}, {TPOState::poClosed, "I.Closed", true},
    {TPOState::poPaid, "I.APDocket", true},     {TPOState::poCancelled, "I.Canceled", true},
};

// The lines of the states that must hold, then of those that must not, in
// the order of the states.
QStringList stateLines(TPOStates must, TPOStates mustNot)
{
    // Two empty sets leave this list empty, and the statement is then not narrowed by state at
    // all.
    QStringList lines;
    for (const StateFlag &f : StateFlags)
        if (must.contains(f.state))
            lines << FlagLine(QLatin1String(f.column), f.set);
    // An excluded state is the required one turned round: poClosed holds when I.Closed is set, so
    // excluding it passes false and asks for orders whose flag is not set.
    for (const StateFlag &f : StateFlags)
        if (mustNot.contains(f.state))
            lines << FlagLine(QLatin1String(f.column), !f.set);
    return lines;
}

// Number, date and vendor, the choices every purchase-order list starts with.
QList<PickChoice> orderChoices(const char *vendor, int vendorLabel)
{
    return {Choice(3035, "I.Number", "UPPER(I.Number)"), Choice(3002, "I.[Date]", "I.[Date]", FindKind::Date),
            Choice(vendorLabel, vendor, "UPPER(V.Company)")};
}

// The choices of the lists that show the order document and the customer.
QList<PickChoice> documentChoices()
{
    // The order counts: number, date, vendor, document number, document type. TfrmPickCustPO cuts
    // this list by position and forms name their starting choice by index, so a new entry belongs
    // at the end, and those cuts need checking with it.
    return orderChoices("V.Company", 3069)
           + QList<PickChoice>{Choice(3021, "I.PONumber", "UPPER(I.PONumber)"), Choice(3147, "I.POType", "UPPER(I.POType)")};
}

// Kept apart from documentChoices because TfrmPickPO puts the job number between the two. It needs
// the table Cust joined as C.
PickChoice customerChoice()
{
    return Choice(3027, "C.Company", "UPPER(C.Company)");
}

// State picture of an order: cancelled, paid, received and open, received
// and closed, posted, or open.
int stateIcon(const db::DataSet &ds)
{
    // Reads by field name from the current row, so the five flags must be in the SELECT even
    // though no grid column shows them.
    auto flag = [&ds](const char *name) { return ds[QLatin1String(name)].asBoolean(); };
    // The tests run from the strongest state down and the first hit wins. An order that is posted,
    // received and also cancelled gets picture 4, not 1 or 5.
    if (flag("Canceled"))
        return 4;
    if (flag("APDocket"))
        return 3;
    // Closed matters only once the order is received: received and closed gives 2, received alone
    // gives 5. A closed order without a receipt falls through to the posted test.
    if (flag("POReceipt"))
        return flag("Closed") ? 2 : 5;
    return flag("Posted") ? 1 : 0;
}

// Kind of an order by its type letter: customer (P), multi-order (M) or stock.
int kindOf(const QString &type)
{
    // Blanks and case are evened out first, so " m " counts as M.
    const QString t = type.trimmed().toUpper();
    // Gives 1 for P and 2 for M. An empty type, or a letter not named here, gives 0.
    return t == QLatin1String("P") ? 1 : t == QLatin1String("M") ? 2 : 0;
}

} // namespace

// ---- any purchase order ---------------------------------------------------------

TfrmPickPO::TfrmPickPO(db::ConnectionPtr conn, TPOStates mustStates, TPOStates notStates, const QString &vendID)
    : TDocPickBase(std::move(conn)), ckbIncGST(FilterBox(QStringLiteral("GST Inc."), QStringLiteral("ckbIncGST"))), must_(mustStates),
      not_(notStates), vendID_(vendID)
{
    setObjectName(QStringLiteral("TfrmPickPO"));
    AddFilterBox(ckbIncGST);
    // The box switches the money column; the list stays as it is.
    disconnect(ckbIncGST, &QCheckBox::clicked, this, nullptr);
    // Connected after the disconnect above, which removes every link from this signal to the form
    // made up to then. In the other order this connection would be dropped too, and the box would
    // do nothing.
    connect(ckbIncGST, &QCheckBox::clicked, this, &TfrmPickPO::ckbIncGSTClick);
    // The switcher changes the column list and passes the result back through this callback, so
    // the form's own SetColumns stays the one place where the grid is laid out.
    costColumn_ = new TSwitchedColumn(dbgAvail, [this](const QList<PickColumn> &c) { SetColumns(c); });

    // The calculated fields are not in the SELECT; they are filled for each row by onCalcFields
    // below. A single blank stands as the heading of the picture column.
    qryList_->addCalculatedField(QStringLiteral("IMIndex"), db::FieldType::SmallInt).displayLabel = QStringLiteral(" ");
    qryList_->addCalculatedField(QStringLiteral("IMOverlay"), db::FieldType::SmallInt);
    qryList_->addCalculatedField(QStringLiteral("CostInc"), db::FieldType::Money);
    // Works from Type, Cost, FedTax and the five state flags, so taking one of these out of SetSQL
    // breaks the calculation, even where the grid does not show the field.
    qryList_->onCalcFields = [](db::DataSet &ds) {
        ds[QStringLiteral("IMIndex")].setAsInteger(stateIcon(ds));
        // State pictures use 0 to 5, so the kind is shifted by 6 into 6 to 8 and the two ranges do
        // not meet. A multi-order purchase order, kind 2, gets 8.
        ds[QStringLiteral("IMOverlay")].setAsInteger(6 + kindOf(ds[QStringLiteral("Type")].asString()));
        // The amount with tax is worked out here rather than in SQL, so both amounts are at hand
        // in each row and the box can switch between them without a new query.
        ds[QStringLiteral("CostInc")].setAsMoney(ds[QStringLiteral("Cost")].asMoney() + ds[QStringLiteral("FedTax")].asMoney());
    };
    ShowRowIcons(*this, 1, PickIconSet::POState, QStringLiteral("Number"),
                 {QStringLiteral("IMIndex"), QStringLiteral("IMOverlay")}, false);
}

void TfrmPickPO::SetUpColumns()
{
    // Held in a variable because the design and the cost switcher both need the same list. Cost
    // has to stay last, since the switcher is told to replace the last entry.
    const QList<PickColumn> columns{{QStringLiteral("Number"), 0, Right},
                                    {QStringLiteral("IMIndex"), 16, Centre},
                                    {QStringLiteral("Date"), 0, Centre},
                                    {QStringLiteral("VendCompany")},
                                    {QStringLiteral("PONumber"), 0, Right},
                                    {QStringLiteral("POType"), 0, Centre},
                                    {QStringLiteral("JobNo"), 0, Right},
                                    {QStringLiteral("CustCompany")},
                                    {QStringLiteral("Cost"), 0, {}, Right}};
    // CostInc has a heading here although it is not among the columns: it takes the place of Cost
    // when the box is ticked, and needs its heading then. The closing 0 makes the number the
    // starting choice.
    ApplyDesign({Msg(136), Msg(520), QStringLiteral("Number"), columns,
                 {{QStringLiteral("Number"), Msg(3035)},
                  {QStringLiteral("Date"), Msg(3002)},
                  {QStringLiteral("VendCompany"), Msg(3069)},
                  {QStringLiteral("PONumber"), Msg(3021)},
                  {QStringLiteral("POType"), Msg(3147)},
                  {QStringLiteral("JobNo"), Msg(3000)},
                  {QStringLiteral("CustCompany"), Msg(3027)},
                  {QStringLiteral("Cost"), Msg(3011)},
                  {QStringLiteral("CostInc"), Msg(3024)}},
                 documentChoices() + QList<PickChoice>{Choice(3000, "O.JobNo", "UPPER(O.JobNo)"), customerChoice()},
                 0});
    SetFieldFormat(QStringLiteral("Cost"), QStringLiteral(",0.00"));
    SetFieldFormat(QStringLiteral("CostInc"), QStringLiteral(",0.00"));
    // With the nine columns above the index passed is 8, the Cost column.
    costColumn_->Design(columns, int(columns.size()) - 1);
}

// Lists orders of every type. The outer joins keep an order that has no customer or no matching
// order document; its customer or job number is then empty. The vendor is joined inner, so an
// order without a vendor record is left out.
void TfrmPickPO::SetSQL()
{
    PickStatement st{QStringLiteral("SELECT I.Number, I.[Date], V.Company VendCompany, I.PONumber, I.POType, "
                                    "C.Company CustCompany, I.Type, I.Posted, I.Closed, I.POReceipt, I.Canceled, "
                                    "I.APDocket, I.Cost, I.FedTax, O.JobNo, "),
                     {QStringLiteral("FROM (IP I INNER JOIN Vend V ON (I.ID = V.ID)) LEFT OUTER JOIN Cust C ON C.ID = I.CustID "
                                     "LEFT OUTER JOIN OE O ON I.PONumber = O.Number AND I.POType = O.Type"),
                      QStringLiteral("WHERE 0=0")}};
    // A blank vendor ID means no restriction, not a search for orders with a blank vendor.
    if (!vendID_.trimmed().isEmpty())
        BindEquals(st, QStringLiteral("I.ID"), QStringLiteral("VendID"), vendID_);
    // The lines can simply be appended because the statement already has a WHERE, even if that is
    // the neutral 0=0.
    st.from << stateLines(must_, not_);
    OpenStatement(st);
}

void TfrmPickPO::ckbIncGSTClick()
{
    // Both versions of the column have the same width and alignment, so only the field shown
    // changes.
    costColumn_->Show({ckbIncGST->isChecked() ? QStringLiteral("CostInc") : QStringLiteral("Cost"), 0, {}, Right});
}

QString TfrmPickPO::GetPurchaseOrder() const
{
    return FieldText(QStringLiteral("Number"));
}

// ---- customer purchase orders ---------------------------------------------------

TfrmPickCustPO::TfrmPickCustPO(db::ConnectionPtr conn, TPOStates mustStates, TPOStates notStates,
                               const QString &custID, const QString &poNumber, const QString &poType)
    : TDocPickBase(std::move(conn)), must_(mustStates), not_(notStates), custID_(custID), poNumber_(poNumber),
      poType_(poType)
{
    setObjectName(QStringLiteral("TfrmPickCustPO"));
}

void TfrmPickCustPO::SetUpColumns()
{
    // One document offers number, date and vendor; one customer adds the
    // document's number and type; every customer adds the customer.
    const bool oneDocument = !poNumber_.trimmed().isEmpty();
    // Looked at only when no document was given: a document already narrows the list further than
    // a customer does, so it is tested first below.
    const bool oneCustomer = !custID_.trimmed().isEmpty();
    QList<PickChoice> choices = documentChoices() + QList<PickChoice>{customerChoice()};
    // An index into choices. With the full list of six, 5 is the customer company.
    int start = 5;
    if (oneDocument) {
        // Leaves number, date and vendor; 2 then starts on the vendor.
        choices = choices.mid(0, 3);
        start = 2;
    } else if (oneCustomer) {
        // Drops the customer, which is the same in each row here, and keeps the five document
        // choices; 3 starts on the document number. The cut and the start index must change
        // together, or the index points past the end.
        choices = choices.mid(0, 5);
        start = 3;
    }
    ApplyDesign({QStringLiteral("Customer Purchase Order"), QString(), QStringLiteral("Number"),
                 {{QStringLiteral("Number"), 0, Right},
                  {QStringLiteral("RMA"), 16, Centre},
                  {QStringLiteral("Date"), 0, Centre},
                  {QStringLiteral("VendCompany")},
                  {QStringLiteral("PONumber"), 0, Right},
                  {QStringLiteral("POType"), 18, Centre},
                  {QStringLiteral("CustCompany")}},
                 {{QStringLiteral("Number"), Msg(3035)},
                  {QStringLiteral("Date"), Msg(3002)},
                  {QStringLiteral("VendCompany"), Msg(3069)},
                  {QStringLiteral("PONumber"), Msg(3021)},
                  {QStringLiteral("POType"), Msg(3147)},
                  {QStringLiteral("CustCompany"), Msg(3027)},
                  {QStringLiteral("RMA"), QStringLiteral("R")}},
                 choices, start});
    // Comes after ApplyDesign because it takes away columns which that call has put in. The
    // statement goes on selecting the fields, so it needs no variants for the three layouts.
    if (oneDocument || oneCustomer)
        RemoveColumn(QStringLiteral("CustCompany"), false);
    if (oneDocument) {
        RemoveColumn(QStringLiteral("POType"), false);
        RemoveColumn(QStringLiteral("PONumber"), false);
    }
}

// Restricted to orders of type P. The customer is joined inner, unlike in TfrmPickPO, so an order
// without a customer record does not appear.
void TfrmPickCustPO::SetSQL()
{
    PickStatement st{QStringLiteral("SELECT I.Number, I.\"Date\", V.Company VendCompany, I.PONumber, I.POType, "
                                    "C.Company CustCompany, I.RMA, "),
                     {QStringLiteral("FROM (IP I INNER JOIN Vend V ON (I.ID = V.ID)) INNER JOIN Cust C ON C.ID = I.CustID"),
                      QStringLiteral("WHERE (I.Type = 'P')")}};
    // The state lines and the bound conditions below are all joined to the type condition, so
    // their order among themselves does not change the result.
    st.from << stateLines(must_, not_);
    if (!custID_.trimmed().isEmpty())
        BindEquals(st, QStringLiteral("I.CustID"), QStringLiteral("CustID"), custID_);
    if (!poNumber_.trimmed().isEmpty() && !poType_.trimmed().isEmpty()) {
        BindEquals(st, QStringLiteral("I.PONumber"), QStringLiteral("PONumber"), poNumber_);
        BindEquals(st, QStringLiteral("I.POType"), QStringLiteral("POType"), poType_);
    }
    OpenStatement(st);
}

QString TfrmPickCustPO::GetPurchaseOrder() const
{
    return FieldText(QStringLiteral("Number"));
}

// ---- stock and multi-order purchase orders --------------------------------------

TfrmPickPOOfKind::TfrmPickPOOfKind(db::ConnectionPtr conn, TPOStates mustStates, TPOStates notStates, bool multiOrder)
    : TDocPickBase(std::move(conn)), must_(mustStates), not_(notStates), multiOrder_(multiOrder)
{
}

// Serves both kinds; they differ in the caption here and in the WHERE line of SetSQL. The vendor
// field is called Company, since the statement selects V.Company without the VendCompany alias
// used elsewhere. The starting choice 2 is the vendor, the last of the three from orderChoices.
void TfrmPickPOOfKind::SetUpColumns()
{
    ApplyDesign({multiOrder_ ? QStringLiteral("Multi. Order Purchase Order") : QStringLiteral("Stock Purchase Order"),
                 QString(),
                 QStringLiteral("Number"),
                 {{QStringLiteral("Number"), 0, Right}, {QStringLiteral("Date"), 0, Centre}, {QStringLiteral("Company")}},
                 {{QStringLiteral("Number"), Msg(3035)}, {QStringLiteral("Date"), Msg(3002)}, {QStringLiteral("Company"), Msg(3016)}},
                 orderChoices("V.Company", 3016),
                 2});
}

// Multi-order purchase orders carry the type M. Stock orders have no letter, and IFNULL makes a
// null type count like an empty one; a plain comparison with '' would miss the nulls.
void TfrmPickPOOfKind::SetSQL()
{
    PickStatement st{QStringLiteral("SELECT I.Number, I.\"Date\", V.Company, "),
                     {QStringLiteral("FROM IP I INNER JOIN Vend V ON (I.ID = V.ID)"),
                      multiOrder_ ? QStringLiteral("WHERE (I.Type = 'M')") : QStringLiteral("WHERE (IFNULL(I.Type, '') = '')")}};
    st.from << stateLines(must_, not_);
    OpenStatement(st);
}

QString TfrmPickPOOfKind::GetPurchaseOrder() const
{
    return FieldText(QStringLiteral("Number"));
}

// Fixes the kind to stock; columns, statement and getter come from TfrmPickPOOfKind.
TfrmPickStockPO::TfrmPickStockPO(db::ConnectionPtr conn, TPOStates mustStates, TPOStates notStates)
    : TfrmPickPOOfKind(std::move(conn), mustStates, notStates, false)
{
    setObjectName(QStringLiteral("TfrmPickStockPO"));
}

// The same form with the kind fixed to multi-order, under its own object name.
TfrmPickMultiPO::TfrmPickMultiPO(db::ConnectionPtr conn, TPOStates mustStates, TPOStates notStates)
    : TfrmPickPOOfKind(std::move(conn), mustStates, notStates, true)
{
    setObjectName(QStringLiteral("TfrmPickMultiPO"));
}

// ---- several purchase orders ----------------------------------------------------

TfrmPickMultiPOs::TfrmPickMultiPOs(db::ConnectionPtr conn, TPOStates mustStates, TPOStates notStates)
    : TDocPickMultiBase(std::move(conn)), must_(mustStates), not_(notStates)
{
    setObjectName(QStringLiteral("TfrmPickMultiPOs"));
    qryList_->addCalculatedField(QStringLiteral("IMIndex"), db::FieldType::SmallInt).displayLabel = QStringLiteral(" ");
    // The handler already on the query is copied before it is replaced and is run first for each
    // row. Assigning the new one alone would lose whatever the earlier one fills in.
    auto ticks = qryList_->onCalcFields;
    qryList_->onCalcFields = [ticks](db::DataSet &ds) {
        ticks(ds);
        // Here the picture shows the kind alone, 0 to 2, with no offset, because this form uses
        // the POKind picture set and has no overlay.
        ds[QStringLiteral("IMIndex")].setAsInteger(kindOf(ds[QStringLiteral("Type")].asString()));
    };
    ShowRowIcons(*this, 1, PickIconSet::POKind, QStringLiteral("Number"), {QStringLiteral("IMIndex")}, false);
}

void TfrmPickMultiPOs::SetUpColumns()
{
    // Ticked is the column for the user's marks. It gets no heading text and is not a search
    // choice.
    ApplyDesign({Msg(520), Msg(520), QStringLiteral("Number"),
                 {{QStringLiteral("Number"), 0, Right},
                  {QStringLiteral("IMIndex"), 16, Centre},
                  {QStringLiteral("Date"), 0, Centre},
                  {QStringLiteral("VendCompany")},
                  {QStringLiteral("PONumber"), 0, Right},
                  {QStringLiteral("POType"), 0, Centre},
                  {QStringLiteral("CustCompany")},
                  {QStringLiteral("Ticked"), 16, Centre, Centre}},
                 {{QStringLiteral("Number"), Msg(3035)},
                  {QStringLiteral("Date"), Msg(3002)},
                  {QStringLiteral("VendCompany"), Msg(3069)},
                  {QStringLiteral("PONumber"), Msg(3021)},
                  {QStringLiteral("POType"), Msg(3147)},
                  {QStringLiteral("CustCompany"), Msg(3027)}},
                 documentChoices() + QList<PickChoice>{customerChoice()},
                 0});
}

void TfrmPickMultiPOs::SetSQL()
{
    // Type is selected for the kind picture alone. The customer is joined outer so that stock
    // orders, which may have none, stay in the list.
    PickStatement st{QStringLiteral("SELECT I.Number, I.[Date], V.Company VendCompany, I.PONumber, I.POType, "
                                    "C.Company CustCompany, I.Type, "),
                     {QStringLiteral("FROM (IP I INNER JOIN Vend V ON (I.ID = V.ID)) LEFT OUTER JOIN Cust C ON C.ID = I.CustID"),
                      QStringLiteral("WHERE 0=0")}};
    st.from << stateLines(must_, not_);
    OpenStatement(st);
}

void TfrmPickMultiPOs::GetSelected(QStringList &list)
{
    list.clear();
    // The current row is noted before the ticked rows are gathered and restored afterwards, so
    // reading the selection does not leave the list on another row.
    const db::Bookmark keep = qryList_->bookmark();
    AddTickedKeys(QStringLiteral("Number"), list);
    qryList_->gotoBookmark(keep);
}

// ---- customers with customer purchase orders ------------------------------------

TfrmPickCustWithPO::TfrmPickCustWithPO(db::ConnectionPtr conn, TPOStates mustStates, TPOStates notStates)
    : TDocPickBase(std::move(conn)), must_(mustStates), not_(notStates)
{
    setObjectName(QStringLiteral("TfrmPickCustWithPO"));
}

void TfrmPickCustWithPO::SetUpColumns()
{
    // The row is identified by CustID, while the search starts on choice 1, the company name.
    ApplyDesign({Msg(27), QString(), QStringLiteral("CustID"),
                 {{QStringLiteral("CustID"), 0, Right},
                  {QStringLiteral("Company")},
                  {QStringLiteral("Addr1")},
                  {QStringLiteral("Phone")}},
                 {{QStringLiteral("CustID"), Msg(3026)},
                  {QStringLiteral("Company"), Msg(3027)},
                  {QStringLiteral("Addr1"), Msg(3043)},
                  {QStringLiteral("Phone"), Msg(3045)}},
                 {Choice(3026, "I.CustID", "UPPER(I.CustID)"), Choice(3027, "C.Company", "UPPER(C.Company)"),
                  Choice(3043, "C.Addr1", "UPPER(C.Addr1)"), Choice(3045, "C.Phone", "UPPER(C.Phone)")},
                 1});
}

void TfrmPickCustWithPO::SetSQL()
{
    // A customer with several matching orders would come up once for each of them; DISTINCT folds
    // these into one row. The state conditions apply to single orders, so one order that meets
    // them all is enough to list its customer.
    PickStatement st{QStringLiteral("SELECT DISTINCT I.CustID, C.Company, C.Addr1, C.Phone, "),
                     {QStringLiteral("FROM IP I INNER JOIN Cust C ON (I.CustID = C.ID)"), QStringLiteral("WHERE I.Type = 'P'")}};
    st.from << stateLines(must_, not_);
    OpenStatement(st);
}

QString TfrmPickCustWithPO::GetCustomerNo() const
{
    return FieldText(QStringLiteral("CustID"));
}

// ---- order documents with customer purchase orders ------------------------------

TfrmPickOEDocWithPO::TfrmPickOEDocWithPO(db::ConnectionPtr conn, TPOStates mustStates, TPOStates notStates,
                                         const QString &custID)
    : TDocPickBase(std::move(conn)), must_(mustStates), not_(notStates), custID_(custID)
{
    setObjectName(QStringLiteral("TfrmPickOEDocWithPO"));
}

void TfrmPickOEDocWithPO::SetUpColumns()
{
    // The customer ID and company stand first on purpose, so that they can be cut off together
    // when the customer is already known.
    QList<PickChoice> choices{Choice(3026, "O.ID", "UPPER(O.ID)"),
                              Choice(3027, "C.Company", "UPPER(C.Company)"),
                              Choice(3021, "O.Number", "UPPER(O.Number)"),
                              Choice(3022, "O.Type", "UPPER(O.Type)"),
                              Choice(3025, "O.SalesMan", "UPPER(O.SalesMan)"),
                              Choice(3002, "O.\"Date\"", "O.\"Date\"", FindKind::Date)};
    // Dropping the first two leaves the document number at index 0, which is why the design below
    // starts at 0 in this case and at 1, the company, otherwise.
    if (ByCustomer())
        choices = choices.mid(2);
    ApplyDesign({QStringLiteral("Order Entry Document"), QString(), QStringLiteral("Number"),
                 {{QStringLiteral("ID"), 0, Right},
                  {QStringLiteral("Company")},
                  {QStringLiteral("Number"), 0, Right},
                  {QStringLiteral("Type"), 18, Centre},
                  {QStringLiteral("SalesMan")},
                  {QStringLiteral("Date"), 0, Centre}},
                 {{QStringLiteral("ID"), Msg(3026)},
                  {QStringLiteral("Company"), Msg(3027)},
                  {QStringLiteral("Number"), Msg(3021)},
                  {QStringLiteral("Type"), Msg(3147)},
                  {QStringLiteral("SalesMan"), Msg(3082)},
                  {QStringLiteral("Date"), Msg(3002)}},
                 choices, ByCustomer() ? 0 : 1});
    // Both columns would repeat one value in every row. The design has to be applied first, as
    // these columns are taken out of it.
    if (ByCustomer()) {
        RemoveColumn(QStringLiteral("ID"), false);
        RemoveColumn(QStringLiteral("Company"), false);
    }
}

void TfrmPickOEDocWithPO::SetSQL()
{
    // The join gives one row for each purchase order of a document, so a document with three of
    // them would be listed three times without DISTINCT. The state lines test the purchase order
    // I, not the document O.
    PickStatement st{QStringLiteral("SELECT DISTINCT O.ID, C.Company, O.Number, O.Type, O.SalesMan, O.\"Date\", "),
                     {QStringLiteral("FROM OE O INNER JOIN IP I ON O.Number = I.PONumber INNER JOIN Cust C ON O.ID = C.ID"),
                      QStringLiteral("WHERE O.Type IN ('I', 'O')"), QStringLiteral("AND I.Type = 'P'")}};
    st.from << stateLines(must_, not_);
    if (ByCustomer())
        BindEquals(st, QStringLiteral("o.ID"), QStringLiteral("CustID"), custID_);
    OpenStatement(st);
}

TOEDoc TfrmPickOEDocWithPO::GetOEDoc() const
{
    // The result takes the type first and then the number, the reverse of the column order in the
    // list.
    return {FieldText(QStringLiteral("Type")), FieldText(QStringLiteral("Number"))};
}

// ---- purchase-order extras ------------------------------------------------------

TfrmPickPOExtras::TfrmPickPOExtras(db::ConnectionPtr conn, const QString &vendID)
    : TDocPickMultiBase(std::move(conn)), vendID_(vendID)
{
    setObjectName(QStringLiteral("TfrmPickPOExtras"));
}

void TfrmPickPOExtras::SetUpColumns()
{
    // Nothing that applies: the call answers false without a dialog.
    SetShowIfEmpty(false);
    QString caption = Msg(578);
    // Looks up the vendor's name for the caption, with the ID bound as a parameter. If no valid
    // value comes back, the caption stays without a name.
    const QVariant company = qryList_->connection().scalar(QStringLiteral("SELECT Company FROM Vend WHERE ID = :ID"),
                                                           {{QStringLiteral("ID"), vendID_}});
    if (company.isValid())
        caption += QStringLiteral(" - ") + company.toString().trimmed();
    ApplyDesign({caption, Msg(579), QStringLiteral("ID"),
                 {{QStringLiteral("ID"), 0, {}, Right},
                  {QStringLiteral("Descript")},
                  {QStringLiteral("Cost"), 0, {}, Right},
                  {QStringLiteral("Ticked"), 16, Centre, Centre}},
                 {{QStringLiteral("ID"), Msg(3119)}, {QStringLiteral("Descript"), Msg(3007)}, {QStringLiteral("Cost"), Msg(3039)}},
                 {Choice(3119, "ID", "ID", FindKind::Integer), Choice(3007, "Descript", "UPPER(Descript)")},
                 1});
    SetFieldFormat(QStringLiteral("Cost"), PriceFormat);
}

void TfrmPickPOExtras::SetSQL()
{
    // An extra stored without a vendor belongs to every vendor.
    PickStatement st{QStringLiteral("SELECT ID, Descript, Cost, "),
                     {QStringLiteral("FROM IPDetExtraMaster"),
                      QStringLiteral("WHERE ((IFNULL(VendID, '') = '') OR (VendID = :VendID))")}};
    // Bound directly because the parameter sits inside an OR, not in a condition of its own. The
    // outer brackets in that line keep the OR together if further AND conditions follow. An empty
    // vendor ID lists just the extras stored without a vendor.
    st.params.insert(QStringLiteral("VendID"), vendID_);
    OpenStatement(st);
}

void TfrmPickPOExtras::GetIDs(TIntegerList &ids)
{
    // Emptied first because the ticked keys are added to what the list holds; a list used twice
    // would otherwise keep the earlier IDs.
    ids.Clear();
    AddTickedKeys(QStringLiteral("ID"), ids);
}

// ---- calls ----------------------------------------------------------------------

bool CallPickPO(const db::ConnectionPtr &conn, TPOStates mustStates, TPOStates notStates, QString &number,
                const QString &vendID)
{
    // What follows the getter are the constructor's arguments after the getter's own target, in
    // the constructor's order; adding a parameter to the form means adding it here.
    return pickText<TfrmPickPO>(number, &TfrmPickPO::GetPurchaseOrder, conn, mustStates, notStates, vendID);
}

QString CallPickCustPO(const db::ConnectionPtr &conn, TPOStates mustStates, TPOStates notStates,
                       const QString &custID, const QString &poNumber, const QString &poType)
{
    // Starts empty, and the bool result of pickText is dropped. A caller learns that nothing was
    // picked from an empty string alone.
    QString number;
    pickText<TfrmPickCustPO>(number, &TfrmPickCustPO::GetPurchaseOrder, conn, mustStates, notStates, custID, poNumber,
                             poType);
    return number;
}

QString CallPickStockPO(const db::ConnectionPtr &conn, TPOStates mustStates, TPOStates notStates)
{
    QString number;
    // The getter is inherited, so this pointer is in fact one to a member of TfrmPickPOOfKind.
    pickText<TfrmPickStockPO>(number, &TfrmPickStockPO::GetPurchaseOrder, conn, mustStates, notStates);
    return number;
}

QString CallPickMultiPO(const db::ConnectionPtr &conn, TPOStates mustStates, TPOStates notStates)
{
    QString number;
    pickText<TfrmPickMultiPO>(number, &TfrmPickMultiPO::GetPurchaseOrder, conn, mustStates, notStates);
    return number;
}

bool CallPickMutliPO(const db::ConnectionPtr &conn, TPOStates mustStates, TPOStates notStates, QStringList *list)
{
    return runPick<TfrmPickMultiPOs>(
        [&](TfrmPickMultiPOs &f) {
            // A null list is allowed: the caller then gets the yes or no answer without the
            // numbers.
            if (list)
                f.GetSelected(*list);
        },
        conn, mustStates, notStates);
}

QString CallPickCust(const db::ConnectionPtr &conn, TPOStates mustStates, TPOStates notStates)
{
    QString custID;
    pickText<TfrmPickCustWithPO>(custID, &TfrmPickCustWithPO::GetCustomerNo, conn, mustStates, notStates);
    return custID;
}

TOEDoc CallOEDocWithPOPick(const db::ConnectionPtr &conn, TPOStates mustStates, TPOStates notStates,
                           const QString &custID)
{
    // Returned as constructed if the function passed below is not run, so the caller has to test
    // the document for being empty.
    TOEDoc doc;
    runPick<TfrmPickOEDocWithPO>([&](const TfrmPickOEDocWithPO &f) { doc = f.GetOEDoc(); }, conn, mustStates,
                                 notStates, custID);
    return doc;
}

bool CallPickPOExtras(const db::ConnectionPtr &conn, const QString &vendID, TIntegerList *ids)
{
    return runPick<TfrmPickPOExtras>(
        [&](TfrmPickPOExtras &f) {
            // As with the order list, a null pointer skips the collecting and leaves just the bool
            // answer.
            if (ids)
                f.GetIDs(*ids);
        },
        conn, vendID);
}

} // namespace zarn::picklists

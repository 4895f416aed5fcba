/*
 * Builds the pick lists for bookings, AR invoices and jobs on top of TDocPickBase. In each form
 * SetUpColumns hands over the columns, labels and Find By / Order By choices, and SetSQL writes
 * the statement that fills the list. Invoices and jobs pass one SELECT to OpenStatement, while
 * bookings join a customer half and a prospect half and supply a second statement without the find
 * conditions. The radio groups are read by position, so the order of the choices ties the two
 * methods together. The Call functions at the end run a form and copy the picked key to the
 * caller.
 */
#include "zarn/picklists/BookingInvoiceJobPicks.h"

#include "PickCall.h"

namespace zarn::picklists {

namespace {

// Find By / Order By items of the booking pick, with their expressions in the
// customer half and in the prospect half of the statement.
struct BookingItem {
    // The number given to Msg for the text of both the column label and the choice.
    int label;
    const char *field;
    // The sort expressions are selected as SortFld, so the two halves can sort on different
    // columns under one name. Text is put in upper case to sort without regard to case; dates are
    // left as they are.
    const char *custSort;
    const char *prospectSort;
    const char *custFind;
    const char *prospectFind;
    FindKind kind;
};

// A row is found by its position: SetUpColumns offers the rows from shift() on, and SetSQL adds
// shift() to the radio index to get back to the same row. The two vendor rows must stay first for
// that. The prospect half has no order joined, so its job number is an empty literal.
const BookingItem BookingItems[] = {
    {3015, "VendID", "UPPER(b.VendID)", "UPPER(b.VendID)", "b.VendID", "b.VendID", FindKind::Text},
    {3152, "VendCompany", "UPPER(v.Company)", "UPPER(v.Company)", "v.Company", "v.Company", FindKind::Text},
    {3026, "CustID", "UPPER(b.CustID)", "UPPER(b.ProspectID)", "b.CustID", "b.ProspectID", FindKind::Text},
    {3027, "CustCompany", "UPPER(c.Company)", "UPPER(c.Company)", "c.Company", "c.Company", FindKind::Text},
    {32, "BegDate", "b.BegDate", "b.BegDate", "b.BegDate", "b.BegDate", FindKind::Date},
    {33, "EndDate", "b.EndDate", "b.EndDate", "b.EndDate", "b.EndDate", FindKind::Date},
    {3021, "OEInv", "UPPER(b.OEInv)", "UPPER(b.OEInv)", "b.OEInv", "b.OEInv", FindKind::Text},
    {3000, "JobNo", "UPPER(o.JobNo)", "UPPER('')", "o.JobNo", "''", FindKind::Text},
};

// Minutes after midnight as "HH:NN".
QString minutesText(const db::Field &f)
{
    // A missing time shows as blank, so it can't be taken for midnight, which is 00:00.
    if (f.isNull())
        return {};
    const int v = f.asInteger();
    // Both parts are padded to two digits: 545 minutes gives 9 and 5, shown as 09:05.
    return QStringLiteral("%1:%2").arg(v / 60, 2, 10, QLatin1Char('0')).arg(v % 60, 2, 10, QLatin1Char('0'));
}

} // namespace

// ---- booking ---------------------------------------------------------------------

TfrmPickBooking::TfrmPickBooking(db::ConnectionPtr conn, TBookingPickOps ops, const QString &vendID)
    : TDocPickBase(std::move(conn)), ops_(ops), vendID_(vendID)
{
    // The field isn't in the SELECT. It is worked out for each row from BegDate, EndDate,
    // StartTime and FinishTime, so both halves of the statement have to keep selecting those four.
    db::Field &length = qryList_->addCalculatedField(QStringLiteral("Length"), db::FieldType::Money);
    length.displayLabel = QStringLiteral("Hours");
    length.displayFormat = QStringLiteral("0.00");
    // The booked hours: the daily window times the days, both ends counted.
    qryList_->onCalcFields = [](db::DataSet &ds) {
        const QDate begin = ds[QStringLiteral("BegDate")].asDate();
        const QDate end = ds[QStringLiteral("EndDate")].asDate();
        db::Field &hours = ds[QStringLiteral("Length")];
        // Without both dates the number of days is unknown, and the hours are left empty rather
        // than 0.
        if (!begin.isValid() || !end.isValid()) {
            hours.clear();
            return;
        }
        const int minutes = ds[QStringLiteral("FinishTime")].asInteger() - ds[QStringLiteral("StartTime")].asInteger();
        // daysTo gives 0 for the same day, so one is added to count both ends. The result is 64
        // bits wide, and so is the product below.
        const qint64 days = begin.daysTo(end) + 1;
        // Scaling comes before the division so that part hours are kept. 09:00 to 17:00 over three
        // days is 480 * 3 = 1440 minutes, or 24.00 hours; 90 minutes on one day is 1.50.
        hours.setAsMoney(db::Money::fromRaw(minutes * days * db::Money::Scale).dividedBy(60));
    };
}

void TfrmPickBooking::SetUpColumns()
{
    QList<PickChoice> choices;
    for (int i = shift(); i < int(std::size(BookingItems)); ++i) {
        const BookingItem &item = BookingItems[i];
        // The choices carry the customer half's expressions only. SetSQL goes back to the table
        // for the prospect half's.
        choices << PickChoice{Msg(item.label), QLatin1String(item.custFind), item.kind, QLatin1String(item.custSort)};
    }
    QList<QPair<QString, QString>> labels;
    // Labels are made for the whole table, including the rows that shift() leaves out of the
    // choices. OEDT and ShipTo2 can't be searched or sorted by, so they aren't in the table and
    // are added by hand.
    for (const BookingItem &item : BookingItems)
        labels << qMakePair(QString::fromLatin1(item.field), Msg(item.label));
    labels << qMakePair(QStringLiteral("OEDT"), Msg(3147)) << qMakePair(QStringLiteral("ShipTo2"), Msg(3083));
    QList<PickColumn> columns{{QStringLiteral("CustID"), 50, Right},
                              {QStringLiteral("CustCompany"), 120},
                              {QStringLiteral("BegDate"), 0, Centre},
                              {QStringLiteral("EndDate"), 0, Centre},
                              {QStringLiteral("Length"), 0, {}, Right},
                              {QStringLiteral("OEInv")},
                              {QStringLiteral("OEDT")},
                              {QStringLiteral("JobNo"), 0, Right},
                              {QStringLiteral("ShipTo2"), 120}};
    // With a vendor given, each row would repeat that vendor, so its two columns are shown only
    // when the list covers all vendors.
    if (vendID_.isEmpty())
        columns = QList<PickColumn>{{QStringLiteral("VendID"), 50, Right}, {QStringLiteral("VendCompany"), 120}} + columns;
    ApplyDesign({Msg(337), Msg(491), QStringLiteral("ID"), columns, labels, choices, 1});
    SetFieldGetText(QStringLiteral("StartTime"), minutesText);
    SetFieldGetText(QStringLiteral("FinishTime"), minutesText);
}

void TfrmPickBooking::SetSQL()
{
    CheckFindText();
    const BookingItem &order = BookingItems[rgOrderBy->ItemIndex() + shift()];
    // These conditions are added to both halves, so they may use only the alias b and what they
    // select themselves. The one VendID value serves both places where the name appears.
    QStringList filters;
    db::Params params;
    if (!vendID_.isEmpty()) {
        filters << QStringLiteral("AND b.VendID = :VendID");
        params.insert(QStringLiteral("VendID"), vendID_);
    }
    // A booking whose PaidFor is null counts as unpaid and stays in the list.
    if (ops_.contains(TBookingPickOp::boHidePaid))
        filters << QStringLiteral("AND IFNULL(b.PaidFor, FALSE) = FALSE");
    // The inner WHERE matters: one null BookingID in the subquery would make NOT IN unknown for
    // the unmatched bookings, and the list would come out empty.
    if (ops_.contains(TBookingPickOp::boNotInAPBatch))
        filters << QStringLiteral("AND (NOT b.ID IN (SELECT BookingID FROM APBtchDT WHERE NOT BookingID IS NULL)) ");

    // A booking belongs to a customer or to a prospect; the other key is empty.
    const QStringList customers =
        QStringList{QStringLiteral("SELECT b.ID, b.VendID, v.Company VendCompany, b.CustID CustID, c.Company CustCompany, "
                                   "b.BegDate, b.EndDate, b.StartTime, b.FinishTime, b.OEInv, b.OEDT, o.JobNo, o.ShipTo2, ")
                        + QLatin1String(order.custSort) + QStringLiteral(" SortFld"),
                    QStringLiteral("FROM Booking b INNER JOIN Vend v ON b.VendID = v.ID INNER JOIN Cust c ON b.CustID = c.ID"),
                    QStringLiteral("LEFT OUTER JOIN OE o ON (b.OEDT = o.Type AND b.OEInv = o.Number)"),
                    QStringLiteral("WHERE (b.ProspectID IS NULL OR b.ProspectID = '')")}
        + filters;
    // UNION ALL pairs columns by position, so this list must keep the same order and number as the
    // customer one. ProspectID goes out under the name CustID, and the two order columns are empty
    // text. UNION ALL removes no duplicates; the test for an empty CustID keeps a customer's
    // booking out of this half.
    const QStringList prospects =
        QStringList{QStringLiteral("SELECT b.ID, b.VendID, v.Company VendCompany, b.ProspectID CustID, c.Company CustCompany, "
                                   "b.BegDate, b.EndDate, b.StartTime, b.FinishTime, b.OEInv, b.OEDT, '' JobNo, '' ShipTo2, ")
                        + QLatin1String(order.prospectSort) + QStringLiteral(" SortFld"),
                    QStringLiteral("FROM Booking b INNER JOIN Vend v ON b.VendID = v.ID INNER JOIN Prospect c ON b.ProspectID = c.ID"),
                    QStringLiteral("WHERE (b.CustID IS NULL OR b.CustID = '')")}
        + filters;

    // The find values go into a copy, so params still fits the statement without find conditions.
    db::Params findParams = params;
    QStringList customerFind, prospectFind;
    // With no Find By item selected the index is -1 and no condition is added.
    if (const int at = rgFindBy->ItemIndex(); at >= 0) {
        const BookingItem &find = BookingItems[at + shift()];
        customerFind << FindCondition(QLatin1String(find.custFind), find.kind, QStringLiteral("AND"), findParams);
        prospectFind << FindCondition(QLatin1String(find.prospectFind), find.kind, QStringLiteral("AND"), findParams);
        // FindCondition can give an empty string, which is taken out so that no blank line enters
        // the statement.
        customerFind.removeAll(QString());
        prospectFind.removeAll(QString());
    }
    const QString unionAll = QStringLiteral("UNION ALL");
    // The first statement has the find conditions, the second is the same without them, each with
    // its own values. A union takes one ORDER BY, at its very end, so OrderLine() comes once after
    // the prospect half.
    OpenWithFallback(customers + customerFind + QStringList{unionAll} + prospects + prospectFind + QStringList{OrderLine()},
                     findParams, customers + QStringList{unionAll} + prospects + QStringList{OrderLine()}, params);
}

// ---- AR invoice ------------------------------------------------------------------

TfrmPickARInvoice::TfrmPickARInvoice(db::ConnectionPtr conn, TARInvoiceOps ops, const QString &custID,
                                     const QString &entity)
    : TDocPickBase(std::move(conn)), ops_(ops), custID_(custID), entity_(entity)
{
}

void TfrmPickARInvoice::SetUpColumns()
{
    // Date and Desc are SQL keywords, so the expressions put them in brackets, while the column
    // and label entries use the bare field names.
    ApplyDesign({Msg(7), Msg(246), QStringLiteral("InvNo"),
                 {{QStringLiteral("InvNo"), 0, Right},
                  {QStringLiteral("Batch"), 0, Right},
                  {QStringLiteral("Date"), 0, Centre},
                  {QStringLiteral("Due"), 0, Centre},
                  {QStringLiteral("Desc"), 150},
                  {QStringLiteral("Entity")},
                  {QStringLiteral("Bal"), 0, {}, Right},
                  {QStringLiteral("Amt"), 0, {}, Right}},
                 {{QStringLiteral("InvNo"), Msg(3036)},
                  {QStringLiteral("Batch"), Msg(3079)},
                  {QStringLiteral("Date"), Msg(3002)},
                  {QStringLiteral("Desc"), Msg(3007)},
                  {QStringLiteral("Amt"), Msg(3003)},
                  {QStringLiteral("Bal"), Msg(3076)},
                  {QStringLiteral("Due"), Msg(3078)},
                  {QStringLiteral("Entity"), Msg(3006)}},
                 {{Msg(3036), QStringLiteral("InvNo"), FindKind::Text, QStringLiteral("UPPER(InvNo)")},
                  {Msg(3079), QStringLiteral("Batch"), FindKind::Text, QStringLiteral("UPPER(Batch)")},
                  {Msg(3002), QStringLiteral("[Date]"), FindKind::Date, QStringLiteral("[Date]")},
                  {Msg(3007), QStringLiteral("[Desc]"), FindKind::Text, QStringLiteral("UPPER([Desc])")},
                  {Msg(3003), QStringLiteral("Amt"), FindKind::Number, QStringLiteral("Amt")}},
                 0});
    SetFieldFormat(QStringLiteral("Bal"), PriceFormat);
    SetFieldFormat(QStringLiteral("Amt"), PriceFormat);
    // The Entity column stays only when MultiAcct is set and no entity was passed in. Once the
    // list is limited to one entity the column would repeat it on each row.
    if (!MultiAcct || !entity_.isEmpty())
        RemoveColumn(QStringLiteral("Entity"), false);
}

void TfrmPickARInvoice::SetSQL()
{
    PickStatement st{QStringLiteral("SELECT InvNo, [Date], [Desc], Bal, Amt, OEDt, Due, Batch, Entity, "),
                     {QStringLiteral("FROM AR"), QStringLiteral("WHERE Type = 'IN'")}};
    // An empty customer doesn't mean all customers: it lists the invoices that have no customer
    // ID.
    if (custID_.isEmpty()) {
        st.from << QStringLiteral("AND (ID IS NULL OR ID = '')");
    } else {
        st.from << QStringLiteral("AND ID = :CustID");
        st.params.insert(QStringLiteral("CustID"), custID_);
    }
    // Without the option only a balance of exactly 0 is left out; a negative one still shows.
    if (!ops_.contains(TARInvoiceOp::aoIncZeroBal))
        st.from << QStringLiteral("AND Bal <> 0");
    // The test is above zero, so invoices for a zero amount are left out along with the credits.
    if (!ops_.contains(TARInvoiceOp::aoIncCredits))
        st.from << QStringLiteral("AND Amt > 0");
    // The entity passed in is ignored while MultiAcct is off.
    if (!entity_.isEmpty() && MultiAcct) {
        st.from << QStringLiteral("AND Entity = :Entity");
        st.params.insert(QStringLiteral("Entity"), entity_);
    }
    OpenStatement(st);
}

// ---- job -------------------------------------------------------------------------

void TfrmPickJob::SetUpColumns()
{
    ApplyDesign({Msg(152), Msg(426), QStringLiteral("JobNo"),
                 {{QStringLiteral("JobNo"), 0, Right}, {QStringLiteral("Desc"), 150}},
                 {{QStringLiteral("JobNo"), Msg(3000)}, {QStringLiteral("Desc"), Msg(3001)}},
                 {{Msg(3000), QStringLiteral("j.JobNo"), FindKind::Text, QStringLiteral("UPPER(j.JobNo)")},
                  {Msg(3001), QStringLiteral("j.[Desc]"), FindKind::Text, QStringLiteral("UPPER(j.[Desc])")}},
                 1});
}

void TfrmPickJob::SetSQL()
{
    // The select text ends in a comma because the sort column still has to follow it. There is no
    // WHERE among these lines, and this is the statement that passes false as its third value.
    OpenStatement({QStringLiteral("SELECT j.JobNo, j.[Desc], "), {QStringLiteral("FROM Jobs j")}, false});
}

// ---- calls -----------------------------------------------------------------------

bool CallPickBooking(const db::ConnectionPtr &conn, TBookingPickOps ops, const QString &vendID, QString &id)
{
    return pickText<TfrmPickBooking>(id, &TfrmPickBooking::GetBookingID, conn, ops, vendID);
}

bool CallARInvoicePick(const db::ConnectionPtr &conn, TARInvoiceOps ops, const QString &custID,
                       const QString &entity, QString &invNo, QString &docType)
{
    // Both results are emptied first, so the caller's old values don't survive if the form is left
    // without a pick.
    invNo.clear();
    docType.clear();
    return runPick<TfrmPickARInvoice>(
        [&](const TfrmPickARInvoice &f) {
            // Two values are taken from one form, hence runPick with a lambda; pickText fills a
            // single string.
            invNo = f.GetInvNo();
            docType = f.GetDocType();
        },
        conn, ops, custID, entity);
}

bool CallPickJobNo(const db::ConnectionPtr &conn, QString &jobNo)
{
    return pickText<TfrmPickJob>(jobNo, &TfrmPickJob::GetJobNo, conn);
}

} // namespace zarn::picklists

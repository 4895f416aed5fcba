/*
 * Supplies contractor scheduling with its data: the list of contractors, the tables that hang off
 * the current contractor, and the reading and posting of bookings. OpenContractors builds the list
 * from the owner's choices, and each move in it runs LocateContractor, which sets contractorID_
 * and moves the down time and booking tables to that contractor. The other tables are created by
 * lookup on their first use and then kept. PostBooking and MoveBookingToHistory write on a clone
 * of con_, so their transactions stay apart from the connection the open tables use.
 */
#include "zarn/scheduling/EditVendDat.h"

#include "zarn/base/ModuleStart.h"
#include "zarn/db/SqlTranslator.h"
#include "zarn/db/Transaction.h"
#include "zarn/common/ZarnException.h"
#include "zarn/orders/CPSystemUpdate.h"
#include "zarn/orders/DocumentDependants.h"
#include "zarn/sqlstatements/SQLLines.h"
#include "zarn/ui/Prompt.h"

#include "zarn/base/TblSys.h"
#include "zarn/common/DocTypes.h"
#include "zarn/common/Messages.h"

#include <QDateTime>

namespace zarn::scheduling {

// Sets the working day from Sys and prepares the down time table without opening it. That table
// gets its range and is first opened by LocateContractor, so a contractor must be located before
// its rows can be read.
TfrmEditVendDat::TfrmEditVendDat(TVendDatOwner *owner, db::ConnectionPtr con)
    : owner_(owner), con_(ProgramConnection(con))
{
    const QVariantList day = con_->row(QStringLiteral("SELECT SDSTIME, SDFTIME, SDINTERVAL, SDBKFMMORE FROM Sys"));
    // With no Sys row the list is shorter than four values, and the day keeps the settings the
    // members already have. The same holds for each time that is zero or negative: a start of 0
    // with a finish of 1020 changes DayFinish alone.
    if (day.size() == 4) {
        NotesSetting = day.at(3).toBool();
        if (day.at(0).toInt() > 0)
            DayStart = Minutes(day.at(0).toInt());
        if (day.at(1).toInt() > 0)
            DayFinish = Minutes(day.at(1).toInt());
        if (day.at(2).toInt() > 0)
            TimeStep = Minutes(day.at(2).toInt());
    }
    // LocateContractor dereferences vdowntm_ without a test, so this table has to exist from
    // construction on, unlike the ones made by lookup.
    vdowntm_ = std::make_unique<db::Table>(con_, QStringLiteral("Vdowntm"));
    vdowntm_->setIndexName(QStringLiteral("FK_VendID"));
}

TfrmEditVendDat::~TfrmEditVendDat()
{
    // No move of a closing list reaches the owner.
    Loading = true;
    // Loading holds back only the owner's label; the handler would still call LocateContractor and
    // reopen tables. Detaching it keeps that from happening while the members are being destroyed.
    if (qryVend_)
        qryVend_->afterScroll = nullptr;
}

// Returns the table held in the given pointer, creating it on the first call. Name, index and
// setUp count only then; later calls return the same table with whatever range or position it has
// by now.
db::Table &TfrmEditVendDat::lookup(std::unique_ptr<db::Table> &table, const QString &name, const QString &index,
                                   const std::function<void(db::Table &)> &setUp)
{
    if (!table) {
        table = std::make_unique<db::Table>(con_, name);
        table->setIndexName(index);
        // Calculated fields, filters and master links are put in place by setUp while the table is
        // still closed.
        if (setUp)
            setUp(*table);
        // Some setUp functions open the table themselves, to label its fields or to apply a range,
        // so it is opened here only if that has not happened.
        if (!table->isActive())
            table->open();
    }
    return *table;
}

// Limits a table to the current contractor by using contractorID_ as both ends of the range. The
// table's index must be the one on the contractor, FK_VendID, because the range values are matched
// against the index fields.
void TfrmEditVendDat::rangeToContractor(db::Table &table)
{
    // The range is changed on a closed table and takes effect with the reopening, so the table's
    // former row position is not kept.
    if (table.isActive())
        table.close();
    table.setRange({contractorID_}, {contractorID_});
    table.open();
}

// Gives the bookings of the current contractor, each with details of its order document. The range
// is set here for the contractor current at the first call; from then on LocateContractor moves
// it.
db::Table &TfrmEditVendDat::tblBooking()
{
    return lookup(booking_, QStringLiteral("Booking"), QStringLiteral("FK_VendID"), [this](db::Table &t) {
        t.setReadOnly(true);
        t.addCalculatedField(QStringLiteral("SALESPERSON"), db::FieldType::String, 30);
        for (int i = 1; i <= 6; ++i)
            t.addCalculatedField(QStringLiteral("SHIPTO%1").arg(i), db::FieldType::String, 35);
        t.addCalculatedField(QStringLiteral("JobNo"), db::FieldType::String, 6);
        t.addCalculatedField(QStringLiteral("Completed"), db::FieldType::Boolean);
        // Runs one query on OE for each row it calculates, so walking a long list costs a query
        // per booking that has a document.
        t.onCalcFields = [this](db::DataSet &d) {
            d[QStringLiteral("SALESPERSON")].setAsString(QString());
            const QString number = d[QStringLiteral("OEINV")].asString();
            const QString type = d[QStringLiteral("OEDT")].asString();
            // A booking without a document number or type has nothing to look up in OE.
            if (number.trimmed().isEmpty() || type.trimmed().isEmpty())
                return;
            const QVariantList oe = con_->row(QStringLiteral("SELECT SALESMAN, SHIPTO1, SHIPTO2, SHIPTO3, SHIPTO4, SHIPTO5, "
                                                             "SHIPTO6, JOBNO, COMPLETE FROM OE WHERE NUMBER = :N AND TYPE = :T"),
                                              {{QStringLiteral("N"), number}, {QStringLiteral("T"), type}});
            if (oe.isEmpty())
                return;
            d[QStringLiteral("SALESPERSON")].setAsString(oe.at(0).toString());
            // Columns 1 to 6 of the SELECT are SHIPTO1 to SHIPTO6, so i is both the column's
            // position and the field's suffix. SALESMAN at 0, JOBNO at 7 and COMPLETE at 8 are
            // also read by position: a column added to the SELECT anywhere but at its end shifts
            // them.
            for (int i = 1; i <= 6; ++i)
                d[QStringLiteral("SHIPTO%1").arg(i)].setAsString(oe.at(i).toString());
            d[QStringLiteral("JobNo")].setAsString(oe.at(7).toString());
            d[QStringLiteral("Completed")].setAsBoolean(oe.at(8).toBool());
        };
        rangeToContractor(t);
    });
}

// Offers customers by company with a calculated name and address. Every stored field that the
// calculation reads must be in the field subset, or it will not be found there.
db::Table &TfrmEditVendDat::tblCust()
{
    return lookup(cust_, QStringLiteral("CUST"), QStringLiteral("COMPANY"), [](db::Table &t) {
        // The stored CONTACT (a business's contact person) stays unread: the
        // list's CONTACT is the name it calculates.
        t.setFieldSubset({QStringLiteral("ID"), QStringLiteral("COMPANY"), QStringLiteral("FIRSTNAME"),
                          QStringLiteral("ADDR1"), QStringLiteral("ADDR2"), QStringLiteral("CITY"), QStringLiteral("PHONE"),
                          QStringLiteral("BUSRES"), QStringLiteral("TITLE")});
        t.addCalculatedField(QStringLiteral("CONTACT"), db::FieldType::String, 30).displayWidth = 30;
        t.addCalculatedField(QStringLiteral("ADDRESS"), db::FieldType::String, 105).displayWidth = 35;
        t.onCalcFields = [](db::DataSet &d) {
            d[QStringLiteral("CONTACT")].setAsString(
                CustomerContact(d[QStringLiteral("BUSRES")].asBoolean(), d[QStringLiteral("TITLE")].asString(),
                                d[QStringLiteral("FIRSTNAME")].asString(), d[QStringLiteral("COMPANY")].asString()));
            d[QStringLiteral("ADDRESS")].setAsString(CustomerAddress(d[QStringLiteral("ADDR1")].asString(),
                                                                     d[QStringLiteral("ADDR2")].asString(),
                                                                     d[QStringLiteral("CITY")].asString()));
        };
        // Opened here, ahead of lookup's own check, because the label is set on a field of the
        // open table.
        t.open();
        t.fieldByName(QStringLiteral("CONTACT")).displayLabel = LoadZarnResString(3027);
    });
}

db::Table &TfrmEditVendDat::tblProspect()
{
    return lookup(prospect_, QStringLiteral("PROSPECT"), QStringLiteral("COMPANY"), [](db::Table &t) {
        t.open();
        t.fieldByName(QStringLiteral("COMPANY")).displayLabel = LoadZarnResString(3032);
    });
}

// Follows the booking list: the master link keeps this table on the customer whose ID is the
// current booking's CUSTID. It is a second cursor on CUST, so moving through tblCust does not
// disturb it. The first call also creates the booking table if it is not there yet.
db::Table &TfrmEditVendDat::tblCustB()
{
    return lookup(custB_, QStringLiteral("CUST"), QStringLiteral("PK_ID"),
                  [this](db::Table &t) { t.setMasterSource(&tblBooking(), QStringLiteral("CUSTID"), QStringLiteral("ID")); });
}

// The counterpart of tblCustB for bookings made for a prospect, linked through ProspectID.
db::Table &TfrmEditVendDat::tblProspectB()
{
    return lookup(prospectB_, QStringLiteral("PROSPECT"), QStringLiteral("PK_ID"), [this](db::Table &t) {
        t.setMasterSource(&tblBooking(), QStringLiteral("ProspectID"), QStringLiteral("ID"));
    });
}

db::Table &TfrmEditVendDat::tblOEDet()
{
    return lookup(oeDet_, QStringLiteral("OEDet"), QStringLiteral("FK_NUMBER_TYPE"), [](db::Table &t) {
        t.addCalculatedField(QStringLiteral("QTY"), db::FieldType::Double);
        t.onCalcFields = [](db::DataSet &d) {
            // The document type of the line decides which quantity counts. GetBookingProducts
            // applies the same rule, so a change here belongs there too.
            const bool shipped = CountsQtyShip(GetDocType(d[QStringLiteral("TYPE")].asString()));
            d[QStringLiteral("QTY")].setAsFloat(d[shipped ? QStringLiteral("QTYSHIP") : QStringLiteral("QTYORDER")].asFloat());
        };
    });
}

// Activities entered through this table are stamped with the present time and user when the record
// is started. PostBooking inserts its activity by SQL, which does not pass through this handler,
// and fills both values itself.
db::Table &TfrmEditVendDat::tblBookingAct()
{
    return lookup(bookingAct_, QStringLiteral("BookingAct"), QStringLiteral("FK_BKID"), [](db::Table &t) {
        t.onNewRecord = [](db::DataSet &d) {
            d[QStringLiteral("Date")].setAsDateTime(QDateTime::currentDateTime());
            d[QStringLiteral("UserName")].setAsString(CurrentModuleUser().userName);
        };
    });
}

// A read-only cursor on Booking by ID with no contractor range, so it can find a booking of any
// contractor without moving tblBooking.
db::Table &TfrmEditVendDat::tblBookingLook()
{
    return lookup(bookingLook_, QStringLiteral("Booking"), QStringLiteral("PK_ID"),
                  [](db::Table &t) { t.setReadOnly(true); });
}

db::Table &TfrmEditVendDat::tblArea()
{
    return lookup(area_, QStringLiteral("AREA"), QStringLiteral("PK_ZIP"));
}

db::Table &TfrmEditVendDat::tblDiscpl()
{
    return lookup(discpl_, QStringLiteral("Discpl"), QStringLiteral("PK_DISCIPLINE"), [](db::Table &t) {
        // The text is loaded once and captured by value, because the filter runs long after this
        // setup function has returned.
        const QString installers = LoadZarnResString(5037);
        t.setFilterCallback([installers](db::DataSet &d) {
            const QString name = d[QStringLiteral("DISCIPLINE")].asString();
            // Names are compared exactly, including case and blanks.
            return name != QLatin1String("Accounts Payable") && name != installers;
        });
        t.setFiltered(true);
    });
}

// For a business the company alone is the contact. Otherwise title, first name and company are
// trimmed and joined with single blanks, and empty parts are left out: "Mr", "" and "Hill" give
// "Mr Hill", not a double blank.
QString CustomerContact(bool business, const QString &title, const QString &firstName, const QString &company)
{
    if (business)
        return company.trimmed();
    QStringList parts;
    for (const QString &p : {title, firstName, company})
        if (!p.trimmed().isEmpty())
            parts << p.trimmed();
    return parts.join(QLatin1Char(' '));
}

// Joins the parts that are not blank, so "12 Main St", "  " and "Salem" give "12 Main St Salem".
QString CustomerAddress(const QString &addr1, const QString &addr2, const QString &city)
{
    QStringList parts;
    for (const QString &p : {addr1, addr2, city})
        if (!p.trimmed().isEmpty())
            parts << p.trimmed();
    return parts.join(QLatin1Char(' '));
}

// Lists the products of the booking the table stands on. The booking is read afresh by its ID, so
// the texts follow the stored row and not the table's copy; both stay empty if the list is empty
// or the row is gone.
void TfrmEditVendDat::GetBookingProducts(QString &mainProducts, QString &secondaryProducts)
{
    mainProducts.clear();
    secondaryProducts.clear();
    db::Table &t = tblBooking();
    if (t.isEmpty())
        return;
    const std::optional<TBooking> current = ReadBooking(t[QStringLiteral("ID")].asString());
    if (current)
        GetBookingProducts(*current, mainProducts, secondaryProducts);
}

void TfrmEditVendDat::GetBookingProducts(const TBooking &b, QString &mainProducts, QString &secondaryProducts) const
{
    mainProducts.clear();
    secondaryProducts.clear();
    const TDocType type = GetDocType(b.OEDT);
    // Without a complete document reference of a known type there are no lines to list, and both
    // texts stay empty.
    if (b.OEInv.trimmed().isEmpty() || b.OEDT.trimmed().isEmpty() || type == dtNone)
        return;
    // The lines the contractor lays at the booking's day and start, whose
    // item and class exist, in the document's own order.
    db::Query q(con_, QStringLiteral("SELECT D.Item, D.[Desc], D.QtyShip, D.QtyOrder, C.MAINPROD, C.SECPROD "
                                     "FROM OEDet D JOIN ITEM I ON I.ITEM = D.Item JOIN ITEMCLASS C ON C.CLASS = I.CLASS "
                                     "WHERE D.Number = :N AND D.Type = :T AND D.ParentVend = :V AND D.LayDate = :B "
                                     "AND D.LayTime = :S ORDER BY D.RecordNo"));
    q.setParam(QStringLiteral("N"), b.OEInv);
    q.setParam(QStringLiteral("T"), b.OEDT);
    q.setParam(QStringLiteral("V"), b.VendID);
    q.setParam(QStringLiteral("B"), b.BegDate);
    q.setParam(QStringLiteral("S"), b.StartTime);
    q.open();
    TdmSys *sys = dmSys();
    // Without the system module the quantity is formatted with an empty format string.
    const QString format = sys ? sys->GetQtyDisplayFormat() : QString();
    const bool shipped = CountsQtyShip(type);
    // Puts the line break before each entry but the first, so the text never ends in an empty
    // line.
    const auto append = [](QString &text, const QString &entry) {
        if (!text.isEmpty())
            text += QStringLiteral("\r\n");
        text += entry;
    };
    for (; !q.eof(); q.next()) {
        const double qty = q[shipped ? QStringLiteral("QtyShip") : QStringLiteral("QtyOrder")].asFloat();
        const QString entry = QStringLiteral("Item # : ") + q[QStringLiteral("Item")].asString().trimmed() +
                              QStringLiteral(" - ") + q[QStringLiteral("Desc")].asString().trimmed() +
                              QStringLiteral(" Qty : ") + db::formatValue(db::FieldType::Double, qty, format);
        // The two flags are tested separately: an item whose class has both appears in both texts,
        // and one whose class has neither appears in none.
        if (q[QStringLiteral("MAINPROD")].asBoolean())
            append(mainProducts, entry);
        if (q[QStringLiteral("SECPROD")].asBoolean())
            append(secondaryProducts, entry);
    }
}

// Builds the list of active contractors anew from the owner's sorting, search and filters, or from
// a default owner's when there is none. Only fixed column names are put into the SQL text; what
// the user typed or chose travels as parameters.
void TfrmEditVendDat::OpenContractors()
{
    static const TVendDatOwner defaults;
    const TVendDatOwner &o = owner_ ? *owner_ : defaults;
    db::Params params;
    // SortFld holds the sort column in upper case, so the order does not depend on how names were
    // typed.
    QStringList sql{QStringLiteral("SELECT ID, Company, Addr1, Addr2, City, State, Zip, FedID, Contact, Phone, Fax, "
                                   "Discipline, OneTime, Acct, IndividRep, AltPhone, AcnNumber, Color, Email, Contractor, "
                                   "GenericContractor, Notes, %1 AS SortFld")
                        .arg(o.OrderChoice() == TVendDatOwner::ByID ? QStringLiteral("UPPER(ID)")
                                                                    : QStringLiteral("UPPER(Company)")),
                    QStringLiteral("FROM Vend"), QStringLiteral("WHERE Contractor IS TRUE"),
                    QStringLiteral("AND Inactive IS NOT TRUE")};
    const int layers = con_->scalar(QStringLiteral("SELECT NewInvLayers FROM Sys")).toInt();
    // Outside the scheduler program the setting narrows the list: 1 keeps generic contractors, 2
    // keeps the others, and any other value keeps both.
    if (!SchedulerProgram && (layers == 1 || layers == 2)) {
        const QString kind = layers == 1 ? QStringLiteral("GenericContractor IS TRUE")
                                         : QStringLiteral("GenericContractor IS NOT TRUE");
        const QString own = o.EditorContractorID();
        // The contractor already in the owner's editor stays in the list even if it is of the
        // other kind. The outer brackets matter: without them the OR would let that ID past the
        // other conditions.
        if (!own.isEmpty()) {
            sql << QStringLiteral("AND ((%1) OR (ID = :OWN))").arg(kind);
            params.insert(QStringLiteral("OWN"), own);
        } else {
            sql << QStringLiteral("AND ") + kind;
        }
    }
    // Search text and column are both in upper case, so "smi" finds "Smith".
    const QString find = o.FindText().trimmed().toUpper();
    if (!find.isEmpty()) {
        sql << QStringLiteral("AND UPPER(%1) LIKE :FIND")
                   .arg(o.FindByChoice() == TVendDatOwner::ByID ? QStringLiteral("ID") : QStringLiteral("Company"));
        params.insert(QStringLiteral("FIND"), db::likeContains(find));
    }
    // boundList gets params as well as the values, so both filters must be built before the loop
    // that hands params to the query. The prefixes DSC and AREA keep the parameter names of the
    // two lists apart.
    if (const QStringList d = o.DisciplineFilter(); !d.isEmpty())
        sql << QStringLiteral("AND Discipline IN (%1)").arg(db::boundList(d, QStringLiteral("DSC"), params));
    if (const QStringList a = o.AreaFilter(); !a.isEmpty())
        sql << QStringLiteral("AND Zip IN (%1)").arg(db::boundList(a, QStringLiteral("AREA"), params));
    sql << QStringLiteral("ORDER BY SortFld");
    qryVend_ = std::make_unique<db::Query>(con_);
    qryVend_->setSql(sql);
    for (auto it = params.cbegin(); it != params.cend(); ++it)
        qryVend_->setParam(it.key(), it.value());
    // The row the list stands on is the current contractor; the owner's
    // label follows it unless the form is loading.
    qryVend_->afterScroll = [this](db::DataSet &d) {
        // An empty list leaves the former contractor current.
        if (d.isEmpty())
            return;
        LocateContractor(d[QStringLiteral("ID")].asString());
        if (!Loading && owner_)
            owner_->ShowContractor(d[QStringLiteral("Company")].asString());
    };
    // The handler is set before this call, so a scroll raised by the opening already selects the
    // contractor.
    qryVend_->open();
    const struct {
        const char *field;
        int text;
    } labels[] = {{"ID", 3119}, {"Company", 3016}, {"City", 3064}, {"Phone", 3065}, {"Fax", 3066}};
    for (const auto &l : labels)
        if (db::Field *f = qryVend_->findField(QLatin1String(l.field)))
            f->displayLabel = LoadZarnResString(l.text);
}

// Makes a contractor current by its ID in any case. The ID is kept as Vend spells it, because the
// ranges use it: "acme" finds "ACME" and stores "ACME". If no contractor matches, it returns false
// and the current one and its tables stay untouched.
bool TfrmEditVendDat::LocateContractor(const QString &id)
{
    const QVariantList row = con_->row(QStringLiteral("SELECT ID, COMPANY FROM Vend WHERE UPPER(ID) = UPPER(:I) "
                                                      "AND CONTRACTOR IS TRUE"),
                                       {{QStringLiteral("I"), id}});
    if (row.isEmpty())
        return false;
    contractorID_ = row.at(0).toString();
    contractorCompany_ = row.at(1).toString();
    rangeToContractor(*vdowntm_);
    // The booking table may not have been created yet; tblBooking then takes the range from
    // contractorID_ on its first use.
    if (booking_)
        rangeToContractor(*booking_);
    return true;
}

// Moves one booking as a unit on a connection of its own. A refusal is rolled back and returned as
// false; an exception is not caught here and goes to the caller.
bool TfrmEditVendDat::MoveBookingToHistory(const QString &id)
{
    const db::ConnectionPtr tran = con_->clone();
    db::Transaction tx(*tran);
    if (!orders::MoveBookingToHistory(*tran, id, CurrentModuleUser().userName)) {
        tx.rollback();
        return false;
    }
    tx.commit();
    return true;
}

namespace {

// Supplies the values for both the INSERT and the UPDATE of a booking. An empty customer, prospect
// or document is stored as NULL, which ReadBooking turns back into an empty string. PostBooking
// adds names for the old values to this set, and these must not repeat OI or OT, which hold new
// ones.
db::Params bookingParams(const TBooking &b)
{
    return {{QStringLiteral("I"), b.ID},
            {QStringLiteral("V"), b.VendID},
            {QStringLiteral("C"), b.CustID.isEmpty() ? QVariant() : QVariant(b.CustID)},
            {QStringLiteral("P"), b.ProspectID.isEmpty() ? QVariant() : QVariant(b.ProspectID)},
            {QStringLiteral("B"), b.BegDate},
            {QStringLiteral("E"), b.EndDate},
            {QStringLiteral("S"), b.StartTime},
            {QStringLiteral("F"), b.FinishTime},
            {QStringLiteral("TD"), b.ToDo},
            {QStringLiteral("NT"), b.Note},
            {QStringLiteral("OI"), b.OEInv.isEmpty() ? QVariant() : QVariant(b.OEInv)},
            {QStringLiteral("OT"), b.OEDT.isEmpty() ? QVariant() : QVariant(b.OEDT)},
            {QStringLiteral("CF"), b.Confirmed},
            {QStringLiteral("PF"), b.PaidFor}};
}

// Only documents of type "O" with a number have stages to complete; bookings for other types are
// posted without them.
bool isOrderBooking(const TBooking &b)
{
    return !b.OEInv.trimmed().isEmpty() && b.OEDT == QLatin1String("O");
}

} // namespace

// Reads a booking as stored, or nothing if the ID does not exist. The SELECT's columns must stay
// in the order of TBooking's members, since the struct is filled by position. A NULL Confirmed is
// read as false, which PostBooking relies on when it compares old values.
std::optional<TBooking> TfrmEditVendDat::ReadBooking(const QString &id) const
{
    const QVariantList r = con_->row(QStringLiteral("SELECT ID, VENDID, CUSTID, ProspectID, BEGDATE, ENDDATE, STARTTIME, "
                                                    "FINISHTIME, TODO, NOTE, OEINV, OEDT, Confirmed, PaidFor "
                                                    "FROM Booking WHERE ID = :I"),
                                     {{QStringLiteral("I"), id}});
    if (r.isEmpty())
        return std::nullopt;
    return TBooking{r.at(0).toString(),  r.at(1).toString(),  r.at(2).toString(), r.at(3).toString(),
                    r.at(4).toDate(),    r.at(5).toDate(),    r.at(6).toInt(),    r.at(7).toInt(),
                    r.at(8).toString(),  r.at(9).toString(),  r.at(10).toString(), r.at(11).toString(),
                    r.at(12).toBool(),   r.at(13).toBool()};
}

// Picks the open stages that posting this booking completes: the one for event 7 on every post,
// and the one for event 8 only when Confirmed changes from false to true. With open stages 12 and
// 15 for these events, a first confirmation gives 12 and 15, while a later edit of the confirmed
// booking gives 12 alone.
std::vector<int> TfrmEditVendDat::BookingStages(const TBooking &row, const TBooking *before) const
{
    std::vector<int> stages;
    if (!isOrderBooking(row))
        return stages;
    const auto openStage = [&](int event) -> std::optional<int> {
        const QVariantList r = con_->row(QStringLiteral("SELECT ID FROM CPOEDetails WHERE OENumber = :N AND OEDT = :T "
                                                        "AND SysEvent = :E AND Complete IS NOT TRUE ORDER BY ID"),
                                         {{QStringLiteral("N"), row.OEInv},
                                          {QStringLiteral("T"), row.OEDT},
                                          {QStringLiteral("E"), event}});
        // If several stages are open for an event, the one with the lowest ID is taken; if none
        // is, the event adds nothing.
        if (r.isEmpty())
            return std::nullopt;
        return r.at(0).toInt();
    };
    if (const auto booked = openStage(7))
        stages.push_back(*booked);
    // A new booking was never confirmed before.
    const bool wasConfirmed = before && before->Confirmed;
    if (!wasConfirmed && row.Confirmed)
        if (const auto confirmed = openStage(8))
            stages.push_back(*confirmed);
    return stages;
}

// Posts a new booking when before is null and changes the stored one otherwise, together with its
// activity, stages and the caller's own writes. On failure the result is false and row is left as
// it was; on success row carries the stored values, including a new ID.
bool TfrmEditVendDat::PostBooking(TBooking &row, const TBooking *before, const TBookingActivity &activity,
                                  const TAlsoWrite &alsoWrite)
{
    const db::ConnectionPtr tran = con_->clone();
    // 1. The stages, with their delay questions, before anything is written.
    sqlstatements::TSQLLines stageLines;
    const std::vector<int> stages = BookingStages(row, before);
    // The statements that complete the stages are gathered in stageLines and run only near the end
    // of the transaction. If this step fails, the post ends before a transaction has begun.
    if (!stages.empty() && !ui::runGuarded([&] {
            orders::CompleteCPStages(row.OEInv, row.OEDT, con_, tran, stageLines, stages);
        }))
        return false;

    // 2. One unit: nothing of it stays unless all of it does.
    TBooking posted = row;
    // Everything that throws in this block does so before the commit; the error is shown and the
    // caller gets false.
    try {
        db::Transaction tx(*tran);
        // Claiming the contractor makes two posts for one contractor run one
        // after the other, so the clash test below sees the other's booking.
        if (tran->execute(QStringLiteral("UPDATE Vend SET ID = ID WHERE ID = :V AND CONTRACTOR IS TRUE"),
                          {{QStringLiteral("V"), row.VendID}}) != 1)
            throw EZarnException(6006, {45});
        // Clashes are tested only if the contractor, dates or times differ from before. Changing
        // just the note or confirming a booking therefore goes through even where it already
        // overlaps another.
        const bool moved = !before || before->VendID != row.VendID || before->BegDate != row.BegDate ||
                           before->EndDate != row.EndDate || before->StartTime != row.StartTime ||
                           before->FinishTime != row.FinishTime;
        if (moved) {
            QString message;
            // A booking being moved must not clash with its own stored row, so its ID is passed to
            // the first test. A new booking has no ID yet, and for down time there is no own row
            // to leave out.
            const QString own = before ? before->ID : QString();
            if (VendorBookingClash(row.StartTime, row.FinishTime, message, row.BegDate, row.EndDate, own, row.VendID, tran) ||
                VendorDownTimeClash(row.StartTime, row.FinishTime, message, row.BegDate, row.EndDate, QString(),
                                    row.VendID, tran))
                throw EZarnException(6373);
        }
        if (before) {
            // The stored ID decides which row is changed, whatever ID the caller put in row.
            posted.ID = before->ID;
            db::Params p = bookingParams(posted);
            p.insert(QStringLiteral("OV"), before->VendID);
            p.insert(QStringLiteral("OB"), before->BegDate);
            p.insert(QStringLiteral("OE"), before->EndDate);
            p.insert(QStringLiteral("OS"), before->StartTime);
            p.insert(QStringLiteral("OF"), before->FinishTime);
            p.insert(QStringLiteral("OC"), before->Confirmed);
            // Written only over the row as it was read: a change made
            // meanwhile elsewhere is not lost.
            const int written = tran->execute(
                QStringLiteral("UPDATE Booking SET VENDID = :V, CUSTID = :C, ProspectID = :P, BEGDATE = :B, ENDDATE = :E, "
                               "STARTTIME = :S, FINISHTIME = :F, TODO = :TD, NOTE = :NT, OEINV = :OI, OEDT = :OT, "
                               "Confirmed = :CF, PaidFor = :PF WHERE ID = :I AND VENDID = :OV AND BEGDATE = :OB "
                               "AND ENDDATE = :OE AND STARTTIME = :OS AND FINISHTIME = :OF "
                               "AND COALESCE(Confirmed, FALSE) = :OC"),
                p);
            // No row matched the old values. The count tells the two causes apart: the booking is
            // gone, or it is still there but was changed since it was read.
            if (written != 1) {
                if (tran->scalar(QStringLiteral("SELECT COUNT(*) FROM Booking WHERE ID = :I"), {{QStringLiteral("I"), posted.ID}})
                        .toInt() == 0)
                    throw EZarnException(6006, {337});
                throw EZarnException(18030);
            }
        } else {
            // The new ID is drawn on the transaction's connection, after the contractor has been
            // claimed.
            posted.ID = NextBookingID(tran);
            tran->execute(QStringLiteral("INSERT INTO Booking (ID, VENDID, CUSTID, ProspectID, BEGDATE, ENDDATE, STARTTIME, "
                                         "FINISHTIME, TODO, NOTE, OEINV, OEDT, Confirmed, PaidFor) VALUES (:I, :V, :C, :P, "
                                         ":B, :E, :S, :F, :TD, :NT, :OI, :OT, :CF, :PF)"),
                          bookingParams(posted));
        }
        // Without a transaction code no activity is written. The ID comes from posted, since row
        // does not have a new booking's ID yet.
        if (!activity.TransCode.isEmpty())
            tran->execute(QStringLiteral("INSERT INTO BookingAct (BKID, [Date], TransCode, [Desc], UserName) "
                                         "VALUES (:I, :D, :T, :X, :U)"),
                          {{QStringLiteral("I"), posted.ID},
                           {QStringLiteral("D"), QDateTime::currentDateTime()},
                           {QStringLiteral("T"), activity.TransCode},
                           {QStringLiteral("X"), activity.Desc},
                           {QStringLiteral("U"), CurrentModuleUser().userName}});
        if (!stages.empty()) {
            // The stages were read outside this unit: they are written only
            // while the order's path is as it was then.
            const db::Params doc{{QStringLiteral("N"), row.OEInv}, {QStringLiteral("T"), row.OEDT}};
            // Sets the ID to itself to claim the order's row before the stages are counted, as was
            // done above for the contractor.
            tran->execute(QStringLiteral("UPDATE OE SET ID = ID WHERE NUMBER = :N AND TYPE = :T"), doc);
            for (const int id : stages) {
                db::Params p = doc;
                p.insert(QStringLiteral("I"), id);
                // Each stage must still be open. If stage 12 was completed in the meantime, the
                // count is 0 and the exception takes back the booking as well.
                if (tran->scalar(QStringLiteral("SELECT COUNT(*) FROM CPOEDetails WHERE OENumber = :N AND OEDT = :T "
                                                "AND ID = :I AND Complete IS NOT TRUE"),
                                 p)
                        .toInt() != 1)
                    throw EZarnException(18031, {19}, {row.OEInv.trimmed()});
            }
            sqlstatements::RunSQLLines(stageLines, *tran);
        }
        // The caller's writes join the same transaction and see the booking with its final ID, so
        // an exception thrown there undoes the whole post.
        if (alsoWrite)
            alsoWrite(tran, posted);
        tx.commit();
    } catch (const std::exception &e) {
        ui::showError(e);
        return false;
    }
    // Handed back only after the commit, so the caller never holds an ID that was not stored.
    row = posted;
    return true;
}

// Tests a time against the bookings of the form's current contractor on its main connection. It
// claims nothing, so a free result can be outdated by the time of posting; PostBooking tests again
// inside its transaction.
bool CheckBookingClash(int start, int finish, QString &message, const QDate &begin, const QDate &end,
                       const QString &ownID, TfrmEditVendDat &form)
{
    return VendorBookingClash(start, finish, message, begin, end, ownID, form.ContractorID(), form.MainCon());
}

// The same early test for down time, also for the form's current contractor and not for one named
// by the caller.
bool CheckDownTimeClash(int start, int finish, QString &message, const QDate &begin, const QDate &end,
                        const QString &ownID, TfrmEditVendDat &form)
{
    return VendorDownTimeClash(start, finish, message, begin, end, ownID, form.ContractorID(), form.MainCon());
}

bool LocateContractor(const QString &id, TfrmEditVendDat &form)
{
    return form.LocateContractor(id);
}

} // namespace zarn::scheduling

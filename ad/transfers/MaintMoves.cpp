// The writing units of the maintenance moves: each runs in one transaction
// on its own connection and checks again inside it what the dialog checked.
#include "zarn/ad/MaintTransfers.h"

#include "zarn/base/StrUtil.h"
#include "zarn/base/SysNumbers.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/Query.h"
#include "zarn/db/Transaction.h"

#include <QDate>

namespace zarn::ad {

namespace {

QString s(const char *t) { return QLatin1String(t); }

// Callers may pass an empty step, which is then skipped. Every call here comes after a write and
// before the commit, so an exception thrown by the step leaves the unit before its commit is
// reached.
void runStep(const UnitStep &step, const QString &what)
{
    if (step)
        step(what);
}

// The columns of a document header, a document note and a line that travel
// with a copy unchanged.
const char *const kHeaderColumns =
    "SALESMAN, SUBTOTAL, COST, SALESTAX, FEDTAX, ONACCOUNT, CLOSED, PONUMBER, TERMS, JOBNO, ORDPOSTED, TAXINCL, "
    "SALESCOST, SALESCOMIS, REFERDBY, STATUS, COMPLETE, LAYDATE, DEFPOADDR, AREA, MARGIN, APPROVEDBY, FINANCETOT, "
    "CP_ID, CP_STAGE, NEXTTRACK, INSTALL_TC, INSTALL_BC, INSTALL_P, COMM_TC, COMM_BC, COMM_P, COSTFEDTAX, "
    "BUFFFEDTAX, INTERNAL, CostCenter, ENTITY, FINANCE";
// As with the header and line lists, the text replaces %1 twice in one statement, as the target
// columns and as the selected ones, so both sides keep the same order. A column that a statement
// already names itself, such as PRINTED in the header copy, must stay out of its list, or it would
// be named twice.
const char *const kNoteColumns = "COMMENTS, MEASRDESC, DOCDESC, LAYDESC, PICKING, IMAGE, SETTEXT, TERMS";
// ListOrder keeps the lines in the order they are shown.
const char *const kLineColumns =
    "RecordNo, ListOrder, Item, QtyShip, QtyOrder, Price, Extend, Cost, SalesCost, Taxable, TaxableBuy, [Desc], "
    "OnSale, SaleDate, Rounding, Discount, RRP, DspFactor, DspUnitOfM, ParentVend, ParentRec";

struct ShipTo {
    QString line1, line2, line3, line4, taxAuth;
};

// Builds the address block from the customer card. An unknown id gives an empty block and no
// error, so callers check the customer first.
ShipTo shipToOf(db::Connection &con, const QString &cust)
{
    const QVariantList r = con.row(s("SELECT COMPANY, FIRSTNAME, BUSRES, ADDR1, ADDR2, CITY, STATE, ZIP, TAXAUTH "
                                     "FROM CUST WHERE ID = :ID"),
                                   {{s("ID"), cust}});
    ShipTo t;
    if (r.isEmpty())
        return t;
    const QString company = r[0].toString().trimmed();
    // With BUSRES set the company stands alone; otherwise the first name goes before it. The outer
    // trim drops the joining space when one part is blank: "Ann" and "Lee" give "Ann Lee", a blank
    // first name and "Lee" give just "Lee".
    t.line1 = r[2].toBool() ? company : (r[1].toString().trimmed() + QLatin1Char(' ') + company).trimmed();
    t.line2 = r[3].toString();
    // The town line runs city, ZIP, state, which is not the order of the select: Springfield, IL,
    // 62701 becomes "Springfield 62701 IL".
    const QString town =
        (r[5].toString().trimmed() + QLatin1Char(' ') + r[7].toString().trimmed() + QLatin1Char(' ') +
         r[6].toString().trimmed())
            .trimmed();
    // Without a second address line the town moves up to the third line and the fourth stays
    // empty, so no gap appears in the middle of the address.
    if (!r[4].toString().trimmed().isEmpty()) {
        t.line3 = r[4].toString();
        t.line4 = town;
    } else {
        t.line3 = town;
    }
    t.taxAuth = r[8].toString();
    return t;
}

// Copies one document (header, note, lines and each line's first note) as a
// new document of `to`; its new number.
QString copyDocument(const db::ConnectionPtr &con, TSysNumbers &numbers, const QString &number, const QString &type,
                     const QString &to, const ShipTo &ship)
{
    db::Connection &c = *con;
    const QString n = numbers.NextQuoteNumber(8);
    // Shared by the note and line copies, which use all three names. The count below has no :NN
    // and so binds its own pair.
    const db::Params key{{s("N"), number}, {s("T"), type}, {s("NN"), n}};
    // The copy keeps the type but gets its own owner, number, date, address and tax authority, and
    // it starts neither printed nor posted whatever the source was.
    c.execute(s("INSERT INTO OE (ID, TYPE, NUMBER, [DATE], SHIPTO1, SHIPTO2, SHIPTO3, SHIPTO4, TAXAUTH, PRINTED, "
                "POSTED, %1) SELECT :TO, TYPE, :NN, :D, :S1, :S2, :S3, :S4, :TA, FALSE, FALSE, %1 FROM OE "
                "WHERE NUMBER = :N AND TYPE = :T")
                  .arg(QLatin1String(kHeaderColumns)),
              {{s("TO"), to},
               {s("NN"), n},
               {s("D"), QDate::currentDate()},
               {s("S1"), ship.line1},
               {s("S2"), ship.line2},
               {s("S3"), ship.line3},
               {s("S4"), ship.line4},
               {s("TA"), ship.taxAuth},
               {s("N"), number},
               {s("T"), type}});
    // One note row at most, as the document holds it.
    const QVariant firstNote =
        c.scalar(s("SELECT COUNT(*) FROM OENOTE WHERE NUMBER = :N AND TYPE = :T"), {{s("N"), number}, {s("T"), type}});
    if (firstNote.toInt() > 0)
        c.execute(s("INSERT INTO OENOTE (TYPE, NUMBER, %1) SELECT TYPE, :NN, %1 FROM OENOTE "
                    "WHERE NUMBER = :N AND TYPE = :T LIMIT 1")
                      .arg(QLatin1String(kNoteColumns)),
                  key);
    // RecordNo is copied as it is, and the line notes written further down rely on that: their
    // ParentRec still matches the copied line, while the new number keeps both sets of rows apart.
    c.execute(s("INSERT INTO OEDet (Type, Number, %1) SELECT Type, :NN, %1 FROM OEDet WHERE Number = :N AND Type = :T")
                  .arg(QLatin1String(kLineColumns)),
              key);
    // Only the first note of each line travels.
    QList<QPair<double, QVariantList>> notes;
    {
        // The notes are read into memory first and the query goes out of scope before the inserts
        // into the same note table begin. The order by RecordNo is needed too, because the skip
        // below recognises a repeat only when the notes of a line follow one another.
        db::Query q(con, s("SELECT D.RecordNo, N.Item, N.Notes, N.PODesc FROM OEDet D JOIN OEDTNote N "
                           "ON N.Number = D.Number AND N.Type = D.Type AND N.ParentRec = D.RecordNo "
                           "WHERE D.Number = :N AND D.Type = :T ORDER BY D.RecordNo"));
        q.setParam(s("N"), number);
        q.setParam(s("T"), type);
        q.open();
        double last = -1;
        // Marks that a row has been kept, so that the starting value of `last` is never taken for
        // a real RecordNo.
        bool any = false;
        for (q.first(); !q.eof(); q.next()) {
            const double rec = q[s("RecordNo")].value().toDouble();
            // Rows with RecordNo 1, 1, 2 keep the first and the third; the second belongs to a
            // line that already has its note.
            if (any && rec == last)
                continue;
            any = true;
            last = rec;
            // The three values are read back by position in the insert below, so their order here
            // and there has to stay the same.
            notes.append({rec, {q[s("Item")].value(), q[s("Notes")].value(), q[s("PODesc")].value()}});
        }
    }
    for (const auto &note : notes)
        c.execute(s("INSERT INTO OEDTNote (Type, Number, ParentRec, Item, Notes, PODesc) "
                    "VALUES (:T, :NN, :R, :I, :NO, :PD)"),
                  {{s("T"), type},
                   {s("NN"), n},
                   {s("R"), note.first},
                   {s("I"), note.second[0]},
                   {s("NO"), note.second[1]},
                   {s("PD"), note.second[2]}});
    return n;
}

// Number and type together identify a document here, since one number may be looked up under
// several types.
bool holds(db::Connection &con, const QString &number, const QString &type)
{
    return con.scalar(s("SELECT COUNT(*) FROM OE WHERE NUMBER = :N AND TYPE = :T"), {{s("N"), number}, {s("T"), type}})
               .toInt() > 0;
}

} // namespace

// Refuses an id that is unknown, inactive or equal to the other side. A blank id passes without a
// check, so the caller must make sure that a customer was chosen. CopyQuoteGroup and MoveSamples
// call it twice with the arguments swapped, so that both customers are looked up.
void CheckTransferCustomer(db::Connection &con, const QString &id, const QString &other)
{
    if (id.trimmed().isEmpty())
        return;
    const QVariantList r = con.row(s("SELECT InActive FROM CUST WHERE ID = :ID"), {{s("ID"), id}});
    if (r.isEmpty())
        throw EZarnException(6006, {27});
    if (r[0].toBool())
        throw EZarnException(6545);
    if (id == other)
        throw EZarnException(6088, {27});
}

void CheckCopyNumber(db::Connection &con, const QString &number, const QString &from)
{
    // A plain quote is tried first and a group only when there is none. Other types, including a
    // group member of type M, count as not found.
    QVariantList r = con.row(s("SELECT ID FROM OE WHERE NUMBER = :N AND TYPE = 'Q'"), {{s("N"), number}});
    if (r.isEmpty())
        r = con.row(s("SELECT ID FROM OE WHERE NUMBER = :N AND TYPE = 'G'"), {{s("N"), number}});
    if (r.isEmpty())
        throw EZarnException(6006, {11});
    // The document must belong to the From customer. The comparison is exact, with no trimming or
    // change of case.
    if (r[0].toString() != from)
        throw EZarnException(6336, {11, 27});
}

// Returns the new numbers with the head document first and the copied members after it in the
// order of their old numbers. A plain quote gives a list of one.
QStringList CopyQuoteGroup(const db::ConnectionPtr &con, const QString &from, const QString &to,
                           const QString &number, const UnitStep &step)
{
    db::ConnectionPtr work = con->clone();
    db::Transaction tx(*work);
    db::Connection &c = *work;
    // The choices are checked again on the connection that writes.
    CheckTransferCustomer(c, from, to);
    CheckTransferCustomer(c, to, from);
    CheckCopyNumber(c, number, from);
    // Decides whether members are looked for at all: the group type leads into the member loop, a
    // plain quote ends after the one copy.
    const QString kind = holds(c, number, s("G")) ? s("G") : s("Q");
    // The numbers are drawn through the connection that also writes the copies.
    TSysNumbers numbers(work);
    const ShipTo ship = shipToOf(c, to);
    // The head has to be copied before the members, because its new number is the PARENT of each
    // group row written below.
    QStringList made{copyDocument(work, numbers, number, kind, to, ship)};
    runStep(step, made.first());
    if (kind == s("G")) {
        // The member list is complete before the first member is copied. The loop adds rows to
        // OEQuoteGrps, so it should not run while a query on that table is still being walked.
        QStringList members;
        {
            db::Query q(work, s("SELECT QUOTE FROM OEQuoteGrps WHERE PARENT = :P ORDER BY QUOTE"));
            q.setParam(s("P"), number);
            q.open();
            for (q.first(); !q.eof(); q.next())
                members << q[s("QUOTE")].value().toString();
        }
        for (const QString &m : members) {
            // A member whose quote is gone is left out of the copy.
            if (!holds(c, m, s("M")))
                continue;
            // Members share the head's address block, read once above, and keep type M under a new
            // number. A group of three members with one quote gone therefore returns three
            // numbers: the head and two members.
            const QString n = copyDocument(work, numbers, m, s("M"), to, ship);
            // The kinds let the quote transfer find and move the copied group.
            c.execute(s("INSERT INTO OEQuoteGrps (PARENT, QUOTE, CUSTOMER, ParentType, QuoteType) "
                        "VALUES (:P, :Q, :C, 'G', 'M')"),
                      {{s("P"), made.first()}, {s("Q"), n}, {s("C"), to}});
            made << n;
            runStep(step, n);
        }
    }
    tx.commit();
    return made;
}

// Moves the listed samples as one unit and returns how many went. Ids that From no longer holds
// are passed over, so the result can be smaller than the list, and an empty list gives 0.
int MoveSamples(const db::ConnectionPtr &con, const QString &from, const QString &to, const QList<qint64> &recordIds,
                const UnitStep &step)
{
    db::ConnectionPtr work = con->clone();
    db::Transaction tx(*work);
    db::Connection &c = *work;
    CheckTransferCustomer(c, from, to);
    CheckTransferCustomer(c, to, from);
    // Read once for the whole list, since each moved row also stores the company name of its new
    // customer.
    const QString company = c.scalar(s("SELECT COMPANY FROM CUST WHERE ID = :ID"), {{s("ID"), to}}).toString();
    int moved = 0;
    for (qint64 id : recordIds) {
        // Ties the record to From, and serves both the read before the copy and the delete after
        // it.
        const db::Params key{{s("R"), id}, {s("F"), from}};
        // Only a sample From still holds moves: the read is repeated here.
        const QVariantList r = c.row(s("SELECT RecordID FROM SAMPLEIO WHERE RecordID = :R AND ID = :F"), key);
        if (r.isEmpty())
            continue;
        // A move is a new row for To followed by the delete of the old one. RecordID is not among
        // the columns, so the old id is not carried over. A DateReturn that is null or not later
        // than 1 January 1900 is stored as null: 1899-12-30 becomes null, while 2020-05-04 stays.
        c.execute(s("INSERT INTO SAMPLEIO (ID, Item, [Desc], DateOut, Due, DaysOut, Address, Phone, Salesman, "
                    "ApproDockt, ApproDate, Price, [Return], Lost, Company, DateReturn) "
                    "SELECT :TO, Item, [Desc], DateOut, Due, DaysOut, Address, Phone, Salesman, ApproDockt, "
                    "ApproDate, Price, [Return], Lost, :CO, "
                    "CASE WHEN DateReturn > :Z THEN DateReturn ELSE NULL END FROM SAMPLEIO WHERE RecordID = :R"),
                  {{s("TO"), to}, {s("CO"), company}, {s("Z"), QDate(1900, 1, 1)}, {s("R"), id}});
        runStep(step, QString::number(id));
        // Exactly one row must go. If the old row has vanished or changed owner since the read,
        // the exception comes before the commit, so the sample does not end up with both
        // customers.
        if (c.execute(s("DELETE FROM SAMPLEIO WHERE RecordID = :R AND ID = :F"), key) != 1)
            throw EZarnException(6006, {27});
        ++moved;
    }
    tx.commit();
    return moved;
}

// Refuses an order that is missing, canceled, marked APDOCKET, named as STOCKPO in an APBtchDT
// row, or holding a line whose item has type 5. The first reason that applies is the one reported.
void CheckPOToTransfer(db::Connection &con, const QString &number)
{
    const QVariantList r = con.row(s("SELECT CANCELED, APDOCKET FROM IP WHERE NUMBER = :N"), {{s("N"), number}});
    if (r.isEmpty())
        throw EZarnException(6006, {9});
    if (r[0].toBool())
        throw EZarnException(6351, {9, 5062});
    if (r[1].toBool())
        throw EZarnException(6351, {9, 5058});
    if (con.scalar(s("SELECT COUNT(*) FROM APBtchDT WHERE STOCKPO = :N"), {{s("N"), number}}).toInt() != 0)
        throw EZarnException(6574);
    // The type sits on the item and not on the order line, hence the join; lines whose Item
    // matches no ITEM row do not count.
    if (con.scalar(s("SELECT COUNT(D.Item) FROM IPDet D INNER JOIN ITEM I ON D.Item = I.ITEM "
                     "WHERE I.TYPE = 5 AND D.Number = :N"),
                   {{s("N"), number}})
            .toInt() != 0)
        throw EZarnException(6575);
}

// A blank vendor passes unchecked, as in CheckTransferCustomer. Otherwise the vendor must exist
// and have none of the three flags set.
void CheckPONewVendor(db::Connection &con, const QString &vendor)
{
    if (vendor.trimmed().isEmpty())
        return;
    const QVariantList r =
        con.row(s("SELECT CONTRACTOR, SERVICE, InActive FROM VEND WHERE ID = :ID"), {{s("ID"), vendor}});
    if (r.isEmpty())
        throw EZarnException(6006, {29});
    if (r[0].toBool())
        throw EZarnException(6310, {29, 45});
    if (r[1].toBool())
        throw EZarnException(6110);
    if (r[2].toBool())
        throw EZarnException(6564);
}

void TransferPurchaseOrder(const db::ConnectionPtr &con, const QString &number, const QString &vendor,
                           const UnitStep &step)
{
    db::ConnectionPtr work = con->clone();
    db::Transaction tx(*work);
    db::Connection &c = *work;
    CheckPOToTransfer(c, number);
    CheckPONewVendor(c, vendor);
    // Kept for two uses: refusing a transfer to the vendor the order already has, and the guard in
    // the update that follows.
    const QString current = c.scalar(s("SELECT ID FROM IP WHERE NUMBER = :N"), {{s("N"), number}}).toString();
    if (current == vendor)
        throw EZarnException(6553);
    // Guarded by the vendor read above: another program's change in between
    // leaves nothing written.
    if (c.execute(s("UPDATE IP SET ID = :V WHERE NUMBER = :N AND ID = :OLD AND CANCELED = FALSE AND "
                    "APDOCKET = FALSE"),
                  {{s("V"), vendor}, {s("N"), number}, {s("OLD"), current}}) != 1)
        throw EZarnException(6006, {9});
    runStep(step, number);
    // The items of type 1 that carry this order number follow it to the new vendor. The row count
    // is not tested, because an order without such items is a normal case.
    c.execute(s("UPDATE ITEM SET VENDOR = :V WHERE PONUMBER = :N AND TYPE = 1"), {{s("V"), vendor}, {s("N"), number}});
    runStep(step, vendor);
    tx.commit();
}

void CheckChangeProductInvoice(db::Connection &con, const QString &invoice)
{
    const QVariantList r = con.row(s("SELECT POSTED FROM OE WHERE NUMBER = :N AND TYPE = 'I'"), {{s("N"), invoice}});
    if (r.isEmpty())
        throw EZarnException(6006, {7});
    if (!r[0].toBool())
        throw EZarnException(6094, {7});
}

} // namespace zarn::ad

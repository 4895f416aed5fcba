/*
 * Turns a customer's picked orders into one new document by moving their rows to the new number
 * and type. Convert asks its questions and takes the number first, then writes in one transaction
 * on con_, a clone of the main connection that exists only for that time. Lines, cuts, notes and
 * deposits move order by order, while movedCuts_ and noteTexts_ gather what is written after the
 * last one. Whole orders are removed at the end, when nothing more is read from them. A failure
 * inside the transaction reaches the caller wrapped, with its cause inside.
 */
#include "zarn/orders/ConvertOrders.h"

#include "zarn/base/DocPick.h"
#include "zarn/base/KvoUtil.h"
#include "zarn/base/SmallDialogs.h"
#include "zarn/base/StrUtil.h"
#include "zarn/base/SysNumbers.h"
#include "zarn/base/TblSys.h"
#include "zarn/common/Format.h"
#include "zarn/common/ItemTypes.h"
#include "zarn/common/Messages.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/Query.h"
#include "zarn/db/Table.h"
#include "zarn/db/Transaction.h"
#include "zarn/orders/DocumentDependants.h"
#include "zarn/orders/EditorDialogs.h"
#include "zarn/orders/OrderEntryDialogs.h"
#include "zarn/orders/OEUtil.h"
#include "zarn/orders/TrackLayout.h"
#include "zarn/posting/SQLBuilders.h"
#include "zarn/ui/Prompt.h"

#include <QDate>

namespace zarn::orders {

using db::Money;

namespace {

// Document numbers are compared as text right-justified to this width, so 1042 is looked up with
// four spaces in front; an unpadded number finds no row.
constexpr int NumberWidth = 8;

QString str(const char *s) { return QString::fromLatin1(s); }

// One row of a query as name -> value, names in capitals.
using TRow = QHash<QString, QVariant>;

// Names become capitals whatever the SQL says, so callers must ask for CUTID even where the query
// selects CutID. An unknown name gives an invalid value, which s turns into an empty string and d
// into 0, with no error.
QList<TRow> rows(db::Connection &con, const QString &sql, const db::Params &params)
{
    db::Query q(con.shared_from_this(), sql);
    for (auto it = params.cbegin(); it != params.cend(); ++it)
        q.setParam(it.key(), it.value());
    q.open();
    QList<TRow> out;
    for (q.first(); !q.eof(); q.next()) {
        TRow r;
        for (const auto &f : q.fields())
            r.insert(f->name().toUpper(), f->value());
        out << r;
    }
    return out;
}

QString s(const TRow &r, const char *name) { return r.value(str(name)).toString(); }
// Money is unpacked by hand because it is not one of QVariant's own number types. A null gives 0.
double d(const TRow &r, const char *name)
{
    const QVariant v = r.value(str(name));
    return v.metaType() == QMetaType::fromType<Money>() ? v.value<Money>().toDouble() : v.toDouble();
}
Money m(const TRow &r, const char *name) { return Money::fromDouble(d(r, name)); }

// The positions match noteTexts_. TERMS must stay last: mergeOrderNotes can leave it out by
// counting to 6, and createHeader writes the customer's terms at index 6.
const char *const NoteFields[] = {"COMMENTS", "MEASRDESC", "DOCDESC", "LAYDESC", "PICKING", "SETTEXT", "TERMS"};

} // namespace

// Throws if the customer does not exist. The two pickers are held as functions that capture this,
// so the object must stay where it was built.
TdmConvertOrdertoInvocies::TdmConvertOrdertoInvocies(TdmSys &sys, const QString &orderNumber,
                                                     const QString &customerID, TDocType fromKind, TDocType newKind)
    : sys_(sys), orderNumber_(orderNumber), customerID_(customerID), fromKind_(fromKind), newKind_(newKind)
{
    for (int i = 0; i < 7; ++i)
        noteTexts_ << QString();
    if (!sys_.MainCon()->scalar(str("SELECT COUNT(*) FROM CUST WHERE ID = :ID"), {{str("ID"), customerID_}}).toInt())
        throw EZarnException(6006, {27});
    pickOrders = [this](QStringList &numbers) { return ExecutePickOrders(customerID_, numbers, fromKind_, newKind_); };
    pickOrderLines = [this](const QStringList &numbers, TOEOrders &picked) {
        return ExecutePickOrderLines(numbers, picked, fromKind_, newKind_);
    };
}

QString TdmConvertOrdertoInvocies::fromLetter() const { return sDocType(fromKind_); }
QString TdmConvertOrdertoInvocies::newLetter() const { return sDocType(newKind_); }

// The field name goes into the statement as text, so it must be a column name fixed in the code. A
// null flag reads as false.
bool TdmConvertOrdertoInvocies::sysFlag(const char *field) const
{
    return sys_.MainCon()->scalar(QStringLiteral("SELECT %1 FROM Sys").arg(QLatin1String(field))).toBool();
}

// Returns false, with no document made, when nothing was picked. True means the transaction was
// committed.
bool TdmConvertOrdertoInvocies::Convert()
{
    orders_.Clear();
    QStringList numbers;
    if (orderNumber_.trimmed().isEmpty())
        pickOrders(numbers);
    else
        numbers << RightJustify(orderNumber_.trimmed(), NumberWidth);
    if (!numbers.isEmpty())
        pickOrderLines(numbers, orders_);
    if (orders_.GetCount() == 0)
        return false;

    const auto failure = [this](std::exception_ptr inner) {
        return EZarnException(str("Unable to convert %s(s) to an %s."), {GetDocName(fromKind_), GetDocName(newKind_)},
                              inner);
    };
    // Every question before the unit of work.
    THeaderChoice choice;
    // Only several orders need these questions; a single order hands over its own sales person and
    // job. A cancelled question is raised as a failure, not returned as false.
    if (orders_.GetCount() > 1 && !askSeveralOrdersHeader(choice))
        throw failure(std::make_exception_ptr(EZarnException(6105, {152})));
    QStringList whole;
    for (int i = 0; i < orders_.GetCount(); ++i)
        if (orders_.Order(i)->Whole)
            whole << str("\r") + orders_.Order(i)->Number.trimmed();
    // Asked only if at least one order was taken whole. On No, such orders keep their headers
    // although their lines have moved.
    const bool removeWhole =
        !whole.isEmpty() && ui::confirm(5303, ZarnFormat(LoadZarnResString(5303), {whole.join(QString())}));
    // Taken before con_ exists, so the number is not part of the transaction opened below.
    newNumber_ = takeNewNumber();
    if (!choice.newJobDesc.isEmpty()) {
        // The appended row serves only to receive the next job number and is then cancelled. The
        // real JOBS row is inserted inside the transaction, with its description cut to 25
        // characters.
        db::Table jobs(sys_.MainCon(), str("JOBS"));
        jobs.open();
        jobs.append();
        SysNumbers().SetNextJobNumber(jobs[str("JOBNO")]);
        choice.jobNo = jobs[str("JOBNO")].asString();
        jobs.cancel();
    }

    PleaseWait(ZarnFormat(LoadZarnResString(5050), {GetDocName(newKind_)}));
    con_ = sys_.MainCon()->clone();
    try {
        // tx lives inside the try block, so it is gone before either path resets con_. The commit
        // is the last step, and an exception anywhere before it leaves it uncalled.
        db::Transaction tx(*con_);
        if (!choice.newJobDesc.isEmpty())
            con_->execute(str("INSERT INTO JOBS (JOBNO, [DESC]) VALUES (:J, :D)"),
                          {{str("J"), choice.jobNo}, {str("D"), choice.newJobDesc.left(25)}});
        createHeader(choice);
        // One pair of counters serves all orders: if the first order fills records 1 to 3, the
        // second starts at 4. Starting again for each order would give two lines the same number,
        // type and record.
        int recordNo = 1;
        int listOrder = 1;
        for (int i = 0; i < orders_.GetCount(); ++i) {
            const TOEOrder &order = *orders_.Order(i);
            const QString number = RightJustify(order.Number.trimmed(), NumberWidth);
            if (!con_->scalar(str("SELECT COUNT(*) FROM OE WHERE NUMBER = :N AND TYPE = :T"),
                              {{str("N"), number}, {str("T"), fromLetter()}})
                     .toInt())
                throw EZarnException(LoadZarnResString(6006), {GetDocName(fromKind_)});
            MoveOrderLines(recordNo, listOrder, order);
            // Runs after the lines have moved, so the source order is totalled from what it has
            // left.
            RecalcDocumentTotalsOn(con_, number, fromLetter(), false);
            mergeOrderNotes(number);
            moveDeposits(number);
            if (afterOrder)
                afterOrder(number);
        }
        // Needs every cut that moved, so it waits until the loop has filled movedCuts_.
        MoveTrackLayouts(*con_, movedCuts_, newNumber_, newLetter());
        writeNotes();
        RecalcDocumentTotalsOn(con_, newNumber_, newLetter(), false);
        // Comes after the loop because the loop still reads the headers and notes of these orders.
        if (removeWhole)
            removeWholeOrders();
        tx.commit();
    } catch (...) {
        PleaseWaitEnd();
        con_.reset();
        throw failure(std::current_exception());
    }
    PleaseWaitEnd();
    con_.reset();
    return true;
}

// Invoices draw from their own number series, and every other kind shares the order series.
QString TdmConvertOrdertoInvocies::takeNewNumber()
{
    TSysNumbers numbers(sys_);
    const QString n = newKind_ == dtInvoice ? numbers.NextInvoiceNumber(NumberWidth) : numbers.NextOrderNumber(NumberWidth);
    return RightJustify(n.trimmed(), NumberWidth);
}

// Salesperson and job of a document made from several orders.
bool TdmConvertOrdertoInvocies::askSeveralOrdersHeader(THeaderChoice &choice)
{
    // False means that a question was cancelled or left blank, or that the sales person is not on
    // file. On true, choice holds salesMan plus either newJobDesc, for a job that Convert has yet
    // to create, or jobNo, for an existing one.
    db::Connection &con = *sys_.MainCon();
    QString entity;
    if (sysFlag("MULTIACCT"))
        entity = con.scalar(str("SELECT ENTITY FROM NAMES WHERE NAME = :U"), {{str("U"), con.userName()}})
                     .toString()
                     .trimmed();
    {
        DocPickSetup pick;
        pick.title = str(" Sales Person");
        pick.sql = str("SELECT SalesMan, Department, Title FROM SalesMen WHERE ((DiscontD = FALSE) OR (DiscontD IS NULL))");
        // The base condition is wholly in parentheses, so this AND narrows both halves of it.
        // Sales people without an entity stay on the list whatever the user's entity is.
        if (!entity.isEmpty()) {
            pick.sql += str(" AND ((Entity = :E) OR ((Entity = '') OR (Entity IS NULL)))");
            pick.params.insert(str("E"), entity);
        }
        pick.keyFields = str("SalesMan");
        pick.columnTitles = ResStrings({3082, 3019, 3020});
        pick.findFields = {str("SalesMan"), str("Department"), str("Title")};
        pick.radioCaptions = ResStrings({3025, 3019, 3020});
        pick.findCaptions = pick.radioCaptions;
        QVariant result;
        if (!RunDocPick(sys_.MainCon(), pick, result))
            return false;
        choice.salesMan = result.toString();
    }
    if (choice.salesMan.trimmed().isEmpty()
        || !con.scalar(str("SELECT COUNT(*) FROM SALESMEN WHERE SALESMAN = :S"), {{str("S"), choice.salesMan}}).toInt())
        return false;
    const ui::Button answer =
        ui::prompter().message(ui::MessageKind::Info, 5233, LoadZarnResString(5233), ui::Button::Yes | ui::Button::No);
    if (answer == ui::Button::Yes) {
        const QList<TRow> c = rows(con, str("SELECT TITLE, FIRSTNAME, COMPANY, BUSRES, ADDR1 FROM CUST WHERE ID = :ID"),
                                   {{str("ID"), customerID_}});
        QString name;
        if (!c.isEmpty()) {
            if (c[0].value(str("BUSRES")).toBool()) {
                QStringList parts;
                for (const char *f : {"TITLE", "FIRSTNAME", "COMPANY"})
                    if (!s(c[0], f).trimmed().isEmpty())
                        parts << s(c[0], f).trimmed();
                name = parts.join(QLatin1Char(' '));
            } else {
                name = s(c[0], "COMPANY").trimmed();
            }
            name += str(" - ") + s(c[0], "ADDR1").trimmed();
        }
        if (!AskNewJobDescription(name, choice.newJobDesc))
            return false;
        return !choice.newJobDesc.trimmed().isEmpty();
    }
    // The outer join lists a job once for each of its documents and keeps jobs that have none.
    DocPickSetup jobs;
    jobs.title = str(" Job Number");
    jobs.sql = str("SELECT J.JobNo, J.[Desc], O.Type, O.Number FROM Jobs J LEFT OUTER JOIN OE O ON (J.JOBNO = O.JOBNO) "
                   "WHERE 0=0");
    jobs.keyFields = str("JobNo");
    jobs.columnTitles = ResStrings({3000, 3001, 3147, 3021});
    jobs.findFields = {str("J.JOBNO"), str("J.\"DESC\""), str("O.TYPE"), str("O.NUMBER")};
    jobs.radioCaptions = jobs.columnTitles;
    jobs.findCaptions = jobs.columnTitles;
    QVariant result;
    if (!RunDocPick(sys_.MainCon(), jobs, result))
        return false;
    choice.jobNo = result.toString();
    return !choice.jobNo.trimmed().isEmpty();
}

// Sets defaults from the customer and Sys first, then lets a single order override them. Several
// orders have no one source, so the customer's terms and address and the sales person and job in
// choice are used, and NUMBERFROM and TYPEFROM are not set.
void TdmConvertOrdertoInvocies::createHeader(const THeaderChoice &choice)
{
    db::Connection &con = *con_;
    const QList<TRow> cust = rows(con, str("SELECT * FROM CUST WHERE ID = :ID"), {{str("ID"), customerID_}});
    if (cust.isEmpty())
        throw EZarnException(6006, {27});
    const TRow &c = cust[0];
    db::Table oe(con_, str("OE"));
    oe.open();
    oe.append();
    // Defaults of every new header.
    oe[str("TYPE")].setAsString(newLetter());
    oe[str("NUMBER")].setAsString(newNumber_);
    oe[str("ID")].setAsString(customerID_);
    oe[str("DATE")].setAsDate(QDate::currentDate());
    oe[str("CLOSED")].setAsBoolean(sysFlag("OECLOSEINV"));
    oe[str("ONACCOUNT")].setAsBoolean(c.value(str("ONACCOUNT")).toBool());
    oe[str("TAXINCL")].setAsBoolean(c.value(str("TAXINC")).toBool());
    const bool multi = sysFlag("MULTIACCT");
    if (multi) {
        const QString entity = con.scalar(str("SELECT ENTITY FROM NAMES WHERE NAME = :U"), {{str("U"), sys_.MainCon()->userName()}})
                                   .toString();
        oe[str("ENTITY")].setAsString(entity.trimmed().isEmpty() ? sys_.GetDefaultEntity() : entity);
    }
    oe[str("DEFPOADDR")].setValue(con.scalar(str("SELECT DEFPOADDR FROM Sys")));

    if (orders_.GetCount() == 1) {
        const QList<TRow> found =
            rows(con, str("SELECT * FROM OE WHERE NUMBER = :N AND TYPE = :T"),
                 {{str("N"), RightJustify(orders_.Order(0)->Number.trimmed(), NumberWidth)}, {str("T"), fromLetter()}});
        if (found.isEmpty())
            throw EZarnException(LoadZarnResString(6006), {GetDocName(fromKind_)});
        const TRow &o = found[0];
        oe[str("DEFPOADDR")].setValue(o.value(str("DEFPOADDR")));
        // Today's date stands unless the option is set and an order becomes an invoice; other
        // conversions do not copy the date.
        if (sysFlag("OECopyCreateDate") && fromKind_ == dtOrder && newKind_ == dtInvoice)
            oe[str("DATE")].setValue(o.value(str("DATE")));
        oe[str("NUMBERFROM")].setAsString(s(o, "NUMBER"));
        oe[str("TYPEFROM")].setAsString(s(o, "TYPE"));
        if (multi)
            oe[str("ENTITY")].setValue(o.value(str("ENTITY")));
        // CLOSED, ONACCOUNT and TAXINCL were given defaults above and are replaced here by the
        // order's own values.
        for (const char *f : {"SALESMAN", "COSTCENTER", "SHIPTO1", "SHIPTO2", "SHIPTO3", "SHIPTO4", "SHIPTO5", "SHIPTO6",
                              "ONACCOUNT", "CLOSED", "TERMS", "USECOSTPLUS", "JOBNO", "TAXINCL"})
            oe[str(f)].setValue(o.value(str(f)));
        if (o.value(str("USECOSTPLUS")).toBool()) {
            oe[str("COSTPLUSPER")].setValue(o.value(str("COSTPLUSPER")));
            oe[str("COSTPLUSTYPE")].setValue(o.value(str("COSTPLUSTYPE")));
        }
        if (!o.value(str("FINANCE")).isNull())
            oe[str("FINANCE")].setValue(o.value(str("FINANCE")));
        // Returning here leaves noteTexts_[6] empty; the order's own TERMS text is picked up by
        // mergeOrderNotes instead.
        oe.post();
        return;
    }
    oe[str("TERMS")].setAsString(s(c, "TERMS"));
    oe[str("SALESMAN")].setAsString(choice.salesMan);
    oe[str("JOBNO")].setAsString(choice.jobNo);
    oe[str("COSTCENTER")].setValue(
        con.scalar(str("SELECT COSTCENTER FROM SALESMEN WHERE SALESMAN = :S"), {{str("S"), choice.salesMan}}));
    const bool business = c.value(str("BUSRES")).toBool();
    oe[str("SHIPTO1")].setAsString(business ? s(c, "COMPANY").trimmed()
                                            : (s(c, "FIRSTNAME").trimmed() + str(" ") + s(c, "COMPANY").trimmed()).trimmed());
    oe[str("SHIPTO2")].setAsString(s(c, "ADDR1"));
    QStringList place;
    for (const char *f : {"CITY", "ZIP", "STATE", "ZIPCODE"})
        if (!s(c, f).trimmed().isEmpty())
            place << s(c, f).trimmed();
    // Without a second address line the town moves up, so SHIPTO3 is not left blank: CITY Perth
    // and STATE WA become "Perth, WA" there, or in SHIPTO4 when ADDR2 is filled.
    if (!s(c, "ADDR2").trimmed().isEmpty()) {
        oe[str("SHIPTO3")].setAsString(s(c, "ADDR2"));
        oe[str("SHIPTO4")].setAsString(place.join(str(", ")));
    } else {
        oe[str("SHIPTO3")].setAsString(place.join(str(", ")));
    }
    oe.post();
    const QString terms =
        con.scalar(str("SELECT LONGDESC FROM TERMS WHERE [DESC] = :D"), {{str("D"), s(c, "TERMS")}}).toString();
    if (!terms.trimmed().isEmpty()) {
        // Happens for several orders only. mergeOrderNotes then passes over the orders' TERMS
        // texts, so the customer's terms stand alone.
        noteTexts_[6] = terms;
        notesTouched_ = true;
    }
}

// The order's texts appended to the new document's, each under a heading.
void TdmConvertOrdertoInvocies::mergeOrderNotes(const QString &number)
{
    const QList<TRow> notes = rows(*con_, str("SELECT * FROM OENOTE WHERE NUMBER = :N AND TYPE = :T"),
                                   {{str("N"), number}, {str("T"), fromLetter()}});
    if (notes.isEmpty())
        return;
    // Set even if all the texts turn out empty; the new document then still gets an OENOTE row,
    // with number and type alone.
    notesTouched_ = true;
    const int fields = orders_.GetCount() == 1 ? 7 : 6;
    for (int i = 0; i < fields; ++i) {
        const QString text = s(notes[0], NoteFields[i]);
        if (text.isEmpty())
            continue;
        QString &into = noteTexts_[i];
        if (!into.isEmpty())
            into += str("\r\n\r\n");
        into += str("Notes from ") + GetDocName(fromKind_) + str(" # : ") + number.trimmed() + str("\r\n\r\n") + text;
    }
}

// One insert covers all the orders. Empty texts are not named in it, so their columns are left to
// the database's default.
void TdmConvertOrdertoInvocies::writeNotes()
{
    if (!notesTouched_)
        return;
    posting::TSQLInsert ins(str("OENOTE"));
    ins.Add(str("NUMBER"), newNumber_);
    ins.Add(str("\"TYPE\""), newLetter());
    for (int i = 0; i < 7; ++i)
        if (!noteTexts_[i].isEmpty())
            ins.Add(str(NoteFields[i]), noteTexts_[i]);
    const posting::TSQLStatement st = ins.Statement();
    con_->execute(st.Text, st.Params);
}

// Deposits and payment allocations follow every picked order, whole or not.
void TdmConvertOrdertoInvocies::moveDeposits(const QString &number)
{
    // Number and type change as a pair, because documents are found by both together and not by
    // number alone.
    const db::Params p{{str("NN"), newNumber_}, {str("NT"), newLetter()}, {str("N"), number}, {str("T"), fromLetter()}};
    con_->execute(str("UPDATE AR SET InvNo = :NN, OEDT = :NT WHERE InvNo = :N AND OEDT = :T"), p);
    con_->execute(str("UPDATE PayDet SET InvNo = :NN, OEDT = :NT WHERE InvNo = :N AND OEDT = :T"), p);
}

// A picked line goes one of four ways. A kit is copied and its parts are moved under the copy;
// another line without picked cuts is rekeyed with its cuts; a line marked Whole is rekeyed and
// its purchase order links may follow; and a line with only some cuts picked is split in two.
// recordNo and listOrder hold the next free place and go up once for each line written.
void TdmConvertOrdertoInvocies::MoveOrderLines(int &recordNo, int &listOrder, const TOEOrder &order)
{
    db::Connection &con = *con_;
    const QString number = RightJustify(order.Number.trimmed(), NumberWidth);
    const QString type = fromLetter();
    const QString nl = newLetter();
    // Moves a line by changing its key in place, so prices, quantities and the rest stay as they
    // are. parentRec is the kit's new record; 0 leaves the ParentRec column alone.
    const auto rekey = [&](double oldRec, int newRec, int newList, double parentRec) {
        const db::Params p{{str("NN"), newNumber_}, {str("NT"), nl}, {str("R"), newRec}, {str("L"), newList},
                           {str("N"), number},      {str("T"), type}, {str("OR"), oldRec}};
        if (parentRec > 0) {
            db::Params q = p;
            q.insert(str("P"), parentRec);
            con.execute(str("UPDATE OEDet SET Number = :NN, Type = :NT, RecordNo = :R, ListOrder = :L, ParentRec = :P "
                            "WHERE Number = :N AND Type = :T AND RecordNo = :OR"),
                        q);
        } else {
            con.execute(str("UPDATE OEDet SET Number = :NN, Type = :NT, RecordNo = :R, ListOrder = :L "
                            "WHERE Number = :N AND Type = :T AND RecordNo = :OR"),
                        p);
        }
        // The line's notes go with it.
        con.execute(str("UPDATE OEDTNote SET Number = :NN, Type = :NT, ParentRec = :R "
                        "WHERE Number = :N AND Type = :T AND ParentRec = :OR"),
                    p);
    };
    const auto moveLineCuts = [&](double oldRec, int newRec) {
        const db::Params p{{str("N"), number}, {str("T"), type}, {str("R"), oldRec}};
        // The ids are read before the update, because afterwards the old key no longer finds these
        // cuts.
        for (const TRow &cut : rows(con, str("SELECT CutID FROM ItemCuts WHERE Number = :N AND Type = :T AND ParentRec = :R"), p))
            movedCuts_ << d(cut, "CUTID");
        con.execute(str("UPDATE ItemCuts SET Number = :NN, Type = :NT, ParentRec = :NR "
                        "WHERE Number = :N AND Type = :T AND ParentRec = :R"),
                    {{str("NN"), newNumber_}, {str("NT"), nl}, {str("NR"), newRec}, {str("N"), number}, {str("T"), type},
                     {str("R"), oldRec}});
    };
    const auto relinkCut = [&](const QString &po, int newRec, qint32 cutID) {
        con.execute(str("UPDATE IPDet SET PONumber = :NN, POType = :NT, PORecordNo = :R WHERE Number = :P AND CutID = :C"),
                    {{str("NN"), newNumber_}, {str("NT"), nl}, {str("R"), newRec}, {str("P"), po}, {str("C"), cutID}});
    };

    // A new line of the new document at the counters, with what every copy takes.
    const auto newLine = [&](const TRow &line) {
        // The counters are captured by reference and read at the call, so callers raise them only
        // after newLine.
        posting::TOEDetInsertValues v;
        v.Number = newNumber_;
        v.Type = nl;
        v.RecordNo = recordNo;
        v.ListOrder = listOrder;
        v.Item = s(line, "ITEM");
        v.Desc = s(line, "DESC");
        v.Taxable = s(line, "TAXABLE");
        v.ParentVend = s(line, "PARENTVEND");
        v.DspUnitOfM = s(line, "DSPUNITOFM");
        v.DspFactor = d(line, "DSPFACTOR");
        return v;
    };

    for (int i = 0; i < order.GetCount(); ++i) {
        const TOEDetailLine &picked = *order.Line(i);
        // The outer join also finds a line whose item has no ITEM row; its ITEMTYPE is then null
        // and read as 0.
        const QList<TRow> found = rows(
            con,
            str("SELECT d.*, i.TYPE AS ITEMTYPE FROM OEDet d LEFT JOIN ITEM i ON i.ITEM = d.Item "
                "WHERE d.Number = :N AND d.Type = :T AND d.RecordNo = :R"),
            {{str("N"), number}, {str("T"), type}, {str("R"), picked.RecordNo}});
        if (found.isEmpty())
            throw EZarnException(6006, {161});
        const TRow &line = found[0];
        const double oldRec = d(line, "RECORDNO");
        const QString status = s(line, "POSTATUS").trimmed();
        const QString po = s(line, "PONUMBER");
        bool sharedPO = false;
        if (status == str("U") || status == str("P") || status == str("R") || status == str("Z"))
            sharedPO = RelinkPurchaseOrder(po);

        if (picked.GetCount() == 0) {
            // The copy goes in first, so the parts find their parent under the new number. A kit
            // at record 2 with parts 3 and 4, moved when recordNo is 5, becomes 5 with parts 6 and
            // 7. The old kit line is only noted here and deleted after the loop.
            if (IsKit(line.value(str("ITEMTYPE")).toInt())) {
                posting::TOEDetInsertValues v = newLine(line);
                v.QtyShip = d(line, "QTYSHIP");
                posting::TSQLStatement st;
                posting::OEDetInsertSQL(v, st);
                con.execute(st.Text, st.Params);
                const int kitRec = recordNo;
                ++recordNo;
                ++listOrder;
                const QList<TRow> parts = rows(con, str("SELECT RecordNo FROM OEDet WHERE Number = :N AND Type = :T "
                                                        "AND ParentRec = :P ORDER BY RecordNo"),
                                               {{str("N"), number}, {str("T"), type}, {str("P"), oldRec}});
                for (const TRow &part : parts) {
                    rekey(d(part, "RECORDNO"), recordNo, listOrder, kitRec);
                    ++recordNo;
                    ++listOrder;
                }
                kitLinesToDelete_ << oldRec;
            } else {
                moveLineCuts(oldRec, recordNo);
                rekey(oldRec, recordNo, listOrder, 0);
                ++recordNo;
                ++listOrder;
            }
            continue;
        }
        if (picked.Whole) {
            moveLineCuts(oldRec, recordNo);
            rekey(oldRec, recordNo, listOrder, 0);
            if (sharedPO)
                for (int c = 0; c < picked.GetCount(); ++c)
                    relinkCut(po, recordNo, picked.Cut(c)->CutID);
            // Raised only now, because rekey and relinkCut use it as the line's new record.
            ++recordNo;
            ++listOrder;
            continue;
        }
        // Some cuts stay: the picked ones go to a copy of the line.
        posting::TOEDetInsertValues v = newLine(line);
        // Quantity and extension are left out here and set below, once the picked cuts have been
        // added up. The line's notes stay with the original.
        v.TaxableBuy = s(line, "TAXABLEBUY");
        v.POStatus = s(line, "POSTATUS");
        v.PONumber = po;
        v.Price = m(line, "PRICE");
        v.Cost = m(line, "COST");
        v.SalesCost = m(line, "SALESCOST");
        v.RRP = m(line, "RRP");
        v.Discount = d(line, "DISCOUNT");
        v.ItemLoc = line.value(str("ITEMLOC")).toInt();
        v.OnSale = line.value(str("ONSALE")).toBool();
        v.SaleDate = line.value(str("SALEDATE")).toDate();
        v.Rounding = d(line, "ROUNDING");
        posting::TSQLStatement st;
        posting::OEDetInsertSQL(v, st);
        con.execute(st.Text, st.Params);
        // Kept because recordNo moves on while the cuts below still need this line's record.
        const int newRec = recordNo;
        ++recordNo;
        ++listOrder;
        // A line of 30 with cuts of 10 and 5.5 picked ends with moved at 15.5 and qty at 14.5; at
        // a price of 4 the two extensions are 62.00 and 58.00. Rounding at each step keeps binary
        // fractions from building up.
        double qty = d(line, "QTYSHIP");
        double moved = 0;
        for (int c = 0; c < picked.GetCount(); ++c) {
            const TOECutLine &cut = *picked.Cut(c);
            con.execute(str("UPDATE ItemCuts SET Number = :NN, Type = :NT, ParentRec = :R WHERE CutID = :C"),
                        {{str("NN"), newNumber_}, {str("NT"), nl}, {str("R"), newRec}, {str("C"), cut.CutID}});
            movedCuts_ << double(cut.CutID);
            qty = RoundTo2DP(qty - cut.Quantity.toDouble());
            moved = RoundTo2DP(moved + cut.Quantity.toDouble());
            if (sharedPO)
                relinkCut(po, newRec, cut.CutID);
        }
        const double price = d(line, "PRICE");
        con.execute(str("UPDATE OEDet SET QtyShip = :Q, Extend = :E WHERE Number = :N AND Type = :T AND RecordNo = :R"),
                    {{str("Q"), moved}, {str("E"), RoundTo2DP(moved * price)}, {str("N"), newNumber_}, {str("T"), nl},
                     {str("R"), newRec}});
        con.execute(str("UPDATE OEDet SET QtyShip = :Q, Extend = :E WHERE Number = :N AND Type = :T AND RecordNo = :R"),
                    {{str("Q"), qty}, {str("E"), RoundTo2DP(qty * price)}, {str("N"), number}, {str("T"), type},
                     {str("R"), oldRec}});
    }

    // Numbers the rows of an order not taken whole as 1, 2, 3 in record order. Only ListOrder
    // changes, because notes, cuts and kit parts refer to RecordNo.
    if (!order.Whole) {
        const QList<TRow> left = rows(con, str("SELECT RecordNo FROM OEDet WHERE Number = :N AND Type = :T ORDER BY RecordNo"),
                                      {{str("N"), number}, {str("T"), type}});
        int place = 1;
        for (const TRow &r : left)
            con.execute(str("UPDATE OEDet SET ListOrder = :L WHERE Number = :N AND Type = :T AND RecordNo = :R"),
                        {{str("L"), place++}, {str("N"), number}, {str("T"), type}, {str("R"), d(r, "RECORDNO")}});
    }
    // Old kit lines go only now that their parts hang on the copies. The list is then emptied for
    // the next order, where the same record numbers mean other lines.
    for (auto it = kitLinesToDelete_.crbegin(); it != kitLinesToDelete_.crend(); ++it)
        con.execute(str("DELETE FROM OEDet WHERE Number = :N AND Type = :T AND RecordNo = :R"),
                    {{str("N"), number}, {str("T"), type}, {str("R"), *it}});
    kitLinesToDelete_.clear();
}

// Moves a purchase order's link to the new document. If each of its details has a picked cut,
// repointing the header is enough and the result is false. If not, the order becomes type M, its
// header link is cleared and the links are held by the details; true then tells the caller to link
// the picked cuts, since only the caller knows their new record.
bool TdmConvertOrdertoInvocies::RelinkPurchaseOrder(const QString &poNumber)
{
    db::Connection &con = *con_;
    const QList<TRow> ip = rows(con, str("SELECT TYPE FROM IP WHERE NUMBER = :P"), {{str("P"), poNumber}});
    if (ip.isEmpty())
        throw EZarnException(6006, {136});
    if (s(ip[0], "TYPE").trimmed() == str("M"))
        return false;
    const QList<TRow> det = rows(con, str("SELECT d.RecID, d.CutID, c.Number AS CUTNUMBER, c.Type AS CUTTYPE, "
                                          "c.ParentRec AS CUTPARENT FROM IPDet d LEFT JOIN ItemCuts c ON c.CutID = d.CutID "
                                          "WHERE d.Number = :P"),
                                 {{str("P"), poNumber}});
    bool mixed = false;
    // IsCutPicked asks about all the picked orders, so a purchase order that covers cuts from two
    // of them is not mixed for that reason. A detail without a cut does make it mixed.
    for (const TRow &r : det)
        mixed = mixed || r.value(str("CUTID")).isNull() || !orders_.IsCutPicked(r.value(str("CUTID")).toInt());
    if (!mixed) {
        con.execute(str("UPDATE IP SET PONUMBER = :NN, POTYPE = :NT WHERE NUMBER = :P"),
                    {{str("NN"), newNumber_}, {str("NT"), newLetter()}, {str("P"), poNumber}});
        return false;
    }
    con.execute(str("UPDATE IP SET TYPE = 'M', PONUMBER = NULL, POTYPE = NULL, CUSTID = NULL WHERE NUMBER = :P"),
                {{str("P"), poNumber}});
    for (const TRow &r : det) {
        // A detail whose cut is not found has no line to point at, so its link stays as it was.
        if (r.value(str("CUTNUMBER")).isNull() || s(r, "CUTNUMBER").isEmpty())
            continue;
        // Left to relinkCut, which runs once the new line has its record number.
        if (orders_.IsCutPicked(r.value(str("CUTID")).toInt()))
            continue;
        con.execute(str("UPDATE IPDet SET Type = 'M', PONumber = :N, POType = :T, PORecordNo = :R "
                        "WHERE Number = :P AND RecID = :ID"),
                    {{str("N"), s(r, "CUTNUMBER")}, {str("T"), s(r, "CUTTYPE")}, {str("R"), d(r, "CUTPARENT")},
                     {str("P"), poNumber}, {str("ID"), r.value(str("RECID"))}});
    }
    return true;
}

// Orders taken whole: what points at them points at the new document, the
// history keeps a row, and the order goes with its dependants.
void TdmConvertOrdertoInvocies::removeWholeOrders()
{
    db::Connection &con = *con_;
    for (int i = 0; i < orders_.GetCount(); ++i) {
        const TOEOrder &order = *orders_.Order(i);
        if (!order.Whole)
            continue;
        const QString number = RightJustify(order.Number.trimmed(), NumberWidth);
        const QList<TRow> found = rows(con, str("SELECT NUMBER, TYPE, DATE, NUMBERFROM, TYPEFROM FROM OE "
                                                "WHERE NUMBER = :N AND TYPE = :T"),
                                       {{str("N"), number}, {str("T"), fromLetter()}});
        if (found.isEmpty())
            throw EZarnException(6006, {19});
        const TRow &o = found[0];
        const db::Params p{{str("NN"), newNumber_}, {str("NT"), newLetter()}, {str("N"), number}, {str("T"), fromLetter()}};
        con.execute(str("UPDATE Booking SET OEInv = :NN, OEDT = :NT WHERE OEInv = :N AND OEDT = :T"), p);
        con.execute(str("UPDATE BookingHist SET OEInv = :NN, OEDT = :NT WHERE OEInv = :N AND OEDT = :T"), p);
        con.execute(str("UPDATE APBtchDtOE SET NumberFrom = :NN, TypeFrom = :NT WHERE NumberFrom = :N AND TypeFrom = :T"), p);
        // Matches only purchase orders whose header still names the old order, not those that
        // RelinkPurchaseOrder has moved or cleared.
        con.execute(str("UPDATE IP SET PONumber = :NN, POType = :NT WHERE PONumber = :N AND POType = :T"), p);
        con.execute(str("UPDATE Comp SET DocNo = :NN, DT = :NT WHERE DocNo = :N AND DT = :T"), p);
        posting::TSQLInsert history(str("OEOldOrders"));
        history.Add(str("Number"), number);
        history.Add(str("\"Type\""), fromLetter());
        history.Add(str("\"Date\""), o.value(str("DATE")).toDate());
        history.Add(str("NumberTo"), newNumber_);
        history.Add(str("TypeTo"), newLetter());
        // Carries the order's own source into the history row, since the header that held it is
        // deleted below. An order without a source leaves both columns out.
        if (!s(o, "NUMBERFROM").trimmed().isEmpty()) {
            history.Add(str("NumberFrom"), s(o, "NUMBERFROM"));
            history.Add(str("TypeFrom"), s(o, "TYPEFROM"));
        }
        const posting::TSQLStatement st = history.Statement();
        con.execute(st.Text, st.Params);
        // Dependants go before the header they belong to. The rows repointed above no longer carry
        // the old number and type.
        DeleteDocumentDependants(con, number, fromLetter());
        con.execute(str("DELETE FROM OE WHERE NUMBER = :N AND TYPE = :T"), {{str("N"), number}, {str("T"), fromLetter()}});
    }
}

// newNumber is cleared first and filled only on success, so it is empty after a false result or an
// exception.
bool ExecuteConvertOrders(const QString &orderNumber, const QString &customerID, TDocType fromKind, TDocType newKind,
                          QString &newNumber)
{
    newNumber.clear();
    TdmSys *sys = dmSys();
    if (!sys)
        throw EZarnException(str("No dataset is open."));
    // Each conversion gets its own object, so the gathered notes and cuts start out empty.
    TdmConvertOrdertoInvocies dm(*sys, orderNumber, customerID, fromKind, newKind);
    const bool ok = dm.Convert();
    if (ok)
        newNumber = dm.NewNumber();
    return ok;
}

} // namespace zarn::orders

// Ledger writes: an order's deposits move with it to the document it becomes
// (AR INVNO, OEDT); the link changes, not an amount.
#include "zarn/orders/ConvertOrders.h"
#include "../pricing/PricingSupport.h"

#include "zarn/orders/DocumentTotals.h"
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
#include "zarn/sqlstatements/SQLBuilders.h"
#include "zarn/ui/Prompt.h"

#include <QDate>

namespace zarn::orders {

using db::Money;

namespace {

// Document numbers are stored right-justified to this width, so 1003 is kept as four spaces and
// 1003. A number is padded to it before it serves as a key below.
constexpr int NumberWidth = 8;


// One row of a query as name -> value, names in capitals.
using TRow = QHash<QString, QVariant>;

// Reads the whole result into memory before returning. Callers below update tables they have just
// read, such as OEDet and ItemCuts, while they walk the list, and no open query is left to be
// disturbed by that. con must be owned by a shared pointer, as shared_from_this requires.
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

QString rowText(const TRow &r, const char *name) { return r.value(s(name)).toString(); }
double d(const TRow &r, const char *name)
{
    const QVariant v = r.value(s(name));
    return v.metaType() == QMetaType::fromType<Money>() ? v.value<Money>().toDouble() : v.toDouble();
}
Money m(const TRow &r, const char *name) { return Money::fromDouble(d(r, name)); }

// The order fixes the index into noteTexts_. TERMS is last, at index 6, so that mergeOrderNotes
// can leave it out by stopping one entry early; createHeader writes that slot directly.
const char *const NoteFields[] = {"COMMENTS", "MEASRDESC", "DOCDESC", "LAYDESC", "PICKING", "SETTEXT", "TERMS"};

} // namespace

// Checks the customer at once, so that an unknown id fails before any question is asked. The two
// pickers are members that Convert calls; their lambdas capture this, so the object must stay in
// place while they are in use.
TdmConvertOrdertoInvocies::TdmConvertOrdertoInvocies(TdmSys &sys, const QString &orderNumber,
                                                     const QString &customerID, TDocType fromKind, TDocType newKind)
    : sys_(sys), orderNumber_(orderNumber), customerID_(customerID), fromKind_(fromKind), newKind_(newKind)
{
    for (int i = 0; i < 7; ++i)
        noteTexts_ << QString();
    if (!sys_.MainCon()->scalar(s("SELECT COUNT(*) FROM CUST WHERE ID = :ID"), {{s("ID"), customerID_}}).toInt())
        throw EZarnException(6006, {27});
    // The entity of the user the program runs for, kept for the run.
    db::Connection &con = *sys_.MainCon();
    // User names are compared without regard to case. A user without an ENTITY leaves this empty,
    // and createHeader then falls back to the default entity.
    userEntity_ = con.scalar(s("SELECT ENTITY FROM NAMES WHERE UPPER(USERNAME) = UPPER(:U)"),
                             {{s("U"), con.userName().trimmed()}})
                      .toString();
    pickOrders = [this](QStringList &numbers) { return ExecutePickOrders(customerID_, numbers, fromKind_, newKind_); };
    pickOrderLines = [this](const QStringList &numbers, TOEOrders &picked) {
        return ExecutePickOrderLines(numbers, picked, fromKind_, newKind_);
    };
}

QString TdmConvertOrdertoInvocies::fromLetter() const { return sDocType(fromKind_); }
QString TdmConvertOrdertoInvocies::newLetter() const { return sDocType(newKind_); }

bool TdmConvertOrdertoInvocies::sysFlag(const char *field) const
{
    // The column name becomes part of the SQL text, so field must be a literal of the program, as
    // in the calls here. A null flag reads as false.
    return sys_.MainCon()->scalar(QStringLiteral("SELECT %1 FROM Sys").arg(QLatin1String(field))).toBool();
}

// Returns false if no order lines are picked and true once the new document is committed; a
// failure inside the transaction is thrown wrapped, with its cause inside. The sequence matters:
// questions first, then the numbers, then one transaction that moves lines, notes and deposits
// order by order.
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
        return EZarnException(s("Unable to convert %s(s) to an %s."), {GetDocName(fromKind_), GetDocName(newKind_)},
                              inner);
    };
    // Every question before the unit of work.
    THeaderChoice choice;
    // One order supplies the header itself; several need a salesperson and a job from the user.
    // Backing out of those questions is an exception, not a false result.
    if (orders_.GetCount() > 1 && !askSeveralOrdersHeader(choice))
        throw failure(std::make_exception_ptr(EZarnException(6105, {152})));
    QStringList whole;
    for (int i = 0; i < orders_.GetCount(); ++i)
        if (orders_.Order(i)->Whole)
            whole << s("\r") + orders_.Order(i)->Number.trimmed();
    // Asked only if some order is taken whole. A no still lets the conversion go on; the order's
    // header then stays in OE.
    const bool removeWhole =
        !whole.isEmpty() && ui::confirm(5303, ZarnFormat(LoadZarnResString(5303), {whole.join(QString())}));
    // Taken before the transaction below begins, so a rollback there does not cover it.
    newNumber_ = takeNewNumber();
    if (!choice.newJobDesc.isEmpty()) {
        // This appended row serves just to have its JOBNO filled in; cancel drops it, and the job
        // is inserted for real inside the transaction, together with the document that needs it.
        db::Table jobs(sys_.MainCon(), s("JOBS"));
        jobs.open();
        jobs.append();
        SysNumbers().SetNextJobNumber(jobs[s("JOBNO")]);
        choice.jobNo = jobs[s("JOBNO")].asString();
        jobs.cancel();
    }

    PleaseWait(ZarnFormat(LoadZarnResString(5050), {GetDocName(newKind_)}));
    // The work runs on a connection of its own, kept in con_ for the helper methods, which depend
    // on it being set. On an exception tx is destroyed before the catch block runs, so con_ still
    // exists when the transaction ends.
    con_ = sys_.MainCon()->clone();
    try {
        db::Transaction tx(*con_);
        if (!choice.newJobDesc.isEmpty())
            con_->execute(s("INSERT INTO JOBS (JOBNO, [DESC]) VALUES (:J, :D)"),
                          {{s("J"), choice.jobNo}, {s("D"), choice.newJobDesc.left(25)}});
        createHeader(choice);
        // Both counters run on through all the orders, as MoveOrderLines takes them by reference.
        // If the first order fills records 1 to 3, the second starts at 4, which keeps record
        // numbers unique in the new document.
        int recordNo = 1;
        int listOrder = 1;
        for (int i = 0; i < orders_.GetCount(); ++i) {
            const TOEOrder &order = *orders_.Order(i);
            const QString number = RightJustify(order.Number.trimmed(), NumberWidth);
            if (!con_->scalar(s("SELECT COUNT(*) FROM OE WHERE NUMBER = :N AND TYPE = :T"),
                              {{s("N"), number}, {s("T"), fromLetter()}})
                     .toInt())
                throw EZarnException(LoadZarnResString(6006), {GetDocName(fromKind_)});
            MoveOrderLines(recordNo, listOrder, order);
            RecalcDocumentTotalsOn(con_, number, fromLetter(), false);
            mergeOrderNotes(number);
            moveDeposits(number);
            // Runs inside the transaction: an exception from it stops the conversion before the
            // commit.
            if (afterOrder)
                afterOrder(number);
        }
        // Waits until the last order is done, because movedCuts_ gathers the cuts of all orders.
        // The notes and the new document's totals wait for the same reason.
        MoveTrackLayouts(*con_, movedCuts_, newNumber_, newLetter());
        writeNotes();
        RecalcDocumentTotalsOn(con_, newNumber_, newLetter(), false);
        // Last before the commit: the orders are deleted here, so their lines, notes and deposits
        // must have been carried over already.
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

QString TdmConvertOrdertoInvocies::takeNewNumber()
{
    // Any kind other than dtInvoice draws from the order numbers. The result is trimmed and padded
    // again so that it has the width of a key.
    TSysNumbers numbers(sys_);
    const QString n = newKind_ == dtInvoice ? numbers.NextInvoiceNumber(NumberWidth) : numbers.NextOrderNumber(NumberWidth);
    return RightJustify(n.trimmed(), NumberWidth);
}

// Salesperson and job of a document made from several orders.
bool TdmConvertOrdertoInvocies::askSeveralOrdersHeader(THeaderChoice &choice)
{
    db::Connection &con = *sys_.MainCon();
    // Without MULTIACCT, or for a user without an entity, this stays empty and the list below is
    // not narrowed. Otherwise salespeople of that entity and those with none are offered.
    const QString entity = sysFlag("MULTIACCT") ? userEntity_.trimmed() : QString();
    {
        DocPickSetup pick;
        pick.title = s(" Sales Person");
        pick.sql = s("SELECT SalesMan, Department, Title FROM SalesMen WHERE ((DiscontD = FALSE) OR (DiscontD IS NULL))");
        if (!entity.isEmpty()) {
            pick.sql += s(" AND ((Entity = :E) OR ((Entity = '') OR (Entity IS NULL)))");
            pick.params.insert(s("E"), entity);
        }
        pick.keyFields = s("SalesMan");
        pick.columnTitles = ResStrings({3082, 3019, 3020});
        pick.findFields = {s("SalesMan"), s("Department"), s("Title")};
        pick.radioCaptions = ResStrings({3025, 3019, 3020});
        pick.findCaptions = pick.radioCaptions;
        QVariant result;
        if (!RunDocPick(sys_.MainCon(), pick, result))
            return false;
        choice.salesMan = result.toString();
    }
    // The picked name is checked against SALESMEN, since the header takes its cost center from
    // there as well. A false result here makes Convert throw.
    if (choice.salesMan.trimmed().isEmpty()
        || !con.scalar(s("SELECT COUNT(*) FROM SALESMEN WHERE SALESMAN = :S"), {{s("S"), choice.salesMan}}).toInt())
        return false;
    const ui::Button answer =
        ui::prompter().message(ui::MessageKind::Info, 5233, LoadZarnResString(5233), ui::Button::Yes | ui::Button::No);
    if (answer == ui::Button::Yes) {
        const QList<TRow> c = rows(con, s("SELECT TITLE, FIRSTNAME, COMPANY, BUSRES, ADDR1 FROM CUST WHERE ID = :ID"),
                                   {{s("ID"), customerID_}});
        QString name;
        if (!c.isEmpty()) {
            if (c[0].value(s("BUSRES")).toBool()) {
                QStringList parts;
                for (const char *f : {"TITLE", "FIRSTNAME", "COMPANY"})
                    if (!rowText(c[0], f).trimmed().isEmpty())
                        parts << rowText(c[0], f).trimmed();
                name = parts.join(QLatin1Char(' '));
            } else {
                name = rowText(c[0], "COMPANY").trimmed();
            }
            name += s(" - ") + rowText(c[0], "ADDR1").trimmed();
        }
        if (!AskNewJobDescription(name, choice.newJobDesc))
            return false;
        // Blank text counts as a refusal. Convert relies on this: a filled newJobDesc is its sign
        // that a job has to be created.
        return !choice.newJobDesc.trimmed().isEmpty();
    }
    DocPickSetup jobs;
    jobs.title = s(" Job Number");
    // The outer join lists a job once per document: a job with three documents appears three
    // times, one with none once, with Type and Number empty.
    jobs.sql = s("SELECT J.JobNo, J.[Desc], O.Type, O.Number FROM Jobs J LEFT OUTER JOIN OE O ON (J.JOBNO = O.JOBNO) "
                   "WHERE 0=0");
    jobs.keyFields = s("JobNo");
    jobs.columnTitles = ResStrings({3000, 3001, 3147, 3021});
    jobs.findFields = {s("J.JOBNO"), s("J.\"DESC\""), s("O.TYPE"), s("O.NUMBER")};
    jobs.radioCaptions = jobs.columnTitles;
    jobs.findCaptions = jobs.columnTitles;
    QVariant result;
    if (!RunDocPick(sys_.MainCon(), jobs, result))
        return false;
    choice.jobNo = result.toString();
    return !choice.jobNo.trimmed().isEmpty();
}

// Posts one OE row in one of two ways. Defaults come first; a single order then overwrites many of
// them with its own values and returns early, while several orders get theirs from the customer
// and from the user's choice.
void TdmConvertOrdertoInvocies::createHeader(const THeaderChoice &choice)
{
    db::Connection &con = *con_;
    const QList<TRow> cust = rows(con, s("SELECT * FROM CUST WHERE ID = :ID"), {{s("ID"), customerID_}});
    if (cust.isEmpty())
        throw EZarnException(6006, {27});
    const TRow &c = cust[0];
    db::Table oe(con_, s("OE"));
    oe.open();
    oe.append();
    // Defaults of every new header.
    oe[s("TYPE")].setAsString(newLetter());
    oe[s("NUMBER")].setAsString(newNumber_);
    oe[s("ID")].setAsString(customerID_);
    oe[s("DATE")].setAsDate(QDate::currentDate());
    oe[s("CLOSED")].setAsBoolean(sysFlag("OECLOSEINV"));
    oe[s("ONACCOUNT")].setAsBoolean(c.value(s("ONACCOUNT")).toBool());
    oe[s("TAXINCL")].setAsBoolean(c.value(s("TAXINC")).toBool());
    const bool multi = sysFlag("MULTIACCT");
    if (multi) {
        oe[s("ENTITY")].setAsString(userEntity_.trimmed().isEmpty() ? sys_.GetDefaultEntity() : userEntity_);
    }
    oe[s("DEFPOADDR")].setValue(con.scalar(s("SELECT DEFPOADDR FROM Sys")));

    if (orders_.GetCount() == 1) {
        const QList<TRow> found =
            rows(con, s("SELECT * FROM OE WHERE NUMBER = :N AND TYPE = :T"),
                 {{s("N"), RightJustify(orders_.Order(0)->Number.trimmed(), NumberWidth)}, {s("T"), fromLetter()}});
        if (found.isEmpty())
            throw EZarnException(LoadZarnResString(6006), {GetDocName(fromKind_)});
        const TRow &o = found[0];
        oe[s("DEFPOADDR")].setValue(o.value(s("DEFPOADDR")));
        // The date is otherwise today. An order of 3 March invoiced on 10 March keeps 3 March if
        // OECopyCreateDate is set; other kinds of conversion ignore the flag.
        if (sysFlag("OECopyCreateDate") && fromKind_ == dtOrder && newKind_ == dtInvoice)
            oe[s("DATE")].setValue(o.value(s("DATE")));
        // A document made from several orders has no single source, so these fields are filled on
        // this path alone. For several orders the link is the NumberTo written to OEOldOrders when
        // an order is removed.
        oe[s("NUMBERFROM")].setAsString(rowText(o, "NUMBER"));
        oe[s("TYPEFROM")].setAsString(rowText(o, "TYPE"));
        if (multi)
            oe[s("ENTITY")].setValue(o.value(s("ENTITY")));
        for (const char *f : {"SALESMAN", "COSTCENTER", "SHIPTO1", "SHIPTO2", "SHIPTO3", "SHIPTO4", "SHIPTO5", "SHIPTO6",
                              "ONACCOUNT", "CLOSED", "TERMS", "USECOSTPLUS", "JOBNO", "TAXINCL"})
            oe[s(f)].setValue(o.value(s(f)));
        if (o.value(s("USECOSTPLUS")).toBool()) {
            oe[s("COSTPLUSPER")].setValue(o.value(s("COSTPLUSPER")));
            oe[s("COSTPLUSTYPE")].setValue(o.value(s("COSTPLUSTYPE")));
        }
        if (!o.value(s("FINANCE")).isNull())
            oe[s("FINANCE")].setValue(o.value(s("FINANCE")));
        oe.post();
        return;
    }
    oe[s("TERMS")].setAsString(rowText(c, "TERMS"));
    oe[s("SALESMAN")].setAsString(choice.salesMan);
    oe[s("JOBNO")].setAsString(choice.jobNo);
    oe[s("COSTCENTER")].setValue(
        con.scalar(s("SELECT COSTCENTER FROM SALESMEN WHERE SALESMAN = :S"), {{s("S"), choice.salesMan}}));
    const bool business = c.value(s("BUSRES")).toBool();
    oe[s("SHIPTO1")].setAsString(business ? rowText(c, "COMPANY").trimmed()
                                            : (rowText(c, "FIRSTNAME").trimmed() + s(" ") + rowText(c, "COMPANY").trimmed()).trimmed());
    oe[s("SHIPTO2")].setAsString(rowText(c, "ADDR1"));
    QStringList place;
    for (const char *f : {"CITY", "ZIP", "STATE", "ZIPCODE"})
        if (!rowText(c, f).trimmed().isEmpty())
            place << rowText(c, f).trimmed();
    // The town line moves up when there is no second address line, so the address has no gap;
    // empty parts were left out of place, so no stray comma appears.
    if (!rowText(c, "ADDR2").trimmed().isEmpty()) {
        oe[s("SHIPTO3")].setAsString(rowText(c, "ADDR2"));
        oe[s("SHIPTO4")].setAsString(place.join(s(", ")));
    } else {
        oe[s("SHIPTO3")].setAsString(place.join(s(", ")));
    }
    oe.post();
    const QString terms =
        con.scalar(s("SELECT LONGDESC FROM TERMS WHERE [DESC] = :D"), {{s("D"), rowText(c, "TERMS")}}).toString();
    // Slot 6 is TERMS. mergeOrderNotes skips that slot for several orders, so this text stays as
    // it is, and notesTouched_ makes writeNotes write a row even if no order has notes.
    if (!terms.trimmed().isEmpty()) {
        noteTexts_[6] = terms;
        notesTouched_ = true;
    }
}

// The order's texts appended to the new document's, each under a heading.
void TdmConvertOrdertoInvocies::mergeOrderNotes(const QString &number)
{
    const QList<TRow> notes = rows(*con_, s("SELECT * FROM OENOTE WHERE NUMBER = :N AND TYPE = :T"),
                                   {{s("N"), number}, {s("T"), fromLetter()}});
    if (notes.isEmpty())
        return;
    notesTouched_ = true;
    // A single order brings its TERMS text along; with several, that slot belongs to the
    // customer's terms.
    const int fields = orders_.GetCount() == 1 ? 7 : 6;
    for (int i = 0; i < fields; ++i) {
        const QString text = rowText(notes[0], NoteFields[i]);
        if (text.isEmpty())
            continue;
        QString &into = noteTexts_[i];
        if (!into.isEmpty())
            into += s("\r\n\r\n");
        // Two orders with comments A and B give the first heading, A, a blank line, the second
        // heading, then B. A single order's text gets its heading too.
        into += s("Notes from ") + GetDocName(fromKind_) + s(" # : ") + number.trimmed() + s("\r\n\r\n") + text;
    }
}

void TdmConvertOrdertoInvocies::writeNotes()
{
    // Without this check a document without notes would still get an OENOTE row holding nothing
    // but its key.
    if (!notesTouched_)
        return;
    sqlstatements::TSQLInsert ins(s("OENOTE"));
    ins.Add(s("NUMBER"), newNumber_);
    ins.Add(s("\"TYPE\""), newLetter());
    for (int i = 0; i < 7; ++i)
        if (!noteTexts_[i].isEmpty())
            ins.Add(s(NoteFields[i]), noteTexts_[i]);
    const sqlstatements::TSQLStatement st = ins.Statement();
    con_->execute(st.Text, st.Params);
}

// Deposits and payment allocations follow every picked order, whole or not.
void TdmConvertOrdertoInvocies::moveDeposits(const QString &number)
{
    // Number and type together identify a document, so both are matched and both are changed. AR
    // and PayDet are treated alike, which keeps a deposit and its allocation on the same document.
    const db::Params p{{s("NN"), newNumber_}, {s("NT"), newLetter()}, {s("N"), number}, {s("T"), fromLetter()}};
    con_->execute(s("UPDATE AR SET InvNo = :NN, OEDT = :NT WHERE InvNo = :N AND OEDT = :T"), p);
    con_->execute(s("UPDATE PayDet SET InvNo = :NN, OEDT = :NT WHERE InvNo = :N AND OEDT = :T"), p);
}

// Moves the picked lines of one order in one of four ways: a kit gets a new header row and its
// parts are rekeyed, another line picked without cuts is rekeyed, a line picked whole is rekeyed
// with its cuts, and a line picked in part is split. The counters advance once per row placed and
// are left at the next free number for the following order.
void TdmConvertOrdertoInvocies::MoveOrderLines(int &recordNo, int &listOrder, const TOEOrder &order)
{
    db::Connection &con = *con_;
    const QString number = RightJustify(order.Number.trimmed(), NumberWidth);
    const QString type = fromLetter();
    const QString nl = newLetter();
    // Changes the key of the existing row instead of copying it, so columns not named here go
    // along untouched. A parentRec of 0 means that ParentRec is left as it is.
    const auto rekey = [&](double oldRec, int newRec, int newList, double parentRec) {
        const db::Params p{{s("NN"), newNumber_}, {s("NT"), nl}, {s("R"), newRec}, {s("L"), newList},
                           {s("N"), number},      {s("T"), type}, {s("OR"), oldRec}};
        if (parentRec > 0) {
            db::Params q = p;
            q.insert(s("P"), parentRec);
            con.execute(s("UPDATE OEDet SET Number = :NN, Type = :NT, RecordNo = :R, ListOrder = :L, ParentRec = :P "
                            "WHERE Number = :N AND Type = :T AND RecordNo = :OR"),
                        q);
        } else {
            con.execute(s("UPDATE OEDet SET Number = :NN, Type = :NT, RecordNo = :R, ListOrder = :L "
                            "WHERE Number = :N AND Type = :T AND RecordNo = :OR"),
                        p);
        }
        // The line's notes go with it.
        con.execute(s("UPDATE OEDTNote SET Number = :NN, Type = :NT, ParentRec = :R "
                        "WHERE Number = :N AND Type = :T AND ParentRec = :OR"),
                    p);
    };
    // The ids are collected first, since after the update the old key no longer finds these cuts.
    // MoveTrackLayouts needs them at the end.
    const auto moveLineCuts = [&](double oldRec, int newRec) {
        const db::Params p{{s("N"), number}, {s("T"), type}, {s("R"), oldRec}};
        for (const TRow &cut : rows(con, s("SELECT CutID FROM ItemCuts WHERE Number = :N AND Type = :T AND ParentRec = :R"), p))
            movedCuts_ << d(cut, "CUTID");
        con.execute(s("UPDATE ItemCuts SET Number = :NN, Type = :NT, ParentRec = :NR "
                        "WHERE Number = :N AND Type = :T AND ParentRec = :R"),
                    {{s("NN"), newNumber_}, {s("NT"), nl}, {s("NR"), newRec}, {s("N"), number}, {s("T"), type},
                     {s("R"), oldRec}});
    };
    const auto relinkCut = [&](const QString &po, int newRec, qint32 cutID) {
        con.execute(s("UPDATE IPDet SET PONumber = :NN, POType = :NT, PORecordNo = :R WHERE Number = :P AND CutID = :C"),
                    {{s("NN"), newNumber_}, {s("NT"), nl}, {s("R"), newRec}, {s("P"), po}, {s("C"), cutID}});
    };

    // A new line of the new document at the counters, with what every copy takes.
    const auto newLine = [&](const TRow &line) {
        sqlstatements::TOEDetInsertValues v;
        v.Number = newNumber_;
        v.Type = nl;
        v.RecordNo = recordNo;
        v.ListOrder = listOrder;
        v.Item = rowText(line, "ITEM");
        v.Desc = rowText(line, "DESC");
        v.Taxable = rowText(line, "TAXABLE");
        v.ParentVend = rowText(line, "PARENTVEND");
        v.DspUnitOfM = rowText(line, "DSPUNITOFM");
        v.DspFactor = d(line, "DSPFACTOR");
        return v;
    };

    for (int i = 0; i < order.GetCount(); ++i) {
        const TOEDetailLine &picked = *order.Line(i);
        const QList<TRow> found = rows(
            con,
            s("SELECT d.*, i.TYPE AS ITEMTYPE FROM OEDet d LEFT JOIN ITEM i ON i.ITEM = d.Item "
                "WHERE d.Number = :N AND d.Type = :T AND d.RecordNo = :R"),
            {{s("N"), number}, {s("T"), type}, {s("R"), picked.RecordNo}});
        if (found.isEmpty())
            throw EZarnException(6006, {161});
        const TRow &line = found[0];
        const double oldRec = d(line, "RECORDNO");
        const QString status = rowText(line, "POSTATUS").trimmed();
        const QString po = rowText(line, "PONUMBER");
        bool sharedPO = false;
        // With these statuses PONUMBER must name an existing purchase order, or the call throws. A
        // true result means that picked cuts are to be linked below, once their new record number
        // is known.
        if (status == s("U") || status == s("P") || status == s("R") || status == s("Z"))
            sharedPO = RelinkPurchaseOrder(po);

        if (picked.GetCount() == 0) {
            if (IsKit(line.value(s("ITEMTYPE")).toInt())) {
                sqlstatements::TOEDetInsertValues v = newLine(line);
                v.QtyShip = d(line, "QTYSHIP");
                sqlstatements::TSQLStatement st;
                sqlstatements::OEDetInsertSQL(v, st);
                con.execute(st.Text, st.Params);
                // Kept because the counter moves on: a kit with two parts at 4 becomes header 4
                // and parts 5 and 6 with ParentRec 4, and the next line starts at 7.
                const int kitRec = recordNo;
                ++recordNo;
                ++listOrder;
                const QList<TRow> parts = rows(con, s("SELECT RecordNo FROM OEDet WHERE Number = :N AND Type = :T "
                                                        "AND ParentRec = :P ORDER BY RecordNo"),
                                               {{s("N"), number}, {s("T"), type}, {s("P"), oldRec}});
                for (const TRow &part : parts) {
                    rekey(d(part, "RECORDNO"), recordNo, listOrder, kitRec);
                    ++recordNo;
                    ++listOrder;
                }
                // The header was copied, so the old one is still on the order; it is deleted at
                // the end of this method.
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
            ++recordNo;
            ++listOrder;
            continue;
        }
        // Some cuts stay: the picked ones go to a copy of the line.
        sqlstatements::TOEDetInsertValues v = newLine(line);
        // The copy stands as a priced line of its own, so it takes the price, cost and discount
        // fields that newLine leaves out. The line's notes stay on the order, as rekey is not
        // called.
        v.TaxableBuy = rowText(line, "TAXABLEBUY");
        v.POStatus = rowText(line, "POSTATUS");
        v.PONumber = po;
        v.Price = m(line, "PRICE");
        v.Cost = m(line, "COST");
        v.SalesCost = m(line, "SALESCOST");
        v.RRP = m(line, "RRP");
        v.Discount = d(line, "DISCOUNT");
        v.ItemLoc = line.value(s("ITEMLOC")).toInt();
        v.OnSale = line.value(s("ONSALE")).toBool();
        v.SaleDate = line.value(s("SALEDATE")).toDate();
        v.Rounding = d(line, "ROUNDING");
        sqlstatements::TSQLStatement st;
        sqlstatements::OEDetInsertSQL(v, st);
        con.execute(st.Text, st.Params);
        const int newRec = recordNo;
        ++recordNo;
        ++listOrder;
        // With 30 on the line and cuts of 12.5 and 7.5 picked, qty goes to 17.5 and then 10, while
        // moved goes to 12.5 and then 20. Rounding at each step keeps floating-point residue out
        // of the quantities.
        double qty = d(line, "QTYSHIP");
        double moved = 0;
        for (int c = 0; c < picked.GetCount(); ++c) {
            const TOECutLine &cut = *picked.Cut(c);
            con.execute(s("UPDATE ItemCuts SET Number = :NN, Type = :NT, ParentRec = :R WHERE CutID = :C"),
                        {{s("NN"), newNumber_}, {s("NT"), nl}, {s("R"), newRec}, {s("C"), cut.CutID}});
            movedCuts_ << double(cut.CutID);
            qty = RoundTo2DP(qty - cut.Quantity.toDouble());
            moved = RoundTo2DP(moved + cut.Quantity.toDouble());
            if (sharedPO)
                relinkCut(po, newRec, cut.CutID);
        }
        // Both parts on the order's terms, from its line as it stands.
        const QVariant movedAmount = QVariant::fromValue(StoredLineAmountBeforeTax(con, number, type, oldRec, moved));
        con.execute(s("UPDATE OEDet SET QtyShip = :Q, Extend = :E WHERE Number = :N AND Type = :T AND RecordNo = :R"),
                    {{s("Q"), moved}, {s("E"), movedAmount}, {s("N"), newNumber_}, {s("T"), nl}, {s("R"), newRec}});
        // The order's line is reduced after both amounts have been worked out from it, so neither
        // calculation meets a line already changed. In the example above the order keeps 10.
        const QVariant keptAmount = QVariant::fromValue(StoredLineAmountBeforeTax(con, number, type, oldRec, qty));
        con.execute(s("UPDATE OEDet SET QtyShip = :Q, Extend = :E WHERE Number = :N AND Type = :T AND RecordNo = :R"),
                    {{s("Q"), qty}, {s("E"), keptAmount}, {s("N"), number}, {s("T"), type}, {s("R"), oldRec}});
    }

    if (!order.Whole) {
        const QList<TRow> left = rows(con, s("SELECT RecordNo FROM OEDet WHERE Number = :N AND Type = :T ORDER BY RecordNo"),
                                      {{s("N"), number}, {s("T"), type}});
        // If records 2 and 5 stay on the order, they get list places 1 and 2, and their RecordNo
        // is unchanged.
        int place = 1;
        for (const TRow &r : left)
            con.execute(s("UPDATE OEDet SET ListOrder = :L WHERE Number = :N AND Type = :T AND RecordNo = :R"),
                        {{s("L"), place++}, {s("N"), number}, {s("T"), type}, {s("R"), d(r, "RECORDNO")}});
    }
    for (auto it = kitLinesToDelete_.crbegin(); it != kitLinesToDelete_.crend(); ++it)
        con.execute(s("DELETE FROM OEDet WHERE Number = :N AND Type = :T AND RecordNo = :R"),
                    {{s("N"), number}, {s("T"), type}, {s("R"), *it}});
    kitLinesToDelete_.clear();
}

// Decides whether a purchase order can follow the conversion as a whole or has to be shared
// between documents. True means it was turned into type M here and the caller has to link the
// picked cuts.
bool TdmConvertOrdertoInvocies::RelinkPurchaseOrder(const QString &poNumber)
{
    db::Connection &con = *con_;
    const QList<TRow> ip = rows(con, s("SELECT TYPE FROM IP WHERE NUMBER = :P"), {{s("P"), poNumber}});
    if (ip.isEmpty())
        throw EZarnException(6006, {136});
    if (rowText(ip[0], "TYPE").trimmed() == s("M"))
        return false;
    const QList<TRow> det = rows(con, s("SELECT d.RecID, d.CutID, c.Number AS CUTNUMBER, c.Type AS CUTTYPE, "
                                          "c.ParentRec AS CUTPARENT FROM IPDet d LEFT JOIN ItemCuts c ON c.CutID = d.CutID "
                                          "WHERE d.Number = :P"),
                                 {{s("P"), poNumber}});
    // A line without a cut, or with a cut that was not picked, makes it mixed. Picks from all
    // orders of this run count: with cuts 11, 12 and 13, picking 11 and 12 gives mixed, picking
    // all three does not.
    bool mixed = false;
    for (const TRow &r : det)
        mixed = mixed || r.value(s("CUTID")).isNull() || !orders_.IsCutPicked(r.value(s("CUTID")).toInt());
    if (!mixed) {
        con.execute(s("UPDATE IP SET PONUMBER = :NN, POTYPE = :NT WHERE NUMBER = :P"),
                    {{s("NN"), newNumber_}, {s("NT"), newLetter()}, {s("P"), poNumber}});
        return false;
    }
    // The header can name one document at most, so its link is emptied and the lines carry the
    // links instead.
    con.execute(s("UPDATE IP SET TYPE = 'M', PONUMBER = NULL, POTYPE = NULL, CUSTID = NULL WHERE NUMBER = :P"),
                {{s("P"), poNumber}});
    for (const TRow &r : det) {
        if (r.value(s("CUTNUMBER")).isNull() || rowText(r, "CUTNUMBER").isEmpty())
            continue;
        if (orders_.IsCutPicked(r.value(s("CUTID")).toInt()))
            continue;
        // This cut stays where it is, so the line takes the number, type and record that ItemCuts
        // holds for it.
        con.execute(s("UPDATE IPDet SET Type = 'M', PONumber = :N, POType = :T, PORecordNo = :R "
                        "WHERE Number = :P AND RecID = :ID"),
                    {{s("N"), rowText(r, "CUTNUMBER")}, {s("T"), rowText(r, "CUTTYPE")}, {s("R"), d(r, "CUTPARENT")},
                     {s("P"), poNumber}, {s("ID"), r.value(s("RECID"))}});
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
        const QList<TRow> found = rows(con, s("SELECT NUMBER, TYPE, DATE, NUMBERFROM, TYPEFROM FROM OE "
                                                "WHERE NUMBER = :N AND TYPE = :T"),
                                       {{s("N"), number}, {s("T"), fromLetter()}});
        if (found.isEmpty())
            throw EZarnException(6006, {19});
        const TRow &o = found[0];
        const db::Params p{{s("NN"), newNumber_}, {s("NT"), newLetter()}, {s("N"), number}, {s("T"), fromLetter()}};
        // These links are changed before the order is deleted; left behind, they would name a
        // document that is gone.
        con.execute(s("UPDATE Booking SET OEInv = :NN, OEDT = :NT WHERE OEInv = :N AND OEDT = :T"), p);
        con.execute(s("UPDATE BookingHist SET OEInv = :NN, OEDT = :NT WHERE OEInv = :N AND OEDT = :T"), p);
        con.execute(s("UPDATE APBtchDtOE SET NumberFrom = :NN, TypeFrom = :NT WHERE NumberFrom = :N AND TypeFrom = :T"), p);
        con.execute(s("UPDATE IP SET PONumber = :NN, POType = :NT WHERE PONumber = :N AND POType = :T"), p);
        con.execute(s("UPDATE Comp SET DocNo = :NN, DT = :NT WHERE DocNo = :N AND DT = :T"), p);
        sqlstatements::TSQLInsert history(s("OEOldOrders"));
        history.Add(s("Number"), number);
        history.Add(s("\"Type\""), fromLetter());
        history.Add(s("\"Date\""), o.value(s("DATE")).toDate());
        history.Add(s("NumberTo"), newNumber_);
        history.Add(s("TypeTo"), newLetter());
        // Keeps the chain traceable: if quote 500 became order 1003 and then invoice 2001, the row
        // for 1003 has 500 as its source and 2001 as its target.
        if (!rowText(o, "NUMBERFROM").trimmed().isEmpty()) {
            history.Add(s("NumberFrom"), rowText(o, "NUMBERFROM"));
            history.Add(s("TypeFrom"), rowText(o, "TYPEFROM"));
        }
        const sqlstatements::TSQLStatement st = history.Statement();
        con.execute(st.Text, st.Params);
        DeleteDocumentDependants(con, number, fromLetter());
        con.execute(s("DELETE FROM OE WHERE NUMBER = :N AND TYPE = :T"), {{s("N"), number}, {s("T"), fromLetter()}});
    }
}

bool ExecuteConvertOrders(const QString &orderNumber, const QString &customerID, TDocType fromKind, TDocType newKind,
                          QString &newNumber)
{
    // Cleared first, so the caller holds an empty number if the conversion is declined or throws.
    newNumber.clear();
    TdmSys *sys = dmSys();
    if (!sys)
        throw EZarnException(s("No dataset is open."));
    TdmConvertOrdertoInvocies dm(*sys, orderNumber, customerID, fromKind, newKind);
    const bool ok = dm.Convert();
    if (ok)
        newNumber = dm.NewNumber();
    return ok;
}

} // namespace zarn::orders

// Deleting lines and documents: every question is asked first, then the
// line's or the document's stock, bookings, purchase-order links, deposits,
// complaints, delays, cuts, notes and rows are written in one unit of work,
// which any failure rolls back whole.
// Ledger writes: frees the deposits of a deleted document (AR INVNO, OEDT);
// the link changes, not an amount.

#include "NewInvSupport.h"

#include "zarn/base/ModuleStart.h"
#include "zarn/orders/DocumentDependants.h"
#include "zarn/orders/OrderDialogs.h"

namespace zarn::orders {

namespace {

// An empty status, T and Q count as no purchase order; any other letter counts as one, R and Z
// included. A caller that treats R and Z differently has to test them first, as askLineDelete
// does.
bool onPurchaseOrder(const QString &status)
{
    return !status.isEmpty() && status != QLatin1String("T") && status != QLatin1String("Q");
}

} // namespace

// The bookings of a document (`layTime` null: all of them) go to history
// with a deletion entry each; the lines they were made for lose installer
// and dates.
void TdmNewInv::moveBookingsToHistory(const QVariant &layDate, const QVariant &layTime)
{
    db::Connection &con = *sys_.MainCon();
    db::Params p = headerKey();
    QString where = QStringLiteral("OEINV = :N AND OEDT = :T");
    // The date alone decides whether the move is narrowed to one slot; `layTime` is not looked at
    // without a valid `layDate`.
    if (layDate.isValid()) {
        where += QStringLiteral(" AND BEGDATE = :D AND STARTTIME = :S");
        p.insert(QStringLiteral("D"), layDate);
        p.insert(QStringLiteral("S"), layTime);
    }
    db::Query ids(sys_.MainCon(), QStringLiteral("SELECT ID FROM Booking WHERE ") + where);
    for (auto it = p.cbegin(); it != p.cend(); ++it)
        ids.setParam(it.key(), it.value());
    // The keys are collected and the query closed before the first booking is moved, so no cursor
    // stands open on Booking while its rows change.
    ids.open();
    QStringList bookings;
    for (ids.first(); !ids.eof(); ids.next())
        bookings << text(ids, "ID");
    ids.close();
    for (const QString &id : bookings)
        MoveBookingToHistory(con, id, FUserName);
    // The lines keep the slot under other column names than Booking: LayDate and LayTime here,
    // BEGDATE and STARTTIME there. They are matched by slot, not by record, so two lines of the
    // document laid on the same date and time both lose installer and dates when either one's
    // booking is moved.
    QString lines = QStringLiteral("UPDATE OEDet SET ParentVend = NULL, LayDate = NULL, LayTime = NULL "
                                   "WHERE Number = :N AND Type = :T");
    db::Params l = headerKey();
    if (layDate.isValid()) {
        lines += QStringLiteral(" AND LayDate = :D AND LayTime = :S");
        l.insert(QStringLiteral("D"), layDate);
        l.insert(QStringLiteral("S"), layTime);
    }
    con.execute(lines, l);
}

// The questions of a line delete; False when the user stops it.
bool TdmNewInv::askLineDelete(db::DataSet &line, bool &moveBookings)
{
    // This check comes before the FMultiDelete shortcut, so it also holds for chosen lines and
    // whole documents: one Z line on an internal document throws, and the caller's unit rolls
    // back.
    const QString status = text(line, "POStatus").trimmed();
    if (flag(tblOE_, "INTERNAL") && status == QLatin1String("Z"))
        throw EZarnException(6530);
    moveBookings = false;
    const TDocType kind = DocType();
    const bool booked = (kind == dtInvoice || kind == dtOrder) && !line[QStringLiteral("LayDate")].isNull();
    // With FMultiDelete set the answer is True without a dialog, and a booked line takes its
    // booking along.
    if (FMultiDelete) {
        moveBookings = booked;
        return true;
    }
    // R and Z must be tested before onPurchaseOrder, which would accept them too and show the
    // cancel warning instead.
    if (status == QLatin1String("R") || status == QLatin1String("Z")) {
        if (!ui::confirm(5239, LoadZarnResString(5239)))
            return false;
    } else if (onPurchaseOrder(status)) {
        if (!ExecutePOCancelWarning(text(line, "Number"), text(line, "Type"), number(line, "RecordNo")))
            return false;
    } else if (!ui::confirm(5002, LoadZarnResString(5002, {263}))) {
        return false;
    }
    // A No here does not stop the delete: the line goes and its booking stays. An unbooked line
    // skips the question.
    moveBookings = booked && ui::confirm(5240, LoadZarnResString(5240));
    return true;
}

// The writes of a line delete, inside the caller's unit of work.
void TdmNewInv::writeLineDelete(db::DataSet &line, bool moveBookings)
{
    db::Connection &con = *sys_.MainCon();
    // Item, quantity and location are remembered together, and replaced only when the item
    // differs; for the same item the values already held stay in use. deleteLineQuietly sets all
    // three beforehand, so this branch does nothing there.
    if (FOldItem != text(line, "Item").trimmed()) {
        FOldItem = text(line, "Item").trimmed();
        FOldQty = number(line, "QtyShip");
        FOldItemLoc = line[QStringLiteral("ItemLoc")].asInteger();
    }
    // Stock is handled first, while the line and its cuts are still stored.
    UpdateLineOnHand(true);
    const db::Params key{{QStringLiteral("N"), text(line, "Number")},
                         {QStringLiteral("T"), text(line, "Type")},
                         {QStringLiteral("R"), number(line, "RecordNo")}};
    // The rows hanging on the line go here, found by its RecordNo in their ParentRec. The line's
    // own row is left to the caller, which deletes it afterwards because everything below still
    // reads from it.
    con.execute(QStringLiteral("DELETE FROM ItemCuts WHERE Number = :N AND Type = :T AND ParentRec = :R"), key);
    con.execute(QStringLiteral("DELETE FROM OEDTNote WHERE Number = :N AND Type = :T AND ParentRec = :R"), key);
    // A kit's components go with it.
    con.execute(QStringLiteral("DELETE FROM OEDet WHERE Number = :N AND Type = :T AND ParentRec = :R"), key);
    if (moveBookings)
        moveBookingsToHistory(line[QStringLiteral("LayDate")].value(), line[QStringLiteral("LayTime")].value());
    // Only invoice and order lines leave a DelStock entry: roll stock and short ends at any time,
    // ordinary stock items only once the document is complete.
    const QString type = text(line, "Type").trimmed();
    const int itemType = itemTypeOf(text(line, "Item"));
    if ((type == QLatin1String("I") || type == QLatin1String("O"))
        && (itemType == itRollStock || itemType == itShortEnd || (itemType == itStockItem && flag(tblOE_, "COMPLETE")))) {
        // The lowest free key is taken by counting up from 1: with 1, 2 and 4 stored, the third
        // pass finds no row and the entry gets 3.
        int key2 = 1;
        while (con.scalar(QStringLiteral("SELECT COUNT(*) FROM DelStock WHERE [KEY] = :K"), {{QStringLiteral("K"), key2}}).toInt())
            ++key2;
        const int loc = line[QStringLiteral("ItemLoc")].asInteger();
        // Texts are cut to fixed lengths, so a description of 50 characters keeps its first 35. A
        // location of 0 is stored as NULL.
        con.execute(QStringLiteral("INSERT INTO DelStock (ITEM, DELDATE, OEDT, OEDOC, OEDTDESC, QTY, PONO, USERNAME, [KEY], ItemLoc) "
                                   "VALUES (:I, :D, :T, :N, :X, :Q, :P, :U, :K, :L)"),
                    {{QStringLiteral("I"), text(line, "Item").left(15)},
                     {QStringLiteral("D"), Today()},
                     {QStringLiteral("T"), text(tblOE_, "TYPE")},
                     {QStringLiteral("N"), text(tblOE_, "NUMBER")},
                     {QStringLiteral("X"), text(line, "Desc").left(35)},
                     {QStringLiteral("Q"), number(line, "QtyShip")},
                     {QStringLiteral("P"), text(line, "PONumber").left(10)},
                     {QStringLiteral("U"), FUserName.left(30)},
                     {QStringLiteral("K"), key2},
                     {QStringLiteral("L"), loc != 0 ? QVariant(loc) : QVariant()}});
    }
}

void TdmNewInv::DeleteLine()
{
    db::DataSet &line = qryOEDet_;
    // A line still being inserted has no stored row, so dropping it is enough: no question, no
    // stock and no totals.
    if (line.state() == db::DataSetState::Insert) {
        line.cancel();
        return;
    }
    // Typed but unsaved changes are dropped first, so that the stock and bookings given back are
    // those of the line as stored.
    if (editing(line))
        line.cancel();
    if (line.isEmpty())
        return;
    refusePostedAsRead();
    bool moveBookings = false;
    if (!askLineDelete(line, moveBookings))
        return;
    try {
        // The unit begins only after the last answer, so no dialog keeps rows locked.
        db::Transaction tx(*sys_.MainCon());
        const TUnpostedHold held = holdUnposted();
        writeLineDelete(line, moveBookings);
        // The dataset's row goes last, since writeLineDelete reads its key and values from the
        // current line.
        line.deleteRecord();
        // The order matters: storeHeaderTotals writes the totals as they stand in the header and
        // moves the customer's work in progress by the difference. If the stored subtotal and tax
        // came to 500 and the remaining lines give 420, the balance moves by -80.
        RecalcTotals();
        storeHeaderTotals();
        tx.commit();
    } catch (...) {
        // Leaving the try block has already ended the uncommitted unit, so these refreshes read
        // the restored rows. The error then goes on to the caller.
        qryOEDet_.refresh();
        tblItem_.refresh();
        throw;
    }
    // The deleted line may have held the last list place, so it is looked up again.
    maxListOrder_ = GetMaxListOrder();
    tblItem_.refresh();
}

// The current line goes as one of several: no question is asked.
void TdmNewInv::deleteLineQuietly()
{
    // Taken from the current line without a comparison, so that no quantity or location left from
    // an earlier line of the same item is used.
    FOldItem = text(qryOEDet_, "Item").trimmed();
    FOldQty = number(qryOEDet_, "QtyShip");
    FOldItemLoc = qryOEDet_[QStringLiteral("ItemLoc")].asInteger();
    bool moveBookings = false;
    // Called for its check and for `moveBookings`. FMultiDelete must be set by now, or dialogs
    // would appear inside the unit; with it set the result is always True and needs no test.
    askLineDelete(qryOEDet_, moveBookings);
    writeLineDelete(qryOEDet_, moveBookings);
    qryOEDet_.deleteRecord();
}

// Deletes the given lines of the current document in one unit: either all those found go or none
// does. Totals are worked out once, after the last line.
void TdmNewInv::DeleteChosenLines(const QList<double> &recordNos)
{
    refusePostedAsRead();
    // Set after the posted check, which may throw, and cleared on both ways out; left set, it
    // would make the next single delete skip its questions.
    FMultiDelete = true;
    try {
        db::Transaction tx(*sys_.MainCon());
        const TUnpostedHold held = holdUnposted();
        for (double recordNo : recordNos) {
            // A record number that is not found is passed over, not treated as an error.
            if (!qryOEDet_.locate(QStringLiteral("Number;Type;RecordNo"),
                                  {text(tblOE_, "NUMBER"), text(tblOE_, "TYPE"), recordNo}))
                continue;
            deleteLineQuietly();
        }
        RecalcTotals();
        storeHeaderTotals();
        tx.commit();
    } catch (...) {
        FMultiDelete = false;
        qryOEDet_.refresh();
        tblItem_.refresh();
        throw;
    }
    FMultiDelete = false;
    maxListOrder_ = GetMaxListOrder();
    tblItem_.refresh();
}

// True when the document is gone, False when the user stopped, had no right, or the writes failed.
// Unlike DeleteLine, a failure is shown here and not thrown on.
bool TdmNewInv::DeleteDocument()
{
    db::Connection &con = *sys_.MainCon();
    const QString type = text(tblOE_, "TYPE").trimmed();
    const TDocType kind = DocType();
    // A header never stored has nothing to undo in the tables; cancelling the insert is the whole
    // delete.
    if (tblOE_.state() == db::DataSetState::Insert) {
        if (!ui::confirm(5002, LoadZarnResString(5002, {348})))
            return false;
        tblOE_.cancel();
        return true;
    }
    if (!ui::confirm(5241, ZarnFormat(LoadZarnResString(5241), {GetDocName(kind)})))
        return false;
    const bool quoteKind = type == QLatin1String("Q") || type == QLatin1String("G") || type == QLatin1String("M");
    // Right 50 is needed for every type, along with 57 for Q, G and M or 56 for the others.
    // Without them the override dialog can still allow the delete.
    const bool allowed = CheckRights(FUserName, 50, con) && CheckRights(FUserName, quoteKind ? 57 : 56, con);
    if (!allowed && !ExecuteDeleteOverride(type))
        return false;

    // Every question first.
    struct TPurchaseOrder {
        QString number, status;
    };
    QList<TPurchaseOrder> orders;
    QString reason;
    const bool orderKind = kind == dtInvoice || kind == dtOrder;
    bool bookings = false;
    if (orderKind) {
        // Grouping gives one entry per purchase order and status: three lines at U on the same
        // order are handled once.
        db::Query q(sys_.MainCon(), QStringLiteral("SELECT PONumber, POStatus FROM OEDet WHERE Number = :N AND Type = :T "
                                                   "AND POStatus IN ('U', 'P', 'Z', 'R') GROUP BY Number, PONumber, POStatus"));
        q.setParam(QStringLiteral("N"), text(tblOE_, "NUMBER"));
        q.setParam(QStringLiteral("T"), text(tblOE_, "TYPE"));
        q.open();
        for (q.first(); !q.eof(); q.next())
            orders << TPurchaseOrder{text(q, "PONumber"), text(q, "POStatus").trimmed()};
        if (!orders.isEmpty() && !ui::confirm(5242, ZarnFormat(LoadZarnResString(5242), {GetDocName(type)})))
            return false;
        if (!ExecuteDeleteDocument(text(tblOE_, "NUMBER"), type, FUserName))
            return false;
        // The reason's dialog cannot stop the delete, as its result is not tested. The text is
        // stored only for orders that get cancelled below, not for received ones.
        if (!orders.isEmpty())
            AskPOCancelReason(reason);
        bookings = con.scalar(QStringLiteral("SELECT COUNT(*) FROM Booking WHERE OEINV = :N AND OEDT = :T"), headerKey()).toInt() > 0;
        if (bookings
            && ui::prompter().message(ui::MessageKind::Confirm, -1,
                                      ZarnFormat(QStringLiteral("This will delete all the Bookings for this %s as well.\r"
                                                                "Are you sure you want to do this?"),
                                                 {GetDocName(type)}),
                                      ui::Button::Yes | ui::Button::No)
                   != ui::Button::Yes)
            return false;
    }

    if (editing(qryOEDet_))
        qryOEDet_.cancel();
    if (editing(qryItemCuts_))
        qryItemCuts_.cancel();
    // Set after the last early return, so only the two ways out of the unit have to clear it.
    FMultiDelete = true;
    QStringList shown;
    try {
        db::Transaction tx(con);
        // The header first: a deposit given to it meanwhile is seen below, and
        // one given after waits and then finds the document gone.
        const TUnpostedHold held = holdUnposted();
        const db::Params key = headerKey();
        // Its deposits are free again, as before they were given to it.
        con.execute(QStringLiteral("UPDATE AR SET INVNO = NULL, OEDT = NULL WHERE INVNO = :N AND OEDT = :T AND [TYPE] = 'UN'"),
                    key);
        if (orderKind) {
            for (const TPurchaseOrder &po : orders) {
                const db::Params p{{QStringLiteral("P"), po.number}};
                // Received orders (R, Z) lose their link to the document but stay uncancelled; the
                // others are cancelled and logged with the reason.
                const bool received = po.status == QLatin1String("R") || po.status == QLatin1String("Z");
                if (received) {
                    con.execute(QStringLiteral("UPDATE IP SET TYPE = NULL, CUSTID = NULL, PONUMBER = NULL, POTYPE = NULL "
                                               "WHERE NUMBER = :P"),
                                p);
                    con.execute(QStringLiteral("UPDATE Receipted SET OENumber = NULL, OEType = NULL, OERecordNo = NULL "
                                               "WHERE PONumber = :P"),
                                p);
                } else {
                    con.execute(QStringLiteral("UPDATE IP SET CANCELED = TRUE, TYPE = NULL, CUSTID = NULL, PONUMBER = NULL, "
                                               "POTYPE = NULL WHERE NUMBER = :P"),
                                p);
                    con.execute(QStringLiteral("INSERT INTO OEIPCancel (ID, INV, PO, [DATE], [USER], REASON) "
                                               "VALUES (:ID, :INV, :P, :D, :U, :R)"),
                                {{QStringLiteral("ID"), text(tblOE_, "ID")},
                                 {QStringLiteral("INV"), text(tblOE_, "NUMBER")},
                                 {QStringLiteral("P"), po.number},
                                 {QStringLiteral("D"), Today()},
                                 {QStringLiteral("U"), main_.UserName().left(30)},
                                 {QStringLiteral("R"), reason}});
                }
                con.execute(QStringLiteral("UPDATE IPDet SET TYPE = NULL, PONumber = NULL, POType = NULL, PORecordNo = NULL "
                                           "WHERE NUMBER = :P"),
                            p);
                shown << po.number.trimmed();
            }
            // Catches purchase orders that name this document although none of its lines led to
            // them. It must follow the loop above: the orders handled there no longer carry the
            // document's number, so a received one is not cancelled here.
            con.execute(QStringLiteral("UPDATE IP SET CANCELED = TRUE, TYPE = NULL, CUSTID = NULL, PONUMBER = NULL, POTYPE = NULL "
                                       "WHERE PONUMBER = :N AND POTYPE = :T"),
                        key);
            // All bookings move at once, which also clears the lines' dates in the table.
            if (bookings)
                moveBookingsToHistory({}, {});
            con.execute(QStringLiteral("UPDATE COMP SET DT = NULL, DocNo = NULL WHERE DT = :T AND DocNo = :N"), key);
            // Each delay reached its history when it was recorded.
            con.execute(QStringLiteral("DELETE FROM cpDelays WHERE OENumber = :N AND OEDT = :T"), key);
        }
        // Read again so that the lines show those cleared dates; otherwise deleteLineQuietly would
        // take them for booked and move each booking a second time.
        qryOEDet_.refresh();
        // Each pass deletes the first line and returns to the new first one, until none is left. A
        // failing delete leaves by its exception, so the loop cannot stall on a line.
        for (qryOEDet_.first(); !qryOEDet_.isEmpty();) {
            deleteLineQuietly();
            qryOEDet_.first();
        }
        // The document's share of its customer's work in progress goes with it.
        if ((type == QLatin1String("I") || type == QLatin1String("O") || type == QLatin1String("C")) && !flag(tblOE_, "POSTED")) {
            // The share is read from the stored row, which the line deletes above left alone, as
            // totals are not stored between them. A stored subtotal of 500 with 50 tax takes 550
            // off the customer's balance.
            db::Query stored(sys_.MainCon(), QStringLiteral("SELECT ID, SUBTOTAL, FEDTAX FROM OE WHERE NUMBER = :N AND TYPE = :T"));
            stored.setParam(QStringLiteral("N"), key.value(QStringLiteral("N")));
            stored.setParam(QStringLiteral("T"), key.value(QStringLiteral("T")));
            stored.open();
            const Money share = money(stored, "SUBTOTAL") + money(stored, "FEDTAX");
            if (!stored.isEmpty() && !share.isZero())
                addWorkInProgress(text(stored, "ID"), -share);
        }
        DeleteDocumentDependants(con, key.value(QStringLiteral("N")).toString(), key.value(QStringLiteral("T")).toString());
        // A pending header edit is dropped before the row is deleted; the statements above use the
        // key copied at the start of the unit.
        if (editing(tblOE_))
            tblOE_.cancel();
        tblOE_.deleteRecord();
        // Runs before the commit, so an exception from the hook undoes the whole delete.
        if (onDeleteWrites)
            onDeleteWrites();
        tx.commit();
    } catch (const std::exception &e) {
        FMultiDelete = false;
        tblOE_.refresh();
        qryOEDet_.refresh();
        tblItem_.refresh();
        // A SilentAbort rolls back like any other failure, but without a message.
        if (!dynamic_cast<const db::SilentAbort *>(&e))
            ui::showError(e);
        return false;
    }
    FMultiDelete = false;
    tblItem_.refresh();
    // The purchase orders are named only after the commit, so the message never speaks of changes
    // that were rolled back.
    if (!shown.isEmpty())
        ui::showMessage(ui::MessageKind::Warning, 5243, ZarnFormat(LoadZarnResString(5243), {shown.join(QString())}));
    return true;
}

} // namespace zarn::orders

// Saving and completing a document: what a header save keeps in step (the
// commission row, the terms note, quote-group links, totals and members) and
// the completion of an invoice or credit note, which checks the document,
// turns kits into their components and issues the invoice's stock.

#include "NewInvSupport.h"

namespace zarn::orders {

namespace {

const char *const totalsFields[] = {"SUBTOTAL", "FEDTAX", "COST", "SALESCOST", "INSTALL_TC", "INSTALL_BC", "INSTALL_P",
                                    "COMM_TC", "COMM_BC", "COMM_P", "COSTFEDTAX", "BUFFFEDTAX", "SALESCOMIS", "FINANCETOT"};

// Header columns a quote group passes to its member quotes.
const char *const memberFields[] = {"ENTITY", "SALESMAN", "DATE", "SHIPTO1", "SHIPTO2", "SHIPTO3", "SHIPTO4", "SHIPTO5",
                                    "SHIPTO6", "TERMS", "JOBNO", "ONACCOUNT", "TAXINCL", "REQDDATE", "DEFPOADDR",
                                    "COMPLETE", "LAYDATE", "STATUS", "UseCostPlus", "CostPlusPer", "CostPlusType"};

} // namespace

db::Params TdmNewInv::headerKey() const
{
    return {{QStringLiteral("N"), text(tblOE_, "NUMBER")}, {QStringLiteral("T"), text(tblOE_, "TYPE")}};
}

// Runs inside the header save's unit of work, after the row is written.
void TdmNewInv::headerAfterPost(bool inserting)
{
    db::Connection &con = *sys_.MainCon();
    const QString type = text(tblOE_, "TYPE").trimmed();
    const bool commissionKind = type == QLatin1String("I") || type == QLatin1String("C");
    if (inserting) {
        if (type == QLatin1String("M"))
            con.execute(QStringLiteral("INSERT INTO OEQuoteGrps (PARENT, CUSTOMER, QUOTE, ParentType, QuoteType) "
                                       "VALUES (:P, :C, :Q, :PT, :QT)"),
                        {{QStringLiteral("P"), FGroupNumber},
                         {QStringLiteral("C"), text(tblOE_, "ID")},
                         {QStringLiteral("Q"), text(tblOE_, "NUMBER")},
                         {QStringLiteral("PT"), QStringLiteral("G")},
                         {QStringLiteral("QT"), QStringLiteral("M")}});
    }
    FPrintedPending = false;
    if (type == QLatin1String("G") || type == QLatin1String("M"))
        UpdateQuoteGroupTotals();
    if (type == QLatin1String("G"))
        copyGroupToMembers();
    if (commissionKind && !flag(tblOE_, "POSTED")) {
        db::Params p = headerKey();
        p.insert(QStringLiteral("S"), text(tblOE_, "SALESMAN"));
        p.insert(QStringLiteral("ID"), text(tblOE_, "ID"));
        p.insert(QStringLiteral("A"), QVariant::fromValue(money(tblOE_, "COMM_P")));
        p.insert(QStringLiteral("C"), QVariant::fromValue(money(tblOE_, "COMM_BC")));
        p.insert(QStringLiteral("M"), QVariant::fromValue(money(tblOE_, "SALESCOMIS")));
        p.insert(QStringLiteral("F"), false);
        // A new header's save knows whether its number has a row already.
        const bool mayBeStored = !inserting || newHeaderStored_.commission;
        if (!mayBeStored
            || !con.execute(QStringLiteral("UPDATE Commissn SET SalesMan = :S, Amount = :A, Cost = :C, Commission = :M, Bal = :M "
                                           "WHERE NUMBER = :N AND DOCTYPE = :T"),
                            p))
            con.execute(QStringLiteral("INSERT INTO Commissn (SalesMan, ID, NUMBER, DOCTYPE, PAID, Amount, Cost, Commission, Bal) "
                                       "VALUES (:S, :ID, :N, :T, :F, :A, :C, :M, :M)"),
                        p);
    }
}

void TdmNewInv::UpdateQuoteGroupTotals()
{
    db::Connection &con = *sys_.MainCon();
    const QString type = text(tblOE_, "TYPE").trimmed();
    QString group = text(tblOE_, "NUMBER");
    if (type == QLatin1String("M"))
        group = con.scalar(QStringLiteral("SELECT PARENT FROM OEQuoteGrps WHERE QUOTE = :Q"), {{QStringLiteral("Q"), group}})
                    .toString();
    if (group.trimmed().isEmpty())
        return;
    db::Query sums(sys_.MainCon(), QStringLiteral("SELECT SUM(O.SUBTOTAL) S, SUM(O.FEDTAX) F, SUM(O.COST) C, "
                                                  "SUM(O.SALESCOST) B FROM OE O JOIN OEQuoteGrps G ON G.QUOTE = O.NUMBER "
                                                  "WHERE O.TYPE = :M AND G.CUSTOMER = :Cust AND G.PARENT = :P"));
    sums.setParam(QStringLiteral("M"), QStringLiteral("M"));
    sums.setParam(QStringLiteral("Cust"), text(tblOE_, "ID"));
    sums.setParam(QStringLiteral("P"), group);
    sums.open();
    const auto two = [&](const char *f) { return QVariant::fromValue(RoundTo2DP(money(sums, f))); };
    con.execute(QStringLiteral("UPDATE OE SET SUBTOTAL = :S, FEDTAX = :F, COST = :C, SALESCOST = :B "
                               "WHERE TYPE = :G AND NUMBER = :P"),
                {{QStringLiteral("S"), two("S")},
                 {QStringLiteral("F"), two("F")},
                 {QStringLiteral("C"), two("C")},
                 {QStringLiteral("B"), two("B")},
                 {QStringLiteral("G"), QStringLiteral("G")},
                 {QStringLiteral("P"), group}});
}

// The group's header columns go to every member quote; a member that cannot
// take them refuses the save.
void TdmNewInv::copyGroupToMembers()
{
    QString assignments;
    db::Params p;
    int i = 0;
    for (const char *f : memberFields) {
        const QString param = QStringLiteral("V%1").arg(i++);
        assignments += (assignments.isEmpty() ? QString() : QStringLiteral(", ")) + QStringLiteral("[%1] = :%2").arg(QLatin1String(f), param);
        p.insert(param, tblOE_.fieldByName(QLatin1String(f)).value());
    }
    p.insert(QStringLiteral("P"), text(tblOE_, "NUMBER"));
    p.insert(QStringLiteral("G"), QStringLiteral("G"));
    p.insert(QStringLiteral("M"), QStringLiteral("M"));
    sys_.MainCon()->execute(QStringLiteral("UPDATE OE SET %1 WHERE TYPE = :M AND NUMBER IN (SELECT QUOTE FROM OEQuoteGrps "
                                           "WHERE PARENT = :P AND ParentType = :G AND QuoteType = :M)")
                                .arg(assignments),
                            p);
}

// ---- posted documents --------------------------------------------------------------

void TdmNewInv::refusePostedAsRead()
{
    if (tblOE_.isActive() && !tblOE_.isEmpty() && flag(tblOE_, "POSTED"))
        throw EZarnException(16040, {}, {GetDocName(text(tblOE_, "TYPE").trimmed())});
}

TdmNewInv::TUnpostedHold TdmNewInv::holdUnposted()
{
    // Once per unit: its parts are held by the first. A header being made
    // has nothing stored to hold.
    if (unpostedHolds_ == 0 && tblOE_.isActive() && !tblOE_.isEmpty()
        && tblOE_.state() != db::DataSetState::Insert) {
        refusePostedAsRead();
        HoldUnpostedDocument(*sys_.MainCon(), text(tblOE_, "NUMBER"), text(tblOE_, "TYPE"));
    }
    return TUnpostedHold(unpostedHolds_);
}

void TdmNewInv::checkUnposted()
{
    if (unpostedHolds_ == 0) {
        [[maybe_unused]] const TUnpostedHold held = holdUnposted();
    }
}

// ---- completion --------------------------------------------------------------------

// The checks of a completion, on the lines as they will stand once kits are
// turned into their components.
void TdmNewInv::checkCompletion()
{
    const QString type = text(tblOE_, "TYPE").trimmed();
    const QString docName = GetDocName(type);
    const bool explodes = type == QLatin1String("I") || type == QLatin1String("C");
    db::Query lines(sys_.MainCon(), QStringLiteral("SELECT D.POStatus, D.ParentRec, I.TYPE ItemType FROM OEDet D "
                                                   "LEFT JOIN ITEM I ON I.ITEM = D.Item WHERE D.Number = :N AND D.Type = :T"));
    lines.setParam(QStringLiteral("N"), text(tblOE_, "NUMBER"));
    lines.setParam(QStringLiteral("T"), text(tblOE_, "TYPE"));
    lines.open();
    bool anyLine = false;
    bool onOpenOrder = false, inventoryProduct = false, internalNotReceived = false;
    for (lines.first(); !lines.eof(); lines.next()) {
        const bool component = !lines[QStringLiteral("ParentRec")].isNull();
        const int itemType = lines[QStringLiteral("ItemType")].isNull() ? -1 : lines[QStringLiteral("ItemType")].asInteger();
        if (explodes ? IsKit(itemType) : component)
            continue;
        anyLine = true;
        const QString status = text(lines, "POStatus").trimmed();
        if (status == QLatin1String("P") || status == QLatin1String("U"))
            onOpenOrder = true;
        if (itemType == itProduct)
            inventoryProduct = true;
        if ((itemType == itRollStock || itemType == itStockItem || itemType == itShortEnd) && status != QLatin1String("Z"))
            internalNotReceived = true;
    }
    if (type == QLatin1String("I") && onOpenOrder)
        throw EZarnException(6518, {}, {docName});
    if (explodes && inventoryProduct)
        throw EZarnException(6570, {}, {docName});
    if (flag(tblOE_, "INTERNAL")) {
        if (!(money(tblOE_, "SUBTOTAL") + money(tblOE_, "FEDTAX") + money(tblOE_, "SALESTAX")).isZero())
            throw EZarnException(6425, {}, {docName});
        if (internalNotReceived)
            throw EZarnException(6541);
    }
    if (flag(tblOE_, "STOCKTRANS") && money(tblOE_, "COST") != money(tblOE_, "SUBTOTAL"))
        throw EZarnException(6516, {}, {docName});
    if (!anyLine)
        throw EZarnException(6426, {}, {docName});
    if (!tblOE_[QStringLiteral("CP_ID")].isNull() && tblOE_[QStringLiteral("CP_STAGE")].asInteger() != -1)
        throw EZarnException(6427, {}, {docName});
}

// Each line's item looked up by its key: a list of every kit item would read
// the whole item table, a cost that grows with the shop.
const char *const KitLinesRemovalSql = "DELETE FROM OEDet WHERE Number = :N AND Type = :T AND EXISTS "
                                       "(SELECT 1 FROM ITEM I WHERE I.ITEM = OEDet.Item AND I.TYPE = :K)";

void TdmNewInv::explodeKits()
{
    db::Connection &con = *sys_.MainCon();
    const db::Params key = headerKey();
    // Components keep their place in the document: the kit line's position.
    con.execute(QStringLiteral("UPDATE OEDet SET ListOrder = (SELECT K.ListOrder FROM OEDet K WHERE K.Number = OEDet.Number "
                               "AND K.Type = OEDet.Type AND K.RecordNo = OEDet.ParentRec) "
                               "WHERE Number = :N AND Type = :T AND ParentRec IS NOT NULL"),
                key);
    con.execute(QStringLiteral("UPDATE OEDet SET ParentRec = NULL WHERE Number = :N AND Type = :T"), key);
    db::Params p = key;
    p.insert(QStringLiteral("K"), int(itKit));
    con.execute(QLatin1String(KitLinesRemovalSql), p);
}

void TdmNewInv::CompleteDocument(bool ticked)
{
    // A posted document keeps its completion, whoever asks.
    refusePostedAsRead();
    if (!editing(tblOE_))
        EditHeader();
    // A line still in edit is the user's own save, as when leaving the line.
    if (editing(qryOEDet_))
        PostLine();
    const QString type = text(tblOE_, "TYPE").trimmed();
    const bool explodes = type == QLatin1String("I") || type == QLatin1String("C");
    const bool issues = type == QLatin1String("I") && !flag(tblOE_, "INTERNAL");
    // Every check and every question comes before the first write: a refusal
    // leaves the header, the lines and the stock as they were.
    if (tblOE_.state() == db::DataSetState::Insert)
        checkRequiredHeaderFields();
    if (ticked)
        checkCompletion();
    if (issues)
        checkDocumentStock(ticked);
    const QList<TExpiredPrice> prices = ticked ? askExpiredPrices() : QList<TExpiredPrice>();
    if (onCompletionChecked)
        onCompletionChecked();

    const bool inserting = tblOE_.state() == db::DataSetState::Insert;
    QVariantMap before;
    for (const char *f : totalsFields)
        before.insert(QLatin1String(f), tblOE_.fieldByName(QLatin1String(f)).value());
    for (const char *f : {"COMPLETE", "CMPLUSER"})
        before.insert(QLatin1String(f), tblOE_.fieldByName(QLatin1String(f)).value());
    db::Connection &con = *sys_.MainCon();
    try {
        db::Transaction tx(con);
        // Checked against the stored header: another program may have
        // posted the document since this one read it.
        const TUnpostedHold held = holdUnposted();
        const db::Params key = headerKey();
        writeExpiredPrices(prices);
        if (ticked && explodes)
            explodeKits();
        if (issues)
            issueDocumentRows(ticked);
        qryOEDet_.refresh();
        RecalcTotals();
        tblOE_[QStringLiteral("COMPLETE")].setAsBoolean(ticked);
        if (explodes)
            tblOE_[QStringLiteral("CMPLUSER")].setAsString(FUserName);
        if (onCompletionWrites)
            onCompletionWrites();
        if (inserting) {
            // A new header is stored with its completion, in the same unit.
            SaveHeader();
        } else {
            db::Query stored(sys_.MainCon(), QStringLiteral("SELECT SUBTOTAL, FEDTAX FROM OE WHERE NUMBER = :N AND TYPE = :T"));
            stored.setParam(QStringLiteral("N"), key.value(QStringLiteral("N")));
            stored.setParam(QStringLiteral("T"), key.value(QStringLiteral("T")));
            stored.open();
            const Money oldShare = money(stored, "SUBTOTAL") + money(stored, "FEDTAX");
            stored.close();
            // The completion is stored with the stock it issued, whatever
            // becomes of the rest of the header's edit.
            QString assignments = QStringLiteral("COMPLETE = :COMPLETE, CMPLUSER = :CMPLUSER");
            db::Params p = key;
            p.insert(QStringLiteral("COMPLETE"), ticked);
            p.insert(QStringLiteral("CMPLUSER"), tblOE_[QStringLiteral("CMPLUSER")].value());
            for (const char *f : totalsFields) {
                assignments += QStringLiteral(", %1 = :%1").arg(QLatin1String(f));
                p.insert(QLatin1String(f), tblOE_.fieldByName(QLatin1String(f)).value());
            }
            con.execute(QStringLiteral("UPDATE OE SET %1 WHERE NUMBER = :N AND TYPE = :T").arg(assignments), p);
            const bool wip = (type == QLatin1String("I") || type == QLatin1String("O") || type == QLatin1String("C"))
                && !flag(tblOE_, "POSTED");
            const Money newShare = money(tblOE_, "SUBTOTAL") + money(tblOE_, "FEDTAX");
            if (wip && newShare != oldShare)
                addWorkInProgress(text(tblOE_, "ID"), newShare - oldShare);
        }
        tx.commit();
    } catch (...) {
        if (editing(tblOE_))
            for (auto it = before.cbegin(); it != before.cend(); ++it)
                tblOE_.fieldByName(it.key()).setValue(it.value());
        qryOEDet_.refresh();
        tblItem_.refresh();
        throw;
    }
    if (inserting)
        EditHeader();
    qryOEDet_.refresh();
    tblItem_.refresh();
}

} // namespace zarn::orders

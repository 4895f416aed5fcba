/*
 * Purges OE documents up to a cut-off date together with the rows that hang on them, and can first
 * put shipped quantities back on hand. CollectDocuments builds the document and purchase order
 * lists and loads the multiLoc_ and invSample_ settings, so it has to run before PurgeDocuments,
 * whose stock restoring depends on both. CheckNotInUse belongs between deciding to purge and the
 * first delete. Each document then goes in its own transaction under a lock on its header, so a
 * failure part way leaves earlier documents purged and the failing one uncommitted.
 */
#include "zarn/oe/OEPurge.h"

#include "zarn/base/SmallDialogs.h"
#include "zarn/base/StrUtil.h"
#include "zarn/base/TblSys.h"
#include "zarn/common/ItemTypes.h"
#include "zarn/common/Messages.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/DataSet.h"
#include "zarn/db/Errors.h"
#include "zarn/db/Query.h"
#include "zarn/db/Schema.h"
#include "zarn/db/Transaction.h"
#include "zarn/oe/UpdateWIP.h"

#include <cmath>

namespace zarn::oe {

namespace {

QString purgeText(const char *s)
{
    return QString::fromLatin1(s);
}

// Reads one Sys column as a switch; a missing or null value counts as off. The field name is
// pasted into the SQL text, so pass only fixed column names, never input.
bool sysFlagOn(db::Connection &con, const char *field)
{
    const QVariant v = con.scalar(QStringLiteral("SELECT %1 FROM Sys").arg(QLatin1String(field)));
    return v.isValid() && !v.isNull() && v.toBool();
}

// ITEM and ItemDet are looked up by this form, trimmed and then justified to 15, so an item number
// read from a document line has to pass through here before it is used as a key.
QString itemKey(const QString &item)
{
    return RightJustify(item.trimmed(), 15);
}

} // namespace

// The flag decides two things later: which documents CollectDocuments picks, and whether
// purgeDocument gives shipped quantities back.
TOEPurge::TOEPurge(db::ConnectionPtr con, bool affectStock) : con_(std::move(con)), affectStock_(affectStock) {}

QStringList TOEPurge::purchaseOrdersOf(const TPurgeDocKey &doc)
{
    QStringList out;
    if (doc.type != QLatin1String("I") && doc.type != QLatin1String("O"))
        return out;
    db::Query q(con_, purgeText("SELECT NUMBER FROM IP WHERE PONUMBER = :N AND POTYPE = :T ORDER BY NUMBER"));
    q.setParam(purgeText("N"), doc.number);
    q.setParam(purgeText("T"), doc.type);
    for (q.open(); !q.eof(); q.next())
        out << q[purgeText("NUMBER")].asString();
    return out;
}

void TOEPurge::CollectDocuments(const QDate &cutOff)
{
    documents_.clear();
    purchaseOrders_.clear();
    multiLoc_ = sysFlagOn(*con_, "MULTILOC");
    invSample_ = sysFlagOn(*con_, "INVSAMPLE");
    // The two modes do not overlap. With stock affected, orders go whatever their POSTED value,
    // and invoices and credits only while unposted, null included; otherwise quotes, groups and
    // posted invoices and credits go. An invoice with a null POSTED is therefore picked only in
    // the first mode.
    const QString types = affectStock_
        ? purgeText("(TYPE = 'O' OR (TYPE IN ('I', 'C') AND (POSTED = FALSE OR POSTED IS NULL)))")
        : purgeText("(TYPE IN ('Q', 'G') OR (TYPE IN ('I', 'C') AND POSTED = TRUE))");
    db::Query q(con_, purgeText("SELECT TYPE, NUMBER, [DATE] FROM OE WHERE [DATE] <= :CutOff AND %1 "
                                "ORDER BY TYPE, [DATE], NUMBER").arg(types));
    q.setParam(purgeText("CutOff"), cutOff);
    std::vector<TPurgeDocKey> found;
    for (q.open(); !q.eof(); q.next()) {
        TPurgeDocKey doc{q[purgeText("NUMBER")].asString().left(8), q[purgeText("TYPE")].asString().trimmed()};
        found.push_back(doc);
        if (doc.type == QLatin1String("G")) {
            // The group takes its member quotes whatever their own dates.
            db::Query members(con_, purgeText("SELECT QUOTE, QuoteType FROM OEQuoteGrps WHERE PARENT = :N "
                                              "AND (ParentType = 'G' OR ParentType IS NULL OR ParentType = '')"));
            members.setParam(purgeText("N"), doc.number);
            for (members.open(); !members.eof(); members.next()) {
                // A member quote that is itself old enough may be in the list already; the second
                // entry does no harm, because purgeDocument returns when the header is gone. An
                // empty QuoteType is taken as M.
                const QString type = members[purgeText("QuoteType")].asString().trimmed();
                found.push_back({members[purgeText("QUOTE")].asString(), type.isEmpty() ? purgeText("M") : type});
            }
        }
    }
    // A document whose purchase order a staying document still names on a
    // line stays too; leaving one out may make another stay, so repeat.
    std::vector<QStringList> pos(found.size());
    for (size_t i = 0; i < found.size(); ++i)
        pos[i] = purchaseOrdersOf(found[i]);
    std::vector<bool> keep(found.size(), true);
    // True while the document is still due to be purged. Numbers are compared trimmed, since line
    // rows and headers may pad them differently.
    auto collected = [&](const QString &number, const QString &type) {
        for (size_t i = 0; i < found.size(); ++i)
            if (keep[i] && found[i].type == type && found[i].number.trimmed() == number.trimmed())
                return true;
        return false;
    };
    // Ends because entries only ever change from keep to drop. Example: order 10 owns purchase
    // order 500 and invoice 20, not in the list, names 500 on a line, so order 10 drops out. If a
    // line of order 10 names purchase order 600 of invoice 30, the next pass drops invoice 30 too.
    // A document's own lines do not hold it back, as it still counts as collected.
    for (bool changed = true; changed;) {
        changed = false;
        for (size_t i = 0; i < found.size(); ++i) {
            if (!keep[i] || pos[i].isEmpty())
                continue;
            for (const QString &po : std::as_const(pos[i])) {
                db::Query lines(con_, purgeText("SELECT Number, Type FROM OEDet WHERE PONumber = :P OR PONumber = :PT"));
                lines.setParam(purgeText("P"), po);
                lines.setParam(purgeText("PT"), po.trimmed());
                bool named = false;
                for (lines.open(); !lines.eof() && !named; lines.next())
                    named = !collected(lines[purgeText("Number")].asString(), lines[purgeText("Type")].asString().trimmed());
                if (named) {
                    keep[i] = false;
                    changed = true;
                    break;
                }
            }
        }
    }
    for (size_t i = 0; i < found.size(); ++i) {
        if (!keep[i])
            continue;
        documents_.push_back(found[i]);
        purchaseOrders_ << pos[i];
    }
}

void TOEPurge::CheckNotInUse()
{
    // In place of opening the tables exclusively (the launcher stays
    // connected): a row another program holds in any table the purge writes
    // stops it before anything is deleted, named as the table's message.
    static const std::pair<const char *, int> tables[] = {
        {"OE", 1017},       {"OEDet", 1045}, {"OENOTE", 1053},  {"Commissn", 1054},    {"CPOEDetails", 1055},
        {"INVNOS", 1056},   {"IP", 1021},    {"IPDet", 1044},   {"PONOS", 1057},       {"ItemCuts", 1058},
        {"tracks", 1059},   {"OEDTNote", 1060}, {"OEQuoteGrps", 1061}, {"ITEM", 1000}, {"ItemDet", 1047},
    };
    for (const auto &[table, name] : tables)
        if (con_->otherSessionLocksIn(QLatin1String(table)))
            throw EZarnException(6115, {name});
}

// The first exception ends the loop but is held back, so that the wait window closes and the
// balances are updated before the caller sees it. Documents finished before it stay deleted.
void TOEPurge::PurgeDocuments()
{
    std::exception_ptr failure;
    PleaseWait(LoadZarnResString(5177));
    try {
        for (const TPurgeDocKey &doc : documents_)
            purgeDocument(doc);
    } catch (...) {
        failure = std::current_exception();
    }
    PleaseWaitEnd();
    // The balances follow whatever was deleted, also when the run stopped.
    UpdateWIPSilently(con_);
    if (failure)
        std::rethrow_exception(failure);
}

void TOEPurge::purgeDocument(const TPurgeDocKey &doc)
{
    const db::Params key{{purgeText("N"), doc.number}, {purgeText("T"), doc.type}};
    db::Query head(con_, purgeText("SELECT %1 AS RECNO, POSTED, CP_ID FROM OE WHERE NUMBER = :N AND TYPE = :T")
                             .arg(QLatin1String(db::RecNoColumn)));
    head.setParam(purgeText("N"), doc.number);
    head.setParam(purgeText("T"), doc.type);
    head.open();
    // Already gone, for instance as a group member that was also collected by its own date.
    if (head.eof())
        return;
    const qint64 recNo = head[purgeText("RECNO")].asLargeInt();
    const bool posted = head[purgeText("POSTED")].asBoolean();
    head.close();

    // The header stays locked while its document goes, so no editor opens it.
    try {
        con_->lockRecord(purgeText("OE"), recNo);
    } catch (const db::RecordLockedError &) {
        throw EZarnException(6115, {1017});
    }
    // Declared before the transaction on purpose: locals are destroyed in reverse order, so the
    // lock is released after the transaction object has ended, on normal return and on an
    // exception alike.
    struct Unlock {
        db::Connection &con;
        qint64 recNo;
        ~Unlock() { con.unlockRecord(QStringLiteral("OE"), recNo); }
    } unlock{*con_, recNo};

    db::Transaction tx(*con_);
    const bool invoiceOrCredit = doc.type == QLatin1String("I") || doc.type == QLatin1String("C");
    // Must come before the OEDet delete, because restoreLine counts component lines in that table.
    // Orders are collected whether posted or not, so the posted test matters here: a posted one is
    // deleted without touching stock.
    if (affectStock_ && !posted && (invoiceOrCredit || doc.type == QLatin1String("O"))) {
        db::Query lines(con_, purgeText("SELECT RecordNo, Item, ItemLoc, QtyShip FROM OEDet WHERE Number = :N AND Type = :T "
                                        "ORDER BY RecordNo"));
        lines.setParam(purgeText("N"), doc.number);
        lines.setParam(purgeText("T"), doc.type);
        struct Line {
            double recordNo;
            QString item;
            int loc;
            double qty;
        };
        std::vector<Line> all;
        for (lines.open(); !lines.eof(); lines.next())
            all.push_back({lines[purgeText("RecordNo")].asFloat(), lines[purgeText("Item")].asString(),
                           int(lines[purgeText("ItemLoc")].asInteger()), lines[purgeText("QtyShip")].asFloat()});
        lines.close();
        for (const Line &l : all)
            restoreLine(doc.number, doc.type, l.recordNo, l.item, l.loc, l.qty);
    }
    con_->execute(purgeText("DELETE FROM OEDet WHERE Number = :N AND Type = :T"), key);
    con_->execute(purgeText("DELETE FROM OENOTE WHERE NUMBER = :N AND TYPE = :T"), key);
    if (invoiceOrCredit)
        con_->execute(purgeText("DELETE FROM Commissn WHERE NUMBER = :N AND DOCTYPE = :T"), key);
    con_->execute(purgeText("DELETE FROM CPOEDetails WHERE OENumber = :N AND OEDT = :T"), key);
    // INVNOS is keyed by number alone, so deleting for another type could remove the entry of an
    // invoice with the same number.
    if (doc.type == QLatin1String("I"))
        con_->execute(purgeText("DELETE FROM INVNOS WHERE INVNO = :N"), {{purgeText("N"), doc.number}});
    if (doc.type == QLatin1String("I") || doc.type == QLatin1String("O"))
        deletePurchaseOrders(doc.number, doc.type);

    // A copied document's cuts keep the layout's key: a layout another cut
    // still points at stays.
    db::Query cuts(con_, purgeText("SELECT CutID, TrackID FROM ItemCuts WHERE Number = :N AND Type = :T"));
    cuts.setParam(purgeText("N"), doc.number);
    cuts.setParam(purgeText("T"), doc.type);
    QList<double> layouts;
    for (cuts.open(); !cuts.eof(); cuts.next())
        if (cuts[purgeText("TrackID")].asInteger() != 0)
            layouts << cuts[purgeText("CutID")].asFloat();
    cuts.close();
    // The document's own cuts have to go before the layouts, or they would count as still pointing
    // at them in the NOT EXISTS test. Example: cut 41 with TrackID 41 is deleted here, but a copy,
    // cut 77, also has TrackID 41, so the tracks rows of 41 stay. CutID is held as a double and
    // rounded to compare with TrackID.
    con_->execute(purgeText("DELETE FROM ItemCuts WHERE Number = :N AND Type = :T"), key);
    for (double cutID : std::as_const(layouts))
        con_->execute(purgeText("DELETE FROM tracks WHERE CutID = :C "
                                "AND NOT EXISTS (SELECT 1 FROM ItemCuts WHERE TrackID = :TI)"),
                      {{purgeText("C"), cutID}, {purgeText("TI"), qint64(std::llround(cutID))}});
    con_->execute(purgeText("DELETE FROM OEDTNote WHERE Number = :N AND Type = :T"), key);
    if (doc.type == QLatin1String("G"))
        con_->execute(purgeText("DELETE FROM OEQuoteGrps WHERE PARENT = :N "
                                "AND (ParentType = :T OR ParentType IS NULL OR ParentType = '')"),
                      key);
    con_->execute(purgeText("DELETE FROM OE WHERE NUMBER = :N AND TYPE = :T"), key);
    // The hook runs inside the transaction, after all deletes; if it throws, the commit is never
    // reached.
    if (beforeCommit)
        beforeCommit(doc);
    tx.commit();
}

// Decides whether a line restores stock itself. A kit line with saved component lines, those whose
// ParentRec is its RecordNo, is skipped, otherwise its components would be returned twice: once by
// the kit's expansion and once by their own lines.
void TOEPurge::restoreLine(const QString &number, const QString &type, double recordNo, const QString &item,
                           int location, double qty)
{
    if (qty == 0)
        return;
    const QVariant itemType = con_->scalar(purgeText("SELECT TYPE FROM ITEM WHERE ITEM = :K"), {{purgeText("K"), itemKey(item)}});
    if (itemType.isValid() && !itemType.isNull() && IsKit(itemType.toInt())) {
        // Components saved as lines of their own come back through them.
        const int components = con_->scalar(purgeText("SELECT COUNT(*) FROM OEDet WHERE Number = :N AND Type = :T "
                                                      "AND ParentRec = :R"),
                                            {{purgeText("N"), number}, {purgeText("T"), type}, {purgeText("R"), recordNo}})
                                   .toInt();
        if (components > 0)
            return;
    }
    RestoreStock(item, location, qty);
}

// Starts each restore with an empty set of walked kits, so one line's walk does not block the next
// line from expanding the same kit.
void TOEPurge::RestoreStock(const QString &item, int location, double qty)
{
    QSet<QString> walked;
    restoreItem(item, location, qty, walked);
}

// Adds the quantity to the item if it is stocked, then goes down through its kit parts,
// multiplying as it goes: 2 of a kit with 3 of a part each returns 6 of the part. Samples are
// stocked only when invSample_ is on, and an item not found in ITEM is ignored.
void TOEPurge::restoreItem(const QString &item, int location, double qty, QSet<QString> &kitsWalked)
{
    if (qty == 0)
        return;
    const QString key = itemKey(item);
    db::Query it(con_, purgeText("SELECT TYPE, KITNO FROM ITEM WHERE ITEM = :K"));
    it.setParam(purgeText("K"), key);
    it.open();
    if (it.eof())
        return;
    const int type = int(it[purgeText("TYPE")].asInteger());
    QString kitNo = it[purgeText("KITNO")].asString().trimmed();
    it.close();
    if (IsInventory(type) || (IsSample(type) && invSample_)) {
        con_->execute(purgeText("UPDATE ITEM SET ONHAND = COALESCE(ONHAND, 0) + :Q WHERE ITEM = :K"),
                      {{purgeText("Q"), qty}, {purgeText("K"), key}});
        if (multiLoc_) {
            const db::Params at{{purgeText("K"), key}, {purgeText("L"), location}, {purgeText("Q"), qty}};
            const int changed = con_->execute(
                purgeText("UPDATE ItemDet SET Onhand = COALESCE(Onhand, 0) + :Q WHERE Item = :K AND ItemLoc = :L"), at);
            // No row for this location yet means one is created with just this quantity. An
            // updated row that lands at zero is removed, with a margin for floating-point residue:
            // -3 plus 3 drops the row.
            if (changed == 0)
                con_->execute(purgeText("INSERT INTO ItemDet (Item, ItemLoc, Onhand) VALUES (:K, :L, :Q)"), at);
            else
                con_->execute(purgeText("DELETE FROM ItemDet WHERE Item = :K AND ItemLoc = :L "
                                        "AND Onhand > -0.00005 AND Onhand < 0.00005"),
                              {{purgeText("K"), key}, {purgeText("L"), location}});
        }
    }
    // A kit without a KITNO is listed in KITS under its own item number. Other items are expanded
    // as well if they carry a KITNO.
    if (kitNo.isEmpty() && IsKit(type))
        kitNo = item.trimmed();
    // The set stops a kit that contains itself, directly or through another kit, from recursing
    // without end.
    if (kitNo.isEmpty() || kitsWalked.contains(kitNo))
        return;
    kitsWalked.insert(kitNo);
    db::Query kits(con_, purgeText("SELECT ITEM, Qty FROM KITS WHERE KITNO = :K OR KITNO = :KT ORDER BY ID"));
    kits.setParam(purgeText("K"), RightJustify(kitNo, 15));
    kits.setParam(purgeText("KT"), kitNo);
    std::vector<std::pair<QString, double>> parts;
    for (kits.open(); !kits.eof(); kits.next())
        parts.emplace_back(kits[purgeText("ITEM")].asString(), kits[purgeText("Qty")].asFloat());
    kits.close();
    for (const auto &[component, per] : parts)
        restoreItem(component, location, qty * per, kitsWalked);
}

// Runs inside the caller's transaction. Open quantities are taken off ONORDER before the IPDet
// rows they are read from are deleted.
void TOEPurge::deletePurchaseOrders(const QString &number, const QString &type)
{
    // Only a posted order that is not a receipt still holds its quantities
    // on order: receiving made it a receipt, posting put them on order, and
    // a cancelled order or line gave them back when it was cancelled.
    db::Query ips(con_, purgeText("SELECT NUMBER, PORECEIPT, POSTED, CANCELED FROM IP WHERE PONUMBER = :N AND POTYPE = :T"));
    ips.setParam(purgeText("N"), number);
    ips.setParam(purgeText("T"), type);
    std::vector<std::pair<QString, bool>> orders;
    for (ips.open(); !ips.eof(); ips.next())
        orders.emplace_back(ips[purgeText("NUMBER")].asString(),
                            !ips[purgeText("PORECEIPT")].asBoolean() && ips[purgeText("POSTED")].asBoolean()
                                && !ips[purgeText("CANCELED")].asBoolean());
    ips.close();
    for (const auto &[po, onOrder] : orders) {
        const db::Params poKey{{purgeText("P"), po}};
        if (onOrder) {
            // QtyRec stays empty until the first receipt.
            db::Query lines(con_, purgeText("SELECT ITEM, QTY, QtyRec FROM IPDet WHERE NUMBER = :P "
                                            "AND (CANCELLED = FALSE OR CANCELLED IS NULL)"));
            lines.setParam(purgeText("P"), po);
            std::vector<std::pair<QString, double>> open;
            for (lines.open(); !lines.eof(); lines.next())
                open.emplace_back(lines[purgeText("ITEM")].asString(),
                                  lines[purgeText("QTY")].asFloat() - lines[purgeText("QtyRec")].asFloat());
            lines.close();
            for (const auto &[item, left] : open) {
                const QVariant factor = con_->scalar(purgeText("SELECT FACTOR FROM ITEM WHERE ITEM = :K"),
                                                     {{purgeText("K"), itemKey(item)}});
                if (!factor.isValid())
                    continue;
                // Purchase quantities are converted by FACTOR, with null or zero counting as 1.
                // Example: 10 ordered, 4 received and a factor of 12 take 6 * 12 = 72 off ONORDER.
                // An item with no valid factor result is skipped above.
                const double f = factor.isNull() || factor.toDouble() == 0 ? 1.0 : factor.toDouble();
                con_->execute(purgeText("UPDATE ITEM SET ONORDER = COALESCE(ONORDER, 0) - :Q WHERE ITEM = :K"),
                              {{purgeText("Q"), left * f}, {purgeText("K"), itemKey(item)}});
            }
        }
        con_->execute(purgeText("DELETE FROM IPDet WHERE NUMBER = :P"), poKey);
        con_->execute(purgeText("DELETE FROM PONOS WHERE PONO = :P"), poKey);
        con_->execute(purgeText("DELETE FROM IP WHERE NUMBER = :P"), poKey);
    }
}

} // namespace zarn::oe

/*
 * Turns requested lines of sales documents into purchase orders, one for each run of requests with
 * the same vendor. The constructor resolves the keys to lines and vendors and groups them by
 * vendor; Run then goes through them in that order and collects order lines, comments and updates
 * of the source lines in a batch. RunPOBatch executes the collected work at the end, together with
 * notices to the salespeople when the system setting asks for them. MakePOsFromRequests wraps both
 * steps in one call, and a small dialog lists the resulting orders.
 */
#include "zarn/ip/MakePOs.h"

#include "zarn/base/KvoUtil.h"
#include "zarn/base/ModuleStart.h"
#include "zarn/base/TblSys.h"
#include "zarn/cm/PendingRules.h"
#include "zarn/common/DocTypes.h"
#include "zarn/common/Messages.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/DataSet.h"
#include "zarn/ui/Prompt.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

namespace zarn::ip {

namespace {

QString rm(const char *s) { return QLatin1String(s); }

// What a purchase line takes from the requested sales line. The cost is for one selling unit; Run
// scales it to the ordering unit.
struct RequestLine {
    QString item, desc, taxableBuy, salesMan;
    Money cost, salesCost;
};

// Reads one requested line and raises when it no longer exists. The outer join keeps a line whose
// document header is missing; its salesperson is then empty.
RequestLine readRequestLine(db::Connection &con, const TLineDetails &r)
{
    const QVariantList v = con.row(rm("SELECT D.Item, D.\"Desc\", D.TaxableBuy, O.SalesMan, D.Cost, D.SalesCost "
                                      "FROM OEDet D LEFT OUTER JOIN OE O ON D.Number = O.Number AND D.Type = O.Type "
                                      "WHERE D.Number = :N AND D.Type = :T AND D.RecordNo = :R"),
                                   {{rm("N"), r.number}, {rm("T"), r.type}, {rm("R"), r.recordNo}});
    if (v.isEmpty())
        throw EZarnException(6006, {161});
    return {v[0].toString(), v[1].toString(), v[2].toString(), v[3].toString(), Money::fromDouble(v[4].toDouble()),
            Money::fromDouble(v[5].toDouble())};
}

// The item's purchasing data. The factor is the number of selling units in one ordering unit.
struct RequestItem {
    QString vendor, unitOrders, taxableBuy;
    double factor = 0;
};

RequestItem readRequestItem(db::Connection &con, const QString &item)
{
    const QVariantList v = con.row(rm("SELECT Vendor, Factor, UOFMOrders, TaxableBuy FROM ITEM WHERE ITEM = :I"),
                                   {{rm("I"), item}});
    if (v.isEmpty())
        throw EZarnException(6006, {139});
    // The struct's order differs from the SELECT's: Factor is the second column but the last
    // member.
    return {v[0].toString(), v[2].toString(), v[3].toString(), v[1].toDouble()};
}

// One line of the message to a salesperson: the quantity of an item ordered for one document on
// one purchase order, summed over its cuts.
struct RequestNotice {
    QString salesMan;
    TDocType docType;
    QString item, docNumber, poNumber, desc;
    double qty = 0;
};

} // namespace

// Each key has the form number;type;record, so "1234;O;2" means record 2 of document 1234 of type
// O. Missing parts become empty or zero. A key whose line or item cannot be found raises here,
// before any order is begun.
TdmMakePOs::TdmMakePOs(TdmSys &sys, const QStringList &keys, const TPODispatch &dispatch, const QString &userName)
    : sys_(sys), dispatch_(dispatch), userName_(userName), ask_(DefaultPOBulkAsk(sys))
{
    db::Connection &con = *sys_.MainCon();
    for (const QString &key : keys) {
        const QStringList parts = key.split(QLatin1Char(';'));
        TLineDetails d;
        d.number = parts.value(0);
        d.type = parts.value(1);
        d.recordNo = parts.value(2).toInt();
        const RequestLine line = readRequestLine(con, d);
        d.vendor = readRequestItem(con, line.item).vendor;
        requests_ << d;
    }
    // Stable: a vendor's requests keep the order they were ticked in.
    std::stable_sort(requests_.begin(), requests_.end(),
                     [](const TLineDetails &a, const TLineDetails &b) { return a.vendor < b.vendor; });
}

// Either returns true with the new numbers in result or raises with result empty. Lines and items
// are read again here, as the constructor kept only the keys and the vendors.
bool TdmMakePOs::Run(QStringList &result)
{
    result.clear();
    db::Connection &con = *sys_.MainCon();
    const db::Field &notify = sys_.Sys()[rm("MessageOnMultiOrder")];
    const bool notices = !notify.isNull() && notify.asBoolean();
    TPOBatch batch(sys_, dispatch_, rm("M"), userName_, false);
    QList<RequestNotice> noticeLines;
    QString vendor;
    bool first = true;
    for (const TLineDetails &r : requests_) {
        // The flag is needed because vendor starts out empty: without it a first request with an
        // empty vendor would not start an order.
        if (first || r.vendor != vendor) {
            first = false;
            vendor = r.vendor;
            const QString number = ask_.number();
            QList<int> extras;
            // Declining the extras does not stop the order; it goes ahead without them.
            if (!ask_.extras(vendor, extras))
                extras.clear();
            batch.StartOrder(vendor, number, extras);
        }
        const RequestLine line = readRequestLine(con, r);
        const RequestItem item = readRequestItem(con, line.item);
        const QString note = con.scalar(rm("SELECT PODesc FROM OEDTNote WHERE Number = :N AND Type = :T AND "
                                           "ParentRec = :R"),
                                        {{rm("N"), r.number}, {rm("T"), r.type}, {rm("R"), r.recordNo}})
                                 .toString();
        // A purchasing note goes in front of the lines it belongs to, headed by the name and
        // number of the sales document.
        if (!note.trimmed().isEmpty()) {
            batch.AddComment(GetDocName(r.type) + rm(" : ") + r.number.trimmed());
            batch.AddComment(note);
        }
        // Converts from selling units to ordering units. With a factor of 12, a cost of 1.50 and a
        // cut of 30, the unit cost is 18.00, the quantity 2.5 and the extension 45.00.
        const double f = DivideOK(item.factor);
        const Money unitCost = RoundTo2DP(line.cost.multipliedBy(f));
        // The sales line's own tax code wins; a blank one falls back to the item's.
        const QString tax = line.taxableBuy.trimmed().isEmpty() ? item.taxableBuy : line.taxableBuy;
        db::Query cuts(sys_.MainCon());
        cuts.setSql(rm("SELECT Quantity, TrackID, CutID FROM ItemCuts WHERE Number = :N AND Type = :T AND "
                       "ParentRec = :R ORDER BY CutID"));
        cuts.setParam(rm("N"), r.number);
        cuts.setParam(rm("T"), r.type);
        cuts.setParam(rm("R"), r.recordNo);
        cuts.open();
        // Each cut becomes a purchase line of its own, so that the line can carry the cut's
        // TrackID and CutID.
        for (cuts.first(); !cuts.eof(); cuts.next()) {
            const double qty = RoundToXDP(cuts[rm("Quantity")].value().toDouble() / f, 4);
            sqlstatements::TIPDetInsertValues v;
            v.Item = line.item;
            v.Desc = line.desc;
            v.Qty = qty;
            v.Cost = unitCost;
            v.Extend = RoundTo2DP(unitCost.multipliedBy(qty));
            v.FedTax = batch.TaxOf(unitCost, tax);
            v.UofM = item.unitOrders;
            v.Factor = item.factor;
            v.BuffCost = line.salesCost;
            v.Taxable = tax;
            v.TrackID = cuts[rm("TrackID")].value().toInt();
            v.CutID = cuts[rm("CutID")].value().toDouble();
            // These three point back to the requesting sales line; the new order's own number is
            // batch.CurrentNumber().
            v.PONumber = r.number;
            v.POType = r.type;
            v.PORecordNo = r.recordNo;
            batch.AddLine(v);
            if (notices) {
                const TDocType dt = GetDocType(r.type);
                // Cuts of the same item for the same document and purchase order are added up, so
                // quantities of 2 and 0.5 are reported as 2.5. The order number is part of the
                // match because an item can appear on several orders.
                auto it = std::find_if(noticeLines.begin(), noticeLines.end(), [&](const RequestNotice &n) {
                    return n.salesMan == line.salesMan && n.docType == dt && n.item == line.item
                           && n.docNumber == r.number && n.poNumber == batch.CurrentNumber();
                });
                if (it == noticeLines.end()) {
                    noticeLines << RequestNotice{line.salesMan, dt, line.item, r.number, batch.CurrentNumber(), line.desc, 0};
                    it = noticeLines.end() - 1;
                }
                it->qty += qty;
            }
        }
        // Marks the sales line as ordered and gives it the order's number. The condition on status
        // Q means that a line which has changed status since it was requested matches no row, and
        // the text is the message for that case.
        batch.Lines().AddClaim(rm("UPDATE OEDet SET POStatus = 'U', PONumber = :P WHERE Number = :N AND Type = :T "
                                  "AND RecordNo = :R AND POStatus = 'Q'"),
                               {{rm("P"), batch.CurrentNumber()},
                                {rm("N"), r.number},
                                {rm("T"), r.type},
                                {rm("R"), r.recordNo}},
                               rm("Failed to find line to Update."));
    }
    batch.Finish();

    // One notice per salesperson, in order of first appearance.
    QList<cm::PendingMessage> messages;
    if (notices) {
        QStringList people;
        for (const RequestNotice &n : noticeLines)
            if (!people.contains(n.salesMan))
                people << n.salesMan;
        for (const QString &person : people) {
            const QString user =
                con.scalar(rm("SELECT UserName FROM SALESMEN WHERE SALESMAN = :S"), {{rm("S"), person}}).toString();
            // A salesperson without a user name cannot be sent a message and is passed over; the
            // orders are made all the same.
            if (person.trimmed().isEmpty() || user.trimmed().isEmpty())
                continue;
            QString text = rm("This is an automatic message to inform you that Purchase Orders for the following items "
                              "have been raised.\r");
            for (const RequestNotice &n : noticeLines) {
                if (n.salesMan != person)
                    continue;
                const QString qty =
                    db::formatValue(db::FieldType::Double, QVariant(n.qty), sys_.GetQtyDisplayFormat());
                text += QLatin1Char('\r')
                        + QStringLiteral("%1 of Item # %2 - %3 for %4 # %5 on PO # %6.")
                              .arg(qty, n.item.trimmed(), n.desc, GetDocName(n.docType), n.docNumber.trimmed(),
                                   n.poNumber.trimmed());
            }
            cm::PendingMessage m;
            m.to = user;
            m.from = userName_;
            m.action = rm("Multi Order Raised");
            m.notes = text;
            messages << m;
        }
    }
    // Lets a caller look at or add to the finished batch just before it runs.
    if (beforeExecute)
        beforeExecute(batch.Lines());
    // The messages are written through the connection that RunPOBatch hands to the callback, as
    // part of the same run as the orders. A failure leaves result empty and travels on as the
    // cause of the general error.
    try {
        RunPOBatch(sys_, batch.Lines(), [&](db::Connection &c) {
            for (const cm::PendingMessage &m : messages)
                cm::InsertPendingMessage(c, m);
        });
    } catch (...) {
        result.clear();
        throw EZarnException(QStringLiteral("Error making Purchase Orders."), std::current_exception());
    }
    result = batch.Numbers();
    return true;
}

// Clears result before anything can raise, because the constructor already reads the database and
// may fail on a key.
bool MakePOsFromRequests(const QStringList &keys, bool exact, int method, QStringList &result, int warehouse,
                         int shipMode, const QDate &dispatchDate, const QDate &requiredDate)
{
    result.clear();
    TPODispatch d;
    d.required = requiredDate;
    d.exact = exact;
    d.dispatch = dispatchDate;
    d.method = method;
    d.shipMode = shipMode;
    d.warehouse = warehouse;
    TdmMakePOs dm(BulkSys(), keys, d, CurrentModuleUser().userName);
    return dm.Run(result);
}

// Lists each new order as its number and the vendor's company. The outer join keeps an order whose
// vendor row is missing, while a number without an order is left out. Without a system data module
// the list stays empty.
TfrmNewPOs::TfrmNewPOs(const QStringList &numbers, QWidget *parent) : QDialog(parent)
{
    setObjectName(rm("frmNewPOs"));
    setWindowTitle(rm("New Purchase Orders"));
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(4, 4, 4, 4);
    auto *label = new QLabel(rm("The Following Purchase Orders were made..."), this);
    lay->addWidget(label);
    lbPOs = new QListWidget(this);
    lbPOs->setObjectName(rm("lbPOs"));
    label->setBuddy(lbPOs);
    lay->addWidget(lbPOs);
    bbnOK = new QPushButton(LoadZarnResString(2000), this);
    bbnOK->setObjectName(rm("bbnOK"));
    lay->addWidget(bbnOK, 0, Qt::AlignRight);
    connect(bbnOK, &QPushButton::clicked, this, &QDialog::accept);
    if (TdmSys *sys = dmSys()) {
        for (const QString &n : numbers) {
            const QVariantList v = sys->MainCon()->row(
                rm("SELECT P.Number, V.Company FROM IP P LEFT OUTER JOIN VEND V ON P.ID = V.ID WHERE P.Number = :N"),
                {{rm("N"), n}});
            if (!v.isEmpty())
                lbPOs->addItem(v[0].toString().trimmed() + rm(" - ") + v[1].toString());
        }
    }
    resize(360, 260);
}

void ShowNewPOs(const QStringList &numbers)
{
    TfrmNewPOs form(numbers);
    ui::prompter().runModal(form);
}

} // namespace zarn::ip

/*
 * Holds the rules for editing a purchase order: the header IP with its lines IPDet and extras
 * IPDetExtra, both linked to it by number. The handlers set in attach() do most of the work:
 * entering an item fills the line, CostChanged keeps extension and tax in step, and posting or
 * deleting a detail row makes RecalcTotals write the header. Starting a detail edit first takes
 * the header for editing, so the order is held as a whole. Two flags steer the handlers: inCost_
 * stops cost changes from setting each other off, and killing_ lifts the delete checks while the
 * order is removed. KillOrder, ChangeVendor and cancelUnit also write by SQL inside a transaction
 * and then refresh the datasets where needed.
 */
#include "zarn/ip/EditPORules.h"

#include "EditPOShared.h"

#include "zarn/ip/POFactorPicks.h"

#include "zarn/base/AcctSegments.h"
#include "zarn/base/KvoUtil.h"
#include "zarn/base/SysNumbers.h"
#include "zarn/base/TblSys.h"
#include "zarn/common/DocTypes.h"
#include "zarn/common/ItemTypes.h"
#include "zarn/common/Messages.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/Errors.h"
#include "zarn/db/Transaction.h"
#include "zarn/orders/DocumentGuards.h"
#include "zarn/orders/OEUtil.h"
#include "zarn/orders/OrderDialogs.h"
#include "zarn/orders/PurchaseOrderRaise.h"
#include "zarn/picklists/PurchaseOrderPicks.h"
#include "zarn/ui/Prompt.h"

#include <QCoreApplication>
#include <algorithm>
#include <cmath>

namespace zarn::ip {

namespace {

using poedit::rs;

// Item numbers as typed: trimmed, upper-cased, right-justified to 15.
QString itemKey(const QString &typed)
{
    const QString t = typed.trimmed().toUpper();
    // "ab12" becomes eleven spaces followed by "AB12". A key of 15 or more characters is passed on
    // whole, not cut.
    return t.size() >= 15 ? t : QString(15 - t.size(), QLatin1Char(' ')) + t;
}

// A null flag counts as false, so rows that never had the column filled behave like unset ones.
bool flag(const db::DataSet &ds, const char *field)
{
    const db::Field &f = ds[rs(field)];
    return !f.isNull() && f.asBoolean();
}

struct ItemRow {
    bool found = false;
    // -1 stands for an item that was not found or has no type.
    int type = -1;
    QString vendor, desc, unitOrders, taxableBuy, xlFile;
    double factor = 0, xlDiscount = 0;
    Money costA, buffCostA;
    bool discontinued = false, popUp = false, useXL = false, noOrdering = false;
};

// A missing item comes back with found false instead of an exception, which leaves the message to
// the caller. The values are picked by position, so the column list and the indexes below have to
// change together.
ItemRow readItem(db::Connection &con, const QString &item)
{
    ItemRow r;
    const QVariantList v = con.row(
        rs("SELECT TYPE, VENDOR, \"DESC\", UOFMORDERS, TaxableBuy, XLPRICELST, FACTOR, XLDISCOUNT, COST_A, BUFFCOST_A, "
           "DISCONTD, POPUP, USEXL, NoOrdering FROM ITEM WHERE ITEM = :I"),
        {{rs("I"), item}});
    if (v.isEmpty())
        return r;
    r.found = true;
    r.type = v[0].isNull() ? -1 : v[0].toInt();
    // Trimmed because EnterItem compares it with Vendor(), which is trimmed as well.
    r.vendor = v[1].toString().trimmed();
    r.desc = v[2].toString();
    r.unitOrders = v[3].toString();
    r.taxableBuy = v[4].toString();
    r.xlFile = v[5].toString();
    r.factor = v[6].toDouble();
    r.xlDiscount = v[7].toDouble();
    r.costA = Money::fromDouble(v[8].toDouble());
    r.buffCostA = Money::fromDouble(v[9].toDouble());
    r.discontinued = v[10].toBool();
    r.popUp = v[11].toBool();
    r.useXL = v[12].toBool();
    r.noOrdering = v[13].toBool();
    return r;
}

// A line costed from its factor table: the item is no expense, PopUp or
// UseXL item.
bool usesFactor(const ItemRow &r)
{
    return r.found && !IsExpenseItem(r.type) && !r.popUp && !r.useXL;
}

// Null amounts and numbers read as zero, so the checks and sums below need no null case of their
// own.
Money moneyOf(const db::Field &f) { return f.isNull() ? Money() : f.asMoney(); }
double numberOf(const db::Field &f) { return f.isNull() ? 0.0 : f.value().toDouble(); }

// The missing values of a record as 6009 lists them: each on its own line,
// comma-separated, the last comma a full stop.
void raiseMissing(const QList<int> &labels)
{
    if (labels.isEmpty())
        return;
    QString list;
    for (int l : labels)
        list += QLatin1Char('\r') + LoadZarnResString(l) + QLatin1Char(',');
    list.chop(1);
    list += QLatin1Char('.');
    throw EZarnException(6009, {}, {list});
}

bool blank(const db::Field &f) { return f.isNull() || f.asString().trimmed().isEmpty(); }

} // namespace

QDate NewPORequiredDate(const QDate &today, int poDays)
{
    return orders::DefaultPORequiredDate(today, poDays);
}

TEditPORules::TEditPORules(TdmSys &sys, const QString &userName, int accessLevel, QObject *parent)
    : QObject(parent),
      IP(sys.MainCon(), rs("IP")),
      IPDet(sys.MainCon(), rs("IPDet")),
      IPDetExtra(sys.MainCon(), rs("IPDetExtra")),
      sys_(sys),
      userName_(userName),
      accessLevel_(accessLevel)
{
    // The dialogs are reached through ask_, so EnterPOItem can be handed the same set of questions
    // without knowing this class.
    ask_.orderFactor = [this](const QString &item, int &id) { return CallPickOrderFactor(sys_.MainCon(), item, id); };
    ask_.excelPrice = [](const QString &file, const QString &item, const QString &desc) {
        return orders::PickExcelPrice(file, item, desc);
    };
    ask_.presets = [this](const QString &vendor, QList<int> &ids) {
        picklists::TIntegerList list;
        // On a cancelled pick ids stays untouched and AddPresets stops at the false result.
        if (!picklists::CallPickPOExtras(sys_.MainCon(), vendor, &list))
            return false;
        for (int i = 0; i < list.Count(); ++i)
            ids << list.Get(i);
        return true;
    };
    // OpenOrder looks an order up by its number alone, which this index serves.
    IP.setIndexName(rs("PK_NUMBER"));
    // What the user types on the header is written over what is stored:
    // an edit begins only on the row as shown, and names who holds it.
    static const QStringList typedHeader{rs("COMMENTS")};
    const auto typed = [](const db::DataSet &ds) {
        QVariantList v;
        for (const QString &name : typedHeader)
            v << ds[name].value();
        return v;
    };
    // Takes down the header values as the user sees them, then names the holder if another process
    // has the row. A lock owned by this process is let through.
    IP.beforeEdit = [this, typed](db::DataSet &ds) {
        shownHeader_ = typed(ds);
        const db::LockOwner holder = ds.connection().lockOwner(IP.tableName(), ds.recordNumber());
        if (holder.found() && holder.pid != QCoreApplication::applicationPid())
            sys_.RaiseRecordLocked(ds, nullptr);
    };
    // If the typed columns differ from the snapshot once the edit has begun, someone saved the
    // header in between. The edit is dropped with 8081 so that their text is not overwritten.
    IP.afterEdit = [this, typed](db::DataSet &ds) {
        if (typed(ds) == shownHeader_)
            return;
        ds.cancel();
        throw EZarnException(8081, {}, {rs("Purchase Order # : ") + Number().trimmed()});
    };
    // The detail tables are ordered by order number, the column the master link below filters on.
    IPDet.setIndexName(rs("FK_NUMBER"));
    IPDetExtra.setIndexName(rs("FK_NUMBER"));
    IPDet.addCalculatedField(rs("Status"), db::FieldType::String, 1);
    IPDet.addCalculatedField(rs("ItemType"), db::FieldType::Integer);
    IPDetExtra.addCalculatedField(rs("Status"), db::FieldType::String, 1);
    IP.open();
    IPDet.setMasterSource(&IP, rs("NUMBER"), rs("NUMBER"));
    IPDetExtra.setMasterSource(&IP, rs("NUMBER"), rs("Number"));
    IPDet.open();
    IPDetExtra.open();
    // attach() hangs handlers on single fields by name, so it comes after the tables are opened.
    attach();
}

// Unposted input is thrown away, details before the header. Whoever wants to keep it has to call
// SaveAll() first.
TEditPORules::~TEditPORules()
{
    for (db::DataSet *ds : {static_cast<db::DataSet *>(&IPDetExtra), static_cast<db::DataSet *>(&IPDet),
                            static_cast<db::DataSet *>(&IP)})
        if (ds->isActive() && ds->state() != db::DataSetState::Browse)
            ds->cancel();
}

db::Connection &TEditPORules::Con() const { return *sys_.MainCon(); }

// An unfinished header edit is cancelled, not saved, before the move. The result is false when no
// order has this number.
bool TEditPORules::OpenOrder(const QString &number)
{
    if (IP.state() != db::DataSetState::Browse)
        IP.cancel();
    return IP.findKey({number});
}

// The number is returned untrimmed because it serves as the key in SQL. Vendor and Kind are
// trimmed, as they are compared with plain text. All of them give an empty string when there is no
// order.
QString TEditPORules::Number() const { return IP.isEmpty() ? QString() : IP[rs("NUMBER")].asString(); }
QString TEditPORules::Vendor() const { return IP.isEmpty() ? QString() : IP[rs("ID")].asString().trimmed(); }
QString TEditPORules::Kind() const { return IP.isEmpty() ? QString() : IP[rs("TYPE")].asString().trimmed(); }
bool TEditPORules::Posted() const { return !IP.isEmpty() && flag(IP, "POSTED"); }
bool TEditPORules::Cancelled() const { return !IP.isEmpty() && flag(IP, "CANCELED"); }

// With no current order the flags stay as the structure sets them up.
sqlstatements::TIPFlags TEditPORules::Flags() const
{
    sqlstatements::TIPFlags f;
    if (IP.isEmpty())
        return f;
    f.Posted = flag(IP, "POSTED");
    f.POReceipt = flag(IP, "PORECEIPT");
    f.Closed = flag(IP, "CLOSED");
    f.APDocket = flag(IP, "APDOCKET");
    f.Canceled = flag(IP, "CANCELED");
    return f;
}

// ---- conditions ------------------------------------------------------------

bool TEditPORules::CanNew(bool listPage) const { return accessLevel_ >= 7 && listPage; }

bool TEditPORules::CanAddLine() const { return !IP.isEmpty() && !Posted() && IsStockOrder(); }

bool TEditPORules::CanDeleteLine() const
{
    // A line still being typed is not deletable; it has to be posted or cancelled first.
    return CanAddLine() && IPDet.state() == db::DataSetState::Browse && !IPDet.isEmpty();
}

// Unlike lines, extras may be added to an unposted order of whatever kind.
bool TEditPORules::CanAddExtra() const { return !IP.isEmpty() && !Posted(); }

bool TEditPORules::CanDeleteExtra() const
{
    return CanAddExtra() && IPDetExtra.state() == db::DataSetState::Browse && !IPDetExtra.isEmpty();
}

bool TEditPORules::CanKill(bool listPage) const
{
    return !listPage && !IP.isEmpty() && accessLevel_ >= 7 && !Posted() && IsStockOrder();
}

// Counts the invoice batch rows that name this order. One such row is enough to block a change of
// vendor and a cost correction.
int TEditPORules::SupplierInvoiceLines()
{
    if (IP.isEmpty())
        return 0;
    return Con().scalar(rs("SELECT COUNT(*) FROM APBtchDT WHERE STOCKPO = :N"), {{rs("N"), Number()}}).toInt();
}

// Gives the RecIDs of this order's lines that have a row in APBtchDtExtra, the table
// CorrectLineCost writes to.
QSet<qint64> TEditPORules::LinesWithCostCorrection()
{
    QSet<qint64> lines;
    if (IP.isEmpty())
        return lines;
    db::Query q(Con().shared_from_this(), rs("SELECT DISTINCT x.DetailID FROM APBtchDtExtra x INNER JOIN IPDet d ON d.RecID = x.DetailID "
                                             "WHERE d.NUMBER = :N"));
    q.setParam(rs("N"), Number());
    q.open();
    for (q.first(); !q.eof(); q.next())
        lines.insert(q[rs("DetailID")].asLargeInt());
    return lines;
}

bool TEditPORules::CanChangeVendor(bool listPage)
{
    // The tests that need no query come first. Being posted does not rule the change out, but a
    // docket, a cancellation, a line with an item of TYPE 5 or an invoice row does.
    if (listPage || IP.isEmpty() || flag(IP, "APDOCKET") || Cancelled())
        return false;
    const int type5 = Con().scalar(rs("SELECT COUNT(d.ITEM) FROM IPDet d INNER JOIN ITEM i ON d.ITEM = i.ITEM "
                                      "WHERE d.NUMBER = :N AND i.TYPE = 5"),
                                   {{rs("N"), Number()}})
                          .toInt();
    return type5 == 0 && SupplierInvoiceLines() == 0;
}

// The counterpart of CanDeleteLine: before posting a line is deleted, after posting it is
// cancelled. A line that is paid for or already cancelled is left alone.
bool TEditPORules::CanCancelLine() const
{
    if (IP.isEmpty() || IPDet.isEmpty() || IPDet.state() != db::DataSetState::Browse)
        return false;
    const sqlstatements::TIPFlags f = Flags();
    return f.Posted && !f.Closed && !f.Canceled && !f.APDocket && !flag(IPDet, "CANCELLED") && !flag(IPDet, "PaidFor");
}

bool TEditPORules::CanCorrectCost()
{
    if (IP.isEmpty() || IPDet.isEmpty() || IsStockOrder())
        return false;
    // The status is worked out from the header flags and the line's own fields, as the Status
    // column does it, and has to come out as R.
    const QChar status = sqlstatements::IPLineStatus(Flags(), flag(IPDet, "CANCELLED"), !IPDet[rs("QtyRec")].isNull(),
                                               flag(IPDet, "PaidFor"));
    return status == QLatin1Char('R') && SupplierInvoiceLines() == 0;
}

bool TEditPORules::CanPickCostLevel()
{
    if (IP.isEmpty() || IPDet.isEmpty() || Posted() || blank(IPDet[rs("ITEM")]))
        return false;
    const ItemRow r = readItem(Con(), IPDet[rs("ITEM")].asString());
    if (!r.found || r.popUp || r.useXL)
        return false;
    // For a stock order the cost comes from the item's factor rows, so a level can be picked only
    // when exactly one row exists. Expense items and other kinds of order skip that test.
    if (IsStockOrder() && !IsExpenseItem(r.type))
        return Con().scalar(rs("SELECT COUNT(*) FROM ItemFactors WHERE Item = :I"), {{rs("I"), IPDet[rs("ITEM")].asString()}})
                   .toInt() == 1;
    return true;
}

bool TEditPORules::CanPickOrderFactor() const
{
    if (IP.isEmpty() || IPDet.isEmpty() || Posted() || !IsStockOrder() || blank(IPDet[rs("ITEM")]))
        return false;
    const ItemRow r = readItem(Con(), IPDet[rs("ITEM")].asString());
    // The same test as usesFactor: items costed in another way have no factor to pick.
    return r.found && !r.popUp && !r.useXL && !IsExpenseItem(r.type);
}

// ---- events ----------------------------------------------------------------

void TEditPORules::attach()
{
    IPDet.onCalcFields = [this](db::DataSet &ds) {
        // The status depends on the header as well as on the line, since Flags() reads IP.
        ds[rs("Status")].setAsString(QString(sqlstatements::IPLineStatus(Flags(), flag(ds, "CANCELLED"),
                                                                   !ds[rs("QtyRec")].isNull(), flag(ds, "PaidFor"))));
        // The line's item kind, which the grid draws as its picture.
        const QVariant type = blank(ds[rs("ITEM")]) ? QVariant()
                                                     : Con().scalar(rs("SELECT TYPE FROM ITEM WHERE ITEM = :I"),
                                                                    {{rs("I"), ds[rs("ITEM")].asString()}});
        // Without a known item the column stays empty.
        if (type.isValid() && !type.isNull())
            ds[rs("ItemType")].setAsInteger(type.toInt());
    };
    IPDetExtra.onCalcFields = [this](db::DataSet &ds) {
        ds[rs("Status")].setAsString(QString(sqlstatements::IPExtraStatus(Flags(), flag(ds, "Cancelled"), flag(ds, "PaidFor"))));
    };
    IPDet.onNewRecord = [this](db::DataSet &ds) {
        ds[rs("NUMBER")].setAsString(Number());
        ds[rs("TYPE")].setAsString(Kind());
        // The flags are written as false so that a new line does not start with nulls.
        ds[rs("CANCELLED")].setAsBoolean(false);
        ds[rs("ForSample")].setAsBoolean(false);
        ds[rs("PaidFor")].setAsBoolean(false);
    };
    // Refusal is silent, as the action should not be on offer then. HoldHeader comes second, so a
    // refused insert does not leave the header held.
    IPDet.beforeInsert = [this](db::DataSet &) {
        if (!CanAddLine())
            throw db::SilentAbort();
        HoldHeader();
    };
    IPDet.beforeEdit = [this](db::DataSet &) {
        if (Posted() || !IsStockOrder())
            throw db::SilentAbort();
        HoldHeader();
    };
    // The text is brought into key form before it is stored. A blank entry becomes an empty
    // string, which the validation below lets pass and CheckLine reports when the line is posted.
    IPDet[rs("ITEM")].onSetText = [](db::Field &f, const QString &text) {
        f.setAsString(text.trimmed().isEmpty() ? QString() : itemKey(text));
    };
    // Validation also fills the line: EnterItem looks the item up and writes unit, factor and
    // cost. An exception from it refuses the entry.
    IPDet[rs("ITEM")].onValidate = [this](db::Field &f) {
        if (!blank(f))
            EnterItem(f.dataSet(), f.asString());
    };
    // The one rule of a line's quantity, to the decimals quantities show.
    IPDet[rs("QTY")].onSetText = [this](db::Field &f, const QString &text) {
        if (text.trimmed().isEmpty())
            return f.clear();
        // A negative number of decimals in the settings is taken as 0.
        f.setAsFloat(orders::TypedLineQuantity(text, qMax(0, sys_.Sys()[rs("QTYDEC")].asInteger())));
    };
    // Only a change of quantity may bring in another quantity band. A cost typed by hand comes
    // with false and so is not replaced by a band's cost.
    IPDet[rs("QTY")].onChange = [this](db::Field &f) { CostChanged(f.dataSet(), true); };
    IPDet[rs("COST")].onChange = [this](db::Field &f) { CostChanged(f.dataSet(), false); };
    IPDet[rs("Taxable")].onChange = [this](db::Field &f) {
        CostChanged(f.dataSet(), false);
        // The extension does not depend on the tax code, so the signal is sent here and not left
        // to the EXTEND handler.
        emit totalsChanged();
    };
    // What the header shows follows the line as it is typed.
    IPDet[rs("EXTEND")].onChange = [this](db::Field &) { emit totalsChanged(); };
    // ShownTotals counts rows being typed, so a cancelled row has to make the display fall back.
    IPDet.afterCancel = [this](db::DataSet &) { emit totalsChanged(); };
    IPDet[rs("ForSample")].onValidate = [this](db::Field &f) {
        // Taking the mark away needs no check, and EnterItem does just that on each new item.
        if (f.asBoolean())
            CheckSample(f.dataSet());
    };
    IPDet.beforePost = [this](db::DataSet &ds) { CheckLine(ds); };
    // The totals are read from stored rows, so they can be worked out only after the post.
    IPDet.afterPost = [this](db::DataSet &) { RecalcTotals(); };
    // While killing_ is set, neither the permission check nor the recalculation after a delete
    // runs, as the header is going too.
    IPDet.beforeDelete = [this](db::DataSet &) {
        if (!killing_ && !CanDeleteLine())
            throw db::SilentAbort();
    };
    IPDet.afterDelete = [this](db::DataSet &) {
        if (!killing_)
            RecalcTotals();
    };

    IPDetExtra.onNewRecord = [this](db::DataSet &ds) {
        ds[rs("Number")].setAsString(Number());
        ds[rs("Taxable")].setAsString(sys_.DefaultGSTCode());
        ds[rs("Cancelled")].setAsBoolean(false);
        ds[rs("PaidFor")].setAsBoolean(false);
    };
    IPDetExtra.beforeInsert = [this](db::DataSet &) {
        if (!CanAddExtra())
            throw db::SilentAbort();
        HoldHeader();
    };
    // Asks only whether the order is posted, so extras can be edited where lines cannot.
    IPDetExtra.beforeEdit = [this](db::DataSet &) {
        if (Posted())
            throw db::SilentAbort();
        HoldHeader();
    };
    IPDetExtra[rs("Acct")].onSetText = [this](db::Field &f, const QString &text) {
        // An account whose segments are all blank (only the mask's literals
        // typed) is no account.
        const bool none = sys_.AcctLen() > 0
                              ? CostCentreOfAccount(text).trimmed().isEmpty() && EntityOfAccount(text).trimmed().isEmpty()
                                    && AccountOfAccount(text).trimmed().isEmpty()
                              : !std::any_of(text.begin(), text.end(), [](QChar c) { return c.isLetterOrNumber(); });
        if (none)
            f.clear();
        else
            f.setAsString(text);
    };
    IPDetExtra[rs("Acct")].onValidate = [this](db::Field &f) {
        if (!blank(f))
            CheckExtraAccount(f.asString());
    };
    IPDetExtra[rs("Cost")].onSetText = [this](db::Field &f, const QString &text) {
        // An unreadable or non-positive amount throws here, before the field has been changed.
        // Blank text clears the field.
        const std::optional<Money> m = ExtraCostFromText(text);
        if (m)
            f.setAsMoney(*m);
        else
            f.clear();
    };
    IPDetExtra[rs("Taxable")].onSetText = [](db::Field &f, const QString &text) {
        const QString t = text.trimmed().toUpper();
        if (t.isEmpty())
            f.clear();
        else
            f.setAsString(t);
    };
    IPDetExtra[rs("Taxable")].onValidate = [this](db::Field &f) {
        // A code for which no purchase rate is found is refused. The upper-casing above makes "g"
        // and "G" the same code.
        if (!blank(f) && !orders::PurchaseTaxRate(Con(), f.asString()))
            throw EZarnException(6006, {219});
    };
    // An extra's amount stands directly in Cost, so there is no extension to work out and only the
    // display has to follow.
    IPDetExtra[rs("Cost")].onChange = [this](db::Field &) { emit totalsChanged(); };
    IPDetExtra[rs("Taxable")].onChange = [this](db::Field &) { emit totalsChanged(); };
    IPDetExtra.afterCancel = [this](db::DataSet &) { emit totalsChanged(); };
    IPDetExtra.beforePost = [this](db::DataSet &ds) { CheckExtra(ds); };
    IPDetExtra.afterPost = [this](db::DataSet &) { RecalcTotals(); };
    IPDetExtra.beforeDelete = [this](db::DataSet &) {
        if (!killing_ && !CanDeleteExtra())
            throw db::SilentAbort();
    };
    IPDetExtra.afterDelete = [this](db::DataSet &) {
        if (!killing_)
            RecalcTotals();
    };
}

// Taking the header for editing runs its beforeEdit and afterEdit checks, so a header held or
// changed by another user stops the detail edit as well. If the header is already being edited,
// nothing happens, which lets each handler call this freely.
void TEditPORules::HoldHeader()
{
    if (!IP.isEmpty() && IP.state() == db::DataSetState::Browse)
        sys_.EditRecord(IP);
}

// ---- new order -------------------------------------------------------------

void TEditPORules::CheckNewOrderVendor(const QString &vendor)
{
    const QVariantList v = Con().row(rs("SELECT InActive FROM VEND WHERE ID = :V"), {{rs("V"), vendor}});
    if (v.isEmpty())
        throw EZarnException(6006, {29});
    if (v[0].toBool())
        throw EZarnException(6564);
}

QString TEditPORules::VendorOfItem(const QString &item)
{
    // The key as stored (right-justified), for the order's header and its look-ups.
    const QVariantList v = Con().row(rs("SELECT VENDOR FROM ITEM WHERE ITEM = :I"), {{rs("I"), itemKey(item)}});
    if (v.isEmpty())
        throw EZarnException(6006, {139});
    return v[0].toString();
}

QString TEditPORules::NewOrderNumber()
{
    // The size of the NUMBER field is handed over, so the number is made for the width of the
    // column.
    return TSysNumbers(sys_).NextPONumber(IP[rs("NUMBER")].size());
}

// Stores the header first and then, if an item was given, opens a line for it. The line is not
// posted: the user still has to enter a quantity, without which CheckLine would refuse it.
void TEditPORules::RaiseNewOrder(const TNewOrder &o, const QString &number)
{
    // Checked before the append, so a refused vendor leaves no half-filled header.
    CheckNewOrderVendor(o.vendor);
    const bool dispatches = flag(sys_.Sys(), "UseIPDispatches");
    IP.append();
    try {
        IP[rs("NUMBER")].setAsString(number);
        for (const char *f : {"POSTED", "CLOSED", "PORECEIPT", "PRINTED", "CANCELED", "APDOCKET", "RMA"})
            IP[rs(f)].setAsBoolean(false);
        IP[rs("GRPCUTS")].setAsBoolean(true);
        IP[rs("DATE")].setAsDate(QDate::currentDate());
        IP[rs("RaisedBy")].setAsString(userName_);
        IP[rs("TYPE")].setAsString(QString());
        IP[rs("ID")].setAsString(o.vendor);
        IP[rs("RequiredDate")].setAsDate(o.required);
        IP[rs("ShipMode")].setAsInteger(o.shipMode);
        if (o.shipMode == 1)
            IP[rs("WareHouseID")].setAsInteger(o.warehouse);
        // The dispatch columns are written only when the setting is on, and an invalid date or a
        // method of 0 leaves its column unset.
        if (dispatches) {
            IP[rs("ExactDispatchDate")].setAsBoolean(o.exact);
            if (o.dispatch.isValid())
                IP[rs("DispatchDate")].setAsDate(o.dispatch);
            if (o.method)
                IP[rs("DispatchMethod")].setAsInteger(o.method);
        }
        IP[rs("COST")].setAsMoney(Money());
        IP[rs("FEDTAX")].setAsMoney(Money());
        IP.post();
    } catch (...) {
        // The state is tested first because the failure may have come when the record was no
        // longer open.
        if (IP.state() != db::DataSetState::Browse)
            IP.cancel();
        throw;
    }
    // By now the header is stored, and an item that is refused takes back only its line.
    if (!o.item.isEmpty()) {
        IPDet.append();
        try {
            // setAsString is used instead of setText, so the key form has to be made here.
            IPDet[rs("ITEM")].setAsString(itemKey(o.item));
        } catch (...) {
            if (IPDet.state() != db::DataSetState::Browse)
                IPDet.cancel();
            throw;
        }
    }
}

// ---- lines -----------------------------------------------------------------

TPOItemFacts EnterPOItem(db::Connection &con, const TEditPOAsk &ask, db::DataSet &line, const QString &typed,
                         const std::function<void(const QString &vendor)> &vendorCheck)
{
    const QString item = itemKey(typed);
    const ItemRow r = readItem(con, item);
    if (!r.found)
        throw EZarnException(6006, {139});
    if (r.discontinued)
        throw EZarnException(6356, {139});
    if (vendorCheck)
        vendorCheck(r.vendor);
    // Kinds that cannot be bought on a purchase order, each with the text number that names it in
    // message 6310. The first match is reported.
    const std::pair<bool (*)(int), int> kinds[] = {{&IsStock, 143},        {&IsSample, 144}, {&IsLabour, 145},
                                                   {&IsNonInvProduct, 146}, {&IsKit, 387},    {&IsShortEnd, 576}};
    for (const auto &[is, text] : kinds)
        if (is(r.type))
            throw EZarnException(6310, {139, text});
    if (r.noOrdering)
        throw EZarnException(6579);

    if (IsExpenseItem(r.type)) {
        line[rs("Factor")].setAsFloat(r.factor);
        line[rs("UOfM")].setAsString(r.unitOrders);
        line[rs("BuffCost")].setAsMoney(r.buffCostA);
        // The stored cost is for one base unit and COST for one ordering unit: 1.25 with a factor
        // of 12 gives 15.00.
        line[rs("COST")].setAsMoney(RoundTo2DP(r.costA.multipliedBy(r.factor)));
    } else if (r.popUp) {
        line[rs("Factor")].setAsFloat(r.factor);
        line[rs("UOfM")].setAsString(r.unitOrders);
    } else if (r.useXL) {
        line[rs("Factor")].setAsFloat(r.factor);
        line[rs("UOfM")].setAsString(r.unitOrders);
        Money price = ask.excelPrice(r.xlFile, item, r.desc);
        // The discount is a percentage: 200.00 less 10 gives 180.00. That goes to BuffCost, and
        // COST is the same price times the factor.
        price = price - price.multipliedBy(r.xlDiscount / 100.0);
        line[rs("BuffCost")].setAsMoney(price);
        line[rs("COST")].setAsMoney(RoundTo2DP(price.multipliedBy(r.factor)));
    } else {
        const QVariantList ids = [&] {
            QVariantList out;
            db::Table factors(con.shared_from_this(), rs("ItemFactors"));
            factors.setIndexName(rs("FK_Item"));
            factors.open();
            // The range runs from the item to itself, which leaves just this item's factor rows.
            factors.setRange({item}, {item});
            for (factors.first(); !factors.eof(); factors.next())
                out << factors[rs("FactorID")].value();
            return out;
        }();
        int id = 0;
        // A single factor row is taken without asking. With none or several the question is put to
        // the user.
        if (ids.size() == 1)
            id = ids.first().toInt();
        else if (!ask.orderFactor(item, id))
            throw db::SilentAbort(); // the entry is dropped without a word
        ApplyPOFactorRow(con, line, id);
    }
    return {item, r.vendor, r.desc, r.taxableBuy, usesFactor(r)};
}

// Copies one factor row to the line. COST is the row's cost times its factor, so 2.40 with a
// factor of 25 gives 60.00. Quantity and extension are not touched; the caller sees to them, as
// PickOrderFactor and EnterItem do.
void ApplyPOFactorRow(db::Connection &con, db::DataSet &line, int factorId)
{
    const QVariantList f = con.row(rs("SELECT Item, Factor, UOFM, BuffCost, Cost FROM ItemFactors WHERE FactorID = :F"),
                                   {{rs("F"), factorId}});
    if (f.isEmpty())
        throw EZarnException(6006, {208});
    // Both sides are brought into key form, so padding and letter case cannot make equal items
    // look different.
    if (itemKey(f[0].toString()) != itemKey(line[rs("ITEM")].asString()))
        throw EZarnException(QStringLiteral("Factor is not for this Item."));
    line[rs("Factor")].setAsFloat(f[1].toDouble());
    line[rs("UOfM")].setAsString(f[2].toString());
    line[rs("BuffCost")].setAsMoney(Money::fromDouble(f[3].toDouble()));
    line[rs("COST")].setAsMoney(RoundTo2DP(Money::fromDouble(f[4].toDouble()).multipliedBy(f[1].toDouble())));
}

bool POItemUsesFactor(db::Connection &con, const QString &item) { return usesFactor(readItem(con, item)); }

QString POItemKey(const QString &typed) { return itemKey(typed); }

// Finds the factor row whose quantity range holds qty, both ends included. With ranges 1 to 99 and
// 100 to 499, a quantity of 100 takes the second and 99.5 takes none. No match or more than one
// gives no result, and the line keeps the cost it has.
std::optional<TPOQtyBand> POQuantityBand(db::Connection &con, const QString &item, double factor, double qty)
{
    QList<TPOQtyBand> rows;
    db::Query q(con.shared_from_this());
    q.setSql(rs("SELECT Factor, UOFM, BuffCost, Cost FROM ItemFactors WHERE Item = :I AND Factor = :F "
                "AND :Q BETWEEN MinQty AND MaxQty"));
    q.setParam(rs("I"), item);
    q.setParam(rs("F"), factor);
    q.setParam(rs("Q"), qty);
    q.open();
    for (q.first(); !q.eof(); q.next())
        rows << TPOQtyBand{numberOf(q[rs("Factor")]), q[rs("UOFM")].asString(), moneyOf(q[rs("BuffCost")]),
                           moneyOf(q[rs("Cost")])};
    if (rows.size() != 1)
        return std::nullopt;
    return rows.first();
}

void TEditPORules::EnterItem(db::DataSet &line, const QString &typed)
{
    // The former value is put back on both ways out, so a call made while cost changes are already
    // held off does not switch them on again.
    const bool wasInCost = inCost_;
    inCost_ = true; // one cost change at the end, with every value in place
    try {
        const TPOItemFacts facts = EnterPOItem(Con(), ask_, line, typed, [this](const QString &vendor) {
            // An order has one vendor, so an item of another vendor is refused with 6309.
            if (vendor != Vendor())
                throw EZarnException(6309);
        });
        line[rs("DESC")].setAsString(facts.desc);
        line[rs("Taxable")].setAsString(facts.taxableBuy);
        // A sample mark set for the previous item does not carry over to the new one.
        line[rs("ForSample")].setAsBoolean(false);
    } catch (...) {
        inCost_ = wasInCost;
        throw;
    }
    inCost_ = wasInCost;
    CostChanged(line, false);
}

void TEditPORules::applyFactorRow(db::DataSet &line, int factorId) { ApplyPOFactorRow(Con(), line, factorId); }

// Brings EXTEND and FEDTAX into line with quantity, cost and tax code. Writing COST in here fires
// its change handler, which calls this method again; inCost_ makes that inner call return at once.
// Since the first test lets no call through while the flag is set, clearing it at the end restores
// the former state.
void TEditPORules::CostChanged(db::DataSet &line, bool qtyChanged)
{
    if (inCost_)
        return;
    inCost_ = true;
    try {
        const double qty = numberOf(line[rs("QTY")]);
        const Money cost = moneyOf(line[rs("COST")]);
        line[rs("EXTEND")].setAsMoney(RoundTo2DP(cost.multipliedBy(qty)));
        // The tax is for one ordering unit, not for the extension: a cost of 20.00 at 10 percent
        // gives 2.00 whatever the quantity. If no rate is found, the former tax stays.
        if (const auto rate = orders::PurchaseTaxRate(Con(), line[rs("Taxable")].asString()))
            line[rs("FEDTAX")].setAsMoney(RoundTo2DP(cost.multipliedBy(*rate / 100.0)));
        const QString item = line[rs("ITEM")].asString();
        const double factor = numberOf(line[rs("Factor")]);
        // A band is looked up only for a new quantity on an item costed from its factor rows. A
        // zero factor or quantity matches no meaningful range and saves the queries.
        if (qtyChanged && factor != 0 && qty != 0 && !item.trimmed().isEmpty() && usesFactor(readItem(Con(), item))) {
            const std::optional<TPOQtyBand> band = POQuantityBand(Con(), item, factor, qty);
            if (band) {
                const TPOQtyBand &b = *band;
                line[rs("BuffCost")].setAsMoney(b.buff);
                line[rs("UOfM")].setAsString(b.unit);
                const Money newCost = RoundTo2DP(b.cost.multipliedBy(b.factor));
                line[rs("COST")].setAsMoney(newCost);
                // The extension and tax written above used the old cost. The nested change handler
                // is held off, so both are worked out again here.
                line[rs("EXTEND")].setAsMoney(RoundTo2DP(newCost.multipliedBy(qty)));
                if (const auto rate = orders::PurchaseTaxRate(Con(), line[rs("Taxable")].asString()))
                    line[rs("FEDTAX")].setAsMoney(RoundTo2DP(newCost.multipliedBy(*rate / 100.0)));
            }
        }
    } catch (...) {
        inCost_ = false;
        throw;
    }
    inCost_ = false;
}

// A sample has to be an inventory product with a factor of exactly 1, so that one ordering unit is
// one base unit.
void TEditPORules::CheckSample(db::DataSet &line)
{
    const ItemRow r = readItem(Con(), line[rs("ITEM")].asString());
    if (!r.found || !IsInvProduct(r.type))
        throw EZarnException(6332, {142});
    if (numberOf(line[rs("Factor")]) != 1.0)
        throw EZarnException(QStringLiteral("Cannot order Samples from an Item with a Factor"));
}

// Runs before a line is posted. All missing values are gathered first, so the user gets one
// message for the lot. A null, zero or negative quantity or cost counts as missing.
void TEditPORules::CheckLine(db::DataSet &line)
{
    QList<int> missing;
    if (blank(line[rs("ITEM")]))
        missing << 139;
    if (numberOf(line[rs("QTY")]) <= 0)
        missing << 302;
    if (moneyOf(line[rs("COST")]) <= Money())
        missing << 310;
    if (blank(line[rs("Taxable")]))
        missing << 219;
    raiseMissing(missing);
    const double qty = numberOf(line[rs("QTY")]);
    const bool sample = flag(line, "ForSample");
    // A quantity of 2.5 is refused and 3 passes.
    if (sample && qty != std::floor(qty))
        throw EZarnException(QStringLiteral("Samples can only be ordered for whole quantities."));
    const ItemRow r = readItem(Con(), line[rs("ITEM")].asString());
    // For PopUp items and samples the typed cost is the source, so BuffCost is worked out anew at
    // each post: 30.00 with a factor of 12 gives 2.50.
    if (r.popUp || sample) {
        const Money cost = moneyOf(line[rs("COST")]);
        line[rs("BuffCost")].setAsMoney(RoundTo2DP(cost.dividedBy(DivideOK(numberOf(line[rs("Factor")])))));
    }
    // For other items a BuffCost that was looked up is kept, and only a zero one is derived from
    // COST.
    if (moneyOf(line[rs("BuffCost")]).isZero())
        line[rs("BuffCost")].setAsMoney(RoundTo2DP(moneyOf(line[rs("COST")]).dividedBy(DivideOK(numberOf(line[rs("Factor")])))));
}

void TEditPORules::PickOrderFactor()
{
    if (!CanPickOrderFactor())
        return;
    const QString item = IPDet[rs("ITEM")].asString();
    int id = 0;
    // Asked before the line goes into edit, so a cancelled pick changes nothing and holds nothing.
    if (!ask_.orderFactor(item, id))
        return;
    if (IPDet.state() == db::DataSetState::Browse)
        IPDet.edit();
    // Has to be read before applyFactorRow overwrites it, as the quantity is converted from it.
    const double oldFactor = numberOf(IPDet[rs("Factor")]);
    const bool wasInCost = inCost_;
    inCost_ = true;
    try {
        applyFactorRow(IPDet, id);
    } catch (...) {
        inCost_ = wasInCost;
        throw;
    }
    inCost_ = wasInCost;
    const double newFactor = numberOf(IPDet[rs("Factor")]);
    const int decimals = sys_.Sys()[rs("QTYDEC")].asInteger();
    const double qty = numberOf(IPDet[rs("QTY")]);
    inCost_ = true; // the quantity follows the unit: no band lookup for it
    // Keeps the amount in base units: 10 at a factor of 12 is 120, which at a factor of 24 becomes
    // 5. Rounding can shift it a little, so 10 at factor 1 becomes 3.33 at factor 3 with two
    // decimals.
    IPDet[rs("QTY")].setAsFloat(RoundToXDP(qty / DivideOK(newFactor) * oldFactor, qMax(0, decimals)));
    inCost_ = false;
    // Extension and tax were held off during both steps and are caught up here once.
    CostChanged(IPDet, false);
}

void TEditPORules::PickCostLevel()
{
    if (!CanPickCostLevel())
        return;
    const Money m = PickCostCategory(IPDet[rs("ITEM")].asString(), true);
    // Zero means that no cost was picked, and the line is not put into edit.
    if (m.isZero())
        return;
    if (IPDet.state() == db::DataSetState::Browse)
        IPDet.edit();
    // Writing COST fires its change handler, which brings extension and tax along. The line stays
    // in edit for the user to post.
    IPDet[rs("COST")].setAsMoney(m);
}

void TEditPORules::DeleteLine()
{
    if (!CanDeleteLine())
        return;
    if (!ui::confirm(5002, FormatZarnMessage(5002, {LoadZarnResString(263)})))
        return;
    // The totals follow through the afterDelete handler.
    IPDet.deleteRecord();
}

// ---- extras ----------------------------------------------------------------

void TEditPORules::CheckExtraAccount(const QString &acct)
{
    const QVariantList a = Con().row(rs("SELECT HEADER FROM ACCT WHERE ACCT = :A"), {{rs("A"), acct}});
    if (a.isEmpty())
        throw EZarnException(6006, {82});
    if (a[0].toBool())
        throw EZarnException(6062, {82});
    if (sys_.IsInventoryAccount(acct))
        throw EZarnException(6576, {82});
    QString label;
    if (sys_.IsControlAcct(acct, {}, label))
        throw EZarnException(6202, {82}, {label});
}

// Separates nothing typed, which gives no value, from text that cannot be read, which throws 6097.
// Commas and dollar signs are dropped, so "$1,234.50" gives 1234.50.
std::optional<Money> TEditPORules::ExtraCostFromText(const QString &text)
{
    if (text.trimmed().isEmpty())
        return std::nullopt;
    const std::optional<Money> m = Money::parse(QString(text).remove(QLatin1Char(',')).remove(QLatin1Char('$')).trimmed());
    if (!m)
        throw EZarnException(6097);
    // Rounded before the test, so 0.004 becomes 0.00 and is refused like zero.
    const Money r = RoundTo2DP(*m);
    if (r <= Money())
        throw EZarnException(6198);
    return r;
}

// Lists all missing values in one message, as CheckLine does for lines. A zero or negative cost
// counts as missing.
void TEditPORules::CheckExtra(db::DataSet &extra)
{
    QList<int> missing;
    if (blank(extra[rs("Descript")]))
        missing << 162;
    if (blank(extra[rs("Acct")]))
        missing << 82;
    if (moneyOf(extra[rs("Cost")]) <= Money())
        missing << 316;
    if (blank(extra[rs("Taxable")]))
        missing << 219;
    raiseMissing(missing);
}

bool TEditPORules::DeleteExtra()
{
    if (!CanDeleteExtra())
        return false;
    if (!ui::confirm(5002, FormatZarnMessage(5002, {QStringLiteral("Extra")})))
        return false;
    IPDetExtra.deleteRecord();
    return true;
}

int TEditPORules::AddPresets()
{
    // A half-typed extra is posted first, since the appends below need the table free. If it is
    // refused, the exception ends the call before the presets are asked for.
    if (IPDetExtra.state() != db::DataSetState::Browse)
        IPDetExtra.post();
    if (!CanAddExtra())
        return 0;
    QList<int> ids;
    if (!ask_.presets(Vendor(), ids))
        return 0;
    int added = 0;
    for (int id : ids) {
        const QVariantList p = Con().row(rs("SELECT Descript, Cost, Taxable, Acct FROM IPDetExtraMaster WHERE ID = :I"),
                                         {{rs("I"), id}});
        // A preset that was deleted after being listed is passed over and not counted.
        if (p.isEmpty())
            continue;
        IPDetExtra.append();
        try {
            IPDetExtra[rs("Descript")].setAsString(p[0].toString());
            // Cost, tax code and account go through setText, so presets meet the same rules as
            // typed text, and a bad account or a zero cost is refused.
            IPDetExtra[rs("Cost")].setText(Money::fromDouble(p[1].toDouble()).toString(2));
            IPDetExtra[rs("Taxable")].setText(p[2].toString());
            IPDetExtra[rs("Acct")].setText(p[3].toString());
            // Posting runs CheckExtra and then RecalcTotals, so the header is right after each
            // preset, even if a later one fails.
            IPDetExtra.post();
        } catch (...) {
            // The refused preset goes; those before it stay.
            if (IPDetExtra.state() != db::DataSetState::Browse)
                IPDetExtra.cancel();
            throw;
        }
        ++added;
    }
    return added;
}

// ---- totals ----------------------------------------------------------------

TEditPORules::TTotals TEditPORules::ComputeTotals()
{
    if (IP.isEmpty())
        return {};
    // Read from the stored rows: the grids keep their places and do not
    // repaint.
    return ComputePOTotals(Con(), Number());
}

// Gives the totals to display while a row is still being typed. The typed rows are passed to
// ComputePOTotals, and the difference from the stored state is added to the header. If a line's
// EXTEND goes from 40.00 to 55.00 and the header holds 100.00, the subtotal shown is 115.00.
TEditPORules::TTotals TEditPORules::ShownTotals()
{
    if (IP.isEmpty())
        return {};
    QList<TPOPendingRow> pending;
    const auto typed = [&](db::Table &t, bool extra, const char *amount, const char *cancelled) {
        if (t.state() == db::DataSetState::Browse)
            return;
        // A row being edited is named by its record number, so its typed values can stand in for
        // the stored ones. An inserted row has no stored counterpart and goes in with 0.
        pending.append({extra, t.state() == db::DataSetState::Insert ? 0 : t.recordNumber(), moneyOf(t[rs(amount)]),
                        t[rs("Taxable")].asString(), t[rs(cancelled)].asBoolean()});
    };
    typed(IPDet, false, "EXTEND", "CANCELLED");
    typed(IPDetExtra, true, "Cost", "Cancelled");
    // The stored header, moved by what the typing changes: with nothing
    // typed it is the header as saved.
    TTotals shown{moneyOf(IP[rs("COST")]), moneyOf(IP[rs("FEDTAX")])};
    if (!pending.isEmpty()) {
        // Taking the difference cancels out the rows that are not being typed, so only the change
        // reaches the header's saved figures.
        const TTotals with = ComputePOTotals(Con(), Number(), pending), without = ComputePOTotals(Con(), Number());
        shown.subTotal += with.subTotal - without.subTotal;
        shown.tax += with.tax - without.tax;
    }
    return shown;
}

// Runs after a detail row was posted or deleted and writes the new totals to the header.
void TEditPORules::RecalcTotals()
{
    if (IP.isEmpty())
        return;
    const TTotals t = ComputeTotals();
    // The header is saved with its totals (and whatever else was typed on
    // it); one held for editing stays held.
    const bool held = IP.state() != db::DataSetState::Browse;
    if (!held)
        sys_.EditRecord(IP);
    IP[rs("COST")].setAsMoney(t.subTotal);
    IP[rs("FEDTAX")].setAsMoney(t.tax);
    IP.post();
    // Posting ends the edit, so a header that was held is taken again at once and stays reserved
    // for this user.
    if (held)
        sys_.EditRecord(IP);
    emit totalsChanged();
}

// The header comes last. Posting a detail row runs RecalcTotals, which posts the header and takes
// it again, and the final post ends that hold.
void TEditPORules::SaveAll()
{
    for (db::DataSet *ds : {static_cast<db::DataSet *>(&IPDetExtra), static_cast<db::DataSet *>(&IPDet),
                            static_cast<db::DataSet *>(&IP)})
        if (ds->isActive() && ds->state() != db::DataSetState::Browse)
            ds->post();
}

// ---- whole order -----------------------------------------------------------

bool TEditPORules::KillOrder()
{
    if (IP.isEmpty())
        return false;
    // All refusals come before the question, so the user is not asked to confirm something that is
    // then turned down.
    if (accessLevel_ <= 4)
        throw EZarnException(6311);
    if (Posted())
        throw EZarnException(6515);
    if (Kind() == QLatin1String("P"))
        throw EZarnException(6313);
    if (Kind() == QLatin1String("M"))
        throw EZarnException(6555);
    if (!ui::confirm(5002, FormatZarnMessage(5002, {LoadZarnResString(9)})))
        return false;
    // Unposted detail input is dropped, so that no open row is left for an order that is about to
    // go.
    for (db::DataSet *ds : {static_cast<db::DataSet *>(&IPDetExtra), static_cast<db::DataSet *>(&IPDet)})
        if (ds->state() != db::DataSetState::Browse)
            ds->cancel();
    if (IP.state() == db::DataSetState::Browse)
        sys_.EditRecord(IP); // no other user holds the order while it goes
    // Read before the header row is deleted, as Number() reads the current record.
    const QString number = Number();
    killing_ = true;
    try {
        db::Transaction tx(Con());
        const db::Params p{{rs("N"), number}};
        // Lines and extras go before the header, all in one transaction. As they go by SQL, the
        // handlers of the detail tables do not run for them.
        Con().execute(rs("DELETE FROM IPDet WHERE NUMBER = :N"), p);
        Con().execute(rs("DELETE FROM IPDetExtra WHERE Number = :N"), p);
        // The edit served to hold the row; it is ended here so that the delete starts from browse
        // state.
        IP.cancel();
        IP.deleteRecord();
        tx.commit();
    } catch (const std::exception &e) {
        // The transaction object is already gone when this handler runs, and it was not committed.
        // The flag is reset first, then the header is read again and the cause is wrapped in 6314.
        killing_ = false;
        if (IP.state() != db::DataSetState::Browse)
            IP.cancel();
        IP.refresh();
        throw EZarnException(6314, {}, {QString::fromUtf8(e.what())}, std::current_exception());
    }
    killing_ = false;
    IP.refresh();
    return true;
}

void TEditPORules::ChangeVendor(const QString &vendor)
{
    // Asked again at this point because an invoice row may have been entered after the change was
    // offered.
    if (SupplierInvoiceLines() > 0)
        throw EZarnException(6574);
    CheckNewOrderVendor(vendor);
    const bool held = IP.state() != db::DataSetState::Browse;
    if (!held)
        sys_.EditRecord(IP);
    try {
        db::Transaction tx(Con());
        IP[rs("ID")].setAsString(vendor);
        const QString number = Number();
        IP.post();
        // Items of TYPE 1 that carry this order's number follow it to the new vendor. Header and
        // items are in one transaction, so they cannot end up with different vendors.
        Con().execute(rs("UPDATE ITEM SET VENDOR = :V WHERE PONUMBER = :N AND TYPE = 1"),
                      {{rs("V"), vendor}, {rs("N"), number}});
        tx.commit();
    } catch (...) {
        if (IP.state() != db::DataSetState::Browse)
            IP.cancel();
        IP.refresh();
        throw;
    }
    // Posting gave up the user's hold on the header, so it is taken again.
    if (held)
        sys_.EditRecord(IP);
}

// Names the document behind the order for the messages. With kind M it is read from the current
// line, with other kinds from the header.
QString TEditPORules::docText() const
{
    if (Kind() == QLatin1String("M"))
        return GetDocName(IPDet[rs("POType")].asString());
    const QString t = IP[rs("POTYPE")].asString().trimmed();
    return t == QLatin1String("O") ? LoadZarnResString(19) : t == QLatin1String("I") ? LoadZarnResString(7)
                                                                                     : LoadZarnResString(309);
}

bool TEditPORules::CancelLine()
{
    if (!CanCancelLine())
        return false;
    const QString question = IsStockOrder() ? FormatZarnMessage(14016) : FormatZarnMessage(14015, {docText()});
    if (ui::showMessage(ui::MessageKind::Warning, IsStockOrder() ? 14016 : 14015, question,
                        ui::Button::Yes | ui::Button::No)
        != ui::Button::Yes)
        return false;
    bool cancelled = false;
    cancelUnit(cancelled);
    // Also false when the user backs out at the second question inside cancelUnit.
    return cancelled;
}

// Cancels the current line and undoes what it meant for stock and for the document it was raised
// from, all in one transaction. cancelled becomes true only after the commit. It stays false when
// the user backs out, and failures leave as exceptions.
void TEditPORules::cancelUnit(bool &cancelled)
{
    db::Connection &con = Con();
    // The line's values are copied first, because the statements below work by SQL and should not
    // depend on where the datasets stand.
    const qint64 recId = IPDet[rs("RecID")].asLargeInt();
    const QString number = Number();
    const QString item = IPDet[rs("ITEM")].asString();
    const bool stock = IsStockOrder();
    // As in docText(), kind M keeps the document on the line and other kinds on the header.
    const QString docNumber = Kind() == QLatin1String("M") ? IPDet[rs("PONumber")].asString() : IP[rs("PONUMBER")].asString();
    const QString docType = Kind() == QLatin1String("M") ? IPDet[rs("POType")].asString() : IP[rs("POTYPE")].asString();
    const QString text = docText();
    const QVariant cutId = IPDet[rs("CUTID")].value();
    const double qty = numberOf(IPDet[rs("QTY")]);
    const double factor = numberOf(IPDet[rs("Factor")]);
    const bool held = IP.state() != db::DataSetState::Browse;
    try {
        db::Transaction tx(con);
        // The order and the item are held for this unit: another user changing
        // them waits or is refused.
        try {
            if (!held)
                sys_.EditRecord(IP);
        } catch (const std::exception &e) {
            // Failing to get the header has its own message, 6317, which the handler at the end
            // passes on unchanged.
            throw EZarnException(6317, {}, {text, QString::fromUtf8(e.what())}, std::current_exception());
        }
        const QVariantList it = con.row(rs("SELECT TYPE FROM ITEM WHERE ITEM = :I"), {{rs("I"), item}});
        if (it.isEmpty())
            throw EZarnException(6006, {139});
        // Set when the lines of all cuts have been cancelled together, so the update of the single
        // line below is skipped.
        bool wholeLineDone = false;
        if (stock) {
            if (IsInventory(it[0].toInt()))
                con.execute(rs("UPDATE ITEM SET ONORDER = COALESCE(ONORDER, 0) - :Q WHERE ITEM = :I"),
                            {{rs("Q"), qty * factor}, {rs("I"), item}});
        } else {
            // The document must still exist, otherwise 6316 ends the unit and nothing is kept.
            if (con.row(rs("SELECT NUMBER FROM OE WHERE NUMBER = :N AND TYPE = :T"), {{rs("N"), docNumber}, {rs("T"), docType}})
                    .isEmpty())
                throw EZarnException(6316, {}, {text, docNumber.trimmed()});
            const QVariantList cut =
                cutId.isNull() ? QVariantList()
                               : con.row(rs("SELECT TYPE, NUMBER, QUANTITY, PARENTREC, CUTID FROM ITEMCUTS "
                                            "WHERE NUMBER = :N AND CUTID = :C"),
                                         {{rs("N"), docNumber}, {rs("C"), cutId}});
            // If the line has no cut on the document, the document is left as it is and just the
            // order line is cancelled.
            if (!cut.isEmpty()) {
                const QVariant parent = cut[3];
                const double cutQty = cut[2].toDouble();
                const db::Params docLine{{rs("N"), docNumber}, {rs("T"), docType}, {rs("R"), parent}};
                const QVariantList dl = con.row(rs("SELECT QTYSHIP, PRICE FROM OEDET WHERE NUMBER = :N AND TYPE = :T "
                                                   "AND RECORDNO = :R"),
                                                docLine);
                // All cuts that belong to the same document line. Their number decides whether the
                // user has to choose.
                QList<QVariant> cuts;
                {
                    db::Query q(sys_.MainCon());
                    q.setSql(rs("SELECT CUTID FROM ITEMCUTS WHERE NUMBER = :N AND TYPE = :T AND PARENTREC = :R"));
                    q.setParam(rs("N"), docNumber);
                    q.setParam(rs("T"), docType);
                    q.setParam(rs("R"), parent);
                    q.open();
                    for (q.first(); !q.eof(); q.next())
                        cuts << q[rs("CUTID")].value();
                }
                const double qtyShip = dl.isEmpty() ? 0.0 : dl[0].toDouble();
                // Takes the purchase order off the document line and the line's whole shipping
                // quantity off the item's ONORDER.
                const auto releaseDocLine = [&] {
                    con.execute(rs("UPDATE OEDET SET PONUMBER = NULL, POSTATUS = NULL, PODATE = NULL "
                                   "WHERE NUMBER = :N AND TYPE = :T AND RECORDNO = :R"),
                                docLine);
                    con.execute(rs("UPDATE ITEM SET ONORDER = COALESCE(ONORDER, 0) - :Q WHERE ITEM = :I"),
                                {{rs("Q"), qtyShip}, {rs("I"), item}});
                };
                // The only cut stands for the whole document line, so no question is needed.
                if (cuts.size() == 1) {
                    releaseDocLine();
                } else if (cuts.size() > 1) {
                    // With several cuts the user chooses: Yes cancels them all, No just this one,
                    // and Cancel leaves everything as it was.
                    const ui::Button b = ui::prompter().message(
                        ui::MessageKind::Confirm, 14017, FormatZarnMessage(14017, {text, text}),
                        ui::Button::Yes | ui::Button::No | ui::Button::Cancel,
                        {{ui::Button::Yes, LoadZarnResString(2079)}, {ui::Button::No, LoadZarnResString(2078)}});
                    if (b == ui::Button::Yes) {
                        releaseDocLine();
                        // Each cut may have its own line on this order, and each of these is
                        // marked cancelled.
                        for (const QVariant &c : cuts)
                            con.execute(rs("UPDATE IPDET SET CANCELLED = TRUE, PONumber = NULL, POType = NULL, "
                                           "PORecordNo = NULL WHERE NUMBER = :N AND CUTID = :C"),
                                        {{rs("N"), number}, {rs("C"), c}});
                        wholeLineDone = true;
                    } else if (b == ui::Button::No) {
                        // The document line shrinks by this cut. With 100 to ship, a cut of 30 and
                        // a price of 2.00, it keeps 70 and an extension of 140.00.
                        const double left = qtyShip - cutQty;
                        const Money price = dl.isEmpty() ? Money() : Money::fromDouble(dl[1].toDouble());
                        con.execute(rs("UPDATE OEDET SET QTYSHIP = :Q, EXTEND = :E WHERE NUMBER = :N AND TYPE = :T "
                                       "AND RECORDNO = :R"),
                                    {{rs("Q"), left},
                                     {rs("E"), QVariant::fromValue(RoundTo2DP(price.multipliedBy(left)))},
                                     {rs("N"), docNumber},
                                     {rs("T"), docType},
                                     {rs("R"), parent}});
                        // Comes after the update, since the document's totals have to include the
                        // new extension.
                        orders::RecalcDocumentTotalsOn(sys_.MainCon(), docNumber, docType, false);
                        // The cut's quantity leaves ONORDER and is added to ONHAND in the same
                        // statement.
                        con.execute(rs("UPDATE ITEM SET ONHAND = COALESCE(ONHAND, 0) + :Q, "
                                       "ONORDER = COALESCE(ONORDER, 0) - :Q WHERE ITEM = :I"),
                                    {{rs("Q"), cutQty}, {rs("I"), item}});
                        con.execute(rs("DELETE FROM ITEMCUTS WHERE NUMBER = :N AND CUTID = :C"),
                                    {{rs("N"), docNumber}, {rs("C"), cutId}});
                    } else {
                        // Backing out here undoes the unit and gives the header back, unless the
                        // user was already editing it before.
                        tx.rollback();
                        if (!held && IP.state() != db::DataSetState::Browse)
                            IP.cancel();
                        return;
                    }
                }
            }
        }
        // The link to the document is cleared along with the cancellation, in the same way as for
        // several cuts.
        if (!wholeLineDone)
            con.execute(rs("UPDATE IPDET SET CANCELLED = TRUE, PONumber = NULL, POType = NULL, PORecordNo = NULL "
                           "WHERE RecID = :R"),
                        {{rs("R"), recId}});
        // The order's state and totals, from the lines as now written.
        int live = 0, backOrdered = 0;
        {
            db::Query q(sys_.MainCon());
            // A null CANCELLED counts as not cancelled, in line with flag().
            q.setSql(rs("SELECT QtyRec FROM IPDet WHERE NUMBER = :N AND (CANCELLED IS NULL OR CANCELLED = FALSE)"));
            q.setParam(rs("N"), number);
            q.open();
            for (q.first(); !q.eof(); q.next()) {
                ++live;
                // Counts the live lines whose QtyRec has a value.
                if (!q[rs("QtyRec")].isNull())
                    ++backOrdered;
            }
        }
        // Worked out from the stored rows, so it has to come after the lines are marked cancelled.
        const TTotals t = ComputeTotals();
        IP[rs("COST")].setAsMoney(t.subTotal);
        IP[rs("FEDTAX")].setAsMoney(t.tax);
        // When the last live line goes, the order itself becomes cancelled.
        if (live == 0)
            IP[rs("CANCELED")].setAsBoolean(true);
        // An order with PORECEIPT set is closed when no live line has a value in QtyRec.
        if (backOrdered == 0 && flag(IP, "PORECEIPT"))
            IP[rs("CLOSED")].setAsBoolean(true);
        IP.post();
        // An optional hook at the last point where an exception still keeps the whole unit from
        // being committed.
        if (beforeCancelCommit)
            beforeCancelCommit();
        tx.commit();
    } catch (const EZarnException &e) {
        if (IP.state() != db::DataSetState::Browse)
            IP.cancel();
        IP.refresh();
        // These three already tell the user what went wrong. Other errors of this type are wrapped
        // in 6318 with their text and cause.
        if (e.number() == 6317 || e.number() == 6316 || e.number() == 6318)
            throw;
        throw EZarnException(6318, {}, {e.message()}, std::current_exception());
    } catch (const std::exception &e) {
        if (IP.state() != db::DataSetState::Browse)
            IP.cancel();
        IP.refresh();
        throw EZarnException(6318, {}, {QString::fromUtf8(e.what())}, std::current_exception());
    }
    IP.refresh();
    // The lines were changed by SQL, so the dataset has to read them again to show the
    // cancellation.
    IPDet.refresh();
    cancelled = true;
    // The post ended the hold the user had before the call, so it is taken again.
    if (held)
        sys_.EditRecord(IP);
    emit totalsChanged();
}

} // namespace zarn::ip

// Entry rules of lines, cuts, kit components, notes and areas: how
// quantities, prices and costs are shown and typed, which quantities are
// refused, the values a line save stores, cuts held against the line
// quantity, and the area list.

#include "NewInvSupport.h"

#include "zarn/base/SysNumbers.h"
#include "zarn/orders/OrderDialogs.h"

#include <QScopeGuard>
#include <cmath>
#include <utility>

namespace zarn::orders {

namespace {

// A typed quantity, price or cost in the user's notation.
double parseNumber(const QString &typed)
{
    const auto v = db::typedDouble(typed);
    // Text that does not parse ends in an exception rather than a zero, so a mistyped figure
    // cannot be stored as a free line or an empty quantity.
    if (!v)
        throw EZarnException(6097);
    return *v;
}

// A typed amount, refused outside the line's range before it becomes money
// (which would not hold it).
Money parseMoney(const QString &typed, int word)
{
    // The text is read twice: once as a double for the range test, and once as Money for the
    // amount returned, which therefore comes from the text itself and not from the double.
    CheckLineRange(parseNumber(typed), kLargestLineAmount, word);
    const auto m = db::typedMoney(typed);
    if (!m)
        throw EZarnException(6097);
    return *m;
}

// Rounds while the value is still a double and converts afterwards, so the result of a division or
// multiplication is a two-decimal amount by the time it becomes Money.
Money lineRound2(double v)
{
    return Money::fromDouble(RoundTo2DP(v));
}

} // namespace

// Picks which of the two quantity fields counts on this type of document. Code that needs the
// line's quantity should go through this or lineQty, because reading QtyShip or QtyOrder directly
// gives the wrong figure on the other types.
QString TdmNewInv::lineQtyField() const
{
    return CountsQtyShip(DocType()) ? QStringLiteral("QtyShip") : QStringLiteral("QtyOrder");
}

double TdmNewInv::lineQty(db::DataSet &line) const
{
    return line.fieldByName(lineQtyField()).asFloat();
}

// The next line number and list place in one read: the highest of each
// among every row of the document, components included.
void TdmNewInv::readLinePlaces()
{
    // Starts as not known, so leaving early for a closed or empty header cannot carry over an
    // answer from the previous line.
    placesHold_ = false;
    if (!tblOE_.isActive() || tblOE_.isEmpty()) {
        linePlaces_ = {};
        return;
    }
    db::Connection &con = *sys_.MainCon();
    // The separator keeps two different pairs from making one key: without it, number 12 with type
    // 3 and number 1 with type 23 would both read 123.
    const QString doc = text(tblOE_, "NUMBER") + QChar(0x1f) + text(tblOE_, "TYPE");
    // What the last line's post left holds while the header has stayed locked
    // here (no one else can have stored a line of it) and nothing here wrote
    // the lines since; a post that fails leaves nothing kept.
    if (std::exchange(linePlaces_.kept, false) && linePlaces_.doc == doc && tblOE_.state() == db::DataSetState::Edit
        && !con.changedSince(linePlaces_.step, {QStringLiteral("OEDET")})) {
        // The kept places are used without a query. The test above has already cleared kept, so
        // one saved line serves at most one following insert; lineAfterPost has to set it again
        // after the next save.
        placesHold_ = true;
        return;
    }
    linePlaces_ = {};
    linePlaces_.doc = doc;
    // MAX gives a row even for a document without lines, with nulls that become 0 below, so the
    // first line gets number 1 and place 1. With a highest number of 7 and a highest place of 5,
    // the new line gets 8 and 6.
    const QVariantList highest =
        con.row(QStringLiteral("SELECT MAX(RecordNo), MAX([ListOrder]) FROM OEDet WHERE [Number] = :Number AND [Type] = :Type"),
                {{QStringLiteral("Number"), text(tblOE_, "NUMBER")}, {QStringLiteral("Type"), text(tblOE_, "TYPE")}});
    linePlaces_.recordNo = highest.value(0).toDouble();
    linePlaces_.listOrder = std::max(highest.value(1).toInt(), 0);
    // Marks the moment of the read. lineBeforePost and lineAfterPost compare against such a step
    // to learn whether the document's rows were written in between, which would make the two
    // numbers stale.
    linePlaces_.step = con.changeStep();
    placesHold_ = true;
}

// Reads the highest list place straight from the table. It gives 0 when there is no header row and
// -1 when the query fails, so a caller can tell an empty document from a failed read.
int TdmNewInv::GetMaxListOrder()
{
    if (!tblOE_.isActive() || tblOE_.isEmpty())
        return 0;
    try {
        return sys_.MainCon()
            ->scalar(QStringLiteral("SELECT IFNULL(MAX([ListOrder]), 0) iMax FROM OEDet WHERE [Number] = :Number "
                                    "AND [Type] = :Type "),
                     {{QStringLiteral("Number"), text(tblOE_, "NUMBER")}, {QStringLiteral("Type"), text(tblOE_, "TYPE")}})
            .toInt();
    } catch (const std::exception &) {
        return -1;
    }
}

int TdmNewInv::MaxListOrder()
{
    // Read once and then remembered, the -1 of a failed read included; lineAfterPost replaces the
    // remembered value after each line it finishes.
    if (!maxListOrder_)
        maxListOrder_ = GetMaxListOrder();
    return *maxListOrder_;
}

// Attaches the dataset's own handlers and calculated fields. The handlers of single fields are
// attached in wireLineFields, which afterOpen runs each time the query opens.
void TdmNewInv::wireLineRules()
{
    db::Query &l = qryOEDet_;
    for (const char *f : {"CostCalc", "CalcPrice", "KitPriceInc", "KitExtendInc", "DispCost", "ExtendCost", "ExtendCalc",
                          "Commission"})
        l.addCalculatedField(QLatin1String(f), db::FieldType::Money);
    l.addCalculatedField(QStringLiteral("DSPQty"), db::FieldType::Double);
    l.addCalculatedField(QStringLiteral("Margin"), db::FieldType::Double);
    l.addCalculatedField(QStringLiteral("ImIndex"), db::FieldType::Integer);
    l.addCalculatedField(QStringLiteral("BinLocation"), db::FieldType::String, 15);
    l.addCalculatedField(QStringLiteral("CalcDesc"), db::FieldType::String, 50);
    l.addCalculatedField(QStringLiteral("RollDSP"), db::FieldType::String, 50);
    // The line's stock location as the lines grid shows it.
    l.addLookupField(QStringLiteral("ShortName"), db::FieldType::String, 5, &tblItemLocations_, QStringLiteral("ItemLoc"),
                     QStringLiteral("ID"), QStringLiteral("ShortName"));
    l.onCalcFields = [this](db::DataSet &ds) { lineCalcFields(ds); };

    l.onNewRecord = [this](db::DataSet &ds) {
        ds[QStringLiteral("Type")].setAsString(text(tblOE_, "TYPE"));
        ds[QStringLiteral("Number")].setAsString(text(tblOE_, "NUMBER"));
        ds[QStringLiteral("OnSale")].setAsBoolean(false);
        ds[QStringLiteral("QGConfirm")].setAsBoolean(false);
        // Has to run before the number and place are set, since both are one above the highest
        // values it leaves in linePlaces_.
        readLinePlaces();
        ds[QStringLiteral("RecordNo")].setAsFloat(linePlaces_.recordNo + 1);
        ds[QStringLiteral("ListOrder")].setAsInteger(linePlaces_.listOrder + 1);
    };
    l.beforeInsert = [this](db::DataSet &ds) {
        // A new line has no earlier quantity of its own. The last row's quantity is fetched here,
        // before the insert begins, because itemCheck may offer it to the new line; with no rows
        // it stays 0.
        FEditQty = 0;
        FLastLineQty = 0;
        if (!ds.isEmpty()) {
            ds.last();
            FLastLineQty = lineQty(ds);
        }
    };
    l.beforeEdit = [this](db::DataSet &ds) { FEditQty = lineQty(ds); };
    l.beforeCancel = [this](db::DataSet &ds) {
        // Notes can be stored under the line's number before the line is. They go when a new line
        // is dropped, because the next new line can be given the same number and would otherwise
        // show them. Cancelling a change to a stored line keeps its notes.
        if (ds.state() == db::DataSetState::Insert && !ds[QStringLiteral("RecordNo")].isNull())
            sys_.MainCon()->execute(QStringLiteral("DELETE FROM OEDTNote WHERE Number = :N AND Type = :T AND ParentRec = :R"),
                                    {{QStringLiteral("N"), text(ds, "Number")},
                                     {QStringLiteral("T"), text(ds, "Type")},
                                     {QStringLiteral("R"), number(ds, "RecordNo")}});
    };
    l.afterCancel = [this](db::DataSet &) {
        // Drops what was decided for the line being abandoned: its insert position, the pending
        // kit changes and the answers about components. Left set, they would be applied to the
        // next line saved.
        FInsertBefore = false;
        kitComponentsGo_ = false;
        kitInstallerPending_ = false;
        kitAnswers_.reset();
    };
    l.afterScroll = [this](db::DataSet &ds) {
        // The old values are taken while browsing, so they keep the stored item, quantity and
        // location while the user changes the line.
        if (ds.state() != db::DataSetState::Browse)
            return;
        FOldItem = text(ds, "Item").trimmed();
        FOldQty = number(ds, "QtyShip");
        FOldItemLoc = ds[QStringLiteral("ItemLoc")].asInteger();
    };
    l.beforePost = [this](db::DataSet &ds) { lineBeforePost(ds); };
    l.afterPost = [this](db::DataSet &ds) { lineAfterPost(ds); };
    l.afterOpen = [this](db::DataSet &) { wireLineFields(); };
    // A new edit of the header takes its lock anew: the lines' places are
    // read again.
    tblOE_.beforeEdit = [this, header = std::move(tblOE_.beforeEdit)](db::DataSet &ds) {
        // The handler that was already on the header is moved into this one and still runs after
        // the reset. It must therefore be assigned before this method is called; assigned later,
        // it would replace the reset and stale line places could be reused.
        linePlaces_.kept = false;
        if (header)
            header(ds);
    };
}

void TdmNewInv::wireLineFields()
{
    db::Query &l = qryOEDet_;
    for (const char *f : {"QtyShip", "QtyOrder"}) {
        l[QLatin1String(f)].onGetText = [this](const db::Field &fld) { return qtyText(fld); };
        l[QLatin1String(f)].onSetText = [this](db::Field &fld, const QString &t) { setQtyText(fld, t); };
    }
    l[QStringLiteral("QtyShip")].onValidate = [this](db::Field &f) {
        // The range is tested before the stock rules, so an oversized figure is refused as such
        // and not as a lack of stock. An empty quantity passes the range test.
        if (!f.isNull())
            CheckLineRange(f.asFloat(), kLargestLineQty, 302);
        validateQtyShip(f);
    };
    l[QStringLiteral("QtyOrder")].onValidate = [this](db::Field &f) {
        if (!f.isNull())
            CheckLineRange(f.asFloat(), kLargestLineQty, 302);
        // The sign rule depends on the item's type, so it waits until an item is entered. After
        // that, a negative order quantity is accepted for non-inventory types and refused for the
        // others.
        if (text(qryOEDet_, "Item").trimmed().isEmpty())
            return;
        const int type = itemTypeOf(text(qryOEDet_, "Item"));
        if (!IsNonInventory(type) && f.asFloat() < 0)
            throw EZarnException(6503);
    };
    l[QStringLiteral("Price")].onSetText = [this](db::Field &f, const QString &t) { setPriceText(f, t); };
    l[QStringLiteral("Price")].onGetText = [this](const db::Field &f) { return priceText(f); };
    l[QStringLiteral("Price")].onValidate = [this](db::Field &f) { validatePrice(f); };
    l[QStringLiteral("Price")].onChange = [this](db::Field &f) {
        if (!locateItem(text(qryOEDet_, "Item")))
            return;
        // For these items the price typed first also becomes the RRP. Once the RRP is not zero,
        // later price changes leave it alone: a price of 50.00 and then 45.00 leaves the RRP at
        // 50.00.
        if ((flag(tblItem_, "POPUP") || flag(tblItem_, "USEXL")) && money(qryOEDet_, "RRP").isZero())
            qryOEDet_[QStringLiteral("RRP")].setAsMoney(RoundTo2DP(f.asMoney()));
    };
    for (const char *f : {"Cost", "SalesCost"}) {
        // A typed cost needs the right the editor shows costs by.
        l[QLatin1String(f)].onSetText = [this](db::Field &fld, const QString &t) {
            if (!hasRight(3))
                throw EZarnException(6664);
            fld.setAsMoney(RoundTo2DP(parseMoney(t, 310)));
        };
        l[QLatin1String(f)].onValidate = [](db::Field &fld) {
            // Tests the amount held by the field, where the handler above tests typed text. An
            // empty cost is let through, and lineBeforePost decides whether the line may be saved
            // without one.
            if (!fld.isNull())
                CheckLineRange(fld.asMoney().toDouble(), kLargestLineAmount, 310);
        };
    }
    l[QStringLiteral("Cost")].onChange = [this](db::Field &f) { costChanged(f); };
    for (const char *f : {"SalesCost", "DispCost", "ExtendCost", "Cost"})
        l[QLatin1String(f)].onGetText = [this](const db::Field &fld) { return costWithTaxText(fld); };
    for (const char *f : {"Extend", "ExtendCalc"})
        l[QLatin1String(f)].onGetText = [this](const db::Field &fld) { return extendText(fld); };
    l[QStringLiteral("POStatus")].onGetText = [](const db::Field &f) {
        // Changes the displayed character alone; the stored status is still T, and code that
        // compares POStatus must go on testing for that.
        return f.asString() == QLatin1String("T") ? QString(QChar(252)) : f.asString();
    };

    l[QStringLiteral("Item")].onSetText = [this](db::Field &f, const QString &t) {
        if (t.trimmed().isEmpty()) {
            f.clear();
            return;
        }
        // Item codes are matched in upper case and padded on the left to 15 characters, so a short
        // code typed by hand has to be brought into that form before it is looked up.
        QString code = RightJustify(t.toUpper(), 15);
        if (!locateItem(code)) {
            // Keeps the picker from offering what itemCheck would refuse. The refusal there is
            // still needed, because a typed code that exists never reaches the picker.
            QList<int> excluded{itExpenseItem};
            const QString type = text(tblOE_, "TYPE");
            if (type == QLatin1String("Q") || type == QLatin1String("M"))
                excluded << itRollStock << itShortEnd;
            // With no picker installed the result is empty, which is treated like the user closing
            // the picker: the entry is abandoned without a message.
            const QString picked = NewInvPickers().pickItem ? NewInvPickers().pickItem(t.trimmed(), excluded) : QString();
            if (picked.trimmed().isEmpty())
                throw db::SilentAbort();
            code = RightJustify(picked, 15);
        }
        f.setAsString(code);
    };
    l[QStringLiteral("Item")].onGetText = [](const db::Field &f) { return f.asString().trimmed(); };
    l[QStringLiteral("Item")].onValidate = [this](db::Field &f) { itemCheck(f); };
    l[QStringLiteral("Item")].onChange = [this](db::Field &) { itemChanged(); };

    l[QStringLiteral("ParentVend")].onSetText = [](db::Field &f, const QString &t) {
        if (t.trimmed().isEmpty())
            f.clear();
        else
            f.setAsString(RightJustify(t.toUpper(), 6));
    };
    l[QStringLiteral("ParentVend")].onValidate = [this](db::Field &f) {
        // A blank installer is allowed. Otherwise the vendor must exist and be active; one who is
        // not marked as a contractor is accepted if the user confirms it.
        if (f.asString().trimmed().isEmpty())
            return;
        if (!tblVend_.findKey({f.asString()}))
            throw EZarnException(6006, {45});
        if (flag(tblVend_, "InActive"))
            throw EZarnException(6567);
        if (!flag(tblVend_, "CONTRACTOR") && !ui::confirm(5248, LoadZarnResString(5248)))
            throw db::SilentAbort();
    };
    l[QStringLiteral("ParentVend")].onChange = [this](db::Field &f) {
        db::DataSet &line = qryOEDet_;
        // A lay date and time make sense only with an installer, so removing the installer clears
        // them too.
        if (f.asString().trimmed().isEmpty()) {
            line[QStringLiteral("LayDate")].clear();
            line[QStringLiteral("LayTime")].clear();
        }
        // The components follow the kit's installer when the line is saved.
        kitInstallerPending_ = true;
        const QString item = text(line, "Item");
        // The cost follows the installer only for labour items that are neither POPUP nor USEXL;
        // for the rest the line's costs stay as they are.
        if (!locateItem(item) || !IsLabour(tblItem_[QStringLiteral("TYPE")].asInteger()) || flag(tblItem_, "POPUP")
            || flag(tblItem_, "USEXL"))
            return;
        const QChar level = GetCostLevel(item, f.asString());
        // The item is located again so that the two cost reads below do not depend on where
        // GetCostLevel leaves tblItem_.
        locateItem(item);
        line[QStringLiteral("Cost")].setAsMoney(itemLevel(QStringLiteral("COST_"), level));
        line[QStringLiteral("SalesCost")].setAsMoney(itemLevel(QStringLiteral("BUFFCOST_"), level));
    };
}

// With several locations, a stock type is counted at the given location, and a null result counts
// as 0. Otherwise the item's overall ONHAND is used and tblItem_ is moved to the item, so a caller
// that needs other item fields afterwards should locate its item itself.
double TdmNewInv::stockOnHand(const QString &item, int itemLoc)
{
    const int type = itemTypeOf(item);
    if (sys_.MultiLoc() && IsStock(type)) {
        return sys_.MainCon()
            ->scalar(QStringLiteral("SELECT Onhand FROM ItemDet WHERE Item = :I AND ItemLoc = :L"),
                     {{QStringLiteral("I"), RightJustify(item, 15)}, {QStringLiteral("L"), itemLoc}})
            .toDouble();
    }
    locateItem(item);
    return number(tblItem_, "ONHAND");
}

QString TdmNewInv::locationShortName(int itemLoc)
{
    return sys_.MainCon()
        ->scalar(QStringLiteral("SELECT ShortName FROM ItemLocations WHERE ID = :L"), {{QStringLiteral("L"), itemLoc}})
        .toString()
        .trimmed();
}

// The checks of a typed item, in the order the user meets them; the location,
// a repeated quantity and the kit's components are settled here too.
void TdmNewInv::itemCheck(db::Field &f)
{
    // Every check reads tblItem_ as positioned by the locateItem call below, or the type copied
    // from it. A check that moves the table, such as the component loop, has to bring it back.
    db::DataSet &line = f.dataSet();
    const QString item = f.asString();
    if (item.trimmed().isEmpty())
        throw EZarnException(6042, {139});
    if (!locateItem(item))
        throw EZarnException(6006, {139});
    const int type = tblItem_[QStringLiteral("TYPE")].asInteger();
    // While FNoQtyCheck is set a discontinued product is let through; the flag also skips the
    // location question further down and the stock checks of validateQtyShip.
    if (type == itProduct && flag(tblItem_, "DISCONTD") && !FNoQtyCheck)
        throw EZarnException(6356, {142});
    if (IsExpenseItem(type))
        throw EZarnException(6310, {139, 567});
    // An internal document takes none of the six types listed here. Each is paired with the
    // caption number the message uses to name it.
    if (flag(tblOE_, "INTERNAL")) {
        static const QList<QPair<int, int>> refused{{itProduct, 142}, {itRollStock, 143}, {itSample, 144},
                                                    {itStockItem, 504}, {itKit, 387},      {itShortEnd, 576}};
        for (const auto &[t, caption] : refused)
            if (type == t)
                throw EZarnException(6310, {139, caption});
    }
    const TDocType kind = DocType();
    const QString docName = GetDocName(text(line, "Type"));
    if ((kind == dtQuote || kind == dtGroupQuote) && (type == itRollStock || type == itShortEnd))
        throw EZarnException(QStringLiteral("Can not place a Stock Item on a %s"), {docName});
    // On a completed document kits are refused for invoices and credit notes, while stock items
    // are refused for invoices alone.
    if (flag(tblOE_, "COMPLETE")) {
        if ((kind == dtInvoice || kind == dtCreditNote) && IsKit(type))
            throw EZarnException(QStringLiteral("Can not place a kit on a Completed %s."), {docName});
        if (kind == dtInvoice && IsStockItem(type))
            throw EZarnException(QStringLiteral("Can not place a Stock Item on a Completed %s."), {docName});
    }
    const bool stockKind = kind == dtInvoice || kind == dtOrder || kind == dtCreditNote;
    const bool located = sys_.MultiLoc() && (type == itRollStock || type == itStockItem) && stockKind;
    // Asks for the location unless it was already chosen through the editor or itemLocChosen_. The
    // old location is cleared first even for items without one, so a line changed from a roll to
    // labour does not keep the roll's location. Closing the question abandons the item.
    if (!FNoQtyCheck && !editor_.ItemLocChosen() && !itemLocChosen_) {
        line[QStringLiteral("ItemLoc")].clear();
        if (located) {
            int loc = 0;
            if (!NewInvPickers().pickLocation || !NewInvPickers().pickLocation(item, loc))
                throw db::SilentAbort();
            line[QStringLiteral("ItemLoc")].setAsInteger(loc);
        }
    }
    if (located) {
        // A location that was chosen beforehand gets the same test as one picked just now: the
        // item must have an ItemDet row there, or the line would point at stock that does not
        // exist.
        const int loc = line[QStringLiteral("ItemLoc")].asInteger();
        if (!sys_.MainCon()
                 ->scalar(QStringLiteral("SELECT COUNT(*) FROM ItemDet WHERE Item = :I AND ItemLoc = :L"),
                          {{QStringLiteral("I"), RightJustify(item, 15)}, {QStringLiteral("L"), loc}})
                 .toInt())
            throw EZarnException(6349, {}, {item.trimmed(), locationShortName(loc)});
    }
    const bool rollKind = type == itRollStock || type == itShortEnd;
    const QString qtyField = lineQtyField();
    // Offers the previous line's quantity to the new one. A negative quantity is repeated only for
    // non-inventory types, and rolls and short ends on invoices and orders are limited to what is
    // on hand: after a line of 12, a roll with 9.5 on hand gets 9.5. A quantity already entered is
    // left alone.
    if (FUserCanRepeatQty && !qFuzzyIsNull(FLastLineQty) && !IsKit(type)) {
        double q = FLastLineQty;
        if (q > 0 || IsNonInventory(type)) {
            if (rollKind && (kind == dtInvoice || kind == dtOrder))
                q = std::min(q, stockOnHand(item, line[QStringLiteral("ItemLoc")].asInteger()));
            if (qFuzzyIsNull(number(line, qtyField.toLatin1().constData())))
                line[qtyField].setAsFloat(q);
        }
    }
    // The offer is good for one item check, used or not. Without this, changing the item later on
    // the same line could fill the quantity again.
    FLastLineQty = 0;
    // Read after the repeat above, so a quantity filled in there is tested against stock like a
    // typed one.
    const double shipped = number(line, "QtyShip");
    if (stockKind && !qFuzzyIsNull(shipped) && rollKind) {
        const double onHand = stockOnHand(item, line[QStringLiteral("ItemLoc")].asInteger());
        if (onHand < shipped) {
            locateItem(item);
            throw EZarnException(6407, {}, {item.trimmed(), text(tblItem_, "DESC").trimmed(),
                                            db::formatValue(db::FieldType::Double, onHand, sys_.GetQtyDisplayFormat())});
        }
    }
    if (IsKit(type)) {
        // A kit must have rows, and its fixed components must exist and not be discontinued. Rows
        // marked PickItem are passed over, so no component is checked for them at this point.
        db::Query rows(sys_.MainCon());
        openKitRows(rows, item);
        if (rows.isEmpty())
            throw EZarnException(6460);
        for (rows.first(); !rows.eof(); rows.next()) {
            if (flag(rows, "PickItem"))
                continue;
            const QString component = text(rows, "Item");
            if (!locateItem(component))
                throw EZarnException(6461, {}, {component.trimmed()});
            if (flag(tblItem_, "DISCONTD"))
                throw EZarnException(6462, {}, {component.trimmed()});
        }
        // The loop has moved tblItem_ through the components; this puts it back on the kit for the
        // code that runs next.
        locateItem(item);
    }
    // With STOCKTRANS set, labour and non-inventory products are refused.
    if (flag(tblOE_, "STOCKTRANS")) {
        if (IsLabour(type))
            throw EZarnException(6310, {139, 145});
        if (IsNonInvProduct(type))
            throw EZarnException(6310, {139, 146});
    }
}

QString TdmNewInv::qtyText(const db::Field &f)
{
    if (f.isNull())
        return {};
    // Quantities are stored in stock units and shown in display units: 24 stored with a factor of
    // 12 reads as 2. Prices go the other way in priceText and are multiplied by the factor, so
    // quantity times price comes to the same amount in either unit.
    const double shown = f.asFloat() / DivideOK(number(f.dataSet(), "DspFactor"));
    const QString fmt = editing(f.dataSet()) ? sys_.GetQtyFormat() : sys_.GetQtyDisplayFormat();
    return db::formatValue(db::FieldType::Double, shown, fmt);
}

// The counterpart of qtyText: it passes on the same display factor, so the figure typed is taken
// in the unit the user sees while the field keeps stock units.
void TdmNewInv::setQtyText(db::Field &f, const QString &typed)
{
    // A line without a display factor counts its quantity in stock units.
    f.setAsFloat(TypedLineQuantity(typed, kLineQtyDecimals, DivideOK(number(f.dataSet(), "DspFactor"))));
}

void TdmNewInv::validateQtyShip(db::Field &f)
{
    db::DataSet &line = f.dataSet();
    const QString item = text(line, "Item");
    // Without a known item there is no type to judge the quantity by, so the checks wait;
    // itemCheck looks at the shipped quantity of rolls and short ends again once the item is
    // entered.
    if (FNoQtyCheck || item.trimmed().isEmpty() || !locateItem(item))
        return;
    const int type = tblItem_[QStringLiteral("TYPE")].asInteger();
    const double qty = f.asFloat();
    const TDocType kind = DocType();
    const QString qtyFmt = sys_.GetQtyDisplayFormat();
    // Locates the item again before reading its description, so the message names the right item
    // whatever was looked up since.
    const auto tooMuch = [&](double onHand) {
        locateItem(item);
        return EZarnException(6424, {}, {item.trimmed(), text(tblItem_, "DESC").trimmed(),
                                         db::formatValue(db::FieldType::Double, onHand, qtyFmt)});
    };
    if ((kind == dtInvoice || kind == dtOrder || kind == dtCreditNote)
        && (type == itRollStock || type == itSample || type == itShortEnd)) {
        // Rolls and samples are held to the stock of the line's location when there are several
        // locations; short ends are held to the item's overall stock. A missing ItemDet row is an
        // error of its own and not a stock of 0.
        double onHand = number(tblItem_, "ONHAND");
        if (sys_.MultiLoc() && (type == itRollStock || type == itSample)) {
            const int loc = line[QStringLiteral("ItemLoc")].asInteger();
            if (!tblItemDet_.findKey({RightJustify(item, 15), loc})) {
                const QString shortName = sys_.MainCon()
                                              ->scalar(QStringLiteral("SELECT ShortName FROM ItemLocations WHERE ID = :L"),
                                                       {{QStringLiteral("L"), loc}})
                                              .toString();
                throw EZarnException(6349, {}, {item.trimmed(), shortName});
            }
            onHand = number(tblItemDet_, "Onhand");
        }
        // The comparison is signed, so a return of -3 on a credit note passes even with nothing on
        // hand.
        if (qty > onHand)
            throw tooMuch(onHand);
    }
    locateItem(item);
    // Inventory items count upwards on most documents and downwards on credit notes; zero passes
    // both tests. Non-inventory types may have either sign.
    if (!IsNonInventory(type)) {
        if (kind != dtCreditNote && qty < 0)
            throw EZarnException(6503);
        // A stock item on a completed invoice is limited to the stock of the item as a whole, not
        // of one location.
        if (kind == dtInvoice && IsStockItem(type) && flag(tblOE_, "COMPLETE") && qty > number(tblItem_, "ONHAND"))
            throw tooMuch(number(tblItem_, "ONHAND"));
        if (kind == dtCreditNote && qty > 0)
            throw EZarnException(6502);
    }
    // An internal document accepts a quantity of exactly 1 or -1; zero is refused as well.
    if (flag(tblOE_, "INTERNAL") && !qFuzzyCompare(qty, 1.0) && !qFuzzyCompare(qty, -1.0))
        throw EZarnException(6525);
}

void TdmNewInv::setPriceText(db::Field &f, const QString &typed)
{
    db::DataSet &line = f.dataSet();
    const Money v = parseMoney(typed, 345);
    // A kit's price comes from its components, so what was typed is parsed but not kept and the
    // line's own price stays 0. priceText shows the calculated fields instead.
    if (itemIsKit(line)) {
        f.setAsMoney(Money());
        return;
    }
    const QString code = text(line, "Taxable");
    Money price;
    if (flag(tblOE_, "TAXINCL") && !code.trimmed().isEmpty()) {
        const double r = TaxRate(code);
        // The tax is taken out of the typed price and the cents lost by rounding are kept in
        // Rounding. At 10 percent, 10.00 typed gives 9.0909, stored as 9.09; with tax that is
        // 9.999, so Rounding becomes -0.001. Subtracting it on display gives the 10.00 the user
        // typed.
        price = lineRound2(v.toDouble() / (r + 100) * 100);
        line[QStringLiteral("Rounding")].setAsMoney(price.multipliedBy(r / 100 + 1) - v);
    } else {
        price = RoundTo2DP(v);
        // Removes the remainder of an earlier tax-inclusive entry, which does not belong to this
        // price.
        line[QStringLiteral("Rounding")].clear();
    }
    // The typed price is for one display unit and the stored one for one stock unit: 24.00 with a
    // factor of 12 is stored as 2.00.
    f.setAsMoney(lineRound2(price.toDouble() / DivideOK(number(line, "DspFactor"))));
}

// Turns the stored price back into what the user typed: tax is added, the kept remainder taken
// off, and the result brought to one display unit. Kit lines show a calculated field, since their
// own price is 0.
QString TdmNewInv::priceText(const db::Field &f)
{
    db::DataSet &line = f.dataSet();
    const bool taxInclusive = flag(tblOE_, "TAXINCL");
    Money shown;
    if (itemIsKit(line)) {
        shown = taxInclusive ? money(line, "KitPriceInc") : money(line, "CalcPrice");
    } else {
        shown = f.asMoney();
        const QString code = text(line, "Taxable");
        // With a tax code that is not known, the price is shown without tax even on a
        // tax-inclusive document.
        if (taxInclusive && TaxCodeKnown(code))
            shown = shown.multipliedBy(1 + TaxRate(code) / 100) - Money::fromDouble(number(line, "Rounding"));
        shown = lineRound2(shown.toDouble() * (line[QStringLiteral("DspFactor")].isNull() ? 1.0 : number(line, "DspFactor")));
    }
    return db::formatValue(db::FieldType::Money, QVariant::fromValue(shown),
                           editing(line) ? sys_.GetPriceFormat() : sys_.GetPriceDisplayFormat());
}

// Works the amount out from quantity and price and ignores the value of the field passed in,
// except for kits. The remainder is taken off each unit before multiplying: 100 units at 9.09 with
// 10 percent tax and a remainder of -0.001 show 1000.00, where 9.999 a unit would show 999.90.
QString TdmNewInv::extendText(const db::Field &f)
{
    db::DataSet &line = f.dataSet();
    Money shown;
    if (itemIsKit(line)) {
        shown = flag(tblOE_, "TAXINCL") ? money(line, "KitExtendInc") : money(line, "ExtendCalc");
    } else {
        const double q = lineQty(line);
        const QString code = text(line, "Taxable");
        Money unit = money(line, "Price");
        if (flag(tblOE_, "TAXINCL") && TaxCodeKnown(code))
            unit = unit.multipliedBy(1 + TaxRate(code) / 100) - Money::fromDouble(number(line, "Rounding"));
        shown = lineRound2(q * unit.toDouble());
    }
    return db::formatValue(db::FieldType::Money, QVariant::fromValue(shown), sys_.GetPriceDisplayFormat());
}

QString TdmNewInv::costWithTaxText(const db::Field &f)
{
    db::DataSet &line = f.dataSet();
    Money v = f.asMoney();
    const bool salesCost = f.name().compare(QLatin1String("SalesCost"), Qt::CaseInsensitive) == 0;
    // On tax-inclusive documents costs are shown with tax; the stored cost does not change.
    // SalesCost uses the line's selling tax code, the other costs the buying code, and EXCLCOST
    // keeps those others without tax.
    if (flag(tblOE_, "TAXINCL") && (salesCost || !sysFlag(sys_, "EXCLCOST"))) {
        QString code = salesCost ? text(line, "Taxable") : text(line, "TaxableBuy");
        // A line without a buying tax code falls back on the one of its item.
        if (!salesCost && code.trimmed().isEmpty() && locateItem(text(line, "Item")))
            code = text(tblItem_, "TaxableBuy");
        v = RoundTo2DP(v.multipliedBy(1 + TaxRate(code) / 100));
    }
    // DispCost is the one cost shown per display unit, so the factor is applied to it alone.
    if (f.name().compare(QLatin1String("DispCost"), Qt::CaseInsensitive) == 0)
        v = lineRound2(v.toDouble() * (line[QStringLiteral("DspFactor")].isNull() ? 1.0 : number(line, "DspFactor")));
    return db::formatValue(db::FieldType::Money, QVariant::fromValue(v),
                           editing(line) ? sys_.GetPriceFormat() : sys_.GetPriceDisplayFormat());
}

void TdmNewInv::costChanged(db::Field &f)
{
    db::DataSet &line = f.dataSet();
    // In these two states a cost changed on the line is also written to the item, together with
    // the line's SalesCost. The write happens as the field changes, ahead of the line's own save.
    // Stock items are left out.
    const QString status = text(line, "POStatus");
    if (status != QLatin1String("Z") && status != QLatin1String("R"))
        return;
    if (IsStockItem(itemTypeOf(text(line, "Item"))))
        return;
    sys_.MainCon()->execute(QStringLiteral("UPDATE ITEM SET COST = :C, BUFFCOST = :B WHERE ITEM = :I"),
                            {{QStringLiteral("C"), QVariant::fromValue(f.asMoney())},
                             {QStringLiteral("B"), QVariant::fromValue(money(line, "SalesCost"))},
                             {QStringLiteral("I"), RightJustify(text(line, "Item"), 15)}});
    // The update went past tblItem_ by SQL, so its rows are read again before other code takes a
    // cost from them.
    tblItem_.refresh();
}

// The handlers of wireLineRules do the rest: beforeInsert remembers the last quantity and
// onNewRecord fills the document key, line number and list place.
void TdmNewInv::AppendLine()
{
    qryOEDet_.append();
}

// Puts the kit questions to the user before the save and gives false when they are not answered. A
// line that gets no new components has nothing to ask, and answers left from an earlier line are
// dropped.
bool TdmNewInv::askLineQuestions()
{
    db::DataSet &line = qryOEDet_;
    if (!lineGetsNewComponents(line)) {
        kitAnswers_.reset();
        return true;
    }
    return askKitComponents(text(line, "Item"));
}

void TdmNewInv::PostLine()
{
    if (!editing(qryOEDet_))
        return;
    // Comes before the questions, so a document refused here does not cost the user any answers.
    refusePostedAsRead();
    // The user is asked first: no unit of work waits for an answer.
    if (!askLineQuestions())
        throw db::SilentAbort();
    // Runs after the answers and before the transaction opens, so a listener that takes time or
    // shows something does not hold locks.
    if (onLineAsked)
        onLineAsked();
    // The line, its stock, its components and the totals are stored together.
    try {
        db::Transaction tx(*sys_.MainCon());
        // A line whose save stores the header's totals holds the document
        // unposted there (storeHeaderTotals); any other takes the hold first.
        if (FSuppressTotals || tblOE_.state() != db::DataSetState::Edit)
            checkUnposted();
        // Stays in force until the commit, covering the post and the handlers it sets off,
        // lineBeforePost and lineAfterPost among them.
        const TUnpostedHold held(unpostedHolds_);
        qryOEDet_.post();
        tx.commit();
    } catch (...) {
        // The transaction object is gone by the time this runs, so the refresh reads the data
        // without the failed save. A line still being edited is not refreshed, which keeps the
        // user's entries for another try.
        if (!editing(qryOEDet_))
            qryOEDet_.refresh();
        tblItem_.refresh();
        throw;
    }
    kitAnswers_.reset();
}

void TdmNewInv::lineBeforePost(db::DataSet &line)
{
    // A post outside the module's own units is checked here.
    checkUnposted();
    // Means that the cuts have not been counted in this save. A quiet save returns before the
    // count, and lineAfterPost then updates the cuts' item to be sure; a counted 0 lets it skip
    // that statement.
    lineCuts_ = -1;
    // Only the line's own insert follows among the document's rows: the
    // list place after it needs no read.
    const auto placesAfter = qScopeGuard([&] {
        // Runs on every way out, exceptions included. The places stay known only for a new line
        // with no write to the document's rows since they were read.
        placesHold_ = placesHold_ && line.state() == db::DataSetState::Insert
            && !sys_.MainCon()->changedSince(linePlaces_.step, {QStringLiteral("OEDET")});
    });
    const bool kit = itemIsKit(line);
    const auto extendNow = [&] { return lineAmountBeforeTax(line); };
    // Gathers every empty field before refusing, so the user gets one message with the whole list
    // instead of one field per attempt.
    QList<int> missing;
    if (text(line, "Item").trimmed().isEmpty())
        missing << 139;
    if (text(line, "Desc").trimmed().isEmpty())
        missing << 162;
    if (qFuzzyIsNull(lineQty(line)))
        missing << 302;
    if (missing.isEmpty()) {
        // A quiet save asks for item, description and quantity and sets Extend, and skips the
        // cost, the cuts and the stock update. With one of the three missing it goes on to the
        // refusal below like an ordinary save.
        if (FQuietLinePost) {
            if (!kit)
                line[QStringLiteral("Extend")].setAsMoney(extendNow());
            return;
        }
        // An empty cost is looked up before it is called missing. Kits are left out, here and
        // below, since their cost does not stand on this line.
        if (!kit)
            line[QStringLiteral("Cost")].setAsMoney(!money(line, "Cost").isZero() ? money(line, "Cost") : GetItemCost());
    }
    if (!kit && money(line, "Cost").isZero())
        missing << 316;
    if (!missing.isEmpty())
        throw EZarnException(6009, {}, {requiredListText(requiredList(missing))});
    // Must follow the cost lookup, so that a SalesCost of zero takes over the final cost.
    if (!kit && money(line, "SalesCost").isZero())
        line[QStringLiteral("SalesCost")].setAsMoney(money(line, "Cost"));
    // Besides showing the total, this reads the cuts from the table and sets the lineCutSum_ used
    // next and the lineCuts_ used after the post.
    ShowCutTotal();
    const double cuts = lineCutSum_;
    // A line that has cuts must be cut up completely, compared at two decimals; one without cuts
    // is not tested. The sign is dropped because credit note quantities are negative: cuts of 4.5
    // and 5.5 match -10, while cuts of 9.99 against 10 are refused.
    if (!qFuzzyIsNull(cuts) && !qFuzzyCompare(RoundTo2DP(cuts), RoundTo2DP(std::abs(lineQty(line))))) {
        editor_.FocusLineColumn(lineQtyField());
        throw EZarnException(6409, {}, {db::formatValue(db::FieldType::Double, cuts, sys_.GetQtyDisplayFormat())});
    }
    // Placed after the last refusal of this method, so a line turned away by the checks above
    // never gets this far.
    UpdateLineOnHand(false);
    if (!kit)
        line[QStringLiteral("Extend")].setAsMoney(extendNow());
    FSplitting = false;
    // Tests for null and not for zero, so an RRP deliberately set to 0 is kept.
    if (line[QStringLiteral("RRP")].isNull())
        line[QStringLiteral("RRP")].setAsMoney(money(line, "Price"));
}

// Writes the first note of a line from the item's comments and, if the item is in a sale, the
// sale's name and dates. It works from the stored keys of the line, so it runs after the post.
void TdmNewInv::extendedDescription(db::DataSet &line)
{
    if (!sysFlag(sys_, "EXTNDDESC") || !locateItem(text(line, "Item")))
        return;
    db::Connection &con = *sys_.MainCon();
    const db::Params key{{QStringLiteral("N"), text(line, "Number")},
                         {QStringLiteral("T"), text(line, "Type")},
                         {QStringLiteral("R"), number(line, "RecordNo")}};
    // A line that already has a note is left alone; otherwise saving it again would add a second
    // one beside what the user may have written.
    if (con.scalar(QStringLiteral("SELECT COUNT(*) FROM OEDTNote WHERE Number = :N AND Type = :T AND ParentRec = :R"), key)
            .toInt())
        return;
    QString note;
    bool haveNote = false;
    if (!tblItem_[QStringLiteral("COMMENTS")].isNull()) {
        note = text(tblItem_, "COMMENTS");
        haveNote = true;
    }
    const QString item = text(line, "Item");
    if (qrySales_.isActive() && qrySales_.locate(QStringLiteral("ITEM"), {item}, db::LocateOptions{true, false})) {
        const QString fmt = db::shortDateFormat();
        // The line break separates the sale text from the comments, so it is left out when there
        // are no comments.
        if (haveNote)
            note += QStringLiteral("\r\n");
        note += QStringLiteral("Part of the Sale : '") + text(qrySales_, "SALEDESC").trimmed() + QStringLiteral("' running between ")
                + qrySales_[QStringLiteral("STARTDT")].asDate().toString(fmt) + QStringLiteral(" and ")
                + qrySales_[QStringLiteral("ENDDT")].asDate().toString(fmt);
        haveNote = true;
    }
    if (!haveNote)
        return;
    db::Params row = key;
    row.insert(QStringLiteral("I"), item);
    row.insert(QStringLiteral("Notes"), note);
    con.execute(QStringLiteral("INSERT INTO OEDTNote (Type, Number, Item, ParentRec, Notes) VALUES (:T, :N, :I, :R, :Notes)"),
                row);
}

void TdmNewInv::lineAfterPost(db::DataSet &line)
{
    db::Connection &con = *sys_.MainCon();
    // Right after the line's own insert: the highest list place with it.
    const bool placesKnown = std::exchange(placesHold_, false);
    const int listOrderWithLine = std::max(linePlaces_.listOrder, line[QStringLiteral("ListOrder")].asInteger());
    // Taken before the note and kit work below, so that rows written by those steps count as later
    // changes and force the list places to be read again.
    const quint64 stepWithLine = con.changeStep();
    extendedDescription(line);
    kitEditsAfterPost(line);
    kitAfterPost(line);
    // The stored header follows the stored lines in the line's unit of work.
    if (!FSuppressTotals) {
        // Follows the kit work, so the totals and the stored header include the components as they
        // now stand.
        lineTotalsAfterPost(line);
        storeHeaderTotals();
    }
    const QVariant recordNo = line[QStringLiteral("RecordNo")].value();
    const db::Params key{{QStringLiteral("N"), text(line, "Number")},
                         {QStringLiteral("T"), text(line, "Type")},
                         {QStringLiteral("R"), recordNo},
                         {QStringLiteral("I"), text(line, "Item")}};
    // The cuts follow the line's item; a line whose save found none has none.
    if (std::exchange(lineCuts_, -1) != 0)
        con.execute(QStringLiteral("UPDATE ItemCuts SET Item = :I WHERE Number = :N AND Type = :T AND ParentRec = :R "
                                   "AND (Item IS NULL OR Item <> :I)"),
                    key);
    if (placesKnown && !con.changedSince(stepWithLine, {QStringLiteral("OEDET")})) {
        maxListOrder_ = listOrderWithLine;
        linePlaces_.recordNo = std::max(linePlaces_.recordNo, number(line, "RecordNo"));
        linePlaces_.listOrder = listOrderWithLine;
        linePlaces_.step = con.changeStep();
        linePlaces_.kept = tblOE_.state() == db::DataSetState::Edit;
    } else {
        // Kit work has added or changed rows, or the line was not new, so the highest place is
        // read from the table.
        maxListOrder_ = GetMaxListOrder();
    }
    if (FInsertBefore) {
        // Cleared before the updates, so a failure there does not move the next saved line as
        // well.
        FInsertBefore = false;
        const db::Params p{{QStringLiteral("N"), text(line, "Number")},
                           {QStringLiteral("T"), text(line, "Type")},
                           {QStringLiteral("O"), FInsertBeforeOrder},
                           {QStringLiteral("R"), recordNo}};
        // The line was stored at the end and is now moved to its place; both updates succeed or
        // neither does. With lines at 1, 2 and 3 and the new one at 4, inserting before 2 first
        // moves 2 and 3 to 3 and 4, then puts the new line at 2. The highest place is still 4.
        db::Transaction tx(con);
        // Kit components stand at their kit's place and move with it.
        con.execute(QStringLiteral("UPDATE OEDet SET ListOrder = ListOrder + 1 WHERE Number = :N AND Type = :T "
                                   "AND ListOrder >= :O AND RecordNo <> :R AND (ParentRec IS NULL OR ParentRec <> :R)"),
                    p);
        con.execute(QStringLiteral("UPDATE OEDet SET ListOrder = :O WHERE Number = :N AND Type = :T "
                                   "AND (RecordNo = :R OR ParentRec = :R)"),
                    p);
        tx.commit();
    }
}

// ---- cuts ------------------------------------------------------------------------

void TdmNewInv::readLineCuts()
{
    // Sets count and sum together. Both are 0 when there is no line or it has no number yet; a sum
    // over no cuts is null and also becomes 0.
    lineCuts_ = 0;
    lineCutSum_ = 0;
    if (qryOEDet_.isEmpty() || qryOEDet_[QStringLiteral("RecordNo")].isNull())
        return;
    const QVariantList cuts = sys_.MainCon()->row(
        QStringLiteral("SELECT COUNT(*), SUM(Quantity) FROM ItemCuts WHERE Number = :N AND Type = :T AND ParentRec = :R"),
        {{QStringLiteral("N"), text(qryOEDet_, "Number")},
         {QStringLiteral("T"), text(qryOEDet_, "Type")},
         {QStringLiteral("R"), number(qryOEDet_, "RecordNo")}});
    lineCuts_ = cuts.value(0).toInt();
    lineCutSum_ = cuts.value(1).toDouble();
}

// Reads the table on every call and replaces lineCuts_ and lineCutSum_ as it goes, so it reflects
// cuts that are stored, not one still being typed.
double TdmNewInv::cutTotal()
{
    readLineCuts();
    return lineCutSum_;
}

void TdmNewInv::ShowCutTotal()
{
    // The text is more than display: cutBeforeInsert reads it back to decide whether another cut
    // may be started.
    editor_.SetCutTotalText(db::formatValue(db::FieldType::Double, cutTotal(), sys_.GetQtyDisplayFormat()));
}

void TdmNewInv::wireCutRules()
{
    db::Query &c = qryItemCuts_;
    c.addCalculatedField(QStringLiteral("HasTrack"), db::FieldType::Boolean);
    c.onCalcFields = [this](db::DataSet &ds) {
        ds[QStringLiteral("HasTrack")].setAsBoolean(tblTracks_.isActive() && tblTracks_.findKey({number(ds, "CutID")}));
    };
    c.onNewRecord = [this](db::DataSet &ds) { cutNewRecord(ds); };
    c.beforeInsert = [this](db::DataSet &ds) { cutBeforeInsert(ds); };
    // Remembers what this cut already adds to the stored total, so cutBeforePost can leave it out
    // when it works out the new total.
    c.beforeEdit = [this](db::DataSet &ds) { FOldCutQty = number(ds, "Quantity"); };
    c.beforePost = [this](db::DataSet &ds) { cutBeforePost(ds); };
    c.afterPost = [this](db::DataSet &ds) {
        // The total is brought up to date before further copies are posted; each copy comes
        // through here again and updates it in turn.
        ShowCutTotal();
        cutAfterInsert(ds);
    };
    c.afterDelete = [this](db::DataSet &) { ShowCutTotal(); };
    c.beforeDelete = [this](db::DataSet &ds) { cutBeforeDelete(ds); };
    c.afterOpen = [](db::DataSet &ds) {
        ds[QStringLiteral("Quantity")].onSetText = [](db::Field &f, const QString &t) { f.setAsFloat(TypedLineQuantity(t)); };
    };
}

void TdmNewInv::cutNewRecord(db::DataSet &ds)
{
    ds[QStringLiteral("CutID")].setAsFloat(TSysNumbers(sys_).NextCutNumber());
    const QString item = text(qryOEDet_, "Item");
    ds[QStringLiteral("Type")].setAsString(text(qryOEDet_, "Type"));
    ds[QStringLiteral("Number")].setAsString(text(qryOEDet_, "Number"));
    ds[QStringLiteral("Item")].setAsString(item);
    ds[QStringLiteral("ParentRec")].setAsFloat(number(qryOEDet_, "RecordNo"));
    ds[QStringLiteral("Quantity")].setAsFloat(0);
    QString vendor;
    if (locateItem(item)) {
        vendor = text(tblItem_, "VENDOR");
        // A purchase vendor on the line takes precedence over the item's own. If the item cannot
        // be found, the vendor stays blank.
        const QString poVendor = text(qryOEDet_, "POVendor");
        if (!poVendor.trimmed().isEmpty() && poVendor != vendor)
            vendor = poVendor;
    }
    ds[QStringLiteral("Vendor")].setAsString(vendor);
}

void TdmNewInv::cutBeforeInsert(db::DataSet &)
{
    const double shown = parseNumber(editor_.CutTotalText().isEmpty() ? QStringLiteral("0") : editor_.CutTotalText());
    // Once the cuts shown add up to the line's quantity, a new cut is dropped without a message.
    // Copies skip this test. The 1 is added to both sides because qFuzzyCompare is unreliable when
    // a value is close to zero.
    if (!FCutCopying && qFuzzyCompare(1 + shown, 1 + lineQty(qryOEDet_)))
        throw db::SilentAbort();
    // A new cut adds nothing to the stored total yet; a value left from an earlier edit would
    // distort the sums in cutBeforePost.
    FOldCutQty = 0;
}

void TdmNewInv::cutBeforePost(db::DataSet &ds)
{
    if (!editing(ds))
        return;
    if (text(ds, "LocnDesc").trimmed().isEmpty())
        ds[QStringLiteral("LocnDesc")].setAsString(QStringLiteral("Unassigned"));
    double qty = number(ds, "Quantity");
    if (qty < 0)
        throw db::SilentAbort();
    const double line = lineQty(qryOEDet_);
    // The stored total still includes the old quantity of a cut being edited, which is why
    // FOldCutQty is added back below.
    const double total = cutTotal();
    if (qFuzzyIsNull(qty)) {
        if (!ui::confirm(5247, LoadZarnResString(5247))) {
            editor_.FocusCutColumn(QStringLiteral("Quantity"));
            throw db::SilentAbort();
        }
        // A zero quantity becomes whatever is left of the line once the user agrees. With a line
        // of 10 and cuts of 4 and 3, setting the 3 to zero gives 10 - 7 + 3 = 6.
        qty = line - total + FOldCutQty;
        ds[QStringLiteral("Quantity")].setAsFloat(qty);
    }
    const double newTotal = total + qty - FOldCutQty;
    // The cuts may not add up to more than the line. SameAmount lets a difference that is mere
    // rounding through.
    if (newTotal > line && !SameAmount(line, newTotal))
        throw EZarnException(6413);
    if (!FCutCopying) {
        // Asks with the quantity still uncut and the size of this cut. The answer is only noted
        // here; the copies are made in cutAfterInsert, once this cut is stored. A copy does not
        // ask again.
        FCutCopies = AskDuplicateCuts(Money::fromDouble(line - newTotal), Money::fromDouble(qty));
        if (FCutCopies > 0) {
            FCutCopyPending = true;
            FCutCopyQty = qty;
            FCutCopyLocnDesc = text(ds, "LocnDesc");
        }
    }
}

// The further copies of a cut the user asked for, each posted in turn.
void TdmNewInv::cutAfterInsert(db::DataSet &ds)
{
    if (!FCutCopyPending)
        return;
    // Cleared before the loop, because each copy posted there calls this method again and would
    // otherwise start its own round of copies.
    FCutCopyPending = false;
    FCutCopying = true;
    try {
        // Starts at 1 because the number asked for includes the cut just posted: an answer of 3
        // adds two more. Each copy passes cutBeforePost, so the limit of the line holds for them
        // too.
        for (int i = 1; i < FCutCopies; ++i) {
            ds.append();
            ds[QStringLiteral("Quantity")].setAsFloat(FCutCopyQty);
            ds[QStringLiteral("LocnDesc")].setAsString(FCutCopyLocnDesc);
            ds.post();
        }
    } catch (...) {
        FCutCopying = false;
        throw;
    }
    FCutCopying = false;
}

void TdmNewInv::cutBeforeDelete(db::DataSet &ds)
{
    // Code that removes cuts itself sets one of these flags, and the user is not asked about each
    // one.
    if (FNoQtyCheck || cutAllDeleting_)
        return;
    // The Ignore button is relabelled to offer deleting every cut of the line. Yes lets the
    // dataset go on with its own delete; the other answers end in the abort below.
    const ui::Button answer = ui::prompter().message(
        ui::MessageKind::Confirm, 5002, LoadZarnResString(5002, {351}),
        ui::Button::Yes | ui::Button::No | ui::Button::Ignore, {{ui::Button::Ignore, QStringLiteral("&All")}});
    if (answer == ui::Button::Yes)
        return;
    if (answer == ui::Button::Ignore) {
        sys_.MainCon()->execute(QStringLiteral("DELETE FROM ItemCuts WHERE Number = :N AND Type = :T AND ParentRec = :R"),
                                {{QStringLiteral("N"), text(ds, "Number")},
                                 {QStringLiteral("T"), text(ds, "Type")},
                                 {QStringLiteral("R"), number(ds, "ParentRec")}});
        // The rows were removed by SQL, and the dataset is still in the middle of its delete. The
        // refresh is therefore queued until control returns to the event loop, after the abort has
        // ended that delete.
        QMetaObject::invokeMethod(this, [this] {
            qryItemCuts_.refresh();
            ShowCutTotal();
        }, Qt::QueuedConnection);
    }
    throw db::SilentAbort();
}

// ---- kit components, notes, areas and specials --------------------------------

void TdmNewInv::wireOtherRules()
{
    tblOEDtKits_.onNewRecord = [this](db::DataSet &ds) {
        ds[QStringLiteral("Type")].setAsString(text(qryOEDet_, "Type"));
        ds[QStringLiteral("Number")].setAsString(text(qryOEDet_, "Number"));
        ds[QStringLiteral("ParentRec")].setAsFloat(number(qryOEDet_, "RecordNo"));
        ds[QStringLiteral("OnSale")].setAsBoolean(false);
        ds[QStringLiteral("QGConfirm")].setAsBoolean(false);
        // Components are numbered within the same document as ordinary lines, which is why
        // readLinePlaces counts them too.
        ds[QStringLiteral("RecordNo")].setAsFloat(
            TSysNumbers(sys_).NextLineRecordNo(text(qryOEDet_, "Type"), text(qryOEDet_, "Number")));
    };
    tblOEDtKits_.beforePost = [this](db::DataSet &) { checkUnposted(); };
    tblOEDtKits_.afterPost = [this](db::DataSet &ds) {
        // A component saved with number 0 takes its row position as its number. That second post
        // brings the handler back here, and the flag stops it; the flag is also lowered on
        // failure, or later components would keep their 0.
        if (kitRenumbering_ || !qFuzzyIsNull(number(ds, "RecordNo")))
            return;
        kitRenumbering_ = true;
        try {
            ds.edit();
            ds[QStringLiteral("RecordNo")].setAsFloat(double(ds.recordNumber()));
            ds.post();
        } catch (...) {
            kitRenumbering_ = false;
            throw;
        }
        kitRenumbering_ = false;
    };
    tblOEDTNote_.beforeInsert = [this](db::DataSet &) {
        // The note refers to the line by its number, so the line is stored first. If the line is
        // refused, the exception also stops the note from being started.
        if (editing(qryOEDet_))
            qryOEDet_.post();
    };
    tblOEDTNote_.onNewRecord = [this](db::DataSet &ds) {
        ds[QStringLiteral("Type")].setAsString(text(tblOE_, "TYPE"));
        ds[QStringLiteral("Number")].setAsString(text(tblOE_, "NUMBER"));
        ds[QStringLiteral("Item")].setAsString(text(qryOEDet_, "Item"));
        ds[QStringLiteral("ParentRec")].setAsFloat(number(qryOEDet_, "RecordNo"));
    };
    tblOENote_.onNewRecord = [this](db::DataSet &ds) {
        ds[QStringLiteral("TYPE")].setAsString(text(tblOE_, "TYPE"));
        ds[QStringLiteral("NUMBER")].setAsString(text(tblOE_, "NUMBER"));
    };
    tblArea_.afterOpen = [this](db::DataSet &ds) { areaAfterOpen(ds); };
    tblArea_.onNewRecord = [](db::DataSet &ds) {
        // A marker for an area that has no code yet; afterPost exchanges it for the row's
        // position.
        ds[QStringLiteral("CODE")].setAsFloat(-1);
        // The field may be absent from the table, so it is looked up and set only when found.
        if (db::Field *base = ds.findField(QStringLiteral("BASETYPE")))
            base->setAsBoolean(false);
    };
    tblArea_.afterPost = [this](db::DataSet &ds) {
        // Gives a new area its code: one posted with -1 that stands as row 5 is posted again with
        // 5. The flag keeps that second post, and the insert in areaAfterOpen, from being
        // renumbered.
        if (areaReposting_ || !qFuzzyCompare(number(ds, "CODE"), -1.0))
            return;
        areaReposting_ = true;
        try {
            ds.edit();
            ds[QStringLiteral("CODE")].setAsFloat(double(ds.recordNumber()));
            ds.post();
        } catch (...) {
            areaReposting_ = false;
            throw;
        }
        areaReposting_ = false;
    };
    tblArea_.beforeDelete = [this](db::DataSet &ds) { areaBeforeDelete(ds); };
    qrySales_.beforeOpen = [this](db::DataSet &ds) {
        auto &q = static_cast<db::Query &>(ds);
        // Set before each opening, so a query opened again on another day uses that day's date.
        const QDate today = Today();
        q.setParam(QStringLiteral("START"), today);
        q.setParam(QStringLiteral("END"), today);
    };
}

void TdmNewInv::areaAfterOpen(db::DataSet &ds)
{
    // Makes sure that area 0 exists, since areaBeforeDelete moves documents to it. The code is set
    // after the insert has begun, because onNewRecord has by then put -1 there.
    if (ds.locate(QStringLiteral("CODE"), {0.0}))
        return;
    areaReposting_ = true;
    try {
        ds.insert();
        ds[QStringLiteral("CODE")].setAsFloat(0);
        ds[QStringLiteral("DESC")].setAsString(QStringLiteral("UnAssigned"));
        ds.post();
    } catch (...) {
        areaReposting_ = false;
        throw;
    }
    areaReposting_ = false;
}

void TdmNewInv::areaBeforeDelete(db::DataSet &ds)
{
    // The right is tested before the question, so a user without it is not asked to confirm
    // something that will be refused.
    if (main_.AccessLevel() != QLatin1Char('9'))
        throw EZarnException(6311);
    if (!ui::confirm(5002, LoadZarnResString(5002, {97})))
        throw db::SilentAbort();
    const double code = number(ds, "CODE");
    // Area 0 cannot be removed, because it is where the documents of deleted areas go.
    if (qFuzzyIsNull(code))
        throw EZarnException(5260);
    // Runs before the area's row is deleted, so its documents do not refer to a code that no
    // longer exists.
    sys_.MainCon()->execute(QStringLiteral("UPDATE OE SET Area = 0 WHERE Area = :A"), {{QStringLiteral("A"), code}});
}

} // namespace zarn::orders

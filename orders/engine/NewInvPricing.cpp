// Line pricing and costing: price and cost levels, specials, cost plus, the
// floor price, the steps that run when a line's item or installer changes,
// and repricing from a new extended amount or a new document total.

#include "NewInvSupport.h"

#include "zarn/base/SmallDialogs.h"
#include "zarn/orders/OrderDialogs.h"

#include <cmath>

namespace zarn::orders {

namespace {

bool isLevel(QChar c)
{
    return c >= QLatin1Char('A') && c <= QLatin1Char('E');
}

QString column(const QString &group, QChar level)
{
    return group + level;
}

// Whole cents, rounded down: exact cents stay as they are.
Money downToCents(Money m)
{
    return RoundTo2DP(m - Money::fromRaw(50));
}

} // namespace

bool TdmNewInv::locateItem(const QString &item)
{
    if (item.trimmed().isEmpty())
        return false;
    if (tblItem_.state() == db::DataSetState::Browse && !tblItem_.eof()
        && text(tblItem_, "ITEM") == RightJustify(item, 15))
        return true;
    return tblItem_.findKey({RightJustify(item, 15)});
}

int TdmNewInv::itemTypeOf(const QString &item)
{
    return locateItem(item) ? tblItem_[QStringLiteral("TYPE")].asInteger() : -1;
}

bool TdmNewInv::itemIsKit(db::DataSet &line)
{
    return IsKit(itemTypeOf(text(line, "Item")));
}

QChar TdmNewInv::GetPriceLevel()
{
    // Asked several times for every line: read once for the document.
    keepLookUpsFor();
    const QVariantList *row = priceCodes_.find({text(tblOE_, "ID")});
    const QString code = row ? row->value(0).toString().trimmed() : QString();
    if (code.isEmpty() || !isLevel(code.at(0)))
        return QLatin1Char('A');
    return code.at(0);
}

QChar TdmNewInv::GetCostLevel(const QString &item, const QString &vendor)
{
    return costLevelOf(itemTypeOf(item), vendor);
}

QChar TdmNewInv::costLevelOf(int type, const QString &vendor)
{
    if (IsLabour(type) && !vendor.trimmed().isEmpty()) {
        // One read tells both whether the installer exists and its cost code.
        const QVariant code = sys_.MainCon()->scalar(QStringLiteral("SELECT COALESCE(COST_CODE, '') FROM VEND WHERE ID = :ID"),
                                                     {{QStringLiteral("ID"), RightJustify(vendor, 6)}});
        if (code.isValid()) {
            const QString c = code.toString().trimmed();
            return !c.isEmpty() && isLevel(c.at(0).toUpper()) ? c.at(0) : QLatin1Char('A');
        }
    }
    return GetPriceLevel();
}

Money TdmNewInv::itemLevel(const QString &group, QChar level)
{
    return tblItem_[column(group, level.toUpper())].asMoney();
}

Money TdmNewInv::specialLevel(const QString &group, QChar level)
{
    return qrySales_[column(group, level.toUpper())].asMoney();
}

Money TdmNewInv::GetItemCost()
{
    // From the document's item facts: the item's row is not moved to.
    return itemCostOf(lineItem(text(qryOEDet_, "Item")));
}

Money TdmNewInv::itemCostOf(const QVariantList *facts)
{
    if (!facts)
        return {};
    const int type = facts->value(liType).toInt();
    if (type == itRollStock || type == itShortEnd)
        return facts->value(liCost).value<Money>();
    const QChar level = costLevelOf(type, text(qryOEDet_, "ParentVend")).toUpper();
    if (level >= QLatin1Char('A') && level <= QLatin1Char('E'))
        return facts->value(liCostA + (level.unicode() - 'A')).value<Money>();
    return lineItemValue(*facts, ("COST_" + QString(level)).toLatin1().constData()).value<Money>();
}

// The special of the line's item among the specials running today.
bool TdmNewInv::lineOnSale()
{
    return qrySales_.isActive()
        && qrySales_.locate(QStringLiteral("ITEM"), {text(qryOEDet_, "Item")}, {.caseInsensitive = true});
}

Money TdmNewInv::CalcLinePrice()
{
    db::DataSet &line = qryOEDet_;
    const QString item = text(line, "Item");
    const QChar level = GetPriceLevel();
    const bool costPlus = flag(tblOE_, "UseCostPlus");
    const double p = costPlus ? number(tblOE_, "CostPlusPer") : sysNumber(sys_, "DEFCOSTMGN");
    const bool onSale = flag(line, "OnSale") && lineOnSale();
    Money result;
    if (costPlus || FSplitting) {
        const Money base = money(line, "SalesCost");
        switch (tblOE_[QStringLiteral("CostPlusType")].asInteger()) {
        case 0: result = base.multipliedBy(1 + p / 100); break;
        case 1:
            // A margin of 100 % cannot be priced: the item's base price is used.
            if (!qFuzzyIsNull(1 - p / 100) && p < 100)
                result = base.dividedBy(1 - p / 100);
            break;
        default: break;
        }
        if (onSale) {
            if (flag(qrySales_, "PricesAsValue")) {
                result = specialLevel(QStringLiteral("PRICE_"), level);
            } else {
                const Money d = Money::fromDouble(specialLevel(QStringLiteral("PER_"), level).toDouble() / 100);
                result = result - result.multipliedBy(d.toDouble());
            }
        }
    } else if (onSale) {
        result = specialLevel(QStringLiteral("PRICE_"), level);
    } else if (locateItem(item)) {
        result = itemLevel(QStringLiteral("PRICE_"), level);
    }
    if (result.isZero() && locateItem(item))
        result = money(tblItem_, "PRICE");
    return RoundTo2DP(result);
}

bool TdmNewInv::floorApplies()
{
    return !flag(tblOE_, "INTERNAL") && !sysFlag(sys_, "INVMARGIN") && !flag(tblOE_, "UseCostPlus") && !FSplitting
        && DocType() != dtCreditNote;
}

void TdmNewInv::SetPriceAndRRP(Money price, Money rrp)
{
    if (floorApplies() && locateItem(text(qryOEDet_, "Item"))) {
        const Money floor = money(tblItem_, "PRICE");
        price = std::max(price, floor);
        rrp = std::max(rrp, floor);
    }
    qryOEDet_[QStringLiteral("Price")].setAsMoney(price);
    qryOEDet_[QStringLiteral("RRP")].setAsMoney(rrp);
}

void TdmNewInv::validatePrice(db::Field &f)
{
    if (FQuietLinePost || f.isNull())
        return;
    CheckLineRange(f.asMoney().toDouble(), kLargestLineAmount, 345);
    if (f.asMoney() < Money())
        throw EZarnException(6013, {}, {QStringLiteral("0")});
    if (floorApplies() && editing(qryOEDet_) && locateItem(text(qryOEDet_, "Item"))
        && f.asMoney() < money(tblItem_, "PRICE"))
        throw EZarnException(6414);
}

void TdmNewInv::SetLineItem(const QString &typed)
{
    ensureEditing(qryOEDet_);
    qryOEDet_[QStringLiteral("Item")].setText(typed);
}

void TdmNewInv::itemChanged()
{
    db::DataSet &line = qryOEDet_;
    const QString item = text(line, "Item");
    if (!locateItem(item))
        return;
    const int type = tblItem_[QStringLiteral("TYPE")].asInteger();
    const bool taxInclusive = flag(tblOE_, "TAXINCL");
    if (sys_.MultiAcct() && text(tblOE_, "ENTITY").trimmed().isEmpty()) {
        ensureEditing(tblOE_);
        tblOE_[QStringLiteral("ENTITY")].setAsString(
            text(tblItem_, "REVACCT").mid(sys_.EntPos() - 1, sys_.EntLen()));
    }
    // The old kit's components go with the line's save, in its unit of work,
    // so that a cancelled edit leaves the kit whole.
    // A line not stored yet has none.
    if (!line[QStringLiteral("RecordNo")].isNull() && line.state() != db::DataSetState::Insert)
        kitComponentsGo_ = true;
    FPriceFromRules = true;
    const bool onSale = lineOnSale();
    line[QStringLiteral("OnSale")].setAsBoolean(onSale);
    if (onSale)
        line[QStringLiteral("SaleDate")].setAsDate(Today());
    if (!IsKit(type)) {
        if (!IsStock(type) && !IsStockItem(type) && !IsShortEnd(type)) {
            const QChar level = GetCostLevel(item, text(line, "ParentVend"));
            locateItem(item);
            line[QStringLiteral("Cost")].setAsMoney(onSale ? specialLevel(QStringLiteral("COST_"), level)
                                                           : itemLevel(QStringLiteral("COST_"), level));
            line[QStringLiteral("SalesCost")].setAsMoney(onSale ? specialLevel(QStringLiteral("BUFF_"), level)
                                                                : itemLevel(QStringLiteral("BUFFCOST_"), level));
        } else {
            line[QStringLiteral("SalesCost")].setAsMoney(money(tblItem_, "BUFFCOST"));
            line[QStringLiteral("Cost")].setAsMoney(money(tblItem_, "COST"));
        }
    }
    if (!FNoQtyCheck && flag(tblItem_, "USEXL")) {
        Money x = PickExcelPrice(text(tblItem_, "XLPRICELST"), item.trimmed(), text(tblItem_, "DESC").trimmed());
        locateItem(item);
        if (!x.isZero()) {
            const QString tax = text(tblItem_, "TAXABLE");
            if (taxInclusive)
                x = x.dividedBy(1 + TaxRate(tax) / 100);
            locateItem(item);
            SetPriceAndRRP(x, x);
            if (!flag(tblItem_, "POPUP")) {
                const Money cost = x.multipliedBy(1 - number(tblItem_, "XLDISCOUNT") / 100);
                line[QStringLiteral("Cost")].setAsMoney(cost);
                line[QStringLiteral("SalesCost")].setAsMoney(cost);
            }
            FPriceFromRules = false;
        }
    }
    locateItem(item);
    line[QStringLiteral("Taxable")].setAsString(text(tblItem_, "TAXABLE"));
    line[QStringLiteral("TaxableBuy")].setAsString(text(tblItem_, "TaxableBuy"));
    if (FPriceFromRules) {
        const Money price = CalcLinePrice();
        locateItem(item);
        SetPriceAndRRP(price, money(tblItem_, "PRICE_A"));
    }
    locateItem(item);
    line[QStringLiteral("Desc")].setAsString(text(tblItem_, "DESC"));
    if (flag(tblItem_, "POPUP"))
        askCostAtEntry(taxInclusive);
    itemWarnings();
    if (flag(tblOE_, "STOCKTRANS"))
        line[QStringLiteral("Price")].setAsMoney(money(line, "Cost"));
    if (taxInclusive)
        line[QStringLiteral("Rounding")].setAsFloat(CalcTaxRounding(text(line, "Taxable"), money(line, "Price")));
    else
        line[QStringLiteral("Rounding")].clear();
    locateItem(item);
    if (!FNoQtyCheck && flag(tblItem_, "REMINDER") && !text(tblItem_, "REMINDER_T").trimmed().isEmpty())
        ui::showMessage(ui::MessageKind::Info, 5363, ZarnFormat(LoadZarnResString(5363), {text(tblItem_, "REMINDER_T")}));
    locateItem(item);
    if (!FNoQtyCheck && locateItemClass(text(tblItem_, "CLASS")) && flag(tblItemClass_, "UseRRP")) {
        const int rrpType = tblItemClass_[QStringLiteral("RRPType")].asInteger();
        const double amt = number(tblItemClass_, "RRPAmt");
        if (rrpType == 0)
            line[QStringLiteral("Discount")].setAsFloat(amt);
        else if (rrpType == 1 && !money(line, "Price").isZero())
            line[QStringLiteral("Discount")].setAsFloat(RoundToXDP(amt / money(line, "Price").toDouble() * 100, 4));
    }
    locateItem(item);
    line[QStringLiteral("DspUnitOfM")].setAsString(text(tblItem_, "UOFMSALES"));
}

void TdmNewInv::askCostAtEntry(bool taxInclusive)
{
    db::DataSet &line = qryOEDet_;
    const QString item = text(line, "Item");
    const QString code = text(line, "Taxable");
    const bool withTax = taxInclusive && !sysFlag(sys_, "EXCLCOST") && TaxCodeKnown(code);
    const double rate = TaxRate(code);
    locateItem(item);
    Money proposed = main_.UseTrueCosts() ? money(tblItem_, "COST") : money(tblItem_, "BUFFCOST");
    if (withTax)
        proposed = proposed.multipliedBy(1 + rate / 100);
    const QString caption = ZarnFormat(LoadZarnResString(5234), {item.trimmed(), text(tblItem_, "DESC").trimmed()});
    for (;;) {
        const auto answer = ui::prompter().inputText(5235, caption, LoadZarnResString(5235),
                                                     db::formatValue(db::FieldType::Money, QVariant::fromValue(proposed),
                                                                     sys_.GetPriceFormat()));
        if (!answer)
            return;
        const auto v = db::typedMoney(*answer);
        if (!v)
            continue;
        if (*v < Money()) {
            ui::showMessage(ui::MessageKind::Error, 6406, LoadZarnResString(6406));
            continue;
        }
        const Money cost = withTax ? v->dividedBy(1 + rate / 100) : *v;
        line[QStringLiteral("Cost")].setAsMoney(cost);
        line[QStringLiteral("SalesCost")].setAsMoney(cost);
        return;
    }
}

void TdmNewInv::itemWarnings()
{
    const QString item = text(qryOEDet_, "Item");
    locateItem(item);
    const double reserved = number(tblItem_, "RESERVED");
    const QString qtyFmt = sys_.GetQtyDisplayFormat();
    if (!qFuzzyIsNull(reserved)) {
        db::Query r(sys_.MainCon(), QStringLiteral("SELECT * FROM IPReserve WHERE ITEM = :I"));
        r.setParam(QStringLiteral("I"), RightJustify(item, 15));
        r.open();
        if (r.isEmpty()) {
            ui::showMessage(ui::MessageKind::Info, 5236,
                            ZarnFormat(LoadZarnResString(5236),
                                       {item.trimmed(), db::formatValue(db::FieldType::Double, reserved, qtyFmt)}));
        } else {
            const QString dateFmt = db::shortDateFormat();
            for (r.first(); !r.eof(); r.next())
                ui::showMessage(ui::MessageKind::Info, 5237,
                                ZarnFormat(LoadZarnResString(5237),
                                           {item.trimmed(), db::formatValue(db::FieldType::Double, number(r, "QUANTITY"), qtyFmt),
                                            text(r, "UserName"), r[QStringLiteral("RESDATE")].asDate().toString(dateFmt),
                                            r[QStringLiteral("EXPIRYDATE")].asDate().toString(dateFmt), text(r, "NOTES")}));
        }
    }
    const TDocType kind = DocType();
    const int type = itemTypeOf(item);
    if ((kind == dtQuote || kind == dtGroupQuote) && (type == itRollStock || type == itSample || type == itShortEnd))
        ui::showMessage(ui::MessageKind::Warning, 5238, LoadZarnResString(5238));
}

void TdmNewInv::SetLineInstaller(const QString &typed)
{
    ensureEditing(qryOEDet_);
    qryOEDet_[QStringLiteral("ParentVend")].setText(typed);
}

void TdmNewInv::ChangeExtended()
{
    db::DataSet &line = qryOEDet_;
    if (line.isEmpty() || itemIsKit(line))
        return;
    const double q = lineQty(line);
    const QString code = text(line, "Taxable");
    const bool withTax = flag(tblOE_, "TAXINCL") && TaxCodeKnown(code);
    const double rate = TaxRate(code);
    Money current = RoundTo2DP(money(line, "Price").multipliedBy(q));
    if (withTax)
        current = RoundTo2DP((money(line, "Price").multipliedBy(1 + rate / 100) - Money::fromDouble(number(line, "Rounding")))
                                 .multipliedBy(q));
    Money answer = current < Money() ? -current : current;
    if (!InputCurrency(QStringLiteral("Enter new Extended"), QStringLiteral("Extended"), answer, true, false))
        return;
    const Money amount = RoundTo2DP(answer);
    Money unit = amount.dividedBy(DivideOK(q));
    if (unit < Money())
        unit = -unit;
    ensureEditing(line);
    if (withTax) {
        const Money price = unit.dividedBy(1 + rate / 100);
        line[QStringLiteral("Price")].setAsMoney(price);
        line[QStringLiteral("Rounding")].setAsFloat((price.multipliedBy(1 + rate / 100) - unit).toDouble());
    } else {
        line[QStringLiteral("Price")].setAsMoney(unit);
    }
}

void TdmNewInv::RepriceToTotal(Money oldTotal, Money newTotal)
{
    if (tblOE_.isReadOnly() || !editing(tblOE_))
        return;
    refusePostedAsRead();
    const double f = newTotal.toDouble() / (oldTotal.isZero() ? 1.0 : oldTotal.toDouble());
    const bool taxInclusive = flag(tblOE_, "TAXINCL");
    const db::Bookmark current = qryOEDet_.bookmark();
    FQuietLinePost = true;
    calcOff_ = true;
    qint64 highest = -1;
    Money highestPrice;
    bool changedAfter = false;
    // Every line and the totals change together or not at all.
    QVariantMap before;
    for (const auto &f : tblOE_.fields())
        if (f->kind() == db::FieldKind::Data)
            before.insert(f->name(), f->value());
    try {
        db::Transaction tx(*sys_.MainCon());
        const TUnpostedHold held = holdUnposted();
        QList<double> lines;
        for (qryOEDet_.first(); !qryOEDet_.eof(); qryOEDet_.next())
            lines << number(qryOEDet_, "RecordNo");
        for (double recordNo : lines) {
            if (!qryOEDet_.locate(QStringLiteral("RecordNo"), {recordNo}))
                continue;
            qryOEDet_.edit();
            const Money price = downToCents(money(qryOEDet_, "Price").multipliedBy(f));
            qryOEDet_[QStringLiteral("Price")].setAsMoney(price);
            if (highest < 0 || price > highestPrice) {
                highest = qint64(number(qryOEDet_, "RecordNo"));
                highestPrice = price;
            }
            if (taxInclusive)
                qryOEDet_[QStringLiteral("Rounding")].setAsFloat(CalcTaxRounding(text(qryOEDet_, "Taxable"), price));
            qryOEDet_.post();
        }
        calcOff_ = false;
        RecalcTotals();
        if (highest >= 0 && qryOEDet_.locate(QStringLiteral("RecordNo"), {double(highest)})) {
            const double q = lineQty(qryOEDet_);
            const Money total = money(tblOE_, "SUBTOTAL") + money(tblOE_, "FEDTAX");
            const Money diff = newTotal - total;
            if (diff.toDouble() * 100 > q && !qFuzzyIsNull(q)) {
                const QString code = text(qryOEDet_, "Taxable");
                const double r = TaxCodeKnown(code) ? TaxRate(code) : sysNumber(sys_, "FEDTAX");
                const Money raise = downToCents(Money::fromDouble(diff.toDouble() * 100 / (100 + r) / q));
                qryOEDet_.edit();
                const Money price = money(qryOEDet_, "Price") + raise;
                qryOEDet_[QStringLiteral("Price")].setAsMoney(price);
                if (taxInclusive)
                    qryOEDet_[QStringLiteral("Rounding")].setAsFloat(CalcTaxRounding(code, price));
                qryOEDet_.post();
                changedAfter = true;
            }
        }
        FQuietLinePost = false;
        calcOff_ = false;
        if (changedAfter)
            RecalcTotals();
        if (onRepriceWrites)
            onRepriceWrites();
        tx.commit();
    } catch (...) {
        FQuietLinePost = false;
        calcOff_ = false;
        if (editing(qryOEDet_))
            qryOEDet_.cancel();
        qryOEDet_.refresh();
        for (auto it = before.cbegin(); it != before.cend(); ++it)
            if (tblOE_.fieldByName(it.key()).value() != it.value())
                tblOE_.fieldByName(it.key()).setValue(it.value());
        throw;
    }
    qryOEDet_.gotoBookmark(current);
}

} // namespace zarn::orders

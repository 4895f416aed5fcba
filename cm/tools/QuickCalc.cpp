/*
 * Keeps a quick price calculation in two temporary tables: a one-row header with customer, price
 * level and totals, and the lines. Choosing an item fills its line's cost, price and rounding from
 * the item, a current special, a price list or the user's answer. Handlers on the lines check a
 * row before it is saved, keep the positions in sequence and then recompute the header from the
 * saved rows. A change of customer empties the lines. Prices are stored without tax, and each
 * line's rounding lets a tax-included price be shown as it was typed.
 */
#include "zarn/cm/QuickCalc.h"

#include "zarn/base/KvoUtil.h"
#include "zarn/base/StrUtil.h"
#include "zarn/base/TblSys.h"
#include "zarn/common/ItemTypes.h"
#include "zarn/common/Messages.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/Query.h"
#include "zarn/orders/OrderDialogs.h"
#include "zarn/ui/Prompt.h"

#include <QApplication>
#include <QWidget>

namespace zarn::cm {

using db::Money;

namespace {

const QString kItem = QStringLiteral("ITEM");
const QString kQty = QStringLiteral("QTY");
const QString kPrice = QStringLiteral("PRICE");
const QString kCost = QStringLiteral("COST");
const QString kRounding = QStringLiteral("ROUNDING");
const QString kPosit = QStringLiteral("POSIT");
const QString kId = QStringLiteral("ID");
const QString kTaxInc = QStringLiteral("TAXINC");

// Typed codes: blank clears, other text is trimmed, upper-cased and
// right-justified to the field.
void setCode(db::Field &f, const QString &text, int size)
{
    const QString t = text.trimmed().toUpper();
    if (t.isEmpty())
        f.clear();
    else
        f.setValue(RightJustify(t, size));
}

// A value already held as Money is taken as it is, without a detour through double. Null or absent
// values give zero, which callers read as "no price".
Money moneyOf(const QVariant &v)
{
    if (v.canConvert<Money>() && v.userType() == qMetaTypeId<Money>())
        return v.value<Money>();
    return v.isNull() ? Money() : Money::fromDouble(v.toDouble());
}

bool isLevel(QChar c)
{
    return c >= QLatin1Char('A') && c <= QLatin1Char('E');
}

} // namespace

// Turns a stored price back into the tax-included one. The rounding is subtracted, so it must have
// been made with the same price and rate by one of the two functions below.
Money QuickCalcGst::included(Money price, double rate, Money rounding)
{
    return price.multipliedBy(1.0 + rate / 100.0) - rounding;
}

// Gives the part that included must remove to land on whole cents. At 10 percent, 9.99 becomes
// 10.989, which rounds to 10.99; the rounding is -0.001, and included then returns 10.99.
Money QuickCalcGst::itemRounding(Money price, double rate)
{
    const Money gross = price.multipliedBy(1.0 + rate / 100.0);
    return gross - gross.rounded(2);
}

// Splits a typed tax-included price into a price in whole cents and the rounding that restores it.
// At 10 percent, 9.99 gives 9.0818, kept as 9.08; with tax that is 9.988, so the rounding is
// -0.002 and included returns 9.99 again.
std::pair<Money, Money> QuickCalcGst::typedIncluded(Money typed, double rate)
{
    const Money price = typed.multipliedBy(100.0 / (100.0 + rate)).rounded(2);
    return {price, price.multipliedBy(1.0 + rate / 100.0) - typed};
}

TQuickCalcData::TQuickCalcData(TdmSys &sys, const Options &options, QObject *parent)
    : QObject(parent), sys_(sys), options_(options), con_(sys.MainCon())
{
    createTables();
}

// The lines are closed before the header because their calculated fields read it, and both before
// their tables are dropped. A failed drop is swallowed, since an exception must not leave a
// destructor, and the other table is still tried.
TQuickCalcData::~TQuickCalcData()
{
    lines_->close();
    header_->close();
    for (const QString &name : {linesName_, headerName_}) {
        try {
            con_->execute(QStringLiteral("DROP TABLE %1").arg(name));
        } catch (const std::exception &) {
            // The connection's end removes what is left.
        }
    }
}

void TQuickCalcData::createTables()
{
    headerName_ = sys_.NextTempTableName();
    con_->execute(QStringLiteral("CREATE TABLE %1 ([TAXINC] Logical, [PRICE_CODE] Char(1), [ID] Char(6), "
                                 "[SUBTOTAL] Money, [GST] Money, [COST] Money, [SHOWCOSTS] Logical)")
                      .arg(headerName_));
    linesName_ = sys_.NextTempTableName();
    con_->execute(QStringLiteral("CREATE TABLE %1 ([ITEM] Char(15), [QTY] Money, [PRICE] Money, [COST] Money, "
                                 "[ROUNDING] Money, [ONSALE] Logical, [VENDOR] Char(6), [ID] Char(6), [POSIT] Integer)")
                      .arg(linesName_));
    con_->execute(QStringLiteral("CREATE INDEX %1_POSIT ON %1 ([POSIT])").arg(linesName_));
    con_->execute(QStringLiteral("CREATE INDEX %1_ID_POSIT ON %1 ([ID], [POSIT])").arg(linesName_));

    // The item and customer tables are opened first because the lookup fields added below draw on
    // them.
    items_ = std::make_unique<db::Table>(con_, QStringLiteral("ITEM"));
    items_->setIndexName(QStringLiteral("PK_ITEM"));
    items_->open();
    cust_ = std::make_unique<db::Table>(con_, QStringLiteral("CUST"));
    cust_->setIndexName(QStringLiteral("PK_ID"));
    cust_->open();

    header_ = std::make_unique<db::Table>(con_, headerName_);
    header_->addLookupField(QStringLiteral("COMPANY"), db::FieldType::String, 35, cust_.get(), kId, kId,
                            QStringLiteral("COMPANY"));
    for (const char *name : {"TOTAL", "MARGIND", "MARGINP"})
        header_->addCalculatedField(QLatin1String(name), db::FieldType::Money);
    header_->addCalculatedField(QStringLiteral("DSPID"), db::FieldType::String, 6);
    header_->onCalcFields = [](db::DataSet &h) {
        const Money sub = h[QStringLiteral("SUBTOTAL")].asMoney();
        const Money cost = h[kCost].asMoney();
        h[QStringLiteral("TOTAL")].setAsMoney(sub + h[QStringLiteral("GST")].asMoney());
        h[QStringLiteral("MARGIND")].setAsMoney(sub - cost);
        h[QStringLiteral("MARGINP")].setAsMoney(CalcMargin(sub, cost));
        h[QStringLiteral("DSPID")].setAsString(h[kId].asString().trimmed());
    };
    header_->open();
    // Typed customer codes are padded to the field's six characters so that they compare equal to
    // stored ones; the check and the reset of the lines then work on the padded code.
    header_->fieldByName(kId).onSetText = [](db::Field &f, const QString &t) { setCode(f, t, 6); };
    header_->fieldByName(kId).onValidate = [this](db::Field &f) { checkCustomer(f); };
    header_->fieldByName(kId).onChange = [this](db::Field &) { customerChanged(); };
    // The header holds exactly one row. It is saved once with its defaults and put back in edit
    // state, so that fields can be assigned at any later time.
    header_->append();
    header_->fieldByName(QStringLiteral("PRICE_CODE")).setAsString(QStringLiteral("A"));
    header_->fieldByName(kTaxInc).setAsBoolean(false);
    header_->fieldByName(QStringLiteral("SHOWCOSTS")).setAsBoolean(false);
    header_->post();
    header_->edit();

    lines_ = std::make_unique<db::Table>(con_, linesName_);
    lines_->setIndexFieldNames(kPosit);
    lines_->addLookupField(QStringLiteral("DESC"), db::FieldType::String, 35, items_.get(), kItem, kItem,
                           QStringLiteral("DESC"));
    lines_->addLookupField(QStringLiteral("TAXABLE"), db::FieldType::String, 3, items_.get(), kItem, kItem,
                           QStringLiteral("TAXABLE"));
    lines_->addLookupField(QStringLiteral("ITEMTYPE"), db::FieldType::SmallInt, 0, items_.get(), kItem, kItem,
                           QStringLiteral("TYPE"));
    for (const char *name : {"EXTEND", "COSTEXT", "MARGIND", "MARGINP"})
        lines_->addCalculatedField(QLatin1String(name), db::FieldType::Money);
    lines_->addCalculatedField(QStringLiteral("ImgIndex"), db::FieldType::Integer);
    // The header's choice on every line, for the printed columns.
    lines_->addCalculatedField(QStringLiteral("SHOWCOSTS"), db::FieldType::Boolean);
    lines_->onCalcFields = [this](db::DataSet &l) {
        l[QStringLiteral("SHOWCOSTS")].setAsBoolean(header_->fieldByName(QStringLiteral("SHOWCOSTS")).asBoolean());
        const Money qty = l[kQty].asMoney();
        const Money extend = l[kPrice].asMoney().multipliedBy(qty.toDouble());
        const Money costExt = l[kCost].asMoney().multipliedBy(qty.toDouble());
        l[QStringLiteral("EXTEND")].setAsMoney(extend);
        l[QStringLiteral("COSTEXT")].setAsMoney(costExt);
        l[QStringLiteral("MARGIND")].setAsMoney(extend - costExt);
        l[QStringLiteral("MARGINP")].setAsMoney(CalcMargin(extend, costExt));
        const QVariant type = l[QStringLiteral("ITEMTYPE")].value();
        const int t = type.isNull() ? -1 : type.toInt();
        // No picture for a blank item, an unknown type, type 7 or anything above 8. Type 8 uses
        // picture 7, the place type 7 leaves free, so types 0 to 6 keep their own number.
        if (l[kItem].asString().trimmed().isEmpty() || t < 0 || t == 7 || t > 8)
            l[QStringLiteral("ImgIndex")].clear();
        else
            l[QStringLiteral("ImgIndex")].setAsInteger(t == 8 ? 7 : t);
    };
    // A new line goes to the end: with lines at 0, 1 and 2 the count is 3, and so is its position.
    // This holds only while positions have no gaps, which the delete handler sees to.
    lines_->onNewRecord = [this](db::DataSet &l) {
        l[kId].setValue(header_->fieldByName(kId).value());
        l[kPosit].setAsInteger(int(con_->scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(linesName_)).toLongLong()));
        l[QStringLiteral("ONSALE")].setAsBoolean(false);
    };
    lines_->beforePost = [this](db::DataSet &) { beforeLinePost(); };
    lines_->afterPost = [this](db::DataSet &l) {
        // The shift in beforeLinePost is made by direct SQL, behind the dataset's back, so the
        // other rows must be read again to show their new positions.
        if (insertMark_ && shifted_)
            l.refresh();
        shifted_ = false;
        insertMark_.reset();
        RecalcTotals();
        emit linesChanged();
    };
    // The position is noted before the delete, as the row can no longer be read afterwards.
    lines_->beforeDelete = [this](db::DataSet &l) { deletedPosit_ = l[kPosit].asInteger(); };
    lines_->afterDelete = [this](db::DataSet &l) {
        RecalcTotals();
        // Closes the gap left by the deleted line: after removing 1 from 0, 1, 2, the line at 2
        // moves to 1. Skipped during a bulk clear, where no line is left to move.
        if (deletedPosit_ && !bulk_) {
            con_->execute(QStringLiteral("UPDATE %1 SET POSIT = POSIT - 1 WHERE COALESCE(ID, '') = COALESCE(:I, '') AND POSIT >= :P "
                                         "AND POSIT <= 999999")
                              .arg(linesName_),
                          {{QStringLiteral("I"), header_->fieldByName(kId).asString()},
                           {QStringLiteral("P"), *deletedPosit_}});
            l.refresh();
        }
        deletedPosit_.reset();
        emit linesChanged();
    };
    lines_->open();
    db::Field &item = lines_->fieldByName(kItem);
    item.onSetText = [](db::Field &f, const QString &t) { setCode(f, t, 15); };
    item.onValidate = [this](db::Field &f) { checkItem(f); };
    item.onChange = [this](db::Field &f) { itemChanged(f); };
    // A negative quantity is accepted only for the item types that IsNonInvProduct names. The type
    // comes from the line's item, so set the item before the quantity.
    lines_->fieldByName(kQty).onValidate = [this](db::Field &f) {
        if (f.asMoney() < Money() && !IsNonInvProduct(lines_->fieldByName(QStringLiteral("ITEMTYPE")).asInteger()))
            throw EZarnException(6503);
    };
    db::Field &price = lines_->fieldByName(kPrice);
    price.onValidate = [](db::Field &f) {
        if (f.asMoney() < Money())
            throw EZarnException(6013, {}, {QStringLiteral("0")});
    };
    // Thousands commas are dropped, so "1,234.50" is read as 1234.50. With tax included and a tax
    // code on the item, the entry is taken as the gross price and split into price and rounding;
    // otherwise it is the price itself and an old rounding must go.
    price.onSetText = [this](db::Field &f, const QString &text) {
        const std::optional<Money> typed = Money::parse(text.trimmed().remove(QLatin1Char(',')));
        if (!typed)
            throw EZarnException(6097);
        const QString code = lines_->fieldByName(QStringLiteral("TAXABLE")).asString().trimmed();
        if (header_->fieldByName(kTaxInc).asBoolean() && !code.isEmpty()) {
            const auto [p, rounding] = QuickCalcGst::typedIncluded(*typed, rateOf(code).value_or(0.0));
            f.setAsMoney(p);
            lines_->fieldByName(kRounding).setAsMoney(rounding);
        } else {
            f.setAsMoney(typed->rounded(2));
            lines_->fieldByName(kRounding).clear();
        }
    };
    RecalcTotals();
}

// Returns nothing for a blank code, an unknown code or a rate left null. Callers decide what that
// means: the totals count it as 0 percent, the shown prices leave tax out.
std::optional<double> TQuickCalcData::rateOf(const QString &code) const
{
    if (code.trimmed().isEmpty())
        return std::nullopt;
    const QVariant rate = con_->scalar(QStringLiteral("SELECT RATE FROM GSTRATES WHERE ID = :I"),
                                       {{QStringLiteral("I"), code.trimmed()}});
    if (!rate.isValid() || rate.isNull())
        return std::nullopt;
    return rate.toDouble();
}

Money TQuickCalcData::shownPrice() const
{
    const Money p = lines_->fieldByName(kPrice).asMoney();
    const std::optional<double> r = rateOf(lines_->fieldByName(QStringLiteral("TAXABLE")).asString());
    if (header_->fieldByName(kTaxInc).asBoolean() && r)
        return QuickCalcGst::included(p, *r, lines_->fieldByName(kRounding).asMoney()).rounded(2);
    return p.rounded(2);
}

// Multiplies first and rounds last, so it can differ from the shown price times the quantity: 4 at
// 0.126 gives 0.50, while the rounded 0.13 times 4 would be 0.52.
Money TQuickCalcData::shownExtension() const
{
    const double qty = lines_->fieldByName(kQty).asMoney().toDouble();
    const Money p = lines_->fieldByName(kPrice).asMoney();
    const std::optional<double> r = rateOf(lines_->fieldByName(QStringLiteral("TAXABLE")).asString());
    if (header_->fieldByName(kTaxInc).asBoolean() && r)
        return QuickCalcGst::included(p, *r, lines_->fieldByName(kRounding).asMoney()).multipliedBy(qty).rounded(2);
    return p.multipliedBy(qty).rounded(2);
}

// A blank code passes, so a line can be emptied; beforeLinePost still refuses to save it. Unknown
// items, kits and expense items are stopped here, before itemChanged looks anything up.
void TQuickCalcData::checkItem(db::Field &f)
{
    const QString code = f.asString();
    if (code.trimmed().isEmpty())
        return;
    const QVariant type = items_->lookup(kItem, {code}, QStringLiteral("TYPE"));
    if (!type.isValid())
        throw EZarnException(6006, {139});
    if (IsKit(type.toInt()))
        throw EZarnException(QStringLiteral("Feature is not supported yet."));
    if (IsExpenseItem(type.toInt()))
        throw EZarnException(6310, {139, 567});
}

// Gives the letter that ends the level's field names, such as PRICE_B. A code of "b" gives B; a
// blank code or a letter outside A to E falls back to A.
QString TQuickCalcData::level() const
{
    const QString code = header_->fieldByName(QStringLiteral("PRICE_CODE")).asString().toUpper();
    return !code.isEmpty() && isLevel(code.at(0)) ? QString(code.at(0)) : QStringLiteral("A");
}

Money TQuickCalcData::itemMoney(const QString &field) const
{
    return moneyOf(item_.value(field.toUpper()));
}

Money TQuickCalcData::saleMoney(const QString &field) const
{
    return moneyOf(sale_.value(field.toUpper()));
}

// Fills a line from its new item in a fixed order: clear the old values, read item and special,
// set the cost, then let a price list and the user's answer replace it, and set price and rounding
// last. An item that is blank or not found leaves the line cleared.
void TQuickCalcData::itemChanged(db::Field &f)
{
    db::DataSet &l = *lines_;
    l[kPrice].clear();
    l[kCost].clear();
    l[QStringLiteral("VENDOR")].clear();
    l[QStringLiteral("ONSALE")].setAsBoolean(false);
    // The copies of item and special are emptied first, so that a field of the previous item can't
    // be picked up for this one.
    item_.clear();
    sale_.clear();
    const QString code = f.asString();
    if (code.trimmed().isEmpty())
        return;
    {
        db::Query q(con_, QStringLiteral("SELECT * FROM ITEM WHERE ITEM = :I"));
        q.setParam(QStringLiteral("I"), code);
        q.open();
        if (q.isEmpty())
            return;
        for (const auto &fld : q.fields())
            item_.insert(fld->name().toUpper(), fld->value());
    }
    {
        // Both ends of the special's period count, so one that starts or ends today applies. If
        // several match, the first row supplies the values.
        db::Query q(con_, QStringLiteral("SELECT * FROM SALE WHERE STARTDT <= :START AND ENDDT >= :END "
                                         "AND UPPER(ITEM) = :I"));
        q.setParam(QStringLiteral("START"), options_.today);
        q.setParam(QStringLiteral("END"), options_.today);
        q.setParam(QStringLiteral("I"), code.toUpper());
        q.open();
        if (!q.isEmpty())
            for (const auto &fld : q.fields())
                sale_.insert(fld->name().toUpper(), fld->value());
    }
    const bool onSale = !sale_.isEmpty();
    l[QStringLiteral("ONSALE")].setAsBoolean(onSale);
    const int type = item_.value(QStringLiteral("TYPE")).toInt();
    if (IsLabour(type))
        l[QStringLiteral("VENDOR")].setValue(item_.value(QStringLiteral("VENDOR")));

    // Cost: a stock item's own; any other the cost of its level, a labour
    // item's level being its contractor's cost code.
    const bool trueCosts = options_.trueCosts;
    // Stock items take their own cost even when a special runs. The others use a level letter, and
    // the field names differ by table: for level C without true costs it is BUFF_C in SALE but
    // BUFFCOST_C in ITEM.
    if (IsStock(type) || IsStockItem(type)) {
        l[kCost].setAsMoney(itemMoney(trueCosts ? QStringLiteral("COST") : QStringLiteral("BUFFCOST")));
    } else {
        QString costLevel = level();
        if (IsLabour(type)) {
            costLevel = QStringLiteral("A");
            const QVariant costCode = con_->scalar(QStringLiteral("SELECT COST_CODE FROM VEND WHERE ID = :I"),
                                                   {{QStringLiteral("I"), item_.value(QStringLiteral("VENDOR"))}});
            const QString c = costCode.toString().trimmed().toUpper();
            if (!c.isEmpty() && isLevel(c.at(0)))
                costLevel = c.at(0);
        }
        if (onSale)
            l[kCost].setAsMoney(saleMoney((trueCosts ? QStringLiteral("COST_") : QStringLiteral("BUFF_")) + costLevel));
        else
            l[kCost].setAsMoney(itemMoney((trueCosts ? QStringLiteral("COST_") : QStringLiteral("BUFFCOST_")) + costLevel));
    }

    const QString taxCode = item_.value(QStringLiteral("TAXABLE")).toString();
    const std::optional<double> rate = rateOf(taxCode);
    const bool taxInc = header_->fieldByName(kTaxInc).asBoolean();

    // A price from the item's price list, when it keeps one; its cost then
    // follows the list's discount unless the cost is asked for.
    std::optional<Money> listPrice;
    if (item_.value(QStringLiteral("USEXL")).toBool()) {
        const Money x = orders::PickExcelPrice(item_.value(QStringLiteral("XLPRICELST")).toString().trimmed(), code,
                                               item_.value(QStringLiteral("DESC")).toString().trimmed());
        if (QWidget *w = QApplication::activeWindow())
            w->raise();
        // A zero price counts as nothing picked and leaves the item's own figures in force. With
        // tax included, the listed price is taken as gross: 22.00 at 10 percent gives 20.00, and a
        // 25 percent discount then makes the cost 15.00.
        if (!x.isZero()) {
            listPrice = taxInc ? x.multipliedBy(100.0 / (100.0 + rate.value_or(0.0))) : x;
            if (!item_.value(QStringLiteral("POPUP")).toBool())
                l[kCost].setAsMoney(listPrice->multipliedBy(
                    1.0 - moneyOf(item_.value(QStringLiteral("XLDISCOUNT"))).toDouble() / 100.0));
        }
    }

    // The cost asked for when the item says so.
    if (item_.value(QStringLiteral("POPUP")).toBool()) {
        // When the cost is asked for with tax, it is converted both ways: a cost of 20.00 at 10
        // percent is offered as 22.00, and an answer of 33.00 is stored as 30.00. The rate must be
        // known for this, as it is dereferenced below.
        const bool gross = taxInc && !sys_.Sys().fieldByName(QStringLiteral("EXCLCOST")).asBoolean() && rate;
        const Money own = itemMoney(trueCosts ? QStringLiteral("COST") : QStringLiteral("BUFFCOST"));
        const Money shown = gross ? own.multipliedBy(1.0 + *rate / 100.0) : own;
        const QString caption = FormatZarnMessage(5234, {code.trimmed(), item_.value(QStringLiteral("DESC")).toString().trimmed()});
        for (;;) {
            const std::optional<QString> answer =
                ui::prompter().inputText(5235, caption, LoadZarnResString(5235), shown.toString(2));
            // Cancelling keeps the cost set above. Unreadable and negative answers are asked
            // again; zero is accepted.
            if (!answer)
                break;
            const std::optional<Money> typed = Money::parse(answer->trimmed());
            if (!typed) {
                ui::showMessage(ui::MessageKind::Warning, 6097, LoadZarnResString(6097));
                continue;
            }
            if (*typed < Money()) {
                ui::showMessage(ui::MessageKind::Error, 6406, FormatZarnMessage(6406, {QStringLiteral("0")}));
                continue;
            }
            l[kCost].setAsMoney(gross ? typed->dividedBy(1.0 + *rate / 100.0) : *typed);
            break;
        }
    }

    // The level's price, a special's first; nothing there, the item's own.
    const QString priceField = QStringLiteral("PRICE_") + level();
    // A special with no price for the level falls back to the item's general PRICE, not to the
    // item's own price for that level. A price from the list overrides both.
    Money price = onSale ? saleMoney(priceField) : itemMoney(priceField);
    if (price.isZero())
        price = itemMoney(QStringLiteral("PRICE"));
    if (listPrice)
        price = *listPrice;
    l[kPrice].setAsMoney(price);
    // The rounding belongs to the price just set. Left over from an earlier price, it would shift
    // the tax-included amount and the totals.
    if (taxInc)
        l[kRounding].setAsMoney(QuickCalcGst::itemRounding(price, rate.value_or(0.0)));
    else
        l[kRounding].clear();
}

// Collects everything that is missing so that the user sees it in one message; each entry ends in
// a comma, and the last comma becomes the full stop.
void TQuickCalcData::beforeLinePost()
{
    db::DataSet &l = *lines_;
    QString missing;
    if (l[kItem].asString().trimmed().isEmpty())
        missing += QStringLiteral("\r") + LoadZarnResString(139) + QLatin1Char(',');
    if (l[kQty].asMoney().isZero())
        missing += QStringLiteral("\r") + LoadZarnResString(302) + QLatin1Char(',');
    if (l[kPrice].asMoney().isZero())
        missing += QStringLiteral("\r") + LoadZarnResString(345) + QLatin1Char(',');
    if (!missing.isEmpty()) {
        missing.back() = QLatin1Char('.');
        throw EZarnException(6009, {}, {missing});
    }
    // Making room happens before the new row is stored, so the shift can't move the new row
    // itself. With lines at 0, 1, 2 and the mark at 1, the later two become 2 and 3 and the new
    // line takes 1.
    if (l.state() == db::DataSetState::Insert && insertMark_) {
        // The lines from the mark on move down one place; the new line
        // takes the mark's.
        con_->execute(QStringLiteral("UPDATE %1 SET POSIT = POSIT + 1 WHERE COALESCE(ID, '') = COALESCE(:I, '') AND POSIT >= :P "
                                     "AND POSIT <= 999999")
                          .arg(linesName_),
                      {{QStringLiteral("I"), header_->fieldByName(kId).asString()}, {QStringLiteral("P"), *insertMark_}});
        l[kPosit].setAsInteger(*insertMark_);
        shifted_ = true;
    }
}

// Call this before opening the new line, while the current row still tells where it should go.
// With no lines, or with a row already open, no mark is set and the line goes to the end. The mark
// is used up by the next successful post.
void TQuickCalcData::markInsert()
{
    if (lines_->state() == db::DataSetState::Browse && !lines_->isEmpty())
        insertMark_ = lines_->fieldByName(kPosit).asInteger();
}

// An open line is cancelled first so that it can't be saved into the emptied table. The bulk flag
// holds back totals and renumbering meanwhile and must be reset on failure too, or the totals
// would stop being updated.
void TQuickCalcData::clearLines()
{
    bulk_ = true;
    try {
        if (lines_->state() != db::DataSetState::Browse)
            lines_->cancel();
        con_->execute(QStringLiteral("DELETE FROM %1").arg(linesName_));
        lines_->refresh();
    } catch (...) {
        bulk_ = false;
        throw;
    }
    bulk_ = false;
    insertMark_.reset();
    RecalcTotals();
    emit linesChanged();
}

void TQuickCalcData::checkCustomer(db::Field &f)
{
    const QString id = f.asString();
    if (id.trimmed().isEmpty())
        return;
    db::Query q(con_, QStringLiteral("SELECT InActive FROM CUST WHERE ID = :I"));
    q.setParam(QStringLiteral("I"), id);
    q.open();
    if (q.isEmpty())
        throw EZarnException(6006, {27});
    if (q.fieldByName(QStringLiteral("InActive")).asBoolean())
        throw EZarnException(6545);
}

// The lines are dropped because their prices and rounding were worked out for the former level and
// tax mode. A blank customer keeps the present level and mode, but the lines go all the same.
void TQuickCalcData::customerChanged()
{
    const QString id = header_->fieldByName(kId).asString();
    if (!id.trimmed().isEmpty()) {
        header_->fieldByName(kTaxInc).setValue(cust_->lookup(kId, {id}, kTaxInc).toBool());
        const QString code = cust_->lookup(kId, {id}, QStringLiteral("PRICE_CODE")).toString();
        header_->fieldByName(QStringLiteral("PRICE_CODE")).setAsString(code);
    }
    clearLines();
    emit customerSet(!id.trimmed().isEmpty());
}

void TQuickCalcData::addPresetLines(const std::vector<PresetLine> &rows)
{
    // Ends the preset run on every way out, also when a line is refused. The flag has to be
    // cleared before RecalcTotals, which returns at once while it is set; so the totals are
    // computed once instead of after each line.
    struct Once {
        TQuickCalcData &d;
        ~Once()
        {
            d.preset_ = false;
            d.RecalcTotals();
        }
    } once{*this};
    preset_ = true;
    for (const PresetLine &row : rows) {
        lines_->append();
        // The item comes before the quantity, because choosing it sets the price and supplies the
        // type that the quantity check reads.
        lines_->fieldByName(kItem).setText(row.item);
        lines_->fieldByName(kQty).setAsMoney(row.qty);
        lines_->post();
    }
}

// Reads the saved rows from the table, so a line still being typed does not count. The outer join
// keeps lines whose item is not found, at 0 percent tax.
void TQuickCalcData::RecalcTotals()
{
    if (bulk_ || preset_)
        return;
    const bool taxInc = header_->fieldByName(kTaxInc).asBoolean();
    Money gross, net, gst, cost;
    db::Query q(con_, QStringLiteral("SELECT L.QTY, L.PRICE, L.COST, L.ROUNDING, I.TAXABLE FROM %1 L "
                                     "LEFT JOIN ITEM I ON I.ITEM = L.ITEM")
                          .arg(linesName_));
    q.open();
    for (q.first(); !q.eof(); q.next()) {
        const Money qty = q[kQty].asMoney();
        const Money price = q[kPrice].asMoney();
        const double rate = rateOf(q[QStringLiteral("TAXABLE")].asString()).value_or(0.0);
        if (taxInc) {
            const Money inc = QuickCalcGst::included(price, rate, q[kRounding].asMoney());
            const Money line = inc.multipliedBy(qty.toDouble());
            gross += line;
            // Takes the tax out of a gross amount: 3 at 9.99 is 29.97, and at 10 percent the tax
            // is 29.97 times 10/110, which rounds to 2.72.
            gst += line.multipliedBy(rate / (100.0 + rate));
        } else {
            const Money line = price.multipliedBy(qty.toDouble());
            net += line;
            gst += line.multipliedBy(rate / 100.0);
        }
        cost += q[kCost].asMoney().multipliedBy(qty.toDouble()).rounded(2);
    }
    // Totals can only be assigned to an open row, so the header is reopened if something has
    // posted it.
    if (header_->state() == db::DataSetState::Browse)
        header_->edit();
    header_->fieldByName(QStringLiteral("GST")).setAsMoney(gst.rounded(2));
    // With tax included, the subtotal is what remains after the rounded tax, so that subtotal and
    // tax add up to the gross: 29.97 less 2.72 is 27.25.
    header_->fieldByName(QStringLiteral("SUBTOTAL")).setAsMoney(taxInc ? (gross - gst.rounded(2)).rounded(2) : net.rounded(2));
    header_->fieldByName(kCost).setAsMoney(cost.rounded(2));
    emit totalsChanged();
}

} // namespace zarn::cm

// Kit lines: the components a kit line gets when it is first saved, their
// quantities kept in proportion when the kit's quantity changes, and the
// kit's installer passed on to them.

#include "NewInvSupport.h"

#include "zarn/orders/OrderDialogs.h"

#include <utility>

namespace zarn::orders {

// The definition rows of a kit item, its code as stored or trimmed.
void TdmNewInv::openKitRows(db::Query &rows, const QString &kitItem)
{
    // The kit number is matched in both forms because either may be in KITS. ORDER BY ID fixes the
    // sequence in which components without a dialog are later appended to the document.
    rows.setSql(QStringLiteral("SELECT ITEM, Qty, PickItem, PickQty, Descript FROM KITS WHERE KITNO = :K OR KITNO = :KT "
                               "ORDER BY ID"));
    rows.setParam(QStringLiteral("K"), RightJustify(kitItem.trimmed(), 15));
    rows.setParam(QStringLiteral("KT"), kitItem.trimmed());
    rows.open();
}

// Components are OEDet rows of the same document whose ParentRec holds the kit line's RecordNo, so
// the line needs its RecordNo before this count means anything.
bool TdmNewInv::lineHasComponents(db::DataSet &line)
{
    return sys_.MainCon()
        ->scalar(QStringLiteral("SELECT COUNT(*) FROM OEDet WHERE Number = :N AND Type = :T AND ParentRec = :R"),
                 {{QStringLiteral("N"), text(line, "Number")},
                  {QStringLiteral("T"), text(line, "Type")},
                  {QStringLiteral("R"), number(line, "RecordNo")}})
        .toInt() > 0;
}

// The kit edits made while the line was in edit, written with its save: the
// old components go when the item changed, the components take a changed
// installer.
void TdmNewInv::kitEditsAfterPost(db::DataSet &line)
{
    // Both flags are taken and reset before either is acted on, so neither carries over into the
    // next line's save. When the components go, a pending installer is dropped too:
    // createKitComponents copies ParentVend from the line onto the new ones.
    const bool componentsGo = std::exchange(kitComponentsGo_, false);
    const bool installer = std::exchange(kitInstallerPending_, false);
    if (componentsGo)
        sys_.MainCon()->execute(QStringLiteral("DELETE FROM OEDet WHERE Number = :N AND Type = :T AND ParentRec = :R"),
                                {{QStringLiteral("N"), text(line, "Number")},
                                 {QStringLiteral("T"), text(line, "Type")},
                                 {QStringLiteral("R"), number(line, "RecordNo")}});
    else if (installer)
        kitInstallerChanged(text(line, "ParentVend"));
}

// Existing components decide between scaling and creating. After an item change the old components
// must already be deleted by kitEditsAfterPost, otherwise they would be found here and scaled as
// if they belonged to the new kit.
void TdmNewInv::kitAfterPost(db::DataSet &line)
{
    if (!itemIsKit(line))
        return;
    if (lineHasComponents(line))
        scaleKitComponents(line);
    else
        createKitComponents(line);
}

bool TdmNewInv::lineGetsNewComponents(db::DataSet &line)
{
    if (text(line, "Item").trimmed().isEmpty() || !itemIsKit(line))
        return false;
    // This relies on kitComponentsGo_ still being set, so it has to be asked before
    // kitEditsAfterPost resets the flag. The database count comes last and is skipped when the
    // first two tests settle the answer.
    return line.state() == db::DataSetState::Insert || kitComponentsGo_ || !lineHasComponents(line);
}

bool TdmNewInv::askKitComponents(const QString &kitItem)
{
    // Answers already held for this kit are reused. That lets createKitComponents call again
    // inside the unit of work without reaching mayAsk, which would throw there.
    if (kitAnswers_ && kitAnswers_->kitItem == kitItem)
        return true;
    kitAnswers_.reset();
    // A question inside a unit of work would hold the dataset while the user
    // thinks: the caller asks before its unit.
    const auto mayAsk = [&] {
        if (sys_.MainCon()->inTransaction())
            throw EZarnException(16042, {}, {kitItem.trimmed()});
    };
    TKitAnswers answers{kitItem, {}};
    QList<TKitComponent> used;
    db::Query rows(sys_.MainCon());
    openKitRows(rows, kitItem);
    bool dynamic = false;
    // One row flagged PickItem or PickQty is enough to send the whole kit through the dialog.
    for (rows.first(); !rows.eof(); rows.next())
        dynamic = dynamic || flag(rows, "PickItem") || flag(rows, "PickQty");
    if (dynamic) {
        mayAsk();
        TfrmConfigDynKit dialog(kitItem);
        // Leaving the dialog any other way returns false with no answers stored, which
        // createKitComponents turns into a SilentAbort.
        if (dialog.ShowModal() != 1)
            return false;
        for (dialog.First(); !dialog.IsEof(); dialog.Next())
            if (dialog.IsTicked() && !dialog.GetItem().trimmed().isEmpty())
                used << TKitComponent{dialog.GetItem(), dialog.GetDescript(), dialog.GetQty(), 0};
    } else {
        for (rows.first(); !rows.eof(); rows.next())
            if (!text(rows, "ITEM").trimmed().isEmpty())
                used << TKitComponent{text(rows, "ITEM"), text(rows, "Descript"), number(rows, "Qty"), 0};
    }
    const TDocType kind = DocType();
    const bool stockKind = kind == dtInvoice || kind == dtOrder || kind == dtCreditNote;
    for (TKitComponent &row : used) {
        // Components whose code is not found in the item table are left out; for the others the
        // code is replaced by the one the table holds.
        if (!locateItem(row.item))
            continue;
        row.item = text(tblItem_, "ITEM");
        if (sys_.MultiLoc() && IsStockItem(tblItem_[QStringLiteral("TYPE")].asInteger()) && stockKind) {
            mayAsk();
            // Cancel leaves this component out.
            if (!NewInvPickers().pickLocation || !NewInvPickers().pickLocation(row.item, row.itemLoc))
                continue;
        }
        answers.components << row;
    }
    kitAnswers_ = std::move(answers);
    return true;
}

// The components as asked before the line's unit; a kit that needs no
// question is read here.
void TdmNewInv::createKitComponents(db::DataSet &line)
{
    const QString kitItem = text(line, "Item");
    if (!askKitComponents(kitItem))
        throw db::SilentAbort();
    // Taking the answers out leaves kitAnswers_ empty, so a later line with the same kit is asked
    // afresh.
    const QList<TKitComponent> used = std::exchange(kitAnswers_, std::nullopt)->components;
    const QString qtyField = lineQtyField();
    const double kitQty = lineQty(line);
    const QString installer = text(line, "ParentVend");
    const QChar priceLevel = GetPriceLevel();
    // Components stand at their kit's place in the document, so that moving
    // or printing the kit takes them along.
    const QVariant place = line[QStringLiteral("ListOrder")].value();
    db::Table &c = tblOEDtKits_;
    c.refresh();
    for (const TKitComponent &row : used) {
        if (!locateItem(row.item))
            continue;
        const QString code = text(tblItem_, "ITEM");
        const int type = tblItem_[QStringLiteral("TYPE")].asInteger();
        c.append();
        c[QStringLiteral("Item")].setAsString(code);
        if (!place.isNull())
            c[QStringLiteral("ListOrder")].setValue(place);
        if (row.itemLoc != 0)
            c[QStringLiteral("ItemLoc")].setAsInteger(row.itemLoc);
        if (!installer.trimmed().isEmpty())
            c[QStringLiteral("ParentVend")].setAsString(installer);
        // The price follows the document's price level, while RRP is read from PRICE_A whatever
        // that level is.
        const Money price = itemLevel(QStringLiteral("PRICE_"), priceLevel);
        c[QStringLiteral("Price")].setAsMoney(price);
        c[QStringLiteral("RRP")].setAsMoney(money(tblItem_, "PRICE_A"));
        c[QStringLiteral("Taxable")].setAsString(text(tblItem_, "TAXABLE"));
        c[QStringLiteral("Desc")].setAsString(row.descript);
        c[QStringLiteral("Rounding")].setAsFloat(CalcTaxRounding(text(tblItem_, "TAXABLE"), price));
        if (IsStockItem(type)) {
            c[QStringLiteral("Cost")].setAsMoney(money(tblItem_, "COST"));
            c[QStringLiteral("SalesCost")].setAsMoney(money(tblItem_, "BUFFCOST"));
        } else {
            const QChar level = GetCostLevel(code, installer);
            // Located again so that the costs here and CLASS below come from this component's
            // record, wherever GetCostLevel left tblItem_.
            locateItem(code);
            c[QStringLiteral("Cost")].setAsMoney(itemLevel(QStringLiteral("COST_"), level));
            c[QStringLiteral("SalesCost")].setAsMoney(itemLevel(QStringLiteral("BUFFCOST_"), level));
        }
        // A kit quantity of 3 with 1.333 per kit gives 3.999, stored as 4.00.
        const double qty = RoundTo2DP(kitQty * row.qty);
        c[qtyField].setAsFloat(qty);
        c[QStringLiteral("Extend")].setAsMoney(lineAmountBeforeTax(c));
        if (locateItemClass(text(tblItem_, "CLASS")) && flag(tblItemClass_, "UseRRP")) {
            const int rrpType = tblItemClass_[QStringLiteral("RRPType")].asInteger();
            const double amt = number(tblItemClass_, "RRPAmt");
            // Discount is a percentage. Type 0 gives it directly; type 1 gives an amount to
            // convert, so 5 on a price of 40 becomes 12.5. A zero price gets no discount, which
            // avoids dividing by zero.
            if (rrpType == 0)
                c[QStringLiteral("Discount")].setAsFloat(amt);
            else if (rrpType == 1 && !price.isZero())
                c[QStringLiteral("Discount")].setAsFloat(amt / price.toDouble() * 100);
        }
        c.post();
    }
}

void TdmNewInv::scaleKitComponents(db::DataSet &line)
{
    const double q = lineQty(line);
    // FEditQty is the quantity the components currently match. Adding 1 to both sides lets
    // qFuzzyCompare work near zero. With a zero FEditQty there is no ratio to scale by, so the
    // components stay as they are.
    if (qFuzzyCompare(1 + q, 1 + FEditQty) || qFuzzyIsNull(FEditQty))
        return;
    const QString qtyField = lineQtyField();
    db::Table &c = tblOEDtKits_;
    c.refresh();
    for (c.first(); !c.eof(); c.next()) {
        // Scaling starts from the component's present quantity, not from KITS, so a quantity
        // altered on the document keeps its proportion. When the kit goes from 2 to 5, a component
        // at 6 becomes 5 * (6 / 2) = 15.
        const double qty = RoundTo2DP(q * (c[qtyField].asFloat() / FEditQty));
        c.edit();
        c[qtyField].setAsFloat(qty);
        // Computed from the row itself, so the new quantity has to be set first.
        c[QStringLiteral("Extend")].setAsMoney(lineAmountBeforeTax(c));
        c.post();
    }
}

void TdmNewInv::kitInstallerChanged(const QString &installer)
{
    db::DataSet &line = qryOEDet_;
    // Works on the current row of qryOEDet_, whichever line the caller holds. Without a RecordNo
    // nothing is done; components created later take the installer from the line.
    if (!itemIsKit(line) || line[QStringLiteral("RecordNo")].isNull())
        return;
    const bool cleared = installer.trimmed().isEmpty();
    db::Table &c = tblOEDtKits_;
    c.refresh();
    for (c.first(); !c.eof(); c.next()) {
        c.edit();
        // Removing the installer also removes the laying date and time, but leaves the costs as
        // they were.
        if (cleared) {
            c[QStringLiteral("ParentVend")].clear();
            c[QStringLiteral("LayDate")].clear();
            c[QStringLiteral("LayTime")].clear();
        } else {
            c[QStringLiteral("ParentVend")].setAsString(installer);
            const QString item = text(c, "Item");
            // Costs are renewed only for labour items with neither POPUP nor USEXL set; other
            // components just take the installer. Selling prices are not touched.
            if (locateItem(item) && IsLabour(tblItem_[QStringLiteral("TYPE")].asInteger()) && !flag(tblItem_, "POPUP")
                && !flag(tblItem_, "USEXL")) {
                const QChar level = GetCostLevel(item, installer);
                locateItem(item);
                c[QStringLiteral("Cost")].setAsMoney(itemLevel(QStringLiteral("COST_"), level));
                c[QStringLiteral("SalesCost")].setAsMoney(itemLevel(QStringLiteral("BUFFCOST_"), level));
            }
        }
        c.post();
    }
}

} // namespace zarn::orders

/*
 * Builds the popup menu for a document's lines and decides, per command, when it can be used. The
 * constructor registers most entries in the frame's command list with two functions, one that runs
 * the command and one that tells whether it is enabled. The enabled tests share small helpers that
 * look at the current line, its item type and the document header. Handlers work through the
 * frame's data module, and those whose dialog changed the lines reread them before the totals are
 * recalculated.
 */
#include "zarn/orders/NewInvLineMenu.h"

#include "zarn/base/SmallDialogs.h"
#include "zarn/common/ItemTypes.h"
#include "zarn/common/Messages.h"
#include "zarn/orders/AvailStock.h"
#include "zarn/orders/EditorDialogs.h"
#include "zarn/orders/NewInv.h"
#include "zarn/orders/NewInvDetailsPage.h"
#include "zarn/orders/NewInvLineRules.h"
#include "zarn/ui/DataControls.h"
#include "zarn/ui/DataForm.h"
#include "zarn/ui/Prompt.h"

#include <QAction>
#include <QApplication>
#include <QMenu>

namespace zarn::orders {

namespace {

QString menuText(const db::DataSet &ds, const char *field)
{
    return ds.fieldByName(QLatin1String(field)).asString();
}

bool menuEditing(const db::DataSet &ds)
{
    return ds.state() == db::DataSetState::Edit || ds.state() == db::DataSetState::Insert;
}

} // namespace

TNewInvLineMenu::TNewInvLineMenu(INewInvFrame &frame, TNewInvDetailsPage &page, QWidget *owner)
    : QObject(owner), frame_(frame), page_(page)
{
    ui::CommandList &c = frame_.FrameCommands();
    pmnuRecalcPrices = new QMenu(owner);
    pmnuRecalcPrices->setObjectName(QStringLiteral("pmnuRecalcPrices"));
    QMenu *pricing = pmnuRecalcPrices->addMenu(QStringLiteral("&Pricing"));
    QMenu *stock = pmnuRecalcPrices->addMenu(QStringLiteral("Stock"));
    // Registers a command with the frame and shows it in one of the menus. The handlers capture
    // this object, so it must live as long as the command list can call them.
    const auto add = [&](QMenu *menu, const char *name, const char *caption, std::function<void()> run,
                         std::function<bool()> enabled) {
        QAction *a = c.add(QLatin1String(name), QLatin1String(caption), std::move(run), std::move(enabled));
        menu->addAction(a);
        return a;
    };
    add(pricing, "actChangeCost", "Change Cost", [this] { dm().ChangeCost(); },
        [this] {
            // Unlike lineWithItem, this accepts a line still being inserted, so a cost can be set
            // before the line is posted. Item types 1, 2, 6 and 8 are refused, as is a line with a
            // PO status.
            const db::Query &l = dm().qryOEDet_;
            const bool line = page_.CurrentPageShown() && l.isActive()
                && (!l.isEmpty() || l.state() == db::DataSetState::Insert) && !menuText(l, "Item").trimmed().isEmpty();
            const int t = itemType();
            return frame_.CanChangeCost() && line && poStatus().isEmpty() && t != 1 && t != 2 && t != 6 && t != 8
                && !issuedStock();
        });
    add(pricing, "actDiscounts", "Discounts", [this] { discounts(); }, [this] { return lineWithItem(); });
    add(pricing, "actPricesAE", "Prices A-E", [this] { dm().ChoosePriceLevel(); }, [this] { return lineWithItem(); });
    // A plain action outside the command list, so it has no enabled test and wraps its handler in
    // runGuarded itself.
    QAction *recalc = pricing->addAction(QStringLiteral("&Recalculate Prices"));
    recalc->setObjectName(QStringLiteral("mnuRecalculatePrices"));
    connect(recalc, &QAction::triggered, this, [this] { ui::runGuarded([this] { RecalculatePrices(); }); });
    add(pricing, "actWhatIf", "What if ?", [this] { whatIf(); }, [this] { return lineWithItem(); });
    add(pricing, "actChangeExtended", "Change Extended", [this] { dm().ChangeExtended(); },
        [this] { return lineWithItem() && !IsKit(itemType()); });
    add(pricing, "actViewCosts", "View Costs", [this] { viewCosts(); },
        [this] { return frame_.CanChangeCost() && lineWithItem(); });
    add(stock, "actAssignStock", "Assign Stock", [this] { dm().AssignStock(); },
        [this] { return soldKind() && lineWithItem() && itemType() == 0 && poStatus().isEmpty(); });
    add(stock, "actViewAvailableStock", "View Available Stock",
        [this] { ShowAvailableStock(menuText(dm().qryOEDet_, "Item")); },
        [this] { return lineWithItem() && itemType() == 0 && poStatus().isEmpty(); });
    add(pmnuRecalcPrices, "actSplit", "Split Item", [this] { dm().SplitLine(); },
        [this] {
            const int t = itemType();
            return lineWithItem() && poStatus().isEmpty() && !issuedStock() && t != 2 && t != 6 && t != 8;
        });
    add(pmnuRecalcPrices, "actReplaceWith", "Replace With", [this] { dm().ReplaceItem(false); },
        [this] { return lineWithItem() && poStatus().isEmpty() && !issuedStock(); });
    add(pmnuRecalcPrices, "actReplaceWithStock", "Replace With Stock", [this] { dm().ReplaceItem(true); },
        [this] { return soldKind() && lineWithItem() && itemType() == 0 && poStatus().isEmpty(); });
    add(pmnuRecalcPrices, "actRevertToParent", "Revert To Product", [this] { dm().RevertToParent(); },
        [this] {
            if (!lineWithItem() || itemType() != 1 || !poStatus().isEmpty())
                return false;
            const db::Table &oe = dm().tblOE_;
            const QString type = menuText(oe, "TYPE");
            const bool closed = oe[QStringLiteral("COMPLETE")].asBoolean() || oe[QStringLiteral("POSTED")].asBoolean();
            return !((type == QLatin1String("I") || type == QLatin1String("C")) && closed);
        });
    add(pmnuRecalcPrices, "actViewKitDetails", "View Kit Details", [this] { viewKitDetails(); },
        [this] { return lineWithItem() && itemType() == 6; });
    add(pmnuRecalcPrices, "actChangeUofM", "Change Unit Of Measure",
        [this] {
            if (dm().ChangeLineUOM())
                page_.dbgOEDet->viewport()->update();
        },
        [this] {
            const int t = itemType();
            return lineWithItem() && t != 6 && t != 8;
        });
}

TdmNewInv &TNewInvLineMenu::dm() const
{
    return frame_.DataModule();
}

// Visibility follows the frame's CostViews setting and is separate from the enabled tests, which
// ask CanChangeCost. A command the frame does not return is skipped.
void TNewInvLineMenu::ApplyShows()
{
    const bool costs = frame_.FrameShows(TNewInvShow::CostViews);
    for (const char *name : {"actChangeCost", "actViewCosts"})
        if (QAction *a = frame_.FrameAction(QLatin1String(name)))
            a->setVisible(costs);
}

void TNewInvLineMenu::Popup(const QPoint &globalPos)
{
    frame_.FrameCommands().updateNow();
    pmnuRecalcPrices->popup(globalPos);
}

// A line in Insert state does not count, one in Edit state does, and an item of blanks only counts
// as no item. The fields are read last, once the query is known to be active and not empty.
bool TNewInvLineMenu::lineWithItem() const
{
    const db::Query &l = dm().qryOEDet_;
    return page_.CurrentPageShown() && l.isActive() && !l.isEmpty() && l.state() != db::DataSetState::Insert
        && !menuText(l, "Item").trimmed().isEmpty();
}

// Queries ITEM on each call that has an item; -1 means no active query, a blank item or no type
// found. Since -1 passes a test such as t != 6, such tests are paired with a line check.
int TNewInvLineMenu::itemType() const
{
    const db::Query &l = dm().qryOEDet_;
    if (!l.isActive() || menuText(l, "Item").trimmed().isEmpty())
        return -1;
    const QVariant t = l.connection().scalar(QStringLiteral("SELECT TYPE FROM ITEM WHERE ITEM = :I"),
                                             {{QStringLiteral("I"), menuText(l, "Item")}});
    return t.isNull() ? -1 : t.toInt();
}

QString TNewInvLineMenu::poStatus() const
{
    return menuText(dm().qryOEDet_, "POStatus").trimmed();
}

bool TNewInvLineMenu::issuedStock() const
{
    const db::Table &oe = dm().tblOE_;
    const QString type = menuText(oe, "TYPE");
    const int t = itemType();
    return (type == QLatin1String("I") || type == QLatin1String("C")) && oe[QStringLiteral("COMPLETE")].asBoolean()
        && (IsStock(t) || IsStockItem(t) || IsShortEnd(t));
}

bool TNewInvLineMenu::soldKind() const
{
    const TDocType t = frame_.FrameDocType();
    return t == dtInvoice || t == dtOrder || t == dtCreditNote;
}

void TNewInvLineMenu::discounts()
{
    TdmNewInv &m = dm();
    // The dialog is handed only number and type, so pending line and header edits are stored
    // before it opens.
    m.PostLine();
    if (menuEditing(m.tblOE_))
        m.SaveHeader();
    ExecuteDiscounts(menuText(m.tblOE_, "NUMBER"), menuText(m.tblOE_, "TYPE"));
    m.EditHeader();
    // Closing and reopening loads the lines as the dialog left them; the totals must come after
    // that.
    m.qryOEDet_.close();
    m.qryOEDet_.open();
    m.RecalcTotals();
}

void TNewInvLineMenu::whatIf()
{
    TdmNewInv &m = dm();
    m.PostLine();
    // Committed prices are read back before the totals follow them.
    if (ExecuteWhatIf(menuText(m.tblOE_, "NUMBER"), frame_.FrameDocType()))
        m.qryOEDet_.refresh();
    page_.dbgOEDet->viewport()->update();
    m.RecalcTotals();
}

// The dialog reports through changed whether it altered the kit. If it did, both the lines and
// tblKitsCalc_ are refreshed before the totals; if not, nothing is reread.
void TNewInvLineMenu::viewKitDetails()
{
    TdmNewInv &m = dm();
    bool changed = false;
    ExecuteViewKitDetails(menuText(m.qryOEDet_, "Number"), menuText(m.qryOEDet_, "Type"),
                          m.qryOEDet_[QStringLiteral("RecordNo")].asFloat(), changed);
    if (!changed)
        return;
    m.qryOEDet_.refresh();
    m.tblKitsCalc_.refresh();
    m.RecalcTotals();
}

void TNewInvLineMenu::viewCosts()
{
    ui::showMessage(ui::MessageKind::Info, -1, dm().qryOEDet_[QStringLiteral("DispCost")].displayText());
}

// Asks for a new document total until one is accepted or the prompt is cancelled. With a total of
// 500.00, NewTotalAccepted lets 50.00 to 5,000.00 through, while 49.99 brings the message and the
// prompt again.
void TNewInvLineMenu::RecalculatePrices()
{
    TdmNewInv &m = dm();
    const Money current = m.tblOE_[QStringLiteral("TOTAL")].asMoney();
    for (;;) {
        // Each round starts again from the current total, not from the refused amount.
        Money proposed = current;
        if (!InputCurrency(LoadZarnResString(5251), LoadZarnResString(5252), proposed, false, true))
            return;
        if (NewTotalAccepted(current, proposed)) {
            m.RepriceToTotal(current, proposed);
            return;
        }
        ui::showMessage(ui::MessageKind::Error, 6423, LoadZarnResString(6423));
    }
}

} // namespace zarn::orders

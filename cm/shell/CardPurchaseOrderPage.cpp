// The card's "IP" page: the purchase orders raised for the customer's documents.

#include "zarn/cm/ContactEdt.h"

#include "CardPageParts.h"
#include "zarn/base/GridUtil.h"
#include "zarn/base/TblSys.h"
#include "zarn/cm/CardAccounts.h"
#include "zarn/common/Messages.h"
#include "zarn/orders/EditorDialogs.h"
#include "zarn/ui/DataControls.h"
#include "zarn/ui/Prompt.h"

#include <QVBoxLayout>

namespace zarn::cm {

using namespace cardparts;

void TfrmContactEdt::buildPurchaseOrderPage(QWidget *page)
{
    auto *l = static_cast<QVBoxLayout *>(page->layout());
    auto *grid = makeGrid(purchaseOrders_.get(), QStringLiteral("IP"), QStringLiteral("grdIP"), page);
    InstallGridPaint(grid);
    // Kept under the page's number, since openPurchaseOrders and the button rules of the card look
    // grids up by page rather than by widget.
    grids_.insert(int(CardPage::IP), grid);
    l->addWidget(grid, 1);
    connect(grid, &QAbstractItemView::doubleClicked, this, [this] { ui::runGuarded([this] { PreviewPurchaseOrder(); }); });
}

void TfrmContactEdt::openPurchaseOrders()
{
    // The entity narrows the orders when the system keeps several accounts and the card was given
    // one. The same flag picks the SQL text and decides whether the Entity parameter is set, so
    // the two must stay in step.
    const bool byEntity = multiAccount() && !entity_.isEmpty();
    // The query is closed before its text and parameters change. enterPage calls this ahead of
    // showing the page, and an exception from here becomes message 6386 and a refused page change.
    purchaseOrders_->close();
    purchaseOrders_->setSql(CardPurchaseOrdersSql(byEntity));
    purchaseOrders_->clearParams();
    purchaseOrders_->setParam(QStringLiteral("ID"), CurrentID());
    if (byEntity)
        purchaseOrders_->setParam(QStringLiteral("Entity"), entity_);
    purchaseOrders_->open();
    // These follow open, when the result's fields are there to be found: label skips a field it
    // cannot find.
    label(*purchaseOrders_, "DATE", 3002, db::shortDateFormat(), 10);
    label(*purchaseOrders_, "DT_DSP", 3022, {}, 10);
    label(*purchaseOrders_, "PONUMBER", 3021, {}, 8);
    label(*purchaseOrders_, "NUMBER", 3035, {}, 10);
    label(*purchaseOrders_, "COMPANY", 3069);
    label(*purchaseOrders_, "POCost", 3039, dmSys()->GetPriceDisplayFormat(), 10);
    label(*purchaseOrders_, "PORECEIPT", 3176, {}, 7);
    ui::DBGrid *grid = grids_.value(int(CardPage::IP));
    grid->dataSetModel()->setColumns({QStringLiteral("DATE"), QStringLiteral("DT_DSP"), QStringLiteral("PONUMBER"),
                                      QStringLiteral("NUMBER"), QStringLiteral("COMPANY"), QStringLiteral("POCost"),
                                      QStringLiteral("PORECEIPT")});
    // COMPANY was given no width above, so it is the column that takes up the spare room.
    StretchGridColumn(grid, purchaseOrders_->findField(QStringLiteral("COMPANY")));
}

void TfrmContactEdt::PreviewPurchaseOrder()
{
    if (!pageRows(CardPage::IP))
        return;
    if (!orders::EditorDialogAnswers().printPurchaseOrders) {
        // Purchase-order printing is not part of this program's build.
        ui::showMessage(ui::MessageKind::Info, 8104, LoadZarnResString(8104));
        return;
    }
    orders::PreviewPurchaseOrders(QString(), str(*purchaseOrders_, "ID"), str(*purchaseOrders_, "NUMBER"), QString());
}

} // namespace zarn::cm

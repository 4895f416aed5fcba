#pragma once
// The popup menu of the Details page's lines grid: pricing (change cost,
// discounts, price levels, recalculate prices, what if, change extended,
// view costs), stock (assign, view available) and the line's item (split,
// replace, replace with stock, revert to product, kit details, unit of
// measure). Each action is a frame command whose enabling follows the
// current line; the work is the data module's or another library's dialog.

#include <QObject>
#include <QPoint>

class QMenu;

namespace zarn::orders {

class INewInvFrame;
class TNewInvDetailsPage;
class TdmNewInv;

class TNewInvLineMenu : public QObject {
    Q_OBJECT
public:
    TNewInvLineMenu(INewInvFrame &frame, TNewInvDetailsPage &page, QWidget *owner);

    void Popup(const QPoint &globalPos);
    // Reprices the document to a total the user types (asked again while it
    // is not between a tenth and ten times the current total).
    void RecalculatePrices();
    // Change Cost and View Costs only for those the editor shows costs to.
    void ApplyShows();

    QMenu *pmnuRecalcPrices;

private:
    TdmNewInv &dm() const;
    // The Details page shows a line with an item that is not being inserted.
    bool lineWithItem() const;
    int itemType() const;
    QString poStatus() const;
    // A stock line of a completed invoice or credit note, whose stock is issued.
    bool issuedStock() const;
    bool soldKind() const;
    void discounts();
    void whatIf();
    void viewKitDetails();
    void viewCosts();

    INewInvFrame &frame_;
    TNewInvDetailsPage &page_;
};

} // namespace zarn::orders

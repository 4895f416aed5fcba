#pragma once
// The Details page of the document editor: the document's top-level lines in
// a grid (columns by document kind, margin views), the commands on lines as
// such (add, insert, delete, delete several, the four order moves, the
// purchase-order mark, pick of an item or installer, presets, bar codes and
// line templates), the line's extended description, the totals and the
// over-all figures. The line popup menu is TNewInvLineMenu.

#include "zarn/orders/NewInvFrame.h"
#include "zarn/orders/NewInvMarginViews.h"

#include <QStringList>

class QGroupBox;
class QLabel;
class QToolButton;

namespace zarn::ui {
class DBGrid;
class DBMemo;
class DBEdit;
} // namespace zarn::ui

namespace zarn::orders {

class TNewInvLineMenu;

class TNewInvDetailsPage : public TNewInvPage {
    Q_OBJECT
public:
    explicit TNewInvDetailsPage(INewInvFrame &frame, QWidget *parent = nullptr);

    // Puts the lines grid's current column on a field.
    void FocusLineColumn(const QString &field);
    // The field of the grid's current column.
    QString CurrentColumn() const { return currentField_; }
    // The grid's columns (field names) as shown.
    QStringList LineColumns() const { return columns_; }

    void DocumentOpened() override;
    void PageEntered() override;
    void PageLeaving() override;
    void PostPending() override;
    bool FormKey(QKeyEvent *e) override;
    bool CanPick() const override;
    void Pick() override;
    bool CanDelete() const override;
    void DeleteCurrent() override;

    // The grid's keys, as the user presses them there: Enter, Insert, Space
    // and F5. True when handled.
    bool GridKey(int key);
    // Add, Delete Multi and the purchase-order mark.
    void AddLine();
    void DeleteMultiple();
    void TogglePOMarkHere();
    // The Margins button: the next view; its caption's message number.
    void NextMarginView();
    int MarginsCaption() const { return marginsCaption_; }
    TMarginView MarginView() const { return marginView_; }
    // The Aging slot: Process PO, Reprint PO (Details page) or Aging.
    void AgingSlot();
    // Whether the Aging slot shows Reprint PO for the current line.
    bool AgingSlotIsReprint() const;
    TNewInvLineMenu &LineMenu() { return *lineMenu_; }
    // The Details page is the one shown.
    bool CurrentPageShown() const { return shown(); }
    // The editor's show rules and the document's Tax Inclusive applied to the
    // totals, the extended description, the over-all figures and the price
    // and cost column titles.
    void ApplyShows();
    void TaxInclusiveChanged(bool taxInclusive);

    ui::DBGrid *dbgOEDet = nullptr;
    QToolButton *btnTop = nullptr, *btnUp = nullptr, *btnDown = nullptr, *btnBottom = nullptr;
    QGroupBox *gbExtDesc = nullptr, *gbTotals = nullptr, *gbOverAll = nullptr;
    ui::DBMemo *dbmExtDesc = nullptr;
    QLabel *lblCost = nullptr;
    ui::DBEdit *dbeCost = nullptr;
    ui::DBEdit *dbeSubTotal = nullptr, *dbeGST = nullptr, *dbeSalesTax = nullptr, *dbeCommission = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *e) override;

private:
    TdmNewInv &dm() const { return frame_.DataModule(); }
    bool editable() const;
    bool shown() const;
    bool hasLines() const;
    // The line being inserted has neither item nor description yet.
    bool untouchedNewLine() const;
    int lineItemType() const;
    bool shipped() const;
    void createCommands();
    void buildColumns();
    void setColumns(const QStringList &columns);
    void fitColumns();
    void titleColumns();
    // The field and its label of a form layout shown or hidden together.
    static void showRow(QWidget *field, bool visible);
    void lineChanged();
    void enterKey();
    void nextLine();
    void insertLine();
    void pickItem();
    void pickInstaller();
    void scheduleInstaller(const QString &summary);
    void presetLines();
    void barCode();
    void lineTemplates();
    void templateColumnEnter();
    void showOverAll(TMarginView view);
    void runGuardedMove(void (*move)(TdmNewInv &));

    QStringList columns_;
    QString currentField_ = QStringLiteral("Item");
    int marginsCaption_ = 2101;
    TMarginView marginView_ = TMarginView::Plain;
    bool taxInclusive_ = false;
    bool agingIsReprint_ = false;
    bool focusing_ = false; // the page itself moves the grid's current cell
    TNewInvLineMenu *lineMenu_ = nullptr;
};

} // namespace zarn::orders

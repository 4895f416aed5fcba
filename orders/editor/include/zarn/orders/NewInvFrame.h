#pragma once
// The document editor as its pages see it. The editor (TfrmNewInv) is a frame
// of six pages over one document data module; each page after the first is a
// TNewInvPage that builds its own controls, and the frame calls it when the
// page is entered or left, when a document was opened, and for the panel
// commands (Pick, Delete, Add ...) while the page is shown.
//
// A page refuses to be left by raising (a numbered program exception or a
// database error); the frame shows the error and keeps the page.

#include "zarn/common/DocTypes.h"

#include <QString>
#include <QWidget>

class QAction;
class QKeyEvent;

namespace zarn::ui {
class CommandList;
}

namespace zarn::orders {

class TdmNewInv;

// The pages in their tab order.
enum class TNewInvPageIndex { Edit, Header, Details, Notes, Cuts, CriticalPath };

// Controls the editor shows or hides for the user, the settings and the
// installed programs, decided once when it is made.
enum class TNewInvShow {
    GSTTotal,          // the GST total and its label (GST rate 5.0 or more)
    SubTotal,          // the sub total (not for tax-inclusive documents)
    ExtendedDesc,      // the extended description group
    JobNumber,         // job number label, edit and description (always: no Job Costing program)
    Entity,            // entity label, edit and description (several entities)
    CostCentre,        // cost-centre label, edit and description (more than one cost centre)
    CostPlus,          // the cost-plus box (access level 6 or higher)
    OnAccount,         // the On Account box (right 77)
    OverAllCommission, // the over-all commission (right 53)
    CostViews,         // Change Cost, View Costs and the purchase order's "Change Cost" box (right 3)
    POCost,            // the purchase-order cost
    MarginsCommand,    // the Margins action (access level higher than 2)
    UseMargins,        // margins rather than markups (the main window's check item)
};

class INewInvFrame {
public:
    virtual ~INewInvFrame() = default;
    virtual TdmNewInv &DataModule() = 0;
    // The kind of the document in hand (FDocType).
    virtual TDocType FrameDocType() const = 0;
    // Opened for viewing (FViewOnly).
    virtual bool ViewOnly() const = 0;
    // The open document cannot be changed: opened for viewing or posted.
    virtual bool DocumentReadOnly() const = 0;
    virtual QString FrameUserName() const = 0;
    virtual QString FrameUserEntity() const = 0;
    virtual QChar FrameAccessLevel() const = 0;
    // The user's right `right` of the order-entry rights.
    virtual bool HasRight(int right) const = 0;
    virtual bool CanChangeCost() const = 0;     // FCanChangeCost
    virtual bool CanChangeSalesman() const = 0; // FCanChangeSalesman
    virtual bool CanChangeDate() const = 0;     // FCanChangeDate
    virtual int TemplateKey() const = 0;        // FTemplateKey, -1 none
    virtual void SetTemplateKey(int key) = 0;
    virtual void SetFrameReloadTree(bool reload) = 0;
    virtual TNewInvPageIndex CurrentPage() const = 0;
    virtual void ShowPage(TNewInvPageIndex page) = 0;
    // Shows or hides the tabs that depend on the document and its current line.
    virtual void UpdateTabs() = 0;
    // The frame's commands (the button panel's actions by object name).
    virtual ui::CommandList &FrameCommands() = 0;
    virtual QAction *FrameAction(const QString &objectName) const = 0;
    // The editor window (owner of the pages' dialogs).
    virtual QWidget *FrameWidget() = 0;
    // The user ticked or cleared Tax Inclusive on the Header page: the price
    // and cost column titles and the sub total follow it.
    virtual void TaxInclusiveChanged(bool /*taxInclusive*/) {}
    // The page has chosen the stock location of the line it fills (FItemLocChosen).
    virtual void SetItemLocChosen(bool) {}
    // Whether the editor shows a control of `what` (see TNewInvShow).
    virtual bool FrameShows(TNewInvShow) const { return true; }
    // The cut total (the cut-total label) against the current line's
    // quantity: EZarnException 6415 when it is not 0 and differs.
    virtual void CheckCutTotal() {}
};

class TNewInvPage : public QWidget {
    Q_OBJECT
public:
    explicit TNewInvPage(INewInvFrame &frame, QWidget *parent = nullptr) : QWidget(parent), frame_(frame) {}

    // A document was opened (editable or read-only); controls follow its state.
    virtual void DocumentOpened() {}
    // The page is being shown.
    virtual void PageEntered() {}
    // The page is being left; raises to refuse.
    virtual void PageLeaving() {}
    // Pending edits are posted before the editor closes or a command saves.
    virtual void PostPending() {}
    // Function keys reach the page before its controls; True when handled.
    virtual bool FormKey(QKeyEvent *) { return false; }
    // The panel's Pick and Delete while this page is shown.
    virtual bool CanPick() const { return false; }
    virtual void Pick() {}
    virtual bool CanDelete() const { return false; }
    virtual void DeleteCurrent() {}
    // Print while this page is shown: True when the page printed itself
    // (the notes report), else the frame prints the document.
    virtual bool PrintPage() { return false; }

protected:
    INewInvFrame &frame_;
};

} // namespace zarn::orders

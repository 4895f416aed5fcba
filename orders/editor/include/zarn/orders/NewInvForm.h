#pragma once
// TfrmNewInv: the editor of order documents (quotes, orders, invoices, credit
// notes, quote groups and member quotes). One editor exists per program; it
// owns the document data module and its six pages: Edit (customer and
// document choice), Header, Details, Notes, P.O.'s / Cuts and Critical Path.

#include "zarn/orders/NewInv.h"
#include "zarn/orders/NewInvFrame.h"
#include "zarn/ui/DataForm.h"

#include <memory>

class QTabWidget;

namespace zarn::orders {

class TNewInvHeaderPage;
class TNewInvDetailsPage;
class TNewInvNotesPage;
class TNewInvCutsPage;
class TNewInvCriticalPathPage;

class TfrmNewInv : public ui::DataForm, public INewInvEditor, public INewInvFrame {
    Q_OBJECT
public:
    TfrmNewInv(const QString &customerID, bool viewOnly, const QString &docType, const QString &docNumber,
               QWidget *parent = nullptr);
    ~TfrmNewInv() override;

    // INewInvEditor
    TDocType DocType() const override { return FDocType; }
    int ShipToChoiceIndex() const override;
    QString ShipToChoiceText() const override;
    bool ItemLocChosen() const override { return FItemLocChosen; }
    void SetReloadTree(bool reload) override { FReloadTree = reload; }
    void SetCutTotalText(const QString &text) override;
    QString CutTotalText() const override;
    void FocusLineColumn(const QString &field) override;
    void FocusCutColumn(const QString &field) override;

    // INewInvFrame
    TdmNewInv &DataModule() override { return *FDataModule; }
    TDocType FrameDocType() const override { return FDocType; }
    bool ViewOnly() const override { return FViewOnly; }
    bool DocumentReadOnly() const override { return FViewOnly; }
    QString FrameUserName() const override { return FUserName; }
    QString FrameUserEntity() const override { return FUserEntity; }
    QChar FrameAccessLevel() const override { return FAccessLevel; }
    bool HasRight(int) const override { return false; }
    bool CanChangeCost() const override { return FCanChangeCost; }
    bool CanChangeSalesman() const override { return FCanChangeSalesman; }
    bool CanChangeDate() const override { return FCanChangeDate; }
    int TemplateKey() const override { return FTemplateKey; }
    void SetTemplateKey(int key) override { FTemplateKey = key; }
    void SetFrameReloadTree(bool reload) override { FReloadTree = reload; }
    TNewInvPageIndex CurrentPage() const override;
    void ShowPage(TNewInvPageIndex page) override;
    void UpdateTabs() override {}
    ui::CommandList &FrameCommands() override { return commands(); }
    QAction *FrameAction(const QString &objectName) const override;
    QWidget *FrameWidget() override { return this; }

    // Private state, public so the data module, the pages and tests read it.
    bool FCanChangeCost = false, FCanChangeSalesman = false, FReloadTree = false, FCanChangeDate = false,
         FViewOnly = false, FItemLocChosen = false;
    TDocType FDocType = dtInvoice;
    int FTemplateKey = -1;
    QString FStartCustomerID, FStartDocNumber, FStartDocType, FUserEntity, FUserName;
    QChar FAccessLevel = QLatin1Char('0');

private:
    std::unique_ptr<TdmNewInv> FDataModule;
    QTabWidget *pcMain = nullptr;
    QWidget *tsEdit = nullptr;
    TNewInvHeaderPage *tsHeader = nullptr;
    TNewInvDetailsPage *tsDetails = nullptr;
    TNewInvNotesPage *tsNotes = nullptr;
    TNewInvCutsPage *tsCuts = nullptr;
    TNewInvCriticalPathPage *tsCriticalPath = nullptr;
};

} // namespace zarn::orders

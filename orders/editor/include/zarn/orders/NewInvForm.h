#pragma once
// TfrmNewInv: the editor of order documents (quotes, orders, invoices, credit
// notes, quote groups and member quotes). One editor exists per program; it
// owns the document data module and its six pages: Edit (customer and
// document choice), Header, Details, Notes, P.O.'s / Cuts and Critical Path.
//
// The user, access level and entity come from the program's main window
// (INewInvMainWindow), which takes them from the log-on ticket and NAMES;
// rights are asked of it too. Without a main window a headless one answers.
//
// Changing pages runs a protocol: the page left may refuse (the error is
// shown and the page stays), then the page entered is prepared and the button
// panel moves onto it. Leaving the Edit page opens the chosen document:
// read-only when opened for viewing or posted, else with its header row
// locked through TdmSys::EditRecord (a lock held elsewhere names its owner).
// Closing posts what is being edited and, from the Header or Details page,
// lets the document validation decide.

#include "zarn/orders/NewInv.h"
#include "zarn/orders/NewInvFrame.h"
#include "zarn/ui/DataForm.h"

#include <QPointer>
#include <memory>

class QButtonGroup;
class QGroupBox;
class QLabel;
class QLineEdit;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;

namespace zarn::orders {

class TNewInvHeaderPage;
class TNewInvDetailsPage;
class TNewInvNotesPage;
class TNewInvCutsPage;
class TNewInvCriticalPathPage;
class TOEDocTree;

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
    QString CPTitle() const override;
    void SetCPRootText(const QString &text) override;
    void SetCPNodeText(int stageID, const QString &text) override;

    // INewInvFrame
    TdmNewInv &DataModule() override { return *FDataModule; }
    TDocType FrameDocType() const override { return FDocType; }
    bool ViewOnly() const override { return FViewOnly; }
    bool DocumentReadOnly() const override { return FViewOnly || docReadOnly_; }
    QString FrameUserName() const override { return FUserName; }
    QString FrameUserEntity() const override { return FUserEntity; }
    QChar FrameAccessLevel() const override { return FAccessLevel; }
    bool HasRight(int right) const override;
    bool CanChangeCost() const override { return FCanChangeCost; }
    bool CanChangeSalesman() const override { return FCanChangeSalesman; }
    bool CanChangeDate() const override { return FCanChangeDate; }
    int TemplateKey() const override { return FTemplateKey; }
    void SetTemplateKey(int key) override { FTemplateKey = key; }
    void SetFrameReloadTree(bool reload) override { FReloadTree = reload; }
    TNewInvPageIndex CurrentPage() const override;
    // Runs the page-change protocol; the page stays when leaving it is refused.
    void ShowPage(TNewInvPageIndex page) override;
    void UpdateTabs() override;
    ui::CommandList &FrameCommands() override { return commands(); }
    QAction *FrameAction(const QString &objectName) const override;
    QWidget *FrameWidget() override { return this; }
    bool FrameShows(TNewInvShow what) const override;
    void TaxInclusiveChanged(bool taxInclusive) override;
    void SetItemLocChosen(bool chosen) override { FItemLocChosen = chosen; }
    void CheckCutTotal() override;

    // Whether a tab is shown (tests and pages).
    bool TabVisible(TNewInvPageIndex page) const;
    // The button panel's page.
    QWidget *ButtonPanelPage() const;
    // Opens the document the header is on (run when the Edit page is left,
    // after New and after a copy).
    void OpenDocument();
    // Sets the chosen customer (the customer ID edit); an unknown customer
    // raises 6006 and keeps the old choice.
    void SetCustomerID(const QString &id);
    // Function keys, which the form sees before its controls; True when used.
    bool FormKey(QKeyEvent *event);
    // The document commands.
    void Print();
    void Kill();
    void PaymentReceipt();
    // F6: the quote letter in our writer when WORDPROC names it; otherwise the
    // plain-text quote to the clipboard and Document Create (6420 without lines).
    void QuoteLetter();
    void NewDocument();
    // After the new-document dialog made a document: shows it on the Header
    // page (a new header still being inserted, or the made copy opened).
    void DocumentCreated(TDocType newKind, int templateKey, const QString &newNumber);
    void FindDocument();
    void Find();
    void FindAgain();

    // GST rates below 5.0 hide the GST total.
    static bool GSTTotalShown(double gstRate) { return gstRate >= 5.0; }
    // The caption of an open document: "Edit"/"View"/"New", the type name,
    // " # ", the number without blanks, " - " and the company.
    static QString DocumentCaption(const QString &verb, TDocType type, const QString &number, const QString &company);

    // Private state, public so the data module, the pages and tests read it.
    bool FCanChangeCost = false, FCanChangeSalesman = false, FReloadTree = false, FCanChangeDate = false,
         FViewOnly = false, FItemLocChosen = false;
    TDocType FDocType = dtInvoice;
    int FTemplateKey = -1;
    QString FStartCustomerID, FStartDocNumber, FStartDocType, FUserEntity, FUserName;
    QChar FAccessLevel = QLatin1Char('0');
    TOEDocTree *FDocTree = nullptr;

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Form creation, in the order of its steps.
    void readUserContext();
    void createPages();
    void createCommands();
    void buildEditPage();
    void buildButtonPanel();
    void applyShowRules();
    void openAtStart();

    // Page-change protocol.
    void tabClicked(int index);
    // Every change of the tab widget's page passes here; one the protocol did
    // not make is undone and asked for through it.
    void tabChanged(int index);
    static int pageKeyStep(int key);
    void stepPage(int step);
    bool changePage(TNewInvPageIndex target);
    // Shows the page and runs its entering steps without leaving the shown one.
    void selectPage(TNewInvPageIndex target);
    void leavePage(TNewInvPageIndex page);
    void enterPage(TNewInvPageIndex page);
    void leaveEditPage();
    void checkSalesman();
    TNewInvPage *page(TNewInvPageIndex index) const;
    void setTab(TNewInvPageIndex page, bool visible);
    void moveButtonPanel(TNewInvPageIndex page);

    // Edit page.
    void customerChanged();
    void nodeClicked(QTreeWidgetItem *node);
    void nodeDoubleClicked(QTreeWidgetItem *node);
    bool documentNodeSelected() const;
    void showInfo(bool shown);
    void resetCaption();
    void pickCustomer();
    bool customerActive() const;

    static bool editing(const db::DataSet &ds);
    // The header table ready for a new document after a read-only one.
    void prepareForNew();

    // Saving.
    void postPending();
    bool closeQuery();
    void saveHeaderIfEditing();
    double lineQuantity();

    std::unique_ptr<TdmNewInv> FDataModule;
    std::unique_ptr<THeadlessMainWindow> headlessMain_;
    INewInvMainWindow *main_ = nullptr;
    QTabWidget *pcMain = nullptr;
    QWidget *tsEdit = nullptr;
    QList<QWidget *> tabs_; // the tab widgets in page order
    TNewInvHeaderPage *tsHeader = nullptr;
    TNewInvDetailsPage *tsDetails = nullptr;
    TNewInvNotesPage *tsNotes = nullptr;
    TNewInvCutsPage *tsCuts = nullptr;
    TNewInvCriticalPathPage *tsCriticalPath = nullptr;
    QWidget *pnlButtons = nullptr;

    // Edit page controls.
    QLineEdit *dbedCustID = nullptr;
    QTreeWidget *tvDocTree = nullptr;
    QGroupBox *gbInfo = nullptr;
    QLabel *lblInfoDate = nullptr, *lblInfoSalesman = nullptr, *lblInfoTotal = nullptr, *lblInfoJob = nullptr;
    QGroupBox *rgFind = nullptr;
    QButtonGroup *findKinds_ = nullptr;
    QLineEdit *edFind = nullptr;
    QLabel *lblCustInfo = nullptr;

    QMap<TNewInvShow, bool> shows_;
    bool docReadOnly_ = false;
    bool docOpen_ = false;
    bool findAgainEnabled_ = false;
    bool changing_ = false;
    bool closing_ = false;
    bool retabbing_ = false;
    int shownIndex_ = 0; // the page the protocol last showed
};

// Installs the editor as what OpenInvoiceEditor and OpenDocumentEditor open
// (the programs that carry the editor call it at start-up).
void InstallInvoiceEditor();

} // namespace zarn::orders

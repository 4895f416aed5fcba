// The editor's first page: the customer, the tree of the customer's
// documents, the chosen document's information and the find panel.

#include "zarn/orders/NewInvForm.h"

#include "zarn/base/StrUtil.h"
#include "zarn/base/TblSys.h"
#include "zarn/common/Messages.h"
#include "zarn/common/ZarnException.h"
#include "zarn/orders/DocTree.h"
#include "zarn/orders/EditorDialogs.h"
#include "zarn/picklists/CustomerVendorPicks.h"
#include "zarn/ui/Prompt.h"

#include <QAction>
#include <QButtonGroup>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QRadioButton>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace zarn::orders {

namespace {

const QString kEditCaption = QStringLiteral("Invoices / Orders / Quotes / Credits");

// Adds a caption and an empty value label as one row and returns the value label for later
// filling. The object name is set so that the label can be found by name.
QLabel *infoValue(QFormLayout *form, const QString &caption, const char *name)
{
    auto *value = new QLabel;
    value->setObjectName(QLatin1String(name));
    auto *label = new QLabel(caption);
    label->setBuddy(value);
    form->addRow(label, value);
    return value;
}

QToolButton *actionButton(QAction *action)
{
    auto *b = new QToolButton;
    // Swaps the first three characters of the action's name for btn, so actFind gives btnFind.
    b->setObjectName(QStringLiteral("btn") + action->objectName().mid(3));
    b->setDefaultAction(action);
    return b;
}

// Double-clicking the customer ID opens the customer pick.
class DoubleClickFilter : public QObject {
public:
    DoubleClickFilter(QObject *parent, std::function<void()> run) : QObject(parent), run_(std::move(run)) {}

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::MouseButtonDblClick) {
            run_();
            // Swallows the double click, so the edit does not also select a word.
            return true;
        }
        return false;
    }

private:
    std::function<void()> run_;
};

} // namespace

// Builds the page once on tsEdit. The actions actFind and actFindAgain must exist before this
// runs, since actionButton reads their names.
void TfrmNewInv::buildEditPage()
{
    auto *grid = new QGridLayout(tsEdit);
    grid->setContentsMargins(0, 0, 0, 0);

    auto *gbCust = new QGroupBox(QStringLiteral("Customer"));
    auto *custForm = new QFormLayout(gbCust);
    dbedCustID = new QLineEdit;
    dbedCustID->setObjectName(QStringLiteral("dbedCustID"));
    dbedCustID->setMaxLength(6);
    dbedCustID->setAccessibleName(QStringLiteral("ID # :"));
    auto *custLabel = new QLabel(QStringLiteral("ID # :"));
    custLabel->setBuddy(dbedCustID);
    custForm->addRow(custLabel, dbedCustID);
    connect(dbedCustID, &QLineEdit::textEdited, this, [this](const QString &text) {
        // setText() puts the cursor at the end, so its place is saved and restored to let the user
        // type in the middle of the ID. It does not emit textEdited, so this does not call itself.
        const int pos = dbedCustID->cursorPosition();
        dbedCustID->setText(text.toUpper());
        dbedCustID->setCursorPosition(pos);
    });
    // editingFinished also comes when the edit merely loses the focus, so an unchanged ID is left
    // alone and the tree is not reloaded. If the change fails, the edit returns to the customer
    // the data module still holds.
    const auto takeCustomer = [this] {
        if (dbedCustID->text().trimmed() == FDataModule->CustomerChoice().trimmed())
            return;
        if (!ui::runGuarded([this] { SetCustomerID(dbedCustID->text()); }))
            dbedCustID->setText(FDataModule->CustomerChoice().trimmed());
    };
    connect(dbedCustID, &QLineEdit::editingFinished, this, takeCustomer);
    connect(dbedCustID, &QLineEdit::returnPressed, this, [this] { focusNextChild(); });
    // The filter has the edit as its parent because installEventFilter() does not take ownership.
    dbedCustID->installEventFilter(new DoubleClickFilter(dbedCustID, [this] { ui::runGuarded([this] { pickCustomer(); }); }));

    auto *gbTree = new QGroupBox(QStringLiteral("Documents"));
    auto *treeBox = new QVBoxLayout(gbTree);
    tvDocTree = new QTreeWidget;
    tvDocTree->setObjectName(QStringLiteral("tvDocTree"));
    tvDocTree->setAccessibleName(QStringLiteral("Documents"));
    tvDocTree->setHeaderHidden(true);
    tvDocTree->setToolTipDuration(0);
    treeBox->addWidget(tvDocTree);
    FDocTree = new TOEDocTree(dmSys()->MainCon(), tvDocTree);
    FDocTree->Docs().SetUserEntity(FUserEntity);
    FDocTree->OnClick = [this](QTreeWidgetItem *node) { nodeClicked(node); };
    // The node can be null, for example when the tree is emptied; nodeClicked treats that as no
    // document chosen.
    connect(tvDocTree, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem *node) { ui::runGuarded([&] { nodeClicked(node); }); });
    connect(tvDocTree, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem *node) { nodeDoubleClicked(node); });

    gbInfo = new QGroupBox(QStringLiteral("Document Information"));
    gbInfo->setObjectName(QStringLiteral("gbInfo"));
    auto *info = new QFormLayout(gbInfo);
    lblInfoDate = infoValue(info, QStringLiteral("Date :"), "lblInfoDate");
    lblInfoSalesman = infoValue(info, QStringLiteral("Salesperson :"), "lblInfoSalesman");
    lblInfoTotal = infoValue(info, QStringLiteral("Total :"), "lblInfoTotal");
    lblInfoJob = infoValue(info, QStringLiteral("Job # :"), "lblInfoJob");
    gbInfo->setVisible(false);

    rgFind = new QGroupBox(LoadZarnResString(5034));
    rgFind->setObjectName(QStringLiteral("rgFind"));
    auto *findBox = new QGridLayout(rgFind);
    findKinds_ = new QButtonGroup(rgFind);
    const QStringList kinds{LoadZarnResString(3021), LoadZarnResString(3007), LoadZarnResString(3000),
                            LoadZarnResString(3002), QStringLiteral("S. Person"), QStringLiteral("Total")};
    for (int i = 0; i < kinds.size(); ++i) {
        auto *r = new QRadioButton(kinds[i]);
        r->setObjectName(QStringLiteral("rbFind%1").arg(i));
        // The id is the position in kinds and is what Find passes to the tree as the kind of
        // search, so the order of the list matters. Button 3 lands in row 1, column 1, and the six
        // buttons fill rows 0 to 2, which leaves row 3 for the edit.
        findKinds_->addButton(r, i);
        findBox->addWidget(r, i / 2, i % 2);
    }
    findKinds_->button(0)->setChecked(true);
    edFind = new QLineEdit;
    edFind->setObjectName(QStringLiteral("edFind"));
    edFind->setAccessibleName(LoadZarnResString(2007));
    findBox->addWidget(edFind, 3, 0, 1, 2);
    auto *findButtons = new QHBoxLayout;
    findButtons->addWidget(actionButton(FrameAction(QStringLiteral("actFind"))));
    findButtons->addWidget(actionButton(FrameAction(QStringLiteral("actFindAgain"))));
    findBox->addLayout(findButtons, 4, 0, 1, 2);
    connect(edFind, &QLineEdit::textEdited, this, [this] {
        // Find Again continues a search for the old text, so new text turns it off until the next
        // hit.
        findAgainEnabled_ = false;
        commands().scheduleUpdate();
    });
    connect(edFind, &QLineEdit::returnPressed, this, [this] {
        // Typing only schedules an update of the commands, so it is done now; otherwise the test
        // below could see the state from before the last key.
        commands().updateNow();
        if (QAction *find = FrameAction(QStringLiteral("actFind")); find->isEnabled())
            find->trigger();
    });
    connect(findKinds_, &QButtonGroup::idClicked, this, [this] {
        // clear() does not emit textEdited, so the steps taken for typing are repeated here.
        edFind->clear();
        findAgainEnabled_ = false;
        commands().scheduleUpdate();
    });

    auto *gbCustInfo = new QGroupBox(QStringLiteral("Customer Information"));
    auto *custInfo = new QVBoxLayout(gbCustInfo);
    lblCustInfo = new QLabel;
    lblCustInfo->setObjectName(QStringLiteral("lblCustInfo"));
    lblCustInfo->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    custInfo->addWidget(lblCustInfo);

    grid->addWidget(gbCust, 0, 0);
    grid->addWidget(gbTree, 1, 0, 3, 1);
    grid->addWidget(gbCustInfo, 0, 1);
    grid->addWidget(gbInfo, 1, 1);
    grid->addWidget(rgFind, 2, 1);
    grid->setRowStretch(3, 1);
    grid->setColumnStretch(0, 1);
}

void TfrmNewInv::SetCustomerID(const QString &id)
{
    TdmNewInv &dm = *FDataModule;
    // A header still being edited belongs to the old customer's work, so it is saved before the
    // customer changes.
    if (editing(dm.tblOE_))
        dm.SaveHeader();
    dm.SetCustomerChoice(id);
    // Shows what the data module now holds, which need not be spelled like the argument.
    dbedCustID->setText(dm.CustomerChoice().trimmed());
    customerChanged();
}

// Brings the page in line with the customer in the data module. Call it after SetCustomerChoice,
// since the ID is read from there; an empty ID clears the tree and the customer information.
void TfrmNewInv::customerChanged()
{
    TdmNewInv &dm = *FDataModule;
    const QString id = dm.CustomerChoice();
    docOpen_ = false;
    resetCaption();
    findAgainEnabled_ = false;
    if (id.isEmpty()) {
        FDocTree->Clear();
        FDocTree->Docs().SetCustomerID({});
        lblCustInfo->clear();
    } else {
        FDocTree->ShowCustomer(id);
        lblCustInfo->setText(dm.CustomerBillTo(id));
    }
    // No document is chosen yet for the new customer, so this hides the information box and, on
    // the edit page, turns off the Header and Details tabs.
    nodeClicked(nullptr);
    commands().scheduleUpdate();
}

void TfrmNewInv::resetCaption()
{
    const QString id = FDataModule->CustomerChoice();
    QString caption = kEditCaption;
    if (!id.isEmpty())
        caption += QStringLiteral(" - ")
            + dmSys()->MainCon()->scalar(QStringLiteral("SELECT COMPANY FROM CUST WHERE ID = :I"), {{QStringLiteral("I"), id}})
                  .toString();
    setWindowTitle(caption);
}

bool TfrmNewInv::customerActive() const
{
    const QString id = FDataModule->CustomerChoice();
    // Tests the ID first, so no query runs without a customer. A null INACTIVE converts to false
    // and counts as active.
    return !id.isEmpty()
        && !dmSys()->MainCon()
                ->scalar(QStringLiteral("SELECT INACTIVE FROM CUST WHERE ID = :I"), {{QStringLiteral("I"), id}})
                .toBool();
}

void TfrmNewInv::showInfo(bool shown)
{
    gbInfo->setVisible(shown);
}

bool TfrmNewInv::documentNodeSelected() const
{
    const TDocTreeNodeData *d = TOEDocTree::NodeData(tvDocTree->currentItem());
    return d && d->Kind == dnkDocument;
}

// Sets the tabs and the information box for the node and, for a document, moves the data module's
// tblOE_ to its record, which the other pages then work on. Null or a node of another kind stops
// after hiding the box.
void TfrmNewInv::nodeClicked(QTreeWidgetItem *node)
{
    const TDocTreeNodeData *d = TOEDocTree::NodeData(node);
    const bool document = d && d->Kind == dnkDocument;
    if (CurrentPage() == TNewInvPageIndex::Edit) {
        setTab(TNewInvPageIndex::Header, document);
        // A document of type G has a Header page but no Details page.
        setTab(TNewInvPageIndex::Details, document && d->DocType != QLatin1Char('G'));
    }
    showInfo(document);
    if (!document)
        return;
    TdmNewInv &dm = *FDataModule;
    // Has to come before findKey, which leaves the record being edited.
    if (editing(dm.tblOE_))
        dm.SaveHeader();
    if (!dm.tblOE_.isActive())
        dm.tblOE_.open();
    // The tree text is trimmed and right-justified to 8 characters to match the stored key, so 123
    // is looked up with five blanks in front.
    if (!dm.tblOE_.findKey({RightJustify(d->Text.trimmed(), 8), QString(d->DocType)}))
        return;
    lblInfoDate->setText(dm.tblOE_[QStringLiteral("DATE")].displayText());
    lblInfoSalesman->setText(dm.tblOE_[QStringLiteral("SALESMAN")].asString());
    lblInfoTotal->setText(dm.tblOE_[QStringLiteral("TOTAL")].displayText());
    lblInfoJob->setText(dm.tblOE_[QStringLiteral("JOBNO")].asString().trimmed());
}

void TfrmNewInv::nodeDoubleClicked(QTreeWidgetItem *node)
{
    const TDocTreeNodeData *d = TOEDocTree::NodeData(node);
    if (!d || d->Kind != dnkDocument)
        return;
    FDocType = GetDocType(d->DocType);
    // Puts tblOE_ on the document before the Header page is shown.
    ui::runGuarded([&] { nodeClicked(node); });
    ShowPage(TNewInvPageIndex::Header);
}

void TfrmNewInv::pickCustomer()
{
    // Passed in as the current customer and changed to the one picked.
    QString id = FDataModule->CustomerChoice();
    if (picklists::CallCustomerPick(dmSys()->MainCon(), id, dmSys()->MultiAcct(), FUserEntity, false, false))
        SetCustomerID(id);
}

void TfrmNewInv::Find()
{
    // Turned off first, so that Find Again is offered only after a search that found something.
    findAgainEnabled_ = false;
    if (FDocTree->Find(edFind->text(), findKinds_->checkedId()))
        findAgainEnabled_ = true;
    else
        ui::showMessage(ui::MessageKind::Info, 6077, LoadZarnResString(6077));
    commands().scheduleUpdate();
}

void TfrmNewInv::FindAgain()
{
    if (!FDocTree->FindNext()) {
        ui::showMessage(ui::MessageKind::Info, 6077, LoadZarnResString(6077));
        findAgainEnabled_ = false;
    }
    commands().scheduleUpdate();
}

void TfrmNewInv::FindDocument()
{
    QString customer, number, type;
    if (!PickCustomerByDocument(FUserEntity, customer, number, type))
        return;
    // Must come before Locate, because it fills the tree with the documents of the customer found.
    SetCustomerID(customer);
    FDocType = GetDocType(type);
    FDocTree->Locate(number, type);
}

} // namespace zarn::orders

/*
 * Runs the customer or prospect card: the constructor creates the datasets, builds a tab for each
 * page the card has and wires the buttons. The list's current row is the card's subject; the
 * detail tables follow it, and names_ is moved to the same record when a page needs it. A change
 * of tab goes through pageChanged to enterPage, which stores what was being typed, opens the new
 * page's data and closes the old, or refuses and leaves the card where it was. Button states are
 * worked out again after such a change.
 */
#include "zarn/cm/ContactEdt.h"
#include "zarn/base/ShellRoutines.h"

#include "CardPageParts.h"
#include "zarn/base/TblSys.h"
#include "zarn/cm/CMMain.h"
#include "zarn/cm/CardAccounts.h"
#include "zarn/cm/Complaints.h"
#include "zarn/common/Messages.h"
#include "zarn/orders/EditorDialogs.h"
#include "zarn/ui/DataControls.h"
#include "zarn/ui/Prompt.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QShortcut>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace zarn::cm {

using namespace cardparts;

namespace cardparts {

// A field that is not in the dataset is skipped, so callers may label columns that a query does
// not always return. An empty format or a width of 0 leaves the field's own setting alone.
void label(db::DataSet &ds, const char *field, int text, const QString &format, int width)
{
    if (db::Field *f = ds.findField(QLatin1String(field))) {
        f->displayLabel = LoadZarnResString(text);
        if (!format.isEmpty())
            f->displayFormat = format;
        if (width > 0)
            f->displayWidth = width;
    }
}

// The grid is a child of the page and is deleted with it; the dataset stays the caller's and has
// to outlive the grid.
ui::DBGrid *makeGrid(db::DataSet *ds, const QString &caption, const QString &name, QWidget *page)
{
    auto *grid = new ui::DBGrid(ds, caption, page);
    grid->setObjectName(name);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    return grid;
}

} // namespace cardparts

// The order is binding: datasets and sample rules first, then the pages, whose builders use them,
// then the buttons and signals, and last the list itself.
TfrmContactEdt::TfrmContactEdt(bool isCustomer, const QString &entity, QWidget *parent)
    : QWidget(parent), dm_(dmSys()->MainCon(), isCustomer), entity_(entity)
{
    setObjectName(isCustomer ? QStringLiteral("frmCustomerCard") : QStringLiteral("frmProspectCard"));
    setWindowTitle(isCustomer ? QStringLiteral("Customer") : QStringLiteral("Prospects"));
    const db::ConnectionPtr con = dmSys()->MainCon();
    userNames_.load(*con);
    list_ = std::make_unique<db::Query>(con);
    list_->addCalculatedField(QStringLiteral("DISPLAYNAME"), db::FieldType::String, 80);
    // With the balances shown: what each customer owes.
    list_->addCalculatedField(QStringLiteral("OWED"), db::FieldType::Money);
    // OWED is filled just when the result has a CREDIT column and the row's BALANCE is not null,
    // and otherwise stays empty. DISPLAYNAME is worked out for each row, and updateCurrentCompany
    // shows it on the other pages.
    list_->onCalcFields = [](db::DataSet &d) {
        if (d.findField(QStringLiteral("CREDIT")) && !d[QStringLiteral("BALANCE")].isNull())
            d[QStringLiteral("OWED")].setAsMoney(OwedOf(d));
        d.fieldByName(QStringLiteral("DISPLAYNAME"))
            .setValue(TdmContEdit::DisplayName(d.fieldByName(QStringLiteral("BUSRES")).asBoolean(),
                                               d.fieldByName(QStringLiteral("COMPANY")).asString(),
                                               d.fieldByName(QStringLiteral("FIRSTNAME")).asString()));
    };
    names_ = std::make_unique<db::Table>(con, dm_.NamesTable());
    names_->setIndexName(QStringLiteral("PK_ID"));
    names_->open();
    const QString index = isCustomer ? QStringLiteral("FK_CustID") : QStringLiteral("FK_ProspectID");
    // Makes a table that shows the rows of the list's current customer or prospect, linked by ID
    // or ProspectID. On the customer card SHIPTO has its index under a name in capitals, hence the
    // exception.
    const auto detail = [&](const QString &table) {
        auto t = std::make_unique<db::Table>(con, table);
        t->setIndexName(table == QLatin1String("SHIPTO") && isCustomer ? QStringLiteral("FK_CUSTID") : index);
        t->setMasterSource(list_.get(), QStringLiteral("ID"), isCustomer ? QStringLiteral("ID") : QStringLiteral("ProspectID"));
        return t;
    };
    contacts_ = detail(QStringLiteral("CONTACT"));
    shipTo_ = detail(QStringLiteral("SHIPTO"));
    leads_ = detail(QStringLiteral("CUSTLEAD"));
    groups_ = std::make_unique<db::Query>(con, QStringLiteral("SELECT \"GROUP\", DESCRIPT FROM GROUPS ORDER BY zrecno"));
    groups_->addCalculatedField(QStringLiteral("TICKED"), db::FieldType::Boolean);
    // The tick is not stored with the group but worked out for the card's current ID, so the same
    // group row can be ticked for one customer and not for the next. With no current ID nothing is
    // ticked.
    groups_->onCalcFields = [this](db::DataSet &d) {
        const QString id = CurrentID();
        d[QStringLiteral("TICKED")].setAsBoolean(!id.isEmpty() && dm_.InGroup(id, d[QStringLiteral("GROUP")].asLargeInt()));
    };
    accounts_ = std::make_unique<db::Query>(con);
    AddAccountFields(*accounts_);
    aging_ = std::make_unique<db::Query>(con, QStringLiteral("SELECT G.ID, G.\"CURRENT\", G.OVER30, G.OVER60, G.OVER90, G.YTDSLS, "
                                                             "G.LASTSALEDT, G.LSTSALEAMT, G.BALANCE, G.LASTPMT FROM ARAGING G "
                                                             "WHERE G.ID = :ID"));
    custBal_ = std::make_unique<db::Query>(con, QStringLiteral("SELECT * FROM CustBal WHERE CUSTID = :ID"));
    AddBalanceFields(*custBal_);
    documents_ = std::make_unique<db::Query>(con);
    // The document fields are given the address of lookupsOpen_, not its value, so they can follow
    // the flag that closePageData clears before it closes the documents.
    AddDocumentFields(*documents_, &lookupsOpen_);
    purchaseOrders_ = std::make_unique<db::Query>(con);
    AddPurchaseOrderFields(*purchaseOrders_);
    messages_ = std::make_unique<db::Query>(con);
    messages_->setRequestLive(true);
    AddPendingDisplayFields(*messages_, userNames_);
    messages_->addCalculatedField(QStringLiteral("DOC_DSP2"), db::FieldType::String, 12);
    // The handler already on messages_ is copied into the new one before being replaced and is
    // called first, so the fields it works out are kept. DOC_DSP2 is then added: type A with
    // number 1042 reads "A : 1042", and a blank number gives an empty text.
    messages_->onCalcFields = [calc = messages_->onCalcFields](db::DataSet &d) {
        if (calc)
            calc(d);
        const QString number = str(d, "INVNO").trimmed();
        d[QStringLiteral("DOC_DSP2")].setAsString(number.isEmpty() ? QString()
                                                                   : str(d, "DOCTYPE").trimmed() + QStringLiteral(" : ") + number);
    };
    new TPendingRules(*messages_);
    complaints_ = std::make_unique<db::Query>(con);
    complaints_->setRequestLive(true);
    AddComplaintRules(*complaints_, userNames_);
    // These rules come before samples_, which is built on them, and before the samples page, whose
    // price box starts from their settings.
    sampleRules_ = std::make_unique<TSampleRules>(*con, SampleSettings::From(dmSys()->Sys(), entity_));
    samples_ = std::make_unique<TSampleTable>(con, *sampleRules_);
    samples_->setIndexName(isCustomer ? QStringLiteral("FK_CUSTID") : QStringLiteral("FK_ProspectID"));
    samples_->setMasterSource(list_.get(), QStringLiteral("ID"), isCustomer ? QStringLiteral("ID") : QStringLiteral("ProspectID"));
    setupSamples();

    auto *layout = new QVBoxLayout(this);
    pages_ = new QTabWidget(this);
    pages_->setObjectName(QStringLiteral("pcCustomer"));
    // A prospect card leaves out AR, OE, IP, Messages and Complaints, so a tab's position is not
    // its page number: Notes is caption 7 but the tab at index 4 there. Code that needs the page
    // must ask pageAt.
    for (int p = int(CardPage::List); p <= int(CardPage::Samples); ++p)
        if (isCustomer || CardPageOnProspectCard(CardPage(p)))
            addPage(CardPage(p));
    layout->addWidget(pages_, 1);
    // The tab bar's key presses go through eventFilter, which makes Left and Right wrap around.
    pages_->tabBar()->installEventFilter(this);

    auto *buttons = new QHBoxLayout;
    const auto addButton = [&](const QString &name, int caption, void (TfrmContactEdt::*action)()) {
        auto *b = new QPushButton(LoadZarnResString(caption), this);
        b->setObjectName(name);
        connect(b, &QPushButton::clicked, this, [this, action] { ui::runGuarded([this, action] { (this->*action)(); }); });
        buttons->addWidget(b);
        buttons_.insert(name, b);
        return b;
    };
    addButton(QStringLiteral("btnNew"), 2048, &TfrmContactEdt::New);
    addButton(QStringLiteral("btnEdit"), 2027, &TfrmContactEdt::Edit);
    addButton(QStringLiteral("btnDelete"), 2004, &TfrmContactEdt::Delete);
    addButton(QStringLiteral("btnSales"), 2093, &TfrmContactEdt::Sales);
    addButton(QStringLiteral("btnLetter"), 2095, &TfrmContactEdt::Letter);
    addButton(QStringLiteral("btnConvert"), 2012, &TfrmContactEdt::Convert);
    addButton(QStringLiteral("btnRelated"), 2096, &TfrmContactEdt::Related);
    addButton(QStringLiteral("btnProcess"), 2139, &TfrmContactEdt::Process);
    addButton(QStringLiteral("bbnCustByDoc"), 2116, &TfrmContactEdt::CustByDoc);
    // The pick list serves the samples page while a row is typed.
    auto *pick = new QPushButton(LoadZarnResString(2002), this);
    pick->setObjectName(QStringLiteral("btnPickList"));
    // Off until the button rules find a sample row being typed; SamplesDoubleClick reads this
    // state to decide what a double click means.
    pick->setEnabled(false);
    connect(pick, &QPushButton::clicked, this, [this] { ui::runGuarded([this] { PickList(); }); });
    buttons->addWidget(pick);
    buttons_.insert(pick->objectName(), pick);
    buttons->addStretch();
    auto *ok = new QPushButton(LoadZarnResString(2000), this);
    ok->setObjectName(QStringLiteral("btnOK"));
    // Inside a frame it is the frame that has to close, as closing the card alone would leave an
    // empty frame behind.
    connect(ok, &QPushButton::clicked, this, [this] {
        if (QWidget *frame = parentWidget())
            frame->close();
        else
            close();
    });
    buttons->addWidget(ok);
    layout->addLayout(buttons);

    // Connected after the tabs are in, because a QTabWidget reports a change of current tab when
    // its first one is added, and pageChanged is not meant to run for that.
    connect(pages_, &QTabWidget::currentChanged, this, [this](int i) { pageChanged(i); });
    auto *receipt = new QShortcut(QKeySequence(Qt::Key_F9), this);
    connect(receipt, &QShortcut::activated, this, [this] {
        if (!IsCustomer())
            return;
        // On the list, F9 opens the receipt for the customer with no document named; on the OE
        // page it passes on the current document's ID, number and type. Elsewhere, and on a
        // prospect card, the key does nothing.
        if (currentPage() == CardPage::List && !CurrentID().isEmpty())
            orders::ShowPaymentReceipt(CurrentID(), QString(), QString());
        else if (currentPage() == CardPage::OE && pageRows(CardPage::OE))
            orders::ShowPaymentReceipt(str(*documents_, "ID"), str(*documents_, "NUMBER"), str(*documents_, "TYPE"));
    });
    if (TfrmCMMain *main = CMMain()) {
        // The state is read once now and followed by signal afterwards, so a card opened while an
        // editor is already open starts out right.
        editorOpen_ = main->OpenEditor() != nullptr;
        connect(main, &TfrmCMMain::editorOpenChanged, this, &TfrmContactEdt::SetEditorOpen);
    }
    OpenList();
    if (isCustomer)
        openMessages();
    resize(681, 360);
    find_->setFocus();
}

// Stores what is still being typed while the datasets and widgets exist, then takes the card apart
// in the order the datasets depend on each other.
TfrmContactEdt::~TfrmContactEdt()
{
    closing_ = true;
    // A row still being typed is kept.
    ui::runGuarded([this] {
        postNames();
        if (messages_->state() == db::DataSetState::Edit || messages_->state() == db::DataSetState::Insert)
            PostPending(*messages_);
        postSample();
    });
    // The grids watch the datasets: they go first, then the details, which
    // follow the list.
    delete pages_;
    // Cleared because pageAt and eventFilter test this pointer before using it.
    pages_ = nullptr;
    leads_.reset();
    shipTo_.reset();
    contacts_.reset();
}

void TfrmContactEdt::closeEvent(QCloseEvent *e)
{
    closing_ = true;
    ui::runGuarded([this] { postNames(); });
    QWidget::closeEvent(e);
}

// The refresh is limited to a message list that is open and being browsed, so a message the user
// is typing is not disturbed. The null test covers events that arrive before the constructor has
// made messages_.
void TfrmContactEdt::changeEvent(QEvent *e)
{
    // Coming back to the card shows messages written meanwhile.
    if (e->type() == QEvent::ActivationChange && isActiveWindow() && messages_ && messages_->isActive() &&
        messages_->state() == db::DataSetState::Browse)
        ui::runGuarded([this] { messages_->refresh(); });
    QWidget::changeEvent(e);
}

// Makes the empty page, hands it to the builder for its kind and adds it as a tab. The builders
// rely on the page already having a QVBoxLayout, which they cast to without checking the type.
QWidget *TfrmContactEdt::addPage(CardPage p)
{
    auto *page = new QWidget(pages_);
    page->setObjectName(QStringLiteral("ts") + CardPageCaption(p));
    // This property is how pageAt gets from a tab back to its page, so a tab added without it
    // would read as page 0.
    page->setProperty("cardPage", int(p));
    auto *l = new QVBoxLayout(page);
    if (p != CardPage::List && p != CardPage::Samples) {
        auto *box = new QGroupBox(QStringLiteral("Current Company"), page);
        box->setObjectName(QStringLiteral("gbCurrent") + CardPageCaption(p));
        auto *bl = new QHBoxLayout(box);
        bl->setContentsMargins(6, 2, 6, 2);
        auto *name = new QLabel(box);
        name->setObjectName(QStringLiteral("lbCurrent") + CardPageCaption(p));
        name->setAccessibleName(QStringLiteral("Current Company"));
        bl->addWidget(name);
        // Collected so that updateCurrentCompany can write the name on all these pages at once.
        currentCompany_ << name;
        l->addWidget(box);
    }
    switch (p) {
    case CardPage::List:
        buildList(page);
        break;
    case CardPage::Contacts:
    case CardPage::Addresses:
    case CardPage::Lead:
        buildDetailPage(page, p);
        break;
    case CardPage::AR:
        buildAccountPage(page);
        break;
    case CardPage::OE:
        buildDocumentPage(page);
        break;
    case CardPage::IP:
        buildPurchaseOrderPage(page);
        break;
    case CardPage::Notes:
        buildNotesPage(page);
        break;
    case CardPage::Groups:
        buildGroupsPage(page);
        break;
    case CardPage::Messages:
        buildMessagePage(page, false);
        break;
    case CardPage::Complaints:
        buildMessagePage(page, true);
        break;
    case CardPage::Samples:
        buildSamplesPage(page);
        break;
    }
    pages_->addTab(page, CardPageCaption(p));
    return page;
}

bool TfrmContactEdt::multiAccount() const
{
    return dmSys()->MultiAcct();
}

// Falls back to the list when there is no widget at the index or the tabs are already gone, so
// callers get a usable page in either case.
CardPage TfrmContactEdt::pageAt(int index) const
{
    QWidget *w = pages_ ? pages_->widget(index) : nullptr;
    return w ? CardPage(w->property("cardPage").toInt()) : CardPage::List;
}

CardPage TfrmContactEdt::currentPage() const
{
    return pageAt(pages_->currentIndex());
}

// Gives null for a page this card does not have, such as AR on a prospect card.
QWidget *TfrmContactEdt::pageWidget(CardPage page) const
{
    for (int i = 0; i < pages_->count(); ++i)
        if (pageAt(i) == page)
            return pages_->widget(i);
    return nullptr;
}

// Setting the tab runs pageChanged before the call returns, and that may put the old tab back. The
// result is therefore read from the tab that is current afterwards, and is false for a refused or
// absent page.
bool TfrmContactEdt::ShowPage(CardPage page)
{
    if (QWidget *w = pageWidget(page))
        pages_->setCurrentWidget(w);
    return currentPage() == page;
}

QPushButton *TfrmContactEdt::button(const QString &name) const
{
    return buttons_.value(name);
}

// The list page's sales button is on just while no editor is open, so the buttons are worked out
// again when that changes.
void TfrmContactEdt::SetEditorOpen(bool open)
{
    editorOpen_ = open;
    updateButtons();
}

// Qt has already switched the tab when this runs, so shownIndex_ keeps the last accepted one, both
// as the page being left and as the place to return to.
void TfrmContactEdt::pageChanged(int index)
{
    if (changingPage_)
        return;
    const CardPage from = pageAt(shownIndex_);
    const CardPage to = pageAt(index);
    // Starts as false and is set by enterPage returning, so an exception held back by runGuarded
    // counts as a refusal.
    bool allowed = false;
    ui::runGuarded([&] { allowed = enterPage(from, to); });
    if (!allowed) {
        // Refused: the card stays where it was.
        changingPage_ = true;
        pages_->setCurrentIndex(shownIndex_);
        changingPage_ = false;
        return;
    }
    shownIndex_ = index;
    updateButtons();
}

// Does the work of a page change in a fixed order: checks, storing what was typed on the old page,
// finding the customer's record, opening what may fail, and then closing the old page's data.
// Returning false makes pageChanged go back.
bool TfrmContactEdt::enterPage(CardPage from, CardPage to)
{
    if (from == to)
        return true;
    // With no current customer the other pages have nothing to show, so the list cannot be left.
    if (from == CardPage::List && CurrentID().isEmpty())
        return false;
    if (from == CardPage::Notes)
        postNames();
    // A round of issuing is ended in full, controls included; otherwise just the row being typed
    // is stored. An exception from either keeps the user on the samples page.
    if (from == CardPage::Samples) {
        if (issuing_)
            endIssue();
        else
            postSample();
    }
    const bool customer = IsCustomer();
    // These pages depend on the full record in names_, for instance the notes, or the tax flag and
    // price code behind a sample's price. If the record cannot be found, the page is refused.
    if ((to == CardPage::Addresses || to == CardPage::Lead || to == CardPage::Notes || to == CardPage::Samples) &&
        !locateNames(CurrentID()))
        return false;
    // Documents and purchase orders are opened before the old page's data is closed, so when a
    // query fails the user stays on a page that still has its rows.
    if (customer && to == CardPage::OE) {
        try {
            openDocuments();
        } catch (...) {
            ui::showMessage(ui::MessageKind::Error, 6385, LoadZarnResString(6385));
            return false;
        }
    }
    if (customer && to == CardPage::IP) {
        try {
            openPurchaseOrders();
        } catch (...) {
            ui::showMessage(ui::MessageKind::Error, 6386, LoadZarnResString(6386));
            return false;
        }
    }
    closePageData(from);
    switch (to) {
    case CardPage::AR:
        openAccounts();
        break;
    case CardPage::Notes:
        whichNotes_->setCurrentIndex(0);
        notes_->bind(names_.get(), QStringLiteral("NOTES"));
        // Scrolled to the end, so the last lines of the notes are in view.
        notes_->verticalScrollBar()->setValue(notes_->verticalScrollBar()->maximum());
        break;
    case CardPage::Groups:
        openGroups();
        break;
    case CardPage::Messages:
        openMessages();
        break;
    case CardPage::Complaints:
        openComplaints();
        break;
    case CardPage::Samples:
        openSamples();
        break;
    case CardPage::List:
        // Ticks changed on the groups page can alter which rows a list narrowed by group should
        // hold, so it is loaded again in that case. The flag is cleared either way.
        if (groupsChanged_ && groupsChoice_->currentData().toLongLong() >= 0)
            OpenList(CurrentID());
        groupsChanged_ = false;
        break;
    default:
        break;
    }
    return true;
}

// Closes the queries of the AR, OE and IP pages, which are opened afresh on each visit. The other
// pages' datasets stay open, so openSamples, for one, has to refresh instead.
void TfrmContactEdt::closePageData(CardPage page)
{
    switch (page) {
    case CardPage::AR:
        accounts_->close();
        aging_->close();
        custBal_->close();
        break;
    case CardPage::OE:
        lookupsOpen_ = false;
        documents_->close();
        break;
    case CardPage::IP:
        purchaseOrders_->close();
        break;
    default:
        break;
    }
}

void TfrmContactEdt::updateCurrentCompany()
{
    const QString name = CurrentID().isEmpty() ? QString() : list_->fieldByName(QStringLiteral("DISPLAYNAME")).asString();
    for (QLabel *l : currentCompany_)
        l->setText(name);
}

// Brings names_ to the given record and tells whether it was found. Pending changes are posted
// first, as the refresh and the search both move on from the row being edited; the refresh lets
// the page start from the stored values.
bool TfrmContactEdt::locateNames(const QString &id)
{
    if (id.isEmpty())
        return false;
    postNames();
    names_->refresh();
    return names_->findKey({id});
}

// Does nothing unless a record is being edited or inserted, so it can be called at any point where
// changes must not be left hanging, even before names_ exists.
void TfrmContactEdt::postNames()
{
    if (names_ && (names_->state() == db::DataSetState::Edit || names_->state() == db::DataSetState::Insert))
        names_->post();
}

// Handles keys and focus for the tab bar, the notes memo and two of the grids. Returning true
// keeps the event from the widget, so that its own reaction does not follow; whatever is not dealt
// with goes on to QWidget.
bool TfrmContactEdt::eventFilter(QObject *watched, QEvent *event)
{
    if (pages_ && watched == pages_->tabBar() && event->type() == QEvent::KeyPress) {
        // On the tabs Right and Left go round, Up and Down do nothing.
        const int key = static_cast<QKeyEvent *>(event)->key();
        const int n = pages_->count();
        if (key == Qt::Key_Right || key == Qt::Key_Left) {
            const int step = key == Qt::Key_Right ? 1 : -1;
            // Adding n keeps the sum from going negative, as % in C++ takes the sign of its left
            // side. With 12 tabs, Left from tab 0 gives (0 - 1 + 12) % 12 = 11, and Right from tab
            // 11 gives 24 % 12 = 0.
            pages_->setCurrentIndex((pages_->currentIndex() + step + n) % n);
            return true;
        }
        if (key == Qt::Key_Up || key == Qt::Key_Down)
            return true;
    }
    // Getting the focus back because the window became active or a popup closed is not counted as
    // coming to the notes. The event itself is passed on, so the memo still takes the focus.
    if (watched == notes_ && event->type() == QEvent::FocusIn) {
        const auto reason = static_cast<QFocusEvent *>(event)->reason();
        // Only coming to the memo from elsewhere on the card stamps it.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            ui::runGuarded([this] { EnterNotes(); });
    }
    // Space on the groups grid switches the current group on or off, and the grid does not see the
    // key.
    if (watched == grids_.value(int(CardPage::Groups)) && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent *>(event)->key() == Qt::Key_Space) {
        ui::runGuarded([this] { ToggleGroup(); });
        return true;
    }
    // Enter on a new sample with its item typed stores it and begins the next.
    if (watched == grids_.value(int(CardPage::Samples)) && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // With the item still blank, Enter is left to the grid. If post throws, append is not
        // reached, so no further row is begun on top of one that was not stored.
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && samples_->state() == db::DataSetState::Insert &&
            !str(*samples_, "Item").trimmed().isEmpty()) {
            ui::runGuarded([this] {
                samples_->post();
                samples_->append();
            });
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Registers the way to open a card under a key, so the shell can ask for one without knowing this
// class. The entity comes from the main window when it is a TfrmCMMain and is empty otherwise. The
// card is made without a parent, which leaves placing and owning it to the caller.
void InstallContactCards()
{
    RegisterShellRoutine(kOpenCardRoutine, std::function<QWidget *(QWidget *, bool)>([](QWidget *main, bool isCustomer) -> QWidget * {
                             auto *cm = qobject_cast<TfrmCMMain *>(main);
                             return new TfrmContactEdt(isCustomer, cm ? cm->Entity : QString());
                         }));
}

} // namespace zarn::cm

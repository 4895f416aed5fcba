// The card's buttons: which are on for the page shown, and what each does
// there; and the letter and samples routines the card calls.

#include "zarn/cm/ContactEdt.h"

#include "CardPageParts.h"
#include "zarn/base/KvoUtil.h"
#include "zarn/base/ModuleStart.h"
#include "zarn/base/Print.h"
#include "zarn/base/SysNumbers.h"
#include "zarn/base/TblSys.h"
#include "zarn/cm/AdvFind.h"
#include "zarn/cm/CMMain.h"
#include "zarn/cm/ContactDialogs.h"
#include "zarn/cm/CustByDoc.h"
#include "zarn/cm/CustMod.h"
#include "zarn/cm/CustNoteRpt.h"
#include "zarn/cm/CustRelation.h"
#include "zarn/common/Messages.h"
#include "zarn/common/ZarnException.h"
#include "zarn/orders/InvoiceEditor.h"
#include "zarn/ui/DataControls.h"
#include "zarn/ui/Prompt.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

namespace zarn::cm {

using namespace cardparts;

namespace {

// Drives the card's buttons. updateButtons collects the state of the current page into a
// CardState, lets CardButtonRule decide, and applies the answer to the buttons. The button methods
// then switch on the same current page, so one button does different work from page to page.
// Letters, dockets and sample dialogs are reached through callbacks held in one shared object; the
// free functions forward to them and do nothing, or return false, while none is registered. The
// dataset names_ is separate from the list and has to be placed on the current ID before it is
// edited.
constexpr int kRightLeadAfterNew = 52;
constexpr int kOrderEntryModule = 9;

} // namespace

// The object is created on the first call and handed out by reference, so a callback can be
// registered from another file at start-up whatever the order of initialization.
TCardAnswers &CardAnswers()
{
    static TCardAnswers answers;
    return answers;
}

// Both outputs are emptied first, so without a callback the caller is not left with the values of
// an earlier pick.
bool PickLetterTemplate(QString &macroName, QString &savePath)
{
    macroName.clear();
    savePath.clear();
    const auto &a = CardAnswers().pickLetterTemplate;
    return a && a(macroName, savePath);
}

// A missing callback is passed over silently. updateButtons reports through letterRegistered
// whether this one and the template picker are both present.
void RunReminderMerge(const QString &customerID, const QString &contact, const QString &macroName, bool isCustomer,
                      const QString &savePath)
{
    if (const auto &a = CardAnswers().runReminderMerge)
        a(customerID, contact, macroName, isCustomer, savePath);
}

// False means either that no callback is registered or that the callback itself said no; the
// caller cannot tell which.
bool PrintApproDocket(const QString &ownerID, bool isCustomer, bool showPrices)
{
    const auto &a = CardAnswers().printApproDocket;
    return a && a(ownerID, isCustomer, showPrices);
}

bool ReprintApproDocket(const QString &ownerID, const QString &docket, bool isCustomer, bool showPrices)
{
    const auto &a = CardAnswers().reprintApproDocket;
    return a && a(ownerID, docket, isCustomer, showPrices);
}

void ShowReturnSamples(const QString &ownerID, bool isCustomer)
{
    if (const auto &a = CardAnswers().showReturnSamples)
        a(ownerID, isCustomer);
}

void ShowProcessSamples(const QString &ownerID, const QString &salesperson)
{
    if (const auto &a = CardAnswers().showProcessSamples)
        a(ownerID, salesperson);
}

// Tells whether the page has something to act on. A dataset that is null, closed or empty counts
// as no rows, tested in that order. The list goes by the current ID instead, and Notes is always
// true because its text belongs to the customer or prospect and not to a detail row.
bool TfrmContactEdt::pageRows(CardPage page) const
{
    const auto rows = [](const db::DataSet *d) { return d && d->isActive() && !d->isEmpty(); };
    switch (page) {
    case CardPage::List:
        return !CurrentID().isEmpty();
    case CardPage::Contacts:
        return rows(contacts_.get());
    case CardPage::Addresses:
        return rows(shipTo_.get());
    case CardPage::Lead:
        return rows(leads_.get());
    case CardPage::AR:
        return rows(accounts_.get());
    case CardPage::OE:
        return rows(documents_.get());
    case CardPage::IP:
        return rows(purchaseOrders_.get());
    case CardPage::Groups:
        return rows(groups_.get());
    case CardPage::Messages:
        return rows(messages_.get());
    case CardPage::Complaints:
        return rows(complaints_.get());
    case CardPage::Samples:
        return rows(samples_.get());
    case CardPage::Notes:
        return true;
    }
    return false;
}

// Call it after anything that changes the page, the rows or the edit state. Each name set below
// must be a key of buttons_: value() returns a null pointer for an unknown one, and it is used at
// once.
void TfrmContactEdt::updateButtons()
{
    // Covers calls that arrive while the card is still being built.
    if (buttons_.isEmpty() || !pages_)
        return;
    CardState s;
    s.customer = IsCustomer();
    s.page = currentPage();
    s.listRows = !CurrentID().isEmpty();
    s.pageRows = pageRows(s.page);
    // The row test has to stand before the field access, since HASIMAGE can only be read from a
    // current document.
    s.documentPlan = s.page == CardPage::OE && s.pageRows && (*documents_)[QStringLiteral("HASIMAGE")].asBoolean();
    s.salesInstalled = ModuleInstalled(kOrderEntryModule);
    s.editorOpen = editorOpen_;
    s.letterRegistered = bool(CardAnswers().pickLetterTemplate) && bool(CardAnswers().runReminderMerge);
    // The rule is given its own last answer for the letter button, so this must be read before
    // letterOn_ is overwritten below.
    s.previousLetter = letterOn_;
    s.invSample = sampleRules_->settings().invSample;
    s.processRegistered = bool(CardAnswers().showProcessSamples);
    // True while a sample row is being edited or inserted in the grid, not merely selected.
    s.samplePick = s.page == CardPage::Samples &&
                   (samples_->state() == db::DataSetState::Edit || samples_->state() == db::DataSetState::Insert);
    const CardButtons b = CardButtonRule(s);
    letterOn_ = b.letterOn;
    const auto set = [this](const char *name, bool on) { buttons_.value(QLatin1String(name))->setEnabled(on); };
    set("btnNew", b.newOn);
    set("btnEdit", b.editOn);
    set("btnDelete", b.deleteOn);
    set("btnSales", b.salesOn);
    set("btnLetter", b.letterOn);
    set("btnConvert", b.convertOn);
    set("btnRelated", b.relatedOn);
    set("btnProcess", b.processOn);
    set("bbnCustByDoc", b.custByDocOn);
    set("btnPickList", b.pickListOn);
    set("btnAppro", bool(CardAnswers().printApproDocket) && s.listRows);
    set("btnReturn", bool(CardAnswers().showReturnSamples) && s.listRows);
    // Captions come from the rule as message numbers because the button's job changes: on the OE
    // page Convert attaches or removes a plan, on the list it converts a prospect.
    buttons_.value(QStringLiteral("btnConvert"))->setText(LoadZarnResString(b.convertCaption));
    buttons_.value(QStringLiteral("btnProcess"))->setText(LoadZarnResString(b.processCaption));
}

// On the list page this runs the whole creation: append a row, fill in defaults, take a number,
// show the dialog, reload the list, and offer a first lead. Other pages pass the current ID to
// their own dialogs.
void TfrmContactEdt::New()
{
    const int word = dm_.KindWord();
    switch (currentPage()) {
    case CardPage::List: {
        if (!ui::confirm(5040, FormatZarnMessage(5040, QList<int>{word}, QVariantList{})))
            return;
        names_->append();
        // Defaults go in before the number is drawn, so none of them can overwrite the new ID.
        const QVariantMap defaults = dm_.NewRowDefaults(entity_, dmSys()->Sys());
        for (auto it = defaults.begin(); it != defaults.end(); ++it)
            names_->fieldByName(it.key()).setValue(it.value());
        // The number is used up even when the dialog is cancelled.
        TSysNumbers(*dmSys()).SetNextCustomerNumber(names_->fieldByName(QStringLiteral("ID")));
        // Copied now, because the appended row may be gone once the dialog closes, while the ID is
        // still needed below.
        const QString id = names_->fieldByName(QStringLiteral("ID")).asString();
        bool stored = false;
        {
            TfrmCustMod form(*names_, QStringLiteral("New ") + windowTitle(), IsCustomer());
            // A new customer also gets a CustBal row, passed to the dialog as an extra step of its
            // storing. Prospects get none. The ID is captured by value, so the step does not
            // depend on the dataset's position.
            if (IsCustomer())
                form.setAlsoStore([this, id] {
                    dm_.con().execute(QStringLiteral("INSERT INTO CustBal (CUSTID) VALUES (:ID)"), {{QStringLiteral("ID"), id}});
                });
            stored = ui::prompter().runModal(form) == QDialog::Accepted;
        }
        // Runs after the block has destroyed the form, which was working on names_, and reloads
        // the list whatever the dialog returned.
        OpenList(id);
        // A cancelled dialog must not lead to a lead for a customer that was not stored, so stored
        // is tested before the user's right.
        if (stored && CheckRights(CurrentModuleUser().userName, kRightLeadAfterNew))
            NewLead(*leads_, id, IsCustomer());
        return;
    }
    case CardPage::Contacts:
        NewContact(*contacts_, CurrentID(), IsCustomer());
        return;
    case CardPage::Addresses:
        NewShipTo(*shipTo_, CurrentID(), list_->fieldByName(QStringLiteral("COMPANY")).asString(), IsCustomer());
        return;
    case CardPage::Lead:
        NewLead(*leads_, CurrentID(), IsCustomer());
        return;
    case CardPage::Messages:
        editRow(false, true);
        return;
    case CardPage::Complaints:
        editRow(true, true);
        return;
    default:
        return;
    }
}

// Edits the current row of the page. Contacts, addresses and leads open a dialog, messages and
// complaints go to editRow, and samples are edited directly in the grid.
void TfrmContactEdt::Edit()
{
    switch (currentPage()) {
    case CardPage::List: {
        const int word = dm_.KindWord();
        if (!ui::confirm(5370, FormatZarnMessage(5370, QList<int>{word}, QVariantList{})))
            return;
        const QString id = CurrentID();
        // The list may show a row that names_ cannot find any more; editing then would hit the
        // wrong record, so it stops with an error.
        if (!locateNames(id))
            throw EZarnException(6006, {word});
        names_->edit();
        {
            TfrmCustMod form(*names_, QStringLiteral("Edit ") + windowTitle(), IsCustomer());
            ui::prompter().runModal(form);
        }
        listGrid_->setFocus();
        OpenList(id);
        return;
    }
    case CardPage::Contacts:
        EditContact(*contacts_);
        return;
    case CardPage::Addresses:
        EditShipTo(*shipTo_);
        return;
    case CardPage::Lead:
        EditLead(*leads_);
        return;
    case CardPage::Messages:
        editRow(false, false);
        return;
    case CardPage::Complaints:
        editRow(true, false);
        return;
    case CardPage::Samples: {
        ui::DBGrid *grid = grids_.value(int(CardPage::Samples));
        samples_->edit();
        // The grid is opened for typing only if the dataset really entered edit mode, as the
        // request may not have taken effect.
        if (samples_->state() == db::DataSetState::Edit) {
            grid->setEditing(true);
            grid->setFocus();
        }
        return;
    }
    default:
        return;
    }
}

// The detail pages leave the switch with break so that the buttons are updated: removing the last
// contact, for instance, leaves nothing to edit. The list page returns instead and reloads itself
// if the deletion went through.
void TfrmContactEdt::Delete()
{
    switch (currentPage()) {
    case CardPage::List: {
        const QString id = CurrentID();
        if (id.isEmpty() || !locateNames(id))
            throw EZarnException(6006, {dm_.KindWord()});
        if (dm_.DeleteCustomer(id))
            OpenList();
        return;
    }
    case CardPage::Contacts:
        // The record number is that of the current row. The rows are read again only when
        // DeleteDetail reports success, so a refused deletion leaves the grid as it is.
        if (dm_.DeleteDetail(QStringLiteral("CONTACT"), contacts_->recordNumber(), 103))
            contacts_->refresh();
        break;
    case CardPage::Addresses:
        if (dm_.DeleteDetail(QStringLiteral("SHIPTO"), shipTo_->recordNumber(), 100))
            shipTo_->refresh();
        break;
    case CardPage::Lead:
        if (dm_.DeleteDetail(QStringLiteral("CUSTLEAD"), leads_->recordNumber(), 343))
            leads_->refresh();
        break;
    case CardPage::Samples:
        if (!pageRows(CardPage::Samples))
            return;
        samples_->deleteRecord();
        break;
    default:
        // Messages and complaints are never deleted here.
        return;
    }
    updateButtons();
}

// Ignored for a prospect, whereas a customer that is missing or cannot be found raises an error.
void TfrmContactEdt::Sales()
{
    if (!IsCustomer())
        return;
    const QString id = CurrentID();
    if (id.isEmpty() || !locateNames(id))
        throw EZarnException(6006, {27});
    orders::OpenInvoiceEditor(false, id, QString());
}

void TfrmContactEdt::Letter()
{
    QString macro, savePath;
    if (!PickLetterTemplate(macro, savePath))
        return;
    // A contact's name goes along only when the Contacts page is showing and has a row. From other
    // pages the letter is addressed without one.
    const QString contact =
        currentPage() == CardPage::Contacts && pageRows(CardPage::Contacts) ? str(*contacts_, "CONTACT") : QString();
    RunReminderMerge(CurrentID(), contact, macro, IsCustomer(), savePath);
}

// The OE branch has to come first: the test after it turns customers away, and they would never
// reach the plan functions.
void TfrmContactEdt::Convert()
{
    if (currentPage() == CardPage::OE) {
        // The same condition that updateButtons hands to the rule, so caption and action agree as
        // long as the buttons were updated for this row.
        const bool plan = pageRows(CardPage::OE) && (*documents_)[QStringLiteral("HASIMAGE")].asBoolean();
        plan ? RemovePlan() : AttachPlan();
        return;
    }
    if (IsCustomer() || currentPage() != CardPage::List)
        return;
    if (!ui::confirm(11002, LoadZarnResString(11002)))
        return;
    dm_.ConvertProspect(CurrentID());
    OpenList();
}

void TfrmContactEdt::Related()
{
    if (IsCustomer() && !CurrentID().isEmpty())
        ShowCustomerRelations(CurrentID());
}

// Three jobs by page: an advanced search on the list, the printed note on Notes, and the sample
// processing on Samples.
void TfrmContactEdt::Process()
{
    switch (currentPage()) {
    case CardPage::List: {
        QString id;
        if (!AdvancedFind(id, IsCustomer(), entity_))
            return;
        // The list is found again by the number chosen, and stands on it.
        findBy_->setCurrentIndex(int(CardFindBy::ID));
        find_->setText(id.trimmed());
        OpenList(id);
        return;
    }
    case CardPage::Notes: {
        // Posted before the report reads NOTES from names_, so that text just typed is printed
        // too. This happens even if no printer turns out to be installed.
        postNames();
        if (!PrinterInstalled()) {
            ui::showMessage(ui::MessageKind::Error, 6547, LoadZarnResString(6547));
            return;
        }
        TCustNoteRpt report(dm_.KindWord(), CurrentID(), list_->fieldByName(QStringLiteral("DISPLAYNAME")).asString(),
                            (*names_)[QStringLiteral("NOTES")].asString(), this);
        Print_bRun(report);
        return;
    }
    case CardPage::Samples:
        // The first entry does not count as a salesperson: index 0 is refused just like -1, which
        // means nothing is selected.
        if (salesperson_->currentIndex() <= 0)
            throw EZarnException(6360, {344});
        ShowProcessSamples(CurrentID(), salesperson_->currentText());
        // The callback may have changed loans, so the rows are read again.
        samples_->refresh();
        return;
    default:
        return;
    }
}

// Opens the document under the customer that was picked, which need not be the one the card shows.
// A cancelled pick opens nothing.
void TfrmContactEdt::CustByDoc()
{
    QString customer, number, type;
    if (PickCustomerByDocument(entity_, customer, number, type))
        orders::OpenDocumentEditor(customer, number, type);
}

} // namespace zarn::cm

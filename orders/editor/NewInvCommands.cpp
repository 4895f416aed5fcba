// The editor's commands on the document as a whole: Print, Kill, the
// payment receipt (F9) and New.

#include "zarn/orders/NewInvForm.h"

#include "zarn/base/StrUtil.h"
#include "zarn/base/TblSys.h"
#include "zarn/orders/EditorDialogs.h"
#include "zarn/orders/NewInvDialog.h"
#include "zarn/orders/NewInvHeaderPage.h"
#include "zarn/orders/NewInvNotesPage.h"

namespace zarn::orders {

// On the notes page only the notes are printed, by that page itself. Elsewhere the pending cut,
// header, line and notes are stored first, because the print dialog is handed just the document's
// type and number, not the values still being edited.
void TfrmNewInv::Print()
{
    TdmNewInv &dm = *FDataModule;
    if (CurrentPage() == TNewInvPageIndex::Notes) {
        if (editing(dm.tblOENote_))
            dm.tblOENote_.post();
        tsNotes->PrintPage();
        return;
    }
    if (editing(dm.qryItemCuts_)) {
        // The cut is posted before CheckCutTotal so that the check runs with the edited cut
        // stored.
        dm.qryItemCuts_.post();
        CheckCutTotal();
    }
    dm.RepriceExpiredSales();
    if (editing(dm.tblOE_)) {
        dm.RecalcTotals();
        dm.SaveHeader();
    }
    if (editing(dm.qryOEDet_))
        dm.PostLine();
    if (editing(dm.tblOENote_))
        dm.tblOENote_.post();
    focusNextChild();

    const bool printed = ExecuteDocumentTypeToPrint(FDocType, dm.tblOE_[QStringLiteral("NUMBER")].asString());
    if (!DocumentReadOnly() && dm.tblOE_.state() == db::DataSetState::Browse)
        dm.EditHeader();
    // The flag outlives this call: if the header cannot be edited now, PRINTED is left alone and
    // the flag stays set.
    if (printed) {
        dm.FPrintedPending = true;
        if (!dm.tblOENote_.isEmpty() && !dm.tblOENote_.isReadOnly())
            dm.tblOENote_.edit();
    }
    // Stored with the next ordinary save of the header.
    if (dm.FPrintedPending && editing(dm.tblOE_))
        dm.tblOE_[QStringLiteral("PRINTED")].setAsBoolean(true);
}

void TfrmNewInv::Kill()
{
    focusNextChild();
    // Resets FReloadTree on every way out: a refused delete, a finished one or an exception.
    struct Clear {
        bool &flag;
        ~Clear() { flag = false; }
    } clear{FReloadTree};
    FReloadTree = true;
    if (!FDataModule->DeleteDocument())
        return;
    docOpen_ = false;
    ShowPage(TNewInvPageIndex::Edit);
}

void TfrmNewInv::PaymentReceipt()
{
    TdmNewInv &dm = *FDataModule;
    // Read before the saves below, which can end the edit state. The guard then returns the header
    // to editing after the receipt, also when the receipt throws, but only from Browse and never
    // for a read-only document.
    const bool wasEditing = editing(dm.tblOE_);
    struct BackIntoEdit {
        TfrmNewInv &form;
        bool again;
        ~BackIntoEdit()
        {
            if (again && form.FDataModule->tblOE_.state() == db::DataSetState::Browse)
                form.FDataModule->EditHeader();
        }
    } back{*this, wasEditing && !DocumentReadOnly()};
    if (editing(dm.qryOEDet_))
        dm.PostLine();
    saveHeaderIfEditing();
    ShowPaymentReceipt(dm.tblOE_[QStringLiteral("ID")].asString(), dm.tblOE_[QStringLiteral("NUMBER")].asString(),
                       dm.tblOE_[QStringLiteral("TYPE")].asString());
}

// Saves an open header edit, then reopens the datasets if the header or the notes were read only.
// The flags change while everything is closed; the header closes last and opens first. Afterwards
// the header is writable, while both note tables still follow FViewOnly.
void TfrmNewInv::prepareForNew()
{
    TdmNewInv &dm = *FDataModule;
    if (editing(dm.tblOE_))
        dm.SaveHeader();
    if (!dm.tblOE_.isReadOnly() && !dm.tblOENote_.isReadOnly())
        return;
    for (db::DataSet *ds : std::initializer_list<db::DataSet *>{&dm.tblOENote_, &dm.qryItemCuts_, &dm.tblOEDTNote_,
                                                                &dm.qryOEDet_, &dm.tblOE_})
        ds->close();
    docReadOnly_ = false;
    dm.tblOE_.setReadOnly(false);
    dm.tblOENote_.setReadOnly(FViewOnly);
    dm.tblOEDTNote_.setReadOnly(FViewOnly);
    dm.qryOEDet_.setRequestLive(true);
    for (db::DataSet *ds : std::initializer_list<db::DataSet *>{&dm.tblOE_, &dm.tblOENote_, &dm.qryOEDet_,
                                                                &dm.tblOEDTNote_, &dm.qryItemCuts_})
        ds->open();
}

// The preparation comes before the dialog, so Cancel still leaves the previous header saved and
// the datasets possibly reopened.
void TfrmNewInv::NewDocument()
{
    prepareForNew();
    int templateKey = -1;
    TDocType newKind = dtNone;
    QString newNumber;
    if (!ExecuteNewDocumentDialog(*this, FDataModule->CustomerChoice(), *FDataModule, templateKey, newKind, newNumber))
        return;
    DocumentCreated(newKind, templateKey, newNumber);
}

// Takes one of two ways. With the header in Insert the new document is not stored yet, so caption,
// addresses and pages are set up around the pending row. Otherwise the document is already stored
// and is looked up and opened like an existing one.
void TfrmNewInv::DocumentCreated(TDocType newKind, int templateKey, const QString &newNumber)
{
    TdmNewInv &dm = *FDataModule;
    FDocType = newKind;
    FTemplateKey = templateKey;
    if (dm.tblOE_.state() == db::DataSetState::Insert) {
        const QString id = dm.CustomerChoice();
        const QString company = dmSys()->MainCon()
                                    ->scalar(QStringLiteral("SELECT COMPANY FROM CUST WHERE ID = :I"), {{QStringLiteral("I"), id}})
                                    .toString();
        setWindowTitle(DocumentCaption(QStringLiteral("New"), newKind, newNumber, company));
        tsHeader->RefillCustomerAddresses(true);
        // No matching customer or a null BUSRES also reads as false, and so leads to the ship-to
        // choice.
        const bool business = dmSys()->MainCon()
                                  ->scalar(QStringLiteral("SELECT BUSRES FROM CUST WHERE ID = :I"), {{QStringLiteral("I"), id}})
                                  .toBool();
        if (!business)
            dm.ApplyShipToChoice();
        docReadOnly_ = false;
        docOpen_ = true;
        for (TNewInvPageIndex p : {TNewInvPageIndex::Header, TNewInvPageIndex::Details, TNewInvPageIndex::Notes,
                                   TNewInvPageIndex::Cuts, TNewInvPageIndex::CriticalPath})
            page(p)->DocumentOpened();
    } else {
        dm.tblOE_.refresh();
        // The key holds the number right-justified to 8 characters: "12345" is searched with three
        // blanks in front. When it is not found, the page and FReloadTree stay as they were.
        if (!dm.tblOE_.findKey({RightJustify(newNumber.trimmed(), 8), sDocType(newKind)}))
            return;
        dm.tblOENote_.refresh();
        OpenDocument();
    }
    FReloadTree = true;
    selectPage(TNewInvPageIndex::Header);
}

} // namespace zarn::orders

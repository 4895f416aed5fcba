#pragma once
// Dialogs and services the document editor opens that their own libraries
// build: order-entry dialogs, document output, contact management, installer
// scheduling and letters. Each is one call; until its dialog is built it
// answers as Cancel would, showing nothing. Tests, scripts and the libraries
// that build them install other answers through EditorDialogAnswers().

#include "zarn/common/DocTypes.h"
#include "zarn/db/Money.h"

#include <QDateTime>
#include <QString>
#include <functional>

namespace zarn::orders {

// ---- order-entry dialogs -------------------------------------------------
// "Edit Areas": the chosen area CODE, -1 when cancelled.
int ExecuteEditAreas(int area);
// "Job Description": appends a JOBS row and gives its JOBNO; empty when cancelled.
void CreateNewJob(const QString &defaultText, QString &jobNo);
// Line templates: the mode flag, the template choice ("Select Template to
// use", -1 cancelled), the "Create From Template" form and its next line
// (the InvTempD KEY, -1 none).
bool IsTemplateMode();
void SetTemplateMode(bool on);
int SelectInvoiceTemplate();
bool StartTemplateForm(int templateKey);
bool TemplateFormActive();
int PickTemplateLine();
void EndTemplateMode();
// The non-modal "Document Create" form on key code 117 with the hint text;
// CloseDocumentCreate closes it when the editor goes.
void ShowDocumentCreate(int key, const QString &hint);
void CloseDocumentCreate();
// "What if" repricing of the open document; True when it changed lines.
bool ExecuteWhatIf(const QString &docNumber, TDocType docType);
// Track layout designer of one cut.
void ExecuteTrackDesigner(const QString &docNumber, const QString &docType, int cutID);
// "UPC Code": the item found by bar code, empty when cancelled.
void ReadUPCCode(QString &item);
// "Set Text Template": the filled template text, empty when cancelled.
void ExecuteSetTextTemplate(int templateID, QString &text);
// Discounts of a document; writes the lines itself.
void ExecuteDiscounts(const QString &docNumber, const QString &docType);
// "View Kit Details" of a kit line (document number, type letter, the kit
// line's RecordNo); `changed` when a component's price was changed.
void ExecuteViewKitDetails(const QString &docNumber, const QString &docType, double recordNo, bool &changed);
// "Credit Hold!" for a customer on hold; True means stop.
bool CheckCreditHold(const QString &customerID);
// "Sales Check": the modal result, 1 (OK) to go on.
int ExecuteSalesCheck();
// Moves one order (or, with no number, orders the user picks) of kind
// fromKind into a new document of kind newKind; True and the new number on
// success, False when nothing was picked. A failure is raised, not shown.
bool ConvertOrders(const QString &orderNumber, const QString &customerID, TDocType fromKind, TDocType newKind,
                   QString &newNumber);
// "Confirm Deposits for Invoice" when the customer has unallocated payments.
void ExecuteDepositTransfer(const QString &customerID, const QString &docNumber, const QString &docType);

// ---- document output -------------------------------------------------------
// "Document Type to Print": True when a document was printed.
bool ExecuteDocumentTypeToPrint(TDocType docType, const QString &docNumber);
// Prints the purchase order whose number is `poNumber` (kind, vendor and
// reserved change nothing printed); True when it went to a printer or a
// file, after which the caller marks it printed. A missing order raises 6006.
bool PrintPurchaseOrders(const QString &poKind, const QString &vendorID, const QString &poNumber,
                         const QString &reserved, bool preview);
// The same to the preview.
bool PreviewPurchaseOrders(const QString &poKind, const QString &vendorID, const QString &poNumber,
                           const QString &reserved);
// "Customer Payment Receipt" for the document.
void ShowPaymentReceipt(const QString &customerID, const QString &docNumber, const QString &docType);

// ---- contact management ------------------------------------------------------
// The customer aging dialog.
void ShowCustAging(const QString &customerID, const QString &docNumber, const QString &docType, db::Money balance);
// "Customer by Document Number": True with the customer, number and type letter.
bool PickCustomerByDocument(const QString &entity, QString &customerID, QString &docNumber, QString &docType);

// ---- installer scheduling ------------------------------------------------------
// "Edit Vendors": the chosen booking as ";"-separated fields (1 installer,
// 4 date, 7 time hh:nn), "del" when deleted, empty when cancelled.
void ShowEditVendors(int mode, const QString &vendor, const QString &customerID, QString &summary,
                     const QString &docTypeLetter, const QDateTime &layDate, const QString &text,
                     const QString &docNumber);
// "hh:nn" as minutes after midnight.
int TimeTextToMinutes(const QString &text);

// ---- letters -----------------------------------------------------------------------
// The grouped quote or tender letter in the word processor.
void ShowQuoteGroupToWord(const QString &quoteNo, TDocType mode);

// The answers the calls above give; an empty function keeps the Cancel answer.
struct TEditorDialogAnswers {
    std::function<int(int area)> editAreas;
    std::function<QString(const QString &defaultText)> jobDescription;
    std::function<int()> selectInvoiceTemplate;
    std::function<bool(int templateKey)> startTemplateForm;
    std::function<int()> pickTemplateLine;
    std::function<bool(const QString &docNumber, TDocType docType)> whatIf;
    std::function<void(const QString &docNumber, const QString &docType, int cutID)> trackDesigner;
    std::function<QString()> upcCode;
    std::function<QString(int templateID)> setTextTemplate;
    std::function<void(const QString &docNumber, const QString &docType)> discounts;
    std::function<bool(const QString &docNumber, const QString &docType, double recordNo)> viewKitDetails;
    std::function<bool(const QString &customerID)> creditHold;
    std::function<int()> salesCheck;
    std::function<bool(const QString &orderNumber, const QString &customerID, TDocType fromKind, TDocType newKind,
                       QString &newNumber)>
        convertOrders;
    std::function<void(const QString &customerID, const QString &docNumber, const QString &docType)> depositTransfer;
    std::function<bool(TDocType docType, const QString &docNumber)> documentTypeToPrint;
    std::function<bool(const QString &poKind, const QString &vendorID, const QString &poNumber,
                       const QString &reserved, bool preview)>
        printPurchaseOrders;
    std::function<void(const QString &customerID, const QString &docNumber, const QString &docType)> paymentReceipt;
    std::function<void(const QString &customerID, const QString &docNumber, const QString &docType, db::Money)>
        custAging;
    std::function<bool(const QString &entity, QString &customerID, QString &docNumber, QString &docType)>
        customerByDocument;
    std::function<QString(int mode, const QString &vendor, const QString &customerID, const QString &docTypeLetter,
                          const QDateTime &layDate, const QString &text, const QString &docNumber)>
        editVendors;
    std::function<void(const QString &quoteNo, TDocType mode)> quoteGroupToWord;
    // Frees the template window when the template mode ends.
    std::function<void()> endTemplateForm;
    std::function<void(int key, const QString &hint)> documentCreate;
    std::function<void()> closeDocumentCreate;
};
TEditorDialogAnswers &EditorDialogAnswers();

} // namespace zarn::orders

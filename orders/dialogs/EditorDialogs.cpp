/*
 * Routes each dialog the document editor opens to a function in one program-wide table, looked up
 * at every call, so an answer installed later counts from the next call on. Where none is
 * installed, the call gives a fixed fallback or does nothing. Template entry also keeps state
 * here: the mode is switched on first, then a form is started, lines are picked one by one, and a
 * negative pick or an explicit end clears both flags.
 */
#include "zarn/orders/EditorDialogs.h"

#include <QStringList>

namespace zarn::orders {

namespace {
// Template mode lives for the program, as the editor and its dialogs share it.
bool g_templateMode = false;
// Set only by StartTemplateForm while the mode is on; while it is set, SetTemplateMode changes
// nothing.
bool g_templateForm = false;
} // namespace

TEditorDialogAnswers &EditorDialogAnswers()
{
    // Created on the first call, so answers can be installed at any point, even during static
    // initialisation.
    static TEditorDialogAnswers answers;
    return answers;
}

int ExecuteEditAreas(int area)
{
    const auto &a = EditorDialogAnswers().editAreas;
    return a ? a(area) : -1;
}

// Whatever jobNo held before is overwritten, with an empty string when there is no answer.
void CreateNewJob(const QString &defaultText, QString &jobNo)
{
    const auto &a = EditorDialogAnswers().jobDescription;
    jobNo = a ? a(defaultText) : QString();
}

bool IsTemplateMode()
{
    return g_templateMode;
}

void SetTemplateMode(bool on)
{
    // An open form pins the mode, so neither on nor off gets through until EndTemplateMode has
    // cleared the form flag.
    if (!g_templateForm)
        g_templateMode = on;
}

int SelectInvoiceTemplate()
{
    const auto &a = EditorDialogAnswers().selectInvoiceTemplate;
    return a ? a() : -1;
}

bool StartTemplateForm(int templateKey)
{
    // Needs the mode on and no form open. A second start answers false but leaves the first form
    // running.
    if (!g_templateMode || g_templateForm)
        return false;
    const auto &a = EditorDialogAnswers().startTemplateForm;
    // If the answer declines, the form flag stays false while the mode stays on, so another
    // template can be tried.
    g_templateForm = a && a(templateKey);
    return g_templateForm;
}

bool TemplateFormActive()
{
    return g_templateMode && g_templateForm;
}

int PickTemplateLine()
{
    const auto &a = EditorDialogAnswers().pickTemplateLine;
    // Without a started form the answer is not asked, and the -1 ends the mode just as a cancelled
    // pick does.
    const int key = a && g_templateForm ? a() : -1;
    // Done (or no window) ends the template mode.
    if (key < 0)
        EndTemplateMode();
    // The key is still handed back after the mode has ended, so a caller's loop stops on the
    // negative value.
    return key;
}

void EndTemplateMode()
{
    // Both flags are cleared before the callback runs, so code it calls already sees the mode as
    // ended. The callback runs even when no form was open, so it must cope with having nothing to
    // free.
    g_templateMode = false;
    g_templateForm = false;
    if (const auto &a = EditorDialogAnswers().endTemplateForm)
        a();
}

void ShowDocumentCreate(int key, const QString &hint)
{
    if (const auto &a = EditorDialogAnswers().documentCreate)
        a(key, hint);
}

void CloseDocumentCreate()
{
    if (const auto &a = EditorDialogAnswers().closeDocumentCreate)
        a();
}

bool ExecuteWhatIf(const QString &docNumber, TDocType docType)
{
    const auto &a = EditorDialogAnswers().whatIf;
    return a ? a(docNumber, docType) : false;
}

void ExecuteTrackDesigner(const QString &docNumber, const QString &docType, int cutID)
{
    if (const auto &a = EditorDialogAnswers().trackDesigner)
        a(docNumber, docType, cutID);
}

void ReadUPCCode(QString &item)
{
    const auto &a = EditorDialogAnswers().upcCode;
    item = a ? a() : QString();
}

void ExecuteSetTextTemplate(int templateID, QString &text)
{
    const auto &a = EditorDialogAnswers().setTextTemplate;
    text = a ? a(templateID) : QString();
}

void ExecuteDiscounts(const QString &docNumber, const QString &docType)
{
    if (const auto &a = EditorDialogAnswers().discounts)
        a(docNumber, docType);
}

// The answer's result is written to changed on every call, so an earlier true does not carry over.
void ExecuteViewKitDetails(const QString &docNumber, const QString &docType, double recordNo, bool &changed)
{
    const auto &a = EditorDialogAnswers().viewKitDetails;
    changed = a ? a(docNumber, docType, recordNo) : false;
}

bool CheckCreditHold(const QString &customerID)
{
    const auto &a = EditorDialogAnswers().creditHold;
    // Without the dialog nobody can confirm a sale to a customer on hold.
    return a ? a(customerID) : true;
}

int ExecuteSalesCheck()
{
    const auto &a = EditorDialogAnswers().salesCheck;
    // The fallback 2 differs from the 1 that means go on, so a missing dialog stops the sale.
    return a ? a() : 2;
}

bool ConvertOrders(const QString &orderNumber, const QString &customerID, TDocType fromKind, TDocType newKind,
                   QString &newNumber)
{
    // Cleared before anything else, so a failed or cancelled conversion cannot leave an older
    // number with the caller.
    newNumber.clear();
    const auto &a = EditorDialogAnswers().convertOrders;
    return a ? a(orderNumber, customerID, fromKind, newKind, newNumber) : false;
}

void ExecuteDepositTransfer(const QString &customerID, const QString &docNumber, const QString &docType)
{
    if (const auto &a = EditorDialogAnswers().depositTransfer)
        a(customerID, docNumber, docType);
}

bool ExecuteDocumentTypeToPrint(TDocType docType, const QString &docNumber)
{
    const auto &a = EditorDialogAnswers().documentTypeToPrint;
    return a ? a(docType, docNumber) : false;
}

bool PrintPurchaseOrders(const QString &poKind, const QString &vendorID, const QString &poNumber,
                         const QString &reserved, bool preview)
{
    const auto &a = EditorDialogAnswers().printPurchaseOrders;
    return a ? a(poKind, vendorID, poNumber, reserved, preview) : false;
}

bool PreviewPurchaseOrders(const QString &poKind, const QString &vendorID, const QString &poNumber,
                           const QString &reserved)
{
    // Shares the printing answer and differs only in the preview flag, so one installed function
    // serves both calls.
    return PrintPurchaseOrders(poKind, vendorID, poNumber, reserved, true);
}

void ShowPaymentReceipt(const QString &customerID, const QString &docNumber, const QString &docType)
{
    if (const auto &a = EditorDialogAnswers().paymentReceipt)
        a(customerID, docNumber, docType);
}

void ShowCustAging(const QString &customerID, const QString &docNumber, const QString &docType, db::Money balance)
{
    if (const auto &a = EditorDialogAnswers().custAging)
        a(customerID, docNumber, docType, balance);
}

// With no answer installed the three output strings keep their old values; use them only when the
// result is true.
bool PickCustomerByDocument(const QString &entity, QString &customerID, QString &docNumber, QString &docType)
{
    const auto &a = EditorDialogAnswers().customerByDocument;
    return a ? a(entity, customerID, docNumber, docType) : false;
}

void ShowEditVendors(int mode, const QString &vendor, const QString &customerID, QString &summary,
                     const QString &docTypeLetter, const QDateTime &layDate, const QString &text,
                     const QString &docNumber)
{
    const auto &a = EditorDialogAnswers().editVendors;
    // The summary is the answer's return value, not one of its arguments, so the text passed in is
    // not available to it.
    summary = a ? a(mode, vendor, customerID, docTypeLetter, layDate, text, docNumber) : QString();
}

int TimeTextToMinutes(const QString &text)
{
    // Text without a colon gives 0, the same as midnight, so callers cannot tell the two apart.
    const QStringList parts = text.trimmed().split(QLatin1Char(':'));
    if (parts.size() < 2)
        return 0;
    // "08:30" gives 8 * 60 + 30 = 510. A part that is not a number counts as 0, and anything after
    // a second colon is ignored.
    return parts.at(0).toInt() * 60 + parts.at(1).toInt();
}

void ShowQuoteGroupToWord(const QString &quoteNo, TDocType mode)
{
    if (const auto &a = EditorDialogAnswers().quoteGroupToWord)
        a(quoteNo, mode);
}

} // namespace zarn::orders

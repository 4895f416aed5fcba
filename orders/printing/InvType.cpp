// "Document Type to Print".

#include "zarn/orders/InvType.h"
#include "zarn/orders/RaveEmail.h"

#include "zarn/base/KvoUtil.h"
#include "zarn/base/ModuleStart.h"
#include "zarn/base/ShellRoutines.h"
#include "zarn/common/Messages.h"
#include "zarn/orders/EditorDialogs.h"
#include "zarn/orders/OERaveDocs.h"
#include "zarn/reportcontrols/KvoRptChoice.h"
#include "zarn/ui/Prompt.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

namespace zarn::orders {

using reportcontrols::TKvoRptCheckGroup;
using reportcontrols::TKvoRptRadioGroup;

namespace {

// Has no message number, so the text is kept here. It is both shown in the list and compared when
// a caption is turned back into a code, so both uses must share this one constant.
const QString kCombined = QStringLiteral("Combined Cost Sheet");

// Caption source (message number, or 0 for the combined cost sheet) and code,
// in the order they are offered and matched.
struct Kind {
    int message;
    int code;
};
// The captions must differ from each other, since a search by caption stops at the first match.
// Codes are not in rising order here: the combined cost sheet, 11, is offered second but prints
// later, because the chosen codes are sorted.
const Kind kKinds[] = {{5342, 1}, {0, 11}, {5343, 2}, {5344, 3}, {5345, 4}, {5346, 5}, {5368, 9}, {5369, 10}, {5385, 12}};

QString captionOf(const Kind &k) { return k.message ? LoadZarnResString(k.message) : kCombined; }

// The print kind of order document printing a code starts (0: the layers
// work order, which is not one of them).
int printKindOfCode(int code)
{
    switch (code) {
    case 1: return pkCostSheet;
    case 2: return pkStandard;
    case 3: return pkCustomInvoice;
    case 4: return pkRemittance;
    case 5: return pkSetText;
    case 9: return pkPickingSlip;
    case 11: return pkCombinedCostSheet;
    case 12: return pkFileInfo;
    // Code 0, the answer for an unknown caption, ends up here as well.
    default: return 0;
    }
}

// The handler lives in a function-local static, so it exists from the first call on and can be set
// at any point during start-up. It is returned by reference so that the setter can replace it.
TSelectLayersWorkOrder &layersWorkOrder()
{
    static TSelectLayersWorkOrder select;
    return select;
}

} // namespace

// The reverse of captionOf. It compares the full text, so it works only on captions built from the
// same messages.
int PrintKindFromCaption(const QString &caption)
{
    for (const Kind &k : kKinds)
        if (captionOf(k) == caption)
            return k.code;
    return 0;
}

void SelectLayersWorkOrder(const QString &docNumber, const QString &docType, int output)
{
    // Without a handler the request is dropped silently; calling an empty one would throw.
    if (const auto &select = layersWorkOrder())
        select(docNumber, docType, output);
}

void SetSelectLayersWorkOrder(TSelectLayersWorkOrder select) { layersWorkOrder() = std::move(select); }

// Mode 0 prints one document and offers check boxes and a preview. Modes 1 and 2 print many and
// offer radio buttons, where only mode 1 asks for the status group. Only the controls of the
// chosen mode are built, so code that touches rptTypes must run in mode 0 only.
TfrmInvType::TfrmInvType(TDocType docType, int mode, const QString &docNumber, QWidget *parent)
    : QDialog(parent ? parent : ui::dialogOwner()), docType_(docType), mode_(mode), docNumber_(docNumber)
{
    setObjectName(QStringLiteral("frmInvType"));
    setWindowTitle(QStringLiteral("Document Type to Print"));
    auto *layout = new QHBoxLayout(this);
    auto *groups = new QVBoxLayout;
    layout->addLayout(groups);

    if (mode_ == 0) {
        rptTypes = new TKvoRptCheckGroup(this);
        rptTypes->setObjectName(QStringLiteral("rptTypes"));
        rptTypes->setTitle(QStringLiteral("Document Types"));
        // A user without right 3 never gets the cost sheets into the list, so they cannot be
        // ticked later. The combined sheet also needs a quote group.
        const bool costs = CheckRights(CurrentModuleUser().userName, 3);
        QStringList items;
        for (const Kind &k : kKinds) {
            bool shown = true;
            switch (k.code) {
            case 1: shown = costs; break;
            case 11: shown = costs && docType_ == dtQuoteGroup; break;
            case 4:
            case 12: shown = docType_ == dtInvoice; break;
            case 9:
            case 10: shown = docType_ == dtInvoice || docType_ == dtOrder; break;
            default: break;
            }
            if (shown)
                items << captionOf(k);
        }
        rptTypes->SetItems(items);
        // The box grows with the number of entries: a quote opened without the cost right offers
        // three kinds and gets 3 x 20 + 24 = 84.
        rptTypes->setMinimumHeight(int(items.size()) * 20 + 24);
        rptTypes->setMinimumWidth(200);
        rptTypes->OnClick = [this](QObject *, int) { rptTypesClick(); };
        groups->addWidget(rptTypes);
    } else {
        rgPrintTypeAll = new TKvoRptRadioGroup(this);
        rgPrintTypeAll->setObjectName(QStringLiteral("rgPrintTypeAll"));
        rgPrintTypeAll->setTitle(QStringLiteral("Document Type"));
        rgPrintTypeAll->SetItems({LoadZarnResString(5343), LoadZarnResString(5344), LoadZarnResString(5346)});
        rgPrintTypeAll->SetItemIndex(0);
        rgPrintTypeAll->setMinimumWidth(200);
        groups->addWidget(rgPrintTypeAll);
        rgAll = new TKvoRptRadioGroup(this);
        rgAll->setObjectName(QStringLiteral("rgAll"));
        rgAll->setTitle(QStringLiteral("Print All"));
        // The position in this list is the status group number handed to the printing, so entries
        // must not be reordered on their own.
        rgAll->SetItems({QStringLiteral("Unprinted"), QStringLiteral("Completed"), QStringLiteral("Printed (Not Posted)"),
                         QStringLiteral("Unprinted (Posted)")});
        rgAll->SetItemIndex(0);
        rgAll->setVisible(mode_ == 1);
        groups->addWidget(rgAll);
    }
    groups->addStretch();

    auto *buttons = new QVBoxLayout;
    layout->addLayout(buttons);
    auto button = [&](const char *name, int message) {
        auto *b = new QPushButton(LoadZarnResString(message), this);
        b->setObjectName(QString::fromLatin1(name));
        buttons->addWidget(b);
        return b;
    };
    bbnOK = button("bbnOK", 2000);
    bbnPrint = button("bbnPrint", 2009);
    bbnPreview = button("bbnPreview", 2010);
    bbnEmail = button("bbnEmail", 2126);
    bbnCancel = button("bbnCancel", 2001);
    bbnHelp = button("bbnHelp", 2003);
    buttons->addStretch();
    bbnOK->setVisible(false);
    bbnPreview->setVisible(mode_ == 0);
    bbnHelp->setEnabled(false);
    connect(bbnOK, &QPushButton::clicked, this, [this] { bbnOKClick(poDialog); });
    connect(bbnPrint, &QPushButton::clicked, this, [this] { bbnOKClick(poPrinter); });
    connect(bbnPreview, &QPushButton::clicked, this, [this] { bbnOKClick(poPreview); });
    connect(bbnEmail, &QPushButton::clicked, this, [this] { bbnOKClick(poEmail); });
    connect(bbnCancel, &QPushButton::clicked, this, &QDialog::reject);
    // Nothing is ticked yet, so this first call disables the output buttons. The other modes have
    // a radio button selected from the start and need no such check.
    if (mode_ == 0)
        rptTypesClick();
    adjustSize();
    // Centring needs the final size, so it comes after adjustSize.
    CenterFormOnScreen(this);
}

// rptTypes being null is what tells the two layouts apart here.
QStringList TfrmInvType::Offered() const { return rptTypes ? rptTypes->Items() : rgPrintTypeAll->Items(); }

// Runs after each click on a check box. The output buttons are enabled only while at least one
// kind is ticked, so a click on them always finds something to print.
void TfrmInvType::rptTypesClick()
{
    bool any = false;
    for (int i = 0; i < rptTypes->Count(); ++i)
        any = any || rptTypes->CheckBox(i)->isChecked();
    for (QPushButton *b : {bbnOK, bbnPrint, bbnPreview, bbnEmail})
        b->setEnabled(any);
}

void TfrmInvType::bbnOKClick(int output)
{
    // An error while printing one kind (a missing mail folder) leaves the
    // handler; the dialog stays open.
    ui::runGuarded([&] {
        if (mode_ == 1 || mode_ == 2) {
            // The radio index is not a code, so it goes through the caption: index 1 is message
            // 5344, which is code 3 and prints as pkCustomInvoice.
            const int code = PrintKindFromCaption(rgPrintTypeAll->Items().value(rgPrintTypeAll->ItemIndex()));
            const int kind = printKindOfCode(code);
            // With no status group selected the index is below zero and is raised to 0, the
            // unprinted documents.
            if (mode_ == 1)
                PrintAllDocumentsFromType(kind, output, std::max(0, rgAll->ItemIndex()), docType_);
            else
                PrintSeveralDocumentsFromType(kind, output, docType_);
            // Printing many documents ends in reject() as well, so the dialog's result does not
            // tell whether anything was printed.
            reject();
            return;
        }
        std::vector<int> codes;
        for (int i = 0; i < rptTypes->Count(); ++i)
            if (rptTypes->CheckBox(i)->isChecked())
                codes.push_back(PrintKindFromCaption(rptTypes->Items().at(i)));
        // Prints in the order of the codes, not in the order shown: combined cost sheet and the
        // kind of code 2, ticked together, give 2 and then 11.
        std::sort(codes.begin(), codes.end());
        bool printed = false;
        for (int code : codes) {
            if (code == 10) {
                // The layers work order has its own output numbers: 1 printer, 2 preview, 3 e-mail
                // and 0 for the rest. It reports nothing back, so it has no part in the dialog's
                // result.
                const int woOutput = output == poPrinter ? 1 : output == poPreview ? 2 : output == poEmail ? 3 : 0;
                SelectLayersWorkOrder(docNumber_, sDocType(docType_), woOutput);
                continue;
            }
            const bool done = PrintDocumentsFromType(printKindOfCode(code), output, docNumber_, docType_);
            // Only codes 2 to 5 count as having printed the document; cost sheets, picking slip
            // and file information do not. The printing is called on its own line above, so an
            // earlier success never keeps a later kind from being printed.
            if (code >= 2 && code <= 5)
                printed = printed || done;
        }
        if (printed)
            accept();
        else
            reject();
    });
}

// True only if at least one kind with a code from 2 to 5 was printed. Cancel gives false, and so
// does printing just a cost sheet.
bool TfrmInvType::ExecuteDocumentTypeToPrint(TDocType docType, const QString &docNumber)
{
    TfrmInvType form(docType, 0, docNumber);
    return ui::prompter().runModal(form) == QDialog::Accepted;
}

bool TfrmInvType::ExecuteDocumentTypeToPrintAll(TDocType docType)
{
    TfrmInvType form(docType, 1, {});
    return ui::prompter().runModal(form) == QDialog::Accepted;
}

bool TfrmInvType::ExecuteDocumentTypeToPrintSelected(TDocType docType)
{
    TfrmInvType form(docType, 2, {});
    return ui::prompter().runModal(form) == QDialog::Accepted;
}

// Connects this dialog to its callers: the editor gets it as an answer function, the menus get it
// as routines registered by name.
void InstallPrintTypeChoice()
{
    EditorDialogAnswers().documentTypeToPrint = TfrmInvType::ExecuteDocumentTypeToPrint;
    SetShowEmailDocument(ShowEmailDocumentDialog);
    // The Order Entry menus: "Print All" of credit notes, quotes and
    // remittances prints every document of a status group (the shell's flag)
    // at once; invoices and "Print Selective" go through the dialog.
    RegisterShellRoutine(QStringLiteral("PrintSeveralDocumentsFromType"),
                         std::function<int(QWidget *, int, int, int, int)>(
                             [](QWidget *, int kind, int output, int statusGroup, int docType) {
                                 // Despite the registered name this calls
                                 // PrintAllDocumentsFromType, the variant that takes a status
                                 // group. The document type arrives as a plain number and is cast
                                 // back, and the result is turned into 1 or 0 because the routine
                                 // returns an int.
                                 return PrintAllDocumentsFromType(kind, output, statusGroup, TDocType(docType)) ? 1 : 0;
                             }));
    RegisterShellRoutine(QStringLiteral("PrintAllDocuments"), std::function<bool(int)>([](int docType) {
                             return TfrmInvType::ExecuteDocumentTypeToPrintAll(TDocType(docType));
                         }));
    RegisterShellRoutine(QStringLiteral("PrintSelectiveDocuments"), std::function<bool(int)>([](int docType) {
                             return TfrmInvType::ExecuteDocumentTypeToPrintSelected(TDocType(docType));
                         }));
}

} // namespace zarn::orders

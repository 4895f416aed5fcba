#pragma once
// "Document Type to Print": what to print for order documents and where.
// Mode 0 (one document, from the editor) ticks any of the printable kinds
// the document and the user's rights allow and prints them in code order;
// mode 1 prints one kind of all documents of a status group ("Print All");
// mode 2 one kind of documents the user picks. Print, Preview and Email
// hand the choice to order document printing with outputs 2, 1 and 3.
// Mode 0 closes with OK only when a standard document, custom invoice,
// remittance advice or set-text document reported printing; modes 1 and 2
// always close with Cancel.

#include "zarn/common/DocTypes.h"

#include <QDialog>
#include <QString>
#include <QStringList>
#include <functional>

class QPushButton;
class QRadioButton;

namespace zarn::reportcontrols {
class TKvoRptCheckGroup;
class TKvoRptRadioGroup;
}

namespace zarn::orders {

// The print-kind code of a caption (1 cost sheet, 11 combined cost sheet,
// 2 standard, 3 custom invoice, 4 remittance, 5 set-text, 9 picking slip,
// 10 layers work order, 12 file information); 0 for none.
int PrintKindFromCaption(const QString &caption);

// Layer work orders of a document: output in the work order's coding
// (printer 1, preview 2, e-mail 3, 0 the plain OK). Answers Cancel until the
// work-order dialog is installed.
using TSelectLayersWorkOrder = std::function<void(const QString &docNumber, const QString &docType, int output)>;
void SelectLayersWorkOrder(const QString &docNumber, const QString &docType, int output);
void SetSelectLayersWorkOrder(TSelectLayersWorkOrder select);

class TfrmInvType : public QDialog {
    Q_OBJECT
public:
    TfrmInvType(TDocType docType, int mode, const QString &docNumber, QWidget *parent = nullptr);

    // Mode 0 / 1 / 2 entries: create, show modally, free.
    static bool ExecuteDocumentTypeToPrint(TDocType docType, const QString &docNumber);
    static bool ExecuteDocumentTypeToPrintAll(TDocType docType);
    static bool ExecuteDocumentTypeToPrintSelected(TDocType docType);

    // The captions offered (mode 0: the check group; else the radio group).
    QStringList Offered() const;

    reportcontrols::TKvoRptCheckGroup *rptTypes = nullptr;
    reportcontrols::TKvoRptRadioGroup *rgPrintTypeAll = nullptr;
    reportcontrols::TKvoRptRadioGroup *rgAll = nullptr;
    QPushButton *bbnOK = nullptr, *bbnPrint = nullptr, *bbnPreview = nullptr, *bbnEmail = nullptr,
                *bbnCancel = nullptr, *bbnHelp = nullptr;

private:
    void rptTypesClick();
    void bbnOKClick(int output);

    TDocType docType_;
    int mode_;
    QString docNumber_;
};

// Makes the editor's Print open this dialog, and registers the Order Entry
// shell's print routines: PrintSeveralDocumentsFromType (owner, kind,
// output, status group, document type), PrintAllDocuments and
// PrintSelectiveDocuments (document type).
void InstallPrintTypeChoice();

} // namespace zarn::orders

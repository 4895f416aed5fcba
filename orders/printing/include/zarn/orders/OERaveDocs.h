#pragma once
// Order document printing: one print run of quotes, orders, invoices or
// credit notes in one print kind to one output. A run selects its documents
// (one, picked by the user, or a status group), fills the working tables
// (TOEDocData), runs the kind's layout and tells whether the documents were
// really printed: to a printer or a file, never a preview alone. The entry
// routines check for a printer first where the output needs one (6547).
//
// Output 3 writes "<type name> <number>.pdf" (characters a file name cannot
// hold turned into blanks) into a folder of its own inside the mail folder
// (Sys.MailTemp, which must exist: 6578), so that two users printing the same
// document never share a file; the e-mail dialog opens on it, and the file
// and its folder are removed afterwards.

#include "zarn/common/DocTypes.h"
#include "zarn/layout/Layout.h"
#include "zarn/orders/OEDocData.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace zarn {
class TdmSys;
}

namespace zarn::orders {

// Output codes.
enum TOEOutput { poDialog = 0, poPreview = 1, poPrinter = 2, poEmail = 3 };

enum class TOESelection { One, Picked, Status };

// Status groups of "Print All": 0 Unprinted, 1 Completed, 2 Printed (Not
// Posted), 3 Unprinted (Posted); the condition each adds on OE alias O.
QString StatusGroupCondition(int statusGroup);

// The report a print kind runs; empty for an unknown kind.
QString ReportOfKind(int kind);
// What an e-mailed document's subject starts with before its type name and
// number ("Cost Sheet for "); empty for the customer's own documents.
QString SubjectOfKind(int kind);

// A folder of one run's own inside the mail folder `mailTemp`, made
// readable only by its user, so that two users e-mailing the same document
// never share a file; empty when the mail folder is not set, does not exist
// or takes no folder. The caller removes it with what it holds.
QString NewMailRunFolder(const QString &mailTemp);

// Outputs 0 and 2 need an installed printer: without one, message 6547 and
// False.
bool CheckPrinterForOutput(int output);

class TfrmOERaveDocs {
public:
    // One document (raises 6578 for output 3 without the mail folder). A
    // quote group prints as its member quotes in one run, except on its
    // combined cost sheet; the file and subject keep the group's number.
    TfrmOERaveDocs(TdmSys &sys, const QString &docNumber, TDocType docType, int output, int kind);
    // All documents of a status group, or the documents the user picks.
    TfrmOERaveDocs(TdmSys &sys, TOESelection selection, int statusGroup, TDocType docType, int output, int kind);
    ~TfrmOERaveDocs();

    // The run; see the entry routines for what the result means.
    bool Execute();
    bool Printed() const { return printed_; }
    // The file output 3 wrote (gone once Execute returns).
    const QString &OutputFile() const { return outputFile_; }

private:
    void SetupProject();
    // Runs the named layout, or `chosen` when given.
    bool RunReport(TOEDocData &data, const QString &report, const layout::TLayout *chosen = nullptr);
    // What the kind prints beyond headers, payments and notes (its options
    // asked where it has any); false when the user cancelled them.
    bool PrepareKind(TOEDocData &data, bool emailRun, std::optional<layout::TLayout> &chosen);
    // Picked and status selections to output 3: one PDF and one prepared
    // e-mail per document, reviewed in the batch e-mail dialog; only the
    // documents whose e-mails went out are marked printed.
    void EmailBatch();
    void MarkDocumentsPrinted(TOEDocData &data);
    QString TypeNameAndNumber(const QString &number) const;

    TdmSys &sys_;
    TDocType docType_;
    QString docNumber_;
    int output_;
    int kind_;
    TOESelection selection_;
    int statusGroup_ = 0;
    QStringList picked_;
    QStringList members_; // of a quote group printed as its member quotes
    bool printed_ = false;
    bool ranReport_ = false;
    QString runFolder_;
    QString outputFile_;
};

// Entry routines: True when the documents count as printed (standard
// document, custom invoice and set-text document only when they went to a
// printer or file; the other kinds whenever they ran).
bool PrintDocumentsFromType(int kind, int output, const QString &docNumber, TDocType docType);
bool PrintAllDocumentsFromType(int kind, int output, int statusGroup, TDocType docType);
bool PrintSeveralDocumentsFromType(int kind, int output, TDocType docType);
// One document to the preview.
void PrintCustomerDocument(int kind, TDocType docType, const QString &docNumber);

// The e-mail dialog on one generated file: subject, addressee (`personId`,
// `personKind` 0 none, 1 customer, 2 prospect, 3 vendor). Answers Cancel
// until the e-mail dialog is installed (InstallPrintTypeChoice installs it).
using TShowEmailDocument = std::function<bool(const QString &file, const QString &subject, const QString &personId,
                                              int personKind)>;
bool ShowEmailDocument(const QString &file, const QString &subject, const QString &personId, int personKind);
void SetShowEmailDocument(TShowEmailDocument show);

// The option dialogs of the custom invoice and the set-text document; each
// answers Cancel until the pricing dialogs install them.
struct TOEDocOptionDialogs {
    std::function<bool(TCustomInvoiceChoice &)> customInvoice;
    std::function<bool(TDocType, const QString &number, QStringList &description, QStringList &notes)> textInvoice;
    // The stored texts without asking (batches).
    std::function<void(TDocType, const QString &number, QStringList &description, QStringList &notes)> storedTextInvoice;
};
TOEDocOptionDialogs &OEDocOptionDialogs();


} // namespace zarn::orders

// Order document printing runs.

#include "zarn/orders/OERaveDocs.h"

#include "zarn/base/KvoUtil.h"
#include "zarn/base/Print.h"
#include "zarn/base/TblSys.h"
#include "zarn/common/Messages.h"
#include "zarn/common/ZarnException.h"
#include "zarn/layout/LayoutRun.h"
#include "zarn/orders/OEDocLayouts.h"
#include "zarn/orders/RaveEmail.h"
#include "zarn/orders/PickingSlipDetails.h"
#include "zarn/base/SmallDialogs.h"
#include "zarn/picklists/OrderDocumentPicks.h"
#include "zarn/ui/Prompt.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QCoreApplication>
#include <QHash>
#include <memory>
#include <optional>

namespace zarn::orders {

// The prefixes end in a space because Execute appends the type name and number directly. Kinds
// without a case give an empty string, so their mail subject is just the type name and number.
QString SubjectOfKind(int kind)
{
    switch (kind) {
    case pkCostSheet: return QStringLiteral("Cost Sheet for ");
    case pkPickingSlip: return QStringLiteral("Picking Slip for ");
    case pkRemittance: return QStringLiteral("Remittance Advise for ");
    case pkCombinedCostSheet: return QStringLiteral("Combined Cost Sheet for ");
    case pkFileInfo: return QStringLiteral("File Information for ");
    default: return {};
    }
}

// Each fragment starts with exactly "AND ", four characters, and the callers here cut that off
// with mid(4): group 1 becomes "(NOT O.POSTED = TRUE) AND (O.COMPLETE = TRUE)". A new fragment
// must keep this start. Group numbers other than 1, 2 and 3 select documents that are neither
// posted nor printed.
QString StatusGroupCondition(int statusGroup)
{
    switch (statusGroup) {
    case 1: return QStringLiteral("AND (NOT O.POSTED = TRUE) AND (O.COMPLETE = TRUE)");
    case 2: return QStringLiteral("AND (NOT O.POSTED = TRUE) AND (O.PRINTED = TRUE)");
    case 3: return QStringLiteral("AND (O.POSTED = TRUE) AND (NOT O.PRINTED = TRUE)");
    default: return QStringLiteral("AND NOT ((O.POSTED = TRUE) OR (O.PRINTED = TRUE))");
    }
}

// An unknown kind gives an empty name, but PrepareKind refuses such kinds first, so neither caller
// gets as far as running a report with it.
QString ReportOfKind(int kind)
{
    switch (kind) {
    case pkCustomInvoice: return kReportCustomInvoice;
    case pkCostSheet: return kReportCostSheet;
    case pkPickingSlip: return kReportPickingSlip;
    case pkStandard: return kReportStandard;
    case pkRemittance: return kReportRemittance;
    case pkSetText: return kReportSetText;
    case pkCombinedCostSheet: return kReportCombinedCost;
    case pkFileInfo: return kReportFileInfo;
    default: return {};
    }
}

// Returns an empty string when the base folder is blank or missing, or when no folder can be made
// in it; SetupProject turns that into an exception.
QString NewMailRunFolder(const QString &mailTemp)
{
    const QString mail = mailTemp.trimmed();
    if (mail.isEmpty() || !QDir(mail).exists())
        return {};
    // Qt replaces the XXXXXX with random characters, so runs at the same time get separate folders
    // and equal PDF names cannot collide between them.
    QTemporaryDir run(QDir(mail).filePath(QStringLiteral("zarn-print-XXXXXX")));
    if (!run.isValid())
        return {};
    // Without this the local QTemporaryDir would delete the folder on return, before the path is
    // used. The caller takes over the removal, which happens in the destructor of TfrmOERaveDocs.
    run.setAutoRemove(false);
    return run.path();
}

// Preview and e-mail pass without a printer. The user has already seen the message when this
// returns false, so callers just stop.
bool CheckPrinterForOutput(int output)
{
    if ((output == poDialog || output == poPrinter) && !PrinterInstalled()) {
        ui::showMessage(ui::MessageKind::Error, 6547, LoadZarnResString(6547));
        return false;
    }
    return true;
}

namespace {

constexpr int kNoDocuments = 6002; // "No records found.", as an empty report says

TShowEmailDocument &emailDialog()
{
    // A function-local static is built on first use, so SetShowEmailDocument can be called during
    // start-up whatever the order of static initialisation.
    static TShowEmailDocument show;
    return show;
}

// Kinds whose result is the printed flag; the others count whenever they ran.
bool resultIsPrintedFlag(int kind)
{
    return kind == pkCustomInvoice || kind == pkStandard || kind == pkSetText;
}

// Cost sheets, picking slips, combined cost sheets and file information go
// to the shop, not to the customer.
bool kindMailsCustomer(int kind)
{
    return kind == pkCustomInvoice || kind == pkStandard || kind == pkRemittance || kind == pkSetText;
}

} // namespace

// Returns false when no dialog has been set, so the e-mail step then does nothing.
bool ShowEmailDocument(const QString &file, const QString &subject, const QString &personId, int personKind)
{
    const auto &show = emailDialog();
    return show ? show(file, subject, personId, personKind) : false;
}

void SetShowEmailDocument(TShowEmailDocument show) { emailDialog() = std::move(show); }

TOEDocOptionDialogs &OEDocOptionDialogs()
{
    static TOEDocOptionDialogs dialogs;
    return dialogs;
}

TfrmOERaveDocs::TfrmOERaveDocs(TdmSys &sys, const QString &docNumber, TDocType docType, int output, int kind)
    : sys_(sys), docType_(docType), docNumber_(docNumber), output_(output), kind_(kind), selection_(TOESelection::One)
{
    // A quote group is expanded here into its member quotes, which Execute later prints as one
    // selection. The combined cost sheet works on the group itself and needs no members.
    if (docType_ == dtQuoteGroup && kind_ != pkCombinedCostSheet) {
        db::Query q(sys_.MainCon(), QStringLiteral("SELECT Quote FROM OEQuoteGrps WHERE Parent = :P AND ParentType = :G "
                                                   "ORDER BY Parent, ParentType, Quote"));
        q.setParam(QStringLiteral("P"), docNumber_);
        q.setParam(QStringLiteral("G"), sDocType(dtQuoteGroup));
        q.open();
        for (; !q.eof(); q.next())
            members_ << q[QStringLiteral("Quote")].asString();
    }
    // Must come after the fields are set, because it builds the file name from docType_ and
    // docNumber_. If it throws, the destructor does not run, but no folder exists at that point
    // either.
    SetupProject();
}

TfrmOERaveDocs::TfrmOERaveDocs(TdmSys &sys, TOESelection selection, int statusGroup, TDocType docType, int output,
                               int kind)
    : sys_(sys), docType_(docType), output_(output), kind_(kind), selection_(selection), statusGroup_(statusGroup)
{
    SetupProject();
}

// Runs on early returns and exceptions out of Execute too. Removing the folder with its contents
// also covers the PDFs of a batch, for which outputFile_ has already been cleared.
TfrmOERaveDocs::~TfrmOERaveDocs()
{
    if (!outputFile_.isEmpty())
        QFile::remove(outputFile_);
    if (!runFolder_.isEmpty())
        QDir(runFolder_).removeRecursively();
}

void TfrmOERaveDocs::SetupProject()
{
    // Needed for every output, so it stands before the return that skips the mail folder.
    EnsureOEDocLayouts();
    if (output_ != poEmail)
        return;
    runFolder_ = NewMailRunFolder(sys_.Sys()[QStringLiteral("MailTemp")].asString());
    if (runFolder_.isEmpty())
        throw EZarnException(6578);
    // Only a single document has its file name fixed here; EmailBatch sets outputFile_ anew for
    // each document. The cleaning is applied to the name alone and not to the folder path.
    if (selection_ == TOESelection::One)
        outputFile_ = QDir(runFolder_).filePath(RemoveFileNameChars(TypeNameAndNumber(docNumber_)) + QStringLiteral(".pdf"));
}

QString TfrmOERaveDocs::TypeNameAndNumber(const QString &number) const
{
    return GetDocName(docType_) + QLatin1Char(' ') + number.trimmed();
}

// Gives two answers: the return value and printed_ say whether the run printed, while ranReport_
// says whether a layout was executed at all. A chosen layout skips the check for a declared
// report, since it does not depend on the name.
bool TfrmOERaveDocs::RunReport(TOEDocData &data, const QString &report, const layout::TLayout *chosen)
{
    layout::TLayoutRun run(&sys_);
    ranReport_ = false;
    // A kind whose layout is not declared runs nothing, so it cannot count.
    if (!chosen && !run.HasReport(report))
        return false;
    ranReport_ = true;
    // The data is bound before the layout executes, so headers, lines and options must be complete
    // when this method is called.
    data.Bind(run);
    switch (output_) {
    case poPreview: run.SetDestination(layout::TLayoutDestination::Preview); break;
    case poPrinter: run.SetDestination(layout::TLayoutDestination::Printer); break;
    case poEmail:
        run.SetDestination(layout::TLayoutDestination::File);
        run.SetOutputFile(outputFile_);
        break;
    // Outputs without a case of their own, poDialog among them, end in the dialog.
    default: run.SetDestination(layout::TLayoutDestination::Dialog); break;
    }
    if (chosen)
        run.ExecuteLayout(*chosen);
    else
        run.Execute(report);
    printed_ = run.Printed();
    return printed_;
}

// Fixes the selection, builds the headers, lets PrepareKind add what the kind needs, then runs the
// report, offers the mail and marks documents as printed. False can mean a cancelled choice, an
// empty selection or an unprinted run.
bool TfrmOERaveDocs::Execute()
{
    if (selection_ == TOESelection::Picked) {
        picked_.clear();
        // Cancelling the pick list and accepting it with nothing chosen end the same way, with no
        // message.
        if (!picklists::CallPickMultiOEDocs(sys_.MainCon(), docType_, {}, {}, &picked_) || picked_.isEmpty())
            return false;
    }
    // Several documents by e-mail need one PDF each, so they leave the single-run path here. The
    // result is false however many mails went out, because EmailBatch does its own marking.
    if (output_ == poEmail && selection_ != TOESelection::One) {
        EmailBatch();
        return false;
    }

    TOEDocData data(sys_);
    switch (selection_) {
    case TOESelection::One:
        // A quote group prints as its member quotes, all in one run, except
        // on its combined cost sheet.
        if (docType_ == dtQuoteGroup && kind_ != pkCombinedCostSheet)
            data.BuildHeaders(TDocSelection::Picked(dtGroupQuote, members_.isEmpty() ? QStringList{QString()} : members_));
        else
            data.BuildHeaders(TDocSelection::One(docType_, docNumber_));
        break;
    case TOESelection::Picked: data.BuildHeaders(TDocSelection::Picked(docType_, picked_)); break;
    case TOESelection::Status:
        // The selection takes a bare condition, so the leading "AND " is cut off.
        data.BuildHeaders(TDocSelection::Status(docType_, StatusGroupCondition(statusGroup_).mid(4)));
        break;
    }
    // No document in the selection: no empty page goes out. A whole status
    // group with nothing in it says so, or "Print All" would end in silence.
    if (data.Header().recordCount() == 0) {
        if (selection_ == TOESelection::Status)
            ui::showMessage(ui::MessageKind::Info, kNoDocuments, LoadZarnResString(kNoDocuments));
        return false;
    }
    data.BuildPayments();
    data.OpenNotes();

    std::optional<layout::TLayout> chosen;
    // Has to follow BuildHeaders, because picking slips and set texts walk the header rows, and
    // has to precede RunReport, which binds the data.
    if (!PrepareKind(data, false, chosen))
        return false; // cancelled options print nothing
    // ranReport_ is read after RunReport has set it, as || evaluates left to right. If a cost
    // sheet runs but Printed() is false, ran is still true and so is the result; a pkStandard run
    // in the same state returns false through printed_.
    const bool ran = RunReport(data, ReportOfKind(kind_), chosen ? &*chosen : nullptr) || ranReport_;
    const bool result = resultIsPrintedFlag(kind_) ? printed_ : ran;
    const bool toCustomer = kindMailsCustomer(kind_);
    const QString subject = SubjectOfKind(kind_) + TypeNameAndNumber(docNumber_);
    // The file is tested because a run may leave none, for instance when the kind's layout is not
    // declared; then no mail dialog opens.
    if (selection_ == TOESelection::One && output_ == poEmail && QFile::exists(outputFile_)) {
        data.Header().first();
        // The customer is taken from the first header row, so a quote group is addressed through
        // its first member. Shop kinds pass an empty ID together with person kind 0.
        const QString id = toCustomer && !data.Header().eof() ? data.Header()[QStringLiteral("ID")].asString() : QString();
        ShowEmailDocument(outputFile_, subject, id, toCustomer ? 1 : 0);
    }
    if (resultIsPrintedFlag(kind_))
        MarkDocumentsPrinted(data);
    // The mail dialog has returned by now, so whatever is set as ShowEmailDocument must be
    // finished with the file when it returns.
    if (!outputFile_.isEmpty())
        QFile::remove(outputFile_);
    return result;
}

// Adds the kind's own data to headers that are already built; false means this run or document
// must not be printed. Only the custom invoice fills chosen, so for other kinds RunReport goes by
// report name. The header cursor may be left at the end, which is why callers go to first() before
// reading it.
bool TfrmOERaveDocs::PrepareKind(TOEDocData &data, bool emailRun, std::optional<layout::TLayout> &chosen)
{
    const TOEDocOptionDialogs &ask = OEDocOptionDialogs();
    auto &h = data.Header();
    switch (kind_) {
    case pkCustomInvoice: {
        TCustomInvoiceChoice choice;
        // A dialog that was never set counts as a cancelled one, and the test order keeps the
        // empty function from being called.
        if (!ask.customInvoice || !ask.customInvoice(choice))
            return false;
        data.AddCustomInvoiceOptions(choice);
        data.BuildLines(pkCustomInvoice);
        chosen = OEDocCustomInvoiceLayout(choice);
        return true;
    }
    case pkCostSheet:
    case pkStandard: data.BuildLines(TOEPrintKind(kind_)); return true;
    case pkRemittance: return true;
    case pkCombinedCostSheet: data.BuildQuoteGroupCosts(); return true;
    case pkFileInfo: data.BuildFileInfo(); return true;
    case pkPickingSlip:
        // Each document asks for its lines in turn, and one cancel abandons the whole run: with
        // three slips, cancelling the second prints none, not even the first.
        for (h.first(); !h.eof(); h.next()) {
            const QString number = h[QStringLiteral("NUMBER")].asString();
            const QString type = h[QStringLiteral("TYPE")].asString();
            QList<int> lines;
            if (!ExecutePickingSlipDetails(number, type, &lines))
                return false;
            data.SetPickingLines(number, type, lines);
        }
        // Stands after the loop so that the chosen lines of every document are known before any
        // lines are built.
        data.BuildLines(pkPickingSlip);
        return true;
    case pkSetText: {
        // One document asks; a batch takes the stored texts.
        const bool asking = selection_ == TOESelection::One && !emailRun;
        // The texts are gathered first and handed over only when the walk is complete, so a cancel
        // halfway leaves data without a partial set.
        std::vector<std::pair<QString, std::pair<QStringList, QStringList>>> rows;
        for (h.first(); !h.eof(); h.next()) {
            const QString number = h[QStringLiteral("NUMBER")].asString();
            QStringList description, notes;
            if (asking) {
                if (!ask.textInvoice || !ask.textInvoice(docType_, number, description, notes))
                    return false;
            } else if (ask.storedTextInvoice) {
                ask.storedTextInvoice(docType_, number, description, notes);
            } else {
                return false;
            }
            rows.push_back({number, {description, notes}});
        }
        for (const auto &[number, texts] : rows)
            data.AddSetText(number, texts.first, texts.second);
        return true;
    }
    default:
        return false; // no such kind
    }
}

// Makes one PDF per document, collects them in a mail batch and marks as printed the ones that
// were sent. The documents are first listed by number and type, so that each can then be built
// with a TOEDocData of its own.
void TfrmOERaveDocs::EmailBatch()
{
    if (selection_ == TOESelection::Picked && picked_.isEmpty())
        return;
    if (kind_ != pkStandard && kind_ != pkCustomInvoice && kind_ != pkSetText)
        return; // the other kinds are not mailed in batches

    // The documents of the run, one header pass each.
    QList<std::pair<QString, QString>> docs; // number, type letter
    {
        TOEDocData all(sys_);
        all.BuildHeaders(selection_ == TOESelection::Picked
                             ? TDocSelection::Picked(docType_, picked_)
                             : TDocSelection::Status(docType_, StatusGroupCondition(statusGroup_).mid(4)));
        for (all.Header().first(); !all.Header().eof(); all.Header().next())
            docs.append({all.Header()[QStringLiteral("NUMBER")].asString(),
                         all.Header()[QStringLiteral("TYPE")].asString()});
    }
    if (docs.isEmpty())
        return;

    std::unique_ptr<TfrmRaveEmail> batch(NewEmailBatch());
    QHash<QString, std::pair<QString, QString>> documentOfFile;
    // Closes the progress box if an exception leaves the loop. On the normal path WorkingEnd is
    // also called before ShowBatch, so the destructor then makes a second call.
    struct WorkingBox {
        ~WorkingBox() { WorkingEnd(); }
    } working;
    ShowWorking(QStringLiteral("Generating Emails..."), int(docs.size()));
    int done = 0;
    for (const auto &[number, type] : docs) {
        TOEDocData data(sys_);
        data.BuildHeaders(TDocSelection::One(docType_, number));
        data.BuildPayments();
        data.OpenNotes();
        // RunReport writes to outputFile_, so it has to name this document's file before the
        // report runs.
        outputFile_ = QDir(runFolder_).filePath(RemoveFileNameChars(TypeNameAndNumber(number)) + QStringLiteral(".pdf"));
        std::optional<layout::TLayout> chosen;
        // Options cancelled for this document: no e-mail, it stays unprinted.
        if (PrepareKind(data, true, chosen))
            RunReport(data, ReportOfKind(kind_), chosen ? &*chosen : nullptr);
        // This one test covers cancelled options, an undeclared layout and a report that wrote
        // nothing: without a file the document gets no mail and cannot be marked.
        if (QFile::exists(outputFile_)) {
            data.Header().first();
            batch->AddEmail(outputFile_, TypeNameAndNumber(number), data.Header()[QStringLiteral("ID")].asString(),
                            epkCustomer);
            // The path is the only link back from a sent mail to its document, so the key must be
            // the same string that was given to AddEmail.
            documentOfFile.insert(outputFile_, {number, type});
        }
        UpdateWorking(++done);
        // Lets the progress box repaint while holding back clicks and keys, so the user cannot
        // start something else in the middle of the run.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    outputFile_.clear(); // the batch owns the files now
    // Called here because the guard alone would keep the box up until the method ends, behind the
    // batch window.
    WorkingEnd();
    batch->ShowBatch();

    // Only documents whose e-mails went out count as printed.
    auto con = sys_.MainCon();
    for (const QString &file : batch->SentFiles()) {
        const auto doc = documentOfFile.value(file);
        try {
            con->execute(QStringLiteral("UPDATE OE SET PRINTED = TRUE WHERE NUMBER = :N AND TYPE = :T"),
                         {{QStringLiteral("N"), doc.first}, {QStringLiteral("T"), doc.second}});
        } catch (const std::exception &) {
            // A locked or vanished document stays as it was; the others are marked.
        }
    }
}

// Marks the documents of a picked or status run, and only if the run printed. A single document is
// left alone here. Execute calls this just for the kinds whose result is the printed flag.
void TfrmOERaveDocs::MarkDocumentsPrinted(TOEDocData &data)
{
    if (selection_ == TOESelection::One || !printed_)
        return;
    auto con = sys_.MainCon();
    for (data.Header().first(); !data.Header().eof(); data.Header().next()) {
        try {
            con->execute(QStringLiteral("UPDATE OE SET PRINTED = TRUE WHERE NUMBER = :N AND TYPE = :T"),
                         {{QStringLiteral("N"), data.Header()[QStringLiteral("NUMBER")].asString()},
                          {QStringLiteral("T"), data.Header()[QStringLiteral("TYPE")].asString()}});
        } catch (const std::exception &) {
            // A locked or vanished document stays as it was; the others are marked.
        }
    }
}

// The printer is checked before the run object exists, so a refusal costs no query and leaves no
// mail folder behind.
bool PrintDocumentsFromType(int kind, int output, const QString &docNumber, TDocType docType)
{
    if (!CheckPrinterForOutput(output))
        return false;
    TfrmOERaveDocs run(*dmSys(), docNumber, docType, output, kind);
    return run.Execute();
}

bool PrintAllDocumentsFromType(int kind, int output, int statusGroup, TDocType docType)
{
    if (!CheckPrinterForOutput(output))
        return false;
    TfrmOERaveDocs run(*dmSys(), TOESelection::Status, statusGroup, docType, output, kind);
    return run.Execute();
}

bool PrintSeveralDocumentsFromType(int kind, int output, TDocType docType)
{
    if (!CheckPrinterForOutput(output))
        return false;
    // The 0 is a filler: the status group is read only for a Status selection.
    TfrmOERaveDocs run(*dmSys(), TOESelection::Picked, 0, docType, output, kind);
    return run.Execute();
}

// A preview needs no printer, so the check passes. The result is dropped, and the type comes
// before the number here, the reverse of PrintDocumentsFromType.
void PrintCustomerDocument(int kind, TDocType docType, const QString &docNumber)
{
    PrintDocumentsFromType(kind, poPreview, docNumber, docType);
}

} // namespace zarn::orders

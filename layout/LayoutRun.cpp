/*
 * Takes bound connections and a layout through to pages and on to one of four outputs. Execute
 * looks a name up in the registry and passes the built layout to ExecuteLayout, which calls LayOut
 * and then send; LayOut also works alone. Connections have to be bound before any of these. The
 * printed flag is cleared before the work starts, so an exception on the way leaves it false.
 */
#include "zarn/layout/LayoutRun.h"

#include "LayoutEngine.h"
#include "zarn/base/PrnPrev.h"
#include "zarn/base/TblSys.h"
#include "zarn/common/ZarnException.h"
#include "zarn/ui/Prompt.h"

#include <QApplication>
#include <QWidget>

namespace zarn::layout {

namespace {

// In upper case because connections are keyed that way; a caller's own binding of "rvSys" lands on
// this same key.
const QString kSysConnection = QStringLiteral("RVSYS");

bool printedBy(TPrintMode mode)
{
    return mode == TPrintMode::pmPrinter || mode == TPrintMode::pmPDF;
}

// A window whose close ends the program.
bool endingWindowShown()
{
    for (const QWidget *w : QApplication::topLevelWidgets())
        if (w->isVisible() && !w->parentWidget() && w->testAttribute(Qt::WA_QuitOnClose))
            return true;
    return false;
}

// The unseen output takes events while it works (its boxes paint and take
// Cancel), so the program's last window may be closed meanwhile; the status
// box the output shows after that withdraws the program's end. The end is
// given back once the output is over, however it ended.
class EndKeptAcrossOutput {
public:
    EndKeptAcrossOutput() : shown_(endingWindowShown()) {}
    ~EndKeptAcrossOutput()
    {
        // Quits only when such a window was there at construction and is gone now, so a run begun
        // without one never ends the program.
        if (shown_ && !endingWindowShown() && QGuiApplication::quitOnLastWindowClosed())
            QCoreApplication::quit();
    }
    EndKeptAcrossOutput(const EndKeptAcrossOutput &) = delete;
    EndKeptAcrossOutput &operator=(const EndKeptAcrossOutput &) = delete;

private:
    const bool shown_;
};

} // namespace

TLayoutRun::TLayoutRun() : TLayoutRun(dmSys()) {}

TLayoutRun::TLayoutRun(TdmSys *sys) : sys_(sys) {}

TLayoutRun::~TLayoutRun() = default;

void TLayoutRun::SetConnection(const QString &name, db::DataSet &dataSet, const TAliasMap &aliases,
                               bool currentRowOnly)
{
    SetConnection(name, DataSetSource(dataSet, aliases, currentRowOnly));
}

void TLayoutRun::SetConnection(const QString &name, TLayoutSourcePtr source)
{
    // Names differing only in case share one entry, and the later binding replaces the earlier.
    connections_[name.toUpper()] = std::move(source);
}

bool TLayoutRun::HasReport(const QString &name) const
{
    return LayoutRegistry::instance().has(name);
}

bool TLayoutRun::Execute(const QString &name)
{
    printed_ = false;
    if (!HasReport(name))
        return false;
    return ExecuteLayout(LayoutRegistry::instance().make(name));
}

std::unique_ptr<TLayoutDocument> TLayoutRun::LayOut(const TLayout &layout)
{
    // A copy of the map, so the system row added below does not stay bound to the run; the sources
    // themselves are shared.
    auto connections = connections_;
    if (sys_ && sys_->SysOpen() && !connections.count(kSysConnection))
        connections[kSysConnection] = DataSetSource(sys_->Sys(), TdmSys::rvSysAliases(), true);
    TOutputInfo outputs;
    if (sys_ && sys_->SysOpen()) {
        const auto text = [this](const char *name) {
            const db::Field *field = sys_->Sys().findField(QLatin1String(name));
            return field ? field->asString().trimmed() : QString();
        };
        outputs.company = text("COMPANY");
        outputs.pdfFolder = text("PDFPath");
        outputs.mailTempFolder = text("MailTemp");
    }
    auto document = std::make_unique<TLayoutDocument>(layout, outputs);
    detail::LayOut(layout, connections, *document);
    return document;
}

bool TLayoutRun::ExecuteLayout(const TLayout &layout)
{
    printed_ = false;
    // Tested before laying out, so no connection is read for a printer that is not there.
    if (destination_ == TLayoutDestination::Printer && !PrinterInstalled())
        throw EZarnException(6547);
    const auto document = LayOut(layout);
    printed_ = send(*document);
    return printed_;
}

bool TLayoutRun::send(TLayoutDocument &document)
{
    switch (destination_) {
    case TLayoutDestination::Dialog: {
        TPrintMode used = defaultMode_;
        // A successful run still counts as not printed when the mode used is neither printer nor
        // PDF.
        return Print_bRun(document, defaultMode_, &used) && printedBy(used);
    }
    case TLayoutDestination::File:
        WriteReportPdf(document, outputFile_, 1, document.OutputPageCount(), document.OutputInfo().portrait);
        return true;
    case TLayoutDestination::Printer:
    case TLayoutDestination::Preview: {
        // The output dialog drives the printing, unseen.
        const EndKeptAcrossOutput keptEnd;
        // Constructed after keptEnd and so destroyed before it: the check for a remaining window
        // runs once this dialog is gone.
        TfrmPrint output(document, TPrintMode::pmPrinter, ui::dialogOwner());
        output.Initialise();
        if (destination_ == TLayoutDestination::Preview) {
            TPrintMode chosen = TPrintMode::pmPrinter;
            // Leaving the preview without accepting returns before PrintIt; accepting carries the
            // chosen mode over to the output.
            if (TfrmPrnPrev::iRun(document, output.Geometry(), &chosen) != QDialog::Accepted)
                return false;
            output.SetPrintMode(chosen);
        }
        return output.PrintIt() && printedBy(output.PrintMode());
    }
    }
    return false;
}

} // namespace zarn::layout

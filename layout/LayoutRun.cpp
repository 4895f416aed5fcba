#include "zarn/layout/LayoutRun.h"

#include "LayoutEngine.h"
#include "zarn/base/PrnPrev.h"
#include "zarn/base/TblSys.h"
#include "zarn/common/ZarnException.h"
#include "zarn/ui/Prompt.h"

namespace zarn::layout {

namespace {

const QString kSysConnection = QStringLiteral("RVSYS");

bool printedBy(TPrintMode mode)
{
    return mode == TPrintMode::pmPrinter || mode == TPrintMode::pmPDF;
}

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
        return Print_bRun(document, defaultMode_, &used) && printedBy(used);
    }
    case TLayoutDestination::File:
        WriteReportPdf(document, outputFile_, 1, document.OutputPageCount(), document.OutputInfo().portrait);
        return true;
    case TLayoutDestination::Printer:
    case TLayoutDestination::Preview: {
        // The output dialog drives the printing, unseen.
        TfrmPrint output(document, TPrintMode::pmPrinter, ui::dialogOwner());
        output.Initialise();
        if (destination_ == TLayoutDestination::Preview) {
            TPrintMode chosen = TPrintMode::pmPrinter;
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

// kvooe: the Order Entry program.
#include "zarn/base/ModuleStart.h"
#include "zarn/cm/CustByDoc.h"
#include "zarn/oe/OEMain.h"
#include "zarn/oe/CPRoutines.h"
#include "zarn/orders/NewInvForm.h"
#include "zarn/orders/OrderDocumentDialogs.h"
#include "zarn/base/Print.h"

int main(int argc, char **argv)
{
    return zarn::RunModuleProgram(argc, argv, zarn::StandardModule(QStringLiteral("OE")), [] {
        zarn::oe::InstallOEReportProvider();
        zarn::orders::InstallOrderDocumentDialogs();
        zarn::orders::InstallInvoiceEditor();
        zarn::oe::InstallCPRoutines();
        zarn::cm::InstallCustomerByDocument();
        // Unattended runs print to a PDF file in place of a printer.
        if (const QString pdf = qEnvironmentVariable("ZARN_PDF_PRINTER"); !pdf.isEmpty())
            zarn::DeclarePdfPrinter(pdf);
        return new zarn::oe::TfrmOEMain;
    });
}

// kvogl: the General Ledger program.
#include "zarn/base/ModuleStart.h"
#include "zarn/gl/GLMain.h"

// Starts the GL module, installing its report provider and routines before the main window is made
// and returned.
int main(int argc, char **argv)
{
    return zarn::RunModuleProgram(argc, argv, zarn::StandardModule(QStringLiteral("GL")), [] {
        zarn::gl::InstallGLReportProvider();
        zarn::gl::InstallGLRoutines();
        return new zarn::gl::TfrmGLMain;
    });
}

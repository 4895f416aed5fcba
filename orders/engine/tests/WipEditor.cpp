// Opens a document for editing in a process of its own, adds a line, says
// "ready" and waits to be killed: a program that dies in the middle of an edit.

#include "zarn/base/TblSys.h"
#include "zarn/orders/NewInv.h"
#include "zarn/ui/Prompt.h"

#include <QApplication>
#include <QThread>
#include <cstdio>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments(); // path, number, item
    zarn::ui::ScopedScriptedPrompter prompts;
    auto sys = zarn::TdmSys::Create(args.value(1));
    zarn::orders::THeadlessEditor editor;
    editor.docType = zarn::dtOrder;
    zarn::orders::THeadlessMainWindow mainWindow;
    zarn::orders::TdmNewInv dm(*sys, editor, mainWindow);
    if (!dm.OpenDocument(args.value(2), zarn::dtOrder))
        return 2;
    dm.EditHeader();
    dm.AppendLine();
    dm.SetLineItem(args.value(3));
    dm.qryOEDet_[QStringLiteral("QtyShip")].setAsFloat(1);
    dm.PostLine();
    std::printf("ready %s\n", qPrintable(dm.tblOE_[QStringLiteral("SUBTOTAL")].asMoney().toString()));
    std::fflush(stdout);
    for (;;)
        QThread::sleep(1);
}

// Opens a document for editing in a process of its own, adds a line, says
// "ready" and waits to be killed: a program that dies in the middle of an edit.
// Given "--key-lines SEED" in place of an item it keys lines without end
// instead: lines of labour and a fifteen-percent item until the order has 60,
// then a changed quantity on one line after another, so that a kill lands at
// any moment of a line post.

#include "zarn/base/TblSys.h"
#include "zarn/orders/NewInv.h"
#include "zarn/ui/Prompt.h"

#include <QApplication>
#include <QRandomGenerator>
#include <QThread>
#include <cstdio>

namespace {

[[noreturn]] void keyLines(zarn::TdmSys &sys, zarn::orders::TdmNewInv &dm, const QString &number, quint32 seed)
{
    QRandomGenerator rng(seed);
    const QString qtyField = zarn::CountsQtyShip(zarn::dtOrder) ? QStringLiteral("QtyShip") : QStringLiteral("QtyOrder");
    const QStringList items{QStringLiteral("TLAB"), QStringLiteral("TINC")};
    for (;;) {
        const int lines = sys.MainCon()
                              ->scalar(QStringLiteral("SELECT COUNT(*) FROM OEDet WHERE Number = :N AND Type = 'O'"),
                                       {{QStringLiteral("N"), number}})
                              .toInt();
        if (lines < 60) {
            dm.AppendLine();
            dm.SetLineItem(items.at(int(rng.bounded(2))));
            dm.qryOEDet_[qtyField].setAsFloat(1 + rng.bounded(5));
            dm.qryOEDet_[QStringLiteral("Price")].setText(QString::number(50 + rng.bounded(9000) / 100.0, 'f', 2));
        } else {
            dm.qryOEDet_.first();
            dm.qryOEDet_.moveBy(int(rng.bounded(lines)));
            dm.qryOEDet_.edit();
            dm.qryOEDet_[qtyField].setAsFloat(1 + rng.bounded(5));
        }
        dm.PostLine();
    }
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments(); // path, number, item (or --key-lines, seed)
    zarn::ui::ScopedScriptedPrompter prompts;
    auto sys = zarn::TdmSys::Create(args.value(1));
    zarn::orders::THeadlessEditor editor;
    editor.docType = zarn::dtOrder;
    zarn::orders::THeadlessMainWindow mainWindow;
    zarn::orders::TdmNewInv dm(*sys, editor, mainWindow);
    if (!dm.OpenDocument(args.value(2), zarn::dtOrder))
        return 2;
    dm.EditHeader();
    if (args.value(3) == QLatin1String("--key-lines")) {
        std::printf("ready\n");
        std::fflush(stdout);
        keyLines(*sys, dm, args.value(2), args.value(4).toUInt());
    }
    dm.AppendLine();
    dm.SetLineItem(args.value(3));
    dm.qryOEDet_[QStringLiteral("QtyShip")].setAsFloat(1);
    dm.PostLine();
    std::printf("ready %s\n", qPrintable(dm.tblOE_[QStringLiteral("SUBTOTAL")].asMoney().toString()));
    std::fflush(stdout);
    for (;;)
        QThread::sleep(1);
}

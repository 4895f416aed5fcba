// Keys lines into an order without end, in a process of its own, so that a
// test can kill it at any moment of a line post: adds lines of labour and a
// fifteen-percent item until the order has 60, then changes the quantity of
// one line after another. Says "ready" once the order is open.

#include "zarn/base/TblSys.h"
#include "zarn/common/DocTypes.h"
#include "zarn/orders/NewInv.h"
#include "zarn/ui/Prompt.h"

#include <QApplication>
#include <QRandomGenerator>
#include <cstdio>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments(); // path, number, seed
    zarn::ui::ScopedScriptedPrompter prompts;
    auto sys = zarn::TdmSys::Create(args.value(1));
    zarn::orders::THeadlessEditor editor;
    editor.docType = zarn::dtOrder;
    zarn::orders::THeadlessMainWindow mainWindow;
    zarn::orders::TdmNewInv dm(*sys, editor, mainWindow);
    if (!dm.OpenDocument(args.value(2), zarn::dtOrder))
        return 2;
    dm.EditHeader();
    QRandomGenerator rng(args.value(3).toUInt());
    const QString qtyField = zarn::CountsQtyShip(zarn::dtOrder) ? QStringLiteral("QtyShip") : QStringLiteral("QtyOrder");
    std::printf("ready\n");
    std::fflush(stdout);
    const QStringList items{QStringLiteral("TLAB"), QStringLiteral("TINC")};
    for (;;) {
        const int lines = sys->MainCon()
                              ->scalar(QStringLiteral("SELECT COUNT(*) FROM OEDet WHERE Number = :N AND Type = 'O'"),
                                       {{QStringLiteral("N"), args.value(2)}})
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

// The demo shop's curtain-track order: one line of track cut in two, the
// first cut with its layout drawn (an L round a corner window), the second
// still to be laid out in the designer.

#include "zarn/orders/DemoDocuments.h"
#include "zarn/orders/TrackLayout.h"

#include "NewInvSupport.h"

namespace zarn::orders {

void AddDemoTrackOrder(TdmSys &sys, const QDate &today)
{
    db::Connection &con = *sys.MainCon();
    if (con.scalar(QStringLiteral("SELECT COUNT(*) FROM ITEM WHERE ITEM = :I"),
                   {{QStringLiteral("I"), RightJustify(QStringLiteral("TRACK-BAY"), 15)}})
            .toInt() == 0)
        return;
    THeadlessEditor editor;
    editor.docType = dtOrder;
    editor.shipToIndex = 1;
    THeadlessMainWindow mainWindow;
    TdmNewInv dm(sys, editor, mainWindow);
    dm.SetToday(today);
    dm.tblArea_.refresh();
    dm.SetCustomerChoice(RightJustify(QStringLiteral("1002"), 6));
    dm.NewDocument(dtOrder, {});
    dm.tblOE_[QStringLiteral("SALESMAN")].setAsString(QStringLiteral("Hemi Walker"));
    dm.SetJobNoText(QStringLiteral("1001"));
    dm.SaveHeader();
    dm.AppendLine();
    dm.SetLineItem(QStringLiteral("TRACK-BAY"));
    dm.qryOEDet_[QStringLiteral("QtyShip")].setAsFloat(4.4);
    dm.PostLine();
    dm.ShowCutTotal();
    const struct {
        double metres;
        const char *location;
    } cuts[] = {{2.0, "Lounge corner window"}, {2.4, "Bedroom bay window"}};
    for (const auto &c : cuts) {
        dm.qryItemCuts_.append();
        dm.qryItemCuts_[QStringLiteral("Quantity")].setAsFloat(c.metres);
        dm.qryItemCuts_[QStringLiteral("LocnDesc")].setAsString(QLatin1String(c.location));
        dm.qryItemCuts_.post();
    }
    dm.SaveHeader();
    const QString number = dm.tblOE_[QStringLiteral("NUMBER")].asString();
    const int firstCut = con.scalar(QStringLiteral("SELECT MIN(CutID) FROM ItemCuts WHERE Number = :N AND Type = 'O'"),
                                    {{QStringLiteral("N"), number}})
                             .toInt();
    if (firstCut == 0)
        return;
    // 1200 mm along the wall, a right-angled corner, 800 mm down the side,
    // the room below the track; at 20 mm a pixel in 125 x 125.
    TTrackLayout l;
    l.Start(2000, TrackScaleMM(1));
    l.Current = QPoint(30, 30);
    l.StartPlaced = true;
    l.Accept(QStringLiteral("1200"), QStringLiteral("0"));
    l.Accept(QStringLiteral("800"), QStringLiteral("90"));
    l.Interior = QPoint(60, 40);
    l.InteriorPlaced = true;
    StoreTrackLayout(con, number, QStringLiteral("O"), firstCut, l, 125, 125);
}

} // namespace zarn::orders

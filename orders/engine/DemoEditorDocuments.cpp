// The demo shop's critical-path templates, an order whose path is under way
// and a roll line of that order delivered in cuts, made through the
// document data module as a user would make them.

#include "zarn/orders/DemoDocuments.h"

#include "NewInvSupport.h"

namespace zarn::orders {

namespace {

void addTemplates(db::Connection &con)
{
    const struct {
        int id;
        const char *name;
    } masters[] = {{1, "Flooring job"}, {2, "Full installation"}};
    for (const auto &m : masters)
        InsertRow(con, QStringLiteral("CPMMaster"), {{"ID", m.id}, {"DESCRIPT", QLatin1String(m.name)}, {"NEXTCHILD", 0}});
    // Template 1 has the steps of the demo order whose path is a day behind;
    // template 2 has phases with their tasks and begins with the accepted quote.
    const struct {
        int mid, id, parent, position, days;
        const char *type, *name;
        int sysEvent;
    } steps[] = {
        {1, 1, 0, 0, 2, "L", "Measure site", 0},
        {1, 2, 0, 1, 3, "L", "Order stock", 0},
        {1, 3, 0, 2, 1, "L", "Uplift old flooring", 0},
        {1, 4, 0, 3, 2, "L", "Install", 0},
        {1, 5, 0, 4, 1, "L", "Sign off", 0},
        {2, 1, 0, 0, 1, "L", "Quote accepted", 1},
        {2, 2, 0, 1, 5, "B", "Preparation", 0},
        {2, 3, 2, 0, 2, "L", "Measure site", 0},
        {2, 4, 2, 1, 3, "L", "Order stock", 0},
        {2, 5, 0, 2, 3, "B", "Installation", 0},
        {2, 6, 5, 0, 1, "L", "Uplift old flooring", 0},
        {2, 7, 5, 1, 2, "L", "Lay carpet", 0},
        {2, 8, 0, 3, 1, "L", "Sign off", 0},
    };
    for (const auto &s : steps)
        InsertRow(con, QStringLiteral("CPMDetails"),
                  {{"MID", s.mid}, {"ID", s.id}, {"PARENT", s.parent}, {"POSITION", s.position}, {"DAYS", s.days},
                   {"NTYPE", QLatin1String(s.type)}, {"DESCRIPT", QLatin1String(s.name)}, {"REPORT", true},
                   {"SYSEVENT", s.sysEvent}});
    con.execute(QStringLiteral("UPDATE CPMMaster SET NEXTCHILD = (SELECT MAX(ID) FROM CPMDetails WHERE MID = CPMMaster.ID)"));
}

} // namespace

void AddDemoEditorDocuments(TdmSys &sys, const QDate &today)
{
    db::Connection &con = *sys.MainCon();
    {
        db::Transaction tx(con);
        addTemplates(con);
        tx.commit();
    }
    // The first order without a path that has a roll line.
    const QString docNumber = con.scalar(QStringLiteral("SELECT MIN(D.Number) FROM OEDet D JOIN OE O ON O.NUMBER = D.Number "
                                                     "AND O.TYPE = D.Type JOIN ITEM I ON I.ITEM = D.Item "
                                                     "WHERE D.Type = 'O' AND I.TYPE IN (0, 1) AND COALESCE(O.CP_ID, 0) = 0"))
                               .toString();
    if (docNumber.isEmpty())
        return;
    THeadlessEditor editor;
    editor.docType = dtOrder;
    THeadlessMainWindow mainWindow;
    TdmNewInv dm(sys, editor, mainWindow);
    dm.SetToday(today);
    if (!dm.OpenDocument(docNumber, dtOrder))
        return;
    dm.EditHeader();
    dm.AttachCriticalPathTemplate(2);
    // Under way: the quote accepted and the site measured.
    for (int stage : {1, 3})
        dm.CompleteCPStageToday(stage);

    db::DataSet &lines = dm.qryOEDet_;
    for (lines.first(); !lines.eof(); lines.next()) {
        const QVariant type = con.scalar(QStringLiteral("SELECT TYPE FROM ITEM WHERE ITEM = :I"),
                                         {{QStringLiteral("I"), text(lines, "Item")}});
        if (type.isNull() || type.toInt() > 1)
            continue;
        const double qty = number(lines, "QtyShip");
        dm.ShowCutTotal();
        const struct {
            double share;
            const char *location;
        } cuts[] = {{0.4, "Bay 3, roll 12"}, {0.6, "Bay 7, roll 4"}};
        double left = qty;
        for (const auto &c : cuts) {
            const double cut = &c == &cuts[1] ? left : RoundTo2DP(qty * c.share);
            left -= cut;
            dm.qryItemCuts_.append();
            dm.qryItemCuts_[QStringLiteral("Quantity")].setAsFloat(cut);
            dm.qryItemCuts_[QStringLiteral("LocnDesc")].setAsString(QLatin1String(c.location));
            dm.qryItemCuts_.post();
        }
        break;
    }
    dm.SaveHeader();
}

} // namespace zarn::orders

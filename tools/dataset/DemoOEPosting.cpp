#include "DemoOEPosting.h"

#include "zarn/base/StrUtil.h"
#include "zarn/base/TblSys.h"
#include "zarn/db/Transaction.h"
#include "zarn/orders/DemoDocuments.h"
#include "zarn/orders/NewInv.h"

namespace zarn::tools {

namespace {

struct PostingDemoLine {
    const char *item;
    double qty;
    const char *installer;
};

// One invoice made and completed as a salesperson would: completing issues
// its stock items from their cost layers.
void completedInvoice(orders::TdmNewInv &dm, orders::THeadlessEditor &editor, const char *customer, const char *job,
                      std::initializer_list<PostingDemoLine> lines)
{
    editor.docType = dtInvoice;
    editor.shipToIndex = 1;
    dm.SetCustomerChoice(QLatin1String(customer));
    dm.NewDocument(dtInvoice, {});
    dm.tblOE_[QStringLiteral("SALESMAN")].setAsString(QStringLiteral("Hemi Walker"));
    dm.SetJobNoText(QLatin1String(job));
    dm.SaveHeader();
    for (const PostingDemoLine &l : lines)
        orders::AppendDemoLine(dm, dtInvoice, l.item, l.qty, l.installer);
    dm.SaveHeader();
    dm.CompleteDocument(true);
    dm.SaveHeader();
}

} // namespace

void AddDemoOEPosting(TdmSys &sys, const QDate &today)
{
    db::Connection &con = *sys.MainCon();
    {
        // The jobs the sales are costed to.
        db::Transaction tx(con);
        const std::pair<const char *, const char *> jobs[] = {{"4501", "Parata hallway laminate"},
                                                               {"4502", "Fernhill Papakura lot 7"}};
        for (const auto &[no, desc] : jobs)
            orders::InsertRow(con, QStringLiteral("JOBS"),
                              {{"JOBNO", RightJustify(QLatin1String(no), 6)}, {"DESC", QLatin1String(desc)}});
        tx.commit();
    }
    orders::THeadlessEditor editor;
    orders::THeadlessMainWindow mainWindow;
    orders::TdmNewInv dm(sys, editor, mainWindow);
    dm.SetToday(today);
    dm.tblArea_.refresh();
    // Numbers are taken as the shop's setting says, without asking.
    const QVariant manualNumbers = orders::UseDemoAutoNumbers(sys);
    // Laminate sold over the counter, paid for on the day.
    completedInvoice(dm, editor, kDemoCashSaleCustomer, "4501", {{"LAM-OAK8", 4, ""}});
    // Vinyl plank supplied and laid for a builder, on its account.
    completedInvoice(dm, editor, kDemoOnAccountCustomer, "4502", {{"LVP-GREYASH", 6, ""}, {"LAB-VINYL", 13.2, "2006"}});
    orders::RestoreDemoNumbering(sys, manualNumbers);
}

} // namespace zarn::tools

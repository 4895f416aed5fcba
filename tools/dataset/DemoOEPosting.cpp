/*
 * Turns DemoSale descriptions into completed, unposted invoices by driving TdmNewInv as the order
 * entry screen would. AddDemoOEPosting commits its two jobs first and then hands two sales to
 * AddCompletedDemoInvoices, which is also open to other callers. That function sets up one data
 * module and the numbering for the whole list, and completedInvoice fills, prices and completes
 * each sale in turn.
 */
#include "DemoOEPosting.h"

#include "zarn/base/StrUtil.h"
#include "zarn/base/TblSys.h"
#include "zarn/db/Transaction.h"
#include "zarn/orders/DemoDocuments.h"
#include "zarn/orders/NewInv.h"

namespace zarn::tools {

namespace {

// One invoice made and completed as a salesperson would: completing issues
// its stock items from their cost layers. Answers its number.
QString completedInvoice(orders::TdmNewInv &dm, orders::THeadlessEditor &editor, const DemoSale &sale)
{
    editor.docType = dtInvoice;
    editor.shipToIndex = 1;
    dm.SetCustomerChoice(sale.customer);
    dm.NewDocument(dtInvoice, {});
    if (sale.date.isValid())
        dm.tblOE_[QStringLiteral("DATE")].setAsDate(sale.date);
    dm.tblOE_[QStringLiteral("SALESMAN")].setAsString(sale.salesman);
    dm.SetJobNoText(sale.job);
    // The street decides for both fields: a town given without a street is ignored and the
    // customer's address stays.
    if (!sale.street.isEmpty()) {
        dm.tblOE_[QStringLiteral("SHIPTO2")].setAsString(sale.street);
        dm.tblOE_[QStringLiteral("SHIPTO3")].setAsString(sale.town);
    }
    // Internal can only be switched on here, whereas on account is optional, so that an explicit
    // false can untick what the customer's record ticked.
    if (sale.internal)
        dm.tblOE_[QStringLiteral("INTERNAL")].setAsBoolean(true);
    if (sale.onAccount)
        dm.tblOE_[QStringLiteral("ONACCOUNT")].setAsBoolean(*sale.onAccount);
    if (!sale.terms.isEmpty())
        dm.tblOE_[QStringLiteral("TERMS")].setAsString(sale.terms);
    dm.SaveHeader();
    for (const DemoSaleLine &l : sale.lines) {
        orders::AppendDemoLine(dm, dtInvoice, l.item, l.qty, l.installer);
        // Null alone means the engine's price; an empty string would still be entered as a price.
        if (!l.price)
            continue;
        // Edits the line just appended, so it relies on that line still being the current row of
        // qryOEDet_. The price is entered as text, like typing, and PostLine then posts the
        // changed line.
        dm.qryOEDet_.edit();
        dm.qryOEDet_[QStringLiteral("Price")].setText(QLatin1String(l.price));
        dm.PostLine();
    }
    dm.SaveHeader();
    // Completed only after all lines and typed prices are in, since completing issues the stock
    // they name. The save that follows stores the header as completion left it.
    dm.CompleteDocument(true);
    dm.SaveHeader();
    return dm.tblOE_[QStringLiteral("NUMBER")].asString();
}

} // namespace

void AddDemoOEPosting(TdmSys &sys, const QDate &today)
{
    db::Connection &con = *sys.MainCon();
    {
        // The jobs the sales are costed to.
        db::Transaction tx(con);
        // Committed before the sales are made, because these refer to the jobs by number. The key
        // is padded to six characters here, while the sales pass the bare "4501" to SetJobNoText.
        const std::pair<const char *, const char *> jobs[] = {{"4501", "Parata hallway laminate"},
                                                               {"4502", "Fernhill Papakura lot 7"}};
        for (const auto &[no, desc] : jobs)
            orders::InsertRow(con, QStringLiteral("JOBS"),
                              {{"JOBNO", RightJustify(QLatin1String(no), 6)}, {"DESC", QLatin1String(desc)}});
        tx.commit();
    }
    AddCompletedDemoInvoices(sys, today,
                             {// Laminate sold over the counter, paid for on the day.
                              {QLatin1String(kDemoCashSaleCustomer), QStringLiteral("4501"), {{"LAM-OAK8", 4, ""}}},
                              // Vinyl plank supplied and laid for a builder, on its account.
                              {QLatin1String(kDemoOnAccountCustomer), QStringLiteral("4502"),
                               {{"LVP-GREYASH", 6, ""}, {"LAB-VINYL", 13.2, "2006"}}}});
}

QStringList AddCompletedDemoInvoices(TdmSys &sys, const QDate &today, const std::vector<DemoSale> &sales)
{
    orders::THeadlessEditor editor;
    orders::THeadlessMainWindow mainWindow;
    // Shared by all the sales, so the date and the area table are set up once, before the first
    // document.
    orders::TdmNewInv dm(sys, editor, mainWindow);
    dm.SetToday(today);
    dm.tblArea_.refresh();
    // Numbers are taken as the shop's setting says, without asking.
    const QVariant manualNumbers = orders::UseDemoAutoNumbers(sys);
    QStringList numbers;
    for (const DemoSale &sale : sales)
        numbers << completedInvoice(dm, editor, sale);
    // The shop's own numbering setting comes back only after the last sale has its number. The
    // answered numbers are in the order of the sales, and an empty list answers an empty one.
    orders::RestoreDemoNumbering(sys, manualNumbers);
    return numbers;
}

} // namespace zarn::tools

// The demo shop's pricing gates and an ended special: a quote of a private
// customer with a line priced on a special that ended last week, the sales
// check list with one customer marked for checks (the check turned on), and
// a manager who approves overrides, whose password the dataset command makes
// and shows once.

#include "zarn/orders/DemoDocuments.h"

#include "NewInvSupport.h"

#include "zarn/base/KvoUtil.h"

namespace zarn::orders {

namespace {

const char *const kSalesChecks[] = {"Measurements checked on site", "Colour and pattern signed off by the customer",
                                    "Furniture removal and access agreed"};

} // namespace

void AddDemoPricing(TdmSys &sys, const QString &managerPassword, const QDate &today)
{
    db::Connection &con = *sys.MainCon();
    const QString item = RightJustify(QStringLiteral("ASPEN-OAT"), 15);
    if (con.scalar(QStringLiteral("SELECT COUNT(*) FROM ITEM WHERE ITEM = :I"), {{QStringLiteral("I"), item}}).toInt() == 0)
        return;
    const QString customer = RightJustify(QStringLiteral("1009"), 6);
    {
        db::Transaction tx(con);
        InsertRow(con, QStringLiteral("NAMES"),
                  {{"USERNAME", DemoManager}, {"DISPLAYNM", QStringLiteral("Moana Reti")}, {"ACLEVEL", QStringLiteral("9")},
                   {"PASSWORD", EncodePassword(managerPassword)}, {"InActive", false}});
        for (const char *check : kSalesChecks)
            InsertRow(con, QStringLiteral("SalesChk"), {{"DESC", QLatin1String(check)}});
        // Only one customer is marked for checks, so the check list asks for
        // that customer's new invoices alone.
        con.execute(QStringLiteral("UPDATE CUST SET SALESCHECK = :F WHERE ID <> :C"),
                    {{QStringLiteral("F"), false}, {QStringLiteral("C"), customer}});
        con.execute(QStringLiteral("UPDATE CUST SET SALESCHECK = :T WHERE ID = :C"),
                    {{QStringLiteral("T"), true}, {QStringLiteral("C"), customer}});
        con.execute(QStringLiteral("UPDATE Sys SET SALESCHK = :T"), {{QStringLiteral("T"), true}});
        // The special runs while the quote is priced, then is moved to have
        // ended last week.
        const auto money = [](double v) { return QVariant::fromValue(Money::fromDouble(v)); };
        InsertRow(con, QStringLiteral("SALE"),
                  {{"ITEM", item}, {"STARTDT", today.addDays(-35)}, {"ENDDT", today.addDays(1)},
                   {"SALEDESC", QStringLiteral("Aspen autumn special")}, {"PRICE_A", money(129)}, {"PRICE_B", money(125)},
                   {"PRICE_C", money(121)}, {"PRICE_D", money(117)}, {"PRICE_E", money(113)}, {"PER_A", money(13.42)},
                   {"PER_B", money(13.42)}, {"PER_C", money(13.42)}, {"PER_D", money(13.42)}, {"PER_E", money(13.42)},
                   {"COST_A", money(75)}, {"COST_B", money(75)}, {"COST_C", money(75)}, {"COST_D", money(75)},
                   {"COST_E", money(75)}, {"BUFF_A", money(78.75)}, {"BUFF_B", money(78.75)}, {"BUFF_C", money(78.75)},
                   {"BUFF_D", money(78.75)}, {"BUFF_E", money(78.75)}, {"PricesAsValue", false}, {"CostsAsValue", true},
                   {"BuffsAsValue", true}});
        tx.commit();
    }
    sys.Sys().refresh();
    THeadlessEditor editor;
    editor.docType = dtQuote;
    editor.shipToIndex = 1;
    THeadlessMainWindow mainWindow;
    TdmNewInv dm(sys, editor, mainWindow);
    dm.SetToday(today);
    dm.tblArea_.refresh();
    dm.SetCustomerChoice(customer);
    dm.NewDocument(dtQuote, {});
    dm.tblOE_[QStringLiteral("SALESMAN")].setAsString(QStringLiteral("Hemi Walker"));
    dm.tblOE_[QStringLiteral("STATUS")].setAsString(QStringLiteral("H"));
    dm.SetJobNoText(QStringLiteral("1001"));
    dm.SaveHeader();
    for (const auto &[code, qty] : {std::pair{"ASPEN-OAT", 18.0}, std::pair{"LAB-CARPET", 18.0}}) {
        dm.AppendLine();
        dm.SetLineItem(QLatin1String(code));
        dm.qryOEDet_[QStringLiteral("QtyOrder")].setAsFloat(qty);
        dm.PostLine();
    }
    dm.SaveHeader();
    const QString number = dm.tblOE_[QStringLiteral("NUMBER")].asString();
    db::Transaction tx(con);
    con.execute(QStringLiteral("UPDATE SALE SET ENDDT = :E WHERE ITEM = :I AND SALEDESC = :D"),
                {{QStringLiteral("E"), today.addDays(-7)}, {QStringLiteral("I"), item},
                 {QStringLiteral("D"), QStringLiteral("Aspen autumn special")}});
    con.execute(QStringLiteral("UPDATE OEDet SET SaleDate = :S WHERE Number = :N AND Type = 'Q' AND OnSale = :T"),
                {{QStringLiteral("S"), today.addDays(-14)}, {QStringLiteral("N"), number}, {QStringLiteral("T"), true}});
    tx.commit();
}

} // namespace zarn::orders

/*
 * Makes the Order Entry tools' documents through one TdmNewInv driven by a headless editor, then
 * writes a purchase order for the order's carpet straight into the tables. Numbers carry the
 * links: the group's number goes into its member quote, and the order's number goes into the
 * purchase order and its line. The data module is reused for each document, so anything done to a
 * document, such as completing the invoice, must happen before the next one is made.
 */
#include "DemoOEDocuments.h"

#include "zarn/base/StrUtil.h"
#include "zarn/base/SysNumbers.h"
#include "zarn/base/TblSys.h"
#include "zarn/db/Money.h"
#include "zarn/db/Query.h"
#include "zarn/db/Transaction.h"
#include "zarn/orders/DemoDocuments.h"
#include "zarn/orders/NewInv.h"

#include <QDate>
#include <algorithm>

namespace zarn::tools {

namespace {

// The installer is an empty string for goods that nobody lays.
struct ToolDemoLine {
    const char *item;
    double qty;
    const char *installer;
};

// One document as a salesperson makes it; answers its number.
QString makeToolDemoDocument(orders::TdmNewInv &dm, orders::THeadlessEditor &editor, TDocType kind,
                             const QDate &date, std::initializer_list<ToolDemoLine> lines, const QString &number = {},
                             const QString &group = {})
{
    // The kind is given to the editor here and to NewDocument below, and the two must agree
    // because the module is shared by documents of different kinds.
    editor.docType = kind;
    editor.shipToIndex = 1;
    dm.SetCustomerChoice(RightJustify(QLatin1String(kDemoOEToolsCustomer), 6));
    dm.NewDocument(kind, group);
    db::DataSet &oe = dm.tblOE_;
    // A given number replaces the engine's and is padded to the stored width: "9001" becomes four
    // blanks and 9001. An empty one keeps what the engine assigned.
    if (!number.isEmpty())
        oe[QStringLiteral("NUMBER")].setAsString(RightJustify(number, 8));
    oe[QStringLiteral("DATE")].setAsDate(date);
    oe[QStringLiteral("SALESMAN")].setAsString(QStringLiteral("Hemi Walker"));
    dm.SetJobNoText(QStringLiteral("1003"));
    // The three quote kinds alone get this status; invoices and orders keep the one the engine
    // set.
    if (kind == dtQuote || kind == dtQuoteGroup || kind == dtGroupQuote)
        oe[QStringLiteral("STATUS")].setAsString(QStringLiteral("C"));
    dm.SaveHeader();
    // The quote group comes with no lines, so for it this loop does nothing and the document is
    // just a header.
    for (const ToolDemoLine &l : lines)
        orders::AppendDemoLine(dm, kind, l.item, l.qty, l.installer);
    dm.SaveHeader();
    // Read back from the dataset, so the caller gets the number as the document holds it, ready to
    // use as a key in later documents and queries.
    return oe[QStringLiteral("NUMBER")].asString();
}

} // namespace

void AddDemoOEToolDocuments(TdmSys &sys, const QDate &today)
{
    db::Connection &con = *sys.MainCon();
    const QString customer = RightJustify(QLatin1String(kDemoOEToolsCustomer), 6);
    // Without the customer no document can be made for it, so the whole set is skipped before the
    // data module exists.
    if (con.scalar(QStringLiteral("SELECT COUNT(*) FROM CUST WHERE ID = :C"), {{QStringLiteral("C"), customer}}).toInt() == 0)
        return;
    orders::THeadlessEditor editor;
    orders::THeadlessMainWindow mainWindow;
    orders::TdmNewInv dm(sys, editor, mainWindow);
    dm.SetToday(today);
    dm.tblArea_.refresh();
    // Before 1 January of this year whatever today is.
    const QDate lastYear = today.addDays(-400);

    // The invoice, its number typed as the shop's manual numbering allows.
    const QVariant manualNumbers = orders::UseDemoAutoNumbers(sys);
    makeToolDemoDocument(dm, editor, dtInvoice, today, {{"LAB-UPLIFT", 27.5, "2006"}, {"LAB-CARPET", 27.5, "2006"}},
                         QLatin1String(kDemoToolsInvoice));
    // Works on the invoice still current in the module, so it has to come before the next
    // makeToolDemoDocument call.
    dm.CompleteDocument(true);
    dm.SaveHeader();
    orders::RestoreDemoNumbering(sys, manualNumbers);

    // Quotes the customer let go cold, and a group whose member was priced again this year.
    makeToolDemoDocument(dm, editor, dtQuote, lastYear, {{"TASMAN-SLATE", 22, ""}, {"LAB-CARPET", 22, "2006"}});
    // The offsets added to lastYear must stay small. The largest, 31 days for the purchase order,
    // gives today minus 369, which is before 1 January even when today is 31 December of a leap
    // year.
    makeToolDemoDocument(dm, editor, dtQuote, lastYear.addDays(12), {{"LAB-UPLIFT", 40, "2006"}});
    const QString group = makeToolDemoDocument(dm, editor, dtQuoteGroup, lastYear.addDays(20), {});
    // Three days ago, but never earlier than this year: on 20 June it gives 17 June, while on 2
    // January it gives 1 January instead of 30 December. The member therefore stays in the current
    // year although its group is dated in an earlier one.
    makeToolDemoDocument(dm, editor, dtGroupQuote, std::max(today.addDays(-3), QDate(today.year(), 1, 1)),
                         {{"ASPEN-OAT", 18, ""}}, {}, group);

    // Last year's order, its carpet ordered from the mill.
    const QString order = makeToolDemoDocument(dm, editor, dtOrder, lastYear.addDays(30),
                                               {{"TASMAN-SLATE", 14, ""}, {"LAB-CARPET", 14, "2006"}});
    TSysNumbers numbers(sys);
    const QString po = NumberText(numbers.TakeSysNumber(QStringLiteral("IPPURCHORD"), 99999999), 10);

    // The purchase order, its line, the link on the order's line and the on-order quantity are
    // committed together, so none of them can be stored without the others.
    db::Transaction tx(con);

    // Item codes are keyed at fifteen characters, so the twelve of TASMAN-SLATE get three leading
    // blanks. The unpadded code would be a different string in the queries below.
    const QString carpet = RightJustify(QStringLiteral("TASMAN-SLATE"), 15);
    const QVariant recordNo = con.scalar(QStringLiteral("SELECT RecordNo FROM OEDet WHERE Number = :N AND Type = 'O' AND Item = :I"),
                                         {{QStringLiteral("N"), order}, {QStringLiteral("I"), carpet}});
    const QVariant vendor = con.scalar(QStringLiteral("SELECT VENDOR FROM ITEM WHERE ITEM = :I"), {{QStringLiteral("I"), carpet}});
    const QVariant cost = con.scalar(QStringLiteral("SELECT COST FROM ITEM WHERE ITEM = :I"), {{QStringLiteral("I"), carpet}});
    // The 14 is the quantity on the order's carpet line and recurs in the purchase line and the
    // on-order update, so all must change together. The header's COST and the line's EXTEND use
    // the same rounded product and therefore agree: a cost of 10.333 gives 144.662, stored as
    // 144.66.
    orders::InsertRow(con, QStringLiteral("IP"),
                      {{"NUMBER", po}, {"TYPE", QStringLiteral("P")}, {"ID", vendor}, {"DATE", lastYear.addDays(31)},
                       {"PONUMBER", order}, {"POTYPE", QStringLiteral("O")}, {"CUSTID", customer}, {"POSTED", true}, {"PORECEIPT", false},
                       {"CLOSED", false}, {"CANCELED", false},
                       {"COST", QVariant::fromValue(db::Money::fromDouble(cost.toDouble() * 14).rounded(2))}});
    orders::InsertRow(con, QStringLiteral("IPDet"),
                      {{"NUMBER", po}, {"TYPE", QStringLiteral("P")}, {"ITEM", carpet},
                       {"DESC", QStringLiteral("Tasman Wool Twist 3.66m Slate")}, {"QTY", 14.0},
                       {"COST", cost}, {"EXTEND", QVariant::fromValue(db::Money::fromDouble(cost.toDouble() * 14).rounded(2))},
                       {"Factor", 1.0}, {"CANCELLED", false}, {"PONumber", order}, {"POType", QStringLiteral("O")}, {"PORecordNo", recordNo}});
    // Only the carpet line is linked; the order's labour line has no purchase order.
    con.execute(QStringLiteral("UPDATE OEDet SET PONumber = :P, POSTATUS = 'U' WHERE Number = :N AND Type = 'O' AND Item = :I"),
                {{QStringLiteral("P"), po}, {QStringLiteral("N"), order}, {QStringLiteral("I"), carpet}});
    // A null ONORDER counts as zero and becomes 14, where a plain addition would leave it null; 6
    // becomes 20.
    con.execute(QStringLiteral("UPDATE ITEM SET ONORDER = COALESCE(ONORDER, 0) + 14 WHERE ITEM = :I"),
                {{QStringLiteral("I"), carpet}});
    tx.commit();
}

} // namespace zarn::tools

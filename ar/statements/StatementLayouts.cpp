// The printed statements, the banking list and the reprinted receipt. Each
// customer's statement starts a page; its item tables follow the header,
// matched to it by the customer ID, each under its own title only when it
// has rows.

#include "StatementSupport.h"
#include "zarn/ar/Statements.h"

#include "zarn/layout/Layout.h"
#include "zarn/orders/PaymentReceipt.h"

#include <mutex>

namespace zarn::ar {

using stmt::rs;
using stmt::mv;

using namespace zarn::layout;

namespace {

// Groups thousands and keeps two decimals, so 1234.5 prints as 1,234.50.
const QString kMoney = QStringLiteral("#,##0.00");
const QString kDate = QStringLiteral("dd/MM/yyyy");
// The connection name under which PrintStatements sets the customer header rows. The bands here
// find those rows by this string alone, so a change on one side must be made on the other.
const QString kHeader = QStringLiteral("rvARStatementsHeader");

// Starts from a default TLayoutFont and sets just size and weight, so whatever else a font holds
// keeps its default.
TLayoutFont font(double size, bool bold = false)
{
    TLayoutFont f;
    f.size = size;
    f.bold = bold;
    return f;
}

// One column of an item table. `field` must match a column name of the connection's rows exactly,
// and title and field are bare pointers, so they should point at string literals. When both flags
// are set, money wins over date in addSection.
struct TCol {
    const char *title, *field;
    double width;
    bool money = false, date = false;
};

// A titled table of `connection`'s rows under the band `controller`,
// matched by `masterKey` = `detailKey`.
void addSection(TLayout &l, const QString &title, const QString &connection, const std::vector<TCol> &cols,
                const QString &controller, const QString &masterKey, const QString &detailKey)
{
    // The data band is named after its connection, and the title band below refers to it by this
    // name. Two sections over one connection would therefore get the same band name.
    const QString name = QStringLiteral("db") + connection;
    std::vector<TLayoutItem> heads{Text(0, 0.02, title, font(9, true))};
    std::vector<TLayoutItem> cells;
    // Running left edge of the next column. Headings and cells share it, which keeps a title above
    // its own values.
    double x = 0;
    for (const TCol &c : cols) {
        const TJustify j = c.money ? TJustify::Right : TJustify::Left;
        // The 0.05 taken off the width is the gutter: without it a right-aligned amount would
        // touch the left-aligned text of the next column.
        heads.push_back(Text(x, 0.22, QLatin1String(c.title), font(8, true), j, c.width - 0.05));
        // Figures and dates stand on one line; a description or job wraps
        // within its column, so a long one prints whole.
        cells.push_back(c.money || c.date ? DataText(x, 0, c.width - 0.05, QLatin1String(c.field),
                                                     c.money ? kMoney : kDate, font(8), j)
                                          : Memo(x, 0, c.width - 0.05, QLatin1String(c.field), font(8)));
        x += c.width;
    }
    // After the loop x is the sum of the column widths, so the rule is exactly as wide as the
    // table. The plain open item columns, for example, add up to 7.2.
    heads.push_back(HLine(0, 0.38, x));
    // The rows follow the controlling band: for its current record, the rows whose detail key
    // equals the master key belong to it. For statements that is ID in the item rows against
    // Customer_ID in the header.
    TLayoutBand data = Band(TBandKind::Data, 0.17, cells, connection, name);
    data.controller = controller;
    data.masterKeys = {masterKey};
    data.detailKeys = {detailKey};
    // The title band is controlled by the data band and grouped on the same key that ties the rows
    // to the customer. A new customer's rows therefore open a new group with its title and column
    // headings, and a customer without rows opens none.
    TLayoutBand head = Band(TBandKind::GroupHeader, 0.42, heads, connection);
    head.controller = name;
    head.groupKey = {detailKey};
    head.gap = 0.1;
    // The title band goes in ahead of its data band, as the heading has to stand above the rows it
    // introduces.
    l.bands.push_back(std::move(head));
    l.bands.push_back(std::move(data));
}

// The customer's name and address, the statement date and the balances.
void addStatementHeader(TLayout &l, const QString &title)
{
    // Reads the margins already set on the layout, so they must be given their values before this
    // call; statementBase does so.
    const double w = l.PageWidth() - l.marginLeft - l.marginRight;
    // The right-hand block is measured back from w and the address block from the left edge. The
    // company name comes from the rvSys connection; the fields that name no connection come from
    // the band's own, kHeader.
    TLayoutBand page = Band(TBandKind::GroupHeader, 1.75,
                            {Text(0, 0, title, font(14, true)),
                             DataText(w - 2.5, 0, 2.5, rs("CompanyInfo_CompanyName"), {}, font(11, true), TJustify::Right, rs("rvSys")),
                             Text(w - 2.5, 0.25, rs("Statement Date"), font(8), TJustify::Left),
                             DataText(w - 1.2, 0.25, 1.2, rs("StatementDate"), kDate, font(9, true), TJustify::Right),
                             Text(w - 2.5, 0.42, rs("Customer #"), font(8), TJustify::Left),
                             DataText(w - 1.2, 0.42, 1.2, rs("Customer_ID"), {}, font(9, true), TJustify::Right),
                             Text(w - 2.5, 0.59, rs("Terms"), font(8), TJustify::Left),
                             DataText(w - 1.7, 0.59, 1.7, rs("Customer_TermsOfSale"), {}, font(8), TJustify::Right),
                             DataText(0, 0.45, 4, rs("Customer_DisplayName"), {}, font(10, true)),
                             DataText(0, 0.62, 4, rs("Customer_AddressLine1"), {}, font(9)),
                             DataText(0, 0.78, 4, rs("Customer_AddressLine2"), {}, font(9)),
                             DataText(0, 0.94, 2.5, rs("Customer_City"), {}, font(9)),
                             DataText(2.5, 0.94, 1.5, rs("Customer_ZipCode"), {}, font(9)),
                             DataText(0, 1.10, 2.5, rs("Customer_Area"), {}, font(9)),
                             DataText(0, 1.26, 4, rs("Customer_PhoneNumber"), {}, font(9)),
                             HLine(0, 1.6, w, 0.02)},
                            kHeader);
    // Grouping the header rows on Customer_ID makes a customer the unit of the print: the group
    // starts on a new page and its page numbers begin again at 1, so a two-page statement reads 1
    // and 2 whatever was printed before it.
    page.controller = rs("dbHeader");
    page.groupKey = {rs("Customer_ID")};
    page.newPage = true;
    page.restartPageNumbers = true;
    l.bands.push_back(std::move(page));
    // This band prints nothing, but it steps through the customers. The header group, the item
    // sections and the balances name dbHeader as their controller, so removing it or renaming it
    // cuts them off from the current customer.
    l.bands.push_back(Band(TBandKind::Data, 0.01, {}, kHeader, rs("dbHeader")));
}

// Adds the row of balances below a customer's tables, reading the figures from the header row.
// Call it after the last addSection, since bands are laid out in the order they are added.
void addBalances(TLayout &l, bool withForward)
{
    const double w = l.PageWidth() - l.marginLeft - l.marginRight;
    std::vector<std::pair<const char *, const char *>> cols;
    if (withForward)
        cols.push_back({"Brought Forward", "Balance_BoughtForward"});
    // The field names are those of headerColumns, and their order here is the printed order from
    // left to right.
    for (const auto &c : std::vector<std::pair<const char *, const char *>>{{"Current", "Balance_Current"},
                                                                              {"30 Days", "Balance_30Day"},
                                                                              {"60 Days", "Balance_60Day"},
                                                                              {"90 Days", "Balance_90Day"},
                                                                              {"Future", "Balance_Future"},
                                                                              {"Credit", "Balance_Credit"},
                                                                              {"Balance Due", "Balance_Due"}})
        cols.push_back(c);
    // The columns share the width evenly, so one more column narrows the others. With w at 7.27,
    // the seven standard columns are about 1.04 wide, and with Brought Forward the eight are about
    // 0.91.
    const double cw = w / double(cols.size());
    std::vector<TLayoutItem> items{HLine(0, 0, w, 0.02)};
    double x = 0;
    for (const auto &[title, field] : cols) {
        items.push_back(Text(x, 0.06, QLatin1String(title), font(8, true), TJustify::Right, cw - 0.05));
        items.push_back(DataText(x, 0.24, cw - 0.05, QLatin1String(field), kMoney, font(9, true), TJustify::Right, kHeader));
        x += cw;
    }
    items.push_back(Text(0, 0.5, rs("Work in progress"), font(8)));
    items.push_back(DataText(1.4, 0.5, 1.2, rs("Balance_WIP"), kMoney, font(8), TJustify::Right, kHeader));
    // A plain band has no rows of its own; its controller ties it to the current customer, so it
    // prints once for that customer and not once per item.
    TLayoutBand b = Band(TBandKind::Plain, 0.75, items, kHeader);
    b.controller = rs("dbHeader");
    b.gap = 0.15;
    l.bands.push_back(std::move(b));
}

// The common start of the three statement layouts: margins, page footer and customer header. The
// margins come before addStatementHeader, which computes its width from them. The callers then add
// their sections and end with the balances.
TLayout statementBase(const QString &name, const QString &title)
{
    TLayout l;
    l.name = name;
    l.title = title;
    l.marginLeft = l.marginRight = 0.5;
    l.bands.push_back(Band(TBandKind::PageFooter, 0.25, {PageNumber(0, 0.05, 7.27, rs("Page %p"), font(8))}));
    addStatementHeader(l, title);
    return l;
}

// The returned reference is to a function-local static, built on first use, so callers may keep it
// but share one copy. The variant with the posted balance suits rows that items() built with its
// `posted` flag, as PostedInvBal exists just there.
const std::vector<TCol> &openItemCols(bool withPosted)
{
    // The spelling InvocieDescription is the column name that items() gives its rows. Correcting
    // it on one side alone would break the match between layout and data.
    static const std::vector<TCol> plain{{"Date", "InvoiceDate", 0.85, false, true},
                                         {"Reference", "ReferenceNo", 0.75},
                                         {"Invoice #", "InvoiceNo", 0.8},
                                         {"Description", "InvocieDescription", 2.1},
                                         {"Job", "JobDescription", 1.0},
                                         {"Amount", "InvoiceAmount", 0.85, true},
                                         {"Balance", "InvoiceBalance", 0.85, true}};
    static const std::vector<TCol> posted = [] {
        // The posted balance takes its room from the description, which
        // wraps, so that its title and an amount in thousands stand whole.
        std::vector<TCol> c = plain;
        // Columns are picked by position: 3 is the description and 4 the job. They shrink from 2.1
        // + 1.0 to 1.9 + 0.6, and the freed 0.6 goes to the new column, so the table stays 7.2
        // wide. Reordering the plain list means changing these indexes.
        c[3].width = 1.9;
        c[4].width = 0.6;
        // Inserted before the last column, so Balance stays at the right edge.
        c.insert(c.end() - 1, TCol{"Posted", "PostedInvBal", 0.6, true});
        return c;
    }();
    return withPosted ? posted : plain;
}

TLayout openItem()
{
    TLayout l = statementBase(kLayoutOpenItem, rs("Statement"));
    // The connection names in this function are the ones PrintStatements sets for an open item
    // run. Payments take the wider set of columns because their rows carry a posted balance.
    addSection(l, rs("Current items"), rs("rvARStatementOpenItem"), openItemCols(false), rs("dbHeader"), rs("Customer_ID"), rs("ID"));
    addSection(l, rs("Future items"), rs("rvARStatementOpenItemFuture"), openItemCols(false), rs("dbHeader"), rs("Customer_ID"), rs("ID"));
    addSection(l, rs("Payments"), rs("rvARStatementOpenItemPayments"), openItemCols(true), rs("dbHeader"), rs("Customer_ID"), rs("ID"));
    addBalances(l, false);
    return l;
}

TLayout balanceForward()
{
    TLayout l = statementBase(kLayoutBalanceForward, rs("Statement"));
    // The field names differ from those of the other two statements: these rows are built directly
    // in PrintStatements from the statement details. InvoiceNo there holds the detail's reference,
    // hence the title, and InvoiceDescription has its usual spelling.
    addSection(l, rs("Transactions"), rs("rvARStatementBoughtForward"),
               {{"Date", "InvoiceDate", 0.9, false, true},
                {"Reference", "InvoiceNo", 1.0},
                {"Description", "InvoiceDescription", 3.2},
                {"Debit", "Debit", 1.05, true},
                {"Credit", "Credit", 1.05, true}},
               rs("dbHeader"), rs("Customer_ID"), rs("ID"));
    // The one statement whose balances include the amount brought forward.
    addBalances(l, true);
    return l;
}

TLayout transaction()
{
    TLayout l = statementBase(kLayoutTransaction, rs("Statement"));
    // One column set serves the three sections. It leaves out ReferenceNo, which the work in
    // progress rows do not have. The widths add up to 7.27, the same width statementBase gives the
    // page number, so widening a column has to take room from another.
    const std::vector<TCol> cols{{"Date", "InvoiceDate", 0.85, false, true},
                                 {"Invoice #", "InvoiceNo", 0.8},
                                 {"Description", "InvocieDescription", 2.0},
                                 {"Job", "JobDescription", 0.8},
                                 {"Amount", "InvoiceAmount", 0.7, true},
                                 {"Payments", "Payments", 0.7, true},
                                 {"Adjustments", "Adjustments", 0.72, true},
                                 {"Balance", "InvoiceBalance", 0.7, true}};
    addSection(l, rs("Current"), rs("rvARStatementTransCurr"), cols, rs("dbHeader"), rs("Customer_ID"), rs("ID"));
    addSection(l, rs("Future"), rs("rvARStatementTransFuture"), cols, rs("dbHeader"), rs("Customer_ID"), rs("ID"));
    addSection(l, rs("Work in progress"), rs("rvARStatementTransWIP"), cols, rs("dbHeader"), rs("Customer_ID"), rs("ID"));
    addBalances(l, false);
    return l;
}

// Builds both the bank's deposit slip and the office list from one layout, told apart by the
// DepositSlip field. The slip header drives the print; details, payment method totals and the
// batch total hang below it, and the account totals follow at the end.
TLayout banking()
{
    TLayout l;
    l.name = kLayoutBanking;
    l.title = rs("Banking");
    const double w = l.PageWidth() - l.marginLeft - l.marginRight;
    const QString head = rs("rvARDepositSlipHeader");
    l.bands.push_back(Band(TBandKind::PageFooter, 0.25, {PageNumber(0, 0.05, w, rs("Page %p of %c"), font(8))}));
    TLayoutBand h = Band(TBandKind::Data, 0.95,
                         {Text(0, 0, rs("Bank Deposit"), font(14, true)),
                          DataText(w - 2.5, 0, 2.5, rs("CompanyInfo_CompanyName"), {}, font(11, true), TJustify::Right, rs("rvSys")),
                          Text(0, 0.35, rs("Batch"), font(8)),
                          DataText(0.7, 0.35, 1.2, rs("Batch"), {}, font(9, true)),
                          Text(2.1, 0.35, rs("Date"), font(8)),
                          DataText(2.6, 0.35, 1.2, rs("Date"), kDate, font(9, true)),
                          Text(0, 0.55, rs("Account"), font(8)),
                          DataText(0.7, 0.55, 2.2, rs("Acct"), {}, font(9)),
                          DataText(2.9, 0.55, 2.5, rs("AcctDesc"), {}, font(9)),
                          Text(0, 0.77, rs("Customer"), font(8, true)),
                          Text(2.3, 0.77, rs("Receipt"), font(8, true)),
                          Text(3.1, 0.77, rs("Bank / Card"), font(8, true)),
                          Text(4.6, 0.77, rs("Account / Card #"), font(8, true)),
                          Text(w - 1.0, 0.77, rs("Amount"), font(8, true), TJustify::Right, 1.0),
                          HLine(0, 0.93, w)},
                         head, rs("dbSlipHeader"));
    h.gap = 0.15;
    // The band is moved into the layout here, so h must not be used afterwards; the title changes
    // below reach it through l.bands.back().
    l.bands.push_back(std::move(h));
    // The office list heads its pages differently from the bank's slip.
    l.bands.back().items[0].hideWhen = rs("DepositSlip");
    // The first item was built as the slip's title and becomes the office title, hidden for a
    // slip. A second title is then put in at index 1, at the same position and shown just for a
    // slip, so one of the two prints. The code relies on the title being item 0.
    l.bands.back().items[0].text = rs("Office Banking List");
    l.bands.back().items.insert(l.bands.back().items.begin() + 1, Text(0, 0, rs("Bank Deposit"), font(14, true)));
    l.bands.back().items[1].showWhen = rs("DepositSlip");
    TLayoutBand d = Band(TBandKind::Data, 0.17,
                         {DataText(0, 0, 2.25, rs("DisplayName"), {}, font(8)),
                          DataText(2.3, 0, 0.75, rs("ReceiptNumber"), {}, font(8)),
                          DataText(3.1, 0, 1.45, rs("BankOrCCName"), {}, font(8)),
                          DataText(4.6, 0, 1.5, rs("AccountNameOrCardNumber"), {}, font(8)),
                          DataText(w - 1.0, 0, 1.0, rs("PaymentAmount"), kMoney, font(8), TJustify::Right)},
                         rs("rvARDepositSlipDetails"), rs("dbSlipDetails"));
    d.controller = rs("dbSlipHeader");
    // Matched on batch and account together. With the batch alone, a batch paid into two accounts
    // would list the receipts of both under each slip.
    d.masterKeys = {rs("Batch"), rs("Acct")};
    d.detailKeys = {rs("Batch"), rs("Acct")};
    l.bands.push_back(std::move(d));
    // A data band, so it prints a line per row of the footer connection: a slip paid by cash and
    // by cheque can show two totals, each with its payment method.
    TLayoutBand f = Band(TBandKind::Data, 0.2,
                         {Text(3.1, 0.02, rs("Total"), font(8, true)),
                          DataText(3.6, 0.02, 2.0, rs("PayMethod"), {}, font(8, true)),
                          DataText(w - 1.0, 0.02, 1.0, rs("PaymentTotal"), kMoney, font(8, true), TJustify::Right)},
                         rs("rvARDepositSlipFooter"), rs("dbSlipFooter"));
    f.controller = rs("dbSlipHeader");
    f.masterKeys = {rs("Batch"), rs("Acct")};
    f.detailKeys = {rs("Batch"), rs("Acct")};
    l.bands.push_back(std::move(f));
    // The batch total comes from the slip header's own row, read through `head`, and not from
    // adding up the lines printed above it.
    TLayoutBand t = Band(TBandKind::Plain, 0.3,
                         {HLine(w - 2.2, 0.02, 2.2),
                          Text(w - 3.4, 0.06, rs("Batch Total"), font(9, true)),
                          DataText(w - 1.2, 0.06, 1.2, rs("BatchTotal"), kMoney, font(9, true), TJustify::Right, head)},
                         head);
    t.controller = rs("dbSlipHeader");
    l.bands.push_back(std::move(t));
    // This band has no controller, unlike the detail and footer bands, so its account totals are
    // not repeated per slip.
    TLayoutBand o = Band(TBandKind::Data, 0.2,
                         {Text(0, 0.02, rs("Total for account"), font(9, true)),
                          DataText(1.5, 0.02, 2.2, rs("Acct"), {}, font(9)),
                          DataText(3.7, 0.02, 2.0, rs("AcctDesc"), {}, font(9)),
                          DataText(w - 1.2, 0.02, 1.2, rs("AMT"), kMoney, font(9, true), TJustify::Right)},
                         rs("rvARBankingOverAllFooter"), rs("dbOverAll"));
    o.gap = 0.3;
    l.bands.push_back(std::move(o));
    return l;
}

TLayout reprintReceipt()
{
    TLayout l;
    l.name = kLayoutReprintReceipt;
    l.title = rs("Payment Receipt");
    // Page size and margins are set before w is computed. The amount column and the rules are
    // measured from w, so setting the size later would leave them placed for another page.
    l.pageSize = QPageSize(QPageSize::A5);
    l.marginLeft = l.marginRight = l.marginTop = l.marginBottom = 0.4;
    const double w = l.PageWidth() - l.marginLeft - l.marginRight;
    // The heading band comes from the orders code, as do the fonts below, so a reprint keeps the
    // look of the receipts built there.
    l.bands.push_back(orders::ReceiptHeaderBand(w, rs("RECEIPT")));
    const QString c = rs("rvARReprintReceipts");
    l.bands.push_back(Band(TBandKind::Data, 2.4,
                           {Text(0, 0, rs("Received from"), orders::ReceiptFont(8, true)),
                            DataText(0, 0.16, 3.0, rs("CustomerName"), {}, orders::ReceiptFont(10, true)),
                            DataText(0, 0.33, 3.0, rs("CustomerAddress1"), {}, orders::ReceiptFont(9)),
                            DataText(0, 0.48, 3.0, rs("CustomerAddress2"), {}, orders::ReceiptFont(9)),
                            DataText(0, 0.63, 1.6, rs("CustomerCity"), {}, orders::ReceiptFont(9)),
                            DataText(1.6, 0.63, 1.4, rs("CustomerZipCode"), {}, orders::ReceiptFont(9)),
                            Text(3.3, 0, rs("Customer"), orders::ReceiptFont(8)),
                            DataText(4.4, 0, w - 4.4, rs("CustomerID"), {}, orders::ReceiptFont(9), TJustify::Right),
                            Text(3.3, 0.16, rs("Document"), orders::ReceiptFont(8)),
                            DataText(4.4, 0.16, w - 4.4, rs("DocumentNo"), {}, orders::ReceiptFont(9, true), TJustify::Right),
                            Text(3.3, 0.32, rs("Salesperson"), orders::ReceiptFont(8)),
                            DataText(4.4, 0.32, w - 4.4, rs("SalesPerson"), {}, orders::ReceiptFont(9), TJustify::Right),
                            Box(0, 0.95, w, 0.24, 0.01, QColor(230, 230, 230)),
                            Text(0.05, 1.0, rs("Receipt #"), orders::ReceiptFont(8, true)),
                            Text(1.3, 1.0, rs("Paid by"), orders::ReceiptFont(8, true)),
                            Text(2.9, 1.0, rs("Date"), orders::ReceiptFont(8, true)),
                            Text(w - 1.45, 1.0, rs("Amount Paid"), orders::ReceiptFont(8, true), TJustify::Right, 1.4),
                            DataText(0.05, 1.27, 1.2, rs("ReceiptNumber"), {}, orders::ReceiptFont(10, true)),
                            DataText(1.3, 1.27, 1.6, rs("PaymentMethod"), {}, orders::ReceiptFont(10)),
                            DataText(2.9, 1.27, 1.2, rs("DatePaid"), kDate, orders::ReceiptFont(10)),
                            DataText(w - 1.45, 1.27, 1.4, rs("AmountPaid"), rs("$#,##0.00"), orders::ReceiptFont(10, true),
                                     TJustify::Right),
                            Text(0, 1.6, rs("Reference"), orders::ReceiptFont(8)),
                            DataText(1.3, 1.6, 1.6, rs("ARReference"), {}, orders::ReceiptFont(9)),
                            HLine(0, 1.9, w, 0.01),
                            Text(0, 2.0, rs("Reprinted receipt. Thank you for your payment."), orders::ReceiptFont(9))},
                           c, rs("dbReceipt")));
    return l;
}

// Registers the functions that build the layouts, under the same constants the layouts carry as
// their names. PrintStatements picks one of the first three by that constant.
void declareStatementLayouts(LayoutRegistry &r)
{
    r.add(kLayoutOpenItem, &openItem);
    r.add(kLayoutBalanceForward, &balanceForward);
    r.add(kLayoutTransaction, &transaction);
    r.add(kLayoutBanking, &banking);
    r.add(kLayoutReprintReceipt, &reprintReceipt);
}

} // namespace

// Can be called before each print: the first call registers the layouts and later ones return at
// once. Threads calling together wait for the first to finish, and if registration throws, the
// next call tries again.
void EnsureStatementLayouts()
{
    static std::once_flag once;
    std::call_once(once, [] { declareStatementLayouts(LayoutRegistry::instance()); });
}

} // namespace zarn::ar

// The order document layouts: the standard document and those made from it.

#include "zarn/orders/OEDocLayouts.h"

#include "zarn/orders/OEDocData.h"

#include <algorithm>

namespace zarn::orders {

using namespace zarn::layout;

namespace {

// Besides formatting amounts, this string marks a column as money: setColumns compares a column's
// format with it to decide which cells stay blank on cut rows. A money column given another format
// string would print on those rows too.
const QString kMoney = QStringLiteral("$#,##0.00");
// Cells in this format are not treated as money, so in setColumns they print on line rows and cut
// rows alike.
const QString kQty = QStringLiteral("#,##0.00");

// Covers only size and weight; the rest of the font keeps the defaults of TLayoutFont.
TLayoutFont font(double size, bool bold = false)
{
    TLayoutFont f;
    f.size = size;
    f.bold = bold;
    return f;
}

// A cut row prints as the breakdown of the line above it (where and how
// much), never as a charge of its own: the line carries the amount once.
const QString kIsCut = QStringLiteral("IsItemCut");

// The item is taken and returned by value, so the call can wrap an item inside a band's item list.
// An item passed through neither this nor onCutRows prints on both sorts of row, as
// DisplayQuantity does in the standard layout.
TLayoutItem onLineRows(TLayoutItem item)
{
    item.hideWhen = kIsCut;
    return item;
}

// The counterpart of onLineRows. The standard line band holds Description twice, at x 1.25 for a
// line and at 1.5 in a smaller font for a cut, and these two conditions let just one of them print
// per row. Both end at 4.1 (1.25 + 2.85 and 1.5 + 2.6), short of where the quantity starts.
TLayoutItem onCutRows(TLayoutItem item)
{
    item.showWhen = kIsCut;
    return item;
}

// Hangs a band below the band named `controller`. With `matched`, its rows are also tied to the
// controller's record by NUMBER and TYPE, which suits data that has both fields under those names.
// Bands whose keys differ set their key lists by hand instead. Plain bands have no rows of their
// own to match, so they leave it false.
TLayoutBand under(TLayoutBand band, const QString &controller, bool matched = false)
{
    band.controller = controller;
    if (matched) {
        band.masterKeys = QStringList{QStringLiteral("NUMBER"), QStringLiteral("TYPE")};
        band.detailKeys = QStringList{QStringLiteral("NUMBER"), QStringLiteral("TYPE")};
    }
    return band;
}

} // namespace

// The other builders start from the result of this one and then look up, replace or drop bands by
// name. Names such as ghDocument, dbLines, pbTotals and dbNotes are therefore a contract: renaming
// one here means changing it in the builders below as well. The page header must stay the first
// band, because retitle edits the front one.
TLayout OEDocStandardLayout()
{
    // The page header hangs under no data band, so its items name their connection themselves:
    // this one for the company block, the header connection for the document's name.
    const QString sys = QStringLiteral("rvSys");
    const QString hdr = TOEDocData::HeaderConnection;
    TLayout l;
    l.name = kReportStandard;
    l.title = QStringLiteral("Order Document");
    l.pageSize = QPageSize(QPageSize::A4);
    // The width between the margins. Amounts start at x 6.1 with width w - 6.15, so they end at w
    // - 0.05 in the headings, lines, totals, payments and balance; change that pair in all of them
    // or the figures no longer line up.
    const double w = l.PageWidth() - l.marginLeft - l.marginRight;

    // Company block on every page.
    l.bands.push_back(Band(
        TBandKind::PageHeader, 1.1,
        {DataText(0, 0, 4.2, QStringLiteral("CompanyInfo_CompanyName"), {}, font(16, true), TJustify::Left, sys),
         DataText(0, 0.3, 4.2, QStringLiteral("CompanyInfo_Address1"), {}, font(9), TJustify::Left, sys),
         DataText(0, 0.46, 4.2, QStringLiteral("CompanyInfo_Address2"), {}, font(9), TJustify::Left, sys),
         DataText(0, 0.62, 1.6, QStringLiteral("CompanyInfo_City"), {}, font(9), TJustify::Left, sys),
         DataText(1.6, 0.62, 0.6, QStringLiteral("CompanyInfo_State"), {}, font(9), TJustify::Left, sys),
         DataText(2.2, 0.62, 0.8, QStringLiteral("CompanyInfo_Zip"), {}, font(9), TJustify::Left, sys),
         Text(0, 0.78, QStringLiteral("Phone"), font(9)),
         DataText(0.5, 0.78, 1.6, QStringLiteral("CompanyInfo_PhoneNumber"), {}, font(9), TJustify::Left, sys),
         Text(2.2, 0.78, QStringLiteral("ABN"), font(9)),
         DataText(2.6, 0.78, 1.6, QStringLiteral("CompanyInfo_GSTNumber"), {}, font(9), TJustify::Left, sys),
         DataText(4.5, 0, w - 4.5, QStringLiteral("DocumentName"), {}, font(18, true), TJustify::Right, hdr),
         PageNumber(4.5, 0.4, w - 4.5, QStringLiteral("Page %p of %c"), font(8)),
         HLine(0, 1.02, w, 0.02)}));

    // Has no height and no items: it is there to step through the documents. The group header,
    // lines, totals, payments and notes name it as their controller.
    l.bands.push_back(Band(TBandKind::Data, 0, {}, hdr, QStringLiteral("dbHeader")));

    // Per document: addresses and particulars, then the column headings.
    TLayoutBand head = Band(
        TBandKind::GroupHeader, 1.75,
        {Text(0, 0, QStringLiteral("Bill To"), font(8, true)),
         DataText(0, 0.16, 3.3, QStringLiteral("DisplayName"), {}, font(10, true)),
         DataText(0, 0.33, 3.3, QStringLiteral("Bill2"), {}, font(9)),
         DataText(0, 0.49, 3.3, QStringLiteral("Bill3"), {}, font(9)),
         DataText(0, 0.65, 3.3, QStringLiteral("Bill4"), {}, font(9)),
         Text(3.4, 0, QStringLiteral("Ship To"), font(8, true)),
         DataText(3.4, 0.16, 2, QStringLiteral("ShipAddr1"), {}, font(9)),
         DataText(3.4, 0.32, 2, QStringLiteral("ShipAddr2"), {}, font(9)),
         DataText(3.4, 0.48, 2, QStringLiteral("ShipAddr3"), {}, font(9)),
         DataText(3.4, 0.64, 2, QStringLiteral("ShipAddr4"), {}, font(9)),
         Text(5.5, 0, QStringLiteral("Number"), font(8, true)),
         DataText(6.4, 0, w - 6.4, QStringLiteral("DisplayNumber"), {}, font(10, true), TJustify::Right),
         Text(5.5, 0.17, QStringLiteral("Date"), font(8)),
         DataText(6.4, 0.17, w - 6.4, QStringLiteral("Date"), {}, font(9), TJustify::Right),
         Text(5.5, 0.33, QStringLiteral("Customer"), font(8)),
         DataText(6.4, 0.33, w - 6.4, QStringLiteral("DisplayID"), {}, font(9), TJustify::Right),
         Text(5.5, 0.49, QStringLiteral("Job"), font(8)),
         DataText(6.4, 0.49, w - 6.4, QStringLiteral("DisplayJobNo"), {}, font(9), TJustify::Right),
         Text(5.5, 0.65, QStringLiteral("Salesperson"), font(8)),
         DataText(6.4, 0.65, w - 6.4, QStringLiteral("Salesperson"), {}, font(9), TJustify::Right),
         Text(5.5, 0.81, QStringLiteral("Lay date"), font(8)),
         DataText(6.4, 0.81, w - 6.4, QStringLiteral("LayDate"), {}, font(9), TJustify::Right),
         Memo(0, 1.0, w, QStringLiteral("MainAndSecondaryProds"), font(9)),
         Box(0, 1.45, w, 0.25, 0.01, QColor(230, 230, 230)),
         Text(0.05, 1.5, QStringLiteral("Item"), font(8, true)),
         Text(1.25, 1.5, QStringLiteral("Description"), font(8, true)),
         Text(4.1, 1.5, QStringLiteral("Quantity"), font(8, true), TJustify::Right, 0.8),
         Text(5.0, 1.5, QStringLiteral("Unit Price"), font(8, true), TJustify::Right, 1.0),
         Text(6.1, 1.5, QStringLiteral("Amount"), font(8, true), TJustify::Right, w - 6.15)},
        {}, QStringLiteral("ghDocument"));
    head.controller = QStringLiteral("dbHeader");
    // A document is identified by number and type together, so two records with the same number
    // but different types form separate groups.
    head.groupKey = QStringList{QStringLiteral("NUMBER"), QStringLiteral("TYPE")};
    // Each document starts on a fresh page and, with the next setting, counts its pages from the
    // start again, so a run of several documents does not number them as one.
    head.newPage = true;
    head.restartPageNumbers = true;
    l.bands.push_back(head);

    // Lines with tax-inclusive prices; under a line its cuts, each its
    // location (indented) and quantity only.
    l.bands.push_back(under(
        Band(TBandKind::Data, 0.2,
             {onLineRows(DataText(0.05, 0, 1.15, QStringLiteral("ITEM"), {}, font(8))),
              onLineRows(DataText(1.25, 0, 2.85, QStringLiteral("Description"), {}, font(9))),
              onCutRows(DataText(1.5, 0, 2.6, QStringLiteral("Description"), {}, font(8))),
              DataText(4.1, 0, 0.8, QStringLiteral("DisplayQuantity"), kQty, font(9), TJustify::Right),
              onLineRows(DataText(5.0, 0, 1.0, QStringLiteral("PriceInc"), kMoney, font(9), TJustify::Right)),
              onLineRows(DataText(6.1, 0, w - 6.15, QStringLiteral("ExtendInc"), kMoney, font(9), TJustify::Right))},
             TOEDocData::LinesConnection, QStringLiteral("dbLines")),
        QStringLiteral("dbHeader"), true));

    // A line's extended description under it.
    TLayoutBand lineNotes = Band(TBandKind::Data, 0.18, {Memo(1.25, 0, 4.8, QStringLiteral("NOTES"), font(8))},
                                 TOEDocData::LineNotesConnection, QStringLiteral("dbLineNotes"));
    // These notes belong to a line and not to the document, so the controller is dbLines. A layout
    // that removes or replaces dbLines has to drop this band too.
    lineNotes.controller = QStringLiteral("dbLines");
    // Master and detail keys pair up by position: NUMBER with NUMBER, TYPE with TYPE, RECNO with
    // PARENTREC. A line with RECNO 7 thus gets the notes of the same document whose PARENTREC is
    // 7. The differing last pair is why `under` cannot set these.
    lineNotes.masterKeys = QStringList{QStringLiteral("NUMBER"), QStringLiteral("TYPE"), QStringLiteral("RECNO")};
    lineNotes.detailKeys = QStringList{QStringLiteral("NUMBER"), QStringLiteral("TYPE"), QStringLiteral("PARENTREC")};
    l.bands.push_back(lineNotes);

    // Totals.
    l.bands.push_back(under(
        Band(TBandKind::Plain, 0.75,
             {HLine(4.1, 0.05, w - 4.1),
              Text(4.6, 0.1, QStringLiteral("Subtotal"), font(9)),
              DataText(6.1, 0.1, w - 6.15, QStringLiteral("SubTotal"), kMoney, font(9), TJustify::Right),
              Text(4.6, 0.28, QStringLiteral("GST"), font(9)),
              DataText(6.1, 0.28, w - 6.15, QStringLiteral("GST"), kMoney, font(9), TJustify::Right),
              Text(4.6, 0.48, QStringLiteral("Total"), font(10, true)),
              DataText(6.1, 0.48, w - 6.15, QStringLiteral("GrandTotal"), kMoney, font(10, true), TJustify::Right)},
             {}, QStringLiteral("pbTotals")),
        QStringLiteral("dbHeader")));

    // Payments and charges.
    TLayoutBand pay = Band(TBandKind::Data, 0.18,
                           {DataText(1.25, 0, 0.9, QStringLiteral("PaymentDate"), {}, font(8)),
                            DataText(2.2, 0, 2.6, QStringLiteral("Description"), {}, font(8)),
                            DataText(6.1, 0, w - 6.15, QStringLiteral("DisplayAmount"), kMoney, font(8),
                                     TJustify::Right)},
                           TOEDocData::PaymentsConnection, QStringLiteral("dbPayments"));
    pay.controller = QStringLiteral("dbHeader");
    // Payments are matched by document number alone, without TYPE, unlike the lines and notes.
    pay.masterKeys = QStringList{QStringLiteral("NUMBER")};
    pay.detailKeys = QStringList{QStringLiteral("NUMBER")};
    l.bands.push_back(pay);

    // Stands after the payments band so that the payment total and the balance follow the single
    // payments they sum up.
    l.bands.push_back(under(
        Band(TBandKind::Plain, 0.55,
             {Text(4.6, 0.02, QStringLiteral("Payments"), font(9)),
              DataText(6.1, 0.02, w - 6.15, QStringLiteral("TotalPayments"), kMoney, font(9), TJustify::Right),
              HLine(4.1, 0.22, w - 4.1),
              Text(4.6, 0.28, QStringLiteral("Balance Due"), font(10, true)),
              DataText(6.1, 0.28, w - 6.15, QStringLiteral("BalanceDue"), kMoney, font(10, true), TJustify::Right),
              Text(0, 0.28, QStringLiteral("Terms"), font(8, true)),
              DataText(0.5, 0.28, 2.2, QStringLiteral("TermsOfSale"), {}, font(8)),
              Text(2.8, 0.28, QStringLiteral("Due"), font(8, true)),
              DataText(3.15, 0.28, 0.9, QStringLiteral("PromptPaymentDueDate"), {}, font(8))},
             {}, QStringLiteral("pbBalance")),
        QStringLiteral("dbHeader")));

    // Printed notes and terms of the document.
    l.bands.push_back(under(Band(TBandKind::Data, 0.25, {Memo(0, 0.08, w, QStringLiteral("PrintNotes"), font(9))},
                                 TOEDocData::NotesConnection, QStringLiteral("dbNotes")),
                            QStringLiteral("dbHeader"), true));
    // Controlled by dbNotes and not by dbHeader, so the layouts that drop dbNotes name this band
    // in the same call.
    l.bands.push_back(under(Band(TBandKind::Plain, 0.2, {Memo(0, 0.05, w, QStringLiteral("TermsOfSale"), font(8))},
                                 {}, QStringLiteral("pbNoteTerms")),
                            QStringLiteral("dbNotes")));
    return l;
}

namespace {

// The same sum as `w` in OEDocStandardLayout, for builders that add items to a finished layout.
double bodyWidth(const TLayout &l) { return l.PageWidth() - l.marginLeft - l.marginRight; }

// Returns the position of the first band with this name, or -1 if there is none. Callers that
// index with the result directly depend on the band still being in the layout. A position holds
// only until a band is inserted or dropped before it, so look it up again after such a change.
int bandIndex(const TLayout &l, const QString &name)
{
    for (size_t i = 0; i < l.bands.size(); ++i)
        if (l.bands[i].name == name)
            return int(i);
    return -1;
}

// Names that match no band are ignored, and the remaining bands keep their order. Bands controlled
// by a dropped one are not removed with it, so the caller must list them too. Later bands move up,
// which makes positions and references taken earlier stale.
void dropBands(TLayout &l, const QStringList &names)
{
    std::erase_if(l.bands, [&](const TLayoutBand &b) { return names.contains(b.name); });
}

// The document's name in the page header becomes `title`.
void retitle(TLayout &l, const QString &name, const QString &title)
{
    // Saved before l.title is overwritten, because a layout that was already retitled can only be
    // recognised by its old title. For the combined cost sheet the first call turns the
    // DocumentName field into the text "Cost Sheet", and the second finds that text through
    // `before`.
    const QString before = l.title;
    l.name = name;
    l.title = title;
    // The document's name, or the title a layout made from another gave it.
    for (TLayoutItem &item : l.bands.front().items)
        if (item.field == QLatin1String("DocumentName") || (item.kind == TItemKind::Text && item.text == before)) {
            // The item is changed in place, so it keeps its position, font and right alignment.
            // Field and connection are cleared because it is now fixed text and no longer reads
            // from the data.
            item.kind = TItemKind::Text;
            item.field.clear();
            item.connection.clear();
            item.text = title;
        }
}

// One printed column: its heading goes into the document's group header and its field into the
// line band. The builders fill it by position, so the order of the members matters.
struct Column {
    QString heading, field, format;
    // Includes the 0.1 gap to the next column. If several columns are 0 they share the remaining
    // space equally, with at least 0.8 each.
    double width; // 0: what the others leave
    TJustify justify = TJustify::Left;
};

// The document's column headings and its line band, in these columns.
void setColumns(TLayout &l, std::vector<Column> cols)
{
    // Widths are settled in two passes: first the given ones are summed and the open ones counted,
    // then the open ones are filled in. For the picking slip the given widths are 1.15 + 0.9 + 1.2
    // + 0.9 = 4.15, so Description gets w - 4.15.
    const double w = bodyWidth(l);
    double fixed = 0;
    int flexible = 0;
    for (const Column &c : cols) {
        fixed += c.width;
        flexible += c.width == 0 ? 1 : 0;
    }
    for (Column &c : cols)
        if (c.width == 0)
            c.width = std::max(0.8, (w - fixed) / std::max(1, flexible));
    TLayoutBand &head = l.bands[bandIndex(l, QStringLiteral("ghDocument"))];
    // The heading strip starts at y 1.45 with its box, and the heading texts sit at 1.5, so this
    // clears the old strip only. Addresses, particulars and the product memo at 1.0 stay. An item
    // added to the group header at 1.45 or lower on the page would be removed here as well.
    std::erase_if(head.items, [](const TLayoutItem &i) { return i.y >= 1.45; });
    // Put back ahead of the heading texts, the same order as in the standard layout, so that the
    // grey fill comes before the words on it.
    head.items.push_back(Box(0, 1.45, w, 0.25, 0.01, QColor(230, 230, 230)));
    std::vector<TLayoutItem> line;
    // Heading and cell of a column share the same x and width, which keeps them aligned.
    double x = 0.05;
    for (const Column &c : cols) {
        // Columns start at 0.05, so widths that add up to w would run 0.05 past the edge; the
        // minimum trims the last one. On the picking slip, Quantity (0.9) starts at w - 0.85, is
        // cut to 0.85 and prints 0.75 wide after the gap, ending at w - 0.1.
        const double cw = std::min(c.width, w - x) - 0.1;
        head.items.push_back(Text(x, 1.5, c.heading, font(8, true), c.justify, cw));
        TLayoutItem cell = DataText(x, 0, cw, c.field, c.format, font(9), c.justify);
        // Money cells are left blank on cut rows, so a cut never looks like a second charge. Text
        // and quantity cells print on both sorts of row.
        line.push_back(c.format == kMoney ? onLineRows(cell) : cell);
        x += c.width;
    }
    // Only the items of the line band are replaced; its connection, controller and keys stay as
    // they were. In a layout without dbLines just the headings change.
    const int lines = bandIndex(l, QStringLiteral("dbLines"));
    if (lines >= 0)
        l.bands[lines].items = line;
}

} // namespace

// Builds the invoice from the columns switched on in `c`. Their order on paper is fixed by the
// order of the tests below, whatever the choice. With nothing chosen, the heading strip is an
// empty box and the line band has no cells.
TLayout OEDocCustomInvoiceLayout(const TCustomInvoiceChoice &c)
{
    TLayout l = OEDocStandardLayout();
    retitle(l, kReportCustomInvoice, QStringLiteral("Invoice"));
    std::vector<Column> cols;
    if (c.itemNo)
        cols.push_back({QStringLiteral("Item"), QStringLiteral("ITEM"), {}, 1.15});
    if (c.description)
        cols.push_back({QStringLiteral("Description"), QStringLiteral("Description"), {}, 0});
    if (c.unitOfMeasure)
        cols.push_back({QStringLiteral("Unit"), QStringLiteral("UofMSales"), {}, 0.55});
    if (c.ordered)
        cols.push_back({QStringLiteral("Ordered"), QStringLiteral("QuantityOrder"), kQty, 0.8, TJustify::Right});
    if (c.shipped)
        cols.push_back({QStringLiteral("Shipped"), QStringLiteral("QuantityShip"), kQty, 0.8, TJustify::Right});
    if (c.itemPrice)
        cols.push_back({QStringLiteral("Unit Price"), QStringLiteral("PriceInc"), kMoney, 1.0, TJustify::Right});
    if (c.extended)
        cols.push_back({QStringLiteral("Amount"), QStringLiteral("ExtendInc"), kMoney, 1.05, TJustify::Right});
    // With all seven columns the fixed widths come to 5.35 and Description takes w - 5.35. Without
    // Description no column is open, so the others keep their widths from the left and the space
    // that remains stays empty.
    setColumns(l, cols);
    // The custom text under the balance.
    const QString text = c.text.join(QLatin1Char('\n'));
    // Trimming is only for the test: lines that are all blank add no band, while otherwise the
    // text prints as entered. {"", "Thanks"} keeps its leading empty line.
    if (!text.trimmed().isEmpty()) {
        // The memo is made without a field and given its text directly, since the wording comes
        // from the choice and not from a record.
        TLayoutItem memo = Memo(0, 0.05, bodyWidth(l), {}, font(9));
        memo.text = text;
        // In the standard order pbBalance is at position 7, so the new band goes in at 8, ahead of
        // dbNotes. It hangs under dbHeader and so belongs to each document.
        l.bands.insert(l.bands.begin() + bandIndex(l, QStringLiteral("pbBalance")) + 1,
                       under(Band(TBandKind::Plain, 0.25, {memo}, {}, QStringLiteral("pbCustomText")),
                             QStringLiteral("dbHeader")));
    }
    return l;
}

// An invoice that prints one written description with the subtotal beside it in place of the item
// lines.
TLayout OEDocSetTextLayout()
{
    TLayout l = OEDocStandardLayout();
    retitle(l, kReportSetText, QStringLiteral("Invoice"));
    // The column has no field because only its heading is wanted; the line band that receives the
    // cell is replaced further down.
    setColumns(l, {{QStringLiteral("Description"), {}, {}, 0}});
    // Line notes are controlled by dbLines, which is about to give way to dbSetText.
    dropBands(l, {QStringLiteral("dbLineNotes")});
    const double w = bodyWidth(l);
    // The description ends at w - 1.25 and the amount starts at w - 1.15, so long text wraps
    // before reaching the figure. SubTotal names the header connection because the band itself
    // reads the set text.
    TLayoutBand text = Band(TBandKind::Data, 0.3,
                            {Memo(0.05, 0, w - 1.3, QStringLiteral("ItemDescription"), font(10)),
                             DataText(w - 1.15, 0, 1.1, QStringLiteral("SubTotal"), kMoney, font(10), TJustify::Right,
                                      TOEDocData::HeaderConnection)},
                            TOEDocData::SetTextConnection, QStringLiteral("dbSetText"));
    text.controller = QStringLiteral("dbHeader");
    text.masterKeys = QStringList{QStringLiteral("NUMBER")};
    // The key is spelt Number in this data but NUMBER in the header, so the two lists differ.
    text.detailKeys = QStringList{QStringLiteral("Number")};
    const int at = bandIndex(l, QStringLiteral("dbLines"));
    // Overwriting the band in its slot keeps the text between the column headings and the totals.
    // The notes band then goes in directly behind it and names its connection itself, being a
    // plain band without one.
    l.bands[at] = text;
    // The notes of the text under the whole description.
    l.bands.insert(l.bands.begin() + at + 1,
                   under(Band(TBandKind::Plain, 0.2,
                              {Memo(0.05, 0.05, w - 1.3, QStringLiteral("SetText"), font(9),
                                    TOEDocData::SetTextConnection)},
                              {}, QStringLiteral("pbSetText")),
                         QStringLiteral("dbSetText")));
    return l;
}

TLayout OEDocPickingSlipLayout()
{
    TLayout l = OEDocStandardLayout();
    retitle(l, kReportPickingSlip, QStringLiteral("Picking Slip"));
    // None of these columns uses the money format, so setColumns hides nothing on cut rows: each
    // cut shows its own location and quantity under its line.
    setColumns(l, {{QStringLiteral("Item"), QStringLiteral("ITEM"), {}, 1.15},
                   {QStringLiteral("Description"), QStringLiteral("Description"), {}, 0},
                   {QStringLiteral("Bin"), QStringLiteral("BinLoc"), {}, 0.9},
                   {QStringLiteral("Location"), QStringLiteral("CutLocation"), {}, 1.2},
                   {QStringLiteral("Quantity"), QStringLiteral("DisplayQuantity"), kQty, 0.9, TJustify::Right}});
    // Removes the money parts. Line notes, printed notes and terms remain for whoever picks the
    // goods.
    dropBands(l, {QStringLiteral("pbTotals"), QStringLiteral("dbPayments"), QStringLiteral("pbBalance")});
    return l;
}

// Shows cost, price and margin per line, using the PriceEx and ExtendEx fields where the invoice
// uses PriceInc and ExtendInc. OEDocCombinedCostLayout starts from this layout, so changes here
// carry over to it.
TLayout OEDocCostSheetLayout()
{
    TLayout l = OEDocStandardLayout();
    retitle(l, kReportCostSheet, QStringLiteral("Cost Sheet"));
    // The fixed widths sum to 5.2, which leaves w - 5.2 for Description.
    setColumns(l, {{QStringLiteral("Item"), QStringLiteral("ITEM"), {}, 1.1},
                   {QStringLiteral("Description"), QStringLiteral("Description"), {}, 0},
                   {QStringLiteral("Quantity"), QStringLiteral("DisplayQuantity"), kQty, 0.75, TJustify::Right},
                   {QStringLiteral("Cost"), QStringLiteral("DisplayCost"), kMoney, 0.85, TJustify::Right},
                   {QStringLiteral("Price"), QStringLiteral("PriceEx"), kMoney, 0.85, TJustify::Right},
                   {QStringLiteral("Amount"), QStringLiteral("ExtendEx"), kMoney, 0.95, TJustify::Right},
                   {QStringLiteral("Margin %"), QStringLiteral("Margin"), QStringLiteral("0.0"), 0.7,
                    TJustify::Right}});
    // The lines of a cost sheet are all its non-kit lines, without cut rows.
    l.bands[bandIndex(l, QStringLiteral("dbLines"))].connection = TOEDocData::LinesNoCutsConnection;
    // Totals and line notes stay; the terms band goes together with dbNotes, which controls it.
    dropBands(l, {QStringLiteral("dbPayments"), QStringLiteral("pbBalance"), QStringLiteral("dbNotes"),
                  QStringLiteral("pbNoteTerms")});
    return l;
}

TLayout OEDocRemittanceLayout()
{
    TLayout l = OEDocStandardLayout();
    retitle(l, kReportRemittance, QStringLiteral("Remittance Advice"));
    // Used for the heading alone, since dbLines is dropped next. The single open column gets the
    // full w, and its text is min(w, w - 0.05) - 0.1 = w - 0.15 wide.
    setColumns(l, {{QStringLiteral("Payments and charges"), {}, {}, 0}});
    // What remains after the headings is totals, payments, balance and the notes with their terms.
    dropBands(l, {QStringLiteral("dbLines"), QStringLiteral("dbLineNotes")});
    return l;
}

// Puts a level between document and lines: dbHeader controls dbMembers, and dbMembers controls
// dbLines. The column headings and line cells are those of the cost sheet.
TLayout OEDocCombinedCostLayout()
{
    TLayout l = OEDocCostSheetLayout();
    retitle(l, kReportCombinedCost, QStringLiteral("Combined Cost Sheet"));
    const double w = bodyWidth(l);
    // One block per member quote: its number, area and figures, then its lines.
    TLayoutBand member = Band(
        TBandKind::Data, 0.42,
        {Box(0, 0.04, w, 0.2, 0.01, QColor(245, 245, 245)),
         Text(0.05, 0.06, QStringLiteral("Quote"), font(8, true)),
         DataText(0.5, 0.06, 0.8, QStringLiteral("Member"), {}, font(9, true)),
         DataText(1.35, 0.06, 2.2, QStringLiteral("AreaDesc"), {}, font(9)),
         Text(3.6, 0.06, QStringLiteral("Cost"), font(8)),
         DataText(3.9, 0.06, 0.85, QStringLiteral("DisplayCost"), kMoney, font(9), TJustify::Right),
         Text(4.8, 0.06, QStringLiteral("Total"), font(8)),
         DataText(5.15, 0.06, 0.95, QStringLiteral("GrandTotal"), kMoney, font(9), TJustify::Right),
         Text(6.15, 0.06, QStringLiteral("Margin"), font(8)),
         DataText(6.6, 0.06, w - 6.65, QStringLiteral("Margin"), QStringLiteral("0.0"), font(9), TJustify::Right),
         Text(3.6, 0.24, QStringLiteral("Subtotal"), font(8)),
         DataText(4.1, 0.24, 0.65, QStringLiteral("SubTotal"), kMoney, font(8), TJustify::Right),
         Text(4.8, 0.24, QStringLiteral("GST"), font(8)),
         DataText(5.15, 0.24, 0.95, QStringLiteral("GST"), kMoney, font(8), TJustify::Right)},
        TOEDocData::QuoteGroupsConnection, QStringLiteral("dbMembers"));
    member.controller = QStringLiteral("dbHeader");
    // The header's NUMBER is compared with the member's Group. With a header number of 900, the
    // member rows whose Group is 900 print.
    member.masterKeys = QStringList{QStringLiteral("NUMBER")};
    member.detailKeys = QStringList{QStringLiteral("Group")};
    const int at = bandIndex(l, QStringLiteral("dbLines"));
    TLayoutBand &lines = l.bands[at];
    lines.controller = QStringLiteral("dbMembers");
    // The lines now follow the member quote instead of the document in the header: member 101
    // brings the lines with NUMBER 101 and its MemType as TYPE. With the old keys they would be
    // looked up under the group's own number.
    lines.masterKeys = QStringList{QStringLiteral("Member"), QStringLiteral("MemType")};
    lines.detailKeys = QStringList{QStringLiteral("NUMBER"), QStringLiteral("TYPE")};
    // Goes in at the old place of dbLines, so each member's block comes before its lines. `lines`
    // refers into the vector that this insert shifts and may reallocate, so its changes had to be
    // finished first and it must not be used afterwards.
    l.bands.insert(l.bands.begin() + at, member);
    dropBands(l, {QStringLiteral("dbLineNotes")});
    // The group's sums with its cost and margin.
    TLayoutBand &totals = l.bands[bandIndex(l, QStringLiteral("pbTotals"))];
    // pbTotals is looked up only after the insert and the drop, which both move bands. The added
    // items take the left side, from 0 to 2.0, clear of the sums that begin at 4.1.
    totals.height = 0.95;
    totals.items.push_back(Text(0, 0.1, QStringLiteral("Total cost"), font(9)));
    totals.items.push_back(DataText(0.9, 0.1, 1.1, QStringLiteral("DisplayCost"), kMoney, font(9), TJustify::Right));
    totals.items.push_back(Text(0, 0.28, QStringLiteral("Margin %"), font(9)));
    totals.items.push_back(DataText(0.9, 0.28, 1.1, QStringLiteral("Margin"), QStringLiteral("0.0"), font(9),
                                    TJustify::Right));
    return l;
}

// Lists a document's items with their purchase order details, followed by a second table of rolls.
// Both tables hang under dbHeader.
TLayout OEDocFileInfoLayout()
{
    TLayout l = OEDocStandardLayout();
    retitle(l, kReportFileInfo, QStringLiteral("File Information"));
    // The fixed widths add up to 5.6, leaving w - 5.6 for Description. The field names are those
    // of the file info data, so Item and Quantity differ from the ITEM and DisplayQuantity of the
    // order lines.
    setColumns(l, {{QStringLiteral("Item"), QStringLiteral("Item"), {}, 1.3},
                   {QStringLiteral("Description"), QStringLiteral("Description"), {}, 0},
                   {QStringLiteral("Quantity"), QStringLiteral("Quantity"), kQty, 0.7, TJustify::Right},
                   {QStringLiteral("Vendor"), QStringLiteral("Vendor"), {}, 1.4},
                   {QStringLiteral("Order"), QStringLiteral("PurchaseOrder"), {}, 0.7},
                   {QStringLiteral("Ordered"), QStringLiteral("PODate"), {}, 0.75},
                   {QStringLiteral("Due"), QStringLiteral("POReqdDate"), {}, 0.75}});
    const int at = bandIndex(l, QStringLiteral("dbLines"));
    // The band keeps its name, place and controller but reads other rows. Its NUMBER and TYPE keys
    // must be replaced with it, as these rows are matched by Number alone.
    l.bands[at].connection = TOEDocData::FileInfoItemsConnection;
    l.bands[at].masterKeys = QStringList{QStringLiteral("NUMBER")};
    l.bands[at].detailKeys = QStringList{QStringLiteral("Number")};
    // Leaves the page header, dbHeader, the group header and the item lines, so the roll bands can
    // simply be appended at the end.
    dropBands(l, {QStringLiteral("dbLineNotes"), QStringLiteral("pbTotals"), QStringLiteral("dbPayments"),
                  QStringLiteral("pbBalance"), QStringLiteral("dbNotes"), QStringLiteral("pbNoteTerms")});
    // The rolls the document's lines came from.
    const double w = bodyWidth(l);
    // A plain band under dbHeader, so the roll headings print per document and not per roll. These
    // headings are written by hand because setColumns only serves ghDocument and dbLines.
    l.bands.push_back(under(Band(TBandKind::Plain, 0.6,
                                 {Text(0, 0.1, QStringLiteral("Roll references"), font(10, true)),
                                  Box(0, 0.32, w, 0.25, 0.01, QColor(230, 230, 230)),
                                  Text(0.05, 0.37, QStringLiteral("Item"), font(8, true)),
                                  Text(1.35, 0.37, QStringLiteral("Description"), font(8, true)),
                                  Text(4.1, 0.37, QStringLiteral("Docket"), font(8, true)),
                                  Text(5.4, 0.37, QStringLiteral("Dye batch"), font(8, true))},
                                 {}, QStringLiteral("pbRollHeads")),
                            QStringLiteral("dbHeader")));
    // The cells start at the same x as the headings above (0.05, 1.35, 4.1 and 5.4); move them
    // together.
    TLayoutBand rolls = Band(TBandKind::Data, 0.2,
                             {DataText(0.05, 0, 1.25, QStringLiteral("Item"), {}, font(8)),
                              DataText(1.35, 0, 2.7, QStringLiteral("Description"), {}, font(9)),
                              DataText(4.1, 0, 1.25, QStringLiteral("DocketNo"), {}, font(9)),
                              DataText(5.4, 0, w - 5.45, QStringLiteral("DyeBatch"), {}, font(9))},
                             TOEDocData::FileInfoRollsConnection, QStringLiteral("dbRolls"));
    rolls.controller = QStringLiteral("dbHeader");
    rolls.masterKeys = QStringList{QStringLiteral("NUMBER")};
    rolls.detailKeys = QStringList{QStringLiteral("Number")};
    l.bands.push_back(rolls);
    return l;
}

// Each name given here is the one the builder passes on as the layout's own name, so the two must
// be kept equal.
static void declareOEDocLayouts(LayoutRegistry &r)
{
    r.add(kReportStandard, OEDocStandardLayout);
    r.add(kReportCustomInvoice, [] {
        // This entry takes a builder without arguments, so the choice is fixed here with every
        // column switched on.
        TCustomInvoiceChoice all;
        all.itemNo = all.description = all.unitOfMeasure = all.itemPrice = all.ordered = all.shipped = all.extended =
            true;
        return OEDocCustomInvoiceLayout(all);
    });
    r.add(kReportSetText, OEDocSetTextLayout);
    r.add(kReportPickingSlip, OEDocPickingSlipLayout);
    r.add(kReportCostSheet, OEDocCostSheetLayout);
    r.add(kReportRemittance, OEDocRemittanceLayout);
    r.add(kReportCombinedCost, OEDocCombinedCostLayout);
    r.add(kReportFileInfo, OEDocFileInfoLayout);
}

ZARN_REGISTER_LAYOUTS(declareOEDocLayouts)

void EnsureOEDocLayouts()
{
    // The standard layout stands for the whole set, because declareOEDocLayouts adds all of them
    // together. Once it is registered, further calls change nothing.
    if (!LayoutRegistry::instance().has(kReportStandard))
        declareOEDocLayouts(LayoutRegistry::instance());
}

} // namespace zarn::orders

// The quote letter's merge: the header and footer fields, the text blocks,
// the item tables with each document's totals and the summary, then the
// template's own bookmarks taken out. Every bookmark filled is marked again
// under its name plus the document's suffix so that a remerge finds what it
// wrote; a tender letter leaves no such marks.

#include "LetterText.h"
#include "WordFill.h"
#include "zarn/base/KvoUtil.h"
#include "zarn/base/TblSys.h"
#include "zarn/cm/QuoteWord.h"
#include "zarn/common/Messages.h"
#include "zarn/db/DataSet.h"

#include <zarn/docx/WordHelper.h>

#include <QLocale>

namespace zarn::cm::letters {

namespace {

// Works on the raw integer, which holds ten-thousandths. The added 50 takes the sign of the
// percentage, so halves round away from zero. 5 percent is raw 50000, which gives 50050 / 100 =
// 500, or 0.0500; 12.3456 percent gives 123506 / 100 = 1235, or 0.1235.
Money percentOf(Money percent)
{
    // The percentage to four decimals, divided by 100 and kept to four.
    return Money::fromRaw((percent.rounded(4).raw() + (percent.raw() >= 0 ? 50 : -50)) / 100);
}

QString qtyText(Money qty)
{
    TdmSys *dm = dmSys();
    // The display format comes from the system settings; with no settings object the fixed
    // two-decimal format stands in.
    const QString format = dm ? dm->GetQtyDisplayFormat() : s(",0.00");
    return db::formatValue(db::FieldType::Money, QVariant::fromValue(qty), format);
}

QString dateText(const QDate &d)
{
    // An invalid date prints as empty text instead of going through the formatter.
    return d.isValid() ? db::formatValue(db::FieldType::Date, d, QString()) : QString();
}

// One column of the item table: its width, and whether its heading and cells are aligned right.
struct Column {
    double width;
    bool right;
};
// The order here is tied to the headings in addItemTable, the switch in fillItemRow and the flags
// in o_.Columns. Moving a column means changing all of them together; index 4 is also tested for
// the RRP lines under each table.
constexpr Column kColumns[7] = {{90, true}, {160, false}, {40, true}, {45, false}, {60, true}, {60, true}, {70, true}};

} // namespace

TQuoteLetterMerge::TQuoteLetterMerge(TdmQuoteWord &dm, docx::Document &doc, const TQuoteLetterOptions &options)
    : dm_(dm), doc_(doc), o_(options)
{
}

// Document kind plus trimmed number. The same text is used to write a mark and to find it on a
// remerge, so changing how it is built leaves the marks in existing letters unfound.
QString TQuoteLetterMerge::Suffix() const
{
    return sDocType(o_.Kind) + o_.DocNumber.trimmed();
}

// A first merge searches for the template's plain name, a remerge for the suffixed mark that the
// earlier merge left.
QString TQuoteLetterMerge::lookup(const QString &name) const
{
    return o_.Remerge ? name + Suffix() : name;
}

QString TQuoteLetterMerge::money(Money m) const
{
    return MoneyTextOf(m);
}

// Puts the default locale's currency symbol and a space before the amount, or gives the bare
// amount when the locale has no symbol. The item table's cells use MoneyText directly and so carry
// no symbol.
QString TQuoteLetterMerge::MoneyTextOf(Money m)
{
    const QString symbol = QLocale().currencySymbol();
    return symbol.isEmpty() ? MoneyText(m) : symbol + s(" ") + MoneyText(m);
}

void TQuoteLetterMerge::type(const QString &text)
{
    doc_.selection().TypeText(text);
}

void TQuoteLetterMerge::bold(bool on)
{
    doc_.selection().SetBold(on);
}

void TQuoteLetterMerge::paragraph()
{
    doc_.selection().TypeParagraph();
}

// The data must be open before anything is merged. A quote group reads its member documents, any
// other kind reads the single document named in the options.
TQuoteMergeTotals TQuoteLetterMerge::Run()
{
    if (o_.Kind == dtQuoteGroup)
        dm_.OpenMemberData(o_.CustID, o_.Members);
    else
        dm_.OpenDocumentData(o_.DocNumber, o_.CustID, o_.Kind);
    InsertHeaderLogo();
    MergeDocument();
    return totals_;
}

// A bookmark the letter does not have is skipped without error, so callers can offer each field
// and let the template decide which ones appear.
void TQuoteLetterMerge::FillBookmark(const QString &name, const QString &text, bool isBold)
{
    if (!doc_.SelectBookmark(lookup(name)))
        return;
    docx::Selection &sel = doc_.selection();
    // The start is noted before typing because typing moves the selection to the end of the new
    // text.
    const int start = sel.Start();
    if (isBold)
        bold(true);
    type(text.trimmed());
    if (isBold)
        bold(false);
    // Stretches the selection back over what was typed, so the new bookmark covers the whole text
    // and a remerge replaces all of it.
    sel.SetStart(start);
    if (!o_.Tender)
        doc_.AddBookmark(name + Suffix());
}

// Lets a template show the same value in up to five places, as name_1 to name_5; numbers that are
// absent are passed over by FillBookmark.
void TQuoteLetterMerge::fillNumbered(const QString &name, const QString &text)
{
    for (int i = 1; i <= 5; ++i)
        FillBookmark(s("%1_%2").arg(name).arg(i), text, false);
}

// Takes the name exactly as given, so the caller decides whether lookup() is applied. On success
// start holds the position that markBlock needs later; on failure it is left as it was.
bool TQuoteLetterMerge::selectBlock(const QString &name, int &start)
{
    if (!doc_.SelectBookmark(name))
        return false;
    start = doc_.selection().Start();
    return true;
}

// The counterpart of selectBlock: extends the selection from the current end back to start and
// marks it under the suffixed name. It must follow the last text typed into the block, with no
// other selection made in between.
void TQuoteLetterMerge::markBlock(const QString &name, int start)
{
    doc_.selection().SetStart(start);
    if (!o_.Tender)
        doc_.AddBookmark(name + Suffix());
}

// The order matters. The items come before the fields and footer because those print totals that
// the item pass adds up, and the template bookmarks go last because the steps before still search
// for them.
void TQuoteLetterMerge::MergeDocument()
{
    // The item pass adds to these totals, so they start from zero for each merge.
    totals_ = {};
    dm_.SetRow(0);
    fillHeader();
    totals_.GrandTotal = BuildItemsAndSummary();
    fillFields();
    fillExtraText();
    fillNotesBlock(s("PrintNotes"), s("DocDesc"));
    fillNotesBlock(s("SetText"), s("SetText"));
    fillUpgrades();
    fillFooter(totals_.GrandTotal);
    fillProducts();
    fillFullAddress();
    // Leaves the cursor at the top of the letter, or at the first address line if there is no top
    // bookmark. It runs before the removal below, which deletes both names.
    if (!doc_.SelectBookmark(s("top")))
        doc_.SelectBookmark(s("header_addr_1"));
    RemoveTemplateBookmarks();
}

void TQuoteLetterMerge::fillHeader()
{
    if (!dm_.IsOpen())
        return;
    // The header shows the first document, which for a group is the member with the lowest number
    // in the query's order.
    dm_.SetRow(0);
    const TQuoteWordDoc &d = dm_.Current();
    const TQuoteWordCustomer &c = dm_.Customer();
    for (int i = 0; i < 6; ++i)
        FillBookmark(s("Header_addr_%1").arg(i + 1), d.ShipTo[i]);
    FillBookmark(s("Header_billto_1"), c.Company);
    FillBookmark(s("Header_billto_2"), c.Addr1);
    FillBookmark(s("Header_billto_3"), c.Addr2);
    FillBookmark(s("Header_billto_4"), c.City);
    FillBookmark(s("Header_Quote"), d.Number);
    FillBookmark(s("Header_Phone"), c.Phone);
    FillBookmark(s("Header_Name"), c.DSP_Name);
    fillNumbered(s("Header_Name"), c.DSP_Name);
}

void TQuoteLetterMerge::fillFields()
{
    if (!dm_.IsOpen())
        return;
    // The item pass left the rows on the last document.
    dm_.SetRow(dm_.RowCount() - 1);
    const TQuoteWordDoc &d = dm_.Current();
    const TQuoteWordCustomer &c = dm_.Customer();
    // The salesperson is looked up from the current row, so the row has to be set before this
    // call.
    const TQuoteWordSalesPerson p = dm_.SalesPerson();
    FillBookmark(s("Salesperson"), d.SalesMan);
    fillNumbered(s("FirstName"), c.FirstName);
    fillNumbered(s("LastName"), c.Company);
    fillNumbered(s("CustID"), c.ID);
    fillNumbered(s("CreateDate"), dateText(d.Date));
    fillNumbered(s("ReqDate"), dateText(d.ReqdDate));
    fillNumbered(s("Status"), d.StatusDesc);
    fillNumbered(s("JobNumber"), d.JobNo);
    fillNumbered(s("JobName"), d.JobDesc);
    fillNumbered(s("TotalEx"), money(totals_.TotalEx));
    // Tax is added to the sum without tax, so this figure does not depend on whether the letter's
    // tables show prices with or without tax.
    fillNumbered(s("TotalInc"), money(totals_.TotalEx + totals_.TaxTotal));
    fillNumbered(s("GST"), money(totals_.TaxTotal));
    fillNumbered(s("TITLE"), c.Title);
    fillNumbered(s("DOCNO"), o_.DocNumber);
    fillNumbered(s("SALES_EXT"), p.Extension);
    fillNumbered(s("SALES_EMAIL"), p.Email);
    fillNumbered(s("CUST_STATE"), c.State);
    fillNumbered(s("CUST_AREA"), c.Zip);
    fillNumbered(s("CUST_CITY"), c.City);
    fillNumbered(s("CUST_CONTACT"), c.Contact);
    fillNumbered(s("CUST_FAX"), c.Fax);
    fillNumbered(s("CUST_ALTPHONE"), c.AltPhone);
    fillNumbered(s("CUST_PHONEW"), c.PhoneW);
    fillNumbered(s("CUST_EMAIL"), c.Email);
    fillNumbered(s("CUST_ZIPCODE"), c.ZipCode);
    fillNumbered(s("DocType"), GetDocName(o_.Kind));
    // The copy text is placed when its page is shown and the text is not blank; otherwise the
    // bookmark is left to the notes block that follows.
    if (o_.CopyPageShown && !o_.CopyText.trimmed().isEmpty())
        FillBookmark(s("SETTEXT"), o_.CopyText);
    const QString terms = dm_.GetTerms(o_.DocNumber, o_.Kind);
    // Blank terms are not typed, so whatever the template has at this bookmark stays. The plain
    // Terms field below is filled even when empty.
    if (!terms.trimmed().isEmpty())
        FillBookmark(s("Terms_Full"), terms);
    FillBookmark(s("Terms"), d.Terms);
}

void TQuoteLetterMerge::fillFooter(Money grandTotal)
{
    if (!dm_.IsOpen())
        return;
    // A letter with a notes or set text block takes its footer from the first document, any other
    // letter from the last. The test must run before the template bookmarks are removed.
    const bool first = doc_.BookmarkExists(lookup(s("PrintNotes"))) || doc_.BookmarkExists(lookup(s("SetText")));
    dm_.SetRow(first ? 0 : dm_.RowCount() - 1);
    const TQuoteWordDoc &d = dm_.Current();
    const TQuoteWordCustomer &c = dm_.Customer();
    for (int i = 0; i < 6; ++i)
        FillBookmark(s("Footer_addr_%1").arg(i + 1), d.ShipTo[i]);
    FillBookmark(s("Footer_Quote"), d.Number);
    FillBookmark(s("Footer_Phone"), c.Phone);
    FillBookmark(s("Footer_sales"), d.SalesMan);
    FillBookmark(s("Footer_Title"), dm_.SalesPerson().Title);
    FillBookmark(s("Footer_Total"), money(grandTotal), true);
    // The deposit is a share of the grand total that the item pass returned, with or without tax
    // as that pass chose. At 20 percent of 1,100.00 the rate is 0.2000 and the deposit 220.00.
    if (o_.DepositRequired)
        FillBookmark(s("Footer_deposit"), money(MoneyTimes(grandTotal, percentOf(o_.DepositPercent))), true);
}

void TQuoteLetterMerge::fillExtraText()
{
    if (o_.ExtraTextIDs.isEmpty())
        return;
    int start = 0;
    if (!selectBlock(lookup(s("ExtraText")), start))
        return;
    bool typed = false;
    for (int id : o_.ExtraTextIDs) {
        const QVariant text = dm_.Connection()->scalar(s("SELECT ExtraText FROM QuoteMergeExtra WHERE ID = :ID"), {{s("ID"), id}});
        // An ID with no row or with a null text is skipped and leaves no blank paragraph behind.
        if (!text.isValid() || text.isNull())
            continue;
        // The break goes before each text but the first, so there is none at either end of the
        // block.
        if (typed)
            paragraph();
        type(text.toString().trimmed());
        typed = true;
    }
    markBlock(s("ExtraText"), start);
}

// Serves both the description and the set text block; column decides which getter is used. The
// document's own note comes first, then for a group each member's note, each under a bold heading
// with the document's name and number.
void TQuoteLetterMerge::fillNotesBlock(const QString &block, const QString &column)
{
    int start = 0;
    if (!selectBlock(lookup(block), start))
        return;
    // Any column other than DocDesc reads the set text.
    const auto notesOf = [&](const QString &number, TDocType kind) {
        return column == s("DocDesc") ? dm_.GetDocDesc(number, kind) : dm_.GetSetText(number, kind);
    };
    bool typed = false;
    const QString own = notesOf(o_.DocNumber, o_.Kind);
    if (!own.isEmpty()) {
        bold(true);
        type(GetDocName(o_.Kind) + s(" : ") + o_.DocNumber.trimmed() + s(" - "));
        bold(false);
        type(own);
        typed = true;
    }
    if (o_.Kind == dtQuoteGroup) {
        for (int i = 0; i < dm_.RowCount(); ++i) {
            // Reads the member straight from the list, so the current row does not move during the
            // loop.
            const TQuoteWordDoc &m = dm_.Rows()[size_t(i)];
            const QString notes = notesOf(m.Number, GetDocType(m.Type));
            if (notes.isEmpty())
                continue;
            if (typed)
                paragraph();
            bold(true);
            type(GetDocName(m.Type) + s(" : ") + m.Number.trimmed() + s(" - "));
            bold(false);
            type(notes);
            typed = true;
        }
        dm_.SetRow(0);
    }
    markBlock(block, start);
}

void TQuoteLetterMerge::fillUpgrades()
{
    int start = 0;
    // Found under its plain name also when remerging.
    if (!selectBlock(s("Upgrades"), start))
        return;
    for (int i = 0; i < o_.Upgrades.size(); ++i) {
        const orders::TQuoteUpgradeRec &u = o_.Upgrades.at(i);
        type(s("To replace ") + u.ItemReplaced.trimmed() + s(" with "));
        // The wording carries the sign and the amount is printed positive: a difference of -150
        // reads as subtract 150. A difference of zero counts as add.
        if (u.PriceDifference >= Money())
            type(u.ReplacementItem.trimmed() + s(", add") + s("\t") + MoneyText(u.PriceDifference));
        else
            type(u.ReplacementItem.trimmed() + s(", subtract") + s("\t") + MoneyText(-u.PriceDifference));
        if (!u.Notes.trimmed().isEmpty()) {
            paragraph();
            type(u.Notes.trimmed());
        }
        // Separates the upgrades without leaving an empty paragraph after the last one.
        if (i + 1 < o_.Upgrades.size())
            paragraph();
    }
    markBlock(s("Upgrades"), start);
}

// A group lists its products per member in a block of its own. For a single document an empty list
// is not typed, so the template's text at that bookmark remains.
void TQuoteLetterMerge::fillProducts()
{
    if (o_.Kind == dtQuoteGroup) {
        fillGroupProducts();
        return;
    }
    QString main, secondary;
    dm_.GetProducts(main, secondary);
    if (!main.isEmpty())
        FillBookmark(s("MainProduct"), main);
    if (!secondary.isEmpty())
        FillBookmark(s("SecondaryProduct"), secondary);
}

void TQuoteLetterMerge::fillGroupProducts()
{
    int start = 0;
    if (!selectBlock(lookup(s("QGProducts")), start))
        return;
    for (int i = 0; i < dm_.RowCount(); ++i) {
        // GetProducts works on the current row, so each member has to be made current first. The
        // loop leaves the last member current.
        dm_.SetRow(i);
        const TQuoteWordDoc &m = dm_.Current();
        QString main, secondary;
        dm_.GetProducts(main, secondary);
        // A member without main or secondary products gets no heading either.
        if (main.isEmpty() && secondary.isEmpty())
            continue;
        bold(true);
        type(GetDocName(m.Type) + s(" : ") + m.Number.trimmed() + s(" - ") + m.AreaDesc);
        bold(false);
        // A vertical tab is a line break within the paragraph in Word, which keeps the heading and
        // its sentence together.
        type(s("\v"));
        // With both kinds of product the sentence names the two; with one kind it takes whichever
        // is not empty.
        if (!main.isEmpty() && !secondary.isEmpty())
            type(s("To supply and install %1 on %2.").arg(main, secondary));
        else
            type(s("To supply and install %1.").arg(main.isEmpty() ? secondary : main));
        paragraph();
    }
    markBlock(s("QGProducts"), start);
}

void TQuoteLetterMerge::fillFullAddress()
{
    const TQuoteWordCustomer &c = dm_.Customer();
    QStringList parts;
    // Blank parts are dropped so that the address has no empty lines. Zip and ZipCode share one
    // line, and trimming removes the joining space when either is missing.
    for (const QString &p : {c.DSP_Name, c.Addr1, c.Addr2, c.City, c.Zip + s(" ") + c.ZipCode})
        if (!p.trimmed().isEmpty())
            parts << p.trimmed();
    const QString text = parts.join(s("\v"));
    int start = 0;
    if (!selectBlock(lookup(s("FullAddress")), start))
        return;
    if (!text.isEmpty())
        type(text);
    markBlock(s("FullAddress"), start);
}

void TQuoteLetterMerge::InsertHeaderLogo()
{
    if (o_.UseHeaderLogo && !o_.HeaderLogo.trimmed().isEmpty())
        doc_.AddFirstPageHeaderPicture(o_.HeaderLogo);
}

// Documents of a group are told apart by their area, so the title ends with the area there and
// with the job description elsewhere. The same title heads the item table and the document's
// summary line.
QString TQuoteLetterMerge::title(const TQuoteWordDoc &d) const
{
    const bool area = o_.Kind == dtQuoteGroup || o_.Kind == dtGroupQuote;
    return GetDocName(d.Type) + s(" # ") + d.Number.trimmed() + s(" - ") + (area ? d.AreaDesc : d.JobDesc);
}

void TQuoteLetterMerge::addItemTable(const TQuoteWordDoc &d)
{
    // Seven columns and two rows: the headings and the first item. Further rows come from
    // fillItemRow stepping past the end of a row.
    docx::Table table = doc_.AddTable(7, 2);
    table.SetLeftIndent(-40);
    table.SetBordersEnabled(false);
    for (int c = 0; c < 7; ++c)
        table.SetColumnWidth(c + 1, kColumns[c].width);
    const QString headings[7] = {s("Item"),
                                 s("Description"),
                                 s("Qty"),
                                 s("U of M"),
                                 d.TaxIncl ? s("RRP (Inc)") : s("RRP (Ex)"),
                                 d.TaxIncl ? s("Price (Inc)") : s("Price (Ex)"),
                                 s("Extended")};
    docx::Selection &sel = doc_.selection();
    bold(true);
    for (int c = 0; c < 7; ++c) {
        if (kColumns[c].right)
            sel.SetAlignment(docx::Alignment::Right);
        // A column switched off keeps its width and its cell, just without text, so the cell steps
        // stay the same whatever is shown.
        if (o_.Columns[c])
            type(headings[c]);
        if (c < 6)
            sel.NextCell();
    }
    bold(false);
    // Moves from the last heading to the first cell of the item row, where fillItemRow expects the
    // cursor.
    sel.NextCell();
}

// Expects the cursor in the row's first cell. Without the last flag, the step after the seventh
// cell would begin a row that no item fills.
void TQuoteLetterMerge::fillItemRow(const TQuoteWordLine &l, bool last)
{
    docx::Selection &sel = doc_.selection();
    for (int c = 0; c < 7; ++c) {
        if (o_.Columns[c]) {
            switch (c) {
            case 0: type(l.Item); break;
            case 1:
                type((o_.AliasNames ? l.AliasLDesc : l.Desc).trimmed());
                // Notes go into the description cell as a paragraph of their own below the text.
                if (!l.Notes.trimmed().isEmpty())
                    type(s("\r") + l.Notes.trimmed());
                break;
            case 2: type(qtyText(l.DSP_Qty)); break;
            case 3: type(l.DspUnitOfM.trimmed()); break;
            case 4: type(MoneyText(l.DSP_RRP)); break;
            case 5: type(MoneyText(l.DSP_Price)); break;
            default: type(MoneyText(l.DSP_Extend)); break;
            }
        }
        if (kColumns[c].right)
            sel.SetAlignment(docx::Alignment::Right);
        if (c < 6)
            sel.NextCell();
    }
    if (!last)
        sel.NextCell();
}

// One pass over the documents types the tables, if wanted, and gathers the sums and summary lines;
// the summary is then typed from those. Sums are gathered even when no table is printed, because
// the summary and the total fields need them.
Money TQuoteLetterMerge::BuildItemsAndSummary()
{
    docx::Selection &sel = doc_.selection();
    const auto has = [&](const char *name) { return doc_.BookmarkExists(lookup(s(name))); };
    // Looks for the plain and the suffixed name whether or not this is a remerge, so the choice of
    // prices without tax carries over from the first merge.
    const auto hasEither = [&](const char *name) {
        return doc_.BookmarkExists(s(name)) || doc_.BookmarkExists(s(name) + Suffix());
    };
    const bool itemised = o_.Type == TQuoteLetterType::Itemised || o_.Type == TQuoteLetterType::ItemisedNoSummary;
    // Tables need both a letter type that lists items and a bookmark to put them at.
    const bool itemsWanted = (has("ITEMS") || has("Items_Ex")) && itemised;
    bool exMode = hasEither("Items_Ex") || hasEither("Summary_Ex");
    bool begun = false;
    int start = 0;
    Money grand, tax, rrpTotal;
    QStringList summary;
    const Money rate = percentOf(o_.PromptPercent);
    // The reduction is rounded to cents before it is taken off: 1,000.00 at 5 percent loses 50.00
    // and gives 950.00.
    const auto prompt = [&](Money a) { return a - RoundTo2DP(MoneyTimes(a, rate)); };
    const bool member = o_.PromptPayment == TPromptPayment::Member;

    for (int i = 0; i < dm_.RowCount(); ++i) {
        dm_.SetRow(i);
        const TQuoteWordDoc &d = dm_.Current();
        const QString docTitle = title(d);
        Money docRrp;
        if (itemsWanted) {
            // The bookmark is selected for the first document alone. Later documents go on from
            // where the cursor stands, and start keeps the beginning of the whole block.
            if (!begun) {
                if (!doc_.SelectBookmark(lookup(s("ITEMS"))))
                    doc_.SelectBookmark(lookup(s("Items_Ex")));
                start = sel.Start();
                sel.ClearTabStops();
                begun = true;
            }
            bold(true);
            type(docTitle);
            paragraph();
            bold(false);
            addItemTable(d);
        }
        for (size_t j = 0; j < d.lines.size(); ++j) {
            const TQuoteWordLine &l = d.lines[j];
            // Summed at the printed quantity and the printed RRP, so the RRP total agrees with the
            // rows above it.
            docRrp += MoneyTimes(l.DSP_Qty, l.DSP_RRP);
            if (itemsWanted)
                fillItemRow(l, j + 1 == d.lines.size());
        }

        // The document's totals.
        Money ex = d.SubTotal, inc = d.SubTotal + d.FedTax;
        if (d.TaxIncl) {
            ex = RoundTo2DP(ex);
            inc = RoundTo2DP(inc);
        }
        // In ex mode the grand total holds no tax and the summary adds it at the end; otherwise
        // the tax is already inside and is reported as content.
        grand += exMode ? ex : inc;
        tax += d.FedTax;
        rrpTotal += docRrp;
        totals_.TotalEx += ex;
        totals_.TaxTotal += d.FedTax;
        const Money shown = exMode ? ex : inc;
        QString line = docTitle + s("\t") + money(shown);
        if (member)
            line += s("\t") + money(prompt(shown));
        summary << line;
        if (itemsWanted) {
            // Leaves the table and makes room below it, so that the totals are typed into a plain
            // paragraph and not into the last cell.
            sel.MoveParagraphs(1);
            sel.AddParagraph();
            sel.MoveParagraphs(1);
            sel.AddParagraph();
            sel.MoveParagraphs(-1);
            // Each totals line starts with a tab: the label ends at 405 and the amount at 475,
            // both aligned right.
            sel.AddTabStop(405, docx::TabAlignment::Right);
            sel.AddTabStop(475, docx::TabAlignment::Right);
            if (o_.Columns[4]) {
                type(s("\tRRP Total") + s("\t") + money(docRrp));
                paragraph();
                // The RRP contains tax exactly when the document is tax inclusive, so the amount
                // set against it is picked the same way. Sold at 100.00 against an RRP of 120.00,
                // the line shows -20.00.
                type(s("\tDiscount") + s("\t") + money((d.TaxIncl ? inc : ex) - docRrp));
                paragraph();
            }
            // A tax inclusive document shows no subtotal unless the letter is in ex mode, where
            // the subtotal is the closing figure and therefore bold.
            if (!d.TaxIncl || exMode) {
                if (exMode)
                    bold(true);
                type(s("\tSub Total") + s("\t") + money(ex));
                bold(false);
                paragraph();
            }
            if (!exMode) {
                if (!d.TaxIncl) {
                    type(s("\tGST") + s("\t") + money(d.FedTax));
                    paragraph();
                }
                bold(true);
                type(s("\tTotal") + s("\t") + money(inc));
                if (d.TaxIncl) {
                    paragraph();
                    bold(false);
                    type(s("\tGST content of") + s("\t") + money(d.FedTax));
                    // Turned on again for the prompt payment line that may follow the plain GST
                    // line.
                    bold(true);
                }
            }
            if (member) {
                paragraph();
                type(s("\tPrompt Payment") + s("\t") + money(prompt(shown)));
            }
            // Steps past the totals so that the next document's title, or the summary, starts
            // after them.
            sel.MoveParagraphs(1);
            bold(false);
        }
    }

    // The summary.
    bool itemsPresent = has("ITEMS") || has("Items_Ex");
    bool summaryPresent = has("Summary") || has("Summary_Ex");
    // Clearing both flags skips the whole summary, including the RRP and RRPDiscount fields filled
    // at its end.
    if (o_.Type == TQuoteLetterType::ItemisedNoSummary)
        itemsPresent = summaryPresent = false;
    // With a separate summary the tables are marked here, before the selection moves there and
    // start is overwritten.
    if (begun && summaryPresent) {
        sel.SetStart(start);
        if (!o_.Tender)
            doc_.AddBookmark((doc_.BookmarkExists(s("Items_Ex")) ? s("Items_Ex") : s("Items")) + Suffix());
    }
    QString block = doc_.BookmarkExists(s("Items_Ex")) ? s("Items_Ex") : s("Items");
    if (itemsPresent || summaryPresent) {
        bool placed = true;
        // A summary bookmark is preferred. The item bookmarks serve as the place for the summary
        // when no table was typed, since otherwise the summary would land on the tables.
        if (doc_.SelectBookmark(lookup(s("Summary")))) {
            exMode = false;
            block = s("Summary");
        } else if (doc_.SelectBookmark(lookup(s("Summary_Ex")))) {
            exMode = true;
            block = s("Summary_Ex");
        } else if (!begun && doc_.SelectBookmark(lookup(s("Items")))) {
            exMode = false;
            block = s("Items");
        } else if (!begun && doc_.SelectBookmark(lookup(s("Items_Ex")))) {
            exMode = true;
            block = s("Items_Ex");
        } else {
            // With no place of its own the summary follows the tables directly. start still points
            // at the first table's title, so the mark set at the end covers tables and summary
            // together.
            placed = false;
        }
        if (placed) {
            // A placeholder goes when no table stands before it; a remerge
            // clears the summary it wrote before, so that it is typed over
            // rather than repeated.
            if (!begun || o_.Remerge)
                sel.ClearText();
            start = sel.Start();
        }
        if (member)
            sel.AddTabStop(405, docx::TabAlignment::Right);
        sel.AddTabStop(475, docx::TabAlignment::Right);
        sel.AddParagraph();
        sel.MoveParagraphs(1);
        bold(true);
        type(s("Totals"));
        if (member)
            type(s("\tTotal\tPrompt Pay"));
        paragraph();
        bold(false);
        // The heading line has plain tabs; the document lines below get dots leading to their
        // amounts.
        sel.ClearTabStops();
        if (member)
            sel.AddTabStop(405, docx::TabAlignment::Right, docx::TabLeader::Dots);
        sel.AddTabStop(475, docx::TabAlignment::Right, docx::TabLeader::Dots);
        for (int i = 0; i < summary.size(); ++i) {
            if (i > 0)
                paragraph();
            type(summary.at(i));
        }
        sel.AddParagraph();
        sel.AddParagraph();
        sel.MoveParagraphs(1);
        // Prompt payment per member prints two amounts in a line, at 405 and 475, so the label
        // needs a stop further left.
        if (member)
            sel.AddTabStop(252, docx::TabAlignment::Right);
        sel.AddTabStop(405, docx::TabAlignment::Right);
        sel.AddTabStop(475, docx::TabAlignment::Right);
        bold(true);
        // Taken once on the grand total and not added up from the lines. With no prompt payment it
        // is zero and is not printed.
        const Money promptPrice =
            o_.PromptPayment == TPromptPayment::None ? Money() : prompt(grand);
        if (member) {
            if (exMode) {
                type(s("\tSubtotals\t") + money(grand) + s("\t") + money(promptPrice));
                paragraph();
                bold(false);
                type(s("\tGST\t") + money(tax));
                paragraph();
                bold(true);
                // In ex mode grand is still without tax, so the tax is added for the closing
                // figure.
                type(s("\tGrand Totals (Including GST)\t") + money(grand + tax));
            } else {
                type(s("\tGrand Totals\t") + money(grand) + s("\t") + money(promptPrice));
                paragraph();
                bold(false);
                type(s("\tGST Content of\t") + money(tax));
            }
        } else {
            if (exMode) {
                type(s("\tSubtotal\t") + money(grand));
                paragraph();
                bold(false);
                type(s("\tGST\t") + money(tax));
                paragraph();
                bold(true);
                type(s("\tGrand Total (Including GST)\t") + money(grand + tax));
            } else {
                type(s("\tGrand Total\t") + money(grand));
                paragraph();
                bold(false);
                type(s("\tGST Content of\t") + money(tax));
            }
        }
        bold(true);
        paragraph();
        // This setting gives one reduced price for the whole letter, below the totals, in place of
        // a column per document.
        if (o_.PromptPayment == TPromptPayment::Total) {
            paragraph();
            type(s("\tPrompt Payment Price") + s("\t") + money(promptPrice));
        }
        bold(false);
        paragraph();
        sel.SetStart(start);
        if (!o_.Tender)
            doc_.AddBookmark(block + Suffix());
        FillBookmark(s("RRP"), MoneyText(rrpTotal));
        // The last document's tax setting is taken for the whole letter.
        const bool taxIncl = dm_.IsOpen() && dm_.Rows().back().TaxIncl;
        Money discount;
        // Brings the total to the same tax basis as the RRP before comparing. RRP with tax against
        // a total without it adds the tax; equal bases are subtracted directly; RRP without tax
        // against a total with it takes the tax off. For the last case 110.00 with tax 10.00 and
        // RRP 120.00 gives 110 - 10 - 120 = -20.00.
        if (taxIncl && exMode)
            discount = grand + tax - rrpTotal;
        else if (taxIncl != exMode)
            discount = grand - rrpTotal;
        else
            discount = grand - tax - rrpTotal;
        FillBookmark(s("RRPDiscount"), MoneyText(discount));
    }
    return grand;
}

// Lists the plain names and deletes those present. The suffixed marks are not in the list, so they
// stay for a later remerge. A new field that fills a template bookmark needs its name added here.
void TQuoteLetterMerge::RemoveTemplateBookmarks()
{
    QStringList names;
    const auto range = [&](const char *stem, int from, int to) {
        for (int i = from; i <= to; ++i)
            names << s("%1%2").arg(s(stem)).arg(i);
    };
    // The temporary byte array lives until the call to range ends, and range copies the stem into
    // each name, so the pointer does not outlast it.
    const auto copies = [&](const char *stem) { range((QByteArray(stem) + "_").constData(), 1, 5); };
    const auto one = [&](const char *name) { names << s(name); };
    range("Header_addr_", 1, 6);
    range("Header_billto_", 1, 4);
    one("Header_Quote");
    one("Header_Phone");
    one("Header_Name");
    range("Header_Name_", 2, 5);
    for (const char *c : {"FirstName", "LastName", "CustID", "CreateDate", "ReqDate", "Status"})
        copies(c);
    range("Footer_addr_", 1, 6);
    for (const char *n : {"Footer_Quote", "Footer_Phone", "Footer_sales", "Footer_Title", "Footer_Total", "Footer_deposit",
                          "Salesperson", "items", "Summary", "items_Ex", "Summary_Ex", "PrintNotes", "SetText", "top"})
        one(n);
    for (const char *c : {"JobNumber", "JobName", "TotalEx", "TotalInc", "GST"})
        copies(c);
    one("Upgrades");
    copies("TITLE");
    copies("DOCNO");
    one("SETTEXT");
    one("MainProduct");
    one("SecondaryProduct");
    for (const char *c : {"SALES_EXT", "SALES_EMAIL", "CUST_STATE", "CUST_AREA", "CUST_CONTACT", "CUST_FAX", "CUST_ALTPHONE",
                          "CUST_PHONEW", "CUST_EMAIL", "CUST_ZIPCODE"})
        copies(c);
    for (const char *n : {"RRPDiscount", "RRP", "ExtraText", "QGProducts", "FullAddress", "Terms", "Terms_Full"})
        one(n);
    copies("DocType");
    for (const QString &n : names)
        if (doc_.BookmarkExists(n))
            doc_.DeleteBookmark(n);
}

TQuoteMergeTotals MakeQuoteLetter(db::ConnectionPtr con, const QString &templatePath, const QString &savePath,
                                  const TQuoteLetterOptions &options)
{
    docx::WordApplication word;
    docx::TWordHelper helper(word);
    docx::Document &doc = helper.NewDocument(templatePath);
    TdmQuoteWord dm(std::move(con));
    // The merge works on dm and doc without owning them, so both must live until Run has returned.
    TQuoteLetterMerge merge(dm, doc, options);
    const TQuoteMergeTotals totals = merge.Run();
    helper.SaveDocumentAs(doc, savePath, 12);
    return totals;
}

} // namespace zarn::cm::letters

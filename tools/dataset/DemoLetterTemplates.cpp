/*
 * Writes the shop's letter templates as Word files and records their paths in MACROS. Letter text
 * is given as plain lines with bookmarks in braces; paragraph() turns a line into
 * WordprocessingML, body() joins lines, and itemTable() adds a table for letters that list several
 * rows. Two letters update rows that MACROS already has, matched by description, and five more
 * insert their own. The folders are made first, since the files are written into them.
 */
#include "DemoLetterTemplates.h"

#include <zarn/docx/TemplateMaker.h>

#include <QDir>

namespace zarn::tools {

namespace {

// Reads the literal as UTF-8, for letter text, markup and SQL alike.
QString s(const char *text)
{
    return QString::fromUtf8(text);
}

// A paragraph of text and bookmarks ({name}, holding the placeholder "[name]").
QString paragraph(const QString &package, int &id, bool bold = false)
{
    // The loop alternates between plain text and bookmarks. "Dear {FULLNAME_2}," becomes a run
    // "Dear ", a bookmark FULLNAME_2 around a run "[FULLNAME_2]", and a run ",". An empty line
    // skips the loop and gives an empty paragraph, which the letters use as a blank line.
    QString out = s("<w:p>");
    const QString rPr = bold ? s("<w:rPr><w:b/></w:rPr>") : QString();
    qsizetype at = 0;
    while (at < package.size()) {
        const qsizetype open = package.indexOf(u'{', at);
        // With no further brace the length is -1, which takes the rest of the line.
        const QString text = package.mid(at, open < 0 ? -1 : open - at);
        if (!text.isEmpty())
            out += s("<w:r>") + rPr + s("<w:t xml:space=\"preserve\">") + text.toHtmlEscaped() + s("</w:t></w:r>");
        // The tail after the last bookmark has just been written, so the paragraph is complete.
        if (open < 0)
            break;
        // Every opening brace in a line must have its closing one, as the scan resumes just after
        // it. The name between them goes into the markup unescaped, so it must hold no XML special
        // characters.
        const qsizetype close = package.indexOf(u'}', open);
        QString name = package.mid(open + 1, close - open - 1);
        // "{name:}" marks a place without a placeholder text.
        const bool empty = name.endsWith(u':');
        if (empty)
            name.chop(1);
        out += s("<w:bookmarkStart w:id=\"%1\" w:name=\"%2\"/>").arg(id).arg(name);
        if (!empty)
            out += s("<w:r>%1<w:t>[%2]</w:t></w:r>").arg(rPr, name);
        // Start and end tags must carry the same id for Word to pair them, so the id moves on only
        // after the end tag. The caller's counter moves with it, ready for the next bookmark.
        out += s("<w:bookmarkEnd w:id=\"%1\"/>").arg(id++);
        at = close + 1;
    }
    return out + s("</w:p>");
}

QString body(const QStringList &lines)
{
    // One counter runs through all the lines, so ids are distinct within a call, but each call
    // starts again at 0. A letter joined from several pieces must keep their ids apart itself.
    int id = 0;
    QString out;
    for (const QString &line : lines)
        out += paragraph(line, id);
    return out;
}

// A table of plain cells: a bold title row, then one row whose first cell
// holds the bookmark the letter's rows are typed into.
QString itemTable(const QStringList &titles, const QString &bookmark, int id)
{
    // Every cell has the same fixed width, matching the grid columns declared below; the number of
    // titles sets the number of columns.
    const auto cell = [](const QString &inner) { return s("<w:tc><w:tcPr><w:tcW w:w=\"2200\" w:type=\"dxa\"/></w:tcPr>") + inner + s("</w:tc>"); };
    QString out = s("<w:tbl><w:tblPr><w:tblW w:w=\"0\" w:type=\"auto\"/></w:tblPr><w:tblGrid>");
    for (qsizetype i = 0; i < titles.size(); ++i)
        out += s("<w:gridCol w:w=\"2200\"/>");
    out += s("</w:tblGrid><w:tr>");
    for (const QString &title : titles)
        out += cell(s("<w:p><w:r><w:rPr><w:b/></w:rPr><w:t>") + title.toHtmlEscaped() + s("</w:t></w:r></w:p>"));
    out += s("</w:tr><w:tr>");
    // `id` is a copy, so the caller's counter does not move. Only the first cell has a bookmark
    // and uses `id` itself; the others get an empty paragraph, because a Word table cell must
    // contain at least one.
    for (qsizetype i = 0; i < titles.size(); ++i) {
        int at = id + int(i);
        out += cell(i == 0 ? paragraph(s("{") + bookmark + s("}"), at) : s("<w:p/>"));
    }
    return out + s("</w:tr></w:tbl>");
}

// Further letters the shop keeps: the card's account letter, a mailing to a
// customer group, the measurer's job sheet and the two letters about what
// is about to expire. Each gets its row in MACROS.
void addLetterDemoTemplates(db::Connection &con, const QDir &dir, const QString &letters)
{
    const QString closing = s("Tarrowdale Floors & Blinds");
    docx::TemplatePackage account;
    // The card's letter leaves a bookmark whose value is empty as it is, so
    // the lines a customer may lack hold no placeholder; the greeting names
    // the customer as the address does, a business having no first name.
    account.bodyXml = body({s("{FULLNAME_1}"), s("{ADDRESS_LINE1_1:}"), s("{ADDRESS_LINE2_1:}"), s("{ADDRESS_CITY_1:}"),
                            QString(), s("Dear {FULLNAME_2},"), QString(),
                            s("Your account with us (number {CUSTID_1}) stands at {BALANCE_1}: current {CURRENT_1}, "
                              "30 days {ONEMONTH_1}, 60 days {TWOMONTH_1}, 90 days and over {THREEMONTH_1}."),
                            s("Please call us if anything is not as you expect; the phone number we hold for you is {PHONE_1}."), QString(),
                            s("Yours sincerely,"), QString(), closing});
    // {TOP:} is an empty bookmark ahead of the name: it marks the start of the letter and leaves
    // no text there.
    docx::TemplatePackage mailing;
    mailing.bodyXml = body({s("{TOP:}{FULLNAME_1}"), s("{ADDRESS_LINE1_1}"), s("{ADDRESS_LINE2_1}"), s("{ADDRESS_LINE3_1}"),
                            QString(), s("Dear {FULLNAME_2},"), QString(),
                            s("Our winter range of carpets and blinds is in the showroom. As one of our customers "
                              "(number {CUSTID_1}) you are welcome to a free measure and quote."),
                            QString(), s("Kind regards,"), s("{USERNAME_1}"), closing});
    // Bookmark names here are in mixed case where the two letters above use capitals; they are
    // written to the file exactly as typed.
    docx::TemplatePackage sheet;
    sheet.bodyXml = body({s("Job sheet for {FullName_1} ({CustID_1})"), s("Phone: {Phone_1}"), QString(), s("Deliver to:"),
                          s("{ShipTo1_1}"), s("{ShipTo2_1}"), s("{ShipTo3_1}"), s("{ShipTo4_1}"), QString(),
                          s("Work to do:"), s("{WorkToDo_1}"), QString(), s("Notes:"), s("{Notes_1}"), QString(),
                          s("Account balance: {Balance_1}"), s("Sales person: {SalesPerson_1}")});
    // Shared frame of the two expiry letters: address, opening, table of rows, ending and
    // signature; only the wording and column titles differ.
    const auto expiring = [&](const QString &opening, const QStringList &titles, const QString &ending) {
        docx::TemplatePackage p;
        // The pieces of this letter number their bookmarks separately: the address uses 0 to 4,
        // the table 100 and the signature 200. The second body() call starts at 0 again, which
        // does not clash only because its lines hold no bookmark.
        int id = 100;
        p.bodyXml = body({s("{HEADER_NAME}"), s("{HEADER_BILLTO_1}"), s("{HEADER_BILLTO_2}"), s("{HEADER_BILLTO_3}"),
                          s("{HEADER_BILLTO_4}"), QString(), opening, QString()})
                    + itemTable(titles, s("ITEMS"), id)
                    + body({QString(), ending, QString(), s("Kind regards,"), QString()});
        id = 200;
        // Both signature paragraphs are added after the joined body, so the sales person's name
        // stands directly above the shop's.
        p.bodyXml += paragraph(s("{SalesPerson}"), id) + paragraph(closing, id);
        return p;
    };
    // Four titles give a table of four columns; the specials letter passes three. The ITEMS
    // bookmark is in the first column either way.
    docx::TemplatePackage quotes = expiring(
        s("We are just letting you know that the following quotes you asked us for will expire on the dates shown."),
        {s("QUOTE"), s("FOR"), s("QUOTED ON"), s("ENDS ON")},
        s("If you would like to follow up with these quotes please get in contact with me before the dates shown."));
    docx::TemplatePackage specials = expiring(
        s("We are just letting you know that the items listed below were on special when we quoted you for them, "
          "and those specials are about to end."),
        {s("QUOTE"), s("ITEM"), s("ENDS")},
        s("If you would like to take advantage of these specials please get in contact with me before the dates shown."));
    // The list holds pointers, so the packages are not copied into it; they are locals of this
    // function and outlive the loop.
    for (const auto &[desc, file, package] :
         {std::tuple{"Welcome to our winter range", "WinterRange.dotx", &mailing},
          std::tuple{"Work to do sheet", "JobSheet.dotx", &sheet},
          std::tuple{"Your account with us", "Account.dotx", &account},
          std::tuple{"Your expiring quotes", "ExpiringQuotes.dotx", &quotes},
          std::tuple{"Your expiring specials", "ExpiringSpecials.dotx", &specials}}) {
        const QString path = dir.filePath(s("Templates/") + QLatin1String(file));
        // The row is added only when the file was written, so MACROS gets no entry for a template
        // that failed. A failure skips that letter and the rest go on.
        if (docx::WriteTemplatePackage(path, *package))
            con.execute(s("INSERT INTO MACROS (DESCRIPT, MacroName, SavePath) VALUES (:D, :M, :S)"),
                        {{s("M"), path}, {s("S"), letters}, {s("D"), QLatin1String(desc)}});
    }
}

} // namespace

void AddDemoLetterTemplates(db::Connection &con, const QString &folder)
{
    const QDir dir(folder);
    // mkpath also succeeds when the folder is already there, so an existing demo folder is no
    // obstacle.
    dir.mkpath(s("Templates"));
    dir.mkpath(s("Letters"));
    const QString letters = dir.filePath(s("Letters"));
    docx::TemplatePackage enquiry;
    // The greeting uses a first name here, unlike the account and mailing letters, which repeat
    // the full name.
    enquiry.bodyXml = body({s("{top:}{Header_Name}"), s("{Header_addr_1}"), s("{Header_addr_2}"), s("{Header_addr_3}"), QString(),
                            s("Dear {FirstName_1},"), QString(),
                            s("Thank you for your enquiry about our floor coverings and window furnishings. "
                              "We would be glad to measure and quote at a time that suits you."),
                            QString(), s("Yours sincerely,"), QString(), s("{Salesperson}"), s("Tarrowdale Floors & Blinds")});
    docx::TemplatePackage followUp;
    // The header is raw markup that does not pass through paragraph(), so its ampersand is escaped
    // by hand. In body lines a plain & is right, as paragraph() escapes it.
    followUp.firstHeaderXml = s("<w:p><w:pPr><w:jc w:val=\"right\"/></w:pPr><w:r><w:rPr><w:b/></w:rPr>"
                                "<w:t>Tarrowdale Floors &amp; Blinds</w:t></w:r></w:p>");
    // {ITEMS} and {Summary} each stand alone in a paragraph, so what replaces them does not run
    // into other text.
    followUp.bodyXml = body({s("{top:}{Header_Name}"), s("{Header_addr_1}"), s("{Header_addr_2}"), QString(),
                             s("Dear {FirstName_1},"), QString(),
                             s("Thank you for the chance to quote (our {DocType_1} {Header_Quote}) for your home:"),
                             s("{ITEMS}"), s("{Summary}"), QString(), s("Total: {Footer_Total}"),
                             s("Our quotes hold for 30 days. Please call {Salesperson} on {Header_Phone} with any question."),
                             QString(), s("Kind regards,"), s("{Footer_sales}")});
    for (const auto &[desc, file, package] : {std::tuple{"Thank you for your enquiry", "Enquiry.dotx", &enquiry},
                                           std::tuple{"Quote follow-up", "QuoteFollowUp.dotx", &followUp}}) {
        const QString path = dir.filePath(s("Templates/") + QLatin1String(file));
        // The description is the key of this update and must match the stored one exactly; with no
        // such row the file is written but no MACROS entry points to it.
        if (docx::WriteTemplatePackage(path, *package))
            con.execute(s("UPDATE MACROS SET MacroName = :M, SavePath = :S WHERE DESCRIPT = :D"),
                        {{s("M"), path}, {s("S"), letters}, {s("D"), QLatin1String(desc)}});
    }
    // Reuses the folders made above, so it has to come after the two mkpath calls.
    addLetterDemoTemplates(con, dir, letters);
}

} // namespace zarn::tools

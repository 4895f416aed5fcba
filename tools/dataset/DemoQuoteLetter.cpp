#include "DemoQuoteLetter.h"
#include "../DemoData.h"

#include "zarn/base/StrUtil.h"
#include "zarn/base/TblSys.h"
#include "zarn/db/Rows.h"
#include "zarn/db/Transaction.h"
#include "zarn/orders/DemoDocuments.h"
#include "zarn/orders/NewInv.h"

#include <zarn/docx/TemplateMaker.h>

#include <QDir>

namespace zarn::tools {

namespace {

QString quoteText(const char *text)
{
    return QString::fromUtf8(text);
}

const QStringList kQuoteLetterBlocks{quoteText("top"), quoteText("QGProducts"), quoteText("ITEMS"), quoteText("Summary"), quoteText("PrintNotes"), quoteText("ExtraText")};

// One paragraph: plain text, or a bookmark "[name]" for a text of "=name".
QString quotePara(std::initializer_list<const char *> pieces, int &id)
{
    QString xml = quoteText("<w:p>");
    for (const char *piece : pieces) {
        const QString t = quoteText(piece);
        if (t.startsWith(u'=')) {
            const QString name = t.mid(1);
            xml += quoteText("<w:bookmarkStart w:id=\"%1\" w:name=\"%2\"/>").arg(id).arg(name);
            // Places the letter fills with blocks of its own show no placeholder.
            if (!kQuoteLetterBlocks.contains(name))
                xml += quoteText("<w:r><w:t>[%1]</w:t></w:r>").arg(name);
            xml += quoteText("<w:bookmarkEnd w:id=\"%1\"/>").arg(id++);
        } else {
            xml += quoteText("<w:r><w:t xml:space=\"preserve\">%1</w:t></w:r>").arg(t.toHtmlEscaped());
        }
    }
    return xml + quoteText("</w:p>");
}

double areaCode(db::Connection &con, const char *desc)
{
    const QVariant found = con.scalar(quoteText("SELECT MIN(CODE) FROM OEArea WHERE [DESC] = :D"), {{quoteText("D"), quoteText(desc)}});
    if (!found.isNull())
        return found.toDouble();
    const double code = con.scalar(quoteText("SELECT COALESCE(MAX(CODE), 0) + 1 FROM OEArea")).toDouble();
    con.execute(quoteText("INSERT INTO OEArea (CODE, [DESC], BASETYPE) VALUES (:C, :D, TRUE)"), {{quoteText("C"), code}, {quoteText("D"), quoteText(desc)}});
    return code;
}

} // namespace

void AddDemoQuoteLetter(TdmSys &sys, const QDate &today, const QString &folder)
{
    db::Connection &con = *sys.MainCon();
    const QString customer = RightJustify(quoteText("1008"), 6);
    if (con.scalar(quoteText("SELECT COUNT(*) FROM CUST WHERE ID = :C"), {{quoteText("C"), customer}}).toInt() == 0)
        return;
    double lounge = 0, bedroom = 0;
    {
        db::Transaction tx(con);
        lounge = areaCode(con, "Lounge");
        bedroom = areaCode(con, "Main bedroom");
        con.execute(quoteText("INSERT INTO QuoteMergeExtra (Descript, ExtraText) VALUES ('Care of new carpet', :T)"),
                    {{quoteText("T"), quoteText("Vacuum your new carpet weekly and lift spills at once with a damp cloth.")}});
        con.execute(quoteText("INSERT INTO QuoteMergeExtra (Descript, ExtraText) VALUES ('Our guarantee', :T)"),
                    {{quoteText("T"), quoteText("Our installation is guaranteed for five years.")}});
        tx.commit();
    }

    // The group and its members, made as a salesperson makes them.
    orders::THeadlessEditor editor;
    orders::THeadlessMainWindow mainWindow;
    orders::TdmNewInv dm(sys, editor, mainWindow);
    dm.SetToday(today);
    dm.tblArea_.refresh();
    const auto make = [&](TDocType kind, const QString &group, double area,
                          std::initializer_list<std::pair<const char *, double>> lines) {
        editor.docType = kind;
        editor.shipToIndex = 1;
        dm.SetCustomerChoice(customer);
        dm.NewDocument(kind, group);
        db::DataSet &oe = dm.tblOE_;
        // Within this month, so that the group is this year's on any day too.
        oe[quoteText("DATE")].setAsDate(daysAgoThisMonth(today, 2));
        oe[quoteText("SALESMAN")].setAsString(quoteText("Hemi Walker"));
        dm.SetJobNoText(quoteText("1003"));
        oe[quoteText("STATUS")].setAsString(quoteText("C"));
        if (kind == dtGroupQuote)
            oe[quoteText("AREA")].setAsFloat(area);
        dm.SaveHeader();
        for (const auto &[item, qty] : lines)
            orders::AppendDemoLine(dm, kind, item, qty, item[0] == 'L' ? "2006" : "");
        dm.SaveHeader();
        return oe[quoteText("NUMBER")].asString();
    };
    const QString group = make(dtQuoteGroup, {}, 0, {});
    make(dtGroupQuote, group, lounge, {{"TASMAN-SLATE", 24}, {"LAB-CARPET", 24}});
    const QString second = make(dtGroupQuote, group, bedroom, {{"ASPEN-OAT", 16}});
    // The member's own note row, made with it, takes the room's note.
    const db::Params note{{quoteText("N"), second}, {quoteText("D"), quoteText(kDemoQuoteLetterNote)}};
    if (con.execute(quoteText("UPDATE OENOTE SET DOCDESC = :D WHERE TYPE = 'M' AND NUMBER = :N"), note) == 0)
        con.execute(quoteText("INSERT INTO OENOTE (TYPE, NUMBER, DOCDESC) VALUES ('M', :N, :D)"), note);

    const QDir dir(folder);
    dir.mkpath(quoteText("Templates"));
    dir.mkpath(quoteText("Letters"));
    int id = 1;
    docx::TemplatePackage letter;
    for (const auto &p : {std::initializer_list<const char *>{"=top", "=Header_Name"}, {"=Header_addr_1"}, {"=Header_addr_2"},
                          {}, {"Dear ", "=FirstName_1", ","}, {},
                          {"Thank you for asking us to quote for your home (our ", "=DocType_1", " ", "=DOCNO_1", "):"},
                          {"=QGProducts"}, {"=ITEMS"}, {"=Summary"}, {"=PrintNotes"}, {"=ExtraText"}, {},
                          {"Please call ", "=Salesperson", " with any question."}, {"Kind regards,"}, {"=Footer_sales"}})
        letter.bodyXml += quotePara(p, id);
    // Beside the other letter templates; the letter form offers it by file
    // (the template list keeps the letters to one customer or a group).
    const QString templ = dir.filePath(quoteText(kDemoQuoteLetterFile));
    if (!docx::WriteTemplatePackage(templ, letter))
        return;
    db::Transaction tx(con);
    // Last in the template list, so the letters' own picks keep their order.
    con.execute(quoteText("INSERT INTO MACROS (DESCRIPT, MacroName, SavePath) VALUES ('Your quote letter', :M, :S)"),
                {{quoteText("M"), templ}, {quoteText("S"), dir.filePath(quoteText("Letters"))}});
    // F6 in the document editor makes the letter with our writer.
    con.execute(quoteText("UPDATE SYS SET WORDPROC = 'winword.exe'"));
    // The group's customer has two related customers a tender can go to:
    // the first two business customers not yet related to it.
    const QList<QVariantMap> others = db::RowsOf(
        con,
        quoteText("SELECT ID FROM CUST WHERE ID <> :C AND BUSRES = TRUE AND ID NOT IN (SELECT RELATED FROM CustRelate "
                  "WHERE CUSTID = :C) ORDER BY ID LIMIT 2"),
        {{quoteText("C"), customer}});
    for (const QVariantMap &r : others) {
        const db::Params link{{quoteText("A"), customer}, {quoteText("B"), r.value(quoteText("ID"))}};
        con.execute(quoteText("INSERT INTO CustRelate (CUSTID, RELATED) VALUES (:A, :B)"), link);
        con.execute(quoteText("INSERT INTO CustRelate (CUSTID, RELATED) VALUES (:B, :A)"), link);
    }
    tx.commit();
}

} // namespace zarn::tools

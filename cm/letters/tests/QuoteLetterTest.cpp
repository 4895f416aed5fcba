// Quote letters: the figures every line prints, read from the documents'
// rows, and the merge of a letter from its template, read back from the
// saved file (an independent reader shows which runs are bold).
#include "../LetterText.h"
#include "zarn/base/StrUtil.h"
#include "zarn/base/TblSys.h"
#include "zarn/cm/QuoteGrpWord.h"
#include "zarn/cm/QuoteWord.h"
#include "zarn/orders/OERaveDocs.h"
#include "zarn/ui/Prompt.h"
#include "zarn/db/Money.h"
#include "zarn/db/Query.h"
#include "zarn/db/Rows.h"
#include "zarn/test/Artifacts.h"
#include "zarn/test/Python.h"
#include "zarn/test/ShopDataset.h"

#include <zarn/docx/Document.h>
#include <zarn/docx/TemplateMaker.h>

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDateTime>
#include <QDir>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextCursor>
#include <QPushButton>
#include <QRadioButton>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>
#include <gtest/gtest.h>

using namespace zarn;
using zarn::cm::letters::s;
using zarn::db::Money;
namespace L = zarn::cm::letters;

namespace {

// Shorthand for expected amounts, so that they are compared as Money and not as doubles.
Money m(double v)
{
    return Money::fromDouble(v);
}

// The same amount wrapped in a QVariant, the form in which con->execute binds it to a money
// column.
QVariant mv(double v)
{
    return QVariant::fromValue(Money::fromDouble(v));
}

// Paragraphs of "text <<Bookmark>> text": each <<name>> a bookmark around "[name]".
QString templateBody(const QStringList &paragraphs)
{
    QString xml;
    // Bookmark ids count up from 100 over the whole body, one per bookmark. The start and end tags
    // of a pair must carry the same id, and no two pairs may share one.
    int id = 100;
    for (const QString &p : paragraphs) {
        xml += s("<w:p>");
        // Splitting at "<<" leaves plain text in part 0, while each later part begins with a
        // bookmark name. "Dear <<FirstName_1>>," gives "Dear " and "FirstName_1>>,"; the second
        // part becomes the bookmark with the text [FirstName_1], followed by the rest, ",".
        const QStringList parts = p.split(s("<<"));
        for (int i = 0; i < parts.size(); ++i) {
            QString rest = parts.at(i);
            if (i > 0) {
                const qsizetype close = rest.indexOf(s(">>"));
                const QString name = rest.left(close);
                // The bracketed name is the bookmark's visible text, so a test can tell a filled
                // place from one left alone by looking for "[name]" in the letter.
                xml += s("<w:bookmarkStart w:id=\"%1\" w:name=\"%2\"/><w:r><w:t>[%2]</w:t></w:r><w:bookmarkEnd w:id=\"%1\"/>")
                           .arg(id++)
                           .arg(name);
                rest = rest.mid(close + 2);
            }
            // Empty text gets no run of its own. The text is escaped because it goes into XML, and
            // xml:space keeps blanks at its ends, such as the one after "Dear".
            if (!rest.isEmpty())
                xml += s("<w:r><w:t xml:space=\"preserve\">%1</w:t></w:r>").arg(rest.toHtmlEscaped());
        }
        xml += s("</w:p>");
    }
    return xml;
}

// The saved letter as the reader sees it: body paragraphs (bold runs in
// *...*, tabs as \t, line breaks as \v), tables as their cells, and the
// first-page header's alignment and picture count.
struct Readback {
    // One entry per body paragraph in document order. A table leaves the entry "<table>" at its
    // place, so the order of text and tables stays visible.
    QStringList paragraphs;
    // Indexed by table, row and cell, each from 0. Several paragraphs in one cell are joined with
    // a carriage return.
    QList<QList<QStringList>> tables;
    // The alignment's number as text. It stays empty when the first page has no header of its own
    // or that header's paragraphs set no alignment.
    QString headerAlign;
    int headerPictures = 0;
    QString all() const { return paragraphs.join(s("\n")); }
};

// Reads a saved letter with python-docx, so the check does not rest on the library that wrote the
// file. The script prints one JSON object, which is turned into a Readback here.
Readback readBack(const QString &file)
{
    // Runs are read one by one and a bold one is put between asterisks. Neighbouring bold runs are
    // then joined by dropping "**": "*Grand *" and "*Total*" become "*Grand Total*". A run without
    // text, such as one holding just a picture, is skipped. Tabs and line breaks are kept, because
    // the tests compare the columns of totals by their tabs.
    const QString out = test::RunPython(s("docx"), s(R"(
import sys, json, docx, docx.table, docx.text.paragraph
from docx.oxml.ns import qn
d = docx.Document(sys.argv[1])
def para(p):
    t = ''
    for r in p._p.iter(qn('w:r')):
        txt = ''
        for c in r:
            if c.tag == qn('w:t'): txt += c.text or ''
            elif c.tag == qn('w:tab'): txt += '\t'
            elif c.tag == qn('w:br'): txt += '\v'
        if not txt: continue
        rp = r.find(qn('w:rPr'))
        b = rp is not None and rp.find(qn('w:b')) is not None and rp.find(qn('w:b')).get(qn('w:val')) not in ('0', 'false')
        t += ('*' + txt + '*') if b else txt
    return t.replace('**', '')
res = {'p': [], 't': [], 'ha': '', 'hp': 0}
for el in d.element.body:
    if el.tag == qn('w:p'):
        res['p'].append(para(docx.text.paragraph.Paragraph(el, d)))
    elif el.tag == qn('w:tbl'):
        t = docx.table.Table(el, d)
        res['t'].append([[ '\r'.join(para(p) for p in c.paragraphs) for c in row.cells] for row in t.rows])
        res['p'].append('<table>')
s0 = d.sections[0]
if s0.different_first_page_header_footer:
    h = s0.first_page_header
    for p in h.paragraphs:
        if p.alignment is not None: res['ha'] = str(int(p.alignment))
    res['hp'] = len(h._element.findall('.//' + qn('w:drawing')))
print(json.dumps(res))
)"),
                                        {file});
    // Output that is not JSON gives an empty object here, and so an empty Readback.
    const QJsonObject o = QJsonDocument::fromJson(out.toUtf8()).object();
    Readback r;
    for (const auto &p : o[s("p")].toArray())
        r.paragraphs << p.toString();
    for (const auto &t : o[s("t")].toArray()) {
        QList<QStringList> rows;
        for (const auto &row : t.toArray()) {
            QStringList cells;
            for (const auto &c : row.toArray())
                cells << c.toString();
            rows << cells;
        }
        r.tables << rows;
    }
    r.headerAlign = o[s("ha")].toString();
    r.headerPictures = o[s("hp")].toInt();
    return r;
}

} // namespace

// Works on quotes the tests write themselves: the constructor adds the tax rate, items, areas and
// customer, header() and line() add documents, and makeTemplate(), merge() and remerge() produce
// letters from them. The document numbers must differ within a test, because its rows share one
// dataset.
class QuoteWord : public ::testing::Test {
protected:
    // dm and con are made in the initialiser list from the members before them, so made must be
    // declared before dm, and dm before con.
    QuoteWord() : dm(TdmSys::Create(made.path())), con(dm->MainCon())
    {
        folder = QDir(made.tempDir()).filePath(s("quoteletters"));
        QDir().mkpath(folder);
        // The 15 percent rate that Line uses by default. It turns a price of 100 into 115 on a
        // tax-inclusive document.
        con->execute(s("INSERT INTO GSTRates (ID, TAXDESC, RATE) VALUES ('Q15', 'Test 15', 15)"));
        // QMN is a class of main products and QSC, added next, one of secondary products.
        // GetProducts sorts a document's lines into its two phrases by these flags.
        con->execute(s("INSERT INTO ITEMCLASS (CLASS, CLASSDESC, MAINPROD, SECPROD) VALUES ('QMN', 'Main', :T, :F)"),
                     {{s("T"), true}, {s("F"), false}});
        con->execute(s("INSERT INTO ITEMCLASS (CLASS, CLASSDESC, MAINPROD, SECPROD) VALUES ('QSC', 'Second', :F, :T)"),
                     {{s("T"), true}, {s("F"), false}});
        // QKIT differs from the other two in its TYPE, 6 and not 1. The kit cases depend on that,
        // together with lines that name the kit's record as their parent.
        item("QCARPET", "QMN", 1, "Carpet alias");
        item("QUNDER", "QSC", 1, "Underlay alias");
        item("QKIT", "QMN", 6, "Kit alias");
        // The area's name is printed after the quote number in the letter's headings, as in "QM1 -
        // Lounge". header() uses 9901 unless told otherwise.
        con->execute(s("INSERT INTO OEArea (CODE, [DESC], BASETYPE) VALUES (9901, 'Lounge', :T)"), {{s("T"), true}});
        con->execute(s("INSERT INTO OEArea (CODE, [DESC], BASETYPE) VALUES (9902, 'Bedroom', :T)"), {{s("T"), true}});
        // No title and no business flag, so the printed name is "Ana Kauri". ADDR2 is blank to
        // show that an empty address line leaves no gap, and ZIP and ZIPCODE together give the
        // line "Stoke 7011".
        con->execute(s("INSERT INTO CUST (ID, COMPANY, FIRSTNAME, TITLE, BUSRES, ADDR1, ADDR2, CITY, STATE, ZIP, ZIPCODE, PHONE) "
                       "VALUES ('Q00001', 'Kauri', 'Ana', '', :F, '12 Quay Street', '', 'Nelson', 'NSN', 'Stoke', '7011', "
                       "'03 545 0101')"),
                     {{s("F"), false}});
    }

    // The code also serves as the item's description; the alias is a text of its own, so the two
    // can be told apart.
    void item(const char *code, const char *cls, int type, const char *alias)
    {
        con->execute(s("INSERT INTO ITEM (ITEM, [DESC], CLASS, TYPE, ALIASLDESC) VALUES (:I, :D, :C, :T, :A)"),
                     {{s("I"), s(code)}, {s("D"), s(code)}, {s("C"), s(cls)}, {s("T"), type}, {s("A"), s(alias)}});
    }

    // Writes the document's head row. Subtotal and tax are stored as passed and are not worked out
    // from the lines, so a test must give figures that fit the lines it adds. The letters' totals
    // are checked against these figures.
    void header(const char *type, const char *number, bool taxIncl, double sub, double tax, double area = 9901,
                const char *cust = "Q00001")
    {
        con->execute(s("INSERT INTO OE (TYPE, NUMBER, ID, TAXINCL, SUBTOTAL, FEDTAX, AREA, SALESMAN, SHIPTO1, TERMS) "
                       "VALUES (:T, :N, :C, :X, :S, :F, :A, 'Pat', '12 Quay Street', '20th of the month')"),
                     {{s("T"), s(type)}, {s("N"), s(number)}, {s("C"), s(cust)}, {s("X"), taxIncl}, {s("S"), mv(sub)},
                      {s("F"), mv(tax)}, {s("A"), area}});
    }

    // Tests fill this by position, so the order of the fields matters. {1, 0, "QCARPET", "Carpet",
    // 3, 1, 10, 12} means record 1 without a parent, 3 ordered, 1 shipped, price 10 and RRP 12,
    // with factor 1, no rounding and tax Q15 by default.
    struct Line {
        double record = 0, parent = 0;
        const char *item = "QCARPET";
        const char *desc = "Carpet";
        // factor < 0: no display unit (a null factor).
        double qtyOrder = 1, qtyShip = 1, price = 0, rrp = 0, factor = 1, rounding = 0;
        const char *tax = "Q15";
    };
    // Writes one document line; order becomes its ListOrder, and the head row is written
    // separately by header().
    void line(const char *type, const char *number, int order, const Line &l)
    {
        // Parent 0 is stored as null, which makes the line a top-level one; any other value ties
        // it to the line with that record number. A negative factor is stored as null too. Extend
        // is price times the ordered quantity, even for an invoice, whose letter is expected to
        // count what was shipped.
        con->execute(s("INSERT INTO OEDet (Type, Number, RecordNo, ParentRec, ListOrder, Item, [Desc], QtyOrder, QtyShip, Price, "
                       "Extend, RRP, DspFactor, Rounding, Taxable, DspUnitOfM) VALUES (:T, :N, :R, :P, :L, :I, :D, :QO, :QS, "
                       ":PR, :E, :RRP, :F, :RO, :TX, 'm2')"),
                     {{s("T"), s(type)},
                      {s("N"), s(number)},
                      {s("R"), l.record},
                      {s("P"), l.parent == 0 ? QVariant() : QVariant(l.parent)},
                      {s("L"), order},
                      {s("I"), s(l.item)},
                      {s("D"), s(l.desc)},
                      {s("QO"), l.qtyOrder},
                      {s("QS"), l.qtyShip},
                      {s("PR"), mv(l.price)},
                      {s("E"), mv(l.price * l.qtyOrder)},
                      {s("RRP"), mv(l.rrp)},
                      {s("F"), l.factor < 0 ? QVariant() : QVariant(l.factor)},
                      {s("RO"), mv(l.rounding)},
                      {s("TX"), s(l.tax)}});
    }

    // Writes a small template from marked-up paragraphs and answers its path. With firstHeader it
    // also gets a first-page header, which the logo test needs as the place for its picture. A
    // failed write is reported here, but the path is still returned.
    QString makeTemplate(const QString &name, const QStringList &paragraphs, bool firstHeader = false)
    {
        docx::TemplatePackage p;
        p.bodyXml = templateBody(paragraphs);
        if (firstHeader)
            p.firstHeaderXml = s("<w:p><w:r><w:t>Our shop</w:t></w:r></w:p>");
        const QString path = QDir(folder).filePath(name);
        EXPECT_TRUE(docx::WriteTemplatePackage(path, p));
        return path;
    }

    // One merge into a new letter, saved; answers the saved file.
    QString merge(const QString &templ, const L::TQuoteLetterOptions &o, L::TQuoteMergeTotals *totals = nullptr)
    {
        // The counter gives each merge a file of its own, so a test can compare several letters
        // without one replacing another.
        const QString out = QDir(folder).filePath(s("letter%1.docx").arg(++letters));
        const L::TQuoteMergeTotals t = L::MakeQuoteLetter(con, templ, out, o);
        if (totals)
            *totals = t;
        return out;
    }

    // The letter opened again and merged over its own marks, saved in place.
    L::TQuoteMergeTotals remerge(const QString &file, const L::TQuoteLetterOptions &o)
    {
        // The helper is made from word and doc is a reference obtained through the helper, so all
        // three must stay alive until the letter is saved.
        docx::WordApplication word;
        docx::TWordHelper helper(word);
        docx::Document &doc = helper.OpenDocument(file);
        // A new data module reads the rows again, which lets a remerge show what changed since the
        // first merge.
        L::TdmQuoteWord q(con);
        // Remerge is set on a copy, so the caller's options can be used again for a plain merge.
        L::TQuoteLetterOptions again = o;
        again.Remerge = true;
        const L::TQuoteMergeTotals totals = L::TQuoteLetterMerge(q, doc, again).Run();
        doc.Save();
        return totals;
    }

    // Members are destroyed in reverse order: the connection is let go first, then dm, and the
    // dataset last. Keep this order, since dm works on the dataset's files.
    test::ShopDataset made;
    std::unique_ptr<TdmSys> dm;
    db::ConnectionPtr con;
    QString folder;
    int letters = 0;
};

TEST_F(QuoteWord, EachLineShowsItsQuantityPriceAndRrpAsTheDocumentKindTaxAndDisplayFactorSay)
{
    // The expected figures follow from the line. Factor 2 turns quantity 5 into 2.5 and price 10
    // into 20, which extends to 50. With tax, 10.01 less 0.01 rounding is 10.00, times 1.15 is
    // 11.50, and two make 23. The kit's components cost 4 x 10 + 7.33 = 47.33 for two kits, 23.665
    // each, shown as 23.67; the extend is 23.67 x 2 = 47.34.
    const struct {
        const char *name;
        const char *type;
        bool taxIncl;
        Line line;
        std::vector<Line> components;
        double qty, rrp, price, extend;
    } cases[] = {
        {"a member quote counts what was ordered", "M", false, {1, 0, "QCARPET", "Carpet", 3, 1, 10, 12}, {}, 3, 12, 10, 30},
        {"an invoice counts what was shipped", "I", false, {1, 0, "QCARPET", "Carpet", 3, 1, 10, 12}, {}, 1, 12, 10, 10},
        {"display factor 0 leaves the quantity undivided and prices nothing", "Q", false,
         {1, 0, "QCARPET", "Carpet", 5, 5, 10, 12, 0}, {}, 5, 0, 0, 0},
        {"display factor 2 divides the quantity and multiplies the prices", "Q", false,
         {1, 0, "QCARPET", "Carpet", 5, 5, 10, 12, 2}, {}, 2.5, 24, 20, 50},
        {"no display unit shows the stock unit", "Q", false, {1, 0, "QCARPET", "Carpet", 5, 5, 10, 12, -1}, {}, 5, 12, 10, 50},
        {"tax-inclusive at 15 percent", "Q", true, {1, 0, "QCARPET", "Carpet", 1, 1, 100, 100}, {}, 1, 115, 115, 115},
        {"tax-inclusive price less its rounding", "Q", true, {1, 0, "QCARPET", "Carpet", 2, 2, 10.01, 0, 1, 0.01}, {}, 2, 0,
         11.5, 23},
        {"a kit takes its components' shares", "Q", false, {1, 0, "QKIT", "Kit", 2, 2, 0, 0},
         {{2, 1, "QCARPET", "Carpet", 4, 4, 10, 10}, {3, 1, "QUNDER", "Underlay", 1, 1, 7.33, 7.33}}, 2, 23.67, 23.67, 47.34},
        {"a kit of quantity 0 shares nothing", "Q", false, {1, 0, "QKIT", "Kit", 0, 0, 0, 0},
         {{2, 1, "QCARPET", "Carpet", 4, 4, 10, 10}}, 0, 0, 0, 0},
    };
    int n = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // A number per case, QW1, QW2 and so on, keeps the rows of earlier cases out of the one
        // being read.
        const QString number = s("QW%1").arg(++n);
        // Must stay a named variable: header() and line() take plain character pointers into it.
        const QByteArray num = number.toLatin1();
        header(c.type, num.constData(), c.taxIncl, 0, 0);
        line(c.type, num.constData(), 1, c.line);
        // Components are listed after their kit, which has order 1, and refer to it by its record
        // number.
        int order = 2;
        for (const Line &comp : c.components)
            line(c.type, num.constData(), order++, comp);
        L::TdmQuoteWord q(con);
        q.OpenDocumentData(number, s("Q00001"), GetDocType(s(c.type)));
        ASSERT_EQ(q.RowCount(), 1);
        // An ASSERT, because front() on an empty list would be undefined.
        ASSERT_EQ(q.Current().lines.size(), 1u) << "kit components are not top-level lines";
        const L::TQuoteWordLine &l = q.Current().lines.front();
        // Compared as Money, so each figure must be right after rounding and not merely close to
        // it.
        EXPECT_EQ(l.DSP_Qty, m(c.qty));
        EXPECT_EQ(l.DSP_RRP, m(c.rrp));
        EXPECT_EQ(l.DSP_Price, m(c.price));
        EXPECT_EQ(l.DSP_Extend, m(c.extend));
    }
}

TEST_F(QuoteWord, CustomersAreNamedProductsPhrasedAndAnEmptyMemberListReadsNothing)
{
    const struct {
        const char *name;
        const char *title;
        bool business;
        QString expected;
    } names[] = {
        {"blank title", "", false, s("Ana Kauri")},
        {"titled person", "Dr", false, s("Dr Ana Kauri")},
        {"a business by its company", "Dr", true, s("Kauri")},
    };
    header("Q", "QN1", false, 0, 0);
    for (const auto &c : names) {
        SCOPED_TRACE(c.name);
        // The customer row is changed before the data module is made, so every case reads its own
        // title and business flag. The third case keeps "Dr" to show that a business is named by
        // its company alone.
        con->execute(s("UPDATE CUST SET TITLE = :T, BUSRES = :B WHERE ID = 'Q00001'"), {{s("T"), s(c.title)}, {s("B"), c.business}});
        L::TdmQuoteWord q(con);
        q.OpenDocumentData(s("QN1"), s("Q00001"), dtQuote);
        EXPECT_EQ(q.Customer().DSP_Name, c.expected);
    }
    {
        // An unknown customer does not stop the document from opening: its row is there and the
        // customer's fields are blank.
        L::TdmQuoteWord q(con);
        q.OpenDocumentData(s("QN1"), s("NOBODY"), dtQuote);
        EXPECT_EQ(q.RowCount(), 1);
        EXPECT_TRUE(q.Customer().DSP_Name.isEmpty());
        EXPECT_TRUE(q.Customer().Phone.isEmpty());
    }
    // The comma before "and" is expected even with two products: "A, and B". One product stands
    // alone, and none gives an empty text.
    const struct {
        QStringList descriptions;
        QString phrase;
    } phrases[] = {
        {{s("A"), s("B"), s("C")}, s("A, B, and C")},
        {{s("A"), s("B")}, s("A, and B")},
        {{s("A")}, s("A")},
        {{}, QString()},
    };
    for (const auto &p : phrases)
        EXPECT_EQ(L::JoinProducts(p.descriptions), p.phrase);
    // The lines' own classes decide the phrases; a quote in the number is bound, not pasted.
    header("Q", "QN'2", false, 0, 0);
    // Two lines of the main class with a secondary one between them. Each phrase gathers its own
    // class in list order, so the underlay does not split the carpets.
    line("Q", "QN'2", 1, {1, 0, "QCARPET", "Wool carpet"});
    line("Q", "QN'2", 2, {2, 0, "QUNDER", "Felt underlay"});
    line("Q", "QN'2", 3, {3, 0, "QCARPET", "Nylon carpet"});
    L::TdmQuoteWord q(con);
    q.OpenDocumentData(s("QN'2"), s("Q00001"), dtQuote);
    QString main, secondary;
    q.GetProducts(main, secondary);
    EXPECT_EQ(main, s("Wool carpet, and Nylon carpet"));
    EXPECT_EQ(secondary, s("Felt underlay"));

    QStringList statements;
    // Records each SQL text that runs on the connection while the member list is opened.
    con->watchStatements([&](const QString &sql) { statements << sql; });
    q.OpenMemberData(s("Q00001"), {});
    // Taken off again at once, because the callback refers to the local list.
    con->watchStatements(nullptr);
    EXPECT_EQ(q.RowCount(), 0);
    // No members must mean no IN list in any statement, since "IN ()" with nothing between the
    // brackets is not standard SQL.
    for (const QString &sql : statements)
        EXPECT_FALSE(sql.contains(s(" IN ("), Qt::CaseInsensitive)) << sql.toStdString();
}

TEST_F(QuoteWord, AMergeMarksWhatItFilledForARemergeWhileATenderMarksNothing)
{
    // Subtotal 100 and tax 15 make the 115.00 from which the deposit below is worked out.
    header("Q", "1234", false, 100, 15);
    line("Q", "1234", 1, {1, 0, "QCARPET", "Carpet", 1, 1, 100, 0});
    // FirstName occurs twice under different endings, _1 and _3. This shows that each place is
    // filled and gets a mark of its own.
    const QString templ = makeTemplate(s("marks.dotx"), {s("Dear <<FirstName_1>>,"), s("Again <<FirstName_3>>."),
                                                          s("Quote <<Header_Quote>>"), s("Deposit <<Footer_deposit>>")});
    L::TQuoteLetterOptions o;
    o.Kind = dtQuote;
    o.DocNumber = s("1234");
    o.CustID = s("Q00001");
    o.DepositRequired = true;
    o.DepositPercent = m(10);
    const QString first = merge(templ, o);
    // 10 percent of the quote's 115.00, bold.
    EXPECT_TRUE(readBack(first).paragraphs.contains(s("Deposit *%1*").arg(L::TQuoteLetterMerge::MoneyTextOf(m(11.5)))));
    {
        auto doc = docx::Document::Open(first);
        const QStringList names = doc->BookmarkNames();
        // The mark left behind is the template's name followed by the document's type letter and
        // number: FirstName_1 with Q and 1234 becomes FirstName_1Q1234. A remerge finds its places
        // by these names.
        EXPECT_TRUE(names.contains(s("FirstName_1Q1234"))) << names.join(s(",")).toStdString();
        EXPECT_TRUE(names.contains(s("FirstName_3Q1234")));
        EXPECT_TRUE(names.contains(s("Header_QuoteQ1234")));
        EXPECT_FALSE(names.contains(s("FirstName_1"))) << "the template's own bookmark is taken out";
        EXPECT_EQ(doc->BookmarkText(s("FirstName_3Q1234")), s("Ana"));
        EXPECT_EQ(doc->ParagraphTexts().mid(0, 2), (QStringList{s("Dear Ana,"), s("Again Ana.")}));
    }
    // The remerge opens the letter written before and types over its marks.
    con->execute(s("UPDATE CUST SET FIRSTNAME = 'Hine' WHERE ID = 'Q00001'"));
    // The file is passed on and written in place, so the document opened next is the same letter
    // with the new first name.
    remerge(first, o);
    {
        auto doc = docx::Document::Open(first);
        EXPECT_EQ(doc->ParagraphTexts().mid(0, 2), (QStringList{s("Dear Hine,"), s("Again Hine.")}));
        EXPECT_EQ(doc->BookmarkText(s("FirstName_1Q1234")), s("Hine"));
    }
    // A copy of the same options with Tender on. The letter's text is filled in as usual, but it
    // gets no marks that a remerge could type over.
    L::TQuoteLetterOptions tender = o;
    tender.Tender = true;
    auto doc = docx::Document::Open(merge(templ, tender));
    // ParagraphText counts from 1, while the list from ParagraphTexts counts from 0.
    EXPECT_EQ(doc->ParagraphText(1), s("Dear Hine,"));
    for (const QString &name : doc->BookmarkNames())
        EXPECT_FALSE(name.endsWith(s("Q1234"))) << name.toStdString();
}

TEST_F(QuoteWord, TheTextBlocksCarryNotesExtraTextsUpgradesProductsAddressDepositAndThePicture)
{
    // The group's own figures are 0. Its letter must therefore add up the members, 115 and 230, to
    // reach 345. The members are named in the options below; no group rows are written for them.
    header("G", "QG1", false, 0, 0);
    header("M", "QM1", false, 100, 15, 9901);
    header("M", "QM2", false, 200, 30, 9902);
    line("M", "QM1", 1, {1, 0, "QCARPET", "Wool carpet", 1, 1, 100, 0});
    // Priced at 0: the underlay is here for the phrase "on Felt underlay" and must not change the
    // totals.
    line("M", "QM1", 2, {2, 0, "QUNDER", "Felt underlay", 1, 1, 0, 0});
    line("M", "QM2", 1, {1, 0, "QCARPET", "Nylon carpet", 1, 1, 200, 0});
    // Just one of the two members has a note, so the notes block must begin with that member and
    // leave nothing for the other.
    con->execute(s("INSERT INTO OENOTE (TYPE, NUMBER, DOCDESC) VALUES ('M', 'QM2', 'Lay from the door.')"));
    // The blanks around the first text are expected to be trimmed in the letter.
    con->execute(s("INSERT INTO QuoteMergeExtra (Descript, ExtraText) VALUES ('One', '  First extra.  ')"));
    con->execute(s("INSERT INTO QuoteMergeExtra (Descript, ExtraText) VALUES ('Two', 'Second extra.')"));
    // The database gives out these IDs, so they are looked up by description.
    const QList<int> extras{con->scalar(s("SELECT ID FROM QuoteMergeExtra WHERE Descript = 'One'")).toInt(),
                            con->scalar(s("SELECT ID FROM QuoteMergeExtra WHERE Descript = 'Two'")).toInt()};
    const QString templ = makeTemplate(
        s("blocks.dotx"), {s("<<top>>"), s("<<FullAddress>>"), s("<<QGProducts>>"), s("Notes: <<PrintNotes>>"),
                           s("<<ExtraText>>"), s("<<Upgrades>>"), s("Total <<Footer_Total>> deposit <<Footer_deposit>>"),
                           s("Name <<Header_Name_1>> city <<CUST_CITY_1>>"), s("End")},
        true);
    // A real picture file of 8 by 4 pixels for the first-page header that makeTemplate adds when
    // its last argument is true.
    const QString picture = QDir(folder).filePath(s("logo.bmp"));
    QImage image(8, 4, QImage::Format_RGB32);
    image.fill(Qt::blue);
    ASSERT_TRUE(image.save(picture));

    L::TQuoteLetterOptions o;
    o.Kind = dtQuoteGroup;
    o.DocNumber = s("QG1");
    o.CustID = s("Q00001");
    // Given in reverse on purpose: the letter is expected to list QM1 before QM2 whatever the
    // order here.
    o.Members = {s("QM2"), s("QM1")};
    o.ExtraTextIDs = extras;
    // The sign chooses the wording: -25 prints as "subtract" with 25.00 and 12.5 as "add" with
    // 12.50. The blanks around "Wool carpet" are trimmed. A note gets a paragraph of its own, and
    // an empty one gets none.
    o.Upgrades = {{s(" Wool carpet "), s("Silk carpet"), m(-25), s("Softer.")}, {s("Felt underlay"), s("Rubber underlay"), m(12.5), {}}};
    // 10 percent of 345 is the 34.50 expected in bold after "deposit".
    o.DepositRequired = true;
    o.DepositPercent = m(10);
    o.UseHeaderLogo = true;
    o.HeaderLogo = picture;
    L::TQuoteMergeTotals totals;
    const QString file = merge(templ, o, &totals);
    const Readback r = readBack(file);
    const QString all = r.all();
    EXPECT_EQ(totals.GrandTotal, m(345)) << "both members with their tax";
    EXPECT_TRUE(all.contains(s("Ana Kauri\v12 Quay Street\vNelson\vStoke 7011"))) << all.toStdString();
    EXPECT_TRUE(all.contains(s("*Group Quote : QM1 - Lounge*\vTo supply and install Wool carpet on Felt underlay.\n"
                               "*Group Quote : QM2 - Bedroom*\vTo supply and install Nylon carpet.")))
        << all.toStdString();
    EXPECT_TRUE(all.contains(s("Notes: *Group Quote : QM2 - *Lay from the door.\n"))) << "no empty paragraph first";
    EXPECT_TRUE(all.contains(s("\nFirst extra.\nSecond extra.\n"))) << all.toStdString();
    EXPECT_TRUE(all.contains(s("To replace Wool carpet with Silk carpet, subtract\t25.00\nSofter.\n"
                               "To replace Felt underlay with Rubber underlay, add\t12.50\n")))
        << all.toStdString();
    // Bold grand total and deposit, 10 percent of it.
    EXPECT_TRUE(r.paragraphs.contains(s("Total *%1* deposit *%2*")
                                          .arg(L::TQuoteLetterMerge::MoneyTextOf(m(345)), L::TQuoteLetterMerge::MoneyTextOf(m(34.5)))))
        << all.toStdString();
    EXPECT_EQ(r.headerAlign, s("2")) << "right-aligned";
    EXPECT_EQ(r.headerPictures, 1);

    auto doc = docx::Document::Open(file);
    const QStringList names = doc->BookmarkNames();
    // The template's own names must be gone for these blocks, which are found below under names
    // ending in GQG1. The comparison ignores case.
    for (const char *gone : {"top", "FullAddress", "QGProducts", "PrintNotes", "ExtraText", "Upgrades", "Footer_Total",
                             "Footer_deposit"})
        EXPECT_FALSE(names.contains(s(gone), Qt::CaseInsensitive)) << gone;
    // Header_Name_1 and CUST_CITY_1 are expected to remain under their own names, while the filled
    // blocks carry the group's suffix.
    for (const char *kept : {"Header_Name_1", "CUST_CITY_1", "FullAddressGQG1", "QGProductsGQG1", "PrintNotesGQG1",
                             "ExtraTextGQG1", "UpgradesGQG1", "Footer_TotalGQG1"})
        EXPECT_TRUE(names.contains(s(kept), Qt::CaseInsensitive)) << kept << " in " << names.join(s(",")).toStdString();
}

TEST_F(QuoteWord, TheItemTablesAndTotalsFollowTheTemplateTypeAndPromptPayment)
{
    // QT1 is the plain case: one line of 100 with an RRP of 120, tax on top, 115 in all.
    header("Q", "QT1", false, 100, 15);
    line("Q", "QT1", 1, {1, 0, "QCARPET", "Carpet", 1, 1, 100, 120});
    // QT2 has three lines, 500, 300 and 200, which add up to its subtotal of 1000. With the
    // heading its table has four rows.
    header("Q", "QT2", false, 1000, 150);
    line("Q", "QT2", 1, {1, 0, "QCARPET", "Carpet", 10, 10, 50, 0});
    line("Q", "QT2", 2, {2, 0, "QUNDER", "Underlay", 10, 10, 30, 0});
    line("Q", "QT2", 3, {3, 0, "QCARPET", "Labour", 10, 10, 20, 0});
    // The note belongs to record 2, the underlay. It should appear trimmed, as a second paragraph
    // in that line's description cell.
    con->execute(s("INSERT INTO OEDTNote (Type, Number, ParentRec, Notes) VALUES ('Q', 'QT2', 2, ' Under the stairs too ')"));
    // QT4 is tax-inclusive. Its price is stored as 100 without tax, and the letter must show
    // 115.00.
    header("Q", "QT4", true, 100, 15);
    line("Q", "QT4", 1, {1, 0, "QCARPET", "Carpet", 1, 1, 100, 100});
    // Two kinds of template: one with the ITEMS, Summary and RRP places, and one whose single
    // Items_Ex place shows amounts without tax and brings its own closing totals.
    const QString plain = makeTemplate(s("items.dotx"), {s("<<ITEMS>>"), s("<<Summary>>"), s("RRP <<RRP>>"), s("End")});
    const QString ex = makeTemplate(s("itemsex.dotx"), {s("<<Items_Ex>>"), s("End")});
    // Formats an amount as the merge itself does, so the expected paragraphs do not repeat the
    // money format.
    const auto mt = [](double v) { return L::TQuoteLetterMerge::MoneyTextOf(m(v)); };
    // The prompt payment figures take 2.5 percent off: 1150 becomes 1121.25 and, without tax, 100
    // becomes 97.50. With Items_Ex the returned grand total is the 100 before tax, although the
    // letter also prints 115 with it. tableRows counts the heading row, and 0 means that no table
    // is expected.
    const struct {
        const char *name;
        const char *number;
        QString templ;
        L::TQuoteLetterType type;
        L::TPromptPayment prompt;
        double grand;
        QStringList shown, notShown;
        int tableRows;
    } cases[] = {
        {"tax-exclusive, itemised, with a summary", "QT1", plain, L::TQuoteLetterType::Itemised, L::TPromptPayment::None, 115,
         {s("\tSub Total\t") + mt(100), s("\tGST\t") + mt(15), s("*\tTotal\t") + mt(115) + s("*"), s("*Totals*"),
          s("Quote # QT1 - \t") + mt(115), s("*\tGrand Total\t") + mt(115) + s("*"), s("\tGST Content of\t") + mt(15),
          s("RRP 120.00")},
         {s("Prompt"), s("RRP Total")},
         2},
        {"items excluding tax and no summary", "QT1", ex, L::TQuoteLetterType::Itemised, L::TPromptPayment::None, 100,
         {s("*\tSub Total\t") + mt(100) + s("*"), s("Quote # QT1 - \t") + mt(100), s("*\tSubtotal\t") + mt(100) + s("*"),
          s("\tGST\t") + mt(15), s("*\tGrand Total (Including GST)\t") + mt(115) + s("*")},
         {s("\tTotal\t")},
         2},
        {"prompt payment per member", "QT2", plain, L::TQuoteLetterType::Itemised, L::TPromptPayment::Member, 1150,
         {s("\tRRP Total\t") + mt(0), s("\tDiscount\t") + mt(1000), s("*Totals\tTotal\tPrompt Pay*"),
          s("*\tPrompt Payment\t") + mt(1121.25) + s("*"), s("Quote # QT2 - \t") + mt(1150) + s("\t") + mt(1121.25),
          s("*\tGrand Totals\t") + mt(1150) + s("\t") + mt(1121.25) + s("*"), s("\tGST Content of\t") + mt(150)},
         {},
         4},
        {"summarised: no table, the summary at its place, cleared", "QT2", plain, L::TQuoteLetterType::Summarised,
         L::TPromptPayment::Total, 1150,
         {s("*Totals*"), s("Quote # QT2 - \t") + mt(1150), s("*\tGrand Total\t") + mt(1150) + s("*"),
          s("*\tPrompt Payment Price\t") + mt(1121.25) + s("*")},
         {s("[Summary]"), s("\tSub Total\t")},
         0},
        {"items excluding tax with prompt payment per member", "QT1", ex, L::TQuoteLetterType::Itemised,
         L::TPromptPayment::Member, 100,
         {s("*\tSub Total\t") + mt(100) + s("*"), s("\tPrompt Payment\t") + mt(97.5),
          s("*\tSubtotals\t") + mt(100) + s("\t") + mt(97.5) + s("*"), s("\tGST\t") + mt(15),
          s("*\tGrand Totals (Including GST)\t") + mt(115) + s("*")},
         {s("*\tTotal\t")},
         2},
        {"a tax-inclusive quote shows its GST content", "QT4", plain, L::TQuoteLetterType::Itemised,
         L::TPromptPayment::None, 115,
         {s("*\tTotal\t") + mt(115) + s("*"), s("\tGST content of\t") + mt(15), s("*\tGrand Total\t") + mt(115) + s("*")},
         {s("\tSub Total\t")},
         2},
        {"itemised without a summary", "QT2", plain, L::TQuoteLetterType::ItemisedNoSummary, L::TPromptPayment::None, 1150,
         {s("\tSub Total\t") + mt(1000), s("[Summary]"), s("RRP [RRP]")},
         {s("Totals"), s("Grand Total")},
         4},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        L::TQuoteLetterOptions o;
        o.Kind = dtQuote;
        o.DocNumber = s(c.number);
        o.CustID = s("Q00001");
        o.Type = c.type;
        o.PromptPayment = c.prompt;
        o.PromptPercent = m(2.5);
        // Column 4 is the RRP column. It is switched off for itemised letters without prompt
        // payment and on for the other cases, so both headings are tried.
        o.Columns[4] = c.prompt == L::TPromptPayment::None && c.type == L::TQuoteLetterType::Itemised ? false : true;
        L::TQuoteMergeTotals totals;
        const Readback r = readBack(merge(c.templ, o, &totals));
        const QString all = r.all();
        EXPECT_EQ(totals.GrandTotal, m(c.grand));
        // A wanted text must be a whole paragraph, tabs and bold marks included. An unwanted one
        // must not occur anywhere in the letter, not even as part of a paragraph.
        for (const QString &t : c.shown)
            EXPECT_TRUE(r.paragraphs.contains(t)) << t.toStdString() << " in\n" << all.toStdString();
        for (const QString &t : c.notShown)
            EXPECT_FALSE(all.contains(t)) << t.toStdString() << " in\n" << all.toStdString();
        // The summarised letter has no table, so the cell checks below would have nothing to read.
        if (c.tableRows == 0) {
            EXPECT_TRUE(r.tables.isEmpty());
            continue;
        }
        ASSERT_EQ(r.tables.size(), 1);
        EXPECT_EQ(r.tables[0].size(), c.tableRows);
        // Rows prepared in a table but not used must not stay behind in the letter.
        for (const QStringList &row : r.tables[0])
            EXPECT_FALSE(row.join(QString()).isEmpty()) << "no empty row";
        EXPECT_EQ(r.tables[0][0].value(1), s("*Description*"));
        EXPECT_EQ(r.tables[0][1].value(0), s("QCARPET"));
        // QT4 is the one tax-inclusive quote in the list, so its headings say "Inc" and the others
        // "Ex".
        const bool inc = QLatin1String(c.number) == QLatin1String("QT4");
        // With the RRP column off, the heading cell is empty but still there, which is why the
        // price stays at index 5.
        EXPECT_EQ(r.tables[0][0].value(4), !o.Columns[4] ? QString() : inc ? s("*RRP (Inc)*") : s("*RRP (Ex)*"));
        EXPECT_EQ(r.tables[0][0].value(5), inc ? s("*Price (Inc)*") : s("*Price (Ex)*"));
        if (inc) {
            EXPECT_EQ(r.tables[0][1].value(5), s("115.00"));
        }
        // Four rows occur only with QT2. Index 2 is its second line, the underlay with the note.
        if (c.tableRows == 4) {
            EXPECT_EQ(r.tables[0][2].value(1), s("Underlay\rUnder the stairs too"));
        }
    }
    // Prompt payment per member: 2.5 percent off a member's 1000.00.
    header("Q", "QT3", true, 1000, 0);
    // This line has the tax code NT and its document no tax, so 1000.00 stays 1000.00 and the
    // prompt price is 1000 x 0.975 = 975.00.
    line("Q", "QT3", 1, {1, 0, "QCARPET", "Carpet", 1, 1, 1000, 0, 1, 0, "NT"});
    L::TQuoteLetterOptions o;
    o.Kind = dtQuote;
    o.DocNumber = s("QT3");
    o.CustID = s("Q00001");
    o.PromptPayment = L::TPromptPayment::Member;
    o.PromptPercent = m(2.5);
    const Readback r = readBack(merge(makeTemplate(s("summary.dotx"), {s("<<Summary>>")}), o));
    EXPECT_TRUE(r.all().contains(s("Quote # QT3 - \t") + L::TQuoteLetterMerge::MoneyTextOf(m(1000)) + s("\t") +
                                 L::TQuoteLetterMerge::MoneyTextOf(m(975))))
        << r.all().toStdString();
}

// The demo shop's quote group merged as the letter form will merge it: both
// member quotes, the demo's letter template, itemised with prompt payment per
// member and both extra texts; the letter is saved and handed to the desktop
// (under a prompt script only recorded).
TEST(QuoteLetterOnShop, TheDemoGroupsLetterHoldsBothRoomsTablesTotalsAndTheExtraTexts)
{
    test::ShopDataset shop;
    // As under a scripted run of a program: the letter is recorded, not opened.
    const QString script = QDir(shop.tempDir()).filePath(s("answers.txt"));
    // Opening the temporary QFile creates the file, and its end closes it again, which leaves an
    // empty script at that path.
    QFile(script).open(QIODevice::WriteOnly);
    qputenv("ZARN_PROMPT_SCRIPT", script.toLocal8Bit());
    // Clears the variable again however the test ends, also when an ASSERT returns early;
    // otherwise later tests in this process would run under the script.
    const auto restore = qScopeGuard([] { qunsetenv("ZARN_PROMPT_SCRIPT"); });
    std::unique_ptr<TdmSys> dm(TdmSys::Create(shop.path()));
    db::ConnectionPtr con = dm->MainCon();
    // Finds the group through the member quote made for the main bedroom. This way the test does
    // not depend on the number the demo gave it.
    const QVariantList group = con->row(
        s("SELECT g.PARENT, g.CUSTOMER FROM OEQuoteGrps g JOIN OE o ON o.NUMBER = g.QUOTE AND o.TYPE = 'M' "
          "JOIN OEArea a ON a.CODE = o.AREA WHERE a.[DESC] = 'Main bedroom'"));
    ASSERT_EQ(group.size(), 2) << "the demo's group of two rooms";
    QStringList members;
    // Read in order of quote number. The table checks below rely on the lounge's quote coming
    // before the bedroom's.
    db::Query q(con, s("SELECT QUOTE FROM OEQuoteGrps WHERE PARENT = :P ORDER BY QUOTE"));
    q.setParam(s("P"), group.at(0));
    q.open();
    for (q.first(); !q.eof(); q.next())
        members << q.fields().front()->asString();
    ASSERT_EQ(members.size(), 2);
    const QString followUp = con->scalar(s("SELECT MacroName FROM MACROS WHERE DESCRIPT = 'Quote follow-up'")).toString();
    // The quote letter template is expected in the same folder as the follow-up template, whose
    // full path is in MACROS.
    const QString templ = QFileInfo(followUp).dir().filePath(s("QuoteLetter.dotx"));
    ASSERT_TRUE(QFileInfo::exists(templ)) << templ.toStdString();
    const QList<int> extras = [&] {
        QList<int> ids;
        db::Query e(con, s("SELECT ID FROM QuoteMergeExtra ORDER BY ID"));
        e.open();
        for (e.first(); !e.eof(); e.next())
            ids << e.fields().front()->asInteger();
        return ids;
    }();
    ASSERT_EQ(extras.size(), 2);

    L::TQuoteLetterOptions o;
    o.Kind = dtQuoteGroup;
    o.DocNumber = group.at(0).toString();
    o.CustID = group.at(1).toString();
    o.Members = members;
    o.Type = L::TQuoteLetterType::Itemised;
    o.PromptPayment = L::TPromptPayment::Member;
    o.PromptPercent = m(2.5);
    o.ExtraTextIDs = extras;
    const QString file = QDir(shop.tempDir()).filePath(s("group letter.docx"));
    // The merge returns the figures and saves the file; showing it is a separate step that
    // follows.
    const L::TQuoteMergeTotals totals = L::MakeQuoteLetter(con, templ, file, o);
    docx::ShowDocument(file);
    // QFile::copy does not replace an existing file, so the copy of an earlier run is removed
    // first.
    QFile::remove(QDir(test::artifactDir()).filePath(s("grouped-quote-letter.docx")));
    QFile::copy(file, QDir(test::artifactDir()).filePath(s("grouped-quote-letter.docx")));
    EXPECT_TRUE(docx::ShownDocuments().contains(file));

    const Readback r = readBack(file);
    const QString all = r.all();
    // One table per member quote; the two row counts below depend on the order of the members.
    ASSERT_EQ(r.tables.size(), 2) << all.toStdString();
    EXPECT_EQ(r.tables[0].size(), 3) << "the lounge: heading and two lines";
    EXPECT_EQ(r.tables[1].size(), 2) << "the bedroom: heading and one line";
    EXPECT_TRUE(all.contains(s("- Lounge*"))) << all.toStdString();
    EXPECT_TRUE(all.contains(s("- Main bedroom*")));
    // "Totals", then one line per member with its prompt price.
    const qsizetype at = r.paragraphs.indexOf(s("*Totals\tTotal\tPrompt Pay*"));
    ASSERT_GE(at, 0) << all.toStdString();
    for (int i = 1; i <= 2; ++i) {
        // value() gives an empty text past the end, so a missing line fails the count of parts
        // below and does not crash the test. The three parts are the member's label, its total and
        // its prompt price.
        const QStringList parts = r.paragraphs.value(at + i).split(u'\t');
        ASSERT_EQ(parts.size(), 3) << r.paragraphs.value(at + i).toStdString();
        EXPECT_TRUE(parts.at(0).startsWith(s("Group Quote # "))) << parts.at(0).toStdString();
    }
    EXPECT_TRUE(all.contains(s("Vacuum your new carpet weekly and lift spills at once with a damp cloth.\n"
                               "Our installation is guaranteed for five years.")));
    EXPECT_TRUE(all.contains(s("Lift the old vinyl first.")));
    EXPECT_GT(totals.GrandTotal, Money());
    // The marks use the number without its padding, as in G followed by the trimmed group number.
    const QString suffix = s("G") + o.DocNumber.trimmed();
    const QStringList names = docx::Document::Open(file)->BookmarkNames();
    for (const char *name : {"FirstName_1", "Header_Name", "ITEMS", "Summary", "ExtraText", "QGProducts", "PrintNotes"})
        EXPECT_TRUE(names.contains(s(name) + suffix, Qt::CaseInsensitive)) << name << " in " << names.join(s(",")).toStdString();
}

TEST_F(QuoteWord, ARemergeReplacesTheTablesSummaryAndBlocksItWroteBefore)
{
    // Starts with a total of 115, an amount that must not be found anywhere after the remerge.
    header("Q", "QR1", false, 100, 15);
    line("Q", "QR1", 1, {1, 0, "QCARPET", "Carpet", 1, 1, 100, 120});
    con->execute(s("INSERT INTO OENOTE (TYPE, NUMBER, DOCDESC) VALUES ('Q', 'QR1', 'Measure again.')"));
    L::TQuoteLetterOptions o;
    o.Kind = dtQuote;
    o.DocNumber = s("QR1");
    o.CustID = s("Q00001");
    const QString file = merge(makeTemplate(s("remerge.dotx"), {s("<<ITEMS>>"), s("<<Summary>>"), s("<<PrintNotes>>"),
                                                                s("<<FullAddress>>"), s("End")}),
                               o);
    // The price changes; the remerge writes the letter again over its marks.
    con->execute(s("UPDATE OEDet SET Price = :P WHERE Number = 'QR1' AND Type = 'Q'"), {{s("P"), mv(90)}});
    // The head row is changed along with the line: the table's price comes from the line, while
    // the totals come from the head. 90 and 13.50 make the 103.50 expected next.
    con->execute(s("UPDATE OE SET SUBTOTAL = :S, FEDTAX = :F WHERE NUMBER = 'QR1' AND TYPE = 'Q'"), {{s("S"), mv(90)}, {s("F"), mv(13.5)}});
    EXPECT_EQ(remerge(file, o).GrandTotal, m(103.5));
    const Readback r = readBack(file);
    const QString all = r.all();
    const auto mt = [](double v) { return L::TQuoteLetterMerge::MoneyTextOf(m(v)); };
    ASSERT_EQ(r.tables.size(), 1) << all.toStdString();
    EXPECT_EQ(r.tables[0].value(1).value(5), s("90.00"));
    // Counting to exactly one shows that a block was replaced. A second "Totals", note or address
    // would mean that the remerge wrote its text beside the old one.
    EXPECT_EQ(all.count(s("*Totals*")), 1) << all.toStdString();
    EXPECT_TRUE(r.paragraphs.contains(s("*\tGrand Total\t") + mt(103.5) + s("*"))) << all.toStdString();
    EXPECT_FALSE(all.contains(mt(115))) << all.toStdString();
    EXPECT_EQ(all.count(s("Measure again.")), 1);
    EXPECT_EQ(all.count(s("12 Quay Street")), 1);
    // The paragraph after the last block must survive, so the remerge took out no more than it had
    // written.
    EXPECT_TRUE(all.endsWith(s("End")));
}

// ---- the letter form and its life cycle, on the demo shop ---------------------------

namespace {

// The demo shop with its quote letter template offered as a MACROS row that
// saves into a folder of the test's own.
struct LetterFormShop {
    // These members are initialised from top to bottom, each from the ones before it: sys needs
    // the dataset's path, con comes from sys, and folder lies in the dataset's temporary
    // directory. Keep the order.
    test::ShopDataset shop;
    std::unique_ptr<TdmSys> sys{TdmSys::Create(shop.path())};
    db::ConnectionPtr con = sys->MainCon();
    QString folder = QDir(shop.tempDir()).filePath(s("Letters out"));
    // The group's number and its customer's ID as stored, padding included; file names and the
    // subject use them trimmed. Without the demo's group they stay empty, which the tests check
    // first.
    QString group, customer;
    // Paths in the order in which letters were handed over for showing. Tests clear it to look at
    // a single step.
    QStringList shown;
    LetterFormShop()
    {
        QDir().mkpath(folder);
        const QString followUp = con->scalar(s("SELECT MacroName FROM MACROS WHERE DESCRIPT = 'Quote follow-up'")).toString();
        const QString templ = QFileInfo(followUp).dir().filePath(s("QuoteLetter.dotx"));
        // The quote letter becomes the one template on offer, so the form has nothing else to
        // choose and a change to MACROS in a test needs no condition.
        con->execute(s("DELETE FROM MACROS"));
        con->execute(s("INSERT INTO MACROS (DESCRIPT, MacroName, SavePath) VALUES ('Quote letter', :M, :S)"),
                     {{s("M"), templ}, {s("S"), folder}});
        const QVariantList g = con->row(
            s("SELECT g.PARENT, g.CUSTOMER FROM OEQuoteGrps g JOIN OE o ON o.NUMBER = g.QUOTE AND o.TYPE = 'M' "
              "JOIN OEArea a ON a.CODE = o.AREA WHERE a.[DESC] = 'Main bedroom'"));
        group = g.value(0).toString();
        customer = g.value(1).toString();
        // The hook takes the place of opening a word processor. It holds a pointer to this object,
        // so the destructor must remove it.
        docx::SetShowDocumentHook([this](const QString &path) { shown << path; });
    }
    ~LetterFormShop() { docx::SetShowDocumentHook({}); }
    // The path the form is expected to choose: the save folder, then the document's name, a blank
    // and the trimmed group number.
    QString letterFile() const
    {
        return QDir(folder).filePath(GetDocName(dtQuoteGroup) + s(" ") + group.trimmed() + s(".docx"));
    }
    // The letter recorded for the group, read fresh from the table each time; empty while none has
    // been recorded.
    QString lastDoc() const
    {
        return con->scalar(s("SELECT LastDoc FROM OE WHERE NUMBER = :N AND TYPE = 'G'"), {{s("N"), group}}).toString();
    }
};

} // namespace

TEST(QuoteLetterForm, OkMakesTheLetterAFileThatExistsAsksFirstRemergeSavesInPlaceAndEmailGoesToTheCustomer)
{
    LetterFormShop f;
    ASSERT_FALSE(f.group.isEmpty()) << "the demo's group of two rooms";
    ui::ScopedScriptedPrompter prompts;

    // Both members ticked; none ticked leaves OK off.
    {
        // A new form for each stage, since the form takes up the document's state when it is made,
        // such as whether a last letter is on file.
        L::TfrmQuoteGrpWord form(f.con, f.group, dtQuoteGroup);
        ASSERT_EQ(form.clbGroup->count(), 2);
        EXPECT_TRUE(form.clbGroup->item(0)->text().endsWith(s(" Lounge")));
        EXPECT_TRUE(form.clbGroup->item(1)->text().endsWith(s(" Main bedroom")));
        EXPECT_TRUE(form.bbnOk->isEnabled());
        form.clbGroup->item(0)->setCheckState(Qt::Unchecked);
        form.clbGroup->item(1)->setCheckState(Qt::Unchecked);
        EXPECT_FALSE(form.bbnOk->isEnabled());
        EXPECT_FALSE(form.bbnEmail->isEnabled());
        // Only the bedroom is ticked again, so the first letter has one table. The remerge later
        // has to bring back the second.
        form.clbGroup->item(1)->setCheckState(Qt::Checked);
        EXPECT_TRUE(form.bbnOk->isEnabled());
        EXPECT_FALSE(form.HasLastDoc());
        form.bbnOk->click();
        EXPECT_EQ(form.result(), QDialog::Accepted);
    }
    const QString file = f.letterFile();
    // Everything below reads this file, so the test stops here if it was not made.
    ASSERT_TRUE(QFileInfo::exists(file)) << file.toStdString();
    EXPECT_EQ(f.lastDoc(), file);
    EXPECT_EQ(f.shown, QStringList{file});
    const Readback first = readBack(file);
    EXPECT_EQ(first.tables.size(), 1) << "only the bedroom was ticked";
    EXPECT_TRUE(first.all().contains(s("- Main bedroom*"))) << first.all().toStdString();
    EXPECT_FALSE(first.all().contains(s("- Lounge")));

    // The file exists: 5362 is asked, No ends silently and the file stays.
    const QDateTime stamp = QFileInfo(file).lastModified();
    {
        L::TfrmQuoteGrpWord form(f.con, f.group, dtQuoteGroup);
        EXPECT_TRUE(form.HasLastDoc());
        // Answers are queued before the click, because the question comes up and must be answered
        // while click() is still running.
        prompts->addAnswers({s("no")});
        form.bbnOk->click();
        EXPECT_NE(form.result(), QDialog::Accepted);
        ASSERT_EQ(prompts->records().size(), 1);
        EXPECT_EQ(prompts->records().first().number, 5362);
        EXPECT_EQ(prompts->records().first().text, s("The Quote file already exists. Replace it?"));
        // An unchanged time shows that the file was not even rewritten with the same content.
        EXPECT_EQ(QFileInfo(file).lastModified(), stamp);
    }

    // Remerge: the same file saved in place with both rooms, Tender off, no question.
    prompts->clearRecords();
    {
        L::TfrmQuoteGrpWord form(f.con, f.group, dtQuoteGroup);
        // This answer goes to the form itself, which ShowRemerge runs until it is closed.
        prompts->addAnswers({s("ok")});
        form.ShowRemerge();
        EXPECT_TRUE(form.RemergeMode());
        EXPECT_FALSE(form.bbnTender->isEnabled());
        EXPECT_FALSE(form.gbDocs->isVisible());
        EXPECT_EQ(form.result(), QDialog::Accepted);
        EXPECT_TRUE(prompts->records().isEmpty()) << prompts->records().first().text.toStdString();
    }
    // No second file appeared beside the first one: the remerge saved under the old name.
    EXPECT_EQ(QDir(f.folder).entryList(QDir::Files), QStringList{QFileInfo(file).fileName()});
    const Readback again = readBack(file);
    // The new form has both members ticked, so the letter grows from one table to two although its
    // marks were written for one room.
    EXPECT_EQ(again.tables.size(), 2) << again.all().toStdString();
    EXPECT_TRUE(again.all().contains(s("- Lounge*")));
    EXPECT_EQ(f.lastDoc(), file);

    // Email: replace, make, then the e-mail to the document's customer.
    QStringList mailed;
    // Stands in for the e-mail window and notes what it would get: the attachment, the subject
    // with the trimmed number, the customer's ID as stored and the kind. Returning true reports
    // success.
    orders::SetShowEmailDocument([&](const QString &att, const QString &subject, const QString &id, int kind) {
        mailed << att << subject << id << QString::number(kind);
        return true;
    });
    // Puts the hook back before the captured list goes out of scope.
    const auto noMail = qScopeGuard([] { orders::SetShowEmailDocument({}); });
    prompts->clearRecords();
    {
        L::TfrmQuoteGrpWord form(f.con, f.group, dtQuoteGroup);
        // Two questions need two answers: first whether to replace the existing file, then the
        // message 5340 checked below.
        prompts->addAnswers({s("yes"), s("yes")});
        form.bbnEmail->click();
        EXPECT_EQ(form.result(), QDialog::Accepted);
    }
    ASSERT_EQ(prompts->records().size(), 2);
    EXPECT_EQ(prompts->records().at(1).number, 5340);
    EXPECT_EQ(mailed, (QStringList{file, s("Quote : ") + f.group.trimmed(), f.customer, s("1")}));
    EXPECT_TRUE(QFileInfo(file).suffix() == s("docx"));
}

// Every refusal says why and leaves the form open with nothing written.
TEST(QuoteLetterForm, RefusalsNameTheirReasonAndWriteNothing)
{
    LetterFormShop f;
    ASSERT_FALSE(f.group.isEmpty());
    const QString gif = QDir(f.shop.tempDir()).filePath(s("logo.gif"));
    // The file exists and holds a readable picture, so a missing or broken file is not the reason
    // for the refusal.
    QImage(4, 4, QImage::Format_RGB32).save(gif, "PNG");
    // set brings about one fault, either in the form's fields or in the MACROS table. An empty
    // text means that just the fixed beginning of the message is compared, as for the failed
    // merge.
    struct Case {
        const char *name;
        std::function<void(L::TfrmQuoteGrpWord &)> set;
        int number;
        QString text;
    };
    const Case cases[] = {
        {"prompt payment 0", [](L::TfrmQuoteGrpWord &w) { w.rgPrompt->button(1)->click(); w.edPayment->setText(s("0")); }, 6097,
         s("Please enter a valid number.")},
        {"prompt payment 101", [](L::TfrmQuoteGrpWord &w) { w.rgPrompt->button(2)->click(); w.edPayment->setText(s("101")); },
         6097, s("Please enter a valid number.")},
        {"deposit not a number", [](L::TfrmQuoteGrpWord &w) { w.cbDeposit->setChecked(true); w.edDeposit->setText(s("1.2.3")); },
         6097, s("Please enter a valid number.")},
        {"header picture a .gif",
         [&](L::TfrmQuoteGrpWord &w) { w.ckbHeader->setChecked(true); w.edHeader->setText(gif); }, 6211,
         s("The Header Picture is not valid.")},
        {"empty save path", [&](L::TfrmQuoteGrpWord &) { f.con->execute(s("UPDATE MACROS SET SavePath = ''")); }, 6105,
         s("The Save Path must not be blank.")},
        {"a merge that fails",
         [&](L::TfrmQuoteGrpWord &) {
             f.con->execute(s("UPDATE MACROS SET SavePath = :S, MacroName = :M"),
                            {{s("S"), f.folder}, {s("M"), QDir(f.folder).filePath(s("no such template.dotx"))}});
         },
         6437, {}},
    };
    // The order of the cases matters: the last two change MACROS for good, so the cases that edit
    // fields run before them. The last case sets SavePath again, which the one before it had
    // emptied.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // One "ok" closes the refusal's message, and the prompter of each turn starts with no
        // records.
        ui::ScopedScriptedPrompter prompts({s("ok")});
        L::TfrmQuoteGrpWord form(f.con, f.group, dtQuoteGroup);
        c.set(form);
        // The table's rows are read when the form is made.
        L::TfrmQuoteGrpWord fresh(f.con, f.group, dtQuoteGroup);
        // The two cases that change MACROS need the form made after the change; the others need
        // the form whose fields were edited.
        L::TfrmQuoteGrpWord &w = QLatin1String(c.name).startsWith(QLatin1String("empty")) ||
                                         QLatin1String(c.name).startsWith(QLatin1String("a merge"))
                                     ? fresh
                                     : form;
        EXPECT_FALSE(w.CreateDocument(false));
        ASSERT_EQ(prompts->records().size(), 1);
        EXPECT_EQ(prompts->records().first().number, c.number);
        if (!c.text.isEmpty())
            EXPECT_EQ(prompts->records().first().text, c.text);
        else
            EXPECT_TRUE(prompts->records().first().text.startsWith(s("The letters could not be made: ")));
        EXPECT_NE(w.result(), QDialog::Accepted);
        // Neither a letter nor part of one is left in the folder, also after the merge that failed
        // on its missing template.
        EXPECT_TRUE(QDir(f.folder).entryList(QDir::Files).isEmpty());
        EXPECT_TRUE(f.lastDoc().isEmpty());
    }
}

// The entry routine: a last letter on file asks what to do with Open chosen;
// once that file is gone the form comes straight up.
TEST(QuoteLetterForm, AnExistingLetterIsOfferedToOpenAndADeletedOneGoesStraightToTheForm)
{
    LetterFormShop f;
    ASSERT_FALSE(f.group.isEmpty());
    {
        L::TfrmQuoteGrpWordDlg dlg(dtQuote);
        EXPECT_EQ(dlg.windowTitle(), s("Quote already exists"));
        // Choice 1 is "Open", the second of the four buttons listed below, so the choices count
        // from 0.
        EXPECT_EQ(dlg.GetChoice(), 1);
        const QList<QRadioButton *> items = dlg.findChildren<QRadioButton *>();
        QStringList texts;
        for (const QRadioButton *b : items)
            texts << b->text();
        EXPECT_EQ(texts, (QStringList{s("Create New"), s("Open"), s("Remerge"), s("Email")}));
        // Kept for a look: the choice dialog and the letter form as drawn.
        dlg.adjustSize();
        EXPECT_TRUE(dlg.grab().save(QDir(test::artifactDir()).filePath(s("quote-letter-choice.png"))));
        L::TfrmQuoteGrpWord form(f.con, f.group, dtQuoteGroup);
        form.show();
        EXPECT_TRUE(form.grab().save(QDir(test::artifactDir()).filePath(s("quote-letter-form.png"))));
    }
    ui::ScopedScriptedPrompter prompts;
    // No letter yet: the form, and OK makes one.
    prompts->addAnswers({s("ok")});
    // Runs the whole entry routine, dialogs included, and returns when they are closed; the queued
    // "ok" answers the form.
    L::ShowQuoteGroupToWord(f.group, dtQuoteGroup);
    const QString file = f.letterFile();
    ASSERT_TRUE(QFileInfo::exists(file));
    // Nothing left over proves that the one form came up and took the answer.
    EXPECT_EQ(prompts->remaining(), 0);
    // Now the choice: OK keeps "Open", which opens the letter.
    f.shown.clear();
    // The same single "ok" now goes to the choice dialog. Since it opens the letter and makes
    // none, the path must show up in the hook's list.
    prompts->addAnswers({s("ok")});
    L::ShowQuoteGroupToWord(f.group, dtQuoteGroup);
    EXPECT_EQ(f.shown, QStringList{file});
    EXPECT_TRUE(prompts->records().isEmpty());
    // Deleted: straight to the form, whose OK makes the letter again.
    QFile::remove(file);
    // The group still has the deleted file recorded as its last letter. The routine must therefore
    // look at the disk as well; otherwise this answer would go to the choice dialog.
    prompts->addAnswers({s("ok")});
    L::ShowQuoteGroupToWord(f.group, dtQuoteGroup);
    EXPECT_TRUE(QFileInfo::exists(file));
    EXPECT_TRUE(prompts->records().isEmpty());
}

// The extra-text pick: every row listed by its description in sorted order,
// those on the list ticked, the text under the mouse shown; OK hands back
// the ticked IDs in the list's order, Cancel leaves the list as it was.
TEST(QuoteLetterForm, ExtraTextsAreListedSortedTickedAndHandedBackInTheListsOrder)
{
    LetterFormShop f;
    ui::ScopedScriptedPrompter prompts;
    try {
        // Without a list there is nowhere to hand the ticks back to, so the dialog refuses to be
        // made and throws.
        L::TfrmSelectExtraText dlg(nullptr, nullptr);
        ADD_FAILURE() << "made without a list";
    } catch (const std::exception &e) {
        EXPECT_EQ(QString::fromUtf8(e.what()), s("List not set."));
    }
    // Added last but first by the alphabet, so sorting by description can be told apart from
    // sorting by ID.
    f.con->execute(s("INSERT INTO QuoteMergeExtra (Descript, ExtraText) VALUES ('After-care visit', 'We call back after a month.')"));
    const auto idOf = [&](const char *d) {
        return f.con->scalar(s("SELECT ID FROM QuoteMergeExtra WHERE Descript = :D"), {{s("D"), s(d)}}).toInt();
    };
    // IDs are looked up because the list holds IDs while the dialog shows descriptions; 0 would
    // mean that a row is missing, which the next line rules out.
    const int care = idOf("Care of new carpet"), guarantee = idOf("Our guarantee"), visit = idOf("After-care visit");
    ASSERT_TRUE(care && guarantee && visit);
    // Holds just the guarantee, which must therefore open ticked in the third place.
    QList<int> list{guarantee};
    {
        L::TfrmSelectExtraText dlg(nullptr, &list);
        EXPECT_EQ(dlg.gbExtraText->title(), s("Available Word Extras"));
        ASSERT_EQ(dlg.cklExtras->count(), 3);
        QStringList texts;
        for (int i = 0; i < 3; ++i)
            texts << dlg.cklExtras->item(i)->text();
        EXPECT_EQ(texts, (QStringList{s("After-care visit"), s("Care of new carpet"), s("Our guarantee")}));
        EXPECT_EQ(dlg.cklExtras->item(2)->checkState(), Qt::Checked);
        EXPECT_EQ(dlg.cklExtras->item(0)->checkState(), Qt::Unchecked);
        dlg.ShowTextOf(dlg.cklExtras->item(0));
        EXPECT_EQ(dlg.lbText->text(), s("We call back after a month."));
        // No row under the mouse clears the text, so the one shown last does not linger.
        dlg.ShowTextOf(nullptr);
        EXPECT_TRUE(dlg.lbText->text().isEmpty());
        // All three are ticked before Cancel, so an early write to the list would show.
        for (int i = 0; i < 3; ++i)
            dlg.cklExtras->item(i)->setCheckState(Qt::Checked);
        dlg.reject();
        EXPECT_EQ(list, QList<int>{guarantee}) << "Cancel keeps the list";
    }
    {
        L::TfrmSelectExtraText dlg(nullptr, &list);
        // Ticked from the bottom up, care before visit, while the result must be visit before
        // care: the order on screen counts and not the order of ticking.
        dlg.cklExtras->item(2)->setCheckState(Qt::Unchecked);
        dlg.cklExtras->item(1)->setCheckState(Qt::Checked);
        dlg.cklExtras->item(0)->setCheckState(Qt::Checked);
        dlg.accept();
        EXPECT_EQ(list, (QList<int>{visit, care}));
    }
    // From the letter form: its button opens the pick on the form's own list.
    L::TfrmQuoteGrpWord form(f.con, f.group, dtQuoteGroup);
    EXPECT_TRUE(form.bbnExtra->isEnabled());
    // The form's own list starts empty, so "ok" without a tick leaves it empty; the used-up answer
    // shows that the pick did open.
    prompts->addAnswers({s("ok")});
    form.bbnExtra->click();
    EXPECT_TRUE(form.ExtraTextIDs().isEmpty());
    EXPECT_EQ(prompts->remaining(), 0);
}

namespace {

// Three customers related to the demo group's customer, one with a quote in
// its name and one with the LIKE wildcards.
QStringList addRelated(db::Connection &con, const QString &customer)
{
    // The names are chosen for the find and the sort: an apostrophe, "%" and "_" test how the
    // typed text reaches the query, and the first characters 5, O and T give a clear order by
    // company.
    const struct {
        const char *id, *company;
    } rows[] = {{"TND1", "O'Brien Floors"}, {"TND2", "Tasman Interiors"}, {"TND3", "50% Off_Carpets"}};
    QStringList ids;
    for (const auto &r : rows) {
        // Customer IDs are stored right-aligned in six characters, so TND1 is written with two
        // blanks in front.
        const QString id = RightJustify(s(r.id), 6);
        con.execute(s("INSERT INTO CUST (ID, COMPANY, ADDR1, CITY, PHONE) VALUES (:I, :C, '1 Tender Road', 'Nelson', '03 555 0101')"),
                    {{s("I"), id}, {s("C"), s(r.company)}});
        // The relation runs from the group's customer to the new one; this is the direction the
        // tender's pick reads.
        con.execute(s("INSERT INTO CustRelate (CUSTID, RELATED) VALUES (:A, :B)"), {{s("A"), customer}, {s("B"), id}});
        ids << id;
    }
    return ids;
}

} // namespace

// The tender's pick lists the related customers only; a find matches the
// typed text as itself (a quote, "%", "_"); OK needs a tick.
TEST(QuoteLetterForm, TheTenderPickFindsRelatedCustomersAsTypedAndNeedsATick)
{
    LetterFormShop f;
    ui::ScopedScriptedPrompter prompts;
    addRelated(*f.con, f.customer);
    L::TfrmQuoteGrpToWordCustomers dlg(f.customer);
    EXPECT_EQ(dlg.windowTitle(), s("Select Customers for Tender"));
    const QStringList all{s("TND3"), s("TND1"), s("TND2")}; // by company
    // The demo relates customers of its own too, so the checks of order look at the three added
    // here and ignore the rest.
    const auto relatedOnly = [&] {
        QStringList ids;
        for (const QString &id : dlg.Listed())
            if (id.startsWith(s("TND")))
                ids << id;
        return ids;
    };
    EXPECT_EQ(relatedOnly(), all);
    EXPECT_FALSE(dlg.bbnOK->isEnabled());
    EXPECT_FALSE(dlg.bbnFind->isEnabled());
    // As a wildcard "%" would match every company and "_" every name that is not empty. Listing
    // TND3 alone proves that both are taken literally. The two O'Brien cases show that the
    // apostrophe does no harm and that case is ignored.
    const struct {
        const char *find;
        QStringList listed;
    } finds[] = {{"O'BRIEN", {s("TND1")}}, {"o'brien", {s("TND1")}}, {"%", {s("TND3")}}, {"_", {s("TND3")}}, {"tasman", {s("TND2")}}};
    for (const auto &c : finds) {
        SCOPED_TRACE(c.find);
        dlg.edFind->setText(s(c.find));
        EXPECT_TRUE(dlg.bbnFind->isEnabled());
        dlg.bbnFind->click();
        // Compares the whole list and not just the added customers, so a demo customer that
        // slipped through would fail the case.
        EXPECT_EQ(dlg.Listed(), c.listed);
    }
    // No click on Find follows: clearing the box must bring back the full list by itself.
    dlg.edFind->clear();
    EXPECT_EQ(relatedOnly(), all) << "emptying the find lists them all again";
    dlg.ckbDesc->setChecked(true);
    EXPECT_EQ(relatedOnly(), (QStringList{s("TND2"), s("TND1"), s("TND3")}));
    dlg.ckbDesc->setChecked(false);
    // Toggling the same row twice must take away both the tick and the right to press OK, so OK
    // follows the ticks and not the mere use of the list.
    dlg.ToggleRow(1);
    EXPECT_TRUE(dlg.bbnOK->isEnabled());
    EXPECT_EQ(dlg.dbgData->item(1, 0)->text(), QString(QChar(0x2713)));
    dlg.ToggleRow(1);
    EXPECT_FALSE(dlg.bbnOK->isEnabled());
    EXPECT_TRUE(dlg.dbgData->item(1, 0)->text().isEmpty());
    // Filled beforehand, so that a cancelled pick can be seen to leave the caller's list as it
    // was.
    QStringList none{s("kept")};
    prompts->addAnswers({s("cancel")});
    EXPECT_FALSE(L::SelectTenderCustomers(f.customer, none));
    EXPECT_EQ(none, QStringList{s("kept")});
    dlg.resize(720, 460);
    dlg.show();
    EXPECT_TRUE(dlg.grab().save(QDir(test::artifactDir()).filePath(s("quote-tender-pick.png"))));
}

// Two related customers ticked: three letters, the own customer's first,
// each addressed to its customer; none recorded as the last letter, and
// the form still makes the normal letter afterwards.
TEST(QuoteLetterForm, ATenderWritesOneLetterForTheOwnCustomerThenEachTickedOneInTickingOrder)
{
    LetterFormShop f;
    ui::ScopedScriptedPrompter prompts;
    const QStringList ids = addRelated(*f.con, f.customer);
    L::TfrmQuoteGrpWord form(f.con, f.group, dtQuoteGroup);
    EXPECT_TRUE(form.bbnTender->isEnabled());
    // Listed by company: 50% Off_Carpets, O'Brien Floors, Tasman Interiors.
    // Tasman is ticked first, then O'Brien.
    prompts->addAnswers({s("cancel")});
    // The pick opens from the button and is cancelled. The same form is used again below, so a
    // cancelled tender must leave it usable.
    form.bbnTender->click();
    EXPECT_TRUE(QDir(f.folder).entryList(QDir::Files).isEmpty()) << "Cancel ends the run";
    // Rows as the pick lists them (the demo relates customers of its own too).
    QStringList listed;
    // Repeats the order of the pick, by company without regard to case, to find the rows of the
    // two customers among those of the demo.
    for (const QVariantMap &r : db::RowsOf(*f.con,
                                           s("SELECT C.ID FROM CUST C JOIN CustRelate R ON C.ID = R.RELATED WHERE "
                                             "R.CUSTID = :C ORDER BY UPPER(C.COMPANY)"),
                                           {{s("C"), f.customer}}))
        listed << r.value(s("ID")).toString().trimmed();
    const int tasman = int(listed.indexOf(s("TND2"))), obrien = int(listed.indexOf(s("TND1")));
    // Both must be found, with Tasman below O'Brien. The key counts that follow are worked out
    // from these two rows.
    ASSERT_TRUE(tasman > obrien && obrien >= 0) << listed.join(s(",")).toStdString();
    QStringList keys{s("focus dbgData")};
    // Goes down to Tasman and ticks it, then up to O'Brien. With rows 2 and 1 that is Down, Down,
    // Space, Up, Space. Ticking against the order of the list lets the test see which of the two
    // orders the letters follow.
    for (int i = 0; i < tasman; ++i)
        keys << s("key Down");
    keys << s("key Space");
    for (int i = obrien; i < tasman; ++i)
        keys << s("key Up");
    keys << s("key Space") << s("ok");
    prompts->addAnswers(keys);
    form.RunTender();
    const QString stem = GetDocName(dtQuoteGroup) + s(" ") + f.group.trimmed() + s(" Tender for ");
    const QStringList expected{QDir(f.folder).filePath(stem + f.customer.trimmed() + s(".docx")),
                               QDir(f.folder).filePath(stem + s("TND2.docx")), QDir(f.folder).filePath(stem + s("TND1.docx"))};
    // The customer's own letter comes first without being ticked, then TND2 before TND1 as ticked.
    EXPECT_EQ(f.shown, expected);
    EXPECT_EQ(QDir(f.folder).entryList(QDir::Files).size(), 3);
    const QString own = f.con->scalar(s("SELECT COMPANY FROM CUST WHERE ID = :I"), {{s("I"), f.customer}}).toString().trimmed();
    // The first place is empty because that company is the demo's own and is read from the table;
    // the loop does not touch it for i = 0.
    const char *companies[] = {nullptr, "Tasman Interiors", "O'Brien Floors"};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(expected.at(i).toStdString());
        ASSERT_TRUE(QFileInfo::exists(expected.at(i)));
        const Readback r = readBack(expected.at(i));
        EXPECT_TRUE(r.all().contains(i == 0 ? own : s(companies[i]))) << r.all().toStdString();
        EXPECT_EQ(r.tables.size(), 2) << "both rooms";
    }
    // Tender letters are not recorded, so the next visit will not offer one of them as the group's
    // letter.
    EXPECT_TRUE(f.lastDoc().isEmpty());
    // The normal letter is still made, and recorded.
    form.bbnOk->click();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(f.lastDoc(), f.letterFile());
    // A merge that fails says why (6437) and writes nothing more.
    prompts->clearRecords();
    f.con->execute(s("UPDATE MACROS SET MacroName = :M"), {{s("M"), QDir(f.folder).filePath(s("no such template.dotx"))}});
    const int filesBefore = int(QDir(f.folder).entryList(QDir::Files).size());
    {
        // Made after the change to MACROS, since the form reads its templates when it is made.
        L::TfrmQuoteGrpWord failing(f.con, f.group, dtQuoteGroup);
        // The first "ok" closes the pick with one customer ticked, the second closes the message
        // about the failed merge.
        prompts->addAnswers({s("focus dbgData"), s("key Space"), s("ok"), s("ok")});
        failing.RunTender();
        ASSERT_FALSE(prompts->records().isEmpty());
        EXPECT_EQ(prompts->records().last().number, 6437);
        EXPECT_TRUE(prompts->records().last().text.startsWith(s("The letters could not be made: ")));
        EXPECT_EQ(QDir(f.folder).entryList(QDir::Files).size(), filesBefore);
    }
    // A refused template row stops the tender before the pick.
    prompts->clearRecords();
    f.con->execute(s("UPDATE MACROS SET SavePath = ''"));
    L::TfrmQuoteGrpWord bare(f.con, f.group, dtQuoteGroup);
    prompts->addAnswers({s("ok")});
    // The single "ok" is used up by the message 6105. Had the pick come up as well, there would
    // have been no answer left for it.
    bare.RunTender();
    ASSERT_EQ(prompts->records().size(), 1);
    EXPECT_EQ(prompts->records().first().number, 6105);
    EXPECT_EQ(prompts->remaining(), 0);
}

// The Copy page: shown when the document came from one whose letter is on
// file, that letter's paragraphs as the source; what is inserted goes into
// the letter's SETTEXT and after one empty line into the layout notes.
TEST(QuoteLetterForm, TheCopyPageTextGoesIntoTheLetterAndTheLayoutNotes)
{
    LetterFormShop f;
    ui::ScopedScriptedPrompter prompts;
    // A template holding SETTEXT, and a source letter of a member quote.
    docx::TemplatePackage t;
    // SETTEXT is where the text from the Copy page lands in the letter.
    t.bodyXml = templateBody({s("Dear <<FirstName_1>>,"), s("<<ITEMS>>"), s("Setting out: <<SETTEXT>>")});
    const QString templ = QDir(f.folder).filePath(s("copy.dotx"));
    ASSERT_TRUE(docx::WriteTemplatePackage(templ, t));
    f.con->execute(s("UPDATE MACROS SET MacroName = :M"), {{s("M"), templ}});
    docx::TemplatePackage src;
    // The first paragraph has blanks at both ends, which must be gone when the source is shown on
    // the page.
    src.bodyXml = templateBody({s("  Lay the seams away from the window.  "), s("Use the grey seam tape.")});
    const QString source = QDir(f.shop.tempDir()).filePath(s("source letter.docx"));
    ASSERT_TRUE(docx::WriteTemplatePackage(source, src));
    // The first member plays the document that the group was made from.
    const QString member = f.con->scalar(s("SELECT QUOTE FROM OEQuoteGrps WHERE PARENT = :P ORDER BY QUOTE"), {{s("P"), f.group}}).toString();
    f.con->execute(s("UPDATE OE SET LastDoc = :F WHERE NUMBER = :N AND TYPE = 'M'"), {{s("F"), source}, {s("N"), member}});
    // The page depends on two links: the group names the member as its origin here, and the member
    // has the source letter as its LastDoc.
    f.con->execute(s("UPDATE OE SET NUMBERFROM = :N, TYPEFROM = 'M' WHERE NUMBER = :G AND TYPE = 'G'"),
                   {{s("N"), member}, {s("G"), f.group}});
    // Any notes from the demo are removed, so the layout text after the merge can be compared as a
    // whole.
    f.con->execute(s("DELETE FROM OENOTE WHERE NUMBER = :G AND TYPE = 'G'"), {{s("G"), f.group}});
    f.con->execute(s("INSERT INTO OENOTE (NUMBER, TYPE, LAYDESC) VALUES (:G, 'G', 'Lift the old vinyl.')"), {{s("G"), f.group}});
    {
        L::TfrmQuoteGrpWord plain(f.con, member, dtGroupQuote);
        // The member names no origin, so there is no source letter and the page stays hidden.
        plain.PrepareCopyPage();
        EXPECT_FALSE(plain.pages->isTabVisible(1)) << "a document made from none";
    }
    L::TfrmQuoteGrpWord form(f.con, f.group, dtQuoteGroup);
    EXPECT_FALSE(form.pages->isTabVisible(1));
    form.PrepareCopyPage();
    ASSERT_TRUE(form.pages->isTabVisible(1));
    EXPECT_TRUE(form.mmSource->toPlainText().startsWith(s("Lay the seams away from the window.\nUse the grey seam tape.")))
        << form.mmSource->toPlainText().toStdString();
    // Insert takes the selected source text as a new line.
    QTextCursor c = form.mmSource->document()->find(s("Use the grey seam tape."));
    // find() gives a null cursor when the text is not there, and Insert would then have nothing
    // selected.
    ASSERT_FALSE(c.isNull());
    form.mmSource->setTextCursor(c);
    // Found by its object name, as the action belongs to the source box and is not a member of the
    // form.
    QAction *insert = form.mmSource->findChild<QAction *>(s("actInsert"));
    ASSERT_TRUE(insert);
    EXPECT_TRUE(insert->isEnabled());
    insert->trigger();
    EXPECT_EQ(form.mmNew->toPlainText(), s("Use the grey seam tape."));
    // Page 0 makes the letter and page 1 is the Copy page.
    form.pages->setCurrentIndex(1);
    EXPECT_FALSE(form.bbnEmail->isEnabled()) << "Email only on the Create page";
    form.pages->setCurrentIndex(0);
    EXPECT_TRUE(form.bbnEmail->isEnabled());
    form.bbnOk->click();
    // On failure the first message of the run is printed, with a check for an empty list, since
    // first() needs an entry.
    ASSERT_EQ(form.result(), QDialog::Accepted) << (prompts->records().isEmpty() ? std::string() : prompts->records().first().text.toStdString());
    const Readback r = readBack(f.letterFile());
    EXPECT_TRUE(r.paragraphs.contains(s("Setting out: Use the grey seam tape."))) << r.all().toStdString();
    // The old note stays in front. Two line ends between the texts make the one empty line, stored
    // as carriage return and line feed.
    EXPECT_EQ(f.con->scalar(s("SELECT LAYDESC FROM OENOTE WHERE NUMBER = :G AND TYPE = 'G'"), {{s("G"), f.group}}).toString(),
              s("Lift the old vinyl.\r\n\r\nUse the grey seam tape."));

    // From F6's entry routine the page is there too, typed into as a user would.
    QFile::remove(f.letterFile());
    // With the letter removed, the entry routine skips the choice dialog, so the first answer
    // already goes to the form and its Copy page.
    prompts->addAnswers({s("do tsCopy"), s("focus mmNew"), s("type Cut around the hearth."), s("ok")});
    L::ShowQuoteGroupToWord(f.group, dtQuoteGroup);
    EXPECT_EQ(prompts->remaining(), 0);
    EXPECT_TRUE(QFileInfo::exists(f.letterFile()));
    // Text is added with each letter and the earlier text is kept, so a second letter makes the
    // notes grow by another part.
    EXPECT_EQ(f.con->scalar(s("SELECT LAYDESC FROM OENOTE WHERE NUMBER = :G AND TYPE = 'G'"), {{s("G"), f.group}}).toString(),
              s("Lift the old vinyl.\r\n\r\nUse the grey seam tape.\r\n\r\nCut around the hearth."));
}

// Quote Options on the form: an option added shows in the list, and
// removing it asks first (No keeps it); a quote group offers none.
TEST(QuoteLetterForm, OptionsAreAddedToTheListAndRemovedOnlyWhenConfirmed)
{
    LetterFormShop f;
    ui::ScopedScriptedPrompter prompts;
    const QString member = f.con->scalar(s("SELECT QUOTE FROM OEQuoteGrps WHERE PARENT = :P ORDER BY QUOTE"), {{s("P"), f.group}}).toString();
    {
        // Options belong to a single quote. For a group the list and its Add button are off.
        L::TfrmQuoteGrpWord group(f.con, f.group, dtQuoteGroup);
        EXPECT_FALSE(group.bbnAdd->isEnabled());
        EXPECT_FALSE(group.lbUpgrades->isEnabled());
    }
    // Takes the first item of type 0 that has a price, so the test does not rest on a fixed item
    // code of the demo.
    const QString option = f.con->scalar(s("SELECT ITEM FROM ITEM WHERE TYPE = 0 AND PRICE_A > 0 ORDER BY ITEM")).toString();
    ASSERT_FALSE(option.isEmpty());
    L::TfrmQuoteGrpWord form(f.con, member, dtGroupQuote);
    ASSERT_TRUE(form.bbnAdd->isEnabled());
    EXPECT_FALSE(form.bbnDelete->isEnabled());
    // The code is typed and Tab leaves the box before "ok" closes the dialog.
    prompts->addAnswers({s("focus edItem"), s("type ") + option.trimmed(), s("key Tab"), s("ok")});
    form.bbnAdd->click();
    ASSERT_EQ(form.Upgrades().size(), 1) << (prompts->records().isEmpty() ? std::string() : prompts->records().first().text.toStdString());
    // Trimmed on both sides, because the stored code may be padded.
    EXPECT_EQ(form.Upgrades().first().OptionItem.trimmed(), option.trimmed());
    EXPECT_EQ(form.lbUpgrades->count(), 1);
    // Delete needs a chosen row; with an option listed but none chosen it would have nothing to
    // remove.
    form.lbUpgrades->setCurrentRow(0);
    EXPECT_TRUE(form.bbnDelete->isEnabled());
    form.resize(509, 528);
    form.show();
    EXPECT_TRUE(form.grab().save(QDir(test::artifactDir()).filePath(s("quote-letter-form-options.png"))));
    prompts->addAnswers({s("no")});
    form.bbnDelete->click();
    ASSERT_FALSE(prompts->records().isEmpty());
    // last() and not first(), since the prompter has been collecting records since the start of
    // the test.
    EXPECT_EQ(prompts->records().last().number, 5002);
    EXPECT_EQ(prompts->records().last().text, s("Delete this Option?"));
    EXPECT_EQ(form.Upgrades().size(), 1);
    prompts->addAnswers({s("yes")});
    form.bbnDelete->click();
    EXPECT_TRUE(form.Upgrades().isEmpty());
    EXPECT_EQ(form.lbUpgrades->count(), 0);
    EXPECT_FALSE(form.bbnDelete->isEnabled());

    // Remerge re-arranges the form: names, type, prompt payment and deposit
    // side by side at the top, the options under them; no template or logo.
    L::TfrmQuoteGrpWord again(f.con, member, dtGroupQuote);
    prompts->addAnswers({s("cancel")});
    // Returns once the form has been cancelled, with its remerge layout in place. It is then shown
    // again so that the positions can be measured.
    again.ShowRemerge();
    again.show();
    // Lets the layout settle; before that the positions would not be the final ones.
    QApplication::processEvents();
    QWidget *names = again.findChild<QWidget *>(s("rgNames"));
    QWidget *prompt = again.findChild<QWidget *>(s("gbPrompt"));
    ASSERT_TRUE(names && prompt);
    EXPECT_FALSE(again.gbDocs->isVisible());
    EXPECT_FALSE(again.gbHeaderLogo->isVisible());
    EXPECT_FALSE(again.bbnTender->isEnabled());
    // Equal y means that the boxes stand in one row, and the smaller x puts the names to the left
    // of the prompt payment.
    EXPECT_EQ(names->y(), again.gbDeposit->y());
    EXPECT_EQ(names->y(), prompt->y());
    EXPECT_LT(names->x(), prompt->x());
    // The boxes may have different parents, so both positions are turned into the form's own
    // coordinates. With names at 10 and 80 high, its last line is 89 and the options must start at
    // 90 or below.
    EXPECT_GT(again.gbUpgrades->mapTo(&again, QPoint()).y(), names->mapTo(&again, QPoint()).y() + names->height() - 1);
    EXPECT_TRUE(again.grab().save(QDir(test::artifactDir()).filePath(s("quote-letter-remerge.png"))));
}

// Leaving a percentage checks it (unless "None" is chosen next) and leaving
// the header picture checks the file; a refusal keeps the focus there. The
// picture is picked only while its box has the focus.
TEST(QuoteLetterForm, LeavingAPercentageOrThePictureChecksItAndKeepsTheFocus)
{
    LetterFormShop f;
    ui::ScopedScriptedPrompter prompts;
    const QString gif = QDir(f.shop.tempDir()).filePath(s("logo.gif"));
    const QString jpg = QDir(f.shop.tempDir()).filePath(s("logo.jpg"));
    QImage(4, 4, QImage::Format_RGB32).save(gif, "PNG");
    QImage(4, 4, QImage::Format_RGB32).save(jpg, "JPG");
    L::TfrmQuoteGrpWord form(f.con, f.group, dtQuoteGroup);
    // Valid values first: a box left for another is checked at once.
    form.rgPrompt->button(1)->click();
    form.cbDeposit->setChecked(true);
    form.ckbHeader->setChecked(true);
    // A good value per box, used to fill the form first and to restore each box after its case.
    const QMap<QLineEdit *, QString> valid{{form.edPayment, s("2.5")}, {form.edDeposit, s("10")}, {form.edHeader, jpg}};
    for (auto it = valid.begin(); it != valid.end(); ++it)
        it.key()->setText(it.value());
    form.show();
    // hasFocus() is true only in the active window, so the form is made active before the focus is
    // tested.
    QApplication::setActiveWindow(&form);
    QApplication::processEvents();
    struct Case {
        const char *name;
        QLineEdit *ed;
        QString text;
        QWidget *next;
        int message; // 0: accepted
    };
    // next is the control the user is going to. A blank percentage passes when that is the "None"
    // button, because the percentage is then not needed. 100 is still allowed and 101 is not, and
    // a missing picture has another message than one of the wrong kind.
    const Case cases[] = {
        {"prompt 0", form.edPayment, s("0"), form.bbnCancel, 6097},
        {"prompt 101", form.edPayment, s("101"), form.bbnCancel, 6097},
        {"prompt 2.5", form.edPayment, s("2.5"), form.bbnCancel, 0},
        {"prompt blank towards None", form.edPayment, s(""), form.rgPrompt->button(0), 0},
        {"deposit 100", form.edDeposit, s("100"), form.bbnCancel, 0},
        {"deposit 1.2.3", form.edDeposit, s("1.2.3"), form.bbnCancel, 6097},
        {"picture .gif", form.edHeader, gif, form.bbnCancel, 6211},
        {"picture missing", form.edHeader, QDir(f.folder).filePath(s("none.jpg")), form.bbnCancel, 6102},
        {"picture .jpg", form.edHeader, jpg, form.bbnCancel, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        prompts->clearRecords();
        c.ed->setText(c.text);
        // An answer is queued just for the refused cases, so one left over or missing shows that a
        // message did not come up as expected.
        if (c.message)
            prompts->addAnswers({s("ok")});
        EXPECT_EQ(form.FieldExit(c.ed, c.next), c.message == 0);
        EXPECT_EQ(prompts->remaining(), 0);
        if (c.message) {
            ASSERT_EQ(prompts->records().size(), 1);
            EXPECT_EQ(prompts->records().first().number, c.message);
            EXPECT_TRUE(c.ed->hasFocus());
            // A bad percentage also switches OK off; a bad picture is left out of this check.
            if (c.ed != form.edHeader) {
                EXPECT_FALSE(form.bbnOk->isEnabled());
            }
        } else {
            EXPECT_TRUE(prompts->records().isEmpty());
        }
        // Restored so that the next case has a single bad value and is not stopped by this one.
        c.ed->setText(valid.value(c.ed));
    }
    // Only digits and a point are typed into a percentage.
    form.edPayment->clear();
    form.edPayment->setFocus();
    // The letter and the percent sign are dropped as they are typed, so "1x2.5%" leaves 12.5.
    QTest::keyClicks(form.edPayment, s("1x2.5%"));
    EXPECT_EQ(form.edPayment->text(), s("12.5"));
    // The picture box: Pick on while it has the focus, off when it is left.
    form.edHeader->setFocus();
    // Lets the change of focus take effect before the button is checked.
    QApplication::processEvents();
    EXPECT_TRUE(form.bbnPick->isEnabled());
    // Answers the file dialog with this path.
    prompts->addAnswers({s("file ") + jpg});
    form.bbnPick->click();
    EXPECT_EQ(form.edHeader->text(), jpg);
    // The deposit box holds its valid 10, and the picture box a valid file, so moving the focus
    // brings up no message.
    form.edDeposit->setFocus();
    QApplication::processEvents();
    EXPECT_FALSE(form.bbnPick->isEnabled());
    EXPECT_EQ(prompts->remaining(), 0);
}

// A customer ID holding what a file name cannot (a folder step) names a
// tender that still lands in the template's folder.
TEST(QuoteLetterForm, ATendersFileNameFromACustomerIdStaysInTheSaveFolder)
{
    LetterFormShop f;
    ui::ScopedScriptedPrompter prompts;
    // Put in as it is, without padding, so the file name shows what happens to each of its
    // characters.
    const QString odd = s("../Z9");
    f.con->execute(s("INSERT INTO CUST (ID, COMPANY, ADDR1, CITY) VALUES (:I, 'Aaa Slash Homes', '2 Dot Lane', 'Nelson')"),
                   {{s("I"), odd}});
    f.con->execute(s("INSERT INTO CustRelate (CUSTID, RELATED) VALUES (:A, :B)"), {{s("A"), f.customer}, {s("B"), odd}});
    const QString parent = QFileInfo(f.folder).dir().absolutePath();
    // The folder above is listed before and after the run, to show that no letter landed there.
    const QStringList parentBefore = QDir(parent).entryList(QDir::Files);
    L::TfrmQuoteGrpWord form(f.con, f.group, dtQuoteGroup);
    // "Aaa Slash Homes" is listed first.
    prompts->addAnswers({s("focus dbgData"), s("key Space"), s("ok")});
    form.RunTender();
    const QStringList files = QDir(f.folder).entryList(QDir::Files);
    // Each of the three characters "../" becomes a blank. Together with the blank after "for" that
    // makes four before Z9.
    const QString expected = GetDocName(dtQuoteGroup) + s(" ") + f.group.trimmed() + s(" Tender for    Z9.docx");
    // The customer's own letter and the one for the odd ID.
    EXPECT_EQ(files.size(), 2) << files.join(s(" | ")).toStdString();
    EXPECT_TRUE(files.contains(expected)) << files.join(s(" | ")).toStdString();
    EXPECT_EQ(QDir(parent).entryList(QDir::Files), parentBefore);
    ASSERT_EQ(f.shown.size(), 2);
    // The path handed over for showing must lie in the save folder too, and not just the file on
    // disk.
    EXPECT_EQ(QFileInfo(f.shown.at(1)).absolutePath(), QFileInfo(f.folder).absoluteFilePath());
}

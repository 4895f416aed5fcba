/*
 * Builds the test data, a layout that reads it and the link between them. A Shop fills #Temp1 and
 * #Temp2, SampleConnections opens ordered queries over these tables and binds them to a run, and
 * the run then lays out or prints SampleLayout. makeDocuments has to come before
 * SampleConnections, whose constructor already selects from both tables, and the Shop has to
 * outlive the queries on its connection. The connection names and aliases in bind must match the
 * names the layout's bands and items use, since a name that no column has prints empty instead of
 * failing.
 */
#pragma once
// What the layout tests share: the demo shop with its system data module,
// working tables of documents and lines on its connection, the sample
// document layout that reads them, and readers of the outputs.

#include "zarn/base/TblSys.h"
#include "zarn/db/Query.h"
#include "zarn/layout/LayoutRun.h"
#include "zarn/test/ShopDataset.h"

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QProcess>

namespace zarn::test {

// Gives the tool's standard output. A tool that cannot be started gives an empty string, so a
// caller notices it as text that was not found.
inline QString toolOutput(const QString &tool, const QString &path)
{
    QProcess p;
    QStringList args{path};
    // pdftotext writes to a file unless the output name is a dash, which sends the text to
    // standard output; -layout keeps words of one printed line on one line. Other tools get the
    // path alone.
    if (tool == QLatin1String("pdftotext"))
        args = QStringList{QStringLiteral("-layout"), path, QStringLiteral("-")};
    p.start(tool, args);
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Where renders go to be looked at: ZARN_ARTEFACTS, or the temporary folder.
inline QString artefactPath(const QString &name)
{
    // The fallback folder applies when the variable is not set.
    const QString dir = qEnvironmentVariable("ZARN_ARTEFACTS", QDir::tempPath() + QStringLiteral("/zarn-layout"));
    // mkpath also succeeds on a folder that exists, so a later run writes over the images of the
    // same name.
    QDir().mkpath(dir);
    return QDir(dir).filePath(name);
}

// The image is 80 by 40 pixels, twice as wide as high like the 2 by 1 inch picture box of the
// sample layout. Scaled in proportion it fills that box exactly, which the page test measures.
inline QByteArray pngBytes()
{
    QImage image(80, 40, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.fillRect(QRect(5, 5, 70, 30), QColor(30, 60, 160));
    p.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Member order matters: dm is created from ds.path(), so ds must be declared first, and on
// destruction the data module goes before the data set it reads.
struct Shop {
    ShopDataset ds;
    std::unique_ptr<TdmSys> dm = TdmSys::Create(ds.path());
    db::Connection &con() { return *dm->MainCon(); }
    QString company() { return dm->Sys().fieldByName(QStringLiteral("COMPANY")).asString().trimmed(); }

    // #Temp1: one row per document; #Temp2: its lines, `lines(d)` for
    // document d (1-based).
    void makeDocuments(int documents, const std::function<int(int)> &lines)
    {
        // NUMBER and TYPE stand in both tables because the sample's lines are matched to their
        // document by this pair.
        con().execute(QStringLiteral(
            "CREATE TABLE #Temp1 (NUMBER CHAR(10), TYPE INTEGER, CUSTNAME CHAR(30), NOTES MEMO, LOGO BLOB)"));
        con().execute(QStringLiteral(
            "CREATE TABLE #Temp2 (NUMBER CHAR(10), TYPE INTEGER, ITEM CHAR(20), QTY DOUBLE, PRICE MONEY)"));
        const QByteArray logo = pngBytes();
        for (int d = 1; d <= documents; ++d) {
            // Padding to five digits makes text order equal to document order: 2 gives Q00002,
            // which sorts before Q00010.
            const QString number = QStringLiteral("Q%1").arg(d, 5, 10, QLatin1Char('0'));
            con().execute(QStringLiteral("INSERT INTO #Temp1 (NUMBER, TYPE, CUSTNAME, NOTES, LOGO) "
                                         "VALUES (:n, 1, :c, :m, :l)"),
                          {{QStringLiteral("n"), number},
                           {QStringLiteral("c"), QStringLiteral("Customer %1").arg(d)},
                           {QStringLiteral("m"), QStringLiteral("Measure the lounge and hall before the fitters come; "
                                                                "the stairs need a second look. Gate code 4411.")},
                           {QStringLiteral("l"), logo}});
            for (int l = 1; l <= lines(d); ++l)
                con().execute(QStringLiteral("INSERT INTO #Temp2 (NUMBER, TYPE, ITEM, QTY, PRICE) "
                                             "VALUES (:n, 1, :i, :q, :p)"),
                              {{QStringLiteral("n"), number},
                               {QStringLiteral("i"), QStringLiteral("ITEM%1-%2").arg(d).arg(l)},
                               {QStringLiteral("q"), 1.5},
                               {QStringLiteral("p"), QVariant::fromValue(db::Money::fromDouble(10.25))}});
        }
    }
};

// The sample document: the company in the page header with "Page n of m", a
// page per document numbered from 1, its customer, logo and notes, its lines
// matched by NUMBER;TYPE and their total.
inline layout::TLayout SampleLayout()
{
    using namespace zarn::layout;
    TLayout l;
    l.name = QStringLiteral("Sample_Document");
    l.title = QStringLiteral("Sample Document");
    l.pageSize = QPageSize(QPageSize::Letter);
    TLayoutFont bold;
    bold.bold = true;
    bold.size = 14;
    l.bands.push_back(Band(TBandKind::PageHeader, 0.5,
                           {DataText(0, 0, 4, QStringLiteral("CompanyInfo_CompanyName"), {}, bold, TJustify::Left,
                                     QStringLiteral("rvSys")),
                            PageNumber(4, 0, 3.5), HLine(0, 0.4, 7.5, 0.02)}));
    // This band has no height and no items. It reads the documents, and the bands below name it as
    // their controller.
    l.bands.push_back(Band(TBandKind::Data, 0, {}, QStringLiteral("rvOERaveDocsHeader"), QStringLiteral("dbHeader")));
    TLayoutBand group = Band(TBandKind::GroupHeader, 1.2,
                             {Text(0, 0, QStringLiteral("Quote")), DataText(1, 0, 2, QStringLiteral("NUMBER")),
                              DataText(0, 0.25, 3, QStringLiteral("CustomerName")),
                              Picture(5.5, 0, 2, 1, QStringLiteral("Logo")),
                              Memo(0, 0.5, 3, QStringLiteral("Naute"))},
                             {}, QStringLiteral("ghNumber"));
    group.controller = QStringLiteral("dbHeader");
    group.groupKey = QStringList{QStringLiteral("NUMBER")};
    // Together these give each document its own page count: one that runs over two pages prints 1
    // of 2 and 2 of 2, and the next starts again at 1.
    group.newPage = true;
    group.restartPageNumbers = true;
    l.bands.push_back(group);
    TLayoutBand lines = Band(TBandKind::Data, 0.25,
                             {DataText(0, 0, 2, QStringLiteral("ITEM")),
                              DataText(3, 0, 1, QStringLiteral("QTY"), QStringLiteral("0.00"), {}, TJustify::Right),
                              DataText(5, 0, 1.5, QStringLiteral("PRICE"), QStringLiteral("$#,##0.00"), {},
                                       TJustify::Right)},
                             QStringLiteral("rvOEDocsDetails"), QStringLiteral("dbLines"));
    lines.controller = QStringLiteral("dbHeader");
    // The lines connection holds the lines of every document; the paired keys pick out those of
    // the current one.
    lines.masterKeys = QStringList{QStringLiteral("NUMBER"), QStringLiteral("TYPE")};
    lines.detailKeys = QStringList{QStringLiteral("NUMBER"), QStringLiteral("TYPE")};
    l.bands.push_back(lines);
    // The count and the sum name the lines connection themselves, because the footer hangs on
    // dbHeader, whose rows have no PRICE.
    TLayoutBand footer = Band(TBandKind::GroupFooter, 0.4,
                              {HLine(5, 0.02, 1.5), Text(0, 0.1, QStringLiteral("Lines")),
                               Count(1, 0.1, 0.5, QStringLiteral("rvOEDocsDetails")),
                               Sum(5, 0.1, 1.5, QStringLiteral("PRICE"), QStringLiteral("$#,##0.00"), {},
                                   TJustify::Right, QStringLiteral("rvOEDocsDetails"))});
    footer.controller = QStringLiteral("dbHeader");
    footer.groupKey = QStringList{QStringLiteral("NUMBER")};
    l.bands.push_back(footer);
    return l;
}

// The sample's connections over #Temp1 and #Temp2, read in key order.
struct SampleConnections {
    // The run is given references to these queries, so the tests declare this object before the
    // run and it outlives it.
    db::Query header;
    db::Query lines;
    explicit SampleConnections(Shop &shop)
        : header(shop.dm->MainCon(), QStringLiteral("SELECT * FROM #Temp1 ORDER BY NUMBER")),
          lines(shop.dm->MainCon(), QStringLiteral("SELECT * FROM #Temp2 ORDER BY NUMBER, TYPE, ITEM"))
    {
        header.open();
        lines.open();
    }
    void bind(layout::TLayoutRun &run)
    {
        // NUMBER and TYPE are left out of the map and so keep their names, which the group key and
        // master keys rely on.
        run.SetConnection(QStringLiteral("rvOERaveDocsHeader"), header,
                          {{QStringLiteral("CUSTNAME"), QStringLiteral("CustomerName")},
                           {QStringLiteral("NOTES"), QStringLiteral("Naute")},
                           {QStringLiteral("LOGO"), QStringLiteral("Logo")}});
        run.SetConnection(QStringLiteral("rvOEDocsDetails"), lines);
    }
};

} // namespace zarn::test

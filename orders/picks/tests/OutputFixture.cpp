/*
 * Gives each test a fresh shop dataset with a logged-on user and short ways to write rows, and
 * reads finished PDFs back through command-line tools. SetUp opens the connection that the row
 * helpers share, so they work only after it has run. The PDF functions stand apart from the
 * fixture and need pdftotext and pdfinfo to be installed.
 */
#include "OutputFixture.h"

#include <QProcess>

#include "zarn/base/ModuleStart.h"

void OutputTest::SetUp()
{
    con = ds.connect();
    con->execute(QStringLiteral("UPDATE Sys SET QTYDEC = 2, PRCDEC = 2, MULTIACCT = FALSE, MULTILOC = FALSE, "
                                "DEFFINDTYP = 0, DEFFINDIN = 1"));
    dm = zarn::TdmSys::Create(ds.path());
    zarn::SetCurrentModuleUser({QStringLiteral("ANN"), QStringLiteral("Ann"), QString(), QLatin1Char('5')});
}

// dm is dropped here while con and ds are still alive; those two go with the fixture object.
void OutputTest::TearDown()
{
    zarn::SetCurrentModuleUser({});
    dm.reset();
}

void OutputTest::insert(const QString &table, const QVariantMap &values)
{
    QStringList columns, places;
    zarn::db::Params params;
    int i = 0;
    // The map runs in key order, so DESC and ITEM give the columns [DESC], [ITEM] and the places
    // :v0, :v1.
    for (auto it = values.begin(); it != values.end(); ++it, ++i) {
        const QString place = QStringLiteral("v%1").arg(i);
        columns << QLatin1Char('[') + it.key() + QLatin1Char(']');
        places << QLatin1Char(':') + place;
        params.insert(place, it.value());
    }
    con->execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                     .arg(table, columns.join(QStringLiteral(", ")), places.join(QStringLiteral(", "))),
                 params);
}

QString OutputTest::item(const QString &c, int type, double onHand, const QVariantMap &extra)
{
    QVariantMap v{{"ITEM", code(c)}, {"DESC", c + QStringLiteral(" desc")}, {"TYPE", type}, {"ONHAND", onHand},
                  {"FACTOR", 1.0}, {"UOFMSALES", QStringLiteral("MTR")}, {"UOFMORDERS", QStringLiteral("MTR")},
                  {"Category", QStringLiteral("FLR")}, {"CLASS", QStringLiteral("CPT")}, {"SUBCLASS", QStringLiteral("WOL")},
                  {"SORTKEY", QStringLiteral("ASPEN")}, {"SORTCOLOUR", QStringLiteral("OAT")}, {"DISCONTD", false},
                  {"NoOrdering", false}};
    // A key in extra replaces the default of the same spelling. Keys are case-sensitive, so
    // CATEGORY beside Category would list the column twice.
    for (auto it = extra.begin(); it != extra.end(); ++it)
        v.insert(it.key(), it.value());
    insert(QStringLiteral("ITEM"), v);
    return code(c);
}

void OutputTest::grant(const QString &user, int menu)
{
    // Group 100 + menu ties the two rows together: menu 7 gives group 107 in both LEVELS and
    // LISTS.
    con->execute(QStringLiteral("INSERT INTO LEVELS (USERNAME, [GROUP]) VALUES (:u, :g)"),
                 {{QStringLiteral("u"), user}, {QStringLiteral("g"), 100 + menu}});
    con->execute(QStringLiteral("INSERT INTO LISTS (MODULE, MENU, [GROUP]) VALUES ('QX', :m, :g)"),
                 {{QStringLiteral("m"), menu}, {QStringLiteral("g"), 100 + menu}});
}

void OutputTest::setSys(const QString &field, const QVariant &value)
{
    con->execute(QStringLiteral("UPDATE Sys SET [%1] = :v").arg(field), {{QStringLiteral("v"), value}});
}

QString PdfText(const QString &path)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

int PdfPages(const QString &path)
{
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {path});
    p.waitForFinished(60000);
    // A line such as "Pages:   3" yields 3. The result is -1 if no such line came, as when pdfinfo
    // could not start.
    for (const QString &line : QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n')))
        if (line.startsWith(QLatin1String("Pages:")))
            return line.mid(6).trimmed().toInt();
    return -1;
}

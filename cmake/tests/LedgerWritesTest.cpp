/*
 * Tests the ledger-write check on small code texts held in memory, on a temporary tree, and on the
 * real source tree with its real rules file. Rules text goes through ParseLedgerRules, code
 * through LedgerWritesIn or LedgerWritesInTree, and the writes found through CheckLedgerWrites or
 * CheckLedgerPlaces, which return sentences. An empty list of sentences is a pass, so the tests on
 * the real tree print the list as their failure message. The build must define ZARN_LEDGER_WRITES
 * and ZARN_SOURCE_ROOT as string literals naming the rules file and the root of the tree.
 */
#include "LedgerWrites.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <gtest/gtest.h>
#include <stdexcept>

using namespace zarn::buildcheck;

namespace {

QString readRules()
{
    QFile f(QString::fromLocal8Bit(ZARN_LEDGER_WRITES));
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read " ZARN_LEDGER_WRITES);
    return QString::fromUtf8(f.readAll());
}

QString root()
{
    return QString::fromLocal8Bit(ZARN_SOURCE_ROOT);
}

// A file of the tree by its path below the root; null when there is none.
QString treeFile(const QString &relative)
{
    QFile f(QDir(root()).filePath(relative));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll());
}

// The raw string opens with a line break, so the parser meets a blank line first and has to pass
// over it. The one place lets ChequePrep.cpp update AP and nothing else; the cases below try that
// file with both AP and AR.
const char *const kPlaceRules = R"(
tables: GL AP AR ItemAct
engine: posting sqlstatements
ap/shell/ChequePrep.cpp : update AP : marks the invoices a cheque batch pays
)";

QString joined(const QStringList &lines)
{
    return lines.join(QLatin1Char('\n'));
}

} // namespace

TEST(LedgerWrites, EveryLedgerWriteOfTheTreeIsTheEnginesOrListed)
{
    const LedgerRules rules = ParseLedgerRules(readRules());
    const QList<LedgerWrite> writes = LedgerWritesInTree(root(), rules.tables);
    // The reader finds the tree's writes: the engine's and a listed place's.
    EXPECT_TRUE(std::any_of(writes.begin(), writes.end(),
                            [](const LedgerWrite &w) { return w.file.startsWith(QLatin1String("posting/")); }));
    EXPECT_TRUE(std::any_of(writes.begin(), writes.end(), [](const LedgerWrite &w) {
        return w.file == QLatin1String("ap/shell/APPurge.cpp") && w.verb == QLatin1String("delete")
               && w.table == QLatin1String("AP");
    }));
    // No writes would give no sentences either, so this check means something only because the two
    // expectations above show that the reader finds writes in the tree. One of them hangs on the
    // delete in APPurge.cpp, so moving that statement means changing the expectation.
    const QStringList broken = CheckLedgerWrites(writes, rules);
    EXPECT_TRUE(broken.isEmpty()) << joined(broken).toStdString();
}

// Each case is one small file run through the reader and the rules together, so a failure may come
// from either. Forms of write are set against near misses: GLHist and GLX begin with a table's
// name but are other tables, and comments, plain reads and self-assigning updates give nothing.
TEST(LedgerWrites, ADirectWriteIsNamedWhereverItIsWritten)
{
    const LedgerRules rules = ParseLedgerRules(QString::fromUtf8(kPlaceRules));
    const struct {
        const char *file;
        const char *code;  // the file's second line onwards
        const char *named; // the start of the one sentence, or nullptr
    } cases[] = {
        {"ap/shell/APMain.cpp", R"c(static const char *kProbe = "INSERT INTO GL (ID) VALUES (:I)";)c",
         "ap/shell/APMain.cpp:2: INSERT GL: "},
        {"ap/shell/APMain.cpp", R"c(q.exec(QStringLiteral("insert into [GL] (ID) values (:I)"));)c",
         "ap/shell/APMain.cpp:2: INSERT GL: "},
        {"ar/x/Rows.cpp", R"c(con.execute("INSERT INTO \"AR\" (ID) VALUES (:I)");)c", "ar/x/Rows.cpp:2: INSERT AR: "},
        {"ar/x/Rows.cpp", "con.execute(\"UPDATE \"\n    \"AP SET BAL = 0\");", "ar/x/Rows.cpp:2: UPDATE AP: "},
        {"ar/x/Rows.cpp", "int a = 1;\nconst auto s = R\"sql(\nDELETE FROM ar WHERE ID = :I)sql\";",
         "ar/x/Rows.cpp:3: DELETE AR: "},
        {"ip/x/Stock.cpp", R"c(TSQLInsert ins(QStringLiteral("ItemAct"));)c", "ip/x/Stock.cpp:2: INSERT ItemAct: "},
        {"ar/x/Rows.cpp", R"c(sqlstatements::TInsertRow("AR").text("ID", id).into(s);)c",
         "ar/x/Rows.cpp:2: INSERT AR: "},
        {"ar/x/Rows.cpp", R"c(TInsertRow("GLHist").text("ID", id).into(s);)c", nullptr},
        {"ad/x/Move.cpp", R"c(auto t = std::make_unique<db::Table>(con, QStringLiteral("AP"));)c",
         "ad/x/Move.cpp:2: TABLE AP: "},
        {"ar/x/Ticks.cpp", R"c(ledgers::WriteOnRow(con, "GL", "CURREC", recNo, mark);)c",
         "ar/x/Ticks.cpp:2: MARK GL: "},
        {"ar/x/Ticks.cpp", R"c(match.table = "AR";)c", "ar/x/Ticks.cpp:2: MARK AR: "},
        {"ap/x/Edit.cpp",
         "db::Query row(con, \"SELECT INVNO FROM AP WHERE REFERENCE = :R\");\nrow.setRequestLive(true);",
         "ap/x/Edit.cpp:2: LIVE AP: "},
        // A query class of its own: whatever the file reads may be written.
        {"ap/x/Edit.cpp",
         "const char *kSql = \"SELECT BAL FROM AP\";\nq = std::make_unique<TInvoices>(con);\nq->setRequestLive(true);",
         "ap/x/Edit.cpp:2: LIVE AP: "},
        // A live query of another table leaves the file's reads of a ledger.
        {"ar/x/Batch.cpp",
         "db::Query p(con, \"SELECT * FROM Payments\");\np.setRequestLive(true);\nn = con.scalar(\"SELECT COUNT(*) "
         "FROM AR\");",
         nullptr},
        // A claim that sets anything else is an update.
        {"ap/x/Claim.cpp", R"c(l.AddSQL("UPDATE AP SET CKBATCH = CKBATCH, " "PDTODAY = :P WHERE REFERENCE = :R");)c",
         "ap/x/Claim.cpp:2: UPDATE AP: "},
        // A listed file writes only what its place names.
        {"ap/shell/ChequePrep.cpp", R"c(con.execute("UPDATE AR SET BAL = :B WHERE ID = :I");)c",
         "ap/shell/ChequePrep.cpp:2: UPDATE AR: the ledger-writes rules let this file write only update AP, so this "
         "belongs in the posting engine's builders"},
        {"ar/x/Claim.cpp", R"c(l.AddSQL("UPDATE AR SET BAL = BAL WHERE ID = :I");)c", nullptr},
        {"ar/x/Claim.cpp", R"c(l.AddSQL("UPDATE [AR] SET [BAL] = BAL, \"Type\" = [type] WHERE ID = :I");)c", nullptr},
        {"ar/x/Claim.cpp", "l.AddSQL(\"UPDATE AR SET BAL = BAL \"\n    \"WHERE ID = :I\");", nullptr},
        {"ap/shell/APMain.cpp", "// INSERT INTO GL (ID) VALUES (:I)", nullptr},
        {"ap/shell/APMain.cpp", "/* the old way:\n   UPDATE AP SET BAL = 0 */", nullptr},
        {"ap/shell/APMain.cpp", R"c(con.execute("INSERT INTO GLHist (ID) VALUES (:I)");)c", nullptr},
        {"ap/shell/APMain.cpp", R"c(const char q = '"'; con.execute("UPDATE GLX SET A = 1");)c", nullptr},
        {"ap/shell/APMain.cpp", R"c(db::Query q(con, "SELECT * FROM GL");)c", nullptr},
        {"ap/shell/APMain.cpp", R"c(const auto s = QStringLiteral("UPDATE %1 SET A = :A").arg(table);)c", nullptr},
        {"posting/x/Y.cpp", R"c(static const char *kProbe = "INSERT INTO GL (ID) VALUES (:I)";)c", nullptr},
        {"sqlstatements/Y.cpp", R"c(con.execute("UPDATE AR SET BAL = :B WHERE ID = :I");)c", nullptr},
        {"ap/shell/ChequePrep.cpp", R"c(con.execute("UPDATE AP SET PDTODAY = BAL WHERE CKBATCH = :B");)c", nullptr},
    };
    for (const auto &c : cases) {
        // The added include line puts the code's first line at 2, which is why the expected
        // prefixes count from there.
        const QString text = QStringLiteral("#include \"x.h\"\n") + QString::fromUtf8(c.code);
        const QString file = QString::fromUtf8(c.file);
        const QStringList broken = CheckLedgerWrites(LedgerWritesIn(file, text, rules.tables), rules);
        if (!c.named) {
            EXPECT_TRUE(broken.isEmpty()) << c.code << "\n" << joined(broken).toStdString();
            continue;
        }
        // An assertion, not an expectation, because first() below needs a list that isn't empty.
        // It ends the whole test, so the cases after a failing one are not run.
        ASSERT_EQ(broken.size(), 1) << c.code << "\n" << joined(broken).toStdString();
        EXPECT_TRUE(broken.first().startsWith(QString::fromUtf8(c.named))) << broken.first().toStdString();
        // One sentence, saying where the row belongs.
        EXPECT_FALSE(broken.first().contains(QLatin1Char('\n'))) << broken.first().toStdString();
        EXPECT_TRUE(broken.first().contains(QLatin1String("posting engine's builders")))
            << broken.first().toStdString();
    }
}

TEST(LedgerWrites, AMalformedRulesLineIsAnErrorNamingTheLine)
{
    const struct {
        const char *line;
        const char *says;
    } cases[] = {
        {"ap/x/A.cpp : update AP", "a place is written"},
        {"ap/x/A.cpp : update AP :", "does not say why"},
        {"ap/x/A.cpp : change AP : why", "\"change\" is not one of the verbs"},
        {"ap/x/A.cpp : update APX : why", "\"APX\" is not a table of the tables line"},
        {"ap/x/A.cpp : AP : why", "names no verb and table"},
        {"ap/x/A.txt : update AP : why", "is not a C++ file"},
        {"engine:", "the list is empty"},
    };
    for (const auto &c : cases) {
        const QString text =
            QStringLiteral("tables: GL AP\n# a comment\n") + QString::fromUtf8(c.line) + QLatin1Char('\n');
        try {
            ParseLedgerRules(text);
            ADD_FAILURE() << "accepted: " << c.line;
        } catch (const std::runtime_error &e) {
            const QString what = QString::fromUtf8(e.what());
            EXPECT_TRUE(what.startsWith(QLatin1String("ledger rules line 3: "))) << e.what();
            EXPECT_TRUE(what.contains(QLatin1String(c.says))) << e.what();
            EXPECT_TRUE(what.endsWith(QString::fromUtf8(c.line).trimmed())) << e.what();
        }
    }
    // Rules without a tables line are refused even if their other lines are well formed.
    EXPECT_THROW(ParseLedgerRules(QStringLiteral("engine: posting\n")), std::runtime_error);

    // A place of several items is one place per item, each with its tables;
    // a comment after it is no part of it.
    const LedgerRules rules = ParseLedgerRules(QStringLiteral(
        "tables: GL AP AR\nap/x/A.cpp : update/delete AP AR, live AP : why: marks # the cheque run's\n"));
    // The comma splits the entry into update and delete on AP and AR, and live on AP. The reason
    // reaches the second place too, and keeps the colon inside it. The count is asserted because
    // the lines below index into the list.
    ASSERT_EQ(rules.places.size(), 2);
    EXPECT_EQ(rules.places[0].verbs, (QStringList{QStringLiteral("update"), QStringLiteral("delete")}));
    EXPECT_EQ(rules.places[0].tables, (QStringList{QStringLiteral("AP"), QStringLiteral("AR")}));
    EXPECT_EQ(rules.places[1].verbs, QStringList{QStringLiteral("live")});
    EXPECT_EQ(rules.places[1].why, QStringLiteral("why: marks"));
    EXPECT_EQ(rules.places[0].line, 2);
}

TEST(LedgerWrites, AStalePlaceOrASilentHeaderIsNamed)
{
    const LedgerRules rules =
        ParseLedgerRules(QStringLiteral("tables: GL AP AR\n"
                                        "engine: posting\n"
                                        "a/Marks.cpp : update AP, live AP : marks\n"
                                        "a/Gone.cpp : delete AR : a purge\n"
                                        "a/Renames.cpp : dynamic AR : renames\n"
                                        "a/Missing.cpp : delete AR : a purge\n"));
    // Missing.cpp has no entry here, so files.value gives a null string for it, as treeFile does
    // for a path it cannot open.
    const QHash<QString, QString> files{
        {QStringLiteral("a/Marks.cpp"),
         QStringLiteral(
             "// The cheque marks.\n//\n// Ledger writes: marks the invoices a batch pays.\n#include \"x.h\"\n"
             "void f() { con.execute(\"UPDATE AP SET PDTODAY = BAL\"); }\n")},
        {QStringLiteral("a/Gone.cpp"),
         QStringLiteral("// Ledger writes: purges settled documents.\n#include \"x.h\"\n")},
        {QStringLiteral("a/Renames.cpp"),
         QStringLiteral("#include \"x.h\"\n// Ledger writes: too late, below the code.\n"
                        "void f() { con.execute(s(\"UPDATE %1 SET ID = :N\").arg(t)); }\n")},
    };
    // The hash yields its files in no fixed order, while the expected sentences stand in the order
    // of the rules, so CheckLedgerPlaces has to follow the rules and not the writes.
    QList<LedgerWrite> writes;
    for (auto it = files.begin(); it != files.end(); ++it)
        writes << LedgerWritesIn(it.key(), it.value(), rules.tables);
    const QStringList broken = CheckLedgerPlaces(writes, rules, [&](const QString &f) { return files.value(f); });
    EXPECT_EQ(joined(broken),
              joined({
                  QStringLiteral("ledger rules line 3: a/Marks.cpp no longer writes live AP, so its entry is stale"),
                  QStringLiteral("ledger rules line 4: a/Gone.cpp no longer writes delete AR, so its entry is stale"),
                  QStringLiteral("a/Renames.cpp: its opening comment has no line beginning \"// Ledger writes:\" "
                                 "saying what it writes and why that is not a posting"),
                  QStringLiteral("ledger rules line 6: a/Missing.cpp is not in the tree"),
              }));
}

TEST(LedgerWrites, EveryListedPlaceStillWritesAndSaysWhyInItsHeader)
{
    // The rules are held from the other side here: a listed write that has gone from the code
    // makes its entry stale. Removing the last write a place is listed for therefore means
    // removing its entry in the same change.
    const LedgerRules rules = ParseLedgerRules(readRules());
    const QList<LedgerWrite> writes = LedgerWritesInTree(root(), rules.tables);
    const QStringList broken = CheckLedgerPlaces(writes, rules, &treeFile);
    EXPECT_TRUE(broken.isEmpty()) << joined(broken).toStdString();
}

TEST(LedgerWrites, EveryLedgerTableIsDeclared)
{
    const LedgerRules rules = ParseLedgerRules(readRules());
    // With no tables read from the rules, nothing could be undeclared and the next check would
    // pass for nothing, so two known names are asked for first.
    EXPECT_TRUE(rules.tables.contains(QStringLiteral("GL")) && rules.tables.contains(QStringLiteral("ItemAct")));
    EXPECT_EQ(joined(UndeclaredLedgerTables(root(), rules.tables)), QString());
    // A name no schema declares is told.
    EXPECT_EQ(UndeclaredLedgerTables(root(), {QStringLiteral("GL"), QStringLiteral("NoSuchLedger")}),
              QStringList{QStringLiteral("NoSuchLedger")});
}

TEST(LedgerWrites, TheTreeIsReadButForItsTestsAndBenches)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Every file gets the same write, so the path alone decides which are told. Of the seven, five
    // drop out: those below tests, tests_run, bench and testsupport, and the .txt file.
    const QByteArray probe = "static const char *kProbe = \"INSERT INTO GL (ID) VALUES (:I)\";\n";
    for (const char *file : {"ap/shell/Main.cpp", "ap/shell/Main.h", "ap/tests/MainTest.cpp",
                             "posting/core/tests_run/RunTest.cpp", "bench/ap_bench.cpp", "testsupport/ShopDataset.cpp",
                             "ap/shell/notes.txt"}) {
        const QString path = dir.filePath(QString::fromUtf8(file));
        // QFile::open makes no folders, so the path has to exist first. The file is closed, and
        // its text flushed, when f leaves the loop body, before the tree is read.
        ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(probe);
    }
    QStringList found;
    for (const LedgerWrite &w : LedgerWritesInTree(dir.path(), {QStringLiteral("GL")}))
        found << QStringLiteral("%1:%2 %3 %4").arg(w.file).arg(w.line).arg(w.verb, w.table);
    EXPECT_EQ(found, (QStringList{QStringLiteral("ap/shell/Main.cpp:1 insert GL"),
                                  QStringLiteral("ap/shell/Main.h:1 insert GL")}));
}

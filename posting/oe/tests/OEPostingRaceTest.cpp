// Order Entry programs posting at once, and posting beside an editor that
// holds an invoice: real processes on one dataset, so that the database's
// own locking is what is tested. ZARN_RACE_ROUNDS sets how many rounds run,
// ZARN_OE_RACE_INVOICES how many invoices are made for them.
#include "zarn/posting/OEPost3.h"

#include "zarn/base/LogonTicket.h"
#include "zarn/base/StrUtil.h"
#include "zarn/common/DocTypes.h"
#include "zarn/common/Messages.h"
#include "zarn/db/Query.h"
#include "zarn/db/Schema.h"
#include "zarn/db/Transaction.h"
#include "zarn/posting/PostingCommon.h"
#include "zarn/test/Pictures.h"
#include "zarn/test/Racers.h"
#include "zarn/test/ShopDataset.h"
#include "zarn/ui/Prompt.h"
#include "DemoOEDocuments.h"

#include <algorithm>
#include <QListView>
#include <QProcess>
#include <QProcessEnvironment>
#include <QScopeGuard>
#include <QSet>
#include <chrono>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace zarn::posting {
namespace {

int fromEnvironment(const char *name, int fallback)
{
    const int n = qEnvironmentVariableIntValue(name);
    return n > 0 ? n : fallback;
}

QString racer()
{
    return test::binDir() + QStringLiteral("/zarn_oe_posting_racer");
}

// One program of a race: its arguments and the ticket it runs with.
struct Program {
    QStringList args;
    QString ticket;
};

// Every line a program said after "go".
using Said = QStringList;

// The programs started, "ready" awaited from each, then let go at once;
// answers what each said.
std::vector<Said> race(const std::vector<Program> &programs)
{
    std::vector<std::unique_ptr<QProcess>> running;
    for (const Program &p : programs) {
        auto process = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QLatin1String(kLogonTicketVariable), p.ticket);
        process->setProcessEnvironment(env);
        process->start(racer(), p.args);
        running.push_back(std::move(process));
    }
    for (auto &p : running) {
        QByteArray out;
        while (!out.contains('\n') && p->waitForReadyRead(60000))
            out += p->readAllStandardOutput();
        EXPECT_TRUE(out.startsWith("ready")) << out.toStdString() << p->readAllStandardError().toStdString();
    }
    zarn::test::letGo(running);
    std::vector<Said> said;
    for (auto &p : running) {
        EXPECT_TRUE(p->waitForFinished(240000));
        Said lines = QString::fromUtf8(p->readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        if (lines.isEmpty())
            lines << QStringLiteral("(nothing) ") + QString::fromUtf8(p->readAllStandardError().right(600));
        said.push_back(lines);
    }
    return said;
}

QString money(const QVariant &v)
{
    return QString::number(v.toDouble(), 'f', 2);
}

// What one run of the posting leaves in the ledgers: the receivables, the
// GL by account, each customer's balance and work in progress, the stock
// activity and job costing, and what is left to post. Batch and reference
// numbers differ from run to run and are left out. One line each.
std::string ledgers(const db::ConnectionPtr &con)
{
    QStringList out;
    const auto rows = [&](const QString &sql) {
        db::Query q(con, sql);
        for (q.open(); !q.eof(); q.next()) {
            QStringList values;
            for (const auto &f : q.fields())
                values << (f->type() == db::FieldType::String ? f->asString().trimmed() : money(f->asFloat()));
            out << values.join(QLatin1Char('|'));
        }
    };
    rows(QStringLiteral("SELECT COUNT(*) AS N, SUM(Amt) AS A, SUM(Bal) AS B FROM AR"));
    rows(QStringLiteral("SELECT Acct, COUNT(*) AS N, SUM(Debit) AS D, SUM(Credit) AS C FROM GL GROUP BY Acct ORDER BY Acct"));
    rows(QStringLiteral("SELECT CustID, Balance, WIP FROM CustBal ORDER BY CustID"));
    rows(QStringLiteral("SELECT COUNT(*) AS N, SUM(Qty) AS Q FROM ItemAct"));
    rows(QStringLiteral("SELECT COUNT(*) AS N, SUM(Amt) AS A FROM JC"));
    rows(QStringLiteral("SELECT COUNT(*) AS N FROM OE WHERE \"Type\" IN ('C', 'I') AND Complete = TRUE AND Posted = FALSE"));
    return out.join(QLatin1Char('\n')).toStdString();
}

class OEPostingRace : public ::testing::Test {
protected:
    OEPostingRace() : con(ds.connect())
    {
        // The Order Entry tools' demo invoice is left to the tools' tests, as
        // in the other posting tests: these runs post the others.
        con->execute(QStringLiteral("UPDATE OE SET Complete = FALSE WHERE \"Type\" = 'I' AND Number = :N"),
                     {{QStringLiteral("N"), RightJustify(QLatin1String(tools::kDemoToolsInvoice), 8)}});
        con->execute(QStringLiteral("INSERT INTO NAMES (USERNAME, ACLEVEL, DISPLAYNM, ENTITY) VALUES ('CLERK', '9', "
                                    "'Counter Clerk', 'E1')"));
        // ...with the menu rights of ADMIN, so that both may post.
        con->execute(QStringLiteral("INSERT INTO LEVELS (USERNAME, \"GROUP\") "
                                    "SELECT 'CLERK', \"GROUP\" FROM LEVELS WHERE USERNAME = 'ADMIN'"));
    }
    QVariant value(const QString &sql, const db::Params &p = {}) { return con->scalar(sql, p); }
    void heldInEditorIsPassedOverAndPostedOnceLetGo();
    QString unpostedOf(const char *customer)
    {
        return value(QStringLiteral("SELECT Number FROM OE WHERE \"Type\" = 'I' AND ID = :C AND Complete = TRUE AND "
                                    "Posted = FALSE"),
                     {{QStringLiteral("C"), QLatin1String(customer)}})
            .toString();
    }
    // The rows of document `from` in the tables a posting reads, copied as
    // invoice `to`.
    void copyInvoice(const QString &from, const QString &to)
    {
        struct Keys {
            const char *table, *number, *type;
        };
        for (const Keys &k : {Keys{"OE", "NUMBER", "TYPE"}, Keys{"OEDET", "NUMBER", "TYPE"},
                              Keys{"ISSUEDSTOCK", "NUMBER", "TYPE"}, Keys{"COMMISSN", "NUMBER", "DOCTYPE"}}) {
            const db::TableDef *def = db::SchemaRegistry::instance().find(QLatin1String(k.table));
            ASSERT_NE(def, nullptr) << k.table;
            QStringList columns, values;
            for (const db::FieldDef &f : def->fields) {
                if (f.type == db::FieldType::AutoInc)
                    continue;
                columns << con->quoteIdent(f.name);
                values << (f.name.compare(QLatin1String(k.number), Qt::CaseInsensitive) == 0 ? QStringLiteral(":to")
                                                                                             : con->quoteIdent(f.name));
            }
            QSqlQuery q = con->prepareNative(
                QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM %1 WHERE %4 = :from AND %5 = 'I'")
                    .arg(con->quoteIdent(def->name), columns.join(QStringLiteral(", ")), values.join(QStringLiteral(", ")),
                         con->quoteIdent(QLatin1String(k.number)), con->quoteIdent(QLatin1String(k.type))),
                {{QStringLiteral("to"), to}, {QStringLiteral("from"), from}});
            con->execNative(q, QStringLiteral("copy invoice"));
        }
    }
    // `count` more completed invoices, every other one on account.
    void makeInvoices(int count)
    {
        const QString cash = unpostedOf("  1002"), account = unpostedOf("  1008");
        ASSERT_FALSE(cash.isEmpty());
        ASSERT_FALSE(account.isEmpty());
        db::Transaction unit(*con);
        for (int i = 0; i < count; ++i)
            copyInvoice(i % 2 ? account : cash, RightJustify(QString::number(700001 + i), 8));
        unit.commit();
    }
    QSet<QString> unposted()
    {
        QSet<QString> out;
        db::Query q(con, QStringLiteral("SELECT Number FROM OE WHERE \"Type\" = 'I' AND Complete = TRUE AND Posted = FALSE"));
        for (q.open(); !q.eof(); q.next())
            out << q[QStringLiteral("Number")].asString().trimmed();
        return out;
    }

    test::ShopDataset ds;
    db::ConnectionPtr con;
};

// The documents `user`'s run posted: those of its GL rows.
QSet<QString> postedBy(const db::ConnectionPtr &con, const QString &user)
{
    QSet<QString> out;
    db::Query q(con, QStringLiteral("SELECT DISTINCT InvC FROM GL WHERE Source = 'OE' AND UserName = :U"));
    q.setParam(QStringLiteral("U"), user);
    for (q.open(); !q.eof(); q.next())
        out << q[QStringLiteral("InvC")].asString().trimmed();
    return out;
}

// Two Order Entry programs run Post Invoices/Credits > Posting > All at the
// same moment over the same completed invoices, round after round, on a
// fresh copy each time: every invoice is posted once, the ledgers are what
// one program posting alone leaves, and a program's window names each
// invoice the other took.
TEST_F(OEPostingRace, TwoProgramsPostingAllAtOncePostEachInvoiceOnce)
{
    // ZARN_OE_RACE_INVOICES=400 for the full count: a run of 400 takes
    // some ten seconds on PostgreSQL, more on a busy machine.
    const int count = fromEnvironment("ZARN_OE_RACE_INVOICES", 200);
    makeInvoices(count);
    const QSet<QString> chosen = unposted();
    ASSERT_GT(chosen.size(), count);
    const QStringList users{QStringLiteral("ADMIN"), QStringLiteral("CLERK")};
    // What the demo itself posted, before either program ran.
    const QSet<QString> demo = postedBy(con, users[0]) + postedBy(con, users[1]);
    QStringList tickets;
    for (const QString &user : users)
        tickets << IssueLogonTicket(*con, user, QStringLiteral("9"), std::chrono::hours(2));
    con.reset(); // a database is copied only while no session holds it

    // One program alone.
    std::string alone;
    {
        test::TestDataset copy(ds.path());
        const std::vector<Said> said = race({{{QStringLiteral("post"), copy.path(), users[0]}, tickets[0]}});
        ASSERT_EQ(said[0].constLast(), QStringLiteral("posted")) << said[0].join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(said[0].contains(QStringLiteral("message 5092 ") + FormatZarnMessage(5092, {LoadZarnResString(43)})));
        auto c = copy.connect();
        alone = ledgers(c);
        EXPECT_EQ(postedBy(c, users[0]) - demo, chosen);
    }
    ASSERT_TRUE(QString::fromStdString(alone).endsWith(QLatin1String("\n0.00"))) << alone; // nothing left to post

    const QString invoice = GetDocName(QStringLiteral("I"));
    for (int round = 0; round < test::raceRounds(3); ++round) {
        SCOPED_TRACE(round);
        test::TestDataset copy(ds.path());
        const std::vector<Said> said = race({{{QStringLiteral("post"), copy.path(), users[0]}, tickets[0]},
                                             {{QStringLiteral("post"), copy.path(), users[1]}, tickets[1]}});
        auto c = copy.connect();
        EXPECT_EQ(ledgers(c), alone);
        // Each GL row keeps a reference of its own, each posted batch one
        // register row, whoever took the numbers first.
        EXPECT_EQ(c->scalar(QStringLiteral("SELECT COUNT(DISTINCT REF) FROM GL")).toInt(),
                  c->scalar(QStringLiteral("SELECT COUNT(*) FROM GL")).toInt());
        EXPECT_EQ(c->scalar(QStringLiteral("SELECT COUNT(DISTINCT BATCH) FROM GL")).toInt(),
                  c->scalar(QStringLiteral("SELECT COUNT(*) FROM PstdGLBatch")).toInt());
        const QSet<QString> took[] = {postedBy(c, users[0]) - demo, postedBy(c, users[1]) - demo};
        EXPECT_FALSE(took[0].intersects(took[1]));
        EXPECT_EQ(took[0] + took[1], chosen);
        for (int i = 0; i < 2; ++i) {
            const Said &mine = said[size_t(i)];
            const QString other = users[1 - i];
            SCOPED_TRACE(users[i].toStdString() + ": " + mine.mid(0, 8).join(QLatin1Char('\n')).toStdString());
            EXPECT_EQ(mine.constLast(), took[i].isEmpty() ? QStringLiteral("not posted") : QStringLiteral("posted"));
            // A program let go after the other had posted every invoice finds
            // none to post and says so; it has none to name.
            if (mine.contains(QStringLiteral("message 6226 ") + LoadZarnResString(6226))) {
                EXPECT_TRUE(took[i].isEmpty());
                EXPECT_EQ(took[1 - i], chosen);
                continue;
            }
            // Each invoice the other program took, named in this one's window.
            int named = 0;
            for (const QString &number : took[1 - i]) {
                const QVariantList doc{invoice, number};
                named += mine.contains(QStringLiteral("window ") + FormatZarnMessage(16020, doc)) ||
                         mine.contains(QStringLiteral("window ") + FormatZarnMessage(16021, doc + QVariantList{other}));
            }
            EXPECT_EQ(named, took[1 - i].size());
            if (took[i].isEmpty()) {
                EXPECT_TRUE(mine.contains(QStringLiteral("window ") + LoadZarnResString(16027)));
                // Told by a message as well, not by the window alone.
                EXPECT_TRUE(std::any_of(mine.begin(), mine.end(),
                                        [](const QString &line) { return line.startsWith(QLatin1String("message 17326 ")); }));
            }
        }
    }
}

// An invoice open in an order editor of another program: the posting passes
// it over and names it and its holder, posting the rest; once the editor
// has let go, the next run posts it, once.
TEST_F(OEPostingRace, AnInvoiceHeldInAnEditorIsPassedOverAndPostedOnceLetGo)
{
    heldInEditorIsPassedOverAndPostedOnceLetGo();
}

// A run of thousands of documents holds them as owner rows alone past the
// server's few hundred locks: an editor's lock holds against those too.
TEST_F(OEPostingRace, AnInvoiceHeldInAnEditorIsPassedOverByARunHoldingRowsAlone)
{
    const int was = db::Connection::setServerRecordLocks(0);
    const auto restore = qScopeGuard([was] { db::Connection::setServerRecordLocks(was); });
    heldInEditorIsPassedOverAndPostedOnceLetGo();
}

void OEPostingRace::heldInEditorIsPassedOverAndPostedOnceLetGo()
{
    const QString held = unpostedOf("  1008");
    ASSERT_FALSE(held.isEmpty());
    const QString others = unpostedOf("  1002");
    QProcess editor;
    editor.start(racer(), {QStringLiteral("hold"), ds.path(), held.trimmed()});
    QByteArray out;
    while (!out.contains('\n') && editor.waitForReadyRead(60000))
        out += editor.readAllStandardOutput();
    ASSERT_TRUE(out.startsWith("ready")) << out.toStdString() << editor.readAllStandardError().toStdString();

    const db::Params h{{QStringLiteral("N"), held}};
    const auto receivables = [&] { return value(QStringLiteral("SELECT COUNT(*) FROM AR WHERE InvNo = :N"), h).toInt(); };
    const auto posted = [&](const QString &n) {
        return value(QStringLiteral("SELECT Posted FROM OE WHERE \"Type\" = 'I' AND Number = :N"), {{QStringLiteral("N"), n}})
            .toBool();
    };
    // One run of All on this test's connection; answers its window's log.
    const auto postAll = [&](bool &result) {
        ui::ScopedScriptedPrompter script({QStringLiteral("ok")});
        TfrmPostingCommon form;
        TdmOEPostPick pick(ds.path(), con);
        pick.SetUserName(QStringLiteral("ADMIN"));
        pick.SetSilent(true);
        pick.SetPostingForm(&form);
        result = pick.Run(TdmOEPostPick::All);
        const QStringList log = test::rowTexts(*form.LogList());
        EXPECT_EQ(form.HadWarning(), !log.filter(LoadZarnResString(16024)).isEmpty());
        return log;
    };
    const QString named = FormatZarnMessage(16021, {GetDocName(QStringLiteral("I")), held.trimmed(), QStringLiteral("EDITOR")});
    bool result = false;
    QStringList log = postAll(result);
    EXPECT_TRUE(result) << log.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(log.contains(named)) << log.join(QLatin1Char('\n')).toStdString();
    EXPECT_FALSE(posted(held));
    EXPECT_EQ(receivables(), 0);
    EXPECT_TRUE(posted(others));

    editor.write("go\n");
    out.clear();
    while (!out.contains('\n') && editor.waitForReadyRead(60000))
        out += editor.readAllStandardOutput();
    ASSERT_TRUE(out.startsWith("released")) << out.toStdString() << editor.readAllStandardError().toStdString();
    log = postAll(result);
    EXPECT_TRUE(result) << log.join(QLatin1Char('\n')).toStdString();
    EXPECT_FALSE(log.contains(named));
    EXPECT_TRUE(posted(held));
    EXPECT_EQ(receivables(), 1);
    // Nothing is left, and a third run says so.
    {
        ui::ScopedScriptedPrompter script({QStringLiteral("ok")});
        TdmOEPostPick pick(ds.path(), con);
        pick.SetUserName(QStringLiteral("ADMIN"));
        EXPECT_FALSE(pick.Run(TdmOEPostPick::All));
        ASSERT_EQ(script->records().size(), 1);
        EXPECT_EQ(script->records().constFirst().number, 6226);
    }
    EXPECT_EQ(receivables(), 1);
    editor.write("end\n");
    EXPECT_TRUE(editor.waitForFinished(60000));
}

} // namespace
} // namespace zarn::posting

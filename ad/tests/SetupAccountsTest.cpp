// The set-up tables that name ledger accounts (presets, bank accounts,
// purchase-order extras) and the set-text templates' line order, on the
// demonstration shop's dataset: the rows stored and the refusals given.

#include "ADFixture.h"

#include "zarn/ad/SetupAccounts.h"
#include "zarn/ad/SetupEditor.h"
#include "zarn/ad/SetupWindows.h"
#include "zarn/common/Messages.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/Money.h"
#include "zarn/orders/SetTextViewer.h"
#include "zarn/test/Artifacts.h"
#include "zarn/test/LikeFindCases.h"
#include "zarn/test/Racers.h"
#include "zarn/base/Print.h"
#include "zarn/ui/FitCheck.h"
#include "zarn/ui/Prompt.h"

#include <QCheckBox>
#include <QDir>
#include <QFocusEvent>
#include <QHeaderView>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

using namespace zarn;
using namespace zarn::ad;
using zarn::ui::ScopedScriptedPrompter;

namespace setupaccountstest {

QString s(const char *t) { return QLatin1String(t); }

class SetupAccounts : public adtest::ADFixture {
protected:
    SetupAccounts() : ADFixture(test::ShopDataset::Kind::Shop) {}
    std::unique_ptr<TfrmSetupEditor> open(const char *form)
    {
        const TSetupMember *m = FindSetupMember(QLatin1String(form));
        EXPECT_NE(m, nullptr) << form;
        auto ed = std::make_unique<TfrmSetupEditor>(*m, dm->MainCon());
        ed->setAttribute(Qt::WA_DeleteOnClose, false);
        return ed;
    }
    void exec(const QString &sql, const db::Params &p = {}) { con().execute(sql, p); }
    QVariant scalar(const QString &sql, const db::Params &p = {}) { return con().scalar(sql, p); }
    // The message number a step is refused with; 0 when it passes.
    static int refusal(const std::function<void()> &step, QString *message = nullptr)
    {
        try {
            step();
        } catch (const EZarnException &e) {
            if (message)
                *message = e.message();
            return e.number();
        }
        return 0;
    }
    void addAccount(const char *code, bool header = false, bool inventory = false)
    {
        exec(s("INSERT INTO ACCT (ACCT, \"Desc\", HEADER, InvAcct) VALUES (:A, 'Test account', :H, :I)"),
             {{s("A"), QLatin1String(code)}, {s("H"), header}, {s("I"), inventory}});
    }
    void setMultiAcct(bool on)
    {
        dm->Sys().edit();
        dm->Sys().fieldByName(s("MULTIACCT")).setValue(on);
        dm->Sys().post();
    }
};

TEST_F(SetupAccounts, APresetIsNumberedFromTheRowCountAndKeepsOnlyTheAccountsItsKindUses)
{
    exec(s("DELETE FROM AcctPSet"));
    for (const char *id : {"     1", "     2", "     4"})
        exec(s("INSERT INTO AcctPSet (ID, DESCRIPT, TYPE) VALUES (:I, 'P', 1)"), {{s("I"), QLatin1String(id)}});
    EXPECT_EQ(NextPresetId(con()), s("     5"));
    addAccount("01-01-9100", true);

    auto ed = open("TfrmEditAcctPreSets");
    EXPECT_EQ(ed->windowTitle(), s("Edit ") + LoadZarnResString(509));
    db::Table &t = ed->table();
    t.append();
    EXPECT_EQ(t.fieldByName(s("ID")).asString(), s("     5"));
    EXPECT_EQ(t.fieldByName(s("TYPE")).displayText(), s("Products"));
    // Each account as typed: what it is refused with.
    const struct {
        const char *field, *code;
        int refused;
    } accounts[] = {{"REVACCT", "01-01-9999", 6006}, {"REVACCT", "01-01-9100", 6062}, {"REVACCT", "01-01-    ", 0},
                    {"REVACCT", "01-01-4000", 0},    {"COSACCT", "01-01-5000", 0},    {"INVACCT", "01-01-1300", 0},
                    {"REVACCTS", "01-01-4000", 0},   {"COSACCTS", "01-01-5000", 0},   {"INVACCTS", "01-01-1300", 0}};
    for (const auto &a : accounts) {
        QString message;
        EXPECT_EQ(refusal([&] { t.fieldByName(QLatin1String(a.field)).setValue(QLatin1String(a.code)); }, &message),
                  a.refused)
            << a.field << " " << a.code;
        if (a.refused == 6006) {
            EXPECT_TRUE(message.contains(LoadZarnResString(121))) << message.toStdString();
        }
    }
    t.fieldByName(s("DESCRIPT")).setValue(s("Carpet accounts"));
    // Products turned Expense Items: only the cost-of-sale account is kept.
    t.fieldByName(s("TYPE")).setText(s("Expense Items"));
    t.post();
    const QVariantList row = con().row(
        s("SELECT TYPE, REVACCT, COSACCT, INVACCT, REVACCTS, COSACCTS, INVACCTS FROM AcctPSet WHERE ID = '     5'"));
    ASSERT_EQ(row.size(), 7);
    EXPECT_EQ(row[0].toInt(), 3);
    EXPECT_EQ(row[2].toString(), s("01-01-5000"));
    for (int i : {1, 3, 4, 5, 6})
        EXPECT_TRUE(row[i].toString().isEmpty()) << i;

    // A blank natural segment passes the field, then is missing where the
    // kind needs it, in the kind's order.
    const struct {
        int kind;
        QStringList missing;
    } kinds[] = {{0, {"Revenue Account", "Cost of Sales Account", "Inventory Account", "Secondary Revenue Account"}},
                 {1, {"Revenue Account", "Cost of Sales Account", "Inventory Account"}},
                 {2, {"Revenue Account"}},
                 {3, {"Cost of Sales Account"}}};
    for (const auto &k : kinds) {
        t.append();
        t.fieldByName(s("DESCRIPT")).setValue(s("Blank"));
        t.fieldByName(s("TYPE")).setValue(k.kind);
        for (const char *f : {"REVACCT", "COSACCT", "INVACCT", "REVACCTS", "COSACCTS", "INVACCTS"})
            t.fieldByName(QLatin1String(f)).setValue(s("01-01-    "));
        QString message;
        EXPECT_EQ(refusal([&] { t.post(); }, &message), 6009) << k.kind;
        for (const QString &m : k.missing)
            EXPECT_TRUE(message.contains(m)) << k.kind << " " << m.toStdString() << " in " << message.toStdString();
        EXPECT_EQ(message.contains(LoadZarnResString(119)), k.kind != 3) << message.toStdString();
        t.cancel();
    }
    EXPECT_EQ(scalar(s("SELECT COUNT(*) FROM AcctPSet")).toInt(), 4);
}

TEST_F(SetupAccounts, ABankTakesTheLargestNumberPlusOneAndItsPlaceholderAccountMustStandInEveryEntity)
{
    exec(s("DELETE FROM BANKLIST"));
    for (const char *no : {" 1", " 3"})
        exec(s("INSERT INTO BANKLIST (BANKNO, CSHACCT, BANKNAME) VALUES (:N, '01-01-1000', 'Bank')"),
             {{s("N"), QLatin1String(no)}});
    auto ed = open("TfrmViewAcctsDlg");
    EXPECT_EQ(ed->windowTitle(), s("Edit Bank Accounts"));
    db::Table &t = ed->table();
    t.append();
    EXPECT_EQ(t.fieldByName(s("BANKNO")).asString(), s(" 4"));
    EXPECT_FALSE(t.fieldByName(s("LASERCKS")).asBoolean());
    db::Field &cash = t.fieldByName(s("CSHACCT"));

    // One entity: an "E" entity segment is an ordinary account.
    setMultiAcct(false);
    EXPECT_EQ(refusal([&] { cash.setText(s("EE-01-1000")); }), 6006);
    cash.setText(s("01-01-1000"));
    cash.setText(s("01-01-    "));
    EXPECT_EQ(cash.asString(), s("01-01-1000")) << "a blank natural segment keeps the previous account";

    // Two entities: the placeholder must name a posting account in each.
    setMultiAcct(true);
    exec(s("INSERT INTO ENTITY (ENTITY, \"DESC\") VALUES ('02', 'Second Showroom Ltd')"));
    QString message;
    EXPECT_EQ(refusal([&] { cash.setText(s("e1-01-1000")); }, &message), 6108);
    EXPECT_TRUE(message.contains(s("Second Showroom Ltd"))) << message.toStdString();
    EXPECT_EQ(cash.asString(), s("01-01-1000"));
    addAccount("02-01-1000");
    cash.setText(s("e1-01-1000"));
    EXPECT_EQ(cash.asString(), s("EE-01-1000"));
    t.fieldByName(s("BANKNAME")).setValue(s("Laser Bank"));
    t.post();
    EXPECT_EQ(scalar(s("SELECT CSHACCT FROM BANKLIST WHERE BANKNO = ' 4'")).toString(), s("EE-01-1000"));

    // Past 99 the number is refused, not cut.
    exec(s("INSERT INTO BANKLIST (BANKNO, CSHACCT, BANKNAME) VALUES ('99', '01-01-1000', 'Last')"));
    ed->RefreshList();
    EXPECT_EQ(refusal([&] { t.append(); }, &message), 6014);
    EXPECT_TRUE(message.contains(s("99"))) << message.toStdString();
    if (t.state() == db::DataSetState::Insert)
        t.cancel();
    EXPECT_EQ(scalar(s("SELECT COUNT(*) FROM BANKLIST")).toInt(), 4);
}

TEST_F(SetupAccounts, AnExtrasAccountCostAndVendorAreCheckedAsTypedAndItsFindByNumberRefusesLetters)
{
    addAccount("01-01-9100", true);
    addAccount("01-01-1250", false, true);
    exec(s("UPDATE VEND SET InActive = :T WHERE ID = '  2002'"), {{s("T"), true}});
    auto ed = open("TfrmEditIPDetExtraMaster");
    db::Table &t = ed->table();
    t.append();
    const struct {
        const char *field, *typed;
        int refused;
        const char *stored;
    } cases[] = {
        {"Cost", "12.345", 0, "12.35"},      {"Cost", "0", 6198, "12.35"},     {"Cost", "-5", 6198, "12.35"},
        {"Cost", "abc", 6097, "12.35"},      {"Acct", "01-01-9999", 6006, ""}, {"Acct", "01-01-9100", 6062, ""},
        {"Acct", "01-01-1250", 6576, ""},    {"Acct", "01-01-1000", 6202, ""}, {"Acct", "01-01-6000", 0, "01-01-6000"},
        {"VendID", " 2002 ", 6564, ""},      {"VendID", "zz9", 6006, ""},      {"VendID", " 2001 ", 0, "  2001"},
    };
    for (const auto &c : cases) {
        db::Field &f = t.fieldByName(QLatin1String(c.field));
        QString message;
        EXPECT_EQ(refusal([&] { f.setText(QLatin1String(c.typed)); }, &message), c.refused) << c.field << " " << c.typed;
        if (c.refused == 6202) {
            EXPECT_TRUE(message.contains(LoadZarnResString(251))) << message.toStdString();
        }
        const QString stored = QLatin1String(c.field) == s("Cost")
                                   ? QString::number(f.asMoney().toDouble(), 'f', 2)
                                   : f.asString();
        if (QLatin1String(c.field) != s("Acct") || c.refused == 0) {
            EXPECT_EQ(stored, QLatin1String(c.stored)) << c.field << " " << c.typed;
        }
    }
    t.fieldByName(s("Cost")).clear();
    QString message;
    EXPECT_EQ(refusal([&] { t.post(); }, &message), 6009);
    const QStringList order = {LoadZarnResString(162), LoadZarnResString(316), LoadZarnResString(219)};
    int at = -1;
    for (const QString &m : order) {
        const int i = message.indexOf(m);
        EXPECT_GT(i, at) << m.toStdString() << " in " << message.toStdString();
        at = i;
    }
    t.cancel();

    exec(s("INSERT INTO IPDetExtraMaster (Descript, Cost, Taxable, Acct) VALUES ('Pallet charge', 25, 'S', '01-01-6000')"));
    ed->RefreshList();
    ed->show();
    ScopedScriptedPrompter script({"ok"});
    ed->findBy->button(1)->click();
    ed->edFind->setText(s("1a"));
    ed->bbnFind->click();
    QList<int> shown;
    for (const auto &r : script->records())
        shown << r.number;
    EXPECT_EQ(shown, QList<int>{6097});
    ed->edFind->clear();
    ed->findBy->button(0)->click();
    ed->edFind->setText(s("pallet"));
    ed->bbnFind->click();
    ASSERT_EQ(ed->list().recordCount(), 1);
    EXPECT_TRUE(ed->list().fieldByName(s("Company")).asString().isEmpty());
}

TEST_F(SetupAccounts, TemplateLinesKeepOneRunOfOrdersThroughAddsMovesAndDeletes)
{
    exec(s("INSERT INTO SetTextTemplates (Descript) VALUES ('Order lines')"));
    const qint64 t = scalar(s("SELECT MAX(ID) FROM SetTextTemplates")).toLongLong();
    TSetTextLines lines(con());
    QList<qint64> ids;
    for (const char *d : {"A", "B", "C", "D", "E"})
        ids << lines.AddLine(t, QLatin1String(d), QLatin1String(d));
    auto orders = [&] {
        QStringList out;
        for (qint64 id : lines.LineIds(t))
            out << scalar(s("SELECT Descript FROM SetTextTemplatesLines WHERE ID = :I"), {{s("I"), id}}).toString();
        return out.join(QString());
    };
    auto order = [&](qint64 id) {
        return scalar(s("SELECT \"Order\" FROM SetTextTemplatesLines WHERE ID = :I"), {{s("I"), id}}).toInt();
    };
    EXPECT_EQ(orders(), s("ABCDE"));
    const struct {
        int line;
        TLineMove move;
        const char *after;
    } moves[] = {{2, TLineMove::First, "CABDE"}, {2, TLineMove::First, "CABDE"}, {3, TLineMove::Last, "CABED"},
                 {3, TLineMove::Last, "CABED"},  {0, TLineMove::Forward, "CBAED"}, {4, TLineMove::Back, "CBEAD"},
                 {1, TLineMove::Back, "BCEAD"}};
    for (const auto &m : moves) {
        lines.MoveLine(ids[m.line], m.move);
        EXPECT_EQ(orders(), QLatin1String(m.after));
    }
    for (int i = 0; i < ids.size(); ++i)
        EXPECT_EQ(order(lines.LineIds(t)[i]), i + 1);

    // A deleted line takes its options and its successors move up; the next
    // line comes after the highest.
    const qint64 o1 = lines.AddOption(ids[2], s("red"));
    const qint64 o2 = lines.AddOption(ids[2], s("blue"));
    lines.SetChecked(o1, true);
    lines.SetChecked(o2, true);
    EXPECT_FALSE(scalar(s("SELECT Checked FROM SetTextTemplatesOps WHERE ID = :I"), {{s("I"), o1}}).toBool());
    EXPECT_TRUE(scalar(s("SELECT Checked FROM SetTextTemplatesOps WHERE ID = :I"), {{s("I"), o2}}).toBool());
    lines.DeleteLine(ids[2]);
    EXPECT_EQ(orders(), s("BEAD"));
    EXPECT_EQ(scalar(s("SELECT COUNT(*) FROM SetTextTemplatesOps WHERE LineID = :L"), {{s("L"), ids[2]}}).toInt(), 0);
    const qint64 f = lines.AddLine(t, s("F"), s("F"));
    EXPECT_EQ(order(f), 5);
    EXPECT_EQ(orders(), s("BEADF"));
    lines.AddOption(f, s("green"));
    lines.DeleteTemplate(t);
    for (const char *table : {"SetTextTemplates", "SetTextTemplatesLines", "SetTextTemplatesOps"})
        EXPECT_EQ(scalar(s("SELECT COUNT(*) FROM %1 WHERE %2 = :T")
                             .arg(QLatin1String(table), QLatin1String(table) == s("SetTextTemplates") ? s("ID") : s("TemplateID")),
                         {{s("T"), t}})
                      .toInt(),
                  0)
            << table;
}

TEST_F(SetupAccounts, TwoProgramsAddingAndMovingLinesOfOneTemplateAtOnceLeaveOneRunOfOrders)
{
    exec(s("INSERT INTO SetTextTemplates (Descript) VALUES ('Raced lines')"));
    const qint64 t = scalar(s("SELECT MAX(ID) FROM SetTextTemplates")).toLongLong();
    TSetTextLines lines(con());
    QList<qint64> ids;
    for (const char *d : {"A", "B", "C", "D", "E"})
        ids << lines.AddLine(t, QLatin1String(d), QLatin1String(d));
    const QString racer = s("zarn_ad_setup_racer");
    const auto orders = [&] {
        QList<int> out;
        db::Query q(dm->MainCon(), s("SELECT \"Order\" FROM SetTextTemplatesLines WHERE TemplateID = :T ORDER BY \"Order\""));
        q.setParam(s("T"), t);
        for (q.open(); !q.eof(); q.next())
            out << q.fieldByName(s("Order")).asInteger();
        return out;
    };
    for (int round = 0; round < test::raceRounds(3); ++round) {
        SCOPED_TRACE(round);
        // Two lines added at once: each after the other's, never both at the same place.
        const int before = orders().size();
        const QStringList added = test::race({{racer, {s("addline"), made.path(), QString::number(t), s("X")}},
                                              {racer, {s("addline"), made.path(), QString::number(t), s("Y")}}});
        QStringList expected{QStringLiteral("added %1").arg(before + 1), QStringLiteral("added %1").arg(before + 2)};
        QStringList got = added;
        got.sort();
        EXPECT_EQ(got, expected) << added.join(QLatin1Char('|')).toStdString();
        // Two moves at once: the third to first and the fifth to last.
        const QList<qint64> now = lines.LineIds(t);
        const QStringList moved = test::race({{racer, {s("moveline"), made.path(), QString::number(now[2]), s("0")}},
                                              {racer, {s("moveline"), made.path(), QString::number(now[4]), s("3")}}});
        EXPECT_EQ(moved, (QStringList{s("moved"), s("moved")}));
        QList<int> run;
        for (int i = 1; i <= before + 2; ++i)
            run << i;
        EXPECT_EQ(orders(), run);
        EXPECT_EQ(lines.LineIds(t).first(), now[2]);
        EXPECT_EQ(lines.LineIds(t).last(), now[4]);
    }
}

TEST_F(SetupAccounts, PreviewShowsTheStoredTemplateInTheViewerWhichJoinsTickedLinesIntoSentences)
{
    exec(s("INSERT INTO SetTextTemplates (Descript) VALUES ('Preview lines')"));
    const qint64 t = scalar(s("SELECT MAX(ID) FROM SetTextTemplates")).toLongLong();
    TSetTextLines lines(con());
    const qint64 x = lines.AddLine(t, s("First"), s("Carpet in <Option>"));
    lines.AddLine(t, s("Second"), s("Underlay laid,"));
    lines.AddLine(t, s("Third"), s("Seams taped."));
    lines.SetChecked(lines.AddOption(x, s("wool")), true);
    lines.AddOption(x, s("nylon"));

    TfrmEditSetTextTemplates w(dm->MainCon());
    w.setAttribute(Qt::WA_DeleteOnClose, false);
    w.show();
    ASSERT_TRUE(w.list().locate(s("ID"), {t}));
    // Off until the program registers the viewer.
    auto saved = SetTextPreview();
    SetTextPreview() = nullptr;
    w.ShowPage(0);
    EXPECT_FALSE(w.bbnPreview->isEnabled());
    QStringList shown;
    qint64 previewed = 0;
    SetTextPreview() = [&](db::ConnectionPtr c, qint64 id) {
        previewed = id;
        orders::TfrmSetTextViewer viewer(c, int(id), true);
        EXPECT_FALSE(viewer.bbnCancel()->isVisibleTo(&viewer)) << "view only";
        shown << viewer.GetText();
        // The first line unticked: only the rest is joined.
        viewer.Options().first()->checkBox()->click();
        shown << viewer.GetText();
    };
    w.ShowPage(1);
    ASSERT_TRUE(w.bbnPreview->isEnabled());
    w.bbnPreview->click();
    SetTextPreview() = saved;
    EXPECT_EQ(previewed, t);
    ASSERT_EQ(shown.size(), 2);
    // A comma-ended phrase is followed by a blank only; a full stop ends the sentence.
    EXPECT_EQ(shown[0].trimmed(), s("Carpet in wool, Underlay laid, Seams taped."));
    EXPECT_EQ(shown[1].trimmed(), s("Underlay laid, Seams taped."));
}

TEST_F(SetupAccounts, AJobIsKeptWhileADocumentNamesItAndItsEntriesGoOnlyWithItsPurgeInOneUnit)
{
    // The demo's job carries job-costing entries: Purge, not Delete.
    EXPECT_EQ(scalar(s("SELECT COUNT(*) FROM JC WHERE JOBNO = '   501'")).toInt(), 3);
    EXPECT_EQ(scalar(s("SELECT COUNT(*) FROM BANKLIST WHERE CHECKNO > 0")).toInt(), 1); // the cheque account
    EXPECT_GE(scalar(s("SELECT COUNT(*) FROM IPDetExtraMaster")).toInt(), 1);
    auto ed = open("TfrmEditJobs");
    db::Table &t = ed->table();
    t.append();
    t.fieldByName(s("JOBNO")).setText(s(" 12 "));
    t.fieldByName(s("DESC")).setValue(s("Shop fit"));
    t.post();
    EXPECT_EQ(scalar(s("SELECT COUNT(*) FROM JOBS WHERE JOBNO = '    12'")).toInt(), 1);
    ed->edFind->setText(s("12"));
    ed->bbnFind->click();
    ASSERT_EQ(ed->list().recordCount(), 1);
    EXPECT_EQ(ed->list().fieldByName(s("JOBNO")).displayText(), s("12"));

    // Named by one document: kept with 6047 naming the document table.
    exec(s("UPDATE OE SET JOBNO = '    12' WHERE zrecno = (SELECT MIN(zrecno) FROM OE)"));
    {
        ScopedScriptedPrompter script({"yes"});
        try {
            ed->Delete();
            ADD_FAILURE() << "deleted";
        } catch (const EZarnException &e) {
            EXPECT_EQ(e.number(), 6047);
            EXPECT_EQ(e.args().value(0).toString(), LoadZarnResString(152));
            EXPECT_EQ(e.args().value(1).toString(), s("1"));
            EXPECT_EQ(e.args().value(2).toString(), LoadZarnResString(94));
        }
    }
    exec(s("UPDATE OE SET JOBNO = NULL WHERE JOBNO = '    12'"));
    // Job-costing entries: Purge in place of Delete.
    QPushButton *purge = ed->findChild<QPushButton *>(s("bbnPurge"));
    ASSERT_NE(purge, nullptr);
    EXPECT_TRUE(ed->bbnDelete->isEnabled());
    EXPECT_FALSE(purge->isEnabled());
    for (int i = 0; i < 3; ++i)
        exec(s("INSERT INTO JC (JOBNO) VALUES ('    12')"));
    ed->RefreshList();
    ASSERT_EQ(ed->list().recordCount(), 1);
    EXPECT_EQ(ed->table().state(), db::DataSetState::Browse);
    EXPECT_FALSE(ed->bbnDelete->isEnabled());
    EXPECT_TRUE(purge->isEnabled());
    // A failure part-way keeps the job and every entry.
    EXPECT_THROW(PurgeJob(con(), s("    12"), [] { throw std::runtime_error("forced"); }), std::runtime_error);
    EXPECT_EQ(scalar(s("SELECT COUNT(*) FROM JC WHERE JOBNO = '    12'")).toInt(), 3);
    EXPECT_EQ(scalar(s("SELECT COUNT(*) FROM JOBS WHERE JOBNO = '    12'")).toInt(), 1);
    {
        ScopedScriptedPrompter script({"yes"});
        purge->click();
    }
    EXPECT_EQ(scalar(s("SELECT COUNT(*) FROM JC WHERE JOBNO = '    12'")).toInt(), 0);
    EXPECT_EQ(scalar(s("SELECT COUNT(*) FROM JOBS WHERE JOBNO = '    12'")).toInt(), 0);
}

TEST_F(SetupAccounts, AnotherProgramChangingTheJobWhilePurgeRunsWaitsAndThenFindsItGone)
{
    ASSERT_GT(scalar(s("SELECT COUNT(*) FROM JC WHERE JOBNO = '   501'")).toInt(), 0) << "the demo job's entries";
    QProcess racer;
    test::startRacer(racer, s("zarn_ad_setup_racer"),
                     {s("update"), made.path(), s("UPDATE JOBS SET \"DESC\" = 'Renamed' WHERE JOBNO = '   501'")});
    PurgeJob(con(), s("   501"), [&] {
        // The entries are gone inside the unit; the other program waits for it.
        racer.write("go\n");
        racer.waitForBytesWritten(10000);
        test::expectWaitingFor(racer, con());
    });
    EXPECT_EQ(test::lastWord(racer), s("updated 0"));
    EXPECT_EQ(scalar(s("SELECT COUNT(*) FROM JOBS WHERE JOBNO = '   501'")).toInt(), 0);
    EXPECT_EQ(scalar(s("SELECT COUNT(*) FROM JC WHERE JOBNO = '   501'")).toInt(), 0);
}

TEST_F(SetupAccounts, CommissionRatesAndWarehousesCheckTheirValuesAndTheRowsThatPointToThem)
{
    auto rates = open("TfrmEditItemComm");
    db::Table &r = rates->table();
    r.append();
    db::Field &bonus = r.fieldByName(s("BonusRate"));
    const struct {
        const char *typed;
        int refused;
        double kept;
    } cases[] = {{"100", 0, 100}, {"100.01", 6014, 100}, {"-1", 6198, 100}, {"abc", 6087, 100}, {"12.5", 0, 12.5}};
    for (const auto &c : cases) {
        EXPECT_EQ(refusal([&] { bonus.setText(QLatin1String(c.typed)); }), c.refused) << c.typed;
        EXPECT_DOUBLE_EQ(bonus.asFloat(), c.kept) << c.typed;
    }
    r.fieldByName(s("Descript")).setValue(s("Three items"));
    r.fieldByName(s("BonusMax")).setText(s("50"));
    QString message;
    EXPECT_EQ(refusal([&] { r.post(); }, &message), 6009);
    EXPECT_TRUE(message.contains(LoadZarnResString(3256))) << message.toStdString();
    r.fieldByName(s("Base")).setText(s("1.5"));
    r.post();
    const qint64 id = scalar(s("SELECT MAX(ID) FROM ItemComm")).toLongLong();
    exec(s("UPDATE Item SET CommRate = NULL WHERE CommRate = :R"), {{s("R"), id}});
    for (int i = 0; i < 3; ++i)
        exec(s("INSERT INTO Item (ITEM, CommRate) VALUES (:I, :R)"), {{s("I"), QStringLiteral("RATE%1").arg(i)}, {s("R"), id}});
    ASSERT_EQ(scalar(s("SELECT COUNT(*) FROM Item WHERE CommRate = :R"), {{s("R"), id}}).toInt(), 3);
    rates->findBy->button(1)->click();
    rates->edFind->setText(s("Three"));
    rates->bbnFind->click();
    ASSERT_EQ(rates->list().recordCount(), 1);
    {
        ScopedScriptedPrompter script({"yes"});
        try {
            rates->Delete();
            ADD_FAILURE() << "deleted";
        } catch (const EZarnException &e) {
            EXPECT_EQ(e.number(), 6047);
            EXPECT_EQ(e.args().value(0).toString(), LoadZarnResString(532));
            EXPECT_EQ(e.args().value(1).toString(), s("3"));
            EXPECT_EQ(e.args().value(2).toString(), LoadZarnResString(1000));
        }
    }

    auto houses = open("TfrmEditWareHouse");
    EXPECT_EQ(houses->member().picks.size(), 3);
    EXPECT_EQ(houses->member().picks[1].sql, s("SELECT S.Suburb FROM Suburb S WHERE 0=0"));
    db::Table &w = houses->table();
    w.append();
    db::Field &city = w.fieldByName(s("City"));
    EXPECT_EQ(refusal([&] { city.setText(s("Atlantis")); }, &message), 6006);
    EXPECT_TRUE(message.contains(LoadZarnResString(96))) << message.toStdString();
    exec(s("INSERT INTO Suburb (Suburb) VALUES ('Penrose')"));
    const QString suburb = s("Penrose");
    ASSERT_FALSE(suburb.isEmpty());
    city.setText(suburb);
    EXPECT_EQ(city.asString(), suburb);
    city.setText(s("  "));
    EXPECT_TRUE(city.isNull());
    w.cancel();
}

TEST_F(SetupAccounts, AnItemClassTakesAnActiveContractorAndItsRrpAdditionOnlyWhileUsed)
{
    const struct {
        const char *id;
        bool inactive, service, contractor;
    } vendors[] = {{"    12", false, false, true}, {"    13", true, false, false}, {"    14", false, true, true}, {"    15", false, false, false}};
    for (const auto &v : vendors)
        exec(s("INSERT INTO VEND (ID, COMPANY, InActive, SERVICE, CONTRACTOR) VALUES (:I, 'V', :A, :S, :C)"),
             {{s("I"), QLatin1String(v.id)}, {s("A"), v.inactive}, {s("S"), v.service}, {s("C"), v.contractor}});
    auto ed = open("TfrmEditItemClass");
    EXPECT_EQ(ed->windowTitle(), s("Edit ") + LoadZarnResString(140));
    db::Table &t = ed->table();
    t.append();
    db::Field &vendor = t.fieldByName(s("VENDOR"));
    const struct {
        const char *typed;
        int refused;
    } contractors[] = {{"13", 6564}, {"14", 6110}, {"15", 6332}, {"99", 6006}, {"12", 0}};
    for (const auto &c : contractors)
        EXPECT_EQ(refusal([&] { vendor.setText(QLatin1String(c.typed)); }), c.refused) << c.typed;
    EXPECT_EQ(vendor.asString(), s("    12"));
    t.fieldByName(s("MAINPROD")).setValue(true);
    t.fieldByName(s("SECPROD")).setValue(true);
    EXPECT_FALSE(t.fieldByName(s("MAINPROD")).asBoolean());
    t.fieldByName(s("MAINPROD")).setValue(true);
    EXPECT_FALSE(t.fieldByName(s("SECPROD")).asBoolean());
    t.fieldByName(s("CLASS")).setValue(s("ZQX"));
    t.fieldByName(s("CLASSDESC")).setValue(s("Test class"));
    t.fieldByName(s("UseRRP")).setValue(true);
    const struct {
        double amount;
        bool kind;
        const char *refusal;
    } rrp[] = {{0, true, "RRP Amount."}, {5, false, "RRP Type."}, {-5, true, "Please enter a RRP Amount greater then zero."}};
    for (const auto &r : rrp) {
        t.fieldByName(s("RRPAmt")).setValue(r.amount);
        if (r.kind)
            t.fieldByName(s("RRPType")).setText(s("Dollar"));
        else
            t.fieldByName(s("RRPType")).clear();
        QString message;
        refusal([&] { t.post(); }, &message);
        EXPECT_TRUE(message.endsWith(QLatin1String(r.refusal))) << message.toStdString();
    }
    t.fieldByName(s("UseRRP")).setValue(false);
    t.post();
    const QVariantList row = con().row(s("SELECT RRPAmt, RRPType, MAINPROD, SECPROD FROM ITEMCLASS WHERE CLASS = 'ZQX'"));
    ASSERT_EQ(row.size(), 4);
    EXPECT_TRUE(row[0].isNull());
    EXPECT_TRUE(row[1].isNull());
    EXPECT_TRUE(row[2].toBool());
    EXPECT_FALSE(row[3].toBool());

    // One template and three items: the template's count is named first.
    exec(s("INSERT INTO INVTEMPD (CLASS) VALUES ('ZQX')"));
    for (int i = 0; i < 3; ++i)
        exec(s("INSERT INTO ITEM (ITEM, CLASS) VALUES (:I, 'ZQX')"), {{s("I"), QStringLiteral("CLS%1").arg(i)}});
    ed->findBy->button(0)->click();
    ed->edFind->setText(s("ZQX"));
    ed->bbnFind->click();
    ASSERT_EQ(ed->list().recordCount(), 1);
    ScopedScriptedPrompter script({"yes"});
    try {
        ed->Delete();
        ADD_FAILURE() << "deleted";
    } catch (const EZarnException &e) {
        EXPECT_EQ(e.number(), 6047);
        EXPECT_EQ(e.args().value(0).toString(), LoadZarnResString(57));
        EXPECT_EQ(e.args().value(1).toString(), s("1"));
        EXPECT_EQ(e.args().value(2).toString(), LoadZarnResString(395));
    }
}

TEST_F(SetupAccounts, ASalesPersonTakesTheEntityAndInactiveFlagOfANewUserOnlyAndIsNeverDeleted)
{
    for (const auto &c : {std::pair{"CABBDCRD", 0}, std::pair{"CABBDCR", 6065},
                          std::pair{"CABBDCXD", 6063}, std::pair{"CEBBDCRD", 6064}, std::pair{"", 0}})
        EXPECT_EQ(refusal([&] { CheckSalesCommissionFormat(QLatin1String(c.first)); }), c.second) << c.first;
    systest::insertUser(con(), s("clerk2"), s("5"), true);
    exec(s("UPDATE NAMES SET ENTITY = 'E2' WHERE USERNAME = 'clerk2'"));
    exec(s("INSERT INTO SALESMEN (SALESMAN, DISCONTD) VALUES ('Gone Person', :T)"), {{s("T"), true}});
    exec(s("INSERT INTO SALESMEN (SALESMAN) VALUES ('Empty Flag')"));

    auto ed = open("TfrmEditSls");
    EXPECT_EQ(ed->windowTitle(), s("Edit Sales People"));
    EXPECT_FALSE(ed->bbnDelete->isVisible() && ed->bbnDelete->isEnabled());
    auto listed = [&] {
        QStringList out;
        for (ed->list().first(); !ed->list().eof(); ed->list().next())
            out << ed->list().fieldByName(s("SALESMAN")).asString();
        return out;
    };
    EXPECT_FALSE(listed().contains(s("Gone Person")));
    EXPECT_TRUE(listed().contains(s("Empty Flag")));
    ed->findChild<QCheckBox *>(s("ckbInactive"))->setChecked(true);
    EXPECT_TRUE(listed().contains(s("Gone Person")));

    db::Table &t = ed->table();
    t.append();
    t.fieldByName(s("SALESMAN")).setValue(s("New Seller"));
    t.fieldByName(s("COMS")).setText(s("C_B_D_R_"));
    EXPECT_TRUE(t.fieldByName(s("COMS")).isNull());
    QString message;
    EXPECT_EQ(refusal([&] { t.post(); }, &message), 6009);
    EXPECT_TRUE(message.contains(LoadZarnResString(572))) << message.toStdString();
    t.fieldByName(s("SALESMAN")).setValue(s("Empty Flag"));
    t.fieldByName(s("UserName")).setValue(s("clerk2"));
    EXPECT_EQ(refusal([&] { t.post(); }), 6004);
    t.fieldByName(s("SALESMAN")).setValue(s("New Seller"));
    t.post();
    QVariantList row = con().row(s("SELECT ENTITY, DISCONTD FROM SALESMEN WHERE SALESMAN = 'New Seller'"));
    ASSERT_EQ(row.size(), 2);
    EXPECT_EQ(row[0].toString(), s("E2"));
    EXPECT_TRUE(row[1].toBool());
    // The same user again: the row's own entity and flag stay.
    exec(s("UPDATE SALESMEN SET ENTITY = 'E9', DISCONTD = :F WHERE SALESMAN = 'New Seller'"), {{s("F"), false}});
    ed->RefreshList();
    ASSERT_TRUE(t.locate(s("SALESMAN"), {s("New Seller")}));
    t.refresh();
    ASSERT_TRUE(t.locate(s("SALESMAN"), {s("New Seller")}));
    dm->EditRecord(t);
    t.fieldByName(s("TITLE")).setValue(s("Manager"));
    t.post();
    row = con().row(s("SELECT ENTITY, DISCONTD, TITLE FROM SALESMEN WHERE SALESMAN = 'New Seller'"));
    EXPECT_EQ(row.value(0).toString(), s("E9"));
    EXPECT_FALSE(row.value(1).toBool());
    EXPECT_EQ(row.value(2).toString(), s("Manager"));
}

TEST_F(SetupAccounts, APaymentTypeDoubleClickedTwiceIsAsItWasAndItsGridAddsAndRemovesNothing)
{
    exec(s("DELETE FROM PAYOPS"));
    exec(s("INSERT INTO PAYOPS (TYPE, \"DESC\", UseHolding) VALUES ('C', 'Cheque', :F)"), {{s("F"), false}});
    exec(s("INSERT INTO PAYOPS (TYPE, \"DESC\", UseHolding) VALUES ('R', 'Credit Card', :F)"), {{s("F"), false}});
    TfrmEditPaymentTypes w(dm->MainCon());
    w.setAttribute(Qt::WA_DeleteOnClose, false);
    w.show();
    const QModelIndex cell = w.grid->model()->index(0, 0);
    auto held = [&] { return scalar(s("SELECT UseHolding FROM PAYOPS WHERE TYPE = 'C'")).toBool(); };
    emit w.grid->doubleClicked(cell);
    EXPECT_TRUE(held());
    emit w.grid->doubleClicked(cell);
    EXPECT_FALSE(held());
    ScopedScriptedPrompter script;
    w.grid->setFocus();
    QTest::keyClick(w.grid, Qt::Key_Insert);
    QTest::keyClick(w.grid, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(scalar(s("SELECT COUNT(*) FROM PAYOPS")).toInt(), 2);
    EXPECT_EQ(w.table().state(), db::DataSetState::Browse);
    EXPECT_TRUE(script->records().isEmpty());
    QTest::keyClick(w.grid, Qt::Key_Space);
    EXPECT_TRUE(held());
    EXPECT_EQ(w.grid->model()->headerData(1, Qt::Horizontal).toString(), s("H"));
    w.grab().save(QDir::temp().filePath(s("edit-payment-types.png")));
}

TEST_F(SetupAccounts, TheTemplatesWindowBuildsATemplateOfThreeLinesAndMovesTheLastFirst)
{
    TfrmEditSetTextTemplates w(dm->MainCon());
    w.setAttribute(Qt::WA_DeleteOnClose, false);
    w.show();
    w.bbnAdd->click();
    EXPECT_EQ(w.pages->currentIndex(), 1);
    // A blank description offers no line to add and is refused when the
    // page is left.
    EXPECT_FALSE(w.bbnAdd->isEnabled());
    EXPECT_FALSE(w.bbnClose->isEnabled());
    EXPECT_EQ(w.bbnDelete->text(), LoadZarnResString(2005));
    {
        ScopedScriptedPrompter script({"ok"});
        w.pages->setCurrentIndex(0);
        EXPECT_EQ(script->records().value(0).number, 6009);
        EXPECT_EQ(w.pages->currentIndex(), 1);
    }
    w.edTemplate->setText(s("Window blinds"));
    EXPECT_TRUE(w.bbnAdd->isEnabled());
    EXPECT_TRUE(w.bbnClose->isEnabled());
    for (const char *d : {"Blind", "Fitting", "Finish"}) {
        w.pages->setCurrentIndex(1);
        w.bbnAdd->click();
        ASSERT_EQ(w.pages->currentIndex(), 2);
        w.edLine->setText(QLatin1String(d));
        if (QLatin1String(d) == s("Finish")) {
            ScopedScriptedPrompter script({"ok"});
            w.pages->setCurrentIndex(1);
            EXPECT_TRUE(w.lastRefusal.contains(s("Text."))) << w.lastRefusal.toStdString();
            EXPECT_EQ(w.pages->currentIndex(), 2);
        }
        w.mmText->setPlainText(QLatin1String(d) + s(" <Option>"));
        w.pages->setCurrentIndex(1);
    }
    const qint64 t = scalar(s("SELECT ID FROM SetTextTemplates WHERE Descript = 'Window blinds'")).toLongLong();
    ASSERT_GT(t, 0);
    ASSERT_EQ(w.lines().recordCount(), 3);
    w.lines().last();
    w.bbnFirst->click();
    QStringList order;
    for (qint64 id : TSetTextLines(con()).LineIds(t))
        order << scalar(s("SELECT Descript FROM SetTextTemplatesLines WHERE ID = :I"), {{s("I"), id}}).toString();
    EXPECT_EQ(order, (QStringList{s("Finish"), s("Blind"), s("Fitting")}));
    EXPECT_EQ(w.grdLines->model()->data(w.grdLines->model()->index(0, 0)).toString(), s("Finish"));
    w.grab().save(QDir::temp().filePath(s("edit-set-text-templates.png")));
}

// Each page's Delete asks about what that page lists, by name, and No
// keeps it.
TEST_F(SetupAccounts, TheTemplatesWindowsDeleteAsksAboutWhatItsPageListsAndNoKeepsIt)
{
    TfrmEditSetTextTemplates w(dm->MainCon());
    w.setAttribute(Qt::WA_DeleteOnClose, false);
    w.show();
    ASSERT_TRUE(w.currentTemplate()) << "the demo's templates";
    const QString templates = s("SELECT COUNT(*) FROM SetTextTemplates");
    const QString lines = s("SELECT COUNT(*) FROM SetTextTemplatesLines");
    const int before[] = {scalar(templates).toInt(), scalar(lines).toInt()};
    const struct {
        int page;
        const char *question;
    } cases[] = {{0, "Delete this Set Text Template?"}, {1, "Delete this Detail Line?"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.page);
        w.pages->setCurrentIndex(c.page);
        ScopedScriptedPrompter script({"no"});
        w.Delete();
        ASSERT_EQ(script->records().size(), 1);
        EXPECT_EQ(script->records()[0].number, 5002);
        EXPECT_EQ(script->records()[0].text, QLatin1String(c.question));
    }
    EXPECT_EQ(scalar(templates).toInt(), before[0]);
    EXPECT_EQ(scalar(lines).toInt(), before[1]);
}

// The templates find: '_', '%', '\\' and a quote match themselves, so only
// the template holding what was typed is listed.
TEST_F(SetupAccounts, TheTemplatesFindListsOnlyTheTemplatesHoldingWhatWasTypedWildcardsAndQuotesAlike)
{
    for (const QString &d : zarn::test::LikeFindRows())
        exec(s("INSERT INTO SetTextTemplates (Descript) VALUES (:D)"), {{s("D"), d}});
    TfrmEditSetTextTemplates w(dm->MainCon());
    w.setAttribute(Qt::WA_DeleteOnClose, false);
    for (const auto &c : zarn::test::kLikeFindCases) {
        w.edFind->setText(QString::fromUtf8(c.typed));
        w.bbnFind->click();
        const QStringList listed = gridColumn(*w.grdTemplates, LoadZarnResString(3007));
        EXPECT_EQ(listed, QStringList{QString::fromUtf8(c.listed)}) << c.typed;
    }
}

TEST_F(SetupAccounts, TheTemplatesListIsByDescriptionDownwardsOnRequestAndItsButtonsFollowWhatIsBeingChanged)
{
    for (const char *d : {"Zulu notes", "alpha notes"})
        exec(s("INSERT INTO SetTextTemplates (Descript) VALUES (:D)"), {{s("D"), QLatin1String(d)}});
    const qint64 demo = scalar(s("SELECT MIN(T.ID) FROM SetTextTemplates T WHERE EXISTS "
                                 "(SELECT 1 FROM SetTextTemplatesLines L WHERE L.TemplateID = T.ID)"))
                            .toLongLong();
    ASSERT_GT(demo, 0) << "the demo's template with lines";
    TfrmEditSetTextTemplates w(dm->MainCon());
    w.setAttribute(Qt::WA_DeleteOnClose, false);
    w.show();
    const auto shown = [&] {
        QStringList out;
        for (w.list().first(); !w.list().eof(); w.list().next())
            out << w.list().fieldByName(s("Descript")).asString();
        w.list().first();
        return out;
    };
    QStringList byName = shown();
    ASSERT_GE(byName.size(), 3);
    EXPECT_EQ(byName.first(), s("alpha notes"));
    EXPECT_EQ(byName.last(), s("Zulu notes"));
    w.ckbDesc->click();
    QStringList down = shown();
    std::reverse(down.begin(), down.end());
    EXPECT_EQ(down, byName);
    w.edFind->setText(s("ulu"));
    w.bbnFind->click();
    EXPECT_EQ(shown(), QStringList{s("Zulu notes")});
    w.edFind->clear();
    EXPECT_EQ(shown().size(), byName.size());

    // The list page: Close on, the line page's tab hidden though the template has lines.
    ASSERT_TRUE(w.list().locate(s("ID"), {demo}));
    EXPECT_TRUE(w.bbnClose->isEnabled());
    EXPECT_FALSE(w.pages->isTabVisible(2));
    // Details: Delete turns Cancel while the description differs, and Cancel puts it back.
    w.ShowPage(1);
    const QString stored = w.edTemplate->text();
    EXPECT_EQ(w.bbnDelete->text(), LoadZarnResString(2004));
    EXPECT_TRUE(w.pages->isTabVisible(2));
    w.edTemplate->setText(stored + s(" changed"));
    EXPECT_EQ(w.bbnDelete->text(), LoadZarnResString(2005));
    w.bbnDelete->click();
    EXPECT_EQ(w.edTemplate->text(), stored);
    EXPECT_EQ(w.bbnDelete->text(), LoadZarnResString(2004));
    // Line details: Insert Option only after the text box was entered; a
    // blank text turns Add and Close off.
    w.ShowPage(2);
    const QString text = w.mmText->toPlainText();
    EXPECT_FALSE(w.bbnInsertOption->isEnabled());
    QFocusEvent in(QEvent::FocusIn);
    QCoreApplication::sendEvent(w.mmText, &in);
    ASSERT_TRUE(w.bbnInsertOption->isEnabled());
    w.bbnInsertOption->click();
    EXPECT_TRUE(w.mmText->toPlainText().contains(s("<Option>")));
    EXPECT_EQ(w.bbnDelete->text(), LoadZarnResString(2005));
    w.bbnDelete->click();
    EXPECT_EQ(w.mmText->toPlainText(), text);
    w.mmText->clear();
    EXPECT_FALSE(w.bbnAdd->isEnabled());
    EXPECT_FALSE(w.bbnClose->isEnabled());
    w.mmText->setPlainText(text);
    EXPECT_TRUE(w.bbnClose->isEnabled());
    EXPECT_TRUE(w.bbnAdd->isEnabled());
}

TEST_F(SetupAccounts, TheSalesPersonListingIsEightyThreeWideOrNinetyNineWithEntitiesAndLeavesInactiveOnesOut)
{
    exec(s("INSERT INTO SALESMEN (SALESMAN, TITLE, COSTCENTER, DISCONTD) VALUES ('Zed Active', 'Rep', '01', :F)"), {{s("F"), false}});
    exec(s("INSERT INTO SALESMEN (SALESMAN, TITLE, COSTCENTER, DISCONTD) VALUES ('Zed Gone', 'Rep', '01', :T)"), {{s("T"), true}});
    for (const bool entities : {false, true}) {
        TSalesPersonListing report(dm->MainCon(), entities);
        EXPECT_EQ(report.ReportWidth, entities ? 99 : 83);
        EXPECT_EQ(report.Widths().size(), entities ? 5 : 4);
        ASSERT_TRUE(report.DoReport(60, report.ReportWidth));
        QString all;
        for (int i = 0; i < report.LineCount(); ++i)
            all += report.Line(i).texts.join(QLatin1Char('|')) + QLatin1Char('\n');
        EXPECT_TRUE(all.contains(s("Zed Active"))) << all.toStdString();
        EXPECT_TRUE(all.contains(s("Retail Showroom")));
        EXPECT_FALSE(all.contains(s("Zed Gone")));
        EXPECT_EQ(all.contains(s("Entity")), entities);
    }
}

TEST_F(SetupAccounts, TheSalesWindowsPrintButtonPutsTheActiveSalesPeopleOnTheListingsPdfPages)
{
    exec(s("INSERT INTO SALESMEN (SALESMAN, TITLE, COSTCENTER, DISCONTD) VALUES ('Zed Active', 'Rep', '01', :F)"), {{s("F"), false}});
    exec(s("INSERT INTO SALESMEN (SALESMAN, TITLE, COSTCENTER, DISCONTD) VALUES ('Zed Gone', 'Rep', '01', :T)"), {{s("T"), true}});
    QTemporaryDir out;
    const QString pdf = out.filePath(s("sales.pdf"));
    DeclarePdfPrinter(pdf);
    auto ed = open("TfrmEditSls");
    ed->show();
    auto *print = ed->findChild<QPushButton *>(s("bbnPrint"));
    ASSERT_NE(print, nullptr);
    {
        ScopedScriptedPrompter script({"do bbnPrint"});
        print->click();
        EXPECT_EQ(script->remaining(), 0);
    }
    DeclarePdfPrinter(QString());
    const QString text = test::pdfText(pdf);
    EXPECT_TRUE(text.contains(s("Sales Person Listing"))) << text.toStdString();
    for (const char *shown : {"Zed Active", "Hemi Walker", "Retail Showroom", "Cost Centre"})
        EXPECT_TRUE(text.contains(QLatin1String(shown))) << shown << text.toStdString();
    EXPECT_FALSE(text.contains(s("Zed Gone"))) << text.toStdString();
}

// The payment types' window is as wide as its grid's columns, and a set-up
// list's column of ticks is as wide as its title: the item classes' titles
// all show whole.
TEST_F(SetupAccounts, ThePaymentTypesHoldTheirColumnsAndEveryItemClassTitleShowsWhole)
{
    TfrmEditPaymentTypes w(dm->MainCon());
    w.setAttribute(Qt::WA_DeleteOnClose, false);
    w.show();
    EXPECT_LE(w.grid->horizontalHeader()->length(), w.grid->viewport()->width());
    auto classes = open("TfrmEditItemClass");
    classes->show();
    const QFontMetrics fm(classes->grid->horizontalHeader()->font());
    int titled = 0;
    for (int c = 0; c < classes->grid->model()->columnCount(); ++c) {
        if (classes->grid->isColumnHidden(c))
            continue;
        const QString title = classes->grid->model()->headerData(c, Qt::Horizontal).toString();
        titled += title == LoadZarnResString(3229);
        EXPECT_GT(classes->grid->columnWidth(c), fm.horizontalAdvance(title)) << qPrintable(title);
    }
    EXPECT_EQ(titled, 1) << "the secondary product's column";
    for (QWidget *window : std::initializer_list<QWidget *>{&w, classes.get()})
        for (const ui::FitFault &f : ui::fitFaults(*window))
            EXPECT_TRUE(f.kind != s("cut") && f.kind != s("wide")) << qPrintable(f.line());
}

} // namespace setupaccountstest

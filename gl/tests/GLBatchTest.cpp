// The GL batch window: its totals, line rules, line order, close rule, kill,
// reverse and the saved batches, driven as the user works it.

#include "GLFixture.h"

#include "zarn/common/Messages.h"
#include "zarn/db/Money.h"
#include "zarn/gl/GLBatch2.h"

#include <QPushButton>

using namespace zarn;
using gltest::GLFixture;
using db::Money;

namespace {

using gltest::kFreightBatch;

class GLBatch : public GLFixture {
protected:
    std::unique_ptr<gl::TfrmGLBatch2> open(const QString &batch = QStringLiteral("NEW"))
    {
        return std::make_unique<gl::TfrmGLBatch2>(batch, QStringLiteral("ADMIN"));
    }
    // A line typed in as the user types it.
    static void addLine(gl::TfrmGLBatch2 &w, const QString &acct, const QString &debit, const QString &credit,
                        const QString &desc)
    {
        db::DataSet &l = w.qryBatchDet;
        l.append();
        l[QStringLiteral("ACCT")].setText(acct);
        l[QStringLiteral("DEBIT")].setText(debit);
        l[QStringLiteral("CREDIT")].setText(credit);
        l[QStringLiteral("DESC")].setText(desc);
        l.post();
    }
    QString acct(const char *natural) { return QStringLiteral("01-01-") + QLatin1String(natural); }
    QStringList descsInOrder(const QString &batch)
    {
        db::Query q(dm->MainCon(), QStringLiteral("SELECT \"DESC\" FROM BatchDet WHERE Batch = :B ORDER BY ListOrder"));
        q.setParam(QStringLiteral("B"), batch);
        q.open();
        QStringList out;
        for (q.first(); !q.eof(); q.next())
            out << q[QStringLiteral("DESC")].asString();
        return out;
    }
};

TEST_F(GLBatch, DemoAccountsAreTheOnesTheTestsType)
{
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM ACCT WHERE Acct = :A"), {{QStringLiteral("A"), acct("6000")}}).toInt(), 1);
}

TEST_F(GLBatch, NewBatchClosedAtOnceAsksForTheEmptyTotalAndStaysAsAnEmptyBatch)
{
    ui::ScopedScriptedPrompter p({QStringLiteral("yes")});
    auto w = open();
    const QString batch = w->Batch();
    EXPECT_TRUE(w->bbnOK->isEnabled());
    w->actOK();
    EXPECT_EQ(shown(p), QList<int>{5186});
    EXPECT_TRUE(w->Accepted());
    w.reset();
    EXPECT_EQ(scalar(QStringLiteral("SELECT BATCHTYPE FROM BATCHTTL WHERE BATCH = :B"), {{QStringLiteral("B"), batch}}).toString(),
              QStringLiteral("GL"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM BatchDet WHERE BATCH = :B"), {{QStringLiteral("B"), batch}}).toInt(), 0);
}

TEST_F(GLBatch, AnUnbalancedBatchKeepsOKOffAndItsCloseBoxRefuses)
{
    ui::ScopedScriptedPrompter p({QStringLiteral("ok")});
    auto w = open();
    addLine(*w, acct("6000"), QStringLiteral("100"), QString(), QStringLiteral("Freight"));
    EXPECT_EQ(w->DebitTotal(), Money::fromDouble(100));
    EXPECT_FALSE(w->bbnOK->isEnabled());
    EXPECT_EQ(w->lblDifference->text(), QStringLiteral("100.00"));
    w->close();
    EXPECT_EQ(shown(p), QList<int>{6146});
    EXPECT_FALSE(w->Accepted());
    addLine(*w, acct("1000"), QString(), QStringLiteral("100"), QStringLiteral("Bank"));
    EXPECT_TRUE(w->bbnOK->isEnabled());
}

TEST_F(GLBatch, RefusedEntriesGiveOneMessageEach)
{
    struct Case {
        const char *what;
        std::function<void(gl::TfrmGLBatch2 &)> work;
        int number;
        int names = 0; // the catalogue text the message names, if any
    };
    const Case cases[] = {
        {"credit on a debit line",
         [](gl::TfrmGLBatch2 &w) {
             w.qryBatchDet.append();
             w.qryBatchDet[QStringLiteral("DEBIT")].setText(QStringLiteral("100"));
             w.qryBatchDet[QStringLiteral("CREDIT")].setText(QStringLiteral("5"));
         },
         6303},
        {"both amounts zero",
         [this](gl::TfrmGLBatch2 &w) {
             w.qryBatchDet.append();
             w.qryBatchDet[QStringLiteral("ACCT")].setText(acct("6000"));
             w.qryBatchDet[QStringLiteral("DESC")].setText(QStringLiteral("x"));
             w.qryBatchDet.post();
         },
         6009},
        {"typed date outside the period",
         [](gl::TfrmGLBatch2 &w) {
             w.qryBatchDet.append();
             w.qryBatchDet[QStringLiteral("DATE")].setText(
                 QDate::currentDate().addYears(-3).toString(db::shortDateFormat()));
         },
         6023},
        {"date that is no date",
         [](gl::TfrmGLBatch2 &w) {
             w.qryBatchDet.append();
             w.qryBatchDet[QStringLiteral("DATE")].setText(QStringLiteral("31/31/31"));
         },
         6023},
        {"unknown account",
         [](gl::TfrmGLBatch2 &w) {
             w.qryBatchDet.append();
             w.qryBatchDet[QStringLiteral("ACCT")].setText(QStringLiteral("99-99-9999"));
         },
         6006, 82},
        {"amount that is no number",
         [](gl::TfrmGLBatch2 &w) {
             w.qryBatchDet.append();
             w.qryBatchDet[QStringLiteral("DEBIT")].setText(QStringLiteral("ten"));
         },
         6087},
        {"unknown tax code",
         [](gl::TfrmGLBatch2 &w) {
             w.qryBatchDet.append();
             w.qryBatchDet[QStringLiteral("TAXCODE")].setText(QStringLiteral("q"));
         },
         6006, 219},
        {"unknown period",
         [](gl::TfrmGLBatch2 &w) { w.tblBatchTTL[QStringLiteral("PERIOD")].setText(QStringLiteral("9999")); }, 6006, 153},
        {"closed period",
         [](gl::TfrmGLBatch2 &w) {
             const QString closed = QStringLiteral("%1").arg((QDate::currentDate().year() - 1) % 100, 2, 10, QLatin1Char('0')) +
                                    QStringLiteral("12");
             w.tblBatchTTL[QStringLiteral("PERIOD")].setText(closed);
         },
         6120},
    };
    for (const Case &c : cases) {
        ui::ScopedScriptedPrompter p;
        auto w = open();
        QString message;
        EXPECT_EQ(refused([&] { c.work(*w); }, &message), c.number) << c.what;
        if (c.names) {
            EXPECT_EQ(message, LoadZarnResString(c.number, {c.names})) << c.what;
        }
        // The corrected entry goes in at once: nothing is swallowed.
        if (w->qryBatchDet.state() == db::DataSetState::Insert) {
            w->qryBatchDet[QStringLiteral("ACCT")].setText(acct("6000"));
            w->qryBatchDet[QStringLiteral("CREDIT")].setText(QString());
            w->qryBatchDet[QStringLiteral("DEBIT")].setText(QStringLiteral("12"));
            EXPECT_EQ(w->qryBatchDet[QStringLiteral("DEBIT")].asMoney(), Money::fromDouble(12)) << c.what;
        }
    }
}

TEST_F(GLBatch, TheIncompleteLineNamesWhatIsMissing)
{
    ui::ScopedScriptedPrompter p;
    auto w = open();
    w->qryBatchDet.append();
    w->qryBatchDet[QStringLiteral("ACCT")].setText(acct("6000"));
    try {
        w->qryBatchDet[QStringLiteral("DESC")].setText(QStringLiteral("Freight"));
        w->qryBatchDet.post();
        FAIL() << "a line without amounts was written";
    } catch (const EZarnException &e) {
        EXPECT_EQ(e.number(), 6009);
        EXPECT_TRUE(e.message().contains(LoadZarnResString(13056))) << e.message().toStdString();
    }
}

TEST_F(GLBatch, AnotherLedgersBatchIsRefused)
{
    ui::ScopedScriptedPrompter p;
    QString message;
    EXPECT_EQ(refused([&] { open(QStringLiteral("       2")); }, &message), 6246);
    EXPECT_EQ(message, LoadZarnResString(6246, {39}));
    EXPECT_EQ(refused([&] { open(QStringLiteral("   77777")); }, &message), 6006);
    EXPECT_EQ(message, LoadZarnResString(6006, {215}));
}

TEST_F(GLBatch, EscapeOnAnEditedLineKeepsTheTotals)
{
    ui::ScopedScriptedPrompter p;
    auto w = open(kFreightBatch);
    EXPECT_EQ(w->DebitTotal(), Money::fromDouble(115));
    w->qryBatchDet.first();
    w->qryBatchDet.edit();
    w->qryBatchDet[QStringLiteral("DEBIT")].setText(QStringLiteral("150"));
    w->qryBatchDet.cancel();
    EXPECT_EQ(w->DebitTotal(), Money::fromDouble(115));
    EXPECT_EQ(w->CreditTotal(), Money::fromDouble(115));
    w->qryBatchDet.edit();
    w->qryBatchDet[QStringLiteral("DEBIT")].setText(QStringLiteral("150"));
    w->qryBatchDet.post();
    EXPECT_EQ(w->DebitTotal(), Money::fromDouble(165));
}

TEST_F(GLBatch, InsertOnTheThirdOfFiveLinesMovesTheRestDown)
{
    ui::ScopedScriptedPrompter p;
    auto w = open();
    for (const char *d : {"one", "two", "three", "four", "five"})
        addLine(*w, acct("6000"), QStringLiteral("1"), QString(), QLatin1String(d));
    w->qryBatchDet.first();
    w->qryBatchDet.next();
    w->qryBatchDet.next();
    w->actInsert();
    w->qryBatchDet[QStringLiteral("ACCT")].setText(acct("1000"));
    w->qryBatchDet[QStringLiteral("CREDIT")].setText(QStringLiteral("5"));
    w->qryBatchDet[QStringLiteral("DESC")].setText(QStringLiteral("new"));
    w->qryBatchDet.post();
    EXPECT_EQ(descsInOrder(w->Batch()),
              (QStringList{QStringLiteral("one"), QStringLiteral("two"), QStringLiteral("new"), QStringLiteral("three"),
                           QStringLiteral("four"), QStringLiteral("five")}));
    db::Query order(dm->MainCon(), QStringLiteral("SELECT ListOrder FROM BatchDet WHERE Batch = :B ORDER BY ListOrder"));
    order.setParam(QStringLiteral("B"), w->Batch());
    order.open();
    QList<int> positions;
    for (order.first(); !order.eof(); order.next())
        positions << order[QStringLiteral("ListOrder")].asInteger();
    EXPECT_EQ(positions, (QList<int>{1, 2, 3, 4, 5, 6}));
    // First and Next on the line order.
    w->qryBatchDet.locate(QStringLiteral("DESC"), {QStringLiteral("five")});
    w->actFirst();
    w->qryBatchDet.locate(QStringLiteral("DESC"), {QStringLiteral("one")});
    w->actNext();
    EXPECT_EQ(descsInOrder(w->Batch()),
              (QStringList{QStringLiteral("five"), QStringLiteral("two"), QStringLiteral("one"), QStringLiteral("new"),
                           QStringLiteral("three"), QStringLiteral("four")}));
}

TEST_F(GLBatch, FindAndFindAgainWalkTheMatchingLines)
{
    ui::ScopedScriptedPrompter p({QStringLiteral("ok"), QStringLiteral("ok")});
    auto w = open(kFreightBatch);
    w->edFind->setText(QStringLiteral("freight"));
    EXPECT_TRUE(w->bbnFind->isEnabled());
    w->actFind();
    EXPECT_EQ(w->qryBatchDet[QStringLiteral("DESC")].asString(), QStringLiteral("Freight inwards"));
    EXPECT_TRUE(w->bbnFindAgain->isEnabled());
    w->actFindAgain();
    EXPECT_EQ(w->qryBatchDet[QStringLiteral("DESC")].asString(), QStringLiteral("GST on freight"));
    w->actFindAgain();
    EXPECT_EQ(w->qryBatchDet[QStringLiteral("DESC")].asString(), QStringLiteral("Freight paid from bank"));
    w->actFindAgain();
    EXPECT_EQ(shown(p), QList<int>{6077});
    EXPECT_EQ(w->qryBatchDet[QStringLiteral("DESC")].asString(), QStringLiteral("Freight paid from bank"));
    w->cmbFindBy->setCurrentIndex(3);
    EXPECT_TRUE(w->edFind->text().isEmpty());
    w->edFind->setText(QStringLiteral("115"));
    w->actFind();
    EXPECT_EQ(w->qryBatchDet[QStringLiteral("ACCT")].asString(), acct("1000"));
    w->edFind->setText(QStringLiteral("lots"));
    EXPECT_EQ(refused([&] { w->actFind(); }), 6087);
}

TEST_F(GLBatch, ReverseAddsTheLinesWithTheAmountsExchanged)
{
    ui::ScopedScriptedPrompter p({QStringLiteral("yes")});
    auto w = open();
    addLine(*w, acct("6000"), QStringLiteral("100"), QString(), QStringLiteral("Freight"));
    addLine(*w, acct("1000"), QString(), QStringLiteral("100"), QStringLiteral("Bank"));
    w->actReverse();
    EXPECT_EQ(w->DebitTotal(), Money::fromDouble(200));
    EXPECT_EQ(w->CreditTotal(), Money::fromDouble(200));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM BatchDet WHERE Batch = :B AND REVERSING = TRUE AND \"DESC\" LIKE '% (Reversal)'"),
                     {{QStringLiteral("B"), w->Batch()}})
                  .toInt(),
              2);
    EXPECT_EQ(descsInOrder(w->Batch()).at(2), QStringLiteral("Freight (Reversal)"));
}

TEST_F(GLBatch, KillAsksTwiceAndANoLeavesTheBatch)
{
    for (const QStringList &answers : {QStringList{QStringLiteral("no")}, QStringList{QStringLiteral("yes"), QStringLiteral("no")}}) {
        ui::ScopedScriptedPrompter p(answers);
        auto w = open(kFreightBatch);
        w->actKillBatch();
        EXPECT_FALSE(w->Accepted());
    }
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM BatchDet WHERE Batch = :B"), {{QStringLiteral("B"), kFreightBatch}}).toInt(), 3);
    ui::ScopedScriptedPrompter p({QStringLiteral("yes"), QStringLiteral("yes")});
    auto w = open(kFreightBatch);
    w->actKillBatch();
    EXPECT_TRUE(w->Accepted());
    EXPECT_EQ(shown(p), (QList<int>{5183, 5184}));
    w.reset();
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM BatchDet WHERE Batch = :B"), {{QStringLiteral("B"), kFreightBatch}}).toInt(), 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM BATCHTTL WHERE Batch = :B"), {{QStringLiteral("B"), kFreightBatch}}).toInt(), 0);
}

TEST_F(GLBatch, ALineChangedOrDeletedAfterPrintingClearsTheJournalMark)
{
    for (bool remove : {false, true}) {
        con().execute(QStringLiteral("UPDATE BATCHTTL SET PRNJRNL = TRUE WHERE BATCH = :B"), {{QStringLiteral("B"), kFreightBatch}});
        ui::ScopedScriptedPrompter p({QStringLiteral("yes"), QStringLiteral("yes")});
        auto w = open(kFreightBatch);
        w->qryBatchDet.first();
        if (remove) {
            w->actDelete();
            addLine(*w, acct("6000"), QStringLiteral("100"), QString(), QStringLiteral("Freight again"));
        } else {
            w->qryBatchDet.edit();
            w->qryBatchDet[QStringLiteral("DESC")].setText(QStringLiteral("Freight, corrected"));
            w->qryBatchDet.post();
        }
        w->actOK();
        EXPECT_TRUE(w->Accepted()) << remove;
        w.reset();
        EXPECT_FALSE(scalar(QStringLiteral("SELECT PRNJRNL FROM BATCHTTL WHERE BATCH = :B"), {{QStringLiteral("B"), kFreightBatch}}).toBool())
            << remove;
    }
}

TEST_F(GLBatch, ABatchOpenElsewhereIsRefusedNamingTheHolder)
{
    ui::ScopedScriptedPrompter p;
    auto other = TdmSys::Create(made.path());
    db::Table held(other->MainCon(), QStringLiteral("BATCHTTL"));
    held.setIndexName(QStringLiteral("PK_BATCH"));
    held.open();
    ASSERT_TRUE(held.findKey({kFreightBatch}));
    held.edit();
    try {
        open(kFreightBatch);
        FAIL() << "the batch opened twice";
    } catch (const EZarnException &e) {
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("Record locked by"))) << e.message().toStdString();
    }
    held.cancel();
}

TEST_F(GLBatch, SavedBatchesTakeTheNextNumberAndReplaceKeepsTheHeader)
{
    con().execute(QStringLiteral("INSERT INTO RBTCHHD (BATCH, \"DESC\", UseReminder) VALUES ('GL00000007', 'Seven', FALSE)"));
    con().execute(QStringLiteral("INSERT INTO RBTCHHD (BATCH, \"DESC\", UseReminder) VALUES ('GL00000012', 'Twelve', TRUE)"));
    con().execute(QStringLiteral("INSERT INTO RBTCHHD (BATCH, \"DESC\", UseReminder) VALUES ('AR00000099', 'Other ledger', FALSE)"));
    EXPECT_EQ(gl::NextSavedGLBatchNumber(con()), QStringLiteral("GL00000013"));
    {
        // No: replace GL00000012's lines; its description and reminder stay.
        ui::ScopedScriptedPrompter p({QStringLiteral("no"), QStringLiteral("pick GL00000012")});
        auto w = open(kFreightBatch);
        w->actSaveBatch();
        EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM RBTCHDT WHERE BATCH = 'GL00000012'")).toInt(), 3);
        EXPECT_EQ(scalar(QStringLiteral("SELECT \"DESC\" FROM RBTCHHD WHERE BATCH = 'GL00000012'")).toString(), QStringLiteral("Twelve"));
        EXPECT_TRUE(scalar(QStringLiteral("SELECT UseReminder FROM RBTCHHD WHERE BATCH = 'GL00000012'")).toBool());
    }
    {
        // Kill Saved takes the lines with the header.
        ui::ScopedScriptedPrompter p({QStringLiteral("pick GL00000012"), QStringLiteral("yes"), QStringLiteral("ok")});
        auto w = open(kFreightBatch);
        w->actKillSaved();
        EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM RBTCHDT WHERE BATCH = 'GL00000012'")).toInt(), 0);
        EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM RBTCHHD WHERE BATCH = 'GL00000012'")).toInt(), 0);
        EXPECT_EQ(shown(p).last(), 5045);
    }
}

TEST_F(GLBatch, SavingABatchWithoutLinesSaysSo)
{
    ui::ScopedScriptedPrompter p({QStringLiteral("ok")});
    auto w = open();
    w->actSaveBatch();
    EXPECT_EQ(shown(p), QList<int>{6239});
    EXPECT_EQ(p->records().first().text, LoadZarnResString(6239, {299}));
}

TEST_F(GLBatch, WithoutSavedGLBatchesTheChoicesSayThereAreNone)
{
    con().execute(QStringLiteral("DELETE FROM RBTCHDT"));
    con().execute(QStringLiteral("DELETE FROM RBTCHHD"));
    EXPECT_EQ(gl::NextSavedGLBatchNumber(con()), QStringLiteral("GL00000000"));
    ui::ScopedScriptedPrompter p;
    auto w = open();
    EXPECT_EQ(refused([&] { w->actLoadBatch(); }), 6002);
    EXPECT_EQ(refused([&] { w->actKillSaved(); }), 6002);
}

TEST_F(GLBatch, LoadBringsTheSavedLinesAndStopsAtAHeaderAccount)
{
    {
        ui::ScopedScriptedPrompter p({QStringLiteral("pick GL00000000")});
        auto w = open();
        w->actLoadBatch();
        EXPECT_EQ(w->DebitTotal(), Money::fromDouble(115));
        EXPECT_EQ(w->CreditTotal(), Money::fromDouble(115));
        EXPECT_EQ(descsInOrder(w->Batch()).size(), 3);
    }
    con().execute(QStringLiteral("UPDATE ACCT SET Header = TRUE WHERE Acct = :A"), {{QStringLiteral("A"), acct("2210")}});
    ui::ScopedScriptedPrompter p({QStringLiteral("pick GL00000000")});
    auto w = open();
    EXPECT_EQ(refused([&] { w->actLoadBatch(); }), 6062);
    EXPECT_EQ(descsInOrder(w->Batch()), QStringList{QStringLiteral("Freight inwards")});
}

} // namespace

// Stock reservations on a copy of the demo shop: the free-stock test, the
// field rules and the window, and two workstations reserving the last units.

#include "StockFixture.h"

#include "zarn/db/DataSet.h"
#include "zarn/db/Transaction.h"
#include "zarn/ip/Reserve.h"
#include "zarn/test/Racers.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>

namespace zarn::iptest {
namespace {

// reserve(), change() and refusal() turn a refusal into its message number, with 0 for success, so
// that the tests can compare outcomes in tables.
class Reservations : public StockFixture {
protected:
    // The roll with `onHand` and one reservation of `reserved` (none for 0).
    double start(double onHand, double reserved)
    {
        con().execute(QStringLiteral("DELETE FROM IPReserve"));
        con().execute(QStringLiteral("UPDATE ITEM SET ONHAND = :O, RESERVED = :R WHERE ITEM = :K"),
                      {{QStringLiteral("O"), onHand}, {QStringLiteral("R"), reserved}, {QStringLiteral("K"), kAspenRoll}});
        if (reserved <= 0)
            return 0;
        // The reservation is made through the rules, not by an insert, so the row and the roll's
        // total come from the same code that the tests exercise.
        ip::TReservation r = rules.NewReservation();
        r.Item = kAspenRoll;
        r.Quantity = qty(reserved);
        r.UserName = QStringLiteral("ADMIN");
        // Save() adds the quantity to the total itself, so the total must start from 0 here. Left
        // at 5, start(10, 5) would end with 10 reserved, and start(8, 5) would be refused with
        // only 3 free.
        con().execute(QStringLiteral("UPDATE ITEM SET RESERVED = 0 WHERE ITEM = :K"), {{QStringLiteral("K"), kAspenRoll}});
        rules.Save(r, true);
        return r.ReserveNo;
    }
    double reserved()
    {
        return con().scalar(QStringLiteral("SELECT RESERVED FROM ITEM WHERE ITEM = :K"), {{QStringLiteral("K"), kAspenRoll}}).toDouble();
    }
    int rows() { return con().scalar(QStringLiteral("SELECT COUNT(*) FROM IPReserve")).toInt(); }
    // A new reservation of `q`: 0 when saved, else the refusal's number.
    int reserve(double q)
    {
        try {
            ip::TReservation r = rules.NewReservation();
            r.Item = kAspenRoll;
            r.Quantity = qty(q);
            r.UserName = QStringLiteral("ADMIN");
            rules.Save(r, true);
        } catch (const EZarnException &e) {
            return e.number();
        }
        return 0;
    }
    // The number must belong to a saved reservation, because the result of Read() is used without
    // a check. The false passed to Save() marks a change to an existing row.
    int change(double no, double q)
    {
        try {
            ip::TReservation r = *rules.Read(no);
            r.Quantity = qty(q);
            rules.Save(r, false);
        } catch (const EZarnException &e) {
            return e.number();
        }
        return 0;
    }
    // Catches only EZarnException; another kind of exception leaves the helper and fails the test.
    static int refusal(const std::function<void()> &f)
    {
        try {
            f();
        } catch (const EZarnException &e) {
            return e.number();
        }
        return 0;
    }

    // Built after the base class, so the dataset it refers to already exists.
    ip::TReserveRules rules{*dm};
};

TEST_F(Reservations, OnlyTheFreeStockCanBeReservedAndAChangeCountsOnlyItsDifference)
{
    // For a change, quantity is the new total of the reservation, not the amount added to it.
    struct Case {
        double onHand, reservedBefore;
        bool change; // change the existing reservation, else a new one
        double quantity;
        int refused;
        double reservedAfter;
    };
    // Free stock is on hand less reserved. Raising 5 to 9 with 8 on hand needs 4 more where 3 are
    // free, so it is refused. In the last row an excess of 0.0001 is enough, which rounding to two
    // places would hide.
    const Case cases[] = {
        {10, 5, false, 5, 0, 10},    // exactly the free stock
        {10, 5, false, 6, 6304, 5},  // one more
        {8, 5, true, 8, 0, 8},       // 5 raised to 8 needs 3 more free
        {8, 5, true, 9, 6304, 5},
        {10, 0, false, 10, 0, 10},
        {10, 0, false, 10.0001, 6304, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.onHand << " / " << c.reservedBefore << " -> " << c.quantity);
        const double no = start(c.onHand, c.reservedBefore);
        const int rowsBefore = rows();
        EXPECT_EQ(c.change ? change(no, c.quantity) : reserve(c.quantity), c.refused);
        EXPECT_DOUBLE_EQ(reserved(), c.reservedAfter);
        // One row more only for a new reservation that was accepted; a change or a refusal must
        // leave the count as it was.
        EXPECT_EQ(rows(), rowsBefore + (c.change || c.refused ? 0 : 1));
        if (c.change) {
            // A refused change must leave the old quantity in the row as well as in the roll's
            // total.
            EXPECT_DOUBLE_EQ(rules.Read(no)->Quantity.toDouble(), c.refused ? c.reservedBefore : c.quantity);
        }
    }
}

TEST_F(Reservations, TheFieldsRefuseWhatTheRulesForbid)
{
    start(10, 5);
    con().execute(QStringLiteral("INSERT INTO NAMES (USERNAME, DISPLAYNM, ACLEVEL, InActive) VALUES ('OLDHAND', 'Old Hand', '1', TRUE)"));
    // In small letters although the name is stored in capitals: the expected 5386 shows that the
    // user was found, since an unknown one gives 6006.
    const QString user = QStringLiteral("oldhand");
    // CheckExpiry() takes typed text, so the dates are written in the short format the program
    // uses.
    const QString today = QDate::currentDate().toString(db::shortDateFormat());
    const QString yesterday = QDate::currentDate().addDays(-1).toString(db::shortDateFormat());
    struct Case {
        const char *what;
        std::function<void()> run;
        int refused;
    };
    // Each rule runs inside a lambda so that one loop can compare the refusals. The quantity cases
    // rest on start(10, 5), which leaves 5 free. Negative and zero quantities have numbers of
    // their own, 6106 and 6200.
    const Case cases[] = {
        {"unknown item", [&] { rules.CheckItem(QStringLiteral("NO-SUCH")); }, 6006},
        {"a product", [&] { rules.CheckItem(QStringLiteral("ASPEN-OAT")); }, 6332},
        {"a roll", [&] { EXPECT_EQ(rules.CheckItem(QStringLiteral(" r-aspen-01 ")), kAspenRoll); }, 0},
        {"quantity without item", [&] { rules.CheckQuantity(QString(), qty(1), {}); }, 6042},
        {"negative", [&] { rules.CheckQuantity(kAspenRoll, qty(-1), {}); }, 6106},
        {"zero", [&] { rules.CheckQuantity(kAspenRoll, qty(0), {}); }, 6200},
        {"the free 5", [&] { rules.CheckQuantity(kAspenRoll, qty(5), {}); }, 0},
        {"6 of 5 free", [&] { rules.CheckQuantity(kAspenRoll, qty(6), {}); }, 6304},
        {"expiry today", [&] { EXPECT_EQ(*rules.CheckExpiry(today), QDate::currentDate()); }, 0},
        {"expiry yesterday", [&] { rules.CheckExpiry(yesterday); }, 6244},
        {"expiry no date", [&] { rules.CheckExpiry(QStringLiteral("31/31/2020x")); }, 6023},
        {"unknown user", [&] { rules.CheckUser(QStringLiteral("NOBODY")); }, 6006},
        {"inactive user", [&] { rules.CheckUser(user); }, 5386},
        {"incomplete", [&] { rules.CheckComplete(ip::TReservation{}); }, 6009},
    };
    for (const Case &c : cases)
        EXPECT_EQ(refusal(c.run), c.refused) << c.what;
}

TEST_F(Reservations, TheWindowSavesANewReservationAfterAnAbandonedEditAndKeepsBothOnNo)
{
    const double no = start(10, 5);
    ip::TfrmIPReserve form;
    ASSERT_EQ(form.grdList->rowCount(), 1);
    EXPECT_EQ(form.grdList->item(0, 0)->text(), QStringLiteral("R-ASPEN-01"));
    // An edit of the existing row begun and abandoned.
    form.pgcPages->setCurrentIndex(1);
    form.dbeQuantity->setText(QStringLiteral("4"));
    // QLineEdit doesn't emit textEdited when the text is set by code, so the signal is sent by
    // hand to begin the edit. The editingFinished signals below are sent for the same reason.
    emit form.dbeQuantity->textEdited(QStringLiteral("4"));
    EXPECT_TRUE(form.Editing());
    // During an edit this drops the changes, with no question asked, and the field returns to the
    // saved 5.00. Outside an edit the same action deletes the row, as at the end of this test.
    form.actDelete();
    EXPECT_FALSE(form.Editing());
    EXPECT_EQ(form.dbeQuantity->text(), QStringLiteral("5.00"));
    // A new one counts an old quantity of 0: 6 is refused as it is typed.
    form.actAdd();
    form.dbeItem->setText(QStringLiteral("r-aspen-01"));
    emit form.dbeItem->editingFinished();
    // Naming the item fills in the roll's current total, here the 5 of the first reservation.
    EXPECT_EQ(form.lblReserved->text(), QStringLiteral("5.00"));
    prompts->addAnswers({QStringLiteral("ok")});
    form.dbeQuantity->setText(QStringLiteral("6"));
    emit form.dbeQuantity->editingFinished();
    EXPECT_TRUE(shown(6304));
    // Exactly what is free, 10 - 5, so no message is expected and no answer is queued.
    form.dbeQuantity->setText(QStringLiteral("5"));
    emit form.dbeQuantity->editingFinished();
    // An inactive user is refused as typed and as picked; the name stays empty.
    con().execute(QStringLiteral("INSERT INTO NAMES (USERNAME, DISPLAYNM, ACLEVEL, InActive) VALUES ('OLDHAND', 'Old Hand', '1', TRUE)"));
    prompts->addAnswers({QStringLiteral("ok")});
    form.dbeUser->setText(QStringLiteral("oldhand"));
    emit form.dbeUser->editingFinished();
    EXPECT_TRUE(shown(5386));
    EXPECT_TRUE(form.dbeUser->text().isEmpty());
    // The user pick offers active users only; a picked one is checked as typed.
    prompts->clearRecords();
    // The records were cleared just before because 5386 is still among them from the typed name,
    // and the check below would find it.
    prompts->addAnswers({QStringLiteral("pick ADMIN")});
    form.PickFor(form.dbeUser);
    EXPECT_EQ(form.dbeUser->text(), QStringLiteral("ADMIN"));
    EXPECT_FALSE(shown(5386));
    // Going back to the list is what saves the new reservation; no save action is called.
    form.pgcPages->setCurrentIndex(0);
    EXPECT_FALSE(form.Editing());
    EXPECT_EQ(form.grdList->rowCount(), 2);
    EXPECT_DOUBLE_EQ(reserved(), 10.0);
    // No to the delete question: the row and the total stay.
    prompts->addAnswers({QStringLiteral("no")});
    form.actDelete();
    EXPECT_EQ(rows(), 2);
    EXPECT_DOUBLE_EQ(reserved(), 10.0);
    prompts->addAnswers({QStringLiteral("yes")});
    // Both reservations are for 5, so the remaining total is 5 whichever one is in this row.
    form.grdList->setCurrentCell(0, 0);
    form.actDelete();
    EXPECT_EQ(rows(), 1);
    EXPECT_DOUBLE_EQ(reserved(), 5.0);
    (void)no;
}

TEST_F(Reservations, TwoWorkstationsCannotReserveTheSameLastUnits)
{
    // Held: this workstation's unit has reserved the last 5; the other
    // waits for it and then is refused.
    {
        start(10, 5);
        // A separate process with its own connection, so the wait happens between two real users
        // of the database.
        QProcess racer;
        test::startRacer(racer, QStringLiteral("zarn_ipreserve_racer"), {ds.path(), QStringLiteral("R-ASPEN-01"), QStringLiteral("5")});
        {
            // Keeps the reservation below uncommitted while the other process tries to save.
            db::Transaction tx(con());
            EXPECT_EQ(reserve(5), 0);
            racer.write("go\n");
            // Sends the line out now; the racer does nothing until it has read it.
            racer.waitForBytesWritten(10000);
            // Must come before the commit, as there is nothing to wait for afterwards.
            test::expectWaitingFor(racer, con());
            tx.commit();
        }
        // Had the racer not waited, it could have counted 5 free and saved as well. After the
        // commit it finds 10 of 10 reserved.
        EXPECT_EQ(test::lastWord(racer), QStringLiteral("refused 6304"));
        EXPECT_DOUBLE_EQ(reserved(), 10.0);
        EXPECT_EQ(rows(), 2);
    }
    // Raced: one saves, the other is refused.
    for (int round = 0; round < test::raceRounds(2); ++round) {
        // Each round begins again from one reservation of 5 with 5 free, as the round before used
        // up the stock.
        start(10, 5);
        const QStringList args{ds.path(), QStringLiteral("R-ASPEN-01"), QStringLiteral("5")};
        const QStringList said = test::race({{QStringLiteral("zarn_ipreserve_racer"), args}, {QStringLiteral("zarn_ipreserve_racer"), args}});
        // Either process may win, so the answers are counted and not matched to a process.
        EXPECT_EQ(said.count(QStringLiteral("saved")), 1) << said.join(QStringLiteral(" / ")).toStdString();
        EXPECT_EQ(said.count(QStringLiteral("refused 6304")), 1) << said.join(QStringLiteral(" / ")).toStdString();
        EXPECT_DOUBLE_EQ(reserved(), 10.0);
        // The reservation made by start() and the winner's; the loser must leave no row behind.
        EXPECT_EQ(rows(), 2);
    }
}

} // namespace
} // namespace zarn::iptest

// Late charges: who is charged how much, what the batch holds, that it is
// written whole or not at all, and the dialog as its user sees it.

#include "zarn/ar/LateCharges.h"

#include "zarn/base/TblSys.h"
#include "zarn/db/Errors.h"
#include "zarn/test/ShopDataset.h"
#include "zarn/ui/Prompt.h"

#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace zarn::ar::latetest {
namespace {

QString s(const char *t) { return QString::fromLatin1(t); }
// Takes only literals that parse as an amount, since the result is dereferenced without a test.
db::Money m(const char *t) { return *db::Money::parse(QString::fromLatin1(t)); }

// Gives each test a fresh dataset in which only two customers, `first` and `second`, can be
// charged late fees.
class LateCharges : public ::testing::Test {
protected:
    LateCharges() : dm(TdmSys::Create(made.path()))
    {
        // Unmarks the customers that come with the dataset, so that the charges and totals below
        // depend only on the two inserted here.
        con().execute(s("UPDATE CUST SET LATE = FALSE"));
        // A fee of 2 percent with a minimum of 5.00; the amounts expected in the tests follow from
        // these.
        con().execute(s("UPDATE Sys SET ARLATEFEE = 2, LATEFEEMIN = 5"));
        con().execute(s("INSERT INTO TERMS ([DESC], [DEFAULT], Mode, Day) VALUES ('Late 31 test', FALSE, 1, 31)"));
        for (const QString &id : {first, second})
            con().execute(s("INSERT INTO CUST (ID, COMPANY, InActive, BUSRES, LATE, ENTITY, TERMS) VALUES "
                            "(:I, 'Late payer', FALSE, TRUE, TRUE, '01', 'Late 31 test')"),
                          {{s("I"), id}});
    }
    db::Connection &con() { return *dm->MainCon(); }

    // Adds an open item to AR with balance and amount equal. `dueDays` counts from today: -1 was
    // due yesterday, 0 is due today.
    void item(const QString &id, const char *type, const char *bal, int dueDays)
    {
        // The braced list is evaluated from left to right, so `++refs` in the reference comes
        // before the plain `refs` in the invoice number and both carry the same count.
        con().execute(s("INSERT INTO AR (ID, REFERENCE, INVNO, [DATE], [DESC], BAL, AMT, [TYPE], Due) "
                        "VALUES (:I, :R, :N, :D, 'Owed', :B, :B, :T, :U)"),
                      {{s("I"), id},
                       {s("R"), s("L%1").arg(++refs, 5, 10, QLatin1Char('0'))},
                       {s("N"), s("L%1").arg(refs).rightJustified(8)},
                       {s("D"), today.addDays(-60)},
                       {s("B"), QVariant::fromValue(m(bal))},
                       {s("T"), s(type)},
                       {s("U"), today.addDays(dueDays)}});
    }
    void reset()
    {
        // Lines and headers are found through the LC rows of ARBATCH, so those rows have to be
        // deleted last.
        con().execute(s("DELETE FROM AR WHERE ID IN (:A, :B)"), {{s("A"), first}, {s("B"), second}});
        con().execute(s("DELETE FROM ARBTCHDT WHERE BATCH IN (SELECT BATCH FROM ARBATCH WHERE [TYPE] = 'LC')"));
        con().execute(s("DELETE FROM BATCHTTL WHERE BATCH IN (SELECT BATCH FROM ARBATCH WHERE [TYPE] = 'LC')"));
        con().execute(s("DELETE FROM ARBATCH WHERE [TYPE] = 'LC'"));
    }
    // The amount charged to one customer, read from the stored batch.
    QVariant charged(const QString &batch, const QString &id)
    {
        return con().scalar(s("SELECT AMT FROM ARBATCH WHERE BATCH = :B AND ID = :I"), {{s("B"), batch}, {s("I"), id}});
    }

    test::ShopDataset made{test::ShopDataset::Kind::Shop};
    std::unique_ptr<TdmSys> dm;
    const QString first = s("  9921"), second = s("  9922");
    // Read once for each test, so that the due dates and the charge date passed on agree.
    const QDate today = QDate::currentDate();
    // Not set back by reset(), so references stay unique through all the cases of a test.
    int refs = 0;
};

TEST_F(LateCharges, ACustomerIsChargedTheFeeOnWhatIsOverdueLessCreditsWhenItReachesTheMinimum)
{
    // In the example 300.00 + 200.00 overdue less 100.00 credit is 400.00, and 2 percent of that
    // is 8.00. A minimum of 8.00 still charges and 10.00 does not, so the minimum itself counts as
    // reached. Credits of 500.00 leave nothing overdue, and then a minimum of 0.00 must not
    // produce a charge of zero.
    const struct {
        const char *name;
        const char *minimum;
        int dueDays;       // of the two invoices 300.00 and 200.00
        const char *credit; // unapplied, or none
        bool late;
        const char *charge; // none when nullptr
    } cases[] = {
        {"the example", "5.00", -1, "100.00", true, "8.00"},
        {"minimum above the charge", "10.00", -1, "100.00", true, nullptr},
        {"minimum equal to the charge", "8.00", -1, "100.00", true, "8.00"},
        {"due today is not overdue", "5.00", 0, nullptr, true, nullptr},
        {"not marked LATE", "5.00", -1, nullptr, false, nullptr},
        {"minimum 0, credits equal to the overdue", "0.00", -1, "500.00", true, nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Removes the items and batches of the previous row, which would otherwise add to what is
        // overdue.
        reset();
        con().execute(s("UPDATE Sys SET LATEFEEMIN = :M"), {{s("M"), QVariant::fromValue(m(c.minimum))}});
        con().execute(s("UPDATE CUST SET LATE = :L WHERE ID = :I"), {{s("L"), c.late}, {s("I"), first}});
        item(first, "IN", "300.00", c.dueDays);
        item(first, "IN", "200.00", c.dueDays);
        if (c.credit)
            item(first, "UN", c.credit, 0);
        // When nobody is charged the result is an empty batch number, which the cases without a
        // charge rely on.
        const QString batch = GenerateLateCharges(*dm, s("ADMIN"), today);
        if (!c.charge) {
            EXPECT_TRUE(batch.isEmpty()) << "nobody qualifies: no batch";
            continue;
        }
        ASSERT_FALSE(batch.isEmpty());
        EXPECT_EQ(charged(batch, first).toDouble(), m(c.charge).toDouble());
    }
}

TEST_F(LateCharges, TwoCustomersGiveOneBatchOfTwoDocumentsEachWithItsLateAccountLine)
{
    item(first, "IN", "300.00", -1);
    item(first, "IN", "200.00", -1);
    item(first, "UN", "100.00", 0);
    // An earlier late charge that is overdue is charged like an invoice: 2 percent of 250.00 is
    // 5.00, just the minimum. With 8.00 for the first customer the batch comes to 13.00.
    item(second, "LC", "250.00", -5);
    const QString batch = GenerateLateCharges(*dm, s("ADMIN"), today);
    ASSERT_FALSE(batch.isEmpty());
    EXPECT_EQ(con().scalar(s("SELECT COUNT(*) FROM ARBATCH WHERE BATCH = :B"), {{s("B"), batch}}).toInt(), 2);
    for (const char *column : {"TOTAL", "DEBITS", "CREDITS"})
        EXPECT_EQ(con().scalar(s("SELECT %1 FROM BATCHTTL WHERE BATCH = :B").arg(QLatin1String(column)), {{s("B"), batch}}).toDouble(),
                  13.0)
            << column;
    // Ordered by ListOrder, so the row read below is the document of the first customer, with its
    // line joined on.
    db::Query doc(dm->MainCon(), s("SELECT A.REFERENCE, A.INVNO, A.[TYPE], A.Due, A.BAL, D.ACCT, D.TAXCODE, D.AMOUNT, D.SOURCE "
                                   "FROM ARBATCH A INNER JOIN ARBTCHDT D ON D.REFERENCE = A.REFERENCE "
                                   "WHERE A.BATCH = :B ORDER BY A.ListOrder"));
    doc.setParam(s("B"), batch);
    doc.open();
    ASSERT_FALSE(doc.isEmpty());
    // The invoice number is LC followed by the reference, right-aligned in eight characters.
    EXPECT_EQ(doc[s("INVNO")].asString(), (s("LC") + doc[s("REFERENCE")].asString().trimmed()).rightJustified(8));
    EXPECT_EQ(doc[s("TYPE")].asString(), s("LC"));
    EXPECT_EQ(doc[s("ACCT")].asString(), dm->Sys()[s("LATEACCT")].asString());
    EXPECT_EQ(doc[s("TAXCODE")].asString().trimmed(), dm->ZeroGSTCode());
    EXPECT_EQ(doc[s("AMOUNT")].asMoney(), m("8.00"));
    EXPECT_EQ(doc[s("BAL")].asMoney(), m("8.00"));
    // Day 31 of the next month, cut to the length of that month.
    const QDate next = QDate(today.year(), today.month(), 1).addMonths(1);
    EXPECT_EQ(doc[s("Due")].asDate(), QDate(next.year(), next.month(), next.daysInMonth())) << "mode 1 day 31 terms";
}

TEST_F(LateCharges, AFailureBeforeTheCommitLeavesNoPartOfABatch)
{
    item(first, "IN", "300.00", -1);
    item(second, "IN", "300.00", -1);
    const int before = con().scalar(s("SELECT COUNT(*) FROM BATCHTTL")).toInt();
    // The callback throws after the work for both customers and before the commit, so the counts
    // below must be back where they were.
    EXPECT_THROW(GenerateLateCharges(*dm, s("ADMIN"), today, [] { throw db::DbError(s("stopped")); }), db::DbError);
    EXPECT_EQ(con().scalar(s("SELECT COUNT(*) FROM BATCHTTL")).toInt(), before);
    EXPECT_EQ(con().scalar(s("SELECT COUNT(*) FROM ARBATCH WHERE ID IN (:A, :B)"), {{s("A"), first}, {s("B"), second}}).toInt(), 0);
}

TEST_F(LateCharges, TheDialogSaysWhatItDoesAndOkMakesTheBatch)
{
    // 2 percent of 500.00 gives the 10.00 expected at the end.
    item(first, "IN", "500.00", -1);
    TfrmLateChg form(*dm);
    form.show();
    // The window must be on screen before it is grabbed and clicked.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    QStringList texts;
    for (const QLabel *l : form.findChildren<QLabel *>())
        texts << l->text();
    EXPECT_TRUE(texts.contains(s("This will create a batch of late charge transactions.")));
    // The picture goes to the folder named in the environment, or else to one under the temp
    // directory, which is created when needed.
    QString dir = qEnvironmentVariable("ZARN_SCREENSHOT_DIR");
    if (dir.isEmpty())
        dir = QDir::temp().filePath(s("zarn-ar-invoice-screens"));
    QDir().mkpath(dir);
    EXPECT_TRUE(form.grab().save(QDir(dir).filePath(s("late-charges.png"))));
    // The button is looked up by its object name, so renaming it in the dialog breaks this step.
    QTest::mouseClick(form.findChild<QPushButton *>(s("bbnOK")), Qt::LeftButton);
    // The dialog keeps the number of the batch it made, and the charge is then checked in the
    // database by that number.
    ASSERT_FALSE(form.Generated().isEmpty());
    EXPECT_EQ(charged(form.Generated(), first).toDouble(), 10.0);
    EXPECT_EQ(form.result(), int(QDialog::Accepted));
}

} // namespace
} // namespace zarn::ar::latetest

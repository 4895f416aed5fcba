// The GL adjustment: the rows of one entry, the tax split, the refusals
// checked before anything is written, and one unit of work.

#include "GLFixture.h"

#include "zarn/common/Messages.h"
#include "zarn/db/Query.h"
#include "zarn/gl/GLAdjust.h"
#include "zarn/gl/GLText.h"
#include "zarn/test/AccountSumsFollowGL.h"

#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QLocale>
#include <QSqlQuery>

using namespace zarn;
using gltest::GLFixture;
using db::Money;

namespace {

using gl::rs;
using gltest::m;

class GLAdjust : public GLFixture {
protected:
    void SetUp() override
    {
        cash = scalar(rs("SELECT CSHACCT FROM Sys")).toString();
        offset = cash.left(cash.size() - 4) + rs("6000");
        taxIn = scalar(rs("SELECT FEDTXACCTI FROM Sys")).toString();
        period = glPeriod();
        con().execute(rs("DELETE FROM GSTRates WHERE ID IN ('T15', 'T0')"));
        con().execute(rs("INSERT INTO GSTRates (ID, TAXDESC, RATE) VALUES ('T15', 'Test 15', 15), ('T0', 'Test zero', 0)"));
    }

    gl::TGLAdjustment entry(const char *amount, bool withdrawal, const char *code)
    {
        gl::TGLAdjustment a;
        a.cashAcct = cash;
        a.desc = rs("Bank fees");
        a.acct2 = offset;
        a.desc2 = rs("Fees charged");
        if (amount)
            a.amount = m(amount);
        a.withdrawal = withdrawal;
        a.taxCode = rs(code);
        a.dateText = QLocale().toString(QDate::currentDate(), QLocale::ShortFormat);
        a.period = period;
        return a;
    }

    // The batch's rows as "ACCT Dr|Cr amount CODE", in the order written.
    QStringList rows(const QString &batch)
    {
        QStringList out;
        db::Query q(dm->MainCon(), rs("SELECT ACCT, DEBIT, CREDIT, TAXCODE, PERIOD, SOURCE FROM GL WHERE BATCH = :B "
                                      "ORDER BY REF"));
        q.setParam(rs("B"), batch);
        q.open();
        for (; !q.eof(); q.next()) {
            const Money d = q[rs("DEBIT")].asMoney(), c = q[rs("CREDIT")].asMoney();
            QString acct = q[rs("ACCT")].asString();
            acct = acct == cash ? rs("cash") : acct == offset ? rs("offset") : acct == taxIn ? rs("taxin") : acct;
            out << (acct + (d.isZero() ? rs(" Cr ") + c.toString() : rs(" Dr ") + d.toString()) + QLatin1Char(' ') +
                    q[rs("TAXCODE")].asString())
                       .trimmed();
            EXPECT_EQ(q[rs("PERIOD")].asString(), period);
            EXPECT_EQ(q[rs("SOURCE")].asString(), rs("GL"));
        }
        return out;
    }

    QString cash, offset, taxIn, period;
};

TEST_F(GLAdjust, AnEntryWritesItsRowsRegisterAndTaxTotals)
{
    struct Case {
        const char *amount;
        bool withdrawal;
        const char *code;
        QStringList rows;
        const char *taxDebit, *taxCredit; // nullptr: no TaxSummary row
        // The tax posted, on the side the row's amount is written ("-": none).
        const char *postedDebit, *postedCredit;
    } cases[] = {
        {"115.00", true, "T15", {rs("cash Cr 115.00"), rs("taxin Dr 15.00 T15"), rs("offset Dr 100.00 T15")}, "115.00", "0.00",
         "15.00", "-"},
        {"100.00", false, "", {rs("cash Dr 100.00"), rs("offset Cr 100.00")}, nullptr, nullptr, nullptr, nullptr},
        {"50.00", false, "T0", {rs("cash Dr 50.00"), rs("offset Cr 50.00 T0")}, "0.00", "50.00", "-", "0.00"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.amount);
        // The trial balance reads the prepared sums: the rows move them.
        test::TAccountSumsFollowGL sums(con(), period);
        const QString batch = gl::WriteGLAdjustment(dm->MainCon(), entry(c.amount, c.withdrawal, c.code), rs("ADMIN"));
        EXPECT_EQ(rows(batch), c.rows);
        EXPECT_EQ(sums.Check().size(), c.rows.size());
        const QVariantList reg = con().row(rs("SELECT TOTAL, \"DESC\" FROM PstdGLBatch WHERE BATCH = :B"), {{rs("B"), batch}});
        ASSERT_EQ(reg.size(), 2);
        EXPECT_EQ(Money::fromDouble(reg[0].toDouble()), m(c.amount));
        EXPECT_EQ(reg[1].toString(), rs("GL Adjustment"));
        const QVariantList tax =
            con().row(rs("SELECT DEBIT, CREDIT, TAXDEBIT, TAXCREDIT FROM TaxSummary WHERE BATCH = :B"), {{rs("B"), batch}});
        if (!c.taxDebit) {
            EXPECT_TRUE(tax.isEmpty());
            continue;
        }
        ASSERT_EQ(tax.size(), 4);
        EXPECT_EQ(Money::fromDouble(tax[0].toDouble()), m(c.taxDebit));
        EXPECT_EQ(Money::fromDouble(tax[1].toDouble()), m(c.taxCredit));
        const auto posted = [](const QVariant &v) { return v.isNull() ? rs("-") : Money::fromDouble(v.toDouble()).toString(2); };
        EXPECT_EQ(posted(tax[2]), QLatin1String(c.postedDebit));
        EXPECT_EQ(posted(tax[3]), QLatin1String(c.postedCredit));
    }
}

TEST_F(GLAdjust, RefusalsComeFirstAndWriteNothing)
{
    const int before = scalar(rs("SELECT COUNT(*) FROM GL")).toInt();
    QString text;
    gl::TGLAdjustment empty;
    empty.cashAcct = cash;
    empty.period = period;
    empty.dateText = entry("1", false, "").dateText;
    EXPECT_EQ(refused([&] { gl::WriteGLAdjustment(dm->MainCon(), empty, rs("ADMIN")); }, &text), 6009);
    EXPECT_TRUE(text.endsWith(LoadZarnResString(6) + QLatin1Char('.'))) << text.toStdString();

    con().execute(rs("UPDATE PERIODS SET CLOSED = 'Y' WHERE PERIOD = :P"), {{rs("P"), period}});
    EXPECT_EQ(refused([&] { gl::WriteGLAdjustment(dm->MainCon(), entry("10.00", false, ""), rs("ADMIN")); }), 6120);
    con().execute(rs("UPDATE PERIODS SET CLOSED = 'N' WHERE PERIOD = :P"), {{rs("P"), period}});

    gl::TGLAdjustment unknown = entry("10.00", false, "");
    unknown.period = rs("0000");
    EXPECT_EQ(refused([&] { gl::WriteGLAdjustment(dm->MainCon(), unknown, rs("ADMIN")); }), 6006);
    gl::TGLAdjustment badDate = entry("10.00", false, "");
    badDate.dateText = rs("31 Febtember");
    EXPECT_EQ(refused([&] { gl::WriteGLAdjustment(dm->MainCon(), badDate, rs("ADMIN")); }), 6023);
    EXPECT_EQ(scalar(rs("SELECT COUNT(*) FROM GL")).toInt(), before);
}

TEST_F(GLAdjust, AFailureAfterTheFirstRowLeavesNoRow)
{
    const int before = scalar(rs("SELECT COUNT(*) FROM GL")).toInt();
    if (con().backend() == db::Backend::SQLite) {
        QSqlQuery q = con().execDirect(
            rs("CREATE TRIGGER pstd_fail BEFORE INSERT ON PstdGLBatch BEGIN SELECT RAISE(ABORT, 'refused'); END"),
            rs("test"));
    } else {
        QSqlQuery f = con().execDirect(rs("CREATE FUNCTION pstd_fail() RETURNS trigger AS $f$ BEGIN RAISE EXCEPTION "
                                          "'refused'; END $f$ LANGUAGE plpgsql"),
                                       rs("test"));
        QSqlQuery t = con().execDirect(
            rs("CREATE TRIGGER pstd_fail BEFORE INSERT ON pstdglbatch FOR EACH ROW EXECUTE FUNCTION pstd_fail()"),
            rs("test"));
    }
    EXPECT_THROW(gl::WriteGLAdjustment(dm->MainCon(), entry("115.00", true, "T15"), rs("ADMIN")), std::exception);
    EXPECT_EQ(scalar(rs("SELECT COUNT(*) FROM GL")).toInt(), before);
}

} // namespace

namespace {

TEST_F(GLAdjust, TheDialogsEntryIsWhatItsControlsShow)
{
    gl::TfrmGLAdjust d(dm->MainCon(), cash, rs("ADMIN"));
    d.dbeDesc->setText(rs("Bank fees"));
    emit d.dbeDesc->editingFinished();
    d.dbeAmount->setText(rs("1,115.00"));
    d.cbDC->setCurrentIndex(1);
    d.cmbGST->setCurrentIndex(d.cmbGST->findData(rs("T15")));
    d.dbeAcct2->setText(offset);
    const gl::TGLAdjustment a = d.Entry();
    EXPECT_EQ(a.desc2, rs("Bank fees"));
    EXPECT_EQ(a.amount, m("1115.00"));
    EXPECT_TRUE(a.withdrawal);
    EXPECT_EQ(a.taxCode, rs("T15"));
    EXPECT_EQ(a.period, period);
    const QString dir = qEnvironmentVariable("ZARN_SCREENSHOT_DIR", QDir::temp().filePath(rs("zarn-gl-screens")));
    QDir().mkpath(dir);
    d.show();
    EXPECT_TRUE(d.grab().save(QDir(dir).filePath(rs("gl-adjustment.png"))));
}

} // namespace

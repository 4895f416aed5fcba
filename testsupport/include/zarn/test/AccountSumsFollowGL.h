#pragma once
// The accounts' prepared sums against the GL, around an operation that
// writes GL rows: the period is prepared first, as the General Ledger
// program prepares it, so the chart's current sums (Acct) and the period's
// snapshot (GLHist) hold what the GL holds; after the operation, every
// account that one of its rows names must still show, debit and credit
// apart, the sums of its GL rows in the period.

#include "zarn/db/Connection.h"
#include "zarn/db/Money.h"
#include "zarn/db/Query.h"
#include "zarn/db/Schema.h"

#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

namespace zarn::test {

class TAccountSumsFollowGL {
public:
    TAccountSumsFollowGL(db::Connection &con, QString period) : con_(con), period_(std::move(period))
    {
        con_.execute(QStringLiteral("EXECUTE PROCEDURE GLFinPrep(:Start, :End, :ProgressID)"),
                     {{QStringLiteral("Start"), period_}, {QStringLiteral("End"), period_}, {QStringLiteral("ProgressID"), 0}});
        // By record number: a test's own rows may carry any reference.
        lastRow_ = con_.scalar(QStringLiteral("SELECT COALESCE(MAX(%1), 0) FROM GL").arg(QLatin1String(db::RecNoColumn)))
                       .toLongLong();
    }

    // The accounts the operation's rows in the period name, each checked.
    QStringList Check()
    {
        QStringList accounts;
        db::Query q(con_.shared_from_this(), QStringLiteral("SELECT DISTINCT ACCT FROM GL WHERE %1 > :R AND PERIOD = :P")
                                                 .arg(QLatin1String(db::RecNoColumn)));
        q.setParam(QStringLiteral("R"), lastRow_);
        q.setParam(QStringLiteral("P"), period_);
        q.open();
        for (; !q.eof(); q.next())
            accounts << q[QStringLiteral("ACCT")].asString();
        q.close();
        for (const QString &acct : accounts) {
            SCOPED_TRACE(acct.toStdString());
            const db::Params p{{QStringLiteral("A"), acct}, {QStringLiteral("P"), period_}};
            const QVariantList gl = con_.row(
                QStringLiteral("SELECT COALESCE(SUM(DEBIT), 0), COALESCE(SUM(CREDIT), 0) FROM GL WHERE ACCT = :A AND PERIOD = :P"), p);
            const QVariantList chart =
                con_.row(QStringLiteral("SELECT COALESCE(CURDR, 0), COALESCE(CURCR, 0) FROM ACCT WHERE ACCT = :A"), p);
            const QVariantList hist = con_.row(
                QStringLiteral("SELECT COALESCE(CURDR, 0), COALESCE(CURCR, 0) FROM GLHist WHERE ACCT = :A AND PERIOD = :P"), p);
            EXPECT_EQ(chart.size(), 2) << "in the chart";
            EXPECT_EQ(hist.size(), 2) << "in the period's snapshot";
            for (int side = 0; side < 2 && chart.size() == 2 && hist.size() == 2; ++side) {
                SCOPED_TRACE(side == 0 ? "debits" : "credits");
                EXPECT_EQ(money(chart[side]), money(gl[side])) << "the chart's sums";
                EXPECT_EQ(money(hist[side]), money(gl[side])) << "the snapshot";
            }
        }
        return accounts;
    }

private:
    static db::Money money(const QVariant &v) { return db::Money::fromDouble(v.toDouble()).rounded(2); }

    db::Connection &con_;
    QString period_;
    qint64 lastRow_ = 0;
};

} // namespace zarn::test

#pragma once
// A first-start dataset for the server procedures, with the rows each test
// needs written by plain statements and the procedures called as a program
// calls them: by EXECUTE PROCEDURE on its connection.

#include "zarn/db/Connection.h"
#include "zarn/db/Money.h"
#include "zarn/test/ShopDataset.h"

#include <QDate>
#include <gtest/gtest.h>

namespace zarn::aep::test {

// The aged period and the two before it.
inline const QDate kCurrentStart(2026, 3, 1);
inline const QDate kCurrentEnd(2026, 3, 31);
inline const QDate kOver30Start(2026, 2, 1);
inline const QDate kOver60Start(2026, 1, 1);

inline db::Money m(double v) { return db::Money::fromDouble(v); }

class ServerProcsTest : public ::testing::Test {
protected:
    void SetUp() override { con = ds.connect(); }

    QVariant scalar(const QString &sql, const db::Params &p = {}) { return con->scalar(sql, p); }
    int count(const QString &sql, const db::Params &p = {}) { return scalar(sql, p).toInt(); }
    db::Money money(const QString &sql, const db::Params &p = {});

    void customer(const QString &id, const QString &company = QStringLiteral("Test Co"), bool business = true,
                  const QString &title = {}, const QString &first = {});
    void vendor(const QString &id);
    // One receivables row; `bal` defaults to the amount.
    void ar(const QString &id, const QString &ref, const QString &invNo, const QDate &date, const QString &type, double amt,
            const QString &desc = QStringLiteral("Item"), const QString &oedt = {}, double bal = -1);
    // One payables row of a vendor (or, with `custId`, a customer's).
    void ap(const QString &id, const QString &ref, const QString &invNo, const QDate &date, const QString &type, double amt,
            const QString &desc = QStringLiteral("Item"), const QString &custId = {});

    // Runs the receivables aging over the fixed period.
    int ageReceivables(bool fromHistory = false, const QString &period = {}, const QVariant &progress = 0);
    int agePayables(bool customers, const QVariant &progress = 0);
    // From here on the database itself refuses every delete from `table`
    // with the text "deletes refused".
    void refuseDeletes(const QString &table) { refuse("DELETE", table); }
    // The same for `write` ("INSERT", "DELETE"): "inserts refused" and so on.
    void refuse(const char *write, const QString &table);

    zarn::test::ShopDataset ds{zarn::test::ShopDataset::Kind::FirstStart};
    db::ConnectionPtr con;
};

} // namespace zarn::aep::test

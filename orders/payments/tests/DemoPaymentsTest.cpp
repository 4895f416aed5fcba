// The demo shop's posted invoice written into the receivables ledger when
// the ledger lacks it: every column of the row it adds.

#include "zarn/base/TblSys.h"
#include "zarn/db/Query.h"
#include "zarn/orders/DemoPayments.h"
#include "zarn/test/RowText.h"
#include "zarn/test/ShopDataset.h"

#include <gtest/gtest.h>

using namespace zarn;

namespace {

QString t(const char *s) { return QString::fromLatin1(s); }

TEST(DemoPayments, APostedInvoiceMissingFromTheLedgerIsWrittenAsAnOpenInvoice)
{
    test::ShopDataset made;
    auto sys = TdmSys::Create(made.path());
    db::Connection &con = *sys->MainCon();
    // The invoice of a named entity, so the row is seen to carry it.
    con.execute(t("UPDATE OE SET ENTITY = 'E001' WHERE [TYPE] = 'I' AND POSTED = TRUE"));
    db::Query inv(sys->MainCon(), t("SELECT TOP 1 ID, NUMBER, SUBTOTAL, FEDTAX, ENTITY, [DATE] FROM OE "
                                    "WHERE [TYPE] = 'I' AND POSTED = TRUE ORDER BY NUMBER"));
    inv.open();
    ASSERT_FALSE(inv.isEmpty());
    const QString number = inv[t("NUMBER")].asString();
    const QString total = (inv[t("SUBTOTAL")].asMoney() + inv[t("FEDTAX")].asMoney()).toString();
    // Without this row AddDemoPayments has to write the invoice into AR itself. PAYOPSDET rows
    // carry the TYPE of a PAYOPS row, so they are emptied before it.
    con.execute(t("DELETE FROM AR WHERE INVNO = :N"), {{t("N"), number}});
    con.execute(t("DELETE FROM PAYOPSDET"));
    con.execute(t("DELETE FROM PAYOPS"));
    // Reads the stored balance afresh at each call, for the customer of the record `inv` stands
    // on. The scalar passes through a double, so it is rounded to the cent before exact amounts
    // are compared.
    const auto balance = [&] {
        return db::Money::fromDouble(
                   con.scalar(t("SELECT COALESCE(BALANCE, 0) FROM CustBal WHERE CUSTID = :I"), {{t("I"), inv[t("ID")].asString()}})
                       .toDouble())
            .rounded(2);
    };
    // Taken after the deletes and before the call, so the difference at the end is what
    // AddDemoPayments added.
    const db::Money owedBefore = balance();
    const QDate today = QDate::currentDate();
    orders::AddDemoPayments(*sys, today);

    db::Query q(sys->MainCon(), t("SELECT * FROM AR WHERE INVNO = :N"));
    q.setParam(t("N"), number);
    const QStringList rows = test::RowTexts(q, {"ID", "INVNO", "DATE", "DESC", "BAL", "AMT", "TYPE", "OEDT", "BATCH",
                                                "ENTITY", "UNAPPLAMT", "Due"});
    ASSERT_EQ(rows.size(), 1);
    q.first();
    // The reference is checked for its shape alone: six characters, not all blank. It is therefore
    // left out of the column list above.
    EXPECT_EQ(q[t("REFERENCE")].asString().size(), 6);
    EXPECT_FALSE(q[t("REFERENCE")].asString().trimmed().isEmpty());
    // Same order as the columns asked for above. BAL and AMT are both the full total, and Due
    // counts twenty days from `today`, not from the invoice's own date. INVNO keeps its padding
    // while the description has it trimmed.
    const QStringList expected{t("'%1'").arg(inv[t("ID")].asString()), t("'%1'").arg(number),
                               inv[t("DATE")].asDate().toString(Qt::ISODate), t("'Invoice %1'").arg(number.trimmed()),
                               total, total, t("'IN'"), t("'I'"), t("-"), t("'E001'"), t("-"),
                               today.addDays(20).toString(Qt::ISODate)};
    EXPECT_EQ(rows.front(), expected.join(QLatin1Char('|')));
    // Owed in the customer's balance as well.
    EXPECT_EQ(balance(), owedBefore + *db::Money::parse(total));
}

} // namespace

// What the dataset command makes and mends of the order documents: the demo
// shop's terms, finance rates and template table, and an upgrade that puts
// in order the lines of documents copied without a line order.

#include "DatasetCommand.h"

#include "zarn/db/Connection.h"
#include "zarn/db/Query.h"
#include "zarn/test/ShopDataset.h"

#include <gtest/gtest.h>

using namespace zarn;
using zarn::test::ShopDataset;

namespace {

QVariantList column(db::Connection &con, const QString &sql, const db::Params &p)
{
    db::Query q(con.shared_from_this(), sql);
    for (auto it = p.cbegin(); it != p.cend(); ++it)
        q.setParam(it.key(), it.value());
    QVariantList out;
    for (q.open(); !q.eof(); q.next())
        out << q.fields().front()->value();
    return out;
}

} // namespace

TEST(DocumentRows, TheDemoShopHasTermsFinanceRatesAndTheTemplateTable)
{
    const ShopDataset ds;
    auto con = ds.connect();
    EXPECT_TRUE(con->tableExists(QStringLiteral("InvTempD")));
    EXPECT_TRUE(con->tableExists(QStringLiteral("InvTempM")));
    EXPECT_EQ(con->scalar(QStringLiteral("SELECT COUNT(*) FROM TERMS WHERE [DESC] IN ('Cash on Completion', "
                                         "'20th of Following Month')"))
                  .toInt(),
              2);
    // Every customer's terms are in the table.
    EXPECT_EQ(con->scalar(QStringLiteral("SELECT COUNT(*) FROM CUST WHERE TERMS NOT IN (SELECT [DESC] FROM TERMS)")).toInt(), 0);
    EXPECT_GT(con->scalar(QStringLiteral("SELECT COUNT(*) FROM FinanceRates")).toInt(), 0);
    // A document bought on finance shows its finance amount.
    EXPECT_GT(con->scalar(QStringLiteral("SELECT COUNT(*) FROM OE O JOIN FinanceRates F ON F.[KEY] = O.FINANCE "
                                         "WHERE O.FINANCETOT > 0"))
                  .toInt(),
              0);
    // A completed invoice carries the note of its terms.
    EXPECT_GT(con->scalar(QStringLiteral("SELECT COUNT(*) FROM OE O JOIN OENOTE N ON N.NUMBER = O.NUMBER AND N.TYPE = O.TYPE "
                                         "JOIN TERMS T ON T.[DESC] = O.TERMS WHERE O.TYPE = 'I' AND O.COMPLETE = TRUE "
                                         "AND N.TERMS = T.LONGDESC"))
                  .toInt(),
              0);
}

TEST(DocumentRows, AnUpgradeNumbersTheLinesOfDocumentsThatHaveNoOrder)
{
    const ShopDataset ds;
    const QString path = ds.path();
    auto con = ds.connect();
    // The demo order with a kit, as an older copy left it: no line order,
    // and a line added afterwards numbered 1.
    const QString number =
        con->scalar(QStringLiteral("SELECT MIN(Number) FROM OEDet WHERE Type = 'O' AND ParentRec IS NOT NULL")).toString();
    ASSERT_FALSE(number.isEmpty());
    const db::Params key{{QStringLiteral("N"), number}};
    const QVariantList top = column(*con, QStringLiteral("SELECT RecordNo FROM OEDet WHERE Number = :N AND Type = 'O' "
                                                         "AND ParentRec IS NULL ORDER BY RecordNo"),
                                    key);
    ASSERT_GE(top.size(), 2);
    con->execute(QStringLiteral("UPDATE OEDet SET ListOrder = NULL WHERE Number = :N AND Type = 'O'"), key);
    con->execute(QStringLiteral("UPDATE OEDet SET ListOrder = 1 WHERE Number = :N AND Type = 'O' AND RecordNo = :R"),
                 {{QStringLiteral("N"), number}, {QStringLiteral("R"), top.last()}});

    const QStringList changes = tools::upgradeDataset(path);
    EXPECT_TRUE(changes.contains(QStringLiteral("lines of 1 documents put in order"))) << changes.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(column(*con, QStringLiteral("SELECT RecordNo FROM OEDet WHERE Number = :N AND Type = 'O' AND ParentRec IS NULL "
                                          "ORDER BY ListOrder"),
                     key),
              top);
    EXPECT_EQ(column(*con, QStringLiteral("SELECT ListOrder FROM OEDet WHERE Number = :N AND Type = 'O' AND ParentRec IS NULL "
                                          "ORDER BY ListOrder"),
                     key)
                  .size(),
              top.size());
    EXPECT_EQ(con->scalar(QStringLiteral("SELECT COUNT(*) FROM OEDet C JOIN OEDet K ON K.Number = C.Number AND K.Type = C.Type "
                                         "AND K.RecordNo = C.ParentRec WHERE C.Number = :N AND C.Type = 'O' "
                                         "AND (C.ListOrder IS NULL OR C.ListOrder <> K.ListOrder)"),
                          key)
                  .toInt(),
              0);
    EXPECT_EQ(con->scalar(QStringLiteral("SELECT MAX(ListOrder) FROM OEDet WHERE Number = :N AND Type = 'O'"), key).toInt(),
              int(top.size()));
    // Once in order, a second upgrade leaves them alone.
    EXPECT_TRUE(tools::upgradeDataset(path).isEmpty());
}

// Every kit component of the demo shop stands at its kit line's place; one
// left without (a kit exploded before the explosion wrote it) is given it by
// an upgrade, its document's lines otherwise kept in their order.
TEST(DocumentRows, KitComponentsStandAtTheirKitsPlaceAndAnUpgradeGivesItToThoseWithout)
{
    const ShopDataset ds;
    const QString path = ds.path();
    auto con = ds.connect();
    const QString misplaced = QStringLiteral("SELECT COUNT(*) FROM OEDet C JOIN OEDet K ON K.Number = C.Number "
                                             "AND K.Type = C.Type AND K.RecordNo = C.ParentRec "
                                             "WHERE C.ListOrder IS NULL OR C.ListOrder <> K.ListOrder");
    ASSERT_GT(con->scalar(QStringLiteral("SELECT COUNT(*) FROM OEDet WHERE ParentRec IS NOT NULL")).toInt(), 0);
    EXPECT_EQ(con->scalar(misplaced).toInt(), 0);
    EXPECT_EQ(con->scalar(QStringLiteral("SELECT COUNT(*) FROM OEDet WHERE ListOrder IS NULL")).toInt(), 0);

    const QString number =
        con->scalar(QStringLiteral("SELECT MIN(Number) FROM OEDet WHERE Type = 'I' AND ParentRec IS NOT NULL")).toString();
    ASSERT_FALSE(number.isEmpty());
    const db::Params key{{QStringLiteral("N"), number}};
    const QString topSql = QStringLiteral("SELECT RecordNo FROM OEDet WHERE Number = :N AND Type = 'I' AND ParentRec IS NULL "
                                          "ORDER BY ListOrder, RecordNo");
    const QVariantList top = column(*con, topSql, key);
    con->execute(QStringLiteral("UPDATE OEDet SET ListOrder = NULL WHERE Number = :N AND Type = 'I' AND ParentRec IS NOT NULL"),
                 key);
    ASSERT_GT(con->scalar(misplaced).toInt(), 0);
    const QStringList changes = tools::upgradeDataset(path);
    EXPECT_TRUE(changes.contains(QStringLiteral("lines of 1 documents put in order"))) << changes.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(con->scalar(misplaced).toInt(), 0);
    EXPECT_EQ(column(*con, topSql, key), top);
    EXPECT_TRUE(tools::upgradeDataset(path).isEmpty());
}

#include "EngineFixture.h"

#include "DemoOEDocuments.h"
#include "DemoReportLib.h"

using namespace zarn;
using namespace zarn::orders;
using namespace zarn::orders::test;

// The demo shop's documents, opened in the data module as the editor opens
// them: each shows the totals its lines make.
TEST_F(EngineTest, TheDemoDocumentsShowTheTotalsOfTheirLines)
{
    makeModules();
    db::Query docs(sys->MainCon(), QStringLiteral("SELECT NUMBER, TYPE, SUBTOTAL, FEDTAX, COST FROM OE WHERE ID <> :B AND ID <> :P "
                                                  "ORDER BY TYPE, NUMBER"));
    docs.setParam(QStringLiteral("B"), cust("TBUS"));
    docs.setParam(QStringLiteral("P"), cust("TPRIV"));
    docs.open();
    QStringList kinds;
    for (docs.first(); !docs.eof(); docs.next()) {
        // Documents copied by the demo keep the totals the copy gave them; a
        // quote group's totals are its member quotes'.
        if (docs[QStringLiteral("SUBTOTAL")].asMoney().isZero() || docs[QStringLiteral("TYPE")].asString() == QLatin1String("G"))
            continue;
        // So does the report library's demo quote, 0.05 above its line.
        if (docs[QStringLiteral("TYPE")].asString() == QLatin1String("Q")
            && docs[QStringLiteral("NUMBER")].asString() == QLatin1String(tools::kDemoIntegrityQuote))
            continue;
        const QString type = docs[QStringLiteral("TYPE")].asString();
        kinds << type;
        editor.docType = GetDocType(type);
        ASSERT_TRUE(dm->OpenDocument(docs[QStringLiteral("NUMBER")].asString().trimmed(), editor.docType));
        SCOPED_TRACE(type.toStdString() + docs[QStringLiteral("NUMBER")].asString().toStdString());
        EXPECT_FALSE(dm->qryOEDet_.isEmpty());
        const Money stored = docs[QStringLiteral("SUBTOTAL")].asMoney();
        dm->EditHeader();
        dm->RecalcTotals();
        EXPECT_EQ(headerMoney("SUBTOTAL"), stored);
        EXPECT_EQ(headerMoney("FEDTAX"), docs[QStringLiteral("FEDTAX")].asMoney());
        EXPECT_EQ(headerMoney("COST"), docs[QStringLiteral("COST")].asMoney());
        dm->CancelHeader();
    }
    for (const char *kind : {"I", "O", "Q"})
        EXPECT_TRUE(kinds.contains(QLatin1String(kind))) << kind;
    EXPECT_GE(kinds.size(), 5);
    // The completed invoice took its stock from the layers, one item at two costs.
    // (The customer has later, unfinished invoices of other demo reports.)
    EXPECT_TRUE(scalar(QStringLiteral("SELECT COMPLETE FROM OE WHERE TYPE = 'I' AND ID = '  1006' ORDER BY NUMBER")).toBool());
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM IssuedStock S JOIN OE O ON O.NUMBER = S.Number AND O.TYPE = "
                                    "S.Type WHERE S.Type = 'I' AND O.ID = '  1006'")).toInt(), 3);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM OEDet D JOIN OE O ON O.NUMBER = D.Number AND O.TYPE = D.Type "
                                    "WHERE D.Type = 'I' AND O.ID = '  1006' AND O.COMPLETE = TRUE")).toInt(), 5);
    // The kit line's components were made with its installer.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM OEDet WHERE Type = 'O' AND ParentRec IS NOT NULL "
                                    "AND ParentVend IS NOT NULL")).toInt(), 2);
    // Every stock item's layers hold its stock, a unit out on loan as a sample still among them.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM ITEM I WHERE I.TYPE = 5 AND I.ONHAND > 0 AND ABS(I.ONHAND "
                                    "+ (SELECT COUNT(*) FROM SAMPLEIO S WHERE S.Item = I.ITEM AND S.DateReturn IS NULL) "
                                    "- (SELECT SUM(C.Qty) FROM ItemCost C WHERE C.Item = I.ITEM)) > 0.001"))
                  .toInt(),
              0);
}

// The maintenance moves as a new user meets them, in the real
// Administration program driven by a script: the demo's quote group copied
// to another customer, and one of the demo's lent samples moved; the copy
// moved on by the quote transfer and opened in Order Entry.

#include "zarn/test/ModuleProgramTest.h"

#include "zarn/base/StrUtil.h"
#include "zarn/db/Connection.h"

#include <gtest/gtest.h>

using namespace zarn;

namespace {

// Drives the Administration program by a script on the Shop dataset, whose demo documents the
// moves need, and judges the outcome by reading the tables through `con` and by the messages in
// the run's log.
class ADMaintMovesProgram : public test::ModuleProgramTest {
protected:
    ADMaintMovesProgram() : ModuleProgramTest(QStringLiteral("kvoad"), test::ShopDataset::Kind::Shop) {}
    int count(const QString &sql) { return con->scalar(sql).toInt(); }
    // "Copy Quotes": the builder's group 3 to customer 1002, Yes to 8139, OK to 5045.
    static QStringList CopyDemoGroupTo1002()
    {
        // The steps run in order and "type" names no edit, so each "focus" must come before its
        // "type". "yes" and "ok" answer the messages in the order they appear. Object names are
        // written as the program has them, mniMaintenaceCopyQuotes included; a corrected spelling
        // would not be found.
        return {QStringLiteral("do mniMaintenaceCopyQuotes"), QStringLiteral("focus dbeFrom"), QStringLiteral("type 1006"),
                QStringLiteral("focus dbeTo"), QStringLiteral("type 1002"), QStringLiteral("focus dbeInv"),
                QStringLiteral("type 3"), QStringLiteral("do bbnOK"), QStringLiteral("yes"), QStringLiteral("ok")};
    }
};

TEST_F(ADMaintMovesProgram, TheDemoQuoteGroupIsCopiedAndADemoSampleMovedAfterYesWithDoneEachTime)
{
    // Customer numbers are stored right-justified to six places, so 1002 is '  1002' in SQL,
    // although the script types it without the spaces. The count is taken first because the
    // customer may already have documents.
    const int before = count(QStringLiteral("SELECT COUNT(*) FROM OE WHERE ID = '  1002'"));
    const Run r = run({QStringLiteral("9"), QStringLiteral("ADMIN")}, issueTicket(),
                      CopyDemoGroupTo1002() + QStringList{
                          QStringLiteral("do mniMaintTransferSamples"),
                          QStringLiteral("focus dbedFrom"),
                          QStringLiteral("type 1007"),
                          QStringLiteral("focus dbedTo"),
                          QStringLiteral("type 1002"),
                          QStringLiteral("focus dbgSamples"),
                          QStringLiteral("key Space"),
                          QStringLiteral("do bbnOK"),
                          QStringLiteral("yes"),
                          QStringLiteral("ok"),
                          QStringLiteral("quit"),
                      });
    // Stops here on a failed run, since the counts below would then only repeat the failure; the
    // errors and the message log are printed to show the cause.
    ASSERT_EQ(r.exitCode, 0) << qPrintable(r.errors) << qPrintable(r.log.join(QLatin1Char('\n')));
    // Three new documents: the group itself, of type G, and its two quotes of type M, which the
    // next check counts as the group's members.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM OE WHERE ID = '  1002'")), before + 3);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM OEQuoteGrps WHERE CUSTOMER = '  1002' AND ParentType = 'G' "
                                   "AND QuoteType = 'M'")),
              2);
    // Space marked one row of the grid, so one sample changes customer and one stays with 1007.
    // Both counts are absolute and rest on the demo lending two samples to 1007 and none to 1002.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM SAMPLEIO WHERE ID = '  1002'")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM SAMPLEIO WHERE ID = '  1007'")), 1);
}

// The copied group is a group the quote transfer moves: copied from the
// builder to one customer, moved on to a third, and Order Entry finds and
// opens it among the third customer's documents.
TEST_F(ADMaintMovesProgram, ACopiedGroupMovedOnByTheQuoteTransferOpensInOrderEntryUnderTheThirdCustomer)
{
    // The third customer must be active in the demo; checked first, so that changed demo data
    // shows here and not as a puzzling stop in the script.
    ASSERT_FALSE(con->scalar(QStringLiteral("SELECT InActive FROM CUST WHERE ID = '  1003'")).toBool());
    // The copy takes the next quote numbers, the group first.
    const QString group = QString::number(con->scalar(QStringLiteral("SELECT OEQUOTE FROM Sys")).toInt());
    // The copy's delivery name: a household's first name and name, a business's name.
    const QVariantList to = con->row(QStringLiteral("SELECT FIRSTNAME, COMPANY, BUSRES FROM CUST WHERE ID = '  1002'"));
    // Guards the indexing of to[0] to to[2] below.
    ASSERT_EQ(to.size(), 3);
    // The outer trimmed() matters for a household without a first name: an empty text, a space and
    // "Example" give " Example", which must become "Example". A business uses COMPANY alone.
    const QString shipTo = to[2].toBool() ? to[1].toString().trimmed()
                                          : (to[0].toString().trimmed() + QLatin1Char(' ') + to[1].toString().trimmed()).trimmed();
    // Copy and transfer share one run. `group` was read from Sys before the copy, so typing it
    // into the transfer also proves that the copy took that number. Unlike the copy, the transfer
    // asks its first question before its edits can be filled, hence the early "yes".
    const Run moved = run({QStringLiteral("9"), QStringLiteral("ADMIN")}, issueTicket(),
                          CopyDemoGroupTo1002() + QStringList{
                              QStringLiteral("do OEQuoteTransfer1"),
                              QStringLiteral("yes"), // 8094: it cannot be undone
                              QStringLiteral("focus dbeFrom"),
                              QStringLiteral("type 1002"),
                              QStringLiteral("focus dbeTo"),
                              QStringLiteral("type 1003"),
                              QStringLiteral("focus dbeInv"),
                              QStringLiteral("type ") + group,
                              QStringLiteral("key Return"),
                              QStringLiteral("focus dbgOE"),
                              QStringLiteral("key Space"),
                              QStringLiteral("do btnOK"),
                              QStringLiteral("yes"), // 8095
                              QStringLiteral("ok"),  // 5045
                              QStringLiteral("quit"),
                          });
    ASSERT_EQ(moved.exitCode, 0) << qPrintable(moved.errors) << qPrintable(moved.log.join(QLatin1Char('\n')));
    // The message number is the second tab-separated field of a log line: section() counts from 0,
    // so 1, 1 picks "8139" out of "a", "8139", "b".
    QStringList said;
    for (const QString &l : moved.log)
        said << l.section(QLatin1Char('\t'), 1, 1);
    // The first two messages belong to the copy, the last three to the transfer. The whole list is
    // compared, so an unexpected extra message fails too.
    EXPECT_EQ(said, (QStringList{QStringLiteral("8139"), QStringLiteral("5045"), QStringLiteral("8094"), QStringLiteral("8095"),
                                 QStringLiteral("5045")}))
        << qPrintable(moved.log.join(QLatin1Char('\n')));
    // Document numbers are stored right-justified to eight places: "123" becomes five spaces and
    // "123". The unpadded text would match no row.
    const QString number = RightJustify(group, 8);
    EXPECT_EQ(con->scalar(QStringLiteral("SELECT ID FROM OE WHERE NUMBER = :N AND TYPE = 'G'"), {{QStringLiteral("N"), number}})
                  .toString(),
              QStringLiteral("  1003"));
    // Counts the two member quotes. The join takes number and type together, and both customer
    // columns are tested, so a transfer that changed only the document or only the group row would
    // not reach 2.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM OE O JOIN OEQuoteGrps G ON G.QUOTE = O.NUMBER AND O.TYPE = "
                                   "G.QuoteType WHERE G.PARENT = '") + number + QStringLiteral("' AND O.ID = '  1003' "
                                   "AND G.CUSTOMER = '  1003'")),
              2);
    // Nothing of the copy may stay with 1002. The comparison is one of texts, but the padding
    // makes it follow the numbers: a space sorts before a digit, so 99 comes before 100. Documents
    // older than the copy are left out by it.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM OE WHERE ID = '  1002' AND NUMBER >= '") + number +
                    QStringLiteral("' AND TYPE IN ('G', 'M')")),
              0);

    // Order Entry: the third customer's documents, the group found by its
    // number and opened; its header shows the copy's delivery name.
    const Run opened = runProgram(QStringLiteral("kvooe"), {QStringLiteral("9"), QStringLiteral("ADMIN")}, issueTicket(),
                                  {
                                      QStringLiteral("do mnuSalEnt"),
                                      QStringLiteral("focus dbedCustID"),
                                      QStringLiteral("type 1003"),
                                      QStringLiteral("key Return"),
                                      QStringLiteral("focus edFind"),
                                      QStringLiteral("type ") + group,
                                      QStringLiteral("do actFind"),
                                      QStringLiteral("do tsHeader"),
                                      QStringLiteral("focus dbeShipTo1"),
                                      QStringLiteral("shows ") + shipTo,
                                      QStringLiteral("do actOK"),
                                      QStringLiteral("quit"),
                                  });
    // The test reads no field of Order Entry itself; how the "shows" step went can reach it only
    // through the run's result.
    EXPECT_EQ(opened.exitCode, 0) << qPrintable(opened.errors) << qPrintable(opened.log.join(QLatin1Char('\n')));
    // Messages appear in the log, so an empty one means the moved group was found and opened
    // without a question or a complaint.
    EXPECT_TRUE(opened.log.isEmpty()) << qPrintable(opened.log.join(QLatin1Char('\n')));
}

// Every edit of the four dialogs filled through its Pick button, as a user
// who knows no numbers would: the picked group is copied, the picked sample
// moved, the picked order given to the picked vendor, and the picked posted
// invoice's lines shown, with and without a customer to narrow the pick.
TEST_F(ADMaintMovesProgram, EveryEditOfTheFourDialogsIsFilledByItsPickAndThePickedChoicesMove)
{
    // Reads one value as text. A null, such as MIN() over no rows, becomes an empty text, which
    // the isEmpty() checks below rely on.
    const auto one = [&](const QString &sql, const db::Params &params = {}) { return con->scalar(sql, params).toString(); };
    const QString group = one(QStringLiteral("SELECT MIN(NUMBER) FROM OE WHERE ID = '  1006' AND TYPE = 'G'")).trimmed();
    ASSERT_FALSE(group.isEmpty());
    // An order that may move, and another active supplier of goods for it.
    const db::Params no{{QStringLiteral("F"), false}, {QStringLiteral("K"), 5}};
    // The flags may be null as well as false, so both are accepted; "= :F" alone would pass over
    // the null rows. The order must also be in no APBtchDT row and have no line whose item is of
    // type 5. The number keeps its padding, as it serves as a key in later queries.
    const QString order =
        one(QStringLiteral("SELECT MIN(P.NUMBER) FROM IP P WHERE (P.CANCELED IS NULL OR P.CANCELED = :F) AND "
                           "(P.APDOCKET IS NULL OR P.APDOCKET = :F) AND NOT EXISTS (SELECT 1 FROM APBtchDT A WHERE "
                           "A.STOCKPO = P.NUMBER) AND NOT EXISTS (SELECT 1 FROM IPDet D JOIN ITEM I ON I.ITEM = D.Item "
                           "WHERE D.Number = P.NUMBER AND I.TYPE = :K)"),
            no);
    ASSERT_FALSE(order.isEmpty());
    // The present vendor is left out of the search for a new one. Were the two the same, the last
    // check of this test would hold even if nothing had moved.
    const QString was = one(QStringLiteral("SELECT ID FROM IP WHERE NUMBER = :N"), {{QStringLiteral("N"), order}});
    const QString vendor =
        one(QStringLiteral("SELECT MIN(ID) FROM VEND WHERE ID <> :W AND (CONTRACTOR IS NULL OR CONTRACTOR = :F) AND "
                           "(SERVICE IS NULL OR SERVICE = :F) AND (InActive IS NULL OR InActive = :F)"),
            {{QStringLiteral("W"), was}, {QStringLiteral("F"), false}});
    ASSERT_FALSE(vendor.isEmpty());
    const QString invoice = one(QStringLiteral("SELECT MIN(NUMBER) FROM OE WHERE TYPE = 'I' AND POSTED = :T"),
                                {{QStringLiteral("T"), true}});
    ASSERT_FALSE(invoice.isEmpty());
    const QString customer =
        one(QStringLiteral("SELECT ID FROM OE WHERE TYPE = 'I' AND NUMBER = :N"), {{QStringLiteral("N"), invoice}});
    // The line the grid should stand on when it opens: the order by ListOrder and then RecordNo
    // has to agree with the grid's own, or the "shows" steps look for the wrong item.
    const QString firstItem = one(QStringLiteral("SELECT Item FROM OEDet WHERE Type = 'I' AND Number = :N ORDER BY "
                                                 "ListOrder, RecordNo LIMIT 1"),
                                  {{QStringLiteral("N"), invoice}});
    const int before = count(QStringLiteral("SELECT COUNT(*) FROM OE WHERE ID = '  1002'"));
    // Builds the three steps of one pick: for dbeTo and 1002 they are "focus dbeTo", "do bbnPick",
    // "pick 1002". The focus has to come first because one button serves several edits of a
    // dialog. Keys are trimmed here, so padded values from the tables can be passed as they are.
    const auto picked = [](const char *edit, const char *button, const QString &key) {
        return QStringList{QStringLiteral("focus ") + QLatin1String(edit), QStringLiteral("do ") + QLatin1String(button),
                           QStringLiteral("pick ") + key.trimmed()};
    };
    // All dialogs are worked through in one session, so each part must answer its messages and
    // close its dialog before the next "do" opens another.
    QStringList script{QStringLiteral("do mniMaintenaceCopyQuotes")};
    script << picked("dbeFrom", "bbnPick", QStringLiteral("1006")) << picked("dbeTo", "bbnPick", QStringLiteral("1002"))
           << picked("dbeInv", "bbnPick", group) << QStringLiteral("do bbnOK") << QStringLiteral("yes")
           << QStringLiteral("ok");
    script << QStringLiteral("do mniMaintTransferSamples") << picked("dbedFrom", "bbnPick", QStringLiteral("1007"))
           << picked("dbedTo", "bbnPick", QStringLiteral("1002")) << QStringLiteral("focus dbgSamples")
           << QStringLiteral("key Space") << QStringLiteral("do bbnOK") << QStringLiteral("yes") << QStringLiteral("ok");
    // This dialog's buttons are called actPick and actOK, where the other three have bbnPick and
    // bbnOK.
    script << QStringLiteral("do mniMaintTransferPO") << picked("dbedPO", "actPick", order)
           << picked("dbedVend", "actPick", vendor) << QStringLiteral("do actOK") << QStringLiteral("yes")
           << QStringLiteral("ok");
    // The customer is picked first, to narrow the invoices offered. No line is marked before OK,
    // so the dialog closes without changing a product.
    script << QStringLiteral("do mniChangeProduct") << picked("dbeCustomer", "bbnPick", customer)
           << picked("dbeInvNo", "bbnPick", invoice) << QStringLiteral("focus dbgOEDet")
           << QStringLiteral("shows ") + firstItem.trimmed() << QStringLiteral("do bbnOK");
    // The same invoice again with the customer left empty, so the pick must also find it among
    // those of all customers.
    script << QStringLiteral("do mniChangeProduct") << picked("dbeInvNo", "bbnPick", invoice)
           << QStringLiteral("focus dbgOEDet") << QStringLiteral("shows ") + firstItem.trimmed()
           << QStringLiteral("do bbnOK") << QStringLiteral("quit");
    const Run r = run({QStringLiteral("9"), QStringLiteral("ADMIN")}, issueTicket(), script);
    ASSERT_EQ(r.exitCode, 0) << qPrintable(r.errors) << qPrintable(r.log.join(QLatin1Char('\n')));
    QStringList said;
    for (const QString &l : r.log)
        said << l.section(QLatin1Char('\t'), 1, 1);
    // A question and a closing 5045 for each of the copy, the samples and the order. The two
    // visits to the product dialog add nothing, which shows that they changed nothing and raised
    // no message.
    EXPECT_EQ(said, (QStringList{QStringLiteral("8139"), QStringLiteral("5045"), QStringLiteral("8141"),
                                 QStringLiteral("5045"), QStringLiteral("8464"), QStringLiteral("5045")}))
        << qPrintable(r.log.join(QLatin1Char('\n')));
    // The picked group is the lowest numbered one of customer 1006; the 3 again stands for a group
    // and its two quotes.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM OE WHERE ID = '  1002'")), before + 3);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM SAMPLEIO WHERE ID = '  1002'")), 1);
    // Both sides come from the tables with their padding, so they are compared untrimmed.
    EXPECT_EQ(one(QStringLiteral("SELECT ID FROM IP WHERE NUMBER = :N"), {{QStringLiteral("N"), order}}), vendor);
}

} // namespace

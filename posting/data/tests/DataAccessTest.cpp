// The posting data-access module on the demo shop: next numbers, account
// checks, lookups and the statements it adds, on both backends.

#include "zarn/posting/ADSDataAccess.h"
#include "zarn/sqlstatements/SQLLines.h"

#include "zarn/base/StrUtil.h"
#include "zarn/common/Messages.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/StatementList.h"
#include "zarn/test/ShopDataset.h"
#include "zarn/test/TestDataset.h"
#include "zarn/ui/Prompt.h"

#include <QDialog>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include "DataAccessFixture.h"
#include "SysHolder.h"

#include <gtest/gtest.h>

namespace zarn::posting {

using sqlstatements::RunSQLLines;
using sqlstatements::TSQLLine;
using sqlstatements::TSQLLines;
namespace {

// ---- next numbers ------------------------------------------------------------------

TEST_F(DataAccess, NextNumbersHandOutTheCounterAndStoreTheNextOrOneAtTheLimit)
{
    // Each row stores a value in one Sys field, takes a number through the module and compares
    // both the text handed out and what the field holds afterwards.
    struct Case {
        const char *field;
        double stored;
        std::function<QString(TdmADSDataAccess &)> take;
        const char *expected;
        double after;
    };
    // The module's counters differ in shape: some fill a QString, others return a value. These
    // lambdas turn each into a QString so that one loop can run them all.
    auto batch = [](TdmADSDataAccess &da) { QString b; da.NextBatchNumber(b); return b; };
    auto reference = [](TdmADSDataAccess &da) { QString r; da.NextReference(r); return r; };
    auto subGroup = [](TdmADSDataAccess &da) { QString n; da.NextSubGroupNumber(n); return n; };
    // The 'f' format with no decimals matters here: QString::number's default for a double keeps
    // six significant digits and would turn 9999999999999 into "1e+13".
    auto glRef = [](TdmADSDataAccess &da) { return QString::number(da.NextGLReference().toDouble(), 'f', 0); };
    auto cut = [](TdmADSDataAccess &da) { return QString::number(da.NextCutID(), 'f', 0); };
    // The padding is part of what is expected: batch 42 comes back as eight characters, filled
    // with blanks on the left. At a limit the stored number is still handed out and the counter
    // restarts, so 99999999 leaves 1 and not 100000000. A stored 0 is handed out as it stands and
    // also leaves 1.
    const Case cases[] = {
        {"NEXTBATCH", 42, batch, "      42", 43},
        {"NEXTBATCH", 99999999, batch, "99999999", 1},
        {"NEXTBATCH", 0, batch, "       0", 1},
        {"REFERENCE", 999999, reference, "999999", 1},
        {"IPSUBGRPNO", 7, subGroup, "              7", 8},
        {"NEXTGLREF", 9999999999999, glRef, "9999999999999", 1},
        {"NEXTCUT", 12, cut, "12", 13},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.field) + " " + std::to_string(c.stored));
        setSys(QLatin1String(c.field), c.stored);
        // Made inside the loop, so each module opens Sys after this row's value is in it.
        auto da = module();
        EXPECT_EQ(c.take(*da), QLatin1String(c.expected));
        // Read through the connection and not through the module, so it shows what reached the
        // table. It must come after the take above, which moves the counter.
        EXPECT_EQ(value(QStringLiteral("SELECT [%1] FROM Sys").arg(QLatin1String(c.field))).toDouble(), c.after);
    }
}

// Number 500 is used in a unit that fails. The unit's row must vanish, but the counter must not go
// back, otherwise the next take would repeat 500.
TEST_F(DataAccess, ANumberStaysUsedWhenThePostingRollsBackAndTwoModulesNeverShareOne)
{
    setSys(QStringLiteral("NEXTBATCH"), 500);
    auto a = module();
    // Opened before `a` takes 500, so `b` first saw the counter at 500. It must still hand out 501
    // later, which it can't do from the value it saw when it opened.
    auto b = module();
    QString first;
    a->NextBatchNumber(first);
    // The posting that was to use it fails whole.
    TSQLLines lines;
    lines.AddSQL(QStringLiteral("INSERT INTO BATCHTTL (BATCH, BATCHTYPE) VALUES (:B, 'GL')"), {{QStringLiteral("B"), first}});
    // No batch has this number, so the update touches no row and fails the unit. The insert before
    // it is valid on its own, so its absence afterwards shows that the whole unit was undone.
    lines.AddSQL(QStringLiteral("UPDATE BATCHTTL SET PRINTED = TRUE WHERE BATCH = 'NO SUCH'"));
    EXPECT_THROW(RunSQLLines(lines, *con), db::StatementListError);
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM BATCHTTL WHERE BATCH = :B"), {{QStringLiteral("B"), first}}).toInt(), 0);

    // Starts with the number of the failed posting, so handing 500 out again counts as a duplicate
    // too.
    QSet<QString> taken{first};
    for (int i = 0; i < 20; ++i) {
        // Even rounds use `b` and odd rounds use `a`, so every take follows one made by the other
        // module.
        QString n;
        (i % 2 ? a : b)->NextBatchNumber(n);
        EXPECT_FALSE(taken.contains(n)) << n.toStdString();
        taken.insert(n);
    }
    // One take of 500 and twenty more, 501 to 520, leave 521: no number was skipped or taken
    // twice.
    EXPECT_EQ(value(QStringLiteral("SELECT NEXTBATCH FROM Sys")).toInt(), 521);
}

TEST_F(DataAccess, SysHeldByAnotherProgramFailsWith6034NamingSys)
{
    setSys(QStringLiteral("NEXTBATCH"), 42);
    QProcess holder;
    // A fatal assertion inside a helper only returns from that helper, so the test has to ask for
    // HasFatalFailure itself. Without that it would go on with Sys not held.
    holdSys(holder, ds.path());
    if (HasFatalFailure())
        return;

    // The module is made while Sys is already held, and outside raised(): opening it must work
    // under the other program's hold, and only taking a number may fail.
    auto da = module();
    QVariantList args;
    QString batch;
    EXPECT_EQ(raised([&] { da->NextBatchNumber(batch); }, nullptr, &args), 6034);
    EXPECT_EQ(args.value(0).toString(), QStringLiteral("Sys"));
    // The holder is ended and waited for before the table is read again, so the last check doesn't
    // run against its hold. The counter must still be 42, since a failed take uses up no number.
    holder.kill();
    holder.waitForFinished();
    EXPECT_EQ(value(QStringLiteral("SELECT NEXTBATCH FROM Sys")).toInt(), 42);
}

// Types each text into the number dialog and presses OK; an empty text
// presses Auto.
class InvoiceTypist : public ui::ScriptedPrompter {
public:
    // `typed` holds one text for each dialog expected, in order. The "ok" only fills the base
    // class's script; the override below decides what is pressed.
    explicit InvoiceTypist(QStringList typed) : ScriptedPrompter({QStringLiteral("ok")}), typed_(std::move(typed)) {}
    int dialogs = 0;

protected:
    // Replaces the modal loop: the dialog is shown, filled in and clicked directly, and the result
    // left by its own button handlers is returned. No event loop waits for a user, so the test
    // can't hang here.
    int doRunModal(QDialog &dialog) override
    {
        ++dialogs;
        dialog.show();
        // Uses up one text per dialog and needs one to be left: takeFirst must not be called on an
        // empty list, so a test has to supply as many texts as dialogs it causes.
        const QString text = typed_.takeFirst();
        auto *ok = dialog.findChild<QPushButton *>(QStringLiteral("bbnOK"));
        if (text.isEmpty()) {
            // Auto is found by exclusion, as the button that is not bbnOK. Every other button gets
            // a click, so this relies on Auto being the one that settles the dialog.
            for (auto *b : dialog.findChildren<QPushButton *>())
                if (b != ok)
                    b->click();
        } else {
            // Looked up by type without a name, so the number field must be the first line edit
            // found in the dialog.
            dialog.findChild<QLineEdit *>()->setText(text);
            ok->click();
        }
        return dialog.result();
    }

private:
    QStringList typed_;
};

TEST_F(DataAccess, InvoiceNumbersAreTypedWhenAutomaticNumbersAreOffAndAutoTakesTheCounter)
{
    setSys(QStringLiteral("AUTOGINVNO"), false);
    setSys(QStringLiteral("OEINVOICE"), 61);
    auto p = std::make_unique<InvoiceTypist>(QStringList{QStringLiteral("123"), QString()});
    // Kept because ownership moves into setPrompter on the next line. The pointer is good only
    // while the typist is installed, so `dialogs` is read before the previous prompter is put
    // back.
    InvoiceTypist *typist = p.get();
    auto previous = ui::setPrompter(std::move(p));
    auto da = module();
    QString number;
    da->NextInvoiceNumber(number);
    EXPECT_EQ(number, QStringLiteral("     123"));
    // A typed number doesn't touch the counter: it stays at 61, and the Auto press that follows
    // gets exactly that 61.
    EXPECT_EQ(value(QStringLiteral("SELECT OEINVOICE FROM Sys")).toInt(), 61);
    da->NextInvoiceNumber(number);
    EXPECT_EQ(number, QStringLiteral("      61"));
    EXPECT_EQ(typist->dialogs, 2);
    // The prompter is shared by the whole process, so the previous one has to return before other
    // tests run.
    ui::setPrompter(std::move(previous));

    setSys(QStringLiteral("AUTOGINVNO"), true);
    // A new module is needed to see the changed AUTOGINVNO. It hands out 62 with no typist
    // installed, which also shows that the Auto press stored the next number.
    module()->NextInvoiceNumber(number);
    EXPECT_EQ(number, QStringLiteral("      62"));
}

// ---- account checks -------------------------------------------------------------------

TEST_F(AccountChecks, ControlAccountsOutsideTheAllowedSetAreRefusedInEveryEntity)
{
    auto da = module();
    // Only three roles are allowed here. The other control accounts set by the fixture, such as
    // 1200 and 2210, stay forbidden.
    const TControlAccounts allowed{caCSHAcct, caFedTxAcct, caLateAcct};
    struct Case {
        const char *natural;
        int refused;
    };
    // account() builds codes like "1200-200-02" while the settings hold "1200-100-01", so a
    // refusal can only come from the natural account. 6000 passes because it is no control
    // account. 2210 is refused although 2200 is allowed, since the two GST accounts are separate
    // roles.
    const Case cases[] = {{"1000", 0}, {"2200", 0}, {"4900", 0}, {"9999", 0}, {"6000", 0}, {"1200", 6202}, {"2210", 6202}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.natural);
        QString text;
        EXPECT_EQ(raised([&] { da->CheckControlAccounts(account(c.natural), 82, allowed, layout); }, &text), c.refused);
        if (c.refused && QLatin1String(c.natural) == QLatin1String("1200")) {
            // The 82 given to the check comes back as the first argument of the message, so a
            // caller's number decides how the refusal reads.
            EXPECT_EQ(text, FormatZarnMessage(6202, {82, 252}, {}));
        }
    }
    // Suspense passes even when nothing is allowed.
    EXPECT_EQ(raised([&] { da->CheckControlAccounts(account("9999"), 82, {}, layout); }), 0);
}

// The control accounts are taken from the settings as they were last read
// and cut by the layout of the check at hand.
TEST_F(AccountChecks, ControlAccountsFollowTheSettingsReadAfreshAndTheLayoutOfEachCheck)
{
    auto da = module();
    // Runs before the setting changes, so the module has already worked with the old control
    // accounts. A set kept from this check would let 6000 pass again at the end of the block.
    EXPECT_EQ(raised([&] { da->CheckControlAccounts(account("6000"), 82, {}, layout); }), 0);
    setSys(QStringLiteral("REACCT"), QStringLiteral("6000-100-01"));
    QString batch;
    da->NextBatchNumber(batch); // reads the settings afresh
    EXPECT_EQ(raised([&] { da->CheckControlAccounts(account("6000"), 82, {}, layout); }), 6202);

    // The natural account in the middle: every control account's is "100".
    TAccountInfo middle(layout);
    // After the swap the natural account starts at 6 and the cost centre at 1, and the lengths
    // change to match. "1000-100-01" now yields "100" as its natural account instead of "1000".
    std::swap(middle.AcctPos, middle.CstCtrPos);
    middle.AcctLen = 3;
    middle.CstCtrLen = 4;
    TAccount hundred(&middle);
    hundred.SetCode(QStringLiteral("0000-100-02"));
    EXPECT_EQ(raised([&] { da->CheckControlAccounts(hundred, 82, {}, middle); }), 6202);
    // The same module goes back to the first layout, where no control account has the natural
    // account 0000. The cut made for the middle layout must not carry over.
    EXPECT_EQ(raised([&] { da->CheckControlAccounts(account("0000"), 82, {}, layout); }), 0);
}

TEST_F(AccountChecks, OneNaturalAccountForBothGSTAccountsIsAllowedByEither)
{
    // Both GST settings now have the natural account 2200 and differ only in the cost centre.
    // Being allowed under one role must be enough even though the other role matches too; with
    // neither role allowed, 2200 is refused.
    setSys(QStringLiteral("FEDTXACCTI"), QStringLiteral("2200-300-01"));
    auto da = module();
    EXPECT_EQ(raised([&] { da->CheckControlAccounts(account("2200"), 82, {caFedTxAcctI}, layout); }), 0);
    EXPECT_EQ(raised([&] { da->CheckControlAccounts(account("2200"), 82, {caFedTxAcct}, layout); }), 0);
    EXPECT_EQ(raised([&] { da->CheckControlAccounts(account("2200"), 82, {caCSHAcct}, layout); }), 6202);
}

TEST_F(AccountChecks, APlaceholderAccountMustExistInEveryEntity)
{
    setSys(QStringLiteral("MULTIACCT"), true);
    // The multi-entity switch is set twice, in Sys for the module and in the layout for the
    // accounts, and both are turned off together further down.
    layout.MultiAcct = true;
    // The demo shop's entities are removed so that the three below are the whole list to be
    // checked.
    exec(QStringLiteral("DELETE FROM Entity"));
    for (const auto &[entity, desc] : {std::pair{"01", "First shop"}, std::pair{"02", "Second shop"}, std::pair{"03", "Third shop"}})
        exec(QStringLiteral("INSERT INTO Entity (Entity, [Desc]) VALUES (:E, :D)"),
             {{QStringLiteral("E"), QLatin1String(entity)}, {QStringLiteral("D"), QLatin1String(desc)}});
    // The account exists in 01 and 03 but not in 02. The gap is in the middle, so looking only at
    // the first or the last entity would miss it, and the message has to name "Second shop".
    for (const char *code : {"7000-100-01", "7000-100-03"})
        exec(QStringLiteral("INSERT INTO Acct (Acct, Header) VALUES (:A, FALSE)"), {{QStringLiteral("A"), QLatin1String(code)}});
    auto da = module();
    TAccount placeholder(&layout);
    // "EN" stands where the layout expects the two-character entity (position 10), so the code
    // names no single entity and the check has to go through all of them.
    placeholder.SetCode(QStringLiteral("7000-100-EN"));
    QString text;
    EXPECT_EQ(raised([&] { da->VerifyAccount(placeholder, 82); }, &text), 6108);
    EXPECT_EQ(text, FormatZarnMessage(6108, {82}, {QStringLiteral("Second shop")}));

    // A plain account: missing 6006, header 6062.
    setSys(QStringLiteral("MULTIACCT"), false);
    layout.MultiAcct = false;
    exec(QStringLiteral("INSERT INTO Acct (Acct, Header) VALUES ('7100-100-01', TRUE)"));
    // A new module, because the first one was made while MULTIACCT was still true.
    auto plain = module();
    TAccount a(&layout);
    for (const auto &[code, refused] : {std::pair{"7000-100-01", 0}, std::pair{"7000-100-02", 6006}, std::pair{"7100-100-01", 6062}}) {
        a.SetCode(QLatin1String(code));
        EXPECT_EQ(raised([&] { plain->VerifyAccount(a, 82); }), refused) << code;
    }
}

// ---- lookups and queries --------------------------------------------------------------------

TEST_F(DataAccess, LookupsNormaliseTheKeysTheyShouldAndCreateInfoOnlyWhenFound)
{
    // The key is stored padded on the left to 15 characters, the form that the normalising lookups
    // must arrive at from "  rb100 ".
    const QString item = RightJustify(QStringLiteral("RB100"), 15);
    exec(QStringLiteral("INSERT INTO Item (Item, \"Type\", [Desc], Cost) VALUES (:I, 5, 'Rubber base', 2.5)"),
         {{QStringLiteral("I"), item}});
    auto da = module();
    int type = -1;
    EXPECT_TRUE(da->GetItemType(QStringLiteral("  rb100 "), type));
    EXPECT_EQ(type, 5);
    EXPECT_TRUE(da->ItemExists(QStringLiteral("rb100")));
    std::unique_ptr<TItemInfo> info;
    // GetItemInfo takes its key as given, unlike GetItemType above: the same text that found the
    // type finds nothing here, and the pointer stays null. The caller has to pass the padded key.
    EXPECT_FALSE(da->GetItemInfo(QStringLiteral("  rb100 "), info));
    EXPECT_EQ(info, nullptr);
    EXPECT_TRUE(da->GetItemInfo(item, info));
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->Desc, QStringLiteral("Rubber base"));
    EXPECT_EQ(info->Cost, Money::fromDouble(2.5));
    // An object passed in is filled, not replaced.
    TItemInfo *same = info.get();
    EXPECT_TRUE(da->GetItemInfo(item, info));
    EXPECT_EQ(info.get(), same);

    // Lines of a document: the highest RecordNo + 1, or 1.
    EXPECT_EQ(da->NextOEDetRecordNo(QStringLiteral("O"), QStringLiteral("NO LINES")), 1);
    // The gap is deliberate: the highest number, 7, gives 8, while counting the two lines would
    // give 3 and collide with a stored line.
    for (int rec : {3, 7})
        exec(QStringLiteral("INSERT INTO OEDet (Number, \"Type\", RecordNo) VALUES ('   X1', 'O', :R)"), {{QStringLiteral("R"), rec}});
    EXPECT_EQ(da->NextOEDetRecordNo(QStringLiteral("O"), QStringLiteral("   X1")), 8);

    // AR found by reference alone when customer and invoice are empty.
    exec(QStringLiteral("INSERT INTO AR (ID, InvNo, Reference, \"Type\", Bal, Amt) VALUES ('  C9', 'INV9', '  R77', 'IN', 40, 50)"));
    std::unique_ptr<TARInfo> ar;
    EXPECT_TRUE(da->GetARInfo(QString(), QString(), QStringLiteral("  R77"), ar));
    ASSERT_NE(ar, nullptr);
    EXPECT_EQ(ar->InvNo, QStringLiteral("INV9"));
    EXPECT_EQ(ar->Bal, Money::fromDouble(40));
    std::unique_ptr<TARInfo> unapplied;
    // The row is the one just found, but its type is IN, so the overload limited to arUnapplied
    // must pass it over and create no object.
    EXPECT_FALSE(da->GetARInfo(QString(), QString(), QStringLiteral("  R77"), arUnapplied, unapplied));
    EXPECT_EQ(unapplied, nullptr);
}

TEST_F(DataAccess, DateInPeriodKeepsTodayInsideAndTakesTheNearerEndOutside)
{
    const QDate today = QDate::currentDate();
    struct Case {
        const char *period;
        QDate start, end, expected;
    };
    // Three positions around today. A period that ended yesterday answers with its end, one that
    // starts tomorrow with its start, and one whose last day is today still contains today.
    const Case cases[] = {
        {"9901", today.addDays(-10), today, today},                        // the last day
        {"9902", today.addDays(-20), today.addDays(-1), today.addDays(-1)}, // the day after
        {"9903", today.addDays(1), today.addDays(10), today.addDays(1)},
    };
    for (const Case &c : cases)
        exec(QStringLiteral("INSERT INTO Periods (Period, Start, [End]) VALUES (:P, :S, :E)"),
             {{QStringLiteral("P"), QLatin1String(c.period)}, {QStringLiteral("S"), c.start}, {QStringLiteral("E"), c.end}});
    auto da = module();
    for (const Case &c : cases)
        EXPECT_EQ(da->DateInPeriod(QLatin1String(c.period)), c.expected) << c.period;
    // The two calls treat an unknown period differently: DateInPeriod falls back to today, while
    // IsDateInPeriod raises 6006.
    EXPECT_EQ(da->DateInPeriod(QStringLiteral("9999")), today);
    EXPECT_EQ(raised([&] { da->IsDateInPeriod(QStringLiteral("9999"), today); }), 6006);
    QString prior;
    da->GetPriorPeriod(QStringLiteral("9902"), prior, false);
    EXPECT_EQ(prior, QStringLiteral("9901"));
}

TEST_F(DataAccess, CostLayersComeNewestFirstWhenTheValuationSaysSo)
{
    const QString item = QStringLiteral("LAYERED");
    // Inserted as January, March, February: the newest layer is neither first nor last in the
    // table, so March can't come out in front by insertion order.
    for (const QDate &d : {QDate(2026, 1, 5), QDate(2026, 3, 5), QDate(2026, 2, 5)})
        exec(QStringLiteral("INSERT INTO ItemCost (Item, ItemLoc, [Date], Qty, UnitCost, UnitBuff) VALUES (:I, 0, :D, 1, 2, 3)"),
             {{QStringLiteral("I"), item}, {QStringLiteral("D"), d}});
    // INVVALUE 0 must put March first and 1 must put January first. Each round makes its own
    // module, after the setting is stored.
    for (const auto &[invValue, firstMonth] : {std::pair{0, 3}, std::pair{1, 1}}) {
        setSys(QStringLiteral("INVVALUE"), invValue);
        TItemCostLines layers;
        module()->GetItemCostLayers(item, layers, 0);
        // Has to be an ASSERT: front() below is undefined on an empty list, so the test must stop
        // if the layers are missing.
        ASSERT_EQ(layers.size(), 3u);
        EXPECT_EQ(layers.front()->Date.month(), firstMonth) << invValue;
        EXPECT_EQ(layers.front()->UnitBuff, Money::fromDouble(3));
    }
    // One layer by its key, through the setters a watching subclass sees.
    struct Watched : TItemCostLine {
        // Each override notes its name and then calls the base setter, so the line is still
        // filled. Had the module written the fields directly, the list would stay empty.
        QStringList set;
        void SetDate(const QDate &v) override { set << QStringLiteral("Date"); TItemCostLine::SetDate(v); }
        void SetQty(Money v) override { set << QStringLiteral("Qty"); TItemCostLine::SetQty(v); }
    } line;
    // The database assigns the key, so it is read back instead of being assumed.
    const int key = value(QStringLiteral("SELECT MIN([Key]) FROM ItemCost WHERE Item = 'LAYERED'")).toInt();
    auto da = module();
    EXPECT_TRUE(da->GetItemCostLine(key, line));
    // The whole list is compared, so the order counts as well: Date is set before Qty, and each
    // exactly once. A watching subclass may rely on the date being there when the quantity
    // arrives.
    EXPECT_EQ(line.set, QStringList({QStringLiteral("Date"), QStringLiteral("Qty")}));
    EXPECT_EQ(line.Item, QStringLiteral("LAYERED"));
    EXPECT_FALSE(da->ItemCostExists(-1));
}

TEST_F(DataAccess, EveryLookupAnswersFalseForAMissingKeyAndFindsAStoredOne)
{
    // IDs are stored padded on the left, "   Z01", while the lookups below pass "z01" or " z01".
    // CashAcct is filled although UseDiffCashAcct is false, to show that the lookup reports both
    // and leaves the choice to the caller.
    exec(QStringLiteral("INSERT INTO Cust (ID, Company, Inactive, PromptPay, UseDiffCashAcct, CashAcct) "
                        "VALUES ('   Z01', 'Zed Floors', TRUE, TRUE, FALSE, 'B1')"));
    exec(QStringLiteral("INSERT INTO Vend (ID, Company, Contractor, HourlyRate) VALUES ('   V01', 'Vee Fitters', TRUE, 42.5)"));
    exec(QStringLiteral("INSERT INTO SalesMen (SalesMan, CostCenter, DiscontD) VALUES ('ZED', '100', TRUE)"));
    exec(QStringLiteral("INSERT INTO Terms ([Desc], Mode, Day) VALUES ('Zed terms', 2, 20)"));
    exec(QStringLiteral("INSERT INTO Jobs (JobNo, [Desc]) VALUES ('   J01', 'Hall carpet')"));
    exec(QStringLiteral("INSERT INTO GSTRates (ID, Rate) VALUES ('ZZ', 12.5)"));
    exec(QStringLiteral("INSERT INTO BATCHTTL (BATCH, TOTAL) VALUES ('     777', 12.25)"));
    exec(QStringLiteral("INSERT INTO Periods (Period, Closed) VALUES ('9911', 'Y')"));
    exec(QStringLiteral("INSERT INTO OE (Number, \"Type\", ID, SalesMan, SubTotal, FedTax, Posted) "
                        "VALUES ('    Z500', 'I', '   Z01', 'ZED', 100, 12.5, FALSE)"));
    exec(QStringLiteral("INSERT INTO OEDet (Number, \"Type\", RecordNo, Item, QtyShip) VALUES ('    Z500', 'I', 1, 'ZITEM', 3)"));
    exec(QStringLiteral("INSERT INTO Commissn (Number, DocType, SalesMan) VALUES ('    Z500', 'I', 'ZED')"));
    auto da = module();

    std::unique_ptr<TCustomerInfo> cust;
    EXPECT_FALSE(da->GetCustomerInfo(QStringLiteral("nobody"), cust));
    EXPECT_TRUE(da->GetCustomerInfo(QStringLiteral("z01"), cust));
    EXPECT_TRUE(cust->Inactive && cust->PromptPay && !cust->UseDiffCashAcct);
    EXPECT_EQ(cust->CashAcct, QStringLiteral("B1"));
    QString text;
    EXPECT_TRUE(da->GetCustomerCompany(QStringLiteral(" z01"), text));
    EXPECT_EQ(text, QStringLiteral("Zed Floors"));
    EXPECT_FALSE(da->CustomerExists(QStringLiteral("Z02")));

    std::unique_ptr<TVendorInfo> vend;
    EXPECT_FALSE(da->GetVendorInfo(QStringLiteral("V99"), vend));
    EXPECT_TRUE(da->GetVendorInfo(QStringLiteral("v01"), vend));
    EXPECT_TRUE(vend->Contractor);
    EXPECT_EQ(vend->HourlyRate, Money::fromDouble(42.5));

    std::unique_ptr<TSalesPersonInfo> rep;
    EXPECT_TRUE(da->GetSalesPersonInfo(QStringLiteral("ZED"), rep));
    EXPECT_EQ(rep->CostCenter, QStringLiteral("100"));
    EXPECT_TRUE(rep->DiscontD);
    EXPECT_FALSE(da->SalesPersonExists(QStringLiteral("zed"))); // used as given
    // Each flag starts as the opposite of the answer expected, so a lookup that returned true
    // without writing its outputs would be caught. The vendor row sets only Contractor; the two
    // flags left out must read as false.
    bool discontinued = false, inactive = true, service = true, contractor = false;
    EXPECT_TRUE(da->GetSalesPersonDiscontinued(QStringLiteral("ZED"), discontinued));
    EXPECT_TRUE(discontinued);
    EXPECT_TRUE(da->GetVendorFlags(QStringLiteral("V01"), inactive, service, contractor));
    EXPECT_TRUE(!inactive && !service && contractor);
    EXPECT_FALSE(da->GetVendorCompany(QStringLiteral("V02"), text));
    // `text` still held "Zed Floors" from the customer lookup, so a miss has to clear the output
    // and not merely leave it alone.
    EXPECT_TRUE(text.isEmpty());

    qint16 mode = 0, day = 0;
    EXPECT_TRUE(da->GetTermsMode(QStringLiteral("Zed terms"), mode, day));
    EXPECT_EQ(std::pair(mode, day), std::pair(qint16(2), qint16(20)));
    EXPECT_TRUE(da->GetJobDesc(QStringLiteral("j01"), text));
    EXPECT_EQ(text, QStringLiteral("Hall carpet"));
    EXPECT_FALSE(da->GetJobDesc(QStringLiteral("J02"), text));
    EXPECT_TRUE(text.isEmpty()); // cleared first
    Money rate;
    EXPECT_TRUE(da->GetGSTRate(QStringLiteral("ZZ"), rate));
    EXPECT_EQ(rate, Money::fromDouble(12.5));
    Money total;
    EXPECT_TRUE(da->GetBatchTotal(QStringLiteral("777"), total));
    EXPECT_EQ(total, Money::fromDouble(12.25));
    bool closed = false;
    EXPECT_TRUE(da->GetPeriodClosed(QStringLiteral("9911"), closed));
    EXPECT_TRUE(closed);
    EXPECT_FALSE(da->PeriodExists(QStringLiteral("9912")));

    std::unique_ptr<TOEInfo> oe;
    EXPECT_TRUE(da->GetOEInfo(QStringLiteral("I"), QStringLiteral("    Z500"), oe));
    // SubTotal 100 plus FedTax 12.5.
    EXPECT_EQ(oe->Total(), Money::fromDouble(112.5));
    EXPECT_TRUE(da->OEDocExists(QStringLiteral("I"), QStringLiteral("z500")));
    // Same number, other type: a document is identified by both together.
    EXPECT_FALSE(da->OEDocExists(QStringLiteral("O"), QStringLiteral("z500")));
    exec(QStringLiteral("UPDATE OE SET JobNo = '   J01' WHERE Number = '    Z500'"));
    EXPECT_TRUE(da->GetOEJobNo(QStringLiteral("I"), QStringLiteral("z500"), text));
    EXPECT_EQ(text, QStringLiteral("   J01"));
    // The quantity comes from the QtyShip of the line added above, whose document was stored with
    // Posted false.
    EXPECT_EQ(da->GetUnpostedOrderQty(QStringLiteral("ZITEM")), Money::fromDouble(3));
    EXPECT_FALSE(da->HasItemCuts(QStringLiteral("    Z500"), QStringLiteral("I"), 1));
    EXPECT_TRUE(da->CommissionExists(QStringLiteral("    Z500"), QStringLiteral("I")));
    // Starts at -1 so that the 0 can only have been written by the call.
    int count = -1;
    da->CountARDocuments(QStringLiteral("NOREF"), QStringLiteral("IN"), count);
    EXPECT_EQ(count, 0);
    // Unlike the lookups that answer false, both forms of GetItemOnhand raise 6006 for an unknown
    // item, so callers must be ready for the exception.
    EXPECT_EQ(raised([&] { da->GetItemOnhand(QStringLiteral("NO SUCH")); }), 6006);
    EXPECT_EQ(raised([&] { da->GetItemOnhand(QStringLiteral("NO SUCH"), 1); }), 6006);
    QString entity;
    da->GetDefaultEntity(entity); // runs whether or not one is marked
    QStringList entities;
    da->GetEntityList(entities);
    EXPECT_EQ(entities.size(), value(QStringLiteral("SELECT COUNT(*) FROM Entity")).toInt());
}

TEST_F(DataAccess, PurchaseOrderStockAndReceivableLookups)
{
    exec(QStringLiteral("INSERT INTO IP (NUMBER, PORECEIPT) VALUES ('       PZ1', TRUE)"));
    exec(QStringLiteral("INSERT INTO IPDet (NUMBER, ITEM, PaidFor, CANCELLED) VALUES ('       PZ1', 'ZITEM', TRUE, FALSE)"));
    exec(QStringLiteral("INSERT INTO IPDetExtra (Number, PaidFor, Cancelled) VALUES ('       PZ1', FALSE, TRUE)"));
    exec(QStringLiteral("INSERT INTO ItemDet (Item, ItemLoc, Onhand) VALUES ('ZITEM', 2, 7.5)"));
    exec(QStringLiteral("INSERT INTO CustBal (CUSTID) VALUES ('   Z01')"));
    exec(QStringLiteral("INSERT INTO AR (ID, InvNo, Reference, \"Type\", Due) VALUES ('   Z01', 'INV1', '  R1', 'IN', '2026-05-06')"));
    // RecID is assigned by the database. Reading it back from each table keeps the two lookups
    // apart, as a purchase line and an extra line are found by IDs of their own.
    const int line = value(QStringLiteral("SELECT RecID FROM IPDet WHERE NUMBER = '       PZ1'")).toInt();
    const int extra = value(QStringLiteral("SELECT RecID FROM IPDetExtra WHERE Number = '       PZ1'")).toInt();
    auto da = module();

    bool receipt = false, paid = false, cancelled = true;
    EXPECT_TRUE(da->GetPOReceipt(QStringLiteral("pz1"), receipt));
    EXPECT_TRUE(receipt);
    EXPECT_FALSE(da->POExists(QStringLiteral("PZ2")));
    QString item;
    EXPECT_TRUE(da->GetPOLineItem(line, item));
    EXPECT_EQ(item, QStringLiteral("ZITEM"));
    EXPECT_FALSE(da->POLineExists(line + 1000));
    EXPECT_TRUE(da->GetPOLineStatus(line, paid, cancelled));
    EXPECT_TRUE(paid && !cancelled);
    // `paid` and `cancelled` still hold true and false from the line above, and the extra row has
    // the reverse, so both must be written anew.
    EXPECT_TRUE(da->GetPOExtraStatus(extra, paid, cancelled));
    EXPECT_TRUE(!paid && cancelled);
    Money onhand;
    EXPECT_TRUE(da->GetItemLocOnhand(QStringLiteral("ZITEM"), 2, onhand));
    EXPECT_EQ(onhand, Money::fromDouble(7.5));
    EXPECT_EQ(da->GetItemOnhand(QStringLiteral("ZITEM"), 2), Money::fromDouble(7.5));
    EXPECT_FALSE(da->ItemLocExists(QStringLiteral("ZITEM"), 3));
    EXPECT_TRUE(da->CustBalExists(QStringLiteral("z01")));
    EXPECT_FALSE(da->APInvSeqExists(QStringLiteral("NOSEQ")));
    QDate due;
    EXPECT_TRUE(da->GetARDueDate(QStringLiteral("   Z01"), QStringLiteral("INV1"), QStringLiteral("  R1"), due));
    EXPECT_EQ(due, QDate(2026, 5, 6));
    EXPECT_FALSE(da->ARDocExists(QStringLiteral("   Z01"), QStringLiteral("INV2"), QStringLiteral("  R1")));
}

// ---- statements ---------------------------------------------------------------------------------

TEST_F(DataAccess, ItemCopiesFollowTheirNewKind)
{
    // The source is stored under its padded key and passed in that same form.
    const QString source = RightJustify(QStringLiteral("SRC1"), 15);
    exec(QStringLiteral("INSERT INTO Item (Item, \"Type\", [Desc], UOFMSales, UOFMOrders, Factor, CanAppro, ParentItem, Cost) "
                        "VALUES (:I, 1, 'Roll', 'M', 'ROLL', 3.66, TRUE, 'PARENT', 9)"),
         {{QStringLiteral("I"), source}});
    setSys(QStringLiteral("MULTILOC"), true);
    auto da = module();
    TSQLLines lines;
    // Both copies get location 2 and differ only in the kind, 8 for S1 and 1 for R1, so every
    // difference checked below follows from the kind.
    da->AddItemCopySQL(lines, source, QStringLiteral("S1"), 2, 8);
    da->AddItemCopySQL(lines, source, QStringLiteral("R1"), 2, 1);
    // The unit opens with a progress text and not a statement, so code that walks the lines must
    // look at Kind() before treating one as SQL.
    EXPECT_EQ(lines.Line(0).Kind(), TSQLLine::Status);
    EXPECT_EQ(lines.Line(0).Text(), QStringLiteral("Adding Item # : S1."));
    RunSQLLines(lines, *con);

    // The column name is put into the text because SQL can't bind one, which is why "Type" arrives
    // with its own quotes. The item is bound as usual.
    auto row = [&](const char *item, const char *field) {
        return value(QStringLiteral("SELECT %1 FROM Item WHERE Item = :I").arg(QLatin1String(field)),
                     {{QStringLiteral("I"), QLatin1String(item)}});
    };
    // Kind 8 drops what belongs to the roll: the factor 3.66 becomes 1, the order unit ROLL
    // becomes the sales unit M, and the parent is cleared. R1 keeps the source's values.
    EXPECT_EQ(row("S1", "Factor").toDouble(), 1);
    EXPECT_FALSE(row("S1", "CanAppro").toBool());
    EXPECT_EQ(row("S1", "UOFMOrders").toString(), QStringLiteral("M"));
    EXPECT_EQ(row("S1", "\"Type\"").toInt(), 8);
    // Null and empty text both count as no parent, so the check holds whichever of the two is
    // stored.
    EXPECT_TRUE(row("S1", "ParentItem").isNull() || row("S1", "ParentItem").toString().isEmpty());
    EXPECT_EQ(row("R1", "Factor").toDouble(), 3.66);
    EXPECT_TRUE(row("R1", "CanAppro").toBool());
    EXPECT_EQ(row("R1", "ParentItem").toString(), QStringLiteral("PARENT"));
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM ItemDet WHERE Item = 'R1' AND ItemLoc = 2")).toInt(), 1);
    // S1 was given location 2 as well, with MULTILOC on, yet it gets no stock row: only the kind 1
    // copy does.
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM ItemDet WHERE Item = 'S1'")).toInt(), 0);

    TSQLLines none;
    // The missing source is noticed while the statements are being added, so the caller gets 6006
    // before anything is run.
    EXPECT_EQ(raised([&] { da->AddItemCopySQL(none, QStringLiteral("NO SUCH"), QStringLiteral("X"), 0, 8); }), 6006);
}

TEST_F(DataAccess, HeaderCopiesCarryTodayAndNoTotals)
{
    // Every value that must not be copied is set to something telling: an old date, totals and
    // Posted true. A plain copy of the row would fail each check below.
    exec(QStringLiteral("INSERT INTO OE (Number, \"Type\", ID, SalesMan, Terms, [Date], SubTotal, FedTax, Posted) "
                        "VALUES ('   Q55', 'O', '  C1', 'ANNE', 'Net 30', '2025-01-02', 100, 15, TRUE)"));
    auto da = module();
    TSQLLines lines;
    // Order 55 becomes invoice 900: the number and the type both change, so the copy is a new
    // document and the order stays where it is.
    da->CopyOEHeaderSQL(QStringLiteral("   Q55"), QStringLiteral("O"), QStringLiteral("     900"), QStringLiteral("I"),
                        QStringLiteral("BOB"), lines);
    RunSQLLines(lines, *con);
    const db::Params key{{QStringLiteral("N"), QStringLiteral("     900")}};
    auto field = [&](const char *f) {
        return value(QStringLiteral("SELECT %1 FROM OE WHERE Number = :N AND \"Type\" = 'I'").arg(QLatin1String(f)), key);
    };
    EXPECT_EQ(field("[Date]").toDate(), QDate::currentDate());
    // The totals must be null and not zero.
    EXPECT_TRUE(field("SubTotal").isNull());
    EXPECT_TRUE(field("FedTax").isNull());
    EXPECT_FALSE(field("Posted").toBool());
    EXPECT_EQ(field("NumberFrom").toString(), QStringLiteral("   Q55"));
    // The user passed in goes to CmplUser, while NumberFrom keeps the source's number, padding
    // included, as the link back to it.
    EXPECT_EQ(field("CmplUser").toString(), QStringLiteral("BOB"));
    EXPECT_EQ(field("ID").toString(), QStringLiteral("  C1"));

    QString text;
    TSQLLines none;
    // As with item copies, a missing source raises 6006 while the statements are built, so `none`
    // is never run.
    EXPECT_EQ(raised([&] { da->CopyOEHeaderSQL(QStringLiteral("NOPE"), QStringLiteral("O"), QStringLiteral("1"),
                                               QStringLiteral("I"), QStringLiteral("BOB"), none); },
                     &text),
              6006);
    EXPECT_EQ(text, FormatZarnMessage(6006, {43}, {}));
}

} // namespace
} // namespace zarn::posting

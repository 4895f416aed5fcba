/*
 * Checks document validation from the stored side: a test writes a header and detail lines with
 * chosen figures, runs the validator and reads the rows back to see what was mended. Some tests
 * run the whole dialog through validate(), others build the form and call Validate or
 * CheckDocument themselves so that they can look at its log and correction total. The header, the
 * lines, the prompter and the helpers that write them come from the base fixture. The last test
 * uses no database and covers the cuts picked in an order selection held in memory.
 */
#include "CommissionFixture.h"

#include "zarn/base/TblSys.h"
#include "zarn/common/ZarnException.h"
#include "zarn/orders/InvValidate.h"
#include "zarn/orders/OEOrders.h"

#include <QListWidget>

using namespace zarn;
using namespace zarn::orders;
using namespace zarn::orders::test;

namespace {

class Validation : public ProgramTest {
protected:
    // Reads the line's extension with a query of its own, so it sees what was really stored and
    // not the state of an open dataset.
    Money extend(double recordNo)
    {
        return Money::fromDouble(con->scalar(QStringLiteral("SELECT Extend FROM OEDet WHERE Number = 'T1' AND RecordNo = :R"),
                                             {{QStringLiteral("R"), recordNo}})
                                     .toDouble());
    }
    bool validate() { return ExecuteDocumentValidation(*header, *lines); }
};

TEST_F(Validation, PostedDocumentsAndQuoteGroupsAreLeftAlone)
{
    // Only the "I" document is posted, so "G" has to be left alone for its type.
    for (const char *kind : {"I", "G"}) {
        exec(QStringLiteral("DELETE FROM OE"));
        exec(QStringLiteral("DELETE FROM OEDet WHERE Number = 'T1'"));
        addHeader(QLatin1String(kind), cust("CTB"), {{"POSTED", QLatin1String(kind) == QLatin1String("I")}, {"SUBTOTAL", m(1)}});
        // The stored 99 is wrong for 1 x 10.00, and so is the sub-total of 1. Both must survive,
        // which shows that nothing was recalculated.
        addDetail(1, item("TLAB"), 1, Money(10), {{"Extend", m(99)}});
        TfrmInvValidate form(*header);
        EXPECT_TRUE(form.Validate()) << kind;
        EXPECT_EQ(form.lbDump->count(), 0) << kind;
        EXPECT_EQ(extend(1), Money(99)) << kind;
        EXPECT_EQ(stored("SUBTOTAL"), Money(1)) << kind;
    }
}

TEST_F(Validation, AWrongSubTotalAloneIsMendedWithoutTheLog)
{
    // The sub-total is 470 off, yet no log appears: the line is right at 3 x 10 = 30 and the tax
    // of 3 is its 10 percent. A wrong sub-total does not count as a difference.
    addHeader(QStringLiteral("Q"), cust("CTB"), {{"SUBTOTAL", m(500)}, {"FEDTAX", m(3)}});
    addDetail(1, item("TLAB"), 3, Money(10), {{"Taxable", QStringLiteral("T10")}});
    EXPECT_TRUE(validate());
    EXPECT_EQ(stored("SUBTOTAL"), Money(30));
    EXPECT_TRUE((**prompts).records().isEmpty());
}

TEST_F(Validation, ADocumentLockedByAnotherUserIsRefusedWithTheHolderNamedAndLeftAlone)
{
    addHeader(QStringLiteral("Q"), cust("CTB"), {{"SUBTOTAL", m(500)}});
    // Both the extension (31 for 30) and the sub-total are wrong, so any write made in spite of
    // the lock would show.
    addDetail(1, item("TLAB"), 3, Money(10), {{"Extend", m(31)}});
    // The fixture's own connection is another session: it holds the lock.
    con->lockRecord(QStringLiteral("OE"), header->recordNumber());
    QString message;
    try {
        TfrmInvValidate form(*header);
        form.CheckDocument();
    } catch (const EZarnException &e) {
        message = e.message();
    }
    // If nothing was raised, the message is still empty and this check fails.
    EXPECT_TRUE(message.startsWith(QStringLiteral("Record locked by"))) << message.toStdString();
    EXPECT_EQ(extend(1), Money(31));
    EXPECT_EQ(stored("SUBTOTAL"), Money(500));
    con->unlockRecord(QStringLiteral("OE"), header->recordNumber());
    // The same document passes once the lock is gone, so the lock was the only obstacle. Its line
    // is just 1.00 off, too little to bring up the log.
    EXPECT_TRUE(validate());
    EXPECT_EQ(extend(1), Money(30));
    EXPECT_EQ(stored("SUBTOTAL"), Money(30));
}

// One document with two equal lines whose stored extensions are wrong. The differences are summed
// without their sign, and the log appears above 5.00: 2.50 + 2.50 is let go, 2.50 + 2.51 is not.
// In the credit note, -13 and -7 against -10 are off by -3 and +3, which would cancel out if
// signed but count as 6.00.
struct DifferenceCase {
    const char *name;
    const char *type;
    double qty, price, extend1, extend2;
    bool letGo;
};

// Two lines of 1 x 10.00 (or -1 x 10.00) with wrong stored extensions.
const DifferenceCase differenceCases[] = {
    {"ExactlyFiveIsMendedSilently", "Q", 1, 10, 12.5, 12.5, true},
    {"JustOverFiveShowsTheLog", "Q", 1, 10, 12.5, 12.51, false},
    // -10.00 against -13.00 twice: 6.00 by absolute value, not -6.00.
    {"CreditNoteDifferencesCountByAbsoluteValue", "C", -1, 10, -13, -7, false},
};

// Joins the validation fixture to the table of cases, so each case gets its own database and
// document.
class LineDifferences : public Validation, public ::testing::WithParamInterface<DifferenceCase> {};

TEST_P(LineDifferences, AreCorrectedAndCounted)
{
    const DifferenceCase &c = GetParam();
    // The sub-total is right from the start, which leaves the two extensions as the only error.
    addHeader(QLatin1String(c.type), cust("CTB"), {{"SUBTOTAL", m(2 * c.qty * c.price)}});
    addDetail(1, item("TLAB"), c.qty, Money::fromDouble(c.price), {{"Extend", m(c.extend1)}});
    addDetail(2, item("TLAB"), c.qty, Money::fromDouble(c.price), {{"Extend", m(c.extend2)}});
    if (!c.letGo)
        (**prompts).addAnswers({QStringLiteral("ok")});
    // False means that the log was shown, not that the correction failed: both lines are checked
    // as mended below in either case.
    EXPECT_EQ(validate(), c.letGo);
    EXPECT_EQ((**prompts).remaining(), 0);
    EXPECT_EQ(extend(1), Money::fromDouble(c.qty * c.price));
    EXPECT_EQ(extend(2), Money::fromDouble(c.qty * c.price));
}

// The name becomes part of the test's name, so it has to be unique and made of letters and digits
// only.
INSTANTIATE_TEST_SUITE_P(Cases, LineDifferences, ::testing::ValuesIn(differenceCases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(Validation, TaxInclusiveLineGivesSubTotalAndTaxOutOfItsPrice)
{
    // The stored figures already agree with a price of 100 held before tax, plus 10 percent. Were
    // the tax taken out of the 100 instead, the sub-total would be 90.91 and a difference would be
    // found.
    addHeader(QStringLiteral("Q"), cust("CTB"), {{"TAXINCL", true}, {"SUBTOTAL", m(100)}, {"FEDTAX", m(10)}});
    addDetail(1, item("TLAB"), 1, Money(100), {{"Taxable", QStringLiteral("T10")}, {"Rounding", 0.0}});
    TfrmInvValidate form(*header);
    EXPECT_TRUE(form.Validate());
    EXPECT_FALSE(form.DifferenceFound());
    EXPECT_EQ(stored("SUBTOTAL"), Money(100));
    EXPECT_EQ(stored("FEDTAX"), Money(10));
}

TEST_F(Validation, AFreshDocumentWithAKitShowsNoDifference)
{
    sys.reset(); // the document module brings its own
    newDocument(dtQuote, cust("TBUS"));
    addLine(QStringLiteral("TKIT"), 2);
    db::DataSet &kit = dm->tblOEDtKits_;
    kit.append();
    // The component's own figures agree, 4 x 5.00 = 20.00, so a difference could only come from
    // how the kit is counted.
    const std::pair<const char *, QVariant> component[] = {{"Item", item("TCOMP")}, {"Desc", QStringLiteral("Kit part")},
                                                           {"QtyOrder", 4.0},       {"Price", m(5)},
                                                           {"Extend", m(20)},       {"Taxable", QStringLiteral("T10")}};
    for (const auto &[field, value] : component)
        kit[QLatin1String(field)].setValue(value);
    kit.post();
    addLine(QStringLiteral("TLAB"), 3, QStringLiteral("10"));
    // The totals have to be worked out and saved before the check, because the validator compares
    // against the header.
    dm->RecalcTotals();
    dm->SaveHeader();
    TfrmInvValidate form(dm->tblOE_);
    form.CheckDocument();
    EXPECT_FALSE(form.DifferenceFound());
    EXPECT_EQ(form.CorrectionTotal(), Money());
}

TEST_F(Validation, TheLogColoursFixedOkAndWrongLines)
{
    // The line of 3 x 10 is right, the second is stored as 29 instead of 20, and the tax on 50
    // should be 5 instead of 1. One document thus produces all three statuses.
    addHeader(QStringLiteral("Q"), cust("CTB"), {{"SUBTOTAL", m(500)}, {"FEDTAX", m(1)}});
    addDetail(1, item("TLAB"), 3, Money(10), {{"Taxable", QStringLiteral("T10")}});
    addDetail(2, item("TLAB"), 1, Money(20), {{"Taxable", QStringLiteral("T10")}, {"Extend", m(29)}});
    TfrmInvValidate form(*header);
    form.CheckDocument();
    QList<TfrmInvValidate::TOK> statuses;
    for (int i = 0; i < form.lbDump->count(); ++i)
        statuses << TfrmInvValidate::TOK(form.lbDump->item(i)->data(Qt::UserRole).toInt());
    EXPECT_TRUE(statuses.contains(TfrmInvValidate::TOK::OK));
    EXPECT_TRUE(statuses.contains(TfrmInvValidate::TOK::NotOK));
    EXPECT_TRUE(statuses.contains(TfrmInvValidate::TOK::Fixed));
    // The last line is the current one, so a long log opens at its end.
    EXPECT_EQ(form.lbDump->currentRow(), form.lbDump->count() - 1);
    // The sub-total is 450 off as well but adds nothing to this sum.
    EXPECT_EQ(form.CorrectionTotal(), Money(13)); // 9.00 of extension, 4.00 of tax
    // An artefact for looking at, when asked for.
    const QByteArray shots = qgetenv("ZARN_SHOT_DIR");
    if (!shots.isEmpty()) {
        form.resize(form.sizeHint());
        form.show();
        form.grab().save(QString::fromLocal8Bit(shots) + QStringLiteral("/validating.png"));
    }
}

TEST(ConversionSelection, IsCutPickedFindsOnlyPickedCuts)
{
    // The order, its lines and their cuts belong to this object; the pointers returned by Add are
    // used only until Clear.
    TOEOrders orders;
    EXPECT_FALSE(orders.IsCutPicked(1));
    TOEOrder *order = orders.Add();
    order->Number = QStringLiteral("100");
    TOEDetailLine *whole = order->Add();
    whole->RecordNo = 1;
    whole->Whole = true; // picked whole, no cut items
    TOEDetailLine *part = order->Add();
    part->RecordNo = 2;
    TOECutLine *cut = part->Add();
    cut->CutID = 42;
    cut->Quantity = Money(3);
    struct Case {
        qint32 cut;
        bool picked;
    };
    // 1 and 2 are record numbers of detail lines, so they show that only the CutID is compared,
    // even for the line picked whole.
    for (const Case &c : {Case{42, true}, Case{1, false}, Case{2, false}})
        EXPECT_EQ(orders.IsCutPicked(c.cut), c.picked) << c.cut;
    orders.Clear();
    EXPECT_FALSE(orders.IsCutPicked(42));
}

} // namespace

/*
 * Drives the batch base classes through a small batch kind: lines sorted by an integer key, a rule
 * that refuses negative amounts, and one UPDATE per line. Control runs from Post or Verify into
 * the kind's DoVerify and from there into each line's Verify, while the lines' setters report
 * changes back to the batch. Post relies on that report: it verifies again only after a change,
 * and must leave the statement list untouched when a rule fails. No database is used; the tests
 * look at the state flags, the callbacks and the collected statements.
 */
#include "zarn/posting/CustomBatch.h"

#include "zarn/db/Errors.h"
#include "zarn/sqlstatements/SQLLines.h"

#include <gtest/gtest.h>

namespace zarn::posting {

using sqlstatements::TSQLLines;
namespace {

// Key and Name are plain fields, so assigning them tells the batch nothing; a test that edits them
// after a verification has to call Changed() itself.
class TTestSub : public TBatchDetSubLine {
public:
    using TBatchDetSubLine::TBatchDetSubLine;
    int Key = 0;
    QString Name;
};

// A line sorted by Key; a negative amount breaks the kind's rule.
class TTestLine : public TBatchDetLineWList {
public:
    using TBatchDetLineWList::TBatchDetLineWList;
    int Key() const { return key_; }
    const QString &Name() const { return name_; }
    Money Amount() const { return amount_; }
    // Each setter ends in Changed(), which takes back the batch's Verified and Sorted. A setter
    // without it would let Post use the verification of the old value.
    void SetKey(int v) { key_ = v; Changed(); }
    void SetName(const QString &v) { name_ = v; Changed(); }
    void SetAmount(Money v) { amount_ = v; Changed(); }

    void Verify() override
    {
        // The base check comes first: it is what refuses a line that has no batch, before the
        // kind's own rule looks at the amount.
        TBatchDetLineWList::Verify();
        // Money() is zero, so a zero amount passes and -1 is refused.
        if (amount_ < Money())
            throw EPostingVerifyFail(QStringLiteral("Line %1 is negative.").arg(name_));
    }

protected:
    std::unique_ptr<TBatchDetSubLine> SubLineClass() override { return std::make_unique<TTestSub>(this); }
    bool CompareSubLines(const TBatchDetSubLine &a, const TBatchDetSubLine &b) const override
    {
        // True means that a belongs after b. The comparison is strict, so equal keys answer false
        // both ways and keep their loading order.
        return static_cast<const TTestSub &>(a).Key > static_cast<const TTestSub &>(b).Key;
    }

private:
    int key_ = 0;
    QString name_;
    Money amount_;
};

class TTestBatch : public TCustomBatchWList {
public:
    // Counted before the lines are checked, so a run that ends in an exception counts too.
    int verifications = 0;
    bool refuse = false; // the rules answer false without raising

    TTestLine *Add(int key, const char *name, int amount = 1)
    {
        // The cast holds because LineClass makes every line of this batch a TTestLine. The batch
        // owns the line; callers only borrow the pointer.
        auto *line = static_cast<TTestLine *>(AddLine());
        line->SetKey(key);
        line->SetName(QLatin1String(name));
        line->SetAmount(Money(amount));
        return line;
    }
    TTestLine *At(int i) const { return static_cast<TTestLine *>(Line(i)); }
    QStringList Names() const
    {
        QStringList n;
        for (int i = 0; i < LineCount(); ++i)
            n << At(i)->Name();
        return n;
    }

    void Post(TSQLLines &lines) override
    {
        // The base goes first because it verifies and sorts, and leaves by an exception when a
        // rule fails. Statements added before this call would stay in the list of a refused batch
        // and would follow the unsorted order.
        TCustomBatchWList::Post(lines);
        Heading(QStringLiteral("Processing Test Batch # %1.").arg(Batch()));
        for (int i = 0; i < LineCount(); ++i)
            lines.AddSQL(QStringLiteral("UPDATE T SET A = :A"), {{QStringLiteral("A"), At(i)->Name()}});
    }

protected:
    std::unique_ptr<TBatchDetLine> LineClass() override { return std::make_unique<TTestLine>(this); }
    bool CompareLines(const TBatchDetLine &a, const TBatchDetLine &b) const override
    {
        return static_cast<const TTestLine &>(a).Key() > static_cast<const TTestLine &>(b).Key();
    }
    bool DoVerify() override
    {
        TCustomBatchWList::DoVerify();
        ++verifications;
        Heading(QStringLiteral("Verifying Test Batch # %1.").arg(Batch()));
        for (int i = 0; i < LineCount(); ++i) {
            // Position and name are reported before the line is checked, so when a rule raises,
            // the last status names the offending line. Positions count from 1: a single line
            // reports 1 of 1.
            Progress(i + 1, LineCount());
            Status(At(i)->Name());
            At(i)->Verify();
        }
        // Refusing this way carries no text, so OnError has nothing to show, yet Post must still
        // stop.
        return !refuse;
    }
};

TEST(TCustomBatch, ABatchWithoutLinesHasNoneAndSortingDoesNothing)
{
    TTestBatch b;
    EXPECT_EQ(b.Line(0), nullptr);
    EXPECT_EQ(b.LineCount(), 0);
    // Sorting nothing still counts as sorted.
    b.SortLines();
    EXPECT_TRUE(b.Sorted());
    EXPECT_EQ(b.LineCount(), 0);
    TSQLLines lines;
    b.Post(lines);
    EXPECT_TRUE(b.Verified());
    EXPECT_EQ(lines.Count(), 0);
    b.Add(1, "a");
    EXPECT_EQ(b.Line(1), nullptr);
    EXPECT_EQ(b.Line(-1), nullptr);
}

TEST(TCustomBatch, PostVerifiesOnlyWhenSomethingChangedSinceTheLastVerification)
{
    TTestBatch b;
    TTestLine *line = b.Add(1, "a");
    // Added before the verification, because adding a sub line is itself a change that would undo
    // it.
    TTestSub *sub = static_cast<TTestSub *>(line->AddSubLine());
    ASSERT_TRUE(b.Verify());
    TSQLLines lines;
    b.Post(lines);
    EXPECT_EQ(b.verifications, 1); // verified already
    EXPECT_EQ(lines.Count(), 1);

    // Each entry is one way to make a verification stale, on a line, the batch or a sub line. The
    // Post after each one restores the verified state, so every change is tested alone; the count
    // climbs from 1 to 6 over the five.
    const std::function<void()> changes[] = {
        [&] { line->SetAmount(Money(2)); },
        [&] { line->SetName(QStringLiteral("b")); },
        [&] { b.Add(2, "c"); },
        [&] { sub->Changed(); },
        [&] { line->AddSubLine(); },
    };
    int expected = 1;
    for (const auto &change : changes) {
        change();
        EXPECT_FALSE(b.Verified());
        EXPECT_FALSE(b.Sorted());
        TSQLLines more;
        b.Post(more);
        EXPECT_EQ(b.verifications, ++expected);
        EXPECT_TRUE(b.Verified());
    }
}

TEST(TCustomBatch, AFailingVerificationAppendsNothingAndEndsPostSilently)
{
    for (bool raises : {true, false}) {
        TTestBatch b;
        QStringList errors;
        b.OnError = [&](const QString &text) { errors << text; };
        b.Add(1, "good");
        if (raises)
            b.Add(2, "bad", -1);
        else
            b.refuse = true;
        TSQLLines lines;
        // An entry already in the list makes the count 1, which shows that a failed Post neither
        // adds to the list nor empties it.
        lines.AddStatus(QStringLiteral("before"));
        // With OnError set, a raised rule has already shown its text, so Post ends with the silent
        // exception instead of repeating it.
        EXPECT_THROW(b.Post(lines), db::SilentAbort);
        EXPECT_EQ(lines.Count(), 1); // only what was there
        EXPECT_FALSE(b.Verified());
        EXPECT_EQ(errors, raises ? QStringList{QStringLiteral("Line bad is negative.")} : QStringList{});
    }
}

TEST(TCustomBatch, WithoutAnErrorCallbackTheRuleReachesTheCallerAndWithOneItArrivesOnce)
{
    TTestBatch b;
    b.Add(1, "bad", -1);
    try {
        b.Verify();
        ADD_FAILURE() << "no exception";
    } catch (const EPostingVerifyFail &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Line bad is negative."));
    }
    TSQLLines lines;
    // With no callback to show the text, Post passes on the rule's own exception, not a silent
    // one.
    EXPECT_THROW(b.Post(lines), EPostingVerifyFail);
    EXPECT_EQ(lines.Count(), 0);

    // The callbacks are attached only now, after two failed runs, so each list holds just what the
    // next Verify reports.
    QStringList errors, headings, statuses;
    QList<std::pair<int, int>> progress;
    b.OnError = [&](const QString &t) { errors << t; };
    b.OnHeading = [&](const QString &t) { headings << t; };
    b.OnStatus = [&](const QString &t) { statuses << t; };
    b.OnProgress = [&](int pos, int count) { progress << std::pair{pos, count}; };
    b.SetBatch(QStringLiteral("7"));
    EXPECT_FALSE(b.Verify());
    EXPECT_EQ(errors, QStringList{QStringLiteral("Line bad is negative.")});
    EXPECT_EQ(headings, QStringList{QStringLiteral("Verifying Test Batch # 7.")});
    EXPECT_EQ(statuses, QStringList{QStringLiteral("bad")});
    EXPECT_EQ(progress, (QList<std::pair<int, int>>{{1, 1}}));
}

TEST(TCustomBatch, LinesWithEqualKeysKeepTheirLoadingOrderAndSubLinesAreSortedToo)
{
    TTestBatch b;
    b.Add(2, "b1");
    b.Add(1, "a1");
    // This pointer is used again after more lines are added and after the sort, so a line must
    // keep its address through both.
    TTestLine *b2 = b.Add(2, "b2");
    b.Add(1, "a2");
    b.Add(3, "c");
    for (const auto &[key, name] : {std::pair{5, "x"}, {1, "y"}, {5, "z"}}) {
        auto *s = static_cast<TTestSub *>(b2->AddSubLine());
        s->Key = key;
        s->Name = QLatin1String(name);
    }
    EXPECT_EQ(b2->SubLineCount(), 3);
    TSQLLines lines;
    b.Post(lines);
    EXPECT_TRUE(b.Sorted());
    EXPECT_EQ(b.Names(), QStringList({"a1", "a2", "b1", "b2", "c"}));
    QStringList subs;
    for (int i = 0; i < b2->SubLineCount(); ++i)
        subs << static_cast<TTestSub *>(b2->SubLine(i))->Name;
    // Keys 5, 1, 5 loaded as x, y, z: y moves to the front, and x stays ahead of z.
    EXPECT_EQ(subs, QStringList({"y", "x", "z"}));
    ASSERT_EQ(lines.Count(), 5);
    EXPECT_EQ(lines.Line(0).Params().value(QStringLiteral("A")).toString(), QStringLiteral("a1"));
}

TEST(TCustomBatch, MissingOwnersAndDataAccessNameThemselves)
{
    TTestBatch b;
    // Gives the text of whatever EZarnException is raised; the fallback text makes a call that
    // raises nothing fail the comparison.
    const auto message = [](const std::function<void()> &f) {
        try {
            f();
        } catch (const EZarnException &e) {
            return e.message();
        }
        return QStringLiteral("no exception");
    };
    TTestLine *line = b.Add(1, "a");
    EXPECT_EQ(message([&] { b.GetDataAccess(); }), QStringLiteral("Data Access object not set"));
    EXPECT_EQ(message([&] { line->DataAccess(); }), QStringLiteral("Data Access object not set"));
    auto *sub = static_cast<TTestSub *>(line->AddSubLine());
    EXPECT_EQ(message([&] { sub->DataAccess(); }), QStringLiteral("Data Access object not set"));

    TTestLine orphan(nullptr);
    // A line without a batch answers null here, whereas a line whose batch lacks the object
    // raises.
    EXPECT_EQ(orphan.DataAccess(), nullptr);
    EXPECT_EQ(orphan.AccountInfo(), nullptr);
    EXPECT_EQ(message([&] { orphan.Verify(); }), QStringLiteral("Internal Error - Batch not set."));
    // The helper accepts any EZarnException, so the exact type is checked separately.
    EXPECT_THROW(orphan.Verify(), EPostingVerifyFail);
    TTestSub lineless(nullptr);
    EXPECT_EQ(message([&] { lineless.Verify(); }), QStringLiteral("Internal Error - Line not set."));
    EXPECT_THROW(lineless.Verify(), EPostingVerifyFail);
    // This sub line has a line, but that line has no batch: the check climbs through both owners
    // and reports the missing one.
    TTestSub underOrphan(&orphan);
    EXPECT_EQ(message([&] { underOrphan.Verify(); }), QStringLiteral("Internal Error - Batch not set."));
    EXPECT_NO_THROW(sub->Verify());
}

TEST(TCustomBatch, TheLayoutReachesTheDataAccessWhicheverIsSetFirst)
{
    TAccountInfo info;
    for (bool layoutFirst : {true, false}) {
        TTestBatch b;
        TdmCustomDataAccess da;
        if (layoutFirst) {
            b.SetAccountInfo(&info);
            b.SetDataAccess(&da);
        } else {
            b.SetDataAccess(&da);
            b.SetAccountInfo(&info);
        }
        EXPECT_EQ(da.AccountInfo(), &info);
        EXPECT_EQ(&b.GetDataAccess(), &da);
        // The line was never given either object, so it has to reach them through its batch, and
        // the sub line below through its line.
        TTestLine *line = b.Add(1, "a");
        EXPECT_EQ(line->AccountInfo(), &info);
        EXPECT_EQ(line->DataAccess(), &da);
        EXPECT_EQ(static_cast<TTestSub *>(line->AddSubLine())->AccountInfo(), &info);
    }
}

TEST(TCustomBatch, ClearEmptiesTheHeaderAndLinesButKeepsNumberUserAndBorrowedObjects)
{
    TTestBatch b;
    TAccountInfo info;
    b.SetAccountInfo(&info);
    b.SetBatch(QStringLiteral("12"));
    b.SetUserName(QStringLiteral("ANNE"));
    b.SetPeriod(QStringLiteral("2603"));
    b.SetBatchType(QStringLiteral("GL"));
    b.SetDescription(QStringLiteral("Journal"));
    b.SetDate(QDateTime(QDate(2026, 3, 4), QTime()));
    // The flags are set away from their defaults so that a Clear that skipped one would show.
    b.SetClosing(true);
    b.SetPrnJrnl(true);
    b.SetSQLDateFormat(QStringLiteral("YYYY-MM-DD"));
    b.Add(1, "a");
    b.Load();
    EXPECT_TRUE(b.Loaded());
    ASSERT_TRUE(b.Verify());
    b.Clear();
    EXPECT_EQ(b.LineCount(), 0);
    // Joined with "or", so a single flag left standing fails the check.
    EXPECT_FALSE(b.Loaded() || b.Verified() || b.Sorted() || b.Closing() || b.PrnJrnl());
    EXPECT_TRUE(b.Period().isEmpty() && b.BatchType().isEmpty() && b.Description().isEmpty());
    EXPECT_FALSE(b.Date().isValid());
    EXPECT_EQ(b.Batch(), QStringLiteral("12"));
    EXPECT_EQ(b.UserName(), QStringLiteral("ANNE"));
    EXPECT_EQ(b.SQLDateFormat(), QStringLiteral("YYYY-MM-DD"));
    EXPECT_EQ(b.AccountInfo(), &info);
}

TEST(TCustomBatch, DeletingALineFreesItAndTheBatchVerifiesAgain)
{
    TTestBatch b;
    b.Add(1, "a");
    b.Add(2, "b");
    ASSERT_TRUE(b.Verify());
    b.DeleteLine(0);
    // Only one line is left, so index 5 lies outside the batch and must be ignored.
    b.DeleteLine(5);
    EXPECT_FALSE(b.Verified());
    EXPECT_EQ(b.Names(), QStringList{"b"});
}

} // namespace
} // namespace zarn::posting

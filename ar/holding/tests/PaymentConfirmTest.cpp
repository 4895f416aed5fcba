// Payments in the holding account on a demo shop: ticking and querying the
// lines, the finds (bound, a quote matching literally), the call that
// confirms them with its five group flags, and the report by method.

#include "zarn/ar/PaymentConfirm.h"

#include "zarn/base/TblSys.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/DataSet.h"
#include "zarn/test/ShopDataset.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <gtest/gtest.h>
#include <memory>

namespace zarn::ar {
namespace {

QString s(const char *t) { return QString::fromLatin1(t); }
// The parse result is dereferenced unchecked, so the text passed here must be a well-formed
// amount.
db::Money m(const char *t) { return *db::Money::parse(QString::fromLatin1(t)); }

// Gives each test its own demo shop whose holding account has exactly six open debits, plus one
// reconciled line and one credit that the lists must leave out.
class HoldingAccount : public ::testing::Test {
protected:
    HoldingAccount() : dm(TdmSys::Create(made.path()))
    {
        hold = dm->Sys()[s("ARHOLDACCT")].asString();
        // The shop's own lines on this account go first, so the counts and totals below depend on
        // the rows inserted here alone.
        con().execute(s("DELETE FROM GL WHERE ACCT = :A"), {{s("A"), hold}});
        // The codes cover the report's cases: known methods, an empty one, an unknown one and a
        // lower-case "c". Two lines share the amount 12.50, so a find by amount has to return
        // both. The open debits add up to 10 + 20 + 30 + 12.50 + 12.50 + 7 = 92.
        const struct {
            const char *invc, *amount, *desc;
            int day;
        } lines[] = {{"A", "10", "Cash at the counter", 3}, {"C", "20", "Cheque 100432", 1},
                     {"R", "30", "Card payment", 2},        {"", "12.5", "O'Brien deposit", 2},
                     {"XYZ", "12.50", "Voucher 50%_off", 1}, {"c", "7", "Cheque 100433", 1}};
        // Raised before each insert, so the six lines carry distinct references from 990001 to
        // 990006.
        double ref = 990000;
        for (const auto &l : lines)
            con().execute(s("INSERT INTO GL (ID, ACCT, INVC, BATCH, [DESC], SOURCE, PERIOD, USERNAME, [DATE], DEBIT, "
                            "CREDIT, REF, CLOSING) VALUES ('  1001', :A, :I, '     HT1', :X, 'AR', '2612', 'ADMIN', :D, "
                            ":M, 0, :R, FALSE)"),
                          {{s("A"), hold},
                           {s("I"), QLatin1String(l.invc)},
                           {s("X"), QLatin1String(l.desc)},
                           {s("D"), QDate(2026, 12, l.day)},
                           {s("M"), QVariant::fromValue(m(l.amount))},
                           {s("R"), ++ref}});
        // A reconciled line and a credit are never listed.
        con().execute(s("INSERT INTO GL (ID, ACCT, INVC, BATCH, [DESC], DEBIT, CREDIT, REF, REC, CLOSING, [DATE]) "
                        "VALUES ('  1001', :A, 'A', 'HT1', 'Banked', 5, 0, 1, 'Y', FALSE, :D)"),
                      {{s("A"), hold}, {s("D"), QDate(2026, 12, 1)}});
        con().execute(s("INSERT INTO GL (ID, ACCT, INVC, BATCH, [DESC], DEBIT, CREDIT, REF, CLOSING, [DATE]) "
                        "VALUES ('  1001', :A, 'A', 'HT1', 'Credit', 0, 5, 2, FALSE, :D)"),
                      {{s("A"), hold}, {s("D"), QDate(2026, 12, 1)}});
    }

    db::Connection &con() { return *dm->MainCon(); }
    // Keeps the order of the list, so a comparison checks the order of the lines as well as which
    // were found.
    static QStringList descs(const THoldingRules &r)
    {
        QStringList out;
        for (const THoldingLine &l : r.Lines())
            out << l.desc;
        return out;
    }

    // Must stay declared before dm: the constructor creates dm from made.path(), and destruction
    // in reverse order lets dm go before the dataset it works on.
    test::ShopDataset made{test::ShopDataset::Kind::Shop};
    std::unique_ptr<TdmSys> dm;
    QString hold;
};

// Rows 0 to 2 hold 10, 20 and 30, so querying them gives 60. Querying row 1 again takes its 20 out
// and leaves 40.
TEST_F(HoldingAccount, QueriedLinesAddUpAndMoveFlaggedTicksThemForPosting)
{
    THoldingRules rules(*dm, QString());
    ASSERT_EQ(rules.Lines().size(), 6u);
    for (int row : {0, 1, 2})
        rules.Query(row);
    EXPECT_EQ(rules.QueryTotal(), m("60"));
    rules.Query(1);
    EXPECT_EQ(rules.QueryTotal(), m("40"));
    // Puts row 1 back, so three lines are in the query list when MoveFlagged runs. Until then none
    // is ticked, and a date alone does not allow posting.
    rules.Query(1);
    EXPECT_FALSE(rules.CanPost(s("19/12/2026")));
    rules.MoveFlagged();
    EXPECT_EQ(rules.QueryTotal(), db::Money());
    EXPECT_EQ(rules.TickedCount(), 3);
    EXPECT_TRUE(rules.CanPost(s("19/12/2026")));
    EXPECT_FALSE(rules.CanPost(s("")));
    // Ticks are stored as they are made.
    EXPECT_EQ(con().scalar(s("SELECT COUNT(*) FROM GL WHERE CURREC = 'X'")).toInt(), 3);
    rules.Toggle(0);
    rules.Toggle(0);
    EXPECT_EQ(rules.TickedCount(), 3);
    rules.SetAll(false);
    EXPECT_FALSE(rules.CanPost(s("19/12/2026")));
    // A second rules object reads the lines from the database, which shows that SetAll cleared the
    // stored ticks and not just those in memory.
    EXPECT_EQ(THoldingRules(*dm, QString()).TickedCount(), 0);
}

TEST_F(HoldingAccount, EachFindIsBoundAndAQuoteOrWildcardMatchesLiterally)
{
    THoldingRules rules(*dm, QString());
    // Gives the first find something to empty; without it the query total would be zero from the
    // start and the check below would prove nothing.
    rules.Query(0);
    // An unescaped "%" would match all six descriptions instead of the one that contains it. The
    // batch is stored padded and in capitals, so finding "ht1" shows that neither padding nor case
    // matters.
    const struct {
        TFindBy by;
        QString text;
        QStringList found;
    } cases[] = {
        {TFindBy::Debit, s("12.5"), {s("O'Brien deposit"), s("Voucher 50%_off")}},
        {TFindBy::Desc, s("o'brien"), {s("O'Brien deposit")}},
        {TFindBy::Desc, s("50%_"), {s("Voucher 50%_off")}},
        {TFindBy::Desc, s("%"), {s("Voucher 50%_off")}},
        {TFindBy::Desc, s("' OR ''='"), {}},
        {TFindBy::Batch, s("ht1"), {s("Cash at the counter"), s("Cheque 100432"), s("Card payment"), s("O'Brien deposit"),
                                 s("Voucher 50%_off"), s("Cheque 100433")}},
        {TFindBy::Date, QDate(2026, 12, 2).toString(db::shortDateFormat()),
         {s("Card payment"), s("O'Brien deposit")}},
    };
    for (const auto &c : cases) {
        rules.Refresh(c.by, c.text);
        EXPECT_EQ(descs(rules), c.found) << c.text.toStdString();
        EXPECT_EQ(rules.QueryTotal(), db::Money()) << "a find empties the query list";
    }
    // Starts at 0, so a find that raises nothing fails the check. The second check cannot pass on
    // the first one's number, since 6097 is not 6023.
    int refused = 0;
    try {
        rules.Refresh(TFindBy::Debit, s("ten"));
    } catch (const EZarnException &e) {
        refused = e.number();
    }
    EXPECT_EQ(refused, 6097);
    try {
        rules.Refresh(TFindBy::Date, s("31/31/2026"));
    } catch (const EZarnException &e) {
        refused = e.number();
    }
    EXPECT_EQ(refused, 6023);
}

TEST_F(HoldingAccount, PostPassesTheDateTheFiveGroupFlagsInOrderAndThePeriod)
{
    TfrmPaymentConfirm dlg(*dm, QString());
    QDate date;
    THoldingGroups groups;
    QString period;
    int calls = 0;
    // Stands in for the posting library. It marks the ticked line as reconciled and returns true,
    // so the lines are read again and that one drops out.
    dlg.Rules().SetPostCall([&](const QDate &d, const THoldingGroups &g, const QString &, const QString &p) {
        date = d;
        groups = g;
        period = p;
        ++calls;
        con().execute(s("UPDATE GL SET REC = 'Y' WHERE CURREC = 'X'"));
        return true;
    });
    auto *post = dlg.findChild<QPushButton *>(s("bbnPost"));
    // Ticking through the rules goes past the dialog, so Fill has to bring the dialog up to date.
    // Post stays off because no date is given yet.
    dlg.Rules().Toggle(1);
    dlg.Fill();
    EXPECT_FALSE(post->isEnabled());
    dlg.findChild<QLineEdit *>(s("edDate"))->setText(QDate(2026, 12, 19).toString(db::shortDateFormat()));
    dlg.findChild<QLineEdit *>(s("edPeriod"))->setText(s("2612"));
    EXPECT_TRUE(post->isEnabled());
    // The two boxes are not neighbours in the flag order, so flags passed one place off would show
    // up in the checks below.
    for (const char *box : {"ckbEFTPos", "ckbDebitCard"})
        dlg.findChild<QCheckBox *>(QLatin1String(box))->setChecked(true);
    dlg.bbnPostClick();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(date, QDate(2026, 12, 19));
    EXPECT_EQ(period, s("2612"));
    EXPECT_FALSE(groups.cashAndCheques);
    EXPECT_TRUE(groups.eftpos);
    EXPECT_FALSE(groups.creditCards);
    EXPECT_TRUE(groups.debitCards);
    EXPECT_FALSE(groups.finance);
    // Six lines less the posted one leaves five. None of these is ticked, so Post goes off again.
    EXPECT_EQ(dlg.findChild<QTableWidget *>(s("dbgGL"))->rowCount(), 5);
    EXPECT_FALSE(post->isEnabled());
}

TEST_F(HoldingAccount, TheReportGroupsByMethodAndPutsEmptyOrUnknownCodesUnderOtherPayments)
{
    TPaymentsInHoldingRpt report(*dm, hold);
    ASSERT_TRUE(report.DoReport(400, 130));
    QStringList body;
    // Separators and blank lines are dropped and the columns joined, so a heading standing alone
    // becomes an entry equal to its text.
    for (int i = 0; i < report.LineCount(); ++i) {
        const TRptLine &l = report.Line(i);
        if (l.kind != TLineType::liSeparators)
            if (!l.texts.join(QString()).trimmed().isEmpty())
                body << l.texts.join(QLatin1Char('|')).trimmed();
    }
    // Matches a whole entry, not a part of one, and gives -1 when the heading is absent, as for a
    // method without lines.
    const auto at = [&](const char *t) { return body.indexOf(QLatin1String(t)); };
    ASSERT_GE(at("Cash Payments"), 0) << qPrintable(body.join(QLatin1Char('\n')));
    EXPECT_LT(at("Cash Payments"), at("Cheque Payments"));
    EXPECT_LT(at("Cheque Payments"), at("Credit Card Payments"));
    EXPECT_LT(at("Credit Card Payments"), at("Other Payments"));
    EXPECT_EQ(at("EFTPOS Payments"), -1);
    // The lower-case cheque counts as a cheque, dated first.
    const int cheques = at("Cheque Payments");
    // One entry stands between the heading and the first detail line, hence the 2. Both cheques
    // have the same date, so either may come first.
    EXPECT_TRUE(body[cheques + 2].contains(s("Cheque 100432")) || body[cheques + 2].contains(s("Cheque 100433")));
    const QStringList other = body.mid(at("Other Payments"));
    EXPECT_TRUE(other.filter(s("O'Brien deposit")).size() == 1 && other.filter(s("Voucher 50%_off")).size() == 1);
    // The grand total is the sum of the six open debits.
    EXPECT_TRUE(body.last().endsWith(s("92.00"))) << qPrintable(body.last());
}

} // namespace
} // namespace zarn::ar

/*
 * Stores rows for one test, posts them through a posting controller and reads the tables back, all
 * over the one connection `con`. A test builds its batch from the top down: `header`, then each
 * `document` or `payment`, then its `line` or `allocation` rows, tied together by batch and
 * reference. The post helpers then construct a controller, open it and execute it only if it
 * loaded. The window of the latest run stays in `form`, where `errors` and `picture` look for it,
 * while balances and row counts come straight from the tables.
 */
#pragma once
// A shop dataset with the AR period set to June 2026 and the helpers that
// store AR invoice batches, posted invoices and payment batches, post them
// as the AR program's commands do (silently, on the test's connection) and
// read back what they wrote.

#include "zarn/common/Messages.h"
#include "zarn/common/ZarnException.h"
#include "zarn/posting/ADSDataAccess.h"
#include "zarn/posting/ARPost3.h"
#include "zarn/test/ShopDataset.h"
#include "zarn/test/WatchedStatements.h"
#include "zarn/test/YearPeriods.h"

#include <QCheckBox>
#include <QDate>
#include <QDir>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace zarn::posting::artest {

using db::Money;

// Amounts are bound as Money rather than as a bare double, so stored figures take the same type
// throughout.
inline QVariant m(double v)
{
    return QVariant::fromValue(Money::fromDouble(v));
}

// Builds the expected text from the message number through the exception class, so a test need not
// repeat the wording.
inline QString message(int number, const QList<int> &inserted = {}, const QVariantList &args = {})
{
    return EZarnException(number, inserted, args).message();
}

// GoogleTest makes a new object of this class for each test, so the dataset, connection and window
// are not carried from one test to the next.
class ARPostingFixture : public ::testing::Test {
protected:
    // The constructor writes the same period as a literal in its UPDATE, and Day has to fall
    // within it: change the three together.
    static inline const QString Period = QStringLiteral("2606");
    static inline const QDate Day = QDate(2026, 6, 15);

    ARPostingFixture() : con(ds.connect())
    {
        test::AddMissingPeriodsOf(*con, Day.year());
        // Read before the next statement overwrites it, since `useDemoPeriod` puts this value
        // back.
        demoPeriod = value(QStringLiteral("SELECT ARPERIOD FROM Sys")).toString();
        exec(QStringLiteral("UPDATE Sys SET ARPERIOD = '2606'"));
        exec(QStringLiteral("INSERT INTO GSTRATES (ID, TAXDESC, RATE) VALUES ('T', 'Ten', 10)"));
        // The NOT EXISTS keeps a customer who already has a balance row from getting a second one.
        // The row has to be there, because an UPDATE of a missing one changes nothing.
        for (const QString &id : {C1, C2})
            exec(QStringLiteral("INSERT INTO CustBal (CUSTID) SELECT :id WHERE NOT EXISTS "
                                "(SELECT 1 FROM CustBal WHERE CUSTID = :id)"),
                 {{QStringLiteral("id"), id}});
    }

    // The demo batches are in the period the dataset was made in.
    void useDemoPeriod() { exec(QStringLiteral("UPDATE Sys SET ARPERIOD = :p"), {{QStringLiteral("p"), demoPeriod}}); }

    // The natural account gets a fixed prefix: "4000" becomes "01-01-4000".
    static QString acct(const char *natural) { return QStringLiteral("01-01-") + QLatin1String(natural); }

    void exec(const QString &sql, const db::Params &p = {}) { con->execute(sql, p); }
    QVariant value(const QString &sql, const db::Params &p = {}) { return con->scalar(sql, p); }
    double money(const QString &sql, const db::Params &p = {}) { return value(sql, p).toDouble(); }
    // Table and condition become part of the SQL text; only the values in `p` are bound. Both are
    // filled in by one `arg` call, so a percent sign and digit inside the condition are not taken
    // for a placeholder.
    int count(const QString &table, const QString &where = QStringLiteral("1 = 1"), const db::Params &p = {})
    {
        return value(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2").arg(table, where), p).toInt();
    }
    // A column name cannot be a bound parameter, so it is put into the text. A NULL balance reads
    // as 0.
    double custBal(const QString &id, const char *column)
    {
        return money(QStringLiteral("SELECT COALESCE(%1, 0) FROM CustBal WHERE CUSTID = :id").arg(QLatin1String(column)),
                     {{QStringLiteral("id"), id}});
    }
    // The type is part of the key because rows of different types can share a reference, as a
    // deposit's UN row and the DR row that closes it do.
    double arBal(const QString &reference, const char *type = "IN")
    {
        return money(QStringLiteral("SELECT Bal FROM AR WHERE Reference = :r AND \"Type\" = :t"),
                     {{QStringLiteral("r"), reference}, {QStringLiteral("t"), QLatin1String(type)}});
    }
    // Debits and credits of the batch's GL rows.
    std::pair<double, double> glSums(const QString &batch)
    {
        // SUM over no rows is NULL, so COALESCE makes a batch without GL rows answer 0 and 0.
        const db::Params b{{QStringLiteral("b"), batch}};
        return {money(QStringLiteral("SELECT COALESCE(SUM(DEBIT), 0) FROM GL WHERE BATCH = :b"), b),
                money(QStringLiteral("SELECT COALESCE(SUM(CREDIT), 0) FROM GL WHERE BATCH = :b"), b)};
    }

    // The total is stored as given, not added up from the documents: for invoices of 20 and 35 the
    // caller passes 55. Date and period are independent, so a test can make them disagree.
    void header(const QString &batch, const char *type, double total, bool printed = true, const QDate &date = Day,
                const QString &period = Period)
    {
        exec(QStringLiteral("INSERT INTO BATCHTTL (BATCH, BATCHTYPE, PERIOD, \"DATE\", \"DESC\", TOTAL, CLOSING, PRNJRNL) "
                            "VALUES (:b, :t, :p, :d, 'Test batch', :total, FALSE, :j)"),
             {{QStringLiteral("b"), batch}, {QStringLiteral("t"), QLatin1String(type)}, {QStringLiteral("p"), period},
              {QStringLiteral("d"), date}, {QStringLiteral("total"), m(total)}, {QStringLiteral("j"), printed}});
    }
    // Tests fill this by position, as in {C1, ref, ref, 20, 20}, so a new field belongs at the
    // end.
    struct Doc {
        QString id, reference, invNo;
        double amt, bal;
        QString type = QStringLiteral("IN");
        QDate date = Day;
        QString oedt = {};
    };
    void document(const QString &batch, const Doc &d, int order)
    {
        exec(QStringLiteral("INSERT INTO ARBatch (BATCH, ID, REFERENCE, INVNO, \"DESC\", \"DATE\", AMT, BAL, \"TYPE\", OEDT, "
                            "ListOrder) VALUES (:b, :id, :r, :i, 'Sundry invoice', :d, :a, :bal, :t, :o, :ord)"),
             {{QStringLiteral("b"), batch}, {QStringLiteral("id"), d.id}, {QStringLiteral("r"), d.reference},
              {QStringLiteral("i"), d.invNo}, {QStringLiteral("d"), d.date}, {QStringLiteral("a"), m(d.amt)},
              {QStringLiteral("bal"), m(d.bal)}, {QStringLiteral("t"), d.type}, {QStringLiteral("o"), d.oedt},
              {QStringLiteral("ord"), order}});
    }
    // Batch and reference must be those of the document the line belongs to. A second line of the
    // same document needs its own `order`, as the default is 1.
    void line(const QString &batch, const QString &reference, const QString &account, double amount,
              const char *tax = "E", int order = 1, const QDate &date = Day, const QString &desc = QStringLiteral("Line"))
    {
        exec(QStringLiteral("INSERT INTO ARBtchDT (REFERENCE, BATCH, \"DATE\", ACCT, \"DESC\", AMOUNT, TAXCODE, SOURCE, "
                            "USERNAME, ListOrder) VALUES (:r, :b, :d, :a, :desc, :amt, :t, 'AR', 'ADMIN', :o)"),
             {{QStringLiteral("r"), reference}, {QStringLiteral("b"), batch}, {QStringLiteral("d"), date},
              {QStringLiteral("a"), account}, {QStringLiteral("desc"), desc}, {QStringLiteral("amt"), m(amount)},
              {QStringLiteral("t"), QLatin1String(tax)}, {QStringLiteral("o"), order}});
    }
    // One invoice of one revenue line, in a batch of its own.
    void simpleBatch(const QString &batch, const Doc &d)
    {
        // The header takes `amt` and the revenue line takes `bal`; with 80 and 80 the header,
        // document and line all carry 80.
        header(batch, "AR", d.amt);
        document(batch, d, 1);
        line(batch, d.reference, acct("4000"), d.bal);
    }
    // The one amount fills both BAL and AMT, so the invoice starts wholly open. Only the AR row is
    // written; CustBal and GL keep their figures.
    void posted(const QString &id, const QString &reference, const QString &invNo, double bal,
                const QString &type = QStringLiteral("IN"), const QDate &due = QDate(2026, 6, 30))
    {
        exec(QStringLiteral("INSERT INTO AR (ID, REFERENCE, INVNO, \"DATE\", \"DESC\", BAL, AMT, \"TYPE\", Due) "
                            "VALUES (:id, :r, :i, :d, 'Posted', :b, :b, :t, :due)"),
             {{QStringLiteral("id"), id}, {QStringLiteral("r"), reference}, {QStringLiteral("i"), invNo},
              {QStringLiteral("d"), Day}, {QStringLiteral("b"), m(bal)}, {QStringLiteral("t"), type},
              {QStringLiteral("due"), due}});
    }
    struct Pay {
        QString reference, id, type;
        double amount;
        bool hold = false;
        QDate date = Day;
        QString check = QStringLiteral("CHK1");
    };
    void payment(const QString &batch, const Pay &p, int order)
    {
        exec(QStringLiteral("INSERT INTO PAYMENTS (BATCH, REFERENCE, ID, \"TYPE\", \"CHECK\", AMOUNT, \"DATE\", HOLD, "
                            "ListOrder) VALUES (:b, :r, :id, :t, :c, :a, :d, :h, :o)"),
             {{QStringLiteral("b"), batch}, {QStringLiteral("r"), p.reference}, {QStringLiteral("id"), p.id},
              {QStringLiteral("t"), p.type}, {QStringLiteral("c"), p.check}, {QStringLiteral("a"), m(p.amount)},
              {QStringLiteral("d"), p.date}, {QStringLiteral("h"), p.hold}, {QStringLiteral("o"), order}});
    }
    // The row carries no batch, so it is tied to one only through the payment's reference. `order`
    // also serves as the DetailID, so give each allocation its own.
    void allocation(const QString &payRef, const QString &arRef, const QString &invNo, double paid, double discount,
                    bool fromPosted, int order, const QString &oedt = {})
    {
        exec(QStringLiteral("INSERT INTO PAYDET (PAYREF, ARREF, INVNO, PDTODAY, DISCOUNT, FROMPOSTED, OEDT, ListOrder, "
                            "DetailID) VALUES (:p, :a, :i, :pd, :disc, :f, :o, :ord, :ord)"),
             {{QStringLiteral("p"), payRef}, {QStringLiteral("a"), arRef}, {QStringLiteral("i"), invNo},
              {QStringLiteral("pd"), m(paid)}, {QStringLiteral("disc"), m(discount)}, {QStringLiteral("f"), fromPosted},
              {QStringLiteral("o"), oedt}, {QStringLiteral("ord"), order}});
    }

    // Posts silently on this test's connection, as the AR program's posting
    // commands do; answers the result.
    template <typename Controller>
    bool post(const QString &batch)
    {
        // A new window for each run, so the log holds that run alone. It is a member because the
        // controller is gone by the time a test reads the log.
        form = std::make_unique<TfrmPostingCommon>();
        Controller controller(batch, QStringLiteral("ADMIN"), ds.path(), true, form.get(), con);
        controller.Open();
        // False covers both a batch refused on loading and a posting that failed; `errors` helps
        // tell them apart.
        return controller.Loaded() && controller.Execute();
    }
    bool postInvoices(const QString &batch) { return post<TdmARInvPost>(batch); }
    // As post, counting in `counted` the statements matching `pattern` that
    // the run sends on its own connection and on this test's.
    template <typename Controller>
    bool postCounting(const QString &batch, const QRegularExpression &pattern, int &counted)
    {
        form = std::make_unique<TfrmPostingCommon>();
        Controller controller(batch, QStringLiteral("ADMIN"), ds.path(), true, form.get(), con);
        // The watcher needs the controller's own connection, so it comes after the controller, and
        // it comes before Open so that statements sent while loading are counted too. The cast is
        // to a reference, so another data access class throws instead of yielding null.
        test::WatchedStatements read(
            pattern, {dynamic_cast<TdmADSDataAccess &>(controller.DataAccess()).Connection().get(), con.get()});
        controller.Open();
        const bool posted = controller.Loaded() && controller.Execute();
        counted = read.count();
        return posted;
    }
    bool postPayments(const QString &batch) { return post<TdmARPayPost>(batch); }

    // Also empty when nothing has been posted yet, so check the result of the run as well.
    QStringList errors() const
    {
        QStringList out;
        if (form)
            for (const TLine &l : form->Log())
                if (l.Kind == TLine::Error)
                    out << l.Text;
        return out;
    }
    // Posts the stored batch with a failing statement added after its own:
    // the run answers "SQL Failed." and every table of `tables`, and every
    // figure `sums` selects, is as it was.
    template <typename Controller, typename BatchOf>
    void expectAFailingLastStatementChangesNothing(const QString &batch, const QStringList &tables,
                                                   const QStringList &sums, BatchOf batchOf)
    {
        // Counts come first and sums after, in a fixed order, so two snapshots compare item by
        // item. The sums catch changes in place: a balance going from 100 to 80 leaves the row
        // count as it was.
        const auto snapshot = [&] {
            QList<double> out;
            for (const QString &t : tables)
                out << count(t);
            for (const QString &sql : sums)
                out << money(sql);
            return out;
        };
        const QList<double> before = snapshot();
        // A local window, so `errors` and `picture` do not show this run.
        TfrmPostingCommon f;
        Controller controller(batch, QStringLiteral("ADMIN"), ds.path(), true, &f, con);
        controller.Open();
        ASSERT_TRUE(controller.Loaded());
        sqlstatements::TSQLLines lines;
        batchOf(controller)->Post(lines);
        // Added last, so the batch's own statements come before the failure and have to be undone.
        lines.AddSQL(QStringLiteral("UPDATE PstdGLBatch SET Total = 0 WHERE Batch = 'NONE'"));
        EXPECT_FALSE(RunPostingSQL(lines, *con, f));
        EXPECT_EQ(f.Log().constLast().Text, QStringLiteral("SQL Failed."));
        // Read on the connection the statements ran on, which would also show changes left
        // uncommitted.
        EXPECT_EQ(snapshot(), before);
    }

    // The posting window with its log, as a PNG in ZARN_PNG_DIR when set.
    void picture(const char *name)
    {
        const QString dir = qEnvironmentVariable("ZARN_PNG_DIR");
        if (dir.isEmpty() || !form)
            return;
        form->findChild<QCheckBox *>(QStringLiteral("ckbShowDetails"))->setChecked(true);
        form->show();
        // Lets the shown window handle its pending layout and paint events before it is grabbed.
        QApplication::processEvents();
        form->grab().save(QDir(dir).filePath(QLatin1String(name) + QStringLiteral(".png")));
    }
    QString errorText() const { return errors().join(QLatin1Char('\n')); }

    QString demoPeriod;
    // Customer numbers are padded with leading blanks to six characters; trim them when comparing
    // with message text.
    const QString C1 = QStringLiteral("  1005"), C2 = QStringLiteral("  1006");
    // Members are built in this order and destroyed in reverse: the dataset must exist before it
    // can be connected to, and the window goes before the connection and the dataset.
    test::ShopDataset ds;
    db::ConnectionPtr con;
    std::unique_ptr<TfrmPostingCommon> form;
};

} // namespace zarn::posting::artest

/*
 * Gives the inventory posting tests a shop dataset, one connection to it and SQL helpers that
 * store unposted documents and read tables back. The constructor settles period and day first, and
 * the helpers that insert dated rows stamp them with that day. A test stores headers and lines,
 * takes a posting window from newForm, hands it to a controller together with con, and then
 * compares the tables and the window's log with what it expects. The log helpers read the window
 * made last, so a new run does not show the messages of the one before.
 */
#pragma once
// The demo shop for the inventory postings: helpers that store purchase
// orders, adjustment batches, value adjustments and posted invoices, run the
// postings on the test's connection and read back what they wrote.

#include "zarn/base/StrUtil.h"
#include "zarn/common/Messages.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/Query.h"
#include "zarn/posting/IPPost3.h"
#include "zarn/posting/PostingCommon.h"
#include "zarn/test/ShopDataset.h"
#include "zarn/ui/Prompt.h"

#include <QCheckBox>
#include <QDate>
#include <QDir>
#include <gtest/gtest.h>

namespace zarn::posting::iptest {

using db::Money;

// Binds an amount as Money instead of a plain double, so that costs and taxes reach the database
// as the decimal type.
inline QVariant m(double v)
{
    return QVariant::fromValue(Money::fromDouble(v));
}

// Takes the expected text from the exception class itself, so a test names a message by its
// number, inserted message numbers and arguments and holds no copy of the wording.
inline QString message(int number, const QList<int> &inserted = {}, const QVariantList &args = {})
{
    return EZarnException(number, inserted, args).message();
}

// Item keys are matched at their full width of 15, so a bare code would find nothing in SQL:
// UND-RUBBER11 has 12 characters and gets three leading spaces.
inline QString item(const char *code)
{
    return RightJustify(QLatin1String(code), 15);
}

class IPPostingFixture : public ::testing::Test {
public:
    IPPostingFixture() : con(ds.connect())
    {
        period = value(QStringLiteral("SELECT GLPERIOD FROM Sys")).toString();
        const QDate start = value(QStringLiteral("SELECT \"Start\" FROM Periods WHERE Period = :P"), {{QStringLiteral("P"), period}}).toDate();
        const QDate end = value(QStringLiteral("SELECT \"End\" FROM Periods WHERE Period = :P"), {{QStringLiteral("P"), period}}).toDate();
        const QDate today = QDate::currentDate();
        // Keeps the posting date inside the GL period whatever the machine's clock says: with a
        // period of 1 to 31 March, 10 April becomes 31 March and 10 February becomes 1 March.
        day = today < start ? start : (today > end ? end : today);
        // The demo's pending value adjustments are the demo's; each test
        // stores its own.
        exec(QStringLiteral("DELETE FROM IPAdjustV"));
    }

    void exec(const QString &sql, const db::Params &p = {}) { con->execute(sql, p); }
    QVariant value(const QString &sql, const db::Params &p = {}) { return con->scalar(sql, p); }
    // A null value turns into 0 here, so a query whose null matters has to be read with value
    // instead.
    double number(const QString &sql, const db::Params &p = {}) { return value(sql, p).toDouble(); }
    // Table and condition go into the SQL as text, and only the values in p are bound, so a
    // condition should carry parameters for its data.
    int count(const QString &table, const QString &where = QStringLiteral("1 = 1"), const db::Params &p = {})
    {
        return value(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2").arg(table, where), p).toInt();
    }
    double onHand(const QString &it) { return number(QStringLiteral("SELECT COALESCE(ONHAND, 0) FROM ITEM WHERE ITEM = :I"), {{"I", it}}); }

    // The item's stock made exactly these layers (newest last), dated
    // before today; answers their keys.
    QList<int> layers(const QString &it, const QList<double> &qtys, const QList<double> &costs = {})
    {
        exec(QStringLiteral("DELETE FROM ItemCost WHERE Item = :I"), {{"I", it}});
        double total = 0;
        QList<int> keys;
        for (int i = 0; i < qtys.size(); ++i) {
            const double cost = i < costs.size() ? costs[i] : 10.0 + i;
            exec(QStringLiteral("INSERT INTO ItemCost (Item, \"Date\", Qty, UnitCost, UnitBuff) VALUES (:I, :D, :Q, :C, :C)"),
                 {{"I", it}, {"D", day.addDays(-30 + i)}, {"Q", qtys[i]}, {"C", m(cost)}});
            // Reads back the key of the row just inserted, which relies on keys rising with each
            // insert.
            keys << value(QStringLiteral("SELECT MAX([Key]) FROM ItemCost WHERE Item = :I"), {{"I", it}}).toInt();
            total += qtys[i];
        }
        // Stock on hand has to agree with the sum of the layers before a posting starts; an empty
        // list leaves the item at 0. The ItemDet update has no location condition, so each row of
        // the item gets the whole total.
        exec(QStringLiteral("UPDATE ITEM SET ONHAND = :Q WHERE ITEM = :I"), {{"Q", total}, {"I", it}});
        exec(QStringLiteral("UPDATE ItemDet SET Onhand = :Q WHERE Item = :I"), {{"Q", total}, {"I", it}});
        return keys;
    }
    // Sorted by key, which is the order in which layers stored them, so expected lists read oldest
    // first.
    QList<double> layerQtys(const QString &it)
    {
        db::Query q(con, QStringLiteral("SELECT Qty FROM ItemCost WHERE Item = :I ORDER BY [Key]"));
        q.setParam(QStringLiteral("I"), it);
        q.open();
        QList<double> out;
        for (; !q.eof(); q.next())
            out << q[QStringLiteral("Qty")].asFloat();
        return out;
    }

    // An "IP" batch in the GL period.
    void batch(const QString &b, const QString &desc = QStringLiteral("Stock count"))
    {
        exec(QStringLiteral("INSERT INTO BATCHTTL (BATCH, \"DATE\", PERIOD, \"DESC\", BATCHTYPE, CLOSING, PRNJRNL) "
                            "VALUES (:B, :D, :P, :T, 'IP', FALSE, FALSE)"),
             {{"B", b}, {"D", day}, {"P", period}, {"T", desc}});
    }
    // A positive quantity adds stock and a negative one removes it. A stockKey of 0 names no
    // layer; otherwise it is one of the keys that layers returned.
    void adjust(const QString &b, const QString &it, double qty, int stockKey = 0, const QString &acct = QStringLiteral("01-01-5300"))
    {
        exec(QStringLiteral("INSERT INTO IPAdjust (BATCH, ITEM, \"DATE\", \"DESC\", QTY, ACCT, TRANSCODE, USERNAME, StockKey) "
                            "VALUES (:B, :I, :D, 'Count', :Q, :A, 'A', 'ADMIN', :K)"),
             {{"B", b}, {"I", it}, {"D", day}, {"Q", qty}, {"A", acct}, {"K", stockKey}});
    }

    // A value adjustment waiting.
    void valueLine(const QVariantMap &fields)
    {
        QVariantMap v{{"Date", day}, {"Desc", QStringLiteral("Revalue")}, {"Acct", QStringLiteral("01-01-5300")},
                      {"TransCode", QStringLiteral("A")}, {"BuffCost", m(0)}, {"Qty", m(0)}, {"MakeNew", false},
                      {"UserName", QStringLiteral("ADMIN")}, {"ZeroAdj", false}, {"ToShortEnd", false}, {"StockKey", 0}};
        for (auto it = fields.begin(); it != fields.end(); ++it)
            v.insert(it.key(), it.value());
        QStringList cols, places;
        db::Params p;
        // Columns and placeholders are collected in one pass over the same map, which keeps the
        // two lists in step.
        for (auto it = v.begin(); it != v.end(); ++it) {
            cols << QLatin1Char('"') + it.key() + QLatin1Char('"');
            places << QLatin1Char(':') + it.key();
            p.insert(it.key(), it.value());
        }
        exec(QStringLiteral("INSERT INTO IPAdjustV (%1) VALUES (%2)").arg(cols.join(QLatin1Char(',')), places.join(QLatin1Char(','))), p);
    }

    // A purchase order header; its lines with `poLine`.
    void po(const QString &n, const QString &type, double cost, double tax, const QString &vendor = QStringLiteral("  2001"),
            const QString &poNumber = {}, const QString &poType = {})
    {
        exec(QStringLiteral("INSERT INTO IP (NUMBER, ID, \"TYPE\", PONUMBER, POTYPE, \"DATE\", COST, FEDTAX, POSTED, PORECEIPT, CLOSED, "
                            "CANCELED) VALUES (:N, :V, :T, :PN, :PT, :D, :C, :F, FALSE, FALSE, FALSE, FALSE)"),
             {{"N", n}, {"V", vendor}, {"T", type}, {"PN", poNumber}, {"PT", poType}, {"D", day}, {"C", m(cost)}, {"F", m(tax)}});
    }
    // The tax is per unit, while EXTEND is quantity times cost rounded to cents: 3 at 8.20 is
    // stored as 24.60. The factor does not enter EXTEND. The answer is the RecID of the new line.
    int poLine(const QString &n, const QString &it, double qty, double cost, double tax, double factor = 1,
               const QString &taxable = QStringLiteral("S"))
    {
        exec(QStringLiteral("INSERT INTO IPDet (NUMBER, ITEM, \"DESC\", QTY, COST, EXTEND, FEDTAX, Taxable, Factor, CANCELLED) "
                            "VALUES (:N, :I, 'Line', :Q, :C, :E, :F, :X, :FA, FALSE)"),
             {{"N", n}, {"I", it}, {"Q", qty}, {"C", m(cost)}, {"E", m(qRound(qty * cost * 100) / 100.0)}, {"F", m(tax)},
              {"X", taxable}, {"FA", factor}});
        return value(QStringLiteral("SELECT MAX(RecID) FROM IPDet WHERE NUMBER = :N"), {{"N", n}}).toInt();
    }
    // An order document with lines waiting on purchase order `po`.
    void orderDoc(const QString &n, const QString &type = QStringLiteral("O"))
    {
        exec(QStringLiteral("INSERT INTO OE (NUMBER, \"TYPE\", ID, SALESMAN, \"DATE\", POSTED, COMPLETE) VALUES (:N, :T, '  1005', "
                            "'Hemi Walker', :D, FALSE, FALSE)"),
             {{"N", n}, {"T", type}, {"D", day}});
    }
    // The record number also serves as the list order, and poNumber ties the line to the purchase
    // order that will supply it.
    void docLine(const QString &n, int record, const QString &it, const QString &poNumber, const QString &status = QStringLiteral("U"),
                 const QString &type = QStringLiteral("O"))
    {
        exec(QStringLiteral("INSERT INTO OEDet (NUMBER, \"TYPE\", ITEM, \"DESC\", QTYSHIP, RECORDNO, LISTORDER, PONUMBER, POSTATUS) "
                            "VALUES (:N, :T, :I, 'Line', 1, :R, :R, :P, :S)"),
             {{"N", n}, {"T", type}, {"I", it}, {"R", record}, {"P", poNumber}, {"S", status}});
    }

    // Lines of one kind, or every line for a negative kind; empty as long as no window was made.
    QStringList log(int kind = -1) const
    {
        QStringList out;
        if (form)
            for (const TLine &l : form->Log())
                if (kind < 0 || l.Kind == kind)
                    out << l.Text;
        return out;
    }
    QString errors() const { return log(TLine::Error).join(QLatin1Char('\n')); }
    // Destroys the window of the run before, so a controller or reference that still uses that one
    // must be finished with first.
    TfrmPostingCommon &newForm()
    {
        form = std::make_unique<TfrmPostingCommon>();
        return *form;
    }
    // The posting window with its log, as a PNG in ZARN_PNG_DIR when set.
    void picture(const char *name)
    {
        const QString dir = qEnvironmentVariable("ZARN_PNG_DIR");
        if (dir.isEmpty() || !form)
            return;
        if (auto *box = form->findChild<QCheckBox *>(QStringLiteral("ckbShowDetails")))
            box->setChecked(true);
        form->show();
        form->grab().save(QDir(dir).filePath(QLatin1String(name) + QStringLiteral(".png")));
    }

    // Declared before con because con is opened from it; members are destroyed in reverse, so the
    // window and the connection go before the dataset.
    test::ShopDataset ds;
    db::ConnectionPtr con;
    QString period;
    QDate day;
    std::unique_ptr<TfrmPostingCommon> form;
};

} // namespace zarn::posting::iptest

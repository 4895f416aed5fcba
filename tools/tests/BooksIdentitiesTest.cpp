// An accountant's first checks on the demo shop's books, after everything
// the demo leaves waiting is posted through the posting routines the menu
// commands run, and again after a month of trading posted the same way:
// each identity below is a pair of figures that must agree, and a failure
// names the identity and both figures.
#include "zarn/ar/Statements.h"
#include "zarn/ar/UpdateARBalances.h"
#include "zarn/base/ModuleStart.h"
#include "zarn/base/TblSys.h"
#include "zarn/db/Money.h"
#include "zarn/db/Query.h"
#include "zarn/gl/GSTReturn.h"
#include "zarn/posting/APPost3.h"
#include "zarn/posting/ARAdjustPost.h"
#include "zarn/posting/ARPost3.h"
#include "zarn/posting/GLPost3.h"
#include "zarn/posting/IPPost3.h"
#include "zarn/posting/OEPost3.h"
#include "zarn/posting/PostingCommon.h"
#include "zarn/test/Artifacts.h"
#include "zarn/test/ShopDataset.h"
#include "zarn/test/StatementFigures.h"
#include "zarn/ui/Prompt.h"
#include "DemoIPPosting.h"
#include "DemoOEPosting.h"
#include "zarn/base/SysNumbers.h"

#include <cstdio>
#include <algorithm>
#include <tuple>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <memory>

namespace zarn::tools {
namespace {

using db::Money;

QString s(const char *t) { return QString::fromLatin1(t); }

// One pair of figures of an identity that should agree.
struct Pair {
    QString what;
    Money left, right;
};

// An identity: its name, the names of its two sides, and the pairs it
// compares on the books as they stand.
struct Identity {
    const char *name;
    const char *left, *right;
    std::function<std::vector<Pair>()> pairs;
};

class Books : public ::testing::Test {
protected:
    Books() : made(test::ShopDataset::Kind::Shop), dm(TdmSys::Create(made.path()))
    {
        SetCurrentModuleUser({s("ADMIN"), s("Administrator"), QString(), QLatin1Char('9')});
    }
    ~Books() override { SetCurrentModuleUser({}); }

    db::Connection &con() { return *dm->MainCon(); }
    Money money(const QString &sql, const db::Params &p = {})
    {
        return Money::fromDouble(con().scalar(sql, p).toDouble()).rounded(2);
    }
    // Each row's first column as text and second as money (given as a
    // real, "1.0 * ...", so that no row's whole number types the column).
    std::vector<std::pair<QString, Money>> rows(const QString &sql, const db::Params &p = {})
    {
        db::Query q(dm->MainCon(), sql);
        for (auto it = p.begin(); it != p.end(); ++it)
            q.setParam(it.key(), it.value());
        q.open();
        std::vector<std::pair<QString, Money>> out;
        for (; !q.eof(); q.next())
            out.push_back({q.fields().at(0)->asString().trimmed(),
                           Money::fromDouble(q.fields().at(1)->asFloat()).rounded(2)});
        return out;
    }
    QStringList column(const QString &sql)
    {
        db::Query q(dm->MainCon(), sql);
        q.open();
        QStringList out;
        for (; !q.eof(); q.next())
            out << q.fields().at(0)->asString();
        return out;
    }
    // Left and right keyed alike; a key on one side only pairs with 0.
    static std::vector<Pair> joined(const std::vector<std::pair<QString, Money>> &left,
                                    const std::vector<std::pair<QString, Money>> &right, const QString &prefix)
    {
        std::map<QString, std::pair<Money, Money>> byKey;
        for (const auto &[k, v] : left)
            byKey[k].first += v;
        for (const auto &[k, v] : right)
            byKey[k].second += v;
        std::vector<Pair> out;
        for (const auto &[k, v] : byKey)
            out.push_back({prefix + k, v.first, v.second});
        return out;
    }
    QString sysField(const char *field) { return con().scalar(s("SELECT %1 FROM Sys").arg(QLatin1String(field))).toString(); }

    // ---- posting what waits, as the menu commands post it ------------------------------

    template <typename Controller>
    bool post(const QString &batch)
    {
        Controller c(batch.rightJustified(8), s("ADMIN"), made.path(), true, &window, dm->MainCon());
        c.Open();
        return c.Loaded() && c.Execute();
    }

    // Posting > All of Order Entry, the run's period and date as offered.
    bool postOrderEntry()
    {
        posting::TdmOEPostPick pick(made.path(), dm->MainCon());
        pick.SetUserName(s("ADMIN"));
        pick.SetSilent(true);
        pick.SetPostingForm(&window);
        // With nothing waiting it only says so.
        const bool waiting = con().scalar(s("SELECT COUNT(*) FROM OE WHERE [TYPE] IN ('I', 'C') AND COMPLETE = TRUE AND "
                                            "POSTED = FALSE")).toInt() > 0;
        ui::ScopedScriptedPrompter confirm({waiting ? s("do bbnOK") : s("ok")});
        return pick.Run(posting::TdmOEPostPick::AllPostable);
    }

    using Runs = std::vector<std::pair<QString, std::function<bool()>>>;
    // Makes the run, keeps it to be made again, and answers what it did.
    static bool keep(Runs &runs, const QString &what, std::function<bool()> run)
    {
        runs.push_back({what, std::move(run)});
        return runs.back().second();
    }

    // Every batch and document left waiting, each posted by its own
    // command; what one refuses is reported, not skipped. Answers the runs
    // made, so that each can be made again.
    Runs postWhatWaits()
    {
        Runs runs;
        const auto batches = [&](const char *type) {
            return column(s("SELECT BATCH FROM BATCHTTL WHERE BATCHTYPE = '%1' ORDER BY BATCH").arg(QLatin1String(type)));
        };
        runs.push_back({s("order-entry invoices"), [this] { return postOrderEntry(); }});
        EXPECT_TRUE(runs.back().second()) << runs.back().first.toStdString() << "\n" << errors().toStdString();
        const auto each = [&](const char *what, const QStringList &keys, auto poster) {
            for (const QString &b : keys) {
                runs.push_back({QLatin1String(what) + QLatin1Char(' ') + b, [this, b, poster] { return (this->*poster)(b); }});
                EXPECT_TRUE(runs.back().second()) << runs.back().first.toStdString() << "\n" << errors().toStdString();
            }
        };
        each("AR invoices", batches("AR"), &Books::post<posting::TdmARInvPost>);
        each("AR payments", batches("PA"), &Books::post<posting::TdmARPayPost>);
        each("supplier invoices", batches("AP"), &Books::post<posting::TdmAPInvPost>);
        each("refunds", batches("RE"), &Books::post<posting::TdmARRefund3>);
        // The memos waiting, into the ledgers' own periods, on today.
        const auto memos = [&](const char *what, const char *table, auto makeController) {
            if (con().scalar(s("SELECT COUNT(*) FROM %1").arg(QLatin1String(table))).toInt() == 0)
                return;
            runs.push_back({QLatin1String(what), [this, makeController] {
                                auto c = makeController();
                                c->Open();
                                return c->Loaded() && c->Execute();
                            }});
            EXPECT_TRUE(runs.back().second()) << what << "\n" << errors().toStdString();
        };
        memos("AR memos", "ARMemo", [this] {
            return std::make_unique<posting::TdmARDRCRPost3>(s("ADMIN"), made.path(), true, &window, dm->MainCon(),
                                                             sysField("ARPERIOD"), QDate::currentDate());
        });
        memos("AP memos", "APMemo", [this] {
            return std::make_unique<posting::TdmAPDRCRPost>(s("ADMIN"), made.path(), true, &window, dm->MainCon(),
                                                            sysField("APPERIOD"), QDate::currentDate());
        });
        // The journals printed, as Entry > General Journal marks them.
        con().execute(s("UPDATE BATCHTTL SET PRNJRNL = TRUE WHERE BATCHTYPE = 'GL'"));
        each("GL journal", batches("GL"), &Books::post<posting::TdmGLPost3>);
        each("stock adjustments", batches("IP"), &Books::post<posting::TdmIPPostAD>);
        const QString order = FindDemoIPPosting(*dm).purchaseOrder;
        runs.push_back({s("purchase order ") + order, [this, order] {
                            posting::TdmIPPostPO c(posting::TdmIPPostPO::Picked, s("BATCH"), s("ADMIN"), made.path(), true,
                                                   &window, dm->MainCon());
                            c.POList = QStringList{order};
                            c.Open();
                            return c.Loaded() && c.Execute();
                        }});
        EXPECT_TRUE(runs.back().second()) << runs.back().first.toStdString() << "\n" << errors().toStdString();
        runs.push_back({s("value adjustments"), [this] {
                            // With nothing waiting it only says so.
                            const bool waiting = con().scalar(s("SELECT COUNT(*) FROM IPAdjustV")).toInt() > 0;
                            ui::ScopedScriptedPrompter script(waiting ? QStringList{s("ok"), s("yes"), s("ok")}
                                                                      : QStringList{s("ok"), s("ok")});
                            return posting::IPPostValueAdjustmentEntry(s("ADMIN"), made.path(), &window, dm->MainCon());
                        }});
        EXPECT_TRUE(runs.back().second()) << runs.back().first.toStdString() << "\n" << errors().toStdString();
        return runs;
    }
    QString errors() const
    {
        QStringList out;
        for (const posting::TLine &l : window.Log())
            if (l.Kind == posting::TLine::Error)
                out << l.Text;
        return out.join(QLatin1Char('\n'));
    }

    // ---- a month of trading ----------------------------------------------------------------

    // The current period's days up to today, as the shop trades them: sales
    // with stock on account and over the counter, receipts against the
    // invoices posted, a deposit left unapplied, supplier invoices and a
    // cheque run paying some, a stock adjustment and a GL journal, each kept as its window keeps it and
    // posted through the posting routines. `scale` multiplies the counts.
    Runs tradeAMonth(int scale = 1)
    {
        Runs runs;
        const QString period = sysField("GLPERIOD");
        const QDate start = con().scalar(s("SELECT [START] FROM PERIODS WHERE PERIOD = :P"), {{s("P"), period}}).toDate();
        const QDate today = std::min(QDate::currentDate(),
                                     con().scalar(s("SELECT [END] FROM PERIODS WHERE PERIOD = :P"), {{s("P"), period}}).toDate());
        const auto day = [&](int n) { return std::min(today, start.addDays(n % std::max<qint64>(1, start.daysTo(today) + 1))); };
        TSysNumbers numbers(*dm);
        const auto batchHeader = [&](const char *type, const char *desc, Money total, const QDate &date) {
            const QString batch = numbers.NextBatchNumber(8);
            con().execute(s("INSERT INTO BATCHTTL (BATCH, BATCHTYPE, PERIOD, [DATE], [DESC], TOTAL, CLOSING, PRNJRNL) "
                            "VALUES (:B, :T, :P, :D, :X, :M, FALSE, TRUE)"),
                          {{s("B"), batch}, {s("T"), QLatin1String(type)}, {s("P"), period}, {s("D"), date},
                           {s("X"), QLatin1String(desc)}, {s("M"), QVariant::fromValue(total)}});
            return batch;
        };

        // Sales: laminate over the counter, vinyl plank laid on a builder's account.
        std::vector<DemoSale> sales;
        for (int i = 0; i < 10 * scale; ++i) {
            if (i % 2)
                sales.push_back({QLatin1String(kDemoCashSaleCustomer), s("4501"), {{"LAM-OAK8", 1.0 + i % 3, ""}}});
            else
                sales.push_back({QLatin1String(kDemoOnAccountCustomer), s("4502"),
                                 {{"LVP-GREYASH", 1.0 + i % 2, ""}, {"LAB-VINYL", 4.4, "2006"}}});
        }
        const QStringList invoices = AddCompletedDemoInvoices(*dm, today, sales);
        EXPECT_TRUE(keep(runs, s("the month's sales"), [this] { return postOrderEntry(); })) << errors().toStdString();

        // Receipts: the builder pays each invoice posted to its account; a
        // customer leaves a deposit on work to come.
        {
            std::vector<std::tuple<QString, QString, Money>> owed; // AR reference, invoice, balance
            db::Query q(dm->MainCon(), s("SELECT REFERENCE, INVNO, 1.0 * BAL FROM AR WHERE ID = :C AND [TYPE] = 'IN' AND BAL > 0 "
                                         "ORDER BY REFERENCE"));
            q.setParam(s("C"), QLatin1String(kDemoOnAccountCustomer));
            q.open();
            for (; !q.eof(); q.next())
                if (invoices.contains(q.fields().at(1)->asString()))
                    owed.push_back({q.fields().at(0)->asString(), q.fields().at(1)->asString(),
                                    Money::fromDouble(q.fields().at(2)->asFloat()).rounded(2)});
            q.close();
            EXPECT_FALSE(owed.empty()) << "the builder's invoices in receivables";
            const Money deposit = Money::fromDouble(80 * scale);
            Money total = deposit;
            for (const auto &o : owed)
                total += std::get<2>(o);
            const QString batch = batchHeader("PA", "Receipts of the month", total, today);
            int order = 0;
            const auto payment = [&](const QString &id, const char *type, Money amount, const QString &cheque) {
                const QString ref = s("TR%1").arg(++order, 4, 10, QLatin1Char('0'));
                con().execute(s("INSERT INTO PAYMENTS (BATCH, REFERENCE, ID, [TYPE], [CHECK], AMOUNT, [DATE], HOLD, ListOrder) "
                                "VALUES (:B, :R, :I, :T, :C, :A, :D, FALSE, :O)"),
                              {{s("B"), batch}, {s("R"), ref}, {s("I"), id}, {s("T"), QLatin1String(type)}, {s("C"), cheque},
                               {s("A"), QVariant::fromValue(amount)}, {s("D"), day(order)}, {s("O"), order}});
                return ref;
            };
            for (const auto &[arRef, invNo, bal] : owed) {
                const QString ref = payment(QLatin1String(kDemoOnAccountCustomer), "A", bal, s("CHQ") + arRef.trimmed());
                con().execute(s("INSERT INTO PAYDET (PAYREF, ARREF, INVNO, PDTODAY, DISCOUNT, FROMPOSTED, OEDT, ListOrder, "
                                "DetailID) VALUES (:P, :A, :I, :M, 0, TRUE, 'I', :O, :O)"),
                              {{s("P"), ref}, {s("A"), arRef}, {s("I"), invNo}, {s("M"), QVariant::fromValue(bal)},
                               {s("O"), order}});
            }
            // Its allocation is the unapplied payment the posting makes of it.
            const QString depositRef = payment(s("  1003"), "C", deposit, s("DEP1003"));
            con().execute(s("INSERT INTO PAYDET (PAYREF, ARREF, INVNO, PDTODAY, DISCOUNT, FROMPOSTED, OEDT, ListOrder, "
                            "DetailID) VALUES (:P, :A, '', :M, 0, FALSE, '', :O, :O)"),
                          {{s("P"), depositRef}, {s("A"), s("TUN%1").arg(scale, 3, 10, QLatin1Char('0'))},
                           {s("M"), QVariant::fromValue(deposit)}, {s("O"), ++order}});
            EXPECT_TRUE(keep(runs, s("the month's receipts"), [this, batch] { return post<posting::TdmARPayPost>(batch); }))
                << errors().toStdString();
        }

        // Supplier invoices: carpet bought with GST, freight without.
        {
            struct Bill {
                const char *vendor, *invNo;
                double net, gst;
            };
            std::vector<Bill> bills;
            for (int i = 0; i < 5 * scale; ++i)
                bills.push_back(i % 3 == 2 ? Bill{"  2002", "", 85, 0} : Bill{"  2001", "", 400.0 + 20 * i, (400.0 + 20 * i) * 0.15});
            Money total;
            for (const Bill &b : bills)
                total += Money::fromDouble(b.net + b.gst).rounded(2);
            const QString batch = batchHeader("AP", "Supplier invoices of the month", total, today);
            int order = 0, detail = 0;
            for (const Bill &b : bills) {
                const QString ref = s("TAP%1").arg(++order, 3, 10, QLatin1Char('0'));
                const Money amount = Money::fromDouble(b.net + b.gst).rounded(2);
                con().execute(s("INSERT INTO APBatch (BATCH, ID, REFERENCE, INVNO, [DESC], [DATE], DUEDATE, AMT, DISCOUNT, BAL, "
                                "[TYPE], FullInv, ListOrder, HasPO) VALUES (:B, :V, :R, :N, 'Month''s supply', :D, :DD, :A, 0, "
                                ":A, 'IN', :A, :O, FALSE)"),
                              {{s("B"), batch}, {s("V"), QLatin1String(b.vendor)}, {s("R"), ref},
                               {s("N"), s("TM-%1").arg(order + 100 * scale)}, {s("D"), day(order)},
                               {s("DD"), day(order).addDays(20)}, {s("A"), QVariant::fromValue(amount)}, {s("O"), order}});
                const struct {
                    const char *acct, *desc, *tax;
                    Money amount;
                } lines[] = {{"01-01-5000", "Carpet", b.gst > 0 ? "S" : "E", Money::fromDouble(b.net).rounded(2)},
                             {"01-01-2210", "GST", "S", Money::fromDouble(b.gst).rounded(2)}};
                for (const auto &l : lines) {
                    if (l.amount.isZero())
                        continue;
                    ++detail;
                    con().execute(s("INSERT INTO APBtchDT ([DATE], AMOUNT, [DESC], REFERENCE, BATCH, DRCR, ACCT, SOURCE, TAXCODE, "
                                    "USERNAME, DetailID, ListOrder, IPDetID, IPDetExtraID, IsExtraCharge) VALUES (:D, :A, :X, :R, "
                                    ":B, 'D', :C, 'AP', :T, 'ADMIN', :I, :I, 0, 0, FALSE)"),
                                  {{s("D"), day(order)}, {s("A"), QVariant::fromValue(l.amount)}, {s("X"), QLatin1String(l.desc)},
                                   {s("R"), ref}, {s("B"), batch}, {s("C"), QLatin1String(l.acct)}, {s("T"), QLatin1String(l.tax)},
                                   {s("I"), detail}});
                }
            }
            EXPECT_TRUE(keep(runs, s("the month's supplier invoices"),
                              [this, batch] { return post<posting::TdmAPInvPost>(batch); }))
                << errors().toStdString();

            // A cheque run paying the carpet supplier's invoices of the
            // month, one cheque each, as the printed cheques leave it.
            const QString run = batchHeader("CK", "Cheques of the month", Money(), today);
            con().execute(s("UPDATE BATCHTTL SET PRINTED = TRUE WHERE BATCH = :B"), {{s("B"), run}});
            std::vector<std::pair<QString, Money>> toPay;
            db::Query q(dm->MainCon(), s("SELECT INVSEQ, 1.0 * BAL FROM AP WHERE BATCH = :B AND ID = '  2001' AND "
                                         "[TYPE] = 'IN' ORDER BY INVSEQ"));
            q.setParam(s("B"), batch);
            q.open();
            for (; !q.eof(); q.next())
                toPay.push_back({q.fields().at(0)->asString(), Money::fromDouble(q.fields().at(1)->asFloat()).rounded(2)});
            q.close();
            EXPECT_FALSE(toPay.empty()) << "the month's invoices of the carpet supplier";
            int cheque = 5000 + 100 * scale;
            for (const auto &[seq, bal] : toPay) {
                con().execute(s("UPDATE AP SET PDTODAY = BAL, CKBATCH = :B WHERE INVSEQ = :S"), {{s("B"), run}, {s("S"), seq}});
                con().execute(s("INSERT INTO CHECKS (BATCH, ID, [CHECK], AMOUNT, [DATE], INVNUMBERS, MANUAL, VOID, REPRINT) "
                                "VALUES (:B, '  2001', :C, :A, :D, :S, FALSE, FALSE, FALSE)"),
                              {{s("B"), run}, {s("C"), QString::number(++cheque)}, {s("A"), QVariant::fromValue(bal)},
                               {s("D"), today}, {s("S"), seq}});
            }
            EXPECT_TRUE(keep(runs, s("the month's cheque run"), [this, run, period, today] {
                posting::TdmAPPreparedCheques c(run, true, made.path(), s("ADMIN"), true, &window, dm->MainCon(),
                                                {sysField("CSHACCT"), false, period, today});
                c.Open();
                return c.Loaded() && c.Execute();
            })) << errors().toStdString();
        }

        // A stock adjustment: laminate boxes found damaged.
        {
            const QString batch = batchHeader("IP", "Damaged in the month", Money(), today);
            con().execute(s("INSERT INTO IPAdjust (BATCH, ITEM, [DATE], [DESC], QTY, ACCT, TRANSCODE, USERNAME, StockKey) "
                            "VALUES (:B, :I, :D, 'Damaged boxes', :Q, '01-01-5300', 'A', 'ADMIN', 0)"),
                          {{s("B"), batch}, {s("I"), s("LAM-OAK8").rightJustified(15)}, {s("D"), today},
                           {s("Q"), -1.0 * scale}});
            EXPECT_TRUE(keep(runs, s("the month's stock adjustment"),
                              [this, batch] { return post<posting::TdmIPPostAD>(batch); }))
                << errors().toStdString();
        }

        // A GL journal: freight paid from the bank with its GST.
        {
            const Money net = Money::fromDouble(60 * scale), gst = Money::fromDouble(9 * scale);
            const QString batch = batchHeader("GL", "Freight of the month", net + gst, today);
            const struct {
                const char *acct, *desc, *tax;
                Money debit, credit;
            } lines[] = {{"01-01-6000", "Freight inwards", "S", net, Money()},
                         {"01-01-2210", "GST on freight", "", gst, Money()},
                         {"01-01-1000", "Freight paid from bank", "", Money(), net + gst}};
            int order = 0;
            for (const auto &l : lines)
                con().execute(s("INSERT INTO BatchDet (BATCH, PERIOD, ACCT, [DATE], DEBIT, CREDIT, [DESC], TAXCODE, REVERSING, "
                                "SOURCE, MISCCASH, USERNAME, ListOrder, ID, INVC, IntID1) VALUES (:B, :P, :A, :D, :DR, :CR, :X, "
                                ":T, FALSE, 'GL', FALSE, 'ADMIN', :O, '', '', 0)"),
                              {{s("B"), batch}, {s("P"), period}, {s("A"), QLatin1String(l.acct)}, {s("D"), today},
                               {s("DR"), QVariant::fromValue(l.debit)}, {s("CR"), QVariant::fromValue(l.credit)},
                               {s("X"), QLatin1String(l.desc)}, {s("T"), QLatin1String(l.tax)}, {s("O"), ++order}});
            EXPECT_TRUE(keep(runs, s("the month's journal"), [this, batch] { return post<posting::TdmGLPost3>(batch); }))
                << errors().toStdString();
        }
        return runs;
    }

    // ---- the identities ------------------------------------------------------------------

    // The GL's net debit on the account a Sys field names, optionally of
    // the periods `from` to `to`.
    Money glNet(const char *sysAcct, const QString &from = {}, const QString &to = {})
    {
        QString sql = s("SELECT COALESCE(SUM(G.DEBIT), 0) - COALESCE(SUM(G.CREDIT), 0) FROM GL G, Sys S WHERE G.ACCT = S.%1")
                          .arg(QLatin1String(sysAcct));
        db::Params p;
        if (!from.isEmpty()) {
            sql += s(" AND G.PERIOD BETWEEN :F AND :T");
            p = {{s("F"), from}, {s("T"), to}};
        }
        return money(sql, p);
    }

    // What the receivables ledger is owed: open documents less unapplied
    // payments.
    static QString openReceivables() { return s("CASE WHEN [TYPE] IN ('IN', 'LC') THEN BAL WHEN [TYPE] = 'UN' THEN -BAL ELSE 0 END"); }

    std::vector<Identity> identities()
    {
        return {
            {"every GL batch balances", "debits", "credits",
             [&] {
                 std::vector<Pair> out;
                 db::Query q(dm->MainCon(), s("SELECT BATCH, 1.0 * COALESCE(SUM(DEBIT), 0), 1.0 * COALESCE(SUM(CREDIT), 0) FROM GL "
                                              "GROUP BY BATCH ORDER BY BATCH"));
                 q.open();
                 for (; !q.eof(); q.next())
                     out.push_back({s("batch ") + q.fields().at(0)->asString().trimmed(),
                                    Money::fromDouble(q.fields().at(1)->asFloat()).rounded(2),
                                    Money::fromDouble(q.fields().at(2)->asFloat()).rounded(2)});
                 return out;
             }},
            {"AR control = open receivables", "AR control", "open receivables",
             [&] {
                 return std::vector<Pair>{
                     {s("all customers"), glNet("ARACCT"), money(s("SELECT COALESCE(SUM(%1), 0) FROM AR").arg(openReceivables()))}};
             }},
            {"each customer's stored balance = its rows", "stored (CustBal)", "rebuilt from AR",
             [&] {
                 const auto stored = rows(s("SELECT CUSTID, 1.0 * (COALESCE(BALANCE, 0) - COALESCE(CREDIT, 0)) FROM CustBal"));
                 QStringList ids;
                 for (const auto &r : stored)
                     ids << r.first.rightJustified(6);
                 for (const QString &id : column(s("SELECT DISTINCT ID FROM AR")))
                     if (!ids.contains(id.rightJustified(6)))
                         ids << id.rightJustified(6);
                 std::vector<std::pair<QString, Money>> rebuilt;
                 for (const auto &[id, b] : ar::CustomerARBalancesNow(con(), ids))
                     rebuilt.push_back({id.trimmed(), b.Due().rounded(2)});
                 return joined(stored, rebuilt, s("customer "));
             }},
            {"AP control = open payables", "AP control", "open payables",
             [&] {
                 return std::vector<Pair>{{s("all suppliers"), Money() - glNet("APACCT"),
                                           money(s("SELECT COALESCE(SUM(BAL), 0) FROM AP"))}};
             }},
            {"each supplier's payables = its rows", "invoices less payments and credits", "open balance",
             [&] {
                 return joined(rows(s("SELECT ID, 1.0 * COALESCE(SUM(CASE WHEN [TYPE] = 'IN' THEN AMT ELSE -AMT END), 0) "
                                      "FROM AP GROUP BY ID")),
                               rows(s("SELECT ID, 1.0 * COALESCE(SUM(BAL), 0) FROM AP GROUP BY ID")), s("supplier "));
             }},
            {"stock account = stock on hand at its layers' cost", "stock account", "stock at cost",
             [&] {
                 // Stock items at their layers' cost, rolls and short ends at
                 // their own.
                 return joined(rows(s("SELECT G.ACCT, 1.0 * (COALESCE(SUM(G.DEBIT), 0) - COALESCE(SUM(G.CREDIT), 0)) "
                                      "FROM GL G WHERE G.ACCT IN (SELECT DISTINCT INVACCT FROM ITEM WHERE [TYPE] IN (1, 5, 8)) "
                                      "GROUP BY G.ACCT")),
                               rows(s("SELECT ACCT, 1.0 * SUM(V) FROM (SELECT I.INVACCT AS ACCT, C.Qty * C.UnitCost AS V "
                                      "FROM ITEM I INNER JOIN ItemCost C ON C.Item = I.ITEM WHERE I.[TYPE] = 5 UNION ALL "
                                      "SELECT INVACCT, ONHAND * COST_A FROM ITEM WHERE [TYPE] IN (1, 8)) S GROUP BY ACCT")),
                               s("account "));
             }},
            {"each stock item's on hand and out on loan = its layers", "on hand and on loan", "in layers",
             [&] {
                 std::vector<Pair> out;
                 db::Query q(dm->MainCon(), s("SELECT I.ITEM, 1.0 * (MAX(I.ONHAND) + (SELECT COUNT(*) FROM SAMPLEIO S WHERE "
                                              "S.Item = I.ITEM AND S.DateReturn IS NULL)), 1.0 * SUM(C.Qty) FROM ITEM I "
                                              "INNER JOIN ItemCost C ON C.Item = I.ITEM WHERE I.[TYPE] = 5 GROUP BY I.ITEM "
                                              "ORDER BY I.ITEM"));
                 q.open();
                 // Quantities to four places, as money carries them.
                 for (; !q.eof(); q.next())
                     out.push_back({s("item ") + q.fields().at(0)->asString().trimmed(),
                                    Money::fromDouble(q.fields().at(1)->asFloat()),
                                    Money::fromDouble(q.fields().at(2)->asFloat())});
                 return out;
             }},
            {"GST accounts = the return's boxes", "GST account", "return box",
             [&] {
                 std::vector<Pair> out;
                 for (const QString &p : column(s("SELECT DISTINCT PERIOD FROM TaxSummary UNION SELECT DISTINCT G.PERIOD "
                                                  "FROM GL G, Sys S WHERE G.ACCT IN (S.FEDTXACCT, S.FEDTXACCTI) ORDER BY 1"))) {
                     const gl::TNZBoxes b = gl::ComputeNZBoxes(gl::SumNZTaxSummary(dm->MainCon(), p, p), {}, {},
                                                               gl::StandardFraction(dm->MainCon()));
                     // Boxes 10 and 14: the fraction of the period's sums with
                     // the documents' own rounding of their GST adjusted.
                     out.push_back({s("period %1 GST collected (box 10)").arg(p), Money() - glNet("FEDTXACCT", p, p),
                                    b.box10.rounded(2)});
                     out.push_back({s("period %1 GST paid (box 14)").arg(p), glNet("FEDTXACCTI", p, p), b.box14.rounded(2)});
                 }
                 return out;
             }},
            {"trial balance = GL per account", "trial balance (ACCT)", "GL",
             [&] {
                 // The reporting range the trial balance prints: debits and
                 // credits apart.
                 const db::Params range{{s("F"), sysField("RPTPDSTART")}, {s("T"), sysField("RPTPDEND")}};
                 std::vector<Pair> out = joined(
                     rows(s("SELECT ACCT, 1.0 * COALESCE(CURDR, 0) FROM Acct WHERE COALESCE(CURDR, 0) <> 0")),
                     rows(s("SELECT ACCT, 1.0 * SUM(DEBIT) FROM GL WHERE PERIOD BETWEEN :F AND :T GROUP BY ACCT"), range),
                     s("debits of "));
                 for (Pair &p : joined(rows(s("SELECT ACCT, 1.0 * COALESCE(CURCR, 0) FROM Acct WHERE COALESCE(CURCR, 0) <> 0")),
                                       rows(s("SELECT ACCT, 1.0 * SUM(CREDIT) FROM GL WHERE PERIOD BETWEEN :F AND :T GROUP BY "
                                              "ACCT"),
                                            range),
                                       s("credits of ")))
                     out.push_back(p);
                 return out;
             }},
            {"each statement = the customer's open ledger", "statement", "open ledger", [&] { return statements(); }},
        };
    }

    // Every customer's open-item statement printed and read back: its
    // Balance Due against what the open ledger owes at the period end, and
    // its buckets less credit against its Balance Due.
    std::vector<Pair> statements()
    {
        ar::TStatementOptions o;
        o.includeCredits = true;
        const QStringList customers = ar::SelectStatementCustomers(con(), o);
        const QString pdf = test::artifactDir() + s("/books-statements.pdf");
        std::vector<Pair> out;
        if (customers.isEmpty() || !ar::PrintStatements(*dm, o, pdf)) {
            out.push_back({s("statements printed"), Money::fromDouble(customers.size()), Money()});
            return out;
        }
        const QList<QList<double>> printed = test::StatementBalanceFigures(test::pdfText(pdf));
        out.push_back({s("statements printed"), Money::fromDouble(printed.size()), Money::fromDouble(customers.size())});
        const QDate end = ar::CurrentARPeriodEnd(con());
        for (int i = 0; i < std::min<int>(printed.size(), customers.size()); ++i) {
            const QList<double> &v = printed[i];
            const QString who = s("customer ") + customers[i].trimmed();
            if (v.size() != 7) {
                out.push_back({who + s(" figures printed"), Money::fromDouble(v.size()), Money::fromDouble(7)});
                continue;
            }
            const Money owed = money(s("SELECT COALESCE(SUM(CASE WHEN [TYPE] IN ('IN', 'LC') AND [DATE] <= :E THEN BAL "
                                       "WHEN [TYPE] = 'UN' THEN -BAL ELSE 0 END), 0) FROM AR WHERE ID = :I"),
                                     {{s("I"), customers[i]}, {s("E"), end}});
            out.push_back({who + s(" Balance Due"), Money::fromDouble(v[6]), owed});
            out.push_back({who + s(" buckets less credit"), Money::fromDouble(v[0] + v[1] + v[2] + v[3] - v[5]).rounded(2),
                           Money::fromDouble(v[6])});
        }
        return out;
    }

    // Each identity that does not hold, with every pair that disagrees; the
    // table of identities and the pairs each compared is printed under
    // `when`.
    QStringList disagreements(const char *when)
    {
        QStringList out;
        for (const Identity &i : identities()) {
            const std::vector<Pair> pairs = i.pairs();
            const qsizetype before = out.size();
            // An identity with nothing to compare proves nothing.
            if (pairs.empty())
                out << s("%1: no figures to compare").arg(QLatin1String(i.name));
            for (const Pair &p : pairs)
                if (p.left != p.right)
                    out << s("%1: %2: %3 %4 against %5 %6")
                               .arg(QLatin1String(i.name), p.what, QLatin1String(i.left), p.left.toString(2),
                                    QLatin1String(i.right), p.right.toString(2));
            std::printf("[books] %s, %s: %s: %d compared, %s\n", when,
                        con().backend() == db::Backend::PostgreSQL ? "PostgreSQL" : "SQLite", i.name, int(pairs.size()),
                        out.size() == before ? "all agree" : "DISAGREE");
        }
        return out;
    }

    // What a second run of every posting could have added.
    struct Footprint {
        int glRows;
        Money glDebits;
        int arRows, apRows;
    };
    Footprint footprint()
    {
        return {con().scalar(s("SELECT COUNT(*) FROM GL")).toInt(), money(s("SELECT COALESCE(SUM(DEBIT), 0) FROM GL")),
                con().scalar(s("SELECT COUNT(*) FROM AR")).toInt(), con().scalar(s("SELECT COUNT(*) FROM AP")).toInt()};
    }

    // Each run made again, answering what it asks: nothing more is posted.
    void expectRunsAgainPostNothing(const Runs &runs)
    {
        const Footprint before = footprint();
        for (const auto &[what, run] : runs) {
            ui::ScopedScriptedPrompter answers({s("ok"), s("ok"), s("ok")});
            try {
                run();
            } catch (const std::exception &e) {
                ADD_FAILURE() << what.toStdString() << " run again: " << e.what();
            }
            const Footprint after = footprint();
            EXPECT_EQ(after.glRows, before.glRows) << what.toStdString() << " run again";
            EXPECT_EQ(after.glDebits, before.glDebits) << what.toStdString() << " run again";
            EXPECT_EQ(after.arRows, before.arRows) << what.toStdString() << " run again";
            EXPECT_EQ(after.apRows, before.apRows) << what.toStdString() << " run again";
        }
    }

    test::ShopDataset made;
    std::unique_ptr<TdmSys> dm;
    posting::TfrmPostingCommon window;
};

// The demo as made, then everything it leaves waiting posted: every
// identity holds at both points, and a second run of every posting posts
// nothing more.
TEST_F(Books, TheDemoPostedAsItLeavesKeepsEveryIdentityAndASecondRunPostsNothing)
{
    const auto runs = postWhatWaits();
    EXPECT_EQ(disagreements("the demo posted").join(QLatin1Char('\n')), QString()) << "the demo posted";
    expectRunsAgainPostNothing(runs);
}

// The demo posted, then a month of trading made and posted through the
// programs' routines: every identity still holds, and a second run of each
// of the month's postings posts nothing more.
TEST_F(Books, AMonthOfTradingOnThePostedDemoKeepsEveryIdentityAndASecondRunPostsNothing)
{
    postWhatWaits();
    ASSERT_EQ(disagreements("the demo posted").join(QLatin1Char('\n')), QString()) << "the demo posted";
    const int glRows = con().scalar(s("SELECT COUNT(*) FROM GL")).toInt();
    // Twenty sales, ten of them paid by cheque, ten supplier invoices.
    const Runs runs = tradeAMonth(2);
    EXPECT_GT(con().scalar(s("SELECT COUNT(*) FROM GL")).toInt(), glRows + 20) << "the month was posted";
    EXPECT_EQ(disagreements("after a month's trading").join(QLatin1Char('\n')), QString()) << "after a month's trading";
    expectRunsAgainPostNothing(runs);
}

} // namespace
} // namespace zarn::tools

// Four flows of the payables and receivables programs on a copy of the demo
// shop, driven through the windows' own rules and the posting library's
// entry routines: a cheque run (preparation with an expired discount, print,
// journal, post), an instant cheque, a supplier credit memo entered, its
// journal printed, posted and then applied, and the receivables balance
// clean-up. What each flow wrote to the ledgers and their work tables is
// compared with the rows kept beside this test in ledger-flows/, so that a
// change in how any of them is written shows as a readable difference.
//
// A row is shown without its record number; a row the flow added or removed
// lists its columns that are not NULL, a row it changed the columns that
// changed. Dates are shown from today (<today>, <today-35>), the ledgers'
// current period as <period>, a GL reference number from the highest before
// the flow (<ref+1>), since how many the demo wrote depends on its day.
// ZARN_LEDGER_FLOWS_WRITE=1 writes the files anew instead of comparing.

#include "zarn/ap/APJournals.h"
#include "zarn/ap/ApplyCredits.h"
#include "zarn/ap/ChequePrep.h"
#include "zarn/ap/ChequePrint.h"
#include "zarn/ap/InstChk.h"
#include "zarn/ar/BalanceRemover.h"
#include "zarn/base/TblSys.h"
#include "zarn/db/Query.h"
#include "zarn/db/Schema.h"
#include "zarn/ledgers/MemoEdit.h"
#include "zarn/posting/APPost3.h"
#include "zarn/test/PdfPrinter.h"
#include "zarn/test/ShopDataset.h"
#include "zarn/ui/MaskEdit.h"
#include "zarn/ui/Prompt.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <optional>
#include <map>
#include <memory>

using namespace zarn;

namespace {

QString fl(const char *t) { return QString::fromUtf8(t); }

// The tables every flow is watched on: the ledgers and their histories.
const char *const kLedgers[] = {"GL",           "PstdGLBatch",  "TaxSummary",   "GLHist",       "AP",
                                "AR",           "ItemAct",      "BatchTTLHIst", "BatchDetHist", "ARBatchHist",
                                "ARBtchDtHist", "APBatchHist",  "APBTCHDTHIST", "APInvDet",     "ARPromptPay",
                                "Banking",      "ChecksHist",   "ChecksHistInvs", "ARAgeHist",  "APAGEHIST"};

// What names a changed row of a table without a unique index: these
// columns where the table has them.
const char *const kKeyColumns[] = {"BATCH", "REFERENCE", "TYPE", "INVNO", "ID", "CUSTID", "BANKNO", "CHECK", "REF"};

// Tables of running sums: a change shows as the amount moved, since what
// they held before depends on the whole demo.
const char *const kSums[] = {"GLHist", "CustBal"};

// One table's rows by record number, each column's value as shown.
struct TableRows {
    QStringList columns, key;
    std::map<qint64, QStringList> rows;
};

class Renderer {
public:
    explicit Renderer(db::Connection &con)
    {
        const QVariantList periods = con.row(fl("SELECT APPERIOD, ARPERIOD, GLPERIOD FROM Sys"));
        for (const QVariant &p : periods)
            if (!p.toString().trimmed().isEmpty())
                periods_ << p.toString();
        lastRef_ = con.scalar(fl("SELECT MAX(REF) FROM GL")).toDouble();
    }

    QString value(const QString &table, const db::Field &f, const db::FieldDef &def) const
    {
        if (f.isNull())
            return {};
        if (table.compare(fl("GL"), Qt::CaseInsensitive) == 0 && def.name.compare(fl("REF"), Qt::CaseInsensitive) == 0) {
            const double n = f.asFloat() - lastRef_;
            return fl("<ref%1%2>").arg(n >= 0 ? fl("+") : QString(), number(n));
        }
        switch (def.type) {
        case db::FieldType::String:
        case db::FieldType::Memo: {
            const QString t = f.asString();
            return QLatin1Char('\'') + text(t) + QLatin1Char('\'');
        }
        case db::FieldType::SmallInt:
        case db::FieldType::Integer:
        case db::FieldType::LargeInt:
        case db::FieldType::AutoInc:
            return QString::number(f.asLargeInt());
        case db::FieldType::Double:
            return number(f.asFloat());
        case db::FieldType::Money: {
            const db::Money m = f.asMoney();
            return m.toString(m.raw() % 100 == 0 ? 2 : 4);
        }
        case db::FieldType::Date:
            return day(f.asDate());
        case db::FieldType::Time:
            return fl("<time>");
        case db::FieldType::DateTime: {
            const QDateTime at = f.asDateTime();
            if (at.time() == QTime(0, 0))
                return day(at.date());
            return at.date() == QDate::currentDate() ? fl("<now>") : day(at.date()) + fl(" <time>");
        }
        case db::FieldType::Boolean:
            return f.asBoolean() ? fl("TRUE") : fl("FALSE");
        case db::FieldType::Blob:
            return fl("<blob>");
        }
        return f.asString();
    }

private:
    static QString number(double v)
    {
        if (v == std::floor(v) && qAbs(v) < 1e15)
            return QString::number(qint64(v));
        QString t = QString::number(v, 'f', 4);
        while (t.endsWith(QLatin1Char('0')) && t.size() - t.indexOf(QLatin1Char('.')) > 3)
            t.chop(1);
        return t;
    }
    // Today's date and the current periods where a text carries them (a
    // posting's description, a batch named after its period).
    QString text(QString t) const
    {
        const QDate today = QDate::currentDate();
        for (const char *format : {"yyyy-MM-dd", "dd/MM/yyyy", "d/MM/yyyy", "dd/MM/yy", "d/MM/yy", "dd MMM yyyy", "d MMM yyyy"})
            t.replace(today.toString(QLatin1String(format)), fl("<today>"));
        for (const QString &p : periods_)
            t.replace(p, fl("<period>"));
        return t;
    }
    static QString day(const QDate &d)
    {
        if (!d.isValid())
            return fl("<no date>");
        const qint64 n = QDate::currentDate().daysTo(d);
        return n == 0 ? fl("<today>") : fl("<today%1%2>").arg(n > 0 ? fl("+") : QString()).arg(n);
    }
    QStringList periods_;
    double lastRef_ = 0;
};

TableRows readTable(const db::ConnectionPtr &ptr, const Renderer &render, const QString &table)
{
    const db::TableDef *def = db::SchemaRegistry::instance().find(table);
    if (!def)
        throw std::runtime_error(("no table declared as " + table).toStdString());
    TableRows out;
    // The record number under a name of its own: the data layer keeps its own
    // name out of a query's fields.
    QStringList select{QLatin1String(db::RecNoColumn) + fl(" AS ROWNUMBER")};
    for (const db::IndexDef &i : def->indexes)
        if (i.unique && out.key.isEmpty())
            out.key = i.fields;
    if (out.key.isEmpty())
        for (const char *k : kKeyColumns)
            out.key << QLatin1String(k);
    for (const db::FieldDef &f : def->fields) {
        out.columns << f.name;
        select << QLatin1Char('[') + f.name + QLatin1Char(']');
    }
    db::Query q(ptr, fl("SELECT %1 FROM %2").arg(select.join(fl(", ")), table));
    q.open();
    for (; !q.eof(); q.next()) {
        QStringList values;
        for (const db::FieldDef &f : def->fields)
            values << render.value(table, q[f.name], f);
        out.rows.emplace(q[fl("ROWNUMBER")].asLargeInt(), values);
    }
    return out;
}

// "name=value" of each column with a value.
QString rowText(const TableRows &t, const QStringList &values)
{
    QStringList parts;
    for (int i = 0; i < t.columns.size(); ++i)
        if (!values[i].isEmpty())
            parts << t.columns[i] + QLatin1Char('=') + values[i];
    return parts.join(QLatin1Char(' '));
}

QString keyText(const TableRows &t, const QStringList &values)
{
    QStringList parts;
    for (const QString &key : t.key)
        for (int i = 0; i < t.columns.size(); ++i)
            if (t.columns[i].compare(key, Qt::CaseInsensitive) == 0)
                parts << t.columns[i] + QLatin1Char('=') + (values[i].isEmpty() ? fl("NULL") : values[i]);
    return parts.join(QLatin1Char(' '));
}

// What changed in one table between two readings, sorted: "+" rows added,
// "-" rows removed, "~" rows changed.
QStringList changes(const QString &table, const TableRows &before, const TableRows &after)
{
    QStringList out;
    for (const auto &[recNo, values] : after.rows) {
        const auto was = before.rows.find(recNo);
        if (was == before.rows.end()) {
            out << fl("+ %1 %2").arg(table, rowText(after, values));
            continue;
        }
        QStringList changed;
        const bool sums = std::any_of(std::begin(kSums), std::end(kSums),
                                      [&](const char *t) { return table.compare(QLatin1String(t), Qt::CaseInsensitive) == 0; });
        for (int i = 0; i < after.columns.size(); ++i)
            if (was->second[i] == values[i])
                continue;
            else if (const auto moved = sums ? db::Money::parse(values[i].isEmpty() ? fl("0") : values[i]) : std::nullopt,
                     from = sums ? db::Money::parse(was->second[i].isEmpty() ? fl("0") : was->second[i]) : std::nullopt;
                     moved && from)
                changed << fl("%1 moved %2%3")
                               .arg(after.columns[i], *moved >= *from ? fl("+") : QString(), (*moved - *from).toString(2));
            else
                changed << fl("%1: %2 -> %3")
                               .arg(after.columns[i], was->second[i].isEmpty() ? fl("NULL") : was->second[i],
                                    values[i].isEmpty() ? fl("NULL") : values[i]);
        if (!changed.isEmpty())
            out << fl("~ %1 %2: %3").arg(table, keyText(after, values), changed.join(fl("; ")));
    }
    for (const auto &[recNo, values] : before.rows)
        if (!after.rows.count(recNo))
            out << fl("- %1 %2").arg(table, rowText(before, values));
    std::sort(out.begin(), out.end());
    return out;
}

// The lines of `want` and `got` as a diff: "  " both, "- " only wanted,
// "+ " only got (longest common run of lines kept).
QString diff(const QStringList &want, const QStringList &got)
{
    const int n = int(want.size()), m = int(got.size());
    std::vector<std::vector<int>> common(std::size_t(n + 1), std::vector<int>(std::size_t(m + 1), 0));
    for (int i = n - 1; i >= 0; --i)
        for (int j = m - 1; j >= 0; --j)
            common[std::size_t(i)][std::size_t(j)] =
                want[i] == got[j] ? common[std::size_t(i + 1)][std::size_t(j + 1)] + 1
                                  : std::max(common[std::size_t(i + 1)][std::size_t(j)], common[std::size_t(i)][std::size_t(j + 1)]);
    QStringList out;
    int i = 0, j = 0;
    while (i < n || j < m) {
        if (i < n && j < m && want[i] == got[j]) {
            out << fl("   ") + want[i++];
            ++j;
        } else if (i < n && (j == m || common[std::size_t(i + 1)][std::size_t(j)] >= common[std::size_t(i)][std::size_t(j + 1)])) {
            out << fl("-  ") + want[i++];
        } else {
            out << fl("+  ") + got[j++];
        }
    }
    return out.join(QLatin1Char('\n'));
}

class LedgerFlows : public ::testing::Test {
protected:
    LedgerFlows() : dm(TdmSys::Create(made.path()))
    {
        con().setUserName(fl("ADMIN"));
    }

    db::Connection &con() { return *dm->MainCon(); }
    QString sys(const char *field) { return dm->Sys()[QLatin1String(field)].asString(); }
    QString vendor(const char *company)
    {
        return con().scalar(fl("SELECT ID FROM VEND WHERE COMPANY = :C"), {{fl("C"), QString::fromUtf8(company)}}).toString();
    }

    // One step of a flow, as a person takes it.
    struct Step {
        const char *what;
        std::function<void()> run;
    };

    // Runs the steps, reading the ledgers and `tables` before the first
    // and after each, and compares what each step changed with
    // ledger-flows/<name>.txt.
    void expectFlow(const char *name, const QStringList &tables, const std::vector<Step> &steps)
    {
        QStringList watched;
        for (const char *t : kLedgers)
            watched << QLatin1String(t);
        watched << tables;
        const Renderer render(con());
        const auto read = [&] {
            std::vector<TableRows> all;
            for (const QString &t : watched)
                all.push_back(readTable(dm->MainCon(), render, t));
            return all;
        };
        std::vector<TableRows> before = read();
        QStringList got;
        for (const Step &step : steps) {
            step.run();
            if (::testing::Test::HasFatalFailure())
                return;
            std::vector<TableRows> after = read();
            got << fl("## ") + QLatin1String(step.what);
            for (std::size_t i = 0; i < after.size(); ++i)
                got << changes(watched[int(i)], before[i], after[i]);
            before = std::move(after);
        }
        const QString file = QDir(QStringLiteral(ZARN_LEDGER_FLOWS_DIR)).filePath(QLatin1String(name) + fl(".txt"));
        if (qEnvironmentVariableIntValue("ZARN_LEDGER_FLOWS_WRITE") == 1) {
            QFile out(file);
            ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate)) << qPrintable(file);
            out.write((got.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
            return;
        }
        QFile in(file);
        ASSERT_TRUE(in.open(QIODevice::ReadOnly)) << "no rows kept in " << qPrintable(file);
        const QStringList want = QString::fromUtf8(in.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        EXPECT_TRUE(want == got) << "rows written, against " << qPrintable(file) << " (- kept, + written):\n"
                             << qPrintable(diff(want, got));
    }

    // The prompts a script answered, by number, for the failure messages.
    static QString said(const ui::ScriptedPrompter &p)
    {
        QStringList l;
        for (const ui::PromptRecord &r : p.records())
            l << QString::number(r.number) + QLatin1Char(' ') + r.text;
        return l.join(QLatin1Char('\n'));
    }

    test::ShopDataset made{test::ShopDataset::Kind::Shop};
    std::unique_ptr<TdmSys> dm;
};

// Cheque Preparation of a new batch for supplier 2004's balance due and for
// the Southern Cross invoice whose prompt-payment discount has expired
// (expired on Yes), then Print/Process Cheques on bank 01, the prepared
// cheques' journal, and Post Cheque Entries to the bank's cash account.
TEST_F(LedgerFlows, AChequeRunPreparedPrintedJournaledAndPosted)
{
    const QString southern = vendor("Southern Cross Flooring Ltd");
    ASSERT_FALSE(southern.isEmpty());
    ASSERT_EQ(con().scalar(fl("SELECT COUNT(*) FROM APPromptPay P INNER JOIN AP A ON A.REFERENCE = P.REFERENCE "
                              "WHERE A.ID = :V AND A.[TYPE] = 'IN' AND A.DISCOUNT <> 0 AND A.DUEDATE < :T"),
                           {{fl("V"), southern}, {fl("T"), QDate::currentDate()}})
                  .toInt(),
              2)
        << "the demo's invoice with an expired discount";
    const QString expired = con().scalar(fl("SELECT MIN(REFERENCE) FROM AP WHERE ID = :V AND [TYPE] = 'IN' AND DISCOUNT <> 0"),
                                         {{fl("V"), southern}}).toString();
    QString batch;
    const auto prepare = [&](const QString &payee, bool balanceDue, const QStringList &answered,
                             const std::function<void(ap::TfrmChkPrep &)> &choose) {
        ui::ScopedScriptedPrompter answers(answered);
        ap::TfrmChkPrepSU su(*dm, batch.isEmpty() ? fl("NEW") : batch);
        (balanceDue ? su.rbBalanceDue : su.rbUnchanged)->setChecked(true);
        ASSERT_TRUE(su.SetID(payee)) << qPrintable(said(*answers));
        ASSERT_TRUE(su.OKClick()) << qPrintable(said(*answers));
        batch = su.Batch();
        ap::TfrmChkPrep prep(*dm, su.PayeeID(), su.Start(), su.IsCustomer(), batch);
        choose(prep);
        ASSERT_TRUE(prep.OKClick()) << qPrintable(said(*answers));
        EXPECT_EQ(answers->remaining(), 0) << qPrintable(said(*answers));
    };
    expectFlow(
        "cheque-run", {fl("CHECKS"), fl("BATCHTTL"), fl("EFTDetails"), fl("BANKLIST"), fl("APPromptPay")},
        {{"Cheque Preparation, New: the balance due of supplier 2004",
          [&] { prepare(fl("2004"), true, {}, [](ap::TfrmChkPrep &prep) { ASSERT_GT(prep.Selected(), 0); }); }},
         {"Cheque Preparation of the batch: supplier 2002's invoice with an expired discount, expired on Yes",
          [&] {
              prepare(southern.trimmed(), false, {fl("yes")}, [&](ap::TfrmChkPrep &prep) {
                  ASSERT_TRUE(prep.Locate(expired));
                  prep.SelectCurrent();
              });
          }},
         {"Print/Process Cheques: the batch on bank 01, remittances printed",
          [&] {
              test::ScopedPdfPrinter printer;
              ui::ScopedScriptedPrompter answers(
                  {fl("pick ") + batch.trimmed(), fl("pick 01"), fl("do bbnOK"), fl("yes"), fl("do bbnPrint")});
              ASSERT_TRUE(ap::PrintChequeBatch(false, nullptr)) << qPrintable(said(*answers));
          }},
         {"Cheque Journal, Prepared Cheques: the batch",
          [&] {
              test::ScopedPdfPrinter printer;
              ui::ScopedScriptedPrompter answers({fl("pick ") + batch.trimmed(), fl("do bbnPrint")});
              ASSERT_TRUE(ap::PrintChequeJournalPrepared()) << qPrintable(said(*answers));
          }},
         {"Post Cheques, Prepared Cheques: the batch to the bank's cash account, one line for the batch",
          [&] {
              ui::ScopedScriptedPrompter answers({fl("pick ") + sys("CSHACCT"), fl("yes"), fl("no"), fl("ok")});
              ASSERT_TRUE(posting::APChequesPostingEntry(batch, true, fl("ADMIN"), made.path()))
                  << qPrintable(said(*answers));
              EXPECT_EQ(answers->remaining(), 0) << qPrintable(said(*answers));
          }}});
}

// An instant cheque to supplier 2004 with GST at the standard rate, printed
// on bank 01 and posted.
TEST_F(LedgerFlows, AnInstantChequePrintedAndPosted)
{
    const QString expense =
        con().scalar(fl("SELECT MIN(ACCT) FROM ACCT WHERE [DESC] = 'COS - Floor Coverings' AND HEADER = FALSE")).toString();
    expectFlow("instant-cheque", {fl("BANKLIST")},
               {{"Instant Cheque: 115.00 with GST to supplier 2004, printed on bank 01 and posted", [&] {
                     test::ScopedPdfPrinter printer;
                     ui::ScopedScriptedPrompter answers(
                         {fl("pick 01"), fl("do bbnOK"), fl("yes"), fl("do bbnPrint"), fl("ok")});
                     ap::TfrmInstChk f(*dm);
                     f.edVend->setText(fl("2004"));
                     f.edDesc->setText(fl("Blinds, urgent"));
                     f.edAmount->setText(fl("115.00"));
                     f.edAcct2->setValue(expense);
                     f.cmbTaxRate->setCurrentIndex(f.cmbTaxRate->findData(fl("S")));
                     f.bbnOKClick();
                     EXPECT_EQ(f.result(), QDialog::Accepted) << qPrintable(said(*answers));
                     EXPECT_EQ(answers->remaining(), 0) << qPrintable(said(*answers));
                 }}});
}

// A credit memo of 10.00, dated today, on Drapery House's invoice DAP203,
// its journal printed and the memos posted; then the supplier's credit of 100.00 applied
// to DAP202 and DAP203 and the application posted.
TEST_F(LedgerFlows, ASupplierCreditMemoPostedAndACreditApplied)
{
    const QString drapery = fl("  2005");
    const QString account =
        con().scalar(fl("SELECT MIN(ACCT) FROM ACCT WHERE [DESC] = 'COS - Floor Coverings' AND HEADER = FALSE")).toString();
    const QVariantList invoice = con().row(fl("SELECT ENTITY, BAL FROM AP WHERE REFERENCE = 'DAP203' AND [TYPE] = 'IN'"));
    ASSERT_EQ(invoice.size(), 2);
    expectFlow(
        "supplier-credit", {fl("APMemo"), fl("BATCHTTL")},
        {{"Enter Credit/Debit Memos: a credit of 10.00 on DAP203",
          [&] {
              ledgers::TfrmMemoEdit memo(true, false, fl("DAP203"), invoice[0].toString(), QString(),
                                         db::Money::fromDouble(invoice[1].toDouble()), false, QString(), drapery);
              memo.edDate->setDate(QDate::currentDate());
              memo.edAcct->setValue(account);
              memo.edAmount->setText(fl("10"));
              memo.edDesc->setText(fl("Short delivery"));
              ui::ScopedScriptedPrompter answers;
              memo.bbnOK->click();
              ASSERT_EQ(memo.result(), QDialog::Accepted) << qPrintable(said(*answers));
          }},
         {"Print CR/DR Journals",
          [&] {
              test::ScopedPdfPrinter printer;
              ui::ScopedScriptedPrompter answers({fl("do bbnPrint")});
              ASSERT_TRUE(ap::PrintAPMemoJournal()) << qPrintable(said(*answers));
          }},
         {"Post Credit/Debit Memos",
          [&] {
              // The posting date and period as offered, then Yes and OK.
              ui::ScopedScriptedPrompter answers({fl("do bbnOK"), fl("yes"), fl("ok")});
              ASSERT_TRUE(posting::APDRCRPostingEntry(fl("ADMIN"), made.path())) << qPrintable(said(*answers));
              EXPECT_EQ(answers->remaining(), 0) << qPrintable(said(*answers));
          }},
         {"Apply Unapplied Credits: supplier 2005's credit of 100.00 marked and spread over its invoices",
          [&] {
              ap::TApplyCreditsRules rules(*dm);
              rules.SetID(fl("2005"));
              ASSERT_EQ(rules.Credits().size(), 1u);
              rules.SetCreditMark(0, fl("100"));
              for (std::size_t i = 0; i < rules.Invoices().size(); ++i)
                  rules.FillInvoice(int(i));
              ASSERT_TRUE(rules.CanPost());
          }},
         {"Apply Unapplied Credits, Post",
          [&] {
              ui::ScopedScriptedPrompter answers({fl("yes"), fl("ok")});
              ASSERT_TRUE(posting::PostAPCreditApplication(drapery, fl("ADMIN"), made.path(), false))
                  << qPrintable(said(*answers));
              EXPECT_EQ(answers->remaining(), 0) << qPrintable(said(*answers));
          }}});
}

// Zero AR Balances, "&ALL": the demo's documents left with balances that
// cancel out, cleared in its three stages.
TEST_F(LedgerFlows, TheReceivablesBalanceCleanUp)
{
    expectFlow("ar-cleanup", {fl("CustBal")},
               {{"Zero AR Balances: &ALL, Yes", [&] {
                     ar::TfrmBalRemover dlg(*dm);
                     ASSERT_GT(dlg.DocumentCount(), 0);
                     ui::ScopedScriptedPrompter answers({fl("yes"), fl("ok")});
                     dlg.RunAll();
                     ASSERT_EQ(answers->records().size(), 2) << qPrintable(said(*answers));
                     EXPECT_EQ(answers->records()[1].number, 10004) << qPrintable(said(*answers));
                 }}});
}

} // namespace

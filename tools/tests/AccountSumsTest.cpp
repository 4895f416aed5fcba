// The payables program's own GL writings, an instant cheque and a
// prompt-payment discount expired in the cheque preparation, reach the
// accounts' prepared sums as every posting's rows do: after each, on a demo
// shop prepared for its period, the trial balance and the period's snapshot
// show for every account the GL rows hold.

#include "zarn/ap/ChequePrep.h"
#include "zarn/ap/InstChk.h"
#include "zarn/base/ModuleStart.h"
#include "zarn/base/TblSys.h"
#include "zarn/db/Query.h"
#include "zarn/gl/TrialBalance.h"
#include "zarn/test/PdfPrinter.h"
#include "zarn/test/ShopDataset.h"
#include "zarn/ui/MaskEdit.h"
#include "zarn/ui/Prompt.h"

#include <QComboBox>
#include <QLineEdit>
#include <gtest/gtest.h>
#include <functional>
#include <map>

using namespace zarn;

namespace {

QString as(const char *t) { return QString::fromUtf8(t); }

class AccountSums : public ::testing::Test {
protected:
    AccountSums() : dm(TdmSys::Create(made.path()))
    {
        con().setUserName(as("ADMIN"));
        SetCurrentModuleUser({as("ADMIN"), as("Administrator"), QString(), QLatin1Char('9')});
    }
    ~AccountSums() override { SetCurrentModuleUser({}); }

    db::Connection &con() { return *dm->MainCon(); }
    QString period() { return con().scalar(as("SELECT APPERIOD FROM Sys")).toString(); }

    // The financial report preparation of the payables period alone, as the
    // General Ledger program runs it.
    void prepare()
    {
        con().execute(as("EXECUTE PROCEDURE GLFinPrep(:Start, :End, :ProgressID)"),
                      {{as("Start"), period()}, {as("End"), period()}, {as("ProgressID"), 0}});
    }
    // Each trial-balance line's cells, trimmed, by its account.
    std::map<QString, QStringList> trialBalance()
    {
        const QVariantList pd = con().row(as("SELECT START, \"END\" FROM PERIODS WHERE PERIOD = :P"), {{as("P"), period()}});
        gl::trialbal::TRpt r(dm->MainCon(), {}, pd.value(0).toDate(), pd.value(1).toDate());
        EXPECT_TRUE(r.DoReport(60, 200));
        std::map<QString, QStringList> out;
        for (int i = 0; i < r.LineCount(); ++i) {
            QStringList cells = r.Line(i).texts;
            for (QString &c : cells)
                c = c.trimmed();
            if (cells.size() == 6)
                out[cells.first()] = cells;
        }
        return out;
    }
    // A shown amount ("1,234.50") as money.
    static db::Money shown(const QString &text)
    {
        return db::Money::parse(QString(text).remove(QLatin1Char(','))).value_or(db::Money());
    }
    // Debit less credit of the account's GL rows in the period, and of its
    // rows before it.
    db::Money glNet(const QString &acct, const char *periods)
    {
        return db::Money::fromDouble(
                   con()
                       .scalar(as("SELECT COALESCE(SUM(DEBIT), 0) - COALESCE(SUM(CREDIT), 0) FROM GL WHERE ACCT = :A AND %1")
                                   .arg(QLatin1String(periods)),
                               {{as("A"), acct}, {as("P"), period()}})
                       .toDouble())
            .rounded(2);
    }

    test::ShopDataset made{test::ShopDataset::Kind::Shop};
    std::unique_ptr<TdmSys> dm;
};

// An instant cheque of 115.00 with GST to supplier 2004 on bank 01; the
// Southern Cross invoice's expired discount, expired on Yes in a new
// cheque batch's preparation.
TEST_F(AccountSums, TheInstantChequeAndTheExpiredDiscountShowInTheTrialBalanceAndTheSnapshotAsTheirGLRows)
{
    const auto instantCheque = [&] {
        test::ScopedPdfPrinter printer;
        ui::ScopedScriptedPrompter answers({as("pick 01"), as("do bbnOK"), as("yes"), as("do bbnPrint"), as("ok")});
        ap::TfrmInstChk f(*dm);
        f.edVend->setText(as("2004"));
        f.edDesc->setText(as("Blinds, urgent"));
        f.edAmount->setText(as("115.00"));
        f.edAcct2->setValue(
            con().scalar(as("SELECT MIN(ACCT) FROM ACCT WHERE [DESC] = 'COS - Floor Coverings' AND HEADER = FALSE")).toString());
        f.cmbTaxRate->setCurrentIndex(f.cmbTaxRate->findData(as("S")));
        f.bbnOKClick();
        EXPECT_EQ(f.result(), QDialog::Accepted);
        EXPECT_EQ(answers->remaining(), 0);
    };
    const auto expiredDiscount = [&] {
        const QString southern =
            con().scalar(as("SELECT ID FROM VEND WHERE COMPANY = 'Southern Cross Flooring Ltd'")).toString();
        const QString expired = con().scalar(as("SELECT MIN(REFERENCE) FROM AP WHERE ID = :V AND [TYPE] = 'IN' AND DISCOUNT <> 0"),
                                             {{as("V"), southern}}).toString();
        ui::ScopedScriptedPrompter answers({as("yes")});
        ap::TfrmChkPrepSU su(*dm, as("NEW"));
        su.rbUnchanged->setChecked(true);
        ASSERT_TRUE(su.SetID(southern.trimmed()));
        ASSERT_TRUE(su.OKClick());
        ap::TfrmChkPrep prep(*dm, su.PayeeID(), su.Start(), su.IsCustomer(), su.Batch());
        ASSERT_TRUE(prep.Locate(expired));
        prep.SelectCurrent();
        ASSERT_TRUE(prep.OKClick());
        EXPECT_EQ(answers->remaining(), 0);
        EXPECT_EQ(con().scalar(as("SELECT DISCOUNT FROM AP WHERE REFERENCE = :R AND [TYPE] = 'IN'"), {{as("R"), expired}}).toDouble(),
                  0.0)
            << "expired";
    };
    const struct {
        const char *what;
        std::function<void()> run;
    } cases[] = {{"an instant cheque", instantCheque}, {"an expired discount", expiredDiscount}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        prepare();
        const double lastRef = con().scalar(as("SELECT MAX(REF) FROM GL")).toDouble();
        c.run();
        if (HasFatalFailure())
            return;
        db::Query q(dm->MainCon(), as("SELECT DISTINCT ACCT FROM GL WHERE REF > :R"));
        q.setParam(as("R"), lastRef);
        q.open();
        QStringList accounts;
        for (; !q.eof(); q.next())
            accounts << q[as("ACCT")].asString();
        ASSERT_GE(accounts.size(), 2) << "GL rows written";
        const std::map<QString, QStringList> shownLines = trialBalance();
        for (const QString &acct : accounts) {
            SCOPED_TRACE(acct.toStdString());
            const auto line = shownLines.find(acct.trimmed());
            ASSERT_NE(line, shownLines.end()) << "on the trial balance";
            // The period's columns, netted: debit less credit.
            EXPECT_EQ(shown(line->second[2]) - shown(line->second[3]), glNet(acct, "PERIOD = :P"));
            const QVariantList hist = con().row(
                as("SELECT COALESCE(CURDR, 0) - COALESCE(CURCR, 0) FROM GLHist WHERE ACCT = :A AND PERIOD = :P"),
                {{as("A"), acct}, {as("P"), period()}});
            ASSERT_FALSE(hist.isEmpty()) << "the period's snapshot";
            EXPECT_EQ(db::Money::fromDouble(hist.value(0).toDouble()).rounded(2), glNet(acct, "PERIOD = :P"));
        }
    }
}

} // namespace

// Order-entry invoice posting on the demo shop: line amounts, the checks
// that decide whether a document may post, the statements a posting writes
// and the selection and confirmation of a run.
#include "zarn/posting/OEPost3.h"

#include "zarn/db/Query.h"
#include "zarn/posting/PostingCommon.h"
#include "zarn/test/ShopDataset.h"
#include "zarn/ui/Prompt.h"

#include <QDate>
#include <gtest/gtest.h>

namespace zarn::posting {
namespace {

using db::Money;

// Answers only the tax rates the line amounts need.
class RatesOnly : public TdmCustomDataAccess {
public:
    bool GetGSTRate(const QString &code, Money &rate) override
    {
        if (code == QLatin1String("G"))
            rate = Money::fromDouble(12.5);
        else if (code == QLatin1String("S"))
            rate = Money(15);
        else
            return false;
        return true;
    }
};

class CodeBatch : public TCustomOEInvBatch {
protected:
    std::unique_ptr<TCustomGLBatch> CreateGLBatch() override { return nullptr; }
    std::unique_ptr<TCustomARBatch> CreateARBatch() override { return nullptr; }
};

TEST(OELineAmounts, TaxAndNetOfInclusiveAndExclusivePrices)
{
    struct Case {
        const char *name;
        bool taxIncl;
        const char *code;
        double price, rounding, qty;
        double net, tax;
    };
    const Case cases[] = {
        {"inclusive 12.5 percent with rounding", true, "G", 10.00, 0.0025, 3, 29.99, 3.7492},
        {"exclusive 15 percent", false, "S", 10.00, 0, 3, 30.00, 4.5000},
        {"exclusive credit note", false, "S", 10.00, 0, -3, -30.00, -4.5000},
        {"no tax code", false, "", 10.00, 0, 3, 30.00, 0},
    };
    RatesOnly rates;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        CodeBatch batch;
        batch.SetDataAccess(&rates);
        TOEInvoice *doc = batch.AddInvoice();
        doc->TaxIncl = c.taxIncl;
        TOEDetail *line = doc->AddDetail();
        line->SetTaxable(QLatin1String(c.code));
        line->SetPrice(Money::fromDouble(c.price));
        line->SetRounding(Money::fromDouble(c.rounding));
        line->SetQtyShip(Money::fromDouble(c.qty));
        EXPECT_EQ(line->NetAmount(), Money::fromDouble(c.net));
        EXPECT_EQ(line->LineTax(), Money::fromDouble(c.tax));
        // The document's tax line follows the line.
        const Money kept = doc->TaxLines().Count() ? doc->TaxLines().Item(0)->TaxAmount() : Money();
        EXPECT_EQ(kept, Money::fromDouble(c.tax));
    }
}

TEST(OEDocumentOrder, AnInvoiceBeforeALowerCreditNoteIsExchanged)
{
    struct Case {
        const char *firstType, *firstNumber, *secondType, *secondNumber;
        bool exchanged;
    };
    const Case cases[] = {
        {"I", "0000012", "C", "0000011", true},
        {"I", "0000011", "C", "0000012", false},
        {"C", "0000012", "I", "0000011", false},
    };
    for (const Case &c : cases) {
        CodeBatch batch;
        TOEInvoice *a = batch.AddInvoice();
        a->Type = QLatin1String(c.firstType);
        a->Number = QLatin1String(c.firstNumber);
        TOEInvoice *b = batch.AddInvoice();
        b->Type = QLatin1String(c.secondType);
        b->Number = QLatin1String(c.secondNumber);
        EXPECT_EQ(batch.CompareLines(*a, *b), c.exchanged) << c.firstNumber << " " << c.secondNumber;
        batch.SortLines();
        EXPECT_EQ(batch.Invoice(0) == b, c.exchanged);
    }
}

// The demo shop with its completed invoice for customer 1003 (a stock item
// issued from two cost layers, one from one layer, a labour line), posted in
// the AR period the dataset was made in.
class OEPosting : public ::testing::Test {
protected:
    OEPosting() : con(ds.connect())
    {
        invoice = value(QStringLiteral("SELECT Number FROM OE WHERE \"Type\" = 'I' AND Complete = TRUE AND "
                                       "Posted = FALSE")).toString();
        customer = value(QStringLiteral("SELECT ID FROM OE WHERE \"Type\" = 'I' AND Number = :N"),
                         {{QStringLiteral("N"), invoice}}).toString();
    }
    QVariant value(const QString &sql, const db::Params &p = {}) { return con->scalar(sql, p); }
    double money(const QString &sql, const db::Params &p = {}) { return value(sql, p).toDouble(); }
    void exec(const QString &sql, const db::Params &p = {}) { con->execute(sql, p); }

    // Runs the selection in `mode` on this test's connection, silently, the
    // confirmation answered by `answers`.
    bool run(int mode, const QStringList &answers = {QStringLiteral("ok")})
    {
        ui::ScopedScriptedPrompter script(answers);
        form = std::make_unique<TfrmPostingCommon>();
        TdmOEPostPick pick(ds.path(), con);
        pick.SetUserName(QStringLiteral("ADMIN"));
        pick.SetSilent(true);
        pick.SetPostingForm(form.get());
        const bool result = pick.Run(mode);
        records = script->records();
        return result;
    }
    QStringList log(int kind = -1) const
    {
        QStringList out;
        if (form)
            for (const TLine &l : form->Log())
                if (kind < 0 || l.Kind == kind)
                    out << l.Text;
        return out;
    }
    // Loads the documents given into a batch on the controller's objects.
    std::unique_ptr<TdmOEPost> controllerFor(const TOEDocList &docs)
    {
        form = std::make_unique<TfrmPostingCommon>();
        auto c = std::make_unique<TdmOEPost>(QStringLiteral("ADMIN"), false, true, docs, ds.path(), form.get(), con);
        c->Open();
        return c;
    }

    test::ShopDataset ds;
    db::ConnectionPtr con;
    QString invoice, customer;
    std::unique_ptr<TfrmPostingCommon> form;
    QList<ui::PromptRecord> records;
};

TEST_F(OEPosting, TheCompletedInvoiceOfTheDemoPostsWhole)
{
    ASSERT_FALSE(invoice.isEmpty());
    const db::Params n{{QStringLiteral("N"), invoice}};
    const db::Params c{{QStringLiteral("C"), customer}};
    const double total = money(QStringLiteral("SELECT SubTotal + FedTax FROM OE WHERE \"Type\" = 'I' AND Number = :N"), n);
    const double wip = money(QStringLiteral("SELECT COALESCE(WIP, 0) FROM CustBal WHERE CustID = :C"), c);
    const int glBefore = value(QStringLiteral("SELECT COUNT(*) FROM GL")).toInt();
    ASSERT_TRUE(run(TdmOEPostPick::All)) << log().join(QLatin1Char('\n')).toStdString();

    EXPECT_TRUE(value(QStringLiteral("SELECT Posted FROM OE WHERE \"Type\" = 'I' AND Number = :N"), n).toBool());
    EXPECT_EQ(value(QStringLiteral("SELECT ReqdDate FROM OE WHERE \"Type\" = 'I' AND Number = :N"), n).toDate(),
              QDate::currentDate());
    EXPECT_EQ(value(QStringLiteral("SELECT PostDate FROM Commissn WHERE DocType = 'I' AND Number = :N"), n).toDate(),
              QDate::currentDate());
    EXPECT_NEAR(money(QStringLiteral("SELECT COALESCE(WIP, 0) FROM CustBal WHERE CustID = :C"), c), wip - total, 0.001);
    // One GL batch of the run, balanced; the activity rows carry its number.
    const QString batch = value(QStringLiteral("SELECT MAX(Batch) FROM GL WHERE Source = 'OE'")).toString();
    ASSERT_FALSE(batch.isEmpty());
    EXPECT_GT(value(QStringLiteral("SELECT COUNT(*) FROM GL")).toInt(), glBefore);
    const db::Params b{{QStringLiteral("B"), batch}};
    EXPECT_NEAR(money(QStringLiteral("SELECT SUM(Debit) FROM GL WHERE Batch = :B"), b),
                money(QStringLiteral("SELECT SUM(Credit) FROM GL WHERE Batch = :B"), b), 0.001);
    EXPECT_GE(value(QStringLiteral("SELECT COUNT(*) FROM ItemAct WHERE Batch = :B"), b).toInt(), 2);
}

} // namespace
} // namespace zarn::posting

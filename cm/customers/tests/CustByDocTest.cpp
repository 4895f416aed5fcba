// "Customer by Document Number": the search and the form's rules.

#include "zarn/cm/CustByDoc.h"

#include "zarn/base/TblSys.h"
#include "zarn/common/ZarnException.h"
#include "zarn/orders/EditorDialogs.h"
#include "zarn/test/ShopDataset.h"
#include "zarn/ui/Prompt.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <gtest/gtest.h>

using namespace zarn;

namespace {

// The fixture fills a fresh dataset with three customers and four documents, and the tests query
// them in three ways: by calling SearchDocuments directly, through the TfrmCustByDoc form, and
// through the order editors' PickCustomerByDocument. The expected lists depend on these exact
// rows, so a document added to the constructor changes the counts and the number lists in the
// tests.
class CustByDoc : public ::testing::Test {
protected:
    CustByDoc() : dm(TdmSys::Create(made.path())), con(dm->MainCon())
    {
        for (const auto &[id, company] : {std::pair{"  2001", "Smith"}, {"  2002", "Blacksmith Ltd"}, {"  2003", "Jones"}})
            con->execute(QStringLiteral("INSERT INTO CUST (ID, COMPANY) VALUES (:I, :C)"),
                         {{QStringLiteral("I"), QLatin1String(id)}, {QStringLiteral("C"), QLatin1String(company)}});
        doc("Q", "Q000003", "  2001", QDate(2026, 3, 1));
        doc("I", "I000001", "  2002", QDate(2026, 3, 2));
        doc("Q", "Q000002", "  2003", QDate(2026, 3, 3));
        doc("O", "O000009", "  9999", QDate(2026, 3, 4)); // its customer is gone
    }

    void doc(const char *type, const char *number, const char *id, const QDate &date)
    {
        // Every document gets the same amounts, 100 and 15 tax, so any row's total is 115.00.
        con->execute(QStringLiteral("INSERT INTO OE (TYPE, NUMBER, ID, \"DATE\", SUBTOTAL, FEDTAX) VALUES (:T, :N, :I, :D, 100, 15)"),
                     {{QStringLiteral("T"), QLatin1String(type)}, {QStringLiteral("N"), QLatin1String(number)},
                      {QStringLiteral("I"), QLatin1String(id)}, {QStringLiteral("D"), date}});
    }

    // Reduces a search to its document numbers, sorted by number, so that a test can compare the
    // whole result including its order.
    QStringList numbers(cm::DocFindBy by, const char *text)
    {
        QStringList out;
        for (const cm::DocSearchRow &r : cm::SearchDocuments(*con, QString(), by, QLatin1String(text), cm::DocFindBy::Number, false))
            out << r.number;
        return out;
    }

    test::ShopDataset made{test::ShopDataset::Kind::FirstStart};
    std::unique_ptr<TdmSys> dm;
    db::ConnectionPtr con;
};

TEST_F(CustByDoc, SearchesEveryDocumentOrOnlyThoseThatMatch)
{
    using enum cm::DocFindBy;
    // An empty text matches everything, and O000009 is listed although no customer row exists for
    // it.
    EXPECT_EQ(numbers(Number, ""), (QStringList{"I000001", "O000009", "Q000002", "Q000003"}));
    // Matching ignores case and looks anywhere in the name, so Blacksmith Ltd is found as well as
    // Smith.
    EXPECT_EQ(numbers(Company, "smith"), (QStringList{"I000001", "Q000003"}));
    EXPECT_EQ(numbers(Type, "q"), (QStringList{"Q000002", "Q000003"}));
    EXPECT_EQ(numbers(Number, "00009"), (QStringList{"O000009"}));
    EXPECT_EQ(numbers(Date, "2026-03-02"), (QStringList{"I000001"}));
    // The percent sign is taken literally, not as a wildcard; no company contains one, so nothing
    // is found.
    EXPECT_EQ(numbers(Company, "%"), QStringList{});
    const auto rows = cm::SearchDocuments(*con, QString(), Number, QString(), Number, false);
    EXPECT_EQ(rows.front().total, QStringLiteral("115.00"));
}

TEST_F(CustByDoc, ABadDateKeepsTheListAndNoRowsDisableOK)
{
    // Braces are needed: with parentheses this line would declare a function. Constructing the
    // form already runs a search, hence the four rows below.
    cm::TfrmCustByDoc form{QString()};
    EXPECT_EQ(form.grid()->rowCount(), 4);
    EXPECT_TRUE(form.okButton()->isEnabled());
    // The enum value is used as the combo box index, so the box's items must stay in the order of
    // DocFindBy.
    form.findBy()->setCurrentIndex(int(cm::DocFindBy::Date));
    form.findText()->setText(QStringLiteral("31/02"));
    try {
        form.RunSearch();
        FAIL() << "searched";
    } catch (const EZarnException &e) {
        EXPECT_EQ(e.number(), 6023);
    }
    // The refused search left the earlier rows in place.
    EXPECT_EQ(form.grid()->rowCount(), 4);
    form.findBy()->setCurrentIndex(int(cm::DocFindBy::Company));
    form.findText()->setText(QStringLiteral("nobody"));
    form.RunSearch();
    EXPECT_EQ(form.grid()->rowCount(), 0);
    EXPECT_FALSE(form.okButton()->isEnabled());
}

TEST_F(CustByDoc, TheEditorsFindDocGetsTheChosenDocument)
{
    cm::InstallCustomerByDocument();
    // Accepts the dialog without choosing a row, so the first document by number, I000001, is the
    // one returned.
    ui::ScopedScriptedPrompter answers({QStringLiteral("ok")});
    QString customer, number, type;
    ASSERT_TRUE(orders::PickCustomerByDocument(QString(), customer, number, type));
    EXPECT_EQ(number, QStringLiteral("I000001"));
    EXPECT_EQ(type, QStringLiteral("I"));
    // The customer comes back without the padding it is stored with.
    EXPECT_EQ(customer, QStringLiteral("2002"));
    // Empties the handler so that it does not outlive this test.
    orders::EditorDialogAnswers().customerByDocument = {};
}

} // namespace

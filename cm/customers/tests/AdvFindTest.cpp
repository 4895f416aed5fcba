// "Advanced Find" on a dataset made by the dataset command: bound finds,
// the option rules, and prospect mode.
#include "zarn/cm/AdvFind.h"
#include "zarn/cm/ContactEdt.h"
#include "zarn/base/TblSys.h"
#include "zarn/test/ShopDataset.h"

#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <gtest/gtest.h>

using namespace zarn;

// Checks the customer search directly through AdvancedFindRows and then through the form and the
// card that offer it. The fixture adds four customers, 5001 to 5004, whose names differ in case,
// apostrophe, underscore and percent sign, so that a find treating any of these wrongly returns
// other numbers. The tests then drive the form as a user would, setting texts and fields and
// clicking, and read back which controls are enabled. Numbers are six characters wide, padded with
// blanks on the left.
class AdvFind : public ::testing::Test {
protected:
    AdvFind() : dm(TdmSys::Create(made.path())), con(dm->MainCon())
    {
        // The element type of the list is deduced from the first entry, so that one has to name
        // std::tuple; the others can be plain braces.
        for (const auto &[id, company, city] :
             {std::tuple{"  5001", "Smith & Sons", "Onehunga"}, {"  5002", "Blacksmith Ltd", "Albany"},
              {"  5003", "Jones", "Avondale"}, {"  5004", "O'Smith_100%", "Albany"}})
            con->execute(QStringLiteral("INSERT INTO CUST (ID, COMPANY, CITY) VALUES (:I, :C, :T)"),
                         {{QStringLiteral("I"), QLatin1String(id)}, {QStringLiteral("C"), QLatin1String(company)},
                          {QStringLiteral("T"), QLatin1String(city)}});
    }

    static QStringList items(QComboBox *c)
    {
        QStringList out;
        for (int i = 0; i < c->count(); ++i)
            out << c->itemText(i);
        return out;
    }

    static QStringList column(QTableWidget *t, int col)
    {
        QStringList out;
        for (int r = 0; r < t->rowCount(); ++r)
            out << t->item(r, col)->text();
        return out;
    }

    // Members are built in this order: the module opens the dataset's path and the connection
    // comes from the module, so moving one breaks the constructor.
    test::ShopDataset made{test::ShopDataset::Kind::FirstStart};
    std::unique_ptr<TdmSys> dm;
    db::ConnectionPtr con;
};

TEST_F(AdvFind, FindsTakeTheTextAsItselfInAnyCaseOrderedByTheField)
{
    // Underscore and percent must match themselves. As an SQL wildcard, "h_" would also find
    // "Smith & Sons" and "Blacksmith Ltd", where another character follows the h; taken literally
    // it finds just 5004.
    const struct {
        int field;
        const char *text;
        QStringList ids;
    } cases[] = {
        {3, "smi", {"5002", "5004", "5001"}}, // by company: Blacksmith, O'Smith, Smith
        {3, "o'smith", {"5004"}},
        {3, "_100%", {"5004"}},
        {3, "h_", {"5004"}},
        {1, "500", {"5001", "5002", "5003", "5004"}},
    };
    for (const auto &c : cases) {
        QStringList ids;
        // Rows outside the 500x numbers are skipped, so customers the dataset may already hold
        // don't disturb the comparison.
        for (const QStringList &row : cm::AdvancedFindRows(*con, true, false, QString(), {{c.field, QLatin1String(c.text)}}))
            if (row.first().trimmed().startsWith(QLatin1String("500")))
                ids << row.first().trimmed();
        EXPECT_EQ(ids, c.ids) << c.text;
    }
}

TEST_F(AdvFind, CompanyInOptionOneLeavesTheOtherListsAndEmptyingItClearsAndDisablesTheRest)
{
    cm::TfrmAdvFind form(con, true, QString());
    form.show();
    EXPECT_FALSE(form.findText(1)->isEnabled());
    EXPECT_FALSE(form.findButton()->isEnabled());
    form.findText(0)->setText(QStringLiteral("smi"));
    form.fieldList(0)->setCurrentIndex(form.fieldList(0)->findText(QStringLiteral("Customer")));
    EXPECT_TRUE(form.findButton()->isEnabled());
    EXPECT_TRUE(form.findText(1)->isEnabled());
    EXPECT_FALSE(items(form.fieldList(1)).contains(QStringLiteral("Customer")));
    EXPECT_FALSE(items(form.fieldList(2)).contains(QStringLiteral("Customer")));
    form.findButton()->click();
    EXPECT_EQ(column(form.results(), 2), (QStringList{"Blacksmith Ltd", "O'Smith_100%", "Smith & Sons"}));
    EXPECT_TRUE(form.okButton()->isEnabled());
    // With no row picked by the test, the choice is the first one in company order, and the number
    // keeps its leading blanks.
    EXPECT_EQ(form.chosenID(), QStringLiteral("  5002"));
    const QString dir = qEnvironmentVariable("ZARN_SCREENSHOT_DIR", QDir::temp().filePath(QStringLiteral("zarn-screens")));
    QDir().mkpath(dir);
    EXPECT_TRUE(form.grab().save(QDir(dir).filePath(QStringLiteral("advanced-find.png"))));

    // Moving option one to another field gives "Customer" back to the other lists and takes
    // "Suburb" from them; it also turns OK off, although the last search had found rows.
    form.fieldList(0)->setCurrentIndex(form.fieldList(0)->findText(QStringLiteral("Suburb")));
    EXPECT_TRUE(items(form.fieldList(1)).contains(QStringLiteral("Customer")));
    EXPECT_FALSE(items(form.fieldList(1)).contains(QStringLiteral("Suburb")));
    EXPECT_FALSE(form.okButton()->isEnabled());

    // Text is put in option two first, to show that emptying option one wipes it as well as
    // disabling it.
    form.findText(1)->setText(QStringLiteral("x"));
    form.findText(0)->clear();
    EXPECT_FALSE(form.findText(1)->isEnabled());
    EXPECT_TRUE(form.findText(1)->text().isEmpty());
    EXPECT_FALSE(form.findText(2)->isEnabled());
    EXPECT_FALSE(form.findButton()->isEnabled());
}

TEST_F(AdvFind, ProspectModeReadsProspectNumberAndLookInIsOff)
{
    cm::TfrmAdvFind form(con, false, QString());
    EXPECT_FALSE(form.lookIn()->isEnabled());
    EXPECT_EQ(form.fieldList(0)->itemText(1), QStringLiteral("Prospect #"));
    EXPECT_EQ(form.results()->horizontalHeaderItem(0)->text(), QStringLiteral("Prospect #"));
}

TEST_F(AdvFind, TheCardsListPageOffersAdvancedFindAndTheListCanStandOnAFoundCustomer)
{
    cm::TfrmContactEdt card(true, QString());
    QPushButton *process = card.findChild<QPushButton *>(QStringLiteral("btnProcess"));
    // Asserted, not just expected, because the next line dereferences the pointer.
    ASSERT_NE(process, nullptr);
    EXPECT_EQ(process->text(), QStringLiteral("Ad&vanced Find"));
    card.OpenList(QStringLiteral("  5003"));
    EXPECT_EQ(card.CurrentID(), QStringLiteral("  5003"));
}

// The record picker over a few documents of a dataset made by the dataset
// command, on the test backend.
#include "zarn/test/ShopDataset.h"
#include "zarn/base/TblSys.h"
#include "zarn/base/DocPick.h"
#include "zarn/base/StrUtil.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/Query.h"
#include "zarn/test/TestDataset.h"
#include "zarn/ui/Prompt.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

using namespace zarn;
using zarn::ui::MessageKind;
using zarn::ui::ScopedScriptedPrompter;

namespace {

// Checks the record picker from two sides: through the Pick functions, where a scripted prompter
// answers in place of a user, and through a form whose controls the tests set directly. The
// fixture is built anew for each test and puts five rows into OE, four for customer C1 and one for
// C2, and the row counts expected below rest on them. docPicker returns a form that has already
// run its query, and find then drives its search through the same edit and button a user has. The
// column width test at the end needs no dataset.
const QString kDocSql = QStringLiteral("SELECT TYPE, NUMBER, SALESMAN, OE.\"DATE\" FROM OE WHERE ID = :CustID");

class DocPickTest : public ::testing::Test {
protected:
    // The rows overlap on purpose: I 100 and O 100 share a number, so TYPE is needed to tell them
    // apart, and two salesmen of C1 start with the same letters in different case. The C2 row must
    // not turn up in a search over C1.
    void SetUp() override
    {
        con = db::Connection::open(data.path());
        const struct {
            const char *type, *number, *id, *salesman;
            QDate date;
        } rows[] = {
            {"I", "100", "C1", "O'Brien", QDate(2024, 3, 15)},
            {"O", "100", "C1", "Smith", QDate(2024, 3, 16)},
            {"I", "101", "C1", "o'brien jr", QDate(2024, 3, 17)},
            {"Q", "205", "C1", "Jones", QDate(2024, 4, 1)},
            {"I", "300", "C2", "Smith", QDate(2024, 4, 2)},
        };
        // NUMBER is stored padded on the left to 8 characters, so a test that compares it must
        // either pad its own value the same way or trim the one it read.
        for (const auto &r : rows)
            con->execute(QStringLiteral("INSERT INTO OE (NUMBER, TYPE, ID, SALESMAN, \"DATE\", SUBTOTAL, FEDTAX) "
                                        "VALUES (:n, :t, :i, :s, :d, 100, 12.5)"),
                         {{QStringLiteral("n"), RightJustify(QLatin1String(r.number), 8)},
                          {QStringLiteral("t"), QLatin1String(r.type)},
                          {QStringLiteral("i"), QLatin1String(r.id)},
                          {QStringLiteral("s"), QLatin1String(r.salesman)},
                          {QStringLiteral("d"), r.date}});
    }

    // A picker over customer C1's documents, sized and ready.
    std::unique_ptr<TfrmDocPick> docPicker()
    {
        auto form = std::make_unique<TfrmDocPick>(con);
        form->setSql(kDocSql);
        form->setParam(QStringLiteral("CustID"), QStringLiteral("C1"));
        form->setKeyFields(QStringLiteral("TYPE;NUMBER"));
        // The first list heads the four selected columns, the second names the fields to search
        // and order by, and the third captions those fields. The second and third go together by
        // position, so entry 1 is SALESMAN under "Sales Person", and tests use these positions as
        // find and order indexes.
        form->SetColumns({"DT", "Doc #", "Sales Person", "Date"}, {"NUMBER", "SALESMAN", "DATE"},
                         {"Doc #", "Sales Person", "Date"});
        form->SelectFindIndex(0);
        form->FitToResults();
        return form;
    }

    // Chooses the entry before typing, so that the text is searched in the right field. The button
    // is clicked only while the form enables it, as for a user.
    static void find(TfrmDocPick &form, int entry, const QString &text)
    {
        form.SelectFindIndex(entry);
        form.edFind->setText(text);
        if (form.bbnFind->isEnabled())
            form.bbnFind->click();
    }

    // Declared before con, so it is built first and destroyed last: the fixture lets go of its
    // connection before the dataset goes.
    zarn::test::ShopDataset data{zarn::test::ShopDataset::Kind::FirstStart};
    db::ConnectionPtr con;
};

TEST_F(DocPickTest, CustomerDocumentByScriptOrCancel)
{
    ScopedScriptedPrompter script({"pick O;100", "cancel"});
    // Neither value occurs in a row, so the test can tell a variable that was written from one
    // that was left alone.
    QString type = QStringLiteral("X");
    QString number = QStringLiteral("keep");
    EXPECT_TRUE(PickCustomerDocument(con, QStringLiteral("Document"), QStringLiteral("C1"), type, number));
    EXPECT_EQ(type, "O") << "both key fields decide the row";
    EXPECT_EQ(number, RightJustify(QStringLiteral("100"), 8));

    // The pick has overwritten both variables, so they are set again before the cancelled call,
    // which must leave them as they are.
    type = QStringLiteral("X");
    number = QStringLiteral("keep");
    EXPECT_FALSE(PickCustomerDocument(con, QStringLiteral("Document"), QStringLiteral("C1"), type, number));
    EXPECT_EQ(type, "X");
    EXPECT_EQ(number, "keep");
}

TEST_F(DocPickTest, NoRowsRaise6002WithoutDialog)
{
    ScopedScriptedPrompter script;
    QString type, number;
    try {
        // This ID matches no row and holds an apostrophe, so it has to reach the query as plain
        // data for the call to end in the no-rows error 6002.
        PickCustomerDocument(con, QStringLiteral("Document"), QStringLiteral("O'Neil"), type, number);
        FAIL() << "expected message 6002";
    } catch (const EZarnException &e) {
        EXPECT_EQ(e.number(), 6002);
    }
    // An empty record list shows that the error was raised as an exception, with no box asked for
    // first.
    EXPECT_TRUE(script->records().isEmpty());
}

TEST_F(DocPickTest, KeyFieldsGiveValueListOrEmpty)
{
    ScopedScriptedPrompter script({"pick Q;205", "cancel", "ok"});
    const QString sql = QStringLiteral("SELECT TYPE, NUMBER, SALESMAN FROM OE WHERE ID = 'C1'");
    QVariant result;
    EXPECT_TRUE(PickRecordRes(con, sql, QStringLiteral("Document"), QStringLiteral("TYPE;NUMBER"), result, 0,
                              {3147, 3021, 3018}, {"NUMBER"}, {3021}));
    const QVariantList keys = result.toList();
    // Asserted, not just expected, because at(1) below would be out of range on a shorter list.
    // The values stand in the order of the key field names, TYPE then NUMBER.
    ASSERT_EQ(keys.size(), 2);
    EXPECT_EQ(keys.at(0).toString(), "Q");
    EXPECT_EQ(keys.at(1).toString().trimmed(), "205");

    EXPECT_FALSE(PickRecord(con, sql, QStringLiteral("Document"), QStringLiteral("TYPE;NUMBER"), result, 0, {}, {}, {}));
    // Unlike the two variables of PickCustomerDocument, result does not keep its earlier value on
    // a cancel: the picked list is replaced by an empty string.
    EXPECT_EQ(result, QVariant(QString()));

    try {
        PickRecord(con, sql, QStringLiteral("Document"), QStringLiteral("NUMBER;NOPE"), result, 0, {}, {}, {});
        FAIL() << "expected message 6024";
    } catch (const EZarnException &e) {
        EXPECT_EQ(e.number(), 6024);
        // Only the key field that the select lacks is named in the error; NUMBER is there and is
        // not listed.
        EXPECT_EQ(e.args(), QVariantList{QStringLiteral("NOPE")});
    }
}

TEST_F(DocPickTest, FindByTypedTextAsValue)
{
    // entry is a position in docPicker's find list: 0 NUMBER, 1 SALESMAN, 2 DATE. A text matches
    // anywhere in the field and in either case, so "10" finds 100, 100 and 101 but not 205. An
    // error of 0 means no message is expected, and a refused date leaves all four rows of C1 in
    // place.
    const struct {
        const char *name;
        int entry;
        QString text;
        int rows;
        int error;
    } cases[] = {
        {"quote in a name", 1, "O'Brien", 2, 0},
        {"upper-cased, anywhere", 1, "o'bri", 2, 0},
        {"SQL text is only text", 1, "'; DELETE FROM OE; --", 0, 0},
        {"number contains", 0, "10", 3, 0},
        {"date equals", 2, "15/03/2024", 1, 0},
        {"date with one-digit month", 2, "16/3/2024", 1, 0},
        {"bad date keeps the rows", 2, "31/31/2024", 4, 6023},
        {"empty text shows all", 1, "", 4, 0},
    };
    for (const auto &c : cases) {
        // A new form for each case keeps the find text and rows of one case out of the next.
        auto form = docPicker();
        ScopedScriptedPrompter script(c.error ? QStringList{"ok"} : QStringList{});
        find(*form, c.entry, c.text);
        EXPECT_EQ(form->query().recordCount(), c.rows) << c.name;
        EXPECT_EQ(form->bbnOK->isEnabled(), c.rows > 0) << c.name;
        if (c.error) {
            ASSERT_EQ(script->records().size(), 1) << c.name;
            EXPECT_EQ(script->records().first().number, c.error) << c.name;
        }
        if (c.rows == 0) {
            // Called directly, past the disabled OK button, so the form itself has to refuse.
            // result() then stays at Rejected, its value from the start.
            form->accept();
            EXPECT_NE(form->result(), QDialog::Accepted) << "nothing to pick in an empty list";
        }
    }
    // Counts the whole table, the C2 row included, to show that the typed DELETE was searched for
    // and not run.
    EXPECT_EQ(con->scalar(QStringLiteral("SELECT COUNT(*) FROM OE")).toInt(), 5);
}

TEST_F(DocPickTest, OrderAndDefaultIndex)
{
    auto form = docPicker();
    form->SelectFindIndex(7);
    EXPECT_TRUE(form->rgFind->findChildren<QRadioButton *>().first()->isChecked()) << "beyond the entries: entry 0";
    form->rgOrder->findChildren<QRadioButton *>().at(1)->click(); // Sales Person
    EXPECT_EQ(form->query().fieldByName(QStringLiteral("SALESMAN")).asString(), "Jones");
    form->cbDesc->setChecked(true);
    // Checking the box is enough to search again. Upper case sorts before lower case here, so the
    // salesman written in lower case is last going up and first going down; an order that ignored
    // case would put Smith first.
    EXPECT_EQ(form->query().fieldByName(QStringLiteral("SALESMAN")).asString(), "o'brien jr");
}

TEST_F(DocPickTest, UnionAndGroupKeepTheFind)
{
    TfrmDocPick unionForm(con);
    unionForm.setUnion({QStringLiteral("SELECT NUMBER, SALESMAN FROM OE"), QStringLiteral("SELECT NUMBER, SALESMAN FROM OE")},
                       true, QStringLiteral("WHERE ID = 'C1'"));
    // Ordering a union by a column it does not select fails on both backends.
    unionForm.SetColumns({"Doc #", "Sales Person"}, {"NUMBER", "SALESMAN", "OE.SUBTOTAL"},
                         {"Doc #", "Sales Person", "Total"});
    unionForm.FitToResults();
    // Both members select the same four rows, all different from each other. Eight rows show that
    // duplicates are kept, where a merging union would give four.
    EXPECT_EQ(unionForm.query().recordCount(), 8);
    find(unionForm, 1, QStringLiteral("smith"));
    // C1 has one such row, seen once through each member. A find that reached only one member
    // would give 1 + 4 = 5 rows.
    EXPECT_EQ(unionForm.query().recordCount(), 2) << "the find applies to every member";
    ScopedScriptedPrompter silent;
    unionForm.rgOrder->findChildren<QRadioButton *>().at(2)->click();
    EXPECT_EQ(unionForm.query().recordCount(), 8) << "a failing search brings all rows back";
    EXPECT_TRUE(silent->records().isEmpty());

    TfrmDocPick grouped(con);
    grouped.setSql(QStringLiteral("SELECT SALESMAN, COUNT(*) N FROM OE WHERE ID = 'C1'"));
    grouped.SetColumns({"Sales Person", "Count"}, {"SALESMAN"}, {"Sales Person"});
    grouped.setGroupSQL(QStringLiteral("GROUP BY SALESMAN"));
    // setGroupSQL only hands the clause to the form; it is added to the statement here, before the
    // first run. SQL wants conditions ahead of GROUP BY, so the find further down has to go in
    // before this clause.
    grouped.AddSQL(grouped.GroupSQL());
    grouped.SelectFindIndex(0);
    grouped.FitToResults();
    EXPECT_EQ(grouped.query().recordCount(), 4);
    find(grouped, 0, QStringLiteral("o'"));
    EXPECT_EQ(grouped.query().recordCount(), 2);
    EXPECT_EQ(grouped.query().fieldByName(QStringLiteral("SALESMAN")).asString(), "O'Brien");
}

TEST_F(DocPickTest, AmountsShowThePriceDecimalsOfTheSettings)
{
    struct Case {
        int prcDec;
        const char *shown;
    };
    for (const Case &c : {Case{2, "1,234.50"}, Case{3, "1,234.500"}, Case{0, "1,235"}}) {
        con->execute(QStringLiteral("UPDATE OE SET SUBTOTAL = 1234.5"));
        con->execute(QStringLiteral("UPDATE Sys SET PRCDEC = :P"), {{QStringLiteral("P"), c.prcDec}});
        // Created after the update of Sys, so that it starts from the new decimals, and declared
        // before the form, so that it outlives it.
        const auto dm = TdmSys::Create(data.path());
        TfrmDocPick form(con);
        form.setSql(QStringLiteral("SELECT NUMBER, SUBTOTAL FROM OE WHERE ID = 'C2'"));
        form.SetColumns({"Doc #", "Total"}, {"NUMBER"}, {"Doc #"});
        form.FitToResults();
        // displayText is the formatted value, not the stored one. With 0 decimals 1234.5 is
        // rounded up to 1,235, and the thousands separator shows in all three cases.
        EXPECT_EQ(form.query().fieldByName(QStringLiteral("SUBTOTAL")).displayText(), QLatin1String(c.shown)) << c.prcDec;
    }
}

TEST(DocPickSizing, OnlyLongTextColumnsShrink)
{
    // The flagged columns shrink in proportion, not by equal amounts: 100 becomes 80 less 1, and
    // 300 becomes 240 less 1. The other two keep their widths, and with no column flagged the list
    // comes back as it was.
    EXPECT_EQ(ShrinkColumnsToFit({100, 200, 50, 300}, {true, false, false, true}, 80), QList<int>({79, 200, 50, 239}));
    EXPECT_EQ(ShrinkColumnsToFit({100, 200}, {false, false}, 80), QList<int>({100, 200}));
}

} // namespace

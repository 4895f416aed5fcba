// The stock listings of the report library on the demonstration shop: the
// item history and the returned stock reports, read back from their PDFs.
#include "ReportUnitTest.h"

#include "zarn/common/ZarnException.h"
#include "zarn/reportcontrols/KvoRptChoice.h"
#include "zarn/reportcontrols/KvoRptDate.h"
#include "zarn/reports/InventoryReports.h"
#include "zarn/reports/ZarnReports.h"
#include "zarn/reportcontrols/KvoRptCom.h"
#include "zarn/ui/DataControls.h"

#include <QImage>
#include <QLineEdit>

using namespace zarn;
using namespace zarn::test;
using namespace zarn::reports;

namespace {

// Seeds a shop with items, locations, deleted lines or sales documents, opens a report dialog on
// the same connection, sets its choices and checks the text that reportText gives back.
// StockListings supplies the helpers that write rows and the class ZQ they belong to;
// ReturnedStock adds users and deleted stock on top. System settings such as MultiLoc are written
// before a dialog is created, since the tests expect its choices to depend on them. Most checks
// pick the printed lines holding a code with linesWith and look for figures in them, so the seeded
// codes and figures are chosen to be told apart.
class StockListings : public ReportUnitTest {
protected:
    // Opens a form for the user ADMIN on the fixture's connection; a test that needs another user
    // or another shop calls Create itself.
    template <typename Form>
    std::unique_ptr<Form> dialog()
    {
        return TZarnReportBase::Create<Form>(con, nullptr, QStringLiteral("ADMIN"));
    }

    // An item of class ZQ with its seven figures.
    void item(const QString &code, const QString &desc, int type, const QList<double> &f)
    {
        // The list is bound by position: receipts, issues and adjustments, each for the month and
        // then the year, with the quantity on hand last. It must hold seven values, as f[6] is
        // read without a check.
        con->execute(QStringLiteral("INSERT INTO ITEM (ITEM, [DESC], CLASS, TYPE, UOFMSALES, MTD_RCPTS, YTD_RCPTS, "
                                    "MTD_ISSUE, YTD_ISSUE, MTD_ADJ, YTD_ADJ, ONHAND) "
                                    "VALUES (:I, :D, 'ZQ', :T, 'M2', :F0, :F1, :F2, :F3, :F4, :F5, :F6)"),
                     {{QStringLiteral("I"), code},
                      {QStringLiteral("D"), desc},
                      {QStringLiteral("T"), type},
                      {QStringLiteral("F0"), f[0]},
                      {QStringLiteral("F1"), f[1]},
                      {QStringLiteral("F2"), f[2]},
                      {QStringLiteral("F3"), f[3]},
                      {QStringLiteral("F4"), f[4]},
                      {QStringLiteral("F5"), f[5]},
                      {QStringLiteral("F6"), f[6]}});
    }

    // Adds a location that is not the default and returns its ID for stockAt. The short name is
    // the first five characters, so "Zq Shop Floor" is stored as "Zq Sh".
    int location(const QString &name)
    {
        con->execute(QStringLiteral("INSERT INTO ItemLocations (ShortName, FullName, DefaultLoc) VALUES (:S, :F, FALSE)"),
                     {{QStringLiteral("S"), name.left(5)}, {QStringLiteral("F"), name}});
        // The highest ID belongs to the row just added, provided that IDs rise with each insert.
        return con->scalar(QStringLiteral("SELECT MAX(ID) FROM ItemLocations")).toInt();
    }

    // Takes its seven figures in the same order as item, but writes them for one item at one
    // location; loc is an ID returned by location.
    void stockAt(const QString &code, int loc, const QList<double> &f)
    {
        con->execute(QStringLiteral("INSERT INTO ITEMDET (ITEM, ItemLoc, MTD_RCPTS, YTD_RCPTS, MTD_ISSUE, YTD_ISSUE, "
                                    "MTD_ADJ, YTD_ADJ, ONHAND) VALUES (:I, :L, :F0, :F1, :F2, :F3, :F4, :F5, :F6)"),
                     {{QStringLiteral("I"), code},
                      {QStringLiteral("L"), loc},
                      {QStringLiteral("F0"), f[0]},
                      {QStringLiteral("F1"), f[1]},
                      {QStringLiteral("F2"), f[2]},
                      {QStringLiteral("F3"), f[3]},
                      {QStringLiteral("F4"), f[4]},
                      {QStringLiteral("F5"), f[5]},
                      {QStringLiteral("F6"), f[6]}});
    }

    // The history dialog restricted to the test's class.
    std::unique_ptr<TfrmHistoryReport> history()
    {
        auto form = dialog<TfrmHistoryReport>();
        // The classes are unchecked first so that the shop's own items stay out of the listing.
        // The key is trimmed before it is compared, because padding around "ZQ" would make the
        // match fail.
        form->cmbClasses->SetAllChecked(false);
        for (int i = 0; i < form->cmbClasses->GetCount(); ++i)
            if (form->cmbClasses->GetItem(i)->Key.trimmed() == QLatin1String("ZQ"))
                form->cmbClasses->SetItemIndex(i);
        return form;
    }

    void SetUp() override
    {
        // The base set-up has to come first, as the insert after it already uses the connection.
        ReportUnitTest::SetUp();
        con->execute(QStringLiteral("INSERT INTO ITEMCLASS (CLASS, CLASSDESC) VALUES ('ZQ', 'Listing tests')"));
    }
};

TEST_F(StockListings, HistoryOnOneLocationListsStockedTypesOnlyKeepsNegativeFiguresAndHasNoReportTypeChoice)
{
    con->execute(QStringLiteral("UPDATE Sys SET MultiLoc = FALSE"));
    // The flags all and nonZero say whether the item is expected under option 0 and under option 1
    // of rgOptions.
    struct Case {
        const char *code;
        int type;
        QList<double> figures;
        bool all, nonZero;
    };
    // The types 3, 4, 6 and 7 carry a 1 in each figure, so only their type can keep them out.
    // ZQ-NEG has nothing but an adjustment of -3 and ZQ-SHORT nothing but 4 on hand: a filter that
    // looked for figures above zero, or left out one of these columns, would lose one of them.
    const Case cases[] = {
        {"ZQ-PROD", 0, {5, 50, 2, 20, 0, 1, 31}, true, true},
        {"ZQ-ROLL", 1, {0, 0, 0, 0, 0, 0, 0}, true, false},
        {"ZQ-NEG", 5, {0, 0, 0, 0, 0, -3, 0}, true, true},
        {"ZQ-SHORT", 8, {0, 0, 0, 0, 0, 0, 4}, true, true},
        {"ZQ-LAB", 3, {1, 1, 1, 1, 1, 1, 1}, false, false},
        {"ZQ-NONINV", 4, {1, 1, 1, 1, 1, 1, 1}, false, false},
        {"ZQ-KIT", 6, {1, 1, 1, 1, 1, 1, 1}, false, false},
        {"ZQ-EXP", 7, {1, 1, 1, 1, 1, 1, 1}, false, false},
    };
    for (const Case &c : cases)
        item(QLatin1String(c.code), QStringLiteral("Desc ") + QLatin1String(c.code), c.type, c.figures);
    // Each option gets a new dialog, so nothing carries over from the run before, LocationReads
    // included.
    for (int show : {0, 1}) {
        SCOPED_TRACE(show ? "non zero items" : "all items");
        auto form = history();
        EXPECT_TRUE(form->rgReportType->isHidden());
        // With MultiLoc off the report type is hidden and the dialog has to fall back to the
        // summary by itself.
        EXPECT_FALSE(form->Detail());
        // The item column is widened to hold its codes' capitals.
        EXPECT_EQ(form->Writer().ReportWidth, 153 + TKvoReport::CodeWidth(15) - 15);
        form->rgOptions->SetItemIndex(show);
        const QString text = reportText(*form);
        EXPECT_TRUE(text.contains(QStringLiteral("Inventory History Report")));
        EXPECT_TRUE(text.contains(QStringLiteral("Adjustments")));
        for (const Case &c : cases) {
            SCOPED_TRACE(c.code);
            // ZQ-ROLL, with seven zeros, gives one line when show is 0 and none when it is 1.
            // Comparing the count with 1 also catches an item printed twice.
            EXPECT_EQ(linesWith(text, QLatin1String(c.code)).size(), (show ? c.nonZero : c.all) ? 1 : 0)
                << text.toStdString();
        }
        // Calling value(0) on an empty list gives an empty string, so a missing line fails the
        // check instead of reading past the end.
        EXPECT_TRUE(linesWith(text, QStringLiteral("ZQ-NEG")).value(0).contains(QStringLiteral("-3"))) << text.toStdString();
        EXPECT_EQ(form->LocationReads, 0) << "the summary reads no location rows";
    }
}

TEST_F(StockListings, HistoryDetailPrintsEachLocationsOwnFiguresUnderTheItemLineReadInOneStatement)
{
    con->execute(QStringLiteral("UPDATE Sys SET MultiLoc = TRUE"));
    const int shop = location(QStringLiteral("Zq Shop Floor"));
    const int yard = location(QStringLiteral("Zq Back Yard"));
    // The item record's own figures differ from the locations' sum on purpose.
    item(QStringLiteral("ZQ-A"), QStringLiteral("Aardvark Berber"), 0, {111, 222, 333, 444, 555, 666, 777});
    // No figure is used twice among the item and its two locations, so a number on a line tells
    // which row it was read from.
    stockAt(QStringLiteral("ZQ-A"), shop, {11, 12, 13, 14, 15, 16, 17});
    stockAt(QStringLiteral("ZQ-A"), yard, {21, 22, 23, 24, 25, 26, 27});
    item(QStringLiteral("ZQ-B"), QStringLiteral("Bare Item"), 5, {1, 2, 3, 4, 5, 6, 7});
    item(QStringLiteral("ZQ-C"), QStringLiteral("Cork Tiles"), 5, {9, 9, 9, 9, 9, 9, 9});
    auto form = history();
    EXPECT_FALSE(form->rgReportType->isHidden());
    // Nothing has touched rgReportType yet: detail is what the dialog starts with when there are
    // several locations.
    EXPECT_TRUE(form->Detail());
    const QString text = reportText(*form);
    const QStringList lines = text.split(QLatin1Char('\n'));
    // Gives the index of the first line that holds the text, or -1 if there is none.
    const auto at = [&](const QString &needle) {
        for (int i = 0; i < lines.size(); ++i)
            if (lines[i].contains(needle))
                return i;
        return -1;
    };
    const int a = at(QStringLiteral("ZQ-A")), s = at(QStringLiteral("Zq Shop Floor")), y = at(QStringLiteral("Zq Back Yard"));
    const int b = at(QStringLiteral("ZQ-B")), c = at(QStringLiteral("ZQ-C"));
    // This has to be an ASSERT, since an index of -1 would be used on lines further down. It also
    // fixes the order: the item, its two locations in the order they were added, then the next
    // items.
    ASSERT_TRUE(a >= 0 && s > a && y > s && b > y && c > b) << text.toStdString();
    for (const char *n : {"111", "222", "333", "444", "555", "666", "777"})
        EXPECT_TRUE(lines[a].contains(QLatin1String(n))) << lines[a].toStdString();
    for (const char *n : {"11", "12", "13", "14", "15", "16", "17"})
        EXPECT_TRUE(lines[s].contains(QLatin1String(n))) << lines[s].toStdString();
    for (const char *n : {"21", "22", "23", "24", "25", "26", "27"})
        EXPECT_TRUE(lines[y].contains(QLatin1String(n))) << lines[y].toStdString();
    // The first figures of the two locations are 11 and 21, so a summed line would show 32, while
    // the item's own record has 111 there.
    EXPECT_FALSE(lines[a].contains(QStringLiteral("32"))) << "never the locations' sum";
    EXPECT_FALSE(lines[s].contains(QStringLiteral("ZQ-A"))) << "a location line has no item number";
    // A blank line after the locations; an item without location rows goes straight on.
    EXPECT_EQ(c, b + 1) << text.toStdString();
    // At least one line must stand between the last location and the next item; ZQ-B and ZQ-C,
    // which have no locations, follow each other directly.
    EXPECT_GT(b, y + 1) << text.toStdString();
    // One read serves three items and two locations, so the location rows are not fetched item by
    // item.
    EXPECT_EQ(form->LocationReads, 1);
    // The summary of the same system: item lines only.
    form->rgReportType->SetItemIndex(1);
    // The same dialog is printed again, which shows that a changed choice takes effect without a
    // new form.
    const QString summary = reportText(*form);
    EXPECT_TRUE(summary.contains(QStringLiteral("ZQ-A")));
    EXPECT_FALSE(summary.contains(QStringLiteral("Zq Shop Floor")));
}

// Starts from an empty DelStock table, so that what is listed comes from the test's own rows, and
// from two users whose display names are known.
class ReturnedStock : public StockListings {
protected:
    void SetUp() override
    {
        StockListings::SetUp();
        con->execute(QStringLiteral("DELETE FROM DelStock"));
        // Rows for these two users are removed before they are inserted, so that a name already
        // there cannot stand beside the new one.
        con->execute(QStringLiteral("DELETE FROM NAMES WHERE USERNAME IN ('ZRUTH', 'ZTAMA')"));
        for (const auto &[user, name] : {std::pair{"ZRUTH", "Ruth Kereama"}, std::pair{"ZTAMA", "Tama Ngata"}})
            con->execute(QStringLiteral("INSERT INTO NAMES (USERNAME, DISPLAYNM) VALUES (:U, :N)"),
                         {{QStringLiteral("U"), QLatin1String(user)}, {QStringLiteral("N"), QLatin1String(name)}});
    }

    // Writes one deleted line. Quantity, order number and document are the same for each, which is
    // why the checks can look for "2.50" and "OP00000009"; an invalid ret is stored as null, and
    // returned may be true, false or null.
    void deleted(int key, const char *item, const QDate &del, const QVariant &returned, const QDate &ret,
                 const char *user, const char *retUser)
    {
        con->execute(QStringLiteral("INSERT INTO DelStock (ITEM, DELDATE, OEDT, OEDOC, OEDTDESC, QTY, PONO, USERNAME, "
                                    "[KEY], RETURNED, RETDATE, RETUSER) "
                                    "VALUES (:I, :D, 'O', 'S0000077', :T, 2.5, 'OP00000009', :U, :K, :R, :RD, :RU)"),
                     {{QStringLiteral("I"), QLatin1String(item)},
                      {QStringLiteral("D"), del},
                      {QStringLiteral("T"), QStringLiteral("Line of ") + QLatin1String(item)},
                      {QStringLiteral("U"), QLatin1String(user)},
                      {QStringLiteral("K"), key},
                      {QStringLiteral("R"), returned},
                      {QStringLiteral("RD"), ret.isValid() ? QVariant(ret) : QVariant()},
                      {QStringLiteral("RU"), QLatin1String(retUser)}});
    }
};

TEST_F(ReturnedStock, ReturnedTakesReturnDatesInRangeAndOutstandingTheOpenEntriesByDeletedDate)
{
    const QDate start(2026, 5, 1), end(2026, 5, 31);
    const QVariant none;
    // Deleted in April but returned on 20 May, so it belongs to the May list only if the return
    // date decides. The user names are written in mixed case to test the lookup of display names.
    deleted(1, "ZR-RET-IN", QDate(2026, 4, 2), true, QDate(2026, 5, 20), "zruth", "ZTama");
    // The reverse case: deleted within May but returned in June, so it is in neither list.
    deleted(2, "ZR-RET-OUT", QDate(2026, 5, 2), true, QDate(2026, 6, 2), "ZRUTH", "ZTAMA");
    deleted(3, "ZR-OPEN-LATE", QDate(2026, 5, 25), false, {}, "ZTAMA", "");
    // A null flag counts as not returned, the same as false. Keys 4, 6 and 3 are expected in that
    // order, so sorting by key would not pass.
    deleted(4, "ZR-OPEN-EARLY", QDate(2026, 5, 3), none, {}, "zRuth", "");
    // One day before the start, which tests the lower end of the range for open entries.
    deleted(5, "ZR-OPEN-BEFORE", QDate(2026, 4, 30), false, {}, "ZRUTH", "");
    // It has a return date but its flag is false, so it stays outstanding: the flag decides, not
    // the date. Its user has no row in NAMES.
    deleted(6, "ZR-OPEN-ODD", QDate(2026, 5, 10), false, QDate(2026, 5, 12), "NOBODY", "");
    // Between them, listed and left name all six rows for either choice, so each row is checked
    // both times.
    struct Case {
        int show;
        QStringList listed; // in order
        QStringList left;
    };
    const Case cases[] = {
        {0, {QStringLiteral("ZR-RET-IN")},
         {QStringLiteral("ZR-RET-OUT"), QStringLiteral("ZR-OPEN-LATE"), QStringLiteral("ZR-OPEN-EARLY"),
          QStringLiteral("ZR-OPEN-BEFORE"), QStringLiteral("ZR-OPEN-ODD")}},
        {1, {QStringLiteral("ZR-OPEN-EARLY"), QStringLiteral("ZR-OPEN-ODD"), QStringLiteral("ZR-OPEN-LATE")},
         {QStringLiteral("ZR-RET-IN"), QStringLiteral("ZR-RET-OUT"), QStringLiteral("ZR-OPEN-BEFORE")}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.show ? "outstanding" : "returned");
        auto form = dialog<TfrmReturnedStockRpt>();
        EXPECT_EQ(form->Writer().ReportWidth, 150);
        // The range is written to the fields of the form's own table, from which the report is
        // expected to take it.
        form->tblUser_->fieldByName(QStringLiteral("START")).setAsDate(start);
        form->tblUser_->fieldByName(QStringLiteral("END")).setAsDate(end);
        form->rptShowing->SetItemIndex(c.show);
        const QString text = reportText(*form);
        // Starting at -1 lets the first code pass even at position 0; after that each code must
        // stand further on than the one before it.
        qsizetype last = -1;
        for (const QString &code : c.listed) {
            SCOPED_TRACE(code.toStdString());
            ASSERT_EQ(linesWith(text, code).size(), 1) << text.toStdString();
            EXPECT_GT(text.indexOf(code), last) << "in date order";
            last = text.indexOf(code);
        }
        for (const QString &code : c.left)
            EXPECT_FALSE(text.contains(code)) << code.toStdString();
        if (c.show == 0) {
            const QString line = linesWith(text, QStringLiteral("ZR-RET-IN")).value(0);
            EXPECT_TRUE(line.contains(QStringLiteral("Ruth Kereama"))) << "a name in another case is found";
            EXPECT_TRUE(line.contains(QStringLiteral("Tama Ngata")));
            EXPECT_TRUE(line.contains(QStringLiteral("2.50")));
            EXPECT_TRUE(line.contains(QStringLiteral("OP00000009")));
        } else {
            EXPECT_TRUE(linesWith(text, QStringLiteral("ZR-OPEN-EARLY")).value(0).contains(QStringLiteral("Ruth Kereama")));
            // The entry is still open and its return user is empty, so Tama Ngata may appear once,
            // as the one who deleted it.
            EXPECT_EQ(linesWith(text, QStringLiteral("ZR-OPEN-LATE")).value(0).count(QStringLiteral("Tama Ngata")), 1);
            EXPECT_FALSE(linesWith(text, QStringLiteral("ZR-OPEN-ODD")).value(0).contains(QStringLiteral("NOBODY")))
                << "an unknown user prints no name";
        }
    }
}

TEST_F(ReturnedStock, OKOfTheReturnedAndMovementDialogsRefusesAnEmptyOrReversedRangeAndTheDialogStaysOpen)
{
    std::vector<EZarnException> refusals;
    // The handler collects what would otherwise be shown to the user. The one it replaces is held
    // in kept and put back at the end of the test.
    const ZarnExceptionHandler kept = SetShowZarnExceptionHandler([&](const EZarnException &e) { refusals.push_back(e); });
    const QDate day(2026, 5, 10);
    struct Case {
        const char *what;
        QDate start, end;
        int message;
        QList<int> inserted;
    };
    // A message of 0 means that OK is accepted. The last row has the same day at both ends, so a
    // range of one day is valid, while an end one day earlier is refused with 6007.
    const Case cases[] = {
        {"end before start", day, day.addDays(-1), 6007, {4, 4}},
        {"empty start", {}, day, 6042, {32}},
        {"empty end", day, {}, 6042, {33}},
        {"a good range", day, day, 0, {}},
    };
    // Four ranges on two dialogs make eight runs; unit picks the dialog.
    for (int unit : {0, 1})
    for (const Case &c : cases) {
        SCOPED_TRACE(unit ? "movement" : "returned");
        SCOPED_TRACE(c.what);
        // Emptied for each run, so that the later count of 1 speaks of this dialog alone.
        refusals.clear();
        // Both forms are held through their common base, which lets one body set the dates and
        // press OK for either.
        std::unique_ptr<TZarnReportUnit> form;
        if (unit)
            form = dialog<TfrmMovement>();
        else
            form = dialog<TfrmReturnedStockRpt>();
        db::Field &start = form->tblUser_->fieldByName(QStringLiteral("START"));
        db::Field &end = form->tblUser_->fieldByName(QStringLiteral("END"));
        // An invalid QDate stands for an empty end of the range, so the field is set to null.
        c.start.isValid() ? start.setAsDate(c.start) : start.clear();
        c.end.isValid() ? end.setAsDate(c.end) : end.clear();
        // The edits get the same dates as the fields, in the format the control itself uses, so
        // that text and field agree when OK is pressed.
        form->rptDateRange->edStart->setText(c.start.isValid() ? c.start.toString(form->rptDateRange->EditFormat()) : QString());
        form->rptDateRange->edEnd->setText(c.end.isValid() ? c.end.toString(form->rptDateRange->EditFormat()) : QString());
        // The result is reset so that an Accepted found afterwards can only come from PressOK.
        form->setResult(0);
        const bool closed = form->PressOK();
        EXPECT_EQ(closed, c.message == 0);
        if (c.message == 0) {
            EXPECT_TRUE(refusals.empty());
            continue;
        }
        EXPECT_NE(form->result(), QDialog::Accepted) << "the dialog stays open";
        // Asserted before refusals[0] is read. It also means that one bad range gives one message,
        // not several.
        ASSERT_EQ(refusals.size(), 1u);
        EXPECT_EQ(refusals[0].number(), c.message);
        EXPECT_EQ(refusals[0].inserted(), c.inserted);
    }
    SetShowZarnExceptionHandler(kept);
}

TEST_F(StockListings, TheListingsAreRegisteredUnderTheirCatalogueEntries)
{
    // The units have to be installed before the catalogue is searched, as the entries are expected
    // to carry their form class.
    InstallReportUnits();
    for (const auto &[name, cls] : {std::pair{"Inventory History Report", "TfrmHistoryReport"},
                                    std::pair{"Returned Stock Report", "TfrmReturnedStockRpt"},
                                    std::pair{"Item Listing Report", "TfrmItemList"},
                                    std::pair{"Receipted Roll Stock Aging", "TfrmAgedStock"},
                                    std::pair{"Customer Movement Report", "TfrmMovement"}}) {
        SCOPED_TRACE(name);
        const auto entry = FindReportEntry(QLatin1String(name));
        // Both the entry and its DataForm are tested here because the next lines read through
        // them.
        ASSERT_TRUE(entry && entry->DataForm);
        EXPECT_EQ(entry->DataForm->ClassName, QLatin1String(cls));
        EXPECT_EQ(entry->ReportCat, TZarnReportCat::rcIP);
    }
}

TEST_F(StockListings, ItemListingHeadsEachClassShowsCostOnlyForTheRightAndTheLocationsUnderTheirItem)
{
    con->execute(QStringLiteral("UPDATE Sys SET MultiLoc = TRUE"));
    // The cost right is given through a group: the user COSTS is put in group 941, and that group
    // gets a LISTS row. NOCOSTS gets neither.
    con->execute(QStringLiteral("INSERT INTO LEVELS (USERNAME, \"GROUP\") VALUES ('COSTS', 941)"));
    con->execute(QStringLiteral("INSERT INTO LISTS (\"GROUP\", MODULE, MENU) VALUES (941, 'QX', 3)"));
    const int shop = location(QStringLiteral("Zq Shop Floor"));
    const int yard = location(QStringLiteral("Zq Back Yard"));
    item(QStringLiteral("ZQ-L1"), QStringLiteral("Listed Berber"), 5, {0, 0, 0, 0, 0, 0, 40});
    // Both cost columns are filled with different values, so the printed figure shows which one
    // was read: 12.50 for this item, never 99.00.
    con->execute(QStringLiteral("UPDATE ITEM SET COST = 12.5, COST_A = 99, INDATE = :D WHERE ITEM = 'ZQ-L1'"),
                 {{QStringLiteral("D"), QDate(2026, 3, 4)}});
    // Here the locations add up to the item's own 40, as 15 and 25.
    stockAt(QStringLiteral("ZQ-L1"), shop, {0, 0, 0, 0, 0, 0, 15});
    stockAt(QStringLiteral("ZQ-L1"), yard, {0, 0, 0, 0, 0, 0, 25});
    item(QStringLiteral("ZQ-L2"), QStringLiteral("Listed Labour"), 3, {0, 0, 0, 0, 0, 0, 0});
    // This item is of type 3, for which COST_A is expected: 8.25 and not 7.
    con->execute(QStringLiteral("UPDATE ITEM SET COST = 7, COST_A = 8.25 WHERE ITEM = 'ZQ-L2'"));
    item(QStringLiteral("ZQ-L3"), QStringLiteral("Listed Kit"), 6, {0, 0, 0, 0, 0, 0, 0});
    for (bool costs : {true, false}) {
        SCOPED_TRACE(costs ? "with the cost right" : "without it");
        // Create is called directly because the user differs between the two passes.
        auto form = TZarnReportBase::Create<TfrmItemList>(con, nullptr, costs ? QStringLiteral("COSTS")
                                                                             : QStringLiteral("NOCOSTS"));
        form->acmbClass->SetAllChecked(false);
        for (int i = 0; i < form->acmbClass->GetCount(); ++i)
            if (form->acmbClass->GetItem(i)->Key.trimmed() == QLatin1String("ZQ"))
                form->acmbClass->SetItemIndex(i);
        EXPECT_TRUE(form->rgAcct->isHidden());
        // Button 2 shows the account type and button 0 hides it again, which also leaves the
        // report in description order: Listed Berber comes before Listed Labour.
        form->rgOrder->Button(2)->click();
        EXPECT_FALSE(form->rgAcct->isHidden()) << "GL Code shows the account type";
        form->rgOrder->Button(0)->click();
        EXPECT_TRUE(form->rgAcct->isHidden()) << "Description hides it";
        const QString text = reportText(*form);
        // Without the cost right the page is 13 narrower, 123 instead of 136, so the column is
        // dropped and not just left blank.
        EXPECT_EQ(form->Writer().ReportWidth, (costs ? 136 : 123) + TKvoReport::CodeWidth(15) - 15);
        int headings = 0;
        // The trimmed line has to equal the heading, so a longer line that merely contains the
        // text is not counted.
        for (const QString &l : text.split(QLatin1Char('\n')))
            headings += l.trimmed() == QLatin1String("Class : Listing tests") ? 1 : 0;
        EXPECT_EQ(headings, 1) << text.toStdString();
        const QStringList captions = linesWith(text, QStringLiteral("Cost Acct"));
        ASSERT_EQ(captions.size(), 1);
        // "Cost Acct" itself holds the word once; the second one is the caption of the cost
        // column.
        EXPECT_EQ(captions[0].count(QStringLiteral("Cost")), costs ? 2 : 1) << captions[0].toStdString();
        const QString l1 = linesWith(text, QStringLiteral("ZQ-L1")).value(0);
        const QString l2 = linesWith(text, QStringLiteral("ZQ-L2")).value(0);
        EXPECT_EQ(l1.contains(QStringLiteral("12.50")), costs) << l1.toStdString();
        EXPECT_FALSE(l1.contains(QStringLiteral("99.00")));
        EXPECT_TRUE(l1.contains(QStringLiteral("Yes")));
        EXPECT_EQ(l2.contains(QStringLiteral("8.25")), costs) << "not stock: the other cost";
        EXPECT_TRUE(l2.contains(QStringLiteral("No")));
        EXPECT_FALSE(text.contains(QStringLiteral("ZQ-L3"))) << "kits never";
        const QString loc = linesWith(text, QStringLiteral("Zq Shop Floor")).value(0);
        EXPECT_TRUE(loc.contains(QStringLiteral("15"))) << loc.toStdString();
        // Together with the next check this puts the locations between their own item and the one
        // after it.
        EXPECT_LT(text.indexOf(QStringLiteral("ZQ-L1")), text.indexOf(QStringLiteral("Zq Shop Floor")));
        EXPECT_LT(text.indexOf(QStringLiteral("Zq Back Yard")), text.indexOf(QStringLiteral("ZQ-L2")));
        EXPECT_EQ(linesWith(text, QStringLiteral("Zq ")).size(), 2) << "an item without location rows has its line only";
        EXPECT_EQ(form->LocationReads, 1);
    }
}

TEST_F(StockListings, TheItemListingsSavedDefaultsShowTheAccountTypeOnlyForTheGLCodeOrderAsTheDialogDoes)
{
    TDefaultList defaults;
    // The defaults are filled by a static call, with no dialog open, so they could drift from what
    // the form does; the loop below compares the two.
    TfrmItemList::GetReportDefaults(defaults);
    QStringList names;
    for (int i = 0; i < defaults.Count(); ++i)
        names << defaults.List(i).Name;
    // The items are fetched by position further down, so their order is asserted first. The casts
    // to references throw if an item is of another kind.
    ASSERT_EQ(names, (QStringList{QStringLiteral("acmbClass"), QStringLiteral("rgOrder"), QStringLiteral("rgAcct")}));
    const auto &order = dynamic_cast<const TDefaultItemRadioGroup &>(defaults.List(1));
    const auto &acct = dynamic_cast<const TDefaultItemRadioGroup &>(defaults.List(2));
    EXPECT_FALSE(acct.Visible);
    EXPECT_EQ(acct.Lines, (QStringList{QStringLiteral("Revenue"), QStringLiteral("Inventory"), QStringLiteral("Cost")}));
    auto form = TZarnReportBase::Create<TfrmItemList>(con, nullptr, QStringLiteral("ADMIN"));
    ASSERT_EQ(order.Lines.size(), 3);
    for (int choice = 0; choice < int(order.Lines.size()); ++choice) {
        SCOPED_TRACE(order.Lines[choice].toStdString());
        const TRGOption *option = order.Options.OptionByItemIndex(choice);
        ASSERT_TRUE(option);
        ASSERT_EQ(option->Optionals.Count(), 1);
        const TOptionalItem &dependent = option->Optionals.List(0);
        // The mode is checked before the data is read as TOptionalDataVisible.
        ASSERT_EQ(dependent.Mode(), TOptionalMode::omVisible);
        const auto &visible = dependent.DataAs<TOptionalDataVisible>();
        EXPECT_EQ(visible.Name, QStringLiteral("rgAcct"));
        EXPECT_EQ(visible.Visible, choice == 2);
        // The click makes the dialog react as it would for a user, and its outcome is compared
        // with the saved rule: hidden for choices 0 and 1, shown for 2.
        form->rgOrder->Button(choice)->click();
        EXPECT_EQ(!form->rgAcct->isHidden(), visible.Visible) << "the saved default says what the dialog does";
    }
}

TEST_F(StockListings, AgingListsRollsOnHandReceivedByTheDayOldestFirstWithTotalsPerClass)
{
    con->execute(QStringLiteral("INSERT INTO ITEMCLASS (CLASS, CLASSDESC) VALUES ('ZR', 'Second aging class')"));
    const QDate day(2026, 4, 1);
    // An invalid received is stored as a null date; listed says whether the roll is expected in
    // the report.
    struct Case {
        const char *code, *cls;
        int type;
        double onHand, cost;
        QDate received;
        bool listed;
    };
    // The rows sit on either side of each condition: received on the day itself counts and a day
    // later does not, and a missing date, nothing on hand or type 0 keeps an item out. A cost of 0
    // does not.
    const Case cases[] = {
        {"ZA-ON-DAY", "ZQ", 1, 10, 2.5, day, true},
        {"ZA-OLDER", "ZQ", 1, 4, 3, day.addDays(-40), true},
        {"ZA-ZERO", "ZQ", 1, 5, 0, day.addDays(-2), true},
        {"ZA-LATER", "ZQ", 1, 7, 1, day.addDays(1), false},
        {"ZA-NODATE", "ZQ", 1, 7, 1, {}, false},
        {"ZA-NOSTOCK", "ZQ", 1, 0, 1, day.addDays(-3), false},
        {"ZA-PRODUCT", "ZQ", 0, 7, 1, day.addDays(-3), false},
        {"ZA-OTHER", "ZR", 1, 2, 100, day.addDays(-1), true},
    };
    for (const Case &c : cases) {
        // The helper puts each item in class ZQ with no cost or date, so the update after it sets
        // the real class, cost and date.
        item(QLatin1String(c.code), QStringLiteral("Roll ") + QLatin1String(c.code), c.type, {0, 0, 0, 0, 0, 0, c.onHand});
        con->execute(QStringLiteral("UPDATE ITEM SET CLASS = :C, COST = :K, INDATE = :D, SORTCOLOUR = 'Sand', "
                                    "SUPPLYLOT = 'DYE7', LOCALREFNO = 'R-88' WHERE ITEM = :I"),
                     {{QStringLiteral("C"), QLatin1String(c.cls)},
                      {QStringLiteral("K"), c.cost},
                      {QStringLiteral("D"), c.received.isValid() ? QVariant(c.received) : QVariant()},
                      {QStringLiteral("I"), QLatin1String(c.code)}});
    }
    auto form = dialog<TfrmAgedStock>();
    // The dialog starts with the first day of the current month.
    EXPECT_EQ(form->OlderThan(), QDate(QDate::currentDate().year(), QDate::currentDate().month(), 1));
    EXPECT_TRUE(form->pnlButtons->bbnOK->isEnabled());
    form->dbedDate->setDate(ui::DBDateEdit::noDate());
    EXPECT_FALSE(form->pnlButtons->bbnOK->isEnabled()) << "the date emptied";
    // The cut-off and the visible edit are both set, because the edit was emptied above and OK
    // depends on it.
    form->SetOlderThan(day);
    form->dbedDate->setDate(day);
    EXPECT_TRUE(form->pnlButtons->bbnOK->isEnabled());
    EXPECT_EQ(form->Writer().ReportWidth, 149);
    const QString text = reportText(*form);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(linesWith(text, QLatin1String(c.code)).size(), c.listed ? 1 : 0) << text.toStdString();
    }
    // The expected order is 40 days before, 2 days before, then the day itself, which differs from
    // the order of insertion.
    EXPECT_LT(text.indexOf(QStringLiteral("ZA-OLDER")), text.indexOf(QStringLiteral("ZA-ZERO"))) << "oldest first";
    EXPECT_LT(text.indexOf(QStringLiteral("ZA-ZERO")), text.indexOf(QStringLiteral("ZA-ON-DAY")));
    // Five on hand at a cost of 0 has the value 0.00, and the roll is still printed.
    EXPECT_TRUE(linesWith(text, QStringLiteral("ZA-ZERO")).value(0).trimmed().endsWith(QStringLiteral("0.00")));
    EXPECT_TRUE(linesWith(text, QStringLiteral("ZA-ON-DAY")).value(0).contains(QStringLiteral("25.00")));
    // The class total is 10 x 2.5 = 25, plus 4 x 3 = 12, plus 0, which makes 37.00. A roll wrongly
    // let in at 7 x 1 would raise it by 7.
    const QString first = linesWith(text, QStringLiteral("Total for Listing tests")).value(0);
    EXPECT_TRUE(first.trimmed().endsWith(QStringLiteral("37.00"))) << first.toStdString();
    // The second class starts again from zero: 2 x 100 = 200.00, without the 37.00 of the first.
    const QString second = linesWith(text, QStringLiteral("Total for Second aging class")).value(0);
    EXPECT_TRUE(second.trimmed().endsWith(QStringLiteral("200.00"))) << second.toStdString();
    EXPECT_EQ(linesWith(text, QStringLiteral("Class : Listing tests")).size(), 1);
    EXPECT_EQ(linesWith(text, QStringLiteral("Grand Total")).size(), 1);
    EXPECT_LT(text.indexOf(QStringLiteral("Total for Second aging class")), text.indexOf(QStringLiteral("Grand Total")));
}

TEST_F(ReturnedStock, OnTheDemoShopAgingListsItsRollsOldestFirstAndOutstandingItsLineNotReturned)
{
    // The fixture's shop as the dataset command made it, its deleted lines kept.
    ShopDataset demo;
    // A connection of its own is needed, since SetUp has emptied DelStock on the fixture's
    // connection.
    auto shop = db::Connection::open(demo.path());
    auto aging = TZarnReportBase::Create<TfrmAgedStock>(shop, nullptr, QStringLiteral("ADMIN"));
    aging->SetOlderThan(QDate::currentDate());
    const QString text = reportText(*aging);
    EXPECT_TRUE(text.contains(QStringLiteral("Class : "))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Grand Total")));
    const qsizetype aspen = text.indexOf(QStringLiteral("Aspen Wool Loop")), tasman = text.indexOf(QStringLiteral("Tasman Wool"));
    EXPECT_GE(aspen, 0) << text.toStdString();
    EXPECT_GE(tasman, 0);
    auto returned = TZarnReportBase::Create<TfrmReturnedStockRpt>(shop, nullptr, QStringLiteral("ADMIN"));
    // No dates are set here, so the range is the one the dialog starts with. Of the two demo
    // lines, 900001 is still open and 900002 has been returned, and each may show under its own
    // choice only.
    returned->rptShowing->SetItemIndex(1);
    const QString open = reportText(*returned);
    EXPECT_TRUE(open.contains(QStringLiteral("900001"))) << open.toStdString();
    EXPECT_FALSE(open.contains(QStringLiteral("900002")));
    returned->rptShowing->SetItemIndex(0);
    const QString back = reportText(*returned);
    EXPECT_TRUE(back.contains(QStringLiteral("900002"))) << back.toStdString();
    EXPECT_FALSE(back.contains(QStringLiteral("900001")));
}

TEST_F(StockListings, TheHistoryDialogOnTwoLocationsShowsItsChoicesAndRendersToAPicture)
{
    con->execute(QStringLiteral("UPDATE Sys SET MultiLoc = TRUE"));
    auto form = dialog<TfrmHistoryReport>();
    // The form has to be shown first: isVisible is false for the children of a window that is not
    // on screen. The other tests ask isHidden instead, which works on a form never shown.
    form->show();
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Item History Report"));
    for (QWidget *w : std::initializer_list<QWidget *>{form->cmbClasses, form->rgOptions, form->rgOrder, form->rgReportType})
        EXPECT_TRUE(w->isVisible()) << w->objectName().toStdString();
    // The caption ends in a space, which is part of the expected text.
    EXPECT_EQ(form->rgOrder->Items().value(0), QStringLiteral("Description "));
    EXPECT_EQ(form->rgReportType->ItemIndex(), 0) << "detail chosen";
    const QImage shot = form->grab().toImage();
    ASSERT_FALSE(shot.isNull());
    EXPECT_GT(shot.width(), 200);
    // The picture is left among the artifacts for a person to look at; the test itself checks only
    // that it exists and is wider than 200 pixels.
    shot.save(QDir(artifactDir()).filePath(QStringLiteral("history-dialog.png")));
    form->close();
}


TEST_F(StockListings, MovementSumsAnItemOverInvoicesAndOrdersPerCustomerAndLeavesOutQuotesCreditsAndKits)
{
    // Documents already in the shop are removed, so that the sums come from the rows below.
    clearDocuments();
    const QDate day(2026, 5, 12);
    // The customer's ID has two leading spaces, and the documents have to use the same padded form
    // to match it.
    customer(QStringLiteral("  ZM01"), QStringLiteral("Matai Interiors"));
    item(QStringLiteral("ZM-CARPET"), QStringLiteral("Moving Carpet"), 0, {0, 0, 0, 0, 0, 0, 0});
    item(QStringLiteral("ZM-KIT"), QStringLiteral("Moving Kit"), 6, {0, 0, 0, 0, 0, 0, 0});
    // The member age is the number of days before the end of the range on which the document is
    // dated.
    struct Doc {
        const char *type, *number, *id, *item;
        double qty, extend;
        int age;
    };
    // Only the first two rows may be added together. The quote, the credit, the kit and the
    // invoice 60 days back carry large figures that would stand out in a sum. Customer ZM99 gets
    // no customer record here, and its value is 0.
    const Doc docs[] = {
        {"I", "ZM000001", "  ZM01", "ZM-CARPET", 2, 100, 0},
        {"O", "ZM000002", "  ZM01", "ZM-CARPET", 3, 150, 1},
        {"Q", "ZM000003", "  ZM01", "ZM-CARPET", 50, 5000, 1},
        {"C", "ZM000004", "  ZM01", "ZM-CARPET", 60, 6000, 1},
        {"I", "ZM000005", "  ZM01", "ZM-KIT", 70, 7000, 1},
        {"I", "ZM000006", "  ZM01", "ZM-CARPET", 80, 8000, 60},
        {"I", "ZM000007", "  ZM99", "ZM-CARPET", 1, 0, 2},
    };
    for (const Doc &d : docs) {
        document(QLatin1String(d.type), QLatin1String(d.number), QLatin1String(d.id), d.extend);
        // The header's date is set after document has made it, and is found again by the number,
        // which differs for each row.
        con->execute(QStringLiteral("UPDATE OE SET [DATE] = :D WHERE NUMBER = :N"),
                     {{QStringLiteral("D"), day.addDays(-d.age)}, {QStringLiteral("N"), QLatin1String(d.number)}});
        con->execute(QStringLiteral("INSERT INTO OEDet (Type, Number, Item, QtyShip, Extend) VALUES (:T, :N, :I, :Q, :E)"),
                     {{QStringLiteral("T"), QLatin1String(d.type)},
                      {QStringLiteral("N"), QLatin1String(d.number)},
                      {QStringLiteral("I"), QLatin1String(d.item)},
                      {QStringLiteral("Q"), d.qty},
                      {QStringLiteral("E"), money(d.extend)}});
    }
    auto form = dialog<TfrmMovement>();
    EXPECT_EQ(form->Writer().ReportWidth, 120);
    // The range covers the day and the five days before it, so ages 0, 1 and 2 fall inside and 60
    // falls outside.
    form->tblUser_->fieldByName(QStringLiteral("START")).setAsDate(day.addDays(-5));
    form->tblUser_->fieldByName(QStringLiteral("END")).setAsDate(day);
    const QString text = reportText(*form);
    const QStringList lines = linesWith(text, QStringLiteral("ZM-CARPET"));
    // One line per customer, not per document: the invoice and the order of ZM01 share a line, and
    // ZM99 has the other.
    ASSERT_EQ(lines.size(), 2) << text.toStdString();
    EXPECT_TRUE(lines[0].contains(QStringLiteral("Matai Interiors")));
    // Quantity 2 + 3 = 5.00 and value 100 + 150 = 250.00, from one invoice and one order.
    EXPECT_TRUE(lines[0].contains(QStringLiteral("5.00")) && lines[0].contains(QStringLiteral("250.00"))) << lines[0].toStdString();
    EXPECT_TRUE(lines[1].contains(QStringLiteral("0.00"))) << "a value of 0 prints with its decimals";
    EXPECT_FALSE(text.contains(QStringLiteral("ZM-KIT")));
    // The amounts are looked for with and without a thousands separator, so the check does not
    // depend on how the report formats them.
    EXPECT_FALSE(text.contains(QStringLiteral("5,000")) || text.contains(QStringLiteral("8,000")));
    EXPECT_FALSE(text.contains(QStringLiteral("5000.00")) || text.contains(QStringLiteral("8000.00")));
}

} // namespace

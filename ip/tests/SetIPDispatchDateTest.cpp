// The dispatch date dialog, worked through its widgets as a user would.

#include "IPFixture.h"

#include "zarn/db/DataSet.h"
#include "zarn/ip/SetIPDispatchDate.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QApplication>

using namespace zarn;

namespace {

// Seeds the dialog's lists before a test builds one. The tests pick entries by position, so the
// rows and their order matter: index 1 of cmbMethod has to be Courier, and index 2 of cmbShipTo
// North store, after Default and Main store.
class DispatchDialog : public iptest::IPFixture {
protected:
    DispatchDialog()
    {
        for (const char *m : {"Road freight", "Courier"})
            con().execute(QStringLiteral("INSERT INTO IPDispatchMethods (Description) VALUES (:D)"), {{QStringLiteral("D"), QLatin1String(m)}});
        for (const char *w : {"Main store", "North store"})
            con().execute(QStringLiteral("INSERT INTO Warehouse (Description) VALUES (:D)"), {{QStringLiteral("D"), QLatin1String(w)}});
        // The starting point for the tests: dispatches on, no default ship-to. A test wanting
        // something else calls settings again before it constructs the dialog.
        settings(true, 0);
    }
    void settings(bool dispatches, int defaultShipTo)
    {
        con().execute(QStringLiteral("UPDATE Sys SET UseIPDispatches = :U, DEFPOADDR = :D"),
                      {{QStringLiteral("U"), dispatches}, {QStringLiteral("D"), defaultShipTo}});
        // The UPDATE went round the open Sys dataset, which would otherwise still hold the row as
        // read earlier.
        dm->Sys().refresh();
    }
    // Finds a child by type and object name together, so a renamed widget or one of another class
    // fails with the name printed. EXPECT is used because ASSERT returns without a value, which a
    // function returning a pointer can't do.
    template <typename T>
    static T *get(QWidget &w, const char *name)
    {
        T *child = w.findChild<T *>(QLatin1String(name));
        EXPECT_TRUE(child) << name;
        return child;
    }
    static QString text(const QDate &d) { return d.toString(db::shortDateFormat()); }
    static const QDate today() { return QDate::currentDate(); }
};

TEST_F(DispatchDialog, DatesFromTodayOnAreAcceptedAndEarlierOnesRefused)
{
    const struct {
        const char *edit;
        QString typed;
        // The number of the message expected: 6321 for a date before today, 6023 for text that is
        // no date.
        int refused; // 0: accepted
    } cases[] = {
        {"edRequired", text(today()), 0},
        {"edRequired", text(today().addDays(-1)), 6321},
        {"edExact", text(today()), 0},
        {"edExact", text(today().addDays(-1)), 6321},
        {"edRequired", QStringLiteral("xx"), 6023},
    };
    for (const auto &c : cases) {
        // A new dialog per case, proposed a week ahead, so that the one field typed into is the
        // only possible reason for a refusal.
        ip::TfrmSetIPDispatchDate d(today().addDays(7));
        get<QComboBox>(d, "cmbMethod")->setCurrentIndex(0);
        get<QLineEdit>(d, c.edit)->setText(c.typed);
        // In place before the click, since the refusal is asked from within click() and needs its
        // answer ready.
        ui::ScopedScriptedPrompter script({QStringLiteral("ok")});
        get<QPushButton>(d, "bbnOK")->click();
        EXPECT_EQ(d.result() == QDialog::Accepted, c.refused == 0) << c.edit << " " << c.typed.toStdString();
        if (c.refused) {
            // Exactly one message, and ASSERT rather than EXPECT because first() below needs a
            // record to exist.
            ASSERT_EQ(shown(script), QList<int>{c.refused}) << c.edit;
            if (c.refused == 6321) {
                EXPECT_EQ(script->records().first().text, QStringLiteral("The Date must not be before today."));
            }
        } else {
            EXPECT_TRUE(script->records().isEmpty());
        }
    }
}

TEST_F(DispatchDialog, AnApproximateMonthBeforeThisOneIsRefusedOnOK)
{
    struct Case {
        int month, year;
        int refused;
        const char *focused;
    };
    // March of next year is accepted even when today's month is later: in June 2030, 3/2031 passes
    // although 3 is less than 6. The year decides first, and the month counts only within the
    // current year.
    QList<Case> cases{{today().month(), today().year(), 0, ""},
                      {today().month(), today().year() - 1, 6321, "edYear"},
                      {3, today().year() + 1, 0, ""}};
    // January has no earlier month in its own year; the case would come out as month 0.
    if (today().month() > 1)
        cases.append({today().month() - 1, today().year(), 6321, "cmbMonth"});
    for (const Case &c : cases) {
        ip::TfrmSetIPDispatchDate d(today().addDays(7));
        // Children of a window that isn't shown report isVisible() as false, so the visibility
        // checks below need this.
        d.show();
        get<QComboBox>(d, "cmbMethod")->setCurrentIndex(1);
        get<QCheckBox>(d, "ckbUseExactDate")->setChecked(false);
        EXPECT_FALSE(get<QLineEdit>(d, "edExact")->isVisible());
        EXPECT_TRUE(get<QComboBox>(d, "cmbMonth")->isVisible());
        // The combo counts from 0: March, month 3, is index 2.
        get<QComboBox>(d, "cmbMonth")->setCurrentIndex(c.month - 1);
        get<QLineEdit>(d, "edYear")->setText(QString::number(c.year));
        ui::ScopedScriptedPrompter script({QStringLiteral("ok")});
        get<QPushButton>(d, "bbnOK")->click();
        EXPECT_EQ(d.result() == QDialog::Accepted, c.refused == 0) << c.month << "/" << c.year;
        if (c.refused) {
            EXPECT_EQ(shown(script), QList<int>{c.refused});
            // The dialog's own focusWidget() is asked, which answers even when the window system
            // hasn't made the window active.
            EXPECT_EQ(d.focusWidget() ? d.focusWidget()->objectName() : QString(), QLatin1String(c.focused));
        } else {
            EXPECT_FALSE(d.Exact());
            // An approximate date is given as the first of its month. For the current month that
            // may lie before today, on 15 June for instance 1 June, and is still accepted: months
            // are compared here, not days.
            EXPECT_EQ(d.DispatchDate(), QDate(c.year, c.month, 1));
            EXPECT_EQ(d.MethodID(), con().scalar(QStringLiteral("SELECT ID FROM IPDispatchMethods WHERE Description = 'Courier'")).toInt());
        }
    }
}

TEST_F(DispatchDialog, OKWaitsForAShipToAndAWarehouseGivesShipModeOne)
{
    settings(true, 1);
    ip::TfrmSetIPDispatchDate d(today());
    auto *ok = get<QPushButton>(d, "bbnOK");
    auto *shipTo = get<QComboBox>(d, "cmbShipTo");
    // A default of 1 proposes nothing, which is what keeps OK disabled until the user chooses.
    EXPECT_EQ(shipTo->currentIndex(), -1);
    // Default and the two seeded warehouses.
    EXPECT_EQ(shipTo->count(), 3);
    EXPECT_EQ(shipTo->itemText(0), QStringLiteral("Default"));
    get<QComboBox>(d, "cmbMethod")->setCurrentIndex(0);
    EXPECT_FALSE(ok->isEnabled()) << "no ship-to";
    shipTo->setCurrentIndex(2);
    EXPECT_TRUE(ok->isEnabled());
    get<QLineEdit>(d, "edExact")->clear();
    EXPECT_FALSE(ok->isEnabled()) << "no dispatch date";
    get<QLineEdit>(d, "edExact")->setText(text(today().addDays(3)));
    ok->click();
    ASSERT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(d.ShipMode(), 1);
    EXPECT_EQ(d.WarehouseID(), con().scalar(QStringLiteral("SELECT ID FROM Warehouse WHERE Description = 'North store'")).toInt());
    EXPECT_TRUE(d.Exact());
    EXPECT_EQ(d.DispatchDate(), today().addDays(3));
    EXPECT_EQ(d.RequiredDate(), today());

    // The first warehouse, when there is one, for 2; nothing without.
    settings(true, 2);
    // The temporary dialog lives until the end of the full expression, long enough for the combo
    // to be read. A new one is built because the default is to be seen as a fresh dialog proposes
    // it.
    EXPECT_EQ(get<QComboBox>(*std::make_unique<ip::TfrmSetIPDispatchDate>(today()), "cmbShipTo")->currentIndex(), 1);
    con().execute(QStringLiteral("DELETE FROM Warehouse"));
    EXPECT_EQ(get<QComboBox>(*std::make_unique<ip::TfrmSetIPDispatchDate>(today()), "cmbShipTo")->currentIndex(), -1);
}

TEST_F(DispatchDialog, WithoutDispatchesOnlyTheRequiredDateAndShipToAreAsked)
{
    settings(false, 0);
    const QDate proposed = today().addDays(10);
    QDate required = proposed, dispatch;
    bool exact = false;
    // Values the dialog would not give, so that a variable left alone can be told from one set to
    // 0.
    int method = -1, shipMode = -1, warehouse = -7;
    bool shownDispatch = true;
    // Queued beforehand because CallSetIPDispatchDate doesn't return until the dialog is closed;
    // the timer fires inside the dialog's event loop and presses OK there.
    QTimer::singleShot(0, [&] {
        auto *d = qobject_cast<ip::TfrmSetIPDispatchDate *>(QApplication::activeModalWidget());
        ASSERT_TRUE(d);
        shownDispatch = get<QGroupBox>(*d, "gbDispatch")->isVisible();
        get<QPushButton>(*d, "bbnOK")->click();
    });
    ASSERT_TRUE(ip::CallSetIPDispatchDate(required, exact, dispatch, method, shipMode, warehouse));
    EXPECT_FALSE(shownDispatch);
    EXPECT_EQ(required, proposed);
    EXPECT_TRUE(exact);
    // With no dispatch group to fill in, the dispatch date follows the required date and counts as
    // exact; method and ship mode come back as 0.
    EXPECT_EQ(dispatch, proposed);
    EXPECT_EQ(method, 0);
    EXPECT_EQ(shipMode, 0);
    EXPECT_EQ(warehouse, -7) << "set only for a warehouse";

    // Cancel sets nothing.
    QTimer::singleShot(0, [] { QApplication::activeModalWidget()->findChild<QPushButton *>(QStringLiteral("bbnCancel"))->click(); });
    QDate untouched = proposed;
    EXPECT_FALSE(ip::CallSetIPDispatchDate(untouched, exact, dispatch, method, shipMode, warehouse));
    EXPECT_EQ(untouched, proposed);
}

TEST_F(DispatchDialog, AYearWithAFullStopIsRefusedOnLeaving)
{
    ip::TfrmSetIPDispatchDate d(today().addDays(7));
    d.show();
    get<QComboBox>(d, "cmbMethod")->setCurrentIndex(0);
    get<QCheckBox>(d, "ckbUseExactDate")->setChecked(false);
    auto *year = get<QLineEdit>(d, "edYear");
    year->clear();
    // Sent as key presses, since setText would bypass the filtering of typed input. The x is
    // dropped and the full stop stays, so the text reaches the check made on OK, which refuses it
    // with 6097 and puts the focus back on the year.
    QTest::keyClicks(year, QStringLiteral("x2027."));
    EXPECT_EQ(year->text(), QStringLiteral("2027.")) << "digits and a full stop can be typed";
    ui::ScopedScriptedPrompter script({QStringLiteral("ok")});
    get<QPushButton>(d, "bbnOK")->click();
    EXPECT_NE(d.result(), QDialog::Accepted);
    EXPECT_EQ(shown(script), QList<int>{6097});
    EXPECT_EQ(d.focusWidget(), year);
}

// An unattended run answers the dialog through its own buttons.
TEST_F(DispatchDialog, AScriptAnswersItThroughItsButtons)
{
    settings(false, 0);
    const QDate proposed = today().addDays(4);
    QDate required = proposed, dispatch;
    bool exact = false;
    // Starting at -1 shows both outcomes: Cancel leaves the method at -1, OK without dispatches
    // makes it 0.
    int method = -1, shipMode = -1, warehouse = -1;
    {
        // The block ends this script before the next one is installed.
        ui::ScopedScriptedPrompter script({QStringLiteral("do bbnCancel")});
        EXPECT_FALSE(ip::CallSetIPDispatchDate(required, exact, dispatch, method, shipMode, warehouse));
        // Nothing left over proves that the dialog itself took the command, not that it was closed
        // some other way.
        EXPECT_EQ(script->remaining(), 0);
        EXPECT_EQ(method, -1) << "nothing set";
    }
    ui::ScopedScriptedPrompter script({QStringLiteral("do bbnOK")});
    ASSERT_TRUE(ip::CallSetIPDispatchDate(required, exact, dispatch, method, shipMode, warehouse));
    EXPECT_EQ(required, proposed);
    EXPECT_TRUE(exact);
    EXPECT_EQ(dispatch, proposed);
    EXPECT_EQ(method, 0);
    EXPECT_EQ(shipMode, 0);
    EXPECT_TRUE(script->records().isEmpty());
}

} // namespace

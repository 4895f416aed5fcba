// The Contact Management main window for users of given levels and rights.

#include "zarn/test/ShopDataset.h"

#include "zarn/base/ModuleStart.h"
#include "zarn/base/ShellRoutines.h"
#include "zarn/base/TblSys.h"
#include "zarn/cm/CMMain.h"
#include "zarn/orders/DocumentWindowRoutines.h"
#include "zarn/cm/ContEditDM.h"
#include "zarn/cm/ContactEdt.h"
#include "zarn/db/Query.h"
#include "zarn/test/Readable.h"
#include "zarn/test/TestDataset.h"
#include "zarn/test/WindowWatcher.h"
#include "zarn/ui/DataControls.h"
#include "zarn/ui/Prompt.h"

#include <QAction>
#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <gtest/gtest.h>
#include <memory>

using namespace zarn;

namespace {

class CMMainFixture : public ::testing::Test {
protected:
    explicit CMMainFixture(test::ShopDataset::Kind kind = test::ShopDataset::Kind::FirstStart) : made(kind)
    {
        dm = TdmSys::Create(made.path());
        // What the window runs of the editor and the daily update, as the
        // library of the program's commands registers them.
        orders::InstallDocumentWindowRoutines();
    }
    ~CMMainFixture() override
    {
        SetCurrentModuleUser({});
        cm::SetCardOpener({});
        UnregisterShellRoutine(cm::kOpenCardRoutine);
    }

    db::Connection &con() { return *dm->MainCon(); }

    // A user of `level` in a group of his own holding `cm` of module CM and
    // `common` of the common rights (QX).
    void addUser(const QString &name, QChar level, const QList<int> &cm, const QList<int> &common = {})
    {
        const qint64 group = 200 + ++groups_;
        con().execute(QStringLiteral("INSERT INTO NAMES (USERNAME, ACLEVEL, DISPLAYNM, ENTITY) VALUES (:N, :L, :D, 'E1')"),
                      {{QStringLiteral("N"), name}, {QStringLiteral("L"), QString(level)}, {QStringLiteral("D"), name}});
        con().execute(QStringLiteral("INSERT INTO LEVELS (USERNAME, \"GROUP\") VALUES (:N, :G)"),
                      {{QStringLiteral("N"), name}, {QStringLiteral("G"), group}});
        const auto add = [&](const char *module, const QList<int> &menus) {
            for (int menu : menus)
                con().execute(QStringLiteral("INSERT INTO LISTS (MODULE, MENU, \"GROUP\") VALUES (:M, :N, :G)"),
                              {{QStringLiteral("M"), QLatin1String(module)}, {QStringLiteral("N"), menu}, {QStringLiteral("G"), group}});
        };
        add("CM", cm);
        add("QX", common);
        levels_.insert(name, level);
    }

    std::unique_ptr<cm::TfrmCMMain> start(const QString &name)
    {
        SetCurrentModuleUser({name, name, QStringLiteral("E1"), levels_.value(name)});
        auto w = std::make_unique<cm::TfrmCMMain>();
        w->ApplyRights();
        return w;
    }

    static bool on(const cm::TfrmCMMain &w, const char *name) { return w.action(QLatin1String(name))->isEnabled(); }
    static bool checked(const cm::TfrmCMMain &w, const char *name) { return w.action(QLatin1String(name))->isChecked(); }

    static QList<int> allMenus()
    {
        QList<int> menus;
        for (int i = 1; i < 40; ++i)
            menus << i;
        return menus;
    }

    test::ShopDataset made;
    std::unique_ptr<TdmSys> dm;

private:
    int groups_ = 0;
    QHash<QString, QChar> levels_;
};

TEST_F(CMMainFixture, OnlyLevelNineMayChangeTheMarginsFlag)
{
    addUser(QStringLiteral("NINE"), QLatin1Char('9'), allMenus());
    addUser(QStringLiteral("EIGHT"), QLatin1Char('8'), allMenus());
    const auto nine = start(QStringLiteral("NINE"));
    EXPECT_TRUE(on(*nine, "mnuUseMargins"));
    const auto eight = start(QStringLiteral("EIGHT"));
    EXPECT_FALSE(on(*eight, "mnuUseMargins"));
    EXPECT_EQ(eight->action(QStringLiteral("mnuUseMargins"))->text(), QStringLiteral("Use &Margins for Cost+ Pricing"));
}

TEST_F(CMMainFixture, CommonRightsSetTheOptionFlags)
{
    struct Case {
        QList<int> common;
        bool trueCost, margins;
    };
    const Case cases[] = {{{}, false, true}, {{51}, false, false}, {{4}, true, true}, {{4, 51}, true, false}};
    int n = 0;
    for (const Case &c : cases) {
        const QString name = QStringLiteral("U%1").arg(++n);
        addUser(name, QLatin1Char('9'), allMenus(), c.common);
        const auto w = start(name);
        EXPECT_EQ(checked(*w, "mnuTrueCost"), c.trueCost) << n;
        EXPECT_EQ(checked(*w, "mnuUseMargins"), c.margins) << n;
        EXPECT_FALSE(on(*w, "mnuTrueCost")) << n;
        EXPECT_EQ(w->UseMarginsForCostPlus(), c.margins) << n;
    }
}

TEST_F(CMMainFixture, AnOpenCustomerCardDisablesOnlyTheCustomerCommands)
{
    addUser(QStringLiteral("NINE"), QLatin1Char('9'), allMenus());
    cm::SetCardOpener([](QWidget *, bool isCustomer) {
        auto *card = new QLabel(isCustomer ? QStringLiteral("customers") : QStringLiteral("prospects"));
        return card;
    });
    const auto w = start(QStringLiteral("NINE"));
    ASSERT_TRUE(on(*w, "smnuCustomers"));
    ASSERT_TRUE(on(*w, "sbCust"));
    w->action(QStringLiteral("smnuCustomers"))->trigger();
    ASSERT_NE(w->CustomerCard(), nullptr);
    EXPECT_FALSE(on(*w, "smnuCustomers"));
    EXPECT_FALSE(on(*w, "sbCust"));
    EXPECT_TRUE(on(*w, "smnuProspects"));
    EXPECT_TRUE(on(*w, "sbProsp"));
    EXPECT_EQ(w->ProspectCard(), nullptr);
    if (!qEnvironmentVariableIsEmpty("ZARN_SHOT_DIR")) {
        w->resize(900, 560);
        w->show();
        w->grab().save(qEnvironmentVariable("ZARN_SHOT_DIR") + QStringLiteral("/cm-main.png"));
    }
    delete w->CustomerCard();
    EXPECT_TRUE(on(*w, "smnuCustomers"));
    EXPECT_TRUE(on(*w, "sbCust"));
}

// The editor opened from a card closes by its own OK: its window goes with
// it, as in Order Entry, and it is shown centred in the free client area.
TEST_F(CMMainFixture, AnEditorClosedByItsOwnOKTakesItsWindowAlong)
{
    addUser(QStringLiteral("NINE"), QLatin1Char('9'), allMenus());
    const auto w = start(QStringLiteral("NINE"));
    w->resize(1000, 700);
    w->show();
    auto *editor = new QLabel(QStringLiteral("editor"));
    editor->resize(300, 200);
    w->EditorCreated(editor);
    w->ShowEditorWindow(editor);
    ASSERT_EQ(w->mdiArea()->subWindowList().size(), 1);
    const QMdiSubWindow *child = w->mdiArea()->subWindowList().first();
    const QSize area = w->mdiArea()->viewport()->size();
    EXPECT_NEAR(child->x(), (area.width() - child->width()) / 2, 1);
    EXPECT_NEAR(child->y(), (area.height() - child->height()) / 2, 1);
    delete editor; // what the editor's OK does
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(w->mdiArea()->subWindowList().isEmpty());
    EXPECT_EQ(w->OpenEditor(), nullptr);
}

TEST_F(CMMainFixture, RightsAndRegisteredRoutinesDecideTheMenus)
{
    addUser(QStringLiteral("SOME"), QLatin1Char('5'), {1, 2, 3, 5});
    const auto w = start(QStringLiteral("SOME"));
    // Not yet built: disabled whatever the rights.
    EXPECT_FALSE(on(*w, "mniDispatchGoods"));
    EXPECT_FALSE(on(*w, "mnuRptCustRpt"));
    RegisterShellRoutine(QStringLiteral("ShowDispatchOrderedItems"), std::function<void()>([] {}));
    RegisterShellRoutine(QStringLiteral("ShowSalesItemQuery"), std::function<void()>([] {}));
    w->RefreshCommands();
    EXPECT_TRUE(on(*w, "mniDispatchGoods"));
    EXPECT_TRUE(on(*w, "sbDispatch"));
    EXPECT_FALSE(on(*w, "mnuQuery")); // right 7 not held
    EXPECT_FALSE(on(*w, "sbSaleQuery"));
    UnregisterShellRoutine(QStringLiteral("ShowDispatchOrderedItems"));
    UnregisterShellRoutine(QStringLiteral("ShowSalesItemQuery"));
    EXPECT_EQ(w->UserName(), QStringLiteral("SOME"));
    EXPECT_EQ(w->Entity, QStringLiteral("E1"));
}

// The demonstration shop in the Contact Management window, its customer
// card opened from the menu by a clerk without common rights.
class CMMainOnShop : public CMMainFixture {
protected:
    CMMainOnShop() : CMMainFixture(test::ShopDataset::Kind::Shop)
    {
        addUser(QStringLiteral("CLERK"), QLatin1Char('5'), allMenus());
        cm::InstallContactCards();
        w = start(QStringLiteral("CLERK"));
        w->resize(1000, 700);
        w->show();
        w->action(QStringLiteral("smnuCustomers"))->trigger();
        card = w->findChild<cm::TfrmContactEdt *>();
    }

    QPushButton *button(const char *name) const { return card->button(QLatin1String(name)); }

    // Presses the card's `name` button (New or Edit), says yes to its
    // question, and lets `work` act on the customer dialog as shown before
    // the dialog is answered with `answer`.
    void throughDialog(const char *name, const std::function<void(QWidget &)> &work, const QString &answer)
    {
        int shown = 0;
        // Worked once it is laid out, before the script answers it.
        test::WindowWatcher watcher([&](QWidget *window) {
            if (window->objectName() == QLatin1String("frmCustMod"))
                QTimer::singleShot(0, window, [&shown, &work, window] {
                    ++shown;
                    work(*window);
                });
        });
        ui::ScopedScriptedPrompter script({QStringLiteral("yes"), answer});
        ASSERT_TRUE(button(name)->isEnabled()) << name;
        button(name)->click();
        EXPECT_EQ(shown, 1) << name;
        EXPECT_EQ(script->remaining(), 0) << name;
    }

    QString storedTerms(const QString &id)
    {
        return con().scalar(QStringLiteral("SELECT TERMS FROM CUST WHERE ID = :I"), {{QStringLiteral("I"), id}}).toString().trimmed();
    }

    std::unique_ptr<cm::TfrmCMMain> w;
    cm::TfrmContactEdt *card = nullptr;
};

// New shows the shop's default terms, which the new row holds; the terms
// the clerk picks are the terms stored, and Edit shows them again.
TEST_F(CMMainOnShop, TheCardsTermsBoxShowsAndSavesTheStoredTerms)
{
    ASSERT_TRUE(card);
    // Cash by default, as the tester's shop had it: not the first of the
    // list in its order.
    const QString defaultTerms = QStringLiteral("Cash on Completion");
    con().execute(QStringLiteral("UPDATE TERMS SET \"DEFAULT\" = FALSE"));
    ASSERT_EQ(con().execute(QStringLiteral("UPDATE TERMS SET \"DEFAULT\" = TRUE WHERE \"DESC\" = :D"), {{QStringLiteral("D"), defaultTerms}}), 1);
    ASSERT_GT(con().scalar(QStringLiteral("SELECT COUNT(*) FROM TERMS WHERE \"DESC\" < :D"), {{QStringLiteral("D"), defaultTerms}}).toInt(), 0);
    // New, then Edit three times: each shows what the row holds (a new row
    // the default) and the clerk picks the next terms, which OK stores and
    // Cancel does not.
    struct Step {
        const char *button, *answer;
    };
    const Step steps[] = {{"btnNew", "ok"}, {"btnEdit", "ok"}, {"btnEdit", "cancel"}, {"btnEdit", "cancel"}};
    QString stored = defaultTerms;
    QString id;
    for (const Step &step : steps) {
        const bool isNew = QLatin1String(step.button) == QLatin1String("btnNew");
        QString picked;
        throughDialog(step.button, [&](QWidget &dialog) {
            auto *box = dialog.findChild<QComboBox *>(QStringLiteral("dbcbTerms"));
            ASSERT_TRUE(box && box->isVisible() && box->isEnabled()) << step.button;
            EXPECT_EQ(box->currentText(), stored) << step.button;
            QTest::keyClick(box, box->currentIndex() + 1 < box->count() ? Qt::Key_Down : Qt::Key_Up);
            picked = box->currentText();
            EXPECT_NE(picked, stored) << step.button;
            if (isNew)
                QTest::keyClicks(dialog.findChild<QLineEdit *>(QStringLiteral("dbedCOMPANY")), QStringLiteral("Harbour Flooring"));
        }, QLatin1String(step.answer));
        if (isNew) {
            id = card->CurrentID();
            ASSERT_EQ(con().scalar(QStringLiteral("SELECT COMPANY FROM CUST WHERE ID = :I"), {{QStringLiteral("I"), id}}).toString(),
                      QStringLiteral("Harbour Flooring"));
        }
        if (QLatin1String(step.answer) == QLatin1String("ok"))
            stored = picked;
        EXPECT_EQ(storedTerms(id), stored) << step.button << " " << step.answer;
    }
}

// Every edit of the customer dialog and every text column of the card's
// list shows whole the widest value any customer of the shop holds there,
// in the font the control draws with.
TEST_F(CMMainOnShop, TheCardShowsTheShopsWidestValuesWhole)
{
    ASSERT_TRUE(card);
    const db::ConnectionPtr con = dm->MainCon();
    int edits = 0;
    throughDialog("btnEdit", [&](QWidget &dialog) {
        for (ui::DBEdit *edit : dialog.findChildren<ui::DBEdit *>()) {
            if (!edit->isVisible())
                continue;
            ++edits;
            const QString field = edit->link().fieldName();
            const QString widest = test::widestValue(con, QStringLiteral("SELECT [%1] FROM CUST").arg(field), edit->fontMetrics());
            EXPECT_GE(test::textAreaWidth(*edit), edit->fontMetrics().horizontalAdvance(widest))
                << qPrintable(field) << " '" << qPrintable(widest) << "'";
        }
        if (!qEnvironmentVariableIsEmpty("ZARN_SHOT_DIR"))
            dialog.grab().save(qEnvironmentVariable("ZARN_SHOT_DIR") + QStringLiteral("/customer-dialog.png"));
    }, QStringLiteral("cancel"));
    EXPECT_GE(edits, 10);

    auto *grid = card->findChild<ui::DBGrid *>(QStringLiteral("grdList"));
    ASSERT_TRUE(grid);
    ASSERT_TRUE(grid->isVisible());
    const ui::DataSetModel *model = grid->dataSetModel();
    const QFontMetrics fm = grid->fontMetrics();
    // The style keeps a margin each side of a cell's text.
    const int margins = 2 * (grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grid) + 1);
    QString widestName;
    {
        db::Query q(con, QStringLiteral("SELECT COMPANY, FIRSTNAME, BUSRES FROM CUST"));
        q.open();
        for (; !q.eof(); q.next()) {
            const QString name = cm::TdmContEdit::DisplayName(q[QStringLiteral("BUSRES")].asBoolean(),
                                                              q[QStringLiteral("COMPANY")].asString(),
                                                              q[QStringLiteral("FIRSTNAME")].asString());
            if (fm.horizontalAdvance(name) > fm.horizontalAdvance(widestName))
                widestName = name;
        }
    }
    int columns = 0;
    for (int c = 0; c < model->columnCount(); ++c) {
        const db::Field *f = model->fieldAt(c);
        if (!f || f->type() != db::FieldType::String)
            continue;
        ++columns;
        const QString widest = f->name() == QLatin1String("DISPLAYNAME")
                                   ? widestName
                                   : test::widestValue(con, QStringLiteral("SELECT [%1] FROM CUST").arg(f->name()), fm);
        EXPECT_GE(grid->columnWidth(c), fm.horizontalAdvance(widest) + margins)
            << qPrintable(f->name()) << " '" << qPrintable(widest) << "'";
    }
    EXPECT_EQ(columns, 5); // number, name, address, suburb, phone
}

// What a screen reader meets in the window with the customer card open, and
// in the customer dialog: every control named.
TEST_F(CMMainOnShop, EveryControlOfTheWindowAndTheCustomerDialogIsNamed)
{
    ASSERT_TRUE(card);
    QStringList pages;
    if (auto *tabs = card->pages())
        for (int i = 0; i < tabs->count(); ++i)
            pages << tabs->tabText(i);
    EXPECT_GE(pages.size(), 4);
    EXPECT_EQ(test::listed(test::unnamedControls(w.get())), "") << qPrintable(pages.join(QLatin1Char(',')));
    // The tool bar's buttons, each by itself: one has no hint.
    for (const char *name : {"sbCust", "sbProsp", "sbImportSkivra", "sbQuickCalc"}) {
        QAction *a = w->action(QLatin1String(name));
        ASSERT_TRUE(a) << name;
        QWidget *shown = w->findChild<QToolBar *>(QStringLiteral("pnlToolbar"))->widgetForAction(a);
        ASSERT_TRUE(shown) << name;
        EXPECT_FALSE(test::announcedName(shown).isEmpty()) << name;
    }
    EXPECT_EQ(test::announcedName(w->findChild<QToolBar *>(QStringLiteral("pnlToolbar"))
                                      ->widgetForAction(w->action(QStringLiteral("sbImportSkivra")))),
              QStringLiteral("Import Skivra Quote"));
    throughDialog("btnEdit", [&](QWidget &dialog) { EXPECT_EQ(test::listed(test::unnamedControls(&dialog)), ""); },
                  QStringLiteral("cancel"));
    if (!qEnvironmentVariableIsEmpty("ZARN_SHOT_DIR"))
        w->grab().save(qEnvironmentVariable("ZARN_SHOT_DIR") + QStringLiteral("/cm-main-customer-card.png"));
}

} // namespace

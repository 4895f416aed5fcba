// The document editor as a child window of Order Entry's main window: OK
// takes its window along, every way to another page runs the page checks,
// and closing or destroying the main window with the editor open neither
// loses what was typed nor calls into a window being destroyed.
#include "OEFixture.h"

#include "zarn/base/StrUtil.h"
#include "zarn/orders/InvoiceEditor.h"
#include "zarn/orders/NewInvForm.h"
#include "zarn/ui/Prompt.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

using namespace zarn;
using namespace zarn::orders;

namespace {

class OEEditorWindow : public oetest::OEMainFixture {
protected:
    OEEditorWindow() : OEMainFixture(test::ShopDataset::Kind::Shop)
    {
        addUser(QStringLiteral("CLERK"), QLatin1Char('9'), oetest::allMenus(), oetest::allMenus());
        InstallInvoiceEditor();
        w = start(QStringLiteral("CLERK"));
        w->show();
    }
    ~OEEditorWindow() override
    {
        w.reset();
        SetDocumentEditorFactory({});
    }

    // The first document of `type` of the demo customer, opened on its Header page.
    TfrmNewInv *openDocument(const char *type)
    {
        const QVariantList row = firstDocument(type);
        OpenDocumentEditor(row.value(0).toString(), row.value(1).toString(), QLatin1String(type));
        auto *e = qobject_cast<TfrmNewInv *>(w->OpenEditor());
        if (e)
            QTest::qWait(1);
        return e;
    }
    QVariantList firstDocument(const char *type)
    {
        const QVariant number = con().scalar(QStringLiteral("SELECT MIN(NUMBER) FROM OE WHERE TYPE = :T AND POSTED = FALSE"),
                                             {{QStringLiteral("T"), QLatin1String(type)}});
        const QVariant customer = con().scalar(QStringLiteral("SELECT ID FROM OE WHERE TYPE = :T AND NUMBER = :N"),
                                               {{QStringLiteral("T"), QLatin1String(type)}, {QStringLiteral("N"), number}});
        return {customer, number};
    }
    // Runs what the closing posted (the form's and its window's deletion).
    static void settle()
    {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
    QList<QMdiSubWindow *> children() const { return w->mdiArea()->subWindowList(); }

    std::unique_ptr<oe::TfrmOEMain> w;
};

void pressTab(QTabBar *bar, int index)
{
    QAccessibleInterface *tab = QAccessible::queryAccessibleInterface(bar)->child(index);
    ASSERT_TRUE(tab && tab->actionInterface());
    tab->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
}

TEST_F(OEEditorWindow, OKTakesTheEditorsWindowAlongWhateverTheDocumentAndHowThePageWasReached)
{
    ui::ScopedScriptedPrompter prompts;
    const std::pair<const char *, bool> cases[] = {{"Q", false}, {"O", true}, {"I", false}, {"Q", true}};
    for (const auto &[type, byPress] : cases) {
        TfrmNewInv *e = openDocument(type);
        ASSERT_TRUE(e) << type;
        ASSERT_EQ(children().size(), 1) << type;
        ASSERT_EQ(e->CurrentPage(), TNewInvPageIndex::Header) << type;
        if (byPress) {
            auto *pages = e->findChild<QTabWidget *>(QStringLiteral("pcMain"));
            pressTab(pages->tabBar(), static_cast<int>(TNewInvPageIndex::Details));
            EXPECT_EQ(e->CurrentPage(), TNewInvPageIndex::Details) << type;
            EXPECT_EQ(e->ButtonPanelPage()->objectName(), QStringLiteral("tsDetails")) << type;
            EXPECT_TRUE(e->ButtonPanelPage()->isVisible()) << type;
        }
        e->FrameAction(QStringLiteral("actOK"))->trigger();
        settle();
        EXPECT_TRUE(children().isEmpty()) << type << " by press " << byPress;
        EXPECT_EQ(w->OpenEditor(), nullptr) << type;
        EXPECT_TRUE(on(*w, "mnuSalEnt")) << type;
    }
    EXPECT_TRUE(prompts->records().isEmpty()) << prompts->records().size();
}

// Closing the main window, and destroying it without a close, with the
// editor open and Ship To 1 typed.
TEST_F(OEEditorWindow, EndingTheProgramWithTheEditorOpenStoresWhatWasTyped)
{
    ui::ScopedScriptedPrompter prompts;
    for (const bool closed : {true, false}) {
        const QVariantList doc = firstDocument("O");
        TfrmNewInv *e = openDocument("O");
        ASSERT_TRUE(e);
        auto *shipTo = e->findChild<QLineEdit *>(QStringLiteral("dbeShipTo1"));
        ASSERT_TRUE(shipTo);
        const QString typed = closed ? QStringLiteral("CLOSED") : QStringLiteral("QUIT");
        shipTo->setFocus();
        shipTo->selectAll();
        QTest::keyClicks(shipTo, typed);
        if (closed) {
            EXPECT_TRUE(w->close());
            EXPECT_TRUE(children().isEmpty());
        } else {
            // What the program does when told to quit without a close.
            w->EndChildren();
            EXPECT_TRUE(children().isEmpty());
        }
        w.reset(); // no child is left to call back
        EXPECT_EQ(con().scalar(QStringLiteral("SELECT SHIPTO1 FROM OE WHERE TYPE = 'O' AND NUMBER = :N"),
                               {{QStringLiteral("N"), doc.value(1)}})
                      .toString()
                      .trimmed(),
                  typed);
        w = start(QStringLiteral("CLERK"));
        w->show();
    }
    EXPECT_TRUE(prompts->records().isEmpty()) << prompts->records().size();
}

// The editor's own closing rule can refuse: the program stays open with the
// editor, and closes once the rule is met.
TEST_F(OEEditorWindow, AnEditorThatRefusesToCloseKeepsTheProgramOpen)
{
    ui::ScopedScriptedPrompter prompts;
    const QVariantList doc = firstDocument("Q");
    QPointer<TfrmNewInv> e = openDocument("Q");
    ASSERT_TRUE(e);
    // A stored line amount far off: the validation mends it, shows its log
    // and keeps the editor open.
    con().execute(QStringLiteral("UPDATE OEDet SET EXTEND = EXTEND + 100 WHERE Number = :N AND Type = 'Q' AND ListOrder = 1"),
                  {{QStringLiteral("N"), doc.value(1)}});
    prompts->addAnswers({QStringLiteral("ok")});
    EXPECT_FALSE(w->close());
    EXPECT_EQ(prompts->remaining(), 0);
    EXPECT_TRUE(w->isVisible());
    ASSERT_TRUE(e);
    EXPECT_EQ(children().size(), 1);
    EXPECT_TRUE(w->close());
    EXPECT_TRUE(e.isNull());
}

TEST_F(OEEditorWindow, DestroyingTheMainWindowWithTheEditorOpenDoesNotCallBackIntoIt)
{
    ui::ScopedScriptedPrompter prompts;
    QPointer<TfrmNewInv> e = openDocument("Q");
    ASSERT_TRUE(e);
    w.reset();
    EXPECT_TRUE(e.isNull());
}

} // namespace

// Renders the General Ledger main window with its Entry menu open, the
// demo freight batch in the batch window and the financial reports'
// dialogs to PNG files for a person to look at: $ZARN_SCREENSHOT_DIR, else
// zarn-gl-screens in the temporary folder.

#include "GLFixture.h"

#include "zarn/gl/GLBatch2.h"
#include "zarn/gl/TrialBalance.h"
#include "zarn/gl/LedgerEnquiries.h"
#include "zarn/gl/FinPrep.h"
#include "zarn/gl/Budgets.h"
#include "zarn/gl/GLMain.h"
#include "zarn/test/Pictures.h"
#include "zarn/test/Readable.h"
#include "zarn/test/WindowFit.h"
#include "zarn/ui/DataControls.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QDir>
#include <QTableWidget>
#include <QLineEdit>
#include <QCheckBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QTest>

using namespace zarn;

namespace {

QString shotDir()
{
    const QString dir = qEnvironmentVariable("ZARN_SCREENSHOT_DIR", QDir::temp().filePath(QStringLiteral("zarn-gl-screens")));
    QDir().mkpath(dir);
    return dir;
}

using GLScreenshot = gltest::GLFixture;

TEST_F(GLScreenshot, MainWindowWithTheEntryMenuOpen)
{
    gl::InstallGLRoutines();
    gl::TfrmGLMain w;
    w.ApplyRights();
    w.setWindowTitle(QStringLiteral("General Ledger  (DataSet : Demo shop)"));
    w.resize(900, 600);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    QMenu *entry = w.menu(QStringLiteral("mnuEnt"));
    ASSERT_TRUE(entry);
    const QRect item = w.menuBar()->actionGeometry(entry->menuAction());
    entry->popup(w.menuBar()->mapToGlobal(item.bottomLeft()));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(entry));
    QPixmap shot = w.grab();
    {
        QPainter painter(&shot);
        painter.drawPixmap(w.mapFromGlobal(entry->pos()), entry->grab());
    }
    // The demo shop has GL batches: their journal can be printed.
    const QStringList offered = test::enabledItems(*entry);
    EXPECT_TRUE(offered.contains(QStringLiteral("Enter/Edit Batch"))) << offered.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(offered.contains(QStringLiteral("General Journal"))) << offered.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(shot.save(QDir(shotDir()).filePath(QStringLiteral("gl-main.png"))));
    entry->hide();
}

TEST_F(GLScreenshot, TheFreightBatchInTheBatchWindow)
{
    ui::ScopedScriptedPrompter p;
    gl::TfrmGLBatch2 w(QStringLiteral("       4"), QStringLiteral("ADMIN"));
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    EXPECT_EQ(w.lblDebits->text(), QStringLiteral("115.00"));
    EXPECT_TRUE(w.grab().save(QDir(shotDir()).filePath(QStringLiteral("gl-batch.png"))));
    // Every control named for a screen reader; the Messages panel holds
    // only the checks that have something to say.
    EXPECT_EQ(test::listed(test::unnamedControls(&w)), "");
    for (QLabel *check : {w.lblHeaderDateCheck, w.lblLineDateCheck, w.lblPerCheck})
        EXPECT_EQ(check->isVisible(), !check->text().isEmpty()) << qPrintable(check->text());
}

// The batch window opens wide enough for its lines: every column of the
// grid in view, its titles and the demo's texts whole, within the screen.
TEST_F(GLScreenshot, TheBatchWindowOpensWithItsLinesGridWhole)
{
    test::printPlatform();
    ui::ScopedScriptedPrompter p;
    gl::TfrmGLBatch2 w(QStringLiteral("       4"), QStringLiteral("ADMIN"));
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    EXPECT_EQ(test::listed(test::openingFindings(w, {QStringLiteral("dbgbatch")})), "");
}

// The same on a real display, in the window system's fonts.
TEST(GLBatchOnDisplay, TheBatchWindowOpensWithItsLinesGridWhole)
{
    test::expectPassesOnDisplay(QStringLiteral("GLScreenshot.TheBatchWindowOpensWithItsLinesGridWhole"));
}

TEST_F(GLScreenshot, PickListServesTheDateAndTheAccountColumnOnly)
{
    ui::ScopedScriptedPrompter p;
    gl::TfrmGLBatch2 w(QStringLiteral("       4"), QStringLiteral("ADMIN"));
    w.show();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    w.dbeDate->setFocus();
    QCoreApplication::processEvents();
    EXPECT_TRUE(w.bbnPick->isEnabled());
    w.dbeDesc->setFocus();
    QCoreApplication::processEvents();
    EXPECT_FALSE(w.bbnPick->isEnabled());
    w.dbgbatch->setFocus();
    w.dbgbatch->setCurrentIndex(w.dbgbatch->model()->index(0, 4));
    QCoreApplication::processEvents();
    EXPECT_FALSE(w.bbnPick->isEnabled());
    w.dbgbatch->setCurrentIndex(w.dbgbatch->model()->index(0, 0));
    QCoreApplication::processEvents();
    EXPECT_TRUE(w.bbnPick->isEnabled());
}

// The edit masks a user meets, each in a masked edit as typed or stored,
// and an account typed into a new batch line through the shop's mask.
TEST_F(GLScreenshot, MaskedEditsAndAnAccountTypedIntoTheBatchGrid)
{
    const struct {
        const char *mask, *input;
        bool stored;
        const char *shown;
    } masks[] = {{"00-0000-0000000-000;1;_", "0123456789012345", false, "01-2345-6789012-345"},
                 {"00/0000", "122027", false, "12/2027"},
                 {"999999;0; ", "42", false, "42    "},
                 {"\\Cl\\Bl\\Dl\\Rl;1;_", "", false, "C_B_D_R_"},
                 {"\\Cl\\Bl\\Dl\\Rl;1;_", "AB", false, "CABBD_R_"},
                 {"!90:00;1;_", "9:30", true, "_9:30"},
                 {"00\\-000\\-0000;1;_", "011004000", false, "01-100-4000"},
                 {"0000;0; ", "26", false, "26  "},
                 {"09999999;0;_", "x", false, "________"}};
    QWidget form;
    form.setWindowTitle(QStringLiteral("Edit masks"));
    auto *layout = new QFormLayout(&form);
    for (const auto &m : masks) {
        auto *edit = new ui::MaskEdit(&form);
        edit->setEditMask(QString::fromUtf8(m.mask));
        if (m.stored) {
            edit->setValue(QString::fromUtf8(m.input));
        } else {
            edit->setFocus();
            edit->selectAll();
            QTest::keyClicks(edit, QString::fromUtf8(m.input));
        }
        edit->deselect();
        EXPECT_EQ(edit->text(), QString::fromUtf8(m.shown)) << m.mask;
        ui::fitToChars(edit, edit->editMask().size());
        layout->addRow(QString::fromUtf8(m.mask), edit);
    }
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    EXPECT_TRUE(form.grab().save(QDir(shotDir()).filePath(QStringLiteral("edit-masks.png"))));

    ui::ScopedScriptedPrompter p;
    gl::TfrmGLBatch2 w(QStringLiteral("       4"), QStringLiteral("ADMIN"));
    w.show();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    const QString firstLine = w.lblAcctDsp->text();
    EXPECT_FALSE(firstLine.isEmpty());
    w.actAdd();
    // The Info panel follows the new line, which has no account yet.
    EXPECT_EQ(w.lblAcctDsp->text(), QString());
    for (const QChar c : QStringLiteral("0102400"))
        QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
    auto *editor = qobject_cast<ui::MaskEdit *>(QApplication::focusWidget());
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->text(), QStringLiteral("01-02-400_"));
    EXPECT_TRUE(w.grab().save(QDir(shotDir()).filePath(QStringLiteral("gl-batch-masked.png"))));
    QTest::keyClick(editor, Qt::Key_Escape);
    w.qryBatchDet.cancel();
    EXPECT_EQ(w.lblAcctDsp->text(), w.qryAcct.lookup(QStringLiteral("Acct"), {w.qryBatchDet[QStringLiteral("ACCT")].asString()},
                                                      QStringLiteral("Desc"))
                                         .toString());
}

// The financial reports' dialogs, each control named for a screen reader.
class FinancialScreens : public gltest::GLFixture {
protected:
    void shoot(QWidget &w, const char *file)
    {
        w.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
        EXPECT_EQ(test::listed(test::unnamedControls(&w)), "") << file;
        EXPECT_TRUE(w.grab().save(QDir(shotDir()).filePath(QLatin1String(file))));
    }
};

TEST_F(FinancialScreens, TheDialogsOfTheFinancialReports)
{
    ui::ScopedScriptedPrompter p;
    const QString period = glPeriod();
    {
        gl::TfrmFinPrepDlg2 w(dm->MainCon());
        // The demo's statements are prepared for the current period.
        EXPECT_EQ(w.dbeStart->text(), period);
        EXPECT_EQ(w.dbeEnd->text(), period);
        EXPECT_TRUE(w.bbnOK->isEnabled());
        shoot(w, "gl-finprep.png");
    }
    {
        gl::TfrmTrialBalanceRpt w(dm->MainCon());
        EXPECT_FALSE(w.chkShowHeaders->isChecked());
        shoot(w, "gl-trialbalance.png");
    }
    {
        gl::TfrmEditBudget w(dm->MainCon());
        // The demo's budget is initialised: its first account, no amounts.
        EXPECT_FALSE(w.CurrentAccount().isEmpty());
        EXPECT_EQ(w.lblTotal->text(), QStringLiteral("0.00"));
        shoot(w, "gl-budget.png");
    }
    {
        gl::TfrmSubRpt w;
        shoot(w, "gl-subledger.png");
    }
    {
        gl::TfrmAcctDetails w(dm->MainCon());
        const QString freight = scalar(QStringLiteral("SELECT MIN(ACCT) FROM GL WHERE PERIOD = :P"), {{QStringLiteral("P"), period}}).toString();
        w.SetAccount(freight);
        shoot(w, "gl-accountdetails.png");
    }
}

} // namespace

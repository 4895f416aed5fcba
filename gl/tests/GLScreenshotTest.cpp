// Renders the General Ledger main window with its Entry menu open, and the
// demo freight batch in the batch window, to PNG files for a person to look
// at: $ZARN_SCREENSHOT_DIR, else zarn-gl-screens in the temporary folder.

#include "GLFixture.h"

#include "zarn/gl/GLBatch2.h"
#include "zarn/gl/GLMain.h"

#include <QDir>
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
    w.qryBatchDet.first();
}

} // namespace

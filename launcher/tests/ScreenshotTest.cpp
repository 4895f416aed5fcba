// Renders the launcher's windows offscreen to PNG files, for a person to look
// at: $ZARN_SCREENSHOT_DIR, else zarn-launcher-screens in the temporary
// folder.
#include "LauncherTestData.h"

#include "zarn/cm/PendEdt.h"
#include "zarn/launcher/MainMenu.h"
#include "zarn/launcher/MessageHist.h"
#include "zarn/launcher/MessagesWindow.h"
#include "zarn/launcher/Splash.h"
#include "zarn/test/Pictures.h"
#include "zarn/ui/DataControls.h"

#include <QLabel>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace zarn;
using namespace zarn::launcher;

namespace {

// An unset variable and an empty one both lead to the temporary folder. The folder is created on
// each call, with any missing parents, so a caller can write to it straight away.
QString screenFolder()
{
    QString dir = qEnvironmentVariable("ZARN_SCREENSHOT_DIR");
    if (dir.isEmpty())
        dir = QDir::temp().filePath(QStringLiteral("zarn-launcher-screens"));
    QDir().mkpath(dir);
    return dir;
}

// Shows the widget, writes its picture as name.png and returns the same picture so that a test can
// check its pixels. The expectations are non-fatal, so one failed picture doesn't stop the later
// ones. The widget is left shown on return.
QImage save(QWidget &w, const QString &name)
{
    w.show();
    // Laid out and painted once shown; no fixed wait.
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&w));
    const QPixmap shot = w.grab();
    EXPECT_FALSE(shot.isNull());
    const QString path = QDir(screenFolder()).filePath(name + QStringLiteral(".png"));
    EXPECT_TRUE(shot.save(path)) << path.toStdString();
    std::printf("screenshot %s (%dx%d)\n", qPrintable(path), shot.width(), shot.height());
    return shot.toImage();
}

bool shows(const ui::DBGrid &grid, const char *text)
{
    return test::shownCells(grid).contains(QLatin1String(text));
}

} // namespace

TEST(Screenshots, MainWindowMessagesAndEditor)
{
    launchertest::LauncherData data;
    systest::insertUser(*data.con, QStringLiteral("SMITH"), QStringLiteral("3"));
    data.con->execute(QStringLiteral("UPDATE NAMES SET DISPLAYNM = 'Sam Smith' WHERE USERNAME = 'SMITH'"));
    data.con->execute(QStringLiteral("INSERT INTO CUST (ID, COMPANY, BUSRES) VALUES ('C1', 'Harbour View Motel', TRUE)"));
    // An empty doc marks a message with no document: the second row gets NULL for CUSTID and
    // INVNO, while the other two get C1 and 1042.
    const struct {
        const char *from, *action, *doc;
    } rows[] = {{"SMITH", "Call Mrs Brown about the carpet", "Q"},
                {"Admin", "Sample # S1 is overdue.", ""},
                {"SMITH", "Measure booked for Tuesday", "O"}};
    for (const auto &r : rows)
        data.con->execute(QStringLiteral("INSERT INTO PENDING (\"TO\", \"FROM\", ACTION, CUSTID, INVNO, DOCTYPE, CREATEDATE, "
                                         "CREATETIME, COMPLETE, FOLLOWUP, NOTES) "
                                         "VALUES ('ADMIN', :F, :A, :C, :N, :D, :T, '10:15', FALSE, TRUE, 'Ring after 5.')"),
                          {{QStringLiteral("F"), QLatin1String(r.from)}, {QStringLiteral("A"), QLatin1String(r.action)},
                           {QStringLiteral("C"), *r.doc ? QVariant(QStringLiteral("C1")) : QVariant()},
                           {QStringLiteral("N"), *r.doc ? QVariant(QStringLiteral("1042")) : QVariant()},
                           {QStringLiteral("D"), QLatin1String(r.doc)}, {QStringLiteral("T"), QDate::currentDate()}});
    // The one completed message. :D is bound once and fills both CREATEDATE and COMPDATE, six days
    // back.
    data.con->execute(QStringLiteral("INSERT INTO PENDING (\"TO\", \"FROM\", ACTION, INVNO, DOCTYPE, CREATEDATE, CREATETIME, "
                                     "COMPLETE, COMPDATE) VALUES ('ADMIN', 'SMITH', 'Order 1038 delivered', '1038', 'O', :D, "
                                     "'16:40', TRUE, :D)"),
                      {{QStringLiteral("D"), QDate::currentDate().addDays(-6)}});
    // Raised three days ago with its action date four days ahead, and not completed. DT and DOCNO
    // come back joined in the complaints grid, as "I : 2231".
    data.con->execute(QStringLiteral("INSERT INTO COMP (CUSTID, DT, DOCNO, RAISEDBY, ACTIONBY, DATE_RAISE, DATE_ACTIO, NATURE, COMPLETED) "
                                     "VALUES ('C1', 'I', '2231', 'SMITH', 'ADMIN', :R, :A, 'Late delivery', FALSE)"),
                      {{QStringLiteral("R"), QDate::currentDate().addDays(-3)}, {QStringLiteral("A"), QDate::currentDate().addDays(4)}});
    data.connectDm();
    // Declared before the main window, so the folder is deleted only after the window that was
    // given its path is gone.
    QTemporaryDir modules;
    launchertest::installFakeModules(modules.path());
    QFile::remove(QDir(modules.path()).filePath(QStringLiteral("kvofa")));
    QFile::remove(QDir(modules.path()).filePath(QStringLiteral("kvopr")));

    TfrmSplash splash(0);
    // The name, in white, on the dark ground.
    EXPECT_GT(test::pixelsNear(save(splash, QStringLiteral("splash")), Qt::white, QRect(170, 70, 280, 50), 60), 100);

    TfrmMainMenu window(modules.path());
    window.setWindowTitle(QStringLiteral("Tarrowdale v5  (DataSet : Demo shop)"));
    // The answers must be in place before LogOn runs, as nobody is there to type them.
    ui::ScopedScriptedPrompter p({QStringLiteral("text admin"), QStringLiteral("text admin")});
    window.LogOn();
    save(window, QStringLiteral("main-window"));
    // isVisible is true only while the window itself is shown, so this check has to come after
    // save.
    EXPECT_TRUE(window.lblStatus->isVisible());
    EXPECT_EQ(window.lblStatus->text(), QStringLiteral("Logged on as Administrator"));
    // Fatal, unlike the other checks, because the pointer is dereferenced from here on.
    ASSERT_NE(window.MessagesWindow(), nullptr);
    save(*window.MessagesWindow(), QStringLiteral("messages-window"));

    TfrmMessages &messages = *window.MessagesWindow();
    // The open messages and the complaint; the delivered order is history.
    for (const auto &r : rows)
        EXPECT_TRUE(shows(*messages.dbgMessages, r.action)) << r.action;
    EXPECT_FALSE(shows(*messages.dbgMessages, "Order 1038 delivered"));
    EXPECT_TRUE(shows(*messages.dbgComplaints, "I : 2231"));
    // The editor works on the current row of this same dataset, so the row is chosen and put into
    // edit mode before the editor is built.
    messages.Messages().first();
    messages.Messages().edit();
    {
        // The editor has a parent but lives on the stack. The inner block destroys it first, which
        // also removes it from the parent's children, so it isn't deleted twice.
        cm::TfrmPendEdt editor(messages.Messages(), true, &messages);
        editor.setWindowTitle(QStringLiteral("Edit Message."));
        save(editor, QStringLiteral("pending-editor"));
        // Compared with the dataset's own ACTION, so the test doesn't depend on which message
        // sorts first.
        EXPECT_EQ(editor.dbeSubject->text(), messages.Messages()[QStringLiteral("ACTION")].asString());
        editor.reject();
    }
    TfrmMessageHist hist(data.con, QStringLiteral("ADMIN"), QLatin1Char('9'));
    save(hist, QStringLiteral("message-history"));
    // The same order that had to be absent from the open messages must appear here.
    EXPECT_TRUE(shows(*hist.dbgData, "Order 1038 delivered"));
    EXPECT_TRUE(window.ModuleButton(0)->isEnabled());
}

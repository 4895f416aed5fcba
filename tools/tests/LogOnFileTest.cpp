/*
 * Runs writeLogOnFile through a table of cases that pair what already lies at the path with which
 * passwords were generated. Each case gets its own temporary directory, sets up the path, fills a
 * CreateResult and makes the call. The checks then go from the return value to the file's kind and
 * mode, and last to its text.
 */
#include "LogOnFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace zarn::tools;

// The generated passwords only, in a file made anew for its owner alone:
// neither an earlier file's permissions nor a planted link survive.
TEST(LogOnFile, KeepsTheGeneratedPasswordsForItsOwnerOnly)
{
    enum class Before { Nothing, ReadableFile, PlantedLink };
    struct Case {
        Before before;
        bool adminGenerated;
        const char *manager; // the demo manager's password; empty: no demo
        QStringList lines;   // the password lines; none: no file
    };
    const Case cases[] = {
        {Before::Nothing, true, "M2345678ABCD",
         {"Administrator ADMIN, password A2345678ABCD", "Demo manager MANAGER, override password M2345678ABCD"}},
        {Before::ReadableFile, true, "", {"Administrator ADMIN, password A2345678ABCD"}},
        {Before::PlantedLink, false, "M2345678ABCD", {"Demo manager MANAGER, override password M2345678ABCD"}},
        {Before::Nothing, false, "", {}}, // the password given is the user's own
    };
    for (const Case &c : cases) {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("shop-logon.txt"));
        const QString target = dir.filePath(QStringLiteral("elsewhere"));
        if (c.before == Before::ReadableFile) {
            QFile f(file);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("an earlier dataset's\n");
            f.close();
            // Set outright because the mode of a newly created file depends on the umask; a file
            // merely rewritten would keep 0644 and fail the 0600 check below.
            ASSERT_EQ(::chmod(QFile::encodeName(file).constData(), 0644), 0);
        } else if (c.before == Before::PlantedLink) {
            QFile t(target);
            ASSERT_TRUE(t.open(QIODevice::WriteOnly));
            t.close();
            ASSERT_TRUE(QFile::link(target, file));
        }
        CreateResult made;
        made.adminUser = QStringLiteral("ADMIN");
        // Filled in even where adminGenerated is false, so the last case shows that the flag, not
        // a password being present, decides whether a line is written.
        made.adminPassword = QStringLiteral("A2345678ABCD");
        made.passwordGenerated = c.adminGenerated;
        if (*c.manager) {
            made.managerUser = QStringLiteral("MANAGER");
            made.managerPassword = QLatin1String(c.manager);
        }
        EXPECT_EQ(writeLogOnFile(file, QStringLiteral("/data/shop.db"), made), !c.lines.isEmpty());
        if (c.lines.isEmpty()) {
            EXPECT_FALSE(QFile::exists(file));
            continue;
        }
        // lstat describes the link itself where stat would follow it, so a link left in place
        // fails S_ISREG.
        struct stat st {};
        ASSERT_EQ(::lstat(QFile::encodeName(file).constData(), &st), 0);
        EXPECT_TRUE(S_ISREG(st.st_mode));
        EXPECT_EQ(st.st_mode & 07777, 0600u);
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QStringList lines = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        // Two heading lines come before the passwords, blank lines not counted: the first case
        // expects 2 + 2 = 4.
        ASSERT_EQ(lines.size(), 2 + c.lines.size()) << lines.join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(lines[0].startsWith(QLatin1String("The passwords made with the dataset /data/shop.db on ")));
        EXPECT_EQ(lines.mid(2), c.lines);
        if (c.before == Before::PlantedLink) {
            // The target was created empty, so any byte in it came through the link.
            EXPECT_EQ(QFileInfo(target).size(), 0) << "the link was followed";
        }
    }
}

/*
 * Checks that IniFile reads and edits a settings file while leaving the rest of it alone. Each
 * fixture test gets a fresh temporary folder, and several put exact bytes at path(), open an
 * IniFile there and compare the whole file afterwards, so the layout on disk is pinned along with
 * the values. The state found on opening decides what follows: Missing and Ok accept writes, while
 * Garbled and Unreadable give defaults and refuse changes. The last test goes through the Settings
 * functions, which find the file by an environment variable.
 */
#include "zarn/base/IniFile.h"
#include "zarn/base/Settings.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

using namespace zarn;

namespace {

// An open failure and an empty file both come back as an empty array, so the test that expects no
// file asks QFile::exists instead.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeAll(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// While it lives, the calling thread is held to a file's permission bits even
// when it runs as root (as CI does): the capabilities that let root read and
// write past them leave the thread's effective set. They stay permitted, so
// the destructor takes them back.
class PermissionBitsBind {
public:
    PermissionBitsBind()
    {
        // Version 3 passes the capabilities as two 32-bit words per set, which is why saved_ and
        // bound have two elements; a pid of 0 means the calling thread.
        header_.version = _LINUX_CAPABILITY_VERSION_3;
        header_.pid = 0;
        if (::syscall(SYS_capget, &header_, saved_) != 0)
            return;
        __user_cap_data_struct bound[2] = {saved_[0], saved_[1]};
        // A capability's number gives its word and bit: CAP_DAC_OVERRIDE is 1, so bit 1 of word 0
        // is cleared.
        for (const int cap : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH})
            bound[cap / 32].effective &= ~(1u << (cap % 32));
        // Lowering the effective set needs no privilege, so this also works for an ordinary user,
        // whose bits are clear already.
        held_ = ::syscall(SYS_capset, &header_, bound) == 0;
    }
    ~PermissionBitsBind()
    {
        // If capget had failed, saved_ would still hold zeros, and writing it back would drop the
        // thread's capabilities instead of restoring them.
        if (held_)
            ::syscall(SYS_capset, &header_, saved_);
    }
    // A copy would restore the capabilities in its own destructor while the first object still
    // relies on them being lowered.
    PermissionBitsBind(const PermissionBitsBind &) = delete;
    PermissionBitsBind &operator=(const PermissionBitsBind &) = delete;
    bool held() const { return held_; }

private:
    __user_cap_header_struct header_{};
    __user_cap_data_struct saved_[2]{};
    bool held_ = false;
};

class IniFileTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir_.isValid()); }
    QString path() const { return dir_.filePath(QStringLiteral("Zarn.INI")); }
    QTemporaryDir dir_;
};

TEST_F(IniFileTest, MissingFileGivesDefaultsAndIsCreatedOnWrite)
{
    IniFile ini(path());
    EXPECT_EQ(ini.state(), IniFile::State::Missing);
    EXPECT_EQ(ini.readString(kIniSetup, kIniDataSet, QStringLiteral("none")), QStringLiteral("none"));
    EXPECT_EQ(ini.readInteger(QStringLiteral("LWData"), QStringLiteral("Count"), 7), 7);
    EXPECT_TRUE(ini.readBool(kIniToolbar, QStringLiteral("kvooe"), true));

    // The first write creates the file and moves the same object from Missing to Ok. A new file
    // gets LF line ends and no blank line ahead of its first section.
    ASSERT_TRUE(ini.writeString(kIniSetup, kIniDataSet, QStringLiteral("/data/zarn.db")));
    EXPECT_EQ(ini.state(), IniFile::State::Ok);
    EXPECT_EQ(readAll(path()), QByteArray("[SETUP]\nDATASET_ADS=/data/zarn.db\n"));
}

TEST_F(IniFileTest, RoundTripKeepsOtherSectionsKeysAndOrder)
{
    const QByteArray before = "; written by hand\r\n"
                              "[SETUP]\r\n"
                              "DataSet_ADS=/old/zarn.db\r\n"
                              "DISPLAY_ADS=Old shop\r\n"
                              "\r\n"
                              "[SMTPSETUP]\r\n"
                              "HOST = mail.example.com\r\n"
                              "PORT=25\r\n"
                              "\r\n"
                              "[WINLTWH]\r\n"
                              "kvooe.MAIN=10,20,800,600,1\r\n";
    writeAll(path(), before);
    IniFile ini(path());

    EXPECT_EQ(ini.readString(QStringLiteral("setup"), QStringLiteral("dataset_ads")), QStringLiteral("/old/zarn.db"));
    EXPECT_EQ(ini.readString(QStringLiteral("SMTPSETUP"), QStringLiteral("HOST")), QStringLiteral("mail.example.com"));

    // Names match without regard to case, but the line keeps its own spelling: the value after
    // DataSet_ADS changes and no second key is added.
    ASSERT_TRUE(ini.writeString(kIniSetup, kIniDataSet, QStringLiteral("/new/zarn.db")));
    // A new key goes after the last key of its section, ahead of the blank line before the next
    // one, and takes the file's CRLF ending.
    ASSERT_TRUE(ini.writeString(QStringLiteral("smtpsetup"), QStringLiteral("USER"), QStringLiteral("shop")));
    // A section that isn't there yet is appended after a blank line, and false is stored as 0.
    ASSERT_TRUE(ini.writeBool(kIniToolbar, QStringLiteral("kvooe"), false));

    const QByteArray after = "; written by hand\r\n"
                             "[SETUP]\r\n"
                             "DataSet_ADS=/new/zarn.db\r\n"
                             "DISPLAY_ADS=Old shop\r\n"
                             "\r\n"
                             "[SMTPSETUP]\r\n"
                             "HOST = mail.example.com\r\n"
                             "PORT=25\r\n"
                             "USER=shop\r\n"
                             "\r\n"
                             "[WINLTWH]\r\n"
                             "kvooe.MAIN=10,20,800,600,1\r\n"
                             "\r\n"
                             "[TOOLBAR]\r\n"
                             "kvooe=0\r\n";
    EXPECT_EQ(readAll(path()), after);
    EXPECT_FALSE(ini.readBool(kIniToolbar, QStringLiteral("KVOOE"), true));
    EXPECT_EQ(ini.readSections(), (QStringList{"SETUP", "SMTPSETUP", "WINLTWH", "TOOLBAR"}));
    EXPECT_EQ(ini.readSection(QStringLiteral("smtpsetup")), (QStringList{"HOST", "PORT", "USER"}));
}

TEST_F(IniFileTest, GarbledFileGivesDefaultsAndIsNotRewritten)
{
    // The length is given because the content holds NUL bytes, where a conversion from a plain C
    // string would stop.
    const QByteArray content("[SETUP]\nDATASET_ADS=/data/zarn.db\n\0\0\x01junk", 37);
    writeAll(path(), content);
    IniFile ini(path());
    EXPECT_EQ(ini.state(), IniFile::State::Garbled);
    EXPECT_EQ(ini.readString(kIniSetup, kIniDataSet, QStringLiteral("none")), QStringLiteral("none"));
    EXPECT_FALSE(ini.writeString(kIniSetup, kIniDisplay, QStringLiteral("Shop")));
    EXPECT_FALSE(ini.deleteKey(kIniSetup, kIniDataSet));
    EXPECT_EQ(readAll(path()), content);
}

TEST_F(IniFileTest, StrayLinesAreSkippedOnReadingAndKeptOnWriting)
{
    struct Case {
        QByteArray content;
        QString dataset;        // what DATASET_ADS reads as
        QByteArray afterWrite;  // the file after DISPLAY_ADS=Shop is written
    };
    // In the second case the new key lands straight before [TOOLBAR], still inside [SETUP]. In the
    // third no [SETUP] section is found, so the write appends one and leaves the broken header as
    // it was.
    const std::vector<Case> cases = {
        {"[SETUP]\nthis line is no setting\nDATASET_ADS=/data/zarn.db\n", QStringLiteral("/data/zarn.db"),
         "[SETUP]\nthis line is no setting\nDATASET_ADS=/data/zarn.db\nDISPLAY_ADS=Shop\n"},
        {"stray before any section\n[SETUP]\nDATASET_ADS=/data/zarn.db\n[TOOLBAR]\nkvooe=1\n",
         QStringLiteral("/data/zarn.db"),
         "stray before any section\n[SETUP]\nDATASET_ADS=/data/zarn.db\nDISPLAY_ADS=Shop\n[TOOLBAR]\nkvooe=1\n"},
        // A header without its bracket opens no section: the key under it
        // belongs to none.
        {"[SETUP\nDATASET_ADS=/data/zarn.db\n", QStringLiteral("none"),
         "[SETUP\nDATASET_ADS=/data/zarn.db\n\n[SETUP]\nDISPLAY_ADS=Shop\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.content.toStdString());
        writeAll(path(), c.content);
        IniFile ini(path());
        EXPECT_EQ(ini.state(), IniFile::State::Ok);
        EXPECT_EQ(ini.readString(kIniSetup, kIniDataSet, QStringLiteral("none")), c.dataset);
        EXPECT_TRUE(ini.writeString(kIniSetup, kIniDisplay, QStringLiteral("Shop")));
        EXPECT_EQ(readAll(path()), c.afterWrite);
        EXPECT_EQ(ini.readString(kIniSetup, kIniDisplay), QStringLiteral("Shop"));
    }
}

TEST_F(IniFileTest, UnreadableFileGivesDefaultsAndIsNotRewritten)
{
    const QByteArray content = "[SETUP]\nDATASET_ADS=/data/zarn.db\n";
    writeAll(path(), content);
    ASSERT_TRUE(QFile::setPermissions(path(), QFileDevice::Permissions()));
    {
        // This must be in force before the IniFile is opened. It ends with the block, so the rest
        // of the test runs with the thread's own capabilities.
        PermissionBitsBind bound;
        ASSERT_TRUE(bound.held());
        // Proves that the file really can't be opened here; otherwise the expectations below would
        // say nothing about the Unreadable state.
        ASSERT_FALSE(QFile(path()).open(QIODevice::ReadOnly));
        IniFile ini(path());
        EXPECT_EQ(ini.state(), IniFile::State::Unreadable);
        EXPECT_EQ(ini.readString(kIniSetup, kIniDataSet, QStringLiteral("none")), QStringLiteral("none"));
        EXPECT_FALSE(ini.writeString(kIniSetup, kIniDisplay, QStringLiteral("Shop")));
    }
    ASSERT_TRUE(QFile::setPermissions(path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    EXPECT_EQ(readAll(path()), content);
}

// Something exists at the path but can't be opened as a file, so the state must not be Missing,
// which would let the write try to create it.
TEST_F(IniFileTest, FolderInPlaceOfFileIsUnreadable)
{
    ASSERT_TRUE(QDir(dir_.path()).mkdir(QStringLiteral("Zarn.INI")));
    IniFile ini(path());
    EXPECT_EQ(ini.state(), IniFile::State::Unreadable);
    EXPECT_EQ(ini.readString(kIniSetup, kIniDataSet, QStringLiteral("none")), QStringLiteral("none"));
    EXPECT_FALSE(ini.writeString(kIniSetup, kIniDataSet, QStringLiteral("/x")));
    EXPECT_TRUE(QFileInfo(path()).isDir());
}

// These characters would change how the line reads back: key A=B with value x would give A=B=x,
// which looks like key A. The refusal comes before a file is created, as the last check shows.
TEST_F(IniFileTest, RefusesWhatWouldBreakTheLayout)
{
    IniFile ini(path());
    EXPECT_FALSE(ini.writeString(kIniSetup, QStringLiteral("A=B"), QStringLiteral("x")));
    EXPECT_FALSE(ini.writeString(kIniSetup, QStringLiteral("KEY"), QStringLiteral("two\nlines")));
    EXPECT_FALSE(ini.writeString(QStringLiteral("A]B"), QStringLiteral("KEY"), QStringLiteral("x")));
    EXPECT_FALSE(QFile::exists(path()));
}

TEST_F(IniFileTest, DeletesOnlyWhatIsNamed)
{
    writeAll(path(), "[A]\nx=1\ny=2\n\n[B]\nz=3\n");
    IniFile ini(path());
    ASSERT_TRUE(ini.deleteKey(QStringLiteral("a"), QStringLiteral("X")));
    EXPECT_EQ(readAll(path()), QByteArray("[A]\ny=2\n\n[B]\nz=3\n"));
    // Erasing a section takes its header, its keys and the blank line after it, so [B] moves to
    // the top.
    ASSERT_TRUE(ini.eraseSection(QStringLiteral("A")));
    EXPECT_EQ(readAll(path()), QByteArray("[B]\nz=3\n"));
    // Deleting what isn't there counts as success and leaves the file unchanged.
    EXPECT_TRUE(ini.deleteKey(QStringLiteral("none"), QStringLiteral("x")));
    EXPECT_EQ(readAll(path()), QByteArray("[B]\nz=3\n"));
}

TEST_F(IniFileTest, SettingsFileLivesUnderXdgConfigHome)
{
    const QByteArray saved = qgetenv("XDG_CONFIG_HOME");
    // An unset variable is not the same as an empty one, so whether it existed is kept beside its
    // value and decides how it is put back.
    const bool had = qEnvironmentVariableIsSet("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", dir_.path().toLocal8Bit());
    const QString file = GetZarnIniFile();
    EXPECT_EQ(file, dir_.path() + QStringLiteral("/Halvorn/Zarn/Zarn.INI"));
    EXPECT_TRUE(QDir(dir_.path() + QStringLiteral("/Halvorn/Zarn")).exists());
    ASSERT_TRUE(WriteIniDataSet({QStringLiteral("/data/zarn.db"), QStringLiteral("Main shop")}));
    const IniDataSet ds = ReadIniDataSet();
    EXPECT_EQ(ds.path, QStringLiteral("/data/zarn.db"));
    EXPECT_EQ(ds.display, QStringLiteral("Main shop"));
    if (had)
        qputenv("XDG_CONFIG_HOME", saved);
    else
        qunsetenv("XDG_CONFIG_HOME");
}

} // namespace

// A library loaded on first use: its functions resolved, or a failure that
// names what is missing, for the caller's own error.
#include "zarn/ondemand/OnDemandLibrary.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <optional>
#include <zlib.h>

using namespace zarn::ondemand;

namespace {

// The slots start as null, and each takes its type from the declaration in zlib.h.
struct Zlib {
    decltype(&::zlibVersion) zlibVersion = nullptr;
    decltype(&::crc32) crc32 = nullptr;
};

// The list of files mapped into this process, used to see what is loaded. It is empty when it
// cannot be read, and the tests that search it for Qt then stop at their hasMatch check.
QByteArray maps()
{
    QFile file(QStringLiteral("/proc/self/maps"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

TEST(OnDemandLibrary, ResolvesEachFunctionOfALibraryThatIsThere)
{
    const OnDemandFunctions<Zlib> zlib(QStringLiteral("z"), 1, [](OnDemandLibrary &library, Zlib &functions) {
        library.resolve(functions.zlibVersion, "zlibVersion");
        library.resolve(functions.crc32, "crc32");
    });
    ASSERT_TRUE(zlib.loaded()) << zlib.error().toStdString();
    // The version string comes from the header the test was built with, so header and loaded
    // library must be of the same version.
    EXPECT_STREQ(zlib.functions().zlibVersion(), ZLIB_VERSION);
    // The array has ten bytes with its closing zero; only the nine digits are summed.
    const unsigned char text[] = "123456789";
    EXPECT_EQ(zlib.functions().crc32(0, text, 9), 0xCBF43926u); // the check value of CRC-32
}

TEST(OnDemandLibrary, AFailureNamesTheLibraryOrTheFunctionThatIsMissing)
{
    struct Case {
        const char *library;
        int version; // 0: the library is named by its file's path
        const char *symbol;
        const char *named; // in the error
    };
    // The three ways to fail: no library of that name, a library without the function, and no file
    // at the path.
    const Case cases[] = {
        {"zarn-no-such-library", 1, "zlibVersion", "zarn-no-such-library"},
        {"z", 1, "zarnNoSuchFunction", "zarnNoSuchFunction"},
        {"/zarn-no-such-folder/libzarn-no-such-library.so", 0, "zlibVersion", "libzarn-no-such-library.so"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.symbol);
        // The constructor is chosen at run time, so the object is made in place inside the
        // optional.
        std::optional<OnDemandLibrary> library;
        if (c.version)
            library.emplace(QString::fromLatin1(c.library), c.version);
        else
            library.emplace(QString::fromLatin1(c.library));
        decltype(&::zlibVersion) slot = nullptr;
        // Where the library itself is missing, the lookup must leave the load error as it is: the
        // first case expects the library's name in the text, not the function's.
        library->resolve(slot, c.symbol);
        EXPECT_EQ(slot, nullptr);
        EXPECT_TRUE(library->error().contains(QLatin1String(c.named))) << library->error().toStdString();
    }
}

TEST(OnDemandLibrary, FunctionsAskedOfALibraryThatIsNotThereRaiseTheCallersErrorSayingWhy)
{
    const OnDemandFunctions<Zlib> missing(QStringLiteral("zarn-no-such-library"), 1,
                                          [](OnDemandLibrary &library, Zlib &functions) {
                                              library.resolve(functions.zlibVersion, "zlibVersion");
                                          });
    // Making the object raised nothing: a failure is only noted, and it becomes an exception when
    // orThrow is asked for the functions.
    EXPECT_FALSE(missing.loaded());
    try {
        missing.orThrow<LibraryMissing>(QStringLiteral("The test library"));
        ADD_FAILURE() << "no error raised";
    } catch (const LibraryMissing &e) {
        const QString text = QString::fromStdString(e.what());
        EXPECT_TRUE(text.startsWith(QStringLiteral("The test library could not be loaded: "))) << e.what();
        EXPECT_TRUE(text.contains(QStringLiteral("zarn-no-such-library"))) << e.what();
    }
}

TEST(OnDemandLibrary, ALibraryIsLoadedWhenItsFileIsInTheProcessUnderAnyPath)
{
    // Takes the path of the Qt library this test runs with, from its first slash up to the next
    // white space.
    const QRegularExpressionMatch core =
        QRegularExpression(QStringLiteral(R"((/\S*libQt6Core\.so\S*))")).match(QString::fromLocal8Bit(maps()));
    ASSERT_TRUE(core.hasMatch());
    const QString linked = core.captured(1);
    QTemporaryDir dir;
    const QString link = dir.filePath(QStringLiteral("linked.so"));
    const QString copy = dir.filePath(QStringLiteral("copied.so"));
    ASSERT_TRUE(QFile::link(linked, link));
    ASSERT_TRUE(QFile::copy(linked, copy));
    // The link leads to the very file that is loaded and counts; the copy has equal bytes but is a
    // file of its own and does not.
    const struct {
        QString path;
        bool loaded;
    } cases[] = {
        {linked, true},
        {link, true},
        {copy, false}, // the same contents, another file
        {dir.filePath(QStringLiteral("missing.so")), false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        EXPECT_EQ(OnDemandLibrary::isLoaded(c.path), c.loaded);
    }
    // The question about the copy must not have mapped it into the process.
    EXPECT_FALSE(maps().contains(QFile::encodeName(copy))) << "asking loaded it";
}

TEST(OnDemandLibrary, ALibrarysBuildIdIsReadFromItsFileWhereverItLies)
{
    const QRegularExpressionMatch core =
        QRegularExpression(QStringLiteral(R"((/\S*libQt6Core\.so\S*))")).match(QString::fromLocal8Bit(maps()));
    ASSERT_TRUE(core.hasMatch());
    const QString linked = core.captured(1);
    const QByteArray id = OnDemandLibrary::buildId(linked);
    EXPECT_GE(id.size(), 8) << "no build id in " << linked.toStdString();
    QTemporaryDir dir;
    const QString copy = dir.filePath(QStringLiteral("copied.so"));
    const QString text = dir.filePath(QStringLiteral("text.so"));
    ASSERT_TRUE(QFile::copy(linked, copy));
    QFile file(text);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Sixteen bytes: the right magic number, but too short for an ELF header, so the read of the
    // header falls short. The literal is split because the E would otherwise be read as another
    // digit of the hex escape.
    file.write("\x7f" "ELF but no more");
    // Closed first, so that the bytes are in the file when buildId opens it.
    file.close();
    // The id belongs to the contents, so a copy in another folder gives the same one.
    EXPECT_EQ(OnDemandLibrary::buildId(copy), id);
    EXPECT_TRUE(OnDemandLibrary::buildId(text).isEmpty());
    EXPECT_TRUE(OnDemandLibrary::buildId(dir.filePath(QStringLiteral("missing.so"))).isEmpty());
    EXPECT_FALSE(maps().contains(QFile::encodeName(copy))) << "reading it loaded it";
}

// The procedure library named to the data layer is loaded on the first call
// of a procedure no one has registered, not before; one that cannot be
// loaded is named in the call's error.
#include "zarn/db/Procedures.h"
#include "zarn/test/TestDataset.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <gtest/gtest.h>

using namespace zarn::db;
using zarn::test::TestDataset;

namespace {

// Looks for the path in Linux's list of files mapped into this process. A list that cannot be
// opened also answers false, so the EXPECT_TRUE after the call is what shows that the earlier
// false meant "not loaded".
bool mapped(const QString &file)
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains(QFile::encodeName(file));
}

} // namespace

TEST(ProcedureLibrary, LoadsOnTheFirstCallOfAProcedureItRegisters)
{
    const QString file = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("libzarn_db_procprobe.so"));
    ASSERT_TRUE(QFile::exists(file));
    setProcedureLibrary(file);
    // The library name is set for the process, not for one connection; the guard resets it on
    // every way out, a failed ASSERT included, so that no later test inherits it.
    const auto reset = qScopeGuard([] { setProcedureLibrary({}); });
    TestDataset ds;
    auto con = ds.connect();
    EXPECT_FALSE(mapped(file)) << "loaded before any call";
    // Loading alone registers ProbeDouble, through a static initializer in the probe; its one row
    // and column hold 21 * 2 = 42.
    EXPECT_EQ(con->scalar(QStringLiteral("EXECUTE PROCEDURE ProbeDouble(21)")).toLongLong(), 42);
    EXPECT_TRUE(mapped(file));
    // Asked in lower case on purpose: the name was registered as ProbeDouble and must be found
    // whatever its case.
    EXPECT_TRUE(hasProcedure(QStringLiteral("probedouble")));
}

TEST(ProcedureLibrary, ALibraryThatCannotBeLoadedIsNamedInTheCallsError)
{
    TestDataset ds;
    auto con = ds.connect();
    // Nothing creates this file in the test's own directory, so loading it must fail.
    const QString file = ds.tempDir() + QStringLiteral("/libnothing.so");
    setProcedureLibrary(file);
    const auto reset = qScopeGuard([] { setProcedureLibrary({}); });
    try {
        con->execute(QStringLiteral("EXECUTE PROCEDURE NotInAnyLibrary(1)"));
        FAIL() << "a procedure no one registered ran";
    } catch (const DbError &e) {
        EXPECT_TRUE(e.message().contains(QLatin1String("NotInAnyLibrary"))) << e.message().toStdString();
        EXPECT_TRUE(e.message().contains(QLatin1String("libnothing.so"))) << e.message().toStdString();
    }
    // The failed call must not leave its name behind as registered.
    EXPECT_FALSE(hasProcedure(QStringLiteral("NotInAnyLibrary")));
}

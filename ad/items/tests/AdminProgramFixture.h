#pragma once
// The Administration program run by a script on the demo shop, with Order
// Entry "installed" beside it (a stand-in) so that the Item menu is there.

#include "zarn/test/ModuleProgramTest.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace zarn::test {

class AdminProgramBesideOE : public ModuleProgramTest {
protected:
    AdminProgramBesideOE() : ModuleProgramTest(QStringLiteral("kvoad"), ShopDataset::Kind::Shop) {}

    // The Item menu needs Order Entry installed: a stand-in beside the
    // working folder.
    Run runBesideOE(const QStringList &script)
    {
        QTemporaryDir stand;
        QDir(stand.path()).mkpath(QStringLiteral("bin"));
        QDir(stand.path()).mkpath(QStringLiteral("oe"));
        QFile standIn(stand.path() + QStringLiteral("/oe/kvooe"));
        EXPECT_TRUE(standIn.open(QIODevice::WriteOnly));
        standIn.close();
        const QString was = QDir::currentPath();
        QDir::setCurrent(stand.path() + QStringLiteral("/bin"));
        Run r = run({QStringLiteral("9"), QStringLiteral("ADMIN")}, issueTicket(), script);
        QDir::setCurrent(was);
        return r;
    }
};

} // namespace zarn::test

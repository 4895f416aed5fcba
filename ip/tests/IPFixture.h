#pragma once
// The Inventory/Purchasing program's units on a dataset made by the dataset
// command, for users with the rights a test gives them.

#include "../../base/sys/tests/SysTestData.h"
#include "zarn/base/ModuleStart.h"
#include "zarn/base/TblSys.h"
#include "zarn/common/ZarnException.h"
#include "zarn/ip/IPMain.h"
#include "zarn/ip/IPRoutines.h"
#include "zarn/test/ShopDataset.h"
#include "zarn/ui/Prompt.h"

#include <QAction>
#include <QHash>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace zarn::iptest {

class IPFixture : public ::testing::Test {
protected:
    explicit IPFixture(test::ShopDataset::Kind kind = test::ShopDataset::Kind::FirstStart)
        : made(kind), dm(TdmSys::Create(made.path()))
    {
    }
    ~IPFixture() override { SetCurrentModuleUser({}); }

    db::Connection &con() { return *dm->MainCon(); }
    db::ConnectionPtr conPtr() { return con().shared_from_this(); }

    // A user of level 5 holding `ip` of module IP and `common` of the common
    // rights (QX), each through a group of its own.
    void addUser(const QString &name, const QList<int> &ip, const QList<int> &common = {})
    {
        systest::insertUser(con(), name, QStringLiteral("5"));
        systest::grant(con(), name, 100 + ++groups_, QStringLiteral("IP"), ip);
        systest::grant(con(), name, 100 + ++groups_, QStringLiteral("QX"), common);
    }
    // The main window as the start-up makes it for the user.
    std::unique_ptr<ip::TfrmIPMain> start(const QString &name)
    {
        SetCurrentModuleUser({name, name + QStringLiteral(" Display"), QStringLiteral("E1"), QLatin1Char('5')});
        con().setUserName(name);
        ip::InstallIPRoutines();
        auto w = std::make_unique<ip::TfrmIPMain>();
        w->ApplyRights();
        return w;
    }
    static bool on(const ip::TfrmIPMain &w, const char *name) { return w.action(QLatin1String(name))->isEnabled(); }

    // The numbers of the messages shown so far.
    static QList<int> shown(const ui::ScopedScriptedPrompter &p)
    {
        QList<int> numbers;
        for (const auto &r : p->records())
            numbers << r.number;
        return numbers;
    }

    test::ShopDataset made;
    std::unique_ptr<TdmSys> dm;

private:
    int groups_ = 0;
};

inline QList<int> allMenus()
{
    QList<int> menus;
    for (int i = 1; i < 68; ++i)
        menus << i;
    return menus;
}

} // namespace zarn::iptest

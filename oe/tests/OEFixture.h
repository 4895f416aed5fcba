#pragma once
// The Order Entry main window on a dataset made by the dataset command, for
// users with the levels and rights a test gives them.

#include "zarn/test/ShopDataset.h"

#include "zarn/base/ModuleStart.h"
#include "zarn/base/TblSys.h"
#include "zarn/oe/OEMain.h"
#include "zarn/orders/DocumentWindowRoutines.h"
#include "zarn/test/TestDataset.h"

#include <QAction>
#include <gtest/gtest.h>
#include <memory>

namespace zarn::oetest {

class OEMainFixture : public ::testing::Test {
protected:
    explicit OEMainFixture(test::ShopDataset::Kind kind = test::ShopDataset::Kind::FirstStart) : made(kind)
    {
        dm = TdmSys::Create(made.path());
        // What the window runs of the editor and the daily update, as the
        // library of the program's commands registers them.
        orders::InstallDocumentWindowRoutines();
    }
    ~OEMainFixture() override { SetCurrentModuleUser({}); }

    db::Connection &con() { return *dm->MainCon(); }

    // A user of `level` in a group of his own holding `oe` of module OE and
    // `common` of the common rights (QX).
    void addUser(const QString &name, QChar level, const QList<int> &oe, const QList<int> &common = {})
    {
        const qint64 group = 100 + ++groups_;
        con().execute(QStringLiteral("INSERT INTO NAMES (USERNAME, ACLEVEL, DISPLAYNM, ENTITY) VALUES (:N, :L, :D, 'E1')"),
                      {{QStringLiteral("N"), name}, {QStringLiteral("L"), QString(level)}, {QStringLiteral("D"), name + QStringLiteral(" Shown")}});
        con().execute(QStringLiteral("INSERT INTO LEVELS (USERNAME, \"GROUP\") VALUES (:N, :G)"),
                      {{QStringLiteral("N"), name}, {QStringLiteral("G"), group}});
        const auto add = [&](const char *module, const QList<int> &menus) {
            for (int menu : menus)
                con().execute(QStringLiteral("INSERT INTO LISTS (MODULE, MENU, \"GROUP\") VALUES (:M, :N, :G)"),
                              {{QStringLiteral("M"), QLatin1String(module)}, {QStringLiteral("N"), menu}, {QStringLiteral("G"), group}});
        };
        add("OE", oe);
        add("QX", common);
        users_.insert(name, level);
    }

    // The main window as the start-up makes it for the user.
    std::unique_ptr<oe::TfrmOEMain> start(const QString &name)
    {
        SetCurrentModuleUser({name, name + QStringLiteral(" Shown"), QStringLiteral("E1"), users_.value(name)});
        auto w = std::make_unique<oe::TfrmOEMain>();
        w->ApplyRights();
        return w;
    }

    static bool on(const oe::TfrmOEMain &w, const char *name) { return w.action(QLatin1String(name))->isEnabled(); }
    static bool checked(const oe::TfrmOEMain &w, const char *name) { return w.action(QLatin1String(name))->isChecked(); }

    test::ShopDataset made{test::ShopDataset::Kind::FirstStart};
    std::unique_ptr<TdmSys> dm;

private:
    int groups_ = 0;
    QHash<QString, QChar> users_;
};

inline QList<int> allMenus()
{
    QList<int> menus;
    for (int i = 1; i < 100; ++i)
        menus << i;
    return menus;
}

} // namespace zarn::oetest

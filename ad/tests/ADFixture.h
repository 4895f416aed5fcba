#pragma once
// The Administration program's units on a dataset made by the dataset
// command, for users with the rights a test gives them, and a folder of
// stand-in programs for the module rules to find.

#include "../../base/sys/tests/SysTestData.h"
#include "zarn/ad/ADMain.h"
#include "zarn/base/ModuleStart.h"
#include "zarn/base/ShellRoutines.h"
#include "zarn/base/TblSys.h"
#include "zarn/test/ShopDataset.h"

#include <QAbstractItemView>
#include <QAction>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace zarn::adtest {

// Registers every routine the menu map names, for the test's length.
class ScopedRoutines {
public:
    ScopedRoutines()
    {
        for (const MenuItemDef &item : FindMenuMap(QStringLiteral("AD"))->items)
            if (item.kind == MenuKind::Command && *item.target && !ShellRoutineRegistered(QLatin1String(item.target))) {
                names_ << QLatin1String(item.target);
                RegisterShellRoutine(names_.last(), std::function<void()>([] {}));
            }
    }
    ~ScopedRoutines()
    {
        for (const QString &n : names_)
            UnregisterShellRoutine(n);
    }

private:
    QStringList names_;
};

// A program folder holding the named programs (empty files stand for them),
// and the sibling folders of those placed beside it.
class ProgramFolders {
public:
    explicit ProgramFolders(const QStringList &here, const QStringList &siblings = {})
    {
        QDir root(dir_.path());
        root.mkpath(QStringLiteral("bin"));
        for (const QString &p : here)
            touch(root.filePath(QStringLiteral("bin/kvo") + p));
        for (const QString &p : siblings) {
            root.mkpath(p);
            touch(root.filePath(p + QStringLiteral("/kvo") + p));
        }
    }
    QString bin() const { return QDir(dir_.path()).filePath(QStringLiteral("bin")); }
    static QStringList all() { return {"ad", "ap", "ar", "cm", "gl", "ip", "oe", "sd"}; }

private:
    static void touch(const QString &path)
    {
        QFile f(path);
        f.open(QIODevice::WriteOnly);
    }
    QTemporaryDir dir_;
};

class ADFixture : public ::testing::Test {
protected:
    explicit ADFixture(test::ShopDataset::Kind kind = test::ShopDataset::Kind::FirstStart)
        : made(kind), dm(TdmSys::Create(made.path()))
    {
    }
    ~ADFixture() override { SetCurrentModuleUser({}); }

    db::Connection &con() { return *dm->MainCon(); }

    // A user of level 5 holding `menus` of module AD through a group of its own.
    void addUser(const QString &name, const QList<int> &menus)
    {
        systest::insertUser(con(), name, QStringLiteral("5"));
        systest::grant(con(), name, 100 + ++groups_, QStringLiteral("AD"), menus);
    }
    // The main window as the start-up makes it for the user, the other
    // programs looked for in `folder`.
    std::unique_ptr<ad::TfrmAdMain> start(const QString &name, const QString &folder)
    {
        SetCurrentModuleUser({name, name + QStringLiteral(" Display"), QStringLiteral("E1"), QLatin1Char('5')});
        con().setUserName(name);
        auto w = std::make_unique<ad::TfrmAdMain>();
        w->SetProgramFolder(folder);
        w->ApplyRights();
        return w;
    }
    static bool on(const ad::TfrmAdMain &w, const char *name)
    {
        QAction *a = w.action(QLatin1String(name));
        EXPECT_TRUE(a) << name;
        return a && a->isEnabled();
    }
    // The texts of one grid column, top to bottom, by its title.
    static QStringList gridColumn(const QAbstractItemView &grid, const QString &title)
    {
        const QAbstractItemModel *m = grid.model();
        for (int c = 0; m && c < m->columnCount(); ++c)
            if (m->headerData(c, Qt::Horizontal).toString() == title) {
                QStringList out;
                for (int r = 0; r < m->rowCount(); ++r)
                    out << m->data(m->index(r, c)).toString().trimmed();
                return out;
            }
        return {QStringLiteral("<no column ") + title + QStringLiteral(">")};
    }
    static QList<int> allMenus()
    {
        QList<int> menus;
        for (int i = 1; i <= 96; ++i)
            menus << i;
        return menus;
    }

    test::ShopDataset made;
    std::unique_ptr<TdmSys> dm;

private:
    int groups_ = 0;
};

} // namespace zarn::adtest

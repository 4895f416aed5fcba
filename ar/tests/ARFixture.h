#pragma once
// The Accounts Receivable main window on a dataset made by the dataset
// command, for users with the rights a test gives them, and batches and
// ledger rows as the tests need them.

#include "zarn/test/ShopDataset.h"

#include "zarn/ar/ARMain.h"
#include "zarn/ar/ARRoutines.h"
#include "zarn/base/ModuleStart.h"
#include "zarn/base/TblSys.h"
#include "zarn/test/TestDataset.h"

#include <QAction>
#include <QHash>
#include <gtest/gtest.h>
#include <memory>

namespace zarn::artest {

class ARMainFixture : public ::testing::Test {
protected:
    ARMainFixture() : dm(TdmSys::Create(made.path())) {}
    ~ARMainFixture() override { SetCurrentModuleUser({}); }

    db::Connection &con() { return *dm->MainCon(); }

    // A user of `level` in a group of his own holding `ar` of module AR and
    // `common` of the common rights (QX); without a NAMES row when
    // `namesRow` is false.
    void addUser(const QString &name, QChar level, const QList<int> &ar, const QList<int> &common = {},
                 bool namesRow = true)
    {
        const qint64 group = 100 + ++groups_;
        if (namesRow)
            con().execute(QStringLiteral("INSERT INTO NAMES (USERNAME, ACLEVEL, DISPLAYNM, ENTITY) VALUES (:N, :L, :D, 'E1')"),
                          {{QStringLiteral("N"), name}, {QStringLiteral("L"), QString(level)},
                           {QStringLiteral("D"), name + QStringLiteral(" Shown")}});
        con().execute(QStringLiteral("INSERT INTO LEVELS (USERNAME, \"GROUP\") VALUES (:N, :G)"),
                      {{QStringLiteral("N"), name}, {QStringLiteral("G"), group}});
        const auto add = [&](const char *module, const QList<int> &menus) {
            for (int menu : menus)
                con().execute(QStringLiteral("INSERT INTO LISTS (MODULE, MENU, \"GROUP\") VALUES (:M, :N, :G)"),
                              {{QStringLiteral("M"), QLatin1String(module)}, {QStringLiteral("N"), menu},
                               {QStringLiteral("G"), group}});
        };
        add("AR", ar);
        add("QX", common);
        users_.insert(name, namesRow ? level : QChar());
    }

    // The main window as the start-up makes it for the user.
    std::unique_ptr<ar::TfrmARMain> start(const QString &name)
    {
        const QChar level = users_.value(name);
        SetCurrentModuleUser(level.isNull() ? ModuleUser{name, QString(), QString(), QChar()}
                                            : ModuleUser{name, name + QStringLiteral(" Shown"), QStringLiteral("E1"), level});
        // As the start-up does: the connection acts for the user, the
        // program's own routines are there.
        con().setUserName(name);
        ar::InstallARRoutines();
        auto w = std::make_unique<ar::TfrmARMain>();
        w->ApplyRights();
        return w;
    }

    void addBatch(const QString &batch, const QString &type, bool journalPrinted)
    {
        con().execute(QStringLiteral("INSERT INTO BATCHTTL (BATCH, BATCHTYPE, PERIOD, \"DATE\", PRNJRNL) "
                                     "VALUES (:B, :T, :P, :D, :J)"),
                      {{QStringLiteral("B"), batch},
                       {QStringLiteral("T"), type},
                       {QStringLiteral("P"), dm->Sys()[QStringLiteral("ARPERIOD")].asString()},
                       {QStringLiteral("D"), QDate::currentDate()},
                       {QStringLiteral("J"), journalPrinted}});
    }

    static bool on(const ar::TfrmARMain &w, const char *name) { return w.action(QLatin1String(name))->isEnabled(); }

    test::ShopDataset made{test::ShopDataset::Kind::FirstStart};
    std::unique_ptr<TdmSys> dm;

private:
    int groups_ = 0;
    QHash<QString, QChar> users_;
};

inline QList<int> allMenus()
{
    QList<int> menus;
    for (int i = 1; i < 42; ++i)
        menus << i;
    return menus;
}

} // namespace zarn::artest

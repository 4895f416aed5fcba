#pragma once
// The Accounts Payable main window on a dataset made by the dataset command,
// for users with the rights a test gives them, and batches and cheques as the
// tests need them.

#include "zarn/test/ShopDataset.h"

#include "zarn/ap/APMain.h"
#include "zarn/ap/APRoutines.h"
#include "zarn/ap/APPurge.h"
#include "zarn/base/ModuleStart.h"
#include "zarn/base/ShellRoutines.h"
#include "zarn/base/TblSys.h"
#include "zarn/test/ScopedRoutines.h"
#include "zarn/test/TestDataset.h"

#include <QAction>
#include <QHash>
#include <gtest/gtest.h>
#include <memory>

namespace zarn::aptest {

class APMainFixture : public ::testing::Test {
protected:
    explicit APMainFixture(test::ShopDataset::Kind kind = test::ShopDataset::Kind::FirstStart)
        : made(kind), dm(TdmSys::Create(made.path()))
    {
    }
    ~APMainFixture() override { SetCurrentModuleUser({}); }

    db::Connection &con() { return *dm->MainCon(); }

    // A user of level 5 in a group of his own holding `ap` of module AP and
    // `common` of the common rights (QX); without a NAMES row when `namesRow`
    // is false.
    void addUser(const QString &name, const QList<int> &ap, const QList<int> &common = {}, bool namesRow = true)
    {
        const qint64 group = 100 + ++groups_;
        if (namesRow)
            con().execute(QStringLiteral("INSERT INTO NAMES (USERNAME, ACLEVEL, DISPLAYNM, ENTITY) VALUES (:N, '5', :D, 'E1')"),
                          {{QStringLiteral("N"), name}, {QStringLiteral("D"), name + QStringLiteral(" Shown")}});
        con().execute(QStringLiteral("INSERT INTO LEVELS (USERNAME, \"GROUP\") VALUES (:N, :G)"),
                      {{QStringLiteral("N"), name}, {QStringLiteral("G"), group}});
        const auto add = [&](const char *module, const QList<int> &menus) {
            for (int menu : menus)
                con().execute(QStringLiteral("INSERT INTO LISTS (MODULE, MENU, \"GROUP\") VALUES (:M, :N, :G)"),
                              {{QStringLiteral("M"), QLatin1String(module)}, {QStringLiteral("N"), menu},
                               {QStringLiteral("G"), group}});
        };
        add("AP", ap);
        add("QX", common);
        names_.insert(name, namesRow);
    }

    // The main window as the start-up makes it for the user.
    std::unique_ptr<ap::TfrmAPMain> start(const QString &name)
    {
        SetCurrentModuleUser(names_.value(name)
                                 ? ModuleUser{name, name + QStringLiteral(" Shown"), QStringLiteral("E1"), QLatin1Char('5')}
                                 : ModuleUser{name, QString(), QString(), QChar()});
        // As the start-up does: the connection acts for the user, the
        // program's own routines are there.
        con().setUserName(name);
        ap::InstallAPRoutines();
        auto w = std::make_unique<ap::TfrmAPMain>();
        w->ApplyRights();
        return w;
    }

    void addBatch(const QString &batch, const QString &type, bool journalPrinted = false, bool printed = false)
    {
        con().execute(QStringLiteral("INSERT INTO BATCHTTL (BATCH, BATCHTYPE, PERIOD, \"DATE\", PRNJRNL, PRINTED) "
                                     "VALUES (:B, :T, :P, :D, :J, :R)"),
                      {{QStringLiteral("B"), batch},
                       {QStringLiteral("T"), type},
                       {QStringLiteral("P"), dm->Sys()[QStringLiteral("APPERIOD")].asString()},
                       {QStringLiteral("D"), QDate::currentDate()},
                       {QStringLiteral("J"), journalPrinted},
                       {QStringLiteral("R"), printed}});
    }

    void addCheque(const QString &batch, const QString &number, bool manual, bool voided = false, bool journaled = false)
    {
        con().execute(QStringLiteral("INSERT INTO CHECKS (BATCH, ID, \"CHECK\", AMOUNT, \"DATE\", \"MANUAL\", VOID, "
                                     "JOURNALED) VALUES (:B, '  2001', :C, 10, :D, :M, :V, :J)"),
                      {{QStringLiteral("B"), batch},
                       {QStringLiteral("C"), number},
                       {QStringLiteral("D"), QDate::currentDate()},
                       {QStringLiteral("M"), manual},
                       {QStringLiteral("V"), voided},
                       {QStringLiteral("J"), journaled}});
    }

    static bool on(const ap::TfrmAPMain &w, const char *name) { return w.action(QLatin1String(name))->isEnabled(); }

    test::ShopDataset made;
    std::unique_ptr<TdmSys> dm;

private:
    int groups_ = 0;
    QHash<QString, bool> names_;
};

inline QList<int> allMenus()
{
    QList<int> menus;
    for (int i = 1; i < 38; ++i)
        menus << i;
    return menus;
}

// The purge report's column lines, made for a page 131 wide, each as its
// trimmed texts joined by "|".
inline QStringList purgeReportLines(ap::TAPPurgeReport &report)
{
    report.DoReport(200, 131);
    QStringList lines;
    for (int i = 0; i < report.LineCount(); ++i) {
        const TRptLine &l = report.Line(i);
        if (l.kind == TLineType::liColumns) {
            QStringList texts;
            for (const QString &t : l.texts)
                texts << t.trimmed();
            lines << texts.join(QLatin1Char('|'));
        }
    }
    return lines;
}

using test::ScopedRoutines;

} // namespace zarn::aptest

#pragma once
// A dataset made by the dataset command with documents whose critical paths
// the reports and the bulk update read: masters, tasks, jobs, departments
// and stages described as rows.

#include "zarn/base/TblSys.h"
#include "zarn/db/Connection.h"
#include "zarn/test/ShopDataset.h"
#include "zarn/ui/Prompt.h"

#include <QDate>
#include <gtest/gtest.h>
#include <memory>

namespace zarn::oe::test {

inline const QDate today = QDate::currentDate();

struct Stage {
    int id, parent = 0, position = 1, sDays = 10;
    QDate asDate = {}, psDate = {}, peDate = {}, aeDate = {};
    bool complete = false, delayed = false, report = true;
    QString department = QStringLiteral("INSTALL");
    QString nType = QStringLiteral("L");
};

class CPReportTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A document of `type` on master `master`, job `job`, whose current stage is `current`.
    QString addDoc(int n, const std::vector<Stage> &stages, int current, const QString &type = QStringLiteral("O"),
                   const QString &job = QStringLiteral("J1"), int master = 3);
    QVariant scalar(const QString &sql, const db::Params &params = {});
    int raisedNumber(const std::function<void()> &work);

    zarn::test::ShopDataset ds{zarn::test::ShopDataset::Kind::FirstStart};
    db::ConnectionPtr con;
    std::unique_ptr<TdmSys> sys;
    std::unique_ptr<ui::ScopedScriptedPrompter> prompts;
};

} // namespace zarn::oe::test

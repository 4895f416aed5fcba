#pragma once
// A dataset made by the dataset command with orders carrying critical paths
// described as rows of stages.

#include "zarn/base/TblSys.h"
#include "zarn/db/Connection.h"
#include "zarn/test/ShopDataset.h"
#include "zarn/ui/Prompt.h"

#include <QDate>
#include <gtest/gtest.h>
#include <memory>

namespace zarn::orders::test {

struct Stage {
    int id, parent, position, sDays;
    QDate asDate = {}, psDate = {}, peDate = {};
    bool complete = false;
};

class CPTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // An order (type O unless given) with a path of `stages` whose current
    // stage is `current`.
    QString addOrder(int n, const std::vector<Stage> &stages, int current, const QString &type = QStringLiteral("O"));
    QVariant stageValue(const QString &number, int id, const QString &column, const QString &type = QStringLiteral("O"));
    QVariant scalar(const QString &sql, const db::Params &params = {});
    // Marks a date as not worked.
    void nonWorking(const QDate &d);

    zarn::test::ShopDataset ds{zarn::test::ShopDataset::Kind::FirstStart};
    // The test's own day, read as it starts (after its dataset is held): a
    // test run after midnight in a program started before expects the new
    // day, as the code under test does.
    const QDate today = QDate::currentDate();
    QString path;
    db::ConnectionPtr con;
    std::unique_ptr<ui::ScopedScriptedPrompter> prompts;
};

} // namespace zarn::orders::test

#pragma once
// Critical-path templates for the tests and a fixture over an order.

#include "EngineFixture.h"

#include "zarn/db/Query.h"

#include <QVariantMap>

namespace zarn::orders::test {

// A branch of 3 days with leaves of 2 and 4 days.
constexpr int kBranchTemplate = 101;
// A first branch whose ID is 7, then a top-level task.
constexpr int kSeventhTemplate = 102;
// Three top-level tasks of 3, 2 and 1 days.
constexpr int kTasksTemplate = 103;
// A system-event task (the quote accepted) before a task.
constexpr int kSystemEventTemplate = 104;
// A top-level branch without stages.
constexpr int kEmptyBranchTemplate = 105;

// Writes the test templates; the calendar has no non-working days, so that
// working days are calendar days.
void addCPTemplates(db::Connection &con);

class CriticalPathTest : public EngineTest {
protected:
    void SetUp() override;
    // A new order with the template attached through the pick.
    void attach(int templateId);
    // The stage's row, by upper-case column names.
    QVariantMap stage(int id);
    int stageCount();
    // The header's column as stored.
    int storedHeader(const char *field);
    // The stage's actual start `days` before today.
    void startedDaysAgo(int id, int days);
};

} // namespace zarn::orders::test

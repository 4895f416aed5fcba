#pragma once
// A customer of the demo shop with orders, lines, cuts and what hangs off
// them, for the orders-to-invoice conversion and its dialogs.

#include "zarn/base/TblSys.h"
#include "zarn/db/Connection.h"
#include "zarn/test/ShopDataset.h"
#include "zarn/ui/Prompt.h"

#include <gtest/gtest.h>
#include <memory>

namespace zarn::orders::test {

class ConvertTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // An order of the customer with its job, salesperson, notes and totals.
    void addOrder(const QString &number, const QString &jobNo);
    // A line of `qty` at `price`; with cuts of the given quantities, each
    // with a track layout and served by one purchase order when `po` is set.
    void addLine(const QString &number, int recordNo, double qty, double price, const QList<double> &cuts = {},
                 const QString &po = {});
    QVariant value(const QString &sql, const db::Params &params = {});
    int count(const QString &sql, const db::Params &params = {});
    // The number of the message shown last, -1 when none.
    int lastMessage() const;

    zarn::test::ShopDataset ds;
    std::unique_ptr<TdmSys> sys;
    db::ConnectionPtr con;
    std::unique_ptr<ui::ScopedScriptedPrompter> prompts;
    double nextCut = 900001;
};

QString num(const char *number); // right-justified to 8
extern const QString Customer;   // "ZCONV"

} // namespace zarn::orders::test

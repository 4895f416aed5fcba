#pragma once
// The demonstration shop made by the dataset command, for tests of report
// dialogs and their controls, and a one-row parameter table of two dates on
// its connection.

#include "zarn/db/Connection.h"
#include "zarn/db/Query.h"
#include "zarn/test/ShopDataset.h"

#include <gtest/gtest.h>
#include <memory>

namespace zarn::test {

class ReportShop : public ::testing::Test {
protected:
    void SetUp() override { con = db::Connection::open(ds.path()); }

    // Two dates of the shop's one Sys row (PDSTART, PDEND) as a dialog's
    // parameters, live; never posted.
    std::unique_ptr<db::Query> paramTable()
    {
        auto q = std::make_unique<db::Query>(con, QStringLiteral("SELECT PDSTART, PDEND, COMPANY FROM Sys"));
        q->setRequestLive(true);
        q->open();
        return q;
    }

    ShopDataset ds;
    db::ConnectionPtr con;
};

} // namespace zarn::test

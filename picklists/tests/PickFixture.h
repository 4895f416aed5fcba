#pragma once
// A fresh dataset with every declared table and a Sys row, and a way to put
// rows into it.

#include "zarn/db/Connection.h"
#include "zarn/test/TestDataset.h"

#include <QVariantMap>
#include <gtest/gtest.h>

class PickTest : public ::testing::Test {
protected:
    void SetUp() override;
    // One row; column names are bracketed, values bound.
    void insert(const QString &table, const QVariantMap &values);

    zarn::test::TestDataset ds;
    zarn::db::ConnectionPtr con;
};

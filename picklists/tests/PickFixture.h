#pragma once
// A new dataset of the dataset command (its Sys row with two decimals, one
// entity, one location) without its users and periods, and a way to put rows
// into it.

#include "zarn/db/Connection.h"
#include "zarn/test/ShopDataset.h"

#include <QVariantMap>
#include <functional>
#include <gtest/gtest.h>

namespace zarn::picklists {
class TDocPickBase;
}

class PickTest : public ::testing::Test {
protected:
    void SetUp() override;
    // One row; column names are bracketed, values bound.
    void insert(const QString &table, const QVariantMap &values);

    zarn::test::ShopDataset ds{zarn::test::ShopDataset::Kind::FirstStart};
    zarn::db::ConnectionPtr con;
};

// A pick call as the tests drive it: it fills the string it is given.
using PickCallUnderTest = std::function<bool(const zarn::db::ConnectionPtr &, QString &out)>;

// Picks `key` by script and expects `expected`, starting from `startValue`;
// then cancels and expects the variable kept or emptied as the call promises.
void expectPickThenCancel(const zarn::db::ConnectionPtr &con, const PickCallUnderTest &call, const QString &key,
                          const QString &expected, bool keptOnCancel, const QString &startValue);

// Every Order By item opens in both directions with every row, and every Find
// By item, given the text `findText(label)` that matches nothing, lists nothing
// (the fallback would list everything).
void expectEveryChoiceWorks(zarn::picklists::TDocPickBase &form, const std::function<QString(const QString &)> &findText);

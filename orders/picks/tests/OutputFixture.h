#pragma once
// A new dataset of the dataset command (its Sys row with two decimals and
// the default find settings) and the program's system data module on it, a
// logged-on user, and short ways to put items, documents and rights into it.

#include "zarn/base/TblSys.h"
#include "zarn/db/Connection.h"
#include "zarn/test/ShopDataset.h"

#include <QDate>
#include <QVariantMap>
#include <gtest/gtest.h>
#include <memory>

// The text of a PDF file as pdftotext lays it out; its page count.
QString PdfText(const QString &path);
int PdfPages(const QString &path);

class OutputTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // One row; column names are bracketed, values bound.
    void insert(const QString &table, const QVariantMap &values);
    // An item stored right-justified in 15 characters; `extra` adds columns.
    QString item(const QString &code, int type, double onHand, const QVariantMap &extra = {});
    // The user holds common right `menu`.
    void grant(const QString &user, int menu);
    void setSys(const QString &field, const QVariant &value);
    static QString code(const QString &c) { return c.toUpper().rightJustified(15); }

    zarn::test::ShopDataset ds{zarn::test::ShopDataset::Kind::FirstStart};
    zarn::db::ConnectionPtr con;
    std::unique_ptr<zarn::TdmSys> dm;
};

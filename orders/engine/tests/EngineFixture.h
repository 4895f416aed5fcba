#pragma once
// The demo shop made by the dataset command, a few rows of its own that the
// document rules are tested against, the system data module over it and a
// document data module with a headless editor and main window.

#include "zarn/base/TblSys.h"
#include "zarn/orders/NewInv.h"
#include "zarn/test/ShopDataset.h"
#include "zarn/ui/Prompt.h"

#include <gtest/gtest.h>
#include <functional>
#include <memory>

namespace zarn::orders::test {

// The number of the EZarnException `work` raises; 0 when none.
int raised(const std::function<void()> &work);

// Codes of the fixture's rows, as stored (right-justified).
QString item(const char *code);
QString cust(const char *code);
QString vend(const char *code);

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Makes the demo shop, adds the fixture rows and the data modules.
    void makeModules();
    // Writes a system setting of the Sys row.
    void setSys(const QString &field, const QVariant &value);
    void exec(const QString &sql, const db::Params &params = {});
    QVariant scalar(const QString &sql, const db::Params &params = {});

    // A new document for the customer with every required header field,
    // saved, and the editor switched to its kind.
    void newDocument(TDocType kind, const QString &customer = cust("TBUS"), bool save = true);
    // Appends a line of the item with the quantity and posts it; a price is
    // typed when given.
    void addLine(const QString &itemCode, double qty, const QString &typedPrice = {});
    Money headerMoney(const char *field);
    QString number() const;
    // The open document's NUMBER and TYPE as :N and :T, with `more`.
    db::Params doc(db::Params more = {}) const;

    zarn::test::ShopDataset ds;
    QString path;
    std::unique_ptr<TdmSys> sys;
    THeadlessEditor editor;
    THeadlessMainWindow mainWindow;
    std::unique_ptr<TdmNewInv> dm;
    std::unique_ptr<ui::ScopedScriptedPrompter> prompts;
};

// Rows the rules are tested against, on top of the demo shop.
void addFixtureRows(db::Connection &con);

} // namespace zarn::orders::test

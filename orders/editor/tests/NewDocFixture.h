#pragma once
// The demo shop made by the dataset command with a few rows of its own (users
// of two access levels, a business, a private and a credit-hold customer, an
// incomplete order, item classes of main and secondary products), the system
// data module over it and a document data module behind an editor frame
// without a window of its own.

#include "zarn/base/TblSys.h"
#include "zarn/orders/NewInv.h"
#include "zarn/orders/NewInvFrame.h"
#include "zarn/test/ShopDataset.h"
#include "zarn/ui/DataForm.h"
#include "zarn/ui/Prompt.h"

#include <QSet>
#include <gtest/gtest.h>
#include <memory>

namespace zarn::orders::test {

QString cust(const char *code);
QString docNo(const char *code);

// The frame as the pages and the dialog see it.
class TestFrame : public INewInvFrame {
public:
    TestFrame(TdmSys &sys, const QString &userName, bool viewOnly);
    ~TestFrame() override;

    TdmNewInv &DataModule() override { return *dm; }
    TDocType FrameDocType() const override { return editor.docType; }
    bool ViewOnly() const override { return viewOnly; }
    bool DocumentReadOnly() const override { return viewOnly; }
    QString FrameUserName() const override { return mainWindow.userName; }
    QString FrameUserEntity() const override { return {}; }
    QChar FrameAccessLevel() const override { return mainWindow.accessLevel; }
    bool HasRight(int right) const override { return rights.contains(right); }
    bool CanChangeCost() const override { return true; }
    bool CanChangeSalesman() const override { return true; }
    bool CanChangeDate() const override { return true; }
    int TemplateKey() const override { return templateKey; }
    void SetTemplateKey(int key) override { templateKey = key; }
    void SetFrameReloadTree(bool) override {}
    TNewInvPageIndex CurrentPage() const override { return TNewInvPageIndex::Edit; }
    void ShowPage(TNewInvPageIndex) override {}
    void UpdateTabs() override {}
    ui::CommandList &FrameCommands() override { return window.commands(); }
    QAction *FrameAction(const QString &objectName) const override;
    QWidget *FrameWidget() override { return &window; }

    ui::DataForm window;
    THeadlessEditor editor;
    THeadlessMainWindow mainWindow;
    std::unique_ptr<TdmNewInv> dm;
    QSet<int> rights;
    bool viewOnly = false;
    int templateKey = -1;
};

class NewDocTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The frame for a user of NAMES (CLERK level 5, BOSS level 9).
    TestFrame &makeFrame(const QString &userName = QStringLiteral("BOSS"), bool viewOnly = false);
    void exec(const QString &sql, const db::Params &params = {});
    QVariant scalar(const QString &sql, const db::Params &params = {});
    // A saved quote of TBUS with a notes row and lines of the items given
    // (code, description), opened in the frame's data module.
    void openQuote(const QList<QPair<QString, QString>> &lines = {}, bool posted = false);

    zarn::test::ShopDataset ds;
    std::unique_ptr<ui::ScopedScriptedPrompter> prompts;
    std::unique_ptr<TdmSys> sys;
    std::unique_ptr<TestFrame> frame;
};

} // namespace zarn::orders::test

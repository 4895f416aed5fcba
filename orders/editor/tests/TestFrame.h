/*
 * Stands in for the editor around a single page, so that a test can run the page without the rest
 * of the program. The page asks its questions through the INewInvFrame overrides, which answer
 * from public fields that the test sets beforehand. What the page sends back, such as the page
 * shown and the template key, lands in the same fields for the test to read.
 */
#pragma once
// A frame for one page of the editor over a test's data module.

#include "zarn/orders/NewInv.h"
#include "zarn/orders/NewInvFrame.h"
#include "zarn/ui/DataForm.h"

#include <QMap>
#include <QSet>
#include <QWidget>

namespace zarn::orders::test {

class TestFrame : public QWidget, public INewInvFrame {
public:
    // The data module is held by reference only, so it must outlive the frame.
    TestFrame(TdmNewInv &dm, TDocType kind) : kind_(kind), dm_(dm), commands_(this) { resize(900, 600); }

    TDocType kind_;
    bool readOnly = false;
    QSet<int> rights;
    TNewInvPageIndex page = TNewInvPageIndex::Edit;
    int templateKey = -1;

    TdmNewInv &DataModule() override { return dm_; }
    TDocType FrameDocType() const override { return kind_; }
    bool ViewOnly() const override { return readOnly; }
    // Answers from the same switch as ViewOnly, so a test cannot set the two apart.
    bool DocumentReadOnly() const override { return readOnly; }
    QString FrameUserName() const override { return QStringLiteral("ADMIN"); }
    QString FrameUserEntity() const override { return {}; }
    QChar FrameAccessLevel() const override { return QLatin1Char('9'); }
    bool HasRight(int right) const override { return rights.contains(right); }
    // The show rules as the editor derives them: costs from right 3, the
    // rest shown unless a test says otherwise.
    QMap<TNewInvShow, bool> shows;
    bool FrameShows(TNewInvShow what) const override
    {
        // An entry in shows wins over the right. With no entry, rights holding 3 shows CostViews
        // and an empty set hides it, while the other values come out true.
        return shows.value(what, what == TNewInvShow::CostViews ? rights.contains(3) : true);
    }
    bool CanChangeCost() const override { return true; }
    bool CanChangeSalesman() const override { return true; }
    bool CanChangeDate() const override { return true; }
    int TemplateKey() const override { return templateKey; }
    void SetTemplateKey(int key) override { templateKey = key; }
    void SetFrameReloadTree(bool) override {}
    TNewInvPageIndex CurrentPage() const override { return page; }
    void ShowPage(TNewInvPageIndex p) override { page = p; }
    void UpdateTabs() override {}
    ui::CommandList &FrameCommands() override { return commands_; }
    QAction *FrameAction(const QString &objectName) const override { return commands_.find(objectName); }
    QWidget *FrameWidget() override { return this; }

private:
    TdmNewInv &dm_;
    ui::CommandList commands_;
};

} // namespace zarn::orders::test

#pragma once
// The Critical Path page of the document editor (orders only): the order's
// stages as a tree with a picture for the state of each, the selected
// stage's details and dates, and the completion of the current stage, which
// plans the following stages again and starts the next one.

#include "zarn/orders/NewInvFrame.h"

#include <QHash>
#include <QIcon>
#include <QList>

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace zarn::ui {
class DBEdit;
}

namespace zarn::orders {

class TNewInvCriticalPathPage : public TNewInvPage {
    Q_OBJECT
public:
    explicit TNewInvCriticalPathPage(INewInvFrame &frame, QWidget *parent = nullptr);
    ~TNewInvCriticalPathPage() override;

    void PageEntered() override;
    void PageLeaving() override;
    void PostPending() override;

    // The tree as the data module relabels it.
    QString CPTitle() const { return FCPTemplateDesc; }
    void SetCPRootText(const QString &text);
    void SetCPNodeText(int stageID, const QString &text);

    // Reads the tree again from the stages; selects the current stage.
    void LoadTree();
    // Frees the tree.
    void ClearTree();
    // Selects the stage's node (0 the root) and shows it.
    void SelectStage(int stageID);
    // The stage of the selected node; -1 without one.
    int SelectedStage() const;
    // The node of a stage; null when the tree has none.
    QTreeWidgetItem *StageNode(int stageID) const { return FCPNodes.value(stageID); }
    int NodePicture(int stageID) const;
    // The pictures of the tree, in their order.
    static const QList<QIcon> &Pictures();

    QTreeWidget *tvCP;
    QGroupBox *gbDetails, *gbDates, *gbLegend;
    QCheckBox *ckbCPComplete;
    QPushButton *bbnViewDelay;
    ui::DBEdit *dbeDescript, *dbeSSDate, *dbeSEDate, *dbeSDays, *dbeASDate, *dbeAEDate, *dbeADays, *dbePSDate,
        *dbePEDate, *dbeUserNote;
    QString FCPTemplateDesc;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void offerPath();
    void completeQuoteEvent();
    void tvCPClick();
    void completeClicked(bool ticked);
    void viewDelay();
    void setPicture(QTreeWidgetItem *node, int picture);
    void selectNode(QTreeWidgetItem *node);
    QString docNumber() const;
    QString docType() const;

    // stage ID -> node; 0 is the root. Each node carries its stage ID,
    // parent ID, kind (0 root, 1 branch, 2 task) and system event.
    QHash<int, QTreeWidgetItem *> FCPNodes;
    QTreeWidgetItem *FCPNode = nullptr;
};

} // namespace zarn::orders

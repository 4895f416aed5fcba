#pragma once
// "Import Skivra File Wizard": six stages in one window (the file, the
// customer found or to be made, the new customer, the item mapping, the
// pricing, the summary), Next and Prev between them, and the quote built on
// Next from the summary. A stage entered with Next is built afresh; one
// entered with Prev is restored from what was kept when it was left.

#include "zarn/cm/SkivraQuote.h"

#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>

class QAction;
class QPushButton;
class QVBoxLayout;

namespace zarn {
class TdmSys;
}

namespace zarn::cm {

// What the wizard reads of the program's main window.
struct SkivraContext {
    QString userName;
    QString userEntity;
    std::function<bool()> useMargins; // "Use &Margins for Cost+ Pricing" checked
    std::function<bool()> editorOpen; // a document editor is open
};

class TfrmSkivraFrameBase : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;
    virtual void FocusFirstControl() = 0;
    // May raise; the host shows the message and stays.
    virtual bool ValidateBeforeNext() { return true; }
    virtual bool CanGoNext() { return false; }
    virtual bool CanGoBack() { return true; }
    virtual bool CanPick() { return false; }
    virtual void DoPick() {}
    virtual int Stage() const = 0;

signals:
    // The stage's state changed: the host re-decides its commands and size.
    void changed();
};

class TfrmSkivraImport : public QWidget {
    Q_OBJECT
public:
    TfrmSkivraImport(TdmSys &sys, SkivraContext context, QWidget *parent = nullptr);
    ~TfrmSkivraImport() override;

    TfrmSkivraFrameBase *currentFrame() const { return frame_; }
    int currentStage() const;

    void actNextExecute();
    void actPrevExecute();
    void actPickExecute();
    void updateActions();

    const SkivraQuoteInput &kept() const { return kept_; }

protected:
    // A double-click on a pickable control picks, as the Pick button does.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    TfrmSkivraFrameBase *makeStage(int stage, bool restore);
    void place(TfrmSkivraFrameBase *frame);
    void leave(bool forward);

    TdmSys &sys_;
    SkivraContext ctx_;
    QString fileName_;
    int findBy_ = 0;
    bool threeKept_ = false, fourKept_ = false, fiveKept_ = false;
    SkivraQuoteInput kept_;
    QPointer<TfrmSkivraFrameBase> frame_;
    QWidget *pnlForm_ = nullptr;
    QVBoxLayout *formLayout_ = nullptr;
    QAction *actNext_ = nullptr, *actPrev_ = nullptr, *actPick_ = nullptr, *actCancel_ = nullptr;
    QPushButton *bbnNext_ = nullptr, *bbnPrev_ = nullptr, *bbnPick_ = nullptr, *bbnCancel_ = nullptr;
};

} // namespace zarn::cm

#pragma once
// The track layout designer of one cut and its two dialogs: "New " (drawing
// size, scale and cut length of a new layout) and "Layout Templates." (a
// ready-made shape whose lengths are asked one letter at a time). The
// designer draws a new layout to scale and stores it with OK as a `tracks`
// row (PNG picture, SIZES text, LENGTH); a stored layout is only shown.
// The editor reaches the designer through ExecuteTrackDesigner of
// EditorDialogs.h once InstallTrackDesigner has run.

#include "zarn/db/Connection.h"
#include "zarn/orders/TrackLayout.h"
#include "zarn/ui/ScriptableInput.h"

#include <QDialog>
#include <QImage>
#include <QSpinBox>
#include <memory>

class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QScrollArea;
class QStatusBar;

namespace zarn::orders {

// Shows the designer for the cut (nothing when "New " is cancelled).
void ShowTrackDesigner(const QString &docNumber, const QString &docType, int cutID);
// Makes ExecuteTrackDesigner answer through the designer.
void InstallTrackDesigner();
// "New ": on OK fills the settings and answers true.
bool ExecuteNewTrack(TNewTrackSettings &settings);
// "Layout Templates.": on OK the caller's (empty) list holds the steps of the
// chosen shape and the answer is true; after Cancel it is empty.
bool ExecuteTrackTemplates(QList<TTrackStep> &steps, int availLength);

// An up-down: the arrows of a spin box, writing its value into a buddy edit.
class TUpDown : public QSpinBox {
    Q_OBJECT
public:
    TUpDown(QLineEdit *buddy, int min, int max, QWidget *parent);
    // Takes the buddy's text as the value when it is a whole number.
    void followBuddy();

private:
    QLineEdit *buddy_;
};

class TfrmNewTrack : public QDialog, public ui::ScriptableInput {
    Q_OBJECT
public:
    explicit TfrmNewTrack(QWidget *parent = nullptr);
    void CheckInput();
    TNewTrackSettings Settings() const { return settings_; }
    // OK only while enabled; it keeps the values.
    void accept() override;
    // A script's text is the length.
    void enterText(const QString &text) override;

    QGroupBox *rgScale;
    QButtonGroup *scaleButtons;
    QLineEdit *edLength, *edWidth, *edHeight;
    QLabel *lbWidth, *lbHeight;
    QCheckBox *ckbCustom;
    QPushButton *bbnOK, *bbnCancel, *bbnHelp;

protected:
    void closeEvent(QCloseEvent *e) override;

private:
    void ckbCustomClick();
    TNewTrackSettings settings_;
    bool closing_ = false;
};

class TTrackPaintBox;

class TfrmTrackDesigner : public QDialog, public ui::ScriptableInput {
    Q_OBJECT
public:
    // Null when "New " was cancelled; EZarnException 6006 (351) for a
    // missing cut.
    static std::unique_ptr<TfrmTrackDesigner> Create(db::ConnectionPtr con, const QString &docNumber,
                                                     const QString &docType, int cutID, QWidget *parent = nullptr);
    ~TfrmTrackDesigner() override;

    void RedrawLayout();
    void pbTrackMouseMove(QPoint at);
    void pbTrackClick();
    void bbnNewClick();
    void ReCalcDisplay();
    void bbnAcceptClick();
    void bbnTemplateClick();
    void bbnSetInterClick();
    void bbnAdjustClick();
    void bbnSaveAdjustClick();
    void moveBy(int dx, int dy);
    void sizeBy(int dw, int dh);
    // OK: stores a new layout, then closes; nothing while OK is disabled.
    void accept() override;
    // A script's text is the length of the segment being entered, or the
    // length and the turn ("300 90").
    void enterText(const QString &text) override;

    const TTrackLayout &Layout() const { return layout_; }
    bool IsNew() const { return isNew_; }
    const QImage &Drawing() const { return buffer_; }

    QLabel *lbDesc, *lbLength, *lbAvail;
    QPlainTextEdit *mmSizes;
    QGroupBox *gbTrack;
    QScrollArea *scDraw;
    QWidget *pbTrack;
    QLabel *dbIM;
    QWidget *xpAddTrack;
    QLineEdit *edLength, *lbAngleDSP, *edAngle, *edLenStep, *edAngleStep;
    TUpDown *udLength, *udAngle, *udLenStep, *udAngleStep;
    QPushButton *bbnAccept;
    QWidget *xpAdjustLayout;
    QAbstractButton *sbPositionPX, *sbPositionNX, *sbPositionPY, *sbPositionNY;
    QAbstractButton *sbSizePW, *sbSizeMW, *sbSizePH, *sbSizeMH;
    QPushButton *bbnSaveAdjust;
    QStatusBar *sbMain;
    QLabel *panelX, *panelY, *panelScale, *panelPrompt;
    QPushButton *bbnOK, *bbnCancel, *bbnHelp, *bbnNew, *bbnSetInter, *bbnTemplate, *bbnAdjust;

protected:
    void closeEvent(QCloseEvent *e) override;

private:
    TfrmTrackDesigner(db::ConnectionPtr con, const QString &docNumber, const QString &docType, int cutID,
                      QWidget *parent);
    void build();
    bool openLayout();
    void showLengths(double remaining);
    void makeBuffer(int width, int height);
    void updateSizeButtons();

    db::ConnectionPtr con_;
    QString docNumber_, docType_;
    int cutID_;
    QString qtyFormat_;
    TTrackLayout layout_;
    std::optional<TTrackLayout::TPending> pending_;
    QImage buffer_;
    QPoint pointer_;
    bool isNew_ = true;
    bool waitingStart_ = false;
    bool placingInterior_ = false;
    bool closing_ = false;
    TTrackPaintBox *paintBox_ = nullptr;
};

class TTemplatePicture;

class TfrmTrackTemplates : public QDialog, public ui::ScriptableInput {
    Q_OBJECT
public:
    explicit TfrmTrackTemplates(int availLength, QWidget *parent = nullptr);
    void TrackClick(int tag);
    void bbnNextClick();
    void edLengthChange();
    void bbnSaveClick();
    void accept() override;
    void reject() override;
    // A script's text is typed into the length.
    void enterText(const QString &text) override;

    TTrackTemplateCalc Calc;
    int Chosen() const { return chosen_; }

    QWidget *pnlStageOne, *pnlStageTwo;
    QList<QAbstractButton *> imTrack;
    QLabel *lbType, *lbAvail, *lbRemaining, *lbLength, *lbStep;
    QWidget *pbPaint;
    QLineEdit *edLength, *edStep;
    TUpDown *udLength, *udStep;
    QPushButton *bbnSave, *bbnNext, *bbnOK, *bbnHelp, *bbnCancel;

protected:
    void closeEvent(QCloseEvent *e) override;

private:
    void showEntry();
    QList<QWidget *> entryControls() const;
    int chosen_ = 0;
    bool closing_ = false;
};

} // namespace zarn::orders

/*
 * Lets the user draw a track for one cut of a document, segment by segment, and stores it on OK. A
 * layout already stored is only shown as a picture; otherwise the size dialog runs first and an
 * empty drawing opens. From there one mode follows another: a click places the start, segments are
 * typed or taken from a template until the layout is complete, and a last click places the
 * interior mark and frees OK. The geometry is in layout_, its painted picture in buffer_, and the
 * segment being typed in pending_, which is drawn as a preview until it is accepted.
 */
#include "zarn/orders/TrackDesigner.h"

#include "../pricing/PricingSupport.h"
#include "TrackForms.h"
#include "zarn/common/Messages.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/Query.h"
#include "zarn/db/Transaction.h"
#include "zarn/orders/EditorDialogs.h"
#include "zarn/orders/OutputSettings.h"
#include "zarn/ui/Prompt.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QStatusBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace zarn::orders {

namespace {

// Digits and "." only, as the length and size edits take them.
void digitsOnly(QLineEdit *e)
{
    // This limits the characters, not the value: an empty text or "1.2.3" passes too, so the
    // number still has to be checked where it is used.
    e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.]*")), e));
}


QToolButton *arrow(const QString &text, const char *name, QWidget *parent)
{
    auto *b = new QToolButton(parent);
    b->setText(text);
    b->setObjectName(QLatin1String(name));
    return b;
}

// TRCK_INTER: the interior mark under a small cross; its tip is the point.
QCursor interiorCursor()
{
    QPixmap pm(32, 32);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.drawImage(0, 0, TrackInteriorMark());
    p.setPen(Qt::black);
    p.drawLine(12, 4, 20, 4);
    p.drawLine(16, 0, 16, 8);
    // The painter has to let go of the pixmap before the cursor copies it.
    p.end();
    // The hot spot is the top left corner, and the paint box draws the mark with its top left
    // corner at the stored point, so the mark lands exactly where the cursor showed it.
    return QCursor(pm, 0, 0);
}

} // namespace

QPushButton *TrackButton(int message, const char *name, QWidget *parent)
{
    auto *b = new QPushButton(LoadZarnResString(message), parent);
    b->setObjectName(QLatin1String(name));
    // Buttons in a QDialog are auto-default otherwise, and Enter in an edit would press one of
    // them; here the edits handle Enter themselves.
    b->setAutoDefault(false);
    return b;
}

// ---- up-down ------------------------------------------------------------------------

TUpDown::TUpDown(QLineEdit *buddy, int min, int max, QWidget *parent) : QSpinBox(parent), buddy_(buddy)
{
    // The range is set before valueChanged is connected. With a range from 1 the spin box moves
    // from 0 to 1 here, and that must not overwrite the "10" already in a step edit.
    setRange(min, max);
    setButtonSymbols(QAbstractSpinBox::UpDownArrows);
    setFixedWidth(18);
    setFocusPolicy(Qt::NoFocus);
    followBuddy();
    connect(this, &QSpinBox::valueChanged, this, [this](int v) {
        // An arrow click writes the number into the edit. A text that already says the same, apart
        // from outer spaces, stays as it was typed.
        if (buddy_->text().trimmed() != QString::number(v))
            buddy_->setText(QString::number(v));
    });
    connect(buddy_, &QLineEdit::textChanged, this, [this] { followBuddy(); });
}

// Takes the edit's text as the spin box's value, so the next arrow click goes on from what was
// typed. Text that is no whole number or is out of range is ignored: with a range of -180 to 180,
// "200" leaves the former value in place. Signals are blocked so that the value is not written
// back into the edit during typing.
void TUpDown::followBuddy()
{
    if (const auto v = TrackWholeNumber(buddy_->text()); v && *v >= minimum() && *v <= maximum()) {
        const QSignalBlocker quiet(this);
        setValue(*v);
    }
}

// ---- the drawing area ------------------------------------------------------------------

class TTrackPaintBox : public QWidget {
public:
    // Passes moves and clicks on to the form, which alone knows what a click means at the moment;
    // the widget keeps nothing but the pointer position.
    explicit TTrackPaintBox(TfrmTrackDesigner &form, QWidget *parent) : QWidget(parent), form_(form)
    {
        setObjectName(QStringLiteral("pbTrack"));
        setCursor(Qt::CrossCursor);
        setMouseTracking(true);
        setFocusPolicy(Qt::StrongFocus);
        // Qt no longer clears the background before painting, so the picture must cover the whole
        // widget; makeBuffer gives both the same size.
        setAttribute(Qt::WA_OpaquePaintEvent);
        // From the keyboard (and scripts): the arrows move the pointer, the
        // action clicks where it is.
        auto *click = new QAction(QStringLiteral("Click"), this);
        click->setObjectName(QStringLiteral("actTrackClick"));
        click->setShortcut(QKeySequence(Qt::Key_Space));
        // Space clicks only while the drawing has the focus and keeps its usual meaning in the
        // edits and on the buttons.
        click->setShortcutContext(Qt::WidgetShortcut);
        addAction(click);
        connect(click, &QAction::triggered, this, [this] { form_.pbTrackClick(); });
    }

    // Last position in widget pixels, set by the form; the arrow keys step on from here.
    QPoint pointer;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.drawImage(0, 0, form_.Drawing());
        if (form_.Layout().InteriorPlaced)
            p.drawImage(form_.Layout().Interior, TrackInteriorMark());
    }
    void mouseMoveEvent(QMouseEvent *e) override { form_.pbTrackMouseMove(e->position().toPoint()); }
    void mouseReleaseEvent(QMouseEvent *e) override
    {
        if (e->button() != Qt::LeftButton)
            return;
        // pbTrackClick takes no position and uses the last one recorded, so the release point has
        // to be recorded first.
        form_.pbTrackMouseMove(e->position().toPoint());
        form_.pbTrackClick();
    }
    void keyPressEvent(QKeyEvent *e) override
    {
        const QMap<int, QPoint> steps{{Qt::Key_Left, {-1, 0}}, {Qt::Key_Right, {1, 0}}, {Qt::Key_Up, {0, -1}},
                                      {Qt::Key_Down, {0, 1}}};
        // The base class ignores the other keys, which lets them travel on to the dialog.
        if (!steps.contains(e->key()))
            return QWidget::keyPressEvent(e);
        form_.pbTrackMouseMove(pointer + steps.value(e->key()));
    }

private:
    TfrmTrackDesigner &form_;
};

// ---- "New " -------------------------------------------------------------------------------

TfrmNewTrack::TfrmNewTrack(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmNewTrack"));
    setWindowTitle(QStringLiteral("New "));
    auto *main = new QHBoxLayout(this);
    auto *left = new QVBoxLayout;
    main->addLayout(left);

    rgScale = new QGroupBox(QStringLiteral("Scale"), this);
    rgScale->setObjectName(QStringLiteral("rgScale"));
    scaleButtons = new QButtonGroup(this);
    auto *sl = new QVBoxLayout(rgScale);
    // The button id is the scale index that Settings() returns, so captions 5316 to 5319 must stay
    // in the order of the indexes 0 to 3.
    for (int i = 0; i < 4; ++i) {
        auto *rb = new QRadioButton(LoadZarnResString(5316 + i), rgScale);
        rb->setObjectName(QStringLiteral("rbScale%1").arg(i));
        scaleButtons->addButton(rb, i);
        sl->addWidget(rb);
    }
    scaleButtons->button(0)->setChecked(true);
    left->addWidget(rgScale);

    auto *gbLength = new QGroupBox(QStringLiteral("Length (mm)"), this);
    auto *ll = new QFormLayout(gbLength);
    edLength = new QLineEdit(gbLength);
    edLength->setObjectName(QStringLiteral("edLength"));
    ll->addRow(QStringLiteral("Length :"), edLength);
    left->addWidget(gbLength);

    auto *gbSize = new QGroupBox(QStringLiteral("Size (px)"), this);
    auto *gl = new QGridLayout(gbSize);
    lbWidth = new QLabel(QStringLiteral("Width :"), gbSize);
    lbHeight = new QLabel(QStringLiteral("Height :"), gbSize);
    edWidth = new QLineEdit(QStringLiteral("125"), gbSize);
    edWidth->setObjectName(QStringLiteral("edWidth"));
    edHeight = new QLineEdit(QStringLiteral("125"), gbSize);
    edHeight->setObjectName(QStringLiteral("edHeight"));
    ckbCustom = new QCheckBox(QStringLiteral("Custom :"), gbSize);
    ckbCustom->setObjectName(QStringLiteral("ckbCustom"));
    gl->addWidget(ckbCustom, 0, 0, 1, 2);
    gl->addWidget(lbWidth, 1, 0);
    gl->addWidget(edWidth, 1, 1);
    gl->addWidget(lbHeight, 2, 0);
    gl->addWidget(edHeight, 2, 1);
    left->addWidget(gbSize);
    // The disabled edits still hold 125 by 125, and CheckInput and accept read them in either
    // state, so the standard size needs no case of its own.
    for (QWidget *w : {static_cast<QWidget *>(lbWidth), static_cast<QWidget *>(lbHeight),
                       static_cast<QWidget *>(edWidth), static_cast<QWidget *>(edHeight)})
        w->setEnabled(false);

    auto *buttons = new QVBoxLayout;
    bbnOK = TrackButton(2000, "bbnOK", this);
    bbnCancel = TrackButton(2001, "bbnCancel", this);
    bbnHelp = TrackButton(2003, "bbnHelp", this);
    buttons->addWidget(bbnOK);
    buttons->addWidget(bbnCancel);
    buttons->addWidget(bbnHelp);
    buttons->addStretch();
    main->addLayout(buttons);
    // The length is still empty; the first change of any of the three edits runs CheckInput, which
    // decides from then on.
    bbnOK->setEnabled(false);
    bbnOK->setDefault(false);
    bbnOK->setAutoDefault(false);

    for (QLineEdit *e : {edLength, edWidth, edHeight}) {
        digitsOnly(e);
        connect(e, &QLineEdit::textChanged, this, [this] { CheckInput(); });
        // Enter moves on to the next control.
        connect(e, &QLineEdit::returnPressed, this, [this] { focusNextChild(); });
    }
    connect(ckbCustom, &QCheckBox::clicked, this, [this] { ckbCustomClick(); });
    connect(bbnOK, &QPushButton::clicked, this, &TfrmNewTrack::accept);
    connect(bbnCancel, &QPushButton::clicked, this, [this] {
        // Set before reject, as Qt may send the close event from within it and closeEvent refuses
        // while the flag is clear.
        closing_ = true;
        reject();
    });
    adjustSize();
}

// Both ticking and unticking put 125 back, so a size typed under Custom is dropped when the box is
// unticked.
void TfrmNewTrack::ckbCustomClick()
{
    const bool on = ckbCustom->isChecked();
    for (QWidget *w : {static_cast<QWidget *>(lbWidth), static_cast<QWidget *>(lbHeight),
                       static_cast<QWidget *>(edWidth), static_cast<QWidget *>(edHeight)})
        w->setEnabled(on);
    edWidth->setText(QStringLiteral("125"));
    edHeight->setText(QStringLiteral("125"));
}

void TfrmNewTrack::CheckInput()
{
    bbnOK->setEnabled(TrackSettingsValid(edWidth->text(), edHeight->text(), edLength->text()));
}

// Checks the input again, because this slot can be reached without the button; with bad input the
// dialog simply stays open.
void TfrmNewTrack::accept()
{
    CheckInput();
    if (!bbnOK->isEnabled())
        return;
    settings_.Width = edWidth->text().trimmed().toInt();
    settings_.Height = edHeight->text().trimmed().toInt();
    settings_.Length = edLength->text().trimmed().toInt();
    // checkedId is -1 when no button is checked, which becomes scale 0.
    settings_.Scale = qMax(0, scaleButtons->checkedId());
    closing_ = true;
    QDialog::accept();
}

void TfrmNewTrack::enterText(const QString &text)
{
    edLength->setText(text.trimmed());
}

void TfrmNewTrack::closeEvent(QCloseEvent *e)
{
    // Only OK and Cancel close it.
    if (!closing_)
        e->ignore();
}

// The caller's settings change only on OK and keep their values on Cancel. A positive Length on
// entry is filled in, and as that changes the text it runs CheckInput and can free OK before the
// user types anything.
bool ExecuteNewTrack(TNewTrackSettings &settings)
{
    TfrmNewTrack form;
    if (settings.Length > 0)
        form.edLength->setText(QString::number(settings.Length));
    if (ui::prompter().runModal(form) != QDialog::Accepted)
        return false;
    settings = form.Settings();
    return true;
}

// ---- the designer ---------------------------------------------------------------------------

TfrmTrackDesigner::TfrmTrackDesigner(db::ConnectionPtr con, const QString &docNumber, const QString &docType,
                                     int cutID, QWidget *parent)
    : QDialog(parent), con_(std::move(con)), docNumber_(docNumber), docType_(docType), cutID_(cutID)
{
    setObjectName(QStringLiteral("frmTrackDesigner"));
    qtyFormat_ = TOutputSettings::Read(*con_).QtyFormat;
    build();
}

TfrmTrackDesigner::~TfrmTrackDesigner() = default;

// Null means that the user cancelled the size dialog; a cut without a row throws instead. The
// opening is kept out of the constructor because it may end without a window to show, which a
// constructor has no return value to report.
std::unique_ptr<TfrmTrackDesigner> TfrmTrackDesigner::Create(db::ConnectionPtr con, const QString &docNumber,
                                                             const QString &docType, int cutID, QWidget *parent)
{
    std::unique_ptr<TfrmTrackDesigner> form(new TfrmTrackDesigner(std::move(con), docNumber, docType, cutID, parent));
    if (!form->openLayout())
        return nullptr;
    return form;
}

// Builds the controls for a stored and for a new layout alike; openLayout and the buttons then
// show the ones that apply. The form's own handlers are connected at the end, so the starting
// texts set on the way cause no recalculation.
void TfrmTrackDesigner::build()
{
    auto *main = new QVBoxLayout(this);
    auto *body = new QHBoxLayout;
    main->addLayout(body);
    auto *left = new QVBoxLayout;
    body->addLayout(left, 1);

    auto *info = new QGridLayout;
    lbDesc = new QLabel(this);
    lbDesc->setObjectName(QStringLiteral("lbDesc"));
    lbLength = new QLabel(this);
    lbLength->setObjectName(QStringLiteral("lbLength"));
    lbAvail = new QLabel(this);
    lbAvail->setObjectName(QStringLiteral("lbAvail"));
    info->addWidget(new QLabel(QStringLiteral("Cut Desc :"), this), 0, 0);
    info->addWidget(lbDesc, 0, 1);
    info->addWidget(new QLabel(QStringLiteral("Cut Length :"), this), 1, 0);
    info->addWidget(lbLength, 1, 1);
    info->addWidget(new QLabel(QStringLiteral("Remaining :"), this), 2, 0);
    info->addWidget(lbAvail, 2, 1);
    info->setColumnStretch(1, 1);
    left->addLayout(info);

    auto *gbSizes = new QGroupBox(QStringLiteral("Dimensions"), this);
    auto *zl = new QVBoxLayout(gbSizes);
    mmSizes = new QPlainTextEdit(gbSizes);
    mmSizes->setObjectName(QStringLiteral("mmSizes"));
    mmSizes->setReadOnly(true);
    mmSizes->setMaximumHeight(90);
    zl->addWidget(mmSizes);
    left->addWidget(gbSizes);

    gbTrack = new QGroupBox(QStringLiteral("Layout"), this);
    gbTrack->setObjectName(QStringLiteral("gbTrack"));
    auto *tl = new QVBoxLayout(gbTrack);

    // Segment entry.
    xpAddTrack = new QWidget(gbTrack);
    xpAddTrack->setObjectName(QStringLiteral("xpAddTrack"));
    auto *al = new QGridLayout(xpAddTrack);
    al->setContentsMargins(0, 0, 0, 0);
    edLength = new QLineEdit(xpAddTrack);
    edLength->setObjectName(QStringLiteral("edLength"));
    digitsOnly(edLength);
    // For a new drawing openLayout replaces this maximum with one that fits the size and scale
    // chosen.
    udLength = new TUpDown(edLength, 0, 100000, xpAddTrack);
    udLength->setObjectName(QStringLiteral("udLength"));
    udLength->setSingleStep(10);
    lbAngleDSP = new QLineEdit(xpAddTrack);
    lbAngleDSP->setObjectName(QStringLiteral("lbAngleDSP"));
    lbAngleDSP->setEnabled(false);
    // The turn is kept in this hidden edit and changed by udAngle. The disabled lbAngleDSP beside
    // the arrows shows TrackInsideAngle of it, so the number the user reads is not the one that is
    // stored and passed to layout_.
    edAngle = new QLineEdit(QStringLiteral("0"), xpAddTrack);
    edAngle->setObjectName(QStringLiteral("edAngle"));
    edAngle->hide();
    udAngle = new TUpDown(edAngle, -180, 180, xpAddTrack);
    udAngle->setObjectName(QStringLiteral("udAngle"));
    udAngle->setSingleStep(5);
    edLenStep = new QLineEdit(QStringLiteral("10"), xpAddTrack);
    edLenStep->setObjectName(QStringLiteral("edLenStep"));
    udLenStep = new TUpDown(edLenStep, 1, 10000, xpAddTrack);
    edAngleStep = new QLineEdit(QStringLiteral("5"), xpAddTrack);
    edAngleStep->setObjectName(QStringLiteral("edAngleStep"));
    udAngleStep = new TUpDown(edAngleStep, 1, 45, xpAddTrack);
    // The step edits change only through their arrows.
    for (QLineEdit *e : {edLenStep, edAngleStep})
        e->setReadOnly(true);
    bbnAccept = TrackButton(2043, "bbnAccept", xpAddTrack);
    al->addWidget(new QLabel(QStringLiteral("Length (mm) :"), xpAddTrack), 0, 0);
    al->addWidget(edLength, 0, 1);
    al->addWidget(udLength, 0, 2);
    al->addWidget(new QLabel(QStringLiteral("Step :"), xpAddTrack), 0, 3);
    al->addWidget(edLenStep, 0, 4);
    al->addWidget(udLenStep, 0, 5);
    al->addWidget(new QLabel(QStringLiteral("Angle :"), xpAddTrack), 1, 0);
    al->addWidget(lbAngleDSP, 1, 1);
    al->addWidget(udAngle, 1, 2);
    al->addWidget(new QLabel(QStringLiteral("Step :"), xpAddTrack), 1, 3);
    al->addWidget(edAngleStep, 1, 4);
    al->addWidget(udAngleStep, 1, 5);
    al->addWidget(bbnAccept, 0, 6, 2, 1);
    tl->addWidget(xpAddTrack);
    // Whether this panel is hidden is also the form's test for a segment being entered:
    // ReCalcDisplay, RedrawLayout and enterText ask isVisibleTo(this), which answers for the panel
    // even while the dialog itself is not on screen.
    xpAddTrack->hide();

    // Adjustment.
    xpAdjustLayout = new QWidget(gbTrack);
    xpAdjustLayout->setObjectName(QStringLiteral("xpAdjustLayout"));
    auto *jl = new QGridLayout(xpAdjustLayout);
    jl->setContentsMargins(0, 0, 0, 0);
    sbPositionPX = arrow(QStringLiteral("\u2192"), "sbPositionPX", xpAdjustLayout);
    sbPositionNX = arrow(QStringLiteral("\u2190"), "sbPositionNX", xpAdjustLayout);
    sbPositionPY = arrow(QStringLiteral("\u2193"), "sbPositionPY", xpAdjustLayout);
    sbPositionNY = arrow(QStringLiteral("\u2191"), "sbPositionNY", xpAdjustLayout);
    sbSizePW = arrow(QStringLiteral("W+"), "sbSizePW", xpAdjustLayout);
    sbSizeMW = arrow(QStringLiteral("W-"), "sbSizeMW", xpAdjustLayout);
    sbSizePH = arrow(QStringLiteral("H+"), "sbSizePH", xpAdjustLayout);
    sbSizeMH = arrow(QStringLiteral("H-"), "sbSizeMH", xpAdjustLayout);
    bbnSaveAdjust = TrackButton(2043, "bbnSaveAdjust", xpAdjustLayout);
    jl->addWidget(new QLabel(QStringLiteral("Position :"), xpAdjustLayout), 0, 0);
    jl->addWidget(sbPositionNX, 0, 1);
    jl->addWidget(sbPositionPX, 0, 2);
    jl->addWidget(sbPositionNY, 0, 3);
    jl->addWidget(sbPositionPY, 0, 4);
    jl->addWidget(new QLabel(QStringLiteral("Size :"), xpAdjustLayout), 1, 0);
    jl->addWidget(sbSizeMW, 1, 1);
    jl->addWidget(sbSizePW, 1, 2);
    jl->addWidget(sbSizeMH, 1, 3);
    jl->addWidget(sbSizePH, 1, 4);
    jl->addWidget(bbnSaveAdjust, 0, 5, 2, 1);
    tl->addWidget(xpAdjustLayout);
    xpAdjustLayout->hide();

    scDraw = new QScrollArea(gbTrack);
    scDraw->setObjectName(QStringLiteral("scDraw"));
    auto *holder = new QWidget(scDraw);
    auto *hl = new QVBoxLayout(holder);
    paintBox_ = new TTrackPaintBox(*this, holder);
    // The same widget under two pointers: paintBox_ gives access to its pointer field, pbTrack
    // serves for everything else.
    pbTrack = paintBox_;
    dbIM = new QLabel(holder);
    dbIM->setObjectName(QStringLiteral("dbIM"));
    hl->addWidget(pbTrack);
    hl->addWidget(dbIM);
    hl->addStretch();
    scDraw->setWidget(holder);
    scDraw->setWidgetResizable(true);
    scDraw->setMinimumSize(280, 280);
    tl->addWidget(scDraw, 1);
    left->addWidget(gbTrack, 1);

    auto *buttons = new QVBoxLayout;
    bbnOK = TrackButton(2000, "bbnOK", this);
    bbnCancel = TrackButton(2001, "bbnCancel", this);
    bbnHelp = TrackButton(2003, "bbnHelp", this);
    bbnNew = TrackButton(2119, "bbnNew", this);
    bbnSetInter = TrackButton(2121, "bbnSetInter", this);
    bbnTemplate = TrackButton(2120, "bbnTemplate", this);
    bbnAdjust = TrackButton(2122, "bbnAdjust", this);
    for (QPushButton *b : {bbnOK, bbnCancel, bbnHelp, bbnNew, bbnSetInter, bbnTemplate, bbnAdjust}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    // These are freed in stages: a stored layout frees OK at once; in a new one the start click
    // frees New, Template and Adjust, the completing segment frees bbnSetInter, and the interior
    // click frees OK.
    for (QPushButton *b : {bbnOK, bbnNew, bbnSetInter, bbnTemplate, bbnAdjust})
        b->setEnabled(false);
    buttons->addStretch();
    body->addLayout(buttons);

    sbMain = new QStatusBar(this);
    sbMain->setSizeGripEnabled(false);
    panelX = new QLabel(QStringLiteral("X :"), sbMain);
    panelY = new QLabel(QStringLiteral("Y :"), sbMain);
    panelScale = new QLabel(sbMain);
    panelPrompt = new QLabel(sbMain);
    panelPrompt->setObjectName(QStringLiteral("panelPrompt"));
    for (QLabel *l : {panelX, panelY, panelScale})
        sbMain->addWidget(l, 0);
    sbMain->addWidget(panelPrompt, 1);
    main->addWidget(sbMain);

    connect(edLength, &QLineEdit::textChanged, this, [this] { ReCalcDisplay(); });
    connect(edAngle, &QLineEdit::textChanged, this, [this] { ReCalcDisplay(); });
    // Enter does what Accept does, and only while ReCalcDisplay has left that button enabled.
    connect(edLength, &QLineEdit::returnPressed, this, [this] {
        if (bbnAccept->isEnabled())
            bbnAcceptClick();
    });
    connect(edLenStep, &QLineEdit::textChanged, this,
            [this] { udLength->setSingleStep(TrackWholeNumber(edLenStep->text()).value_or(10)); });
    connect(edAngleStep, &QLineEdit::textChanged, this,
            [this] { udAngle->setSingleStep(TrackWholeNumber(edAngleStep->text()).value_or(5)); });
    connect(bbnAccept, &QPushButton::clicked, this, [this] { bbnAcceptClick(); });
    connect(bbnNew, &QPushButton::clicked, this, [this] { bbnNewClick(); });
    connect(bbnTemplate, &QPushButton::clicked, this, [this] { bbnTemplateClick(); });
    connect(bbnSetInter, &QPushButton::clicked, this, [this] { bbnSetInterClick(); });
    connect(bbnAdjust, &QPushButton::clicked, this, [this] { bbnAdjustClick(); });
    connect(bbnSaveAdjust, &QPushButton::clicked, this, [this] { bbnSaveAdjustClick(); });
    // The steps are 5 pixels of the drawing, not millimetres, and y grows downwards.
    connect(sbPositionPX, &QAbstractButton::clicked, this, [this] { moveBy(5, 0); });
    connect(sbPositionNX, &QAbstractButton::clicked, this, [this] { moveBy(-5, 0); });
    connect(sbPositionPY, &QAbstractButton::clicked, this, [this] { moveBy(0, 5); });
    connect(sbPositionNY, &QAbstractButton::clicked, this, [this] { moveBy(0, -5); });
    connect(sbSizePW, &QAbstractButton::clicked, this, [this] { sizeBy(5, 0); });
    connect(sbSizeMW, &QAbstractButton::clicked, this, [this] { sizeBy(-5, 0); });
    connect(sbSizePH, &QAbstractButton::clicked, this, [this] { sizeBy(0, 5); });
    connect(sbSizeMH, &QAbstractButton::clicked, this, [this] { sizeBy(0, -5); });
    connect(bbnOK, &QPushButton::clicked, this, &TfrmTrackDesigner::accept);
    connect(bbnCancel, &QPushButton::clicked, this, [this] {
        closing_ = true;
        reject();
    });
}

// Fills the form for the cut and returns false only when the size dialog is cancelled. Without a
// row for the cut it throws before anything is asked.
bool TfrmTrackDesigner::openLayout()
{
    db::Query cut(con_, QStringLiteral("SELECT LocnDesc FROM ItemCuts WHERE CutID = :Cut"));
    cut.setParam(QStringLiteral("Cut"), double(cutID_));
    cut.open();
    if (cut.isEmpty())
        throw EZarnException(6006, {351});
    lbDesc->setText(cut[QStringLiteral("LocnDesc")].asString().trimmed());

    // Only a layout of this document counts.
    db::Query stored(con_, QStringLiteral("SELECT BLOB, SIZES, LENGTH FROM tracks "
                                          "WHERE CutID = :Cut AND OENUMBER = :Number AND OEDT = :Type"));
    stored.setParam(QStringLiteral("Cut"), double(cutID_));
    stored.setParam(QStringLiteral("Number"), docNumber_);
    stored.setParam(QStringLiteral("Type"), docType_);
    stored.open();
    isNew_ = stored.isEmpty();
    // A stored layout can be looked at but not changed: the drawing is hidden, the editing buttons
    // stay disabled, and OK only closes the dialog because accept writes nothing while isNew_ is
    // false.
    if (!isNew_) {
        setWindowTitle(LoadZarnResString(5307));
        QImage picture;
        picture.loadFromData(stored[QStringLiteral("BLOB")].value().toByteArray());
        dbIM->setPixmap(QPixmap::fromImage(picture));
        mmSizes->setPlainText(stored[QStringLiteral("SIZES")].asString());
        bbnOK->setEnabled(true);
        // The segments are not read back, so the stored LENGTH serves as both cut and used length:
        // 1500 is shown as a cut length of 1500 with 0 remaining.
        layout_.CutLength = layout_.UsedLength = stored[QStringLiteral("LENGTH")].asFloat();
        showLengths(0);
        pbTrack->hide();
        adjustSize();
        return true;
    }
    setWindowTitle(LoadZarnResString(5306));
    dbIM->hide();

    TNewTrackSettings settings;
    if (!ExecuteNewTrack(settings))
        return false;
    // The drawing is 4 pixels larger each way than the size asked for, so 125 becomes 129; accept
    // takes the same 4 off again when it stores the size.
    makeBuffer(settings.Width + 4, settings.Height + 4);
    layout_.Start(settings.Length, TrackScaleMM(settings.Scale));
    // Messages 5308 to 5311 belong to the scales 0 to 3; the bound keeps the number within them.
    panelScale->setText(LoadZarnResString(5308 + qBound(0, settings.Scale, 3)));
    // The arrows stop at the longer side in millimetres: 129 pixels at 10 mm per pixel give 1290.
    // A longer length can still be typed; layout_.Pending judges that one.
    udLength->setMaximum(qMax(pbTrack->width(), pbTrack->height()) * layout_.ScaleMM);
    pbTrack->show();
    waitingStart_ = true;
    panelPrompt->setText(LoadZarnResString(5312));
    // Gives a click from the keyboard a place before any mouse move: 125 / 4 + 2 is 33, so the
    // point is (33, 33). Both copies are needed, as the click uses pointer_ and the arrow keys
    // step from the widget's own.
    pointer_ = paintBox_->pointer = QPoint(settings.Width / 4 + 2, settings.Height / 4 + 2);
    showLengths(layout_.Remaining());
    RedrawLayout();
    adjustSize();
    return true;
}

// The remainder is passed in because the entry panel shows what the pending segment would leave,
// while layout_ counts accepted segments only. Below zero it turns red: a cut of 3000 with 3200
// planned shows -200.
void TfrmTrackDesigner::showLengths(double remaining)
{
    lbLength->setText(FormatQty(layout_.CutLength, qtyFormat_) + QStringLiteral(" mm"));
    lbAvail->setText(FormatQty(remaining, qtyFormat_) + QStringLiteral(" mm"));
    lbAvail->setStyleSheet(remaining < 0 ? QStringLiteral("color: red") : QStringLiteral("color: black"));
}

// Buffer and widget must change size together, as the widget paints nothing but the buffer. The
// old picture is lost, so a caller has to run RedrawLayout afterwards.
void TfrmTrackDesigner::makeBuffer(int width, int height)
{
    buffer_ = QImage(width, height, QImage::Format_RGB32);
    buffer_.fill(Qt::white);
    pbTrack->setFixedSize(width, height);
}

void TfrmTrackDesigner::RedrawLayout()
{
    // There is no buffer until makeBuffer has run, and a stored layout never gets one.
    if (buffer_.isNull())
        return;
    QPainter p(&buffer_);
    // The preview goes along only while the entry panel is open; otherwise just the accepted part
    // is passed on.
    PaintTrackLayout(p, layout_, pending_ && xpAddTrack->isVisibleTo(this) ? &*pending_ : nullptr);
    p.end();
    pbTrack->update();
}

// Shows the position in millimetres: x 33 at 10 mm per pixel reads 330. The form's pointer_
// follows only while a click is awaited, whereas the widget's own copy always does, so the arrow
// keys go on from where the mouse was.
void TfrmTrackDesigner::pbTrackMouseMove(QPoint at)
{
    panelX->setText(QStringLiteral("X : %1").arg(at.x() * layout_.ScaleMM));
    panelY->setText(QStringLiteral("Y : %1").arg(at.y() * layout_.ScaleMM));
    paintBox_->pointer = at;
    if (waitingStart_ || placingInterior_)
        pointer_ = at;
}

// The two mode flags decide what a click does, and outside both modes it does nothing. The flag is
// cleared at once, so a second click cannot place the same point again.
void TfrmTrackDesigner::pbTrackClick()
{
    if (waitingStart_) {
        waitingStart_ = false;
        layout_.Current = pointer_;
        layout_.StartPlaced = true;
        for (QPushButton *b : {bbnNew, bbnTemplate, bbnAdjust})
            b->setEnabled(true);
        panelPrompt->clear();
        RedrawLayout();
    } else if (placingInterior_) {
        placingInterior_ = false;
        layout_.Interior = pointer_;
        layout_.InteriorPlaced = true;
        panelPrompt->setText(LoadZarnResString(5045));
        // For a new layout OK is freed nowhere else, so it can be stored only after the start, a
        // complete run of segments and the interior mark.
        bbnOK->setEnabled(true);
        RedrawLayout();
        pbTrack->setCursor(Qt::CrossCursor);
    }
}

void TfrmTrackDesigner::bbnNewClick()
{
    for (QPushButton *b : {bbnAdjust, bbnTemplate, bbnNew})
        b->setEnabled(false);
    // Shown before the recalculation below, which returns at once while the panel is hidden.
    xpAddTrack->show();
    {
        // Blocked so that no preview is worked out from a new length with the former angle. The
        // arrows miss these changes as well, hence the two followBuddy calls after the block.
        const QSignalBlocker a(edLength), b(edAngle);
        edLength->setText(QStringLiteral("500"));
        edAngle->setText(QStringLiteral("0"));
    }
    udLength->followBuddy();
    udAngle->followBuddy();
    panelPrompt->setText(LoadZarnResString(5314));
    ReCalcDisplay();
}

// Works out the segment being typed without adding it to layout_. Invalid text only disables
// Accept and leaves the last valid preview and lengths on screen. A valid segment is shown even if
// it cannot be saved, so the user sees why: for instance the remainder in red.
void TfrmTrackDesigner::ReCalcDisplay()
{
    if (!xpAddTrack->isVisibleTo(this))
        return;
    bbnAccept->setEnabled(true);
    const TTrackLayout::TPending p = layout_.Pending(edLength->text(), edAngle->text());
    if (!p.Valid) {
        bbnAccept->setEnabled(false);
        return;
    }
    lbAngleDSP->setText(QString::number(TrackInsideAngle(p.Turn)));
    showLengths(p.Remaining);
    bbnAccept->setEnabled(p.CanSave);
    pending_ = p;
    RedrawLayout();
}

// Adds the segment from the texts of the edits, not from pending_, and goes back to waiting for
// the next one. When that completes the layout, New goes off and bbnSetInter comes on. Template is
// not freed here, as it serves only a layout without segments.
void TfrmTrackDesigner::bbnAcceptClick()
{
    const bool complete = layout_.Accept(edLength->text(), edAngle->text());
    mmSizes->setPlainText(layout_.Sizes.join(QLatin1Char('\n')));
    // The panel is hidden and the preview dropped before the redraw, or the accepted segment would
    // be handed over a second time as pending.
    xpAddTrack->hide();
    pending_.reset();
    showLengths(layout_.Remaining());
    RedrawLayout();
    bbnNew->setEnabled(true);
    bbnAdjust->setEnabled(true);
    panelPrompt->clear();
    if (complete) {
        bbnNew->setEnabled(false);
        bbnSetInter->setEnabled(true);
        panelPrompt->setText(LoadZarnResString(5315));
    }
}

void TfrmTrackDesigner::bbnTemplateClick()
{
    QList<TTrackStep> steps;
    if (!ExecuteTrackTemplates(steps, int(std::lround(layout_.CutLength))))
        return;
    // Each step as if the user had entered it.
    for (const TTrackStep &s : steps) {
        // Needed in every pass: accepting the step before has hidden the panel, and while it is
        // hidden ReCalcDisplay ignores the texts set next.
        bbnNewClick();
        edLength->setText(QString::number(s.Length));
        edAngle->setText(QString::number(s.Turn));
        bbnAcceptClick();
    }
}

void TfrmTrackDesigner::bbnSetInterClick()
{
    placingInterior_ = true;
    panelPrompt->setText(LoadZarnResString(5313));
    pbTrack->setCursor(interiorCursor());
    // Off from now on, since only a completing segment enables it; the click that places the mark
    // puts the cross cursor back.
    bbnSetInter->setEnabled(false);
}

// Moving and sizing exclude the entry of segments, so New and Template stay off until
// bbnSaveAdjustClick.
void TfrmTrackDesigner::bbnAdjustClick()
{
    xpAdjustLayout->show();
    xpAddTrack->hide();
    for (QPushButton *b : {bbnAdjust, bbnNew, bbnTemplate})
        b->setEnabled(false);
    updateSizeButtons();
}

// The moves and sizes have already taken effect, so this only closes the panel; nothing reaches
// the database before OK. The buttons are set from the layout's present state: New while it is
// incomplete, Template while it has no segment.
void TfrmTrackDesigner::bbnSaveAdjustClick()
{
    xpAdjustLayout->hide();
    bbnAdjust->setEnabled(true);
    bbnNew->setEnabled(!layout_.Complete());
    bbnTemplate->setEnabled(layout_.Segments.isEmpty());
}

void TfrmTrackDesigner::moveBy(int dx, int dy)
{
    layout_.Shift(dx, dy);
    // The form's pointer moves by the same amount and so keeps its place relative to the layout.
    pointer_ += QPoint(dx, dy);
    RedrawLayout();
}

void TfrmTrackDesigner::sizeBy(int dw, int dh)
{
    // The limits include the 4 extra pixels, so they stand for sizes of 30 to 250. From the
    // standard 129, steps of 5 meet both ends exactly, at 34 and at 254. Only the drawing area
    // changes; the layout is not scaled with it.
    const int w = qBound(34, pbTrack->width() + dw, 254), h = qBound(34, pbTrack->height() + dh, 254);
    makeBuffer(w, h);
    // Reads the widget's size, so it has to follow makeBuffer.
    updateSizeButtons();
    RedrawLayout();
}

// A button goes off as soon as a full step of 5 would pass the limit: at a width of 252, W+ is off
// although 2 pixels are left.
void TfrmTrackDesigner::updateSizeButtons()
{
    const int w = pbTrack->width(), h = pbTrack->height();
    sbSizePW->setEnabled(w + 5 <= 254);
    sbSizeMW->setEnabled(w - 5 >= 34);
    sbSizePH->setEnabled(h + 5 <= 254);
    sbSizeMH->setEnabled(h - 5 >= 34);
}

// Writes only a new layout, with the 4 extra pixels taken off, so a drawing of 129 is stored as
// 125. The closing flag is set after the write: if storing throws, the dialog has not been
// accepted and still refuses to close.
void TfrmTrackDesigner::accept()
{
    if (!bbnOK->isEnabled())
        return;
    if (isNew_) {
        StoreTrackLayout(*con_, docNumber_, docType_, cutID_, layout_, pbTrack->width() - 4, pbTrack->height() - 4);
    }
    closing_ = true;
    QDialog::accept();
}

// Takes a length and an optional turn separated by spaces: "750 90" sets both, "750" leaves the
// angle as it is, and an empty text clears the length. The edits then recalculate as if typed in.
// While the entry panel is closed the text is ignored.
void TfrmTrackDesigner::enterText(const QString &text)
{
    const QStringList parts = text.simplified().split(QLatin1Char(' '));
    if (!xpAddTrack->isVisibleTo(this))
        return;
    edLength->setText(parts.value(0));
    if (parts.size() > 1)
        edAngle->setText(parts.at(1));
}

void TfrmTrackDesigner::closeEvent(QCloseEvent *e)
{
    // The flag is set by OK and Cancel alone, as in the size dialog.
    if (!closing_)
        e->ignore();
}

void ShowTrackDesigner(const QString &docNumber, const QString &docType, int cutID)
{
    std::unique_ptr<TfrmTrackDesigner> form =
        TfrmTrackDesigner::Create(programConnection(), docNumber, docType, cutID);
    // No form means that the size dialog was cancelled. The dialog's result is not needed, as
    // accept has already stored the layout by the time runModal returns.
    if (form)
        ui::prompter().runModal(*form);
}

// Has to run before the editor first uses this entry; running it again just sets the same
// function.
void InstallTrackDesigner()
{
    EditorDialogAnswers().trackDesigner = ShowTrackDesigner;
}

} // namespace zarn::orders

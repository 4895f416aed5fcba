/*
 * Runs a two-stage dialog that turns one of ten ready-made shapes into a list of lengths and
 * turns. Stage one picks the shape; Next starts Calc on it and shows stage two, where sides are
 * typed one at a time. Every text change is checked by Calc, which decides whether Save is
 * enabled, and saving either asks for the next side or, after the last, opens the way to OK. The
 * widgets read Calc and the chosen number straight from the form, so they need an update when
 * either changes. ExecuteTrackTemplates hands the steps to the caller.
 */
#include "zarn/orders/TrackDesigner.h"

#include "TrackForms.h"

#include "zarn/common/Messages.h"
#include "zarn/ui/Prompt.h"

#include <QAbstractButton>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace zarn::orders {

// A stage-one picture: clicked to choose, double-clicked to go on.
class TTemplatePicture : public QAbstractButton {
public:
    TTemplatePicture(int tag, TfrmTrackTemplates &form, QWidget *parent)
        : QAbstractButton(parent), Tag(tag), form_(form), picture_(TrackTemplateThumbnail(tag))
    {
        setObjectName(QStringLiteral("imTrack%1").arg(tag));
        setFixedSize(200, 80);
        setAccessibleName(QStringLiteral("Layout %1").arg(tag));
        // TrackClick repaints the whole set, since the frame has to leave the picture chosen
        // before as well.
        connect(this, &QAbstractButton::clicked, this, [this] { form_.TrackClick(Tag); });
    }
    const int Tag;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.drawImage(0, 0, picture_);
        // The chosen one has a red frame, the others a white one.
        p.setPen(QPen(form_.Chosen() == Tag ? QColor(Qt::red) : QColor(Qt::white), 1));
        p.drawRect(0, 0, width() - 1, height() - 1);
    }
    // TrackClick returns early if the first click has already chosen this picture, so the repeat
    // does no harm.
    void mouseDoubleClickEvent(QMouseEvent *) override
    {
        form_.TrackClick(Tag);
        if (form_.bbnNext->isEnabled())
            form_.bbnNextClick();
    }

private:
    TfrmTrackTemplates &form_;
    QImage picture_;
};

namespace {

class TTemplateBox : public QWidget {
public:
    explicit TTemplateBox(TfrmTrackTemplates &form, QWidget *parent) : QWidget(parent), form_(form)
    {
        setObjectName(QStringLiteral("pbPaint"));
        setFixedSize(406, 182);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        const TTrackTemplateCalc &c = form_.Calc;
        // With no entry left, -1 matches no segment and the whole shape is drawn in black.
        PaintTrackTemplate(p, c.Segments, c.HasEntry() ? c.Index : -1);
    }

private:
    TfrmTrackTemplates &form_;
};


} // namespace

TfrmTrackTemplates::TfrmTrackTemplates(int availLength, QWidget *parent) : QDialog(parent), Calc(availLength)
{
    setObjectName(QStringLiteral("frmTrackTemplates"));
    setWindowTitle(QStringLiteral("Layout Templates."));
    auto *main = new QHBoxLayout(this);
    auto *stages = new QVBoxLayout;
    main->addLayout(stages);

    pnlStageOne = new QWidget(this);
    pnlStageOne->setObjectName(QStringLiteral("pnlStageOne"));
    auto *g1 = new QGridLayout(pnlStageOne);
    for (int t = 1; t <= 10; ++t) {
        auto *pic = new TTemplatePicture(t, *this, pnlStageOne);
        imTrack << pic;
        // Two columns filled row by row: picture 3 goes to row 1, column 0.
        g1->addWidget(pic, (t - 1) / 2, (t - 1) % 2);
    }
    stages->addWidget(pnlStageOne);

    pnlStageTwo = new QWidget(this);
    pnlStageTwo->setObjectName(QStringLiteral("pnlStageTwo"));
    auto *l2 = new QVBoxLayout(pnlStageTwo);
    auto *info = new QGridLayout;
    lbType = new QLabel(pnlStageTwo);
    lbType->setObjectName(QStringLiteral("lbType"));
    lbAvail = new QLabel(pnlStageTwo);
    lbAvail->setObjectName(QStringLiteral("lbAvail"));
    lbRemaining = new QLabel(pnlStageTwo);
    lbRemaining->setObjectName(QStringLiteral("lbRemaining"));
    info->addWidget(new QLabel(QStringLiteral("Layout Type :"), pnlStageTwo), 0, 0);
    info->addWidget(lbType, 0, 1);
    info->addWidget(new QLabel(QStringLiteral("Available :"), pnlStageTwo), 1, 0);
    info->addWidget(lbAvail, 1, 1);
    info->addWidget(new QLabel(QStringLiteral("Remaining :"), pnlStageTwo), 2, 0);
    info->addWidget(lbRemaining, 2, 1);
    info->setColumnStretch(1, 1);
    l2->addLayout(info);
    pbPaint = new TTemplateBox(*this, pnlStageTwo);
    l2->addWidget(pbPaint);
    auto *entry = new QHBoxLayout;
    lbLength = new QLabel(pnlStageTwo);
    lbLength->setObjectName(QStringLiteral("lbLength"));
    edLength = new QLineEdit(pnlStageTwo);
    edLength->setObjectName(QStringLiteral("edLength"));
    // Dots can be typed, but TrackWholeNumber refuses them, so 12.5 shows N/A and Save stays off.
    edLength->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.]*")), edLength));
    udLength = new TUpDown(edLength, 1, 100000, pnlStageTwo);
    udLength->setObjectName(QStringLiteral("udLength"));
    udLength->setSingleStep(10);
    lbStep = new QLabel(QStringLiteral("Step :"), pnlStageTwo);
    edStep = new QLineEdit(QStringLiteral("10"), pnlStageTwo);
    edStep->setObjectName(QStringLiteral("edStep"));
    edStep->setReadOnly(true); // changes only through its arrows
    udStep = new TUpDown(edStep, 1, 10000, pnlStageTwo);
    udStep->setObjectName(QStringLiteral("udStep"));
    bbnSave = TrackButton(2043, "bbnSave", pnlStageTwo);
    // entryControls reads the member pointers, so this must come after the seven widgets have been
    // created.
    for (QWidget *w : entryControls())
        entry->addWidget(w);
    entry->addStretch();
    l2->addLayout(entry);
    stages->addWidget(pnlStageTwo);
    pnlStageTwo->hide();

    auto *buttons = new QVBoxLayout;
    bbnNext = TrackButton(2040, "bbnNext", this);
    bbnOK = TrackButton(2000, "bbnOK", this);
    bbnHelp = TrackButton(2003, "bbnHelp", this);
    bbnCancel = TrackButton(2001, "bbnCancel", this);
    for (QPushButton *b : {bbnNext, bbnOK, bbnHelp, bbnCancel})
        buttons->addWidget(b);
    buttons->addStretch();
    main->addLayout(buttons);
    bbnNext->setEnabled(false);
    bbnOK->setEnabled(false);

    connect(bbnNext, &QPushButton::clicked, this, [this] { bbnNextClick(); });
    connect(bbnSave, &QPushButton::clicked, this, [this] { bbnSaveClick(); });
    connect(bbnOK, &QPushButton::clicked, this, &TfrmTrackTemplates::accept);
    connect(bbnCancel, &QPushButton::clicked, this, &TfrmTrackTemplates::reject);
    connect(edLength, &QLineEdit::textChanged, this, [this] { edLengthChange(); });
    // Save does not react to Enter itself, so the field passes it on, after a fresh check and only
    // if the entry may be saved.
    connect(edLength, &QLineEdit::returnPressed, this, [this] {
        edLengthChange();
        if (bbnSave->isEnabled())
            bbnSave->click();
    });
    connect(edStep, &QLineEdit::textChanged, this,
            [this] { udLength->setSingleStep(TrackWholeNumber(edStep->text()).value_or(10)); });
    adjustSize();
}

QList<QWidget *> TfrmTrackTemplates::entryControls() const
{
    return {lbLength, edLength, udLength, lbStep, edStep, udStep, bbnSave};
}

void TfrmTrackTemplates::TrackClick(int tag)
{
    if (tag == chosen_)
        return;
    chosen_ = tag;
    for (QAbstractButton *p : imTrack)
        p->update();
    bbnNext->setEnabled(true);
}

// Works as a switch between the stages, in both directions. Going back turns OK off, because the
// shape may change and its sides must then be entered again.
void TfrmTrackTemplates::bbnNextClick()
{
    if (pnlStageTwo->isVisibleTo(this)) {
        bbnNext->setText(LoadZarnResString(2040));
        pnlStageTwo->hide();
        pnlStageOne->show();
        bbnOK->setEnabled(false);
        adjustSize();
        return;
    }
    bbnNext->setText(LoadZarnResString(2041));
    pnlStageOne->hide();
    pnlStageTwo->show();
    // Stage two starts afresh: the steps of an earlier visit go.
    Calc.Start(chosen_);
    lbAvail->setText(QString::number(Calc.Avail) + QStringLiteral(" mm"));
    lbRemaining->setText(QString::number(Calc.Avail) + QStringLiteral(" mm"));
    lbType->setText(QStringLiteral("Layout ") + QString::number(chosen_));
    bbnOK->setEnabled(false);
    // The last save of an earlier visit hid these, so they have to be brought back.
    for (QWidget *w : entryControls())
        w->show();
    showEntry();
    adjustSize();
}

void TfrmTrackTemplates::showEntry()
{
    lbLength->setText(QStringLiteral("Length ") + QString(Calc.Letter()) + QStringLiteral(" :"));
    // The inner qMax keeps the upper limit from falling below the lower one.
    udLength->setRange(Calc.LowerBound(), qMax(Calc.LowerBound(), Calc.Avail));
    edLength->setText(QStringLiteral("500"));
    // Called directly because setText sends no textChanged when the field already reads 500, and
    // Remaining and Save would then still show the state of the side before.
    edLengthChange();
    edLength->setFocus();
    edLength->selectAll();
    pbPaint->update();
}

// An unusable text shows N/A, while a sound but overlong one shows the shortfall in red; both
// leave Save disabled. After the last side it does nothing, so the final figure stays.
void TfrmTrackTemplates::edLengthChange()
{
    if (!Calc.HasEntry())
        return;
    const TTrackTemplateCalc::TCheck c = Calc.Check(edLength->text());
    bbnSave->setEnabled(c.CanSave);
    if (!c.Remaining) {
        lbRemaining->setText(QStringLiteral("N/A"));
        lbRemaining->setStyleSheet(QStringLiteral("color: red"));
        return;
    }
    lbRemaining->setText(QString::number(*c.Remaining) + QStringLiteral(" mm"));
    lbRemaining->setStyleSheet(*c.Remaining < 0 ? QStringLiteral("color: red") : QString());
}

// Length limits are not tested again here: the enabled state of Save, kept by edLengthChange,
// stands for them. One save may finish the template, as Calc can fill several sides at once.
void TfrmTrackTemplates::bbnSaveClick()
{
    const auto v = TrackWholeNumber(edLength->text());
    if (!v || !Calc.HasEntry())
        return;
    // Entries the template fills follow at once.
    Calc.Save(*v);
    if (Calc.HasEntry()) {
        showEntry();
        return;
    }
    bbnOK->setEnabled(Calc.Complete());
    lbRemaining->setText(QString::number(Calc.Avail - Calc.Used) + QStringLiteral(" mm"));
    lbRemaining->setStyleSheet(QString());
    for (QWidget *w : entryControls())
        w->hide();
    pbPaint->update();
}

void TfrmTrackTemplates::accept()
{
    if (!bbnOK->isEnabled())
        return;
    // Set before the base call, because closeEvent refuses to close while it is false.
    closing_ = true;
    QDialog::accept();
}

void TfrmTrackTemplates::reject()
{
    // A cancelled form keeps no steps, even if every side had been entered. Escape comes this way
    // too, since QDialog answers it with reject.
    Calc.Steps.clear();
    closing_ = true;
    QDialog::reject();
}

// Goes through the field, so a changed text is checked by edLengthChange just as typing is.
void TfrmTrackTemplates::enterText(const QString &text)
{
    edLength->setText(text.trimmed());
}

// Closing the window by its frame is ignored; the way out is through accept or reject.
void TfrmTrackTemplates::closeEvent(QCloseEvent *e)
{
    if (!closing_)
        e->ignore();
}

// The caller's list is emptied first, so a cancelled run returns false with no steps. On success
// the steps are copied before the form goes out of scope.
bool ExecuteTrackTemplates(QList<TTrackStep> &steps, int availLength)
{
    steps.clear();
    TfrmTrackTemplates form(availLength);
    if (ui::prompter().runModal(form) != QDialog::Accepted)
        return false;
    steps = form.Calc.Steps;
    return true;
}

} // namespace zarn::orders

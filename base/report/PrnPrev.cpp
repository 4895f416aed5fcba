/*
 * Shows a paged output in a modal dialog and tells the caller whether an output was asked for and
 * in which mode. The sheet widget paints through the dialog, which passes the painter and a canvas
 * to the document's DrawPage for the page the navigator holds. Page size, origin and line height
 * all follow from the font, so zooming means picking another font size and running SetupFont
 * again.
 */
#include "zarn/base/PrnPrev.h"

#include "PageNav.h"
#include "zarn/common/Messages.h"
#include "zarn/common/ZarnException.h"
#include "zarn/ui/Prompt.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace zarn {

namespace {

// a x b / c, rounded.
int mulDiv(int a, int b, int c)
{
    // Multiplying in double keeps a large product from overflowing int, and a zero divisor gives
    // 0. For example 4960 x 6 / 40 gives 744.
    return c == 0 ? 0 : int(qRound64(double(a) * b / c));
}

} // namespace

// The sheet: white, framed, drawn by the preview.
class TfrmPrnPrev::PageBox : public QWidget {
public:
    // Created without a parent; QScrollArea::setWidget takes ownership afterwards.
    PageBox(TfrmPrnPrev *owner) : QWidget(nullptr), owner_(owner)
    {
        setObjectName(QStringLiteral("pbPage"));
        setAutoFillBackground(true);
        QPalette p = palette();
        p.setColor(QPalette::Window, Qt::white);
        setPalette(p);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        owner_->pbPagePaint(painter);
    }

private:
    TfrmPrnPrev *owner_;
};

TfrmPrnPrev::TfrmPrnPrev(TPagedOutput &document, const TPrinterGeometry &printer, QWidget *parent)
    : QDialog(parent), document_(document), printer_(printer)
{
    // Refused before a widget exists, so the SetPage(1) at the end has a page to select.
    if (document_.OutputPageCount() == 0)
        throw EZarnException(6002);

    setObjectName(QStringLiteral("frmPrnPrev"));
    const QString ownTitle = document_.OutputInfo().previewTitle;
    setWindowTitle(ownTitle.isEmpty() ? QStringLiteral("Print Preview") : ownTitle);
    setWindowState(Qt::WindowMaximized);
    font_ = QFont(ReportFontFamily());
    font_.setPointSize(8);

    auto *layout = new QVBoxLayout(this);
    sbPage_ = new QScrollArea(this);
    sbPage_->setObjectName(QStringLiteral("sbPage"));
    sbPage_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    // Without focus the scroll area does not take the paging keys, which keyPressEvent handles for
    // the whole dialog.
    sbPage_->setFocusPolicy(Qt::NoFocus);
    pbPage_ = new PageBox(this);
    sbPage_->setWidget(pbPage_);
    layout->addWidget(sbPage_, 1);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    auto addButton = [&](const QString &name, const QString &caption) {
        auto *b = new QPushButton(caption, this);
        b->setObjectName(name);
        // Qt makes push buttons in a dialog auto-default, which lets Enter press one of them.
        b->setAutoDefault(false);
        buttons->addWidget(b);
        return b;
    };
    auto *bbnPrint = addButton(QStringLiteral("bbnPrint"), LoadZarnResString(2009));
    auto *bbnPDF = addButton(QStringLiteral("bbnPDF"), LoadZarnResString(5004));
    auto *bbnExcel = addButton(QStringLiteral("bbnExcel"), LoadZarnResString(5005));
    nav_ = new reportdetail::PageNavigator(this);
    buttons->addWidget(nav_);
    auto *bbnZoomIn = addButton(QStringLiteral("bbnZoomIn"), QStringLiteral("+"));
    auto *bbnZoomOut = addButton(QStringLiteral("bbnZoomOut"), QStringLiteral("-"));
    auto *bbnCancel = addButton(QStringLiteral("bbnCancel"), LoadZarnResString(2001));
    bbnHelp_ = addButton(QStringLiteral("bbnHelp"), LoadZarnResString(2003));
    buttons->addStretch();
    layout->addLayout(buttons);
    bbnHelp_->setVisible(document_.OutputInfo().helpContext != 0);
    bbnExcel->setEnabled(document_.HasSpreadsheet());

    // No mode is passed here: the dialog is accepted, but iRun leaves the caller's mode as it was.
    connect(bbnPrint, &QPushButton::clicked, this, [this] { choose(std::nullopt); });
    connect(bbnPDF, &QPushButton::clicked, this, [this] { choose(TPrintMode::pmPDF); });
    connect(bbnExcel, &QPushButton::clicked, this, [this] { choose(TPrintMode::pmExcel); });
    connect(bbnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(bbnZoomIn, &QPushButton::clicked, this, &TfrmPrnPrev::bbnZoomInClick);
    connect(bbnZoomOut, &QPushButton::clicked, this, &TfrmPrnPrev::bbnZoomOutClick);
    // The sheet's size does not depend on the page, so a page change needs a repaint but no new
    // SetupFont.
    connect(nav_, &reportdetail::PageNavigator::pageChanged, pbPage_, qOverload<>(&QWidget::update));

    SetupFont();
    nav_->setCount(document_.OutputPageCount());
    SetPage(1);
}

TfrmPrnPrev::~TfrmPrnPrev() = default;

// Writes *chosen only when the dialog was accepted with a mode, so the caller must set it
// beforehand to tell a plain print from the PDF and spreadsheet choices. A null pointer is
// allowed.
int TfrmPrnPrev::iRun(TPagedOutput &document, const TPrinterGeometry &printer, TPrintMode *chosen)
{
    TfrmPrnPrev preview(document, printer, ui::dialogOwner());
    const int result = ui::prompter().runModal(preview);
    if (result == QDialog::Accepted && chosen && preview.chosen_)
        *chosen = *preview.chosen_;
    return result;
}

void TfrmPrnPrev::choose(std::optional<TPrintMode> mode)
{
    chosen_ = mode;
    accept();
}

void TfrmPrnPrev::SetPage(int page)
{
    nav_->setPage(page);
}

int TfrmPrnPrev::CurrentPage() const
{
    return nav_->current();
}

int TfrmPrnPrev::PageCount() const
{
    return nav_->count();
}

void TfrmPrnPrev::SetupFont()
{
    // The printer's page scaled by the ratio of the screen's "0" to the
    // printer's.
    const QFontMetrics fm(font_, pbPage_);
    const int cw = fm.horizontalAdvance(QLatin1Char('0'));
    const int ch = fm.height();
    // With a printer page 4960 wide, a printer "0" of 40 and a screen "0" of 6, the page becomes
    // 744 pixels wide.
    pageSize_ = QSize(mulDiv(printer_.physicalPage.width(), cw, printer_.zero.width()),
                      mulDiv(printer_.physicalPage.height(), ch, printer_.zero.height()));
    // The 12 must match the sheet point in pbPagePaint, or text and sheet shift against each
    // other.
    origin_ = QPoint(mulDiv(printer_.printingOffset.x(), cw, printer_.zero.width()) + 12,
                     mulDiv(printer_.printingOffset.y(), ch, printer_.zero.height()) + 12);
    lineHeight_ = ch;
    pbPage_->setFont(font_);
    // The extra 22 leaves room for the frame, which starts at 10, and for a gap beyond its far
    // edges: a 744 pixel page gets a 766 pixel widget.
    pbPage_->setFixedSize(pageSize_ + QSize(22, 22));
}

void TfrmPrnPrev::pbPagePaint(QPainter &painter)
{
    painter.drawRect(QRect(QPoint(10, 10), QPoint(pageSize_.width() + 12, pageSize_.height() + 12)));
    painter.setFont(font_);
    TPageCanvas canvas;
    canvas.origin = origin_;
    canvas.lineHeight = lineHeight_;
    canvas.pageWidth = pageSize_.width();
    canvas.sheet = QPointF(12, 12);
    document_.DrawPage(painter, CurrentPage(), canvas);
}

// Steps the point size until the width of "0" really changes, because neighbouring sizes can round
// to the same pixel width and a click would then seem to do nothing. If 8 and 9 points both give 6
// pixels, zooming in goes on to 10. The trial font replaces font_ only on success, so reaching the
// limit without a change leaves the view alone.
void TfrmPrnPrev::zoom(int step, int limit)
{
    QFont trial = font_;
    const int before = QFontMetrics(trial, pbPage_).horizontalAdvance(QLatin1Char('0'));
    int size = trial.pointSize();
    int width = before;
    // Testing for equality serves both directions, provided the size starts between the limits; it
    // begins at 8 and stays within 1 to 100.
    while (width == before && size != limit) {
        size += step;
        trial.setPointSize(size);
        width = QFontMetrics(trial, pbPage_).horizontalAdvance(QLatin1Char('0'));
    }
    if (width == before)
        return;
    font_ = trial;
    SetupFont();
    pbPage_->update();
}

void TfrmPrnPrev::bbnZoomInClick()
{
    zoom(+1, 100);
}

void TfrmPrnPrev::bbnZoomOutClick()
{
    // QFont accepts only point sizes above zero, hence the floor of 1.
    zoom(-1, 1);
}

// These keys scroll the visible sheet and do not turn pages; Home and End move sideways by one
// view width, not to the ends.
void TfrmPrnPrev::keyPressEvent(QKeyEvent *event)
{
    QScrollBar *bar = nullptr;
    int direction = 0;
    switch (event->key()) {
    case Qt::Key_PageUp: bar = sbPage_->verticalScrollBar(); direction = -1; break;
    case Qt::Key_PageDown: bar = sbPage_->verticalScrollBar(); direction = 1; break;
    case Qt::Key_Home: bar = sbPage_->horizontalScrollBar(); direction = -1; break;
    case Qt::Key_End: bar = sbPage_->horizontalScrollBar(); direction = 1; break;
    // Other keys go to QDialog, which keeps Escape closing the dialog.
    default: QDialog::keyPressEvent(event); return;
    }
    // QScrollBar clamps the value: from 100 with a page step of 600, Page Up asks for -500 and
    // lands on the minimum.
    bar->setValue(bar->value() + direction * bar->pageStep());
    event->accept();
}

} // namespace zarn

/*
 * Provides a table grid that hands its cell painting and mouse events to callbacks, and a
 * frameless tooltip window that describes one booking or one stretch of down time. The grid turns
 * Qt events into plain coordinates and adds a hover callback driven by a timer. The window reuses
 * one fixed set of labels for three kinds of content, so each public Show method first sets the
 * texts, positions, visibility and height, and then ends in ShowInfoAt, which fits the width and
 * displays the window.
 */
#include "zarn/sd/WeekViewInfo.h"

#include "zarn/common/DocTypes.h"
#include "zarn/common/Messages.h"
#include "zarn/scheduling/SchUtil.h"

#include <QApplication>
#include <algorithm>
#include <QFrame>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>

namespace zarn::sd {

namespace {

// Replaces the default cell painting entirely: the base paint is not called, so a grid without a
// drawCell callback shows empty cells.
class CellPainter : public QStyledItemDelegate {
public:
    CellPainter(TCustGrid *grid) : QStyledItemDelegate(grid), grid_(grid) {}
    void paint(QPainter *p, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        if (grid_->drawCell) {
            // Save and restore keep a pen, brush or clip set by the callback from carrying over
            // into the next cell.
            p->save();
            grid_->drawCell(*p, option.rect, index.row(), index.column());
            p->restore();
        }
    }

private:
    TCustGrid *grid_;
};

// Milliseconds without a mouse move before the hover callback runs.
constexpr int kHoverMs = 400;

} // namespace

TCustGrid::TCustGrid(QWidget *parent) : QTableWidget(parent)
{
    // Without tracking, move events arrive only while a button is held, and hovering would never
    // start the timer.
    setMouseTracking(true);
    // setItemDelegate does not take ownership; the delegate is freed because the grid is its
    // parent.
    setItemDelegate(new CellPainter(this));
    setEditTriggers(NoEditTriggers);
    setSelectionMode(NoSelection);
    setFocusPolicy(Qt::StrongFocus);
    hover_.setSingleShot(true);
    hover_.setInterval(kHoverMs);
    connect(&hover_, &QTimer::timeout, this, [this] {
        if (OnMouseHover)
            OnMouseHover(last_.x(), last_.y());
    });
}

// Finds the cell under a viewport point and the horizontal extent of its column, with right
// exclusive: a column at 100 that is 80 wide gives 100 and 180. On false, left and right are left
// untouched, while row and col may hold -1.
bool TCustGrid::cellAt(int x, int y, int &row, int &col, int &left, int &right) const
{
    row = rowAt(y);
    col = columnAt(x);
    if (row < 0 || col < 0)
        return false;
    left = columnViewportPosition(col);
    right = left + columnWidth(col);
    return true;
}

void TCustGrid::mouseMoveEvent(QMouseEvent *e)
{
    QTableWidget::mouseMoveEvent(e);
    last_ = e->position().toPoint();
    // Restarting the single-shot timer on each move postpones the hover until the pointer rests;
    // the timeout then reports the position stored in last_.
    hover_.start();
    if (OnMouseMove)
        OnMouseMove(last_.x(), last_.y());
}

void TCustGrid::mousePressEvent(QMouseEvent *e)
{
    QTableWidget::mousePressEvent(e);
    // A press cancels the pending hover, which stays off until the next move.
    hover_.stop();
    if (OnMouseDown)
        OnMouseDown(int(e->position().x()), int(e->position().y()), e->button());
}

void TCustGrid::mouseReleaseEvent(QMouseEvent *e)
{
    QTableWidget::mouseReleaseEvent(e);
    if (OnMouseUp)
        OnMouseUp(int(e->position().x()), int(e->position().y()));
}

void TCustGrid::mouseDoubleClickEvent(QMouseEvent *e)
{
    QTableWidget::mouseDoubleClickEvent(e);
    if (OnDblClick)
        OnDblClick();
}

void TCustGrid::leaveEvent(QEvent *e)
{
    QTableWidget::leaveEvent(e);
    // Stops a pending hover from firing for a position the pointer has already left.
    hover_.stop();
    if (OnMouseLeave)
        OnMouseLeave();
}

TfrmWeekViewInfo::TfrmWeekViewInfo(QWidget *parent)
    : QWidget(parent, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("frmWeekViewInfo"));
    setFixedWidth(250);
    resize(250, 246);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(255, 255, 230));
    setPalette(pal);
    // Created before the labels so that it stacks beneath them. Its 2000 pixel height exceeds the
    // window heights set here, so later only its width has to follow the window.
    bevel_ = new QFrame(this);
    bevel_->setFrameShape(QFrame::Box);
    bevel_->setGeometry(0, 0, 250, 2000);
    QFont f(QStringLiteral("Arial"));
    f.setPointSize(8);
    setFont(f);
    // Captions are right-aligned and end at x 66, just before the values at 68. Both kinds start
    // at y 0 and are moved to their rows later. Plain text format shows markup characters in the
    // data literally.
    const auto caption = [this](const QString &text) {
        auto *l = new QLabel(text, this);
        l->setAlignment(Qt::AlignRight | Qt::AlignTop);
        l->setTextFormat(Qt::PlainText);
        l->setGeometry(4, 0, 62, 15);
        return l;
    };
    const auto value = [this](const char *name, int width) {
        auto *l = new QLabel(this);
        l->setObjectName(QLatin1String(name));
        l->setTextFormat(Qt::PlainText);
        l->setGeometry(68, 0, width, 15);
        return l;
    };
    lbCustomer = caption(QStringLiteral("Customer :"));
    lbDSPCustomer = value("lbDSPCustomer", 180);
    lbTime = caption(QStringLiteral("Time :"));
    lbDSPTime = value("lbDSPTime", 180);
    lbAddress = caption(QStringLiteral("Address :"));
    static const char *const names[6] = {"lbDSPAddress1", "lbDSPAddress2", "lbDSPAddress3",
                                         "lbDSPAddress4", "lbDSPAddress5", "lbDSPAddress6"};
    for (int i = 0; i < 6; ++i)
        lbDSPAddress[i] = value(names[i], 180);
    lbDoc = caption(QStringLiteral("Doc :"));
    lbDSPDoc = value("lbDSPDoc", 180);
    lbJob = caption(QStringLiteral("Job :"));
    lbDSPJob = value("lbDSPJob", 180);
    lbDownTime = caption(QStringLiteral("Down Time :"));
    lbDSPDownTime = value("lbDSPDownTime", 172);
    lbCustomer->move(lbCustomer->x(), 7);
    lbDSPCustomer->move(lbDSPCustomer->x(), 7);
    lbTime->move(lbTime->x(), 23);
    lbDSPTime->move(lbDSPTime->x(), 23);
}

void TfrmWeekViewInfo::showTime(int startTime, int finishTime)
{
    lbDSPTime->setText(scheduling::MinutesText(startTime) + QStringLiteral(" - ") + scheduling::MinutesText(finishTime));
    lbTime->show();
    lbDSPTime->show();
}

// Lays the address lines from `firstTop`, 16 pixels apart; the window ends
// 21 pixels below the top of the last non-empty one (of the first `lines`),
// or below `fallbackTop` when there is none.
void TfrmWeekViewInfo::placeAddress(int firstTop, int lines)
{
    int last = -1;
    for (int i = lines - 1; i >= 0 && last < 0; --i)
        if (!lbDSPAddress[i]->text().isEmpty())
            last = i;
    for (int i = 0; i < 6; ++i) {
        lbDSPAddress[i]->move(lbDSPAddress[i]->x(), firstTop + 16 * i);
        lbDSPAddress[i]->setVisible(i <= last);
    }
    lbAddress->move(lbAddress->x(), firstTop);
    lbAddress->setVisible(last >= 0);
    setFixedHeight(last >= 0 ? firstTop + 16 * last + 21 : firstTop - 16 + 21);
}

void TfrmWeekViewInfo::ShowBookingInfo(int startTime, int finishTime, const QPoint &at, bool isCustomer,
                                       const QString &id, const QString &name, const QString &addr1,
                                       const QString &addr2, const QString &addr3)
{
    // Labels keep their state between calls, so rows left by another kind of content must be
    // hidden here.
    for (QLabel *l : {lbDoc, lbDSPDoc, lbJob, lbDSPJob, lbDownTime, lbDSPDownTime})
        l->hide();
    lbCustomer->setText(LoadZarnResString(isCustomer ? 27 : 28) + QStringLiteral(" :"));
    lbCustomer->show();
    lbDSPCustomer->setText(id.trimmed() + QStringLiteral(" - ") + name.trimmed());
    lbDSPCustomer->show();
    showTime(startTime, finishTime);
    const QString lines[6] = {addr1, addr2, addr3, {}, {}, {}};
    // Writes all six lines, which clears any left over from a document with a longer address.
    for (int i = 0; i < 6; ++i)
        lbDSPAddress[i]->setText(lines[i]);
    // With no address the window ends below the time line (23 + 21).
    placeAddress(39, 3);
    ShowInfoAt(at.x(), at.y());
}

// Puts document and job on the rows at 39 and 55, so the address starts at 71. With no address the
// height is 71 - 16 + 21 = 76, ending below the job row.
void TfrmWeekViewInfo::ShowDocBookingInfo(int startTime, int finishTime, const QPoint &at, const QString &id,
                                          const QString &name, const QString &docType, const QString &docNumber,
                                          const QString &jobNo, const QStringList &shipTo)
{
    lbDownTime->hide();
    lbDSPDownTime->hide();
    lbCustomer->setText(LoadZarnResString(27) + QStringLiteral(" :"));
    lbCustomer->show();
    lbDSPCustomer->setText(id.trimmed() + QStringLiteral(" - ") + name.trimmed());
    lbDSPCustomer->show();
    showTime(startTime, finishTime);
    lbDoc->setText(GetDocName(docType) + QStringLiteral(" :"));
    lbDSPDoc->setText(docNumber.trimmed());
    lbDSPJob->setText(jobNo.trimmed());
    for (QLabel *l : {lbDoc, lbDSPDoc})
        l->move(l->x(), 39), l->show();
    for (QLabel *l : {lbJob, lbDSPJob})
        l->move(l->x(), 55), l->show();
    // A shorter list is padded with empty texts, which erases old lines; entries after the sixth
    // are ignored.
    for (int i = 0; i < 6; ++i)
        lbDSPAddress[i]->setText(i < shipTo.size() ? shipTo.at(i) : QString());
    placeAddress(71, 6);
    ShowInfoAt(at.x(), at.y());
}

void TfrmWeekViewInfo::ShowDownTimeInfo(int startTime, int finishTime, const QPoint &at, const QString &description)
{
    for (QLabel *l : {lbCustomer, lbDSPCustomer, lbDoc, lbDSPDoc, lbJob, lbDSPJob, lbAddress})
        l->hide();
    for (QLabel *l : lbDSPAddress)
        l->hide();
    // Down time takes the top row, used otherwise by the customer, and the time stays at 23.
    lbDownTime->move(lbDownTime->x(), 7);
    lbDSPDownTime->move(lbDSPDownTime->x(), 7);
    lbDownTime->show();
    lbDSPDownTime->show();
    lbDSPDownTime->setText(description);
    showTime(startTime, finishTime);
    setFixedHeight(23 + 21);
    // An empty description still updates the labels and height, but the window is neither moved
    // nor raised.
    if (!description.isEmpty())
        ShowInfoAt(at.x(), at.y());
}

// The values are at least 180 pixels wide and as wide as the longest one
// shown needs, and the window with them, so that a long company name or
// address line is read whole.
void TfrmWeekViewInfo::fitWidth()
{
    QList<QLabel *> values{lbDSPCustomer, lbDSPTime, lbDSPDoc, lbDSPJob, lbDSPDownTime};
    for (QLabel *l : lbDSPAddress)
        values << l;
    int widest = 180;
    // Tests isHidden rather than isVisible, because children of a window not yet shown all count
    // as not visible.
    for (const QLabel *l : values)
        if (!l->isHidden())
            widest = std::max(widest, l->sizeHint().width());
    for (QLabel *l : values)
        l->resize(l == lbDSPDownTime ? widest - 8 : widest, l->height());
    // The value column starts at 68, so the minimum of 180 gives 68 + 180 + 2 = 250, the initial
    // width; a 240 pixel text gives 310.
    setFixedWidth(lbDSPCustomer->x() + widest + 2);
    bevel_->resize(width(), bevel_->height());
}

// Call this last, since fitWidth measures the current texts of the labels that are not hidden. The
// window is top-level, so x and y are screen coordinates.
void TfrmWeekViewInfo::ShowInfoAt(int x, int y)
{
    fitWidth();
    move(x, y);
    show();
    raise();
}

} // namespace zarn::sd

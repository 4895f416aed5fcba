#pragma once
// The Scheduler's week view: one row per active contractor, one column per
// day of a Sunday-to-Saturday week, each booking and down time drawn as a
// bar scaled to the scheduler's day; filters by discipline and area kept in
// the settings file; hover details; a single-day booking dragged to another
// contractor or day is moved, with the lines its contractor lays, in one
// unit of work.

#include "zarn/base/ModuleShell.h"
#include "zarn/db/Connection.h"
#include "zarn/sd/WeekViewInfo.h"
#include "zarn/sd/WeekViewTypes.h"

#include <QDate>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <optional>

class QEvent;
class QFont;
class QGroupBox;
class QPainter;
class QRect;
class QLineEdit;
class QPushButton;
class QToolButton;
class QVBoxLayout;

namespace zarn::reportcontrols {
class TKvoADSRptAllListBox;
}

namespace zarn::scheduling {
class TfrmEditVendMdi;
}

namespace zarn::sd {

// The first schedule editor among the program's windows, or a new one.
scheduling::TfrmEditVendMdi *FindOrCreateScheduleEditor();

class TfrmWeekView : public QWidget {
    Q_OBJECT
public:
    explicit TfrmWeekView(QWidget *parent = nullptr);
    ~TfrmWeekView() override;

    // The week shown: the Sunday on or before `date`.
    void SetWeekDate(const QDate &date);
    QDate WeekDate() const;
    void ReloadWeeks();
    void RebuildContractors();
    void SetDisciplines(const QStringList &keys);
    void SetAreas(const QStringList &keys);
    const QStringList &Disciplines() const { return disciplines_; }
    const QStringList &Areas() const { return areas_; }

    // A bar's left and right for an item in a cell from `left` to `right`.
    std::pair<int, int> BarSpan(const TVendBooking &item, int left, int right) const;
    // The minute under x in a cell from `left` to `right`.
    int MinuteAt(int x, int left, int right) const;

    // The mouse steps (grid row and column, x in the cell's coordinates
    // measured from its left edge): whether a drag could start there, the
    // drag over a cell (whether a drop is allowed), the drop.
    bool BeginDrag(int row, int col, int x);
    bool DragOver(int row, int col);
    void Drop(int row, int col);
    void EndDrag();
    // Opens the booking or the contractor's day under (row, col, x).
    void OpenAt(int row, int col, int x);
    // The details of what lies under (row, col, x) at screen point `at`.
    void HoverAt(int row, int col, int x, const QPoint &at);

    const std::vector<std::unique_ptr<TVendWeek>> &Weeks() const { return FWeeks; }
    bool Dragging() const { return FDragging; }
    bool DropAllowed() const { return FDropAllowed; }

    // Runs inside a drop's unit after everything else (tests force a
    // failure there).
    std::function<void(db::Connection &)> beforeCommit;
    // Opens a booking or a contractor's day in the schedule editor (the
    // program sets it; tests watch it).
    std::function<void(const QString &bookingID)> openBooking;
    std::function<void(const QString &vendID, const QDate &day)> openContractorDay;

    QGroupBox *gbDate, *gbBookings;
    QLineEdit *edDate, *edArea, *edDiscipline;
    QToolButton *sbnRwndS, *sbnFwdS;
    QPushButton *bbnOK, *bbnUpdate, *bbnPick, *bbnHelp;
    TCustGrid *sgData;
    TfrmWeekViewInfo *FInfo;
    reportcontrols::TKvoADSRptAllListBox *rptDisciplines = nullptr, *rptArea = nullptr;
    QTimer tmRefresh;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void drawCell(QPainter &p, const QRect &r, int row, int col);
    QFont titleFont() const;
    QString dayTitle(int col) const;
    void sizeColumns();
    void drawBar(QPainter &p, const QRect &cell, const TVendBooking &item, bool dragBar);
    void edDateExit();
    void bbnPickClick();
    void pickFilter(bool areas);
    void loadFilters();
    void saveFilters();
    const TVendBooking *itemAt(int row, int col, int x, bool bookingsOnly) const;
    void gridMouseMove(int x, int y);
    void gridMouseDown(int x, int y, Qt::MouseButton b);
    void gridMouseUp(int x, int y);

    db::ConnectionPtr con_;
    std::vector<std::unique_ptr<TVendWeek>> FWeeks;
    QStringList disciplines_, areas_;
    int FDayStart = 480, FDayFinish = 1020;
    bool FDateEdited = false;
    int FMouseX = 0, FMouseY = 0;
    TVendWeek *FDragWeek = nullptr;
    std::optional<TVendBooking> FDragItem;
    bool FDragging = false, FPressed = false;
    int FDragRow = -1, FDragCol = -1;
    QPoint pressAt_;
    bool FDropAllowed = false;
    QWidget *pickFor_ = nullptr;
};

// What the week view and the discipline comparison share: a bar's span and
// drawing, whether a dragged booking fits a day, and the drop's move.
std::pair<int, int> BarSpanIn(const TVendBooking &item, int left, int right, int dayStart, int dayFinish);
void DrawBookingBar(QPainter &p, const QRect &cell, const TVendBooking &item, int dayStart, int dayFinish, bool dragBar,
                    bool dropAllowed);
bool DropFits(const TVendDay &day, const TVendBooking &dragged);
// The details of the item at screen point `at` (nothing for down time
// without a description).
void ShowItemInfo(TfrmWeekViewInfo &info, const db::ConnectionPtr &con, const TVendBooking &item, const QPoint &at);
// Asks 18018, checks the target again (6006, the clash tests) and moves the
// booking to `toVend` on `toDate` (its own day when invalid) in one unit on a
// connection of its own; false when the user declined. A failure inside
// raises "Failed to move Booking." with its cause; nothing is changed.
bool MoveDroppedBooking(const db::ConnectionPtr &con, const QString &fromCompany, const QString &toVend,
                        const QString &toCompany, const QString &id, const QDate &toDate,
                        const std::function<void(db::Connection &)> &beforeCommit);

// The scheduler's working day (SDSTIME to SDFTIME), 08:00 to 17:00 when
// unset or empty.
void ReadSchedulerDay(const db::ConnectionPtr &con, int &dayStart, int &dayFinish);
// The date in a date box left by the user: an empty box (6068) or a text
// that is no date (6023) is refused with the focus back in the box.
std::optional<QDate> CheckDateBox(QLineEdit *box);
// OK, Update, Pick (off until a box is entered) and Help, captioned by
// number, in a column.
QVBoxLayout *ViewButtons(QPushButton *&ok, QPushButton *&update, QPushButton *&pick, QPushButton *&help);

// A flat navigation button.
QToolButton *FlatButton(const char *name, const char *text, const char *hint);
// The pick boxes' focus protocol: entering one enables Pick and makes it the
// box Pick serves, leaving the date box checks it (`dateExit`), leaving
// another disables Pick, a double click picks. True when the event is used.
bool PickBoxEvent(QObject *watched, QEvent *event, QWidget *&pickFor, QPushButton *pick, QWidget *dateBox,
                  const std::function<void()> &dateExit);

// Shows the one window of `kind` as a child of the program's main window
// (none while it is open).
template <typename Window>
void ShowTrackedChild(const QString &kind)
{
    TModuleMainWindow *main = TModuleMainWindow::Current();
    if (main && main->trackedWindow(kind))
        return;
    auto *w = new Window;
    if (main) {
        main->AddChildWindow(w);
        main->trackWindow(kind, w);
    }
    w->show();
}

// The program's "Week View" command: one window, shown as a child of the
// program's main window.
void ShowWeekView();

} // namespace zarn::sd

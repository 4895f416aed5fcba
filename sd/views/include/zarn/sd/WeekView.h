#pragma once
// The Scheduler's week view: one row per active contractor, one column per
// day of a Sunday-to-Saturday week, each booking and down time drawn as a
// bar scaled to the scheduler's day; filters by discipline and area kept in
// the settings file; hover details; a single-day booking dragged to another
// contractor or day is moved, with the lines its contractor lays, in one
// unit of work.

#include "zarn/db/Connection.h"
#include "zarn/sd/WeekViewInfo.h"
#include "zarn/sd/WeekViewTypes.h"

#include <QDate>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <optional>

class QGroupBox;
class QLineEdit;
class QPushButton;
class QToolButton;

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

// The program's "Week View" command: one window, shown as a child of the
// program's main window.
void ShowWeekView();

} // namespace zarn::sd

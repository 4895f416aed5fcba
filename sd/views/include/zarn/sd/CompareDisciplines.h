#pragma once
// Two groups of contractors, each chosen by discipline, side by side for one
// day, so that a booking is handed from one contractor to another on its day
// by drag and drop (only its contractor changes).

#include "zarn/db/Connection.h"
#include "zarn/sd/WeekViewInfo.h"
#include "zarn/sd/WeekViewTypes.h"

#include <QWidget>
#include <functional>
#include <optional>

class QLineEdit;
class QPushButton;
class QToolButton;

namespace zarn::reportcontrols {
class TKvoADSRptAllListBox;
}

namespace zarn::sd {

class TfrmCompareDisc : public QWidget {
    Q_OBJECT
public:
    explicit TfrmCompareDisc(QWidget *parent = nullptr);
    ~TfrmCompareDisc() override;

    // Side 0 left, 1 right.
    void SetDisciplines(int side, const QStringList &keys);
    void SetDate(const QDate &date);
    QDate ShownDate() const;
    void Reload();
    const std::vector<std::unique_ptr<TVendSingleDay>> &Days(int side) const { return days_[side]; }

    // The mouse steps as in the week view, on a side's row (x from the
    // bookings cell's left edge).
    bool BeginDrag(int side, int row, int x);
    bool DragOver(int side, int row);
    void Drop(int side, int row);
    void EndDrag();
    void OpenAt(int side, int row, int x);

    std::function<void(db::Connection &)> beforeCommit;
    std::function<void(const QString &bookingID)> openBooking;

    QLineEdit *edDate, *edDisciplineOne, *edDisciplineTwo;
    QToolButton *sbnFRwndS, *sbnRwndS, *sbnFwdS, *sbnFFwdS;
    QPushButton *bbnOK, *bbnUpdate, *bbnPick, *bbnHelp;
    TCustGrid *FGridOne, *FGridTwo;
    TfrmWeekViewInfo *FInfo;
    reportcontrols::TKvoADSRptAllListBox *rptDisciplineOne, *rptDisciplineTwo;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildSide(int side);
    void drawCell(int side, QPainter &p, const QRect &r, int row, int col);
    const TVendBooking *itemAt(int side, int row, int x) const;
    TCustGrid *grid(int side) const { return side == 0 ? FGridOne : FGridTwo; }
    void edDateExit();

    db::ConnectionPtr con_;
    std::vector<std::unique_ptr<TVendSingleDay>> days_[2];
    QStringList keys_[2];
    int FDayStart = 480, FDayFinish = 1020;
    int FMouseX = 0, FMouseY = 0;
    std::optional<TVendBooking> FDragItem;
    TVendSingleDay *FDragDay = nullptr;
    bool FDragging = false, FDropAllowed = false, FPressed = false;
    int FDragSide = -1, FDragRow = -1, pressSide_ = -1;
    QPoint pressAt_;
    QWidget *pickFor_ = nullptr;
};

// The program's "Compare Disciplines" command.
void ShowCompareDisciplines();

} // namespace zarn::sd

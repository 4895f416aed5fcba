#pragma once
// The grid that reports the mouse resting over it, and the small window with
// the details of the booking or down time under the mouse (the week view's
// and the discipline comparison's).

#include <QFrame>
#include <QLabel>
#include <QTableWidget>
#include <QTimer>
#include <functional>

namespace zarn::sd {

// A string grid whose cells the owning window paints (`drawCell`), raising
// `OnMouseHover` when the mouse rests over it and `OnMouseLeave` when it
// leaves.
class TCustGrid : public QTableWidget {
    Q_OBJECT
public:
    explicit TCustGrid(QWidget *parent = nullptr);

    std::function<void(QPainter &, const QRect &, int row, int col)> drawCell;
    std::function<void(int x, int y)> OnMouseHover;
    std::function<void()> OnMouseLeave;
    std::function<void(int x, int y)> OnMouseMove;
    std::function<void(int x, int y, Qt::MouseButton)> OnMouseDown;
    std::function<void(int x, int y)> OnMouseUp;
    std::function<void()> OnDblClick;

    // The cell's left and right edges and its row and column at a viewport
    // point (row or column -1 outside).
    bool cellAt(int x, int y, int &row, int &col, int &left, int &right) const;

protected:
    void mouseMoveEvent(QMouseEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    void mouseDoubleClickEvent(QMouseEvent *e) override;
    void leaveEvent(QEvent *e) override;

private:
    QTimer hover_;
    QPoint last_;
};

class TfrmWeekViewInfo : public QWidget {
    Q_OBJECT
public:
    explicit TfrmWeekViewInfo(QWidget *parent = nullptr);

    void ShowBookingInfo(int startTime, int finishTime, const QPoint &at, bool isCustomer, const QString &id,
                         const QString &name, const QString &addr1, const QString &addr2, const QString &addr3);
    void ShowDocBookingInfo(int startTime, int finishTime, const QPoint &at, const QString &id, const QString &name,
                            const QString &docType, const QString &docNumber, const QString &jobNo,
                            const QStringList &shipTo);
    void ShowDownTimeInfo(int startTime, int finishTime, const QPoint &at, const QString &description);
    void ShowInfoAt(int x, int y);
    void HideInfo() { hide(); }

    QLabel *lbCustomer, *lbDSPCustomer, *lbTime, *lbDSPTime, *lbAddress, *lbDoc, *lbDSPDoc, *lbJob, *lbDSPJob,
        *lbDownTime, *lbDSPDownTime;
    QLabel *lbDSPAddress[6];

private:
    void placeAddress(int firstTop, int lines);
    void showTime(int startTime, int finishTime);
    void fitWidth();

    QFrame *bevel_;
};

} // namespace zarn::sd

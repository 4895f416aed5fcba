#pragma once
// The contractor schedule editor: a contractor list narrowed by area,
// discipline and a find text, one contractor's week or every listed
// contractor's day as a grid of time timeRows with the bookings painted in
// bands, and one contractor's down time for a week. The actions on the
// grids open the booking, down-time and move dialogs on the editor's own
// data form.
//
// A fill reads the shown days' bookings of the shown contractors with their
// customer, prospect and document in one statement (products once per
// document), and their down time in another; painting reads only what the
// fill put into the cells.
#include "zarn/scheduling/Booking.h"
#include "zarn/scheduling/Downtime.h"
#include "zarn/scheduling/EditVendDat.h"

#include <QColor>
#include <QDate>
#include <QDialog>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace zarn::reportcontrols {
class TKvoADSRptAllListBox;
}
class QTableWidget;
class QTimer;

namespace zarn::scheduling {

struct TScheduleColumn {
    QString ColVendID;
    QDate ColDate;
    QString ColCaption;
    int ColNumber = 0;
};

struct TTimeSlot {
    Minutes StartMin = 0;
    Minutes FinishMin = 0;
};

// A booking under a cell.
struct TCellBooking {
    bool IsCustomer = true;
    QString ID, VendID, PartyID, OEInv, OEDT;
    int Start = 0, Finish = 0;
    QDate BegDate, EndDate;
    bool PaidFor = false;
};

// A down-time row under a cell.
struct TCellDownTime {
    quint32 Word = 0;
    QString Description, ID;
    int Start = 0, Finish = 0;
    QDate BegDate, EndDate;
};

inline const QColor DefaultBookingColor = QColor(255, 255, 0);
// The colour value of a contractor's COLOR (blue in the high byte).
QColor ContractorColor(int value);

// The dialogs the actions open; a test puts its own answers in.
struct TScheduleDialogs {
    std::function<bool(BookingMode, int, int, const QDate &, const QDate &, const QString &, const QString &,
                       const QString &, const QString &, QString &, bool, bool, TfrmEditVendDat &)>
        booking = ShowBookingDialog;
    std::function<bool(DowntimeMode, int, int, const QDate &, const QDate &, const QString &, const QString &, quint32,
                       TfrmEditVendDat &)>
        downtime = ShowDowntimeDialog;
    std::function<bool(const QString &, int, TfrmEditVendDat &, const QStringList &, const QDate &, const QDate &)> move;
};

class TScheduleEditor : public QWidget, public TVendDatOwner {
    Q_OBJECT
public:
    // `modal`: the document's editor (no refresh timer, no move, no saved
    // filters); `docVendID`: its contractor.
    explicit TScheduleEditor(bool modal = false, const QString &docVendID = {}, QWidget *parent = nullptr);
    ~TScheduleEditor() override;

    TfrmEditVendDat &dataForm() { return *form_; }
    TScheduleDialogs dialogs;

    // TVendDatOwner
    QStringList AreaFilter() const override { return areas_; }
    // The find box narrows the list by ID or company; the list is ordered
    // by either.
    QString FindText() const override;
    Choice FindByChoice() const override;
    Choice OrderChoice() const override;
    QStringList DisciplineFilter() const override { return disciplines_; }
    QString EditorContractorID() const override { return docVendID_; }
    void ShowContractor(const QString &company) override;

    QDate ScheduleDate;
    QString BookingSummary;
    int LastMouseX = 0, LastMouseY = 0;
    std::vector<TScheduleColumn> ScheduleColumns, DownTimeColumns;
    std::vector<TTimeSlot> ScheduleSlots, DownTimeSlots;
    bool VendorView() const;

    void ReloadVendors();
    void BuildTimeRows();
    void BuildWeekColumns();
    void BuildVendorColumns();
    void BuildDownTimeColumns();
    void ClearSchedule();
    void FillSchedule();
    void RefreshDownTime();
    void SetScheduleDate(const QDate &date);
    void SetViewBy(bool vendorView);
    void SetDisciplines(const QStringList &keys);
    void SetAreas(const QStringList &keys);
    int ColumnOfDate(const std::vector<TScheduleColumn> &columns, const QDate &date) const;
    int ColumnOfVendor(const QString &id) const;
    bool GetCellSlot(bool downTimeGrid, int col, int row, QDate &date, int &start, int &finish) const;
    // For the schedule grid's current cell.
    bool FindCellBooking(TCellBooking &found);
    bool FindCellDownTime(TCellDownTime &found);
    // Shows the Schedule page on a booking's day, or a contractor's day.
    void ShowBooking(const QString &bookingID);
    void ShowContractorDay(const QString &contractorID, const QDate &date);
    bool HasRight() const;
    // The modal editor's booking rule by the system's NewInvLayers.
    bool CanBookContractor();

    // Actions, on the current cell.
    void ppmActionBkngPopup();
    void ppmiAddBkngClick();
    void ppmiDeleteBkngClick();
    void ppmiEditBkngClick();
    void ppmiViewBkngClick();
    // "&Edit " > "&Notes" / "&Work to do": the booking's NOTE or TODO typed
    // in the memo editor and stored in a unit of its own, only while the
    // text is still the one the editor opened with.
    void ppmiEditTextClick(bool notes);
    // "&View " > "&Notes" / "&Work to do", read-only.
    void ppmiViewTextClick(bool notes);
    void mniMoveBookingClick();
    void sagScheduleMouseUp(int x, int y);
    void sagScheduleDblClick();
    void ppmiAddDtmClick();
    void ppmiEditDtmClick();
    void ppmiViewDtmClick();
    void ppmiDeleteDtmClick();
    void bbnAddClick();
    void bbnDeleteClick();
    void bbnCheckLoadClick();
    // Pick: the area or discipline filter in the shared "all" list pick, a
    // date box in the calendar; for the box that last had the focus.
    void bbnPickClick();
    void tmRefreshTimer();
    void showPage(int page);

    // The document context of the modal editor.
    QString DocCustID, DocNumber, DocToDo, DocType;
    bool DocIsCustomer = true;
    // The modal editor's result: OK pressed or a booking chosen.
    std::function<void()> closeWithOK;

    QTabWidget *pcScheduler;
    QWidget *tsList, *tsSchedule, *tsDownTime;
    QLineEdit *edAreaL, *edDisciplineL, *edVendorL, *edFind = nullptr, *edSchDateS, *edSchDateD;
    QTableWidget *dbgVend, *sagSchedule, *sagDowntime;
    QRadioButton *rbWeek, *rbVendor, *rbFindByID = nullptr, *rbOrderByID = nullptr;
    QPushButton *bbnFind = nullptr;
    QLabel *lbSchdDate, *lbNotes;
    QPushButton *bbnOK, *bbnAdd, *bbnDelete, *bbnPick, *bbnFindBooking, *bbnCheckLoad, *bbnHelp;
    QMenu *ppmActionBkng, *ppmActionDtm;
    QAction *ppmiAddBkng, *ppmiDeleteBkng, *ppmiEdit, *ppmiEditBkng, *mniMoveBooking, *ppmiEditNote, *ppmiView,
        *ppmiViewBkng, *ppmiViewNote, *ppmiEditTodo = nullptr, *ppmiViewTodo = nullptr, *mniViewDetails = nullptr;
    QTimer *tmRefresh = nullptr;
    // The filter lists the pick dialogs run on (never shown themselves).
    reportcontrols::TKvoADSRptAllListBox *rptArea = nullptr, *rptDisciplines = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void fillList();
    void paintBand(QTableWidget *grid, const std::vector<TTimeSlot> &timeRows, int col, int start, int finish,
                   const QString &shortText, const QColor &color, Qt::BrushStyle style, const QString &hint);
    void paintDownTime(QTableWidget *grid, const std::vector<TTimeSlot> &timeRows,
                       const std::vector<TScheduleColumn> &columns, bool vendorView);
    void clearCells(QTableWidget *grid);
    bool needContractor();
    // The booking or down time under the current cell; 6367 when none.
    bool bookingUnderCell(TCellBooking &b);
    // The modal editor's change guards: not ended, and the document's party.
    bool mayChangeForDocument(const TCellBooking &b);
    QString bookingText(const QString &id, bool notes) const;
    bool downTimeUnderCell(TCellDownTime &d);
    void refill();
    void deleteBooking(const TCellBooking &b);
    void releaseLaidLines(const TCellBooking &b);
    void addBookingAt(int start, int finish, const QDate &begin, const QDate &end);
    void saveFilters();
    void loadFilters();
    void showSummary(QLineEdit *box, const QStringList &keys);

    bool modal_;
    QWidget *pickFor_ = nullptr;
    QString docVendID_;
    QStringList areas_, disciplines_;
    std::unique_ptr<TfrmEditVendDat> form_;
    // The rows the last fill read (the cells' bookings, table order).
    std::vector<TCellBooking> shown_;
    struct ShownDownTime {
        TCellDownTime row;
        QString VendID;
    };
    std::vector<ShownDownTime> shownDown_;
};

// The contractor schedule editor of the Scheduler program.
class TfrmEditVendMdi : public TScheduleEditor {
    Q_OBJECT
public:
    explicit TfrmEditVendMdi(QWidget *parent = nullptr);
};

// Its modal twin for a document line.
class TfrmEditVendNrm : public QDialog {
    Q_OBJECT
public:
    TfrmEditVendNrm(bool isCustomer, const QString &contractorID, const QString &custID, const QString &docNumber,
                    const QString &workToDo, const QDate &layDate, const QString &docType, QWidget *parent = nullptr);
    TScheduleEditor *editor;
};

// Shows the modal editor; the result is the chosen or added booking's
// summary, "del" after the document's booking was deleted, else empty.
void ShowEditVendors(bool isCustomer, const QString &contractorID, const QString &custID, const QString &docNumber,
                     const QString &workToDo, const QDate &layDate, const QString &docType, QString &result);
// Puts it where the document editor looks for it.
void InstallScheduleEditors();

} // namespace zarn::scheduling

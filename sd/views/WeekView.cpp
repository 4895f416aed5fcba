/*
 * Shows a week of bookings, one row per contractor and one column per day, and lets a booking be
 * moved to another day or contractor by mouse or keyboard. RebuildContractors runs when a filter
 * changes: it queries the contractors, goes to the current week and calls ReloadWeeks, which a
 * timer also calls later. FWeeks lies one row below the title row, and painting, hit testing and
 * dropping all rely on that offset. A drag goes from BeginDrag through DragOver to Drop, and the
 * database is checked again before the move is written. The free functions for bars, drop tests,
 * buttons and moves also serve the window that compares disciplines.
 */
#include "zarn/sd/WeekView.h"

#include "zarn/base/KvoUtil.h"
#include "zarn/base/ModuleShell.h"
#include "zarn/base/ModuleStart.h"
#include "zarn/base/Settings.h"
#include "zarn/base/SmallDialogs.h"
#include "zarn/common/DocTypes.h"
#include "zarn/common/Messages.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/DataSet.h"
#include "zarn/db/Query.h"
#include "zarn/reportcontrols/KvoRptAllPickADS.h"
#include "zarn/scheduling/BookingMove.h"
#include "zarn/scheduling/FilterPicks.h"
#include "zarn/scheduling/ScheduleEditor.h"
#include "zarn/scheduling/SchUtil.h"
#include "zarn/ui/DataControls.h"
#include "zarn/ui/Prompt.h"

#include <QApplication>
#include <algorithm>
#include <cmath>
#include <numeric>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QStyle>
#include <QTime>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPainter>
#include <QPushButton>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

namespace zarn::sd {

namespace {

// loadFilters and saveFilters must use the same two names, or a saved filter is not found again.
const QString kDisciplines = QStringLiteral("SDWeekViewDisciplines");
const QString kAreas = QStringLiteral("SDWeekViewAreas");
const QString kWeekViewKind = QStringLiteral("WeekView");

const QColor kDownTime(247, 247, 247);
const QColor kConfirmed(204, 255, 204);
const QColor kUnconfirmed(255, 236, 236);

QString summary(const QStringList &keys)
{
    return scheduling::FilterSummary(keys);
}

// "a IN (:p0, :p1, ...)" with the keys bound, so that a quote in a code is
// matched like any other character.
QString inList(const QString &column, const QString &prefix, const QStringList &keys, db::Params &params)
{
    QStringList names;
    // Prefix "Z" with two keys gives "V.ZIP IN (:Z0, :Z1)". Lists that share one params map need
    // different prefixes, or the second would overwrite the first one's values. The callers leave
    // out an empty list, since "IN ()" is not valid SQL.
    for (int i = 0; i < keys.size(); ++i) {
        const QString n = prefix + QString::number(i);
        names << QLatin1Char(':') + n;
        params.insert(n, keys.at(i));
    }
    return column + QStringLiteral(" IN (") + names.join(QStringLiteral(", ")) + QLatin1Char(')');
}

// Blank parts leave no double space: "Ms", " " and "Lee" give "Ms Lee".
QString joinNonEmpty(const QStringList &parts)
{
    QStringList kept;
    for (const QString &p : parts)
        if (!p.trimmed().isEmpty())
            kept << p.trimmed();
    return kept.join(QLatin1Char(' '));
}

} // namespace

void ReadSchedulerDay(const db::ConnectionPtr &con, int &dayStart, int &dayFinish)
{
    // The defaults go in first, so the early return and a refused pair both leave the caller with
    // a usable day.
    dayStart = scheduling::DefaultDayStart;
    dayFinish = scheduling::DefaultDayFinish;
    db::Query sys(con, QStringLiteral("SELECT SDSTIME, SDFTIME FROM Sys"));
    sys.open();
    if (sys.eof() || sys[QStringLiteral("SDSTIME")].isNull() || sys[QStringLiteral("SDFTIME")].isNull())
        return;
    const int s = sys[QStringLiteral("SDSTIME")].asInteger(), f = sys[QStringLiteral("SDFTIME")].asInteger();
    // A stored day is taken only if it ends after it starts, because the callers divide by its
    // length. Otherwise both defaults stand; the two sources are not mixed.
    if (f > s) {
        dayStart = s;
        dayFinish = f;
    }
}

// Returns the date in the box, or nothing once the user has been told why. On a refusal the box
// has the focus and its text is selected, so the next typing replaces it.
std::optional<QDate> CheckDateBox(QLineEdit *box)
{
    const QString text = box->text().trimmed();
    const auto refuse = [box](int number, const QString &message) {
        box->setFocus();
        box->selectAll();
        ui::prompter().message(ui::MessageKind::Error, number, message);
        return std::optional<QDate>();
    };
    if (text.isEmpty())
        return refuse(6068, FormatZarnMessage(6068, {4}, {}));
    const std::optional<QDate> d = db::readShortDate(text);
    if (!d)
        return refuse(6023, FormatZarnMessage(6023, {db::shortDateFormat().toUpper()}));
    return d;
}

QVBoxLayout *ViewButtons(QPushButton *&ok, QPushButton *&update, QPushButton *&pick, QPushButton *&help)
{
    // The pairs hold references to the caller's pointers, so assigning b in the loop sets the
    // window's own members. The buttons get their parent when the caller puts the returned layout
    // into the window.
    const std::pair<QPushButton *&, std::pair<const char *, int>> made[] = {
        {ok, {"bbnOK", 2000}}, {update, {"bbnUpdate", 2128}}, {pick, {"bbnPick", 2002}}, {help, {"bbnHelp", 2003}}};
    auto *buttons = new QVBoxLayout;
    for (const auto &[b, what] : made) {
        b = new QPushButton(LoadZarnResString(what.second));
        b->setObjectName(QLatin1String(what.first));
        buttons->addWidget(b);
    }
    buttons->addStretch();
    // Pick is usable just while a box it can fill has the focus; PickBoxEvent turns it on. It
    // takes no focus itself, since a click would otherwise make the box lose the focus and disable
    // the button before the click counts.
    pick->setEnabled(false);
    pick->setFocusPolicy(Qt::NoFocus);
    return buttons;
}

QToolButton *FlatButton(const char *name, const char *text, const char *hint)
{
    auto *b = new QToolButton;
    b->setObjectName(QLatin1String(name));
    b->setText(QLatin1String(text));
    b->setToolTip(QLatin1String(hint));
    b->setAutoRaise(true);
    // Takes no focus, so a click leaves the date box as it is and does not set off its exit check.
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

// Handles the events that the boxes with a Pick button have in common, for the event filters of
// both windows. It returns true only for a double-click, which is then used up; focus events are
// noted and still reach the box. The caller must pass widgets only, as watched is cast without a
// check.
bool PickBoxEvent(QObject *watched, QEvent *event, QWidget *&pickFor, QPushButton *pick, QWidget *dateBox,
                  const std::function<void()> &dateExit)
{
    if (event->type() == QEvent::FocusIn) {
        pickFor = static_cast<QWidget *>(watched);
        pick->setEnabled(true);
    } else if (event->type() == QEvent::FocusOut) {
        // For the date box the handler passed in has to disable the button itself, because a
        // refused date may bring the focus straight back.
        if (watched == dateBox)
            ui::runGuarded(dateExit);
        else
            pick->setEnabled(false);
    } else if (event->type() == QEvent::MouseButtonDblClick) {
        pickFor = static_cast<QWidget *>(watched);
        // click() does nothing on a disabled button, so this relies on the first press having
        // given the box the focus.
        pick->click();
        return true;
    }
    return false;
}

// Gives the schedule editor already open in the main window, or else makes, tracks and shows a new
// one. It returns nullptr when there is no main window, so callers must test the result.
scheduling::TfrmEditVendMdi *FindOrCreateScheduleEditor()
{
    TModuleMainWindow *main = TModuleMainWindow::Current();
    if (!main)
        return nullptr;
    for (QMdiSubWindow *sub : main->mdiArea()->subWindowList())
        if (auto *editor = qobject_cast<scheduling::TfrmEditVendMdi *>(sub->widget()))
            return editor;
    auto *editor = new scheduling::TfrmEditVendMdi;
    main->AddChildWindow(editor);
    main->trackWindow(QStringLiteral("EditVend"), editor);
    editor->show();
    return editor;
}

TfrmWeekView::TfrmWeekView(QWidget *parent) : QWidget(parent), con_(scheduling::ProgramConnection())
{
    setObjectName(QStringLiteral("frmWeekView"));
    setWindowTitle(QStringLiteral("Week View"));
    setAttribute(Qt::WA_DeleteOnClose);

    gbDate = new QGroupBox(this);
    auto *dl = new QHBoxLayout(gbDate);
    edDate = new QLineEdit;
    edDate->setObjectName(QStringLiteral("edDate"));
    dl->addWidget(ui::buddyLabel(QStringLiteral("Date :"), edDate));
    edDate->setFixedWidth(80);
    dl->addWidget(edDate);
    sbnRwndS = FlatButton("sbnRwndS", "<", "Prev Day");
    sbnFwdS = FlatButton("sbnFwdS", ">", "Next Day");
    dl->addWidget(sbnRwndS);
    dl->addWidget(sbnFwdS);
    dl->addSpacing(12);
    edArea = new QLineEdit(QStringLiteral("Any"));
    edArea->setObjectName(QStringLiteral("edArea"));
    dl->addWidget(ui::buddyLabel(QStringLiteral("Area :"), edArea));
    edArea->setReadOnly(true);
    edArea->setFixedWidth(120);
    dl->addWidget(edArea);
    dl->addSpacing(12);
    edDiscipline = new QLineEdit(QStringLiteral("Any"));
    edDiscipline->setObjectName(QStringLiteral("edDiscipline"));
    dl->addWidget(ui::buddyLabel(QStringLiteral("Discipline :"), edDiscipline));
    edDiscipline->setReadOnly(true);
    edDiscipline->setFixedWidth(120);
    dl->addWidget(edDiscipline);
    dl->addStretch();

    gbBookings = new QGroupBox(QStringLiteral("Bookings"), this);
    auto *bl = new QVBoxLayout(gbBookings);
    sgData = new TCustGrid;
    sgData->setObjectName(QStringLiteral("sgData"));
    sgData->setAccessibleName(gbBookings->title());
    // Column 0 holds the contractor and columns 1 to 7 the days. Row 0 is painted as the title row
    // in place of the hidden header, so the grid has at least two rows.
    sgData->setColumnCount(8);
    sgData->setRowCount(2);
    sgData->horizontalHeader()->hide();
    sgData->verticalHeader()->hide();
    sgData->verticalHeader()->setDefaultSectionSize(18);
    sgData->setMinimumHeight(308);
    // Not needed, as sizeColumns fixes the grid's width to hold its eight columns.
    sgData->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    bl->addWidget(sgData);

    QVBoxLayout *buttons = ViewButtons(bbnOK, bbnUpdate, bbnPick, bbnHelp);

    auto *grid = new QGridLayout(this);
    grid->addWidget(gbDate, 0, 0);
    grid->addWidget(gbBookings, 1, 0);
    grid->addLayout(buttons, 0, 1, 2, 1);
    grid->setRowStretch(1, 1);

    rptDisciplines = scheduling::MakeFilterPick(this, con_, false);
    rptArea = scheduling::MakeFilterPick(this, con_, true);

    // The scheduler's day, read once.
    ReadSchedulerDay(con_, FDayStart, FDayFinish);

    FInfo = new TfrmWeekViewInfo(this);
    FInfo->hide();

    sgData->drawCell = [this](QPainter &p, const QRect &r, int row, int col) { drawCell(p, r, row, col); };
    sgData->OnMouseMove = [this](int x, int y) { gridMouseMove(x, y); };
    sgData->OnMouseLeave = [this] { FInfo->HideInfo(); };
    sgData->OnMouseDown = [this](int x, int y, Qt::MouseButton b) { gridMouseDown(x, y, b); };
    sgData->OnMouseUp = [this](int x, int y) { gridMouseUp(x, y); };
    sgData->OnMouseHover = [this](int x, int y) {
        int row, col, l, r;
        if (sgData->cellAt(x, y, row, col, l, r))
            ui::runGuarded([&] { HoverAt(row, col, x - l, sgData->viewport()->mapToGlobal(QPoint(x, y)) + QPoint(15, 15)); });
    };
    sgData->OnDblClick = [this] {
        int row, col, l, r;
        if (sgData->cellAt(FMouseX, FMouseY, row, col, l, r))
            ui::runGuarded([&] { OpenAt(row, col, FMouseX - l); });
    };

    // textEdited comes from typing and not from setText, so the flag tells a date the user typed
    // from one that the code wrote.
    connect(edDate, &QLineEdit::textEdited, this, [this] { FDateEdited = true; });
    connect(sbnRwndS, &QToolButton::clicked, this, [this] {
        SetWeekDate(WeekDate().addDays(-7));
        ReloadWeeks();
    });
    connect(sbnFwdS, &QToolButton::clicked, this, [this] {
        SetWeekDate(WeekDate().addDays(7));
        ReloadWeeks();
    });
    connect(bbnOK, &QPushButton::clicked, this, &QWidget::close);
    connect(bbnUpdate, &QPushButton::clicked, this, [this] { ui::runGuarded([this] { ReloadWeeks(); }); });
    connect(bbnPick, &QPushButton::clicked, this, [this] { ui::runGuarded([this] { bbnPickClick(); }); });
    for (QWidget *w : {static_cast<QWidget *>(edDate), static_cast<QWidget *>(edArea), static_cast<QWidget *>(edDiscipline)})
        w->installEventFilter(this);
    // Brings the grid's key presses to eventFilter, which runs the drag from the keyboard.
    sgData->installEventFilter(this);
    // With the keys: Space takes up the cell's booking, the arrows carry it,
    // Return drops it and Escape puts it back.
    connect(sgData, &QTableWidget::currentCellChanged, this, [this](int row, int col) {
        // Plain movement of the current cell does nothing; it carries the bar only during a drag.
        if (FDragging)
            DragOver(row, col);
    });

    openBooking = [](const QString &id) {
        if (auto *editor = FindOrCreateScheduleEditor())
            editor->ShowBooking(id);
    };
    openContractorDay = [](const QString &vend, const QDate &day) {
        if (auto *editor = FindOrCreateScheduleEditor())
            editor->ShowContractorDay(vend, day);
    };

    // The saved filters must be in place before RebuildContractors builds its query from them.
    // That call also sets the first date and loads the first week.
    loadFilters();
    RebuildContractors();
    // Every 30 seconds, so that changes made elsewhere show up without the Update button.
    tmRefresh.setInterval(30000);
    connect(&tmRefresh, &QTimer::timeout, this, [this] {
        // A reload under a drag would pull the dragged booking away.
        if (FDragging)
            return;
        // Stopped for the length of the reload, so that a message box shown meanwhile does not let
        // the timer start a second one. The next 30 seconds count from the end of the reload.
        tmRefresh.stop();
        ui::runGuarded([this] { ReloadWeeks(); });
        tmRefresh.start();
    });
    tmRefresh.start();
}

TfrmWeekView::~TfrmWeekView()
{
    tmRefresh.stop();
    FWeeks.clear();
    // An exception that left a destructor would end the program, so it is caught here.
    try {
        saveFilters();
    } catch (...) {
        // A settings file that cannot be written loses the filters only.
    }
}

void TfrmWeekView::loadFilters()
{
    // Sets the fields and texts directly instead of through SetDisciplines and SetAreas, which
    // would rebuild the list twice.
    disciplines_ = scheduling::ReadFilterKeys(con_, kDisciplines, false);
    areas_ = scheduling::ReadFilterKeys(con_, kAreas, true);
    edDiscipline->setText(summary(disciplines_));
    edArea->setText(summary(areas_));
}

void TfrmWeekView::saveFilters()
{
    scheduling::WriteFilterKeys(kDisciplines, disciplines_);
    scheduling::WriteFilterKeys(kAreas, areas_);
}

// An empty list lifts the filter. The rebuild also takes the window back to the current week, and
// the same holds for SetAreas.
void TfrmWeekView::SetDisciplines(const QStringList &keys)
{
    disciplines_ = keys;
    edDiscipline->setText(summary(keys));
    RebuildContractors();
}

void TfrmWeekView::SetAreas(const QStringList &keys)
{
    areas_ = keys;
    edArea->setText(summary(keys));
    RebuildContractors();
}

void TfrmWeekView::RebuildContractors()
{
    db::Params params;
    // "IS NOT TRUE" also keeps contractors whose INACTIVE is null, which "= FALSE" would drop.
    QString sql = QStringLiteral("SELECT V.ID, V.COMPANY, UPPER(V.COMPANY) AS SORTFLD FROM VEND V "
                                 "WHERE V.CONTRACTOR IS TRUE AND V.INACTIVE IS NOT TRUE");
    if (!disciplines_.isEmpty())
        sql += QStringLiteral(" AND ") + inList(QStringLiteral("V.DISCIPLINE"), QStringLiteral("D"), disciplines_, params);
    if (!areas_.isEmpty())
        sql += QStringLiteral(" AND ") + inList(QStringLiteral("V.ZIP"), QStringLiteral("Z"), areas_, params);
    // Sorted in upper case, so that case does not split the list; the ID gives contractors of the
    // same name a fixed order.
    sql += QStringLiteral(" ORDER BY SORTFLD, V.ID");
    FWeeks.clear();
    FDragItem.reset();
    // FDragWeek points into FWeeks, which has just been emptied, so it must not be kept.
    FDragWeek = nullptr;
    db::Query q(con_, sql);
    for (auto it = params.cbegin(); it != params.cend(); ++it)
        q.setParam(it.key(), it.value());
    q.open();
    for (; !q.eof(); q.next())
        FWeeks.push_back(std::make_unique<TVendWeek>(q[QStringLiteral("ID")].asString(), con_));
    sgData->setRowCount(FWeeks.empty() ? 2 : int(FWeeks.size()) + 1);
    // FWeeks[r] belongs to grid row r + 1. The names are set as items here, once per rebuild,
    // while ReloadWeeks fills the other cells.
    for (int r = 0; r < int(FWeeks.size()); ++r)
        sgData->setItem(r + 1, 0, new QTableWidgetItem(FWeeks[size_t(r)]->Company));
    // Has to follow the query, since the name column is fitted to the companies now in FWeeks.
    sizeColumns();
    // The keys start from the first contractor's Sunday.
    sgData->setCurrentCell(1, 1);
    SetWeekDate(QDate::currentDate());
    ReloadWeeks();
}

// Whatever day is given, the box gets the first day of its week, so that column 1 starts the week.
// Nothing is loaded; the caller does that next.
void TfrmWeekView::SetWeekDate(const QDate &date)
{
    edDate->setText(scheduling::WeekStart(date).toString(db::shortDateFormat()));
}

QDate TfrmWeekView::WeekDate() const
{
    const std::optional<QDate> d = db::readShortDate(edDate->text());
    // A readable date is returned as it stands. Moving it to the start of the week is left to
    // SetWeekDate, which a typed date passes through when the box is left.
    return d ? *d : scheduling::WeekStart(QDate::currentDate());
}

QFont TfrmWeekView::titleFont() const
{
    QFont f = sgData->font();
    f.setBold(true);
    return f;
}

QString TfrmWeekView::dayTitle(int col) const
{
    // Column 1 is the date in the box and column 7 is six days later. The C locale gives the same
    // English names that sizeColumns measures.
    return QLocale::c().toString(WeekDate().addDays(col - 1), QStringLiteral("ddd dd MMM"));
}

void TfrmWeekView::sizeColumns()
{
    // As wide as the longest title or name the column can show, so that no
    // week and no contractor is cut: every day and month name is tried once.
    constexpr int kPadding = 8;
    const QFontMetrics title(titleFont());
    int day = 75;
    // Seven days in a row from the first of a month cover the seven weekdays, so this measures 7 *
    // 12 = 84 titles. 75 pixels is the least width.
    for (int weekday = 0; weekday < 7; ++weekday)
        for (int month = 1; month <= 12; ++month)
            day = std::max(day, title.horizontalAdvance(QLocale::c().toString(
                                    QDate(2026, month, 1).addDays(weekday), QStringLiteral("ddd dd MMM"))) +
                                    kPadding);
    int names = std::max(126, title.horizontalAdvance(LoadZarnResString(3069)) + kPadding);
    const QFontMetrics plain(sgData->font());
    for (const auto &w : FWeeks)
        names = std::max(names, plain.horizontalAdvance(w->Company) + kPadding);
    sgData->setColumnWidth(0, names);
    for (int c = 1; c < 8; ++c)
        sgData->setColumnWidth(c, day);
    // The width is fixed to the columns, the frame and room for a vertical scroll bar. With the
    // least widths the columns take 126 + 7 * 75 = 651 pixels.
    sgData->setFixedWidth(names + 7 * day + 2 * sgData->frameWidth() +
                          sgData->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, sgData));
}

void TfrmWeekView::ReloadWeeks()
{
    // Read once, so that the contractors are loaded for the same week even if the text changes.
    // The contractor list itself is not queried again here.
    const QDate d = WeekDate();
    for (auto &w : FWeeks) {
        w->ClearDays();
        w->Load(d);
    }
    // What the grid paints, as items too, for a screen reader: the titles
    // of the first row (also the columns' titles) and each day's bookings.
    QStringList titles{LoadZarnResString(3069)};
    for (int c = 1; c < 8; ++c)
        titles << dayTitle(c);
    sgData->setHorizontalHeaderLabels(titles);
    for (int c = 0; c < 8; ++c) {
        auto *item = new QTableWidgetItem(titles.at(c));
        item->setFont(titleFont());
        // The table owns its items and deletes the one it replaces, so a reload every 30 seconds
        // does not pile them up.
        sgData->setItem(0, c, item);
    }
    for (int r = 0; r < int(FWeeks.size()); ++r)
        for (int c = 1; c < 8; ++c) {
            // Days count from 0 and grid columns from 1, so column 1 is day 0.
            const TVendDay &day = FWeeks[size_t(r)]->GetDay(c - 1);
            QStringList said;
            for (int i = 0; i < day.Count(); ++i) {
                const TVendBooking &b = day.GetItem(i);
                // Times are minutes since midnight: 570 to 630 reads "09:30-10:30". QTime wraps at
                // midnight, so 1440 reads "00:00".
                said << QStringLiteral("%1 %2-%3")
                            .arg(LoadZarnResString(b.IsDownTime ? 180 : 220),
                                 QTime(0, 0).addSecs(b.StartTime * 60).toString(QStringLiteral("HH:mm")),
                                 QTime(0, 0).addSecs(b.FinishTime * 60).toString(QStringLiteral("HH:mm")));
            }
            auto *item = new QTableWidgetItem;
            // Stored under the accessible role and not as display text, since drawCell shows the
            // bookings as bars.
            item->setData(Qt::AccessibleTextRole, said.join(QStringLiteral(", ")));
            sgData->setItem(r + 1, c, item);
        }
    sgData->viewport()->update();
    // The date in the box is now the loaded one, so leaving the box need not load it again.
    FDateEdited = false;
}

// Turns a booking's times into the left and right pixel of its bar. For a cell from 100 to 200 and
// a day from 480 to 880, a minute is 0.25 pixels, so a booking from 560 to 680 spans 120 to 150.
// The day must be longer than zero.
std::pair<int, int> BarSpanIn(const TVendBooking &item, int left, int right, int dayStart, int dayFinish)
{
    const double p = double(right - left) / double(dayFinish - dayStart);
    return {left + int((item.StartTime - dayStart) * p), left + int((item.FinishTime - dayStart) * p)};
}

// Paints a booking as a filled bar, or, while it is dragged, as a thick outline where it fits and
// a red hatch where it does not. Down time is tested before Confirmed, so it keeps its grey
// whatever that flag says.
void DrawBookingBar(QPainter &p, const QRect &cell, const TVendBooking &item, int dayStart, int dayFinish, bool dragBar,
                    bool dropAllowed)
{
    const auto [l, r] = BarSpanIn(item, cell.left(), cell.left() + cell.width(), dayStart, dayFinish);
    // The right edge stops at r - 1, so that two bookings that touch do not share a pixel. In a
    // cell 18 pixels high the bar runs from 4 to 13 pixels below the top.
    const QRect bar(QPoint(l, cell.top() + 4), QPoint(r - 1, cell.top() + cell.height() - 5));
    const QColor colour = item.IsDownTime ? kDownTime : item.Confirmed ? kConfirmed : kUnconfirmed;
    if (!dragBar) {
        p.setPen(colour.darker(180));
        p.setBrush(colour);
        // An outline drawn by QPainter reaches one pixel past its rectangle to the right and
        // below, hence the -1.
        p.drawRect(bar.adjusted(0, 0, -1, -1));
        return;
    }
    if (dropAllowed) {
        p.setPen(QPen(colour.darker(180), 2));
        p.setBrush(Qt::NoBrush);
        p.drawRect(bar.adjusted(0, 0, -1, -1));
        return;
    }
    p.setPen(QColor(Qt::red).darker(180));
    p.setBrush(QBrush(Qt::red, Qt::DiagCrossPattern));
    p.drawRect(bar.adjusted(0, 0, -1, -1));
}

std::pair<int, int> TfrmWeekView::BarSpan(const TVendBooking &item, int left, int right) const
{
    return BarSpanIn(item, left, right, FDayStart, FDayFinish);
}

// The reverse of BarSpan: with a cell from 100 to 200 and a day from 480 to 880, x = 120 gives 480
// + 80 = 560. The fraction is cut off, so the result can lie a few minutes before the pixel's true
// place.
int TfrmWeekView::MinuteAt(int x, int left, int right) const
{
    return FDayStart + int(double(x - left) / (double(right - left) / double(FDayFinish - FDayStart)));
}

void TfrmWeekView::drawBar(QPainter &p, const QRect &cell, const TVendBooking &item, bool dragBar)
{
    DrawBookingBar(p, cell, item, FDayStart, FDayFinish, dragBar, FDropAllowed);
}

void TfrmWeekView::drawCell(QPainter &p, const QRect &r, int row, int col)
{
    const QRect text = r.adjusted(2, 2, -2, -2);
    if (row == 0) {
        p.fillRect(r, palette().button());
        p.setPen(palette().dark().color());
        p.drawLine(r.bottomLeft(), r.bottomRight());
        p.drawLine(r.topRight(), r.bottomRight());
        p.setFont(titleFont());
        p.setPen(palette().windowText().color());
        if (col == 0)
            p.drawText(text, Qt::AlignLeft | Qt::AlignVCenter, LoadZarnResString(3069));
        else
            p.drawText(text, Qt::AlignCenter, dayTitle(col));
        return;
    }
    p.fillRect(r, sgData->palette().base());
    p.setPen(palette().windowText().color());
    // With no contractors the grid still has a row 1, which is left blank here.
    if (FWeeks.empty() || row - 1 >= int(FWeeks.size()))
        return;
    const TVendWeek &w = *FWeeks[size_t(row - 1)];
    if (col == 0) {
        p.drawText(text, Qt::AlignLeft | Qt::AlignVCenter,
                   p.fontMetrics().elidedText(w.Company, Qt::ElideRight, text.width()));
        return;
    }
    const TVendDay &day = w.GetDay(col - 1);
    for (int i = 0; i < day.Count(); ++i)
        drawBar(p, r, day.GetItem(i), false);
    // Painted last to lie over the day's own bars, and only in the cell that DragOver accepted as
    // being on the grid.
    if (FDragging && FDragItem && row == FDragRow && col == FDragCol)
        drawBar(p, r, *FDragItem, true);
}

// Finds what lies under x, counted from the cell's left edge. With bookingsOnly down time is
// passed over, so a booking that shares its minutes is still found. The pointer leads into the
// loaded day, so callers must use or copy it before the next reload.
const TVendBooking *TfrmWeekView::itemAt(int row, int col, int x, bool bookingsOnly) const
{
    if (row < 1 || col < 1 || col > 7 || row > int(FWeeks.size()))
        return nullptr;
    const TVendDay &day = FWeeks[size_t(row - 1)]->GetDay(col - 1);
    const int m = MinuteAt(x, 0, sgData->columnWidth(col));
    for (int i = 0; i < day.Count(); ++i) {
        const TVendBooking &it = day.GetItem(i);
        if (it.Covers(m) && (!bookingsOnly || !it.IsDownTime))
            return &it;
    }
    return nullptr;
}

// Reads the details afresh by ID, since the loaded item serves just to find the record. If that
// record has gone since the last reload, no box appears.
void ShowItemInfo(TfrmWeekViewInfo &info, const db::ConnectionPtr &con, const TVendBooking &item, const QPoint &at)
{
    if (item.IsDownTime) {
        db::Query d(con, QStringLiteral("SELECT STARTTIME, FINISHTIME, DESCRIPT FROM Vdowntm WHERE ID = :I"));
        d.setParam(QStringLiteral("I"), item.ID);
        d.open();
        if (!d.eof())
            info.ShowDownTimeInfo(d[QStringLiteral("STARTTIME")].asInteger(), d[QStringLiteral("FINISHTIME")].asInteger(),
                                    at, d[QStringLiteral("DESCRIPT")].asString());
        return;
    }
    db::Query b(con, QStringLiteral("SELECT STARTTIME, FINISHTIME, CUSTID, PROSPECTID, OEINV, OEDT FROM Booking WHERE ID = :I"));
    b.setParam(QStringLiteral("I"), item.ID);
    b.open();
    if (b.eof())
        return;
    const int start = b[QStringLiteral("STARTTIME")].asInteger(), finish = b[QStringLiteral("FINISHTIME")].asInteger();
    const QString cust = b[QStringLiteral("CUSTID")].asString(), prospect = b[QStringLiteral("PROSPECTID")].asString();
    // A customer goes before a prospect; PROSPECTID is followed only when CUSTID is null or blank.
    const bool isCustomer = !b[QStringLiteral("CUSTID")].isNull() && !cust.trimmed().isEmpty();
    QString id, name, a1, a2, a3;
    if (isCustomer || !prospect.trimmed().isEmpty()) {
        // A table name cannot be a bound parameter, so it is one of two constants, while the ID is
        // bound.
        db::Query c(con, QStringLiteral("SELECT ID, COMPANY, FIRSTNAME, TITLE, BUSRES, ADDR1, ADDR2, CITY, ZIP, STATE FROM %1 "
                                         "WHERE ID = :I")
                              .arg(isCustomer ? QStringLiteral("CUST") : QStringLiteral("PROSPECT")));
        c.setParam(QStringLiteral("I"), isCustomer ? cust : prospect);
        c.open();
        if (!c.eof()) {
            id = c[QStringLiteral("ID")].asString();
            // With BUSRES set the company stands alone; otherwise title, first name and company
            // are joined, so "Ms", "Ann" and "Lee" give "Ms Ann Lee".
            name = c[QStringLiteral("BUSRES")].asBoolean()
                       ? c[QStringLiteral("COMPANY")].asString()
                       : joinNonEmpty({c[QStringLiteral("TITLE")].asString(), c[QStringLiteral("FIRSTNAME")].asString(),
                                       c[QStringLiteral("COMPANY")].asString()});
            a1 = c[QStringLiteral("ADDR1")].asString();
            a2 = c[QStringLiteral("ADDR2")].asString();
            a3 = joinNonEmpty({c[QStringLiteral("CITY")].asString(), c[QStringLiteral("ZIP")].asString(),
                               c[QStringLiteral("STATE")].asString()});
        }
    }
    const QString inv = b[QStringLiteral("OEINV")].asString(), dt = b[QStringLiteral("OEDT")].asString();
    // Number and type together identify a document, so both must be filled in. The box then shows
    // the ship-to lines in place of the customer's address.
    if (!inv.trimmed().isEmpty() && !dt.trimmed().isEmpty()) {
        QStringList shipTo;
        QString job;
        // For a type that is not known the document is not looked up: shipTo and job stay empty,
        // but the number and type are still shown. When a document is found, shipTo has six
        // entries, blank ones included.
        if (GetDocType(dt) != dtNone) {
            db::Query o(con, QStringLiteral("SELECT SHIPTO1, SHIPTO2, SHIPTO3, SHIPTO4, SHIPTO5, SHIPTO6, JOBNO FROM OE "
                                             "WHERE NUMBER = :N AND TYPE = :T"));
            o.setParam(QStringLiteral("N"), inv);
            o.setParam(QStringLiteral("T"), dt);
            o.open();
            if (!o.eof()) {
                for (int i = 1; i <= 6; ++i)
                    shipTo << o[QStringLiteral("SHIPTO%1").arg(i)].asString();
                job = o[QStringLiteral("JOBNO")].asString();
            }
        }
        info.ShowDocBookingInfo(start, finish, at, id, name, dt, inv, job, shipTo);
    } else {
        info.ShowBookingInfo(start, finish, at, isCustomer, id, name, a1, a2, a3);
    }
}

void TfrmWeekView::HoverAt(int row, int col, int x, const QPoint &at)
{
    // A box on show stays as it is, which also saves a query; moving the mouse hides it first.
    if (FInfo->isVisible())
        return;
    const TVendBooking *it = itemAt(row, col, x, false);
    if (!it)
        return;
    ShowItemInfo(*FInfo, con_, *it, at);
}

void TfrmWeekView::OpenAt(int row, int col, int x)
{
    if (row < 1 || col < 1 || row > int(FWeeks.size()))
        return;
    // Bookings are looked for before down time, so one that overlaps down time can still be
    // opened. A spot with neither opens the contractor's day.
    if (const TVendBooking *b = itemAt(row, col, x, true)) {
        openBooking(b->ID);
        return;
    }
    if (itemAt(row, col, x, false))
        return; // down time opens nothing
    // Column 1 is the first day shown, so column 3 opens the day two days later.
    openContractorDay(FWeeks[size_t(row - 1)]->VendID, WeekDate().addDays(col - 1));
}

bool TfrmWeekView::BeginDrag(int row, int col, int x)
{
    const TVendBooking *it = itemAt(row, col, x, false);
    // Down time, a booking over several days and a paid-for booking stay.
    if (!it || it->IsDownTime || it->BegDate != it->EndDate || it->PaidFor)
        return false;
    // A copy is kept, because a reload during the drag would replace the loaded bookings.
    // FDragWeek serves to name the contractor the booking comes from.
    FDragItem = *it;
    FDragWeek = FWeeks[size_t(row - 1)].get();
    FDragging = true;
    return true;
}

// Records the cell under the drag and whether the booking fits there, for drawCell to paint. A
// cell off the days, such as (-1, -1), clears the bar and gives false.
bool TfrmWeekView::DragOver(int row, int col)
{
    FDropAllowed = false;
    const int oldRow = FDragRow, oldCol = FDragCol;
    FDragRow = FDragCol = -1;
    if (!FDragging || !FDragItem)
        return false;
    bool accept = false;
    if (row >= 1 && col >= 1 && col <= 7 && row <= int(FWeeks.size())) {
        accept = true;
        accept = DropFits(FWeeks[size_t(row - 1)]->GetDay(col - 1), *FDragItem);
        // Recorded even when the booking does not fit, since the hatched bar has to appear there
        // to show the refusal.
        FDragRow = row;
        FDragCol = col;
    }
    FDropAllowed = accept;
    if (oldRow != FDragRow || oldCol != FDragCol || true)
        sgData->viewport()->update();
    return accept;
}

// Tells whether the dragged times are free on this day, going by what was last loaded.
// MoveDroppedBooking asks the database again before it writes.
bool DropFits(const TVendDay &day, const TVendBooking &dragged)
{
    const int s = dragged.StartTime, f = dragged.FinishTime;
    for (int i = 0; i < day.Count(); ++i) {
        const TVendBooking &it = day.GetItem(i);
        // The time does not change in a move, so a drop on the booking's own day would alter
        // nothing. Down time is left out of the test, as its IDs come from another table and may
        // equal a booking's.
        if (!it.IsDownTime && it.ID == dragged.ID)
            return false; // its own place
        // Touching ends are allowed; down time and bookings count alike.
        if ((s < it.StartTime && it.StartTime < f) || (s < it.FinishTime && it.FinishTime < f) ||
            (it.StartTime <= s && f <= it.FinishTime))
            return false;
    }
    return true;
}

void TfrmWeekView::EndDrag()
{
    // FDragItem keeps its copy, but with FDragging false it is neither painted nor carried by
    // DragOver.
    FDragging = false;
    FDragWeek = nullptr;
    FDragRow = FDragCol = -1;
    sgData->viewport()->update();
}

// Asks the user, reads the booking again, checks the target for clashes and then writes the move.
// False means the user declined and nothing was changed; a failure is thrown. An invalid toDate
// keeps the booking's day.
bool MoveDroppedBooking(const db::ConnectionPtr &con, const QString &fromCompany, const QString &toVend,
                        const QString &toCompany, const QString &id, const QDate &toDate,
                        const std::function<void(db::Connection &)> &beforeCommit)
{
    if (!ui::confirm(18018, FormatZarnMessage(18018, {fromCompany, toCompany})))
        return false;
    db::Query b(con, QStringLiteral("SELECT VENDID, CUSTID, BEGDATE, ENDDATE, STARTTIME, FINISHTIME, OEINV, OEDT "
                                     "FROM Booking WHERE ID = :I"));
    b.setParam(QStringLiteral("I"), id);
    b.open();
    // The booking may have been deleted since the grid was loaded.
    if (b.eof())
        throw EZarnException(6006, {337});
    scheduling::BookingMovePlan plan;
    plan.ID = id;
    plan.FromVend = b[QStringLiteral("VENDID")].asString();
    plan.ToVend = toVend;
    plan.CustID = b[QStringLiteral("CUSTID")].asString();
    plan.OEInv = b[QStringLiteral("OEINV")].asString();
    plan.OEDT = b[QStringLiteral("OEDT")].asString();
    plan.FromDate = b[QStringLiteral("BEGDATE")].asDate();
    plan.ToDate = toDate.isValid() ? toDate : plan.FromDate;
    plan.FromStart = b[QStringLiteral("STARTTIME")].asInteger();
    plan.FromFinish = b[QStringLiteral("FINISHTIME")].asInteger();
    // The start time is carried over: a drop changes the day or the contractor, not the hour.
    plan.ToStart = plan.FromStart;
    plan.RequireLines = false;
    // Closed before the checks and the move, so that this read is not left open on con meanwhile.
    b.close();
    QString message;
    // The grid can be up to a refresh old, so bookings made since then are caught here. Down time
    // is asked about only if no booking clashes, and message holds the reason from the check that
    // failed.
    if (scheduling::VendorBookingClash(plan.FromStart, plan.FromFinish, message, plan.ToDate, plan.ToDate, id, plan.ToVend, con) ||
        scheduling::VendorDownTimeClash(plan.FromStart, plan.FromFinish, message, plan.ToDate, plan.ToDate, id, plan.ToVend, con))
        throw EZarnException(message);
    // Declared outside the try so that the handler can read what WriteBookingMove left in it.
    bool clash = false;
    try {
        // The move runs on a connection of its own, without a log-in, so
        // that its writes commit or roll back together.
        const db::ConnectionPtr mover = con->clone();
        mover->setUserName(QStringLiteral("Program"));
        scheduling::WriteBookingMove(mover, plan, clash, beforeCommit);
    } catch (...) {
        // A clash found during the write already carries its own message and goes on unchanged.
        // Other errors are wrapped in a general message, with the first exception kept inside.
        if (clash)
            throw;
        throw EZarnException(QStringLiteral("Failed to move Booking."), std::current_exception());
    }
    return true;
}

void TfrmWeekView::Drop(int row, int col)
{
    if (!FDragItem || !FDragWeek || row < 1 || col < 1 || col > 7 || row > int(FWeeks.size()))
        return;
    // Tests the fit again for the final cell, since the last DragOver may have been for another
    // one.
    if (!DragOver(row, col))
        return; // the hatched bar said why
    const TVendWeek &target = *FWeeks[size_t(row - 1)];
    // Taken from the loaded day and not from the date box, whose text may have been edited since
    // the load.
    const QDate T = target.GetDay(col - 1).Date();
    if (!MoveDroppedBooking(con_, FDragWeek->Company, target.VendID, target.Company, FDragItem->ID, T, beforeCommit))
        return;
    // Reached only after the move was written. The drag is ended before ReloadWeeks replaces the
    // bookings it was taken from.
    FDragItem.reset();
    EndDrag();
    ReloadWeeks();
}

void TfrmWeekView::gridMouseMove(int x, int y)
{
    FInfo->HideInfo();
    FMouseX = x;
    FMouseY = y;
    int row, col, l, r;
    if (FPressed && !FDragging && (QPoint(x, y) - pressAt_).manhattanLength() >= QApplication::startDragDistance()) {
        // The cell is the one where the button went down, so that a fast movement does not take up
        // a neighbour's booking.
        if (sgData->cellAt(pressAt_.x(), pressAt_.y(), row, col, l, r))
            BeginDrag(row, col, pressAt_.x() - l);
        // One press gives one attempt, whether or not BeginDrag accepted the booking.
        FPressed = false;
    }
    if (FDragging) {
        if (sgData->cellAt(x, y, row, col, l, r))
            DragOver(row, col);
        else
            DragOver(-1, -1);
    }
}

void TfrmWeekView::gridMouseDown(int x, int y, Qt::MouseButton b)
{
    // Presses of other buttons clear the flag, so they start no drag.
    FPressed = b == Qt::LeftButton;
    pressAt_ = QPoint(x, y);
    FMouseX = x;
    FMouseY = y;
}

void TfrmWeekView::gridMouseUp(int x, int y)
{
    FPressed = false;
    if (!FDragging)
        return;
    int row, col, l, r;
    const bool onCell = sgData->cellAt(x, y, row, col, l, r);
    ui::runGuarded([&] {
        if (onCell)
            Drop(row, col);
    });
    // Also ends a drag that was released off the cells, refused or declined; after a successful
    // Drop it changes nothing more.
    EndDrag();
}

void TfrmWeekView::edDateExit()
{
    bbnPick->setEnabled(false);
    if (const std::optional<QDate> d = CheckDateBox(edDate)) {
        // The box is set to the start of the week even when nothing was typed, but the bookings
        // are loaded again only after an edit.
        SetWeekDate(*d);
        if (FDateEdited)
            ReloadWeeks();
    }
}

void TfrmWeekView::pickFilter(bool areas)
{
    reportcontrols::TKvoADSRptAllListBox &box = areas ? *rptArea : *rptDisciplines;
    // A copy, because it is compared with the new keys after the picker has run.
    const QStringList before = areas ? areas_ : disciplines_;
    const QStringList keys = scheduling::PickFilterKeys(box, before);
    if (keys == before) {
        // "Various" that stays "Various" changes no text: rebuild directly.
        if (keys.size() > 1)
            RebuildContractors();
        return;
    }
    areas ? SetAreas(keys) : SetDisciplines(keys);
}

void TfrmWeekView::bbnPickClick()
{
    if (pickFor_ == edDate) {
        const QString picked = PickCalendar1(edDate->text());
        // An empty or unreadable answer leaves the week as it was. Any day of a week may be
        // picked, as SetWeekDate goes back to its start.
        if (const std::optional<QDate> d = db::readShortDate(picked); !picked.isEmpty() && d) {
            SetWeekDate(*d);
            ReloadWeeks();
        }
    } else if (pickFor_ == edArea || pickFor_ == edDiscipline) {
        pickFilter(pickFor_ == edArea);
    }
}

bool TfrmWeekView::eventFilter(QObject *watched, QEvent *event)
{
    // The grid is dealt with first and does not reach PickBoxEvent, which would take it for a box
    // to pick for.
    if (watched == sgData) {
        if (event->type() != QEvent::KeyPress)
            return QWidget::eventFilter(watched, event);
        const int key = static_cast<QKeyEvent *>(event)->key();
        const int row = sgData->currentRow(), col = sgData->currentColumn();
        if (key == Qt::Key_Space && !FDragging) {
            // The cell's first booking from the left that can move, as the
            // bars read, whatever order the day keeps them in.
            if (row >= 1 && col >= 1 && row <= int(FWeeks.size())) {
                const TVendDay &day = FWeeks[size_t(row - 1)]->GetDay(col - 1);
                const double p = double(sgData->columnWidth(col)) / double(FDayFinish - FDayStart);
                // Positions are sorted and not the bookings, so the day keeps its order. The
                // stable sort leaves bookings with the same start as the day has them.
                std::vector<int> byStart(size_t(day.Count()));
                std::iota(byStart.begin(), byStart.end(), 0);
                std::stable_sort(byStart.begin(), byStart.end(),
                                 [&](int a, int b) { return day.GetItem(a).StartTime < day.GetItem(b).StartTime; });
                for (const int i : byStart) {
                    if (FDragging)
                        break;
                    const TVendBooking &it = day.GetItem(i);
                    // A pixel just inside the bar's left edge. With 75 pixels for 480 to 1080, a
                    // start of 500 lies at 2.5; rounded up plus one that is 4, or minute 512.
                    // Cutting off to 2 would give minute 496, before the booking.
                    const int x = int(std::ceil((it.StartTime - FDayStart) * p)) + 1;
                    // The pixel must lead back to this very booking. One that is too narrow, or
                    // lies under another at that point, is skipped, as BeginDrag would take up the
                    // wrong one.
                    if (!it.IsDownTime && itemAt(row, col, x, false) == &it)
                        BeginDrag(row, col, x);
                }
                if (FDragging)
                    DragOver(row, col);
            }
            // Space is used up even when no booking could be taken, so the grid does not act on it
            // as well.
            return true;
        }
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && FDragging) {
            ui::runGuarded([&] { Drop(row, col); });
            // Puts the booking back if Drop was refused or declined.
            EndDrag();
            return true;
        }
        if (key == Qt::Key_Escape && FDragging) {
            EndDrag();
            return true;
        }
        return QWidget::eventFilter(watched, event);
    }
    if (PickBoxEvent(watched, event, pickFor_, bbnPick, edDate, [this] { edDateExit(); }))
        return true;
    // The date box is left out, so it takes typing as usual.
    if (event->type() == QEvent::KeyPress && (watched == edArea || watched == edDiscipline)) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // The boxes take no typing; Backspace sets the filter back to "Any".
        if (key == Qt::Key_Backspace)
            watched == edArea ? SetAreas({}) : SetDisciplines({});
        return key != Qt::Key_Tab && key != Qt::Key_Backtab;
    }
    return QWidget::eventFilter(watched, event);
}

void ShowWeekView()
{
    ShowTrackedChild<TfrmWeekView>(kWeekViewKind);
}

} // namespace zarn::sd

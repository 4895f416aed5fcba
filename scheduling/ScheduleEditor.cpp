/*
 * Runs the schedule editor: a contractor list, a booking grid shown as one contractor's week or
 * one day across contractors, and a down-time grid. Control passes from a chosen contractor and
 * ScheduleDate to the column builders, then to the fill methods, which query the database and
 * colour cells for BandDelegate to draw. ScheduleColumns and the slot vectors turn a cell back
 * into a day and times, and shown_ holds the painted bookings that clicks are looked up in.
 * Columns must be rebuilt after a change of contractor, date or view and before a fill. The same
 * widget serves as a standalone window and, with modal_ set, inside a dialog that books for one
 * document and hands back a summary.
 */
#include "zarn/scheduling/ScheduleEditor.h"
#include "zarn/scheduling/FilterPicks.h"

#include "zarn/base/ModuleStart.h"
#include "zarn/base/SmallDialogs.h"
#include "zarn/base/Settings.h"
#include "zarn/base/TblSys.h"
#include "zarn/common/Messages.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/Query.h"
#include "zarn/db/Transaction.h"
#include "zarn/orders/EditorDialogs.h"
#include "zarn/reportcontrols/KvoRptAllPickADS.h"
#include "zarn/scheduling/BookingAct.h"
#include "zarn/scheduling/BookingMove.h"
#include "zarn/scheduling/BookingSearch.h"
#include "zarn/scheduling/SchUtil.h"
#include "zarn/scheduling/WorkLoadCheck.h"
#include "zarn/ui/DataControls.h"
#include "zarn/ui/Prompt.h"

#include <QAction>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <map>

namespace zarn::scheduling {

namespace {

// The number HasRight passes to CheckRights; it governs adding, deleting, editing and moving
// bookings.
constexpr int kRightBookings = 42;
// Custom item data starts above Qt::UserRole. paintBand writes these three roles, clearCells
// resets them, and the delegate and the hover handler read them, so a new role has to be added to
// clearCells as well.
constexpr int kRoleHint = Qt::UserRole + 1;
constexpr int kRoleStyle = Qt::UserRole + 2;
constexpr int kRoleColor = Qt::UserRole + 3;
// Both colours double as markers. The delegate and paintBand compare against them to tell an empty
// cell and a down-time cell from a booking, so changing either value changes which cells get
// borders, hatching and hints.
const QColor kDownTimeColor = QColor(240, 240, 240);
const QColor kEmptyCellColor = QColor(Qt::white);
// Setting names under which the standalone editor keeps its filters between runs; loadFilters and
// saveFilters must use the same pair.
const QString kSchedulerDisciplines = QStringLiteral("SchedulerDisciplines");
const QString kSchedulerAreas = QStringLiteral("SchedulerAreas");

// Returns the item at a cell and creates it on first use, because a QTableWidget holds no item
// until one is set. Row and column are zero-based here, unlike the ColNumber of a schedule column.
// New items can be selected but not edited.
QTableWidgetItem *cell(QTableWidget *grid, int row, int col)
{
    QTableWidgetItem *it = grid->item(row, col);
    if (!it) {
        it = new QTableWidgetItem;
        it->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        grid->setItem(row, col, it);
    }
    return it;
}

// A missing item and an item whose colour was reset to an invalid variant both count as empty, so
// the delegate can ask about the cell below without testing for null first.
QColor cellColor(const QTableWidgetItem *it)
{
    const QVariant v = it ? it->data(kRoleColor) : QVariant();
    return v.isValid() ? v.value<QColor>() : kEmptyCellColor;
}

// Paints what the fill put into a cell: colour, hatch and the band's edges.
class BandDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // Draws the whole cell itself rather than calling the base class, so selection, text and
    // borders are all handled here. The parent must be the grid the delegate serves, as makeGrid
    // arranges, because the items are read from it.
    void paint(QPainter *p, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const auto *grid = qobject_cast<const QTableWidget *>(parent());
        const QTableWidgetItem *it = grid->item(index.row(), index.column());
        const QColor color = cellColor(it);
        const QRect r = option.rect;
        p->save();
        p->fillRect(r, color);
        if (color != kEmptyCellColor && color != kDownTimeColor) {
            // A hatch brush leaves gaps that show what lies beneath. The cell has just been filled
            // with the same colour, so it is whitened first; otherwise the pattern would vanish
            // into its own background.
            const auto style = Qt::BrushStyle(it ? it->data(kRoleStyle).toInt() : int(Qt::SolidPattern));
            if (style != Qt::SolidPattern && style != Qt::NoBrush) {
                p->fillRect(r, kEmptyCellColor);
                p->fillRect(r, QBrush(color, style));
            }
            p->setPen(Qt::black);
            p->drawLine(r.topLeft(), r.bottomLeft());
            p->drawLine(r.topRight(), r.bottomRight());
            // paintBand puts the text into a band's first cell, so a cell with text is where the
            // top edge belongs. The cells below it get side lines only, which makes a long booking
            // read as one box.
            if (it && !it->text().isEmpty())
                p->drawLine(r.topLeft(), r.topRight());
            // The bottom edge is drawn on the last row, where the next cell starts another band,
            // or where the colour changes. The text test separates two bookings of one contractor
            // that follow each other directly and so share a colour.
            const QTableWidgetItem *below = grid->item(index.row() + 1, index.column());
            if (index.row() + 1 >= grid->rowCount() || (below && !below->text().isEmpty()) || cellColor(below) != color)
                p->drawLine(r.bottomLeft(), r.bottomRight());
        }
        // The fill is translucent, so the colour of a booking stays visible under the selection.
        if (option.state & QStyle::State_Selected)
            p->fillRect(r, QColor(0, 0, 128, 60));
        p->setPen(Qt::black);
        if (it)
            p->drawText(r.adjusted(1, 0, -1, 0), Qt::AlignLeft | Qt::AlignVCenter,
                        p->fontMetrics().elidedText(it->text(), Qt::ElideRight, r.width() - 2));
        p->restore();
    }
};

// Builds the common base of the booking and down-time grids.
QTableWidget *makeGrid(QWidget *parent, const char *name)
{
    auto *g = new QTableWidget(parent);
    g->setObjectName(QLatin1String(name));
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->verticalHeader()->setDefaultSectionSize(16);
    g->horizontalHeader()->setDefaultSectionSize(46);
    // The grid is the delegate's parent for two reasons: it owns and deletes it, and
    // BandDelegate::paint reaches the items through parent().
    g->setItemDelegate(new BandDelegate(g));
    // Without mouse tracking Qt reports cellEntered only while a button is held, and the booking
    // text would not follow the pointer.
    g->setMouseTracking(true);
    return g;
}

QPushButton *button(QWidget *parent, const QString &text, const char *name)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(QLatin1String(name));
    return b;
}

// Only the first letter of the type counts when the name is looked up.
QString docName(const QString &letter)
{
    return GetDocName(GetDocType(letter.left(1)));
}

// Cuts or fills the text to exactly the given width so the colons in a hint line up: with width 9,
// a seven-letter name gets two spaces and a twelve-letter name loses three letters.
QString pad(const QString &text, int width)
{
    return text.left(width).leftJustified(width, QLatin1Char(' '));
}

} // namespace

// Unpacks a stored colour with red in the lowest byte, then green, then blue. For example 255
// gives pure red and 16711680 (0xFF0000) gives pure blue. Zero stands for the default booking
// colour, not for black, and bits above the lowest 24 are ignored.
QColor ContractorColor(int value)
{
    if (value == 0)
        return DefaultBookingColor;
    return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

// Builds the pages and buttons, connects them, and only then loads data. Callers set the Doc
// fields and closeWithOK after construction, so the handlers read those when they run and nothing
// here may depend on them.
TScheduleEditor::TScheduleEditor(bool modal, const QString &docVendID, QWidget *parent)
    : QWidget(parent), modal_(modal), docVendID_(docVendID)
{
    setObjectName(QStringLiteral("frmEditVend"));
    setWindowTitle(QStringLiteral("Edit Schedule"));
    // The data form receives this object as its owner before edFind and the radio buttons exist,
    // which is why FindText, FindByChoice and OrderChoice test their widgets for null.
    form_ = std::make_unique<TfrmEditVendDat>(this);
    form_->SchedulerProgram = !modal;

    auto *outer = new QHBoxLayout(this);
    pcScheduler = new QTabWidget(this);
    pcScheduler->setObjectName(QStringLiteral("pcScheduler"));
    outer->addWidget(pcScheduler, 1);

    tsList = new QWidget;
    tsList->setObjectName(QStringLiteral("tsList"));
    auto *lv = new QVBoxLayout(tsList);
    auto *filters = new QGridLayout;
    edAreaL = new QLineEdit(QStringLiteral("Any"));
    edAreaL->setObjectName(QStringLiteral("edAreaL"));
    edAreaL->setReadOnly(true);
    edDisciplineL = new QLineEdit(QStringLiteral("Any"));
    edDisciplineL->setObjectName(QStringLiteral("edDisciplineL"));
    edDisciplineL->setReadOnly(true);
    edVendorL = new QLineEdit;
    edVendorL->setObjectName(QStringLiteral("edVendorL"));
    edVendorL->setReadOnly(true);
    edVendorL->setFocusPolicy(Qt::NoFocus);
    filters->addWidget(ui::buddyLabel(QStringLiteral("Area :"), edAreaL), 0, 0);
    filters->addWidget(edAreaL, 0, 1);
    filters->addWidget(ui::buddyLabel(QStringLiteral("Discipline :"), edDisciplineL), 0, 2);
    filters->addWidget(edDisciplineL, 0, 3);
    filters->addWidget(ui::buddyLabel(QStringLiteral("Vendor :"), edVendorL), 0, 4);
    filters->addWidget(edVendorL, 0, 5);
    lv->addLayout(filters);
    dbgVend = new QTableWidget;
    dbgVend->setObjectName(QStringLiteral("dbgVend"));
    dbgVend->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dbgVend->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbgVend->setSelectionMode(QAbstractItemView::SingleSelection);
    dbgVend->setAccessibleName(LoadZarnResString(3069));
    // Each column as wide as its widest value, the last taking the room left.
    dbgVend->horizontalHeader()->setStretchLastSection(true);
    lv->addWidget(dbgVend, 1);
    auto *findRow = new QHBoxLayout;
    auto *findBox = new QGroupBox(QStringLiteral("Find"));
    auto *fl = new QHBoxLayout(findBox);
    edFind = new QLineEdit;
    edFind->setObjectName(QStringLiteral("edFind"));
    edFind->setAccessibleName(findBox->title());
    bbnFind = button(this, LoadZarnResString(2007), "bbnFind");
    bbnFind->setEnabled(false);
    fl->addWidget(edFind);
    fl->addWidget(bbnFind);
    findRow->addWidget(findBox, 1);
    // "Find By" and "Order By", each ID or Company, both starting at Company.
    const auto choice = [&findRow](const QString &title, const char *idName, const char *companyName) {
        // Each pair needs a group box of its own: Qt makes radio buttons exclusive among those
        // with the same parent, so in one shared box "Find By" and "Order By" would switch each
        // other off.
        auto *box = new QGroupBox(title);
        auto *bl = new QHBoxLayout(box);
        auto *byID = new QRadioButton(QStringLiteral("ID"));
        byID->setObjectName(QLatin1String(idName));
        auto *byCompany = new QRadioButton(QStringLiteral("Company"));
        byCompany->setObjectName(QLatin1String(companyName));
        byCompany->setChecked(true);
        bl->addWidget(byID);
        bl->addWidget(byCompany);
        findRow->addWidget(box);
        // Returning the ID button is enough. As the pair is exclusive, an unchecked ID means
        // Company, and its toggled signal reports a change in either direction.
        return byID;
    };
    rbFindByID = choice(QStringLiteral("Find By"), "rbFindByID", "rbFindByCompany");
    rbOrderByID = choice(QStringLiteral("Order By"), "rbOrderByID", "rbOrderByCompany");
    lv->addLayout(findRow);
    pcScheduler->addTab(tsList, QStringLiteral("&List"));

    tsSchedule = new QWidget;
    tsSchedule->setObjectName(QStringLiteral("tsSchedule"));
    auto *sv = new QVBoxLayout(tsSchedule);
    auto *dateRow = new QHBoxLayout;
    edSchDateS = new QLineEdit;
    edSchDateS->setObjectName(QStringLiteral("edSchDateS"));
    edSchDateS->setReadOnly(true);
    lbSchdDate = ui::buddyLabel(QStringLiteral("Date :"), edSchDateS);
    lbSchdDate->setObjectName(QStringLiteral("lbSchdDate"));
    dateRow->addWidget(lbSchdDate);
    dateRow->addWidget(edSchDateS);
    const struct {
        const char *name;
        const char *text;
        int days;
    } quick[] = {{"sbnFRwndS", "<<", -7}, {"sbnRwndS", "<", -1}, {"sbnFwdS", ">", 1}, {"sbnFFwdS", ">>", 7}};
    // Runs parallel to the quick table, entry for entry, and h steps through it in the loop; a
    // button added or moved there needs the same change here.
    const char *hints[] = {"Prev Week", "Prev Day", "Next Day", "Next Week"};
    int h = 0;
    for (const auto &q : quick) {
        QPushButton *b = button(tsSchedule, QLatin1String(q.text), q.name);
        b->setToolTip(QLatin1String(hints[h++]));
        const int days = q.days;
        // The step is captured by value but ScheduleDate is read at the click, so repeated clicks
        // add up: two clicks on ">>" move the schedule 14 days.
        connect(b, &QPushButton::clicked, this, [this, days] { SetScheduleDate(ScheduleDate.addDays(days)); });
        dateRow->addWidget(b);
    }
    auto *view = new QGroupBox(QStringLiteral("View"));
    auto *vl = new QHBoxLayout(view);
    rbWeek = new QRadioButton(QStringLiteral("Week"));
    rbWeek->setObjectName(QStringLiteral("rbWeek"));
    rbVendor = new QRadioButton(QStringLiteral("Vendor"));
    rbVendor->setObjectName(QStringLiteral("rbVendor"));
    rbWeek->setChecked(true);
    vl->addWidget(rbWeek);
    vl->addWidget(rbVendor);
    // Watching one button of the exclusive pair covers both directions, since rbVendor toggles
    // whichever of the two is clicked.
    connect(rbVendor, &QRadioButton::toggled, this, [this](bool on) { SetViewBy(on); });
    dateRow->addWidget(view);
    sv->addLayout(dateRow);
    auto *bookings = new QGroupBox(QStringLiteral("Bookings"));
    auto *bl = new QVBoxLayout(bookings);
    sagSchedule = makeGrid(bookings, "sagSchedule");
    sagSchedule->setAccessibleName(bookings->title());
    bl->addWidget(sagSchedule);
    sv->addWidget(bookings, 1);
    auto *info = new QGroupBox(QStringLiteral("Booking Information"));
    auto *il = new QVBoxLayout(info);
    lbNotes = new QLabel;
    lbNotes->setObjectName(QStringLiteral("lbNotes"));
    lbNotes->setWordWrap(true);
    lbNotes->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The panel keeps its height whatever booking is chosen, so the grid
    // keeps its slots; a longer text scrolls within it.
    auto *notesArea = new QScrollArea;
    notesArea->setObjectName(QStringLiteral("saNotes"));
    notesArea->setWidgetResizable(true);
    notesArea->setFrameShape(QFrame::NoFrame);
    notesArea->setWidget(lbNotes);
    notesArea->setFixedHeight(4 * lbNotes->fontMetrics().lineSpacing() + 4);
    il->addWidget(notesArea);
    sv->addWidget(info);
    pcScheduler->addTab(tsSchedule, QStringLiteral("&Schedule"));

    tsDownTime = new QWidget;
    tsDownTime->setObjectName(QStringLiteral("tsDownTime"));
    auto *dv = new QVBoxLayout(tsDownTime);
    edSchDateD = new QLineEdit;
    edSchDateD->setObjectName(QStringLiteral("edSchDateD"));
    edSchDateD->setReadOnly(true);
    edSchDateD->setAccessibleName(ui::plainCaption(lbSchdDate->text()));
    dv->addWidget(edSchDateD);
    auto *down = new QGroupBox(QStringLiteral("Down Time"));
    auto *dl = new QVBoxLayout(down);
    sagDowntime = makeGrid(down, "sagDowntime");
    sagDowntime->setAccessibleName(down->title());
    dl->addWidget(sagDowntime);
    dv->addWidget(down, 1);
    pcScheduler->addTab(tsDownTime, QStringLiteral("&Down Time"));

    auto *panel = new QVBoxLayout;
    bbnOK = button(this, LoadZarnResString(2000), "bbnOK");
    bbnAdd = button(this, LoadZarnResString(2006), "bbnAdd");
    bbnDelete = button(this, LoadZarnResString(2004), "bbnDelete");
    bbnPick = button(this, LoadZarnResString(2002), "bbnPick");
    bbnFindBooking = button(this, LoadZarnResString(2090), "bbnFindBooking");
    bbnCheckLoad = button(this, LoadZarnResString(2153), "bbnCheckLoad");
    bbnHelp = button(this, LoadZarnResString(2003), "bbnHelp");
    for (QPushButton *b : {bbnOK, bbnAdd, bbnDelete, bbnPick, bbnFindBooking, bbnCheckLoad, bbnHelp})
        panel->addWidget(b);
    panel->addStretch();
    outer->addLayout(panel);
    bbnAdd->setEnabled(false);
    // This is the button state showPage sets for the list page. It is repeated here because
    // showPage does not run for the first page while the editor is being built.
    bbnDelete->setEnabled(modal_);
    bbnPick->setEnabled(false);
    bbnFindBooking->setEnabled(modal_);
    bbnHelp->setEnabled(false);
    connect(bbnAdd, &QPushButton::clicked, this, [this] { bbnAddClick(); });
    connect(bbnDelete, &QPushButton::clicked, this, [this] { bbnDeleteClick(); });
    connect(bbnCheckLoad, &QPushButton::clicked, this, [this] { bbnCheckLoadClick(); });
    // It must not take the focus from the box it picks for.
    bbnPick->setFocusPolicy(Qt::NoFocus);
    connect(bbnPick, &QPushButton::clicked, this, [this] { ui::runGuarded([this] { bbnPickClick(); }); });
    // One picker for each filter box; bbnPickClick chooses between them by the box that last had
    // the focus.
    rptArea = MakeFilterPick(this, form_->MainCon(), true);
    rptDisciplines = MakeFilterPick(this, form_->MainCon(), false);
    // These four read-only boxes are filled through bbnPick. The event filter notes which of them
    // has the focus and turns the button on and off.
    for (QWidget *w : {static_cast<QWidget *>(edAreaL), static_cast<QWidget *>(edDisciplineL),
                       static_cast<QWidget *>(edSchDateS), static_cast<QWidget *>(edSchDateD)})
        w->installEventFilter(this);
    // In the dialog, closeWithOK accepts the dialog that holds this widget, while close() would
    // only hide the widget itself. The standalone window closes directly.
    connect(bbnOK, &QPushButton::clicked, this, [this] {
        if (modal_ && closeWithOK)
            closeWithOK();
        else
            close();
    });
    // An empty VendID means no booking was chosen, and the editor then stays as it is. Otherwise
    // the contractor is located first, because SetScheduleDate builds its columns from the form's
    // current contractor.
    connect(bbnFindBooking, &QPushButton::clicked, this, [this] {
        TBookingInfo found;
        ShowFindBooking(found);
        if (!found.VendID.isEmpty()) {
            form_->qryVend().locate(QStringLiteral("ID"), {found.VendID}, db::LocateOptions{.caseInsensitive = true});
            edVendorL->setText(form_->ContractorCompany());
            SetScheduleDate(found.Date.date());
        }
    });

    // The booking menu and the down-time menu.
    ppmActionBkng = new QMenu(this);
    ppmActionBkng->setObjectName(QStringLiteral("ppmActionBkng"));
    const auto act = [](QMenu *m, const QString &text, const char *name) {
        QAction *a = m->addAction(text);
        a->setObjectName(QLatin1String(name));
        return a;
    };
    ppmiAddBkng = act(ppmActionBkng, QStringLiteral("&Add Booking"), "ppmiAddBkng");
    ppmiDeleteBkng = act(ppmActionBkng, QStringLiteral("&Delete Booking"), "ppmiDeleteBkng");
    QMenu *edit = ppmActionBkng->addMenu(QStringLiteral("&Edit "));
    ppmiEdit = edit->menuAction();
    ppmiEdit->setObjectName(QStringLiteral("ppmiEdit"));
    // The caption depends on the mode because the standalone menu offers moving beside changing,
    // while mniMoveBooking is hidden in the modal editor.
    ppmiEditBkng = act(edit, modal_ ? QStringLiteral("&Booking") : QStringLiteral("&Change"), "ppmiEditBkng");
    mniMoveBooking = act(edit, QStringLiteral("&Move"), "mniMoveBooking");
    mniMoveBooking->setVisible(!modal_);
    ppmiEditNote = act(edit, QStringLiteral("&Notes"), "ppmiEditNote");
    ppmiEditTodo = act(edit, QStringLiteral("&Work to do"), "ppmiEditTodo");
    QMenu *viewMenu = ppmActionBkng->addMenu(QStringLiteral("&View "));
    ppmiView = viewMenu->menuAction();
    ppmiView->setObjectName(QStringLiteral("ppmiView"));
    ppmiViewBkng = act(viewMenu, QStringLiteral("&Booking"), "ppmiViewBkng");
    QAction *details = act(viewMenu, QStringLiteral("Details"), modal_ ? "mniViewDetails" : "mniVewiDetails");
    ppmiViewNote = act(viewMenu, QStringLiteral("&Notes"), "ppmiViewNote");
    ppmiViewTodo = act(viewMenu, QStringLiteral("&Work to do"), "ppmiViewTodo");
    mniViewDetails = details;
    // A booking can exist without a document, so the details open only when both the document
    // number and its type are filled.
    connect(details, &QAction::triggered, this, [this] {
        ui::runGuarded([this] {
            TCellBooking b;
            if (bookingUnderCell(b) && !b.OEInv.trimmed().isEmpty() && !b.OEDT.trimmed().isEmpty())
                ShowOEDetails(b.OEInv, b.OEDT, false);
        });
    });
    connect(ppmiViewNote, &QAction::triggered, this, [this] { ui::runGuarded([this] { ppmiViewTextClick(true); }); });
    connect(ppmiViewTodo, &QAction::triggered, this, [this] { ui::runGuarded([this] { ppmiViewTextClick(false); }); });
    connect(ppmiEditNote, &QAction::triggered, this, [this] { ui::runGuarded([this] { ppmiEditTextClick(true); }); });
    connect(ppmiEditTodo, &QAction::triggered, this, [this] { ui::runGuarded([this] { ppmiEditTextClick(false); }); });
    connect(ppmiAddBkng, &QAction::triggered, this, [this] { ppmiAddBkngClick(); });
    connect(ppmiDeleteBkng, &QAction::triggered, this, [this] { ppmiDeleteBkngClick(); });
    connect(ppmiEditBkng, &QAction::triggered, this, [this] { ppmiEditBkngClick(); });
    connect(mniMoveBooking, &QAction::triggered, this, [this] { mniMoveBookingClick(); });
    connect(ppmiViewBkng, &QAction::triggered, this, [this] { ppmiViewBkngClick(); });
    ppmActionDtm = new QMenu(this);
    ppmActionDtm->setObjectName(QStringLiteral("ppmActionDtm"));
    connect(act(ppmActionDtm, QStringLiteral("&Add Downtime"), "ppmiAddDtm"), &QAction::triggered, this,
            [this] { ppmiAddDtmClick(); });
    connect(act(ppmActionDtm, QStringLiteral("&Delete Downtime"), "ppmiDeleteDtm"), &QAction::triggered, this,
            [this] { ppmiDeleteDtmClick(); });
    connect(act(ppmActionDtm, QStringLiteral("&Edit Downtime"), "ppmiEditDtm"), &QAction::triggered, this,
            [this] { ppmiEditDtmClick(); });
    connect(act(ppmActionDtm, QStringLiteral("&View Downtime"), "ppmiViewDtm"), &QAction::triggered, this,
            [this] { ppmiViewDtmClick(); });

    sagSchedule->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(sagSchedule, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        // The clicked cell is made current before the menu opens, since ppmActionBkngPopup and the
        // menu actions work on the current cell. A right click outside the cells leaves the
        // current one in place.
        const QModelIndex i = sagSchedule->indexAt(pos);
        if (i.isValid())
            sagSchedule->setCurrentCell(i.row(), i.column());
        ppmActionBkngPopup();
        ppmActionBkng->popup(sagSchedule->viewport()->mapToGlobal(pos));
    });
    sagDowntime->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(sagDowntime, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        // As on the booking grid, the down-time actions look at the current cell, so the clicked
        // one has to become current first.
        const QModelIndex i = sagDowntime->indexAt(pos);
        if (i.isValid())
            sagDowntime->setCurrentCell(i.row(), i.column());
        ppmActionDtm->popup(sagDowntime->viewport()->mapToGlobal(pos));
    });
    // Enter on a cell or a contractor works as their double click.
    sagSchedule->installEventFilter(this);
    dbgVend->installEventFilter(this);
    connect(sagSchedule, &QTableWidget::cellDoubleClicked, this, [this](int, int) {
        // The signal comes from a cell, never from a header, so the position is set to 90 and 17,
        // the least that passes the "over 88 and over 16" test in sagScheduleDblClick. A stale
        // position would make the double click do nothing.
        LastMouseX = 89 + 1;
        LastMouseY = 17;
        sagScheduleDblClick();
    });
    // Shows the hint of the cell under the pointer in the information panel. A cell that was never
    // painted has no item, and the previous text then stays.
    connect(sagSchedule, &QTableWidget::cellEntered, this, [this](int row, int col) {
        if (const QTableWidgetItem *it = sagSchedule->item(row, col))
            lbNotes->setText(it->data(kRoleHint).toString());
    });
    connect(sagSchedule, &QTableWidget::currentCellChanged, this, [this](int, int col, int, int) {
        if (!VendorView() || col < 1 || col > int(ScheduleColumns.size()))
            return;
        form_->SetLoading(true);
        const QString id = ScheduleColumns[size_t(col - 1)].ColVendID;
        if (form_->LocateContractor(id))
            edVendorL->setText(form_->ContractorCompany());
        form_->SetLoading(false);
    });
    connect(dbgVend, &QTableWidget::currentCellChanged, this, [this](int row, int, int, int) {
        // Qt reports row -1 when the table loses its current cell, for instance when it is
        // emptied.
        if (row < 0)
            return;
        if (const QTableWidgetItem *it = dbgVend->item(row, 0)) {
            // Column 0 holds the ID exactly as it was read, so its text can serve as the lookup
            // key.
            form_->LocateContractor(it->text());
            ShowContractor(form_->ContractorCompany());
        }
    });
    connect(dbgVend, &QTableWidget::cellDoubleClicked, this, [this] {
        if (dbgVend->rowCount() > 0)
            showPage(1);
    });
    connect(edFind, &QLineEdit::returnPressed, this, [this] {
        if (bbnFind->isEnabled())
            ReloadVendors();
    });
    // Emptying the box brings back the full list at once, while typed text waits for the button or
    // Enter. Text of blanks alone counts as empty.
    connect(edFind, &QLineEdit::textChanged, this, [this](const QString &text) {
        bbnFind->setEnabled(!text.trimmed().isEmpty());
        if (text.trimmed().isEmpty())
            ReloadVendors();
    });
    connect(bbnFind, &QPushButton::clicked, this, [this] { ReloadVendors(); });
    // A new find column starts from an empty find; a new order reopens the list.
    connect(rbFindByID, &QRadioButton::toggled, this, [this] { edFind->clear(); });
    // Clearing the find box reloads the list only if it held text, as an unchanged box sends no
    // textChanged; a new order has no such detour and reloads directly.
    connect(rbOrderByID, &QRadioButton::toggled, this, [this] { ReloadVendors(); });
    // Connected after the pages were added, because adding the first tab already emits
    // currentChanged and showPage would run against missing data.
    connect(pcScheduler, &QTabWidget::currentChanged, this, [this](int page) { showPage(page); });

    // The order matters from here on. The columns store the current contractor and are computed
    // from ScheduleDate, so the date and the list come first. loadFilters may change the
    // contractor, and the closing SetScheduleDate rebuilds the columns with the final one.
    ScheduleDate = QDate::currentDate();
    ReloadVendors();
    BuildTimeRows();
    BuildWeekColumns();
    BuildDownTimeColumns();
    if (!modal_)
        loadFilters();
    SetScheduleDate(ScheduleDate);
    // The standalone window repaints itself every 30 seconds to pick up changes made elsewhere;
    // the modal editor has no timer, which is why other methods test tmRefresh for null.
    if (!modal_) {
        tmRefresh = new QTimer(this);
        tmRefresh->setObjectName(QStringLiteral("tmRefresh"));
        tmRefresh->setInterval(30000);
        connect(tmRefresh, &QTimer::timeout, this, [this] { tmRefreshTimer(); });
        tmRefresh->start();
    }
    resize(760, 480);
}

// The modal editor does not load the stored filters, so it must not store its own either, or it
// would replace the standalone editor's choice.
TScheduleEditor::~TScheduleEditor()
{
    if (!modal_)
        saveFilters();
}

bool TScheduleEditor::VendorView() const
{
    return rbVendor->isChecked();
}

// Asks again on each call and keeps no result, so a changed right takes effect at the next action.
bool TScheduleEditor::HasRight() const
{
    return CheckRights(CurrentModuleUser().userName, kRightBookings, *form_->MainCon());
}

// The standalone editor may book any contractor. In the modal one NewInvLayers decides: 2 allows
// all, 1 allows those flagged GenericContractor, and any other value, a missing one included,
// allows none. It reads the form's current contractor, so that has to be located before the call.
bool TScheduleEditor::CanBookContractor()
{
    if (!modal_)
        return true;
    if (form_->ContractorID().isEmpty())
        return false;
    const int layers = form_->MainCon()->scalar(QStringLiteral("SELECT NewInvLayers FROM Sys")).toInt();
    if (layers == 2)
        return true;
    if (layers == 1)
        return form_->MainCon()
            ->scalar(QStringLiteral("SELECT GenericContractor FROM Vend WHERE ID = :I"),
                     {{QStringLiteral("I"), form_->ContractorID()}})
            .toBool();
    return false;
}

void TScheduleEditor::ShowContractor(const QString &company)
{
    edVendorL->setText(company);
    setWindowTitle(company.isEmpty() ? QStringLiteral("Edit Schedule") : QStringLiteral("Edit Schedule - ") + company);
}

QString TScheduleEditor::FindText() const
{
    return edFind ? edFind->text() : QString();
}

TVendDatOwner::Choice TScheduleEditor::FindByChoice() const
{
    return rbFindByID && rbFindByID->isChecked() ? ByID : ByCompany;
}

TVendDatOwner::Choice TScheduleEditor::OrderChoice() const
{
    return rbOrderByID && rbOrderByID->isChecked() ? ByID : ByCompany;
}

// Reopens the contractor query and tries to return to the contractor that was current. If the new
// filter or find text excludes that contractor, the locate finds nothing and fillList settles on
// another one.
void TScheduleEditor::ReloadVendors()
{
    const QString was = form_->ContractorID();
    form_->SetLoading(true);
    form_->OpenContractors();
    db::Query &q = form_->qryVend();
    if (!was.isEmpty())
        q.locate(QStringLiteral("ID"), {was});
    form_->SetLoading(false);
    fillList();
}

// Rebuilds the visible list from qryVend. The loop walks that shared query to its end, so the
// method has to finish by locating a contractor again; code that runs afterwards relies on the
// form standing on the selected row.
void TScheduleEditor::fillList()
{
    db::Query &q = form_->qryVend();
    const QString current = form_->ContractorID();
    // Blocks the table's currentCellChanged handler, which would otherwise relocate the query in
    // the middle of the loop. Its work, locating and showing the contractor, is done by hand at
    // the end.
    const QSignalBlocker block(dbgVend);
    dbgVend->clear();
    dbgVend->setColumnCount(5);
    dbgVend->setHorizontalHeaderLabels({QStringLiteral("ID"), QStringLiteral("Company"), QStringLiteral("City"),
                                        QStringLiteral("Phone"), QStringLiteral("Fax")});
    dbgVend->setRowCount(0);
    int currentRow = -1;
    form_->SetLoading(true);
    for (q.first(); !q.eof(); q.next()) {
        const int r = dbgVend->rowCount();
        dbgVend->insertRow(r);
        int c = 0;
        for (const char *f : {"ID", "Company", "City", "Phone", "Fax"}) {
            auto *it = new QTableWidgetItem(q[QLatin1String(f)].asString().trimmed());
            // The ID alone keeps its blanks, because it is read back from the cell as a key by the
            // selection handler and by bbnCheckLoadClick.
            if (c == 0)
                it->setText(q[QLatin1String(f)].asString());
            // In the standalone editor a contractor with notes is listed in red.
            if (!modal_ && !q[QStringLiteral("Notes")].isNull())
                it->setForeground(Qt::red);
            dbgVend->setItem(r, c++, it);
        }
        if (q[QStringLiteral("ID")].asString() == current)
            currentRow = r;
    }
    dbgVend->resizeColumnsToContents();
    form_->SetLoading(false);
    // A contractor the list no longer shows gives way to its first one.
    if (currentRow < 0 && dbgVend->rowCount() > 0)
        currentRow = 0;
    // With the signals blocked, setting the current cell does not move the form, so the contractor
    // is located and shown here. When the list is empty, the earlier contractor's name stays in
    // place.
    if (currentRow >= 0) {
        dbgVend->setCurrentCell(currentRow, 0);
        form_->LocateContractor(dbgVend->item(currentRow, 0)->text());
        ShowContractor(form_->ContractorCompany());
    } else if (!current.isEmpty()) {
        ShowContractor(form_->ContractorCompany());
    }
}

// Computes the slots shared by both grids. From 480 to 1020 minutes with a step of 60, the first
// slot is 480 to 540, labelled "08:00  -  09:00"; with a step of 30 it is 480 to 510. Slot n
// belongs to grid row n, which GetCellSlot and paintBand depend on.
void TScheduleEditor::BuildTimeRows()
{
    const int s = form_->DayStart, f = form_->DayFinish, t = form_->TimeStep;
    const QVariantList sys = form_->MainCon()->row(QStringLiteral("SELECT SDINTERVAL, SDTIMEDSPL FROM Sys"));
    // Dots replace the start time of slots that do not begin on a full hour, provided SDTIMEDSPL
    // is set and SDINTERVAL is not 60. The slot 510 to 540 then shows dots and "09:00", while 480
    // to 510 keeps "08:00".
    const bool dots = !sys.isEmpty() && sys.at(0).toInt() != 60 && sys.at(1).toInt() != 0;
    ScheduleSlots.clear();
    DownTimeSlots.clear();
    const int rows = TimeSlotCount(s, f, t > 0 ? t : 60);
    const int length = t == 60 ? 60 : 30;
    QStringList labels;
    for (int m = s; m < f && int(ScheduleSlots.size()) < rows; m += length) {
        ScheduleSlots.push_back({Minutes(m), Minutes(m + length)});
        QString start = MinutesToTime(m).toString(QStringLiteral("HH:mm"));
        if (dots && m % 60 != 0)
            start = QStringLiteral("...      ");
        labels << start + QStringLiteral("  -  ") + MinutesToTime(m + length).toString(QStringLiteral("HH:mm"));
    }
    DownTimeSlots = ScheduleSlots;
    for (QTableWidget *g : {sagSchedule, sagDowntime}) {
        g->setRowCount(rows);
        // A row without a label of its own gets an empty heading, so no old text or Qt's default
        // row number shows there.
        for (int r = 0; r < rows; ++r)
            g->setVerticalHeaderItem(r, new QTableWidgetItem(r < labels.size() ? labels.at(r) : QString()));
    }
}

// Fills seven columns from the start of the week that holds ScheduleDate. ColNumber counts from 1
// while the grid counts from 0, hence the c - 1. The current contractor's ID is copied into each
// column, so the columns go stale once another contractor is chosen.
void TScheduleEditor::BuildWeekColumns()
{
    ScheduleColumns.clear();
    const QDate sunday = WeekStart(ScheduleDate);
    sagSchedule->setColumnCount(7);
    for (int c = 1; c <= 7; ++c) {
        const QDate d = sunday.addDays(c - 1);
        // The C locale keeps the captions in English whatever the user's locale, for example "Mon
        // 06".
        ScheduleColumns.push_back({form_->ContractorID(), d, QLocale::c().toString(d, QStringLiteral("ddd dd")), c});
        sagSchedule->setHorizontalHeaderItem(c - 1, new QTableWidgetItem(ScheduleColumns.back().ColCaption));
        sagSchedule->setColumnWidth(c - 1, 64);
    }
}

// Makes one column for each contractor in the list, in list order, all on ScheduleDate. Walking
// qryVend moves the form away from its contractor, so the ID is noted first and located again
// afterwards.
void TScheduleEditor::BuildVendorColumns()
{
    ScheduleColumns.clear();
    const QString was = form_->ContractorID();
    form_->SetLoading(true);
    db::Query &q = form_->qryVend();
    int c = 0;
    for (q.first(); !q.eof(); q.next())
        ScheduleColumns.push_back({q[QStringLiteral("ID")].asString(), ScheduleDate,
                                   q[QStringLiteral("Company")].asString().left(35), ++c});
    q.locate(QStringLiteral("ID"), {was});
    form_->LocateContractor(was);
    form_->SetLoading(false);
    // An empty list still leaves one column, so that the grid keeps its rows on view;
    // ScheduleColumns stays empty and GetCellSlot refuses that column.
    sagSchedule->setColumnCount(std::max(1, c));
    for (const TScheduleColumn &col : ScheduleColumns) {
        sagSchedule->setHorizontalHeaderItem(col.ColNumber - 1, new QTableWidgetItem(col.ColCaption));
        sagSchedule->setColumnWidth(col.ColNumber - 1, 64);
    }
}

// Down time is laid out as a week of the current contractor, also while the booking grid shows
// several contractors side by side.
void TScheduleEditor::BuildDownTimeColumns()
{
    DownTimeColumns.clear();
    const QDate sunday = WeekStart(ScheduleDate);
    sagDowntime->setColumnCount(7);
    for (int c = 1; c <= 7; ++c) {
        const QDate d = sunday.addDays(c - 1);
        DownTimeColumns.push_back({form_->ContractorID(), d, QLocale::c().toString(d, QStringLiteral("ddd dd")), c});
        sagDowntime->setHorizontalHeaderItem(c - 1, new QTableWidgetItem(DownTimeColumns.back().ColCaption));
    }
}

// Empties the grid down to one blank column. ScheduleColumns is empty afterwards, so FillSchedule
// paints nothing and cells resolve to no slot until one of the column builders has run.
void TScheduleEditor::ClearSchedule()
{
    ScheduleColumns.clear();
    sagSchedule->setColumnCount(1);
    sagSchedule->setHorizontalHeaderItem(0, new QTableWidgetItem(QString()));
    clearCells(sagSchedule);
}

// Keeps the items and resets their contents instead of deleting them. The invalid colour variant
// is what cellColor reads as an empty cell.
void TScheduleEditor::clearCells(QTableWidget *grid)
{
    for (int r = 0; r < grid->rowCount(); ++r)
        for (int c = 0; c < grid->columnCount(); ++c)
            if (QTableWidgetItem *it = grid->item(r, c)) {
                it->setText(QString());
                it->setData(kRoleHint, QString());
                it->setData(kRoleColor, QVariant());
                it->setData(kRoleStyle, int(Qt::SolidPattern));
                it->setToolTip(QString());
            }
}

// Clamps a date to the shown week, so that a booking reaching beyond it is painted up to the edge.
// In a week from the 5th to the 11th, a booking from the 3rd to the 6th gets columns 1 to 2. A
// date far outside also lands on an edge, so callers must first drop bookings that do not touch
// the week. No columns gives -1.
int TScheduleEditor::ColumnOfDate(const std::vector<TScheduleColumn> &columns, const QDate &date) const
{
    if (columns.empty())
        return -1;
    if (date < columns.front().ColDate)
        return 1;
    if (date > columns.back().ColDate)
        return 7;
    for (const TScheduleColumn &c : columns)
        if (c.ColDate == date)
            return c.ColNumber;
    return -1;
}

// Finds the 1-based column of a contractor by exact ID, or -1 when that contractor has no column.
int TScheduleEditor::ColumnOfVendor(const QString &id) const
{
    for (const TScheduleColumn &c : ScheduleColumns)
        if (c.ColVendID == id)
            return c.ColNumber;
    return -1;
}

// Paints one column from start to finish, both in minutes, with col counted from 1. With half-hour
// slots a band from 500 to 560 opens in 480 to 510, covers 510 to 540 and closes in 540 to 570. A
// start that lies in none of the slots paints nothing; a finish after the last slot runs to the
// bottom row.
void TScheduleEditor::paintBand(QTableWidget *grid, const std::vector<TTimeSlot> &timeRows, int col, int start,
                                int finish, const QString &shortText, const QColor &color, Qt::BrushStyle style,
                                const QString &hint)
{
    bool open = false;
    for (size_t r = 0; r < timeRows.size(); ++r) {
        const TTimeSlot &s = timeRows[r];
        if (!open && s.StartMin <= start && start < s.FinishMin) {
            open = true;
            cell(grid, int(r), col - 1)->setText(shortText);
        } else if (open && !shortText.isEmpty() && color != kDownTimeColor) {
            // Wipes the text of an earlier band that this booking covers, since leftover text
            // would make the delegate draw a false top edge. Down time leaves the text in its
            // later cells alone.
            cell(grid, int(r), col - 1)->setText(QString());
        }
        if (open) {
            QTableWidgetItem *it = cell(grid, int(r), col - 1);
            it->setData(kRoleColor, color);
            it->setData(kRoleStyle, int(style));
            // Down time comes with an empty hint and skips this block, so a booking beneath it can
            // still be read by hovering.
            if (!hint.isEmpty() || color != kDownTimeColor) {
                it->setData(kRoleHint, hint);
                it->setToolTip(hint);
            }
            // The finish belongs to the slot it closes, not to the next one: a band ending at 540
            // stops in 510 to 540 and leaves 540 to 570 free.
            if (s.StartMin < finish && finish <= s.FinishMin)
                return;
        }
    }
}

// Repaints the booking grid from the database in three steps: read the bookings into bands, paint
// them in ID order, then lay the down time on top. It also rebuilds shown_, the list
// FindCellBooking searches, so grid and lookup change together.
void TScheduleEditor::FillSchedule()
{
    clearCells(sagSchedule);
    // Cleared before the early returns, so that an empty grid cannot answer a click with a booking
    // from the previous fill.
    shown_.clear();
    shownDown_.clear();
    if (ScheduleColumns.empty())
        return;
    const bool vendorView = VendorView();
    // The week view belongs to one contractor; while no name is shown there is nothing to fill.
    if (!vendorView && edVendorL->text().isEmpty())
        return;
    const QDate w1 = vendorView ? ScheduleDate : ScheduleColumns.front().ColDate;
    const QDate w7 = vendorView ? ScheduleDate : ScheduleColumns.back().ColDate;
    QStringList vendors;
    std::map<QString, QColor> colors;
    // In the week view all seven columns carry the same ID, so the duplicates are dropped and the
    // list holds one entry.
    for (const TScheduleColumn &c : ScheduleColumns)
        if (!vendors.contains(c.ColVendID))
            vendors << c.ColVendID;
    db::Params params{{QStringLiteral("W1"), w1}, {QStringLiteral("W7"), w7}};
    const QString in = db::boundList(vendors, QStringLiteral("V"), params);
    {
        db::Query v(form_->MainCon(), QStringLiteral("SELECT ID, COLOR FROM Vend WHERE ID IN (%1)").arg(in));
        // params holds the dates W1 and W7 beside the contractor IDs; the colour query mentions
        // the IDs only, so the keys starting with V are picked out.
        for (auto it = params.cbegin(); it != params.cend(); ++it)
            if (it.key().startsWith(QLatin1Char('V')))
                v.setParam(it.key(), it.value());
        v.open();
        for (; !v.eof(); v.next())
            colors[v[QStringLiteral("ID")].asString()] = ContractorColor(v[QStringLiteral("COLOR")].asInteger());
    }
    // The shown days' bookings with their customer, prospect and document.
    db::Query q(form_->MainCon(),
                QStringLiteral("SELECT B.ID, B.VENDID, B.CUSTID, B.ProspectID, B.BEGDATE, B.ENDDATE, B.STARTTIME, "
                               "B.FINISHTIME, B.NOTE, B.OEINV, B.OEDT, B.PaidFor, C.COMPANY AS CCOMPANY, C.CITY AS "
                               "CCITY, C.ZIP AS CZIP, C.BUSRES, P.COMPANY AS PCOMPANY, P.CITY AS PCITY, P.ZIP AS PZIP, "
                               "O.NUMBER AS ONUMBER, O.SALESMAN, O.SHIPTO1, O.SHIPTO2, O.SHIPTO3, O.SHIPTO4, O.SHIPTO5, "
                               "O.SHIPTO6, O.JOBNO, O.COMPLETE FROM Booking B LEFT JOIN CUST C ON C.ID = B.CUSTID "
                               "LEFT JOIN PROSPECT P ON P.ID = B.ProspectID LEFT JOIN OE O ON O.NUMBER = B.OEINV AND "
                               "O.TYPE = B.OEDT WHERE B.VENDID IN (%1) AND B.ENDDATE >= :W1")
                    .arg(in));
    // Only the end date bounds the statement: the contractor's end-date
    // index then reads the shown days and later ones, never the history;
    // bookings that begin after the shown days are passed over here.
    for (auto it = params.cbegin(); it != params.cend(); ++it)
        if (it.key() != QLatin1String("W7"))
            q.setParam(it.key(), it.value());
    q.open();
    // Product texts already fetched in this fill, by booking key, so that bookings sharing a key
    // cost one GetBookingProducts call.
    std::map<QString, std::pair<QString, QString>> products;
    struct Band {
        TCellBooking b;
        QString shortText, hint;
        QColor color;
        Qt::BrushStyle style;
    };
    // The bands are collected before anything is painted because the query has no ORDER BY and the
    // painting order decides who wins a shared cell.
    std::vector<Band> bands;
    for (; !q.eof(); q.next()) {
        if (q[QStringLiteral("BEGDATE")].asDate() > w7)
            continue;
        TCellBooking b;
        b.ID = q[QStringLiteral("ID")].asString();
        b.VendID = q[QStringLiteral("VENDID")].asString();
        // A booking is for a customer when CUSTID is filled; otherwise it is taken as a prospect's
        // and PartyID comes from ProspectID.
        b.IsCustomer = !q[QStringLiteral("CUSTID")].isNull() && !q[QStringLiteral("CUSTID")].asString().isEmpty();
        b.PartyID = b.IsCustomer ? q[QStringLiteral("CUSTID")].asString() : q[QStringLiteral("ProspectID")].asString();
        b.BegDate = q[QStringLiteral("BEGDATE")].asDate();
        b.EndDate = q[QStringLiteral("ENDDATE")].asDate();
        b.Start = q[QStringLiteral("STARTTIME")].asInteger();
        b.Finish = q[QStringLiteral("FINISHTIME")].asInteger();
        b.OEInv = q[QStringLiteral("OEINV")].asString();
        b.OEDT = q[QStringLiteral("OEDT")].asString();
        b.PaidFor = q[QStringLiteral("PaidFor")].asBoolean();
        const QString note = q[QStringLiteral("NOTE")].asString();
        Qt::BrushStyle style = Qt::SolidPattern;
        QString shortText, hint;
        const QString crlf = QStringLiteral("\r\n");
        // linked means the booking carries a document number; hasDoc means the join really found
        // that document. The two differ when the document no longer exists, and the document's
        // columns are null in that case.
        const bool linked = !b.OEInv.trimmed().isEmpty();
        const bool hasDoc = !q[QStringLiteral("ONUMBER")].isNull();
        if (!b.IsCustomer) {
            shortText = q[QStringLiteral("PCOMPANY")].asString();
            hint = QStringLiteral("Prospect : ") + shortText + crlf + QStringLiteral("Suburb   : ") +
                   q[QStringLiteral("PCITY")].asString() + crlf + QStringLiteral("Area     : ") +
                   q[QStringLiteral("PZIP")].asString();
            if (vendorView && linked) {
                hint += crlf + pad(docName(b.OEDT), 9) + QStringLiteral(" : ") + b.OEInv;
                if (!q[QStringLiteral("SALESMAN")].asString().trimmed().isEmpty())
                    hint += crlf + QStringLiteral("Sales Person : ") + q[QStringLiteral("SALESMAN")].asString().trimmed();
            }
        } else {
            shortText = q[QStringLiteral("CCOMPANY")].asString();
            // For a customer with BUSRES set, the cell shows the first ship-to line in place of
            // the customer's own company, provided the document exists and the line is not blank.
            // The hint keeps the company name.
            if (linked && !b.OEDT.isEmpty() && q[QStringLiteral("BUSRES")].asBoolean() && hasDoc &&
                !q[QStringLiteral("SHIPTO1")].asString().trimmed().isEmpty())
                shortText = q[QStringLiteral("SHIPTO1")].asString();
            hint = QStringLiteral("Customer : ") + q[QStringLiteral("CCOMPANY")].asString() + crlf +
                   QStringLiteral("Suburb   : ") + q[QStringLiteral("CCITY")].asString() + crlf +
                   QStringLiteral("Area     : ") + q[QStringLiteral("CZIP")].asString();
            if (linked) {
                const bool invoice = b.OEDT == QLatin1String("I");
                // Marks invoices with a hatch: in the vendor view every linked one of a customer,
                // in the week view only those whose document is complete.
                if (invoice && (vendorView || (hasDoc && q[QStringLiteral("COMPLETE")].asBoolean())))
                    style = Qt::DiagCrossPattern;
                hint += crlf + pad(docName(b.OEDT), 9) + QStringLiteral(" : ") + b.OEInv;
                if (!vendorView) {
                    hint += crlf + QStringLiteral("Job : ") + q[QStringLiteral("JOBNO")].asString().trimmed();
                    const QString sales = q[QStringLiteral("SALESMAN")].asString().trimmed();
                    if (!sales.isEmpty())
                        hint += crlf + QStringLiteral("Sales Person : ") + sales;
                    bool first = true;
                    for (int i = 1; i <= 6; ++i) {
                        const QString line = q[QStringLiteral("SHIPTO%1").arg(i)].asString().trimmed();
                        if (line.isEmpty())
                            continue;
                        hint += first ? crlf + QStringLiteral("Ship To : ") + line : crlf + QString(12, QLatin1Char(' ')) + line;
                        first = false;
                    }
                    // Products once per document, contractor, day and start.
                    const QString key = b.OEInv + QLatin1Char('|') + b.OEDT + QLatin1Char('|') + b.VendID +
                                        QLatin1Char('|') + b.BegDate.toString(Qt::ISODate) + QLatin1Char('|') +
                                        QString::number(b.Start);
                    auto found = products.find(key);
                    if (found == products.end()) {
                        // Filled with the fields that make up the key and no others, so one cached
                        // answer fits all bookings with that key.
                        TBooking tb;
                        tb.OEInv = b.OEInv;
                        tb.OEDT = b.OEDT;
                        tb.VendID = b.VendID;
                        tb.BegDate = b.BegDate;
                        tb.StartTime = b.Start;
                        std::pair<QString, QString> p;
                        form_->GetBookingProducts(tb, p.first, p.second);
                        found = products.emplace(key, p).first;
                    }
                    if (!found->second.first.isEmpty())
                        hint += crlf + QStringLiteral("Main Products...") + crlf + found->second.first;
                    if (!found->second.second.isEmpty())
                        hint += crlf + QStringLiteral("Secondary Products...") + crlf + found->second.second;
                }
            }
        }
        // The vendor view prints the notes heading even for an empty note; the week view leaves it
        // out.
        if (vendorView)
            hint += crlf + QStringLiteral("Notes     : ") + crlf + note;
        else if (!note.isEmpty())
            hint += crlf + QStringLiteral("Notes     : ") + QLatin1Char('\r') + note;
        // The default colour covers a contractor whose row the colour query did not return.
        const QColor color = colors.count(b.VendID) ? colors[b.VendID] : DefaultBookingColor;
        bands.push_back({b, shortText, hint, color, style});
    }
    // Painted in booking order, so that the later booking wins shared cells.
    std::stable_sort(bands.begin(), bands.end(), [](const Band &x, const Band &y) { return x.b.ID < y.b.ID; });
    for (const Band &band : bands) {
        const TCellBooking &b = band.b;
        shown_.push_back(b);
        if (vendorView) {
            // Each contractor has one column for the one shown day, so the booking is painted
            // once, whatever its length in days.
            const int col = ColumnOfVendor(b.VendID);
            if (col > 0)
                paintBand(sagSchedule, ScheduleSlots, col, b.Start, b.Finish, band.shortText, band.color, band.style,
                          band.hint);
        } else {
            // A booking over several days is painted into each day's column at the same times. A
            // column of -1 on either end stops the loop before it paints.
            const int from = ColumnOfDate(ScheduleColumns, b.BegDate), to = ColumnOfDate(ScheduleColumns, b.EndDate);
            for (int c = from; c >= 1 && c <= to; ++c)
                paintBand(sagSchedule, ScheduleSlots, c, b.Start, b.Finish, band.shortText, band.color, band.style,
                          band.hint);
        }
    }
    // Painted last so that down time covers the bookings it overlaps.
    paintDownTime(sagSchedule, ScheduleSlots, ScheduleColumns, vendorView);
    sagSchedule->viewport()->update();
}

// Serves both grids. In the vendor view it looks up all the columns' contractors and matches each
// row to its own column; in a week it takes the form's current contractor and tests each day.
void TScheduleEditor::paintDownTime(QTableWidget *grid, const std::vector<TTimeSlot> &timeRows,
                                    const std::vector<TScheduleColumn> &columns, bool vendorView)
{
    if (columns.empty())
        return;
    QStringList vendors;
    if (vendorView) {
        for (const TScheduleColumn &c : columns)
            vendors << c.ColVendID;
    } else if (!form_->ContractorID().isEmpty()) {
        vendors << form_->ContractorID();
    }
    if (vendors.isEmpty())
        return;
    // The first and last columns give the date range. In the vendor view both are the same day,
    // because SetScheduleDate keeps every column's date up to date.
    const QDate w1 = columns.front().ColDate, w7 = columns.back().ColDate;
    db::Params params{{QStringLiteral("W1"), w1}, {QStringLiteral("W7"), w7}};
    db::Query q(form_->MainCon(), QStringLiteral("SELECT ID, VENDID, BEGDATE, ENDDATE, STARTTIME, FINISHTIME, RECURRING, "
                                                 "DESCRIPT FROM Vdowntm WHERE VENDID IN (%1) AND ENDDATE >= :W1 "
                                                 "ORDER BY VENDID, ENDDATE, ID")
                                      .arg(db::boundList(vendors, QStringLiteral("V"), params)));
    for (auto it = params.cbegin(); it != params.cend(); ++it)
        if (it.key() != QLatin1String("W7"))
            q.setParam(it.key(), it.value());
    q.open();
    for (; !q.eof(); q.next()) {
        // The statement bounds the end date alone, so rows that begin after the last shown day are
        // dropped here.
        if (q[QStringLiteral("BEGDATE")].asDate() > w7)
            continue;
        ShownDownTime d;
        d.VendID = q[QStringLiteral("VENDID")].asString();
        d.row.ID = q[QStringLiteral("ID")].asString();
        d.row.BegDate = q[QStringLiteral("BEGDATE")].asDate();
        d.row.EndDate = q[QStringLiteral("ENDDATE")].asDate();
        d.row.Start = q[QStringLiteral("STARTTIME")].asInteger();
        d.row.Finish = q[QStringLiteral("FINISHTIME")].asInteger();
        // FindCellDownTime reads RECURRING in the same way; both pass the word to
        // RecurrenceSelectsDay and must agree, or a painted cell would not be found on a click.
        d.row.Word = quint32(q[QStringLiteral("RECURRING")].asFloat());
        d.row.Description = q[QStringLiteral("DESCRIPT")].asString();
        // shownDown_ belongs to the booking grid, so a refresh of the down-time page must not add
        // to it.
        if (grid == sagSchedule)
            shownDown_.push_back(d);
        for (const TScheduleColumn &c : columns) {
            if (vendorView && c.ColVendID != d.VendID)
                continue;
            // The day has to lie within the entry's date range and also be picked by its
            // recurrence; an entry running from the 1st to the 31st may thus show on some days
            // only.
            if (c.ColDate < d.row.BegDate || c.ColDate > d.row.EndDate ||
                !RecurrenceSelectsDay(d.row.Word, d.row.BegDate, c.ColDate))
                continue;
            paintBand(grid, timeRows, c.ColNumber, d.row.Start, d.row.Finish, d.row.Description, kDownTimeColor,
                      Qt::SolidPattern, QString());
        }
    }
}

void TScheduleEditor::RefreshDownTime()
{
    clearCells(sagDowntime);
    paintDownTime(sagDowntime, DownTimeSlots, DownTimeColumns, false);
    sagDowntime->viewport()->update();
}

// Moves the whole editor to a day. In the week view the columns are rebuilt, because the week may
// have changed; in the vendor view the contractors stay and only their date moves. Only the
// visible page is filled, since showPage fills the other one when it opens. An invalid date
// changes nothing.
void TScheduleEditor::SetScheduleDate(const QDate &date)
{
    if (!date.isValid())
        return;
    ScheduleDate = date;
    const QString text = QLocale().toString(date, QLocale::ShortFormat);
    edSchDateS->setText(text);
    edSchDateD->setText(text);
    if (!VendorView()) {
        ClearSchedule();
        BuildWeekColumns();
    } else {
        for (TScheduleColumn &c : ScheduleColumns)
            c.ColDate = date;
    }
    BuildDownTimeColumns();
    lbSchdDate->setText(QStringLiteral("Date : ") + QLocale::c().toString(date, QStringLiteral("dddd")));
    if (pcScheduler->currentWidget() == tsSchedule)
        FillSchedule();
    else if (pcScheduler->currentWidget() == tsDownTime)
        RefreshDownTime();
}

// Runs from the rbVendor signal, when the buttons already agree, but can also be called directly,
// and then sets them itself.
void TScheduleEditor::SetViewBy(bool vendorView)
{
    if (rbVendor->isChecked() != vendorView) {
        // Without the blockers, setting rbVendor would call this method again through its signal.
        // Both buttons are set because Qt does not let the checked button of an exclusive pair be
        // unchecked on its own; the way back to the week goes through rbWeek.
        const QSignalBlocker b1(rbVendor), b2(rbWeek);
        rbVendor->setChecked(vendorView);
        rbWeek->setChecked(!vendorView);
    }
    ClearSchedule();
    if (vendorView)
        BuildVendorColumns();
    else
        BuildWeekColumns();
    FillSchedule();
}

// Handles the focus of the four pick boxes and the keys of the two filter boxes, the booking grid
// and the contractor list. Returning true swallows the event.
bool TScheduleEditor::eventFilter(QObject *watched, QEvent *event)
{
    const bool pickBox = watched == edAreaL || watched == edDisciplineL || watched == edSchDateS || watched == edSchDateD;
    if (pickBox && event->type() == QEvent::FocusIn) {
        // Remembered because the button's click has to know which box it serves; bbnPick takes no
        // focus itself, so the box keeps it during the click.
        pickFor_ = static_cast<QWidget *>(watched);
        bbnPick->setEnabled(true);
    } else if (pickBox && event->type() == QEvent::FocusOut) {
        bbnPick->setEnabled(false);
    } else if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
        if (watched == edAreaL || watched == edDisciplineL) {
            // The boxes take no typing; Backspace sets the filter back to "Any".
            if (key == Qt::Key_Backspace)
                watched == edAreaL ? SetAreas({}) : SetDisciplines({});
            // Swallows every key except Tab and Shift+Tab, which must pass or the keyboard could
            // not leave the box.
            return key != Qt::Key_Tab && key != Qt::Key_Backtab;
        }
        if (watched == sagSchedule && enter) {
            LastMouseX = 89 + 1;
            LastMouseY = 17;
            ui::runGuarded([this] { sagScheduleDblClick(); });
            return true;
        }
        if (watched == dbgVend && enter) {
            if (dbgVend->rowCount() > 0)
                showPage(1);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Opens the calendar or the filter list for the box remembered by the event filter.
void TScheduleEditor::bbnPickClick()
{
    if (pickFor_ == edSchDateS || pickFor_ == edSchDateD) {
        const QString picked = PickCalendar1(static_cast<QLineEdit *>(pickFor_)->text());
        // An empty or unreadable answer from the calendar leaves the date alone.
        if (const std::optional<QDate> d = db::readShortDate(picked); !picked.isEmpty() && d)
            SetScheduleDate(*d);
        return;
    }
    if (pickFor_ != edAreaL && pickFor_ != edDisciplineL)
        return;
    const bool areas = pickFor_ == edAreaL;
    reportcontrols::TKvoADSRptAllListBox &box = areas ? *rptArea : *rptDisciplines;
    const QStringList before = areas ? areas_ : disciplines_;
    const QStringList keys = PickFilterKeys(box, before);
    // An unchanged selection returns early and saves reopening the contractor list and emptying
    // the grid.
    if (keys == before)
        return;
    areas ? SetAreas(keys) : SetDisciplines(keys);
}

void TScheduleEditor::showSummary(QLineEdit *box, const QStringList &keys)
{
    box->setText(FilterSummary(keys));
}

// The keys are stored before ReloadVendors reopens the contractor query. The list may then stand
// on another contractor, so the columns are rebuilt too. They stay unpainted here; opening the
// schedule page fills them.
void TScheduleEditor::SetDisciplines(const QStringList &keys)
{
    disciplines_ = keys;
    showSummary(edDisciplineL, keys);
    ReloadVendors();
    ClearSchedule();
    VendorView() ? BuildVendorColumns() : BuildWeekColumns();
}

void TScheduleEditor::SetAreas(const QStringList &keys)
{
    areas_ = keys;
    showSummary(edAreaL, keys);
    ReloadVendors();
    ClearSchedule();
    VendorView() ? BuildVendorColumns() : BuildWeekColumns();
}

// The constructor has already loaded the list without filters, so a second load is needed only if
// one of the stored filters is set.
void TScheduleEditor::loadFilters()
{
    disciplines_ = ReadFilterKeys(form_->MainCon(), kSchedulerDisciplines, false);
    areas_ = ReadFilterKeys(form_->MainCon(), kSchedulerAreas, true);
    showSummary(edDisciplineL, disciplines_);
    showSummary(edAreaL, areas_);
    if (!disciplines_.isEmpty() || !areas_.isEmpty())
        ReloadVendors();
}

void TScheduleEditor::saveFilters()
{
    WriteFilterKeys(kSchedulerDisciplines, disciplines_);
    WriteFilterKeys(kSchedulerAreas, areas_);
}

// Page 0 is the list, 1 the bookings and 2 the down time. It runs both from the tab signal and
// from direct calls, fills the page and sets the buttons that fit it.
void TScheduleEditor::showPage(int page)
{
    // The other pages need a contractor; with contractors listed but none chosen, the user is sent
    // back to the list. An empty list does not hold the page back.
    if (page != 0 && form_->ContractorID().trimmed().isEmpty() && dbgVend->rowCount() > 0) {
        pcScheduler->setCurrentIndex(0);
        return;
    }
    if (pcScheduler->currentIndex() != page) {
        pcScheduler->setCurrentIndex(page); // runs this again
        return;
    }
    if (page == 0) {
        bbnFindBooking->setEnabled(modal_);
        bbnAdd->setEnabled(false);
        bbnDelete->setEnabled(modal_);
    } else if (page == 1) {
        // The week's columns carry the ID of the contractor they were built for, and the user may
        // have chosen another one on the list since. Vendor columns do not depend on that choice.
        if (!VendorView()) {
            ClearSchedule();
            BuildWeekColumns();
        }
        FillSchedule();
        const bool may = HasRight() && CanBookContractor();
        bbnAdd->setEnabled(may);
        bbnDelete->setEnabled(may);
        bbnFindBooking->setEnabled(true);
    } else {
        RefreshDownTime();
        // The modal editor applies its booking rule to down time as well; the standalone one
        // allows adding freely.
        bbnAdd->setEnabled(!modal_ || CanBookContractor());
        bbnDelete->setEnabled(true);
        bbnFindBooking->setEnabled(false);
    }
}

// Turns a cell into a day and a time range. col counts from 1 and row from 0: with hourly slots
// from 480, row 2 gives 600 to 660. It returns false for anything outside the columns or slots and
// leaves the outputs as they were.
bool TScheduleEditor::GetCellSlot(bool downTimeGrid, int col, int row, QDate &date, int &start, int &finish) const
{
    const auto &columns = downTimeGrid ? DownTimeColumns : ScheduleColumns;
    const auto &timeRows = downTimeGrid ? DownTimeSlots : ScheduleSlots;
    if (col < 1 || col > int(columns.size()) || row < 0 || row >= int(timeRows.size()))
        return false;
    date = (!downTimeGrid && VendorView()) ? ScheduleDate : columns[size_t(col - 1)].ColDate;
    start = timeRows[size_t(row)].StartMin;
    finish = timeRows[size_t(row)].FinishMin;
    return true;
}

// Looks the current cell up among the painted bookings. In the vendor view it also moves the form
// to the contractor of the column, even if no booking is found, and callers rely on this when they
// check that contractor or add a booking afterwards.
bool TScheduleEditor::FindCellBooking(TCellBooking &found)
{
    // Qt gives -1 for no current column, which becomes 0 here and is refused by GetCellSlot.
    const int col = sagSchedule->currentColumn() + 1, row = sagSchedule->currentRow();
    QDate date;
    int start = 0, finish = 0;
    if (!GetCellSlot(false, col, row, date, start, finish))
        return false;
    QString vendor = form_->ContractorID();
    if (VendorView()) {
        vendor = ScheduleColumns[size_t(col - 1)].ColVendID;
        form_->SetLoading(true);
        if (form_->LocateContractor(vendor))
            edVendorL->setText(form_->ContractorCompany());
        form_->SetLoading(false);
    }
    for (const TCellBooking &b : shown_)
        if (b.VendID == vendor && b.BegDate <= date && date <= b.EndDate && TimesOverlap(start, finish, b.Start, b.Finish)) {
            found = b;
            // Refreshes the booking table and places it on the found row, so that it stands on
            // this booking when a dialog receives the form.
            db::Table &t = form_->tblBooking();
            t.refresh();
            t.locate(QStringLiteral("ID"), {b.ID});
            return true;
        }
    return false;
}

// Unlike bookings, down time is read from the database on each call, for the current contractor
// and the cell's day. The query checks the dates; times and recurrence are tested row by row, and
// the lowest ID that fits wins.
bool TScheduleEditor::FindCellDownTime(TCellDownTime &found)
{
    const int col = sagDowntime->currentColumn() + 1, row = sagDowntime->currentRow();
    QDate date;
    int start = 0, finish = 0;
    if (!GetCellSlot(true, col, row, date, start, finish))
        return false;
    db::Query q(form_->MainCon(), QStringLiteral("SELECT ID, BEGDATE, ENDDATE, STARTTIME, FINISHTIME, RECURRING, DESCRIPT "
                                                 "FROM Vdowntm WHERE VENDID = :V AND BEGDATE <= :D AND ENDDATE >= :D "
                                                 "ORDER BY ID"));
    q.setParam(QStringLiteral("V"), form_->ContractorID());
    q.setParam(QStringLiteral("D"), date);
    q.open();
    for (; !q.eof(); q.next()) {
        TCellDownTime d;
        d.ID = q[QStringLiteral("ID")].asString();
        d.BegDate = q[QStringLiteral("BEGDATE")].asDate();
        d.EndDate = q[QStringLiteral("ENDDATE")].asDate();
        d.Start = q[QStringLiteral("STARTTIME")].asInteger();
        d.Finish = q[QStringLiteral("FINISHTIME")].asInteger();
        d.Word = quint32(q[QStringLiteral("RECURRING")].asFloat());
        d.Description = q[QStringLiteral("DESCRIPT")].asString();
        if (TimesOverlap(start, finish, d.Start, d.Finish) && RecurrenceSelectsDay(d.Word, d.BegDate, date)) {
            found = d;
            return true;
        }
    }
    return false;
}

bool TScheduleEditor::needContractor()
{
    if (!edVendorL->text().isEmpty() && !form_->ContractorID().isEmpty())
        return true;
    ui::showMessage(ui::MessageKind::Error, 6360, LoadZarnResString(6360, {29}));
    return false;
}

// Common entry for actions that need an existing booking: it reports a missing contractor or an
// empty cell itself, so callers simply return on false.
bool TScheduleEditor::bookingUnderCell(TCellBooking &b)
{
    if (!needContractor())
        return false;
    if (FindCellBooking(b))
        return true;
    ui::showMessage(ui::MessageKind::Error, 6367, LoadZarnResString(6367, {337}));
    return false;
}

bool TScheduleEditor::downTimeUnderCell(TCellDownTime &d)
{
    if (!needContractor())
        return false;
    if (FindCellDownTime(d))
        return true;
    ui::showMessage(ui::MessageKind::Error, 6367, LoadZarnResString(6367, {339}));
    return false;
}

void TScheduleEditor::refill()
{
    FillSchedule();
}

void TScheduleEditor::ppmActionBkngPopup()
{
    TCellBooking b;
    // Must come before the rights check: in the vendor view this call moves the form to the
    // clicked column's contractor, and CanBookContractor judges the form's current one.
    const bool has = FindCellBooking(b);
    const bool right = HasRight() && CanBookContractor();
    ppmiEdit->setEnabled(has);
    ppmiView->setEnabled(has);
    ppmiAddBkng->setEnabled(!has && right);
    ppmiDeleteBkng->setEnabled(has && right);
    // A booking marked PaidFor can be viewed but neither edited nor moved from this menu.
    ppmiEditBkng->setEnabled(has && right && !b.PaidFor);
    mniMoveBooking->setEnabled(has && right && !b.PaidFor && !modal_);
}

// Common end of all ways to add a booking. The modal editor passes its document's customer, work
// list and number to the dialog; the standalone one passes none of these.
void TScheduleEditor::addBookingAt(int start, int finish, const QDate &begin, const QDate &end)
{
    QString summary;
    const bool ok = modal_ ? dialogs.booking(BookingMode::Add, start, finish, begin, end, DocCustID, QString(), DocToDo,
                                             DocNumber, summary, false, DocIsCustomer, *form_)
                           : dialogs.booking(BookingMode::Add, start, finish, begin, end, QString(), QString(), QString(),
                                             QString(), summary, true, true, *form_);
    if (!ok)
        return;
    // Stored before closeWithOK, because ShowEditVendors reads BookingSummary as soon as the
    // dialog is accepted. No refill is needed when the editor closes.
    BookingSummary = summary;
    if (modal_ && closeWithOK) {
        closeWithOK();
        return;
    }
    refill();
}

void TScheduleEditor::ppmiAddBkngClick()
{
    if (!needContractor())
        return;
    QDate date;
    int start = 0, finish = 0;
    if (!GetCellSlot(false, sagSchedule->currentColumn() + 1, sagSchedule->currentRow(), date, start, finish))
        return;
    // Today is still allowed; only earlier days are refused.
    if (date < QDate::currentDate()) {
        ui::showMessage(ui::MessageKind::Error, 6364, LoadZarnResString(6364, {337}));
        return;
    }
    TCellBooking b;
    if (FindCellBooking(b)) {
        ui::showMessage(ui::MessageKind::Error, 6365, LoadZarnResString(6365, {337}));
        return;
    }
    addBookingAt(start, finish, date, date);
}

// The position test keeps out double clicks on the headers. The standalone editor then simply adds
// a booking. The modal editor adds one in a free cell, opens a booking of its own document, and
// refuses one that belongs to another document.
void TScheduleEditor::sagScheduleDblClick()
{
    if (LastMouseX <= 88 || LastMouseY <= 16 || !HasRight())
        return;
    if (!modal_) {
        ppmiAddBkngClick();
        return;
    }
    if (!needContractor())
        return;
    QDate date;
    int start = 0, finish = 0;
    if (!GetCellSlot(false, sagSchedule->currentColumn() + 1, sagSchedule->currentRow(), date, start, finish))
        return;
    if (date < QDate::currentDate()) {
        ui::showMessage(ui::MessageKind::Error, 6364, LoadZarnResString(6364, {337}));
        return;
    }
    TCellBooking b;
    if (!FindCellBooking(b)) {
        if (CanBookContractor())
            addBookingAt(start, finish, date, date);
        return;
    }
    // The booking must belong to this document. Numbers are compared without their outer blanks,
    // types exactly.
    if (b.OEInv.trimmed() != DocNumber.trimmed() || b.OEDT != DocType) {
        ui::showMessage(ui::MessageKind::Error, 6371, LoadZarnResString(6371));
        return;
    }
    if (!CanBookContractor())
        return;
    QString summary;
    if (dialogs.booking(BookingMode::View, b.Start, b.Finish, b.BegDate, b.EndDate, b.PartyID, b.ID, DocToDo, DocNumber,
                        summary, false, b.IsCustomer, *form_)) {
        // Accepting the view hands this booking's summary back to the caller, just as adding one
        // does.
        BookingSummary = summary;
        if (closeWithOK)
            closeWithOK();
    }
}

void TScheduleEditor::sagScheduleMouseUp(int x, int y)
{
    LastMouseX = x;
    LastMouseY = y;
    if (x <= 88 || y <= 16)
        return;
    const QList<QTableWidgetSelectionRange> ranges = sagSchedule->selectedRanges();
    if (ranges.isEmpty())
        return;
    const QTableWidgetSelectionRange r = ranges.first();
    // A single selected cell is no range and is left to the double click and the menu.
    if (r.leftColumn() >= r.rightColumn() && r.topRow() >= r.bottomRow())
        return;
    if (!needContractor() || !HasRight() || !CanBookContractor())
        return;
    if (r.topRow() >= int(ScheduleSlots.size()) || r.bottomRow() >= int(ScheduleSlots.size()))
        return;
    // The range runs from the start of the top row to the end of the bottom row: rows 2 to 4 of
    // hourly slots from 480 give 600 to 780.
    const int start = ScheduleSlots[size_t(r.topRow())].StartMin, finish = ScheduleSlots[size_t(r.bottomRow())].FinishMin;
    QDate begin = ScheduleDate, end = ScheduleDate;
    if (VendorView()) {
        // In the vendor view columns are contractors, and one booking has one contractor, so a
        // selection across columns is refused. In the week view columns are days and become the
        // booking's first and last date.
        if (r.leftColumn() != r.rightColumn()) {
            ui::showMessage(ui::MessageKind::Error, 6370, LoadZarnResString(6370, {29}));
            return;
        }
    } else {
        begin = ScheduleColumns[size_t(r.leftColumn())].ColDate;
        end = ScheduleColumns[size_t(r.rightColumn())].ColDate;
        if (begin < QDate::currentDate() &&
            ui::showMessage(ui::MessageKind::Warning, 18017, LoadZarnResString(18017), ui::Button::Yes | ui::Button::No) !=
                ui::Button::Yes)
            return;
    }
    addBookingAt(start, finish, begin, end);
}

void TScheduleEditor::ppmiEditBkngClick()
{
    TCellBooking b;
    if (!bookingUnderCell(b))
        return;
    if (!mayChangeForDocument(b))
        return;
    QString summary;
    if (dialogs.booking(BookingMode::Edit, b.Start, b.Finish, b.BegDate, b.EndDate, b.PartyID, b.ID,
                        modal_ ? DocToDo : QString(), modal_ ? DocNumber : QString(), summary, false, b.IsCustomer,
                        *form_)) {
        BookingSummary = summary;
        refill();
    }
}

// Limits the modal editor to bookings that have not ended and belong to the document's customer. A
// booking that ends today still passes. The standalone editor has no such limit.
bool TScheduleEditor::mayChangeForDocument(const TCellBooking &b)
{
    if (!modal_)
        return true;
    if (b.EndDate < QDate::currentDate()) {
        ui::showMessage(ui::MessageKind::Error, 6368, LoadZarnResString(6368, {337}));
        return false;
    }
    if (b.PartyID != DocCustID) {
        ui::showMessage(ui::MessageKind::Error, 6372, LoadZarnResString(6372));
        return false;
    }
    return true;
}

// Reads the text fresh from the database, since TCellBooking does not carry it. A null column
// comes back as an empty string, which matches the COALESCE in the update of ppmiEditTextClick.
QString TScheduleEditor::bookingText(const QString &id, bool notes) const
{
    return form_->MainCon()
        ->scalar(notes ? QStringLiteral("SELECT NOTE FROM Booking WHERE ID = :I")
                       : QStringLiteral("SELECT TODO FROM Booking WHERE ID = :I"),
                 {{QStringLiteral("I"), id}})
        .toString();
}

void TScheduleEditor::ppmiEditTextClick(bool notes)
{
    TCellBooking b;
    if (!bookingUnderCell(b) || !mayChangeForDocument(b))
        return;
    // Kept exactly as read, apart from the merged text below, because the update compares it with
    // the stored value. Comparing with the merged text would never match once the document's work
    // list had been added.
    const QString before = bookingText(b.ID, notes);
    QString text = before;
    // The document's own work list follows the booking's in the modal editor.
    if (!notes && modal_ && !DocToDo.isEmpty()) {
        QString lines;
        SemicolonsToLines(text, DocToDo, lines);
        text = lines.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    }
    if (!ShowNotesEditor(text, notes ? QStringLiteral("Edit Notes :") : QStringLiteral("Edit Work to Do :"), true))
        return;
    {
        // The update runs on a cloned connection in a transaction of its own, apart from whatever
        // the form's connection is doing.
        const db::ConnectionPtr tran = form_->MainCon()->clone();
        db::Transaction tx(*tran);
        // Stored only over the text the editor opened with: a change made
        // meanwhile elsewhere, or a deleted booking, is not overwritten.
        const QString sql = notes ? QStringLiteral("UPDATE Booking SET NOTE = :T WHERE ID = :I AND COALESCE(NOTE, '') = :B")
                                  : QStringLiteral("UPDATE Booking SET TODO = :T WHERE ID = :I AND COALESCE(TODO, '') = :B");
        // No updated row means the booking is gone or its text has changed since it was read; the
        // exception leaves before the commit.
        if (tran->execute(sql, {{QStringLiteral("T"), text}, {QStringLiteral("I"), b.ID}, {QStringLiteral("B"), before}}) != 1)
            throw EZarnException(8081, {337});
        tx.commit();
    }
    // An edited work list completes the modal editor's task, while edited notes leave it open.
    if (!notes && modal_ && closeWithOK) {
        closeWithOK();
        return;
    }
    refill();
}

void TScheduleEditor::ppmiViewTextClick(bool notes)
{
    TCellBooking b;
    if (!bookingUnderCell(b))
        return;
    QString text = bookingText(b.ID, notes);
    ShowNotesEditor(text, notes ? QStringLiteral("Notes :") : QStringLiteral("Work to Do :"), false);
}

void TScheduleEditor::ppmiViewBkngClick()
{
    TCellBooking b;
    if (!bookingUnderCell(b))
        return;
    QString summary;
    dialogs.booking(BookingMode::View, b.Start, b.Finish, b.BegDate, b.EndDate, b.PartyID, b.ID, QString(), QString(),
                    summary, false, b.IsCustomer, *form_);
}

void TScheduleEditor::mniMoveBookingClick()
{
    TCellBooking b;
    if (modal_ || !bookingUnderCell(b))
        return;
    // The dialog runs while timer events are still delivered, so the refresh is stopped for its
    // duration; otherwise it could repaint the grid and rebuild shown_ during the move. It
    // restarts whether or not the booking was moved.
    if (tmRefresh)
        tmRefresh->stop();
    // A function set in dialogs.move takes the place of the standard dialog.
    const auto move = dialogs.move ? dialogs.move : ShowMoveBooking;
    const bool ok = move(b.VendID, b.Start, *form_, disciplines_, b.BegDate, b.EndDate);
    if (ok)
        refill();
    if (tmRefresh)
        tmRefresh->start();
}

void TScheduleEditor::ppmiDeleteBkngClick()
{
    TCellBooking b;
    if (!bookingUnderCell(b))
        return;
    deleteBooking(b);
}

// The dates decide what happens. If today is the 10th, a booking from the 1st to the 9th is
// refused, one from the 8th to the 12th is opened for editing so that it can be changed, and one
// that starts on the 10th or later is deleted.
void TScheduleEditor::deleteBooking(const TCellBooking &b)
{
    const QDate today = QDate::currentDate();
    if (b.EndDate < today) {
        ui::showMessage(ui::MessageKind::Error, 6366, LoadZarnResString(6366, {337}));
        return;
    }
    QString summary;
    const QString number = modal_ ? DocNumber : QString();
    if (b.BegDate < today) {
        // A booking under way is changed, not deleted: its lines stay laid.
        if (!ui::confirm(18009, LoadZarnResString(18009)))
            return;
        if (dialogs.booking(BookingMode::Edit, b.Start, b.Finish, b.BegDate, b.EndDate, b.PartyID, b.ID, QString(),
                            number, summary, false, b.IsCustomer, *form_)) {
            BookingSummary = summary;
            refill();
            if (modal_ && closeWithOK)
                closeWithOK();
        }
        return;
    }
    // The table is placed on the booking before the dialog opens, as the Delete call itself passes
    // an empty booking ID.
    db::Table &t = form_->tblBooking();
    t.refresh();
    t.locate(QStringLiteral("ID"), {b.ID});
    if (!dialogs.booking(BookingMode::Delete, b.Start, b.Finish, b.BegDate, b.EndDate, b.PartyID, QString(), QString(),
                         number, summary, false, b.IsCustomer, *form_))
        return;
    // Has to follow the accepted dialog, because releaseLaidLines does nothing while the booking
    // still exists.
    releaseLaidLines(b);
    if (modal_)
        BookingSummary = QStringLiteral("del");
    refill();
    if (modal_ && closeWithOK)
        closeWithOK();
}

// Clears contractor, lay date and lay time from the document lines that the deleted booking had
// laid. The modal editor uses its own document, the standalone one the booking's. A booking
// without a document number or type has no lines to release.
void TScheduleEditor::releaseLaidLines(const TCellBooking &b)
{
    const QString number = (modal_ ? DocNumber : b.OEInv).trimmed();
    const QString type = modal_ ? DocType : b.OEDT;
    if (number.isEmpty() || type.isEmpty())
        return;
    const db::ConnectionPtr tran = form_->MainCon()->clone();
    db::Transaction tx(*tran);
    // Only when the booking is gone by now, and only its own lines: those of
    // its contractor at its day and start.
    if (tran->scalar(QStringLiteral("SELECT COUNT(*) FROM Booking WHERE ID = :I"), {{QStringLiteral("I"), b.ID}}).toInt() > 0)
        return;
    // The number is trimmed on both sides of the comparison, so stored padding does not hide a
    // line. Type, contractor, day and start must match too, which leaves lines laid by the
    // document's other bookings as they are.
    tran->execute(QStringLiteral("UPDATE OEDET SET PARENTVEND = NULL, LAYDATE = NULL, LAYTIME = NULL WHERE TRIM(NUMBER) = :N "
                                 "AND LAYTIME = :S AND LAYDATE = :D AND TYPE = :T AND PARENTVEND = :V"),
                  {{QStringLiteral("N"), number},
                   {QStringLiteral("S"), b.Start},
                   {QStringLiteral("D"), b.BegDate},
                   {QStringLiteral("T"), type},
                   {QStringLiteral("V"), b.VendID}});
    tx.commit();
}

// The meaning of the button follows the visible page.
void TScheduleEditor::bbnAddClick()
{
    if (!needContractor())
        return;
    if (pcScheduler->currentWidget() == tsDownTime) {
        if (!CanBookContractor())
            return;
        // Proposes the whole working day on the chosen date; the grid's current cell plays no part
        // here.
        if (dialogs.downtime(DowntimeMode::Add, form_->DayStart, form_->DayFinish, ScheduleDate, ScheduleDate, QString(),
                             QString(), 0, *form_))
            RefreshDownTime();
        return;
    }
    if (!HasRight() || !CanBookContractor())
        return;
    // The button adds for the date, not for a cell, so no slot is passed and both times are 0.
    addBookingAt(0, 0, ScheduleDate, ScheduleDate);
}

// Down time is deleted without the booking right, which is asked only for bookings.
void TScheduleEditor::bbnDeleteClick()
{
    if (pcScheduler->currentWidget() == tsDownTime)
        ppmiDeleteDtmClick();
    else if (HasRight())
        ppmiDeleteBkngClick();
}

// Adds down time for the current cell. The cell must be free of down time and must not lie before
// today.
void TScheduleEditor::ppmiAddDtmClick()
{
    if (!needContractor())
        return;
    QDate date;
    int start = 0, finish = 0;
    if (!GetCellSlot(true, sagDowntime->currentColumn() + 1, sagDowntime->currentRow(), date, start, finish))
        return;
    TCellDownTime d;
    if (FindCellDownTime(d)) {
        ui::showMessage(ui::MessageKind::Error, 6369, LoadZarnResString(6369, {339}));
        return;
    }
    if (date < QDate::currentDate()) {
        ui::showMessage(ui::MessageKind::Error, 6364, LoadZarnResString(6364, {339}));
        return;
    }
    if (dialogs.downtime(DowntimeMode::Add, start, finish, date, date, QString(), QString(), 0, *form_)) {
        // Down time is painted on both grids, so both are brought up to date.
        RefreshDownTime();
        FillSchedule();
    }
}

void TScheduleEditor::ppmiEditDtmClick()
{
    TCellDownTime d;
    if (!downTimeUnderCell(d))
        return;
    // Down time that has ended stays as it is; an entry ending today can still be edited.
    if (d.EndDate < QDate::currentDate()) {
        ui::showMessage(ui::MessageKind::Error, 6368, LoadZarnResString(6368, {339}));
        return;
    }
    if (dialogs.downtime(DowntimeMode::Edit, d.Start, d.Finish, d.BegDate, d.EndDate, d.ID, d.Description, d.Word, *form_)) {
        RefreshDownTime();
        if (!modal_)
            FillSchedule();
    }
}

void TScheduleEditor::ppmiViewDtmClick()
{
    TCellDownTime d;
    if (!downTimeUnderCell(d))
        return;
    dialogs.downtime(DowntimeMode::View, d.Start, d.Finish, d.BegDate, d.EndDate, QString(), d.Description, d.Word, *form_);
}

void TScheduleEditor::ppmiDeleteDtmClick()
{
    TCellDownTime d;
    if (!downTimeUnderCell(d))
        return;
    const QDate today = QDate::currentDate();
    // Finished down time is kept. An entry that began earlier but has not ended leads to a
    // confirmation and the edit dialog first.
    if (d.EndDate < today) {
        ui::showMessage(ui::MessageKind::Error, 6366, LoadZarnResString(6366, {339}));
        return;
    }
    if (d.BegDate < today) {
        if (!ui::confirm(18010, LoadZarnResString(18010)))
            return;
        if (dialogs.downtime(DowntimeMode::Edit, d.Start, d.Finish, d.BegDate, d.EndDate, d.ID, d.Description, d.Word,
                             *form_)) {
            RefreshDownTime();
            FillSchedule();
            return;
        }
    }
    if (dialogs.downtime(DowntimeMode::Delete, d.Start, d.Finish, d.BegDate, d.EndDate, d.ID, d.Description, d.Word,
                         *form_)) {
        RefreshDownTime();
        FillSchedule();
    }
}

// Checks the contractors now in the list, so filters and find text limit the check as well. Their
// IDs are passed as one string joined by semicolons, such as "A1;B2".
void TScheduleEditor::bbnCheckLoadClick()
{
    QStringList ids;
    for (int r = 0; r < dbgVend->rowCount(); ++r)
        ids << dbgVend->item(r, 0)->text();
    ShowCheckWorkLoads(ids.join(QLatin1Char(';')), ScheduleDate);
}

// Refreshes the visible grid, and nothing while the list is shown. The timer is stopped meanwhile,
// so the next 30 seconds count from the end of the fill and a slow query does not meet the next
// tick.
void TScheduleEditor::tmRefreshTimer()
{
    if (tmRefresh)
        tmRefresh->stop();
    if (pcScheduler->currentWidget() == tsSchedule)
        FillSchedule();
    else if (pcScheduler->currentWidget() == tsDownTime)
        RefreshDownTime();
    if (tmRefresh)
        tmRefresh->start();
}

// Opens the schedule on a booking's contractor and first day; an ID that is not in the table
// raises an exception instead of showing an empty schedule.
void TScheduleEditor::ShowBooking(const QString &bookingID)
{
    const QVariantList row = form_->MainCon()->row(QStringLiteral("SELECT VENDID, BEGDATE FROM Booking WHERE ID = :I"),
                                                   {{QStringLiteral("I"), bookingID}});
    if (row.isEmpty())
        throw EZarnException(6006, {337});
    ShowContractorDay(row.at(0).toString(), row.at(1).toDate());
}

// Jumps to a contractor and day from outside. Both filters are removed first, as they could hide
// the contractor. Locating comes before ReloadVendors because the reload returns to the contractor
// that is current at that moment.
void TScheduleEditor::ShowContractorDay(const QString &contractorID, const QDate &date)
{
    disciplines_.clear();
    areas_.clear();
    edDisciplineL->setText(QStringLiteral("Any"));
    edAreaL->setText(QStringLiteral("Any"));
    form_->LocateContractor(contractorID);
    ReloadVendors();
    ScheduleDate = date;
    ClearSchedule();
    VendorView() ? BuildVendorColumns() : BuildWeekColumns();
    showPage(1);
    // showPage has built the booking columns but not the date boxes, the weekday label or the
    // down-time columns; this call brings them into line. It has no effect on them if the date is
    // invalid.
    SetScheduleDate(date);
    raise();
}

// The standalone window. It deletes itself on closing, and the base destructor then stores the
// filters.
TfrmEditVendMdi::TfrmEditVendMdi(QWidget *parent) : TScheduleEditor(false, QString(), parent)
{
    setObjectName(QStringLiteral("frmEditVendMdi"));
    setAttribute(Qt::WA_DeleteOnClose);
}

// The dialog around a modal editor. The document's data are handed over after the editor is built,
// and closeWithOK ties the editor's OK and finished bookings to accept().
TfrmEditVendNrm::TfrmEditVendNrm(bool isCustomer, const QString &contractorID, const QString &custID,
                                 const QString &docNumber, const QString &workToDo, const QDate &layDate,
                                 const QString &docType, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmEditVendNrm"));
    setWindowTitle(QStringLiteral("Edit Schedule"));
    auto *l = new QVBoxLayout(this);
    editor = new TScheduleEditor(true, contractorID, this);
    l->addWidget(editor);
    editor->DocIsCustomer = isCustomer;
    editor->DocCustID = custID;
    editor->DocNumber = docNumber;
    editor->DocType = docType;
    editor->DocToDo = workToDo;
    editor->closeWithOK = [this] { accept(); };
    TfrmEditVendDat &form = editor->dataForm();
    // With a known contractor the dialog opens directly on the schedule; without one it stays on
    // the contractor list.
    if (!contractorID.isEmpty() && form.LocateContractor(contractorID)) {
        editor->ReloadVendors();
        editor->edVendorL->setText(form.ContractorCompany());
        QDate date;
        if (!docNumber.isEmpty()) {
            // The document's running booking with this contractor.
            const QVariantList row = form.MainCon()->row(
                QStringLiteral("SELECT ENDDATE FROM Booking WHERE VENDID = :V AND CUSTID = :C AND OEINV = :N AND "
                               "ENDDATE >= :T ORDER BY ID"),
                {{QStringLiteral("V"), form.ContractorID()},
                 {QStringLiteral("C"), custID},
                 {QStringLiteral("N"), docNumber},
                 {QStringLiteral("T"), QDate::currentDate()}});
            if (!row.isEmpty())
                date = row.at(0).toDate();
        }
        // A real lay date takes precedence over the end date of the document's booking. Years up
        // to 1900 count as no date. If neither gives a date, the editor keeps today.
        if (layDate.isValid() && layDate.year() > 1900)
            date = layDate;
        // Set before showPage so that the page is built for the right week; SetScheduleDate then
        // also fills the date boxes and down-time columns.
        if (date.isValid())
            editor->ScheduleDate = date;
        editor->showPage(1);
        editor->SetScheduleDate(editor->ScheduleDate);
    }
    resize(800, 520);
}

// Runs the dialog and returns its summary. The result is emptied first, so after a cancel it is
// empty even if the caller passed in an old value.
void ShowEditVendors(bool isCustomer, const QString &contractorID, const QString &custID, const QString &docNumber,
                     const QString &workToDo, const QDate &layDate, const QString &docType, QString &result)
{
    result.clear();
    TfrmEditVendNrm w(isCustomer, contractorID, custID, docNumber, workToDo, layDate, docType, ui::dialogOwner());
    if (ui::prompter().runModal(w) == QDialog::Accepted)
        result = w.editor->BookingSummary;
}

void InstallScheduleEditors()
{
    // Connects the order editors to this dialog. The argument order differs between the two
    // functions, the leading number is not used, the party is passed as a customer, and only the
    // date part of the lay date is handed on.
    orders::EditorDialogAnswers().editVendors = [](int, const QString &vendor, const QString &customerID,
                                                   const QString &docType, const QDateTime &layDate, const QString &text,
                                                   const QString &docNumber) {
        QString result;
        ShowEditVendors(true, vendor, customerID, docNumber, text, layDate.date(), docType, result);
        return result;
    };
}

} // namespace zarn::scheduling

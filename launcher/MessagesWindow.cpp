/*
 * Tool window with two lists for one user: messages, either open or completed, and open
 * complaints. Each list has its own query, and each opening of a query sets its captions and
 * widths through afterOpen. A timer rereads both lists while the window is shown, and a double
 * click puts the current row into edit state, runs a modal editor on it and then rereads both
 * lists. The grids depend on the queries, so they are created after them and destroyed before
 * them.
 */
#include "zarn/launcher/MessagesWindow.h"

#include "zarn/base/KvoUtil.h"
#include "zarn/cm/Complaints.h"
#include "zarn/cm/PendEdt.h"
#include "zarn/common/DocTypes.h"
#include "zarn/common/Messages.h"
#include "zarn/launcher/LauncherIcons.h"
#include "zarn/ui/DataControls.h"
#include "zarn/ui/GridColumns.h"
#include "zarn/ui/Prompt.h"

#include <QCloseEvent>
#include <QDate>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenuBar>
#include <QSplitter>
#include <QTimer>

namespace zarn::launcher {

namespace {

// Milliseconds: 300000 is five minutes between two readings of the lists.
constexpr int kRefreshMs = 300000;

// A message whose flag was never set holds NULL, which an SQL comparison with FALSE would not
// match, so NULL is asked for separately and counts as open.
const QString kOpenMessages = QStringLiteral("AND ((P.COMPLETE = FALSE) OR (P.COMPLETE IS NULL))");
const QString kCompletedMessages = QStringLiteral("AND (P.COMPLETE = TRUE)");

// Does nothing when the data set lacks the field. An empty format leaves the field's display
// format untouched.
void label(db::DataSet &ds, const char *field, const QString &caption, int width, const QString &format = {})
{
    if (db::Field *f = ds.findField(QLatin1String(field))) {
        f->displayLabel = caption;
        f->displayWidth = width;
        if (!format.isEmpty())
            f->displayFormat = format;
    }
}

// A document type made of blanks counts as none, so such a row gets the plain message picture.
ListPicture messagePicture(const QString &docType)
{
    return docType.trimmed().isEmpty() ? ListPicture::Message : ListPicture::DocMessage;
}

ListPicture complaintPicture(const QString &)
{
    return ListPicture::Complaint;
}

} // namespace

TfrmMessages::TfrmMessages(db::ConnectionPtr con, const QString &userName, QChar level, QWidget *owner)
    : QMainWindow(owner, Qt::Tool), con_(std::move(con)), userName_(userName), level_(level)
{
    setObjectName(QStringLiteral("TfrmMessages"));
    // Closing destroys the window, so it has to be created with new, and a plain pointer to it is
    // no longer valid afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Messages / Complaints"));
    names_.load(*con_);
    if (names_.contains(userName_))
        setWindowTitle(LoadZarnResString(16012) + names_.displayName(userName_));

    qryMessages_ = std::make_unique<db::Query>(con_);
    // Live results are requested for both queries because editRow() edits their rows in place.
    qryMessages_->setRequestLive(true);
    cm::AddPendingDisplayFields(*qryMessages_, names_);
    new cm::TPendingRules(*qryMessages_);
    qryMessages_->afterOpen = [this](db::DataSet &) { setUpMessageFields(); };

    qryComplaints_ = std::make_unique<db::Query>(con_);
    qryComplaints_->setRequestLive(true);
    qryComplaints_->setSql(QStringList{QStringLiteral("SELECT * FROM COMP C"),
                                       QStringLiteral("WHERE ((C.COMPLETED = FALSE) OR (C.COMPLETED IS NULL))"),
                                       QStringLiteral("AND UPPER(C.ACTIONBY) = :User")});
    // Set once here: openComplaints() only closes and reopens the query and relies on this value
    // staying in place.
    qryComplaints_->setParam(QStringLiteral("User"), userName_.toUpper());
    qryComplaints_->afterOpen = [this](db::DataSet &) { setUpComplaintFields(); };
    cm::AddComplaintRules(*qryComplaints_, names_);
    // The list's mark column: every complaint listed is an open one.
    qryComplaints_->addCalculatedField(QStringLiteral("DSP"), db::FieldType::String, 1);
    // Wraps the handler that is installed at this point. The copy in calc is taken before the
    // assignment, so the call inside reaches the earlier handler and not itself. This must stay
    // after AddComplaintRules(), or a handler set there would replace this one and the mark column
    // would stay empty.
    qryComplaints_->onCalcFields = [calc = qryComplaints_->onCalcFields](db::DataSet &d) {
        d[QStringLiteral("DSP")].setAsString(QStringLiteral("x"));
        calc(d);
    };

    auto *view = menuBar()->addMenu(QStringLiteral("V&iew"));
    mniCompleted = view->addAction(QStringLiteral("Completed Messages"));
    mniCompleted->setObjectName(QStringLiteral("mniCompleted"));
    mniCompleted->setCheckable(true);
    connect(mniCompleted, &QAction::toggled, this, [this](bool on) { ui::runGuarded([&] { SetShowCompleted(on); }); });

    dbgMessages = new ui::DBGrid(qryMessages_.get(), QStringLiteral("Messages"));
    dbgMessages->setObjectName(QStringLiteral("dbgMessages"));
    // The delegate belongs to column 0, which setColumns() below fills with DOCTYPE; that value
    // picks the picture. Moving the column means moving the delegate too.
    dbgMessages->setItemDelegateForColumn(0, new TPictureDelegate(messagePicture, dbgMessages));
    dbgComplaints = new ui::DBGrid(qryComplaints_.get(), QStringLiteral("Complaints"));
    dbgComplaints->setObjectName(QStringLiteral("dbgComplaints"));
    // Column 0 is the calculated DSP mark here, and its picture does not depend on the value.
    dbgComplaints->setItemDelegateForColumn(0, new TPictureDelegate(complaintPicture, dbgComplaints));
    dbgMessages->dataSetModel()->setColumns(
        {QStringLiteral("DOCTYPE"), QStringLiteral("CREATEDATE"), QStringLiteral("FROM_DSP"), QStringLiteral("ACTION")});
    dbgComplaints->dataSetModel()->setColumns({QStringLiteral("DSP"), QStringLiteral("DOC_DSP2"), QStringLiteral("ACTIONBY_DSP"),
                                               QStringLiteral("RAISEDBY_DSP"), QStringLiteral("DATE_RAISE"),
                                               QStringLiteral("DATE_ACTIO")});
    for (ui::DBGrid *g : {dbgMessages, dbgComplaints}) {
        g->horizontalHeader()->setStretchLastSection(true);
        // Escape is caught at the grids, which receive the key presses while they have the focus.
        g->installEventFilter(this);
    }
    connect(dbgMessages, &QAbstractItemView::doubleClicked, this, [this] { ui::runGuarded([this] { EditMessage(); }); });
    connect(dbgComplaints, &QAbstractItemView::doubleClicked, this, [this] { ui::runGuarded([this] { EditComplaint(); }); });

    auto *split = new QSplitter(Qt::Vertical);
    split->addWidget(dbgMessages);
    split->addWidget(dbgComplaints);
    split->setChildrenCollapsible(false);
    setCentralWidget(split);

    tmrRefresh = new QTimer(this);
    tmrRefresh->setInterval(kRefreshMs);
    connect(tmrRefresh, &QTimer::timeout, this, [this] { ui::runGuarded([this] { Refresh(); }); });

    // Both lists have to be open before the reloads and width calculations below, because opening
    // is what creates and labels the fields.
    openMessages();
    openComplaints();
    // The first opening made the fields; the grids take their widths now.
    dbgMessages->dataSetModel()->reload();
    dbgComplaints->dataSetModel()->reload();
    // Wide enough for the columns of both lists without scrolling.
    ui::widenToColumns(*dbgMessages);
    ui::widenToColumns(*dbgComplaints);
    // The width is at least 530 and grows when the widened grids need more; the menu bar's height
    // is added to the 270 for the lists.
    resize(std::max(530, minimumSizeHint().width()), 270 + menuBar()->sizeHint().height());
    CenterFormOnScreen(this);
}

// Both grids are children of the splitter, which is the central widget, so one delete removes them
// while the query members still exist.
TfrmMessages::~TfrmMessages()
{
    // The grids go first: they watch the queries.
    delete centralWidget();
}

// The SQL is set anew on each call because the menu item decides which of the two conditions
// applies.
void TfrmMessages::openMessages()
{
    qryMessages_->close();
    qryMessages_->setSql(QStringList{QStringLiteral("SELECT * FROM PENDING P"), QStringLiteral("WHERE UPPER(P.\"TO\") = :User"),
                                     mniCompleted && mniCompleted->isChecked() ? kCompletedMessages : kOpenMessages});
    qryMessages_->setParam(QStringLiteral("User"), userName_.toUpper());
    qryMessages_->open();
}

void TfrmMessages::openComplaints()
{
    qryComplaints_->close();
    qryComplaints_->open();
}

void TfrmMessages::setUpMessageFields()
{
    db::Query &q = *qryMessages_;
    label(q, "DOCTYPE", QStringLiteral(" "), 2);
    label(q, "CREATEDATE", QStringLiteral("Date"), 9, QStringLiteral("dd/MM/yyyy"));
    label(q, "FROM_DSP", QStringLiteral("From"), 14);
    // No display width: the grid gives the subject the room of its stored
    // characters, so a long notice subject is not elided.
    label(q, "ACTION", QStringLiteral("Subject"), 0);
}

void TfrmMessages::setUpComplaintFields()
{
    db::Query &q = *qryComplaints_;
    label(q, "DSP", QStringLiteral(" "), 2);
    label(q, "DOC_DSP2", QStringLiteral("Document"), 9);
    label(q, "ACTIONBY_DSP", QStringLiteral("To be Actioned By"), 15);
    label(q, "RAISEDBY_DSP", QStringLiteral("Raised By"), 10);
    label(q, "DATE_RAISE", QStringLiteral("Raised"), 9, QStringLiteral("dd/MM/yyyy"));
    label(q, "DATE_ACTIO", QStringLiteral("Required"), 9, QStringLiteral("dd/MM/yyyy"));
}

// Counts what is listed now: with completed messages shown, open ones do not make this true.
bool TfrmMessages::HasRows()
{
    return !qryMessages_->isEmpty() || !qryComplaints_->isEmpty();
}

void TfrmMessages::Refresh()
{
    openMessages();
    openComplaints();
}

// Works for callers and for the menu alike. Called with true while the item is unchecked, it
// checks the item; the toggled signal calls it again with true, the states now agree, and the
// messages are opened once. Calling it with the present state simply rereads the list.
void TfrmMessages::SetShowCompleted(bool completed)
{
    if (mniCompleted->isChecked() != completed)
        mniCompleted->setChecked(completed); // toggles back here
    else
        openMessages();
}

// Shows the current row of `q` in edit state in an editor of type Editor,
// then reads the lists again.
template <typename Editor>
void TfrmMessages::editRow(db::Query &q, const QString &caption)
{
    if (q.isEmpty())
        return;
    // The row enters edit state before the editor is built on the query, so the editor finds it
    // ready for changes.
    q.edit();
    Editor editor(q, level_ == QLatin1Char('9'), this);
    editor.setWindowTitle(caption);
    CenterFormOnScreen(&editor);
    ui::prompter().runModal(editor);
    // A row still being edited or inserted after the dialog was not saved by it, so the change is
    // dropped. Without this the reopening below would meet a pending edit.
    if (q.state() != db::DataSetState::Browse)
        q.cancel();
    // The edit may have moved the row out of its list, for example by completing a message, and
    // the other list is read again as well.
    Refresh();
}

void TfrmMessages::EditMessage()
{
    editRow<cm::TfrmPendEdt>(*qryMessages_, QStringLiteral("Edit Message."));
}

void TfrmMessages::EditComplaint()
{
    editRow<cm::TfrmComplaints>(*qryComplaints_, QStringLiteral("Edit Complaint."));
}

// The timer runs only from showing to closing. Showing the window again restarts the full
// interval.
void TfrmMessages::showEvent(QShowEvent *e)
{
    QMainWindow::showEvent(e);
    tmrRefresh->start();
}

void TfrmMessages::closeEvent(QCloseEvent *e)
{
    tmrRefresh->stop();
    QMainWindow::closeEvent(e);
}

// Returning true keeps the grid from handling Escape as well. The window is still valid at that
// point, since delete on close is deferred to the event loop.
bool TfrmMessages::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
        close();
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

} // namespace zarn::launcher

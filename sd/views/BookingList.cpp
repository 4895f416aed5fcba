/*
 * Shows the bookings that cover one day in a grid, with the products and the note of the current
 * row below it. ShowDay reads the day into list_, sorts it by customer name and calls fillGrid,
 * which draws the rows and has ShowDetails fill the lower panes from list_ without another query.
 * The date field, the step buttons, the picker and Update all end in ShowDay, which sets day_, the
 * field and list_ together. ShowDetails and OpenRow count rows from 1 while the grid and list_
 * count from 0; shownRow_ is the row whose details are on screen, 0 for none.
 */
#include "zarn/sd/BookingList.h"

#include "zarn/base/ModuleShell.h"
#include "zarn/base/SmallDialogs.h"
#include "zarn/common/DocTypes.h"
#include "zarn/common/Messages.h"
#include "zarn/db/DataSet.h"
#include "zarn/db/Query.h"
#include "zarn/scheduling/ScheduleEditor.h"
#include "zarn/scheduling/SchUtil.h"
#include "zarn/sd/WeekView.h"
#include "zarn/ui/DataControls.h"
#include "zarn/ui/Prompt.h"

#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace zarn::sd {

namespace {

const QString kBookingListKind = QStringLiteral("BookingList");

// Trims each part and drops the blank ones, so no separator is doubled or left at an end:
// "Nelson", " " and "7010" joined with a blank give "Nelson 7010".
QString joinNonEmpty(const QStringList &parts, const QString &sep)
{
    QStringList kept;
    for (const QString &p : parts)
        if (!p.trimmed().isEmpty())
            kept << p.trimmed();
    return kept.join(sep);
}

QString nameColumn(const TInfo &b)
{
    return b.Phone.trimmed().isEmpty() ? b.CustName : b.CustName + QStringLiteral("\nPhone # : ") + b.Phone;
}

// Empty address lines are dropped, so the column closes up. The array holds up to four lines from
// a customer or six from a document's ship-to.
QString addressColumn(const TInfo &b)
{
    QStringList lines;
    for (const QString &l : b.Address)
        lines << l;
    return joinNonEmpty(lines, QStringLiteral("\n"));
}

// Makes a cell that can be selected but not edited. The table takes ownership once the item is
// passed to setItem.
QTableWidgetItem *textItem(const QString &text, Qt::Alignment align = Qt::AlignLeft | Qt::AlignTop)
{
    auto *it = new QTableWidgetItem(text);
    it->setTextAlignment(align);
    it->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    return it;
}

} // namespace

TfrmBookingList::TfrmBookingList(QWidget *parent) : QWidget(parent), con_(scheduling::ProgramConnection())
{
    setObjectName(QStringLiteral("frmBookingList"));
    setWindowTitle(QStringLiteral("Booking List"));
    // Closing destroys the window, and the OK button closes it, so a pointer to it must not be
    // used after that.
    setAttribute(Qt::WA_DeleteOnClose);
    edDate = new QLineEdit;
    edDate->setObjectName(QStringLiteral("edDate"));
    edDate->setFixedWidth(80);
    const auto flat = FlatButton;
    sbBackWeek = flat("actBackWeek", "<<", "Prev Week");
    sbBackDay = flat("actBacDay", "<", "Prev Day");
    sbForwardDay = flat("actForwardDay", ">", "Next Day");
    sbForwardWeek = flat("actForwardWeek", ">>", "Next Week");
    auto *top = new QHBoxLayout;
    top->addWidget(ui::buddyLabel(QStringLiteral("Date :"), edDate));
    top->addWidget(edDate);
    for (QToolButton *b : {sbBackWeek, sbBackDay, sbForwardDay, sbForwardWeek})
        top->addWidget(b);
    top->addStretch();

    sgBookings = new QTableWidget(1, 7);
    sgBookings->setObjectName(QStringLiteral("sgBookings"));
    // Takes the title, so it has to come after setWindowTitle above.
    sgBookings->setAccessibleName(windowTitle());
    sgBookings->setHorizontalHeaderLabels({LoadZarnResString(3121), LoadZarnResString(3152), LoadZarnResString(3168),
                                           LoadZarnResString(3172), QStringLiteral("D"), LoadZarnResString(3021),
                                           QStringLiteral("C")});
    // Column 0 stretches, so its 150 is only a starting width. fillGrid measures its text for
    // columns of 150; change the two together.
    const int widths[] = {150, 150, 150, 74, 16, 60, 16};
    for (int c = 0; c < 7; ++c)
        sgBookings->setColumnWidth(c, widths[c]);
    sgBookings->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    sgBookings->verticalHeader()->hide();
    sgBookings->setSelectionBehavior(QAbstractItemView::SelectRows);
    sgBookings->setSelectionMode(QAbstractItemView::SingleSelection);
    sgBookings->setEditTriggers(QAbstractItemView::NoEditTriggers);
    sgBookings->setWordWrap(true);
    sgBookings->setMinimumSize(640, 260);

    sgProducts = new QTableWidget(1, 3);
    sgProducts->setObjectName(QStringLiteral("sgProducts"));
    sgProducts->setHorizontalHeaderLabels({LoadZarnResString(3007), LoadZarnResString(3143), LoadZarnResString(3038)});
    sgProducts->setColumnWidth(0, 186);
    sgProducts->setColumnWidth(1, 47);
    sgProducts->setColumnWidth(2, 64);
    sgProducts->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    sgProducts->verticalHeader()->hide();
    sgProducts->setEditTriggers(QAbstractItemView::NoEditTriggers);
    sgProducts->setMinimumHeight(120);
    mmNotes = new QPlainTextEdit;
    mmNotes->setObjectName(QStringLiteral("mmNotes"));
    mmNotes->setReadOnly(true);
    auto *products = new QGroupBox(QStringLiteral("Product Details"));
    sgProducts->setAccessibleName(products->title());
    (new QVBoxLayout(products))->addWidget(sgProducts);
    auto *comments = new QGroupBox(QStringLiteral("Comments"));
    (new QVBoxLayout(comments))->addWidget(mmNotes);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(products, 3);
    bottom->addWidget(comments, 2);

    bbnOK = new QPushButton(LoadZarnResString(2000));
    bbnUpdate = new QPushButton(LoadZarnResString(2128));
    bbnPick = new QPushButton(LoadZarnResString(2002));
    bbnOK->setObjectName(QStringLiteral("bbnOK"));
    bbnUpdate->setObjectName(QStringLiteral("bbnUpdate"));
    bbnPick->setObjectName(QStringLiteral("bbnPick"));
    // Pick works only while the date field has the focus, and eventFilter switches it. It must not
    // take the focus itself: a click would then move the focus out of the field, which disables
    // the button before the click is complete.
    bbnPick->setEnabled(false);
    bbnPick->setFocusPolicy(Qt::NoFocus);
    auto *buttons = new QVBoxLayout;
    for (QPushButton *b : {bbnOK, bbnUpdate, bbnPick})
        buttons->addWidget(b);
    buttons->addStretch();

    auto *grid = new QGridLayout(this);
    grid->addLayout(top, 0, 0);
    grid->addWidget(sgBookings, 1, 0);
    grid->addLayout(bottom, 2, 0);
    grid->addLayout(buttons, 0, 1, 3, 1);
    grid->setRowStretch(1, 1);

    connect(bbnOK, &QPushButton::clicked, this, &QWidget::close);
    // Loads the same day again to show what has changed in the database. The slots that load or
    // open something run inside runGuarded, because an exception must not escape into Qt's event
    // loop.
    connect(bbnUpdate, &QPushButton::clicked, this, [this] { ui::runGuarded([this] { ShowDay(day_); }); });
    connect(bbnPick, &QPushButton::clicked, this, [this] {
        ui::runGuarded([this] {
            const QString picked = PickCalendar1(edDate->text());
            // An empty or unreadable answer from the picker leaves the shown day as it is.
            if (const std::optional<QDate> d = db::readShortDate(picked); !picked.isEmpty() && d)
                ShowDay(*d);
        });
    });
    // Steps count from day_, the day last asked for, and not from what is typed in the field. From
    // 10 March, -7 gives 3 March.
    const std::pair<QToolButton *, int> steps[] = {{sbBackWeek, -7}, {sbBackDay, -1}, {sbForwardDay, 1}, {sbForwardWeek, 7}};
    for (const auto &[b, days] : steps)
        connect(b, &QToolButton::clicked, this, [this, days] { ui::runGuarded([this, days] { ShowDay(day_.addDays(days)); }); });
    // The table's row 0 becomes row 1 here. Having no current cell is -1 in Qt and so becomes 0,
    // which ShowDetails treats as nothing to show.
    connect(sgBookings, &QTableWidget::currentCellChanged, this, [this](int row) { ShowDetails(row + 1); });
    connect(sgBookings, &QTableWidget::cellDoubleClicked, this, [this](int row) { ui::runGuarded([this, row] { OpenRow(row + 1); }); });
    edDate->installEventFilter(this);
    // Kept in a member, so the action can be exchanged without touching OpenRow. If there is no
    // editor, the double click does nothing.
    openBooking = [](const QString &id) {
        if (auto *editor = FindOrCreateScheduleEditor())
            editor->ShowBooking(id);
    };
    // Comes last because it fills the widgets made above and relies on the connection that shows
    // the details of the current row.
    ShowDay(QDate::currentDate());
}

TfrmBookingList::~TfrmBookingList() = default;

// Loads and shows all bookings that cover the day. The day and the field are set before the query,
// so after a failure they name the day that was asked for, and Update tries that same day again.
void TfrmBookingList::ShowDay(const QDate &day)
{
    day_ = day;
    edDate->setText(day.toString(db::shortDateFormat()));
    list_.clear();
    mmNotes->clear();
    shownRow_ = 0;
    try {
        // A booking belongs to the day when it begins on or before it and ends on or after it: one
        // from the 3rd to the 5th is listed on the 3rd, the 4th and the 5th.
        db::Query q(con_, QStringLiteral("SELECT ID, VENDID, CUSTID, BEGDATE, ENDDATE, STARTTIME, FINISHTIME, NOTE, OEINV, "
                                         "OEDT, PROSPECTID, CONFIRMED FROM Booking WHERE BEGDATE <= :D AND ENDDATE >= :D"));
        q.setParam(QStringLiteral("D"), day);
        q.open();
        for (; !q.eof(); q.next()) {
            auto b = std::make_unique<TInfo>(q[QStringLiteral("ID")].asString());
            b->VendID = q[QStringLiteral("VENDID")].asString();
            b->VendName =
                con_->scalar(QStringLiteral("SELECT COMPANY FROM Vend WHERE ID = :I"), {{QStringLiteral("I"), b->VendID}})
                    .toString();
            const QString cust = q[QStringLiteral("CUSTID")].asString(), prospect = q[QStringLiteral("PROSPECTID")].asString();
            // A blank CUSTID counts like NULL. When a booking has both keys the customer is used
            // and the prospect ignored.
            const bool isCust = !q[QStringLiteral("CUSTID")].isNull() && !cust.trimmed().isEmpty();
            if (isCust || !prospect.trimmed().isEmpty()) {
                db::Query c(con_, QStringLiteral("SELECT ID, COMPANY, FIRSTNAME, BUSRES, ADDR1, ADDR2, CITY, STATE, ZIP, TITLE, "
                                                 "ZIPCODE, PHONE FROM %1 WHERE ID = :I")
                                      .arg(isCust ? QStringLiteral("CUST") : QStringLiteral("PROSPECT")));
                c.setParam(QStringLiteral("I"), isCust ? cust : prospect);
                c.open();
                // If the key finds no row, the booking is still listed, with an empty name that
                // sorts first.
                if (!c.eof()) {
                    const bool business = c[QStringLiteral("BUSRES")].asBoolean();
                    const QString company = c[QStringLiteral("COMPANY")].asString(),
                                  first = c[QStringLiteral("FIRSTNAME")].asString();
                    b->CustKey = c[QStringLiteral("ID")].asString();
                    // A business goes by its COMPANY alone. For a household COMPANY holds the
                    // surname, so TITLE, FIRSTNAME and COMPANY are joined: "Mr", "" and "O'BRIEN"
                    // give "Mr O'BRIEN". The first address line is built the same way but without
                    // the title.
                    b->CustName = business ? company
                                           : joinNonEmpty({c[QStringLiteral("TITLE")].asString(), first, company},
                                                          QStringLiteral(" "));
                    b->Phone = c[QStringLiteral("PHONE")].asString();
                    b->Address[0] = business ? company : joinNonEmpty({first, company}, QStringLiteral(" "));
                    b->Address[1] = c[QStringLiteral("ADDR1")].asString();
                    b->Address[2] = c[QStringLiteral("ADDR2")].asString();
                    b->Address[3] = joinNonEmpty({c[QStringLiteral("CITY")].asString(), c[QStringLiteral("ZIP")].asString(),
                                                  c[QStringLiteral("STATE")].asString(),
                                                  c[QStringLiteral("ZIPCODE")].asString()},
                                                 QStringLiteral(" "));
                }
                b->IsCustomer = isCust;
            }
            // Times are minutes from midnight, so 540 is 09:00, and a day's 1440 fit easily into
            // 16 bits.
            b->StartTime = qint16(q[QStringLiteral("STARTTIME")].asInteger());
            b->FinishTime = qint16(q[QStringLiteral("FINISHTIME")].asInteger());
            b->BegDate = q[QStringLiteral("BEGDATE")].asDate();
            b->EndDate = q[QStringLiteral("ENDDATE")].asDate();
            b->OEDT = q[QStringLiteral("OEDT")].asString();
            b->OEInv = q[QStringLiteral("OEINV")].asString();
            b->Confirmed = q[QStringLiteral("CONFIRMED")].asBoolean();
            b->Note = q[QStringLiteral("NOTE")].asString();
            // A document is found by its number and type together, so with either one blank there
            // is nothing to look up.
            if (!b->OEDT.trimmed().isEmpty() && !b->OEInv.trimmed().isEmpty()) {
                db::Query o(con_, QStringLiteral("SELECT NUMBER, TYPE, SHIPTO1, SHIPTO2, SHIPTO3, SHIPTO4, SHIPTO5, SHIPTO6 "
                                                 "FROM OE WHERE NUMBER = :N AND TYPE = :T"));
                o.setParam(QStringLiteral("N"), b->OEInv);
                o.setParam(QStringLiteral("T"), b->OEDT);
                o.open();
                // When the document is not found, the customer's address stays and the booking has
                // no product lines.
                if (!o.eof()) {
                    // All six lines are replaced, blank ones too, so that no part of the
                    // customer's address is left among the ship-to lines. The name and phone stay
                    // the customer's.
                    for (int i = 0; i < 6; ++i)
                        b->Address[i] = o[QStringLiteral("SHIPTO%1").arg(i + 1)].asString();
                    // The document's lines this contractor lays, kits' headers left out.
                    db::Query d(con_, QStringLiteral("SELECT D.TYPE, D.ITEM, D.\"Desc\" AS DESCR, D.QTYSHIP, D.QTYORDER, "
                                                     "I.UOFMSALES FROM OEDet D INNER JOIN Item I ON I.ITEM = D.ITEM "
                                                     "WHERE D.NUMBER = :N AND D.TYPE = :T AND D.PARENTVEND = :V "
                                                     "AND I.TYPE <> 6 ORDER BY D.LISTORDER"));
                    d.setParam(QStringLiteral("N"), o[QStringLiteral("NUMBER")].asString());
                    d.setParam(QStringLiteral("T"), o[QStringLiteral("TYPE")].asString());
                    d.setParam(QStringLiteral("V"), b->VendID);
                    d.open();
                    // The inner join leaves out lines whose item is not in Item, and the rest come
                    // in LISTORDER.
                    for (; !d.eof(); d.next()) {
                        const TDocType t = GetDocType(d[QStringLiteral("TYPE")].asString());
                        // Invoices, orders and credit notes show the quantity shipped; every other
                        // type shows the quantity ordered.
                        const bool shipped = t == dtInvoice || t == dtOrder || t == dtCreditNote;
                        b->Lines.push_back({d[QStringLiteral("ITEM")].asString(),
                                            d[shipped ? QStringLiteral("QTYSHIP") : QStringLiteral("QTYORDER")].asFloat(),
                                            d[QStringLiteral("DESCR")].asString(), d[QStringLiteral("UOFMSALES")].asString()});
                    }
                }
            }
            // Added only once it is complete, so a query that fails halfway leaves no half-filled
            // booking in list_.
            list_.push_back(std::move(b));
        }
        // Upper-cased names, equal ones in the order the query gave them.
        std::stable_sort(list_.begin(), list_.end(),
                         [](const auto &a, const auto &b) { return a->CustName.toUpper() < b->CustName.toUpper(); });
    } catch (...) {
        // Draws the bookings read before the failure, so that the grid agrees with list_ and does
        // not go on showing the previous day. Then the error goes on to the caller.
        fillGrid();
        throw;
    }
    fillGrid();
}

// Draws list_ into the grid and brings the details up to date. It runs after a failed load too, so
// it must cope with a short or empty list.
void TfrmBookingList::fillGrid()
{
    sgBookings->clearContents();
    // An empty day keeps one blank row, so there is still a cell to make current. ShowDetails and
    // OpenRow check the row against list_ and find nothing behind it.
    sgBookings->setRowCount(list_.empty() ? 1 : int(list_.size()));
    // Sets the blank row's height back to normal after a taller one; with bookings the loop below
    // sets it again.
    sgBookings->setRowHeight(0, 18);
    for (int r = 0; r < int(list_.size()); ++r) {
        const TInfo &b = *list_[size_t(r)];
        sgBookings->setItem(r, 0, textItem(nameColumn(b)));
        sgBookings->setItem(r, 1, textItem(b.VendName));
        sgBookings->setItem(r, 2, textItem(addressColumn(b)));
        sgBookings->setItem(r, 3, textItem(scheduling::MinutesText(b.StartTime) + QStringLiteral(" - ") +
                                               scheduling::MinutesText(b.FinishTime),
                                           Qt::AlignHCenter | Qt::AlignTop));
        sgBookings->setItem(r, 4, textItem(b.OEDT, Qt::AlignHCenter | Qt::AlignTop));
        sgBookings->setItem(r, 5, textItem(b.OEInv.trimmed(), Qt::AlignRight | Qt::AlignTop));
        sgBookings->setItem(r, 6, textItem(b.Confirmed ? QStringLiteral("\u2713") : QString(), Qt::AlignHCenter | Qt::AlignTop));
        const QFontMetrics fm(sgBookings->font());
        int h = 0;
        // The row takes the height of the tallest of its three wrapped texts. 146 is the column
        // width of 150 less a small margin, and 10000 is only a height that no text reaches. Texts
        // 15, 30 and 60 high make a row of 64.
        for (const QString &t : {b.VendName, nameColumn(b), addressColumn(b)})
            h = std::max(h, fm.boundingRect(QRect(0, 0, 146, 10000), Qt::TextWordWrap, t).height());
        sgBookings->setRowHeight(r, h + 4);
    }
    // Forgets the shown row, since after a reload the same row number can stand for another
    // booking and ShowDetails would return without drawing it.
    shownRow_ = 0;
    if (sgBookings->currentRow() < 0)
        sgBookings->setCurrentCell(0, 0); // shows its details
    // Needed when a row was already current, because no signal comes then. After setCurrentCell
    // has fired the signal, shownRow_ is already 1 and this call returns at once.
    ShowDetails(sgBookings->currentRow() + 1);
}

// Shows the products and note of a row counted from 1. A row outside list_ empties both panes.
void TfrmBookingList::ShowDetails(int row)
{
    // Moving between cells of one row also fires the signal; the details are then left alone.
    if (row == shownRow_)
        return;
    shownRow_ = row;
    sgProducts->clearContents();
    sgProducts->setRowCount(1);
    mmNotes->clear();
    if (list_.empty() || row < 1 || row > int(list_.size()))
        return;
    const TInfo &b = *list_[size_t(row - 1)];
    mmNotes->setPlainText(b.Note);
    if (b.Lines.empty())
        return;
    sgProducts->setRowCount(int(b.Lines.size()));
    for (int r = 0; r < int(b.Lines.size()); ++r) {
        const TOEDetInfo &l = b.Lines[size_t(r)];
        sgProducts->setItem(r, 0, textItem(l.Desc));
        sgProducts->setItem(r, 1, textItem(l.UofMSales));
        sgProducts->setItem(r, 2, textItem(QString::number(l.Qty, 'f', 2), Qt::AlignRight | Qt::AlignTop));
    }
}

// Runs when the date field loses the focus. A blank field gets the current day back, a readable
// date is loaded, and anything else is refused with 6023 and the expected format.
void TfrmBookingList::edDateExit()
{
    const QString text = edDate->text().trimmed();
    if (text.isEmpty()) {
        edDate->setText(day_.toString(db::shortDateFormat()));
        return;
    }
    const std::optional<QDate> d = db::readShortDate(text);
    if (!d) {
        // The field has the focus again and its text selected before the message is shown, so the
        // user can type straight over the bad date afterwards.
        edDate->setFocus();
        edDate->selectAll();
        ui::prompter().message(ui::MessageKind::Error, 6023, FormatZarnMessage(6023, {db::shortDateFormat().toUpper()}));
        return;
    }
    // Passing through the field without changing the day causes no new load; Update is there for
    // that.
    if (*d != day_)
        ShowDay(*d);
}

void TfrmBookingList::OpenRow(int row)
{
    // The blank row of an empty day is row 1 with a list size of 0, so a double click on it opens
    // nothing.
    if (row >= 1 && row <= int(list_.size()))
        openBooking(list_[size_t(row - 1)]->ID);
}

// Watches the date field to switch the Pick button and to check the date on leaving. Apart from
// the double click, events go on to the field, which needs the focus events itself.
bool TfrmBookingList::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == edDate) {
        if (event->type() == QEvent::FocusIn)
            bbnPick->setEnabled(true);
        else if (event->type() == QEvent::FocusOut) {
            // Disabled before the check, because a bad date sends the focus back to the field and
            // that FocusIn has to leave the button enabled.
            bbnPick->setEnabled(false);
            ui::runGuarded([this] { edDateExit(); });
        } else if (event->type() == QEvent::MouseButtonDblClick) {
            // click() does nothing on a disabled button, but the first press of the double click
            // has already given the field the focus. Returning true keeps the field from selecting
            // a word as well.
            bbnPick->click();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void ShowBookingList()
{
    ShowTrackedChild<TfrmBookingList>(kBookingListKind);
}

} // namespace zarn::sd

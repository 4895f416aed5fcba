#include "zarn/scheduling/BookingMove.h"

#include "zarn/base/ModuleStart.h"
#include "zarn/base/SmallDialogs.h"
#include "zarn/common/Messages.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/Query.h"
#include "zarn/db/Transaction.h"
#include "zarn/orders/OEUtil.h"
#include "zarn/scheduling/GenericToReal.h"
#include "zarn/scheduling/LabourPrice.h"
#include "zarn/ui/Prompt.h"

#include <QApplication>
#include <QDateTime>
#include <QEvent>
#include <QGroupBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPalette>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QVBoxLayout>

namespace zarn::scheduling {

namespace {

QString moveDay(const QDate &d)
{
    return d.toString(db::shortDateFormat());
}

int nowMinutes()
{
    const QTime t = QTime::currentTime();
    return t.hour() * 60 + t.minute();
}

// A contractor's colour is stored blue-green-red; 0 draws white.
QColor bookingColour(double stored)
{
    const quint32 v = quint32(stored);
    if (v == 0)
        return Qt::white;
    return QColor(int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF));
}

} // namespace

TfrmMoveBooking::TfrmMoveBooking(const QString &contractorID, const QStringList &disciplines, TfrmEditVendDat &form,
                                 int start, const QDate &begDate, const QDate &endDate, QWidget *parent)
    : QDialog(parent), form_(form)
{
    setObjectName(QStringLiteral("frmMoveBooking"));
    setWindowTitle(QStringLiteral("Move Booking"));
    // 1. The move's own connection.
    dbMove_ = form_.MainCon()->clone();
    dbMove_->setUserName(QStringLiteral("Program"));
    // 2. - 4.
    for (const QString &d : disciplines)
        disciplines_ << d.toUpper();
    db::Connection &con = *form_.MainCon();
    const QVariantList vend = con.row(QStringLiteral("SELECT ID, DISCIPLINE FROM Vend WHERE ID = :V"),
                                      {{QStringLiteral("V"), contractorID}});
    if (vend.isEmpty())
        throw EZarnException(6006, {29});
    // 5. Only single-day bookings move.
    if (begDate != endDate)
        throw EZarnException(6381);
    // 6.
    if (disciplines_.isEmpty())
        disciplines_ << vend.at(1).toString().toUpper();
    // 7. The booking of that contractor, day and start.
    db::Query q(form_.MainCon(), QStringLiteral("SELECT ID, STARTTIME, FINISHTIME, CUSTID, ProspectID, OEINV, OEDT "
                                                "FROM Booking WHERE VENDID = :V AND BEGDATE <= :D AND ENDDATE >= :D "
                                                "ORDER BY STARTTIME, ID"));
    q.setParam(QStringLiteral("V"), vend.at(0));
    q.setParam(QStringLiteral("D"), begDate);
    q.open();
    if (q.eof())
        throw EZarnException(6383);
    for (; !q.eof(); q.next())
        if (q[QStringLiteral("STARTTIME")].asInteger() == start) {
            movedID_ = q[QStringLiteral("ID")].asString();
            duration_ = q[QStringLiteral("FINISHTIME")].asInteger() - start;
            custID_ = q[QStringLiteral("CUSTID")].asString();
            prospectID_ = q[QStringLiteral("ProspectID")].asString();
            oeInv_ = q[QStringLiteral("OEINV")].asString();
            oeDT_ = q[QStringLiteral("OEDT")].asString();
            break;
        }
    if (movedID_.isEmpty())
        throw EZarnException(6006, {337});
    origVendID_ = vend.at(0).toString();
    origDate_ = begDate;
    origStart_ = start;

    // The controls.
    auto *outer = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    gbMove = new QGroupBox(QStringLiteral("Booking to Move"), this);
    auto *moveBox = new QGridLayout(gbMove);
    const auto label = [this](const char *name) {
        auto *l = new QLabel(this);
        l->setObjectName(QLatin1String(name));
        return l;
    };
    lbVendID = label("lbVendID");
    lbVendor = label("lbVendor");
    lbCustID = label("lbCustID");
    lbCustomer = label("lbCustomer");
    lbStart = label("lbStart");
    lbEnd = label("lbEnd");
    moveBox->addWidget(lbVendID, 0, 0);
    moveBox->addWidget(lbVendor, 0, 1);
    moveBox->addWidget(lbCustID, 1, 0);
    moveBox->addWidget(lbCustomer, 1, 1);
    moveBox->addWidget(lbStart, 2, 0);
    moveBox->addWidget(lbEnd, 2, 1);
    top->addWidget(gbMove);
    gbSelected = new QGroupBox(QStringLiteral("Selected Booking"), this);
    auto *selBox = new QVBoxLayout(gbSelected);
    lbSelected = label("pnlSelected");
    selBox->addWidget(lbSelected);
    top->addWidget(gbSelected);
    outer->addLayout(top);

    auto *dayRow = new QHBoxLayout;
    const auto button = [this](const QString &text, const char *name) {
        auto *b = new QPushButton(text, this);
        b->setObjectName(QLatin1String(name));
        return b;
    };
    spBackWeek = button(QStringLiteral("<<"), "spBackWeek");
    spBacKDay = button(QStringLiteral("<"), "spBacKDay");
    edDate = new QLineEdit(this);
    edDate->setObjectName(QStringLiteral("edDate"));
    edDate->setReadOnly(true);
    spFowardDay = button(QStringLiteral(">"), "spFowardDay");
    spFowardWeek = button(QStringLiteral(">>"), "spFowardWeek");
    bbnPick = button(LoadZarnResString(2002), "bbnPick");
    for (QWidget *w : {static_cast<QWidget *>(spBackWeek), static_cast<QWidget *>(spBacKDay), static_cast<QWidget *>(edDate),
                       static_cast<QWidget *>(spFowardDay), static_cast<QWidget *>(spFowardWeek),
                       static_cast<QWidget *>(bbnPick)})
        dayRow->addWidget(w);
    outer->addLayout(dayRow);

    gbBookings = new QGroupBox(this);
    auto *gridBox = new QVBoxLayout(gbBookings);
    sgBookings = new QTableWidget(gbBookings);
    sgBookings->setObjectName(QStringLiteral("sgBookings"));
    sgBookings->horizontalHeader()->hide();
    sgBookings->verticalHeader()->hide();
    sgBookings->setShowGrid(false);
    sgBookings->setEditTriggers(QAbstractItemView::NoEditTriggers);
    sgBookings->setSelectionMode(QAbstractItemView::NoSelection);
    sgBookings->setMouseTracking(true);
    sgBookings->viewport()->setMouseTracking(true);
    sgBookings->viewport()->setCursor(Qt::CrossCursor);
    sgBookings->viewport()->installEventFilter(this);
    // Placed from the keyboard as well: the arrow keys move the booking's
    // place, Enter puts it there.
    sgBookings->installEventFilter(this);
    connect(sgBookings, &QTableWidget::currentCellChanged, this, [this](int row, int col, int, int) {
        if (Placing && !Placed)
            hover(col, row, true);
    });
    gridBox->addWidget(sgBookings);
    outer->addWidget(gbBookings);

    auto *buttons = new QHBoxLayout;
    bbnPlaceBooking = button(LoadZarnResString(2091), "bbnPlaceBooking");
    bbnOK = button(LoadZarnResString(2000), "bbnOK");
    bbnCancel = button(LoadZarnResString(2001), "bbnCancel");
    bbnHelp = button(LoadZarnResString(2003), "bbnHelp");
    buttons->addWidget(bbnPlaceBooking);
    buttons->addStretch();
    for (QPushButton *b : {bbnOK, bbnCancel, bbnHelp})
        buttons->addWidget(b);
    outer->addLayout(buttons);
    bbnOK->setEnabled(false);

    connect(bbnOK, &QPushButton::clicked, this, [this] { ui::runGuarded([this] { bbnOKClick(); }); });
    connect(bbnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(bbnPlaceBooking, &QPushButton::clicked, this, [this] { bbnPlaceBookingClick(); });
    connect(bbnPick, &QPushButton::clicked, this, [this] { ui::runGuarded([this] { bbnPickClick(); }); });
    connect(spBackWeek, &QPushButton::clicked, this, [this] { moveDays(-7); });
    connect(spBacKDay, &QPushButton::clicked, this, [this] { moveDays(-1); });
    connect(spFowardDay, &QPushButton::clicked, this, [this] { moveDays(1); });
    connect(spFowardWeek, &QPushButton::clicked, this, [this] { moveDays(7); });

    // 8. The booking to move.
    lbVendID->setText(origVendID_.trimmed());
    lbVendor->setText(con.scalar(QStringLiteral("SELECT COMPANY FROM Vend WHERE ID = :V"), {{QStringLiteral("V"), origVendID_}})
                          .toString());
    lbCustID->setText((custID_.isEmpty() ? prospectID_ : custID_).trimmed());
    lbCustomer->setText(customerName(custID_, prospectID_));
    lbStart->setText(moveDay(origDate_) + QLatin1Char(' ') + MinutesText(origStart_));
    lbEnd->setText(moveDay(origDate_) + QLatin1Char(' ') + MinutesText(origStart_ + duration_));

    // 9. Time rows and contractor columns.
    step_ = con.scalar(QStringLiteral("SELECT SDINTERVAL FROM Sys")).toInt() == 30 ? 30 : 60;
    for (int t = form_.DayStart; MinutesText(t) < MinutesText(form_.DayFinish) && t < 24 * 60; t += step_)
        slots_.push_back(t);
    db::Query v(form_.MainCon(), QStringLiteral("SELECT ID, COMPANY, DISCIPLINE FROM Vend WHERE CONTRACTOR IS TRUE "
                                                "ORDER BY COMPANY, ID"));
    v.open();
    for (; !v.eof(); v.next())
        if (disciplines_.contains(v[QStringLiteral("DISCIPLINE")].asString().toUpper()))
            columns_.push_back({v[QStringLiteral("ID")].asString(), v[QStringLiteral("COMPANY")].asString(), {}});
    sgBookings->setRowCount(int(slots_.size()) + 1);
    sgBookings->setColumnCount(int(columns_.size()) + 1);
    sgBookings->setColumnWidth(0, 100);
    for (int c = 1; c <= int(columns_.size()); ++c) {
        sgBookings->setColumnWidth(c, 84);
        auto *h = new QTableWidgetItem(columns_[size_t(c - 1)].Company);
        h->setBackground(palette().button());
        sgBookings->setItem(0, c, h);
    }
    for (int r = 1; r <= int(slots_.size()); ++r) {
        sgBookings->setRowHeight(r, 16);
        auto *t = new QTableWidgetItem(MinutesText(slots_[size_t(r - 1)]) + QStringLiteral(" - ") +
                                       MinutesText(slots_[size_t(r - 1)] + step_));
        t->setTextAlignment(Qt::AlignCenter);
        t->setBackground(palette().button());
        sgBookings->setItem(r, 0, t);
    }
    sgBookings->setRowHeight(0, 18);
    int width = 4, height = 4;
    for (int c = 0; c < sgBookings->columnCount(); ++c)
        width += sgBookings->columnWidth(c);
    for (int r = 0; r < sgBookings->rowCount(); ++r)
        height += sgBookings->rowHeight(r);
    sgBookings->setMinimumSize(qMin(width, 900), height);

    // 10. The booking's day.
    setDay(origDate_);
    // 11. Placed where it is.
    Placed = true;
    for (size_t c = 0; c < columns_.size(); ++c)
        if (columns_[c].ID == origVendID_)
            PlaceCol = int(c) + 1;
    PlaceStartRow = StartRowOf(origStart_, PlaceStartTop);
    PlaceEndRow = EndRowOf(origStart_ + duration_, PlaceEndFull);
    PlaceValid = origDate_ != QDate::currentDate() || origStart_ >= nowMinutes();
    paintGrid();
}

TfrmMoveBooking::~TfrmMoveBooking() = default;

QString TfrmMoveBooking::customerName(const QString &custID, const QString &prospectID) const
{
    db::Connection &con = *form_.MainCon();
    if (!custID.trimmed().isEmpty()) {
        const QVariant c = con.scalar(QStringLiteral("SELECT COMPANY FROM CUST WHERE ID = :I"), {{QStringLiteral("I"), custID}});
        if (c.isValid())
            return c.toString();
    } else if (!prospectID.trimmed().isEmpty()) {
        const QVariant p =
            con.scalar(QStringLiteral("SELECT COMPANY FROM PROSPECT WHERE ID = :I"), {{QStringLiteral("I"), prospectID}});
        if (p.isValid())
            return p.toString();
    }
    return LoadZarnResString(6077);
}

int TfrmMoveBooking::StartRowOf(int m, bool &top) const
{
    top = true;
    if (slots_.empty())
        return -1;
    if (m <= slots_.front())
        return 1;
    for (size_t r = 0; r < slots_.size(); ++r) {
        const int s = slots_[r];
        if (s <= m && m < s + step_) {
            top = !(step_ == 60 && m >= s + 30);
            return int(r) + 1;
        }
    }
    return -1;
}

int TfrmMoveBooking::EndRowOf(int m, bool &full) const
{
    full = true;
    if (slots_.empty())
        return -1;
    for (size_t r = 0; r < slots_.size(); ++r) {
        const int s = slots_[r];
        if (s < m && m <= s + step_) {
            full = !(step_ == 60 && m <= s + 30);
            return int(r) + 1;
        }
    }
    if (m >= slots_.back() + step_)
        return int(slots_.size());
    return -1;
}

int TfrmMoveBooking::NewStart() const
{
    if (PlaceStartRow < 1 || PlaceStartRow > int(slots_.size()))
        return origStart_;
    return slots_[size_t(PlaceStartRow - 1)] + (PlaceStartTop ? 0 : 30);
}

QString TfrmMoveBooking::NewContractor() const
{
    if (PlaceCol < 1 || PlaceCol > int(columns_.size()))
        return origVendID_;
    return columns_[size_t(PlaceCol - 1)].ID;
}

void TfrmMoveBooking::setDay(const QDate &day)
{
    day_ = day;
    edDate->setText(moveDay(day));
    loadDay();
    CheckPlacement();
    paintGrid();
}

void TfrmMoveBooking::moveDays(int days)
{
    QDate d = day_.addDays(days);
    if (d < QDate::currentDate())
        d = QDate::currentDate();
    setDay(d);
}

void TfrmMoveBooking::bbnPickClick()
{
    const QString picked = PickCalendar1(edDate->text());
    const std::optional<QDate> d = db::readShortDate(picked);
    if (!d)
        return;
    if (*d < QDate::currentDate())
        throw EZarnException(6362, {4});
    setDay(*d);
}

void TfrmMoveBooking::loadDay()
{
    gbBookings->setTitle(QStringLiteral("Bookings for : ") + QLocale().toString(day_, QStringLiteral("dddd dd 'of' MMMM yyyy")));
    for (VendorColumn &c : columns_)
        c.Entries.clear();
    if (columns_.empty())
        return;
    db::Params params;
    QStringList ids;
    for (const VendorColumn &c : columns_)
        ids << c.ID;
    const QString in = db::boundList(ids, QStringLiteral("V"), params);
    params.insert(QStringLiteral("D"), day_);
    const auto columnOf = [this](const QString &id) -> VendorColumn * {
        for (VendorColumn &c : columns_)
            if (c.ID == id)
                return &c;
        return nullptr;
    };
    const auto place = [this](DayEntry &e) {
        e.StartRow = StartRowOf(e.Start, e.StartTop);
        e.EndRow = EndRowOf(e.Finish, e.EndFull);
        if (e.StartRow < 0)
            return false;
        if (e.EndRow < 0)
            e.EndRow = e.StartRow;
        return true;
    };
    // The day's bookings of every column in one statement.
    db::Query b(form_.MainCon(), QStringLiteral("SELECT B.ID, B.VENDID, B.STARTTIME, B.FINISHTIME, B.CUSTID, B.ProspectID, "
                                                "V.COLOR FROM Booking B LEFT JOIN Vend V ON V.ID = B.VENDID "
                                                "WHERE B.VENDID IN (%1) AND B.BEGDATE <= :D AND B.ENDDATE >= :D "
                                                "ORDER BY B.STARTTIME")
                                     .arg(in));
    for (auto it = params.cbegin(); it != params.cend(); ++it)
        b.setParam(it.key(), it.value());
    b.open();
    for (; !b.eof(); b.next()) {
        if (b[QStringLiteral("ID")].asString() == movedID_)
            continue;
        VendorColumn *c = columnOf(b[QStringLiteral("VENDID")].asString());
        if (!c)
            continue;
        DayEntry e;
        e.ID = b[QStringLiteral("ID")].asString();
        e.Start = b[QStringLiteral("STARTTIME")].asInteger();
        e.Finish = b[QStringLiteral("FINISHTIME")].asInteger();
        e.Company = customerName(b[QStringLiteral("CUSTID")].asString(), b[QStringLiteral("ProspectID")].asString());
        e.Colour = b[QStringLiteral("COLOR")].asFloat();
        if (place(e))
            c->Entries.push_back(e);
    }
    db::Query d(form_.MainCon(), QStringLiteral("SELECT ID, VENDID, BEGDATE, STARTTIME, FINISHTIME, RECURRING FROM Vdowntm "
                                                "WHERE VENDID IN (%1) AND BEGDATE <= :D AND ENDDATE >= :D")
                                     .arg(in));
    for (auto it = params.cbegin(); it != params.cend(); ++it)
        d.setParam(it.key(), it.value());
    d.open();
    for (; !d.eof(); d.next()) {
        const quint32 word = quint32(d[QStringLiteral("RECURRING")].asFloat());
        if (word != 0 && !RecurrenceSelectsDay(word, d[QStringLiteral("BEGDATE")].asDate(), day_))
            continue;
        VendorColumn *c = columnOf(d[QStringLiteral("VENDID")].asString());
        if (!c)
            continue;
        DayEntry e;
        e.IsDownTime = true;
        e.ID = d[QStringLiteral("ID")].asString();
        e.Start = d[QStringLiteral("STARTTIME")].asInteger();
        e.Finish = d[QStringLiteral("FINISHTIME")].asInteger();
        if (place(e))
            c->Entries.push_back(e);
    }
}

void TfrmMoveBooking::hover(int col, int row, bool upper)
{
    if (row < 1 || col < 1) {
        gbSelected->setVisible(row >= 1);
        if (Placing && !Placed) {
            PlaceValid = false;
            bbnOK->setEnabled(false);
        }
        return;
    }
    lbSelected->clear();
    if (col <= int(columns_.size()))
        for (const DayEntry &e : columns_[size_t(col - 1)].Entries) {
            if (row < e.StartRow || row > e.EndRow)
                continue;
            if (row == e.StartRow && !e.StartTop && upper)
                continue;
            if (row == e.EndRow && !e.EndFull && !upper)
                continue;
            if (!e.IsDownTime)
                lbSelected->setText(e.ID.trimmed() + QLatin1Char(' ') + e.Company + QLatin1Char('\n') + MinutesText(e.Start) +
                                    QStringLiteral(" - ") + MinutesText(e.Finish));
            break;
        }
    if (Placing && !Placed) {
        PlaceCol = col;
        PlaceStartRow = row;
        PlaceStartTop = step_ == 30 ? true : upper;
        const int start = slots_.empty() || row > int(slots_.size()) ? 0 : slots_[size_t(row - 1)];
        PlaceEndRow = EndRowOf(start + duration_ + (PlaceStartTop ? 0 : 30), PlaceEndFull);
        CheckPlacement();
        paintGrid();
    }
}

void TfrmMoveBooking::bbnPlaceBookingClick()
{
    Placing = true;
    Placed = false;
    bbnOK->setEnabled(false);
    // The keyboard's place starts at the booking's own contractor and start.
    for (size_t c = 0; c < columns_.size(); ++c)
        if (columns_[c].ID == origVendID_) {
            bool top = true;
            const int row = StartRowOf(origStart_, top);
            if (row < 1)
                break;
            const QSignalBlocker block(sgBookings);
            sgBookings->setCurrentCell(row, int(c) + 1);
            hover(int(c) + 1, row, top);
            break;
        }
}

void TfrmMoveBooking::clickGrid()
{
    if (Placing && !Placed && PlaceValid) {
        Placing = false;
        Placed = true;
        bbnOK->setEnabled(true);
        paintGrid();
    }
}

void TfrmMoveBooking::CheckPlacement()
{
    if (!Placing && !Placed)
        return;
    PlaceValid = !columns_.empty() && PlaceEndRow >= 1 && PlaceEndRow <= int(slots_.size()) && PlaceCol >= 1 &&
                 PlaceCol <= int(columns_.size()) && PlaceStartRow >= 1;
    const int ns = NewStart();
    if (PlaceValid && form_.DayFinish < ns + duration_)
        PlaceValid = false;
    if (PlaceValid && day_ == QDate::currentDate() && ns < nowMinutes())
        PlaceValid = false;
    // The exact finish decides; ends that only touch do not clash.
    if (PlaceValid)
        for (const DayEntry &e : columns_[size_t(PlaceCol - 1)].Entries)
            if (TimesOverlap(ns, ns + duration_, e.Start, e.Finish)) {
                PlaceValid = false;
                break;
            }
    if (Placed)
        bbnOK->setEnabled(PlaceValid);
}

void TfrmMoveBooking::paintGrid()
{
    const QColor face = palette().color(QPalette::Button);
    for (int c = 1; c < sgBookings->columnCount(); ++c) {
        for (int r = 1; r < sgBookings->rowCount(); ++r) {
            auto *item = new QTableWidgetItem;
            item->setBackground(Qt::white);
            sgBookings->setItem(r, c, item);
        }
        for (const DayEntry &e : columns_[size_t(c - 1)].Entries)
            for (int r = e.StartRow; r <= e.EndRow && r >= 1; ++r) {
                QTableWidgetItem *item = sgBookings->item(r, c);
                item->setBackground(e.IsDownTime ? face : bookingColour(e.Colour));
                if (!e.IsDownTime && r == e.StartRow) {
                    item->setText(e.Company);
                    QFont f = item->font();
                    f.setPointSize(8);
                    item->setFont(f);
                }
            }
    }
    if ((Placing || Placed) && PlaceCol >= 1 && PlaceCol < sgBookings->columnCount())
        for (int r = PlaceStartRow; r >= 1 && r <= PlaceEndRow && r < sgBookings->rowCount(); ++r) {
            QTableWidgetItem *item = sgBookings->item(r, PlaceCol);
            item->setBackground(PlaceValid ? QColor(120, 220, 120) : QColor(235, 110, 110));
            if (!PlaceValid && r == PlaceStartRow)
                item->setText(QStringLiteral("X"));
        }
}

bool TfrmMoveBooking::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == sgBookings && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            clickGrid();
            return true;
        }
    }
    if (watched == sgBookings->viewport()) {
        if (event->type() == QEvent::MouseMove) {
            const QPoint at = static_cast<QMouseEvent *>(event)->position().toPoint();
            const QModelIndex index = sgBookings->indexAt(at);
            if (!index.isValid()) {
                hover(-1, -1, true);
            } else {
                const QRect cell = sgBookings->visualRect(index);
                hover(index.column(), index.row(), at.y() < cell.top() + cell.height() / 2);
            }
        } else if (event->type() == QEvent::MouseButtonPress) {
            clickGrid();
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TfrmMoveBooking::bbnOKClick()
{
    const int ns = NewStart(), nf = NewFinish();
    const QString nv = NewContractor();
    const QDate nd = day_;
    const bool vendChanged = nv != origVendID_;
    const QString own = vendChanged ? QString() : movedID_;
    QString message;
    if (VendorBookingClash(ns, nf, message, nd, nd, own, nv, form_.MainCon()) ||
        VendorDownTimeClash(ns, nf, message, nd, nd, QString(), nv, form_.MainCon()))
        throw EZarnException(6373);
    bool clash = false;
    try {
        BookingMovePlan plan;
        plan.ID = movedID_;
        plan.FromVend = origVendID_;
        plan.ToVend = nv;
        plan.CustID = custID_;
        plan.OEInv = oeInv_;
        plan.OEDT = oeDT_;
        plan.FromDate = origDate_;
        plan.ToDate = nd;
        plan.FromStart = origStart_;
        plan.FromFinish = origStart_ + duration_;
        plan.ToStart = ns;
        WriteBookingMove(dbMove_, plan, clash, beforeCommit);
    } catch (const EZarnException &e) {
        if (clash)
            throw;
        throw EZarnException(6317, {337}, {e.message()});
    } catch (const std::exception &e) {
        throw EZarnException(6317, {337}, {QString::fromUtf8(e.what())});
    }
    accept();
}

void WriteBookingMove(const db::ConnectionPtr &con, const BookingMovePlan &p, bool &clash,
                      const std::function<void(db::Connection &)> &beforeCommit)
{
    const int ns = p.ToStart, nf = p.ToStart + (p.FromFinish - p.FromStart);
    const QString nv = p.ToVend;
    const QDate nd = p.ToDate;
    const bool vendChanged = nv != p.FromVend;
    const QString own = vendChanged ? QString() : p.ID;
    QString message;
    db::Transaction tx(*con);
    // Claiming both contractors makes two moves onto one of them run one
    // after the other; the clash tests then see the other's booking.
    for (const QString &v : {p.FromVend, nv})
        con->execute(QStringLiteral("UPDATE Vend SET ID = ID WHERE ID = :V"), {{QStringLiteral("V"), v}});
    if (VendorBookingClash(ns, nf, message, nd, nd, own, nv, con) ||
        VendorDownTimeClash(ns, nf, message, nd, nd, QString(), nv, con)) {
        clash = true;
        throw EZarnException(6373);
    }
    // 4. The lines laid at the booking's place follow it.
    if (!p.OEInv.trimmed().isEmpty()) {
        const db::Params doc{{QStringLiteral("N"), p.OEInv}, {QStringLiteral("T"), p.OEDT}};
        if (p.RequireLines && (p.OEDT.trimmed().isEmpty() ||
            con->scalar(QStringLiteral("SELECT COUNT(*) FROM OEDet WHERE Number = :N AND Type = :T"), doc).toInt() == 0))
            throw EZarnException(QString());
        db::Query lines(con, QStringLiteral("SELECT RecordNo, Item FROM OEDet WHERE Number = :N AND Type = :T "
                                                "AND ParentVend = :V AND LayDate = :D AND LayTime = :S"));
        lines.setParam(QStringLiteral("N"), p.OEInv);
        lines.setParam(QStringLiteral("T"), p.OEDT);
        lines.setParam(QStringLiteral("V"), p.FromVend);
        lines.setParam(QStringLiteral("D"), p.FromDate);
        lines.setParam(QStringLiteral("S"), p.FromStart);
        lines.open();
        std::vector<std::pair<double, QString>> laid;
        for (; !lines.eof(); lines.next())
            laid.emplace_back(lines[QStringLiteral("RecordNo")].asFloat(), lines[QStringLiteral("Item")].asString());
        lines.close();
        bool priced = false;
        for (const auto &[rec, item] : laid) {
            con->execute(QStringLiteral("UPDATE OEDet SET ParentVend = :V, LayDate = :D, LayTime = :S "
                                            "WHERE Number = :N AND Type = :T AND RecordNo = :R"),
                             {{QStringLiteral("V"), nv},
                              {QStringLiteral("D"), nd},
                              {QStringLiteral("S"), ns},
                              {QStringLiteral("N"), p.OEInv},
                              {QStringLiteral("T"), p.OEDT},
                              {QStringLiteral("R"), rec}});
            priced = PriceLaidLine(*con, p.OEInv, p.OEDT, rec, item, nv, p.CustID) || priced;
        }
        if (priced)
            orders::RecalcDocumentTotalsOn(con, p.OEInv, p.OEDT, false);
    }
    // 5. The booking, only over the row as it was read.
    const int written = con->execute(
        QStringLiteral("UPDATE Booking SET VENDID = :V, BEGDATE = :D, ENDDATE = :D, STARTTIME = :S, FINISHTIME = :F "
                       "WHERE ID = :I AND VENDID = :OV AND BEGDATE = :OD AND ENDDATE = :OD AND STARTTIME = :OS "
                       "AND FINISHTIME = :OF"),
        {{QStringLiteral("V"), nv},
         {QStringLiteral("D"), nd},
         {QStringLiteral("S"), ns},
         {QStringLiteral("F"), nf},
         {QStringLiteral("I"), p.ID},
         {QStringLiteral("OV"), p.FromVend},
         {QStringLiteral("OD"), p.FromDate},
         {QStringLiteral("OS"), p.FromStart},
         {QStringLiteral("OF"), p.FromFinish}});
    if (written != 1)
        throw EZarnException(18030);
    const auto activity = [&con, &p](const QString &code, const QString &desc) {
        con->execute(QStringLiteral("INSERT INTO BookingAct (BKID, [Date], TransCode, [Desc], UserName) "
                                        "VALUES (:I, :D, :T, :X, :U)"),
                         {{QStringLiteral("I"), p.ID},
                          {QStringLiteral("D"), QDateTime::currentDateTime()},
                          {QStringLiteral("T"), code},
                          {QStringLiteral("X"), desc},
                          {QStringLiteral("U"), CurrentModuleUser().userName}});
    };
    // 6., 7.
    if (vendChanged)
        activity(QStringLiteral("M"),
                 QStringLiteral("Vendor changed from %1 to %2.").arg(p.FromVend.trimmed(), nv.trimmed()));
    if (nd != p.FromDate || ns != p.FromStart)
        activity(QStringLiteral("E"), QStringLiteral("Moved from %1 %2 to %3 %4")
                                          .arg(moveDay(p.FromDate), MinutesText(p.FromStart), moveDay(nd), MinutesText(ns)));
    // 8. A generic contractor's slot stays blocked.
    TBookingTimes oldTimes, newTimes;
    SetGenericBookingRecord(quint16(p.FromStart), quint16(p.FromFinish), oldTimes, p.FromDate, p.FromDate);
    SetGenericBookingRecord(quint16(ns), quint16(nf), newTimes, nd, nd);
    TdmGenericToReal::AddGenericDownTime(con, p.FromVend, nv, oldTimes, newTimes);
    if (beforeCommit)
        beforeCommit(*con);
    tx.commit();
}

bool ShowMoveBooking(const QString &contractorID, int start, TfrmEditVendDat &form, const QStringList &disciplines,
                     const QDate &begDate, const QDate &endDate)
{
    TfrmMoveBooking dlg(contractorID, disciplines, form, start, begDate, endDate, ui::dialogOwner());
    return ui::prompter().runModal(dlg) == QDialog::Accepted;
}

} // namespace zarn::scheduling

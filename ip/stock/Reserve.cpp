/*
 * Keeps reservations of stock items: a rules class checks and stores them, and a two-page dialog
 * lists and edits them. Each reservation is a row in IPReserve, and its quantity is also counted
 * in the item's RESERVED total in ITEM, so saving and deleting change both in one transaction. In
 * the dialog, typed text passes through the apply methods into row_, and SaveRow hands row_ to the
 * rules. The flags editing_, adding_ and loading_ decide whether a field event counts, whether a
 * row is new and whether leaving it must save. Checks refuse by throwing, and the dialog's
 * handlers catch that through runGuarded.
 */
#include "zarn/ip/Reserve.h"

#include "StockForms.h"
#include "zarn/db/LikePattern.h"
#include "zarn/ip/AdjustRules.h"

#include "zarn/base/KvoUtil.h"
#include "zarn/base/ModuleShell.h"
#include "zarn/base/ModuleStart.h"
#include "zarn/base/SysNumbers.h"
#include "zarn/base/TblSys.h"
#include "zarn/common/ItemTypes.h"
#include "zarn/common/Messages.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/DataSet.h"
#include "zarn/db/NumberText.h"
#include "zarn/db/Query.h"
#include "zarn/db/Transaction.h"
#include "zarn/orders/ItemPick.h"
#include "zarn/picklists/UserDeptSalesPicks.h"
#include "zarn/ui/Prompt.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace zarn::ip {

namespace {

// These resource numbers serve twice: as labels loaded for the form, and as arguments that tell an
// exception or question which field or thing it is about.
constexpr int kResItem = 139;
constexpr int kResQuantity = 302;
constexpr int kResExpiry = 303;
constexpr int kResReservation = 304;
constexpr int kResUser = 572;

QString rr(const char *s)
{
    return QString::fromLatin1(s);
}

// Turns NULL and a missing value into zero. value() on an empty row gives an invalid variant, so
// callers can read columns of an item that was not found without testing first.
Money reserveMoney(const QVariant &v)
{
    return v.isNull() || !v.isValid() ? Money() : VariantToMoney(v);
}

// Upper-cased for messages only. QDate formats tell M for month from m for minute, so parsing and
// printing use shortDateFormat unchanged.
QString reserveDateFormat()
{
    return db::shortDateFormat().toUpper();
}

} // namespace

TReserveRules::TReserveRules(TdmSys &sys) : sys_(sys) {}

// Returns the key form of a typed item code after checking that the item exists and is a stock
// type. Empty input returns empty without an error, so that a user can pass through the field;
// CheckComplete refuses it on saving.
QString TReserveRules::CheckItem(const QString &typed) const
{
    const QString key = ItemKey(typed);
    if (key.isEmpty())
        return {};
    const QVariant type = sys_.MainCon()->scalar(rr("SELECT TYPE FROM ITEM WHERE ITEM = :K"), {{rr("K"), key}});
    if (!type.isValid())
        throw EZarnException(6006, {kResItem});
    if (!IsStock(type.toInt()))
        throw EZarnException(6332, {kResItem, 143});
    return key;
}

// Tests a quantity as it is entered. This is an early answer for the user, made without a lock;
// Save makes the binding test inside its transaction.
void TReserveRules::CheckQuantity(const QString &item, Money qty, Money oldQty) const
{
    if (item.trimmed().isEmpty())
        throw EZarnException(6042, {kResItem});
    if (qty < Money())
        throw EZarnException(6106, {kResQuantity});
    if (qty.isZero())
        throw EZarnException(6200, {kResQuantity});
    const QVariantList row =
        sys_.MainCon()->row(rr("SELECT ONHAND, RESERVED FROM ITEM WHERE ITEM = :K"), {{rr("K"), item}});
    // RESERVED already contains this reservation's old quantity, so that is taken out before the
    // new one is added. With 100 on hand, 80 reserved and 30 of those from this row, 50 passes (80
    // - 30 + 50 = 100) and 51 is refused.
    if (reserveMoney(row.value(0)) < reserveMoney(row.value(1)) - oldQty + qty)
        throw EZarnException(6304);
}

// Empty text gives no date and no error. Today is still accepted; yesterday is not.
std::optional<QDate> TReserveRules::CheckExpiry(const QString &typed) const
{
    if (typed.trimmed().isEmpty())
        return std::nullopt;
    const auto date = db::readShortDate(typed.trimmed());
    if (!date)
        throw EZarnException(6023, {}, {reserveDateFormat()});
    const QDate today = QDate::currentDate();
    if (*date < today)
        throw EZarnException(6244, {}, {LoadZarnResString(kResExpiry), today.toString(db::shortDateFormat())});
    return date;
}

// User names are looked up in capitals, and the name as stored is returned. An inactive user is
// refused with a message different from the one for an unknown user.
QString TReserveRules::CheckUser(const QString &typed) const
{
    const QString name = typed.trimmed().toUpper();
    if (name.isEmpty())
        return {};
    const QVariantList row =
        sys_.MainCon()->row(rr("SELECT USERNAME, InActive FROM NAMES WHERE USERNAME = :U"), {{rr("U"), name}});
    if (row.isEmpty())
        throw EZarnException(6006, {kResUser});
    if (row.value(1).toBool())
        throw EZarnException(5386);
    return row.value(0).toString();
}

// Collects all the missing fields into one message instead of stopping at the first. A negative
// quantity is not missing and passes here; Save refuses it separately.
void TReserveRules::CheckComplete(const TReservation &r) const
{
    QString missing;
    const auto need = [&](bool failed, int label) {
        // Every label is added as a line break, the label and a comma. For two labels A and B the
        // last comma is then cut and a full stop added, giving A, and B. on lines of their own.
        if (failed)
            missing += QLatin1Char('\r') + LoadZarnResString(label) + QLatin1Char(',');
    };
    need(r.Item.trimmed().isEmpty(), kResItem);
    need(r.Quantity.isZero(), kResQuantity);
    need(!r.ExpiryDate.isValid(), kResExpiry);
    need(r.UserName.trimmed().isEmpty(), kResUser);
    if (!missing.isEmpty()) {
        missing.chop(1);
        throw EZarnException(6009, {}, {missing + QLatin1Char('.')});
    }
}

// Proposes today as the reservation date and tomorrow as the expiry. Nothing is stored and no
// number is taken until Save.
TReservation TReserveRules::NewReservation() const
{
    TReservation r;
    r.ResDate = QDate::currentDate();
    r.ExpiryDate = r.ResDate.addDays(1);
    return r;
}

// Returns no value when the number has no row, which the dialog shows as an empty page. The
// positions below follow the column order of the SELECT.
std::optional<TReservation> TReserveRules::Read(double reserveNo) const
{
    const QVariantList row = sys_.MainCon()->row(
        rr("SELECT ITEM, QUANTITY, RESDATE, EXPIRYDATE, NOTES, UserName FROM IPReserve WHERE RESERVENO = :R"),
        {{rr("R"), reserveNo}});
    if (row.isEmpty())
        return std::nullopt;
    TReservation r;
    r.ReserveNo = reserveNo;
    r.Item = row.value(0).toString();
    r.Quantity = reserveMoney(row.value(1));
    r.ResDate = row.value(2).toDate();
    r.ExpiryDate = row.value(3).toDate();
    r.Notes = row.value(4).toString();
    r.UserName = row.value(5).toString();
    return r;
}

// Stores a new or changed reservation and brings the RESERVED totals along. The record is changed
// in place: item and user take their checked form and a new row gets its number. Any exception
// before the commit leaves both tables as they were.
void TReserveRules::Save(TReservation &r, bool isNew)
{
    CheckComplete(r);
    // The values are checked again as they stand when the row is saved.
    r.Item = CheckItem(r.Item);
    r.UserName = CheckUser(r.UserName);
    if (r.ExpiryDate < QDate::currentDate())
        throw EZarnException(6244, {}, {LoadZarnResString(kResExpiry), QDate::currentDate().toString(db::shortDateFormat())});
    if (r.Quantity < Money())
        throw EZarnException(6106, {kResQuantity});
    // The number first, outside the unit: a failed save leaves a gap.
    if (isNew && r.ReserveNo <= 0)
        r.ReserveNo = TSysNumbers(sys_).TakeSysNumber(QLatin1String(counters::Reserve.field), counters::Reserve.limit);
    db::Connection &con = *sys_.MainCon();
    db::Transaction tx(con);
    // The item row first: the database holds it for this unit, so a second
    // user reserving the same item waits here and then sees this total.
    con.execute(rr("UPDATE ITEM SET RESERVED = RESERVED WHERE ITEM = :K"), {{rr("K"), r.Item}});
    QString oldItem;
    Money oldQty;
    // The old quantity is taken from the stored row and not from the dialog, so a change another
    // user saved in the meantime is counted correctly. A row deleted meanwhile is refused.
    if (!isNew) {
        const QVariantList stored =
            con.row(rr("SELECT ITEM, QUANTITY FROM IPReserve WHERE RESERVENO = :R"), {{rr("R"), r.ReserveNo}});
        if (stored.isEmpty())
            throw EZarnException(6006, {kResReservation});
        oldItem = stored.value(0).toString();
        oldQty = reserveMoney(stored.value(1));
    }
    const bool sameItem = !isNew && oldItem == r.Item;
    // When the reservation moves to another item, the former item gets its whole quantity back.
    if (!isNew && !sameItem)
        con.execute(rr("UPDATE ITEM SET RESERVED = COALESCE(RESERVED, 0) - :Q WHERE ITEM = :K"),
                    {{rr("K"), oldItem}, {rr("Q"), oldQty.toDouble()}});
    // The part of this item's RESERVED that belongs to this reservation. It is zero for a new row
    // and for one moved here from another item, as neither is in the total yet.
    const Money counted = sameItem ? oldQty : Money();
    // The free-stock test on the stored row: the total changes only when
    // on hand still covers it.
    const int changed = con.execute(
        rr("UPDATE ITEM SET RESERVED = ROUND(COALESCE(RESERVED, 0) - :O + :N, 4) "
           "WHERE ITEM = :K AND ROUND(COALESCE(ONHAND, 0) - COALESCE(RESERVED, 0) + :O - :N, 4) >= 0"),
        {{rr("K"), r.Item}, {rr("O"), counted.toDouble()}, {rr("N"), r.Quantity.toDouble()}});
    // No row changed means the stock does not cover the request. With ONHAND 100, RESERVED 80, :O
    // 30 and :N 50 the test gives 0 and the total becomes 100; with :N 51 it gives -1 and nothing
    // is updated. The quantities are bound as doubles, so rounding to 4 places keeps a tiny
    // remainder from refusing an exact fit. The throw also undoes what was given back to a former
    // item.
    if (changed != 1)
        throw EZarnException(6304);
    // One set of values feeds both statements, so a new column must be added to the insert, the
    // update and this list.
    const db::Params values{{rr("R"), r.ReserveNo},
                            {rr("K"), r.Item},
                            {rr("Q"), r.Quantity.toDouble()},
                            {rr("D"), r.ResDate},
                            {rr("E"), r.ExpiryDate},
                            {rr("N"), r.Notes},
                            {rr("U"), r.UserName}};
    if (isNew)
        con.execute(rr("INSERT INTO IPReserve (RESERVENO, ITEM, QUANTITY, RESDATE, EXPIRYDATE, NOTES, UserName) "
                       "VALUES (:R, :K, :Q, :D, :E, :N, :U)"),
                    values);
    else
        con.execute(rr("UPDATE IPReserve SET ITEM = :K, QUANTITY = :Q, RESDATE = :D, EXPIRYDATE = :E, NOTES = :N, "
                       "UserName = :U WHERE RESERVENO = :R"),
                    values);
    // Up to here neither the total nor the row is final; committing them together keeps RESERVED
    // equal to what the rows account for.
    tx.commit();
}

// Gives the stored quantity back to the item and removes the row in one unit. A number without a
// row is refused before any total is touched, so deleting it a second time does not subtract
// again.
void TReserveRules::Delete(double reserveNo)
{
    db::Connection &con = *sys_.MainCon();
    db::Transaction tx(con);
    const QVariantList stored =
        con.row(rr("SELECT ITEM, QUANTITY FROM IPReserve WHERE RESERVENO = :R"), {{rr("R"), reserveNo}});
    if (stored.isEmpty())
        throw EZarnException(6006, {kResReservation});
    con.execute(rr("UPDATE ITEM SET RESERVED = ROUND(COALESCE(RESERVED, 0) - :Q, 4) WHERE ITEM = :K"),
                {{rr("K"), stored.value(0)}, {rr("Q"), reserveMoney(stored.value(1)).toDouble()}});
    con.execute(rr("DELETE FROM IPReserve WHERE RESERVENO = :R"), {{rr("R"), reserveNo}});
    tx.commit();
}

// Builds the list's SQL and adds the search value to params, which the caller must bind. The
// chosen order sets both the sort column and the column searched.
QString ReservationListSQL(int order, bool descending, const QString &find, db::Params &params)
{
    static const char *const sortColumns[] = {"UPPER(R.ITEM)", "UPPER(I.\"DESC\")", "R.EXPIRYDATE"};
    order = qBound(0, order, 2);
    // The condition 0=0 holds for every row and lets the search below be appended with AND.
    QString sql = rr("SELECT R.ITEM, I.\"DESC\", R.QUANTITY, I.ONHAND, R.EXPIRYDATE, R.RESERVENO, %1 SORTFLD "
                     "FROM IPRESERVE R INNER JOIN ITEM I ON R.ITEM = I.ITEM WHERE 0=0")
                      .arg(QLatin1String(sortColumns[order]));
    const QString text = find.trimmed();
    if (!text.isEmpty()) {
        // The expiry date is matched exactly, as a parsed date, while item and description match
        // any part of the text. Text that is no date throws here, before a query is made.
        if (order == 2) {
            const auto date = db::readShortDate(text);
            if (!date)
                throw EZarnException(6023, {}, {reserveDateFormat()});
            sql += rr(" AND R.EXPIRYDATE = :F");
            params.insert(rr("F"), *date);
        } else {
            sql += rr(" AND %1 LIKE :F").arg(QLatin1String(sortColumns[order]));
            params.insert(rr("F"), db::LikePattern::Contains(text.toUpper()));
        }
    }
    sql += descending ? rr(" ORDER BY SORTFLD DESC") : rr(" ORDER BY SORTFLD");
    return sql;
}

// The window.

void OpenReservations()
{
    TModuleMainWindow *main = TModuleMainWindow::Current();
    TfrmIPReserve form(main);
    ui::prompter().runModal(form);
}

// The widgets must exist before the list is filled, and the buttons are set last because they
// depend on the number of rows.
TfrmIPReserve::TfrmIPReserve(QWidget *parent) : QDialog(parent), rules_(StockSys())
{
    setObjectName(QStringLiteral("frmIPReserve"));
    setWindowTitle(QStringLiteral("Stock Item Reservations"));
    buildForm();
    RebuildList();
    refreshButtons();
}

// Builds the list page as index 0 and the detail page as index 1; the handlers and the other
// methods compare against these numbers, so the tab order must stay.
void TfrmIPReserve::buildForm()
{
    auto *root = new QVBoxLayout(this);
    pgcPages = new QTabWidget(this);
    pgcPages->setObjectName(QStringLiteral("pgcPages"));
    root->addWidget(pgcPages, 1);

    auto *list = new QWidget(pgcPages);
    list->setObjectName(QStringLiteral("tsList"));
    auto *lbox = new QVBoxLayout(list);
    const TFindRow find = StockFindRow({QStringLiteral("Item"), QStringLiteral("Desc"), QStringLiteral("Exp. Date")}, list,
                                       [this] { RebuildList(); });
    cbxOrder = find.order;
    cbxFindBy = find.findBy;
    ckbDescending = find.descending;
    edtFind = find.find;
    bbnFind = find.button;
    lbox->addLayout(find.layout);
    grdList = new QTableWidget(0, 5, list);
    grdList->setObjectName(QStringLiteral("grdList"));
    grdList->setAccessibleName(QStringLiteral("Reserved stock"));
    grdList->setHorizontalHeaderLabels({LoadZarnResString(kResItem), QStringLiteral("Description"), LoadZarnResString(kResQuantity),
                                        QStringLiteral("On Hand"), LoadZarnResString(kResExpiry)});
    grdList->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdList->setSelectionMode(QAbstractItemView::SingleSelection);
    grdList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdList->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    lbox->addWidget(grdList, 1);
    pgcPages->addTab(list, QStringLiteral("List"));

    auto *detail = new QWidget(pgcPages);
    detail->setObjectName(QStringLiteral("tsDetail"));
    auto *form = new QFormLayout(detail);
    dbeItem = new QLineEdit(detail);
    dbeItem->setObjectName(QStringLiteral("dbeItem"));
    lblDesc = new QLabel(detail);
    lblDesc->setObjectName(QStringLiteral("lblDesc"));
    lblOnHand = new QLabel(detail);
    lblOnHand->setObjectName(QStringLiteral("lblOnHand"));
    lblReserved = new QLabel(detail);
    lblReserved->setObjectName(QStringLiteral("lblReserved"));
    dbeQuantity = new QLineEdit(detail);
    dbeQuantity->setObjectName(QStringLiteral("dbeQuantity"));
    lblResDate = new QLabel(detail);
    lblResDate->setObjectName(QStringLiteral("lblResDate"));
    dbeExpiry = new QLineEdit(detail);
    dbeExpiry->setObjectName(QStringLiteral("dbeExpiry"));
    dbeUser = new QLineEdit(detail);
    dbeUser->setObjectName(QStringLiteral("dbeUser"));
    dbeNotes = new QLineEdit(detail);
    dbeNotes->setObjectName(QStringLiteral("dbeNotes"));
    dbeNotes->setMaxLength(254);
    form->addRow(LoadZarnResString(kResItem) + QStringLiteral(" :"), dbeItem);
    form->addRow(QStringLiteral("Description :"), lblDesc);
    form->addRow(QStringLiteral("On Hand :"), lblOnHand);
    form->addRow(QStringLiteral("Reserved :"), lblReserved);
    form->addRow(LoadZarnResString(kResQuantity) + QStringLiteral(" :"), dbeQuantity);
    form->addRow(QStringLiteral("Reserved On :"), lblResDate);
    form->addRow(LoadZarnResString(kResExpiry) + QStringLiteral(" :"), dbeExpiry);
    form->addRow(LoadZarnResString(kResUser) + QStringLiteral(" :"), dbeUser);
    form->addRow(QStringLiteral("Notes :"), dbeNotes);
    pgcPages->addTab(detail, QStringLiteral("Detail"));

    auto *buttons = new QHBoxLayout;
    bbnAdd = StockButton(LoadZarnResString(2006), "bbnAdd", this);
    bbnDelete = StockButton(LoadZarnResString(2004), "bbnDelete", this);
    bbnPick = StockButton(LoadZarnResString(2002), "bbnPick", this);
    bbnOK = StockButton(LoadZarnResString(2000), "bbnOK", this);
    buttons->addStretch();
    for (QPushButton *b : {bbnAdd, bbnDelete, bbnPick, bbnOK})
        buttons->addWidget(b);
    root->addLayout(buttons);

    // While an edit is pending, a change of the current row must not load another reservation over
    // what was typed.
    connect(grdList, &QTableWidget::currentCellChanged, this, [this] {
        if (!editing_)
            showRow();
    });
    connect(grdList, &QTableWidget::cellDoubleClicked, this, [this] {
        if (grdList->rowCount() > 0)
            pgcPages->setCurrentIndex(1);
    });
    // The detail page has nothing to show when the list is empty, so the dialog turns back to the
    // list, unless a new row is being added.
    connect(pgcPages, &QTabWidget::currentChanged, this, [this](int page) {
        if (page == 1 && grdList->rowCount() == 0 && !adding_) {
            // Without the block, turning back would call this handler again from within itself.
            const QSignalBlocker block(pgcPages);
            pgcPages->setCurrentIndex(0);
        } else if (page == 0 && editing_) {
            // Leaving the Detail page saves the row; a refusal keeps it.
            if (!ui::runGuarded([this] { SaveRow(); })) {
                const QSignalBlocker block(pgcPages);
                pgcPages->setCurrentIndex(1);
            }
        }
        refreshButtons();
    });
    connect(bbnAdd, &QPushButton::clicked, this, [this] { ui::runGuarded([this] { actAdd(); }); });
    connect(bbnDelete, &QPushButton::clicked, this, [this] { ui::runGuarded([this] { actDelete(); }); });
    connect(bbnPick, &QPushButton::clicked, this, [this] { ui::runGuarded([this] { actPick(); }); });
    connect(bbnOK, &QPushButton::clicked, this, [this] { ui::runGuarded([this] { actOK(); }); });
    // textEdited fires for typing and not for setText, so loading a row does not start an edit; a
    // pick has to call beginEdit itself.
    const auto edited = [this] {
        if (!loading_)
            beginEdit();
    };
    for (QLineEdit *e : {dbeItem, dbeQuantity, dbeExpiry, dbeUser, dbeNotes})
        connect(e, &QLineEdit::textEdited, this, edited);
    // Each field is checked when Return is pressed or the focus leaves it. The apply method
    // restores the last accepted text on a refusal, and runGuarded deals with the exception.
    connect(dbeItem, &QLineEdit::editingFinished, this, [this] { ui::runGuarded([this] { applyItem(); }); });
    connect(dbeQuantity, &QLineEdit::editingFinished, this, [this] { ui::runGuarded([this] { applyQuantity(); }); });
    connect(dbeExpiry, &QLineEdit::editingFinished, this, [this] { ui::runGuarded([this] { applyExpiry(); }); });
    connect(dbeUser, &QLineEdit::editingFinished, this, [this] { ui::runGuarded([this] { applyUser(); }); });
    // Notes have no rule to break, so they are copied without a check.
    connect(dbeNotes, &QLineEdit::editingFinished, this, [this] { row_.Notes = dbeNotes->text(); });
    resize(682, 360);
}

// Returns 0 when no row is current, and callers treat 0 and below as no reservation.
double TfrmIPReserve::CurrentReserveNo() const
{
    const int r = grdList->currentRow();
    if (r < 0 || !grdList->item(r, 0))
        return 0;
    return grdList->item(r, 0)->data(Qt::UserRole).toDouble();
}

// Refills the list and selects the reservation asked for. If that number is not among the rows
// found, the first row is selected.
void TfrmIPReserve::RebuildList(double positionOn)
{
    // The current number has to be read before the grid is emptied below, or a plain refresh would
    // lose the user's place.
    if (positionOn <= 0)
        positionOn = CurrentReserveNo();
    db::Params params;
    TdmSys &sys = StockSys();
    const QString sql = ReservationListSQL(cbxOrder->currentIndex(), ckbDescending->isChecked(), edtFind->text(), params);
    db::Query q(sys.MainCon(), sql);
    for (auto it = params.cbegin(); it != params.cend(); ++it)
        q.setParam(it.key(), it.value());
    q.setReadOnly(true);
    q.open();
    // Stays in force to the end of the method, so that the detail page is loaded once by the call
    // below and not for each change of the grid.
    const QSignalBlocker block(grdList);
    grdList->setRowCount(0);
    const QString qtyFmt = sys.GetQtyDisplayFormat();
    int at = 0;
    for (q.first(); !q.eof(); q.next()) {
        const int r = grdList->rowCount();
        grdList->insertRow(r);
        const auto cell = [&](int c, const QString &text, Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter) {
            auto *item = new QTableWidgetItem(text);
            item->setTextAlignment(align);
            grdList->setItem(r, c, item);
            return item;
        };
        const double no = q[rr("RESERVENO")].asFloat();
        // The number travels with the first cell of the row; CurrentReserveNo reads it back from
        // there.
        cell(0, q[rr("ITEM")].asString().trimmed())->setData(Qt::UserRole, no);
        cell(1, q[rr("DESC")].asString());
        cell(2, db::formatValue(db::FieldType::Money, QVariant::fromValue(q[rr("QUANTITY")].asMoney()), qtyFmt),
             Qt::AlignRight | Qt::AlignVCenter);
        cell(3, db::formatValue(db::FieldType::Money, QVariant::fromValue(q[rr("ONHAND")].asMoney()), qtyFmt),
             Qt::AlignRight | Qt::AlignVCenter);
        cell(4, q[rr("EXPIRYDATE")].asDate().toString(db::shortDateFormat()));
        if (no == positionOn)
            at = r;
    }
    if (grdList->rowCount() > 0)
        grdList->setCurrentCell(at, 0);
    // A refresh during an edit renews the list but leaves the typed fields alone.
    if (!editing_)
        showRow();
    refreshButtons();
}

void TfrmIPReserve::actFind()
{
    if (edtFind->text().trimmed().isEmpty())
        return;
    RebuildList();
}

// Loads the current reservation from the database into row_ and the fields, with the item's
// present stock figures. Without a current row, everything is blanked.
void TfrmIPReserve::showRow()
{
    // While this is set, typing events and the apply methods return at once, so filling or
    // disabling a field is not taken for user input.
    loading_ = true;
    const auto stored = rules_.Read(CurrentReserveNo());
    row_ = stored.value_or(TReservation());
    TdmSys &sys = StockSys();
    dbeItem->setText(row_.Item.trimmed());
    // Blank instead of a zero when there is no stored row.
    dbeQuantity->setText(stored ? row_.Quantity.toString(2) : QString());
    dbeExpiry->setText(row_.ExpiryDate.toString(db::shortDateFormat()));
    dbeUser->setText(row_.UserName.trimmed());
    dbeNotes->setText(row_.Notes);
    lblResDate->setText(row_.ResDate.toString(db::shortDateFormat()));
    const QVariantList it = row_.Item.isEmpty()
                                ? QVariantList()
                                : sys.MainCon()->row(rr("SELECT \"DESC\", ONHAND, RESERVED FROM ITEM WHERE ITEM = :K"), {{rr("K"), row_.Item}});
    const QString qtyFmt = sys.GetQtyDisplayFormat();
    lblDesc->setText(it.value(0).toString());
    lblOnHand->setText(it.isEmpty() ? QString() : db::formatValue(db::FieldType::Money, QVariant::fromValue(reserveMoney(it.value(1))), qtyFmt));
    lblReserved->setText(it.isEmpty() ? QString() : db::formatValue(db::FieldType::Money, QVariant::fromValue(reserveMoney(it.value(2))), qtyFmt));
    // The item is typed only into a row being added.
    dbeItem->setEnabled(adding_);
    // A quantity can be tested only against an item's stock, so the field stays closed until there
    // is an item.
    dbeQuantity->setEnabled(!dbeItem->text().trimmed().isEmpty());
    loading_ = false;
}

// Marks the row as changed; calls after the first do nothing. That matters for oldQty_: if a row
// of 30 is set to 50 and then to 60, it must stay 30, because RESERVED in the database still holds
// 30 until the save.
void TfrmIPReserve::beginEdit()
{
    if (editing_)
        return;
    editing_ = true;
    // The quantity the row had when its edit began; a new row counts 0.
    oldQty_ = adding_ ? Money() : row_.Quantity;
    refreshButtons();
}

// Drops the pending edit and shows the stored row again. After an abandoned new row the dialog
// returns to the list.
void TfrmIPReserve::abandon()
{
    const bool wasAdding = adding_;
    // Cleared before the calls below: showRow opens the item field according to adding_, and the
    // page handler would save the row if editing_ were still set.
    editing_ = adding_ = false;
    oldQty_ = Money();
    showRow();
    if (wasAdding)
        pgcPages->setCurrentIndex(0);
    refreshButtons();
}

// Takes the typed item into row_ once it passes the check, then shows its description and stock.
// On a refusal the field goes back to the last accepted item, and the exception goes on so that
// SaveRow stops as well.
void TfrmIPReserve::applyItem()
{
    if (loading_ || !editing_)
        return;
    try {
        row_.Item = rules_.CheckItem(dbeItem->text());
    } catch (...) {
        dbeItem->setText(row_.Item.trimmed());
        throw;
    }
    const QVariantList it = row_.Item.isEmpty()
                                ? QVariantList()
                                : StockSys().MainCon()->row(rr("SELECT \"DESC\", ONHAND, RESERVED FROM ITEM WHERE ITEM = :K"),
                                                            {{rr("K"), row_.Item}});
    const QString qtyFmt = StockSys().GetQtyDisplayFormat();
    lblDesc->setText(it.value(0).toString());
    lblOnHand->setText(it.isEmpty() ? QString() : db::formatValue(db::FieldType::Money, QVariant::fromValue(reserveMoney(it.value(1))), qtyFmt));
    lblReserved->setText(it.isEmpty() ? QString() : db::formatValue(db::FieldType::Money, QVariant::fromValue(reserveMoney(it.value(2))), qtyFmt));
    dbeQuantity->setEnabled(!row_.Item.isEmpty());
}

// Needs row_.Item to be up to date, since the quantity is tested against that item's stock;
// oldQty_ is credited in the test.
void TfrmIPReserve::applyQuantity()
{
    if (loading_ || !editing_)
        return;
    const QString text = dbeQuantity->text().trimmed();
    if (text.isEmpty())
        return;
    try {
        const auto m = db::typedMoney(text);
        if (!m)
            throw EZarnException(6097);
        rules_.CheckQuantity(row_.Item, *m, oldQty_);
        row_.Quantity = *m;
    } catch (...) {
        // A row without an accepted quantity shows blank here, not 0.00.
        dbeQuantity->setText(row_.Quantity.isZero() ? QString() : row_.Quantity.toString(2));
        throw;
    }
}

// An emptied field becomes an invalid date in row_, which is accepted for now and refused by
// CheckComplete on saving.
void TfrmIPReserve::applyExpiry()
{
    if (loading_ || !editing_)
        return;
    try {
        const auto date = rules_.CheckExpiry(dbeExpiry->text());
        row_.ExpiryDate = date.value_or(QDate());
    } catch (...) {
        dbeExpiry->setText(row_.ExpiryDate.toString(db::shortDateFormat()));
        throw;
    }
}

// The checked name goes into row_, while the field keeps the text as typed until the row is shown
// again.
void TfrmIPReserve::applyUser()
{
    if (loading_ || !editing_)
        return;
    try {
        row_.UserName = rules_.CheckUser(dbeUser->text());
    } catch (...) {
        dbeUser->setText(row_.UserName.trimmed());
        throw;
    }
}

// Saves a pending edit and returns at once when there is none, so adding, closing and OK can call
// it without asking. A refusal throws and leaves the edit pending.
void TfrmIPReserve::SaveRow()
{
    if (!editing_)
        return;
    // What is typed but not yet confirmed is taken as it stands.
    applyItem();
    // Follows applyItem because it checks against the item just accepted.
    applyQuantity();
    applyExpiry();
    applyUser();
    row_.Notes = dbeNotes->text();
    rules_.Save(row_, adding_);
    // Cleared only after Save has returned, so that a failed save can be corrected and tried
    // again. It must also precede RebuildList, which shows the stored row only when no edit is
    // pending.
    editing_ = adding_ = false;
    oldQty_ = Money();
    RebuildList(row_.ReserveNo);
}

// Saves the row being edited first; if that is refused, the exception ends the method and the new
// row is not started.
void TfrmIPReserve::actAdd()
{
    SaveRow();
    // Must be set before the page changes, or the page handler would turn back to the list when it
    // is empty.
    adding_ = true;
    editing_ = false;
    pgcPages->setCurrentIndex(1);
    loading_ = true;
    row_ = rules_.NewReservation();
    dbeItem->clear();
    dbeQuantity->clear();
    dbeExpiry->setText(row_.ExpiryDate.toString(db::shortDateFormat()));
    dbeUser->clear();
    dbeNotes->clear();
    lblDesc->clear();
    lblOnHand->clear();
    lblReserved->clear();
    lblResDate->setText(row_.ResDate.toString(db::shortDateFormat()));
    dbeItem->setEnabled(true);
    dbeQuantity->setEnabled(false);
    loading_ = false;
    // A new row counts as edited from the start, even before anything is typed, so leaving it
    // either saves it or is refused; undoing it is the way out.
    beginEdit();
    dbeItem->setFocus();
}

// The button has two meanings: on the detail page it undoes the pending edit, on the list page it
// deletes the selected reservation after a question.
void TfrmIPReserve::actDelete()
{
    if (pgcPages->currentIndex() == 1) {
        if (editing_)
            abandon();
        return;
    }
    const double no = CurrentReserveNo();
    if (no <= 0)
        return;
    if (!ui::confirm(5002, LoadZarnResString(5002, {kResReservation})))
        return;
    rules_.Delete(no);
    RebuildList();
}

void TfrmIPReserve::actPick()
{
    // The pick is for the field holding the focus, so pressing the button must not move the focus
    // away; PickFor ignores other widgets.
    PickFor(focusWidget());
}

// Offers the list that fits the field. A cancelled pick changes nothing. The item can be picked
// only for a row being added, as it can be typed only there.
void TfrmIPReserve::PickFor(QWidget *at)
{
    TdmSys &sys = StockSys();
    if (at == dbeItem && adding_) {
        QString item;
        orders::PickItem(row_.Item, TItemTypes{itRollStock}, false, false, QString(), item);
        if (item.isEmpty())
            return;
        // Has to come before the apply call, here and in the branches below, because the apply
        // methods do nothing outside an edit.
        beginEdit();
        dbeItem->setText(item.trimmed());
        applyItem();
    } else if (at == dbeExpiry) {
        const auto date = ui::prompter().pickDate(LoadZarnResString(kResExpiry), row_.ExpiryDate);
        if (!date)
            return;
        beginEdit();
        dbeExpiry->setText(date->toString(db::shortDateFormat()));
        applyExpiry();
    } else if (at == dbeUser) {
        QString name = row_.UserName;
        // Users are narrowed to the current user's entity only when the system keeps several
        // accounts; otherwise the empty string is passed.
        const QString entity = sys.MultiAcct() ? CurrentModuleUser().entity : QString();
        if (!picklists::CallPickUser(sys.MainCon(), name, entity) || name.isEmpty())
            return;
        beginEdit();
        dbeUser->setText(name.trimmed());
        applyUser();
    }
}

void TfrmIPReserve::refreshButtons()
{
    // bbnOK is created last of the four buttons, so once it is set the others exist too.
    if (!bbnOK)
        return;
    const bool detail = pgcPages->currentIndex() == 1;
    bbnDelete->setText(detail ? LoadZarnResString(2005) : LoadZarnResString(2004));
    // Undo needs a pending edit; deleting needs at least one row in the list.
    bbnDelete->setEnabled(detail ? editing_ : grdList->rowCount() > 0);
    bbnAdd->setEnabled(true);
}

// A refused save throws before accept, so the dialog stays open with the typed values.
void TfrmIPReserve::actOK()
{
    SaveRow();
    accept();
}

// With no edit pending SaveRow returns at once and the window simply closes.
void TfrmIPReserve::closeEvent(QCloseEvent *event)
{
    // Closing saves the pending row first; a refusal keeps the window open.
    if (ui::runGuarded([this] { SaveRow(); })) {
        event->accept();
        QDialog::closeEvent(event);
        return;
    }
    event->ignore();
}

} // namespace zarn::ip

// Purchase orders raised from document lines and cancelled with them.

#include "zarn/orders/PurchaseOrderRaise.h"

#include "PricingSupport.h"

#include "zarn/base/KvoUtil.h"
#include "zarn/base/ModuleStart.h"
#include "zarn/base/Posting.h"
#include "zarn/base/SmallDialogs.h"
#include "zarn/base/StrUtil.h"
#include "zarn/base/SysNumbers.h"
#include "zarn/base/TblSys.h"
#include "zarn/common/DocTypes.h"
#include "zarn/common/ItemTypes.h"
#include "zarn/common/Messages.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/Query.h"
#include "zarn/db/Transaction.h"
#include "zarn/orders/EditorDialogs.h"
#include "zarn/picklists/Lists.h"
#include "zarn/picklists/PurchaseOrderPicks.h"
#include "zarn/sqlstatements/IPInsertSQL.h"
#include "zarn/ui/Prompt.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>
#include <map>
#include <optional>

namespace zarn::orders {

namespace {

// A null flag reads as false. The record is reached through PurchaseSysModule, so a program
// without a system module gets an exception here rather than a default.
bool sysFlag(const char *field)
{
    const db::Field &f = PurchaseSysModule().Sys()[QLatin1String(field)];
    return !f.isNull() && f.asBoolean();
}

// A null number reads as 0, so callers cannot tell an unset field from a stored 0: PODAYS left
// null means no days are added to today.
int sysInt(const char *field)
{
    const db::Field &f = PurchaseSysModule().Sys()[QLatin1String(field)];
    return f.isNull() ? 0 : f.asInteger();
}

QPushButton *button(const QString &caption, const char *name, QWidget *parent)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    return b;
}

QString shortDateText(const QDate &d) { return d.toString(db::shortDateFormat()); }

// Picks the resource string number for the kind of document named in the "nothing to order"
// message of RaisePOs. The type is compared trimmed and case-sensitively, and whatever is not I, C
// or O falls to 26.
int kindNameNumber(const QString &docType)
{
    const QString t = docType.trimmed();
    if (t == QLatin1String("I"))
        return 7;
    if (t == QLatin1String("C"))
        return 17;
    if (t == QLatin1String("O"))
        return 19;
    return 26;
}

} // namespace

// Throws instead of returning null, so the code below can use the reference, and the connection
// taken from it, without testing for a missing module each time.
TdmSys &PurchaseSysModule()
{
    TdmSys *sys = dmSys();
    if (!sys)
        throw EZarnException(QStringLiteral("No system data module."));
    return *sys;
}

// Gives the rate as a percentage, which callers divide by 100. A blank code, an unknown code and a
// null rate all give no value, and the callers then add no tax; a stored rate of 0 is still a
// value.
std::optional<double> PurchaseTaxRate(db::Connection &con, const QString &code)
{
    if (code.trimmed().isEmpty())
        return std::nullopt;
    const QVariant v = con.scalar(QStringLiteral("SELECT RATE FROM GSTRATES WHERE ID = :I"), {{QStringLiteral("I"), code}});
    if (!v.isValid() || v.isNull())
        return std::nullopt;
    return v.toDouble();
}

// Counts calendar days and then moves a weekend date on to Monday. From a Wednesday, 3 days reach
// Saturday and 2 more are added; 4 days reach Sunday and 1 more is added, so both give the same
// Monday. The days in between are not checked for weekends.
QDate DefaultPORequiredDate(const QDate &today, int poDays)
{
    QDate d = today.addDays(poDays);
    if (d.dayOfWeek() == Qt::Sunday)
        d = d.addDays(1);
    if (d.dayOfWeek() == Qt::Saturday)
        d = d.addDays(2);
    return d;
}

// ---- "Confirm PO Options" ------------------------------------------------------

TfrmPOOptions::TfrmPOOptions(const QString &vendor, QWidget *parent) : QDialog(parent)
{
    // The controls are built first, then filled with defaults, and the change signals are
    // connected last, so filling the boxes does not trigger SetOK. The direct calls to
    // ckbUseExactDateClick and SetOK need the buttons and every box they read to exist already.
    setObjectName(QStringLiteral("frmPOOptions"));
    setWindowTitle(QStringLiteral("Confirm PO Options"));
    TdmSys &sys = PurchaseSysModule();
    db::Connection &con = *sys.MainCon();
    // With POOPTPOST off the dialog shrinks to the required date alone. The other groups are still
    // built, because members such as cmbShipTo must be valid, but they are hidden and bbnOKClick
    // ignores them.
    dateOnly_ = !sysFlag("POOPTPOST");
    useDispatches_ = !dateOnly_ && sysFlag("UseIPDispatches");

    auto *body = new QWidget(this);
    auto *left = new QVBoxLayout(body);
    left->setContentsMargins(0, 0, 0, 0);

    gbOptions = new QGroupBox(QStringLiteral("Options"), body);
    auto *og = new QGridLayout(gbOptions);
    const auto check = [&](QCheckBox *&box, const char *name, const char *caption, int row, int col) {
        box = new QCheckBox(QLatin1String(caption), gbOptions);
        box->setObjectName(QLatin1String(name));
        og->addWidget(box, row, col);
    };
    check(cbprint, "cbprint", "Print", 0, 0);
    check(cbPost, "cbPost", "Post", 0, 1);
    check(cbDocNumber, "cbDocNumber", "Show Document #", 1, 0);
    check(ckbGroupCuts, "ckbGroupCuts", "Group Cuts", 1, 1);
    cbprint->setChecked(sysFlag("POOPTPRINT"));
    cbPost->setChecked(sysFlag("POOPTPOST"));
    cbDocNumber->setChecked(sysFlag("SHOWDOCNO"));
    // The one option that does not come from the system record: cuts start out grouped each time
    // the dialog opens.
    ckbGroupCuts->setChecked(true);
    left->addWidget(gbOptions);

    gbDate = new QGroupBox(QStringLiteral("Required Date"), body);
    edDate = new QLineEdit(gbDate);
    edDate->setObjectName(QStringLiteral("edDate"));
    edDate->setAccessibleName(gbDate->title());
    (new QVBoxLayout(gbDate))->addWidget(edDate);
    left->addWidget(gbDate);

    gbDispatch = new QGroupBox(QStringLiteral("Dispatch Information"), body);
    auto *dg = new QGridLayout(gbDispatch);
    ckbUseExactDate = new QCheckBox(QStringLiteral("Use Exact Date"), gbDispatch);
    ckbUseExactDate->setObjectName(QStringLiteral("ckbUseExactDate"));
    ckbUseExactDate->setChecked(true);
    edExact = new QLineEdit(gbDispatch);
    edExact->setObjectName(QStringLiteral("edExact"));
    edExact->setAccessibleName(QStringLiteral("Exact Date"));
    cmbMonth = new QComboBox(gbDispatch);
    cmbMonth->setObjectName(QStringLiteral("cmbMonth"));
    // Twelve consecutive resource strings fill the list in month order, so a list index is the
    // month less one. The default below and the date built in bbnOKClick both count on that.
    for (int m = 5192; m <= 5203; ++m)
        cmbMonth->addItem(LoadZarnResString(m));
    edYear = new QLineEdit(gbDispatch);
    edYear->setObjectName(QStringLiteral("edYear"));
    cmbMethod = new QComboBox(gbDispatch);
    cmbMethod->setObjectName(QStringLiteral("cmbMethod"));
    dg->addWidget(ckbUseExactDate, 0, 0, 1, 2);
    dg->addWidget(edExact, 1, 0, 1, 2);
    dg->addWidget(cmbMonth, 2, 0);
    dg->addWidget(edYear, 2, 1);
    dg->addWidget(new QLabel(QStringLiteral("Method :"), gbDispatch), 3, 0);
    dg->addWidget(cmbMethod, 3, 1);
    left->addWidget(gbDispatch);

    gbShipTo = new QGroupBox(QStringLiteral("Ship To"), body);
    auto *sg = new QHBoxLayout(gbShipTo);
    cmbShipTo = new QComboBox(gbShipTo);
    cmbShipTo->setObjectName(QStringLiteral("cmbShipTo"));
    sg->addWidget(new QLabel(QStringLiteral("Where :"), gbShipTo));
    sg->addWidget(cmbShipTo, 1);
    left->addWidget(gbShipTo);

    auto *buttons = new QVBoxLayout;
    bbnPick = button(LoadZarnResString(2002), "bbnPick", this);
    bbnOK = button(LoadZarnResString(2000), "bbnOK", this);
    bbnCancel = button(LoadZarnResString(2001), "bbnCancel", this);
    bbnHelp = button(LoadZarnResString(2003), "bbnHelp", this);
    bbnHelp->hide();
    bbnOK->setDefault(true);
    for (QPushButton *b : {bbnPick, bbnOK, bbnCancel, bbnHelp})
        buttons->addWidget(b);
    buttons->addStretch();
    auto *root = new QHBoxLayout(this);
    root->setContentsMargins(4, 4, 4, 4);
    root->addWidget(body, 1);
    root->addLayout(buttons);

    // Vendor's name in the caption.
    if (!vendor.trimmed().isEmpty()) {
        // The id is right-justified to six places before the lookup, the same form RaisePOs writes
        // to the order's ID. When no company name is found the plain title stays.
        const QVariant company = con.scalar(QStringLiteral("SELECT COMPANY FROM VEND WHERE ID = :V"),
                                            {{QStringLiteral("V"), RightJustify(vendor.trimmed(), 6)}});
        if (company.isValid() && !company.isNull())
            setWindowTitle(QStringLiteral("Confirm PO Options for : ") + company.toString().trimmed());
    }
    // One default serves both ways of giving the dispatch date: the exact box gets the full date,
    // and the month and year boxes get its parts, so switching between them starts from the same
    // month.
    const QDate d = DefaultPORequiredDate(QDate::currentDate(), sysInt("PODAYS"));
    edDate->setText(shortDateText(d));
    edExact->setText(shortDateText(d));
    cmbMonth->setCurrentIndex(d.month() - 1);
    edYear->setText(QString::number(d.year()));
    {
        db::Query q(sys.MainCon(), QStringLiteral("SELECT ID, Description FROM IPDispatchMethods ORDER BY ID"));
        q.open();
        for (; !q.eof(); q.next())
            cmbMethod->addItem(q[QStringLiteral("Description")].asString().trimmed(), q[QStringLiteral("ID")].asInteger());
        // No method is preselected. With dispatches in use, SetOK therefore keeps OK disabled
        // until the user has picked one.
        cmbMethod->setCurrentIndex(-1);
    }
    // Without right 12 the two boxes are cleared as well as disabled. Clearing is what matters for
    // the result, because bbnOKClick builds the flags from the checked state and does not look at
    // whether a box is enabled.
    if (!CheckRights(CurrentModuleUser().userName, 12)) {
        cbprint->setChecked(false);
        cbPost->setChecked(false);
        cbprint->setEnabled(false);
        cbPost->setEnabled(false);
    }
    if (!dateOnly_) {
        // The two fixed entries must stay at index 0 and 1, with the warehouses after them: both
        // the default chosen below and bbnOKClick go by position. Only the warehouse entries have
        // their data read, as the warehouse id.
        cmbShipTo->addItem(QStringLiteral("Default"), -1);
        cmbShipTo->addItem(QStringLiteral("Customer Ship To"), -2);
        db::Query q(sys.MainCon(), QStringLiteral("SELECT ID, Description FROM Warehouse ORDER BY ID"));
        q.open();
        for (; !q.eof(); q.next())
            cmbShipTo->addItem(q[QStringLiteral("Description")].asString().trimmed(), q[QStringLiteral("ID")].asInteger());
        // DEFPOADDR 0 selects Default, 1 the customer's address and 2 the first warehouse by ID.
        // With 2 and an empty Warehouse table, or with another number, nothing is selected and OK
        // waits for the user's choice.
        const int def = sysInt("DEFPOADDR");
        int selected = -1;
        if (def == 0)
            selected = 0;
        else if (def == 1)
            selected = 1;
        else if (def == 2 && cmbShipTo->count() > 2)
            selected = 2;
        cmbShipTo->setCurrentIndex(selected);
        gbDispatch->setVisible(useDispatches_);
        ckbUseExactDateClick();
    } else {
        gbOptions->hide();
        gbShipTo->hide();
        gbDispatch->hide();
    }

    // Pick is enabled only while a date box has, or has just handed over, the focus; the event
    // filter installed here switches it and remembers which box it serves.
    bbnPick->setEnabled(false);
    for (QLineEdit *e : {edDate, edExact, edYear})
        e->installEventFilter(this);
    connect(edDate, &QLineEdit::textChanged, this, [this] { SetOK(); });
    connect(edExact, &QLineEdit::textChanged, this, [this] { SetOK(); });
    connect(edYear, &QLineEdit::textChanged, this, [this] { SetOK(); });
    connect(cmbMonth, &QComboBox::currentIndexChanged, this, [this] { SetOK(); });
    connect(cmbMethod, &QComboBox::currentIndexChanged, this, [this] { SetOK(); });
    connect(cmbShipTo, &QComboBox::currentIndexChanged, this, [this] { SetOK(); });
    connect(ckbUseExactDate, &QCheckBox::clicked, this, [this] { ckbUseExactDateClick(); });
    connect(bbnOK, &QPushButton::clicked, this, [this] { bbnOKClick(); });
    connect(bbnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(bbnPick, &QPushButton::clicked, this, [this] { bbnPickClick(); });
    SetOK();
    adjustSize();
    CenterFormOnScreen(this);
}

// Shows either the exact date box or the month and year boxes. What SetOK requires changes with
// the choice, so it is run again, and the dialog is resized and centred for its new content.
void TfrmPOOptions::ckbUseExactDateClick()
{
    const bool exact = ckbUseExactDate->isChecked();
    edExact->setVisible(exact);
    cmbMonth->setVisible(!exact);
    edYear->setVisible(!exact);
    SetOK();
    adjustSize();
    CenterFormOnScreen(this);
}

// Decides only whether the needed fields are filled, not whether their values are right;
// CheckDateBox and bbnOKClick do that. Fields of hidden groups are left out, since the empty
// cmbShipTo of a date-only dialog would otherwise keep OK disabled for good.
void TfrmPOOptions::SetOK()
{
    bool ok = !edDate->text().trimmed().isEmpty();
    if (!dateOnly_) {
        ok = ok && cmbShipTo->currentIndex() >= 0;
        if (useDispatches_) {
            ok = ok && cmbMethod->currentIndex() >= 0;
            if (ckbUseExactDate->isChecked())
                ok = ok && !edExact->text().trimmed().isEmpty();
            else
                ok = ok && cmbMonth->currentIndex() >= 0 && !edYear->text().trimmed().isEmpty();
        }
    }
    bbnOK->setEnabled(ok);
}

// Returns false after showing the error and putting the focus back with the text selected, ready
// to be overtyped. An empty box passes here, because SetOK already keeps OK disabled for a needed
// box that is empty.
bool TfrmPOOptions::CheckDateBox(QLineEdit *box)
{
    const QString t = box->text().trimmed();
    if (t.isEmpty())
        return true;
    const std::optional<QDate> d = db::readShortDate(t);
    // The lambda returns false itself, so each failed test can report, restore the focus and leave
    // in one statement.
    const auto refuse = [&](const EZarnException &e) {
        ui::showError(e);
        box->setFocus();
        box->selectAll();
        return false;
    };
    if (!d || !d->isValid())
        return refuse(EZarnException(6023, {}, {db::shortDateFormat().toUpper()}));
    // Today itself is accepted; only earlier dates are refused.
    if (*d < QDate::currentDate())
        return refuse(EZarnException(6321, {4}));
    return true;
}

// Watches the three edit boxes to do what their signals do not cover: tracking the Pick target,
// checking on leaving, filtering keys in the year and opening the calendar on a double click.
// Returning true swallows the event, and everything else goes on to the base class.
bool TfrmPOOptions::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn && (watched == edDate || watched == edExact)) {
        pickTarget_ = static_cast<QLineEdit *>(watched);
        bbnPick->setEnabled(true);
    } else if (event->type() == QEvent::FocusOut && (watched == edDate || watched == edExact)) {
        // The Pick button itself takes the focus from the box it serves.
        if (focusWidget() != bbnPick)
            bbnPick->setEnabled(false);
        // The check is skipped when the user goes to Cancel, so a bad date does not hold up
        // leaving the dialog, and when the dialog is no longer visible. Its result is not needed
        // here, since it has already shown the error and moved the focus.
        if (isVisible() && focusWidget() != bbnCancel)
            CheckDateBox(static_cast<QLineEdit *>(watched));
    } else if (event->type() == QEvent::FocusOut && watched == edYear) {
        bool ok = false;
        // The comma expression runs toInt first, to set ok, and then tests it. An empty year is
        // let through, because SetOK already blocks OK for it.
        if (!edYear->text().trimmed().isEmpty() && (edYear->text().trimmed().toInt(&ok), !ok)) {
            ui::showError(EZarnException(6097));
            edYear->setFocus();
            edYear->selectAll();
        }
    } else if (event->type() == QEvent::KeyPress && watched == edYear) {
        // Keys without text, such as the arrows, and the backspace character (8) have to get
        // through, or the year could not be edited.
        const QString t = static_cast<QKeyEvent *>(event)->text();
        if (!t.isEmpty() && !t.at(0).isDigit() && t != QLatin1String(".") && t.at(0) != QChar(8))
            return true;
    } else if (event->type() == QEvent::MouseButtonDblClick && (watched == edDate || watched == edExact)) {
        // The target is set here too, so the picked date goes to the box that was double-clicked
        // whatever box Pick served before.
        pickTarget_ = static_cast<QLineEdit *>(watched);
        bbnPickClick();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// Falls back to the required date when no date box has had the focus yet. An empty answer means
// that nothing was picked and leaves the text as it was; a picked date triggers SetOK through
// textChanged.
void TfrmPOOptions::bbnPickClick()
{
    QLineEdit *box = pickTarget_ ? pickTarget_ : edDate;
    const QString picked = PickCalendar1(box->text());
    if (!picked.isEmpty())
        box->setText(picked);
}

// Checks the values again, because the check on leaving a box only warns and does not keep the
// user from pressing OK. The options are built in a local and stored just before accept, so a
// refused check leaves options_ unchanged.
void TfrmPOOptions::bbnOKClick()
{
    if (!CheckDateBox(edDate))
        return;
    if (!dateOnly_ && useDispatches_) {
        if (ckbUseExactDate->isChecked()) {
            if (!CheckDateBox(edExact))
                return;
        } else {
            const QDate today = QDate::currentDate();
            // Text that is not a whole number converts to 0 and is then refused below as a year
            // before the current one.
            const int year = edYear->text().trimmed().toInt();
            // The current month is still allowed. In May, index 3 (April) of the same year gives 3
            // + 1 < 5 and is refused, while index 4 gives 5 < 5 and passes.
            if (year == today.year() && cmbMonth->currentIndex() + 1 < today.month()) {
                ui::showError(EZarnException(6321, {4}));
                cmbMonth->setFocus();
                return;
            }
            if (year < today.year()) {
                ui::showError(EZarnException(6321, {4}));
                edYear->setFocus();
                return;
            }
        }
    }
    TPOOptions o;
    if (dateOnly_) {
        // A date-only result carries just this flag and the required date. The print, post,
        // ship-to and dispatch members keep the defaults of TPOOptions.
        o.Flags = poDateOnly;
    } else {
        o.Flags = (cbprint->isChecked() ? poPrint : 0) | (cbPost->isChecked() ? poPost : 0)
                  | (cbDocNumber->isChecked() ? poShowDocNo : 0) | (ckbGroupCuts->isChecked() ? poGroupCuts : 0);
        // The list position is not the stored mode: position 0 gives 0, position 1 gives 2, and
        // each warehouse from position 2 on gives 1 together with its id. RaisePOs uses the id
        // only for mode 1.
        const int where = cmbShipTo->currentIndex();
        if (where == 0) {
            o.ShipMode = 0;
        } else if (where == 1) {
            o.ShipMode = 2;
        } else {
            o.ShipMode = 1;
            o.WareHouseID = cmbShipTo->currentData().toInt();
        }
        if (useDispatches_) {
            o.DispatchMethod = cmbMethod->currentData().toInt();
            o.ExactDispatchDate = ckbUseExactDate->isChecked();
            // For a month and year the first of that month is stored, with ExactDispatchDate false
            // to show that the day has no meaning: index 4 and 2030 give 1 May 2030.
            o.DispatchDate = o.ExactDispatchDate ? db::readShortDate(edExact->text().trimmed()).value_or(QDate())
                                                 : QDate(edYear->text().trimmed().toInt(), cmbMonth->currentIndex() + 1, 1);
        }
    }
    o.RequiredDate = db::readShortDate(edDate->text().trimmed()).value_or(QDate());
    options_ = o;
    accept();
}

// ---- raising ---------------------------------------------------------------------

namespace {

// One cut to be ordered, joined with its document line and item. A line with several cuts yields
// several rows that share recordNo and differ in cutId, which is why RaisePOs works on both
// levels.
struct TCutRow {
    QString type, number, item, desc, lineTaxable, itemTaxable, vendor, uofm;
    db::Money cost, salesCost;
    double recordNo = 0, quantity = 0, factor = 0, cutId = 0;
    int trackId = 0;
};

// Reads the cuts of the lines whose POStatus is 'T'. The order by vendor is essential, because
// RaisePOs takes a run of equal vendors as one purchase order; the order by RecordNo within it
// keeps a line's cuts together. The inner joins drop ticked lines that have no cut or no item
// record.
QList<TCutRow> tickedCuts(const db::ConnectionPtr &con, const QString &docNumber, const QString &docType)
{
    db::Query q(con, QStringLiteral(
                         "SELECT O.Type, O.Number, O.Item, O.Cost, O.TaxableBuy POTaxable, I.TaxableBuy, O.RecordNo, "
                         "O.[Desc], C.Quantity, C.Vendor, I.Factor, C.TrackID, C.CutID, I.UOfMOrders, O.SalesCost "
                         "FROM (OEDet O INNER JOIN ItemCuts C ON O.RecordNo = C.ParentRec AND O.Number = C.Number "
                         "AND O.Type = C.Type) INNER JOIN Item I ON O.Item = I.Item "
                         "WHERE O.Number = :N AND O.Type = :T AND O.POStatus = 'T' "
                         "ORDER BY C.Vendor, O.RecordNo, C.CutID"));
    q.setParam(QStringLiteral("N"), docNumber);
    q.setParam(QStringLiteral("T"), docType);
    q.open();
    // Everything is copied into a list before any work begins, since the run later updates the
    // same OEDet rows that this query selects on.
    QList<TCutRow> rows;
    for (; !q.eof(); q.next()) {
        TCutRow r;
        r.type = q[QStringLiteral("Type")].asString();
        r.number = q[QStringLiteral("Number")].asString();
        r.item = q[QStringLiteral("Item")].asString();
        r.desc = q[QStringLiteral("Desc")].asString();
        r.lineTaxable = q[QStringLiteral("POTaxable")].asString();
        r.itemTaxable = q[QStringLiteral("TaxableBuy")].asString();
        r.vendor = q[QStringLiteral("Vendor")].asString();
        r.uofm = q[QStringLiteral("UOfMOrders")].asString();
        r.cost = fieldMoneyOrZero(q[QStringLiteral("Cost")]);
        r.salesCost = fieldMoneyOrZero(q[QStringLiteral("SalesCost")]);
        r.recordNo = q[QStringLiteral("RecordNo")].asFloat();
        r.quantity = q[QStringLiteral("Quantity")].asFloat();
        r.factor = q[QStringLiteral("Factor")].asFloat();
        r.cutId = q[QStringLiteral("CutID")].asFloat();
        r.trackId = q[QStringLiteral("TrackID")].isNull() ? 0 : q[QStringLiteral("TrackID")].asInteger();
        rows << r;
    }
    return rows;
}

// The specials on today, by trimmed upper-case item.
struct TSpecial {
    QString desc;
    QDate start, end;
};
// Both end dates count as part of the special. When an item has several specials today, emplace
// keeps the first one read and ignores the rest.
std::map<QString, TSpecial> specialsToday(const db::ConnectionPtr &con)
{
    db::Query q(con, QStringLiteral("SELECT S.ITEM, S.SALEDESC, S.STARTDT, S.ENDDT FROM SALE S "
                                    "WHERE :D BETWEEN S.STARTDT AND S.ENDDT"));
    q.setParam(QStringLiteral("D"), QDate::currentDate());
    q.open();
    std::map<QString, TSpecial> out;
    for (; !q.eof(); q.next())
        out.emplace(q[QStringLiteral("ITEM")].asString().trimmed().toUpper(),
                    TSpecial{q[QStringLiteral("SALEDESC")].asString().trimmed(), q[QStringLiteral("STARTDT")].asDate(),
                             q[QStringLiteral("ENDDT")].asDate()});
    return out;
}

// Number and type are compared trimmed on both sides, so differences in padding do not matter.
// With no note the result is an empty string, which appendLine then leaves out.
QString lineNote(db::Connection &con, const TCutRow &r)
{
    return con
        .scalar(QStringLiteral("SELECT PODESC FROM OEDTNote WHERE TRIM(Number) = TRIM(:N) AND TRIM(Type) = TRIM(:T) "
                               "AND ParentRec = :R"),
                {{QStringLiteral("N"), r.number}, {QStringLiteral("T"), r.type}, {QStringLiteral("R"), r.recordNo}})
        .toString();
}

// Joins lines with a carriage return, put only between two texts: "A" followed by "B" gives A,
// return, B, and an empty line adds nothing, not even a separator.
void appendLine(QString &text, const QString &line)
{
    if (line.isEmpty())
        return;
    if (!text.isEmpty())
        text += QLatin1Char('\r');
    text += line;
}

// Lets one of the insert builders fill a statement from its values and runs the text with its
// parameters. It uses the caller's connection, so in RaisePOs the inserts belong to the vendor's
// open transaction.
template <typename V, typename B>
void runBuilt(db::Connection &con, B build, const V &values)
{
    sqlstatements::TSQLStatement s;
    build(values, s);
    con.execute(s.Text, s.Params);
}

} // namespace

TfrmNewInvPO::TfrmNewInvPO() = default;

// Works in two passes. The first writes one purchase order for each vendor, each in its own
// transaction, and the second prints and posts what was committed. It returns false only when
// there was nothing ticked; a run in which every vendor was cancelled still shows the summary and
// returns true.
bool TfrmNewInvPO::RaisePOs(const QString &docNumber, const QString &customerID, const QString &docType)
{
    TdmSys &sys = PurchaseSysModule();
    const db::ConnectionPtr conPtr = sys.MainCon();
    db::Connection &con = *conPtr;
    const QList<TCutRow> rows = tickedCuts(conPtr, docNumber, docType);
    // The summary starts with its heading, and each committed order adds a line to it through
    // appendLine.
    summary_ = LoadZarnResString(14019);
    if (rows.isEmpty()) {
        ui::showMessage(ui::MessageKind::Error, 6324,
                        FormatZarnMessage(6324, {LoadZarnResString(kindNameNumber(docType)), docNumber.trimmed()}));
        return false;
    }
    const std::map<QString, TSpecial> specials = specialsToday(conPtr);
    const bool dispatches = sysFlag("UseIPDispatches");
    const QString user = CurrentModuleUser().userName;
    // The purchase order each line was last put on by this run: its cuts for
    // a later vendor find it there, not ticked any more.
    std::map<double, QString> lineOrder;

    // The loop has no step of its own: each pass handles the rows i to end - 1 of one vendor, and
    // both ways out of the body set i to end.
    for (qsizetype i = 0; i < rows.size();) {
        const QString vendor = rows[i].vendor;
        qsizetype end = i;
        while (end < rows.size() && rows[end].vendor == vendor)
            ++end;
        // The vendor's options, asked again at each further row after a
        // Cancel; rows passed meanwhile are not ordered.
        TPOOptions options;
        // For rows 4 to 6 of a vendor, two Cancels and then an OK leave from at 6, so only row 6
        // is ordered. If all three are cancelled, from reaches end and the vendor gets no order.
        qsizetype from = i;
        while (from < end && ExecutePOOptions(options, vendor) != 1)
            ++from;
        if (from == end) {
            i = end;
            continue;
        }
        // The choice of extras and the new order number come before the transaction opens, so no
        // transaction is held while the user decides.
        picklists::TIntegerList extras;
        picklists::CallPickPOExtras(conPtr, vendor, &extras);
        const QString poNumber = RightJustify(TSysNumbers(sys).NextPONumber(10).trimmed(), 10);

        // One transaction holds the extras, the detail rows, the marks on the document lines and
        // the header of this vendor's order. Orders already committed for earlier vendors stay
        // when a later one fails.
        db::Transaction tx(con);
        sqlstatements::TIPInsertValues h;
        h.Number = poNumber;
        h.Type = QStringLiteral("P");
        h.Date = QDate::currentDate();
        h.RequiredDate = options.RequiredDate;
        h.ID = RightJustify(vendor.trimmed(), 6);
        h.CustID = RightJustify(customerID.trimmed(), 6);
        h.POType = docType.trimmed();
        // In a raised order, the header's PONumber holds the number of the document it came from,
        // not its own number. TfrmPOCancel reads it back from there for its cancellation record.
        h.PONumber = rows[from].number;
        h.ShowDoc = options.Has(poShowDocNo);
        h.GrpCuts = options.Has(poGroupCuts);
        h.ShipMode = options.ShipMode;
        // The id counts only for ship mode 1; the other modes store 0, so a stray id cannot reach
        // the header.
        h.WarehouseID = options.ShipMode == 1 ? options.WareHouseID : 0;
        h.RaisedBy = user.left(10);
        if (dispatches) {
            h.ExactDispatchDate = options.ExactDispatchDate;
            h.DispatchDate = options.DispatchDate;
            h.DispatchMethod = options.DispatchMethod;
        }
        // Running totals for the header, fed by the extras first and the cuts after them. Tax is
        // rounded at each addition and not just at the end, so the total is the sum of the rounded
        // amounts.
        db::Money cost, tax;
        QString comments;
        for (int k = 0; k < extras.Count(); ++k) {
            db::Query x(conPtr, QStringLiteral("SELECT Descript, Cost, Taxable, Acct FROM IPDetExtraMaster WHERE ID = :I"));
            x.setParam(QStringLiteral("I"), extras.Get(k));
            x.open();
            // A picked extra with no record in the master table is passed over, and the order goes
            // on without it.
            if (x.eof())
                continue;
            sqlstatements::TIPDetExtraInsertValues e;
            e.Number = poNumber;
            e.Descript = x[QStringLiteral("Descript")].asString();
            e.Cost = fieldMoneyOrZero(x[QStringLiteral("Cost")]);
            e.Taxable = x[QStringLiteral("Taxable")].asString();
            e.Acct = x[QStringLiteral("Acct")].asString();
            runBuilt(con, sqlstatements::IPDetExtraInsertSQL, e);
            cost += e.Cost;
            if (const auto rate = PurchaseTaxRate(con, e.Taxable))
                tax += RoundTo2DP(e.Cost.multipliedBy(*rate / 100));
        }
        // Reset for each order, so a line split between two vendors has its notes on both orders,
        // while several cuts of one line on the same order add them once. That relies on the cuts
        // of a line being adjacent.
        double previousRecord = 0;
        for (qsizetype k = from; k < end; ++k) {
            const TCutRow &r = rows[k];
            sqlstatements::TIPDetInsertValues d;
            d.Type = QStringLiteral("P");
            d.Number = poNumber;
            d.Item = r.item;
            d.Factor = r.factor;
            d.BuffCost = r.salesCost;
            d.UofM = r.uofm;
            d.TrackID = r.trackId;
            d.Desc = r.desc;
            d.CutID = r.cutId;
            // A factor of 0 counts as 1, in the cost as in the quantity.
            const double factor = DivideOK(r.factor);
            // Turns quantity and cost from single units into ordering units. With a factor of 25,
            // a quantity of 100 at 1.20 becomes a Qty of 4 at a Cost of 30.00, and Extend is
            // 120.00. Extend is worked out from the rounded figures, so it agrees with the stored
            // Qty and Cost.
            d.Qty = RoundToXDP(r.quantity / factor, 4);
            d.Cost = RoundTo2DP(r.cost.multipliedBy(factor));
            d.Extend = RoundTo2DP(d.Cost.multipliedBy(d.Qty));
            // The tax code on the document line wins; the item's own code is used only when the
            // line's is blank.
            d.Taxable = r.lineTaxable.trimmed().isEmpty() ? r.itemTaxable : r.lineTaxable;
            if (const auto rate = PurchaseTaxRate(con, d.Taxable)) {
                // The detail row holds the tax on one ordering unit, while the header total takes
                // the tax on the whole row. At 10 per cent, a Cost of 30.00 with an Extend of
                // 120.00 gives a FedTax of 3.00 and adds 12.00 to the total.
                d.FedTax = RoundTo2DP(d.Cost.multipliedBy(*rate / 100));
                tax += RoundTo2DP(d.Extend.multipliedBy(*rate / 100));
            }
            cost += d.Extend;
            // Each order carries the notes and specials of its lines once.
            if (r.recordNo != previousRecord) {
                appendLine(comments, lineNote(con, r));
                const auto sp = specials.find(r.item.trimmed().toUpper());
                if (sp != specials.end())
                    appendLine(comments, FormatZarnMessage(14021, {r.desc.trimmed(), sp->second.desc,
                                                                   sp->second.start.toString(QStringLiteral("dd/MM/yyyy")),
                                                                   sp->second.end.toString(QStringLiteral("dd/MM/yyyy"))}));
            }
            previousRecord = r.recordNo;
            runBuilt(con, sqlstatements::IPDetInsertSQL, d);
            // Checked again here: a line another user ordered meanwhile is
            // not ordered twice.
            const auto before = lineOrder.find(r.recordNo);
            db::Params p{{QStringLiteral("P"), poNumber},
                         {QStringLiteral("N"), docNumber},
                         {QStringLiteral("T"), docType},
                         {QStringLiteral("R"), r.recordNo}};
            // The first cut of a line must find it still ticked. Later cuts find it at 'U', set by
            // this run, so that state is accepted too, but only with the order number this run put
            // there. A line first put on order 100 and then on 101 passes because PONumber is
            // still 100, and it ends up with 101.
            QString guard = QStringLiteral("POStatus = 'T'");
            if (before != lineOrder.end()) {
                guard = QStringLiteral("(POStatus = 'T' OR (POStatus = 'U' AND PONumber = :B))");
                p.insert(QStringLiteral("B"), before->second);
            }
            // Exactly one row has to change. Another count means the line is no longer as this run
            // left or expected it, and the exception leaves before the commit.
            if (con.execute(QStringLiteral("UPDATE OEDET SET POSTATUS = 'U', PONUMBER = :P WHERE NUMBER = :N AND TYPE = :T "
                                           "AND RECORDNO = ")
                                + QStringLiteral(":R AND ") + guard,
                            p)
                != 1)
                throw EZarnException(6326, {}, {QString::number(r.recordNo), GetDocName(docType), docNumber.trimmed()});
            lineOrder[r.recordNo] = poNumber;
        }
        // The header is written last because its cost and tax are known only once the extras and
        // cuts have been added up. The comments follow in an UPDATE, which needs the header row to
        // exist.
        h.Cost = cost;
        h.FedTax = RoundTo2DP(tax);
        runBuilt(con, sqlstatements::IPInsertSQL, h);
        if (!comments.isEmpty())
            con.execute(QStringLiteral("UPDATE IP SET COMMENTS = :C WHERE NUMBER = :P"),
                        {{QStringLiteral("C"), comments}, {QStringLiteral("P"), poNumber}});
        tx.commit();

        // The three lists run in parallel, one entry in each per order, and the second pass reads
        // them by the same index. They are filled only after the commit, so an order that was not
        // saved is never printed or posted.
        ops_ << TPrintPostOps{options.Has(poPrint), options.Has(poPost)};
        poNumbers_ << poNumber;
        vendors_ << RightJustify(vendor.trimmed(), 6);
        appendLine(summary_, FormatZarnMessage(14020, {vendor.trimmed(), poNumber.trimmed()}));
        i = end;
    }

    const QString path = con.path();
    for (qsizetype k = 0; k < poNumbers_.size(); ++k) {
        const QString &po = poNumbers_[k];
        // Each order has its own try block, so an error in printing or posting is shown and the
        // next order still gets its turn. The order itself is already committed and stays. If
        // printing throws, the posting of that same order is skipped.
        try {
            // PRINTED is set only when the print routine reports success, so an order whose print
            // did not go through keeps its old mark.
            if (ops_[k].Print && PrintPurchaseOrders(QStringLiteral("P"), vendors_[k], po, QString(), false))
                con.execute(QStringLiteral("UPDATE IP SET PRINTED = TRUE WHERE NUMBER = :P"), {{QStringLiteral("P"), po}});
            if (ops_[k].Post)
                PostRaisedPurchaseOrder(po, user, path);
        } catch (const ui::PromptScriptError &) {
            throw;
        } catch (const std::exception &e) {
            // An EZarnException supplies its own message text; for other exceptions, what() is
            // read as UTF-8. Either text becomes the argument of message 6323.
            const auto *z = dynamic_cast<const EZarnException *>(&e);
            ui::showError(EZarnException(6323, {}, {z ? z->message() : QString::fromUtf8(e.what())}));
        }
    }
    ui::showMessage(ui::MessageKind::Info, 14019, summary_);
    return true;
}

// ---- cancelling ----------------------------------------------------------------

TfrmPOCancel::TfrmPOCancel(const QString &docNumber, const QString &docType, double recordNo, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmPOCancel"));
    setWindowTitle(QStringLiteral("Warning"));
    db::Connection &con = *PurchaseSysModule().MainCon();
    // The dialog is opened for a document line, and the purchase order is found through the number
    // that RaisePOs stored on it.
    poNumber_ = con.scalar(QStringLiteral("SELECT PONumber FROM OEDet WHERE Number = :N AND Type = :T AND RecordNo = :R"),
                           {{QStringLiteral("N"), docNumber}, {QStringLiteral("T"), docType}, {QStringLiteral("R"), recordNo}})
                    .toString();
    db::Query ip(PurchaseSysModule().MainCon(), QStringLiteral("SELECT ID, PORECEIPT FROM IP WHERE NUMBER = :P"));
    ip.setParam(QStringLiteral("P"), poNumber_);
    ip.open();
    // Stops the construction when the line has no order number or the order has no header, so the
    // rest of the dialog can rely on vendor_ and poNumber_.
    if (poNumber_.trimmed().isEmpty() || ip.eof())
        throw EZarnException(6006, {9});
    vendor_ = ip[QStringLiteral("ID")].asString();
    receipted_ = !ip[QStringLiteral("PORECEIPT")].isNull() && ip[QStringLiteral("PORECEIPT")].asBoolean();

    reWarning = new QTextEdit(this);
    reWarning->setObjectName(QStringLiteral("reWarning"));
    reWarning->setReadOnly(true);
    reWarning->setMinimumHeight(150);
    // Resource texts are escaped before they go into the markup, so a character such as < or & is
    // shown as itself.
    const auto esc = [](int n) { return LoadZarnResString(n).toHtmlEscaped(); };
    QString html = QStringLiteral("<div align=\"center\" style=\"font-family:Arial\">"
                                  "<span style=\"color:red; font-weight:bold; font-size:14pt\">%1</span><br>"
                                  "<span style=\"font-size:10pt\">&nbsp;</span><br><span style=\"font-size:10pt\">")
                       .arg(esc(5328));
    // A receipted order gets a different text, and its reason box is disabled further down. That
    // in turn keeps OK disabled, leaving only View and Cancel.
    if (receipted_)
        html += esc(5329) + QStringLiteral("<br>") + esc(5330);
    else
        html += esc(5331) + QStringLiteral("<br>") + esc(5332) + QStringLiteral(" <b>") + esc(5333) + QStringLiteral("</b> ")
                + esc(5334) + QStringLiteral("<br>&nbsp;<br>") + esc(5335);
    html += QStringLiteral("</span></div>");
    reWarning->setHtml(html);

    gbReason = new QGroupBox(QStringLiteral("Reason For Cancelling PO"), this);
    mmReason = new QPlainTextEdit(gbReason);
    mmReason->setObjectName(QStringLiteral("mmReason"));
    mmReason->setAccessibleName(gbReason->title());
    mmReason->setTabChangesFocus(true);
    mmReason->setEnabled(!receipted_);
    (new QVBoxLayout(gbReason))->addWidget(mmReason);

    bbnOK = button(LoadZarnResString(2000), "bbnOK", this);
    bbnView = button(LoadZarnResString(2125), "bbnView", this);
    bbnCancel = button(LoadZarnResString(2001), "bbnCancel", this);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton *b : {bbnOK, bbnView, bbnCancel})
        buttons->addWidget(b);
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(4, 4, 4, 4);
    root->addWidget(reWarning, 1);
    root->addWidget(gbReason);
    root->addLayout(buttons);
    connect(mmReason, &QPlainTextEdit::textChanged, this, [this] { mmReasonChange(); });
    connect(bbnOK, &QPushButton::clicked, this, [this] { bbnOKClick(); });
    connect(bbnView, &QPushButton::clicked, this, [this] { bbnViewClick(); });
    connect(bbnCancel, &QPushButton::clicked, this, &QDialog::reject);
    // Sets the first state of OK, since textChanged has not fired yet for the empty box.
    mmReasonChange();
    resize(420, 320);
    CenterFormOnScreen(this);
}

// Both conditions are needed: the box is disabled for a receipted order, and for the others a
// reason of nothing but spaces does not count.
void TfrmPOCancel::mmReasonChange()
{
    bbnOK->setEnabled(mmReason->isEnabled() && !mmReason->toPlainText().trimmed().isEmpty());
}

void TfrmPOCancel::bbnViewClick()
{
    ui::runGuarded([&] { PreviewPurchaseOrders(QString(), vendor_, poNumber_, QString()); });
}

// Cancels the order in one transaction: the header is closed, a cancellation record is written,
// the document lines and detail rows are released, and the on-order stock is reduced. An error is
// shown and leaves the dialog open; accept is reached only after the commit.
void TfrmPOCancel::bbnOKClick()
{
    if (!bbnOK->isEnabled())
        return;
    const db::ConnectionPtr conPtr = PurchaseSysModule().MainCon();
    db::Connection &con = *conPtr;
    try {
        db::Transaction tx(con);
        // The state is read again, as the order may have been receipted or cancelled while the
        // dialog was open. In either case no row is found and the cancellation is refused.
        db::Query ip(conPtr, QStringLiteral("SELECT POSTED, CustID, PONumber FROM IP WHERE NUMBER = :P AND "
                                            "(PORECEIPT IS NULL OR PORECEIPT = FALSE) AND (CANCELED IS NULL OR CANCELED = FALSE)"));
        ip.setParam(QStringLiteral("P"), poNumber_);
        ip.open();
        if (ip.eof())
            throw EZarnException(6327, {}, {poNumber_.trimmed()});
        // All three values must be taken now: the UPDATE below sets POSTED to true and empties
        // CustID and PONumber, so they could not be read afterwards.
        const bool posted = !ip[QStringLiteral("POSTED")].isNull() && ip[QStringLiteral("POSTED")].asBoolean();
        const QString custId = ip[QStringLiteral("CustID")].asString();
        const QString docNumber = ip[QStringLiteral("PONumber")].asString();
        ip.close();
        // The lines still open on it, read before every line is marked.
        struct TOpenLine {
            QString item;
            double open = 0;
        };
        QList<TOpenLine> open;
        // Only a posted order has its open quantities collected. For an unposted one the list
        // stays empty and the stock loop at the end changes nothing.
        if (posted) {
            db::Query d(conPtr, QStringLiteral("SELECT ITEM, QTY, QtyRec, QtyArrived FROM IPDet WHERE NUMBER = :P AND "
                                               "(CANCELLED IS NULL OR CANCELLED = FALSE)"));
            d.setParam(QStringLiteral("P"), poNumber_);
            d.open();
            for (; !d.eof(); d.next()) {
                // What arrived counts as received: a line received in full has
                // its QtyRec emptied again.
                const db::Field &arrived = d[QStringLiteral("QtyArrived")];
                // With a QTY of 10 and a QtyArrived of 4, the open quantity is 6. QtyRec is used
                // only when QtyArrived is null; an arrived quantity of 0 counts as a real value.
                const double received = arrived.isNull() ? d[QStringLiteral("QtyRec")].asFloat() : arrived.asFloat();
                open << TOpenLine{d[QStringLiteral("ITEM")].asString(), d[QStringLiteral("QTY")].asFloat() - received};
            }
        }
        // The UPDATE must still find the posting state read above, because that state decided
        // whether open quantities were collected. If the order was posted in between, no row
        // matches and the cancellation stops with 6327 before any stock is changed.
        const QString postedGuard = posted ? QStringLiteral("POSTED = TRUE") : QStringLiteral("(POSTED IS NULL OR POSTED = FALSE)");
        if (con.execute(QStringLiteral("UPDATE IP SET CANCELED = TRUE, PORECEIPT = TRUE, CLOSED = TRUE, POSTED = TRUE, "
                                       "TYPE = NULL, PONUMBER = NULL, POTYPE = NULL, CUSTID = NULL WHERE NUMBER = :P AND "
                                       "(PORECEIPT IS NULL OR PORECEIPT = FALSE) AND (CANCELED IS NULL OR CANCELED = FALSE) AND ")
                            + postedGuard,
                        {{QStringLiteral("P"), poNumber_}})
            != 1)
            throw EZarnException(6327, {}, {poNumber_.trimmed()});
        // An order without a customer was not raised for a document, so its cancellation record
        // gets null for both the customer and the document number.
        const bool stock = custId.trimmed().isEmpty();
        con.execute(QStringLiteral("INSERT INTO OEIPCancel (ID, INV, PO, [DATE], [USER], REASON) VALUES (:I, :V, :P, :D, :U, :R)"),
                    {{QStringLiteral("I"), stock ? QVariant() : QVariant(custId)},
                     {QStringLiteral("V"), stock ? QVariant() : QVariant(docNumber)},
                     {QStringLiteral("P"), poNumber_},
                     {QStringLiteral("D"), QDateTime::currentDateTime()},
                     {QStringLiteral("U"), CurrentModuleUser().displayName.left(30)},
                     {QStringLiteral("R"), mmReason->toPlainText()}});
        // Back at 'T', the lines are again what tickedCuts selects, so a later RaisePOs can put
        // them on a new order.
        con.execute(QStringLiteral("UPDATE OEDet SET POStatus = 'T', PODate = NULL, PONumber = NULL WHERE PONumber = :P"),
                    {{QStringLiteral("P"), poNumber_}});
        // The detail rows are kept and marked as cancelled, with their links to the document
        // cleared.
        con.execute(QStringLiteral("UPDATE IPDet SET Type = NULL, PONumber = NULL, POType = NULL, PORecordNo = NULL, "
                                   "Cancelled = TRUE WHERE Number = :P"),
                    {{QStringLiteral("P"), poNumber_}});
        for (const TOpenLine &l : open) {
            db::Query it(conPtr, QStringLiteral("SELECT TYPE, FACTOR FROM Item WHERE Item = :I"));
            it.setParam(QStringLiteral("I"), l.item);
            it.open();
            if (it.eof())
                continue;
            const TItemType type = GetItemType(it[QStringLiteral("TYPE")].asInteger());
            // On-order stock is changed only for products and stock items; other types, and items
            // without a record, are passed over.
            if (type != itProduct && type != itStockItem)
                continue;
            // Converts ordering units back to stock units, the reverse of the division in
            // RaisePOs: 6 open units at a factor of 25 lower Onorder by 150.
            const double change = l.open * it[QStringLiteral("FACTOR")].asFloat();
            it.close();
            // The subtraction is done inside the statement on the value stored at that moment, so
            // changes others have made to Onorder are kept. A null counts as 0.
            con.execute(QStringLiteral("UPDATE Item SET Onorder = COALESCE(Onorder, 0) - :Q WHERE Item = :I"),
                        {{QStringLiteral("Q"), change}, {QStringLiteral("I"), l.item}});
        }
        tx.commit();
    } catch (const ui::PromptScriptError &) {
        // Passed on untouched, ahead of the general handler, so it is not shown to the user as an
        // ordinary error.
        throw;
    } catch (const std::exception &e) {
        ui::showError(e);
        return;
    }
    accept();
}

TfrmOEKillReasons::TfrmOEKillReasons(QWidget *parent) : QDialog(parent)
{
    // Asks for a reason and offers no Cancel button. OK is enabled only once there is text, and
    // until it is pressed reject and closeEvent keep the dialog open.
    setObjectName(QStringLiteral("frmOEKillReasons"));
    setWindowTitle(QStringLiteral("Reason for Cancelling Purchase Order."));
    gbReason = new QGroupBox(QStringLiteral("Reason"), this);
    mmReason = new QPlainTextEdit(gbReason);
    mmReason->setObjectName(QStringLiteral("mmReason"));
    mmReason->setAccessibleName(gbReason->title());
    mmReason->setTabChangesFocus(true);
    (new QVBoxLayout(gbReason))->addWidget(mmReason);
    bbnOK = button(LoadZarnResString(2000), "bbnOK", this);
    bbnHelp = button(LoadZarnResString(2003), "bbnHelp", this);
    bbnHelp->hide();
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(bbnOK);
    buttons->addWidget(bbnHelp);
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(4, 4, 4, 4);
    root->addWidget(gbReason, 1);
    root->addLayout(buttons);
    connect(mmReason, &QPlainTextEdit::textChanged, this, [this] { mmReasonChange(); });
    connect(bbnOK, &QPushButton::clicked, this, [this] { bbnOKClick(); });
    mmReasonChange();
    resize(360, 200);
    CenterFormOnScreen(this);
}

QString TfrmOEKillReasons::Reason() const { return mmReason->toPlainText(); }

void TfrmOEKillReasons::mmReasonChange() { bbnOK->setEnabled(!mmReason->toPlainText().trimmed().isEmpty()); }

void TfrmOEKillReasons::bbnOKClick()
{
    if (!bbnOK->isEnabled())
        return;
    // Must be set before accept, because reject and closeEvent go by it to decide whether the
    // dialog may close.
    okPressed_ = true;
    accept();
}

// Escape arrives here in a QDialog, so overriding it blocks that way out as well as a direct call.
void TfrmOEKillReasons::reject()
{
    // Without a reason the dialog stays.
    if (okPressed_)
        QDialog::reject();
}

// Handles the window's own close button, which would otherwise close the dialog without a reason.
void TfrmOEKillReasons::closeEvent(QCloseEvent *event)
{
    if (okPressed_)
        event->accept();
    else
        event->ignore();
}

// ---- entry routines ------------------------------------------------------------

void InstallPurchaseOrderDialogs()
{
    TOrderDialogAnswers &a = OrderDialogAnswers();
    // Gives 1 for OK and 2 for Cancel; RaisePOs goes on only with 1. The caller's options are
    // written on OK alone, so a Cancel leaves them as they were.
    a.poOptions = [](TPOOptions &options, const QString &vendor) {
        TfrmPOOptions form(vendor, ui::dialogOwner());
        const int result = ui::prompter().runModal(form);
        if (result == QDialog::Accepted)
            options = form.Options();
        return result == QDialog::Accepted ? 1 : 2;
    };
    a.raisePOs = [](const QString &docNumber, const QString &customerID, const QString &docType) {
        try {
            // A new object serves each call, because RaisePOs adds to its order lists without
            // emptying them; with a reused one, the orders of the earlier call would be printed
            // and posted again.
            TfrmNewInvPO form;
            return form.RaisePOs(docNumber, customerID, docType);
        } catch (const ui::PromptScriptError &) {
            throw;
        } catch (const std::exception &e) {
            const auto *z = dynamic_cast<const EZarnException *>(&e);
            // Errors that stop the raising end here as message 6322 and a false result, while
            // errors in printing or posting were already shown inside RaisePOs and do not reach
            // this point.
            ui::showError(EZarnException(6322, {}, {z ? z->message() : QString::fromUtf8(e.what())}));
            return false;
        }
    };
    a.poCancelWarning = [](const QString &docNumber, const QString &docType, double recordNo) {
        // The constructor throws when the line has no purchase order. Nothing catches that here,
        // so the caller receives the exception instead of a false answer.
        TfrmPOCancel form(docNumber, docType, recordNo, ui::dialogOwner());
        return ui::prompter().runModal(form) == QDialog::Accepted;
    };
    a.poCancelReason = [] {
        TfrmOEKillReasons form(ui::dialogOwner());
        // An empty string stands for "not accepted". It cannot be mistaken for a given reason,
        // since OK needs text that is more than spaces.
        return ui::prompter().runModal(form) == QDialog::Accepted ? form.Reason() : QString();
    };
}

} // namespace zarn::orders

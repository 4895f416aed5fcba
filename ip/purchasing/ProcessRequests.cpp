/*
 * Lists the order lines marked as purchase requests (OEDet rows with POStatus 'Q') and lets the
 * user order them, clear the mark or serve them from stock. The window's controls become a
 * TRequestFilter, RequestSQL makes a statement of it, and the rows read back stay in rows_, which
 * the table mirrors index by index. Ticks are kept apart in ticked_ as RequestKey strings, so they
 * outlast a reload or a change of filter. Ordering and clearing work on the ticks, stock
 * assignment on the current row.
 */
#include "zarn/ip/ProcessRequests.h"

#include "zarn/base/KvoUtil.h"
#include "zarn/base/ModuleShell.h"
#include "zarn/base/ModuleStart.h"
#include "zarn/base/SmallDialogs.h"
#include "zarn/base/TblSys.h"
#include "zarn/common/DocTypes.h"
#include "zarn/common/ItemTypes.h"
#include "zarn/common/Messages.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/DataSet.h"
#include "zarn/db/LikePattern.h"
#include "zarn/db/Query.h"
#include "zarn/db/Transaction.h"
#include "zarn/orders/AvailStock.h"
#include "zarn/orders/OEUtil.h"
#include "zarn/ui/DataControls.h"
#include "zarn/ui/GridColumns.h"
#include "zarn/ui/Prompt.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace zarn::ip {

namespace {

QString rq(const char *s) { return QLatin1String(s); }

struct RequestKeyParts {
    QString number, type;
    int recordNo = 0;
};
// Undoes RequestKey: "1001;X;3" gives number 1001, type X and recordNo 3. A missing part comes
// back as an empty string or 0 rather than failing.
RequestKeyParts splitRequestKey(const QString &key)
{
    const QStringList p = key.split(QLatin1Char(';'));
    return {p.value(0), p.value(1), p.value(2).toInt()};
}

// Null reads as zero, so quantities and factors can go straight into arithmetic.
double reqNum(const QVariant &v) { return v.isNull() ? 0.0 : v.toDouble(); }

} // namespace

// Identifies one OEDet line by the same three columns the updates use in their WHERE clause. The
// key can be split again only while number and type hold no semicolon.
QString RequestKey(const QString &number, const QString &type, int recordNo)
{
    return number + QLatin1Char(';') + type + QLatin1Char(';') + QString::number(recordNo);
}

// Builds the statement and its parameters together, so that each placeholder in the text has its
// value in params. With filtered false the search and class conditions are left out, but the sort
// order stays.
QString RequestSQL(const TRequestFilter &f, db::Params &params, bool filtered)
{
    params.clear();
    QString sql = rq("SELECT D.Item, D.[Desc], D.PODate, D.QtyShip, D.RecordNo, I.Vendor, V.Company VendCompany, "
                     "I.Type ItemType, O.Number, O.Type, O.JobNo, O.ID Customer, C.Company CustCompany, D.Cost, "
                     "I.Factor, I.UOFMSales, I.UOFMOrders, I.Class, D.Number DNumber, D.Type DType");
    // The alias picked here is what ORDER BY names at the end, so the two places have to change
    // together. Company names are sorted in upper case to keep letter case out of the order.
    switch (f.orderBy) {
    case TRequestFilter::obCustomer: sql += rq(", UPPER(C.Company) SortFld"); break;
    case TRequestFilter::obVendor: sql += rq(", UPPER(V.Company) SortFld"); break;
    case TRequestFilter::obRequired: sql += rq(", D.PODate SortFld"); break;
    default: sql += rq(", D.PODate SortFld1, UPPER(V.Company) SortFld2"); break;
    }
    // Outer joins keep a request in the list even when its item, vendor, order header or customer
    // is not found; those columns are then null.
    sql += rq(" FROM OEDet D LEFT OUTER JOIN Item I ON D.Item = I.Item LEFT OUTER JOIN Vend V ON I.Vendor = V.ID "
              "LEFT OUTER JOIN OE O ON D.Number = O.Number AND D.Type = O.Type LEFT OUTER JOIN Cust C ON O.ID = C.ID "
              "WHERE D.POStatus = 'Q'");
    const QString find = f.find.trimmed();
    if (filtered && !find.isEmpty()) {
        switch (f.findBy) {
        case TRequestFilter::fbCustomer:
            sql += rq(" AND UPPER(C.Company) LIKE :FIND");
            // Both sides are put in upper case, so "smith" finds "Smith Ltd" anywhere in the name.
            params.insert(rq("FIND"), db::LikePattern::Contains(find.toUpper()));
            break;
        case TRequestFilter::fbVendor:
            sql += rq(" AND UPPER(V.Company) LIKE :FIND");
            params.insert(rq("FIND"), db::LikePattern::Contains(find.toUpper()));
            break;
        // Any other findBy value searches by required date and matches that day exactly. Text that
        // is not a date in the short format raises 6023, naming the expected format.
        default: {
            const std::optional<QDate> date = db::readShortDate(find);
            if (!date)
                throw EZarnException(6023, {}, {db::shortDateFormat().toUpper()});
            sql += rq(" AND D.PODate = :FIND");
            params.insert(rq("FIND"), *date);
            break;
        }
        }
    }
    if (filtered && !f.classCode.isEmpty()) {
        sql += rq(" AND I.Class = :CLS");
        params.insert(rq("CLS"), f.classCode);
    }
    const QString desc = f.descending ? rq(" DESC") : QString();
    // DESC has to follow each field, since SQL applies it to one sort term only: descending gives
    // "SortFld1 DESC, SortFld2 DESC".
    if (f.orderBy == TRequestFilter::obRequiredVendor)
        sql += rq(" ORDER BY SortFld1") + desc + rq(", SortFld2") + desc;
    else
        sql += rq(" ORDER BY SortFld") + desc;
    return sql;
}

QList<TRequestRow> LoadRequests(db::Connection &con, const TRequestFilter &f)
{
    db::Params params;
    // Built outside the try below, so the error for an unreadable date reaches the caller and does
    // not lead to an unfiltered list.
    const QString sql = RequestSQL(f, params);
    // Shared by the normal and the fallback statement. The rows gather in a local list, so a
    // failure halfway returns nothing partial.
    auto read = [&](const QString &text, const db::Params &p) {
        QList<TRequestRow> out;
        db::Query q(con.shared_from_this());
        q.setSql(text);
        for (auto it = p.cbegin(); it != p.cend(); ++it)
            q.setParam(it.key(), it.value());
        q.open();
        for (q.first(); !q.eof(); q.next()) {
            TRequestRow r;
            r.item = q[rq("Item")].asString();
            r.desc = q[rq("Desc")].asString();
            r.poDate = q[rq("PODate")].isNull() ? QDate() : q[rq("PODate")].asDate();
            r.qtyShip = reqNum(q[rq("QtyShip")].value());
            r.recordNo = int(reqNum(q[rq("RecordNo")].value()));
            r.vendor = q[rq("Vendor")].asString();
            r.vendCompany = q[rq("VendCompany")].asString();
            // A null type becomes -1, which showRows displays as an empty cell.
            r.itemType = q[rq("ItemType")].isNull() ? -1 : q[rq("ItemType")].asInteger();
            // Number and type come from the detail line, not from the outer-joined header, which
            // may be null; the request key is made from them.
            r.number = q[rq("DNumber")].asString();
            r.type = q[rq("DType")].asString();
            r.jobNo = q[rq("JobNo")].asString();
            r.customer = q[rq("Customer")].asString();
            r.custCompany = q[rq("CustCompany")].asString();
            r.cost = q[rq("Cost")].isNull() ? Money() : q[rq("Cost")].asMoney();
            r.factor = reqNum(q[rq("Factor")].value());
            r.uofmSales = q[rq("UOFMSales")].asString();
            r.uofmOrders = q[rq("UOFMOrders")].asString();
            r.classCode = q[rq("Class")].asString();
            out << r;
        }
        return out;
    };
    try {
        return read(sql, params);
    } catch (const EZarnException &) {
        throw;
    } catch (const std::exception &) {
        // A statement that does not open is replaced by the unfiltered one.
        db::Params none;
        // RequestSQL empties the parameters before it builds, so the fallback carries neither FIND
        // nor CLS.
        return read(RequestSQL(f, none, false), none);
    }
}

void ClearRequests(db::Connection &con, const QStringList &keys)
{
    // One transaction covers all keys: if a single update throws, commit is not reached and none
    // of the marks is cleared.
    db::Transaction tx(con);
    for (const QString &key : keys) {
        const RequestKeyParts k = splitRequestKey(key);
        // Only while it is still a request: one ordered meanwhile keeps its mark.
        con.execute(rq("UPDATE OEDet SET POStatus = NULL WHERE Number = :N AND Type = :T AND RecordNo = :R "
                       "AND POStatus = 'Q'"),
                    {{rq("N"), k.number}, {rq("T"), k.type}, {rq("R"), k.recordNo}});
    }
    tx.commit();
}

// Serves a request with another item from stock: the quantity is moved between the two items and
// the order line is rewritten to name the piece. The checks at the top give the user a specific
// error; the updates further down test again, because stock and request can change in between. The
// whole quantity must be available, as there is no partial assignment.
void AssignStockToRequest(TdmSys &sys, const TRequestRow &request, const QString &piece, int location,
                          const std::function<void()> &beforeUnit)
{
    db::Connection &main = *sys.MainCon();
    const QVariantList p =
        main.row(rq("SELECT Onhand, \"Desc\", Cost, BuffCost FROM ITEM WHERE ITEM = :I"), {{rq("I"), piece}});
    if (p.isEmpty())
        throw EZarnException(6006, {160});
    double onhand = reqNum(p[0]);
    const bool multi = sys.MultiLoc();
    if (multi) {
        const QVariantList l =
            main.row(rq("SELECT FullName FROM ItemLocations WHERE ID = :L"), {{rq("L"), location}});
        if (l.isEmpty())
            throw EZarnException(6006, {516});
        const QVariantList d = main.row(rq("SELECT Onhand FROM ItemDet WHERE Item = :I AND ItemLoc = :L"),
                                        {{rq("I"), piece}, {rq("L"), location}});
        if (d.isEmpty())
            throw EZarnException(6349, {}, {piece.trimmed(), l[0].toString().trimmed()});
        // With several locations the figure for the chosen one replaces the item's total: 20 on
        // hand in all but 4 at this location refuses a request for 5.
        onhand = reqNum(d[0]);
    }
    if (request.qtyShip > onhand)
        throw EZarnException(6345, {139});
    // Optional hook, called once the checks have passed and before the transaction begins.
    if (beforeUnit)
        beforeUnit();
    try {
        // Works on a clone of the main connection, so the user name "Program" and the transaction
        // do not touch the connection the rest of the program uses.
        const db::ConnectionPtr con = main.clone();
        con->setUserName(rq("Program"));
        db::Transaction tx(*con);
        // An UPDATE that matches no row is not an error in SQL, so the row count is tested here
        // and turned into an exception, which leaves the unit before its commit.
        auto must = [&](const QString &sql, const db::Params &params) {
            if (con->execute(sql, params) < 1)
                throw EZarnException(QStringLiteral("No records found to update."));
        };
        const QVariant qty(request.qtyShip);
        // The line gives up its former item, so that item gets the quantity back while the piece
        // loses it: for 5 units, 0 becomes 5 on the one and 8 becomes 3 on the other.
        must(rq("UPDATE ITEM SET OnHand = IFNULL(OnHand, 0) + :Q WHERE ITEM = :I"),
             {{rq("Q"), qty}, {rq("I"), request.item}});
        // The OnHand >= :Q condition stops stock from being overdrawn if someone took it after the
        // check above. A null OnHand does not satisfy it either.
        must(rq("UPDATE ITEM SET OnHand = IFNULL(OnHand, 0) - :Q WHERE ITEM = :I AND OnHand >= :Q"),
             {{rq("Q"), qty}, {rq("I"), piece}});
        if (multi)
            must(rq("UPDATE ItemDet SET OnHand = IFNULL(OnHand, 0) - :Q WHERE Item = :I AND ItemLoc = :L AND OnHand >= :Q"),
                 {{rq("Q"), qty}, {rq("I"), piece}, {rq("L"), location}});
        // Description and costs are the piece's own, read at the start, so the line describes what
        // is really supplied. Number, type and record number pick out the line.
        db::Params line{{rq("I"), piece},
                        {rq("D"), p[1]},
                        {rq("C"), QVariant::fromValue(Money::fromDouble(reqNum(p[2])))},
                        {rq("S"), QVariant::fromValue(Money::fromDouble(reqNum(p[3])))},
                        {rq("N"), request.number},
                        {rq("T"), request.type},
                        {rq("R"), request.recordNo}};
        QString set = rq("UPDATE OEDet SET Item = :I, [Desc] = :D, Cost = :C, SalesCost = :S, POStatus = NULL");
        // Text and parameter are extended together, so :L is bound only when the statement
        // contains it.
        if (multi) {
            set += rq(", ItemLoc = :L");
            line.insert(rq("L"), location);
        }
        // Still a request: a second user who served it first leaves it alone.
        must(set + rq(" WHERE Number = :N AND Type = :T AND RecordNo = :R AND POStatus = 'Q'"), line);
        // Run without the row count test, so a line that has no ItemCuts rows still goes through.
        con->execute(rq("UPDATE ItemCuts SET Item = :I WHERE Number = :N AND Type = :T AND ParentRec = :R"),
                     {{rq("I"), piece}, {rq("N"), request.number}, {rq("T"), request.type}, {rq("R"), request.recordNo}});
        // Uses the same connection before the commit, so the totals see the changed line and are
        // stored with it or not at all.
        orders::RecalcDocumentTotalsOn(con, request.number, request.type, false);
        tx.commit();
    } catch (...) {
        // Failures inside the unit get one common message with the original exception as its
        // cause. The earlier checks lie outside the try and keep their own error codes.
        throw EZarnException(QStringLiteral("Unable to Allocate Stock"), std::current_exception());
    }
}

// ---- the window --------------------------------------------------------------

namespace {
// The order has to match the header labels in the constructor and the cells array in showRows.
// qcCount stays last, as it gives the number of columns.
enum ReqCol { qcVend, qcDate, qcCust, qcItem, qcType, qcClass, qcDesc, qcQty, qcTicked, qcCount };
}

// Builds the controls first, connects them next and loads last, because showRows writes to the
// labels and actions created on the way.
TfrmProcessRequests::TfrmProcessRequests(QWidget *parent) : QWidget(parent), ask_(DefaultPOBulkAsk(BulkSys()))
{
    setObjectName(rq("frmProcessRequests"));
    setWindowTitle(rq("Process Requests"));
    pickPiece = [](const QString &item, QString &piece, int &loc) {
        return orders::PickStockItemToAssign(item, piece, loc);
    };
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(4, 4, 4, 4);

    auto *top = new QHBoxLayout;
    auto *gbFind = new QGroupBox(LoadZarnResString(5033), this);
    auto *fl = new QGridLayout(gbFind);
    rgFindBy = new QButtonGroup(this);
    const QString findTitles[] = {LoadZarnResString(3121), LoadZarnResString(3069), LoadZarnResString(3113)};
    // The loop index becomes the button id, and filter() hands that id on as findBy. The titles
    // must therefore stand in the order of the fb constants; the order group below depends on the
    // ob constants in the same way.
    for (int i = 0; i < 3; ++i) {
        auto *b = new QRadioButton(findTitles[i], gbFind);
        b->setObjectName(rq("rbFind%1").arg(i));
        rgFindBy->addButton(b, i);
        fl->addWidget(b, 0, i);
    }
    rgFindBy->button(TRequestFilter::fbVendor)->setChecked(true);
    edFind = new QLineEdit(gbFind);
    edFind->setObjectName(rq("edFind"));
    edFind->setAccessibleName(LoadZarnResString(5033));
    fl->addWidget(edFind, 1, 0, 1, 2);
    bbnFind = new QPushButton(LoadZarnResString(2007), gbFind);
    bbnFind->setObjectName(rq("bbnFind"));
    fl->addWidget(bbnFind, 1, 2);
    top->addWidget(gbFind, 1);
    auto *gbOrder = new QGroupBox(LoadZarnResString(5035), this);
    auto *ol = new QGridLayout(gbOrder);
    rgOrder = new QButtonGroup(this);
    const QString orderTitles[] = {findTitles[0], findTitles[1], findTitles[2], rq("Reqd/Vend.")};
    for (int i = 0; i < 4; ++i) {
        auto *b = new QRadioButton(orderTitles[i], gbOrder);
        b->setObjectName(rq("rbOrder%1").arg(i));
        rgOrder->addButton(b, i);
        ol->addWidget(b, i / 2, i % 2);
    }
    rgOrder->button(TRequestFilter::obRequiredVendor)->setChecked(true);
    ckbDescending = new QCheckBox(LoadZarnResString(5036), gbOrder);
    ckbDescending->setObjectName(rq("ckbDescending"));
    ol->addWidget(ckbDescending, 2, 0, 1, 2);
    top->addWidget(gbOrder);
    auto *gbClass = new QGroupBox(LoadZarnResString(3145), this);
    auto *cll = new QVBoxLayout(gbClass);
    cmbClass = new QComboBox(gbClass);
    cmbClass->setObjectName(rq("cmbClass"));
    cmbClass->setAccessibleName(LoadZarnResString(3145));
    // Carries an empty code, which RequestSQL takes to mean no class condition.
    cmbClass->addItem(rq("(Any)"), QString());
    {
        db::Query q(BulkSys().MainCon());
        q.setSql(rq("SELECT Class, ClassDesc FROM ItemClass ORDER BY Class"));
        q.open();
        for (q.first(); !q.eof(); q.next())
            cmbClass->addItem(q[rq("ClassDesc")].asString(), q[rq("Class")].asString());
    }
    cll->addWidget(cmbClass);
    top->addWidget(gbClass);
    root->addLayout(top);

    dbgRequests = new QTableWidget(0, qcCount, this);
    dbgRequests->setObjectName(rq("dbgRequests"));
    dbgRequests->setAccessibleName(rq("Requests"));
    dbgRequests->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbgRequests->setSelectionMode(QAbstractItemView::SingleSelection);
    dbgRequests->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dbgRequests->setHorizontalHeaderLabels({LoadZarnResString(3069), LoadZarnResString(3113), LoadZarnResString(3121),
                                            LoadZarnResString(3008), rq(" "), LoadZarnResString(3145),
                                            LoadZarnResString(3007), LoadZarnResString(3150), LoadZarnResString(3202)});
    // Each text as wide as it is stored, every column in view at once.
    ui::setColumnStored(*dbgRequests, qcVend, rq("VEND"), rq("COMPANY"));
    ui::setColumnChars(*dbgRequests, qcDate, 10);
    ui::setColumnStored(*dbgRequests, qcCust, rq("CUST"), rq("COMPANY"));
    ui::setColumnStored(*dbgRequests, qcItem, rq("ITEM"), rq("ITEM"));
    ui::setColumnStored(*dbgRequests, qcClass, rq("ITEM"), rq("CLASS"));
    ui::setColumnStored(*dbgRequests, qcDesc, rq("OEDET"), rq("DESC"));
    for (const int c : {qcType, qcQty, qcTicked})
        ui::setColumnTextWidth(*dbgRequests, c, 0);
    ui::widenToColumns(*dbgRequests);
    dbgRequests->verticalHeader()->hide();
    dbgRequests->setContextMenuPolicy(Qt::CustomContextMenu);
    // Sends the table's key presses through eventFilter, where the space bar toggles a tick.
    dbgRequests->installEventFilter(this);
    root->addWidget(dbgRequests, 1);

    auto *info = new QGroupBox(this);
    auto *il = new QGridLayout(info);
    // Each info column takes two grid columns, caption and value: col 1 puts the caption in grid
    // column 2 and the value in 3. The label pointer is passed by reference, so the member itself
    // is set.
    auto addInfo = [&](int row, int col, const QString &caption, QLabel *&value, const char *name) {
        il->addWidget(new QLabel(caption, info), row, col * 2);
        value = new QLabel(info);
        value->setObjectName(QLatin1String(name));
        il->addWidget(value, row, col * 2 + 1);
    };
    addInfo(0, 0, rq("Vendor :"), lblVendor, "lblVendor");
    addInfo(1, 0, rq("Customer :"), lblCustomer, "lblCustomer");
    addInfo(2, 0, rq("Job # :"), lblJob, "lblJob");
    addInfo(3, 0, rq("Document :"), lblDoc, "lblDoc");
    addInfo(0, 1, rq("Unit Of Order :"), lblUnitOrder, "lblUnitOrder");
    addInfo(1, 1, rq("Unit Of Sales :"), lblUnitSales, "lblUnitSales");
    addInfo(2, 1, rq("Factor :"), lblFactor, "lblFactor");
    addInfo(0, 2, rq("Cost / Unit :"), lblCostUnit, "lblCostUnit");
    addInfo(1, 2, rq("Cost :"), lblCost, "lblCost");
    addInfo(2, 2, rq("Selected :"), lblSelected, "lblSelected");
    root->addWidget(info);

    auto makeAction = [this](const QString &caption, const char *name) { return AddFormAction(this, caption, name); };
    actOK = makeAction(LoadZarnResString(2000), "actOK");
    actOrder = makeAction(LoadZarnResString(2108), "actOrder");
    actClear = makeAction(LoadZarnResString(2033), "actClear");
    actFind = makeAction(LoadZarnResString(2007), "actFind");
    actAll = makeAction(LoadZarnResString(140), "actAll");
    actNone = makeAction(rq("None"), "actNone");
    actAssignStock = makeAction(rq("Assign Stock"), "actAssignStock");
    pmRequests = new QMenu(this);
    pmRequests->addAction(actAll);
    pmRequests->addAction(actNone);
    connect(dbgRequests, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { pmRequests->popup(dbgRequests->viewport()->mapToGlobal(p)); });

    auto *buttons = new QHBoxLayout;
    auto button = [&](QAction *a, const char *name) { return AddActionButton(this, buttons, a, name); };
    bbnAssignStock = button(actAssignStock, "bbnAssignStock");
    buttons->addStretch(1);
    bbnOrder = button(actOrder, "bbnOrder");
    bbnClear = button(actClear, "bbnClear");
    bbnOK = button(actOK, "bbnOK");
    bbnHelp = new QPushButton(LoadZarnResString(2003), this);
    bbnHelp->setObjectName(rq("bbnHelp"));
    buttons->addWidget(bbnHelp);
    root->addLayout(buttons);
    connect(bbnFind, &QPushButton::clicked, actFind, &QAction::trigger);
    // This button is wired to its action by hand, so its enabled state has to be copied whenever
    // the action changes.
    connect(actFind, &QAction::changed, bbnFind, [this] { bbnFind->setEnabled(actFind->isEnabled()); });

    connect(actOK, &QAction::triggered, this, &QWidget::close);
    // Ordering, clearing and assigning can throw, and Qt does not support exceptions leaving a
    // slot, so these three go through runGuarded. LoadRequests needs no such wrapper for a failed
    // read, as it reports that itself.
    connect(actOrder, &QAction::triggered, this, [this] { ui::runGuarded([this] { actOrderExecute(); }); });
    connect(actClear, &QAction::triggered, this, [this] { ui::runGuarded([this] { actClearExecute(); }); });
    connect(actFind, &QAction::triggered, this, [this] { LoadRequests(); });
    connect(actAll, &QAction::triggered, this, [this] { actAllExecute(); });
    connect(actNone, &QAction::triggered, this, [this] { actNoneExecute(); });
    connect(actAssignStock, &QAction::triggered, this, [this] { ui::runGuarded([this] { actAssignStockExecute(); }); });
    connect(dbgRequests, &QTableWidget::cellDoubleClicked, this, [this] { ToggleCurrent(); });
    connect(dbgRequests, &QTableWidget::currentCellChanged, this, [this] {
        showInfo();
        RefreshCommands();
    });
    // Connected after the combo box was filled; otherwise adding its first entry would already
    // start a load.
    connect(cmbClass, &QComboBox::currentIndexChanged, this, [this] { LoadRequests(); });
    connect(rgOrder, &QButtonGroup::idClicked, this, [this] { LoadRequests(); });
    connect(ckbDescending, &QCheckBox::toggled, this, [this] { LoadRequests(); });
    // Text typed for one kind of search makes no sense for another: a vendor name would be refused
    // as a date. Clearing it also reloads through textChanged if there was any text.
    connect(rgFindBy, &QButtonGroup::idClicked, this, [this] { edFind->clear(); });
    // Emptying the field brings back the unsearched list at once. Other typing only updates the
    // commands, and the search waits for Find or Enter.
    connect(edFind, &QLineEdit::textChanged, this, [this](const QString &t) {
        if (t.trimmed().isEmpty())
            LoadRequests();
        RefreshCommands();
    });
    // Triggering a disabled action does nothing, so Enter in an empty field has no effect.
    connect(edFind, &QLineEdit::returnPressed, actFind, &QAction::trigger);
    resize(900, 560);
    LoadRequests();
}

TRequestFilter TfrmProcessRequests::filter() const
{
    TRequestFilter f;
    f.findBy = rgFindBy->checkedId();
    f.find = edFind->text();
    // Reads the code stored with the entry, not the description shown to the user.
    f.classCode = cmbClass->currentData().toString();
    f.orderBy = rgOrder->checkedId();
    f.descending = ckbDescending->isChecked();
    return f;
}

bool TfrmProcessRequests::LoadRequests()
{
    try {
        // The qualifier is needed because the member function hides the free one of the same name.
        // rows_ is assigned only after a complete read, so on failure the list and the table stay
        // as they were.
        rows_ = ip::LoadRequests(*BulkSys().MainCon(), filter());
    } catch (const std::exception &e) {
        ui::showError(e);
        return false;
    }
    showRows();
    return true;
}

// Fills the table anew from rows_ and ticked_, and is called after a change to either of them.
void TfrmProcessRequests::showRows()
{
    const QString qtyFmt = BulkSys().GetQtyDisplayFormat();
    // Keeps currentCellChanged quiet while rows are half filled. Its handler is therefore skipped,
    // which is why showInfo and RefreshCommands are called at the end.
    const QSignalBlocker block(dbgRequests);
    dbgRequests->setRowCount(int(rows_.size()));
    for (int r = 0; r < rows_.size(); ++r) {
        const TRequestRow &q = rows_[r];
        const bool ticked = ticked_.contains(q.Key());
        const QString cells[qcCount] = {q.vendCompany,
                                       q.poDate.isValid() ? QLocale().toString(q.poDate, QLocale::ShortFormat) : QString(),
                                       q.custCompany,
                                       q.item.trimmed(),
                                       q.itemType < 0 ? QString() : GetItemTypeName(q.itemType),
                                       q.classCode,
                                       q.desc,
                                       db::formatValue(db::FieldType::Double, QVariant(q.qtyShip / DivideOK(q.factor)), qtyFmt),
                                       ticked ? rq("Yes") : rq("No")};
        for (int c = 0; c < qcCount; ++c) {
            auto *it = new QTableWidgetItem(cells[c]);
            if (c == qcTicked)
                it->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
            if (c == qcQty)
                it->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            // The table takes ownership of the item and deletes the one it replaces.
            dbgRequests->setItem(r, c, it);
        }
    }
    // A code of capitals, or a type's name, may need more than its stored room.
    for (const int c : {qcItem, qcType, qcQty, qcTicked})
        ui::growColumnToContents(*dbgRequests, c);
    ui::widenToColumns(*dbgRequests);
    // Makes the first row current if none is, so the info labels and Assign Stock have a row to
    // work on.
    if (!rows_.isEmpty() && dbgRequests->currentRow() < 0)
        dbgRequests->setCurrentCell(0, qcVend);
    showInfo();
    RefreshCommands();
}

// Points into rows_, so the result is good only until the next load replaces the list. Null means
// that no listed row is current.
const TRequestRow *TfrmProcessRequests::current() const
{
    const int r = dbgRequests->currentRow();
    return r >= 0 && r < rows_.size() ? &rows_[r] : nullptr;
}

void TfrmProcessRequests::showInfo()
{
    // Counts all ticks, including those on rows the present filter does not list.
    lblSelected->setText(QString::number(ticked_.size()));
    const TRequestRow *r = current();
    if (!r) {
        for (QLabel *l : {lblVendor, lblCustomer, lblJob, lblDoc, lblUnitOrder, lblUnitSales, lblCostUnit, lblCost, lblFactor})
            l->clear();
        return;
    }
    const QString priceFmt = BulkSys().GetPriceDisplayFormat();
    const double f = DivideOK(r->factor);
    // Cost is held per sales unit and scaled to the order unit. With f at 12, a cost of 0.50 and
    // 24 units, the cost per unit shows 6.00 and the total 6.00 times 2, or 12.00.
    const Money costs = r->cost.multipliedBy(f);
    lblVendor->setText(r->vendor.trimmed() + rq(" - ") + r->vendCompany);
    lblCustomer->setText(r->customer.trimmed() + rq(" - ") + r->custCompany);
    lblJob->setText(r->jobNo.trimmed());
    lblDoc->setText(GetDocName(r->type) + rq(" # : ") + r->number.trimmed());
    lblUnitOrder->setText(r->uofmOrders);
    lblUnitSales->setText(r->uofmSales);
    lblFactor->setText(QString::number(r->factor));
    lblCostUnit->setText(db::formatValue(db::FieldType::Money, QVariant::fromValue(costs), priceFmt));
    lblCost->setText(
        db::formatValue(db::FieldType::Money, QVariant::fromValue(costs.multipliedBy(r->qtyShip / f)), priceFmt));
}

// Order, Clear and None depend on the ticks, All on the listed rows and Assign Stock on the
// current row, so this has to run after a change to any of these or to the search text.
void TfrmProcessRequests::RefreshCommands()
{
    const TRequestRow *r = current();
    actOrder->setEnabled(!ticked_.isEmpty());
    actClear->setEnabled(!ticked_.isEmpty());
    actNone->setEnabled(!ticked_.isEmpty());
    actAll->setEnabled(!rows_.isEmpty());
    actFind->setEnabled(!edFind->text().trimmed().isEmpty());
    actAssignStock->setEnabled(r && GetItemType(r->itemType) == itProduct);
}

bool TfrmProcessRequests::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == dbgRequests && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Space) {
        ToggleCurrent();
        // Returning true consumes the key, so the table does not also act on it.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void TfrmProcessRequests::ToggleCurrent()
{
    const TRequestRow *r = current();
    if (!r)
        return;
    const QString key = r->Key();
    // removeOne returns false when the key was not there, and only then is it added, so a key
    // stands in the list at most once.
    if (!ticked_.removeOne(key))
        ticked_ << key;
    // The row is noted before the table is refilled and made current again afterwards.
    const int row = dbgRequests->currentRow();
    showRows();
    dbgRequests->setCurrentCell(row, qcVend);
}

// Adds the listed rows to the ticks already there, so ticks set under another filter are kept. The
// test prevents duplicates, which would spoil the count.
void TfrmProcessRequests::actAllExecute()
{
    for (const TRequestRow &r : rows_)
        if (!ticked_.contains(r.Key()))
            ticked_ << r.Key();
    showRows();
}

void TfrmProcessRequests::actNoneExecute()
{
    // Drops every tick, also those on rows not listed at present.
    ticked_.clear();
    showRows();
}

void TfrmProcessRequests::actClearExecute()
{
    if (ticked_.isEmpty())
        return;
    if (ui::showMessage(ui::MessageKind::Warning, 14166, FormatZarnMessage(14166, {}, {int(ticked_.size())}),
                        ui::Button::Yes | ui::Button::No)
        != ui::Button::Yes)
        return;
    PleaseWait(LoadZarnResString(14167));
    try {
        ClearRequests(*BulkSys().MainCon(), ticked_);
    } catch (...) {
        // The wait notice is closed before the reload, which may show an error of its own. The
        // ticks are kept so the user can try again, and the exception goes on to runGuarded.
        PleaseWaitEnd();
        LoadRequests();
        throw;
    }
    PleaseWaitEnd();
    ticked_.clear();
    LoadRequests();
}

void TfrmProcessRequests::actOrderExecute()
{
    if (ticked_.isEmpty())
        return;
    if (ui::showMessage(ui::MessageKind::Warning, 14168, FormatZarnMessage(14168, {}, {int(ticked_.size())}),
                        ui::Button::Yes | ui::Button::No)
        != ui::Button::Yes)
        return;
    TPODispatch d;
    // Backing out here leaves ticks and list untouched.
    if (!ask_.dispatch(d))
        return;
    TdmMakePOs dm(BulkSys(), ticked_, d, CurrentModuleUser().userName);
    // The run puts its questions through the same callbacks as this window, so they are handed
    // over before Run.
    dm.Ask().extras = ask_.extras;
    dm.Ask().number = ask_.number;
    dm.beforeExecute = beforeOrderExecute;
    QStringList made;
    dm.Run(made);
    // Reached only if Run did not throw; after a failure the ticks are still there. The list is
    // reloaded before the new orders are shown.
    ticked_.clear();
    LoadRequests();
    ShowNewPOs(made);
}

void TfrmProcessRequests::actAssignStockExecute()
{
    const TRequestRow *r = current();
    if (!r || GetItemType(r->itemType) != itProduct)
        return;
    // A copy, because the pointer leads into rows_, which a reload replaces, and the request is
    // still needed after the picker returns.
    const TRequestRow request = *r;
    QString piece;
    int loc = 0;
    // A cancelled picker or a blank piece ends the command before anything is written.
    if (!pickPiece(request.item, piece, loc) || piece.trimmed().isEmpty())
        return;
    AssignStockToRequest(BulkSys(), request, piece, loc, beforeAssignUnit);
    // The line is no longer a request, so its tick must go too, or a later Order or Clear would
    // still include its key.
    ticked_.removeOne(request.Key());
    LoadRequests();
}

void ShowProcessRequests()
{
    // The window is made by the function passed here and handed to ShowOneChild; no pointer to it
    // is kept on this side.
    ShowOneChild(QStringLiteral("ProcessRequests"), [] { return new TfrmProcessRequests; });
}

} // namespace zarn::ip

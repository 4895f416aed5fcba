// Ledger writes: deletes stock activity older than the date the user gives
// (ItemAct); a purge, not a posting.
#include "zarn/ip/ItemMaintenance.h"

#include "StockForms.h"

#include "zarn/base/KvoUtil.h"
#include "zarn/base/ModuleShell.h"
#include "zarn/base/SmallDialogs.h"
#include "zarn/base/TblSys.h"
#include "zarn/common/ItemTypes.h"
#include "zarn/common/Messages.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/DataSet.h"
#include "zarn/db/LikePattern.h"
#include "zarn/db/Query.h"
#include "zarn/db/Transaction.h"
#include "zarn/ui/DataControls.h"
#include "zarn/ui/GridColumns.h"
#include "zarn/ui/Prompt.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTableWidget>
#include <QVBoxLayout>

namespace zarn::ip {

namespace {

// Reads its bytes as Latin-1, so a literal passed here must hold no UTF-8 sequences; each byte
// would turn into a character of its own.
QString rm(const char *s)
{
    return QString::fromLatin1(s);
}

// The please-wait box for the length of a run, closed on failure too.
auto purgeWait(int message)
{
    // The caller must hold the returned guard in a named variable. A discarded result would end
    // the box at once, before the work starts.
    PleaseWait(LoadZarnResString(message));
    return qScopeGuard([] { PleaseWaitEnd(); });
}

} // namespace

// Recomputes the totals of roll stock items in ITEM from their location rows in ItemDet. Items of
// other types are neither reset nor summed, but the check for orphans looks at every location row,
// so one stray row of another kind also stops the run.
void RebuildItemTotals(TdmSys &sys)
{
    db::Connection &con = *sys.MainCon();
    // A location row without its item stops the run before anything changed.
    const QVariantList orphan =
        con.row(rm("SELECT D.Item, L.FullName FROM ItemDet D LEFT JOIN ITEM I ON I.ITEM = D.Item "
                   "LEFT JOIN ItemLocations L ON L.ID = D.ItemLoc WHERE I.ITEM IS NULL ORDER BY D.Item, D.ItemLoc"));
    // Names the first orphan by item code and location name. The name comes through a LEFT JOIN,
    // so it is empty when the location is unknown too.
    if (!orphan.isEmpty())
        throw EZarnException(6353, {}, {orphan.value(0).toString().trimmed(), orphan.value(1).toString().trimmed()});
    // Reset and sums of every roll in one unit: totals are never left
    // reset, nor summed onto old totals. The location rows are grouped by
    // item in one pass and each roll set from its group, rather than summed
    // again per roll and total.
    const char *const sums[] = {"ONHAND:Onhand",     "PHYSICAL:Physical",   "INQTY:InQty",         "OUTQTY:OutQty",
                                "ADJQTY:AdjQty",     "MTD_ISSUE:MTD_Issue", "MTD_RCPTS:MTD_Rcpts", "MTD_ADJ:MTD_Adj",
                                "YTD_ISSUE:YTD_Issue", "YTD_RCPTS:YTD_Rcpts", "YTD_ADJ:YTD_Adj"};
    // Dates take the newest location's value instead of a sum, and reset to NULL since zero is no
    // date.
    const char *const latest[] = {"INDATE:InDate", "OUTDATE:OutDate", "ADJDATE:AdjDate"};
    // The three lists grow together, one entry per total: the reset, the copy from the group, and
    // the aggregate. Each pair reads ITEM column, then ItemDet column, and the aggregate is named
    // after the ITEM column so that the copy finds it. "INQTY:InQty" gives "INQTY = 0", "INQTY =
    // S.INQTY" and "COALESCE(SUM(D.InQty), 0) INQTY". A further total needs just one more pair.
    QStringList sets, resets, grouped;
    for (const char *s : sums) {
        const QStringList p = QString::fromLatin1(s).split(QLatin1Char(':'));
        resets << p[0] + rm(" = 0");
        sets << rm("%1 = S.%1").arg(p[0]);
        // SUM over nothing but NULLs is NULL; COALESCE turns that into 0, so a sum never writes
        // NULL into ITEM.
        grouped << rm("COALESCE(SUM(D.%2), 0) %1").arg(p[0], p[1]);
    }
    for (const char *s : latest) {
        const QStringList p = QString::fromLatin1(s).split(QLatin1Char(':'));
        resets << p[0] + rm(" = NULL");
        sets << rm("%1 = S.%1").arg(p[0]);
        // MAX passes over NULLs and gives NULL when no location has a date, which matches the
        // reset value.
        grouped << rm("MAX(D.%2) %1").arg(p[0], p[1]);
    }
    const db::Params roll{{rm("T"), int(itRollStock)}};
    db::Transaction tx(con);
    // The reset is not made redundant by the second update: a roll without location rows has no
    // group to join, so it keeps the 0 and NULL set here instead of its old totals.
    con.execute(rm("UPDATE ITEM SET ") + resets.join(rm(", ")) + rm(" WHERE TYPE = :T"), roll);
    con.execute(rm("UPDATE ITEM SET ") + sets.join(rm(", ")) + rm(" FROM (SELECT D.Item, ") + grouped.join(rm(", "))
                    + rm(" FROM ItemDet D GROUP BY D.Item) S WHERE ITEM.ITEM = S.Item AND ITEM.TYPE = :T"),
                roll);
    tx.commit();
}

// Does nothing, and asks nothing, when the system does not run with several locations. An
// exception from the rebuild leaves through the guard, so the box closes before the caller sees
// it.
void ResyncItemFiles()
{
    TdmSys &sys = StockSys();
    if (!sys.MultiLoc())
        return;
    if (!ui::confirm(14139, LoadZarnResString(14139)))
        return;
    const auto wait = purgeWait(14140);
    RebuildItemTotals(sys);
}

// Deletes stock activity, and the orders with their detail rows, dated before the given day. The
// day itself is kept: with 1 March, a row of 28 February goes and one of 1 March stays. onlyClosed
// narrows the orders alone; activity goes by date whatever its order's state.
void PurgeDocuments(TdmSys &sys, const QDate &before, bool onlyClosed)
{
    db::Connection &con = *sys.MainCon();
    const db::Params at{{rm("D"), before}};
    // Picks the orders whose detail rows go. The last delete, on IP itself, repeats these
    // conditions, so a change to one must be made to the other, or details and headers would no
    // longer match.
    const QString orders = rm("SELECT NUMBER FROM IP WHERE \"DATE\" < :D AND APDOCKET = TRUE")
                           + (onlyClosed ? rm(" AND CLOSED = TRUE") : QString());
    db::Transaction tx(con);
    con.execute(rm("DELETE FROM ItemAct WHERE \"DATE\" < :D"), at);
    // Both detail tables go before IP because the subselect finds their orders there. With the
    // headers deleted first it would return no numbers, and the detail rows would stay behind.
    con.execute(rm("DELETE FROM IPDetExtra WHERE Number IN (") + orders + QLatin1Char(')'), at);
    con.execute(rm("DELETE FROM IPDet WHERE NUMBER IN (") + orders + QLatin1Char(')'), at);
    con.execute(rm("DELETE FROM IP WHERE \"DATE\" < :D AND APDOCKET = TRUE") + (onlyClosed ? rm(" AND CLOSED = TRUE") : QString()),
                at);
    tx.commit();
}

// Clears either the month or the year movement figures, for every item and every location row, as
// the updates have no WHERE. On hand and the other running quantities are left alone.
void ZeroMovementTotals(TdmSys &sys, bool yearToDate)
{
    db::Connection &con = *sys.MainCon();
    db::Transaction tx(con);
    // ITEM and ItemDet are cleared in the same unit because RebuildItemTotals sums the one from
    // the other. Were ItemDet left as it was, the next rebuild would bring a roll's old figures
    // back.
    if (yearToDate) {
        con.execute(rm("UPDATE ITEM SET YTD_ADJ = 0, YTD_ISSUE = 0, YTD_RCPTS = 0"));
        con.execute(rm("UPDATE ItemDet SET YTD_Adj = 0, YTD_Issue = 0, YTD_Rcpts = 0"));
    } else {
        con.execute(rm("UPDATE ITEM SET MTD_ADJ = 0, MTD_ISSUE = 0, MTD_RCPTS = 0"));
        con.execute(rm("UPDATE ItemDet SET MTD_Adj = 0, MTD_Issue = 0, MTD_Rcpts = 0"));
    }
    tx.commit();
}

TfrmPurgheTD::TfrmPurgheTD(TdmSys &sys, QObject *parent) : QObject(parent), sys_(sys)
{
    setObjectName(QStringLiteral("frmPurgheTD"));
}

// Gives false when the user declines and true after the figures are cleared; a failed update
// throws past the closing message instead. The flag picks the question, the wait text and the
// columns together, so the three cannot disagree.
bool TfrmPurgheTD::Run(bool yearToDate)
{
    const int question = yearToDate ? 14011 : 14009;
    if (ui::showMessage(ui::MessageKind::Warning, question, LoadZarnResString(question), ui::Button::Yes | ui::Button::No)
        != ui::Button::Yes)
        return false;
    {
        // The inner block ends the guard's life here, so that the wait box is gone before the
        // closing message appears.
        const auto wait = purgeWait(yearToDate ? 14012 : 14010);
        ZeroMovementTotals(sys_, yearToDate);
    }
    ui::showMessage(ui::MessageKind::Info, 5045, LoadZarnResString(5045));
    return true;
}

// The result of Run is dropped, so a caller cannot tell a refusal from a finished run.
void PurgeMTDFigures()
{
    TfrmPurgheTD(StockSys()).Run(false);
}

void PurgeYTDFigures()
{
    TfrmPurgheTD(StockSys()).Run(true);
}

// Purge document files.

TfrmPurgeDocumentFile::TfrmPurgeDocumentFile(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmPurgeDocumentFile"));
    setWindowTitle(QStringLiteral("Purge Document Files"));
    auto *root = new QVBoxLayout(this);
    auto *row = new QHBoxLayout;
    // Proposes a cut-off 90 days back. It is written in the short date format because actPick and
    // actOK read the text back with the same format.
    dbePurgeDate = new QLineEdit(QDate::currentDate().addDays(-90).toString(db::shortDateFormat()), this);
    dbePurgeDate->setObjectName(QStringLiteral("dbePurgeDate"));
    row->addWidget(ui::buddyLabel(QStringLiteral("Purge before :"), dbePurgeDate, this));
    row->addWidget(dbePurgeDate);
    root->addLayout(row);
    ckbOnlyClosed = new QCheckBox(QStringLiteral("Only Closed P.O.s"), this);
    ckbOnlyClosed->setObjectName(QStringLiteral("ckbOnlyClosed"));
    root->addWidget(ckbOnlyClosed);
    auto *buttons = new QHBoxLayout;
    bbnOK = StockButton(LoadZarnResString(2000), "bbnOK", this);
    bbnCancel = StockButton(QStringLiteral("&Cancel"), "bbnCancel", this);
    bbnPick = StockButton(LoadZarnResString(2002), "bbnPick", this);
    buttons->addStretch();
    for (QPushButton *b : {bbnOK, bbnCancel, bbnPick})
        buttons->addWidget(b);
    root->addLayout(buttons);
    // Picking and confirming can throw, so they go through runGuarded, which keeps the exception
    // out of Qt's signal delivery; cancelling needs no such cover.
    connect(bbnOK, &QPushButton::clicked, this, [this] { ui::runGuarded([this] { actOK(); }); });
    connect(bbnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(bbnPick, &QPushButton::clicked, this, [this] { ui::runGuarded([this] { actPick(); }); });
}

// Starts the calendar on the typed date, or on today when the text cannot be read. Closing it
// without a choice leaves the field as typed.
void TfrmPurgeDocumentFile::actPick()
{
    const auto date = ui::prompter().pickDate(QStringLiteral("Purge before"),
                                              db::readShortDate(dbePurgeDate->text()).value_or(QDate::currentDate()));
    if (date)
        dbePurgeDate->setText(date->toString(db::shortDateFormat()));
}

// Reads the date before asking, so the user never confirms a purge whose cut-off is unreadable. A
// bad date throws and a declined question returns false; in both cases nothing has been deleted
// and the dialog stays open.
bool TfrmPurgeDocumentFile::actOK()
{
    const auto date = db::readShortDate(dbePurgeDate->text().trimmed());
    if (!date)
        throw EZarnException(6023, {}, {db::shortDateFormat().toUpper()});
    if (!ui::confirm(14008, LoadZarnResString(14008)))
        return false;
    hide();
    {
        const auto wait = purgeWait(5177);
        // A failure shows its own message and leaves every row as it was.
        PurgeDocuments(StockSys(), *date, ckbOnlyClosed->isChecked());
    }
    ui::showMessage(ui::MessageKind::Info, 5045, LoadZarnResString(5045));
    accept();
    return true;
}

void ShowPurgeDocumentFiles()
{
    TfrmPurgeDocumentFile form(TModuleMainWindow::Current());
    ui::prompter().runModal(form);
}

// Item activity.

QString ActivityItemListSQL(int order, bool descending, const QString &find, QVariantMap &params)
{
    static const char *const sortColumns[] = {"UPPER(i.Item)", "UPPER(i.\"DESC\")", "UPPER(c.ClassDesc)"};
    // A combo box without a selection gives index -1, which becomes 0 here; the array is never
    // read out of range.
    order = qBound(0, order, 2);
    // A NULL in Discontd counts as not discontinued. The inner join drops items whose class has no
    // ItemClass row.
    QString sql = rm("SELECT i.Item, i.\"DESC\", i.OnHand, i.OnOrder, c.ClassDesc, %1 SORTFLD "
                     "FROM Item i INNER JOIN ItemClass c ON i.Class = c.Class "
                     "WHERE ((i.Discontd = FALSE) OR (i.Discontd IS NULL)) AND i.Type IN (%2)")
                      .arg(QLatin1String(sortColumns[order]), ITsToString(TItemTypes{itRollStock, itSample, itStockItem, itShortEnd}));
    // The column is wrapped in UPPER and the text is upper-cased, so case does not matter: " roll
    // " is trimmed and looked for as "ROLL". The text travels as a parameter and never becomes
    // part of the SQL.
    const QString text = find.trimmed();
    if (!text.isEmpty()) {
        sql += rm(" AND %1 LIKE :F").arg(QLatin1String(sortColumns[order]));
        params.insert(rm("F"), db::LikePattern::Contains(text.toUpper()));
    }
    sql += descending ? rm(" ORDER BY SORTFLD DESC") : rm(" ORDER BY SORTFLD");
    return sql;
}

TfrmDispAct::TfrmDispAct(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmDispAct"));
    setWindowTitle(QStringLiteral("Item Activity"));
    auto *root = new QVBoxLayout(this);
    const TFindRow find = StockFindRow({QStringLiteral("Item"), QStringLiteral("Desc"), QStringLiteral("Class")}, this,
                                       [this] { RebuildList(); });
    cbxOrder = find.order;
    cbxFindBy = find.findBy;
    ckbDescending = find.descending;
    edtFind = find.find;
    bbnFind = find.button;
    root->addLayout(find.layout);
    grdItems = new QTableWidget(0, 5, this);
    grdItems->setObjectName(QStringLiteral("grdItems"));
    grdItems->setAccessibleName(QStringLiteral("Items"));
    grdItems->setHorizontalHeaderLabels({QStringLiteral("Item"), QStringLiteral("Description"), QStringLiteral("On Hand"),
                                         QStringLiteral("On Order"), QStringLiteral("Class")});
    grdItems->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdItems->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdItems->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    ui::setColumnStored(*grdItems, 0, QStringLiteral("ITEM"), QStringLiteral("ITEM"));
    root->addWidget(grdItems, 1);
    lblStatus = new QLabel(this);
    lblStatus->setObjectName(QStringLiteral("lblStatus"));
    root->addWidget(lblStatus);
    // The location column exists only with several locations. ShowActivity fills cells by
    // counting, so its order and its multi-location test must match these headings.
    TdmSys &sys = StockSys();
    QStringList heads{QStringLiteral("Date"), QStringLiteral("Code")};
    if (sys.MultiLoc())
        heads << QStringLiteral("Loc.");
    heads << QStringLiteral("Description") << QStringLiteral("Quantity") << QStringLiteral("Cost") << QStringLiteral("User");
    grdActivity = new QTableWidget(0, int(heads.size()), this);
    grdActivity->setObjectName(QStringLiteral("grdActivity"));
    grdActivity->setAccessibleName(QStringLiteral("Activity"));
    grdActivity->setHorizontalHeaderLabels(heads);
    grdActivity->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Looked up by heading because its position shifts: 2 without the location column, 3 with it.
    grdActivity->horizontalHeader()->setSectionResizeMode(int(heads.indexOf(QStringLiteral("Description"))), QHeaderView::Stretch);
    root->addWidget(grdActivity, 1);
    auto *buttons = new QHBoxLayout;
    bbnOK = StockButton(LoadZarnResString(2000), "bbnOK", this);
    buttons->addStretch();
    buttons->addWidget(bbnOK);
    root->addLayout(buttons);
    connect(bbnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(grdItems, &QTableWidget::currentCellChanged, this, [this] { ui::runGuarded([this] { ShowActivity(); }); });
    resize(820, 560);
    // Comes last because it reads the find row and fills both grids and the status label, all of
    // which must exist by then.
    RebuildList();
}

// Refills the item grid from the find row, selects the first item and shows its activity.
void TfrmDispAct::RebuildList()
{
    TdmSys &sys = StockSys();
    QVariantMap params;
    db::Query q(sys.MainCon(), ActivityItemListSQL(cbxOrder->currentIndex(), ckbDescending->isChecked(), edtFind->text(), params));
    for (auto it = params.cbegin(); it != params.cend(); ++it)
        q.setParam(it.key(), it.value());
    q.setReadOnly(true);
    q.open();
    const QString qtyFmt = sys.GetQtyDisplayFormat();
    {
        // Without the block, filling the grid and setting the current cell would fire
        // currentCellChanged and query the activity while the list is still being built.
        // ShowActivity is called once below instead.
        const QSignalBlocker block(grdItems);
        grdItems->setRowCount(0);
        for (q.first(); !q.eof(); q.next()) {
            const int r = grdItems->rowCount();
            grdItems->insertRow(r);
            grdItems->setItem(r, 0, new QTableWidgetItem(q[rm("Item")].asString().trimmed()));
            // Keeps the code untrimmed beside the trimmed text shown, because ShowActivity uses it
            // as the key in its query.
            grdItems->item(r, 0)->setData(Qt::UserRole, q[rm("Item")].asString());
            grdItems->setItem(r, 1, new QTableWidgetItem(q[rm("DESC")].asString()));
            grdItems->setItem(r, 2, new QTableWidgetItem(db::formatValue(db::FieldType::Money, QVariant::fromValue(q[rm("OnHand")].asMoney()), qtyFmt)));
            grdItems->setItem(r, 3, new QTableWidgetItem(db::formatValue(db::FieldType::Money, QVariant::fromValue(q[rm("OnOrder")].asMoney()), qtyFmt)));
            grdItems->setItem(r, 4, new QTableWidgetItem(q[rm("ClassDesc")].asString()));
        }
        // A code of capitals may need more than its stored width's room.
        ui::growColumnToContents(*grdItems, 0);
        if (grdItems->rowCount() > 0)
            grdItems->setCurrentCell(0, 0);
    }
    // Also runs for an empty list, where it clears the status line and the previous item's
    // activity.
    ShowActivity();
}

// Empties the activity grid before anything else, so that no rows of the former item remain when
// there is no current row.
void TfrmDispAct::ShowActivity()
{
    const int r = grdItems->currentRow();
    grdActivity->setRowCount(0);
    if (r < 0 || !grdItems->item(r, 0)) {
        lblStatus->clear();
        return;
    }
    const QString item = grdItems->item(r, 0)->data(Qt::UserRole).toString();
    TdmSys &sys = StockSys();
    lblStatus->setText(QStringLiteral("On Hand : ") + grdItems->item(r, 2)->text() + QStringLiteral("    On Order : ")
                       + grdItems->item(r, 3)->text());
    // The LEFT JOINs keep activity whose location or user is no longer on file; those cells are
    // just empty.
    db::Query q(sys.MainCon(),
                rm("SELECT A.\"DATE\", A.TRANSCODE, L.ShortName, A.\"DESC\", A.QTY, A.Cost, N.DISPLAYNM FROM ItemAct A "
                   "LEFT JOIN ItemLocations L ON L.ID = A.ItemLoc LEFT JOIN NAMES N ON N.USERNAME = A.UserName "
                   "WHERE A.ITEM = :K ORDER BY A.\"DATE\""));
    q.setParam(rm("K"), item);
    q.setReadOnly(true);
    q.open();
    const QString qtyFmt = sys.GetQtyDisplayFormat(), priceFmt = sys.GetPriceDisplayFormat();
    const bool multiLoc = sys.MultiLoc();
    for (q.first(); !q.eof(); q.next()) {
        const int row = grdActivity->rowCount();
        grdActivity->insertRow(row);
        int c = 0;
        // Each call moves c one column on, so skipping the location leaves no hole: the
        // description lands in column 2 or 3, in step with the headings.
        const auto put = [&](const QString &text) { grdActivity->setItem(row, c++, new QTableWidgetItem(text)); };
        put(q[rm("DATE")].asDate().toString(db::shortDateFormat()));
        put(q[rm("TRANSCODE")].asString());
        if (multiLoc)
            put(q[rm("ShortName")].asString());
        put(q[rm("DESC")].asString());
        put(db::formatValue(db::FieldType::Money, QVariant::fromValue(q[rm("QTY")].asMoney()), qtyFmt));
        put(db::formatValue(db::FieldType::Money, QVariant::fromValue(q[rm("Cost")].asMoney()), priceFmt));
        put(q[rm("DISPLAYNM")].asString());
    }
}

void ShowItemActivity()
{
    TfrmDispAct form(TModuleMainWindow::Current());
    ui::prompter().runModal(form);
}

} // namespace zarn::ip

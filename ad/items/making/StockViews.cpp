// An item's stock per location, its documents per location, the move of
// stock (and cost layers) between two locations, and its cost layers.

#include "zarn/ad/ItemConversions.h"

#include "MakingText.h"

#include "zarn/base/DocPick.h"
#include "zarn/base/SmallDialogs.h"
#include "zarn/base/StrUtil.h"
#include "zarn/base/TblSys.h"
#include "zarn/common/ItemTypes.h"
#include "zarn/common/Messages.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/Query.h"
#include "zarn/db/Transaction.h"
#include "zarn/picklists/LocationPresetKitPicks.h"
#include "zarn/ui/Prompt.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <cmath>

namespace zarn::ad {

namespace {

// Builds two dialogs over an item's stock. In the location dialog Refresh reads ItemDet into a
// grid, and the selected row drives the rest: SelectRow loads its movement figures, bin and
// documents, and saveBin writes an edited bin back. locs_ runs parallel to the grid's rows and
// binRow_ remembers which row the bin text belongs to, so saveBin has to run before SelectRow
// changes it. MoveStock shifts a quantity, and for stock items its ItemCost layers too, in one
// transaction on a cloned connection. The cost layer dialog only reads.
QTableWidget *grid(QWidget *parent, const QList<int> &titles, const QString &name)
{
    auto *g = new QTableWidget(0, int(titles.size()), parent);
    g->setObjectName(name);
    QStringList heads;
    for (int t : titles)
        heads << LoadZarnResString(t);
    g->setHorizontalHeaderLabels(heads);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->verticalHeader()->hide();
    g->horizontalHeader()->setStretchLastSection(true);
    return g;
}

// The table takes ownership of the new cell item and deletes the one it replaces, so calling this
// again for a cell, as saveBin does, leaks nothing.
void cell(QTableWidget *g, int row, int col, const QString &text, bool right = false)
{
    auto *it = new QTableWidgetItem(text);
    if (right)
        it->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    g->setItem(row, col, it);
}

// A null value comes out as "0.00", so a caller that wants a blank for null has to test for it
// first, as SelectRow does.
QString qty(const QVariant &v)
{
    return QString::number(moneyOf(v).toDouble(), 'f', 2);
}

QString day(const QVariant &v)
{
    const QDate d = v.toDate();
    return d.isValid() ? d.toString(db::shortDateFormat()) : QString();
}

// Rounds to hundredths with halves going away from zero, so 12.346 becomes 12.35. It keeps
// quantities in step with the ROUND(..., 2) of the SQL statements and drops the residue of
// floating point subtraction.
double round2(double v)
{
    return std::round(v * 100.0) / 100.0;
}

} // namespace

TfrmMutliLocDetails::TfrmMutliLocDetails(TdmSys &sys, const QString &item, QWidget *parent)
    : QDialog(parent), sys_(sys), item_(RightJustify(item.trimmed().toUpper(), 15))
{
    // An item that is missing or has no type is refused before any widget exists. The type is kept
    // because it decides whether the item has cost layers to show and to move.
    const QVariant type = sys.MainCon()->scalar(s("SELECT \"TYPE\" FROM ITEM WHERE ITEM = :I"), {{s("I"), item_}});
    if (!type.isValid() || type.isNull())
        throw EZarnException(6006, {139});
    type_ = type.toInt();
    setObjectName(s("frmMutliLocDetails"));
    setWindowTitle(s("Location Details for %1.").arg(item_.trimmed()));
    auto *outer = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    auto *gbRolls = new QGroupBox(s("Rolls"), this);
    auto *rl = new QVBoxLayout(gbRolls);
    grdRolls = grid(gbRolls, {3142, 3115, 3087}, s("grdRolls"));
    rl->addWidget(grdRolls);
    top->addWidget(gbRolls, 3);
    auto *right = new QVBoxLayout;
    auto *gbMove = new QGroupBox(s("Movement"), this);
    auto *ml = new QGridLayout(gbMove);
    const char *cols[] = {"Last :", "Date :", "MTD :", "YTD :"};
    // The order of these rows and columns has to match the column order of the query in SelectRow,
    // which fills the labels by position.
    const char *rows[] = {"Adjustment", "Issued", "Receipts"};
    for (int c = 0; c < 4; ++c)
        ml->addWidget(new QLabel(s(cols[c]), gbMove), 0, c + 1);
    for (int r = 0; r < 3; ++r) {
        ml->addWidget(new QLabel(s(rows[r]), gbMove), r + 1, 0);
        for (int c = 0; c < 4; ++c) {
            lblMovement[r][c] = new QLabel(gbMove);
            lblMovement[r][c]->setMinimumWidth(60);
            ml->addWidget(lblMovement[r][c], r + 1, c + 1);
        }
    }
    right->addWidget(gbMove);
    auto *gbDet = new QGroupBox(s("Details"), this);
    auto *dl = new QHBoxLayout(gbDet);
    dl->addWidget(new QLabel(s("Bin Location :"), gbDet));
    edBin = new QLineEdit(gbDet);
    edBin->setObjectName(s("edBin"));
    edBin->setMaxLength(15);
    dl->addWidget(edBin);
    right->addWidget(gbDet);
    top->addLayout(right, 3);
    outer->addLayout(top);
    auto *gbDocs = new QGroupBox(s("Order Entry Details"), this);
    auto *ol = new QVBoxLayout(gbDocs);
    grdDocs = grid(gbDocs, {3021, 3038, 3040, 3002, 3119, 3072, 3147, 3082, 3027}, s("grdDocs"));
    // The location's name and the salesperson take what room is left.
    grdRolls->horizontalHeader()->setStretchLastSection(false);
    grdRolls->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    grdRolls->setColumnWidth(1, 70);
    grdRolls->setColumnWidth(2, 70);
    grdDocs->horizontalHeader()->setStretchLastSection(false);
    for (int c = 0; c < grdDocs->columnCount(); ++c)
        grdDocs->horizontalHeader()->setSectionResizeMode(c, QHeaderView::ResizeToContents);
    grdDocs->horizontalHeader()->setSectionResizeMode(7, QHeaderView::Stretch);
    ol->addWidget(grdDocs);
    outer->addWidget(gbDocs);
    auto *buttons = new QHBoxLayout;
    btnAdd = new QPushButton(LoadZarnResString(2006), this);
    btnMove = new QPushButton(s("Move"), this);
    btnDetails = new QPushButton(LoadZarnResString(2129), this);
    btnOK = new QPushButton(LoadZarnResString(2000), this);
    buttons->addStretch();
    for (QPushButton *b : {btnAdd, btnMove, btnDetails, btnOK})
        buttons->addWidget(b);
    outer->addLayout(buttons);
    btnOK->setObjectName(s("btnOK"));
    btnAdd->setObjectName(s("btnAdd"));
    btnMove->setObjectName(s("btnMove"));
    btnDetails->setObjectName(s("btnDetails"));
    // The same test decides in MoveStock whether layers are moved, so the button appears just for
    // the types whose layers this dialog handles.
    btnDetails->setVisible(IsStockItem(type_));
    connect(btnOK, &QPushButton::clicked, this, [this] {
        saveBin();
        accept();
    });
    connect(edBin, &QLineEdit::editingFinished, this, [this] { ui::runGuarded([this] { saveBin(); }); });
    connect(btnAdd, &QPushButton::clicked, this, [this] { ui::runGuarded([this] { Add(); }); });
    connect(btnMove, &QPushButton::clicked, this, [this] { ui::runGuarded([this] { Move(); }); });
    connect(btnDetails, &QPushButton::clicked, this, [this] { ui::runGuarded([this] { Details(); }); });
    // The bin edit still holds the text of the row being left, so it is saved before SelectRow
    // loads the new one. In the other order the edit would be lost.
    connect(grdRolls, &QTableWidget::currentCellChanged, this, [this](int row) {
        saveBin();
        SelectRow(row);
    });
    resize(760, 520);
    Refresh();
}

TfrmMutliLocDetails::~TfrmMutliLocDetails() = default;

// Rebuilds the grid and locs_ together and keeps the user's location selected when it is still
// there. Otherwise the first row is selected, or none when the item has no locations.
void TfrmMutliLocDetails::Refresh()
{
    // Taken before the grid is emptied, since CurrentLoc looks up the current row in the old
    // locs_.
    const int keep = CurrentLoc();
    db::Query q(sys_.MainCon(), s("SELECT D.ItemLoc, L.FullName, D.BinLocation, D.Onhand FROM ItemDet D LEFT JOIN "
                                  "ItemLocations L ON D.ItemLoc = L.ID WHERE D.Item = :I ORDER BY D.ItemLoc"));
    q.setParam(s("I"), item_);
    q.open();
    // Clearing and filling the grid moves the current cell. Unblocked, those signals would run
    // saveBin and SelectRow against a half-filled locs_, so SelectRow is called by hand at the
    // end.
    const QSignalBlocker block(grdRolls);
    grdRolls->setRowCount(0);
    locs_.clear();
    for (; !q.eof(); q.next()) {
        const int r = grdRolls->rowCount();
        grdRolls->insertRow(r);
        locs_ << q[s("ItemLoc")].asInteger();
        cell(grdRolls, r, 0, q[s("FullName")].asString());
        cell(grdRolls, r, 1, q[s("BinLocation")].asString());
        cell(grdRolls, r, 2, qty(q[s("Onhand")].value()), true);
    }
    int row = locs_.indexOf(keep);
    if (row < 0 && !locs_.isEmpty())
        row = 0;
    grdRolls->setCurrentCell(row, 0);
    SelectRow(row);
}

// Gives the location id of the current row, or -1 when no row is selected. Callers test for a
// negative value.
int TfrmMutliLocDetails::CurrentLoc() const
{
    const int r = grdRolls->currentRow();
    return r >= 0 && r < locs_.size() ? locs_.at(r) : -1;
}

// Loads everything that depends on the row. A row outside locs_, such as -1 for an empty grid,
// clears the labels, the bin and the documents and disables the buttons that need a location.
void TfrmMutliLocDetails::SelectRow(int row)
{
    binRow_ = row;
    const bool has = row >= 0 && row < locs_.size();
    const int loc = has ? locs_.at(row) : -1;
    QVariantList r;
    // The results are read by position: 0 to 11 are the movement figures in three groups of four,
    // 12 is the stock on hand, 13 the bin and 14 the purchase order number.
    if (has)
        r = sys_.MainCon()->row(s("SELECT AdjQty, AdjDate, MTD_Adj, YTD_Adj, OutQty, OutDate, MTD_Issue, YTD_Issue, InQty, "
                                  "InDate, MTD_Rcpts, YTD_Rcpts, Onhand, BinLocation, PONumber FROM ItemDet "
                                  "WHERE Item = :I AND ItemLoc = :L"),
                                {{s("I"), item_}, {s("L"), loc}});
    for (int k = 0; k < 3; ++k)
        for (int c = 0; c < 4; ++c) {
            // Row k and column c map to position k * 4 + c, so the month's issues in row 1, column
            // 2 come from position 6. The size test covers a row that was deleted meanwhile and
            // leaves the labels blank.
            const QVariant v = r.size() > k * 4 + c ? r.at(k * 4 + c) : QVariant();
            QString text = c == 1 ? day(v) : (v.isNull() ? QString() : qty(v));
            // Only the last receipt names its purchase order, giving a text such as "5.00 on PO #
            // : 1234".
            if (k == 2 && c == 0 && r.size() > 14 && !r.at(14).toString().trimmed().isEmpty())
                text += s(" on PO # : ") + r.at(14).toString().trimmed();
            lblMovement[k][c]->setText(text);
        }
    edBin->setText(r.size() > 13 ? r.at(13).toString() : QString());
    edBin->setEnabled(has);
    // Marks the loaded text as unedited. saveBin goes by this flag, so merely walking through the
    // rows writes nothing.
    edBin->setModified(false);
    grdDocs->setRowCount(0);
    if (has) {
        db::Query d(sys_.MainCon(),
                    s("SELECT D.Number, D.QtyShip, D.QtyOrder, D.Extend, O.\"DATE\", O.ID, O.Posted, O.\"TYPE\", O.SalesMan, "
                      "C.Company FROM OEDet D INNER JOIN OE O ON D.Number = O.Number AND D.\"TYPE\" = O.\"TYPE\" "
                      "LEFT JOIN Cust C ON C.ID = O.ID WHERE D.Item = :Item AND D.ItemLoc = :ItemLoc ORDER BY O.\"DATE\""));
        d.setParam(s("Item"), item_);
        d.setParam(s("ItemLoc"), loc);
        d.open();
        for (; !d.eof(); d.next()) {
            const int n = grdDocs->rowCount();
            grdDocs->insertRow(n);
            const QString type = d[s("TYPE")].asString();
            // Documents of these three types show the shipped quantity, and other types show the
            // ordered one.
            const bool shipped = type == s("I") || type == s("O") || type == s("C");
            cell(grdDocs, n, 0, d[s("Number")].asString().trimmed());
            cell(grdDocs, n, 1, qty(d[shipped ? s("QtyShip") : s("QtyOrder")].value()), true);
            cell(grdDocs, n, 2, qty(d[s("Extend")].value()), true);
            cell(grdDocs, n, 3, day(d[s("DATE")].value()));
            cell(grdDocs, n, 4, d[s("ID")].asString());
            cell(grdDocs, n, 5, d[s("Posted")].asBoolean() ? QString(QChar(0x2714)) : QString());
            cell(grdDocs, n, 6, type);
            cell(grdDocs, n, 7, d[s("SalesMan")].asString());
            cell(grdDocs, n, 8, d[s("Company")].asString());
        }
    }
    const double onHand = has ? moneyOf(r.value(12)).toDouble() : 0;
    // A move needs stock to take and a second location of the same item to receive it.
    btnMove->setEnabled(has && onHand != 0 && locs_.size() > 1);
    btnDetails->setEnabled(has);
}

// May be called freely: it does nothing without a valid row or a typed change. It uses binRow_ and
// not the grid's current row, which has already changed when the selection moves.
void TfrmMutliLocDetails::saveBin()
{
    if (binRow_ < 0 || binRow_ >= locs_.size() || !edBin->isModified())
        return;
    sys_.MainCon()->execute(s("UPDATE ItemDet SET BinLocation = :B WHERE Item = :I AND ItemLoc = :L"),
                            {{s("B"), edBin->text()}, {s("I"), item_}, {s("L"), locs_.at(binRow_)}});
    edBin->setModified(false);
    if (binRow_ < grdRolls->rowCount())
        cell(grdRolls, binRow_, 1, edBin->text());
}

void TfrmMutliLocDetails::Add()
{
    if (!ui::confirm(-1, s("Are you sure you want to add a new Location for this Stock?")))
        return;
    int loc = 0;
    if (!picklists::CallPickLocation(sys_.MainCon(), loc, QString()) || loc == 0)
        return;
    // The insert is refused by the key when another program added it first.
    if (sys_.MainCon()->scalar(s("SELECT COUNT(*) FROM ItemDet WHERE Item = :I AND ItemLoc = :L"),
                               {{s("I"), item_}, {s("L"), loc}})
            .toInt() > 0)
        throw EZarnException(s("This location is already used by this Stock Item."));
    // The new location starts with zero stock, which makes it a possible target for Move.
    sys_.MainCon()->execute(s("INSERT INTO ItemDet (Item, ItemLoc, Onhand) VALUES (:I, :L, 0)"),
                            {{s("I"), item_}, {s("L"), loc}});
    Refresh();
}

void TfrmMutliLocDetails::Move()
{
    const int from = CurrentLoc();
    if (from < 0)
        return;
    QVariant target;
    // The choice is limited to other locations the item already has, because MoveStock updates the
    // target row and does not create it. The item number goes into the SQL as text, so its quotes
    // are doubled.
    if (!PickRecordExRes(sys_.MainCon(),
                         s("SELECT d.ItemLoc, l.ShortName, l.FullName, d.OnHand FROM ItemDet d INNER JOIN ItemLocations l "
                           "ON d.ItemLoc = l.ID WHERE d.Item = '%1' AND d.ItemLoc <> %2")
                             .arg(QString(item_).replace(QLatin1Char('\''), s("''")))
                             .arg(from),
                         LoadZarnResString(516), s("ItemLoc"), target, 1, {3119, 3131, 3007, 3087},
                         {s("l.ShortName"), s("l.FullName")}, {3131, 3007}, {3131, 3007}))
        return;
    bool isInt = false;
    const int to = target.toInt(&isInt);
    if (!isInt)
        return;
    // Read again because the figure in the grid may be old by the time a target has been picked.
    // The whole stock is then offered as the quantity.
    const QVariant held =
        sys_.MainCon()
            ->scalar(s("SELECT Onhand FROM ItemDet WHERE Item = :I AND ItemLoc = :L"), {{s("I"), item_}, {s("L"), from}})
            .toDouble();
    const double onHand = moneyOf(held).toDouble();
    double q = onHand;
    for (;;) {
        if (!InputFloat(s("Quantity to Move"), s("Quantity"), q, true, false))
            return;
        // Rounded before the comparison, so 10.004 against a stock of 10 counts as 10.00 and
        // passes. Too large a quantity shows the limit and asks again with the typed value still
        // there.
        q = round2(q);
        if (q <= onHand)
            break;
        ui::showError(EZarnException(6016, {}, {qty(onHand)}));
    }
    MoveStock(from, to, q);
    Refresh();
}

// Both locations and the cost layers change in one transaction, so an error at any step stops
// before the commit. It reaches the caller wrapped in a general message with the cause attached.
void TfrmMutliLocDetails::MoveStock(int fromLoc, int toLoc, double quantity)
{
    const db::ConnectionPtr trans = sys_.MainCon()->clone();
    const double q = round2(quantity);
    try {
        db::Transaction tx(*trans);
        // Guarded: another program may have taken the stock since it was read.
        if (trans->execute(s("UPDATE ItemDet SET OnHand = ROUND(OnHand - :Q, 2) WHERE Item = :I AND ItemLoc = :L AND "
                             "ROUND(COALESCE(OnHand, 0) - :Q, 2) >= 0"),
                           {{s("Q"), q}, {s("I"), item_}, {s("L"), fromLoc}}) != 1)
            throw EZarnException(s("Unable to remove Stock from old Location."));
        // Exactly one row has to change. If the target location has been deleted meanwhile, this
        // stops the move before the stock is lost.
        if (trans->execute(s("UPDATE ItemDet SET OnHand = ROUND(OnHand + :Q, 2) WHERE Item = :I AND ItemLoc = :L"),
                           {{s("Q"), q}, {s("I"), item_}, {s("L"), toLoc}}) != 1)
            throw EZarnException(s("Unable to add Stock to new Location."));
        if (IsStockItem(type_)) {
            // INVVALUE decides which layers move first: 0 takes the newest, 1 the oldest, and
            // other values set no order. The key settles ties between layers of the same date.
            const int order = sys_.Sys()[s("INVVALUE")].asInteger();
            db::Query layers(trans, s("SELECT [Key], [Date], Qty, UnitCost, UnitBuff FROM ItemCost WHERE Item = :Item "
                                      "AND ItemLoc = :ItemLoc") +
                                        (order == 0   ? s(" ORDER BY [Date] DESC, [Key]")
                                         : order == 1 ? s(" ORDER BY [Date], [Key]")
                                                      : QString()));
            layers.setParam(s("Item"), item_);
            layers.setParam(s("ItemLoc"), fromLoc);
            layers.open();
            struct Layer {
                qint64 key;
                QDate date;
                double qty;
                QVariant cost, buff;
            };
            // The layers are copied and the query closed before the loop begins to change and
            // delete the same rows.
            std::vector<Layer> src;
            for (; !layers.eof(); layers.next())
                src.push_back({layers[s("Key")].asLargeInt(), layers[s("Date")].asDate(), layers[s("Qty")].asFloat(),
                               layers[s("UnitCost")].value(), layers[s("UnitBuff")].value()});
            layers.close();
            double r = q;
            std::size_t i = 0;
            // Merges into a target layer with the same cost, buff and date, and inserts a new
            // layer otherwise. The original date goes along, so the moved stock keeps its place in
            // the date order.
            const auto addToTarget = [&](const Layer &l, double add) {
                const db::Params k{{s("Item"), item_}, {s("ItemLoc"), toLoc}, {s("UnitCost"), l.cost},
                                   {s("UnitBuff"), l.buff}, {s("Date"), l.date}};
                const QVariant key = trans->scalar(s("SELECT [Key] FROM ItemCost WHERE Item = :Item AND ItemLoc = :ItemLoc "
                                                     "AND UnitCost = :UnitCost AND UnitBuff = :UnitBuff AND [Date] = :Date"),
                                                   k);
                if (key.isValid() && !key.isNull())
                    trans->execute(s("UPDATE ItemCost SET Qty = ROUND(Qty + :Q, 2) WHERE [Key] = :K"),
                                   {{s("Q"), add}, {s("K"), key}});
                else
                    trans->execute(s("INSERT INTO ItemCost ([Date], Item, Qty, UnitCost, UnitBuff, ItemLoc) VALUES "
                                     "(:Date, :Item, :Q, :UnitCost, :UnitBuff, :ItemLoc)"),
                                   {{s("Date"), l.date}, {s("Item"), item_}, {s("Q"), add}, {s("UnitCost"), l.cost},
                                    {s("UnitBuff"), l.buff}, {s("ItemLoc"), toLoc}});
            };
            // Layers are used up until the quantity is covered. Moving 50 from layers of 30 and 40
            // moves the first whole and deletes it, leaving 20, then moves 20 of the second, which
            // keeps 20. Running out of layers throws, and the quantities changed above are not
            // committed either.
            while (r > 0.0001) {
                if (i >= src.size())
                    throw EZarnException(s("The cost layers hold less than the quantity."));
                const Layer &l = src[i];
                // Quantities are doubles, so equality is tested with a tolerance. A layer that
                // matches is deleted and not left behind with zero.
                if (std::fabs(l.qty - r) < 0.0001) {
                    addToTarget(l, r);
                    trans->execute(s("DELETE FROM ItemCost WHERE [Key] = :K"), {{s("K"), l.key}});
                    r = 0;
                } else if (l.qty > r) {
                    addToTarget(l, r);
                    trans->execute(s("UPDATE ItemCost SET Qty = ROUND(Qty - :Q, 2) WHERE [Key] = :K"),
                                   {{s("Q"), r}, {s("K"), l.key}});
                    r = 0;
                } else {
                    addToTarget(l, l.qty);
                    trans->execute(s("DELETE FROM ItemCost WHERE [Key] = :K"), {{s("K"), l.key}});
                    r = round2(r - l.qty);
                    ++i;
                }
            }
        }
        tx.commit();
    } catch (...) {
        throw EZarnException(s("Unable to move Stock."), std::current_exception());
    }
    // The writes went through the clone, so the main connection is told of the change separately,
    // after the commit.
    sys_.MainCon()->noteChange();
}

void TfrmMutliLocDetails::Details()
{
    const int loc = CurrentLoc();
    if (loc >= 0)
        ShowItemCostLayers(sys_, item_, loc);
}

TfrmItemStockDetails::TfrmItemStockDetails(TdmSys &sys, const QString &item, int itemLoc, QWidget *parent)
    : QDialog(parent)
{
    const QString code = RightJustify(item.trimmed().toUpper(), 15);
    setObjectName(s("frmItemStockDetails"));
    setWindowTitle(s("Details for : %1").arg(code.trimmed()));
    auto *outer = new QVBoxLayout(this);
    auto *gb = new QGroupBox(this);
    auto *gl = new QVBoxLayout(gb);
    grdLayers = grid(gb, {3002, 3087, 3234, 3233}, s("grdLayers"));
    gl->addWidget(grdLayers);
    outer->addWidget(gb);
    btnOK = new QPushButton(LoadZarnResString(2000), this);
    btnOK->setObjectName(s("btnOK"));
    auto *bl = new QHBoxLayout;
    bl->addStretch();
    bl->addWidget(btnOK);
    outer->addLayout(bl);
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    // Without multiple locations the layers are read for the item as a whole and itemLoc is
    // ignored, so callers may pass 0. The parameter is bound only when the SQL contains it.
    const bool perLoc = sys.MultiLoc();
    // Listed oldest first whatever INVVALUE says, so the order shown is not necessarily the order
    // in which MoveStock takes layers.
    db::Query q(sys.MainCon(), s("SELECT [Date], Qty, UnitCost, UnitBuff FROM ItemCost WHERE Item = :I") +
                                   (perLoc ? s(" AND ItemLoc = :L") : QString()) + s(" ORDER BY [Date], [Key]"));
    q.setParam(s("I"), code);
    if (perLoc)
        q.setParam(s("L"), itemLoc);
    q.open();
    for (; !q.eof(); q.next()) {
        const int r = grdLayers->rowCount();
        grdLayers->insertRow(r);
        cell(grdLayers, r, 0, day(q[s("Date")].value()));
        cell(grdLayers, r, 1, qty(q[s("Qty")].value()), true);
        cell(grdLayers, r, 2, qty(q[s("UnitCost")].value()), true);
        cell(grdLayers, r, 3, qty(q[s("UnitBuff")].value()), true);
    }
    if (grdLayers->rowCount() > 0)
        grdLayers->setCurrentCell(0, 0);
    resize(480, 300);
}

void ShowMultiLocDetails(TdmSys &sys, const QString &item)
{
    // Without multiple locations nothing is shown and no error raised, so a caller has to choose
    // ShowItemCostLayers itself in that case.
    if (!sys.MultiLoc())
        return;
    TfrmMutliLocDetails dlg(sys, item, ui::dialogOwner());
    ui::prompter().runModal(dlg);
}

void ShowItemCostLayers(TdmSys &sys, const QString &item, int itemLoc)
{
    TfrmItemStockDetails dlg(sys, item, itemLoc, ui::dialogOwner());
    ui::prompter().runModal(dlg);
}

} // namespace zarn::ad

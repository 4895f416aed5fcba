/*
 * Shows the stock items of one inventory product in a dialog, either to pick one or only to look.
 * The constructor checks the product, builds both tabs and opens their queries. The availability
 * tab is filled once, while the list is queried again whenever the search, the order or a check
 * box changes. The list query's current row is the selection that the getters return.
 * PickStockItemToAssign hands that row to the document editor through the hook set by
 * InstallNewInvStockPick, and ShowAvailableStock opens the same dialog without returning anything.
 */
#include "zarn/orders/AvailStock.h"
#include "zarn/db/LikePattern.h"
#include "zarn/orders/NewInv.h"

#include "zarn/base/TblSys.h"
#include "zarn/common/Format.h"
#include "zarn/common/ItemTypes.h"
#include "zarn/common/Messages.h"
#include "zarn/common/ZarnException.h"
#include "zarn/orders/ItemAvailability.h"
#include "zarn/picklists/PickListTypes.h"
#include "zarn/ui/DataControls.h"
#include "zarn/ui/DataSetModel.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <cmath>

namespace zarn::orders {

namespace {

// Both arrays are indexed by the position chosen in the radio groups, so their order must stay
// that of the choices list in the constructor: item, description, supply lot, local reference.
// Sorting on the upper-case value makes the order ignore case.
const char *const SortColumns[] = {"UPPER(I.Item)", "UPPER(I.[Desc])", "UPPER(I.SupplyLot)", "UPPER(I.LocalRefNo)"};
const char *const FindColumns[] = {"I.ITEM", "I.[DESC]", "I.SUPPLYLOT", "I.LOCALREFNO"};

// A field the result does not have is passed over, so the same calls serve results with and
// without a location column. An empty format leaves the field's own format in place.
void label(db::DataSet &ds, const char *field, const QString &text, const QString &format = {})
{
    if (db::Field *f = ds.findField(QLatin1String(field))) {
        f->displayLabel = text;
        if (!format.isEmpty())
            f->displayFormat = format;
    }
}

// The old parameters must go before the new text is set: the list query has a Find parameter in
// one run and may have none in the next.
void openQuery(db::Query &q, const QStringList &sql, const db::Params &params)
{
    q.close();
    q.clearParams();
    q.setSql(sql);
    for (auto it = params.begin(); it != params.end(); ++it)
        q.setParam(it.key(), it.value());
    q.open();
}

ui::DBGrid *grid(db::Query *q, const QString &caption, QWidget *parent)
{
    auto *g = new ui::DBGrid(q, caption, parent);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    return g;
}

db::ConnectionPtr mainCon()
{
    TdmSys *dm = dmSys();
    return dm ? dm->MainCon() : nullptr;
}

} // namespace

std::unique_ptr<TfrmAvailStock> TfrmAvailStock::CreateForPick(db::ConnectionPtr con, const QString &item)
{
    return std::unique_ptr<TfrmAvailStock>(new TfrmAvailStock(std::move(con), item, true));
}

// In view mode OK stays enabled even over an empty list and is the way to close, as Cancel is
// hidden.
std::unique_ptr<TfrmAvailStock> TfrmAvailStock::CreateForView(db::ConnectionPtr con, const QString &item)
{
    return std::unique_ptr<TfrmAvailStock>(new TfrmAvailStock(std::move(con), item, false));
}

// The settings are read through con_, not through the parameter, which has been moved from by
// then; con_ must therefore be declared before settings_ in the class. An unknown item or one that
// is no inventory product ends construction with an exception, so the caller never gets a dialog
// for it.
TfrmAvailStock::TfrmAvailStock(db::ConnectionPtr con, const QString &item, bool pick)
    : QDialog(nullptr), con_(std::move(con)), settings_(TOutputSettings::Read(*con_)), item_(item), pick_(pick)
{
    setObjectName(QStringLiteral("frmAvailStock"));
    setWindowTitle(pick ? QStringLiteral("Pick Stock Item to Assign") : QStringLiteral("View Available Stock"));
    resize(716, 451);

    // The product must exist and be an inventory product.
    db::Query product(con_, QStringLiteral("SELECT ITEM, TYPE, FACTOR, UOFMSALES, UOFMORDERS FROM ITEM WHERE ITEM = :Item"));
    product.setParam(QStringLiteral("Item"), item_);
    product.open();
    if (product.isEmpty())
        throw EZarnException(6006, {139});
    if (!IsInvProduct(product[QStringLiteral("TYPE")].asInteger()))
        throw EZarnException(6332, {139, 142});
    // From here on the item is the text stored in the table, which the later queries compare with.
    item_ = product[QStringLiteral("ITEM")].asString();
    // A missing factor counts as 1, so ordered quantities pass through unchanged instead of
    // turning into 0.
    factor_ = product[QStringLiteral("FACTOR")].isNull() ? 1.0 : product[QStringLiteral("FACTOR")].asFloat();
    uofmSales_ = product[QStringLiteral("UOFMSALES")].asString();
    uofmOrders_ = product[QStringLiteral("UOFMORDERS")].asString();

    qryList_ = new db::Query(con_, QString(), this);
    qryStock_ = new db::Query(con_, QString(), this);
    qryOnOrder_ = new db::Query(con_, QString(), this);
    qryReserved_ = new db::Query(con_, QString(), this);
    qryOnOrder_->addCalculatedField(QStringLiteral("CALCQTY"), db::FieldType::Double);
    qryOnOrder_->addCalculatedField(QStringLiteral("SALEQTY"), db::FieldType::Double);
    const double factor = factor_;
    // What is still to come, first in the ordering unit and then in the sales unit to two
    // decimals. With 10 ordered, 4 received and a factor of 1.333 that is 6 and, from 7.998, 8.00.
    // The factor is captured as a copy, so the handler does not depend on the dialog.
    qryOnOrder_->onCalcFields = [factor](db::DataSet &ds) {
        const double calc = ds[QStringLiteral("QTY")].asFloat() - ds[QStringLiteral("QTYREC")].asFloat();
        ds[QStringLiteral("CALCQTY")].setAsFloat(calc);
        ds[QStringLiteral("SALEQTY")].setAsFloat(std::round(calc * factor * 100.0) / 100.0);
    };

    auto *main = new QVBoxLayout(this);
    pcMain = new QTabWidget(this);
    main->addWidget(pcMain);

    auto *listPage = new QWidget(pcMain);
    pcMain->addTab(listPage, QStringLiteral("Available Stock"));
    auto *ll = new QHBoxLayout(listPage);
    dbgList = grid(qryList_, QStringLiteral("Stock Items"), listPage);
    ll->addWidget(dbgList, 3);
    auto *side = new QVBoxLayout;
    ll->addLayout(side, 1);
    auto *gbFind = new QGroupBox(LoadZarnResString(5033), listPage);
    auto *fl = new QVBoxLayout(gbFind);
    edFind = new QLineEdit(gbFind);
    edFind->setAccessibleName(LoadZarnResString(5033));
    bbnFind = new QPushButton(LoadZarnResString(2007), gbFind);
    bbnFind->setObjectName(QStringLiteral("bbnFind"));
    bbnFind->setEnabled(false);
    fl->addWidget(edFind);
    fl->addWidget(bbnFind);
    side->addWidget(gbFind);
    // The order here fixes the meaning of the indexes: 2, the initial choice of both groups, is
    // the supply lot.
    const QStringList choices{LoadZarnResString(3008), LoadZarnResString(3007), LoadZarnResString(3089), LoadZarnResString(3114)};
    rgFindBy = new picklists::TPickRadioGroup(listPage);
    rgFindBy->setTitle(LoadZarnResString(5034));
    rgFindBy->SetItems(choices);
    rgFindBy->SetItemIndex(2);
    rgOrderBy = new picklists::TPickRadioGroup(listPage);
    rgOrderBy->setTitle(LoadZarnResString(5035));
    rgOrderBy->SetItems(choices);
    rgOrderBy->SetItemIndex(2);
    ckbDesc = new QCheckBox(LoadZarnResString(5036), listPage);
    ckbZero = new QCheckBox(QStringLiteral("Zero Stock"), listPage);
    side->addWidget(rgFindBy);
    side->addWidget(rgOrderBy);
    side->addWidget(ckbDesc);
    side->addWidget(ckbZero);
    side->addStretch();

    auto *availPage = new QWidget(pcMain);
    pcMain->addTab(availPage, QStringLiteral("Availability"));
    auto *al = new QVBoxLayout(availPage);
    lblItem = new QLabel(item_.trimmed(), availPage);
    al->addWidget(lblItem);
    // Takes the label pointer by reference, so each call fills in the member that OpenAvailability
    // later writes its total to.
    const auto box = [&](db::Query *q, const QString &title, QLabel *&total, const QStringList &columns) {
        auto *gb = new QGroupBox(title, availPage);
        auto *l = new QVBoxLayout(gb);
        ui::DBGrid *g = grid(q, title, gb);
        g->dataSetModel()->setColumns(columns);
        l->addWidget(g);
        total = new QLabel(gb);
        l->addWidget(total);
        al->addWidget(gb);
    };
    QStringList stockColumns{QStringLiteral("Item"), QStringLiteral("OnHand"), QStringLiteral("SupplyLot"),
                             QStringLiteral("LocalRefNo"), QStringLiteral("ShortName"), QStringLiteral("BinLocation")};
    // Without multi-location stock there is no location column.
    if (!settings_.MultiLoc)
        stockColumns.removeAll(QStringLiteral("ShortName"));
    box(qryStock_, QStringLiteral("Stock"), lblStock, stockColumns);
    box(qryOnOrder_, QStringLiteral("On Order"), lblOnOrder,
        {QStringLiteral("TYPE"), QStringLiteral("NUMBER"), QStringLiteral("PONUMBER"), QStringLiteral("CALCQTY"),
         QStringLiteral("SALEQTY"), QStringLiteral("DATE"), QStringLiteral("PODATE")});
    box(qryReserved_, QStringLiteral("Reserved"), lblReserved,
        {QStringLiteral("NUMBER"), QStringLiteral("TYPE"), QStringLiteral("QTYSHIP"), QStringLiteral("SALESMAN"),
         QStringLiteral("SHIPTO1")});
    lblAvailable = new QLabel(availPage);
    al->addWidget(lblAvailable);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    bbnOK = new QPushButton(LoadZarnResString(2000), this);
    bbnOK->setObjectName(QStringLiteral("bbnOK"));
    bbnCancel = new QPushButton(LoadZarnResString(2001), this);
    bbnCancel->setObjectName(QStringLiteral("bbnCancel"));
    bbnHelp = new QPushButton(LoadZarnResString(2003), this);
    buttons->addWidget(bbnOK);
    buttons->addWidget(bbnCancel);
    buttons->addWidget(bbnHelp);
    main->addLayout(buttons);
    connect(bbnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(bbnCancel, &QPushButton::clicked, this, &QDialog::reject);
    bbnCancel->setVisible(pick_);
    // In pick mode OK starts disabled and is enabled by UpdateOK once the list has a row to pick.
    bbnOK->setEnabled(!pick_);

    // Emptying the box brings back the full list at once. Other typing only switches the Find
    // button, and the query waits for the button or Enter; blanks alone count as nothing to find.
    connect(edFind, &QLineEdit::textChanged, this, [this](const QString &text) {
        bbnFind->setEnabled(!text.trimmed().isEmpty());
        if (text.isEmpty())
            ui::runGuarded([this] { RefreshList(); });
    });
    connect(edFind, &QLineEdit::returnPressed, this, [this] {
        if (bbnFind->isEnabled())
            ui::runGuarded([this] { RefreshList(); });
    });
    connect(bbnFind, &QPushButton::clicked, this, [this] { ui::runGuarded([this] { RefreshList(); }); });
    // Clearing the text refreshes the list through textChanged. If the box is already empty no
    // signal comes and no query is run, which is right because the column searched makes no
    // difference then.
    connect(rgFindBy, &picklists::TPickRadioGroup::clicked, this, [this] { edFind->clear(); });
    connect(rgOrderBy, &picklists::TPickRadioGroup::clicked, this, [this] { ui::runGuarded([this] { RefreshList(); }); });
    for (QCheckBox *c : {ckbDesc, ckbZero})
        connect(c, &QCheckBox::clicked, this, [this] { ui::runGuarded([this] { RefreshList(); }); });
    // A double click acts as OK, so it is ignored while there is nothing to pick.
    connect(dbgList, &QAbstractItemView::doubleClicked, this, [this] {
        if (bbnOK->isEnabled())
            accept();
    });

    // Both need the finished widgets, since they write to the labels and read the radio groups and
    // check boxes. Unlike the handlers above they run outside runGuarded, so an error they let
    // through goes to whoever creates the dialog.
    OpenAvailability();
    RefreshList();
    edFind->setFocus();
}

TfrmAvailStock::~TfrmAvailStock() = default;

// Opens the three queries in turn. Each is walked once for its total and row count and then put
// back on its first row for the grid.
void TfrmAvailStock::OpenAvailability()
{
    const QString fmt = settings_.QtyFormat;
    // Stock: the same rows as the pickers' availability of a product.
    TAvailItem product;
    product.Item = item_;
    product.Type = itProduct;
    const TItemAvailability::TStatement stock = TItemAvailability::StockStatement(product, settings_.MultiLoc);
    openQuery(*qryStock_, stock.sql, stock.params);
    StockTotal = 0;
    int rows = 0;
    for (qryStock_->first(); !qryStock_->eof(); qryStock_->next(), ++rows)
        StockTotal += qryStock_->fieldByName(QStringLiteral("OnHand")).asFloat();
    qryStock_->first();
    label(*qryStock_, "Item", LoadZarnResString(3008));
    label(*qryStock_, "OnHand", LoadZarnResString(3087), fmt);
    label(*qryStock_, "SupplyLot", LoadZarnResString(3089));
    label(*qryStock_, "LocalRefNo", LoadZarnResString(3114));
    label(*qryStock_, "ShortName", LoadZarnResString(3131));
    label(*qryStock_, "BinLocation", LoadZarnResString(3115));
    lblStock->setText(ZarnFormat(LoadZarnResString(5086), {FormatQty(StockTotal, fmt), rows}));

    // The left join keeps purchase lines that no order line refers to, with an empty PODATE. An
    // empty PORECEIPT counts as no receipt, and a line of a receipt takes part only when its
    // QTYREC is not 0. Cancelled lines and cancelled purchases are left out.
    openQuery(*qryOnOrder_,
              {QStringLiteral("SELECT D.TYPE, I.PONUMBER, D.NUMBER, D.QTYREC, D.QTY, O.PODATE, I.[DATE]"),
               QStringLiteral("FROM (IPDET D LEFT JOIN OEDET O ON (D.NUMBER = O.PONUMBER AND D.ITEM = O.ITEM)) INNER JOIN IP I ON D.NUMBER = I.NUMBER"),
               QStringLiteral("WHERE D.ITEM = :Item"),
               QStringLiteral("AND (((I.PORECEIPT = FALSE) OR (I.PORECEIPT IS NULL)) OR ((I.PORECEIPT = TRUE) AND (D.QTYREC <> 0)))"),
               QStringLiteral("AND (D.Cancelled = FALSE)"), QStringLiteral("AND (I.Canceled = FALSE)"),
               QStringLiteral("ORDER BY O.PODATE, I.[DATE]")},
              {{QStringLiteral("Item"), item_}});
    OnOrderTotal = 0;
    rows = 0;
    // Adds the sales-unit quantity, not CALCQTY, so that the sum can be combined with the stock
    // and agrees with the rounded figures in the column.
    for (qryOnOrder_->first(); !qryOnOrder_->eof(); qryOnOrder_->next(), ++rows)
        OnOrderTotal += qryOnOrder_->fieldByName(QStringLiteral("SALEQTY")).asFloat();
    qryOnOrder_->first();
    label(*qryOnOrder_, "TYPE", LoadZarnResString(3111));
    label(*qryOnOrder_, "NUMBER", LoadZarnResString(3035));
    label(*qryOnOrder_, "PONUMBER", LoadZarnResString(3021));
    label(*qryOnOrder_, "CALCQTY", QStringLiteral("Qty (") + uofmOrders_.trimmed() + QLatin1Char(')'), QStringLiteral(",0.0000"));
    label(*qryOnOrder_, "SALEQTY", QStringLiteral("Qty (") + uofmSales_.trimmed() + QLatin1Char(')'), fmt);
    label(*qryOnOrder_, "DATE", LoadZarnResString(3112));
    label(*qryOnOrder_, "PODATE", LoadZarnResString(3113));
    lblOnOrder->setText(ZarnFormat(LoadZarnResString(5088), {FormatQty(OnOrderTotal, fmt), rows}));

    // Lines of types I, C and O on documents not yet posted hold stock back; other types do not.
    openQuery(*qryReserved_,
              {QStringLiteral("SELECT D.NUMBER, O.SHIPTO1, O.SALESMAN, D.QTYSHIP, D.TYPE"),
               QStringLiteral("FROM OEDET D INNER JOIN OE O ON D.TYPE = O.TYPE AND D.NUMBER = O.NUMBER"),
               QStringLiteral("WHERE D.ITEM = :Item"), QStringLiteral("AND ((D.TYPE = 'I') OR (D.TYPE='C') OR (D.TYPE = 'O'))"),
               QStringLiteral("AND NOT (O.POSTED = TRUE)"), QStringLiteral("ORDER BY O.SHIPTO1")},
              {{QStringLiteral("Item"), item_}});
    ReservedTotal = 0;
    rows = 0;
    for (qryReserved_->first(); !qryReserved_->eof(); qryReserved_->next(), ++rows)
        ReservedTotal += qryReserved_->fieldByName(QStringLiteral("QTYSHIP")).asFloat();
    qryReserved_->first();
    label(*qryReserved_, "NUMBER", LoadZarnResString(3021));
    label(*qryReserved_, "TYPE", LoadZarnResString(3070));
    label(*qryReserved_, "QTYSHIP", LoadZarnResString(3038), fmt);
    label(*qryReserved_, "SALESMAN", LoadZarnResString(3082));
    label(*qryReserved_, "SHIPTO1", LoadZarnResString(3083));
    lblReserved->setText(ZarnFormat(LoadZarnResString(5087), {FormatQty(ReservedTotal, fmt), rows}));
    // Stock of 20 with 8 on order and 5 reserved shows 23. The result may be negative when more is
    // reserved than is there and on its way.
    lblAvailable->setText(ZarnFormat(LoadZarnResString(5089), {FormatQty(StockTotal + OnOrderTotal - ReservedTotal, fmt)}));
}

// Builds the list query anew from the controls and runs it. With multi-location stock there is a
// row for each location of an item, with that location's quantity; otherwise there is one row for
// each item, with a constant 0 as its location, so the columns keep the same names.
void TfrmAvailStock::RefreshList()
{
    const bool multi = settings_.MultiLoc;
    // An index of -1, with nothing chosen, becomes 0 and cannot reach outside the array.
    const int order = qBound(0, rgOrderBy->ItemIndex(), 3);
    const QString select = multi ? QStringLiteral("SELECT I.Item, I.[Desc], D.OnHand, I.SupplyLot, I.LocalRefNo, D.ItemLoc, I.UOFMSales")
                                 : QStringLiteral("SELECT I.Item, I.[Desc], I.OnHand, I.SupplyLot, I.LocalRefNo, 0 ItemLoc, I.UOFMSales");
    const QString from = multi ? QStringLiteral("FROM Item I LEFT OUTER JOIN ItemDet D ON I.Item = D.Item") : QStringLiteral("FROM Item I");
    const QStringList where{QStringLiteral("WHERE I.Type = ") + ITToString(itRollStock), QStringLiteral("AND I.ParentItem = :Product")};
    // Ticking Zero Stock drops the condition altogether, so negative quantities appear too, and
    // with multi-location stock so do items without any ItemDet row, whose empty quantity would
    // fail the comparison.
    const QString onHand = ckbZero->isChecked() ? QString() : multi ? QStringLiteral("AND D.ONHAND > 0") : QStringLiteral("AND I.ONHAND > 0");
    db::Params params{{QStringLiteral("Product"), item_}};
    QStringList sql{select + QStringLiteral(", ") + QLatin1String(SortColumns[order]) + QStringLiteral(" SORTFLD"), from};
    sql << where;
    const QString text = edFind->text().trimmed().toUpper();
    if (!text.isEmpty()) {
        // The column name comes from the fixed array, while the typed text travels as a parameter.
        // The text was put in upper case above to match UPPER on the column.
        sql << QStringLiteral("AND UPPER(%1) LIKE :Find").arg(QLatin1String(FindColumns[qBound(0, rgFindBy->ItemIndex(), 3)]));
        params.insert(QStringLiteral("Find"), db::LikePattern::Contains(text));
    }
    if (!onHand.isEmpty())
        sql << onHand;
    sql << (ckbDesc->isChecked() ? QStringLiteral("ORDER BY SORTFLD DESC") : QStringLiteral("ORDER BY SORTFLD"));
    // If the full query fails, the list is opened again without the search and the sorting but
    // still with the stock condition, so the typed text has no effect on those rows. An error in
    // the second attempt leaves this method.
    try {
        openQuery(*qryList_, sql, params);
    } catch (const std::exception &) {
        QStringList plain{select, from};
        plain << where;
        if (!onHand.isEmpty())
            plain << onHand;
        openQuery(*qryList_, plain, {{QStringLiteral("Product"), item_}});
    }
    label(*qryList_, "Item", LoadZarnResString(3008));
    label(*qryList_, "Desc", LoadZarnResString(3007));
    label(*qryList_, "OnHand", LoadZarnResString(3087), settings_.QtyFormat);
    label(*qryList_, "UOFMSales", LoadZarnResString(3143));
    label(*qryList_, "SupplyLot", LoadZarnResString(3089));
    label(*qryList_, "LocalRefNo", LoadZarnResString(3114));
    dbgList->dataSetModel()->setColumns({QStringLiteral("Item"), QStringLiteral("Desc"), QStringLiteral("OnHand"),
                                         QStringLiteral("UOFMSales"), QStringLiteral("SupplyLot"), QStringLiteral("LocalRefNo")});
    dbgList->dataSetModel()->reload();
    // Section 1 is the description in the column list just set; a change to that order must be
    // followed here.
    dbgList->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    UpdateOK();
}

// Called after each refresh, as a search may leave no rows. In view mode the button is left alone.
void TfrmAvailStock::UpdateOK()
{
    if (pick_)
        bbnOK->setEnabled(qryList_->isActive() && !qryList_->isEmpty());
}

QString TfrmAvailStock::GetSelectedItem() const
{
    if (!qryList_->isActive() || qryList_->isEmpty())
        return {};
    return qryList_->fieldByName(QStringLiteral("Item")).asString();
}

// Returns 0 when stock is not kept by location, and also when there is no row.
int TfrmAvailStock::GetSelectedItemLoc() const
{
    if (!settings_.MultiLoc || !qryList_->isActive() || qryList_->isEmpty())
        return 0;
    return qryList_->fieldByName(QStringLiteral("ItemLoc")).asInteger();
}

// Takes an item, or an item and a location joined by @. The last @ divides them: "R1@3" is R1 at
// location 3, and "R1" matches its first row at any location. Case and outer blanks of the item
// are ignored. A match leaves the query on that row, where the getters read it; without one the
// query returns to the first row.
bool TfrmAvailStock::selectKey(const QString &key)
{
    const int at = key.lastIndexOf(QLatin1Char('@'));
    const QString roll = (at < 0 ? key : key.left(at)).trimmed().toUpper();
    const int loc = at < 0 ? -1 : key.mid(at + 1).trimmed().toInt();
    if (!qryList_->isActive())
        return false;
    for (qryList_->first(); !qryList_->eof(); qryList_->next())
        if (qryList_->fieldByName(QStringLiteral("Item")).asString().trimmed().toUpper() == roll &&
            (loc < 0 || qryList_->fieldByName(QStringLiteral("ItemLoc")).asInteger() == loc))
            return true;
    qryList_->first();
    return false;
}

// StockItem is emptied first, so it is blank whenever the answer is false; ItemLoc is written only
// after OK.
bool PickStockItemToAssign(const QString &Item, QString &StockItem, int &ItemLoc)
{
    StockItem.clear();
    if (Item.trimmed().isEmpty())
        return false;
    std::unique_ptr<TfrmAvailStock> form = TfrmAvailStock::CreateForPick(mainCon(), Item);
    if (ui::prompter().runModal(*form) != QDialog::Accepted)
        return false;
    StockItem = form->GetSelectedItem();
    ItemLoc = form->GetSelectedItemLoc();
    return true;
}

void InstallNewInvStockPick()
{
    NewInvPickers().stockItemToAssign = PickStockItemToAssign;
}

// A blank item opens nothing. An item the constructor refuses raises its exception to the caller,
// and how the dialog was closed is ignored.
void ShowAvailableStock(const QString &Item)
{
    if (Item.trimmed().isEmpty())
        return;
    std::unique_ptr<TfrmAvailStock> form = TfrmAvailStock::CreateForView(mainCon(), Item);
    ui::prompter().runModal(*form);
}

} // namespace zarn::orders

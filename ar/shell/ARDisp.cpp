/*
 * Shows one customer's receivables ledger in a dialog, with balances on the first tab and the
 * order behind an invoice on the second. Choosing a customer runs SelectCustomer, which fills in
 * the name and address and has loadLedger replace the query held in qryAR_. That query's current
 * row drives the rest: moving it refreshes the balances, and opening the second tab looks up the
 * order for it. The dialog opens either on a fixed customer, with the ID box and pick button
 * hidden, or on a customer the user can change. An ID that is not found lists the ledger of all
 * customers.
 */
#include "zarn/ar/ARDisp.h"

#include "zarn/base/ModuleShell.h"
#include "zarn/base/ModuleStart.h"
#include "zarn/base/StrUtil.h"
#include "zarn/base/TblSys.h"
#include "zarn/common/Messages.h"
#include "zarn/db/DataSet.h"
#include "zarn/db/Query.h"
#include "zarn/orders/NewInvItemPicture.h"
#include "zarn/picklists/CustomerVendorPicks.h"
#include "zarn/ui/DataControls.h"
#include "zarn/ui/DataSetModel.h"
#include "zarn/ui/Prompt.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace zarn::ar {

namespace {

// The two message numbers serve both as the prompt's number and as the key its text is loaded by;
// kOrderDocument is the argument filled into the second text.
constexpr int kNotAnInvoice = 10001;
constexpr int kNamedNotFound = 6006;
constexpr int kOrderDocument = 7;
// Equals the width of the ID columns. IDs are right-justified to this size before they are
// compared, so a shorter ID typed by the user matches its stored form.
constexpr int kCustomerIdSize = 6;

// Null while there is no system data module. SelectCustomer checks for that before it loads
// anything, and the later queries run only once a ledger has been loaded, so they use the result
// unchecked.
db::ConnectionPtr mainCon()
{
    TdmSys *dm = dmSys();
    return dm ? dm->MainCon() : nullptr;
}

// The object name is more than a label for tools: BalanceText finds a figure by comparing against
// it.
QLabel *amountLabel(QWidget *parent, const char *name)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setMinimumWidth(90);
    return label;
}

QTableWidgetItem *cell(const QString &text, Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter)
{
    auto *item = new QTableWidgetItem(text);
    item->setTextAlignment(align);
    return item;
}

// The ledger grid's date column is centred.
class CentredCells : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    // The base call has to come first, because it fills the option from the model, alignment
    // included, and would overwrite a value set before it.
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        option->displayAlignment = Qt::AlignCenter;
    }
};

} // namespace

// Signs are shown by brackets, and which sign gets them depends on the row's type. With a
// two-decimal format, 12.50 on an "IN" row gives 12.50 and -12.50 gives (12.50). On a credit type,
// 12.50 gives (12.50) and -12.50 gives (-12.50). The type must arrive trimmed, since it is
// compared exactly.
QString ARAmountText(const QString &type, db::Money amount, const QString &format)
{
    const db::Money zero;
    // A zero is left blank, so a row with nothing left in BAL shows an empty cell.
    if (amount == zero)
        return QString();
    // The amount is formatted without its sign, so that the format cannot add a minus of its own
    // to the brackets put on below.
    const QString shown = db::formatValue(db::FieldType::Money, QVariant::fromValue(amount < zero ? -amount : amount), format);
    const bool credit = type == QLatin1String("CR") || type == QLatin1String("PA") || type == QLatin1String("UN") ||
                        type == QLatin1String("PP");
    if (credit)
        return amount > zero ? QLatin1Char('(') + shown + QLatin1Char(')') : QStringLiteral("(-") + shown + QLatin1Char(')');
    return amount > zero ? shown : QLatin1Char('(') + shown + QLatin1Char(')');
}

// A blank customerId leaves fixedId_ empty, and that emptiness is the test used from here on for a
// dialog where the user may change customer. Any other value is right-justified once here and then
// used as the query key unchanged.
TfrmAccountDetail::TfrmAccountDetail(const QString &customerId, QWidget *parent)
    : QDialog(parent), fixedId_(customerId.trimmed().isEmpty() ? QString() : RightJustify(customerId.trimmed(), kCustomerIdSize))
{
    setObjectName(QStringLiteral("frmAccountDetail"));
    setWindowTitle(QStringLiteral("Account Detail"));
    resize(780, 440);
    // The format is read once and kept, so every amount in the dialog uses the same one. The
    // literal applies when there is no system data module.
    format_ = dmSys() ? dmSys()->GetPriceDisplayFormat() : QStringLiteral("#,##0.00");

    auto *outer = new QHBoxLayout(this);
    tnDetail = new QTabWidget(this);
    tnDetail->setObjectName(QStringLiteral("tnDetail"));
    outer->addWidget(tnDetail, 1);

    // "&A/R": the customer, the transactions and the balances.
    auto *arPage = new QWidget;
    arPage->setObjectName(QStringLiteral("pgAR"));
    auto *arLayout = new QVBoxLayout(arPage);
    auto *customerRow = new QHBoxLayout;
    edID = new QLineEdit(arPage);
    edID->setObjectName(QStringLiteral("edID"));
    edID->setMaxLength(kCustomerIdSize);
    edID->setAccessibleName(LoadZarnResString(27));
    edID->setMaximumWidth(80);
    auto *fixedLabel = new QLabel(fixedId_.trimmed(), arPage);
    fixedLabel->setObjectName(QStringLiteral("lblID"));
    lblCompany = new QLabel(arPage);
    lblCompany->setObjectName(QStringLiteral("lblCompany"));
    lblAddress = new QLabel(arPage);
    lblAddress->setObjectName(QStringLiteral("lblAddress"));
    customerRow->addWidget(edID);
    customerRow->addWidget(fixedLabel);
    customerRow->addWidget(lblCompany, 1);
    arLayout->addLayout(customerRow);
    arLayout->addWidget(lblAddress);
    auto *transactions = new QGroupBox(QStringLiteral("Transactions"), arPage);
    auto *tLayout = new QVBoxLayout(transactions);
    dbgDetail = new ui::DBGrid(QStringLiteral("Transactions"), transactions);
    dbgDetail->setObjectName(QStringLiteral("dbgDetail"));
    dbgDetail->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbgDetail->setSelectionMode(QAbstractItemView::SingleSelection);
    dbgDetail->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dbgDetail->verticalHeader()->hide();
    // Column 1 is DATE by its place in the titles list of loadLedger; reordering that list means
    // changing this number too.
    dbgDetail->setItemDelegateForColumn(1, new CentredCells(dbgDetail));
    tLayout->addWidget(dbgDetail);
    arLayout->addWidget(transactions, 1);
    auto *balances = new QGroupBox(QStringLiteral("Customer Balance"), arPage);
    // Two columns, so that the transactions keep the height.
    auto *bLayout = new QGridLayout(balances);
    lblBalance = amountLabel(balances, "lblBalance");
    lblFuture = amountLabel(balances, "lblFuture");
    lblCredit = amountLabel(balances, "lblCredit");
    lblWIP = amountLabel(balances, "lblWIP");
    lblOverall = amountLabel(balances, "lblOverall");
    const std::pair<const char *, QLabel *> figures[] = {{"Balance :", lblBalance},
                                                         {"Future :", lblFuture},
                                                         {"Credit :", lblCredit},
                                                         {"W.I.P. :", lblWIP},
                                                         {"Current Overall Balance :", lblOverall}};
    int at = 0;
    for (const auto &[caption, label] : figures) {
        // The first three figures go down the left pair of columns and the rest down the right
        // pair. Figure 2 lands in row 2, column 0, and figure 3 in row 0, column 2, each with its
        // amount one column further right.
        const int column = at < 3 ? 0 : 2, row = at < 3 ? at : at - 3;
        bLayout->addWidget(new QLabel(QLatin1String(caption), balances), row, column);
        bLayout->addWidget(label, row, column + 1);
        ++at;
    }
    arLayout->addWidget(balances);
    tnDetail->addTab(arPage, QStringLiteral("&A/R"));

    // "&Detail": the order document of an invoice.
    auto *detailPage = new QWidget;
    detailPage->setObjectName(QStringLiteral("pgDetail"));
    auto *dLayout = new QVBoxLayout(detailPage);
    auto *header = new QGroupBox(QStringLiteral("Order Header"), detailPage);
    auto *hLayout = new QFormLayout(header);
    lblSalesman = new QLabel(header);
    lblSalesman->setObjectName(QStringLiteral("lblSalesman"));
    lblPONumber = new QLabel(header);
    lblPONumber->setObjectName(QStringLiteral("lblPONumber"));
    lblSubTotal = amountLabel(header, "lblSubTotal");
    lblGST = amountLabel(header, "lblGST");
    lblOrderTotal = amountLabel(header, "lblOrderTotal");
    hLayout->addRow(QStringLiteral("Sales Person :"), lblSalesman);
    hLayout->addRow(QStringLiteral("P.O. # :"), lblPONumber);
    hLayout->addRow(QStringLiteral("SubTotal :"), lblSubTotal);
    hLayout->addRow(QStringLiteral("GST :"), lblGST);
    hLayout->addRow(QStringLiteral("Order Total :"), lblOrderTotal);
    dLayout->addWidget(header);
    auto *lines = new QGroupBox(QStringLiteral("Order Details"), detailPage);
    auto *lLayout = new QVBoxLayout(lines);
    // Item, its type picture, location (with several), description,
    // shipped, price, extended.
    multiLoc_ = dmSys() && dmSys()->MultiLoc();
    // The grid's column numbers are fixed: showOrder writes its cells by number, and the widths,
    // the stretch, the hidden column and the picture delegate below use the same ones.
    dbgOEDet = new QTableWidget(0, 7, lines);
    dbgOEDet->setObjectName(QStringLiteral("dbgOEDet"));
    dbgOEDet->setHorizontalHeaderLabels({LoadZarnResString(3008), QString(), LoadZarnResString(3131), LoadZarnResString(3007),
                                         LoadZarnResString(3071), LoadZarnResString(3086), LoadZarnResString(3040)});
    dbgOEDet->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dbgOEDet->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbgOEDet->verticalHeader()->hide();
    // The type picture is not stored in the cell. The delegate asks LinePicture for it by row, so
    // linePictures_ must stay in step with the grid's rows.
    dbgOEDet->setItemDelegateForColumn(1, new orders::TItemPictureDelegate(dbgOEDet, [this](int row) { return LinePicture(row); }));
    // Wide enough for this font's item codes and amounts; the description
    // takes what is left.
    for (const auto &[column, width] : {std::pair{0, 100}, {1, 22}, {2, 66}, {4, 80}, {5, 70}, {6, 75}})
        dbgOEDet->setColumnWidth(column, width);
    dbgOEDet->setWordWrap(false);
    dbgOEDet->horizontalHeader()->setSectionResizeMode(3, QHeaderView::Stretch);
    // The location column is hidden rather than left out, so the other columns keep their numbers
    // and showOrder can fill it either way.
    dbgOEDet->setColumnHidden(2, !multiLoc_);
    lLayout->addWidget(dbgOEDet);
    dLayout->addWidget(lines, 1);
    tnDetail->addTab(detailPage, QStringLiteral("&Detail"));

    auto *buttons = new QVBoxLayout;
    bbnPick = new QPushButton(LoadZarnResString(2002), this);
    bbnPick->setObjectName(QStringLiteral("bbnPick"));
    auto *ok = new QPushButton(LoadZarnResString(2000), this);
    ok->setObjectName(QStringLiteral("bbnOK"));
    auto *help = new QPushButton(LoadZarnResString(2003), this);
    help->setObjectName(QStringLiteral("bbnHelp"));
    help->setEnabled(false); // help files are not shipped
    buttons->addWidget(bbnPick);
    buttons->addWidget(ok);
    buttons->addWidget(help);
    buttons->addStretch();
    outer->addLayout(buttons);

    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(bbnPick, &QPushButton::clicked, this, [this] { ui::runGuarded([this] { bbnPickClick(); }); });
    connect(edID, &QLineEdit::editingFinished, this, [this] { ui::runGuarded([this] { SelectCustomer(); }); });
    // Only the tab is changed here. The order is loaded by the currentChanged handler below, so a
    // double click and a click on the tab take the same path.
    connect(dbgDetail, &QAbstractItemView::doubleClicked, this, [this] { tnDetail->setCurrentIndex(1); });
    // The page is already in front when showOrder runs, so a failed look-up has to switch back.
    // That raises the signal again with page 0, which the test ignores, so there is no loop.
    connect(tnDetail, &QTabWidget::currentChanged, this, [this](int page) {
        if (page == 1 && !showOrder())
            tnDetail->setCurrentIndex(0);
    });

    // Without a fixed customer the dialog starts on the lowest ID in CUST. If CUST has no rows,
    // MIN gives null, the box stays empty and SelectCustomer shows all customers.
    if (fixedId_.isEmpty()) {
        fixedLabel->hide();
        if (const db::ConnectionPtr con = mainCon())
            edID->setText(con->scalar(QStringLiteral("SELECT MIN(ID) FROM CUST")).toString().trimmed());
    } else {
        edID->hide();
        bbnPick->hide();
    }
    // Setting the box's text from code does not raise editingFinished, so the first load has to be
    // asked for here. It comes last because it uses the widgets built above.
    SelectCustomer();
}

// Resolves the customer, fills in the heading and reloads the ledger. It runs at opening, when
// editing of the ID box ends and after a pick.
void TfrmAccountDetail::SelectCustomer()
{
    const db::ConnectionPtr con = mainCon();
    if (!con)
        return;
    const QString id = fixedId_.isEmpty() ? RightJustify(edID->text().trimmed(), kCustomerIdSize) : fixedId_;
    db::Query cust(con, QStringLiteral("SELECT COMPANY, ADDR1, ADDR2, CITY FROM CUST WHERE ID = :ID"));
    cust.setParam(QStringLiteral("ID"), id);
    cust.open();
    // An empty box ends up here too, as its justified text matches no customer. The empty ID
    // passed to loadLedger is what drops the customer filter.
    if (cust.eof()) {
        edID->clear();
        lblCompany->setText(QStringLiteral("All Customers"));
        lblAddress->clear();
        loadLedger(QString());
        return;
    }
    lblCompany->setText(cust[QStringLiteral("COMPANY")].asString().trimmed());
    QString address = cust[QStringLiteral("ADDR1")].asString().trimmed();
    // ADDR2 and CITY are added only when they hold text, so a customer without a second address
    // line gets no double blank.
    for (const char *part : {"ADDR2", "CITY"})
        if (const QString text = cust[QLatin1String(part)].asString().trimmed(); !text.isEmpty())
            address += QLatin1Char(' ') + text;
    lblAddress->setText(address);
    loadLedger(id);
}

// Builds a new ledger query and swaps it in for the one on show. An empty id selects the rows of
// all customers; sorting by ID first then keeps each customer's rows together. ID, TYPE and OEDT
// are selected without being grid columns, because showBalance, showOrder and the text handlers
// read them from the current row.
void TfrmAccountDetail::loadLedger(const QString &id)
{
    auto q = std::make_unique<db::Query>(mainCon(), QStringLiteral("SELECT ID, INVNO, [DATE], [DESC], AMT, BAL, \"TYPE\", OEDT, "
                                                                   "REFERENCE FROM AR") +
                                                        (id.isEmpty() ? QString() : QStringLiteral(" WHERE ID = :ID")) +
                                                        QStringLiteral(" ORDER BY ID, [DATE], REFERENCE"));
    if (!id.isEmpty())
        q->setParam(QStringLiteral("ID"), id);
    q->open();
    // The handlers get only their own field, so the row's type is fetched through the field's data
    // set. They change what is displayed; showOrder still reads the real invoice number with
    // asString.
    const auto type = [](const db::Field &f) { return f.dataSet()[QStringLiteral("TYPE")].asString().trimmed(); };
    // An invoice shows its number, any other row its type.
    (*q)[QStringLiteral("INVNO")].onGetText = [type](const db::Field &f) {
        const QString t = type(f);
        return t == QLatin1String("IN") ? f.asString().trimmed() : t;
    };
    for (const char *money : {"AMT", "BAL"})
        (*q)[QLatin1String(money)].onGetText = [this, type](const db::Field &f) { return ARAmountText(type(f), f.asMoney(), format_); };
    (*q)[QStringLiteral("DATE")].displayFormat = QStringLiteral("dd/MM/yyyy");
    const std::pair<const char *, int> titles[] = {{"INVNO", 3036}, {"DATE", 3002}, {"DESC", 3007}, {"AMT", 3003}, {"BAL", 3076}};
    QStringList columns;
    for (const auto &[field, title] : titles) {
        (*q)[QLatin1String(field)].displayLabel = LoadZarnResString(title);
        columns << QLatin1String(field);
    }
    // The query is the sender, so this connection goes away with it and reloading does not pile up
    // handlers from earlier ledgers.
    connect(q.get(), &db::DataSet::scrolled, this, [this] { ui::runGuarded([this] { showBalance(); }); });
    dbgDetail->bind(q.get());
    dbgDetail->dataSetModel()->setColumns(columns);
    // Assigning destroys the previous query, so it must follow the bind: until then the grid may
    // still be using the old one.
    qryAR_ = std::move(q);
    for (const auto &[column, width] : {std::pair{0, 80}, {1, 90}, {3, 80}, {4, 80}})
        dbgDetail->setColumnWidth(column, width);
    dbgDetail->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch);
    if (!qryAR_->isEmpty())
        dbgDetail->setCurrentIndex(dbgDetail->model()->index(0, 0));
    // Called directly because an empty ledger has no row to move to, and because a scroll signal
    // raised during the bind would have found qryAR_ still holding the previous query, or none at
    // first.
    showBalance();
}

TfrmAccountDetail::~TfrmAccountDetail() = default;

void TfrmAccountDetail::SetCurrentRow(int row)
{
    dbgDetail->setCurrentIndex(dbgDetail->model()->index(row, 0));
}

// Gives -1, meaning no picture, for a row outside the list. The grid may ask while its rows are
// being replaced, when list and grid can differ for a moment.
int TfrmAccountDetail::LinePicture(int row) const
{
    return row >= 0 && size_t(row) < linePictures_.size() ? linePictures_[size_t(row)] : -1;
}

// Shows the balances of the customer on the current ledger row, not of the one in the ID box. With
// all customers listed, the figures therefore change as the user moves from one customer's rows to
// another's.
void TfrmAccountDetail::showBalance()
{
    // Clearing comes first so that an empty ledger, or a customer without a CustBal row, leaves
    // blanks instead of the previous customer's figures.
    for (QLabel *l : {lblBalance, lblFuture, lblCredit, lblWIP, lblOverall})
        l->clear();
    if (!qryAR_ || qryAR_->isEmpty())
        return;
    db::Query q(mainCon(), QStringLiteral("SELECT BALANCE, FUTURE, CREDIT, WIP FROM CustBal WHERE CUSTID = :ID"));
    q.setParam(QStringLiteral("ID"), (*qryAR_)[QStringLiteral("ID")].asString());
    q.open();
    if (q.eof())
        return;
    const auto shown = [this](db::Money m) { return db::formatValue(db::FieldType::Money, QVariant::fromValue(m), format_); };
    lblBalance->setText(shown(q[QStringLiteral("BALANCE")].asMoney()));
    lblFuture->setText(shown(q[QStringLiteral("FUTURE")].asMoney()));
    lblCredit->setText(shown(q[QStringLiteral("CREDIT")].asMoney()));
    lblWIP->setText(shown(q[QStringLiteral("WIP")].asMoney()));
    // What the customer owes now: a BALANCE of 500.00 with a CREDIT of 120.00 gives 380.00. FUTURE
    // and WIP are shown beside it but not counted in.
    lblOverall->setText(shown(q[QStringLiteral("BALANCE")].asMoney() - q[QStringLiteral("CREDIT")].asMoney()));
}

// Fills the second tab from the order of the current ledger row. It returns false, after telling
// the user why, when the row is not an invoice or its order is not found. The page then still
// holds whatever it showed before, so the caller must leave it.
bool TfrmAccountDetail::showOrder()
{
    if (!qryAR_ || qryAR_->isEmpty() || (*qryAR_)[QStringLiteral("TYPE")].asString().trimmed() != QLatin1String("IN")) {
        ui::showMessage(ui::MessageKind::Info, kNotAnInvoice, LoadZarnResString(kNotAnInvoice));
        return false;
    }
    const QString invNo = (*qryAR_)[QStringLiteral("INVNO")].asString();
    const QString oedt = (*qryAR_)[QStringLiteral("OEDT")].asString();
    // The number alone does not identify an order document; the ledger row's OEDT supplies the
    // type that completes the key, here and for the lines below.
    db::Query oe(mainCon(), QStringLiteral("SELECT SALESMAN, SUBTOTAL, FEDTAX FROM OE WHERE NUMBER = :N AND \"TYPE\" = :T"));
    oe.setParam(QStringLiteral("N"), invNo);
    oe.setParam(QStringLiteral("T"), oedt);
    oe.open();
    if (oe.eof()) {
        ui::showMessage(ui::MessageKind::Info, kNamedNotFound, FormatZarnMessage(kNamedNotFound, QList<int>{kOrderDocument}, {}));
        return false;
    }
    const auto shown = [this](db::Money m) { return db::formatValue(db::FieldType::Money, QVariant::fromValue(m), format_); };
    lblSalesman->setText(oe[QStringLiteral("SALESMAN")].asString().trimmed());
    lblSubTotal->setText(shown(oe[QStringLiteral("SUBTOTAL")].asMoney()));
    lblGST->setText(shown(oe[QStringLiteral("FEDTAX")].asMoney()));
    // Added up from the two stored amounts: 100.00 and a tax of 5.00 show 105.00.
    lblOrderTotal->setText(shown(oe[QStringLiteral("SUBTOTAL")].asMoney() + oe[QStringLiteral("FEDTAX")].asMoney()));
    // The item's type and the line's location come with the lines, not one
    // look-up per line.
    db::Query lines(mainCon(), QStringLiteral("SELECT D.ITEM, D.[DESC], D.QTYSHIP, D.PRICE, D.EXTEND, D.PONUMBER, "
                                              "I.\"TYPE\" AS ITEMTYPE, L.ShortName FROM OEDET D "
                                              "LEFT JOIN Item I ON I.ITEM = D.ITEM "
                                              "LEFT JOIN ItemLocations L ON L.ID = D.ItemLoc "
                                              "WHERE D.NUMBER = :N AND D.\"TYPE\" = :T ORDER BY D.ListOrder, D.RecordNo"));
    lines.setParam(QStringLiteral("N"), invNo);
    lines.setParam(QStringLiteral("T"), oedt);
    lines.open();
    dbgOEDet->setRowCount(0);
    // Emptied together with the grid, because a picture is found by its row number.
    linePictures_.clear();
    const QString qtyFormat = dmSys() ? dmSys()->GetQtyDisplayFormat() : QStringLiteral("0.00");
    QStringList poNumbers;
    for (; !lines.eof(); lines.next()) {
        const int n = dbgOEDet->rowCount();
        const QString item = lines[QStringLiteral("ITEM")].asString().trimmed();
        const db::Field &itemType = lines[QStringLiteral("ITEMTYPE")];
        // Added before the row is inserted, so that the picture is there when the new row is first
        // painted. The null test keeps a line whose item is not in Item from being given the
        // picture of type 0.
        linePictures_.push_back(item.isEmpty() || itemType.isNull() ? -1 : orders::ItemPictureIndex(itemType.asInteger()));
        dbgOEDet->insertRow(n);
        dbgOEDet->setItem(n, 0, cell(item));
        dbgOEDet->setItem(n, 1, cell(QString()));
        dbgOEDet->setItem(n, 2, cell(lines[QStringLiteral("ShortName")].asString().trimmed()));
        dbgOEDet->setItem(n, 3, cell(lines[QStringLiteral("DESC")].asString().trimmed()));
        dbgOEDet->setItem(n, 4, cell(db::formatValue(db::FieldType::Double, lines[QStringLiteral("QTYSHIP")].value(), qtyFormat),
                                     Qt::AlignRight | Qt::AlignVCenter));
        dbgOEDet->setItem(n, 5, cell(shown(lines[QStringLiteral("PRICE")].asMoney()), Qt::AlignRight | Qt::AlignVCenter));
        dbgOEDet->setItem(n, 6, cell(shown(lines[QStringLiteral("EXTEND")].asMoney()), Qt::AlignRight | Qt::AlignVCenter));
        // Purchase order numbers are held on the lines, not on the order, so the header shows
        // those of all lines in line order, skipping blanks.
        if (const QString po = lines[QStringLiteral("PONUMBER")].asString().trimmed(); !po.isEmpty())
            poNumbers << po;
    }
    lblPONumber->setText(poNumbers.join(QStringLiteral(", ")));
    return true;
}

// The pick starts from the text in the box and hands its choice back through id. A cancelled pick
// leaves the dialog untouched.
void TfrmAccountDetail::bbnPickClick()
{
    TdmSys *dm = dmSys();
    QString id = edID->text();
    if (dm && picklists::CallCustomerPick(dm->MainCon(), id, dm->MultiAcct(), CurrentModuleUser().entity, true, false)) {
        edID->setText(id.trimmed());
        // Needed because setText does not raise editingFinished, so the new ID alone would not
        // reload the ledger.
        SelectCustomer();
        dbgDetail->setFocus();
    }
}

QString TfrmAccountDetail::ShownCompany() const
{
    return lblCompany->text();
}

// Despite its name, the parameter takes a label's object name, such as "lblCredit", not a column
// name. A name outside the five gives an empty string, just as a cleared label does.
QString TfrmAccountDetail::BalanceText(const char *field) const
{
    const QString name = QLatin1String(field);
    for (QLabel *l : {lblBalance, lblFuture, lblCredit, lblWIP, lblOverall})
        if (l->objectName() == name)
            return l->text();
    return QString();
}

// The form lives on the stack, so it has to be run modally: it is destroyed as soon as this
// function returns.
void ShowAccountDetail(const QString &customerId)
{
    TfrmAccountDetail form(customerId, ui::dialogOwner());
    // One enquiry at a time: the menu command stays off while it is open.
    if (TModuleMainWindow *main = TModuleMainWindow::Current())
        main->trackWindow(QStringLiteral("AccountDetail"), &form);
    ui::prompter().runModal(form);
}

} // namespace zarn::ar

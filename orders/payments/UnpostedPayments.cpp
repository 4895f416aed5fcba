// A customer's unposted payments: the list, its find and order, the reprint.

#include "zarn/orders/UnpostedPayments.h"

#include "zarn/base/KvoUtil.h"
#include "zarn/base/Print.h"
#include "zarn/base/StrUtil.h"
#include "zarn/base/TblSys.h"
#include "zarn/common/Messages.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/SqlTranslator.h"
#include "zarn/db/NumberText.h"
#include "zarn/db/Query.h"
#include "zarn/layout/Layout.h"
#include "zarn/layout/LayoutRun.h"
#include "zarn/orders/PaymentReceipt.h"
#include "zarn/ui/Prompt.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <mutex>

namespace zarn::orders {

namespace {

// Reads the bytes as Latin-1, one character each, so it suits plain literals such as column names
// and captions but not UTF-8 text beyond ASCII.
QString up(const char *s) { return QString::fromLatin1(s); }

// The customer columns each listed payment carries for the reprint.
const char *const kCustomerColumns[] = {"COMPANY", "FIRSTNAME", "BUSRES", "ADDR1", "ADDR2", "CITY", "STATE",
                                        "ZIP", "CONTACT", "PHONE", "FAX", "TITLE", "ZIPCODE"};

// One receipt copy per listed payment.
layout::TLayout reprintLayout()
{
    using namespace zarn::layout;
    // Must be the same name that bbnOKClick passes to SetConnection. The fields below use the
    // alias names from there: PaidBy is the query's DSP_TYPE and ReceiptNo its CHECK, while BATCH
    // has no alias and goes by its own name.
    const QString pay = up("rvDSCMReceiptReprint");
    TLayout l;
    l.name = kReportReprintReceipt;
    l.title = up("Payment Receipt (Copy)");
    l.pageSize = QPageSize(QPageSize::A5);
    l.marginLeft = l.marginRight = l.marginTop = l.marginBottom = 0.4;
    const double w = l.PageWidth() - l.marginLeft - l.marginRight;
    l.bands.push_back(ReceiptHeaderBand(w, up("RECEIPT (COPY)")));
    l.bands.push_back(Band(
        TBandKind::Data, 1.3,
        {Text(0, 0, up("Received from"), ReceiptFont(8, true)),
         DataText(0, 0.16, 3.0, up("CustDisplayName"), {}, ReceiptFont(10, true)),
         DataText(0, 0.32, 3.0, up("CustAddressLine1"), {}, ReceiptFont(9)),
         DataText(0, 0.47, 1.6, up("CustCity"), {}, ReceiptFont(9)),
         DataText(1.6, 0.47, 1.4, up("CustArea"), {}, ReceiptFont(9)),
         Text(3.3, 0, up("Customer"), ReceiptFont(8)),
         DataText(4.2, 0, w - 4.2, up("CustID"), {}, ReceiptFont(9), TJustify::Right),
         Text(3.3, 0.16, up("Batch"), ReceiptFont(8)),
         DataText(4.2, 0.16, w - 4.2, up("BATCH"), {}, ReceiptFont(9), TJustify::Right),
         Box(0, 0.66, w, 0.22, 0.01, QColor(230, 230, 230)),
         Text(0.05, 0.7, up("Receipt #"), ReceiptFont(8, true)),
         Text(1.3, 0.7, up("Paid by"), ReceiptFont(8, true)),
         Text(2.9, 0.7, up("Date"), ReceiptFont(8, true)),
         Text(w - 1.45, 0.7, up("Amount Paid"), ReceiptFont(8, true), TJustify::Right, 1.4),
         DataText(0.05, 0.95, 1.2, up("ReceiptNo"), {}, ReceiptFont(10, true)),
         DataText(1.3, 0.95, 1.6, up("PaidBy"), {}, ReceiptFont(10)),
         DataText(2.9, 0.95, 1.2, up("DatePaid"), {}, ReceiptFont(10)),
         DataText(w - 1.45, 0.95, 1.4, up("Paid"), up("$#,##0.00"), ReceiptFont(10, true), TJustify::Right),
         HLine(0, 1.22, w, 0.01)},
        pay, up("dbPayment")));
    return l;
}

// Has to run before the reprint is executed by name. Repeated calls do nothing once the builder is
// registered.
void ensureReprintLayout()
{
    static std::once_flag once;
    std::call_once(once, [] { layout::LayoutRegistry::instance().add(kReportReprintReceipt, reprintLayout); });
}

// Captions of the four find and order items: the labels of their columns.
const int kFindCaptions[] = {3079, 3135, 3002, 3003};

} // namespace

// Blanks around the code are ignored but case is not: "R " gives Credit Card, while "r" or an
// empty code gives Unknown.
QString PaymentKindText(const QString &type)
{
    static const QHash<QString, QString> kinds{
        {up("E"), up("EFTPOS")}, {up("R"), up("Credit Card")}, {up("C"), up("Cheque")},
        {up("A"), up("Cash")},   {up("F"), up("Finance")},     {up("D"), up("Debit Card")},
    };
    return kinds.value(type.trimmed(), up("Unknown"));
}

// Prepares everything except the list itself: the grid stays empty and OK disabled until
// RefreshList runs. The ID is trimmed because the statements compare it with TRIM(ID).
TfrmCheckPayments::TfrmCheckPayments(TdmSys &sys, const QString &customerID, QWidget *parent)
    : QDialog(parent), sys_(sys), customerID_(customerID.trimmed())
{
    setObjectName(up("frmCheckPayments"));
    setWindowTitle(up("Unposted Payments"));
    // Only whether a row came back matters, not its value. ShowUnpostedPayments uses the answer to
    // decide if the dialog opens at all.
    hasPayments_ = sys_.MainCon()
                       ->scalar(up("SELECT P.ID FROM PAYMENTS P WHERE TRIM(P.ID) = :ID"), {{up("ID"), customerID_}})
                       .isValid();
    // The customer is the same on every row: read once.
    db::Query cust(sys_.MainCon(), up("SELECT * FROM CUST WHERE TRIM(ID) = :ID"));
    cust.setParam(up("ID"), customerID_);
    cust.open();
    // Without a customer row customer_ stays empty, and calcPayment then fills only DSP_TYPE.
    if (!cust.isEmpty()) {
        // The map keys are the same names as the calculated fields declared below, because
        // calcPayment writes each value by its key. A column added to kCustomerColumns must
        // therefore exist in CUST.
        for (const char *c : kCustomerColumns)
            customer_.insert(QLatin1String(c), cust[QLatin1String(c)].value());
        const auto t = [&cust](const char *f) { return cust[QLatin1String(f)].asString().trimmed(); };
        // A business shows COMPANY alone; anyone else shows TITLE, FIRSTNAME and COMPANY joined by
        // blanks, with COMPANY as the last part of the name.
        customer_.insert(up("DSPNAME"), cust[up("BUSRES")].asBoolean()
                                            ? t("COMPANY")
                                            : ConcatWithSeperator({t("TITLE"), t("FIRSTNAME"), t("COMPANY")}, up(" ")));
    }
    // Must exist before build(), whose handlers lead to RefreshList, which uses it unchecked.
    qryPayments_ = std::make_unique<db::Query>(sys_.MainCon());
    // Calculated fields are declared once here; RefreshList later changes the statement and
    // reopens the same query without declaring them again.
    qryPayments_->addCalculatedField(up("DSP_TYPE"), db::FieldType::String, 20);
    // BUSRES is the one Boolean and takes size 0, the rest are strings of 35. The string_view
    // makes == compare the text; on two plain char pointers it would compare addresses.
    for (const char *c : kCustomerColumns)
        qryPayments_->addCalculatedField(QLatin1String(c), std::string_view(c) == "BUSRES" ? db::FieldType::Boolean
                                                                                          : db::FieldType::String,
                                         std::string_view(c) == "BUSRES" ? 0 : 35);
    qryPayments_->addCalculatedField(up("DSPNAME"), db::FieldType::String, 60);
    // The data set argument can be ignored because the handler is set on qryPayments_ alone, which
    // calcPayment reads directly.
    qryPayments_->onCalcFields = [this](db::DataSet &) { calcPayment(); };
    build();
    CenterFormOnScreen(this);
}

// Defaulted here rather than in the class, where db::Query is a complete type, as unique_ptr needs
// in order to delete it.
TfrmCheckPayments::~TfrmCheckPayments() = default;

// Creates and wires the widgets without reading any payments. Widgets get a parent directly or
// through their layout, so Qt deletes them with the dialog.
void TfrmCheckPayments::build()
{
    auto *outer = new QVBoxLayout(this);
    auto *gbPayments = new QGroupBox(this);
    gbPayments->setObjectName(up("gbPayments"));
    auto *payLayout = new QVBoxLayout(gbPayments);
    dbgData_ = new QTableWidget(0, 5, gbPayments);
    dbgData_->setObjectName(up("dbgData"));
    dbgData_->setAccessibleName(up("Unposted Payments"));
    // The order of these captions must match the order of the cells in fillGrid.
    dbgData_->setHorizontalHeaderLabels({LoadZarnResString(3079), LoadZarnResString(3134), LoadZarnResString(3135),
                                         LoadZarnResString(3002), LoadZarnResString(3003)});
    dbgData_->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbgData_->setSelectionMode(QAbstractItemView::SingleSelection);
    dbgData_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dbgData_->verticalHeader()->hide();
    dbgData_->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    dbgData_->setMinimumSize(480, 220);
    // A double click counts as OK. The clicked row is not passed on: bbnOKClick hands over the
    // whole query, whatever is selected.
    connect(dbgData_, &QTableWidget::cellDoubleClicked, this, [this] {
        if (dbgData_->rowCount() > 0)
            bbnOKClick();
    });
    payLayout->addWidget(dbgData_);
    outer->addWidget(gbPayments);

    auto *gbFind = new QGroupBox(LoadZarnResString(5033), this);
    gbFind->setObjectName(up("gbFind"));
    auto *findLayout = new QHBoxLayout(gbFind);
    auto *findColumn = new QVBoxLayout;
    auto *findRow = new QHBoxLayout;
    edFind_ = new QLineEdit(gbFind);
    edFind_->setObjectName(up("edFind"));
    edFind_->setAccessibleName(LoadZarnResString(5033));
    // Lets eventFilter catch Return in the find field before the dialog acts on it.
    edFind_->installEventFilter(this);
    bbnFind_ = new QPushButton(LoadZarnResString(2007), gbFind);
    bbnFind_->setObjectName(up("bbnFind"));
    bbnFind_->setEnabled(false);
    // Buttons in a QDialog are auto-default unless told otherwise, and Return could then press one
    // of them.
    bbnFind_->setAutoDefault(false);
    findRow->addWidget(edFind_);
    findRow->addWidget(bbnFind_);
    findColumn->addLayout(findRow);
    ckbDesc_ = new QCheckBox(LoadZarnResString(5036), gbFind);
    ckbDesc_->setObjectName(up("ckbDesc"));
    findColumn->addWidget(ckbDesc_);
    findLayout->addLayout(findColumn);
    // Builds one group of four radio buttons, used for both find and order. The button group
    // belongs to its box, so it lives as long as the buttons do.
    const auto radioGroup = [&](int caption, const char *name) {
        auto *box = new QGroupBox(LoadZarnResString(caption), gbFind);
        box->setObjectName(QLatin1String(name));
        auto *v = new QVBoxLayout(box);
        auto *g = new QButtonGroup(box);
        for (int i = 0; i < 4; ++i) {
            // The index is also the button id, which RefreshList compares with the TFindBy values
            // and uses to index sortColumns. kFindCaptions, sortColumns and the enum must
            // therefore keep the same order.
            auto *b = new QRadioButton(LoadZarnResString(kFindCaptions[i]), box);
            b->setObjectName(QLatin1String(name) + QString::number(i));
            v->addWidget(b);
            g->addButton(b, i);
        }
        // Checking from code does not emit idClicked, so no reload starts while the form is still
        // being built.
        g->button(fbCheck)->setChecked(true);
        findLayout->addWidget(box);
        return g;
    };
    rgFindBy_ = radioGroup(5034, "rgFindBy");
    rgOrderBy_ = radioGroup(5035, "rgOrderBy");
    outer->addWidget(gbFind);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    const auto button = [this, buttons](int caption, const char *name) {
        auto *b = new QPushButton(LoadZarnResString(caption), this);
        b->setObjectName(QLatin1String(name));
        b->setAutoDefault(false);
        buttons->addWidget(b);
        return b;
    };
    bbnOK_ = button(2000, "bbnOK");
    bbnCancel_ = button(2001, "bbnCancel");
    bbnHelp_ = button(2003, "bbnHelp");
    // RefreshList enables it once there is at least one payment to print.
    bbnOK_->setEnabled(false);
    outer->addLayout(buttons);

    connect(bbnOK_, &QPushButton::clicked, this, &TfrmCheckPayments::bbnOKClick);
    connect(bbnCancel_, &QPushButton::clicked, this, &QDialog::reject);
    connect(bbnFind_, &QPushButton::clicked, this, &TfrmCheckPayments::Find);
    // Typing does not search; it only enables the button, and blanks alone leave it disabled.
    // Emptying the field completely brings the full list back at once.
    connect(edFind_, &QLineEdit::textChanged, this, [this](const QString &text) {
        bbnFind_->setEnabled(!text.trimmed().isEmpty());
        if (text.isEmpty())
            ui::runGuarded([this] { RefreshList(); });
    });
    // Clearing a filled field emits textChanged, which reloads the list without a condition. If
    // the field is already empty no signal comes and the list stays as it is.
    connect(rgFindBy_, &QButtonGroup::idClicked, this, [this] { edFind_->clear(); });
    connect(rgOrderBy_, &QButtonGroup::idClicked, this, [this] { ui::runGuarded([this] { RefreshList(); }); });
    // clicked, unlike toggled, is not emitted by setChecked; SetOrderBy relies on that to avoid a
    // second reload.
    connect(ckbDesc_, &QCheckBox::clicked, this, [this] { ui::runGuarded([this] { RefreshList(); }); });
}

bool TfrmCheckPayments::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == edFind_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (bbnFind_->isEnabled())
                Find();
            // The key is consumed even while the find button is disabled, so Return in this field
            // never reaches the dialog.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Runs through onCalcFields for the row being calculated. Only DSP_TYPE depends on the row; the
// customer's values are the same copies each time, which saves joining CUST into the statement.
void TfrmCheckPayments::calcPayment()
{
    db::Query &q = *qryPayments_;
    q[up("DSP_TYPE")].setAsString(PaymentKindText(q[up("TYPE")].asString()));
    for (auto it = customer_.constBegin(); it != customer_.constEnd(); ++it)
        q[it.key()].setValue(it.value());
}

// Rebuilds the statement from the find and order controls, reopens the query and refills the grid.
// A date or amount that cannot be read throws before the query is closed, so the previous list
// stays in place. Callers in this class go through ui::runGuarded, since an exception must not
// escape a Qt slot.
void TfrmCheckPayments::RefreshList()
{
    const int findBy = rgFindBy_->checkedId();
    const QString text = edFind_->text().trimmed();
    db::Params params{{up("ID"), customerID_}};
    QString condition;
    // With no find text the statement has no extra condition and lists all the customer's
    // payments.
    if (!text.isEmpty()) {
        switch (findBy) {
        case fbBatch:
            condition = up("AND UPPER(P.BATCH) LIKE :FIND");
            // Both the column and the text are put in upper case, so the search ignores case and
            // finds the text anywhere in the batch.
            params.insert(up("FIND"), db::likeContains(text.toUpper()));
            break;
        case fbCheck:
            condition = up("AND UPPER(P.\"CHECK\") LIKE :FIND");
            params.insert(up("FIND"), db::likeContains(text.toUpper()));
            break;
        case fbDate: {
            const auto date = db::readShortDate(text);
            // The message receives the expected date format, so the user can see how to type it.
            if (!date)
                throw EZarnException(6023, {}, {db::shortDateFormat().toUpper()});
            condition = up("AND P.\"DATE\" = :FIND");
            params.insert(up("FIND"), *date);
            break;
        }
        case fbAmount: {
            const auto amount = db::typedMoney(text);
            if (!amount)
                throw EZarnException(6087);
            // Dates and amounts are matched exactly, unlike the partial match for batch and check.
            condition = up("AND P.AMOUNT = :FIND");
            params.insert(up("FIND"), QVariant::fromValue(*amount));
            break;
        }
        default: break;
        }
    }
    static const char *const sortColumns[] = {"UPPER(P.BATCH)", "UPPER(P.\"CHECK\")", "P.\"DATE\"", "P.AMOUNT"};
    // checkedId is -1 when no button is checked; the bound turns that into 0, which sorts by
    // batch.
    const int orderBy = qBound(0, rgOrderBy_->checkedId(), 3);
    // The sort expression is selected as SORTFLD, so ORDER BY needs only that name: by amount,
    // descending, it gives "P.AMOUNT SORTFLD" and "ORDER BY SORTFLD DESC". The condition is a
    // parameter so that the fallback below can build the same statement without it. Typed text
    // never enters the SQL; it travels as :FIND.
    const auto statement = [&](const QString &where) {
        return QStringList{
            up("SELECT P.ID, P.BATCH, P.TYPE, P.\"CHECK\", P.AMOUNT, P.\"DATE\", P.REFERENCE, ") +
                QLatin1String(sortColumns[orderBy]) + up(" SORTFLD"),
            up("FROM PAYMENTS P"),
            up("WHERE TRIM(P.ID) = :ID"),
            where,
            ckbDesc_->isChecked() ? up("ORDER BY SORTFLD DESC") : up("ORDER BY SORTFLD"),
        };
    };
    db::Query &q = *qryPayments_;
    q.close();
    // Drops a FIND left from the previous search, which the new statement may not contain.
    q.clearParams();
    q.setSql(statement(condition));
    for (auto it = params.constBegin(); it != params.constEnd(); ++it)
        q.setParam(it.key(), it.value());
    try {
        q.open();
    } catch (const std::exception &) {
        // The list without the find, as a last resort.
        q.close();
        // FIND has to go as well, since the plain statement has no place for it. Should this
        // second open fail too, the exception goes on to the caller.
        q.clearParams();
        q.setSql(statement(QString()));
        q.setParam(up("ID"), customerID_);
        q.open();
    }
    fillGrid();
    bbnOK_->setEnabled(!q.isEmpty());
}

// Needs the query to be open and reads it from the first row to the last. DSP_TYPE is already
// filled in by calcPayment at that point.
void TfrmCheckPayments::fillGrid()
{
    db::Query &q = *qryPayments_;
    const QString priceFormat = sys_.GetPriceDisplayFormat();
    dbgData_->setRowCount(0);
    int row = 0;
    for (q.first(); !q.eof(); q.next(), ++row) {
        dbgData_->insertRow(row);
        const QStringList cells{
            q[up("BATCH")].asString().trimmed(),
            q[up("DSP_TYPE")].asString(),
            q[up("CHECK")].asString().trimmed(),
            q[up("DATE")].asDate().toString(db::shortDateFormat()),
            db::formatValue(db::FieldType::Money, QVariant::fromValue(q[up("AMOUNT")].asMoney()), priceFormat),
        };
        for (int c = 0; c < cells.size(); ++c) {
            auto *item = new QTableWidgetItem(cells[c]);
            // Column 4 is the amount, the last entry in cells.
            if (c == 4)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            // The table takes ownership of the item, and setRowCount(0) deletes it on the next
            // refill.
            dbgData_->setItem(row, c, item);
        }
    }
    // Reading the rows left the query at its end; this puts it back on the first payment, the same
    // one the grid selects.
    q.first();
    if (row > 0)
        dbgData_->selectRow(0);
}

// item() returns null for a position outside the grid, which comes back here as an empty string.
QString TfrmCheckPayments::cell(int row, int column) const
{
    const QTableWidgetItem *item = dbgData_->item(row, column);
    return item ? item->text() : QString();
}

// Uses click() because setChecked would not emit idClicked. The click also clears the find text,
// so call this before SetFindText, not after.
void TfrmCheckPayments::SetFindBy(TFindBy by)
{
    rgFindBy_->button(by)->click();
}

// The check box is set first and silently, then the click reloads once with both settings in
// force. In the other order the reload would still use the old direction.
void TfrmCheckPayments::SetOrderBy(TFindBy by, bool descending)
{
    ckbDesc_->setChecked(descending);
    rgOrderBy_->button(by)->click();
}

// Non-empty text only enables the find button, so Find() must follow to apply it. Changing the
// text to empty reloads the full list by itself.
void TfrmCheckPayments::SetFindText(const QString &text)
{
    edFind_->setText(text);
}

void TfrmCheckPayments::Find()
{
    ui::runGuarded([this] { RefreshList(); });
}

// Prints copies of the payments now in the query, so the last find and order decide what is
// printed. The dialog closes in either case, even when no printer is installed and only the
// message appears.
void TfrmCheckPayments::bbnOKClick()
{
    if (!PrinterInstalled()) {
        ui::showMessage(ui::MessageKind::Error, 6547, LoadZarnResString(6547));
    } else {
        ensureReprintLayout();
        // Maps query columns to the field names reprintLayout prints: AMOUNT becomes Paid, ZIP
        // becomes CustArea. A field renamed on one side must be renamed on the other.
        static const layout::TAliasMap aliases{
            {up("DSP_TYPE"), up("PaidBy")},
            {up("CHECK"), up("ReceiptNo")},
            {up("AMOUNT"), up("Paid")},
            {up("DATE"), up("DatePaid")},
            {up("REFERENCE"), up("RefNo")},
            {up("ID"), up("CustID")},
            {up("COMPANY"), up("CustCompany")},
            {up("FIRSTNAME"), up("CustFirstName")},
            {up("BUSRES"), up("CustBusinessRes")},
            {up("ADDR1"), up("CustAddressLine1")},
            {up("ADDR2"), up("CustAddressLine2")},
            {up("CITY"), up("CustCity")},
            {up("STATE"), up("CustState")},
            {up("ZIP"), up("CustArea")},
            {up("CONTACT"), up("CustContact")},
            {up("PHONE"), up("CustPhone")},
            {up("FAX"), up("CustFax")},
            {up("TITLE"), up("CustTitle")},
            {up("ZIPCODE"), up("CustZipCode")},
            {up("DSPNAME"), up("CustDisplayName")},
            {up("SORTFLD"), QString()},
        };
        ui::runGuarded([&] {
            layout::TLayoutRun run(&sys_);
            // The query is still open from RefreshList and is lent to the run by reference, so it
            // must not be closed or changed before Execute returns.
            run.SetConnection(up("rvDSCMReceiptReprint"), *qryPayments_, aliases);
            run.Execute(kReportReprintReceipt);
        });
    }
    accept();
}

// Returns quietly when there is no system data module, and shows message 6002 instead of the
// dialog when the customer has no payments.
void ShowUnpostedPayments(const QString &customerID)
{
    TdmSys *sys = dmSys();
    if (!sys)
        return;
    TfrmCheckPayments form(*sys, customerID, ui::dialogOwner());
    if (!form.HasPayments()) {
        ui::showMessage(ui::MessageKind::Info, 6002, LoadZarnResString(6002));
        return;
    }
    // The constructor does not load the list, so it is filled here before the dialog is shown. The
    // form lives on the stack and is gone when this function returns.
    ui::runGuarded([&form] { form.RefreshList(); });
    ui::prompter().runModal(form);
}

// Hands ShowUnpostedPayments over as a function to be called later; installing it opens no dialog.
void InstallPaymentReceipts()
{
    InstallPaymentReceipt(ShowUnpostedPayments);
}

} // namespace zarn::orders

// Ledger writes: corrects an open invoice's number and due date through a live
// query (AP); no amount changes, so nothing is posted.
#include "zarn/ap/DispInv.h"

#include "zarn/ap/ChequeDialogs.h"
#include "zarn/base/TblSys.h"
#include "zarn/common/Messages.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/Errors.h"
#include "zarn/db/Query.h"
#include "zarn/db/SqlTranslator.h"
#include "zarn/ui/DataControls.h"
#include "zarn/ui/DataSetModel.h"
#include "zarn/ui/Prompt.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace zarn::ap {

namespace dispinv {

QString di(const char *s) { return QString::fromLatin1(s); }

constexpr int kDiBadDate = 6023;

// The outer join can match several history rows for one invoice. DISTINCT folds those with the
// same StockPO into one, while two different purchase orders still give two rows. The null test
// sits in the join condition and not in WHERE, so invoices without a purchase order stay in the
// list. The text ends inside a WHERE clause, so BuildList can append further AND conditions.
const char *const kDiVendorPart =
    "SELECT DISTINCT A.ID, A.CustID, A.Reference, A.InvNo, h.StockPO, A.\"Date\", A.DueDate, A.\"Desc\", A.Amt, "
    "A.Bal, V.Company "
    "FROM AP A INNER JOIN VEND V ON A.ID = V.ID "
    "LEFT OUTER JOIN APBtchDTHist h ON A.Reference = h.Reference AND (NOT h.StockPO IS NULL) "
    "WHERE A.\"Type\" = 'IN'";
// Must return the same eleven columns in the same order as the vendor statement, because UNION ALL
// matches them by position. The literal under StockPO only fills that place.
const char *const kDiCustomerPart =
    "SELECT A.ID, A.CustID, A.Reference, A.InvNo, '' StockPO, A.\"Date\", A.DueDate, A.\"Desc\", A.Amt, A.Bal, "
    "C.Company "
    "FROM AP A INNER JOIN CUST C ON A.CustID = C.ID "
    "WHERE A.\"Type\" = 'IN'";

// Pads on the left to six characters, since BuildList compares A.ID with the result for equality:
// ab12 becomes AB12 with two spaces in front. Longer input is not cut.
QString RightAlignedVendor(const QString &id) { return id.trimmed().toUpper().rightJustified(6); }

} // namespace dispinv

using namespace dispinv;

// An empty vendor_ means no limit, so the list holds vendors' and customers' invoices; otherwise
// BuildList keeps to that one vendor and leaves the customer half out. The queries get their
// callbacks first, then the widgets are built and connected. The first BuildList comes after that,
// because it reads the search controls and sets bbnEdit.
TfrmDispInv::TfrmDispInv(TdmSys &sys, const QString &vendorID, QWidget *parent)
    : QDialog(parent), sys_(sys), vendor_(vendorID.trimmed().isEmpty() ? QString() : RightAlignedVendor(vendorID))
{
    setObjectName(di("frmDispInv"));
    setWindowTitle(di("Invoice Detail"));
    const QString price = sys.GetPriceDisplayFormat();

    qryInvoices_ = std::make_unique<db::Query>(sys.MainCon());
    qryInvoices_->addCalculatedField(di("DSP_LABEL"), db::FieldType::String, 30);
    qryInvoices_->addCalculatedField(di("DSP_ID"), db::FieldType::String, 6);
    // A CustID that is not blank marks a customer's invoice. It decides both the label and which
    // of the two numbers is shown, so vendors and customers can share one column.
    qryInvoices_->onCalcFields = [](db::DataSet &d) {
        const bool customer = !d[di("CustID")].asString().trimmed().isEmpty();
        d[di("DSP_LABEL")].setAsString(customer ? di("Customer :") : di("Vendor :"));
        d[di("DSP_ID")].setAsString(customer ? d[di("CustID")].asString() : d[di("ID")].asString());
    };
    // Labels and formats are set at each open, because every search closes the query and gives it
    // a new statement.
    qryInvoices_->afterOpen = [price](db::DataSet &d) {
        for (auto [field, label] : {std::pair{"DSP_ID", 3119}, {"InvNo", 3036}, {"StockPO", 3035}, {"Date", 3002},
                                    {"DueDate", 3078}, {"Amt", 3003}, {"Bal", 3076}})
            d[QLatin1String(field)].displayLabel = LoadZarnResString(label);
        for (const char *field : {"Amt", "Bal"})
            d[QLatin1String(field)].displayFormat = price;
    };
    // Moving to another invoice reopens the lower list, so the history follows the current row.
    qryInvoices_->afterScroll = [this](db::DataSet &) { openHistory(); };

    qryHistory_ = std::make_unique<db::Query>(sys.MainCon());
    qryHistory_->addCalculatedField(di("DispAmt"), db::FieldType::Money);
    // Credits and payments read as positive amounts beside their invoice,
    // whichever sign the posting that wrote them gave them.
    qryHistory_->onCalcFields = [](db::DataSet &d) {
        const QString type = d[di("TYPE")].asString().trimmed().toUpper();
        const db::Money amt = d[di("AMT")].asMoney();
        // A row of type PA with -50.00 is shown as 50.00, while one of type IN keeps its sign. A
        // row without a type gets an empty amount and not a zero.
        if (type.isEmpty())
            d[di("DispAmt")].clear();
        else if (type.startsWith(QLatin1Char('C')) || type.startsWith(QLatin1Char('P')))
            d[di("DispAmt")].setAsMoney(amt < db::Money() ? -amt : amt);
        else
            d[di("DispAmt")].setAsMoney(amt);
    };
    qryHistory_->afterOpen = [price](db::DataSet &d) {
        for (auto [field, label] : {std::pair{"TYPE", 3084}, {"DATE", 3002}, {"DESC", 3007}, {"DispAmt", 3003}})
            d[QLatin1String(field)].displayLabel = LoadZarnResString(label);
        d[di("DispAmt")].displayFormat = price;
    };

    auto *outer = new QVBoxLayout(this);
    auto *findBox = new QGroupBox(LoadZarnResString(5033), this);
    auto *findLay = new QHBoxLayout(findBox);
    auto *findForm = new QFormLayout;
    cbFindBy = new QComboBox(findBox);
    cbFindBy->setObjectName(di("cbFindBy"));
    // BuildList casts the current index to TInvoiceFind, so the entries must stand in the order of
    // that enum's values; an entry added or moved here needs the same change there.
    cbFindBy->addItems({LoadZarnResString(3015), LoadZarnResString(3016), LoadZarnResString(3036),
                        LoadZarnResString(3007), LoadZarnResString(3002), LoadZarnResString(3078), di("P.O. #")});
    findForm->addRow(LoadZarnResString(5034), cbFindBy);
    edFind = new QLineEdit(findBox);
    edFind->setObjectName(di("edFind"));
    findForm->addRow(LoadZarnResString(5033), edFind);
    findLay->addLayout(findForm, 1);
    auto *orderBox = new QGroupBox(LoadZarnResString(5035), findBox);
    auto *orderLay = new QHBoxLayout(orderBox);
    auto *orders = new QButtonGroup(this);
    const auto radio = [&](const char *name, int caption) {
        auto *r = new QRadioButton(LoadZarnResString(caption), orderBox);
        r->setObjectName(QLatin1String(name));
        orders->addButton(r);
        orderLay->addWidget(r);
        return r;
    };
    rbNumber = radio("rbNumber", 3015);
    rbInvoice = radio("rbInvoice", 3036);
    rbDate = radio("rbDate", 3002);
    rbDueDate = radio("rbDueDate", 3078);
    rbNumber->setChecked(true);
    ckDescending = new QCheckBox(LoadZarnResString(5036), orderBox);
    ckDescending->setObjectName(di("ckDescending"));
    orderLay->addWidget(ckDescending);
    findLay->addWidget(orderBox);
    bbnFind = new QPushButton(LoadZarnResString(2007), findBox);
    bbnFind->setObjectName(di("bbnFind"));
    bbnFind->setEnabled(false);
    // With auto-default off, Enter in the search field reaches only the returnPressed handler and
    // does not press this button as well, which would search twice.
    bbnFind->setAutoDefault(false);
    findLay->addWidget(bbnFind);
    outer->addWidget(findBox);

    dbgInvoices = new ui::DBGrid(di("Invoices"), this);
    dbgInvoices->setObjectName(di("dbgInvoices"));
    outer->addWidget(dbgInvoices, 3);
    auto *current = new QGroupBox(di("Current Invoice"), this);
    auto *curLay = new QFormLayout(current);
    lblLabel = new QLabel(current);
    lblLabel->setObjectName(di("lblLabel"));
    lblCompany = new QLabel(current);
    lblCompany->setObjectName(di("lblCompany"));
    lblDesc = new QLabel(current);
    lblDesc->setObjectName(di("lblDesc"));
    curLay->addRow(lblLabel, lblCompany);
    curLay->addRow(di("Inv Desc :"), lblDesc);
    outer->addWidget(current);
    dbgHistory = new ui::DBGrid(di("History"), this);
    dbgHistory->setObjectName(di("dbgHistory"));
    outer->addWidget(dbgHistory, 2);

    auto *buttons = new QHBoxLayout;
    const auto button = [&](const char *name, int caption) {
        auto *b = new QPushButton(LoadZarnResString(caption), this);
        b->setObjectName(QLatin1String(name));
        b->setAutoDefault(false);
        buttons->addWidget(b);
        return b;
    };
    buttons->addStretch(1);
    bbnOK = button("bbnOK", 2000);
    bbnEdit = button("bbnEdit", 2027);
    bbnHelp = button("bbnHelp", 2003);
    bbnHelp->setEnabled(false);
    outer->addLayout(buttons);

    connect(bbnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(bbnEdit, &QPushButton::clicked, this, [this] { Edit(); });
    connect(dbgInvoices, &QAbstractItemView::doubleClicked, this, [this] { Edit(); });
    connect(bbnFind, &QPushButton::clicked, this, &TfrmDispInv::Search);
    // Emptying the field brings the unfiltered list back at once; other changes wait for the
    // button or Enter. Blanks alone disable the button and start no search.
    connect(edFind, &QLineEdit::textChanged, this, [this](const QString &t) {
        bbnFind->setEnabled(!t.trimmed().isEmpty());
        if (t.isEmpty())
            Search();
    });
    connect(edFind, &QLineEdit::returnPressed, this, [this] {
        if (bbnFind->isEnabled())
            Search();
    });
    // Either branch searches once: clear raises textChanged with an empty text, and that handler
    // calls Search. Calling Search after clear would run the query a second time.
    connect(cbFindBy, &QComboBox::currentIndexChanged, this, [this] {
        if (edFind->text().isEmpty())
            Search();
        else
            edFind->clear();
    });
    // clicked is raised only for the button that was pressed. toggled would also be raised for the
    // one being switched off, and the list would be built twice.
    for (QAbstractButton *b : orders->buttons())
        connect(b, &QAbstractButton::clicked, this, &TfrmDispInv::Search);
    connect(ckDescending, &QCheckBox::clicked, this, &TfrmDispInv::Search);

    // Bound before the list opens, so that its rows are counted as they are
    // read: the first screen costs only its own rows.
    dbgInvoices->bind(qryInvoices_.get());
    dbgInvoices->dataSetModel()->setCountAsRead(true);
    dbgInvoices->dataSetModel()->setColumns(
        {di("DSP_ID"), di("InvNo"), di("StockPO"), di("Date"), di("DueDate"), di("Amt"), di("Bal")});
    // Guarded, so that an error while loading the list does not keep the dialog from being built.
    ui::runGuarded([this] { BuildList(); });
    dbgHistory->bind(qryHistory_.get());
    dbgHistory->dataSetModel()->setColumns({di("TYPE"), di("DATE"), di("DESC"), di("DispAmt")});
    // A date shown whole in the font the grid has.
    const int date =
        std::max(58, dbgInvoices->fontMetrics().horizontalAdvance(QDate(2026, 12, 28).toString(db::shortDateFormat())) + 20);
    // The indexes follow the setColumns order above: 0 is DSP_ID, 2 is StockPO, 3 and 4 are the
    // dates, 5 and 6 the amounts. InvNo, column 1, is given no width here.
    for (auto [column, width] : {std::pair{0, 47}, {2, 50}, {3, date}, {4, date}, {5, 65}, {6, 65}})
        dbgInvoices->setColumnTextWidth(column, width);
    for (auto [column, width] : {std::pair{0, 34}, {1, date}, {2, 212}, {3, 86}})
        dbgHistory->setColumnTextWidth(column, width);
    showCurrent();
    resize(720, 620);
}

// The child widgets are deleted by the base destructor, after the queries held as members are
// gone. With their signals blocked and afterScroll cleared, closing the queries cannot call back
// into Search or openHistory.
TfrmDispInv::~TfrmDispInv()
{
    for (QWidget *w : findChildren<QWidget *>())
        w->blockSignals(true);
    for (db::Query *q : {qryInvoices_.get(), qryHistory_.get()}) {
        q->afterScroll = nullptr;
        q->close();
    }
}

// Number is the result when none of the other three buttons is checked, which agrees with the one
// checked at construction.
TInvoiceOrder TfrmDispInv::order() const
{
    if (rbInvoice->isChecked())
        return TInvoiceOrder::Invoice;
    if (rbDate->isChecked())
        return TInvoiceOrder::Date;
    if (rbDueDate->isChecked())
        return TInvoiceOrder::DueDate;
    return TInvoiceOrder::Number;
}

// Each half of the list gets its own conditions, the halves are joined, and an outer SELECT around
// them carries the sort order. The history is reopened at the end. An unreadable date or a failing
// query throws, so callers wrap this in runGuarded.
void TfrmDispInv::BuildList()
{
    // Upper case here is one half of the search that ignores case; the UPPER around the column in
    // condition is the other.
    const QString text = edFind ? edFind->text().trimmed().toUpper() : QString();
    const TInvoiceFind by = cbFindBy ? TInvoiceFind(cbFindBy->currentIndex()) : TInvoiceFind::Number;
    QVariant dateValue;
    // Comes before the query is touched, so a date that cannot be read leaves the open list as it
    // was.
    if (!text.isEmpty() && (by == TInvoiceFind::Date || by == TInvoiceFind::DueDate)) {
        const std::optional<QDate> d = db::readShortDate(text);
        if (!d)
            throw EZarnException(kDiBadDate, {}, {db::shortDateFormat().toUpper()});
        dateValue = *d;
    }
    db::Params params;
    QString vendor = di(kDiVendorPart);
    if (!vendor_.isEmpty()) {
        vendor += di(" AND A.ID = :V");
        params.insert(di("V"), vendor_);
    }
    QString customer = di(kDiCustomerPart);
    // Taken before the search conditions are appended, so it holds the plain list, still limited
    // to vendor_ when one is set.
    const QString fallback = vendor_.isEmpty() ? vendor + di(" UNION ALL ") + customer : vendor;
    if (!text.isEmpty()) {
        const QString like = db::likeContains(text);
        // The customers' half of the list binds the value under a name of its own.
        const auto condition = [&](const QString &column, const char *name) {
            // Dates are compared for equality, all other columns for text contained anywhere. A
            // search by company name adds AND UPPER(V.Company) LIKE :F to the vendor half and AND
            // UPPER(C.Company) LIKE :G to the customer half.
            return dateValue.isValid() ? di(" AND %1 = :%2").arg(column, QLatin1String(name))
                                       : di(" AND UPPER(%1) LIKE :%2").arg(column, QLatin1String(name));
        };
        const QVariant value = dateValue.isValid() ? dateValue : QVariant(like);
        switch (by) {
        case TInvoiceFind::Number:
            vendor += condition(di("A.ID"), "F");
            customer += condition(di("A.CustID"), "G");
            break;
        case TInvoiceFind::Name:
            vendor += condition(di("V.Company"), "F");
            customer += condition(di("C.Company"), "G");
            break;
        case TInvoiceFind::Invoice:
            vendor += condition(di("A.InvNo"), "F");
            customer += condition(di("A.InvNo"), "G");
            break;
        case TInvoiceFind::Description:
            vendor += condition(di("A.\"Desc\""), "F");
            customer += condition(di("A.\"Desc\""), "G");
            break;
        case TInvoiceFind::Date:
            vendor += condition(di("A.\"Date\""), "F");
            customer += condition(di("A.\"Date\""), "G");
            break;
        case TInvoiceFind::DueDate:
            vendor += condition(di("A.DueDate"), "F");
            customer += condition(di("A.DueDate"), "G");
            break;
        case TInvoiceFind::PurchaseOrder:
            vendor += condition(di("h.StockPO"), "F");
            // Customers' invoices carry no purchase order.
            customer += di(" AND 1=0");
            break;
        }
        params.insert(di("F"), value);
        // G is bound only when the statement contains it: the customer half is left out when
        // vendor_ is set, and in a purchase order search it has no parameter.
        if (vendor_.isEmpty() && by != TInvoiceFind::PurchaseOrder)
            params.insert(di("G"), value);
    }
    // Vendors' and customers' invoices ordered as one list, by its own columns.
    QString sql = di("SELECT * FROM (%1) L").arg(vendor_.isEmpty() ? vendor + di(" UNION ALL ") + customer : vendor);
    // The sort belongs to the outer SELECT, so its columns carry the alias L; A, V, C and h are
    // not visible there.
    switch (order()) {
    case TInvoiceOrder::Number:
        // An empty number first on both backends.
        sql += di(" ORDER BY COALESCE(L.ID, ''), COALESCE(L.CustID, '')");
        break;
    case TInvoiceOrder::Invoice:
        sql += di(" ORDER BY L.InvNo");
        break;
    case TInvoiceOrder::Date:
        sql += di(" ORDER BY L.\"Date\"");
        break;
    case TInvoiceOrder::DueDate:
        sql += di(" ORDER BY L.DueDate");
        break;
    }
    if (ckDescending && ckDescending->isChecked())
        sql += di(" DESC");
    // The set of parameters changes from search to search. Without clearParams, F or G of an
    // earlier search would stay set for a statement that does not contain them.
    const auto open = [this](const QString &statement, const db::Params &p) {
        qryInvoices_->close();
        qryInvoices_->setSql(statement);
        qryInvoices_->clearParams();
        for (auto it = p.cbegin(); it != p.cend(); ++it)
            qryInvoices_->setParam(it.key(), it.value());
        qryInvoices_->open();
    };
    // If the database rejects the composed statement, the list is opened again without search
    // condition or sort order. An error in that second attempt goes on to the caller.
    try {
        open(sql, params);
    } catch (const db::DbError &) {
        db::Params vendorOnly;
        if (!vendor_.isEmpty())
            vendorOnly.insert(di("V"), vendor_);
        open(fallback, vendorOnly);
    }
    if (bbnEdit)
        bbnEdit->setEnabled(!qryInvoices_->isEmpty());
    // Called directly as well as from afterScroll, so that the history is also brought up to date
    // when the new list is empty.
    openHistory();
}

// The order matters: the query is rebuilt first, then the grid reloads from it, and the labels
// come last because another invoice may now be current.
void TfrmDispInv::Search()
{
    ui::runGuarded([this] { BuildList(); });
    if (dbgInvoices->dataSetModel())
        dbgInvoices->dataSetModel()->reload();
    showCurrent();
}

// Rows are matched by REFERENCE with no filter on type, so the invoice's own row appears in the
// history together with the other entries that carry its reference.
void TfrmDispInv::openHistory()
{
    if (!qryHistory_)
        return;
    qryHistory_->close();
    qryHistory_->setSql(di("SELECT \"TYPE\", \"DATE\", \"DESC\", AMT, REFERENCE FROM AP WHERE REFERENCE = :R ORDER BY %1")
                            .arg(QLatin1String(db::RecNoColumn)));
    qryHistory_->setParam(di("R"), qryInvoices_->isActive() && !qryInvoices_->isEmpty()
                                       ? qryInvoices_->fieldByName(di("Reference")).asString()
                                       : QString());
    qryHistory_->open();
    showCurrent();
}

// Clears the labels when there is no current invoice, so the details of an earlier one do not
// remain on screen.
void TfrmDispInv::showCurrent()
{
    if (!lblLabel)
        return;
    const bool any = qryInvoices_->isActive() && !qryInvoices_->isEmpty();
    lblLabel->setText(any ? qryInvoices_->fieldByName(di("DSP_LABEL")).asString() : QString());
    lblCompany->setText(any ? qryInvoices_->fieldByName(di("Company")).asString().trimmed() : QString());
    lblDesc->setText(any ? qryInvoices_->fieldByName(di("Desc")).asString().trimmed() : QString());
}

// Works through a live query of its own on the invoice's AP row, because the list is a joined and
// wrapped select and not the table row itself. Number and due date are kept beforehand and
// compared afterwards, so the list is rebuilt only when one of them has changed.
void TfrmDispInv::Edit()
{
    if (!qryInvoices_->isActive() || qryInvoices_->isEmpty())
        return;
    // Kept in a local, because Search reopens the list and the current row is lost.
    const QString reference = qryInvoices_->fieldByName(di("Reference")).asString();
    bool changed = false;
    ui::runGuarded([&] {
        db::Query row(sys_.MainCon(), di("SELECT REFERENCE, INVNO, DUEDATE, \"TYPE\" FROM AP WHERE REFERENCE = :R AND "
                                         "\"TYPE\" = 'IN'"));
        row.setRequestLive(true);
        row.setParam(di("R"), reference);
        row.open();
        // The row may be gone since the list was read. This leaves only the lambda; changed stays
        // false, and the method ends without a rebuild.
        if (row.eof())
            return;
        const QString invNo = row.fieldByName(di("INVNO")).asString();
        const QDate due = row.fieldByName(di("DUEDATE")).asDate();
        EditInvoiceInfo(row, true, 11);
        // Closing and opening again fetches the values from the table, so the comparison does not
        // depend on what the dialog left in the row.
        row.close();
        row.open();
        changed = !row.eof() && (row.fieldByName(di("INVNO")).asString() != invNo ||
                                 row.fieldByName(di("DUEDATE")).asDate() != due);
    });
    // A cancelled dialog leaves the list as it was.
    if (!changed)
        return;
    Search();
    // Puts the cursor back on the edited invoice. It may not be found if its new number or date no
    // longer fits the search.
    qryInvoices_->locate(di("Reference"), {reference});
}

// A blank vendorID lists vendors' and customers' invoices together. The dialog is a local object
// run modally, so it and its queries are gone when this returns. Without a data module nothing is
// shown.
void ShowAPInvoices(const QString &vendorID)
{
    ui::runGuarded([&] {
        TdmSys *sys = dmSys();
        if (!sys)
            return;
        TfrmDispInv dlg(*sys, vendorID, ui::dialogOwner());
        ui::prompter().runModal(dlg);
    });
}

} // namespace zarn::ap

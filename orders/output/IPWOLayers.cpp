// Layer work orders and the choice of their kind.

#include "zarn/orders/IPWOLayers.h"

#include "OutputLayouts.h"

#include "zarn/base/DocPick.h"
#include "zarn/base/KvoUtil.h"
#include "zarn/base/Print.h"
#include "zarn/base/StrUtil.h"
#include "zarn/base/TblSys.h"
#include "zarn/common/DocTypes.h"
#include "zarn/common/ItemTypes.h"
#include "zarn/common/Messages.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/Query.h"
#include "zarn/orders/OERaveDocs.h"
#include "zarn/orders/PurchaseOrderRaise.h"
#include "zarn/orders/RaveEmail.h"
#include "zarn/ui/Prompt.h"

#include <QDir>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <memory>

namespace zarn::orders {

using namespace zarn::layout;

namespace {

// Prints, previews or emails the work orders that tell contractors what to lay for one order or
// invoice. A document number, typed, picked or given by the caller, leads to edInvoiceExit, which
// loads its contractors into the grid; ticking some enables the buttons that call Run. For each
// ticked contractor Run settles the price kind, has FillWorkOrder refill Header and Details, and
// executes the matching layout on them. Grid rows, contractors_ and ticked_ share one row index
// and have to change together. A smaller dialog just chooses the price mode, and the layouts at
// the end read the data by field name.
QPushButton *button(int message, const char *name, QWidget *parent)
{
    auto *b = new QPushButton(LoadZarnResString(message), parent);
    b->setObjectName(QLatin1String(name));
    return b;
}

// Shared by the early check in CheckMailFolder and by Run, which throws it when no run folder can
// be made.
const QString kMailFolderText = QStringLiteral("Email Temp path not set correctly. Please set it in the system defaults.");

// Any mode other than 1 to 3 means that each contractor's own setting decides, as in
// WorkOrderKind.
QString windowCaption(int mode)
{
    switch (mode) {
    case 1: return QStringLiteral("Print Layers Work Order (Prices)");
    case 2: return QStringLiteral("Print Layers Work Order (No Prices)");
    case 3: return QStringLiteral("Print Layers Work Order (S/C Prices)");
    default: return QStringLiteral("Print Layers Work Order (Contractor's Default)");
    }
}

// Lets a price that is NULL, such as that of an item missing from ITEM, count as zero in the sums.
db::Money fieldMoneyOrZeroOf(const db::Field &f) { return f.isNull() ? db::Money() : f.asMoney(); }

} // namespace

// Settles the price kind: 1 standard, 2 none, 3 subcontract. A mode of 1 to 3 wins over the
// contractor's setting; otherwise that setting, which counts from 0, is moved up by one. Mode 0
// with setting 2 gives 3, mode 0 with setting 7 gives 1, and mode 2 gives 2 whatever the setting.
int WorkOrderKind(int mode, int layerWOMode)
{
    if (mode >= 1 && mode <= 3)
        return mode;
    // A contractor's own kind outside 0 to 2 counts as standard prices.
    return layerWOMode >= 0 && layerWOMode <= 2 ? layerWOMode + 1 : 1;
}

// Gives the name under which declareWOLayouts registers the layout of that kind. Anything but 2 or
// 3 falls back to standard prices.
QString WorkOrderReport(int kind)
{
    switch (kind) {
    case 2: return kReportWONoCost;
    case 3: return kReportWOSubCost;
    default: return kReportWOStdPrice;
    }
}

// ---- the dialog ------------------------------------------------------------------------

TfrmIPWOLayers::TfrmIPWOLayers(int mode, const QString &docType, const QString &docNumber, int output, QWidget *parent)
    : QDialog(parent), mode_(mode), output_(output)
{
    setObjectName(QStringLiteral("frmIPWOLayers"));
    setWindowTitle(windowCaption(mode));
    // Run executes the layouts by name, so they have to be registered before the dialog can be
    // used.
    EnsureWOLayouts();
    // These names are the contract between FillWorkOrder, which fills them, and WOLayersLayout,
    // which prints some of them. Renaming one means changing it in each place.
    Header.columns = QStringList{QStringLiteral("ID"),           QStringLiteral("VendorName"),     QStringLiteral("VendorAddress1"),
                                 QStringLiteral("VendorAddress2"), QStringLiteral("VendorCity"),   QStringLiteral("VendorArea"),
                                 QStringLiteral("VendorZipCode"), QStringLiteral("VendorState"),   QStringLiteral("VendorContact"),
                                 QStringLiteral("VendorPhone"),  QStringLiteral("VendorFax"),      QStringLiteral("ShipToAddress1"),
                                 QStringLiteral("ShipToAddress2"), QStringLiteral("ShipToAddress3"), QStringLiteral("ShipToAddress4"),
                                 QStringLiteral("CustomerName"), QStringLiteral("CustomerPhone"),  QStringLiteral("CustomerContact"),
                                 QStringLiteral("InvoiceNumber"), QStringLiteral("LayDate"),       QStringLiteral("SalesPerson"),
                                 QStringLiteral("CustomerID"),   QStringLiteral("Printed"),        QStringLiteral("Total"),
                                 QStringLiteral("GST"),          QStringLiteral("Subtotal"),       QStringLiteral("LayersNotes"),
                                 QStringLiteral("DocType"),      QStringLiteral("JobDescription"), QStringLiteral("JobNumber"),
                                 QStringLiteral("DocumentName")};
    // ID repeats the contractor on each line, and the layout uses it to tie the lines to their
    // header. LabourItem decides whether a line shows its prices.
    Details.columns = QStringList{QStringLiteral("LocationDesc"), QStringLiteral("ItemNumber"), QStringLiteral("ItemDescription"),
                                  QStringLiteral("Cost"),         QStringLiteral("UnitOfMeasure"), QStringLiteral("LabourItem"),
                                  QStringLiteral("Quantity"),     QStringLiteral("ID"),         QStringLiteral("UnitCost")};

    gbDocType = new QGroupBox(QStringLiteral("Document Type"), this);
    rbInvoices = new QRadioButton(QStringLiteral("Invoices"), gbDocType);
    rbInvoices->setObjectName(QStringLiteral("rbInvoices"));
    rbOrders = new QRadioButton(QStringLiteral("Orders"), gbDocType);
    rbOrders->setObjectName(QStringLiteral("rbOrders"));
    auto *tl = new QHBoxLayout(gbDocType);
    tl->addWidget(rbInvoices);
    tl->addWidget(rbOrders);

    gbNumber = new QGroupBox(this);
    lblNumber = new QLabel(gbNumber);
    edInvoice = new QLineEdit(gbNumber);
    edInvoice->setObjectName(QStringLiteral("edInvoice"));
    lblNumber->setBuddy(edInvoice);
    auto *nl = new QHBoxLayout(gbNumber);
    nl->addWidget(lblNumber);
    nl->addWidget(edInvoice, 1);

    gbContractors = new QGroupBox(LoadZarnResString(3152), this);
    dbgVendors = new QTableWidget(0, 2, gbContractors);
    dbgVendors->setObjectName(QStringLiteral("dbgVendors"));
    dbgVendors->setAccessibleName(gbContractors->title());
    dbgVendors->setHorizontalHeaderLabels({LoadZarnResString(3152), QStringLiteral("Print")});
    dbgVendors->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    dbgVendors->verticalHeader()->hide();
    dbgVendors->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbgVendors->setSelectionMode(QAbstractItemView::SingleSelection);
    // Cells can't be edited by hand, so the tick column changes only through ToggleTick and stays
    // in step with ticked_.
    dbgVendors->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dbgVendors->setMinimumSize(320, 140);
    (new QVBoxLayout(gbContractors))->addWidget(dbgVendors);

    bbnPick = button(2002, "bbnPick", this);
    bbnOK = button(2000, "bbnOK", this);
    bbnEmail = button(2126, "bbnEmail", this);
    bbnCancel = button(2001, "bbnCancel", this);
    bbnHelp = button(2003, "bbnHelp", this);
    bbnHelp->hide();
    auto *buttons = new QVBoxLayout;
    for (QPushButton *b : {bbnPick, bbnOK, bbnEmail, bbnCancel, bbnHelp})
        buttons->addWidget(b);
    buttons->addStretch();
    auto *left = new QVBoxLayout;
    left->addWidget(gbDocType);
    left->addWidget(gbNumber);
    left->addWidget(gbContractors, 1);
    auto *root = new QHBoxLayout(this);
    root->setContentsMargins(4, 4, 4, 4);
    root->addLayout(left, 1);
    root->addLayout(buttons);

    // Pick becomes available when the number field gets the focus, OK and Email once a contractor
    // is ticked.
    bbnPick->setEnabled(false);
    bbnOK->setEnabled(false);
    bbnEmail->setEnabled(false);
    // The filter sees focus changes, keys and double clicks before the two widgets do; eventFilter
    // holds the rules.
    edInvoice->installEventFilter(this);
    dbgVendors->installEventFilter(this);
    // The clicked signal does not fire for setChecked, which is why the constructor calls
    // rgDocTypeClick itself after choosing the button.
    connect(rbInvoices, &QRadioButton::clicked, this, [this] { rgDocTypeClick(); });
    connect(rbOrders, &QRadioButton::clicked, this, [this] { rgDocTypeClick(); });
    // Typing makes the loaded contractors out of date, so they are dropped at once. textEdited
    // ignores setText, so edInvoiceExit can write the padded number back without emptying the
    // list.
    connect(edInvoice, &QLineEdit::textEdited, this, [this] {
        contractors_.clear();
        ticked_.clear();
        dbgVendors->setRowCount(0);
        UpdateButtons();
    });
    connect(dbgVendors, &QTableWidget::cellDoubleClicked, this, [this](int row, int) { ToggleTick(row); });
    connect(bbnPick, &QPushButton::clicked, this, [this] { guarded(&TfrmIPWOLayers::bbnPickClick); });
    connect(bbnOK, &QPushButton::clicked, this, [this] { guarded(&TfrmIPWOLayers::bbnOKClick); });
    connect(bbnEmail, &QPushButton::clicked, this, [this] { guarded(&TfrmIPWOLayers::bbnEmailClick); });
    connect(bbnCancel, &QPushButton::clicked, this, &QDialog::reject);

    (docType.trimmed() == QLatin1String("O") ? rbOrders : rbInvoices)->setChecked(true);
    // Sets the captions for the chosen type. It also clears the number field, so it has to run
    // before the caller's number is put in.
    rgDocTypeClick();
    // A number from the caller is loaded at once and the groups for choosing another document are
    // hidden. Here edInvoiceExit is called without guarded, so an unknown number or one without
    // contractors throws out of the constructor and the dialog never opens.
    if (!docNumber.trimmed().isEmpty()) {
        edInvoice->setText(docNumber);
        edInvoiceExit();
        gbDocType->hide();
        gbNumber->hide();
    }
    // Any output but 0 was settled by the caller, so the separate email button goes. For email the
    // folder is checked now, before the user spends time on ticking.
    if (output_ != 0) {
        bbnEmail->hide();
        if (output_ == 3)
            CheckMailFolder();
    }
    adjustSize();
    CenterFormOnScreen(this);
}

QString TfrmIPWOLayers::docTypeLetter() const { return rbOrders->isChecked() ? QStringLiteral("O") : QStringLiteral("I"); }

// Throws unless the MailTemp setting names an existing folder. A setting of blanks counts as none.
void TfrmIPWOLayers::CheckMailFolder() const
{
    const QString mail = PurchaseSysModule().Sys()[QStringLiteral("MailTemp")].asString().trimmed();
    if (mail.isEmpty() || !QDir(mail).exists())
        throw EZarnException(kMailFolderText);
}

// Runs a handler inside ui::runGuarded, so that an exception from it is dealt with there and does
// not travel through Qt's signal or event code.
void TfrmIPWOLayers::guarded(void (TfrmIPWOLayers::*handler)())
{
    ui::runGuarded([&] { (this->*handler)(); });
}

// An order and an invoice may carry the same number, so a change of type discards the number, the
// contractors and the ticks. With no ticks left, UpdateButtons disables OK and Email.
void TfrmIPWOLayers::rgDocTypeClick()
{
    const int name = rbOrders->isChecked() ? 19 : 7;
    lblNumber->setText(LoadZarnResString(name) + QStringLiteral(" # :"));
    gbNumber->setTitle(LoadZarnResString(name));
    edInvoice->clear();
    contractors_.clear();
    ticked_.clear();
    dbgVendors->setRowCount(0);
    UpdateButtons();
}

// Gives the number field and the grid their keyboard and focus behaviour. Returning true consumes
// an event; the rest goes on to QDialog.
bool TfrmIPWOLayers::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == edInvoice) {
        if (event->type() == QEvent::FocusIn) {
            bbnPick->setEnabled(true);
        } else if (event->type() == QEvent::FocusOut) {
            // Pick stays enabled when it is the widget taking the focus, because disabling it here
            // would lose the click that is on its way.
            if (focusWidget() != bbnPick)
                bbnPick->setEnabled(false);
            // Leaving the field loads the document, except on the way to Cancel or Pick, when
            // contractors are already listed, or when the dialog is not visible. Without these
            // exceptions a wrong number would raise an error even while the user is cancelling.
            if (isVisible() && focusWidget() != bbnCancel && focusWidget() != bbnPick && contractors_.isEmpty())
                guarded(&TfrmIPWOLayers::edInvoiceExit);
        } else if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            // Enter loads the document and is consumed, as QDialog would otherwise pass it to its
            // default button.
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                guarded(&TfrmIPWOLayers::edInvoiceExit);
                return true;
            }
        } else if (event->type() == QEvent::MouseButtonDblClick) {
            guarded(&TfrmIPWOLayers::bbnPickClick);
            return true;
        }
    } else if (watched == dbgVendors && event->type() == QEvent::KeyPress
               && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Space) {
        // currentRow is -1 when no cell is current, and ToggleTick ignores that.
        ToggleTick(dbgVendors->currentRow());
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// Offers the documents of the current type that have a contractor on some line. The join yields
// one row per such line, so DISTINCT is needed to list an invoice with four contractor lines once.
void TfrmIPWOLayers::bbnPickClick()
{
    const QString t = docTypeLetter();
    const QString sql = QStringLiteral("SELECT DISTINCT O.NUMBER, O.\"DATE\", O.SUBTOTAL + O.FEDTAX TOTAL, O.POSTED, O.ID, C.COMPANY "
                                       "FROM (OE O INNER JOIN CUST C ON O.ID = C.ID) INNER JOIN OEDET D ON (O.TYPE = D.TYPE "
                                       "AND O.NUMBER = D.NUMBER) WHERE O.TYPE = '%1' AND D.PARENTVEND <> ''")
                            .arg(t);
    const bool orders = t == QLatin1String("O");
    QVariant picked;
    // A false result means that nothing was picked, and the number and contractors stay as they
    // were. The first heading differs between orders and invoices.
    if (!PickRecordExRes(PurchaseSysModule().MainCon(), sql, orders ? QStringLiteral("Order") : QStringLiteral("Invoice"),
                         QStringLiteral("NUMBER"), picked, 0,
                         {orders ? 3151 : 3036, 3002, 3023, 3072, 3026, 3027},
                         {QStringLiteral("O.NUMBER"), QStringLiteral("O.\"DATE\""), QStringLiteral("O.ID"), QStringLiteral("C.COMPANY")},
                         {orders ? 3151 : 3036, 3002, 3026, 3027}, {orders ? 3151 : 3036, 3002, 3026, 3027}))
        return;
    // setText sets off neither the textEdited handler nor a load, so the contractors are fetched
    // by the explicit call that follows.
    edInvoice->setText(picked.toString());
    edInvoiceExit();
}

// Turns the typed number into a loaded document: pads it, checks that it exists, then rebuilds the
// contractor list. An empty field is left alone without an error. On failure the number is
// selected again for correction and the exception goes on to the caller.
void TfrmIPWOLayers::edInvoiceExit()
{
    const QString typed = edInvoice->text().trimmed();
    if (typed.isEmpty())
        return;
    try {
        // Numbers are compared in their stored form, right-justified to 8 characters: 1234 becomes
        // four blanks and 1234.
        const QString number = RightJustify(typed, 8);
        edInvoice->setText(number);
        const QString type = docTypeLetter();
        db::Connection &con = *PurchaseSysModule().MainCon();
        // Checked on its own, so that a document that does not exist gets a different message from
        // one without contractors.
        if (!con.scalar(QStringLiteral("SELECT COUNT(*) FROM OE WHERE NUMBER = :N AND TYPE = :T"),
                        {{QStringLiteral("N"), number}, {QStringLiteral("T"), type}})
                 .toInt())
            throw EZarnException(6006, {type == QLatin1String("O") ? 19 : 7});
        // Grouping gives one row per contractor however many lines it has. The outer join keeps a
        // contractor whose VEND record is gone; it appears with an empty name, and FillWorkOrder
        // throws if it is ticked.
        db::Query q(PurchaseSysModule().MainCon(),
                    QStringLiteral("SELECT D.PARENTVEND, V.COMPANY FROM OEDET D LEFT OUTER JOIN VEND V ON V.ID = D.PARENTVEND "
                                   "WHERE D.NUMBER = :N AND D.TYPE = :T AND TRIM(D.PARENTVEND) <> '' "
                                   "GROUP BY D.PARENTVEND, V.COMPANY ORDER BY D.PARENTVEND"));
        q.setParam(QStringLiteral("N"), number);
        q.setParam(QStringLiteral("T"), type);
        q.open();
        contractors_.clear();
        ticked_.clear();
        dbgVendors->setRowCount(0);
        // Run and FillWorkOrder read number_ and not the edit field, so it is set together with
        // the list it belongs to.
        number_ = number;
        for (; !q.eof(); q.next()) {
            const int row = dbgVendors->rowCount();
            dbgVendors->insertRow(row);
            // Appended in the same pass as the grid row, so the row number is also the index here.
            // The ID is kept untrimmed because later queries compare it as stored.
            contractors_ << q[QStringLiteral("PARENTVEND")].asString();
            dbgVendors->setItem(row, 0, new QTableWidgetItem(q[QStringLiteral("COMPANY")].asString().trimmed()));
            // The empty cell is needed: ToggleTick calls setText on the item it finds here.
            dbgVendors->setItem(row, 1, new QTableWidgetItem(QString()));
        }
        if (contractors_.isEmpty()) {
            UpdateButtons();
            throw EZarnException(6325);
        }
        // With a single contractor there is nothing to choose, so it is ticked at once and OK is
        // ready.
        if (contractors_.size() == 1)
            ToggleTick(0);
        dbgVendors->setCurrentCell(0, 0);
        UpdateButtons();
    } catch (...) {
        // During construction the dialog is not yet visible and there is no field to send the user
        // back to, so the exception is simply passed on.
        if (isVisible()) {
            edInvoice->setFocus();
            edInvoice->selectAll();
        }
        throw;
    }
}

// The one place where a tick is added or removed. ticked_ holds the truth and the mark in column 1
// merely shows it; a row outside the list is ignored.
void TfrmIPWOLayers::ToggleTick(int row)
{
    if (row < 0 || row >= contractors_.size())
        return;
    if (ticked_.contains(row))
        ticked_.remove(row);
    else
        ticked_.insert(row);
    dbgVendors->item(row, 1)->setText(ticked_.contains(row) ? QStringLiteral("\u2714") : QString());
    UpdateButtons();
}

bool TfrmIPWOLayers::IsTicked(int row) const { return ticked_.contains(row); }
int TfrmIPWOLayers::ContractorCount() const { return int(contractors_.size()); }
// value() gives an empty string for a row outside the list, where indexing would not be allowed.
QString TfrmIPWOLayers::ContractorID(int row) const { return contractors_.value(row); }

void TfrmIPWOLayers::UpdateButtons()
{
    const bool any = !ticked_.isEmpty();
    bbnOK->setEnabled(any);
    bbnEmail->setEnabled(any);
}

void TfrmIPWOLayers::bbnOKClick()
{
    // If Run throws, accept is not reached and the dialog stays open with its ticks.
    Run();
    accept();
}

void TfrmIPWOLayers::bbnEmailClick()
{
    output_ = 3;
    // Checked before Run, so a missing folder stops the mailing before any report is made. There
    // is no accept afterwards, so the dialog stays open.
    CheckMailFolder();
    Run();
}

// Rebuilds Header and Details for one contractor of the loaded document, replacing the data of the
// previous one. Each contractor's report therefore has to be executed before the next call. The
// kind decides which unit price labour gets; hiding prices is left to the layout.
void TfrmIPWOLayers::FillWorkOrder(const QString &contractor, int kind)
{
    TdmSys &sys = PurchaseSysModule();
    const db::ConnectionPtr con = sys.MainCon();
    const QString type = docTypeLetter();
    // The outer join keeps documents that have no note; their LAYDESC is then NULL.
    db::Query doc(con, QStringLiteral("SELECT O.ID, O.TYPE, O.NUMBER, O.SALESMAN, O.LAYDATE, O.SHIPTO1, O.SHIPTO2, O.SHIPTO3, "
                                      "O.SHIPTO4, O.JOBNO, N.LAYDESC FROM OE O LEFT OUTER JOIN OENOTE N ON N.NUMBER = O.NUMBER "
                                      "AND N.TYPE = O.TYPE WHERE O.NUMBER = :N AND O.TYPE = :T"));
    doc.setParam(QStringLiteral("N"), number_);
    doc.setParam(QStringLiteral("T"), type);
    doc.open();
    db::Query vend(con, QStringLiteral("SELECT * FROM VEND WHERE ID = :V"));
    vend.setParam(QStringLiteral("V"), contractor);
    vend.open();
    // A work order can't be addressed without its contractor, so a missing VEND record is an
    // error. A missing customer, further down, just leaves the customer fields unset.
    if (vend.eof())
        throw EZarnException(6006, {45});
    db::Query cust(con, QStringLiteral("SELECT ID, COMPANY, CONTACT, PHONE FROM CUST WHERE ID = :I"));
    cust.setParam(QStringLiteral("I"), doc[QStringLiteral("ID")].value());
    cust.open();
    const auto v = [&](const char *f) { return vend[QLatin1String(f)].asString(); };
    // Two names cross over here: ZIP fills VendorArea, while the postcode comes from ZIPCODE. The
    // job is looked up with the untrimmed JOBNO, as stored, and trimmed for print alone.
    QVariantMap h{{QStringLiteral("ID"), v("ID")},
                  {QStringLiteral("VendorName"), v("COMPANY")},
                  {QStringLiteral("VendorAddress1"), v("ADDR1")},
                  {QStringLiteral("VendorAddress2"), v("ADDR2")},
                  {QStringLiteral("VendorCity"), v("CITY")},
                  {QStringLiteral("VendorArea"), v("ZIP")},
                  {QStringLiteral("VendorState"), v("STATE")},
                  {QStringLiteral("VendorZipCode"), v("ZIPCODE")},
                  {QStringLiteral("VendorContact"), v("CONTACT")},
                  {QStringLiteral("VendorPhone"), v("PHONE")},
                  {QStringLiteral("VendorFax"), v("FAX")},
                  {QStringLiteral("InvoiceNumber"), doc[QStringLiteral("NUMBER")].asString()},
                  {QStringLiteral("SalesPerson"), doc[QStringLiteral("SALESMAN")].asString()},
                  {QStringLiteral("LayDate"), doc[QStringLiteral("LAYDATE")].value()},
                  {QStringLiteral("JobNumber"), doc[QStringLiteral("JOBNO")].asString().trimmed()},
                  {QStringLiteral("JobDescription"),
                   con->scalar(QStringLiteral("SELECT [DESC] FROM Jobs WHERE JOBNO = :J"),
                               {{QStringLiteral("J"), doc[QStringLiteral("JOBNO")].value()}})
                       .toString()
                       .trimmed()},
                  {QStringLiteral("Printed"), QDate::currentDate()},
                  {QStringLiteral("LayersNotes"), doc[QStringLiteral("LAYDESC")].asString()},
                  {QStringLiteral("DocType"), doc[QStringLiteral("TYPE")].asString()},
                  {QStringLiteral("DocumentName"), GetDocName(type)}};
    for (int i = 1; i <= 4; ++i)
        h[QStringLiteral("ShipToAddress%1").arg(i)] = doc[QStringLiteral("SHIPTO%1").arg(i)].asString();
    if (!cust.eof()) {
        h[QStringLiteral("CustomerName")] = cust[QStringLiteral("COMPANY")].asString();
        h[QStringLiteral("CustomerContact")] = cust[QStringLiteral("CONTACT")].asString();
        h[QStringLiteral("CustomerPhone")] = cust[QStringLiteral("PHONE")].asString();
        h[QStringLiteral("CustomerID")] = cust[QStringLiteral("ID")].asString();
    }

    // A line with several cuts comes back once per cut, and the outer joins keep lines without
    // cuts and items missing from ITEM. Sorting by location first groups the work by room, with
    // rows that have no location at the top.
    db::Query lines(con, QStringLiteral("SELECT C.LOCNDESC, C.QUANTITY, D.ITEM, D.[DESC], D.QTYSHIP, D.COST, D.TAXABLE, "
                                        "I.UOFMSALES, I.SUBCOST, I.TYPE ITEMTYPE FROM (OEDET D LEFT OUTER JOIN ITEMCUTS C ON "
                                        "C.TYPE = D.TYPE AND C.NUMBER = D.NUMBER AND C.ITEM = D.ITEM AND C.PARENTREC = D.RECORDNO) "
                                        "LEFT OUTER JOIN ITEM I ON I.ITEM = D.ITEM WHERE D.TYPE = :T AND D.NUMBER = :N AND "
                                        "D.PARENTVEND = :V ORDER BY COALESCE(C.LOCNDESC, ''), D.ITEM, D.RECORDNO, C.CUTID"));
    lines.setParam(QStringLiteral("T"), type);
    lines.setParam(QStringLiteral("N"), number_);
    lines.setParam(QStringLiteral("V"), contractor);
    lines.open();
    db::Money subtotal, tax;
    Details.rows.clear();
    for (; !lines.eof(); lines.next()) {
        // -1 marks a line whose item type is unknown, kept apart from the real type numbers.
        const int itemType = lines[QStringLiteral("ITEMTYPE")].isNull() ? -1 : lines[QStringLiteral("ITEMTYPE")].asInteger();
        // A kit line is neither printed nor added to the totals.
        if (IsKit(itemType))
            continue;
        const QString location = lines[QStringLiteral("LOCNDESC")].asString();
        // A row with a location takes the quantity of its cut, any other that of the document
        // line. A line of 10 cut as 6 for one room and 4 for another thus prints as 6 and 4, not
        // as 10 twice.
        const double qty = location.trimmed().isEmpty() ? lines[QStringLiteral("QTYSHIP")].asFloat()
                                                        : lines[QStringLiteral("QUANTITY")].asFloat();
        const bool labour = IsLabour(itemType);
        // Materials keep zero here, so they are listed for the layer but add nothing to the amount
        // payable.
        db::Money unit, cost;
        if (labour) {
            // Kind 3 prices labour from the item's SUBCOST, the other kinds from the COST on the
            // document line. At a SUBCOST of 8.50 a quantity of 10 costs 85.00.
            unit = kind == 3 ? fieldMoneyOrZeroOf(lines[QStringLiteral("SUBCOST")]) : fieldMoneyOrZeroOf(lines[QStringLiteral("COST")]);
            cost = unit.multipliedBy(qty);
            subtotal += cost;
            // The rate is a percentage and may be absent, in which case no tax is added. A rate of
            // 15 becomes 0.15, so 85.00 of labour adds 12.75; the factor keeps four decimals so
            // that 12.5 stays 0.125.
            if (const auto rate = PurchaseTaxRate(*con, lines[QStringLiteral("TAXABLE")].asString()))
                tax += cost.multipliedBy(RoundToXDP(*rate / 100, 4));
        }
        Details.rows << QVariantMap{{QStringLiteral("ID"), contractor},
                                    {QStringLiteral("LocationDesc"), location},
                                    {QStringLiteral("ItemNumber"), lines[QStringLiteral("ITEM")].asString()},
                                    {QStringLiteral("ItemDescription"), lines[QStringLiteral("DESC")].asString()},
                                    {QStringLiteral("UnitOfMeasure"), lines[QStringLiteral("UOFMSALES")].asString()},
                                    {QStringLiteral("Quantity"), qty},
                                    {QStringLiteral("LabourItem"), labour},
                                    {QStringLiteral("UnitCost"), QVariant::fromValue(unit)},
                                    {QStringLiteral("Cost"), QVariant::fromValue(cost)}};
    }
    h[QStringLiteral("Subtotal")] = QVariant::fromValue(subtotal);
    h[QStringLiteral("GST")] = QVariant::fromValue(tax);
    h[QStringLiteral("Total")] = QVariant::fromValue(subtotal + tax);
    // There is one header row per work order, since each contractor gets a report of its own.
    Header.rows = {h};
}

// Produces a report for each ticked contractor and sends it where output_ says. Emails are
// gathered in one batch and shown once at the end. ReportsRun, EmailFiles and EmailFolders
// describe the latest run and are emptied at its start.
void TfrmIPWOLayers::Run()
{
    // This test comes before the output is looked at, so previews and emails need an installed
    // printer too.
    if (!PrinterInstalled()) {
        ui::showMessage(ui::MessageKind::Error, 6547, LoadZarnResString(6547));
        return;
    }
    TdmSys &sys = PurchaseSysModule();
    const bool email = output_ == 3;
    const QString docName = GetDocName(docTypeLetter());
    QString runFolder;
    std::unique_ptr<TfrmRaveEmail> batch;
    ReportsRun.clear();
    EmailFiles.clear();
    EmailFolders.clear();
    // The batch goes first because it was given files inside the folder that is then deleted.
    // Success and failure both pass through here, so no run folder is left behind on purpose.
    const auto cleanUp = [&] {
        batch.reset();
        if (!runFolder.isEmpty())
            QDir(runFolder).removeRecursively();
    };
    try {
        if (email) {
            runFolder = NewMailRunFolder(sys.Sys()[QStringLiteral("MailTemp")].asString());
            // An empty name means that no folder could be made, so the run stops before the first
            // report.
            if (runFolder.isEmpty())
                throw EZarnException(kMailFolderText);
            batch.reset(NewEmailBatch());
        }
        // Work orders come out in grid order, which is by contractor ID, whatever order the ticks
        // were set in.
        for (int row = 0; row < contractors_.size(); ++row) {
            if (!ticked_.contains(row))
                continue;
            const QString contractor = contractors_[row];
            // Read afresh for each contractor, as mode 0 can give each a different kind. A NULL
            // setting becomes 0 and so means standard prices.
            const int layerMode = sys.MainCon()
                                      ->scalar(QStringLiteral("SELECT LayerWOMode FROM VEND WHERE ID = :V"),
                                               {{QStringLiteral("V"), contractor}})
                                      .toInt();
            const int kind = WorkOrderKind(mode_, layerMode);
            FillWorkOrder(contractor, kind);
            TLayoutRun run(&sys);
            // Both connection names have to match those used in WOLayersLayout, or its bands would
            // find no rows.
            run.SetConnection(QStringLiteral("rvWOLayersHeader_"), Header.Source());
            run.SetConnection(QStringLiteral("rvWOLayersDetails_"), Details.Source());
            QString file;
            switch (output_) {
            case 1: run.SetDestination(TLayoutDestination::Printer); break;
            case 2: run.SetDestination(TLayoutDestination::Preview); break;
            case 3: {
                // Each contractor's file in a folder of its own: they share a name.
                const QString folder = QDir(runFolder).filePath(QString::number(EmailFolders.size() + 1));
                // The subfolders are numbered from 1 by the count made so far, so the second
                // contractor's file goes into folder 2.
                QDir().mkpath(folder);
                EmailFolders << folder;
                // Characters that a file name can't hold are removed from the document name and
                // number. The result is the same for each contractor of the run.
                file = QDir(folder).filePath(RemoveFileNameChars(docName + QLatin1Char(' ') + number_.trimmed())
                                             + QStringLiteral(".pdf"));
                run.SetDestination(TLayoutDestination::File);
                run.SetOutputFile(file);
                break;
            }
            default: run.SetDestination(TLayoutDestination::Dialog); break;
            }
            const QString report = WorkOrderReport(kind);
            ReportsRun << report;
            run.Execute(report);
            if (email) {
                // Recorded after Execute, so a report that throws is neither listed nor attached.
                EmailFiles << file;
                batch->AddEmail(file, docName + QLatin1Char(' ') + number_.trimmed(), contractor, epkVendor);
            }
        }
        // One window for the whole batch, shown after the last file is written. The files are
        // deleted soon after ShowBatch returns, so nothing may still need them by then.
        if (email)
            batch->ShowBatch();
    } catch (...) {
        cleanUp();
        throw;
    }
    cleanUp();
}

// The form is built inside the guard because its constructor can throw, for an unknown number or a
// missing mail folder for instance.
void ExecuteLayersWorkOrder(int mode, const QString &docType, const QString &docNumber, int output)
{
    ui::runGuarded([&] {
        TfrmIPWOLayers form(mode, docType, docNumber, output, ui::dialogOwner());
        ui::prompter().runModal(form);
    });
}

// ---- "Layers Work Order" -----------------------------------------------------------

TfrmLayerWOSelect::TfrmLayerWOSelect(const QString &docNumber, const QString &docType, int output, QWidget *parent)
    : QDialog(parent), number_(docNumber), type_(docType), output_(output)
{
    setObjectName(QStringLiteral("frmLayerWOSelect"));
    setWindowTitle(QStringLiteral("Layers Work Order"));
    rgSelect = new QGroupBox(QStringLiteral("Select Layers Work Order"), this);
    auto *gl = new QVBoxLayout(rgSelect);
    // The order is significant: Mode returns the index of the checked button, and WorkOrderKind
    // reads 0 as the contractor's default and 1 to 3 as fixed kinds.
    const char *captions[] = {"Contractor's Default", "Standard Prices", "No Prices", "Subcontractor Prices"};
    for (int i = 0; i < 4; ++i) {
        rbKinds[i] = new QRadioButton(QLatin1String(captions[i]), rgSelect);
        rbKinds[i]->setObjectName(QStringLiteral("rgSelect_%1").arg(i));
        gl->addWidget(rbKinds[i]);
    }
    rbKinds[0]->setChecked(true);
    bbnOK = button(2000, "bbnOK", this);
    bbnCancel = button(2001, "bbnCancel", this);
    bbnHelp = button(2003, "bbnHelp", this);
    bbnHelp->hide();
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton *b : {bbnOK, bbnCancel, bbnHelp})
        buttons->addWidget(b);
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(4, 4, 4, 4);
    root->addWidget(rgSelect);
    root->addLayout(buttons);
    // Called without a guard of its own, as ExecuteLayersWorkOrder already runs its work inside
    // one.
    connect(bbnOK, &QPushButton::clicked, this, [this] { bbnOKClick(); });
    connect(bbnCancel, &QPushButton::clicked, this, &QDialog::reject);
    adjustSize();
    CenterFormOnScreen(this);
}

// Falls back to 0, the contractor's default, if no button is checked.
int TfrmLayerWOSelect::Mode() const
{
    for (int i = 0; i < 4; ++i)
        if (rbKinds[i]->isChecked())
            return i;
    return 0;
}

void TfrmLayerWOSelect::bbnOKClick()
{
    ExecuteLayersWorkOrder(Mode(), type_, number_, output_);
    // Reached when the modal work order dialog has finished, so this one stays behind it until
    // then.
    accept();
}

// ---- layouts ---------------------------------------------------------------------

namespace {

using outputlayouts::kMoneyFmt;
TLayoutFont woFont(double size, bool bold = false) { return outputlayouts::font(size, bold); }

} // namespace

// Builds the page for one price kind: company heading, a block for contractor, customer and
// document, the lines, and the totals. Kind 2 has the same page without the price columns and
// totals; kind 3 differs from kind 1 in its heading, as its other prices come from FillWorkOrder.
TLayout WOLayersLayout(int kind)
{
    TLayout l;
    l.name = WorkOrderReport(kind);
    l.title = QStringLiteral("Layers Work Order");
    // The printable width. Right-hand columns are measured from it, so they follow a change of
    // page size or margins.
    const double w = l.PageWidth() - l.marginLeft - l.marginRight;
    const QString hdr = QStringLiteral("rvWOLayersHeader_");
    const bool prices = kind != 2;
    l.bands.push_back(outputlayouts::CompanyHeading(
        w, kind == 3 ? QStringLiteral("WORK ORDER (S/C PRICES)") : QStringLiteral("WORK ORDER"), 14));
    // The positions are left edge, top and width. The column titles in the shaded box belong to
    // this band, so their left edges have to agree with those of the line band below.
    l.bands.push_back(Band(TBandKind::Data, 1.65,
                           {Text(0, 0, QStringLiteral("Contractor"), woFont(8, true)),
                            DataText(0, 0.16, 3.2, QStringLiteral("VendorName"), {}, woFont(10, true)),
                            DataText(0, 0.33, 3.2, QStringLiteral("VendorAddress1"), {}, woFont(9)),
                            DataText(0, 0.49, 3.2, QStringLiteral("VendorCity"), {}, woFont(9)),
                            DataText(0, 0.65, 3.2, QStringLiteral("VendorPhone"), {}, woFont(9)),
                            Text(3.4, 0, QStringLiteral("Install At"), woFont(8, true)),
                            // The name has all the room up to the document block.
                            DataText(3.4, 0.16, 2.15, QStringLiteral("CustomerName"), {}, woFont(9, true)),
                            DataText(3.4, 0.32, 2.1, QStringLiteral("ShipToAddress1"), {}, woFont(9)),
                            DataText(3.4, 0.48, 2.1, QStringLiteral("ShipToAddress2"), {}, woFont(9)),
                            DataText(3.4, 0.64, 2.1, QStringLiteral("ShipToAddress3"), {}, woFont(9)),
                            DataText(3.4, 0.80, 2.1, QStringLiteral("CustomerPhone"), {}, woFont(9)),
                            DataText(5.6, 0, 0.8, QStringLiteral("DocumentName"), {}, woFont(8, true)),
                            DataText(6.3, 0, w - 6.3, QStringLiteral("InvoiceNumber"), {}, woFont(10, true), TJustify::Right),
                            Text(5.6, 0.17, QStringLiteral("Lay date"), woFont(8)),
                            DataText(6.3, 0.17, w - 6.3, QStringLiteral("LayDate"), {}, woFont(9), TJustify::Right),
                            Text(5.6, 0.33, QStringLiteral("Job"), woFont(8)),
                            DataText(6.3, 0.33, w - 6.3, QStringLiteral("JobNumber"), {}, woFont(9), TJustify::Right),
                            Text(5.6, 0.49, QStringLiteral("Salesperson"), woFont(8)),
                            DataText(6.3, 0.49, w - 6.3, QStringLiteral("SalesPerson"), {}, woFont(9), TJustify::Right),
                            Text(5.6, 0.65, QStringLiteral("Printed"), woFont(8)),
                            DataText(6.3, 0.65, w - 6.3, QStringLiteral("Printed"), {}, woFont(9), TJustify::Right),
                            Memo(0, 1.0, w, QStringLiteral("LayersNotes"), woFont(9)),
                            Box(0, 1.35, w, 0.25, 0.01, QColor(230, 230, 230)),
                            Text(0.05, 1.4, QStringLiteral("Location"), woFont(8, true)),
                            Text(1.5, 1.4, QStringLiteral("Item"), woFont(8, true)),
                            Text(2.6, 1.4, QStringLiteral("Description"), woFont(8, true)),
                            Text(4.3, 1.4, QStringLiteral("Quantity"), woFont(8, true), TJustify::Right, 0.75)},
                           hdr, QStringLiteral("dbHeader")));
    // The price titles go into the last band added, which must still be the header block, so this
    // has to come before the line band is pushed. The width w - 6.15 from 6.1 ends 0.05 short of
    // the box edge.
    if (prices) {
        auto &items = l.bands.back().items;
        items.push_back(Text(5.45, 1.4, QStringLiteral("Unit"), woFont(8, true), TJustify::Right, 0.65));
        items.push_back(Text(6.1, 1.4, QStringLiteral("Amount"), woFont(8, true), TJustify::Right, w - 6.15));
    }
    std::vector<TLayoutItem> line{DataText(0.05, 0, 1.4, QStringLiteral("LocationDesc"), {}, woFont(8)),
                                  DataText(1.5, 0, 1.05, QStringLiteral("ItemNumber"), {}, woFont(8)),
                                  // A description longer than its column goes on below.
                                  Memo(2.6, 0, 1.65, QStringLiteral("ItemDescription"), woFont(9)),
                                  DataText(4.3, 0, 0.75, QStringLiteral("Quantity"), QStringLiteral("#,##0.00"), woFont(9),
                                           TJustify::Right),
                                  DataText(5.08, 0, 0.35, QStringLiteral("UnitOfMeasure"), {}, woFont(7))};
    if (prices) {
        TLayoutItem unit = DataText(5.45, 0, 0.65, QStringLiteral("UnitCost"), kMoneyFmt, woFont(9), TJustify::Right);
        // Materials carry zero prices, and this condition leaves their price cells blank instead
        // of printing 0.00. The amount below follows the same rule.
        unit.showWhen = QStringLiteral("LabourItem");
        TLayoutItem cost = DataText(6.1, 0, w - 6.15, QStringLiteral("Cost"), kMoneyFmt, woFont(9), TJustify::Right);
        cost.showWhen = QStringLiteral("LabourItem");
        line.push_back(unit);
        line.push_back(cost);
    }
    TLayoutBand lines = Band(TBandKind::Data, 0.2, std::move(line), QStringLiteral("rvWOLayersDetails_"), QStringLiteral("dbLines"));
    // Makes the lines print under the header block, limited to rows whose ID equals that of the
    // header.
    lines.controller = QStringLiteral("dbHeader");
    lines.masterKeys = QStringList{QStringLiteral("ID")};
    lines.detailKeys = QStringList{QStringLiteral("ID")};
    l.bands.push_back(lines);
    // Totals would give the prices away, so they are left out together with the columns.
    if (prices) {
        TLayoutBand totals = outputlayouts::TotalsBand(w, QStringLiteral("Subtotal"), QStringLiteral("GST"),
                                                       QStringLiteral("Total"), QStringLiteral("dbHeader"));
        l.bands.push_back(totals);
    }
    return l;
}

namespace {

// Registers a builder for each kind, so a layout is built when the registry calls for it. The
// numbers have to agree with WorkOrderReport, which supplies the names.
void declareWOLayouts(LayoutRegistry &r)
{
    r.add(kReportWOStdPrice, [] { return WOLayersLayout(1); });
    r.add(kReportWONoCost, [] { return WOLayersLayout(2); });
    r.add(kReportWOSubCost, [] { return WOLayersLayout(3); });
}

} // namespace

ZARN_REGISTER_LAYOUTS(declareWOLayouts)

void EnsureWOLayouts()
{
    // Testing one name is enough because declareWOLayouts adds the three together. The test keeps
    // a second call from registering them again.
    if (!LayoutRegistry::instance().has(kReportWOStdPrice))
        declareWOLayouts(LayoutRegistry::instance());
}

} // namespace zarn::orders

/*
 * Edits one customer complaint row in a dialog, and prints it or mails it as a PDF through a
 * report layout built here in code. AddComplaintRules hooks the dataset first: it adds the
 * calculated names and addresses the dialog and report read, and sets defaults, the completion
 * date and the action date check. The dialog binds its controls to the row, showEvent sets them up
 * for a new or an existing complaint, and picks write to the row's fields. Print, PrintTo and
 * Email all go through layOut, which reads the row as it stands, saved or not. The reason box is
 * not bound to the row, so storeReason has to copy it across before each layout or post.
 */
#include "zarn/cm/Complaints.h"

#include "zarn/base/DocPick.h"
#include "zarn/base/KvoUtil.h"
#include "zarn/base/Print.h"
#include "zarn/base/RunFolders.h"
#include "zarn/base/SmallDialogs.h"
#include "zarn/base/TblSys.h"
#include "zarn/cm/PendingRules.h"
#include "zarn/common/DocTypes.h"
#include "zarn/common/Messages.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/Query.h"
#include "zarn/layout/LayoutRun.h"
#include "zarn/ui/DataControls.h"
#include "zarn/ui/Prompt.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateTime>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QComboBox>
#include <QDate>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QGridLayout>
#include <QPalette>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QVBoxLayout>

namespace zarn::cm {

namespace {

// The position is the REASON code: 0, 1 and 2 pick the field here, the caption below, the entry in
// cmbReason and the case in PickFor. All four must keep the same order, or a stored 1 would no
// longer mean Reason_Installer with "Installer :".
const char *const kReasonFields[] = {"Reason_Product", "Reason_Installer", "Reason_SalesPerson"};
const char *const kReasonLabels[] = {"Product :", "Installer :", "Person :"};

// A column the dataset lacks gives empty text, so the dialog can still be built on a row without
// it.
QString fieldText(const db::DataSet &ds, const QString &name)
{
    const db::Field *f = ds.findField(name);
    return f ? f->asString() : QString();
}

using namespace zarn::layout;

// The row under the report's names, with "AdminUser" added; the
// administration notes go blank for anyone else.
class ComplaintSource : public TLayoutSource {
public:
    // The position of the notes is looked up once, by its report name. When the column is absent
    // it stays -1 and NextRow blanks nothing.
    ComplaintSource(TLayoutSourcePtr inner, bool admin) : inner_(std::move(inner)), admin_(admin)
    {
        const QStringList cols = inner_->Columns();
        adminNotes_ = int(cols.indexOf(QStringLiteral("AdminNotes")));
    }
    // Added at the end so that the inner source's column positions stay valid; NextRow must append
    // its value in the same place.
    QStringList Columns() const override { return inner_->Columns() << QStringLiteral("AdminUser"); }
    // The first index past the inner columns is AdminUser: with 20 inner columns, 0 to 19 are
    // passed on and 20 is Boolean.
    db::FieldType ColumnType(int column) const override
    {
        return column < int(inner_->Columns().size()) ? inner_->ColumnType(column) : db::FieldType::Boolean;
    }
    void Restart() override { inner_->Restart(); }
    bool NextRow(QVariantList &row) override
    {
        if (!inner_->NextRow(row))
            return false;
        // Blanked in the data itself, besides the layout's showWhen, so the text never reaches the
        // layout for a user who is not an administrator.
        if (!admin_ && adminNotes_ >= 0 && adminNotes_ < row.size())
            row[adminNotes_] = QVariant();
        row << admin_;
        return true;
    }
    void Finish() override { inner_->Finish(); }

private:
    TLayoutSourcePtr inner_;
    bool admin_;
    int adminNotes_ = -1;
};

// Maps dataset fields to the names the layout asks for. The right-hand names must match those in
// ComplaintLayout letter for letter, "Naute" and "RessonExtra" included, so a change belongs in
// both places. The report's RaisedBy and ActionBy are the calculated display names, not the user
// codes in RAISEDBY and ACTIONBY.
const TAliasMap &complaintAliases()
{
    static const TAliasMap aliases{
        {QStringLiteral("RAISEDBY"), QString()},          {QStringLiteral("ACTIONBY"), QString()},
        {QStringLiteral("CUSTID"), QStringLiteral("CustID")}, {QStringLiteral("DT"), QStringLiteral("DocType")},
        {QStringLiteral("DOCNO"), QStringLiteral("DocNo")}, {QStringLiteral("DATE_RAISE"), QStringLiteral("DateRaised")},
        {QStringLiteral("DATE_ACTIO"), QStringLiteral("DateAction")},
        {QStringLiteral("DATE_COMP"), QStringLiteral("DateCompleted")},
        {QStringLiteral("COMPLETED"), QStringLiteral("Completed")}, {QStringLiteral("NATURE"), QStringLiteral("Naute")},
        {QStringLiteral("REASON"), QStringLiteral("Reason")}, {QStringLiteral("REASON_EXT"), QStringLiteral("RessonExtra")},
        {QStringLiteral("NOTES"), QStringLiteral("Notes")}, {QStringLiteral("ADMINNOTES"), QStringLiteral("AdminNotes")},
        {QStringLiteral("ESTCOST"), QStringLiteral("EstimatedCost")},
        {QStringLiteral("RAISEDBY_DSP"), QStringLiteral("RaisedBy")},
        {QStringLiteral("ACTIONBY_DSP"), QStringLiteral("ActionBy")}, {QStringLiteral("CUST_DSP"), QStringLiteral("Customer")},
        {QStringLiteral("DOC_DSP"), QStringLiteral("DocDisplay")}, {QStringLiteral("ADMINUSER"), QStringLiteral("AdminUser")},
        {QStringLiteral("Reason_Product"), QStringLiteral("ComplaintProduct")},
        {QStringLiteral("Reason_Installer"), QStringLiteral("ComplaintInstaller")},
        {QStringLiteral("Reason_SalesPerson"), QStringLiteral("ComplaintSalesPerson")},
    };
    return aliases;
}

// One data band carries the whole complaint, and a footer after it holds the administration notes.
// Positions count from the top left of each band, and w is the width between the page margins.
TLayout ComplaintLayout()
{
    // The same text as kComplaintConnection, under which layOut attaches the row; if the two
    // differ, the bands and fields here have no source to read.
    const QString c = QStringLiteral("rvDSComplaints_");
    TLayout l;
    l.name = QStringLiteral("CMComplaints");
    l.title = QStringLiteral("Customer Complaint");
    l.pageSize = QPageSize(QPageSize::A4);
    // Items that should end at the right margin take w less their own x as width, so the document
    // at 5.4 is w - 5.4 wide and follows a change of margins.
    const double w = l.PageWidth() - l.marginLeft - l.marginRight;
    const auto caption = [](double x, double y, const char *text) { return Text(x, y, QLatin1String(text), Font(9, true)); };
    const auto value = [&](double x, double y, double width, const char *field, const QString &format = {}) {
        return DataText(x, y, width, QLatin1String(field), format, Font(9), TJustify::Left, c);
    };
    // The caption helper sets no connection, so one is given by hand: showWhen names a column, and
    // that column has to be found in the complaint's source.
    TLayoutItem adminCaption = caption(0, 0.1, "Administration Notes :");
    adminCaption.connection = c;
    adminCaption.showWhen = QStringLiteral("AdminUser");
    TLayoutItem adminNotes = Memo(0, 0.35, w, QStringLiteral("AdminNotes"), Font(9), c);
    adminNotes.showWhen = QStringLiteral("AdminUser");
    // The completion date and its caption share one condition, so an open complaint prints neither
    // of them.
    TLayoutItem done = value(4.6, 1.3, w - 4.6, "DateCompleted", QStringLiteral("dd/MM/yyyy"));
    done.showWhen = QStringLiteral("Completed");
    TLayoutItem doneCaption = caption(3.4, 1.3, "Completed :");
    doneCaption.connection = c;
    doneCaption.showWhen = QStringLiteral("Completed");
    l.bands.push_back(Band(TBandKind::Data, 3.1,
                           {DataText(0, 0, 4.5, QStringLiteral("CompanyInfo_CompanyName"), {}, Font(14, true), TJustify::Left,
                                     QStringLiteral("rvSys")),
                            Text(4.5, 0, QStringLiteral("Customer Complaint"), Font(14, true), TJustify::Right, w - 4.5),
                            HLine(0, 0.45, w, 0.02),
                            caption(0, 0.55, "Customer :"), value(1.3, 0.55, 3, "Customer"),
                            caption(4.4, 0.55, "Document :"), value(5.4, 0.55, w - 5.4, "DocDisplay"),
                            caption(0, 0.8, "Raised By :"), value(1.3, 0.8, 2, "RaisedBy"),
                            caption(3.4, 0.8, "Raised :"), value(4.6, 0.8, 1.2, "DateRaised", QStringLiteral("dd/MM/yyyy")),
                            caption(0, 1.05, "Actioned By :"), value(1.3, 1.05, 2, "ActionBy"),
                            caption(3.4, 1.05, "Action By :"), value(4.6, 1.05, 1.2, "DateAction", QStringLiteral("dd/MM/yyyy")),
                            doneCaption, done,
                            caption(0, 1.55, "Nature :"), value(1.3, 1.55, 3, "Naute"),
                            caption(0, 1.8, "Product :"), value(1.3, 1.8, 1.6, "ComplaintProduct"),
                            caption(3.0, 1.8, "Installer :"), value(3.9, 1.8, 0.8, "ComplaintInstaller"),
                            caption(4.8, 1.8, "Person :"), value(5.6, 1.8, w - 5.6, "ComplaintSalesPerson"),
                            caption(0, 2.05, "Details :"), value(1.3, 2.05, 4, "RessonExtra"),
                            caption(0, 2.3, "Est. Cost :"), value(1.3, 2.3, 1.2, "EstimatedCost", QStringLiteral("#,##0.00")),
                            caption(0, 2.6, "Notes :"), Memo(0, 2.85, w, QStringLiteral("Notes"), Font(9), c)},
                           c, QStringLiteral("dbComplaint")));
    // Below the notes however long they run.
    l.bands.push_back(Band(TBandKind::ReportFooter, 0.6, {adminCaption, adminNotes}));
    return l;
}

// Used in two ways: by the registration macro below, and by layOut when the registry does not yet
// hold the layout.
void declareComplaintLayouts(LayoutRegistry &r)
{
    r.add(QStringLiteral("CMComplaints"), ComplaintLayout);
}

QString stampText()
{
    // The clock is read once for both parts. Two readings around midnight could join the old day
    // to a time in the new one.
    const QDateTime now = QDateTime::currentDateTime();
    return now.date().toString(db::shortDateFormat()) + now.time().toString(QStringLiteral(" HH:mm"));
}

} // namespace

ZARN_REGISTER_LAYOUTS(declareComplaintLayouts)

const QString kComplaintReport = QStringLiteral("CMComplaints");
const QString kComplaintConnection = QStringLiteral("rvDSComplaints_");

// One mailer for the whole program, returned by reference so that it can be assigned from outside.
// Until that happens it tests false, and the dialog keeps its Email button disabled.
TComplaintMailer &ComplaintMailer()
{
    static TComplaintMailer mailer;
    return mailer;
}

// Each variable part is cleaned on its own, since a slash in a customer code or number would
// otherwise change the path. With customer " C100 ", number "1234" and a type that GetDocName
// calls Invoice, the result is "Complaint Customer C100 Invoice 1234.pdf".
QString ComplaintPdfName(const QString &custId, const QString &docType, const QString &docNo)
{
    return QStringLiteral("Complaint Customer ") + RemoveFileNameChars(custId.trimmed()) + QLatin1Char(' ') +
           RemoveFileNameChars(GetDocName(docType)) + QLatin1Char(' ') + RemoveFileNameChars(docNo.trimmed()) +
           QStringLiteral(".pdf");
}

// Builds and connects the controls only; what is enabled for a new, open or completed complaint is
// settled in showEvent, once the dialog appears. The dataset must already stand on the row to
// edit, because several texts are read from it here.
TfrmComplaints::TfrmComplaints(db::DataSet &ds, bool adminUser, QWidget *parent)
    : TRowEditor(ds, parent), adminUser_(adminUser)
{
    setObjectName(QStringLiteral("TfrmComplaints"));
    setWindowTitle(QStringLiteral("Complaint"));

    auto *gbDetails = new QGroupBox(QStringLiteral("Details"));
    auto *details = new QFormLayout(gbDetails);
    // These two boxes show calculated display names. The codes behind them are RAISEDBY and
    // ACTIONBY, which PickFor writes.
    dbeFrom = new ui::DBEdit(&ds, QStringLiteral("RAISEDBY_DSP"), QStringLiteral("Raised By :"));
    dbeTo = new ui::DBEdit(&ds, QStringLiteral("ACTIONBY_DSP"), QStringLiteral("Actioned By :"));
    dbeCreate = new ui::DBEdit(&ds, QStringLiteral("DATE_RAISE"), QStringLiteral("Raised :"));
    dbeRequired = new ui::DBEdit(&ds, QStringLiteral("DATE_ACTIO"), QStringLiteral("Action By :"));
    dbeDoc = new ui::DBEdit(&ds, QStringLiteral("DOCNO"), QStringLiteral("Document :"));
    const QList<std::pair<QWidget *, const char *>> named{{dbeFrom, "dbeFrom"}, {dbeTo, "dbeTo"}, {dbeCreate, "dbeCreate"},
                                                          {dbeRequired, "dbeRequired"}, {dbeDoc, "dbeDoc"}};
    for (const auto &[w, name] : named)
        w->setObjectName(QLatin1String(name));
    // Picked, never typed.
    for (ui::DBEdit *e : {dbeFrom, dbeTo, dbeDoc})
        e->setReadOnly(true);
    ui::addLabeled(details, QStringLiteral("Raised By :"), dbeFrom);
    ui::addLabeled(details, QStringLiteral("Actioned By :"), dbeTo);
    ui::addLabeled(details, QStringLiteral("Raised :"), dbeCreate);
    ui::addLabeled(details, QStringLiteral("Action By :"), dbeRequired);
    ui::addLabeled(details, QStringLiteral("Document :"), dbeDoc);
    dbckbComp = new QCheckBox(QStringLiteral("Completed :"));
    dbckbComp->setObjectName(QStringLiteral("dbckbComp"));
    lbCompDate = new QLabel;
    lbCompDate->setObjectName(QStringLiteral("lbCompDate"));
    lbCompDate->hide();
    auto *compRow = new QWidget;
    auto *compLayout = new QHBoxLayout(compRow);
    compLayout->setContentsMargins(0, 0, 0, 0);
    compLayout->addWidget(dbckbComp);
    compLayout->addStretch();
    compLayout->addWidget(lbCompDate);
    details->addRow(compRow);

    auto *gbComplaint = new QGroupBox(QStringLiteral("Complaint Details"));
    auto *complaint = new QFormLayout(gbComplaint);
    dbcmbNature = new QComboBox;
    dbcmbNature->setObjectName(QStringLiteral("dbcmbNature"));
    db::Query natures(ds.connectionPtr(), QStringLiteral("SELECT DESCRIPT FROM COMPNAT ORDER BY DESCRIPT"));
    natures.open();
    for (; !natures.eof(); natures.next())
        dbcmbNature->addItem(natures[QStringLiteral("DESCRIPT")].asString().trimmed());
    natures.close();
    // Filling an empty combo box selects its first entry, so the row's own nature is set
    // explicitly. A blank nature, or one no longer in COMPNAT, gives -1: nothing is selected, and
    // ButtonCheck counts the field as missing.
    dbcmbNature->setCurrentIndex(dbcmbNature->findText(fieldText(ds, QStringLiteral("NATURE")).trimmed()));
    cmbReason = new QComboBox;
    cmbReason->setObjectName(QStringLiteral("cmbReason"));
    cmbReason->addItems({QStringLiteral("Product"), QStringLiteral("Installer"), QStringLiteral("Sales Person")});
    // Created without a field: ReasonChange binds it to one of the three reason fields according
    // to cmbReason.
    dbedReason = new ui::DBEdit(QStringLiteral("Reason"));
    dbedReason->setObjectName(QStringLiteral("dbedReason"));
    dbedReason->setReadOnly(true);
    dbeCost = new ui::DBEdit(&ds, QStringLiteral("ESTCOST"), QStringLiteral("Est. Cost :"));
    dbeCost->setObjectName(QStringLiteral("dbeCost"));
    if (db::Field *cost = ds.findField(QStringLiteral("ESTCOST")))
        cost->displayFormat = QStringLiteral("#,##0.00");
    ui::addLabeled(complaint, QStringLiteral("Nature :"), dbcmbNature);
    ui::addLabeled(complaint, QStringLiteral("Reason :"), cmbReason);
    lbReason = ui::addLabeled(complaint, QString(), dbedReason);
    // Room for the longest of its captions, which it takes later.
    lbReason->setMinimumWidth(lbReason->fontMetrics().horizontalAdvance(QStringLiteral("Installer :")) + 4);
    ui::addLabeled(complaint, QStringLiteral("Est. Cost :"), dbeCost);
    // The controls showEvent disables for a complaint that is already saved. The cost and the
    // notes are left out because they stay open to change until it is completed.
    details_ = {dbeFrom, dbeTo, dbeCreate, dbeRequired, dbeDoc, dbcmbNature, cmbReason, dbedReason};

    auto *gbNotes = new QGroupBox(QStringLiteral("Notes"));
    dbmNotes = new ui::DBMemo(&ds, QStringLiteral("NOTES"), QStringLiteral("Notes"));
    dbmNotes->setObjectName(QStringLiteral("dbmNotes"));
    (new QVBoxLayout(gbNotes))->addWidget(dbmNotes);
    gbAdminNotes = new QGroupBox(QStringLiteral("Administration Notes"));
    gbAdminNotes->setObjectName(QStringLiteral("gbAdminNotes"));
    dbmAdminNotes = new ui::DBMemo(&ds, QStringLiteral("ADMINNOTES"), QStringLiteral("Administration Notes"));
    dbmAdminNotes->setObjectName(QStringLiteral("dbmAdminNotes"));
    (new QVBoxLayout(gbAdminNotes))->addWidget(dbmAdminNotes);
    gbAdminNotes->setVisible(adminUser);

    auto *gbInfo = new QGroupBox(QStringLiteral("Information"));
    auto *info = new QFormLayout(gbInfo);
    // These labels take their text once, while the dialog is being built, and are not bound to the
    // row.
    ui::addLabeled(info, QStringLiteral("Customer :"), new QLabel(fieldText(ds, QStringLiteral("CUST_DSP"))));
    ui::addLabeled(info, QStringLiteral("Document :"), new QLabel(fieldText(ds, QStringLiteral("DOC_DSP"))));
    QStringList shipTo;
    for (int i = 1; i <= 6; ++i) {
        const QString line = fieldText(ds, QStringLiteral("SHIPTO%1").arg(i)).trimmed();
        if (!line.isEmpty())
            shipTo << line;
    }
    ui::addLabeled(info, QStringLiteral("ShipTo :"), new QLabel(shipTo.join(QLatin1Char('\n'))));

    bbnOK = new QPushButton(LoadZarnResString(2000));
    bbnCancel = new QPushButton(LoadZarnResString(2001));
    auto *bbnHelp = new QPushButton(LoadZarnResString(2003));
    bbnPick = new QPushButton(LoadZarnResString(2002));
    bbnPrint = new QPushButton(LoadZarnResString(2009));
    bbnEmail = new QPushButton(LoadZarnResString(2126));
    const QList<std::pair<QPushButton *, const char *>> buttonNames{
        {bbnOK, "bbnOK"}, {bbnCancel, "bbnCancel"}, {bbnPick, "bbnPick"}, {bbnPrint, "bbnPrint"}, {bbnEmail, "bbnEmail"}};
    for (const auto &[b, name] : buttonNames)
        b->setObjectName(QLatin1String(name));
    // The pick works on the control that has the focus: the button never takes it.
    bbnPick->setFocusPolicy(Qt::NoFocus);
    // Stays off until the focus handler below sees one of the pickable boxes gain the focus.
    bbnPick->setEnabled(false);
    bbnOK->setDefault(true);
    auto *buttons = new QVBoxLayout;
    for (QPushButton *b : {bbnOK, bbnCancel, bbnHelp, bbnPick, bbnPrint, bbnEmail})
        buttons->addWidget(b);
    buttons->addStretch();

    auto *grid = new QGridLayout;
    grid->addWidget(gbDetails, 0, 0);
    grid->addWidget(gbComplaint, 0, 1);
    grid->addWidget(gbNotes, 1, 0);
    grid->addWidget(gbInfo, 1, 1);
    grid->addWidget(gbAdminNotes, 2, 0, 1, 2);
    auto *top = new QHBoxLayout(this);
    top->addLayout(grid, 1);
    top->addLayout(buttons);

    connect(bbnOK, &QPushButton::clicked, this, &TfrmComplaints::accept);
    connect(bbnCancel, &QPushButton::clicked, this, &TfrmComplaints::reject);
    connect(bbnPick, &QPushButton::clicked, this, [this] { PickFor(pickFocus_); });
    // Layout and database calls may throw, and Qt does not support exceptions leaving a slot,
    // hence the guard around the handlers that do such work.
    connect(bbnPrint, &QPushButton::clicked, this, [this] { ui::runGuarded([this] { Print(); }); });
    connect(bbnEmail, &QPushButton::clicked, this, [this] { ui::runGuarded([this] { Email(); }); });
    // ReasonChange goes first: it rebinds dbedReason, and ButtonCheck then judges the text of the
    // newly bound field rather than the previous one.
    connect(cmbReason, &QComboBox::currentIndexChanged, this, [this] {
        ReasonChange();
        ButtonCheck();
    });
    // The activated signal comes only from the user's choice, so setting the index from code never
    // writes NATURE back to the row.
    connect(dbcmbNature, &QComboBox::activated, this, [this] {
        ui::runGuarded([this] { ds_[QStringLiteral("NATURE")].setAsString(dbcmbNature->currentText()); });
        ButtonCheck();
    });
    for (ui::DBEdit *e : {dbeFrom, dbeTo, dbeRequired, dbedReason})
        connect(e, &QLineEdit::textChanged, this, [this] { ButtonCheck(); });
    // Applies to new rows only, and clears whichever reason field is bound at that moment. The
    // check afterwards then finds the reason empty and turns OK off until it is picked again.
    connect(dbeDoc, &QLineEdit::textChanged, this, [this] {
        // Another document: the product blamed on the last one no longer holds.
        if (checking_ && ds_.state() == db::DataSetState::Insert && dbedReason->link().field())
            ui::runGuarded([this] { dbedReason->link().field()->clear(); });
        ButtonCheck();
    });
    // Uses clicked rather than toggled, so the setChecked call in showEvent does not write to the
    // row. Only the flag is set here; the completion date follows at posting.
    connect(dbckbComp, &QCheckBox::clicked, this, [this](bool on) {
        if (editing())
            ui::runGuarded([&] { ds_[QStringLiteral("COMPLETED")].setAsBoolean(on); });
    });
    // The target is remembered here because the button needs to know which box to pick for. Focus
    // moving to another window, or to none, leaves it as it was; focus on any other control of
    // this dialog clears it.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) {
        const bool pickable = now == dbeFrom || now == dbeTo || now == dbeRequired || now == dbeDoc || now == dbedReason;
        if (now && now->window() == this) {
            pickFocus_ = pickable ? now : nullptr;
            bbnPick->setEnabled(pickable && now->isEnabled());
        }
    });
    // Lets a double click on these boxes open the same pick as the button does.
    for (QWidget *w : {static_cast<QWidget *>(dbeFrom), static_cast<QWidget *>(dbeTo), static_cast<QWidget *>(dbeRequired),
                       static_cast<QWidget *>(dbeDoc), static_cast<QWidget *>(dbedReason)})
        w->installEventFilter(this);
    dbmNotes->installEventFilter(this);
    dbmAdminNotes->installEventFilter(this);
    bbnEmail->setEnabled(bool(ComplaintMailer()));
}

// Sets the dialog up by the dataset's state. In Edit the facts are locked and only the notes, the
// cost and completion remain; otherwise the facts are open and the buttons wait for ButtonCheck.
void TfrmComplaints::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    const bool edit = ds_.state() == db::DataSetState::Edit;
    for (QWidget *w : details_)
        w->setEnabled(!edit);
    // A complaint's facts are fixed once saved: its edits no longer re-check the buttons.
    checking_ = !edit;
    dbckbComp->setEnabled(edit);
    dbckbComp->setChecked(ds_[QStringLiteral("COMPLETED")].asBoolean());
    // A complaint saved as completed is closed: its notes, cost and completed box can no longer be
    // changed, and its date is shown. The administration notes are not locked here.
    if (edit && ds_[QStringLiteral("COMPLETED")].asBoolean()) {
        dbmNotes->setReadOnly(true);
        // A read-only text box keeps its normal text colour, so it is greyed by hand to show that
        // it is closed.
        QPalette grey = dbmNotes->palette();
        grey.setColor(QPalette::Text, Qt::gray);
        dbmNotes->setPalette(grey);
        dbckbComp->setEnabled(false);
        dbeCost->setEnabled(false);
        lbCompDate->setText(QStringLiteral("Completed : ") +
                            ds_[QStringLiteral("DATE_COMP")].asDate().toString(db::shortDateFormat()));
        lbCompDate->show();
    }
    const db::Field &reason = ds_[QStringLiteral("REASON")];
    // Null gives no selection, and a stored code outside the list is brought to the nearest end: 7
    // becomes 2 and -5 becomes -1.
    cmbReason->setCurrentIndex(reason.isNull() ? -1 : qBound(-1, reason.asInteger(), 2));
    // Called directly because the combo box signals only a real change of index. It already stands
    // at 0 after being filled, so a complaint about a product would otherwise leave dbedReason
    // unbound.
    ReasonChange();
    // ButtonCheck does nothing while checking_ is false, so for a saved complaint the buttons are
    // set here instead.
    if (edit) {
        for (QPushButton *b : {bbnOK, bbnPrint})
            b->setEnabled(true);
        bbnEmail->setEnabled(bool(ComplaintMailer()));
    } else {
        ButtonCheck();
    }
}

// Points the single reason box and its caption at the field that belongs to the chosen reason, and
// hides both while none is chosen.
void TfrmComplaints::ReasonChange()
{
    const int index = cmbReason->currentIndex();
    const bool chosen = index >= 0 && index <= 2;
    lbReason->setVisible(chosen);
    dbedReason->setVisible(chosen);
    if (!chosen)
        return;
    // On a new row all three fields are emptied, so that changing from Product to Installer does
    // not leave an item behind. On a saved row the stored value must survive, as this also runs
    // each time the dialog is shown.
    if (ds_.state() == db::DataSetState::Insert)
        ui::runGuarded([&] {
            for (const char *f : kReasonFields)
                ds_[QLatin1String(f)].clear();
        });
    dbedReason->bind(&ds_, QLatin1String(kReasonFields[index]));
    lbReason->setText(QLatin1String(kReasonLabels[index]));
}

void TfrmComplaints::ButtonCheck()
{
    if (!checking_)
        return;
    // Spaces alone do not count as filled. The raised date, the cost and the notes are not
    // required.
    const bool filled = !dbeFrom->text().trimmed().isEmpty() && !dbeTo->text().trimmed().isEmpty() &&
                        !dbeRequired->text().trimmed().isEmpty() && !dbeDoc->text().trimmed().isEmpty() &&
                        !dbcmbNature->currentText().trimmed().isEmpty() && cmbReason->currentIndex() >= 0 &&
                        !dbedReason->text().trimmed().isEmpty();
    bbnOK->setEnabled(filled);
    bbnPrint->setEnabled(filled);
    bbnEmail->setEnabled(filled && bool(ComplaintMailer()));
}

bool TfrmComplaints::eventFilter(QObject *o, QEvent *e)
{
    // The double click is consumed even when the box is disabled. The two memos are excepted, so
    // there it still selects a word.
    if (e->type() == QEvent::MouseButtonDblClick && o != dbmNotes && o != dbmAdminNotes) {
        auto *w = static_cast<QWidget *>(o);
        if (w->isEnabled())
            PickFor(w);
        return true;
    }
    // Each time a writable memo gains the focus a stamp is added before typing starts. The event
    // is then passed on, since the memo still needs it to show its cursor.
    if (e->type() == QEvent::FocusIn && (o == dbmNotes || o == dbmAdminNotes)) {
        auto *memo = static_cast<ui::DBMemo *>(o);
        if (!memo->isReadOnly() && editing())
            stampNotes(memo, o == dbmNotes ? QStringLiteral("NOTES") : QStringLiteral("ADMINNOTES"));
    }
    return TRowEditor::eventFilter(o, e);
}

// Notes reading "Rang customer" become that line, then a line with the date and time, then an
// empty line where the cursor lands. The line break is added first only when the text does not
// already end in one; empty notes begin with the stamp.
void TfrmComplaints::stampNotes(ui::DBMemo *memo, const QString &field)
{
    ui::runGuarded([&] {
        QString notes = ds_[field].asString();
        if (!notes.isEmpty() && !notes.endsWith(QLatin1Char('\n')))
            notes += QLatin1Char('\n');
        notes += stampText() + QLatin1Char('\n');
        ds_[field].setAsString(notes);
        memo->moveCursor(QTextCursor::End);
    });
}

// Chooses the pick by the control and writes the result to the row's fields, not to the control.
// Both the Pick button, which may pass null, and a double click arrive here. A cancelled pick
// leaves the row unchanged.
void TfrmComplaints::PickFor(QWidget *w)
{
    if (!w || !w->isEnabled())
        return;
    ui::runGuarded([&] {
        db::ConnectionPtr con = ds_.connectionPtr();
        if (w == dbeRequired) {
            PickCalendar(ds_[QStringLiteral("DATE_ACTIO")]);
            return;
        }
        if (w == dbeFrom || w == dbeTo) {
            QVariant picked;
            // Offers active names only. The key USERNAME is what gets stored, while the box shows
            // the display name calculated from it.
            if (PickRecordRes(con, QStringLiteral("SELECT N.USERNAME, N.DISPLAYNM FROM NAMES N WHERE Inactive = FALSE"),
                              QStringLiteral("User"), QStringLiteral("USERNAME"), picked, 1, {3013, 3014},
                              {QStringLiteral("N.USERNAME"), QStringLiteral("N.DISPLAYNM")}, {3013, 3014}) &&
                !picked.toString().isEmpty())
                ds_[w == dbeFrom ? QStringLiteral("RAISEDBY") : QStringLiteral("ACTIONBY")].setAsString(picked.toString());
            return;
        }
        if (w == dbeDoc) {
            // The current document is handed in as the starting point, and the two copies go back
            // to the row only on success. The type is written before the number, so it is already
            // the new one when the number's change reaches dbeDoc.
            QString type = fieldText(ds_, QStringLiteral("DT")), number = fieldText(ds_, QStringLiteral("DOCNO"));
            if (PickCustomerDocument(con, QStringLiteral("Document"), fieldText(ds_, QStringLiteral("CUSTID")), type, number)) {
                ds_[QStringLiteral("DT")].setAsString(type);
                ds_[QStringLiteral("DOCNO")].setAsString(number);
            }
            return;
        }
        // With no reason chosen yet, no field has been bound and there is nowhere to store a pick.
        if (w != dbedReason || !dbedReason->link().field())
            return;
        DocPickSetup setup;
        QVariant picked;
        switch (cmbReason->currentIndex()) {
        case 0:
            // The products offered are the lines of the complaint's own document, so that has to
            // be chosen first.
            if (fieldText(ds_, QStringLiteral("DOCNO")).trimmed().isEmpty()) {
                ui::showMessage(ui::MessageKind::Error, 6022, LoadZarnResString(6022, {26}));
                return;
            }
            // The inner join also drops order lines whose item has no row in Item, and items whose
            // Type equals K are left out.
            setup.sql = QStringLiteral("SELECT D.Item, D.QtyShip, D.QtyOrder, D.Extend, D.\"Desc\" FROM OEDet D INNER JOIN Item I "
                                       "ON D.Item = I.Item WHERE D.Type = :T AND D.Number = :N AND I.Type <> :K");
            setup.params = {{QStringLiteral("T"), fieldText(ds_, QStringLiteral("DT"))},
                            {QStringLiteral("N"), fieldText(ds_, QStringLiteral("DOCNO"))},
                            {QStringLiteral("K"), 6}};
            setup.title = QStringLiteral("Products.");
            setup.keyFields = QStringLiteral("Item");
            setup.defaultIndex = 4;
            setup.columnTitles = ResStrings({3008, 3009, 3010, 3011, 3007});
            setup.findFields = {QStringLiteral("D.Item"), QStringLiteral("D.QtyShip"), QStringLiteral("D.QtyOrder"),
                                QStringLiteral("D.Extend"), QStringLiteral("D.\"Desc\"")};
            break;
        case 1:
            setup.sql = QStringLiteral("SELECT V.ID, V.COMPANY FROM Vend V WHERE V.CONTRACTOR = TRUE");
            setup.title = QStringLiteral("Installer.");
            setup.keyFields = QStringLiteral("ID");
            setup.defaultIndex = 1;
            setup.columnTitles = ResStrings({3000, 3027});
            setup.findFields = {QStringLiteral("V.ID"), QStringLiteral("V.COMPANY")};
            break;
        case 2:
            setup.sql = QStringLiteral("SELECT SALESMAN, DEPARTMENT, TITLE FROM SALESMEN WHERE DiscontD = FALSE AND SALESMAN <> ''");
            setup.title = QStringLiteral("Sales Person.");
            setup.keyFields = QStringLiteral("SALESMAN");
            setup.columnTitles = ResStrings({3018, 3019, 3020});
            setup.findFields = {QStringLiteral("SALESMAN"), QStringLiteral("DEPARTMENT"), QStringLiteral("TITLE")};
            break;
        default: return;
        }
        // The titles double as radio and find captions, so each case needs one title for each find
        // field, in the order of its SELECT.
        setup.radioCaptions = setup.columnTitles;
        setup.findCaptions = setup.columnTitles;
        if (!RunDocPick(con, setup, picked) || picked.toString().isEmpty())
            return;
        // The installer list filters on contractors but not on inactive ones, so the chosen vendor
        // is read again. A missing or inactive vendor throws before the field is written, which
        // keeps the earlier reason in place.
        if (cmbReason->currentIndex() == 1) {
            const QVariantList vend = con->row(QStringLiteral("SELECT ID, InActive FROM Vend WHERE ID = :I"),
                                               {{QStringLiteral("I"), picked.toString()}});
            if (vend.isEmpty())
                throw EZarnException(6006, {45});
            if (vend.value(1).toBool())
                throw EZarnException(6567);
        }
        dbedReason->link().field()->setAsString(picked.toString());
    });
}

// Copies the unbound combo box to REASON while the row can be written, and does nothing in other
// states. With nothing chosen it stores -1, which showEvent turns back into no selection.
void TfrmComplaints::storeReason()
{
    if (ds_.state() == db::DataSetState::Insert || ds_.state() == db::DataSetState::Edit)
        ds_[QStringLiteral("REASON")].setAsInteger(cmbReason->currentIndex());
}

// Runs the report on the current row without posting it, so a new complaint can be printed before
// it is saved. The reason goes in first, or the report would show the one stored earlier.
bool TfrmComplaints::layOut(const QString &file, bool toFile)
{
    storeReason();
    if (!LayoutRegistry::instance().has(kComplaintReport))
        declareComplaintLayouts(LayoutRegistry::instance());
    TLayoutRun run(dmSys());
    run.SetConnection(kComplaintConnection,
                      std::make_shared<ComplaintSource>(DataSetSource(ds_, complaintAliases(), true), adminUser_));
    run.SetDestination(toFile ? TLayoutDestination::File : TLayoutDestination::Dialog);
    if (toFile)
        run.SetOutputFile(file);
    return run.Execute(kComplaintReport);
}

void TfrmComplaints::Print()
{
    // Checked before the layout runs, as this path ends in the print dialog. PrintTo writes to a
    // file and makes no such check.
    if (!PrinterInstalled()) {
        ui::showMessage(ui::MessageKind::Error, 6547, LoadZarnResString(6547));
        return;
    }
    layOut({}, false);
}

bool TfrmComplaints::PrintTo(const QString &file)
{
    return layOut(file, true);
}

// Makes the PDF in a temporary folder, hands it to the mailer, and records the address in the
// notes once the mail is reported as sent. Any step that fails ends the method with the notes
// untouched.
void TfrmComplaints::Email()
{
    storeReason();
    // A folder of this mail's own: never a fixed name in a shared folder,
    // and the PDF goes with it whatever happens to the mail.
    std::unique_ptr<QTemporaryDir> folder;
    // A failure to read the setting or create the folder ends here, before any layout work is
    // done.
    if (!ui::runGuarded([&] {
            folder = NewMailFolder(ds_.connection().scalar(QStringLiteral("SELECT MailTemp FROM Sys")).toString());
        }))
        return;
    const QString file = folder->filePath(ComplaintPdfName(fieldText(ds_, QStringLiteral("CUSTID")),
                                                           fieldText(ds_, QStringLiteral("DT")),
                                                           fieldText(ds_, QStringLiteral("DOCNO"))));
    if (!layOut(file, true))
        return;
    QString address;
    // The folder is deleted when this method returns, so the mailer must be finished with the file
    // by the time it comes back. A true result with an empty address is not recorded.
    if (!ComplaintMailer() || !ComplaintMailer()(file, QStringLiteral("Customer Complaint"), address) || address.isEmpty())
        return;
    // The mail has gone out by now; a completed complaint simply gets no entry, because its notes
    // are closed.
    if (dbmNotes->isReadOnly() || !editing())
        return;
    QString notes = ds_[QStringLiteral("NOTES")].asString();
    if (!notes.isEmpty() && !notes.endsWith(QLatin1Char('\n')))
        notes += QLatin1Char('\n');
    // The address ends the text without a line break; stampNotes and the check above each add one
    // before the next entry.
    ds_[QStringLiteral("NOTES")].setAsString(notes + stampText() + QLatin1Char('\n') + address);
}

void TfrmComplaints::storeRow()
{
    // Has to come before the post, which ends the insert or edit state that storeReason needs in
    // order to write.
    storeReason();
    ds_.post();
}

// Call this before the dataset is opened, as the date check is attached on opening. The names
// object is held by reference and must outlive the dataset's use of these handlers. Earlier
// handlers for calculation, new records, edit and post are replaced; only the one for opening is
// kept.
void AddComplaintRules(db::DataSet &ds, const TUserNames &names)
{
    const auto str = [](const db::DataSet &d, const char *field) { return d[QLatin1String(field)].asString(); };
    for (const char *name : {"ACTIONBY_DSP", "RAISEDBY_DSP", "CUST_DSP"})
        ds.addCalculatedField(QLatin1String(name), db::FieldType::String, 35);
    ds.addCalculatedField(QStringLiteral("DOC_DSP"), db::FieldType::String, 30);
    ds.addCalculatedField(QStringLiteral("DOC_DSP2"), db::FieldType::String, 12);
    for (int i = 1; i <= 6; ++i)
        ds.addCalculatedField(QStringLiteral("SHIPTO%1").arg(i), db::FieldType::String, 35);
    ds.onCalcFields = [&names, str](db::DataSet &d) {
        d[QStringLiteral("ACTIONBY_DSP")].setAsString(names.displayName(str(d, "ACTIONBY")));
        d[QStringLiteral("RAISEDBY_DSP")].setAsString(names.displayName(str(d, "RAISEDBY")));
        d[QStringLiteral("CUST_DSP")].setAsString(CustomerDisplayName(d.connection(), QStringLiteral("CUST"), str(d, "CUSTID")));
        // Without a document number there is nothing to describe or look up, so the document and
        // address fields are left unset.
        const QString number = str(d, "DOCNO").trimmed();
        if (number.isEmpty())
            return;
        d[QStringLiteral("DOC_DSP")].setAsString(DocumentCaption(str(d, "DT"), number));
        // Type "IN" with number " 1001" gives "IN : 1001".
        d[QStringLiteral("DOC_DSP2")].setAsString(str(d, "DT").trimmed() + QStringLiteral(" : ") + number);
        // A type GetDocType does not know still gets its captions above, but no order is looked up
        // for its address.
        if (GetDocType(str(d, "DT")) == dtNone)
            return;
        db::Query oe(d.connectionPtr(), QStringLiteral("SELECT SHIPTO1, SHIPTO2, SHIPTO3, SHIPTO4, SHIPTO5, SHIPTO6 FROM OE "
                                                       "WHERE NUMBER = :Number AND TYPE = :Type"));
        // The number is bound as stored, not in the trimmed form used for the captions.
        oe.setParam(QStringLiteral("Number"), str(d, "DOCNO"));
        oe.setParam(QStringLiteral("Type"), str(d, "DT"));
        oe.open();
        if (!oe.isEmpty())
            for (int i = 1; i <= 6; ++i)
                d[QStringLiteral("SHIPTO%1").arg(i)].setAsString(oe[QStringLiteral("SHIPTO%1").arg(i)].asString());
        oe.close();
    };
    // Whether the row being edited was complete when its edit began; a new
    // row never was.
    auto wasCompleted = std::make_shared<bool>(false);
    // The flag is held by a shared pointer because these handlers outlive this function and must
    // all see the same value.
    ds.onNewRecord = [wasCompleted](db::DataSet &d) {
        *wasCompleted = false;
        d[QStringLiteral("DATE_RAISE")].setAsDate(QDate::currentDate());
        d[QStringLiteral("COMPLETED")].setAsBoolean(false);
        d[QStringLiteral("ESTCOST")].setAsMoney(db::Money());
    };
    // Taken before the user can tick the box, so that beforePost can tell a complaint completed in
    // this edit from one that already was.
    ds.beforeEdit = [wasCompleted](db::DataSet &d) { *wasCompleted = d[QStringLiteral("COMPLETED")].asBoolean(); };
    // Only the step from open to completed sets the date. A complaint completed earlier keeps its
    // first date however often it is edited, and one still open gets none. A new row counts as
    // open before, so it is dated at once if posted as completed.
    ds.beforePost = [wasCompleted](db::DataSet &d) {
        if (d.state() == db::DataSetState::Insert)
            *wasCompleted = false;
        if (!*wasCompleted && d[QStringLiteral("COMPLETED")].asBoolean())
            d[QStringLiteral("DATE_COMP")].setAsDate(QDate::currentDate());
    };
    // The fields are made at each opening; what the caller does after an
    // opening still runs.
    ds.afterOpen = [prior = ds.afterOpen](db::DataSet &d) {
        // Today and later dates pass, and so does an empty one: on 10 May, 9 May is refused and 10
        // May accepted. It is attached again at each opening because the field objects are new
        // each time.
        d[QStringLiteral("DATE_ACTIO")].onValidate = [](db::Field &f) {
            if (!f.isNull() && f.asDate().isValid() && f.asDate() < QDate::currentDate())
                throw EZarnException(6321, {4});
        };
        // The earlier handler was copied when the rules were added and may be empty, hence the
        // test. It runs last, with the date check already in place.
        if (prior)
            prior(d);
    };
}

} // namespace zarn::cm

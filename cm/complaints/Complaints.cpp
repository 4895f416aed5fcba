#include "zarn/cm/Complaints.h"

#include "zarn/cm/PendingRules.h"
#include "zarn/common/DocTypes.h"
#include "zarn/common/Messages.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/Query.h"
#include "zarn/ui/DataControls.h"
#include "zarn/ui/Prompt.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace zarn::cm {

namespace {

const char *const kReasonFields[] = {"Reason_Product", "Reason_Installer", "Reason_SalesPerson"};
const char *const kReasonLabels[] = {"Product :", "Installer :", "Person :"};

QString fieldText(const db::DataSet &ds, const QString &name)
{
    const db::Field *f = ds.findField(name);
    return f ? f->asString() : QString();
}

} // namespace

TfrmComplaints::TfrmComplaints(db::DataSet &ds, bool adminUser, QWidget *parent)
    : TRowEditor(ds, parent)
{
    setObjectName(QStringLiteral("TfrmComplaints"));
    setWindowTitle(QStringLiteral("Complaint"));

    auto *gbDetails = new QGroupBox(QStringLiteral("Details"));
    auto *details = new QFormLayout(gbDetails);
    auto *dbeFrom = new ui::DBEdit(&ds, QStringLiteral("RAISEDBY_DSP"), QStringLiteral("Raised By :"));
    auto *dbeTo = new ui::DBEdit(&ds, QStringLiteral("ACTIONBY_DSP"), QStringLiteral("Actioned By :"));
    auto *dbeCreate = new ui::DBEdit(&ds, QStringLiteral("DATE_RAISE"), QStringLiteral("Raised :"));
    auto *dbeRequired = new ui::DBEdit(&ds, QStringLiteral("DATE_ACTIO"), QStringLiteral("Action By :"));
    auto *dbeDoc = new ui::DBEdit(&ds, QStringLiteral("DOC_DSP"), QStringLiteral("Document :"));
    ui::addLabeled(details, QStringLiteral("Raised By :"), dbeFrom);
    ui::addLabeled(details, QStringLiteral("Actioned By :"), dbeTo);
    ui::addLabeled(details, QStringLiteral("Raised :"), dbeCreate);
    ui::addLabeled(details, QStringLiteral("Action By :"), dbeRequired);
    ui::addLabeled(details, QStringLiteral("Document :"), dbeDoc);
    dbckbComp = new QCheckBox(QStringLiteral("Completed :"));
    dbckbComp->setObjectName(QStringLiteral("dbckbComp"));
    lbCompDate = new QLabel;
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
    auto *dbcmbNature = new ui::DBEdit(&ds, QStringLiteral("NATURE"), QStringLiteral("Nature :"));
    cmbReason = new QComboBox;
    cmbReason->addItems({QStringLiteral("Product"), QStringLiteral("Installer"), QStringLiteral("Sales Person")});
    dbedReason = new ui::DBEdit(QStringLiteral("Reason"));
    dbeCost = new ui::DBEdit(&ds, QStringLiteral("ESTCOST"), QStringLiteral("Est. Cost :"));
    if (db::Field *cost = ds.findField(QStringLiteral("ESTCOST")))
        cost->displayFormat = QStringLiteral("#,##0.00");
    ui::addLabeled(complaint, QStringLiteral("Nature :"), dbcmbNature);
    ui::addLabeled(complaint, QStringLiteral("Reason :"), cmbReason);
    lbReason = ui::addLabeled(complaint, QString(), dbedReason);
    ui::addLabeled(complaint, QStringLiteral("Est. Cost :"), dbeCost);
    details_ = {dbeFrom, dbeTo, dbeCreate, dbeRequired, dbeDoc, dbcmbNature, cmbReason, dbedReason};

    auto *gbNotes = new QGroupBox(QStringLiteral("Notes"));
    dbmNotes = new ui::DBMemo(&ds, QStringLiteral("NOTES"), QStringLiteral("Notes"));
    (new QVBoxLayout(gbNotes))->addWidget(dbmNotes);
    gbAdminNotes = new QGroupBox(QStringLiteral("Administration Notes"));
    dbmAdminNotes = new ui::DBMemo(&ds, QStringLiteral("ADMINNOTES"), QStringLiteral("Administration Notes"));
    (new QVBoxLayout(gbAdminNotes))->addWidget(dbmAdminNotes);
    gbAdminNotes->setVisible(adminUser);

    auto *gbInfo = new QGroupBox(QStringLiteral("Information"));
    auto *info = new QFormLayout(gbInfo);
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
    bbnOK->setObjectName(QStringLiteral("bbnOK"));
    bbnCancel->setObjectName(QStringLiteral("bbnCancel"));
    bbnOK->setDefault(true);
    auto *buttons = new QVBoxLayout;
    buttons->addWidget(bbnOK);
    buttons->addWidget(bbnCancel);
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
    connect(cmbReason, &QComboBox::currentIndexChanged, this, &TfrmComplaints::ReasonChange);
    connect(dbckbComp, &QCheckBox::clicked, this, [this](bool on) {
        if (editing())
            ui::runGuarded([&] { ds_[QStringLiteral("COMPLETED")].setAsBoolean(on); });
    });
}

void TfrmComplaints::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    const bool edit = ds_.state() == db::DataSetState::Edit;
    for (QWidget *w : details_)
        w->setEnabled(!edit);
    dbckbComp->setEnabled(edit);
    dbckbComp->setChecked(ds_[QStringLiteral("COMPLETED")].asBoolean());
    if (edit && ds_[QStringLiteral("COMPLETED")].asBoolean()) {
        dbmNotes->setEnabled(false);
        dbckbComp->setEnabled(false);
        dbeCost->setEnabled(false);
        lbCompDate->setText(QStringLiteral("Completed : ") +
                            ds_[QStringLiteral("DATE_COMP")].asDate().toString(db::shortDateFormat()));
        lbCompDate->show();
    }
    const db::Field &reason = ds_[QStringLiteral("REASON")];
    cmbReason->setCurrentIndex(reason.isNull() ? -1 : qBound(-1, reason.asInteger(), 2));
    ReasonChange();
}

void TfrmComplaints::ReasonChange()
{
    const int index = cmbReason->currentIndex();
    const bool chosen = index >= 0 && index <= 2;
    lbReason->setVisible(chosen);
    dbedReason->setVisible(chosen);
    if (!chosen)
        return;
    if (ds_.state() == db::DataSetState::Insert)
        ui::runGuarded([&] {
            for (const char *f : kReasonFields)
                ds_[QLatin1String(f)].clear();
        });
    dbedReason->bind(&ds_, QLatin1String(kReasonFields[index]));
    lbReason->setText(QLatin1String(kReasonLabels[index]));
}

void TfrmComplaints::storeRow()
{
    ds_[QStringLiteral("REASON")].setAsInteger(cmbReason->currentIndex());
    ds_.post();
}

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
        const QString number = str(d, "DOCNO").trimmed();
        if (number.isEmpty())
            return;
        d[QStringLiteral("DOC_DSP")].setAsString(DocumentCaption(str(d, "DT"), number));
        d[QStringLiteral("DOC_DSP2")].setAsString(str(d, "DT").trimmed() + QStringLiteral(" : ") + number);
        if (GetDocType(str(d, "DT")) == dtNone)
            return;
        db::Query oe(d.connectionPtr(), QStringLiteral("SELECT SHIPTO1, SHIPTO2, SHIPTO3, SHIPTO4, SHIPTO5, SHIPTO6 FROM OE "
                                                       "WHERE NUMBER = :Number AND TYPE = :Type"));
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
    ds.onNewRecord = [wasCompleted](db::DataSet &d) {
        *wasCompleted = false;
        d[QStringLiteral("DATE_RAISE")].setAsDate(QDate::currentDate());
        d[QStringLiteral("COMPLETED")].setAsBoolean(false);
        d[QStringLiteral("ESTCOST")].setAsMoney(db::Money());
    };
    ds.beforeEdit = [wasCompleted](db::DataSet &d) { *wasCompleted = d[QStringLiteral("COMPLETED")].asBoolean(); };
    ds.beforePost = [wasCompleted](db::DataSet &d) {
        if (d.state() == db::DataSetState::Insert)
            *wasCompleted = false;
        if (!*wasCompleted && d[QStringLiteral("COMPLETED")].asBoolean())
            d[QStringLiteral("DATE_COMP")].setAsDate(QDate::currentDate());
    };
    // The fields are made at each opening; what the caller does after an
    // opening still runs.
    ds.afterOpen = [prior = ds.afterOpen](db::DataSet &d) {
        d[QStringLiteral("DATE_ACTIO")].onValidate = [](db::Field &f) {
            if (!f.isNull() && f.asDate().isValid() && f.asDate() < QDate::currentDate())
                throw EZarnException(6321, {4});
        };
        if (prior)
            prior(d);
    };
}

} // namespace zarn::cm

/*
 * Writes the customers and prospects booked in a date range to an XML file. BuildRuvoCustomers
 * finds the distinct customer and prospect pairs and looks up an entry for each;
 * ExportCustomersToRuvo refuses an empty result and saves the rest. The dialog collects the
 * selection: its date range lives in a one-row table on the connection, and two lists choose
 * disciplines and contractors. An empty list in TRuvoSelection means no filter, a rule that
 * CanExport, Selection and the query share. Pick acts on lastFocus_, the control that last had the
 * focus.
 */
#include "zarn/sd/ExportToRuvo.h"

#include "zarn/base/KvoUtil.h"
#include "zarn/base/SmallDialogs.h"
#include "zarn/base/TblSys.h"
#include "zarn/common/Messages.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/Query.h"
#include "zarn/db/Schema.h"
#include "zarn/db/Table.h"
#include "zarn/reportcontrols/KvoRptAllPickADS.h"
#include "zarn/reportcontrols/KvoRptDate.h"
#include "zarn/scheduling/SchUtil.h"
#include "zarn/ui/Prompt.h"

#include <QApplication>
#include <QEvent>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace zarn::sd {

namespace {

const QString kRuvoDates = QStringLiteral("#RuvoDates");

// ":<prefix>0, :<prefix>1, ..." for the values, which go into `params`.
QString bindList(const QStringList &values, const QString &prefix, db::Params &params)
{
    QStringList names;
    for (int i = 0; i < values.size(); ++i) {
        const QString name = prefix + QString::number(i);
        names << QLatin1Char(':') + name;
        params.insert(name, values.at(i));
    }
    return names.join(QStringLiteral(", "));
}

// COMPANY holds a company's name when BUSRES is true and a person's last name otherwise. First
// name and title are passed on for persons only.
void fillCustomer(TXMLCustomerType &c, const db::Query &row)
{
    const auto value = [&](const char *name) { return row[QLatin1String(name)]; };
    c.SetId(value("ID").asString());
    if (value("BUSRES").asBoolean()) {
        c.SetCompanyname(value("COMPANY").asString());
    } else {
        c.SetLastname(value("COMPANY").asString());
        if (!value("FIRSTNAME").isNull())
            c.SetFirstname(value("FIRSTNAME").asString());
        if (!value("TITLE").isNull())
            c.SetTitle(value("TITLE").asString());
    }
    const std::pair<const char *, void (TXMLCustomerType::*)(const QString &)> optional[] = {
        {"EMAIL", &TXMLCustomerType::SetEmail},       {"ALTPHONE", &TXMLCustomerType::SetCellphone},
        {"ADDR1", &TXMLCustomerType::SetStreet},      {"ADDR2", &TXMLCustomerType::SetStreet2},
        {"CITY", &TXMLCustomerType::SetCity},         {"STATE", &TXMLCustomerType::SetState},
        {"ZIPCODE", &TXMLCustomerType::SetZip},       {"PHONE", &TXMLCustomerType::SetHomephone},
        {"PHONEW", &TXMLCustomerType::SetWorkphone},  {"FAX", &TXMLCustomerType::SetFax},
    };
    // Null columns are skipped, so their setters are not called at all. A further column has to be
    // added both to this table and to the SELECT in addFrom.
    for (const auto &[field, set] : optional)
        if (!value(field).isNull())
            (c.*set)(value(field).asString());
    c.SetPersontype(QStringLiteral("typecustomer"));
}

// Fills a "customer" from the row of `table` with that ID; false when none.
bool addFrom(const db::ConnectionPtr &con, const QString &table, const QString &id, TXMLCustomerdatabaseType &doc)
{
    // The table name goes into the SQL as text, so it must come from code; the ID is bound. One
    // SELECT serves CUST and PROSPECT, so both have to carry all of these columns.
    db::Query row(con, QStringLiteral("SELECT ID, COMPANY, BUSRES, FIRSTNAME, TITLE, EMAIL, ALTPHONE, ADDR1, ADDR2, CITY, "
                                      "STATE, ZIPCODE, PHONE, PHONEW, FAX FROM %1 WHERE ID = :I")
                           .arg(table));
    row.setParam(QStringLiteral("I"), id);
    row.open();
    if (row.eof())
        return false;
    // Add() comes after the eof test, so an ID without a row leaves no blank entry in the
    // document.
    fillCustomer(doc.Add(), row);
    return true;
}

} // namespace

// `pairs` may be null. Otherwise it receives the number of pairs found, including those that gave
// no entry, so it can be higher than the document's Count().
std::unique_ptr<TXMLCustomerdatabaseType> BuildRuvoCustomers(const db::ConnectionPtr &con, const TRuvoSelection &selection,
                                                             int *pairs)
{
    db::Params params{{QStringLiteral("S"), selection.Start}, {QStringLiteral("E"), selection.End}};
    // Both ends of the date range are included. The join supplies V.DISCIPLINE for the filter and
    // drops bookings whose VENDID has no Vend row. GROUP BY yields each pair once, however many
    // bookings share it.
    QString sql = QStringLiteral("SELECT B.CUSTID, B.PROSPECTID FROM Booking B JOIN Vend V ON V.ID = B.VENDID "
                                 "WHERE B.BEGDATE >= :S AND B.BEGDATE <= :E");
    if (!selection.Contractors.isEmpty())
        sql += QStringLiteral(" AND B.VENDID IN (%1)").arg(bindList(selection.Contractors, QStringLiteral("C"), params));
    if (!selection.Disciplines.isEmpty())
        sql += QStringLiteral(" AND V.DISCIPLINE IN (%1)").arg(bindList(selection.Disciplines, QStringLiteral("D"), params));
    // The same order on every backend: a missing key sorts first.
    sql += QStringLiteral(" GROUP BY B.CUSTID, B.PROSPECTID ORDER BY COALESCE(B.CUSTID, ''), COALESCE(B.PROSPECTID, '')");
    db::Query keys(con, sql);
    for (auto it = params.cbegin(); it != params.cend(); ++it)
        keys.setParam(it.key(), it.value());
    auto doc = NewRuvoCustomerDatabase();
    int found = 0;
    for (keys.open(); !keys.eof(); keys.next()) {
        ++found;
        const db::Field &cust = keys[QStringLiteral("CUSTID")];
        const db::Field &prospect = keys[QStringLiteral("PROSPECTID")];
        // The customer goes before the prospect. With CUSTID 17 missing from CUST and PROSPECTID
        // 4, the entry is taken from PROSPECT row 4. When neither is found, the pair adds nothing.
        if (!cust.isNull() && addFrom(con, QStringLiteral("CUST"), cust.asString(), *doc))
            continue;
        if (!prospect.isNull())
            addFrom(con, QStringLiteral("PROSPECT"), prospect.asString(), *doc);
    }
    if (pairs)
        *pairs = found;
    return doc;
}

// Gives the name an xml ending or throws. " list " and "list." both become "list.xml", "list.XML"
// stays as it is, and "list.txt" throws. The part after the last dot decides, so "may.list" throws
// too.
QString RuvoFileName(const QString &typed)
{
    QString name = typed.trimmed();
    const QFileInfo info(name);
    if (info.suffix().isEmpty()) {
        if (!name.endsWith(QLatin1Char('.')))
            name += QLatin1Char('.');
        name += QStringLiteral("xml");
    } else if (info.suffix().compare(QStringLiteral("xml"), Qt::CaseInsensitive) != 0) {
        throw EZarnException(QStringLiteral("File is not a XML file"));
    }
    return name;
}

int ExportCustomersToRuvo(const db::ConnectionPtr &con, const TRuvoSelection &selection, const QString &fileName)
{
    int pairs = 0;
    const auto doc = BuildRuvoCustomers(con, selection, &pairs);
    // Tested before saving, so that a selection without bookings neither creates nor overwrites a
    // file.
    if (pairs == 0)
        throw EZarnException(6002);
    doc->SaveToFile(fileName);
    return doc->Count();
}

// ---- the dialog ------------------------------------------------------------------------------

TfrmExportToRuvo::TfrmExportToRuvo(QWidget *parent) : QDialog(parent), con_(scheduling::ProgramConnection())
{
    setObjectName(QStringLiteral("frmExportToRuvo"));
    setWindowTitle(QStringLiteral("Export Customers to Ruvo Customer XML"));

    // The date range edits one row of a table of this connection.
    tempName_ = kRuvoDates;
    // The registry is shared by the program, so the definition is added just once. The table
    // belongs to the connection and may be left from an earlier dialog; it is then emptied, so
    // that the append below makes its only row.
    auto &schema = db::SchemaRegistry::instance();
    if (!schema.find(tempName_))
        schema.add({tempName_, {{QStringLiteral("Start"), db::FieldType::Date}, {QStringLiteral("End"), db::FieldType::Date}}, {}});
    if (con_->tableExists(tempName_))
        con_->execute(QStringLiteral("DELETE FROM %1").arg(tempName_));
    else
        schema.createTable(*con_, *schema.find(tempName_));
    dates_ = std::make_unique<db::Table>(con_, tempName_);
    dates_->open();
    dates_->append();
    const QDate today = QDate::currentDate();
    (*dates_)[QStringLiteral("Start")].setAsDate(QDate(today.year(), today.month(), 1));
    (*dates_)[QStringLiteral("End")].setAsDate(today);
    dates_->post();
    // The row stays in edit mode, so that the date controls and the calendar can write to its
    // fields.
    dates_->edit();

    rptDates = new reportcontrols::TKvoRptDateRng(this);
    rptDates->setObjectName(QStringLiteral("rptDates"));
    rptDates->setTitle(QStringLiteral("Date Range"));
    rptDates->DisplayLabel = QStringLiteral("Date Range");
    rptDates->SetDS(dates_.get());
    rptDates->SetStartFld(QStringLiteral("Start"));
    rptDates->SetEndFld(QStringLiteral("End"));
    rptDates->DisplayFormat = QStringLiteral("dddd, d MMMM yyyy");
    rptDates->SetEditFormat(QStringLiteral("d/MM/yyyy"));
    rptDates->setMinimumHeight(76);
    // After a successful pick the edit box is set by hand from the field, in the edit format and
    // not the longer display format.
    rptDates->OnPick = [this](reportcontrols::TKvoRptDateRng *, reportcontrols::TActiveDate which) {
        const QString field = which == reportcontrols::TActiveDate::adStart ? QStringLiteral("Start") : QStringLiteral("End");
        if (PickCalendar((*dates_)[field]))
            (which == reportcontrols::TActiveDate::adStart ? rptDates->edStart : rptDates->edEnd)->setText((*dates_)[field].asDate().toString(rptDates->EditFormat()));
    };

    auto *saveTo = new QGroupBox(QStringLiteral("Save To"));
    edFileName = new QLineEdit;
    edFileName->setObjectName(QStringLiteral("edFileName"));
    edFileName->installEventFilter(this);
    auto *fileRow = new QHBoxLayout(saveTo);
    fileRow->addWidget(new QLabel(QStringLiteral("File Name :")));
    fileRow->addWidget(edFileName, 1);

    rptAllLbDiscipline = new reportcontrols::TKvoADSRptAllListBox(this);
    rptAllLbDiscipline->setObjectName(QStringLiteral("rptAllLbDiscipline"));
    rptAllLbDiscipline->SetSQL({QStringLiteral("SELECT [Discipline]"), QStringLiteral("FROM Discpl"),
                                QStringLiteral("WHERE [Discipline] <> 'Accounts Payable'")});
    rptAllLbDiscipline->SetADSConnection(con_);
    rptAllLbDiscipline->Loaded();
    rptAllLbDiscipline->SetKeyField(QStringLiteral("Discipline"));
    rptAllLbDiscipline->SetDescField(QStringLiteral("Discipline"));
    rptAllLbDiscipline->DisplayFields.Add(QStringLiteral("Discipline"), LoadZarnResString(3042));
    rptAllLbDiscipline->FindByFields.Add(QStringLiteral("Discipline"), LoadZarnResString(3042));
    rptAllLbDiscipline->OrderByFields.Add(QStringLiteral("Discipline"), LoadZarnResString(3042));
    rptAllLbDiscipline->PickCaption = LoadZarnResString(168);
    rptAllLbDiscipline->SetAllCaption(LoadZarnResString(168));

    rptAllLbContractor = new reportcontrols::TKvoADSRptAllListBox(this);
    rptAllLbContractor->setObjectName(QStringLiteral("rptAllLbContractor"));
    rptAllLbContractor->SetSQL({QStringLiteral("SELECT V.ID, V.COMPANY, V.DISCIPLINE, V.ZIP"), QStringLiteral("FROM VEND V"),
                                QStringLiteral("WHERE CONTRACTOR = TRUE"), QStringLiteral("AND V.Inactive = FALSE")});
    rptAllLbContractor->SetADSConnection(con_);
    rptAllLbContractor->Loaded();
    rptAllLbContractor->SetKeyField(QStringLiteral("ID"));
    rptAllLbContractor->SetDescField(QStringLiteral("COMPANY"));
    const std::pair<const char *, int> fields[] = {{"ID", 3015}, {"COMPANY", 3016}, {"DISCIPLINE", 3042}, {"ZIP", 3041}};
    for (const auto &[field, title] : fields) {
        rptAllLbContractor->DisplayFields.Add(QLatin1String(field), LoadZarnResString(title));
        rptAllLbContractor->FindByFields.Add(QStringLiteral("V.") + QLatin1String(field), LoadZarnResString(title));
        rptAllLbContractor->OrderByFields.Add(QStringLiteral("V.") + QLatin1String(field), LoadZarnResString(title));
    }
    rptAllLbContractor->PickCaption = LoadZarnResString(46);
    rptAllLbContractor->SetAllCaption(LoadZarnResString(45));
    // All is ticked before OnChange is set, because updateOK uses bbnOK, which is made further
    // down. Both lists thus start without a filter.
    for (auto *list : {rptAllLbDiscipline, rptAllLbContractor}) {
        reportcontrols::SetPickTexts(*list);
        list->GatheringDataMsg = LoadZarnResString(5000);
        list->SetAllChecked(true);
        list->OnChange = [this](QObject *) { updateOK(); };
    }

    bbnOK = new QPushButton(LoadZarnResString(2000));
    bbnOK->setObjectName(QStringLiteral("actOK"));
    bbnCancel = new QPushButton(LoadZarnResString(2001));
    bbnCancel->setObjectName(QStringLiteral("actCancel"));
    bbnPick = new QPushButton(LoadZarnResString(2002));
    bbnPick->setObjectName(QStringLiteral("actPick"));
    bbnPick->setEnabled(false);
    bbnPick->setFocusPolicy(Qt::NoFocus);
    connect(bbnOK, &QPushButton::clicked, this, [this] { ui::runGuarded([this] { ExportCustomers(); }); });
    connect(bbnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(bbnPick, &QPushButton::clicked, this, [this] { ui::runGuarded([this] { actPickExecute(); }); });
    connect(edFileName, &QLineEdit::textChanged, this, [this] { updateOK(); });
    // Hears of focus changes in the whole program but remembers only widgets inside this dialog;
    // no widget, Pick itself or another window leaves lastFocus_ as it was. The updateOK call also
    // takes in changes to the date boxes once the focus moves.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) {
        if (!now || now == bbnPick || !isAncestorOf(now))
            return;
        lastFocus_ = now;
        const bool pickable = now == edFileName || rptDates->isAncestorOf(now) || rptAllLbDiscipline->isAncestorOf(now) ||
                              rptAllLbContractor->isAncestorOf(now);
        bbnPick->setEnabled(pickable);
        updateOK();
    });

    auto *left = new QVBoxLayout;
    left->addWidget(rptDates);
    left->addWidget(saveTo);
    left->addWidget(rptAllLbDiscipline);
    left->addWidget(rptAllLbContractor, 1);
    auto *buttons = new QVBoxLayout;
    for (QPushButton *b : {bbnOK, bbnCancel, bbnPick})
        buttons->addWidget(b);
    buttons->addStretch();
    auto *main = new QHBoxLayout(this);
    main->addLayout(left, 1);
    main->addLayout(buttons);
    resize(520, 560);
    CenterFormOnScreen(this);
    updateOK();
}

TfrmExportToRuvo::~TfrmExportToRuvo()
{
    // The order matters: the control lets go of the table object, the object is destroyed, and
    // only then is the table dropped. A destructor must not let an exception out, so a failed drop
    // is swallowed.
    rptDates->SetDS(nullptr);
    dates_.reset();
    try {
        con_->execute(QStringLiteral("DROP TABLE %1").arg(tempName_));
    } catch (const std::exception &) {
        // The connection's end removes it as well.
    }
}

bool TfrmExportToRuvo::CanExport() const
{
    // With All off and nothing picked, Selection would return an empty list, which the query takes
    // as no filter. Demanding at least one key keeps that from exporting everyone.
    const auto listChosen = [](const reportcontrols::TKvoADSRptAllListBox *l) {
        return l->GetAllChecked() || l->GetCount() > 0;
    };
    const QString start = rptDates->edStart->text().trimmed(), end = rptDates->edEnd->text().trimmed();
    return !start.isEmpty() && !end.isEmpty() && !edFileName->text().trimmed().isEmpty() &&
           listChosen(rptAllLbDiscipline) && listChosen(rptAllLbContractor);
}

void TfrmExportToRuvo::updateOK()
{
    bbnOK->setEnabled(CanExport());
}

TRuvoSelection TfrmExportToRuvo::Selection() const
{
    const auto picked = [](const reportcontrols::TKvoADSRptAllListBox *l) {
        QStringList keys;
        if (!l->GetAllChecked())
            for (int i = 0; i < l->GetCount(); ++i)
                keys << l->GetKeyValue(i);
        return keys;
    };
    TRuvoSelection s;
    // The dates come from the table row and not from the boxes, so an edit still open in a box
    // must be committed before this is called.
    s.Start = (*dates_)[QStringLiteral("Start")].asDate();
    s.End = (*dates_)[QStringLiteral("End")].asDate();
    s.Contractors = picked(rptAllLbContractor);
    s.Disciplines = picked(rptAllLbDiscipline);
    return s;
}

// False means that the export must stop, with the focus back on the box. An empty name passes,
// since CanExport already keeps OK off for it.
bool TfrmExportToRuvo::edFileNameExit()
{
    if (edFileName->text().trimmed().isEmpty())
        return true;
    QString name;
    try {
        name = RuvoFileName(edFileName->text());
    } catch (const std::exception &e) {
        edFileName->setFocus();
        ui::showError(e);
        return false;
    }
    // The completed name is written back before the existence test, so the question concerns the
    // file that will be written: typing "list" asks about "list.xml".
    edFileName->setText(name);
    if (QFileInfo::exists(name) &&
        !ui::confirm(-1, QStringLiteral("File already exists, are you sure you want to replace it?"))) {
        edFileName->setFocus();
        return false;
    }
    return true;
}

void TfrmExportToRuvo::ExportCustomers()
{
    // What leaving the boxes checks runs first.
    rptDates->CommitEdit(reportcontrols::TActiveDate::adStart);
    rptDates->CommitEdit(reportcontrols::TActiveDate::adEnd);
    if (!edFileNameExit())
        return;
    const TRuvoSelection s = Selection();
    if (!s.Start.isValid())
        throw EZarnException(6042, {32});
    if (!s.End.isValid())
        throw EZarnException(6042, {33});
    if (s.End < s.Start)
        throw EZarnException(6007, {4, 4});
    // accept() hides the dialog without destroying it, so con_ and edFileName can still be used
    // below. An error in the export appears after the dialog has closed.
    accept();
    ExportCustomersToRuvo(con_, s, edFileName->text().trimmed());
    ui::showMessage(ui::MessageKind::Info, 5045, LoadZarnResString(5045));
}

void TfrmExportToRuvo::actPickExecute()
{
    QWidget *at = lastFocus_;
    if (at == edFileName) {
        if (const auto chosen = ui::prompter().saveFile(windowTitle(), edFileName->text(), QStringLiteral("XML File (*.xml)")))
            edFileName->setText(*chosen);
        edFileName->setFocus();
        // This runs after a cancelled choice too, and then checks the name already in the box.
        edFileNameExit();
    } else if (at && rptAllLbDiscipline->isAncestorOf(at)) {
        rptAllLbDiscipline->CallPick();
    } else if (at && rptAllLbContractor->isAncestorOf(at)) {
        rptAllLbContractor->CallPick();
    } else if (at && rptDates->isAncestorOf(at)) {
        at->setFocus();
        rptDates->CallPick();
    }
    updateOK();
}

bool TfrmExportToRuvo::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == edFileName) {
        if (event->type() == QEvent::FocusIn)
            edFileName->selectAll();
        else if (event->type() == QEvent::MouseButtonDblClick) {
            // Set here so that the pick goes to the file name whatever had the focus before.
            // Returning true keeps the double click from the edit box, which would select a word.
            lastFocus_ = edFileName;
            ui::runGuarded([this] { actPickExecute(); });
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void ShowExportToRuvo()
{
    // The dialog is destroyed on leaving this function, and its temporary table is dropped with
    // it.
    TfrmExportToRuvo dialog(ui::dialogOwner());
    ui::prompter().runModal(dialog);
}

} // namespace zarn::sd

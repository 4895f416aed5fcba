/*
 * Merges one customer's or prospect's details into a Word template and saves the result as a
 * work-to-do document. The constructor reads everything up front: the person's row, a customer's
 * aging figures, and ship-to lines taken from a document or, without one, from the person's own
 * address. The user may then edit the ship-to lines and the sales person and choose a template. OK
 * merges what the boxes hold at that moment together with the stored rows. Notes and work lines
 * arrive through setters, which have to be called before the dialog runs.
 */
#include "WordFill.h"

#include "zarn/base/DocPick.h"
#include "zarn/base/KvoUtil.h"
#include "zarn/base/ModuleStart.h"
#include "zarn/base/SmallDialogs.h"
#include "zarn/base/StrUtil.h"
#include "zarn/base/TblSys.h"
#include "zarn/common/Messages.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/DataSet.h"
#include "zarn/db/Query.h"

#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTimer>
#include <QVBoxLayout>

namespace zarn::cm::letters {

namespace {

// Reads from the query's current row, so the caller must have moved to a record first.
QString amount(const db::DataSet &q, const char *column)
{
    return MoneyText(q[s(column)].asMoney());
}

// The same list is selected from Cust and from Prospect, so a column added here has to exist in
// both tables.
const char *const PersonColumns = "ID, Company, FirstName, BusRes, Phone, Fax, Title, AltPhone, Email, Addr1, Addr2, "
                                  "City, State, Zip, ZipCode, PhoneW";

} // namespace

TfrmMeasurerMerge::TfrmMeasurerMerge(db::ConnectionPtr con, const QString &id, const QString &docNumber,
                                     const QString &docType, bool prospect, QWidget *parent)
    : QDialog(parent), con_(std::move(con)), id_(id.trimmed()), prospect_(prospect)
{
    setObjectName(s("frmMeasurerMerge"));
    setWindowTitle(s("Merge"));
    templates_ = LetterTemplates(*con_);
    const QString table = prospect ? s("Prospect") : s("Cust");
    // Only the fixed table name and column list are formatted into the statement; the id travels
    // as a parameter.
    person_ = RowOf(*con_, s("SELECT %1 FROM %2 WHERE ID = :ID").arg(s(PersonColumns), table), {{s("ID"), id}});
    // A person who is not found stops the construction, so every later use of person_ can count on
    // a row.
    if (person_.isEmpty())
        throw EZarnException(6006, {prospect ? 28 : 27});
    if (!prospect) {
        db::Query aging(con_, s("SELECT Balance, [Current], Over30, Over60, Over90 FROM ARAging WHERE ID = :ID"));
        aging.setParam(s("ID"), id);
        aging.open();
        // With no aging row, or for a prospect, aging_ stays empty and bbnOKClick then leaves the
        // five aging fields of the template untouched instead of blanking them.
        if (!aging.isEmpty()) {
            aging.first();
            // The keys are the template's field names, not the column names: Over30 is kept as
            // OneMonth, Over60 as TwoMonth and Over90 as ThreeMonth.
            aging_ = {{s("Current"), amount(aging, "Current")}, {s("Balance"), amount(aging, "Balance")},
                      {s("OneMonth"), amount(aging, "Over30")}, {s("TwoMonth"), amount(aging, "Over60")},
                      {s("ThreeMonth"), amount(aging, "Over90")}};
        }
    }
    // Starts as six empty lines, so whatever the branches below do not set reaches the form as an
    // empty box.
    QStringList ship(6);
    QString salesPerson;
    if (!docNumber.trimmed().isEmpty()) {
        const QVariantMap doc =
            RowOf(*con_,
                  s("SELECT ShipTo1, ShipTo2, ShipTo3, ShipTo4, ShipTo5, ShipTo6, SalesMan FROM OE "
                    "WHERE Number = :N AND Type = :T"),
                  {{s("N"), docNumber.trimmed()}, {s("T"), docType.trimmed()}});
        // A document number that finds nothing is an error; it does not fall back on the person's
        // own address.
        if (doc.isEmpty())
            throw EZarnException(6006, {26});
        for (int i = 0; i < 6; ++i)
            ship[i] = doc.value(s("SHIPTO%1").arg(i + 1)).toString().trimmed();
        salesPerson = Text(doc, s("SalesMan"));
    } else {
        // A business is addressed by Company alone. For anyone else the first name and Company are
        // joined with a space.
        const bool business = person_.value(s("BUSRES")).toBool();
        ship[0] = business ? Text(person_, s("Company"))
                           : ConcatWithSeperator(Text(person_, s("FirstName")), Text(person_, s("Company")), s(" "));
        ship[1] = Text(person_, s("Addr1"));
        const QString town = ConcatWithSeperator(QStringList{Text(person_, s("City")), Text(person_, s("Zip")),
                                                             Text(person_, s("State")), Text(person_, s("ZipCode"))},
                                                 s(", "));
        const QString addr2 = Text(person_, s("Addr2"));
        // Addr2 takes a line only when it is filled. The town line then moves from the third box
        // to the fourth, so the address has no gap in either case.
        if (!addr2.isEmpty()) {
            ship[2] = addr2;
            ship[3] = town;
        } else {
            ship[2] = town;
        }
    }

    auto *shipBox = new QGroupBox(s("Ship To Information"), this);
    auto *shipLay = new QVBoxLayout(shipBox);
    for (int i = 0; i < 6; ++i) {
        edShipTo[i] = new QLineEdit(ship[i], shipBox);
        edShipTo[i]->setObjectName(s("edShipTo%1").arg(i + 1));
        shipLay->addWidget(edShipTo[i]);
    }
    auto *salesBox = new QGroupBox(s("Sales Person"), this);
    auto *salesLay = new QHBoxLayout(salesBox);
    edSalesPerson = new QLineEdit(salesPerson, salesBox);
    edSalesPerson->setObjectName(s("edSalesPerson"));
    // The dialog watches this box to switch the pick button with the focus, to check the name
    // after leaving and to open the pick on a double click.
    edSalesPerson->installEventFilter(this);
    bbnPick = new QPushButton(LoadZarnResString(2002), salesBox);
    bbnPick->setObjectName(s("bbnPick"));
    bbnPick->setEnabled(false);
    // If a click on the button took the focus, the FocusOut branch of eventFilter would disable
    // the button before the click was complete, and would start the name check as well.
    bbnPick->setFocusPolicy(Qt::NoFocus);
    salesLay->addWidget(edSalesPerson, 1);
    salesLay->addWidget(bbnPick);
    auto *tplBox = new QGroupBox(s("Template to Merge to"), this);
    auto *tplLay = new QVBoxLayout(tplBox);
    dbgTemplates = MakeTemplateGrid(templates_, {0}, {3007}, s("dbgTemplates"), tplBox);
    tplLay->addWidget(dbgTemplates);
    QHBoxLayout *buttons = DialogButtons(this, bbnOK, bbnCancel, nullptr);
    bbnOK->setEnabled(!templates_.isEmpty());
    auto *lay = new QGridLayout(this);
    lay->addWidget(shipBox, 0, 0, 2, 1);
    lay->addWidget(salesBox, 0, 1);
    lay->addWidget(tplBox, 1, 1);
    lay->addLayout(buttons, 2, 0, 1, 2);
    // Both handlers can throw, and an exception must not travel through Qt's event loop, so each
    // runs inside runGuarded.
    connect(bbnPick, &QPushButton::clicked, this, [this] { ui::runGuarded([this] { bbnPickClick(); }); });
    connect(bbnOK, &QPushButton::clicked, this, [this] { ui::runGuarded([this] { bbnOKClick(); }); });
    connect(bbnCancel, &QPushButton::clicked, this, &QDialog::reject);
    resize(640, 320);
}

// Only the double click is swallowed. Focus events go on to the base class, so the box still gets
// them and works as usual.
bool TfrmMeasurerMerge::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == edSalesPerson) {
        if (event->type() == QEvent::FocusIn)
            bbnPick->setEnabled(true);
        else if (event->type() == QEvent::FocusOut) {
            bbnPick->setEnabled(false);
            // Checked once the focus has moved, so the error box does not
            // fight the move.
            QTimer::singleShot(0, this, [this] { CheckSalesPerson(); });
        } else if (event->type() == QEvent::MouseButtonDblClick) {
            ui::runGuarded([this] { bbnPickClick(); });
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// A blank name passes. A name not in SALESMEN is refused with 6006 and a discontinued one with
// 6356; after the message the text is selected, so that typing replaces it.
bool TfrmMeasurerMerge::CheckSalesPerson()
{
    const QString name = edSalesPerson->text().trimmed();
    if (name.isEmpty())
        return true;
    const QVariantMap row =
        RowOf(*con_, s("SELECT SALESMAN, DISCONTD FROM SALESMEN WHERE SALESMAN = :S"), {{s("S"), name}});
    int refusal = 0;
    if (row.isEmpty())
        refusal = 6006;
    else if (row.value(s("DISCONTD")).toBool())
        refusal = 6356;
    if (!refusal)
        return true;
    ui::showError(EZarnException(refusal, {344}));
    // Taking the focus back also enables the pick button again, through the FocusIn branch of
    // eventFilter.
    edSalesPerson->setFocus();
    edSalesPerson->selectAll();
    return false;
}

void TfrmMeasurerMerge::bbnPickClick()
{
    DocPickSetup pick;
    pick.sql = s("SELECT SALESMAN, DEPARTMENT, TITLE FROM SALESMEN WHERE ((DISCONTD = FALSE) OR (DISCONTD IS NULL))");
    const QString entity = CurrentModuleUser().entity.trimmed();
    // The entity condition is added only in a multi-account system and for a user who has an
    // entity. Salesmen with a blank or NULL entity stay in the list for everyone.
    if (dmSys() && dmSys()->MultiAcct() && !entity.isEmpty()) {
        pick.sql += s(" AND ((ENTITY = :ENTITY) OR ((ENTITY = '') OR (ENTITY IS NULL)))");
        pick.params.insert(s("ENTITY"), entity);
    }
    pick.title = LoadZarnResString(344);
    pick.keyFields = s("SALESMAN");
    pick.columnTitles = ResStrings({3082, 3019, 3020});
    pick.findFields = {s("SALESMAN"), s("DEPARTMENT"), s("TITLE")};
    pick.findCaptions = ResStrings({3082, 3019, 3020});
    pick.radioCaptions = pick.findCaptions;
    QVariant result;
    if (RunDocPick(con_, pick, result))
        edSalesPerson->setText(result.toString().trimmed());
}

// The three refusals come before the form is hidden, so the user can still choose another template
// after one of them.
void TfrmMeasurerMerge::bbnOKClick()
{
    const TLetterTemplate t = CurrentTemplate(dbgTemplates, templates_);
    if (t.MacroName.trimmed().isEmpty())
        throw EZarnException(6105, {375});
    if (!QFileInfo(t.MacroName).isFile())
        throw EZarnException(6102, {375});
    if (t.SavePath.isEmpty() || !QDir(t.SavePath).exists())
        throw EZarnException(6090);
    hide();
    PleaseWait(s("Merging with Word..."));
    // Ends the wait message on every way out, including the rethrow below.
    const auto waitEnd = qScopeGuard([] { PleaseWaitEnd(); });
    // The sheet is made whole in memory and saved only when every field went
    // in: a failure leaves no half-made sheet behind.
    try {
        docx::WordApplication app;
        TWordHelper helper(app);
        docx::Document &doc = helper.NewDocument(t.MacroName);
        const auto field = [&doc](const QString &name, const QString &value) {
            FillCopies(doc, name, value, false);
        };
        const bool business = person_.value(s("BUSRES")).toBool();
        field(s("CustID"), id_);
        field(s("FullName"), PersonName(Text(person_, s("Company")), Text(person_, s("Title")),
                                        Text(person_, s("FirstName")), business));
        // Each name in this list serves twice, as the template's field and as the column it is
        // read from.
        for (const char *c : {"FirstName", "Company", "Title", "Phone", "PhoneW", "Fax"})
            field(s(c), Text(person_, s(c)));
        field(s("EMail"), Text(person_, s("Email")));
        field(s("AltPhone"), Text(person_, s("AltPhone")));
        for (int i = 0; i < 6; ++i)
            field(s("ShipTo%1").arg(i + 1), edShipTo[i]->text());
        // A vertical tab is Word's manual line break, so several notes stay within one paragraph
        // of the template.
        field(s("Notes"), notes_.join(QLatin1Char('\v')));
        field(s("WorkToDo"), workToDo_.join(QLatin1Char('\v')));
        field(s("SalesPerson"), edSalesPerson->text());
        field(s("Address_Line1"), Text(person_, s("Addr1")));
        field(s("Address_Line2"), Text(person_, s("Addr2")));
        field(s("Address_City"), Text(person_, s("City")));
        if (!aging_.isEmpty())
            for (const char *c : {"Current", "Balance", "OneMonth", "TwoMonth", "ThreeMonth"})
                field(s(c), aging_.value(s(c)).toString());
        // The name depends only on the kind of person and the id, so a second merge into the same
        // folder gets the same file name. The id is stripped of characters a file name cannot
        // hold.
        const QString name =
            s("Work To Do for %1 - %2.docx").arg(LoadZarnResString(prospect_ ? 28 : 27), RemoveFileNameChars(id_).trimmed());
        const QString file = QDir(t.SavePath).filePath(name);
        helper.SaveDocumentAs(doc, file, 12);
        saved_ = file;
        app.SetVisible(true);
    } catch (...) {
        // The form is already hidden, so a failed merge ends it as rejected before the exception
        // goes on to runGuarded.
        reject();
        throw;
    }
    accept();
}

// An unknown person or document throws out of the constructor to the caller, before a form is
// shown.
void ShowMeasurerMerge(const QString &id, const QString &docNumber, const QString &docType, const QStringList &workToDo,
                       const QStringList &notes, bool prospect)
{
    TfrmMeasurerMerge form(dmSys()->MainCon(), id, docNumber, docType, prospect, ui::dialogOwner());
    form.SetNotes(notes);
    form.SetWorkToDo(workToDo);
    ui::prompter().runModal(form);
}

} // namespace zarn::cm::letters

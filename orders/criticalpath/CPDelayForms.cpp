/*
 * Lets the user record why a critical-path stage was delayed, or look at a delay already stored.
 * TCPDelayFormBase lays out three pick lists and a memo; a derived constructor fills the stage
 * labels and then calls bindTarget with the row that receives the choices. From then on updateOK
 * keeps the OK button in step with CanClose. TfrmCPDelayed only adds SQL statements to its
 * caller's list, while TfrmCPNewInvDelayed writes to the database itself. TfrmCPViewDelay does not
 * share the base and just displays one stored delay.
 */
#include "zarn/orders/CPDelayForms.h"

#include "zarn/base/TblSys.h"
#include "zarn/common/DocTypes.h"
#include "zarn/common/Messages.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/Transaction.h"
#include "zarn/ui/DataControls.h"
#include "zarn/ui/Prompt.h"
#include "zarn/ui/ValueLabel.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace zarn::orders {

namespace {

// The comparison is exact, so only type "O" puts the number in the title; any other value gets the
// fixed caption.
QString delayedCaption(const QString &number, const QString &type)
{
    return type == QLatin1String("O") ? QStringLiteral("Set Delayed Critical Path for Order : ") + number.trimmed()
                                      : QStringLiteral("Delayed Critical Path Stage");
}

// The text is a resource id, not a caption. The parent owns the button, so callers never delete
// it.
QPushButton *button(QWidget *parent, int text, const char *name)
{
    auto *b = new QPushButton(LoadZarnResString(text), parent);
    b->setObjectName(QLatin1String(name));
    return b;
}

QLabel *valueLabel(QWidget *parent, const char *name)
{
    QLabel *l = ui::newValueLabel(parent);
    l->setObjectName(QLatin1String(name));
    return l;
}

// The stage's name and scheduled days.
std::unique_ptr<db::Query> stageRow(const db::ConnectionPtr &con, const QString &number, const QString &type, int stageID)
{
    // The query is handed back already open and stands at eof if no stage matches. Number and type
    // are compared as passed, without trimming, so they must have the form in which CPOEDetails
    // holds them.
    auto q = std::make_unique<db::Query>(con, QStringLiteral("SELECT * FROM CPOEDetails WHERE OENumber = :N AND OEDT = :T AND ID = :I"));
    q->setParam(QStringLiteral("N"), number);
    q->setParam(QStringLiteral("T"), type);
    q->setParam(QStringLiteral("I"), stageID);
    q->open();
    return q;
}

} // namespace

// ---- shared layout ------------------------------------------------------------

TCPDelayFormBase::TCPDelayFormBase(const QString &number, const QString &type, const db::ConnectionPtr &con, QWidget *parent)
    : QDialog(parent), number_(number), type_(type), con_(con),
      qryReasons_(con, QStringLiteral("SELECT DESCRIPT FROM CPReasons ORDER BY DESCRIPT")),
      qryActions_(con, QStringLiteral("SELECT DESCRIPT FROM cpActions ORDER BY DESCRIPT")),
      qryBlame_(con, QStringLiteral("SELECT DESCRIPT FROM cpBlame ORDER BY DESCRIPT"))
{
    setWindowTitle(delayedCaption(number, type));
    auto *main = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    // The base fills in only the number. The stage and both day counts stay blank until the
    // derived constructor sets them, since each form gets them in its own way.
    lblNumber = valueLabel(this, "lblNumber");
    lblStage = valueLabel(this, "lblStage");
    lblSDays = valueLabel(this, "lblSDays");
    lblADays = valueLabel(this, "lblADays");
    lblNumber->setText(number.trimmed());
    form->addRow(GetDocName(type) + QStringLiteral(" :"), lblNumber);
    form->addRow(QStringLiteral("Stage :"), lblStage);
    form->addRow(QStringLiteral("Scheduled Days :"), lblSDays);
    form->addRow(QStringLiteral("Actual Days :"), lblADays);
    // These queries are members and stay open after the constructor because CanClose counts their
    // rows later.
    qryReasons_.open();
    qryActions_.open();
    qryBlame_.open();
    // Each entry ties a combo member to its caption id, its query and its object name. The
    // member's address is stored so that the loop can assign the new combo to it; a further list
    // would also need a place in bindTarget, CanClose and enterText.
    const std::tuple<ui::DBLookupCombo **, int, db::Query *, const char *> lists[] = {
        {&dblcReason, 424, &qryReasons_, "dblcReason"},
        {&dblcAction, 419, &qryActions_, "dblcAction"},
        {&dblcBlame, 422, &qryBlame_, "dblcBlame"},
    };
    for (const auto &[combo, caption, list, name] : lists) {
        *combo = new ui::DBLookupCombo(LoadZarnResString(caption), this);
        (*combo)->setObjectName(QLatin1String(name));
        (*combo)->setListSource(list, QStringLiteral("DESCRIPT"), QStringLiteral("DESCRIPT"));
        (*combo)->setEditable(false); // values are chosen, never typed
        auto *label = new QLabel(LoadZarnResString(caption) + QStringLiteral(" :"), this);
        label->setBuddy(*combo);
        form->addRow(label, *combo);
        connect(*combo, &QComboBox::activated, this, &TCPDelayFormBase::updateOK);
    }
    dbmNotes = new ui::DBMemo(QStringLiteral("Notes"), this);
    dbmNotes->setObjectName(QStringLiteral("dbmNotes"));
    form->addRow(QStringLiteral("Notes :"), dbmNotes);
    main->addLayout(form);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    bbnOK = button(this, 2000, "bbnOK");
    bbnHelp = button(this, 2003, "bbnHelp");
    bbnHelp->setEnabled(false); // no help file is installed
    buttons->addWidget(bbnOK);
    buttons->addWidget(bbnHelp);
    main->addLayout(buttons);
    // accept is virtual, so the click runs the derived form's own accept, which stores the delay
    // before the dialog closes.
    connect(bbnOK, &QPushButton::clicked, this, &QDialog::accept);
    resize(524, 331);
}

TCPDelayFormBase::~TCPDelayFormBase() = default;

// To be called once the target has a current row to take the values. The closing updateOK gives
// the button its first correct state, as until then no choice has triggered it.
void TCPDelayFormBase::bindTarget(db::DataSet &target)
{
    dblcReason->bind(&target, QStringLiteral("REASON"));
    dblcAction->bind(&target, QStringLiteral("ACTION"));
    dblcBlame->bind(&target, QStringLiteral("BLAME"));
    dbmNotes->bind(&target, QStringLiteral("NOTES"));
    updateOK();
}

bool TCPDelayFormBase::CanClose() const
{
    const std::pair<const ui::DBLookupCombo *, const db::Query *> lists[] = {
        {dblcReason, &qryReasons_}, {dblcAction, &qryActions_}, {dblcBlame, &qryBlame_}};
    // A list without rows cannot block the dialog, since there would be nothing to choose. If the
    // blame table is empty, a reason and an action are enough; if it has one row, that row must be
    // picked too. Notes are optional and not looked at.
    for (const auto &[combo, list] : lists)
        if (combo->currentText().trimmed().isEmpty() && const_cast<db::Query *>(list)->recordCount() > 0)
            return false;
    return true;
}

void TCPDelayFormBase::updateOK()
{
    bbnOK->setEnabled(CanClose());
}

// Accepting and rejecting a QDialog both end in this virtual method. Escape and the window's close
// button arrive as a rejection and so leave the dialog open.
void TCPDelayFormBase::done(int result)
{
    // Only OK closes, and only once the choices are made.
    if (result == QDialog::Accepted && CanClose())
        QDialog::done(result);
}

// ---- with statements --------------------------------------------------------------

void TCPDelayFormBase::enterText(const QString &text)
{
    // Fills the first list that has no selection yet and then returns, so successive calls set
    // reason, action and blame in that order. A text that is not found changes nothing, and the
    // next call tries the same list again.
    for (ui::DBLookupCombo *list : {dblcReason, dblcAction, dblcBlame}) {
        if (list->currentIndex() >= 0)
            continue;
        const int index = list->findText(text);
        if (index >= 0) {
            list->setCurrentIndex(index);
            // setCurrentIndex does not emit activated, which Qt keeps for choices by the user.
            // Without this line updateOK would not run and the OK button could stay disabled.
            emit list->activated(index);
        }
        return;
    }
}

TfrmCPDelayed::TfrmCPDelayed(sqlstatements::TSQLLines &lines, const QString &number, const QString &type,
                             const db::ConnectionPtr &con, int actualDays, int stageID, QWidget *parent)
    : TCPDelayFormBase(number, type, con, parent), lines_(lines), actualDays_(actualDays), stageID_(stageID)
{
    setObjectName(QStringLiteral("frmCPDelayed"));
    // The scheduled days come from the stage row, but the actual days are the caller's figure,
    // which is also the one written to the delay.
    auto stage = stageRow(con, number, type, stageID);
    lblStage->setText((*stage)[QStringLiteral("Descript")].asString());
    lblSDays->setText((*stage)[QStringLiteral("SDays")].asString());
    lblADays->setText(QString::number(actualDays));

    // The choices are held in a scratch row of the dialog's own.
    QString temp = dmSys() ? dmSys()->NextTempTableName() : QStringLiteral("#Temp0");
    // Dropping the first five characters keeps only what follows "#Temp": the fallback "#Temp0"
    // becomes "#TempPosting0". The name is kept in a member because the destructor needs it to
    // drop the table.
    scratchName_ = QStringLiteral("#TempPosting") + temp.mid(5);
    con->execute(QStringLiteral("CREATE TABLE %1 (REASON VARCHAR(50), ACTION VARCHAR(50), BLAME VARCHAR(50), NOTES TEXT)")
                     .arg(scratchName_));
    scratch_ = std::make_unique<db::Table>(con, scratchName_);
    scratch_->open();
    // The row must exist before bindTarget, as the controls are bound to the fields of this table.
    scratch_->append();
    bindTarget(*scratch_);
}

TfrmCPDelayed::~TfrmCPDelayed()
{
    try {
        // The table object is released first, so that this form no longer has the scratch table
        // open when it is dropped. Errors are swallowed because an exception must not leave a
        // destructor.
        scratch_.reset();
        con_->execute(QStringLiteral("DROP TABLE %1").arg(scratchName_));
    } catch (const std::exception &) {
        // The table goes with its connection anyway.
    }
}

void TfrmCPDelayed::accept()
{
    if (!CanClose())
        return;
    // Nothing is executed here. Both inserts are appended to lines_, a reference to the caller's
    // list, which must outlive the dialog; the delay is stored only when those lines are run.
    sqlstatements::TSQLInsert ins(QStringLiteral("CPDelays"));
    ins.Add(QStringLiteral("OENumber"), number_);
    ins.Add(QStringLiteral("OEDT"), type_);
    ins.Add(QStringLiteral("CPID"), stageID_);
    ins.Add(QStringLiteral("Days"), actualDays_);
    const std::pair<const char *, QString> texts[] = {
        {"Reason", (*scratch_)[QStringLiteral("REASON")].asString()},
        {"Action", (*scratch_)[QStringLiteral("ACTION")].asString()},
        {"Blame", (*scratch_)[QStringLiteral("BLAME")].asString()},
        {"Notes", (*scratch_)[QStringLiteral("NOTES")].asString()},
    };
    // A blank text leaves its column out of the insert altogether. That can happen even to a
    // choice, since CanClose accepts a blank one when its list has no rows.
    for (const auto &[column, value] : texts)
        if (!value.isEmpty())
            ins.Add(QLatin1String(column), value);
    lines_.AddSQL(ins.Statement());
    // The delay's history row runs in the same unit of work as the delay.
    sqlstatements::TSQLInsert hist(QStringLiteral("cpDelaysHist"));
    // Relies on the order of texts: entries 0 to 2 are reason, action and blame, and entry 3, the
    // notes, is kept out of the history. Anything inserted before the notes would shift this
    // range.
    for (int i = 0; i < 3; ++i)
        if (!texts[i].second.isEmpty())
            hist.Add(QLatin1String(texts[i].first), texts[i].second);
    hist.Add(QStringLiteral("AEDate"), QDate::currentDate());
    lines_.AddSQL(hist.Statement());
    QDialog::accept();
}

// ---- direct writes -----------------------------------------------------------------

TfrmCPNewInvDelayed::TfrmCPNewInvDelayed(const QString &number, const QString &type, int stageID,
                                         const db::ConnectionPtr &con, QWidget *parent)
    : TCPDelayFormBase(number, type, con, parent), tblDelays(con, QStringLiteral("cpDelays")), stageID_(stageID)
{
    setObjectName(QStringLiteral("frmCPNewInvDelayed"));
    // Both sides are trimmed here, so keys padded with blanks still match, unlike in stageRow.
    db::Query stage(con, QStringLiteral("SELECT * FROM CPOEDETAILS WHERE TRIM(OENUMBER) = :N AND TRIM(OEDT) = :T AND ID = :I"));
    stage.setParam(QStringLiteral("N"), number.trimmed());
    stage.setParam(QStringLiteral("T"), type.trimmed());
    stage.setParam(QStringLiteral("I"), stageID);
    stage.open();
    lblStage->setText(stage[QStringLiteral("DESCRIPT")].asString());
    lblSDays->setText(stage[QStringLiteral("SDAYS")].asString());
    lblADays->setText(stage[QStringLiteral("ADAYS")].asString());
    tblDelays.open();
    tblDelays.append();
    // The keys are stored as passed, not trimmed, because TfrmCPViewDelay later looks the row up
    // by a plain comparison.
    tblDelays[QStringLiteral("OENUMBER")].setAsString(number);
    tblDelays[QStringLiteral("OEDT")].setAsString(type);
    tblDelays[QStringLiteral("CPID")].setAsInteger(stageID);
    // The delay is the excess over the schedule: 9 actual days against 6 scheduled give 3. A stage
    // finished early would give a negative number.
    tblDelays[QStringLiteral("DAYS")].setAsInteger(stage[QStringLiteral("ADAYS")].asInteger() - stage[QStringLiteral("SDAYS")].asInteger());
    // The controls work directly on the appended delay row, with no scratch table in between. It
    // is posted only in accept.
    bindTarget(tblDelays);
}

void TfrmCPNewInvDelayed::accept()
{
    if (!CanClose())
        return;
    // The delay and its history row are one unit of work: both or neither.
    // A failure leaves nothing written and closes the dialog without a delay.
    const bool stored = ui::runGuarded([&] {
        // tblDelays was built on the same connection as con_, so its post falls inside this
        // transaction together with the history row.
        db::Transaction tx(*con_);
        tblDelays.post();
        db::Table hist(con_, QStringLiteral("cpDelaysHist"));
        hist.open();
        hist.append();
        // Copied from the delay row itself, so both records carry the same choices. The notes stay
        // with the delay only.
        for (const char *f : {"REASON", "ACTION", "BLAME"})
            hist[QLatin1String(f)].setValue(tblDelays[QLatin1String(f)].value());
        hist[QStringLiteral("AEDATE")].setAsDate(QDate::currentDate());
        hist.post();
        tx.commit();
    });
    if (stored)
        QDialog::accept();
    else
        QDialog::reject();
}

// ---- view -----------------------------------------------------------------------

TfrmCPViewDelay::TfrmCPViewDelay(const QString &number, const QString &type, int stageID, const db::ConnectionPtr &con,
                                 QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmCPViewDelay"));
    db::Query delay(con, QStringLiteral("SELECT * FROM cpDelays WHERE OENUMBER = :N AND OEDT = :T AND CPID = :I"));
    delay.setParam(QStringLiteral("N"), number);
    delay.setParam(QStringLiteral("T"), type);
    delay.setParam(QStringLiteral("I"), stageID);
    delay.open();
    // Tested before any widget is built. The exception leaves the constructor, so no dialog
    // appears and the caller of ShowCPViewDelay has to handle it.
    if (delay.eof())
        throw EZarnException(6006, {421});
    auto stageQuery = stageRow(con, number, type, stageID);
    db::Query &stage = *stageQuery;
    setWindowTitle(QStringLiteral("View Delayed Critical Path for %1 : %2.").arg(GetDocName(type), number.trimmed()));
    auto *main = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    // The values are all taken out as strings at this point, because both queries end with the
    // constructor while the labels live on. As in the base form, each entry holds the address of
    // the label member to be set.
    const std::tuple<QLabel **, const char *, QString, QString> rows[] = {
        {&lblNumber, "lblNumber", GetDocName(type) + QStringLiteral(" :"), number.trimmed()},
        {&lblStage, "lblStage", QStringLiteral("Stage :"), stage[QStringLiteral("Descript")].asString()},
        {&lblSDays, "lblSDays", QStringLiteral("Scheduled Days :"), stage[QStringLiteral("SDays")].asString()},
        {&lblDays, "lblDays", QStringLiteral("Days :"), delay[QStringLiteral("DAYS")].asString()},
        {&lblReason, "lblReason", LoadZarnResString(424) + QStringLiteral(" :"), delay[QStringLiteral("REASON")].asString()},
        {&lblAction, "lblAction", LoadZarnResString(419) + QStringLiteral(" :"), delay[QStringLiteral("ACTION")].asString()},
        {&lblBlame, "lblBlame", LoadZarnResString(422) + QStringLiteral(" :"), delay[QStringLiteral("BLAME")].asString()},
        {&lblNotes, "lblNotes", QStringLiteral("Notes :"), delay[QStringLiteral("NOTES")].asString()},
    };
    for (const auto &[label, name, caption, value] : rows) {
        *label = valueLabel(this, name);
        (*label)->setText(value);
        (*label)->setWordWrap(true);
        form->addRow(caption, *label);
    }
    // addRow created the caption label itself from the string, so the form layout has to be asked
    // for it.
    lblOrder = qobject_cast<QLabel *>(form->labelForField(lblNumber));
    main->addLayout(form);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    bbnOK = button(this, 2000, "bbnOK");
    bbnHelp = button(this, 2003, "bbnHelp");
    bbnHelp->setEnabled(false);
    buttons->addWidget(bbnOK);
    buttons->addWidget(bbnHelp);
    main->addLayout(buttons);
    connect(bbnOK, &QPushButton::clicked, this, &QDialog::accept);
    resize(524, 331);
}

// ---- modal runs ---------------------------------------------------------------------

void ShowCPDelayed(sqlstatements::TSQLLines &SQLLines, const QString &OENumber, const QString &OEType,
                   const db::ConnectionPtr &Connection, int ActualDays, int StageID)
{
    // SQLLines is filled only if the user confirms. Running the statements is left to the caller,
    // who gets no result and can tell only from the list whether a delay was added.
    TfrmCPDelayed form(SQLLines, OENumber, OEType, Connection, ActualDays, StageID);
    ui::prompter().runModal(form);
}

void ShowCPNewInvDelayed(const QString &OENumber, const QString &OEType, int StageID)
{
    // Works on the main connection and needs dmSys() to be set, whereas ShowCPDelayed is given its
    // connection.
    TfrmCPNewInvDelayed form(OENumber, OEType, StageID, dmSys()->MainCon());
    ui::prompter().runModal(form);
}

void ShowCPViewDelay(const QString &OENumber, const QString &OEType, int StageID)
{
    TfrmCPViewDelay form(OENumber, OEType, StageID, dmSys()->MainCon());
    ui::prompter().runModal(form);
}

} // namespace zarn::orders

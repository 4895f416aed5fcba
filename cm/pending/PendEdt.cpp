/*
 * Shows one pending action, the current row of a data set, for adding, completing or viewing. The
 * constructor builds the widgets and connections; FormActivate, run whenever the dialog is shown,
 * uses the data set's state to decide which of them can be used. Changes go into the data set's
 * fields, and its fieldChanged signal brings labels, check boxes and buttons up to date.
 * changeCheck_ tells CheckChanges whether required fields are tested, and pickTarget_ carries the
 * focused field from eventFilter to Pick. The widgets keep the data set's address, so it must
 * outlive the dialog.
 */
#include "zarn/cm/PendEdt.h"

#include "zarn/base/DocPick.h"
#include "zarn/cm/PendingReport.h"
#include "zarn/cm/PendingRules.h"
#include "zarn/common/Messages.h"
#include "zarn/ui/DataControls.h"
#include "zarn/ui/Prompt.h"

#include <QCheckBox>
#include <QDateTime>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace zarn::cm {

namespace {

constexpr int kClientWidth = 492;

// Gives an empty string when the data set lacks the field, so callers treat absent and blank
// alike.
QString fieldText(const db::DataSet &ds, const char *name)
{
    const db::Field *f = ds.findField(QLatin1String(name));
    return f ? f->asString() : QString();
}

QWidget *row(QWidget *first, QWidget *second)
{
    auto *w = new QWidget;
    auto *l = new QHBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(first, 1);
    l->addWidget(second, 1);
    return w;
}

} // namespace

TfrmPendEdt::TfrmPendEdt(db::DataSet &ds, bool adminUser, QWidget *parent)
    : TRowEditor(ds, parent)
{
    setObjectName(QStringLiteral("TfrmPendEdt"));
    setWindowTitle(QStringLiteral("Add/Edit Pending Actions"));

    gbDetails = new QGroupBox(QStringLiteral("Details"), this);
    auto *form = new QFormLayout(gbDetails);
    dbeFrom = new ui::DBEdit(&ds, QStringLiteral("FROM_DSP"), QStringLiteral("From :"));
    dbeTo = new ui::DBEdit(&ds, QStringLiteral("TO_DSP"), QStringLiteral("To :"));
    dbeCust = new ui::DBEdit(&ds, QStringLiteral("CUST_DSP"), QStringLiteral("Customer :"));
    dbeDoc = new ui::DBEdit(&ds, QStringLiteral("INVNO"), QStringLiteral("Document :"));
    lbDocDsp = new QLabel;
    dbeDate = new ui::DBEdit(&ds, QStringLiteral("CREATEDATE"), QStringLiteral("Date :"));
    dbeTime = new ui::DBEdit(&ds, QStringLiteral("CREATETIME"), QStringLiteral("Time :"));
    dbeSubject = new ui::DBEdit(&ds, QStringLiteral("ACTION"), QStringLiteral("Subject :"));
    // The check boxes are not bound to fields: loadChecks fills them and writeCheck stores a
    // click.
    dbckbComplete = new QCheckBox(QStringLiteral("Completed :"));
    dbckbFollowUp = new QCheckBox(QStringLiteral("Follow Up :"));
    lbCompleted = new QLabel(QStringLiteral("Completed :"));
    lbCompleted->setObjectName(QStringLiteral("lbCompleted"));
    dbckbComplete->setObjectName(QStringLiteral("dbckbComplete"));
    dbckbFollowUp->setObjectName(QStringLiteral("dbckbFollowUp"));
    dbeFrom->setObjectName(QStringLiteral("dbeFrom"));
    dbeTo->setObjectName(QStringLiteral("dbeTo"));
    dbeDoc->setObjectName(QStringLiteral("dbeDoc"));
    dbeSubject->setObjectName(QStringLiteral("dbeSubject"));
    lbCompleted->hide();
    ui::addLabeled(form, QStringLiteral("From :"), dbeFrom);
    ui::addLabeled(form, QStringLiteral("To :"), dbeTo);
    ui::addLabeled(form, QStringLiteral("Customer :"), dbeCust);
    // Editor and label are kept together so that FormActivate can hide the whole row.
    // labelForField may return null, hence the test there.
    customerRows_ = {dbeCust, form->labelForField(dbeCust)};
    QWidget *docRow = row(dbeDoc, lbDocDsp);
    ui::addLabeled(form, QStringLiteral("&Document :"), docRow)->setBuddy(dbeDoc);
    // The container is listed, not dbeDoc itself, so hiding it leaves dbeDoc's own hidden flag
    // alone; CheckChanges therefore asks isVisibleTo.
    customerRows_ << docRow << form->labelForField(docRow);
    auto *when = row(dbeDate, dbeTime);
    ui::addLabeled(form, QStringLiteral("Date / Time :"), when)->setBuddy(dbeDate);
    ui::addLabeled(form, QStringLiteral("&Subject :"), dbeSubject);
    auto *checks = new QWidget;
    auto *checksLayout = new QHBoxLayout(checks);
    checksLayout->setContentsMargins(0, 0, 0, 0);
    checksLayout->addWidget(dbckbComplete);
    checksLayout->addWidget(dbckbFollowUp);
    checksLayout->addStretch();
    checksLayout->addWidget(lbCompleted);
    form->addRow(checks);

    gbNotes = new QGroupBox(QStringLiteral("Notes"), this);
    dbmNotes = new ui::DBMemo(&ds, QStringLiteral("NOTES"), QStringLiteral("Notes"));
    (new QVBoxLayout(gbNotes))->addWidget(dbmNotes);
    gbAdminNotes = new QGroupBox(QStringLiteral("Administrator Notes"), this);
    dbmAdminNotes = new ui::DBMemo(&ds, QStringLiteral("ADMINNOTES"), QStringLiteral("Administrator Notes"));
    (new QVBoxLayout(gbAdminNotes))->addWidget(dbmAdminNotes);
    // Print reads this visibility back to decide whether the administrator notes are printed.
    gbAdminNotes->setVisible(adminUser);

    bbnOK = new QPushButton(LoadZarnResString(2000));
    bbnCancel = new QPushButton(LoadZarnResString(2001));
    bbnPick = new QPushButton(LoadZarnResString(2002));
    bbnPrint = new QPushButton(LoadZarnResString(2009));
    bbnHelp = new QPushButton(LoadZarnResString(2003));
    bbnOK->setObjectName(QStringLiteral("bbnOK"));
    bbnCancel->setObjectName(QStringLiteral("bbnCancel"));
    bbnPick->setObjectName(QStringLiteral("bbnPick"));
    bbnPrint->setObjectName(QStringLiteral("bbnPrint"));
    bbnHelp->setObjectName(QStringLiteral("bbnHelp"));
    bbnOK->setDefault(true);
    bbnPick->setEnabled(false);
    bbnPick->setFocusPolicy(Qt::NoFocus); // keeps the focus on the field it picks for
    auto *buttons = new QVBoxLayout;
    for (QPushButton *b : {bbnOK, bbnCancel, bbnPick, bbnPrint, bbnHelp})
        buttons->addWidget(b);
    buttons->addStretch();

    auto *left = new QVBoxLayout;
    left->addWidget(gbDetails);
    left->addWidget(gbNotes, 1);
    left->addWidget(gbAdminNotes, 1);
    auto *top = new QHBoxLayout(this);
    top->addLayout(left, 1);
    top->addLayout(buttons);
    // The greater height makes room for the second notes box.
    setFixedSize(kClientWidth, adminUser ? 436 : 306);

    connect(bbnOK, &QPushButton::clicked, this, &TfrmPendEdt::accept);
    connect(bbnCancel, &QPushButton::clicked, this, &TfrmPendEdt::reject);
    connect(bbnPick, &QPushButton::clicked, this, &TfrmPendEdt::Pick);
    connect(bbnPrint, &QPushButton::clicked, this, [this] { ui::runGuarded([this] { Print(); }); });
    // clicked comes only from the user, while toggled would also fire on the setChecked calls in
    // loadChecks and write the loaded value back.
    connect(dbckbComplete, &QCheckBox::clicked, this, [this](bool on) { writeCheck("COMPLETE", on); });
    connect(dbckbFollowUp, &QCheckBox::clicked, this, [this](bool on) { writeCheck("FOLLOWUP", on); });
    // The new text is not passed on; CheckChanges reads the data set's fields instead.
    for (ui::DBEdit *e : {dbeFrom, dbeTo, dbeDoc, dbeSubject})
        connect(e, &QLineEdit::textChanged, this, &TfrmPendEdt::CheckChanges);
    // With this as the context object, Qt drops the connection when the dialog is destroyed, so a
    // data set that lives on does not call into it.
    connect(&ds, &db::DataSet::fieldChanged, this, [this] {
        // The display fields follow the names and document they show.
        for (ui::DBEdit *e : {dbeFrom, dbeTo, dbeCust})
            emit e->link().refresh();
        lbDocDsp->setText(fieldText(ds_, "DOC_DSP"));
        loadChecks();
        CheckChanges();
    });
    // The casts give the list a single element type, which the range-for needs to deduce it.
    for (QWidget *w : {static_cast<QWidget *>(dbeTo), static_cast<QWidget *>(dbeDoc), static_cast<QWidget *>(dbeFrom),
                       static_cast<QWidget *>(dbmNotes), static_cast<QWidget *>(dbmAdminNotes)})
        w->installEventFilter(this);
}

void TfrmPendEdt::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    FormActivate();
}

// An edited row keeps its recipient, subject and document and can only be completed or get more
// notes. A new row is the reverse: those fields and Follow Up are open, Completed is not. In other
// states all of these are closed, and OK stays usable because changeCheck_ is false.
void TfrmPendEdt::FormActivate()
{
    const db::DataSetState state = ds_.state();
    // The sender is the user who writes the message; never picked here.
    for (ui::DBEdit *e : {dbeFrom, dbeCust, dbeDate, dbeTime})
        e->setEnabled(false);
    if (state == db::DataSetState::Edit) {
        dbckbFollowUp->setEnabled(false);
        dbckbComplete->setEnabled(true);
        for (ui::DBEdit *e : {dbeTo, dbeSubject, dbeDoc})
            e->setEnabled(false);
        changeCheck_ = false;
        // Disabling dbmNotes does more than block typing: storeRow takes it as the sign that
        // nothing is to be saved.
        if (ds_[QStringLiteral("COMPLETE")].asBoolean()) {
            dbmNotes->setEnabled(false);
            dbmAdminNotes->setEnabled(false);
            dbckbComplete->setEnabled(false);
            const QDate done = ds_[QStringLiteral("COMPDATE")].asDate();
            lbCompleted->setText(QStringLiteral("Completed : ") + done.toString(db::shortDateFormat()) + QLatin1Char(' ') +
                                 fieldText(ds_, "COMPTIME"));
            lbCompleted->show();
        }
    } else if (state == db::DataSetState::Insert) {
        dbckbFollowUp->setEnabled(true);
        dbckbComplete->setEnabled(false);
        for (ui::DBEdit *e : {dbeTo, dbeSubject, dbeDoc})
            e->setEnabled(true);
        changeCheck_ = true;
    } else {
        for (QWidget *w : std::initializer_list<QWidget *>{dbeTo, dbeSubject, dbeDoc, dbckbComplete, dbckbFollowUp})
            w->setEnabled(false);
        changeCheck_ = false;
    }
    // A message without a customer has no document either, so both rows disappear and CheckChanges
    // stops asking for INVNO.
    const bool forCustomer = !fieldText(ds_, "CUSTID").trimmed().isEmpty();
    for (QWidget *w : customerRows_)
        if (w)
            w->setVisible(forCustomer);
    lbDocDsp->setText(fieldText(ds_, "DOC_DSP"));
    loadChecks();
    // Must follow the choice of changeCheck_ and the hiding of rows, as it reads both. It also
    // enables OK for existing rows, without which the setFocus below would do nothing.
    CheckChanges();
    if (state == db::DataSetState::Insert)
        dbeTo->setFocus();
    else
        bbnOK->setFocus();
}

// isActive is tested first so that no field is read from a closed data set; both boxes then show
// as cleared.
void TfrmPendEdt::loadChecks()
{
    dbckbComplete->setChecked(ds_.isActive() && ds_[QStringLiteral("COMPLETE")].asBoolean());
    dbckbFollowUp->setChecked(ds_.isActive() && ds_[QStringLiteral("FOLLOWUP")].asBoolean());
}

void TfrmPendEdt::writeCheck(const char *field, bool on)
{
    // Qt has already flipped the box when clicked arrives, so reloading puts it back to the stored
    // value.
    if (!editing()) {
        loadChecks();
        return;
    }
    ui::runGuarded([&] { ds_[QLatin1String(field)].setAsBoolean(on); });
    // Shows what the field now holds, which also undoes the tick if the write failed.
    loadChecks();
}

// Blanks count as empty. For a new message with FROM, TO and ACTION filled but INVNO blank, OK and
// Print stay disabled if a customer is set and are enabled if not.
void TfrmPendEdt::CheckChanges()
{
    if (!changeCheck_) {
        bbnOK->setEnabled(true);
        bbnPrint->setEnabled(true);
        return;
    }
    bool ok = !fieldText(ds_, "FROM").trimmed().isEmpty() && !fieldText(ds_, "TO").trimmed().isEmpty()
              && !fieldText(ds_, "ACTION").trimmed().isEmpty();
    // isVisibleTo looks at the hidden flags between the field and this dialog, so the result does
    // not depend on the dialog being on screen yet.
    if (dbeDoc->isVisibleTo(this))
        ok = ok && !fieldText(ds_, "INVNO").trimmed().isEmpty();
    bbnOK->setEnabled(ok);
    bbnPrint->setEnabled(ok);
}

void TfrmPendEdt::updatePickButton()
{
    bbnPick->setEnabled(pickTarget_ && pickTarget_->isEnabled() && editing());
}

// Returning true swallows the event; whatever falls through to the base class reaches the widget
// as usual.
bool TfrmPendEdt::eventFilter(QObject *watched, QEvent *event)
{
    auto *w = qobject_cast<QWidget *>(watched);
    const bool pickField = watched == dbeTo || watched == dbeDoc;
    switch (event->type()) {
    case QEvent::KeyPress: {
        // The names and the document are picked, never typed.
        const int key = static_cast<QKeyEvent *>(event)->key();
        // These keys must get through, or the user could not leave the field or close the dialog
        // from it. Others, Delete among them, are dropped.
        const bool navigation = key == Qt::Key_Tab || key == Qt::Key_Backtab || key == Qt::Key_Escape
                                || key == Qt::Key_Return || key == Qt::Key_Enter;
        if ((pickField || watched == dbeFrom) && !navigation)
            return true;
        break;
    }
    case QEvent::FocusIn:
        if (pickField) {
            // Remembered here because the Pick button takes no focus and so cannot tell by itself
            // which field it serves.
            pickTarget_ = w;
            updatePickButton();
        } else if (watched == dbmNotes) {
            stampMemo(dbmNotes, "NOTES");
        } else if (watched == dbmAdminNotes) {
            stampMemo(dbmAdminNotes, "ADMINNOTES");
        }
        break;
    case QEvent::FocusOut:
        if (pickField) {
            pickTarget_ = nullptr;
            updatePickButton();
        }
        break;
    case QEvent::MouseButtonDblClick:
        if (pickField && w->isEnabled()) {
            // Sets the target itself, so the pick does not depend on an earlier FocusIn.
            pickTarget_ = w;
            Pick();
            return true;
        }
        break;
    default:
        break;
    }
    return QDialog::eventFilter(watched, event);
}

// Runs as the focus enters the memo, so the stamp stands before what is typed next. Notes holding
// "called" become "called", the stamp on its own line, then an empty line; empty notes start with
// the stamp.
void TfrmPendEdt::stampMemo(ui::DBMemo *memo, const char *field)
{
    if (!memo->isEnabled() || memo->isReadOnly() || !editing())
        return;
    ui::runGuarded([&] {
        db::Field &f = ds_[QLatin1String(field)];
        QString notes = f.asString();
        // Without this break the stamp would run on from the last words of the old notes.
        if (!notes.isEmpty() && !notes.endsWith(QLatin1Char('\n')))
            notes += QLatin1Char('\n');
        f.setAsString(notes + NoteStamp(QDateTime::currentDateTime()) + QLatin1Char('\n'));
    });
    // Leaves the cursor below the new stamp, ready for typing.
    memo->moveCursor(QTextCursor::End);
}

void TfrmPendEdt::Pick()
{
    if (!editing() || !pickTarget_)
        return;
    ui::runGuarded([this] {
        // The target is compared before a picker opens. The picker can take the focus, and
        // FocusOut then clears pickTarget_, so do not read it after the call.
        if (pickTarget_ == dbeTo) {
            QVariant user;
            if (PickRecordRes(ds_.connectionPtr(), QStringLiteral("SELECT N.USERNAME, N.DISPLAYNM FROM NAMES N WHERE 0=0"),
                              QStringLiteral("User"), QStringLiteral("USERNAME"), user, 0, {3013, 3014},
                              {QStringLiteral("N.USERNAME"), QStringLiteral("N.DISPLAYNM")}, {3013, 3014})
                && !user.toString().isEmpty())
                ds_[QStringLiteral("TO")].setAsString(user.toString());
        } else if (pickTarget_ == dbeDoc) {
            QString type, number;
            // Type and number come from the same pick and are stored together; if it returns
            // false, both fields keep their values.
            if (PickCustomerDocument(ds_.connectionPtr(), QStringLiteral("Document"), fieldText(ds_, "CUSTID"), type, number)) {
                ds_[QStringLiteral("DOCTYPE")].setAsString(type);
                ds_[QStringLiteral("INVNO")].setAsString(number);
            }
        }
    });
    CheckChanges();
}

void TfrmPendEdt::Print()
{
    // isHidden reports the flag set in the constructor, whether or not the dialog itself is on
    // screen.
    PrintPendingAction(ds_, !gbAdminNotes->isHidden());
}

// Ticking Completed does not itself disable the notes, so a message completed during this visit is
// still posted.
void TfrmPendEdt::storeRow()
{
    // A message completed before is only looked at.
    if (!dbmNotes->isEnabled())
        ds_.cancel();
    else
        PostPending(ds_);
}

} // namespace zarn::cm

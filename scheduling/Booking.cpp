/*
 * Runs the dialog that adds, edits, deletes or shows one contractor booking. ShowBookingDialog
 * builds it and runs it modally; the customer, document and date boxes write through setWorking
 * into a one-row working table whose field validators check each value, and fillBoxes and
 * DataOKChange then bring the screen and the buttons back in line. On OK the working row becomes a
 * TBooking that the owning form posts, while writeWithBooking carries the linked document's note
 * and lay dates on the same transaction connection. The measurer merge and the new-contact maker
 * are hooks registered from outside.
 */
#include "zarn/scheduling/Booking.h"

#include "zarn/base/DocPick.h"
#include "zarn/base/ModuleStart.h"
#include "zarn/base/SmallDialogs.h"
#include "zarn/base/StrUtil.h"
#include "zarn/base/SysNumbers.h"
#include "zarn/base/TblSys.h"
#include "zarn/common/DocTypes.h"
#include "zarn/common/ItemTypes.h"
#include "zarn/common/Messages.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/Query.h"
#include "zarn/orders/InvType.h"
#include "zarn/orders/OEUtil.h"
#include "zarn/picklists/CustomerVendorPicks.h"
#include "zarn/scheduling/BookingAct.h"
#include "zarn/scheduling/LabourPrice.h"
#include "zarn/scheduling/VendWorkLoad.h"
#include "zarn/ui/DataControls.h"
#include "zarn/ui/GridColumns.h"
#include "zarn/ui/Prompt.h"

#include <QAction>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace zarn::scheduling {

namespace {

// Kept inside a function so that the hook exists from its first use, whatever order the program's
// statics are built in. One hook serves the dialogs of the whole process.
TShowMeasurerMerge &measurerMerge()
{
    static TShowMeasurerMerge merge;
    return merge;
}

TNewBookingContact &newBookingContact()
{
    static TNewBookingContact make;
    return make;
}

QString shortDate(const QDate &d)
{
    return d.toString(db::shortDateFormat());
}

// The kind of a document letter, as the titles and labels name it.
QString documentKind(const QString &letter)
{
    // The numbers are resource string ids. The letter is trimmed first, and a letter not in the
    // table falls back to string 23: "I" gives 7, "X" gives 23.
    static const QHash<QString, int> texts{{QStringLiteral("B"), 21}, {QStringLiteral("C"), 17}, {QStringLiteral("I"), 7},
                                           {QStringLiteral("O"), 19}, {QStringLiteral("M"), 15}, {QStringLiteral("Q"), 11}};
    return LoadZarnResString(texts.value(letter.trimmed(), 23));
}

QStringList textLines(const QString &text)
{
    // Empty text gives a list holding one empty line, not an empty list, because split keeps empty
    // parts.
    return text.split(QLatin1Char('\n'));
}

// These positions have to agree with the header labels and the column count of 6 that the
// constructor gives dbgOEDet.
constexpr int ColItem = 0, ColImage = 1, ColDesc = 2, ColLayer = 3, ColQty = 4, ColTick = 5;

} // namespace

// Can be registered even while a dialog is open: DataOKChange asks for the hook again on each
// change, and bbnMergeClick asks once more before calling it.
void SetShowMeasurerMerge(TShowMeasurerMerge merge)
{
    measurerMerge() = std::move(merge);
}

bool MeasurerMergeRegistered()
{
    return bool(measurerMerge());
}

// Has to be registered before a dialog is built. The constructor switches bbnNew off when there is
// no maker, and nothing switches it on again afterwards.
void SetNewBookingContact(TNewBookingContact make)
{
    newBookingContact() = std::move(make);
}

bool NewBookingContactRegistered()
{
    return bool(newBookingContact());
}

// Builds the widgets, then fills the working row and sets the dialog up for its mode, in the
// numbered steps below. The dates and times come from the arguments in each mode; the stored
// booking supplies the texts, the document link and the confirmed state. A caller that opens an
// existing booking therefore has to pass that booking's own dates and times.
TfrmBooking::TfrmBooking(BookingMode mode, int start, int finish, const QDate &begDate, const QDate &endDate,
                         const QString &custID, const QString &ownID, const QString &workToDo, const QString &docNumber,
                         bool customerSelectable, bool isCustomer, TfrmEditVendDat &form, QWidget *parent)
    : QDialog(parent), mode_(mode), form_(form), ownID_(ownID)
{
    setObjectName(QStringLiteral("frmBooking"));
    // Returns the widget with its own type, so that naming can wrap the new expression and still
    // assign to the typed member.
    auto named = [](auto *w, const char *name) {
        w->setObjectName(QLatin1String(name));
        return w;
    };
    auto *outer = new QVBoxLayout(this);
    gbBooking = named(new QGroupBox(QStringLiteral("Booking"), this), "gbBooking");
    auto *grid = new QGridLayout(gbBooking);
    rgCustPect = named(new QGroupBox(QStringLiteral("Booking for"), gbBooking), "rgCustPect");
    auto *forRow = new QHBoxLayout(rgCustPect);
    rbCustomer = named(new QRadioButton(LoadZarnResString(27), rgCustPect), "rbCustomer");
    rbProspect = named(new QRadioButton(LoadZarnResString(28), rgCustPect), "rbProspect");
    forRow->addWidget(rbCustomer);
    forRow->addWidget(rbProspect);
    rbCustomer->setChecked(true);
    lblCustID = new QLabel(gbBooking);
    edCustID = named(new QLineEdit(gbBooking), "edCustID");
    lblCompany = named(new QLabel(gbBooking), "lblCompany");
    lblNumber = new QLabel(QStringLiteral("Document # :"), gbBooking);
    edNumber = named(new QLineEdit(gbBooking), "edNumber");
    lblDT = named(new QLabel(gbBooking), "lblDT");
    edStartDt = named(new QLineEdit(gbBooking), "edStartDt");
    edEndDt = named(new QLineEdit(gbBooking), "edEndDt");
    cbStartTime = named(new QComboBox(gbBooking), "cbStartTime");
    cbFinishTime = named(new QComboBox(gbBooking), "cbFinishTime");
    lblInfo = named(new QLabel(gbBooking), "lblInfo");
    lblInfo->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    lblInfo->setMinimumWidth(220);
    grid->addWidget(rgCustPect, 0, 0, 1, 4);
    grid->addWidget(lblCustID, 1, 0);
    grid->addWidget(edCustID, 1, 1);
    grid->addWidget(lblCompany, 1, 2, 1, 2);
    grid->addWidget(lblNumber, 2, 0);
    grid->addWidget(edNumber, 2, 1);
    grid->addWidget(lblDT, 2, 2, 1, 2);
    lblCustID->setBuddy(edCustID);
    lblNumber->setBuddy(edNumber);
    edNumber->setAccessibleName(ui::plainCaption(lblNumber->text()));
    grid->addWidget(ui::buddyLabel(QStringLiteral("Begin :"), edStartDt, gbBooking), 3, 0);
    grid->addWidget(edStartDt, 3, 1);
    grid->addWidget(ui::buddyLabel(QStringLiteral("End :"), edEndDt, gbBooking), 3, 2);
    grid->addWidget(edEndDt, 3, 3);
    grid->addWidget(ui::buddyLabel(QStringLiteral("Start :"), cbStartTime, gbBooking), 4, 0);
    grid->addWidget(cbStartTime, 4, 1);
    grid->addWidget(ui::buddyLabel(QStringLiteral("Finish :"), cbFinishTime, gbBooking), 4, 2);
    grid->addWidget(cbFinishTime, 4, 3);
    grid->addWidget(lblInfo, 0, 4, 5, 1);
    outer->addWidget(gbBooking);

    auto *memos = new QHBoxLayout;
    memTodo = named(new QPlainTextEdit(this), "memTodo");
    memNotes = named(new QPlainTextEdit(this), "memNotes");
    memTodo->setPlaceholderText(QStringLiteral("Work To Do"));
    memNotes->setPlaceholderText(QStringLiteral("Notes"));
    memTodo->setAccessibleName(memTodo->placeholderText());
    memNotes->setAccessibleName(memNotes->placeholderText());
    // eventFilter turns this memo's focus changes into memTodoEnter and memTodoExit.
    memTodo->installEventFilter(this);
    memos->addWidget(memTodo);
    memos->addWidget(memNotes);
    outer->addLayout(memos);

    gbLines = named(new QGroupBox(QStringLiteral("Order Entry Details"), this), "gbLines");
    auto *linesBox = new QVBoxLayout(gbLines);
    dbgOEDet = named(new QTableWidget(0, 6, gbLines), "dbgOEDet");
    dbgOEDet->setAccessibleName(gbLines->title());
    dbgOEDet->setHorizontalHeaderLabels({LoadZarnResString(3008), QString(), LoadZarnResString(3037),
                                         LoadZarnResString(3152), LoadZarnResString(3038), LoadZarnResString(3202)});
    dbgOEDet->setSelectionBehavior(QAbstractItemView::SelectRows);
    // The cells are for display only. A tick changes through toggleLine, reached by double click
    // here and by the Space key in eventFilter.
    dbgOEDet->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dbgOEDet->verticalHeader()->hide();
    dbgOEDet->setColumnWidth(ColItem, 64);
    dbgOEDet->setColumnWidth(ColImage, 16);
    dbgOEDet->setColumnWidth(ColDesc, 141);
    dbgOEDet->setColumnWidth(ColLayer, 72);
    dbgOEDet->setColumnWidth(ColTick, 36);
    dbgOEDet->horizontalHeader()->setSectionResizeMode(ColDesc, QHeaderView::Stretch);
    dbgOEDet->installEventFilter(this);
    pmAllNone = new QMenu(dbgOEDet);
    mniAll = pmAllNone->addAction(QStringLiteral("All"));
    mniNone = pmAllNone->addAction(QStringLiteral("None"));
    mniAll->setObjectName(QStringLiteral("mniAll"));
    mniNone->setObjectName(QStringLiteral("mniNone"));
    // Checked each time the menu opens, because lines_ is refilled or emptied whenever the
    // customer or the document changes.
    connect(pmAllNone, &QMenu::aboutToShow, this, [this] {
        const bool any = !lines_.empty();
        mniAll->setEnabled(any);
        mniNone->setEnabled(any);
    });
    connect(mniAll, &QAction::triggered, this, [this] { mniAllClick(); });
    connect(mniNone, &QAction::triggered, this, [this] { mniNoneClick(); });
    dbgOEDet->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(dbgOEDet, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { pmAllNone->popup(dbgOEDet->viewport()->mapToGlobal(at)); });
    connect(dbgOEDet, &QTableWidget::cellDoubleClicked, this, [this](int row, int) { toggleLine(row); });
    linesBox->addWidget(dbgOEDet);
    outer->addWidget(gbLines);

    auto *buttons = new QHBoxLayout;
    const auto button = [&](int text, const char *name) { return named(new QPushButton(LoadZarnResString(text), this), name); };
    bbnOK = button(2000, "bbnOK");
    bbnCancel = button(2001, "bbnCancel");
    bbnHelp = button(2003, "bbnHelp");
    bbnPick = button(2002, "bbnPick");
    bbnNew = button(2087, "bbnNew");
    bbnWorkload = button(2153, "bbnWorkload");
    bbnConfirm = named(new QPushButton(QStringLiteral("Confirm"), this), "bbnConfirm");
    bbnMerge = named(new QPushButton(QStringLiteral("Merge"), this), "bbnMerge");
    bbnActivity = named(new QPushButton(QStringLiteral("Activity"), this), "bbnActivity");
    bbnMoreLess = button(2038, "bbnMoreLess");
    for (QPushButton *b : {bbnPick, bbnNew, bbnWorkload, bbnConfirm, bbnMerge, bbnActivity, bbnMoreLess})
        buttons->addWidget(b);
    buttons->addStretch();
    for (QPushButton *b : {bbnOK, bbnCancel, bbnHelp})
        buttons->addWidget(b);
    outer->addLayout(buttons);
    bbnPick->setEnabled(false);
    bbnOK->setDefault(true);

    // The button handlers report problems by throwing EZarnException, and an exception must not
    // travel through Qt's signal delivery. The wrapper runs the handler under runGuarded, so a
    // throw ends the click and leaves the dialog open.
    const auto guarded = [this](void (TfrmBooking::*handler)()) {
        return [this, handler] { ui::runGuarded([this, handler] { (this->*handler)(); }); };
    };
    connect(bbnOK, &QPushButton::clicked, this, guarded(&TfrmBooking::bbnOKClick));
    connect(bbnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(bbnPick, &QPushButton::clicked, this, guarded(&TfrmBooking::bbnPickClick));
    connect(bbnConfirm, &QPushButton::clicked, this, guarded(&TfrmBooking::bbnConfirmClick));
    connect(bbnMoreLess, &QPushButton::clicked, this, guarded(&TfrmBooking::bbnMoreLessClick));
    connect(bbnNew, &QPushButton::clicked, this, guarded(&TfrmBooking::bbnNewClick));
    connect(bbnWorkload, &QPushButton::clicked, this, guarded(&TfrmBooking::bbnWorkloadClick));
    connect(bbnMerge, &QPushButton::clicked, this, guarded(&TfrmBooking::bbnMergeClick));
    connect(bbnActivity, &QPushButton::clicked, this, guarded(&TfrmBooking::bbnActivityClick));
    connect(rbCustomer, &QRadioButton::clicked, this, guarded(&TfrmBooking::rgCustPectClick));
    connect(rbProspect, &QRadioButton::clicked, this, guarded(&TfrmBooking::rgCustPectClick));
    // These four need no wrapper of their own: the enter methods change the row through
    // setWorking, which already runs the validators under runGuarded.
    connect(edCustID, &QLineEdit::editingFinished, this, [this] { enterCustomer(edCustID->text()); });
    connect(edNumber, &QLineEdit::editingFinished, this, [this] { enterDocument(edNumber->text()); });
    connect(edStartDt, &QLineEdit::editingFinished, this, [this] { enterBeginDate(edStartDt->text()); });
    connect(edEndDt, &QLineEdit::editingFinished, this, [this] { enterEndDate(edEndDt->text()); });
    connect(cbStartTime, &QComboBox::activated, this, [this](int) { chooseStart(cbStartTime->currentText()); });
    connect(cbFinishTime, &QComboBox::activated, this, [this](int) { chooseFinish(cbFinishTime->currentText()); });
    for (QWidget *w : {static_cast<QWidget *>(edCustID), static_cast<QWidget *>(edNumber),
                       static_cast<QWidget *>(edStartDt), static_cast<QWidget *>(edEndDt)})
        w->installEventFilter(this);

    // 1. Booking for, and whether Notes and Work To Do start hidden.
    if (!isCustomer) {
        // setChecked does not emit clicked, so the handler is called directly to set the captions.
        // mtblUser_ is still null at this point, so the call changes no customer.
        rbProspect->setChecked(true);
        rgCustPectClick();
    } else {
        rgCustPectClick();
    }
    memTodo->setVisible(!workToDo.isEmpty() ? false : !form_.NotesSetting);
    memNotes->setVisible(memTodo->isVisible());

    // 2. The working row, in a table of its own for the dialog's life.
    TdmSys *sys = dmSys();
    tempName_ = sys ? sys->NextTempTableName() : QStringLiteral("#TempBooking");
    db::Connection &con = *form_.MainCon();
    // ID and NUMBER are 6 and 8 characters wide, the widths enterCustomer and enterDocument pad
    // to. STARTTIME and ENDTIME hold minutes since midnight, so 08:30 is stored as 510.
    con.execute(QStringLiteral("CREATE TABLE %1 (ID Char(6), NUMBER Char(8), DT Char(1), STARTDT Date, ENDDT Date, "
                               "STARTTIME Integer, ENDTIME Integer)")
                    .arg(tempName_));
    mtblUser_ = std::make_unique<db::Table>(form_.MainCon(), tempName_);
    mtblUser_->open();
    mtblUser_->append();
    db::Table &w = *mtblUser_;
    // The dates go in before their validators are attached, and validateDate also waits for
    // opened_, so a booking that lies in the past can still be opened.
    w[QStringLiteral("STARTDT")].setAsDate(begDate);
    w[QStringLiteral("ENDDT")].setAsDate(endDate);
    w[QStringLiteral("ID")].onValidate = [this](db::Field &f) { validateID(f); };
    w[QStringLiteral("NUMBER")].onValidate = [this](db::Field &f) { validateNumber(f); };
    w[QStringLiteral("STARTDT")].onValidate = [this](db::Field &f) { validateDate(f, 32); };
    w[QStringLiteral("ENDDT")].onValidate = [this](db::Field &f) { validateDate(f, 33); };

    // Modes 1 to 3 work on the data form's current booking.
    if (mode_ != BookingMode::Add) {
        db::Table &b = form_.tblBooking();
        bookingID_ = !b.isEmpty() ? b[QStringLiteral("ID")].asString() : ownID;
        if (!ownID.isEmpty() && bookingID_ != ownID && b.locate(QStringLiteral("ID"), {ownID}))
            bookingID_ = ownID;
        // before_ is the booking as stored. rowFromDialog starts from it, and UpdateBooking
        // compares the new row with it to see whether the booking has moved.
        before_ = form_.ReadBooking(bookingID_);
        if (!before_)
            throw EZarnException(6006, {337});
        vendID_ = before_->VendID;
    }
    // The customer has to go in before the document: validateID clears NUMBER, and validateNumber
    // refuses a document while there is no customer.
    if (!custID.trimmed().isEmpty())
        w[QStringLiteral("ID")].setAsString(RightJustify(custID.trimmed().toUpper(), 6));
    if (!docNumber.trimmed().isEmpty()) {
        // Set before NUMBER is written, because that write runs validateNumber and loadLines, and
        // offersLines reads this flag there. A dialog opened from a document keeps that document
        // and offers no lines to tick.
        fromDocument_ = true;
        w[QStringLiteral("NUMBER")].setAsString(RightJustify(docNumber.trimmed().toUpper(), 8));
        edNumber->setEnabled(false);
        lblNumber->setEnabled(false);
    }
    // 3. Times.
    w[QStringLiteral("STARTTIME")].setAsInteger(start < 0 ? form_.DayStart : start);
    w[QStringLiteral("ENDTIME")].setAsInteger(start < 0 ? form_.DayFinish : finish);

    // 4. By mode.
    gbLines->hide();
    // Besides greying the boxes, a disabled edCustID tells DataOKChange to leave the document box
    // alone, so the document stays locked while the dates change.
    const auto lockCustomer = [this] {
        for (QWidget *c : {static_cast<QWidget *>(lblCustID), static_cast<QWidget *>(edCustID),
                           static_cast<QWidget *>(rgCustPect), static_cast<QWidget *>(bbnNew),
                           static_cast<QWidget *>(edNumber), static_cast<QWidget *>(lblNumber)})
            c->setEnabled(false);
    };
    // A contractor flagged GenericContractor gets no Confirm in the Add and Edit modes. Delete and
    // View switch the button off for each contractor.
    const bool generic = form_.MainCon()
                             ->scalar(QStringLiteral("SELECT GenericContractor FROM Vend WHERE ID = :V"),
                                      {{QStringLiteral("V"), form_.ContractorID()}})
                             .toBool();
    // A booking that is only being added has no ID yet, and the activity list is looked up by
    // booking ID.
    bbnActivity->setEnabled(mode_ != BookingMode::Add);
    switch (mode_) {
    case BookingMode::Add:
        if (!fromDocument_)
            ticked_ = QStringList();
        setWindowTitle(QStringLiteral("Add Booking"));
        if (!customerSelectable)
            lockCustomer();
        memTodo->setPlainText(QString());
        if (!workToDo.isEmpty()) {
            QString text;
            // The CR LF breaks are cut to a plain newline, which is what toPlainText gives back
            // and what textLines splits on.
            SemicolonsToLines(QString(), workToDo, text);
            memTodo->setPlainText(text.replace(QLatin1String("\r\n"), QLatin1String("\n")));
        }
        memNotes->clear();
        bbnWorkload->setEnabled(true);
        bbnConfirm->setEnabled(!generic);
        break;
    case BookingMode::Delete:
        setWindowTitle(QStringLiteral("Delete Booking") + DocumentCaption());
        lockCustomer();
        memTodo->setPlainText(before_->ToDo);
        memNotes->setPlainText(before_->Note);
        bbnConfirm->setEnabled(false);
        break;
    case BookingMode::Edit:
        setWindowTitle(QStringLiteral("Edit Booking") + DocumentCaption());
        lockCustomer();
        memTodo->setPlainText(before_->ToDo);
        // The caller's text only fills a gap: a booking stored with its own work to do keeps it.
        if (before_->ToDo.isEmpty() && !workToDo.isEmpty()) {
            QString text;
            SemicolonsToLines(QString(), workToDo, text);
            memTodo->setPlainText(text.replace(QLatin1String("\r\n"), QLatin1String("\n")));
        }
        memNotes->setPlainText(before_->Note);
        bbnWorkload->setEnabled(true);
        bbnConfirm->setEnabled(!generic);
        // ticked_ is optional. With a list, even an empty one, the dialog manages the document's
        // lay plan; without one, ticking does nothing and writeWithBooking leaves the plan alone.
        // The list has to exist before NUMBER is set below, because loadLines then ticks this
        // booking's lines in it.
        if (!fromDocument_)
            ticked_ = QStringList();
        if (!before_->OEInv.trimmed().isEmpty()) {
            w[QStringLiteral("DT")].setAsString(before_->OEDT);
            w[QStringLiteral("NUMBER")].setAsString(before_->OEInv);
        }
        break;
    case BookingMode::View:
        setWindowTitle(QStringLiteral("View Booking") + DocumentCaption());
        lockCustomer();
        memTodo->setPlainText(before_->ToDo);
        memNotes->setPlainText(before_->Note);
        // Read-only also stops memTodoEnter from filling in default text when a viewer clicks into
        // the memo.
        memTodo->setReadOnly(true);
        memNotes->setReadOnly(true);
        for (QWidget *c : {static_cast<QWidget *>(edStartDt), static_cast<QWidget *>(edEndDt),
                           static_cast<QWidget *>(cbStartTime), static_cast<QWidget *>(cbFinishTime)})
            c->setEnabled(false);
        bbnConfirm->setEnabled(false);
        dbgOEDet->setContextMenuPolicy(Qt::NoContextMenu);
        if (!before_->OEInv.trimmed().isEmpty()) {
            w[QStringLiteral("DT")].setAsString(before_->OEDT);
            w[QStringLiteral("NUMBER")].setAsString(before_->OEInv);
        }
        break;
    }
    if (!NewBookingContactRegistered())
        bbnNew->setEnabled(false);
    // 5. From now on dates are checked.
    w.post();
    // The row is posted once and then kept in edit for the rest of the dialog, so the enter and
    // choose methods can write to its fields at once.
    w.edit();
    opened_ = true;
    // 6. The time lists.
    FillTimeCombo(*cbStartTime, form_.DayStart, form_.DayFinish, form_.TimeStep);
    FillTimeCombo(*cbFinishTime, form_.DayStart, form_.DayFinish, form_.TimeStep);
    selectTime(cbStartTime, w[QStringLiteral("STARTTIME")].asInteger());
    selectTime(cbFinishTime, w[QStringLiteral("ENDTIME")].asInteger());
    // 7., 8. State and texts.
    bbnConfirm->setText(before_ && before_->Confirmed ? QStringLiteral("Unconfirm") : QStringLiteral("Confirm"));
    bbnMoreLess->setToolTip(LoadZarnResString(18000));
    fillBoxes();
    DataOKChange();
    if (customerSelectable && mode_ == BookingMode::Add)
        edCustID->setFocus();
    // 9. Opens expanded or collapsed.
    bbnMoreLessClick();
}

// Uses the form's connection, so the form has to outlive the dialog. The edits are cut off first,
// then the table is closed and released, and only then dropped.
TfrmBooking::~TfrmBooking()
{
    // Closed while shown (its owner going), the edit that holds the focus
    // would finish its editing into the working table dropped below.
    for (QWidget *w : {static_cast<QWidget *>(edCustID), static_cast<QWidget *>(edNumber),
                       static_cast<QWidget *>(edStartDt), static_cast<QWidget *>(edEndDt)})
        disconnect(w, nullptr, this, nullptr);
    if (mtblUser_) {
        if (mtblUser_->isActive())
            mtblUser_->close();
        mtblUser_.reset();
        // A drop that fails is ignored, so that no exception leaves the destructor.
        form_.MainCon()->executeIgnoringError(QStringLiteral("DROP TABLE %1").arg(tempName_));
    }
}

bool TfrmBooking::isCustomer() const
{
    return rbCustomer->isChecked();
}

// Gives the ID as the working row holds it, padding included, which is why callers trim before
// they test for blank. It is empty while there is no working table; number and docType follow the
// same rules.
QString TfrmBooking::custID() const
{
    return mtblUser_ ? (*mtblUser_)[QStringLiteral("ID")].asString() : QString();
}

QString TfrmBooking::number() const
{
    return mtblUser_ ? (*mtblUser_)[QStringLiteral("NUMBER")].asString() : QString();
}

QString TfrmBooking::docType() const
{
    return mtblUser_ ? (*mtblUser_)[QStringLiteral("DT")].asString() : QString();
}

// Starts with a blank because it is appended to the window title. For a stored document number "
// 001234" it gives the kind followed by " # : 001234"; without a linked document it gives nothing.
QString TfrmBooking::DocumentCaption() const
{
    if (!before_ || before_->OEInv.trimmed().isEmpty())
        return {};
    return QStringLiteral(" ") + documentKind(before_->OEDT) + QStringLiteral(" # : ") + before_->OEInv.trimmed();
}

// Accepts a blank ID, which is how rgCustPectClick clears the contact. Otherwise the ID has to
// exist in CUST or PROSPECT, whichever the radio buttons choose, and a customer must not be
// inactive. A throw comes before the document is touched, so a refused ID leaves the document and
// the ticks as they were.
void TfrmBooking::validateID(db::Field &f)
{
    db::Table &w = *mtblUser_;
    const QString id = f.asString();
    if (!id.trimmed().isEmpty()) {
        const QString table = isCustomer() ? QStringLiteral("CUST") : QStringLiteral("PROSPECT");
        const QVariantList r = form_.MainCon()->row(
            QStringLiteral("SELECT ID%1 FROM %2 WHERE ID = :I").arg(isCustomer() ? QStringLiteral(", InActive") : QString(), table),
            {{QStringLiteral("I"), id}});
        if (r.isEmpty())
            throw EZarnException(6006, {isCustomer() ? 27 : 28});
        if (isCustomer() && r.value(1).toBool())
            throw EZarnException(6545);
    }
    // A new customer drops the document of the old one.
    w[QStringLiteral("NUMBER")].onValidate = nullptr;
    // NUMBER's validator is detached while the field is cleared, so that validateNumber does not
    // run in the middle of this one. The type goes with the number, and closeLines drops the lines
    // and ticks that belonged to them.
    w[QStringLiteral("NUMBER")].clear();
    w[QStringLiteral("DT")].clear();
    w[QStringLiteral("NUMBER")].onValidate = [this](db::Field &n) { validateNumber(n); };
    closeLines();
}

// Checks a document number against the current customer and then loads its lines. A typed number
// has only its digits to go by, so it is searched among the customer's unposted orders and
// invoices and the type is taken from the row found. A picked number already has its type in DT
// and is looked up by both. If order 1001 and invoice 1001 both exist, picking the invoice
// therefore keeps "I".
void TfrmBooking::validateNumber(db::Field &f)
{
    db::Table &w = *mtblUser_;
    const QString typed = f.asString();
    const bool wasPicked = picked_;
    // Used up at once, so that a throw further down cannot make the next typed number count as
    // picked.
    picked_ = false;
    if (typed.trimmed().isEmpty()) {
        w[QStringLiteral("DT")].clear();
        closeLines();
        return;
    }
    if (custID().trimmed().isEmpty())
        throw EZarnException(6360, {isCustomer() ? 27 : 28});
    db::Connection &con = *form_.MainCon();
    if (wasPicked) {
        const QVariantList r = con.row(QStringLiteral("SELECT ID FROM OE WHERE NUMBER = :N AND TYPE = :T"),
                                       {{QStringLiteral("N"), typed}, {QStringLiteral("T"), docType()}});
        // Picking names a document exactly, but it still has to belong to the customer in the
        // working row.
        if (r.isEmpty() || r.at(0).toString().trimmed() != custID().trimmed())
            throw EZarnException(6006, {26});
    } else {
        const QVariantList r = con.row(QStringLiteral("SELECT NUMBER, TYPE FROM OE WHERE TRIM(NUMBER) = :N AND TRIM(ID) = :C "
                                                      "AND POSTED IS NOT TRUE AND TYPE IN ('O', 'I')"),
                                       {{QStringLiteral("N"), typed.trimmed()}, {QStringLiteral("C"), custID().trimmed()}});
        if (r.isEmpty())
            throw EZarnException(6006, {26});
        w[QStringLiteral("DT")].setAsString(r.at(1).toString());
    }
    loadLines();
}

// Today passes and yesterday is refused. A null date passes as well. The text argument is the
// resource id that names the field in the message, 32 for the begin date and 33 for the end.
void TfrmBooking::validateDate(db::Field &f, int text)
{
    if (opened_ && !f.isNull() && f.asDate() < QDate::currentDate())
        throw EZarnException(6362, {text});
}

// The common way to change the ID, the document or a date. A validator's throw is caught by
// runGuarded and comes back as false. Either way the boxes are refilled from the working row and
// the buttons worked out again, since one change can alter other fields: a new ID also clears the
// document.
bool TfrmBooking::setWorking(const QString &field, const QVariant &value)
{
    const bool ok = ui::runGuarded([&] { (*mtblUser_)[field].setValue(value); });
    fillBoxes();
    DataOKChange();
    return ok;
}

// Pads to the width of the key, so "42" becomes four blanks and "42". An unchanged ID returns
// early, and this matters: editingFinished also fires when the box merely loses focus, and setting
// the same ID again would make validateID drop the document and its ticks.
bool TfrmBooking::enterCustomer(const QString &text)
{
    const QString id = text.trimmed().isEmpty() ? QString() : RightJustify(text.trimmed().toUpper(), 6);
    if (id == custID())
        return true;
    return setWorking(QStringLiteral("ID"), id);
}

// As with the customer, an unchanged number is not written again, because validateNumber would
// reload the lines and replace the user's ticks.
bool TfrmBooking::enterDocument(const QString &text)
{
    const QString n = text.trimmed().isEmpty() ? QString() : RightJustify(text.trimmed().toUpper(), 8);
    if (n == number() && !picked_)
        return true;
    return setWorking(QStringLiteral("NUMBER"), n);
}

// Unreadable text stays in the box for the user to correct, and the working row keeps its last
// good date. DataOKChange reads the box, not the row, and so turns OK off meanwhile. An unchanged
// date returns before validation, so a booking already in the past can be edited as long as its
// date is left alone.
bool TfrmBooking::enterBeginDate(const QString &text)
{
    const std::optional<QDate> d = db::readShortDate(text);
    if (!d) {
        DataOKChange();
        return false;
    }
    if (*d == (*mtblUser_)[QStringLiteral("STARTDT")].asDate())
        return true;
    return setWorking(QStringLiteral("STARTDT"), *d);
}

// Treats unreadable and unchanged text as enterBeginDate does. The order of the two dates is not
// checked here but in DataOKChange, so the user can change them one after the other.
bool TfrmBooking::enterEndDate(const QString &text)
{
    const std::optional<QDate> d = db::readShortDate(text);
    if (!d) {
        DataOKChange();
        return false;
    }
    if (*d == (*mtblUser_)[QStringLiteral("ENDDT")].asDate())
        return true;
    return setWorking(QStringLiteral("ENDDT"), *d);
}

// Text that is not in the list changes nothing and returns false. The row is written directly,
// without setWorking, because the time fields have no validator and no other box depends on them.
bool TfrmBooking::chooseTime(QComboBox *combo, const QString &field, const QString &text)
{
    if (!SelectTimeInCombo(*combo, text))
        return false;
    (*mtblUser_)[field].setAsInteger(TimeTextToMinutes(text));
    DataOKChange();
    return true;
}

bool TfrmBooking::chooseStart(const QString &text)
{
    return chooseTime(cbStartTime, QStringLiteral("STARTTIME"), text);
}

bool TfrmBooking::chooseFinish(const QString &text)
{
    return chooseTime(cbFinishTime, QStringLiteral("ENDTIME"), text);
}

void TfrmBooking::selectTime(QComboBox *combo, int minutes)
{
    // The selection is cleared first, so a time with no entry in the list leaves the box without a
    // choice instead of showing the previous one. DataOKChange then keeps OK off until the user
    // chooses a time.
    combo->setCurrentIndex(-1);
    SelectTimeInCombo(*combo, MinutesText(minutes));
}

// Copies the working row back over the boxes, which also replaces a refused entry with the value
// the row holds. setText does not emit editingFinished, so this starts no new round of checks.
void TfrmBooking::fillBoxes()
{
    db::Table &w = *mtblUser_;
    edCustID->setText(w[QStringLiteral("ID")].asString().trimmed());
    edNumber->setText(w[QStringLiteral("NUMBER")].asString().trimmed());
    edStartDt->setText(shortDate(w[QStringLiteral("STARTDT")].asDate()));
    edEndDt->setText(shortDate(w[QStringLiteral("ENDDT")].asDate()));
    refreshDisplay();
}

// Rebuilds the labels from the database on each call: the contact's name and address, and for a
// linked document its kind, salesman and ship-to lines. A contact that is not found leaves its
// texts empty rather than failing.
void TfrmBooking::refreshDisplay()
{
    db::Connection &con = *form_.MainCon();
    const QString id = custID();
    QString company, notes;
    const int word = isCustomer() ? 27 : 28;
    if (!id.trimmed().isEmpty()) {
        const QVariantList r = con.row(QStringLiteral("SELECT BUSRES, TITLE, FIRSTNAME, COMPANY, ADDR1, ADDR2, CITY, PHONE FROM %1 "
                                                      "WHERE ID = :I")
                                           .arg(isCustomer() ? QStringLiteral("CUST") : QStringLiteral("PROSPECT")),
                                       {{QStringLiteral("I"), id}});
        if (!r.isEmpty()) {
            company = CustomerContact(r.at(0).toBool(), r.at(1).toString(), r.at(2).toString(), r.at(3).toString());
            notes = LoadZarnResString(word) + QStringLiteral(" Address :");
            // Columns 4 to 6 are ADDR1, ADDR2 and CITY, and column 7 is PHONE. Blank ones are
            // skipped so that no empty lines appear.
            for (int i = 4; i <= 6; ++i)
                if (!r.at(i).toString().trimmed().isEmpty())
                    notes += QLatin1Char('\n') + r.at(i).toString().trimmed();
            if (!r.at(7).toString().trimmed().isEmpty())
                notes += QStringLiteral("\nPhone : ") + r.at(7).toString().trimmed();
        }
    }
    QString dt;
    if (!number().trimmed().isEmpty()) {
        dt = documentKind(docType()) + QStringLiteral(" :");
        const QVariantList o = con.row(QStringLiteral("SELECT ID, SHIPTO1, SHIPTO2, SHIPTO3, SHIPTO4, SALESMAN, JOBNO FROM OE "
                                                      "WHERE NUMBER = :N AND TYPE = :T"),
                                       {{QStringLiteral("N"), number()}, {QStringLiteral("T"), docType()}});
        // The ship-to address and the salesman appear only when the document's ID equals the
        // working ID, padding included.
        if (!o.isEmpty() && o.at(0).toString() == id) {
            notes += QStringLiteral("\n\nShip To :");
            for (int i = 1; i <= 4; ++i)
                if (!o.at(i).toString().trimmed().isEmpty())
                    notes += QLatin1Char('\n') + o.at(i).toString().trimmed();
            dt += QStringLiteral(" ") + o.at(5).toString().trimmed();
        }
    }
    lblCompany->setText(company);
    lblInfo->setText(notes);
    lblDT->setText(dt);
}

// Works out which buttons and boxes are usable. It is called after each change and, through the
// enter methods, for unreadable dates. It returns at once while there is no working table.
void TfrmBooking::DataOKChange()
{
    if (!mtblUser_)
        return;
    const bool hasCustomer = !custID().trimmed().isEmpty();
    bbnMerge->setEnabled(hasCustomer && MeasurerMergeRegistered());
    // edCustID is disabled once lockCustomer has run, so the document box opens only where the
    // customer can still be changed. It also needs a customer to be entered; prospects have no
    // document here.
    if ((mode_ == BookingMode::Add || mode_ == BookingMode::Edit) && edCustID->isEnabled()) {
        const bool docOn = hasCustomer && !fromDocument_ && isCustomer();
        edNumber->setEnabled(docOn);
        lblNumber->setEnabled(docOn);
    }
    const std::optional<QDate> b = db::readShortDate(edStartDt->text());
    const std::optional<QDate> e = db::readShortDate(edEndDt->text());
    // The dates may be equal and so may the times. The times are compared without regard to the
    // dates: a booking over two days from 14:00 (840) to 09:00 (540) leaves OK off.
    bool ok = b && e && hasCustomer && *b <= *e && cbStartTime->currentIndex() >= 0 && cbFinishTime->currentIndex() >= 0;
    if (ok)
        ok = TimeTextToMinutes(cbFinishTime->currentText()) >= TimeTextToMinutes(cbStartTime->currentText());
    bbnOK->setEnabled(ok);
    // The workload is worked out for the begin date alone, so a readable begin date is enough,
    // whatever the other boxes hold.
    bbnWorkload->setEnabled(b && (mode_ == BookingMode::Add || mode_ == BookingMode::Edit));
}

// Switches the captions between customer and prospect. The two have separate tables, so an ID
// entered for one means nothing for the other and is cleared, which through validateID also drops
// the document.
void TfrmBooking::rgCustPectClick()
{
    const int word = isCustomer() ? 27 : 28;
    lblCustID->setText(LoadZarnResString(word) + QStringLiteral(" # :"));
    edCustID->setAccessibleName(ui::plainCaption(lblCustID->text()));
    bbnNew->setText(LoadZarnResString(isCustomer() ? 2087 : 2088));
    edNumber->setEnabled(false);
    lblNumber->setEnabled(false);
    if (mtblUser_ && mtblUser_->isActive() && !custID().isEmpty())
        setWorking(QStringLiteral("ID"), QString());
}

// ---- the document's lines -------------------------------------------------------------

bool TfrmBooking::offersLines() const
{
    // bbnMoreLessClick repeats this condition when it shows gbLines, so a change here belongs
    // there too.
    return mode_ != BookingMode::Delete && !fromDocument_;
}

// Reads the document's lines into lines_ and sets the starting ticks. Documents other than orders
// and invoices, and dialogs that offer no lines, end up with an empty grid. The ticks are cleared
// here because they belong to the document shown before.
void TfrmBooking::loadLines()
{
    stockFlag_ = false;
    lines_.clear();
    const TDocType type = GetDocType(docType());
    if (offersLines() && (type == dtInvoice || type == dtOrder)) {
        // The LEFT JOIN keeps lines whose item is not in ITEM. Known is null for those, and their
        // ItemType becomes -1, which showLines draws without a type letter. Lines that hang under
        // a parent record are left out, the same filter that writeWithBooking uses when it saves.
        db::Query q(form_.MainCon(), QStringLiteral("SELECT D.RecordNo, D.Item, D.[Desc], D.QtyShip, D.QtyOrder, D.ParentVend, "
                                                    "D.LayDate, D.LayTime, I.TYPE AS ItemType, I.ITEM AS Known FROM OEDet D "
                                                    "LEFT JOIN ITEM I ON I.ITEM = D.Item WHERE D.Number = :N AND D.Type = :T "
                                                    "AND (D.ParentRec IS NULL OR D.ParentRec = 0) ORDER BY D.RecordNo"));
        q.setParam(QStringLiteral("N"), number());
        q.setParam(QStringLiteral("T"), docType());
        q.open();
        const bool shipped = CountsQtyShip(type);
        for (; !q.eof(); q.next()) {
            TBookingLine l;
            l.RecordNo = q[QStringLiteral("RecordNo")].asFloat();
            l.Item = q[QStringLiteral("Item")].asString();
            l.Desc = q[QStringLiteral("Desc")].asString();
            l.Layer = q[QStringLiteral("ParentVend")].asString();
            l.LayDate = q[QStringLiteral("LayDate")].asDate();
            l.LayTime = q[QStringLiteral("LayTime")].asInteger();
            l.ItemType = q[QStringLiteral("Known")].isNull() ? -1 : q[QStringLiteral("ItemType")].asInteger();
            // The quantity comes from QtyShip or QtyOrder, as CountsQtyShip decides for this kind
            // of document.
            l.Qty = q[shipped ? QStringLiteral("QtyShip") : QStringLiteral("QtyOrder")].asFloat();
            lines_.push_back(l);
        }
        if (ticked_)
            ticked_->clear();
        // Editing ticks the lines this booking lays: its contractor, its day
        // and its start, so another booking of the contractor keeps its own.
        if (ticked_ && mode_ == BookingMode::Edit && before_) {
            stockFlag_ = true;
            for (const TBookingLine &l : lines_)
                if (l.Layer == before_->VendID && l.LayDate == before_->BegDate && l.LayTime == before_->StartTime) {
                    ticked_->append(QString::number(l.RecordNo));
                    if (l.ItemType >= 0 && IsInvProduct(l.ItemType))
                        stockFlag_ = false;
                }
        }
    }
    showLines();
}

// Empties the list of ticks but does not remove it: ticked_ keeps saying whether the dialog
// manages the lay plan, and the next document can be ticked again.
void TfrmBooking::closeLines()
{
    lines_.clear();
    if (ticked_)
        ticked_->clear();
    showLines();
}

// False when there is no list of ticks, so a dialog that does not manage the lay plan shows its
// lines without ticks.
bool TfrmBooking::isTicked(double recordNo) const
{
    return ticked_ && ticked_->contains(QString::number(recordNo));
}

// Rebuilds the grid from lines_ and the ticks. Row r shows lines_[r], which toggleLine relies on
// to find the line behind a click, so the grid must not be sorted on its own.
void TfrmBooking::showLines()
{
    dbgOEDet->setRowCount(int(lines_.size()));
    TdmSys *sys = dmSys();
    const QString format = sys ? sys->GetPriceDisplayFormat() : QString();
    for (int r = 0; r < int(lines_.size()); ++r) {
        const TBookingLine &l = lines_[size_t(r)];
        const auto cell = [&](int col, const QString &text, Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter) {
            auto *item = new QTableWidgetItem(text);
            item->setTextAlignment(align);
            // The table takes ownership of the new item and deletes the one it replaces, so
            // repeated rebuilding leaks nothing.
            dbgOEDet->setItem(r, col, item);
        };
        cell(ColItem, l.Item.trimmed(), Qt::AlignRight | Qt::AlignVCenter);
        cell(ColImage, l.ItemType >= 0 ? GetItemTypeName(l.ItemType).left(1) : QString(), Qt::AlignCenter);
        cell(ColDesc, l.Desc);
        cell(ColLayer, l.Layer.trimmed(), Qt::AlignRight | Qt::AlignVCenter);
        cell(ColQty, db::formatValue(db::FieldType::Double, l.Qty, format), Qt::AlignRight | Qt::AlignVCenter);
        cell(ColTick, isTicked(l.RecordNo) ? QString(QChar(0x2714)) : QString(), Qt::AlignCenter);
    }
    // The codes and figures whole; the description stretches over the rest.
    for (const int col : {ColItem, ColLayer, ColQty})
        ui::growColumnToContents(*dbgOEDet, col);
}

void TfrmBooking::toggleLine(int row)
{
    // Covers the row of -1 that currentRow gives when no cell is current, as can happen when Space
    // is pressed.
    if (!ticked_ || lines_.empty() || row < 0 || row >= int(lines_.size()))
        return;
    const QString key = QString::number(lines_[size_t(row)].RecordNo);
    if (ticked_->contains(key))
        ticked_->removeAll(key);
    else
        ticked_->append(key);
    showLines();
    // Selects the toggled row again after the rebuild, so that the user can carry on from there
    // with the keyboard.
    dbgOEDet->selectRow(row);
}

void TfrmBooking::mniAllClick()
{
    if (!ticked_)
        return;
    // Lines already ticked are skipped, so that none is listed twice.
    for (const TBookingLine &l : lines_)
        if (!isTicked(l.RecordNo))
            ticked_->append(QString::number(l.RecordNo));
    showLines();
}

void TfrmBooking::mniNoneClick()
{
    if (!ticked_)
        return;
    ticked_->clear();
    showLines();
}

QString TfrmBooking::GetPriceCode(const QString &item, const QString &contractorID) const
{
    return LabourPriceCode(*form_.MainCon(), item, contractorID, custID());
}

QString TfrmBooking::CustomerPriceCode() const
{
    // The namespace is written out because the method has the same name as the free function and
    // would hide it.
    return scheduling::CustomerPriceCode(*form_.MainCon(), custID());
}

// ---- saving -----------------------------------------------------------------------------

bool TfrmBooking::BookingExists(const QString &id)
{
    // Tells whether the booking is still stored and still belongs to the form's contractor. When
    // it is, the form's table is refreshed and moved to it, so a successful check also changes the
    // form's current booking. Update, delete and confirm call it because the booking may have gone
    // or changed hands since the dialog opened.
    if (id.isEmpty())
        return false;
    const std::optional<TBooking> b = form_.ReadBooking(id);
    if (!b || b->VendID != form_.ContractorID())
        return false;
    form_.tblBooking().refresh();
    form_.tblBooking().locate(QStringLiteral("ID"), {id});
    return true;
}

// Turns the working row and the memos into a TBooking. For an existing booking it starts from the
// stored one, so the contractor, the contact, the confirmed state and the other fields not set
// here carry over. A new booking takes the form's contractor and puts the ID in CustID or
// ProspectID, leaving the other empty.
TBooking TfrmBooking::rowFromDialog(const TBooking *before) const
{
    TBooking row = before ? *before : TBooking{};
    db::Table &w = *mtblUser_;
    row.VendID = before ? before->VendID : form_.ContractorID();
    if (!before) {
        (isCustomer() ? row.CustID : row.ProspectID) = custID();
    }
    row.BegDate = w[QStringLiteral("STARTDT")].asDate();
    row.EndDate = w[QStringLiteral("ENDDT")].asDate();
    row.StartTime = w[QStringLiteral("STARTTIME")].asInteger();
    row.FinishTime = w[QStringLiteral("ENDTIME")].asInteger();
    row.ToDo = memTodo->toPlainText();
    row.Note = memNotes->toPlainText();
    // A blank number leaves the fields as they were copied, so a stored document link survives an
    // edit.
    if (!number().trimmed().isEmpty()) {
        row.OEInv = number();
        row.OEDT = docType();
    }
    return row;
}

// Asked only when adding. Bookings of the same document by other contractors are just reported;
// those of this contractor need a Yes to go on. True means continue, and a booking without a
// document has nothing to ask about.
bool TfrmBooking::documentBookingsAccepted()
{
    if (number().trimmed().isEmpty() || docType().trimmed().isEmpty())
        return true;
    db::Query q(form_.MainCon(), QStringLiteral("SELECT B.VENDID, B.BEGDATE, V.COMPANY, V.DISCIPLINE FROM Booking B "
                                                "LEFT JOIN Vend V ON V.ID = B.VENDID WHERE B.OEINV = :N AND B.OEDT = :T "
                                                "ORDER BY B.BEGDATE, B.ID"));
    q.setParam(QStringLiteral("N"), number());
    q.setParam(QStringLiteral("T"), docType());
    q.open();
    QString others, own;
    for (; !q.eof(); q.next()) {
        const QDate begin = q[QStringLiteral("BEGDATE")].asDate();
        // The message thus names contractor, company and discipline for the others, but only the
        // date for this contractor's own bookings.
        if (q[QStringLiteral("VENDID")].asString() == form_.ContractorID())
            own += QStringLiteral("\ron %1").arg(QLocale().toString(begin, QLocale::LongFormat));
        else
            others += QStringLiteral("\r%1 - %2 (%3) on the %4")
                          .arg(q[QStringLiteral("VENDID")].asString().trimmed(), q[QStringLiteral("COMPANY")].asString(),
                               q[QStringLiteral("DISCIPLINE")].asString(), shortDate(begin));
    }
    const QString kind = GetDocName(docType());
    if (!others.isEmpty())
        ui::showMessage(ui::MessageKind::Info, -1,
                        QStringLiteral("The following Bookings have also been made for %1 : %2.\r%3")
                            .arg(kind, number().trimmed(), others));
    if (!own.isEmpty())
        return ui::showMessage(ui::MessageKind::Warning, -1,
                               QStringLiteral("There are already Bookings made for %1 : %2 for this Contractor on the "
                                              "following dates.\r%3\r\rAre you sure you wish to proceed?")
                                   .arg(kind, number().trimmed(), own),
                               ui::Button::Yes | ui::Button::No) == ui::Button::Yes;
    return true;
}

// Runs from inside PostBooking, on the connection it passes in; old is null for a new booking. The
// order matters: the note is written first, then the lines of a moved booking get their new date,
// and only then is the lay plan compared with the ticks. Other connections should not be used for
// these writes, or they would fall outside the unit.
void TfrmBooking::writeWithBooking(const db::ConnectionPtr &tran, const TBooking &posted, const TBooking *old)
{
    db::Connection &con = *tran;
    const QString n = posted.OEInv, t = posted.OEDT;
    const bool linked = !n.trimmed().isEmpty() && !t.trimmed().isEmpty();
    repriced_ = false;
    if (linked && !old) {
        // The work to do goes into the document's note.
        const db::Params key{{QStringLiteral("N"), n}, {QStringLiteral("T"), t}};
        // The document may have no note row yet. One is then inserted; an empty note is filled,
        // and an existing text is kept with the new work added after a blank line.
        const QVariantList note = con.row(QStringLiteral("SELECT LayDesc FROM OENOTE WHERE NUMBER = :N AND TYPE = :T"), key);
        if (note.isEmpty()) {
            db::Params p = key;
            p.insert(QStringLiteral("L"), posted.ToDo);
            con.execute(QStringLiteral("INSERT INTO OENOTE (NUMBER, TYPE, LayDesc) VALUES (:N, :T, :L)"), p);
        } else {
            db::Params p = key;
            p.insert(QStringLiteral("L"), note.at(0).isNull() || note.at(0).toString().isEmpty()
                                              ? posted.ToDo
                                              : note.at(0).toString() + QStringLiteral("\r\n\r\n") + posted.ToDo);
            con.execute(QStringLiteral("UPDATE OENOTE SET LayDesc = :L WHERE NUMBER = :N AND TYPE = :T"), p);
        }
    }
    // Follows the link by the old values. Say contractor 12 moves from day 10 at 480 to day 11 at
    // 540: lines carrying 12, day 10 and 480 become day 11 and 540, and lines of other contractors
    // or starts stay. Done before the read below, so the moved lines already match the posted
    // booking and an unticked one can still be released.
    if (linked && old && !old->OEInv.trimmed().isEmpty() &&
        (old->BegDate != posted.BegDate || old->StartTime != posted.StartTime)) {
        // The lines this booking lays move with it.
        con.execute(QStringLiteral("UPDATE OEDet SET LayDate = :B, LayTime = :S WHERE Number = :N AND Type = :T "
                                   "AND ParentVend = :V AND LayDate = :OB AND LayTime = :OS"),
                    {{QStringLiteral("B"), posted.BegDate},
                     {QStringLiteral("S"), posted.StartTime},
                     {QStringLiteral("N"), old->OEInv},
                     {QStringLiteral("T"), old->OEDT},
                     {QStringLiteral("V"), old->VendID},
                     {QStringLiteral("OB"), old->BegDate},
                     {QStringLiteral("OS"), old->StartTime}});
    }
    // A dialog opened from a document showed no lines, so its lack of ticks must not be taken as a
    // wish to release them.
    if (ticked_ && linked && !fromDocument_ && (mode_ == BookingMode::Add || mode_ == BookingMode::Edit)) {
        // The lay plan, read again inside the unit.
        db::Query q(tran, QStringLiteral("SELECT RecordNo, ParentVend, LayDate, LayTime FROM OEDet WHERE Number = :N "
                                         "AND Type = :T AND (ParentRec IS NULL OR ParentRec = 0) ORDER BY RecordNo"));
        q.setParam(QStringLiteral("N"), n);
        q.setParam(QStringLiteral("T"), t);
        q.open();
        struct Line {
            double rec;
            bool ours;
        };
        // The rows are collected and the query closed before the loop below starts to change the
        // same table.
        std::vector<Line> rows;
        for (; !q.eof(); q.next())
            rows.push_back({q[QStringLiteral("RecordNo")].asFloat(),
                            q[QStringLiteral("ParentVend")].asString() == posted.VendID &&
                                q[QStringLiteral("LayDate")].asDate() == posted.BegDate &&
                                q[QStringLiteral("LayTime")].asInteger() == posted.StartTime});
        q.close();
        const QString customer = !posted.CustID.isEmpty() ? posted.CustID : custID();
        for (const Line &l : rows) {
            // A ticked line is laid for this booking even if it was before. An unticked line is
            // released only when it carries this booking's contractor, day and start; one laid by
            // another booking is left alone.
            if (isTicked(l.rec)) {
                if (LayDocumentLine(con, n, t, l.rec, posted.VendID, posted.BegDate, posted.StartTime, customer))
                    repriced_ = true;
            } else if (l.ours) {
                ReleaseDocumentLine(con, n, t, l.rec);
            }
        }
        // No header row is no failure.
        con.execute(QStringLiteral("UPDATE OE SET LAYDATE = :B WHERE NUMBER = :N AND TYPE = :T"),
                    {{QStringLiteral("B"), posted.BegDate}, {QStringLiteral("N"), n}, {QStringLiteral("T"), t}});
        if (form_.SchedulerProgram && repriced_)
            orders::RecalcDocumentTotalsOn(tran, n.trimmed().isEmpty() ? n : n, t, false);
    }
    // Comes last, so the hook sees the note, the lines and the header as this method leaves them.
    if (beforeCommit)
        beforeCommit(con);
}

// Checks first and writes last: a missing customer or a clash throws, a No to the question about
// other bookings returns false, and only then is the row posted. In each of these cases the dialog
// stays open with its entries.
bool TfrmBooking::AddBooking()
{
    if (custID().trimmed().isEmpty())
        throw EZarnException(6360, {isCustomer() ? 27 : 28});
    TBooking row = rowFromDialog(nullptr);
    QString message;
    // No ID is passed, since a new booking has no stored row of its own that could be found among
    // the clashes.
    if (CheckBookingClash(row.StartTime, row.FinishTime, message, row.BegDate, row.EndDate, QString(), form_) ||
        CheckDownTimeClash(row.StartTime, row.FinishTime, message, row.BegDate, row.EndDate, QString(), form_))
        throw EZarnException(6373);
    if (!documentBookingsAccepted())
        return false;
    if (!form_.PostBooking(row, nullptr, {QStringLiteral("A"), QStringLiteral("Booking added")},
                           [this](const db::ConnectionPtr &tran, const TBooking &posted) {
                               writeWithBooking(tran, posted, nullptr);
                           }))
        return false;
    // rowFromDialog sets no ID for a new booking, so the ID read here is the one PostBooking has
    // put in the row. before_ takes the posted row, because bbnOKClick looks there for the
    // document link.
    bookingID_ = row.ID;
    before_ = row;
    form_.tblBooking().refresh();
    BuildSummary();
    return true;
}

// Saves over the stored booking. before_ is replaced only after PostBooking succeeds, so after a
// refusal the next try still compares with what is stored.
bool TfrmBooking::UpdateBooking()
{
    TBooking row = rowFromDialog(before_ ? &*before_ : nullptr);
    QString message;
    // The booking's own ID goes along, so that its stored times are not held against the new ones.
    if (CheckBookingClash(row.StartTime, row.FinishTime, message, row.BegDate, row.EndDate, ownID_.isEmpty() ? bookingID_ : ownID_,
                          form_) ||
        CheckDownTimeClash(row.StartTime, row.FinishTime, message, row.BegDate, row.EndDate, QString(), form_))
        throw EZarnException(6373);
    if (!BookingExists(bookingID_) || !before_)
        throw EZarnException(6006, {337});
    TBookingActivity activity;
    // Only a changed begin date or start time is logged as a move. A new finish, end date or note
    // leaves the activity empty.
    if (before_->BegDate != row.BegDate || before_->StartTime != row.StartTime)
        activity = {QStringLiteral("E"), QStringLiteral("Moved from %1 %2 to %3 %4")
                                             .arg(shortDate(before_->BegDate), MinutesText(before_->StartTime),
                                                  shortDate(row.BegDate), MinutesText(row.StartTime))};
    // A copy, because PostBooking and writeWithBooking need the former values next to the new row:
    // the old document, day and start are what find the lines to move.
    const TBooking old = *before_;
    if (!form_.PostBooking(row, &old, activity, [this, &old](const db::ConnectionPtr &tran, const TBooking &posted) {
            writeWithBooking(tran, posted, &old);
        }))
        return false;
    before_ = row;
    form_.tblBooking().refresh();
    BuildSummary();
    return true;
}

// Deleting moves the booking to history and leaves the document's lay plan to that call. It
// returns false when the user says no or the move fails, and the dialog then stays open.
bool TfrmBooking::DeleteBooking()
{
    if (!ui::confirm(5002, FormatZarnMessage(5002, QList<int>{337}, QVariantList{})))
        return false;
    if (!BookingExists(bookingID_))
        throw EZarnException(6006, {337});
    bool done = false;
    // A failed move is shown under message 6361 with its cause and ends here, so bbnOKClick sees
    // an unfinished delete and not an exception.
    try {
        done = form_.MoveBookingToHistory(bookingID_);
    } catch (const std::exception &e) {
        ui::showMessage(ui::MessageKind::Error, 6361,
                        FormatZarnMessage(6361, QList<int>{337}, QVariantList{QString::fromUtf8(e.what())}));
        return false;
    }
    form_.tblBooking().refresh();
    return done;
}

// Joins contractor ID, company, begin date, end date, start and finish with semicolons, in that
// order. Times are written as hours and minutes: a STARTTIME of 480 gives "08:00" and an ENDTIME
// of 990 gives "16:30".
void TfrmBooking::BuildSummary()
{
    db::Table &w = *mtblUser_;
    summary_ = QStringList{form_.ContractorID().trimmed(),
                           form_.ContractorCompany(),
                           shortDate(w[QStringLiteral("STARTDT")].asDate()),
                           shortDate(w[QStringLiteral("ENDDT")].asDate()),
                           MinutesToTime(w[QStringLiteral("STARTTIME")].asInteger()).toString(QStringLiteral("hh:mm")),
                           MinutesToTime(w[QStringLiteral("ENDTIME")].asInteger()).toString(QStringLiteral("hh:mm"))}
                   .join(QLatin1Char(';'));
}

// Runs the action of the mode and closes the dialog only if it was carried out. A throw leaves
// before accept is reached and a false result returns early, so in both cases the user can correct
// the entries and try again.
void TfrmBooking::bbnOKClick()
{
    bool done = false;
    switch (mode_) {
    case BookingMode::Add:
        done = AddBooking();
        break;
    case BookingMode::Delete:
        done = DeleteBooking();
        break;
    case BookingMode::Edit:
        done = UpdateBooking();
        break;
    case BookingMode::View:
        done = true;
        break;
    }
    if (!done)
        return;
    // View has not built a summary by now, so it is done here. After a delete the summary stays
    // empty.
    if (mode_ != BookingMode::Delete)
        BuildSummary();
    // The Scheduler offers the layers' work order of the linked document.
    if (form_.SchedulerProgram && (mode_ == BookingMode::Add || mode_ == BookingMode::Edit) && before_ &&
        !before_->OEInv.trimmed().isEmpty() && !before_->OEDT.trimmed().isEmpty() && ticked_ && !fromDocument_ &&
        ui::confirm(18013, LoadZarnResString(18013)))
        orders::SelectLayersWorkOrder(before_->OEInv, before_->OEDT, 0);
    accept();
}

// Confirms or unconfirms the stored booking at once, without waiting for OK. The row is copied
// from before_, not read from the dialog, so changes still unsaved in the boxes are not written
// along with the flag.
void TfrmBooking::bbnConfirmClick()
{
    if (!BookingExists(bookingID_) || !before_)
        throw EZarnException(6006, {337});
    const TBooking old = *before_;
    TBooking row = old;
    if (old.Confirmed) {
        if (ui::showMessage(ui::MessageKind::Confirm, -1, QStringLiteral("Are you sure you want to Unconfirm this Booking?"),
                            ui::Button::Yes | ui::Button::No) != ui::Button::Yes)
            return;
        row.Confirmed = false;
        // Posted without a write callback, so the document's note and lines are not touched.
        if (!form_.PostBooking(row, &old, {QStringLiteral("U"), QStringLiteral("Booking unconfirmed")}))
            return;
        bbnConfirm->setText(QStringLiteral("Confirm"));
    } else {
        if (ui::showMessage(ui::MessageKind::Confirm, -1, QStringLiteral("Are you sure you want to Confirm this Booking?"),
                            ui::Button::Yes | ui::Button::No) != ui::Button::Yes)
            return;
        if (!old.OEInv.isEmpty() && !stockFlag_)
            throw EZarnException(QStringLiteral("There is no stock assigned for this %1, it cannot be confirmed.")
                                     .arg(GetDocName(old.OEDT)));
        row.Confirmed = true;
        if (!form_.PostBooking(row, &old, {QStringLiteral("C"), QStringLiteral("Booking confirmed")}))
            return;
        bbnConfirm->setText(QStringLiteral("Unconfirm"));
    }
    // Keeps the new flag for a later OK, which builds its row from before_ and would otherwise
    // write the old state back.
    before_ = row;
    form_.tblBooking().refresh();
}

// Shows or hides the memos and the line grid together, then fits the window to what is left. The
// caption names what the next click will do.
void TfrmBooking::bbnMoreLessClick()
{
    // Before the dialog is first shown, none of its children counts as visible. The memo's own
    // hidden flag is therefore asked instead, because the constructor makes its call at that
    // stage.
    if (memNotes->isVisible() || (!isVisible() && !memNotes->isHidden())) {
        bbnMoreLess->setText(LoadZarnResString(2038));
        bbnMoreLess->setToolTip(LoadZarnResString(18000));
        memNotes->hide();
        memTodo->hide();
        gbLines->hide();
    } else {
        bbnMoreLess->setText(LoadZarnResString(2039));
        bbnMoreLess->setToolTip(LoadZarnResString(18001));
        memNotes->show();
        memTodo->show();
        gbLines->setVisible(mode_ != BookingMode::Delete && !fromDocument_);
    }
    adjustSize();
}

// Offers the standard work of the contractor's discipline when the user enters an empty memo. Text
// already there is left alone, and so is a read-only memo.
void TfrmBooking::memTodoEnter()
{
    if (!memTodo->toPlainText().isEmpty() || memTodo->isReadOnly())
        return;
    QStringList cols;
    // Builds the column list D.LINE1 to D.LINE15; blank columns are then left out of the text.
    for (int i = 1; i <= 15; ++i)
        cols << QStringLiteral("D.LINE%1").arg(i);
    const QVariantList r = form_.MainCon()->row(QStringLiteral("SELECT %1 FROM Discpl D JOIN Vend V ON V.DISCIPLINE = "
                                                               "D.DISCIPLINE WHERE V.ID = :V")
                                                    .arg(cols.join(QStringLiteral(", "))),
                                                {{QStringLiteral("V"), form_.ContractorID()}});
    QStringList lines;
    for (const QVariant &v : r)
        if (!v.toString().trimmed().isEmpty())
            lines << v.toString();
    memTodo->setPlainText(lines.join(QLatin1Char('\n')));
}

void TfrmBooking::memTodoExit()
{
    if (!memTodo->isReadOnly())
        memNotes->setPlainText(memTodo->toPlainText());
}

// Opens the list or calendar that belongs to the box last focused or double-clicked. pickTarget_
// remembers that box, because a click on the button can take the focus away from it. The choice
// goes in through setWorking, so it passes the same validators as typed text.
void TfrmBooking::bbnPickClick()
{
    db::Table &w = *mtblUser_;
    const QLineEdit *target = pickTarget_;
    if (target == edCustID) {
        QString id = custID();
        if (!isCustomer()) {
            QVariant result;
            if (!PickRecordRes(form_.MainCon(), QStringLiteral("SELECT P.ID, P.COMPANY, P.ADDR1, P.PHONE FROM PROSPECT P WHERE 0=0"),
                               QStringLiteral("Prospect"), QStringLiteral("ID"), result, 1, {3031, 3032, 3046, 3048},
                               {QStringLiteral("P.ID"), QStringLiteral("P.COMPANY"), QStringLiteral("P.ADDR1"),
                                QStringLiteral("P.PHONE")},
                               {3031, 3032, 3046, 3048}))
                return;
            id = result.toString();
        } else {
            TdmSys *sys = dmSys();
            if (!picklists::CallCustomerPick(form_.MainCon(), id, sys && sys->MultiAcct(), CurrentModuleUser().entity,
                                             false, false))
                return;
        }
        setWorking(QStringLiteral("ID"), id);
    } else if (target == edNumber) {
        if (custID().trimmed().isEmpty())
            throw EZarnException(6360, {isCustomer() ? 27 : 28});
        DocPickSetup setup;
        setup.sql = QStringLiteral("SELECT TYPE, NUMBER, SALESMAN, SHIPTO1, SUBTOTAL + FEDTAX AS TOTAL FROM OE "
                                   "WHERE POSTED IS NOT TRUE AND TRIM(TYPE) IN ('O', 'I') AND TRIM(ID) = :CUST");
        setup.params.insert(QStringLiteral("CUST"), custID().trimmed());
        setup.title = QStringLiteral("Order Entry Document");
        // The result comes back in the order of these key fields, so key 0 below is the number and
        // key 1 the type.
        setup.keyFields = QStringLiteral("NUMBER;TYPE");
        setup.columnTitles = ResStrings({3147, 3021, 3082, 3083, 3023});
        setup.findFields = {QStringLiteral("NUMBER"), QStringLiteral("SALESMAN")};
        setup.findCaptions = ResStrings({3021, 3082});
        QVariant result;
        if (!RunDocPick(form_.MainCon(), setup, result))
            return;
        const QVariantList key = result.toList();
        // The flag and the type go in before the number, because writing NUMBER runs
        // validateNumber, which reads both to look up exactly the document chosen.
        picked_ = true;
        w[QStringLiteral("DT")].setAsString(key.value(1).toString());
        setWorking(QStringLiteral("NUMBER"), key.value(0).toString());
        picked_ = false;
    } else if (target == edStartDt || target == edEndDt) {
        const QDate d = PickCalendar2(target->text());
        if (target == edStartDt)
            setWorking(QStringLiteral("STARTDT"), d);
        else
            setWorking(QStringLiteral("ENDDT"), d);
    }
}

// Creates a customer or prospect through the registered hook and then enters it here. An empty ID
// from the hook means that nothing was created, and the working row stays as it is.
void TfrmBooking::bbnNewClick()
{
    const int word = isCustomer() ? 27 : 28;
    if (!NewBookingContactRegistered())
        throw EZarnException(6006, {word});
    if (!ui::confirm(5040, FormatZarnMessage(5040, QList<int>{word}, QVariantList{})))
        return;
    const QString id = newBookingContact()(form_.MainCon(), isCustomer(), this);
    if (id.isEmpty())
        return;
    // The form keeps its own tables open, so the one concerned is refreshed to include the new
    // record before its ID is used.
    if (isCustomer())
        form_.tblCust().refresh();
    else
        form_.tblProspect().refresh();
    setWorking(QStringLiteral("ID"), id);
}

// Compares the contractor's load on the begin date with the units a day allows. With 60 units a
// day, a load of 45 is reported as "75.00" per cent and a load of 90 as "150.00" with a warning. A
// load of exactly 60 is still only information.
void TfrmBooking::bbnWorkloadClick()
{
    TVendorWorkLoad load(form_.ContractorID(), form_.MainCon());
    load.Load((*mtblUser_)[QStringLiteral("STARTDT")].asDate());
    // Without a daily capacity there is no percentage to give, and the division below would be by
    // zero.
    if (load.UnitPerDay == 0) {
        ui::showMessage(ui::MessageKind::Info, 18014, LoadZarnResString(18014));
        return;
    }
    const double total = load.LoadTotal.toDouble();
    const QString percent = QString::number(total / load.UnitPerDay * 100, 'f', 2);
    TdmSys *sys = dmSys();
    const QString format = sys ? sys->GetQtyDisplayFormat() : QString();
    const QVariantList values{db::formatValue(db::FieldType::Double, total, format),
                              db::formatValue(db::FieldType::Double, double(load.UnitPerDay), format), percent};
    if (total > load.UnitPerDay)
        ui::showMessage(ui::MessageKind::Warning, 18015, FormatZarnMessage(18015, values));
    else
        ui::showMessage(ui::MessageKind::Info, 18016, FormatZarnMessage(18016, values));
}

void TfrmBooking::bbnMergeClick()
{
    if (custID().trimmed().isEmpty() || !MeasurerMergeRegistered())
        return;
    // Hands over the texts as they stand in the memos, saved or not. The last argument is true for
    // a prospect.
    measurerMerge()(custID(), number(), docType(), textLines(memTodo->toPlainText()), textLines(memNotes->toPlainText()),
                    !isCustomer());
}

void TfrmBooking::bbnActivityClick()
{
    if (bookingID_.isEmpty())
        throw EZarnException(6006, {337});
    TfrmBookingAct act(bookingID_, form_.MainCon(), this);
    ui::prompter().runModal(act);
}

// Watches the four pick boxes, the work memo and the grid. Apart from Space on the grid, events
// are noted and passed on, so the widgets keep their normal behaviour.
bool TfrmBooking::eventFilter(QObject *watched, QEvent *event)
{
    const bool pickBox = watched == edCustID || watched == edNumber || watched == edStartDt || watched == edEndDt;
    if (pickBox && event->type() == QEvent::FocusIn) {
        pickTarget_ = static_cast<QLineEdit *>(watched);
        bbnPick->setEnabled(mode_ == BookingMode::Add || mode_ == BookingMode::Edit);
    } else if (pickBox && event->type() == QEvent::MouseButtonDblClick) {
        pickTarget_ = static_cast<QLineEdit *>(watched);
        ui::runGuarded([this] { bbnPickClick(); });
    } else if (watched == memTodo && event->type() == QEvent::FocusIn) {
        memTodoEnter();
    } else if (watched == memTodo && event->type() == QEvent::FocusOut) {
        memTodoExit();
    } else if (watched == dbgOEDet && event->type() == QEvent::KeyPress &&
               static_cast<QKeyEvent *>(event)->key() == Qt::Key_Space) {
        toggleLine(dbgOEDet->currentRow());
        // Reported as handled, so the table does not also act on the key with its own selection.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// Returns true only when the dialog was accepted; after a cancel the caller's summary is left
// untouched. An accepted delete returns true with an empty summary. The dialog lives on the stack,
// so its working table is gone by the time this returns.
bool ShowBookingDialog(BookingMode mode, int start, int finish, const QDate &begDate, const QDate &endDate,
                       const QString &custID, const QString &ownID, const QString &workToDo, const QString &docNumber,
                       QString &summary, bool customerSelectable, bool isCustomer, TfrmEditVendDat &form)
{
    TfrmBooking dlg(mode, start, finish, begDate, endDate, custID, ownID, workToDo, docNumber, customerSelectable,
                    isCustomer, form, ui::dialogOwner());
    if (ui::prompter().runModal(dlg) != QDialog::Accepted)
        return false;
    summary = dlg.Summary();
    return true;
}

} // namespace zarn::scheduling

// The two return windows: the GST return with its live totals, and the
// activity statement. Both print one row of a temporary table through the
// layout engine and write nothing else.
#include "zarn/gl/GSTReturn.h"

#include "zarn/base/KvoUtil.h"
#include "zarn/base/Print.h"
#include "zarn/base/SmallDialogs.h"
#include "zarn/base/TblSys.h"
#include "zarn/common/Messages.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/DataSet.h"
#include "zarn/db/Query.h"
#include "zarn/db/Table.h"
#include "zarn/gl/GLText.h"
#include "zarn/layout/LayoutRun.h"
#include "zarn/ui/Prompt.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace zarn::gl {

using db::Money;

namespace {

constexpr int kNoRecords = 6002;
constexpr int kNoPrinter = 6547;
constexpr int kBadAmount = 6087;
constexpr int kBadDate = 6023;

QLineEdit *edit(QWidget *parent, const char *name, int maxLength = 0)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(rs(name));
    // A length of 0 keeps the default limit of QLineEdit.
    if (maxLength > 0)
        e->setMaxLength(maxLength);
    return e;
}

QLabel *value(QWidget *parent, const char *name, bool bold = false)
{
    auto *l = new QLabel(parent);
    l->setObjectName(rs(name));
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    l->setMinimumWidth(90);
    if (bold) {
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
    }
    return l;
}

QGroupBox *group(QWidget *parent, const QString &caption)
{
    return new QGroupBox(caption, parent);
}

// Keys that a period or date edit takes: backspace, ".", "/" and digits.
bool dateKey(const QString &t)
{
    // This screens typing, not pasted text, so the exit check still has to parse the whole field.
    return t.isEmpty() || t == QLatin1String(".") || t == QLatin1String("/") || (t.size() == 1 && t[0].isDigit());
}

// Keys of a money edit: backspace, "-", "." and digits.
bool moneyKey(const QString &t)
{
    // The signs are accepted at any position, so "1-2" can be typed; Money::parse decides when the
    // field is left.
    return t.isEmpty() || t == QLatin1String("-") || t == QLatin1String(".") || (t.size() == 1 && t[0].isDigit());
}

QString firstOfNextMonth()
{
    const QDate today = QDate::currentDate();
    // The day is set to 1 before the month is added, so a long month cannot clip the result: 31
    // January gives 1 February, and any day in December gives 1 January of the next year.
    return db::formatValue(db::FieldType::Date, QDate(today.year(), today.month(), 1).addMonths(1), {});
}

// The one-row table handed to a layout: made on first use under the next
// temporary name and emptied before each print.
QString makeReturnTable(TdmSys &sys, const db::ConnectionPtr &con, const QStringList &columns)
{
    // The caller keeps the returned name and drops the table in its destructor. If the CREATE
    // throws, the caller's name stays empty and the next OK starts again with a new name.
    const QString name = sys.NextTempTableName();
    con->execute(QStringLiteral("CREATE TABLE %1 (%2)").arg(name, columns.join(QStringLiteral(", "))));
    return name;
}

void insertReturnRow(const db::ConnectionPtr &con, const QString &table, const QVariantMap &values)
{
    // Emptying first means that a second print through the same table still finds one row.
    con->execute(QStringLiteral("DELETE FROM %1").arg(table));
    QStringList cols, marks;
    db::Params p;
    int i = 0;
    for (auto it = values.begin(); it != values.end(); ++it, ++i) {
        // Brackets are needed because columns have names such as 1A or 3. Names go into the SQL
        // text and come from fixed lists in the code; what the user typed travels as parameters.
        cols << QStringLiteral("[%1]").arg(it.key());
        // Column, mark and parameter share the counter i, so the first key gets :V0 and V0. That
        // pairing ties each value to its column.
        marks << QStringLiteral(":V%1").arg(i);
        p.insert(QStringLiteral("V%1").arg(i), it.value());
    }
    con->execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, cols.join(QStringLiteral(", ")),
                                                                       marks.join(QStringLiteral(", "))),
                 p);
}

QVariant money(Money m) { return QVariant::fromValue(m); }

} // namespace

// ---- the shared part --------------------------------------------------------------

TfrmReturnBase::TfrmReturnBase(TdmSys &sys, QWidget *parent)
    : QDialog(parent ? parent : ui::dialogOwner()), sys_(sys), con_(sys.MainCon())
{
    const TPeriodControls c = MakePeriodControls(this);
    cmbPeriod = c.cmbPeriod;
    edFrom = c.edFrom;
    bbnOK = c.bbnOK;
    bbnCancel = c.bbnCancel;
    bbnPick = c.bbnPick;
    bbnHelp = c.bbnHelp;
    // Cancel, pick and the period list are wired here. OK is left to each window, since their
    // print steps and closing rules differ.
    connect(bbnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(bbnPick, &QPushButton::clicked, this, [this] { bbnPickClick(); });
    connect(cmbPeriod, &QComboBox::currentIndexChanged, this, [this] { cmbPeriodChange(); });
    // edFrom gets the filter here; the other checked edits get it through AddDateEdit and
    // AddMoneyEdit. An edit without the filter is not recorded in lastEdit_.
    edFrom->installEventFilter(this);
}

TfrmReturnBase::~TfrmReturnBase() = default;

QWidget *TfrmReturnBase::ButtonColumn()
{
    auto *panel = new QWidget(this);
    auto *v = new QVBoxLayout(panel);
    v->setContentsMargins(0, 0, 0, 0);
    for (QPushButton *b : {bbnOK, bbnCancel, bbnPick, bbnHelp})
        v->addWidget(b);
    v->addStretch();
    return panel;
}

// Starts with the latest period that has tax entries and a count of one, so the end equals the
// start. With no entries it throws, and as the constructors call it, the window then does not
// open.
void TfrmReturnBase::StartPeriodChoice()
{
    const QString last = LastTaxSummaryPeriod(con_);
    if (last.trimmed().isEmpty())
        throw EZarnException(kNoRecords);
    // Without the blocker a change of index would run cmbPeriodChange while edFrom still holds its
    // earlier text.
    const QSignalBlocker block(cmbPeriod);
    cmbPeriod->setCurrentIndex(0);
    edFrom->setText(last);
    endPeriod_ = last;
}

QString TfrmReturnBase::StartPeriod() const
{
    return edFrom->text().trimmed();
}

int TfrmReturnBase::Periods() const
{
    return cmbPeriod->currentIndex() + 1;
}

void TfrmReturnBase::PeriodChanged()
{
    // endPeriod_ is derived from the start and the count, and the sums use it as the upper limit,
    // so this must run whenever either of them changes.
    endPeriod_ = CalcEndPeriod(StartPeriod(), Periods());
}

void TfrmReturnBase::cmbPeriodChange()
{
    // With a blank start there is nothing to count from, so the previous end period is kept until
    // edFrom passes its check.
    if (!StartPeriod().isEmpty())
        PeriodChanged();
}

bool TfrmReturnBase::edFromExit()
{
    // A refused start leaves endPeriod_ as it was, and the focus goes back to edFrom.
    if (!StartPeriodEditPasses(con_, edFrom))
        return false;
    PeriodChanged();
    return true;
}

// Clicking the button can take the focus from the edit, so the target is lastEdit_, not the
// focused widget. Setting the text checks nothing by itself; at the latest CheckFocused does so on
// OK, through the same lastEdit_.
void TfrmReturnBase::bbnPickClick()
{
    if (lastEdit_ == edFrom) {
        QString picked;
        // An empty result, as after a cancelled pick, leaves the edit unchanged.
        if (ui::runGuarded([&] { picked = PickTaxPeriod(con_); }) && !picked.isEmpty())
            edFrom->setText(picked.trimmed());
    } else if (lastEdit_ && dateEdits_.contains(lastEdit_)) {
        const QString picked = PickCalendar1(lastEdit_->text());
        if (!picked.isEmpty())
            lastEdit_->setText(picked);
    }
}

void TfrmReturnBase::AddDateEdit(QLineEdit *e)
{
    // Membership of this list gives the edit the date keys, the calendar pick and the date check
    // on exit.
    dateEdits_ << e;
    e->installEventFilter(this);
}

void TfrmReturnBase::AddMoneyEdit(QLineEdit *e, std::function<void(Money)> after)
{
    // The callback receives the parsed amount after a successful exit check. An edit added without
    // one is checked, and its text is read later.
    moneyEdits_.insert(e, std::move(after));
    e->installEventFilter(this);
}

bool TfrmReturnBase::dateExit(QLineEdit *e)
{
    // Returns false with the whole text selected and the focus back in the edit, so the next key
    // replaces it. The message names the expected date format.
    if (!db::readShortDate(e->text())) {
        ui::showError(EZarnException(kBadDate, {}, {db::shortDateFormat().toUpper()}));
        e->selectAll();
        e->setFocus();
        return false;
    }
    return true;
}

bool TfrmReturnBase::moneyExit(QLineEdit *e, const std::function<void(Money)> &after)
{
    const QString t = e->text().trimmed();
    // A blank edit passes as a default Money, so clearing an adjustment takes it out of the
    // totals. A refused text returns before the callback, which leaves the last good amount in
    // place.
    Money m;
    if (!t.isEmpty()) {
        const auto parsed = Money::parse(t);
        if (!parsed) {
            ui::showError(EZarnException(kBadAmount));
            e->selectAll();
            e->setFocus();
            return false;
        }
        m = *parsed;
    }
    if (after)
        after(m);
    return true;
}

// Checks the edit being worked in before OK goes on. It looks at one edit, as the others had their
// check when they lost the focus.
bool TfrmReturnBase::CheckFocused()
{
    QWidget *w = QApplication::focusWidget();
    auto *e = qobject_cast<QLineEdit *>(w);
    if (!e)
        e = lastEdit_;
    if (!e)
        return true;
    // The error message and the return of the focus can raise further FocusOut events; the flag
    // keeps the event filter from checking the same edit again.
    checking_ = true;
    bool ok = true;
    if (e == edFrom)
        ok = edFromExit();
    else if (dateEdits_.contains(e))
        ok = dateExit(e);
    else if (moneyEdits_.contains(e))
        ok = moneyExit(e, moneyEdits_.value(e));
    checking_ = false;
    return ok;
}

// Tracks the edit in use, checks it when it is left and filters its keys. Apart from a refused
// key, every event goes on to the base class, so the normal behaviour of the edit is kept.
bool TfrmReturnBase::eventFilter(QObject *watched, QEvent *event)
{
    auto *e = qobject_cast<QLineEdit *>(watched);
    if (!e)
        return QDialog::eventFilter(watched, event);
    const bool pickable = e == edFrom || dateEdits_.contains(e);
    switch (event->type()) {
    case QEvent::FocusIn:
        // lastEdit_ outlives the focus on purpose: bbnPickClick and CheckFocused use it after the
        // focus has moved to a button.
        lastEdit_ = e;
        bbnPick->setEnabled(pickable);
        break;
    case QEvent::FocusOut:
        // Going to the pick button must not check a text that is about to be replaced, and going
        // to Cancel must not trap the user in a bad field. Qt has already set the new focus widget
        // when this event arrives.
        if (!checking_ && QApplication::focusWidget() != bbnPick && QApplication::focusWidget() != bbnCancel) {
            // If the check below refuses the text, the focus returns to the edit and FocusIn
            // enables the button again.
            bbnPick->setEnabled(false);
            checking_ = true;
            if (e == edFrom)
                edFromExit();
            else if (dateEdits_.contains(e))
                dateExit(e);
            else if (moneyEdits_.contains(e))
                moneyExit(e, moneyEdits_.value(e));
            checking_ = false;
        }
        break;
    case QEvent::MouseButtonDblClick:
        if (pickable) {
            lastEdit_ = e;
            bbnPickClick();
        }
        break;
    case QEvent::KeyPress: {
        const QString t = static_cast<QKeyEvent *>(event)->text();
        const bool ctrl = static_cast<QKeyEvent *>(event)->modifiers() & Qt::ControlModifier;
        // Ctrl combinations pass, so copy and paste work, and so do keys without printable text,
        // such as Backspace and the arrows.
        if (!ctrl && !t.isEmpty() && t[0].isPrint()) {
            // An edit that is neither a period, a date nor a money field takes every key; T2 and
            // T3 of the activity statement are such edits.
            const bool allowed = pickable ? dateKey(t) : moneyEdits_.contains(e) ? moneyKey(t) : true;
            if (!allowed)
                return true;
        }
        break;
    }
    default:
        break;
    }
    return QDialog::eventFilter(watched, event);
}

// ---- the GST return ------------------------------------------------------------------

TfrmGSTReturn::TfrmGSTReturn(TdmSys &sys, QWidget *parent) : TfrmReturnBase(sys, parent)
{
    setObjectName(rs("frmGSTReturn"));
    setWindowTitle(rs("GST Return"));
    auto *left = new QVBoxLayout;

    auto *gbPeriods = group(this, rs("Number of Periods Covered by Return"));
    (new QVBoxLayout(gbPeriods))->addWidget(cmbPeriod);
    auto *gbFrom = group(this, rs("From"));
    (new QVBoxLayout(gbFrom))->addWidget(edFrom);
    auto *gbDue = group(this, rs("Due Date"));
    edDue = edit(gbDue, "edDue");
    (new QVBoxLayout(gbDue))->addWidget(edDue);
    auto *top = new QHBoxLayout;
    top->addWidget(gbPeriods);
    top->addWidget(gbFrom);
    top->addWidget(gbDue);
    left->addLayout(top);

    const QString note = rs("(Only needed if different from the system)");
    auto *gbAddr = group(this, rs("Postal Address"));
    auto *addr = new QVBoxLayout(gbAddr);
    addr->addWidget(new QLabel(note, gbAddr));
    edAddress1 = edit(gbAddr, "edAddress1", 45);
    edAddress2 = edit(gbAddr, "edAddress2", 45);
    addr->addWidget(edAddress1);
    addr->addWidget(edAddress2);
    auto *gbPhone = group(this, rs("Day Time Phone Number"));
    auto *phone = new QVBoxLayout(gbPhone);
    phone->addWidget(new QLabel(note, gbPhone));
    edPhone = edit(gbPhone, "edPhone", 25);
    phone->addWidget(edPhone);
    auto *mid = new QHBoxLayout;
    mid->addWidget(gbAddr, 2);
    mid->addWidget(gbPhone, 1);
    left->addLayout(mid);

    auto *gbPay = group(this, rs("Pay Electronically"));
    gbPay->setObjectName(rs("rgPayElectronically"));
    auto *pay = new QHBoxLayout(gbPay);
    rgPayElectronically = new QButtonGroup(this);
    auto *yes = new QRadioButton(rs("Yes"), gbPay);
    yes->setObjectName(rs("rbPayYes"));
    auto *no = new QRadioButton(rs("No"), gbPay);
    no->setObjectName(rs("rbPayNo"));
    // The ids carry meaning: FillReturnData writes ISEPAY as true when the checked id is 0.
    rgPayElectronically->addButton(yes, 0);
    rgPayElectronically->addButton(no, 1);
    no->setChecked(true);
    pay->addWidget(yes);
    pay->addWidget(no);
    auto *gbAdj = group(this, rs("Adjustments"));
    auto *adj = new QGridLayout(gbAdj);
    edBox9 = edit(gbAdj, "edBox9");
    edBox13 = edit(gbAdj, "edBox13");
    adj->addWidget(new QLabel(rs("Box 9 :"), gbAdj), 0, 0);
    adj->addWidget(edBox9, 0, 1);
    adj->addWidget(new QLabel(rs("Box 13 :"), gbAdj), 0, 2);
    adj->addWidget(edBox13, 0, 3);
    auto *row3 = new QHBoxLayout;
    row3->addWidget(gbPay);
    row3->addWidget(gbAdj, 1);
    left->addLayout(row3);

    gbTotals = group(this, rs("Totals"));
    gbTotals->setObjectName(rs("gbTotals"));
    auto *t = new QGridLayout(gbTotals);
    lbCredit = value(gbTotals, "lbCredit");
    lbDebit = value(gbTotals, "lbDebit");
    lbZero = value(gbTotals, "lbZero");
    lbCreditSub = value(gbTotals, "lbCreditSub");
    lbDebitSub = value(gbTotals, "lbDebitSub");
    lbCRby9 = value(gbTotals, "lbCRby9");
    lbDRby9 = value(gbTotals, "lbDRby9");
    lbCreditAdjust = value(gbTotals, "lbCreditAdjust");
    lbDebitAdjust = value(gbTotals, "lbDebitAdjust");
    lbCreditGST = value(gbTotals, "lbCreditGST", true);
    lbDebitGST = value(gbTotals, "lbDebitGST", true);
    // These two captions get their text in ShowTotals, because it depends on the fraction in
    // force.
    lbCreditBy9Caption = new QLabel(gbTotals);
    lbCreditBy9Caption->setObjectName(rs("lbCreditBy9Caption"));
    lbDebitBy9Caption = new QLabel(gbTotals);
    lbDebitBy9Caption->setObjectName(rs("lbDebitBy9Caption"));
    const auto caption = [&](const char *text, int r, int c, bool bold = false) {
        auto *l = new QLabel(rs(text), gbTotals);
        if (bold) {
            QFont f = l->font();
            f.setBold(true);
            l->setFont(f);
        }
        t->addWidget(l, r, c);
    };
    // Columns 0 and 1 hold the sales side, boxes 5 to 10, and columns 2 and 3 the purchase side,
    // boxes 11 to 14. The purchase side has no zero-rated line, so its row 1 stays empty.
    caption("From GL :", 0, 0);
    t->addWidget(lbCredit, 0, 1);
    caption("From GL :", 0, 2);
    t->addWidget(lbDebit, 0, 3);
    caption("Zero Rated :", 1, 0);
    t->addWidget(lbZero, 1, 1);
    caption("Sub Total :", 2, 0);
    t->addWidget(lbCreditSub, 2, 1);
    caption("Sub Total :", 2, 2);
    t->addWidget(lbDebitSub, 2, 3);
    t->addWidget(lbCreditBy9Caption, 3, 0);
    t->addWidget(lbCRby9, 3, 1);
    t->addWidget(lbDebitBy9Caption, 3, 2);
    t->addWidget(lbDRby9, 3, 3);
    caption("Adjustments :", 4, 0);
    t->addWidget(lbCreditAdjust, 4, 1);
    caption("Adjustments :", 4, 2);
    t->addWidget(lbDebitAdjust, 4, 3);
    caption("GST :", 5, 0, true);
    t->addWidget(lbCreditGST, 5, 1);
    caption("GST :", 5, 2, true);
    t->addWidget(lbDebitGST, 5, 3);
    left->addWidget(gbTotals);

    auto *main = new QHBoxLayout(this);
    main->addLayout(left, 1);
    main->addWidget(ButtonColumn());

    AddDateEdit(edDue);
    // An adjustment changes neither period nor sums, so the totals are formed again from sums_
    // without a new query.
    AddMoneyEdit(edBox9, [this](Money m) {
        box9Adjust_ = m;
        ShowTotals();
    });
    AddMoneyEdit(edBox13, [this](Money m) {
        box13Adjust_ = m;
        ShowTotals();
    });
    connect(bbnOK, &QPushButton::clicked, this, [this] { bbnOKClick(); });

    // The fraction must be set before PeriodChanged, which ends in ShowTotals and uses it. It is
    // read once, so a rate changed while the window is open does not show.
    fraction_ = StandardFraction(con_);
    StartPeriodChoice();
    edDue->setText(firstOfNextMonth());
    // Within the constructor this calls the version of this class, so the window opens with its
    // sums loaded and its totals filled.
    PeriodChanged();
    CenterFormOnScreen(this);
}

TfrmGSTReturn::~TfrmGSTReturn()
{
    // The table exists just when an OK got as far as making it. Errors are ignored because an
    // exception must not leave a destructor.
    if (!returnData_.isEmpty())
        con_->executeIgnoringError(QStringLiteral("DROP TABLE %1").arg(returnData_));
}

void TfrmGSTReturn::PeriodChanged()
{
    // The base part comes first because it sets endPeriod_, which the summing reads.
    TfrmReturnBase::PeriodChanged();
    SumTaxSummary();
}

void TfrmGSTReturn::SumTaxSummary()
{
    // The sums are cleared first, so a failed query shows zero sums and not the figures of the
    // earlier period under the new one.
    sums_ = {};
    ui::runGuarded([&] { sums_ = SumNZTaxSummary(con_, StartPeriod(), endPeriod_); });
    ShowTotals();
}

// Forms all boxes anew from the sums, the two adjustments and the fraction, so it can be called
// after a change to any of them. boxes_ is kept because FillReturnData prints from it, which makes
// paper and window agree.
void TfrmGSTReturn::ShowTotals()
{
    boxes_ = ComputeNZBoxes(sums_, box9Adjust_, box13Adjust_, fraction_);
    const QString f = sys_.GetPriceDisplayFormat();
    const auto text = [&](Money m) { return db::formatValue(db::FieldType::Money, money(m), f); };
    lbCredit->setText(text(boxes_.box5));
    lbZero->setText(text(boxes_.box6));
    lbCreditSub->setText(text(boxes_.box7));
    lbCRby9->setText(text(boxes_.box8));
    lbCreditAdjust->setText(text(boxes_.box9));
    lbCreditGST->setText(text(boxes_.box10));
    lbDebit->setText(text(boxes_.box11));
    // Box 11 appears twice: nothing is taken off on the purchase side, so its subtotal equals the
    // figure from the ledger.
    lbDebitSub->setText(text(boxes_.box11));
    lbDRby9->setText(text(boxes_.box12));
    lbDebitAdjust->setText(text(boxes_.box13));
    lbDebitGST->setText(text(boxes_.box14));
    lbCreditBy9Caption->setText(fraction_.Label());
    lbDebitBy9Caption->setText(fraction_.Label());
    gbTotals->setTitle(boxes_.Caption(f));
}

void TfrmGSTReturn::FillReturnData()
{
    // The table is made once for each window and used again if rows are written later.
    if (returnData_.isEmpty()) {
        QStringList cols{rs("[PERIOD] Char(20)"), rs("[FROMDATE] Date"), rs("[DUEDATE] Date"), rs("[ADDR1] Char(70)"),
                         rs("[ADDR2] Char(70)"), rs("[PHONE] Char(30)")};
        for (int b = 5; b <= 15; ++b)
            cols << QStringLiteral("[BOX%1] Money").arg(b);
        cols << rs("[ISREFUND] Logical") << rs("[ISEPAY] Logical");
        returnData_ = makeReturnTable(sys_, con_, cols);
    }
    const QDate from =
        con_->scalar(rs("SELECT [START] FROM PERIODS WHERE PERIOD = :P"), {{rs("P"), StartPeriod()}}).toDate();
    // The date is parsed again here because CheckFocused looks at a single field. A bad one throws
    // before the row is written.
    const auto due = db::readShortDate(edDue->text());
    if (!due)
        throw EZarnException(kBadDate, {}, {db::shortDateFormat().toUpper()});
    // Box b sits at index b - 5, so box 5 is first and box 15 is last; the loop below depends on
    // this order.
    const Money boxes[] = {boxes_.box5,  boxes_.box6,  boxes_.box7,  boxes_.box8,  boxes_.box9, boxes_.box10,
                           boxes_.box11, boxes_.box12, boxes_.box13, boxes_.box14, boxes_.box15};
    // PERIOD holds the wording of the list, such as "2 Periods", not a period number. The start is
    // printed as the date in FROMDATE.
    QVariantMap row{{rs("PERIOD"), cmbPeriod->currentText()},
                    {rs("FROMDATE"), from},
                    {rs("DUEDATE"), *due},
                    {rs("ADDR1"), edAddress1->text()},
                    {rs("ADDR2"), edAddress2->text()},
                    {rs("PHONE"), edPhone->text()},
                    {rs("ISREFUND"), boxes_.refund()},
                    {rs("ISEPAY"), rgPayElectronically->checkedId() == 0}};
    for (int b = 5; b <= 15; ++b)
        row.insert(QStringLiteral("BOX%1").arg(b), money(boxes[b - 5]));
    insertReturnRow(con_, returnData_, row);
}

bool TfrmGSTReturn::bbnOKClick()
{
    // Without a printer the window stays open, and nothing is checked or written.
    if (!PrinterInstalled()) {
        ui::showMessage(ui::MessageKind::Error, kNoPrinter, LoadZarnResString(kNoPrinter));
        return false;
    }
    // The field being left is checked first; a refusal prints nothing.
    if (CheckFocused())
        ui::runGuarded([&] {
            // The row must be written before the table is opened, and the table must stay open
            // while the layout runs, so all steps share this scope.
            FillReturnData();
            EnsureGSTReturnLayouts();
            db::Table data(con_, returnData_);
            data.open();
            // The keys are the columns of the temporary table and the values are the names the
            // layout knows them by. Renaming one side alone breaks the link.
            layout::TAliasMap aliases{{rs("PERIOD"), rs("ReturnPeriod")}, {rs("FROMDATE"), rs("FromDate")},
                                      {rs("DUEDATE"), rs("DueDate")},     {rs("ADDR1"), rs("PostalAddr1")},
                                      {rs("ADDR2"), rs("PostalAddr2")},   {rs("PHONE"), rs("DayTimePhone")},
                                      {rs("ISREFUND"), rs("ForRefund")},  {rs("ISEPAY"), rs("ElectronicPayment")}};
            for (int b = 5; b <= 15; ++b)
                aliases.insert(QStringLiteral("BOX%1").arg(b), QStringLiteral("Box%1").arg(b));
            layout::TLayoutRun run(&sys_);
            run.SetConnection(rs("rvGLGSTReturn"), data, aliases);
            // The NZ layout is preferred when it exists; otherwise the general one is used.
            if (run.HasReport(rs("GL_GSTReturn_NZ")))
                run.Execute(rs("GL_GSTReturn_NZ"));
            else if (run.HasReport(rs("GL_GSTReturn")))
                run.Execute(rs("GL_GSTReturn"));
        });
    // The window closes after OK whatever the print did, as its button says.
    accept();
    return true;
}

// ---- the activity statement -------------------------------------------------------------

namespace {

// The AU table's columns: the boxes in the order the layout reads them.
const QStringList &auMoneyFields()
{
    // This one list drives the columns, the row values and the aliases, so a box added here
    // reaches all three. T4 and F4 are text codes and are added separately.
    static const QStringList f = [] {
        QStringList l{rs("1A"), rs("1B"), rs("1C"), rs("1D"), rs("1E"), rs("1F"), rs("1G"), rs("2A"), rs("2B"),
                      rs("3"),  rs("4"),  rs("5A"), rs("5B"), rs("6A"), rs("6B"), rs("7"),  rs("8A"), rs("8B"),
                      rs("9")};
        for (int g = 1; g <= 20; ++g)
            l << QStringLiteral("G%1").arg(g);
        l << rs("W1") << rs("W2") << rs("W3") << rs("W4") << rs("T1") << rs("T2") << rs("T3") << rs("F1") << rs("F2")
          << rs("F3");
        return l;
    }();
    return f;
}

// Boxes no source feeds stay empty in the row.
bool neverFed(const QString &f)
{
    // An empty value and a 0 differ in the row. The calculation still reads these boxes in its
    // sums, where they count as zero.
    return f == QLatin1String("G2") || f == QLatin1String("G14") || f == QLatin1String("G15") ||
           f == QLatin1String("7");
}

} // namespace

TfrmGSTReturnAU::TfrmGSTReturnAU(TdmSys &sys, QWidget *parent) : TfrmReturnBase(sys, parent)
{
    setObjectName(rs("frmGSTReturnAU"));
    setWindowTitle(rs("GST Return"));
    // The check stands in the constructor, so without a printer the window does not open at all;
    // the GST return checks on OK instead.
    if (!PrinterInstalled())
        throw EZarnException(kNoPrinter);
    auto *left = new QVBoxLayout;

    auto *gbPeriods = group(this, rs("Number of Periods Covered by Return"));
    (new QVBoxLayout(gbPeriods))->addWidget(cmbPeriod);
    auto *gbFrom = group(this, rs("From"));
    (new QVBoxLayout(gbFrom))->addWidget(edFrom);
    auto *top = new QHBoxLayout;
    top->addWidget(gbPeriods);
    top->addWidget(gbFrom);
    left->addLayout(top);

    auto *gbDue = group(this, rs("Due Dates"));
    auto *due = new QGridLayout(gbDue);
    edStatementDue = edit(gbDue, "edStatementDue");
    edPaymentDue = edit(gbDue, "edPaymentDue");
    for (QLineEdit *e : {edStatementDue, edPaymentDue})
        e->setMinimumWidth(e->fontMetrics().horizontalAdvance(QStringLiteral("00/00/00000")));
    due->addWidget(new QLabel(rs("Statement :"), gbDue), 0, 0);
    due->addWidget(edStatementDue, 0, 1);
    due->addWidget(new QLabel(rs("Payment :"), gbDue), 0, 2);
    due->addWidget(edPaymentDue, 0, 3);
    auto *gbDoc = group(this, rs("Document ID Number"));
    edDocumentID = edit(gbDoc, "edDocumentID", 50);
    (new QVBoxLayout(gbDoc))->addWidget(edDocumentID);
    auto *mid = new QHBoxLayout;
    mid->addWidget(gbDue, 2);
    mid->addWidget(gbDoc, 1);
    left->addLayout(mid);

    // The edit is handed back through the reference e, which sets the member that is passed in.
    // The label takes column c and the edit column c + 1.
    const auto boxRow = [](QGridLayout *g, QWidget *parent, int r, int c, const char *label, QLineEdit *&e,
                           const char *name) {
        e = edit(parent, name);
        g->addWidget(new QLabel(rs(label), parent), r, c);
        g->addWidget(e, r, c + 1);
    };
    auto *gbAdj = group(this, rs("Adjustments"));
    auto *adj = new QGridLayout(gbAdj);
    boxRow(adj, gbAdj, 0, 0, "Box G7 :", edBoxG7, "edBoxG7");
    boxRow(adj, gbAdj, 0, 2, "Box G18 :", edBoxG18, "edBoxG18");
    left->addWidget(gbAdj);
    auto *gbWith = group(this, rs("Withholding"));
    auto *with = new QGridLayout(gbWith);
    boxRow(with, gbWith, 0, 0, "Box W1 :", edW1, "edW1");
    boxRow(with, gbWith, 0, 2, "Box W2 :", edW2, "edW2");
    boxRow(with, gbWith, 1, 0, "Box W3 :", edW3, "edW3");
    boxRow(with, gbWith, 1, 2, "Box W4 :", edW4, "edW4");
    left->addWidget(gbWith);

    // The instalment groups are kept hidden: nothing in the window shows them.
    gbPAYG = group(this, rs("PAYG Installments"));
    auto *payg = new QGridLayout(gbPAYG);
    boxRow(payg, gbPAYG, 0, 0, "Box T1 :", edT1, "edT1");
    boxRow(payg, gbPAYG, 0, 2, "Box T2 :", edT2, "edT2");
    ckbChangePAYGInstallment = new QCheckBox(rs("Change Installment"), gbPAYG);
    ckbChangePAYGInstallment->setObjectName(rs("ckbChangePAYGInstallment"));
    payg->addWidget(ckbChangePAYGInstallment, 1, 0, 1, 4);
    boxRow(payg, gbPAYG, 2, 0, "Box T3 :", edT3, "edT3");
    cmbT4 = new QComboBox(gbPAYG);
    cmbT4->setObjectName(rs("cmbT4"));
    cmbT4->addItems(PAYGReasons());
    // Adding items selects the first one, so the selection is cleared afterwards. Otherwise
    // OKEnabled and Computed would take the first reason as chosen.
    cmbT4->setCurrentIndex(-1);
    payg->addWidget(new QLabel(rs("Box T4 :"), gbPAYG), 3, 0);
    payg->addWidget(cmbT4, 3, 1, 1, 3);
    boxRow(payg, gbPAYG, 4, 0, "Box 5B :", ed5B, "ed5B");
    gbPAYG->setVisible(false);
    left->addWidget(gbPAYG);

    gbFringe = group(this, rs("Fringle Benefits"));
    auto *fringe = new QGridLayout(gbFringe);
    boxRow(fringe, gbFringe, 0, 0, "Box F1 :", edF1, "edF1");
    ckbChangeFringleBenefits = new QCheckBox(rs("Change Installment"), gbFringe);
    ckbChangeFringleBenefits->setObjectName(rs("ckbChangeFringleBenefits"));
    fringe->addWidget(ckbChangeFringleBenefits, 1, 0, 1, 4);
    boxRow(fringe, gbFringe, 2, 0, "Box F2 :", edF2, "edF2");
    boxRow(fringe, gbFringe, 2, 2, "Box F3 :", edF3, "edF3");
    cmbF4 = new QComboBox(gbFringe);
    cmbF4->setObjectName(rs("cmbF4"));
    cmbF4->addItems(FringeReasons());
    cmbF4->setCurrentIndex(-1);
    fringe->addWidget(new QLabel(rs("Box F4 :"), gbFringe), 3, 0);
    fringe->addWidget(cmbF4, 3, 1, 1, 3);
    boxRow(fringe, gbFringe, 4, 0, "Box 6B :", ed6B, "ed6B");
    gbFringe->setVisible(false);
    left->addWidget(gbFringe);

    const auto showExtras = [](QCheckBox *box, std::initializer_list<QWidget *> extras) {
        for (QWidget *w : extras)
            w->setVisible(box->isChecked());
    };
    // The lambda holds a copy of showExtras, as it runs after the constructor has returned and a
    // reference to the local would dangle.
    connect(ckbChangePAYGInstallment, &QCheckBox::toggled, this, [=, this] {
        showExtras(ckbChangePAYGInstallment, {edT3, cmbT4, ed5B});
        refreshOK();
    });
    connect(ckbChangeFringleBenefits, &QCheckBox::toggled, this, [=, this] {
        showExtras(ckbChangeFringleBenefits, {edF2, edF3, cmbF4, ed6B});
        refreshOK();
    });
    // No toggled signal has come yet, so the first state is set by hand: both boxes start unticked
    // and their extra fields hidden.
    showExtras(ckbChangePAYGInstallment, {edT3, cmbT4, ed5B});
    showExtras(ckbChangeFringleBenefits, {edF2, edF3, cmbF4, ed6B});

    auto *main = new QHBoxLayout(this);
    main->addLayout(left, 1);
    main->addWidget(ButtonColumn());

    AddDateEdit(edStatementDue);
    AddDateEdit(edPaymentDue);
    // G7 and G18 are kept as amounts when their edits are left. The edits in the loop below have
    // no callback; Computed reads their text.
    AddMoneyEdit(edBoxG7, [this](Money m) { g7_ = m; });
    AddMoneyEdit(edBoxG18, [this](Money m) { g18_ = m; });
    for (QLineEdit *e : {edW1, edW2, edW3, edW4, edT1, ed5B, edF1, edF2, edF3, ed6B})
        AddMoneyEdit(e);
    // T2 and T3 are percentages and belong to neither list. The filter just tracks their focus,
    // and actOKExecute runs percentExit for them.
    for (QLineEdit *e : {edT2, edT3})
        e->installEventFilter(this);
    // These are the edits OKEnabled looks at, so each change of text must bring the OK button up
    // to date.
    for (QLineEdit *e : {edT3, ed5B, edF2, edF3, ed6B})
        connect(e, &QLineEdit::textChanged, this, [this] { refreshOK(); });
    connect(cmbT4, &QComboBox::currentIndexChanged, this, [this] { refreshOK(); });
    connect(cmbF4, &QComboBox::currentIndexChanged, this, [this] { refreshOK(); });
    connect(bbnOK, &QPushButton::clicked, this, [this] { actOKExecute(); });

    // The period must be set before PeriodChanged derives the end from it. No totals are shown
    // here, so the sums are not read until OK.
    StartPeriodChoice();
    edStatementDue->setText(firstOfNextMonth());
    edPaymentDue->setText(firstOfNextMonth());
    PeriodChanged();
    refreshOK();
    CenterFormOnScreen(this);
}

TfrmGSTReturnAU::~TfrmGSTReturnAU()
{
    if (!returnData_.isEmpty())
        con_->executeIgnoringError(QStringLiteral("DROP TABLE %1").arg(returnData_));
}

// A ticked change needs all of its fields and a reason; an unticked one asks for nothing. A typed
// "0" counts as filled in.
bool TfrmGSTReturnAU::OKEnabled() const
{
    const auto blank = [](const QLineEdit *e) { return e->text().trimmed().isEmpty(); };
    if (ckbChangePAYGInstallment->isChecked() && (blank(edT3) || blank(ed5B) || cmbT4->currentIndex() < 0))
        return false;
    if (ckbChangeFringleBenefits->isChecked() &&
        (blank(edF2) || blank(edF3) || blank(ed6B) || cmbF4->currentIndex() < 0))
        return false;
    return true;
}

void TfrmGSTReturnAU::refreshOK()
{
    bbnOK->setEnabled(OKEnabled());
}

bool TfrmGSTReturnAU::percentExit(QLineEdit *e)
{
    const QString t = e->text().trimmed();
    // Blank passes, since the percentage is optional here; OKEnabled is what demands T3.
    if (t.isEmpty())
        return true;
    bool ok = false;
    const double v = t.toDouble(&ok);
    int refused = 0;
    if (!ok)
        refused = 6097;
    else if (v < 0 || v > 100)
        refused = 6048;
    if (refused == 0)
        return true;
    if (refused == 6048)
        ui::showError(EZarnException(refused, {}, {0, 100, t}));
    else
        ui::showError(EZarnException(refused));
    e->selectAll();
    e->setFocus();
    return false;
}

// Collects the entries and reads the tax summary afresh on each call. A missing rate or an
// unreadable amount comes out as an exception.
TAUReturn TfrmGSTReturnAU::Computed() const
{
    TAUEntries entries;
    entries.g7 = g7_;
    entries.g18 = g18_;
    // The names are the keys by which ComputeAUReturn looks the texts up, so they must match its
    // box names. Change fields are passed even when unticked; the two flags decide whether they
    // count.
    const std::pair<const char *, QLineEdit *> typed[] = {
        {"W1", edW1}, {"W2", edW2}, {"W3", edW3}, {"W4", edW4}, {"T1", edT1}, {"T2", edT2},
        {"T3", edT3}, {"5B", ed5B}, {"F1", edF1}, {"F2", edF2}, {"F3", edF3}, {"6B", ed6B}};
    for (const auto &[name, e] : typed)
        entries.texts.insert(rs(name), e->text());
    entries.changePAYG = ckbChangePAYGInstallment->isChecked();
    entries.changeFringe = ckbChangeFringleBenefits->isChecked();
    entries.t4Reason = cmbT4->currentIndex();
    entries.f4Reason = cmbF4->currentIndex();
    return ComputeAUReturn(con_, StartPeriod(), endPeriod_, entries);
}

void TfrmGSTReturnAU::FillReturnData()
{
    // The rates are looked up before anything is written.
    const TAUReturn r = Computed();
    if (returnData_.isEmpty()) {
        QStringList cols{rs("[A1] Char(50)"), rs("[A3] Date"), rs("[A4] Date"), rs("[A5] Date"), rs("[A6] Date")};
        for (const QString &f : auMoneyFields())
            cols << QStringLiteral("[%1] Money").arg(f);
        cols << rs("[T4] Char(2)") << rs("[F4] Char(2)");
        returnData_ = makeReturnTable(sys_, con_, cols);
    }
    // A4 is the end of the period N - 1 rows on, thirteenth periods left out.
    db::Query periods(con_, rs("SELECT PERIOD, [START], [END] FROM PERIODS WHERE PERIOD >= :S ORDER BY PERIOD"));
    periods.setParam(rs("S"), StartPeriod());
    periods.open();
    QDate a3, a4;
    int step = 0;
    for (; !periods.eof(); periods.next()) {
        if (periods[rs("PERIOD")].asString().endsWith(QLatin1String("13")))
            continue;
        if (step == 0)
            a3 = periods[rs("START")].asDate();
        // A4 moves on with each row, so if PERIODS ends before N rows are counted it keeps the end
        // of the last one found.
        a4 = periods[rs("END")].asDate();
        if (++step == Periods())
            break;
    }
    // Both due dates go through this while the row is being built, so a bad one throws before the
    // old row is deleted.
    const auto date = [](QLineEdit *e) {
        const auto d = db::readShortDate(e->text());
        if (!d)
            throw EZarnException(kBadDate, {}, {db::shortDateFormat().toUpper()});
        return *d;
    };
    QVariantMap row{{rs("A1"), edDocumentID->text()}, {rs("A3"), a3},
                    {rs("A4"), a4},                   {rs("A5"), date(edStatementDue)},
                    {rs("A6"), date(edPaymentDue)},   {rs("T4"), r.t4},
                    {rs("F4"), r.f4}};
    for (const QString &f : auMoneyFields())
        row.insert(f, neverFed(f) ? QVariant() : money(r.box(f)));
    insertReturnRow(con_, returnData_, row);
}

bool TfrmGSTReturnAU::actOKExecute()
{
    // OKEnabled is tested again here, so the rule also holds for a call that does not come from
    // the button.
    if (!OKEnabled() || !CheckFocused())
        return false;
    // CheckFocused lets T2 and T3 pass because they are in neither list, so their range is checked
    // here before the print.
    if (QApplication::focusWidget() == edT2 || QApplication::focusWidget() == edT3)
        if (!percentExit(qobject_cast<QLineEdit *>(QApplication::focusWidget())))
            return false;
    const bool done = ui::runGuarded([&] {
        FillReturnData();
        EnsureGSTReturnLayouts();
        db::Table data(con_, returnData_);
        data.open();
        layout::TAliasMap aliases{{rs("A1"), rs("BoxA1")}, {rs("A3"), rs("BoxA3")}, {rs("A4"), rs("BoxA4")},
                                  {rs("A5"), rs("BoxA5")}, {rs("A6"), rs("BoxA6")}, {rs("T4"), rs("BoxT4")},
                                  {rs("F4"), rs("BoxF4")}};
        // Each money column is known to the layout as "Box" plus its name, so G1 becomes BoxG1.
        for (const QString &f : auMoneyFields())
            aliases.insert(f, rs("Box") + f);
        layout::TLayoutRun run(&sys_);
        run.SetConnection(rs("rvGLGSTReturnAU"), data, aliases);
        if (run.HasReport(rs("GL_GSTReturn_AU")))
            run.Execute(rs("GL_GSTReturn_AU"));
    });
    // A failure (a missing rate, a bad date) leaves the window open.
    if (done)
        accept();
    return done;
}

// ---- entry routines -----------------------------------------------------------------------

namespace {

// Made on the program's system data, shown modally and freed; a window
// that refuses to open says why.
template <typename Form>
void showReturnWindow()
{
    // Without system data there is nothing to build the window on, and the call does nothing.
    TdmSys *sys = dmSys();
    if (!sys)
        return;
    std::unique_ptr<Form> form;
    // The constructors throw when there are no tax records, so the form is built inside the guard.
    // On failure the pointer is still empty and no window is run.
    if (!ui::runGuarded([&] { form = std::make_unique<Form>(*sys); }))
        return;
    ui::prompter().runModal(*form);
}

} // namespace

void ShowGSTReturn()
{
    showReturnWindow<TfrmGSTReturn>();
}

void ShowGSTReturnAU()
{
    showReturnWindow<TfrmGSTReturnAU>();
}

} // namespace zarn::gl

/*
 * Runs two dialogs over the PERIODS table: one takes a period and a date inside it, the other
 * lists the open periods to choose from. The first reads the period's row through find at each
 * check, so typed text is compared with the table as it stands then. Leaving a box runs its check
 * through the event filter, and OK runs both again before the dialog closes. lastEdit_ holds the
 * box the pick button serves, and checking_ stops a check from starting another while its message
 * moves the focus. ShowDatePeriod and PickPeriod change the caller's variables only when the user
 * accepts.
 */
#include "zarn/posting/DatePeriod.h"

#include "zarn/picklists/PickListTypes.h"

#include "zarn/common/Messages.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/DataSet.h"
#include "zarn/ui/DataControls.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTableWidget>
#include <QVBoxLayout>

namespace zarn::posting {

namespace {

// Sizes the dialog first, because the offset is taken from its rectangle. On a work area of 1920
// by 1040 at the origin, a dialog of 400 by 200 lands at 760, 420.
void centre(QDialog &d)
{
    d.adjustSize();
    if (const QScreen *screen = d.screen())
        d.move(screen->availableGeometry().center() - d.rect().center());
}

QString dateText(const QDate &date)
{
    return date.toString(db::shortDateFormat());
}

QLabel *redLabel(QWidget *parent, const char *name)
{
    auto *l = new QLabel(parent);
    l->setObjectName(QLatin1String(name));
    l->setStyleSheet(QStringLiteral("color: red;"));
    return l;
}

} // namespace

// ---- "Period / Date" ----------------------------------------------------------------

TfrmDatePeriod::TfrmDatePeriod(const QString &caption, const QString &currentPeriod, const QString &period,
                               const QDate &date, int kind, int helpContext, db::ConnectionPtr con)
    : QDialog(ui::dialogOwner()), con_(std::move(con)), currentPeriod_(currentPeriod)
{
    setObjectName(QStringLiteral("frmDatePeriod"));
    setWindowTitle(caption);
    auto *main = new QHBoxLayout(this);
    auto *left = new QVBoxLayout;
    main->addLayout(left, 1);

    auto *values = new QGroupBox(QStringLiteral("Period / Date"), this);
    auto *grid = new QGridLayout(values);
    edPeriod_ = new QLineEdit(values);
    edPeriod_->setObjectName(QStringLiteral("edPeriod"));
    edPeriod_->setMaxLength(4);
    edDate_ = new QLineEdit(values);
    edDate_->setObjectName(QStringLiteral("edDate"));
    grid->addWidget(ui::buddyLabel(QStringLiteral("Period :"), edPeriod_, values), 0, 0);
    grid->addWidget(edPeriod_, 0, 1);
    grid->addWidget(ui::buddyLabel(QStringLiteral("Date :"), edDate_, values), 1, 0);
    grid->addWidget(edDate_, 1, 1);
    left->addWidget(values);

    auto *messages = new QGroupBox(QStringLiteral("Messages"), this);
    auto *messagesLayout = new QVBoxLayout(messages);
    lblPdCk_ = redLabel(messages, "lblPdCk");
    lblDateCk_ = redLabel(messages, "lblDateCk");
    lblDateCk_->setText(LoadZarnResString(6123));
    // Kinds 1, 2 and 3 insert 39, 36 or 35 into message 6177. With another kind the label has no
    // text, so nothing can be read there even when refreshChecks makes it visible.
    if (kind >= 1 && kind <= 3)
        lblPdCk_->setText(LoadZarnResString(6177, {kind == 1 ? 39 : kind == 2 ? 36 : 35}));
    messagesLayout->addWidget(lblPdCk_);
    messagesLayout->addWidget(lblDateCk_);
    left->addWidget(messages);

    auto *buttons = new QVBoxLayout;
    bbnOK_ = new QPushButton(LoadZarnResString(2000), this);
    bbnOK_->setObjectName(QStringLiteral("bbnOK"));
    bbnOK_->setDefault(true);
    bbnCancel_ = new QPushButton(LoadZarnResString(2001), this);
    bbnCancel_->setObjectName(QStringLiteral("bbnCancel"));
    bbnPick_ = new QPushButton(LoadZarnResString(2002), this);
    bbnPick_->setObjectName(QStringLiteral("bbnPick"));
    // Stays off until one of the boxes gets the focus, as without lastEdit_ there is nothing to
    // pick for.
    bbnPick_->setEnabled(false);
    bbnHelp_ = new QPushButton(LoadZarnResString(2003), this);
    bbnHelp_->setObjectName(QStringLiteral("bbnHelp"));
    bbnHelp_->setVisible(helpContext != 0);
    for (QPushButton *b : {bbnOK_, bbnCancel_, bbnPick_, bbnHelp_})
        buttons->addWidget(b);
    buttons->addStretch();
    main->addLayout(buttons);

    // A blank period falls back to the current one, and the date is then fitted to whichever
    // period is shown.
    const QString shown = period.trimmed().isEmpty() ? currentPeriod : period;
    edPeriod_->setText(shown);
    QDate d = date.isValid() ? date : QDate::currentDate();
    // A date outside the period gives way to the suggested one. An unknown period has no
    // suggestion, so the date stays and refreshChecks shows the date warning.
    if (!dateInPeriod(d, shown))
        if (const auto suggested = SuggestedDate(shown))
            d = *suggested;
    edDate_->setText(dateText(d));

    for (QLineEdit *e : {edPeriod_, edDate_})
        e->installEventFilter(this);
    // Connected after the boxes got their first texts, so those did not reach dataChange; it is
    // called once by hand below to set the OK button.
    connect(edPeriod_, &QLineEdit::textChanged, this, [this] { dataChange(); });
    connect(edDate_, &QLineEdit::textChanged, this, [this] { dataChange(); });
    connect(bbnOK_, &QPushButton::clicked, this, [this] { bbnOKClick(); });
    connect(bbnCancel_, &QPushButton::clicked, this, &QDialog::reject);
    connect(bbnPick_, &QPushButton::clicked, this, [this] { bbnPickClick(); });
    dataChange();
    refreshChecks();
    centre(*this);
}

TfrmDatePeriod::~TfrmDatePeriod() = default;

QString TfrmDatePeriod::PeriodText() const
{
    return edPeriod_->text();
}

QString TfrmDatePeriod::DateText() const
{
    return edDate_->text();
}

// Gives nothing for a period that is not in the table, which callers must tell apart from a closed
// one. End is bracketed because it is an SQL keyword.
std::optional<TfrmDatePeriod::PeriodRow> TfrmDatePeriod::find(const QString &period) const
{
    QSqlQuery q = con_->prepareNative(
        con_->translate(QStringLiteral("SELECT Closed, Start, [End] FROM PERIODS WHERE Period = :P")),
        {{QStringLiteral("P"), period}});
    con_->execNative(q, QStringLiteral("PERIODS"));
    if (!q.next())
        return std::nullopt;
    return PeriodRow{q.value(0).toString() == QLatin1String("Y"), q.value(1).toDate(), q.value(2).toDate()};
}

// Both ends count as inside. An unknown period or an invalid date gives false, the same answer as
// a date out of range.
bool TfrmDatePeriod::dateInPeriod(const QDate &date, const QString &period) const
{
    const auto row = find(period);
    return row && date.isValid() && row->start <= date && date <= row->end;
}

// Moves today to the nearer end of the period when it falls outside. For a period from 1 to 31
// March, 15 April gives 31 March, 10 February gives 1 March, and 10 March stays as it is.
std::optional<QDate> TfrmDatePeriod::SuggestedDate(const QString &period, const QDate &today) const
{
    const auto row = find(period);
    if (!row)
        return std::nullopt;
    if (today >= row->end)
        return row->end;
    if (today < row->start)
        return row->start;
    return today;
}

// Sets the red warnings from the texts as they stand. It runs when a check passes, not on each
// keystroke, so the labels may lag behind the typing.
void TfrmDatePeriod::refreshChecks()
{
    // Another period than the current one is only warned about, not refused; without a current
    // period there is nothing to compare.
    lblPdCk_->setVisible(!currentPeriod_.isEmpty() && currentPeriod_ != edPeriod_->text());
    const auto date = db::readShortDate(edDate_->text());
    // A date that cannot be read leaves the label as it was, since edDateExit refuses such text
    // with its own message.
    if (date)
        lblDateCk_->setVisible(!dateInPeriod(*date, edPeriod_->text()));
}

// Returns false in every case, so that a check can end with it. Giving the focus back to the box
// also passes through the event filter, which turns the pick button on again after the check
// turned it off.
bool TfrmDatePeriod::refuse(QLineEdit *edit, int number, const QList<int> &inserted, const QVariantList &args)
{
    ui::showError(EZarnException(number, inserted, args));
    edit->selectAll();
    edit->setFocus();
    return false;
}

void TfrmDatePeriod::dataChange()
{
    bbnOK_->setEnabled(!edPeriod_->text().trimmed().isEmpty() && !edDate_->text().trimmed().isEmpty());
}

// Passes an empty box, and refuses a period that is unknown or closed. A date that does not fit
// the accepted period is replaced here rather than refused, which is the difference from
// edDateExit.
bool TfrmDatePeriod::edPeriodExit()
{
    bbnPick_->setEnabled(false);
    const QString period = edPeriod_->text();
    if (period.isEmpty())
        return true;
    const auto row = find(period);
    if (!row)
        return refuse(edPeriod_, 6006, {153});
    if (row->closed)
        return refuse(edPeriod_, 6120);
    const auto date = db::readShortDate(edDate_->text());
    // The suggestion can be dereferenced because the period's row was found above. It is worked
    // out from today, not from the typed date, and an empty date box is left empty.
    if (!edDate_->text().isEmpty() && !(date && dateInPeriod(*date, period)))
        edDate_->setText(dateText(*SuggestedDate(period)));
    refreshChecks();
    return true;
}

// Refuses unreadable text, naming the expected format, and a date outside the period. With a blank
// period only the format is checked.
bool TfrmDatePeriod::edDateExit()
{
    bbnPick_->setEnabled(false);
    if (edDate_->text().isEmpty())
        return true;
    const auto date = db::readShortDate(edDate_->text());
    if (!date)
        return refuse(edDate_, 6023, {}, {db::shortDateFormat().toUpper()});
    if (!edPeriod_->text().trimmed().isEmpty() && !dateInPeriod(*date, edPeriod_->text())) {
        lblDateCk_->setVisible(true);
        return refuse(edDate_, 6123);
    }
    refreshChecks();
    return true;
}

void TfrmDatePeriod::bbnOKClick()
{
    // The active box's check first, as leaving it would run it, then the
    // other's; a refused text keeps the dialog open.
    checking_ = true;
    // The order changes the outcome. With a March period and 15 April typed, Enter in the date box
    // refuses the date, while starting with the period swaps the date for the suggestion, which
    // then passes.
    const bool dateFirst = focusWidget() == edDate_;
    const bool ok = dateFirst ? edDateExit() && edPeriodExit() : edPeriodExit() && edDateExit();
    checking_ = false;
    if (ok)
        accept();
}

// Fills the box last entered. A cancelled pick leaves its text alone, and an unreadable date
// starts the date picker with an invalid QDate instead of failing.
void TfrmDatePeriod::bbnPickClick()
{
    if (lastEdit_ == edDate_) {
        const auto current = db::readShortDate(edDate_->text());
        if (const auto picked = ui::prompter().pickDate(QStringLiteral("Date"), current.value_or(QDate())))
            edDate_->setText(dateText(*picked));
    } else if (lastEdit_ == edPeriod_) {
        QString period;
        PickPeriod(con_, period);
        if (!period.isEmpty())
            edPeriod_->setText(period);
    }
}

// Qt sends the focus-out of the old box before the focus-in of the new one, so moving between
// boxes first turns the pick button off in the check and then on again. The event is passed on
// afterwards, so the box still handles it itself.
bool TfrmDatePeriod::eventFilter(QObject *watched, QEvent *event)
{
    auto *edit = qobject_cast<QLineEdit *>(watched);
    if (edit && event->type() == QEvent::FocusIn) {
        lastEdit_ = edit;
        bbnPick_->setEnabled(true);
    } else if (edit && event->type() == QEvent::FocusOut && !checking_) {
        // Leaving a box for the pick button keeps the box to pick for.
        if (QApplication::focusWidget() != bbnPick_) {
            checking_ = true;
            if (edit == edPeriod_)
                edPeriodExit();
            else
                edDateExit();
            checking_ = false;
        }
    } else if (edit && event->type() == QEvent::MouseButtonDblClick) {
        lastEdit_ = edit;
        bbnPickClick();
    }
    return QDialog::eventFilter(watched, event);
}

// Period and date are both input and output. They change only on acceptance, and the dialog's
// result is returned so the caller can tell the cases apart.
int ShowDatePeriod(const QString &caption, const QString &currentPeriod, QString &period, QDate &date, int kind,
                   int helpContext, const db::ConnectionPtr &con)
{
    TfrmDatePeriod dlg(caption, currentPeriod, period, date, kind, helpContext, con);
    const int result = ui::prompter().runModal(dlg);
    if (result == QDialog::Accepted) {
        period = dlg.PeriodText();
        date = db::readShortDate(dlg.DateText()).value_or(QDate());
    }
    return result;
}

// ---- "Pick Period" --------------------------------------------------------------------

TfrmPickPD::TfrmPickPD(db::ConnectionPtr con) : TDocPickBase(std::move(con))
{
    setObjectName(QStringLiteral("frmPickPD"));
}

TfrmPickPD::~TfrmPickPD() = default;

void TfrmPickPD::SetUpColumns()
{
    setWindowTitle(QStringLiteral("Pick Period"));
    SetAvailableCaption(QStringLiteral("Periods"));
    SetKeyField(QStringLiteral("Period"));
    SetFieldLabel(QStringLiteral("Period"), LoadZarnResString(3054));
    SetFieldLabel(QStringLiteral("Start"), LoadZarnResString(3055));
    SetFieldLabel(QStringLiteral("End"), LoadZarnResString(3056));
    SetColumns({{QStringLiteral("Period"), 0, Qt::AlignRight},
                {QStringLiteral("Start"), 0, Qt::AlignHCenter},
                {QStringLiteral("End"), 0, Qt::AlignHCenter}});
    // The expressions carry the alias P, so they must match the FROM clause in SetSQL. The period
    // is searched in upper case, the two dates as they are.
    SetChoices({{LoadZarnResString(3054), QStringLiteral("P.Period"), picklists::FindKind::Text,
                 QStringLiteral("UPPER(P.Period)")},
                {LoadZarnResString(3055), QStringLiteral("P.[Start]"), picklists::FindKind::Date,
                 QStringLiteral("P.[Start]")},
                {LoadZarnResString(3056), QStringLiteral("P.[End]"), picklists::FindKind::Date,
                 QStringLiteral("P.[End]")}},
               ByPeriod);
}

// The test for NULL is needed because comparing NULL with 'Y' is not true in SQL, and periods
// without a mark would drop out of the list.
void TfrmPickPD::SetSQL()
{
    // A period is open unless its mark reads "Y" in any letter case.
    OpenStatement({QStringLiteral("SELECT P.Period, P.[Start], P.[End], "),
                   {QStringLiteral("FROM PERIODS P"),
                    QStringLiteral("WHERE ((UPPER(P.Closed) <> 'Y') OR (P.Closed IS NULL))")}});
}

void TfrmPickPD::Refresh()
{
    SetSQL();
}

// Empty when the list is not open or has no rows, so there is no current row to read a field from.
QString TfrmPickPD::SelectedPeriod() const
{
    if (!qryList_->isActive() || qryList_->isEmpty())
        return {};
    return FieldText(QStringLiteral("Period"));
}

// The column's value is used directly as the item index, so the order of Column has to follow the
// order of the choices. The search text is cleared because it was typed for the former choice.
void TfrmPickPD::SetFindBy(Column c)
{
    rgFindBy->SetItemIndex(c);
    edFind->clear();
}

// Leaves the period untouched when nothing is chosen; bbnPickClick relies on this by passing an
// empty string and testing it afterwards.
void PickPeriod(const db::ConnectionPtr &con, QString &period)
{
    auto dlg = picklists::TDocPickBase::Create<TfrmPickPD>(con);
    if (dlg->ShowPick())
        period = dlg->SelectedPeriod();
}

} // namespace zarn::posting

#include "zarn/posting/DatePeriod.h"

#include "zarn/ap/BatchPick.h"

#include "zarn/common/Messages.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/DataSet.h"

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
    grid->addWidget(new QLabel(QStringLiteral("Period :"), values), 0, 0);
    grid->addWidget(edPeriod_, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Date :"), values), 1, 0);
    grid->addWidget(edDate_, 1, 1);
    left->addWidget(values);

    auto *messages = new QGroupBox(QStringLiteral("Messages"), this);
    auto *messagesLayout = new QVBoxLayout(messages);
    lblPdCk_ = redLabel(messages, "lblPdCk");
    lblDateCk_ = redLabel(messages, "lblDateCk");
    lblDateCk_->setText(LoadZarnResString(6123));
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
    bbnPick_->setEnabled(false);
    bbnHelp_ = new QPushButton(LoadZarnResString(2003), this);
    bbnHelp_->setObjectName(QStringLiteral("bbnHelp"));
    bbnHelp_->setVisible(helpContext != 0);
    for (QPushButton *b : {bbnOK_, bbnCancel_, bbnPick_, bbnHelp_})
        buttons->addWidget(b);
    buttons->addStretch();
    main->addLayout(buttons);

    const QString shown = period.trimmed().isEmpty() ? currentPeriod : period;
    edPeriod_->setText(shown);
    QDate d = date.isValid() ? date : QDate::currentDate();
    if (!dateInPeriod(d, shown))
        if (const auto suggested = SuggestedDate(shown))
            d = *suggested;
    edDate_->setText(dateText(d));

    for (QLineEdit *e : {edPeriod_, edDate_})
        e->installEventFilter(this);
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

bool TfrmDatePeriod::dateInPeriod(const QDate &date, const QString &period) const
{
    const auto row = find(period);
    return row && date.isValid() && row->start <= date && date <= row->end;
}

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

void TfrmDatePeriod::refreshChecks()
{
    lblPdCk_->setVisible(!currentPeriod_.isEmpty() && currentPeriod_ != edPeriod_->text());
    const auto date = db::readShortDate(edDate_->text());
    if (date)
        lblDateCk_->setVisible(!dateInPeriod(*date, edPeriod_->text()));
}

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
    if (!edDate_->text().isEmpty() && !(date && dateInPeriod(*date, period)))
        edDate_->setText(dateText(*SuggestedDate(period)));
    refreshChecks();
    return true;
}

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
    const bool dateFirst = focusWidget() == edDate_;
    const bool ok = dateFirst ? edDateExit() && edPeriodExit() : edPeriodExit() && edDateExit();
    checking_ = false;
    if (ok)
        accept();
}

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

TfrmPickPD::TfrmPickPD(db::ConnectionPtr con) : QDialog(ui::dialogOwner()), con_(std::move(con))
{
    setObjectName(QStringLiteral("frmPickPD"));
    setWindowTitle(QStringLiteral("Pick Period"));
    auto *main = new QHBoxLayout(this);
    auto *left = new QVBoxLayout;
    main->addLayout(left, 1);

    auto *find = new QGroupBox(LoadZarnResString(5033), this);
    auto *findRow = new QHBoxLayout(find);
    edFind_ = new QLineEdit(find);
    edFind_->setObjectName(QStringLiteral("edFind"));
    bbnFind_ = new QPushButton(LoadZarnResString(2007), find);
    bbnFind_->setObjectName(QStringLiteral("bbnFind"));
    bbnFind_->setEnabled(false);
    findRow->addWidget(edFind_, 1);
    findRow->addWidget(bbnFind_);
    left->addWidget(find);

    auto [findBox, findBy] = ap::PickRadioGroup(this, 5034, {3054, 3055, 3056});
    auto [orderBox, orderBy] = ap::PickRadioGroup(this, 5035, {3054, 3055, 3056});
    rgFindBy_ = findBy;
    rgOrderBy_ = orderBy;
    ckbDesc_ = new QCheckBox(LoadZarnResString(5036), this);
    auto *choices = new QHBoxLayout;
    choices->addWidget(findBox);
    choices->addWidget(orderBox);
    choices->addWidget(ckbDesc_, 0, Qt::AlignBottom);
    left->addLayout(choices);

    auto *avail = new QGroupBox(QStringLiteral("Available Periods"), this);
    auto *availLayout = new QVBoxLayout(avail);
    dbgAvail_ = new QTableWidget(0, 3, avail);
    dbgAvail_->setObjectName(QStringLiteral("dbgAvail"));
    dbgAvail_->setHorizontalHeaderLabels({LoadZarnResString(3054), LoadZarnResString(3055), LoadZarnResString(3056)});
    dbgAvail_->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbgAvail_->setSelectionMode(QAbstractItemView::SingleSelection);
    dbgAvail_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dbgAvail_->verticalHeader()->hide();
    availLayout->addWidget(dbgAvail_);
    left->addWidget(avail, 1);

    auto *buttons = new QVBoxLayout;
    bbnOK_ = new QPushButton(LoadZarnResString(2000), this);
    bbnOK_->setObjectName(QStringLiteral("bbnOK"));
    bbnCancel_ = new QPushButton(LoadZarnResString(2001), this);
    bbnCancel_->setObjectName(QStringLiteral("bbnCancel"));
    buttons->addWidget(bbnOK_);
    buttons->addWidget(bbnCancel_);
    buttons->addStretch();
    main->addLayout(buttons);

    connect(bbnOK_, &QPushButton::clicked, this, &QDialog::accept);
    connect(bbnCancel_, &QPushButton::clicked, this, &QDialog::reject);
    connect(bbnFind_, &QPushButton::clicked, this, [this] { Refresh(); });
    connect(edFind_, &QLineEdit::textChanged, this, [this](const QString &t) {
        bbnFind_->setEnabled(!t.trimmed().isEmpty());
        if (t.isEmpty())
            Refresh();
    });
    connect(rgFindBy_, &QButtonGroup::idClicked, this, [this] { edFind_->clear(); });
    connect(rgOrderBy_, &QButtonGroup::idClicked, this, [this] { Refresh(); });
    connect(ckbDesc_, &QCheckBox::toggled, this, [this] { Refresh(); });
    connect(dbgAvail_, &QTableWidget::cellDoubleClicked, this, [this] {
        if (bbnOK_->isEnabled())
            accept();
    });
    Refresh();
    centre(*this);
}

TfrmPickPD::~TfrmPickPD() = default;

void TfrmPickPD::SetFindBy(Column c)
{
    rgFindBy_->button(c)->setChecked(true);
    edFind_->clear();
}

void TfrmPickPD::Refresh()
{
    const QString text = edFind_->text().trimmed();
    if (!text.isEmpty() && rgFindBy_->checkedId() != ByPeriod && !db::readShortDate(text)) {
        ui::showError(EZarnException(6023, {}, {db::shortDateFormat().toUpper()}));
        return;
    }
    try {
        fill(true);
    } catch (const db::DbError &) {
        fill(false);
    }
}

void TfrmPickPD::fill(bool withFind)
{
    static const char *const columns[] = {"P.Period", "P.Start", "P.[End]"};
    QString sql = QStringLiteral("SELECT P.Period, P.Start, P.[End], %1 SORTFLD FROM PERIODS P "
                                 "WHERE ((P.Closed <> 'Y') OR (P.Closed IS NULL))")
                      .arg(QLatin1String(columns[qMax(0, rgOrderBy_->checkedId())]));
    db::Params params;
    const QString text = edFind_->text().trimmed();
    if (withFind && !text.isEmpty()) {
        const int by = rgFindBy_->checkedId();
        if (by == ByPeriod) {
            sql += QStringLiteral(" AND UPPER(P.Period) LIKE :Find");
            params.insert(QStringLiteral("Find"), QLatin1Char('%') + text.toUpper() + QLatin1Char('%'));
        } else {
            sql += QStringLiteral(" AND %1 = :Find").arg(QLatin1String(columns[by]));
            params.insert(QStringLiteral("Find"), *db::readShortDate(text));
        }
    }
    sql += ckbDesc_->isChecked() ? QStringLiteral(" ORDER BY SORTFLD DESC") : QStringLiteral(" ORDER BY SORTFLD");
    QSqlQuery q = con_->prepareNative(con_->translate(sql), params);
    con_->execNative(q, sql);
    dbgAvail_->setRowCount(0);
    while (q.next()) {
        const int row = dbgAvail_->rowCount();
        dbgAvail_->insertRow(row);
        auto *period = new QTableWidgetItem(q.value(0).toString());
        period->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        dbgAvail_->setItem(row, 0, period);
        for (int c = 1; c <= 2; ++c) {
            auto *d = new QTableWidgetItem(dateText(q.value(c).toDate()));
            d->setTextAlignment(Qt::AlignCenter);
            dbgAvail_->setItem(row, c, d);
        }
    }
    if (dbgAvail_->rowCount() > 0)
        dbgAvail_->selectRow(0);
    bbnOK_->setEnabled(dbgAvail_->rowCount() > 0);
}

QString TfrmPickPD::SelectedPeriod() const
{
    const int row = dbgAvail_->currentRow();
    return row < 0 || dbgAvail_->rowCount() == 0 ? QString() : dbgAvail_->item(row, 0)->text();
}

bool TfrmPickPD::selectKey(const QString &key)
{
    for (int row = 0; row < dbgAvail_->rowCount(); ++row)
        if (dbgAvail_->item(row, 0)->text().trimmed() == key.trimmed()) {
            dbgAvail_->selectRow(row);
            return true;
        }
    return false;
}

void PickPeriod(const db::ConnectionPtr &con, QString &period)
{
    TfrmPickPD dlg(con);
    if (ui::prompter().runModal(dlg) == QDialog::Accepted)
        period = dlg.SelectedPeriod();
}

} // namespace zarn::posting

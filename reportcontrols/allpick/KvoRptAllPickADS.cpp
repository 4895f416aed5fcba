#include "zarn/reportcontrols/KvoRptAllPickADS.h"

#include "zarn/common/Messages.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/Errors.h"
#include "zarn/db/Query.h"
#include "zarn/picklists/PickListTypes.h"
#include "zarn/picklists/PickListsUtils.h"
#include "zarn/ui/DataControls.h"
#include "zarn/ui/Prompt.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace zarn::reportcontrols {

namespace {

constexpr const char *kTicked = "RPT_TICKED";

// The statement without any find condition or order.
QStringList plainStatement(const TKvoADSRptAllListBox &box)
{
    QStringList lines = box.SQL();
    if (!box.GroupBySQL.isEmpty())
        lines << box.GroupBySQL;
    return lines;
}

bool isNumeric(db::FieldType t)
{
    switch (t) {
    case db::FieldType::SmallInt:
    case db::FieldType::Integer:
    case db::FieldType::LargeInt:
    case db::FieldType::AutoInc:
    case db::FieldType::Double:
    case db::FieldType::Money: return true;
    default: return false;
    }
}

// How a find text is matched against a column of that kind; nothing for
// kinds a find cannot search.
std::optional<picklists::FindKind> findKindOf(db::FieldType t)
{
    switch (t) {
    case db::FieldType::String:
    case db::FieldType::Memo: return picklists::FindKind::Text;
    case db::FieldType::SmallInt:
    case db::FieldType::Integer:
    case db::FieldType::LargeInt:
    case db::FieldType::AutoInc:
    case db::FieldType::Boolean: return picklists::FindKind::Integer;
    case db::FieldType::Double:
    case db::FieldType::Money: return picklists::FindKind::Number;
    case db::FieldType::Date:
    case db::FieldType::DateTime: return picklists::FindKind::Date;
    default: return std::nullopt;
    }
}

// The result name of a Find By key: after its last blank or dot, without
// quotes and brackets.
QString resultNameOf(const QString &key)
{
    QString name = key.trimmed();
    const qsizetype cut = std::max(name.lastIndexOf(QLatin1Char(' ')), name.lastIndexOf(QLatin1Char('.')));
    if (cut >= 0)
        name = name.mid(cut + 1);
    for (const char *c : {"\"", "'", "[", "]"})
        name.remove(QLatin1String(c));
    return name;
}

} // namespace

// ---- the list box --------------------------------------------------------------

TKvoADSRptAllListBox::TKvoADSRptAllListBox(QWidget *parent) : TKvoRptGroupBox(parent)
{
    DateFormat = db::shortDateFormat();
    ckAll = new TKvoRptAllBox(this);
    lbList = new QListWidget(this);
    lbList->setObjectName(QStringLiteral("lbList"));
    lbList->move(4, 34);
    lbList->resize(152, 80);
    lbList->hide();
    lbList->installEventFilter(this);
    lbList->viewport()->installEventFilter(this);
    connect(ckAll, &QCheckBox::toggled, this, &TKvoADSRptAllListBox::Clicked);
    FindByFields.OnChange = [this] {
        if (pickFindIndex_ >= FindByFields.GetCount())
            pickFindIndex_ = -1;
    };
    OrderByFields.OnChange = [this] {
        if (pickOrderIndex_ >= OrderByFields.GetCount())
            pickOrderIndex_ = -1;
    };
    setMinimumWidth(130);
    resize(160, 120);
    AdjustHeight();
}

void TKvoADSRptAllListBox::Loaded()
{
    loading_ = false;
    AdjustHeight();
}

void TKvoADSRptAllListBox::checkField(const QString &name) const
{
    if (sql_.isEmpty())
        throw EZarnException(QStringLiteral("SQL is not set."));
    if (!connection_)
        throw EZarnException(QStringLiteral("Connection is not set."));
    db::Query probe(connection_);
    probe.setSql(plainStatement(*this));
    try {
        probe.open();
    } catch (const db::DbError &e) {
        throw EZarnException(QStringLiteral("There was an error opening the SQL.\rError message : ") + e.message());
    }
    if (!probe.findField(name))
        throw EZarnException(QStringLiteral("Field not found."));
}

void TKvoADSRptAllListBox::SetKeyField(const QString &name)
{
    if (!loading_)
        checkField(name);
    keyField_ = name;
}

void TKvoADSRptAllListBox::SetDescField(const QString &name)
{
    if (!loading_)
        checkField(name);
    descField_ = name;
}

void TKvoADSRptAllListBox::SetPickFindIndex(int index)
{
    if (FindByFields.GetCount() > 0) {
        if (index != -1)
            FindByFields.CheckBounds(index);
    } else if (index != -1) {
        throw EZarnException(QStringLiteral("There are no Find By fields set."));
    }
    pickFindIndex_ = index;
}

void TKvoADSRptAllListBox::SetPickOrderIndex(int index)
{
    if (OrderByFields.GetCount() > 0) {
        if (index != -1)
            OrderByFields.CheckBounds(index);
    } else if (index != -1) {
        throw EZarnException(QStringLiteral("There are no Order By fields set."));
    }
    pickOrderIndex_ = index;
}

void TKvoADSRptAllListBox::SetRowCount(int rows)
{
    if (rows <= 0)
        return;
    rowCount_ = rows;
    AdjustHeight();
}

void TKvoADSRptAllListBox::AdjustHeight()
{
    const int line = lbList->fontMetrics().height() + 2;
    lbList->resize(lbList->width(), line * rowCount_ + 2 * lbList->frameWidth());
    const int height = lbList->geometry().bottom() + 1 + 4;
    setMinimumHeight(height);
    resize(width(), height);
}

void TKvoADSRptAllListBox::changed()
{
    if (!ckAll->isChecked() && OnChange)
        OnChange(this);
}

int TKvoADSRptAllListBox::AddItem(const QString &description, const QString &key)
{
    lbList->addItem(description);
    keys_ << key;
    changed();
    return lbList->count() - 1;
}

void TKvoADSRptAllListBox::DeleteItem(int index)
{
    if (index < 0 || index >= GetCount())
        return;
    delete lbList->takeItem(index);
    keys_.removeAt(index);
    changed();
}

void TKvoADSRptAllListBox::Clear()
{
    lbList->clear();
    keys_.clear();
    changed();
}

QString TKvoADSRptAllListBox::GetKeyValue(int index) const
{
    if (index < 0 || index >= GetCount())
        throw EZarnException(QStringLiteral("Out of Bounds."));
    return keys_[index];
}

QString TKvoADSRptAllListBox::GetDescValue(int index) const
{
    if (index < 0 || index >= GetCount())
        throw EZarnException(QStringLiteral("Out of Bounds."));
    return lbList->item(index)->text();
}

int TKvoADSRptAllListBox::GetItemIndex() const
{
    return lbList->currentRow();
}

void TKvoADSRptAllListBox::SetItemIndex(int index)
{
    lbList->setCurrentRow(index >= 0 && index < GetCount() ? index : -1);
}

bool TKvoADSRptAllListBox::GetAllChecked() const
{
    return ckAll->isChecked();
}

void TKvoADSRptAllListBox::SetAllChecked(bool checked)
{
    ckAll->setChecked(checked);
}

void TKvoADSRptAllListBox::SetAllCaption(const QString &s)
{
    ckAll->setText(QStringLiteral("All ") + s);
}

bool TKvoADSRptAllListBox::GetFocused() const
{
    return lbList->hasFocus();
}

void TKvoADSRptAllListBox::CallPick()
{
    QStringList missing;
    if (!connection_)
        missing << QStringLiteral("Connection,");
    if (sql_.isEmpty())
        missing << QStringLiteral("SQL,");
    if (descField_.isEmpty())
        missing << QStringLiteral("Description Field name,");
    if (keyField_.isEmpty())
        missing << QStringLiteral("Key Field name,");
    if (DisplayFields.GetCount() == 0)
        missing << QStringLiteral("Display Fields,");
    if (!missing.isEmpty()) {
        missing.last().chop(1);
        missing.last() += QLatin1Char('.');
        throw EZarnException(QStringLiteral("The following information is needed to show the pick list.\n")
                             + missing.join(QLatin1Char('\n')));
    }
    Run(window(), *this);
}

void TKvoADSRptAllListBox::Clicked()
{
    const bool shown = !ckAll->isChecked();
    lbList->setVisible(shown);
    SetItemIndex(shown && GetCount() > 0 ? 0 : -1);
    const bool formVisible = window() && window()->isVisible();
    if (shown && formVisible)
        lbList->setFocus();
    if (OnChange)
        OnChange(this);
    if (shown && GetCount() == 0 && formVisible)
        ui::runGuarded([this] { CallPick(); });
}

QString TKvoADSRptAllListBox::GetFooterStr() const
{
    QString line = DisplayLabel + QStringLiteral(" : ");
    if (ckAll->isChecked())
        return line + ckAll->text();
    QStringList rows;
    for (int i = 0; i < GetCount(); ++i) {
        const QString desc = lbList->item(i)->text().trimmed();
        rows << (DisplayDescOnly ? desc : keys_[i].trimmed() + QStringLiteral(" - ") + desc);
    }
    return line + rows.join(QStringLiteral(", "));
}

bool TKvoADSRptAllListBox::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == lbList && event->type() == QEvent::FocusIn && OnEnablePick)
        OnEnablePick(this);
    else if (watched == lbList && event->type() == QEvent::FocusOut && OnDisablePick)
        OnDisablePick(this);
    else if (watched == lbList->viewport() && event->type() == QEvent::MouseButtonDblClick)
        ui::runGuarded([this] { CallPick(); });
    return TKvoRptGroupBox::eventFilter(watched, event);
}

void TKvoADSRptAllListBox::resizeEvent(QResizeEvent *event)
{
    TKvoRptGroupBox::resizeEvent(event);
    ckAll->resize(width() - 8, ckAll->height());
    lbList->resize(width() - 8, lbList->height());
}

void TKvoADSRptAllListBox::changeEvent(QEvent *event)
{
    TKvoRptGroupBox::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        AdjustHeight();
}

// ---- the pick dialog ---------------------------------------------------------------

TfrmKvoADSRptAllListPick::TfrmKvoADSRptAllListPick(TKvoADSRptAllListBox &listBox)
    : TDocPickBase(listBox.ADSConnection()), listBox_(listBox)
{
    setObjectName(QStringLiteral("frmKvoADSRptAllListPick"));
    for (int i = 0; i < listBox.GetCount(); ++i)
        TickedKeys << listBox.GetKeyValue(i);
    bbnHelp = new QPushButton(listBox.HelpButtonCaption, pnlButtons);
    bbnHelp->setObjectName(QStringLiteral("bbnHelp"));
    bbnHelp->setFixedSize(75, 25);
    bbnHelp->setAutoDefault(false);
    static_cast<QVBoxLayout *>(pnlButtons->layout())->insertWidget(2, bbnHelp);

    db::Field &ticked = qryList_->addCalculatedField(QLatin1String(kTicked), db::FieldType::Boolean);
    ticked.displayLabel = QStringLiteral("T");
    qryList_->onCalcFields = [this](db::DataSet &ds) {
        const db::Field *key = ds.findField(listBox_.KeyField());
        ds[QLatin1String(kTicked)].setAsBoolean(key && TickedKeys.contains(key->asString()));
    };
}

void TfrmKvoADSRptAllListPick::SetUpColumns()
{
    // The statement's columns decide which display fields exist and how a
    // find searches.
    db::Query probe(listBox_.ADSConnection());
    probe.setSql(plainStatement(listBox_));
    probe.open();
    for (const auto &f : probe.fields())
        columnTypes_.insert(f->name().toUpper(), f->type());
    probe.close();

    QList<picklists::PickColumn> columns;
    for (int i = 0; i < listBox_.DisplayFields.GetCount(); ++i) {
        const QString name = listBox_.DisplayFields.GetKey(i);
        const auto type = columnTypes_.constFind(name.toUpper());
        if (type == columnTypes_.constEnd() || *type == db::FieldType::Blob)
            continue;
        Qt::Alignment align = Qt::AlignLeft;
        if (*type == db::FieldType::Boolean || *type == db::FieldType::Date)
            align = Qt::AlignHCenter;
        else if (isNumeric(*type))
            align = Qt::AlignRight;
        columns << picklists::PickColumn{name, 0, align, align};
        SetFieldLabel(name, listBox_.DisplayFields.GetDescription(i));
        if (*type == db::FieldType::Date || *type == db::FieldType::DateTime)
            SetFieldFormat(name, listBox_.DateFormat);
        else if (*type == db::FieldType::Double)
            SetFieldFormat(name, listBox_.FloatFormat);
    }
    columns << picklists::PickColumn{QLatin1String(kTicked), 20, Qt::AlignHCenter, Qt::AlignHCenter};
    SetColumns(columns);
    SetFieldLabel(QLatin1String(kTicked), QStringLiteral("T"));
    SetKeyField(listBox_.KeyField());

    QList<picklists::PickChoice> choices;
    for (int i = 0; i < listBox_.FindByFields.GetCount(); ++i) {
        const QString key = listBox_.FindByFields.GetKey(i);
        const auto type = columnTypes_.value(resultNameOf(key).toUpper(), db::FieldType::Blob);
        findKinds_ << (findKindOf(type) ? int(*findKindOf(type)) : -1);
        choices << picklists::PickChoice{listBox_.FindByFields.GetDescription(i), key.section(QLatin1Char(' '), 0, 0),
                                         findKindOf(type).value_or(picklists::FindKind::Text), QString()};
    }
    for (int i = 0; i < listBox_.OrderByFields.GetCount(); ++i)
        choices << picklists::PickChoice{listBox_.OrderByFields.GetDescription(i), QString(), picklists::FindKind::Text,
                                         listBox_.OrderByFields.GetKey(i)};
    SetChoices(choices, 0);
    rgFindBy->SetItemIndex(std::max(0, listBox_.PickFindIndex()));
    rgOrderBy->SetItemIndex(std::max(0, listBox_.PickOrderIndex()));

    SetPickCaption(listBox_.PickCaption);
    gbList->setTitle(QStringLiteral("Results"));
    dbgAvail->setAccessibleName(gbList->title());
    actOK->setText(listBox_.OKButtonCaption);
    actCancel->setText(listBox_.CancelButtonCaption);
    actFind->setText(listBox_.FindButtonCaption);
    gbFind->setTitle(listBox_.FindCaption);
    rgFindBy->setTitle(listBox_.FindByCaption);
    rgOrderBy->setTitle(listBox_.OrderByCaption);
    ckbDesc->setText(listBox_.DescendingCaption);
}

void TfrmKvoADSRptAllListPick::SetSQL()
{
    const QString typed = edFind->text();
    const QString text = typed.trimmed();
    const int findIndex = rgFindBy->ItemIndex();
    const int kind = findIndex >= 0 && findIndex < findKinds_.size() ? findKinds_[findIndex] : -1;
    if (!text.isEmpty() && kind == int(picklists::FindKind::Date) && !db::readShortDate(text))
        throw EZarnException(QStringLiteral("Please enter a valid date (") + db::shortDateFormat().toUpper()
                             + QStringLiteral(")."));

    TfrmADSPlsWaitRpt *wait = nullptr;
    PleaseWait(listBox_.GatheringDataMsg, wait);
    const std::unique_ptr<TfrmADSPlsWaitRpt> freeWait(wait);

    const QStringList fallback = plainStatement(listBox_);
    if (listBox_.OnSQLBuild) {
        QStringList lines;
        db::Params params;
        listBox_.OnSQLBuild(&listBox_, typed, findIndex, rgOrderBy->ItemIndex(), ckbDesc->isChecked(), lines, params);
        OpenWithFallback(lines, params, fallback, {});
        return;
    }
    QStringList lines = listBox_.SQL();
    db::Params params;
    if (const auto choice = FindChoice(); choice && kind >= 0) {
        const QString condition = FindCondition(choice->column, picklists::FindKind(kind), QStringLiteral("AND"), params);
        if (!condition.isEmpty())
            lines << condition;
    }
    if (!listBox_.GroupBySQL.isEmpty())
        lines << listBox_.GroupBySQL;
    if (const QString order = SortExpr(); !order.isEmpty())
        lines << QStringLiteral("ORDER BY ") + order + (ckbDesc->isChecked() ? QStringLiteral(" DESC") : QString());
    OpenWithFallback(lines, params, fallback, {});
}

bool TfrmKvoADSRptAllListPick::actOKUpdate() const
{
    return qryList_->isActive();
}

bool TfrmKvoADSRptAllListPick::IsTicked() const
{
    const db::Field *key = qryList_->findField(listBox_.KeyField());
    return key && !qryList_->isEmpty() && TickedKeys.contains(key->asString());
}

void TfrmKvoADSRptAllListPick::ToggleCurrent()
{
    const db::Field *key = qryList_->findField(listBox_.KeyField());
    if (!key || !qryList_->isActive() || qryList_->isEmpty())
        return;
    const QString value = key->asString();
    if (!TickedKeys.removeAll(value))
        TickedKeys << value;
    qryList_->refresh();
}

bool TfrmKvoADSRptAllListPick::selectKey(const QString &key)
{
    if (!TDocPickBase::selectKey(key))
        return false;
    if (!IsTicked())
        ToggleCurrent();
    return true;
}

void TfrmKvoADSRptAllListPick::dbgAvailDblClick()
{
    ToggleCurrent();
}

bool TfrmKvoADSRptAllListPick::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == dbgAvail && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Space) {
        ToggleCurrent();
        return true;
    }
    return TDocPickBase::eventFilter(watched, event);
}

void TfrmKvoADSRptAllListPick::fillListBox()
{
    listBox_.Clear();
    db::Query rows(listBox_.ADSConnection());
    rows.setSql(plainStatement(listBox_));
    rows.open();
    const db::Field *key = rows.findField(listBox_.KeyField());
    const db::Field *desc = rows.findField(listBox_.DescriptionField());
    if (!key || !desc)
        return;
    for (rows.first(); !rows.eof(); rows.next())
        if (TickedKeys.contains(key->asString()))
            listBox_.AddItem(desc->asString(), key->asString());
}

void TfrmKvoADSRptAllListPick::done(int result)
{
    if (result == Accepted && !ui::runGuarded([this] { fillListBox(); }))
        return;
    QDialog::done(result);
}

void SetPickTexts(TKvoADSRptAllListBox &listBox)
{
    listBox.OKButtonCaption = LoadZarnResString(2000);
    listBox.CancelButtonCaption = LoadZarnResString(2001);
    listBox.HelpButtonCaption = LoadZarnResString(2003);
    listBox.FindButtonCaption = LoadZarnResString(2007);
    listBox.FindByCaption = LoadZarnResString(5034);
    listBox.OrderByCaption = LoadZarnResString(5035);
    listBox.FindCaption = LoadZarnResString(5033);
    listBox.DescendingCaption = LoadZarnResString(5036);
}

TKvoADSRptAllListBox *NewReportAllList(QWidget *parent, const QString &name)
{
    auto *box = new TKvoADSRptAllListBox(parent);
    box->setObjectName(name);
    SetPickTexts(*box);
    box->GatheringDataMsg = LoadZarnResString(5000);
    box->DisplayDescOnly = true;
    return box;
}

void Run(QWidget *owner, TKvoADSRptAllListBox &listBox)
{
    Q_UNUSED(owner);
    const auto form = picklists::TDocPickBase::Create<TfrmKvoADSRptAllListPick>(listBox);
    form->ShowPick();
}

// ---- please wait -------------------------------------------------------------------------

TfrmADSPlsWaitRpt::TfrmADSPlsWaitRpt(const QString &msg) : QDialog(nullptr, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("frmADSPlsWaitRpt"));
    setWindowTitle(QApplication::applicationName());
    gbPleaseWait = new QGroupBox(QStringLiteral("Please Wait"), this);
    lblStatus = new QLabel(msg.left(255), gbPleaseWait);
    lblStatus->setAlignment(Qt::AlignCenter);
    auto *inner = new QVBoxLayout(gbPleaseWait);
    inner->addWidget(lblStatus);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(4, 4, 4, 4);
    outer->addWidget(gbPleaseWait);
    gbPleaseWait->setMinimumWidth(220);
    adjustSize();
    picklists::CenterFormOnScreen(this);
}

void TfrmADSPlsWaitRpt::UpdateForm(const QString &s)
{
    lblStatus->setText(s.left(255));
    QCoreApplication::processEvents();
}

void PleaseWait(const QString &msg, TfrmADSPlsWaitRpt *&form)
{
    if (form)
        form->lblStatus->setText(msg.left(255));
    else
        form = new TfrmADSPlsWaitRpt(msg);
    form->show();
    QCoreApplication::processEvents();
}

void PleaseWaitEnd(TfrmADSPlsWaitRpt *&form)
{
    delete form;
    form = nullptr;
}

} // namespace zarn::reportcontrols

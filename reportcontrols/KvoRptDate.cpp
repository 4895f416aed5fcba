/*
 * Provides two ways to choose a report's date range, and the table row behind the first. The date
 * range control edits two date fields of a data set: field refreshes fill the edits, and leaving
 * an edit parses its text and writes it back. It needs SetDS before the field names. The quick
 * date control stores no dates, just a start and an end type, and keeps the end from coming before
 * the start. OpenDateRangeRow prepares a one-row table whose two fields can serve the first
 * control.
 */
#include "zarn/reportcontrols/KvoRptDate.h"

#include "zarn/db/Schema.h"

#include "zarn/common/ZarnException.h"
#include "zarn/db/DataSet.h"
#include "zarn/ui/DataControls.h"
#include "zarn/ui/Prompt.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QSignalBlocker>

namespace zarn::reportcontrols {

namespace {

constexpr int kMinWidth = 114;
constexpr int kMinHeight = 66;

// DateTime fields qualify too; the control reads them through asDate, so it works with the day
// alone.
bool isDateField(const db::Field &f)
{
    return f.type() == db::FieldType::Date || f.type() == db::FieldType::DateTime;
}

// Only digits, the separators of dates and times, and the editing keys
// reach a date edit.
bool acceptedDateChar(QChar c)
{
    return c.isDigit() || c == QLatin1Char('/') || c == QLatin1Char(':');
}

} // namespace

// ---- date range ---------------------------------------------------------------

TKvoRptDateRng::TKvoRptDateRng(QWidget *parent)
    : TKvoRptGroupBox(parent), startLink_(new ui::FieldLink(this)), endLink_(new ui::FieldLink(this))
{
    DisplayLabel = QStringLiteral("Date Range");
    setTitle(DisplayLabel);
    DisplayFormat = QLocale().dateFormat(QLocale::LongFormat);
    editFormat_ = db::shortDateFormat();
    edStart = new QLineEdit(this);
    edStart->setObjectName(QStringLiteral("edStart"));
    edEnd = new QLineEdit(this);
    edEnd->setObjectName(QStringLiteral("edEnd"));
    lblStart_ = new QLabel(QStringLiteral("Start :"), this);
    lblStart_->setBuddy(edStart);
    lblEnd_ = new QLabel(QStringLiteral("End :"), this);
    lblEnd_->setBuddy(edEnd);
    // The edits start after the wider caption of this font (at 40 at least).
    const int left = std::max(40, fontMetrics().horizontalAdvance(lblStart_->text()) + 14);
    lblStart_->move(8, 20);
    // Shifts the shorter caption so that both end at the same x. If "Start :" is 36 wide and "End
    // :" 30, the second starts at 14 and both end at 44.
    lblEnd_->move(8 + fontMetrics().horizontalAdvance(lblStart_->text()) - fontMetrics().horizontalAdvance(lblEnd_->text()), 44);
    const int editWidth = std::max(70, fontMetrics().horizontalAdvance(QStringLiteral("00/00/0000")) + 16);
    edStart->setGeometry(left, 16, editWidth, 21);
    edEnd->setGeometry(left, 40, editWidth, 21);
    for (QLineEdit *e : {edStart, edEnd}) {
        // Both edits stay disabled until SetDS supplies a data set to write to.
        e->setEnabled(false);
        e->installEventFilter(this);
    }
    connect(startLink_, &ui::FieldLink::refresh, this, [this] { showField(TActiveDate::adStart); });
    connect(endLink_, &ui::FieldLink::refresh, this, [this] { showField(TActiveDate::adEnd); });
    setMinimumSize(std::max(kMinWidth, left + editWidth + 4), kMinHeight);
    resize(minimumSize());
}

TKvoRptDateRng::~TKvoRptDateRng() = default;

// Binds both links to one data set, keeping the field names already set; null clears the names and
// disables the edits.
void TKvoRptDateRng::SetDS(db::DataSet *dataSet)
{
    startLink_->bind(dataSet, dataSet ? startLink_->fieldName() : QString());
    endLink_->bind(dataSet, dataSet ? endLink_->fieldName() : QString());
    edStart->setEnabled(dataSet != nullptr);
    edEnd->setEnabled(dataSet != nullptr);
    // Drops the watch on the previous data set. Otherwise its later destruction would call
    // SetDS(nullptr) and unbind the one now in use.
    disconnect(dsGone_);
    if (dataSet)
        dsGone_ = connect(dataSet, &QObject::destroyed, this, [this] { SetDS(nullptr); });
}

db::DataSet *TKvoRptDateRng::GetDS() const
{
    return startLink_->dataSet();
}

// Checks in turn for a data set, the field and a date type, and binds last, so a refused name
// leaves the earlier binding in place.
void TKvoRptDateRng::setField(ui::FieldLink *link, const QString &name)
{
    db::DataSet *ds = GetDS();
    if (!ds)
        throw EZarnException(QStringLiteral("Data Sourse must be set first."));
    const db::Field *f = ds->findField(name);
    if (!f)
        throw EZarnException(QStringLiteral("Field not found in Data Source"));
    if (!isDateField(*f))
        throw EZarnException(QStringLiteral("Field is not a Date / DateTime Field"));
    link->bind(ds, name);
}

void TKvoRptDateRng::SetStartFld(const QString &name)
{
    setField(startLink_, name);
}

void TKvoRptDateRng::SetEndFld(const QString &name)
{
    setField(endLink_, name);
}

QString TKvoRptDateRng::GetStartFld() const
{
    return startLink_->fieldName();
}

QString TKvoRptDateRng::GetEndFld() const
{
    return endLink_->fieldName();
}

// Shows both fields again in the new format, which replaces text typed but not yet committed.
void TKvoRptDateRng::SetEditFormat(const QString &format)
{
    if (format == editFormat_)
        return;
    editFormat_ = format;
    showField(TActiveDate::adStart);
    showField(TActiveDate::adEnd);
}

// Shared by the edits and the footer, which differ only in the format passed. A missing field or a
// null value gives an empty string.
QString TKvoRptDateRng::fieldText(TActiveDate which, const QString &format) const
{
    const db::Field *f = link(which)->field();
    if (!f || f->isNull())
        return {};
    return QLocale().toString(f->asDate(), format);
}

void TKvoRptDateRng::showField(TActiveDate which)
{
    edit(which)->setText(fieldText(which, editFormat_));
}

// Hands OnPick the side that has the focus. It does nothing unless one of the edits is active, so
// the button that leads here must not take the focus itself.
void TKvoRptDateRng::CallPick()
{
    if (!editActive_ || !OnPick)
        return;
    if (edStart->hasFocus())
        OnPick(this, TActiveDate::adStart);
    else if (edEnd->hasFocus())
        OnPick(this, TActiveDate::adEnd);
}

QString TKvoRptDateRng::GetFooterStr() const
{
    QString line = DisplayLabel + QStringLiteral(" : ");
    // Both fields must be bound for the dates to appear; with one missing the line ends after the
    // colon.
    if (!startLink_->field() || !endLink_->field())
        return line;
    return line + fieldText(TActiveDate::adStart, DisplayFormat) + QStringLiteral(" to ")
           + fieldText(TActiveDate::adEnd, DisplayFormat);
}

// Turns the edit's text into a date and stores it if it changed. An empty edit leaves date
// invalid, which here stands for null and clears the field.
void TKvoRptDateRng::CommitEdit(TActiveDate which)
{
    QLineEdit *e = edit(which);
    const QString text = e->text().trimmed();
    QDate date;
    if (!text.isEmpty()) {
        const auto read = db::readShortDate(text);
        if (!read) {
            e->setFocus();
            // The focus is set before the throw, so the user is back in the edit when the error is
            // reported.
            throw EZarnException(QStringLiteral("Invalid Date. Please enter the date as ") + editFormat_);
        }
        date = *read;
    }
    db::Field *f = link(which)->field();
    if (!f || !link(which)->canModify())
        return;
    // A null field becomes an invalid QDate, equal to the one an empty edit yields. Leaving an
    // empty edit over a null field thus returns here, before the data set enters edit state.
    const QDate stored = f->isNull() ? QDate() : f->asDate();
    if (stored == date)
        return;
    try {
        db::DataSet &ds = f->dataSet();
        if (ds.state() != db::DataSetState::Edit && ds.state() != db::DataSetState::Insert)
            ds.edit();
        if (date.isValid())
            f->setAsDate(date);
        else
            f->clear();
    } catch (...) {
        e->selectAll();
        e->setFocus();
        throw;
    }
    // Shows the stored value again, so the typed text takes on the form of editFormat_.
    showField(which);
}

bool TKvoRptDateRng::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != edStart && watched != edEnd)
        return TKvoRptGroupBox::eventFilter(watched, event);
    const TActiveDate which = watched == edStart ? TActiveDate::adStart : TActiveDate::adEnd;
    const bool start = which == TActiveDate::adStart;
    switch (event->type()) {
    case QEvent::KeyPress: {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Escape) {
            showField(which);
            return true;
        }
        const QString text = key->text();
        // Only printable characters are tested. Backspace yields a control character and the arrow
        // keys yield no text, so both pass on to the edit.
        if (!text.isEmpty() && text[0].isPrint() && !acceptedDateChar(text[0]))
            return true;
        break;
    }
    case QEvent::FocusIn:
        editActive_ = true;
        if (const TNotify &h = start ? OnStartEnter : OnEndEnter)
            h(this);
        break;
    case QEvent::FocusOut:
        // Cleared before the commit, because a refused date puts the focus back and the FocusIn
        // that follows sets the flag again. Clearing it afterwards would undo that and block
        // CallPick.
        editActive_ = false;
        if (ui::runGuarded([&] { CommitEdit(which); })) {
            if (const TNotify &h = start ? OnStartExit : OnEndExit)
                h(this);
        }
        break;
    case QEvent::MouseButtonDblClick:
        if (const TNotify &h = start ? OnStartDblClick : OnEndDblClick)
            h(this);
        break;
    default: break;
    }
    return TKvoRptGroupBox::eventFilter(watched, event);
}

void TKvoRptDateRng::resizeEvent(QResizeEvent *event)
{
    TKvoRptGroupBox::resizeEvent(event);
    for (QLineEdit *e : {edStart, edEnd})
        e->resize(width() - e->x() - 4, e->height());
}

// ---- quick date ------------------------------------------------------------------

QString QuickDateText(TKvoRptQuickDateTypes type)
{
    switch (type) {
    case TKvoRptQuickDateTypes::qdStart: return QStringLiteral("Start of the Month");
    case TKvoRptQuickDateTypes::qdCurrent: return QStringLiteral("Current Date");
    case TKvoRptQuickDateTypes::qdEnd: return QStringLiteral("End of the Month");
    }
    return {};
}

TKvoRptQuickDate::TKvoRptQuickDate(QWidget *parent) : TKvoRptGroupBox(parent)
{
    DisplayLabel = QStringLiteral("Date Range");
    setTitle(DisplayLabel);
    cbStart = new QComboBox(this);
    cbStart->setObjectName(QStringLiteral("cbStart"));
    cbEnd = new QComboBox(this);
    cbEnd->setObjectName(QStringLiteral("cbEnd"));
    lblStart_ = new QLabel(QStringLiteral("Start :"), this);
    lblStart_->setBuddy(cbStart);
    lblEnd_ = new QLabel(QStringLiteral("End :"), this);
    lblEnd_->setBuddy(cbEnd);
    for (QLabel *l : {lblStart_, lblEnd_})
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    connect(cbStart, &QComboBox::activated, this, &TKvoRptQuickDate::FStartChange);
    connect(cbEnd, &QComboBox::activated, this, &TKvoRptQuickDate::FEndChange);
    resize(160, 70);
    // The lists come before the layout, since AdjustLayout takes the row height from the combo's
    // size hint.
    LoadLists();
    AdjustLayout();
}

// Moves the end type along when the new start would pass it. With the end at qdStart, choosing
// qdCurrent as start raises the end to qdCurrent; choosing qdEnd always forces the end to qdEnd.
void TKvoRptQuickDate::SetStartDateType(TKvoRptQuickDateTypes value)
{
    start_ = value;
    if (value == TKvoRptQuickDateTypes::qdEnd)
        end_ = TKvoRptQuickDateTypes::qdEnd;
    else if (value == TKvoRptQuickDateTypes::qdCurrent && end_ == TKvoRptQuickDateTypes::qdStart)
        end_ = TKvoRptQuickDateTypes::qdCurrent;
    LoadLists();
}

// An end before the start is raised to the start, not refused. With the start at qdCurrent, asking
// for qdStart stores qdCurrent.
void TKvoRptQuickDate::SetEndDateType(TKvoRptQuickDateTypes value)
{
    if (start_ == TKvoRptQuickDateTypes::qdEnd)
        end_ = TKvoRptQuickDateTypes::qdEnd;
    else if (start_ == TKvoRptQuickDateTypes::qdCurrent && value == TKvoRptQuickDateTypes::qdStart)
        end_ = TKvoRptQuickDateTypes::qdCurrent;
    else
        end_ = value;
    LoadLists();
}

// Refills both combos from start_ and end_. The loop relies on the types having the values 0 to 2
// in the order of the month.
void TKvoRptQuickDate::LoadLists()
{
    const QSignalBlocker blockStart(cbStart);
    const QSignalBlocker blockEnd(cbEnd);
    cbStart->clear();
    cbEnd->clear();
    for (int t = 0; t <= 2; ++t) {
        const auto type = TKvoRptQuickDateTypes(t);
        cbStart->addItem(QuickDateText(type), t);
        if (t >= int(start_))
            cbEnd->addItem(QuickDateText(type), t);
    }
    cbStart->setCurrentIndex(int(start_));
    // The end list begins at the start type, so its positions differ from the type values, and the
    // stored data is searched instead. With the start at qdCurrent, qdEnd has value 2 but sits at
    // position 1.
    cbEnd->setCurrentIndex(cbEnd->findData(int(end_)));
}

void TKvoRptQuickDate::FStartChange(int index)
{
    if (index >= 0)
        SetStartDateType(TKvoRptQuickDateTypes(cbStart->itemData(index).toInt()));
}

void TKvoRptQuickDate::FEndChange(int index)
{
    if (index >= 0)
        SetEndDateType(TKvoRptQuickDateTypes(cbEnd->itemData(index).toInt()));
}

QString TKvoRptQuickDate::GetFooterStr() const
{
    return DisplayLabel + QStringLiteral(" : ") + QuickDateText(start_) + QStringLiteral(" To ")
           + QuickDateText(end_);
}

// Places labels and combos from the font and the current width, then fixes the height by making
// minimum and maximum equal. The loading_ flag stops the nested call that the resize causes.
void TKvoRptQuickDate::AdjustLayout()
{
    if (loading_)
        return;
    loading_ = true; // resizing below comes back here
    const int left = fontMetrics().horizontalAdvance(QStringLiteral("Start :")) + 8;
    const int top = fontMetrics().height() + 4;
    const int w = std::max(40, width() - left - 4);
    const int h = cbStart->sizeHint().height();
    cbStart->setGeometry(left, top, w, h);
    cbEnd->setGeometry(left, top + h + 2, w, h);
    lblStart_->setGeometry(4, top, left - 8, h);
    lblEnd_->setGeometry(4, top + h + 2, left - 8, h);
    // QRect's bottom() is the last row inside, hence the + 1; the 4 is the margin. With top 20 and
    // h 24, cbEnd spans 46 to 69 and the height is 74.
    const int height = cbEnd->geometry().bottom() + 1 + 4;
    const int longest = fontMetrics().horizontalAdvance(QuickDateText(TKvoRptQuickDateTypes::qdEnd));
    setMinimumSize(std::max(kMinWidth, left + longest + 40), height);
    setMaximumHeight(height);
    resize(std::max(minimumWidth(), width()), height);
    loading_ = false;
}

void TKvoRptQuickDate::resizeEvent(QResizeEvent *event)
{
    TKvoRptGroupBox::resizeEvent(event);
    AdjustLayout();
}

void TKvoRptQuickDate::changeEvent(QEvent *event)
{
    TKvoRptGroupBox::changeEvent(event);
    // Row height, label width and top all come from the font, so a new font needs a new layout.
    if (event->type() == QEvent::FontChange)
        AdjustLayout();
}

// Returns an open table holding a single row, which the caller owns. If tableName is already
// registered, that definition stands and must contain both field names.
std::unique_ptr<db::Table> OpenDateRangeRow(const db::ConnectionPtr &con, const QString &tableName,
                                            const QString &startField, const QString &endField)
{
    auto &schema = db::SchemaRegistry::instance();
    if (!schema.find(tableName))
        schema.add({tableName, {{startField, db::FieldType::Date}, {endField, db::FieldType::Date}}, {}});
    // Rows left from an earlier use are deleted, so the row appended below is the only one.
    if (con->tableExists(tableName))
        con->execute(QStringLiteral("DELETE FROM %1").arg(tableName));
    else
        schema.createTable(*con, *schema.find(tableName));
    auto row = std::make_unique<db::Table>(con, tableName);
    row->open();
    row->append();
    // The range starts as the current month up to today: on the 17th it runs from the 1st to the
    // 17th.
    const QDate today = QDate::currentDate();
    (*row)[startField].setAsDate(QDate(today.year(), today.month(), 1));
    (*row)[endField].setAsDate(today);
    row->post();
    // The row is posted first, so it exists in the table, and then reopened for editing, so the
    // date controls can write to it at once.
    row->edit();
    return row;
}

} // namespace zarn::reportcontrols

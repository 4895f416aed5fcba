/*
 * Connects Qt widgets to the current row of a DataSet, so that a form shows field values and
 * writes back what the user enters. A control for a single field owns a FieldLink: dataset signals
 * reach the control's load() through the link's refresh signal, and user input goes back through
 * FieldLink::write(), which opens the edit first. Echoes are cut at both ends, by the link's
 * writing_ count while it writes and by a loading_ flag in controls whose change signals also fire
 * when code sets them. The grid has no link: followDataSet() moves its selection to the dataset's
 * row, onCurrentRowChanged() moves the dataset to the selected row, and syncing_ keeps the first
 * from starting the second. Widths are measured from fonts, so they are worked out again when the
 * grid's font changes.
 */
#include "zarn/ui/DataControls.h"
#include "zarn/ui/GridColumns.h"

#include "zarn/db/Query.h"
#include "zarn/ui/Prompt.h"
#include "zarn/ui/TickPaint.h"

#include <QFormLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QStyleOptionFrame>
#include <QTimer>
#include <QtDebug>
#include <algorithm>

namespace zarn::ui {

using db::DataSet;
using db::DataSetState;
using db::Field;
using db::FieldType;

namespace {

// Counts the link's own writes, so that the signals they cause do not reload
// the control while the user types.
class WritingScope {
public:
    // The counter is held by reference and must outlive the scope. Being a count and not a flag,
    // it lets scopes nest: refreshes resume when the outermost one ends.
    explicit WritingScope(int &n) : n_(n) { ++n_; }
    ~WritingScope() { release(); }
    // Ends the scope early, so that an error path can refresh the control before the function
    // returns. active_ keeps the destructor from counting down a second time.
    void release()
    {
        if (active_) {
            --n_;
            active_ = false;
        }
    }

private:
    int &n_;
    bool active_ = true;
};

bool sameKey(const QVariant &a, const QVariant &b)
{
    // A null matches another null and nothing else; without this test the text comparison below
    // would make a null equal to an empty string.
    if (a.isNull() || b.isNull())
        return a.isNull() && b.isNull();
    if (QVariant::compare(a, b) == QPartialOrdering::Equivalent)
        return true;
    // Keys of different types can still name the same row: a number 7 in the list matches the text
    // "7" in the field.
    return a.toString() == b.toString();
}

constexpr int NoMaxLength = 32767; // QLineEdit's own default

// Runs `changed` whenever the watched widget's font changes.
class FontWatch : public QObject {
public:
    // The watched widget is the parent, so the watch goes when the widget does and the callback
    // may refer to that widget.
    FontWatch(QWidget *watched, std::function<void()> changed) : QObject(watched), changed_(std::move(changed))
    {
        watched->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        // The event is passed on in any case, so the widget still handles its own font change.
        if (event->type() == QEvent::FontChange)
            changed_();
        return false;
    }

private:
    std::function<void()> changed_;
};

} // namespace

// Drops the shortcut marks of a caption and turns a doubled mark into one plain character: "&Save
// && Exit" gives "Save & Exit". A single mark at the very end is dropped too.
QString plainCaption(const QString &caption)
{
    QString out;
    out.reserve(caption.size());
    for (int i = 0; i < caption.size(); ++i) {
        if (caption.at(i) == QLatin1Char('&')) {
            if (i + 1 < caption.size() && caption.at(i + 1) == QLatin1Char('&'))
                out += caption.at(++i);
            continue;
        }
        out += caption.at(i);
    }
    return out;
}

QLabel *buddyLabel(const QString &caption, QWidget *widget, QWidget *parent)
{
    auto *label = new QLabel(caption, parent);
    label->setBuddy(widget);
    if (qobject_cast<QComboBox *>(widget))
        nameCombosByTheirCaptions();
    // A name the widget already has is kept, such as the one a data control takes from its own
    // caption.
    if (widget->accessibleName().isEmpty())
        widget->setAccessibleName(plainCaption(caption).trimmed());
    return label;
}

QLabel *addLabeled(QFormLayout *layout, const QString &caption, QWidget *widget)
{
    QLabel *label = buddyLabel(caption, widget);
    layout->addRow(label, widget);
    return label;
}

int textWidthForChars(const QFontMetrics &fm, int chars)
{
    // A negative count measures as 0 and a very large field size stops at kWidestShownChars, so a
    // long text column cannot ask for an endless width. With 20 characters the result is the
    // widest of 20 "x", 20 "0", 20 average characters and 8 "W".
    chars = std::clamp(chars, 0, kWidestShownChars);
    // Ordinary text averages no wider than a lower-case letter or a digit;
    // a short code may be all capitals.
    return std::max({fm.horizontalAdvance(QString(chars, QLatin1Char('x'))),
                     fm.horizontalAdvance(QString(chars, QLatin1Char('0'))), fm.averageCharWidth() * chars,
                     fm.horizontalAdvance(QString(std::min(chars, 8), QLatin1Char('W')))});
}

int lineEditWidthForChars(const QLineEdit &edit, int chars)
{
    const QFontMetrics fm = edit.fontMetrics();
    const QMargins tm = edit.textMargins();
    const QMargins cm = edit.contentsMargins();
    // Measured as the line edit measures its own hint: two pixels each side
    // of the text, then its margins and the style's frame.
    const QSize text(textWidthForChars(fm, chars) + 4 + tm.left() + tm.right() + cm.left() + cm.right(),
                     fm.height() + tm.top() + tm.bottom() + cm.top() + cm.bottom());
    QStyleOptionFrame option;
    option.initFrom(&edit);
    // An edit without a frame reports a line width of 0, so that the style need not reserve room
    // for a border that is not drawn.
    option.lineWidth = edit.hasFrame() ? edit.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, &edit) : 0;
    return edit.style()->sizeFromContents(QStyle::CT_LineEdit, &option, text, &edit).width();
}

void fitToChars(QLineEdit *edit, int chars)
{
    // Sets a minimum, so a layout may still stretch the edit. The width comes from the font the
    // edit has now; after a font change it has to be called again.
    edit->setMinimumWidth(lineEditWidthForChars(*edit, chars));
}

void widenToColumns(QTableView &view)
{
    int columns = 0;
    const QHeaderView *header = view.horizontalHeader();
    for (int c = 0; c < header->count(); ++c)
        if (!header->isSectionHidden(c))
            columns += header->sectionSize(c);
    // The size hint is used because the real width of the row titles may not be known before the
    // view is laid out.
    const int rowTitles = view.verticalHeader()->isHidden() ? 0 : view.verticalHeader()->sizeHint().width();
    const int bar = view.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &view);
    // Room for the scroll bar is kept whether or not it shows. Columns of 100 and 80 pixels with
    // hidden row titles, a bar of 17 and a frame of 1 give 180 + 0 + 17 + 2 = 199.
    view.setMinimumWidth(columns + rowTitles + bar + 2 * view.frameWidth());
}

void growColumnToContents(QTableView &view, int column)
{
    const int title = view.horizontalHeader()->sectionSizeHint(column);
    // Public as the item view's: the table's own is protected.
    const int cells = static_cast<const QAbstractItemView &>(view).sizeHintForColumn(column);
    // A longer stored text is shown in part, as in every other column.
    const int widest = textWidthForChars(view.fontMetrics(), kWidestShownChars) + 12;
    // The column never gets narrower, and the cap applies to the cells but not to the title. With
    // a current width of 80, cells of 300, a cap of 250 and a title of 90, the column becomes 250.
    view.setColumnWidth(column, std::max({view.columnWidth(column), std::min(cells, widest), title}));
}

// ---------------------------------------------------------------- FieldLink

FieldLink::FieldLink(QObject *parent) : QObject(parent) {}

void FieldLink::bind(DataSet *ds, const QString &fieldName)
{
    // Checked before anything changes, so if it throws, the link keeps its former dataset and
    // field. The control is passed as the owner when the link has one.
    requireField(parent() ? parent() : this, ds, fieldName);
    // Without this a second bind() would leave the old dataset's signals refreshing the control as
    // well.
    if (ds_)
        disconnect(ds_, nullptr, this, nullptr);
    ds_ = ds;
    fieldName_ = fieldName;
    if (ds) {
        connect(ds, &DataSet::scrolled, this, &FieldLink::emitRefresh);
        connect(ds, &DataSet::stateChanged, this, &FieldLink::emitRefresh);
        connect(ds, &DataSet::dataChanged, this, &FieldLink::emitRefresh);
        connect(ds, &DataSet::fieldChanged, this, &FieldLink::onFieldChanged);
    }
    // Sent even for a null dataset, so that the control empties itself. It is how a control's
    // bind() gets to its load().
    emit refresh();
}

// Finds the field by name at every call and keeps no pointer, so a dataset that was closed or
// opened again gives a current answer. Null means unbound, closed or no such field, and callers
// have to test for it.
Field *FieldLink::field() const
{
    if (!ds_ || !ds_->isActive() || fieldName_.isEmpty())
        return nullptr;
    return ds_->findField(fieldName_);
}

bool FieldLink::canModify() const
{
    const Field *f = field();
    return f && fieldWritable(*f);
}

bool FieldLink::isEditing() const
{
    return ds_ && (ds_->state() == DataSetState::Edit || ds_->state() == DataSetState::Insert);
}

void FieldLink::emitRefresh()
{
    // A refresh that arrives during the link's own write is dropped, not put off. A control that
    // needs one afterwards calls load() itself.
    if (writing_ == 0)
        emit refresh();
}

void FieldLink::onFieldChanged(int index)
{
    // A calculated or lookup field is worked out again after any change of
    // the row, since it may depend on the field that changed.
    const Field *f = field();
    // If field 2 changes, a control on data field 5 stays as it is, while one on a lookup field
    // reloads.
    if (f && (f->index() == index || f->kind() != db::FieldKind::Data))
        emitRefresh();
}

bool FieldLink::startEdit()
{
    // A missing or read-only field returns quietly; no message is shown.
    if (!canModify())
        return false;
    if (isEditing())
        return true;
    // edit() changes the dataset's state, and the refresh from that would replace the character
    // the user has just typed with the stored value.
    WritingScope scope(writing_);
    try {
        ds_->edit();
        return true;
    } catch (const PromptScriptError &) {
        // Handed on to the caller instead of shown. This clause must stay ahead of the general
        // one, which would take the exception if it matched too.
        throw;
    } catch (const std::exception &e) {
        // Released before the message and the refresh: with the count still raised, emitRefresh()
        // would do nothing and the refused typing would stay on screen.
        scope.release();
        showError(e);
        emitRefresh();
        return false;
    }
}

// Runs one change on the field, opening the edit if needed, and returns whether it went through.
// On failure the control is not refreshed: the caller decides whether to keep the typed text or
// call load(). With quiet set, a refused change shows no message, though a refused start of the
// edit still does.
bool FieldLink::write(const std::function<void(Field &)> &change, bool quiet)
{
    if (!startEdit())
        return false;
    // Looked up after the edit has started, since the dataset's handlers may have run in between.
    Field *f = field();
    if (!f)
        return false;
    WritingScope scope(writing_);
    try {
        change(*f);
        return true;
    } catch (const PromptScriptError &) {
        throw;
    } catch (const std::exception &e) {
        scope.release();
        if (!quiet)
            showError(e);
        return false;
    }
}

// ---------------------------------------------------------------- DBEdit

DBEdit::DBEdit(const QString &caption, QWidget *parent) : MaskEdit(parent), link_(new FieldLink(this))
{
    setAccessibleName(plainCaption(caption));
    connect(link_, &FieldLink::refresh, this, &DBEdit::load);
    // textEdited comes from the user's typing and not from setText(), so this control needs no
    // loading_ flag.
    connect(this, &QLineEdit::textEdited, this, &DBEdit::onEdited);
    connect(this, &QLineEdit::editingFinished, this, &DBEdit::onFinished);
    // Not bound yet, the edit starts out blank and read-only; the constructor that takes a dataset
    // binds afterwards and loads again.
    load();
}

DBEdit::DBEdit(DataSet *ds, const QString &field, const QString &caption, QWidget *parent) : DBEdit(caption, parent)
{
    bind(ds, field);
}

void DBEdit::bind(DataSet *ds, const QString &field)
{
    link_->bind(ds, field);
}

void DBEdit::load()
{
    // pending_ means that the edit shows typing the field does not hold yet. Loading replaces that
    // typing, so callers who want to keep it must test pending_ first.
    pending_ = false;
    const Field *f = link_->field();
    setReadOnly(!link_->canModify());
    // Without a field, the mask and length limit of an earlier binding are removed as well as the
    // text.
    if (!f) {
        setEditMask(QString());
        setMaxLength(NoMaxLength);
        if (!text().isEmpty())
            setText(QString());
        return;
    }
    setEditMask(f->editMask);
    if (isMasked()) {
        // Shown and edited through the mask; a value that does not fit shows
        // as stored, and showing never writes it.
        if (maxLength() != NoMaxLength) {
            setMaxLength(NoMaxLength);
            updateGeometry();
        }
        setValue(f->isNull() ? QString() : f->asString());
        return;
    }
    const int widthBefore = maxLength();
    // A String field with a known size limits the typing to that size; for other fields the limit
    // goes back to the default. sizeHint() depends on the limit, hence updateGeometry() when it
    // changes.
    setMaxLength(f->type() == FieldType::String && f->size() > 0 ? f->size() : NoMaxLength);
    if (maxLength() != widthBefore)
        updateGeometry();
    // Edited as stored text, shown as formatted text; a get-text event
    // decides both, its set-text event reads it back.
    const QString t = hasFocus() ? editText(*f) : f->displayText();
    // Setting the same text again would move the cursor to the end and lose the undo steps.
    if (text() != t)
        setText(t);
}

// Asks for the width of the whole value: the mask's length when masked, else the length limit. An
// edit with neither keeps Qt's own hint.
QSize DBEdit::sizeHint() const
{
    QSize hint = QLineEdit::sizeHint();
    if (isMasked())
        hint.setWidth(lineEditWidthForChars(*this, editMask().size()));
    else if (maxLength() < NoMaxLength)
        hint.setWidth(lineEditWidthForChars(*this, maxLength()));
    return hint;
}

// Opens the edit with the first keystroke, so the dataset shows as being edited while the user
// types. Unmasked text is written at each keystroke, and pending_ records whether the field
// refused it; masked text is always left pending.
void DBEdit::onEdited(const QString &text)
{
    if (!link_->startEdit())
        return;
    if (isMasked()) {
        pending_ = true; // written when the user leaves the edit
        return;
    }
    // Partial input may not parse or validate yet: refusals wait until the
    // user leaves the control.
    pending_ = !link_->write([&](Field &f) { f.setText(text); }, true);
}

void DBEdit::onFinished()
{
    // Text that the field took while it was typed is not written again, and masked text goes
    // through commitMasked() instead.
    if (!pending_ || isMasked())
        return;
    // This time a refusal is shown. On failure the text and pending_ both stay, so the user can
    // correct the entry.
    if (link_->write([&](Field &f) { f.setText(text()); }))
        load();
}

void DBEdit::focusInEvent(QFocusEvent *e)
{
    // Changes the formatted text to the text for editing. It comes before the base call, which may
    // select the whole text when Tab enters the edit; setting the text later would undo that
    // selection.
    if (!pending_)
        load();
    QLineEdit::focusInEvent(e);
}

// Returns true when the user may leave the edit: nothing is pending, there is no field, or the
// value was stored. False means the entry was refused and stays pending.
bool DBEdit::commitMasked()
{
    if (!pending_)
        return true;
    const Field *f = link_->field();
    if (!f)
        return true;
    const QString shownName = f->displayLabel.isEmpty() ? f->name() : f->displayLabel;
    // A half-filled mask stops here, before the field is touched; the message carries the field's
    // label, or its name if it has no label.
    if (!runGuarded([&] { requireComplete(shownName); }))
        return false;
    const QString typed = value();
    if (!link_->write([&](Field &field) { field.setText(typed); }))
        return false;
    pending_ = false;
    load();
    return true;
}

void DBEdit::focusOutEvent(QFocusEvent *e)
{
    // The base call comes first because QLineEdit reports the end of editing from it: onFinished()
    // has then run, and pending_ below tells whether the text was stored.
    MaskEdit::focusOutEvent(e);
    // Another window taking the focus (a message, a menu) is not leaving.
    const bool leaving = e->reason() != Qt::ActiveWindowFocusReason && e->reason() != Qt::PopupFocusReason;
    if (isMasked() && pending_ && leaving) {
        // The focus is already on its way elsewhere during this event, so it is taken back once
        // the event loop runs again.
        if (!commitMasked())
            QTimer::singleShot(0, this, [this] { setFocus(Qt::OtherFocusReason); });
        return;
    }
    // Changes back to the formatted text; a refused entry stays visible as typed.
    if (!pending_)
        load();
}

void DBEdit::keyPressEvent(QKeyEvent *e)
{
    // Escape is used up here while typing is pending, so it does not also close a dialog. With
    // nothing pending it goes on as usual.
    if (e->key() == Qt::Key_Escape && pending_) {
        load(); // back to the field's value
        return;
    }
    // A refused entry also stops the key, so Enter cannot set off a dialog's default button with
    // the value not stored.
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && isMasked() && !commitMasked())
        return;
    MaskEdit::keyPressEvent(e);
}

// ---------------------------------------------------------------- DBMemo

DBMemo::DBMemo(const QString &caption, QWidget *parent) : QPlainTextEdit(parent), link_(new FieldLink(this))
{
    setAccessibleName(plainCaption(caption));
    setTabChangesFocus(true); // Tab leaves the memo, as in every other control
    connect(link_, &FieldLink::refresh, this, &DBMemo::load);
    // textChanged also fires when load() sets the text, which is why loading_ is needed here.
    connect(this, &QPlainTextEdit::textChanged, this, &DBMemo::onChanged);
    load();
}

DBMemo::DBMemo(DataSet *ds, const QString &field, const QString &caption, QWidget *parent) : DBMemo(caption, parent)
{
    bind(ds, field);
}

void DBMemo::bind(DataSet *ds, const QString &field)
{
    link_->bind(ds, field);
}

void DBMemo::load()
{
    const Field *f = link_->field();
    setReadOnly(!link_->canModify());
    const QString t = f ? f->asString() : QString();
    // Replacing the text would put the cursor at the start and clear the undo steps, so an equal
    // text is left alone.
    if (toPlainText() == t)
        return;
    loading_ = true;
    setPlainText(t);
    loading_ = false;
}

void DBMemo::onChanged()
{
    if (loading_)
        return;
    const QString t = toPlainText();
    // Each change is written at once. If the field refuses it, the memo goes back to the stored
    // text and the last change is lost.
    if (!link_->write([&](Field &f) { f.setText(t); }))
        load();
}

// ---------------------------------------------------------------- DBCheckBox

DBCheckBox::DBCheckBox(const QString &caption, QWidget *parent)
    : QCheckBox(caption, parent), link_(new FieldLink(this))
{
    setAccessibleName(plainCaption(caption));
    connect(link_, &FieldLink::refresh, this, &DBCheckBox::load);
    // clicked comes from the user and not from setChecked(), so load() cannot cause a write.
    connect(this, &QCheckBox::clicked, this, &DBCheckBox::onClicked);
    load();
}

DBCheckBox::DBCheckBox(DataSet *ds, const QString &field, const QString &caption, QWidget *parent)
    : DBCheckBox(caption, parent)
{
    bind(ds, field);
}

void DBCheckBox::bind(DataSet *ds, const QString &field)
{
    link_->bind(ds, field);
}

// An empty checked string means that the field is read and written as a boolean; otherwise these
// two texts are what gets stored.
void DBCheckBox::setValueStrings(const QString &checked, const QString &unchecked)
{
    checkedValue_ = checked;
    uncheckedValue_ = unchecked;
    load();
}

void DBCheckBox::load()
{
    const Field *f = link_->field();
    setEnabled(link_->canModify());
    bool on = false;
    // With "Y" as the checked value, a stored "y " shows ticked. Null and any other text show
    // unticked, and stay stored as they are until the user clicks.
    if (f && !f->isNull())
        on = checkedValue_.isEmpty() ? f->asBoolean()
                                     : f->asString().trimmed().compare(checkedValue_, Qt::CaseInsensitive) == 0;
    setChecked(on);
}

void DBCheckBox::onClicked(bool checked)
{
    const bool ok = link_->write([&](Field &f) {
        if (checkedValue_.isEmpty())
            f.setAsBoolean(checked);
        else
            f.setAsString(checked ? checkedValue_ : uncheckedValue_);
    });
    // The box has already changed its tick when this runs, so a refused write must put it back.
    if (!ok)
        load();
}

// ---------------------------------------------------------------- DBComboBox

DBComboBox::DBComboBox(const QString &caption, QWidget *parent) : QComboBox(parent), link_(new FieldLink(this))
{
    nameCombosByTheirCaptions();
    setAccessibleName(plainCaption(caption));
    connect(link_, &FieldLink::refresh, this, &DBComboBox::load);
    connect(this, &QComboBox::activated, this, &DBComboBox::onActivated);
    connect(this, &QComboBox::editTextChanged, this, &DBComboBox::onTextEdited);
    // Items are mostly added after the box is bound; the box takes its first
    // item then, which must not stand for the stored value.
    connect(model(), &QAbstractItemModel::rowsInserted, this, &DBComboBox::onItemsChanged);
    // These changes can also move or remove the matching item. The connections belong to the model
    // the box has now; after setModel() they would have to be made again.
    connect(model(), &QAbstractItemModel::rowsRemoved, this, &DBComboBox::onItemsChanged);
    connect(model(), &QAbstractItemModel::modelReset, this, &DBComboBox::onItemsChanged);
    connect(model(), &QAbstractItemModel::dataChanged, this, &DBComboBox::onItemsChanged);
    load();
}

DBComboBox::DBComboBox(DataSet *ds, const QString &field, const QString &caption, QWidget *parent)
    : DBComboBox(caption, parent)
{
    bind(ds, field);
}

void DBComboBox::bind(DataSet *ds, const QString &field)
{
    link_->bind(ds, field);
}

void DBComboBox::load()
{
    const Field *f = link_->field();
    setEnabled(link_->canModify());
    const QString t = f ? f->asString() : QString();
    int at = findText(t);
    // Setting the index or the text sends editTextChanged, which must not be taken for typing.
    loading_ = true;
    if (isEditable()) {
        setPlaceholderText(QString());
        if (at >= 0) {
            if (currentIndex() != at)
                setCurrentIndex(at);
        } else if (currentText() != t) {
            setEditText(t);
        }
    } else {
        // A fixed list gets a second search that ignores case and outer spaces: a stored "open "
        // selects "Open". The stored spelling stays until the user picks an item. Blank text is
        // left out, so it matches no item here.
        for (int i = 0; i < count() && at < 0 && !t.trimmed().isEmpty(); ++i)
            if (itemText(i).trimmed().compare(t.trimmed(), Qt::CaseInsensitive) == 0)
                at = i;
        // A stored value the list does not offer still shows (as the
        // placeholder), and stays stored until the user picks another.
        setPlaceholderText(at < 0 ? t.trimmed() : QString());
        // An index of -1 selects nothing and lets the placeholder show.
        setCurrentIndex(at);
    }
    loading_ = false;
}

void DBComboBox::onItemsChanged()
{
    if (!loading_)
        load();
}

void DBComboBox::onActivated(int index)
{
    const QString t = itemText(index);
    // The box already shows the picked item, so after a refusal the stored value has to be shown
    // again.
    if (!link_->write([&](Field &f) { f.setText(t); }))
        load();
}

void DBComboBox::onTextEdited(const QString &text)
{
    // Only typing marks the text modified; the box setting it does not.
    if (loading_ || !isEditable() || !lineEdit()->isModified() || !link_->startEdit())
        return;
    // Half-typed text may not be valid yet, so a refusal by the field shows no message.
    link_->write([&](Field &f) { f.setText(text); }, true);
}

// ---------------------------------------------------------------- DBLookupCombo

DBLookupCombo::DBLookupCombo(const QString &caption, QWidget *parent)
    : QComboBox(parent), link_(new FieldLink(this))
{
    nameCombosByTheirCaptions();
    setAccessibleName(plainCaption(caption));
    connect(link_, &FieldLink::refresh, this, &DBLookupCombo::load);
    connect(this, &QComboBox::activated, this, &DBLookupCombo::onActivated);
    load();
}

DBLookupCombo::DBLookupCombo(DataSet *ds, const QString &field, const QString &caption, QWidget *parent)
    : DBLookupCombo(caption, parent)
{
    bind(ds, field);
}

void DBLookupCombo::bind(DataSet *ds, const QString &field)
{
    link_->bind(ds, field);
}

void DBLookupCombo::setListSource(DataSet *list, const QString &keyField, const QString &displayField)
{
    // The old list must stop reloading this box once another one takes its place.
    if (list_)
        disconnect(list_, nullptr, this, nullptr);
    list_ = list;
    keyField_ = keyField;
    displayField_ = displayField;
    if (list) {
        connect(list, &DataSet::dataChanged, this, &DBLookupCombo::reloadList);
        connect(list, &DataSet::stateChanged, this, [this] {
            // Only opening and closing change what the list offers.
            if (list_ && (list_->state() == DataSetState::Browse || list_->state() == DataSetState::Inactive))
                reloadList();
        });
    }
    reloadList();
}

void DBLookupCombo::setAllowNull(bool allow)
{
    allowNull_ = allow;
    reloadList();
}

void DBLookupCombo::reloadList()
{
    // Filling an empty combo box makes it select its first item. That selection says nothing about
    // the field; load() at the end finds the right one.
    loading_ = true;
    clear();
    // The blank item has an invalid key, which sameKey() matches to a null field and onActivated()
    // turns into clear().
    if (allowNull_)
        addItem(QString(), QVariant());
    if (list_ && list_->isActive()) {
        const Field *key = list_->findField(keyField_);
        const Field *shown = list_->findField(displayField_);
        if (key && shown) {
            try {
                constexpr int Page = 256;
                const qint64 n = list_->recordCount();
                // With 600 records the pages start at 0, 256 and 512, and the last one brings 88
                // rows. A short page ends the loop even if the record count promised more.
                for (qint64 at = 0; at < n; at += Page) {
                    const auto rows = list_->rowsAt(at, Page);
                    for (const auto &r : rows)
                        if (key->index() < r.values.size() && shown->index() < r.values.size())
                            addItem(db::formatValue(shown->type(), r.values.at(shown->index()), shown->displayFormat),
                                    r.values.at(key->index()));
                    if (int(rows.size()) < Page)
                        break;
                }
            } catch (const std::exception &e) {
                // The items read before the failure stay in the list, and the box still loads its
                // field below.
                qWarning() << "lookup list cannot be read:" << e.what();
            }
        } else {
            qWarning() << "lookup list has no field" << (key ? displayField_ : keyField_);
        }
    }
    loading_ = false;
    load();
}

void DBLookupCombo::load()
{
    const Field *f = link_->field();
    setEnabled(link_->canModify());
    int at = -1;
    if (f) {
        const QVariant v = f->value();
        // The first match wins if a key appears twice. Without a match nothing is selected, and
        // the field keeps its value.
        for (int i = 0; i < count() && at < 0; ++i)
            if (sameKey(itemData(i), v))
                at = i;
    }
    loading_ = true;
    setCurrentIndex(at);
    loading_ = false;
}

void DBLookupCombo::onActivated(int index)
{
    if (loading_)
        return;
    const QVariant key = itemData(index);
    const bool ok = link_->write([&](Field &f) {
        // An invalid key comes from the blank item and stores null.
        if (key.isValid())
            f.setValue(key);
        else
            f.clear();
    });
    if (!ok)
        load();
}

// ---------------------------------------------------------------- DBDateEdit

DBDateEdit::DBDateEdit(const QString &caption, QWidget *parent) : QDateEdit(parent), link_(new FieldLink(this))
{
    setAccessibleName(plainCaption(caption));
    // The lowest date stands for "no date" and shows blank.
    setMinimumDate(noDate());
    // One space and not an empty text, because Qt takes an empty special text to mean that there
    // is none and would show the lowest date itself.
    setSpecialValueText(QStringLiteral(" "));
    setCalendarPopup(true);
    connect(link_, &FieldLink::refresh, this, &DBDateEdit::load);
    // dateChanged also fires when load() sets the date, so loading_ has to hold back the write.
    connect(this, &QDateEdit::dateChanged, this, &DBDateEdit::onDateChanged);
    load();
}

DBDateEdit::DBDateEdit(DataSet *ds, const QString &field, const QString &caption, QWidget *parent)
    : DBDateEdit(caption, parent)
{
    bind(ds, field);
}

void DBDateEdit::bind(DataSet *ds, const QString &field)
{
    link_->bind(ds, field);
}

void DBDateEdit::load()
{
    const Field *f = link_->field();
    setReadOnly(!link_->canModify());
    if (f && !f->displayFormat.isEmpty() && displayFormat() != f->displayFormat)
        setDisplayFormat(f->displayFormat);
    const QDate d = f && !f->isNull() ? f->asDate() : QDate();
    loading_ = true;
    // Null, invalid and too early dates all show blank. Showing them does not change what is
    // stored, since loading_ is set.
    setDate(d.isValid() && d > noDate() ? d : noDate());
    loading_ = false;
}

void DBDateEdit::onDateChanged(const QDate &d)
{
    if (loading_)
        return;
    const bool ok = link_->write([&](Field &f) {
        // The blank date is stored as null, not as the lowest date. A DateTime field gets the
        // picked date at 00:00, which replaces any time of day it held.
        if (d == noDate() || !d.isValid())
            f.clear();
        else if (f.type() == FieldType::DateTime)
            f.setAsDateTime(QDateTime(d, QTime(0, 0)));
        else
            f.setAsDate(d);
    });
    if (!ok)
        load();
}

void DBDateEdit::keyPressEvent(QKeyEvent *e)
{
    if (!isReadOnly()) {
        const bool wholeSelected = !lineEdit()->text().isEmpty()
                                   && lineEdit()->selectedText() == lineEdit()->text();
        const bool del = e->key() == Qt::Key_Delete || e->key() == Qt::Key_Backspace;
        // Delete or Backspace empties the date when all of it is selected or Ctrl is held;
        // otherwise the key edits one section as usual. setDate() leads to onDateChanged(), which
        // clears the field.
        if (del && (wholeSelected || e->modifiers().testFlag(Qt::ControlModifier))) {
            setDate(noDate());
            return;
        }
        const bool starts = (e->key() >= Qt::Key_0 && e->key() <= Qt::Key_9) || e->key() == Qt::Key_Up
                            || e->key() == Qt::Key_Down || e->key() == Qt::Key_PageUp
                            || e->key() == Qt::Key_PageDown;
        // From blank, typing starts at today and not at the lowest date. The first section is
        // selected and the key then goes on to the base class, so a digit or an arrow acts on that
        // section.
        if (isNull() && starts) {
            setDate(QDate::currentDate());
            setSelectedSection(sectionAt(0));
        }
    }
    QDateEdit::keyPressEvent(e);
}

// ---------------------------------------------------------------- DBGrid

DBGrid::DBGrid(const QString &caption, QWidget *parent) : QTableView(parent)
{
    setAccessibleName(plainCaption(caption));
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setItemDelegate(new DataGridDelegate(this));
    setTabKeyNavigation(false); // Tab moves on to the next control
    setAlternatingRowColors(true);
    verticalHeader()->setVisible(false);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    // Widths follow the font the grid draws with, which it may take from a
    // parent only once it is placed.
    new FontWatch(this, [this] {
        // The font may change before the first bind(), when there is no model to measure.
        if (model_)
            applyColumnWidths();
    });
}

DBGrid::DBGrid(DataSet *ds, const QString &caption, QWidget *parent) : DBGrid(caption, parent)
{
    bind(ds);
}

void DBGrid::bind(DataSet *ds)
{
    if (ds_)
        disconnect(ds_, nullptr, this, nullptr);
    ds_ = ds;
    // setModel() makes a new selection model but deletes neither the old one nor the old model.
    // Both are kept here and deleted after the change, so the view never points at a deleted
    // object.
    QItemSelectionModel *oldSelection = selectionModel();
    DataSetModel *oldModel = model_;
    model_ = new DataSetModel(ds, this);
    setModel(model_);
    delete oldSelection;
    delete oldModel;
    // Must follow setModel(), since the selection model it listens to is new with every bind.
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this, &DBGrid::onCurrentRowChanged);
    // Connected after the view's own handling of the reset, which drops the current cell;
    // followDataSet() then selects the row again.
    connect(model_, &QAbstractItemModel::modelReset, this, [this] {
        applyColumnWidths();
        followDataSet();
    });
    if (ds)
        connect(ds, &DataSet::scrolled, this, &DBGrid::followDataSet);
    applyColumnWidths();
    followDataSet();
}

void DBGrid::setEditing(bool on)
{
    setEditTriggers(on ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                             | QAbstractItemView::AnyKeyPressed
                       : QAbstractItemView::NoEditTriggers);
}

DataGridDelegate::DataGridDelegate(DBGrid *grid) : QStyledItemDelegate(grid), grid_(grid) {}

namespace {

// Null for a stock editor and for a MaskEdit without a mask, so that callers fall back on the
// stock behaviour.
MaskEdit *maskedEditor(QObject *editor)
{
    auto *edit = qobject_cast<MaskEdit *>(editor);
    return edit && edit->isMasked() ? edit : nullptr;
}

} // namespace

QWidget *DataGridDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                                        const QModelIndex &index) const
{
    const Field *f = grid_->dataSetModel() ? grid_->dataSetModel()->fieldAt(index.column()) : nullptr;
    if (!f || f->editMask.isEmpty())
        return QStyledItemDelegate::createEditor(parent, option, index);
    auto *edit = new MaskEdit(parent);
    edit->setFrame(false);
    edit->setEditMask(f->editMask);
    return edit;
}

void DataGridDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    // The value goes in through the mask; the stock delegate would set the editor's text directly.
    if (MaskEdit *edit = maskedEditor(editor))
        edit->setValue(index.data(Qt::EditRole).toString());
    else
        QStyledItemDelegate::setEditorData(editor, index);
}

void DataGridDelegate::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    MaskEdit *edit = maskedEditor(editor);
    if (!edit) {
        QStyledItemDelegate::setModelData(editor, model, index);
        return;
    }
    // A half-filled cell is never written; leaving it is refused where the
    // editor closes. Nothing typed writes nothing: the edit text of a value
    // shown through the mask need not be the value stored (" 9:30", "9:30").
    if (edit->isEdited() && edit->isComplete())
        model->setData(index, edit->value(), Qt::EditRole);
}

// Returns true when the editor has to stay open because its mask is half filled, after telling the
// user. Editors without a mask are never refused.
bool DataGridDelegate::refuseIncomplete(QWidget *editor, bool refocus) const
{
    MaskEdit *edit = maskedEditor(editor);
    if (!edit || edit->isComplete())
        return false;
    const Field *f = grid_->dataSetModel() ? grid_->dataSetModel()->fieldAt(grid_->currentIndex().column()) : nullptr;
    const QString shownName = !f ? QString() : f->displayLabel.isEmpty() ? f->name() : f->displayLabel;
    runGuarded([&] { edit->requireComplete(shownName); });
    // Needed when the focus is already leaving; after a key press the editor still has it. The
    // timer is tied to the editor, so nothing runs if the editor is deleted first.
    if (refocus)
        QTimer::singleShot(0, edit, [edit] { edit->setFocus(Qt::OtherFocusReason); });
    return true;
}

bool DataGridDelegate::eventFilter(QObject *object, QEvent *event)
{
    auto *focusEditor = qobject_cast<QWidget *>(object);
    if (event->type() == QEvent::FocusOut && focusEditor) {
        // Another window taking the focus (a message, a menu) is not leaving.
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason
            && refuseIncomplete(focusEditor, true))
            return true;
    }
    // Enter stores the typed value at once and then reaches the grid, which
    // decides where the cursor goes next (the stock delegate stores it
    // later, after the grid has moved on).
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        auto *editor = qobject_cast<QWidget *>(object);
        const bool leaves = key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Tab
                            || key == Qt::Key_Backtab;
        // Returning true uses up the key, so the grid does not move on from a cell whose entry was
        // refused.
        if (editor && leaves && refuseIncomplete(editor, false))
            return true;
        if (editor && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
            // The value must be committed before the editor closes, because setModelData() reads
            // it from the editor.
            emit commitData(editor);
            emit closeEditor(editor, QAbstractItemDelegate::SubmitModelCache);
            return false;
        }
    }
    return QStyledItemDelegate::eventFilter(object, event);
}

void DataGridDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const Field *f = grid_->dataSetModel() ? grid_->dataSetModel()->fieldAt(index.column()) : nullptr;
    // A Boolean column is painted as a tick, unless the field has a get-text event: then the text
    // it supplies is shown.
    if (!f || f->type() != FieldType::Boolean || f->onGetText) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    QStyleOptionViewItem cell = option;
    initStyleOption(&cell, index);
    paintTickCell(*painter, cell, index.data(Qt::EditRole).toBool());
}

namespace {

constexpr int kCellPadding = 12;

// A title as its header draws it: bold while its column holds the
// selection, as a chosen row makes every column do.
int titleWidth(const QHeaderView &header, const QString &title)
{
    QFont bold = header.font();
    bold.setBold(true);
    return QFontMetrics(bold).horizontalAdvance(title);
}

} // namespace

void setColumnTextWidth(QTableView &view, int column, int pixels)
{
    // The padding is added to the title but not to the given width: 60 pixels against a title of
    // 70 give 70 + 12 = 82.
    view.setColumnWidth(column, std::max(pixels, titleWidth(*view.horizontalHeader(),
                                                            view.model()->headerData(column, Qt::Horizontal).toString()) +
                                                     kCellPadding));
}

void goToCell(QAbstractItemView &view, int row, int column)
{
    view.setCurrentIndex(view.model()->index(row, column));
    // Changing the row can set off handlers that set the current cell again, in another column.
    // The second call then changes the column alone. If the view ended up on another row, because
    // the move was refused, it is left there.
    if (view.currentIndex().row() == row && view.currentIndex().column() != column)
        view.setCurrentIndex(view.model()->index(row, column));
}

void DBGrid::setColumnTextWidth(int column, int pixels)
{
    // Kept by field name, so applyColumnWidths() can use the width again after a reset or in
    // another column order. The grid must be bound first, as the title is read from its model.
    if (const Field *f = model_ ? model_->fieldAt(column) : nullptr)
        textWidths_.insert(f->name(), pixels);
    // The prefix is needed: without it the name would find this member, which takes no view.
    ui::setColumnTextWidth(*this, column, pixels);
}

void DBGrid::applyColumnWidths()
{
    // A set display width counts in digits; otherwise a text column is as
    // wide as its stored width, and never narrower than its title.
    const QFontMetrics fm = fontMetrics();
    const int digit = fm.horizontalAdvance(QLatin1Char('0'));
    // A grid measures again at every reset of its rows, and measuring a
    // text shapes it: a width is kept by its font and what was measured, for
    // every grid of the thread (a few fonts, sizes and titles).
    thread_local QHash<QString, int> kept;
    const QString cellFont = font().key() + QLatin1Char('\n'), titleFont = horizontalHeader()->font().key() + QLatin1Char('\n');
    // Measures when the key is new and otherwise returns the kept width. The result is a copy, so
    // a later insert into the hash cannot disturb it.
    const auto measured = [](const QString &key, const auto &measure) {
        auto at = kept.constFind(key);
        if (at == kept.cend())
            at = kept.insert(key, measure());
        return *at;
    };
    for (int c = 0; c < model_->columnCount(); ++c) {
        const Field *f = model_->fieldAt(c);
        if (!f)
            continue;
        // A width set by hand comes first, then the field's display width, then the size of a
        // String field. Other columns keep the width they have.
        if (const auto set = textWidths_.constFind(f->name()); set != textWidths_.cend()) {
            ui::setColumnTextWidth(*this, c, *set);
        } else if (f->displayWidth > 0) {
            // Digits 7 pixels wide and a display width of 10 give 70 + 12 = 82; the title is not
            // considered in this case.
            setColumnWidth(c, digit * f->displayWidth + kCellPadding);
        } else if (f->type() == FieldType::String && f->size() > 0) {
            const QString title = model_->headerData(c, Qt::Horizontal).toString();
            const int text = measured(cellFont + QString::number(f->size()), [&] { return textWidthForChars(fm, f->size()); });
            const int titled = measured(titleFont + title, [&] { return titleWidth(*horizontalHeader(), title); });
            // A text of 210 pixels under a title of 240 gives 240 + 12 = 252.
            setColumnWidth(c, std::max(text, titled) + kCellPadding);
        }
    }
}

// Selects the dataset's current row in the grid. n counts from 1 and 0 stands for no row, so
// record 5 is model row 4 and needs at least 5 rows in the model.
void DBGrid::followDataSet()
{
    if (!ds_ || !ds_->isActive())
        return;
    qint64 n = 0;
    try {
        if (ds_->state() == DataSetState::Insert)
            n = model_->insertRow() + 1; // 0 while the model has not placed it
        else
            n = ds_->isEmpty() ? 0 : ds_->recNo();
    } catch (const std::exception &e) {
        qWarning() << "grid cannot find the current row:" << e.what();
        return;
    }
    // A grid that counts as it reads reads on to the dataset's row.
    if (n > 0 && ds_->state() != DataSetState::Insert)
        model_->fetchUpTo(int(n - 1));
    // Selecting the row sends currentRowChanged, which without this flag would go back to the
    // dataset and could end an insert that has just begun.
    syncing_ = true;
    if (n > 0 && n <= model_->rowCount()) {
        // The column stays the same, so moving through the rows does not throw the user back to
        // the first one.
        const int column = currentIndex().isValid() ? currentIndex().column() : 0;
        const QModelIndex at = model_->index(int(n - 1), column);
        selectionModel()->setCurrentIndex(at, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        scrollTo(at);
    } else {
        selectionModel()->clearSelection();
    }
    syncing_ = false;
}

void DBGrid::onCurrentRowChanged(const QModelIndex &current, const QModelIndex &)
{
    if (syncing_ || !current.isValid() || !ds_)
        return;
    const db::Bookmark target = model_->bookmarkAt(current.row());
    // A negative bookmark means that the row has no stored record to go to.
    if (target < 0)
        return;
    // The dataset is already there, as after a click on another cell of the same row.
    if (ds_->state() == DataSetState::Browse && ds_->bookmark() == target)
        return;
    const bool moved = runGuarded([&] {
        // Comes before the move so that an open edit is settled first. If it throws, the dataset
        // stays on its row.
        ds_->checkBrowseMode();
        if (!ds_->gotoBookmark(target))
            model_->reload(); // the row is gone
    });
    // The grid has already moved its selection, so after a failure it is brought back to the row
    // the dataset is still on.
    if (!moved)
        followDataSet();
}

} // namespace zarn::ui

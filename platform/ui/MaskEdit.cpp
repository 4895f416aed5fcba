/*
 * Line edit that fills a mask position by position: slots_ holds what was entered, and the visible
 * text is rebuilt from it after each accepted edit. Keyboard, input method and context menu edits
 * meet in typeText and clearSelectionOrAt, which change the slots and redraw through showSlots. A
 * value that does not fit the mask is shown unchanged with asStored_ set, until an edit calls
 * takeSlots to turn it into slots. Without a mask, the input handlers pass their events to
 * QLineEdit.
 */
#include "zarn/ui/MaskEdit.h"

#include "zarn/db/Errors.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>

namespace zarn::ui {

MaskEdit::MaskEdit(QWidget *parent) : QLineEdit(parent)
{
    connect(this, &QLineEdit::textChanged, this, &MaskEdit::onTextChanged);
}

void MaskEdit::setEditMask(const QString &mask)
{
    if (mask == mask_.mask())
        return;
    // Read under the old mask, because value() depends on mask_ and slots_; setValue then lays the
    // same value out under the new one.
    const QString v = value();
    mask_ = EditMask(mask);
    // Dropped text would bypass the per-position checks.
    setAcceptDrops(!isMasked());
    setValue(v);
}

void MaskEdit::setValue(const QString &value)
{
    if (!isMasked()) {
        if (text() != value)
            setText(value);
        return;
    }
    // A value set by the program does not count as a user edit.
    edited_ = false;
    const auto cells = mask_.laidOut(value);
    asStored_ = !cells;
    if (cells) {
        slots_ = *cells;
        showSlots(0);
    } else {
        // The guard keeps onTextChanged from reading this text again, which could clear asStored_
        // for a value that was just found not to fit.
        showing_ = true;
        setText(value);
        showing_ = false;
    }
}

QString MaskEdit::value() const
{
    // An entry with nothing filled in gives a null string, so the mask's literals do not pass for
    // a value.
    if (!isMasked() || asStored_)
        return text();
    return mask_.isBlank(slots_) ? QString() : mask_.editText(slots_);
}

bool MaskEdit::isComplete() const
{
    // Blank counts as complete, as does a stored value that did not fit; only a partly filled mask
    // fails.
    return !isMasked() || asStored_ || mask_.isBlank(slots_) || mask_.isComplete(slots_);
}

void MaskEdit::requireComplete(const QString &what) const
{
    if (isComplete())
        return;
    const QStringList args{what, text()};
    // Both arguments go into one arg() call, so a "%2" inside the field's name stays as it is and
    // is not replaced by the text.
    throw db::ValueError(16065, args,
                         QStringLiteral("%1 is not complete: \"%2\" leaves a required position unfilled. Fill it, or "
                                        "press Escape to keep what it held.")
                             .arg(args[0], args[1]));
}

int MaskEdit::takeSlots(int cursor)
{
    if (!asStored_)
        return cursor;
    // A stored value that did not fit is laid in as if it were typed, and
    // editing goes on after it, or replaces it when it is selected whole.
    const bool whole = hasSelectedText() && selectedText() == text();
    asStored_ = false;
    deselect();
    if (whole) {
        slots_ = mask_.emptySlots();
        return 0;
    }
    slots_ = mask_.typed(text());
    // The caret goes behind the last filled position and any literals after it: with position 1
    // filled last and a literal at 2, it lands on 3.
    int after = 0;
    for (int i = 0; i < mask_.size(); ++i)
        if (!mask_.isLiteral(i) && !slots_[std::size_t(i)].isNull())
            after = i + 1;
    while (after < mask_.size() && mask_.isLiteral(after))
        ++after;
    return after;
}

void MaskEdit::showSlots(int cursor)
{
    // setText emits textChanged synchronously, so showing_ must be set first or onTextChanged
    // would parse the text back into slots_. The caret is placed last because setText moves it.
    showing_ = true;
    const QString shown = mask_.shownText(slots_);
    if (text() != shown)
        setText(shown);
    setCursorPosition(cursor);
    showing_ = false;
}

void MaskEdit::onTextChanged()
{
    if (showing_ || !isMasked())
        return;
    // Set from outside: read it as shown, else as a stored value.
    const QString t = text();
    auto cells = mask_.readShown(t);
    if (!cells)
        cells = mask_.laidOut(t);
    asStored_ = !cells;
    if (cells)
        slots_ = *cells;
}

// Works on a copy, so input refused as a whole leaves even the selected positions filled. Refused
// characters are skipped one by one: if only the second of three is refused, the other two are
// entered and the result is true. Empty input returns false.
bool MaskEdit::typeText(const QString &input)
{
    int cursor = takeSlots(cursorPosition());
    EditMask::Slots tried = slots_;
    if (hasSelectedText()) {
        // Offsets in the shown text serve as slot indexes too.
        cursor = selectionStart();
        mask_.clear(tried, cursor, cursor + int(selectedText().size()));
    }
    bool taken = false;
    for (const QChar c : input) {
        if (const auto next = mask_.type(tried, cursor, c)) {
            cursor = *next;
            taken = true;
        }
    }
    if (!taken)
        return false;
    slots_ = tried;
    edited_ = true;
    showSlots(cursor);
    // QLineEdit emits textEdited only for its own editing, not for setText, so it is sent by hand.
    emit textEdited(text());
    return true;
}

void MaskEdit::clearSelectionOrAt(bool backwards)
{
    int cursor = takeSlots(cursorPosition());
    if (hasSelectedText()) {
        cursor = selectionStart();
        mask_.clear(slots_, cursor, cursor + int(selectedText().size()));
    } else {
        // A negative position means there is nothing to clear on that side. Deleting forwards
        // leaves the caret in place, while deleting backwards moves it to the cleared position.
        const int p = backwards ? mask_.prevEditable(cursor) : mask_.nextEditable(cursor);
        if (p < 0)
            return;
        mask_.clear(slots_, p, p + 1);
        if (backwards)
            cursor = p;
    }
    edited_ = true;
    showSlots(cursor);
    emit textEdited(text());
}

void MaskEdit::keyPressEvent(QKeyEvent *e)
{
    if (!isMasked() || isReadOnly()) {
        QLineEdit::keyPressEvent(e);
        return;
    }
    if (e == QKeySequence::Paste) {
        if (!typeText(QApplication::clipboard()->text()))
            QApplication::beep();
        return;
    }
    if (e == QKeySequence::Cut) {
        copy();
        clearSelectionOrAt(false);
        return;
    }
    // Swallowed because QLineEdit's history knows the text but not slots_.
    if (e == QKeySequence::Undo || e == QKeySequence::Redo)
        return;
    if (e->key() == Qt::Key_Backspace || e->key() == Qt::Key_Delete) {
        clearSelectionOrAt(e->key() == Qt::Key_Backspace);
        return;
    }
    const QString t = e->text();
    const bool command = e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    // Return, Tab and similar keys carry control characters as text, so they fall through to
    // QLineEdit along with navigation keys and shortcuts.
    if (!command && !t.isEmpty() && t.at(0).isPrint()) {
        if (!typeText(t))
            QApplication::beep(); // refused: dropped
        return;
    }
    QLineEdit::keyPressEvent(e);
}

void MaskEdit::inputMethodEvent(QInputMethodEvent *e)
{
    if (!isMasked()) {
        QLineEdit::inputMethodEvent(e);
        return;
    }
    // Only committed text is entered; text still being composed is not handed to QLineEdit.
    if (!isReadOnly() && !e->commitString().isEmpty() && !typeText(e->commitString()))
        QApplication::beep();
    e->accept();
}

void MaskEdit::contextMenuEvent(QContextMenuEvent *e)
{
    if (!isMasked()) {
        QLineEdit::contextMenuEvent(e);
        return;
    }
    // The menu's editing goes through the same checks as the keyboard.
    QMenu *menu = createStandardContextMenu();
    for (QAction *a : menu->actions()) {
        const QString name = a->objectName();
        if (name == QLatin1String("edit-undo") || name == QLatin1String("edit-redo")) {
            a->setEnabled(false);
        } else if (name == QLatin1String("edit-paste")) {
            // The standard slot must be cut off first, or QLineEdit would also edit the text
            // directly.
            disconnect(a, &QAction::triggered, nullptr, nullptr);
            connect(a, &QAction::triggered, this, [this] { typeText(QApplication::clipboard()->text()); });
        } else if (name == QLatin1String("edit-cut")) {
            disconnect(a, &QAction::triggered, nullptr, nullptr);
            connect(a, &QAction::triggered, this, [this] {
                copy();
                clearSelectionOrAt(false);
            });
        } else if (name == QLatin1String("edit-delete")) {
            disconnect(a, &QAction::triggered, nullptr, nullptr);
            connect(a, &QAction::triggered, this, [this] { clearSelectionOrAt(false); });
        }
    }
    menu->exec(e->globalPos());
    // The caller owns the standard menu; exec() returns only after it has closed.
    delete menu;
}

} // namespace zarn::ui

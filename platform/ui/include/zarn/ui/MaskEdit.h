#pragma once
// A line edit that follows an edit mask (see EditMask): typing overwrites
// the next editable position and skips literals, a character that does not
// fit is dropped with a beep, pasted text is typed character by character
// under the same checks, Backspace and Delete clear positions. Without a
// mask it is a plain line edit. The data-aware edit, the grid's cell editor
// and the report controls' edits are made of it; forms use it alone for
// values no field holds.
//
// A value that does not fit the mask is shown as it is, and laid into the
// mask when the user first changes it.

#include "zarn/ui/EditMask.h"

#include <QLineEdit>

namespace zarn::ui {

class MaskEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit MaskEdit(QWidget *parent = nullptr);

    // An empty mask makes a plain line edit. The value shown is kept.
    void setEditMask(const QString &mask);
    const EditMask &editMask() const { return mask_; }
    bool isMasked() const { return !mask_.isEmpty(); }

    // Shows a stored value.
    void setValue(const QString &value);
    // The text to store: empty when nothing is typed, else the mask's edit
    // text; a value shown as it was stored is answered so.
    QString value() const;
    // Whether the user changed it since its value was last set: an edit
    // shown and left alone writes nothing back.
    bool isEdited() const { return isMasked() ? edited_ : isModified(); }
    // Nothing typed, or every required position filled.
    bool isComplete() const;
    // Raises the data layer's value error naming `what` when not complete.
    void requireComplete(const QString &what) const;

protected:
    void keyPressEvent(QKeyEvent *e) override;
    void inputMethodEvent(QInputMethodEvent *e) override;
    void contextMenuEvent(QContextMenuEvent *e) override;

private:
    // Typed text in place of the selection or at the cursor; false when
    // nothing of it was taken.
    bool typeText(const QString &text);
    void clearSelectionOrAt(bool backwards);
    // Lays a value shown as stored into the mask; answers the cursor.
    int takeSlots(int cursor);
    void showSlots(int cursor);
    void onTextChanged();

    EditMask mask_;
    EditMask::Slots slots_;
    bool asStored_ = false; // the text is a stored value that does not fit
    bool showing_ = false;
    bool edited_ = false;
};

} // namespace zarn::ui

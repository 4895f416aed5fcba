#pragma once
// A label that shows a read-only value the user may select and copy with
// the mouse.

class QLabel;
class QWidget;

namespace zarn::ui {

// A new label of `parent` whose text becomes selectable by mouse once the
// pointer first comes over it. A selectable label lays its text out as a
// document, which in a dialog of many values is much of what opening it
// costs; no one selects a value the pointer has not reached.
QLabel *newValueLabel(QWidget *parent);

} // namespace zarn::ui

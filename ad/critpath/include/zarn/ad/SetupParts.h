#pragma once
// Small parts the set-up windows share: a button captioned by a numbered
// text, the find box's rules, running a command that shows its refusal, and
// whether a data set holds an unposted edit.

#include <QString>
#include <functional>

class QLineEdit;
class QPushButton;
class QWidget;

namespace zarn::db {
class DataSet;
}

namespace zarn::ad {

// Whether `ds` is in edit or insert.
bool Changing(const db::DataSet &ds);

QPushButton *SetupButton(int text, const char *name, QWidget *parent);

// Runs `work`; a refusal or failure is shown (its text kept in `refusal`
// when given), a silent abort shows nothing. Answers whether it ran through.
bool RunShowingRefusal(const std::function<void()> &work, QString *refusal = nullptr);

// Find is on exactly while the box holds more than blanks; emptying the box,
// Enter while Find is on, and Find itself run `refresh` (its refusal shown).
void WireFindBox(QLineEdit *edit, QPushButton *find, const std::function<void()> &refresh);

} // namespace zarn::ad

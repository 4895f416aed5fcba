#pragma once
// Numbered texts of the language library. Every user-visible text of the
// suite is fetched here by number; a text may hold places (%s, %d ...) for the
// texts of other numbers and for values the caller formats in.

#include <QList>
#include <QString>
#include <QVariantList>
#include <functional>

namespace zarn {

// The text of message `id`; an unknown number gives "Message <id>" so that a
// missing text shows up plainly instead of failing.
QString LoadZarnResString(int id);

// The text of message `id` with the texts of `inserted` put into its places
// in order. Places left without a text stay as they are, for a later
// ZarnFormat with the caller's values.
QString LoadZarnResString(int id, const QList<int> &inserted);

// Message `id` shown with values: the texts of `inserted` take its first
// places and `values` the rest. The texts and values given must be as many as
// the text takes; when they are not, the mismatch is reported to the place
// check and the text is still shown whole: a place without a value stays as
// written and values beyond the places follow the text in brackets.
QString FormatZarnMessage(int id, const QVariantList &values = {});
QString FormatZarnMessage(int id, const QList<int> &inserted, const QVariantList &values);

// Called with the number, the values its text takes and the values given
// whenever a message is shown with too many or too few. The default writes a
// warning to the log; test programs make it a test failure.
using MessagePlaceCheck = std::function<void(int id, int taken, int given)>;
// Installs `check` (null restores the default) and answers the previous one.
MessagePlaceCheck SetMessagePlaceCheck(MessagePlaceCheck check);

// Reports to the place check a message about to be shown as `text` when that
// is its catalogue text unfilled although the text takes values.
void CheckShownZarnMessage(int id, const QString &text);

// True when the language library holds no texts (the launcher refuses to
// start then).
bool LibError();

// Whether the library holds a text of its own for `id`.
bool HasZarnResString(int id);

// Every number the library holds a text for, in ascending order.
QList<int> ZarnResStringNumbers();

} // namespace zarn

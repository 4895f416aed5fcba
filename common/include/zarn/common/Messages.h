#pragma once
// Numbered texts of the language library. Every user-visible text of the
// suite is fetched here by number; a text may hold places (%s, %d ...) for the
// texts of other numbers and for values the caller formats in.

#include <QList>
#include <QString>

namespace zarn {

// The text of message `id`; an unknown number gives "Message <id>" so that a
// missing text shows up plainly instead of failing.
QString LoadZarnResString(int id);

// The text of message `id` with the texts of `inserted` put into its places
// in order. Places left without a text stay as they are, for a later
// ZarnFormat with the caller's values.
QString LoadZarnResString(int id, const QList<int> &inserted);

// True when the language library holds no texts (the launcher refuses to
// start then).
bool LibError();

// Whether the library holds a text of its own for `id`.
bool HasZarnResString(int id);

} // namespace zarn

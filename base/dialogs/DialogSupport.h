#pragma once
// Helpers the base kit's dialogs share; not part of the kit's interface.

#include <QDate>
#include <QString>
#include <optional>

class QWidget;

namespace zarn {

namespace detail {

// The window a new dialog belongs to: the active modal dialog, else the
// active window (none in a program without windows).
QWidget *dialogOwner();

// A date typed in the program's short date format; one-digit days and
// months are taken too.
std::optional<QDate> parseShortDate(const QString &text);

} // namespace detail
} // namespace zarn

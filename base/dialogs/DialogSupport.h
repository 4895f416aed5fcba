#pragma once
// Helpers the base kit's dialogs share; not part of the kit's interface.

#include <QDate>
#include <QString>
#include <functional>
#include <optional>

class QWidget;

namespace zarn {

class EZarnException;

namespace detail {

// The window a new dialog belongs to: the active modal dialog, else the
// active window (none in a program without windows).
QWidget *dialogOwner();

// Shows the exception as an error message with its number.
void showZarnError(const EZarnException &e);

// Runs `work` from a button or key handler: our exceptions are shown with
// their numbers, others through the prompt service. False when one was
// raised.
bool runShown(const std::function<void()> &work);

// A date typed in the program's short date format; one-digit days and
// months are taken too.
std::optional<QDate> parseShortDate(const QString &text);

} // namespace detail
} // namespace zarn

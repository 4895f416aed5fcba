#pragma once
// Checks on a dataset path given by a user, shared by opening a dataset and
// listing it in the settings file.

#include <QString>

namespace zarn::db {

// Why a server path carrying a password is refused (a password is only ever
// taken from ~/.pgpass); empty when the path carries none.
QString passwordInPathRefusal(const QString &path);

} // namespace zarn::db

#pragma once
// Files that carry a dataset's contents out of it (backups, dumps) or the
// shop's bank details: made so that only this user may read them, never
// through a link, and in folders only this user may enter.

#include <QString>

namespace zarn::db {

// Makes `folder` (and any missing parents) and leaves it 0700. Raises
// DbError naming why when it cannot, or when the path is a link or a folder
// of another user.
void MakePrivateFolder(const QString &folder);

// Creates `path` as a new empty file of mode 0600, never through a link:
// raises DbError naming why when anything is at the path already or it
// cannot be made.
void CreatePrivateFile(const QString &path);

} // namespace zarn::db

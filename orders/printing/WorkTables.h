#pragma once
// The working tables of order document printing, kept per connection: a
// print run takes each table it needs from those its connection already
// has, emptied, and gives it back emptied when it ends; a table one run
// holds is never handed to another. The names stay the same from run to
// run, so every statement a run sends reads the same and is translated and
// prepared once per connection, not once per print. A table that is gone
// (its connection given back to the pool of clones, its creation rolled
// back) is made again.

#include "zarn/db/Connection.h"

#include <QString>
#include <functional>

namespace zarn::orders::docwork {

// The name of an empty working table of `shape` (any address that tells
// one kind of table from another) on `con`: one given back earlier, else
// the one `make` creates and names.
QString TakeWorkTable(const db::ConnectionPtr &con, const void *shape, const std::function<QString()> &make);

// Gives the table back to its connection, emptied; one that cannot be
// emptied is dropped.
void GiveBackWorkTable(const db::ConnectionPtr &con, const void *shape, const QString &name);

} // namespace zarn::orders::docwork

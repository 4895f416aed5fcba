#pragma once
// What the customer card's page files share: a field's text, a column's
// title, format and width, and a grid built the card's way.

#include "zarn/db/DataSet.h"

#include <QString>

class QWidget;

namespace zarn::ui {
class DBGrid;
} // namespace zarn::ui

namespace zarn::cm::cardparts {

inline QString str(const db::DataSet &d, const char *name)
{
    return d[QLatin1String(name)].asString();
}

// A column's title, display format and width in characters (0: as wide as
// its values).
void label(db::DataSet &ds, const char *field, int text, const QString &format = {}, int width = 0);

ui::DBGrid *makeGrid(db::DataSet *ds, const QString &caption, const QString &name, QWidget *page);

} // namespace zarn::cm::cardparts

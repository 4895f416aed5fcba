/*
 * Gives the pick forms shared building blocks: SQL conditions and the finished statement, small
 * drawn pictures for grid cells, and a column whose field can be exchanged. A form fills a
 * PickStatement, and BuildPickSql() turns it into a version with the find condition and one
 * without. For pictures, ShowRowIcons() installs a TPickIconDelegate, which asks a lambda for the
 * row's picture numbers on each paint and takes the pixmaps from the cache in PickIcon().
 */
#include "PickHelpers.h"

#include "PickCall.h"
#include "zarn/db/DataSet.h"
#include "zarn/ui/DataControls.h"

#include <QApplication>
#include <QCheckBox>
#include <QHash>
#include <QHeaderView>
#include <QPainter>

namespace zarn::picklists {

namespace {

// A badge's place in the arrays below is its picture number, the value a grid field supplies;
// reordering an array changes what existing rows show.
struct Badge {
    const char *letter;
    QRgb colour;
};

// A letter on a coloured tile: states and kinds of purchase orders, item types.
const Badge POStates[] = {
    {"O", 0xff8a8a8a}, // open, not posted
    {"P", 0xff1f5fbf}, // posted
    {"C", 0xff2f4f4f}, // received and closed
    {"$", 0xffb8860b}, // paid
    {"X", 0xffc0392b}, // cancelled
    {"R", 0xff2e8b57}, // received, still open
};
const Badge POKinds[] = {{"S", 0xff5b7083}, {"C", 0xffd35400}, {"M", 0xff7d3c98}};
const Badge ItemTypes[] = {
    {"P", 0xff16867a}, // product
    {"R", 0xff8b5a2b}, // roll
    {"S", 0xffc2185b}, // sample
    {"L", 0xff3949ab}, // labour
    {"N", 0xff7a7a2a}, // non-inventory
    {"I", 0xff4682b4}, // stock item
    {"K", 0xffd2691e}, // kit
};

QPixmap tile(const Badge &b)
{
    QPixmap pm(PickIconSize, PickIconSize);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor::fromRgba(b.colour));
    p.drawRoundedRect(QRectF(0.5, 0.5, PickIconSize - 1, PickIconSize - 1), 3, 3);
    QFont f = QApplication::font();
    f.setBold(true);
    f.setPixelSize(10);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(QRect(0, 0, PickIconSize, PickIconSize), Qt::AlignCenter, QString::fromLatin1(b.letter));
    return pm;
}

// The kind of a purchase order as a dot in the tile's lower right corner,
// drawn over its state.
QPixmap corner(const Badge &b)
{
    QPixmap pm(PickIconSize, PickIconSize);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::white, 1.0));
    p.setBrush(QColor::fromRgba(b.colour));
    // The dot spans 8.5 to 14.5, and its outline, one pixel wide and centred on that edge, reaches
    // 15, exactly the pixmap's border.
    p.drawEllipse(QRectF(8.5, 8.5, 6, 6));
    return pm;
}

template <std::size_t N>
QPixmap pick(const Badge (&badges)[N], int index, QPixmap (*draw)(const Badge &))
{
    return index >= 0 && index < int(N) ? draw(badges[index]) : QPixmap();
}

QPixmap drawIcon(PickIconSet set, int index)
{
    switch (set) {
    case PickIconSet::POState:
        // POState holds two ranges: 0 to 5 are the six states, and from 6 on come the kinds as
        // corner dots. Index 7 becomes kind 1, and 9 becomes 3, which pick() answers with a null
        // pixmap.
        return index < int(std::size(POStates)) ? pick(POStates, index, tile)
                                                : pick(POKinds, index - int(std::size(POStates)), corner);
    case PickIconSet::POKind:
        return pick(POKinds, index, tile);
    case PickIconSet::ItemType:
        return pick(ItemTypes, index, tile);
    }
    return {};
}

} // namespace

PickChoice Choice(int label, const char *column, const char *sort, FindKind kind)
{
    return {Msg(label), QLatin1String(column), kind, QLatin1String(sort)};
}

void BindEquals(PickStatement &st, const QString &column, const QString &name, const QVariant &value)
{
    // The line starts with AND, so a WHERE must already stand in `from`. Within one statement a
    // name may serve for one value only.
    st.from << QStringLiteral("AND %1 = :%2").arg(column, name);
    st.params.insert(name, value);
}

QString FlagLine(const QString &column, bool set)
{
    // Comparing with TRUE drops nulls by itself, but a null flag has to count as not set, so the
    // negative form reads null as FALSE first.
    return (set ? QStringLiteral("AND %1 = TRUE") : QStringLiteral("AND IFNULL(%1, FALSE) = FALSE")).arg(column);
}

QCheckBox *FilterBox(const QString &caption, const QString &objectName)
{
    auto *box = new QCheckBox(caption);
    box->setObjectName(objectName);
    return box;
}

QString LikeLine(const QString &column, const QString &pattern, db::Params &params)
{
    params.insert(QStringLiteral("Find"), pattern);
    return QStringLiteral("AND UPPER(%1) LIKE :Find").arg(column);
}

PickSql BuildPickSql(const PickStatement &st, const QString &sort, const QString &find, const db::Params &findParams,
                     const QString &orderLine)
{
    const QStringList head = QStringList{st.select + sort + QStringLiteral(" SortFld")} + st.from;
    QStringList tail;
    if (!st.groupBy.isEmpty())
        tail << st.groupBy;
    tail << orderLine;
    PickSql sql{head, st.params, head + tail};
    if (!find.isEmpty()) {
        // The find condition belongs after the WHERE lines and before GROUP BY, so `full` begins
        // as the head alone and gets the tail last. `plain` never includes the condition.
        sql.full << find;
        for (auto it = findParams.begin(); it != findParams.end(); ++it)
            sql.fullParams.insert(it.key(), it.value());
    }
    sql.full << tail;
    return sql;
}

QPixmap PickIcon(PickIconSet set, int index)
{
    static QHash<int, QPixmap> cache;
    // Each set gets 256 keys: ItemType 3 is 2 * 256 + 3 = 515. Null pixmaps are cached as well, so
    // an index the set lacks is worked out once.
    const int key = int(set) * 256 + index;
    auto it = cache.constFind(key);
    if (it == cache.constEnd())
        it = cache.insert(key, drawIcon(set, index));
    return *it;
}

TPickIconDelegate::TPickIconDelegate(ui::DBGrid *grid, PickIconSet set, RowIcons icons, bool needsGridFocus)
    : QStyledItemDelegate(grid), grid_(grid), set_(set), icons_(std::move(icons)), needsGridFocus_(needsGridFocus)
{
}

void TPickIconDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const bool current = grid_->currentIndex().row() == index.row();
    const bool selected = option.state & QStyle::State_Selected;
    const bool highlight = selected && (needsGridFocus_ ? current && grid_->hasFocus() : true);
    painter->fillRect(option.rect, grid_->palette().color(highlight ? QPalette::Highlight : QPalette::Base));
    const QPoint at(option.rect.left(), option.rect.top() + 2);
    for (int i : icons_(index.row()))
        if (const QPixmap pm = PickIcon(set_, i); !pm.isNull())
            painter->drawPixmap(at, pm);
}

void ShowRowIcons(TDocPickBase &form, int column, PickIconSet set, const QString &keyField, const QStringList &fields,
                  bool needsGridFocus)
{
    db::DataSet *list = form.qryList_;
    // Runs on later paints, after this function has returned, so the names are copied; the data
    // set is held by pointer and must outlive the painting.
    auto icons = [list, keyField, fields](int row) {
        QList<int> out;
        if (RowValue(*list, row, keyField).toString().trimmed().isEmpty())
            return out;
        for (const QString &f : fields)
            if (const QVariant v = RowValue(*list, row, f); !v.isNull())
                out << v.toInt();
        return out;
    };
    form.dbgAvail->setItemDelegateForColumn(column, new TPickIconDelegate(form.dbgAvail, set, icons, needsGridFocus));
    // A picture column is narrower than the style's smallest column; the
    // form is sized to the widths it asks for.
    form.dbgAvail->horizontalHeader()->setMinimumSectionSize(PickIconSize + 1);
}

QVariant RowValue(db::DataSet &list, int row, const QString &field)
{
    const db::Field *f = list.findField(field);
    if (!f || row < 0)
        return {};
    const auto rows = list.rowsAt(row, 1);
    return rows.empty() || f->index() >= rows.front().values.size() ? QVariant() : rows.front().values.at(f->index());
}

TSwitchedColumn::TSwitchedColumn(ui::DBGrid *grid, SetColumns setColumns)
    : QObject(grid), grid_(grid), setColumns_(std::move(setColumns))
{
    // A re-query resets the grid's header; the switched column keeps its width.
    connect(grid_->dataSetModel(), &QAbstractItemModel::modelReset, this, &TSwitchedColumn::HoldWidth);
}

void TSwitchedColumn::Design(const QList<PickColumn> &columns, int at)
{
    columns_ = columns;
    at_ = at;
    // Forgotten before the columns are set, so that a width kept from the earlier design is not
    // forced on the new one.
    width_ = -1;
    setColumns_(columns_);
}

void TSwitchedColumn::Show(const PickColumn &column)
{
    if (at_ < 0 || at_ >= columns_.size())
        return;
    // Read before setColumns_ runs, which may change the width; HoldWidth() puts it back.
    width_ = grid_->columnWidth(at_);
    columns_[at_] = column;
    setColumns_(columns_);
    HoldWidth();
}

void TSwitchedColumn::HoldWidth()
{
    // width_ is set to a real width only in Show(), after at_ was checked, so a width of 0 or more
    // also means that at_ is a valid place in columns_.
    if (width_ >= 0 && at_ < grid_->dataSetModel()->columnCount())
        grid_->setColumnWidth(at_, width_);
}

} // namespace zarn::picklists

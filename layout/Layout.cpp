/*
 * Builds report layouts as plain data and keeps a registry of the functions that make them. The
 * builder functions fill in one item or band each, with positions and sizes in inches, and a maker
 * assembles these into a TLayout. Makers are registered under a name without regard to case, and
 * asking for that name runs the maker and returns a fresh layout. Nothing is drawn or read from a
 * database here: items only carry the names of their field and connection.
 */
#include "zarn/layout/Layout.h"

#include "zarn/common/ZarnException.h"

#include <QSizeF>
#include <cmath>

namespace zarn::layout {

double MmToInches(double mm)
{
    return mm / 25.4;
}

// Four decimals, with halves rounded away from zero: 1.23456 becomes 12345.6, then 12346, then
// 1.2346.
double Round4(double value)
{
    return std::round(value * 10000.0) / 10000.0;
}

double TLayout::PageWidth() const
{
    const QSizeF s = pageSize.size(QPageSize::Inch);
    // The page size itself is not turned; only the two sides are swapped when read. Letter, 8.5 x
    // 11 in, has a width of 11 in landscape, and PageHeight must make the opposite swap.
    return landscape ? s.height() : s.width();
}

double TLayout::PageHeight() const
{
    const QSizeF s = pageSize.size(QPageSize::Inch);
    return landscape ? s.width() : s.height();
}

// Returns the first band whose name matches in any case, or null. An empty name finds nothing, so
// unnamed bands cannot be picked up by accident. The pointer leads into this layout's own bands
// and must not outlive them.
const TLayoutBand *TLayout::Band(const QString &name) const
{
    for (const auto &b : bands)
        if (!name.isEmpty() && b.name.compare(name, Qt::CaseInsensitive) == 0)
            return &b;
    return nullptr;
}

// ---- builders ----------------------------------------------------------------

namespace {

// Sets what every kind of item shares; fields that a builder does not set afterwards keep the
// defaults of TLayoutItem.
TLayoutItem item(TItemKind kind, double x, double y, double width, double height)
{
    TLayoutItem i;
    i.kind = kind;
    i.x = x;
    i.y = y;
    i.width = width;
    i.height = height;
    return i;
}

} // namespace

TLayoutFont Font(double size, bool bold)
{
    TLayoutFont f;
    f.size = size;
    f.bold = bold;
    return f;
}

// The height is left at 0, as in the other text builders, so an item's own height says nothing
// about the room its text needs; that depends on the font.
TLayoutItem Text(double x, double y, const QString &text, const TLayoutFont &font, TJustify justify, double width)
{
    TLayoutItem i = item(TItemKind::Text, x, y, width, 0);
    i.text = text;
    i.font = font;
    i.justify = justify;
    return i;
}

TLayoutItem DataText(double x, double y, double width, const QString &field, const QString &format,
                     const TLayoutFont &font, TJustify justify, const QString &connection)
{
    TLayoutItem i = item(TItemKind::DataText, x, y, width, 0);
    i.field = field;
    i.format = format;
    i.font = font;
    i.justify = justify;
    i.connection = connection;
    return i;
}

TLayoutItem Memo(double x, double y, double width, const QString &field, const TLayoutFont &font,
                 const QString &connection)
{
    TLayoutItem i = item(TItemKind::Memo, x, y, width, 0);
    i.field = field;
    i.font = font;
    i.connection = connection;
    return i;
}

TLayoutItem Picture(double x, double y, double width, double height, const QString &field, const QString &connection)
{
    TLayoutItem i = item(TItemKind::Picture, x, y, width, height);
    i.field = field;
    i.connection = connection;
    return i;
}

TLayoutItem HLine(double x, double y, double width, double pen)
{
    TLayoutItem i = item(TItemKind::HLine, x, y, width, 0);
    i.penWidth = pen;
    return i;
}

// The length of a vertical line is held in the height and its width is 0, the reverse of HLine;
// the thickness is in penWidth for both.
TLayoutItem VLine(double x, double y, double height, double pen)
{
    TLayoutItem i = item(TItemKind::VLine, x, y, 0, height);
    i.penWidth = pen;
    return i;
}

TLayoutItem Box(double x, double y, double width, double height, double pen, QColor fill)
{
    TLayoutItem i = item(TItemKind::Box, x, y, width, height);
    i.penWidth = pen;
    i.fill = fill;
    return i;
}

TLayoutItem Sum(double x, double y, double width, const QString &field, const QString &format,
                const TLayoutFont &font, TJustify justify, const QString &connection)
{
    // Takes the same settings as DataText and changes only the kind, so whatever is added to
    // DataText reaches sums as well.
    TLayoutItem i = DataText(x, y, width, field, format, font, justify, connection);
    i.kind = TItemKind::Sum;
    return i;
}

// Has no field: it names only the connection whose rows are to be counted.
TLayoutItem Count(double x, double y, double width, const QString &connection, const TLayoutFont &font,
                  TJustify justify)
{
    TLayoutItem i = item(TItemKind::Count, x, y, width, 0);
    i.connection = connection;
    i.font = font;
    i.justify = justify;
    return i;
}

TLayoutItem PageNumber(double x, double y, double width, const QString &text, const TLayoutFont &font,
                       TJustify justify)
{
    TLayoutItem i = item(TItemKind::PageNumber, x, y, width, 0);
    i.text = text;
    i.font = font;
    i.justify = justify;
    return i;
}

TLayoutItem Code39(double x, double y, const QString &field, double barWidth, double height, bool showText,
                   const QString &connection)
{
    // The width is 0 because the length of the code depends on the field's value, which is not
    // known here; Code39Width works it out from the text.
    TLayoutItem i = item(TItemKind::Code39, x, y, 0, height);
    i.field = field;
    i.barWidth = barWidth;
    i.showText = showText;
    i.connection = connection;
    i.font.size = 8;
    return i;
}

TLayoutItem Micr(double x, double y, const QString &field, const QString &connection)
{
    // 0.117 in is nine rows of 0.013 in, the grid on which the E-13B glyphs are laid out. The
    // width again depends on the text.
    TLayoutItem i = item(TItemKind::Micr, x, y, 0, 0.117);
    i.field = field;
    i.connection = connection;
    return i;
}

TLayoutBand Band(TBandKind kind, double height, std::vector<TLayoutItem> items, const QString &connection,
                 const QString &name)
{
    TLayoutBand b;
    b.kind = kind;
    b.height = height;
    // `items` was passed by value, so it can be moved into the band without copying the items a
    // second time.
    b.items = std::move(items);
    b.connection = connection;
    b.name = name;
    return b;
}

// ---- registry ----------------------------------------------------------------

LayoutRegistry &LayoutRegistry::instance()
{
    // Created at the first call, so code that registers a layout during static initialisation
    // finds it ready, whatever the order in which files are initialised.
    static LayoutRegistry registry;
    return registry;
}

void LayoutRegistry::add(const QString &name, std::function<TLayout()> make)
{
    // The upper-case key is what makes names case-blind, so has() and make() must convert in the
    // same way. Adding a name again, even in other case, replaces the earlier maker.
    makers_[name.toUpper()] = std::move(make);
}

bool LayoutRegistry::has(const QString &name) const
{
    return makers_.count(name.toUpper()) != 0;
}

// An unknown name throws EZarnException; callers that want to avoid that can ask has() first. The
// maker runs on every call, so the caller may change the layout it gets without touching later
// ones.
TLayout LayoutRegistry::make(const QString &name) const
{
    const auto it = makers_.find(name.toUpper());
    if (it == makers_.end())
        throw EZarnException(QStringLiteral("No report layout named ") + name);
    TLayout layout = it->second();
    // A name set by the maker wins; otherwise the layout takes the name as the caller spelled it,
    // not the upper-case key.
    if (layout.name.isEmpty())
        layout.name = name;
    return layout;
}

QStringList LayoutRegistry::names() const
{
    QStringList out;
    // These are the upper-case keys, which may differ in case from the names given to add() but
    // can be passed to make() as they are.
    for (const auto &[key, make] : makers_)
        out << key;
    return out;
}

} // namespace zarn::layout

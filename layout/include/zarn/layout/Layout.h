#pragma once
// Printed layouts declared in code: a sheet, bands and the items on them,
// reading named data connections. A layout is plain data, built with the
// small builders below; the registry keeps the layouts of the suite by report
// name, filled by each owning folder at start-up as the schema registry is,
// and a run-time layout (labels) is built with the same types and run
// without being registered. Measures are inches from the band's top left;
// MmToInches converts the millimetres some settings keep.

#include <QColor>
#include <QPageSize>
#include <QString>
#include <QStringList>
#include <functional>
#include <map>
#include <vector>

namespace zarn::layout {

double MmToInches(double mm);
// Rounded to four decimals, as sheet measures are kept.
double Round4(double value);

enum class TJustify { Left, Center, Right };

struct TLayoutFont {
    QString family; // empty: the report font (ReportFontFamily)
    double size = 10; // points
    bool bold = false;
    bool italic = false;
    bool underline = false;
};

enum class TItemKind {
    Text,       // fixed text
    DataText,   // one field, formatted
    Memo,       // a field or text wrapped to the item's width; stretches its band
    Picture,    // an image held in a blob field
    HLine,      // a line along the top of the item's box
    VLine,      // a line down the left of the item's box
    Box,        // a frame, optionally filled
    Sum,        // total of a field over the rows printed since the band last printed
    Count,      // rows counted the same way
    PageNumber, // text with %p (page) and %c (pages), numbered within the page run
    Code39,     // bar code of a field or text
    Micr,       // E-13B line of a field or text
};

struct TLayoutItem {
    TItemKind kind = TItemKind::Text;
    double x = 0, y = 0, width = 0, height = 0;
    QString text;       // Text, PageNumber, or what a Memo/Code39/Micr prints without a field
    QString connection; // empty: the band's connection
    QString field;
    QString format;     // display format of DataText, Sum
    TLayoutFont font;
    TJustify justify = TJustify::Left;
    double penWidth = 0.01; // lines and frames
    QColor fill;            // Box: invalid for none
    double barWidth = 0.01; // Code39: the narrow element
    bool showText = true;   // Code39: the text under the bars
    // Boolean fields of the item's connection: the item prints only on a row
    // where `showWhen` (when named) is true and `hideWhen` (when named) is not.
    QString showWhen, hideWhen;
};

enum class TBandKind {
    PageHeader,
    PageFooter,
    ReportHeader,
    ReportFooter,
    Data,        // once per row of its connection
    GroupHeader, // before the rows of a group of its controller's rows
    GroupFooter, // after them
    Plain,       // follows each print of its controller
};

struct TLayoutBand {
    TBandKind kind = TBandKind::Data;
    QString name;
    QString connection; // Data: the rows it prints
    // The band this one belongs to: a Data band under another Data band prints
    // the rows matched to the controller's row; group bands and Plain bands
    // follow the Data band named here.
    QString controller;
    QStringList masterKeys; // matched rows: controller's fields ...
    QStringList detailKeys; // ... equal to these fields of this connection
    QStringList groupKey;   // group bands: a new group when these change
    bool newPage = false;            // group header: on a page of its own
    bool restartPageNumbers = false; // group header: numbering starts at 1
    double height = 0;
    double gap = 0;          // space left above the band
    bool inRegion = false;   // laid in the page's region of columns
    std::vector<TLayoutItem> items;
};

// Label sheets: bands marked inRegion are laid in cells of this rectangle,
// filled across, then down, then on a new page.
struct TLayoutRegion {
    double left = 0, top = 0, width = 0, height = 0;
    int columns = 1;
    double columnSpacing = 0;
};

struct TLayout {
    QString name;
    QString title; // the outputs' title; empty: the name
    QPageSize pageSize = QPageSize(QPageSize::A4);
    bool landscape = false;
    double marginLeft = 0.5, marginTop = 0.5, marginRight = 0.5, marginBottom = 0.5;
    bool hasRegion = false;
    TLayoutRegion region;
    std::vector<TLayoutBand> bands;

    // The sheet in inches, turned for landscape.
    double PageWidth() const;
    double PageHeight() const;
    // The band named `name`; null when there is none.
    const TLayoutBand *Band(const QString &name) const;
};

// ---- builders ------------------------------------------------------------------

// The report font at `size` points.
TLayoutFont Font(double size, bool bold = false);

TLayoutItem Text(double x, double y, const QString &text, const TLayoutFont &font = {},
                 TJustify justify = TJustify::Left, double width = 0);
TLayoutItem DataText(double x, double y, double width, const QString &field, const QString &format = {},
                     const TLayoutFont &font = {}, TJustify justify = TJustify::Left,
                     const QString &connection = {});
TLayoutItem Memo(double x, double y, double width, const QString &field, const TLayoutFont &font = {},
                 const QString &connection = {});
TLayoutItem Picture(double x, double y, double width, double height, const QString &field,
                    const QString &connection = {});
TLayoutItem HLine(double x, double y, double width, double pen = 0.01);
TLayoutItem VLine(double x, double y, double height, double pen = 0.01);
TLayoutItem Box(double x, double y, double width, double height, double pen = 0.01, QColor fill = {});
TLayoutItem Sum(double x, double y, double width, const QString &field, const QString &format = {},
                const TLayoutFont &font = {}, TJustify justify = TJustify::Right, const QString &connection = {});
TLayoutItem Count(double x, double y, double width, const QString &connection, const TLayoutFont &font = {},
                  TJustify justify = TJustify::Right);
TLayoutItem PageNumber(double x, double y, double width, const QString &text = QStringLiteral("Page %p of %c"),
                       const TLayoutFont &font = {}, TJustify justify = TJustify::Right);
TLayoutItem Code39(double x, double y, const QString &field, double barWidth, double height, bool showText,
                   const QString &connection = {});
TLayoutItem Micr(double x, double y, const QString &field, const QString &connection = {});

TLayoutBand Band(TBandKind kind, double height, std::vector<TLayoutItem> items, const QString &connection = {},
                 const QString &name = {});

// ---- registry --------------------------------------------------------------------

class LayoutRegistry {
public:
    static LayoutRegistry &instance();
    // A later declaration of the same name replaces the earlier.
    void add(const QString &name, std::function<TLayout()> make);
    bool has(const QString &name) const;
    // The layout named `name` (case-insensitive); raises on an unknown name.
    TLayout make(const QString &name) const;
    QStringList names() const;

private:
    std::map<QString, std::function<TLayout()>> makers_; // keys upper-cased
};

struct LayoutRegistrar {
    explicit LayoutRegistrar(void (*declare)(LayoutRegistry &)) { declare(LayoutRegistry::instance()); }
};
#define ZARN_REGISTER_LAYOUTS(fn) static const ::zarn::layout::LayoutRegistrar zarnLayoutRegistrar_##fn{fn};

} // namespace zarn::layout

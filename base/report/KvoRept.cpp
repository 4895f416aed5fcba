#include "zarn/base/KvoRept.h"
#include "zarn/base/ReportFit.h"

#include "zarn/base/KvoUtil.h"
#include "zarn/base/Print.h"
#include "zarn/base/TblSys.h"
#include "zarn/common/Format.h"
#include "zarn/common/Messages.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/Table.h"
#include "zarn/base/KvoRptForm.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QImage>
#include <QLocale>
#include <QPainter>
#include <QPdfWriter>
#include <QRandomGenerator>
#include <QUrl>
#include <algorithm>
#include <cmath>
#include <map>

namespace zarn {

namespace {

ReportSysSource &sysSource()
{
    static ReportSysSource source;
    return source;
}

QString cut(const QString &text)
{
    return text.size() > kRptStringMax ? text.left(kRptStringMax) : text;
}

QStringList cutAll(const QStringList &texts)
{
    QStringList out;
    out.reserve(texts.size());
    for (const QString &t : texts)
        out << cut(t);
    return out;
}

// Searches from the front; a match moves to the front, a new array goes
// there, so a run of lines with one layout costs one comparison each.
template <typename Array>
std::shared_ptr<const Array> intern(std::vector<std::shared_ptr<const Array>> &list, const Array &value)
{
    auto it = std::find_if(list.begin(), list.end(), [&](const auto &a) { return *a == value; });
    if (it != list.end()) {
        std::rotate(list.begin(), it, it + 1);
    } else {
        list.insert(list.begin(), std::make_shared<const Array>(value));
    }
    return list.front();
}

// Calls fn(i, p, wi) for the first `count` columns of a line: column i is
// wi characters wide and starts at character p (earlier widths plus one blank
// between columns).
template <typename Fn>
void forEachColumn(const TRptLine &line, qsizetype count, Fn fn)
{
    const qsizetype n = std::min(count, line.widths ? line.widths->size() : 0);
    int p = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const int wi = line.widths->at(i);
        fn(i, p, wi);
        p += wi + 1;
    }
}

} // namespace

void SetReportSysSource(ReportSysSource source)
{
    sysSource() = std::move(source);
}

ReportSysFields CurrentReportSysFields()
{
    if (sysSource())
        return sysSource()();
    ReportSysFields fields;
    TdmSys *dm = dmSys();
    if (!dm || !dm->SysOpen())
        return fields;
    const auto text = [dm](const char *name) {
        const db::Field *field = dm->Sys().findField(QLatin1String(name));
        return field ? field->asString() : QString();
    };
    fields.company = text("COMPANY");
    fields.pdfPath = text("PDFPath");
    fields.mailTemp = text("MailTemp");
    fields.sprdSheet = text("SprdSheet");
    return fields;
}

// ---- life ------------------------------------------------------------------

TKvoReport::TKvoReport()
{
    const ReportSysFields sys = CurrentReportSysFields();
    Company = sys.company;
    PDFFolder = sys.pdfPath;
    SpreadsheetFolder = sys.sprdSheet;
    MailTempFolder = sys.mailTemp;
}

TKvoReport::~TKvoReport() = default;

TKvoRptForm *TKvoReport::Form() const
{
    return form_.data();
}

void TKvoReport::SetForm(TKvoRptForm *form)
{
    if (ownedForm_.get() != form)
        ownedForm_.reset();
    form_ = form;
}

void TKvoReport::AdoptForm(std::unique_ptr<TKvoRptForm> form)
{
    form_ = form.get();
    ownedForm_ = std::move(form);
}

void TKvoReport::SetOrientation(TKvoReportOrientation orientation)
{
    if (lines_.empty())
        orientation_ = orientation;
}

// ---- making ----------------------------------------------------------------

bool TKvoReport::DoReport(int linesPerPage, int pageWidth)
{
    BeginReport(linesPerPage, pageWidth);
    const bool made = MakeReport();
    EndReport(made);
    return made;
}

QString TKvoReport::RunStampOf(const QDateTime &time)
{
    // The date as every other date of the page shows: the program's format.
    return time.date().toString(db::shortDateFormat()) + QStringLiteral(" - ")
           + QLocale().toString(time.time(), QLocale::ShortFormat);
}

void TKvoReport::BeginReport(int linesPerPage, int pageWidth)
{
    ClearLists();
    runTime_ = QDateTime::currentDateTime();
    runStamp_ = RunStampOf(runTime_);
    paging_ = true;
    pageNo_ = 0;
    pageWidth_ = pageWidth;
    if (WideAsHeading)
        ReportWidth = std::max(ReportWidth, HeadingWidth());
    margin_ = std::max(0, (pageWidth - ReportWidth) / 2);
    linesPerPage_ = std::max(1, linesPerPage);
    footerLines_ = ShowContinued ? 2 : 0;
}

void TKvoReport::EndReport(bool made)
{
    // Two blank lines complete the footer rows of the last page.
    if (made && ShowContinued && !lines_.empty()) {
        paging_ = false;
        AddBlankLines(2);
        paging_ = true;
    }
}

void TKvoReport::ClearLists()
{
    lines_.clear();
    alignList_.clear();
    widthList_.clear();
    cutTexts_.clear();
}

void TKvoReport::AddTextLine(TLineType kind, QStringList texts, std::shared_ptr<const TWidths> widths,
                             std::shared_ptr<const TAligns> aligns)
{
    if (paging_) {
        const int n = LineCount();
        if (n % linesPerPage_ == 0 || (n + footerLines_) % linesPerPage_ == 0)
            NewPage();
    }
    lines_.push_back(TRptLine{kind, std::move(aligns), std::move(widths), std::move(texts)});
}

void TKvoReport::AddBlankLines(int count)
{
    for (int i = 0; i < count; ++i)
        AddLine(QString());
}

void TKvoReport::AddLine(const QString &text)
{
    AddTextLine(TLineType::liLine, {cut(text)});
}

void TKvoReport::AddLineCenter(const QString &left, const QString &centre, const QString &right)
{
    AddTextLine(TLineType::liCenter, {cut(left), cut(centre), cut(right)});
}

void TKvoReport::AddLineCenterNoMargin(const QString &left, const QString &centre, const QString &right)
{
    AddTextLine(TLineType::liCenterNM, {cut(left), cut(centre), cut(right)});
}

void TKvoReport::AddCols(const TWidths &widths, const TAligns &aligns, const QStringList &texts, bool centred)
{
    if (centred)
        AddTextLine(TLineType::liColumnsCenter, cutAll(texts), AddWidths(widths));
    else
        AddTextLine(TLineType::liColumns, cutAll(texts), AddWidths(widths), AddAligns(aligns));
}

void TKvoReport::AddColsFixedWidths(const TWidths &widths, const TAligns &aligns, const QStringList &texts,
                                    bool centred)
{
    if (texts.size() != widths.size()) {
        AddCols(widths, aligns, texts, centred);
        return;
    }
    QStringList fitted;
    fitted.reserve(texts.size());
    std::vector<qsizetype> cut;
    for (qsizetype i = 0; i < texts.size(); ++i) {
        fitted << texts[i].left(widths[i]);
        if (!texts[i].mid(widths[i]).trimmed().isEmpty())
            cut.push_back(i);
    }
    AddCols(widths, aligns, fitted, centred);
    // What the cut lost is kept for the fit check: a value cut to its column
    // does not print whole either.
    for (qsizetype i : cut)
        cutTexts_.push_back({LineCount() - 1, i, texts[i].trimmed()});
}

void TKvoReport::AddColsWrapped(const TWidths &widths, const TAligns &aligns, const QStringList &texts)
{
    std::vector<QStringList> parts;
    qsizetype lines = 1;
    for (qsizetype i = 0; i < texts.size(); ++i) {
        const int chars = i < widths.size() ? widths[i] : 0;
        const bool text = i < aligns.size() && aligns[i] == TAlignment::taLeftJustify;
        // A part fits by its characters and by its glyphs, these up to the
        // blank before the next column (capitals are wider than the digits
        // a column is measured in), so no output, of fixed or proportional
        // pitch, runs it into the next column's text, and a code that takes
        // the blank is not broken.
        const int glyphs = i + 1 < widths.size() ? chars + 1 : chars;
        const auto fits = [chars, glyphs](const QString &t) { return t.size() <= chars && FitsColumn(t, glyphs); };
        // A value that fits whole, as most do, is not broken into words.
        const bool whole = !text || chars <= 0 ||
                           (fits(texts[i]) && !texts[i].contains(QLatin1Char('\n')) && !texts[i].contains(QLatin1Char('\r')));
        QStringList p = whole ? QStringList{texts[i]} : WrapToFit(texts[i], fits);
        if (p.isEmpty())
            p << QString();
        lines = std::max(lines, p.size());
        parts.push_back(std::move(p));
    }
    for (qsizetype l = 0; l < lines; ++l) {
        QStringList row;
        for (const QStringList &p : parts)
            row << p.value(l);
        AddCols(widths, aligns, row);
    }
}

void TKvoReport::AddSeparators(const TWidths &widths, const QString &chars)
{
    AddTextLine(TLineType::liSeparators, {cut(chars)}, AddWidths(widths));
}

std::shared_ptr<const TAligns> TKvoReport::AddAligns(const TAligns &aligns)
{
    return intern(alignList_, aligns);
}

std::shared_ptr<const TWidths> TKvoReport::AddWidths(const TWidths &widths)
{
    return intern(widthList_, widths);
}

int TKvoReport::CalcWidth(const TWidths &widths)
{
    int sum = 0;
    for (quint8 w : widths)
        sum += w;
    return widths.isEmpty() ? 0 : sum + int(widths.size()) - 1;
}

void TKvoReport::FillOut()
{
    if (lines_.empty())
        return;
    const int r = LineCount() % linesPerPage_;
    if (r > 0) {
        paging_ = false;
        AddBlankLines(linesPerPage_ - r - footerLines_);
        paging_ = true;
    }
}

void TKvoReport::NewPage()
{
    paging_ = false;
    if (!lines_.empty() && ShowContinued)
        Continued();
    Header();
    paging_ = true;
}

void TKvoReport::Header()
{
    ++pageNo_;
    AddLineCenter(ShowDate ? runStamp_ : QString(), Company, FormatZarnMessage(5022, {pageNo_}));
    AddLine(QString());
    AddLineCenter(QString(), Title, QString());
    if (pageNo_ == 1) {
        AddLine(QString());
        ReportOption();
    }
    AddBlankLines(HeaderGap);
}

void TKvoReport::ReportOption()
{
    TKvoRptForm *form = Form();
    if (!form || !ShowOptions)
        return;
    AddLine(LoadZarnResString(5021));
    const QString indent(4, QLatin1Char(' '));
    // Every line, indented, within the rule under the block: broken to the
    // characters left after the indent, and again where its glyphs are wider.
    const int room = std::max(1, ReportWidth - int(indent.size()));
    QString block = form->MakeFooterStr2(room);
    const auto addOption = [&](QString line) {
        QString kept;
        if (line.endsWith(kOptionLineSeparator)) {
            kept = kOptionLineSeparator;
            line.chop(1);
        }
        QStringList parts = WrapToFit(line, [room](const QString &t) { return FitsColumn(t, room); });
        if (parts.isEmpty())
            parts << QString();
        parts.last() += kept;
        for (const QString &part : parts)
            AddLine(indent + part);
    };
    // A carriage return in the final position stays with the last line.
    qsizetype cr;
    while ((cr = block.indexOf(kOptionLineSeparator)) >= 0 && cr < block.size() - 1) {
        addOption(block.left(cr));
        block.remove(0, cr + 1);
    }
    addOption(block);
    AddSeparators({quint8(std::clamp(ReportWidth, 0, 255))}, QStringLiteral("-"));
}

void TKvoReport::Continued()
{
    AddLine(QString());
    AddLineCenter(QString(), LoadZarnResString(5020), QString());
}

// ---- reading ---------------------------------------------------------------

int TKvoReport::PageCount() const
{
    return (LineCount() + linesPerPage_ - 1) / linesPerPage_;
}

int TKvoReport::PageStart(int page) const
{
    return std::clamp((page - 1) * linesPerPage_, 0, LineCount());
}

int TKvoReport::PageEnd(int page) const
{
    return std::clamp(page * linesPerPage_, 0, LineCount());
}

// ---- drawing ---------------------------------------------------------------

void TKvoReport::SetupWidth(const QPainter &painter)
{
    const QFontMetrics fm = painter.fontMetrics();
    charWidth_ = fm.horizontalAdvance(QLatin1Char('0'));
    zeroHeight_ = fm.height();
    bracketWidth_ = fm.horizontalAdvance(QLatin1Char(')'));
    reportPixels_ = charWidth_ * ReportWidth;
    pagePixels_ = charWidth_ * pageWidth_;
}

void TKvoReport::TextOut(QPainter &painter, int x, int y, int index) const
{
    const TRptLine &line = Line(index);
    const QFontMetrics fm = painter.fontMetrics();
    const int cw = charWidth_;
    const int baseline = y + fm.ascent();
    auto draw = [&](int left, const QString &text) {
        if (!text.isEmpty())
            painter.drawText(left, baseline, text);
    };

    switch (line.kind) {
    case TLineType::liLine:
        draw(x + margin_ * cw, line.texts.value(0));
        break;
    case TLineType::liCenter:
    case TLineType::liCenterNM: {
        const bool nm = line.kind == TLineType::liCenterNM;
        const int s = nm ? x : x + margin_ * cw;
        const int e = nm ? pagePixels_ : reportPixels_;
        draw(s, line.texts.value(0));
        const QString &centre = line.texts.value(1);
        draw(s + (e - fm.horizontalAdvance(centre)) / 2, centre);
        const QString &right = line.texts.value(2);
        draw(s + e - fm.horizontalAdvance(right), right);
        break;
    }
    case TLineType::liColumns:
    case TLineType::liColumnsCenter:
        forEachColumn(line, line.texts.size(), [&](qsizetype i, int p, int wi) {
            const QString &text = line.texts[i];
            const int w = fm.horizontalAdvance(text);
            int offset = 0;
            switch (line.align(i)) {
            case TAlignment::taLeftJustify: break;
            case TAlignment::taRightJustify:
                offset = wi * cw - w;
                // Bracketed negatives line their digits up with the others.
                if (text.size() > 1 && text.startsWith(QLatin1Char('(')))
                    offset += bracketWidth_;
                break;
            case TAlignment::taCenter: offset = (wi * cw - w) / 2; break;
            }
            draw(x + offset + (p + margin_) * cw, text);
        });
        break;
    case TLineType::liSeparators: {
        const QString chars = line.texts.value(0);
        const int h = zeroHeight_;
        forEachColumn(line, chars.size(), [&](qsizetype i, int p, int wi) {
            const int x1 = x + (p + margin_) * cw;
            const int x2 = x + (p + margin_ + wi) * cw;
            if (chars[i] == QLatin1Char('-')) {
                painter.drawLine(x1, y + h / 2, x2, y + h / 2);
            } else if (chars[i] == QLatin1Char('=')) {
                painter.drawLine(x1, y + h / 3, x2, y + h / 3);
                painter.drawLine(x1, y + 2 * (h / 3), x2, y + 2 * (h / 3));
            }
        });
        break;
    }
    }
}

void TKvoReport::SetupPDFWidth(const QPdfWriter &writer)
{
    SetupPDFWidth(writer.pageLayout().fullRectPoints().width());
}

void TKvoReport::SetupPDFWidth(int width)
{
    reportPixels_ = width - 20;
    pagePixels_ = width;
    // A report without a width is drawn as one character wide, not divided by 0.
    pdfScale_ = double(reportPixels_) / std::max(1, ReportWidth);
}

void TKvoReport::PDFTextOut(QPainter &painter, int x, int y, int index) const
{
    constexpr int kFontSize = 8;
    const TRptLine &line = Line(index);
    const int baseline = y + 12;
    auto draw = [&](int left, const QString &text) {
        if (!text.isEmpty())
            painter.drawText(left, baseline, text);
    };

    switch (line.kind) {
    case TLineType::liLine:
        draw(x + 10, line.texts.value(0));
        break;
    case TLineType::liCenter:
    case TLineType::liCenterNM: {
        draw(line.kind == TLineType::liCenter ? x + 10 : x, line.texts.value(0));
        const QString &centre = line.texts.value(1);
        draw(reportPixels_ / 2 - qRound(PointLength(centre, kFontSize) / 2.0), centre);
        const QString &right = line.texts.value(2);
        draw(reportPixels_ - PointLength(right, kFontSize), right);
        break;
    }
    case TLineType::liColumns:
    case TLineType::liColumnsCenter:
        forEachColumn(line, line.texts.size(), [&](qsizetype i, int p, int wi) {
            const QString &text = line.texts[i];
            const int span = qRound(wi * pdfScale_);
            int offset = 0;
            switch (line.align(i)) {
            case TAlignment::taLeftJustify: break;
            case TAlignment::taRightJustify: offset = span - PointLength(text, kFontSize); break;
            case TAlignment::taCenter: offset = span / 2 - qRound(PointLength(text, kFontSize) / 2.0); break;
            }
            draw(qRound(p * pdfScale_) + x + 10 + offset, text);
        });
        break;
    case TLineType::liSeparators: {
        const QString chars = line.texts.value(0);
        forEachColumn(line, chars.size(), [&](qsizetype i, int p, int wi) {
            const int x1 = qRound(p * pdfScale_) + x + 10;
            const int x2 = qRound((p + wi) * pdfScale_) + x + 10;
            if (chars[i] == QLatin1Char('-') || chars[i] == QLatin1Char('='))
                painter.drawLine(x1, y + 7, x2, y + 7);
            if (chars[i] == QLatin1Char('='))
                painter.drawLine(x1, y + 9, x2, y + 9);
        });
        break;
    }
    }
}

namespace {

// The report family at `size` points measured on a 96-dpi bitmap, as the
// screen the old layouts were made on.
const QFontMetricsF &reportMetrics(int size)
{
    static std::map<int, QFontMetricsF> metrics;
    auto it = metrics.find(size);
    if (it == metrics.end()) {
        static QImage screen = [] {
            QImage image(1, 1, QImage::Format_RGB32);
            image.setDotsPerMeterX(3780);
            image.setDotsPerMeterY(3780);
            return image;
        }();
        QFont font(ReportFontFamily());
        font.setPointSize(size);
        it = metrics.emplace(size, QFontMetricsF(font, &screen)).first;
    }
    return it->second;
}

} // namespace

int TKvoReport::PointLength(const QString &text, int size)
{
    if (text.isEmpty())
        return 0;
    return qRound(reportMetrics(size).horizontalAdvance(text) / 96.0 * 72.0);
}

int TKvoReport::HeadingWidth() const
{
    // The run's date and time and the page number either side of the centred
    // shop name, two characters apart; the title below it.
    const auto digits = [](const QString &t) {
        const QFontMetricsF &fm = reportMetrics(8);
        return int(std::ceil(fm.horizontalAdvance(t) / fm.horizontalAdvance(QLatin1Char('0'))));
    };
    const QString stamp = ShowDate ? RunStampOf(QDateTime::currentDateTime()) : QString();
    const int side = std::max(digits(stamp), digits(FormatZarnMessage(5022, {9999}))) + 2;
    return std::max(digits(Company) + 2 * side, digits(Title));
}

bool TKvoReport::FitsColumn(const QString &text, int chars)
{
    // A column is as wide as its count of digits on the printer and wider
    // on a PDF page; the proportion holds at every size of the family.
    const QFontMetricsF &fm = reportMetrics(8);
    const qreal room = chars * fm.horizontalAdvance(QLatin1Char('0'));
    // Most values are short enough to fit even in the widest Latin-1 glyph,
    // so every row of a long report is not shaped to learn that.
    static const qreal widestLatin1 = [&fm] {
        qreal widest = 0;
        for (int c = 32; c < 256; ++c)
            widest = std::max(widest, fm.horizontalAdvance(QChar(c)));
        return widest;
    }();
    if (text.size() * widestLatin1 <= room &&
        std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() < 256; }))
        return true;
    return fm.horizontalAdvance(text) <= room;
}

quint8 TKvoReport::CodeWidth(int chars)
{
    // Measured by the family's average capital, as FitsColumn measures the
    // room; a code of only the widest capitals can still take the gap.
    const QFontMetricsF &fm = reportMetrics(8);
    static const qreal capital = [&fm] {
        qreal sum = 0;
        for (char c = 'A'; c <= 'Z'; ++c)
            sum += fm.horizontalAdvance(QLatin1Char(c));
        return sum / 26 / fm.horizontalAdvance(QLatin1Char('0'));
    }();
    return quint8(std::clamp(int(std::ceil(chars * capital)), 0, 255));
}

QString TKvoReport::TextRule(QChar c) const
{
    QString rule(std::max(0, ReportWidth), c);
    while (!rule.isEmpty() && !FitsColumn(rule, ReportWidth))
        rule.chop(1);
    return rule;
}

namespace {

// The heading of column `column` of line `index`: that column's text on the
// nearest line above it of the same columns that is centred, or double-ruled
// under every column as titles aligned like their columns are, else its
// number.
QString columnHeading(const TKvoReport &report, int index, qsizetype column)
{
    const TRptLine &line = report.Line(index);
    const auto ruledUnder = [&](int i) {
        if (i + 1 >= index)
            return false;
        const TRptLine &rule = report.Line(i + 1);
        return rule.kind == TLineType::liSeparators && rule.widths && *rule.widths == *line.widths &&
               rule.texts.value(0) == QString(line.widths->size(), QLatin1Char('='));
    };
    for (int i = index - 1; i >= 0; --i) {
        const TRptLine &above = report.Line(i);
        if (!above.widths || *above.widths != *line.widths)
            continue;
        if (above.kind != TLineType::liColumnsCenter && !(above.kind == TLineType::liColumns && ruledUnder(i)))
            continue;
        if (const QString heading = above.texts.value(column).trimmed(); !heading.isEmpty())
            return heading;
        break;
    }
    return QStringLiteral("column %1").arg(column + 1);
}

// Where each column text of a line stands, in digits of the report font
// from the line's left edge, as the outputs draw it aligned in its column.
struct TTextSpan {
    qreal left = 0;
    qreal right = 0;
    qreal columnLeft = 0;
    qreal columnRight = 0;
    bool empty = true;
};

std::vector<TTextSpan> textSpans(const TRptLine &line, qreal digit)
{
    const QFontMetricsF &fm = reportMetrics(8);
    std::vector<TTextSpan> spans;
    forEachColumn(line, line.texts.size(), [&](qsizetype i, int p, int wi) {
        const QString &text = line.texts.at(i);
        const qreal w = fm.horizontalAdvance(text) / digit;
        qreal start = p;
        if (line.align(i) == TAlignment::taRightJustify)
            start = p + wi - w;
        else if (line.align(i) == TAlignment::taCenter)
            start = p + (wi - w) / 2;
        spans.push_back({start, start + w, qreal(p), qreal(p + wi), text.trimmed().isEmpty()});
    });
    return spans;
}

// Whether the text of column c of `spans` runs past its column into what
// a reader needs: beyond the next column's text (or, beside an empty
// column, into it), before the previous column's, or out of the line's
// first or last column. A text that only takes the gap beside its column
// overlaps nothing.
bool overruns(const std::vector<TTextSpan> &spans, size_t c)
{
    const TTextSpan &s = spans[c];
    if (s.empty)
        return false;
    const qreal rightRoom = c + 1 == spans.size() ? s.columnRight
                            : spans[c + 1].empty  ? spans[c + 1].columnLeft
                                                  : spans[c + 1].left;
    const qreal leftRoom = c == 0               ? s.columnLeft
                           : spans[c - 1].empty ? spans[c - 1].columnRight
                                                : spans[c - 1].right;
    return (s.right > s.columnRight && s.right > rightRoom) || (s.left < s.columnLeft && s.left < leftRoom);
}

// Calls `found` with the line index, the column and the fault of every column text of
// the made lines that runs over its neighbours (overruns), and of every text cut to its column.
void walkColumnFaults(const TKvoReport &report, const std::function<void(int, qsizetype, TPrintFault)> &found)
{
    const QFontMetricsF &fm = reportMetrics(8);
    const qreal digit = fm.horizontalAdvance(QLatin1Char('0'));
    for (int i = 0; i < report.LineCount(); ++i) {
        const TRptLine &line = report.Line(i);
        if ((line.kind != TLineType::liColumns && line.kind != TLineType::liColumnsCenter) || !line.widths)
            continue;
        const std::vector<TTextSpan> spans = textSpans(line, digit);
        for (size_t c = 0; c < spans.size(); ++c) {
            const QString &text = line.texts.at(qsizetype(c));
            if (overruns(spans, c))
                found(i, qsizetype(c),
                      {columnHeading(report, i, qsizetype(c)), text, int(std::ceil(fm.horizontalAdvance(text) / digit)),
                       line.widths->at(qsizetype(c))});
        }
    }
    for (const TKvoReport::TCutText &cut : report.CutTexts())
        found(cut.line, cut.column,
              {columnHeading(report, cut.line, cut.column), cut.text,
               int(std::ceil(fm.horizontalAdvance(cut.text) / digit)), report.Line(cut.line).widths->at(cut.column)});
}

} // namespace

QList<TPrintFault> ReportLineFaultList(const TKvoReport &report)
{
    const QFontMetricsF &fm = reportMetrics(8);
    const qreal digit = fm.horizontalAdvance(QLatin1Char('0'));
    const qreal blank = fm.horizontalAdvance(QLatin1Char(' ')) / digit;
    const auto chars = [&](const QString &t) { return fm.horizontalAdvance(t) / digit; };
    QList<TPrintFault> faults;
    for (int i = 0; i < report.LineCount(); ++i) {
        const TRptLine &line = report.Line(i);
        if (line.kind == TLineType::liLine) {
            const QString &text = line.texts.value(0);
            if (!TKvoReport::FitsColumn(text, report.ReportWidth))
                faults << TPrintFault{QStringLiteral("line past the rule"), text.trimmed(), int(std::ceil(chars(text))),
                                      report.ReportWidth};
            continue;
        }
        if (line.kind != TLineType::liCenter && line.kind != TLineType::liCenterNM)
            continue;
        // Where the outputs draw the three parts: the left one from the
        // line's left edge, the middle one centred, the right one ending at
        // the line's right edge; each must stand a blank clear of the next.
        const qreal width = line.kind == TLineType::liCenterNM ? report.PageWidth() : report.ReportWidth;
        struct Part {
            QString text;
            qreal left;
            qreal right;
        };
        std::vector<Part> parts;
        for (qsizetype p = 0; p < 3; ++p) {
            const QString text = line.texts.value(p);
            if (text.trimmed().isEmpty())
                continue;
            const qreal w = chars(text);
            const qreal left = p == 0 ? 0 : p == 1 ? (width - w) / 2 : width - w;
            parts.push_back({text, left, left + w});
        }
        for (size_t p = 0; p + 1 < parts.size(); ++p)
            if (parts[p].right + blank > parts[p + 1].left)
                faults << TPrintFault{QStringLiteral("heading, before \"%1\"").arg(parts[p + 1].text.trimmed()),
                                      parts[p].text.trimmed(), int(std::ceil(parts[p].right - parts[p].left)),
                                      std::max(0, int(std::floor(parts[p + 1].left - blank - parts[p].left)))};
    }
    return faults;
}

QList<TPrintFault> ReportColumnFaultList(const TKvoReport &report)
{
    QList<TPrintFault> faults;
    walkColumnFaults(report, [&](int, qsizetype, TPrintFault fault) { faults << std::move(fault); });
    return faults;
}

QStringList ReportColumnFaults(const TKvoReport &report)
{
    QStringList faults;
    walkColumnFaults(report, [&](int index, qsizetype column, const TPrintFault &fault) {
        faults << QStringLiteral("line %1, column %2: \"%3\" needs %4 of %5 characters")
                      .arg(index + 1)
                      .arg(column + 1)
                      .arg(fault.text)
                      .arg(fault.needed)
                      .arg(fault.room);
    });
    return faults;
}

QStringList WrapToFit(const QString &text, const std::function<bool(const QString &)> &fits)
{
    QStringList lines;
    QString normal = text;
    normal.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    for (const QString &paragraph : normal.split(QLatin1Char('\n'))) {
        QString line;
        for (const QString &word : paragraph.split(QLatin1Char(' '))) {
            const QString trial = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
            if (fits(trial) || line.isEmpty()) {
                line = trial;
                // A word longer than the width is cut where it must.
                while (!fits(line) && line.size() > 1) {
                    qsizetype cut = line.size() - 1;
                    while (cut > 1 && !fits(line.left(cut)))
                        --cut;
                    lines << line.left(cut);
                    line = line.mid(cut);
                }
            } else {
                lines << line;
                line = word;
            }
        }
        lines << line;
    }
    while (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

QString ReportFontFamily()
{
    return QStringLiteral("Arial");
}

// ---- running ---------------------------------------------------------------

QString OutputFileTitle(const QString &title)
{
    // Long titles are cut so that the whole name stays within what a file
    // system takes.
    return RemoveFileNameChars(title.isEmpty() ? QStringLiteral("Untitled Report") : title).left(150);
}

QString DatedOutputFile(const QString &title, const QString &folder, const QString &extension)
{
    const QString stamp = QLocale().toString(QDateTime::currentDateTime(), QStringLiteral("dd MMM yyyy HHmm"));
    return QDir(folder).filePath(OutputFileTitle(title) + QStringLiteral(" as of ") + stamp + extension);
}

QString NewDatedOutputFile(const QString &title, const QString &folder, const QString &extension)
{
    const QString dated = DatedOutputFile(title, folder, QString());
    QString why;
    for (int attempt = 0; attempt < 20; ++attempt) {
        const QString path = dated + QStringLiteral(" %1").arg(QRandomGenerator::system()->generate() & 0xffffff, 6, 16,
                                                              QLatin1Char('0'))
                             + extension;
        // NewOnly creates the file or fails: an existing file or link is
        // never opened.
        QFile f(path);
        if (f.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            return path;
        why = f.errorString();
        if (!QFileInfo(folder).isDir())
            break;
    }
    throw EZarnException(6008, {}, {}, std::make_exception_ptr(EZarnException(why + QStringLiteral(": ") + dated)));
}

QString TKvoReport::OutputFileTitle() const
{
    return zarn::OutputFileTitle(Title);
}

QString TKvoReport::DatedOutputFile(const QString &folder, const QString &extension) const
{
    return zarn::DatedOutputFile(Title, folder, extension);
}

// ---- as a paged output -----------------------------------------------------

void TKvoReport::DrawPage(QPainter &painter, int page, const TPageCanvas &canvas)
{
    const int first = PageStart(page);
    const int end = PageEnd(page);
    if (canvas.pdf) {
        SetupPDFWidth(canvas.pageWidth);
        for (int i = first; i < end; ++i)
            PDFTextOut(painter, canvas.origin.x(), canvas.origin.y() + 8 * (i - first), i);
        return;
    }
    SetupWidth(painter);
    for (int i = first; i < end; ++i)
        TextOut(painter, canvas.origin.x(), canvas.origin.y() + (i - first) * canvas.lineHeight, i);
}

TPrinterGeometry TKvoReport::MeasurePage(QPrinter &printer) const
{
    return MeasurePrinter(printer, orientation_, WideAsHeading ? std::max(ReportWidth, HeadingWidth()) : ReportWidth);
}

bool TKvoReport::LayOutPages(const TPrinterGeometry &geometry)
{
    const bool made = DoReport(geometry.linesPerPage, geometry.charsPerLine);
    if (made)
        LogPrintFaults(Title, ReportColumnFaultList(*this) + ReportLineFaultList(*this));
    return made;
}

TOutputInfo TKvoReport::OutputInfo() const
{
    // The sheet and captions stay the outputs' own.
    TOutputInfo info;
    info.company = Company;
    info.pdfFolder = PDFFolder;
    info.mailTempFolder = MailTempFolder;
    info.helpContext = HelpContext;
    info.portrait = orientation_ == TKvoReportOrientation::roPortrait;
    return info;
}

void TKvoReport::ShowSpreadsheet(const QString &path)
{
    QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

void TKvoReport::RunReport()
{
    if (TKvoRptForm *form = Form(); form && form->result() == QDialog::Accepted)
        Print_bRun(*this);
}

bool TKvoReport::RunReportB()
{
    return Print_bRun(*this);
}

} // namespace zarn

#pragma once
// The text-report engine. A report is a list of lines on a grid of
// fixed-width characters; a descendant sets its title and width and adds the
// body lines in MakeReport. The engine breaks pages by line count, puts the
// page header (with the options block of the parameter form on page 1) and
// the "continued" footer in, and draws any line on a QPainter (printer,
// preview), on a PDF page, or writes it as a spreadsheet row. It is a paged
// output: the output dialog and the preview take it as any other document.

#include "zarn/base/PagedOutput.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QPointer>
#include <functional>
#include <memory>
#include <vector>

class QPainter;
class QPdfWriter;

namespace zarn {

class TKvoRptForm;

enum class TKvoReportOrientation : quint8 { roLandscape = 0, roPortrait = 1 };

// The family every report asks for. The install script provides it, or its
// metric twin Liberation Sans, so that lines per page and characters per line
// are the same on every workstation whatever other fonts it has.
QString ReportFontFamily();

// `text` in lines that each satisfy `fits`, broken at blanks where it can
// and inside a word only where one word alone does not fit; a paragraph
// break (a line feed) always starts a new line.
QStringList WrapToFit(const QString &text, const std::function<bool(const QString &)> &fits);

enum class TLineType : quint8 {
    liLine = 0,          // one text
    liCenter = 1,        // left, centre, right within the report width at the margin
    liCenterNM = 2,      // left, centre, right across the whole page, no margin
    liColumns = 3,       // one text per column, aligned per column
    liColumnsCenter = 4, // one text per column, every column centred
    liSeparators = 5,    // rules under columns
};

enum class TAlignment : quint8 { taLeftJustify = 0, taRightJustify = 1, taCenter = 2 };

using TWidths = QList<quint8>; // column widths in characters
using TAligns = QList<TAlignment>;

// Texts of a line are cut to this many characters.
inline constexpr int kRptStringMax = 255;

// One stored line. Column arrays are shared between lines of one layout.
struct TRptLine {
    TLineType kind = TLineType::liLine;
    std::shared_ptr<const TAligns> aligns; // liColumns only
    std::shared_ptr<const TWidths> widths; // column and separator lines
    QStringList texts;                     // separators: the rule characters

    // How the text of column i is aligned: centred on liColumnsCenter lines,
    // left where the line gives no alignment.
    TAlignment align(qsizetype column) const
    {
        if (kind == TLineType::liColumnsCenter)
            return TAlignment::taCenter;
        return aligns && column < aligns->size() ? aligns->at(column) : TAlignment::taLeftJustify;
    }
};

// The system row's company name and the installation's output folders, as
// the base kit's reports use them: read from the program's system data
// module, unless another source is set; empty without either.
struct ReportSysFields {
    QString company;   // COMPANY
    QString pdfPath;   // PDFPath: PDF output
    QString mailTemp;  // MailTemp: e-mail attachments
    QString sprdSheet; // SprdSheet: spreadsheet output
};
using ReportSysSource = std::function<ReportSysFields()>;
void SetReportSysSource(ReportSysSource source);
ReportSysFields CurrentReportSysFields();

class TKvoReport : public TPagedOutput {
public:
    // Company, output folders and help context from the system row.
    TKvoReport();
    virtual ~TKvoReport();
    TKvoReport(const TKvoReport &) = delete;
    TKvoReport &operator=(const TKvoReport &) = delete;

    // ---- set by the descendant -------------------------------------------
    QString Title;
    QString Company;
    QString PDFFolder;         // PDF output; empty: the user's documents folder
    QString SpreadsheetFolder; // spreadsheet output; empty: not kept
    QString MailTempFolder;    // e-mail attachments; empty: the system's temporary folder
    int ReportWidth = 0;       // characters, usually CalcWidth of the columns
    int HelpContext = 10003;
    int HeaderGap = 0;         // blank lines after each page header
    bool ShowOptions = true;   // options block on page 1
    bool ShowDate = true;      // run date and time in the header
    bool ShowContinued = false;
    // Laid out at least as wide as the page heading needs (HeadingWidth), for
    // a report whose columns may be narrower than the heading: the run's
    // date, the shop and the page number then stand apart.
    bool WideAsHeading = false;
    bool Printed = false;      // set by an output when it reaches its last page

    // The parameter form whose options block page 1 prints. A borrowed form
    // must outlive the report's outputs; an adopted one is freed with it.
    TKvoRptForm *Form() const;
    void SetForm(TKvoRptForm *form);
    void AdoptForm(std::unique_ptr<TKvoRptForm> form);

    // Taken only while no line exists.
    void SetOrientation(TKvoReportOrientation orientation);
    TKvoReportOrientation Orientation() const { return orientation_; }

    // ---- making ----------------------------------------------------------
    // Builds every line for that geometry; the result of MakeReport. A lines
    // per page below 1 is taken as 1.
    virtual bool DoReport(int linesPerPage, int pageWidth);

    void AddLine(const QString &text);
    void AddLineCenter(const QString &left, const QString &centre, const QString &right);
    void AddLineCenterNoMargin(const QString &left, const QString &centre, const QString &right);
    void AddCols(const TWidths &widths, const TAligns &aligns, const QStringList &texts, bool centred = false);
    // As AddCols, each text first cut to its column when there are as many
    // texts as columns; what a cut loses is kept (CutTexts).
    void AddColsFixedWidths(const TWidths &widths, const TAligns &aligns, const QStringList &texts,
                            bool centred = false);
    // As AddCols; the text of a left-aligned column that holds more
    // characters than the column, or is wider in the report font than the
    // column and the blank after it (its glyphs against digits), goes on
    // over the lines below, so that every output shows it whole within its
    // column. Figures and codes aligned right or centred stand whole on the
    // first line.
    void AddColsWrapped(const TWidths &widths, const TAligns &aligns, const QStringList &texts);
    // The fewest characters the page heading (run stamp, shop, page number,
    // title) needs to stand apart on every output.
    int HeadingWidth() const;
    // The date and time a run started, as the page heading prints them.
    static QString RunStampOf(const QDateTime &time);
    // Whether `text` is no wider than `chars` digits of the report font.
    static bool FitsColumn(const QString &text, int chars);
    // The characters of room a column of codes `chars` long takes: codes are
    // capitals, wider than the digits a column's characters are measured in.
    static quint8 CodeWidth(int chars);
    // A plain line ruling the report's width with `c`: as many as the width
    // holds, fewer where the glyph is wider than the digits it is measured in.
    QString TextRule(QChar c) const;
    // The n-th character rules the n-th column: '-' single, '=' double.
    void AddSeparators(const TWidths &widths, const QString &chars);
    // Pads the last page with blank lines; bodies call it last.
    void FillOut();

    static int CalcWidth(const TWidths &widths);

    // ---- reading ---------------------------------------------------------
    int LineCount() const { return int(lines_.size()); }
    // A text AddColsFixedWidths cut to its column, whole, with its line and
    // column.
    struct TCutText {
        int line = 0;
        qsizetype column = 0;
        QString text;
    };
    const std::vector<TCutText> &CutTexts() const { return cutTexts_; }
    const TRptLine &Line(int index) const { return lines_[size_t(index)]; }
    // Pages, a last partly filled one included.
    int PageCount() const;
    // Page p (1-based) is lines PageStart(p) up to, not including,
    // PageEnd(p); both within the lines held.
    int PageStart(int page) const;
    int PageEnd(int page) const;

    QString RunStamp() const { return runStamp_; }
    QDateTime RunTime() const { return runTime_; }
    int Margin() const { return margin_; }
    int PageWidth() const { return pageWidth_; }
    int LinesPerPage() const { return linesPerPage_; }
    int FooterLines() const { return footerLines_; }
    int PageNo() const { return pageNo_; }
    bool Paging() const { return paging_; }
    int CharWidth() const { return charWidth_; }
    int ReportPixels() const { return reportPixels_; }
    int PagePixels() const { return pagePixels_; }
    double PDFScale() const { return pdfScale_; }

    // ---- drawing -----------------------------------------------------------
    // Measures the painter's font; TextOut then draws line `index` with its
    // left edge at x and its top at y, in the painter's units.
    void SetupWidth(const QPainter &painter);
    void TextOut(QPainter &painter, int x, int y, int index) const;
    // The same for a PDF page in points (font size 8, line k at y = 8 k).
    void SetupPDFWidth(const QPdfWriter &writer);
    void SetupPDFWidth(int pageWidthPoints);
    void PDFTextOut(QPainter &painter, int x, int y, int index) const;
    // Width of `text` in the report family at `size` points on a 96-dpi screen, in points.
    static int PointLength(const QString &text, int size);

    // ---- spreadsheet ---------------------------------------------------------
    // Pages from..to as rows of a new workbook, saved in SpreadsheetFolder
    // (else in a temporary folder that lives as long as the program) and
    // then opened. Failures are shown here and give false, as does Cancel.
    bool EXCELOut(int fromPage, int toPage);
    // Column letters of column n (1-based): 1 "A", 27 "AA", 703 "AAA".
    static QString ColumnLetters(int column);
    // The file name an output of this report gets (OutputFileTitle of the
    // title) and folder/<that> as of DD MMM YYYY HHMM<extension>.
    QString OutputFileTitle() const;
    QString DatedOutputFile(const QString &folder, const QString &extension) const;

    // ---- as a paged output -----------------------------------------------------
    // Pages as PageCount; drawn line by line with TextOut on a printer or
    // preview (the painter's font measured first), with PDFTextOut on a PDF
    // page; laid out by DoReport for the printer's lines and characters; the
    // printer measured by MeasurePrinter for ReportWidth; finishing sets
    // Printed; the spreadsheet is EXCELOut.
    QString OutputTitle() const override { return Title; }
    int OutputPageCount() const override { return PageCount(); }
    void DrawPage(QPainter &painter, int page, const TPageCanvas &canvas) override;
    TPrinterGeometry MeasurePage(QPrinter &printer) const override;
    bool LayOutPages(const TPrinterGeometry &geometry) override;
    TOutputInfo OutputInfo() const override;
    void OutputFinished() override { Printed = true; }
    bool HasSpreadsheet() const override { return true; }
    bool SpreadsheetOut(int fromPage, int toPage) override { return EXCELOut(fromPage, toPage); }

    // ---- running ---------------------------------------------------------------
    // Runs the output dialog when the parameter form was closed with OK.
    void RunReport();
    // Runs the output dialog; true when an output finished.
    virtual bool RunReportB();

protected:
    virtual void Header();
    virtual void ReportOption();
    virtual void Continued();
    // The body; false when no report was made.
    virtual bool MakeReport() = 0;
    // Opens a written spreadsheet for the user.
    virtual void ShowSpreadsheet(const QString &path);

    // The steps of DoReport around MakeReport, for variants that guard it.
    void BeginReport(int linesPerPage, int pageWidth);
    void EndReport(bool made);

    void NewPage();
    void ClearLists();

private:
    void AddTextLine(TLineType kind, QStringList texts, std::shared_ptr<const TWidths> widths = {},
                     std::shared_ptr<const TAligns> aligns = {});
    std::shared_ptr<const TAligns> AddAligns(const TAligns &aligns);
    std::shared_ptr<const TWidths> AddWidths(const TWidths &widths);
    void AddBlankLines(int count);

    std::vector<TRptLine> lines_;
    std::vector<std::shared_ptr<const TAligns>> alignList_; // most recently used first
    std::vector<std::shared_ptr<const TWidths>> widthList_;
    std::vector<TCutText> cutTexts_;

    QPointer<TKvoRptForm> form_;
    std::unique_ptr<TKvoRptForm> ownedForm_;

    TKvoReportOrientation orientation_ = TKvoReportOrientation::roPortrait;
    QString runStamp_;
    QDateTime runTime_;
    int margin_ = 0;
    int pageWidth_ = 0;
    int linesPerPage_ = 1;
    int footerLines_ = 0;
    int pageNo_ = 0;
    bool paging_ = true;
    int charWidth_ = 0;
    int zeroHeight_ = 0;
    int bracketWidth_ = 0;
    int reportPixels_ = 0;
    int pagePixels_ = 0;
    double pdfScale_ = 1.0;
};

} // namespace zarn

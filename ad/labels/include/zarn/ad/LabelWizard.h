#pragma once
// The bar-code label wizard: three pages (sheet, data, print) talking through
// three page-data objects, presets in the user's settings file, the label
// sheet laid out at run time and the sample mode that records which sample
// items were printed. The rules of the pages live here as plain functions and
// small models, so the forms stay thin and the rules can be checked alone.

#include "zarn/db/Connection.h"
#include "zarn/db/Schema.h"
#include "zarn/layout/Layout.h"
#include "zarn/layout/LayoutDocument.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>

namespace zarn {
class IniFile;
}

namespace zarn::ad {

namespace lwdetail {
inline QString s(const char *t) { return QString::fromUtf8(t); }
} // namespace lwdetail

// The wizard's own millimetre measure (kept as the sheets were always
// measured, a little short of 1/25.4).
double MmToInches(double mm);
// Rounds to `decimals` places, halves to the even neighbour, exactly on the
// decimal value of `value` as printed with enough places.
double RoundHalfEven(double value, int decimals);
// Millimetres to example pixels (96 to the inch), halves to even.
int MmToPixels(double mm);

using TChangeEvent = std::function<void(void *sender)>;

class TPageOneData {
public:
    explicit TPageOneData(const QString &iniFileName = {});
    TChangeEvent OnChange;

    QString Paper() const { return paper_; }
    int PageWidth() const { return v_[0]; }
    int PageHeight() const { return v_[1]; }
    int MarginLeft() const { return v_[2]; }
    int MarginRight() const { return v_[3]; }
    int MarginTop() const { return v_[4]; }
    int MarginBottom() const { return v_[5]; }
    int LabelCSpace() const { return v_[6]; }
    int LabelRSpace() const { return v_[7]; }
    int LabelColumns() const { return v_[8]; }
    int LabelRows() const { return v_[9]; }
    int LabelWidth() const { return labelWidth_; }
    double LabelHeight() const { return labelHeight_; }
    QString IniFileName() const { return ini_; }

    void SetPaper(const QString &v);
    void SetPageWidth(int v) { set(0, v); }
    void SetPageHeight(int v) { set(1, v); }
    void SetMarginLeft(int v) { set(2, v); }
    void SetMarginRight(int v) { set(3, v); }
    void SetMarginTop(int v) { set(4, v); }
    void SetMarginBottom(int v) { set(5, v); }
    void SetLabelCSpace(int v) { set(6, v); }
    void SetLabelRSpace(int v) { set(7, v); }
    void SetLabelColumns(int v) { set(8, v); }
    void SetLabelRows(int v) { set(9, v); }
    void SetLabelWidth(int v);
    void SetLabelHeight(double v);

    // The eleven page values from / into one section of a settings file
    // (missing keys and values that are no numbers read as the start values).
    void ReadSection(const IniFile &ini, const QString &section);
    void WriteSection(IniFile &ini, const QString &section) const;
    // The built-in start values through the setters.
    void SetStartValues();

private:
    void set(int index, int v);
    void changed();
    QString paper_ = QStringLiteral("A4");
    int v_[10] = {210, 297, 10, 10, 10, 10, 2, 2, 3, 8};
    int labelWidth_ = 0;
    double labelHeight_ = 0;
    QString ini_;
};

class TPageTwoData {
public:
    TPageTwoData() { Reset(); }
    TChangeEvent OnChange;

    QString TableName;
    QStringList Fields;
    int FieldCount = 0;
    bool Barcode = false;
    QString BarcodeField;
    bool BarcodeOnTop = false;
    int BarcodeWidth = 56;
    qint16 BarcodeLength = 0;
    bool CompanyName = false;

    void Reset();
    // Every store goes through here: values set, the field list assigned
    // (which always counts as a change), OnChange fired.
    void Store(const QString &table, const QStringList &fields, bool barcode, const QString &barcodeField,
               bool companyName, bool barcodeOnTop, int barcodeWidth, qint16 barcodeLength);
    void SetTableName(const QString &table);

private:
    void changed();
};

class TPageThreeData {
public:
    TChangeEvent OnChange;

    bool PrintAll = false;
    QString RangeField;
    QString RangeStart, RangeStop;
    int StartLabel = 0;
    int Copies = 0;
    int LabelsEach = 0;
    bool Borders = false;
    quint8 PrintWhich = 0; // sample mode: 0 All, 1 Printed, 2 Unprinted

    void Reset();
};

// ---- presets ---------------------------------------------------------------------

// "Default" then the names of the presets, 1 to Count.
QStringList PresetNames(const IniFile &ini);
// Save is offered only for a name that no entry equals, case aside.
bool PresetNameFree(const IniFile &ini, const QString &name);
// Appends a preset from the page values; answers its number.
int SavePreset(IniFile &ini, const QString &name, const TPageOneData &page);
// Entry 0 reads the default section, n the preset n.
void LoadPreset(const IniFile &ini, int entry, TPageOneData &page);
// Deletes preset `entry` (1-based), moving the later ones down. Entry 0
// (Default) is refused with 6174; answers the message number or 0.
int DeletePreset(IniFile &ini, int entry);
inline const QString kLWData = QStringLiteral("LWData");
inline const QString kLWDefault = QStringLiteral("LWDefault");
QString PresetSection(int n);

// ---- page set-up -----------------------------------------------------------------

struct TPageValues {
    int pageWidth = 210, pageHeight = 297;
    int marginLeft = 10, marginRight = 10, marginTop = 10, marginBottom = 10;
    int cSpace = 2, rSpace = 2;
    int columns = 3, rows = 8;
};

struct TPageGeometry {
    int columnLimit = 0, rowLimit = 0;
    int columns = 0, rows = 0; // clamped to the limits
    int labelWidth = 0;
    double labelHeight = 0; // two decimals
    bool nextEnabled = false;
};

TPageGeometry Recalculate(const TPageValues &v);

enum class TPageEdit { PageWidth, PageHeight, MarginLeft, MarginRight, MarginTop, MarginBottom, CSpace, RSpace,
                       Columns, Rows };
struct TPageCheck {
    int message = 0; // 0: passed
    QString argument;
};
// The check run when an edit is left, on the edits' texts (in TPageEdit order).
TPageCheck CheckPageEdit(TPageEdit edit, const QStringList &texts);
// Integer text of a numeric edit, or nothing.
std::optional<int> EditInteger(const QString &text);

// ---- data set-up -----------------------------------------------------------------

// What still fits on the example label: every rule of the data page's
// buttons, in example pixels.
class TDataFit {
public:
    TDataFit(int labelWidthMm, double labelHeightMm);
    int H() const { return h_; }
    int Used() const { return used_; }
    bool TopMode() const { return labelWidth_ < 80; }
    bool BarcodeVisible() const { return labelWidth_ > 54 && h_ > 21; }
    bool CompanyVisible() const { return h_ > 9; }
    int FieldCount() const { return fields_; }
    bool Company() const { return company_; }
    bool Barcode() const { return barcode_; }

    bool CanAdd() const; // an entry selected is the caller's part
    bool Add();
    void Remove();
    bool CanCompany() const;
    bool SetCompany(bool on);
    bool CanBarcode() const;
    bool SetBarcode(bool on);

private:
    int labelWidth_;
    int h_;
    int used_ = 0;
    int fields_ = 0;
    bool company_ = false;
    bool barcode_ = false;
};

// The fields the page offers (no blobs or memos) of a declared table.
QStringList OfferedFields(const QString &table);
// The length the bar code must hold: a string field's size, else 12.
qint16 BarcodeLengthOf(const QString &table, const QString &field);
// The table as declared (any case), or null.
const db::TableDef *DeclaredTable(const QString &table);

// A range bound or find text read by the field's type (text, dates and
// times, numbers); nothing when it does not read as one.
std::optional<QVariant> ReadTypedValue(db::FieldType type, const QString &text);

// ---- the wizard ------------------------------------------------------------------

class TDMLabelWizard {
public:
    // The wizard's own connection: a clone of the program's.
    explicit TDMLabelWizard(const db::Connection &program);
    db::ConnectionPtr LWCon;
    QString CompanyField;
    QVariant Company; // the company line's value
    void OpenCompany(const QString &sysTable, const QString &companyField);
};

class TLabelWizard {
public:
    TLabelWizard(const db::Connection &program, const QString &sysTable, const QString &companyField,
                 const QString &iniFileName, bool sampleMode = false);
    ~TLabelWizard();

    bool SampleMode() const { return sampleMode_; }
    QString IniFileName() const { return iniFileName_; }
    TDMLabelWizard &DM() { return *dm_; }
    TPageOneData &PageOne() { return *one_; }
    TPageTwoData &PageTwo() { return *two_; }
    TPageThreeData &PageThree() { return *three_; }

    void DataChanged(void *sender);
    // The page loop over the three forms.
    void Run();

private:
    bool sampleMode_;
    QString iniFileName_;
    std::unique_ptr<TDMLabelWizard> dm_;
    std::unique_ptr<TPageOneData> one_;
    std::unique_ptr<TPageTwoData> two_;
    std::unique_ptr<TPageThreeData> three_;
};

// ---- report layout and label data ------------------------------------------------

struct TLabelQuery {
    QString sql;
    db::Params params;
};

// The label data: range bounds and finds are bound, compared by the field's
// type. A bound that does not read as its type raises ZarnException 6097/6023.
TLabelQuery BuildDataQuery(TLabelWizard &wizard);

struct TLabelLayout {
    layout::TLayout layout;
    int skipCount = 0;
};
TLabelLayout BuildLayout(TLabelWizard &wizard);

// The rows of the label data, raising 6002 when there is none.
void CheckLabelRows(TLabelWizard &wizard);
// Lays out the sheet over the label data (copies included).
std::unique_ptr<layout::TLayoutDocument> LayOutLabels(TLabelWizard &wizard);
void PreviewLabels(TLabelWizard &wizard);
// False (after 6547) when there is no printer.
bool PrintLabels(TLabelWizard &wizard);
// After a print of "Unprinted": lists the samples it printed, in one unit.
int MarkPrintedSamples(TLabelWizard &wizard);

// The entry routines of the Administration program's commands.
void RunLabelWizard(const db::Connection &program);
void RunSampleBarCodeWizard(const db::Connection &program);
void InstallADLabels();

} // namespace zarn::ad

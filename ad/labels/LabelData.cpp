// The label wizard's page data, presets and the rules of its pages.
#include "zarn/ad/LabelWizard.h"

#include "zarn/base/IniFile.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QTime>
#include <cmath>

namespace zarn::ad {

namespace {
// Position i here, in kStartValues and in the page's v_ array means the same value, so the three
// must keep one order. Index 6, for example, is LabelCSpace with a start value of 2.
const char *const kPageKeys[] = {"PageWidth",   "PageHeight",  "MarginLeft",   "MarginRight", "MarginTop",
                                 "MarginBottom", "LabelCSpace", "LabelRSpace", "LabelColumns", "LabelRows"};
const int kStartValues[] = {210, 297, 10, 10, 10, 10, 2, 2, 3, 8};
// The order the preset sections are written in.
const char *const kPresetKeys[] = {"NAME",        "Paper",       "PageWidth",   "PageHeight",   "MarginLeft",
                                   "MarginTop",   "MarginRight", "MarginBottom", "LabelCSpace", "LabelRSpace",
                                   "LabelColumns", "LabelRows"};
using lwdetail::s;

// A missing, blank or non-numeric entry fails toInt and gives the fallback, so a damaged ini line
// never stops a page from loading. Blanks around the number are trimmed first.
int readInt(const IniFile &ini, const QString &section, const char *key, int fallback)
{
    bool ok = false;
    const int v = ini.readString(section, s(key)).trimmed().toInt(&ok);
    return ok ? v : fallback;
}
} // namespace

double MmToInches(double mm)
{
    return mm * 0.03935006;
}

// Rounds to the given decimals, with ties going to the even neighbour. For 32.875 and 2 decimals
// the text is 32.87500000, so kept is 3287 and rest is 500000. That is a tie on an odd number, so
// kept becomes 3288 and the result is 32.88.
double RoundHalfEven(double value, int decimals)
{
    // Decided on the decimal text with spare places, so 32.875 is a tie and
    // not 32.87499999.
    const QString text = QString::number(value, 'f', decimals + 6);
    const qsizetype dot = text.indexOf(QLatin1Char('.'));
    const bool negative = text.startsWith(QLatin1Char('-'));
    QString digits = text;
    digits.remove(QLatin1Char('.')).remove(QLatin1Char('-'));
    // Counts the digits to keep without the sign: for -2.5 and 0 decimals the dot is at 2, less 1
    // for the minus, so one digit stays.
    const qsizetype keep = (dot - (negative ? 1 : 0)) + decimals;
    qint64 kept = digits.left(keep).toLongLong();
    const QString rest = digits.mid(keep);
    // rest always has six digits and half is built to the same length, so comparing them as text
    // gives the same order as comparing them as numbers.
    const QString half = QStringLiteral("5") + QString(rest.size() - 1, QLatin1Char('0'));
    const int cmp = rest.compare(half);
    if (cmp > 0 || (cmp == 0 && (kept % 2) == 1))
        ++kept;
    const double out = double(kept) / std::pow(10.0, decimals);
    return negative ? -out : out;
}

// Converts at 96 pixels to the inch of 25.4 mm: a label 62 mm wide is 234.33, so 234 pixels, and
// one 32.88 mm high is 124.27, so 124.
int MmToPixels(double mm)
{
    if (mm == 0)
        return 0;
    return int(RoundHalfEven(mm / 25.4 * 96.0, 0));
}

// ---- page one ----------------------------------------------------------------------

TPageOneData::TPageOneData(const QString &iniFileName) : ini_(iniFileName)
{
    // With an empty file name nothing is read and the members keep the values they were declared
    // with.
    if (!ini_.isEmpty())
        ReadSection(IniFile(ini_), kLWDefault);
}

void TPageOneData::changed()
{
    if (OnChange)
        OnChange(this);
}

void TPageOneData::SetPaper(const QString &v)
{
    if (v == paper_)
        return;
    paper_ = v;
    changed();
}

// The index follows kPageKeys and is not range-checked. Setting the value already held tells
// nobody, so listeners hear of real changes only.
void TPageOneData::set(int index, int v)
{
    if (v_[index] == v)
        return;
    v_[index] = v;
    changed();
}

void TPageOneData::SetLabelWidth(int v)
{
    if (v == labelWidth_)
        return;
    labelWidth_ = v;
    changed();
}

void TPageOneData::SetLabelHeight(double v)
{
    // Rounded before the comparison, so that two heights equal to four places count as the same
    // and raise no notice.
    v = RoundHalfEven(v, 4);
    if (v == labelHeight_)
        return;
    labelHeight_ = v;
    changed();
}

// Goes through the setters, so a listener hears once for each value that differs, not once for the
// whole section. Keys that are missing fall back to A4 and the start values, never to what the
// page held before.
void TPageOneData::ReadSection(const IniFile &ini, const QString &section)
{
    SetPaper(ini.readString(section, s("Paper"), s("A4")));
    for (int i = 0; i < 10; ++i)
        set(i, readInt(ini, section, kPageKeys[i], kStartValues[i]));
}

void TPageOneData::WriteSection(IniFile &ini, const QString &section) const
{
    ini.writeString(section, s("Paper"), paper_);
    // Written in the order the preset sections keep.
    for (const char *key : kPresetKeys) {
        // NAME and Paper match no page key and write nothing here: Paper is written above, and
        // NAME belongs to SavePreset, so the default section gets no name from this method.
        for (int i = 0; i < 10; ++i)
            if (qstrcmp(key, kPageKeys[i]) == 0)
                ini.writeInteger(section, s(key), v_[i]);
    }
}

void TPageOneData::SetStartValues()
{
    SetPaper(s("A4"));
    for (int i = 0; i < 10; ++i)
        set(i, kStartValues[i]);
}

// ---- page two and three ------------------------------------------------------------

void TPageTwoData::changed()
{
    if (OnChange)
        OnChange(this);
}

// Assigns the members directly and tells the listener once at the end, when the whole page is
// consistent.
void TPageTwoData::Reset()
{
    TableName.clear();
    Fields.clear();
    FieldCount = 0;
    Barcode = false;
    BarcodeField.clear();
    BarcodeOnTop = false;
    BarcodeWidth = 56;
    BarcodeLength = 0;
    CompanyName = false;
    changed();
}

void TPageTwoData::SetTableName(const QString &table)
{
    if (table == TableName)
        return;
    TableName = table;
    changed();
}

// Takes over the whole page in one call. FieldCount is set from the list itself, so the two cannot
// disagree after a store.
void TPageTwoData::Store(const QString &table, const QStringList &fields, bool barcode, const QString &barcodeField,
                         bool companyName, bool barcodeOnTop, int barcodeWidth, qint16 barcodeLength)
{
    FieldCount = int(fields.size());
    Fields = fields;
    Barcode = barcode;
    BarcodeField = barcodeField;
    TableName = table;
    CompanyName = companyName;
    BarcodeOnTop = barcodeOnTop;
    BarcodeWidth = barcodeWidth;
    BarcodeLength = barcodeLength;
    // The field list is assigned on every store, and its assignment always
    // tells: the print values start afresh after each visit of page 2.
    changed();
}

void TPageThreeData::Reset()
{
    PrintAll = true;
    RangeField.clear();
    RangeStart.clear();
    RangeStop.clear();
    StartLabel = 1;
    Copies = 1;
    LabelsEach = 1;
    Borders = true;
    // The sample print page reads 2 as its Unprinted choice, 0 as All and 1 as Printed.
    PrintWhich = 2;
    if (OnChange)
        OnChange(this);
}

// ---- presets -----------------------------------------------------------------------

QString PresetSection(int n)
{
    // Saved presets are numbered from 1; entry 0 stands for the default section, which LoadPreset
    // picks by itself.
    return s("LWPreset") + QString::number(n);
}

// The position in the list is the preset number. A Count of 3 gives four entries: Default at 0,
// then the names of LWPreset1 to LWPreset3. The presets dialog uses its row as the entry on the
// strength of this.
QStringList PresetNames(const IniFile &ini)
{
    QStringList out{s("Default")};
    const int count = readInt(ini, kLWData, "Count", 0);
    for (int i = 1; i <= count; ++i)
        out << ini.readString(PresetSection(i), s("NAME"));
    return out;
}

bool PresetNameFree(const IniFile &ini, const QString &name)
{
    if (name.isEmpty())
        return false;
    // Default is part of the list, so a preset cannot be called "default" in any spelling of its
    // case.
    for (const QString &entry : PresetNames(ini))
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return false;
    return true;
}

// Appends behind the last preset and returns its number. The name is not tested here; the caller
// asks PresetNameFree first.
int SavePreset(IniFile &ini, const QString &name, const TPageOneData &page)
{
    const int count = readInt(ini, kLWData, "Count", 0) + 1;
    ini.writeInteger(kLWData, s("Count"), count);
    ini.writeString(PresetSection(count), s("NAME"), name);
    page.WriteSection(ini, PresetSection(count));
    return count;
}

void LoadPreset(const IniFile &ini, int entry, TPageOneData &page)
{
    page.ReadSection(ini, entry == 0 ? kLWDefault : PresetSection(entry));
}

// Keeps the numbers without gaps by moving each later preset down one place. With four presets,
// deleting 2 copies 3 to 2 and 4 to 3, erases LWPreset4 and sets Count to 3. For the last preset
// the loop does nothing and just the erase remains.
int DeletePreset(IniFile &ini, int entry)
{
    // The default cannot be deleted. The value returned is the message number the presets dialog
    // shows for that row.
    if (entry <= 0)
        return 6174;
    const int count = readInt(ini, kLWData, "Count", 0);
    if (entry > count)
        return 0;
    for (int i = entry; i <= count - 1; ++i)
        for (const char *key : kPresetKeys)
            ini.writeString(PresetSection(i), s(key), ini.readString(PresetSection(i + 1), s(key)));
    ini.eraseSection(PresetSection(count));
    ini.writeInteger(kLWData, s("Count"), count - 1);
    return 0;
}

// ---- page set-up -------------------------------------------------------------------

TPageGeometry Recalculate(const TPageValues &v)
{
    TPageGeometry g;
    const int availableWidth = v.pageWidth - (v.marginLeft + v.marginRight + v.cSpace * (v.columns - 1));
    g.columnLimit = availableWidth / 30;
    // The inner max keeps the upper bound at 1 or more, so a page too small for one label still
    // yields a count of 1 and not 0 or less.
    g.columns = std::min(std::max(v.columns, 1), std::max(g.columnLimit, 1));
    const int availableHeight = v.pageHeight - (v.marginTop + v.marginBottom + v.rSpace * (v.rows - 1));
    g.rowLimit = availableHeight / 5;
    g.rows = std::min(std::max(v.rows, 1), std::max(g.rowLimit, 1));
    // The widths use the counts as they were read.
    g.labelWidth = v.columns > 0 ? availableWidth / v.columns : 0;
    // A count of zero or less gives a size of 0 and not a division by zero; the size test below
    // then turns Next off.
    const double exact = v.rows > 0 ? double(availableHeight) / v.rows : 0;
    g.labelHeight = RoundHalfEven(RoundHalfEven(exact, 4), 2);
    // Next needs labels at least 30 mm wide and 5 mm high, the same two sizes the limits above
    // divide by.
    g.nextEnabled = g.labelHeight >= 5.0 && g.labelWidth >= 30;
    return g;
}

// Blank text and fractions such as 10.5 give nothing, which lets callers tell an unreadable entry
// from a typed 0.
std::optional<int> EditInteger(const QString &text)
{
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    if (!ok)
        return std::nullopt;
    return v;
}

// Checks one entry against the others and returns a message number with its argument, or an empty
// result when the entry may stay. The texts must be in the order of the TPageEdit values, since
// the enum value is the index.
TPageCheck CheckPageEdit(TPageEdit edit, const QStringList &texts)
{
    auto at = [&](TPageEdit e) { return EditInteger(texts.value(int(e))); };
    // Neighbours that do not read count as 0 here; only the entries tested through at are refused
    // for being no whole number.
    auto num = [&](TPageEdit e) { return at(e).value_or(0); };
    const int PW = num(TPageEdit::PageWidth), PH = num(TPageEdit::PageHeight);
    const int ML = num(TPageEdit::MarginLeft), MR = num(TPageEdit::MarginRight);
    const int MT = num(TPageEdit::MarginTop), MB = num(TPageEdit::MarginBottom);
    const int C = num(TPageEdit::Columns), R = num(TPageEdit::Rows);
    switch (edit) {
    case TPageEdit::PageWidth:
        if (!at(edit))
            return {6097, {}};
        // The margins must leave some paper: with 10 + 10 a width of 21 passes and 20 is refused,
        // with the width as the message's argument.
        if (!(ML + MR < PW))
            return {6013, QString::number(PW)};
        return {};
    case TPageEdit::PageHeight:
        if (!at(edit))
            return {6097, {}};
        if (!(MT + MB < PH))
            return {6013, QString::number(PH)};
        return {};
    case TPageEdit::MarginLeft:
    case TPageEdit::MarginRight:
        // Left and right are judged as a pair, so checking either one covers both. The form's Next
        // button relies on this and asks for just one side.
        if (!at(TPageEdit::MarginLeft) || !at(TPageEdit::MarginRight))
            return {6097, {}};
        if (!(ML + MR < PW))
            return {6171, {}};
        return {};
    case TPageEdit::MarginTop:
    case TPageEdit::MarginBottom:
        if (!at(TPageEdit::MarginTop) || !at(TPageEdit::MarginBottom))
            return {6097, {}};
        if (!(MT + MB < PH))
            return {6171, {}};
        return {};
    case TPageEdit::CSpace:
        if (!at(edit))
            return {6097, {}};
        // What is left after margins and gaps must be above zero: 210 - 10 - 10 - 2 * (3 - 1) =
        // 186 passes. With one column the gap has no effect.
        if (!(PW - ML - MR - num(edit) * (C - 1) > 0))
            return {6171, {}};
        return {};
    case TPageEdit::RSpace:
        if (!at(edit))
            return {6097, {}};
        if (!(PH - MT - MB - num(edit) * (R - 1) > 0))
            return {6171, {}};
        return {};
    case TPageEdit::Columns:
    case TPageEdit::Rows:
        if (!at(edit))
            return {6097, {}};
        return {};
    }
    return {};
}

// ---- data set-up -------------------------------------------------------------------

TDataFit::TDataFit(int labelWidthMm, double labelHeightMm)
    : labelWidth_(labelWidthMm), h_(MmToPixels(labelHeightMm))
{
}

// Four fields are the limit, and each line takes 13 pixels. The comparison is strict: with 26
// pixels in use, a label of 39 has no room for another field and one of 40 has.
bool TDataFit::CanAdd() const
{
    return fields_ < 4 && used_ + 13 < h_;
}

bool TDataFit::Add()
{
    if (!CanAdd())
        return false;
    ++fields_;
    used_ += 13;
    return true;
}

void TDataFit::Remove()
{
    if (fields_ == 0)
        return;
    --fields_;
    used_ -= 13;
}

bool TDataFit::CanCompany() const
{
    // True as well while the line is on, so that its check box stays usable for turning it off.
    return company_ || used_ + 13 < h_;
}

bool TDataFit::SetCompany(bool on)
{
    // Asking for the state already held must not book or release the 13 pixels a second time.
    if (on == company_)
        return true;
    if (on && !CanCompany())
        return false;
    company_ = on;
    used_ += on ? 13 : -13;
    return true;
}

bool TDataFit::CanBarcode() const
{
    if (!BarcodeVisible())
        return false;
    if (barcode_)
        return true;
    // On top of the fields the barcode costs 70 pixels of height. Otherwise it stands beside them
    // and takes none from used_, so the label's own height is tested instead, and that only when
    // the company line is on.
    if (TopMode())
        return used_ + 70 < h_;
    return h_ > 82 || !company_;
}

bool TDataFit::SetBarcode(bool on)
{
    if (on == barcode_)
        return true;
    if (on && !CanBarcode())
        return false;
    barcode_ = on;
    // Turning the barcode off gives back exactly what turning it on took.
    if (TopMode())
        used_ += on ? 70 : -70;
    return true;
}

const db::TableDef *DeclaredTable(const QString &table)
{
    return db::SchemaRegistry::instance().find(table);
}

// Blob and memo fields are left out, since a label line shows one short value. An undeclared table
// gives an empty list.
QStringList OfferedFields(const QString &table)
{
    QStringList out;
    const db::TableDef *def = DeclaredTable(table);
    if (!def)
        return out;
    for (const db::FieldDef &f : def->fields)
        if (f.type != db::FieldType::Blob && f.type != db::FieldType::Memo)
            out << f.name;
    return out;
}

// Text fields give their declared size; other types, and fields or tables that are not declared,
// count as 12.
qint16 BarcodeLengthOf(const QString &table, const QString &field)
{
    const db::TableDef *def = DeclaredTable(table);
    const db::FieldDef *f = def ? def->field(field) : nullptr;
    if (f && f->type == db::FieldType::String)
        return qint16(f->size);
    return 12;
}

// The typed value of a range or find text by the field's type; nothing when
// it does not read as one.
std::optional<QVariant> ReadTypedValue(db::FieldType type, const QString &text)
{
    const QString t = text.trimmed();
    const QLocale locale;
    switch (type) {
    case db::FieldType::String:
    case db::FieldType::Memo:
        return QVariant(t);
    case db::FieldType::Date: {
        // The user's short date format is tried before the ISO form, so a text both could read
        // follows the locale.
        QDate d = locale.toDate(t, QLocale::ShortFormat);
        if (!d.isValid())
            d = QDate::fromString(t, Qt::ISODate);
        if (!d.isValid())
            return std::nullopt;
        return QVariant(d);
    }
    case db::FieldType::Time: {
        // Upper-cased so that "02:30 pm" matches the AM/PM form, which is tried before the
        // locale's format and the ISO form.
        QTime tm = QTime::fromString(t.toUpper(), s("hh:mm AP"));
        if (!tm.isValid())
            tm = locale.toTime(t, QLocale::ShortFormat);
        if (!tm.isValid())
            tm = QTime::fromString(t, Qt::ISODate);
        if (!tm.isValid())
            return std::nullopt;
        return QVariant(tm);
    }
    case db::FieldType::DateTime: {
        QDateTime dt = QDateTime::fromString(t, Qt::ISODate);
        if (!dt.isValid())
            dt = locale.toDateTime(t, QLocale::ShortFormat);
        if (!dt.isValid())
            return std::nullopt;
        return QVariant(dt);
    }
    case db::FieldType::Boolean:
        return QVariant(t);
    default: {
        bool ok = false;
        const double v = t.toDouble(&ok);
        if (!ok)
            return std::nullopt;
        return QVariant(v);
    }
    }
}

} // namespace zarn::ad

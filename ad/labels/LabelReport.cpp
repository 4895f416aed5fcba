// The label wizard object, the label data query, the sheet laid out at run
// time and its preview, print and the record of printed samples.
#include "zarn/ad/LabelWizard.h"

#include "zarn/base/Print.h"
#include "zarn/common/Messages.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/Query.h"
#include "zarn/db/Transaction.h"
#include "zarn/layout/LayoutRun.h"
#include "zarn/ui/Prompt.h"

#include <QDate>
#include <QLocale>
#include <QTime>

namespace zarn::ad {

namespace {
using lwdetail::s;

// Only declared tables and fields reach the statement text; the spelling is
// the declaration's.
QString declaredTable(const QString &table)
{
    // An undeclared name ends the whole build here with 6002, before any statement text exists.
    // The returned spelling can therefore be joined into SQL directly.
    const db::TableDef *def = DeclaredTable(table);
    if (!def)
        throw EZarnException(6002);
    return def->name;
}

QString declaredField(const db::TableDef &def, const QString &field)
{
    // The lookup is limited to the given table, so a field that exists only in another table is
    // refused too.
    const db::FieldDef *f = def.field(field);
    if (!f)
        throw EZarnException(6002);
    return f->name;
}

QVariant boundValue(db::FieldType type, const QString &text)
{
    // An empty result means that the text can't be read as the field's type. It becomes an
    // exception here, so a caller never binds a half-read bound.
    const std::optional<QVariant> v = ReadTypedValue(type, text);
    if (!v) {
        // Date and time failures get their own message, which carries the date pattern of the
        // user's locale in capitals: dd/MM/yyyy is shown as DD/MM/YYYY.
        if (type == db::FieldType::Date || type == db::FieldType::DateTime || type == db::FieldType::Time)
            throw EZarnException(6023, {}, {QLocale().dateFormat(QLocale::ShortFormat).toUpper()});
        throw EZarnException(6097);
    }
    // BuildDataQuery compares text columns as UPPER(TRIM(column)), so the bound has to be in
    // capitals as well. Typed "abc" must arrive as "ABC" or it would be compared in the wrong
    // case.
    if (type == db::FieldType::String || type == db::FieldType::Memo)
        return v->toString().toUpper();
    return *v;
}
} // namespace

// ---- the wizard ----------------------------------------------------------------------

TDMLabelWizard::TDMLabelWizard(const db::Connection &program) : LWCon(program.clone())
{
    // The wizard works on its own clone of the program's connection, and the user name is set on
    // that clone explicitly.
    LWCon->setUserName(program.userName());
}

void TDMLabelWizard::OpenCompany(const QString &sysTable, const QString &companyField)
{
    // The name is kept even when the lookup below fails, because bindLabels uses it as the column
    // name of the dvSys source.
    CompanyField = companyField;
    const db::TableDef *def = DeclaredTable(sysTable);
    // With no such table or field, Company becomes an empty string and no statement is run.
    if (!def || !def->field(companyField)) {
        Company = QVariant(QString());
        return;
    }
    // Both names come from the declaration, not from the arguments. The statement has no WHERE, so
    // the value is not chosen by any key.
    Company = LWCon->scalar(s("SELECT ") + def->field(companyField)->name + s(" FROM ") + def->name);
}

TLabelWizard::TLabelWizard(const db::Connection &program, const QString &sysTable, const QString &companyField,
                           const QString &iniFileName, bool sampleMode)
    : sampleMode_(sampleMode), iniFileName_(iniFileName)
{
    dm_ = std::make_unique<TDMLabelWizard>(program);
    // The company value is read once, at construction. Later layouts reuse it without another
    // query.
    dm_->OpenCompany(sysTable, companyField);
    one_ = std::make_unique<TPageOneData>(iniFileName_);
    two_ = std::make_unique<TPageTwoData>();
    if (sampleMode_)
        two_->TableName = s("Item");
    three_ = std::make_unique<TPageThreeData>();
    // The handlers are attached after the sample table name is set, so the set-up itself does not
    // go through DataChanged. They hold this, so the wizard must stay at its address while the
    // pages live.
    one_->OnChange = [this](void *sender) { DataChanged(sender); };
    two_->OnChange = [this](void *sender) { DataChanged(sender); };
}

TLabelWizard::~TLabelWizard() = default;

void TLabelWizard::DataChanged(void *sender)
{
    // The sender is recognised by its address. A change on page one resets page two, and a change
    // on page two resets page three, so later choices don't outlive the ones they were based on.
    if (sender == one_.get()) {
        two_->Reset();
        // Sample mode is tied to the Item table, whose name is also written into the sample
        // conditions of BuildDataQuery, so it is set again after the reset.
        if (sampleMode_)
            two_->TableName = s("Item");
    } else if (sender == two_.get()) {
        three_->Reset();
    }
}

// ---- label data ----------------------------------------------------------------------

TLabelQuery BuildDataQuery(TLabelWizard &wizard)
{
    const TPageTwoData &two = wizard.PageTwo();
    const TPageThreeData &three = wizard.PageThree();
    const QString table = declaredTable(two.TableName);
    // This second lookup can be dereferenced unchecked: declaredTable has already thrown if the
    // table is unknown.
    const db::TableDef &def = *DeclaredTable(table);
    QStringList columns;
    // Adds a field once, whatever the case it is written in. Text fields Item and Descr with
    // barcode field ITEM give two columns, not three. An undeclared field throws.
    auto addColumn = [&](const QString &field) {
        const QString name = declaredField(def, field);
        for (const QString &c : columns)
            if (c.compare(name, Qt::CaseInsensitive) == 0)
                return;
        columns << name;
    };
    for (const QString &f : two.Fields)
        addColumn(f);
    // fillLabel draws the barcode under this same condition. The two must stay alike, or the
    // layout would name a column that the query doesn't return.
    if (two.Barcode && !two.BarcodeField.isEmpty())
        addColumn(two.BarcodeField);
    if (!three.RangeField.isEmpty())
        addColumn(three.RangeField);
    QStringList quoted;
    for (const QString &c : columns)
        quoted << table + s(".[") + c + s("]");
    TLabelQuery q;
    // The condition 0=0 is true for each row, so every later condition can simply begin with AND,
    // whether or not another came before it.
    QStringList lines{s("SELECT ") + quoted.join(s(", ")) + s(" FROM ") + table + s(" WHERE 0=0")};
    if (wizard.SampleMode()) {
        // PrintWhich 1 keeps the samples already listed in PRINTEDSAMPLES and 2 those not yet
        // listed. Another value adds no condition, and the range is not applied in sample mode.
        lines << s("AND ITEM.[TYPE] = 2") << s("AND ITEM.DISCONTD IS NOT TRUE");
        if (three.PrintWhich == 1)
            lines << s("AND ITEM.ITEM IN (SELECT ITEM FROM PRINTEDSAMPLES)");
        else if (three.PrintWhich == 2)
            lines << s("AND (NOT ITEM.ITEM IN (SELECT ITEM FROM PRINTEDSAMPLES))");
    } else if (!three.PrintAll && !three.RangeField.isEmpty()) {
        // The field is known to exist, since addColumn has already checked the same RangeField and
        // would have thrown.
        const db::FieldDef &f = *def.field(three.RangeField);
        const QString column = table + s(".[") + f.name + s("]");
        // The bounds travel as parameters converted to the field's type, so typed text never
        // becomes part of the statement.
        q.params[s("rstart")] = boundValue(f.type, three.RangeStart);
        q.params[s("rstop")] = boundValue(f.type, three.RangeStop);
        // Both ends are included, and text is compared trimmed and in capitals. With the bounds b
        // and d, a value "D" is in the range, while "Dog" sorts after "D" and is not.
        if (f.type == db::FieldType::String || f.type == db::FieldType::Memo)
            lines << s("AND UPPER(TRIM(") + column + s(")) >= :rstart AND UPPER(TRIM(") + column + s(")) <= :rstop");
        else
            lines << s("AND ") + column + s(" >= :rstart AND ") + column + s(" <= :rstop");
    }
    // The range field decides the order even when all rows are printed; otherwise the first
    // selected column does. On an empty list value(0) gives an empty string, and the ORDER BY is
    // left out.
    const QString order = three.RangeField.isEmpty() ? columns.value(0) : declaredField(def, three.RangeField);
    if (!order.isEmpty())
        lines << s("ORDER BY ") + table + s(".[") + order + s("]");
    q.sql = lines.join(QLatin1Char('\n'));
    return q;
}

// ---- the sheet -----------------------------------------------------------------------

namespace {
void fillLabel(layout::TLayoutBand &band, double bandWidth, const TLabelWizard &w, const QString &companyField)
{
    using namespace layout;
    // Nothing is written through this cast; the pages are taken as const references just below.
    auto &wz = const_cast<TLabelWizard &>(w);
    const TPageOneData &one = wz.PageOne();
    const TPageTwoData &two = wz.PageTwo();
    const TPageThreeData &three = wz.PageThree();
    const double h = band.height;
    if (three.Borders) {
        band.items.push_back(HLine(0, 0, bandWidth));
        band.items.push_back(HLine(0, h, bandWidth));
        band.items.push_back(VLine(0, 0, h));
        band.items.push_back(VLine(bandWidth, 0, h));
    }
    // y is the top of the next item and fieldX the left edge of the text lines. The company line
    // and the barcode move them before the fields are placed.
    double y = 0;
    const double inset = MmToInches(2);
    double fieldX = inset;
    TLayoutFont arial{s("Arial"), 8, false};
    if (two.CompanyName) {
        TLayoutFont bold{s("Arial"), 8, true};
        TLayoutItem t = DataText(0, 0, bandWidth, companyField, {}, bold, TJustify::Center, s("dvSys"));
        // The height is in inches: 8 points are 8/72 inch, and a fifth more for line spacing gives
        // about 0.133.
        t.height = 8.0 / 72.0 * 1.2;
        band.items.push_back(t);
        y = t.height;
    }
    if (two.Barcode && !two.BarcodeField.isEmpty()) {
        // Two is added to the length before the width is shared out, so a BarcodeLength of 10
        // divides by 12.
        const double length = two.BarcodeLength + 2;
        if (two.BarcodeOnTop) {
            // The 4 mm taken off are the 2 mm inset on both sides. A 64 mm label with length 12
            // gives 60 / 12 / 15.6, about 0.32 mm, converted to inches.
            TLayoutItem b = Code39(inset, y, two.BarcodeField,
                                   MmToInches((one.LabelWidth() - 4) / length / 15.6), 0.75, false, s("dvData"));
            b.width = bandWidth - 2 * inset;
            band.items.push_back(b);
            // The text lines start below the barcode, which is 0.75 inch high.
            y += 0.75;
        } else {
            TLayoutItem b = Code39(inset, y, two.BarcodeField, MmToInches(two.BarcodeWidth / length / 15.6), 0.75,
                                   false, s("dvData"));
            band.items.push_back(b);
            // Here y stays put, so the text starts level with the barcode's top and to its right.
            // A BarcodeWidth of 30 puts it at 2 + 30 + 2 = 34 mm.
            fieldX = inset + MmToInches(two.BarcodeWidth + 2);
        }
    }
    for (const QString &f : two.Fields) {
        TLayoutItem t = DataText(fieldX, y, bandWidth - fieldX - inset, f, {}, arial, TJustify::Left, s("dvData"));
        t.height = 8.0 / 72.0 * 1.2;
        band.items.push_back(t);
        y += t.height;
    }
}
} // namespace

TLabelLayout BuildLayout(TLabelWizard &wizard)
{
    using namespace layout;
    const TPageOneData &one = wizard.PageOne();
    const TPageThreeData &three = wizard.PageThree();
    TLabelLayout out;
    TLayout &L = out.layout;
    L.name = s("Labels");
    L.title = s("Labels");
    const double pageHeight = MmToInches(one.PageHeight());
    const double pageWidth = MmToInches(one.PageWidth());
    L.landscape = one.PageHeight() < one.PageWidth();
    // The size is given with the short side first, and the landscape flag alone carries the
    // orientation. A sheet 297 wide and 210 high is passed as 210 by 297 with landscape set.
    L.pageSize = QPageSize(QSizeF(std::min(pageWidth, pageHeight), std::max(pageWidth, pageHeight)), QPageSize::Inch,
                           s("Labels"), QPageSize::ExactMatch);
    // The sheet margins are expressed through the region below, so page margins here would count
    // them twice.
    L.marginLeft = L.marginRight = L.marginTop = L.marginBottom = 0;
    L.hasRegion = true;
    const int rs = one.LabelRSpace();
    L.region.columns = one.LabelColumns();
    L.region.columnSpacing = MmToInches(one.LabelCSpace());
    L.region.left = MmToInches(one.MarginLeft());
    // Each band carries the row gap, the first one included, so the region starts one gap higher
    // and is one gap taller. With a top margin of 10 mm and a gap of 3 mm it starts at 7 mm.
    L.region.top = rs != 0 ? MmToInches(one.MarginTop() - rs) : MmToInches(one.MarginTop());
    L.region.width = pageWidth - MmToInches(one.MarginLeft() + one.MarginRight());
    L.region.height = pageHeight - MmToInches(one.MarginTop() + one.MarginBottom() - rs);
    const double body = Round4(pageHeight - MmToInches(one.MarginTop() + one.MarginBottom()));
    // There is one gap fewer than there are rows. A 297 mm page with margins of 10 and 10, 7 rows
    // and 3 mm gaps leaves 277 - 18 = 259 mm, or 37 mm a label. The code works this out in rounded
    // inches.
    const double gaps = Round4(body - Round4(MmToInches(rs) * (one.LabelRows() - 1)));
    const double bandHeight = Round4(gaps / std::max(1, one.LabelRows()));
    const double gap = rs != 0 ? MmToInches(rs) : 0;
    const int cols = std::max(1, L.region.columns);
    // The columns share what the spacing leaves. A region 200 mm wide with 3 columns 2.5 mm apart
    // gives (200 - 5) / 3 = 65 mm.
    const double bandWidth = (L.region.width - (cols - 1) * L.region.columnSpacing) / cols;

    // On a partly used sheet, empty bands take up the used positions. StartLabel 4 gives a
    // skipCount of 3. This band must be added before the label band, as it has to come out first.
    if (three.StartLabel >= 2) {
        TLayoutBand skip = Band(TBandKind::Data, bandHeight, {}, s("dvSkip"), s("dbSkip"));
        skip.gap = gap;
        skip.inRegion = true;
        L.bands.push_back(skip);
        out.skipCount = three.StartLabel - 1;
    }
    TLayoutBand label = Band(TBandKind::Data, bandHeight, {}, s("dvData"), s("dbLabel"));
    label.gap = gap;
    label.inRegion = true;
    fillLabel(label, bandWidth, wizard, wizard.DM().CompanyField);
    L.bands.push_back(label);
    // The label band is itself the first label, so LabelsEach 3 adds dbLabel2 and dbLabel3. They
    // have no source of their own and hang on dbLabel through controller, which repeats the same
    // record.
    for (int i = 1; i < three.LabelsEach; ++i) {
        TLayoutBand more = Band(TBandKind::Plain, bandHeight, {}, {}, s("dbLabel") + QString::number(i + 1));
        more.controller = s("dbLabel");
        more.gap = gap;
        more.inRegion = true;
        fillLabel(more, bandWidth, wizard, wizard.DM().CompanyField);
        L.bands.push_back(more);
    }
    return out;
}

namespace {
// The label rows, read once; copies repeat the whole series.
struct TLabelRows {
    QStringList columns;
    std::vector<db::FieldType> types;
    std::vector<QVariantList> rows;
};

TLabelRows readLabelRows(TLabelWizard &wizard)
{
    const TLabelQuery q = BuildDataQuery(wizard);
    db::Query query(wizard.DM().LWCon);
    query.setSql(q.sql);
    for (auto it = q.params.begin(); it != q.params.end(); ++it)
        query.setParam(it.key(), it.value());
    query.open();
    TLabelRows out;
    for (const auto &f : query.fields()) {
        out.columns << f->name();
        out.types.push_back(f->type());
    }
    for (query.first(); !query.eof(); query.next()) {
        QVariantList row;
        // Keys are kept padded; a label prints them as read.
        for (const auto &f : query.fields())
            row << (f->type() == db::FieldType::String ? QVariant(f->asString().trimmed()) : f->value());
        out.rows.push_back(row);
    }
    // bindLabels relies on this: it takes an index modulo the number of rows, which must not be
    // zero.
    if (out.rows.empty())
        throw EZarnException(6002);
    return out;
}

void bindLabels(layout::TLayoutRun &run, TLabelWizard &wizard, int skipCount)
{
    // The sources are called later, while the run lays out, so the rows and counters are held by
    // shared pointers that the callbacks keep alive.
    auto rows = std::make_shared<TLabelRows>(readLabelRows(wizard));
    const int copies = std::max(1, wizard.PageThree().Copies);
    // Three rows with two copies make six records, and the index modulo 3 picks rows 0, 1, 2, 0,
    // 1, 2. Copies below 1 count as one.
    const int total = int(rows->rows.size()) * copies;
    auto at = std::make_shared<int>(0);
    run.SetConnection(s("dvData"), layout::CustomSource({rows->columns,
                                                         [at, total] { return *at >= total; },
                                                         [rows, at](int index) {
                                                             // The end test looks at this counter, not at the
                                                             // index, so it must advance once for each record
                                                             // handed out.
                                                             ++*at;
                                                             return rows->rows[std::size_t(index) % rows->rows.size()];
                                                         }}));
    auto skip = std::make_shared<int>(skipCount);
    // The end test itself counts down. With 3 it answers false three times and then true, so it
    // has to be asked once per row; an extra call would lose a skipped position.
    run.SetConnection(s("dvSkip"), layout::CustomSource({{s("SkipFld")},
                                                         [skip] { return (*skip)-- <= 0; },
                                                         [](int index) { return QVariantList{QString::number(index)}; }}));
    const QString companyField = wizard.DM().CompanyField;
    const QVariant company = wizard.DM().Company;
    auto sysDone = std::make_shared<bool>(false);
    // A source of a single row: the company value is handed out once, then the flag ends it. Name
    // and value are copied, so the callbacks don't reach back into the wizard.
    run.SetConnection(s("dvSys"), layout::CustomSource({{companyField},
                                                        [sysDone] { return *sysDone; },
                                                        [sysDone, company](int) {
                                                            *sysDone = true;
                                                            return QVariantList{company};
                                                        }}));
}
} // namespace

void CheckLabelRows(TLabelWizard &wizard)
{
    // The rows are thrown away; only the exceptions matter. An unreadable range bound, an
    // undeclared name or an empty result shows up before anything is laid out.
    readLabelRows(wizard);
}

std::unique_ptr<layout::TLayoutDocument> LayOutLabels(TLabelWizard &wizard)
{
    const TLabelLayout built = BuildLayout(wizard);
    layout::TLayoutRun run;
    // The counters in the bound sources run down once, so each layout needs a new run bound
    // afresh.
    bindLabels(run, wizard, built.skipCount);
    return run.LayOut(built.layout);
}

void PreviewLabels(TLabelWizard &wizard)
{
    const TLabelLayout built = BuildLayout(wizard);
    layout::TLayoutRun run;
    bindLabels(run, wizard, built.skipCount);
    run.SetDestination(layout::TLayoutDestination::Preview);
    run.ExecuteLayout(built.layout);
}

bool PrintLabels(TLabelWizard &wizard)
{
    const TLabelLayout built = BuildLayout(wizard);
    // The check comes before bindLabels, so without a printer no label rows are read and the
    // answer is false.
    if (!PrinterInstalled()) {
        ui::showMessage(ui::MessageKind::Error, 6547, LoadZarnResString(6547));
        return false;
    }
    layout::TLayoutRun run;
    bindLabels(run, wizard, built.skipCount);
    run.SetDestination(layout::TLayoutDestination::Printer);
    run.ExecuteLayout(built.layout);
    // The result comes from the run itself. Printing does not record samples; MarkPrintedSamples
    // is a separate call for that.
    return run.Printed();
}

int MarkPrintedSamples(TLabelWizard &wizard)
{
    db::Connection &con = *wizard.DM().LWCon;
    db::Transaction tx(con);
    // Only the samples the run printed: type 2 and not discontinued, not yet
    // listed, judged inside the writing unit.
    const int n = con.execute(s("INSERT INTO PRINTEDSAMPLES (ITEM) SELECT ITEM FROM ITEM WHERE [TYPE] = 2 "
                                "AND DISCONTD IS NOT TRUE AND (NOT ITEM IN (SELECT ITEM FROM PRINTEDSAMPLES))"));
    // The insert counts only once this commit is reached. The NOT IN test above keeps a repeated
    // call from listing the same items again.
    tx.commit();
    return n;
}

} // namespace zarn::ad

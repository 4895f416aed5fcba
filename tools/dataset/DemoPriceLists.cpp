// The spreadsheet loads' demo rows and workbooks.
#include "DemoPriceLists.h"

#include "zarn/db/NumberText.h"

#include <QDir>
#include <QFile>

#include <xlsxwriter.h>

namespace zarn::tools {

namespace {
QString listText(const char *text) { return QString::fromLatin1(text); }

// The demo's vendor of broadloom carpet.
const char *const kVendor = "  2001";

// The item code is held without padding; it is right-justified to 15 characters when the ITEM row
// is looked up.
struct DemoProduct {
    const char *item, *realDesc, *listName; // listName: as the mill's list spells it; null: not on the list
    double price;
};
// Some list names differ from the real description in case or in double spaces, as "Aspen Wool
// Loop  Oatmeal" does. The entry with a null name still has its description updated but gets no
// row in the list.
const DemoProduct kProducts[] = {
    {"ASPEN-OAT", "ASPEN WOOL LOOP OATMEAL", "Aspen Wool Loop  Oatmeal", 154.90},
    {"TASMAN-SLATE", "TASMAN WOOL TWIST SLATE", "TASMAN WOOL TWIST SLATE", 134.50},
    {"HARBOUR-NAVY", "HARBOUR NYLON CUT PILE NAVY", "Harbour Nylon Cut Pile Navy", 102.90},
    {"KAURI-SAND", "KAURI SD NYLON LOOP SAND", "Kauri SD Nylon Loop Sand", 82.50},
    {"BERBER-SAND", "BERBER LOOP SAND", "Berber Loop Sand", 92.90},
    {"BERBER-STONE", "BERBER LOOP STONE", nullptr, 0},
    {"BTW-NATURAL", "BERBER TWIST NATURAL", "Berber Twist Natural", 98.50},
    {"BTW-PEBBLE", "BERBER TWIST PEBBLE", "Berber Twist Pebble", 98.50},
    {"BTW-CHARCOAL", "BERBER TWIST CHARCOAL", "Berber Twist Charcoal", 98.50},
};

// D to S of a list row: the retail price, levels A to E, costs and buffered costs.
QVariantList listNumbers(double price)
{
    // The result must stay at 1 + 5 + 5 + 5 = 16 numbers, since the heading row names that many
    // columns from D on.
    QVariantList v{price};
    const double levels[] = {1.0, 0.95, 0.90, 0.85, 0.80};
    // Rounded to whole cents: at 154.90, level C (0.90) gives 139.41 and level E (0.80) gives
    // 123.92.
    for (double l : levels)
        v << qRound(price * l * 100) / 100.0;
    // Multiplying by 52 gives 52 % of the price already in cents: 154.90 becomes 8054.8, rounded
    // to 8055, so 80.55.
    const double cost = qRound(price * 52) / 100.0;
    for (int i = 0; i < 5; ++i)
        v << cost;
    // The cost plus 5 %, by the same route: 80.55 * 105 = 8457.75, rounded to 8458, so 84.58. It
    // starts from the rounded cost, not from the price.
    for (int i = 0; i < 5; ++i)
        v << qRound(cost * 105) / 100.0;
    return v;
}
} // namespace

void WriteLoadWorkbook(const QString &path, const QString &sheetName, const QList<QVariantList> &rows)
{
    // Declared first so that it is still in force when workbook_close() formats the cells into the
    // file; a decimal comma there would spoil the numbers.
    const db::CNumericScope numbers; // libxlsxwriter prints numbers with printf
    lxw_workbook *wb = workbook_new(QFile::encodeName(path).constData());
    // The caller is not told: no workbook means no file and a plain return.
    if (!wb)
        return;
    lxw_worksheet *sheet = workbook_add_worksheet(wb, sheetName.toUtf8().constData());
    lxw_format *date = workbook_add_format(wb);
    // A spreadsheet stores a date as a serial number, so without this format the cell would show a
    // bare number.
    format_set_num_format(date, "dd/mm/yyyy");
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < rows[r].size(); ++c) {
            const QVariant &v = rows[r][c];
            const lxw_row_t row = lxw_row_t(r);
            const lxw_col_t col = lxw_col_t(c);
            // Tested before the types, because a null cell would otherwise reach the last branch
            // and be written as 0.
            if (v.isNull())
                continue;
            if (v.typeId() == QMetaType::QDate) {
                const QDate d = v.toDate();
                lxw_datetime dt{d.year(), d.month(), d.day(), 0, 0, 0};
                worksheet_write_datetime(sheet, row, col, &dt, date);
            } else if (v.typeId() == QMetaType::QString) {
                worksheet_write_string(sheet, row, col, v.toString().toUtf8().constData(), nullptr);
            } else {
                worksheet_write_number(sheet, row, col, v.toDouble(), nullptr);
            }
        }
    // Widens columns A to D; the bounds are zero-based and inclusive.
    worksheet_set_column(sheet, 0, 3, 24, nullptr);
    // Closing is what writes the file, and it also frees the workbook with its sheet and format,
    // so none of those pointers may be used afterwards.
    workbook_close(wb);
}

void AddDemoPriceLists(db::Connection &con, const QString &folder, const QDate &today)
{
    // A title row, then the headings. Their first cell is blank, which puts "Product" in column C
    // and "Retail" in D; the two null cells that open each product row keep it in step.
    QList<QVariantList> list{{listText("Tasman Carpet Mills Ltd - trade price list")},
                             {listText(""), listText("Item #"), listText("Product"), listText("Retail"), listText("Level A"), listText("Level B"),
                              listText("Level C"), listText("Level D"), listText("Level E"), listText("Cost A"), listText("Cost B"), listText("Cost C"),
                              listText("Cost D"), listText("Cost E"), listText("Buffered A"), listText("Buffered B"), listText("Buffered C"),
                              listText("Buffered D"), listText("Buffered E")}};
    for (const DemoProduct &p : kProducts) {
        // ITEM is matched in its padded form: "ASPEN-OAT" has nine characters and gets six leading
        // spaces.
        con.execute(listText("UPDATE ITEM SET REALLDESC = :R WHERE ITEM = :I AND VENDOR = :V"),
                    {{listText("R"), listText(p.realDesc)}, {listText("I"), listText(p.item).rightJustified(15)}, {listText("V"), listText(kVendor)}});
        if (p.listName)
            list << (QVariantList{QVariant(), QVariant(), listText(p.listName)} + listNumbers(p.price));
    }
    // A new product of the mill, for "&New Items".
    list << (QVariantList{QVariant(), QVariant(), listText("Kauri SD Nylon Loop Stone")} + listNumbers(82.50));
    // By now the descriptions in the database are updated; an empty folder, or one that cannot be
    // created, skips just the workbooks.
    if (folder.isEmpty() || !QDir().mkpath(folder))
        return;
    WriteLoadWorkbook(QDir(folder).filePath(listText(kDemoPriceListFile)), listText("Price List"), list);
    // The two stock rows differ on purpose in Description: one carries a text, the other leaves it
    // empty. Buffered is the cost plus 5 %: 78.50 gives 82.43 and 36.50 gives 38.33.
    WriteLoadWorkbook(QDir(folder).filePath(listText(kDemoOpeningStockFile)), listText("Opening Stock"),
                      {{listText("Status"), listText("Product"), listText("New Item #"), listText("Description"), listText("Entity"), listText("Location"),
                        listText("Quantity"), listText("Date"), listText("Cost"), listText("Buffered"), listText("Dye Batch"), listText("Roll #"), listText("Bin")},
                       {QVariant(), listText("ASPEN-OAT"), QVariant(), listText("Aspen Wool Loop 3.66m Oatmeal"), QVariant(),
                        QVariant(), 42.5, today, 78.50, 82.43, listText("DL4520"), listText("TCM-119001"), listText("A1")},
                       {QVariant(), listText("KAURI-SAND"), QVariant(), QVariant(), QVariant(), QVariant(), 30.0, today,
                        36.50, 38.33, listText("DL5102"), listText("TCM-119044"), listText("B2")}});
}

} // namespace zarn::tools

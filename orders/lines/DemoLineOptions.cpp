/*
 * Fills the demo database with examples of the ways an order line can be built: a kit with a
 * choice, a preset package, option text, a line template, a barcode and an Excel price list. Each
 * helper writes a parent row first, reads its key back if the database gave it one, and then
 * writes the child rows that carry that key. The rows all go through one insert routine on the
 * caller's connection. The public function runs the helpers, then updates existing items and
 * splits the type M documents between two job areas. Those updates change nothing if the items or
 * documents have not been created before it runs.
 */
#include "zarn/orders/DemoLineOptions.h"
#include "../pricing/PricingSupport.h"

#include "zarn/base/StrUtil.h"
#include "zarn/common/ItemTypes.h"
#include "zarn/db/Money.h"
#include "zarn/db/NumberText.h"
#include "zarn/orders/OEAreas.h"

#include <QDir>
#include <QFile>
#include "zarn/base/LibXlsxWriter.h"

namespace zarn::orders {

namespace {

// Item codes are stored right-justified to 15 characters, so a code must pass through here before
// it is stored or compared. UND-FOAM10 has 10 characters and gets 5 in front of it.
QString item(const char *code) { return RightJustify(s(code), 15); }

// Builds the column list, the placeholders and the parameters in one pass over the map, so the
// three stay in step. Values are bound as parameters, while table and column names go into the SQL
// text. The brackets let reserved words such as Order and DESC serve as column names. The map must
// hold at least one entry.
void insertDemoRow(db::Connection &con, const QString &table, const QVariantMap &values)
{
    QStringList cols, places;
    db::Params p;
    for (auto it = values.begin(); it != values.end(); ++it) {
        // The parameter count before the insert serves as the number, which gives v0, v1, v2
        // without a separate counter.
        const QString name = s("v%1").arg(p.size());
        cols << QLatin1Char('[') + it.key() + QLatin1Char(']');
        places << QLatin1Char(':') + name;
        p.insert(name, it.value());
    }
    con.execute(s("INSERT INTO [%1] (%2) VALUES (%3)").arg(table, cols.join(s(", ")), places.join(s(", "))), p);
}

// Reads the highest key, so it has to run straight after the insert whose key is wanted, before
// another row enters that table.
int lastId(db::Connection &con, const char *sql) { return con.scalar(s(sql)).toInt(); }

// Binds the amount as Money instead of a plain double. Nothing is scaled here: cents(20) hands 20
// to Money.
QVariant cents(double v) { return QVariant::fromValue(db::Money::fromDouble(v)); }

void addDynamicKit(db::Connection &con)
{
    const QString kit = item("KIT-UND-CHOICE");
    insertDemoRow(con, s("ITEM"),
           {{"ITEM", kit}, {"DESC", s("Underlay of choice, laid per m2")}, {"TYPE", int(itKit)},
            {"UOFMSALES", s("M2")}, {"TAXABLE", s("S")}, {"PRICE", cents(0)}, {"PRICE_A", cents(20)},
            {"PRICE_B", cents(19)}, {"PRICE_C", cents(18)}, {"PRICE_D", cents(17)}, {"PRICE_E", cents(16)},
            {"Category", s("FLR")}, {"CLASS", s("UND")}, {"SUBCLASS", s("GEN")}, {"DISCONTD", false},
            {"POPUP", false}, {"USEXL", false}, {"NoOrdering", false}, {"PAYCOMM", true}});
    insertDemoRow(con, s("KITS"),
           {{"KITNO", kit}, {"ITEM", item("UND-RUBBER11")}, {"Qty", 1.05}, {"Descript", s("Underlay, chosen per job")},
            {"PickItem", true}, {"PickQty", false}});
    // Read before the gripper row below is added. After that insert the highest ID would belong to
    // the gripper, and the underlay choices would hang on the wrong component.
    const int pick = lastId(con, "SELECT MAX(ID) FROM KITS");
    insertDemoRow(con, s("KitDetails"), {{"KitID", pick}, {"Item", item("UND-RUBBER11")}, {"Default", true}});
    insertDemoRow(con, s("KitDetails"), {{"KitID", pick}, {"Item", item("UND-FOAM10")}, {"Default", false}});
    // This component has a fixed item but an open quantity, the reverse of the underlay row. At
    // 0.4 metres per m2, 10 m2 corresponds to 4 metres of strip.
    insertDemoRow(con, s("KITS"),
           {{"KITNO", kit}, {"ITEM", item("GRIPPER-LM")}, {"Qty", 0.4}, {"Descript", s("Gripper strip, metres per m2")},
            {"PickItem", false}, {"PickQty", true}});
}

void addPreset(db::Connection &con)
{
    insertDemoRow(con, s("Presets"), {{"Descript", s("Carpeted bedroom package")}});
    const int preset = lastId(con, "SELECT MAX(PresetID) FROM Presets");
    struct Line {
        const char *item, *descript;
        double qty;
        bool pickItem;
    } lines[] = {{"KAURI-SAND", "Carpet, choice of range", 14, true},
                 {"UND-FOAM10", "Bonded foam underlay", 14, false},
                 {"LAB-CARPET", "Carpet laying", 14, false}};
    int order = 0;
    for (const Line &l : lines) {
        insertDemoRow(con, s("PresetDetails"),
               {{"PresetID", preset}, {"Item", item(l.item)}, {"Descript", s(l.descript)}, {"Qty", l.qty},
                {"PickItem", l.pickItem}, {"PickQty", true}, {"ListOrder", ++order}});
        // Only a line with an open item gets option rows. Its LineID is fetched in the same pass,
        // while it is still the newest line.
        if (!l.pickItem)
            continue;
        const int line = lastId(con, "SELECT MAX(LineID) FROM PresetDetails");
        // The default option names the same item as the preset line itself, so the two must be
        // changed together.
        insertDemoRow(con, s("PresetOptions"), {{"LineID", line}, {"Item", item("KAURI-SAND")}, {"Default", true}});
        insertDemoRow(con, s("PresetOptions"), {{"LineID", line}, {"Item", item("ASPEN-OAT")}, {"Default", false}});
    }
}

void addSetText(db::Connection &con)
{
    insertDemoRow(con, s("SetTextTemplates"), {{"Descript", s("Carpet installation")}});
    const int id = lastId(con, "SELECT MAX(ID) FROM SetTextTemplates");
    struct Option {
        const char *text;
        bool checked;
    };
    struct Line {
        const char *descript, *text;
        // The array has room for two options per line. A line without a choice fills both slots
        // with null text, and the loop below skips those.
        Option options[2];
    } lines[] = {{"Carpet", "Supply and install <Option> carpet", {{"wool loop", false}, {"nylon cut pile", true}}},
                 {"Underlay", "over <Option> underlay", {{"rubber waffle", true}, {"bonded foam", false}}},
                 {"Finish", "with gripper and trims.", {{nullptr, false}, {nullptr, false}}}};
    int order = 0;
    for (const Line &l : lines) {
        insertDemoRow(con, s("SetTextTemplatesLines"),
               {{"TemplateID", id}, {"Descript", s(l.descript)}, {"Order", ++order}, {"Text", s(l.text)}});
        const int line = lastId(con, "SELECT MAX(ID) FROM SetTextTemplatesLines");
        for (const Option &o : l.options)
            if (o.text)
                insertDemoRow(con, s("SetTextTemplatesOps"),
                   {{"TemplateID", id}, {"LineID", line}, {"Descript", s(o.text)}, {"Checked", o.checked}});
    }
}

// The template key is set here as 1.0 and not read back, so the detail rows can repeat it
// directly. The template window joins each detail to ITEMCLASS, so UND and LAB must exist there or
// their lines do not appear.
void addLineTemplate(db::Connection &con)
{
    insertDemoRow(con, s("InvTempM"), {{"KEY", 1.0}, {"DESC", s("Carpeted room")}});
    struct Line {
        double dk;
        const char *desc, *cls, *defaultItem;
        bool usePick;
    } lines[] = {{1, "Underlay", "UND", "UND-FOAM10", false},
                 {2, "Carpet laying", "LAB", "LAB-CARPET", false},
                 {3, "Uplift old floor", "LAB", "LAB-UPLIFT", false}};
    for (const Line &l : lines)
        insertDemoRow(con, s("InvTempD"),
               {{"DK", l.dk}, {"KEY", 1.0}, {"DESC", s(l.desc)}, {"CLASS", s(l.cls)},
                {"DEFAULT", item(l.defaultItem)}, {"USEPICK", l.usePick}});
}

// A price list as a supplier sends it: sizes down, drops across, prices shown
// as currency.
void writePriceWorkbook(const QString &path)
{
    // The scope has to last until the workbook is closed, because the library writes the sheet out
    // at that point.
    const db::CNumericScope numbers; // libxlsxwriter prints numbers with printf
    lxw_workbook *wb = xlsxwriter().workbook_new(QFile::encodeName(path).constData());
    if (!wb)
        return;
    lxw_worksheet *sheet = xlsxwriter().workbook_add_worksheet(wb, "Roller Blinds");
    lxw_format *bold = xlsxwriter().workbook_add_format(wb);
    xlsxwriter().format_set_bold(bold);
    lxw_format *money = xlsxwriter().workbook_add_format(wb);
    // The picker takes a price from the text a cell shows, so this format gives it a currency sign
    // to strip.
    xlsxwriter().format_set_num_format(money, "$#,##0.00");
    xlsxwriter().worksheet_write_string(sheet, 0, 0, "Width \\ Drop (mm)", bold);
    const int drops[] = {1200, 1800, 2400};
    const int widths[] = {600, 900, 1200, 1500};
    for (int c = 0; c < 3; ++c)
        xlsxwriter().worksheet_write_number(sheet, 0, lxw_col_t(c + 1), drops[c], bold);
    // Row 0 and column 0 hold the headings, hence the + 1 on both indexes. Width 900 (r = 1) by
    // drop 2400 (c = 2) costs 145 + 32.5 + 54.5 = 232.00.
    for (int r = 0; r < 4; ++r) {
        xlsxwriter().worksheet_write_number(sheet, lxw_row_t(r + 1), 0, widths[r], bold);
        for (int c = 0; c < 3; ++c)
            xlsxwriter().worksheet_write_number(sheet, lxw_row_t(r + 1), lxw_col_t(c + 1), 145 + r * 32.5 + c * 27.25, money);
    }
    xlsxwriter().worksheet_set_column(sheet, 0, 3, 16, nullptr);
    // Closing writes the file and also frees the workbook with its sheet and formats, so none of
    // these pointers may be used afterwards.
    xlsxwriter().workbook_close(wb);
}

} // namespace

void AddDemoLineOptions(db::Connection &con, const QString &folder)
{
    addDynamicKit(con);
    addPreset(con);
    addSetText(con);
    addLineTemplate(con);
    con.execute(s("UPDATE ITEM SET UPCCODE = :U WHERE ITEM = :I"),
                {{s("U"), s("9415000001016")}, {s("I"), item("UND-FOAM10")}});
    // The workbook routine reports no result, so the file's existence decides whether the blind
    // item is switched to its price list. Without the file the item keeps its ordinary pricing.
    const QString workbook = QDir(folder).filePath(s("roller-blind-prices.xlsx"));
    writePriceWorkbook(workbook);
    if (QFile::exists(workbook))
        con.execute(s("UPDATE ITEM SET USEXL = :T, XLPRICELST = :F WHERE ITEM = :I"),
                    {{s("T"), true}, {s("F"), workbook}, {s("I"), item("BLD-ROLLER-BO")}});
    // The member quotes of the demo group cover two rooms each: the first
    // the living areas, the other the bedrooms.
    for (const char *room : {"Lounge", "Hall", "Main bedroom", "Second bedroom"})
        AppendArea(con, s(room), true);
    // The names in these lists must match the rooms appended above.
    const int living = FindOrAppendJobArea(con, s("Lounge, Hall"));
    const int bedrooms = FindOrAppendJobArea(con, s("Main bedroom, Second bedroom"));
    // The lowest type M number gets the living areas, and the other type M documents get the
    // bedrooms.
    const QString first = con.scalar(s("SELECT MIN(NUMBER) FROM OE WHERE TYPE = 'M'")).toString();
    con.execute(s("UPDATE OE SET AREA = :A WHERE TYPE = 'M' AND NUMBER = :N"), {{s("A"), living}, {s("N"), first}});
    con.execute(s("UPDATE OE SET AREA = :A WHERE TYPE = 'M' AND NUMBER <> :N"), {{s("A"), bedrooms}, {s("N"), first}});
}

} // namespace zarn::orders

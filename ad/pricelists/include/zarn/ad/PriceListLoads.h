#pragma once
// The spreadsheet loads of the item file, as routines a dialog or a test
// drives: a vendor's price list updating the prices of its products, the
// real descriptions those rows are matched by, new items made from the rows
// no product claims, the products to discontinue that no row claimed, and
// the opening stock staged from a workbook and posted as one batch.
//
// Workbooks are read by our own reader (parsed, never run, under its caps).
// Every run that writes is one unit of work on the program's connection:
// it commits whole or leaves the database as it was, and the workbook's
// written cells are saved only after the commit. An .xls is read without
// write-back (our reader writes .xlsx only).
//
// The price-list sheet: rows 1 and 2 are headings; from row 3 down to the
// row before the first empty C, C holds a product's real description and
// D to S its sixteen prices and costs (PriceListColumns). A row takes part
// only when all sixteen cells hold prices (ReadPriceListRow); the price-list
// load names every row passed over, with why.

#include "zarn/db/Connection.h"
#include "zarn/db/Money.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <optional>

namespace zarn {
class TdmSys;
}
namespace zarn::sheets {
class Sheet;
}

namespace zarn::ad {

// ---- the price-list sheet ------------------------------------------------

inline constexpr int kPriceListFirstRow = 3;

// ITEM's columns of D to S in sheet order: PRICE, PRICE_A..PRICE_E,
// COST_A..COST_E, BUFFCOST_A..BUFFCOST_E.
const QStringList &PriceListColumns();

struct PriceListRow {
    QString realDesc;                // C, trimmed
    std::array<db::Money, 16> values; // D..S at four decimals
    db::Money value(const QString &column) const;
};

// Row `row` of the sheet; nothing when any of D to S holds no price, `why`
// then saying which cell and why. A price is a number of the cell through
// the one rule of typed amounts, rounded half away from zero to the cent;
// one below 0, beyond what an amount holds, or other than 0 yet below a cent
// is none, as are empty cells, texts, booleans, errors and formulas saved
// without their result.
std::optional<PriceListRow> ReadPriceListRow(const sheets::Sheet &sheet, int row, QString *why = nullptr);
// C of row `row`, trimmed.
QString PriceListRealDesc(const sheets::Sheet &sheet, int row);
// Rows from row 3 down to the row before the first empty C.
int CountPriceListRows(const sheets::Sheet &sheet);
// The match key of a real description: upper-cased, every blank removed.
QString RealDescKey(const QString &realDesc);

// The vendor's type-0 products, read once per run and keyed by their real
// description's match key.
class TVendorProducts {
public:
    TVendorProducts(db::Connection &con, const QString &vendor);
    // The products whose real description matches `realDesc`.
    QStringList find(const QString &realDesc) const;

private:
    QHash<QString, QStringList> byKey_;
};

// ---- entry checks ----------------------------------------------------------

// A typed vendor number: trimmed, upper-cased, right-justified to 6.
QString LoadVendorKey(const QString &typed);
// A vendor the loads may use: EZarnException 6006 (29) when unknown, 6110
// for a service vendor, 6564 when inactive (in that order).
void CheckLoadVendor(db::Connection &con, const QString &vendor);
// The vendor's COMPANY; empty when there is none.
QString LoadVendorCompany(db::Connection &con, const QString &vendor);
// A workbook to load: 6102 when the file does not exist, 6083 when it is
// no .xls or .xlsx.
void CheckLoadWorkbook(const QString &path);
// The open-file filter: both kinds while the installed spreadsheet version
// is above 11.
QString LoadWorkbookFilter();

using LoadProgress = std::function<void(int done, int count)>;

// ---- price-list load --------------------------------------------------------

struct DiscontCandidate {
    QString item;
    QString desc;
    bool discontinue = false;
};

// A row passed over: its row number, its C and why.
struct PriceListSkip {
    int row = 0;
    QString realDesc;
    QString why;
};

// The rows passed over that a run keeps to name; the rest are counted.
inline constexpr int kPriceListSkipsKept = 100;

struct PriceListOutcome {
    int rows = 0;    // rows of the sheet
    int updated = 0; // products updated
    // The vendor's not discontinued products that no row claimed, by
    // description. A product named by a row passed over is no candidate.
    QList<DiscontCandidate> candidates;
    // The first rows passed over, in sheet order, and how many there were.
    QList<PriceListSkip> skipped;
    int skippedRows = 0;
    bool writtenBack = false; // false for an .xls, read without write-back
};

// What the clerk is told of the rows passed over: message 17132 with a line
// per row kept (17133) and, past those, how many more (17141); empty when
// every row took part.
QString PriceListSkipsText(const PriceListOutcome &outcome);

// Matches every row to one product of `vendor` by its real description,
// writes its sixteen prices and costs (COST = COST_A, BUFFCOST = BUFFCOST_A)
// and copies them to its samples, and writes the item number (or, for no
// match or several, the empty text) into B. A row passed over keeps its B,
// and the products its C names stay off the discontinue list. One unit of
// work; the workbook is saved after the commit. A failure raises and changes
// nothing.
PriceListOutcome RunPriceListLoad(db::Connection &con, const QString &vendor, const QString &path,
                                  const LoadProgress &progress = {});

// ---- items to discontinue -------------------------------------------------

// Marks the items discontinued, removes the invoice-template lines whose
// default they are, discontinues their roll stock holding nothing and, with
// `samples`, every sample with its stock set to 0. One unit of work: a
// failure raises EZarnException 6573 with the cause inside and changes
// nothing.
void DiscontinuePriceListItems(db::Connection &con, const QStringList &items, bool samples);

// ---- prepare items ------------------------------------------------------------

// The real description of `desc`: the text before the first occurrence of
// `remove` (case ignored), else the whole description.
QString RealDescFrom(const QString &desc, const QString &remove);

struct PrepareRow {
    QString item, desc, realDesc;
};
// The vendor's top-level items (no parent), by real description.
QList<PrepareRow> PrepareItemsOf(db::Connection &con, const QString &vendor);
// Gives every top-level item of the vendor without a real description one
// made from its description; answers how many. One unit of work.
int PrepareRealDescriptions(db::Connection &con, const QString &vendor, const QString &remove,
                            const LoadProgress &progress = {});
// Empties the real description of every top-level item of the vendor;
// answers how many. One unit of work.
int ResetRealDescriptions(db::Connection &con, const QString &vendor);
// Writes one item's real description (a grid edit).
void SetRealDescription(db::Connection &con, const QString &item, const QString &realDesc);

// ---- new items -------------------------------------------------------------

inline const QString kRealDescMask = QStringLiteral("%REALDESC%");

// `text` with every "%REALDESC%" (case ignored) replaced by `realDesc`.
QString ExpandRealDescMask(const QString &text, const QString &realDesc);

// The template of the new items.
struct NewItemTemplate {
    QString cls, desc, subClass, sortKey, sortColour, entity, catID;
    bool debit = true, payComm = true;
    int commRate = 0;
    QString realName, aliasName, aliasLDesc, uofmSales, uofmOrders;
    double factor = 1, min = 0, max = 0;
    QString revAcct, cosAcct, invAcct, revAcctS, cosAcctS, invAcctS;
    std::array<QString, 5> levelDesc{QStringLiteral("Standard"), QStringLiteral("Standard"),
                                     QStringLiteral("Standard"), QStringLiteral("Standard"),
                                     QStringLiteral("Standard")};
    QString taxable, taxableBuy;
    QString samClass, samSubClass, samCat;
    bool inventory = true;  // type 0 with every account and a factor; else type 4
    bool makeSample = true;
};

// A template account as entered: EZarnException 6006 when no account has
// that number, 6062 for a header account, each naming the field by
// `fieldText` (119 REVACCT, 120 COSACCT, 121 INVACCT, 496 REVACCTS, 497
// COSACCTS, 498 INVACCTS).
void CheckTemplateAccount(db::Connection &con, const QString &acct, int fieldText);
// A factor, minimum or maximum as typed: blank gives 0, text that is no
// number 6097, a negative one 6198.
double TemplateNumber(const QString &typed);

// Why "Do It" stays off: empty when the template and the parameters are
// complete.
QString NewItemsMissing(db::Connection &con, const NewItemTemplate &t, const QString &vendor,
                        const QString &path, int commMode);

struct NewItemsOutcome {
    int rows = 0;
    QStringList made;    // new product numbers, in sheet order
    QStringList samples; // their samples
    bool writtenBack = false; // false for an .xls
};

// Makes one item from the template per row whose real description no type-0
// product of the vendor carries, with a sample under it ("Z" and the next
// item number) and, for type 0, its default order factor; writes "Yes" into
// A and the number into B. Numbers are taken before the unit of work.
NewItemsOutcome RunNewItems(TdmSys &sys, const QString &vendor, const QString &path, const NewItemTemplate &t,
                            const LoadProgress &progress = {});

// ---- opening stock ------------------------------------------------------------

struct OpeningStockImport {
    int taken = 0;   // rows staged and marked "Done"
    int skipped = 0; // rows passed over by the sheet's rules
    bool writtenBack = false;
};
struct OpeningStockPost {
    QString batch;           // the "IP" batch made; empty when nothing was staged
    QStringList items;       // the new stock items
    int passedOver = 0;      // rows left staged
};

} // namespace zarn::ad

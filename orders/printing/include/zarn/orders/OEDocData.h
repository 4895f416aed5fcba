#pragma once
// The working tables the order document layouts read. Before a layout runs,
// everything it prints is copied and computed into temporary tables of the
// main connection: one header row per document (customer, totals, terms,
// due date, product sentence, options), payment rows, and two line tables
// (with and without cut rows) carrying tax-inclusive prices and rolled-up
// kit values. Each table is offered to the layouts under a data connection
// name with its field aliases (the names the layouts see). One TOEDocData
// serves one print run; building again starts from empty tables.
//
// The value rules are plain functions so that they are tested alone:
// DueDate (terms mode 0 "N plus days", mode 1 "Nth of next month"),
// ProductSentence ("To supply and install A, B, and C on D.") and
// ComputeLineValues (price including tax, kit shares).

#include "zarn/common/DocTypes.h"
#include "zarn/db/Connection.h"
#include "zarn/db/Money.h"
#include "zarn/db/Query.h"
#include "zarn/db/Table.h"
#include "zarn/layout/LayoutSource.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

namespace zarn {
class TdmSys;
}
namespace zarn::layout {
class TLayoutRun;
}

namespace zarn::orders {

// Print kinds of order document printing.
enum TOEPrintKind {
    pkCustomInvoice = 1,
    pkCostSheet = 2,
    pkPickingSlip = 3,
    pkStandard = 4,
    pkRemittance = 5,
    pkSetText = 6,
    pkCombinedCostSheet = 7,
    pkFileInfo = 8,
};

// The three main-window options that reach the printed data.
struct TDocPrintOptions {
    bool useAlias = false;     // "Use &Alias on Documents"
    bool useTrueCost = false;  // "Use True Costs For Margin Reports"
    bool useMargins = false;   // "Use &Margins for Cost+ Pricing"
};

// ---- value rules ------------------------------------------------------------

// Due date from a terms row: mode 0 the lay date plus `day` days; mode 1 day
// `day` of the month after the lay date's (reduced to that month's last day);
// no date for a null lay date, any other mode, or mode 1 with day 0 or less.
QDate DueDateFromTerms(int mode, int day, const QDate &layDate);
// The same, looking the terms description up in `Terms`; none when the
// description is empty or unknown.
QDate DueDate(const db::ConnectionPtr &con, const QString &termsDesc, const QDate &layDate);

// "A", "A, and B", "A, B, and C".
QString JoinProductList(const QStringList &entries);
// "To supply and install %s on %s." / "To supply and install %s." / empty.
QString ProductSentence(const QStringList &mainProducts, const QStringList &secondaryProducts);

// One priced line (or kit child) as the calculation needs it.
struct TLineInput {
    db::Money price;
    db::Money cost;
    db::Money salesCost;
    db::Money rounding;
    double qty = 0;                 // the document quantity
    std::optional<double> taxRate;  // per cent; none when the code is empty or unknown
};

struct TLineValues {
    db::Money price, extend, cost, salesCost, priceInc, extendInc, extendGST;
};

// A plain line: PRICEINC = PRICE x (1 + rate) - ROUNDING (PRICE without a
// known tax code), EXTENDINC = PRICEINC x qty. `extend` is the line's stored
// extension.
TLineValues ComputeLineValues(const TLineInput &line, db::Money extend);
// A kit line: its values rolled up from the children, each child weighted by
// its share (child quantity / kit quantity; 0 when the kit's quantity is 0).
// Children without a known tax code add their plain price to the
// tax-inclusive values.
TLineValues ComputeKitValues(double kitQty, const std::vector<TLineInput> &children);

// ---- working tables -----------------------------------------------------------

// Which documents a run prints.
struct TDocSelection {
    TDocType type = dtNone;
    QString number;          // one document (untrimmed match)
    QStringList picked;      // picked numbers, when not empty
    QString statusCondition; // status group's SQL condition on alias O, when not empty

    static TDocSelection One(TDocType type, const QString &number) { return {type, number, {}, {}}; }
    static TDocSelection Picked(TDocType type, const QStringList &numbers) { return {type, {}, numbers, {}}; }
    static TDocSelection Status(TDocType type, const QString &condition) { return {type, {}, {}, condition}; }
};

// The choices of the custom invoice options: its text and the seven columns.
struct TCustomInvoiceChoice {
    QStringList text;
    bool itemNo = false, description = false, unitOfMeasure = false, itemPrice = false, ordered = false,
         shipped = false, extended = false;
};

class TOEDocData {
public:
    TOEDocData(TdmSys &sys, const TDocPrintOptions &options = {});
    ~TOEDocData();

    // The header rows of the selected documents.
    void BuildHeaders(const TDocSelection &selection);
    // The payment rows of every header row and its TotalPayments.
    void BuildPayments();
    // Both line tables for the custom invoice, standard document (lines
    // without a parent: a kit is one line) or cost sheet (every non-kit line).
    void BuildLines(TOEPrintKind kind);

    // The lines a picking slip prints of one document (record numbers);
    // BuildLines(pkPickingSlip) prints only these of its stock-type lines,
    // a line with cuts as one row per cut.
    void SetPickingLines(const QString &number, const QString &type, const QList<int> &records);
    // The one row of custom invoice options.
    void AddCustomInvoiceOptions(const TCustomInvoiceChoice &choice);
    // One set-text row of a document; the document's PromptPay grows by the
    // prompt payment discount of every one of its lines, kits included.
    void AddSetText(const QString &number, const QStringList &itemDescription, const QStringList &setText);

    // File information of every header row: its ordered items (products,
    // rolls and stock items with their vendor and purchase order) and the
    // roll references (docket and dye batch) of its roll and short-end lines.
    void BuildFileInfo();
    // The combined cost sheet of the quote group in the header row: one row
    // per member quote with its totals, cost and margin, the non-kit lines
    // of every member, and the header's totals and cost summed from the
    // members. The notes follow the member quotes from then on.
    void BuildQuoteGroupCosts();

    // The stored document notes and line notes of the header rows (after
    // BuildHeaders).
    void OpenNotes();
    // Offers the tables built so far to a run under their connection names.
    void Bind(layout::TLayoutRun &run);

    db::Table &Header() { return *header_; }
    db::Table &Payments() { return *payments_; }
    db::Table &Lines() { return *lines_; }
    db::Table &LinesNoCuts() { return *linesNoCuts_; }
    // Made by the builders above; null before.
    db::Table *QuoteGroups() { return quoteGroups_.get(); }
    db::Table *FileInfoItems() { return fileInfoItems_.get(); }
    db::Table *FileInfoRolls() { return fileInfoRolls_.get(); }

    // Data connection names and the names the layouts see.
    static const QString HeaderConnection;      // rvOERaveDocsHeader
    static const QString PaymentsConnection;    // rvOEDocsPyaments
    static const QString LinesConnection;       // rvOEDocsDetails
    static const QString LinesNoCutsConnection; // rvOEDocsDetailsNoCuts
    static const QString NotesConnection;       // rvOEDocsNotes
    static const QString CustInvOpsConnection;  // rvDocsCustInvOps
    static const QString SetTextConnection;     // rvOEDocsSetText
    static const QString LineNotesConnection;   // rvOEDocsDetailNotes
    static const QString QuoteGroupsConnection;   // RvQuoteGroups
    static const QString FileInfoItemsConnection; // rvOEDocsFileInfoItems
    static const QString FileInfoRollsConnection; // rvOEDocsFileInfoRolls
    static layout::TAliasMap HeaderAliases();
    static layout::TAliasMap PaymentAliases();
    static layout::TAliasMap LineAliases(bool withCuts);
    static layout::TAliasMap NoteAliases();

private:
    struct Impl;
    std::unique_ptr<Impl> d;
    std::unique_ptr<db::Table> header_, payments_, lines_, linesNoCuts_;
    std::unique_ptr<db::Table> custInvOps_, setText_; // made when first used
    std::unique_ptr<db::Table> quoteGroups_, fileInfoItems_, fileInfoRolls_;
    std::unique_ptr<db::Query> notes_, lineNotes_;
};

} // namespace zarn::orders

#pragma once
// Quote letters: the data behind them (one order document, or the chosen
// member quotes of a quote group, with the figures each line prints) and the
// merge that writes a letter from a template: its bookmarks, text blocks,
// item tables and totals. The letter form hands the merge its options as
// plain values and takes back the totals.

#include "zarn/common/DocTypes.h"
#include "zarn/db/Connection.h"
#include "zarn/db/Money.h"
#include "zarn/orders/QuoteUpgrade.h"

#include <zarn/docx/Document.h>

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <vector>

namespace zarn::cm::letters {

using db::Money;

struct TQuoteWordLine {
    QString Type, Number, Item, Desc, AliasLDesc, DspUnitOfM, Taxable, Notes;
    double RecordNo = 0;
    int ListOrder = 0;
    int ItemType = 0;
    bool MainProd = false, SecProd = false;
    Money QtyShip, QtyOrder, Price, Extend, Cost, Rounding, RRP, DspFactor, TaxRate;
    // Figures the letter prints.
    Money Qty, DSP_Qty, DSP_RRP, DSP_Price, DSP_Extend;
};

struct TQuoteWordDoc {
    QString ID, Type, Number, SalesMan, ShipTo[6], JobNo, Status, Terms;
    QDate Date, ReqdDate;
    Money SubTotal, FedTax;
    bool TaxIncl = false;
    double Area = 0;
    QString JobDesc, AreaDesc, StatusDesc;
    std::vector<TQuoteWordLine> lines;
};

struct TQuoteWordCustomer {
    QString ID, Company, FirstName, Addr1, Addr2, City, State, Zip, Phone, Fax, AltPhone, PhoneW, Email, Title,
        ZipCode, Contact;
    bool BusRes = false;
    QString DSP_Name;
};

struct TQuoteWordSalesPerson {
    QString Salesman, Title, Extension, Email;
};

// The letters' data module. Every value reaches the database bound.
class TdmQuoteWord {
public:
    explicit TdmQuoteWord(db::ConnectionPtr con);
    db::ConnectionPtr Connection() const { return con_; }

    // One document of the given kind with its lines, customer and salesperson.
    void OpenDocumentData(const QString &number, const QString &custID, TDocType kind);
    // The member quotes (kind M) among `numbers`, in number order. An empty
    // list opens nothing (no rows).
    void OpenMemberData(const QString &custID, const QStringList &numbers);
    // The stored path of the document's last letter; empty when it has none.
    static QString GetLastDoc(db::Connection &con, const QString &number, TDocType kind);

    // The header rows and the current one (the first after opening).
    const std::vector<TQuoteWordDoc> &Rows() const { return rows_; }
    int RowCount() const { return int(rows_.size()); }
    int RowIndex() const { return row_; }
    void SetRow(int index) { row_ = index; }
    const TQuoteWordDoc &Current() const;
    bool IsOpen() const { return !rows_.empty(); }

    // Empty fields when the customer is not found.
    const TQuoteWordCustomer &Customer() const { return cust_; }
    // The salesperson of the current row; empty fields when none.
    TQuoteWordSalesPerson SalesPerson() const;

    // Product phrases of the current row's lines: "A, B, and C".
    void GetProducts(QString &main, QString &secondary) const;

    QString GetDocumentCustomer(const QString &number, TDocType kind);
    QString GetDocDesc(const QString &number, TDocType kind);
    QString GetSetText(const QString &number, TDocType kind);
    QString GetTerms(const QString &number, TDocType kind);

private:
    void open(const QString &where, const db::Params &params, const QString &custID);
    QString noteText(const QString &column, const QString &number, TDocType kind);
    db::ConnectionPtr con_;
    std::vector<TQuoteWordDoc> rows_;
    int row_ = 0;
    TQuoteWordCustomer cust_;
};

// The exact product of two amounts to four decimals, halves away from zero.
Money MoneyTimes(Money a, Money b);

// The figures of one line (kit components given for a kit), with the
// header's tax flag: the calculation the letters print.
void CalcLineFigures(TQuoteWordLine &line, bool taxIncl, const std::vector<TQuoteWordLine> &components);
// "A, B, and C" from the descriptions in list order.
QString JoinProducts(const QStringList &descriptions);

// ---- the merge ------------------------------------------------------------------

enum class TQuoteLetterType { Itemised, ItemisedNoSummary, Summarised };
enum class TPromptPayment { None, Member, Total };

struct TQuoteLetterOptions {
    // The letter's document: its kind (G for a group), number and customer;
    // for a group the ticked member quote numbers.
    TDocType Kind = dtQuote;
    QString DocNumber, CustID;
    QStringList Members;
    bool AliasNames = false; // the items' alias descriptions in the tables
    TQuoteLetterType Type = TQuoteLetterType::Itemised;
    // Item, Description, Qty, U of M, RRP, Price, Extended.
    bool Columns[7] = {true, true, true, true, true, true, true};
    TPromptPayment PromptPayment = TPromptPayment::None;
    Money PromptPercent;
    bool DepositRequired = false;
    Money DepositPercent;
    bool UseHeaderLogo = false;
    QString HeaderLogo;
    QList<int> ExtraTextIDs;
    QList<orders::TQuoteUpgradeRec> Upgrades;
    // The Copy page's "To Insert" memo, when that page is shown.
    bool CopyPageShown = false;
    QString CopyText;
    bool Remerge = false, Tender = false;
};

struct TQuoteMergeTotals {
    Money GrandTotal, TotalEx, TaxTotal;
};

// Writes one quote letter into `doc` (made from the letter's template).
class TQuoteLetterMerge {
public:
    TQuoteLetterMerge(TdmQuoteWord &dm, docx::Document &doc, const TQuoteLetterOptions &options);

    // Opens the data and runs the merge; the totals afterwards.
    TQuoteMergeTotals Run();
    // The merge over data already open.
    void MergeDocument();
    void InsertHeaderLogo();
    Money BuildItemsAndSummary();
    void RemoveTemplateBookmarks();
    void FillBookmark(const QString &name, const QString &text, bool bold = false);

    QString Suffix() const;
    // An amount as the fields and totals print it: the currency symbol, a
    // blank and the price display format.
    static QString MoneyTextOf(Money m);
    const TQuoteMergeTotals &Totals() const { return totals_; }

private:
    QString lookup(const QString &name) const;
    bool selectBlock(const QString &name, int &start);
    void markBlock(const QString &name, int start);
    void fillNumbered(const QString &name, const QString &text);
    void fillHeader();
    void fillFields();
    void fillFooter(Money grandTotal);
    void fillExtraText();
    void fillNotesBlock(const QString &block, const QString &column);
    void fillUpgrades();
    void fillProducts();
    void fillGroupProducts();
    void fillFullAddress();
    void addItemTable(const TQuoteWordDoc &doc);
    void fillItemRow(const TQuoteWordLine &line, bool last);
    QString title(const TQuoteWordDoc &doc) const;
    QString money(Money m) const;
    void type(const QString &text);
    void bold(bool on);
    void paragraph();

    TdmQuoteWord &dm_;
    docx::Document &doc_;
    TQuoteLetterOptions o_;
    TQuoteMergeTotals totals_;
};

// A merge run as the letter form runs it: the template made into a new
// document, the merge, the letter saved as `savePath`.
TQuoteMergeTotals MakeQuoteLetter(db::ConnectionPtr con, const QString &templatePath, const QString &savePath,
                                  const TQuoteLetterOptions &options);

} // namespace zarn::cm::letters

#pragma once
// The sales report units of the report library: sales analysis, product
// analysis, item sales and the two commission reports. They share one
// dialog base that holds the document selection and the cost rules, so the
// later sales reports pick them up from here too.

#include "zarn/common/Messages.h"
#include "zarn/reports/ReportUnit.h"

namespace zarn::reportcontrols {
class TKvoRptNVC;
}

namespace zarn::reports {

// Margin of a family or a total: (sales - cost) / sales x 100, negated for
// negative sales, 0 for no sales; `round` rounds to two decimals.
db::Money SalesMargin(db::Money sales, db::Money cost, bool round);
// Margin of a product row: 0 when cost equals sales, 100 without cost,
// the percent for positive sales, else 0.
db::Money ProductMargin(db::Money sales, db::Money cost);
// Margin of an item-sales line: "***" unless both are non-zero.
QString ItemSalesMargin(db::Money sales, db::Money cost);

// Saved-option defaults of an all-pick: its statement, key, description
// and the (column, caption text) pairs it finds, orders and shows by.
void AddPickDefault(TDefaultList &defaults, const QString &name, int caption, int allCaption, const QString &sql,
                    const QString &key, const QString &desc, const QList<std::pair<QString, int>> &fields, int index);
void AddItemClassDefault(TDefaultList &defaults);
void AddSalesPersonDefault(TDefaultList &defaults);
// The entity all-combo, only where several entities are kept.
void AddEntityDefault(TDefaultList &defaults);

// The dialog of a sales report: the order-entry choices, the entity combo,
// the all-lists that must each allow something before OK, and the costs
// line of the options block.
class TSalesReportDialog : public TZarnReportUnit {
    Q_OBJECT
public:
    TSalesReportDialog(db::ConnectionPtr connection, QWidget *owner, const QString &userName, bool mode = false);

    // Date range, date type, document type, posted status, "Completed".
    void AddDocumentChoices();
    // A database all-list with the pick dialog's numbered captions.
    TKvoADSRptAllListBox *AddAllList(const QString &name, int caption, int allCaption, int label);
    TKvoADSRptAllListBox *AddItemClassList();
    TKvoADSRptAllListBox *AddSalesPersonList();
    // rptCustomerTypes: the customer types by their description.
    TKvoADSRptAllListBox *AddCustomerTypeList();
    // rptVendors over VEND rows that pass `where`, its "All" caption `allCaption`.
    TKvoADSRptAllListBox *AddVendorList(int allCaption, const QString &where);
    // The line saying which costs the report uses (5072 true, 5073 buffered).
    void AddCostsLine(const QString &name, const QString &label);

    // Cost rules: right 3 shows cost columns, right 4 takes true costs.
    bool CostRight() const;
    bool TrueCostRight() const;
    // Quote lines carry their ordered quantity, the others what shipped.
    bool Quotes() const { return rptDocType && rptDocType->ItemIndex() == 1; }
    QString QtyColumn(const QString &alias = QStringLiteral("D")) const;
    // The document lines of the dialog's choices: type, dates, posted
    // status and entity of header `alias`, kit lines left out for `itemAlias`.
    void AndDocuments(TReportSql &sql, const QString &alias, const QString &itemAlias) const;
    // The header choices of document table O: dates on `date`, type,
    // posted status, the picked keys of `list` on `keyColumn`, the entity.
    void AndHeaderChoices(TReportSql &sql, const QString &date, TKvoADSRptAllListBox *list,
                          const QString &keyColumn) const;

    // The class-lines dialog of the analysis and sales by class: the
    // document choices, the entity, the class list and the costs line.
    TKvoADSRptAllListBox *AddClassLineChoices();
    // The document lines with their item, class and entity, for AndDocuments.
    static QString ClassLinesFrom();

    // OK only while every all-list has "All" ticked or a pick.
    void SetOK();
    void LoadFromOptions(const TOptionList &options) override;

    reportcontrols::TKvoRptNVC *KvoRptNVC1 = nullptr;

protected:
    void bbnOKClick() override;

private:
    void documentTypeClicked();
    void postedStatusClicked();
};

// Families sold per item class (and entity).
class TfrmAnalyseSales : public TSalesReportDialog {
    Q_OBJECT
public:
    TfrmAnalyseSales(db::ConnectionPtr connection, QWidget *owner, const QString &userName);
    static void GetReportDefaults(TDefaultList &defaults);
    // The analysis statement of the current choices.
    TReportSql Statement() const;
    db::Query *qryAnalysis_;
    TKvoADSRptAllListBox *rptItemClass;

protected:
    std::unique_ptr<TKvoReport_Package> GetReportClass() override;
};

// Items sold per family within vendor; classes narrow the vendors offered,
// classes and vendors the families.
class TfrmAnalyseProducts : public TSalesReportDialog {
    Q_OBJECT
public:
    TfrmAnalyseProducts(db::ConnectionPtr connection, QWidget *owner, const QString &userName);
    static void GetReportDefaults(TDefaultList &defaults);
    TReportSql Statement() const;
    // The pick statements of the vendor and family lists.
    void VendorPickSql(const QString &findText, int findIndex, int orderIndex, bool descending, QStringList &sql,
                       db::Params &params) const;
    void FamilyPickSql(const QString &findText, bool descending, QStringList &sql, db::Params &params) const;
    db::Query *qryReport_;
    TKvoADSRptAllListBox *rptVendors;
    TKvoADSRptAllListBox *rptItemClass;
    TKvoADSRptAllListBox *rptProducts;

protected:
    std::unique_ptr<TKvoReport_Package> GetReportClass() override;
};

// Every line that sold an item or one of its child items.
class TfrmItemsSales : public TSalesReportDialog {
    Q_OBJECT
public:
    TfrmItemsSales(db::ConnectionPtr connection, QWidget *owner, const QString &userName);
    static void GetReportDefaults(TDefaultList &defaults);
    // The lines of the reported items, with their headers, in printing
    // order: item, entity, salesperson, then the detail order.
    TReportSql Statement() const;
    // Opens the lines of every reported item in one statement.
    void BuildItem();
    db::Query *qryItems_;
    TKvoADSRptAllListBox *rptItems;
    TKvoADSRptAllListBox *rptSalesPerson;
    TKvoRptRadioGroup *rptOrderBy;
    TKvoRptRadioGroup *rptItemOrder;

protected:
    std::unique_ptr<TKvoReport_Package> GetReportClass() override;
};

// The commission rows per salesperson: paid within the dates, or unpaid.
class TCommRptDialog : public TSalesReportDialog {
    Q_OBJECT
public:
    TCommRptDialog(db::ConnectionPtr connection, QWidget *owner, const QString &userName, const QString &caption);
    static void GetReportDefaults(TDefaultList &defaults);
    TReportSql Statement() const;
    db::Query *qryComm_;
    TKvoADSRptAllListBox *rptSalesPerson;
};

class TfrmCommRptDet : public TCommRptDialog {
    Q_OBJECT
public:
    TfrmCommRptDet(db::ConnectionPtr connection, QWidget *owner, const QString &userName);

protected:
    std::unique_ptr<TKvoReport_Package> GetReportClass() override;
};

class TfrmCommRptSumm : public TCommRptDialog {
    Q_OBJECT
public:
    TfrmCommRptSumm(db::ConnectionPtr connection, QWidget *owner, const QString &userName);

protected:
    std::unique_ptr<TKvoReport_Package> GetReportClass() override;
};

// A running total of a sales report: lines (or documents), sales, cost.
struct TSalesTotal {
    int Count = 0;
    db::Money Sell, Cost;
    void Clear() { *this = {}; }
    void Add(const TSalesTotal &o)
    {
        Count += o.Count;
        Sell += o.Sell;
        Cost += o.Cost;
    }
};
// Takes the column captioned `caption` out of a layout (the cost column of
// a user without right 3).
void DropColumn(TColumns &columns, const QString &caption);

// ---- two-level sales reports ------------------------------------------------

struct TTwoLevelMember;

// The document lines of the dialog's choices grouped on two levels (outer,
// inner) within the entity. One engine serves every member; a member is its
// table of keys, texts and statement lines. Summary mode prints one line per
// inner group, Details mode every line under headings.
class TTwoLevelDialog : public TSalesReportDialog {
    Q_OBJECT
public:
    TTwoLevelDialog(db::ConnectionPtr connection, QWidget *owner, const QString &userName, bool details,
                    const TTwoLevelMember &member);
    bool DetailMode() const { return Mode(); }
    // The member's statement for the current choices.
    TReportSql Statement() const;
    const TTwoLevelMember &Member;
    TKvoRptRadioGroup *rptOrder = nullptr;
    // The outer and inner level's pick lists.
    TKvoADSRptAllListBox *OuterList = nullptr;
    TKvoADSRptAllListBox *InnerList = nullptr;
    db::Query *qryData_ = nullptr;

protected:
    std::unique_ptr<TKvoReport_Package> GetReportClass() override;
};

#define ZARN_TWO_LEVEL_MEMBER(Form)                                                                                   \
    class Form : public TTwoLevelDialog {                                                                              \
    public:                                                                                                            \
        Form(db::ConnectionPtr connection, QWidget *owner, const QString &userName);                                  \
        Form(db::ConnectionPtr connection, QWidget *owner, const QString &userName, bool details);                    \
        static void GetReportDefaults(TDefaultList &defaults);                                                        \
        static void RunDetailsReport(db::ConnectionPtr connection, QWidget *owner, const QString &userName);          \
        static TReportResults RunDetailsReport(db::ConnectionPtr connection, QWidget *owner, const QString &userName, \
                                               const TOptionList &options, const TDirectEmailInfo &emailInfo,         \
                                               QString &errorText);                                                    \
    };

ZARN_TWO_LEVEL_MEMBER(TfrmSalesByCategoryBySalesPerson)
ZARN_TWO_LEVEL_MEMBER(TfrmSalesByClassByDept)
ZARN_TWO_LEVEL_MEMBER(TfrmSalesByClassBySalesPerson)
ZARN_TWO_LEVEL_MEMBER(TfrmSalesBySalesPersonByCategory)
ZARN_TWO_LEVEL_MEMBER(TfrmSalesByCostCentreByClass)
#undef ZARN_TWO_LEVEL_MEMBER

// ---- customer sales reports -------------------------------------------------

// The documents of a date window by customer (or customer type): the two
// detail dialogs print each document's lines, the summary one line per
// document from its header's totals.
class TCustomerSalesDialog : public TSalesReportDialog {
    Q_OBJECT
public:
    enum class TKind { Customer, CustomerType, Summary };
    TCustomerSalesDialog(db::ConnectionPtr connection, QWidget *owner, const QString &userName, TKind kind);
    // One statement per run: the documents with their lines (detail) or the
    // documents alone (summary), in printing order.
    TReportSql Statement() const;
    const TKind Kind;
    TKvoRptRadioGroup *rptOrder = nullptr;
    // rptCustomer or rptCustomerTypes.
    TKvoADSRptAllListBox *GroupList = nullptr;
    db::Query *qryData_ = nullptr;

protected:
    std::unique_ptr<TKvoReport_Package> GetReportClass() override;
};

class TfrmSalesByCustomerDetail : public TCustomerSalesDialog {
public:
    TfrmSalesByCustomerDetail(db::ConnectionPtr connection, QWidget *owner, const QString &userName);
    static void GetReportDefaults(TDefaultList &defaults);
};

class TfrmSalesByCustomerTypeDetail : public TCustomerSalesDialog {
public:
    TfrmSalesByCustomerTypeDetail(db::ConnectionPtr connection, QWidget *owner, const QString &userName);
    static void GetReportDefaults(TDefaultList &defaults);
};

class TfrmSalesByCustomerSummary : public TCustomerSalesDialog {
public:
    TfrmSalesByCustomerSummary(db::ConnectionPtr connection, QWidget *owner, const QString &userName);
    static void GetReportDefaults(TDefaultList &defaults);
};

// ---- one-level sales summaries ----------------------------------------------

// The documents of a date window, one line each from its header's totals,
// grouped by customer type, department or salesperson.
class TOneLevelSummaryDialog : public TSalesReportDialog {
    Q_OBJECT
public:
    enum class TKind { CustomerType, Department, Salesperson };
    TOneLevelSummaryDialog(db::ConnectionPtr connection, QWidget *owner, const QString &userName, TKind kind);
    TReportSql Statement() const;
    const TKind Kind;
    TKvoRptRadioGroup *rptOrder = nullptr;
    // rptCustomerTypes, rptDepartment or rptSalesPerson.
    TKvoADSRptAllListBox *GroupList = nullptr;
    db::Query *qryData_ = nullptr;

protected:
    std::unique_ptr<TKvoReport_Package> GetReportClass() override;
};

// The margin text of a member's row or total.
QString OneLevelMarginText(TOneLevelSummaryDialog::TKind kind, db::Money sell, db::Money cost);

#define ZARN_ONE_LEVEL_SUMMARY(Form)                                                                                   \
    class Form : public TOneLevelSummaryDialog {                                                                       \
    public:                                                                                                            \
        Form(db::ConnectionPtr connection, QWidget *owner, const QString &userName);                                  \
        static void GetReportDefaults(TDefaultList &defaults);                                                        \
    };
ZARN_ONE_LEVEL_SUMMARY(TfrmSalesByCustomerTypeSummary)
ZARN_ONE_LEVEL_SUMMARY(TfrmSalesByDepartmentSummary)
ZARN_ONE_LEVEL_SUMMARY(TfrmSalesBySalespersonSummary)
#undef ZARN_ONE_LEVEL_SUMMARY

} // namespace zarn::reports

#pragma once
// The one-level sales detail reports (the lines of each document under the
// department or salesperson of the document) and the posted sales report
// (the posted invoices per salesperson with what has been paid on each).

#include "zarn/reports/SalesReports.h"

#include <optional>

namespace zarn::reports {

// ---- one-level sales details ------------------------------------------------

// The documents of a date window with their lines, grouped by the
// department or the salesperson of the document. One body serves both; a
// member is its table of keys, texts and rules.
class TOneLevelDetailDialog : public TSalesReportDialog {
    Q_OBJECT
public:
    enum class TKind { Department, Salesperson };
    TOneLevelDetailDialog(db::ConnectionPtr connection, QWidget *owner, const QString &userName, TKind kind);
    // One statement per run: the documents with every line and its item's
    // type, in printing order.
    TReportSql Statement() const;
    const TKind Kind;
    TKvoRptRadioGroup *rptOrder = nullptr;
    // rptDepartment or rptSalesPerson.
    TKvoADSRptAllListBox *GroupList = nullptr;
    db::Query *qryAnalysis_ = nullptr;

protected:
    std::unique_ptr<TKvoReport_Package> GetReportClass() override;
};

class TfrmSalesByDepartment : public TOneLevelDetailDialog {
public:
    TfrmSalesByDepartment(db::ConnectionPtr connection, QWidget *owner, const QString &userName);
    static void GetReportDefaults(TDefaultList &defaults);
};

class TfrmSalesBySalesperson : public TOneLevelDetailDialog {
public:
    TfrmSalesBySalesperson(db::ConnectionPtr connection, QWidget *owner, const QString &userName);
    static void GetReportDefaults(TDefaultList &defaults);
};

// A document line as the detail reports value it: kit lines are left out
// (a line whose item is gone still counts), quotes count what was ordered,
// the others what shipped; price and cost extended and rounded to cents.
struct TSalesDetailLine {
    db::Money Qty, Price, UnitCost, Sell, Cost;
};
// The line of row `r` (columns LINENUMBER, ITEMFOUND, ITEMTYPE, TYPE,
// QTYSHIP, QTYORDER, PRICE, LINECOST, LINESALESCOST, LINEEXTEND), or nothing
// for a document without lines or a kit line. Its sell is the line's stored
// amount before tax (price times quantity where none is stored).
std::optional<TSalesDetailLine> ReadSalesDetailLine(db::Query &r, bool trueCosts);

// The close of a one-level group, as the summaries and the details print
// it: the group total, the entity total when the entity ends (with several
// entities), the grand total at the end; `allBlanks` keeps the blank lines
// the salesperson reports print after the entity total and before the
// grand total. `total` prints a labelled total line (grand: double rules).
template <typename Total, typename PrintTotal>
void CloseOneLevelGroup(TKvoReport &report, Total &group, Total &entity, Total &grand, bool multi, bool last,
                        bool newEntity, bool allBlanks, const QString &groupName, const QString &entityDesc,
                        PrintTotal total)
{
    entity.Add(group);
    if (multi)
        grand.Add(group);
    total(QStringLiteral("Total for : ") + groupName, group, false);
    if (!last || multi || allBlanks)
        report.AddLine(QString());
    if (multi && (newEntity || last)) {
        total(QStringLiteral("Total for : ") + entityDesc, entity, false);
        if (last || allBlanks)
            report.AddLine(QString());
    }
    if (last)
        total(QStringLiteral("Grand Total"), multi ? grand : entity, true);
    group.Clear();
}

// The breaks of a one-level report at row `r`: the first row opens its
// entity (with several entities kept) and its group; a later row of another
// entity or group closes the group, starts a new page for a new entity and
// opens what the row starts. Without entities the rows are still sorted by
// entity, so a change of entity code starts the group again. `take` keeps
// the row's keys (entityKey, groupKey and whatever the headings print).
template <typename Total, typename Take, typename OpenEntity, typename OpenGroup, typename CloseGroup>
void OneLevelBreak(TKvoReport &report, db::Query &r, bool first, bool multi, const QString &keyColumn,
                   const QString &entityKey, const QString &groupKey, Total &entity, Take take, OpenEntity openEntity,
                   OpenGroup openGroup, CloseGroup closeGroup)
{
    const QString entityColumn = QStringLiteral("ENTITY");
    bool newEntity = first && multi;
    if (!first) {
        newEntity = multi && r[entityColumn].asString() != entityKey;
        if (!newEntity && r[keyColumn].asString() == groupKey && r[entityColumn].asString() == entityKey)
            return;
        closeGroup(false, newEntity);
        if (newEntity) {
            report.FillOut();
            entity.Clear();
        }
    }
    take(r);
    if (newEntity)
        openEntity();
    openGroup();
}

// ---- posted sales -----------------------------------------------------------

// The posted invoices and credit notes of a date window per salesperson,
// with their payments, balance, last payment, tax, cost, margin and
// commission.
class TfrmPostedSales : public TSalesReportDialog {
    Q_OBJECT
public:
    TfrmPostedSales(db::ConnectionPtr connection, QWidget *owner, const QString &userName);
    static void GetReportDefaults(TDefaultList &defaults);
    // The invoices with their customer and, from one grouped statement
    // joined in, the sum and last date of their payments.
    TReportSql Statement() const;
    db::Query *qryOE_ = nullptr;

protected:
    std::unique_ptr<TKvoReport_Package> GetReportClass() override;
};

} // namespace zarn::reports

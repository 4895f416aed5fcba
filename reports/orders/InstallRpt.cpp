// The installation report: the installation lines (item type 3) of the
// invoices of a date range, one line per invoice and contractor with its
// cost, its tax and its total, totalled per contractor, per entity (with
// several entities) and overall.
#include "zarn/reports/OrderJobReports.h"

#include "zarn/base/KvoUtil.h"
#include "zarn/base/ModuleStart.h"
#include "zarn/common/ItemTypes.h"
#include "zarn/common/Messages.h"
#include "zarn/reportcontrols/KvoRptAllPickADS.h"
#include "zarn/reportcontrols/KvoRptCom.h"
#include "zarn/reports/SalesReports.h"

#include <QHash>

namespace zarn::reports {

// The unit's own names (the units share one unity build).
namespace uInstallRpt {

using enum TAlignment;

// A cost and a tax sum.
struct TTotal {
    // Both start at zero and stay separate, because the report prints cost and tax in columns of
    // their own.
    db::Money Cost, Tax;
    // Assigning a fresh value resets both sums, and would also cover a field added later. The
    // end-of-group steps rely on this after passing a total upward.
    void Clear() { *this = {}; }
    void Add(const TTotal &o)
    {
        Cost += o.Cost;
        Tax += o.Tax;
    }
    // Worked out on demand rather than stored, so it can't drift from the two sums after an Add or
    // a Clear.
    db::Money Total() const { return Cost + Tax; }
};

// Widths, alignments, captions and the rule string run in parallel, one entry or character a
// column. The rows built in MakeReport must have as many texts as the layout chosen here.
TColumns invoiceColumns(bool showCosts)
{
    TColumns c{{35, 50, 10, 12, 12, 12},
               {taLeftJustify, taLeftJustify, taRightJustify, taRightJustify, taRightJustify, taRightJustify},
               {QStringLiteral("Customer"), QStringLiteral("Ship to Address"), QStringLiteral("Invoice #"),
                QStringLiteral("Cost"), QStringLiteral("GST"), QStringLiteral("Total")},
               QStringLiteral("======")};
    // Index 3 is the Cost column. Without it five columns remain, and the rule shrinks from six
    // characters to five.
    return showCosts ? c : WithoutColumn(c, 3);
}

QString text(db::Query &q, const char *name)
{
    return FieldText(q, name);
}

// Prints the report in one pass over sorted rows. Amounts gather in the invoice total and move up
// to contractor, entity and grand total as each group ends.
class TRpt : public TUnitRpt {
public:
    // The columns are fixed here, so the right to see costs must be known before the report is
    // built. ShowCosts keeps the same answer for the rows and totals, which have to match those
    // columns.
    explicit TRpt(bool showCosts)
        : TUnitRpt(QStringLiteral("Installation Report"), invoiceColumns(showCosts)), ShowCosts(showCosts)
    {
    }
    const bool ShowCosts;

protected:
    // Reads the lookups, completes the SQL from the dialog's choices, then walks the rows. A group
    // is closed when the first row of the next one arrives, and the last groups are closed after
    // the walk.
    bool MakeReport() override
    {
        auto &form = Dialog<TfrmInstallRpt>();
        fmt_ = form.PriceFormat;
        // A different question from ShowCosts: this right picks which cost field is used in the
        // sums, while ShowCosts decides whether the Cost column is printed.
        const bool trueCosts = CheckRights(form.UserName, 4, *form.Connection);
        const bool multi = form.MultiAcct;

        // What the lines refer to, read once a run: the tax rates and each
        // customer's first ship-to address.
        QHash<QString, double> rates;
        {
            // Keyed by the trimmed ID, since the TAXABLE code of a line is trimmed too before it
            // is looked up.
            db::Query q(form.Connection, QStringLiteral("SELECT ID, RATE FROM GSTRates"));
            q.open();
            for (; !q.eof(); q.next())
                rates.insert(text(q, "ID"), q[QStringLiteral("RATE")].asFloat());
        }
        const QHash<QString, QStringList> shipTo = ReadFirstShipTo(form.Connection);

        // The inner joins limit the rows to lines whose item exists and has the wanted type. The
        // outer joins keep a line whose customer, contractor or entity record is missing; it then
        // prints with blank names instead of dropping out of the totals.
        TReportSql sql({QStringLiteral("SELECT D.NUMBER, D.COST, D.SALESCOST, D.QTYSHIP, D.TAXABLE, O.ID, O.REQDDATE, "
                                       "O.POSTED, O.ENTITY, D.PARENTVEND, C.COMPANY, C.ADDR1, C.ADDR2, C.CITY, "
                                       "V.COMPANY VCOMPANY, E.[DESC] ENTITYDESC"),
                        QStringLiteral("FROM OE O INNER JOIN OEDET D ON (O.TYPE = D.TYPE AND O.NUMBER = D.NUMBER) "
                                       "INNER JOIN ITEM I ON D.ITEM = I.ITEM"),
                        QStringLiteral("  LEFT OUTER JOIN CUST C ON C.ID = O.ID"),
                        QStringLiteral("  LEFT OUTER JOIN VEND V ON V.ID = D.PARENTVEND"),
                        QStringLiteral("  LEFT OUTER JOIN ENTITY E ON E.ENTITY = O.ENTITY"),
                        QStringLiteral("WHERE I.TYPE = %1").arg(ITToString(3))});
        sql.And(QStringLiteral("O.TYPE = 'I'"));
        form.AndOEStandard(sql, QStringLiteral("O"));
        sql.AndList(QStringLiteral("D.PARENTVEND"), *form.rptContractors);
        form.AndEntity(sql, QStringLiteral("O.ENTITY"));
        // The order must follow the nesting of the groups: entity, contractor, invoice. The walk
        // only compares a row with the one before it, so rows of a group that weren't adjacent
        // would give several partial totals.
        sql.Add(QStringLiteral("ORDER BY O.ENTITY, D.PARENTVEND, D.NUMBER, O.REQDDATE"));
        sql.ApplyTo(*form.qryAnalysis_);

        // The group values of the row last handled. They are compared with the next row's to find
        // which groups have ended.
        struct Key {
            QString entity, vendor, number;
        } at;
        // False until the first row has been handled. It keeps the empty starting key from being
        // taken for a group to close, and tells the closing step whether there was data.
        bool any = false;
        // Kept from the first row of each group, because a group is printed when the query already
        // stands on the next group's row and its own texts can no longer be read.
        QString customer, addr, vendorName, entityName;
        TTotal invoice, contractor, entity, grand;
        // Prints the gathered invoice, adds it to the contractor and clears it. The clearing must
        // come last, or the next invoice would start with these amounts.
        const auto endInvoice = [&] {
            QStringList cols{customer, addr, at.number};
            if (ShowCosts)
                cols << MoneyText(invoice.Cost, fmt_);
            cols << MoneyText(invoice.Tax, fmt_) << MoneyText(invoice.Total(), fmt_);
            Row(cols);
            contractor.Add(invoice);
            invoice.Clear();
        };
        // Needs the last invoice already closed, otherwise that invoice would be missing here and
        // be counted under the next contractor.
        const auto endContractor = [&] {
            TotalLine(QStringLiteral(" ---"), QStringLiteral("Total for : ") + vendorName, contractor);
            entity.Add(contractor);
            contractor.Clear();
        };
        // Runs only with several entities. It is the one place that feeds the grand total, so
        // without entities that total stays at zero.
        const auto endEntity = [&] {
            AddLine(QString());
            TotalLine(QStringLiteral(" ---"), QStringLiteral("Total for : ") + entityName, entity);
            grand.Add(entity);
            entity.Clear();
        };
        return WalkQuery(
            *form.qryAnalysis_,
            [&](db::Query &q) {
                // Compared untrimmed, as the database returns the values; trimming is left to the
                // texts that are printed.
                const Key key{q[QStringLiteral("ENTITY")].asString(), q[QStringLiteral("PARENTVEND")].asString(),
                              q[QStringLiteral("NUMBER")].asString()};
                // A change at an outer level forces one at the inner levels. Going from entity A,
                // contractor V1, invoice 100 to entity B, contractor V1, invoice 101 sets all
                // three flags, so V1 gets a separate total under each entity.
                const bool entityChanged = any && multi && key.entity != at.entity;
                const bool vendorChanged = any && (entityChanged || key.vendor != at.vendor);
                const bool invoiceChanged = any && (vendorChanged || key.number != at.number);
                // Groups close from the inside out, since each one hands its sum to the next
                // level. In another order a total would be printed before its last part had been
                // added.
                if (invoiceChanged)
                    endInvoice();
                if (vendorChanged)
                    endContractor();
                if (entityChanged) {
                    endEntity();
                    // Ends the page after the entity's total, so that the next entity's heading
                    // begins a new one.
                    FillOut();
                }
                if (multi && (!any || entityChanged)) {
                    entityName = text(q, "ENTITYDESC");
                    AddLine(QStringLiteral("Entity : ") + entityName);
                    AddLine(QString());
                }
                if (!any || vendorChanged) {
                    vendorName = text(q, "VCOMPANY");
                    // The blank line parts a contractor from what was printed before; the first
                    // contractor of the report has nothing to be parted from.
                    if (any)
                        AddLine(QString());
                    AddLine(QStringLiteral("Contractor : ") + vendorName);
                    AddLine(QString());
                }
                if (!any || invoiceChanged) {
                    customer = text(q, "COMPANY");
                    // Looked up by the untrimmed ID, the same form ReadFirstShipTo uses for its
                    // keys. A customer without an entry gives an empty list, and the customer's
                    // own address is used instead.
                    const QStringList site = shipTo.value(q[QStringLiteral("ID")].asString());
                    addr = (site.isEmpty() ? QStringList{text(q, "ADDR1"), text(q, "ADDR2"), text(q, "CITY")} : site)
                               .join(QLatin1Char(' '))
                               .left(50);
                }
                // Moved on only after the comparisons and the closing steps, as endInvoice still
                // prints the number of the previous invoice from it.
                at = key;
                any = true;
                const db::Money unitCost =
                    q[trueCosts ? QStringLiteral("COST") : QStringLiteral("SALESCOST")].asMoney();
                // The cost field is for one unit and is extended by the quantity shipped, not the
                // quantity ordered.
                const db::Money cost = unitCost.multipliedBy(q[QStringLiteral("QTYSHIP")].asFloat());
                // An empty or unknown tax code is no tax.
                const double rate = rates.value(text(q, "TAXABLE"), 0.0);
                invoice.Cost += cost;
                // The rate is a percentage, and tax is rounded line by line before it is summed. A
                // cost of 37.05 at a rate of 5 gives 1.8525, added as 1.85. Rounding the invoice's
                // sum instead could differ by a cent or more.
                invoice.Tax += RoundTo2DP(cost.multipliedBy(rate * 0.01));
            },
            [&] {
                // With no rows there is nothing to close, so neither an empty invoice line nor a
                // grand total of zero is printed.
                if (!any)
                    return;
                endInvoice();
                endContractor();
                if (multi)
                    endEntity();
                AddLine(QString());
                // Without several entities endEntity never runs, so the entity total is never
                // cleared and already holds the sum of all contractors.
                TotalLine(QStringLiteral(" ==="), QStringLiteral("Grand Total"), multi ? grand : entity);
            });
    }

private:
    // A total under its rules: the label over the first three columns.
    void TotalLine(QString rule, const QString &label, const TTotal &t)
    {
        // 97 is 35 + 50 + 10 for the three joined columns, plus 2 for the two boundaries between
        // them. A change to the widths in invoiceColumns has to be made here as well, or the
        // totals no longer stand under their columns.
        TWidths widths{97, 12, 12, 12};
        TAligns aligns{taLeftJustify, taRightJustify, taRightJustify, taRightJustify};
        QStringList texts{label, MoneyText(t.Cost, fmt_), MoneyText(t.Tax, fmt_), MoneyText(t.Total(), fmt_)};
        // The label takes the place of three columns, so the cost is at index 1 here and not at 3.
        // The three lists and the rule must shrink together; the rule goes from four characters to
        // three.
        if (!ShowCosts) {
            widths.removeAt(1);
            aligns.removeAt(1);
            texts.removeAt(1);
            rule.chop(1);
        }
        AddSeparators(widths, rule);
        AddCols(widths, aligns, texts);
    }

    // Set at the start of MakeReport, before any row or total is formatted with it.
    QString fmt_;
};

} // namespace uInstallRpt

// Works on a copy, so the caller's layout stays whole. The index must be a valid column. The rule
// loses its last character whichever column goes, which fits only a rule made of one repeated
// character.
TColumns WithoutColumn(TColumns columns, int index)
{
    columns.Widths.removeAt(index);
    columns.Aligns.removeAt(index);
    columns.Captions.removeAt(index);
    columns.Rule.chop(1);
    return columns;
}

QString FieldText(db::Query &query, const char *name)
{
    return query[QLatin1String(name)].asString().trimmed();
}

// Offers active contractors only. The caller still has to add the list to its dialog and set
// OnChange.
TKvoADSRptAllListBox *NewContractorList(QWidget *parent)
{
    auto *list = NewReportAllList(parent, QStringLiteral("rptContractors"));
    list->SetSQL({QStringLiteral("SELECT V.ID, V.COMPANY, V.DISCIPLINE"), QStringLiteral("FROM VEND V"),
                            QStringLiteral("WHERE V.CONTRACTOR = TRUE"), QStringLiteral("AND V.Inactive = FALSE")});
    list->SetKeyField(QStringLiteral("ID"));
    list->SetDescField(QStringLiteral("COMPANY"));
    const std::pair<const char *, int> fields[] = {{"ID", 3015}, {"COMPANY", 3016}, {"DISCIPLINE", 3042}};
    for (const auto &[field, message] : fields) {
        // The find and order fields carry the table alias because they name columns of the SQL;
        // the display fields use the plain column names of the result.
        list->FindByFields.Add(QStringLiteral("V.") + QLatin1String(field), LoadZarnResString(message));
        list->OrderByFields.Add(QStringLiteral("V.") + QLatin1String(field), LoadZarnResString(message));
        list->DisplayFields.Add(QLatin1String(field), LoadZarnResString(message));
    }
    list->SetPickOrderIndex(1);
    list->SetPickFindIndex(1);
    list->setTitle(LoadZarnResString(46));
    list->PickCaption = LoadZarnResString(46);
    list->SetAllCaption(LoadZarnResString(45));
    list->DisplayLabel = LoadZarnResString(45);
    return list;
}

// Describes the same choice as NewContractorList: the control name, the filter, the key and the
// captions' message numbers agree. A change to one of the two has to be repeated in the other.
void AddContractorDefault(TDefaultList &defaults)
{
    AddAllPickDefault(defaults, QStringLiteral("rptContractors"), LoadZarnResString(46),
                      QStringLiteral("SELECT V.ID, V.COMPANY, V.DISCIPLINE FROM VEND V WHERE V.CONTRACTOR = TRUE AND "
                                     "V.Inactive = FALSE"),
                      QStringLiteral("ID"), QStringLiteral("Company"),
                      {{QStringLiteral("V.ID"), 3015}, {QStringLiteral("V.Company"), 3016},
                       {QStringLiteral("V.Discipline"), 3042}},
                      1);
}

QHash<QString, QStringList> ReadFirstShipTo(const db::ConnectionPtr &con)
{
    QHash<QString, QStringList> found;
    db::Query q(con, QStringLiteral("SELECT ID, ADDR1, ADDR2, CITY FROM SHIPTO WHERE ID IS NOT NULL AND ID <> '' "
                                    "ORDER BY ID, ADDR1"));
    q.open();
    for (; !q.eof(); q.next()) {
        const QString id = q[QStringLiteral("ID")].asString();
        const QString addr1 = q[QStringLiteral("ADDR1")].asString().trimmed();
        // "First" is by the sort on ADDR1, compared as text. For one customer with the first lines
        // blank, "12 Elm" and "9 Oak", the blank one is skipped, "12 Elm" is stored, and "9 Oak"
        // is ignored because the ID is already there.
        if (!found.contains(id) && !addr1.isEmpty())
            found.insert(id, {addr1, q[QStringLiteral("ADDR2")].asString().trimmed(), q[QStringLiteral("CITY")].asString().trimmed()});
    }
    return found;
}

// The standard controls must be added before their labels and starting choices are set, and the
// contractor list must exist before SetOK asks it for its state.
TfrmInstallRpt::TfrmInstallRpt(db::ConnectionPtr connection, QWidget *owner, const QString &userName)
    : TZarnReportUnit(std::move(connection), owner, userName)
{
    using enum TOEStandard;
    setObjectName(QStringLiteral("frmInstallRpt"));
    setWindowTitle(QStringLiteral("Installation Report"));
    AddOEStandardControls({osDate, osDateType, osPosted, osOptions});
    rptDateRange->DisplayFormat = QStringLiteral("dd MMMM yyyy");
    rptDateRange->SetEditFormat(QStringLiteral("dd/MM/yyyy"));
    rptDateType->DisplayLabel = QStringLiteral("Date Type");
    rptPostedStatus->DisplayLabel = QStringLiteral("Posted Status");
    rptOptions->DisplayLabel = QStringLiteral("Options");
    // The dialog opens on the required date and posted invoices.
    rptDateType->SetItemIndex(2);
    rptPostedStatus->SetItemIndex(1);
    rptPostedStatus->OnClick = [this](QObject *) { rptPostedStatusClick(); };
    // Called once by hand so that the options control matches the posted status chosen above from
    // the moment the dialog opens.
    rptPostedStatusClick();
    rptContractors = NewContractorList(pnlForm);
    AddControl(rptContractors);
    AddEntity();
    KvoRptNVC1 = new reportcontrols::TKvoRptNVC(this);
    KvoRptNVC1->setObjectName(QStringLiteral("KvoRptNVC1"));
    KvoRptNVC1->DisplayLabel = QStringLiteral("Costs Used");
    // Tests the same right as MakeReport, so the note describes the cost field the report will
    // use. The right is looked up when the footer is asked for, not when the dialog is built.
    KvoRptNVC1->OnGetFooter = [this](QObject *, QString &footer) {
        footer = LoadZarnResString(CheckRights(UserName, 4, *Connection) ? 5072 : 5073);
    };
    // Created without SQL; MakeReport gives it its statement on each run. The dialog is its parent
    // and so deletes it.
    qryAnalysis_ = new db::Query(Connection, QString(), this);
    qryAnalysis_->setObjectName(QStringLiteral("qryAnalysis_"));
    rptContractors->OnChange = [this](QObject *) { SetOK(); };
    FinishLayout();
    SetOK();
}

void TfrmInstallRpt::rptPostedStatusClick()
{
    // "Completed" is offered for unposted invoices only.
    const bool unposted = rptPostedStatus->ItemIndex() == 2;
    rptOptions->SetMyEnabled(unposted);
    rptOptions->setVisible(unposted);
}

// A run needs either all contractors or at least one picked. OnChange repeats the test after each
// change of the list.
void TfrmInstallRpt::SetOK()
{
    pnlButtons->SetOK(rptContractors->GetAllChecked() || rptContractors->GetCount() > 0);
}

// Clears the list first, so a second call doesn't double the entries. The standard items are the
// same four the constructor puts on the dialog.
void TfrmInstallRpt::GetReportDefaults(TDefaultList &defaults)
{
    using enum TOEStandard;
    defaults.Clear();
    AddOEStandard(defaults, {osDate, osDateType, osPosted, osOptions});
    AddContractorDefault(defaults);
    AddEntityDefault(defaults);
}

// The right to see costs is read afresh for each report and can't change while that report is
// being made.
std::unique_ptr<TKvoReport_Package> TfrmInstallRpt::GetReportClass()
{
    return std::make_unique<uInstallRpt::TRpt>(TReportRights::Read(UserName, *Connection).ShowCosts);
}

} // namespace zarn::reports

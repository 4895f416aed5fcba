// The sales activity of invoices and credit notes in a date window: sales,
// credits, installation, net sales, cost, finance and the margin, by
// salesperson, per document with its item lines, or per document. The
// figures are computed one way for all three (TSalesFigures).
#include "zarn/reports/SalesSummaries.h"

#include "zarn/base/KvoUtil.h"
#include "zarn/common/ItemTypes.h"
#include "zarn/reportcontrols/KvoRptCom.h"
#include "zarn/reports/ReportUtils.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <map>

namespace zarn::reports {

// Adds the five amounts and leaves InstallInMargin as it is. An accumulator therefore needs that
// flag set by its owner, or NetSales() would treat the installation of the sum differently from
// that of its parts.
void TSalesFigures::Add(const TSalesFigures &o)
{
    Sales += o.Sales;
    Credits += o.Credits;
    Cost += o.Cost;
    Finance += o.Finance;
    Install += o.Install;
}

// Tests each amount by itself and not their sum, so opposite signs cannot cancel: sales of 100
// with credits of -100 is not all zero. The detail and summary reports use this to leave out empty
// documents.
bool TSalesFigures::AllZero() const
{
    return Sales.isZero() && Credits.isZero() && Cost.isZero() && Finance.isZero() && Install.isZero();
}

// Credits carry their own minus sign, so they are added. With sales of 1000, credits of -100 and
// installation of 200, the result is 900 when installation belongs to the margin and 700 when it
// does not.
db::Money TSalesFigures::NetSales() const
{
    return InstallInMargin ? Sales + Credits : Sales + Credits - Install;
}

// Works from the amounts held, so on a total row the percentage comes from the summed figures and
// is not an average of the rows above. With net sales of 1000, finance of 50 and a cost of 600,
// CalcMargin gets 950 and 600.
db::Money TSalesFigures::MarginPercent() const
{
    return zarn::CalcMargin(NetSales() - Finance, Cost);
}

// Picks one of four cost columns from two independent choices. Both Statement() queries select all
// four, because the choice is made while rows are read; a name added here must be added to them
// too.
QString DocumentCostColumn(bool trueCosts, bool installInMargin)
{
    if (trueCosts)
        return installInMargin ? QStringLiteral("COST") : QStringLiteral("INSTALL_TC");
    return installInMargin ? QStringLiteral("SALESCOST") : QStringLiteral("INSTALL_BC");
}

TSalesFigures DocumentFigures(const db::Query &row, bool trueCosts, bool installInMargin)
{
    TSalesFigures f;
    f.InstallInMargin = installInMargin;
    const QString type = row[QStringLiteral("TYPE")].asString().trimmed();
    const db::Money subTotal = row[QStringLiteral("SUBTOTAL")].asMoney();
    if (type == QLatin1String("I"))
        f.Sales = subTotal;
    else if (type == QLatin1String("C"))
        f.Credits = subTotal;
    // The cost column follows the same flag that NetSales() uses. If the two disagreed, the margin
    // would set sales without installation against a cost that includes it, or the reverse.
    f.Cost = row[DocumentCostColumn(trueCosts, installInMargin)].asMoney();
    // Finance counts only where a finance company carries the document.
    if (!row[QStringLiteral("FINANCE")].isNull())
        f.Finance = row[QStringLiteral("FINANCETOT")].asMoney();
    // Filled in whatever the flag says, since the Installation column prints in both cases;
    // NetSales() alone decides whether the amount is deducted.
    f.Install = row[QStringLiteral("INSTALL_P")].asMoney();
    return f;
}

// ---- the shared dialog ---------------------------------------------------------

TSalesActivityDialog::TSalesActivityDialog(db::ConnectionPtr connection, QWidget *owner, const QString &userName,
                                           const QString &caption, const QString &costsName)
    : TSalesReportDialog(std::move(connection), owner, userName)
{
    setWindowTitle(caption);
    using enum TOEStandard;
    // The date, posted status and options controls have to exist before the lines below set them
    // up.
    AddOEStandardControls({osDate, osDateType, osPosted, osOptions});
    rptDateRange->DisplayFormat = QStringLiteral("dd MMMM yyyy");
    // The order of these two captions fixes the check box numbers: 0 is read by Completed() and 1
    // by InstallInMargin(). GetReportDefaults lists them in the same order.
    rptOptions->SetItems({LoadZarnResString(5281), QStringLiteral("Installation in Margin")});
    rptOptions->SetMyEnabled(true);
    rptOptions->CheckBox(1)->setChecked(true);
    rptPostedStatus->OnClick = [this](QObject *) { postedStatusClicked(); };
    AddEntity();
    AddCostsLine(costsName, QStringLiteral("Costs"));
    // No click has happened yet, so the handler is called once by hand to bring the first check
    // box in line with the initial posted status.
    postedStatusClicked();
}

void TSalesActivityDialog::postedStatusClicked()
{
    // "Completed" means something only for unposted documents; its tick stays.
    rptOptions->CheckBox(0)->setVisible(rptPostedStatus->ItemIndex() == 2);
}

bool TSalesActivityDialog::InstallInMargin() const
{
    return rptOptions->CheckBox(1)->isChecked();
}

// Gives the tick as it stands, even while postedStatusClicked() keeps the box hidden.
bool TSalesActivityDialog::Completed() const
{
    return rptOptions->CheckBox(0)->isChecked();
}

// Adds the conditions shared by the salesperson query and the document query. Both must name the
// OE table O and call this after their WHERE 0=0 and before their ORDER BY, because each condition
// is appended to the text built so far.
void TSalesActivityDialog::AndActivity(TReportSql &sql) const
{
    sql.AndIn(QStringLiteral("O.TYPE"), {QStringLiteral("I"), QStringLiteral("C")});
    AndOEStandard(sql, QStringLiteral("O"));
    AndEntity(sql, QStringLiteral("O.ENTITY"));
}

// Builds the list from empty, so a second call does not double the entries. The entry names and
// the order of the options match the controls set up in the constructor.
void TSalesActivityDialog::GetReportDefaults(TDefaultList &defaults)
{
    defaults.Clear();
    using enum TOEStandard;
    AddOEStandard(defaults, {osDate, osDateType});
    auto &posted = defaults.Add<TDefaultItemRadioGroup>(QStringLiteral("rptPostedStatus"), LoadZarnResString(5276));
    posted.SetLines({LoadZarnResString(5277), LoadZarnResString(5278), LoadZarnResString(5279)});
    posted.ItemIndex = 0;
    auto &options = defaults.Add<TDefaultItemCheckList>(QStringLiteral("rptOptions"), LoadZarnResString(5280));
    // Hidden to agree with the posted status default of 0 above; postedStatusClicked() shows this
    // box for status 2.
    options.Add(LoadZarnResString(5281), false).Visible = false;
    options.Add(QStringLiteral("Installation in Margin"), true);
    AddEntityDefault(defaults);
}

namespace uSalesAct {

using enum TAlignment;

// Lets the program paint and answer between rows, at most once in a few
// tens of milliseconds: serving the event loop on every row cost more than
// making the row.
class TEventPacer {
public:
    // The first call serves at once, as the timer has not started. After that a call 10 or 30 ms
    // later returns immediately, and one 50 ms later serves again.
    void Serve()
    {
        if (served_.isValid() && !served_.hasExpired(kServeMs))
            return;
        QCoreApplication::processEvents();
        // Restarted after the events are handled, so a slow repaint does not use up the pause
        // before the next one.
        served_.start();
    }

private:
    static constexpr qint64 kServeMs = 40;
    QElapsedTimer served_;
};

QStringList figureTexts(const TSalesFigures &f, bool costs, const QString &price, const QString &percentFormat)
{
    QStringList t{MoneyText(f.Sales, price), MoneyText(f.Credits, price), MoneyText(f.Install, price),
                  MoneyText(f.NetSales(), price)};
    if (costs)
        t << MoneyText(f.Cost, price);
    t << MoneyText(f.Finance, price) << MoneyText(f.Margin(), price) << MoneyText(f.MarginPercent(), percentFormat);
    return t;
}

TColumns columns(bool costs)
{
    TColumns c{{25, 12, 12, 12, 12, 12, 12, 12, 12},
               {taLeftJustify},
               {QStringLiteral("Sales Person"), QStringLiteral("Sales"), QStringLiteral("Credits"),
                QStringLiteral("Installation"), QStringLiteral("Net Sales"), QStringLiteral("Cost"),
                QStringLiteral("Finance"), QStringLiteral("Margin $"), QStringLiteral("Margin %")},
               QStringLiteral("=========")};
    // Index 5 is Cost. Width, caption and one rule character go together, leaving eight of each;
    // dropping just one of them would shift the columns to the right of it against their captions.
    if (!costs) {
        c.Widths.remove(5);
        c.Captions.remove(5);
        c.Rule.chop(1);
    }
    // One alignment is given above, for the name. The rest are filled up to the number of widths,
    // so this works with and without the cost column.
    while (c.Aligns.size() < c.Widths.size())
        c.Aligns << taRightJustify;
    return c;
}

class TRpt : public TUnitRpt {
public:
    explicit TRpt(bool costs)
        : TUnitRpt(QStringLiteral("Sales Activity Report (By Sales Person)"), columns(costs)), costs_(costs)
    {
    }

protected:
    // Rows are gathered per salesperson and printed when the entity changes, because the entity
    // total and the sorted lines need the whole group. The rights, the margin choice and the price
    // format are read before the walk, so that events served between rows cannot change them
    // halfway through the report.
    bool MakeReport() override
    {
        auto &form = Dialog<TfrmSalesActivity>();
        const bool trueCosts = form.TrueCostRight();
        const bool inMargin = form.InstallInMargin();
        const bool multi = form.MultiAcct;
        price_ = form.PriceFormat;
        db::Query &q = *form.qryOE_;
        q.close();
        form.Statement().ApplyTo(q);
        // Each exact code is one line; the lines sort by the upper-case code,
        // then by the code itself, so "AB" and "ab" are two lines.
        using Key = std::pair<QString, QByteArray>;
        // Maps the sort key to the code as printed and its running figures. The key's second part
        // is compared as bytes, which keeps codes differing only in case apart.
        std::map<Key, std::pair<QString, TSalesFigures>> people;
        TSalesFigures entity, grand;
        // Set before any adding, since Add() does not carry the flag over from the salespeople.
        entity.InstallInMargin = grand.InstallInMargin = inMargin;
        QString entityKey;
        bool first = true;
        TEventPacer events;
        const auto printGroup = [&] {
            // The entity total is built afresh from the printed lines, then passed on to the grand
            // total. Emptying the map at the end keeps this group's people out of the next entity.
            entity.Clear();
            for (const auto &[key, person] : people) {
                Row(QStringList{person.first} + figureTexts(person.second, costs_, price_, QStringLiteral("0.00")));
                entity.Add(person.second);
            }
            // The leading blank leaves the name column without a rule; the dashes number eight
            // with the cost column and seven without, one for each figure.
            AddSeparators(Columns.Widths, costs_ ? QStringLiteral(" --------") : QStringLiteral(" -------"));
            Row(QStringList{QString()} + figureTexts(entity, costs_, price_, QStringLiteral("0.00")));
            grand.Add(entity);
            people.clear();
        };
        return WalkQuery(
            q,
            [&](db::Query &r) {
                const QString ent = r[QStringLiteral("ENTITY")].asString();
                // The test for the first row is needed because entityKey starts empty: a first
                // entity with an empty code would otherwise get no heading. With a single account
                // the test fails for every row, and all documents form one group.
                if (multi && (first || ent != entityKey)) {
                    if (!first) {
                        printGroup();
                        FillOut();
                    }
                    entityKey = ent;
                    AddLine(QStringLiteral("Entity : ") + r[QStringLiteral("ENTITYDESC")].asString().trimmed());
                    AddLine(QString());
                }
                first = false;
                const QString code = r[QStringLiteral("SALESMAN")].asString();
                auto &person = people[{code.toUpper(), code.toUtf8()}];
                // A new map entry has a null name, which marks it as not yet set up. A null code
                // is stored as an empty, non-null text, so later rows for it find the entry ready.
                if (person.first.isNull()) {
                    person.first = code.isNull() ? QStringLiteral("") : code;
                    person.second.InstallInMargin = inMargin;
                }
                person.second.Add(DocumentFigures(r, trueCosts, inMargin));
                events.Serve();
            },
            [&] {
                // A group is printed when the next one begins, so the last is still waiting here.
                // If no row came, first is still true and no totals are printed.
                if (first)
                    return;
                printGroup();
                if (multi) {
                    AddLine(QString());
                    AddLine(QString());
                    AddSeparators(Columns.Widths, costs_ ? QStringLiteral(" ========") : QStringLiteral(" ======="));
                    Row(QStringList{QStringLiteral("Grand Total")} +
                        figureTexts(grand, costs_, price_, QStringLiteral("0.00")));
                }
            });
    }

private:
    bool costs_;
    QString price_;
};

// ---- detail and summary ----------------------------------------------------

TColumns documentColumns(bool detail, bool costs)
{
    // The type column holds a letter of the document type.
    TColumns c{{TKvoReport::CodeWidth(1), 8, quint8(detail ? 15 : 6), 25, 15, 15, 15, 15, 15, 15, 15, 15},
               {taCenter, taRightJustify, taRightJustify, taLeftJustify},
               {QStringLiteral("T"), QStringLiteral("Number"), QStringLiteral("Cust #"), QStringLiteral("Name / Company"),
                QStringLiteral("Sales"), QStringLiteral("Credits"), QStringLiteral("Installation"),
                QStringLiteral("Net Sales"), QStringLiteral("Cost"), QStringLiteral("Finance"), QStringLiteral("Margin $"),
                QStringLiteral("Margin %")},
               QStringLiteral("============")};
    // Index 8 is Cost in this layout, where four descriptive columns come before the figures.
    // Eleven widths, captions and rule characters remain.
    if (!costs) {
        c.Widths.remove(8);
        c.Captions.remove(8);
        c.Rule.chop(1);
    }
    while (c.Aligns.size() < c.Widths.size())
        c.Aligns << taRightJustify;
    return c;
}

// Serves both the detail and the summary report. The detail flag adds a second caption row, a
// wider third column and the item lines; the document rows and totals are made the same way in
// both.
class TDocRpt : public TUnitRpt {
public:
    TDocRpt(bool detail, bool costs)
        : TUnitRpt(detail ? QStringLiteral("Sales Activity Report (Detail)") : QStringLiteral("Sales Activity Report (Summary)"),
                   documentColumns(detail, costs), TKvoReportOrientation::roLandscape),
          detail_(detail), costs_(costs)
    {
    }

protected:
    // Goes straight to the package's header and writes the caption rows here, so that the item
    // captions of the detail report come between the document captions and the rule.
    void Header() override
    {
        TKvoReport_Package::Header();
        AddCols(Columns.Widths, Columns.Aligns, Columns.Captions, true);
        if (detail_) {
            QStringList second;
            // Captions appear at index 2 and 3, where itemLines() puts the item code and its
            // description.
            for (qsizetype i = 0; i < Columns.Widths.size(); ++i)
                second << (i == 2 ? QStringLiteral("Item #") : i == 3 ? QStringLiteral("Item Description") : QString());
            AddCols(Columns.Widths, Columns.Aligns, second, true);
        }
        AddSeparators(Columns.Widths, Columns.Rule);
    }

    bool MakeReport() override
    {
        auto &form = Dialog<TSalesActDocuments>();
        const bool trueCosts = form.TrueCostRight();
        const bool inMargin = form.InstallInMargin();
        const bool multi = form.MultiAcct;
        price_ = form.PriceFormat;
        db::Query &q = *form.qryAnalysis_;
        q.close();
        form.Statement().ApplyTo(q);
        // The statement is applied once for the whole run; itemLines() then sets its two
        // parameters for each document.
        if (detail_)
            form.LinesStatement().ApplyTo(*form.tblOEDet_);
        TEventPacer events;
        TSalesFigures entity, grand;
        entity.InstallInMargin = grand.InstallInMargin = inMargin;
        QString entityKey, entityDesc;
        bool first = true;
        return WalkQuery(
            q,
            [&](db::Query &r) {
                const QString ent = r[QStringLiteral("ENTITY")].asString();
                if (multi && (first || ent != entityKey)) {
                    if (!first) {
                        // Must come before entityDesc and entityKey take the new row's values, or
                        // the total would carry the next entity's name. The figures are cleared
                        // after printing for the same reason.
                        total(QStringLiteral("Total for : ") + entityDesc, entity, false);
                        FillOut();
                        entity.Clear();
                    }
                    entityKey = ent;
                    entityDesc = r[QStringLiteral("ENTITYDESC")].asString().trimmed();
                    AddLine(QStringLiteral("Entity : ") + entityDesc);
                    AddLine(QString());
                }
                first = false;
                const TSalesFigures doc = DocumentFigures(r, trueCosts, inMargin);
                // A document whose every amount is 0 says nothing; a credit of
                // -50 with a cost of 50 still prints.
                if (!doc.AllZero()) {
                    const QString type = r[QStringLiteral("TYPE")].asString().trimmed();
                    const QString shown = type == QLatin1String("I") || type == QLatin1String("C") ? type
                                                                                                   : QStringLiteral("U");
                    Row(QStringList{shown, r[QStringLiteral("NUMBER")].asString().trimmed(),
                                    r[QStringLiteral("ID")].asString().trimmed(),
                                    r[QStringLiteral("COMPANY")].asString().trimmed()} +
                        figureTexts(doc, costs_, price_, price_));
                    // Totals are built from the document rows. The item lines printed below are
                    // not added, so their rounding does not reach the totals and nothing counts
                    // twice.
                    entity.Add(doc);
                    grand.Add(doc);
                    if (detail_) {
                        itemLines(form, r, trueCosts, inMargin);
                        AddLine(QString());
                    }
                }
                events.Serve();
            },
            [&] {
                if (first)
                    return;
                // With a single account entity is never cleared during the walk, so it covers
                // every document and serves as the grand total.
                if (multi) {
                    total(QStringLiteral("Total for : ") + entityDesc, entity, false);
                    AddLine(QString());
                    total(QStringLiteral("Grand Total"), grand, true);
                } else {
                    total(QStringLiteral("Grand Total"), entity, true);
                }
            });
    }

private:
    // Prints the item lines of one document from the query prepared in MakeReport. Each line is
    // given the same kind of figures as a document, so NetSales() and the margins follow the same
    // rules.
    void itemLines(TSalesActDocuments &form, const db::Query &doc, bool trueCosts, bool inMargin)
    {
        const bool financed = !doc[QStringLiteral("FINANCE")].isNull();
        db::Query &lines = *form.tblOEDet_;
        // Closed before the parameters change, then opened again, so the rows belong to this
        // document. Type and number are passed untrimmed, as the document row holds them.
        lines.close();
        lines.setParam(QStringLiteral("LINETYPE"), doc[QStringLiteral("TYPE")].asString());
        lines.setParam(QStringLiteral("LINENUMBER"), doc[QStringLiteral("NUMBER")].asString());
        lines.open();
        for (; !lines.eof(); lines.next()) {
            // An item missing from the item table counts as an ordinary item.
            const bool labour = !lines[QStringLiteral("ITYPE")].isNull() &&
                                IsLabour(lines[QStringLiteral("ITYPE")].asInteger());
            const db::Money qty = db::Money::fromDouble(lines[QStringLiteral("QTYSHIP")].asFloat());
            // The sign of the extended price chooses the column: 3 shipped at 12.50 gives 37.50
            // under Sales, while -2 at 10.00 gives -20.00 under Credits. A price of zero goes to
            // Sales.
            const db::Money price = zarn::RoundTo2DP(db::heldProduct(qty, lines[QStringLiteral("PRICE")].asMoney()));
            TSalesFigures f;
            f.InstallInMargin = inMargin;
            if (price >= db::Money())
                f.Sales = price;
            else
                f.Credits = price;
            // A labour line's whole price is installation. With installation outside the margin, a
            // labour line of 80.00 has net sales of 80.00 - 80.00 = 0, and its cost stays 0 to
            // match.
            f.Install = labour ? price : db::Money();
            if (!(labour && !inMargin))
                f.Cost = zarn::RoundTo2DP(db::heldProduct(
                    qty, lines[trueCosts ? QStringLiteral("COST") : QStringLiteral("SALESCOST")].asMoney()));
            QStringList texts{QString(), QString(), lines[QStringLiteral("ITEM")].asString().trimmed(),
                              lines[QStringLiteral("DESC")].asString().trimmed()};
            texts << figureTexts(f, costs_, price_, price_);
            // Finance, margin and margin percent are the last three texts, so counting from the
            // end finds them with or without the cost: index 9 of 12, or 8 of 11.
            const qsizetype finance = texts.size() - 3;
            texts[finance] = QStringLiteral("N/A");
            // Finance is known for the document and not for its lines. On a financed document a
            // line's margin would leave that charge out, so both margin texts give way to N/A.
            if (financed) {
                texts[finance + 1] = QStringLiteral("N/A");
                texts[finance + 2] = QStringLiteral("N/A");
            }
            Row(texts);
        }
        lines.close();
    }

    // Prints a rule and a total row in a layout of its own: one wide caption column, then the
    // amounts. A grand total gets a rule of equals signs, an entity total one of dashes.
    void total(const QString &label, const TSalesFigures &t, bool grand)
    {
        // The caption spans the columns before the figures.
        TWidths widths{quint8(CalcWidth(Columns.Widths.mid(0, 4)))};
        TAligns aligns{taLeftJustify};
        QString rule(QLatin1Char(' '));
        // Has to equal the number of texts from figureTexts(), as each amount needs its own width,
        // alignment and rule character.
        const int amounts = costs_ ? 8 : 7;
        for (int i = 0; i < amounts; ++i) {
            widths << 15;
            aligns << taRightJustify;
            rule += grand ? QLatin1Char('=') : QLatin1Char('-');
        }
        AddSeparators(widths, rule);
        AddColsFixedWidths(widths, aligns, QStringList{label} + figureTexts(t, costs_, price_, price_), false);
    }

    bool detail_, costs_;
    QString price_;
};

} // namespace uSalesAct

TfrmSalesActivity::TfrmSalesActivity(db::ConnectionPtr connection, QWidget *owner, const QString &userName)
    : TSalesActivityDialog(std::move(connection), owner, userName, QStringLiteral("Sales Activity By Sales Person"),
                           QStringLiteral("KvoRptNVC1"))
{
    setObjectName(QStringLiteral("frmSalesActivity"));
    // Created without SQL. MakeReport applies Statement() on each run, so the query follows the
    // choices in the dialog at that time.
    qryOE_ = new db::Query(Connection, QString(), this);
    qryOE_->setObjectName(QStringLiteral("qryOE_"));
    FinishLayout();
    SetOK();
}

// The outer join keeps documents whose entity has no row in ENTITY. WHERE 0=0 is true for every
// row and gives the later conditions something to be joined to.
TReportSql TfrmSalesActivity::Statement() const
{
    TReportSql sql({QStringLiteral("SELECT O.TYPE, O.SALESMAN, O.SUBTOTAL, O.FINANCE, O.COST, O.SALESCOST, O.FINANCETOT, "
                                   "O.INSTALL_TC, O.INSTALL_BC, O.INSTALL_P, O.ENTITY, E.[DESC] ENTITYDESC, "
                                   "UPPER(O.SALESMAN) SORTFLD"),
                    QStringLiteral("FROM OE O LEFT OUTER JOIN ENTITY E ON E.ENTITY = O.ENTITY"), QStringLiteral("WHERE 0=0")});
    AndActivity(sql);
    // With several accounts the entity must come first, because MakeReport starts a new group
    // whenever it changes; mixed rows would print the same entity more than once.
    sql.Add(MultiAcct ? QStringLiteral("ORDER BY O.ENTITY, SORTFLD, O.SALESMAN") : QStringLiteral("ORDER BY SORTFLD, O.SALESMAN"));
    return sql;
}

std::unique_ptr<TKvoReport_Package> TfrmSalesActivity::GetReportClass()
{
    // CostRight() decides whether the cost column appears at all; TrueCostRight(), read in
    // MakeReport, decides which cost goes into it and into the margin.
    return std::make_unique<uSalesAct::TRpt>(CostRight());
}

TSalesActDocuments::TSalesActDocuments(db::ConnectionPtr connection, QWidget *owner, const QString &userName,
                                       const QString &caption, bool detail)
    : TSalesActivityDialog(std::move(connection), owner, userName, caption, QStringLiteral("rptNVCDates")),
      detail_(detail)
{
    qryAnalysis_ = new db::Query(Connection, QString(), this);
    qryAnalysis_->setObjectName(QStringLiteral("qryAnalysis_"));
    // Made for both reports, but opened by the detail one alone.
    tblOEDet_ = new db::Query(Connection, QString(), this);
    tblOEDet_->setObjectName(QStringLiteral("tblOEDet_"));
    FinishLayout();
    SetOK();
}

// Both joins are outer, so a document without a customer or entity row still prints, with those
// texts empty.
TReportSql TSalesActDocuments::Statement() const
{
    TReportSql sql({QStringLiteral("SELECT O.TYPE, O.NUMBER, O.SUBTOTAL, O.COST, O.SALESCOST, O.ID, O.INSTALL_P, O.FINANCE, "
                                   "O.FINANCETOT, O.INSTALL_TC, O.INSTALL_BC, O.ENTITY, C.COMPANY, E.[DESC] ENTITYDESC"),
                    QStringLiteral("FROM (OE O LEFT OUTER JOIN CUST C ON C.ID = O.ID) "
                                   "LEFT OUTER JOIN ENTITY E ON E.ENTITY = O.ENTITY"),
                    QStringLiteral("WHERE 0=0")});
    AndActivity(sql);
    // Type comes before number, so within an entity the credit notes (C) print ahead of the
    // invoices (I).
    sql.Add(QStringLiteral("ORDER BY O.ENTITY, O.TYPE, O.NUMBER"));
    return sql;
}

TReportSql TSalesActDocuments::LinesStatement() const
{
    // The test for a null I.TYPE is needed beside the comparison: in SQL a null compared with a
    // value is not true, so items missing from ITEM would drop out of the document.
    TReportSql sql({QStringLiteral("SELECT D.ITEM, D.[DESC], D.QTYSHIP, D.PRICE, D.COST, D.SALESCOST, I.TYPE ITYPE"),
                    QStringLiteral("FROM OEDET D LEFT OUTER JOIN ITEM I ON I.ITEM = D.ITEM"), QStringLiteral("WHERE 0=0")});
    sql.And(QStringLiteral("D.TYPE = :LINETYPE"));
    sql.And(QStringLiteral("D.NUMBER = :LINENUMBER"));
    // Kit lines never print: their parts are lines of their own.
    sql.And(QStringLiteral("(I.TYPE IS NULL OR I.TYPE <> ") + ITToString(6) + QLatin1Char(')'));
    sql.Add(QStringLiteral("ORDER BY D.RECORDNO"));
    return sql;
}

TfrmSalesActD::TfrmSalesActD(db::ConnectionPtr connection, QWidget *owner, const QString &userName)
    : TSalesActDocuments(std::move(connection), owner, userName, QStringLiteral("Sales Activity Detail"), true)
{
    setObjectName(QStringLiteral("frmSalesActD"));
}

std::unique_ptr<TKvoReport_Package> TfrmSalesActD::GetReportClass()
{
    // The report goes by this flag, not by the one the constructor gave the dialog, so the two
    // have to agree.
    return std::make_unique<uSalesAct::TDocRpt>(true, CostRight());
}

TfrmSalesActS::TfrmSalesActS(db::ConnectionPtr connection, QWidget *owner, const QString &userName)
    : TSalesActDocuments(std::move(connection), owner, userName, QStringLiteral("Sales Activity Summary"), false)
{
    setObjectName(QStringLiteral("frmSalesActS"));
}

std::unique_ptr<TKvoReport_Package> TfrmSalesActS::GetReportClass()
{
    // Without the detail flag the report has one caption row, and the line statement is neither
    // applied nor opened.
    return std::make_unique<uSalesAct::TDocRpt>(false, CostRight());
}

} // namespace zarn::reports

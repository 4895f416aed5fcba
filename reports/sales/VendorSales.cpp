// The sales reports over document lines by item class and vendor. One
// dialog body holds the choices the three share (documents, entity, class
// list); each report adds its own and has its own writer.
#include "zarn/reports/VendorSales.h"

#include "zarn/base/KvoUtil.h"
#include "zarn/common/ItemTypes.h"
#include "zarn/reportcontrols/KvoRptAllPickADS.h"
#include "zarn/reportcontrols/KvoRptCom.h"
#include "zarn/reportcontrols/KvoRptDate.h"

#include <QCoreApplication>

#include <vector>

namespace zarn::reports {

using TVendorKind = TVendorSalesDialog::TKind;

namespace uVendorSales {

using enum TAlignment;

// The same text serves as the radio group's title and label in the dialog and as the caption of
// its default, so all of them change together here.
const QString &customerTypeText()
{
    static const QString t = QStringLiteral("Customer Type");
    return t;
}

// The customer types each item of the customer-type choice reports; "All"
// adds no condition.
QStringList customerTypes(int index)
{
    // The indexes are positions in customerTypeItems, so the two lists must keep the same order.
    // Index 1 gives two codes, which Statement joins into one IN condition on C.CUSTTYPE.
    switch (index) {
    case 0:
        return {QStringLiteral("B")};
    case 1:
        return {QStringLiteral("D"), QStringLiteral("R")};
    case 2:
        return {QStringLiteral("C")};
    // Index 3, "All", ends here, as does an index outside the list. The empty result makes
    // Statement leave the condition out altogether.
    default:
        return {};
    }
}

// Statement uses this column for the header conditions, the OEDATE alias and, where the report has
// them, grouping and sorting. A report therefore filters, prints and totals by one and the same
// date.
QString dateColumn(const TVendorSalesDialog &form)
{
    static const char *const dates[] = {"O.[DATE]", "O.LAYDATE", "O.REQDDATE"};
    // The index is held within the array, so -1 reads as the first date and 3 or more as the last.
    // The text goes straight into the SQL, which is why it comes from this fixed list.
    return QLatin1String(dates[std::clamp(form.rptDateType->ItemIndex(), 0, 2)]);
}

// A running total of the vendor detail and the sales details: an amount
// and the lines it sums.
struct TLineTotal {
    int Count = 0;
    db::Money Amount;
    // Assigning a fresh value resets the whole struct, so a field added later is cleared as well.
    void Clear() { *this = {}; }
    void Add(const TLineTotal &o)
    {
        Count += o.Count;
        Amount += o.Amount;
    }
};

// The month's and the range's sums of a vendor summary line or total.
struct TTotal {
    // The fields hold either dollars or units, depending on the display choice, since the summary
    // reads quantities as Money too and adds both in the same way.
    db::Money MTD, YTD;
    void Clear() { *this = {}; }
    void Add(const TTotal &o)
    {
        MTD += o.MTD;
        YTD += o.YTD;
    }
};

// A writer whose column captions keep the columns' own alignments.
class TAlignedRpt : public TUnitRpt {
public:
    using TUnitRpt::TUnitRpt;

protected:
    void Header() override
    {
        // The call names TKvoReport_Package, so TUnitRpt's own Header is skipped on purpose: its
        // result would stand beside the captions written below. Captions and rule use the same
        // widths as the rows, which keeps them in line.
        TKvoReport_Package::Header();
        AddCols(Columns.Widths, Columns.Aligns, Columns.Captions, false);
        AddSeparators(Columns.Widths, Columns.Rule);
    }
};

// ---- vendor detail ----------------------------------------------------------

class TDetailRpt : public TAlignedRpt {
public:
    // The widths, alignments and captions are parallel lists of five. A column added to one must
    // be added to the others, to the row in MakeReport and to the merged widths in totalLine.
    TDetailRpt()
        : TAlignedRpt(QStringLiteral("Sales by Vendor Detail."),
                      {{8, 35, 8, 35, 12},
                       {taRightJustify, taLeftJustify, taRightJustify, taLeftJustify, taRightJustify},
                       {QStringLiteral("Cust ID #"), QStringLiteral("Customer Details"), QStringLiteral("Doc. #"),
                        QStringLiteral("Job Description"), QStringLiteral("Amount (Ex)")},
                       QStringLiteral("=====")})
    {
    }

protected:
    // A control-break report: the rows come sorted by entity, vendor and class, and a change of
    // key closes the groups that end before the next row prints. Nothing is buffered, so a total
    // is written as soon as its group ends, and the sort order in Statement must match the nesting
    // here.
    bool MakeReport() override
    {
        auto &form = Dialog<TVendorSalesDialog>();
        const bool multi = form.MultiAcct;
        price_ = form.PriceFormat;
        db::Query &q = *form.qryAnalysis_;
        form.Statement().ApplyTo(q);
        // Only the class total takes rows. Each closing group is added to the one above it, so a
        // row reaches every level once: class into vendor, then vendor into entity and grand.
        TLineTotal cls, vendor, entity, grand;
        QString classKey, classDesc, vendorKey, vendorDesc, entityKey, entityDesc;
        bool first = true;
        // The take functions remember the key for comparing and the trimmed description for
        // printing. They may run only after the old group's totals are out, because those totals
        // print the remembered description.
        const auto takeClass = [&](db::Query &r) {
            classKey = r[QStringLiteral("CLASS")].asString();
            classDesc = r[QStringLiteral("CLASSDESC")].asString().trimmed();
        };
        const auto takeVendor = [&](db::Query &r) {
            vendorKey = r[QStringLiteral("VENDOR")].asString();
            vendorDesc = r[QStringLiteral("VENDORDESC")].asString().trimmed();
        };
        const auto takeEntity = [&](db::Query &r) {
            entityKey = r[QStringLiteral("ENTITY")].asString();
            entityDesc = r[QStringLiteral("ENTITYDESC")].asString().trimmed();
        };
        const auto heading = [&](const char *prefix, const QString &desc) {
            AddLine(QLatin1String(prefix) + desc);
            AddLine(QString());
        };
        // Closes the groups the next row (none after the last) leaves.
        const auto close = [&](db::Query *next) {
            // Without multi the entity never counts as changed, so its headings, totals and page
            // breaks stay out of the report. The null test comes first because next is
            // dereferenced after it.
            const bool entityChanged = multi && (!next || (*next)[QStringLiteral("ENTITY")].asString() != entityKey);
            const bool vendorChanged = !next || (*next)[QStringLiteral("VENDOR")].asString() != vendorKey;
            // The class total is unconditional, since close runs only when some key changed or the
            // rows ended, and either of these ends the class. The description is filled in last,
            // so a percent sign and digit inside it are not taken for a placeholder.
            total(QStringLiteral("Total for Class (%1) : %2").arg(cls.Count).arg(classDesc), cls);
            vendor.Add(cls);
            cls.Clear();
            // Only the class changed, so the vendor goes on and just a new class heading is
            // needed. The wider changes print their own class heading further down.
            if (next && !entityChanged && !vendorChanged) {
                takeClass(*next);
                AddLine(QString());
                heading("Class : ", classDesc);
            }
            // An entity change closes the vendor even when the vendor key is the same. If entity 1
            // ends with vendor 20 and entity 2 begins with vendor 20, each entity gets its own
            // vendor total.
            if (!next || entityChanged || vendorChanged) {
                total(QStringLiteral("Total for Vendor (%1) : %2").arg(vendor.Count).arg(vendorDesc), vendor);
                entity.Add(vendor);
                grand.Add(vendor);
                vendor.Clear();
                // When the entity changes too, the headings wait for the entity block below,
                // because the entity total and the page break must come first.
                if (next && !entityChanged) {
                    takeVendor(*next);
                    takeClass(*next);
                    AddLine(QString());
                    AddSeparators(TWidths{TWidths::value_type(ReportWidth)}, QStringLiteral("-"));
                    AddLine(QString());
                    heading("Vendor : ", vendorDesc);
                    heading("Class : ", classDesc);
                }
            }
            if (multi && (!next || entityChanged)) {
                total(QStringLiteral("Total for Entity (%1) : %2").arg(entity.Count).arg(entityDesc), entity);
                entity.Clear();
                if (next) {
                    // A new entity starts on a new page.
                    FillOut();
                    // All three keys are taken again, as a new entity starts a new vendor and a
                    // new class whatever their values are. The headings then follow from the
                    // outermost group inwards.
                    takeEntity(*next);
                    takeVendor(*next);
                    takeClass(*next);
                    AddLine(QString());
                    heading("Entity : ", entityDesc);
                    heading("Vendor : ", vendorDesc);
                    heading("Class : ", classDesc);
                }
            }
            // At the end the class, vendor and, with multi, entity totals have already printed
            // above, so the grand total is the last line of the report.
            if (!next) {
                AddLine(QString());
                AddSeparators(TWidths{TWidths::value_type(ReportWidth)}, QStringLiteral("="));
                AddLine(QString());
                totalLine(QStringLiteral("Grand Totals (%1) :").arg(grand.Count), grand);
            }
        };
        return WalkQuery(
            q,
            [&](db::Query &r) {
                // The first row has no group to close, so it only sets the keys and prints the
                // opening headings. The flag also tells the end step whether there were rows at
                // all.
                if (first) {
                    first = false;
                    takeEntity(r);
                    takeVendor(r);
                    takeClass(r);
                    if (multi)
                        heading("Entity : ", entityDesc);
                    heading("Vendor : ", vendorDesc);
                    heading("Class : ", classDesc);
                } else if (r[QStringLiteral("VENDOR")].asString() != vendorKey ||
                           r[QStringLiteral("CLASS")].asString() != classKey ||
                           (multi && r[QStringLiteral("ENTITY")].asString() != entityKey)) {
                    close(&r);
                }
                const db::Money amount = r[QStringLiteral("EXTEND")].asMoney();
                const QString customer = r[QStringLiteral("COMPANY")].asString().trimmed() + QStringLiteral(", ") +
                                         r[QStringLiteral("SHIPTO2")].asString().trimmed() + QLatin1Char(' ') +
                                         r[QStringLiteral("SHIPTO3")].asString().trimmed();
                // The customer with the ship-to address is longer than its
                // column: it wraps within it, so it prints whole.
                AddColsWrapped(Columns.Widths, Columns.Aligns,
                               {r[QStringLiteral("ID")].asString().trimmed(), customer,
                                r[QStringLiteral("NUMBER")].asString().trimmed(),
                                r[QStringLiteral("JOBDESC")].asString().trimmed(), MoneyText(amount, price_)});
                // The query groups the lines by document within vendor and class, so a row is a
                // document and not a single order line. A document with three lines in one class
                // and one in another counts once in each, which makes 2 in the vendor's count.
                cls.Count += 1;
                cls.Amount += amount;
                // Lets Qt handle pending events between rows, so the window keeps responding
                // during a long run.
                QCoreApplication::processEvents();
            },
            [&] {
                // With no rows nothing was opened, so no totals are printed either.
                if (!first)
                    close(nullptr);
            });
    }

private:
    void total(const QString &label, const TLineTotal &t)
    {
        AddSeparators(Columns.Widths, QStringLiteral("    -"));
        totalLine(label, t);
    }

    // A total's label has the room of the customer, document and job
    // columns, which are empty on its line, so a long vendor's name prints
    // whole; the amount stays under its column.
    void totalLine(const QString &label, const TLineTotal &t)
    {
        // The three middle columns become one: 35 + 8 + 35, plus 2 for the gaps between them, is
        // 80. The sum is kept in a quint8, so wider columns must keep it at 255 or less.
        const TWidths &w = Columns.Widths;
        AddCols({w[0], quint8(w[1] + w[2] + w[3] + 2), w[4]}, {taRightJustify, taLeftJustify, taRightJustify},
                {QString(), label, MoneyText(t.Amount, price_)});
    }

    // Set at the start of MakeReport, before any row or total is formatted with it.
    QString price_;
};

// ---- vendor summary ---------------------------------------------------------

class TSummaryRpt : public TUnitRpt {
public:
    TSummaryRpt()
        : TUnitRpt(QStringLiteral("Sales by Vendor."),
                   {{35, 12, 12, 12, 12},
                    {taLeftJustify, taRightJustify, taRightJustify, taRightJustify, taRightJustify},
                    {},
                    QStringLiteral("=====")})
    {
        // The column setup above leaves the captions empty because they depend on the unit. This
        // gives them the dollar form until MakeReport knows the choice.
        setCaptions(true);
    }

protected:
    // The vendor lines carry a share of the entity's total, which is known only after its last
    // row. The rows are therefore summed into a list of vendors first, and block prints the list
    // when the entity or the query ends.
    bool MakeReport() override
    {
        auto &form = Dialog<TVendorSalesDialog>();
        const bool multi = form.MultiAcct;
        // Only a dialog of the VendorSummary kind creates rptDisplay, so this writer depends on
        // GetReportClass pairing it with that kind.
        const bool dollars = form.rptDisplay->ItemIndex() == 1;
        const bool quotes = form.Quotes();
        setCaptions(dollars);
        fmt_ = dollars ? form.PriceFormat : form.QtyFormat;
        const QDate today = QDate::currentDate();
        db::Query &q = *form.qryAnalysis_;
        form.Statement().ApplyTo(q);
        // The vendors of the current entity in query order. The last element is the one still
        // being summed, so startVendor must run before anything reads back().
        std::vector<std::pair<QString, TTotal>> vendors;
        TTotal entity, grand;
        QString vendorKey, entityKey, entityDesc;
        bool first = true;
        const auto startVendor = [&](db::Query &r) {
            vendorKey = r[QStringLiteral("VENDOR")].asString();
            vendors.emplace_back(r[QStringLiteral("COMPANY")].asString().trimmed(), TTotal{});
        };
        const auto startEntity = [&](db::Query &r) {
            entityKey = r[QStringLiteral("ENTITY")].asString();
            entityDesc = r[QStringLiteral("ENTITYDESC")].asString().trimmed();
            AddLine(QStringLiteral("Entity : ") + entityDesc);
            AddLine(QString());
        };
        const auto closeVendor = [&] {
            // The vendor's sums are complete only here, when the next vendor or the end is
            // reached. Without multi the entity total covers the whole report and serves as the
            // grand total, so grand is left alone.
            entity.Add(vendors.back().second);
            if (multi)
                grand.Add(vendors.back().second);
        };
        // Vendor lines take their share from the entity's total, and the entity and grand lines
        // from themselves. With vendors at 250 and 750 the lines show 25.00 and 75.00, and the
        // total shows 100.00 of 1000.
        const auto block = [&](bool last) {
            for (const auto &[name, t] : vendors)
                line(name, t, entity);
            if (multi) {
                AddSeparators(Columns.Widths, QStringLiteral(" ----"));
                line(QStringLiteral("Total for ") + entityDesc, entity, entity);
                if (last) {
                    AddLine(QString());
                    AddSeparators(Columns.Widths, QStringLiteral(" ===="));
                    line(QStringLiteral("Grand Total"), grand, grand);
                }
            } else {
                AddSeparators(Columns.Widths, QStringLiteral(" ===="));
                line(QStringLiteral("Grand Total"), entity, entity);
            }
        };
        return WalkQuery(
            q,
            [&](db::Query &r) {
                if (first) {
                    first = false;
                    if (multi)
                        startEntity(r);
                    startVendor(r);
                } else {
                    const bool entityChanged = multi && r[QStringLiteral("ENTITY")].asString() != entityKey;
                    // The entity is compared as well as the vendor, so the same vendor at the end
                    // of one entity and the start of the next gives two separate lines.
                    if (entityChanged || r[QStringLiteral("VENDOR")].asString() != vendorKey) {
                        closeVendor();
                        if (!entityChanged) {
                            startVendor(r);
                        } else {
                            // The block prints entityDesc and the collected vendors, so it must
                            // come before startEntity replaces the one and the list is cleared.
                            // The grand total is kept, as it runs over all entities.
                            block(false);
                            // A new entity starts on a new page.
                            FillOut();
                            vendors.clear();
                            entity.Clear();
                            startEntity(r);
                            startVendor(r);
                        }
                    }
                }
                // Units come from the ordered quantity for quotes and from the shipped quantity
                // otherwise. Dollars are the line's EXTEND in both cases.
                const db::Money value =
                    dollars ? r[QStringLiteral("EXTEND")].asMoney()
                            : r[quotes ? QStringLiteral("QTYORDER") : QStringLiteral("QTYSHIP")].asMoney();
                const QDate day = r[QStringLiteral("OEDATE")].asDate();
                TTotal &t = vendors.back().second;
                // MTD takes the rows dated in today's month, while YTD takes every row the chosen
                // range returned. Run on 15 March over January to March, a row of 100 from 3 March
                // and one of 50 from 10 February give MTD 100 and YTD 150.
                if (day.year() == today.year() && day.month() == today.month())
                    t.MTD += value;
                t.YTD += value;
                QCoreApplication::processEvents();
            },
            [&] {
                // Without rows the vendor list is empty, and closeVendor would read the last
                // element of an empty vector.
                if (first)
                    return;
                closeVendor();
                block(true);
            });
    }

private:
    // Replaces the whole caption list, so it can be called again with the other unit. The five
    // captions must match the five columns given in the constructor.
    void setCaptions(bool dollars)
    {
        const QString unit = dollars ? QStringLiteral("Dollars") : QStringLiteral("Units");
        Columns.Captions = {QStringLiteral("Vendor"), QStringLiteral("MTD ") + unit, QStringLiteral("% of Total"),
                            QStringLiteral("YTD ") + unit, QStringLiteral("% of Total")};
    }

    // The base supplies both shares: the month's sum is set against the base's month and the
    // range's sum against the base's range.
    void line(const QString &label, const TTotal &t, const TTotal &base)
    {
        Row({label, MoneyText(t.MTD, fmt_), VendorShareText(t.MTD, base.MTD), MoneyText(t.YTD, fmt_),
             VendorShareText(t.YTD, base.YTD)});
    }

    QString fmt_;
};

// ---- sales details ----------------------------------------------------------

class TDetailsRpt : public TAlignedRpt {
public:
    // Eight parallel entries per list, which are also the eight cells that each row and the total
    // function pass to Row. The widths come to 139 characters before any gaps, hence the landscape
    // page.
    TDetailsRpt()
        : TAlignedRpt(QStringLiteral("Sales Detail Report"),
                      {{10, 35, 10, 15, 35, 10, 12, 12},
                       {taRightJustify, taLeftJustify, taRightJustify, taRightJustify, taLeftJustify, taRightJustify,
                        taRightJustify, taCenter},
                       {QStringLiteral("Cust ID #"), QStringLiteral("Customer Name"), QStringLiteral("Invoice #"),
                        QStringLiteral("Item"), QStringLiteral("Description"), QStringLiteral("Sale Qty"),
                        QStringLiteral("Sale Price"), QStringLiteral("Sale Date")},
                       QStringLiteral("========")},
                      TKvoReportOrientation::roLandscape)
    {
    }

protected:
    // The same control break as in the vendor detail with one level fewer: classes within
    // entities, with each order line printed as its own row. Statement sorts by entity and class
    // first to suit it.
    bool MakeReport() override
    {
        auto &form = Dialog<TVendorSalesDialog>();
        const bool multi = form.MultiAcct;
        price_ = form.PriceFormat;
        const QString qty = form.QtyFormat;
        db::Query &q = *form.qryAnalysis_;
        form.Statement().ApplyTo(q);
        db::Money cls, entity, grand;
        QString classKey, classDesc, entityKey, entityDesc;
        bool first = true;
        // Unlike in the vendor detail, taking a key here also prints its heading. The order of the
        // calls is therefore the order on the page, and the entity must be taken before the class.
        const auto takeClass = [&](db::Query &r) {
            classKey = r[QStringLiteral("CLASS")].asString();
            classDesc = r[QStringLiteral("CLASSDESC")].asString().trimmed();
            AddLine(QStringLiteral("Item Class : ") + classDesc);
            AddLine(QString());
        };
        const auto takeEntity = [&](db::Query &r) {
            entityKey = r[QStringLiteral("ENTITY")].asString();
            entityDesc = r[QStringLiteral("ENTITYDESC")].asString().trimmed();
            AddLine(QStringLiteral("Entity : ") + entityDesc);
            AddLine(QString());
        };
        const auto close = [&](db::Query *next) {
            const bool entityChanged = multi && (!next || (*next)[QStringLiteral("ENTITY")].asString() != entityKey);
            AddSeparators(Columns.Widths, QStringLiteral("      - "));
            total(QStringLiteral("Total for Class : ") + classDesc, cls);
            // The class is added upwards before the entity and grand totals print, otherwise they
            // would lack the class that is just closing.
            entity += cls;
            grand += cls;
            if (multi && entityChanged) {
                AddLine(QString());
                AddSeparators(Columns.Widths, QStringLiteral("      - "));
                total(QStringLiteral("Total for Entity : ") + entityDesc, entity);
            }
            if (!next) {
                AddLine(QString());
                AddSeparators(Columns.Widths, QStringLiteral("      = "));
                total(QStringLiteral("Grand Total"), grand);
                // Leaves before the code below, which reads the next row. The sums need no reset,
                // as nothing follows the grand total.
                return;
            }
            if (entityChanged) {
                // A new entity starts on a new page.
                FillOut();
                takeEntity(*next);
                takeClass(*next);
                // Only the entity's sum starts over here. The class sum is reset below for both
                // branches, and the grand total keeps running.
                entity = {};
            } else {
                takeClass(*next);
            }
            cls = {};
        };
        return WalkQuery(
            q,
            [&](db::Query &r) {
                if (first) {
                    first = false;
                    if (multi)
                        takeEntity(r);
                    takeClass(r);
                } else if (r[QStringLiteral("CLASS")].asString() != classKey ||
                           (multi && r[QStringLiteral("ENTITY")].asString() != entityKey)) {
                    close(&r);
                }
                const db::Money amount = r[QStringLiteral("EXTEND")].asMoney();
                // The quantity cell reads the QTY alias, for which Statement picks the shipped or
                // the ordered column. The price cell holds the line's EXTEND, the same amount that
                // goes into the totals.
                Row({r[QStringLiteral("ID")].asString().trimmed(), r[QStringLiteral("COMPANY")].asString().trimmed(),
                     r[QStringLiteral("NUMBER")].asString().trimmed(), r[QStringLiteral("OEITEM")].asString().trimmed(),
                     r[QStringLiteral("LINEDESC")].asString().trimmed(), FieldMoney(r[QStringLiteral("QTY")], qty),
                     MoneyText(amount, price_), FieldDate(r[QStringLiteral("OEDATE")])});
                cls += amount;
                QCoreApplication::processEvents();
            },
            [&] {
                if (!first)
                    close(nullptr);
            });
    }

private:
    void total(const QString &label, db::Money amount)
    {
        // The label sits in the description column and the amount in the price column, so the
        // other six cells stay empty but must still be passed.
        Row({QString(), QString(), QString(), QString(), label, QString(), MoneyText(amount, price_), QString()});
    }

    QString price_;
};

// Builds one radio choice on the form's panel and hands it to the form. The items are set before
// the index, because the index is a position among them.
TKvoRptRadioGroup *addRadio(TVendorSalesDialog &form, const QString &name, const QString &title, const QString &label,
                            const QStringList &items, int index)
{
    auto *group = new TKvoRptRadioGroup(form.pnlForm);
    group->setObjectName(name);
    group->setTitle(title);
    group->DisplayLabel = label;
    group->SetItems(items);
    group->SetItemIndex(index);
    form.AddControl(group);
    return group;
}

// The dialog and the defaults share this list, so a stored index means the same in both. The order
// must match customerTypes, and "All" must stay at index 3, the preset in both places.
QStringList customerTypeItems()
{
    // Texts as the shop has always read them.
    return {QStringLiteral("Builder"), QStringLiteral("Dometsic"), QStringLiteral("Commercial"), QStringLiteral("All")};
}

// Statement switches on the positions: 0 and 1 each add a condition on the item type, and 2 adds
// none.
QStringList productItems()
{
    return {QStringLiteral("Roll Numbers Only"), QStringLiteral("Inventory Only"), QStringLiteral("All Products")};
}

// Lists the defaults a report offers, with the same object names, items and starting indexes as
// the controls the dialog's constructor makes for that kind. A choice added to one belongs in the
// other.
void defaults(TDefaultList &defaults, TVendorKind kind)
{
    // The list is emptied first, so filling it a second time does not double the entries.
    defaults.Clear();
    using enum TOEStandard;
    AddOEStandard(defaults, {osDate, osDateType, osDocType, osPosted, osOptions});
    const auto radio = [&](const char *name, const QString &caption, const QStringList &lines, int index) {
        auto &o = defaults.Add<TDefaultItemRadioGroup>(QLatin1String(name), caption);
        o.SetLines(lines);
        o.ItemIndex = index;
    };
    if (kind == TVendorKind::Details) {
        radio("rptProductOptions", QStringLiteral("Product Options"), productItems(), 0);
    } else {
        radio("rptCustomerType", customerTypeText(), customerTypeItems(), 3);
        if (kind == TVendorKind::VendorSummary)
            radio("rptDisplay", QStringLiteral("Display Options"),
                  {QStringLiteral("Units Sold"), QStringLiteral("Dollar Value")}, 1);
        AddPickDefault(defaults, QStringLiteral("rptVendors"), 155, 155,
                       QStringLiteral("SELECT V.ID, V.COMPANY FROM VEND V WHERE V.Inactive = FALSE"),
                       QStringLiteral("ID"), QStringLiteral("Company"),
                       {{QStringLiteral("V.ID"), 3015}, {QStringLiteral("V.COMPANY"), 3016}}, 1);
    }
    AddItemClassDefault(defaults);
    AddEntityDefault(defaults);
}

} // namespace uVendorSales

QString VendorShareText(db::Money value, db::Money base)
{
    // A zero base is replaced by 1, which avoids a division by zero: a vendor without sales this
    // month, in a month without sales, shows 0.00. Otherwise 250 of 1000 gives 0.25 and prints as
    // 25.00.
    const double b = base.isZero() ? 1.0 : base.toDouble();
    return MoneyText(db::Money::fromDouble(value.toDouble() / b * 100.0), QStringLiteral("0.00"));
}

TVendorSalesDialog::TVendorSalesDialog(db::ConnectionPtr connection, QWidget *owner, const QString &userName,
                                       TKind kind)
    : TSalesReportDialog(std::move(connection), owner, userName), Kind(kind)
{
    using namespace uVendorSales;
    // Indexed by the number of the kind, so the rows must stay in the order of TKind's values.
    static const char *const names[][2] = {{"frmSalesByVendorDet", "Sales By Vendor Detail"},
                                           {"frmSalesByVendorSum", "Sales By Vendor Summary"},
                                           {"frmSalesDetails", "Sale Details Report"}};
    setObjectName(QLatin1String(names[int(kind)][0]));
    setWindowTitle(QLatin1String(names[int(kind)][1]));
    AddDocumentChoices();
    // The shop's day-month-year forms, as the other sales reports show them.
    rptDateRange->DisplayFormat = QStringLiteral("dd MMMM yyyy");
    rptDateRange->SetEditFormat(QStringLiteral("dd/MM/yyyy"));
    // Each kind creates only the choices it uses. Statement tests the pointers of the product,
    // customer type and vendor choices to see which exist, so those not made here must be null.
    if (kind == TKind::Details) {
        rptProductOptions = addRadio(*this, QStringLiteral("rptProductOptions"), QStringLiteral("Product Options"),
                                     QStringLiteral("Product Options"), productItems(), 0);
    } else {
        if (kind == TKind::VendorSummary)
            rptDisplay = addRadio(*this, QStringLiteral("rptDisplay"), QStringLiteral("Display Options"),
                                  QStringLiteral("Displaying"),
                                  {QStringLiteral("Units Sold"), QStringLiteral("Dollar Value")}, 1);
        rptCustomerType = addRadio(*this, QStringLiteral("rptCustomerType"), customerTypeText(), customerTypeText(),
                                   customerTypeItems(), 3);
    }
    AddEntity();
    rptItemClass = AddItemClassList();
    if (kind == TKind::VendorSummary)
        rptItemClass->SetAllCaption(LoadZarnResString(140));
    if (kind != TKind::Details) {
        const bool summary = kind == TKind::VendorSummary;
        // Only active vendors can be picked.
        rptVendors = AddVendorList(summary ? 155 : 29, QStringLiteral("WHERE V.INACTIVE = FALSE"));
        if (!summary)
            rptVendors->PickCaption = LoadZarnResString(29);
    }
    // Created without text and with the dialog as its parent, which deletes it. The writers put
    // the current Statement into it when a report is made.
    qryAnalysis_ = new db::Query(Connection, QString(), this);
    qryAnalysis_->setObjectName(QStringLiteral("qryAnalysis_"));
    // Comes after the last control has been added, so the layout takes in all of them.
    FinishLayout();
    SetOK();
}

// Builds the query anew from the current choices at each call. The text grows in a fixed order:
// SELECT and FROM by kind, then the conditions, then grouping and sorting. A condition added after
// the last switch would land behind ORDER BY.
TReportSql TVendorSalesDialog::Statement() const
{
    using namespace uVendorSales;
    const QString date = dateColumn(*this);
    // Lines are joined to their document by number and type together, so a document of another
    // type with the same number does not bring in its lines. The inner join to ITEM leaves out
    // lines whose item has no row there.
    const QString lines = QStringLiteral("(OE O INNER JOIN OEDET D ON (O.NUMBER = D.NUMBER AND O.TYPE = D.TYPE)) "
                                         "INNER JOIN ITEM I ON D.ITEM = I.ITEM");
    // An outer join, as are those to VEND and ITEMCLASS below: a missing description leaves the
    // field empty instead of dropping the line from the totals.
    const QString entity = QStringLiteral(" LEFT OUTER JOIN ENTITY E ON E.ENTITY = O.ENTITY");
    // Left empty until the kind is known. Each of the three kinds fills it, which the dereference
    // after the switch relies on. Their WHERE 0=0 is always true and lets every later condition
    // start with AND.
    std::optional<TReportSql> sql;
    switch (Kind) {
    case TKind::VendorDetail:
        // A document whose job has no row is not listed.
        sql.emplace(QStringList{
            QStringLiteral("SELECT I.VENDOR, I.CLASS, O.ID, O.SHIPTO2, O.SHIPTO3, D.NUMBER, C.COMPANY, J.[DESC] JOBDESC, "
                           "SUM(D.QTYSHIP) QTYSHIP, SUM(D.EXTEND) EXTEND, O.ENTITY, %1 OEDATE, O.REQDDATE, "
                           "V.COMPANY VENDORDESC, IC.CLASSDESC, E.[DESC] ENTITYDESC")
                .arg(date),
            QStringLiteral("FROM ((((%1) INNER JOIN CUST C ON O.ID = C.ID) INNER JOIN JOBS J ON O.JOBNO = J.JOBNO) "
                           "LEFT OUTER JOIN VEND V ON V.ID = I.VENDOR) LEFT OUTER JOIN ITEMCLASS IC ON IC.CLASS = I.CLASS%2")
                .arg(lines, entity),
            QStringLiteral("WHERE 0=0")});
        break;
    case TKind::VendorSummary:
        // Kit lines count here too.
        sql.emplace(QStringList{
            QStringLiteral("SELECT I.VENDOR, I.CLASS, D.QTYSHIP, D.QTYORDER, D.EXTEND, %1 OEDATE, O.ENTITY, "
                           "V.COMPANY, E.[DESC] ENTITYDESC")
                .arg(date),
            QStringLiteral("FROM (((%1) INNER JOIN CUST C ON O.ID = C.ID) LEFT OUTER JOIN VEND V ON V.ID = I.VENDOR)%2")
                .arg(lines, entity),
            QStringLiteral("WHERE 0=0")});
        break;
    case TKind::Details:
        // Invoices and credit notes show what shipped, the others what was ordered.
        sql.emplace(QStringList{
            QStringLiteral("SELECT D.ITEM OEITEM, D.NUMBER, D.[DESC] LINEDESC, %1 QTY, D.EXTEND, %2 OEDATE, O.ID, "
                           "I.CLASS, O.ENTITY, C.COMPANY, IC.CLASSDESC, E.[DESC] ENTITYDESC")
                .arg(rptDocType->ItemIndex() == 0 ? QStringLiteral("D.QTYSHIP") : QStringLiteral("D.QTYORDER"), date),
            QStringLiteral("FROM (((%1) LEFT OUTER JOIN CUST C ON O.ID = C.ID) LEFT OUTER JOIN ITEMCLASS IC ON "
                           "IC.CLASS = I.CLASS)%2")
                .arg(lines, entity),
            QStringLiteral("WHERE 0=0")});
        break;
    }
    AndHeaderChoices(*sql, date, rptItemClass, QStringLiteral("I.CLASS"));
    if (Kind != TKind::VendorSummary)
        sql->And(QStringLiteral("I.TYPE <> ") + ITToString(6));
    // No condition is added when all vendors are checked or when the list has no entries, so an
    // empty list reports every vendor and does not produce an empty IN.
    if (rptVendors && !rptVendors->GetAllChecked() && rptVendors->GetCount() > 0) {
        QStringList keys;
        for (int i = 0; i < rptVendors->GetCount(); ++i)
            keys << rptVendors->GetKeyValue(i);
        sql->AndIn(QStringLiteral("I.VENDOR"), keys);
    }
    if (rptCustomerType)
        if (const QStringList types = customerTypes(rptCustomerType->ItemIndex()); !types.isEmpty())
            sql->AndIn(QStringLiteral("C.CUSTTYPE"), types);
    if (rptProductOptions) {
        // The first product option stands for two item types, 1 and 8, passed as one set so that
        // they end up in a single IN condition.
        TItemTypes rolls;
        rolls.insert(TItemType(1));
        rolls.insert(TItemType(8));
        switch (rptProductOptions->ItemIndex()) {
        case 0:
            sql->And(QStringLiteral("I.TYPE IN (%1)").arg(ITsToString(rolls)));
            break;
        case 1:
            sql->And(QStringLiteral("I.TYPE IN (%1)").arg(ITsToString(ITInv)));
            break;
        default:
            break;
        }
    }
    switch (Kind) {
    case TKind::VendorDetail: {
        // Every selected column that is not summed must be in GROUP BY, and the SELECT has both
        // the chosen date and O.REQDDATE. For the third date type they are the same column, so it
        // is added only when it differs: O.LAYDATE gives "O.LAYDATE, O.REQDDATE", and O.REQDDATE
        // appears once.
        QString group = QStringLiteral("GROUP BY I.VENDOR, I.CLASS, O.ID, O.SHIPTO2, O.SHIPTO3, %1, ").arg(date);
        if (date != QLatin1String("O.REQDDATE"))
            group += QStringLiteral("O.REQDDATE, ");
        sql->Add(group + QStringLiteral("D.NUMBER, C.COMPANY, J.[DESC], O.ENTITY, V.COMPANY, IC.CLASSDESC, E.[DESC]"));
        // The documents of a class by number, so a run reads the same twice.
        sql->Add(QStringLiteral("ORDER BY O.ENTITY, I.VENDOR, I.CLASS, D.NUMBER, O.ID"));
        break;
    }
    case TKind::VendorSummary:
        // The writer starts a new line whenever the vendor changes, so a vendor's rows must be
        // adjacent. Without multi the entity is ignored there, and sorting by it would split a
        // vendor into several lines.
        sql->Add(MultiAcct ? QStringLiteral("ORDER BY O.ENTITY, I.VENDOR") : QStringLiteral("ORDER BY I.VENDOR"));
        break;
    case TKind::Details:
        // Entity and class lead because the writer breaks on them. Within a class the lines run by
        // the chosen date, and the remaining columns settle the order of lines with equal dates.
        sql->Add(QStringLiteral("ORDER BY O.ENTITY, I.CLASS, %1, D.ITEM, O.ID, D.NUMBER").arg(date));
        break;
    }
    return *sql;
}

// Must agree with the kinds in the constructor, since each writer reads the controls and query
// columns of its own kind. Details leaves the switch and is returned at the end, so the function
// returns a writer on every path.
std::unique_ptr<TKvoReport_Package> TVendorSalesDialog::GetReportClass()
{
    switch (Kind) {
    case TKind::VendorDetail:
        return std::make_unique<uVendorSales::TDetailRpt>();
    case TKind::VendorSummary:
        return std::make_unique<uVendorSales::TSummaryRpt>();
    case TKind::Details:
        break;
    }
    return std::make_unique<uVendorSales::TDetailsRpt>();
}

// Defines the constructor and GetReportDefaults of one form from a single kind, so the controls a
// form shows and the defaults it offers cannot come from different kinds.
#define ZARN_VENDOR_SALES_UNIT(Form, Kind)                                                                             \
    Form::Form(db::ConnectionPtr connection, QWidget *owner, const QString &userName)                                  \
        : TVendorSalesDialog(std::move(connection), owner, userName, TKind::Kind)                                      \
    {                                                                                                                  \
    }                                                                                                                  \
    void Form::GetReportDefaults(TDefaultList &defaults) { uVendorSales::defaults(defaults, TKind::Kind); }

ZARN_VENDOR_SALES_UNIT(TfrmSalesByVendorDet, VendorDetail)
ZARN_VENDOR_SALES_UNIT(TfrmSalesByVendorSum, VendorSummary)
ZARN_VENDOR_SALES_UNIT(TfrmSalesDetails, Details)
#undef ZARN_VENDOR_SALES_UNIT

} // namespace zarn::reports

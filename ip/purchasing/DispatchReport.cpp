/*
 * Reports purchase orders by dispatch date and vendor, with optional costs and totals.
 * RunDispatchReport shows the dialog, whose Choice() packs the settings into a TDispatchChoice;
 * TDispatchReport turns that into SQL with SelectSql and prints the result in MakeReport. The
 * totals depend on the sort order of SelectSql, since a new group is recognised by comparing
 * neighbouring rows. Exact dates are edited in a temporary table row owned by the dialog, so edits
 * must be committed before Choice() reads them, which Accept() does.
 */
#include "zarn/ip/DispatchReport.h"

#include "zarn/base/KvoUtil.h"
#include "zarn/base/StrUtil.h"
#include "zarn/base/ModuleStart.h"
#include "zarn/base/TblSys.h"
#include "zarn/common/Messages.h"
#include "zarn/common/ZarnException.h"
#include "zarn/base/ShellRoutines.h"
#include "zarn/db/Query.h"
#include "zarn/ui/Prompt.h"

#include "zarn/base/SmallDialogs.h"
#include "zarn/db/Schema.h"
#include "zarn/db/Table.h"
#include "zarn/reportcontrols/KvoRptAllPickADS.h"
#include "zarn/reportcontrols/KvoRptChoice.h"
#include "zarn/reportcontrols/KvoRptDate.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include <map>

namespace zarn::ip {

namespace {

QString dr(const char *s)
{
    return QString::fromLatin1(s);
}

// Places the totals beneath the Total Cost column. The thirteen columns before it are 172
// characters wide together, and with one character for each of the 12 gaps between them that makes
// 184; the amount is 12 wide like the column itself.
constexpr int kLabelWidth = 184, kAmountWidth = 12;


} // namespace

TDispatchReport::TDispatchReport(TDispatchChoice choice) : choice_(std::move(choice))
{
    Title = dr("Dispatch Report.");
    ShowOptions = false;
    SetOrientation(TKvoReportOrientation::roLandscape);
    using enum TAlignment;
    const std::tuple<const char *, int, TAlignment> cols[] = {
        {"P.O. #", 10, taRightJustify},   {"S", 1, taCenter},              {"Raised", 10, taCenter},
        {"Date Reqd", 10, taCenter},      {"Dispatch Method", 25, taLeftJustify}, {"Cust #", 6, taRightJustify},
        {"Customer", 25, taLeftJustify},  {"Item #", 15, taRightJustify},  {"Description", 25, taLeftJustify},
        {"Colour", 15, taLeftJustify},    {"Quantity", 12, taRightJustify}, {"Units", 6, taLeftJustify},
        {"Unit Cost", 12, taRightJustify}, {"Total Cost", 12, taRightJustify}};
    // The two cost columns have to stay last in the table, because hiding costs simply stops after
    // the first twelve. The rows built in MakeReport follow the same order and count.
    const int count = choice_.showCosts ? 14 : 12;
    for (int i = 0; i < count; ++i) {
        titles_ << QLatin1String(std::get<0>(cols[i]));
        widths_ << quint8(std::get<1>(cols[i]));
        aligns_ << std::get<2>(cols[i]);
    }
    ReportWidth = CalcWidth(widths_);
}

// Builds the order query and refills params with the values to bind, so the caller must bind what
// comes back along with the text. Values go in as parameters; only fixed column names and
// parameter names are put into the SQL itself.
QString TDispatchReport::SelectSql(const TDispatchChoice &c, QMap<QString, QVariant> &params)
{
    params.clear();
    QStringList s{dr("SELECT I.ID, I.Number, I.CustID, I.[Date], I.Posted, I.Closed, I.POReceipt, I.Canceled, I.APDocket, "
                     "I.RequiredDate, I.Type, I.DispatchDate, I.ExactDispatchDate, I.DispatchMethod, V.Company VCompany, "
                     "M.Description DispatchMethodDesc"),
                  dr("FROM IP I LEFT OUTER JOIN Vend V ON V.ID = I.ID LEFT OUTER JOIN IPDispatchMethods M ON M.ID = I.DispatchMethod"),
                  dr("WHERE NOT (I.DispatchDate IS NULL)")};
    // A NULL flag counts as approximate. Comparing with FALSE alone would drop those orders from
    // both kinds of report.
    s << (c.approximate ? dr("AND ((I.ExactDispatchDate = FALSE) OR (I.ExactDispatchDate IS NULL))") : dr("AND I.ExactDispatchDate = TRUE"));
    // Approximate months run from the first day of the start month through the end month.
    const QDate start = c.approximate ? QDate(c.start.year(), c.start.month(), 1) : c.start;
    // Going a month forward and a day back finds the month's last day whatever its length:
    // February 2024 becomes 1 March, then 29 February.
    const QDate end = c.approximate ? QDate(c.end.year(), c.end.month(), 1).addMonths(1).addDays(-1) : c.end;
    s << dr("AND I.DispatchDate BETWEEN :START AND :END");
    params.insert(dr("START"), start);
    params.insert(dr("END"), end);
    // IS NOT TRUE also accepts NULL, so a flag that was never filled in counts as not set.
    const char *const yes = "= TRUE", *const no = "IS NOT TRUE";
    const auto flag = [&](const char *column, bool set) { s << dr("AND I.%1 %2").arg(QLatin1String(column), QLatin1String(set ? yes : no)); };
    // The default adds no condition, so a report on all statuses includes cancelled orders. The
    // other cases except dsCancelled shut them out.
    switch (c.status) {
    case dsUnposted: flag("Posted", false); flag("Canceled", false); break;
    case dsPosted: flag("Posted", true); flag("POReceipt", false); flag("Canceled", false); break;
    case dsReceipted:
        flag("Posted", true); flag("POReceipt", true); flag("Closed", true); flag("Canceled", false); flag("APDocket", false);
        break;
    case dsBackOrder: flag("Posted", true); flag("POReceipt", true); flag("Closed", false); flag("Canceled", false); break;
    case dsClosed: flag("Posted", true); flag("APDocket", true); flag("Canceled", false); break;
    case dsCancelled: flag("Canceled", true); break;
    default: break;
    }
    // An empty list means no filter, which also keeps orders without a dispatch method. Once
    // methods are given, IN drops those orders. Two methods 3 and 7 give IN (:M0, :M1), with M0
    // bound to 3 and M1 to 7.
    if (!c.methods.isEmpty()) {
        QStringList names;
        for (int i = 0; i < c.methods.size(); ++i) {
            names << dr(":M%1").arg(i);
            params.insert(dr("M%1").arg(i), c.methods.at(i));
        }
        s << dr("AND I.DispatchMethod IN (%1)").arg(names.join(dr(", ")));
    }
    // MakeReport needs this order: dates must be contiguous, and vendors contiguous within a date,
    // or a group would be headed and totalled more than once.
    s << dr("ORDER BY I.DispatchDate, I.ID, I.Number");
    return s.join(QLatin1Char('\n'));
}

// The order of the tests decides the letter, with cancelled overriding everything else. A posted,
// received and closed order is R without an AP docket and C with one; if it is received but not
// closed it is B, whatever the docket flag says.
QString TDispatchReport::StatusLetter(bool posted, bool received, bool closed, bool apDocket, bool cancelled)
{
    if (cancelled)
        return dr("X");
    if (!posted)
        return dr("U");
    if (!received)
        return dr("P");
    if (closed)
        return apDocket ? dr("C") : dr("R");
    return dr("B");
}

// The titles are centred whatever the alignment of the data below them. AddSeparators takes one
// character for each column, hence a string as long as widths_.
void TDispatchReport::Header()
{
    TKvoReport::Header();
    TAligns centred;
    for (int i = 0; i < widths_.size(); ++i)
        centred << TAlignment::taCenter;
    AddColsFixedWidths(widths_, centred, titles_);
    AddSeparators(widths_, QString(widths_.size(), QLatin1Char('=')));
}

// Prints order by order and closes the vendor and date groups as their values change. Returns true
// even when no order matches; failures leave as exceptions.
bool TDispatchReport::MakeReport()
{
    TdmSys *sys = dmSys();
    if (!sys)
        throw EZarnException(6017);
    db::Connection &con = *sys->MainCon();
    const QString qtyFmt = sys->GetQtyDisplayFormat(), priceFmt = sys->GetPriceDisplayFormat();
    const auto money = [&](double v) { return db::formatValue(db::FieldType::Double, v, priceFmt); };
    try {
        QMap<QString, QVariant> params;
        // SelectSql fills params while the query is being constructed, so binding can only follow
        // this line.
        db::Query orders(con.shared_from_this(), SelectSql(choice_, params));
        for (auto it = params.cbegin(); it != params.cend(); ++it)
            orders.setParam(it.key(), it.value());
        orders.open();
        // The lines of the selected orders, their items and customers, in one statement each.
        db::Query lines(con.shared_from_this());
        // The only filter is that a dispatch date is set, so lines of orders outside the choice
        // are loaded too; they stay in byOrder without being looked up. The outer joins keep lines
        // that have no Item or OE row, and zrecno fixes the sequence of lines within an order.
        lines.setSql(QStringList{
            dr("SELECT D.Number, D.Item, D.QtyRec, D.Qty, D.Cost, D.[Desc], D.PONumber, D.POType, D.UOfM, T.RealNo, "
               "O.ID OECust, D.zrecno"),
            dr("FROM IPDet D INNER JOIN IP I ON I.Number = D.Number LEFT OUTER JOIN Item T ON T.Item = D.Item"),
            dr("LEFT OUTER JOIN OE O ON O.Number = D.PONumber AND O.Type = D.POType"),
            dr("WHERE NOT (I.DispatchDate IS NULL)"), dr("ORDER BY D.Number, D.zrecno")});
        lines.open();
        std::map<QString, QList<QVariantMap>> byOrder;
        for (lines.first(); !lines.eof(); lines.next()) {
            QVariantMap l;
            for (const char *f : {"Item", "Desc", "UOfM", "RealNo", "OECust"})
                l.insert(QLatin1String(f), lines[QLatin1String(f)].value());
            // Money columns read as numbers; a missing received quantity stays missing.
            for (const char *f : {"QtyRec", "Qty", "Cost"})
                l.insert(QLatin1String(f), lines[QLatin1String(f)].isNull() ? QVariant() : QVariant(lines[QLatin1String(f)].asFloat()));
            // The key is the number exactly as read, without trimming, and the lookup in the print
            // loop uses the same form.
            byOrder[lines[dr("Number")].asString()] << l;
        }
        std::map<QString, QString> customers;
        db::Query cust(con.shared_from_this(), dr("SELECT ID, Company, Title, FirstName, BusRes FROM Cust"));
        cust.open();
        for (cust.first(); !cust.eof(); cust.next())
            customers[cust[dr("ID")].asString()] = CustomerReportName(cust[dr("Company")].asString(), cust[dr("Title")].asString(),
                                                           cust[dr("FirstName")].asString(), cust[dr("BusRes")].asBoolean());

        const TWidths totalW{kLabelWidth, kAmountWidth};
        const TAligns totalA{TAlignment::taLeftJustify, TAlignment::taRightJustify};
        // Leaves every column blank but the last. It is called only when costs are shown, so the
        // last column is Total Cost.
        const auto ruleUnderAmount = [&](QChar c) {
            QString rule(widths_.size(), QLatin1Char(' '));
            rule[widths_.size() - 1] = c;
            AddSeparators(widths_, rule);
        };
        // An approximate date stands for a whole month, so just the month and year are printed,
        // such as March 2024. The C locale keeps the month name English on any system.
        const auto dateText = [](const QDate &d, bool exact) {
            return exact ? d.toString(db::shortDateFormat()) : QLocale::c().toString(d, dr("MMMM yyyy"));
        };
        const bool costs = choice_.showCosts;
        // Three running totals: a vendor's total is added to the date and the grand total when the
        // vendor group closes, then starts again at zero.
        double vendorTotal = 0, dateTotal = 0, grand = 0;
        orders.first();
        // Without orders nothing is added, neither headings nor totals.
        if (orders.eof())
            return true;
        // These variables describe the group being printed. They are needed because the totals are
        // written after the cursor has moved to the next order, when the row no longer holds the
        // old names.
        QDate date = orders[dr("DispatchDate")].asDate();
        QString dateStr = dateText(date, orders[dr("ExactDispatchDate")].asBoolean());
        QString vendor = orders[dr("ID")].asString(), vendorName = orders[dr("VCompany")].asString();
        AddLine(dr("Dispatch : ") + dateStr);
        AddLine(QString());
        AddLine(dr("Vendor : ") + vendor.trimmed() + dr(" - ") + vendorName);
        AddLine(QString());
        while (!orders.eof()) {
            const QString number = orders[dr("Number")].asString();
            const QString type = orders[dr("Type")].asString().trimmed().toUpper();
            // The five cells that belong to the order itself. They are printed beside its first
            // line only.
            QStringList head{number.trimmed(),
                             StatusLetter(orders[dr("Posted")].asBoolean(), orders[dr("POReceipt")].asBoolean(),
                                          orders[dr("Closed")].asBoolean(), orders[dr("APDocket")].asBoolean(),
                                          orders[dr("Canceled")].asBoolean()),
                             orders[dr("Date")].asDate().toString(db::shortDateFormat()),
                             orders[dr("RequiredDate")].asDate().toString(db::shortDateFormat()),
                             orders[dr("DispatchMethodDesc")].asString()};
            const QList<QVariantMap> own = byOrder.count(number) ? byOrder[number] : QList<QVariantMap>{};
            // An order without lines still appears, with its five order cells alone, and adds
            // nothing to the totals.
            if (own.isEmpty())
                AddColsWrapped(widths_, aligns_, head);
            for (int i = 0; i < own.size(); ++i) {
                const QVariantMap &l = own.at(i);
                // The quantity is what is still outstanding: 10 ordered and 4 received gives 6,
                // while a missing received quantity leaves the full 10.
                const double qty = l.value(dr("QtyRec")).isNull() ? l.value(dr("Qty")).toDouble()
                                                                  : l.value(dr("Qty")).toDouble() - l.value(dr("QtyRec")).toDouble();
                // Rounded for each line before adding, so the totals agree with the printed
                // amounts. At a cost of 2.35, 6 units give 14.10.
                const double ext = RoundTo2DP(l.value(dr("Cost")).toDouble() * qty);
                // Type P takes the customer from the purchase order, type M from the sales
                // document linked to the line, so the customer can change from line to line. Other
                // types leave both customer cells empty.
                const QString custId = type == QLatin1String("P") ? orders[dr("CustID")].asString()
                                       : type == QLatin1String("M") ? l.value(dr("OECust")).toString()
                                                                    : QString();
                // Later lines of the same order get five blank cells, which keeps the remaining
                // values in their columns.
                QStringList row = i == 0 ? head : QStringList{QString(), QString(), QString(), QString(), QString()};
                row << custId.trimmed() << (custId.isEmpty() ? QString() : customers[custId]) << l.value(dr("Item")).toString().trimmed()
                    << l.value(dr("Desc")).toString() << l.value(dr("RealNo")).toString()
                    << db::formatValue(db::FieldType::Double, qty, qtyFmt) << l.value(dr("UOfM")).toString();
                if (costs)
                    row << money(l.value(dr("Cost")).toDouble()) << money(ext);
                AddColsWrapped(widths_, aligns_, row);
                // Added up even when costs are hidden; in that case the totals are just not
                // printed.
                vendorTotal += ext;
            }
            // From here on the row is the next order, while date, vendor and the totals still
            // belong to the one just printed.
            orders.next();
            const bool more = !orders.eof();
            // False at the end of the data as well, so the last date gets its total without
            // separate code.
            const bool sameDate = more && orders[dr("DispatchDate")].asDate() == date;
            if (more && sameDate && orders[dr("ID")].asString() == vendor)
                continue;
            // Reached when the vendor or the date changes or the data ends. Vendors with 100 and
            // 50 on one date print those two totals, then 150 for the date, so the vendor amount
            // must be added before the date total is written.
            dateTotal += vendorTotal;
            grand += vendorTotal;
            if (costs) {
                ruleUnderAmount(QLatin1Char('-'));
                AddColsFixedWidths(totalW, totalA, {dr("Total For Vendor : ") + vendor.trimmed() + dr(" - ") + vendorName, money(vendorTotal)});
                AddLine(QString());
            }
            vendorTotal = 0;
            if (!sameDate) {
                if (costs) {
                    ruleUnderAmount(QLatin1Char('-'));
                    AddColsFixedWidths(totalW, totalA, {dr("Total For Dispatch : ") + dateStr, money(dateTotal)});
                    AddLine(QString());
                }
                dateTotal = 0;
            }
            // The grand total and the key to the status letters are printed only in a report with
            // costs.
            if (!more) {
                if (costs) {
                    AddLine(QString());
                    ruleUnderAmount(QLatin1Char('='));
                    AddColsFixedWidths(totalW, totalA, {dr("Grand Total"), money(grand)});
                    AddLine(QString());
                    AddLine(QString());
                    AddLine(LoadZarnResString(5063));
                    AddSeparators({15}, dr("="));
                    const std::pair<const char *, int> legend[] = {{"B : ", 5057}, {"C : ", 5058}, {"P : ", 5059},
                                                                  {"R : ", 5060}, {"U : ", 5061}, {"X : ", 5062}};
                    for (const auto &[letter, text] : legend)
                        AddLine(QLatin1String(letter) + LoadZarnResString(text));
                }
                break;
            }
            if (!sameDate) {
                // With one date per page, FillOut takes the place of the blank line between dates.
                if (choice_.datePerPage)
                    FillOut();
                else
                    AddLine(QString());
                date = orders[dr("DispatchDate")].asDate();
                dateStr = dateText(date, orders[dr("ExactDispatchDate")].asBoolean());
                AddLine(dr("Dispatch : ") + dateStr);
                // Forgetting the vendor forces a new vendor heading below, even when the new date
                // starts with the vendor that ended the previous one.
                vendor.clear();
            }
            if (orders[dr("ID")].asString() != vendor) {
                vendor = orders[dr("ID")].asString();
                vendorName = orders[dr("VCompany")].asString();
                AddLine(dr("Vendor : ") + vendor.trimmed() + dr(" - ") + vendorName);
                AddLine(QString());
            }
            AddLine(QString());
        }
    } catch (const EZarnException &) {
        // These already carry their own message number, so they pass unchanged; other exceptions
        // are wrapped in message 6005 with the original as cause.
        throw;
    } catch (const std::exception &e) {
        throw EZarnException(6005, {}, {QString::fromUtf8(e.what())}, std::current_exception());
    }
    return true;
}

// Builds the controls, then connects them, and calls SetOK() last so that the OK button matches
// the starting state. Throws message 6017 when there is no TdmSys to take a connection from.
TfrmDispatchReport::TfrmDispatchReport(QWidget *parent) : QDialog(parent)
{
    using namespace reportcontrols;
    setObjectName(dr("frmDispatchReport"));
    setWindowTitle(dr("Dispatch Report"));
    TdmSys *sys = dmSys();
    if (!sys)
        throw EZarnException(6017);
    const db::ConnectionPtr con = sys->MainCon();

    // The parameter row: a temporary table of the connection under a name
    // of its own, declared so that its columns read as dates on every backend.
    tableName_ = sys->NextTempTableName();
    tblUser_ = OpenDateRangeRow(con, tableName_, dr("Start"), dr("End"));
    const QDate today = QDate::currentDate();

    auto *root = new QHBoxLayout(this);
    auto *left = new QVBoxLayout;
    rptDateType = new TKvoRptRadioGroup(this);
    rptDateType->setObjectName(dr("rptDateType"));
    rptDateType->DisplayLabel = dr("Date Type");
    rptDateType->setTitle(dr("Date Type"));
    rptDateType->SetItems({dr("Exact"), dr("Approximate ")});
    rptDateType->SetItemIndex(0);
    left->addWidget(rptDateType);

    rptDates = new TKvoRptDateRng(this);
    rptDates->setObjectName(dr("rptDates"));
    rptDates->DisplayLabel = dr("Date Range");
    rptDates->setTitle(dr("Date Range"));
    rptDates->SetDS(tblUser_.get());
    rptDates->SetStartFld(dr("Start"));
    rptDates->SetEndFld(dr("End"));
    rptDates->DisplayFormat = dr("dddd, d MMMM yyyy");
    rptDates->SetEditFormat(dr("d/MM/yyyy"));
    left->addWidget(rptDates);

    gbApproximate = new QGroupBox(dr("Approximate Date Range"), this);
    gbApproximate->setObjectName(dr("gbApproximate"));
    auto *approx = new QFormLayout(gbApproximate);
    QStringList months;
    // Twelve texts in month order. The list index plus one is the month number, which MonthStart()
    // and the preselected current month depend on.
    for (int t = 5192; t <= 5203; ++t)
        months << LoadZarnResString(t);
    // The month and year arguments are references to the member pointers, so one call creates a
    // row and fills in both members.
    const auto monthRow = [&](const char *label, const char *monthName, const char *yearName, QComboBox *&month,
                              QLineEdit *&year) {
        month = new QComboBox(gbApproximate);
        month->setObjectName(QLatin1String(monthName));
        month->addItems(months);
        month->setCurrentIndex(today.month() - 1);
        year = new QLineEdit(QString::number(today.year()), gbApproximate);
        year->setObjectName(QLatin1String(yearName));
        year->setMaxLength(6);
        // Digits, a point (refused on leaving when it makes no whole number).
        year->setValidator(new QRegularExpressionValidator(QRegularExpression(dr("[0-9.]*")), year));
        year->installEventFilter(this);
        auto *row = new QHBoxLayout;
        row->addWidget(month);
        row->addWidget(year);
        approx->addRow(QLatin1String(label), row);
        connect(month, &QComboBox::currentIndexChanged, this, [this] { SetOK(); });
        connect(year, &QLineEdit::textChanged, this, [this] { SetOK(); });
    };
    monthRow("Start :", "cmbMonthStart", "edYearStart", cmbMonthStart, edYearStart);
    monthRow("End :", "cmbMonthEnd", "edYearEnd", cmbMonthEnd, edYearEnd);
    // Matches the starting choice of exact dates; rptDateTypeClick() swaps the two groups later.
    gbApproximate->setVisible(false);
    left->addWidget(gbApproximate);

    rptStatues = new TKvoRptRadioGroup(this);
    rptStatues->setObjectName(dr("rptStatues"));
    rptStatues->DisplayLabel = dr("Status");
    rptStatues->setTitle(dr("Status"));
    rptStatues->SetColumns(2);
    // Choice() passes the selected index on as the status, so the order of these items must agree
    // with the ds constants used in SelectSql.
    rptStatues->SetItems({dr("All"), dr("Unposted"), dr("Posted"), dr("Receipted"), dr("On Back Order"), dr("Closed"), dr("Cancelled")});
    rptStatues->SetItemIndex(0);
    left->addWidget(rptStatues);

    auto *options = new QGroupBox(LoadZarnResString(5021), this);
    options->setObjectName(dr("rptOptions"));
    auto *optionsLayout = new QVBoxLayout(options);
    ckbDatePerPage = new QCheckBox(dr("One Date Per Page"), options);
    ckbDatePerPage->setObjectName(dr("ckbDatePerPage"));
    optionsLayout->addWidget(ckbDatePerPage);
    left->addWidget(options);
    left->addStretch();
    root->addLayout(left);

    rptDispatchMethod = new TKvoADSRptAllListBox(this);
    rptDispatchMethod->setObjectName(dr("rptDispatchMethod"));
    rptDispatchMethod->DisplayLabel = LoadZarnResString(525);
    rptDispatchMethod->setTitle(LoadZarnResString(526));
    rptDispatchMethod->SetSQL({dr("SELECT ID, Description "), dr("FROM IPDispatchMethods"), dr("WHERE 0=0")});
    rptDispatchMethod->SetADSConnection(con);
    rptDispatchMethod->Loaded();
    rptDispatchMethod->SetKeyField(dr("ID"));
    rptDispatchMethod->SetDescField(dr("Description"));
    for (const auto &[column, text] : {std::pair{"ID", 3119}, {"Description", 3007}}) {
        const QString caption = LoadZarnResString(text);
        rptDispatchMethod->DisplayFields.Add(QLatin1String(column), caption);
        rptDispatchMethod->FindByFields.Add(QLatin1String(column), caption);
        rptDispatchMethod->OrderByFields.Add(QLatin1String(column), caption);
    }
    rptDispatchMethod->PickCaption = LoadZarnResString(526);
    rptDispatchMethod->SetAllCaption(LoadZarnResString(526));
    rptDispatchMethod->OKButtonCaption = LoadZarnResString(2000);
    rptDispatchMethod->CancelButtonCaption = LoadZarnResString(2001);
    rptDispatchMethod->HelpButtonCaption = LoadZarnResString(2003);
    rptDispatchMethod->FindButtonCaption = LoadZarnResString(2007);
    rptDispatchMethod->FindCaption = LoadZarnResString(5033);
    rptDispatchMethod->FindByCaption = LoadZarnResString(5034);
    rptDispatchMethod->OrderByCaption = LoadZarnResString(5035);
    rptDispatchMethod->DescendingCaption = LoadZarnResString(5036);
    rptDispatchMethod->GatheringDataMsg = LoadZarnResString(5000);
    // Starts with no restriction on the method, which also lets SetOK() enable OK.
    rptDispatchMethod->SetAllChecked(true);
    // Wide enough for its "All" caption.
    rptDispatchMethod->setMinimumWidth(rptDispatchMethod->fontMetrics().horizontalAdvance(rptDispatchMethod->ckAll->text()) + 60);
    root->addWidget(rptDispatchMethod, 0, Qt::AlignTop);

    auto *buttons = new QVBoxLayout;
    const auto button = [this](int text, const char *name) {
        auto *b = new QPushButton(LoadZarnResString(text), this);
        b->setObjectName(QLatin1String(name));
        return b;
    };
    bbnPick = button(2002, "bbnPick");
    // It must not take the focus from the edit or list it picks for.
    bbnPick->setFocusPolicy(Qt::NoFocus);
    bbnPick->setEnabled(false);
    bbnOK = button(2000, "bbnOK");
    bbnOK->setDefault(true);
    bbnCancel = button(2001, "bbnCancel");
    bbnHelp = button(2003, "bbnHelp");
    bbnHelp->setEnabled(false); // no help pages are shipped
    for (QPushButton *b : {bbnPick, bbnOK, bbnCancel, bbnHelp})
        buttons->addWidget(b);
    buttons->addStretch();
    root->addLayout(buttons);

    // Both buttons report a change, so one switch can run the handler twice. It reads the current
    // state instead of the signal, which makes the repetition harmless.
    for (int i = 0; i < 2; ++i)
        if (QAbstractButton *b = rptDateType->Button(i))
            connect(b, &QAbstractButton::toggled, this, [this] { rptDateTypeClick(); });
    // The calendar writes to the Start or End field of the temporary row, the same row the date
    // control is bound to.
    rptDates->OnPick = [this](TKvoRptDateRng *, TActiveDate which) {
        ui::runGuarded([&] { PickCalendar((*tblUser_)[which == TActiveDate::adStart ? dr("Start") : dr("End")]); });
    };
    const auto enablePick = [this](QObject *) { bbnPick->setEnabled(true); };
    const auto disablePick = [this](QObject *) { bbnPick->setEnabled(false); };
    // The pick button is usable only while a date edit or the method list reports that it is
    // active, since bbnPickClick() has to know which of them to fill.
    rptDates->OnStartEnter = rptDates->OnEndEnter = enablePick;
    rptDates->OnStartExit = rptDates->OnEndExit = disablePick;
    rptDates->OnStartDblClick = [this](QObject *) { rptDates->OnPick(rptDates, TActiveDate::adStart); };
    rptDates->OnEndDblClick = [this](QObject *) { rptDates->OnPick(rptDates, TActiveDate::adEnd); };
    rptDispatchMethod->OnEnablePick = enablePick;
    rptDispatchMethod->OnDisablePick = disablePick;
    rptDispatchMethod->OnChange = [this](QObject *) { SetOK(); };
    connect(bbnPick, &QPushButton::clicked, this, [this] { bbnPickClick(); });
    connect(bbnOK, &QPushButton::clicked, this, [this] { Accept(); });
    connect(bbnCancel, &QPushButton::clicked, this, &QDialog::reject);
    SetOK();
    adjustSize();
    CenterFormOnScreen(this);
}

// The order matters: the date control lets go of the table, the connection is kept in a local, the
// table object is destroyed, and only then is the temporary table dropped. Exceptions end here
// because one leaving a destructor would terminate the program.
TfrmDispatchReport::~TfrmDispatchReport()
{
    try {
        rptDates->SetDS(nullptr);
        const db::ConnectionPtr con = tblUser_->connectionPtr();
        tblUser_.reset();
        con->execute(dr("DROP TABLE %1").arg(tableName_));
    } catch (const std::exception &) {
        // The table goes with its connection anyway.
    }
}

bool TfrmDispatchReport::Approximate() const { return rptDateType->ItemIndex() == 1; }

void TfrmDispatchReport::rptDateTypeClick()
{
    const bool approximate = Approximate();
    rptDates->setVisible(!approximate);
    gbApproximate->setVisible(approximate);
    SetOK();
}

// Needs at least one dispatch method or the All box, and for approximate dates two months and two
// non-blank years. Whether a year is a whole number is left to YearExit(), and exact dates are
// tested in Accept().
void TfrmDispatchReport::SetOK()
{
    bool ok = rptDispatchMethod->GetAllChecked() || rptDispatchMethod->GetCount() > 0;
    if (Approximate())
        ok = ok && cmbMonthStart->currentIndex() >= 0 && cmbMonthEnd->currentIndex() >= 0
             && !edYearStart->text().trimmed().isEmpty() && !edYearEnd->text().trimmed().isEmpty();
    bbnOK->setEnabled(ok);
}

// Checks a year when the focus leaves it, then passes the event on so the edit still handles it
// normally.
bool TfrmDispatchReport::eventFilter(QObject *watched, QEvent *event)
{
    if ((watched == edYearStart || watched == edYearEnd) && event->type() == QEvent::FocusOut && !checkingYear_)
        YearExit(static_cast<QLineEdit *>(watched));
    return QDialog::eventFilter(watched, event);
}

// Returns false after showing message 6097 when the text is not a whole number: 2024 passes,
// 2024.5 does not. Blank text passes here because SetOK() already keeps OK disabled for it.
bool TfrmDispatchReport::YearExit(QLineEdit *edit)
{
    const QString text = edit->text().trimmed();
    bool whole = true;
    if (!text.isEmpty())
        text.toInt(&whole);
    if (whole)
        return true;
    ui::showMessage(ui::MessageKind::Error, 6097, LoadZarnResString(6097));
    // Moving the focus back can take it from the other year edit, whose own FocusOut would start a
    // second check and message. The flag holds that off until the focus has settled.
    checkingYear_ = true;
    edit->setFocus();
    edit->selectAll();
    checkingYear_ = false;
    return false;
}

// The date edits come first, then the method list; with neither active nothing happens. The date
// branch needs no guard of its own because the OnPick handler already runs guarded.
void TfrmDispatchReport::bbnPickClick()
{
    if (rptDates->EditActive())
        rptDates->CallPick();
    else if (rptDispatchMethod->GetFocused())
        ui::runGuarded([this] { rptDispatchMethod->CallPick(); });
}

void TfrmDispatchReport::SetDates(const QDate &start, const QDate &end)
{
    (*tblUser_)[dr("Start")].setAsDate(start);
    (*tblUser_)[dr("End")].setAsDate(end);
}

QDate TfrmDispatchReport::Start() const { return (*tblUser_)[dr("Start")].asDate(); }
QDate TfrmDispatchReport::End() const { return (*tblUser_)[dr("End")].asDate(); }

// Index 1 with year 2024 gives 1 February 2024. The end month is returned as its first day too,
// and SelectSql extends it to the last. A blank year reads as 0, for which QDate is invalid.
QDate TfrmDispatchReport::MonthStart(const QComboBox *month, const QLineEdit *year) const
{
    return QDate(year->text().trimmed().toInt(), month->currentIndex() + 1, 1);
}

// Takes a snapshot of the settings. Exact dates come from the temporary row and not from the
// edits, so text still being typed is missing until Accept() has committed it.
TDispatchChoice TfrmDispatchReport::Choice() const
{
    TDispatchChoice c;
    c.approximate = Approximate();
    if (c.approximate) {
        c.start = MonthStart(cmbMonthStart, edYearStart);
        c.end = MonthStart(cmbMonthEnd, edYearEnd);
    } else {
        c.start = Start();
        c.end = End();
    }
    c.status = rptStatues->ItemIndex();
    // With All checked the list stays empty, which SelectSql takes as no filter on the method.
    if (!rptDispatchMethod->GetAllChecked())
        for (int i = 0; i < rptDispatchMethod->GetCount(); ++i)
            c.methods << rptDispatchMethod->GetKeyValue(i).toInt();
    c.datePerPage = ckbDatePerPage->isChecked();
    const QString user = CurrentModuleUser().userName;
    // Costs appear only for a named user who passes CheckRights with 3. Without a user name the
    // rights are not even asked for, and the report has twelve columns.
    c.showCosts = !user.isEmpty() && CheckRights(user, 3);
    return c;
}

// Returns true once the dialog has been accepted. On a refusal the dialog stays open and the user
// has been shown why.
bool TfrmDispatchReport::Accept()
{
    const auto refuse = [](int number, const QList<int> &inserted) {
        ui::showMessage(ui::MessageKind::Error, number, LoadZarnResString(number, inserted));
        return false;
    };
    // The approximate branch stops at the first year that fails; YearExit() has already shown the
    // message and put the focus back there.
    if (Approximate()) {
        for (QLineEdit *year : {edYearStart, edYearEnd})
            if (!YearExit(year))
                return false;
    } else {
        bool read = true;
        // Both edits are written to the row before Start() and End() read it. If the start date
        // fails to commit, the end date is not tried, so one error is reported at a time.
        for (const auto which : {reportcontrols::TActiveDate::adStart, reportcontrols::TActiveDate::adEnd})
            read = read && ui::runGuarded([&] { rptDates->CommitEdit(which); });
        if (!read)
            return false;
        if (!Start().isValid())
            return refuse(6042, {32});
        if (!End().isValid())
            return refuse(6042, {33});
        // Equal dates are accepted and give a report for a single day.
        if (End() < Start())
            return refuse(6043, {4, 4});
    }
    accept();
    return true;
}

// Cancelling ends here without a report. The choice is read while the dialog still exists, and the
// report then works from that copy.
void RunDispatchReport()
{
    TfrmDispatchReport form(ui::dialogOwner());
    if (ui::prompter().runModal(form) != QDialog::Accepted)
        return;
    TDispatchReport report(form.Choice());
    report.RunReportB();
}

// Makes the report available to the shell under the name RunDispatchReport.
void InstallDispatchReport()
{
    RegisterShellRoutine(dr("RunDispatchReport"), std::function<void()>([] { RunDispatchReport(); }));
}

} // namespace zarn::ip

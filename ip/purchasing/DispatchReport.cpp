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

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <map>

namespace zarn::ip {

namespace {

QString dr(const char *s)
{
    return QString::fromLatin1(s);
}

constexpr int kLabelWidth = 184, kAmountWidth = 12;

QString custName(const QString &company, const QString &title, const QString &first, bool business)
{
    if (business)
        return company.trimmed();
    return ConcatWithSeperator(QStringList{title.trimmed(), first.trimmed(), company.trimmed()}, QStringLiteral(" "));
}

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
    const int count = choice_.showCosts ? 14 : 12;
    for (int i = 0; i < count; ++i) {
        titles_ << QLatin1String(std::get<0>(cols[i]));
        widths_ << quint8(std::get<1>(cols[i]));
        aligns_ << std::get<2>(cols[i]);
    }
    ReportWidth = CalcWidth(widths_);
}

QString TDispatchReport::SelectSql(const TDispatchChoice &c, QMap<QString, QVariant> &params)
{
    params.clear();
    QStringList s{dr("SELECT I.ID, I.Number, I.CustID, I.[Date], I.Posted, I.Closed, I.POReceipt, I.Canceled, I.APDocket, "
                     "I.RequiredDate, I.Type, I.DispatchDate, I.ExactDispatchDate, I.DispatchMethod, V.Company VCompany, "
                     "M.Description DispatchMethodDesc"),
                  dr("FROM IP I LEFT OUTER JOIN Vend V ON V.ID = I.ID LEFT OUTER JOIN IPDispatchMethods M ON M.ID = I.DispatchMethod"),
                  dr("WHERE NOT (I.DispatchDate IS NULL)")};
    s << (c.approximate ? dr("AND ((I.ExactDispatchDate = FALSE) OR (I.ExactDispatchDate IS NULL))") : dr("AND I.ExactDispatchDate = TRUE"));
    // Approximate months run from the first day of the start month through the end month.
    const QDate start = c.approximate ? QDate(c.start.year(), c.start.month(), 1) : c.start;
    const QDate end = c.approximate ? QDate(c.end.year(), c.end.month(), 1).addMonths(1).addDays(-1) : c.end;
    s << dr("AND I.DispatchDate BETWEEN :START AND :END");
    params.insert(dr("START"), start);
    params.insert(dr("END"), end);
    const char *const yes = "= TRUE", *const no = "IS NOT TRUE";
    const auto flag = [&](const char *column, bool set) { s << dr("AND I.%1 %2").arg(QLatin1String(column), QLatin1String(set ? yes : no)); };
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
    if (!c.methods.isEmpty()) {
        QStringList names;
        for (int i = 0; i < c.methods.size(); ++i) {
            names << dr(":M%1").arg(i);
            params.insert(dr("M%1").arg(i), c.methods.at(i));
        }
        s << dr("AND I.DispatchMethod IN (%1)").arg(names.join(dr(", ")));
    }
    s << dr("ORDER BY I.DispatchDate, I.ID, I.Number");
    return s.join(QLatin1Char('\n'));
}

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

void TDispatchReport::Header()
{
    TKvoReport::Header();
    TAligns centred;
    for (int i = 0; i < widths_.size(); ++i)
        centred << TAlignment::taCenter;
    AddColsFixedWidths(widths_, centred, titles_);
    AddSeparators(widths_, QString(widths_.size(), QLatin1Char('=')));
}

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
        db::Query orders(con.shared_from_this(), SelectSql(choice_, params));
        for (auto it = params.cbegin(); it != params.cend(); ++it)
            orders.setParam(it.key(), it.value());
        orders.open();
        // The lines of the selected orders, their items and customers, in one statement each.
        db::Query lines(con.shared_from_this());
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
            byOrder[lines[dr("Number")].asString()] << l;
        }
        std::map<QString, QString> customers;
        db::Query cust(con.shared_from_this(), dr("SELECT ID, Company, Title, FirstName, BusRes FROM Cust"));
        cust.open();
        for (cust.first(); !cust.eof(); cust.next())
            customers[cust[dr("ID")].asString()] = custName(cust[dr("Company")].asString(), cust[dr("Title")].asString(),
                                                           cust[dr("FirstName")].asString(), cust[dr("BusRes")].asBoolean());

        const TWidths totalW{kLabelWidth, kAmountWidth};
        const TAligns totalA{TAlignment::taLeftJustify, TAlignment::taRightJustify};
        const auto ruleUnderAmount = [&](QChar c) {
            QString rule(widths_.size(), QLatin1Char(' '));
            rule[widths_.size() - 1] = c;
            AddSeparators(widths_, rule);
        };
        const auto dateText = [](const QDate &d, bool exact) {
            return exact ? d.toString(db::shortDateFormat()) : QLocale::c().toString(d, dr("MMMM yyyy"));
        };
        const bool costs = choice_.showCosts;
        double vendorTotal = 0, dateTotal = 0, grand = 0;
        orders.first();
        if (orders.eof())
            return true;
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
            QStringList head{number.trimmed(),
                             StatusLetter(orders[dr("Posted")].asBoolean(), orders[dr("POReceipt")].asBoolean(),
                                          orders[dr("Closed")].asBoolean(), orders[dr("APDocket")].asBoolean(),
                                          orders[dr("Canceled")].asBoolean()),
                             orders[dr("Date")].asDate().toString(db::shortDateFormat()),
                             orders[dr("RequiredDate")].asDate().toString(db::shortDateFormat()),
                             orders[dr("DispatchMethodDesc")].asString()};
            const QList<QVariantMap> own = byOrder.count(number) ? byOrder[number] : QList<QVariantMap>{};
            if (own.isEmpty())
                AddColsFixedWidths(widths_, aligns_, head);
            for (int i = 0; i < own.size(); ++i) {
                const QVariantMap &l = own.at(i);
                const double qty = l.value(dr("QtyRec")).isNull() ? l.value(dr("Qty")).toDouble()
                                                                  : l.value(dr("Qty")).toDouble() - l.value(dr("QtyRec")).toDouble();
                const double ext = RoundTo2DP(l.value(dr("Cost")).toDouble() * qty);
                const QString custId = type == QLatin1String("P") ? orders[dr("CustID")].asString()
                                       : type == QLatin1String("M") ? l.value(dr("OECust")).toString()
                                                                    : QString();
                QStringList row = i == 0 ? head : QStringList{QString(), QString(), QString(), QString(), QString()};
                row << custId.trimmed() << (custId.isEmpty() ? QString() : customers[custId]) << l.value(dr("Item")).toString().trimmed()
                    << l.value(dr("Desc")).toString() << l.value(dr("RealNo")).toString()
                    << db::formatValue(db::FieldType::Double, qty, qtyFmt) << l.value(dr("UOfM")).toString();
                if (costs)
                    row << money(l.value(dr("Cost")).toDouble()) << money(ext);
                AddColsFixedWidths(widths_, aligns_, row);
                vendorTotal += ext;
            }
            orders.next();
            const bool more = !orders.eof();
            const bool sameDate = more && orders[dr("DispatchDate")].asDate() == date;
            if (more && sameDate && orders[dr("ID")].asString() == vendor)
                continue;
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
                if (choice_.datePerPage)
                    FillOut();
                else
                    AddLine(QString());
                date = orders[dr("DispatchDate")].asDate();
                dateStr = dateText(date, orders[dr("ExactDispatchDate")].asBoolean());
                AddLine(dr("Dispatch : ") + dateStr);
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
        throw;
    } catch (const std::exception &e) {
        throw EZarnException(6005, {}, {QString::fromUtf8(e.what())}, std::current_exception());
    }
    return true;
}

TfrmDispatchReport::TfrmDispatchReport(QWidget *parent) : QDialog(parent)
{
    setObjectName(dr("frmDispatchReport"));
    setWindowTitle(dr("Dispatch Report"));
    auto *root = new QVBoxLayout(this);
    auto *type = new QHBoxLayout;
    rbExact = new QRadioButton(dr("Exact"), this);
    rbExact->setObjectName(dr("rbExact"));
    rbApproximate = new QRadioButton(dr("Approximate "), this);
    rbApproximate->setObjectName(dr("rbApproximate"));
    rbExact->setChecked(true);
    type->addWidget(rbExact);
    type->addWidget(rbApproximate);
    type->addStretch();
    root->addLayout(type);
    auto *form = new QFormLayout;
    const QDate today = QDate::currentDate();
    edStart = new QDateEdit(QDate(today.year(), today.month(), 1), this);
    edStart->setObjectName(dr("edStart"));
    edEnd = new QDateEdit(today, this);
    edEnd->setObjectName(dr("edEnd"));
    for (QDateEdit *e : {edStart, edEnd}) {
        e->setDisplayFormat(dr("d/MM/yyyy"));
        e->setCalendarPopup(true);
    }
    form->addRow(dr("Start :"), edStart);
    form->addRow(dr("End :"), edEnd);
    rptStatues = new QComboBox(this);
    rptStatues->setObjectName(dr("rptStatues"));
    rptStatues->addItems({dr("All"), dr("Unposted"), dr("Posted"), dr("Receipted"), dr("On Back Order"), dr("Closed"), dr("Cancelled")});
    form->addRow(dr("Status"), rptStatues);
    ckbDatePerPage = new QCheckBox(dr("One Date Per Page"), this);
    ckbDatePerPage->setObjectName(dr("ckbDatePerPage"));
    form->addRow(LoadZarnResString(5021), ckbDatePerPage);
    root->addLayout(form);
    // Approximate dates name months: only the month of each date counts.
    connect(rbApproximate, &QRadioButton::toggled, this, [this](bool on) {
        for (QDateEdit *e : {edStart, edEnd})
            e->setDisplayFormat(on ? dr("MMMM yyyy") : dr("d/MM/yyyy"));
    });
    auto *buttons = new QHBoxLayout;
    bbnOK = new QPushButton(LoadZarnResString(2000), this);
    bbnOK->setObjectName(dr("bbnOK"));
    bbnCancel = new QPushButton(LoadZarnResString(2001), this);
    bbnCancel->setObjectName(dr("bbnCancel"));
    buttons->addStretch();
    buttons->addWidget(bbnOK);
    buttons->addWidget(bbnCancel);
    root->addLayout(buttons);
    connect(bbnOK, &QPushButton::clicked, this, [this] { Accept(); });
    connect(bbnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

TDispatchChoice TfrmDispatchReport::Choice() const
{
    TDispatchChoice c;
    c.approximate = rbApproximate->isChecked();
    c.start = edStart->date();
    c.end = edEnd->date();
    if (c.approximate) {
        c.start = QDate(c.start.year(), c.start.month(), 1);
        c.end = QDate(c.end.year(), c.end.month(), 1);
    }
    c.status = rptStatues->currentIndex();
    c.datePerPage = ckbDatePerPage->isChecked();
    const QString user = CurrentModuleUser().userName;
    c.showCosts = !user.isEmpty() && CheckRights(user, 3);
    return c;
}

bool TfrmDispatchReport::Accept()
{
    const TDispatchChoice c = Choice();
    if (c.end < c.start) {
        ui::showMessage(ui::MessageKind::Error, 6043, LoadZarnResString(6043, {4, 4}));
        return false;
    }
    accept();
    return true;
}

void RunDispatchReport()
{
    TfrmDispatchReport form(ui::dialogOwner());
    if (ui::prompter().runModal(form) != QDialog::Accepted)
        return;
    TDispatchReport report(form.Choice());
    report.RunReportB();
}

void InstallDispatchReport()
{
    RegisterShellRoutine(dr("RunDispatchReport"), std::function<void()>([] { RunDispatchReport(); }));
}

} // namespace zarn::ip

// The receipted roll stock aging report: rolls still on hand received on or
// before the chosen day, per item class, the longest lying first, with their
// value, a total for each class and a grand total.
#include "zarn/reports/InventoryReports.h"

#include "zarn/base/KvoUtil.h"
#include "zarn/base/SmallDialogs.h"
#include "zarn/common/ItemTypes.h"
#include "zarn/common/Messages.h"
#include "zarn/reportcontrols/KvoRptCom.h"
#include "zarn/reports/ReportUtils.h"
#include "zarn/ui/DataControls.h"

#include <QApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QLocale>

namespace zarn::reports {

// The unit's own names (the units share one unity build).
namespace uAgedStockReport {

using enum TAlignment;

// Turns the dialog's date and class choices into one query on Item and walks its rows once,
// printing a heading at every change of class and a total when the class ends. GetReportClass
// hands out this writer, which reads the choices back from the form through Dialog, so the form
// has to stay alive for the run. The chosen day lives in the EndDate field of tblUser_, shared by
// the date editor, OlderThan and SetOlderThan. Both running totals are locals of MakeReport, so a
// run starts from zero.
class TRpt : public TUnitRpt {
public:
    TRpt()
        : TUnitRpt(QStringLiteral("Receipted Roll Stock Aging"),
                   {{15, 25, 15, 20, 20, 10, 12, 12, 12},
                    {taRightJustify, taLeftJustify, taLeftJustify, taLeftJustify, taLeftJustify, taCenter, taRightJustify,
                     taRightJustify, taRightJustify},
                    {QStringLiteral("Item #"), QStringLiteral("Description"), QStringLiteral("Colour"), QStringLiteral("Dye #"),
                     QStringLiteral("Roll #"), QStringLiteral("Date"), QStringLiteral("Quantity"), QStringLiteral("Cost"),
                     QStringLiteral("Value")},
                    QStringLiteral("=========")},
                   TKvoReportOrientation::roLandscape)
    {
    }

protected:
    bool MakeReport() override
    {
        auto &form = Dialog<TfrmAgedStock>();
        // Descriptions by trimmed class code, read up front. The main query needs no join for
        // them, and rolls whose class has no ITEMCLASS row stay in the report under a blank
        // description.
        QHash<QString, QString> classes;
        {
            db::Query q(form.Connection, QStringLiteral("SELECT CLASS, CLASSDESC FROM ITEMCLASS"));
            q.open();
            for (q.first(); !q.eof(); q.next())
                classes.insert(q[QStringLiteral("CLASS")].asString().trimmed(),
                               q[QStringLiteral("CLASSDESC")].asString().trimmed());
        }
        TReportSql sql({QStringLiteral("SELECT Item, [Desc], Class, OnHand, SortColour, InDate, SupplyLot DyeBatch, "
                                       "LocalRefNo RollNo, Cost"),
                        QStringLiteral("FROM Item"), QStringLiteral("WHERE Type = ") + ITToString(itRollStock)});
        sql.And(QStringLiteral("ONHand > 0"));
        sql.And(QStringLiteral("NOT InDate IS NULL"));
        // The chosen day itself is included: with 1 May picked, a roll received on 1 May is listed
        // and one from 2 May is not.
        sql.And(QStringLiteral("InDate <= ") + sql.Bind(form.OlderThan()));
        sql.AndCombo(QStringLiteral("Class"), *form.rptClasses);
        // Class must lead the sort, because the walk below takes a change of class as the end of
        // the previous one; rows out of order would give one class several headings and part
        // totals.
        sql.Add(QStringLiteral("ORDER BY Class, InDate, [Desc]"));
        form.qryData_->close();
        sql.ApplyTo(*form.qryData_);
        // The first width spans the eight columns before Value: their widths add up to 129 and the
        // seven single gaps between them make 136, so totals land under the 12-wide Value column.
        const TWidths totals{136, 12};
        const TAligns totalAligns{taLeftJustify, taRightJustify};
        const QString fmt = form.PriceFormat;
        // Tells whether a class has been started. An empty current cannot show that, because a
        // blank class code may itself come first.
        bool any = false;
        QString current, currentDesc;
        db::Money classTotal, grandTotal;
        // Prints the total of the class being left and moves it into the grand total. It uses
        // currentDesc, so it has to run before the next class overwrites that, and once per class.
        const auto closeClass = [&] {
            AddSeparators(totals, QStringLiteral(" -"));
            AddCols(totals, totalAligns, {QStringLiteral("Total for %1").arg(currentDesc), MoneyText(classTotal, fmt)});
            AddLine(QString());
            grandTotal += classTotal;
            classTotal = db::Money();
        };
        const auto str = [](db::Query &q, const char *f) { return q[QLatin1String(f)].asString().trimmed(); };
        return WalkQuery(
            *form.qryData_,
            [&](db::Query &q) {
                const QString cls = str(q, "Class");
                if (any && cls != current)
                    closeClass();
                if (!any || cls != current) {
                    current = cls;
                    currentDesc = classes.value(cls);
                    AddLine(QStringLiteral("Class : ") + currentDesc);
                    AddLine(QString());
                    any = true;
                }
                const db::Money onHand = db::Money::fromDouble(q[QStringLiteral("OnHand")].asFloat());
                const db::Money cost = db::Money::fromDouble(q[QStringLiteral("Cost")].asFloat());
                // The value is rounded on each row before it is summed, so the totals agree with
                // the printed figures: 2.55 on hand at 12.34 is 31.467, printed and added as
                // 31.47.
                const db::Money extend = RoundTo2DP(cost.multipliedBy(onHand.toDouble()));
                Row({str(q, "Item"), str(q, "Desc"), str(q, "SortColour"), str(q, "DyeBatch"), str(q, "RollNo"),
                     FieldDate(q[QStringLiteral("InDate")]), MoneyText(onHand, form.QtyFormat), MoneyText(cost, fmt),
                     MoneyText(extend, fmt)});
                classTotal += extend;
            },
            [&] {
                // With no rows there is no open class, so neither a class total nor a grand total
                // is printed.
                if (!any)
                    return;
                // No later row arrives to end the last class, and its amount has to reach
                // grandTotal before that is printed.
                closeClass();
                AddSeparators(totals, QStringLiteral(" ="));
                AddCols(totals, totalAligns, {QStringLiteral("Grand Total"), MoneyText(grandTotal, fmt)});
            });
    }
};

} // namespace uAgedStockReport

TfrmAgedStock::TfrmAgedStock(db::ConnectionPtr connection, QWidget *owner, const QString &userName)
    : TZarnReportUnit(std::move(connection), owner, userName)
{
    setObjectName(QStringLiteral("frmAgedStock"));
    setWindowTitle(QStringLiteral("Receipted Roll Stock Aging"));
    MakeParamTable({QStringLiteral("EndDate")});
    const QDate today = QDate::currentDate();
    // The starting day is the first of the current month: opened on 17 May, the form offers 1 May.
    tblUser_->fieldByName(QStringLiteral("EndDate")).setAsDate(QDate(today.year(), today.month(), 1));
    tblUser_->post();
    tblUser_->edit();
    gbOlderThan = new QGroupBox(QStringLiteral("Older Than"), pnlForm);
    gbOlderThan->setObjectName(QStringLiteral("gbOlderThan"));
    auto *row = new QHBoxLayout(gbOlderThan);
    row->addWidget(new QLabel(QStringLiteral("Date :"), gbOlderThan));
    dbedDate = new ui::DBDateEdit(tblUser_, QStringLiteral("EndDate"), QStringLiteral("Older Than"), gbOlderThan);
    dbedDate->setObjectName(QStringLiteral("dbedDate"));
    dbedDate->setDisplayFormat(QLocale().dateFormat(QLocale::ShortFormat));
    row->addWidget(dbedDate, 1);
    AddControl(gbOlderThan);
    // OK only while there is a day to compare with.
    connect(dbedDate, &QDateEdit::dateChanged, this, [this] { pnlButtons->bbnOK->setEnabled(!dbedDate->isNull()); });
    pnlButtons->OnPickClick = [this](QObject *, QWidget *) {
        const QWidget *focus = QApplication::focusWidget();
        if (focus && (focus == dbedDate || dbedDate->isAncestorOf(focus)))
            PickCalendar(tblUser_->fieldByName(QStringLiteral("EndDate")));
    };
    connect(qApp, &QApplication::focusChanged, this, [this] {
        const QWidget *focus = QApplication::focusWidget();
        pnlButtons->SetPick(focus && (focus == dbedDate || dbedDate->isAncestorOf(focus)));
    });
    rptClasses = AddClassCombo(*this, QStringLiteral("rptClasses"));
    rptClasses->DisplayLabel = QStringLiteral("Class");
    rptClasses->setTitle(QStringLiteral("Classes"));
    rptDate = new reportcontrols::TKvoRptNVC(this);
    rptDate->setObjectName(QStringLiteral("rptDate"));
    rptDate->DisplayLabel = QStringLiteral("Older Than");
    // The footer is worked out when it is asked for, so it follows later changes of the day.
    rptDate->OnGetFooter = [this](QObject *, QString &text) { text = QLocale().toString(OlderThan(), QLocale::LongFormat); };
    qryData_ = new db::Query(Connection, QString(), this);
    qryData_->setObjectName(QStringLiteral("qryData_"));
    FinishLayout();
}

QDate TfrmAgedStock::OlderThan() const
{
    return tblUser_->fieldByName(QStringLiteral("EndDate")).asDate();
}

void TfrmAgedStock::SetOlderThan(const QDate &day)
{
    // The field is written in edit mode; a record already being edited or inserted is left in its
    // state.
    if (tblUser_->state() == db::DataSetState::Browse)
        tblUser_->edit();
    tblUser_->fieldByName(QStringLiteral("EndDate")).setAsDate(day);
}

void TfrmAgedStock::GetReportDefaults(TDefaultList &defaults)
{
    defaults.Clear();
    // The same name as the combo made in the constructor; keep the two in step.
    auto &classes = defaults.Add<TDefaultItemAllCombo>(QStringLiteral("rptClasses"), LoadZarnResString(57));
    classes.AllCaption = LoadZarnResString(140);
    classes.AllChecked = true;
    classes.SetMode(TComboMode::cmTable);
    classes.TableInfo = {QStringLiteral("ItemClass"), QStringLiteral("ClassDesc"), QStringLiteral("Class"),
                         QStringLiteral("PK_Class")};
}

std::unique_ptr<TKvoReport_Package> TfrmAgedStock::GetReportClass()
{
    return std::make_unique<uAgedStockReport::TRpt>();
}

} // namespace zarn::reports

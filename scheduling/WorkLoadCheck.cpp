/*
 * Shows how heavily a set of contractors is booked on one date, prints the same figures, and
 * separately lists the lines of a single document. The workload dialog owns one load object per
 * contractor; a check fills them for CheckDate, and both the grids and the report then read those
 * objects without querying again. Typing in the date box empties the loads and turns printing off
 * until the next check succeeds. The document dialog shares only the quantity formatting and runs
 * its query once, while it is constructed.
 */
#include "zarn/scheduling/WorkLoadCheck.h"

#include "zarn/base/SmallDialogs.h"
#include "zarn/base/TblSys.h"
#include "zarn/common/DocTypes.h"
#include "zarn/common/Messages.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/Query.h"
#include "zarn/reportcontrols/KvoRptCom.h"
#include "zarn/scheduling/SchUtil.h"
#include "zarn/ui/Prompt.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QLocale>
#include <QPainter>
#include <QPushButton>
#include <QScopeGuard>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>
#include <cmath>

namespace zarn::scheduling {

namespace {

// Set by showLoads and read by LoadDelegate. A cell without this role has no bar at all, which is
// how a contractor with zero units per day is marked.
constexpr int kRoleBar = Qt::UserRole + 1; // bar fraction; < 0: over the units

QString qtyText(double value)
{
    // Without a system module the format is an empty string, so quantities can still be shown.
    TdmSys *sys = dmSys();
    return db::formatValue(db::FieldType::Double, value, sys ? sys->GetQtyDisplayFormat() : QString());
}

// The load column: a green bar over the share of the day's units, or the
// light red "booked" cell of an overloaded contractor.
class LoadDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // Chooses between three looks: no bar data gives the standard cell, a negative value the red
    // cell, and anything else a green bar. The cell's text is drawn last so that the fill doesn't
    // cover it.
    void paint(QPainter *p, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const QVariant bar = index.data(kRoleBar);
        if (!bar.isValid()) {
            QStyledItemDelegate::paint(p, option, index);
            return;
        }
        const QRect r = option.rect.adjusted(1, 1, -1, -1);
        p->save();
        const double fraction = bar.toDouble();
        if (fraction < 0) {
            const QColor red(0xFF, 0xCC, 0xCC);
            p->fillRect(r, red);
            p->setPen(red.darker(150));
            // An outline drawn with a one pixel pen reaches one pixel beyond the rectangle's width
            // and height, so the rectangle is shrunk to keep the frame inside the filled area.
            p->drawRect(r.adjusted(0, 0, -1, -1));
        } else {
            const QColor green(0xCC, 0xFF, 0xCC);
            p->fillRect(r, Qt::white);
            // The bar is a share of the inner width: with 100 pixels and a fraction of 0.75, 75
            // are green. The cap at 1.0 keeps it inside the cell.
            p->fillRect(QRect(r.left(), r.top(), int(r.width() * std::min(1.0, fraction)), r.height()), green);
            p->setPen(green.darker(180));
            p->drawRect(r.adjusted(0, 0, -1, -1));
        }
        p->setPen(Qt::black);
        p->drawText(r, Qt::AlignCenter, index.data().toString());
        p->restore();
    }
};

// Prints one row per contractor from the window's current loads. It holds a reference to the
// window, so it must not outlive it.
class TVendWorkloadRpt : public TKvoReport {
public:
    TVendWorkloadRpt(const TfrmCheckWorkLoads &window) : w_(window)
    {
        Title = QStringLiteral("Vendor Workload.");
        ReportWidth = CalcWidth(widths_);
        AdoptForm(reportcontrols::OptionLinesForm(
            {{QStringLiteral("Date"), QLocale().toString(window.CheckDate, QLocale::LongFormat)}},
            const_cast<TfrmCheckWorkLoads *>(&window)));
    }
    void Header() override
    {
        TKvoReport::Header();
        AddCols(widths_, aligns_,
                {QStringLiteral("ID #"), QStringLiteral("Company"), QStringLiteral("Loading"),
                 QStringLiteral("Units / Day"), QStringLiteral("Percent"), QStringLiteral("O")},
                true);
        AddSeparators(widths_, QStringLiteral("======"));
    }
    bool MakeReport() override
    {
        PleaseWait(LoadZarnResString(5001));
        // Runs on return and on a throw alike, so the wait message is taken down even when a row
        // fails.
        const auto ended = qScopeGuard([this] {
            FillOut();
            PleaseWaitEnd();
        });
        try {
            for (const auto &l : w_.Loads) {
                const double units = l->UnitPerDay;
                const double load = l->LoadTotal.toDouble();
                // Zero units would divide by zero, so such a contractor prints 0.00 here, while
                // the grid leaves the percentage blank. A load of 45 against 60 units prints
                // 75.00.
                const double percent = units == 0 ? 0 : load / units * 100;
                AddColsFixedWidths(widths_, aligns_,
                                   {l->ContractorID.trimmed(), l->ContractorCompany, qtyText(load), qtyText(units),
                                    QString::number(percent, 'f', 2),
                                    TfrmCheckWorkLoads::Overloaded(*l) ? QStringLiteral("*") : QString()});
            }
        } catch (const std::exception &e) {
            throw EZarnException(6005, {}, {QString::fromUtf8(e.what())});
        }
        return true;
    }

private:
    const TfrmCheckWorkLoads &w_;
    // Widths, alignments, headings and the row values match by position, six of each. Adding or
    // moving a column means changing all four.
    const TWidths widths_{8, 35, 12, 12, 12, 1};
    const TAligns aligns_{TAlignment::taRightJustify, TAlignment::taLeftJustify,  TAlignment::taRightJustify,
                          TAlignment::taRightJustify, TAlignment::taRightJustify, TAlignment::taCenter};
};

QPushButton *button(QWidget *parent, int text, const char *name)
{
    auto *b = new QPushButton(LoadZarnResString(text), parent);
    b->setObjectName(QLatin1String(name));
    return b;
}

} // namespace

// Builds a load object per ID before any widget, so an ID that TVendorWorkLoad rejects throws out
// of the constructor and no dialog appears. No workload is fetched yet; that waits for
// bbnCheckClick.
TfrmCheckWorkLoads::TfrmCheckWorkLoads(const QString &contractors, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmCheckWorkLoads"));
    setWindowTitle(QStringLiteral("Check Workloads"));
    QStringList ids = contractors.split(QLatin1Char(';'));
    // A list closed by a separator, such as "12;15;", splits into three parts with the last one
    // empty. Dropping it avoids a lookup for a blank ID; an empty part in the middle is kept.
    if (!ids.isEmpty() && ids.last().isEmpty())
        ids.removeLast();
    for (const QString &id : ids)
        Loads.push_back(std::make_unique<TVendorWorkLoad>(id));

    // The widgets created without a parent get this dialog as parent once their layout is attached
    // to it, and are deleted with it.
    auto *outer = new QHBoxLayout(this);
    auto *left = new QVBoxLayout;
    edDate = new QLineEdit;
    edDate->setObjectName(QStringLiteral("edDate"));
    left->addWidget(edDate);
    sgWorkLoads = new QTableWidget(int(Loads.size()), 5);
    sgWorkLoads->setObjectName(QStringLiteral("sgWorkLoads"));
    sgWorkLoads->setEditTriggers(QAbstractItemView::NoEditTriggers);
    sgWorkLoads->setSelectionBehavior(QAbstractItemView::SelectRows);
    sgWorkLoads->setHorizontalHeaderLabels({LoadZarnResString(3015), LoadZarnResString(3016), LoadZarnResString(3243),
                                            LoadZarnResString(3244), QString()});
    // The table doesn't take ownership of a column delegate, so the delegate is given the table as
    // its parent.
    sgWorkLoads->setItemDelegateForColumn(4, new LoadDelegate(sgWorkLoads));
    const int widths[] = {58, 120, 64, 64, 136};
    for (int c = 0; c < 5; ++c)
        sgWorkLoads->setColumnWidth(c, widths[c]);
    left->addWidget(sgWorkLoads, 1);
    sgDetails = new QTableWidget(0, 5);
    sgDetails->setObjectName(QStringLiteral("sgDetails"));
    sgDetails->setEditTriggers(QAbstractItemView::NoEditTriggers);
    sgDetails->setHorizontalHeaderLabels({LoadZarnResString(3022), LoadZarnResString(3021), LoadZarnResString(3008),
                                          LoadZarnResString(3007), LoadZarnResString(3038)});
    left->addWidget(sgDetails, 1);
    outer->addLayout(left, 1);
    auto *panel = new QVBoxLayout;
    bbnOK = button(this, 2000, "bbnOK");
    bbnCheck = button(this, 2154, "bbnCheck");
    bbnPrint = button(this, 2009, "bbnPrint");
    for (QPushButton *b : {bbnOK, bbnCheck, bbnPrint})
        panel->addWidget(b);
    panel->addStretch();
    outer->addLayout(panel);
    bbnPrint->setEnabled(false);
    connect(bbnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(bbnCheck, &QPushButton::clicked, this, [this] { bbnCheckClick(); });
    connect(bbnPrint, &QPushButton::clicked, this, [this] { bbnPrintClick(); });
    // textEdited fires for typing only, not for setText, so SetDate can fill the box without
    // clearing the loads.
    connect(edDate, &QLineEdit::textEdited, this, [this] { edDateChange(); });
    // CheckDate changes only when the box is left or Enter is pressed, and only for text that
    // parses in the locale's short format. Other text shows a message, leaves CheckDate as it was
    // and returns the focus to the box.
    connect(edDate, &QLineEdit::editingFinished, this, [this] {
        const QString text = edDate->text().trimmed();
        if (text.isEmpty())
            return;
        const QDate d = QLocale().toDate(text, QLocale::ShortFormat);
        if (!d.isValid()) {
            ui::showMessage(ui::MessageKind::Error, 6023,
                            FormatZarnMessage(6023, {QLocale().dateFormat(QLocale::ShortFormat).toUpper()}));
            edDate->selectAll();
            edDate->setFocus();
            return;
        }
        CheckDate = d;
    });
    connect(sgWorkLoads, &QTableWidget::currentCellChanged, this, [this] { showDetails(); });
    showLoads();
    resize(620, 420);
}

TfrmCheckWorkLoads::~TfrmCheckWorkLoads() = default;

void TfrmCheckWorkLoads::SetDate(const QDate &date)
{
    CheckDate = date;
    edDate->setText(QLocale().toString(date, QLocale::ShortFormat));
}

// Zero units per day means there is no limit to exceed. The comparison is strict: with 60 units a
// load of 60 is still within the day, and 61 is over.
bool TfrmCheckWorkLoads::Overloaded(const TVendorWorkLoad &load)
{
    return load.UnitPerDay != 0 && load.LoadTotal.toDouble() > load.UnitPerDay;
}

// Blank without a daily limit, a fixed text when overloaded, otherwise the percentage with two
// decimals, so 45 of 60 gives 75.00 and the number never passes 100.00.
QString TfrmCheckWorkLoads::PercentText(const TVendorWorkLoad &load)
{
    if (load.UnitPerDay == 0)
        return QString();
    if (Overloaded(load))
        return LoadZarnResString(5375);
    return QString::number(load.LoadTotal.toDouble() / load.UnitPerDay * 100, 'f', 2);
}

void TfrmCheckWorkLoads::edDateChange()
{
    bbnCheck->setEnabled(!edDate->text().trimmed().isEmpty());
    // The old figures belong to the previous date, so they are cleared before the grids are
    // redrawn, and printing is blocked because the report would read the emptied loads.
    for (auto &l : Loads)
        l->Clear();
    if (sgWorkLoads->rowCount() > 0)
        sgWorkLoads->setCurrentCell(0, 0);
    bbnPrint->setEnabled(false);
    showLoads();
}

void TfrmCheckWorkLoads::bbnCheckClick()
{
    PleaseWait(LoadZarnResString(5374));
    // Redraws even if a Load throws, so the grids match whatever the load objects hold by then.
    const auto ended = qScopeGuard([this] {
        showLoads();
        PleaseWaitEnd();
    });
    for (auto &l : Loads)
        l->Load(CheckDate);
    // Reached only after every contractor has loaded without an exception.
    bbnPrint->setEnabled(true);
}

// Rewrites every contractor row from the load objects. Row r always shows Loads[r], the mapping
// showDetails relies on, so the grid must not be sorted on its own.
void TfrmCheckWorkLoads::showLoads()
{
    for (int r = 0; r < int(Loads.size()); ++r) {
        const TVendorWorkLoad &l = *Loads[size_t(r)];
        const auto put = [&](int c, const QString &text, Qt::Alignment align) {
            auto *it = new QTableWidgetItem(text);
            it->setTextAlignment(align | Qt::AlignVCenter);
            // The table owns the new item and deletes the one it replaces, so repeated redraws
            // don't pile up items.
            sgWorkLoads->setItem(r, c, it);
            return it;
        };
        put(0, l.ContractorID.trimmed(), Qt::AlignRight);
        put(1, l.ContractorCompany, Qt::AlignLeft);
        put(2, qtyText(l.LoadTotal.toDouble()), Qt::AlignRight);
        if (l.UnitPerDay == 0)
            put(3, QStringLiteral("N/A"), Qt::AlignHCenter);
        else
            put(3, qtyText(l.UnitPerDay), Qt::AlignRight);
        QTableWidgetItem *bar = put(4, PercentText(l), Qt::AlignHCenter);
        // -1 tells the delegate to paint the overloaded cell; otherwise the value is the used
        // share, such as 0.75 for 45 of 60.
        if (l.UnitPerDay != 0)
            bar->setData(kRoleBar, Overloaded(l) ? -1.0 : l.LoadTotal.toDouble() / l.UnitPerDay);
        if (Overloaded(l))
            bar->setBackground(QColor(0xFF, 0xCC, 0xCC));
    }
    showDetails();
    sgWorkLoads->viewport()->update();
}

void TfrmCheckWorkLoads::showDetails()
{
    // With no current cell the row is -1, and the first contractor's lines are shown instead.
    const int r = sgWorkLoads->currentRow() < 0 ? 0 : sgWorkLoads->currentRow();
    sgDetails->setRowCount(0);
    // Catches an empty contractor list, where row 0 doesn't exist. The old detail rows are already
    // gone by then.
    if (r >= int(Loads.size()))
        return;
    const TVendorWorkLoad &l = *Loads[size_t(r)];
    sgDetails->setRowCount(l.Count());
    for (int i = 0; i < l.Count(); ++i) {
        const TWorkItem &w = l.GetItem(i);
        const QStringList texts{GetDocName(GetDocType(w.DocType)), w.DocNumber, w.ItemNumber, w.Description,
                                qtyText(w.Quantity.toDouble())};
        for (int c = 0; c < 5; ++c)
            sgDetails->setItem(i, c, new QTableWidgetItem(texts.at(c)));
    }
}

// The caller owns the report but must destroy it before this dialog, whose loads it reads.
std::unique_ptr<TKvoReport> TfrmCheckWorkLoads::MakeReport()
{
    return std::make_unique<TVendWorkloadRpt>(*this);
}

void TfrmCheckWorkLoads::bbnPrintClick()
{
    std::unique_ptr<TKvoReport> r = MakeReport();
    r->RunReportB();
}

// Blocks until the dialog is closed. The date is only set, not checked, so the totals appear once
// the user presses the check button.
void ShowCheckWorkLoads(const QString &contractors, const QDate &date)
{
    TfrmCheckWorkLoads w(contractors, ui::dialogOwner());
    w.SetDate(date);
    ui::prompter().runModal(w);
}

// Reads the document's top level lines, those without a ParentRec, straight into the grid. The
// cost column exists only when showCost is set, and the headings and row texts must both follow
// that switch.
TfrmViewOEDetails::TfrmViewOEDetails(const QString &number, const QString &type, bool showCost, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmViewOEDetails"));
    setWindowTitle(QStringLiteral("%1 : %2 Details.").arg(GetDocName(GetDocType(type)), number.trimmed()));
    auto *l = new QVBoxLayout(this);
    dbgDetails = new QTableWidget(0, showCost ? 5 : 4);
    dbgDetails->setObjectName(QStringLiteral("dbgDetails"));
    dbgDetails->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dbgDetails->setSelectionBehavior(QAbstractItemView::SelectRows);
    QStringList heads{LoadZarnResString(3008), LoadZarnResString(3007), LoadZarnResString(3152), LoadZarnResString(3038)};
    if (showCost)
        heads << LoadZarnResString(3039);
    dbgDetails->setHorizontalHeaderLabels(heads);
    l->addWidget(dbgDetails);
    auto *ok = new QPushButton(LoadZarnResString(2000));
    ok->setObjectName(QStringLiteral("bbnOK"));
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    l->addWidget(ok);
    TdmSys *sys = dmSys();
    db::Query q(ProgramConnection(), QStringLiteral("SELECT D.Item, D.[Desc], D.QtyShip, D.QtyOrder, D.ParentVend, D.Cost "
                                                    "FROM OEDet D WHERE D.Number = :N AND D.Type = :T AND D.ParentRec IS "
                                                    "NULL ORDER BY D.ListOrder"));
    q.setParam(QStringLiteral("N"), number);
    q.setParam(QStringLiteral("T"), type);
    q.open();
    // The document type decides once, for all rows, whether the shipped or the ordered quantity is
    // shown. The same quantity also multiplies the cost.
    const bool shipped = CountsQtyShip(GetDocType(type));
    for (; !q.eof(); q.next()) {
        const int r = dbgDetails->rowCount();
        dbgDetails->insertRow(r);
        const double qty = q[shipped ? QStringLiteral("QtyShip") : QStringLiteral("QtyOrder")].asFloat();
        QStringList texts{q[QStringLiteral("Item")].asString().trimmed(), q[QStringLiteral("Desc")].asString(),
                          q[QStringLiteral("ParentVend")].asString().trimmed(), qtyText(qty)};
        if (showCost)
            texts << db::formatValue(db::FieldType::Double, db::roundHalfAway(q[QStringLiteral("Cost")].asFloat() * qty, 2),
                                     sys ? sys->GetPriceDisplayFormat() : QString());
        for (int c = 0; c < texts.size(); ++c)
            dbgDetails->setItem(r, c, new QTableWidgetItem(texts.at(c)));
    }
    resize(560, 320);
}

void ShowOEDetails(const QString &number, const QString &type, bool showCost)
{
    TfrmViewOEDetails w(number, type, showCost, ui::dialogOwner());
    ui::prompter().runModal(w);
}

} // namespace zarn::scheduling

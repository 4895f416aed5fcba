/*
 * Lets the user pick one order that has a critical path and prints the stages of that path as an
 * indented tree. The dialog loads the orders into rows_ and fills the grid from it in the same
 * order, so a grid row number is also the index of the order behind it. RunJobProgressReport
 * builds the report, which owns the dialog, and RunCPReport shows that dialog and starts the
 * report once it is accepted. MakeReport then reads the chosen order's stages into a tree of Node
 * objects, which printTree turns into lines.
 */
#include "zarn/oe/CPJobProgress.h"
#include "zarn/oe/CPWidgets.h"

#include "zarn/base/SmallDialogs.h"
#include "zarn/base/TblSys.h"
#include "zarn/common/Messages.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/DataSet.h"
#include "zarn/db/Query.h"
#include "zarn/oe/CPJobReports.h"
#include "zarn/reportcontrols/KvoRptChoice.h"
#include "zarn/ui/Prompt.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <memory>

namespace zarn::oe {

namespace {

using PA = TAlignment;

// The 13 entries must match kAligns, the titles in Header and the cells in printTree one for one.
// The widths alone add up to 137.
const TWidths kWidths = {1, 45, 8, 8, 10, 10, 10, 10, 10, 10, 5, 5, 5};
const TAligns kAligns = {PA::taRightJustify, PA::taLeftJustify, PA::taRightJustify, PA::taRightJustify, PA::taCenter,
                         PA::taCenter,       PA::taCenter,      PA::taCenter,       PA::taCenter,       PA::taCenter,
                         PA::taLeftJustify,  PA::taLeftJustify, PA::taLeftJustify};
// These values index kColumns and are also the positions of the captions in both radio groups, so
// the enum, kColumns and the choices list in the dialog's constructor have to change together.
enum { jpCust, jpCustomer, jpOrder, jpSales, jpCreated };
const char *const kColumns[] = {"O.ID", "C.COMPANY", "O.NUMBER", "O.SALESMAN", "O.[DATE]"};

// How the list is found and ordered is no option of the report.
class ListChoice : public reportcontrols::TKvoRptRadioGroup {
public:
    using TKvoRptRadioGroup::TKvoRptRadioGroup;
    bool FooterIncluded() const override { return false; }
};

// One stage of the printed tree.
struct Node {
    int id = 0;
    QString descript, aStart, aEnd, sStart, sEnd, pStart, pEnd, complete, delayed, report;
    int sDays = 0, aDays = 0;
    // Each node owns its children. The nodes sit on the heap, so a pointer to one stays good when
    // this vector grows or the unique_ptr is moved.
    std::vector<std::unique_ptr<Node>> children;
};

QString flag(const db::Query &q, const char *column)
{
    return q[QLatin1String(column)].asBoolean() ? QStringLiteral("True") : QString();
}

// Walks the tree depth first: a stage prints its line, then its children four spaces further in,
// before its next sibling. The node passed in is not printed itself, which lets MakeReport pass
// the root. Stage 12, the first child of top-level branch 5, comes right after 5 with four spaces
// before its description.
void printTree(TKvoReport &report, const Node &node, const QString &indent, int current)
{
    for (const auto &child : node.children) {
        if (child->id == 0) {
            printTree(report, *child, indent, current);
            continue;
        }
        // The cells go scheduled, proposed, actual, which is the order of the titles in Header and
        // not that of the fields in Node.
        report.AddCols(kWidths, kAligns,
                       {child->id == current ? QStringLiteral(">") : QStringLiteral(" "), indent + child->descript,
                        QString::number(child->sDays), QString::number(child->aDays), child->sStart, child->sEnd,
                        child->pStart, child->pEnd, child->aStart, child->aEnd, child->complete, child->delayed,
                        child->report});
        printTree(report, *child, indent + QStringLiteral("    "), current);
    }
}

} // namespace

// ---- the dialog --------------------------------------------------------------------

TfrmCPRptJobInfo::TfrmCPRptJobInfo(const db::ConnectionPtr &con, QWidget *parent) : TKvoRptForm(parent), con_(con)
{
    setObjectName(QStringLiteral("frmCPRptJobInfo"));
    setWindowTitle(QStringLiteral("Job Progress"));
    const QStringList choices = {LoadZarnResString(3026), LoadZarnResString(3027), LoadZarnResString(3151),
                                 LoadZarnResString(3025), LoadZarnResString(3002)};
    auto *gbFind = new QGroupBox(LoadZarnResString(5033), this);
    edFind = new QLineEdit(gbFind);
    edFind->setObjectName(QStringLiteral("edFind"));
    btnFind = CPButton(gbFind, 2007, "btnFind");
    btnFind->setEnabled(false);
    auto *findRow = new QHBoxLayout(gbFind);
    findRow->addWidget(edFind);
    findRow->addWidget(btnFind);
    rgFindBy = new ListChoice(this);
    rgFindBy->setObjectName(QStringLiteral("rgFindBy"));
    rgFindBy->setTitle(LoadZarnResString(5034));
    rgFindBy->SetItems(choices);
    // The index is set before OnClick is assigned further down, so it cannot start a query while
    // the grid does not exist yet.
    rgFindBy->SetItemIndex(jpCustomer);
    rgOrderBy = new ListChoice(this);
    rgOrderBy->setObjectName(QStringLiteral("rgOrderBy"));
    rgOrderBy->setTitle(LoadZarnResString(5035));
    rgOrderBy->SetItems(choices);
    rgOrderBy->SetItemIndex(jpCustomer);
    cbDescending = new QCheckBox(LoadZarnResString(5036), this);
    cbDescending->setObjectName(QStringLiteral("cbDescending"));
    grid = CPListGrid(this, QStringLiteral("Orders"),
                      {LoadZarnResString(3026), LoadZarnResString(3027), LoadZarnResString(3151),
                       LoadZarnResString(3082), LoadZarnResString(3002), LoadZarnResString(3023)});
    KvoNVC_Order = new reportcontrols::TKvoRptNVC(this);
    KvoNVC_Order->setObjectName(QStringLiteral("KvoNVC_Order"));
    KvoNVC_Order->DisplayLabel = QStringLiteral("Order Progress for");
    KvoNVC_Order->OnGetFooter = [this](QObject *, QString &text) {
        if (const Row *r = Chosen())
            text = QStringLiteral("Order # : ") + r->number + QStringLiteral(" for Cust # : ") + r->id
                   + QStringLiteral(" Customer : ") + r->company;
    };
    bbnOK = CPButton(this, 2000, "bbnOK");
    bbnCancel = CPButton(this, 2001, "bbnCancel");
    bbnHelp = CPButton(this, 2003, "bbnHelp");
    bbnHelp->setEnabled(false);

    auto *top = new QHBoxLayout;
    top->addWidget(gbFind, 1);
    top->addWidget(rgFindBy);
    top->addWidget(rgOrderBy);
    top->addWidget(cbDescending);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(bbnOK);
    buttons->addWidget(bbnCancel);
    buttons->addWidget(bbnHelp);
    auto *main = new QVBoxLayout(this);
    main->addLayout(top);
    main->addWidget(grid, 1);
    main->addLayout(buttons);
    resize(820, 460);

    // Changing the find column drops the find text. One query runs either way: clear() fires
    // textChanged, which calls requery, but on an empty field it would fire nothing.
    rgFindBy->OnClick = [this](QObject *) {
        if (!edFind->text().isEmpty())
            edFind->clear(); // clearing re-queries
        else
            requery();
    };
    rgOrderBy->OnClick = [this](QObject *) { requery(); };
    connect(cbDescending, &QCheckBox::toggled, this, [this] { requery(); });
    connect(edFind, &QLineEdit::textChanged, this, [this](const QString &text) {
        // Typing alone does not query, only emptying the field does. Blanks by themselves turn the
        // button off without bringing the full list back.
        btnFind->setEnabled(!text.trimmed().isEmpty());
        if (text.isEmpty())
            requery();
    });
    connect(edFind, &QLineEdit::returnPressed, this, [this] {
        if (btnFind->isEnabled())
            requery();
    });
    connect(btnFind, &QPushButton::clicked, this, [this] { requery(); });
    connect(grid, &QTableWidget::cellDoubleClicked, this, [this] {
        if (bbnOK->isEnabled())
            accept();
    });
    connect(bbnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(bbnCancel, &QPushButton::clicked, this, &QDialog::reject);
    // Called directly and not through requery, so an error in the first load reaches whoever
    // creates the dialog.
    BuildList();
}

void TfrmCPRptJobInfo::requery()
{
    ui::runGuarded([this] { BuildList(); });
}

void TfrmCPRptJobInfo::BuildList()
{
    QStringList sql = {QStringLiteral("SELECT O.ID, C.COMPANY, O.NUMBER, O.SALESMAN, O.[DATE] AS DOCDATE, "
                                      "O.SUBTOTAL + O.FEDTAX AS TOTAL, O.CP_STAGE"),
                       QStringLiteral("FROM OE O JOIN CUST C ON C.ID = O.ID"),
                       QStringLiteral("WHERE O.TYPE = 'O' AND NOT (O.CP_ID IS NULL)")};
    const QStringList plain = sql;
    db::Params params;
    const QString find = edFind->text().trimmed();
    const int by = qBound(0, rgFindBy->ItemIndex(), 4);
    // Comes before OK is turned off and before any load, so when the date column is chosen and the
    // text is no date, the exception leaves list and button as they were.
    AddCPFindCondition(find, QLatin1String(kColumns[by]), by == jpCreated, sql, params);
    // A column name cannot be a bound parameter, so it is put into the text, but only from
    // kColumns. qBound keeps the index inside that array: -1 would become 0 and sort by O.ID.
    sql << QStringLiteral("ORDER BY %1%2").arg(QLatin1String(kColumns[qBound(0, rgOrderBy->ItemIndex(), 4)]),
                                                cbDescending->isChecked() ? QStringLiteral(" DESC") : QString());
    // Stays off if both loads below throw, so the user cannot go on with the rows of an earlier
    // query.
    bbnOK->setEnabled(false);
    auto load = [this](const QStringList &text, const db::Params &p) {
        db::Query q(con_, text.join(QLatin1Char('\n')));
        BindCPParams(q, p);
        const QString priceFormat = dmSys() ? dmSys()->GetPriceDisplayFormat() : QStringLiteral("#,##0.00");
        std::vector<Row> rows;
        for (q.open(); !q.eof(); q.next())
            rows.push_back({q[QStringLiteral("ID")].asString().trimmed(), q[QStringLiteral("COMPANY")].asString().trimmed(),
                            q[QStringLiteral("NUMBER")].asString().trimmed(), q[QStringLiteral("SALESMAN")].asString().trimmed(),
                            db::formatValue(db::FieldType::Money,
                                            QVariant::fromValue(q[QStringLiteral("TOTAL")].asMoney()), priceFormat),
                            q[QStringLiteral("DOCDATE")].asDate(), q[QStringLiteral("CP_STAGE")].asInteger()});
        return rows;
    };
    try {
        rows_ = load(sql, params);
    } catch (const db::DbError &) {
        // After a database error the list falls back to all orders with a critical path, without
        // find text or sorting. A second error leaves the function, with rows_ and the grid
        // unchanged.
        rows_ = load(plain, {});
    }
    showRows();
    bbnOK->setEnabled(!rows_.empty());
}

void TfrmCPRptJobInfo::showRows()
{
    grid->setRowCount(int(rows_.size()));
    for (int i = 0; i < int(rows_.size()); ++i) {
        const Row &r = rows_[size_t(i)];
        const QString texts[] = {r.id, r.company, r.number, r.salesman, CPShortDate(r.date), r.total};
        for (int c = 0; c < 6; ++c) {
            auto *item = new QTableWidgetItem(texts[c]);
            if (c == 5)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            grid->setItem(i, c, item);
        }
    }
    if (!rows_.empty())
        grid->selectRow(0);
}

// Null when no row is current. The pointer goes into rows_ and holds only until BuildList replaces
// the list. The grid must not be sorted on its own, since its row number is used as the index.
const TfrmCPRptJobInfo::Row *TfrmCPRptJobInfo::Chosen() const
{
    const int row = grid->currentRow();
    return row >= 0 && row < int(rows_.size()) ? &rows_[size_t(row)] : nullptr;
}

// ---- the writer --------------------------------------------------------------------

TCPJobProgressReport::TCPJobProgressReport(const db::ConnectionPtr &con)
{
    Title = QStringLiteral("Order Job Progress");
    SetOrientation(TKvoReportOrientation::roLandscape);
    ReportWidth = CalcWidth(kWidths);
    auto dialog = std::make_unique<TfrmCPRptJobInfo>(con);
    // The plain pointer is taken before the move; from then on the report owns the dialog and
    // dialog_ only refers to it.
    dialog_ = dialog.get();
    AdoptForm(std::move(dialog));
}

void TCPJobProgressReport::Header()
{
    TKvoReport::Header();
    AddColsFixedWidths(kWidths, kAligns,
                       {QStringLiteral("C"), QStringLiteral("Description"), QStringLiteral("Days (S)"),
                        QStringLiteral("Days (A)"), QStringLiteral("Start (S)"), QStringLiteral("End (S)"),
                        QStringLiteral("Start (P)"), QStringLiteral("End (P)"), QStringLiteral("Start (A)"),
                        QStringLiteral("End (A)"), QStringLiteral("Comp"), QStringLiteral("Delay"), QStringLiteral("Report")},
                       true);
    AddSeparators(kWidths, QString(kWidths.size(), QLatin1Char('=')));
}

bool TCPJobProgressReport::MakeReport()
{
    const TfrmCPRptJobInfo::Row *order = dialog_->Chosen();
    MakeCPBody(*this, [&] {
        Node root;
        std::vector<Node *> branches = {&root};
        const int current = order ? order->stage : -1;
        // A branch must be read before its children, or they find no owner. Sorting by PARENT
        // ensures this while a branch's PARENT is below its own ID: branch 5 under 0 is read with
        // the 0 rows, its children with the 5 rows. OENUMBER is trimmed because the chosen number
        // was trimmed on loading.
        db::Query q(dialog_->Connection(), QStringLiteral("SELECT * FROM CPOEDETAILS WHERE TRIM(OENUMBER) = :N AND OEDT = 'O' "
                                                          "ORDER BY PARENT, POSITION"));
        q.setParam(QStringLiteral("N"), order ? order->number : QString());
        for (q.open(); !q.eof(); q.next()) {
            auto node = std::make_unique<Node>();
            node->id = q[QStringLiteral("ID")].asInteger();
            // 40 characters and one indent of 4 make 44, just inside the description column of 45.
            node->descript = q[QStringLiteral("DESCRIPT")].asString().trimmed().left(40);
            node->aStart = CPShortDate(q[QStringLiteral("ASDATE")].asDate());
            // Until a stage is complete, its actual end prints blank and its actual days print as
            // 0, whatever the row holds.
            if (q[QStringLiteral("COMPLETE")].asBoolean()) {
                node->aEnd = CPShortDate(q[QStringLiteral("AEDATE")].asDate());
                node->aDays = q[QStringLiteral("ADAYS")].asInteger();
            }
            node->sStart = CPShortDate(q[QStringLiteral("SSDATE")].asDate());
            node->sEnd = CPShortDate(q[QStringLiteral("SEDATE")].asDate());
            node->pStart = CPShortDate(q[QStringLiteral("PSDATE")].asDate());
            node->pEnd = CPShortDate(q[QStringLiteral("PEDATE")].asDate());
            node->sDays = q[QStringLiteral("SDAYS")].asInteger();
            node->complete = flag(q, "COMPLETE");
            node->delayed = flag(q, "DELAYED");
            node->report = flag(q, "REPORT");
            const int parent = q[QStringLiteral("PARENT")].asInteger();
            const auto owner = std::find_if(branches.begin(), branches.end(), [parent](Node *n) { return n->id == parent; });
            if (owner == branches.end())
                continue; // its parent is no branch read so far
            // Taken before the move, as node is empty afterwards; the address of the stage itself
            // does not change.
            Node *added = node.get();
            (*owner)->children.push_back(std::move(node));
            // Apart from the root, only stages of type B can take children; rows naming another
            // parent are skipped above.
            if (q[QStringLiteral("NTYPE")].asString().trimmed() == QLatin1String("B"))
                branches.push_back(added);
        }
        q.close();
        PleaseWait(LoadZarnResString(5001));
        printTree(*this, root, QString(), current);
        return true; // the legend even without stages
    }, QStringLiteral("C : Current Stage"));
    return true;
}

void RunJobProgressReport()
{
    TCPJobProgressReport report(dmSys()->MainCon());
    RunCPReport(report);
}

} // namespace zarn::oe

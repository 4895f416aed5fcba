#include "zarn/oe/CPBulkUpdate.h"
#include "zarn/oe/CPWidgets.h"

#include "zarn/base/SmallDialogs.h"
#include "zarn/base/TblSys.h"
#include "zarn/common/Messages.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/DataSet.h"
#include "zarn/db/Query.h"
#include "zarn/db/Transaction.h"
#include "zarn/oe/CPChoices.h"
#include "zarn/orders/CPSystemUpdate.h"
#include "zarn/sqlstatements/SQLLines.h"
#include "zarn/reportcontrols/KvoRptChoice.h"
#include "zarn/ui/Prompt.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace zarn::oe {

namespace {

// The find and order choices, in their radio order, and the columns they use.
const char *const kFindColumns[] = {"O.ID", "C.COMPANY", "O.NUMBER", "O.[DATE]", "O.JOBNO"};
enum { fbCust, fbCustomer, fbDoc, fbDate, fbJob };

QLabel *panelValue(QWidget *parent, const char *name)
{
    auto *l = new QLabel(parent);
    l->setObjectName(QLatin1String(name));
    return l;
}

} // namespace

TfrmCPBulkUpDate::TfrmCPBulkUpDate(const db::ConnectionPtr &con, QWidget *parent) : QDialog(parent), con_(con)
{
    setObjectName(QStringLiteral("frmCPBulkUpDate"));
    setWindowTitle(QStringLiteral("Critical Path Bulk Update"));
    const QStringList choices = {LoadZarnResString(3026), LoadZarnResString(3027), LoadZarnResString(3021),
                                 LoadZarnResString(3002), LoadZarnResString(3000)};

    rptTasks = new reportcontrols::TKvoRptAllCmb(this);
    rptTasks->setObjectName(QStringLiteral("rptTasks"));
    rptDepartments = new reportcontrols::TKvoRptAllCmb(this);
    rptDepartments->setObjectName(QStringLiteral("rptDepartments"));
    FillCPTaskChoices(con_, *rptTasks, *rptDepartments);

    auto *gbFind = new QGroupBox(LoadZarnResString(5033), this);
    edFind = new QLineEdit(gbFind);
    edFind->setObjectName(QStringLiteral("edFind"));
    btnFind = CPButton(gbFind, 2007, "btnFind");
    btnFind->setEnabled(false);
    rgFindBy = new reportcontrols::TKvoRptRadioGroup(this);
    rgFindBy->setObjectName(QStringLiteral("rgFindBy"));
    rgFindBy->setTitle(LoadZarnResString(5034));
    rgFindBy->SetItems(choices);
    rgFindBy->SetItemIndex(fbDoc);
    rgOrderBy = new reportcontrols::TKvoRptRadioGroup(this);
    rgOrderBy->setObjectName(QStringLiteral("rgOrderBy"));
    rgOrderBy->setTitle(LoadZarnResString(5035));
    rgOrderBy->SetItems(choices);
    rgOrderBy->SetItemIndex(fbDoc);
    cbDescending = new QCheckBox(LoadZarnResString(5036), this);
    cbDescending->setObjectName(QStringLiteral("cbDescending"));

    grid = CPListGrid(this, QStringLiteral("Documents"),
                      {LoadZarnResString(3026), LoadZarnResString(3027), LoadZarnResString(3147),
                       LoadZarnResString(3021), LoadZarnResString(3000), LoadZarnResString(3023),
                       LoadZarnResString(3002), LoadZarnResString(3196)});
    // Space in the grid ticks the current row, as a double-click does.
    actTick = new QAction(grid);
    actTick->setObjectName(QStringLiteral("actTick"));
    actTick->setShortcut(Qt::Key_Space);
    actTick->setShortcutContext(Qt::WidgetShortcut);
    grid->addAction(actTick);
    connect(actTick, &QAction::triggered, this, [this] { ToggleTick(grid->currentRow()); });

    auto *panel = new QFormLayout;
    const std::pair<QLabel **, std::pair<const char *, const char *>> values[] = {
        {&lblTask, {"lblTask", "Task :"}},   {&lblStarted, {"lblStarted", "Started :"}}, {&lblEnds, {"lblEnds", "Ends :"}},
        {&lblDays, {"lblDays", "Days :"}}, {&lblPOs, {"lblPOs", "PO's :"}},             {&lblJob, {"lblJob", "Job :"}},
    };
    for (const auto &[label, names] : values) {
        *label = panelValue(this, names.first);
        panel->addRow(QLatin1String(names.second), *label);
    }

    bbnOK = CPButton(this, 2000, "bbnOK");
    bbnUpdate = CPButton(this, 2128, "bbnUpdate");
    bbnUpdate->setEnabled(false);
    bbnHelp = CPButton(this, 2003, "bbnHelp");
    bbnHelp->setEnabled(false);

    auto *findRow = new QHBoxLayout(gbFind);
    findRow->addWidget(edFind);
    findRow->addWidget(btnFind);
    auto *top = new QHBoxLayout;
    top->addWidget(rptTasks);
    top->addWidget(rptDepartments);
    top->addWidget(gbFind);
    top->addWidget(rgFindBy);
    top->addWidget(rgOrderBy);
    top->addWidget(cbDescending);
    auto *middle = new QHBoxLayout;
    middle->addWidget(grid, 1);
    middle->addLayout(panel);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(bbnOK);
    buttons->addWidget(bbnUpdate);
    buttons->addWidget(bbnHelp);
    auto *main = new QVBoxLayout(this);
    main->addLayout(top);
    main->addLayout(middle, 1);
    main->addLayout(buttons);
    resize(980, 520);

    auto requery = [this] { ui::runGuarded([this] { BuildList(); }); };
    LinkCPTaskChoices(*rptTasks, *rptDepartments, requery);
    rgFindBy->OnClick = [requery](QObject *) { requery(); };
    rgOrderBy->OnClick = [requery](QObject *) { requery(); };
    connect(cbDescending, &QCheckBox::toggled, this, requery);
    connect(edFind, &QLineEdit::textChanged, this, [this, requery](const QString &text) {
        btnFind->setEnabled(!text.trimmed().isEmpty());
        if (text.isEmpty())
            requery();
    });
    connect(edFind, &QLineEdit::returnPressed, this, [this] { runFind(); });
    connect(btnFind, &QPushButton::clicked, this, [this] { runFind(); });
    connect(grid, &QTableWidget::cellDoubleClicked, this, [this](int row, int) { ToggleTick(row); });
    connect(grid, &QTableWidget::currentCellChanged, this, [this] { showDetails(); });
    connect(bbnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(bbnUpdate, &QPushButton::clicked, this, [this] { ui::runGuarded([this] { UpdateRun(); }); });

    BuildList();
}

TfrmCPBulkUpDate::~TfrmCPBulkUpDate() = default;

void TfrmCPBulkUpDate::runFind()
{
    if (btnFind->isEnabled())
        ui::runGuarded([this] { BuildList(); });
}

void TfrmCPBulkUpDate::BuildList()
{
    static const char *const orderBy[] = {"UPPER(O.ID)", "UPPER(C.COMPANY)", "UPPER(O.NUMBER)", "O.[DATE]",
                                          "UPPER(O.JOBNO)"};
    QStringList sql = {
        QStringLiteral("SELECT O.ID, C.COMPANY, O.TYPE, O.NUMBER, O.SUBTOTAL + O.FEDTAX AS TOTAL, O.[DATE] AS DOCDATE, "
                       "D.DESCRIPT, D.ASDATE, D.PEDATE, D.SDAYS, O.CP_STAGE, O.JOBNO, J.[DESC] AS JOBDESC, %1 AS SORTFLD")
            .arg(QLatin1String(orderBy[qBound(0, rgOrderBy->ItemIndex(), 4)])),
        QStringLiteral("FROM OE O JOIN CUST C ON C.ID = O.ID "
                       "JOIN CPOEDETAILS D ON D.OENUMBER = O.NUMBER AND D.OEDT = O.TYPE AND D.ID = O.CP_STAGE "
                       "LEFT JOIN JOBS J ON J.JOBNO = O.JOBNO"),
        QStringLiteral("WHERE NOT (O.CP_ID IS NULL)"),
        QStringLiteral("AND (O.CP_STAGE <> -1)"),
    };
    db::Params params;
    AddCPChoiceConditions(*rptTasks, *rptDepartments, QStringLiteral("D"), QStringLiteral("O"), sql, params);
    const QStringList fallback = sql;
    const db::Params fallbackParams = params;
    const QString find = edFind->text().trimmed();
    const int by = qBound(0, rgFindBy->ItemIndex(), 4);
    AddCPFindCondition(find, QLatin1String(kFindColumns[by]), by == fbDate, sql, params);
    const QString order = cbDescending->isChecked() ? QStringLiteral("ORDER BY SORTFLD DESC") : QStringLiteral("ORDER BY SORTFLD");

    auto load = [this](const QStringList &text, const db::Params &p) {
        db::Query q(con_, text.join(QLatin1Char('\n')));
        BindCPParams(q, p);
        std::vector<Row> rows;
        const QString priceFormat = dmSys() ? dmSys()->GetPriceDisplayFormat() : QStringLiteral("#,##0.00");
        for (q.open(); !q.eof(); q.next()) {
            Row r;
            r.id = q[QStringLiteral("ID")].asString().trimmed();
            r.company = q[QStringLiteral("COMPANY")].asString().trimmed();
            r.type = q[QStringLiteral("TYPE")].asString().trimmed();
            r.number = q[QStringLiteral("NUMBER")].asString(); // as stored: the key of the document
            r.jobNo = q[QStringLiteral("JOBNO")].asString().trimmed();
            r.jobDesc = q[QStringLiteral("JOBDESC")].asString().trimmed();
            r.descript = q[QStringLiteral("DESCRIPT")].asString().trimmed();
            r.total = db::formatValue(db::FieldType::Money, QVariant::fromValue(q[QStringLiteral("TOTAL")].asMoney()),
                                      priceFormat);
            r.date = q[QStringLiteral("DOCDATE")].asDate();
            r.asDate = q[QStringLiteral("ASDATE")].asDate();
            r.peDate = q[QStringLiteral("PEDATE")].asDate();
            r.sDays = q[QStringLiteral("SDAYS")].asInteger();
            r.stage = q[QStringLiteral("CP_STAGE")].asInteger();
            rows.push_back(std::move(r));
        }
        return rows;
    };
    try {
        rows_ = load(sql << order, params);
    } catch (const db::DbError &) {
        rows_ = load(QStringList(fallback) << order, fallbackParams);
    }
    ticks_.clear();
    bbnUpdate->setEnabled(false);
    showRows();
}

QString TfrmCPBulkUpDate::purchaseOrders(const QString &number, const QString &type) const
{
    if (type != QLatin1String("O"))
        return {};
    db::Query q(con_, QStringLiteral("SELECT NUMBER FROM IP WHERE PONUMBER = :N AND POTYPE = :T ORDER BY PONUMBER, POTYPE, NUMBER"));
    q.setParam(QStringLiteral("N"), number);
    q.setParam(QStringLiteral("T"), type);
    QString text;
    for (q.open(); !q.eof(); q.next())
        text += q[QStringLiteral("NUMBER")].asString().trimmed() + QLatin1Char('\r');
    return text;
}

void TfrmCPBulkUpDate::showRows()
{
    grid->setRowCount(int(rows_.size()));
    for (int i = 0; i < int(rows_.size()); ++i) {
        const Row &r = rows_[size_t(i)];
        const QString texts[] = {r.id, r.company, r.type, r.number.trimmed(), r.jobNo, r.total, CPShortDate(r.date),
                                 ticks_.contains(QString::number(i + 1)) ? QStringLiteral("\u2714") : QString()};
        for (int c = 0; c < 8; ++c) {
            auto *item = new QTableWidgetItem(texts[c]);
            if (c == 0 || c == 5)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            else if (c == 2 || c == 7)
                item->setTextAlignment(Qt::AlignCenter);
            grid->setItem(i, c, item);
        }
    }
    grid->setEnabled(!rows_.empty());
    if (!rows_.empty() && grid->currentRow() < 0)
        grid->setCurrentCell(0, 0);
    showDetails();
}

void TfrmCPBulkUpDate::showDetails()
{
    const int row = grid->currentRow();
    const Row *r = row >= 0 && row < int(rows_.size()) ? &rows_[size_t(row)] : nullptr;
    lblTask->setText(r ? r->descript : QString());
    lblStarted->setText(r ? CPShortDate(r->asDate) : QString());
    lblEnds->setText(r ? CPShortDate(r->peDate) : QString());
    lblDays->setText(r ? QString::number(r->sDays) : QString());
    lblJob->setText(r ? r->jobDesc : QString());
    lblPOs->setText(r ? purchaseOrders(r->number, r->type).replace(QLatin1Char('\r'), QLatin1Char('\n')).trimmed() : QString());
}

void TfrmCPBulkUpDate::ToggleTick(int row)
{
    if (row < 0 || row >= int(rows_.size()))
        return;
    const QString recNo = QString::number(row + 1);
    if (!ticks_.removeOne(recNo))
        ticks_ << recNo;
    if (auto *item = grid->item(row, 7))
        item->setText(ticks_.contains(recNo) ? QStringLiteral("\u2714") : QString());
    bbnUpdate->setEnabled(!ticks_.isEmpty());
}


bool TfrmCPBulkUpDate::CompleteOrderStage(const QString &number, const QString &docType, int stageID)
{
    sqlstatements::TSQLLines lines;
    // The model may ask for a delay here, before any transaction begins.
    orders::CompleteCPStage(number, docType, con_, adsTrans_, lines, stageID);
    try {
        sqlstatements::RunSQLLines(lines, *adsTrans_);
        return true;
    } catch (const std::exception &) {
        return false; // RunSQLLines rolled the document's unit of work back
    }
}

void TfrmCPBulkUpDate::UpdateRun()
{
    if (ui::showMessage(ui::MessageKind::Confirm, 17014, LoadZarnResString(17014), ui::Button::Yes | ui::Button::No)
        != ui::Button::Yes)
        return;
    QString failures;
    struct RunEnd {
        TfrmCPBulkUpDate *form;
        ~RunEnd()
        {
            if (form->adsTrans_)
                form->adsTrans_->close();
            form->adsTrans_.reset();
            PleaseWaitEnd();
            // The list is rebuilt whatever ended the walk.
            ui::runGuarded([this] { form->BuildList(); });
        }
    };
    {
        PleaseWait(LoadZarnResString(5051, {61}));
        RunEnd end{this};
        adsTrans_ = con_->clone();
        // Walk a copy: the list is rebuilt only when the run is over.
        const std::vector<Row> rows = rows_;
        const QStringList ticks = ticks_;
        grid->setEnabled(false);
        for (int i = 0; i < int(rows.size()); ++i) {
            if (!ticks.contains(QString::number(i + 1)))
                continue;
            const Row &r = rows[size_t(i)];
            if (!CompleteOrderStage(r.number, r.type, r.stage))
                failures += QLatin1Char('\r') + r.type + QStringLiteral(" : ") + r.number.trimmed();
        }
    }
    if (!failures.isEmpty())
        ui::showMessage(ui::MessageKind::Info, 6441, FormatZarnMessage(6441, QVariantList{failures}));
    else
        ui::showMessage(ui::MessageKind::Info, 5045, LoadZarnResString(5045));
}

void ShowCPBulkUpdate()
{
    TfrmCPBulkUpDate form(dmSys()->MainCon(), ui::dialogOwner());
    ui::prompter().runModal(form);
}

} // namespace zarn::oe

#include "zarn/ap/BatchPick.h"

#include "zarn/common/Format.h"
#include "zarn/common/Messages.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/Money.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTableWidget>
#include <QVBoxLayout>

namespace zarn::ap {

std::pair<QGroupBox *, QButtonGroup *> PickRadioGroup(QWidget *owner, int caption, const QList<int> &items, int checked)
{
    auto *box = new QGroupBox(LoadZarnResString(caption), owner);
    auto *group = new QButtonGroup(owner);
    auto *layout = new QVBoxLayout(box);
    for (int i = 0; i < items.size(); ++i) {
        auto *b = new QRadioButton(LoadZarnResString(items[i]), box);
        group->addButton(b, i);
        layout->addWidget(b);
    }
    group->button(checked)->setChecked(true);
    return {box, group};
}

std::unique_ptr<TfrmBatchDlg> TfrmBatchDlg::CreateOnConnection(const QString &batchType, bool journalPrintedOnly,
                                                               bool printedOnly, bool showNew, db::ConnectionPtr con)
{
    std::unique_ptr<TfrmBatchDlg> dlg(
        new TfrmBatchDlg(batchType, journalPrintedOnly, printedOnly, showNew, std::move(con)));
    dlg->RefreshBatches();
    dlg->adjustSize();
    if (const QScreen *screen = dlg->screen())
        dlg->move(screen->availableGeometry().center() - dlg->rect().center());
    return dlg;
}

TfrmBatchDlg::TfrmBatchDlg(const QString &batchType, bool journalPrintedOnly, bool printedOnly, bool showNew,
                           db::ConnectionPtr con)
    : QDialog(ui::dialogOwner()), batchType_(batchType), journalPrintedOnly_(journalPrintedOnly),
      printedOnly_(printedOnly), con_(std::move(con))
{
    setObjectName(QStringLiteral("frmBatchDlg"));
    setWindowTitle(QStringLiteral("Select Batch"));
    auto *main = new QHBoxLayout(this);
    auto *left = new QVBoxLayout;
    main->addLayout(left, 1);

    auto *find = new QGroupBox(LoadZarnResString(2007).remove(QLatin1Char('&')), this);
    auto *findRow = new QHBoxLayout(find);
    edFind_ = new QLineEdit(find);
    edFind_->setObjectName(QStringLiteral("edFind"));
    bbnFind_ = new QPushButton(LoadZarnResString(2007), find);
    bbnFind_->setObjectName(QStringLiteral("bbnFind"));
    bbnFind_->setEnabled(false);
    findRow->addWidget(edFind_, 1);
    findRow->addWidget(bbnFind_);
    left->addWidget(find);

    auto *choices = new QHBoxLayout;
    auto [findBy, findGroup] = PickRadioGroup(this, 5034, {3079, 3085, 3023}, ByDescription);
    auto [orderBy, orderGroup] = PickRadioGroup(this, 5035, {3079, 3085, 3023}, ByDescription);
    rgFindBy_ = findGroup;
    rgOrderBy_ = orderGroup;
    ckbDesc_ = new QCheckBox(LoadZarnResString(5036), this);
    ckbDesc_->setObjectName(QStringLiteral("ckbDesc"));
    choices->addWidget(findBy);
    choices->addWidget(orderBy);
    choices->addWidget(ckbDesc_, 0, Qt::AlignBottom);
    left->addLayout(choices);

    auto *batches = new QGroupBox(QStringLiteral("Batches"), this);
    auto *batchesLayout = new QVBoxLayout(batches);
    grid_ = new QTableWidget(0, 3, batches);
    grid_->setObjectName(QStringLiteral("grdBatches"));
    grid_->setHorizontalHeaderLabels({LoadZarnResString(3079), LoadZarnResString(3007), LoadZarnResString(3023)});
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->verticalHeader()->hide();
    grid_->setColumnWidth(1, 150);
    grid_->horizontalHeaderItem(2)->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    grid_->setMinimumWidth(360);
    batchesLayout->addWidget(grid_);
    left->addWidget(batches, 1);

    auto *buttons = new QVBoxLayout;
    ok_ = new QPushButton(LoadZarnResString(2000), this);
    ok_->setObjectName(QStringLiteral("bbnOK"));
    ok_->setDefault(true);
    cancel_ = new QPushButton(LoadZarnResString(2001), this);
    cancel_->setObjectName(QStringLiteral("bbnCancel"));
    new_ = new QPushButton(LoadZarnResString(2048), this);
    new_->setObjectName(QStringLiteral("bbnNew"));
    help_ = new QPushButton(LoadZarnResString(2003), this);
    help_->setObjectName(QStringLiteral("bbnHelp"));
    buttons->addWidget(ok_);
    buttons->addWidget(cancel_);
    // Without New, Help takes its place.
    buttons->addWidget(new_);
    new_->setVisible(showNew);
    buttons->addWidget(help_);
    buttons->addStretch();
    main->addLayout(buttons);

    connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
    connect(new_, &QPushButton::clicked, this, [this] { done(QDialog::Accepted + 1); });
    connect(bbnFind_, &QPushButton::clicked, this, [this] { RefreshBatches(); });
    connect(edFind_, &QLineEdit::returnPressed, this, [this] { RefreshBatches(); });
    connect(edFind_, &QLineEdit::textEdited, this, [this](const QString &text) {
        edFind_->setText(text.toUpper());
        bbnFind_->setEnabled(!text.trimmed().isEmpty());
        if (text.isEmpty())
            RefreshBatches();
    });
    connect(rgFindBy_, &QButtonGroup::idClicked, this, [this] {
        edFind_->clear();
        bbnFind_->setEnabled(false);
        RefreshBatches();
    });
    connect(rgOrderBy_, &QButtonGroup::idClicked, this, [this] { RefreshBatches(); });
    connect(ckbDesc_, &QCheckBox::toggled, this, [this] { RefreshBatches(); });
    connect(grid_, &QTableWidget::cellDoubleClicked, this, [this] {
        if (ok_->isEnabled())
            accept();
    });
}

TfrmBatchDlg::~TfrmBatchDlg() = default;

void TfrmBatchDlg::SetFindBy(Column c)
{
    rgFindBy_->button(c)->setChecked(true);
    edFind_->clear();
}

void TfrmBatchDlg::SetOrderBy(Column c)
{
    rgOrderBy_->button(c)->setChecked(true);
    RefreshBatches();
}

void TfrmBatchDlg::RefreshBatches()
{
    const QString text = edFind_->text().trimmed();
    if (!text.isEmpty() && rgFindBy_->checkedId() == ByTotal) {
        bool ok = false;
        text.toDouble(&ok);
        if (!ok)
            throw EZarnException(6097);
    }
    try {
        fill(true);
    } catch (const db::DbError &) {
        // A find the database refuses: the list without it.
        fill(false);
    }
}

void TfrmBatchDlg::fill(bool withFind)
{
    static const char *const sortField[] = {"UPPER(B.BATCH)", "UPPER(B.\"DESC\")", "B.TOTAL"};
    QString sql = QStringLiteral("SELECT B.BATCH, B.TOTAL, B.\"DESC\", %1 SORTFLD FROM BATCHTTL B "
                                 "WHERE B.BATCHTYPE = :Type")
                      .arg(QLatin1String(sortField[qMax(0, rgOrderBy_->checkedId())]));
    db::Params params{{QStringLiteral("Type"), batchType_}};
    if (journalPrintedOnly_)
        sql += QStringLiteral(" AND B.PRNJRNL = TRUE");
    if (printedOnly_)
        sql += QStringLiteral(" AND B.PRINTED = TRUE");
    const QString text = edFind_->text().trimmed();
    if (withFind && !text.isEmpty()) {
        switch (rgFindBy_->checkedId()) {
        case ByBatch:
            sql += QStringLiteral(" AND UPPER(B.BATCH) LIKE :Find");
            params.insert(QStringLiteral("Find"), QLatin1Char('%') + text.toUpper() + QLatin1Char('%'));
            break;
        case ByTotal:
            sql += QStringLiteral(" AND B.TOTAL = :Find");
            params.insert(QStringLiteral("Find"), text.toDouble());
            break;
        default:
            sql += QStringLiteral(" AND UPPER(B.\"DESC\") LIKE :Find");
            params.insert(QStringLiteral("Find"), QLatin1Char('%') + text.toUpper() + QLatin1Char('%'));
        }
    }
    sql += ckbDesc_->isChecked() ? QStringLiteral(" ORDER BY SORTFLD DESC") : QStringLiteral(" ORDER BY SORTFLD");

    QSqlQuery q = con_->prepareNative(con_->translate(sql), params);
    con_->execNative(q, sql);
    grid_->setRowCount(0);
    while (q.next()) {
        const int row = grid_->rowCount();
        grid_->insertRow(row);
        auto *batch = new QTableWidgetItem(q.value(0).toString());
        batch->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        auto *total =
            new QTableWidgetItem(ZarnFormat(QStringLiteral("%.2n"), {db::Money::fromDouble(q.value(1).toDouble()).toDouble()}));
        total->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grid_->setItem(row, 0, batch);
        grid_->setItem(row, 1, new QTableWidgetItem(q.value(2).toString()));
        grid_->setItem(row, 2, total);
    }
    if (grid_->rowCount() > 0)
        grid_->selectRow(0);
    ok_->setEnabled(grid_->rowCount() > 0);
}

QString TfrmBatchDlg::GetBatch() const
{
    const int row = grid_->currentRow();
    if (grid_->rowCount() == 0 || row < 0)
        return {};
    return grid_->item(row, 0)->text();
}

bool TfrmBatchDlg::selectKey(const QString &key)
{
    for (int row = 0; row < grid_->rowCount(); ++row) {
        if (grid_->item(row, 0)->text().trimmed() == key.trimmed()) {
            grid_->selectRow(row);
            return true;
        }
    }
    return false;
}

} // namespace zarn::ap

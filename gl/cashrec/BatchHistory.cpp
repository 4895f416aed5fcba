// The payment and cheque batch histories: one window, two row sources.
#include "zarn/gl/BatchHistory.h"

#include "zarn/base/StrUtil.h"
#include "zarn/base/TblSys.h"
#include "zarn/common/DocTypes.h"
#include "zarn/common/Messages.h"
#include "zarn/db/DataSet.h"
#include "zarn/db/Query.h"
#include "zarn/db/Schema.h"
#include "zarn/gl/GLText.h"
#include "zarn/gl/GLWidgets.h"
#include "zarn/ui/Prompt.h"

#include <QAction>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QShortcut>
#include <QTableWidget>
#include <QVBoxLayout>

namespace zarn::gl {

using db::Money;

namespace {

// Shows the rows of one payment or cheque batch in a read-only grid, where the user ticks rows and
// sees the sum of the ticked amounts. The constructor chooses titles, alignments and query by
// kind, gathers texts and amounts side by side and fills the grid once; nothing is written to the
// database. Toggle, All and None then work on ticked_ and total_, using the grid row as the index
// into amounts_. The grid rows must therefore stay in the order in which they were read.
QString dateText(const QDate &d) { return d.isValid() ? QLocale().toString(d, QLocale::ShortFormat) : QString(); }

// The document name of a type letter, for the types a payment can be for.
QString docName(const QString &letter)
{
    const TDocType t = GetDocType(letter);
    switch (t) {
    case dtInvoice:
    case dtOrder:
    case dtQuote:
    case dtCreditNote:
    case dtQuoteGroup:
    case dtGroupQuote:
        return GetDocName(t);
    // Any other letter leaves the cell blank.
    default:
        return QString();
    }
}

} // namespace

TfrmBatchHistory::TfrmBatchHistory(db::ConnectionPtr con, Kind kind, const QString &batch, QWidget *parent)
    : QDialog(parent)
{
    const bool payments = kind == Kind::Payments;
    setObjectName(payments ? rs("frmPaymentHist") : rs("frmChequeBatchHist"));
    setWindowTitle((payments ? rs("Payment Batch # : ") : rs("Cheque Batch # : ")) + batch.trimmed());
    auto *h = new QHBoxLayout(this);
    auto *box = new QGroupBox(payments ? rs("Payments") : rs("Cheques"), this);
    auto *v = new QVBoxLayout(box);
    grid = new QTableWidget(box);
    grid->setObjectName(rs("dbgHistory"));
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->verticalHeader()->hide();
    v->addWidget(grid);
    lbTotal = new QLabel(box);
    lbTotal->setObjectName(rs("lbTotal"));
    lbTotal->setAlignment(Qt::AlignRight);
    v->addWidget(lbTotal);
    h->addWidget(box, 1);
    auto *buttons = new QVBoxLayout;
    auto *ok = new QPushButton(LoadZarnResString(2000), this);
    ok->setObjectName(rs("bbnOK"));
    buttons->addWidget(ok);
    buttons->addStretch();
    h->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    // For both kinds, titles and aligns must follow the order in which the texts are pushed, with
    // the amount last. Payments have eight texts and the amount for nine titles, cheques have six
    // texts and the amount for seven.
    QList<int> titles;
    QList<Qt::Alignment> aligns;
    std::vector<QStringList> rows;
    if (payments) {
        titles = {3026, 3121, 3134, 3147, 3135, 3022, 3021, 3002, 3003};
        aligns = {Qt::AlignRight, Qt::AlignLeft, Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight,
                  Qt::AlignLeft,  Qt::AlignRight, Qt::AlignHCenter, Qt::AlignRight};
        // The left join keeps a payment in the list when its customer is not in CUST; the name is
        // then blank.
        db::Query q(con, rs("SELECT B.ID, C.COMPANY, B.PAYMETHOD, B.\"TYPE\", B.RECEIPT, B.OEDT, B.INVNO, B.\"DATE\", "
                            "B.AMT FROM Banking B LEFT JOIN CUST C ON C.ID = B.ID WHERE B.BATCH = :B "
                            "ORDER BY B.zrecno")); // as entered, the same on every backend
        q.setParam(rs("B"), batch);
        q.open();
        for (; !q.eof(); q.next()) {
            rows.push_back({q[rs("ID")].asString(), q[rs("COMPANY")].asString(), q[rs("PAYMETHOD")].asString(),
                            q[rs("TYPE")].asString(), q[rs("RECEIPT")].asString(), docName(q[rs("OEDT")].asString()),
                            q[rs("INVNO")].asString(), dateText(q[rs("DATE")].asDate())});
            // Each row adds one entry to rows and one to amounts_, which keeps the two on the same
            // index.
            amounts_.push_back(q[rs("AMT")].asMoney());
        }
    } else {
        titles = {3119, 3121, 3036, 3002, 3118, 3122, 3003};
        aligns = {Qt::AlignRight,   Qt::AlignLeft,    Qt::AlignRight, Qt::AlignHCenter,
                  Qt::AlignRight,   Qt::AlignHCenter, Qt::AlignRight};
        // Vendors are matched by A.ID and customers by A.CustID, and both joins keep the cheque
        // when there is no match. VEND and CUST both have a COMPANY column, hence the two aliases.
        db::Query q(con, rs("SELECT A.ID, A.CustID, A.INVNO, A.\"DATE\", A.\"CHECK\", A.CKDATE, A.AMT, V.COMPANY AS VCOMPANY, "
                            "C.COMPANY AS CCOMPANY, C.BUSRES, C.TITLE, C.FIRSTNAME FROM AP A "
                            "LEFT JOIN VEND V ON V.ID = A.ID LEFT JOIN CUST C ON C.ID = A.CustID WHERE A.BATCH = :B "
                            "ORDER BY A.zrecno"));
        q.setParam(rs("B"), batch);
        q.open();
        for (; !q.eof(); q.next()) {
            const QString cust = q[rs("CustID")].asString().trimmed();
            QString name;
            // Without a CustID the cheque shows the vendor's name. With one, the customer's
            // COMPANY stands alone when BUSRES is set; otherwise title, first name and COMPANY are
            // joined with blanks.
            if (cust.isEmpty())
                name = q[rs("VCOMPANY")].asString();
            else if (q[rs("BUSRES")].asBoolean())
                name = q[rs("CCOMPANY")].asString();
            else
                name = ConcatWithSeperator({q[rs("TITLE")].asString().trimmed(), q[rs("FIRSTNAME")].asString().trimmed(),
                                            q[rs("CCOMPANY")].asString().trimmed()},
                                           rs(" "));
            // The ID shown comes from the same side as the name: CustID when it is filled, else
            // the vendor's ID.
            rows.push_back({cust.isEmpty() ? q[rs("ID")].asString() : cust, name, q[rs("INVNO")].asString(),
                            dateText(q[rs("DATE")].asDate()), q[rs("CHECK")].asString(),
                            dateText(q[rs("CKDATE")].asDate())});
            amounts_.push_back(q[rs("AMT")].asMoney());
        }
    }
    QStringList headers;
    for (int t : titles)
        headers << LoadZarnResString(t);
    headers << rs("?");
    // The tick column is the last one, counted from 0: column 9 for payments and column 7 for
    // cheques.
    tickColumn_ = int(headers.size()) - 1;
    grid->setColumnCount(int(headers.size()));
    grid->setHorizontalHeaderLabels(headers);
    // The rows must exist before the items are set, because QTableWidget does not take an item for
    // a cell outside its size.
    grid->setRowCount(int(rows.size()));
    for (int r = 0; r < int(rows.size()); ++r) {
        QStringList texts = rows[size_t(r)];
        // The amount and an empty text for the tick follow the texts of the query. The empty cell
        // gets an item too, because Toggle and None use the item of the tick column without
        // testing for null.
        texts << GLMoneyText(amounts_[size_t(r)]) << QString();
        for (int c = 0; c < texts.size(); ++c) {
            auto *item = new QTableWidgetItem(texts[c]);
            // aligns has no entry for the tick column, so that one falls back to centred.
            item->setTextAlignment((c < aligns.size() ? aligns[c] : Qt::AlignHCenter) | Qt::AlignVCenter);
            // The grid owns the item from here on.
            grid->setItem(r, c, item);
        }
    }
    grid->resizeColumnsToContents();

    connect(grid, &QTableWidget::cellDoubleClicked, this, [this](int row, int) { Toggle(row); });
    // With WidgetShortcut the space bar toggles a row only while the grid itself has the focus, so
    // it still presses a focused OK button.
    auto *space = new QShortcut(QKeySequence(Qt::Key_Space), grid, nullptr, nullptr, Qt::WidgetShortcut);
    connect(space, &QShortcut::activated, this, [this] { Toggle(grid->currentRow()); });
    // With this policy the grid's own actions, All and None, make up its context menu.
    grid->setContextMenuPolicy(Qt::ActionsContextMenu);
    auto *all = new QAction(payments ? rs("All ") : rs("All"), grid);
    auto *none = new QAction(rs("None"), grid);
    grid->addAction(all);
    grid->addAction(none);
    connect(all, &QAction::triggered, this, &TfrmBatchHistory::All);
    connect(none, &QAction::triggered, this, &TfrmBatchHistory::None);
    resize(900, 420);
    showTotal();
}

int TfrmBatchHistory::RowCount() const { return grid->rowCount(); }

void TfrmBatchHistory::Toggle(int row)
{
    // currentRow gives -1 when no cell is current, for instance in an empty batch, and the space
    // bar passes that on to here.
    if (row < 0 || row >= int(amounts_.size()))
        return;
    // remove returns true only when the row was ticked, so one call both tests and unticks. total_
    // is kept by adding and subtracting: with amounts 100 and 40 both ticked it is 140, and
    // toggling the first row again leaves 40.
    if (ticked_.remove(row))
        total_ -= amounts_[size_t(row)];
    else {
        ticked_.insert(row);
        total_ += amounts_[size_t(row)];
    }
    grid->item(row, tickColumn_)->setText(ticked_.contains(row) ? QString(QChar(0x2713)) : QString());
    showTotal();
}

// Rows already ticked are passed over, since a second Toggle would untick them and take their
// amount off the total.
void TfrmBatchHistory::All()
{
    for (int r = 0; r < int(amounts_.size()); ++r)
        if (!ticked_.contains(r))
            Toggle(r);
}

// Clears the set and the total directly instead of toggling each row back, then wipes the tick
// cells to match.
void TfrmBatchHistory::None()
{
    ticked_.clear();
    total_ = Money();
    for (int r = 0; r < grid->rowCount(); ++r)
        grid->item(r, tickColumn_)->setText(QString());
    showTotal();
}

void TfrmBatchHistory::showTotal() { lbTotal->setText(GLMoneyText(total_)); }

namespace {

void showHistory(TfrmBatchHistory::Kind kind, const QString &batch)
{
    TdmSys *dm = dmSys();
    // Without a data module there is no connection to read from, so the request ends without a
    // message.
    if (!dm)
        return;
    TfrmBatchHistory form(dm->MainCon(), kind, batch, ui::dialogOwner());
    ui::prompter().runModal(form);
}

} // namespace

void ShowPaymentBatchHistory(const QString &batch) { showHistory(TfrmBatchHistory::Kind::Payments, batch); }
void ShowChequeBatchHistory(const QString &batch) { showHistory(TfrmBatchHistory::Kind::Cheques, batch); }

} // namespace zarn::gl

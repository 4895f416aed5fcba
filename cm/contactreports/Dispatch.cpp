/*
 * Lists items on posted, received orders that are not yet dispatched, lets the user tick them,
 * marks the ticked ones as dispatched and prints the list. OpenDispatchList fills rows_ from the
 * database and empties ticks_, which holds indexes into rows_; the grid, the update and the report
 * all work from that pair. A new sort order, a find and a dispatch go back through
 * OpenDispatchList, so an index holds only until the next reload. The report gets its own copy of
 * the chosen rows and runs while the form is still alive.
 */
#include "zarn/cm/Dispatch.h"
#include "zarn/cm/ContactReportKit.h"

#include "zarn/base/KvoUtil.h"
#include "zarn/base/Print.h"
#include "zarn/base/SmallDialogs.h"
#include "zarn/base/TblSys.h"
#include "zarn/common/Messages.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/Query.h"
#include "zarn/db/SqlTranslator.h"
#include "zarn/db/Transaction.h"
#include "zarn/reportcontrols/KvoRptChoice.h"
#include "zarn/ui/DataControls.h"
#include "zarn/ui/Prompt.h"

#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace zarn::cm {

namespace {

// Widths and alignments run in parallel, one entry for each of the five printed columns. The
// headings in Header and the texts in MakeReport must keep the same count and order.
const TWidths kDispatchWidths{10, 8, 10, 35, 35};
const TAligns kDispatchAligns{TAlignment::taCenter, TAlignment::taRightJustify, TAlignment::taRightJustify, TAlignment::taLeftJustify,
                      TAlignment::taLeftJustify};

// One half of the list: orders of kind "P" reach their document through the
// header, those of kind "M" through each line.
QString part(bool perLine, const QString &sortField, const QString &findColumn)
{
    const QString doc = perLine ? QStringLiteral("D") : QStringLiteral("I");
    QStringList sql = {
        QStringLiteral("SELECT DISTINCT I.\"DATE\" PODATE, %1.PONUMBER INVNO, %1.POTYPE INVTYPE, D.ITEM ITEMNO, I.NUMBER PONO, "
                       "I.TYPE POKIND, IT.\"DESC\" ITEMDESC, C.COMPANY, %2 SORTFLD")
            .arg(doc, QString(sortField).replace(QStringLiteral("%1"), doc)),
        QStringLiteral("FROM IP I INNER JOIN IPDet D ON I.NUMBER = D.NUMBER"),
        QStringLiteral("INNER JOIN ITEM IT ON D.ITEM = IT.ITEM"),
        QStringLiteral("INNER JOIN OE O ON %1.PONUMBER = O.NUMBER AND %1.POTYPE = O.TYPE").arg(doc),
        QStringLiteral("INNER JOIN CUST C ON O.ID = C.ID"),
        QStringLiteral("WHERE I.POSTED = TRUE"),
        QStringLiteral("AND I.PORECEIPT = TRUE"),
        QStringLiteral("AND COALESCE(D.DISPATCHED, FALSE) = FALSE"),
        perLine ? QStringLiteral("AND I.TYPE = 'M'") : QStringLiteral("AND I.TYPE = 'P'"),
    };
    // The column is upper-cased here and the search text in OpenDispatchList, which makes the find
    // ignore case. The :FIND parameter exists only when a column is given, so the caller must bind
    // it under the same condition.
    if (!findColumn.isEmpty())
        sql << QStringLiteral("AND UPPER(%1) LIKE :FIND").arg(QString(findColumn).replace(QStringLiteral("%1"), doc));
    return sql.join(QLatin1Char('\n'));
}

} // namespace

TfrmDispatch::TfrmDispatch(const db::ConnectionPtr &con, QWidget *parent) : TKvoRptForm(parent), con_(con)
{
    setObjectName(QStringLiteral("frmDispatch"));
    setWindowTitle(QStringLiteral("Dispatch Ordered Items"));
    auto *main = new QHBoxLayout(this);
    auto *left = new QVBoxLayout;
    auto *gbItems = new QGroupBox(QStringLiteral("Ordered Items"), this);
    auto *items = new QVBoxLayout(gbItems);
    dbgItems = new QTableWidget(gbItems);
    dbgItems->setObjectName(QStringLiteral("dbgItems"));
    dbgItems->setAccessibleName(gbItems->title());
    // Five data columns and a sixth for the tick mark; fillGrid writes its texts in this order.
    dbgItems->setColumnCount(6);
    dbgItems->setHorizontalHeaderLabels({LoadZarnResString(3002), LoadZarnResString(3036), LoadZarnResString(3035),
                                         LoadZarnResString(3007), LoadZarnResString(3027), LoadZarnResString(3201)});
    dbgItems->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dbgItems->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbgItems->setSelectionMode(QAbstractItemView::SingleSelection);
    dbgItems->verticalHeader()->hide();
    dbgItems->horizontalHeader()->setSectionResizeMode(3, QHeaderView::Stretch);
    dbgItems->setColumnWidth(4, 171);
    ui::setColumnTextWidth(*dbgItems, 5, 70);
    dbgItems->setMinimumSize(720, 260);
    dbgItems->installEventFilter(this);
    items->addWidget(dbgItems);
    left->addWidget(gbItems, 1);

    auto *lower = new QHBoxLayout;
    auto *gbFind = new QGroupBox(LoadZarnResString(5033), this);
    auto *find = new QHBoxLayout(gbFind);
    edFind = new QLineEdit(gbFind);
    edFind->setObjectName(QStringLiteral("edFind"));
    bbnFind = ContactRptButton(gbFind, 2007, "bbnFind");
    bbnFind->setEnabled(false);
    find->addWidget(edFind);
    find->addWidget(bbnFind);
    rgFind = NewChoiceWithoutOption(this, "rgFind");
    rgFind->setTitle(LoadZarnResString(5034));
    // The order of these captions is the order of the finds table in OpenDispatchList, and the
    // captions of rgOrder match its sorts table. Change a list and its table together.
    rgFind->SetItems({QStringLiteral("Inv #"), QStringLiteral("PO #"), QStringLiteral("Desc"), QStringLiteral("Company")});
    rgFind->SetColumns(4);
    rgFind->SetItemIndex(0);
    rgOrder = NewChoiceWithoutOption(this, "rgOrder");
    rgOrder->setTitle(LoadZarnResString(5035));
    rgOrder->SetItems({QStringLiteral("Date"), QStringLiteral("Inv #"), QStringLiteral("PO #"), QStringLiteral("Company")});
    rgOrder->SetColumns(4);
    rgOrder->SetItemIndex(0);
    lower->addWidget(gbFind);
    lower->addWidget(rgFind);
    lower->addWidget(rgOrder);
    left->addLayout(lower);

    auto *buttons = new QVBoxLayout;
    bbnOK = ContactRptButton(this, 2000, "bbnOK");
    bbnDis = ContactRptButton(this, 2117, "bbnDis");
    bbnReport = ContactRptButton(this, 2118, "bbnReport");
    bbnDis->setEnabled(false);
    for (QPushButton *b : {bbnOK, bbnDis, bbnReport})
        buttons->addWidget(b);
    buttons->addStretch();
    main->addLayout(left, 1);
    main->addLayout(buttons);

    // Emptying the box brings back the full list at once, while typed text waits for Return or the
    // button. Text of blanks only leaves the button disabled.
    connect(edFind, &QLineEdit::textChanged, this, [this](const QString &text) {
        bbnFind->setEnabled(!text.trimmed().isEmpty());
        if (text.isEmpty())
            ui::runGuarded([this] { OpenDispatchList(); });
    });
    connect(edFind, &QLineEdit::returnPressed, this, [this] {
        if (!edFind->text().isEmpty())
            ui::runGuarded([this] { OpenDispatchList(); });
    });
    connect(bbnFind, &QPushButton::clicked, this, [this] { ui::runGuarded([this] { OpenDispatchList(); }); });
    // Choosing another find column drops the old text. The reload then comes from textChanged,
    // which Qt sends only if the text really changed, so with an empty box nothing is read again.
    // The handlers are set after the first choices above, so those cannot start a reload.
    rgFind->OnClick = [this](QObject *) { edFind->clear(); };
    rgOrder->OnClick = [this](QObject *) { ui::runGuarded([this] { OpenDispatchList(); }); };
    connect(dbgItems, &QTableWidget::cellDoubleClicked, this, [this] { ToggleCurrent(); });
    connect(bbnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(bbnDis, &QPushButton::clicked, this, [this] { ui::runGuarded([this] { DispatchClick(); }); });
    connect(bbnReport, &QPushButton::clicked, this, [this] { ui::runGuarded([this] { ReportClick(); }); });
    // This first load is not wrapped in runGuarded, so a failure leaves the constructor as an
    // exception and no form is shown.
    OpenDispatchList();
    setFixedSize(sizeHint());
    CenterFormOnScreen(this);
}

void TfrmDispatch::OpenDispatchList()
{
    // Indexed by the radio groups' positions. Item 1 of rgOrder, "Inv #", sorts by
    // UPPER(%1.PONUMBER); item 2 of rgFind, "Desc", searches IT."DESC". The qBound calls turn an
    // index of -1, no choice, into 0 and keep larger ones within the four entries.
    static const char *const sorts[] = {"I.\"DATE\"", "UPPER(%1.PONUMBER)", "UPPER(I.NUMBER)", "UPPER(C.COMPANY)"};
    static const char *const finds[] = {"%1.PONUMBER", "I.NUMBER", "IT.\"DESC\"", "C.COMPANY"};
    const QString sort = QLatin1String(sorts[qBound(0, rgOrder->ItemIndex(), 3)]);
    const QString text = edFind->text().trimmed();
    const QString findColumn = text.isEmpty() ? QString() : QLatin1String(finds[qBound(0, rgFind->ItemIndex(), 3)]);
    auto run = [&](const QString &column) {
        // Both halves must select the same columns for the UNION. The sort expression differs
        // between them, D or I, so it travels as the output column SORTFLD, since an ORDER BY
        // after a UNION can only rely on output columns. PONO, ITEMNO and INVNO then settle the
        // order of rows with equal sort values.
        db::Query q(con_, part(false, sort, column) + QStringLiteral("\nUNION\n") + part(true, sort, column)
                              + QStringLiteral("\nORDER BY SORTFLD, PONO, ITEMNO, INVNO"));
        // The parameter is named in both halves but set once, by name.
        if (!column.isEmpty())
            q.setParam(QStringLiteral("FIND"), db::likeContains(text.toUpper()));
        std::vector<TDispatchRow> rows;
        for (q.open(); !q.eof(); q.next())
            rows.push_back({q[QStringLiteral("PODATE")].asDate(), q[QStringLiteral("INVNO")].asString(),
                            q[QStringLiteral("INVTYPE")].asString(), q[QStringLiteral("ITEMNO")].asString(),
                            q[QStringLiteral("PONO")].asString(), q[QStringLiteral("POKIND")].asString(),
                            q[QStringLiteral("ITEMDESC")].asString(), q[QStringLiteral("COMPANY")].asString()});
        return rows;
    };
    // The new rows replace rows_ only after a run has succeeded. If the second run throws as well,
    // the exception goes on to the caller, and the old rows and ticks stay as they were.
    try {
        rows_ = run(findColumn);
    } catch (const std::exception &) {
        // A find the database cannot take lists without it.
        rows_ = run(QString());
    }
    // Ticks are row positions, so after a reload they would point at other items; they must be
    // dropped before the grid is drawn.
    ticks_.clear();
    fillGrid();
    ticksChanged();
}

void TfrmDispatch::fillGrid()
{
    // The current row is read before the refill and set again afterwards if it still exists, so
    // that ticking with the space bar keeps its place in the list.
    const int current = dbgItems->currentRow();
    dbgItems->setRowCount(int(rows_.size()));
    for (int r = 0; r < int(rows_.size()); ++r) {
        const TDispatchRow &row = rows_[size_t(r)];
        const QStringList texts = {row.date.toString(db::shortDateFormat()), row.invNo.trimmed(), row.poNo.trimmed(),
                                   row.desc, row.company, ticks_.contains(r) ? QStringLiteral("\u2714") : QString()};
        for (int c = 0; c < texts.size(); ++c) {
            auto *cell = new QTableWidgetItem(texts[c]);
            cell->setTextAlignment(c == 0 || c == 5 ? Qt::AlignCenter : c < 3 ? Qt::AlignRight | Qt::AlignVCenter
                                                                             : Qt::AlignLeft | Qt::AlignVCenter);
            // The table takes ownership of the cell and deletes the one it replaces, so repeated
            // refills do not pile up items.
            dbgItems->setItem(r, c, cell);
        }
    }
    if (current >= 0 && current < int(rows_.size()))
        dbgItems->setCurrentCell(current, 0);
}

void TfrmDispatch::ticksChanged()
{
    bbnDis->setEnabled(!ticks_.isEmpty());
}

void TfrmDispatch::ToggleCurrent()
{
    if (rows_.empty())
        return;
    // With no current row the index is -1, and the first row is taken instead.
    const int row = qMax(0, dbgItems->currentRow());
    // remove() returns false when the row was not ticked, and only then is it inserted. One call
    // thus flips the state: ticks {2, 5} become {5} on row 2 and {2, 3, 5} on row 3.
    if (!ticks_.remove(row))
        ticks_.insert(row);
    fillGrid();
    ticksChanged();
}

bool TfrmDispatch::eventFilter(QObject *watched, QEvent *event)
{
    // Returning true swallows the key before the table sees it. Space must be taken here to toggle
    // the tick, and other printable keys would otherwise start the table's own search by typed
    // letters.
    if (watched == dbgItems && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Space) {
            ToggleCurrent();
            return true;
        }
        // Every other typed key is ignored; moving about still works.
        if (!key->text().isEmpty() && key->text().at(0).isPrint())
            return true;
    }
    return TKvoRptForm::eventFilter(watched, event);
}

// Works by order number and item rather than by a single line. The list is read with DISTINCT, so
// two waiting lines with the same order, item and document show as one row, and this statement
// marks them both. The values are bound as read, untrimmed; trimming is for display only.
int MarkDispatched(db::Connection &con, const TDispatchRow &row)
{
    // Only lines still waiting on a received, posted order, checked again
    // here; of an "M" order only those of the row's customer document.
    QString sql = QStringLiteral("UPDATE IPDet SET DISPATCHED = TRUE WHERE NUMBER = :PONO AND ITEM = :ITEM "
                                 "AND COALESCE(DISPATCHED, FALSE) = FALSE "
                                 "AND NUMBER IN (SELECT NUMBER FROM IP WHERE POSTED = TRUE AND PORECEIPT = TRUE)");
    db::Params params{{QStringLiteral("PONO"), row.poNo}, {QStringLiteral("ITEM"), row.item}};
    if (row.poKind.trimmed() == QLatin1String("M")) {
        sql += QStringLiteral(" AND PONUMBER = :INVNO AND POTYPE = :INVTYPE");
        params.insert(QStringLiteral("INVNO"), row.invNo);
        params.insert(QStringLiteral("INVTYPE"), row.invType);
    }
    return con.execute(sql, params);
}

void TfrmDispatch::DispatchClick()
{
    // Declared before the transaction and therefore destroyed after it, so the list is read again
    // only once the transaction object is gone. It runs after a commit and after an exception
    // alike, and the reload also clears the ticks.
    struct Reopen {
        TfrmDispatch *form;
        ~Reopen() { ui::runGuarded([this] { form->OpenDispatchList(); }); }
    } reopen{this};
    // All ticked rows share one transaction, and an exception from any update skips the commit.
    db::Transaction unit(*con_);
    for (int r : ticks_)
        MarkDispatched(*con_, rows_[size_t(r)]);
    unit.commit();
}

std::vector<TDispatchRow> TfrmDispatch::ReportRows(bool all) const
{
    std::vector<TDispatchRow> rows;
    // Goes by position rather than through ticks_, so the printed rows keep the order of the list.
    for (int r = 0; r < int(rows_.size()); ++r)
        if (all || ticks_.contains(r))
            rows.push_back(rows_[size_t(r)]);
    return rows;
}

void TfrmDispatch::ReportClick()
{
    // Only Yes prints the whole list; any other answer prints the ticked rows. With nothing ticked
    // that is an empty set, which MakeReport turns into a page with headings alone.
    const bool all = ui::prompter().message(ui::MessageKind::Confirm, 5373, LoadZarnResString(5373),
                                            ui::Button::Yes | ui::Button::No,
                                            {{ui::Button::Yes, LoadZarnResString(2151)}, {ui::Button::No, LoadZarnResString(2152)}})
        == ui::Button::Yes;
    TDispatchRpt report(*this, ReportRows(all));
    report.RunReportB();
}

TDispatchRpt::TDispatchRpt(TfrmDispatch &form, std::vector<TDispatchRow> rows) : rows_(std::move(rows))
{
    Title = QStringLiteral("Dispatch Report");
    // The report refers to the form without adopting it here: the form belongs to
    // ShowDispatchOrderedItems and stays open behind the report.
    SetForm(&form);
    SetOrientation(TKvoReportOrientation::roLandscape);
    ReportWidth = CalcWidth(kDispatchWidths);
}

void TDispatchRpt::Header()
{
    TKvoReport::Header();
    AddColsFixedWidths(kDispatchWidths, kDispatchAligns,
                       {QStringLiteral("Date"), QStringLiteral("Inv. #"), QStringLiteral("P.O. #"), QStringLiteral("Description"),
                        QStringLiteral("Company / Name")},
                       true);
    // One character for each of the five columns.
    AddSeparators(kDispatchWidths, QStringLiteral("====="));
}

bool TDispatchRpt::MakeReport()
{
    // A local object ends the wait message on every way out, including the throw below.
    struct WaitEnd {
        ~WaitEnd() { PleaseWaitEnd(); }
    } waitEnd;
    try {
        PleaseWait(LoadZarnResString(5001));
        // Without rows the page still carries its headings.
        if (rows_.empty())
            NewPage();
        for (const TDispatchRow &row : rows_)
            AddColsFixedWidths(kDispatchWidths, kDispatchAligns,
                               {row.date.toString(db::shortDateFormat()), row.invNo.trimmed(), row.poNo.trimmed(), row.desc,
                                row.company});
        FillOut();
        return true;
    } catch (const std::exception &e) {
        // The page is completed before the error leaves. Every standard exception is reported
        // under code 6005 with its own text as the argument.
        FillOut();
        throw EZarnException(6005, {}, {QString::fromUtf8(e.what())});
    }
}

void ShowDispatchOrderedItems()
{
    TfrmDispatch form(dmSys()->MainCon(), ui::dialogOwner());
    ui::prompter().runModal(form);
}

} // namespace zarn::cm

// The letter form's two pick dialogs: the extra texts a letter carries and
// the related customers a tender goes to.
#include "zarn/cm/QuoteGrpWord.h"

#include "LetterText.h"
#include "WordFill.h"

#include "zarn/base/TblSys.h"
#include "zarn/common/Messages.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/SqlTranslator.h"
#include "zarn/ui/Prompt.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace zarn::cm::letters {

// ---- extra texts ---------------------------------------------------------------------

TfrmSelectExtraText::TfrmSelectExtraText(QWidget *owner, QList<int> *list) : QDialog(owner), list_(list)
{
    // The caller owns the list and must keep it alive while the dialog is in use. Refusing null
    // here lets the constructor and accept() dereference list_ without further checks.
    if (!list_)
        throw EZarnException(s("List not set."));
    setObjectName(s("frmSelectExtraText"));
    setWindowTitle(s("Select Extra Text"));
    auto *lay = new QHBoxLayout(this);
    auto *boxes = new QVBoxLayout;
    lay->addLayout(boxes);
    gbExtraText = new QGroupBox(FormatZarnMessage(5380, QList<int>{574}, {}), this);
    gbExtraText->setObjectName(s("gbExtraText"));
    auto *listLay = new QVBoxLayout(gbExtraText);
    cklExtras = new QListWidget(gbExtraText);
    cklExtras->setObjectName(s("cklExtras"));
    // itemEntered is emitted for plain mouse movement only with tracking on; without it the
    // preview would need a held button.
    cklExtras->setMouseTracking(true);
    // Mouse events over the entries go to the viewport, not to the list widget, so the filter that
    // catches Leave has to sit there.
    cklExtras->viewport()->installEventFilter(this);
    listLay->addWidget(cklExtras);
    boxes->addWidget(gbExtraText);
    auto *gbText = new QGroupBox(s("Extra Text"), this);
    auto *textLay = new QVBoxLayout(gbText);
    lbText = new QLabel(gbText);
    lbText->setObjectName(s("lbText"));
    lbText->setWordWrap(true);
    // The label is still empty when adjustSize() runs, so the minimum height reserves room for the
    // preview.
    lbText->setMinimumHeight(60);
    lbText->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    textLay->addWidget(lbText);
    boxes->addWidget(gbText);

    for (const QVariantMap &r : RowsOf(*dmSys()->MainCon(), s("SELECT ID, Descript FROM QuoteMergeExtra ORDER BY ID"), {})) {
        const int id = r.value(s("ID")).toInt();
        auto *item = new QListWidgetItem(r.value(s("DESCRIPT")).toString().trimmed(), cklExtras);
        // The entry shows only its description, so the ID travels in UserRole, where ShowTextOf()
        // and accept() read it back after sorting has moved the rows.
        item->setData(Qt::UserRole, id);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(list_->contains(id) ? Qt::Checked : Qt::Unchecked);
    }
    // Sorting by caption replaces the ID order of the query. This is also the order in which
    // accept() writes the chosen IDs.
    cklExtras->sortItems();
    connect(cklExtras, &QListWidget::itemEntered, this, [this](QListWidgetItem *item) { ShowTextOf(item); });

    auto *buttons = new QVBoxLayout;
    auto *ok = new QPushButton(LoadZarnResString(2000), this);
    ok->setObjectName(s("bbnOK"));
    auto *cancel = new QPushButton(LoadZarnResString(2001), this);
    cancel->setObjectName(s("bbnCancel"));
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    buttons->addStretch();
    lay->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    adjustSize();
}

// Shows the full text of the hovered entry, or clears the label for null. Texts are fetched one at
// a time on hover; the constructor loads only IDs and descriptions.
void TfrmSelectExtraText::ShowTextOf(QListWidgetItem *item)
{
    // Read again only when the entry under the mouse changes.
    if (item == shownItem_)
        return;
    shownItem_ = item;
    if (!item) {
        lbText->clear();
        return;
    }
    lbText->setText(dmSys()->MainCon()
                        ->scalar(s("SELECT ExtraText FROM QuoteMergeExtra WHERE ID = :ID"), {{s("ID"), item->data(Qt::UserRole)}})
                        .toString());
}

bool TfrmSelectExtraText::eventFilter(QObject *watched, QEvent *event)
{
    // Clearing through ShowTextOf() also resets shownItem_, so coming back to the same entry loads
    // its text again. The event is still passed on to the base class.
    if (watched == cklExtras->viewport() && event->type() == QEvent::Leave)
        ShowTextOf(nullptr);
    return QDialog::eventFilter(watched, event);
}

// Rebuilds the caller's list from the check marks. It is touched only here, so Cancel leaves it as
// it was. An ID that came in with no matching row in QuoteMergeExtra is dropped.
void TfrmSelectExtraText::accept()
{
    list_->clear();
    for (int i = 0; i < cklExtras->count(); ++i)
        if (cklExtras->item(i)->checkState() == Qt::Checked)
            *list_ << cklExtras->item(i)->data(Qt::UserRole).toInt();
    QDialog::accept();
}

// ---- the tender's customers --------------------------------------------------------------

namespace {

// Indexed by the button ids of both choice boxes, so the order must match the captions in
// choiceBox(). The names are pasted into the SQL text, because a column cannot be a bound
// parameter; keep them fixed literals.
const char *const kCustColumns[4] = {"C.ID", "C.COMPANY", "C.ADDR1", "C.PHONE"};

// Builds a titled box of four exclusive radio buttons and returns the group, whose checkedId() is
// the index into kCustColumns. The chosen argument must be 0 to 3, since button() returns null for
// an unknown id.
QButtonGroup *choiceBox(QWidget *owner, QVBoxLayout *into, int title, const char *name, int chosen)
{
    auto *box = new QGroupBox(LoadZarnResString(title), owner);
    box->setObjectName(s(name));
    auto *lay = new QVBoxLayout(box);
    auto *group = new QButtonGroup(owner);
    const int items[4] = {3026, 3027, 3043, 3045};
    for (int i = 0; i < 4; ++i) {
        auto *rb = new QRadioButton(LoadZarnResString(items[i]), box);
        // The index is appended to the name, so "rgFindBy" gives rgFindBy0 to rgFindBy3.
        rb->setObjectName(s(name) + QString::number(i));
        group->addButton(rb, i);
        lay->addWidget(rb);
    }
    group->button(chosen)->setChecked(true);
    into->addWidget(box);
    return group;
}

} // namespace

TfrmQuoteGrpToWordCustomers::TfrmQuoteGrpToWordCustomers(const QString &custID, QWidget *parent)
    : QDialog(parent), custID_(custID)
{
    setObjectName(s("frmQuoteGrpToWordCustomers"));
    setWindowTitle(s("Select Customers for Tender"));
    auto *lay = new QHBoxLayout(this);
    auto *main = new QVBoxLayout;
    lay->addLayout(main);
    auto *gbFind = new QGroupBox(LoadZarnResString(5033), this);
    gbFind->setObjectName(s("gbFind"));
    auto *findLay = new QVBoxLayout(gbFind);
    auto *findRow = new QHBoxLayout;
    edFind = new QLineEdit(gbFind);
    edFind->setObjectName(s("edFind"));
    bbnFind = new QPushButton(LoadZarnResString(2007), gbFind);
    bbnFind->setObjectName(s("bbnFind"));
    bbnFind->setEnabled(false);
    findRow->addWidget(edFind);
    findRow->addWidget(bbnFind);
    findLay->addLayout(findRow);
    auto *choices = new QHBoxLayout;
    auto *byCol = new QVBoxLayout;
    auto *orderCol = new QVBoxLayout;
    choices->addLayout(byCol);
    choices->addLayout(orderCol);
    findLay->addLayout(choices);
    // Both boxes start at index 1, so the dialog opens finding and ordering by C.COMPANY.
    rgFindBy = choiceBox(this, byCol, 5034, "rgFindBy", 1);
    rgOrderBy = choiceBox(this, orderCol, 5035, "rgOrderBy", 1);
    ckbDesc = new QCheckBox(LoadZarnResString(5036), gbFind);
    ckbDesc->setObjectName(s("ckbDesc"));
    orderCol->addWidget(ckbDesc);
    main->addWidget(gbFind);

    // Column 0 holds the tick mark and columns 1 to 4 follow the order of kCustColumns.
    // ToggleRow() and Listed() rely on these positions.
    dbgData = new QTableWidget(0, 5, this);
    dbgData->setObjectName(s("dbgData"));
    dbgData->setHorizontalHeaderLabels({LoadZarnResString(3202), LoadZarnResString(3026), LoadZarnResString(3027),
                                        LoadZarnResString(3043), LoadZarnResString(3045)});
    dbgData->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbgData->setSelectionMode(QAbstractItemView::SingleSelection);
    dbgData->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dbgData->verticalHeader()->hide();
    dbgData->setColumnWidth(0, 40);
    dbgData->setColumnWidth(2, 200);
    dbgData->setColumnWidth(3, 160);
    dbgData->installEventFilter(this);
    main->addWidget(dbgData);

    auto *buttons = new QVBoxLayout;
    const auto button = [&](const char *name, int text) {
        auto *b = new QPushButton(LoadZarnResString(text), this);
        b->setObjectName(s(name));
        buttons->addWidget(b);
        return b;
    };
    bbnOK = button("bbnOK", 2000);
    bbnCancel = button("bbnCancel", 2001);
    button("bbnHelp", 2003);
    buttons->addStretch();
    lay->addLayout(buttons);
    // ToggleRow() enables OK once something is ticked, so an empty choice cannot be confirmed with
    // the button.
    bbnOK->setEnabled(false);

    // Typing does not query by itself; the search waits for the button or Return. Only a fully
    // emptied field reloads at once, while a field of blanks just disables Find.
    connect(edFind, &QLineEdit::textChanged, this, [this](const QString &text) {
        bbnFind->setEnabled(!text.trimmed().isEmpty());
        if (text.isEmpty())
            RefreshList();
    });
    connect(edFind, &QLineEdit::returnPressed, this, [this] {
        if (bbnFind->isEnabled())
            RefreshList();
    });
    connect(bbnFind, &QPushButton::clicked, this, [this] { RefreshList(); });
    // Clearing a filled field emits textChanged, which reloads the whole list. If the field is
    // already empty nothing is emitted, and none is needed, as the find column has no effect then.
    connect(rgFindBy, &QButtonGroup::idClicked, this, [this] { edFind->clear(); });
    connect(rgOrderBy, &QButtonGroup::idClicked, this, [this] { RefreshList(); });
    connect(ckbDesc, &QCheckBox::toggled, this, [this] { RefreshList(); });
    connect(dbgData, &QTableWidget::cellDoubleClicked, this, [this](int row, int) { ToggleRow(row); });
    connect(bbnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(bbnCancel, &QPushButton::clicked, this, &QDialog::reject);
    // The first fill reads the find field, both groups and the check box, so it has to come after
    // they are built.
    RefreshList();
    resize(720, 460);
}

bool TfrmQuoteGrpToWordCustomers::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == dbgData && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent *>(event)->key() == Qt::Key_Space) {
        // With no current row this passes -1, which ToggleRow() ignores. Returning true keeps the
        // table from handling the space key itself.
        ToggleRow(dbgData->currentRow());
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// Queries the related customers again with the current find text, column and order, then refills
// the table. Ticks live in ticked_, not in the table, so they survive each refill.
void TfrmQuoteGrpToWordCustomers::RefreshList()
{
    const QString find = edFind->text().trimmed().toUpper();
    // checkedId() is -1 when no button is checked; the clamp keeps the array index valid.
    const int order = std::max(0, rgOrderBy->checkedId());
    const int by = std::max(0, rgFindBy->checkedId());
    // With order 1 and by 3, the filtered statement selects UPPER(C.COMPANY) as SORTFLD, adds AND
    // UPPER(C.PHONE) LIKE :FIND and ends in ORDER BY SORTFLD. Upper case on both sides makes the
    // find ignore case.
    const auto build = [&](bool filtered) {
        QString sql = s("SELECT C.ID, C.COMPANY, C.ADDR1, C.PHONE, UPPER(%1) SORTFLD "
                        "FROM CUST C INNER JOIN CUSTRELATE R ON C.ID = R.RELATED WHERE TRIM(R.CUSTID) = :CUST ")
                          .arg(s(kCustColumns[order]));
        if (filtered)
            sql += s("AND UPPER(%1) LIKE :FIND ").arg(s(kCustColumns[by]));
        sql += ckbDesc->isChecked() ? s("ORDER BY SORTFLD DESC") : s("ORDER BY SORTFLD");
        return sql;
    };
    db::Params params{{s("CUST"), custID_.trimmed()}};
    QList<QVariantMap> rows;
    if (!find.isEmpty()) {
        params.insert(s("FIND"), db::likeContains(find));
        try {
            rows = RowsOf(*dmSys()->MainCon(), build(true), params);
        } catch (const std::exception &) {
            // A find the list cannot hold falls back to the whole list.
            params.remove(s("FIND"));
            // The unfiltered statement has no :FIND, hence the removal above. A failure of this
            // second query is not caught and reaches the caller.
            rows = RowsOf(*dmSys()->MainCon(), build(false), params);
        }
    } else {
        rows = RowsOf(*dmSys()->MainCon(), build(false), params);
    }
    dbgData->setRowCount(int(rows.size()));
    for (int i = 0; i < rows.size(); ++i) {
        // The untrimmed ID is the key for ticks, both in UserRole and in ticked_; column 1 only
        // displays a trimmed copy.
        const QString id = rows.at(i).value(s("ID")).toString();
        auto *tick = new QTableWidgetItem(ticked_.contains(id) ? QString(QChar(0x2713)) : QString());
        tick->setData(Qt::UserRole, id);
        tick->setTextAlignment(Qt::AlignCenter);
        // The table owns its items, and setItem() deletes the one it replaces.
        dbgData->setItem(i, 0, tick);
        dbgData->setItem(i, 1, new QTableWidgetItem(id.trimmed()));
        dbgData->setItem(i, 2, new QTableWidgetItem(rows.at(i).value(s("COMPANY")).toString().trimmed()));
        dbgData->setItem(i, 3, new QTableWidgetItem(rows.at(i).value(s("ADDR1")).toString().trimmed()));
        dbgData->setItem(i, 4, new QTableWidgetItem(rows.at(i).value(s("PHONE")).toString().trimmed()));
    }
    if (!rows.isEmpty())
        dbgData->setCurrentCell(0, 1);
}

void TfrmQuoteGrpToWordCustomers::ToggleRow(int row)
{
    // Row -1 arrives from the space key when the table has no current cell.
    if (row < 0 || row >= dbgData->rowCount())
        return;
    const QString id = dbgData->item(row, 0)->data(Qt::UserRole).toString();
    // removeOne() returns false when the ID was not ticked, and then it is appended. The list thus
    // keeps ticking order: tick A, tick B, untick A, tick A gives B, A.
    if (!ticked_.removeOne(id))
        ticked_ << id;
    // Counts ticks on customers hidden by the current find as well, so OK can be enabled with no
    // mark in view.
    bbnOK->setEnabled(!ticked_.isEmpty());
    dbgData->item(row, 0)->setText(ticked_.contains(id) ? QString(QChar(0x2713)) : QString());
}

// Returns the trimmed IDs of the rows now in the table, in display order, ticked or not.
QStringList TfrmQuoteGrpToWordCustomers::Listed() const
{
    QStringList ids;
    for (int i = 0; i < dbgData->rowCount(); ++i)
        ids << dbgData->item(i, 1)->text();
    return ids;
}

// Replaces the target's content with all ticked IDs, including those the current find hides.
void TfrmQuoteGrpToWordCustomers::GetTicked(QStringList *list) const
{
    if (list)
        *list = ticked_;
}

// Runs the dialog modally. On anything but OK it returns false and leaves the list unchanged; on
// OK the old content is overwritten.
bool SelectTenderCustomers(const QString &custID, QStringList &list)
{
    TfrmQuoteGrpToWordCustomers dlg(custID, ui::dialogOwner());
    if (ui::prompter().runModal(dlg) != QDialog::Accepted)
        return false;
    dlg.GetTicked(&list);
    return true;
}

} // namespace zarn::cm::letters

/*
 * Makes Word letters for quotes, quote groups, orders and invoices, and opens, remerges or emails
 * the ones made earlier. ShowQuoteGroupToWord builds the letter form and, when the document's
 * recorded letter is still on disk, asks first what to do with it. The form gathers its boxes into
 * one options record, which TQuoteLetterMerge writes into a new document from a template or, in a
 * remerge, into the existing letter. OK runs through accept() into CreateDocument, which checks,
 * merges, saves and then records the file in OE for the next time. The flags remerge_, tender_ and
 * email_ carry the mode between these methods.
 */
#include "zarn/cm/QuoteGrpWord.h"

#include "LetterText.h"
#include "WordFill.h"

#include "zarn/base/KvoUtil.h"
#include "zarn/base/ModuleStart.h"
#include "zarn/base/SmallDialogs.h"
#include "zarn/base/TblSys.h"
#include "zarn/common/Messages.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/Transaction.h"
#include "zarn/orders/QuoteUpgrade.h"
#include "zarn/docx/WordHelper.h"
#include "zarn/orders/EditorDialogs.h"
#include "zarn/orders/OERaveDocs.h"
#include "zarn/ui/Prompt.h"

#include <QAction>
#include <QApplication>
#include <QFocusEvent>
#include <QRegularExpressionValidator>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPlainTextEdit>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTableWidget>
#include <QVBoxLayout>

namespace zarn::cm::letters {

namespace {

// Invoices and orders are named as such; every other kind is a quote.
TDocType displayKind(TDocType kind)
{
    return kind == dtInvoice ? dtInvoice : kind == dtOrder ? dtOrder : dtQuote;
}

// A button's id is its position in items, so callers compare checkedId() with a position or cast
// it to an enum. Changing the order of the captions therefore changes what a choice means.
QButtonGroup *radioBox(QWidget *owner, QVBoxLayout *into, const QString &title, const QString &name,
                       const QStringList &items, int chosen)
{
    auto *box = new QGroupBox(title, owner);
    box->setObjectName(name);
    auto *lay = new QVBoxLayout(box);
    auto *group = new QButtonGroup(owner);
    for (int i = 0; i < items.size(); ++i) {
        auto *rb = new QRadioButton(items.at(i), box);
        rb->setObjectName(name + QString::number(i));
        group->addButton(rb, i);
        lay->addWidget(rb);
    }
    // A chosen position outside the list leaves nothing checked, and checkedId() then gives -1.
    if (auto *b = group->button(chosen))
        b->setChecked(true);
    into->addWidget(box);
    return group;
}

// A percentage the letter takes: a number above 0 and at most 100.
bool validPercent(const QString &text)
{
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    return ok && v > 0 && v <= 100;
}

// An upgrade row: the offered item's code in a box at the left, the price
// difference in one at the right, the description between them.
class UpgradeRowDelegate : public QStyledItemDelegate {
public:
    // The list is borrowed by pointer and the rows are painted from it, not from the widget's
    // items. Both must therefore hold the same upgrades in the same order.
    UpgradeRowDelegate(const QList<orders::TQuoteUpgradeRec> *rows, QObject *parent)
        : QStyledItemDelegate(parent), rows_(rows)
    {
    }
    // Rows are 16 pixels high whatever the font; paint takes 2 off each edge, which leaves 12 for
    // the text.
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        return {QStyledItemDelegate::sizeHint(option, index).width(), 16};
    }
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        // While a row is being added or removed, the widget and the list can differ in length for
        // a moment; a row without a record is left unpainted.
        if (index.row() >= rows_->size())
            return;
        const orders::TQuoteUpgradeRec &u = rows_->at(index.row());
        const bool selected = option.state & QStyle::State_Selected;
        const QPalette &pal = option.palette;
        // The view paints all rows with the same painter, so the pen set here must not leak into
        // the next row.
        painter->save();
        painter->fillRect(option.rect, selected ? pal.highlight() : pal.base());
        painter->setPen(selected ? pal.highlightedText().color() : pal.text().color());
        const QRect r = option.rect.adjusted(2, 2, -2, -2);
        const QRect left(r.left(), r.top(), 60, r.height());
        const QRect right(r.right() - 59, r.top(), 60, r.height());
        // For a row 200 pixels wide starting at 0, left covers 2 to 61, right covers 138 to 197
        // and middle gets 66 to 133, which leaves 4 free pixels on both sides of the description.
        const QRect middle(left.right() + 5, r.top(), right.left() - 4 - (left.right() + 5), r.height());
        painter->drawText(left, Qt::AlignRight | Qt::AlignVCenter, u.OptionItem.trimmed());
        painter->drawText(right, Qt::AlignRight | Qt::AlignVCenter, MoneyText(u.PriceDifference));
        painter->drawText(middle, Qt::AlignLeft | Qt::AlignVCenter, u.ReplacementItem.trimmed());
        painter->restore();
    }

private:
    const QList<orders::TQuoteUpgradeRec> *rows_;
};

} // namespace

// ---- the choice dialog --------------------------------------------------------------

TfrmQuoteGrpWordDlg::TfrmQuoteGrpWordDlg(TDocType kind, QWidget *parent) : QDialog(parent)
{
    setObjectName(s("frmQuoteGrpWordDlg"));
    setWindowTitle(s("%1 already exists").arg(GetDocName(kind)));
    auto *lay = new QVBoxLayout(this);
    // The positions are the numbers ShowQuoteGroupToWord switches on: 1 opens, 2 remerges, 3
    // emails, and 0 goes on to a new letter. Open is checked at the start, and OK is the default
    // button.
    rgOpen = radioBox(this, lay, s("Options"), s("rgOpen"), {s("Create New"), s("Open"), s("Remerge"), s("Email")}, 1);
    auto *buttons = new QHBoxLayout;
    auto *ok = new QPushButton(LoadZarnResString(2000), this);
    ok->setObjectName(s("bbnOK"));
    auto *cancel = new QPushButton(LoadZarnResString(2001), this);
    cancel->setObjectName(s("bbnCancel"));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    lay->addLayout(buttons);
    adjustSize();
}

int TfrmQuoteGrpWordDlg::GetChoice() const
{
    // With nothing checked the id is -1, which becomes 0 and so means Create New.
    return std::max(0, rgOpen->checkedId());
}

// ---- the letter form ----------------------------------------------------------------------

TfrmQuoteGrpWord::TfrmQuoteGrpWord(db::ConnectionPtr con, const QString &docNumber, TDocType kind, QWidget *parent)
    : QDialog(parent), con_(std::move(con)), docNumber_(docNumber), kind_(kind)
{
    setObjectName(s("frmQuoteGrpWord"));
    db::Connection &c = *con_;
    custID_ = TdmQuoteWord(con_).GetDocumentCustomer(docNumber_, kind_);
    setWindowTitle(FormatZarnMessage(5336, {GetDocName(kind_), docNumber_.trimmed()}));

    // Defaults from the user's rights: a later layout right wins.
    const QString user = CurrentModuleUser().userName;
    const auto holds = [&](int menu) { return CheckRights(user, menu, c); };
    // A user with none of the three rights gets 0, Itemised. One who holds 38 and 40 ends on 2,
    // Summarised, because the loop goes on after a hit.
    int type = 0;
    for (const auto &[right, layout] : {std::pair{38, 0}, {39, 1}, {40, 2}})
        if (holds(right))
            type = layout;

    auto *outer = new QVBoxLayout(this);
    pages = new QTabWidget(this);
    pages->setObjectName(s("pages"));
    auto *tsCreate = new QWidget(pages);
    tsCreate->setObjectName(s("tsCreate"));
    auto *lay = new QVBoxLayout(tsCreate);
    createLay_ = lay;
    pages->addTab(tsCreate, s("Create"));
    outer->addWidget(pages);
    gbDocs = new QGroupBox(LoadZarnResString(452), this);
    gbDocs->setObjectName(s("gbDocs"));
    auto *docsLay = new QVBoxLayout(gbDocs);
    dbgDocs = new QTableWidget(gbDocs);
    dbgDocs->setObjectName(s("dbgDocs"));
    dbgDocs->setAccessibleName(gbDocs->title());
    dbgDocs->setColumnCount(2);
    dbgDocs->setHorizontalHeaderLabels({LoadZarnResString(3203), LoadZarnResString(3075)});
    dbgDocs->setColumnWidth(0, 125);
    dbgDocs->setColumnWidth(1, 245);
    dbgDocs->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbgDocs->setSelectionMode(QAbstractItemView::SingleSelection);
    dbgDocs->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dbgDocs->verticalHeader()->hide();
    for (const QVariantMap &r : RowsOf(c, s("SELECT DESCRIPT, MacroName, SavePath FROM MACROS ORDER BY DESCRIPT"), {}))
        templates_ << TQuoteLetterTemplate{r.value(s("DESCRIPT")).toString().trimmed(),
                                           r.value(s("MACRONAME")).toString().trimmed(),
                                           r.value(s("SAVEPATH")).toString().trimmed()};
    // Grid row i shows templates_[i]. The chosen template is found by row number alone, so the
    // grid must not be sorted or filtered apart from the list.
    dbgDocs->setRowCount(int(templates_.size()));
    for (int i = 0; i < templates_.size(); ++i) {
        dbgDocs->setItem(i, 0, new QTableWidgetItem(templates_.at(i).Descript));
        dbgDocs->setItem(i, 1, new QTableWidgetItem(templates_.at(i).SavePath));
    }
    // Starts with a template chosen, so that OK can be used without first clicking in the grid.
    if (!templates_.isEmpty())
        dbgDocs->selectRow(0);
    docsLay->addWidget(dbgDocs);
    lay->addWidget(gbDocs);

    auto *columns = new QHBoxLayout;
    auto *left = new QVBoxLayout;
    auto *right = new QVBoxLayout;
    columns->addLayout(left);
    columns->addLayout(right);
    lay->addLayout(columns);
    rgNames = radioBox(this, left, s("Item Names"), s("rgNames"), {s("Real"), s("Alias")}, 0);
    rgType = radioBox(this, left, s("Type"), s("rgType"), {s("Itemised"), s("Itemised (No Summary)"), s("Summarised")}, type);
    // This box is named gbPrompt and not after its group as the other two are; ShowRemerge looks
    // it up under that name.
    rgPrompt = radioBox(this, left, s("Prompt Payment"), s("gbPrompt"), {s("None"), s("Member"), s("Total")}, 0);
    edPayment = new QLineEdit(this);
    edPayment->setObjectName(s("edPayment"));
    edPayment->hide();
    left->addWidget(edPayment);

    gbDeposit = new QGroupBox(s("Deposit "), this);
    gbDeposit->setObjectName(s("gbDeposit"));
    auto *depLay = new QHBoxLayout(gbDeposit);
    cbDeposit = new QCheckBox(s("Required"), gbDeposit);
    cbDeposit->setObjectName(s("cbDeposit"));
    edDeposit = new QLineEdit(gbDeposit);
    edDeposit->setObjectName(s("edDeposit"));
    edDeposit->hide();
    depLay->addWidget(cbDeposit);
    depLay->addWidget(edDeposit);
    left->addWidget(gbDeposit);

    gbHeaderLogo = new QGroupBox(s("Header Logo"), this);
    gbHeaderLogo->setObjectName(s("gbHeaderLogo"));
    auto *logoLay = new QHBoxLayout(gbHeaderLogo);
    ckbHeader = new QCheckBox(s("Use Header Logo"), gbHeaderLogo);
    ckbHeader->setObjectName(s("ckbHeader"));
    edHeader = new QLineEdit(gbHeaderLogo);
    edHeader->setObjectName(s("edHeader"));
    edHeader->hide();
    bbnPick = new QPushButton(LoadZarnResString(2002), gbHeaderLogo);
    bbnPick->setObjectName(s("bbnPick"));
    // The pick works on the picture box, which keeps the focus.
    bbnPick->setFocusPolicy(Qt::NoFocus);
    bbnPick->setEnabled(false);
    bbnPick->hide();
    logoLay->addWidget(ckbHeader);
    logoLay->addWidget(edHeader);
    logoLay->addWidget(bbnPick);
    left->addWidget(gbHeaderLogo);

    gbUpgrades = new QGroupBox(s("Options"), this);
    gbUpgrades->setObjectName(s("gbUpgrades"));
    auto *upLay = new QVBoxLayout(gbUpgrades);
    lbUpgrades = new QListWidget(gbUpgrades);
    lbUpgrades->setObjectName(s("lbUpgrades"));
    lbUpgrades->setItemDelegate(new UpgradeRowDelegate(&upgrades_, lbUpgrades));
    lbUpgrades->setMaximumHeight(80);
    upLay->addWidget(lbUpgrades);
    gbUpgrades->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    right->addWidget(gbUpgrades);
    rightLay_ = right;
    // Kept because ShowRemerge takes widgets out of this column and puts them in a row at the top.
    leftLay_ = left;

    gbItemOps = new QGroupBox(s("Itemised Columns"), this);
    gbItemOps->setObjectName(s("gbItemOps"));
    auto *opsLay = new QVBoxLayout(gbItemOps);
    const char *captions[7] = {"Item #", "Description", "Quantity", "Unit of Measure", "RRP", "Price", "Extended"};
    const char *names[7] = {"ckbItem", "ckbDescription", "ckbQuantity", "ckbUofM", "ckbRRP", "ckbPrice", "ckbExtended"};
    // The three arrays run in parallel, and their index is also the one used for Columns in the
    // options. Index 3 is Unit of Measure, ckbUofM and right 76. The rights are not in rising
    // order, so a new column has to be entered at the same place in all three.
    const int rights[7] = {69, 70, 71, 76, 74, 72, 73};
    for (int i = 0; i < 7; ++i) {
        ckbColumns[i] = new QCheckBox(s(captions[i]), gbItemOps);
        ckbColumns[i]->setObjectName(s(names[i]));
        // The right only decides the first tick; the user can change it afterwards.
        ckbColumns[i]->setChecked(holds(rights[i]));
        opsLay->addWidget(ckbColumns[i]);
    }
    right->addWidget(gbItemOps);
    connect(rgType, &QButtonGroup::idClicked, this, [this] { applyTypeLayout(); });

    gbQGroup = new QGroupBox(s("Select Member Quotes"), this);
    gbQGroup->setObjectName(s("gbQGroup"));
    auto *grpLay = new QVBoxLayout(gbQGroup);
    clbGroup = new QListWidget(gbQGroup);
    clbGroup->setObjectName(s("clbGroup"));
    grpLay->addWidget(clbGroup);
    right->addWidget(gbQGroup);
    right->addStretch();
    // For other kinds the list is hidden and stays empty, so Options returns no members for them.
    gbQGroup->setVisible(kind_ == dtQuoteGroup);
    if (kind_ == dtQuoteGroup)
        for (const QVariantMap &r :
             RowsOf(c,
                    s("SELECT o.Number, a.[Desc] FROM OE o INNER JOIN OEArea a ON o.Area = a.Code WHERE o.Type = 'M' "
                      "AND o.Number IN (SELECT Quote FROM OEQuoteGrps WHERE Parent = :P) ORDER BY a.[Desc]"),
                    {{s("P"), docNumber_}})) {
            const QString number = r.value(s("NUMBER")).toString();
            auto *item = new QListWidgetItem(number.trimmed() + s(" ") + r.value(s("DESC")).toString().trimmed(), clbGroup);
            // The caption shows the trimmed number, while the number as the database returned it
            // is kept as item data. Options passes on the latter, so nothing has to be parsed back
            // out of the caption.
            item->setData(Qt::UserRole, number);
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(Qt::Checked);
        }
    // Connected only after the list is filled: ticking the items above would otherwise call
    // updateOk, which uses the OK and Email buttons that are created further down.
    connect(clbGroup, &QListWidget::itemChanged, this, [this] { updateOk(); });

    auto *buttons = new QHBoxLayout;
    const auto button = [&](const char *name, int text) {
        auto *b = new QPushButton(LoadZarnResString(text), this);
        b->setObjectName(s(name));
        buttons->addWidget(b);
        return b;
    };
    bbnAdd = button("bbnAdd", 2136);
    bbnExtra = button("bbnExtra", 2161);
    bbnTender = button("bbnTender", 2147);
    buttons->addStretch();
    bbnOk = button("bbnOk", 2000);
    bbnEmail = button("bbnEmail", 2126);
    bbnCancel = button("bbnCancel", 2001);
    bbnDelete = new QPushButton(LoadZarnResString(2137), this);
    bbnDelete->setObjectName(s("bbnDelete"));
    // Position 1 puts Delete directly after Add, although it is created last.
    buttons->insertWidget(1, bbnDelete);
    outer->addLayout(buttons);

    // Page "Copy": the source letter's text and what to insert from it.
    auto *tsCopy = new QWidget(pages);
    tsCopy->setObjectName(s("tsCopy"));
    auto *copyLay = new QHBoxLayout(tsCopy);
    auto *gbSource = new QGroupBox(s("Source Document"), tsCopy);
    auto *srcLay = new QVBoxLayout(gbSource);
    mmSource = new QPlainTextEdit(gbSource);
    mmSource->setObjectName(s("mmSource"));
    mmSource->setReadOnly(true);
    // With this policy the right-click menu consists of the widget's own actions, here just
    // Insert.
    mmSource->setContextMenuPolicy(Qt::ActionsContextMenu);
    auto *insert = new QAction(s("Insert"), mmSource);
    insert->setObjectName(s("actInsert"));
    insert->setEnabled(false);
    mmSource->addAction(insert);
    srcLay->addWidget(mmSource);
    auto *gbNew = new QGroupBox(s("To Insert"), tsCopy);
    auto *newLay = new QVBoxLayout(gbNew);
    mmNew = new QPlainTextEdit(gbNew);
    mmNew->setObjectName(s("mmNew"));
    newLay->addWidget(mmNew);
    copyLay->addWidget(gbSource);
    copyLay->addWidget(gbNew);
    pages->addTab(tsCopy, s("Copy"));
    // Stays hidden until PrepareCopyPage finds a source letter. Options reports this visibility as
    // CopyPageShown, so hiding or showing the tab also changes what the merge is told.
    pages->setTabVisible(1, false);
    connect(mmSource, &QPlainTextEdit::copyAvailable, insert, &QAction::setEnabled);
    connect(insert, &QAction::triggered, this, [this] {
        // Qt returns paragraph breaks in a selection as the Unicode paragraph separator, not as a
        // newline, so they are turned into newlines before the text is added.
        const QString chosen = mmSource->textCursor().selectedText().replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
        if (!chosen.isEmpty())
            mmNew->appendPlainText(chosen);
    });
    connect(pages, &QTabWidget::currentChanged, this, [this] { updatePageButtons(); });
    connect(lbUpgrades, &QListWidget::currentRowChanged, this, [this] { updatePageButtons(); });
    connect(bbnAdd, &QPushButton::clicked, this, [this] { AddUpgrade(); });
    connect(bbnDelete, &QPushButton::clicked, this, [this] { DeleteUpgrade(); });
    connect(bbnExtra, &QPushButton::clicked, this, [this] { ChooseExtraText(); });
    connect(bbnTender, &QPushButton::clicked, this, [this] { RunTender(); });
    // A quote group takes no upgrades: the list is disabled here and the Add button in
    // updatePageButtons.
    lbUpgrades->setEnabled(kind_ != dtQuoteGroup);
    // idClicked does not follow setChecked, so the type preset from the user's rights has to be
    // applied once by hand.
    applyTypeLayout();

    connect(rgPrompt, &QButtonGroup::idClicked, this, [this](int id) {
        // The box is shown before it gets the focus, because a hidden widget cannot take it.
        edPayment->setVisible(id != 0);
        if (id != 0)
            edPayment->setFocus();
        updateOk();
    });
    connect(cbDeposit, &QCheckBox::toggled, this, [this](bool on) {
        edDeposit->setVisible(on);
        if (on)
            edDeposit->setFocus();
        updateOk();
    });
    connect(ckbHeader, &QCheckBox::toggled, edHeader, &QWidget::setVisible);
    connect(ckbHeader, &QCheckBox::toggled, bbnPick, &QWidget::setVisible);
    connect(bbnPick, &QPushButton::clicked, this, [this] { PickHeader(); });
    // The percentages take digits and a point; Enter moves on.
    auto *digits = new QRegularExpressionValidator(QRegularExpression(s("[0-9.]*")), this);
    for (QLineEdit *ed : {edPayment, edDeposit}) {
        ed->setValidator(digits);
        connect(ed, &QLineEdit::returnPressed, this, [this] { focusNextChild(); });
    }
    for (QLineEdit *ed : {edPayment, edDeposit, edHeader})
        ed->installEventFilter(this);
    connect(edHeader, &QLineEdit::textChanged, this, [this](const QString &text) {
        updateOk();
        // Comes after updateOk, which does not look at the header box and may just have turned OK
        // on.
        if (text.trimmed().isEmpty())
            bbnOk->setEnabled(false);
    });
    for (QLineEdit *ed : {edPayment, edDeposit})
        connect(ed, &QLineEdit::textChanged, this, [this] { updateOk(); });
    connect(bbnOk, &QPushButton::clicked, this, [this] { bbnOkClick(false); });
    connect(bbnEmail, &QPushButton::clicked, this, [this] { bbnOkClick(true); });
    connect(bbnCancel, &QPushButton::clicked, this, &QDialog::reject);
    updateOk();
    // Must follow updateOk, because the state of the Email button is taken from that of OK.
    updatePageButtons();
    resize(509, 528);
}

// Choice 2 is Summarised, for which the item column boxes are not offered.
void TfrmQuoteGrpWord::applyTypeLayout()
{
    // The member list follows the column box, or the options when that box is hidden.
    gbItemOps->setVisible(rgType->checkedId() != 2);
}

// Email needs the Create page, an enabled OK and a form that is not remerging. Delete needs a
// current row in the upgrade list, which is why a change of row also leads here.
void TfrmQuoteGrpWord::updatePageButtons()
{
    const bool create = pages->currentIndex() == 0;
    bbnEmail->setEnabled(create && bbnOk->isEnabled() && !remerge_);
    bbnAdd->setEnabled(create && kind_ != dtQuoteGroup);
    bbnDelete->setEnabled(create && lbUpgrades->currentRow() >= 0);
}

// Errors are shown here because this runs straight from a button's signal, where no exception may
// escape. A false result leaves the list as it was.
void TfrmQuoteGrpWord::AddUpgrade()
{
    orders::TQuoteUpgradeRec upgrade;
    try {
        if (!orders::ExecuteQuoteUpgrade(kind_, docNumber_, upgrade))
            return;
    } catch (const std::exception &e) {
        ui::showError(e);
        return;
    }
    // The record is stored before its list item is made, so the delegate finds it when the new row
    // is painted. The item's own text is not what appears on screen.
    upgrades_ << upgrade;
    new QListWidgetItem(upgrade.ReplacementItem.trimmed(), lbUpgrades);
    lbUpgrades->viewport()->update();
}

void TfrmQuoteGrpWord::DeleteUpgrade()
{
    const int row = lbUpgrades->currentRow();
    if (row < 0 || row >= upgrades_.size())
        return;
    if (!ui::confirm(5002, FormatZarnMessage(5002, QList<int>{453}, {})))
        return;
    // The same row number is removed from both lists to keep them in step. takeItem gives up
    // ownership of the item, hence the delete.
    upgrades_.removeAt(row);
    delete lbUpgrades->takeItem(row);
    // Removing a row can make a neighbour current. Clearing that means a second Delete needs a
    // fresh choice.
    lbUpgrades->setCurrentRow(-1);
    lbUpgrades->clearSelection();
    bbnDelete->setEnabled(false);
}

void TfrmQuoteGrpWord::ChooseExtraText()
{
    // The dialog is handed a pointer to extraText_, which Options later copies into the letter's
    // options.
    TfrmSelectExtraText dlg(this, &extraText_);
    ui::prompter().runModal(dlg);
}

void TfrmQuoteGrpWord::SetCopyText(const QString &text)
{
    mmNew->setPlainText(text);
}

// Offers the Copy page when OE names a source document for this one and the last letter of that
// source is still on disk. In every other case it returns quietly and the page stays hidden.
void TfrmQuoteGrpWord::PrepareCopyPage()
{
    const QVariantList from = con_->row(s("SELECT NUMBERFROM, TYPEFROM FROM OE WHERE NUMBER = :N AND TYPE = :T"),
                                        {{s("N"), docNumber_}, {s("T"), sDocType(kind_)}});
    // Fewer than two values means that no OE row was found; a blank number or type means that the
    // document has no source.
    if (from.size() < 2 || from.at(0).toString().trimmed().isEmpty() || from.at(1).toString().trimmed().isEmpty())
        return;
    const TDocType sourceKind = GetDocType(from.at(1).toString().trimmed());
    const QString source = TdmQuoteWord::GetLastDoc(*con_, from.at(0).toString(), sourceKind);
    if (source.isEmpty() || !QFileInfo(source).isFile())
        return;
    // Shown before the letter is read, so the page stays available when reading fails; the source
    // box then holds whatever paragraphs had arrived.
    pages->setTabVisible(1, true);
    PleaseWait(FormatZarnMessage(5338, {GetDocName(displayKind(sourceKind))}));
    const auto waitEnd = qScopeGuard([] { PleaseWaitEnd(); });
    try {
        docx::WordApplication word;
        docx::TWordHelper helper(word);
        const docx::Document &doc = helper.OpenDocument(source);
        mmSource->clear();
        // Paragraphs are counted from 1, as in Word, so the last one is ParagraphCount itself.
        for (int i = 1; i <= doc.ParagraphCount(); ++i)
            mmSource->appendPlainText(doc.ParagraphText(i).trimmed());
        word.Quit(false);
    } catch (const std::exception &e) {
        ui::showError(e);
    }
}

// Without a current row it returns an empty record, which templateRefused then turns down for its
// blank save path.
TQuoteLetterTemplate TfrmQuoteGrpWord::currentTemplate() const
{
    const int row = dbgDocs->currentRow();
    return row >= 0 && row < templates_.size() ? templates_.at(row) : TQuoteLetterTemplate{};
}

// The save path is tested first, so a template lacking both values is reported with 376. True
// means refused, with the message already shown.
bool TfrmQuoteGrpWord::templateRefused(const TQuoteLetterTemplate &t)
{
    const int text = t.SavePath.isEmpty() ? 376 : t.MacroName.isEmpty() ? 375 : 0;
    if (text)
        ui::showMessage(ui::MessageKind::Error, 6105, FormatZarnMessage(6105, QList<int>{text}, {}));
    return text != 0;
}

// Makes one letter for each customer, with the document's own customer first and the selected ones
// after. Nothing is written to OE, so a tender letter does not become the last document that Open,
// Remerge and Email work on.
void TfrmQuoteGrpWord::RunTender()
{
    // Moves the focus on, so that a box still being edited goes through its leaving check before
    // its value is used.
    focusNextChild();
    if (remerge_ || !checksPass())
        return;
    const TQuoteLetterTemplate t = currentTemplate();
    if (templateRefused(t))
        return;
    QStringList customers;
    // Giving up the selection makes no letters at all, not even the one for the document's own
    // customer.
    if (!SelectTenderCustomers(custID_, customers))
        return;
    customers.prepend(custID_);
    tender_ = true;
    // Options reads tender_, so it has to be reset on every way out; otherwise the next ordinary
    // letter would be made as a tender.
    const auto tenderEnd = qScopeGuard([this] { tender_ = false; });
    const QString kindName = GetDocName(displayKind(kind_));
    PleaseWait(FormatZarnMessage(5339, {kindName}));
    const auto waitEnd = qScopeGuard([] { PleaseWaitEnd(); });
    try {
        docx::WordApplication word;
        docx::TWordHelper helper(word);
        for (const QString &id : customers) {
            // Names from data lose what a file name cannot hold and stay in the folder.
            const QString file = QDir(t.SavePath).filePath(
                RemoveFileNameChars(GetDocName(kind_) + s(" ") + docNumber_.trimmed() + s(" Tender for ") + id.trimmed()) +
                s(".docx"));
            // The options are taken afresh in each round and only the customer is replaced, so
            // every letter shares the form's other choices.
            TQuoteLetterOptions o = Options();
            o.CustID = id;
            o.Tender = true;
            TdmQuoteWord dm(con_);
            // A group reads the ticked members, any other kind the document itself. This happens
            // before NewDocument, so a customer who is skipped leaves no empty document behind in
            // Word.
            if (kind_ == dtQuoteGroup)
                dm.OpenMemberData(id, o.Members);
            else
                dm.OpenDocumentData(docNumber_, id, kind_);
            // A customer the letter's data does not find gets none.
            if (!dm.IsOpen())
                continue;
            docx::Document &doc = helper.NewDocument(t.MacroName);
            TQuoteLetterMerge merge(dm, doc, o);
            if (o.UseHeaderLogo)
                merge.InsertHeaderLogo();
            merge.MergeDocument();
            helper.SaveDocumentAs(doc, file, 12);
        }
        PleaseWaitEnd();
        // Word is shown once, after all letters have been saved.
        word.SetVisible(true);
    } catch (const std::exception &e) {
        // One failure ends the whole run. Letters saved before it stay in the folder, the
        // remaining ones are not made and Word is not shown.
        ui::showMessage(ui::MessageKind::Error, 6437, FormatZarnMessage(6437, {QString::fromUtf8(e.what())}));
    }
}

// Asks only whether something has been entered, not whether it is valid: a deposit of 250 enables
// OK and is refused later by checksPass. A remerge needs no template, so an empty template list
// does not block it.
void TfrmQuoteGrpWord::updateOk()
{
    bool ok = !templates_.isEmpty() || remerge_;
    if (kind_ == dtQuoteGroup) {
        int ticked = 0;
        for (int i = 0; i < clbGroup->count(); ++i)
            ticked += clbGroup->item(i)->checkState() == Qt::Checked;
        ok = ok && ticked != 0;
    }
    if (rgPrompt->checkedId() != 0)
        ok = ok && !edPayment->text().trimmed().isEmpty();
    if (cbDeposit->isChecked())
        ok = ok && !edDeposit->text().trimmed().isEmpty();
    bbnOk->setEnabled(ok);
    bbnEmail->setEnabled(ok && !remerge_);
}

// Repeats the checks made on leaving a box, because accept() can be reached without any focus
// change. A blank header path passes here, and Options then leaves the logo out.
bool TfrmQuoteGrpWord::checksPass()
{
    if ((rgPrompt->checkedId() != 0 && !validPercent(edPayment->text())) ||
        (cbDeposit->isChecked() && !validPercent(edDeposit->text()))) {
        ui::showMessage(ui::MessageKind::Error, 6097, LoadZarnResString(6097));
        return false;
    }
    if (!remerge_ && ckbHeader->isChecked() && headerProblem()) {
        ui::showError(EZarnException(headerProblem(), {456}));
        return false;
    }
    return true;
}

// The header picture must be a picture file the letter can carry: 6102
// when it is missing, 6211 when it is not a .JPG or .BMP; 0 when fine or blank.
int TfrmQuoteGrpWord::headerProblem() const
{
    const QString file = edHeader->text().trimmed();
    if (file.isEmpty())
        return 0;
    if (!QFileInfo(file).isFile())
        return 6102;
    // Only what follows the last point counts, in either case: photo.old.jpg gives JPG and passes,
    // while photo.jpeg gives JPEG and is refused with 6211.
    const QString ext = QFileInfo(file).suffix().toUpper();
    return ext == s("JPG") || ext == s("BMP") ? 0 : 6211;
}

bool TfrmQuoteGrpWord::eventFilter(QObject *watched, QEvent *event)
{
    const bool mine = watched == edPayment || watched == edDeposit || watched == edHeader;
    if (!mine)
        return QDialog::eventFilter(watched, event);
    // The cast holds because mine admits only the three line edits.
    auto *ed = static_cast<QLineEdit *>(watched);
    if (event->type() == QEvent::FocusIn && ed == edHeader)
        bbnPick->setEnabled(true);
    else if (event->type() == QEvent::MouseButtonDblClick && ed == edHeader)
        PickHeader();
    else if (event->type() == QEvent::FocusOut) {
        // A message or another window taking the focus is no leaving.
        const Qt::FocusReason why = static_cast<QFocusEvent *>(event)->reason();
        if (why == Qt::ActiveWindowFocusReason || why == Qt::PopupFocusReason)
            return QDialog::eventFilter(watched, event);
        if (ed == edHeader)
            bbnPick->setEnabled(false);
        // When FocusOut arrives, Qt already reports the new holder as the focus widget, so
        // FieldExit can tell where the user is going.
        FieldExit(ed, QApplication::focusWidget());
    }
    return QDialog::eventFilter(watched, event);
}

// Returns true when the box may be left. On a refusal it shows the reason, puts the focus back and
// returns false. The flag leaving_ keeps the focus changes made in here from starting a second
// check.
bool TfrmQuoteGrpWord::FieldExit(QLineEdit *ed, QWidget *next)
{
    // The focus put back on a refusal leaves another box: that is no leaving.
    if (leaving_)
        return true;
    leaving_ = true;
    const auto done = qScopeGuard([this] { leaving_ = false; });
    if (ed == edHeader) {
        if (const int problem = headerProblem()) {
            edHeader->selectAll();
            edHeader->setFocus();
            ui::showError(EZarnException(problem, {456}));
            return false;
        }
        return true;
    }
    updateOk();
    // Choosing no prompt payment is leaving it without a number.
    if (next == rgPrompt->button(0))
        return true;
    if (!validPercent(ed->text())) {
        ui::showMessage(ui::MessageKind::Error, 6097, LoadZarnResString(6097));
        // OK stays off until the text changes, when textChanged runs updateOk again.
        bbnOk->setEnabled(false);
        ed->setFocus();
        return false;
    }
    return true;
}

// Does nothing unless the picture box has the focus. The pick button never takes it, and a double
// click lands in the box itself, so both ways of calling pass this test.
void TfrmQuoteGrpWord::PickHeader()
{
    if (!edHeader->hasFocus())
        return;
    const std::optional<QString> file = ui::prompter().openFile(
        s("Header Picture"), edHeader->text(),
        s("All (*.jpg;*.bmp)|*.jpg;*.bmp|JPEG Image File (*.jpg)|*.jpg|Bitmaps (*.bmp)|*.bmp"));
    if (file)
        edHeader->setText(*file);
}

// Takes a snapshot of the form, so a merge is not affected by later changes to the boxes.
// RunTender and CreateDocument both start from it.
TQuoteLetterOptions TfrmQuoteGrpWord::Options() const
{
    TQuoteLetterOptions o;
    o.Kind = kind_;
    o.DocNumber = docNumber_;
    o.CustID = custID_;
    for (int i = 0; i < clbGroup->count(); ++i)
        if (clbGroup->item(i)->checkState() == Qt::Checked)
            o.Members << clbGroup->item(i)->data(Qt::UserRole).toString();
    o.AliasNames = rgNames->checkedId() == 1;
    // The button position is cast straight to the enum, so the order of the rgType captions in the
    // constructor has to match the order of TQuoteLetterType. The same holds for rgPrompt and
    // TPromptPayment below.
    o.Type = TQuoteLetterType(std::max(0, rgType->checkedId()));
    for (int i = 0; i < 7; ++i)
        o.Columns[i] = ckbColumns[i]->isChecked();
    o.PromptPayment = TPromptPayment(std::max(0, rgPrompt->checkedId()));
    // With None chosen, a number left in the hidden box is ignored and PromptPercent keeps its
    // default. The deposit below works the same way.
    if (o.PromptPayment != TPromptPayment::None)
        o.PromptPercent = db::Money::fromDouble(edPayment->text().trimmed().toDouble());
    o.DepositRequired = cbDeposit->isChecked();
    if (o.DepositRequired)
        o.DepositPercent = db::Money::fromDouble(edDeposit->text().trimmed().toDouble());
    // The logo is used only when the box is ticked, a path is entered and the letter is new; a
    // remerge leaves the header alone.
    o.UseHeaderLogo = !remerge_ && ckbHeader->isChecked() && !edHeader->text().trimmed().isEmpty();
    o.HeaderLogo = edHeader->text().trimmed();
    o.ExtraTextIDs = extraText_;
    o.Upgrades = upgrades_;
    o.CopyPageShown = pages->isTabVisible(1);
    o.CopyText = mmNew->toPlainText();
    o.Remerge = remerge_;
    o.Tender = tender_;
    return o;
}

QString TfrmQuoteGrpWord::LastDoc() const
{
    return TdmQuoteWord::GetLastDoc(*con_, docNumber_, kind_);
}

// A recorded path alone is not enough, since the file may have been moved or deleted since.
bool TfrmQuoteGrpWord::HasLastDoc() const
{
    const QString file = LastDoc();
    return !file.isEmpty() && QFileInfo(file).isFile();
}

// A remerge goes back to the recorded file. A new letter is named from the kind and number, so the
// same document and folder give the same name, and CreateDocument can ask before replacing it. An
// empty result means refused; showRefusal decides whether the user is told why.
QString TfrmQuoteGrpWord::LetterFileName(bool showRefusal)
{
    if (remerge_)
        return LastDoc();
    const int row = dbgDocs->currentRow();
    const TQuoteLetterTemplate t = row >= 0 && row < templates_.size() ? templates_.at(row) : TQuoteLetterTemplate{};
    const auto refuse = [&](int text) {
        if (showRefusal)
            ui::showMessage(ui::MessageKind::Error, 6105, FormatZarnMessage(6105, QList<int>{text}, {}));
        return QString();
    };
    if (t.SavePath.isEmpty())
        return refuse(376);
    if (t.MacroName.isEmpty())
        return refuse(375);
    // Names from data lose what a file name cannot hold and stay in the folder.
    const QString name = RemoveFileNameChars(GetDocName(kind_) + s(" ") + docNumber_.trimmed()) + s(".docx");
    return QDir(t.SavePath).filePath(name);
}

// Works in a fixed order: refusals, merge in Word, save, then the database. A merge that fails
// therefore changes neither OE nor the notes. True is returned only when everything has gone
// through, which is what lets accept() close the form.
bool TfrmQuoteGrpWord::CreateDocument(bool email)
{
    if (!checksPass())
        return false;
    const QString file = LetterFileName(true);
    if (file.isEmpty())
        return false;
    const QString kindName = GetDocName(displayKind(kind_));
    if (!remerge_ && QFileInfo::exists(file) && !ui::confirm(5362, FormatZarnMessage(5362, {kindName})))
        return false;
    // For a new letter LetterFileName has already refused a missing row, so the path comes from a
    // real template. A remerge needs none and leaves templ empty.
    const int row = dbgDocs->currentRow();
    const QString templ = remerge_ || row < 0 ? QString() : templates_.at(row).MacroName;
    PleaseWait(FormatZarnMessage(5339, {kindName}));
    const auto waitEnd = qScopeGuard([] { PleaseWaitEnd(); });
    try {
        docx::WordApplication word;
        docx::TWordHelper helper(word);
        docx::Document &doc = remerge_ ? helper.OpenDocument(file) : helper.NewDocument(templ);
        TdmQuoteWord dm(con_);
        TQuoteLetterMerge merge(dm, doc, Options());
        merge.Run();
        // Tested after the merge but before any saving, so a document without rows leaves no new
        // file and an existing letter is not overwritten.
        if (dm.Rows().empty())
            throw EZarnException(6438, {}, {GetDocName(kind_)});
        if (remerge_)
            doc.Save();
        else
            helper.SaveDocumentAs(doc, file, 12);
        // The file is recorded for Open, Remerge and Email next time, with
        // the Copy page's text added to the layout notes in the same unit.
        {
            db::Transaction tx(*con_);
            con_->execute(s("UPDATE OE SET LastDoc = :F WHERE Number = :N AND Type = :T"),
                          {{s("F"), file}, {s("N"), docNumber_}, {s("T"), sDocType(kind_)}});
            const QString added = mmNew->toPlainText();
            if (!added.isEmpty()) {
                const db::Params key{{s("N"), docNumber_}, {s("T"), sDocType(kind_)}};
                // An empty result means there is no note row at all and one is inserted. A row
                // whose LAYDESC is NULL or blank still counts as a row and goes to the UPDATE.
                const QVariantList note = con_->row(s("SELECT LAYDESC FROM OENOTE WHERE NUMBER = :N AND TYPE = :T"), key);
                if (note.isEmpty()) {
                    db::Params p = key;
                    p.insert(s("L"), added);
                    con_->execute(s("INSERT INTO OENOTE (NUMBER, TYPE, LAYDESC) VALUES (:N, :T, :L)"), p);
                } else {
                    // Appended in the statement, so text another program adds meanwhile stays.
                    db::Params p = key;
                    p.insert(s("L"), added);
                    p.insert(s("SEP"), s("\r\n\r\n"));
                    // Existing text A and new text B become A, an empty line and B. The CASE is
                    // needed because joining anything to NULL gives NULL in SQL, which would lose
                    // the new text.
                    con_->execute(s("UPDATE OENOTE SET LAYDESC = CASE WHEN LAYDESC IS NULL OR LAYDESC = '' THEN :L "
                                    "ELSE LAYDESC || :SEP || :L END WHERE NUMBER = :N AND TYPE = :T"),
                                  p);
                }
            }
            tx.commit();
        }
        // Ended here so that the wait message does not stand over the question below. The guard
        // calls it once more on leaving, so PleaseWaitEnd has to allow a second call.
        PleaseWaitEnd();
        // Answering no does not undo anything: the letter is already saved and is shown in Word,
        // just as after OK.
        if (email && ui::confirm(5340, LoadZarnResString(5340))) {
            orders::ShowEmailDocument(file, kindName + s(" : ") + docNumber_.trimmed(), custID_, 1);
            word.Quit(false);
        } else {
            word.SetVisible(true);
        }
    } catch (const std::exception &e) {
        // Only 6438, a document without rows, keeps its own message; every other failure is
        // wrapped in 6437 with its text.
        const auto *z = dynamic_cast<const EZarnException *>(&e);
        if (z && z->number() == 6438)
            ui::showError(e);
        else
            ui::showMessage(ui::MessageKind::Error, 6437, FormatZarnMessage(6437, {QString::fromUtf8(e.what())}));
        return false;
    }
    return true;
}

// accept() takes no argument, so the choice between OK and Email is passed to it through email_.
void TfrmQuoteGrpWord::bbnOkClick(bool email)
{
    email_ = email;
    accept();
}

// OK (also a scripted one) makes the letter; the form stays open when it was not made.
void TfrmQuoteGrpWord::accept()
{
    if (CreateDocument(email_))
        QDialog::accept();
    // Cleared after success and failure alike, so an accept() that does not come from the Email
    // button makes no email.
    email_ = false;
}

// A missing file is thrown to the caller and not shown here, unlike the errors in CreateDocument.
void TfrmQuoteGrpWord::OpenLastDoc()
{
    if (!HasLastDoc())
        throw EZarnException(6102, {}, {LastDoc()});
    docx::WordApplication word;
    docx::TWordHelper helper(word);
    helper.OpenDocument(LastDoc());
    word.SetVisible(true);
}

void TfrmQuoteGrpWord::EmailLastDoc()
{
    if (!HasLastDoc())
        throw EZarnException(6102, {}, {LastDoc()});
    // Sends the saved file as it stands, with no new merge.
    orders::ShowEmailDocument(LastDoc(), GetDocName(kind_) + s(" : ") + docNumber_.trimmed(), custID_, 1);
}

// Turns the form into its remerge shape and runs it. Neither remerge_ nor the layout is set back
// afterwards, so a form used this way cannot go on to make a new letter.
int TfrmQuoteGrpWord::ShowRemerge()
{
    remerge_ = true;
    gbDocs->hide();
    gbHeaderLogo->hide();
    // Names, type, prompt payment and deposit side by side at the top; the
    // options, the columns and the members under them.
    auto *top = new QHBoxLayout;
    // The radio boxes are found by the object names given in the constructor. Renaming one there
    // would make findChild return null here.
    for (QWidget *w : {findChild<QWidget *>(s("rgNames")), findChild<QWidget *>(s("rgType")),
                       findChild<QWidget *>(s("gbPrompt")), static_cast<QWidget *>(edPayment),
                       static_cast<QWidget *>(gbDeposit)}) {
        leftLay_->removeWidget(w);
        top->addWidget(w, 0, Qt::AlignTop);
    }
    createLay_->insertLayout(0, top);
    // A tender makes new documents from a template, and the template list is hidden in this mode.
    bbnTender->setEnabled(false);
    updateOk();
    updatePageButtons();
    adjustSize();
    return ui::prompter().runModal(*this);
}

// The form is built before the question is asked, because it knows the last letter and also
// carries out Open and Email. Those two return without ever showing it, and so does cancelling the
// choice.
void ShowQuoteGroupToWord(const QString &docNumber, TDocType kind)
{
    TfrmQuoteGrpWord form(dmSys()->MainCon(), docNumber, kind, ui::dialogOwner());
    if (form.HasLastDoc()) {
        TfrmQuoteGrpWordDlg dlg(kind, ui::dialogOwner());
        if (ui::prompter().runModal(dlg) != QDialog::Accepted)
            return;
        switch (dlg.GetChoice()) {
        case 1:
            form.OpenLastDoc();
            return;
        case 2:
            form.ShowRemerge();
            return;
        case 3:
            form.EmailLastDoc();
            return;
        // Create New leaves the switch and continues like a document that has no letter yet.
        default:
            break;
        }
    }
    // Has to come before the form runs, since it decides whether the Copy page is there. A remerge
    // returns above and so does not get one.
    form.PrepareCopyPage();
    ui::prompter().runModal(form);
}

} // namespace zarn::cm::letters

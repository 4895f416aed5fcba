/*
 * Builds the windows for an item's factors, factor presets, stock parents and item locations, and
 * registers the commands that open some of them. The list windows share one cycle: RefreshList
 * opens a query, binds it to the grid and updates the buttons, and a successful edit reloads the
 * rows. Editing dialogs store while still open, so a refused value leaves the user at the input.
 * Existing rows are edited under a TRowLock. Button actions run inside ui::runGuarded, which turns
 * a thrown error into a false result.
 */
#include "zarn/ad/ItemFactorForms.h"

#include "FormParts.h"

#include "zarn/base/ModuleShell.h"
#include "zarn/base/ShellRoutines.h"
#include "zarn/base/SmallDialogs.h"
#include "zarn/base/TblSys.h"
#include "zarn/common/Messages.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/Query.h"
#include "zarn/db/Transaction.h"
#include "zarn/orders/ItemPick.h"
#include "zarn/picklists/ItemPicks.h"
#include "zarn/ui/DataControls.h"
#include "zarn/ui/Prompt.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace zarn::ad {

namespace {

using forms::button;
using forms::findGroup;
using forms::openList;
using forms::t;
using forms::wireFind;

QVariant numberOf(const QLineEdit *e)
{
    const QString s = e->text().trimmed();
    if (s.isEmpty())
        return {};
    bool ok = false;
    const double v = s.toDouble(&ok);
    if (!ok)
        throw EZarnException(6097);
    return v;
}

// Counterpart of numberOf: null becomes blank and blank is read back as null. Twelve significant
// digits hide binary rounding tails, so 0.30000000000000004 appears as 0.3.
QString shown(const QVariant &v)
{
    return v.isNull() || !v.isValid() ? QString() : QString::number(v.toDouble(), 'g', 12);
}

// The position in this list is the stored qtyType, since the combo index is written to the line
// and set from it. The order therefore has to agree with the fq constants that showBounds tests.
const QStringList kRules = {QStringLiteral("Any"), QStringLiteral("Less Than"), QStringLiteral("Range"),
                            QStringLiteral("Greater Than")};

} // namespace

// ---------------------------------------------------------------- details

TfrmEditItemFactorsDetails::TfrmEditItemFactorsDetails(TFactorLine &line, TFactorTable table, const QString &caption,
                                                       bool inserting, std::function<void(TFactorLine &)> store,
                                                       const QString &salesUnit, QWidget *parent)
    : QDialog(parent), line_(line), store_(std::move(store))
{
    setObjectName(table == TFactorTable::ItemFactors ? QStringLiteral("TfrmEditItemFactorsDetails")
                                                     : QStringLiteral("TfrmEditItemFactorPresetsDetails"));
    setWindowTitle(LoadZarnResString(inserting ? 5357 : 5356).replace(QStringLiteral("%s"), caption));
    auto *v = new QVBoxLayout(this);
    gbDetails = new QGroupBox(t(5226).replace(QStringLiteral("%s"), caption), this);
    auto *f = new QFormLayout(gbDetails);
    f->setLabelAlignment(Qt::AlignRight);
    // Return in one of these edits accepts the dialog just as the OK button does. The lambda
    // parents each edit to gbDetails, so the group box has to exist first.
    const auto edit = [this](const char *name, const QString &text) {
        auto *e = new QLineEdit(text, gbDetails);
        e->setObjectName(QLatin1String(name));
        connect(e, &QLineEdit::returnPressed, this, &QDialog::accept);
        return e;
    };
    edUOFM = edit("edUOFM", line.uofm);
    edUOFM->setMaxLength(6);
    edDescript = edit("edDescript", line.descript);
    edDescript->setMaxLength(35);
    edFactor = edit("edFactor", shown(line.factor));
    edCost = edit("edCost", shown(line.cost));
    edBuffCost = edit("edBuffCost", shown(line.buffCost));
    f->addRow(t(3252) + QStringLiteral(" :"), edUOFM);
    f->addRow(t(3007) + QStringLiteral(" :"), edDescript);
    f->addRow(t(3253) + QStringLiteral(" :"), edFactor);
    if (table == TFactorTable::ItemFactors) {
        f->addRow(QStringLiteral("Cost per ") + salesUnit + QStringLiteral(" :"), edCost);
        f->addRow(QStringLiteral("Buffered Cost per ") + salesUnit + QStringLiteral(" :"), edBuffCost);
    } else {
        // Preset lines carry no costs. Hiding the two edits is also the mark by which accept knows
        // to leave the cost values of the line alone.
        edCost->hide();
        edBuffCost->hide();
    }
    cbQtyType = new QComboBox(gbDetails);
    cbQtyType->setObjectName(QStringLiteral("cbQtyType"));
    cbQtyType->addItems(kRules);
    cbQtyType->setCurrentIndex(line.qtyType);
    f->addRow(QStringLiteral("Quantity Type :"), cbQtyType);
    edMinQty = edit("edMinQty", shown(line.minQty));
    edMaxQty = edit("edMaxQty", shown(line.maxQty));
    lbMinQty = new QLabel(QStringLiteral("Min. Quantity :"), gbDetails);
    lbMaxQty = new QLabel(QStringLiteral("Max. Quantity :"), gbDetails);
    f->addRow(lbMinQty, edMinQty);
    f->addRow(lbMaxQty, edMaxQty);
    v->addWidget(gbDetails);
    auto *buttons = new QHBoxLayout;
    bbnOK = button(2000, this, "bbnOK");
    bbnCancel = button(2001, this, "bbnCancel");
    bbnHelp = button(2003, this, "bbnHelp");
    bbnHelp->setEnabled(false); // no help file is installed
    buttons->addStretch();
    buttons->addWidget(bbnOK);
    buttons->addWidget(bbnCancel);
    buttons->addWidget(bbnHelp);
    v->addLayout(buttons);
    connect(bbnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(bbnCancel, &QPushButton::clicked, this, &QDialog::reject);
    // The row's rule shown without filling its defaults.
    showBounds(line.qtyType);
    // Connected after the index has been set from the line. Connected earlier, setCurrentIndex
    // would run setRule and replace the row's stored quantities with the defaults of its rule.
    connect(cbQtyType, &QComboBox::currentIndexChanged, this, &TfrmEditItemFactorsDetails::setRule);
}

// Runs when the user picks another rule, and replaces both quantities, including typed ones, with
// that rule's defaults. The defaults are worked out on a scratch line, so line_ stays as it was
// until accept.
void TfrmEditItemFactorsDetails::setRule(int qtyType)
{
    TFactorLine l;
    SetFactorRuleDefaults(l, qtyType);
    edMinQty->setText(shown(l.minQty));
    edMaxQty->setText(shown(l.maxQty));
    showBounds(qtyType);
    adjustSize();
}

// "Any" shows neither bound, "Less Than" just the maximum, "Greater Than" just the minimum, and
// "Range" both. Hiding does not clear an edit: accept still reads its text.
void TfrmEditItemFactorsDetails::showBounds(int qtyType)
{
    const bool min = qtyType == fqRange || qtyType == fqGreaterThan;
    const bool max = qtyType == fqRange || qtyType == fqLessThan;
    lbMinQty->setVisible(min);
    edMinQty->setVisible(min);
    lbMaxQty->setVisible(max);
    edMaxQty->setVisible(max);
}

// Collects the input in a copy, so a bad number or a refusal by store_ leaves line_ unchanged and
// the dialog open for correction. store_ takes the row by reference, and line_ receives it with
// whatever store_ changed.
void TfrmEditItemFactorsDetails::accept()
{
    const bool stored = ui::runGuarded([this] {
        TFactorLine l = line_;
        l.uofm = edUOFM->text().trimmed();
        l.descript = edDescript->text().trimmed();
        l.factor = numberOf(edFactor);
        // isHidden reports an explicit hide and does not depend on the dialog being on screen.
        // isVisible would also be false before the dialog is shown, and the costs would then be
        // skipped.
        if (!edCost->isHidden()) {
            l.cost = numberOf(edCost);
            l.buffCost = numberOf(edBuffCost);
        }
        l.qtyType = cbQtyType->currentIndex();
        // Both bounds are read even when hidden. After a change of rule they hold the defaults
        // that setRule wrote, and otherwise the values the row came with.
        l.minQty = numberOf(edMinQty);
        l.maxQty = numberOf(edMaxQty);
        store_(l);
        line_ = l;
    });
    if (stored)
        QDialog::accept();
}

// True means that store has already run without an error, so callers need not save again, just
// reload their list. Cancel returns false without calling store.
bool EditFactorDetails(TFactorLine &line, TFactorTable table, const QString &caption, bool inserting,
                       const std::function<void(TFactorLine &)> &store, const QString &salesUnit)
{
    TfrmEditItemFactorsDetails dlg(line, table, caption, inserting, store, salesUnit);
    return ui::prompter().runModal(dlg) == QDialog::Accepted;
}

// ---------------------------------------------------------------- factors

TfrmEditItemFactor::TfrmEditItemFactor(TdmSys &sys, const QString &item, QWidget *parent)
    : QDialog(parent), sys_(sys), item_(item)
{
    // Runs before any widget is built. An item that fails this check throws out of the
    // constructor, and ShowItemFactors reports it through its guard without showing a window.
    CheckFactorItem(*sys.MainCon(), item);
    salesUnit_ = sys.MainCon()->scalar(QStringLiteral("SELECT UOFMSALES FROM ITEM WHERE ITEM = :I"), {{"I", item}}).toString();
    setObjectName(QStringLiteral("TfrmEditItemFactor"));
    setWindowTitle(LoadZarnResString(5356).replace(QStringLiteral("%s"), t(522)));
    auto *v = new QVBoxLayout(this);
    gbList = new QGroupBox(LoadZarnResString(5380).replace(QStringLiteral("%s"), t(522)), this);
    auto *gl = new QVBoxLayout(gbList);
    // The window owns the query and the grid gets a plain pointer to it, so later refreshes reopen
    // this same object instead of replacing it.
    list_ = std::make_unique<db::Query>(sys.MainCon());
    grid = new ui::DBGrid(list_.get(), t(522), gbList);
    grid->setObjectName(QStringLiteral("grdList"));
    gl->addWidget(grid);
    v->addWidget(gbList);
    // RefreshList casts the combo indexes straight to TFactorFind, so the order of these captions
    // (description, unit, factor) has to follow that enum.
    gbFind = findGroup(this, edFind, bbnFind, cbFindBy, cbOrderBy, ckbDesc, {t(3007), t(3252), t(3253)}, 0);
    v->addWidget(gbFind);
    auto *buttons = new QHBoxLayout;
    bbnOK = button(2000, this, "bbnOK");
    bbnAdd = button(2006, this, "bbnAdd");
    bbnEdit = button(2027, this, "bbnEdit");
    bbnDelete = button(2004, this, "bbnDelete");
    bbnLoad = new QPushButton(QStringLiteral("Load Preset"), this);
    bbnLoad->setObjectName(QStringLiteral("bbnLoad"));
    bbnHelp = button(2003, this, "bbnHelp");
    bbnHelp->setEnabled(false); // no help file is installed
    for (QPushButton *b : {bbnOK, bbnAdd, bbnEdit, bbnDelete, bbnLoad, bbnHelp})
        buttons->addWidget(b);
    v->addLayout(buttons);
    wireFind(this, edFind, bbnFind, cbFindBy, cbOrderBy, ckbDesc, [this] { RefreshList(); });
    connect(bbnOK, &QPushButton::clicked, this, &QDialog::accept);
    // The guard sits inside the slot because an exception must not pass through Qt's signal
    // delivery.
    connect(bbnAdd, &QPushButton::clicked, this, [this] { ui::runGuarded([this] { Add(); }); });
    connect(bbnEdit, &QPushButton::clicked, this, [this] { ui::runGuarded([this] { Edit(); }); });
    connect(bbnDelete, &QPushButton::clicked, this, [this] { ui::runGuarded([this] { Delete(); }); });
    connect(bbnLoad, &QPushButton::clicked, this, [this] { ui::runGuarded([this] { LoadPreset(); }); });
    RefreshList();
    resize(620, 420);
}

TfrmEditItemFactor::~TfrmEditItemFactor() = default;

// Reads the search text, both combos and the descending box afresh each time, so it serves the
// find controls as well as the reload after an edit. Visibility and labels are set after the query
// opens, when its fields exist, and before the grid is bound.
void TfrmEditItemFactor::RefreshList()
{
    const TListQuery q = FactorListQuery(item_, TFactorFind(cbFindBy->currentIndex()), edFind->text(),
                                         TFactorFind(cbOrderBy->currentIndex()), ckbDesc->isChecked());
    openList(*list_, q);
    for (const char *hidden : {"FactorID", "QtyType", "MinQty", "MaxQty", "SortFld"})
        list_->fieldByName(QLatin1String(hidden)).visible = false;
    list_->fieldByName(QStringLiteral("Descript")).displayLabel = t(3007);
    list_->fieldByName(QStringLiteral("UOFM")).displayLabel = t(3252);
    list_->fieldByName(QStringLiteral("Factor")).displayLabel = t(3253);
    list_->fieldByName(QStringLiteral("Cost")).displayLabel = t(3234);
    list_->fieldByName(QStringLiteral("BuffCost")).displayLabel = t(3233);
    grid->bind(list_.get());
    updateButtons();
}

void TfrmEditItemFactor::updateButtons()
{
    // isActive is asked first so that the row test is made just on an open query.
    const bool any = list_->isActive() && !list_->isEmpty();
    bbnEdit->setEnabled(any);
    bbnDelete->setEnabled(any);
}

// Copies the list's current row into a line, so callers first make sure that the list has rows.
// Factor, costs and quantities stay QVariants, which lets a null column reach the dialog as a
// blank edit instead of 0.
TFactorLine TfrmEditItemFactor::current() const
{
    TFactorLine l;
    l.item = item_;
    l.id = list_->fieldByName(QStringLiteral("FactorID")).value().toLongLong();
    l.descript = list_->fieldByName(QStringLiteral("Descript")).value().toString();
    l.uofm = list_->fieldByName(QStringLiteral("UOFM")).value().toString();
    l.factor = list_->fieldByName(QStringLiteral("Factor")).value();
    l.cost = list_->fieldByName(QStringLiteral("Cost")).value();
    l.buffCost = list_->fieldByName(QStringLiteral("BuffCost")).value();
    l.qtyType = list_->fieldByName(QStringLiteral("QtyType")).value().toInt();
    l.minQty = list_->fieldByName(QStringLiteral("MinQty")).value();
    l.maxQty = list_->fieldByName(QStringLiteral("MaxQty")).value();
    return l;
}

void TfrmEditItemFactor::Add()
{
    TFactorLine l;
    l.item = item_;
    const QVariantList costs =
        sys_.MainCon()->row(QStringLiteral("SELECT Cost_A, BuffCost_A FROM ITEM WHERE ITEM = :I"), {{"I", item_}});
    // The new line starts with the item's own A costs as a proposal that the user may overwrite.
    // If the item row is not found, value() yields invalid variants and both edits open blank.
    l.cost = costs.value(0);
    l.buffCost = costs.value(1);
    qint64 stored = 0;
    // The callback keeps the key that StoreItemFactor returns, because the reload loses the grid
    // position and locate needs the key to put the cursor on the new row.
    if (EditFactorDetails(l, TFactorTable::ItemFactors, t(208), true,
                          [&](TFactorLine &row) { stored = StoreItemFactor(sys_, row); }, salesUnit_)) {
        RefreshList();
        list_->locate(QStringLiteral("FactorID"), {stored});
    }
}

void TfrmEditItemFactor::Edit()
{
    if (list_->isEmpty())
        return;
    TFactorLine l = current();
    // Declared before the dialog opens and released at the end of the function, so the lock covers
    // the whole time the user spends in the dialog as well as the store.
    TRowLock held(*sys_.MainCon(), QStringLiteral("ItemFactors"), QStringLiteral("FactorID"), l.id);
    if (EditFactorDetails(l, TFactorTable::ItemFactors, t(208), false,
                          [&](TFactorLine &row) { StoreItemFactor(sys_, row); }, salesUnit_)) {
        RefreshList();
        list_->locate(QStringLiteral("FactorID"), {l.id});
    }
}

void TfrmEditItemFactor::Delete()
{
    if (list_->isEmpty())
        return;
    if (!ui::confirm(5002, LoadZarnResString(5002, {208})))
        return;
    const qint64 id = current().id;
    // The item in the condition confines the delete to factors of the item this window was opened
    // for.
    sys_.MainCon()->execute(QStringLiteral("DELETE FROM ItemFactors WHERE FactorID = :F AND Item = :I"),
                            {{"F", id}, {"I", item_}});
    RefreshList();
}

void TfrmEditItemFactor::LoadPreset()
{
    int id = 0;
    // Both a cancelled pick and an id of 0 mean that no preset was chosen, and the factors stay as
    // they are.
    if (!picklists::CallPickItemFactor(sys_.MainCon(), id) || id == 0)
        return;
    // The return value decides on the reload; when it is false the list is left showing its
    // present rows.
    if (LoadFactorPreset(sys_, item_, id))
        RefreshList();
}

void ShowItemFactors(TdmSys &sys, const QString &item)
{
    // The constructor is inside the guard too, because it checks the item and opens the first
    // list, and either may throw.
    ui::runGuarded([&] {
        TfrmEditItemFactor form(sys, item);
        ui::prompter().runModal(form);
    });
}

// ---------------------------------------------------------------- presets

TfrmEditItemFactorPresets::TfrmEditItemFactorPresets(TdmSys &sys, QWidget *parent) : QWidget(parent), sys_(sys)
{
    setObjectName(QStringLiteral("TfrmEditItemFactorPresets"));
    // Closing the window deletes it, so it has to be created with new, as the registered command
    // does.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Edit Ording Factor Presets"));
    auto *v = new QVBoxLayout(this);
    pages = new QTabWidget(this);
    tsList = new QWidget;
    tsDetails = new QWidget;
    pages->addTab(tsList, QStringLiteral("List"));
    pages->addTab(tsDetails, QStringLiteral("Details"));
    v->addWidget(pages);

    auto *lv = new QVBoxLayout(tsList);
    gbAvailable = new QGroupBox(QStringLiteral("Available Presets"), tsList);
    auto *al = new QVBoxLayout(gbAvailable);
    list_ = std::make_unique<db::Query>(sys.MainCon());
    grid = new ui::DBGrid(list_.get(), QStringLiteral("Available Presets"), gbAvailable);
    grid->setObjectName(QStringLiteral("grdList"));
    al->addWidget(grid);
    lv->addWidget(gbAvailable);
    // Locals suffice here: there is one caption to find and order by, and PresetListQuery takes
    // just the text and the direction.
    QComboBox *findBy = nullptr, *orderBy = nullptr;
    gbFind = findGroup(tsList, edFind, bbnFind, findBy, orderBy, ckbDesc, {t(3007)}, 0);
    lv->addWidget(gbFind);
    wireFind(this, edFind, bbnFind, findBy, orderBy, ckbDesc, [this] { RefreshList(); });

    auto *dv = new QVBoxLayout(tsDetails);
    gbDetails = new QGroupBox(QStringLiteral("Details"), tsDetails);
    auto *df = new QFormLayout(gbDetails);
    edDescription = new QLineEdit(gbDetails);
    edDescription->setObjectName(QStringLiteral("edDescription"));
    edDescription->setMaxLength(50);
    df->addRow(QStringLiteral("Descriptrion :"), edDescription);
    dv->addWidget(gbDetails);
    gbLines = new QGroupBox(QStringLiteral("Detail Lines"), tsDetails);
    auto *ll = new QVBoxLayout(gbLines);
    // Created now but opened by RefreshLines later. Until then updateButtons sees an inactive
    // query, which is why it tests isActive before isEmpty.
    lines_ = std::make_unique<db::Query>(sys.MainCon());
    gridLines = new ui::DBGrid(lines_.get(), QStringLiteral("Detail Lines"), gbLines);
    gridLines->setObjectName(QStringLiteral("grdLines"));
    ll->addWidget(gridLines);
    dv->addWidget(gbLines);

    auto *buttons = new QHBoxLayout;
    bbnOK = button(2000, this, "bbnOK");
    bbnAdd = button(2006, this, "bbnAdd");
    bbnEdit = button(2027, this, "bbnEdit");
    bbnDelete = button(2004, this, "bbnDelete");
    bbnCancel = button(2005, this, "bbnCancel");
    bbnHelp = button(2003, this, "bbnHelp");
    bbnHelp->setEnabled(false); // no help file is installed
    for (QPushButton *b : {bbnOK, bbnAdd, bbnEdit, bbnDelete, bbnCancel, bbnHelp})
        buttons->addWidget(b);
    v->addLayout(buttons);
    // OK has no save of its own: closing goes through closeEvent, which stores an open preset
    // first.
    connect(bbnOK, &QPushButton::clicked, this, &QWidget::close);
    connect(bbnAdd, &QPushButton::clicked, this, [this] { ui::runGuarded([this] { Add(); }); });
    connect(bbnEdit, &QPushButton::clicked, this, [this] { ui::runGuarded([this] { Edit(); }); });
    connect(bbnDelete, &QPushButton::clicked, this, [this] { ui::runGuarded([this] { Delete(); }); });
    connect(bbnCancel, &QPushButton::clicked, this, [this] { ui::runGuarded([this] { Cancel(); }); });
    connect(edDescription, &QLineEdit::textChanged, this, [this] { updateButtons(); });
    // Connected after both tabs have been added, since adding the first tab changes the current
    // index and would run showPage on a half-built window.
    connect(pages, &QTabWidget::currentChanged, this, [this](int page) { showPage(page); });
    // Has to follow the creation of pages, edDescription, lines_ and the buttons, because it ends
    // in updateButtons, which uses all of them.
    RefreshList();
    resize(520, 440);
}

TfrmEditItemFactorPresets::~TfrmEditItemFactorPresets() = default;

void TfrmEditItemFactorPresets::RefreshList()
{
    openList(*list_, PresetListQuery(edFind->text(), ckbDesc->isChecked()));
    list_->fieldByName(QStringLiteral("ID")).visible = false;
    list_->fieldByName(QStringLiteral("SortFld")).visible = false;
    list_->fieldByName(QStringLiteral("Description")).displayLabel = t(3007);
    grid->bind(list_.get());
    updateButtons();
}

// Shows the lines of preset_. For a new preset that is 0, the value Add sets; opening the query
// even so replaces the previous preset's lines and gives the grid its columns.
void TfrmEditItemFactorPresets::RefreshLines()
{
    lines_->close();
    lines_->clearParams();
    lines_->setSql(QStringLiteral("SELECT ID, Descript, UOFM, Factor, QtyType, MinQty, MaxQty FROM ItemFactorPresetDetails "
                                  "WHERE PresetID = :P ORDER BY PresetID, ID"));
    lines_->setParam(QStringLiteral("P"), preset_);
    lines_->open();
    for (const char *hidden : {"ID", "QtyType", "MinQty", "MaxQty"})
        lines_->fieldByName(QLatin1String(hidden)).visible = false;
    lines_->fieldByName(QStringLiteral("Descript")).displayLabel = t(3007);
    lines_->fieldByName(QStringLiteral("UOFM")).displayLabel = t(3252);
    lines_->fieldByName(QStringLiteral("Factor")).displayLabel = t(3253);
    gridLines->bind(lines_.get());
    updateButtons();
}

// Edit and Delete follow the lines on the Details page (index 1) and the presets on the List page,
// since the same buttons serve both.
void TfrmEditItemFactorPresets::updateButtons()
{
    const bool details = pages->currentIndex() == 1;
    const bool listAny = list_->isActive() && !list_->isEmpty();
    const bool linesAny = lines_->isActive() && !lines_->isEmpty();
    // On the Details page Add stores the preset before its new line, and StorePreset refuses a
    // blank description, so the button waits for one.
    bbnAdd->setEnabled(!details || !edDescription->text().trimmed().isEmpty());
    bbnEdit->setEnabled(details ? linesAny : listAny);
    bbnDelete->setEnabled(details ? linesAny : listAny);
    bbnCancel->setEnabled(editing_);
}

// Returns true when nothing is open for editing, so callers can treat true as permission to go on.
// It runs before the page is left, before the window closes and before a line is added.
bool TfrmEditItemFactorPresets::StorePreset()
{
    if (!editing_)
        return true;
    return ui::runGuarded([this] {
        const QString d = edDescription->text().trimmed();
        if (d.isEmpty())
            throw EZarnException(6009, {}, {QStringLiteral("\r") + t(162) + QStringLiteral(".")});
        db::Connection &con = *sys_.MainCon();
        if (inserting_) {
            con.execute(QStringLiteral("INSERT INTO ItemFactorPresets (Description) VALUES (:D)"), {{"D", d}});
            preset_ = con.scalar(QStringLiteral("SELECT MAX(ID) FROM ItemFactorPresets")).toLongLong();
        } else {
            con.execute(QStringLiteral("UPDATE ItemFactorPresets SET Description = :D WHERE ID = :P"),
                        {{"D", d}, {"P", preset_}});
        }
        // Reached after the statement has succeeded. If anything above throws, both flags stay
        // set, so the preset remains open and the next attempt does the same insert or update.
        editing_ = inserting_ = false;
        updateButtons();
    });
}

// Page 0 means the user is returning to the list, so the open preset is stored first and its lock
// given up afterwards. Page 1 opens the selected preset, unless one is already being edited, in
// which case its input must not be overwritten.
void TfrmEditItemFactorPresets::showPage(int page)
{
    if (page == 0) {
        if (!StorePreset()) {
            // This enters showPage again with page 1. editing_ is still true after the failed
            // store, so that nested call just updates the buttons and the typed description
            // survives.
            pages->setCurrentIndex(1);
            return;
        }
        presetLock_.reset();
        RefreshList();
        list_->locate(QStringLiteral("ID"), {preset_});
    } else if (!editing_) {
        if (list_->isEmpty()) {
            // The nested call for page 0 finds nothing to store and simply reloads the empty list.
            pages->setCurrentIndex(0);
            return;
        }
        const qint64 id = list_->fieldByName(QStringLiteral("ID")).value().toLongLong();
        // The lock comes before preset_ and the edits are touched. When it cannot be had, the
        // window goes back to the list with no preset opened.
        if (!ui::runGuarded([&] {
                presetLock_ = std::make_unique<TRowLock>(*sys_.MainCon(), QStringLiteral("ItemFactorPresets"),
                                                         QStringLiteral("ID"), id);
            })) {
            // Signals are held so that going back does not run showPage, which would reload the
            // list for an edit that never began.
            pages->blockSignals(true);
            pages->setCurrentIndex(0);
            pages->blockSignals(false);
            return;
        }
        preset_ = id;
        edDescription->setText(list_->fieldByName(QStringLiteral("Description")).value().toString());
        editing_ = true;
        RefreshLines();
    }
    updateButtons();
}

// On the List page this starts a new preset without writing to the database; the row is inserted
// by StorePreset later. On the Details page it adds a line to the open preset.
void TfrmEditItemFactorPresets::Add()
{
    if (pages->currentIndex() == 0) {
        editing_ = inserting_ = true;
        preset_ = 0;
        edDescription->clear();
        // The page is switched silently because this method prepares the Details page itself, with
        // preset_ at 0, instead of loading the selected list row.
        pages->blockSignals(true);
        pages->setCurrentIndex(1);
        pages->blockSignals(false);
        RefreshLines();
        edDescription->setFocus();
        updateButtons();
        return;
    }
    // A line needs its preset's key. For a new preset, preset_ is still 0 here, and StorePreset
    // inserts the row and fills in the key that l.preset takes below.
    if (!StorePreset())
        return;
    // StorePreset has just cleared the flag. Without setting it again, later changes to the
    // description would not be stored on leaving the page or closing.
    editing_ = true; // the preset stays open on its page
    TFactorLine l;
    l.preset = preset_;
    if (EditFactorDetails(l, TFactorTable::PresetLines, t(523), true,
                          [this](TFactorLine &row) { StorePresetLine(*sys_.MainCon(), row); }))
        RefreshLines();
}

void TfrmEditItemFactorPresets::Edit()
{
    if (pages->currentIndex() == 0) {
        if (!list_->isEmpty())
            pages->setCurrentIndex(1);
        return;
    }
    if (lines_->isEmpty())
        return;
    TFactorLine l;
    l.preset = preset_;
    l.id = lines_->fieldByName(QStringLiteral("ID")).value().toLongLong();
    l.descript = lines_->fieldByName(QStringLiteral("Descript")).value().toString();
    l.uofm = lines_->fieldByName(QStringLiteral("UOFM")).value().toString();
    l.factor = lines_->fieldByName(QStringLiteral("Factor")).value();
    l.qtyType = lines_->fieldByName(QStringLiteral("QtyType")).value().toInt();
    l.minQty = lines_->fieldByName(QStringLiteral("MinQty")).value();
    l.maxQty = lines_->fieldByName(QStringLiteral("MaxQty")).value();
    // The line gets its own lock for the length of the dialog, besides the lock on the preset that
    // showPage took when it opened the page.
    TRowLock held(*sys_.MainCon(), QStringLiteral("ItemFactorPresetDetails"), QStringLiteral("ID"), l.id);
    if (EditFactorDetails(l, TFactorTable::PresetLines, t(523), false,
                          [this](TFactorLine &row) { StorePresetLine(*sys_.MainCon(), row); }))
        RefreshLines();
}

// Deletes the selected preset with its lines on the List page, or one line of the open preset on
// the Details page. The two confirmations name different things, by resources 523 and 208.
void TfrmEditItemFactorPresets::Delete()
{
    db::Connection &con = *sys_.MainCon();
    if (pages->currentIndex() == 0) {
        if (list_->isEmpty() || !ui::confirm(5002, LoadZarnResString(5002, {523})))
            return;
        const qint64 id = list_->fieldByName(QStringLiteral("ID")).value().toLongLong();
        // The lines go with their preset, in one unit.
        db::Transaction unit(con);
        con.execute(QStringLiteral("DELETE FROM ItemFactorPresetDetails WHERE PresetID = :P"), {{"P", id}});
        con.execute(QStringLiteral("DELETE FROM ItemFactorPresets WHERE ID = :P"), {{"P", id}});
        // If either delete throws, this commit is not reached, so a preset is not left behind
        // without its lines.
        unit.commit();
        RefreshList();
        return;
    }
    if (lines_->isEmpty() || !ui::confirm(5002, LoadZarnResString(5002, {208})))
        return;
    con.execute(QStringLiteral("DELETE FROM ItemFactorPresetDetails WHERE ID = :L AND PresetID = :P"),
                {{"L", lines_->fieldByName(QStringLiteral("ID")).value()}, {"P", preset_}});
    RefreshLines();
}

// A new preset is dropped and the list shown again, with nothing to undo because it was not
// inserted yet. For a stored preset just the description is read back. Adding a line stores the
// preset, so Cancel after that takes the second path and keeps the lines.
void TfrmEditItemFactorPresets::Cancel()
{
    const bool wasNew = inserting_;
    editing_ = inserting_ = false;
    if (wasNew) {
        // Both flags are already cleared and the switch is silent, so the abandoned input does not
        // pass through StorePreset.
        pages->blockSignals(true);
        pages->setCurrentIndex(0);
        pages->blockSignals(false);
        RefreshList();
    } else if (preset_) {
        edDescription->setText(
            sys_.MainCon()->scalar(QStringLiteral("SELECT Description FROM ItemFactorPresets WHERE ID = :P"), {{"P", preset_}})
                .toString());
        // The preset is still on the Details page, so it counts as open again and further typing
        // will be stored.
        editing_ = true;
    }
    updateButtons();
}

void TfrmEditItemFactorPresets::closeEvent(QCloseEvent *event)
{
    // A refused store, such as a blank description, keeps the window open with the input in place.
    // Once closed, the window is deleted and presetLock_ goes with it.
    if (!StorePreset()) {
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

// ---------------------------------------------------------------- parent

TfrmChangeStockParent::TfrmChangeStockParent(db::ConnectionPtr con, QWidget *parent) : QDialog(parent), con_(std::move(con))
{
    setObjectName(QStringLiteral("TfrmChangeStockParent"));
    setWindowTitle(QStringLiteral("Change Parent"));
    auto *v = new QVBoxLayout(this);
    gbItems = new QGroupBox(QStringLiteral("Items"), this);
    auto *f = new QFormLayout(gbItems);
    edStock = new QLineEdit(gbItems);
    edStock->setObjectName(QStringLiteral("edStock"));
    edParent = new QLineEdit(gbItems);
    edParent->setObjectName(QStringLiteral("edParent"));
    lbStock = new QLabel(QStringLiteral("Stock # :"), gbItems);
    lbParent = new QLabel(QStringLiteral("Parent # :"), gbItems);
    f->addRow(lbStock, edStock);
    f->addRow(lbParent, edParent);
    v->addWidget(gbItems);
    rgWhat = new QGroupBox(QStringLiteral("What"), this);
    auto *wl = new QHBoxLayout(rgWhat);
    what = new QButtonGroup(this);
    auto *roll = new QRadioButton(QStringLiteral("Roll Stock"), rgWhat);
    auto *samples = new QRadioButton(QStringLiteral("Samples"), rgWhat);
    roll->setObjectName(QStringLiteral("rbRollStock"));
    samples->setObjectName(QStringLiteral("rbSamples"));
    // The ids 0 and 1 are cast to TStockWhat when a button is clicked, and setWhat looks the
    // button up by the same number, so they have to match the enum.
    what->addButton(roll, 0);
    what->addButton(samples, 1);
    roll->setChecked(true);
    wl->addWidget(roll);
    wl->addWidget(samples);
    v->addWidget(rgWhat);
    auto *buttons = new QHBoxLayout;
    bbnPick = button(2002, this, "bbnPick");
    bbnOK = button(2000, this, "bbnOK");
    bbnCancel = button(2001, this, "bbnCancel");
    bbnHelp = button(2003, this, "bbnHelp");
    bbnHelp->setEnabled(false); // no help file is installed
    for (QPushButton *b : {bbnPick, bbnOK, bbnCancel, bbnHelp})
        buttons->addWidget(b);
    v->addLayout(buttons);
    // Without focus of its own, a click on this button leaves the cursor in the edit. Otherwise
    // editingFinished would fire and check a half-typed code just when the user wants to pick one
    // instead.
    bbnPick->setFocusPolicy(Qt::NoFocus);
    // idClicked answers to clicks, not to setChecked, so setWhat can check the button itself
    // without calling itself again.
    connect(what, &QButtonGroup::idClicked, this, [this](int id) { setWhat(TStockWhat(id)); });
    // editingFinished also fires when the text was not changed. Comparing with the trimmed child_,
    // which is the form the edit shows, avoids checking an accepted code a second time.
    connect(edStock, &QLineEdit::editingFinished, this, [this] {
        if (edStock->text() != child_.trimmed())
            setChild(edStock->text());
    });
    connect(edParent, &QLineEdit::editingFinished, this, [this] {
        if (edParent->text() != parent_.trimmed())
            setParent(edParent->text());
    });
    connect(edStock, &QLineEdit::textChanged, this, [this] { updateButtons(); });
    connect(edParent, &QLineEdit::textChanged, this, [this] { updateButtons(); });
    connect(bbnPick, &QPushButton::clicked, this, &TfrmChangeStockParent::Pick);
    connect(bbnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(bbnCancel, &QPushButton::clicked, this, &QDialog::reject);
    edStock->installEventFilter(this);
    edParent->installEventFilter(this);
    updateButtons();
}

// Records which edit had the focus last, so that Pick knows which code to fill. Focus events go on
// to the edit, while a double click opens the pick list and is swallowed.
bool TfrmChangeStockParent::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn) {
        lastField_ = qobject_cast<QLineEdit *>(watched);
        bbnPick->setEnabled(true);
    } else if (event->type() == QEvent::MouseButtonDblClick) {
        lastField_ = qobject_cast<QLineEdit *>(watched);
        Pick();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// OK needs some text in both edits, not checked codes; the checks are left to accept. Pick stays
// disabled until one of the edits has had the focus.
void TfrmChangeStockParent::updateButtons()
{
    bbnOK->setEnabled(!edStock->text().trimmed().isEmpty() && !edParent->text().trimmed().isEmpty());
    bbnPick->setEnabled(lastField_ != nullptr);
}

void TfrmChangeStockParent::setWhat(TStockWhat w)
{
    what_ = w;
    what->button(int(w))->setChecked(true);
    // Both codes go, because the child was checked for the former kind and the parent was checked
    // against that child. Clearing the edits also disables OK through textChanged.
    child_.clear();
    parent_.clear();
    edStock->clear();
    edParent->clear();
    lbStock->setText(w == TStockWhat::RollStock ? QStringLiteral("Stock # :") : QStringLiteral("Sample # :"));
}

// Accepts a code or rejects it completely: on failure child_ and the edit both become empty and
// the focus returns to the edit. As the two then agree, leaving the empty edit does not start
// another check.
bool TfrmChangeStockParent::setChild(const QString &typed)
{
    const QString code = StockCodeAsTyped(typed);
    const bool ok = ui::runGuarded([&] { CheckStockChild(*con_, what_, code); });
    child_ = ok ? code : QString();
    edStock->setText(child_.trimmed());
    if (!ok)
        edStock->setFocus();
    return ok;
}

// Works like setChild, but the check also depends on child_, so the child should be settled before
// the parent.
bool TfrmChangeStockParent::setParent(const QString &typed)
{
    const QString code = StockCodeAsTyped(typed);
    const bool ok = ui::runGuarded([&] { CheckStockParent(*con_, child_, code); });
    parent_ = ok ? code : QString();
    edParent->setText(parent_.trimmed());
    if (!ok)
        edParent->setFocus();
    return ok;
}

void TfrmChangeStockParent::Pick()
{
    if (!lastField_)
        return;
    const bool child = lastField_ == edStock;
    QString picked;
    // The child is looked for among roll stock or samples, depending on the radio buttons, and the
    // parent among products in both cases.
    const TItemTypes types = child ? (what_ == TStockWhat::RollStock ? TItemTypes{itRollStock} : TItemTypes{itSample})
                                   : TItemTypes{itProduct};
    orders::PickItem(child ? child_ : parent_, types, false, true, {}, picked);
    if (picked.isEmpty())
        return;
    // A picked code goes through the same check as a typed one, so child_ and parent_ receive no
    // unchecked values.
    if (child)
        setChild(picked);
    else
        setParent(picked);
}

// The child is handled first because the parent check uses child_. A failed check, a declined
// question or a failed change returns early and leaves the dialog open.
void TfrmChangeStockParent::accept()
{
    // Codes typed but not yet left are checked as leaving them would.
    if (edStock->text().trimmed() != child_.trimmed() && !setChild(edStock->text()))
        return;
    if (edParent->text().trimmed() != parent_.trimmed() && !setParent(edParent->text()))
        return;
    // Blank edits equal blank codes and so pass the two comparisons above; this stops them before
    // the question is asked.
    if (child_.isEmpty() || parent_.isEmpty())
        return;
    if (!ui::confirm(8459, LoadZarnResString(8459, {what_ == TStockWhat::RollStock ? 143 : 144})))
        return;
    if (!ui::runGuarded([this] { ChangeStockParent(*con_, what_, child_, parent_); }))
        return;
    ui::showMessage(ui::MessageKind::Info, 5045, t(5045));
    QDialog::accept();
}

void ShowChangeStockParent(db::ConnectionPtr con)
{
    TfrmChangeStockParent dlg(std::move(con));
    ui::prompter().runModal(dlg);
}

// ---------------------------------------------------------------- locations

TfrmEditItemLocations::TfrmEditItemLocations(db::ConnectionPtr con, QWidget *parent) : QWidget(parent), con_(std::move(con))
{
    setObjectName(QStringLiteral("TfrmEditItemLocations"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Edit ") + t(516));
    auto *v = new QVBoxLayout(this);
    gbAvailable = new QGroupBox(QStringLiteral("Available ") + t(517), this);
    auto *al = new QVBoxLayout(gbAvailable);
    list_ = std::make_unique<db::Query>(con_);
    grid = new ui::DBGrid(list_.get(), t(517), gbAvailable);
    grid->setObjectName(QStringLiteral("grdList"));
    al->addWidget(grid);
    v->addWidget(gbAvailable);
    // As in the factor window, RefreshList casts the combo indexes to an enum, here TLocationFind,
    // so the caption order (ID, short name, full name) has to follow it.
    gbFind = findGroup(this, edFind, bbnFind, cbFindBy, cbOrderBy, ckbDesc, {t(3119), t(3131), t(3247)}, 2);
    v->addWidget(gbFind);
    wireFind(this, edFind, bbnFind, cbFindBy, cbOrderBy, ckbDesc, [this] {
        try {
            RefreshList();
        } catch (...) {
            // When a search fails, its text is selected and focused so that the user can type over
            // it at once. The rethrow leaves reporting the error to the caller.
            edFind->selectAll();
            edFind->setFocus();
            throw;
        }
    });
    auto *buttons = new QHBoxLayout;
    bbnOK = button(2000, this, "bbnOK");
    bbnAdd = button(2006, this, "bbnAdd");
    bbnEdit = button(2027, this, "bbnEdit");
    bbnDelete = button(2004, this, "bbnDelete");
    bbnHelp = button(2003, this, "bbnHelp");
    bbnHelp->setEnabled(false); // no help file is installed
    for (QPushButton *b : {bbnOK, bbnAdd, bbnEdit, bbnDelete, bbnHelp})
        buttons->addWidget(b);
    v->addLayout(buttons);
    connect(bbnOK, &QPushButton::clicked, this, &QWidget::close);
    connect(bbnAdd, &QPushButton::clicked, this, [this] { ui::runGuarded([this] { Add(); }); });
    connect(bbnEdit, &QPushButton::clicked, this, [this] { ui::runGuarded([this] { Edit(); }); });
    connect(bbnDelete, &QPushButton::clicked, this, [this] { ui::runGuarded([this] { Delete(); }); });
    RefreshList();
    resize(560, 420);
}

TfrmEditItemLocations::~TfrmEditItemLocations() = default;

// Same order as in the other lists: open the query, set up the fields it brought, bind the grid,
// then set the buttons from the new rows.
void TfrmEditItemLocations::RefreshList()
{
    const TListQuery q = LocationListQuery(TLocationFind(cbFindBy->currentIndex()), edFind->text(),
                                           TLocationFind(cbOrderBy->currentIndex()), ckbDesc->isChecked());
    openList(*list_, q);
    list_->fieldByName(QStringLiteral("SortFld")).visible = false;
    list_->fieldByName(QStringLiteral("ID")).displayLabel = t(3119);
    list_->fieldByName(QStringLiteral("ShortName")).displayLabel = t(3131);
    list_->fieldByName(QStringLiteral("FullName")).displayLabel = t(3247);
    list_->fieldByName(QStringLiteral("DefaultLoc")).displayLabel = t(3195);
    grid->bind(list_.get());
    updateButtons();
}

void TfrmEditItemLocations::updateButtons()
{
    const bool any = list_->isActive() && !list_->isEmpty();
    bbnEdit->setEnabled(any);
    bbnDelete->setEnabled(any);
}

// Shows a small dialog for one location and stores it from the OK handler while the dialog is
// open. loc changes just when the result is true, and then also holds the id that StoreLocation
// returned.
bool TfrmEditItemLocations::editLocation(TLocation &loc, bool inserting)
{
    QDialog dlg;
    dlg.setObjectName(QStringLiteral("TfrmEditFields"));
    dlg.setWindowTitle(LoadZarnResString(inserting ? 5357 : 5356).replace(QStringLiteral("%s"), t(516)));
    auto *v = new QVBoxLayout(&dlg);
    auto *g = new QGroupBox(t(5226).replace(QStringLiteral("%s"), t(516)), &dlg);
    auto *f = new QFormLayout(g);
    auto *edShort = new QLineEdit(loc.shortName, g);
    edShort->setObjectName(QStringLiteral("edShortName"));
    edShort->setMaxLength(5);
    auto *edFull = new QLineEdit(loc.fullName, g);
    edFull->setObjectName(QStringLiteral("edFullName"));
    edFull->setMaxLength(50);
    auto *ckDefault = new QCheckBox(g);
    ckDefault->setObjectName(QStringLiteral("ckbDefaultLoc"));
    ckDefault->setChecked(loc.defaultLoc);
    f->addRow(QStringLiteral("Short Name :"), edShort);
    f->addRow(QStringLiteral("Description :"), edFull);
    f->addRow(t(3222) + QStringLiteral(" :"), ckDefault);
    v->addWidget(g);
    auto *buttons = new QHBoxLayout;
    auto *ok = button(2000, &dlg, "bbnOK");
    auto *cancel = button(2001, &dlg, "bbnCancel");
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    v->addLayout(buttons);
    // The handlers capture this copy by reference; it lives on the stack beyond the modal run. A
    // cancelled dialog discards it.
    TLocation edited = loc;
    QObject::connect(cancel, &QPushButton::clicked, &dlg, &QDialog::reject);
    QObject::connect(ok, &QPushButton::clicked, &dlg, [&] {
        edited.shortName = edShort->text().trimmed();
        edited.fullName = edFull->text().trimmed();
        edited.defaultLoc = ckDefault->isChecked();
        bool stored = false;
        {
            PleaseWait(LoadZarnResString(5051, {517}));
            // runGuarded hands a failure back as false, so PleaseWaitEnd still runs. A failed
            // store does not assign edited.id, so a second press of OK starts from the same id.
            stored = ui::runGuarded([&] { edited.id = StoreLocation(*con_, edited); });
            PleaseWaitEnd();
        }
        if (stored)
            dlg.accept();
    });
    if (ui::prompter().runModal(dlg) != QDialog::Accepted)
        return false;
    loc = edited;
    return true;
}

void TfrmEditItemLocations::Add()
{
    TLocation loc;
    if (editLocation(loc, true)) {
        RefreshList();
        // editLocation has put the stored id into loc, which lets the cursor find the new row
        // after the reload.
        list_->locate(QStringLiteral("ID"), {loc.id});
    }
}

void TfrmEditItemLocations::Edit()
{
    if (list_->isEmpty())
        return;
    TLocation loc;
    loc.id = list_->fieldByName(QStringLiteral("ID")).value().toLongLong();
    loc.shortName = list_->fieldByName(QStringLiteral("ShortName")).value().toString();
    loc.fullName = list_->fieldByName(QStringLiteral("FullName")).value().toString();
    loc.defaultLoc = list_->fieldByName(QStringLiteral("DefaultLoc")).value().toBool();
    // Held until the function returns, so it spans the dialog, the store and the reload.
    TRowLock held(*con_, QStringLiteral("ItemLocations"), QStringLiteral("ID"), loc.id);
    if (editLocation(loc, false)) {
        RefreshList();
        list_->locate(QStringLiteral("ID"), {loc.id});
    }
}

void TfrmEditItemLocations::Delete()
{
    if (list_->isEmpty() || !ui::confirm(5002, LoadZarnResString(5002, {516})))
        return;
    const qint64 id = list_->fieldByName(QStringLiteral("ID")).value().toLongLong();
    PleaseWait(LoadZarnResString(5014, {516}));
    // The wait notice has to end on both paths. On failure it is taken down before the rethrow, so
    // it is gone when the button's guard deals with the error.
    try {
        DeleteLocation(*con_, id);
    } catch (...) {
        PleaseWaitEnd();
        throw;
    }
    PleaseWaitEnd();
    RefreshList();
}

// CheckLocationsOnClose refuses by throwing. Its message is then shown and the event ignored, so
// the window stays open for the user to put the locations right.
void TfrmEditItemLocations::closeEvent(QCloseEvent *event)
{
    try {
        CheckLocationsOnClose(*con_);
    } catch (const EZarnException &e) {
        ui::showMessage(ui::MessageKind::Info, -1, e.message());
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

// ---------------------------------------------------------------- commands

void InstallADItemForms()
{
    // Each routine looks up the main window and data module when it is called, not when it is
    // registered, so installing needs neither of them. If one it needs is absent at the call, the
    // command does nothing.
    RegisterShellRoutine(QStringLiteral("ShowEditItemFactorPresets"), std::function<void()>([] {
        TModuleMainWindow *main = TModuleMainWindow::Current();
        TdmSys *dm = dmSys();
        if (!main || !dm)
            return;
        // The new window deletes itself on closing, so no pointer is kept here; trackWindow gets
        // what ShowChildCentred returns, under a fixed name.
        main->trackWindow(QStringLiteral("EditItemFactorPresets"),
                          main->ShowChildCentred(new TfrmEditItemFactorPresets(*dm)));
    }));
    RegisterShellRoutine(QStringLiteral("ShowChangeStockParent"), std::function<void()>([] {
        if (TdmSys *dm = dmSys())
            ShowChangeStockParent(dm->MainCon());
    }));
    RegisterShellRoutine(QStringLiteral("ShowEditItemLocations"), std::function<void()>([] {
        TModuleMainWindow *main = TModuleMainWindow::Current();
        TdmSys *dm = dmSys();
        if (!main || !dm)
            return;
        main->trackWindow(QStringLiteral("EditItemLocations"), main->ShowChildCentred(new TfrmEditItemLocations(dm->MainCon())));
    }));
}

} // namespace zarn::ad

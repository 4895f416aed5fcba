// Stage two of a customer or multi order: what arrived of each order line,
// cut by cut. The multi form differs only in data (its grid shows each
// line's document, it hands "M" to the cut split and stretches columns).

#include "zarn/base/KvoUtil.h"
#include "zarn/base/SysNumbers.h"
#include "zarn/common/ItemTypes.h"
#include "zarn/common/Messages.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/Connection.h"
#include "zarn/db/Errors.h"
#include "zarn/db/Table.h"
#include "zarn/db/Transaction.h"
#include "zarn/ip/ReceiptDialogs.h"
#include "zarn/ip/ReceiptWizardForms.h"
#include "zarn/picklists/LocationPresetKitPicks.h"
#include "zarn/picklists/SetupBatchPeriodPicks.h"
#include "zarn/ui/DataControls.h"
#include "zarn/ui/GridColumns.h"
#include "zarn/ui/LineGridEditor.h"
#include "zarn/ui/Prompt.h"

#include <QAction>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace zarn::ip {

namespace {

// Lets the user enter what arrived of each customer order line and hands the result back to the
// wizard. LoadStage copies the stage's lines and cuts into two working tables, the widgets edit
// those, and SaveStage rebuilds the stage data from them. The cuts table is filtered to the
// current line, so moving between lines goes through lineChanged, which resets the filter and the
// widgets. While internal_ is above zero the change handlers stay quiet and rows may be inserted
// or deleted. present_ counts the cuts still expected over all lines and decides whether Next is
// enabled. Splits are written to the database and then read back through reloadAt.
QString c2(const char *s)
{
    return QLatin1String(s);
}

Money c2Money(const db::Field &f)
{
    return FieldMoney(f);
}

// The kind's differences, as data.
struct TStageKind {
    // splitKind is the letter handed to the cut split dialog; the two flags decide on the document
    // columns and on how the cuts' grid is laid out.
    const char *name, *splitKind;
    bool documentColumns, stretch;
};
constexpr TStageKind kCustKind{"frmWizardStage2Cust", "P", false, false};
constexpr TStageKind kMultiKind{"frmWizardStage2Multi", "M", true, true};

// A cut's sales quantity and what arrived of it, in sales units.
Money saleQty(const db::DataSet &c)
{
    // Worked from the order quantity, not from the stored QtySale: 5 at a factor of 3.66 is 18.30.
    return RoundTo2DP(c2Money(c[c2("QtyOrder")]).multipliedBy(c[c2("Factor")].asFloat()));
}
Money arrivedSaleQty(const db::DataSet &c)
{
    return RoundTo2DP(c2Money(c[c2("DiffQty")]).multipliedBy(c[c2("Factor")].asFloat()));
}
// The reasons under which DiffQty counts as received. Left out are 0 (no difference), 6, which
// cutChanged shows with the not-arrived text, and 9, a split cut.
bool arrivedCode(int r)
{
    return (r >= 1 && r <= 5) || r == 7 || r == 8;
}

} // namespace

// Builds the widgets around the working tables and leaves them empty; the rows come with
// LoadStage.
TfrmWizardStage2Cust::TfrmWizardStage2Cust(TWizardDM &dm, TWizardStageTwoCust &data, QWidget *parent, bool multi)
    : TWizardForm(dm, data, parent), multi_(multi)
{
    const TStageKind &kind = multi ? kMultiKind : kCustKind;
    setObjectName(QLatin1String(kind.name));
    setWindowTitle(c2("IP Receipting Wizard - Set Roll Details"));
    // Must come before the grids and edits, which take raw pointers to the tables made here.
    declareTables();
    TdmSys &sys = dm.Sys();

    auto *top = new QVBoxLayout(this);
    gbLines = new QGroupBox(c2("Order Lines"), this);
    gbLines->setObjectName(c2("gbLines"));
    auto *linesBox = new QVBoxLayout(gbLines);
    grdLines = new ui::DBGrid(tblOEDet_.get(), gbLines->title(), gbLines);
    grdLines->setObjectName(c2("grdLines"));
    QStringList cols{c2("Item"), c2("WorkingQty"), c2("BuffCost"), c2("Cost"), c2("ExtCost"), c2("Description"), c2("Arrived")};
    // The document columns go in front, so the positions of the others differ between the two
    // kinds. Code that looks for a column has to go by field name.
    if (kind.documentColumns)
        cols = QStringList{c2("Type"), c2("Number")} + cols;
    grdLines->dataSetModel()->setColumns(cols);
    // Only the two costs are typed, each with its calculator; the rules of
    // their fields check what comes.
    linesEditor = new ui::LineGridEditor(grdLines, {ui::LineGridColumn(c2("BuffCost"), ui::CellKind::Money),
                                                    ui::LineGridColumn(c2("Cost"), ui::CellKind::Money)});
    grdLines->setMinimumHeight(150);
    grdLines->setContextMenuPolicy(Qt::ActionsContextMenu);
    actSplitOELine = new QAction(c2("Split Line"), grdLines);
    actSplitOELine->setObjectName(c2("actSplitOELine"));
    grdLines->addAction(actSplitOELine);
    linesBox->addWidget(grdLines);
    top->addWidget(gbLines);

    auto *middle = new QHBoxLayout;
    gbCuts = new QGroupBox(c2("Cuts"), this);
    gbCuts->setObjectName(c2("gbCuts"));
    auto *cutsBox = new QVBoxLayout(gbCuts);
    grdCuts = new ui::DBGrid(tblCuts_.get(), gbCuts->title(), gbCuts);
    grdCuts->setObjectName(c2("grdCuts"));
    grdCuts->dataSetModel()->setColumns({c2("DSP_QtyOrder"), c2("DSP_QtySale"), c2("Description")});
    grdCuts->setMinimumHeight(110);
    grdCuts->setContextMenuPolicy(Qt::ActionsContextMenu);
    mniSplit = new QAction(c2("Split Cut"), grdCuts);
    mniSplit->setObjectName(c2("mniSplit"));
    grdCuts->addAction(mniSplit);
    cutsBox->addWidget(grdCuts);
    lblQtyDisplay = new QLabel(gbCuts);
    lblQtyDisplay->setObjectName(c2("lblQtyDisplay"));
    lblReason = new QLabel(gbCuts);
    lblReason->setObjectName(c2("lblReason"));
    ckbCustDiff = new QCheckBox(c2("Different Quantity Arrived :"), gbCuts);
    ckbCustDiff->setObjectName(c2("ckbCustDiff"));
    cutsBox->addWidget(ckbCustDiff);
    cutsBox->addWidget(lblQtyDisplay);
    cutsBox->addWidget(lblReason);
    middle->addWidget(gbCuts);

    gbDetails = new QGroupBox(c2("Roll Details"), this);
    gbDetails->setObjectName(c2("gbDetails"));
    auto *grid = new QGridLayout(gbDetails);
    ckbCustAssign = new QCheckBox(c2("Assign to Item :"), gbDetails);
    ckbCustAssign->setObjectName(c2("ckbCustAssign"));
    lblAssignItem = new QLabel(gbDetails);
    lblAssignItem->setObjectName(c2("lblAssignItem"));
    ckbUseSeperate = new QCheckBox(c2("Make Seperate Roll :"), gbDetails);
    ckbUseSeperate->setObjectName(c2("ckbUseSeperate"));
    grid->addWidget(ckbCustAssign, 0, 0);
    grid->addWidget(lblAssignItem, 0, 1);
    grid->addWidget(ckbUseSeperate, 1, 0, 1, 2);
    // Makes one caption and edit pair bound to a field of the current line, and stores both
    // through the references, so the members are set when it returns.
    const auto detail = [&](int row, const char *caption, const char *name, const char *field, QLabel *&label,
                            ui::DBEdit *&edit) {
        label = new QLabel(QLatin1String(caption), gbDetails);
        edit = new ui::DBEdit(tblOEDet_.get(), QLatin1String(field), QLatin1String(caption), gbDetails);
        edit->setObjectName(QLatin1String(name));
        label->setBuddy(edit);
        grid->addWidget(label, row, 0);
        grid->addWidget(edit, row, 1);
    };
    detail(2, "Docket # :", "edDocket", "Docket", lblDocket, edDocket);
    detail(3, "Roll # :", "edRoll", "Roll", lblRoll, edRoll);
    detail(4, "Dye Batch :", "edDyeBatch", "DyeBatch", lblDyeBatch, edDyeBatch);
    detail(5, "Bin Location :", "edBinLoc", "BinLoc", lblBinLoc, edBinLoc);
    detail(6, "Entity :", "edEntity", "Entity", lblEntity, edEntity);
    detail(7, "Location :", "edLocation", "ItemLoc", lblLocation, edLocation);
    middle->addWidget(gbDetails);
    top->addLayout(middle);

    auto *buttons = new QHBoxLayout;
    bbnHelp = WizardButton(this, "bbnHelp", 2003);
    bbnHelp->setEnabled(false);
    bbnPick = WizardButton(this, "bbnPick", 2002);
    bbnPrev = WizardButton(this, "bbnPrev", 2041);
    bbnNext = WizardButton(this, "bbnNext", 2040);
    // Stays off until LoadStage has counted at least one expected cut.
    bbnNext->setEnabled(false);
    bbnCancel = WizardButton(this, "bbnCancel", 2001);
    buttons->addWidget(bbnHelp);
    buttons->addWidget(bbnPick);
    buttons->addStretch();
    buttons->addWidget(bbnPrev);
    buttons->addWidget(bbnNext);
    buttons->addWidget(bbnCancel);
    top->addLayout(buttons);

    // Locations and entities only where the dataset keeps them.
    lblLocation->setVisible(sys.MultiLoc());
    // The starting state only: lineChanged sets these again for each line, according to the type
    // of its item.
    edLocation->setVisible(sys.MultiLoc());
    lblEntity->setVisible(sys.MultiAcct());
    edEntity->setVisible(sys.MultiAcct());

    // The clicked signal comes from the user's click and not from setChecked, so restoring a box
    // in code does not run its handler.
    connect(ckbCustDiff, &QCheckBox::clicked, this, [this] { ui::runGuarded([this] { ckbCustDiffClick(); }); });
    connect(ckbCustAssign, &QCheckBox::clicked, this, [this] { ui::runGuarded([this] { ckbCustAssignClick(); }); });
    connect(ckbUseSeperate, &QCheckBox::clicked, this, [this] { ui::runGuarded([this] { ckbUseSeperateClick(); }); });
    connect(bbnNext, &QPushButton::clicked, this, [this] { ui::runGuarded([this] { bbnNextClick(); }); });
    connect(bbnPrev, &QPushButton::clicked, this, [this] { finish(wrBack); });
    connect(bbnCancel, &QPushButton::clicked, this, [this] { finish(wrCancel); });
    connect(actSplitOELine, &QAction::triggered, this, [this] { ui::runGuarded([this] { actSplitOELineExecute(); }); });
    connect(mniSplit, &QAction::triggered, this, [this] { ui::runGuarded([this] { mniSplitClick(); }); });
    connect(bbnPick, &QPushButton::clicked, this, [this] {
        ui::runGuarded([this] {
            db::Table &l = *tblOEDet_;
            if (l.isEmpty())
                return;
            const auto con = dm_.MainCon().shared_from_this();
            // One button serves two fields. The entity is picked when its field has the focus or
            // when no location is shown; otherwise the location is.
            if (edEntity->isVisible() && edEntity->isEnabled() && (edEntity->hasFocus() || !edLocation->isVisible())) {
                const QString e = picklists::CallPickEntity(con);
                if (!e.isEmpty()) {
                    l.edit();
                    l[c2("Entity")].setAsString(e);
                    l.post();
                }
            } else if (edLocation->isVisible() && edLocation->isEnabled()) {
                int loc = l[c2("ItemLoc")].asInteger();
                // A stock item's code is passed to the location picker; for other types it is left
                // blank.
                if (picklists::CallPickLocation(IsStockItem(lineType()) ? l[c2("Item")].asString() : QString(), con, loc,
                                                false)) {
                    l.edit();
                    l[c2("ItemLoc")].setAsInteger(loc);
                    l.post();
                }
            }
        });
    });
    connect(grdLines, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex &index) {
        // Found by name, since the multi form has two more columns in front.
        const db::Field *f = grdLines->dataSetModel()->fieldAt(index.column());
        if (f && f->name().compare(c2("Arrived"), Qt::CaseInsensitive) == 0)
            ui::runGuarded([this] { ToggleArrived(); });
    });
    // A move in either table refreshes what depends on it. LoadStage and resetCuts hold internal_
    // above zero while they step through rows, or each step would redraw the form.
    connect(tblOEDet_.get(), &db::DataSet::scrolled, this, [this] { lineChanged(); });
    connect(tblCuts_.get(), &db::DataSet::scrolled, this, [this] { cutChanged(); });
    if (kind.stretch) {
        // The cuts' description takes what their grid has left.
        grdCuts->horizontalHeader()->setStretchLastSection(false);
        // Section 2 is the description, the third of the columns set above.
        grdCuts->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch);
    } else {
        // Beside the roll details the cuts' grid would be squeezed below its
        // columns, the description behind a sideways scroll.
        ui::widenToColumns(*grdCuts);
    }
    resize(kind.documentColumns ? 1000 : 900, 600);
    CenterFormOnScreen(this);
}

// The tables are let go before they are dropped. An exception must not leave a destructor, as that
// would end the program, so a failed drop is swallowed here.
TfrmWizardStage2Cust::~TfrmWizardStage2Cust()
{
    try {
        tblCuts_.reset();
        tblOEDet_.reset();
        dm_.MainCon().execute(c2("DROP TABLE %1").arg(cutsName_));
        dm_.MainCon().execute(c2("DROP TABLE %1").arg(linesName_));
    } catch (const std::exception &) {
        // the tables go with their connection anyway
    }
}

// Creates the two working tables under generated names, opens them and attaches the rules of their
// fields. The names are kept in members because the destructor needs them for the drop.
void TfrmWizardStage2Cust::declareTables()
{
    db::Connection &con = dm_.MainCon();
    TdmSys &sys = dm_.Sys();
    linesName_ = sys.NextTempTableName();
    con.execute(c2("CREATE TABLE %1 (\"Type\" VARCHAR(1), Number VARCHAR(8), RecordNo DOUBLE PRECISION, Item VARCHAR(15), "
                   "Qty NUMERIC(18,4), Cost NUMERIC(18,4), Description VARCHAR(35), Arrived BOOLEAN, ExtCost NUMERIC(18,4), "
                   "AssignToItem BOOLEAN, AssignItem VARCHAR(15), Docket VARCHAR(15), Roll VARCHAR(20), BinLoc VARCHAR(15), "
                   "Entity VARCHAR(4), DyeBatch VARCHAR(25), BuffCost NUMERIC(18,4), CutsHere INTEGER, Price NUMERIC(18,4), "
                   "ItemLoc INTEGER, OrigCost NUMERIC(18,4), FullQty NUMERIC(18,4), WorkingQty NUMERIC(18,4), "
                   "TaxCode VARCHAR(3), CostCenter VARCHAR(9), UseSeperateRoll BOOLEAN)")
                    .arg(linesName_));
    cutsName_ = sys.NextTempTableName();
    con.execute(c2("CREATE TABLE %1 (Number VARCHAR(8), \"Type\" VARCHAR(1), ParentRec DOUBLE PRECISION, QtyOrder NUMERIC(18,4), "
                   "QtySale NUMERIC(18,4), Description VARCHAR(35), DiffArrived BOOLEAN, DiffQty NUMERIC(18,4), "
                   "DiffReason INTEGER, IPDetID INTEGER, DSP_QtyOrder NUMERIC(18,4), DSP_QtySale NUMERIC(18,4), "
                   "CutID DOUBLE PRECISION, Factor DOUBLE PRECISION)")
                    .arg(cutsName_));
    tblOEDet_ = std::make_unique<db::Table>(con.shared_from_this(), linesName_);
    tblOEDet_->open();
    tblCuts_ = std::make_unique<db::Table>(con.shared_from_this(), cutsName_);
    tblCuts_->open();
    const QString qtyFmt = sys.GetQtyDisplayFormat(), priceFmt = sys.GetPriceDisplayFormat();
    db::Table &l = *tblOEDet_;
    l[c2("Type")].displayLabel = LoadZarnResString(3147);
    l[c2("Number")].displayLabel = LoadZarnResString(3021);
    l[c2("Item")].displayLabel = LoadZarnResString(3008);
    l[c2("Item")].onGetText = [](const db::Field &f) { return f.asString().trimmed(); };
    l[c2("Qty")].displayLabel = LoadZarnResString(3038);
    l[c2("WorkingQty")].displayLabel = LoadZarnResString(3038);
    l[c2("Cost")].displayLabel = LoadZarnResString(3234);
    l[c2("BuffCost")].displayLabel = LoadZarnResString(3233);
    l[c2("Description")].displayLabel = LoadZarnResString(3007);
    l[c2("Arrived")].displayLabel = c2(" ");
    l[c2("ExtCost")].displayLabel = LoadZarnResString(3040);
    for (const char *q : {"Qty", "WorkingQty", "FullQty"})
        l[c2(q)].displayFormat = qtyFmt;
    for (const char *m : {"Cost", "BuffCost", "ExtCost"})
        l[c2(m)].displayFormat = priceFmt;
    // Sets the normal state: quantities and document columns are read-only to the user from the
    // start.
    lockLineFields(true);
    l[c2("AssignItem")].onGetText = [](const db::Field &f) { return f.asString().trimmed(); };
    // The arrived mark reads as a tick.
    l[c2("Arrived")].onGetText = [](const db::Field &f) { return f.asBoolean() ? QStringLiteral("\u2714") : QString(); };
    for (const auto &[name, width] : {std::pair{"Type", 3}, std::pair{"Number", 8}, std::pair{"Item", 15},
                                      std::pair{"Description", 30}, std::pair{"Arrived", 3}, std::pair{"WorkingQty", 10},
                                      std::pair{"BuffCost", 11}, std::pair{"Cost", 11}, std::pair{"ExtCost", 12}})
        l[c2(name)].displayWidth = width;
    for (const auto &[name, label] : {std::pair{"Cost", 128}, std::pair{"BuffCost", 129}}) {
        // A lambda cannot capture a structured binding in C++17, so the label goes into a plain
        // variable first.
        const int what = label;
        l[c2(name)].onSetText = [what](db::Field &field, const QString &text) { SetWizardCostText(field, text, what, false); };
    }
    // A blank entity is let through, so that a line can be left half filled; bbnNextClick asks for
    // it later. Any other value must exist in ENTITY.
    l[c2("Entity")].onValidate = [this](db::Field &f) {
        if (f.asString().trimmed().isEmpty())
            return;
        if (dm_.MainCon().row(c2("SELECT ENTITY FROM ENTITY WHERE ENTITY = :E"), {{c2("E"), f.asString()}}).isEmpty())
            throw EZarnException(6006, {90});
    };
    // Rows come and go only while the form itself works with internal_ raised. An attempt from the
    // grid ends silently.
    l.beforeInsert = [this](db::DataSet &) {
        if (internal_ == 0)
            throw db::SilentAbort();
    };
    l.beforeDelete = l.beforeInsert;
    // Runs on each post of a line. Both costs must be other than zero, and the missing ones are
    // listed together in a single message.
    l.beforePost = [](db::DataSet &ds) {
        QString missing;
        if (c2Money(ds[c2("Cost")]) == Money())
            missing += c2("\r") + LoadZarnResString(128) + c2(",");
        if (c2Money(ds[c2("BuffCost")]) == Money())
            missing += c2("\r") + LoadZarnResString(129) + c2(",");
        if (!missing.isEmpty()) {
            // Takes off the comma behind the last name, so that the full stop can follow it.
            missing.chop(1);
            throw EZarnException(6009, {}, {missing + c2(".")});
        }
        db::Field &ext = ds[c2("ExtCost")];
        const bool ro = ext.readOnly;
        ext.readOnly = false;
        // The extended cost is cost times the quantity expected now, for example 12.50 by 3 gives
        // 37.50. The field is read-only to the user, so the lock is lifted for this one write and
        // then put back as it was.
        ext.setAsMoney(c2Money(ds[c2("Cost")]).multipliedBy(c2Money(ds[c2("WorkingQty")]).toDouble()));
        ext.readOnly = ro;
    };

    db::Table &c = *tblCuts_;
    // A cut belongs to the line whose number, type and record number it carries. The three members
    // compared here are set by refreshCuts, and a change to them shows only after the filter has
    // been applied again.
    c.setFilterCallback([this](db::DataSet &ds) {
        return ds[c2("Number")].asString() == currentNumber_ && ds[c2("Type")].asString() == currentType_
               && ds[c2("ParentRec")].asFloat() == currentRec_;
    });
    c.setFiltered(true);
    c[c2("DSP_QtyOrder")].displayLabel = c2("Qty Order");
    c[c2("DSP_QtySale")].displayLabel = c2("Qty Ship");
    c[c2("Description")].displayLabel = LoadZarnResString(3007);
    c[c2("Description")].displayWidth = 30;
    // Room for a quantity and its title whatever width the backend gives the
    // working table's numbers.
    for (const char *q : {"DSP_QtyOrder", "DSP_QtySale"}) {
        c[c2(q)].displayFormat = qtyFmt;
        c[c2(q)].displayWidth = 9;
    }
    c.beforeInsert = [this](db::DataSet &) {
        if (internal_ == 0)
            throw db::SilentAbort();
    };
    c.beforeDelete = c.beforeInsert;
    // Keeps the two shown quantities in step with the entries: the arrived quantity when there is
    // a difference, otherwise the ordered one. With 4 arrived at a factor of 3.66 the grid shows 4
    // and 14.64.
    c.beforePost = [](db::DataSet &ds) {
        const Money shown = ds[c2("DiffArrived")].asBoolean() ? c2Money(ds[c2("DiffQty")]) : c2Money(ds[c2("QtyOrder")]);
        ds[c2("DSP_QtyOrder")].setAsMoney(shown);
        ds[c2("DSP_QtySale")].setAsMoney(shown.multipliedBy(ds[c2("Factor")].asFloat()));
    };
}

int TfrmWizardStage2Cust::lineType()
{
    return dm_.ItemTypeOf((*tblOEDet_)[c2("Item")].asString());
}

// Replaces whatever the working tables hold with the stage data, working out each line's
// quantities and present_ on the way. It can run again on a form in use, as reloadAt does after a
// split.
void TfrmWizardStage2Cust::LoadStage()
{
    const TLineWritable writable(*this);
    ++internal_;
    db::Table &l = *tblOEDet_, &c = *tblCuts_;
    // Without this, only the current line's cuts would be deleted below, and the others would
    // appear twice after the load.
    c.setFiltered(false);
    // There is no step to the next row: the loop counts on the deletion to leave the cursor on the
    // following one.
    for (c.first(); !c.eof();)
        c.deleteRecord();
    for (l.first(); !l.eof();)
        l.deleteRecord();
    TWizardStageTwoCust &d = two();
    // These have no column in the working tables. SaveStage clears the stage data and puts them
    // back from here.
    kept_ = {d.BackOrder, d.Multi, d.RMA, d.PONumber, d.Vendor};
    present_ = 0;
    for (const auto &line : d.Lines) {
        Money full, working;
        int here = 0;
        for (const auto &cut : line->Cuts) {
            c.append();
            c[c2("IPDetID")].setAsInteger(cut->IPDetID);
            c[c2("Number")].setAsString(line->Number);
            c[c2("Type")].setAsString(line->Type);
            c[c2("ParentRec")].setAsFloat(line->RecordNo);
            c[c2("QtyOrder")].setAsMoney(cut->QtyOrder);
            c[c2("QtySale")].setAsMoney(cut->QtySale);
            c[c2("Description")].setAsString(cut->Description);
            c[c2("DiffArrived")].setAsBoolean(cut->DiffArrived);
            c[c2("DiffQty")].setAsMoney(cut->DiffQty);
            c[c2("DiffReason")].setAsInteger(cut->DiffReason);
            c[c2("CutID")].setAsFloat(cut->CutID);
            c[c2("Factor")].setAsFloat(cut->Factor);
            c.post();
            // A reason counts only together with the DiffArrived flag; without it the cut is taken
            // as fully arrived.
            const int r = cut->DiffArrived ? cut->DiffReason : 0;
            const Money sale = saleQty(c), arrived = arrivedSaleQty(c);
            // Full is what the line would hold if every cut not marked as missing came complete;
            // working is what is expected in fact. For cuts of 10 and 5 with 3 arrived of the
            // second, full is 15 and working 13. If the second did not arrive at all, both are 10.
            if (r != daNotArrived) {
                full += sale;
                ++here;
            }
            if (r == daNone)
                working += sale;
            else if (arrivedCode(r))
                working += arrived;
        }
        present_ += here;
        l.append();
        l[c2("Number")].setAsString(line->Number);
        l[c2("Type")].setAsString(line->Type);
        l[c2("RecordNo")].setAsFloat(line->RecordNo);
        l[c2("Item")].setAsString(line->Item);
        l[c2("Qty")].setAsMoney(line->Qty);
        l[c2("Cost")].setAsMoney(line->Cost);
        l[c2("BuffCost")].setAsMoney(line->BuffCost);
        l[c2("Description")].setAsString(line->Desc);
        l[c2("Arrived")].setAsBoolean(line->Arrived);
        l[c2("AssignToItem")].setAsBoolean(line->AssignToItem);
        l[c2("AssignItem")].setAsString(line->AssignItem);
        l[c2("Docket")].setAsString(line->Docket);
        l[c2("Roll")].setAsString(line->Roll);
        l[c2("BinLoc")].setAsString(line->BinLoc);
        l[c2("Entity")].setAsString(line->Entity);
        l[c2("DyeBatch")].setAsString(line->DyeBatch);
        l[c2("Price")].setAsMoney(line->Price);
        l[c2("OrigCost")].setAsMoney(line->OrigCost);
        // The column stays unset when the stage has no location, rather than holding a zero.
        if (line->ItemLoc != 0)
            l[c2("ItemLoc")].setAsInteger(line->ItemLoc);
        l[c2("TaxCode")].setAsString(line->TaxCode);
        l[c2("CostCenter")].setAsString(line->CostCenter);
        l[c2("UseSeperateRoll")].setAsBoolean(line->UseSeperateRoll);
        l[c2("FullQty")].setAsMoney(full);
        l[c2("WorkingQty")].setAsMoney(working);
        l[c2("CutsHere")].setAsInteger(here);
        l.post();
    }
    c.setFiltered(true);
    // Has to be lowered before the calls below, because lineChanged does nothing while it is
    // raised.
    --internal_;
    l.first();
    lineChanged();
    enableNext();
}

// Writes the tables back into the wizard's stage data. The posts come first: if a rule refuses an
// unfinished row, the exception leaves before Clear and the stage data is still whole.
void TfrmWizardStage2Cust::SaveStage()
{
    db::Table &l = *tblOEDet_, &c = *tblCuts_;
    if (l.state() != db::DataSetState::Browse)
        l.post();
    if (c.state() != db::DataSetState::Browse)
        c.post();
    TWizardStageTwoCust &d = two();
    d.Clear();
    // Clear comes before these, so the order's own fields are restored before the lines are added.
    d.BackOrder = kept_.BackOrder;
    d.Multi = kept_.Multi;
    d.RMA = kept_.RMA;
    d.PONumber = kept_.PONumber;
    d.Vendor = kept_.Vendor;
    c.setFiltered(false);
    for (l.first(); !l.eof(); l.next()) {
        TWizardStageTwoCust::TOELine &line = d.Line(d.AddLine());
        line.Number = l[c2("Number")].asString();
        line.Type = l[c2("Type")].asString();
        line.RecordNo = l[c2("RecordNo")].asFloat();
        line.Item = l[c2("Item")].asString();
        line.Qty = c2Money(l[c2("Qty")]);
        line.Cost = c2Money(l[c2("Cost")]);
        line.BuffCost = c2Money(l[c2("BuffCost")]);
        line.Desc = l[c2("Description")].asString();
        line.Arrived = l[c2("Arrived")].asBoolean();
        line.AssignToItem = l[c2("AssignToItem")].asBoolean();
        line.AssignItem = l[c2("AssignItem")].asString();
        line.Docket = l[c2("Docket")].asString();
        line.Roll = l[c2("Roll")].asString();
        line.BinLoc = l[c2("BinLoc")].asString();
        line.Entity = l[c2("Entity")].asString();
        line.DyeBatch = l[c2("DyeBatch")].asString();
        line.Price = c2Money(l[c2("Price")]);
        line.OrigCost = c2Money(l[c2("OrigCost")]);
        line.ItemLoc = l[c2("ItemLoc")].asInteger();
        line.TaxCode = l[c2("TaxCode")].asString();
        line.CostCenter = l[c2("CostCenter")].asString();
        line.UseSeperateRoll = l[c2("UseSeperateRoll")].asBoolean();
        for (c.first(); !c.eof(); c.next()) {
            // The cuts are matched to their line by the full key here, so the result does not hang
            // on which line the filter stands on.
            if (c[c2("Number")].asString() != line.Number || c[c2("Type")].asString() != line.Type
                || c[c2("ParentRec")].asFloat() != line.RecordNo)
                continue;
            TWizardStageTwoCust::TCutLine &cut = line.Cut(line.AddCut());
            cut.QtyOrder = c2Money(c[c2("QtyOrder")]);
            cut.QtySale = c2Money(c[c2("QtySale")]);
            cut.Description = c[c2("Description")].asString();
            cut.DiffArrived = c[c2("DiffArrived")].asBoolean();
            cut.DiffQty = c2Money(c[c2("DiffQty")]);
            cut.DiffReason = quint8(c[c2("DiffReason")].asInteger());
            cut.CutID = c[c2("CutID")].asFloat();
            cut.Factor = c[c2("Factor")].asFloat();
            cut.IPDetID = c[c2("IPDetID")].asInteger();
        }
    }
    c.setFiltered(true);
}

// Moves the cuts' filter to the current line and shows the first of its cuts.
void TfrmWizardStage2Cust::refreshCuts()
{
    db::Table &l = *tblOEDet_;
    if (l.isEmpty()) {
        currentNumber_.clear();
        // With no line the number is cleared and the record set to -1, so that no cut matches.
        currentRec_ = -1;
    } else {
        currentNumber_ = l[c2("Number")].asString();
        currentType_ = l[c2("Type")].asString();
        currentRec_ = l[c2("RecordNo")].asFloat();
    }
    // Switching the filter off and on makes the table test its rows against the new key.
    tblCuts_->setFiltered(false);
    tblCuts_->setFiltered(true);
    tblCuts_->first();
    grdCuts->dataSetModel()->reload();
}

// Counts from zero. A pending edit is posted first, so the rules for a line can refuse the move.
void TfrmWizardStage2Cust::GoToLine(int index)
{
    db::Table &l = *tblOEDet_;
    if (l.state() != db::DataSetState::Browse)
        l.post();
    l.first();
    for (int i = 0; i < index && !l.eof(); ++i)
        l.next();
    lineChanged();
}

void TfrmWizardStage2Cust::GoToCut(int index)
{
    db::Table &c = *tblCuts_;
    c.first();
    for (int i = 0; i < index && !c.eof(); ++i)
        c.next();
    cutChanged();
}

// Brings the form in line with the current row: first the cuts, then which fields make sense for
// the item's type, then what is enabled. With no lines the widgets stay as they are.
void TfrmWizardStage2Cust::lineChanged()
{
    if (internal_ > 0 || tblOEDet_->isEmpty())
        return;
    refreshCuts();
    db::Table &l = *tblOEDet_;
    const int t = lineType();
    const bool stockItem = IsStockItem(t);
    TdmSys &sys = dm_.Sys();
    // A stock item is not kept on rolls, so the roll details and the assignment to a roll are
    // hidden for it.
    for (QWidget *w : std::initializer_list<QWidget *>{lblDocket, edDocket, lblRoll, edRoll, lblDyeBatch, edDyeBatch,
                                                       lblBinLoc, edBinLoc, ckbCustAssign, lblAssignItem, ckbUseSeperate})
        w->setVisible(!stockItem);
    // Only products and stock items are given a location, and only where locations are kept.
    // bbnNextClick demands one under the same condition.
    const bool located = sys.MultiLoc() && (t == itProduct || t == itStockItem);
    lblLocation->setVisible(located);
    edLocation->setVisible(located);
    lblEntity->setVisible(!stockItem && sys.MultiAcct());
    edEntity->setVisible(!stockItem && sys.MultiAcct());
    bbnPick->setEnabled(located || (!stockItem && sys.MultiAcct()));
    {
        // The boxes are set to match the row. Their signals are blocked so that showing a line
        // cannot count as changing it.
        const QSignalBlocker a(ckbCustAssign), b(ckbUseSeperate);
        ckbCustAssign->setChecked(l[c2("AssignToItem")].asBoolean());
        ckbUseSeperate->setChecked(l[c2("UseSeperateRoll")].asBoolean());
    }
    showLineState();
    cutChanged();
}

// Sets what is enabled from three flags of the line. A line that did not arrive has everything
// off. Assigning to an existing roll and making a separate roll exclude each other: while one is
// on, the box of the other is disabled.
void TfrmWizardStage2Cust::showLineState()
{
    db::Table &l = *tblOEDet_;
    const bool arrived = l[c2("Arrived")].asBoolean();
    const bool assigned = l[c2("AssignToItem")].asBoolean();
    const bool separate = l[c2("UseSeperateRoll")].asBoolean();
    lblQtyDisplay->setEnabled(arrived);
    lblReason->setEnabled(arrived);
    ckbCustDiff->setEnabled(arrived);
    ckbCustAssign->setEnabled(arrived && !separate);
    for (QWidget *w : std::initializer_list<QWidget *>{lblDocket, edDocket, lblRoll, edRoll, lblDyeBatch, edDyeBatch,
                                                       lblBinLoc, edBinLoc, lblEntity, edEntity, lblLocation, edLocation,
                                                       ckbUseSeperate})
        w->setEnabled(arrived && !assigned);
    lblAssignItem->setText(l[c2("AssignItem")].asString().trimmed());
    lockLineFields(true);
}

// Switches the fields that only the form may write. A call to lock is ignored while writers_ is
// above zero, so showLineState can be called in the middle of a change without shutting out the
// code that is still writing.
void TfrmWizardStage2Cust::lockLineFields(bool locked)
{
    if (locked && writers_ > 0)
        return;
    db::Table &l = *tblOEDet_;
    // The user types only costs and roll details; the form writes the rest.
    for (const char *ro : {"Type", "Number", "Item", "Qty", "WorkingQty", "FullQty", "ExtCost", "Description", "Arrived",
                           "CutsHere"})
        l[c2(ro)].readOnly = locked;
    // The costs of an assigned line are those of the chosen roll and are not typed. An unlocking
    // call makes this false and so opens both costs to the form.
    const bool assigned = locked && l.isActive() && !l.isEmpty() && l[c2("AssignToItem")].asBoolean();
    l[c2("Cost")].readOnly = assigned;
    l[c2("BuffCost")].readOnly = assigned;
}

// Shows the state of the current cut below the grid and decides which of the two splits is on
// offer. Without a cut the texts are cleared and the box is off.
void TfrmWizardStage2Cust::cutChanged()
{
    if (internal_ > 0)
        return;
    db::Table &c = *tblCuts_;
    const bool have = !c.isEmpty() && !c.eof();
    const QString fmt = dm_.Sys().GetQtyDisplayFormat();
    const auto qty = [&fmt](Money m) { return db::formatValue(db::FieldType::Money, QVariant::fromValue(m), fmt); };
    const bool diff = have && c[c2("DiffArrived")].asBoolean();
    const int reason = have ? c[c2("DiffReason")].asInteger() : 0;
    if (have) {
        const Money shown = diff ? c2Money(c[c2("DiffQty")]) : c2Money(c[c2("QtyOrder")]);
        lblQtyDisplay->setText(c2("Quantity Arrived : %1  Quantity Ordered : %2").arg(qty(shown), qty(c2Money(c[c2("QtyOrder")]))));
    } else {
        lblQtyDisplay->clear();
    }
    QString text;
    if (diff) {
        // Codes 2 and 3, 4 and 5, and 7 and 8 share a text in pairs. A code outside the list
        // leaves the label empty.
        switch (reason) {
        case 1: text = LoadZarnResString(14073); break;
        case 2:
        case 3: text = LoadZarnResString(14074); break;
        case 4:
        case 5: text = LoadZarnResString(14075); break;
        case 6: text = LoadZarnResString(14037).trimmed(); break;
        case 7:
        case 8: text = LoadZarnResString(14076); break;
        case 9: text = c2("Cut Split"); break;
        default: break;
        }
    }
    lblReason->setText(text);
    {
        // The box follows the row here, so its signals are held back.
        const QSignalBlocker block(ckbCustDiff);
        ckbCustDiff->setChecked(diff);
    }
    const bool arrived = !tblOEDet_->isEmpty() && (*tblOEDet_)[c2("Arrived")].asBoolean();
    // A cut marked as split (9) can no longer be given a different quantity.
    ckbCustDiff->setEnabled(have && arrived && reason != 9);
    lblReason->setEnabled(have && arrived && reason != 9);
    mniSplit->setEnabled(SplitCutAllowed());
    actSplitOELine->setEnabled(SplitLineAllowed());
}

void TfrmWizardStage2Cust::enableNext()
{
    bbnNext->setEnabled(present_ > 0);
}

// Sets all cuts of the current line to fully arrived or to not arrived, dropping the differences
// entered before. The filter limits the loop to that line. The line row is left in edit, and the
// caller has to post it.
void TfrmWizardStage2Cust::resetCuts(bool arrived)
{
    db::Table &l = *tblOEDet_, &c = *tblCuts_;
    ++internal_;
    Money full, working;
    int here = 0;
    for (c.first(); !c.eof(); c.next()) {
        const int before = c[c2("DiffArrived")].asBoolean() ? c[c2("DiffReason")].asInteger() : 0;
        // Each cut is first taken out of present_ if it was counted, then put back if it arrives,
        // so the total holds from any mixture. With three cuts, one of them already missing,
        // clearing the line takes 2 off, and setting it again adds 3.
        if (before != daNotArrived)
            --present_;
        c.edit();
        c[c2("DiffArrived")].setAsBoolean(!arrived);
        c[c2("DiffQty")].setAsMoney(Money());
        c[c2("DiffReason")].setAsInteger(arrived ? 0 : int(daNotArrived));
        c.post();
        if (arrived) {
            ++present_;
            ++here;
            full += saleQty(c);
            working += saleQty(c);
        }
    }
    // The line's quantities follow at once: no stale figure until the
    // stage is loaded again.
    if (l.state() == db::DataSetState::Browse)
        l.edit();
    l[c2("CutsHere")].setAsInteger(here);
    l[c2("FullQty")].setAsMoney(full);
    l[c2("WorkingQty")].setAsMoney(working);
    // With the differences gone, the adjusted unit cost has no ground any more and the original
    // returns. An assigned line keeps the cost of its roll.
    if (!l[c2("AssignToItem")].asBoolean()) {
        l[c2("Cost")].setAsMoney(c2Money(l[c2("OrigCost")]));
        l[c2("BuffCost")].setAsMoney(c2Money(l[c2("OrigCost")]));
    }
    --internal_;
    c.first();
    grdCuts->dataSetModel()->reload();
}

// Turns the arrived mark of the current line over, reached by a double click on its column. The
// line is in edit before resetCuts, so that the mark and the new quantities are posted together.
void TfrmWizardStage2Cust::ToggleArrived()
{
    const TLineWritable writable(*this);
    db::Table &l = *tblOEDet_;
    if (l.isEmpty())
        return;
    const bool arrived = !l[c2("Arrived")].asBoolean();
    l.edit();
    l[c2("Arrived")].setAsBoolean(arrived);
    resetCuts(arrived);
    l.post();
    showLineState();
    cutChanged();
    enableNext();
}

// Spreads the line's original cost over the quantity that is expected now. It has to run after
// FullQty and WorkingQty are updated. A rest kept on order changes nothing, as it will be paid for
// when it comes.
void TfrmWizardStage2Cust::applyCostRule(int reason)
{
    db::Table &l = *tblOEDet_;
    if (l[c2("AssignToItem")].asBoolean() || reason == daKeepOnOrder)
        return;
    // The test on zero also keeps the division below from dividing by nothing.
    const Money working = c2Money(l[c2("WorkingQty")]);
    // Nothing expected any more: the unit cost stays as it is.
    if (working == Money())
        return;
    // At an original 10.00 with 20 in full and 16 expected, the unit cost becomes 12.50 and the
    // line still comes to 200.00. It starts from OrigCost each time, so repeated changes do not
    // pile up.
    const Money cost = RoundTo2DP(c2Money(l[c2("OrigCost")]).multipliedBy(c2Money(l[c2("FullQty")]).toDouble() / working.toDouble()));
    l[c2("Cost")].setAsMoney(cost);
    l[c2("BuffCost")].setAsMoney(cost);
}

// Ticking the box asks for the quantity and the reason; clearing it takes the earlier difference
// back. Either way the cut, the line's quantities, its unit cost and present_ change together.
void TfrmWizardStage2Cust::ckbCustDiffClick()
{
    if (internal_ > 0 || tblOEDet_->isEmpty() || tblCuts_->isEmpty())
        return;
    db::Table &l = *tblOEDet_, &c = *tblCuts_;
    // The reason in force before the click; the way back below has to undo exactly this one.
    const int before = c[c2("DiffArrived")].asBoolean() ? c[c2("DiffReason")].asInteger() : 0;
    const TLineWritable writable(*this);
    // Posts whatever is still in edit when the function is left early. It swallows exceptions
    // because its destructor may run while another one is on its way, and a second would end the
    // program. Being declared after writable, it runs while that object still exists.
    struct PostBoth {
        db::Table &l, &c;
        ~PostBoth()
        {
            try {
                if (c.state() != db::DataSetState::Browse)
                    c.post();
                if (l.state() != db::DataSetState::Browse)
                    l.post();
            } catch (...) {
                // the refusal has been shown; the row stays in edit
            }
        }
    } postBoth{l, c};
    // Read while the cursor is on the cut the user clicked; resetCuts further down moves it back
    // to the first.
    const Money sale = saleQty(c);
    if (ckbCustDiff->isChecked()) {
        TDiffQtyRec diff;
        diff.OrderedQty = c2Money(c[c2("QtyOrder")]);
        if (!ShowDiffQty(true, diff, false)) {
            // The dialog was given up, so the box goes back to what the cut says and nothing is
            // changed.
            const QSignalBlocker block(ckbCustDiff);
            ckbCustDiff->setChecked(before != daNone);
            return;
        }
        const int r = diff.Action;
        c.edit();
        c[c2("DiffArrived")].setAsBoolean(true);
        c[c2("DiffQty")].setAsMoney(r == daNotArrived ? Money() : diff.NewQty);
        c[c2("DiffReason")].setAsInteger(r);
        c.post();
        // Read after the post, so that it is worked from the quantity just entered.
        const Money arrived = arrivedSaleQty(c);
        l.edit();
        if (arrivedCode(r)) {
            // Replaces the cut's full quantity by what came: a line at 30.00 whose cut of 18.30
            // arrived as 14.64 goes to 26.34. FullQty stays, and the gap between the two drives
            // the cost rule.
            l[c2("WorkingQty")].setAsMoney(c2Money(l[c2("WorkingQty")]) - sale + arrived);
            applyCostRule(r);
        } else if (r == daNotArrived) {
            // A missing cut leaves both figures, so it does not by itself raise the unit cost of
            // the others.
            l[c2("FullQty")].setAsMoney(c2Money(l[c2("FullQty")]) - sale);
            l[c2("WorkingQty")].setAsMoney(c2Money(l[c2("WorkingQty")]) - sale);
            applyCostRule(r);
            --present_;
            l[c2("CutsHere")].setAsInteger(l[c2("CutsHere")].asInteger() - 1);
            // When the last expected cut is gone, the line as a whole counts as not arrived.
            // resetCuts then finds all cuts already missing and takes nothing more off present_.
            if (l[c2("CutsHere")].asInteger() <= 0 && l[c2("Arrived")].asBoolean()) {
                l[c2("Arrived")].setAsBoolean(false);
                resetCuts(false);
            }
        }
    } else {
        // Must be read before DiffQty is cleared below, or there would be nothing to take back.
        const Money arrived = arrivedSaleQty(c);
        l.edit();
        if (arrivedCode(before)) {
            l[c2("WorkingQty")].setAsMoney(c2Money(l[c2("WorkingQty")]) - arrived + sale);
            // The quantities are restored by now. If this was the line's only difference, full and
            // working are equal and the rule yields OrigCost again.
            applyCostRule(before);
        } else if (before == daNotArrived) {
            l[c2("FullQty")].setAsMoney(c2Money(l[c2("FullQty")]) + sale);
            l[c2("WorkingQty")].setAsMoney(c2Money(l[c2("WorkingQty")]) + sale);
            applyCostRule(before);
            ++present_;
            l[c2("CutsHere")].setAsInteger(l[c2("CutsHere")].asInteger() + 1);
        }
        // Cleared last, as the steps above still need the old quantity.
        c.edit();
        c[c2("DiffArrived")].setAsBoolean(false);
        c[c2("DiffQty")].setAsMoney(Money());
        c[c2("DiffReason")].setAsInteger(0);
    }
    c.post();
    l.post();
    grdCuts->dataSetModel()->reload();
    showLineState();
    cutChanged();
    enableNext();
}

// Ticking asks for an existing roll and copies its details and costs into the line, which replaces
// what was typed there.
void TfrmWizardStage2Cust::ckbCustAssignClick()
{
    const TLineWritable writable(*this);
    if (internal_ > 0 || tblOEDet_->isEmpty())
        return;
    db::Table &l = *tblOEDet_;
    const bool on = ckbCustAssign->isChecked();
    TdmSys &sys = dm_.Sys();
    l.edit();
    if (on) {
        int itemLoc = 0;
        QString roll;
        // Giving up the picker, or coming back without a roll, takes the tick away and stores the
        // line as not assigned.
        if (!PickRollItem(dm_.MainCon().shared_from_this(), l[c2("Item")].asString(), sys.MultiLoc(), itemLoc, roll,
                          sys.MultiAcct())
            || roll.isEmpty()) {
            const QSignalBlocker block(ckbCustAssign);
            ckbCustAssign->setChecked(false);
            l[c2("AssignToItem")].setAsBoolean(false);
            l.post();
            showLineState();
            return;
        }
        // The order of the columns matters: row[0] to row[4] fill roll, bin, dye batch, entity and
        // docket, row[5] and row[6] the two costs.
        const QVariantList row = dm_.MainCon().row(
            c2("SELECT LOCALREFNO, BINLOCATION, SUPPLYLOT, ENTITY, SUPPLYRFNO, COST, BUFFCOST FROM ITEM WHERE ITEM = :I"),
            {{c2("I"), roll}});
        l[c2("AssignItem")].setAsString(roll);
        if (!row.isEmpty()) {
            l[c2("Roll")].setValue(row[0]);
            l[c2("BinLoc")].setValue(row[1]);
            l[c2("DyeBatch")].setValue(row[2]);
            l[c2("Entity")].setValue(row[3]);
            l[c2("Docket")].setValue(row[4]);
            l[c2("Cost")].setAsMoney(Money::fromDouble(row[5].toDouble()));
            l[c2("BuffCost")].setAsMoney(Money::fromDouble(row[6].toDouble()));
        }
        if (sys.MultiLoc() && itemLoc != 0)
            l[c2("ItemLoc")].setAsInteger(itemLoc);
    } else {
        // Clears the link to the roll. The fields are opened for typing again by showLineState
        // below.
        l[c2("AssignItem")].clear();
    }
    l[c2("AssignToItem")].setAsBoolean(on);
    l.post();
    showLineState();
}

// Stores the mark and redraws, which shuts or opens the box for assigning to a roll.
void TfrmWizardStage2Cust::ckbUseSeperateClick()
{
    if (internal_ > 0 || tblOEDet_->isEmpty())
        return;
    db::Table &l = *tblOEDet_;
    l.edit();
    l[c2("UseSeperateRoll")].setAsBoolean(ckbUseSeperate->isChecked());
    l.post();
    showLineState();
}

// Checks the arrived lines before the stage is left. A missing location or entity stops with an
// exception; blank roll details are only collected and shown together, so the user can go on
// without them.
void TfrmWizardStage2Cust::bbnNextClick()
{
    db::Table &l = *tblOEDet_;
    TdmSys &sys = dm_.Sys();
    if (l.state() != db::DataSetState::Browse)
        l.post();
    QStringList warnings;
    for (l.first(); !l.eof(); l.next()) {
        if (!l[c2("Arrived")].asBoolean())
            continue;
        const int t = lineType();
        // lineChanged is called before the exception so that the form shows the line the message
        // is about.
        if (sys.MultiLoc() && (t == itProduct || t == itStockItem) && l[c2("ItemLoc")].asInteger() == 0) {
            lineChanged();
            throw EZarnException(6105, {516});
        }
        if (sys.MultiAcct() && IsInvProduct(t) && l[c2("Entity")].asString().trimmed().isEmpty()) {
            lineChanged();
            throw EZarnException(6105, {90});
        }
        // The warnings concern inventory products alone; other types are through at this point.
        if (!IsInvProduct(t))
            continue;
        const QString desc = l[c2("Description")].asString().trimmed();
        const auto blank = [&l](const char *f) { return l[c2(f)].asString().trimmed().isEmpty(); };
        if (blank("Docket"))
            warnings << FormatZarnMessage(14111, {desc});
        if (blank("Roll"))
            warnings << FormatZarnMessage(14112, {desc});
        if (blank("DyeBatch"))
            warnings << FormatZarnMessage(14113, {desc});
        if (blank("BinLoc"))
            warnings << FormatZarnMessage(14114, {desc});
        if (sys.MultiAcct() && blank("Entity"))
            warnings << FormatZarnMessage(14155, {desc});
    }
    // The check has walked through the table, so the form is put back on the first line before the
    // warnings are shown.
    l.first();
    lineChanged();
    // An answer of No stays on this stage, to let the user fill in the details.
    if (!warnings.isEmpty() && ShowWarnings(warnings) == mrNo)
        return;
    finish(wrNext);
}

// A cut with a difference cannot be split, as its entered quantity would belong to none of the
// pieces.
bool TfrmWizardStage2Cust::SplitCutAllowed()
{
    if (tblOEDet_->isEmpty() || tblCuts_->isEmpty() || tblCuts_->eof())
        return false;
    return !(*tblCuts_)[c2("DiffArrived")].asBoolean() && IsInvProduct(lineType());
}

bool TfrmWizardStage2Cust::SplitLineAllowed()
{
    db::Table &l = *tblOEDet_;
    if (l.isEmpty() || !l[c2("Arrived")].asBoolean() || lineType() != itProduct)
        return false;
    // The count is of the current line's cuts, because of the filter. One cut alone leaves nothing
    // to divide between two lines.
    return tblCuts_->recordCount() > 1;
}

// Brings in what a split has changed in the database. What the user has entered is saved to the
// stage first, since LoadStage empties the working tables and reads from there.
void TfrmWizardStage2Cust::reloadAt(const QString &number, const QString &type, double recordNo)
{
    SaveStage();
    dm_.ReloadCustomerLines();
    LoadStage();
    db::Table &l = *tblOEDet_;
    for (l.first(); !l.eof(); l.next())
        if (l[c2("Number")].asString() == number && l[c2("Type")].asString() == type && l[c2("RecordNo")].asFloat() == recordNo)
            break;
    // If the line is not found again, the form falls back on the first one.
    if (l.eof())
        l.first();
    lineChanged();
}

void TfrmWizardStage2Cust::splitCut(const QList<Money> &pieces)
{
    db::Table &l = *tblOEDet_, &c = *tblCuts_;
    TdmSys &sys = dm_.Sys();
    const QString number = l[c2("Number")].asString(), type = l[c2("Type")].asString();
    const qint64 ipDetID = c[c2("IPDetID")].asInteger();
    const double cutID = c[c2("CutID")].asFloat();
    const double factor = c[c2("Factor")].asFloat();
    // Cut numbers are taken on the main connection before the unit of work
    // (a failed split leaves a gap in them).
    QList<double> newCuts;
    // One number for each piece after the first, so newCuts[i - 1] belongs to pieces[i].
    TSysNumbers numbers(sys);
    for (int i = 1; i < pieces.size(); ++i)
        newCuts << numbers.NextCutNumber();
    auto trans = dm_.MainCon().clone();
    trans->setUserName(c2("Program"));
    db::Transaction tx(*trans);
    // The order header only: the wizard already holds the purchase order.
    db::Table oe(trans, c2("OE"));
    oe.setIndexName(c2("PK_NUMBER_TYPE"));
    oe.open();
    if (!oe.findKey({number, type}))
        throw EZarnException(6006, {94});
    // The header is put in edit only to hold it against others. It is not posted: the guard below
    // cancels the edit when the function ends, after the commit or on an exception.
    sys.EditRecord(oe);
    struct Release {
        db::Table &t;
        ~Release()
        {
            if (t.isActive() && t.state() != db::DataSetState::Browse)
                t.cancel();
        }
    } release{oe};
    // The unit cost is needed to extend each piece, and the read proves that the purchase line
    // still exists. The cut is tested in the same way below, before anything is written.
    const QVariantList pl = trans->row(c2("SELECT Cost FROM IPDet WHERE RecID = :R"), {{c2("R"), ipDetID}});
    if (pl.isEmpty())
        throw EZarnException(c2("IPDet not found."));
    if (trans->row(c2("SELECT CutID FROM ItemCuts WHERE CutID = :C"), {{c2("C"), cutID}}).isEmpty())
        throw EZarnException(c2("Cut not found."));
    const double cost = pl[0].toDouble();
    // The purchase line counts in order units and is extended by its unit cost: a first piece of 3
    // at 12.50 gives 37.50.
    trans->execute(c2("UPDATE IPDet SET Qty = :Q, Extend = :E WHERE RecID = :R"),
                   {{c2("Q"), QVariant::fromValue(pieces.first())},
                    {c2("E"), QVariant::fromValue(RoundTo2DP(pieces.first().multipliedBy(cost)))},
                    {c2("R"), ipDetID}});
    // ItemCuts holds sales units, hence the factor here and in the insert below.
    trans->execute(c2("UPDATE ItemCuts SET Quantity = :Q WHERE CutID = :C"),
                   {{c2("Q"), QVariant::fromValue(RoundTo2DP(pieces.first().multipliedBy(factor)))}, {c2("C"), cutID}});
    for (int i = 1; i < pieces.size(); ++i) {
        const double newCut = newCuts[i - 1];
        // Copies the original cut in everything but quantity and number, so the new piece keeps
        // its parent line and its place.
        trans->execute(c2("INSERT INTO ItemCuts (\"Type\", Number, Item, ParentRec, Vendor, CutLocn, LocnDesc, Quantity, CutID) "
                          "SELECT \"Type\", Number, Item, ParentRec, Vendor, CutLocn, LocnDesc, :Q, :N FROM ItemCuts "
                          "WHERE CutID = :C"),
                       {{c2("Q"), QVariant::fromValue(RoundTo2DP(pieces[i].multipliedBy(factor)))},
                        {c2("N"), newCut},
                        {c2("C"), cutID}});
        // The new purchase line carries the new cut's number, which ties the two together. It
        // starts neither cancelled nor paid for, whatever the original says.
        trans->execute(c2("INSERT INTO IPDet (\"Type\", Number, Item, Cost, FedTax, \"Desc\", UOfM, Factor, BuffCost, Taxable, "
                          "SalesTax, ParentRec, PONumber, POType, PORecordNo, RMARoll, Qty, Extend, CutID, Cancelled, PaidFor) "
                          "SELECT \"Type\", Number, Item, Cost, FedTax, \"Desc\", UOfM, Factor, BuffCost, Taxable, SalesTax, "
                          "ParentRec, PONumber, POType, PORecordNo, RMARoll, :Q, :E, :N, FALSE, FALSE FROM IPDet WHERE RecID = :R"),
                       {{c2("Q"), QVariant::fromValue(pieces[i])},
                        {c2("E"), QVariant::fromValue(RoundTo2DP(pieces[i].multipliedBy(cost)))},
                        {c2("N"), newCut},
                        {c2("R"), ipDetID}});
    }
    tx.commit();
}

// Asks how to divide the current cut and carries it out at once in the database; leaving the
// wizard later does not undo it.
void TfrmWizardStage2Cust::mniSplitClick()
{
    if (!SplitCutAllowed())
        return;
    db::Table &l = *tblOEDet_, &c = *tblCuts_;
    picklists::TCurrencyList pieces;
    const Money qty = c2Money(c[c2("QtyOrder")]);
    // The list starts with the whole quantity as its single piece, for the dialog to divide.
    pieces.Add(qty);
    if (!SplitRollQuantities(pieces, true, false, qty))
        return;
    QList<Money> list;
    for (int i = 0; i < pieces.Count(); ++i)
        list << pieces.Get(i);
    if (list.isEmpty())
        return;
    // Kept as copies, because the reload deletes the rows they are read from.
    const QString number = l[c2("Number")].asString(), type = l[c2("Type")].asString();
    const double rec = l[c2("RecordNo")].asFloat();
    splitCut(list);
    reloadAt(number, type, rec);
}

// The dialog is given the document and line to work on. The form reloads only when it was
// accepted; otherwise the tables and the user's place are left alone.
void TfrmWizardStage2Cust::actSplitOELineExecute()
{
    if (!SplitLineAllowed())
        return;
    db::Table &l = *tblOEDet_, &c = *tblCuts_;
    const QString number = l[c2("Number")].asString(), type = l[c2("Type")].asString();
    const double rec = l[c2("RecordNo")].asFloat();
    TfrmWizardSplitCuts dialog(this, Money::fromDouble(c[c2("Factor")].asFloat()), int(rec),
                               QLatin1String(multi_ ? kMultiKind.splitKind : kCustKind.splitKind), number, type);
    if (ui::prompter().runModal(dialog) != QDialog::Accepted)
        return;
    reloadAt(number, type, rec);
}

// Registers how the wizard makes the stage-two form for customer and multi orders. The casts are
// not checked, so both stages must be run with data of type TWizardStageTwoCust.
void InstallCustomerReceiptStages(TWizardDM &wizard)
{
    wizard.SetStageMaker(wsCustomer, [](TWizardDM &dm, TWizardData &data) {
        return std::make_unique<TfrmWizardStage2Cust>(dm, static_cast<TWizardStageTwoCust &>(data));
    });
    wizard.SetStageMaker(wsMulti, [](TWizardDM &dm, TWizardData &data) {
        return std::make_unique<TfrmWizardStage2Multi>(dm, static_cast<TWizardStageTwoCust &>(data));
    });
}

} // namespace zarn::ip

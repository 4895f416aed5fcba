// Stage two of a stock order: roll details per received line.

#include "zarn/base/KvoUtil.h"
#include "zarn/common/ItemTypes.h"
#include "zarn/common/Messages.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/Connection.h"
#include "zarn/db/Errors.h"
#include "zarn/ip/ReceiptDialogs.h"
#include "zarn/ip/ReceiptWizardForms.h"
#include "zarn/picklists/ItemPicks.h"
#include "zarn/picklists/LocationPresetKitPicks.h"
#include "zarn/picklists/SetupBatchPeriodPicks.h"
#include "zarn/ui/DataControls.h"
#include "zarn/ui/DataSetModel.h"
#include "zarn/ui/LineGridEditor.h"
#include "zarn/ui/Prompt.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QPainter>
#include <QScrollBar>
#include <QStyleOptionHeader>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QSignalBlocker>
#include <QPushButton>
#include <QVBoxLayout>

namespace zarn::ip {

namespace {

QString s2(const char *s)
{
    return QLatin1String(s);
}

Money s2Money(const db::Field &f)
{
    return FieldMoney(f);
}

QPushButton *s2Button(QWidget *parent, const char *name, int caption)
{
    return WizardButton(parent, name, caption);
}

// The roll quantities are read-only to the user; the form itself writes
// them while one of these lives.
struct TRollQtyWritable {
    explicit TRollQtyWritable(db::Table &t) : t_(t) { set(false); }
    ~TRollQtyWritable() { set(true); }
    void set(bool ro)
    {
        t_[s2("Qty")].readOnly = ro;
        t_[s2("RealQty")].readOnly = ro;
    }
    db::Table &t_;
};

// The roll grid's titles: the two costs' titles stand to the right, over
// their right-aligned figures.
class TRollTitles : public QHeaderView {
public:
    explicit TRollTitles(QWidget *parent) : QHeaderView(Qt::Horizontal, parent) { setSectionsClickable(false); }
    bool rightAligned(int logical) const
    {
        const auto *grid = qobject_cast<const ui::DBGrid *>(parentWidget());
        const db::Field *f = grid && grid->dataSetModel() ? grid->dataSetModel()->fieldAt(logical) : nullptr;
        return f && (f->name().compare(s2("TrueCost"), Qt::CaseInsensitive) == 0 ||
                     f->name().compare(s2("BuffCost"), Qt::CaseInsensitive) == 0);
    }

protected:
    void paintSection(QPainter *painter, const QRect &rect, int logical) const override
    {
        if (!rect.isValid())
            return;
        QStyleOptionHeader opt;
        initStyleOption(&opt);
        opt.rect = rect;
        opt.section = logical;
        opt.text = model()->headerData(logical, orientation()).toString();
        opt.textAlignment = (rightAligned(logical) ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
        painter->save();
        style()->drawControl(QStyle::CE_Header, &opt, painter, this);
        painter->restore();
    }
};

constexpr int kRollColumnWidth = 63;
constexpr int kSampleColumnWidth = 120;

} // namespace

QPushButton *WizardButton(QWidget *parent, const char *name, int caption)
{
    auto *b = new QPushButton(LoadZarnResString(caption), parent);
    b->setObjectName(QLatin1String(name));
    b->setAutoDefault(false);
    return b;
}

Money FieldMoney(const db::Field &f)
{
    return f.isNull() ? Money() : f.asMoney();
}

void SetWizardCostText(db::Field &field, const QString &text, int label, bool round2)
{
    if (text.trimmed().isEmpty()) {
        field.clear();
        return;
    }
    bool ok = false;
    const double v = QLocale().toDouble(text.trimmed(), &ok);
    const double c = ok ? v : text.trimmed().toDouble(&ok);
    if (!ok)
        throw EZarnException(6097);
    if (c <= 0)
        throw EZarnException(6068, {}, {s2("postive amount"), LoadZarnResString(label)});
    field.setAsMoney(round2 ? RoundTo2DP(Money::fromDouble(c)) : Money::fromDouble(c));
}

TfrmWizardStage2Stock::TfrmWizardStage2Stock(TWizardDM &dm, TWizardStageTwoStock &data, QWidget *parent)
    : TWizardForm(dm, data, parent)
{
    setObjectName(s2("frmWizardStage2Stock"));
    setWindowTitle(s2("IP Receipting Wizard - Set Roll Details"));
    declareTables();

    auto *top = new QVBoxLayout(this);
    gbLines = new QGroupBox(s2("Purchase Order Lines"), this);
    auto *linesBox = new QVBoxLayout(gbLines);
    grdLines = new ui::DBGrid(tblIPDet_.get(), gbLines->title(), gbLines);
    grdLines->setObjectName(s2("grdLines"));
    grdLines->dataSetModel()->setColumns({s2("Item"), s2("RealQty"), s2("Desc")});
    // The description takes what the grid has left.
    grdLines->horizontalHeader()->setStretchLastSection(true);
    grdLines->setMinimumHeight(140);
    linesBox->addWidget(grdLines);
    top->addWidget(gbLines);

    auto *info = new QHBoxLayout;
    auto *left = new QVBoxLayout;
    lblQtyDisplay = new QLabel(this);
    lblQtyDisplay->setObjectName(s2("lblQtyDisplay"));
    lblReason = new QLabel(this);
    lblReason->setObjectName(s2("lblReason"));
    lblFactor = new QLabel(this);
    lblFactor->setObjectName(s2("lblFactor"));
    left->addWidget(lblQtyDisplay);
    left->addWidget(lblReason);
    left->addWidget(lblFactor);
    info->addLayout(left);
    auto *right = new QVBoxLayout;
    ckbDiff = new QCheckBox(s2("Different Quantity Arrived :"), this);
    ckbDiff->setObjectName(s2("ckbDiff"));
    ckbAssign = new QCheckBox(s2("Assign to Item :"), this);
    ckbAssign->setObjectName(s2("ckbAssign"));
    lblAssignItem = new QLabel(this);
    lblAssignItem->setObjectName(s2("lblAssignItem"));
    auto *docket = new QHBoxLayout;
    lblDocket = new QLabel(s2("Docket # :"), this);
    edDocket = new ui::DBEdit(tblIPDet_.get(), s2("Docket"), lblDocket->text(), this);
    edDocket->setObjectName(s2("edDocket"));
    docket->addWidget(lblDocket);
    docket->addWidget(edDocket);
    right->addWidget(ckbDiff);
    auto *assign = new QHBoxLayout;
    assign->addWidget(ckbAssign);
    assign->addWidget(lblAssignItem);
    right->addLayout(assign);
    right->addLayout(docket);
    info->addLayout(right);
    top->addLayout(info);

    gbRolls = new QGroupBox(s2("Rolls"), this);
    auto *rollsBox = new QVBoxLayout(gbRolls);
    lblRolls = new QLabel(gbRolls);
    lblRolls->setObjectName(s2("lblRolls"));
    rollsBox->addWidget(lblRolls);
    grdRolls = new ui::DBGrid(tblRolls_.get(), gbRolls->title(), gbRolls);
    grdRolls->setObjectName(s2("grdRolls"));
    grdRolls->setHorizontalHeader(new TRollTitles(grdRolls));
    grdRolls->setMinimumHeight(140);
    grdRolls->setContextMenuPolicy(Qt::ActionsContextMenu);
    mniSplit = new QAction(s2("Split Roll"), grdRolls);
    mniSplit->setObjectName(s2("mniSplit"));
    grdRolls->addAction(mniSplit);
    rollsBox->addWidget(grdRolls, 0, Qt::AlignLeft);
    top->addWidget(gbRolls, 0, Qt::AlignLeft);
    declareRollTyping();

    auto *buttons = new QHBoxLayout;
    bbnHelp = s2Button(this, "bbnHelp", 2003);
    bbnHelp->setEnabled(false);
    bbnPick = s2Button(this, "bbnPick", 2002);
    bbnPick->setEnabled(false);
    // Pressing it leaves the focus on the roll cell it picks for.
    bbnPick->setFocusPolicy(Qt::NoFocus);
    bbnPrev = s2Button(this, "bbnPrev", 2041);
    bbnNext = s2Button(this, "bbnNext", 2040);
    bbnNext->setEnabled(false);
    bbnCancel = s2Button(this, "bbnCancel", 2001);
    buttons->addWidget(bbnHelp);
    buttons->addWidget(bbnPick);
    buttons->addStretch();
    buttons->addWidget(bbnPrev);
    buttons->addWidget(bbnNext);
    buttons->addWidget(bbnCancel);
    top->addLayout(buttons);

    connect(ckbDiff, &QCheckBox::clicked, this, [this] { ckbDiffClick(); });
    connect(ckbAssign, &QCheckBox::clicked, this, [this] { ckbAssignClick(); });
    connect(bbnNext, &QPushButton::clicked, this, [this] { bbnNextClick(); });
    connect(bbnPrev, &QPushButton::clicked, this, [this] { finish(wrBack); });
    connect(bbnCancel, &QPushButton::clicked, this, [this] { finish(wrCancel); });
    connect(tblIPDet_.get(), &db::DataSet::scrolled, this, [this] { dataChange(); });
    connect(mniSplit, &QAction::triggered, this, [this] { ui::runGuarded([this] { mniSplitClick(); }); });
    connect(bbnPick, &QPushButton::clicked, this, [this] { actPickExecute(); });
    connect(grdRolls->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { actPickUpdate(); });
    // The grid's own widths come back with every reload; these follow them.
    connect(grdRolls->dataSetModel(), &QAbstractItemModel::modelReset, this, [this] { sizeRollGrid(); });
    connect(qApp, &QApplication::focusChanged, this, [this] { actPickUpdate(); });
    resize(760, 560);
    CenterFormOnScreen(this);
}

TfrmWizardStage2Stock::~TfrmWizardStage2Stock()
{
    // Focus moves while the children go; nothing of this form is asked then.
    disconnect(qApp, nullptr, this, nullptr);
    grdRolls->selectionModel()->disconnect(this);
    grdRolls->dataSetModel()->disconnect(this);
    try {
        tblRolls_.reset();
        tblIPDet_.reset();
        dm_.MainCon().execute(s2("DROP TABLE %1").arg(rollsName_));
        dm_.MainCon().execute(s2("DROP TABLE %1").arg(linesName_));
    } catch (const std::exception &) {
        // the tables go with their connection anyway
    }
}

void TfrmWizardStage2Stock::declareTables()
{
    db::Connection &con = dm_.MainCon();
    TdmSys &sys = dm_.Sys();
    linesName_ = sys.NextTempTableName();
    con.execute(s2("CREATE TABLE %1 (IPDetID INTEGER, Item VARCHAR(15), RealQty NUMERIC(18,4), \"Desc\" VARCHAR(35), "
                   "AssignToItem BOOLEAN, AssignItem VARCHAR(15), Docket VARCHAR(15), DiffArrived BOOLEAN, "
                   "DiffQty NUMERIC(18,4), DiffAction INTEGER, Cost DOUBLE PRECISION, Factor DOUBLE PRECISION, "
                   "BuffCost DOUBLE PRECISION, Extend DOUBLE PRECISION, UofMSales VARCHAR(6), UofMOrders VARCHAR(6), "
                   "ToSample BOOLEAN)")
                    .arg(linesName_));
    rollsName_ = sys.NextTempTableName();
    con.execute(s2("CREATE TABLE %1 (IPDetID INTEGER, Qty NUMERIC(18,4), RealQty NUMERIC(18,4), Roll VARCHAR(20), "
                   "BinLoc VARCHAR(15), DyeBatch VARCHAR(25), Entity VARCHAR(4), BuffCost NUMERIC(18,4), ItemLoc INTEGER, "
                   "TrueCost DOUBLE PRECISION, SampleClass VARCHAR(3), SampleCat VARCHAR(3))")
                    .arg(rollsName_));
    tblIPDet_ = std::make_unique<db::Table>(con.shared_from_this(), linesName_);
    tblIPDet_->open();
    tblRolls_ = std::make_unique<db::Table>(con.shared_from_this(), rollsName_);
    // The names the roll grid shows for the location, class and category.
    tblItemLoc_ = std::make_unique<db::Table>(con.shared_from_this(), s2("ItemLocations"));
    tblClasses_ = std::make_unique<db::Table>(con.shared_from_this(), s2("ITEMCLASS"));
    tblItemCat_ = std::make_unique<db::Table>(con.shared_from_this(), s2("ItemCat"));
    for (db::Table *t : {tblItemLoc_.get(), tblClasses_.get(), tblItemCat_.get()})
        t->open();
    tblRolls_->addLookupField(s2("ShortName"), db::FieldType::String, 5, tblItemLoc_.get(), s2("ItemLoc"), s2("ID"),
                              s2("ShortName"));
    tblRolls_->addLookupField(s2("SampleClassDesc"), db::FieldType::String, 20, tblClasses_.get(), s2("SampleClass"),
                              s2("CLASS"), s2("CLASSDESC"));
    tblRolls_->addLookupField(s2("SampleCatDesc"), db::FieldType::String, 50, tblItemCat_.get(), s2("SampleCat"),
                              s2("CatID"), s2("Descript"));
    tblRolls_->open();
    db::Table &l = *tblIPDet_;
    // Leaving a line stores the roll typed into: the roll grid shows one
    // line's rolls, and showing another's would drop the typing. A roll its
    // checks refuse keeps the clerk on the line.
    l.beforeScroll = [this](db::DataSet &) {
        if (!internal_)
            storeTypedRoll();
    };
    l[s2("Item")].displayLabel = LoadZarnResString(3008);
    l[s2("Item")].onGetText = [](const db::Field &f) { return f.asString().trimmed(); };
    l[s2("RealQty")].displayLabel = s2("Order Qty");
    l[s2("RealQty")].displayFormat = sys.GetQtyDisplayFormat();
    l[s2("Desc")].displayLabel = LoadZarnResString(3007);
    // The working table's columns are as wide as it declares them above.
    l[s2("Item")].displayWidth = 15;
    l[s2("Desc")].displayWidth = 35;
    db::Table &r = *tblRolls_;
    r.setFilterCallback([this](db::DataSet &ds) { return ds[s2("IPDetID")].asInteger() == currentLine_; });
    r.setFiltered(true);
    r[s2("Qty")].displayLabel = s2("Order Qty.");
    r[s2("Qty")].readOnly = true;
    r[s2("RealQty")].displayLabel = s2("Sale Qty.");
    r[s2("RealQty")].readOnly = true;
    for (const char *q : {"Qty", "RealQty"})
        r[s2(q)].displayFormat = sys.GetQtyDisplayFormat();
    r[s2("Roll")].displayLabel = LoadZarnResString(3114);
    r[s2("BinLoc")].displayLabel = LoadZarnResString(3115);
    r[s2("DyeBatch")].displayLabel = LoadZarnResString(3089);
    r[s2("Entity")].displayLabel = LoadZarnResString(3006);
    r[s2("TrueCost")].displayLabel = LoadZarnResString(3234);
    r[s2("BuffCost")].displayLabel = LoadZarnResString(3233);
    r[s2("ShortName")].displayLabel = LoadZarnResString(3131);
    r[s2("SampleClassDesc")].displayLabel = LoadZarnResString(3145);
    r[s2("SampleCatDesc")].displayLabel = LoadZarnResString(3248);
    for (const auto &[name, label] : {std::pair{"TrueCost", 128}, std::pair{"BuffCost", 129}}) {
        db::Field &f = r[s2(name)];
        f.displayFormat = sys.GetPriceDisplayFormat();
        const int what = label;
        f.onSetText = [what](db::Field &field, const QString &text) { SetWizardCostText(field, text, what, true); };
    }
    r[s2("Entity")].onValidate = [this](db::Field &f) {
        if (f.asString().trimmed().isEmpty())
            return;
        if (dm_.MainCon().row(s2("SELECT ENTITY FROM ENTITY WHERE ENTITY = :E"), {{s2("E"), f.asString()}}).isEmpty())
            throw EZarnException(6006, {90});
    };
    r.beforeInsert = [this](db::DataSet &) {
        if (!internal_)
            throw db::SilentAbort();
    };
    r.beforeDelete = r.beforeInsert;
    r.beforePost = [this](db::DataSet &ds) {
        if (internal_)
            return;
        QString missing;
        if (s2Money(ds[s2("TrueCost")]) == Money())
            missing += s2("\n") + LoadZarnResString(128) + s2(",");
        if (s2Money(ds[s2("BuffCost")]) == Money())
            missing += s2("\n") + LoadZarnResString(129) + s2(",");
        if (!missing.isEmpty()) {
            missing.chop(1);
            throw EZarnException(6009, {}, {missing + s2(".")});
        }
    };
}

void TfrmWizardStage2Stock::LoadStage()
{
    internal_ = true;
    notArrived_ = 0;
    db::Table &l = *tblIPDet_, &r = *tblRolls_;
    const TRollQtyWritable writable(r);
    r.setFiltered(false);
    for (const auto &line : two().Lines) {
        l.append();
        l[s2("IPDetID")].setAsInteger(line->IPDetID);
        l[s2("Item")].setAsString(line->Item);
        l[s2("RealQty")].setAsMoney(line->RealQty);
        l[s2("Desc")].setAsString(line->Desc);
        l[s2("AssignToItem")].setAsBoolean(line->AssignToItem);
        l[s2("AssignItem")].setAsString(line->AssignItem);
        l[s2("Docket")].setAsString(line->Docket);
        l[s2("DiffArrived")].setAsBoolean(line->DiffArrived);
        l[s2("DiffQty")].setAsMoney(line->DiffQty);
        l[s2("DiffAction")].setAsInteger(line->DiffAction);
        l[s2("Cost")].setAsFloat(line->Cost.toDouble());
        l[s2("Factor")].setAsFloat(line->Factor);
        l[s2("UofMSales")].setAsString(line->UofMSales);
        l[s2("UofMOrders")].setAsString(line->UofMOrders);
        l[s2("BuffCost")].setAsFloat(line->BuffCost.toDouble());
        l[s2("Extend")].setAsFloat(line->Extend.toDouble());
        l[s2("ToSample")].setAsBoolean(line->ToSample);
        l.post();
        if (line->DiffArrived && line->DiffAction == daNotArrived)
            ++notArrived_;
        for (const auto &roll : line->Rolls) {
            r.append();
            r[s2("IPDetID")].setAsInteger(line->IPDetID);
            r[s2("Qty")].setAsMoney(roll->Qty);
            r[s2("RealQty")].setAsMoney(roll->RealQty);
            r[s2("BuffCost")].setAsMoney(roll->BuffCost);
            r[s2("BinLoc")].setAsString(roll->BinLoc);
            r[s2("DyeBatch")].setAsString(roll->DyeBatch);
            r[s2("Roll")].setAsString(roll->Roll);
            r[s2("TrueCost")].setAsFloat(roll->TrueCost.toDouble());
            r[s2("SampleClass")].setAsString(roll->SampleClass);
            r[s2("SampleCat")].setAsString(roll->SampleCat);
            if (!roll->Entity.isEmpty())
                r[s2("Entity")].setAsString(roll->Entity);
            if (roll->ItemLoc != 0)
                r[s2("ItemLoc")].setAsInteger(roll->ItemLoc);
            r.post();
        }
    }
    r.setFiltered(true);
    internal_ = false;
    l.first();
    dataChange();
    enableNext();
}

void TfrmWizardStage2Stock::SaveStage()
{
    TWizardStageTwoStock &d = two();
    const QString po = d.PONumber, vendor = d.Vendor;
    const bool back = d.BackOrder;
    d.Clear();
    d.PONumber = po;
    d.Vendor = vendor;
    d.BackOrder = back;
    db::Table &l = *tblIPDet_, &r = *tblRolls_;
    r.setFiltered(false);
    for (l.first(); !l.eof(); l.next()) {
        TWizardStageTwoStock::TIPLine &line = d.Line(d.AddLine());
        line.IPDetID = l[s2("IPDetID")].asInteger();
        line.Item = l[s2("Item")].asString();
        line.RealQty = s2Money(l[s2("RealQty")]);
        line.Desc = l[s2("Desc")].asString();
        line.AssignToItem = l[s2("AssignToItem")].asBoolean();
        line.AssignItem = l[s2("AssignItem")].asString();
        line.Docket = l[s2("Docket")].asString();
        line.DiffArrived = l[s2("DiffArrived")].asBoolean();
        line.DiffQty = s2Money(l[s2("DiffQty")]);
        line.DiffAction = quint8(l[s2("DiffAction")].asInteger());
        line.Cost = Money::fromDouble(l[s2("Cost")].asFloat());
        line.Factor = l[s2("Factor")].asFloat();
        line.UofMSales = l[s2("UofMSales")].asString();
        line.UofMOrders = l[s2("UofMOrders")].asString();
        line.BuffCost = Money::fromDouble(l[s2("BuffCost")].asFloat());
        line.Extend = Money::fromDouble(l[s2("Extend")].asFloat());
        line.ToSample = l[s2("ToSample")].asBoolean();
        const double f = line.Factor == 0 ? 1.0 : line.Factor;
        line.TrueCost = RoundTo2DP(Money::fromDouble(line.Cost.toDouble() / f));
        for (r.first(); !r.eof(); r.next()) {
            if (r[s2("IPDetID")].asInteger() != line.IPDetID)
                continue;
            TWizardStageTwoStock::TIPDetRoll &roll = line.Roll(line.AddRoll());
            roll.Qty = s2Money(r[s2("Qty")]);
            roll.RealQty = s2Money(r[s2("RealQty")]);
            roll.Roll = r[s2("Roll")].asString();
            roll.BinLoc = r[s2("BinLoc")].asString();
            roll.DyeBatch = r[s2("DyeBatch")].asString();
            roll.Entity = r[s2("Entity")].asString();
            roll.BuffCost = s2Money(r[s2("BuffCost")]);
            roll.ItemLoc = r[s2("ItemLoc")].asInteger();
            roll.TrueCost = Money::fromDouble(r[s2("TrueCost")].asFloat());
            roll.SampleClass = r[s2("SampleClass")].asString();
            roll.SampleCat = r[s2("SampleCat")].asString();
        }
    }
    r.setFiltered(true);
}

int TfrmWizardStage2Stock::lineType()
{
    return dm_.ItemTypeOf(tblIPDet_->operator[](s2("Item")).asString());
}

void TfrmWizardStage2Stock::refreshRolls()
{
    currentLine_ = tblIPDet_->isEmpty() ? -1 : (*tblIPDet_)[s2("IPDetID")].asInteger();
    tblRolls_->setFiltered(false);
    tblRolls_->setFiltered(true);
    tblRolls_->first();
    if (grdRolls && grdRolls->dataSetModel())
        grdRolls->dataSetModel()->reload();
}

int TfrmWizardStage2Stock::rollCount()
{
    int n = 0;
    for (tblRolls_->first(); !tblRolls_->eof(); tblRolls_->next())
        ++n;
    tblRolls_->first();
    return n;
}

void TfrmWizardStage2Stock::GoToLine(int index)
{
    db::Table &l = *tblIPDet_;
    l.first();
    for (int i = 0; i < index && !l.eof(); ++i)
        l.next();
    dataChange();
}

void TfrmWizardStage2Stock::dataChange()
{
    if (tblIPDet_->isEmpty())
        return;
    refreshRolls();
    db::Table &l = *tblIPDet_;
    const int t = lineType();
    const bool sample = l[s2("ToSample")].asBoolean();
    const QString fmt = dm_.Sys().GetQtyDisplayFormat();
    const auto qty = [&fmt](Money m) { return db::formatValue(db::FieldType::Money, QVariant::fromValue(m), fmt); };
    const bool diff = l[s2("DiffArrived")].asBoolean();
    const Money arrived = diff ? s2Money(l[s2("DiffQty")]) : s2Money(l[s2("RealQty")]);
    lblQtyDisplay->setText(s2("Quantity Arrived : %1  Quantity Ordered : %2").arg(qty(arrived), qty(s2Money(l[s2("RealQty")]))));
    QString reason;
    if (diff) {
        switch (l[s2("DiffAction")].asInteger()) {
        case 1: reason = LoadZarnResString(14073); break;
        case 2:
        case 3: reason = LoadZarnResString(14074); break;
        case 4:
        case 5: reason = LoadZarnResString(14075); break;
        case 6: reason = LoadZarnResString(14037).trimmed(); break;
        default: break;
        }
    }
    lblReason->setText(reason);
    lblFactor->setText(s2("Unit Of Order : 1.00 %1 = %2 %3")
                           .arg(l[s2("UofMOrders")].asString().trimmed(),
                                qty(Money::fromDouble(l[s2("Factor")].asFloat())), l[s2("UofMSales")].asString().trimmed()));
    {
        const QSignalBlocker block(ckbDiff);
        ckbDiff->setChecked(diff);
    }
    const bool product = IsInvProduct(t) && !sample;
    lblDocket->setVisible(product);
    edDocket->setVisible(product);
    ckbAssign->setVisible(product);
    lblAssignItem->setVisible(product);
    const int rolls = rollCount();
    lblRolls->setText(s2("Rolls : %1").arg(rolls));
    ckbAssign->setEnabled(rolls == 1);
    const bool assigned = l[s2("AssignToItem")].asBoolean();
    {
        const QSignalBlocker block(ckbAssign);
        ckbAssign->setChecked(assigned);
    }
    lblAssignItem->setText(l[s2("AssignItem")].asString().trimmed());
    lblDocket->setEnabled(!assigned);
    edDocket->setEnabled(!assigned);
    grdRolls->setEnabled(!assigned);
    // The roll columns of the line's kind.
    QStringList cols{s2("Qty"), s2("RealQty")};
    if (IsStockItem(t) || IsExpenseItem(t))
        cols << s2("TrueCost") << s2("BuffCost");
    else if (sample)
        cols << s2("TrueCost") << s2("BuffCost") << s2("SampleCatDesc") << s2("SampleClassDesc");
    else
        cols << s2("Roll") << s2("DyeBatch") << s2("BinLoc") << s2("TrueCost") << s2("BuffCost");
    if (dm_.Sys().MultiAcct() && !IsStockItem(t) && !IsExpenseItem(t))
        cols << s2("Entity");
    if (dm_.Sys().MultiLoc() && (IsStockItem(t) || (!sample && !IsExpenseItem(t))))
        cols << s2("ShortName");
    grdRolls->dataSetModel()->setColumns(cols);
    sizeRollGrid();
    mniSplit->setEnabled(SplitAllowed());
    actPickUpdate();
}

void TfrmWizardStage2Stock::sizeRollGrid()
{
    ui::DataSetModel *model = grdRolls->dataSetModel();
    int width = grdRolls->verticalHeader()->isVisible() ? grdRolls->verticalHeader()->width() : 0;
    for (int c = 0; c < model->columnCount(); ++c) {
        const QString name = model->fieldAt(c)->name();
        grdRolls->setColumnTextWidth(c, name.startsWith(s2("Sample"), Qt::CaseInsensitive) ? kSampleColumnWidth
                                                                                             : kRollColumnWidth);
        width += grdRolls->columnWidth(c);
    }
    // The grid and its box as wide as the columns, the scroll bar beside them.
    grdRolls->setFixedWidth(width + 2 * grdRolls->frameWidth() + grdRolls->verticalScrollBar()->sizeHint().width());
}

void TfrmWizardStage2Stock::declareRollTyping()
{
    const db::ConnectionPtr con = dm_.MainCon().shared_from_this();
    using ui::CellKind;
    using Pick = ui::LineGridColumn::Pick;
    const auto picked = [](bool chosen, const QString &value) { return chosen ? std::optional(value) : std::nullopt; };
    const Pick entity = [con, picked](int, const QString &) {
        const QString e = picklists::CallPickEntity(con);
        return picked(!e.isEmpty(), e);
    };
    // Only the locations holding the line's item, when it is a stock item.
    const Pick location = [this, con, picked](int, const QString &) {
        int loc = (*tblRolls_)[s2("ItemLoc")].asInteger();
        const QString item = IsStockItem(lineType()) ? (*tblIPDet_)[s2("Item")].asString() : QString();
        const bool chosen = picklists::CallPickLocation(con, loc, item);
        return picked(chosen, QString::number(loc));
    };
    const Pick itemClass = [con, picked](int, const QString &) {
        QString code;
        const bool chosen = picklists::CallPickItemClass(con, code);
        return picked(chosen, code);
    };
    const Pick itemCat = [con, picked](int, const QString &) {
        QString code;
        const bool chosen = picklists::CallPickItemCat(con, code);
        return picked(chosen, code);
    };
    using Column = ui::LineGridColumn;
    const unsigned picks = ui::PickByButton | ui::PickByDoubleClick;
    // The widths are the form's own, in pixels (sizeRollGrid).
    rollEditor = new ui::LineGridEditor(
        grdRolls, {Column(s2("Qty"), CellKind::ReadOnly), Column(s2("RealQty"), CellKind::ReadOnly), Column(s2("Roll")),
                   Column(s2("DyeBatch")), Column(s2("BinLoc")), Column(s2("TrueCost"), CellKind::Money),
                   Column(s2("BuffCost"), CellKind::Money), Column(s2("Entity")).picked(entity, picks),
                   Column(s2("ShortName"), CellKind::ReadOnly).picked(location, picks),
                   Column(s2("SampleClassDesc"), CellKind::ReadOnly).picked(itemClass, picks),
                   Column(s2("SampleCatDesc"), CellKind::ReadOnly).picked(itemCat, picks)});
    rollEditor->setStore([this](int row, const QString &field, const QString &text) { storeRollCell(row, field, text); });
}

void TfrmWizardStage2Stock::storeRollCell(int row, const QString &field, const QString &text)
{
    // A location, class or category is shown by its name and stored by its key.
    static const std::pair<const char *, const char *> keys[] = {
        {"ShortName", "ItemLoc"}, {"SampleClassDesc", "SampleClass"}, {"SampleCatDesc", "SampleCat"}};
    QString target = field;
    for (const auto &[shown, key] : keys)
        if (field.compare(s2(shown), Qt::CaseInsensitive) == 0)
            target = s2(key);
    db::Table &r = *tblRolls_;
    ui::DataSetModel *m = grdRolls->dataSetModel();
    if (const db::Bookmark b = m->bookmarkAt(row); b >= 0 && r.bookmark() != b) {
        r.checkBrowseMode();
        r.gotoBookmark(b);
    }
    // Stored as the row is left, where the roll's own checks run.
    if (r.state() == db::DataSetState::Browse)
        r.edit();
    r[target].setText(text);
    grdRolls->viewport()->update();
}

void TfrmWizardStage2Stock::storeTypedRoll()
{
    // A click elsewhere comes before the cell's editor notices it has lost
    // the focus.
    if (rollEditor && rollEditor->isTyping() && !rollEditor->finishTyping())
        throw db::SilentAbort(); // refused, and said so, by the roll's rule
    tblRolls_->checkBrowseMode();
}

bool TfrmWizardStage2Stock::rollStored()
{
    return ui::runGuarded([this] { storeTypedRoll(); });
}

void TfrmWizardStage2Stock::actPickUpdate()
{
    if (!tblRolls_ || !tblRolls_->isActive() || !rollEditor)
        return;
    // The cell's editor is the grid's own.
    const bool focused = grdRolls->hasFocus() || rollEditor->isTyping();
    bbnPick->setEnabled(focused && grdRolls->isEnabled() && !tblRolls_->isEmpty() && rollEditor->currentHasPick());
}

void TfrmWizardStage2Stock::actPickExecute()
{
    if (tblRolls_->isEmpty() || tblIPDet_->isEmpty())
        return;
    rollEditor->pickCurrent();
    grdRolls->setFocus();
}

void TfrmWizardStage2Stock::enableNext()
{
    bbnNext->setEnabled(tblIPDet_->recordCount() != notArrived_);
}

void TfrmWizardStage2Stock::replaceRolls(const QList<Money> &pieces, int code)
{
    db::Table &l = *tblIPDet_, &r = *tblRolls_;
    const double factor = l[s2("Factor")].asFloat() == 0 ? 1.0 : l[s2("Factor")].asFloat();
    const qint64 id = l[s2("IPDetID")].asInteger();
    const TRollQtyWritable writable(r);
    for (r.first(); !r.eof();)
        r.deleteRecord();
    Money total;
    for (const Money &p : pieces)
        total += p;
    for (const Money &p : pieces) {
        r.append();
        r[s2("IPDetID")].setAsInteger(id);
        r[s2("Qty")].setAsMoney(p);
        r[s2("RealQty")].setAsMoney(p.multipliedBy(factor));
        if (code == daCancelChangeCost || code == daExtraStockChangeCost) {
            // The order's whole extension over what arrived.
            const Money unit = RoundTo2DP(Money::fromDouble(l[s2("Extend")].asFloat() / total.toDouble() / factor));
            r[s2("TrueCost")].setAsMoney(unit);
            r[s2("BuffCost")].setAsMoney(unit);
        } else {
            r[s2("BuffCost")].setAsMoney(Money::fromDouble(l[s2("BuffCost")].asFloat()));
            r[s2("TrueCost")].setAsMoney(RoundTo2DP(Money::fromDouble(l[s2("Cost")].asFloat() / factor)));
        }
        r.post();
    }
}

bool TfrmWizardStage2Stock::applyDifference(Money q, int code)
{
    internal_ = true;
    struct Reset {
        bool &flag;
        ~Reset() { flag = false; }
    } reset{internal_};
    db::Table &l = *tblIPDet_, &r = *tblRolls_;
    const int t = lineType();
    const double factor = l[s2("Factor")].asFloat() == 0 ? 1.0 : l[s2("Factor")].asFloat();
    if (q == Money() && code == daNotArrived) {
        for (r.first(); !r.eof();)
            r.deleteRecord();
        return true;
    }
    if (IsStockItem(t)) {
        r.first();
        if (r.eof())
            replaceRolls({q}, code);
        else {
            const TRollQtyWritable writable(r);
            r.edit();
            r[s2("Qty")].setAsMoney(q);
            r[s2("RealQty")].setAsMoney(q.multipliedBy(factor));
            r.post();
        }
        return true;
    }
    picklists::TCurrencyList pieces;
    for (r.first(); !r.eof(); r.next())
        pieces.Add(s2Money(r[s2("Qty")]));
    internal_ = false;
    if (!SplitRollQuantities(pieces, !IsExpenseItem(t), l[s2("ToSample")].asBoolean(), q))
        return false;
    internal_ = true;
    QList<Money> list;
    for (int i = 0; i < pieces.Count(); ++i)
        list << pieces.Get(i);
    replaceRolls(list, code);
    return true;
}

void TfrmWizardStage2Stock::afterDifference()
{
    db::Table &l = *tblIPDet_;
    enableNext();
    const int rolls = rollCount();
    lblRolls->setText(s2("Rolls : %1").arg(rolls));
    ckbAssign->setEnabled(rolls == 1);
    if (rolls != 1) {
        if (l.state() == db::DataSetState::Browse)
            l.edit();
        l[s2("AssignToItem")].setAsBoolean(false);
        l[s2("AssignItem")].clear();
    }
    if (l.state() != db::DataSetState::Browse)
        l.post();
    dataChange();
}

void TfrmWizardStage2Stock::ckbDiffClick()
{
    if (internal_ || tblIPDet_->isEmpty())
        return;
    if (!rollStored()) {
        const QSignalBlocker block(ckbDiff);
        ckbDiff->setChecked(!ckbDiff->isChecked());
        return;
    }
    db::Table &l = *tblIPDet_;
    if (ckbDiff->isChecked()) {
        TDiffQtyRec diff;
        diff.OrderedQty = s2Money(l[s2("RealQty")]);
        if (!ShowDiffQty(false, diff, l[s2("ToSample")].asBoolean())) {
            ckbDiff->setChecked(false);
            return;
        }
        if (applyDifference(diff.NewQty, diff.Action)) {
            l.edit();
            l[s2("DiffArrived")].setAsBoolean(true);
            l[s2("DiffQty")].setAsMoney(diff.NewQty);
            l[s2("DiffAction")].setAsInteger(diff.Action);
            if (diff.Action == daNotArrived)
                ++notArrived_;
        } else {
            ckbDiff->setChecked(false);
            l.edit();
            l[s2("DiffArrived")].setAsBoolean(false);
        }
    } else {
        if (applyDifference(s2Money(l[s2("RealQty")]), daNone)) {
            if (l[s2("DiffAction")].asInteger() == daNotArrived)
                --notArrived_;
            l.edit();
            l[s2("DiffArrived")].setAsBoolean(false);
            l[s2("DiffQty")].setAsMoney(Money());
            l[s2("DiffAction")].setAsInteger(0);
        } else {
            ckbDiff->setChecked(true);
            l.edit();
            l[s2("DiffArrived")].setAsBoolean(true);
        }
    }
    afterDifference();
}

bool TfrmWizardStage2Stock::SplitAllowed()
{
    db::Table &l = *tblIPDet_;
    if (l.isEmpty() || l[s2("AssignToItem")].asBoolean() || IsExpenseItem(lineType()))
        return false;
    return !(l[s2("DiffArrived")].asBoolean() && l[s2("DiffAction")].asInteger() == daNotArrived);
}

void TfrmWizardStage2Stock::mniSplitClick()
{
    if (!SplitAllowed() || !rollStored())
        return;
    db::Table &r = *tblRolls_;
    Money total;
    for (r.first(); !r.eof(); r.next())
        total += s2Money(r[s2("Qty")]);
    picklists::TCurrencyList pieces;
    pieces.Add(total);
    if (!SplitRollQuantities(pieces, true, (*tblIPDet_)[s2("ToSample")].asBoolean(), total))
        return;
    internal_ = true;
    QList<Money> list;
    for (int i = 0; i < pieces.Count(); ++i)
        list << pieces.Get(i);
    replaceRolls(list, daNone);
    internal_ = false;
    afterDifference();
}

void TfrmWizardStage2Stock::ckbAssignClick()
{
    if (internal_ || tblIPDet_->isEmpty() || IsExpenseItem(lineType()))
        return;
    if (!rollStored()) {
        const QSignalBlocker block(ckbAssign);
        ckbAssign->setChecked(!ckbAssign->isChecked());
        return;
    }
    db::Table &l = *tblIPDet_, &r = *tblRolls_;
    const bool on = ckbAssign->isChecked();
    if (on) {
        int itemLoc = 0;
        QString roll;
        if (!PickRollItem(dm_.MainCon().shared_from_this(), l[s2("Item")].asString(), dm_.Sys().MultiLoc(), itemLoc, roll,
                          dm_.Sys().MultiAcct())) {
            ckbAssign->setChecked(false);
            return;
        }
        const QVariantList row = dm_.MainCon().row(
            s2("SELECT LOCALREFNO, BINLOCATION, SUPPLYLOT, ENTITY, BUFFCOST, COST, SUPPLYRFNO FROM ITEM WHERE ITEM = :I"),
            {{s2("I"), roll}});
        r.first();
        if (!row.isEmpty() && !r.eof()) {
            internal_ = true;
            r.edit();
            r[s2("Roll")].setValue(row[0]);
            r[s2("BinLoc")].setValue(row[1]);
            r[s2("DyeBatch")].setValue(row[2]);
            r[s2("Entity")].setValue(row[3]);
            r[s2("BuffCost")].setAsMoney(Money::fromDouble(row[4].toDouble()));
            r[s2("TrueCost")].setAsFloat(row[5].toDouble());
            if (dm_.Sys().MultiLoc())
                r[s2("ItemLoc")].setAsInteger(itemLoc);
            r.post();
            internal_ = false;
        }
        l.edit();
        l[s2("AssignItem")].setAsString(roll);
        if (!row.isEmpty())
            l[s2("Docket")].setValue(row[6]);
    } else {
        l.edit();
        l[s2("AssignItem")].clear();
    }
    l[s2("AssignToItem")].setAsBoolean(on);
    l.post();
    dataChange();
}

void TfrmWizardStage2Stock::bbnNextClick()
{
    db::Table &l = *tblIPDet_, &r = *tblRolls_;
    TdmSys &sys = dm_.Sys();
    if (l.state() != db::DataSetState::Browse)
        l.post();
    // A roll its rule refuses keeps the stage, with what was typed.
    if (!rollStored())
        return;
    QStringList warnings;
    r.setFiltered(false);
    struct Refilter {
        db::Table &t;
        ~Refilter() { t.setFiltered(true); }
    } refilter{r};
    for (l.first(); !l.eof(); l.next()) {
        const int t = lineType();
        const bool sample = l[s2("ToSample")].asBoolean();
        const bool product = IsInvProduct(t);
        const QString item = l[s2("Item")].asString().trimmed();
        const qint64 id = l[s2("IPDetID")].asInteger();
        QStringList rollWarnings;
        int n = 0;
        for (r.first(); !r.eof(); r.next()) {
            if (r[s2("IPDetID")].asInteger() != id)
                continue;
            ++n;
            const auto blank = [&r](const char *f) { return r[s2(f)].asString().trimmed().isEmpty(); };
            if (product && sample) {
                if (blank("SampleCat")) {
                    ui::showError(EZarnException(6105, {518}));
                    return;
                }
                if (blank("SampleClass")) {
                    ui::showError(EZarnException(6105, {57}));
                    return;
                }
            }
            if (((product && !sample) || IsStockItem(t)) && sys.MultiLoc() && r[s2("ItemLoc")].asInteger() == 0) {
                ui::showError(EZarnException(6105, {516}));
                return;
            }
            if (product && sys.MultiAcct() && blank("Entity")) {
                ui::showError(EZarnException(6105, {90}));
                return;
            }
            if (s2Money(r[s2("Qty")]) == Money())
                rollWarnings << FormatZarnMessage(14121, {n, item});
            if (product && !sample) {
                if (blank("Roll"))
                    rollWarnings << FormatZarnMessage(14118, {n, item});
                if (blank("BinLoc"))
                    rollWarnings << FormatZarnMessage(14120, {n, item});
                if (blank("DyeBatch"))
                    rollWarnings << FormatZarnMessage(14119, {n, item});
                if (sys.MultiAcct() && blank("Entity"))
                    rollWarnings << FormatZarnMessage(14154, {n, item});
            }
        }
        if (l[s2("AssignToItem")].asBoolean() && l[s2("AssignItem")].asString().trimmed().isEmpty())
            warnings << FormatZarnMessage(14115, {item});
        if (n == 0)
            warnings << FormatZarnMessage(14116, {item});
        if (product && !sample && l[s2("Docket")].asString().trimmed().isEmpty())
            warnings << FormatZarnMessage(14117, {item});
        warnings << rollWarnings;
    }
    if (!warnings.isEmpty() && ShowWarnings(warnings) == mrNo)
        return;
    finish(wrNext);
}

} // namespace zarn::ip

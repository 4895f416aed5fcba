/*
 * Runs the stock clean-up dialog, which lists items by kind, class and an on-hand limit, then
 * makes a batch from that list. One query held by the form carries the data: actRun fills it and
 * binds the grid to it, and actMake hands the same query to the batch maker. The Make button
 * enforces that order, as it is enabled only when a run has completed and goes off again when a
 * choice changes. Both actions let exceptions out to the guard around the button clicks.
 */
#include "zarn/ip/StockUpdate.h"

#include "StockForms.h"

#include "zarn/base/ModuleShell.h"
#include "zarn/base/ModuleStart.h"
#include "zarn/base/TblSys.h"
#include "zarn/common/Messages.h"
#include "zarn/common/ZarnException.h"
#include "zarn/ip/StockCleanUp.h"
#include "zarn/reportcontrols/KvoRptChoice.h"
#include "zarn/ui/DataControls.h"
#include "zarn/ui/DataSetModel.h"
#include "zarn/ui/Prompt.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace zarn::ip {

namespace {

TdmSys &cleanUpSys()
{
    return StockSys();
}

} // namespace

void ShowStockCleanUp()
{
    TfrmStockUpdate form(CurrentModuleUser().userName, TModuleMainWindow::Current());
    ui::prompter().runModal(form);
}

TfrmStockUpdate::TfrmStockUpdate(const QString &userName, QWidget *parent)
    : QDialog(parent), qryItem_(cleanUpSys().MainCon()), userName_(userName)
{
    setObjectName(QStringLiteral("frmStockUpdate"));
    setWindowTitle(QStringLiteral("Stock Clean Up"));
    auto *root = new QHBoxLayout(this);
    auto *left = new QVBoxLayout;
    root->addLayout(left, 1);
    auto *choices = new QHBoxLayout;
    auto *kind = new QGroupBox(QStringLiteral("Item Type"), this);
    auto *kindBox = new QVBoxLayout(kind);
    rbAll = new QRadioButton(QStringLiteral("All Items"), kind);
    rbAll->setObjectName(QStringLiteral("rbAll"));
    rbRoll = new QRadioButton(QStringLiteral("Roll Stock"), kind);
    rbRoll->setObjectName(QStringLiteral("rbRoll"));
    rbStock = new QRadioButton(QStringLiteral("Stock Items"), kind);
    rbStock->setObjectName(QStringLiteral("rbStock"));
    // Checked before the toggled signals are connected, so setting the default does not call
    // changed().
    rbAll->setChecked(true);
    for (QRadioButton *b : {rbAll, rbRoll, rbStock}) {
        kindBox->addWidget(b);
        // Switching from one radio button to another emits toggled twice, once for each button, so
        // changed() must stay harmless when repeated.
        connect(b, &QRadioButton::toggled, this, [this] { changed(); });
    }
    auto *like = new QGroupBox(QStringLiteral("On-hand less than"), this);
    auto *likeBox = new QVBoxLayout(like);
    edLike = new QLineEdit(QStringLiteral("0.1"), like);
    edLike->setObjectName(QStringLiteral("edLike"));
    edLike->setAccessibleName(QStringLiteral("On-hand less than"));
    likeBox->addWidget(edLike);
    connect(edLike, &QLineEdit::textChanged, this, [this] { changed(); });
    rptItemClass = new reportcontrols::TKvoRptAllCmb(this);
    rptItemClass->setObjectName(QStringLiteral("rptItemClass"));
    rptItemClass->setTitle(QStringLiteral("Item Class"));
    rptItemClass->DisplayLabel = QStringLiteral("Item Class");
    rptItemClass->SetAllCaption(QStringLiteral("Item Classes"));
    {
        // Ordered by class code although the description is the text added first, so the choices
        // may not look alphabetical. The inner block ends the query as soon as the list is filled.
        db::Query q(cleanUpSys().MainCon(), QStringLiteral("SELECT CLASS, CLASSDESC FROM ITEMCLASS ORDER BY CLASS"));
        q.open();
        for (q.first(); !q.eof(); q.next())
            rptItemClass->AddItem(q[QStringLiteral("CLASSDESC")].asString(), q[QStringLiteral("CLASS")].asString());
    }
    rptItemClass->OnChange = [this](QObject *) { changed(); };
    choices->addWidget(kind);
    choices->addWidget(like);
    choices->addWidget(rptItemClass);
    left->addLayout(choices);
    dbgupdate = new ui::DBGrid(QStringLiteral("Stock"), this);
    dbgupdate->setObjectName(QStringLiteral("dbgupdate"));
    dbgupdate->setMinimumWidth(560);
    left->addWidget(dbgupdate, 1);

    auto *buttons = new QVBoxLayout;
    bbnRun = new QPushButton(LoadZarnResString(2024), this);
    bbnRun->setObjectName(QStringLiteral("bbnRun"));
    bbnMake = new QPushButton(LoadZarnResString(2066), this);
    bbnMake->setObjectName(QStringLiteral("bbnMake"));
    bbnMake->setEnabled(false);
    bbnHelp = new QPushButton(LoadZarnResString(2003), this);
    bbnHelp->setObjectName(QStringLiteral("bbnHelp"));
    bbnHelp->setEnabled(false); // no help file in this program
    bbnOK = new QPushButton(LoadZarnResString(2000), this);
    bbnOK->setObjectName(QStringLiteral("bbnOK"));
    for (QPushButton *b : {bbnRun, bbnMake, bbnHelp, bbnOK})
        buttons->addWidget(b);
    buttons->addStretch();
    root->addLayout(buttons);
    // The actions report refusals by throwing, and an exception must not travel through Qt's
    // signal delivery, hence the guard inside the slot.
    connect(bbnRun, &QPushButton::clicked, this, [this] { ui::runGuarded([this] { actRun(); }); });
    connect(bbnMake, &QPushButton::clicked, this, [this] { ui::runGuarded([this] { actMake(); }); });
    connect(bbnOK, &QPushButton::clicked, this, &QDialog::accept);
    resize(820, 460);
}

void TfrmStockUpdate::changed()
{
    // The choice controls are connected before the Make button is created, so this can be reached
    // while the pointer is still null.
    if (bbnMake)
        bbnMake->setEnabled(false);
}

void TfrmStockUpdate::actRun()
{
    // Switched off first, so a failure at a later step cannot leave Make enabled for a list that
    // does not match the choices.
    bbnMake->setEnabled(false);
    db::Money limit;
    try {
        // The limit is read before the query is touched, so a refused text leaves the previous
        // list in the grid. The text is selected for retyping and the exception goes on to the
        // caller.
        limit = CleanUpLimit(edLike->text());
    } catch (...) {
        edLike->selectAll();
        edLike->setFocus();
        throw;
    }
    const TCleanUpKind kind = rbRoll->isChecked() ? TCleanUpKind::RollStock
                              : rbStock->isChecked() ? TCleanUpKind::StockItems
                                                     : TCleanUpKind::AllItems;
    TdmSys &sys = cleanUpSys();
    // The grid lets go of the query before it is run again, so it does not read rows that are
    // being replaced. If the run throws, the grid stays unbound.
    dbgupdate->bind(nullptr);
    RunCleanUp(qryItem_, sys, kind, rptItemClass->GetKey(), limit);
    qryItem_[QStringLiteral("Item")].displayLabel = LoadZarnResString(3008);
    qryItem_[QStringLiteral("Desc")].displayLabel = LoadZarnResString(3037);
    qryItem_[QStringLiteral("OnHand")].displayLabel = LoadZarnResString(3087);
    qryItem_[QStringLiteral("OnHand")].displayFormat = sys.GetPriceDisplayFormat();
    qryItem_[QStringLiteral("ItemLoc")].displayLabel = LoadZarnResString(3131);
    dbgupdate->bind(&qryItem_);
    // With stock kept by location the columns are Item, ItemLoc, Desc, OnHand; otherwise ItemLoc
    // is left out.
    QStringList columns{QStringLiteral("Item")};
    if (sys.MultiLoc())
        columns << QStringLiteral("ItemLoc");
    columns << QStringLiteral("Desc") << QStringLiteral("OnHand");
    dbgupdate->dataSetModel()->setColumns(columns);
    bbnMake->setEnabled(true);
}

void TfrmStockUpdate::actMake()
{
    // An empty number means no batch came about, and Make stays enabled for another try on the
    // same list. After a success it goes off, so a second batch needs a new run.
    const QString batch = MakeCleanUpBatch(qryItem_, cleanUpSys(), userName_);
    if (batch.isEmpty())
        return;
    made_ = batch;
    bbnMake->setEnabled(false);
}

} // namespace zarn::ip

/*
 * Builds the header tab of the order editor and keeps its controls in step with the current header
 * row, tblOE_. Bound controls write their fields directly, while completion, ship-to choices and
 * job numbers go through the data module. Signals from the header dataset lead to followHeader,
 * which refreshes looked-up texts first and then visibility and enabling, because the second step
 * reads boxes set by the first. The tab puts the header in edit state when entered and stores
 * pending changes when left. Picks start from a double click or from Pick, which acts on the last
 * pickable control that had focus.
 */
#include "zarn/orders/NewInvHeaderPage.h"

#include "zarn/base/StrUtil.h"
#include "zarn/base/TblSys.h"
#include "zarn/common/Format.h"
#include "zarn/common/Messages.h"
#include "zarn/db/Connection.h"
#include "zarn/db/Query.h"
#include "zarn/db/Schema.h"
#include "zarn/orders/EditorDialogs.h"
#include "zarn/orders/NewInv.h"
#include "zarn/picklists/OrderDocumentPicks.h"
#include "zarn/picklists/SetupBatchPeriodPicks.h"
#include "zarn/picklists/UserDeptSalesPicks.h"
#include "zarn/ui/DataControls.h"
#include "zarn/ui/GridColumns.h"
#include "zarn/ui/Prompt.h"

#include <algorithm>

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace zarn::orders {

namespace {

// Stands as entry 1 of the ship-to list, after a blank entry 0. Both places that fill the list use
// this constant, so the text stays the same after a refill.
const QString kSameAsBillTo = QStringLiteral("*** Same As Bill To ***");

QString headerText(db::DataSet &oe, const char *field)
{
    // A closed or empty header yields an empty string, so callers can ask before a document is
    // loaded without testing first.
    return oe.isActive() && !oe.isEmpty() ? oe.fieldByName(QLatin1String(field)).asString() : QString();
}

bool headerFlag(db::DataSet &oe, const char *field)
{
    // Reads as false on a closed or empty header, which makes "not posted" and "not complete" the
    // resting state of the page.
    return oe.isActive() && !oe.isEmpty() && oe.fieldByName(QLatin1String(field)).asBoolean();
}

bool isQuoteKind(TDocType kind)
{
    // Members of a group (dtGroupQuote) count as quotes here too; ApplyDocumentState tests that
    // kind separately to lock the values taken from the group.
    return kind == dtQuote || kind == dtQuoteGroup || kind == dtGroupQuote;
}

QString withoutLeadingBlanks(const QString &s)
{
    // Trailing blanks are kept: "  Dock 2 " becomes "Dock 2 ". A string of blanks runs the index
    // to the end and gives an empty result.
    qsizetype i = 0;
    while (i < s.size() && s.at(i).isSpace())
        ++i;
    return s.mid(i);
}

bool editingState(const db::DataSet &ds)
{
    // Insert counts as editing, so a new row that has not been posted yet is neither put into edit
    // again nor skipped when saving.
    return ds.state() == db::DataSetState::Edit || ds.state() == db::DataSetState::Insert;
}

// A control with its caption as a buddy label, for the grid rows of a group.
QLabel *labelFor(QWidget *w, const QString &caption)
{
    auto *l = new QLabel(caption);
    // The buddy link lets a mnemonic in the caption move focus to the control. The label has no
    // parent yet; it gets one when it is added to the group's layout.
    l->setBuddy(w);
    // The name set here is also read back by pickFor, which passes a date control's accessible
    // name to the date prompt.
    w->setAccessibleName(ui::plainCaption(caption).trimmed());
    return l;
}

} // namespace

TNewInvHeaderPage::TNewInvHeaderPage(INewInvFrame &frame, QWidget *parent) : TNewInvPage(frame, parent)
{
    setObjectName(QStringLiteral("tsHeader"));
    lblBillTo = new QLabel(this);
    lblBillTo->setObjectName(QStringLiteral("lblBillTo"));
    lblBillTo->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    // The first line names the customer: title, first name and company.
    int nameChars = 2;
    // The width starts at 2 characters and grows by the stored size of each field found: sizes of
    // 10, 20 and 40 would give 72. A missing table or field adds nothing, so the label is then
    // merely narrower.
    if (const db::TableDef *cust = db::SchemaRegistry::instance().find(QStringLiteral("CUST")))
        for (const char *f : {"TITLE", "FIRSTNAME", "COMPANY"})
            if (const db::FieldDef *d = cust->field(QLatin1String(f)))
                nameChars += d->size;
    lblBillTo->setMinimumWidth(ui::textWidthForChars(lblBillTo->fontMetrics(), nameChars) + 2 * lblBillTo->margin());
    // Customer text is shown literally; with automatic format detection, an address containing
    // tags could be rendered as rich text.
    lblBillTo->setTextFormat(Qt::PlainText);
    // The four builders must run before the layouts below, which place the group boxes they
    // create, and before ApplyDocumentState, which touches nearly every control.
    buildStatusAndOptions();
    buildShipTo();
    buildJobStatus();
    buildOther();

    auto *left = new QVBoxLayout;
    left->addWidget(lblBillTo);
    left->addWidget(gbDocStatus);
    left->addWidget(gbOptions);
    left->addStretch();
    auto *middle = new QVBoxLayout;
    middle->addWidget(gbShipTo);
    middle->addWidget(gbJobStatus);
    middle->addStretch();
    auto *right = new QVBoxLayout;
    right->addWidget(gbOther);
    right->addStretch();
    auto *layout = new QHBoxLayout(this);
    layout->addLayout(left);
    layout->addLayout(middle, 1);
    layout->addLayout(right, 1);

    // Cost centres are chosen only where the shop keeps more than one.
    costCentres_ = frame_.DataModule().tblOE_.connectionPtr()->scalar(QStringLiteral("SELECT COUNT(*) FROM CstCtr")).toInt() > 1;
    // Connected last, when all controls exist, since a header signal leads straight to code that
    // uses them. The state is then applied once by hand, because no signal may come before the
    // page is shown.
    watchHeader();
    ApplyDocumentState();
}

TNewInvHeaderPage::~TNewInvHeaderPage() = default;

void TNewInvHeaderPage::buildStatusAndOptions()
{
    db::Table &oe = frame_.DataModule().tblOE_;
    gbDocStatus = new QGroupBox(QStringLiteral("Document Status"), this);
    gbDocStatus->setObjectName(QStringLiteral("gbDocStatus"));
    dbcPrinted = new ui::DBCheckBox(&oe, QStringLiteral("PRINTED"), QStringLiteral("Printed"), gbDocStatus);
    dbcPrinted->setObjectName(QStringLiteral("dbcPrinted"));
    // Completion is the data module's unit of work, not a field write: the
    // box follows COMPLETE and a click runs the completion.
    dbcComplete = new QCheckBox(QStringLiteral("Complete"), gbDocStatus);
    dbcComplete->setObjectName(QStringLiteral("dbcComplete"));
    // The filter sees the mouse press before the box toggles, so completePressed can fill the lay
    // date before the click runs the completion.
    dbcComplete->installEventFilter(this);
    connect(dbcComplete, &QCheckBox::clicked, this, &TNewInvHeaderPage::completeClicked);
    dbcPosted = new ui::DBCheckBox(&oe, QStringLiteral("POSTED"), QStringLiteral("Posted"), gbDocStatus);
    dbcPosted->setObjectName(QStringLiteral("dbcPosted"));
    auto *status = new QVBoxLayout(gbDocStatus);
    for (QWidget *w : std::initializer_list<QWidget *>{dbcPrinted, dbcComplete, dbcPosted})
        status->addWidget(w);

    gbOptions = new QGroupBox(QStringLiteral("Options"), this);
    gbOptions->setObjectName(QStringLiteral("gbOptions"));
    dbcOnAccount = new ui::DBCheckBox(&oe, QStringLiteral("ONACCOUNT"), QStringLiteral("On Account"), gbOptions);
    dbcOnAccount->setObjectName(QStringLiteral("dbcOnAccount"));
    // The clicked signal comes from user action and not from setChecked, so refreshing the box
    // from the field does not raise the question in onAccountClicked.
    connect(dbcOnAccount, &QCheckBox::clicked, this, &TNewInvHeaderPage::onAccountClicked);
    dbcTaxIncl = new ui::DBCheckBox(&oe, QStringLiteral("TAXINCL"), QStringLiteral("Tax Inclusive"), gbOptions);
    dbcTaxIncl->setObjectName(QStringLiteral("dbcTaxIncl"));
    connect(dbcTaxIncl, &QCheckBox::clicked, this, [this](bool ticked) { frame_.TaxInclusiveChanged(ticked); });
    dbcStockTrans = new ui::DBCheckBox(&oe, QStringLiteral("STOCKTRANS"), QStringLiteral("Stock Transfer"), gbOptions);
    dbcStockTrans->setObjectName(QStringLiteral("dbcStockTrans"));
    connect(dbcStockTrans, &QCheckBox::clicked, this, &TNewInvHeaderPage::stockTransferClicked);
    dbcInternal = new ui::DBCheckBox(&oe, QStringLiteral("INTERNAL"), QStringLiteral("Costing Only"), gbOptions);
    dbcInternal->setObjectName(QStringLiteral("dbcInternal"));
    auto *options = new QVBoxLayout(gbOptions);
    for (QWidget *w : std::initializer_list<QWidget *>{dbcOnAccount, dbcTaxIncl, dbcStockTrans, dbcInternal})
        options->addWidget(w);
}

void TNewInvHeaderPage::buildShipTo()
{
    db::Table &oe = frame_.DataModule().tblOE_;
    gbShipTo = new QGroupBox(QStringLiteral("Ship To"), this);
    gbShipTo->setObjectName(QStringLiteral("gbShipTo"));
    cbShipToDesc = new QComboBox(gbShipTo);
    cbShipToDesc->setObjectName(QStringLiteral("cbShipToDesc"));
    cbShipToDesc->setAccessibleName(QStringLiteral("Ship To"));
    cbShipToDesc->addItems({QString(), kSameAsBillTo});
    // The activated signal fires for a user's choice and not for setCurrentIndex, so refilling the
    // list does not apply an address to the header.
    connect(cbShipToDesc, &QComboBox::activated, this, &TNewInvHeaderPage::shipToChosen);
    auto *lines = new QVBoxLayout(gbShipTo);
    lines->addWidget(cbShipToDesc);
    // Six edits are bound to SHIPTO1 to SHIPTO6. They are also kept in dbeShipTo so that
    // ApplyDocumentState can lock them together for a member quote.
    for (int i = 1; i <= 6; ++i) {
        const QString field = QStringLiteral("SHIPTO%1").arg(i);
        auto *e = new ui::DBEdit(&oe, field, QStringLiteral("Ship To %1").arg(i), gbShipTo);
        e->setObjectName(QStringLiteral("dbeShipTo%1").arg(i));
        dbeShipTo << e;
        lines->addWidget(e);
    }
}

void TNewInvHeaderPage::buildJobStatus()
{
    db::Table &oe = frame_.DataModule().tblOE_;
    gbJobStatus = new QGroupBox(QStringLiteral("Job Status"), this);
    gbJobStatus->setObjectName(QStringLiteral("gbJobStatus"));
    auto *grid = new QGridLayout(gbJobStatus);
    // Builds one captioned date row and hands the label back through the reference, because some
    // captions are changed or hidden later. The row number is read once, before the label is
    // added, since adding it makes the grid longer and would push the editor one row down.
    const auto date = [&](const char *name, const char *field, const QString &caption, QLabel *&label) {
        auto *d = new ui::DBDateEdit(&oe, QLatin1String(field), caption, gbJobStatus);
        d->setObjectName(QLatin1String(name));
        makePickable(d);
        label = labelFor(d, caption);
        const int row = grid->rowCount();
        grid->addWidget(label, row, 0);
        grid->addWidget(d, row, 1);
        return d;
    };
    dbdDate = date("dbdDate", "DATE", QStringLiteral("Created :"), lblDate);
    dbdReqdDate = date("dbdReqdDate", "REQDDATE", QStringLiteral(" Req'rd :"), lblReqdDate);
    lblReqdDate->setObjectName(QStringLiteral("lblReqdDate"));
    dbdLayDate = date("dbdLayDate", "LAYDATE", QStringLiteral("To Lay :"), lblLayDate);
    lblLayDate->setObjectName(QStringLiteral("lblLayDate"));
}

void TNewInvHeaderPage::buildOther()
{
    TdmNewInv &dm = frame_.DataModule();
    db::Table &oe = dm.tblOE_;
    gbOther = new QGroupBox(QStringLiteral("Other"), this);
    gbOther->setObjectName(QStringLiteral("gbOther"));
    auto *grid = new QGridLayout(gbOther);
    grid->setColumnStretch(1, 1);
    // Puts label, control and an optional description side by side in a new row. As with the
    // dates, the row index is taken before anything is added.
    const auto row = [&](QLabel *label, QWidget *w, QWidget *extra = nullptr) {
        const int r = grid->rowCount();
        grid->addWidget(label, r, 0);
        grid->addWidget(w, r, 1);
        if (extra)
            grid->addWidget(extra, r, 2);
    };
    // Creates the control and its label but does not place them; the caller must still pass both
    // to row, or use described, which does so itself.
    const auto edit = [&](const char *name, const char *field, const QString &caption, QLabel *&label) {
        auto *e = new ui::DBEdit(&oe, QLatin1String(field), caption, gbOther);
        e->setObjectName(QLatin1String(name));
        label = labelFor(e, caption);
        fitToStoredWidth(e, QLatin1String(field));
        return e;
    };
    // A picked key with its description beside it, room for the longest
    // description its table stores.
    const auto described = [&](const char *name, const char *field, const QString &caption, QLabel *&label,
                               const char *descName, QLabel *&desc, const char *descTable) {
        ui::DBEdit *e = edit(name, field, caption, label);
        makePickable(e);
        desc = new QLabel(gbOther);
        desc->setObjectName(QLatin1String(descName));
        // The description gets at least 120 pixels: a table whose longest text needs 90 still gets
        // 120, and one that needs 200 gets 200.
        desc->setMinimumWidth(std::max(
            120, ui::textWidthForChars(desc->fontMetrics(), ui::storedChars(QLatin1String(descTable), QStringLiteral("DESC")))));
        row(label, e, desc);
        return e;
    };

    dbeSalesman = edit("dbeSalesman", "SALESMAN", QStringLiteral("Sold By :"), lblSalesman);
    makePickable(dbeSalesman);
    row(lblSalesman, dbeSalesman);
    // This label stays local because nothing shows, hides or renames it later. Adding it to the
    // grid gives it a parent that owns it.
    QLabel *terms = nullptr;
    dbeTerms = edit("dbeTerms", "TERMS", QStringLiteral("Terms :"), terms);
    makePickable(dbeTerms);
    row(terms, dbeTerms);
    dbeJobNo = described("dbeJobNo", "JOBNO", QStringLiteral("Job # :"), lblJobNo, "lblJobDesc", lblJobDesc, "JOBS");

    dblcStatus = new ui::DBLookupCombo(&oe, QStringLiteral("STATUS"), QStringLiteral("Status :"), gbOther);
    dblcStatus->setObjectName(QStringLiteral("dblcStatus"));
    // Sized by a few letters, not by the longest status, so the descriptions keep their room.
    dblcStatus->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    dblcStatus->setMinimumContentsLength(12);
    statuses_ = std::make_unique<db::Query>(oe.connectionPtr(),
                                            QStringLiteral("SELECT STATUSCODE, FULLDESC FROM OESTATUS ORDER BY STATUSCODE"));
    // The query is a member because the combo is given a plain pointer to it as its list source; a
    // local query would be gone when this method returns.
    statuses_->open();
    dblcStatus->setListSource(statuses_.get(), QStringLiteral("STATUSCODE"), QStringLiteral("FULLDESC"));
    lblStatus = labelFor(dblcStatus, QStringLiteral("Status :"));
    row(lblStatus, dblcStatus);

    dbeEntity = described("dbeEntity", "ENTITY", QStringLiteral("Entity :"), lblEntity, "lblEntityDesc", lblEntityDesc,
                          "Entity");

    // The area is chosen through its dialog only.
    edArea = new QLineEdit(gbOther);
    edArea->setObjectName(QStringLiteral("edArea"));
    edArea->setReadOnly(true);
    makePickable(edArea);
    lblArea = labelFor(edArea, QStringLiteral("Area :"));
    row(lblArea, edArea);

    dbeCostCenter = described("dbeCostCenter", "CostCenter", QStringLiteral("Cost Centre :"), lblCostCenter,
                              "lblCostCenterDesc", lblCostCenterDesc, "CstCtr");

    ckbFinance = new QCheckBox(QStringLiteral("Finance"), gbOther);
    ckbFinance->setObjectName(QStringLiteral("ckbFinance"));
    // The box has no field of its own: showDescriptions ticks it from FINANCE, and a click by the
    // user goes to financeClicked.
    connect(ckbFinance, &QCheckBox::clicked, this, &TNewInvHeaderPage::financeClicked);
    edFinanceDsp = new QLineEdit(gbOther);
    edFinanceDsp->setObjectName(QStringLiteral("edFinanceDsp"));
    edFinanceDsp->setAccessibleName(QStringLiteral("Finance"));
    edFinanceDsp->setReadOnly(true);
    makePickable(edFinanceDsp);
    grid->addWidget(ckbFinance, grid->rowCount(), 0);
    // Adding the checkbox has already made the grid one row longer, so the same row is now
    // rowCount() - 1. If the count was 9, the box went to row 9, the count became 10, and the edit
    // goes to row 9 as well.
    grid->addWidget(edFinanceDsp, grid->rowCount() - 1, 1, 1, 2);

    dbcCostPlus = new ui::DBCheckBox(&oe, QStringLiteral("UseCostPlus"), QStringLiteral("Cost Plus"), gbOther);
    dbcCostPlus->setObjectName(QStringLiteral("dbcCostPlus"));
    cbCostPlusType = new QComboBox(gbOther);
    cbCostPlusType->setObjectName(QStringLiteral("cbCostPlusType"));
    cbCostPlusType->setAccessibleName(QStringLiteral("Cost Plus Kind"));
    // The order of these entries is part of the stored data: 0 means "Markup %" and 1 means
    // "Margin %". Reordering them would change the meaning of existing documents.
    cbCostPlusType->addItems({QStringLiteral("Markup %"), QStringLiteral("Margin %")});
    // The kind is stored as its index.
    auto *kind = new ui::FieldLink(cbCostPlusType);
    kind->bind(&oe, QStringLiteral("CostPlusType"));
    connect(kind, &ui::FieldLink::refresh, cbCostPlusType, [this, kind] {
        const QSignalBlocker quiet(cbCostPlusType);
        const db::Field *f = kind->field();
        // A null field gives index -1, which shows no kind at all and does not pass off the first
        // entry as a stored choice.
        cbCostPlusType->setCurrentIndex(f && !f->isNull() ? f->asInteger() : -1);
    });
    // Writes on activated, so the index set by the refresh above is not written back to the
    // header.
    connect(cbCostPlusType, &QComboBox::activated, kind,
            [kind](int index) { kind->write([index](db::Field &f) { f.setAsInteger(index); }); });
    grid->addWidget(dbcCostPlus, grid->rowCount(), 0);
    grid->addWidget(cbCostPlusType, grid->rowCount() - 1, 1, 1, 2);
    dbeCostPlusPer = edit("dbeCostPlusPer", "CostPlusPer", QStringLiteral("Percent :"), lblCostPlusPer);
    row(lblCostPlusPer, dbeCostPlusPer);
}

// The page follows the header's row and state, and the fields whose change
// alters what it shows or enables.
void TNewInvHeaderPage::watchHeader()
{
    db::Table &oe = frame_.DataModule().tblOE_;
    // Scrolling, state and general data changes refresh the whole page. Single field changes are
    // filtered below, so typing in an ordinary field does not run the description queries each
    // time.
    connect(&oe, &db::DataSet::scrolled, this, &TNewInvHeaderPage::followHeader);
    connect(&oe, &db::DataSet::stateChanged, this, &TNewInvHeaderPage::followHeader);
    connect(&oe, &db::DataSet::dataChanged, this, &TNewInvHeaderPage::followHeader);
    connect(&oe, &db::DataSet::fieldChanged, this, [this, &oe](int index) {
        // A field belongs here when its change alters a looked-up text, a box or the visible or
        // enabled state. A new rule in ApplyDocumentState that reads another header field needs
        // that field in this list.
        static const QStringList watched{QStringLiteral("ID"),          QStringLiteral("JOBNO"),      QStringLiteral("ENTITY"),
                                         QStringLiteral("AREA"),        QStringLiteral("FINANCE"),    QStringLiteral("CostCenter"),
                                         QStringLiteral("STOCKTRANS"),  QStringLiteral("INTERNAL"),   QStringLiteral("UseCostPlus"),
                                         QStringLiteral("POSTED"),      QStringLiteral("COMPLETE")};
        const auto &fields = oe.fields();
        // The bounds test drops an index that names no single field. Names are compared without
        // case because the list mixes upper case and mixed case.
        if (index >= 0 && index < int(fields.size()) && watched.contains(fields[index]->name(), Qt::CaseInsensitive))
            followHeader();
    });
}

void TNewInvHeaderPage::followHeader()
{
    // Refreshing can raise header signals that lead back here; the flag turns such a nested call
    // into a no-op.
    if (following_)
        return;
    following_ = true;
    // This must come first: ApplyDocumentState shows the finance edit according to ckbFinance,
    // which is set from the row here.
    showDescriptions();
    ApplyDocumentState();
    following_ = false;
}

void TNewInvHeaderPage::showDescriptions()
{
    TdmNewInv &dm = frame_.DataModule();
    db::Table &oe = dm.tblOE_;
    const db::ConnectionPtr con = oe.connectionPtr();
    // A null or blank key gives an empty text without a query. The key is bound as parameter K, so
    // its content never becomes part of the SQL.
    const auto lookup = [&](const char *sql, const QVariant &key) {
        return key.isNull() || key.toString().trimmed().isEmpty() ? QString()
                                                                   : con->scalar(QLatin1String(sql), {{QStringLiteral("K"), key}}).toString().trimmed();
    };
    const bool open = oe.isActive() && !oe.isEmpty();
    // With no row open this gives an invalid QVariant, which counts as null, so the lookups below
    // return empty texts.
    const auto value = [&](const char *field) { return open ? oe.fieldByName(QLatin1String(field)).value() : QVariant(); };
    lblJobDesc->setText(lookup("SELECT [DESC] FROM JOBS WHERE JOBNO = :K", value("JOBNO")));
    lblEntityDesc->setText(lookup("SELECT [DESC] FROM Entity WHERE ENTITY = :K", value("ENTITY")));
    edArea->setText(lookup("SELECT [DESC] FROM OEArea WHERE CODE = :K", value("AREA")));
    // The cost centre's description is read from the header's own DSP_CostCenter field, not
    // through a lookup like the others.
    lblCostCenterDesc->setText(open ? headerText(oe, "DSP_CostCenter").trimmed() : QString());
    const QVariant finance = value("FINANCE");
    edFinanceDsp->setText(lookup("SELECT NAME FROM FinanceRates WHERE [KEY] = :K", finance));
    const QSignalBlocker quiet(ckbFinance);
    // Zero counts as no finance, just as null does: a FINANCE of 3 ticks the box, 0 or null clears
    // it.
    ckbFinance->setChecked(!finance.isNull() && finance.toDouble() != 0);
    // The box is set silently from COMPLETE, so anything listening for its toggling does not take
    // a refresh for a user's change.
    const QSignalBlocker quietComplete(dbcComplete);
    dbcComplete->setChecked(headerFlag(oe, "COMPLETE"));
}

void TNewInvHeaderPage::ApplyDocumentState()
{
    TdmNewInv &dm = frame_.DataModule();
    db::Table &oe = dm.tblOE_;
    TdmSys *sys = dmSys();
    const TDocType kind = frame_.FrameDocType();
    const bool quote = isQuoteKind(kind);
    const bool member = kind == dtGroupQuote;
    const bool canEdit = editable();
    const bool postedKind = kind == dtInvoice || kind == dtOrder || kind == dtCreditNote;
    // POSTED matters for invoices, orders and credit notes; for other kinds the flag is ignored
    // and the date stays a required date.
    const bool posted = postedKind && headerFlag(oe, "POSTED");
    // The access level is a character, compared by its code: '7' passes the test for '6' below,
    // while '5' does not.
    const QChar level = frame_.FrameAccessLevel();

    // What the kind of document shows.
    lblStatus->setVisible(quote);
    dblcStatus->setVisible(quote);
    dbcComplete->setVisible(!quote);
    lblLayDate->setVisible(!quote);
    dbdLayDate->setVisible(!quote);
    dbcInternal->setVisible(kind == dtInvoice);
    dbcStockTrans->setVisible(kind == dtInvoice);
    lblArea->setVisible(member);
    edArea->setVisible(member);
    // The same REQDDATE control serves two meanings. Once the document is posted it is captioned
    // as the posted date and can no longer be edited.
    lblReqdDate->setText(posted ? QStringLiteral(" Posted :") : QStringLiteral(" Req'rd :"));
    dbdReqdDate->setReadOnly(posted);
    const bool multiAcct = sys && sys->MultiAcct();
    for (QWidget *w : std::initializer_list<QWidget *>{lblEntity, dbeEntity, lblEntityDesc})
        w->setVisible(multiAcct);
    for (QWidget *w : std::initializer_list<QWidget *>{lblCostCenter, dbeCostCenter, lblCostCenterDesc})
        w->setVisible(costCentres_);
    dbcOnAccount->setVisible(frame_.HasRight(77));
    dbcCostPlus->setVisible(level >= QLatin1Char('6'));
    // isVisibleTo asks whether the box would show within this page. Plain isVisible would be false
    // while the page itself is hidden, as in the constructor, and would wrongly hide the cost-plus
    // controls.
    const bool costPlus = dbcCostPlus->isVisibleTo(this) && headerFlag(oe, "UseCostPlus");
    for (QWidget *w : std::initializer_list<QWidget *>{cbCostPlusType, lblCostPlusPer, dbeCostPlusPer})
        w->setVisible(costPlus);
    edFinanceDsp->setVisible(ckbFinance->isChecked());

    // What the state of the document allows. A member quote takes these
    // from its group.
    QList<QWidget *> fromGroup{dbeEntity, dbeCostCenter, dbeSalesman, cbShipToDesc, dbeTerms, dbeJobNo, dbcTaxIncl, dbdDate,
                               dbdReqdDate, dbdLayDate, dbcOnAccount, dbcPrinted, dbcStockTrans, dbcCostPlus, dbeCostPlusPer,
                               dblcStatus};
    for (ui::DBEdit *e : dbeShipTo)
        fromGroup << e;
    // Every enabling decision goes through this helper, so an extra condition can narrow access
    // but cannot unlock a read-only document or a value taken from the group.
    const auto enable = [&](QWidget *w, bool also = true) {
        w->setEnabled(canEdit && also && !(member && fromGroup.contains(w)));
    };
    // This sets the general state; the calls below replace it for controls with a further
    // condition. Moving the loop after them would undo those conditions.
    for (QWidget *w : fromGroup)
        enable(w);
    enable(dbcPrinted, level == QLatin1Char('9'));
    enable(dbdDate, frame_.CanChangeDate());
    // A new document may be given any salesperson; on an existing one the frame decides whether
    // the name may change.
    enable(dbeSalesman, oe.state() == db::DataSetState::Insert || frame_.CanChangeSalesman());
    // Stock transfer and costing only exclude each other: ticking one disables the other until it
    // is cleared. Both fields are in the watched list for this reason.
    enable(dbcStockTrans, !headerFlag(oe, "INTERNAL"));
    enable(dbcInternal, !headerFlag(oe, "STOCKTRANS"));
    for (QWidget *w : std::initializer_list<QWidget *>{dbcComplete, dbcPosted, cbCostPlusType, edArea, ckbFinance, edFinanceDsp})
        enable(w);
}

bool TNewInvHeaderPage::editable() const
{
    const db::Table &oe = frame_.DataModule().tblOE_;
    // An active, writable header with a row is required, as well as a frame that does not hold the
    // document read-only. Entering the page, picking and completing all rely on this test.
    return !frame_.DocumentReadOnly() && oe.isActive() && !oe.isReadOnly() && !oe.isEmpty();
}

void TNewInvHeaderPage::fitToStoredWidth(QLineEdit *edit, const QString &field)
{
    // Wide enough for the stored width in the form's font (a number for a
    // handful of digits).
    constexpr int kNumberChars = 18;
    int chars = kNumberChars;
    // A string field stored with 40 characters gets room for 40. A field that is unknown, not a
    // string or without a size keeps the default of 18.
    if (const db::TableDef *def = db::SchemaRegistry::instance().find(QStringLiteral("OE")))
        if (const db::FieldDef *f = def->field(field); f && f->type == db::FieldType::String && f->size > 0)
            chars = f->size;
    ui::fitToChars(edit, chars);
}

void TNewInvHeaderPage::DocumentOpened()
{
    followHeader();
}

void TNewInvHeaderPage::PageEntered()
{
    TdmNewInv &dm = frame_.DataModule();
    // A header already in edit or insert state is left alone, so coming back to the tab does not
    // start a second edit over pending changes.
    if (editable() && !editingState(dm.tblOE_))
        dm.EditHeader();
    // Called even when no edit was started, so a read-only document also shows current values.
    followHeader();
}

void TNewInvHeaderPage::PageLeaving()
{
    PostPending();
}

void TNewInvHeaderPage::PostPending()
{
    TdmNewInv &dm = frame_.DataModule();
    // The notes first: storing the header starts its notes afresh.
    if (dm.tblOENote_.isActive() && editingState(dm.tblOENote_))
        dm.tblOENote_.post();
    if (editingState(dm.tblOE_))
        dm.SaveHeader();
}

// ---- ship-to choice ----------------------------------------------------------------

int TNewInvHeaderPage::ShipToChoiceIndex() const
{
    // Index 0 is the blank entry, 1 is same as bill to, and saved addresses start at 2 in the
    // order read by RefillCustomerAddresses.
    return cbShipToDesc->currentIndex();
}

QString TNewInvHeaderPage::ShipToChoiceText() const
{
    return cbShipToDesc->currentText();
}

void TNewInvHeaderPage::RefillCustomerAddresses(bool sameAsBillTo)
{
    TdmNewInv &dm = frame_.DataModule();
    QString id = headerText(dm.tblOE_, "ID");
    // A header without a customer yet falls back to the customer chosen in the data module. If
    // that is blank too, the bill-to text is cleared.
    if (id.trimmed().isEmpty())
        id = dm.CustomerChoice();
    QString billTo = id.trimmed().isEmpty() ? QString() : dm.CustomerBillTo(id);
    lblBillTo->setText(billTo.replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    // Clearing and adding entries moves the current index several times; the blocker hides these
    // steps until the final index is set.
    const QSignalBlocker quiet(cbShipToDesc);
    cbShipToDesc->clear();
    cbShipToDesc->addItems({QString(), kSameAsBillTo});
    // The column name is inserted with %1 because SQL parameters stand for values, not for names;
    // the customer ID is bound. Ordering by record number keeps the entries in a repeatable order.
    db::Query rows(dm.tblOE_.connectionPtr(),
                   QStringLiteral("SELECT [DESC] FROM SHIPTO WHERE ID = :ID ORDER BY %1").arg(QLatin1String(db::RecNoColumn)));
    rows.setParam(QStringLiteral("ID"), id);
    rows.open();
    for (rows.first(); !rows.eof(); rows.next())
        cbShipToDesc->addItem(withoutLeadingBlanks(rows.fieldByName(QStringLiteral("DESC")).asString()));
    // Index 1 relies on the two fixed entries being added first; saved addresses must therefore
    // always be appended after them.
    cbShipToDesc->setCurrentIndex(sameAsBillTo ? 1 : 0);
}

void TNewInvHeaderPage::shipToChosen()
{
    ui::runGuarded([this] {
        // The header must be in edit state before the choice is applied, since the address lines
        // are fields of that row.
        editHeader();
        frame_.DataModule().ApplyShipToChoice();
    });
}

// ---- rules of the boxes ---------------------------------------------------------------

void TNewInvHeaderPage::onAccountClicked(bool ticked)
{
    if (ticked)
        return;
    // The box showed the header's ONACCOUNT: taking a document off account is asked.
    const QString text = ZarnFormat(LoadZarnResString(5259), {GetDocName(frame_.FrameDocType())});
    if (ui::showMessage(ui::MessageKind::Warning, 5259, text, ui::Button::Ok | ui::Button::Cancel) == ui::Button::Ok)
        return;
    // On anything but Ok, both the field and the box go back to true; restoring the box alone
    // would leave the header off account.
    dbcOnAccount->link().write([](db::Field &f) { f.setAsBoolean(true); });
    const QSignalBlocker quiet(dbcOnAccount);
    dbcOnAccount->setChecked(true);
}

void TNewInvHeaderPage::stockTransferClicked(bool ticked)
{
    // A stock transfer is put on account too. Clearing the tick leaves ONACCOUNT as it is, and
    // nothing is written unless the field link is editing.
    if (ticked && dbcStockTrans->link().isEditing())
        frame_.DataModule().tblOE_[QStringLiteral("ONACCOUNT")].setAsBoolean(true);
    ApplyDocumentState();
}

void TNewInvHeaderPage::financeClicked(bool ticked)
{
    db::Table &oe = frame_.DataModule().tblOE_;
    // Clearing the tick removes the stored rate. Setting it stores nothing yet: it reveals the
    // edit from which a rate is picked.
    if (!ticked && editingState(oe))
        oe[QStringLiteral("FINANCE")].clear();
    edFinanceDsp->setVisible(ticked);
}

void TNewInvHeaderPage::completePressed()
{
    if (!editable())
        return;
    ui::runGuarded([this] {
        editHeader();
        db::Field &layDate = frame_.DataModule().tblOE_[QStringLiteral("LAYDATE")];
        // A date entered earlier is kept; the current time is filled in when the field is null.
        if (layDate.isNull())
            layDate.setAsDateTime(QDateTime::currentDateTime());
    });
}

void TNewInvHeaderPage::completeClicked(bool ticked)
{
    // The box has already toggled when this runs, so ticked is the wanted state: true completes
    // the document, false asks for the reverse.
    const bool done = ui::runGuarded([&] { frame_.DataModule().CompleteDocument(ticked); });
    if (!done) {
        // Refused: the box shows what the header holds, without a second click.
        const QSignalBlocker quiet(dbcComplete);
        dbcComplete->setChecked(!ticked);
    }
}

bool TNewInvHeaderPage::eventFilter(QObject *watched, QEvent *event)
{
    auto *w = qobject_cast<QWidget *>(watched);
    // The press is not swallowed: the event goes on below, so the box still toggles and raises its
    // click.
    if (w == dbcComplete && event->type() == QEvent::MouseButtonPress && dbcComplete->isEnabled())
        completePressed();
    if (w && pickable_.contains(w)) {
        // The control is remembered after focus moves on, so a Pick started from elsewhere still
        // knows its target.
        if (event->type() == QEvent::FocusIn)
            pickField_ = w;
        if (event->type() == QEvent::MouseButtonDblClick && editable() && w->isEnabled()) {
            pickField_ = w;
            ui::runGuarded([this, w] { pickFor(w); });
            // The double click ends here, so the edit does not also react to it, for example by
            // selecting a word.
            return true;
        }
    }
    return TNewInvPage::eventFilter(watched, event);
}

// ---- picks ----------------------------------------------------------------------------

void TNewInvHeaderPage::makePickable(QWidget *w)
{
    pickable_ << w;
    w->installEventFilter(this);
}

bool TNewInvHeaderPage::CanPick() const
{
    // Enabling and visibility are checked at the time of the pick, because the remembered control
    // may since have been locked or hidden by a change of document.
    return editable() && pickField_ && pickField_->isEnabled() && pickField_->isVisibleTo(this);
}

void TNewInvHeaderPage::Pick()
{
    if (CanPick())
        pickFor(pickField_);
}

void TNewInvHeaderPage::editHeader()
{
    TdmNewInv &dm = frame_.DataModule();
    if (!editingState(dm.tblOE_))
        dm.EditHeader();
}

void TNewInvHeaderPage::pickFor(QWidget *w)
{
    TdmNewInv &dm = frame_.DataModule();
    db::Table &oe = dm.tblOE_;
    const db::ConnectionPtr con = oe.connectionPtr();
    // Puts the header into edit state before setting the value. It is called after a pick is
    // confirmed, so a cancelled dialog does not start an edit.
    const auto store = [&](const char *field, const QVariant &value) {
        editHeader();
        oe[QLatin1String(field)].setValue(value);
    };
    // The dialogs take the current value by reference and return whether something was picked, so
    // the variable is stored on true and dropped otherwise.
    if (w == dbeSalesman) {
        QString name = headerText(oe, "SALESMAN");
        if (picklists::CallPickSalesPerson(con, name, frame_.FrameUserEntity()))
            store("SALESMAN", name);
    } else if (auto *date = qobject_cast<ui::DBDateEdit *>(w)) {
        // All date controls share this branch: the link knows its own field, so no field name is
        // needed. A missing field opens the prompt with an invalid date.
        const db::Field *f = date->link().field();
        const std::optional<QDate> picked = ui::prompter().pickDate(date->accessibleName(), f ? f->asDate() : QDate());
        if (picked)
            date->link().write([&](db::Field &field) { field.setAsDate(*picked); });
    } else if (w == dbeTerms) {
        QString terms = headerText(oe, "TERMS");
        if (picklists::CallPickTerms(con, terms))
            store("TERMS", terms);
    } else if (w == dbeJobNo) {
        pickJob();
    } else if (w == dbeCostCenter) {
        QString centre = headerText(oe, "CostCenter");
        if (picklists::CallPickCostCenter(con, centre))
            store("CostCenter", centre);
    } else if (w == dbeEntity) {
        QString entity = headerText(oe, "ENTITY");
        if (picklists::CallPickEntity(con, entity))
            store("ENTITY", entity);
    } else if (w == edFinanceDsp) {
        // A null rate is passed to the dialog as key 0, in line with the finance box, which treats
        // 0 as none.
        int key = oe[QStringLiteral("FINANCE")].isNull() ? 0 : oe[QStringLiteral("FINANCE")].asInteger();
        if (picklists::CallPickFinanceRate(con, key))
            store("FINANCE", key);
    } else if (w == edArea) {
        const int area = ExecuteEditAreas(oe[QStringLiteral("AREA")].asInteger());
        // The value -1 means that no area was chosen, so the header keeps its present one.
        if (area != -1)
            store("AREA", area);
    }
    // A new description for the same job changes the jobs table and no header field, so no watched
    // signal would update the label; this call does.
    followHeader();
}

// New job, an existing one, or (with a job) a new description for it.
void TNewInvHeaderPage::pickJob()
{
    TdmNewInv &dm = frame_.DataModule();
    db::Table &oe = dm.tblOE_;
    const QString jobNo = headerText(oe, "JOBNO");
    // The buttons carry job actions, not yes and no: Yes creates a job, No picks an existing one,
    // and Ok, offered when the header has a job, changes its description.
    QMap<ui::Button, QString> captions{{ui::Button::Yes, LoadZarnResString(2048)}, {ui::Button::No, QStringLiteral("Existing")}};
    ui::Button answer;
    if (jobNo.trimmed().isEmpty()) {
        answer = ui::prompter().message(ui::MessageKind::Confirm, 5381, LoadZarnResString(5381),
                                        ui::Button::Yes | ui::Button::No | ui::Button::Cancel, captions);
    } else {
        captions.insert(ui::Button::Ok, LoadZarnResString(2026));
        answer = ui::prompter().message(ui::MessageKind::Confirm, 5382, LoadZarnResString(5382),
                                        ui::Button::Yes | ui::Button::No | ui::Button::Ok | ui::Button::Cancel, captions);
    }
    switch (answer) {
    case ui::Button::Ok: {
        db::Table &jobs = dm.tblJobs_;
        // findKey also moves the jobs table to this job; the reads and the edit below work on that
        // row.
        if (!jobs.findKey({jobNo}))
            return;
        const int width = jobs[QStringLiteral("DESC")].size();
        const std::optional<QString> desc = ui::prompter().inputText(-1, QStringLiteral("New Job Description"),
                                                                    QStringLiteral("Job Description"),
                                                                    jobs[QStringLiteral("DESC")].asString().trimmed());
        if (!desc || desc->trimmed().isEmpty())
            return;
        jobs.edit();
        // Cut to the field's size: with a size of 30, a text of 35 characters keeps its first 30.
        jobs[QStringLiteral("DESC")].setAsString(desc->left(width));
        jobs.post();
        return;
    }
    case ui::Button::Yes: {
        const bool business = oe.connectionPtr()
                                  ->scalar(QStringLiteral("SELECT BUSRES FROM CUST WHERE ID = :ID"),
                                           {{QStringLiteral("ID"), headerText(oe, "ID")}})
                                  .toBool();
        const QString first = business ? headerText(oe, "SHIPTO1").trimmed()
                                       : oe.connectionPtr()
                                             ->scalar(QStringLiteral("SELECT COMPANY FROM CUST WHERE ID = :ID"),
                                                      {{QStringLiteral("ID"), headerText(oe, "ID")}})
                                             .toString()
                                             .trimmed();
        const QString second = headerText(oe, "SHIPTO2").trimmed();
        // "Smith" and "12 Hill Road" give "Smith - 12 Hill Road". If both parts are empty the
        // proposal is empty, not a bare dash.
        const QString proposed = first.isEmpty() && second.isEmpty() ? QString() : first + QStringLiteral(" - ") + second;
        QString newJob;
        CreateNewJob(proposed, newJob);
        // A blank result means no job was made, so the header is neither put into edit nor
        // changed.
        if (!newJob.trimmed().isEmpty()) {
            editHeader();
            dm.SetJobNoText(newJob);
        }
        return;
    }
    case ui::Button::No: {
        QString picked = jobNo;
        if (picklists::CallPickOEJob(oe.connectionPtr(), picked)) {
            editHeader();
            // The number goes through the data module, as for a new job, and not straight into the
            // field as the other picks do.
            dm.SetJobNoText(picked);
        }
        return;
    }
    default: return;
    }
}

} // namespace zarn::orders

/*
 * Lets the user split an order line's quantity into cuts by location and change the line's
 * purchase-order vendor, description, cost and note. The controls work straight on the datasets of
 * the frame's data module, so the page itself keeps little beyond writable_ and movingColumn_.
 * PageEntered has to run before the page is used: it resets the option boxes and decides whether
 * the cuts may change. Moving between grid columns puts a cut into edit, and Enter posts it and
 * steps on. The option editors commit when they lose focus, through eventFilter. PageLeaving posts
 * what is pending and refuses to go on while the cuts do not add up to the line.
 */
#include "zarn/orders/NewInvCutsPage.h"

#include "zarn/base/Calc.h"

#include "zarn/base/StrUtil.h"
#include "zarn/base/TblSys.h"
#include "zarn/common/DocTypes.h"
#include "zarn/common/Messages.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/Errors.h"
#include "zarn/db/NumberText.h"
#include "zarn/db/Query.h"
#include "zarn/orders/EditorDialogs.h"
#include "zarn/orders/NewInv.h"
#include "zarn/picklists/CustomerVendorPicks.h"
#include "zarn/picklists/LocationPresetKitPicks.h"
#include "zarn/ui/DataControls.h"
#include "zarn/ui/Prompt.h"

#include <QApplication>
#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QAction>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QScopedValueRollback>
#include <QVBoxLayout>

namespace zarn::orders {

namespace {

// Grid positions, which have to stay in the order of the field list given to setColumns in the
// constructor; the delegate, the Enter key and picking all go by these numbers.
enum CutColumn { ColQuantity = 0, ColLocation = 1, ColTrack = 2 };

// The track mark of a cut with a track layout, at the cell's top left; no
// text in that column.
class TrackDelegate : public QStyledItemDelegate {
public:
    explicit TrackDelegate(ui::DBGrid *grid) : QStyledItemDelegate(grid), grid_(grid) {}
    void paint(QPainter *p, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        // Works on a copy with text and check box removed, so the style still draws the background
        // and selection but not the field's value.
        QStyleOptionViewItem plain = option;
        initStyleOption(&plain, index);
        plain.text.clear();
        plain.features &= ~QStyleOptionViewItem::HasCheckIndicator;
        const QWidget *w = option.widget;
        (w ? w->style() : QApplication::style())->drawControl(QStyle::CE_ItemViewItem, &plain, p, w);
        // The flag is read from the grid's model, as the text was cleared from the copy only.
        if (!grid_->dataSetModel()->valueAt(index.row(), index.column()).toBool())
            return;
        p->save();
        p->setRenderHint(QPainter::Antialiasing);
        const QRectF r(option.rect.left() + 1.5, option.rect.top() + 1.5, 14, 10);
        p->setPen(QPen(QColor(90, 60, 30), 1.5));
        p->drawLine(r.topLeft(), r.topRight());
        p->drawLine(r.bottomLeft(), r.bottomRight());
        // Four ties at 1, 5, 9 and 13 pixels from the left, which fit the 14 pixel width of the
        // mark.
        for (int i = 0; i < 4; ++i)
            p->drawLine(QPointF(r.left() + 1 + i * 4, r.top()), QPointF(r.left() + 1 + i * 4, r.bottom()));
        p->restore();
    }

private:
    ui::DBGrid *grid_;
};

// Insert counts as editing too, so a cut not yet posted for the first time is handled like a
// changed one.
bool isEditing(const db::DataSet &ds)
{
    return ds.state() == db::DataSetState::Edit || ds.state() == db::DataSetState::Insert;
}

// The current cut into edit; with no cuts a new one.
void editCut(db::DataSet &cuts)
{
    // An edit already under way is kept, with the values typed so far.
    if (isEditing(cuts))
        return;
    if (cuts.isEmpty())
        cuts.append();
    else
        cuts.edit();
}

} // namespace

// Builds and binds the controls only; the texts, visibility and edit rights that depend on the
// line are set in PageEntered.
TNewInvCutsPage::TNewInvCutsPage(INewInvFrame &frame, QWidget *parent) : TNewInvPage(frame, parent)
{
    setObjectName(QStringLiteral("tsCuts"));
    TdmNewInv &dm = frame_.DataModule();

    dbgItemCuts = new ui::DBGrid(QStringLiteral("Cuts"), this);
    dbgItemCuts->setObjectName(QStringLiteral("dbgItemCuts"));
    dbgItemCuts->bind(&dm.qryItemCuts_);
    dbgItemCuts->dataSetModel()->setColumns({QStringLiteral("Quantity"), QStringLiteral("LocnDesc"), QStringLiteral("HasTrack")});
    dbgItemCuts->horizontalHeader()->setSectionResizeMode(ColLocation, QHeaderView::Stretch);
    dbgItemCuts->setItemDelegateForColumn(ColTrack, new TrackDelegate(dbgItemCuts));
    // Enter and F5 are taken in eventFilter before the grid can handle them.
    dbgItemCuts->installEventFilter(this);
    connect(dbgItemCuts, &QAbstractItemView::doubleClicked, this, [this] { doubleClick(); });
    // The track column's double-click from the keyboard, and for scripts.
    auto *trackLayout = new QAction(QStringLiteral("Track Layout"), dbgItemCuts);
    trackLayout->setObjectName(QStringLiteral("actTrackLayout"));
    trackLayout->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_L));
    // The shortcut works only while the grid itself has the focus, not from the other editors of
    // the page.
    trackLayout->setShortcutContext(Qt::WidgetShortcut);
    dbgItemCuts->addAction(trackLayout);
    // The column is set first because doubleClick decides by the current column what to do.
    connect(trackLayout, &QAction::triggered, this, [this] {
        SetCurrentColumn(ColTrack);
        doubleClick();
    });
    // Fires for a change of column, not for a move up or down within one. An invalid previous
    // index means there was no current cell, so no column has been left.
    connect(dbgItemCuts->selectionModel(), &QItemSelectionModel::currentColumnChanged, this,
            [this](const QModelIndex &, const QModelIndex &previous) {
                if (previous.isValid())
                    leaveColumn();
            });

    lblTotCutQuantity = new QLabel(this);
    lblTotCutQuantity->setObjectName(QStringLiteral("lblTotCutQuantity"));
    lblLineQty = new QLabel(this);
    auto *totals = new QHBoxLayout;
    totals->addWidget(new QLabel(QStringLiteral("Total Cut :"), this));
    totals->addWidget(lblTotCutQuantity);
    totals->addWidget(new QLabel(QStringLiteral("of"), this));
    totals->addWidget(lblLineQty);
    totals->addStretch();

    gbPODetails = new QGroupBox(QStringLiteral("PO Details"), this);
    auto *details = new QFormLayout(gbPODetails);
    dbePONumber = new ui::DBEdit(&dm.qryOEDet_, QStringLiteral("PONumber"), QStringLiteral("PO Number :"), this);
    dbePONumber->setReadOnly(true);
    dbePODate = new ui::DBEdit(&dm.qryOEDet_, QStringLiteral("PODate"), QStringLiteral("Required :"), this);
    lblVendor = new QLabel(this);
    lblCost = new QLabel(this);
    lblUOM = new QLabel(this);
    ui::addLabeled(details, QStringLiteral("PO Number :"), dbePONumber);
    ui::addLabeled(details, QStringLiteral("Vendor :"), lblVendor);
    lblCost->setObjectName(QStringLiteral("lblCost"));
    lblCostCaption = ui::addLabeled(details, QStringLiteral("Cost :"), lblCost);
    ui::addLabeled(details, QStringLiteral("Unit :"), lblUOM);
    ui::addLabeled(details, QStringLiteral("Required :"), dbePODate);

    gbPONotes = new QGroupBox(QStringLiteral("P.O. Notes"), this);
    dbmPODesc = new ui::DBMemo(&dm.tblOEDTNote_, QStringLiteral("PODesc"), QStringLiteral("P.O. Notes"), this);
    dbmPODesc->setObjectName(QStringLiteral("dbmPODesc"));
    dbmPODesc->installEventFilter(this);
    (new QVBoxLayout(gbPONotes))->addWidget(dbmPODesc);

    gbPOOptions = new QGroupBox(QStringLiteral("P.O. Options"), this);
    auto *options = new QGridLayout(gbPOOptions);
    cbVendor = new QCheckBox(QStringLiteral("Change Vendor"), this);
    cbDesc = new QCheckBox(QStringLiteral("Change Description"), this);
    cbCost = new QCheckBox(QStringLiteral("Change Cost"), this);
    cbCost->setObjectName(QStringLiteral("cbCost"));
    edPONewVen = new QLineEdit(this);
    edPONewVen->setObjectName(QStringLiteral("edPONewVen"));
    edPONewDesc = new QLineEdit(this);
    edPONewDesc->setObjectName(QStringLiteral("edPONewDesc"));
    edPONewCost = new QLineEdit(this);
    edPONewCost->setObjectName(QStringLiteral("edPONewCost"));
    lblNewVenName = new QLabel(this);
    dblcTaxableBuy = new ui::DBLookupCombo(QStringLiteral("Tax :"), this);
    dblcTaxableBuy->setListSource(&dm.tblGSTRates_, QStringLiteral("ID"), QStringLiteral("TaxDesc"));
    dblcTaxableBuy->bind(&dm.qryOEDet_, QStringLiteral("TaxableBuy"));
    options->addWidget(cbVendor, 0, 0);
    options->addWidget(edPONewVen, 0, 1);
    options->addWidget(lblNewVenName, 0, 2);
    options->addWidget(cbDesc, 1, 0);
    options->addWidget(edPONewDesc, 1, 1, 1, 2);
    options->addWidget(cbCost, 2, 0);
    options->addWidget(edPONewCost, 2, 1);
    options->addWidget(new QLabel(QStringLiteral("Tax :"), this), 3, 0);
    options->addWidget(dblcTaxableBuy, 3, 1);
    // The editors stay hidden until their check box is ticked. The filter gives them their refill
    // on focus in and their commit on focus out.
    for (QLineEdit *e : {edPONewVen, edPONewDesc, edPONewCost}) {
        e->setVisible(false);
        e->installEventFilter(this);
    }
    lblNewVenName->setVisible(false);
    // The clicked signal comes from the user and not from setChecked, so PageEntered can clear the
    // boxes without running these handlers.
    connect(cbVendor, &QCheckBox::clicked, this, [this] { cbVendorClick(); });
    connect(cbDesc, &QCheckBox::clicked, this, [this] { cbDescClick(); });
    connect(cbCost, &QCheckBox::clicked, this, [this] { cbCostClick(); });

    auto *left = new QVBoxLayout;
    left->addWidget(dbgItemCuts, 1);
    left->addLayout(totals);
    auto *right = new QVBoxLayout;
    right->addWidget(gbPODetails);
    right->addWidget(gbPOOptions);
    right->addWidget(gbPONotes, 1);
    auto *layout = new QHBoxLayout(this);
    layout->addLayout(left, 1);
    layout->addLayout(right, 1);
}

void TNewInvCutsPage::SetCutTotalText(const QString &text)
{
    lblTotCutQuantity->setText(text);
}

QString TNewInvCutsPage::CutTotalText() const
{
    return lblTotCutQuantity->text();
}

// Field names match in any letter case. An unknown name leaves the column as it is, but the grid
// still takes the focus.
void TNewInvCutsPage::FocusCutColumn(const QString &field)
{
    if (field.compare(QLatin1String("Quantity"), Qt::CaseInsensitive) == 0)
        SetCurrentColumn(ColQuantity);
    else if (field.compare(QLatin1String("LocnDesc"), Qt::CaseInsensitive) == 0)
        SetCurrentColumn(ColLocation);
    dbgItemCuts->setFocus();
}

// Without a current cell the quantity column is reported, so Enter and picking start from there.
int TNewInvCutsPage::CurrentColumn() const
{
    const QModelIndex at = dbgItemCuts->currentIndex();
    return at.isValid() ? at.column() : ColQuantity;
}

// Keeps the current row, or takes row 0 if there is none. A real change of column also runs
// leaveColumn, which can put the cut into edit, unless movingColumn_ is set.
void TNewInvCutsPage::SetCurrentColumn(int column)
{
    const QModelIndex at = dbgItemCuts->currentIndex();
    const int row = at.isValid() ? at.row() : 0;
    dbgItemCuts->setCurrentIndex(dbgItemCuts->model()->index(row, column));
}

// A credit note is left out here although lineQty treats it as shipped; its page shows no
// purchase-order groups.
bool TNewInvCutsPage::poDocument() const
{
    const TDocType kind = frame_.FrameDocType();
    return kind == dtInvoice || kind == dtOrder;
}

// The line is on a purchase order: its cuts and options stay as they are.
bool TNewInvCutsPage::lineOnOrder() const
{
    // Trimmed first, so a status of blanks counts as none. Blank, T and Q leave the line open to
    // change; any other value locks it.
    const QString status = frame_.DataModule().qryOEDet_[QStringLiteral("POStatus")].asString().trimmed();
    return !status.isEmpty() && status != QLatin1String("T") && status != QLatin1String("Q");
}

// The quantity the cuts must add up to: QtyShip for invoices, orders and credit notes, QtyOrder
// for the other kinds of document.
double TNewInvCutsPage::lineQty() const
{
    const TDocType kind = frame_.FrameDocType();
    const bool shipped = kind == dtInvoice || kind == dtOrder || kind == dtCreditNote;
    return frame_.DataModule().qryOEDet_[shipped ? QStringLiteral("QtyShip") : QStringLiteral("QtyOrder")].asFloat();
}

// The answer as worked out at the last PageEntered; a status change after that shows only when the
// page is entered again.
bool TNewInvCutsPage::CutsWritable() const
{
    return writable_;
}

void TNewInvCutsPage::PageEntered()
{
    TdmNewInv &dm = frame_.DataModule();
    const bool po = poDocument();
    gbPODetails->setVisible(po);
    gbPOOptions->setVisible(po);
    gbPONotes->setVisible(po);
    ui::runGuarded([&] { dm.ShowCutTotal(); });
    const std::pair<const char *, const char *> captions[] = {
        {"Quantity", "Quantity"}, {"LocnDesc", "Location"}, {"HasTrack", "Track"}};
    // The labels sit on the dataset's fields, so they are set only while the query is open.
    if (dm.qryItemCuts_.isActive())
        for (const auto &[field, caption] : captions)
            dm.qryItemCuts_.fieldByName(QLatin1String(field)).displayLabel = QLatin1String(caption);
    lblLineQty->setText(db::formatValue(db::FieldType::Double, lineQty(), dm.QtyDisplayFormat()));
    // Clearing the boxes does not run their click handlers, hence the editors are hidden by hand
    // just below.
    for (QCheckBox *box : {cbVendor, cbDesc, cbCost})
        box->setChecked(false);
    for (QWidget *w : std::initializer_list<QWidget *>{edPONewVen, edPONewDesc, edPONewCost, lblNewVenName})
        w->setVisible(false);
    cbCost->setVisible(frame_.FrameShows(TNewInvShow::CostViews));

    const bool locked = lineOnOrder();
    // Read later by leaveColumn, enterKey and CanPick, so it has to be set before the user can
    // reach the grid.
    writable_ = !locked && !frame_.DocumentReadOnly();
    dbgItemCuts->setEditing(writable_);
    for (QWidget *w : std::initializer_list<QWidget *>{cbVendor, cbDesc, cbCost, lblVendor, dblcTaxableBuy})
        w->setEnabled(!locked && !frame_.DocumentReadOnly());
    if (po)
        showVendorAndCost();
    dbgItemCuts->dataSetModel()->reload();
}

// The ID has to be given as it is stored, padding included; edPONewVenExit justifies a typed one
// to 6 characters before its own lookup.
QString TNewInvCutsPage::vendorCompany(const QString &vendor) const
{
    return frame_.DataModule()
        .tblOE_.connection()
        .scalar(QStringLiteral("SELECT COMPANY FROM VEND WHERE ID = :V"), {{QStringLiteral("V"), vendor}})
        .toString();
}

// The line's purchase-order vendor, else its item's.
QString TNewInvCutsPage::lineVendor() const
{
    TdmNewInv &dm = frame_.DataModule();
    const QString poVendor = dm.qryOEDet_[QStringLiteral("POVendor")].asString();
    // Trimmed for the test only. The value goes back untrimmed because vendorCompany looks it up
    // as stored; callers trim it for display.
    if (!poVendor.trimmed().isEmpty())
        return poVendor;
    return dm.tblOE_.connection()
        .scalar(QStringLiteral("SELECT VENDOR FROM ITEM WHERE ITEM = :I"),
                {{QStringLiteral("I"), dm.qryOEDet_[QStringLiteral("Item")].asString()}})
        .toString();
}

// Fills the details from the line and its item. The cost has its own view right, POCost, apart
// from the CostViews right that governs the Change Cost box.
void TNewInvCutsPage::showVendorAndCost()
{
    TdmNewInv &dm = frame_.DataModule();
    db::DataSet &line = dm.qryOEDet_;
    db::Connection &con = dm.tblOE_.connection();
    const QVariant uom = con.scalar(QStringLiteral("SELECT UOFMSALES FROM ITEM WHERE ITEM = :I"),
                                    {{QStringLiteral("I"), line[QStringLiteral("Item")].asString()}});
    lblUOM->setText(uom.toString());
    lblVendor->setText(vendorCompany(lineVendor()));
    const db::Field &poCost = line[QStringLiteral("POCost")];
    const double shipped = line[QStringLiteral("QtyShip")].asFloat();
    const bool costShown = frame_.FrameShows(TNewInvShow::POCost);
    lblCost->setVisible(costShown);
    lblCostCaption->setVisible(costShown);
    // POCost is a total for the line, so it is divided by the shipped quantity: 120.00 for 8
    // shipped gives 15.00 each. A null or zero POCost, or nothing shipped, which would divide by
    // zero, falls back to the line's own Cost.
    if (!poCost.isNull() && !poCost.asMoney().isZero() && !qFuzzyIsNull(shipped))
        // The unit cost of the purchase order, kept as money.
        lblCost->setText(QStringLiteral("$ ") + db::formatValue(db::FieldType::Money,
                                                                QVariant::fromValue(poCost.asMoney().dividedBy(shipped)),
                                                                dm.PriceDisplayFormat()));
    else
        lblCost->setText(QStringLiteral("$ ") + line[QStringLiteral("Cost")].displayText());
}

// The order matters: the open cut is posted or dropped first so that the total is taken from
// settled cuts, and the note is posted only once the total has passed.
void TNewInvCutsPage::PageLeaving()
{
    TdmNewInv &dm = frame_.DataModule();
    db::DataSet &cuts = dm.qryItemCuts_;
    if (isEditing(cuts)) {
        // Coming from another column, this move runs leaveColumn, which fills in a blank location
        // before the post.
        FocusCutColumn(QStringLiteral("LocnDesc"));
        // A new cut without a quantity is dropped. An existing cut set to zero is still posted.
        if (cuts.state() == db::DataSetState::Insert && qFuzzyIsNull(cuts[QStringLiteral("Quantity")].asFloat()))
            cuts.cancel();
        else
            cuts.post();
    }
    const double total = dm.CutTotal();
    const double qty = lineQty();
    // No cuts at all is allowed, so a zero total passes. Otherwise a line of 10 accepts cuts of 4
    // and 6 but refuses 4 and 5. The 1 is added on both sides because qFuzzyCompare is relative
    // and does not work against zero.
    if (!qFuzzyIsNull(total) && !qFuzzyCompare(1 + total, 1 + qty)) {
        ui::showMessage(ui::MessageKind::Error, 6415, LoadZarnResString(6415));
        // The exception stops the caller from leaving the page; the note is then not posted and
        // stays in edit.
        throw db::SilentAbort();
    }
    postPONote();
}

// Posts the cut and the note as they stand, without the total check and without dropping an empty
// new cut as PageLeaving does.
void TNewInvCutsPage::PostPending()
{
    TdmNewInv &dm = frame_.DataModule();
    if (isEditing(dm.qryItemCuts_))
        dm.qryItemCuts_.post();
    postPONote();
}

// Does nothing unless the note is open and in edit, so it can be called repeatedly: on leaving the
// page, on PostPending and when the memo loses focus.
void TNewInvCutsPage::postPONote()
{
    db::DataSet &note = frame_.DataModule().tblOEDTNote_;
    if (note.isActive() && isEditing(note))
        note.post();
}

// Claims no key at form level; the page's keys are handled in eventFilter, where the watched
// control is known.
bool TNewInvCutsPage::FormKey(QKeyEvent *)
{
    return false;
}

bool TNewInvCutsPage::CanPick() const
{
    if (frame_.DocumentReadOnly())
        return false;
    // The vendor editor comes first and does not depend on the grid. Otherwise picking needs a
    // writable page and the location column.
    if (!edPONewVen->isHidden() && edPONewVen->hasFocus())
        return true;
    return writable_ && CurrentColumn() == ColLocation;
}

void TNewInvCutsPage::Pick()
{
    TdmNewInv &dm = frame_.DataModule();
    const db::ConnectionPtr con = dm.tblOE_.connectionPtr();
    if (!edPONewVen->isHidden() && edPONewVen->hasFocus()) {
        // The picker gets a copy of the typed text, and the editor changes only if a vendor was
        // chosen.
        QString vendor = edPONewVen->text();
        if (picklists::CallVendorPick(con, vendor, picklists::TVendorWhat::vwVendNoSerice))
            edPONewVen->setText(vendor.trimmed());
        return;
    }
    QString location = dm.qryItemCuts_[QStringLiteral("LocnDesc")].asString();
    if (!picklists::CallPickCutLoc(con, location))
        return;
    ui::runGuarded([&] {
        // The picked location starts an edit, or a new cut if there are none, and stays unposted
        // until Enter, the track designer or leaving the page posts it.
        db::DataSet &cuts = dm.qryItemCuts_;
        editCut(cuts);
        cuts[QStringLiteral("LocnDesc")].setAsString(location);
    });
}

bool TNewInvCutsPage::CanDelete() const
{
    TdmNewInv &dm = frame_.DataModule();
    // Asks the document and the line's status afresh instead of using writable_, so it also holds
    // if they changed since the page was entered.
    return !frame_.DocumentReadOnly() && dm.qryItemCuts_.isActive() && !dm.qryItemCuts_.isEmpty() && !lineOnOrder();
}

void TNewInvCutsPage::DeleteCurrent()
{
    // Checked again here, so a caller that did not ask CanDelete cannot remove a cut from a locked
    // line.
    if (!CanDelete())
        return;
    ui::runGuarded([&] { frame_.DataModule().qryItemCuts_.deleteRecord(); });
    dbgItemCuts->dataSetModel()->reload();
}

// Returning true for Enter keeps the key from the grid. The focus events are only listened to and
// still go on to the base class, which the editors need for their normal behaviour.
bool TNewInvCutsPage::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == dbgItemCuts && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            enterKey();
            return true;
        }
        if (key->key() == Qt::Key_F5)
            return CalcGridField(dbgItemCuts, key->key(), key->modifiers(), false);
    } else if (event->type() == QEvent::FocusIn && watched == edPONewCost) {
        // Each time the editor gains focus it starts from the line's present cost, so an amount
        // that was typed but not accepted is replaced.
        edPONewCost->setText(frame_.DataModule().qryOEDet_[QStringLiteral("Cost")].displayText());
    } else if (event->type() == QEvent::FocusIn && watched == edPONewVen) {
        edPONewVen->setText(edPONewVen->text().trimmed());
    } else if (event->type() == QEvent::FocusOut) {
        // Hiding an editor that has the focus also sends FocusOut; the isHidden tests keep that
        // from committing its text.
        if (watched == edPONewVen && !edPONewVen->isHidden())
            edPONewVenExit();
        else if (watched == edPONewDesc && !edPONewDesc->isHidden())
            edPONewDescExit();
        else if (watched == edPONewCost && !edPONewCost->isHidden())
            edPONewCostExit();
        else if (watched == dbmPODesc)
            ui::runGuarded([&] { postPONote(); });
    }
    return TNewInvPage::eventFilter(watched, event);
}

// A cut starts in the grid when a column is left; its location is never blank.
void TNewInvCutsPage::leaveColumn()
{
    // movingColumn_ is set while enterKey steps to the next cut; without this test that move would
    // put a cut into edit again right after the post.
    if (!writable_ || movingColumn_)
        return;
    TdmNewInv &dm = frame_.DataModule();
    // While the order line itself is in edit, no cut is started.
    if (isEditing(dm.qryOEDet_))
        return;
    ui::runGuarded([&] {
        db::DataSet &cuts = dm.qryItemCuts_;
        editCut(cuts);
        if (cuts[QStringLiteral("LocnDesc")].asString().trimmed().isEmpty())
            cuts[QStringLiteral("LocnDesc")].setAsString(QStringLiteral("Unassigned"));
    });
}

// Enter moves from the quantity to the location, and from the location to
// the next cut; past the last one a new cut starts while the cuts fall
// short of the line.
void TNewInvCutsPage::enterKey()
{
    const int column = CurrentColumn();
    if (column == ColQuantity) {
        // This move runs leaveColumn, so the cut is in edit, with a location filled in, by the
        // time the cursor gets there.
        SetCurrentColumn(ColLocation);
        return;
    }
    if (column != ColLocation)
        return;
    TdmNewInv &dm = frame_.DataModule();
    db::DataSet &cuts = dm.qryItemCuts_;
    // The row is noted before the post and the reload, either of which may move the grid's current
    // cell.
    const QModelIndex at = dbgItemCuts->currentIndex();
    const int row = at.isValid() ? at.row() : 0;
    ui::runGuarded([&] {
        if (isEditing(cuts))
            cuts.post();
        dbgItemCuts->dataSetModel()->reload();
        // Holds leaveColumn off until the lambda ends, and is undone on an early return or an
        // exception as well.
        const QScopedValueRollback quiet(movingColumn_, true);
        if (row + 1 < dbgItemCuts->model()->rowCount()) {
            dbgItemCuts->setCurrentIndex(dbgItemCuts->model()->index(row + 1, ColQuantity));
            return;
        }
        SetCurrentColumn(ColQuantity);
        // For a line of 10, cuts of 4 and 3 total 7 and a new cut starts; at 10 or more none does.
        // The fuzzy test keeps a rounding remainder, such as a total of 9.999999999999998, from
        // asking for one more cut.
        const double total = dm.CutTotal(), qty = lineQty();
        if (writable_ && total < qty && !qFuzzyCompare(1 + total, 1 + qty))
            cuts.append();
    });
}

void TNewInvCutsPage::doubleClick()
{
    // Picking wins wherever it is possible, so the designer opens only from the track column and
    // not while the vendor editor has the focus.
    if (CanPick()) {
        Pick();
        return;
    }
    if (CurrentColumn() != ColTrack)
        return;
    TdmNewInv &dm = frame_.DataModule();
    db::DataSet &cuts = dm.qryItemCuts_;
    ui::runGuarded([&] {
        // Posted first so that the designer is called for a stored cut, which it is told by
        // Number, Type and CutID.
        if (isEditing(cuts))
            cuts.post();
        ExecuteTrackDesigner(cuts[QStringLiteral("Number")].asString(), cuts[QStringLiteral("Type")].asString(),
                             int(cuts[QStringLiteral("CutID")].asFloat()));
        // Tracks and cuts are read again after the designer closes, so the grid draws its track
        // mark from the current HasTrack.
        dm.tblTracks_.refresh();
        cuts.refresh();
        dbgItemCuts->dataSetModel()->reload();
    });
}

// Ticking offers the vendor now in force, from the line or else from the item. Unticking only
// hides the editor; a vendor already posted stays on the line.
void TNewInvCutsPage::cbVendorClick()
{
    if (cbVendor->isChecked()) {
        edPONewVen->setText(lineVendor().trimmed());
        lblNewVenName->setText(vendorCompany(lineVendor()));
        edPONewVen->setVisible(true);
        lblNewVenName->setVisible(true);
    } else {
        edPONewVen->setVisible(false);
        lblNewVenName->setVisible(false);
        lblNewVenName->clear();
    }
}

// Both ticking and unticking put the line's own description back into the editor, so text not
// committed before is dropped.
void TNewInvCutsPage::cbDescClick()
{
    edPONewDesc->setText(frame_.DataModule().qryOEDet_[QStringLiteral("Desc")].asString());
    edPONewDesc->setVisible(cbDesc->isChecked());
}

void TNewInvCutsPage::cbCostClick()
{
    edPONewCost->setText(frame_.DataModule().qryOEDet_[QStringLiteral("Cost")].displayText());
    edPONewCost->setVisible(cbCost->isChecked());
}

// The new vendor: a known, active vendor; it becomes the line's purchase
// vendor and the vendor of each of its cuts.
void TNewInvCutsPage::edPONewVenExit()
{
    TdmNewInv &dm = frame_.DataModule();
    ui::runGuarded([&] {
        // Brings the input to the stored form: " ab12" is trimmed and raised to AB12, then
        // right-justified to 6 characters. The editor shows it without the padding, while the
        // lookup and the line use the padded value.
        const QString vendor = RightJustify(edPONewVen->text().trimmed().toUpper(), 6);
        edPONewVen->setText(vendor.trimmed());
        db::Query found(dm.tblOE_.connectionPtr(), QStringLiteral("SELECT COMPANY, InActive FROM VEND WHERE ID = :V"));
        found.setParam(QStringLiteral("V"), vendor);
        found.open();
        // An unknown or inactive vendor throws before the line or a cut is touched. A null
        // InActive counts as active.
        if (found.eof())
            throw EZarnException(6006, {29});
        if (!found[QStringLiteral("InActive")].isNull() && found[QStringLiteral("InActive")].asBoolean())
            throw EZarnException(6564);
        lblNewVenName->setText(found[QStringLiteral("COMPANY")].asString());
        db::DataSet &line = dm.qryOEDet_;
        if (cbVendor->isChecked()) {
            // A line already in edit is carried on with, so its other unposted changes are saved
            // together with the vendor.
            if (!isEditing(line))
                line.edit();
            line[QStringLiteral("POVendor")].setAsString(vendor);
            dm.PostLine();
        }
        db::DataSet &cuts = dm.qryItemCuts_;
        // Read back from the line after the post, so the cuts receive what the line holds and not
        // the typed text.
        const QString poVendor = line[QStringLiteral("POVendor")].asString();
        if (cuts.isEmpty() || poVendor == cuts[QStringLiteral("Vendor")].asString())
            return;
        const QSignalBlocker quiet(dbgItemCuts);
        for (cuts.first(); !cuts.eof(); cuts.next()) {
            cuts.edit();
            cuts[QStringLiteral("Vendor")].setAsString(poVendor);
            cuts.post();
        }
        dbgItemCuts->dataSetModel()->reload();
    });
}

void TNewInvCutsPage::edPONewDescExit()
{
    if (!cbDesc->isChecked())
        return;
    postLineChange([this](db::DataSet &line) { line[QStringLiteral("Desc")].setAsString(edPONewDesc->text()); });
}

// Common path for description and cost: puts the line into edit if needed, applies the change,
// posts through the data module and reads the line again. The change is run before this returns,
// so callers may capture their locals by reference.
void TNewInvCutsPage::postLineChange(const std::function<void(db::DataSet &)> &change)
{
    TdmNewInv &dm = frame_.DataModule();
    ui::runGuarded([&] {
        db::DataSet &line = dm.qryOEDet_;
        if (!isEditing(line))
            line.edit();
        change(line);
        dm.PostLine();
        line.refresh();
    });
}

// A new cost must be a money amount above 0; it is the line's cost and its
// sales cost.
void TNewInvCutsPage::edPONewCostExit()
{
    const std::optional<Money> amount = db::typedMoney(edPONewCost->text());
    // Text that is no amount, 0 and -5 are all refused. The missing amount is tested first, as an
    // empty optional must not be read.
    if (!amount || *amount <= Money()) {
        ui::showMessage(ui::MessageKind::Error, 6097, LoadZarnResString(6097));
        // Going back to the editor makes eventFilter refill it with the line's cost, so the user
        // starts again from a valid amount.
        edPONewCost->setFocus();
        return;
    }
    if (!cbCost->isChecked())
        return;
    postLineChange([&](db::DataSet &line) {
        line[QStringLiteral("Cost")].setAsMoney(*amount);
        line[QStringLiteral("SalesCost")].setAsMoney(*amount);
    });
}

} // namespace zarn::orders

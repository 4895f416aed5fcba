/*
 * Builds and runs the invoice editor's lines page: a grid over the line query, the extended
 * description memo, the totals and the margin figures. The widgets are bound to datasets of the
 * data module, and the page's work is to turn keys, clicks and commands into calls on that module.
 * currentField_ names the column the user is in, and picking, Enter handling, PO marking and
 * templates all branch on it, so it must stay in step with the grid. Entering the page resets
 * captions, columns and the margin view; leaving it posts or drops the pending line first.
 * lineChanged follows each move or state change of the line query and keeps the Aging command's
 * role current.
 */
#include "zarn/orders/NewInvDetailsPage.h"

#include "zarn/base/Calc.h"
#include "zarn/base/StrUtil.h"
#include "zarn/base/TblSys.h"
#include "zarn/common/ItemTypes.h"
#include "zarn/common/Messages.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/Query.h"
#include "zarn/orders/EditorDialogs.h"
#include "zarn/orders/ItemPick.h"
#include "zarn/orders/NewInv.h"
#include "zarn/orders/NewInvItemPicture.h"
#include "zarn/orders/NewInvLineMenu.h"
#include "zarn/orders/NewInvLineRules.h"
#include "zarn/orders/NewInvMultiDel.h"
#include "zarn/picklists/CustomerVendorPicks.h"
#include "zarn/picklists/LocationPresetKitPicks.h"
#include "zarn/ui/DataControls.h"
#include "zarn/ui/DataForm.h"
#include "zarn/ui/DataSetModel.h"
#include "zarn/ui/GridColumns.h"
#include "zarn/ui/Prompt.h"

#include <QAction>
#include <QFormLayout>
#include <QGroupBox>
#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QPolygon>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QToolButton>
#include <QTimer>
#include <QVBoxLayout>

namespace zarn::orders {

namespace {

const QString kItem = QStringLiteral("Item"), kImIndex = QStringLiteral("ImIndex"),
              kPOStatus = QStringLiteral("POStatus"), kParentVend = QStringLiteral("ParentVend"),
              kQtyShip = QStringLiteral("QtyShip"), kQtyOrder = QStringLiteral("QtyOrder"),
              kPrice = QStringLiteral("Price"), kExtendCalc = QStringLiteral("ExtendCalc"),
              kOnSale = QStringLiteral("OnSale");

// Purchase-order stages in which the line's item, mark and quantity stay.
bool onPurchaseOrder(const QString &status)
{
    // The length test comes first because contains() is true for an empty string and for runs such
    // as "UP". With it, "P" gives true, while "" and "UP" give false.
    return status.size() == 1 && QStringLiteral("QUPZR").contains(status);
}

bool useMarginsForCostPlus()
{
    // With no main window the answer is true, while useTrueCosts answers false in the same case.
    const INewInvMainWindow *mw = ProgramMainWindow();
    return mw ? mw->UseMarginsForCostPlus() : true;
}

// The line-order buttons' pictures: an arrow, with a bar for the moves to
// the top and to the bottom, so that the four read apart.
QIcon orderIcon(bool up, bool toEnd)
{
    QPixmap picture(16, 16);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    // The tip and base keep the arrow clear of the bar. Up to the end: tip 5, base 12, bar on rows
    // 2 and 3. Plain up: tip 3, base 10. Down to the end: tip 11, base 4, bar on rows 12 and 13.
    // Plain down: tip 13, base 6.
    const int tip = up ? (toEnd ? 5 : 3) : (toEnd ? 11 : 13);
    const int base = up ? tip + 7 : tip - 7;
    p.drawPolygon(QPolygon({QPoint(8, tip), QPoint(2, base), QPoint(14, base)}));
    if (toEnd)
        p.fillRect(QRect(2, up ? 2 : 12, 12, 2), Qt::black);
    return QIcon(picture);
}

bool useTrueCosts()
{
    const INewInvMainWindow *mw = ProgramMainWindow();
    return mw && mw->UseTrueCosts();
}

// The lines grid's cells: grey text when the lines cannot be changed, red on
// a line sold on special, the item-type picture in its column, and no
// editor in a column the line's purchase order holds.
class TLinesDelegate : public ui::DataGridDelegate {
public:
    // Colour and lock come in as callbacks, asked at each paint and each attempt to edit, so a
    // change in the document needs no call to the delegate. The grid is also the delegate's parent
    // and so deletes it.
    TLinesDelegate(ui::DBGrid *grid, std::function<QColor(int row)> textColour,
                   std::function<bool(const QString &field)> locked)
        : ui::DataGridDelegate(grid), grid_(grid), textColour_(std::move(textColour)), locked_(std::move(locked))
    {
    }
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        // The option is const, so the text colour goes into a copy. An invalid colour from the
        // callback means the cell keeps the palette it came with.
        QStyleOptionViewItem cell = option;
        const QColor colour = textColour_(index.row());
        if (colour.isValid())
            cell.palette.setColor(QPalette::Text, colour);
        ui::DataGridDelegate::paint(painter, cell, index);
    }
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        // Returning nullptr is how a delegate refuses an edit, so the view opens no editor. A
        // column without a field is refused before its name is asked for.
        const db::Field *f = grid_->dataSetModel()->fieldAt(index.column());
        if (!f || locked_(f->name()))
            return nullptr;
        return ui::DataGridDelegate::createEditor(parent, option, index);
    }

private:
    ui::DBGrid *grid_;
    std::function<QColor(int)> textColour_;
    std::function<bool(const QString &)> locked_;
};

QString str(const db::DataSet &ds, const QString &field)
{
    return ds.fieldByName(field).asString();
}

} // namespace

// Creates the widgets, registers the commands and connects the dataset signals. The columns are
// not set here: they depend on the document type and wait for DocumentOpened or PageEntered.
TNewInvDetailsPage::TNewInvDetailsPage(INewInvFrame &frame, QWidget *parent) : TNewInvPage(frame, parent)
{
    setObjectName(QStringLiteral("tsDetails"));
    TdmNewInv &m = dm();
    dbgOEDet = new ui::DBGrid(&m.qryOEDet_, QStringLiteral("Lines"), this);
    dbgOEDet->setObjectName(QStringLiteral("dbgOEDet"));
    dbgOEDet->setSelectionBehavior(QAbstractItemView::SelectItems);
    dbgOEDet->setItemDelegate(new TLinesDelegate(
        dbgOEDet,
        [this](int row) -> QColor {
            // Read-only is tested first, so grey wins over red in a document that cannot be
            // changed.
            if (frame_.DocumentReadOnly())
                return palette().color(QPalette::Disabled, QPalette::Text);
            // setColumns appends OnSale behind the visible columns, so its index equals their
            // count. With nine visible columns, 0 to 8, it is column 9.
            const int onSale = columns_.size(); // the hidden last column
            return dbgOEDet->dataSetModel()->valueAt(row, onSale).toBool() ? QColor(Qt::red) : QColor();
        },
        [this](const QString &field) {
            // The lock looks at the query's current record, not at the row of the cell. The active
            // and non-empty tests come before the status is read.
            const db::Query &l = dm().qryOEDet_;
            return (field == kItem || field == kPOStatus || field == kQtyShip) && l.isActive() && !l.isEmpty()
                && onPurchaseOrder(str(l, kPOStatus).trimmed());
        }));
    dbgOEDet->installEventFilter(this);
    connect(dbgOEDet->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex &current, const QModelIndex &previous) {
                // Moves made by FocusLineColumn are skipped because it has already set
                // currentField_. The size test keeps the hidden OnSale column from being looked up
                // in columns_, where it has no entry.
                if (focusing_ || !current.isValid() || current.column() >= int(columns_.size()))
                    return;
                currentField_ = columns_.at(current.column());
                // Moving up or down within one column does not count as entering it, so the
                // template step runs only when the column changes or there was no earlier cell.
                if (!previous.isValid() || previous.column() != current.column())
                    ui::runGuarded([this] { templateColumnEnter(); });
            });
    dbgOEDet->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(dbgOEDet, &QAbstractItemView::doubleClicked, this, [this] {
        ui::runGuarded([this] {
            // Picking takes precedence. In the other columns the call falls to TogglePOMarkHere,
            // which does nothing unless the PO status column is current.
            if (CanPick())
                Pick();
            else
                TogglePOMarkHere();
        });
    });

    auto *orderButtons = new QVBoxLayout;
    orderButtons->addStretch();
    // The outer lambda captures by reference and runs only inside this constructor. The handlers
    // it registers live longer, so they copy the function pointers.
    const auto orderButton = [&](QToolButton *&button, const char *name, const char *caption, bool up, bool toEnd,
                                 void (*move)(TdmNewInv &), bool (*can)(TdmNewInv &)) {
        QAction *a = frame_.FrameCommands().add(
            QLatin1String(name), QLatin1String(caption), [this, move] { runGuardedMove(move); },
            [this, can] { return shown() && can(dm()); });
        a->setIcon(orderIcon(up, toEnd));
        button = new QToolButton(this);
        // The object name swaps the "act" prefix for "btn", so "actTop" gives "btnTop". The
        // command names passed here must keep a three-letter prefix.
        button->setObjectName(QStringLiteral("btn") + QLatin1String(name).mid(3));
        button->setDefaultAction(a);
        button->setToolButtonStyle(Qt::ToolButtonIconOnly);
        orderButtons->addWidget(button);
    };
    orderButton(btnTop, "actTop", "Top", true, true, MoveLineToTop, CanMoveLineUp);
    orderButton(btnUp, "actUp", "Up", true, false, MoveLineUp, CanMoveLineUp);
    orderButton(btnDown, "actDown", "Down", false, false, MoveLineDown, CanMoveLineDown);
    orderButton(btnBottom, "actBottom", "Bottom", false, true, MoveLineToBottom, CanMoveLineDown);
    // Centred on the lines beside them.
    orderButtons->addStretch();
    auto *gridRow = new QHBoxLayout;
    gridRow->addWidget(dbgOEDet, 1);
    gridRow->addLayout(orderButtons);

    gbExtDesc = new QGroupBox(QStringLiteral("Extended Description"), this);
    dbmExtDesc = new ui::DBMemo(&m.tblOEDTNote_, QStringLiteral("NOTES"), QStringLiteral("Extended Description"),
                                gbExtDesc);
    dbmExtDesc->setObjectName(QStringLiteral("dbmExtDesc"));
    dbmExtDesc->installEventFilter(this);
    (new QVBoxLayout(gbExtDesc))->addWidget(dbmExtDesc);

    gbTotals = new QGroupBox(QStringLiteral("Totals"), this);
    auto *totals = new QFormLayout(gbTotals);
    // The form was created on its group box, so form->parentWidget() is that box. showRow relies
    // on this when it looks for the form through the field's parent.
    const auto figure = [&](QFormLayout *form, const char *field, const char *caption) {
        auto *e = new ui::DBEdit(&m.tblOE_, QLatin1String(field), QLatin1String(caption), form->parentWidget());
        e->setReadOnly(true);
        e->setAlignment(Qt::AlignRight);
        form->addRow(QLatin1String(caption), e);
        return e;
    };
    dbeSubTotal = figure(totals, "SUBTOTAL", "Sub Total :");
    dbeSalesTax = figure(totals, "SALESTAX", "Sales Tax :");
    dbeSalesTax->setObjectName(QStringLiteral("dbeSalesTax"));
    dbeGST = figure(totals, "FEDTAX", "GST :");
    figure(totals, "TOTAL", "Total :");

    gbOverAll = new QGroupBox(QStringLiteral("Over All"), this);
    auto *overAll = new QFormLayout(gbOverAll);
    // Read once while the page is built, so the margin or markup field and its captions stay as
    // chosen for the life of the page.
    const bool useMargins = useMarginsForCostPlus();
    figure(overAll, useMargins ? "SALESMARGIN" : "MARKUP", useMargins ? "Margin % :" : "Markup % :");
    figure(overAll, "SALESMARGIND", useMargins ? "Margin $ :" : "Markup $ :");
    dbeCommission = figure(overAll, "SALESCOMIS", "Commission :");
    dbeCost = figure(overAll, "SALESCOST", "Cost :");
    // The form made this label itself. It is kept so that showOverAll can hide it together with
    // the cost field.
    lblCost = qobject_cast<QLabel *>(overAll->labelForField(dbeCost));
    gbOverAll->setVisible(false);

    auto *bottom = new QHBoxLayout;
    bottom->addWidget(gbExtDesc, 1);
    bottom->addWidget(gbOverAll);
    bottom->addWidget(gbTotals);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(gridRow, 1);
    layout->addLayout(bottom);

    createCommands();
    lineMenu_ = new TNewInvLineMenu(frame_, *this, dbgOEDet);
    lineMenu_->ApplyShows();
    // A scroll area reports the menu position in viewport coordinates, so it is the viewport, not
    // the grid, that maps it to the screen.
    connect(dbgOEDet, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { lineMenu_->Popup(dbgOEDet->viewport()->mapToGlobal(at)); });
    // Both signals are needed: moving to another line changes the record, while starting, posting
    // or cancelling an edit changes only the state. Either can alter what the Aging command
    // offers.
    connect(&m.qryOEDet_, &db::DataSet::scrolled, this, &TNewInvDetailsPage::lineChanged);
    connect(&m.qryOEDet_, &db::DataSet::stateChanged, this, &TNewInvDetailsPage::lineChanged);
    connect(&m.qryOEDet_, &db::DataSet::dataChanged, this, [this] { frame_.UpdateTabs(); });
    frame_.FrameCommands().watch(&m.qryOEDet_);
    frame_.FrameCommands().watch(&m.tblOE_);
}

void TNewInvDetailsPage::createCommands()
{
    // Each command is given its action and a test of whether it applies now. The tests read the
    // live datasets, so they hold no copy of the document's state.
    ui::CommandList &c = frame_.FrameCommands();
    c.add(QStringLiteral("actAdd"), LoadZarnResString(2006), [this] { AddLine(); },
          [this] { return shown() && editable(); });
    c.add(QStringLiteral("actDelMulti"), QStringLiteral("Delete Multi"), [this] { DeleteMultiple(); },
          [this] { return shown() && editable() && hasLines(); });
    const auto nav = [&](const char *name, const char *caption, void (db::DataSet::*step)()) {
        c.add(
            QLatin1String(name), QLatin1String(caption),
            [this, step] {
                dm().qryOEDet_.checkBrowseMode();
                (dm().qryOEDet_.*step)();
            },
            [this] { return shown() && hasLines(); });
    };
    nav("actFirst", "First", &db::DataSet::first);
    nav("actPrior", "Prior", &db::DataSet::prior);
    nav("actNext", "Next", &db::DataSet::next);
    nav("actLast", "Last", &db::DataSet::last);
    QAction *margins = c.add(QStringLiteral("actMargins"), LoadZarnResString(PlainMarginCaption(useMarginsForCostPlus())),
                             [this] { NextMarginView(); }, [this] { return shown(); });
    // digitValue() gives -1 for a character that is not a digit, so such a level hides the command
    // just as 0, 1 and 2 do. Level 3 is the first that shows it.
    margins->setVisible(frame_.FrameAccessLevel().digitValue() > 2);
    c.add(QStringLiteral("actAging"), LoadZarnResString(2103), [this] { AgingSlot(); },
          [this] {
              // The tests follow the three roles that AgingSlot can take. Off this page only an
              // open header record is needed.
              if (!shown()) // Aging: for the open document only
                  return dm().tblOE_.isActive() && !dm().tblOE_.isEmpty();
              // contains() is also true for a blank status, so the second test is what rules out a
              // line that has a PO number but no status.
              if (agingIsReprint_)
                  return hasLines() && QStringLiteral("PRZ").contains(str(dm().qryOEDet_, kPOStatus).trimmed())
                      && !str(dm().qryOEDet_, kPOStatus).trimmed().isEmpty();
              const TDocType t = frame_.FrameDocType();
              return (t == dtInvoice || t == dtOrder) && hasLines();
          });
}

// ---- state -------------------------------------------------------------------

bool TNewInvDetailsPage::editable() const
{
    // POSTED is read last, after the header is known to be open and to hold a record.
    const db::Table &oe = dm().tblOE_;
    return !frame_.DocumentReadOnly() && oe.isActive() && !oe.isEmpty() && !oe[QStringLiteral("POSTED")].asBoolean();
}

bool TNewInvDetailsPage::shown() const
{
    return frame_.CurrentPage() == TNewInvPageIndex::Details;
}

bool TNewInvDetailsPage::hasLines() const
{
    const db::Query &l = dm().qryOEDet_;
    return l.isActive() && !l.isEmpty();
}

bool TNewInvDetailsPage::shipped() const
{
    return CountsQtyShip(frame_.FrameDocType());
}

int TNewInvDetailsPage::lineItemType() const
{
    // Gives -1 for a closed query, a blank item, an item not found and an item without a type, so
    // callers must allow for it. The lookup uses the field's text as it stands; trimming serves
    // only the test for blank. Each call runs a query.
    const db::Query &l = dm().qryOEDet_;
    if (!l.isActive() || str(l, kItem).trimmed().isEmpty())
        return -1;
    const QVariant t = l.connection().scalar(QStringLiteral("SELECT TYPE FROM ITEM WHERE ITEM = :I"),
                                             {{QStringLiteral("I"), str(l, kItem)}});
    return t.isNull() ? -1 : t.toInt();
}

bool TNewInvDetailsPage::AgingSlotIsReprint() const
{
    return agingIsReprint_;
}

// ---- columns -----------------------------------------------------------------

void TNewInvDetailsPage::buildColumns()
{
    // An invoice without several locations gets Item, ImIndex, Desc, POStatus, DspUnitOfM,
    // ParentVend, QtyShip, Price and ExtendCalc. A credit note gets the same without POStatus.
    // Documents outside the sold group show QtyOrder and have no installer column.
    const TDocType t = frame_.FrameDocType();
    const bool sold = t == dtInvoice || t == dtOrder || t == dtCreditNote;
    QStringList c{kItem, kImIndex};
    if (sold && dm().Sys().MultiLoc())
        c << QStringLiteral("ShortName");
    c << QStringLiteral("Desc");
    if (t == dtInvoice || t == dtOrder)
        c << kPOStatus;
    c << QStringLiteral("DspUnitOfM");
    if (sold)
        c << kParentVend << kQtyShip;
    else
        c << kQtyOrder;
    c << kPrice << kExtendCalc;
    setColumns(c);
}

void TNewInvDetailsPage::setColumns(const QStringList &columns)
{
    // The list is stored even while the query is closed; only the grid's model has to wait for an
    // open query.
    columns_ = columns;
    if (!dm().qryOEDet_.isActive())
        return;
    // OnSale must stay last, so that a visible column has the same index in the grid as in
    // columns_. The colour callback and currentField_ both depend on that.
    dbgOEDet->dataSetModel()->setColumns(QStringList(columns_) << kOnSale);
    dbgOEDet->setColumnHidden(int(columns_.size()), true);
    fitColumns();
    // The view sizes the sections of added columns only after the reset is
    // laid out; fit again then so the description column gives them room.
    QTimer::singleShot(0, this, [this] { fitColumns(); });
}

void TNewInvDetailsPage::fitColumns()
{
    // This return must stay above setUpdatesEnabled(false), or the grid would be left with its
    // painting switched off.
    if (!dm().qryOEDet_.isActive() || columns_.isEmpty())
        return;
    dbgOEDet->setUpdatesEnabled(false);
    const int desc = int(columns_.indexOf(QStringLiteral("Desc")));
    const int picture = int(columns_.indexOf(kImIndex));
    if (picture >= 0) {
        // The column is looked up again at each call, since columns_ may have changed by the time
        // a cell is painted. A null number or a blank item yields -1 in place of a picture number.
        dbgOEDet->setItemDelegateForColumn(picture, new TItemPictureDelegate(dbgOEDet, [this](int row) {
            const QVariant v = dbgOEDet->dataSetModel()->valueAt(row, int(columns_.indexOf(kImIndex)));
            const QVariant item = dbgOEDet->dataSetModel()->valueAt(row, int(columns_.indexOf(kItem)));
            return v.isNull() || item.toString().trimmed().isEmpty() ? -1 : v.toInt();
        }));
        dbgOEDet->setColumnWidth(picture, 16);
        dm().qryOEDet_[kImIndex].displayLabel = QStringLiteral(" ");
    }
    static const std::pair<const char *, int> captions[] = {
        {"QtyOrder", 3073},   {"QtyShip", 3071},    {"Item", 3008},       {"Price", 3086},   {"ExtendCalc", 3040},
        {"ExtendCost", 3040}, {"Margin", 3190},     {"Commission", 3197}, {"DispCost", 3039}, {"CostCalc", 3039},
        {"ShortName", 3131},  {"Desc", 3007},       {"POStatus", 3198},   {"DspUnitOfM", 3143}, {"ParentVend", 3152},
        {"HasTrack", 3199}};
    // The table also names fields that only some views show, and a field the query does not have
    // is passed over.
    for (const auto &[field, caption] : captions)
        if (db::Field *f = dm().qryOEDet_.findField(QLatin1String(field)))
            f->displayLabel = LoadZarnResString(caption);
    // Has to follow the loop, because it replaces the plain titles of Price, DispCost and CostCalc
    // with those that tell of tax. It has to precede the sizing, because a column's width depends
    // on its title.
    titleColumns();
    // The other columns as wide as their title and what they show; the
    // description takes what is left, so the figures stay in view.
    for (int c = 0; c < int(columns_.size()); ++c)
        if (c != desc && c != picture)
            dbgOEDet->resizeColumnToContents(c);
    // An item typed into a new document's first line must show whole, not
    // only the items the lines held when the grid was fitted.
    if (const int item = int(columns_.indexOf(kItem)); item >= 0) {
        // The width fitted to the contents is remembered as a lower limit, and the column is
        // widened again if setColumnStored left it narrower.
        const int shown = dbgOEDet->columnWidth(item);
        ui::setColumnStored(*dbgOEDet, item, QStringLiteral("OEDet"), kItem);
        if (dbgOEDet->columnWidth(item) < shown)
            dbgOEDet->setColumnWidth(item, shown);
    }
    // A viewport that has no width yet is taken as 600. At 802 wide there are 800 to share: if the
    // other columns use 560 the description gets 240, and if they use 760 it gets the minimum of
    // 80 rather than 40, so the grid becomes wider than its view.
    int free = dbgOEDet->viewport()->width() > 0 ? dbgOEDet->viewport()->width() - 2 : 600;
    for (int c = 0; c < int(columns_.size()); ++c)
        if (c != desc)
            free -= dbgOEDet->columnWidth(c);
    if (desc >= 0)
        dbgOEDet->setColumnWidth(desc, std::max(free, 80));
    dbgOEDet->setUpdatesEnabled(true);
}

void TNewInvDetailsPage::resizeEvent(QResizeEvent *e)
{
    TNewInvPage::resizeEvent(e);
    fitColumns();
}

void TNewInvDetailsPage::FocusLineColumn(const QString &field)
{
    // currentField_ is set even if the grid does not show the column or has no rows, so the code
    // that branches on it sees the field asked for.
    currentField_ = field;
    const int c = int(columns_.indexOf(field));
    if (c < 0 || !dbgOEDet->model())
        return;
    const QModelIndex at = dbgOEDet->currentIndex();
    // With no current cell the first row is used; the row count test then makes the move a no-op
    // in an empty grid.
    const int row = at.isValid() ? at.row() : 0;
    if (row < dbgOEDet->model()->rowCount()) {
        // The flag mutes the currentChanged handler, which would otherwise start the template step
        // for every move made from code. Callers that want that step call templateColumnEnter
        // themselves.
        focusing_ = true;
        dbgOEDet->selectionModel()->setCurrentIndex(dbgOEDet->model()->index(row, c),
                                                    QItemSelectionModel::ClearAndSelect);
        focusing_ = false;
    }
}

// ---- hooks -----------------------------------------------------------------------

void TNewInvDetailsPage::DocumentOpened()
{
    // ApplyShows comes last because it reads the header's TAXINCL and retitles the columns that
    // buildColumns has just set.
    dbgOEDet->setEditing(editable());
    buildColumns();
    lineChanged();
    ApplyShows();
}

// Hides the form's label along with its field, so no caption is left without a figure. If the
// parent has no form layout, only the field itself changes.
void TNewInvDetailsPage::showRow(QWidget *field, bool visible)
{
    field->setVisible(visible);
    if (auto *form = qobject_cast<QFormLayout *>(field->parentWidget()->layout()))
        if (QWidget *label = form->labelForField(field))
            label->setVisible(visible);
}

void TNewInvDetailsPage::ApplyShows()
{
    gbExtDesc->setVisible(frame_.FrameShows(TNewInvShow::ExtendedDesc));
    lineMenu_->ApplyShows();
    const bool gst = frame_.FrameShows(TNewInvShow::GSTTotal);
    showRow(dbeGST, gst);
    // The tax the total carries is FEDTAX; without the GST box the sales tax
    // box shows it, so the figures shown always add up to the total.
    // SALESTAX is a second tax kept from elsewhere, shown beside the GST.
    dbeSalesTax->bind(&dm().tblOE_, gst ? QStringLiteral("SALESTAX") : QStringLiteral("FEDTAX"));
    showRow(dbeCommission, frame_.FrameShows(TNewInvShow::OverAllCommission));
    const db::Table &oe = dm().tblOE_;
    // With no open header record the document counts as exclusive of tax.
    TaxInclusiveChanged(oe.isActive() && !oe.isEmpty() && oe[QStringLiteral("TAXINCL")].asBoolean());
}

void TNewInvDetailsPage::TaxInclusiveChanged(bool taxInclusive)
{
    // Stored first, since titleColumns reads it. The sub total row shows only if the user's
    // settings allow it and the prices do not include tax.
    taxInclusive_ = taxInclusive;
    showRow(dbeSubTotal, frame_.FrameShows(TNewInvShow::SubTotal) && !taxInclusive);
    titleColumns();
}

void TNewInvDetailsPage::titleColumns()
{
    if (!dm().qryOEDet_.isActive())
        return;
    // Costs kept exclusive of tax read as such whatever the document.
    const bool exclCost = dm().Sys().Sys()[QStringLiteral("EXCLCOST")].asBoolean();
    // For a tax-inclusive document with EXCLCOST set, Price gets 3186 but the cost columns get
    // 3188. Without EXCLCOST the costs follow the document and get 3189.
    const int cost = exclCost || !taxInclusive_ ? 3188 : 3189;
    const std::pair<const char *, int> titles[] = {
        {"Price", taxInclusive_ ? 3186 : 3187}, {"DispCost", cost}, {"CostCalc", cost}};
    for (const auto &[field, caption] : titles)
        if (db::Field *f = dm().qryOEDet_.findField(QLatin1String(field)))
            f->displayLabel = LoadZarnResString(caption);
    // The titles were changed on the fields, which the view does not notice, so the model has to
    // announce new header data for its columns, 0 to count - 1.
    if (ui::DataSetModel *model = dbgOEDet->dataSetModel(); model && model->columnCount() > 0)
        emit model->headerDataChanged(Qt::Horizontal, 0, model->columnCount() - 1);
}

void TNewInvDetailsPage::PageEntered()
{
    TdmNewInv &m = dm();
    // Only a header in browse state is put into edit; one already being edited or inserted is left
    // alone.
    if (editable() && m.tblOE_.state() == db::DataSetState::Browse)
        m.EditHeader();
    lineChanged();
    marginsCaption_ = PlainMarginCaption(useMarginsForCostPlus());
    // The margin view starts over at each entry. The buildColumns call further down then drops the
    // columns an earlier view had put in.
    marginView_ = TMarginView::Plain;
    if (QAction *a = frame_.FrameAction(QStringLiteral("actMargins")))
        a->setText(LoadZarnResString(marginsCaption_));
    showOverAll(TMarginView::Plain);
    dbgOEDet->setEditing(editable());
    buildColumns();
    // A template still in use is taken up again under the key kept in the frame. FocusLineColumn
    // mutes the column handler, so templateColumnEnter is called directly.
    if (IsTemplateMode() && TemplateFormActive()) {
        StartTemplateForm(frame_.TemplateKey());
        FocusLineColumn(kItem);
        templateColumnEnter();
    }
}

void TNewInvDetailsPage::PageLeaving()
{
    // Must come first: posting or cancelling can change the query's state and so run lineChanged,
    // which sets the Aging caption and flag that are reset below.
    PostPending();
    if (IsTemplateMode())
        EndTemplateMode();
    if (QAction *a = frame_.FrameAction(QStringLiteral("actAging")))
        a->setText(LoadZarnResString(2103));
    agingIsReprint_ = false;
}

void TNewInvDetailsPage::PostPending()
{
    TdmNewInv &m = dm();
    // Covers a note in Insert state as well, whereas the memo's focus-out handler posts only one
    // in Edit state.
    if (m.tblOEDTNote_.isActive()
        && (m.tblOEDTNote_.state() == db::DataSetState::Edit || m.tblOEDTNote_.state() == db::DataSetState::Insert))
        m.tblOEDTNote_.post();
    // A new line left without an item or a description holds nothing to keep.
    if (untouchedNewLine())
        m.qryOEDet_.cancel();
    else
        m.PostLine();
}

bool TNewInvDetailsPage::untouchedNewLine() const
{
    // Only a line still being inserted qualifies, so a stored line with a blank item is never
    // dropped here. A quantity or price without an item or description does not keep a new line.
    const db::Query &l = dm().qryOEDet_;
    return l.isActive() && l.state() == db::DataSetState::Insert && str(l, kItem).trimmed().isEmpty()
        && str(l, QStringLiteral("Desc")).trimmed().isEmpty();
}

void TNewInvDetailsPage::lineChanged()
{
    const db::Query &l = dm().qryOEDet_;
    const bool live = l.isActive() && !l.isEmpty();
    // A line with a PO number turns the Aging command into a reprint of that order. This one flag
    // drives the caption, the command's test and AgingSlot.
    agingIsReprint_ = live && !str(l, QStringLiteral("PONumber")).trimmed().isEmpty();
    // The caption is touched only while the page is shown, so the general one that PageLeaving
    // puts back is not overwritten from another page.
    if (shown())
        if (QAction *a = frame_.FrameAction(QStringLiteral("actAging")))
            a->setText(agingIsReprint_ ? LoadZarnResString(2145)
                                       : LoadZarnResString(frame_.HasRight(12) ? 2108 : 2094));
    frame_.UpdateTabs();
}

// ---- keys --------------------------------------------------------------------------

bool TNewInvDetailsPage::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == dbgOEDet && event->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(event);
        // F5 goes to the calculator before the line keys, and its result decides whether the grid
        // still gets the key.
        if (k->key() == Qt::Key_F5)
            return CalcGridField(dbgOEDet, k->key(), k->modifiers(), false);
        bool handled = false;
        // If GridKey declines the key, handled stays false and the grid treats the key in its own
        // way, for example to move the cursor or start typing.
        ui::runGuarded([&] { handled = GridKey(k->key()); });
        return handled;
    }
    if (watched == dbmExtDesc && event->type() == QEvent::FocusOut)
        ui::runGuarded([this] {
            db::Table &note = dm().tblOEDTNote_;
            if (note.isActive() && note.state() == db::DataSetState::Edit)
                note.post();
        });
    if (watched == dbgOEDet && event->type() == QEvent::FocusOut)
        dbgOEDet->viewport()->update();
    // Lines filled from a template are entered at their quantity.
    if (watched == dbgOEDet && event->type() == QEvent::FocusIn && TemplateFormActive())
        FocusLineColumn(shipped() ? kQtyShip : kQtyOrder);
    return TNewInvPage::eventFilter(watched, event);
}

// Returning true consumes the key; false hands it on to the grid. Each case therefore tests its
// conditions before it changes anything.
bool TNewInvDetailsPage::GridKey(int key)
{
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // A first line still being inserted may not count as a line yet, so the Insert state is
        // accepted beside hasLines().
        if (!hasLines() && dm().qryOEDet_.state() != db::DataSetState::Insert)
            return false;
        enterKey();
        return true;
    case Qt::Key_Insert:
        if (!editable())
            return false;
        insertLine();
        return true;
    case Qt::Key_Escape:
        // Escape discards only a new line with nothing in it. Otherwise the grid handles Escape
        // itself.
        if (!untouchedNewLine())
            return false;
        dm().qryOEDet_.cancel();
        return true;
    case Qt::Key_Space: {
        const TDocType t = frame_.FrameDocType();
        if (currentField_ != kPOStatus || !(t == dtInvoice || t == dtOrder) || !hasLines())
            return false;
        TogglePOMarkHere();
        // Lets repeated Space presses work down the status column: nextLine ends on the item
        // column, so the focus is brought back. On the last line of an editable document it also
        // appends a new line.
        nextLine();
        FocusLineColumn(kPOStatus);
        return true;
    }
    default: return false;
    }
}

void TNewInvDetailsPage::enterKey()
{
    const QString at = currentField_;
    // On a shipped document Enter goes from Item to QtyShip, then Price, then the next line's
    // Item. On a kit it goes from the quantity straight to the next line. In a column that no
    // branch names, Enter does nothing.
    const bool kit = IsKit(lineItemType());
    const QString qty = shipped() ? kQtyShip : kQtyOrder;
    const QStringList toQty = shipped()
        ? QStringList{kItem, kParentVend, kQtyOrder, QStringLiteral("Desc"), QStringLiteral("ShortName"), kPOStatus,
                      QStringLiteral("DspUnitOfM")}
        : QStringList{kItem, QStringLiteral("Desc"), QStringLiteral("ShortName"), QStringLiteral("DspUnitOfM")};
    if (toQty.contains(at))
        FocusLineColumn(qty);
    else if (at == qty && !kit)
        FocusLineColumn(kPrice);
    else if (at == qty || at == kPrice || at == kExtendCalc)
        nextLine();
}

void TNewInvDetailsPage::nextLine()
{
    // The line is posted before the move. next() reaches eof only from the last line, and then a
    // new line is appended if the document can be changed; otherwise the cursor stays at the end.
    TdmNewInv &m = dm();
    m.PostLine();
    db::Query &l = m.qryOEDet_;
    l.next();
    if (l.eof() && editable())
        m.AppendLine();
    FocusLineColumn(kItem);
    templateColumnEnter();
}

void TNewInvDetailsPage::insertLine()
{
    TdmNewInv &m = dm();
    m.PostLine();
    // The order number of the current line must be read before insert(), after which the current
    // record is the new one. With no lines there is nothing to insert before, so the line is
    // appended.
    if (hasLines()) {
        m.FInsertBefore = true;
        m.FInsertBeforeOrder = m.qryOEDet_[QStringLiteral("ListOrder")].asInteger();
        m.qryOEDet_.insert();
    } else {
        m.AppendLine();
    }
    FocusLineColumn(kItem);
}

bool TNewInvDetailsPage::FormKey(QKeyEvent *e)
{
    if (!shown())
        return false;
    // Starts as true, so these three keys count as handled even if their action returns at once,
    // as F7 does outside the item column.
    bool handled = true;
    ui::runGuarded([&] {
        switch (e->key()) {
        case Qt::Key_F4: presetLines(); break;
        case Qt::Key_F7: barCode(); break;
        case Qt::Key_F8: lineTemplates(); break;
        default: handled = false;
        }
    });
    return handled;
}

// ---- commands ------------------------------------------------------------------------

void TNewInvDetailsPage::AddLine()
{
    TdmNewInv &m = dm();
    // The line being edited is posted before a new one is appended. If a template form is active,
    // gaining the focus at the end makes eventFilter move on to the quantity column.
    m.PostLine();
    m.AppendLine();
    FocusLineColumn(kItem);
    dbgOEDet->setFocus();
}

bool TNewInvDetailsPage::CanDelete() const
{
    return shown() && editable() && hasLines();
}

void TNewInvDetailsPage::DeleteCurrent()
{
    if (CanDelete())
        dm().DeleteLine();
}

void TNewInvDetailsPage::DeleteMultiple()
{
    TdmNewInv &m = dm();
    // Posting first settles the line being edited before the dialog offers lines for deletion.
    // Nothing is deleted if the dialog is declined or comes back with an empty list.
    m.PostLine();
    QList<double> lines;
    if (ExecuteMultiLineDelete(m, str(m.tblOE_, QStringLiteral("NUMBER")), str(m.tblOE_, QStringLiteral("TYPE")), lines)
        && !lines.isEmpty())
        m.DeleteChosenLines(lines);
}

void TNewInvDetailsPage::runGuardedMove(void (*move)(TdmNewInv &))
{
    // Catches nothing itself, so an exception from the move passes to whatever runs the command.
    move(dm());
}

void TNewInvDetailsPage::TogglePOMarkHere()
{
    // The checks are repeated here because a double click arrives from any column, without the
    // tests GridKey makes for Space.
    const TDocType t = frame_.FrameDocType();
    const db::Query &l = dm().qryOEDet_;
    if (currentField_ != kPOStatus || !(t == dtInvoice || t == dtOrder) || !hasLines())
        return;
    // A line that belongs to a kit is ordered with its kit.
    if (const db::Field *kit = l.findField(QStringLiteral("KitNo")); kit && !kit->asString().trimmed().isEmpty())
        return;
    TogglePOMark(dm());
}

bool TNewInvDetailsPage::CanPick() const
{
    if (!shown() || !editable() || !dm().qryOEDet_.isActive())
        return false;
    const db::Query &l = dm().qryOEDet_;
    // A new line in an empty document counts as a line even while the query still reports itself
    // empty.
    const bool onLine = !l.isEmpty() || l.state() == db::DataSetState::Insert;
    if (!onLine)
        return false;
    if (currentField_ == kItem) {
        // An item can be picked only on a line whose status is blank or "T", which is stricter
        // than onPurchaseOrder. The installer column has no such limit.
        const QString status = str(l, kPOStatus).trimmed();
        return status.isEmpty() || status == QLatin1String("T");
    }
    return currentField_ == kParentVend;
}

void TNewInvDetailsPage::Pick()
{
    if (currentField_ == kItem)
        pickItem();
    else if (currentField_ == kParentVend)
        pickInstaller();
}

void TNewInvDetailsPage::pickItem()
{
    TItemTypes types{itProduct, itLabour, itNonInventory, itStockItem, itKit};
    // Roll stock, samples and short ends are offered only on documents that count shipped
    // quantities.
    if (shipped())
        types = types + TItemTypes{itRollStock, itSample, itShortEnd};
    QString item;
    PickItem(str(dm().qryOEDet_, kItem), types, false, false, QString(), item);
    // A blank result leaves the line as it was.
    if (!item.trimmed().isEmpty())
        dm().SetLineItem(item.trimmed());
}

void TNewInvDetailsPage::pickInstaller()
{
    TdmNewInv &m = dm();
    db::Query &l = m.qryOEDet_;
    // Scheduling applies when the layers mode is not zero, except on credit notes. It also decides
    // the form of the answer: a summary with semicolons from the schedule, or an installer alone
    // from the plain pick list.
    const bool schedule = dm().Sys().NewInvLayersMode() != 0 && frame_.FrameDocType() != dtCreditNote;
    QString answer;
    if (schedule) {
        const QString number = str(m.tblOE_, QStringLiteral("NUMBER"));
        const QVariant jobDesc = l.connection().scalar(QStringLiteral("SELECT [DESC] FROM JOBS WHERE JOBNO = :J"),
                                                       {{QStringLiteral("J"), str(m.tblOE_, QStringLiteral("JOBNO"))}});
        ShowEditVendors(1, str(l, kParentVend), str(m.tblOE_, QStringLiteral("ID")), answer,
                        str(m.tblOE_, QStringLiteral("TYPE")), l[QStringLiteral("LayDate")].asDateTime(),
                        QStringLiteral("Inv # : ") + number.trimmed() + QStringLiteral(";Desc : ")
                            + jobDesc.toString(),
                        number);
    } else {
        picklists::CallVendorPick(l.connectionPtr(), answer, picklists::TVendorWhat::vwContractor);
    }
    if (answer.trimmed().isEmpty())
        return;
    // The word "del" as the answer means that the installer is to be removed, so it is tested
    // before the answer is read as an installer or a booking.
    if (answer == QLatin1String("del")) {
        m.SetLineInstaller(QString());
        return;
    }
    if (schedule)
        scheduleInstaller(answer);
    else
        m.SetLineInstaller(answer);
}

void TNewInvDetailsPage::scheduleInstaller(const QString &summary)
{
    TdmNewInv &m = dm();
    db::Query &l = m.qryOEDet_;
    // Parts 0, 2 and 4 are used: installer, begin date and start time. value() gives an empty
    // string for a missing part, so a bare "V12" still sets the installer and leaves the date
    // empty.
    const QStringList fields = summary.split(QLatin1Char(';'));
    const QString installer = fields.value(0).trimmed();
    // The booking's summary: ID, company, begin and end date, start and finish.
    const QString dateText = fields.value(2).trimmed();
    // The short date format is tried first, and ISO only if that gives nothing. A text that
    // neither can read ends as a null date on the line.
    std::optional<QDate> date = db::readShortDate(dateText);
    if (!date)
        date = QDate::fromString(dateText, Qt::ISODate);
    const int time = TimeTextToMinutes(fields.value(4));
    // Has to be read before SetLineInstaller overwrites it; the comparison at the end needs the
    // earlier installer.
    const QString old = str(l, kParentVend).trimmed();
    m.SetLineInstaller(installer);
    l[QStringLiteral("LayDate")].setAsDate(date && date->isValid() ? *date : QDate());
    l[QStringLiteral("LayTime")].setAsInteger(time);
    const QDate lineDate = l[QStringLiteral("LayDate")].asDate();
    // The header's date follows the line only if the two differ and the user agrees. A header in
    // browse state must be put into edit before it can be written.
    if (lineDate != m.tblOE_[QStringLiteral("LAYDATE")].asDate()
        && ui::confirm(5232, FormatZarnMessage(5232, {lineDate.toString(db::shortDateFormat())}))) {
        if (m.tblOE_.state() == db::DataSetState::Browse)
            m.EditHeader();
        m.tblOE_[QStringLiteral("LAYDATE")].setAsDate(lineDate);
    }
    // The parts of a kit take the same date and time as their kit line, each edited and posted on
    // its own. Their installer is not set in this loop.
    if (IsKit(lineItemType())) {
        db::Table &kits = m.tblOEDtKits_;
        for (kits.first(); !kits.eof(); kits.next()) {
            kits.edit();
            kits[QStringLiteral("LayDate")].setAsDate(lineDate);
            kits[QStringLiteral("LayTime")].setAsInteger(time);
            kits.post();
        }
    }
    // Read back from the line and trimmed like the old value, so a difference in padding alone
    // does not raise the question. The current line is posted before the others are reassigned.
    const QString now = str(l, kParentVend).trimmed();
    if (now != old && ui::confirm(5383, FormatZarnMessage(5383, {old, now}))) {
        m.PostLine();
        ReassignInstallerLines(m, old, now, lineDate, time);
    }
}

void TNewInvDetailsPage::presetLines()
{
    TdmNewInv &m = dm();
    // F4 reaches this through FormKey, which does not test whether the document can be changed, so
    // the test is made here.
    if (!editable())
        return;
    m.PostLine();
    int preset = 0;
    if (picklists::CallPickItemPreset(m.qryOEDet_.connectionPtr(), preset))
        m.AddPresetLines(preset);
}

void TNewInvDetailsPage::barCode()
{
    TdmNewInv &m = dm();
    // A scanned code is taken only in the item column, where it replaces the item of the current
    // line.
    if (!editable() || currentField_ != kItem)
        return;
    QString code;
    ReadUPCCode(code);
    if (code.trimmed().isEmpty())
        return;
    // The ITEM key is matched right-justified to 15, while the trimmed code serves for the message
    // and for SetLineItem.
    db::Connection &con = m.qryOEDet_.connection();
    const QVariant type = con.scalar(QStringLiteral("SELECT TYPE FROM ITEM WHERE ITEM = :I"),
                                     {{QStringLiteral("I"), RightJustify(code.trimmed(), 15)}});
    // An unknown code is reported here, before the line has been put into edit or a new one
    // appended.
    if (type.isNull())
        throw EZarnException(6006, {}, {code.trimmed()});
    const bool multiLoc = m.Sys().MultiLoc();
    QString item = code.trimmed();
    int loc = 0;
    bool locChosen = false;
    // stockItemToAssign is an optional hook, so it is tested before it is called. If it returns
    // true, its stock item replaces the scanned one and its location is carried on in loc.
    if (shipped() && IsInvProduct(type.toInt()) && NewInvPickers().stockItemToAssign) {
        QString stock;
        if (NewInvPickers().stockItemToAssign(RightJustify(item, 15), stock, loc)) {
            item = stock.trimmed();
            locChosen = true;
        }
    }
    // Declining the location leaves the line untouched, because nothing has been written to the
    // query so far.
    if (multiLoc && IsStockItem(type.toInt()) && shipped()) {
        if (!picklists::CallPickLocation(RightJustify(item, 15), m.qryOEDet_.connectionPtr(), loc, false))
            return;
        locChosen = true;
    }
    // A line already in edit or insert is used as it stands. In browse state the current line is
    // put into edit, or the first line is appended to an empty document.
    if (m.qryOEDet_.state() == db::DataSetState::Browse) {
        if (m.qryOEDet_.isEmpty())
            m.AppendLine();
        else
            m.qryOEDet_.edit();
    }
    // The flag is up only while the location and item are being set. It is lowered on both ways
    // out, since a failing SetLineItem would otherwise leave it set in the frame for later changes
    // of item.
    frame_.SetItemLocChosen(true);
    try {
        if (multiLoc && locChosen)
            m.qryOEDet_[QStringLiteral("ItemLoc")].setAsInteger(loc);
        m.SetLineItem(item);
    } catch (...) {
        frame_.SetItemLocChosen(false);
        throw;
    }
    frame_.SetItemLocChosen(false);
}

void TNewInvDetailsPage::lineTemplates()
{
    if (TemplateFormActive() || !editable())
        return;
    // Template mode is on while the template is being chosen and is taken back if the answer is
    // -1. The key is stored in the frame in either case, and PageEntered reads it there.
    SetTemplateMode(true);
    const int key = SelectInvoiceTemplate();
    frame_.SetTemplateKey(key);
    if (key == -1) {
        SetTemplateMode(false);
        return;
    }
    // The form must be started before the line is appended, because templateColumnEnter does
    // nothing while no template form is active.
    StartTemplateForm(key);
    dm().PostLine();
    dm().AppendLine();
    FocusLineColumn(kItem);
    templateColumnEnter();
}

void TNewInvDetailsPage::templateColumnEnter()
{
    TdmNewInv &m = dm();
    // The template's list opens only on a blank item, so passing through lines already filled does
    // not bring it up.
    if (currentField_ != kItem || !TemplateFormActive() || !m.qryOEDet_.isActive()
        || !str(m.qryOEDet_, kItem).trimmed().isEmpty())
        return;
    // A key of zero or below means that no template line was taken, and the new line stays blank.
    const int key = PickTemplateLine();
    if (key <= 0)
        return;
    // KEY and DEFAULT are SQL keywords, hence the brackets.
    db::Query row(m.qryOEDet_.connectionPtr(), QStringLiteral("SELECT USEPICK, [DEFAULT] FROM InvTempD WHERE [KEY] = :K"));
    row.setParam(QStringLiteral("K"), key);
    row.open();
    if (row.isEmpty())
        return;
    QString item;
    // USEPICK decides whether the user picks the item or the template line's DEFAULT is taken. On
    // quotes and group quotes samples are left out of the pick.
    if (row[QStringLiteral("USEPICK")].asBoolean()) {
        TItemTypes types = ITAll;
        const TDocType t = frame_.FrameDocType();
        if (t == dtQuote || t == dtGroupQuote)
            types = types - TItemTypes{itSample};
        PickItem(QString(), types, false, false, QString(), item);
    } else {
        item = row[QStringLiteral("DEFAULT")].asString();
    }
    if (item.trimmed().isEmpty())
        return;
    m.SetLineItem(item.trimmed());
    // The item is settled, so entry goes on at the quantity, the same column Enter would lead to.
    FocusLineColumn(shipped() ? kQtyShip : kQtyOrder);
}

// ---- margin views and the Aging slot ------------------------------------------------

void TNewInvDetailsPage::NextMarginView()
{
    // marginsCaption_ is more than a label: it names the view the next press brings, and
    // MarginStep works out from it and the user's rights both the view to show and the caption
    // after that.
    const TMarginStep step =
        MarginStep(marginsCaption_, frame_.HasRight(53), frame_.HasRight(3), useMarginsForCostPlus());
    marginView_ = step.view;
    marginsCaption_ = step.nextCaption;
    if (QAction *a = frame_.FrameAction(QStringLiteral("actMargins")))
        a->setText(LoadZarnResString(marginsCaption_));
    // The new columns are derived from the current ones, so the views build on each other until
    // PageEntered sets the plain columns again.
    setColumns(MarginViewColumns(columns_, step.view));
    showOverAll(step.view);
}

void TNewInvDetailsPage::showOverAll(TMarginView view)
{
    gbOverAll->setVisible(view != TMarginView::Plain);
    const bool cost = view == TMarginView::Cost;
    // The cost row appears only in the Cost view. Its field is bound again each time that view is
    // shown, so it follows the current true-cost setting.
    dbeCost->setVisible(cost);
    if (lblCost)
        lblCost->setVisible(cost);
    if (cost)
        dbeCost->bind(&dm().tblOE_, useTrueCosts() ? QStringLiteral("COST") : QStringLiteral("SALESCOST"));
}

void TNewInvDetailsPage::AgingSlot()
{
    TdmNewInv &m = dm();
    // Off the page the command shows the customer's aging. On it, a line without a PO number leads
    // to ProcessPOs, and a line with one to a reprint.
    if (!shown()) {
        // The customer's aging with the document's total, as money throughout.
        ShowCustAging(str(m.tblOE_, QStringLiteral("ID")), str(m.tblOE_, QStringLiteral("NUMBER")),
                      str(m.tblOE_, QStringLiteral("TYPE")), m.tblOE_[QStringLiteral("TOTAL")].asMoney());
        return;
    }
    if (!agingIsReprint_) {
        m.ProcessPOs();
        return;
    }
    const QString po = str(m.qryOEDet_, QStringLiteral("PONumber"));
    // PRINTED is set only if the print call reports success. The number goes into the query as the
    // line holds it, untrimmed.
    if (PrintPurchaseOrders(QStringLiteral("P"), QString(), po, QString(), false))
        m.tblOE_.connection().execute(QStringLiteral("UPDATE IP SET PRINTED = TRUE WHERE NUMBER = :P"),
                                       {{QStringLiteral("P"), po}});
}

} // namespace zarn::orders

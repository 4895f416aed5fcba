/*
 * Shows a dialog that lists items from the database and lets the user search, filter and sort them
 * and pick one. Prepare sets the controls for a pick and calls SetSQL, which builds the statement
 * from BaseSQL plus the search, type and order choices and opens qryList_. Moving in the list runs
 * ListScrolled, which shows the current item's details and enables OK. Kept reuses one hidden
 * dialog between picks, so whatever a pick changes has to be reset in Prepare. PickEnded closes
 * the list, and CallSetSQL then does nothing until Prepare opens it again.
 */
#include "zarn/orders/ListItemPick.h"

#include "zarn/common/Messages.h"
#include "zarn/db/LikePattern.h"
#include "zarn/orders/ItemAvailability.h"
#include "zarn/orders/ItemDetails.h"
#include "zarn/orders/ItemPick.h"
#include "zarn/orders/ItemPictures.h"
#include "zarn/picklists/PickListTypes.h"
#include "zarn/ui/DataControls.h"
#include "zarn/ui/DataSetModel.h"

#include <QApplication>
#include <QCheckBox>
#include <QDate>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QVBoxLayout>

namespace zarn::orders {

namespace {

// Columns searched by the Find By entries: Item, Description, Dye Batch,
// Old #, Full Desc.
const char *const FindColumns[] = {"I.ITEM", "I.[DESC]", "I.SUPPLYLOT", "I.ITEMMSTR", "I.Comments"};

// The type code whose picture a row mark shows.
int pictureCode(int im)
{
    // The row marks from RowPicture start at 1, the picture codes at 0, and the last ones are not
    // in the same order: mark 7 gives code 7, mark 8 gives code 6 and mark 9 gives code 8. Mark 0
    // and marks out of range give -1.
    static const int codes[] = {-1, 0, 1, 2, 3, 4, 5, 7, 6, 8};
    return im >= 0 && im < 10 ? codes[im] : -1;
}

// Paints the row mark: the kind picture with its state overlay.
class RowMarkDelegate : public QStyledItemDelegate {
public:
    RowMarkDelegate(ui::DataSetModel *model, int ovColumn, QObject *parent)
        : QStyledItemDelegate(parent), model_(model), ovColumn_(ovColumn)
    {
    }
    void paint(QPainter *p, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const int im = model_->valueAt(index.row(), index.column()).toInt();
        // A row without an item number has mark 0 and is painted as a plain cell.
        if (im <= 0) {
            QStyledItemDelegate::paint(p, option, index);
            return;
        }
        const int ov = model_->valueAt(index.row(), ovColumn_).toInt();
        // Indexed by the OV value, so the order must match the numbers RowOverlay returns: 1 zero
        // on hand, 2 discontinued, 3 on special.
        static const int overlays[] = {ovNone, ovZeroOnHand, ovDiscontinued, ovOnSpecial};
        const bool selected = (option.state & QStyle::State_Selected) && (option.state & QStyle::State_HasFocus);
        p->fillRect(option.rect, selected ? option.palette.highlight() : option.palette.base());
        p->drawPixmap(option.rect.left(), option.rect.top() + 2,
                      ItemPicture(pictureCode(im), overlays[qBound(0, ov, 3)], 15));
    }

private:
    ui::DataSetModel *model_;
    int ovColumn_;
};

} // namespace

// The first test that holds decides, so the order matters wherever a type passes more than one.
// Types that pass none get 1. The numbers are indexes into the table in pictureCode.
int TfrmListItemPick::RowPicture(int type)
{
    if (IsStock(type))
        return 2;
    if (IsSample(type))
        return 3;
    if (IsLabour(type))
        return 4;
    if (IsNonInvProduct(type))
        return 5;
    if (IsStockItem(type))
        return 6;
    if (IsExpenseItem(type))
        return 7;
    if (IsKit(type))
        return 8;
    if (IsShortEnd(type))
        return 9;
    return 1;
}

// A discontinued stock item with 0 on hand goes from 1 to 2, and to 3 if it is also on special. A
// discontinued item with 5 on hand and no special stays at 0, as the discontinued mark also needs
// an empty stock.
int TfrmListItemPick::RowOverlay(int type, double onHand, bool discontinued, bool onSpecial)
{
    // A later rule overrides an earlier one.
    int ov = 0;
    if (IsStock(type) && onHand == 0)
        ov = 1;
    if (discontinued && onHand == 0)
        ov = 2;
    if (onSpecial)
        ov = 3;
    return ov;
}

// Builds the controls once and leaves every value that belongs to one pick to Prepare, which
// therefore has to come last. A database error in Prepare leaves the constructor as an exception.
TfrmListItemPick::TfrmListItemPick(db::ConnectionPtr con, const QString &userName, const QString &Start,
                                   const QString &PartialText, const TItemTypes &Types, bool NoOrderingOnly,
                                   bool ShowZeroStock, const QString &Vendor, QWidget *parent)
    : QDialog(parent), con_(std::move(con))
{
    setObjectName(QStringLiteral("frmListItemPick"));
    setWindowTitle(QStringLiteral("Item Pick List"));
    resize(769, 452);
    qryList_ = new db::Query(con_, QString(), this);
    qryList_->addCalculatedField(QStringLiteral("IM"), db::FieldType::SmallInt);
    qryList_->addCalculatedField(QStringLiteral("OV"), db::FieldType::SmallInt);
    // IM and OV are not in the statement; they are worked out for a row from its TYPE, ONHAND,
    // DISCONTD and ONSALE, so BaseSQL must keep selecting these fields.
    qryList_->onCalcFields = [](db::DataSet &ds) {
        const QString item = ds[QStringLiteral("ITEM")].asString();
        if (item.trimmed().isEmpty()) {
            ds[QStringLiteral("IM")].setAsInteger(0);
            ds[QStringLiteral("OV")].setAsInteger(0);
            return;
        }
        const int type = ds[QStringLiteral("TYPE")].asInteger();
        ds[QStringLiteral("IM")].setAsInteger(RowPicture(type));
        ds[QStringLiteral("OV")].setAsInteger(RowOverlay(type, ds[QStringLiteral("ONHAND")].asFloat(),
                                                         ds[QStringLiteral("DISCONTD")].asBoolean(),
                                                         ds[QStringLiteral("ONSALE")].asInteger() > 0));
    };

    auto *main = new QVBoxLayout(this);
    pcMain = new QTabWidget(this);
    main->addWidget(pcMain);
    auto *itemsPage = new QWidget(pcMain);
    pcMain->addTab(itemsPage, QStringLiteral("Items"));
    // The Availability page's grids are built when the page is first opened:
    // most picks never open it.
    tsAvailability = nullptr;
    availabilityTab_ = new QWidget(pcMain);
    new QVBoxLayout(availabilityTab_);
    availabilityTab_->layout()->setContentsMargins(0, 0, 0, 0);
    pcMain->addTab(availabilityTab_, QStringLiteral("Availability"));
    BuildItemsPage(itemsPage);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    bbnOK = new QPushButton(LoadZarnResString(2000), this);
    bbnOK->setObjectName(QStringLiteral("bbnOK"));
    bbnCancel = new QPushButton(LoadZarnResString(2001), this);
    bbnCancel->setObjectName(QStringLiteral("bbnCancel"));
    bbnHelp = new QPushButton(LoadZarnResString(2003), this);
    buttons->addWidget(bbnOK);
    buttons->addWidget(bbnCancel);
    buttons->addWidget(bbnHelp);
    main->addLayout(buttons);
    connect(bbnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(bbnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(pcMain, &QTabWidget::currentChanged, this, &TfrmListItemPick::PageChanging);

    Prepare(userName, Start, PartialText, Types, NoOrderingOnly, ShowZeroStock, Vendor);
}

// Runs for a new dialog and again for each reuse of the kept one. The order counts: SetSQL reads
// the check boxes and radio groups, and whether rgShow is hidden, so all of them must be set
// before it.
void TfrmListItemPick::Prepare(const QString &userName, const QString &Start, const QString &PartialText,
                               const TItemTypes &Types, bool NoOrderingOnly, bool ShowZeroStock, const QString &Vendor)
{
    // Read afresh for every pick: the settings may have changed since.
    settings_ = TOutputSettings::Read(*con_);
    FVendor = Vendor.trimmed();
    FItemTypes = Types;
    FPartialText = PartialText.trimmed();
    FNoOrderingOnly = NoOrderingOnly;
    FTypeValues.clear();

    // Every choice as a new dialog has it; the list is read again below.
    {
        // An emptied search box would otherwise read the list at once through textChanged, with
        // the other choices still those of the last pick. The Find button, normally switched by
        // the same signal, is then disabled by hand.
        const QSignalBlocker quiet(edFind);
        edFind->clear();
    }
    bbnFind->setEnabled(false);
    if (pcMain->currentIndex() != 0)
        pcMain->setCurrentIndex(0); // the Availability page clears itself
    rgOrderBy->SetItemIndex(0);
    rgPartial->SetItemIndex(0);
    // The check boxes are connected by clicked, which setChecked does not send, so these resets do
    // not read the list.
    for (QCheckBox *c : {ckbDesc, ckbDiscontinued})
        c->setChecked(false);

    // The default from the settings holds unless the search column has its own: item number (0)
    // goes with Starting, full description (4) with Containing. With no default column for the
    // user (below 0), Description (1) is taken.
    rgType->SetItemIndex(settings_.DefFindType);
    const int findBy = DefaultFindBy(userName);
    rgFindBy->SetItemIndex(findBy < 0 ? 1 : findBy);
    if (findBy == 0)
        rgType->SetItemIndex(0);
    else if (findBy == 4)
        rgType->SetItemIndex(1);

    // The first button stands for no choice of type; button n after it belongs to FTypeValues at n
    // - 1, which is how SetSQL finds the code. Both lists must be filled in the same order.
    QStringList show{LoadZarnResString(5081)};
    FItemTypes.forEach([&](int code) {
        show << GetItemTypeName(code);
        FTypeValues << ITToString(code);
    });
    // The same kinds keep their buttons.
    if (rgShow->Items() != show)
        rgShow->SetItems(show);
    rgShow->SetItemIndex(0);
    // Room for 14 pixels a button plus 20 for the frame: four buttons give 76.
    rgShow->setMinimumHeight(14 * int(show.size()) + 20);
    // One type offers nothing to choose.
    rgShow->setVisible(show.size() > 2 && FPartialText.isEmpty());
    rgPartial->setVisible(!FPartialText.isEmpty());
    ckbZero->setVisible(FItemTypes.contains(itRollStock));
    ckbZero->setEnabled(FItemTypes.contains(itRollStock));
    // Where the box is not offered it is also unchecked, so ShowZeroStock has no effect for such a
    // pick.
    ckbZero->setChecked(ckbZero->isEnabled() && ShowZeroStock);
    pnlDetails->SetRowVisible(TItemDetails::Bin, !settings_.MultiLoc);

    // The list shows the current item's details as it opens and as it moves;
    // a panel shown again on the same item keeps its texts, and with them
    // its layout.
    SetSQL();
    if (qryList_->isEmpty() || pnlDetails->ItemNo().isEmpty())
        pnlDetails->Clear();
    // Comes after the list is open, since PositionOn does nothing on a closed one. The move shows
    // the details of the new row through afterScroll.
    if (!Start.isEmpty())
        PositionOn(Start);
    edFind->setFocus();
}

TfrmListItemPick::~TfrmListItemPick() = default;

namespace {

// The pointer turns null by itself if the dialog is deleted elsewhere, so Kept can test it at any
// time.
QPointer<TfrmListItemPick> &keptPick()
{
    static QPointer<TfrmListItemPick> kept;
    return kept;
}

// Before the application's widgets go, with the program.
void dropKeptPick()
{
    delete keptPick().data();
}

} // namespace

// Returns a dialog ready for this pick. The shared one is used when it is free; with no
// connection, or while it is on screen for another pick, a separate dialog is made and put in own.
// In that case the reference lives no longer than own does, so the caller must hold on to it until
// the pick is over.
TfrmListItemPick &TfrmListItemPick::Kept(const db::ConnectionPtr &con, const QString &userName, const QString &Start,
                                         const QString &PartialText, const TItemTypes &Types, bool NoOrderingOnly,
                                         bool ShowZeroStock, const QString &Vendor,
                                         std::unique_ptr<TfrmListItemPick> &own)
{
    QPointer<TfrmListItemPick> &kept = keptPick();
    if (!con || (kept && kept->isVisible())) {
        own = std::make_unique<TfrmListItemPick>(con, userName, Start, PartialText, Types, NoOrderingOnly, ShowZeroStock,
                                                 Vendor);
        return *own;
    }
    // A dialog of another connection (another dataset, or one now closed)
    // is not shown again.
    if (kept && kept->connection() != con)
        delete kept.data();
    if (!kept) {
        // The static makes the registration happen once, however often the dialog is made anew.
        // The kept dialog has no parent to delete it, so the routine does that when the
        // application object is destroyed.
        static const bool dropped = [] {
            qAddPostRoutine(dropKeptPick);
            return true;
        }();
        Q_UNUSED(dropped);
        kept = new TfrmListItemPick(con, userName, Start, PartialText, Types, NoOrderingOnly, ShowZeroStock, Vendor);
        return *kept;
    }
    kept->Prepare(userName, Start, PartialText, Types, NoOrderingOnly, ShowZeroStock, Vendor);
    return *kept;
}

// Creates the list, the search box, the filters, the details panel and the legend, and connects
// them. The controls are connected after they have been filled, and CallSetSQL ignores a closed
// list, so building the page reads nothing.
void TfrmListItemPick::BuildItemsPage(QWidget *page)
{
    auto *layout = new QHBoxLayout(page);
    dbgData = new ui::DBGrid(qryList_, QStringLiteral("Items"), page);
    // Every item may be listed: no count of them before the first screen.
    dbgData->dataSetModel()->setCountAsRead(true);
    dbgData->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbgData->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The positions are used elsewhere: the delegate sits on column 1 and reads OV from the hidden
    // column 5, and SetSQL sets the widths of the first five by index.
    dbgData->dataSetModel()->setColumns({QStringLiteral("ITEM"), QStringLiteral("IM"), QStringLiteral("DESC"),
                                         QStringLiteral("ONHAND"), QStringLiteral("SUPPLYLOT"), QStringLiteral("OV")});
    dbgData->setItemDelegateForColumn(1, new RowMarkDelegate(dbgData->dataSetModel(), 5, dbgData));
    dbgData->setColumnHidden(5, true);
    dbgData->setColumnWidth(1, 20);
    layout->addWidget(dbgData, 3);
    // A double click follows the same rule as the OK button, which is disabled while no row can be
    // picked.
    connect(dbgData, &QAbstractItemView::doubleClicked, this, [this] {
        if (bbnOK->isEnabled())
            accept();
    });

    auto *right = new QVBoxLayout;
    layout->addLayout(right, 2);
    auto *gbFind = new QGroupBox(LoadZarnResString(5033), page);
    auto *fl = new QVBoxLayout(gbFind);
    auto *fr = new QHBoxLayout;
    edFind = new QLineEdit(gbFind);
    edFind->setAccessibleName(LoadZarnResString(5033));
    edFind->installEventFilter(this);
    bbnFind = new QPushButton(LoadZarnResString(2007), gbFind);
    bbnFind->setObjectName(QStringLiteral("bbnFind"));
    bbnFind->setEnabled(false);
    fr->addWidget(edFind);
    fr->addWidget(bbnFind);
    fl->addLayout(fr);
    auto *radios = new QHBoxLayout;
    rgFindBy = new picklists::TPickRadioGroup(gbFind);
    rgFindBy->setTitle(LoadZarnResString(5034));
    // The order must stay that of FindColumns, and button 4 is also tested by number in Prepare
    // and rgFindByClick.
    rgFindBy->SetItems({LoadZarnResString(3008), LoadZarnResString(3007), LoadZarnResString(3089), QStringLiteral("Old #"),
                        QStringLiteral("Full Desc.")});
    rgType = new picklists::TPickRadioGroup(gbFind);
    rgType->setTitle(QStringLiteral("Find Type"));
    // SetSQL goes by position: 0 matches the start, 2 the end and anything else a part of the
    // text.
    rgType->SetItems({QStringLiteral("Starting"), QStringLiteral("Containing"), QStringLiteral("Ending")});
    rgOrderBy = new picklists::TPickRadioGroup(gbFind);
    rgOrderBy->setTitle(LoadZarnResString(5035));
    // The order must stay that of the ORDER BY table in SetSQL.
    rgOrderBy->SetItems({LoadZarnResString(3008), LoadZarnResString(3007), LoadZarnResString(3089)});
    rgOrderBy->SetItemIndex(0);
    radios->addWidget(rgFindBy);
    radios->addWidget(rgType);
    radios->addWidget(rgOrderBy);
    fl->addLayout(radios);
    right->addWidget(gbFind);

    auto *filters = new QHBoxLayout;
    rgShow = new picklists::TPickRadioGroup(page);
    rgShow->setTitle(QStringLiteral("Show"));
    rgPartial = new picklists::TPickRadioGroup(page);
    rgPartial->setTitle(QStringLiteral("Partial on"));
    rgPartial->SetItems({QStringLiteral("Old #"), LoadZarnResString(3007)});
    rgPartial->SetItemIndex(0);
    rgPartial->hide();
    auto *checks = new QVBoxLayout;
    ckbDesc = new QCheckBox(LoadZarnResString(5036), page);
    ckbDiscontinued = new QCheckBox(QStringLiteral("Show Discontinued "), page);
    ckbZero = new QCheckBox(QStringLiteral("Show Zero Stock"), page);
    checks->addWidget(ckbDesc);
    checks->addWidget(ckbDiscontinued);
    checks->addWidget(ckbZero);
    checks->addStretch();
    filters->addWidget(rgShow);
    filters->addWidget(rgPartial);
    filters->addLayout(checks);
    right->addLayout(filters);

    pnlDetails = new TItemDetails({TItemDetails::Item, TItemDetails::Desc, TItemDetails::Vendor, TItemDetails::Class,
                                   TItemDetails::SubClass, TItemDetails::Family, TItemDetails::Colour, TItemDetails::Tax,
                                   TItemDetails::Unit, TItemDetails::OnHand, TItemDetails::OnOrder, TItemDetails::DyeBatch,
                                   TItemDetails::Roll, TItemDetails::Bin, TItemDetails::PriceType},
                                  page);
    right->addWidget(pnlDetails);

    auto *gbLegend = new QGroupBox(LoadZarnResString(5063), page);
    auto *ll = new QVBoxLayout(gbLegend);
    // The first number is a picture code as pictureCode returns it, not a row mark; -1 stands for
    // a line that explains an overlay alone.
    ll->addWidget(new TItemLegend({{0, ovNone, LoadZarnResString(142)},
                                   {1, ovNone, LoadZarnResString(143)},
                                   {2, ovNone, LoadZarnResString(144)},
                                   {3, ovNone, LoadZarnResString(145)},
                                   {4, ovNone, LoadZarnResString(146)},
                                   {5, ovNone, LoadZarnResString(504)},
                                   {7, ovNone, LoadZarnResString(567)},
                                   {6, ovNone, LoadZarnResString(387)},
                                   {8, ovNone, LoadZarnResString(576)},
                                   {-1, ovDiscontinued, QStringLiteral("Discontinued")},
                                   {-1, ovZeroOnHand, QStringLiteral("Zero on Hand")},
                                   {-1, ovOnSpecial, QStringLiteral("On Special")}},
                                  gbLegend));
    right->addWidget(gbLegend);
    right->addStretch();

    // Typing does not read the list; the text waits for the Find button or the Enter key.
    connect(edFind, &QLineEdit::textChanged, this, [this](const QString &text) {
        bbnFind->setEnabled(!text.isEmpty());
        // An emptied box lists everything again at once.
        if (text.isEmpty())
            CallSetSQL();
    });
    connect(bbnFind, &QPushButton::clicked, this, &TfrmListItemPick::CallSetSQL);
    connect(rgFindBy, &picklists::TPickRadioGroup::clicked, this, &TfrmListItemPick::rgFindByClick);
    // A new way of matching empties the box, and if there was text in it, that lists everything
    // again.
    connect(rgType, &picklists::TPickRadioGroup::clicked, this, [this] { edFind->clear(); });
    for (picklists::TPickRadioGroup *g : {rgOrderBy, rgShow, rgPartial})
        connect(g, &picklists::TPickRadioGroup::clicked, this, &TfrmListItemPick::CallSetSQL);
    for (QCheckBox *c : {ckbDesc, ckbDiscontinued, ckbZero})
        connect(c, &QCheckBox::clicked, this, &TfrmListItemPick::CallSetSQL);
    // A plain callback, which blocking the query's signals does not stop. The opening_ flag keeps
    // it from reading details for rows passed while SetSQL opens the list.
    qryList_->afterScroll = [this](db::DataSet &) {
        if (!opening_)
            ListScrolled();
    };
}

// Enter in the search box starts the search and goes no further, even when the box is empty;
// otherwise the dialog could take it as a press of its default button and end the pick.
bool TfrmListItemPick::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == edFind && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            if (!edFind->text().isEmpty())
                CallSetSQL();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Changing the column drops the text typed for the old one and picks the same matching as Prepare
// does: Starting for the item number, Containing for the full description. The other columns keep
// the matching in force.
void TfrmListItemPick::rgFindByClick()
{
    edFind->clear();
    if (rgFindBy->ItemIndex() == 0)
        rgType->SetItemIndex(0);
    else if (rgFindBy->ItemIndex() == 4)
        rgType->SetItemIndex(1);
}

// Builds the part of the statement that holds whatever is searched: the caller's vendor, types and
// partial text, and the check boxes. It puts the values it names into params. SetSQL falls back on
// this part alone, so it must be a whole statement by itself.
QStringList TfrmListItemPick::BaseSQL(db::Params &params) const
{
    QStringList sql{
        QStringLiteral("SELECT I.ITEM, I.[DESC], V.COMPANY, C.CLASSDESC, I.SUPPLYLOT, I.ONHAND, I.DISCONTD, I.KITNO, I.TYPE,"),
        QStringLiteral("UPPER(I.[DESC]) SORTDESC, UPPER(I.SUPPLYLOT) SORTDYE,"),
        QStringLiteral("(SELECT COUNT(*) FROM SALE S WHERE S.ITEM = I.ITEM AND S.STARTDT <= :Today AND S.ENDDT >= :Today) ONSALE"),
        QStringLiteral("FROM (ITEM I LEFT OUTER JOIN VEND V ON I.VENDOR = V.ID) LEFT OUTER JOIN ITEMCLASS C ON I.CLASS = C.CLASS"),
        QStringLiteral("WHERE 0 = 0")};
    params.insert(QStringLiteral("Today"), QDate::currentDate());
    if (!FVendor.isEmpty()) {
        // Vendor keys are stored right-justified; the one asked for is trimmed.
        sql << QStringLiteral("AND TRIM(I.VENDOR) = :Vendor");
        params.insert(QStringLiteral("Vendor"), FVendor);
    }
    // Unless zero stock is asked for, types 1 and 8 are listed with a quantity other than 0; the
    // other types are listed whatever their quantity.
    if (!ckbZero->isChecked())
        sql << QStringLiteral("AND ((I.TYPE IN (1,8) AND (I.ONHAND <> 0)) OR (NOT I.TYPE IN (1,8)))");
    // A missing flag counts as not discontinued, and a discontinued item stays in the list while
    // its quantity is not 0.
    if (!ckbDiscontinued->isChecked())
        sql << QStringLiteral("AND (((I.DISCONTD IS NULL) OR (I.DISCONTD = FALSE)) OR ((I.DISCONTD = TRUE) AND (I.ONHAND <> 0)))");
    if (!FPartialText.isEmpty()) {
        sql << (rgPartial->ItemIndex() == 1 ? QStringLiteral("AND UPPER(TRIM(I.[DESC])) LIKE :Partial")
                                            : QStringLiteral("AND UPPER(TRIM(I.ITEMMSTR)) LIKE :Partial"));
        params.insert(QStringLiteral("Partial"), db::LikePattern::Contains(FPartialText.toUpper()));
    }
    // Neither the full set nor an empty one limits the types.
    if (!(FItemTypes == ITAll) && !FItemTypes.isEmpty())
        sql << QStringLiteral("AND I.TYPE IN (") + ITsToString(FItemTypes) + QLatin1Char(')');
    if (FNoOrderingOnly)
        sql << QStringLiteral("AND ((I.NoOrdering IS NULL) OR (I.NoOrdering = FALSE))");
    return sql;
}

// Reads the list again from the present state of the controls and shows the details of the row it
// lands on. If the full statement fails, the base one is tried; if that fails too, the exception
// goes to the caller.
void TfrmListItemPick::SetSQL()
{
    db::Params params;
    const QStringList base = BaseSQL(params);
    // Copied before the search adds its parameter, so that the fallback sets no parameter its
    // statement does not name.
    const db::Params baseParams = params;
    QStringList sql = base;
    const QString text = edFind->text().trimmed().toUpper();
    if (!text.isEmpty()) {
        // Indexes are forced into the range of the tables, so a group with nothing chosen (-1)
        // counts as its first button.
        const int by = qBound(0, rgFindBy->ItemIndex(), 4);
        const int kind = qMax(0, rgType->ItemIndex());
        // The column is trimmed and both sides are in capitals, so padding and case do not matter:
        // "oak" by item number with Starting finds keys that begin with OAK after their leading
        // blanks.
        sql << QStringLiteral("AND UPPER(TRIM(%1)) LIKE :Find").arg(QLatin1String(FindColumns[by]));
        params.insert(QStringLiteral("Find"), kind == 0   ? db::LikePattern::StartsWith(text)
                                              : kind == 2 ? db::LikePattern::EndsWith(text)
                                                          : db::LikePattern::Contains(text));
    }
    // isHidden tells whether the group itself was hidden. isVisible would be false for all of it
    // while the dialog is not yet on screen, as when Prepare runs, and the choice would be lost.
    if (!rgShow->isHidden()) {
        const int show = rgShow->ItemIndex();
        if (show > 0 && show - 1 < FTypeValues.size())
            sql << QStringLiteral("AND I.TYPE = ") + FTypeValues.at(show - 1);
    }
    // By item number the key index answers the first screen: its order keeps
    // empty keys first going up and last going down, on every backend, and an
    // ORDER BY that says otherwise (PostgreSQL's own default) sorts every item.
    static const char *const orders[] = {"ORDER BY I.ITEM", "ORDER BY SORTDESC", "ORDER BY SORTDYE"};
    const int order = qBound(0, rgOrderBy->ItemIndex(), 2);
    const bool down = ckbDesc->isChecked();
    // By item number this gives I.ITEM NULLS FIRST, or I.ITEM DESC NULLS LAST when going down; the
    // other two orders get no more than the DESC.
    sql << QLatin1String(orders[order]) + (down ? QStringLiteral(" DESC") : QString())
               + (order != 0 ? QString() : down ? QStringLiteral(" NULLS LAST") : QStringLiteral(" NULLS FIRST"));

    // Opening moves to the first row; the details are shown once, below.
    opening_ = true;
    // Resets the flag on every way out, exceptions included; left set, it would stop the details
    // from following the list.
    const auto opened = qScopeGuard([this] { opening_ = false; });
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const auto open = [this](const QStringList &lines, const db::Params &p) {
        qryList_->close();
        qryList_->clearParams();
        qryList_->setSql(lines);
        for (auto it = p.begin(); it != p.end(); ++it)
            qryList_->setParam(it.key(), it.value());
        qryList_->open();
    };
    {
        // The grid is reset once, below, not at each change of the list's
        // state while it closes and opens again.
        QSignalBlocker quiet(qryList_);
        try {
            try {
                open(sql, params);
            } catch (const std::exception &) {
                // This list has neither the search, the chosen type nor an order, but the user
                // still gets the items that the pick allows.
                open(base, baseParams);
            }
        } catch (...) {
            QApplication::restoreOverrideCursor();
            // Signals must be on again before the reload, so that the grid shows the state the
            // failed opening left. The cursor is restored first, as the normal path below is not
            // reached.
            quiet.unblock();
            dbgData->dataSetModel()->reload();
            throw;
        }
    }
    QApplication::restoreOverrideCursor();
    const struct {
        const char *field;
        QString label;
        int width;
    } columns[] = {{"ITEM", LoadZarnResString(3008), 110}, {"IM", QStringLiteral(" "), 20}, {"DESC", LoadZarnResString(3037), 220},
                   {"ONHAND", LoadZarnResString(3087), 70}, {"SUPPLYLOT", LoadZarnResString(3089), 90}};
    // Set again after each opening and before the reload, so the grid shows the labels and the
    // quantity format. A field that is not found is passed over.
    for (const auto &c : columns)
        if (db::Field *f = qryList_->findField(QLatin1String(c.field)))
            f->displayLabel = c.label;
    if (db::Field *f = qryList_->findField(QStringLiteral("ONHAND")))
        f->displayFormat = settings_.QtyFormat;
    dbgData->dataSetModel()->reload();
    // Covers the five visible columns in the order given to setColumns; the hidden OV column has
    // no entry.
    for (int i = 0; i < 5; ++i)
        dbgData->setColumnWidth(i, columns[i].width);
    // Called directly, because afterScroll was held back while the list opened and opening_ is
    // still set here.
    ListScrolled();
}

void TfrmListItemPick::CallSetSQL()
{
    // The controls can send signals while the list is closed, before the first opening or after
    // PickEnded, and these must not open it. SetSQL may throw, and an exception must not leave a
    // Qt slot, hence the guard.
    if (qryList_->isActive())
        ui::runGuarded([this] { SetSQL(); });
}

void TfrmListItemPick::ListScrolled()
{
    const bool row = qryList_->isActive() && !qryList_->isEmpty();
    bbnOK->setEnabled(row);
    if (row)
        pnlDetails->ShowItem(*con_, qryList_->fieldByName(QStringLiteral("ITEM")).asString(), settings_);
}

// Does a search by item number with Starting, as if typed by the user, then moves to the text
// itself if it is a whole key.
void TfrmListItemPick::FindItemsStarting(const QString &text)
{
    rgFindBy->SetItemIndex(0);
    rgType->SetItemIndex(0);
    edFind->setText(text.trimmed());
    SetSQL();
    PositionOn(text);
}

// Tries the key as given, then in its stored form: capitals, padded on the left to 15 characters,
// so "ab12" becomes 11 blanks and AB12. If neither is found the list goes to its first row and the
// result is false.
bool TfrmListItemPick::PositionOn(const QString &item)
{
    if (!qryList_->isActive())
        return false;
    const db::LocateOptions ci{true, false};
    if (qryList_->locate(QStringLiteral("ITEM"), {item}, ci))
        return true;
    const QString stored = item.trimmed().toUpper().rightJustified(15);
    if (qryList_->locate(QStringLiteral("ITEM"), {stored}, ci))
        return true;
    qryList_->first();
    return false;
}

void TfrmListItemPick::GetItem(QString &Item) const
{
    // Cleared first, so an empty text tells the caller that there was no row to pick.
    Item.clear();
    if (qryList_->isActive() && !qryList_->isEmpty())
        Item = qryList_->fieldByName(QStringLiteral("ITEM")).asString();
}

// The kept dialog stays in memory between picks; closing the list ends its query until Prepare
// opens it again.
void TfrmListItemPick::PickEnded()
{
    qryList_->close();
}

bool TfrmListItemPick::selectKey(const QString &key)
{
    const bool found = PositionOn(key);
    // Does not count on a move having taken place to refresh the details and the OK button.
    ListScrolled();
    return found;
}

bool TfrmListItemPick::ShowAvailability()
{
    // PageChanging runs inside this call and may turn back to the Items page, so the index is read
    // afterwards to learn whether the page was really opened.
    pcMain->setCurrentIndex(1);
    return pcMain->currentIndex() == 1;
}

void TfrmListItemPick::PageChanging(int index)
{
    if (index == 1) {
        QString item;
        GetItem(item);
        TAvailItem a;
        // The database is read last, once there is an item and its type has availability. The type
        // comes from the details panel, which must therefore show the current row.
        if (item.isEmpty() || !TItemAvailability::HasAvailability(pnlDetails->ItemType()) || !a.Read(*con_, item)) {
            // Without the block, going back to page 0 would call this method again from within
            // itself.
            QSignalBlocker block(pcMain);
            pcMain->setCurrentIndex(0);
            return;
        }
        // Built at the first opening and reused after that; leaving the page just clears it.
        if (!tsAvailability) {
            tsAvailability = new TAvailabilityPage(con_, settings_, availabilityTab_);
            availabilityTab_->layout()->addWidget(tsAvailability);
            tsAvailability->show();
        }
        ui::runGuarded([&] { tsAvailability->ShowItem(a); });
    } else if (tsAvailability) {
        tsAvailability->Clear();
    }
}

} // namespace zarn::orders

// "Stock Wastage": stock taken to a job, brought back and wasted.
#include "zarn/ip/StockReturns.h"

#include "StockForms.h"

#include "zarn/base/Calc.h"
#include "zarn/base/GridUtil.h"
#include "zarn/base/KvoUtil.h"
#include "zarn/base/ModuleShell.h"
#include "zarn/base/ModuleStart.h"
#include "zarn/base/Print.h"
#include "zarn/base/StrUtil.h"
#include "zarn/base/TblSys.h"
#include "zarn/common/ItemTypes.h"
#include "zarn/common/Messages.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/Errors.h"
#include "zarn/db/NumberText.h"
#include "zarn/db/Query.h"
#include "zarn/ip/IPPosting.h"
#include "zarn/ip/POFactorPicks.h"
#include "zarn/layout/Layout.h"
#include "zarn/layout/LayoutRun.h"
#include "zarn/orders/OrderDialogs.h"
#include "zarn/picklists/OrderDocumentPicks.h"
#include "zarn/ui/DataControls.h"
#include "zarn/ui/DataSetModel.h"
#include "zarn/ui/Prompt.h"

#include <QApplication>
#include <map>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace zarn::ip {

using namespace layout;

namespace {

// Wraps a plain literal as a QString. The text is read as Latin-1, so a literal with characters
// outside that set would come out garbled.
QString sw(const char *s)
{
    return QString::fromLatin1(s);
}

// Serves both as the length limit of the number box and as the width ChooseDocument pads a number
// to, so the two stay in step.
constexpr int kDocNumberSize = 8;

// Number of stored units in one display unit of the line. A null factor is turned into 0.0 first,
// and DivideOK then sees the value before it is used as a divisor in shown().
double dspFactor(const db::DataSet &ds)
{
    return DivideOK(ds[sw("DspFactor")].isNull() ? 0.0 : ds[sw("DspFactor")].asFloat());
}

// A stored quantity in the line's display unit.
QVariant shown(const QVariant &stored, double factor)
{
    // An empty quantity stays empty instead of turning into 0, because the difference between "not
    // entered" and zero decides whether a document can be posted.
    if (stored.isNull() || !stored.isValid())
        return {};
    // With a stored 30 and a factor of 12 the line shows 2.5. The onSetText handler in openLines
    // does the reverse, 2.5 * 12 = 30.
    return RoundTo2DP(stored.toDouble() / factor);
}

// Decides which lines belong in this window. The line filter and the edit check in openLines both
// use it, so a kind added here becomes visible and editable together.
bool stockKind(int type)
{
    const TItemType t = GetItemType(type);
    return t == itRollStock || t == itStockItem;
}

// Expects the columns in the order of the CUST queries in showHeader and actPrint: company 0,
// first name 1, business flag 2, title 3. An empty row, meaning no such customer, gives an empty
// name.
QString customerDisplay(const QVariantList &c)
{
    // Company for a business, else title, first name and company.
    if (c.isEmpty())
        return {};
    if (c.value(2).toBool())
        return c.value(0).toString().trimmed();
    QStringList parts;
    // The index order 3, 1, 0 sets the printed order, and blank parts are skipped so no double
    // spaces appear. Title T, no first name and company C gives "T C".
    for (int i : {3, 1, 0})
        if (!c.value(i).toString().trimmed().isEmpty())
            parts << c.value(i).toString().trimmed();
    return parts.join(QLatin1Char(' '));
}

// Builds the docket from three connections that actPrint fills: rvOE with one header row, rvTaken
// and rvReturn with the ticked lines. The field names used here must match the column names given
// there.
TLayout layersDocket()
{
    const QString oe = sw("rvOE"), taken = sw("rvTaken"), back = sw("rvReturn");
    TLayout l;
    l.name = QLatin1String(kLayersDocket);
    l.title = sw("Layers Docket");
    // Printable width between the margins. Right-justified texts and the rules are sized from it,
    // so a change of margins moves them along.
    const double w = l.PageWidth() - l.marginLeft - l.marginRight;
    const QString q = sw("0.00");
    l.bands.push_back(Band(TBandKind::PageHeader, 0.5,
                           {DataText(0, 0, 4.5, sw("CompanyInfo_CompanyName"), {}, Font(14, true), TJustify::Left, sw("rvSys")),
                            Text(4.5, 0, sw("Layers Docket"), Font(14, true), TJustify::Right, w - 4.5),
                            PageNumber(4.5, 0.28, w - 4.5, sw("Page %p of %c"), Font(8)), HLine(0, 0.46, w, 0.02)}));
    const auto label = [](double x, double y, const char *text) { return Text(x, y, QLatin1String(text), Font(9, true)); };
    // Shorthand for a header value. It is bound to rvOE, which suits the report header band but
    // not the line bands, whose fields leave the connection to their own band.
    const auto field = [&](double x, double y, double width, const char *name) {
        return DataText(x, y, width, QLatin1String(name), {}, Font(9), TJustify::Left, oe);
    };
    l.bands.push_back(Band(TBandKind::ReportHeader, 1.9,
                           {label(0, 0, "Document :"), field(1.2, 0, 0.3, "Type"), field(1.5, 0, 1.2, "Number"),
                            label(3.6, 0, "Date :"), DataText(4.6, 0, 1.2, sw("Date"), {}, Font(9), TJustify::Left, oe),
                            label(0, 0.22, "Customer :"), field(1.2, 0.22, 0.8, "ID"), field(2.0, 0.22, 3.5, "CustomerDSP"),
                            label(0, 0.44, "Contact :"), field(1.2, 0.44, 2.3, "Contact"), label(3.6, 0.44, "Phone :"),
                            field(4.6, 0.44, 2.0, "Phone"), label(0, 0.66, "Job :"), field(1.2, 0.66, 1.0, "JobNo"),
                            field(2.2, 0.66, 4.0, "JobDesc"), label(0, 0.88, "Salesperson :"), field(1.2, 0.88, 2.3, "SalesMan"),
                            label(3.6, 0.88, "Lay Date :"), DataText(4.6, 0.88, 1.2, sw("LayDate"), {}, Font(9), TJustify::Left, oe),
                            label(0, 1.1, "Ship To :"), field(1.2, 1.1, 2.6, "ShipTo1"), field(3.8, 1.1, 2.6, "ShipTo2"),
                            field(1.2, 1.3, 2.6, "ShipTo3"), field(3.8, 1.3, 2.6, "ShipTo4"), field(1.2, 1.5, 2.6, "ShipTo5"),
                            field(3.8, 1.5, 2.6, "ShipTo6")},
                           oe));
    // Each list's heading prints once, before its rows (one group: one document).
    const auto heading = [&](const char *title, const char *a, const char *b, const char *controller) {
        // The controller names the data band this heading belongs to, and Number is the group key.
        // actPrint writes the same document number into each row, so the key doesn't change
        // between rows and the heading isn't repeated.
        TLayoutBand band = Band(TBandKind::GroupHeader, 0.5,
                                {Text(0, 0.08, QLatin1String(title), Font(10, true)), label(0, 0.28, "Item"),
                                 label(1.4, 0.28, "Description"), Text(4.6, 0.28, QLatin1String(a), Font(9, true), TJustify::Right, 0.9),
                                 Text(5.5, 0.28, QLatin1String(b), Font(9, true), TJustify::Right, 0.9), label(6.5, 0.28, "Unit")});
        band.controller = QLatin1String(controller);
        band.groupKey = {sw("Number")};
        return band;
    };
    // The band's last argument, dbTaken, is the name its heading refers to as controller. Renaming
    // one without the other would break the link; the same holds for dbReturn below.
    l.bands.push_back(Band(TBandKind::Data, 0.22,
                           {DataText(0, 0, 1.4, sw("Item"), {}, Font(9)), DataText(1.4, 0, 3.2, sw("Desc"), {}, Font(9)),
                            DataText(4.6, 0, 0.9, sw("QtyShip"), q, Font(9), TJustify::Right),
                            DataText(5.5, 0, 0.9, sw("ActualTaken"), q, Font(9), TJustify::Right),
                            DataText(6.5, 0, 0.8, sw("DspUnitOfM"), {}, Font(9))},
                           taken, sw("dbTaken")));
    l.bands.push_back(heading("Taken to the job", "Sold", "Taken", "dbTaken"));
    l.bands.push_back(Band(TBandKind::Data, 0.22,
                           {DataText(0, 0, 1.4, sw("Item"), {}, Font(9)), DataText(1.4, 0, 3.2, sw("Desc"), {}, Font(9)),
                            DataText(4.6, 0, 0.9, sw("Expected"), q, Font(9), TJustify::Right),
                            DataText(5.5, 0, 0.9, sw("ActualReturned"), q, Font(9), TJustify::Right),
                            DataText(6.5, 0, 0.8, sw("DspUnitOfM"), {}, Font(9))},
                           back, sw("dbReturn")));
    l.bands.push_back(heading("Returned to stock", "Expected", "Returned", "dbReturn"));
    l.bands.push_back(Band(TBandKind::ReportFooter, 0.8,
                           {HLine(0, 0.1, w), Text(0, 0.2, sw("Checked by : ____________________    Date : ____________"), Font(9))}));
    return l;
}

// Registers the builder function itself under kLayersDocket, the same name actPrint passes to
// Execute.
void declareStockReturnLayouts(LayoutRegistry &r)
{
    r.add(QLatin1String(kLayersDocket), layersDocket);
}

ZARN_REGISTER_LAYOUTS(declareStockReturnLayouts)

} // namespace

// Keeps to one window where there is a main window: one already found beneath it is brought
// forward, with its document and unsaved edits left as they are. Without a main window there is
// nothing to search, and a new form is shown.
void ShowStockWastage()
{
    TModuleMainWindow *main = TModuleMainWindow::Current();
    if (main) {
        if (auto *open = main->findChild<TfrmStockReturns *>()) {
            open->activateWindow();
            open->setFocus();
            return;
        }
    }
    auto *form = new TfrmStockReturns;
    // The form is created with no parent and no pointer to it is kept here, so closing it is what
    // frees it.
    form->setAttribute(Qt::WA_DeleteOnClose);
    if (main) {
        main->trackWindow(sw("StockReturns"), form);
        main->ShowChildCentred(form);
    } else {
        form->show();
    }
}

TfrmStockReturns::TfrmStockReturns(QWidget *parent)
    : QWidget(parent), sys_(StockSys()), userName_(CurrentModuleUser().userName)
{
    setObjectName(sw("frmStockReturns"));
    setWindowTitle(sw("Stock Wastage"));
    auto *root = new QHBoxLayout(this);
    auto *left = new QVBoxLayout;

    auto *doc = new QGroupBox(LoadZarnResString(26), this);
    auto *docBox = new QHBoxLayout(doc);
    dbedUser = new QLineEdit(doc);
    dbedUser->setObjectName(sw("dbedUser"));
    dbedUser->setMaxLength(kDocNumberSize);
    // The event filter turns a double click in the number box into a pick; the one on the grid
    // handles Space, Enter and F5. Both end up in eventFilter, which tells them apart by the
    // watched object.
    dbedUser->installEventFilter(this);
    rgDocType = new QButtonGroup(doc);
    rbOrder = new QRadioButton(sw("Order"), doc);
    rbOrder->setObjectName(sw("rbOrder"));
    rbInvoice = new QRadioButton(sw("Invoice"), doc);
    rbInvoice->setObjectName(sw("rbInvoice"));
    rgDocType->addButton(rbOrder, 0);
    rgDocType->addButton(rbInvoice, 1);
    rbInvoice->setChecked(true);
    docBox->addWidget(new QLabel(sw("Number :"), doc));
    docBox->addWidget(dbedUser);
    docBox->addWidget(rbOrder);
    docBox->addWidget(rbInvoice);
    docBox->addStretch();
    left->addWidget(doc);

    auto *head = new QGroupBox(sw("Customer"), this);
    auto *headBox = new QVBoxLayout(head);
    // Each pair holds the address of a member pointer, so the loop creates the label and stores it
    // in the member in one go. The name becomes the object name.
    for (auto [w, name] : {std::pair{&lblCustomer, "lblCustomer"}, std::pair{&lblJob, "lblJob"}, std::pair{&lblDate, "lblDate"},
                           std::pair{&lblTotal, "lblTotal"}}) {
        *w = new QLabel(head);
        (*w)->setObjectName(QLatin1String(name));
        headBox->addWidget(*w);
    }
    left->addWidget(head);

    auto *details = new QGroupBox(sw("Details"), this);
    details->setObjectName(sw("gbDetails"));
    auto *detailsBox = new QVBoxLayout(details);
    dbgDetails = new ui::DBGrid(details->title(), details);
    dbgDetails->setObjectName(sw("dbgDetails"));
    dbgDetails->setMinimumSize(900, 240);
    dbgDetails->installEventFilter(this);
    detailsBox->addWidget(dbgDetails);
    left->addWidget(details, 1);
    root->addLayout(left, 1);

    bbnOK = StockButton(LoadZarnResString(2000), "bbnOK", this);
    bbnPost = StockButton(LoadZarnResString(2035), "bbnPost", this);
    bbnPick = StockButton(LoadZarnResString(2002), "bbnPick", this);
    bbnPrint = StockButton(LoadZarnResString(2009), "bbnPrint", this);
    bbnAll = StockButton(sw("All"), "bbnAll", this);
    bbnNone = StockButton(sw("None"), "bbnNone", this);
    bbnChangeUofM = StockButton(sw("Change Unit Of Measure"), "bbnChangeUofM", this);
    // Pick is enabled only while the number box has the focus. If a click moved the focus to the
    // button, RefreshCommands would disable it in the middle of that click.
    bbnPick->setFocusPolicy(Qt::NoFocus);
    root->addLayout(StockButtonColumn(this, {{bbnOK, [this] { close(); }},
                                             {bbnPost, [this] { actPost(); }},
                                             {bbnPick, [this] { actPick(); }},
                                             {bbnPrint, [this] { actPrint(); }},
                                             {bbnAll, [this] { actAll(); }},
                                             {bbnNone, [this] { actNone(); }},
                                             {bbnChangeUofM, [this] { actChangeUofM(); }}}));

    connect(dbedUser, &QLineEdit::returnPressed, this,
            [this] { ui::runGuarded([this] { ChooseDocument(dbedUser->text(), rbInvoice->isChecked()); }); });
    // idClicked comes from a user's click and not from setChecked, so the initial selection above
    // doesn't trigger it. Orders and invoices are looked up by number and type together, so
    // switching type empties the box, and the empty text makes ChooseDocument close the current
    // document.
    connect(rgDocType, &QButtonGroup::idClicked, this, [this] {
        dbedUser->clear();
        ui::runGuarded([this] { ChooseDocument(QString(), rbInvoice->isChecked()); });
    });
    // Only the Ticked column reacts here. The field is found through the model because column
    // positions shift when the location column is left out.
    connect(dbgDetails, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex &index) {
        const db::Field *f = dbgDetails->dataSetModel() ? dbgDetails->dataSetModel()->fieldAt(index.column()) : nullptr;
        if (f && f->name().compare(QLatin1String("Ticked"), Qt::CaseInsensitive) == 0)
            ToggleTick();
    });
    // Needed because the Pick button depends on where the focus is. The form is given as context
    // object, so Qt drops the connection when the form goes.
    connect(qApp, &QApplication::focusChanged, this, [this] { RefreshCommands(); });
    resize(1150, 520);
    RefreshCommands();
}

// Lets go of the document when the form is destroyed without a close event. An exception leaving a
// destructor would end the program, so it is swallowed here.
TfrmStockReturns::~TfrmStockReturns()
{
    try {
        closeDocument();
    } catch (const std::exception &) {
        // the row is let go with the window either way
    }
}

// Returns the window to its empty state; it can be called with nothing open. The grid is unbound
// before the lines table is destroyed, as it would otherwise still point at it.
void TfrmStockReturns::closeDocument()
{
    if (dbgDetails)
        dbgDetails->bind(nullptr);
    lines_.reset();
    // The header record is kept in edit state purely to hold it. Cancelling gives it up without
    // writing anything.
    if (oe_ && oe_->isActive() && oe_->state() == db::DataSetState::Edit)
        oe_->cancel();
    oe_.reset();
    number_.clear();
    type_.clear();
    // Ticks are record numbers of the closed document's lines, so they must not carry over to the
    // next one. The header and buttons are refreshed last so that they see the cleared state.
    ticks_.clear();
    showHeader();
    RefreshCommands();
}

// Checks the document first and replaces the shown one afterwards. A refusal by the first query
// therefore throws while the earlier document is still open; a failure after closeDocument leaves
// the window empty. Returns false only for empty text.
bool TfrmStockReturns::ChooseDocument(const QString &typed, bool invoice)
{
    const QString text = typed.trimmed().toUpper();
    if (text.isEmpty()) {
        closeDocument();
        dbedUser->clear();
        return false;
    }
    // The key is matched in its right-justified, eight-character form, while the box shows it
    // trimmed. number_ keeps the padded form because the later queries and ranges compare against
    // it.
    const QString number = RightJustify(text, kDocNumberSize);
    const QString type = invoice ? sw("I") : sw("O");
    dbedUser->setText(number.trimmed());
    db::Connection &con = *sys_.MainCon();
    // A plain read, done before any table is opened or held. The three columns are tested in order
    // below, and the first one that is set decides the message.
    const QVariantList row = con.row(sw("SELECT INTERNAL, STOCKTRANS, StockReturned FROM OE WHERE NUMBER = :N AND \"TYPE\" = :T"),
                                     {{sw("N"), number}, {sw("T"), type}});
    if (row.isEmpty())
        throw EZarnException(6006, {26});
    if (row.value(0).toBool())
        throw EZarnException(6310, {26, 530});
    if (row.value(1).toBool())
        throw EZarnException(6310, {26, 531});
    if (row.value(2).toBool())
        throw EZarnException(6559);
    // Comes after the checks and before the new record is taken, so the window never holds two
    // headers at once. It also empties number_, type_ and the ticks.
    closeDocument();
    auto oe = std::make_unique<db::Table>(sys_.MainCon(), sw("OE"));
    oe->setIndexName(sw("PK_NUMBER_TYPE"));
    oe->open();
    oe->setRange({number, type}, {number, type});
    // The record was read a moment ago by the query, but it may have gone since, so the position
    // is checked again before the edit.
    if (!oe->findKey({number, type}))
        throw EZarnException(6006, {26});
    // Held while shown: another user cannot change the document meanwhile.
    try {
        oe->edit();
    } catch (const db::DbError &) {
        throw EZarnException(6095, {26});
    }
    // Assigned only once edit() has succeeded, so a header that couldn't be held never becomes the
    // current document.
    oe_ = std::move(oe);
    number_ = number;
    type_ = type;
    dbedUser->setText(number.trimmed());
    // Relies on number_ and type_ being set just above, since openLines uses them as its range.
    openLines();
    showHeader();
    RefreshCommands();
    return true;
}

// Sets up the line table in a fixed order: calculated fields and hooks first, then open and range,
// then field handlers, ticks and finally the grid. number_ and type_ must already name the
// document.
void TfrmStockReturns::openLines()
{
    auto lines = std::make_unique<db::Table>(sys_.MainCon(), sw("OEDet"));
    db::Table &l = *lines;
    l.setIndexName(sw("LISTORDER"));
    // These fields exist only in the table object and are filled by onCalcFields; nothing of them
    // is stored. Strings get a size of 40, the other types 0.
    for (const auto &[name, type] :
         {std::pair{"ItemType", db::FieldType::Integer}, std::pair{"IMIndex", db::FieldType::Integer},
          std::pair{"ShortName", db::FieldType::String}, std::pair{"Company", db::FieldType::String},
          std::pair{"Expected", db::FieldType::Double}, std::pair{"Wastage", db::FieldType::Double},
          std::pair{"Ticked", db::FieldType::Boolean}})
        l.addCalculatedField(QLatin1String(name), type, type == db::FieldType::String ? 40 : 0);
    db::Connection &con = *sys_.MainCon();
    l.onCalcFields = [this, &con](db::DataSet &ds) {
        const QVariant type = con.scalar(sw("SELECT \"TYPE\" FROM ITEM WHERE ITEM = :I"), {{sw("I"), ds[sw("Item")].asString()}});
        // For a line whose item is gone, ItemType stays null. The initial ticking further down
        // relies on this to skip such lines.
        if (type.isValid() && !type.isNull()) {
            ds[sw("ItemType")].setAsInteger(type.toInt());
            // Kinds 0 to 6 are taken over unchanged and short ends become 7. Any other kind leaves
            // IMIndex null, which its text handler shows as blank.
            const int kind = GetItemType(type.toInt());
            if (kind >= 0 && kind <= 6)
                ds[sw("IMIndex")].setAsInteger(kind);
            else if (kind == itShortEnd)
                ds[sw("IMIndex")].setAsInteger(7);
        }
        if (!ds[sw("ItemLoc")].isNull())
            ds[sw("ShortName")].setAsString(
                con.scalar(sw("SELECT ShortName FROM ItemLocations WHERE ID = :I"), {{sw("I"), ds[sw("ItemLoc")].asInteger()}})
                    .toString());
        if (!ds[sw("ParentVend")].asString().trimmed().isEmpty())
            ds[sw("Company")].setAsString(
                con.scalar(sw("SELECT COMPANY FROM VEND WHERE ID = :I"), {{sw("I"), ds[sw("ParentVend")].asString()}}).toString());
        // Ticked is worked out from ticks_ whenever the row is calculated, so code that changes
        // ticks_ has to reload the model for the grid to follow.
        ds[sw("Ticked")].setAsBoolean(ticks_.contains(ds[sw("RecordNo")].asFloat()));
        // Expected stays empty until a taken quantity is entered, and Wastage until a returned one
        // is too. All figures are in stored units: 120 taken and 100 sold gives 20 expected; with
        // 15 returned, 5 are wasted.
        if (!ds[sw("ActualTaken")].isNull()) {
            const double expected = ds[sw("ActualTaken")].asFloat() - ds[sw("QtyShip")].asFloat();
            ds[sw("Expected")].setAsFloat(RoundTo2DP(expected));
            if (!ds[sw("ActualReturned")].isNull())
                ds[sw("Wastage")].setAsFloat(RoundTo2DP(expected - ds[sw("ActualReturned")].asFloat()));
        }
    };
    // Roll and stock-item lines, and lines whose item is gone.
    l.setFilterCallback([&con](db::DataSet &ds) {
        const QVariant type = con.scalar(sw("SELECT \"TYPE\" FROM ITEM WHERE ITEM = :I"), {{sw("I"), ds[sw("Item")].asString()}});
        return !type.isValid() || type.isNull() || stockKind(type.toInt());
    });
    l.setFiltered(true);
    // Lines can't be added or removed here. SilentAbort stops the operation from within the hook,
    // and the delete hook reuses the same function.
    l.beforeInsert = [](db::DataSet &) { throw db::SilentAbort(); };
    l.beforeDelete = l.beforeInsert;
    // Stricter than the filter: a line whose item no longer exists is listed, but an attempt to
    // edit it is stopped here.
    l.beforeEdit = [&con](db::DataSet &ds) {
        const QVariant type = con.scalar(sw("SELECT \"TYPE\" FROM ITEM WHERE ITEM = :I"), {{sw("I"), ds[sw("Item")].asString()}});
        if (!type.isValid() || type.isNull() || !stockKind(type.toInt()))
            throw db::SilentAbort();
    };
    // A posted quantity may be the last one missing, which changes the answer of CanPost.
    l.afterPost = [this](db::DataSet &) { RefreshCommands(); };
    l.open();
    l.setRange({number_, type_}, {number_, type_});
    const QString qf = sys_.GetQtyDisplayFormat();
    // First locks all fields, then the loop below opens just ActualTaken and ActualReturned. The
    // order matters, as the reverse would lock those two again.
    for (const auto &f : l.fields())
        f->readOnly = true;
    for (const char *name : {"QtyShip", "ActualTaken", "ActualReturned", "Expected", "Wastage"}) {
        db::Field &f = l[QLatin1String(name)];
        f.displayFormat = qf;
        // Affects the displayed text only; the field keeps its stored value. A null quantity shows
        // as blank and not as a formatted zero.
        f.onGetText = [qf](const db::Field &field) {
            const QVariant v = shown(field.value(), dspFactor(field.dataSet()));
            return v.isNull() ? QString() : db::formatValue(db::FieldType::Double, v, qf);
        };
    }
    for (const char *name : {"ActualTaken", "ActualReturned"}) {
        db::Field &f = l[QLatin1String(name)];
        f.readOnly = false;
        // Converts typed text from the display unit to stored units. With a factor of 12, typing
        // 2.5 stores 30. Text that isn't a number raises an error and leaves the field unchanged.
        f.onSetText = [](db::Field &field, const QString &text) {
            // Blank input makes the field null again, so missingCount counts the line as not
            // entered and posting is turned off once the row is saved.
            if (text.trimmed().isEmpty()) {
                field.clear();
                return;
            }
            const auto v = db::typedDouble(text.trimmed());
            if (!v)
                throw EZarnException(6097);
            field.setAsFloat(RoundTo2DP(*v * dspFactor(field.dataSet())));
        };
    }
    l[sw("Item")].displayLabel = LoadZarnResString(3008);
    l[sw("Item")].onGetText = [](const db::Field &f) { return f.asString().trimmed(); };
    l[sw("QtyShip")].displayLabel = LoadZarnResString(3071);
    l[sw("Desc")].displayLabel = LoadZarnResString(3007);
    l[sw("ActualTaken")].displayLabel = sw("Taken");
    l[sw("ActualReturned")].displayLabel = sw("Returned");
    l[sw("IMIndex")].displayLabel = sw(" ");
    l[sw("IMIndex")].onGetText = [](const db::Field &f) { return f.isNull() ? QString() : GetItemTypeName(f.asInteger()); };
    l[sw("ShortName")].displayLabel = LoadZarnResString(3131);
    l[sw("Expected")].displayLabel = sw("Expected");
    l[sw("Wastage")].displayLabel = sw("Wastage");
    l[sw("DspUnitOfM")].displayLabel = LoadZarnResString(3143);
    l[sw("Company")].displayLabel = LoadZarnResString(3152);
    l[sw("Ticked")].displayLabel = LoadZarnResString(3202);
    // Moving the pointer doesn't move the table, so the reference l stays valid for the rest of
    // the method.
    lines_ = std::move(lines);
    // Every roll and stock line starts ticked.
    for (l.first(); !l.eof(); l.next())
        if (!l[sw("ItemType")].isNull())
            ticks_ << l[sw("RecordNo")].asFloat();
    // The ticking loop ran to the end of the table, so go back to the first line before the grid
    // is attached. Binding after the loop also means the grid starts with the ticks complete.
    l.first();
    dbgDetails->bind(&l);
    QStringList columns{sw("Item"),    sw("IMIndex"),     sw("ShortName"), sw("Desc"),           sw("Company"), sw("QtyShip"),
                        sw("DspUnitOfM"), sw("ActualTaken"), sw("Expected"), sw("ActualReturned"), sw("Wastage"), sw("Ticked")};
    // The location column is shown only when the system works with several locations. Column
    // numbers therefore vary, and columnOf looks them up by name.
    if (!sys_.MultiLoc())
        columns.removeAll(sw("ShortName"));
    dbgDetails->dataSetModel()->setColumns(columns);
    dbgDetails->setEditing(true);
    // Looked up with at(), which throws for a missing key, so a column added to the list above
    // needs a width here too. The spare ShortName entry does no harm when that column is dropped.
    const std::map<QString, int> widths{{sw("Item"), 110},      {sw("IMIndex"), 85},     {sw("ShortName"), 70},
                                        {sw("Desc"), 180},      {sw("Company"), 110},    {sw("QtyShip"), 70},
                                        {sw("DspUnitOfM"), 40}, {sw("ActualTaken"), 60}, {sw("Expected"), 60},
                                        {sw("ActualReturned"), 60}, {sw("Wastage"), 60}, {sw("Ticked"), 30}};
    for (int c = 0; c < columns.size(); ++c)
        dbgDetails->setColumnTextWidth(c, widths.at(columns[c]));
    StretchGridColumn(dbgDetails, &l[sw("Desc")]);
    // Starting or ending an edit changes whether posting is allowed, since CanPost requires the
    // browse state.
    connect(&l, &db::DataSet::stateChanged, this, [this] { RefreshCommands(); });
}

// Fills the labels from the held header record, or clears them when no document is open.
// closeDocument also calls it, hence the check for labels that aren't there.
void TfrmStockReturns::showHeader()
{
    if (!lblCustomer)
        return;
    if (!HasDocument()) {
        for (QLabel *w : {lblCustomer, lblJob, lblDate, lblTotal})
            w->clear();
        return;
    }
    db::Table &o = *oe_;
    const QVariantList c = sys_.MainCon()->row(sw("SELECT COMPANY, FIRSTNAME, BUSRES, TITLE, CONTACT, PHONE FROM CUST WHERE ID = :I"),
                                               {{sw("I"), o[sw("ID")].asString()}});
    lblCustomer->setText(o[sw("ID")].asString().trimmed() + sw(" - ") + customerDisplay(c));
    // The untrimmed job number is kept for the lookup and trimmed only for display and for the
    // blank test.
    const QString job = o[sw("JobNo")].asString();
    lblJob->setText(job.trimmed().isEmpty()
                        ? QString()
                        : sw("Job : ") + job.trimmed() + sw(" - ")
                              + sys_.MainCon()->scalar(sw("SELECT \"DESC\" FROM JOBS WHERE JOBNO = :J"), {{sw("J"), job}}).toString());
    lblDate->setText(sw("Date : ") + o[sw("Date")].asDate().toString(db::shortDateFormat()));
    // Either amount may be null and then counts as zero, so a document without tax still shows its
    // subtotal.
    const Money total = (o[sw("SubTotal")].isNull() ? Money() : o[sw("SubTotal")].asMoney())
                        + (o[sw("FedTax")].isNull() ? Money() : o[sw("FedTax")].asMoney());
    lblTotal->setText(sw("Total : ") + db::formatValue(db::FieldType::Money, QVariant::fromValue(total), sys_.GetPriceDisplayFormat()));
}

// Position of a field in the grid as currently laid out, ignoring case, or -1 when it isn't shown
// or no model is attached.
int TfrmStockReturns::columnOf(const QString &field) const
{
    ui::DataSetModel *m = dbgDetails->dataSetModel();
    for (int c = 0; m && c < m->columnCount(); ++c)
        if (m->fieldAt(c) && m->fieldAt(c)->name().compare(field, Qt::CaseInsensitive) == 0)
            return c;
    return -1;
}

// Counts the document's lines that still lack a value in the given column. The column name is put
// into the SQL text because a name can't be a bound parameter, so pass only fixed names as CanPost
// does. The inner join leaves out lines whose item is gone, and a document with no matching lines
// gives 0.
int TfrmStockReturns::missingCount(const char *field) const
{
    return sys_.MainCon()
        ->scalar(sw("SELECT COUNT(*) FROM OEDet D INNER JOIN Item I ON I.Item = D.Item WHERE D.Number = :N AND D.Type = :T "
                    "AND I.Type IN (1, 5) AND D.%1 IS NULL")
                     .arg(QLatin1String(field)),
                 {{sw("N"), number_}, {sw("T"), type_}})
        .toInt();
}

bool TfrmStockReturns::CanPost() const
{
    // An edit in progress is not yet in the database, where missingCount looks, so posting waits
    // until the row is saved.
    if (!HasDocument() || (lines_ && lines_->state() != db::DataSetState::Browse))
        return false;
    const db::Table &o = *oe_;
    // The cheap flag tests come first. Short-circuiting means the two counting queries run only
    // for a posted document whose stock hasn't been returned yet, which matters because focus
    // changes lead here too.
    return o[sw("Posted")].asBoolean() && !o[sw("StockReturned")].asBoolean() && missingCount("ActualTaken") == 0
           && missingCount("ActualReturned") == 0;
}

// Needs at least one tick, since actPrint prints ticked lines only. Ticks play no part in posting.
bool TfrmStockReturns::CanPrint() const
{
    return HasDocument() && lines_ && !lines_->isEmpty() && !ticks_.isEmpty();
}

// Works out all button states afresh from the current document, lines and focus. It is called from
// many places, among them closeDocument, so it returns early when the buttons aren't there.
void TfrmStockReturns::RefreshCommands()
{
    if (!bbnPost)
        return;
    bbnPost->setEnabled(CanPost());
    bbnPrint->setEnabled(CanPrint());
    // QWidget::focusWidget gives the form's own last focused child, even while the window isn't
    // active; the application-wide call gives the actual focus. Either one is enough to enable
    // Pick.
    bbnPick->setEnabled(focusWidget() == dbedUser || QApplication::focusWidget() == dbedUser);
    const bool lines = HasDocument() && lines_ && !lines_->isEmpty();
    bbnAll->setEnabled(lines);
    bbnNone->setEnabled(lines);
    bbnChangeUofM->setEnabled(lines);
}

void TfrmStockReturns::actPick()
{
    QString number;
    TDocType type = dtNone;
    const bool invoice = rbInvoice->isChecked();
    const picklists::TOEDocOptions none;
    // These options go in the position for flags that must not be set. ChooseDocument still makes
    // its own checks, so a picked number gets the same treatment as a typed one.
    const picklists::TOEDocOptions unset{picklists::TOEDocOption::ooWastagePosted, picklists::TOEDocOption::ooInternal,
                                         picklists::TOEDocOption::ooStockTrans};
    if (!picklists::CallPickOEDoc(sys_.MainCon(), TDocTypes{invoice ? dtInvoice : dtOrder}, none, unset, number, type))
        return;
    ChooseDocument(number, invoice);
}

bool TfrmStockReturns::actPost()
{
    // Tested again although the button reflects it, because the data may have changed since the
    // last refresh.
    if (!CanPost())
        return false;
    // Gives up the held header before posting, which works on the document by path, number and
    // type and not through oe_. On success the document is closed; otherwise it is read again and
    // held again below.
    oe_->cancel();
    const bool posted = CallIPStockWastage(userName_, sys_.MainCon()->path(), number_, type_);
    if (posted) {
        dbedUser->clear();
        closeDocument();
        return true;
    }
    // Still shown: the document is held again.
    oe_->refresh();
    oe_->edit();
    RefreshCommands();
    return false;
}

// Flips the tick of the current line. ticks_ holds record numbers, so a tick stays with its line
// whatever row it is shown in.
void TfrmStockReturns::ToggleTick()
{
    if (!lines_ || lines_->isEmpty())
        return;
    const double rec = (*lines_)[sw("RecordNo")].asFloat();
    if (ticks_.contains(rec))
        ticks_.removeAll(rec);
    else
        ticks_ << rec;
    // The row and column are noted before the reload and selected again afterwards, so the user
    // stays on the same cell.
    const QModelIndex at = dbgDetails->currentIndex();
    dbgDetails->dataSetModel()->reload();
    if (at.isValid())
        dbgDetails->setCurrentIndex(dbgDetails->model()->index(at.row(), at.column()));
    RefreshCommands();
}

void TfrmStockReturns::actAll()
{
    if (!lines_)
        return;
    // The loop moves the table's current record, so the position is saved and restored. The
    // contains test keeps a line that is already ticked from being listed twice.
    const db::Bookmark at = lines_->bookmark();
    for (lines_->first(); !lines_->eof(); lines_->next())
        if (!ticks_.contains((*lines_)[sw("RecordNo")].asFloat()))
            ticks_ << (*lines_)[sw("RecordNo")].asFloat();
    lines_->gotoBookmark(at);
    dbgDetails->dataSetModel()->reload();
    RefreshCommands();
}

void TfrmStockReturns::actNone()
{
    // With no ticks left, CanPrint is false and the refresh below turns Print off.
    ticks_.clear();
    if (lines_)
        dbgDetails->dataSetModel()->reload();
    RefreshCommands();
}

void TfrmStockReturns::actChangeUofM()
{
    if (!lines_ || lines_->isEmpty())
        return;
    lines_->checkBrowseMode();
    const QVariant type = sys_.MainCon()->scalar(sw("SELECT \"TYPE\" FROM ITEM WHERE ITEM = :I"), {{sw("I"), (*lines_)[sw("Item")].asString()}});
    // Kits are left alone without a message. A line whose item can't be found passes this test and
    // goes on to the dialog.
    if (type.isValid() && !type.isNull() && IsKit(type.toInt()))
        return;
    if (orders::ExecuteChangeLineUOM(number_, type_, (*lines_)[sw("RecordNo")].asFloat())) {
        // The change is made through the document's keys and not through lines_, so the row is
        // read again. Quantities are then shown with the line's current factor.
        lines_->refresh();
        dbgDetails->dataSetModel()->reload();
    }
}

// Prints from copies: the header and the ticked lines are gathered into rows first, and the layout
// then reads those and not the live tables.
void TfrmStockReturns::actPrint()
{
    if (!CanPrint())
        return;
    if (!PrinterInstalled()) {
        ui::showMessage(ui::MessageKind::Error, 6547, FormatZarnMessage(6547));
        return;
    }
    lines_->checkBrowseMode();
    db::Table &o = *oe_;
    const QVariantList c = sys_.MainCon()->row(sw("SELECT COMPANY, FIRSTNAME, BUSRES, TITLE, CONTACT, PHONE FROM CUST WHERE ID = :I"),
                                               {{sw("I"), o[sw("ID")].asString()}});
    const QString job = o[sw("JobNo")].asString();
    // Values are matched to headerColumns by position: five here, six ship-to lines, then six
    // more, 17 in all. A new value has to go in at the same place in both lists.
    QVariantList header{o[sw("ID")].value(), o[sw("Type")].value(), o[sw("Number")].asString().trimmed(), o[sw("SalesMan")].value(),
                        o[sw("Date")].value()};
    for (int i = 1; i <= 6; ++i)
        header << o[sw("ShipTo%1").arg(i)].value();
    header << customerDisplay(c) << job
           << (job.trimmed().isEmpty()
                   ? QVariant()
                   : sys_.MainCon()->scalar(sw("SELECT \"DESC\" FROM JOBS WHERE JOBNO = :J"), {{sw("J"), job}}))
           << c.value(4) << c.value(5) << (o[sw("LayDate")].isNull() ? QVariant() : o[sw("LayDate")].value());
    const QStringList headerColumns{sw("ID"),      sw("Type"),    sw("Number"),  sw("SalesMan"),    sw("Date"),
                                    sw("ShipTo1"), sw("ShipTo2"), sw("ShipTo3"), sw("ShipTo4"),     sw("ShipTo5"),
                                    sw("ShipTo6"), sw("CustomerDSP"), sw("JobNo"), sw("JobDesc"), sw("Contact"),
                                    sw("Phone"),   sw("LayDate")};
    std::vector<QVariantList> taken, back;
    // Walking the lines moves the current record, so the position is put back after the loop.
    const db::Bookmark at = lines_->bookmark();
    for (lines_->first(); !lines_->eof(); lines_->next()) {
        db::Table &l = *lines_;
        if (!ticks_.contains(l[sw("RecordNo")].asFloat()))
            continue;
        // Quantities are converted here because the layout prints the values as given, without the
        // grid's text handlers. Each line uses its own factor.
        const double f = dspFactor(l);
        const QString item = l[sw("Item")].asString().trimmed();
        // Each ticked line goes into both lists, once for the taken section and once for the
        // returned one. The order of the values must follow the column lists given to
        // SetConnection below.
        taken.push_back({number_.trimmed(), item, shown(l[sw("QtyShip")].value(), f), l[sw("Desc")].value(),
                         shown(l[sw("ActualTaken")].value(), f), l[sw("DspUnitOfM")].value()});
        back.push_back({number_.trimmed(), item, l[sw("Desc")].value(), shown(l[sw("ActualReturned")].value(), f),
                        shown(l[sw("Expected")].value(), f), l[sw("DspUnitOfM")].value()});
    }
    lines_->gotoBookmark(at);
    // Turns a list of rows into a layout source. The rows and the read position sit behind shared
    // pointers, so both callbacks see the same state and the data outlives this call.
    const auto source = [](QStringList columns, std::vector<QVariantList> rows) {
        auto shared = std::make_shared<std::vector<QVariantList>>(std::move(rows));
        auto next = std::make_shared<size_t>(0);
        TCustomSource s;
        s.columns = std::move(columns);
        // The position is one past the last row fetched. With two rows it goes 0, 1, 2, and at 2
        // the end is reported; an empty list is at its end from the start.
        s.endOfData = [shared, next] { return *next >= shared->size(); };
        s.row = [shared, next](int index) {
            *next = size_t(index) + 1;
            return shared->at(size_t(index));
        };
        return CustomSource(std::move(s));
    };
    TLayoutRun run(&sys_);
    run.SetConnection(sw("rvOE"), source(headerColumns, {header}));
    run.SetConnection(sw("rvTaken"), source({sw("Number"), sw("Item"), sw("QtyShip"), sw("Desc"), sw("ActualTaken"), sw("DspUnitOfM")},
                                            std::move(taken)));
    run.SetConnection(sw("rvReturn"), source({sw("Number"), sw("Item"), sw("Desc"), sw("ActualReturned"), sw("Expected"),
                                              sw("DspUnitOfM")},
                                             std::move(back)));
    run.SetDestination(TLayoutDestination::Printer);
    run.Execute(QLatin1String(kLayersDocket));
}

// Saves a line still being edited before the window closes. If that fails, the error is shown and
// the close is refused, so the typed quantity isn't lost. Only after that is the document let go.
void TfrmStockReturns::closeEvent(QCloseEvent *event)
{
    if (lines_ && lines_->state() != db::DataSetState::Browse) {
        try {
            lines_->post();
        } catch (const std::exception &e) {
            ui::showError(e);
            event->ignore();
            return;
        }
    }
    closeDocument();
    QWidget::closeEvent(event);
}

// Handles the mouse and keyboard shortcuts. Returning true consumes the event, so the grid or
// number box doesn't act on it as well; everything else goes on to QWidget.
bool TfrmStockReturns::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == dbedUser && event->type() == QEvent::MouseButtonDblClick) {
        ui::runGuarded([this] { actPick(); });
        return true;
    }
    if (watched == dbgDetails && event->type() == QEvent::KeyPress && lines_) {
        auto *key = static_cast<QKeyEvent *>(event);
        const db::Field *f = dbgDetails->dataSetModel() ? dbgDetails->dataSetModel()->fieldAt(dbgDetails->currentIndex().column()) : nullptr;
        if (key->key() == Qt::Key_Space && f && f->name().compare(QLatin1String("Ticked"), Qt::CaseInsensitive) == 0) {
            ToggleTick();
            return true;
        }
        // True on the two editable columns. It decides both where Enter moves and whether F5 does
        // anything.
        const bool quantity = f
                              && (f->name().compare(QLatin1String("ActualTaken"), Qt::CaseInsensitive) == 0
                                  || f->name().compare(QLatin1String("ActualReturned"), Qt::CaseInsensitive) == 0);
        // The row number is limited to the last one: in a grid of five lines, Enter on row index 4
        // stays on 4.
        const QModelIndex at = dbgDetails->currentIndex();
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            // Enter goes to the taken quantity, and from a quantity to the next line.
            const int taken = columnOf(sw("ActualTaken"));
            if (quantity)
                dbgDetails->setCurrentIndex(dbgDetails->model()->index(std::min(at.row() + 1, dbgDetails->model()->rowCount() - 1), at.column()));
            else if (taken >= 0)
                dbgDetails->setCurrentIndex(dbgDetails->model()->index(at.row(), taken));
            return true;
        }
        if (key->key() == Qt::Key_F5 && quantity) {
            ui::runGuarded([&] {
                if (key->modifiers() & Qt::ShiftModifier) {
                    // The factor calculator: a quantity in another unit of the item.
                    db::Table &l = *lines_;
                    double q = 0;
                    // The calculator fills q and returns true if there is a value to use. The line
                    // is put into edit only then, so a cancelled calculation leaves it untouched.
                    if (CallFactorCalc(l[sw("Item")].asString(), l[sw("DspUnitOfM")].asString(), q, dspFactor(l))) {
                        if (l.state() == db::DataSetState::Browse)
                            l.edit();
                        // Written straight to the field, without the factor and rounding that
                        // onSetText applies to typed text.
                        l[f->name()].setAsFloat(q);
                    }
                } else {
                    CalcGridField(dbgDetails, key->key(), key->modifiers(), true, sys_.MainCon());
                }
            });
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace zarn::ip

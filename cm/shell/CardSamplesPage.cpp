// The card's "Samples" page: the samples lent, issuing new ones, their
// dockets and returns, and the pick list of an item or a due date.

#include "zarn/cm/ContactEdt.h"

#include "CardPageParts.h"
#include "zarn/base/DocPick.h"
#include "zarn/base/SmallDialogs.h"
#include "zarn/base/TblSys.h"
#include "zarn/common/Messages.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/Errors.h"
#include "zarn/picklists/LocationPresetKitPicks.h"
#include "zarn/ui/DataControls.h"
#include "zarn/ui/Prompt.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QVBoxLayout>

namespace zarn::cm {

using namespace cardparts;

namespace {

// A value the program writes into a field the user may not type into.
void setKept(db::Field &f, const QVariant &v)
{
    // The flag is saved and restored by a scope guard set up before the write, so the field goes
    // back to its former state even when setValue throws.
    const bool readOnly = f.readOnly;
    f.readOnly = false;
    const auto back = qScopeGuard([&f, readOnly] { f.readOnly = readOnly; });
    f.setValue(v);
}

} // namespace

// Builds the row of controls, then the grid, then fills the salesperson list. It reads
// sampleRules_ and samples_, so the constructor has to create both before it adds the pages.
void TfrmContactEdt::buildSamplesPage(QWidget *page)
{
    auto *l = static_cast<QVBoxLayout *>(page->layout());
    auto *top = new QHBoxLayout;
    salesperson_ = new QComboBox(page);
    salesperson_->setObjectName(QStringLiteral("cbSalesperson"));
    top->addWidget(ui::buddyLabel(QStringLiteral("Salesperson :"), salesperson_, page));
    salesperson_->setMinimumWidth(180);
    top->addWidget(salesperson_);
    // Buttons go into the same buttons_ map as the ones along the card's bottom, keyed by object
    // name. Issue and endIssue find btnIssue there to change its caption, so the name is part of
    // the contract.
    const auto addButton = [&](const char *name, int caption, void (TfrmContactEdt::*action)()) {
        auto *b = new QPushButton(LoadZarnResString(caption), page);
        b->setObjectName(QLatin1String(name));
        connect(b, &QPushButton::clicked, this, [this, action] { ui::runGuarded([this, action] { (this->*action)(); }); });
        top->addWidget(b);
        buttons_.insert(b->objectName(), b);
    };
    addButton("btnIssue", 2097, &TfrmContactEdt::Issue);
    addButton("btnAppro", 2099, &TfrmContactEdt::Appro);
    addButton("btnReturn", 2098, &TfrmContactEdt::Return);
    showPrices_ = new QCheckBox(QStringLiteral("Show Prices :"), page);
    showPrices_->setObjectName(QStringLiteral("ckbShowPrices"));
    showPrices_->setLayoutDirection(Qt::RightToLeft);
    showPrices_->setChecked(sampleRules_->settings().showPrices);
    top->addWidget(showPrices_);
    top->addStretch();
    l->addLayout(top);
    auto *grid = makeGrid(samples_.get(), QStringLiteral("Samples"), QStringLiteral("grdSamples"), page);
    // Replaces the whole-row selection makeGrid sets: this grid is typed into cell by cell, and
    // PickList decides by the current column what to offer.
    grid->setSelectionBehavior(QAbstractItemView::SelectItems);
    grids_.insert(int(CardPage::Samples), grid);
    l->addWidget(grid, 1);
    // The card's eventFilter needs this to see Enter on a new row, which stores the loan and
    // begins the next.
    grid->installEventFilter(this);
    connect(grid, &QAbstractItemView::doubleClicked, this, [this] { ui::runGuarded([this] { SamplesDoubleClick(); }); });
    // Which buttons are on depends on the row and on whether it is being typed, so a change of
    // state, of row or of data each brings the buttons up to date.
    connect(samples_.get(), &db::DataSet::stateChanged, this, [this] { updateButtons(); });
    connect(samples_.get(), &db::DataSet::scrolled, this, [this] { updateButtons(); });
    connect(samples_.get(), &db::DataSet::dataChanged, this, [this] { updateButtons(); });

    // The salespeople still selling, of the user's entity (or none) when the
    // system keeps several.
    salesperson_->addItem(QStringLiteral("* No SalesPerson *"));
    // The entry just added sits at index 0 and means no salesperson, which is why Issue and
    // onNewRecord test for currentIndex() > 0 before using the text.
    const SampleSettings &set = sampleRules_->settings();
    const bool byEntity = set.multiAcct && !set.entity.isEmpty();
    db::Query people(dm_.con().shared_from_this(),
                     QStringLiteral("SELECT SALESMAN FROM SALESMEN WHERE (DISCONTD IS NULL OR DISCONTD = FALSE)%1 ORDER BY SALESMAN")
                         .arg(byEntity ? QStringLiteral(" AND (ENTITY = :E OR ENTITY IS NULL OR ENTITY = '')") : QString()));
    if (byEntity)
        people.setParam(QStringLiteral("E"), set.entity);
    people.open();
    for (; !people.eof(); people.next())
        salesperson_->addItem(people[QStringLiteral("SALESMAN")].asString().trimmed());
}

// Hangs the page's rules on samples_ as handlers, so they hold for typed rows, picked items and
// rows posted on leaving the page alike. The constructor calls this before the pages exist, which
// is why onNewRecord tests salesperson_ for null.
void TfrmContactEdt::setupSamples()
{
    samples_->afterOpen = [this](db::DataSet &d) {
        // Everything is hidden first and then seven fields are shown by name, so a further column
        // in the table stays out of sight until it is listed here.
        for (const auto &f : d.fields())
            f->visible = false;
        const auto show = [&d](const char *field, int text, bool readOnly) {
            db::Field &f = d[QLatin1String(field)];
            f.visible = true;
            f.displayLabel = LoadZarnResString(text);
            f.readOnly = readOnly;
        };
        show("Item", 3008, false);
        show("Desc", 3007, false);
        // With invSample set the price cannot be typed; typeSampleItem still fills it, through
        // setKept.
        show("Price", 3187, sampleRules_->settings().invSample);
        show("DateOut", 3182, true);
        show("Due", 3183, false);
        show("DateReturn", 3184, true);
        show("Lost", 3185, true);
        for (const char *date : {"DateOut", "Due", "DateReturn"}) {
            d[QLatin1String(date)].displayFormat = db::shortDateFormat();
            d[QLatin1String(date)].displayWidth = 10;
        }
        d[QStringLiteral("DateReturn")].displayWidth = 13; // room for its title
        d[QStringLiteral("Lost")].displayWidth = 4;
        d[QStringLiteral("Item")].displayWidth = 15;
        d[QStringLiteral("Desc")].displayWidth = 30;
        db::Field &price = d[QStringLiteral("Price")];
        price.displayFormat = dmSys()->GetPriceDisplayFormat();
        price.displayWidth = 12;
        // The rate belongs to the row's item and to the customer's TAXINC flag, a missing flag
        // counting as false. Showing and storing a price use this same function, so that what is
        // typed is converted back by the rate it is displayed with.
        const auto rate = [this](const db::DataSet &row) {
            const db::Field *taxInc = names_->findField(QStringLiteral("TAXINC"));
            return sampleRules_->ShownRate(row[QStringLiteral("Item")].asString(), taxInc && taxInc->asBoolean());
        };
        // A row without an item, or with a null price, shows an empty cell instead of a converted
        // amount.
        price.onGetText = [rate](const db::Field &f) {
            const db::DataSet &row = f.dataSet();
            if (row[QStringLiteral("Item")].asString().trimmed().isEmpty() || f.isNull())
                return QString();
            return db::formatValue(db::FieldType::Money, QVariant::fromValue(TSampleRules::ShownPrice(f.asMoney(), rate(row))),
                                   f.displayFormat);
        };
        price.onSetText = [rate](db::Field &f, const QString &text) {
            f.setAsMoney(TSampleRules::StoredPrice(text, rate(f.dataSet())));
        };
        // Typed text is not stored as it stands: typeSampleItem looks the item up and fills the
        // description, price and location along with it.
        d[QStringLiteral("Item")].onSetText = [this](db::Field &f, const QString &text) { typeSampleItem(f, text); };
        // Due is checked against the row's own DateOut, which onNewRecord fills before it sets
        // Due.
        d[QStringLiteral("Due")].onValidate = [](db::Field &f) {
            CheckSampleDue((f.dataSet())[QStringLiteral("DateOut")].asDate(), f.asDate());
        };
    };
    samples_->onNewRecord = [this](db::DataSet &d) {
        const QDate today = QDate::currentDate();
        setKept(d[QStringLiteral("Lost")], false);
        // A loan belongs to a customer through ID and to a prospect through ProspectID, the same
        // fields by which the constructor makes samples_ follow the list.
        d[IsCustomer() ? QStringLiteral("ID") : QStringLiteral("ProspectID")].setAsString(str(*names_, "ID"));
        // DateOut and Lost are read-only to the user, so their starting values are written with
        // setKept.
        setKept(d[QStringLiteral("DateOut")], today);
        d[QStringLiteral("Company")].setAsString(str(*names_, "COMPANY"));
        d[QStringLiteral("Salesman")].setAsString(salesperson_ && salesperson_->currentIndex() > 0 ? salesperson_->currentText()
                                                                                                   : QString());
        d[QStringLiteral("Due")].setAsDate(SampleDueDate(today, sampleRules_->settings().samDays));
    };
    samples_->beforePost = [](db::DataSet &d) {
        CheckSampleFilled(d[QStringLiteral("Item")].asString(), d[QStringLiteral("Desc")].asString(),
                          d[QStringLiteral("Price")].value());
    };
    // A returned loan is history: it is not edited.
    samples_->beforeEdit = [](db::DataSet &d) {
        if (!d[QStringLiteral("DateReturn")].isNull())
            throw db::SilentAbort();
    };
    // Declining the question throws SilentAbort, the same way beforeEdit turns an edit away.
    samples_->beforeDelete = [](db::DataSet &) {
        if (!ui::confirm(5002, FormatZarnMessage(5002, QList<int>{137}, QVariantList{})))
            throw db::SilentAbort();
    };
}

// Turns what was typed into an item and fills the row from it. The order matters: the key is
// checked for being blank, then the item is looked up, and the row is written to once the item is
// known.
void TfrmContactEdt::typeSampleItem(db::Field &f, const QString &text)
{
    db::DataSet &d = f.dataSet();
    const QString key = SampleItemKey(text);
    if (key.isEmpty()) {
        // Blanking the item of a new row drops the whole row, and after that cancel the field must
        // not be touched. On a row already stored just the item is cleared here, and beforePost
        // then checks the fields before the row can be saved.
        if (d.state() == db::DataSetState::Insert)
            d.cancel();
        else
            f.clear();
        return;
    }
    // CheckItem gets the row's present location and a callback that can ask for another one,
    // writing it into its reference argument. The location is stored below just for item types
    // that are kept by location.
    int loc = d[QStringLiteral("ItemLoc")].asInteger();
    const db::ConnectionPtr con = dm_.con().shared_from_this();
    const std::optional<SampleItem> item = sampleRules_->CheckItem(
        key, loc, [con](const QString &it, int &l) { return picklists::CallPickLocation(it, con, l, false); });
    // No item came back, so the row keeps the values it had.
    if (!item)
        return;
    f.setValue(item->item);
    if (sampleRules_->ByLocation(item->type))
        d[QStringLiteral("ItemLoc")].setAsInteger(loc);
    d[QStringLiteral("Desc")].setAsString(item->desc);
    // The price is worked out for the day the sample went out, with today standing in when the row
    // has no valid date, and for the customer's PRICE_CODE. names_ must therefore be on the card's
    // customer, which enterPage sees to before opening this page.
    QDate out = d[QStringLiteral("DateOut")].asDate();
    if (!out.isValid())
        out = QDate::currentDate();
    setKept(d[QStringLiteral("Price")], QVariant::fromValue(sampleRules_->SamplePrice(*item, str(*names_, "PRICE_CODE"), out)));
}

// Opens the table on the first visit and refreshes it on later ones, since closePageData leaves
// samples_ open when the page is left.
void TfrmContactEdt::openSamples()
{
    if (!samples_->isActive())
        samples_->open();
    else
        samples_->refresh();
    if (ui::DBGrid *grid = grids_.value(int(CardPage::Samples))) {
        // afterOpen gives the price title 3187, but the table stays open while the user moves
        // between customers. The title is therefore chosen again on each visit: 3186 when this
        // customer's TAXINC is true, otherwise 3187.
        const db::Field *taxInc = names_->findField(QStringLiteral("TAXINC"));
        (*samples_)[QStringLiteral("Price")].displayLabel = LoadZarnResString(taxInc && taxInc->asBoolean() ? 3186 : 3187);
        grid->dataSetModel()->setColumns({QStringLiteral("Item"), QStringLiteral("Desc"), QStringLiteral("Price"),
                                          QStringLiteral("DateOut"), QStringLiteral("Due"), QStringLiteral("DateReturn"),
                                          QStringLiteral("Lost")});
    }
}

// One button both starts and ends issuing. The first press locks the salesperson, makes the grid
// editable and appends a row; a press while issuing_ is set goes to endIssue, which undoes all of
// that.
void TfrmContactEdt::Issue()
{
    if (issuing_) {
        endIssue();
        return;
    }
    const db::Field *inactive = names_->findField(QStringLiteral("InActive"));
    // The check comes before any state is changed, so an exception from it leaves the card as it
    // was.
    CheckSampleIssue(salesperson_->currentIndex() > 0 ? salesperson_->currentText() : QString(),
                     inactive && inactive->asBoolean());
    issuing_ = true;
    // Each new row takes its salesperson from this box in onNewRecord, so locking it keeps one
    // name for the whole round of issuing.
    salesperson_->setEnabled(false);
    ui::DBGrid *grid = grids_.value(int(CardPage::Samples));
    grid->setEditing(true);
    buttons_.value(QStringLiteral("btnIssue"))->setText(LoadZarnResString(2100));
    samples_->append();
    grid->setFocus();
    // Column 0 is Item, the first name openSamples gives setColumns, so typing starts with the
    // item.
    grid->setCurrentIndex(grid->model()->index(grid->currentIndex().row(), 0));
    updateButtons();
}

// Stores the row being typed, if there is one. endIssue, enterPage and the destructor call it
// without looking at the state first, so it must do nothing while the table is just being browsed.
void TfrmContactEdt::postSample()
{
    if (samples_->state() != db::DataSetState::Edit && samples_->state() != db::DataSetState::Insert)
        return;
    // A new row left without an item is no loan.
    if (samples_->state() == db::DataSetState::Insert && str(*samples_, "Item").trimmed().isEmpty()) {
        samples_->cancel();
        return;
    }
    // A row that cannot be stored is cancelled, so the table does not stay in an editing state
    // behind the caller's back; the exception then goes on to the caller.
    try {
        samples_->post();
    } catch (...) {
        samples_->cancel();
        throw;
    }
}

// Ends issuing whether or not the last row could be stored. The controls are put back before an
// exception is passed on, since otherwise the salesperson would stay locked and btnIssue would
// keep its second meaning.
void TfrmContactEdt::endIssue()
{
    const auto back = [this] {
        issuing_ = false;
        salesperson_->setEnabled(true);
        grids_.value(int(CardPage::Samples))->setEditing(false);
        buttons_.value(QStringLiteral("btnIssue"))->setText(LoadZarnResString(2097));
        updateButtons();
    };
    try {
        postSample();
    } catch (...) {
        back();
        throw;
    }
    back();
}

void TfrmContactEdt::Appro()
{
    if (!PrintApproDocket(CurrentID(), IsCustomer(), showPrices_->isChecked()))
        ui::showMessage(ui::MessageKind::Error, 6388, LoadZarnResString(6388));
    // Refreshed whether or not the docket was printed, so the grid shows the loans as they now
    // stand in the table.
    samples_->refresh();
}

void TfrmContactEdt::Return()
{
    ShowReturnSamples(CurrentID(), IsCustomer());
    samples_->refresh();
}

// The double click has two meanings: while the pick list button is on it picks a value for the
// row, otherwise it reprints the docket of the row the table stands on. A row without a docket
// number gets message 6387.
void TfrmContactEdt::SamplesDoubleClick()
{
    if (buttons_.value(QStringLiteral("btnPickList"))->isEnabled()) {
        PickList();
        return;
    }
    if (!pageRows(CardPage::Samples))
        return;
    const QString docket = str(*samples_, "ApproDockt").trimmed();
    if (docket.isEmpty()) {
        ui::showMessage(ui::MessageKind::Error, 6387, LoadZarnResString(6387));
        return;
    }
    if (!ReprintApproDocket(CurrentID(), docket, IsCustomer(), showPrices_->isChecked()))
        ui::showMessage(ui::MessageKind::Error, 6388, LoadZarnResString(6388));
}

void TfrmContactEdt::PickList()
{
    // Picking writes into the current row, so it needs a row that is being edited or inserted.
    if (currentPage() != CardPage::Samples ||
        (samples_->state() != db::DataSetState::Edit && samples_->state() != db::DataSetState::Insert))
        return;
    ui::DBGrid *grid = grids_.value(int(CardPage::Samples));
    const db::Field *column = grid->dataSetModel()->fieldAt(grid->currentIndex().column());
    // The Due column opens the calendar; any other column, or none, leads to the item list.
    if (column && column->name().compare(QLatin1String("Due"), Qt::CaseInsensitive) == 0) {
        PickCalendar((*samples_)[QStringLiteral("Due")]);
        return;
    }
    // The sample items, and the others lent on approval while any are on hand.
    const SampleSettings &set = sampleRules_->settings();
    DocPickSetup pick;
    pick.sql = QStringLiteral("SELECT I.ITEM, I.\"DESC\", TRIM(I.SORTKEY) FAM, I.SORTKEY, TRIM(I.SORTCOLOUR) COL, I.SORTCOLOUR");
    // With invSample set, an item needs stock to be listed. Without it, items of type 2 are listed
    // whatever their stock and others need some: at ONHAND 0 a type 2 item appears, while one of
    // another type with CANAPPRO true does not.
    if (set.invSample)
        pick.sql += QStringLiteral(", I.ONHAND FROM ITEM I WHERE (I.TYPE = :T OR I.CANAPPRO = TRUE) AND I.ONHAND > 0");
    else
        pick.sql += QStringLiteral(" FROM ITEM I WHERE (I.TYPE = :T OR I.CANAPPRO = TRUE) AND ((I.TYPE = :T) OR "
                                   "(I.TYPE <> :T AND I.ONHAND > 0))");
    pick.params.insert(QStringLiteral("T"), 2);
    if (set.multiAcct && !set.entity.isEmpty()) {
        pick.sql += QStringLiteral(" AND ((ENTITY = :E) OR (Entity IS NULL))");
        pick.params.insert(QStringLiteral("E"), set.entity);
    }
    pick.title = LoadZarnResString(144);
    pick.keyFields = QStringLiteral("ITEM");
    pick.defaultIndex = set.invSample ? 0 : 1;
    // The titles go by position with the selected columns: ITEM, DESC, FAM, SORTKEY, COL and
    // SORTCOLOUR make six, and ONHAND, selected just with invSample, makes the seventh. Change the
    // SELECT and this list together.
    for (int t : set.invSample ? QList<int>{3008, 3037, 3162, 3162, 3067, 3067, 3087} : QList<int>{3008, 3037, 3162, 3162, 3067, 3067})
        pick.columnTitles << LoadZarnResString(t);
    pick.findFields = {QStringLiteral("I.ITEM"), QStringLiteral("I.\"DESC\""), QStringLiteral("I.SORTKEY"), QStringLiteral("I.SORTCOLOUR")};
    for (int t : {3008, 3037, 3162, 3067})
        pick.findCaptions << LoadZarnResString(t);
    pick.radioCaptions = pick.findCaptions;
    // The trimmed FAM and COL are what the user sees, while the untrimmed columns stay in the
    // result, hidden, as the ones searched on.
    pick.hiddenFields = {QStringLiteral("SORTKEY"), QStringLiteral("SORTCOLOUR")};
    QVariant picked;
    // Set as text, so a picked item goes through the same lookup as a typed one and fills the
    // description and price too.
    if (RunDocPick(dm_.con().shared_from_this(), pick, picked))
        (*samples_)[QStringLiteral("Item")].setText(picked.toString());
}

} // namespace zarn::cm

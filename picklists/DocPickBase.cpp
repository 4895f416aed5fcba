/*
 * Runs a modal dialog in which the user finds, sorts and picks one row of a query. The constructor
 * builds the widgets and commands, Construct then reads system settings, sets up columns and
 * choices, loads the list and sizes the grid, and ShowPick runs the dialog last. OpenStatement
 * joins a base statement with the current find text and sort choice, and OpenWithFallback opens
 * the result on qryList_, which the grid displays. Typing, radio clicks and check boxes lead back
 * to CallSetSQL, while Enter and double-click in the grid go through Fire to actOK. Labels,
 * formats and widths are kept by upper-case field name, so they can be put back after a re-query.
 */
#include "zarn/picklists/DocPickBase.h"

#include "PickGuard.h"
#include "PickQuery.h"
#include "zarn/common/Messages.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/Connection.h"
#include "zarn/db/LikePattern.h"
#include "zarn/db/NumberText.h"
#include "zarn/picklists/PickListsUtils.h"
#include "zarn/picklists/PickPlsWait.h"
#include "zarn/ui/DataControls.h"
#include "zarn/ui/DataForm.h"

#include <QAction>
#include <QDebug>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QStyleOptionHeader>
#include <QVBoxLayout>

namespace zarn::picklists {

namespace {

// Rows looked at when a column is sized to its content: one screen.
constexpr int ScreenRows = 16;
// Caps only the width measured from cell content; a designed width, a stored field size or a long
// title can still make the column wider.
constexpr int MaxContentWidth = 320;
constexpr int CellPadding = 12;
constexpr int FindColumnWidth = 190;

// Titles aligned per column, as the grid's columns ask.
class PickHeader : public QHeaderView {
public:
    // The alignment is asked for through a callback at paint time, so the header follows a changed
    // column list without being told of it.
    PickHeader(std::function<Qt::Alignment(int)> alignment, QWidget *parent)
        : QHeaderView(Qt::Horizontal, parent), alignment_(std::move(alignment))
    {
        QFont bold = font();
        bold.setBold(true);
        setFont(bold);
        setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        setHighlightSections(false);
    }

protected:
    void initStyleOptionForIndex(QStyleOptionHeader *option, int logicalIndex) const override
    {
        // The base class fills in the default alignment first, so the column's own must be set
        // after it. An empty alignment from the callback leaves the default left one.
        QHeaderView::initStyleOptionForIndex(option, logicalIndex);
        if (const Qt::Alignment a = alignment_(logicalIndex); a != Qt::Alignment())
            option->textAlignment = a | Qt::AlignVCenter;
    }

private:
    std::function<Qt::Alignment(int)> alignment_;
};

// A button that shows and runs its action, enabled as the action is.
void bindButton(QPushButton *button, QAction *action)
{
    // Text and enabled state are copied once here because the changed signal reports only later
    // changes.
    button->setText(action->text());
    button->setAutoDefault(false); // Enter in the find box finds, it does not pick
    button->setEnabled(action->isEnabled());
    QObject::connect(button, &QPushButton::clicked, action, &QAction::trigger);
    // The button is the context object of this connection, so the lambda is dropped together with
    // the button it captures.
    QObject::connect(action, &QAction::changed, button, [button, action] {
        button->setEnabled(action->isEnabled());
        button->setText(action->text());
    });
}

// Builds a number format with a fixed count of decimals: 2 gives ",0.00", while 0 or a negative
// count gives ",0".
QString decimalsFormat(int decimals)
{
    return decimals > 0 ? QStringLiteral(",0.") + QString(decimals, QLatin1Char('0')) : QStringLiteral(",0");
}

} // namespace

TDocPickBase::TDocPickBase(db::ConnectionPtr conn) : QDialog(nullptr)
{
    setObjectName(QStringLiteral("TDocPickBase"));
    pnlForm = new QWidget(this);
    gbList = new QGroupBox(pnlForm);
    qryList_ = new TPickQuery(std::move(conn), this);
    qryList_->setReadOnly(true);
    // Runs after each open, so that the labels, formats and text handlers are put on the fields
    // the query has then.
    qryList_->afterOpen = [this](db::DataSet &) { ApplyFieldSettings(); };

    dbgAvail = new ui::DBGrid(QString(), gbList);
    dbgAvail->setObjectName(QStringLiteral("dbgAvail"));
    dbgAvail->setHorizontalHeader(new PickHeader(
        [this](int c) { return ColumnAt(c) ? ColumnAt(c)->titleAlign : Qt::Alignment(); }, dbgAvail));
    dbgAvail->bind(qryList_);
    // A pick may stand over a whole table: no count of it before the first screen.
    dbgAvail->dataSetModel()->setCountAsRead(true);
    dbgAvail->setItemDelegate(new TPickGridDelegate(
        dbgAvail, [this](int row, int column) { return CellTicked(row, column); },
        [this](int c) { return ColumnAt(c) ? ColumnAt(c)->align : Qt::Alignment(); }));
    dbgAvail->setWordWrap(false);
    // The filter sends Enter in the grid to eventFilter, which picks the current row.
    dbgAvail->installEventFilter(this);
    // A re-query resets the header; the widths chosen once stay.
    connect(dbgAvail->dataSetModel(), &QAbstractItemModel::modelReset, this, &TDocPickBase::ApplyColumnWidths);
    connect(dbgAvail, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex &index) {
        // A double-click on the empty area below the rows gives an invalid index and must not pick
        // the current row.
        if (index.isValid())
            runPickCommand([this] { dbgAvailDblClick(); });
    });
    auto *listLayout = new QVBoxLayout(gbList);
    listLayout->setContentsMargins(4, 4, 4, 4);
    listLayout->addWidget(dbgAvail);

    gbFind = new QGroupBox(pnlForm);
    edFind = new QLineEdit(gbFind);
    edFind->setObjectName(QStringLiteral("edFind"));
    bbnFInd = new QPushButton(gbFind);
    bbnFInd->setObjectName(QStringLiteral("bbnFInd"));
    auto *findLayout = new QHBoxLayout(gbFind);
    findLayout->setContentsMargins(6, 2, 6, 4);
    findLayout->addWidget(edFind, 1);
    findLayout->addWidget(bbnFInd);
    rgFindBy = new TPickRadioGroup(pnlForm);
    rgFindBy->setObjectName(QStringLiteral("rgFindBy"));
    rgOrderBy = new TPickRadioGroup(pnlForm);
    rgOrderBy->setObjectName(QStringLiteral("rgOrderBy"));
    ckbDesc = new QCheckBox(pnlForm);
    ckbDesc->setObjectName(QStringLiteral("ckbDesc"));
    for (QWidget *w : std::initializer_list<QWidget *>{gbFind, rgFindBy, rgOrderBy})
        w->setFixedWidth(FindColumnWidth);

    auto *formLayout = new QHBoxLayout(pnlForm);
    formLayout->setContentsMargins(0, 0, 0, 0);
    formLayout->addWidget(gbList);
    findColumn_ = new QVBoxLayout;
    findColumn_->setSpacing(4);
    findColumn_->addWidget(gbFind);
    findColumn_->addWidget(rgFindBy);
    findColumn_->addWidget(rgOrderBy);
    findColumn_->addWidget(ckbDesc);
    findColumn_->addStretch(1);
    formLayout->addLayout(findColumn_);

    pnlButtons = new QWidget(this);
    pnlButtons->setFixedWidth(83);
    bbnOK = new QPushButton(pnlButtons);
    bbnOK->setObjectName(QStringLiteral("bbnOK"));
    bbnCancel = new QPushButton(pnlButtons);
    bbnCancel->setObjectName(QStringLiteral("bbnCancel"));
    for (QPushButton *b : {bbnOK, bbnCancel})
        b->setFixedSize(75, 25);
    auto *buttonLayout = new QVBoxLayout(pnlButtons);
    buttonLayout->setContentsMargins(4, 4, 4, 4);
    buttonLayout->addWidget(bbnOK);
    buttonLayout->addWidget(bbnCancel);
    buttonLayout->addStretch(1);

    auto *top = new QHBoxLayout(this);
    top->setSizeConstraint(QLayout::SetFixedSize); // a dialog border: sized by its grid
    top->setContentsMargins(4, 4, 0, 4);
    top->addWidget(pnlForm);
    top->addWidget(pnlButtons);

    // Commands and captions.
    commands_ = new ui::CommandList(this);
    // The commands follow the query, so OK can change its enabled state as the list opens, closes
    // or becomes empty.
    commands_->watch(qryList_);
    actOK = commands_->add(QStringLiteral("actOK"), LoadZarnResString(2000), [this] { accept(); },
                           [this] { return actOKUpdate(); });
    actFind = commands_->add(
        QStringLiteral("actFind"), LoadZarnResString(2007), [this] { runPickCommand([this] { actFindExecute(); }); },
        [this] { return actFindUpdate(); });
    actCancel = commands_->add(QStringLiteral("actCancel"), LoadZarnResString(2001), [this] { reject(); });
    bindButton(bbnOK, actOK);
    bindButton(bbnFInd, actFind);
    bindButton(bbnCancel, actCancel);
    gbFind->setTitle(LoadZarnResString(5033));
    edFind->setAccessibleName(ui::plainCaption(gbFind->title()));
    rgFindBy->setTitle(LoadZarnResString(5034));
    rgOrderBy->setTitle(LoadZarnResString(5035));
    ckbDesc->setText(LoadZarnResString(5036));

    // textChanged also fires when code changes the text; rgFindByClick relies on this to get the
    // full list back.
    connect(edFind, &QLineEdit::textChanged, this, &TDocPickBase::edFindChange);
    connect(edFind, &QLineEdit::returnPressed, this, &TDocPickBase::edFindKeyPress);
    connect(rgFindBy, &TPickRadioGroup::clicked, this, &TDocPickBase::rgFindByClick);
    connect(rgOrderBy, &TPickRadioGroup::clicked, this, &TDocPickBase::OrderClick);
    // clicked, unlike toggled, stays silent when code sets the box, so only a user's click
    // re-queries.
    connect(ckbDesc, &QCheckBox::clicked, this, &TDocPickBase::OrderClick);
}

TDocPickBase::~TDocPickBase()
{
    // The query is a child of the dialog and is deleted after this class's own members are gone.
    // Clearing the handler keeps it from calling into them.
    qryList_->afterOpen = nullptr;
}

// Second stage of construction, to be called once the whole object exists: inside the base
// constructor, metaObject() would still name this base class. The order counts: settings before
// columns, columns before the query, the query before the widths. Errors from the query go to the
// caller, since runPickCommand is not used here.
void TDocPickBase::Construct()
{
    // A name set by the subclass is kept. Otherwise the class name without its namespaces is used,
    // so "zarn::picklists::TSomePick" becomes "TSomePick".
    if (objectName() == QLatin1String("TDocPickBase"))
        setObjectName(QString::fromLatin1(metaObject()->className()).section(QStringLiteral("::"), -1));
    ReadSys();
    ShowIfEmpty = true;
    // While this is set OrderClick does nothing, so setting up boxes and choices cannot start a
    // query before the columns are complete.
    SettingUp = true;
    SetUpColumns();
    SettingUp = false;
    // A group without choices is hidden along with its partner: the find box with the find
    // choices, the descending box with the sort choices.
    const bool findVisible = rgFindBy->Count() > 0;
    const bool orderVisible = rgOrderBy->Count() > 0;
    rgFindBy->setVisible(findVisible);
    gbFind->setVisible(findVisible);
    rgOrderBy->setVisible(orderVisible);
    ckbDesc->setVisible(orderVisible);
    CallSetSQL();
    // Needs the open list, because ContentWidth measures the rows that are loaded.
    AdjustWidths();
    UpdateFind();
    if (findVisible)
        edFind->setFocus();
    else
        dbgAvail->setFocus();
}

// Reads the decimals and switches from the first row of Sys. With no row, the formats show no
// decimals and both switches are off.
void TDocPickBase::ReadSys()
{
    db::Query sys(qryList_->connectionPtr(), QStringLiteral("SELECT QtyDec, PrcDec, MultiAcct, MultiLoc FROM Sys"));
    sys.open();
    const bool row = !sys.isEmpty();
    QtyFormat = decimalsFormat(row ? sys[QStringLiteral("QtyDec")].asInteger() : 0);
    PriceFormat = decimalsFormat(row ? sys[QStringLiteral("PrcDec")].asInteger() : 0);
    MultiAcct = row && sys[QStringLiteral("MultiAcct")].asBoolean();
    MultiLoc = row && sys[QStringLiteral("MultiLoc")].asBoolean();
}

void TDocPickBase::SetUpColumns() {}

void TDocPickBase::UpdateFind()
{
    // The layout stacks the find controls; hidden ones give up their place.
    findColumn_->invalidate();
}

void TDocPickBase::SetPickCaption(const QString &s)
{
    pickCaption_ = s;
    setWindowTitle(QStringLiteral("Select %1").arg(s));
}

void TDocPickBase::SetAvailableCaption(const QString &s)
{
    availableCaption_ = s;
    gbList->setTitle(QStringLiteral("Available %1").arg(s));
    dbgAvail->setAccessibleName(gbList->title());
}

void TDocPickBase::SetColumns(const QList<PickColumn> &columns)
{
    columns_ = columns;
    QStringList names;
    for (const PickColumn &c : columns)
        names << c.field;
    dbgAvail->dataSetModel()->setColumns(names);
}

// Matches by field name and not by position, as the model's columns need not line up with
// columns_. Returns null when the field has no description. The pointer goes into columns_ and is
// good only until SetColumns replaces that list.
const PickColumn *TDocPickBase::ColumnAt(int column) const
{
    const db::Field *f = dbgAvail->dataSetModel()->fieldAt(column);
    for (const PickColumn &c : columns_)
        if (f && c.field.compare(f->name(), Qt::CaseInsensitive) == 0)
            return &c;
    return nullptr;
}

// Drops a column from the grid by field name; an unknown name changes nothing. A caller removing
// several columns can pass adjust as false and size the grid once at the end.
void TDocPickBase::RemoveColumn(const QString &field, bool adjust)
{
    QList<PickColumn> kept;
    for (const PickColumn &c : columns_)
        if (c.field.compare(field, Qt::CaseInsensitive) != 0)
            kept << c;
    if (kept.size() == columns_.size())
        return;
    SetColumns(kept);
    if (adjust)
        AdjustWidths();
}

// Splits the choices over the two radio groups: one with a column can be searched, one with a sort
// expression can be sorted by, and one with both appears in each. The stored lists run parallel to
// the radio items, so an item index finds its choice. start is a position within each group: if
// the first choice can only be searched, start 0 selects it for finding but the next sortable one
// for ordering.
void TDocPickBase::SetChoices(const QList<PickChoice> &choices, int start)
{
    findChoices_.clear();
    orderChoices_.clear();
    QStringList findItems, orderItems;
    for (const PickChoice &c : choices) {
        if (!c.column.isEmpty()) {
            findChoices_ << c;
            findItems << c.label;
        }
        if (!c.sortExpr.isEmpty()) {
            orderChoices_ << c;
            orderItems << c.label;
        }
    }
    rgFindBy->SetItems(findItems);
    rgOrderBy->SetItems(orderItems);
    rgFindBy->SetItemIndex(start);
    rgOrderBy->SetItemIndex(start);
}

void TDocPickBase::ApplyDesign(const PickDesign &design)
{
    SetPickCaption(design.pickCaption);
    SetAvailableCaption(design.listCaption);
    SetKeyField(design.keyField);
    for (const auto &[field, label] : design.labels)
        SetFieldLabel(field, label);
    SetColumns(design.columns);
    SetChoices(design.choices, design.start);
}

// Reads from the query's current row, which after an accepted dialog is the picked one.
QString TDocPickBase::FieldText(const QString &field) const
{
    return qryList_->fieldByName(field).asString();
}

void TDocPickBase::AddFilterBox(QCheckBox *box)
{
    box->setParent(pnlForm);
    int at = findColumn_->indexOf(ckbDesc) + 1;
    // Skips boxes added earlier, so they stay in the order of the calls. The loop ends at the
    // stretch, which has no widget, and the new box goes in above it.
    while (at < findColumn_->count() && findColumn_->itemAt(at)->widget())
        ++at;
    findColumn_->insertWidget(at, box);
    // A click on the box re-runs the query, just as a changed sort order does.
    connect(box, &QCheckBox::clicked, this, &TDocPickBase::OrderClick);
}

// The maps are searched by upper-case name, so entries need upper-case keys. A field without an
// entry keeps its own setting.
void TDocPickBase::ApplyFieldSettings()
{
    for (const auto &f : qryList_->fields()) {
        const QString key = f->name().toUpper();
        if (auto it = labels_.constFind(key); it != labels_.constEnd())
            f->displayLabel = *it;
        if (auto it = formats_.constFind(key); it != formats_.constEnd())
            f->displayFormat = *it;
        if (auto it = getTexts_.constFind(key); it != getTexts_.constEnd())
            f->onGetText = *it;
    }
}

// Measures the first 16 rows at most, so a long list is not read through for its widths. Text 100
// pixels wide gives 112, text 400 wide is cut to 320, and an empty list gives just the padding of
// 12.
int TDocPickBase::ContentWidth(int column) const
{
    const ui::DataSetModel *model = dbgAvail->dataSetModel();
    const QFontMetrics fm = dbgAvail->fontMetrics();
    int width = 0;
    const int rows = std::min(model->rowCount(), ScreenRows);
    for (int r = 0; r < rows; ++r)
        width = std::max(width, fm.horizontalAdvance(model->data(model->index(r, column)).toString()));
    return std::min(width + CellPadding, MaxContentWidth);
}

// Works out the column widths, then fixes the grid's size to show all columns and 16 rows, however
// many rows there are. The dialog's layout follows the grid, so it resizes too.
void TDocPickBase::AdjustWidths()
{
    const ui::DataSetModel *model = dbgAvail->dataSetModel();
    const QFontMetrics titleMetrics(dbgAvail->horizontalHeader()->font());
    const QFontMetrics fm = dbgAvail->fontMetrics();
    widths_.clear();
    int sum = 0;
    for (int c = 0; c < model->columnCount(); ++c) {
        const db::Field *f = model->fieldAt(c);
        if (!f)
            continue;
        // A designed width comes first, then 20 for a Boolean, then the measured content. Stored
        // text size and title can only widen that: designed 60, stored text 90 plus 12 and a title
        // of 70 give 102.
        const int designed = ColumnAt(c) ? ColumnAt(c)->width : 0;
        const int title = titleMetrics.horizontalAdvance(model->headerData(c, Qt::Horizontal).toString()) + CellPadding;
        int width = designed > 0 ? designed : (f->type() == db::FieldType::Boolean ? 20 : ContentWidth(c));
        // A text column holds its field's stored width, whatever rows the
        // first screen shows (a designed width was drawn for a smaller font).
        if (f->type() == db::FieldType::String && f->size() > 0)
            width = std::max(width, ui::textWidthForChars(fm, f->size()) + CellPadding);
        width = std::max(width, title);
        // Kept by field name so that ApplyColumnWidths can restore the width after a model reset,
        // even if the column has moved.
        widths_[f->name().toUpper()] = width;
        sum += width;
    }
    // Must come before the header's length is read below, which would otherwise still count the
    // old widths.
    ApplyColumnWidths();
    const int frame = 2 * dbgAvail->frameWidth();
    const int rowHeight = dbgAvail->verticalHeader()->defaultSectionSize();
    // The header's own length: every column as drawn, the vertical header's
    // width beside them.
    const int columns = std::max(sum, dbgAvail->horizontalHeader()->length());
    const int rowHeader = dbgAvail->verticalHeader()->isVisible() ? dbgAvail->verticalHeader()->width() : 0;
    dbgAvail->setFixedSize(columns + rowHeader + frame + dbgAvail->verticalScrollBar()->sizeHint().width(),
                           dbgAvail->horizontalHeader()->sizeHint().height() + ScreenRows * rowHeight + frame);
    // The dialog takes its new size first, as centering depends on it.
    adjustSize();
    CenterFormOnScreen(this);
}

void TDocPickBase::ApplyColumnWidths()
{
    const ui::DataSetModel *model = dbgAvail->dataSetModel();
    // Fields without a stored width keep the one the header gives them. Before the first
    // AdjustWidths the map is empty and nothing changes.
    for (int c = 0; c < model->columnCount(); ++c)
        if (const db::Field *f = model->fieldAt(c))
            if (auto it = widths_.constFind(f->name().toUpper()); it != widths_.constEnd())
                dbgAvail->setColumnWidth(c, *it);
}

// ---- finding --------------------------------------------------------------

QString TDocPickBase::FindText() const
{
    return edFind->text().trimmed().toUpper();
}

std::optional<QDate> TDocPickBase::ReadDate(const QString &s)
{
    return db::readShortDate(s);
}

// Gives the typed date in SQL form, or an empty string when the text is not a readable date.
QString TDocPickBase::FindDate() const
{
    const auto d = ReadDate(edFind->text());
    return d ? d->toString(QLatin1String(SQL_DATE_FMT)) : QString();
}

void TDocPickBase::CheckDate(const QString &s)
{
    if (!ReadDate(s))
        throw EZarnException(6023, {}, {db::shortDateFormat().toUpper()});
}

// Accepts whole numbers within the range of int: " 42 " passes, while "12.5", an empty text and
// 3000000000 raise the error.
void TDocPickBase::CheckInt(const QString &s)
{
    bool ok = false;
    s.trimmed().toInt(&ok);
    if (!ok)
        throw EZarnException(6097);
}

void TDocPickBase::CheckNumber(const QString &s)
{
    if (!db::typedDouble(s))
        throw EZarnException(6097);
}

// Gives the selected find choice, or nothing when no radio item is selected, which the item index
// shows as a negative number.
std::optional<PickChoice> TDocPickBase::FindChoice() const
{
    const int i = rgFindBy->ItemIndex();
    if (i < 0 || i >= findChoices_.size())
        return std::nullopt;
    return findChoices_[i];
}

// An empty result means no sorting; OpenStatement then leaves out both SortFld and the ORDER BY
// line.
QString TDocPickBase::SortExpr() const
{
    const int i = rgOrderBy->ItemIndex();
    return i >= 0 && i < orderChoices_.size() ? orderChoices_[i].sortExpr : QString();
}

// Raises an error for text that does not fit the chosen kind. OpenStatement calls it before
// touching the query, so a typing mistake leaves the present list open. Empty text passes, as it
// means no condition.
void TDocPickBase::CheckFindText() const
{
    const QString text = edFind->text().trimmed();
    const auto choice = FindChoice();
    if (text.isEmpty() || !choice)
        return;
    switch (choice->kind) {
    case FindKind::Date: CheckDate(text); break;
    case FindKind::Integer: CheckInt(text); break;
    case FindKind::Number: CheckNumber(text); break;
    case FindKind::Text:
    case FindKind::Stored: break;
    }
}

// Builds one condition line and adds its :Find value to params. An empty result means no
// restriction, while "1 = 0" stands for text that cannot be read as the kind asked for and lets no
// row through. With lead "WHERE", column "Name" and text "ab", a Text search gives "WHERE
// UPPER(Name) LIKE :Find".
QString TDocPickBase::FindCondition(const QString &column, FindKind kind, const QString &lead,
                                    db::Params &params) const
{
    const QString text = edFind->text().trimmed();
    if (text.isEmpty() || column.isEmpty())
        return {};
    const QString equals = lead + QLatin1Char(' ') + column + QStringLiteral(" = :Find");
    const QString nothing = lead + QStringLiteral(" 1 = 0");
    switch (kind) {
    case FindKind::Text:
        params.insert(QStringLiteral("Find"), db::LikePattern::Contains(FindText()));
        return lead + QStringLiteral(" UPPER(") + column + QStringLiteral(") LIKE :Find");
    case FindKind::Stored:
        // LIKE ignores letter case on SQLite; REPLACE counts it everywhere.
        params.insert(QStringLiteral("Find"), FindText());
        // Taking the find text out changes the column only if it is in there. The text is
        // upper-cased but the column is not: typing "ab" finds "XAB1" and not "xab1". A null
        // column compares as unknown, so its row is left out.
        return lead + QStringLiteral(" REPLACE(") + column + QStringLiteral(", :Find, '') <> ") + column;
    case FindKind::Date: {
        const auto d = ReadDate(text);
        if (!d)
            return nothing;
        // Bound as a date value rather than text, so the typed format does not reach the SQL.
        params.insert(QStringLiteral("Find"), *d);
        return equals;
    }
    case FindKind::Integer: {
        bool ok = false;
        const qint64 v = text.toLongLong(&ok);
        if (!ok)
            return nothing;
        params.insert(QStringLiteral("Find"), v);
        return equals;
    }
    case FindKind::Number: {
        const auto m = db::typedMoney(text);
        if (!m)
            return nothing;
        params.insert(QStringLiteral("Find"), QVariant::fromValue(*m));
        return equals;
    }
    }
    return nothing;
}

// Belongs only to a statement whose select list defines SortFld. The 1 stands for the first
// selected column by position, so reordering the select list changes how ties are broken.
QString TDocPickBase::OrderLine() const
{
    // The first column (the key, as a rule) breaks ties, so that the list
    // reads the same page by page. Empty values come first on every backend
    // (last when descending), as SQLite sorts them of itself.
    if (qryList_->connection().backend() == db::Backend::PostgreSQL)
        return ckbDesc->isChecked() ? QStringLiteral("ORDER BY SortFld DESC NULLS LAST, 1")
                                    : QStringLiteral("ORDER BY SortFld NULLS FIRST, 1");
    return ckbDesc->isChecked() ? QStringLiteral("ORDER BY SortFld DESC, 1") : QStringLiteral("ORDER BY SortFld, 1");
}

// Opens the first statement and, if the database refuses it, the fallback. Only DbError leads to
// the second try; other exceptions pass straight to the caller.
void TDocPickBase::OpenWithFallback(const QStringList &sql, const db::Params &params, const QStringList &fallback,
                                    const db::Params &fallbackParams)
{
    auto open = [this](const QStringList &lines, const db::Params &values) {
        qryList_->close();
        qryList_->setSql(lines);
        // The two statements have different parameters: without this, :Find from the failed try
        // would remain set for a fallback that has no such name.
        qryList_->clearParams();
        for (auto it = values.begin(); it != values.end(); ++it)
            qryList_->setParam(it.key(), it.value());
        qryList_->open();
    };
    try {
        open(sql, params);
    } catch (const db::DbError &e) {
        // The list without its find condition; a failure of that one raises.
        qWarning().noquote() << "pick list: the filtered list failed, showing all rows:" << e.message();
        open(fallback, fallbackParams);
    }
}

// Completes a statement with the find condition, grouping and order, and opens it. The fallback is
// the same statement without the find condition, so it keeps the statement's own restrictions and
// the sort order.
void TDocPickBase::OpenStatement(const PickStatement &statement)
{
    CheckFindText();
    const QString sort = SortExpr();
    QString select = statement.select;
    // With sorting, the select text must end in a comma: "SELECT DocNo, Name," plus "Name" gives
    // "SELECT DocNo, Name,Name SortFld". Without sorting, that comma is cut off, as nothing
    // follows it.
    if (sort.isEmpty())
        select = select.trimmed().chopped(select.trimmed().endsWith(QLatin1Char(',')) ? 1 : 0);
    else
        select += sort + QStringLiteral(" SortFld");
    const QStringList head = QStringList{select} + statement.from;
    QStringList tail;
    if (!statement.groupBy.isEmpty())
        tail << statement.groupBy;
    if (!sort.isEmpty())
        tail << OrderLine();
    // A copy, because FindCondition adds :Find to it and the fallback needs the statement's
    // parameters without that one.
    db::Params params = statement.params;
    QStringList full = head;
    if (const auto choice = FindChoice()) {
        // The condition goes after the FROM lines and before GROUP BY. hasWhere must tell truly
        // whether those lines already hold a WHERE, since it decides between AND and WHERE here.
        const QString condition = FindCondition(choice->column, choice->kind,
                                                statement.hasWhere ? QStringLiteral("AND") : QStringLiteral("WHERE"), params);
        if (!condition.isEmpty())
            full << condition;
    }
    OpenWithFallback(full + tail, params, head + tail, statement.params);
}

void TDocPickBase::CallSetSQL()
{
    // Lives until the end of the method, so it is also destroyed when SetSQL throws.
    TZarnPickPlsWait wait(this, LoadZarnResString(5000), true);
    SetSQL();
}

// ---- handlers ---------------------------------------------------------------

void TDocPickBase::edFindChange(const QString &text)
{
    // Only the step from some text to none reloads the list. Other typing waits for the find
    // command, and blanks alone do not count as empty here.
    const bool becameEmpty = text.isEmpty() && !lastFindText_.isEmpty();
    lastFindText_ = text;
    commands_->scheduleUpdate();
    if (becameEmpty)
        runPickCommand([this] { CallSetSQL(); }); // the full list comes back
}

void TDocPickBase::edFindKeyPress()
{
    Fire(actFind);
}

// For keys and double-clicks, which may arrive before the commands were last brought up to date.
// Triggering a disabled action does nothing, so OK on an empty list has no effect.
void TDocPickBase::Fire(QAction *action)
{
    commands_->updateNow(); // the enabled state as of now, not as of the last idle
    action->trigger();
}

void TDocPickBase::rgFindByClick()
{
    // Text typed for one kind may not suit another. Clearing it fires edFindChange, which reloads
    // the full list if there was text; with an empty box no query runs.
    edFind->clear();
}

void TDocPickBase::OrderClick()
{
    if (!SettingUp)
        runPickCommand([this] { CallSetSQL(); });
}

bool TDocPickBase::actFindUpdate() const
{
    return !edFind->text().trimmed().isEmpty();
}

void TDocPickBase::actFindExecute()
{
    if (actFindUpdate())
        CallSetSQL();
}

// There must be a current list with at least one row. The same test enables the OK command and
// guards done().
bool TDocPickBase::actOKUpdate() const
{
    return qryList_->isActive() && !qryList_->isEmpty();
}

void TDocPickBase::dbgAvailDblClick()
{
    Fire(actOK);
}

bool TDocPickBase::CellTicked(int row, int column) const
{
    return dbgAvail->dataSetModel()->valueAt(row, column).toBool();
}

void TDocPickBase::done(int result)
{
    // OK closes only on a row (also when a script answers for the user).
    if (result == Accepted && !actOKUpdate())
        return;
    QDialog::done(result);
}

bool TDocPickBase::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == dbgAvail && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Enter picks the row, and returning true keeps the grid and the dialog from handling
            // the key as well.
            Fire(actOK);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Returns true only when the user accepted a row. With ShowIfEmpty off, an empty or closed list
// returns false without showing the dialog. Construct turns ShowIfEmpty on at its start, so a
// value set before that is lost.
bool TDocPickBase::ShowPick()
{
    if (!ShowIfEmpty && (!qryList_->isActive() || qryList_->isEmpty()))
        return false;
    // Brings the buttons up to date before the dialog appears, rather than at the next idle
    // moment.
    commands_->updateNow();
    return ui::prompter().runModal(*this) == QDialog::Accepted;
}

// Moves the list to the row with this key, reading row by row from the top, so a late or missing
// key in a long list takes time. Blanks at the ends are ignored, but letter case counts. When the
// key is not found, the row that was current before becomes current again.
bool TDocPickBase::selectKey(const QString &key)
{
    if (!qryList_->isActive() || keyField_.isEmpty())
        return false;
    const QString wanted = key.trimmed();
    const db::Bookmark keep = qryList_->bookmark();
    for (qryList_->first(); !qryList_->eof(); qryList_->next())
        if (qryList_->fieldByName(keyField_).asString().trimmed() == wanted)
            return true;
    qryList_->gotoBookmark(keep);
    return false;
}

} // namespace zarn::picklists

// The generic record picker and its entry routines.
#include "zarn/base/DocPick.h"

#include "DialogSupport.h"
#include "zarn/base/GridUtil.h"
#include "zarn/base/KvoUtil.h"
#include "zarn/base/SmallDialogs.h"
#include "zarn/base/TblSys.h"
#include "zarn/common/Messages.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/LikePattern.h"
#include "zarn/db/NumberText.h"
#include "zarn/ui/Prompt.h"
#include "zarn/db/Query.h"
#include "zarn/db/Schema.h"
#include "zarn/ui/DataControls.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

namespace zarn {

namespace {

// The one parameter a search adds. reopen() sets it after the caller's own parameters, so a
// caller's statement must not use this name for something else.
const QString kFindParam = QStringLiteral("ZarnFind");
constexpr int kDialogHeight = 428;

// The settings' price decimals once the program's data module has read
// them; two decimals before.
QString priceFormat()
{
    const TdmSys *dm = dmSys();
    const QString f = dm ? dm->GetPriceDisplayFormat() : QString();
    // A format starting with ",;" has no digit places in its first section, so it counts as not
    // set, like an empty one.
    return f.startsWith(QLatin1String(",;")) || f.isEmpty() ? QStringLiteral(",0.00;-,0.00;,0.00") : f;
}

// Characters a column shows when its field sets no display width.
int displayChars(const db::Field &f)
{
    if (f.displayWidth > 0)
        return f.displayWidth;
    switch (f.type()) {
    // A text field that reports no size gets room for 20 characters.
    case db::FieldType::String: return f.size() > 0 ? f.size() : 20;
    case db::FieldType::Memo: return 30;
    case db::FieldType::Date: return 10;
    case db::FieldType::DateTime: return 16;
    case db::FieldType::Time: return 8;
    case db::FieldType::SmallInt: return 6;
    case db::FieldType::Integer:
    case db::FieldType::AutoInc: return 10;
    case db::FieldType::Boolean: return 2;
    default: return 12;
    }
}

// Whether a WHERE clause stands in the text outside its string literals.
bool hasWhere(const QString &sql)
{
    // Quoted text is dropped before the search, so NAME = 'where' does not count as a clause. A
    // doubled quote, as in 'O''Brien', reads as two literals side by side and goes as well.
    static const QRegularExpression literal(QStringLiteral("'[^']*'"));
    static const QRegularExpression where(QStringLiteral("\\bWHERE\\b"), QRegularExpression::CaseInsensitiveOption);
    // remove() changes its string in place, hence the copy of the statement.
    return QString(sql).remove(literal).contains(where);
}

// Splits "TYPE;NUMBER" into trimmed names and drops blank parts. The order is kept, because
// GetResult() returns its values and selectKey() compares its parts in that order.
QStringList keyNames(const QString &keyFields)
{
    QStringList names;
    for (const QString &n : keyFields.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        if (!n.trimmed().isEmpty())
            names << n.trimmed();
    return names;
}

} // namespace

// ---- the dialog ----------------------------------------------------------------

TfrmDocPick::TfrmDocPick(db::ConnectionPtr con, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), con_(std::move(con))
{
    setObjectName(QStringLiteral("frmDocPick"));
    setWindowTitle(QStringLiteral("Select"));

    qryData_ = new db::Query(con_, {}, this);
    qryData_->setObjectName(QStringLiteral("qryData_"));
    qryData_->setReadOnly(true);

    gbData = new QGroupBox(QStringLiteral("Results"), this);
    gbData->setObjectName(QStringLiteral("gbData"));
    dbgData = new ui::DBGrid(qryData_, gbData->title(), gbData);
    dbgData->setObjectName(QStringLiteral("dbgData"));
    // Logical columns show the grid's tick, or nothing when false.
    tickDelegate_ = new TGridPaintDelegate(dbgData);
    auto *dataLayout = new QVBoxLayout(gbData);
    dataLayout->setContentsMargins(4, 4, 4, 4);
    dataLayout->addWidget(dbgData);

    pnlFind = new QWidget(this);
    pnlFind->setObjectName(QStringLiteral("pnlFind"));
    gbFind = new QGroupBox(LoadZarnResString(5033), pnlFind);
    gbFind->setObjectName(QStringLiteral("gbFind"));
    edFind = new QLineEdit(gbFind);
    edFind->setObjectName(QStringLiteral("edFind"));
    edFind->setAccessibleName(ui::plainCaption(gbFind->title()));
    // Lets eventFilter() catch Return in the search text before the dialog's default button gets
    // it.
    edFind->installEventFilter(this);
    bbnFind = new QPushButton(LoadZarnResString(2007), gbFind);
    bbnFind->setObjectName(QStringLiteral("bbnFind"));
    // An auto-default button becomes the default one when it has the focus; turning that off here
    // and on Cancel leaves Return to OK.
    bbnFind->setAutoDefault(false);
    bbnFind->setEnabled(false);
    auto *findLayout = new QVBoxLayout(gbFind);
    findLayout->addWidget(edFind);
    findLayout->addWidget(bbnFind);
    rgFind = new QGroupBox(LoadZarnResString(5034), pnlFind);
    rgFind->setObjectName(QStringLiteral("rgFind"));
    // fillChoices() adds its radio buttons to the box's layout, so both choice boxes need one from
    // the start.
    new QVBoxLayout(rgFind);
    findGroup_ = new QButtonGroup(this);
    rgOrder = new QGroupBox(LoadZarnResString(5035), pnlFind);
    rgOrder->setObjectName(QStringLiteral("rgOrder"));
    new QVBoxLayout(rgOrder);
    orderGroup_ = new QButtonGroup(this);
    cbDesc = new QCheckBox(LoadZarnResString(5036), pnlFind);
    cbDesc->setObjectName(QStringLiteral("cbDesc"));
    auto *findPanel = new QVBoxLayout(pnlFind);
    findPanel->setContentsMargins(0, 0, 0, 0);
    findPanel->addWidget(gbFind);
    findPanel->addWidget(rgFind);
    findPanel->addWidget(rgOrder);
    findPanel->addWidget(cbDesc);
    findPanel->addStretch();
    pnlFind->setFixedWidth(160);
    // Stays hidden until SetColumns() gets a find caption that is not empty.
    pnlFind->setHidden(true);

    auto *pnlbuttons = new QWidget(this);
    pnlbuttons->setObjectName(QStringLiteral("pnlbuttons"));
    bbnOK = new QPushButton(LoadZarnResString(2000), pnlbuttons);
    bbnOK->setObjectName(QStringLiteral("bbnOK"));
    bbnOK->setDefault(true);
    bbnCancel = new QPushButton(LoadZarnResString(2001), pnlbuttons);
    bbnCancel->setObjectName(QStringLiteral("bbnCancel"));
    bbnCancel->setAutoDefault(false);
    auto *buttons = new QVBoxLayout(pnlbuttons);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->addWidget(bbnOK);
    buttons->addWidget(bbnCancel);
    buttons->addStretch();

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(gbData, 1);
    layout->addWidget(pnlFind);
    layout->addWidget(pnlbuttons);

    connect(bbnOK, &QPushButton::clicked, this, &TfrmDocPick::accept);
    connect(bbnCancel, &QPushButton::clicked, this, &TfrmDocPick::reject);
    // A double click goes through the same accept() as OK, so its check for an empty list holds
    // here too.
    connect(dbgData, &QAbstractItemView::doubleClicked, this, &TfrmDocPick::accept);
    connect(bbnFind, &QPushButton::clicked, this, &TfrmDocPick::runSearch);
    // Emptying the text searches at once, which brings back the unfiltered rows. Text of blanks
    // just disables the button.
    connect(edFind, &QLineEdit::textChanged, this, [this](const QString &text) {
        bbnFind->setEnabled(!text.trimmed().isEmpty());
        if (text.isEmpty())
            runSearch();
    });
    // Changing the search field empties the text, and the handler above then shows all rows again.
    // If the text was empty already, textChanged does not fire and no query runs.
    connect(findGroup_, &QButtonGroup::idClicked, edFind, &QLineEdit::clear);
    // idClicked reports clicks by the user, not setChecked(), so SelectFindIndex() can preset a
    // choice without starting a search. The check box below reacts to changes made by code as
    // well.
    connect(orderGroup_, &QButtonGroup::idClicked, this, &TfrmDocPick::runSearch);
    connect(cbDesc, &QCheckBox::toggled, this, &TfrmDocPick::runSearch);
}

TfrmDocPick::~TfrmDocPick() = default;

void TfrmDocPick::setSql(const QString &sql)
{
    // Makes SetUPQuery() build on baseSql_ again rather than on the union parts.
    unionPick_ = false;
    qryData_->setSql(sql);
}

void TfrmDocPick::AddSQL(const QString &line)
{
    // Changes the query's text but not baseSql_. Text added after SetColumns() is therefore
    // missing from later searches unless it is kept elsewhere, as RunDocPick() does with the group
    // clause.
    qryData_->setSql(qryData_->sql() + QLatin1Char('\n') + line);
}

void TfrmDocPick::setParam(const QString &name, const QVariant &value)
{
    // Kept under the name without its colon, because reopen() clears the query's parameters and
    // needs these to bind the caller's values again.
    baseParams_.insert(name.startsWith(QLatin1Char(':')) ? name.mid(1) : name, value);
    qryData_->setParam(name, value);
}

void TfrmDocPick::setUnion(const QStringList &sqls, bool unionAll, const QString &whereSql)
{
    unionSql_ = sqls;
    unionAll_ = unionAll;
    whereSql_ = whereSql;
    unionPick_ = true;
    // Has to come last: unionText() reads the members set above. The empty condition gives the
    // unfiltered statement.
    qryData_->setSql(unionText({}));
}

void TfrmDocPick::fillChoices(QGroupBox *box, QButtonGroup *group, const QStringList &captions)
{
    // Deleting the old buttons lets a second call replace the choices. buttons() returns a list of
    // its own, so removing from the group does not upset the loop.
    for (QAbstractButton *b : group->buttons()) {
        group->removeButton(b);
        delete b;
    }
    for (int i = 0; i < captions.size(); ++i) {
        auto *b = new QRadioButton(captions.at(i), box);
        box->layout()->addWidget(b);
        // The id is the position in the caption list; findCondition() and orderClause() use it as
        // an index into findFields_.
        group->addButton(b, i);
    }
}

// The find lists run in parallel: entry i of the fields, the find captions and the radio captions
// belong together. Find captions are matched against column labels, while radio captions are what
// the user reads. The statement must be set before this call, which keeps a copy of it.
void TfrmDocPick::SetColumns(const QStringList &columnTitles, const QStringList &findFields,
                             const QStringList &findCaptions, const QStringList &radioCaptions)
{
    columnTitles_ = columnTitles;
    findFields_ = findFields;
    findCaptions_ = findCaptions;
    radioCaptions_ = radioCaptions.isEmpty() ? findCaptions : radioCaptions;
    // One caption with text is enough to show the panel.
    const bool finds = std::any_of(findCaptions_.begin(), findCaptions_.end(),
                                   [](const QString &c) { return !c.isEmpty(); });
    pnlFind->setHidden(!finds);
    if (finds) {
        fillChoices(rgFind, findGroup_, radioCaptions_);
        fillChoices(rgOrder, orderGroup_, radioCaptions_);
    }
    // Searches start from this copy, so it must not yet hold a group clause: a condition has to go
    // in before that.
    baseSql_ = qryData_->sql();
}

void TfrmDocPick::SelectFindIndex(int index)
{
    for (QButtonGroup *g : {findGroup_, orderGroup_}) {
        if (g->buttons().isEmpty())
            continue;
        // The first button is the fallback: with three choices, an index of 7 or -1 leaves it
        // checked. In an exclusive group, checking another one unchecks it.
        g->button(0)->setChecked(true);
        if (index >= 0 && g->button(index))
            g->button(index)->setChecked(true);
    }
}

// Runs after each successful opening, since labels, formats and delegates are set on the fields
// and columns of the current result. findCondition() depends on the labels given here.
void TfrmDocPick::afterOpen()
{
    const auto &fields = qryData_->fields();
    for (std::size_t i = 0; i < fields.size(); ++i) {
        db::Field &f = *fields[i];
        f.visible = !hiddenFields_.contains(f.name(), Qt::CaseInsensitive);
        // Titles go by field position, hidden fields included. An empty or missing title leaves
        // the field's own label.
        if (qsizetype(i) < columnTitles_.size() && !columnTitles_.at(qsizetype(i)).isEmpty())
            f.displayLabel = columnTitles_.at(qsizetype(i));
        switch (f.type()) {
        case db::FieldType::Double:
        case db::FieldType::Money: f.displayFormat = priceFormat(); break;
        case db::FieldType::Boolean: f.displayWidth = 2; break;
        case db::FieldType::Date:
        case db::FieldType::DateTime: f.displayFormat = db::shortDateFormat(); break;
        default: break;
        }
    }
    ui::DataSetModel *model = dbgData->dataSetModel();
    // Reloaded after the fields are set up, so that the grid shows the new labels, formats and
    // visibility.
    model->reload();
    for (int c = 0; c < model->columnCount(); ++c) {
        const db::Field *f = model->fieldAt(c);
        // The model is asked which field a column shows, because hidden fields can shift the
        // positions. The null delegate clears a tick left on this column by an earlier result.
        dbgData->setItemDelegateForColumn(c, f && f->type() == db::FieldType::Boolean ? tickDelegate_ : nullptr);
        // Keeps the widths worked out by FitToResults() when a search reopens the query.
        if (c < columnWidths_.size())
            dbgData->setColumnWidth(c, columnWidths_.at(c));
    }
    // A search without hits disables OK, and the next one with rows enables it again.
    bbnOK->setEnabled(!qryData_->isEmpty());
}

// Opens the query if needed and sizes the dialog to its columns before it is shown. With no rows
// it raises message 6002 instead, which RunDocPick() lets through to its caller, so no empty
// picker appears.
void TfrmDocPick::FitToResults()
{
    try {
        if (!qryData_->isActive())
            qryData_->open();
    } catch (const db::DbError &) {
        // An unusable statement picks nothing, as an empty one.
    }
    if (qryData_->isActive())
        afterOpen();
    if (!qryData_->isActive() || qryData_->isEmpty()) {
        bbnOK->setEnabled(false);
        pnlFind->hide();
        gbData->hide();
        resize(200, 59);
        CenterFormOnScreen(this);
        setResult(QDialog::Rejected);
        throw EZarnException(6002);
    }

    ui::DataSetModel *model = dbgData->dataSetModel();
    const QFontMetrics cells = dbgData->fontMetrics();
    const QFontMetrics titles = dbgData->horizontalHeader()->fontMetrics();
    // Dates and amounts are digits, wider than the average letter.
    const int charWidth = std::max(cells.averageCharWidth(), cells.horizontalAdvance(QLatin1Char('0')));
    QList<int> widths;
    QList<bool> longText;
    for (int c = 0; c < model->columnCount(); ++c) {
        const db::Field *f = model->fieldAt(c);
        const QString title = model->headerData(c, Qt::Horizontal).toString();
        // The wider of content and title wins. With 7 pixels a character, a date needs 10 * 7 + 8
        // = 78; a title of 90 pixels raises the column to 106.
        widths << std::max(displayChars(*f) * charWidth + 8, titles.horizontalAdvance(title) + 16);
        // Text fields longer than 14 characters may shrink; numbers, dates and short codes keep
        // their full width.
        longText << (f->type() == db::FieldType::String && f->size() > 14);
    }
    // Room for the scroll bar is counted even when it is not showing, so its appearance does not
    // cover the last column.
    const int extra = 2 * dbgData->frameWidth() + dbgData->verticalScrollBar()->sizeHint().width();
    // The grid's minimum width carries the column total into the dialog's size hint. Activating
    // the layout brings that hint up to date before it is read below.
    auto applyWidths = [&] {
        int sum = extra;
        for (int c = 0; c < widths.size(); ++c) {
            dbgData->setColumnWidth(c, widths.at(c));
            sum += widths.at(c) + (dbgData->showGrid() ? 1 : 0);
        }
        dbgData->setMinimumWidth(sum);
        layout()->activate();
    };
    // Widths that are already set are used as they stand, without fitting them to the screen.
    if (!columnWidths_.isEmpty()) {
        widths = columnWidths_;
    } else {
        // A first pass at full width measures the whole dialog, including the buttons and any find
        // panel; what exceeds the screen is then taken from the long text columns.
        applyWidths();
        const QScreen *s = screen();
        // Without a screen the width stays 0 and nothing is shrunk.
        const int screenWidth = s ? s->availableGeometry().width() : 0;
        const int dialogWidth = sizeHint().width();
        if (screenWidth > 0 && dialogWidth > screenWidth)
            widths = ShrinkColumnsToFit(widths, longText, dialogWidth - screenWidth);
        // Stored so that afterOpen() can put the same widths back after each search.
        columnWidths_ = widths;
    }
    applyWidths();
    resize(sizeHint().width(), kDialogHeight);
    CenterFormOnScreen(this);
}

QVariant TfrmDocPick::GetResult(const QString &keyFields) const
{
    QVariantList values;
    for (const QString &name : keyNames(keyFields)) {
        // Searches the query's fields, not the grid's columns, so a hidden field can serve as key.
        // A closed query or an unknown name raises message 6024 with that name.
        const db::Field *f = qryData_->isActive() ? qryData_->findField(name) : nullptr;
        if (!f)
            throw EZarnException(6024, {}, {name});
        values << f->value();
    }
    // One key field gives its plain value. Two or more give a list in the order of the names, as
    // PickCustomerDocument() expects for "TYPE;NUMBER".
    return values.size() == 1 ? values.first() : QVariant(values);
}

// Find fields are written into the statement as they stand, so findCondition() and orderClause()
// take just those that are a single known column name.
bool TfrmDocPick::isColumnExpression(const QString &expr) const
{
    // Takes NUMBER, OE.NUMBER, OE."DATE" and [Order No], but not SUBTOTAL+FEDTAX. Each spelling
    // has its own capture group, so one of the three holds the bare name.
    static const QRegularExpression column(
        QStringLiteral("^\\s*(?:[A-Za-z_]\\w*\\.)?(?:\"([^\"]+)\"|\\[([^\\]]+)\\]|([A-Za-z_]\\w*))\\s*$"));
    const auto m = column.match(expr);
    if (!m.hasMatch())
        return false;
    QString name = m.captured(1);
    if (name.isEmpty())
        name = m.captured(2);
    if (name.isEmpty())
        name = m.captured(3);
    if (qryData_->isActive() && qryData_->findField(name))
        return true;
    // A column may be searched without being selected, so the names in the registered tables count
    // as well.
    const auto tables = db::SchemaRegistry::instance().tables();
    return std::any_of(tables.begin(), tables.end(), [&](const db::TableDef *t) { return t->field(name); });
}

// Returns the condition for the checked find field and binds its value in params. Empty text means
// that the search does not narrow the rows. The query must still be open, because the field's type
// decides how the typed text is read and compared.
QString TfrmDocPick::findCondition(const QString &text, db::Params &params) const
{
    // checkedId() is -1 while no button is checked.
    const int entry = findGroup_->checkedId();
    if (entry < 0 || entry >= findFields_.size() || findCaptions_.value(entry).isEmpty())
        return {};
    // Finds the field by its column label, so the find caption must equal a column title. If two
    // columns share the label, the later one decides the type.
    const db::Field *field = nullptr;
    for (const auto &f : qryData_->fields())
        if (f->displayLabel == findCaptions_.at(entry))
            field = f.get();
    const QString expr = findFields_.at(entry);
    if (!field || !isColumnExpression(expr))
        return {};
    const QString typed = text.trimmed();
    const QString equal = expr + QStringLiteral(" = :") + kFindParam;
    bool ok = true;
    switch (field->type()) {
    case db::FieldType::String:
    case db::FieldType::Memo:
        // Both sides are put in upper case, so typing smith matches Smith too.
        params.insert(kFindParam, db::LikePattern::Contains(typed.toUpper()));
        return QStringLiteral("UPPER(%1) LIKE :%2").arg(expr, kFindParam);
    case db::FieldType::Date:
    case db::FieldType::DateTime: {
        // Unlike a mistyped number, an unreadable date raises message 6023, which shows the
        // expected format. This happens before reopen(), so the current rows stay.
        const auto d = detail::parseShortDate(typed);
        if (!d)
            throw EZarnException(6023, {}, {db::shortDateFormat().toUpper()});
        params.insert(kFindParam, *d);
        return equal;
    }
    case db::FieldType::SmallInt:
    case db::FieldType::Integer:
    case db::FieldType::LargeInt:
    case db::FieldType::AutoInc:
        // Text such as 12a sets ok to false, and the value bound here is taken out again below.
        params.insert(kFindParam, typed.toLongLong(&ok));
        break;
    case db::FieldType::Double: {
        const auto v = db::typedDouble(typed);
        ok = v.has_value();
        params.insert(kFindParam, v.value_or(0));
        break;
    }
    case db::FieldType::Money: {
        const auto m = db::typedMoney(typed);
        ok = m.has_value();
        params.insert(kFindParam, QVariant::fromValue(m.value_or(db::Money())));
        break;
    }
    default:
        // Types without a case of their own, such as Time and Boolean, are compared with the text
        // as typed.
        params.insert(kFindParam, typed);
        break;
    }
    // A text that is no number finds nothing to narrow by: all rows show.
    if (!ok) {
        // Without the condition the statement has no place for this parameter.
        params.remove(kFindParam);
        return {};
    }
    return equal;
}

// Gives, for example, "ORDER BY NUMBER Desc". The result is empty when no choice is checked or the
// chosen entry is not a plain column, and the rows then come in the statement's own order.
QString TfrmDocPick::orderClause() const
{
    const int entry = orderGroup_->checkedId();
    if (entry < 0 || entry >= findFields_.size() || !isColumnExpression(findFields_.at(entry)))
        return {};
    return QStringLiteral("ORDER BY ") + findFields_.at(entry) + (cbDesc->isChecked() ? QStringLiteral(" Desc") : QString());
}

QString TfrmDocPick::unionText(const QString &condition) const
{
    QString sql;
    // Each branch gets the same WHERE text and the same condition, so the branches must not bring
    // a WHERE of their own and must all know the columns named there.
    for (int i = 0; i < unionSql_.size(); ++i) {
        if (i > 0)
            sql += unionAll_ ? QStringLiteral("\nUNION ALL ") : QStringLiteral("\nUNION ");
        // WHERE 1=1 gives the AND below something to join when the caller has no filter: SELECT
        // ... WHERE 1=1 AND NUMBER = :ZarnFind.
        sql += unionSql_.at(i) + QLatin1Char('\n') + (whereSql_.isEmpty() ? QStringLiteral("WHERE 1=1") : whereSql_);
        if (!condition.isEmpty())
            sql += QStringLiteral("\nAND ") + condition;
    }
    return sql;
}

void TfrmDocPick::reopen(const QString &sql, const db::Params &findParams)
{
    qryData_->close();
    qryData_->setSql(sql);
    // Drops the search value of an earlier run, which the new statement may no longer mention.
    qryData_->clearParams();
    // The caller's parameters go first and the search's after them. The cast gives both pointers
    // one type, which a braced list in a loop needs.
    for (const db::Params *p : {static_cast<const db::Params *>(&baseParams_), &findParams})
        for (auto it = p->begin(); it != p->end(); ++it)
            qryData_->setParam(it.key(), it.value());
    qryData_->open();
    // The reopened result needs its labels again, or the next search could not match its caption
    // to a field.
    afterOpen();
}

void TfrmDocPick::SetUPQuery()
{
    db::Params findParams;
    // Built before reopen() closes the query, since findCondition() reads the open result's
    // fields. Text of blanks counts as no search.
    const QString condition = edFind->text().trimmed().isEmpty() ? QString() : findCondition(edFind->text(), findParams);
    QString sql;
    QString fallback;
    if (unionPick_) {
        sql = unionText(condition);
        // The fallback has neither condition nor order, the two parts a search adds to the
        // caller's statement.
        fallback = unionText({});
    } else {
        // The group clause is kept apart because it must follow the WHERE part, and the condition
        // goes between the two.
        const QString group = groupSql_.isEmpty() ? QString() : QLatin1Char('\n') + groupSql_;
        // "FROM OE WHERE ID = :CustID" is extended with AND, while a statement without a WHERE
        // gets one.
        sql = baseSql_;
        if (!condition.isEmpty())
            sql += (hasWhere(baseSql_) ? QStringLiteral("\nAND ") : QStringLiteral("\nWHERE ")) + condition;
        sql += group;
        fallback = baseSql_ + group;
    }
    // The order comes last, after the group clause or the final branch of a union, where it sorts
    // the combined rows.
    const QString order = orderClause();
    if (!order.isEmpty())
        sql += QLatin1Char('\n') + order;

    PleaseWait(LoadZarnResString(5000));
    // The destructor ends the wait message on each way out, also when the fallback below throws.
    struct EndWait {
        ~EndWait() { PleaseWaitEnd(); }
    } endWait;
    // Should the fallback fail too, its exception goes on to the caller; runSearch() runs all of
    // this inside runGuarded().
    try {
        reopen(sql, findParams);
    } catch (const db::DbError &) {
        // The rows unfiltered, without a message.
        reopen(fallback, {});
    }
}

void TfrmDocPick::runSearch()
{
    // Called from Qt signals, through which exceptions must not pass, while SetUPQuery() can
    // throw, for instance on a mistyped date.
    ui::runGuarded([this] { SetUPQuery(); });
}

bool TfrmDocPick::selectKey(const QString &key)
{
    const QStringList names = keyNames(keyFields_);
    // Empty parts are kept here, unlike in keyNames(), so that each value stays level with its
    // name. For "TYPE;NUMBER" the key needs exactly two parts, or nothing is selected.
    const QStringList wanted = key.split(QLatin1Char(';'));
    if (!qryData_->isActive() || names.isEmpty() || wanted.size() != names.size())
        return false;
    QList<const db::Field *> fields;
    for (const QString &n : names) {
        const db::Field *f = qryData_->findField(n);
        if (!f)
            return false;
        fields << f;
    }
    // Remembers the current row so that a key without a match leaves the selection where it was.
    const db::Bookmark here = qryData_->bookmark();
    // Walks the rows from the first and stops with the cursor on the match. Values are compared as
    // trimmed text, so padding around them does not matter.
    for (qryData_->first(); !qryData_->eof(); qryData_->next()) {
        bool match = true;
        for (int i = 0; i < fields.size() && match; ++i)
            match = fields.at(i)->asString().trimmed() == wanted.at(i).trimmed();
        if (match)
            return true;
    }
    qryData_->gotoBookmark(here);
    return false;
}

void TfrmDocPick::accept()
{
    // Nothing to pick in an empty list.
    if (!qryData_->isActive() || qryData_->isEmpty())
        return;
    QDialog::accept();
}

bool TfrmDocPick::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == edFind && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            runSearch();
            // Marks the key as handled. Passed on, it would press the default OK button and close
            // the dialog with the current row.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// ---- sizing --------------------------------------------------------------------

QList<int> ShrinkColumnsToFit(QList<int> widths, const QList<bool> &shrinkable, int excess)
{
    // Adds up just the columns allowed to shrink; entries missing from the shorter list count as
    // fixed. The 64-bit type also keeps the product below from overflowing.
    qint64 sum = 0;
    for (int i = 0; i < widths.size(); ++i)
        if (shrinkable.value(i))
            sum += widths.at(i);
    // With nothing to shrink or no excess, the widths go back unchanged.
    if (sum <= 0 || excess <= 0)
        return widths;
    constexpr int minWidth = 8;
    // Each column gives up its share of the excess plus one pixel for the rounding down. Widths
    // 100 and 300 with an excess of 80 become 100 - 20 - 1 = 79 and 300 - 60 - 1 = 239. No
    // shrinkable column ends below 8, so a very large excess may not be covered in full.
    for (int i = 0; i < widths.size(); ++i)
        if (shrinkable.value(i))
            widths[i] = std::max(minWidth, widths.at(i) - int(qint64(widths.at(i)) * excess / sum) - 1);
    return widths;
}

// ---- entry routines ------------------------------------------------------------

bool RunDocPick(db::ConnectionPtr con, const DocPickSetup &setup, QVariant &result)
{
    // Set first, so that a cancelled pick or an exception leaves an empty text and not the
    // caller's old value.
    result = QString();
    TfrmDocPick form(std::move(con), detail::dialogOwner());
    if (setup.unionSqls.isEmpty())
        form.setSql(setup.sql);
    else
        form.setUnion(setup.unionSqls, setup.unionAll, setup.whereSql);
    for (auto it = setup.params.begin(); it != setup.params.end(); ++it)
        form.setParam(it.key(), it.value());
    form.setHiddenFields(setup.hiddenFields);
    form.setKeyFields(setup.keyFields);
    // Must follow the statement, of which it keeps a copy for searches, and come before
    // SelectFindIndex(), which needs the radio buttons it creates.
    form.SetColumns(setup.columnTitles, setup.findFields, setup.findCaptions, setup.radioCaptions);
    // Handed over twice: setGroupSQL() for the statements that later searches build, AddSQL() for
    // the first opening. Added before SetColumns(), the clause would end up in baseSql_ and stand
    // twice after a search.
    if (!setup.groupSql.isEmpty()) {
        form.setGroupSQL(setup.groupSql);
        form.AddSQL(setup.groupSql);
    }
    form.setWindowTitle(form.windowTitle() + QLatin1Char(' ') + setup.title);
    form.SelectFindIndex(setup.defaultIndex);
    // Opens the query and throws when there are no rows, so the dialog below runs with something
    // to pick.
    form.FitToResults();
    if (ui::prompter().runModal(form) != QDialog::Accepted)
        return false;
    // Read while the form still exists, since the values come from its open query.
    result = form.GetResult(setup.keyFields);
    return true;
}

namespace {

// Fills the parts shared by the entry routines; each adds its own statement. Radio captions come
// before find captions, and both are string lists, so the compiler does not notice a swap.
DocPickSetup pickSetup(const QString &title, const QString &keyFields, int defaultIndex, const QStringList &columnTitles,
                     const QStringList &findFields, const QStringList &radioCaptions, const QStringList &findCaptions)
{
    DocPickSetup setup;
    setup.title = title;
    setup.keyFields = keyFields;
    setup.defaultIndex = defaultIndex;
    setup.columnTitles = columnTitles;
    setup.findFields = findFields;
    setup.radioCaptions = radioCaptions;
    setup.findCaptions = findCaptions;
    return setup;
}

} // namespace

// One caption list serves both as button texts and for matching columns, so a caption has to equal
// a column title for its search to work. PickRecordEx() takes two lists for when they differ.
bool PickRecord(db::ConnectionPtr con, const QString &sql, const QString &title, const QString &keyFields,
                QVariant &result, int defaultIndex, const QStringList &columnTitles, const QStringList &findFields,
                const QStringList &captions)
{
    return PickRecordEx(std::move(con), sql, title, keyFields, result, defaultIndex, columnTitles, findFields, captions,
                        captions);
}

bool PickRecordEx(db::ConnectionPtr con, const QString &sql, const QString &title, const QString &keyFields,
                  QVariant &result, int defaultIndex, const QStringList &columnTitles, const QStringList &findFields,
                  const QStringList &radioCaptions, const QStringList &findCaptions, const db::Params &params)
{
    DocPickSetup setup = pickSetup(title, keyFields, defaultIndex, columnTitles, findFields, radioCaptions, findCaptions);
    setup.sql = sql;
    setup.params = params;
    return RunDocPick(std::move(con), setup, result);
}

bool PickRecordHidden(db::ConnectionPtr con, const QString &sql, const QString &title, const QString &keyFields,
                      QVariant &result, int defaultIndex, const QStringList &columnTitles,
                      const QStringList &findFields, const QStringList &captions, const QStringList &hiddenFields)
{
    DocPickSetup setup = pickSetup(title, keyFields, defaultIndex, columnTitles, findFields, captions, captions);
    setup.sql = sql;
    // Hidden fields stay in the result, so they can still be key fields.
    setup.hiddenFields = hiddenFields;
    return RunDocPick(std::move(con), setup, result);
}

bool PickRecordUnion(db::ConnectionPtr con, const QStringList &sqls, const QString &title, const QString &keyFields,
                     QVariant &result, bool unionAll, int defaultIndex, const QString &whereText,
                     const QStringList &columnTitles, const QStringList &findFields, const QStringList &captions)
{
    DocPickSetup setup = pickSetup(title, keyFields, defaultIndex, columnTitles, findFields, captions, captions);
    setup.unionSqls = sqls;
    setup.unionAll = unionAll;
    // This text goes after each of the statements and has to begin with WHERE itself; left empty,
    // it is replaced by WHERE 1=1.
    setup.whereSql = whereText;
    return RunDocPick(std::move(con), setup, result);
}

// Keeps order and count, so the loaded texts stay level with the parallel field lists.
QStringList ResStrings(const QList<int> &numbers)
{
    QStringList texts;
    for (int n : numbers)
        texts << LoadZarnResString(n);
    return texts;
}

QString ExecuteDocPick(db::ConnectionPtr con, const QString &sql, const QString &groupClause, const QString &caption,
                       int defaultItem, const QStringList &columnTitles, const QStringList &findCaptions,
                       const QStringList &findFields, const QString &keyField)
{
    DocPickSetup setup;
    setup.sql = sql;
    setup.groupSql = groupClause;
    setup.title = caption;
    setup.keyFields = keyField;
    setup.defaultIndex = defaultItem;
    setup.columnTitles = columnTitles;
    setup.findFields = findFields;
    setup.findCaptions = findCaptions;
    setup.radioCaptions = findCaptions;
    QVariant result;
    // Cancelling returns an empty text, which the caller can't tell from a picked key that is
    // empty.
    if (!RunDocPick(std::move(con), setup, result))
        return {};
    // Meant for a single key field: with several, the result is a list, which QVariant turns into
    // an empty text.
    return result.toString();
}

QString ExecuteDocPickRes(db::ConnectionPtr con, const QString &sql, const QString &groupClause, int caption,
                          int defaultItem, const QList<int> &columnTitles, const QList<int> &findCaptions,
                          const QStringList &findFields, const QString &keyField)
{
    return ExecuteDocPick(std::move(con), sql, groupClause, LoadZarnResString(caption), defaultItem,
                          ResStrings(columnTitles), ResStrings(findCaptions), findFields, keyField);
}

bool PickRecordRes(db::ConnectionPtr con, const QString &sql, const QString &title, const QString &keyFields,
                   QVariant &result, int defaultIndex, const QList<int> &columnTitles,
                   const QStringList &findFields, const QList<int> &captions)
{
    return PickRecord(std::move(con), sql, title, keyFields, result, defaultIndex, ResStrings(columnTitles),
                      findFields, ResStrings(captions));
}

// The numbered radio captions come before the find captions, as in PickRecordEx(); the two lists
// have the same type here too.
bool PickRecordExRes(db::ConnectionPtr con, const QString &sql, const QString &title, const QString &keyFields,
                     QVariant &result, int defaultIndex, const QList<int> &columnTitles,
                     const QStringList &findFields, const QList<int> &radioCaptions, const QList<int> &findCaptions,
                     const db::Params &params)
{
    return PickRecordEx(std::move(con), sql, title, keyFields, result, defaultIndex, ResStrings(columnTitles),
                        findFields, ResStrings(radioCaptions), ResStrings(findCaptions), params);
}

bool PickRecordHiddenRes(db::ConnectionPtr con, const QString &sql, const QString &title, const QString &keyFields,
                         QVariant &result, int defaultIndex, const QList<int> &columnTitles,
                         const QStringList &findFields, const QList<int> &captions, const QStringList &hiddenFields)
{
    return PickRecordHidden(std::move(con), sql, title, keyFields, result, defaultIndex, ResStrings(columnTitles),
                            findFields, ResStrings(captions), hiddenFields);
}

bool PickRecordUnionRes(db::ConnectionPtr con, const QStringList &sqls, const QString &title,
                        const QString &keyFields, QVariant &result, bool unionAll, int defaultIndex,
                        const QString &whereText, const QList<int> &columnTitles, const QStringList &findFields,
                        const QList<int> &captions)
{
    return PickRecordUnion(std::move(con), sqls, title, keyFields, result, unionAll, defaultIndex, whereText,
                           ResStrings(columnTitles), findFields, ResStrings(captions));
}

bool PickCustomerDocument(db::ConnectionPtr con, const QString &title, const QString &custId, QString &docType,
                          QString &docNumber)
{
    // The find captions 3021, 3018 and 3002 repeat the column titles of NUMBER, SALESMAN and DATE,
    // by which findCondition() finds the fields. The radio buttons differ in the second entry,
    // where they show 3025.
    DocPickSetup setup = pickSetup(title, QStringLiteral("TYPE;NUMBER"), 0, ResStrings({3147, 3021, 3018, 3002, 3024}),
                                {QStringLiteral("NUMBER"), QStringLiteral("SALESMAN"), QStringLiteral("DATE")},
                                ResStrings({3021, 3025, 3002}), ResStrings({3021, 3018, 3002}));
    // The customer's ID is bound, never written into the statement.
    setup.sql = QStringLiteral("SELECT TYPE, NUMBER, SALESMAN, OE.\"DATE\", SUBTOTAL+FEDTAX TOTAL  FROM OE WHERE ID = :CustID ");
    // setParam() keeps this value in baseParams_, so it is bound again for each search.
    setup.params.insert(QStringLiteral("CustID"), custId);
    QVariant picked;
    // On cancel docType and docNumber keep the values they came with.
    if (!RunDocPick(std::move(con), setup, picked))
        return false;
    // The list follows the key names "TYPE;NUMBER": the type is entry 0, the number entry 1.
    const QVariantList values = picked.toList();
    docType = values.value(0).toString();
    docNumber = values.value(1).toString();
    return true;
}

} // namespace zarn

// The query builder's outputs: the grid with its column choice and the text
// report with its options.
#include "zarn/ad/SuperQuery.h"

#include "zarn/base/KvoRept.h"
#include "zarn/base/KvoUtil.h"
#include "zarn/base/SmallDialogs.h"
#include "zarn/base/StrUtil.h"
#include "zarn/common/Messages.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/Query.h"
#include "zarn/reportcontrols/KvoRptCom.h"
#include "zarn/ui/DataSetModel.h"
#include "zarn/ui/Prompt.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QStyle>
#include <QTableView>
#include <QVBoxLayout>
#include <cmath>

namespace zarn::ad {

namespace {

// Each byte becomes one character, so this suits the plain ASCII literals used here; accented
// UTF-8 text would come out garbled.
QString o(const char *t) { return QString::fromLatin1(t); }

QPushButton *opsButton(const char *name, const QString &caption, QWidget *parent)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    // Push buttons inside a QDialog are auto-default unless told otherwise, and Enter in a line
    // edit such as the title would then press one of them.
    b->setAutoDefault(false);
    return b;
}

// Moves the chosen entry of `from` to the end of `to`; answers its name.
QString moveChosen(QListWidget *from, QListWidget *to)
{
    QListWidgetItem *item = from->currentItem();
    if (!item)
        return {};
    const QString name = item->text();
    // takeItem hands the item over to the caller, so it must be deleted here, after its text has
    // been copied. The other list gets a new item holding the text alone; data stored under other
    // roles would not survive, which is why the report options use their own move.
    delete from->takeItem(from->row(item));
    to->addItem(name);
    // Taking the current item out makes the list settle on a neighbour, so the current row is
    // cleared explicitly.
    from->setCurrentRow(-1);
    // A move starts a new type-ahead in both lists.
    from->keyboardSearch(QString());
    to->keyboardSearch(QString());
    return name;
}

// Exchanges the chosen selected entry with its neighbour, leaving it chosen.
void moveSelected(QListWidget *list, int step)
{
    // Refuses when nothing is chosen and at both ends: row 0 with step -1 gives -1, and row 2 of
    // three entries with step 1 gives 3.
    const int row = list->currentRow(), to = row + step;
    if (row < 0 || to < 0 || to >= list->count())
        return;
    // The same item goes out and back in, so its user data stays with it. The target needs no
    // correction for the gap: moving row 1 of three to 2 leaves two entries after the take, and
    // inserting at 2 appends.
    QListWidgetItem *item = list->takeItem(row);
    list->insertItem(to, item);
    list->setCurrentRow(to);
}

void setMoveButtons(const TSQColumnChoice &c)
{
    c.bbnAdd->setEnabled(c.lbAvailable->currentItem() != nullptr);
    const int row = c.lbSelected->currentRow();
    c.bbnRemove->setEnabled(row >= 0);
    c.bbnUp->setEnabled(row > 0);
    // The test for row >= 0 matters here: with nothing chosen, row is -1, and -1 < count - 1 would
    // hold for any list that has entries.
    c.bbnDown->setEnabled(row >= 0 && row < c.lbSelected->count() - 1);
}

// Runs in the initializer list of TSQColumnChoice, so a table that offers no fields is refused
// before the dialog builds a single control.
QList<db::FieldDef> usableFields(const QString &table)
{
    const QList<db::FieldDef> fields = SQOfferedFields(table);
    if (fields.isEmpty())
        throw EZarnException(6139);
    return fields;
}

// The characters a column of this type shows.
int displayChars(const db::FieldDef &fd)
{
    // The kind is dereferenced without a test, so the caller must know that the type has one; the
    // table output falls back to 10 characters where it has none. The report options start their
    // columns from the same widths, so a change here belongs there too.
    switch (*SQKindOf(fd.type)) {
    case SQKind::String:
        // A declared size of 0 still gives the column one character.
        return std::max(1, fd.size);
    case SQKind::Number:
        return 12;
    case SQKind::Logical:
        return 5;
    case SQKind::Date:
        return 10;
    case SQKind::Time:
        return 5;
    case SQKind::DateTime:
        return 16;
    }
    return 10;
}

// A type without a kind compares unequal and so counts as not numeric.
bool isNumberType(db::FieldType t) { return SQKindOf(t) == SQKind::Number; }

// The grid's cells and titles: numbers right, logical values centred.
class OutputModel : public ui::DataSetModel {
public:
    using DataSetModel::DataSetModel;
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (role == Qt::TextAlignmentRole)
            if (const db::Field *f = fieldAt(index.column()))
                return alignOf(f->type());
        return DataSetModel::data(index, role);
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        // Titles take the alignment of their column's field, so they stand over their cells. Row
        // headers, and sections without a field, fall through to the base model.
        if (orientation == Qt::Horizontal && role == Qt::TextAlignmentRole)
            if (const db::Field *f = fieldAt(section))
                return alignOf(f->type());
        return DataSetModel::headerData(section, orientation, role);
    }
    Qt::ItemFlags flags(const QModelIndex &index) const override
    {
        // Takes the editable flag off every cell, so the grid stays read-only whatever edit
        // triggers the view is given.
        return DataSetModel::flags(index) & ~Qt::ItemIsEditable;
    }

private:
    static QVariant alignOf(db::FieldType t)
    {
        if (t == db::FieldType::Boolean)
            return QVariant::fromValue(Qt::AlignHCenter | Qt::AlignVCenter);
        if (isNumberType(t))
            return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
        return QVariant::fromValue(Qt::AlignLeft | Qt::AlignVCenter);
    }
};

} // namespace

// ---- table options -------------------------------------------------------------

TSQColumnChoice::TSQColumnChoice(QWidget *owner, const QString &table, const char *name, const QString &title)
    : QDialog(owner), fields_(usableFields(table))
{
    setObjectName(QLatin1String(name));
    setWindowTitle(title);
    layout_ = new QVBoxLayout(this);
    layout_->setContentsMargins(4, 4, 4, 4);
    auto *box = new QGroupBox(o("Fields"), this);
    auto *lay = new QHBoxLayout(box);
    auto *left = new QVBoxLayout;
    left->addWidget(new QLabel(o("Available :"), box));
    lbAvailable = new QListWidget(box);
    lbAvailable->setObjectName(o("lbAvailable"));
    left->addWidget(lbAvailable);
    lay->addLayout(left);
    auto *mid = new QVBoxLayout;
    bbnAdd = opsButton("bbnAdd", o("Add >"), box);
    bbnRemove = opsButton("bbnRemove", o("< Remove"), box);
    bbnUp = opsButton("bbnUp", o("Up"), box);
    bbnDown = opsButton("bbnDown", o("Down"), box);
    mid->addStretch();
    for (QPushButton *b : {bbnAdd, bbnRemove, bbnUp, bbnDown})
        mid->addWidget(b);
    mid->addStretch();
    lay->addLayout(mid);
    auto *right = new QVBoxLayout;
    right->addWidget(new QLabel(o("Selected :"), box));
    lbSelected = new QListWidget(box);
    lbSelected->setObjectName(o("lbSelected"));
    right->addWidget(lbSelected);
    lay->addLayout(right);
    layout_->addWidget(box);
    // Created here but not yet in a layout: placeOK puts it in place once the derived dialog has
    // added its own boxes. The derived dialog also connects its click.
    bbnOK = opsButton("bbnOK", LoadZarnResString(2000), this);
    // A double click goes through the button, so it runs the derived dialog's handler and does
    // nothing while the button is disabled.
    connect(lbAvailable, &QListWidget::itemDoubleClicked, this, [this] { bbnAdd->click(); });
    connect(lbSelected, &QListWidget::itemDoubleClicked, this, [this] { bbnRemove->click(); });
}

// Appends the OK and Help row to the end of the form, so a derived dialog calls it after adding
// whatever should stand above. The report options call it after their two extra boxes.
void TSQColumnChoice::placeOK(int helpTopic)
{
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(bbnOK);
    buttons->addWidget(SQHelpButton(this, helpTopic));
    layout_->addLayout(buttons);
}

TfrmSQTableOps::TfrmSQTableOps(QWidget *owner, const QString &table)
    : TSQColumnChoice(owner, table, "frmSQTableOps", o("Super Query - Table Options"))
{
    placeOK(400);
    for (const db::FieldDef &fd : fields())
        lbAvailable->addItem(fd.name);
    connect(lbAvailable, &QListWidget::currentRowChanged, this, [this] { updateButtons(); });
    connect(lbSelected, &QListWidget::currentRowChanged, this, [this] { updateButtons(); });
    connect(bbnAdd, &QPushButton::clicked, this, [this] {
        moveChosen(lbAvailable, lbSelected);
        // Row signals fire in the middle of a move, when the entry may be in neither list. This
        // call works from the final counts, on which OK depends.
        updateButtons();
    });
    connect(bbnRemove, &QPushButton::clicked, this, [this] {
        moveChosen(lbSelected, lbAvailable);
        updateButtons();
    });
    connect(bbnUp, &QPushButton::clicked, this, [this] {
        moveSelected(lbSelected, -1);
        updateButtons();
    });
    connect(bbnDown, &QPushButton::clicked, this, [this] {
        moveSelected(lbSelected, 1);
        updateButtons();
    });
    connect(bbnOK, &QPushButton::clicked, this, &QDialog::accept);
    updateButtons();
    resize(480, 320);
    CenterForm(this);
}

void TfrmSQTableOps::updateButtons()
{
    setMoveButtons(*this);
    // At least one column is required; TfrmOutput_Table throws on an empty choice.
    bbnOK->setEnabled(lbSelected->count() > 0);
}

int TfrmSQTableOps::FieldCount() const { return lbSelected->count(); }

QString TfrmSQTableOps::FieldName(int index) const
{
    // item() answers null for a row that does not exist, so the range is checked before the result
    // is dereferenced.
    if (index < 0 || index >= lbSelected->count())
        throw EZarnException(6140);
    return lbSelected->item(index)->text();
}

// ---- table output ------------------------------------------------------------------

int &SQScreenWidthOverride()
{
    // One value for the whole process, handed out by reference so that a caller can assign to it.
    // Zero or less leaves the real screen in charge.
    static int width = 0;
    return width;
}

namespace {

int screenWidth()
{
    if (SQScreenWidthOverride() > 0)
        return SQScreenWidthOverride();
    // There may be no primary screen, in which case 1024 pixels are assumed.
    const QScreen *s = QGuiApplication::primaryScreen();
    return s ? s->availableGeometry().width() : 1024;
}

} // namespace

TfrmOutput_Table::TfrmOutput_Table(db::Query *query, TfrmSQTableOps *options, QWidget *parent)
    : QDialog(parent), query_(query)
{
    // All three checks stand before the query is opened. A destructor does not run for a
    // constructor that throws, so a query opened earlier would not be closed again by this form.
    if (!query)
        throw EZarnException(6137);
    if (!options)
        throw EZarnException(6138);
    if (options->FieldCount() == 0)
        throw EZarnException(6139);
    setObjectName(o("frmOutput_Table"));
    setWindowTitle(o("Super Query - Table Output"));
    // Asks for a title bar without the system menu and close button; the dialog is left through OK
    // or Escape.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    // Must be read before open(), since the destructor closes the query only if it was closed at
    // this point.
    wasOpen_ = query->isActive();
    if (!wasOpen_)
        query->open();
    auto *lay = new QHBoxLayout(this);
    lay->setContentsMargins(4, 4, 4, 4);
    lay->setSpacing(4);
    gbResults = new QGroupBox(o("Results"), this);
    auto *gl = new QVBoxLayout(gbResults);
    gl->setContentsMargins(4, 4, 4, 4);
    dbgResults = new QTableView(gbResults);
    dbgResults->setObjectName(o("dbgResults"));
    auto *model = new OutputModel(query, dbgResults);
    // The order chosen in the options becomes the column order. Names, model columns and the
    // definitions gathered below all share one index.
    QStringList names;
    for (int i = 0; i < options->FieldCount(); ++i)
        names << options->FieldName(i);
    model->setColumns(names);
    dbgResults->setModel(model);
    dbgResults->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dbgResults->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbgResults->setSelectionMode(QAbstractItemView::SingleSelection);
    // The user cannot scroll sideways, so the view is made as wide as its columns further down.
    dbgResults->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    dbgResults->verticalHeader()->hide();
    dbgResults->verticalHeader()->setDefaultSectionSize(dbgResults->fontMetrics().height() + 6);
    gl->addWidget(dbgResults);
    lay->addWidget(gbResults);
    auto *panel = new QVBoxLayout;
    bbnOK = opsButton("bbnOK", LoadZarnResString(2000), this);
    panel->addWidget(bbnOK);
    panel->addWidget(SQHelpButton(this, 400));
    panel->addStretch();
    lay->addLayout(panel);
    connect(bbnOK, &QPushButton::clicked, this, &QDialog::accept);

    // Each column as wide as its field's characters or its title.
    const QFontMetrics fm(dbgResults->font());
    const int charW = fm.horizontalAdvance(QLatin1Char('0'));
    QList<db::FieldDef> defs;
    // The query carries its table's name as a dynamic property; the declared definitions are
    // looked up through it.
    const QList<db::FieldDef> offered = SQOfferedFields(query->property(kSQTable).toString());
    for (int i = 0; i < names.size(); ++i) {
        db::FieldDef fd;
        fd.name = names[i];
        if (db::Field *field = model->fieldAt(i)) {
            fd.type = field->type();
            fd.size = field->size();
            // Titled as declared, whatever case the backend answers in.
            if (field->displayLabel.isEmpty())
                field->displayLabel = names[i];
        }
        // A declared definition, matched without regard to case, replaces what the result's field
        // reported. Without a match the field's own type and size stand.
        for (const db::FieldDef &d : offered)
            if (d.name.compare(fd.name, Qt::CaseInsensitive) == 0)
                fd = d;
        defs << fd;
        // With a digit 7 pixels wide, a date column needs 10 * 7 = 70 for its cells; if its title
        // is narrower, the column becomes 78 with the margin of 8.
        const int width = std::max(charW * (SQKindOf(fd.type) ? displayChars(fd) : 10),
                                   fm.horizontalAdvance(names[i])) + 8;
        dbgResults->setColumnWidth(i, width);
    }
    const int panelWidth = bbnOK->sizeHint().width();
    // Fixes the widths of view and group box from the current columns and answers the dialog's
    // width. The constants repeat the layout's margins and spacing, so change them together.
    // Columns of 78 and 120 sum to 200; a frame of 1 and a scroll bar of 16 give 218, the box 226,
    // and with a panel of 80 the form is 80 + 226 + 12 = 318.
    const auto fit = [&] {
        int sum = 0;
        for (int i = 0; i < names.size(); ++i)
            sum += dbgResults->columnWidth(i) + 1;
        // Room for the rows' scroll bar, so no column hides under it.
        dbgResults->setFixedWidth(sum + 2 * dbgResults->frameWidth() +
                                  dbgResults->style()->pixelMetric(QStyle::PM_ScrollBarExtent));
        gbResults->setFixedWidth(dbgResults->width() + 8);
        return panelWidth + gbResults->width() + 8 + 4;
    };
    int formWidth = fit();
    if (formWidth > screenWidth()) {
        // Only long text columns give up width, in proportion to theirs.
        int longSum = 0;
        for (int i = 0; i < defs.size(); ++i)
            if (defs[i].type == db::FieldType::String && defs[i].size > 14)
                longSum += dbgResults->columnWidth(i);
        if (longSum > 0) {
            // The share of its width each long column gives up. A form of 1200 on a screen of 1000
            // with 600 pixels of long columns yields 0.3333: a column of 400 loses 134 and one of
            // 200 loses 67, together 201.
            const double ratio = std::round(double(formWidth - screenWidth()) / longSum * 10000.0) / 10000.0;
            for (int i = 0; i < defs.size(); ++i)
                if (defs[i].type == db::FieldType::String && defs[i].size > 14) {
                    // The extra pixel makes up for the fraction cut off by int(), so the total is
                    // not a little short. The floor of 8 keeps a column visible when the ratio
                    // reaches 1 or more.
                    const int w = dbgResults->columnWidth(i);
                    dbgResults->setColumnWidth(i, std::max(8, w - (int(w * ratio) + 1)));
                }
            // The view and box still have their old fixed widths, so they are fitted again to the
            // narrower columns.
            formWidth = fit();
        }
    }
    resize(formWidth, 430);
    CenterForm(this);
}

TfrmOutput_Table::~TfrmOutput_Table()
{
    // The query is left as it was found.
    if (!wasOpen_ && query_)
        query_->close();
}

QList<int> TfrmOutput_Table::ColumnWidths() const
{
    QList<int> out;
    for (int i = 0; i < dbgResults->model()->columnCount(); ++i)
        out << dbgResults->columnWidth(i);
    return out;
}

void ShowTableOutput(db::Query *query, TfrmSQTableOps *options)
{
    // The constructor opens the query if needed and the destructor closes it again, so it stays
    // open just as long as the form is shown.
    TfrmOutput_Table form(query, options, ui::dialogOwner());
    ui::prompter().runModal(form);
}

// ---- report options ------------------------------------------------------------------

TfrmReportOps::TfrmReportOps(const QString &table, QWidget *owner)
    : TSQColumnChoice(owner, table, "frmReportOps", o("Super Query - Report Options"))
{
    QVBoxLayout *lay = formLayout();

    gbOptions = new QGroupBox(o("Options"), this);
    gbOptions->setObjectName(o("gbOptions"));
    auto *ol = new QHBoxLayout(gbOptions);
    ol->addWidget(new QLabel(o("Width :"), gbOptions));
    edWidth = new QLineEdit(gbOptions);
    edWidth->setObjectName(o("edWidth"));
    edWidth->setReadOnly(true);
    edWidth->setMaximumWidth(60);
    ol->addWidget(edWidth);
    udWidth = new QSpinBox(gbOptions);
    udWidth->setObjectName(o("udWidth"));
    // Set before valueChanged is connected, so the jump from 0 to the minimum of 5 triggers no
    // handler.
    udWidth->setRange(5, kSQReportBudget);
    // At 20 pixels there is little room for more than the arrows; the number itself is shown in
    // the read-only edit beside it.
    udWidth->setMaximumWidth(20);
    ol->addWidget(udWidth);
    ol->addWidget(new QLabel(o("Align :"), gbOptions));
    cbAlign = new QComboBox(gbOptions);
    cbAlign->setObjectName(o("cbAlign"));
    // The position in this list is what Alignment stores: 0 left, 1 right, 2 centred. The defaults
    // below and the cast to TAlignment in the report rely on this order.
    cbAlign->addItems({o("Left"), o("Right"), o("Center")});
    ol->addWidget(cbAlign);
    ol->addWidget(new QLabel(o("Title :"), gbOptions));
    edTitle = new QLineEdit(gbOptions);
    edTitle->setObjectName(o("edTitle"));
    ol->addWidget(edTitle);
    lay->addWidget(gbOptions);
    // Stays hidden until chooseSelected has a field's settings to show.
    gbOptions->hide();

    auto *info = new QGroupBox(o("Report Information"), this);
    auto *il = new QHBoxLayout(info);
    il->addWidget(new QLabel(o("Report Title :"), info));
    edReportTitle = new QLineEdit(info);
    edReportTitle->setObjectName(o("edReportTitle"));
    il->addWidget(edReportTitle);
    il->addWidget(new QLabel(o("Remaining Charactors :"), info));
    lblRemaining = new QLabel(info);
    lblRemaining->setObjectName(o("lblRemaining"));
    il->addWidget(lblRemaining);
    lay->addWidget(info);

    placeOK(500);

    for (const db::FieldDef &fd : fields()) {
        TReportOps r;
        r.DataType = fd.type;
        r.Title = fd.name;
        // Gives the starting width, which the loop below may widen for the title. A logical field
        // named CustomerNo starts at 5, grows to at least its 10 letters, and goes on while
        // FitsColumn refuses, but stops at the budget even if the name still does not fit.
        switch (*SQKindOf(fd.type)) {
        case SQKind::String:
            r.Width = std::max(1, fd.size);
            break;
        case SQKind::Number:
            r.Width = 12;
            r.Alignment = 1;
            break;
        case SQKind::Logical:
            r.Width = 5;
            r.Alignment = 2;
            break;
        case SQKind::Date:
            r.Width = 10;
            break;
        case SQKind::Time:
            r.Width = 5;
            break;
        case SQKind::DateTime:
            r.Width = 16;
            break;
        }
        // The column starts titled with the field's name: it has that name's
        // room, so the heading a clerk first prints is whole.
        while (r.Width < kSQReportBudget && (r.Width < fd.name.size() || !TKvoReport::FitsColumn(fd.name, r.Width)))
            ++r.Width;
        all_ << r;
        auto *item = new QListWidgetItem(fd.name, lbAvailable);
        // The item remembers its place in all_, which keeps the table's field order for good.
        // Entries can then change lists and rows while their settings stay where they are.
        item->setData(Qt::UserRole, int(all_.size() - 1));
    }

    // Moving an entry keeps its settings with it.
    const auto move = [](QListWidget *from, QListWidget *to) {
        QListWidgetItem *item = from->currentItem();
        if (!item)
            return;
        from->takeItem(from->row(item));
        // The list takes over the very item removed above, so the index under UserRole goes along
        // with it.
        to->addItem(item);
        from->setCurrentRow(-1);
        from->keyboardSearch(QString());
        to->keyboardSearch(QString());
    };
    connect(lbAvailable, &QListWidget::currentRowChanged, this, [this] { updateButtons(); });
    connect(lbSelected, &QListWidget::currentRowChanged, this, [this] {
        // The settings are loaded before the buttons are judged, because Remaining() reads the
        // spin box for the row on screen.
        chooseSelected();
        updateButtons();
    });
    connect(bbnAdd, &QPushButton::clicked, this, [this, move] {
        if (lbSelected->count() >= kSQMaxReportColumns)
            return;
        storeOnScreen();
        // A new entry goes to the end, so the row number being edited still means the same entry
        // after the move.
        const int keep = onScreen_;
        move(lbAvailable, lbSelected);
        onScreen_ = keep;
        if (onScreen_ >= 0) {
            // Making that row current again must not run chooseSelected, which would store and
            // reload the settings.
            const QSignalBlocker b(lbSelected);
            lbSelected->setCurrentRow(onScreen_);
        }
        recount();
        updateButtons();
    });
    connect(bbnRemove, &QPushButton::clicked, this, [this, move] {
        // Has to come before onScreen_ is reset, since it does nothing at -1. The settings stay in
        // all_, so a field that is added again returns with its width, alignment and title.
        storeOnScreen();
        onScreen_ = -1;
        gbOptions->hide();
        {
            // Removing the entry makes a neighbour current; with signals on, chooseSelected would
            // open that neighbour's settings.
            const QSignalBlocker b(lbSelected);
            move(lbSelected, lbAvailable);
        }
        recount();
        updateButtons();
    });
    const auto swap = [this](int step) {
        storeOnScreen();
        // onScreen_ is a row number and goes stale during the swap. With A, B, C and B on screen,
        // taking B out leaves C in row 1; a signal at that moment would let storeOnScreen write
        // B's settings into C.
        const QSignalBlocker b(lbSelected);
        moveSelected(lbSelected, step);
        // The controls still show the moved entry, so only its row number needs updating.
        onScreen_ = lbSelected->currentRow();
        updateButtons();
    };
    connect(bbnUp, &QPushButton::clicked, this, [swap] { swap(-1); });
    connect(bbnDown, &QPushButton::clicked, this, [swap] { swap(1); });
    connect(udWidth, &QSpinBox::valueChanged, this, [this](int v) {
        edWidth->setText(RightJustify(QString::number(v), 5));
        recount();
        updateButtons();
    });
    connect(bbnOK, &QPushButton::clicked, this, &TfrmReportOps::accept);
    recount();
    updateButtons();
    resize(560, 420);
    CenterForm(this);
}

const TReportOps &TfrmReportOps::ops(int index) const
{
    if (index < 0 || index >= lbSelected->count())
        throw EZarnException(6140);
    // The index counts rows of the selected list; the item there leads to the settings in all_.
    return all_[lbSelected->item(index)->data(Qt::UserRole).toInt()];
}

void TfrmReportOps::storeOnScreen()
{
    // Nothing is on screen at -1, and the upper check keeps a row that no longer exists from being
    // dereferenced.
    if (onScreen_ < 0 || onScreen_ >= lbSelected->count())
        return;
    TReportOps &r = all_[lbSelected->item(onScreen_)->data(Qt::UserRole).toInt()];
    r.Width = udWidth->value();
    // A combo box without a choice answers -1, which is stored as left.
    r.Alignment = std::max(0, cbAlign->currentIndex());
    r.Title = edTitle->text();
}

void TfrmReportOps::chooseSelected()
{
    const int row = lbSelected->currentRow();
    // Losing the current row changes nothing: the last chosen field stays on screen and can still
    // be edited.
    if (row < 0)
        return;
    // The controls still hold the previous field's edits, which would be lost once the new values
    // are loaded.
    storeOnScreen();
    onScreen_ = -1; // the spin box's change below is the chosen field's own
    const TReportOps &r = ops(row);
    udWidth->setValue(r.Width);
    // Set directly because the spin box sends valueChanged only on a real change. It starts at 5,
    // so a first field of width 5 would otherwise leave this edit blank.
    edWidth->setText(RightJustify(QString::number(r.Width), 5));
    edTitle->setText(r.Title);
    cbAlign->setCurrentIndex(r.Alignment);
    // Set only after all controls hold the new field's values, since from here on they are read as
    // that row's settings.
    onScreen_ = row;
    gbOptions->show();
    recount();
}

int TfrmReportOps::Remaining() const
{
    int used = 0;
    // For the row on screen the spin box counts, as all_ lags behind it until storeOnScreen runs.
    for (int i = 0; i < lbSelected->count(); ++i)
        used += i == onScreen_ ? udWidth->value() : ops(i).Width;
    // Neighbouring columns are two characters apart: widths 10, 12 and 5 use 27 + 2 * 2 = 31. The
    // result may be negative, which turns the label red and disables OK.
    if (lbSelected->count() > 1)
        used += 2 * (lbSelected->count() - 1);
    return kSQReportBudget - used;
}

void TfrmReportOps::recount()
{
    const int left = Remaining();
    lblRemaining->setText(QString::number(left));
    lblRemaining->setStyleSheet(left < 0 ? o("color: red") : o("color: black"));
}

void TfrmReportOps::updateButtons()
{
    setMoveButtons(*this);
    // Must follow setMoveButtons, which enables Add whenever an available field is chosen.
    if (lbSelected->count() >= kSQMaxReportColumns)
        bbnAdd->setEnabled(false);
    bbnOK->setEnabled(lbSelected->count() > 0 && Remaining() >= 0);
}

void TfrmReportOps::accept()
{
    // The last edits may exist only in the controls, as no other row has to be chosen before OK.
    storeOnScreen();
    QDialog::accept();
}

int TfrmReportOps::FieldCount() const { return lbSelected->count(); }
QString TfrmReportOps::FieldName(int index) const
{
    // Called for its range check alone, so a bad index throws before item() is dereferenced.
    ops(index);
    return lbSelected->item(index)->text();
}
int TfrmReportOps::FieldWidth(int index) const
{
    // The row on screen answers from the control, so edits not yet stored count too. The range is
    // tested as well because onScreen_ is -1 when nothing is shown: an index of -1 would match it,
    // but goes to ops() and throws.
    return index == onScreen_ && index >= 0 && index < lbSelected->count() ? udWidth->value() : ops(index).Width;
}
int TfrmReportOps::FieldAlignment(int index) const
{
    return index == onScreen_ && index >= 0 && index < lbSelected->count() ? cbAlign->currentIndex()
                                                                          : ops(index).Alignment;
}
QString TfrmReportOps::FieldTitle(int index) const
{
    return index == onScreen_ && index >= 0 && index < lbSelected->count() ? edTitle->text() : ops(index).Title;
}
QString TfrmReportOps::ReportTitle() const { return edReportTitle->text(); }

// ---- the report -----------------------------------------------------------------------

TfrmSQRpt::TfrmSQRpt(db::DataSet *data, QWidget *parent) : TKvoRptForm(parent)
{
    setObjectName(o("frmSQRpt"));
    auto *type = new reportcontrols::TKvoRptNVC(this);
    type->setObjectName(o("rptType"));
    type->DisplayLabel = o("Report Type");
    type->OnGetFooter = [](QObject *, QString &text) { text = o("Super Query Custom Report."); };
    auto *statement = new reportcontrols::TKvoRptNVC(this);
    statement->setObjectName(o("rptQuery"));
    statement->DisplayLabel = o("Query");
    // Stands when the data set is not a db::Query, or is null.
    QString shown = o("(Unknown)");
    if (auto *query = qobject_cast<db::Query *>(data)) {
        const QVariant named = query->property(kSQShownStatement);
        // A statement set on the query for display takes precedence over its actual SQL, even if
        // it is an empty text.
        shown = named.isValid() ? named.toString() : query->sql();
    }
    // The text is captured by value, so the footer shows the statement as it was when the form was
    // made and does not need the query later.
    statement->OnGetFooter = [shown](QObject *, QString &text) { text = shown; };
}

sqrpt::TRpt::TRpt(db::Query *query, TfrmReportOps *options) : query_(query)
{
    if (!options || options->FieldCount() == 0)
        throw EZarnException(6134);
    // The layout holds a fixed number of columns.
    if (options->FieldCount() > kSQMaxReportColumns)
        throw EZarnException(6131, {}, {kSQMaxReportColumns});
    // The four lists filled below run parallel, one entry per column in the chosen order. They are
    // copies, so the report no longer depends on the options dialog once it is constructed.
    ColumnCount = options->FieldCount();
    for (int i = 0; i < ColumnCount; ++i) {
        Fields << options->FieldName(i);
        // Clamped before narrowing to a byte, where 300 would wrap round to 44.
        Widths << quint8(std::clamp(options->FieldWidth(i), 1, 255));
        // A combo box without a choice reports -1 for the row on screen; it becomes 0 here before
        // the cast.
        Aligns << TAlignment(std::clamp(options->FieldAlignment(i), 0, 2));
        Titles << options->FieldTitle(i);
    }
    AdoptForm(std::make_unique<TfrmSQRpt>(query, ui::dialogOwner()));
    SetOrientation(TKvoReportOrientation::roLandscape);
    Title = options->ReportTitle();
    // Needs the finished Widths, so it comes after the loop.
    ReportWidth = CalcWidth(Widths);
    // The clerk's columns may be narrower than the page heading.
    WideAsHeading = true;
}

void sqrpt::TRpt::Header()
{
    TKvoReport::Header();
    AddColsFixedWidths(Widths, Aligns, Titles);
    // Passes one '=' for each column, so three columns give "===".
    AddSeparators(Widths, QString(ColumnCount, QLatin1Char('=')));
}

bool sqrpt::TRpt::MakeReport()
{
    PleaseWait(LoadZarnResString(5000));
    const bool wasOpen = query_->isActive();
    // Shared by the normal and the failing path: completes the page, closes the query only if this
    // method opened it, and ends the wait message.
    const auto finish = [&] {
        FillOut();
        if (!wasOpen)
            query_->close();
        PleaseWaitEnd();
    };
    try {
        if (!wasOpen)
            query_->open();
        PleaseWait(LoadZarnResString(5001));
        for (query_->first(); !query_->eof(); query_->next()) {
            QStringList texts;
            // Values are fetched by name, so the report keeps its chosen order whatever order the
            // query's own columns have.
            for (const QString &name : Fields)
                texts << query_->fieldByName(name).displayText();
            AddColsFixedWidths(Widths, Aligns, texts);
        }
        finish();
    } catch (const std::exception &e) {
        // Cleaning up comes before the rethrow, so the wait message is gone and the query is back
        // in its former state when the caller sees the error.
        finish();
        throw EZarnException(6005, {}, {QString::fromUtf8(e.what())});
    }
    return true;
}

void RunQueryReport(db::Query *query, TfrmReportOps *options)
{
    // The constructor rejects missing options, no columns or too many of them, so a bad choice
    // throws before the report is run.
    sqrpt::TRpt report(query, options);
    report.RunReportB();
}

} // namespace zarn::ad

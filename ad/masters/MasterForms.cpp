/*
 * Runs the Qt windows that keep customer and vendor records and convert walk-in customers, and
 * registers the routines that open them. A shared editor base owns the list page, the
 * column-to-widget bindings, the record lock and the save cycle; the two derived editors add
 * pages, field rules, pickers, SQL and detail grids through its hooks. Leaving the list loads the
 * current row under loading_, so filling widgets does not count as editing. The first change to a
 * bound field locks the row and sets dirty_. Returning to the list or closing goes through
 * SavePending, which reloads the stored record and so drops the lock, while a refused save keeps
 * the user on the page.
 */
#include "MasterText.h"
#include "zarn/ad/MasterForms.h"

#include "zarn/ad/ADMain.h"
#include "zarn/ad/MasterRules.h"
#include "zarn/acctpick/AcctPick.h"
#include "zarn/base/DocPick.h"
#include "zarn/db/LikePattern.h"
#include "zarn/picklists/SetupBatchPeriodPicks.h"
#include "zarn/base/ModuleStart.h"
#include "zarn/base/ShellRoutines.h"
#include "zarn/base/SmallDialogs.h"
#include "zarn/base/StrUtil.h"
#include "zarn/base/TblSys.h"
#include "zarn/cm/ContEditDM.h"
#include "zarn/cm/DupCust.h"
#include "zarn/common/Messages.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/Errors.h"
#include "zarn/db/Query.h"
#include "zarn/db/Transaction.h"
#include "zarn/ui/DataControls.h"
#include "zarn/ui/GridColumns.h"
#include "zarn/ui/Prompt.h"
#include "zarn/ui/TickPaint.h"

#include <QApplication>
#include <QCheckBox>
#include <QColor>
#include <QColorDialog>
#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QStyledItemDelegate>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace zarn::ad {

using masters::s;

namespace {

// The list's columns as wide as their values; the company, stretched, takes
// what is left, and the list keeps room for its longest.
void growListColumns(QTableWidget &list)
{
    // Columns that do not stretch are grown to their contents and counted by their real width. A
    // stretched one counts by its size hint, capped so that one very long name cannot force a huge
    // window. With others at 300 and a hint of 900 against a cap of 400, the minimum is 700 plus
    // both frame edges and the scroll bar.
    int others = 0, stretched = 0;
    for (int c = 0; c < list.columnCount(); ++c)
        if (list.horizontalHeader()->sectionResizeMode(c) == QHeaderView::Stretch) {
            // sizeHintForColumn is protected in QTableView but public in QAbstractItemView, so the
            // call goes through the base type.
            stretched += std::min(static_cast<const QAbstractItemView &>(list).sizeHintForColumn(c),
                                  ui::textWidthForChars(list.fontMetrics(), ui::kWidestShownChars) + 12);
        } else {
            ui::growColumnToContents(list, c);
            others += list.columnWidth(c);
        }
    // Room for the vertical scroll bar is kept even when none shows, so the columns are not
    // squeezed once the rows overflow.
    list.setMinimumWidth(others + stretched + 2 * list.frameWidth() +
                         list.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &list));
}

QString msg(int n) { return LoadZarnResString(n); }

// The LIKE pattern of a find: the trimmed, upper-cased text anywhere.
db::LikePattern findPattern(const QString &typed) { return db::LikePattern::Contains(typed.trimmed().toUpper()); }

// Keeps the shown text and not the value behind it, so a caller that needs the raw value later,
// such as an untrimmed ID, puts it in Qt::UserRole itself.
QTableWidgetItem *cell(const QVariant &v)
{
    auto *item = new QTableWidgetItem(v.toString());
    item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    return item;
}

// A yes/no cell holds its value, not a text; the list's tick delegate
// draws it.
QTableWidgetItem *tickCell(bool on)
{
    // RefreshList puts this item in the last column, where both TickDelegate and the caption of
    // the Make Active button read the value back from Qt::UserRole.
    auto *item = new QTableWidgetItem;
    item->setData(Qt::UserRole, on);
    item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    item->setTextAlignment(Qt::AlignCenter);
    return item;
}

// Paints yes/no cells from the bool in Qt::UserRole. It must sit on the column that RefreshList
// fills with tickCell, which is the last one.
class TickDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        // The option arrives const, and initStyleOption has to write the state, font and palette
        // of this index into it, hence the copy.
        QStyleOptionViewItem o = option;
        initStyleOption(&o, index);
        ui::paintTickCell(*painter, o, index.data(Qt::UserRole).toBool());
    }
};

// A colour number holds red in its low byte, then green, then blue.
QColor colourOf(const QVariant &number)
{
    // For example 33023 is 0x80FF in hex, which gives red 255, green 128 and blue 0. Bits above
    // the lowest 24 are ignored.
    const auto n = quint32(number.toLongLong());
    return QColor(int(n & 0xFF), int((n >> 8) & 0xFF), int((n >> 16) & 0xFF));
}

// The inverse of colourOf: red 255, green 128 and blue 0 give 255 + 128 * 256 = 33023. Shifts bind
// tighter than the bitwise or, so each channel lands in its own byte. Transparency is dropped.
double colourNumber(const QColor &c) { return double(quint32(c.red()) | quint32(c.green()) << 8 | quint32(c.blue()) << 16); }

// The booking-colour box shows its colour, not a text; the number is kept
// on the box.
constexpr const char *kColourBox = "colourNumber";

// A null number shows as white. Having the kColourBox property at all is what marks a line edit as
// a colour box: setValue, valueOf and bbnPickClick test it and then work with the number instead
// of the text. The property is set before the palette, because the tint is read back from it.
void showColour(QLineEdit *box, const QVariant &number)
{
    box->setProperty(kColourBox, number.isNull() ? QVariant(double(0xFFFFFF)) : QVariant(number.toDouble()));
    QPalette p = box->palette();
    p.setColor(QPalette::Base, colourOf(box->property(kColourBox)));
    box->setPalette(p);
}

// The contact people (or delivery addresses) of the edited record as an
// editable grid; saved with the record, each row checked for its required
// column.
struct DetailGrid {
    // These names are spliced into SQL text, so they must be constants of the code; values travel
    // as parameters. A column named like a reserved word carries its double quotes here and loses
    // them where the plain name is needed, as for headings and field access.
    QString table, owner;
    QStringList columns;
    // Column 0 has to be listed as required, because save reads the record number from that cell
    // without testing whether the cell exists.
    QList<std::pair<int, int>> required; // column, the word naming it
    int deleteWord;

    // Rebuilds the grid from the owner's rows. An empty id, as for a new record, leaves the grid
    // empty. It has to run under loading_, because each setItem raises itemChanged, which would
    // otherwise mark the record as changed.
    void load(QTableWidget *grid, db::Connection &con, const QString &id) const
    {
        grid->setRowCount(0);
        if (id.isEmpty())
            return;
        db::Query q(con.clone(), QStringLiteral("SELECT zrecno AS RNO, %1 FROM %2 WHERE %3 = :ID ORDER BY zrecno")
                                     .arg(columns.join(s(", ")), table, owner));
        q.setParam(s("ID"), id);
        q.open();
        for (q.first(); !q.eof(); q.next()) {
            const int r = grid->rowCount();
            grid->insertRow(r);
            for (int c = 0; c < columns.size(); ++c) {
                auto *item = new QTableWidgetItem(q[QString(columns[c]).remove(QLatin1Char('"'))].value().toString());
                // The first cell carries the row's zrecno. Both save and remove take a row without
                // one as not yet stored.
                if (c == 0)
                    item->setData(Qt::UserRole, q[s("RNO")].value());
                grid->setItem(r, c, item);
            }
        }
    }
    // The first row lacking a required column: what it lacks, as 6009 lists
    // it.
    QString missing(QTableWidget *grid) const
    {
        // A ship-to row with a description but no company and no address gives a line with word 99
        // and a comma, then a line with word 100 and a comma, and the last comma becomes a full
        // stop. Blanks count as missing, and so does a cell that was never created. Rows after the
        // first incomplete one are not looked at.
        for (int r = 0; r < grid->rowCount(); ++r) {
            QString list;
            for (const auto &[column, word] : required)
                if (!grid->item(r, column) || grid->item(r, column)->text().trimmed().isEmpty())
                    list += QLatin1Char('\n') + msg(word) + QLatin1Char(',');
            if (!list.isEmpty()) {
                list[list.size() - 1] = QLatin1Char('.');
                return list;
            }
        }
        return {};
    }
    // A cell the user never filled in an added row has no item at all, so a null item reads as
    // empty text.
    QString text(QTableWidget *grid, int row, int column) const
    {
        return grid->item(row, column) ? grid->item(row, column)->text() : QString();
    }
    // Runs after the owner record is stored, since each row is tied to its id. Rows with a record
    // number are updated and the others inserted, all before one commit. New rows get no number
    // here; the reload in SavePending gives it to them, and without that a second save would
    // insert them again.
    void save(QTableWidget *grid, db::Connection &con, const QString &id) const
    {
        // Tested before the transaction starts. It also proves that cell 0 exists in each row, on
        // which the look-up of the record number below relies.
        if (const QString m = missing(grid); !m.isEmpty())
            throw EZarnException(6009, {}, {m});
        db::Transaction tx(con);
        for (int r = 0; r < grid->rowCount(); ++r) {
            db::Params p{{s("ID"), id}};
            QStringList sets, marks;
            for (int c = 0; c < columns.size(); ++c) {
                // Parameters are named by position, since a quoted column name could not serve as
                // one. For customer contacts the update reads CONTACT = :P0, TITLE = :P1 and so
                // on, and the insert lists the same marks in the same order.
                const QString name = QStringLiteral("P%1").arg(c);
                p.insert(name, grid->item(r, c) ? grid->item(r, c)->text() : QString());
                sets << columns[c] + s(" = :") + name;
                marks << QLatin1Char(':') + name;
            }
            const QVariant recNo = grid->item(r, 0)->data(Qt::UserRole);
            if (recNo.isValid()) {
                p.insert(s("R"), recNo);
                // The owner is part of the condition too, so a record number belonging to another
                // owner's row changes nothing.
                con.execute(QStringLiteral("UPDATE %1 SET %2 WHERE zrecno = :R AND %3 = :ID").arg(table, sets.join(s(", ")), owner), p);
            } else
                con.execute(QStringLiteral("INSERT INTO %1 (%2, %3) VALUES (:ID, %4)")
                                .arg(table, owner, columns.join(s(", ")), marks.join(s(", "))),
                            p);
        }
        tx.commit();
    }
    // Deletes at once in a transaction of its own and does not wait for the next save of the
    // record. A row that was never stored just leaves the grid, and without a current row nothing
    // is asked or done.
    void remove(QTableWidget *grid, db::Connection &con, const QString &id) const
    {
        const int r = grid->currentRow();
        if (r < 0)
            return;
        if (!ui::confirm(5002, FormatZarnMessage(5002, QList<int>{deleteWord}, QVariantList{})))
            return;
        const QVariant recNo = grid->item(r, 0) ? grid->item(r, 0)->data(Qt::UserRole) : QVariant();
        if (recNo.isValid()) {
            db::Transaction tx(con);
            con.execute(QStringLiteral("DELETE FROM %1 WHERE zrecno = :R AND %2 = :ID").arg(table, owner),
                        {{s("R"), recNo}, {s("ID"), id}});
            tx.commit();
        }
        grid->removeRow(r);
    }
};

// Each of these constants names the table, the owner column, the columns in display order, the
// required columns with the message word for each, and the word for the delete question.
const DetailGrid kCustContacts{s("CONTACT"), s("ID"), {s("CONTACT"), s("TITLE"), s("PHONE"), s("EXT"), s("FAX")}, {{0, 101}}, 103};
// Other code counts on this order: TfrmEditCust presets column 1 with the company and checks and
// picks columns 4 to 6, which are CITY, STATE and ZIP. Moving a column means changing those
// numbers as well.
const DetailGrid kCustShipTo{s("SHIPTO"),
                             s("ID"),
                             {s("\"DESC\""), s("COMPANY"), s("ADDR1"), s("ADDR2"), s("CITY"), s("STATE"), s("ZIP")},
                             {{0, 98}, {1, 99}, {2, 100}},
                             102};
const DetailGrid kVendContacts{s("VendContacts"), s("ID"), {s("Contact"), s("Title"), s("Phone"), s("Ext"), s("Fax")}, {{0, 101}}, 103};

QTableWidget *detailTable(const DetailGrid &d, QWidget *parent, const char *name)
{
    auto *grid = new QTableWidget(0, int(d.columns.size()), parent);
    grid->setObjectName(QLatin1String(name));
    QStringList heads;
    // The loop variable is a copy on purpose, because remove changes the string in place and the
    // constant must keep its quotes for the SQL.
    for (QString c : d.columns)
        heads << c.remove(QLatin1Char('"'));
    grid->setHorizontalHeaderLabels(heads);
    grid->horizontalHeader()->setStretchLastSection(true);
    return grid;
}

// The find box of a list window: Find is on while there is text, Enter finds,
// emptying the box lists everything again, another Find By starts over, and
// another order or direction lists again through `reorder`.
void wireFindBox(QWidget *owner, QLineEdit *edtFind, QPushButton *bbnFind, QComboBox *cbFindBy, QComboBox *cbOrderBy,
                 QCheckBox *cbDescending, const std::function<void()> &refresh, const std::function<void()> &reorder)
{
    // The lambdas copy the pointers and both callbacks, so they stay valid after this function
    // returns, and the owner as context ends the connections with the window. Blanks alone keep
    // Find off and do not list again; only a really empty box does.
    QObject::connect(edtFind, &QLineEdit::textChanged, owner, [=](const QString &t) {
        bbnFind->setEnabled(!t.trimmed().isEmpty());
        if (t.isEmpty())
            refresh();
    });
    QObject::connect(edtFind, &QLineEdit::returnPressed, owner, [=] {
        if (bbnFind->isEnabled())
            refresh();
    });
    QObject::connect(bbnFind, &QPushButton::clicked, owner, [=] { refresh(); });
    // Clearing raises textChanged only if there was text, so another Find By with an empty box
    // does not query again. The activated and clicked signals come from the user, so setting these
    // controls in code does not list again either.
    QObject::connect(cbFindBy, &QComboBox::activated, owner, [=] { edtFind->clear(); });
    QObject::connect(cbOrderBy, &QComboBox::activated, owner, [=] { reorder(); });
    QObject::connect(cbDescending, &QCheckBox::clicked, owner, [=] { reorder(); });
}

} // namespace

// ---- the shared editor ------------------------------------------------------

TfrmMasterEdit::TfrmMasterEdit(TdmSys &sys, db::ConnectionPtr con, const QString &userName, QWidget *parent)
    : QWidget(parent), sys_(sys), con_(std::move(con)), userName_(userName)
{
    // Closing the window deletes it, and its destructor then gives back the record lock.
    setAttribute(Qt::WA_DeleteOnClose);
    auto *top = new QVBoxLayout(this);
    pgcMain = new QTabWidget(this);
    pgcMain->setObjectName(s("pgcMain"));
    top->addWidget(pgcMain, 1);
    auto *buttons = new QHBoxLayout;
    bbnOK = new QPushButton(msg(2000), this);
    bbnOK->setObjectName(s("bbnOK"));
    bbnAdd = new QPushButton(msg(2006), this);
    bbnAdd->setObjectName(s("bbnAdd"));
    bbnDelete = new QPushButton(msg(2004), this);
    bbnDelete->setObjectName(s("bbnDelete"));
    bbnInactive = new QPushButton(s("Make Inactive"), this);
    bbnInactive->setObjectName(s("bbnInactive"));
    bbnPick = new QPushButton(msg(2002), this);
    bbnPick->setObjectName(s("bbnPick"));
    bbnPick->setEnabled(false);
    // The field keeps the focus while Pick is pressed.
    bbnPick->setFocusPolicy(Qt::NoFocus);
    for (QPushButton *b : {bbnOK, bbnAdd, bbnDelete, bbnInactive, bbnPick})
        buttons->addWidget(b);
    buttons->addStretch();
    top->addLayout(buttons);
    // OK has no save of its own: close leads to closeEvent, which saves and refuses to close if
    // that fails.
    connect(bbnOK, &QPushButton::clicked, this, &QWidget::close);
    connect(bbnAdd, &QPushButton::clicked, this, [this] { ui::runGuarded([this] { bbnAddClick(); }); });
    connect(bbnDelete, &QPushButton::clicked, this, [this] { ui::runGuarded([this] { bbnDeleteClick(); }); });
    connect(bbnInactive, &QPushButton::clicked, this, [this] { ui::runGuarded([this] { bbnInactiveClick(); }); });
    connect(bbnPick, &QPushButton::clicked, this, [this] { ui::runGuarded([this] { bbnPickClick(); }); });
    // Pick is on while a field that has one holds the focus.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) {
        // Focus moving to the Pick button keeps the remembered field. Focus moving anywhere else,
        // or out of the program, forgets it, and so does a line edit that has no picker.
        auto *field = qobject_cast<QLineEdit *>(now);
        if (field && pickers_.contains(field))
            pickField_ = field;
        else if (now != bbnPick)
            pickField_ = nullptr;
        updatePick();
    });
}

// The hook cellPickable is asked too, so a cell of a detail grid can turn Pick on although it is
// not a bound field.
void TfrmMasterEdit::updatePick() { bbnPick->setEnabled((pickField_ && pickField_->isEnabled()) || cellPickable()); }

TfrmMasterEdit::~TfrmMasterEdit()
{
    // The pages go after this: their last signals change nothing, and the
    // kind's own rules are gone by now.
    loading_ = true;
    // The application object outlives this window. A focus change during teardown would otherwise
    // reach updatePick and from there a hook of the derived class, whose part of the object is
    // already gone.
    QObject::disconnect(qApp, nullptr, this, nullptr);
    releaseLock();
}

// Asked before the first change of a record is accepted; true means the edit may go on. A new
// record has nothing to lock, and a lock already held is not asked for twice. On a conflict the
// fields are filled again from the table, so the entry just made is lost, and the caller must
// leave dirty_ alone.
bool TfrmMasterEdit::beginEdit()
{
    if (inserting_ || lockedRecNo_ || loading_)
        return true;
    const QString id = edit(s("ID"))->text();
    // Records are found by ID but locked by zrecno, so the number is looked up first. If there is
    // no such row the result is 0 and the edit goes on without a lock.
    const qint64 recNo =
        con_->scalar(QStringLiteral("SELECT zrecno FROM %1 WHERE ID = :ID").arg(table()), {{s("ID"), id}}).toLongLong();
    if (!recNo)
        return true;
    try {
        con_->lockRecord(table(), recNo);
        lockedRecNo_ = recNo;
        // The table name is kept beside the number so that releaseLock, which the destructor also
        // calls, need not ask the derived class for it.
        lockedTable_ = table();
        return true;
    } catch (const db::RecordLockedError &) {
        QString login;
        try {
            login = con_->lockOwner(table(), recNo).osLogin;
        } catch (const db::DbError &) {
            // an unknown holder is named as empty
        }
        dirty_ = false;
        // Reloading comes before the message, so the stored values already stand in the fields
        // while the message is up.
        loadRecord(id);
        ui::showError(EZarnException(s("Record locked by %s\rPlease try again later."), QVariantList{login}));
        return false;
    }
}

// Does nothing without a lock, so loadRecord and the destructor can call it blindly. The number is
// set to 0 even when unlocking fails, which lets the next beginEdit ask for a fresh lock.
void TfrmMasterEdit::releaseLock()
{
    if (!lockedRecNo_)
        return;
    try {
        con_->unlockRecord(lockedTable_, lockedRecNo_);
    } catch (const db::DbError &) {
        // the session's locks go with it in any case
    }
    lockedRecNo_ = 0;
}

// The column must already be bound to a line edit, because the result of edit is used untested.
// The event filter is what turns a double click on the field into a pick.
void TfrmMasterEdit::pick(const QString &column, Picker picker)
{
    QLineEdit *e = edit(column);
    pickers_.insert(e, std::move(picker));
    e->installEventFilter(this);
}

// Accepts a line edit or a choice, again bound beforehand. The modifiers must match exactly, so a
// field registered with Ctrl leaves plain Backspace to delete single characters.
void TfrmMasterEdit::clearOnBackspace(const QString &column, Qt::KeyboardModifiers modifiers)
{
    QWidget *w = edit(column) ? static_cast<QWidget *>(edit(column)) : static_cast<QWidget *>(choice(column));
    clearKeys_.insert(w, modifiers);
    w->installEventFilter(this);
}

// Handles two gestures on registered widgets, the clearing Backspace and the picking double click.
// Returning true keeps the event from the widget, which would otherwise act on it as well.
bool TfrmMasterEdit::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        auto *w = qobject_cast<QWidget *>(watched);
        if (w && clearKeys_.contains(w) && key->key() == Qt::Key_Backspace &&
            key->modifiers() == clearKeys_.value(w)) {
            // When the lock is refused the key is swallowed, since beginEdit has already put the
            // stored values back.
            if (!dirty_ && !beginEdit())
                return true;
            if (auto *e = qobject_cast<QLineEdit *>(w))
                e->clear();
            else if (auto *c = qobject_cast<QComboBox *>(w))
                c->setCurrentIndex(-1);
            // Clearing a line edit in code does not raise textEdited, so the change is recorded by
            // hand. The remembered value becomes empty, so that a later refused entry falls back
            // to empty and not to the value just cleared.
            before_[w] = QVariant();
            dirty_ = true;
            updateCaption();
            return true;
        }
    }
    if (event->type() == QEvent::MouseButtonDblClick) {
        auto *field = qobject_cast<QLineEdit *>(watched);
        if (field && pickers_.contains(field)) {
            // Set here and not left to the focus handler, so the pick works on the field that was
            // clicked.
            pickField_ = field;
            ui::runGuarded([this] { bbnPickClick(); });
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TfrmMasterEdit::bbnPickClick()
{
    // A remembered field goes before a grid cell. The picker gets the present text and returns
    // nothing when the user gives up; in that case no lock is taken and the record stays
    // unchanged.
    QLineEdit *field = pickField_;
    if (!field && cellPickable()) {
        pickCell();
        return;
    }
    if (!field || !pickers_.contains(field))
        return;
    const std::optional<QString> picked = pickers_.value(field)(field->text());
    if (!picked || (!dirty_ && !beginEdit()))
        return;
    // A picked value is an edit like a typed one.
    if (field->property(kColourBox).isValid()) {
        showColour(field, picked->toDouble());
        before_[field] = field->property(kColourBox);
    } else {
        // setText resets the modified flag, so the rule installed by check does not run on a
        // picked value when the field is left. That is why before_ is updated here, making the
        // picked value the one a later refusal returns to.
        field->setText(*picked);
        before_[field] = *picked;
    }
    dirty_ = true;
    updateCaption();
}

// findItems fills both Find By and Order By, so its order must match findColumns and the sort
// array in listSelect, which are read with the same index. headers must hold two more entries than
// listTexts returns, the ID in front and the tick at the end: customers have 3 texts and 5
// headers. The list becomes page 0, so it must be set up before the derived class adds its pages.
void TfrmMasterEdit::setupList(const QStringList &findItems, const QStringList &headers)
{
    auto *page = new QWidget(pgcMain);
    page->setObjectName(s("tsList"));
    auto *v = new QVBoxLayout(page);
    auto *findRow = new QHBoxLayout;
    edtFind = new QLineEdit(page);
    edtFind->setObjectName(s("edtFind"));
    edtFind->setMinimumWidth(120);
    bbnFind = new QPushButton(msg(2007), page);
    bbnFind->setObjectName(s("bbnFind"));
    bbnFind->setEnabled(false);
    cbFindBy = new QComboBox(page);
    cbFindBy->setObjectName(s("cbFindBy"));
    cbFindBy->addItems(findItems);
    cbOrderBy = new QComboBox(page);
    cbOrderBy->setObjectName(s("cbOrderBy"));
    cbOrderBy->addItems(findItems);
    cbDescending = new QCheckBox(msg(5036), page);
    cbDescending->setObjectName(s("cbDescending"));
    cbInactive = new QCheckBox(s("Inactive"), page);
    cbInactive->setObjectName(s("cbInactive"));
    findRow->addWidget(ui::buddyLabel(msg(5033), edtFind, page));
    findRow->addWidget(edtFind, 1);
    findRow->addWidget(bbnFind);
    findRow->addWidget(ui::buddyLabel(msg(5034), cbFindBy, page));
    findRow->addWidget(cbFindBy);
    findRow->addWidget(ui::buddyLabel(msg(5035), cbOrderBy, page));
    findRow->addWidget(cbOrderBy);
    findRow->addWidget(cbDescending);
    findRow->addWidget(cbInactive);
    v->addLayout(findRow);
    dbgList = new QTableWidget(0, int(headers.size()), page);
    dbgList->setObjectName(s("dbgList"));
    // Called from each master's constructor, where its own caption answers.
    dbgList->setAccessibleName(caption(true));
    dbgList->setHorizontalHeaderLabels(headers);
    // A view does not take ownership of a delegate, so the list is made its parent.
    dbgList->setItemDelegateForColumn(int(headers.size()) - 1, new TickDelegate(dbgList));
    dbgList->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbgList->setSelectionMode(QAbstractItemView::SingleSelection);
    dbgList->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    dbgList->verticalHeader()->hide();
    dbgList->setWordWrap(false);
    v->addWidget(dbgList, 1);
    pgcMain->addTab(page, s("List"));

    // A new search starts at the top, while a new order, direction or Inactive setting keeps the
    // current record selected.
    wireFindBox(this, edtFind, bbnFind, cbFindBy, cbOrderBy, cbDescending, [this] { RefreshList(); },
                [this] { RefreshList(CurrentId()); });
    connect(cbInactive, &QCheckBox::clicked, this, [this] { RefreshList(CurrentId()); });
    connect(dbgList, &QTableWidget::currentCellChanged, this, [this] {
        const int r = dbgList->currentRow();
        const bool inactive = r >= 0 && dbgList->item(r, dbgList->columnCount() - 1) &&
                              dbgList->item(r, dbgList->columnCount() - 1)->data(Qt::UserRole).toBool();
        bbnInactive->setText(inactive ? s("Make Active") : s("Make Inactive"));
    });
    // This changes the page and nothing more; the page handler below does the loading.
    connect(dbgList, &QTableWidget::cellDoubleClicked, this, [this] {
        if (dbgList->rowCount())
            pgcMain->setCurrentIndex(1);
    });
    // The signal gives only the new page, so the lambda keeps the one being left in was. From the
    // list to a page it loads the current record, between pages it saves where saveOnPageChange
    // asks for it, and back to the list it saves and lists again on that ID.
    connect(pgcMain, &QTabWidget::currentChanged, this, [this, was = 0](int now) mutable {
        if (loading_) {
            // Moved by the window itself (Add, a refused change): no save.
            was = now;
            return;
        }
        const auto back = [&] {
            // With loading_ set, the signal raised by this jump takes the early exit above, so
            // going back neither saves nor loads.
            loading_ = true;
            pgcMain->setCurrentIndex(was);
            loading_ = false;
        };
        if (was == 0 && now != 0 && !inserting_) {
            if (CurrentId().isEmpty()) {
                back();
                return;
            }
            loadRecord(CurrentId());
        }
        if (was != 0 && now != 0 && was != now && Editing() &&
            saveOnPageChange(pgcMain->widget(was), pgcMain->widget(now))) {
            if (!SavePending()) {
                back();
                return;
            }
        }
        if (was != 0 && now == 0) {
            const QString id = edit(s("ID"))->text();
            if (!SavePending()) {
                back();
                return;
            }
            RefreshList(id);
        }
        was = now;
        updateCaption();
    });
}

void TfrmMasterEdit::addButtons(QWidget *) {}

// Registers a widget for a column: loading, saving and the look-ups by name all walk bindings_.
// The object name is dbe plus the column without underscores, so PRICE_CODE becomes dbePRICECODE.
// A widget of a kind not handled below would be loaded without its changes being noticed.
void TfrmMasterEdit::bind(const QString &column, QWidget *widget)
{
    widget->setObjectName(s("dbe") + QString(column).remove(QLatin1Char('_')));
    bindings_.append({column, widget});
    // Check boxes, choices and memos signal changes made by code as well, so loading_ must be set
    // whenever widgets are filled. textEdited of a line edit fires for typing only.
    const auto touched = [this] {
        if (loading_)
            return;
        // The lock is asked for at the first change only. If it is refused, beginEdit has already
        // undone the entry and dirty_ stays off.
        if (!dirty_ && !beginEdit())
            return;
        dirty_ = true;
        updateCaption();
    };
    if (auto *e = qobject_cast<QLineEdit *>(widget))
        connect(e, &QLineEdit::textEdited, this, touched);
    else if (auto *b = qobject_cast<QCheckBox *>(widget))
        connect(b, &QCheckBox::toggled, this, touched);
    else if (auto *c = qobject_cast<QComboBox *>(widget))
        connect(c, &QComboBox::currentIndexChanged, this, touched);
    else if (auto *p = qobject_cast<QPlainTextEdit *>(widget))
        connect(p, &QPlainTextEdit::textChanged, this, touched);
}

// Installs a rule that runs when a typed entry is finished. The rule returns the text to show,
// possibly tidied, or throws to refuse; then the last accepted value comes back from before_ and
// the reason is shown.
void TfrmMasterEdit::check(const QString &column, std::function<QVariant(const QString &)> rule)
{
    QLineEdit *e = edit(column);
    connect(e, &QLineEdit::editingFinished, this, [this, e, rule] {
        if (loading_ || !e->isModified())
            return;
        // Cleared before anything else, because the error box takes the focus, which can raise
        // editingFinished again and would run the rule a second time.
        e->setModified(false);
        try {
            const QVariant v = rule(e->text());
            e->setText(v.toString());
            before_[e] = e->text();
        } catch (const std::exception &ex) {
            e->setText(before_.value(e).toString());
            ui::showError(ex);
        }
    });
}

// Ignores case, and gives null both for an unbound column and for one bound to another kind of
// widget. clearOnBackspace uses the latter to tell a line edit from a choice.
QLineEdit *TfrmMasterEdit::edit(const QString &column) const
{
    for (const auto &[c, w] : bindings_)
        if (c.compare(column, Qt::CaseInsensitive) == 0)
            return qobject_cast<QLineEdit *>(w);
    return nullptr;
}

QCheckBox *TfrmMasterEdit::box(const QString &column) const
{
    for (const auto &[c, w] : bindings_)
        if (c.compare(column, Qt::CaseInsensitive) == 0)
            return qobject_cast<QCheckBox *>(w);
    return nullptr;
}

QComboBox *TfrmMasterEdit::choice(const QString &column) const
{
    for (const auto &[c, w] : bindings_)
        if (c.compare(column, Qt::CaseInsensitive) == 0)
            return qobject_cast<QComboBox *>(w);
    return nullptr;
}

// Fills a widget from a stored or default value; callers hold loading_ so that this does not count
// as an edit. The value is also kept in before_, as the one to return to when a rule refuses an
// entry. Colour boxes are tested first because they are line edits too.
void TfrmMasterEdit::setValue(QWidget *w, const QVariant &v)
{
    if (auto *e = qobject_cast<QLineEdit *>(w); e && e->property(kColourBox).isValid())
        showColour(e, v);
    else if (e) {
        e->setText(v.toString());
        e->setModified(false);
    } else if (auto *b = qobject_cast<QCheckBox *>(w))
        b->setChecked(v.toBool());
    else if (auto *c = qobject_cast<QComboBox *>(w)) {
        // The item data may be of another type than the column, so a value not found as it is gets
        // a second try as text. Null selects nothing.
        int i = v.isNull() ? -1 : c->findData(v);
        if (i < 0 && !v.isNull())
            i = c->findData(v.toString());
        c->setCurrentIndex(i);
    } else if (auto *p = qobject_cast<QPlainTextEdit *>(w))
        p->setPlainText(v.toString());
    before_[w] = v;
}

// Reads back what setValue showed. A choice with nothing selected gives null, but an ordinary line
// edit gives text, so a null loaded from the table comes back as an empty string.
QVariant TfrmMasterEdit::valueOf(QWidget *w) const
{
    if (auto *e = qobject_cast<QLineEdit *>(w))
        return e->property(kColourBox).isValid() ? e->property(kColourBox) : QVariant(e->text());
    if (auto *b = qobject_cast<QCheckBox *>(w))
        return b->isChecked();
    if (auto *c = qobject_cast<QComboBox *>(w))
        return c->currentIndex() < 0 ? QVariant() : c->currentData();
    if (auto *p = qobject_cast<QPlainTextEdit *>(w))
        return p->toPlainText();
    return {};
}

// Starts from the loaded row, so columns without a widget reach save with their stored values. For
// a new record loaded_ is empty and the bound columns are all there is.
QVariantMap TfrmMasterEdit::EditedRow() const
{
    QVariantMap row = loaded_;
    for (const auto &[c, w] : bindings_)
        row.insert(c, valueOf(w));
    return row;
}

// Returns the ID as stored, from Qt::UserRole, because the cell's own text is trimmed. It is empty
// when no row is current, which callers take as nothing to do.
QString TfrmMasterEdit::CurrentId() const
{
    const int r = dbgList->currentRow();
    return r >= 0 && dbgList->item(r, 0) ? dbgList->item(r, 0)->data(Qt::UserRole).toString() : QString();
}

// Lists again and selects the row whose ID equals positionOn, ignoring case and outer blanks.
// Without such a row the first one is selected.
void TfrmMasterEdit::RefreshList(const QString &positionOn)
{
    const QStringList cols = findColumns();
    // The conditions are appended with AND, so the text from listSelect must end in a WHERE
    // clause, which is what its WHERE 0=0 is for, and it must name a SORTFLD column. A find on the
    // company adds AND UPPER(X.Company) LIKE :F; the pattern is upper-cased to match.
    const auto build = [&](bool withFind) {
        QString sql = listSelect(cbOrderBy->currentIndex());
        if (!cbInactive->isChecked())
            sql += QStringLiteral(" AND ((X.InActive = FALSE) OR (X.InActive IS NULL))");
        if (withFind && !edtFind->text().trimmed().isEmpty())
            sql += QStringLiteral(" AND UPPER(%1) LIKE :F").arg(cols.value(cbFindBy->currentIndex(), cols.first()));
        sql += cbDescending->isChecked() ? s(" ORDER BY SORTFLD DESC") : s(" ORDER BY SORTFLD");
        return sql;
    };
    // The former state is restored at the end, not simply switched off, in case the caller was
    // already loading.
    const bool wasLoading = loading_;
    loading_ = true;
    dbgList->setRowCount(0);
    const auto fill = [&](bool withFind) {
        db::Query q(con_, build(withFind));
        if (withFind && !edtFind->text().trimmed().isEmpty())
            q.setParam(s("F"), findPattern(edtFind->text()));
        q.open();
        int row = 0;
        for (q.first(); !q.eof(); q.next(), ++row) {
            dbgList->insertRow(row);
            QVariantList values;
            for (const auto &f : q.fields())
                values << f->value();
            const QString id = values.value(0).toString();
            auto *idItem = cell(id.trimmed());
            idItem->setData(Qt::UserRole, id);
            dbgList->setItem(row, 0, idItem);
            const QStringList shown = listTexts(values);
            for (int c = 0; c < shown.size(); ++c)
                dbgList->setItem(row, c + 1, cell(shown[c]));
            dbgList->setItem(row, dbgList->columnCount() - 1, tickCell(values.value(inactiveColumn()).toBool()));
            // Called once the row's cells are all set, because a row style may touch each column.
            styleRow(row, values);
            if (!positionOn.isEmpty() && id.trimmed().compare(positionOn.trimmed(), Qt::CaseInsensitive) == 0)
                dbgList->setCurrentCell(row, 0);
        }
    };
    // If the query with the find text fails, rows already added are removed and the list is shown
    // without that text. The Inactive filter applies in both tries.
    try {
        fill(true);
    } catch (const std::exception &) {
        dbgList->setRowCount(0);
        fill(false);
    }
    if (dbgList->currentRow() < 0 && dbgList->rowCount())
        dbgList->setCurrentCell(0, 0);
    growListColumns(*dbgList);
    loading_ = wasLoading;
}

// Gives up the lock first, so a freshly loaded record is unlocked until its first change. An ID
// that is not found leaves loaded_ empty and gives each bound widget a null value.
void TfrmMasterEdit::loadRecord(const QString &id)
{
    releaseLock();
    loading_ = true;
    loaded_.clear();
    db::Query q(con_, QStringLiteral("SELECT * FROM %1 WHERE ID = :ID").arg(table()));
    q.setParam(s("ID"), id);
    q.open();
    if (!q.eof())
        for (const auto &f : q.fields())
            loaded_.insert(f->name(), f->value());
    for (const auto &[c, w] : bindings_) {
        QVariant v;
        for (auto it = loaded_.begin(); it != loaded_.end(); ++it)
            if (it.key().compare(c, Qt::CaseInsensitive) == 0)
                v = it.value();
        setValue(w, v);
    }
    // The queries find the record by this ID, so the field is open only while the record is new.
    edit(s("ID"))->setEnabled(false);
    inserting_ = false;
    dirty_ = false;
    // Runs while loading_ is still set, because it fills detail grids and choices whose signals
    // would otherwise mark the record as changed.
    afterLoad();
    loading_ = false;
    updateCaption();
}

// True means that nothing is left to save and the caller may move on or close. When save throws,
// the entries, dirty_ and the lock stay as they are, so the user can correct the record and try
// again.
bool TfrmMasterEdit::SavePending()
{
    if (!Editing())
        return true;
    try {
        // save returns the ID under which the record is stored, which for a new record need not be
        // the typed one. It is shown under loading_, and the record is then read again by it,
        // which releases the lock and gives new detail rows their record numbers.
        const QString id = save(EditedRow(), inserting_);
        loading_ = true;
        edit(s("ID"))->setText(id);
        edit(s("ID"))->setEnabled(false);
        loading_ = false;
        inserting_ = false;
        dirty_ = false;
        loadRecord(id);
        bbnAdd->setEnabled(true);
        return true;
    } catch (const std::exception &e) {
        loading_ = false;
        ui::showError(e);
        return false;
    }
}

// Acts on the list page only. The derived editors connect the same button a second time to add
// rows on their grid pages.
void TfrmMasterEdit::bbnAddClick()
{
    if (pgcMain->currentIndex() != 0)
        return;
    // Stays set until the page has changed, so the page handler just notes the move and does not
    // load the current list row over the new record.
    loading_ = true;
    loaded_.clear();
    const QVariantMap defaults = newDefaults();
    for (const auto &[c, w] : bindings_) {
        QVariant v;
        for (auto it = defaults.begin(); it != defaults.end(); ++it)
            if (it.key().compare(c, Qt::CaseInsensitive) == 0)
                v = it.value();
        setValue(w, v);
    }
    // Must be set before afterLoad, which reads it to decide that the detail grids stay empty.
    inserting_ = true;
    dirty_ = false;
    edit(s("ID"))->setEnabled(true);
    afterLoad();
    pgcMain->setCurrentIndex(1);
    loading_ = false;
    // Off until the new record is saved or cancelled, so another one cannot be started over it.
    bbnAdd->setEnabled(false);
    updateCaption();
    edit(s("ID"))->setFocus();
}

void TfrmMasterEdit::bbnDeleteClick()
{
    if (pgcMain->currentIndex() != 0) {
        // On an edit page Delete cancels the pending edit.
        const bool wasNew = inserting_;
        // Both flags are cleared before the page changes, because that move passes through
        // SavePending. A cancelled new record returns to the list; an existing one is read again,
        // which also releases its lock.
        inserting_ = false;
        dirty_ = false;
        bbnAdd->setEnabled(true);
        if (wasNew)
            pgcMain->setCurrentIndex(0);
        else
            loadRecord(CurrentId());
        return;
    }
    const QString id = CurrentId();
    if (id.isEmpty())
        return;
    if (deleteRecord(id))
        RefreshList();
}

void TfrmMasterEdit::bbnInactiveClick()
{
    const QString id = CurrentId();
    if (pgcMain->currentIndex() != 0 || id.isEmpty())
        return;
    // A record just made inactive drops out of the list unless Inactive is ticked. RefreshList
    // then finds no match for the ID and selects the first row.
    if (toggleInactive(id))
        RefreshList(id);
}

void TfrmMasterEdit::updateCaption()
{
    setWindowTitle(caption(pgcMain->currentIndex() == 0));
    // While a record is edited Delete cancels the edit, and says so.
    bbnDelete->setText(msg(pgcMain->currentIndex() != 0 && Editing() ? 2005 : 2004));
}

void TfrmMasterEdit::closeEvent(QCloseEvent *event)
{
    // Since the window is deleted when it closes, a failed save must keep it open or the entries
    // would be lost.
    if (!SavePending()) {
        event->ignore();
        return;
    }
    event->accept();
}

// ---- helpers of the pages -----------------------------------------------------

namespace {

QLineEdit *lineEdit(QWidget *parent, int maxLength)
{
    auto *e = new QLineEdit(parent);
    // A limit of 0 leaves Qt's own default length in place.
    if (maxLength > 0)
        e->setMaxLength(maxLength);
    return e;
}

// A choice filled from a look-up: the shown text and the stored value.
QComboBox *lookupChoice(QWidget *parent, db::Connection &con, const QString &sql)
{
    auto *c = new QComboBox(parent);
    db::Query q(con.clone(), sql);
    q.open();
    // With one column the shown text is also the stored value, as for TERMS; with two the second
    // is stored, so CUSTTYPE shows FULLDESC and stores TYPECODE. No blank entry is added, so an
    // empty value appears as nothing selected.
    for (q.first(); !q.eof(); q.next())
        c->addItem(q.fields()[0]->value().toString(), q.fields()[q.fields().size() > 1 ? 1 : 0]->value());
    return c;
}

// The field name becomes part of the SQL text, so callers pass literals. A null reads as false.
bool sysFlag(db::Connection &con, const char *field)
{
    return con.scalar(QStringLiteral("SELECT %1 FROM Sys").arg(QLatin1String(field))).toBool();
}

// Title, first name and company, each trimmed, one blank between.
QString joinName(const QStringList &parts)
{
    QStringList trimmed;
    for (const QString &p : parts)
        trimmed << p.trimmed();
    return ConcatWithSeperator(trimmed, s(" "));
}

} // namespace

// ---- customers ------------------------------------------------------------------

TfrmEditCust::TfrmEditCust(TdmSys &sys, db::ConnectionPtr con, const QString &userName, QWidget *parent)
    : TfrmMasterEdit(sys, std::move(con), userName, parent)
{
    setObjectName(s("frmEditCust"));
    // With several entities a customer belongs to one: none set up, no editor.
    const bool entities = sys_.MultiAcct();
    // scalar gives an invalid value when the table has no row, so the window is refused before any
    // page is built.
    if (entities && !con_->scalar(s("SELECT 1 FROM ENTITY")).isValid())
        throw EZarnException(6055, {81});
    setupList({msg(3026), msg(3027), msg(3043), msg(3045)}, {msg(3026), msg(3027), msg(3043), msg(3045), s("I")});

    auto *tsEdit = new QWidget(pgcMain);
    tsEdit->setObjectName(s("tsEdit"));
    auto *editBox = new QVBoxLayout(tsEdit);
    auto *pgcEdit = new QTabWidget(tsEdit);
    pgcEdit->setObjectName(s("pgcEdit"));
    editBox->addWidget(pgcEdit);

    auto *general = new QWidget(pgcEdit);
    general->setObjectName(s("tsGeneral"));
    auto *g = new QGridLayout(general);
    // Puts label and widget in neighbouring cells and binds the column, so the order of these
    // calls is also the order in which fields are loaded. The widget must already have its parent,
    // since the label is given the same one.
    const auto row = [&](QGridLayout *grid, int r, int c, const QString &label, const QString &column, QWidget *w) {
        grid->addWidget(new QLabel(label, w->parentWidget()), r, c);
        grid->addWidget(w, r, c + 1);
        bind(column, w);
    };
    row(g, 0, 0, s("ID :"), s("ID"), lineEdit(general, 6));
    row(g, 1, 0, s("Title :"), s("TITLE"), lineEdit(general, 15));
    row(g, 2, 0, s("First Name :"), s("FIRSTNAME"), lineEdit(general, 35));
    row(g, 3, 0, s("Company / Surname :"), s("COMPANY"), lineEdit(general, 35));
    auto *busRes = new QCheckBox(s("Company Name First"), general);
    g->addWidget(busRes, 4, 1);
    bind(s("BUSRES"), busRes);
    row(g, 5, 0, s("Address :"), s("ADDR1"), lineEdit(general, 35));
    row(g, 6, 0, QString(), s("ADDR2"), lineEdit(general, 35));
    // Labels and column names differ here: CITY holds the suburb, ZIP the city and ZIPCODE the
    // post code. The rules and pickers below go by the column, so ZIP is picked from the city list
    // and CITY from the suburb list.
    row(g, 7, 0, s("Suburb :"), s("CITY"), lineEdit(general, 21));
    row(g, 8, 0, s("State :"), s("STATE"), lineEdit(general, 5));
    row(g, 0, 2, s("City :"), s("ZIP"), lineEdit(general, 30));
    row(g, 1, 2, s("Post Code :"), s("ZIPCODE"), lineEdit(general, 15));
    row(g, 2, 2, s("Phone :"), s("PHONE"), lineEdit(general, 15));
    row(g, 3, 2, s("Work Phone :"), s("PHONEW"), lineEdit(general, 15));
    row(g, 4, 2, s("Mobile :"), s("ALTPHONE"), lineEdit(general, 15));
    row(g, 5, 2, s("Fax :"), s("FAX"), lineEdit(general, 15));
    row(g, 6, 2, s("Email :"), s("EMAIL"), lineEdit(general, 40));
    row(g, 7, 2, s("Contact :"), s("CONTACT"), lineEdit(general, 30));
    pgcEdit->addTab(general, s("General"));

    auto *other = new QWidget(pgcEdit);
    other->setObjectName(s("tsOther"));
    auto *o = new QGridLayout(other);
    row(o, 0, 0, s("Terms :"), s("TERMS"), lookupChoice(other, *con_, s("SELECT \"DESC\" FROM TERMS ORDER BY \"DESC\"")));
    row(o, 1, 0, s("Customer Type :"), s("CUSTTYPE"),
        lookupChoice(other, *con_, s("SELECT FULLDESC, TYPECODE FROM CUSTTYPE ORDER BY FULLDESC")));
    auto *price = new QComboBox(other);
    for (const char *p : {"A", "B", "C", "D", "E"})
        price->addItem(QLatin1String(p), QLatin1String(p));
    row(o, 2, 0, s("Price Code :"), s("PRICE_CODE"), price);
    row(o, 3, 0, s("Company Number :"), s("COMPANYID"), lineEdit(other, 20));
    // Without several entities no widget is bound to ENTITY, so editing a customer passes its
    // loaded value on unchanged.
    if (entities)
        row(o, 7, 0, s("Entity :"), s("ENTITY"), lookupChoice(other, *con_, s("SELECT \"DESC\", ENTITY FROM ENTITY ORDER BY ENTITY")));
    auto *options = new QGroupBox(s("Options"), other);
    options->setObjectName(s("gbOptions"));
    auto *ob = new QVBoxLayout(options);
    const std::pair<const char *, const char *> flags[] = {
        {"ONACCOUNT", "On Account"},       {"LATE", "Late Charges"},         {"CREDITHOLD", "Credit Hold"},
        {"TAXABLE", "Taxable"},            {"TAXINC", "GST Inc."},           {"AUTOCOMP", "Mark Invoices Complete"},
        {"SALESCHECK", "Sales Check"},     {"PromptPay", "Prompt Payment"},  {"UseDiffCashAcct", "Use Different Cash Acct."},
    };
    for (const auto &[column, label] : flags) {
        auto *b = new QCheckBox(QLatin1String(label), options);
        ob->addWidget(b);
        bind(QLatin1String(column), b);
    }
    o->addWidget(options, 4, 0, 1, 2);
    auto *cashLabel = new QLabel(s("Cash Account :"), other);
    auto *cash = lookupChoice(other, *con_, s("SELECT BankName, BankNo FROM BankList ORDER BY BankNo"));
    o->addWidget(cashLabel, 5, 0);
    o->addWidget(cash, 5, 1);
    bind(s("CashAcct"), cash);
    o->setRowStretch(6, 1);
    pgcEdit->addTab(other, s("Other"));
    QCheckBox *diff = box(s("UseDiffCashAcct"));
    diff->setVisible(sysFlag(*con_, "AllowCustCashAccts"));
    // isVisible would be false for every widget until the window is shown, so the state is worked
    // out with isHidden and isVisibleTo. The account shows only if the system allows it and the
    // customer's box is ticked.
    const auto showCash = [diff, cash, cashLabel] {
        cash->setVisible(diff->isChecked() && !diff->isHidden());
        cashLabel->setVisible(cash->isVisibleTo(cash->parentWidget()));
    };
    connect(diff, &QCheckBox::toggled, this, showCash);
    // toggled fires on a change only, so the starting state has to be set by hand.
    showCash();

    auto *notes = new QWidget(pgcEdit);
    notes->setObjectName(s("tsNotes"));
    auto *nb = new QVBoxLayout(notes);
    auto *which = new QGroupBox(s("Which Notes"), notes);
    which->setObjectName(s("rgWhichNotes"));
    auto *wb = new QHBoxLayout(which);
    rbCustNotes = new QRadioButton(s("Customer Notes"), which);
    rbCustNotes->setObjectName(s("rbCustNotes"));
    rbApproNotes = new QRadioButton(s("Appro Notes"), which);
    rbApproNotes->setObjectName(s("rbApproNotes"));
    wb->addWidget(rbCustNotes);
    wb->addWidget(rbApproNotes);
    wb->addStretch();
    nb->addWidget(which);
    // One notes box at a time: the switch chooses which memo it holds.
    stkNotes = new QStackedWidget(notes);
    stkNotes->setObjectName(s("stkNotes"));
    auto *custNotes = new QPlainTextEdit(stkNotes);
    stkNotes->addWidget(custNotes);
    bind(s("NOTES"), custNotes);
    auto *appro = new QPlainTextEdit(stkNotes);
    stkNotes->addWidget(appro);
    bind(s("APPRONOTES"), appro);
    nb->addWidget(stkNotes, 1);
    // The two buttons share a parent and exclude each other, so listening to one of them covers
    // both directions.
    connect(rbCustNotes, &QRadioButton::toggled, this, [this](bool on) { stkNotes->setCurrentIndex(on ? 0 : 1); });
    rbCustNotes->setChecked(true);
    const int notesPage = pgcEdit->addTab(notes, s("Notes"));
    // Each visit to the Notes page starts with the customer notes, whichever memo was shown last.
    connect(pgcEdit, &QTabWidget::currentChanged, this, [this, notesPage](int page) {
        if (page == notesPage)
            rbCustNotes->setChecked(true);
    });
    pgcMain->addTab(tsEdit, s("Edit"));

    auto *tsShipTo = new QWidget(pgcMain);
    tsShipTo->setObjectName(s("tsShipTo"));
    auto *sb = new QVBoxLayout(tsShipTo);
    dbgShipTo = detailTable(kCustShipTo, tsShipTo, "dbgShipTo");
    sb->addWidget(dbgShipTo);
    pgcMain->addTab(tsShipTo, s("Ship To"));
    auto *tsContacts = new QWidget(pgcMain);
    tsContacts->setObjectName(s("tsContacts"));
    auto *cb = new QVBoxLayout(tsContacts);
    dbgContacts = detailTable(kCustContacts, tsContacts, "dbgContacts");
    cb->addWidget(dbgContacts);
    pgcMain->addTab(tsContacts, s("Contacts"));
    // The grids are not bound to columns, so this is how their edits reach dirty_. The check of
    // loading_ keeps the filling in afterLoad from counting.
    for (QTableWidget *grid : {dbgShipTo, dbgContacts})
        connect(grid, &QTableWidget::itemChanged, this, [this] {
            if (!loading_)
                dirty_ = true;
        });

    // Business names disable the personal parts of the name.
    connect(busRes, &QCheckBox::toggled, this, [this](bool on) {
        edit(s("TITLE"))->setEnabled(!on);
        edit(s("FIRSTNAME"))->setEnabled(!on);
    });
    // The three rules below share this object through a raw pointer, so it must live as long as
    // they can run and is deleted when the window is destroyed.
    cm::TdmContEdit *rules = new cm::TdmContEdit(con_, true);
    connect(this, &QObject::destroyed, [rules] { delete rules; });
    check(s("CITY"), [rules](const QString &t) { rules->CheckCity(t); return QVariant(t); });
    check(s("STATE"), [rules](const QString &t) { rules->CheckState(t); return QVariant(t); });
    check(s("ZIP"), [rules](const QString &t) { rules->CheckZip(t); return QVariant(t); });
    check(s("ID"), [this](const QString &t) {
        const QString id = TypedMasterId(t);
        if (inserting_)
            CheckNewCustomerId(*con_, id);
        return QVariant(id);
    });
    // Connected after the rule above, so a typed ID has been through that rule before this looks
    // at the field. Once the number is filled in the field is disabled, which keeps this from
    // taking another one.
    connect(edit(s("ID")), &QLineEdit::editingFinished, this, [this] {
        QLineEdit *id = edit(s("ID"));
        // Leaving the number empty takes the next one at once.
        if (inserting_ && !loading_ && id->isEnabled() && id->text().trimmed().isEmpty()) {
            ui::runGuarded([&] {
                id->setText(NextFreeCustomerNumber(con_));
                id->setEnabled(false);
                updateCaption();
            });
        }
    });
    // Turns a look-up that changes its text argument into a picker. The call works on a copy, and
    // a false answer becomes an empty result, so a cancelled look-up leaves the field as it was.
    const auto lookupPick = [this](bool (*call)(const db::ConnectionPtr &, QString &)) {
        return [this, call](const QString &current) -> std::optional<QString> {
            QString value = current;
            if (!call(con_, value))
                return std::nullopt;
            return value;
        };
    };
    pick(s("ZIP"), lookupPick(&picklists::CallPickCity));
    pick(s("CITY"), lookupPick(&picklists::CallPickSuburb));
    pick(s("STATE"), lookupPick(&picklists::CallPickState));
    connect(dbgShipTo, &QTableWidget::currentCellChanged, this, [this] { updatePick(); });
    connect(dbgShipTo, &QTableWidget::cellDoubleClicked, this, [this](int row, int column) {
        if (column < 4 || column > 6)
            return;
        // pickCell works on the current cell, so the clicked one is made current first.
        dbgShipTo->setCurrentCell(row, column);
        ui::runGuarded([this] { pickCell(); });
    });
    // Only typed entries of a new customer are compared. The address is looked for on its own
    // here, and the two parts of the name in the handler below.
    connect(edit(s("ADDR1")), &QLineEdit::editingFinished, this, [this] {
        if (inserting_ && edit(s("ADDR1"))->isModified())
            cm::CheckDuplicateCustomers({}, {}, edit(s("ADDR1"))->text());
    });
    connect(edit(s("COMPANY")), &QLineEdit::editingFinished, this, [this] {
        if (inserting_ && edit(s("COMPANY"))->isModified())
            cm::CheckDuplicateCustomers(edit(s("FIRSTNAME"))->text(), edit(s("COMPANY"))->text(), {});
    });

    // The second handler of the Add button. bbnAddClick was connected first and acts on the list
    // only, after which page 1 is showing, so one click never starts a customer and adds a row as
    // well.
    connect(bbnAdd, &QPushButton::clicked, this, [this] {
        const int page = pgcMain->currentIndex();
        QTableWidget *grid = page == 2 ? dbgShipTo : page == 3 ? dbgContacts : nullptr;
        if (!grid)
            return;
        const int r = grid->rowCount();
        grid->insertRow(r);
        // A new address starts with the customer's own company name in the COMPANY column, which
        // is one of the required ones.
        if (page == 2)
            grid->setItem(r, 1, new QTableWidgetItem(edit(s("COMPANY"))->text()));
        grid->setCurrentCell(r, 0);
        dirty_ = true;
    });
    connect(bbnDelete, &QPushButton::clicked, this, [this] {
        const int page = pgcMain->currentIndex();
        if (page == 2)
            ui::runGuarded([this] { kCustShipTo.remove(dbgShipTo, *con_, edit(s("ID"))->text()); });
        else if (page == 3)
            ui::runGuarded([this] { kCustContacts.remove(dbgContacts, *con_, edit(s("ID"))->text()); });
    });
    resize(645, 360);
    RefreshList();
    updateCaption();
}

// The positions count: listTexts reads fields 1 to 6 and inactiveColumn names 7, so a field put in
// between shifts them. The index is clamped, so -1, when nothing is chosen, sorts by ID.
QString TfrmEditCust::listSelect(int orderBy) const
{
    static const char *const sort[] = {"X.ID", "X.Company", "X.Addr1", "X.Phone"};
    return QStringLiteral("SELECT X.ID, X.Company, X.Addr1, X.Phone, X.FirstName, X.BusRes, X.TITLE, X.InActive, "
                          "UPPER(%1) SORTFLD FROM Cust X WHERE 0=0")
        .arg(QLatin1String(sort[std::clamp(orderBy, 0, 3)]));
}

QStringList TfrmEditCust::findColumns() const { return {s("X.ID"), s("X.Company"), s("X.Addr1"), s("X.Phone")}; }

QStringList TfrmEditCust::listTexts(const QVariantList &v) const
{
    // A customer flagged BusRes shows the company alone. Otherwise fields 6, 4 and 1 are joined,
    // which puts title and first name before the surname.
    const QString name = v.value(5).toBool() ? v.value(1).toString().trimmed()
                                             : joinName({v.value(6).toString(), v.value(4).toString(), v.value(1).toString()});
    return {name, v.value(2).toString(), v.value(3).toString()};
}

int TfrmEditCust::inactiveColumn() const { return 7; }

QString TfrmEditCust::caption(bool list) const
{
    if (list)
        return s("Edit Customers");
    const QString id = edit(s("ID"))->text().trimmed();
    const QString name = box(s("BUSRES"))->isChecked()
                             ? edit(s("COMPANY"))->text().trimmed()
                             : joinName({edit(s("TITLE"))->text(), edit(s("FIRSTNAME"))->text(), edit(s("COMPANY"))->text()});
    // ID 1001 with the name Bakery gives Edit Customer : 1001 - Bakery. The dash is left out when
    // either part is empty, as for a new customer.
    QString c = s("Edit Customer : ") + id;
    if (!id.isEmpty() && !name.isEmpty())
        c += s(" - ");
    return c + name;
}

QVariantMap TfrmEditCust::newDefaults()
{
    return NewCustomerDefaults(*con_, sys_.MultiAcct() ? sys_.GetDefaultEntity() : QString());
}

QString TfrmEditCust::save(const QVariantMap &row, bool inserting)
{
    // The checks all run before SaveCustomer, because an error found later would come when the
    // customer is already stored. The gaps of both grids are gathered into one message.
    const QString missing = kCustShipTo.missing(dbgShipTo) + kCustContacts.missing(dbgContacts);
    if (!missing.isEmpty())
        throw EZarnException(6009, {}, {missing});
    // A delivery address's suburb, state and area are checked as the
    // customer's are.
    const cm::TdmContEdit rules(con_, true);
    for (int r = 0; r < dbgShipTo->rowCount(); ++r) {
        rules.CheckCity(kCustShipTo.text(dbgShipTo, r, 4));
        rules.CheckState(kCustShipTo.text(dbgShipTo, r, 5));
        rules.CheckZip(kCustShipTo.text(dbgShipTo, r, 6));
    }
    // The customer goes first, since the grid rows need the ID returned here as their owner.
    const QString id = SaveCustomer(con_, row, inserting, CheckRights(userName_, 59, *con_));
    kCustShipTo.save(dbgShipTo, *con_, id);
    kCustContacts.save(dbgContacts, *con_, id);
    return id;
}

bool TfrmEditCust::deleteRecord(const QString &id)
{
    // Contact Management's delete: the same checks, and the balance,
    // ship-to and contact rows go with the customer in one unit.
    // The please-wait box shows from the Yes until the checks are over.
    struct Wait {
        bool shown = false;
        // Takes the box down on each way out, an exception from DeleteCustomer included, and only
        // if it was put up at all.
        ~Wait()
        {
            if (shown)
                PleaseWaitEnd();
        }
    } wait;
    cm::TdmContEdit rules(con_, true);
    return rules.DeleteCustomer(id, [&wait] {
        PleaseWait(FormatZarnMessage(5014, QList<int>{27}, QVariantList{}));
        wait.shown = true;
    });
}

// The delivery address's suburb, state and area are picked as the
// customer's are.
bool TfrmEditCust::cellPickable() const
{
    // While a cell is being edited the focus is on its editor inside the grid, so a widget within
    // the grid counts as much as the grid itself.
    const QWidget *focus = QApplication::focusWidget();
    const int column = dbgShipTo->currentColumn();
    return focus && (focus == dbgShipTo || dbgShipTo->isAncestorOf(focus)) && dbgShipTo->currentRow() >= 0 &&
           column >= 4 && column <= 6;
}

void TfrmEditCust::pickCell()
{
    const int row = dbgShipTo->currentRow();
    const int column = dbgShipTo->currentColumn();
    if (row < 0 || column < 4 || column > 6)
        return;
    QString value = kCustShipTo.text(dbgShipTo, row, column);
    // The same lists as for the customer's own fields: column 4 is CITY and takes suburbs, 5 is
    // STATE, and 6 is ZIP and takes cities.
    const bool picked = column == 4   ? picklists::CallPickSuburb(con_, value)
                        : column == 5 ? picklists::CallPickState(con_, value)
                                      : picklists::CallPickCity(con_, value);
    if (!picked || (!dirty_ && !beginEdit()))
        return;
    // The old item goes together with its data, which is all right because the record number sits
    // in column 0. setItem also raises itemChanged, which sets dirty_, so the lock has to be asked
    // for before this line.
    dbgShipTo->setItem(row, column, new QTableWidgetItem(value));
    dirty_ = true;
    updateCaption();
}

bool TfrmEditCust::toggleInactive(const QString &id) { return ToggleCustomerInactive(*con_, id); }

void TfrmEditCust::afterLoad()
{
    // A new customer passes an empty ID, which empties both grids, so rows of the customer shown
    // before do not stay behind.
    const QString id = inserting_ ? QString() : edit(s("ID"))->text();
    kCustShipTo.load(dbgShipTo, *con_, id);
    kCustContacts.load(dbgContacts, *con_, id);
    // toggled does not fire when two records in a row have the same setting, so the state of both
    // fields is set outright here.
    const bool business = box(s("BUSRES"))->isChecked();
    edit(s("TITLE"))->setEnabled(!business);
    edit(s("FIRSTNAME"))->setEnabled(!business);
}

// ---- vendors --------------------------------------------------------------------

TfrmEditVend::TfrmEditVend(TdmSys &sys, db::ConnectionPtr con, const QString &userName, QWidget *parent)
    : TfrmMasterEdit(sys, std::move(con), userName, parent)
{
    setObjectName(s("frmEditVend"));
    setupList({msg(3015), msg(3016), msg(3116)}, {msg(3015), msg(3016), msg(3064), msg(3065), msg(3066), s("I")});
    const auto row = [&](QGridLayout *grid, int r, int c, const QString &label, const QString &column, QWidget *w) {
        grid->addWidget(new QLabel(label, w->parentWidget()), r, c);
        grid->addWidget(w, r, c + 1);
        bind(column, w);
    };
    auto *tsEdit = new QWidget(pgcMain);
    tsEdit->setObjectName(s("tsEdit"));
    auto *g = new QGridLayout(tsEdit);
    row(g, 0, 0, s("ID # :"), s("ID"), lineEdit(tsEdit, 6));
    row(g, 1, 0, s("Company :"), s("COMPANY"), lineEdit(tsEdit, 35));
    row(g, 2, 0, s("Contact :"), s("CONTACT"), lineEdit(tsEdit, 30));
    row(g, 3, 0, s("ACN Number :"), s("ACNNUMBER"), lineEdit(tsEdit, 12));
    row(g, 4, 0, s("GST Number :"), s("FEDID"), lineEdit(tsEdit, 11));
    row(g, 5, 0, s("Phone :"), s("PHONE"), lineEdit(tsEdit, 15));
    row(g, 6, 0, s("Alternate Phone :"), s("ALTPHONE"), lineEdit(tsEdit, 15));
    row(g, 7, 0, s("Fax :"), s("FAX"), lineEdit(tsEdit, 15));
    row(g, 0, 2, s("Address :"), s("ADDR1"), lineEdit(tsEdit, 35));
    row(g, 1, 2, QString(), s("ADDR2"), lineEdit(tsEdit, 35));
    row(g, 2, 2, s("Suburb / City :"), s("CITY"), lineEdit(tsEdit, 21));
    row(g, 3, 2, s("State :"), s("STATE"), lineEdit(tsEdit, 5));
    row(g, 4, 2, s("Area :"), s("ZIP"), lineEdit(tsEdit, 30));
    row(g, 5, 2, s("Post Code :"), s("ZIPCODE"), lineEdit(tsEdit, 15));
    row(g, 6, 2, s("Email Address :"), s("EMAIL"), lineEdit(tsEdit, 40));
    g->setRowStretch(8, 1);
    pgcMain->addTab(tsEdit, s("&Edit"));

    auto *tsOther = new QWidget(pgcMain);
    tsOther->setObjectName(s("tsOther"));
    auto *o = new QGridLayout(tsOther);
    row(o, 0, 0, s("G/L Account :"), s("ACCT"), lineEdit(tsOther, 40));
    edit(s("ACCT"))->setInputMask(sys_.GetEditMask());
    row(o, 1, 0, msg(117) + s(" :"), s("DEFAULTDAY"), lineEdit(tsOther, 3));
    // Named so that the USEXDATE handler can find the label and reword it.
    o->itemAtPosition(1, 0)->widget()->setObjectName(s("lblDefaultDay"));
    row(o, 2, 0, s("Prompt Payment Discount :"), s("PROMPTDISC"), lineEdit(tsOther, 8));
    row(o, 3, 0, s("Purchase Order Type :"), s("POTYPE"),
        lookupChoice(tsOther, *con_, s("SELECT \"DESC\", \"TYPE\" FROM POTypes ORDER BY \"TYPE\"")));
    // Not bound to a column: SetVendorType writes the choice into the row on saving, and
    // VendorTypeIndex works it out again on loading. Index 0 is the plain supplier, and the higher
    // ones show the contractor details.
    cbType = new QComboBox(tsOther);
    cbType->setObjectName(s("cbType"));
    cbType->addItems({s("Supplier"), s("Layer - Contract"), s("Layer - Wages"), s("Layer - Generic")});
    o->addWidget(new QLabel(s("Type :"), tsOther), 4, 0);
    o->addWidget(cbType, 4, 1);
    auto *details = new QGroupBox(s("Contractor Details"), tsOther);
    details->setObjectName(s("gbContractor"));
    auto *d = new QGridLayout(details);
    row(d, 0, 0, s("Discipline :"), s("DISCIPLINE"), lineEdit(details, 30));
    auto *cost = new QComboBox(details);
    for (const char *p : {"A", "B", "C", "D", "E"})
        cost->addItem(QLatin1String(p), QLatin1String(p));
    row(d, 1, 0, s("Cost Code :"), s("COST_CODE"), cost);
    auto *layers = new QComboBox(details);
    layers->addItem(s("Standard Prices"), 0);
    layers->addItem(s("No Prices"), 1);
    layers->addItem(s("Subcontractor Prices"), 2);
    row(d, 2, 0, s("Layers WO Mode :"), s("LayerWOMode"), layers);
    // activated comes from the user only, so the flag tells a real choice from the first mode that
    // is merely shown for a new vendor.
    connect(layers, &QComboBox::activated, this, [this] { layersChosen_ = true; });
    row(d, 3, 0, s("Units per Day :"), s("UNITPERDAY"), lineEdit(details, 5));
    row(d, 4, 0, s("Hourly Rate :"), s("HourlyRate"), lineEdit(details, 12));
    o->addWidget(details, 5, 0, 1, 2);
    // The colour shows in the box; it is chosen by Pick, never typed.
    auto *colour = lineEdit(tsOther, 0);
    colour->setReadOnly(true);
    colour->setFocusPolicy(Qt::ClickFocus);
    // Must be there before the first setValue, which recognises a colour box by this property.
    colour->setProperty(kColourBox, double(0xFFFFFF));
    row(o, 6, 0, s("Booking Colour :"), s("COLOR"), colour);
    auto *options = new QGroupBox(s("Options"), tsOther);
    auto *ob = new QVBoxLayout(options);
    const std::pair<const char *, const char *> flags[] = {{"ONETIME", "One Time"},
                                                           {"INDIVIDREP", "Individual Reporting"},
                                                           {"USEXDATE", "Due On Nth Day"},
                                                           {"SERVICE", "Service Vendor"}};
    for (const auto &[column, label] : flags) {
        auto *b = new QCheckBox(QLatin1String(label), options);
        ob->addWidget(b);
        bind(QLatin1String(column), b);
    }
    o->addWidget(options, 0, 2, 6, 1);
    pgcMain->addTab(tsOther, s("&Other"));

    auto *tsBanking = new QWidget(pgcMain);
    tsBanking->setObjectName(s("tsBanking"));
    auto *b = new QGridLayout(tsBanking);
    row(b, 0, 0, s("Account :"), s("EFTACCT"), lineEdit(tsBanking, 19));
    // Groups of 2, 4, 7 and 3 digits with three dashes make 19 characters. text() keeps the
    // dashes, so an empty account reads as three dashes and not as empty text, which both the rule
    // below and save allow for.
    edit(s("EFTACCT"))->setInputMask(s("00-0000-0000000-000;_"));
    row(b, 1, 0, s("Code :"), s("EFTCODE"), lineEdit(tsBanking, 12));
    row(b, 2, 0, s("Particulars :"), s("EFTSMTPRT"), lineEdit(tsBanking, 25));
    row(b, 3, 0, s("Reference :"), s("EFTSMTREF"), lineEdit(tsBanking, 12));
    b->setRowStretch(4, 1);
    pgcMain->addTab(tsBanking, s("&Banking"));

    auto *tsContacts = new QWidget(pgcMain);
    tsContacts->setObjectName(s("tsContacts"));
    auto *cb = new QVBoxLayout(tsContacts);
    dbgContacts = detailTable(kVendContacts, tsContacts, "dbgContacts");
    cb->addWidget(dbgContacts);
    pgcMain->addTab(tsContacts, s("&Contacts"));
    connect(dbgContacts, &QTableWidget::itemChanged, this, [this] {
        if (!loading_)
            dirty_ = true;
    });
    auto *tsNotes = new QWidget(pgcMain);
    tsNotes->setObjectName(s("tsNotes"));
    auto *nb = new QVBoxLayout(tsNotes);
    auto *notes = new QPlainTextEdit(tsNotes);
    nb->addWidget(notes);
    bind(s("Notes"), notes);
    pgcMain->addTab(tsNotes, s("&Notes"));

    // Field rules as entered; a refusal puts the old value back.
    check(s("ID"), [this](const QString &t) {
        const QString id = TypedMasterId(t);
        if (inserting_)
            CheckNewVendorId(*con_, id);
        return QVariant(id);
    });
    check(s("ACCT"), [this](const QString &t) { return QVariant(CheckVendorAccount(sys_, *con_, t)); });
    check(s("PROMPTDISC"), [](const QString &t) { return CheckPromptDiscount(t); });
    // USEXDATE is read when the rule runs, not when it is installed, so the present setting of the
    // box decides.
    check(s("DEFAULTDAY"), [this](const QString &t) { return CheckDueDays(t, box(s("USEXDATE"))->isChecked()); });
    check(s("HourlyRate"), [](const QString &t) { return CheckHourlyRate(t); });
    check(s("EFTACCT"), [](const QString &t) {
        // Three bare dashes lose their dashes and leave nothing, so empty text is checked and
        // shown. Any other entry keeps its dashes.
        const QString stored = QString(t).remove(QLatin1Char('-')).trimmed().isEmpty() ? QString() : t;
        CheckEftAccount(stored);
        return QVariant(stored);
    });
    check(s("DISCIPLINE"), [this](const QString &t) {
        // Each type above the first counts as a contractor for this rule.
        CheckDiscipline(*con_, t, cbType->currentIndex() > 0);
        return QVariant(t);
    });
    check(s("UNITPERDAY"), [](const QString &t) {
        // An empty field reads as 0 and passes; save later stores it as null.
        if (t.trimmed().toInt() < 0)
            throw EZarnException(6503);
        return QVariant(t);
    });
    cm::TdmContEdit *rules = new cm::TdmContEdit(con_, true);
    connect(this, &QObject::destroyed, [rules] { delete rules; });
    check(s("CITY"), [rules](const QString &t) {
        // The test is the same as for customers, but a refusal is raised again as message 6006
        // with word 114. Errors of other kinds pass through unchanged.
        try {
            rules->CheckCity(t);
        } catch (const EZarnException &) {
            throw EZarnException(6006, {114});
        }
        return QVariant(t);
    });
    check(s("STATE"), [rules](const QString &t) { rules->CheckState(t); return QVariant(t); });
    check(s("ZIP"), [rules](const QString &t) { rules->CheckZip(t); return QVariant(t); });
    const auto recordPick = [this](QString sql, const char *caption, const char *key, const char *find, int title) {
        // The returned closure outlives this call and keeps the bare char pointers, so the
        // arguments must be string literals.
        return [this, sql, caption, key, find, title](const QString &) -> std::optional<QString> {
            QVariant result;
            if (!PickRecordRes(con_, sql, QLatin1String(caption), QLatin1String(key), result, 0, {title},
                               {QLatin1String(find)}, {title}))
                return std::nullopt;
            return result.toString();
        };
    };
    // The look-up reports through acct. If that stays empty nothing was chosen, and the field
    // keeps its account.
    pick(s("ACCT"), [](const QString &current) -> std::optional<QString> {
        QString acct;
        acctpick::PickPostingAcct(current, QString(), acct);
        return acct.isEmpty() ? std::nullopt : std::optional<QString>(acct);
    });
    pick(s("ZIP"), recordPick(s("SELECT A.ZIP FROM AREA A WHERE 0=0"), "Area", "ZIP", "A.ZIP", 3041));
    clearOnBackspace(s("ACCT"));
    clearOnBackspace(s("EFTACCT"), Qt::ControlModifier);
    clearOnBackspace(s("POTYPE"));
    // The placeholder discipline is a text of the catalogue, not a typed
    // value; its quotes are doubled all the same.
    pick(s("DISCIPLINE"), recordPick(s("SELECT D.DISCIPLINE FROM DISCPL D WHERE UPPER(D.DISCIPLINE) <> '") +
                                         msg(5037).toUpper().replace(QLatin1Char('\''), s("''")) + QLatin1Char('\''),
                                     "Discipline", "DISCIPLINE", "D.DISCIPLINE", 3042));
    pick(s("CITY"), recordPick(s("SELECT S.SUBURB FROM SUBURB S WHERE 0=0"), "Suburb", "SUBURB", "S.SUBURB", 3064));
    pick(s("STATE"), recordPick(s("SELECT S.STATE FROM STATE S WHERE 0=0"), "State", "STATE", "S.STATE", 3223));
    // Held in a member, so the way a colour is asked for can be replaced. The COLOR picker below
    // relies on an empty result when the user cancels.
    ChooseColour = [this](const QColor &current) -> std::optional<QColor> {
        QColorDialog dialog(current, this);
        dialog.setOptions(QColorDialog::DontUseNativeDialog);
        if (ui::prompter().runModal(dialog) != QDialog::Accepted || !dialog.selectedColor().isValid())
            return std::nullopt;
        return dialog.selectedColor();
    };
    pick(s("COLOR"), [this](const QString &) -> std::optional<QString> {
        // The present colour comes from the property, since the box has no text. The choice
        // travels back as digits, pure red as 255, and bbnPickClick turns it into a number again.
        // The fixed format matters: white, 16777215, would otherwise be written with an exponent
        // and lose digits.
        const std::optional<QColor> chosen = ChooseColour(colourOf(edit(s("COLOR"))->property(kColourBox)));
        if (!chosen)
            return std::nullopt;
        return QString::number(colourNumber(*chosen), 'f', 0);
    });
    connect(box(s("USEXDATE")), &QCheckBox::toggled, this, [this](bool nth) {
        if (QLabel *label = findChild<QLabel *>(s("lblDefaultDay")))
            label->setText(msg(nth ? 118 : 117) + s(" :"));
        QLineEdit *days = edit(s("DEFAULTDAY"));
        // A 45 becomes 31 once the value means a day of the month. While a record is loading, the
        // change stays in the field and does not mark the record as changed.
        if (nth && days->text().toInt() > 31) {
            days->setText(s("31"));
            if (!loading_)
                dirty_ = true;
        }
    });
    connect(cbType, &QComboBox::currentIndexChanged, this, [this, details](int index) {
        // The details follow the type during loading as well; the steps after the loading_ test
        // are for changes made by the user.
        details->setVisible(index > 0);
        if (loading_)
            return;
        dirty_ = true;
        QLineEdit *disc = edit(s("DISCIPLINE"));
        // Message 5037 stands in for the discipline of a plain supplier. Changing to a layer type
        // empties the field only if it holds that text, so a real discipline survives, while
        // changing back to supplier replaces whatever is there.
        const QString placeholder = msg(5037);
        if (index > 0 && disc->text().trimmed().compare(placeholder, Qt::CaseInsensitive) == 0)
            disc->clear();
        else if (index == 0)
            disc->setText(placeholder);
    });
    // Pages are told apart by object name here. On the list bbnAddClick has already moved to the
    // Edit page when this runs, so no contact row is added.
    connect(bbnAdd, &QPushButton::clicked, this, [this] {
        if (pgcMain->currentWidget()->objectName() != s("tsContacts"))
            return;
        const int r = dbgContacts->rowCount();
        dbgContacts->insertRow(r);
        dbgContacts->setCurrentCell(r, 0);
        dirty_ = true;
    });
    connect(bbnDelete, &QPushButton::clicked, this, [this] {
        if (pgcMain->currentWidget()->objectName() == s("tsContacts"))
            ui::runGuarded([this] { kVendContacts.remove(dbgContacts, *con_, edit(s("ID"))->text()); });
    });
    resize(653, 360);
    RefreshList();
    updateCaption();
}

// The order of fields is fixed by their readers: listTexts takes 1 to 4, styleRow reads CONTRACTOR
// at 5 and inactiveColumn names 6. The sort array follows the find items given to setupList.
QString TfrmEditVend::listSelect(int orderBy) const
{
    static const char *const sort[] = {"X.ID", "X.COMPANY", "X.CITY"};
    return QStringLiteral("SELECT X.ID, X.COMPANY, X.CITY, X.PHONE, X.FAX, X.CONTRACTOR, X.InActive, UPPER(%1) SORTFLD "
                          "FROM VEND X WHERE 0=0")
        .arg(QLatin1String(sort[std::clamp(orderBy, 0, 2)]));
}

QStringList TfrmEditVend::findColumns() const { return {s("X.ID"), s("X.COMPANY"), s("X.CITY")}; }

QStringList TfrmEditVend::listTexts(const QVariantList &v) const
{
    return {v.value(1).toString(), v.value(2).toString(), v.value(3).toString(), v.value(4).toString()};
}

int TfrmEditVend::inactiveColumn() const { return 6; }

void TfrmEditVend::styleRow(int row, const QVariantList &values)
{
    // Contractors stand out on a light grey.
    if (!values.value(5).toBool())
        return;
    for (int c = 0; c < dbgList->columnCount(); ++c)
        dbgList->item(row, c)->setBackground(QColor(237, 239, 239));
}

QString TfrmEditVend::caption(bool list) const
{
    if (list)
        return s("Edit Vendors");
    const QString id = edit(s("ID"))->text().trimmed();
    const QString company = edit(s("COMPANY"))->text().trimmed();
    if (id.isEmpty() && company.isEmpty())
        return s("Edit Vendor");
    // The pattern matches a text with at least one character, so empty parts drop out before
    // joining: ID V01 without a company gives Edit Vendor : V01, with no dash left over.
    return s("Edit Vendor : ") + QStringList{id, company}.filter(QRegularExpression(s("."))).join(s(" - "));
}

QVariantMap TfrmEditVend::newDefaults() { return NewVendorDefaults(); }

QString TfrmEditVend::save(const QVariantMap &edited, bool inserting)
{
    QVariantMap row = edited;
    SetVendorType(row, cbType->currentIndex());
    // A layers mode never chosen stays empty although the choice shows the
    // first mode.
    if (inserting && !layersChosen_)
        row.insert(s("LayerWOMode"), QVariant());
    // The masked field of an empty account holds just the dashes, so it is tested without them and
    // stored as null.
    if (row.value(s("EFTACCT")).toString().remove(QLatin1Char('-')).trimmed().isEmpty())
        row.insert(s("EFTACCT"), QVariant());
    // Number fields left empty arrive as empty text and are made null. The names must be spelt as
    // in the bind calls, because the keys of a QVariantMap are case-sensitive.
    for (const char *n : {"DEFAULTDAY", "UNITPERDAY", "PROMPTDISC", "HourlyRate"})
        if (row.value(QLatin1String(n)).toString().trimmed().isEmpty())
            row.insert(QLatin1String(n), QVariant());
    // kVendContacts.save tests the rows again, but by then the vendor would already be stored, so
    // an incomplete contact is refused here first.
    const QString missing = kVendContacts.missing(dbgContacts);
    if (!missing.isEmpty())
        throw EZarnException(6009, {}, {missing});
    const QString id =
        SaveVendor(con_, row, inserting, CheckRights(userName_, 59, *con_), sysFlag(*con_, "WageLayerFromSD"));
    kVendContacts.save(dbgContacts, *con_, id);
    return id;
}

// Going from Contacts to Notes saves, and going from Edit to Contacts saves only for a new vendor,
// whose contacts need a stored ID. Moving from Other to Banking saves nothing. The page handler
// asks this only while there is something to save.
bool TfrmEditVend::saveOnPageChange(QWidget *from, QWidget *to) const
{
    // A new vendor is saved before its contacts are kept; leaving the
    // contacts saves them.
    const auto contacts = [](QWidget *w) { return w && w->objectName() == QLatin1String("tsContacts"); };
    return (contacts(to) && inserting_) || contacts(from);
}

bool TfrmEditVend::deleteRecord(const QString &id) { return DeleteVendor(*con_, id); }

bool TfrmEditVend::toggleInactive(const QString &id) { return ToggleVendorInactive(*con_, id); }

void TfrmEditVend::afterLoad()
{
    // A new vendor has no loaded row, so its type comes from the same defaults that filled the
    // fields.
    cbType->setCurrentIndex(VendorTypeIndex(inserting_ ? NewVendorDefaults() : loaded_));
    // The handler of cbType does not run when the index stays the same, so the group is shown or
    // hidden here too.
    cbType->parentWidget()->findChild<QGroupBox *>(s("gbContractor"))->setVisible(cbType->currentIndex() > 0);
    // The mode of an existing vendor counts as chosen. For a new one the first mode is shown
    // below, but save stores null until the user picks one.
    layersChosen_ = !inserting_;
    if (inserting_)
        choice(s("LayerWOMode"))->setCurrentIndex(0);
    kVendContacts.load(dbgContacts, *con_, inserting_ ? QString() : edit(s("ID"))->text());
}

// ---- walk-in customers -------------------------------------------------------------

TfrmConvCust::TfrmConvCust(db::ConnectionPtr con, QWidget *parent) : QWidget(parent), con_(std::move(con))
{
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(s("frmConvCust"));
    setWindowTitle(s("Convert Walk-In Customers"));
    auto *top = new QVBoxLayout(this);
    auto *findRow = new QHBoxLayout;
    edtFind = new QLineEdit(this);
    edtFind->setObjectName(s("edtFind"));
    bbnFind = new QPushButton(msg(2007), this);
    bbnFind->setObjectName(s("bbnFind"));
    bbnFind->setEnabled(false);
    cbFindBy = new QComboBox(this);
    cbFindBy->setObjectName(s("cbFindBy"));
    cbOrderBy = new QComboBox(this);
    cbOrderBy->setObjectName(s("cbOrderBy"));
    // Both choices get the captions in the order of the cols array in RefreshList, which is
    // indexed by their selection.
    for (QComboBox *c : {cbFindBy, cbOrderBy})
        c->addItems({msg(3049), msg(3032), msg(3048)});
    cbDescending = new QCheckBox(msg(5036), this);
    cbDescending->setObjectName(s("cbDescending"));
    edtFind->setAccessibleName(ui::plainCaption(msg(5033)));
    findRow->addWidget(edtFind, 1);
    findRow->addWidget(bbnFind);
    findRow->addWidget(ui::buddyLabel(msg(5034), cbFindBy, this));
    findRow->addWidget(cbFindBy);
    findRow->addWidget(ui::buddyLabel(msg(5035), cbOrderBy, this));
    findRow->addWidget(cbOrderBy);
    findRow->addWidget(cbDescending);
    top->addLayout(findRow);
    dbgList = new QTableWidget(0, 5, this);
    dbgList->setObjectName(s("dbgList"));
    dbgList->setAccessibleName(windowTitle());
    dbgList->setHorizontalHeaderLabels({msg(3049), msg(3032), msg(3046), msg(3047), msg(3048)});
    dbgList->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbgList->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    dbgList->verticalHeader()->hide();
    dbgList->setWordWrap(false);
    top->addWidget(dbgList, 1);
    auto *buttons = new QHBoxLayout;
    bbnOK = new QPushButton(msg(2000), this);
    bbnOK->setObjectName(s("bbnOK"));
    bbnConvert = new QPushButton(msg(2012), this);
    bbnConvert->setObjectName(s("bbnConvert"));
    buttons->addStretch();
    buttons->addWidget(bbnOK);
    buttons->addWidget(bbnConvert);
    top->addLayout(buttons);
    connect(bbnOK, &QPushButton::clicked, this, &QWidget::close);
    connect(bbnConvert, &QPushButton::clicked, this, [this] { ui::runGuarded([this] { bbnConvertClick(); }); });
    connect(dbgList, &QTableWidget::cellDoubleClicked, this, [this] {
        // The state of the button also decides whether a double click converts, so an empty list
        // does nothing.
        if (bbnConvert->isEnabled())
            ui::runGuarded([this] { bbnConvertClick(); });
    });
    // Unlike in the shared editor, a new order passes no position, so the list starts at its first
    // row again.
    wireFindBox(this, edtFind, bbnFind, cbFindBy, cbOrderBy, cbDescending, [this] { RefreshList(); },
                [this] { RefreshList(); });
    resize(600, 340);
    RefreshList();
}

// Lists the walk-in customers by the same scheme as the shared editor, without an Inactive filter:
// conditions are appended to WHERE 0=0, SORTFLD gives the order, and a failing search falls back
// to the whole list.
void TfrmConvCust::RefreshList()
{
    static const char *const cols[] = {"P.ID", "P.COMPANY", "P.PHONE"};
    const auto build = [&](bool withFind) {
        QString sql = QStringLiteral("SELECT P.ID, P.COMPANY, P.ADDR1, P.CITY, P.PHONE, UPPER(%1) SORTFLD FROM PSCUST P "
                                     "WHERE 0=0")
                          .arg(QLatin1String(cols[std::clamp(cbOrderBy->currentIndex(), 0, 2)]));
        if (withFind && !edtFind->text().trimmed().isEmpty())
            sql += QStringLiteral(" AND UPPER(%1) LIKE :F").arg(QLatin1String(cols[std::clamp(cbFindBy->currentIndex(), 0, 2)]));
        return sql + (cbDescending->isChecked() ? s(" ORDER BY SORTFLD DESC") : s(" ORDER BY SORTFLD"));
    };
    const auto fill = [&](bool withFind) {
        // Emptied at the start of each try, so rows added before a failure do not stay in the
        // list.
        dbgList->setRowCount(0);
        db::Query q(con_, build(withFind));
        if (withFind && !edtFind->text().trimmed().isEmpty())
            q.setParam(s("F"), findPattern(edtFind->text()));
        q.open();
        int r = 0;
        for (q.first(); !q.eof(); q.next(), ++r) {
            dbgList->insertRow(r);
            for (int c = 0; c < 5; ++c) {
                auto *item = cell(q.fields()[size_t(c)]->value().toString().trimmed());
                // The cell shows trimmed text, while the conversion needs the ID exactly as
                // stored.
                if (c == 0)
                    item->setData(Qt::UserRole, q.fields()[0]->value());
                dbgList->setItem(r, c, item);
            }
        }
    };
    try {
        fill(true);
    } catch (const std::exception &) {
        fill(false);
    }
    if (dbgList->rowCount())
        dbgList->setCurrentCell(0, 0);
    growListColumns(*dbgList);
    bbnConvert->setEnabled(dbgList->rowCount() > 0);
}

void TfrmConvCust::bbnConvertClick()
{
    const int r = dbgList->currentRow();
    if (r < 0)
        return;
    if (!ui::confirm(8024, msg(8024)))
        return;
    // If the conversion throws, neither the new listing nor the closing message follows. The
    // message comes last, when the list has already been read again.
    ConvertWalkIn(*con_, dbgList->item(r, 0)->data(Qt::UserRole).toString());
    RefreshList();
    ui::showMessage(ui::MessageKind::Info, 8025, msg(8025));
}

// ---- entry routines ------------------------------------------------------------------

namespace {

QWidget *showChild(QWidget *form)
{
    // Centred in the main window's free client area.
    if (TfrmAdMain *main = TfrmAdMain::Instance())
        main->ShowChildCentred(form);
    else
        form->show();
    return form;
}

} // namespace

namespace {

// A new editor for the program's user on the program's connection.
template <class Form>
QWidget *openEditor()
{
    // Without the system module nothing opens and the result is null. The user name comes from the
    // main window, or from the current module user if there is none. The editor deletes itself
    // when closed, so a caller must neither delete it nor keep the pointer beyond that.
    TdmSys *dm = dmSys();
    if (!dm)
        return nullptr;
    TfrmAdMain *main = TfrmAdMain::Instance();
    return showChild(new Form(*dm, dm->MainCon(), main ? main->UserName : CurrentModuleUser().userName));
}

} // namespace

QWidget *OpenCustomers() { return openEditor<TfrmEditCust>(); }
QWidget *OpenVendors() { return openEditor<TfrmEditVend>(); }

QWidget *OpenConvertWalkInCustomers()
{
    TdmSys *dm = dmSys();
    if (!dm)
        return nullptr;
    return showChild(new TfrmConvCust(dm->MainCon()));
}

// Makes the three windows available to the shell by name. The lambdas drop the returned widget, as
// the registered routines return nothing.
void InstallADMasters()
{
    RegisterShellRoutine(s("OpenCustomers"), std::function<void()>([] { OpenCustomers(); }));
    RegisterShellRoutine(s("OpenVendors"), std::function<void()>([] { OpenVendors(); }));
    RegisterShellRoutine(s("OpenConvertWalkInCustomers"), std::function<void()>([] { OpenConvertWalkInCustomers(); }));
}

} // namespace zarn::ad

#include "zarn/ad/KitForms.h"

#include "FormParts.h"
#include "zarn/ad/ItemDetDM.h"
#include "zarn/ad/NewItemNo.h"
#include "zarn/base/ModuleShell.h"
#include "zarn/base/ShellRoutines.h"
#include "zarn/base/TblSys.h"
#include "zarn/common/Messages.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/Query.h"
#include "zarn/orders/ItemPick.h"
#include "zarn/orders/ItemPictures.h"
#include "zarn/picklists/CustomerVendorPicks.h"
#include "zarn/ui/DataControls.h"
#include "zarn/ui/DataSetModel.h"
#include "zarn/ui/Prompt.h"

#include <functional>

#include <QCloseEvent>
#include <QKeyEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QHash>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QListWidget>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>
#include <QCoreApplication>
#include <QAbstractItemView>
#include <QComboBox>
#include <QFocusEvent>
#include <algorithm>
#include <optional>
#include <QTabWidget>
#include <QVBoxLayout>

namespace zarn::ad {

using forms::button;
using forms::findGroup;
using forms::openList;
using forms::t;
using forms::wireFind;

namespace {

QString L(const char *text)
{
    return QLatin1String(text);
}

QHBoxLayout *buttonRow(std::initializer_list<QPushButton *> buttons)
{
    auto *row = new QHBoxLayout;
    for (QPushButton *b : buttons)
        row->addWidget(b);
    return row;
}

void label(db::Query &q, const char *field, const QString &caption)
{
    q.fieldByName(L(field)).displayLabel = caption;
}

void hideFields(db::Query &q, std::initializer_list<const char *> fields)
{
    for (const char *f : fields)
        q.fieldByName(L(f)).visible = false;
}

// Column widths in digits, so that a line's quantity and marks show beside
// its description.
void widths(db::Query &q, std::initializer_list<std::pair<const char *, int>> fields)
{
    for (const auto &[name, digits] : fields)
        q.fieldByName(QLatin1String(name)).displayWidth = digits;
}

QString typed(const QString &text, int width)
{
    return ItemKeyEntry(text, width);
}

QString shownQty(const QVariant &v)
{
    return v.isNull() || !v.isValid() ? QString() : QString::number(v.toDouble(), 'f', 2);
}

// A look-up choice over a table's code and description; the first entry is
// empty.
void fillChoice(QComboBox *cb, const db::ConnectionPtr &con, const QString &sql)
{
    cb->clear();
    cb->addItem(QString(), QString());
    db::Query q(con);
    q.setSql(sql);
    q.open();
    for (q.first(); !q.eof(); q.next()) {
        const QString code = q.fields().at(0)->value().toString();
        const QString text = q.fields().at(1)->value().toString().trimmed();
        cb->addItem(text.isEmpty() ? code.trimmed() : text, code);
    }
}

void choose(QComboBox *cb, const QString &code)
{
    const int i = cb->findData(code);
    cb->setCurrentIndex(i < 0 ? 0 : i);
}

// A window just opened is the one worked in, in front of the others.
QMdiSubWindow *inFront(QMdiSubWindow *child)
{
    if (child && child->mdiArea())
        child->mdiArea()->setActiveSubWindow(child);
    return child;
}

// The mark ("PickItem" or "PickQty") a lines grid column shows; null for
// any other column.
const char *flagAt(ui::DBGrid &grid, int column)
{
    const db::Field *f = grid.dataSetModel() ? grid.dataSetModel()->fieldAt(column) : nullptr;
    if (!f)
        return nullptr;
    for (const char *flag : {"PickItem", "PickQty"})
        if (f->name().compare(QLatin1String(flag), Qt::CaseInsensitive) == 0)
            return flag;
    return nullptr;
}

// True while the grid has the focus on a row of its data set with the
// current cell in the column of field `name`: the cell Pick fills.
bool workingInColumn(ui::DBGrid &grid, const char *name)
{
    const db::Field *f = grid.dataSetModel() ? grid.dataSetModel()->fieldAt(grid.currentIndex().column()) : nullptr;
    return grid.hasFocus() && grid.currentIndex().isValid() && f &&
           f->name().compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
}

// Moves of the grid's current row or column call `moved` (a window's button
// states); the connections of an earlier binding are dropped first.
void followCell(ui::DBGrid &grid, QObject *owner, QMetaObject::Connection &row, QMetaObject::Connection &column,
                const std::function<void()> &moved)
{
    QObject::disconnect(row);
    QObject::disconnect(column);
    row = QObject::connect(grid.selectionModel(), &QItemSelectionModel::currentRowChanged, owner, moved);
    column = QObject::connect(grid.selectionModel(), &QItemSelectionModel::currentColumnChanged, owner, moved);
}

// A lines window's own Pick: the item picker over `types` starting at the
// current line's `field`; what is chosen goes to `take`. The button does not
// take the focus from the grid, which would turn it off.
void wireLinePick(QPushButton *pick, QObject *owner, db::Query &lines, const char *field, const TItemTypes &types,
                  const std::function<void(const QString &)> &take)
{
    pick->setFocusPolicy(Qt::NoFocus);
    QObject::connect(pick, &QPushButton::clicked, owner, [&lines, field, types, take] {
        ui::runGuarded([&] {
            if (lines.isEmpty())
                return;
            QString picked;
            orders::PickItem(lines.fieldByName(QLatin1String(field)).value().toString(), types, false, true, {}, picked);
            if (!picked.isEmpty())
                take(picked);
        });
    });
}

// The name of the field a grid column shows; empty for none.
QString fieldAtColumn(ui::DBGrid &grid, int column)
{
    const db::Field *f = grid.dataSetModel() ? grid.dataSetModel()->fieldAt(column) : nullptr;
    return f ? f->name() : QString();
}

// Makes the cell of field `name` on row `row` the current one; false when
// the grid has no such column.
bool goToField(ui::DBGrid &grid, int row, const QString &name)
{
    for (int c = 0; c < grid.model()->columnCount(); ++c)
        if (fieldAtColumn(grid, c).compare(name, Qt::CaseInsensitive) == 0) {
            grid.setCurrentIndex(grid.model()->index(row, c));
            return true;
        }
    return false;
}

bool enterKey(QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const int key = static_cast<QKeyEvent *>(event)->key();
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

// Enter on a lines grid: `jumps` names where some columns lead; from the
// others the next column is taken, the type icons passed over. False when
// the current column is `last` or the last one: a new line is next.
bool enterMovesOn(ui::DBGrid &grid, const QHash<QString, QString> &jumps, const QString &last)
{
    const QModelIndex at = grid.currentIndex();
    if (!at.isValid())
        return false;
    const QString here = fieldAtColumn(grid, at.column()).toUpper();
    if (here == last.toUpper())
        return false;
    if (const auto j = jumps.constFind(here); j != jumps.constEnd())
        return goToField(grid, at.row(), *j);
    for (int c = at.column() + 1; c < grid.model()->columnCount(); ++c)
        if (fieldAtColumn(grid, c).compare(QLatin1String("TYPE"), Qt::CaseInsensitive) != 0) {
            grid.setCurrentIndex(grid.model()->index(at.row(), c));
            return true;
        }
    return false;
}

// Focus coming to or leaving a grid, which turns a window's Pick on or off.
bool focusMoves(QEvent *event)
{
    return event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut;
}

// A blank typed on the "I" or "Q" column of a lines grid.
bool spaceOnFlag(QEvent *event, ui::DBGrid &grid)
{
    return event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Space &&
           flagAt(grid, grid.currentIndex().column());
}

// The item types an option list's Pick offers.
TItemTypes pickTypes(TOptionList list)
{
    return list == TOptionList::Kit ? TItemTypes{itLabour, itNonInventory, itStockItem}
                                    : TItemTypes{itProduct, itLabour, itNonInventory, itStockItem, itKit};
}

// The tab change happens without running its page rules.
void quietly(QTabWidget *pages, int page)
{
    pages->blockSignals(true);
    pages->setCurrentIndex(page);
    pages->blockSignals(false);
}

// A page of the window's tabs, named as tests and tab order know it.
QWidget *addPage(QTabWidget *pages, const char *name, const QString &caption)
{
    auto *page = new QWidget;
    page->setObjectName(QLatin1String(name));
    pages->addTab(page, caption);
    return page;
}

// A grid over `q`, its rows printed under `title`.
ui::DBGrid *namedGrid(db::Query *q, const QString &title, QWidget *parent, const char *name)
{
    auto *g = new ui::DBGrid(q, title, parent);
    g->setObjectName(QLatin1String(name));
    return g;
}

// A double click on the list opens the record's page.
void openOnDoubleClick(ui::DBGrid *list, QTabWidget *pages)
{
    QObject::connect(list, &QAbstractItemView::doubleClicked, pages, [pages] { pages->setCurrentIndex(1); });
}

// The find group of a list found by its description only.
QGroupBox *descriptionFind(QWidget *page, QObject *owner, QLineEdit *&edFind, QPushButton *&bbnFind, QCheckBox *&ckbDesc,
                           const QString &caption, const std::function<void()> &refresh)
{
    QComboBox *findBy = nullptr, *orderBy = nullptr;
    QGroupBox *group = findGroup(page, edFind, bbnFind, findBy, orderBy, ckbDesc, {caption}, 0);
    wireFind(owner, edFind, bbnFind, findBy, orderBy, ckbDesc, refresh);
    return group;
}

// A button's click runs `work`, a refusal shown.
void onClick(QPushButton *b, QObject *owner, const std::function<void()> &work)
{
    QObject::connect(b, &QPushButton::clicked, owner, [work] { ui::runGuarded(work); });
}

QPushButton *helpButton(QWidget *owner)
{
    QPushButton *b = button(2003, owner, "bbnHelp");
    b->setEnabled(false); // no help file is installed
    return b;
}

// The button that opens the current line's dialog.
QPushButton *editLineButton(QWidget *owner)
{
    auto *b = new QPushButton(t(2027), owner);
    b->setObjectName(L("bbnEditLine"));
    return b;
}

// A double click on a lines grid: `toggle` turns the mark of the column
// over where it has one; elsewhere `otherwise` runs.
void wireLineClicks(ui::DBGrid *grid, QObject *owner, const std::function<bool(int)> &toggle,
                    const std::function<void()> &otherwise)
{
    QObject::connect(grid, &QAbstractItemView::doubleClicked, owner, [toggle, otherwise](const QModelIndex &at) {
        ui::runGuarded([&] {
            if (!toggle(at.column()))
                otherwise();
        });
    });
}

// Typing into the description marks the record changed.
void markEdits(QLineEdit *edit, QObject *owner, bool &dirty, const std::function<void()> &updateButtons)
{
    QObject::connect(edit, &QLineEdit::textEdited, owner, [&dirty, updateButtons] {
        dirty = true;
        updateButtons();
    });
}

} // namespace

namespace {

TfrmEditItemLine::Rules kitLineRules(db::Connection &con)
{
    TfrmEditItemLine::Rules rules;
    rules.checkItem = [&con](const QString &item) { return CheckKitLineItem(con, item); };
    rules.qty = [](const QString &text) { return KitQtyAsTyped(text); };
    rules.pickTypes = TItemTypes{itLabour, itNonInventory, itStockItem};
    return rules;
}

TfrmEditItemLine::Rules presetLineRules(db::Connection &con)
{
    TfrmEditItemLine::Rules rules;
    rules.checkItem = [&con](const QString &item) { return CheckPresetLineItem(con, item); };
    rules.qty = [](const QString &text) { return PresetQtyAsTyped(text); };
    rules.pickTypes = TItemTypes{itProduct, itLabour, itNonInventory, itStockItem, itKit};
    return rules;
}

// The line dialog over a kit line or a preset line: filled from the current
// row of `from` (or empty for a new line), stored through `store`. True
// after OK, `line` then holding what was stored.
template <class Line>
bool runItemLine(const QString &caption, TfrmEditItemLine::Rules rules, Line &line, db::Query *from,
                 const char *itemField, const QString &newQty, const std::function<void(Line &)> &store)
{
    TfrmEditItemLine *dlgp = nullptr;
    rules.store = [&] {
        Line l = line;
        l.item = dlgp->item;
        l.qty = dlgp->qty;
        l.descript = dlgp->edDescript->text().trimmed();
        l.pickItem = dlgp->ckbPickItem->isChecked();
        l.pickQty = dlgp->ckbPickQty->isChecked();
        store(l);
        line = l;
    };
    TfrmEditItemLine dlg(caption, rules);
    dlgp = &dlg;
    if (from) {
        dlg.item = from->fieldByName(QLatin1String(itemField)).value().toString();
        dlg.edItem->setText(dlg.item.trimmed());
        dlg.edDescript->setText(from->fieldByName(L("Descript")).value().toString().trimmed());
        dlg.edQty->setText(shownQty(from->fieldByName(L("Qty")).value()));
        dlg.ckbPickItem->setChecked(from->fieldByName(L("PickItem")).value().toBool());
        dlg.ckbPickQty->setChecked(from->fieldByName(L("PickQty")).value().toBool());
    } else {
        dlg.edQty->setText(newQty);
    }
    return ui::prompter().runModal(dlg) == QDialog::Accepted;
}

// Typing straight into a lines grid: a printable key or F2 on a cell of one
// of `fields` opens an editor over the cell (a choice list where `choices`
// gives entries for the field). Leaving it (Enter, Tab, a click elsewhere)
// hands the text to `leave`, which checks it and stores the line through the
// rules, or throws; a refusal is shown and the editor stays on the cell with
// what was typed. Escape drops the typing, and `escape` is asked whether the
// row itself goes (the new row being typed does).
class CellTyping : public QObject {
public:
    using Leave = std::function<void(const QString &field, const QString &text)>;
    using Allowed = std::function<bool(const QString &field)>;
    // Code and text of each entry of a choice cell; none: a typed cell.
    using Choices = std::function<QList<std::pair<QString, QString>>(const QString &field)>;
    using Escape = std::function<bool()>;

    CellTyping(ui::DBGrid &grid, QStringList fields, QObject *owner, Leave leave, Allowed allowed = {})
        : QObject(owner), grid_(grid), fields_(std::move(fields)), leave_(std::move(leave)), allowed_(std::move(allowed))
    {
        grid_.installEventFilter(this);
    }

    Choices choices;
    Escape escape;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == &grid_ && event->type() == QEvent::KeyPress && !editor_) {
            auto *key = static_cast<QKeyEvent *>(event);
            const QString text = key->text();
            const bool printable = !text.isEmpty() && text.at(0).isPrint() && !(key->modifiers() & Qt::ControlModifier);
            if ((printable || key->key() == Qt::Key_F2) && listed()) {
                // A cell that may not be typed now takes the key and does nothing.
                if (!allowed_ || allowed_(currentField()))
                    open(printable ? text : grid_.currentIndex().data(Qt::DisplayRole).toString().trimmed());
                return true;
            }
            if (key->key() == Qt::Key_Escape && escape && escape())
                return true;
        }
        if (watched == editor_ && event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_Escape) {
                drop();
                if (escape)
                    escape();
                return true;
            }
            if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Tab) {
                // Taken: Enter then moves on as it does on the grid.
                if (finish() && key != Qt::Key_Tab) {
                    QKeyEvent again(QEvent::KeyPress, key, Qt::NoModifier);
                    QCoreApplication::sendEvent(&grid_, &again);
                }
                return true;
            }
        }
        // A choice list's own popup is no leaving.
        if (watched == editor_ && event->type() == QEvent::FocusOut && !busy_ &&
            static_cast<QFocusEvent *>(event)->reason() != Qt::PopupFocusReason)
            QTimer::singleShot(0, this, [this] {
                if (editor_ && !editor_->hasFocus() && !busy_ && !popupShown())
                    finish();
            });
        return QObject::eventFilter(watched, event);
    }

private:
    QString currentField() const
    {
        return fieldAtColumn(grid_, grid_.currentIndex().column());
    }

    bool listed() const
    {
        if (!grid_.currentIndex().isValid() || !grid_.dataSetModel() || grid_.dataSetModel()->rowCount() == 0)
            return false;
        const QString field = currentField();
        return std::any_of(fields_.begin(), fields_.end(),
                           [&](const QString &f) { return f.compare(field, Qt::CaseInsensitive) == 0; });
    }

    bool popupShown() const
    {
        auto *box = qobject_cast<QComboBox *>(editor_.data());
        return box && box->view() && box->view()->isVisible();
    }

    QString editorText() const
    {
        if (auto *box = qobject_cast<QComboBox *>(editor_.data()))
            return box->currentData().toString();
        return static_cast<QLineEdit *>(editor_.data())->text();
    }

    void open(const QString &start)
    {
        field_ = currentField();
        column_ = grid_.currentIndex().column();
        original_ = grid_.currentIndex().data(Qt::DisplayRole).toString().trimmed();
        const auto entries = choices ? choices(field_) : QList<std::pair<QString, QString>>{};
        if (entries.isEmpty()) {
            auto *edit = new QLineEdit(grid_.viewport());
            edit->setText(start);
            editor_ = edit;
        } else {
            // The key typed chooses the first entry whose code starts with it.
            auto *box = new QComboBox(grid_.viewport());
            for (const auto &[code, text] : entries)
                box->addItem(code.trimmed() + L(" - ") + text.trimmed(), code);
            int at = -1;
            for (int i = 0; i < box->count() && at < 0; ++i)
                if (box->itemData(i).toString().trimmed().startsWith(start.trimmed(), Qt::CaseInsensitive))
                    at = i;
            box->setCurrentIndex(std::max(at, 0));
            editor_ = box;
        }
        editor_->setObjectName(QStringLiteral("edCell"));
        QRect cell = grid_.visualRect(grid_.currentIndex());
        if (!entries.isEmpty())
            cell.setWidth(std::max(cell.width(), 160));
        editor_->setGeometry(cell);
        editor_->installEventFilter(this);
        editor_->show();
        editor_->setFocus();
    }

    // True when the text was stored or left as it was.
    bool finish()
    {
        if (!editor_ || busy_)
            return false;
        const QString text = editorText();
        if (text.trimmed() == original_) {
            drop();
            return true;
        }
        busy_ = true;
        const bool taken = ui::runGuarded([&] { leave_(field_, text); });
        busy_ = false;
        if (!taken) {
            if (editor_) {
                editor_->setFocus();
                if (auto *edit = qobject_cast<QLineEdit *>(editor_.data()))
                    edit->selectAll();
            }
            return false;
        }
        drop();
        return true;
    }

    void drop()
    {
        if (editor_) {
            editor_->removeEventFilter(this);
            editor_->setObjectName(QString()); // gone, though deleted later
            editor_->hide();
            editor_->deleteLater();
            editor_ = nullptr;
        }
        const int row = grid_.currentIndex().isValid() ? grid_.currentIndex().row() : 0;
        if (grid_.model() && row < grid_.model()->rowCount())
            grid_.setCurrentIndex(grid_.model()->index(row, column_));
        grid_.setFocus();
    }

    ui::DBGrid &grid_;
    QStringList fields_;
    Leave leave_;
    Allowed allowed_;
    QPointer<QWidget> editor_;
    QString field_;
    QString original_;
    int column_ = 0;
    bool busy_ = false;
};

// The grid's row that is the new line being typed: its key reads 0.
bool onNewRow(const db::Query &lines, const char *keyField)
{
    return lines.isActive() && !lines.isEmpty() && lines.fieldByName(QLatin1String(keyField)).value().toDouble() == 0;
}

// Puts the grid on the new row (the last) at `firstField` and opens its editor.
void editNewRow(ui::DBGrid &grid, const QString &firstField)
{
    if (!grid.model() || grid.model()->rowCount() == 0)
        return;
    goToField(grid, grid.model()->rowCount() - 1, firstField);
    grid.setFocus();
    QKeyEvent f2(QEvent::KeyPress, Qt::Key_F2, Qt::NoModifier);
    QCoreApplication::sendEvent(&grid, &f2);
}

// The new row being typed goes (nothing of it was stored); false when the
// grid is not on it.
template <class Line>
bool dropNewRow(std::optional<Line> &newLine, const db::Query &lines, const char *keyField,
                const std::function<void()> &refresh)
{
    if (!newLine || !onNewRow(lines, keyField))
        return false;
    newLine.reset();
    refresh();
    return true;
}


// The page flow of a list (page 0) over one record's page: leaving the
// record saves it (`post`; refused, its page stays); entering it while no
// record is held takes the list's current row, held and loaded by `hold`
// (refused, or with the list empty, the list stays).
void showListOrRecord(int page, const std::function<void(int)> &setPage, std::unique_ptr<TRowLock> &lock, bool inserting,
                      const db::Query &list, const std::function<bool()> &post, const std::function<void()> &refreshList,
                      const std::function<void()> &hold)
{
    if (page == 0) {
        if (!post()) {
            setPage(1);
            return;
        }
        lock.reset();
        refreshList();
        return;
    }
    if (inserting || lock)
        return;
    if (list.isEmpty()) {
        setPage(0);
        return;
    }
    if (!ui::runGuarded(hold)) {
        lock.reset();
        setPage(0);
    }
}

// A new line typed into an empty row at the grid's end (`fresh` its
// defaults), its first cell in edit; a row already being typed is taken up.
template <class Line>
void openNewRow(std::optional<Line> &newLine, const Line &fresh, ui::DBGrid &grid, const QString &firstField,
                const std::function<void()> &refreshLines)
{
    if (!newLine) {
        newLine = fresh;
        refreshLines();
    }
    editNewRow(grid, firstField);
}

// Add on the list of presets or templates: the page of a new one, no row
// held, no lines, its description in edit.
template <class Key, class Line>
void startNewRecord(Key &key, std::unique_ptr<TRowLock> &lock, bool &inserting, std::optional<Line> &newLine,
                    QLineEdit *description, const std::function<void(int)> &setPage,
                    const std::function<void()> &refreshLines)
{
    key = 0;
    lock.reset();
    inserting = true;
    newLine.reset();
    description->clear();
    setPage(1);
    refreshLines();
    description->setFocus();
}

// The new row when its lines are left: one with nothing typed goes, one
// with something typed is stored through `store` (a refusal shown).
template <class Line>
bool postNewRow(db::Connection &con, std::optional<Line> &newLine, bool typed,
                const std::function<void(db::Connection &, Line &)> &store)
{
    if (!newLine)
        return true;
    if (!typed) {
        newLine.reset();
        return true;
    }
    return ui::runGuarded([&] {
        Line line = *newLine;
        store(con, line);
        newLine.reset();
    });
}

// After a line was put: the lines read again, the grid on the stored line
// or, while the new row still waits for cells, on the same cell of it.
void showPutLine(ui::DBGrid &grid, db::Query &lines, const std::function<void()> &refresh, const char *keyField,
                 const QVariant &key, bool stillNew)
{
    const int column = grid.currentIndex().column();
    refresh();
    if (stillNew)
        grid.setCurrentIndex(grid.model()->index(grid.model()->rowCount() - 1, column));
    else
        lines.locate(QLatin1String(keyField), {key});
}

// A line read from a lines grid, stored through `store`: a stored line
// under its row lock, the new row (key 0) kept as typed until `whole`; then
// shown.
template <class Line, class Key>
void putGridLine(db::Connection &con, ui::DBGrid &grid, db::Query &lines, Line &line, Key Line::*key,
                 std::optional<Line> &newLine, bool whole, const char *table, const char *keyField,
                 const std::function<void(db::Connection &, Line &)> &store, const std::function<void()> &refresh)
{
    if (line.*key == 0) {
        newLine = line;
        if (whole) {
            store(con, line);
            newLine.reset();
        }
    } else {
        TRowLock held(con, QLatin1String(table), QLatin1String(keyField), line.*key);
        store(con, line);
    }
    showPutLine(grid, lines, refresh, keyField, line.*key, newLine.has_value());
}

// A double click or a blank on "I" or "Q" of the line `at` reads: the mark
// turned over and the line put; false on any other column.
template <class Line>
bool toggleLineFlag(ui::DBGrid &grid, const db::Query &lines, int column, const std::function<Line()> &at,
                    const std::function<void(Line)> &put)
{
    const char *flag = flagAt(grid, column);
    if (!flag || lines.isEmpty())
        return false;
    Line line = at();
    (qstrcmp(flag, "PickItem") == 0 ? line.pickItem : line.pickQty) ^= true;
    put(line);
    return true;
}

// The current line's dialog under its row lock; after OK the lines are read
// again with the grid on it.
template <class Line, class Key>
bool editGridLine(db::Connection &con, Line &line, Key Line::*key, db::Query &lines, const char *table,
                  const char *keyField, const std::function<bool(Line &)> &edit, const std::function<void()> &refresh)
{
    line.*key = lines.fieldByName(QLatin1String(keyField)).value().template value<Key>();
    TRowLock held(con, QLatin1String(table), QLatin1String(keyField), line.*key);
    if (!edit(line))
        return false;
    refresh();
    lines.locate(QLatin1String(keyField), {line.*key});
    return true;
}

// The line dialog over the current kit or preset line (see editGridLine).
template <class Line>
bool editItemGridLine(db::Connection &con, Line &line, qint64 Line::*key, db::Query &lines, const char *table,
                      const char *keyField, const QString &caption, const TfrmEditItemLine::Rules &rules,
                      const char *itemField, const std::function<void(db::Connection &, Line &)> &store,
                      const std::function<void()> &refresh)
{
    return editGridLine<Line, qint64>(
        con, line, key, lines, table, keyField,
        [&](Line &l) {
            return runItemLine<Line>(caption, rules, l, &lines, itemField, {}, [&](Line &s) { store(con, s); });
        },
        refresh);
}

// Delete on the lines: the current line goes under its row lock once the
// question (naming `what`) is answered yes; the row being typed is not
// stored yet, it only goes.
template <class Key, class Line>
void deleteGridLine(db::Connection &con, std::optional<Line> &newLine, db::Query &lines, const char *table,
                    const char *keyField, int what, const std::function<void(db::Connection &, Key)> &remove,
                    const std::function<void()> &refresh)
{
    if (dropNewRow(newLine, lines, keyField, refresh))
        return;
    if (lines.isEmpty() || !ui::confirm(5002, LoadZarnResString(5002, {what})))
        return;
    const Key key = lines.fieldByName(QLatin1String(keyField)).value().template value<Key>();
    // A line another workstation has open is not deleted under it.
    TRowLock held(con, QLatin1String(table), QLatin1String(keyField), key);
    remove(con, key);
    refresh();
}

// Captions, widths and type icons of kit or preset lines, bound to `grid`.
void showItemLines(ui::DBGrid &grid, db::Query &lines, const char *itemField, const QString &descCaption)
{
    label(lines, itemField, t(3008));
    label(lines, "Descript", descCaption);
    label(lines, "UOFMSALES", t(3143));
    label(lines, "Qty", t(3038));
    label(lines, "PickItem", L("I"));
    label(lines, "PickQty", L("Q"));
    lines.fieldByName(L("Qty")).displayFormat = L("0.00");
    widths(lines, {{itemField, 15}, {"Descript", 22}, {"UOFMSALES", 5}, {"Qty", 7}, {"PickItem", 2}, {"PickQty", 2}});
    grid.bind(&lines);
    orders::ShowItemTypePictures(grid, lines, L("TYPE"), 16);
}

// Saving a record of a described list (presets, invoice templates) when
// anything changed: `store` takes its key (0 for a new one) and answers the
// stored key; a new one is held from then on.
template <class Key>
bool postRecord(db::Connection &con, bool &dirty, bool &inserting, Key &key, std::unique_ptr<TRowLock> &lock,
                const char *table, const char *keyField, const std::function<Key(Key)> &store,
                const std::function<void()> &updateButtons)
{
    if (!dirty && !inserting)
        return true;
    return ui::runGuarded([&] {
        const bool wasNew = inserting;
        key = store(inserting ? 0 : key);
        inserting = dirty = false;
        if (wasNew)
            lock = std::make_unique<TRowLock>(con, QLatin1String(table), QLatin1String(keyField), key);
        updateButtons();
    });
}

// The list's current record held and loaded into the record page: its key,
// its description, no new row.
template <class Key, class Line>
void holdListRecord(db::Connection &con, const db::Query &list, const char *table, const char *keyField,
                    const char *descField, std::unique_ptr<TRowLock> &lock, Key &key, std::optional<Line> &newLine,
                    QLineEdit *description, bool &dirty)
{
    const Key held = list.fieldByName(QLatin1String(keyField)).value().template value<Key>();
    lock = std::make_unique<TRowLock>(con, QLatin1String(table), QLatin1String(keyField), held);
    key = held;
    newLine.reset();
    description->setText(list.fieldByName(QLatin1String(descField)).value().toString().trimmed());
    dirty = false;
}

// Closing saves what is pending first; a refusal keeps the window open.
bool closeSaved(QCloseEvent *event, bool saved, std::unique_ptr<TRowLock> &lock)
{
    if (!saved) {
        event->ignore();
        return false;
    }
    lock.reset();
    return true;
}

// Kit and preset lines (`select` their stored ones, `extra` the new row's
// values past the flags) with the line being typed as the last row, key 0,
// its cells bound; `order` sorts the stored ones.
template <class Line>
void openItemLines(db::Query &lines, const QString &select, const std::optional<Line> &newLine, const QString &extra,
                   const QString &order)
{
    QString sql = select;
    if (newLine) {
        sql += L(" UNION ALL SELECT 0, CAST(:N1 AS VARCHAR(15)), (SELECT TYPE FROM ITEM WHERE ITEM = :N2), "
                 "CAST(:N3 AS VARCHAR(35)), (SELECT UOFMSALES FROM ITEM WHERE ITEM = :N4), CAST(:N5 AS DOUBLE PRECISION), "
                 "CAST(:N6 AS BOOLEAN), CAST(:N7 AS BOOLEAN)") +
               extra + L(", 1");
        lines.setParam(L("N1"), newLine->item);
        lines.setParam(L("N2"), newLine->item);
        lines.setParam(L("N3"), newLine->descript);
        lines.setParam(L("N4"), newLine->item);
        lines.setParam(L("N5"), newLine->qty);
        lines.setParam(L("N6"), newLine->pickItem);
        lines.setParam(L("N7"), newLine->pickQty);
    }
    lines.setSql(sql + L(" ORDER BY NEWROW, ") + order);
}

// What is typed into an item, description or quantity cell, checked as the
// line dialog checks it; an item brings its description.
template <class Line>
void typeIntoLine(Line &line, const QString &field, const QString &text, const TfrmEditItemLine::Rules &rules)
{
    if (field.compare(QLatin1String("Item"), Qt::CaseInsensitive) == 0) {
        const QString code = typed(text, 15);
        const QString desc = rules.checkItem(code);
        line.item = code;
        if (!code.isEmpty())
            line.descript = desc.trimmed();
    } else if (field.compare(QLatin1String("Descript"), Qt::CaseInsensitive) == 0) {
        line.descript = text.trimmed().left(35);
    } else if (field.compare(QLatin1String("Qty"), Qt::CaseInsensitive) == 0) {
        line.qty = rules.qty(text);
    }
}

// Typing into the item, description and quantity cells of kit or preset
// lines: the line `at` reads takes the text as the line dialog checks it and
// is put.
template <class Line>
CellTyping *typeItemLines(ui::DBGrid &grid, const char *itemField, QObject *owner, const std::function<Line()> &at,
                          const std::function<TfrmEditItemLine::Rules()> &rules, const std::function<void(Line)> &put)
{
    return new CellTyping(grid, {L(itemField), L("Descript"), L("Qty")}, owner,
                          [at, rules, put](const QString &field, const QString &text) {
                              Line line = at();
                              typeIntoLine(line, field, text, rules());
                              put(line);
                          });
}

// Escape on the new row being typed drops it.
template <class Line>
void escapeDropsNewRow(CellTyping *typing, std::optional<Line> &newLine, const db::Query &lines, const char *keyField,
                       const std::function<void()> &refresh)
{
    typing->escape = [&newLine, &lines, keyField, refresh] { return dropNewRow(newLine, lines, keyField, refresh); };
}

// The record's description, in its own group on the record's page.
QLineEdit *descriptionGroup(QVBoxLayout *page, QWidget *parent, const QString &title, const QString &caption,
                            int maxLength)
{
    auto *group = new QGroupBox(title, parent);
    auto *form = new QFormLayout(group);
    auto *edit = new QLineEdit(group);
    edit->setObjectName(L("edDescription"));
    edit->setMaxLength(maxLength);
    form->addRow(caption, edit);
    page->addWidget(group);
    return edit;
}

TKitLine kitLineAt(db::Query &lines, const QString &kitNo)
{
    TKitLine line;
    line.id = lines.fieldByName(L("ID")).value().toLongLong();
    line.kitNo = kitNo;
    line.item = lines.fieldByName(L("ITEM")).value().toString();
    line.qty = lines.fieldByName(L("Qty")).value();
    line.descript = lines.fieldByName(L("Descript")).value().toString();
    line.pickItem = lines.fieldByName(L("PickItem")).value().toBool();
    line.pickQty = lines.fieldByName(L("PickQty")).value().toBool();
    return line;
}

TPresetLine presetLineAt(db::Query &lines, qint64 presetId)
{
    TPresetLine line;
    line.presetId = presetId;
    line.lineId = lines.fieldByName(L("LineID")).value().toLongLong();
    line.item = lines.fieldByName(L("Item")).value().toString();
    line.qty = lines.fieldByName(L("Qty")).value();
    line.descript = lines.fieldByName(L("Descript")).value().toString();
    line.pickItem = lines.fieldByName(L("PickItem")).value().toBool();
    line.pickQty = lines.fieldByName(L("PickQty")).value().toBool();
    return line;
}

} // namespace

// ================================================================ line dialog

TfrmEditItemLine::TfrmEditItemLine(const QString &caption, Rules rules, QWidget *parent)
    : QDialog(parent), rules_(std::move(rules))
{
    setObjectName(L("TfrmEditItemLine"));
    setWindowTitle(caption);
    auto *v = new QVBoxLayout(this);
    auto *g = new QGroupBox(caption, this);
    auto *f = new QFormLayout(g);
    edItem = new QLineEdit(g);
    edItem->setObjectName(L("edLineItem"));
    edDescript = new QLineEdit(g);
    edDescript->setObjectName(L("edLineDescript"));
    edDescript->setMaxLength(35);
    edQty = new QLineEdit(g);
    edQty->setObjectName(L("edLineQty"));
    ckbPickItem = new QCheckBox(L("I"), g);
    ckbPickItem->setObjectName(L("ckbPickItem"));
    ckbPickQty = new QCheckBox(L("Q"), g);
    ckbPickQty->setObjectName(L("ckbPickQty"));
    f->addRow(t(3008) + L(" :"), edItem);
    f->addRow(t(3037) + L(" :"), edDescript);
    f->addRow(t(3038) + L(" :"), edQty);
    auto *picks = new QHBoxLayout;
    picks->addWidget(ckbPickItem);
    picks->addWidget(ckbPickQty);
    f->addRow(picks);
    v->addWidget(g);
    bbnPick = button(2002, this, "bbnLinePick");
    bbnOK = button(2000, this, "bbnLineOK");
    bbnCancel = button(2001, this, "bbnLineCancel");
    v->addLayout(buttonRow({bbnPick, bbnOK, bbnCancel}));
    bbnPick->setFocusPolicy(Qt::NoFocus);
    connect(edItem, &QLineEdit::editingFinished, this, [this] {
        if (edItem->text().trimmed() != item.trimmed())
            setItem(edItem->text());
    });
    connect(bbnPick, &QPushButton::clicked, this, &TfrmEditItemLine::Pick);
    connect(bbnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(bbnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

bool TfrmEditItemLine::setItem(const QString &text)
{
    const QString code = typed(text, 15);
    QString desc;
    const bool ok = ui::runGuarded([&] { desc = rules_.checkItem(code); });
    if (ok) {
        item = code;
        if (!code.isEmpty())
            edDescript->setText(desc.trimmed());
    }
    edItem->setText(item.trimmed());
    return ok;
}

void TfrmEditItemLine::Pick()
{
    QString picked;
    orders::PickItem(item, rules_.pickTypes, false, true, {}, picked);
    if (!picked.isEmpty())
        setItem(picked);
}

void TfrmEditItemLine::accept()
{
    if (edItem->text().trimmed() != item.trimmed() && !setItem(edItem->text()))
        return;
    const bool stored = ui::runGuarded([this] {
        qty = rules_.qty(edQty->text());
        rules_.store();
    });
    if (stored)
        QDialog::accept();
}

// ================================================================ options

TfrmLineOptions::TfrmLineOptions(db::ConnectionPtr con, TOptionList list, qint64 lineId, QWidget *parent)
    : QDialog(parent), con_(std::move(con)), kind_(list), lineId_(lineId)
{
    const QString caption = OptionListCaption(*con_, list, lineId);
    const bool kit = list == TOptionList::Kit;
    setObjectName(kit ? L("TfrmKitDetails") : L("TfrmPresetDetails"));
    setWindowTitle(caption);
    auto *v = new QVBoxLayout(this);
    gbOptions = new QGroupBox(kit ? L("Kit Options") : L("Preset Options"), this);
    auto *gl = new QVBoxLayout(gbOptions);
    list_ = std::make_unique<db::Query>(con_);
    grid = new ui::DBGrid(list_.get(), gbOptions->title(), gbOptions);
    grid->setObjectName(L("grdOptions"));
    gl->addWidget(grid);
    auto *entry = new QFormLayout;
    edItem = new QLineEdit(gbOptions);
    edItem->setObjectName(L("edOptionItem"));
    entry->addRow(t(3008) + L(" :"), edItem);
    gl->addLayout(entry);
    v->addWidget(gbOptions);
    bbnPick = button(2002, this, "bbnPick");
    bbnOK = button(2000, this, "bbnOK");
    bbnAdd = button(2006, this, "bbnAdd");
    bbnDelete = button(2004, this, "bbnDelete");
    bbnHelp = button(2003, this, "bbnHelp");
    bbnHelp->setEnabled(false); // no help file is installed
    v->addLayout(buttonRow({bbnPick, bbnOK, bbnAdd, bbnDelete, bbnHelp}));
    connect(bbnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(bbnAdd, &QPushButton::clicked, this, [this] { ui::runGuarded([this] { Add(); }); });
    connect(bbnDelete, &QPushButton::clicked, this, [this] { ui::runGuarded([this] { Delete(); }); });
    connect(bbnPick, &QPushButton::clicked, this, [this] { ui::runGuarded([this] { Pick(); }); });
    connect(edItem, &QLineEdit::returnPressed, this, [this] { ui::runGuarded([this] { Add(); }); });
    // A double click on an ordinary option picks another item in its place.
    connect(grid, &QAbstractItemView::doubleClicked, this, [this] {
        ui::runGuarded([this] {
            if (list_->isEmpty() || list_->fieldByName(L("Default")).value().toBool())
                return;
            QString picked;
            orders::PickItem(list_->fieldByName(L("Item")).value().toString(), pickTypes(kind_), false, true, {}, picked);
            if (!picked.isEmpty())
                ChangeOption(picked);
        });
    });
    RefreshList();
    resize(480, 320);
}

TfrmLineOptions::~TfrmLineOptions() = default;

void TfrmLineOptions::RefreshList()
{
    openList(*list_, OptionListQuery(kind_, lineId_));
    label(*list_, "Item", t(3008));
    label(*list_, "Descr", t(3037));
    label(*list_, "Default", L("D"));
    widths(*list_, {{"Item", 15}, {"Descr", 24}, {"Default", 2}});
    grid->bind(list_.get());
    orders::ShowItemTypePictures(*grid, *list_, L("TYPE"), 16);
    disconnect(rowMoved_);
    rowMoved_ = connect(grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { updateButtons(); });
    updateButtons();
}

void TfrmLineOptions::updateButtons()
{
    const bool any = list_->isActive() && !list_->isEmpty();
    // The default option is the line's own item: never deleted here.
    bbnDelete->setEnabled(any && !list_->fieldByName(L("Default")).value().toBool());
}

void TfrmLineOptions::Add()
{
    const QString item = typed(edItem->text(), 15);
    StoreOption(*con_, kind_, lineId_, QString(), item);
    edItem->clear();
    RefreshList();
    list_->locate(L("Item"), {item});
    updateButtons();
}

void TfrmLineOptions::Delete()
{
    if (list_->isEmpty() || list_->fieldByName(L("Default")).value().toBool())
        return;
    const QString what = kind_ == TOptionList::Kit ? L("Kit Option") : L("Option");
    if (ui::showMessage(ui::MessageKind::Warning, 5002, FormatZarnMessage(5002, {what}),
                        ui::Button::Yes | ui::Button::No) != ui::Button::Yes)
        return;
    DeleteOption(*con_, kind_, lineId_, list_->fieldByName(L("Item")).value().toString());
    RefreshList();
}

bool TfrmLineOptions::ChangeOption(const QString &item)
{
    // The default option is the line's own item: it is not put into editing.
    if (list_->isEmpty() || list_->fieldByName(L("Default")).value().toBool())
        return false;
    const QString code = typed(item, 15);
    StoreOption(*con_, kind_, lineId_, list_->fieldByName(L("Item")).value().toString(), code);
    RefreshList();
    list_->locate(L("Item"), {code});
    updateButtons();
    return true;
}

void TfrmLineOptions::Pick()
{
    QString picked;
    orders::PickItem(typed(edItem->text(), 15), pickTypes(kind_), false, true, {}, picked);
    if (picked.isEmpty())
        return;
    edItem->setText(picked.trimmed());
    Add();
}

namespace {
void showOptions(TOptionList list, qint64 lineId)
{
    TdmSys *dm = dmSys();
    if (!dm)
        return;
    ui::runGuarded([&] {
        TfrmLineOptions dlg(dm->MainCon(), list, lineId);
        ui::prompter().runModal(dlg);
    });
}
} // namespace

void ShowKitOptions(qint64 kitLineId)
{
    showOptions(TOptionList::Kit, kitLineId);
}

void ShowPresetOptions(qint64 lineId)
{
    showOptions(TOptionList::Preset, lineId);
}

// ================================================================ kits

TfrmEditKits::TfrmEditKits(TdmSys &sys, QWidget *parent) : QWidget(parent), sys_(sys)
{
    setObjectName(L("TfrmEditKits"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(L("Edit Kits"));
    auto *v = new QVBoxLayout(this);
    pages = new QTabWidget(this);
    tsList = addPage(pages, "tsList", L("&List"));
    tsEdit = addPage(pages, "tsEdit", L("&Edit"));
    tsDetails = addPage(pages, "tsDetails", L("&Details"));
    v->addWidget(pages);

    auto *lv = new QVBoxLayout(tsList);
    list_ = std::make_unique<db::Query>(sys.MainCon());
    grid = namedGrid(list_.get(), t(512), tsList, "grdList");
    lv->addWidget(grid);
    lv->addWidget(findGroup(tsList, edFind, bbnFind, cbFindBy, cbOrderBy, ckbDesc, {t(3008), t(3085)}, 1));
    wireFind(this, edFind, bbnFind, cbFindBy, cbOrderBy, ckbDesc, [this] { RefreshList(); });
    openOnDoubleClick(grid, pages);

    auto *ef = new QFormLayout(tsEdit);
    const auto edit = [this](const char *name, int width) {
        auto *e = new QLineEdit(tsEdit);
        e->setObjectName(QLatin1String(name));
        e->setMaxLength(width);
        connect(e, &QLineEdit::textEdited, this, [this] {
            if (!loading_)
                dirty_ = true;
            updateButtons();
        });
        return e;
    };
    edItem = edit("edItem", 15);
    edDesc = edit("edDesc", 35);
    edVendor = edit("edVendor", 6);
    edUPC = edit("edUPC", 13);
    edUOFMSales = edit("edUOFMSales", 6);
    edFamily = edit("edFamily", 35);
    edColour = edit("edColour", 35);
    // Family, colour and UPC are typed in upper case; family and UPC take
    // only the characters their codes are made of.
    const auto upperCase = [this](QLineEdit *e) {
        connect(e, &QLineEdit::textEdited, this, [e](const QString &text) {
            if (text != text.toUpper()) {
                const int at = e->cursorPosition();
                e->setText(text.toUpper());
                e->setCursorPosition(at);
            }
        });
    };
    upperCase(edFamily);
    upperCase(edColour);
    upperCase(edUPC);
    edFamily->setValidator(new QRegularExpressionValidator(QRegularExpression(L("[ ().0-9A-Za-z]*")), edFamily));
    edUPC->setValidator(new QRegularExpressionValidator(QRegularExpression(L("[.0-9A-Za-z]*")), edUPC));
    lbVendorName = new QLabel(tsEdit);
    lbVendorName->setObjectName(L("lbVendorName"));
    ckbDiscontd = new QCheckBox(tsEdit);
    ckbDiscontd->setObjectName(L("ckbDiscontd"));
    ef->addRow(L("Kit Number :"), edItem);
    ef->addRow(L("Description :"), edDesc);
    auto *vendorRow = new QHBoxLayout;
    vendorRow->addWidget(edVendor);
    vendorRow->addWidget(lbVendorName, 1);
    ef->addRow(L("Vendor :"), vendorRow);
    ef->addRow(L("UPC :"), edUPC);
    ef->addRow(L("Unit Of Sales :"), edUOFMSales);
    ef->addRow(L("Discontinued :"), ckbDiscontd);
    auto *grouping = new QGroupBox(L("Grouping"), tsEdit);
    auto *gf = new QFormLayout(grouping);
    const auto choice = [this, grouping](const char *name) {
        auto *cb = new QComboBox(grouping);
        cb->setObjectName(QLatin1String(name));
        connect(cb, &QComboBox::activated, this, [this] {
            if (!loading_)
                dirty_ = true;
            updateButtons();
        });
        return cb;
    };
    cbCategory = choice("cbCategory");
    cbClass = choice("cbClass");
    cbSubClass = choice("cbSubClass");
    fillChoice(cbCategory, sys.MainCon(), L("SELECT CatID, Descript FROM ItemCat ORDER BY Descript"));
    fillChoice(cbClass, sys.MainCon(), L("SELECT CLASS, CLASSDESC FROM ITEMCLASS ORDER BY CLASSDESC"));
    fillChoice(cbSubClass, sys.MainCon(), L("SELECT SUBCLASS, CLASSDESC FROM SUBCLASS ORDER BY CLASSDESC"));
    gf->addRow(L("Category :"), cbCategory);
    gf->addRow(L("Class :"), cbClass);
    gf->addRow(L("Subclass :"), cbSubClass);
    gf->addRow(L("Family :"), edFamily);
    gf->addRow(L("Colour :"), edColour);
    ef->addRow(grouping);

    auto *dv = new QVBoxLayout(tsDetails);
    auto *gbLines = new QGroupBox(L("Item in Kit"), tsDetails);
    auto *gl = new QVBoxLayout(gbLines);
    lines_ = std::make_unique<db::Query>(sys.MainCon());
    gridLines = namedGrid(lines_.get(), gbLines->title(), gbLines, "grdLines");
    gl->addWidget(gridLines);
    dv->addWidget(gbLines);
    // A double click on "I" or "Q" turns the mark over; elsewhere it opens the line.
    wireLineClicks(gridLines, this, [this](int column) { return ToggleLineFlag(column); }, [this] { EditLine(); });
    gridLines->installEventFilter(this);
    auto *typing = typeItemLines<TKitLine>(
        *gridLines, "ITEM", this, [this] { return kitLineAt(*lines_, kit_); },
        [this] { return kitLineRules(*sys_.MainCon()); }, [this](TKitLine l) { putLine(l); });
    escapeDropsNewRow(typing, newLine_, *lines_, "ID", [this] { RefreshLines(); });

    bbnPick = button(2002, this, "bbnPick");
    bbnOK = button(2000, this, "bbnOK");
    bbnAdd = button(2006, this, "bbnAdd");
    bbnHelp = helpButton(this);
    bbnDelete = button(2004, this, "bbnDelete");
    bbnRenumber = button(2150, this, "bbnRenumber");
    bbnOptions = new QPushButton(L("Add Options"), this);
    bbnOptions->setObjectName(L("bbnOptions"));
    auto *editLine = editLineButton(this);
    v->addLayout(buttonRow({bbnPick, bbnOK, bbnAdd, editLine, bbnDelete, bbnRenumber, bbnOptions, bbnHelp}));
    bbnPick->setFocusPolicy(Qt::NoFocus);
    connect(bbnOK, &QPushButton::clicked, this, &QWidget::close);
    onClick(bbnAdd, this, [this] { Add(); });
    onClick(editLine, this, [this] { EditLine(); });
    onClick(bbnDelete, this, [this] { Delete(); });
    connect(bbnRenumber, &QPushButton::clicked, this, [this] { Renumber(); });
    onClick(bbnOptions, this, [this] { AddOptions(); });
    connect(bbnPick, &QPushButton::clicked, this, [this] {
        ui::runGuarded([this] {
            QString picked = typed(edVendor->text(), 6);
            if (picklists::CallVendorPick(sys_.MainCon(), picked, picklists::TVendorWhat::vwAll)) {
                edVendor->setText(picked.trimmed());
                dirty_ = true;
                edVendor->setFocus();
            }
        });
    });
    connect(ckbDiscontd, &QCheckBox::clicked, this, [this] { DiscontinuedClicked(); });
    connect(edVendor, &QLineEdit::editingFinished, this, [this] {
        ui::runGuarded([this] {
            const QString v = typed(edVendor->text(), 6);
            lbVendorName->clear();
            try {
                CheckKitVendor(*sys_.MainCon(), v);
            } catch (...) {
                edVendor->clear();
                throw;
            }
            lbVendorName->setText(
                sys_.MainCon()->scalar(L("SELECT COMPANY FROM VEND WHERE ID = :V"), {{L("V"), v}}).toString());
        });
    });
    connect(edItem, &QLineEdit::editingFinished, this, [this] {
        if (!inserting_)
            return;
        const QString n = typed(edItem->text(), 15);
        if (!ui::runGuarded([&] { CheckNewKitNumber(*sys_.MainCon(), n); }))
            edItem->clear();
        else
            edItem->setText(n.trimmed());
    });
    edVendor->installEventFilter(this);
    connect(pages, &QTabWidget::currentChanged, this, [this](int page) { showPage(page); });
    RefreshList();
    edFind->setFocus();
    resize(640, 440);
}

TfrmEditKits::~TfrmEditKits() = default;

bool TfrmEditKits::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == edVendor && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut))
        bbnPick->setEnabled(event->type() == QEvent::FocusIn);
    // A double click on the vendor box opens the vendor pick, as Pick does.
    if (watched == edVendor && event->type() == QEvent::MouseButtonDblClick && edVendor->isEnabled()) {
        emit bbnPick->clicked();
        return true;
    }
    if (watched == gridLines && spaceOnFlag(event, *gridLines)) {
        ui::runGuarded([this] { ToggleLineFlag(gridLines->currentIndex().column()); });
        return true;
    }
    // Enter goes item, quantity, "I", "Q"; from "Q" or any other column a
    // new line is next.
    if (watched == gridLines && enterKey(event)) {
        const QString here = fieldAtColumn(*gridLines, gridLines->currentIndex().column()).toUpper();
        const QHash<QString, QString> jumps{{L("ITEM"), L("Qty")}, {L("QTY"), L("PickItem")}, {L("PICKITEM"), L("PickQty")}};
        if (!jumps.contains(here) || !enterMovesOn(*gridLines, jumps, L("PickQty")))
            ui::runGuarded([this] { Add(); });
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

bool TfrmEditKits::ToggleLineFlag(int column)
{
    return toggleLineFlag<TKitLine>(
        *gridLines, *lines_, column, [this] { return kitLineAt(*lines_, kit_); }, [this](TKitLine l) { putLine(l); });
}

void TfrmEditKits::putLine(TKitLine line)
{
    // The new row waits until the cells the rules require are filled.
    const bool whole = (!line.item.trimmed().isEmpty() || line.pickItem) && (!line.qty.isNull() || line.pickQty) &&
                       !line.descript.trimmed().isEmpty();
    putGridLine<TKitLine>(
        *sys_.MainCon(), *gridLines, *lines_, line, &TKitLine::id, newLine_, whole, "KITS", "ID",
        [](db::Connection &c, TKitLine &l) { StoreKitLine(c, l); }, [this] { RefreshLines(); });
    updateButtons();
}

bool TfrmEditKits::postNewLine()
{
    const bool typed = newLine_ && (!newLine_->item.trimmed().isEmpty() || !newLine_->descript.trimmed().isEmpty() ||
                                    newLine_->pickItem || newLine_->pickQty || newLine_->qty.isNull() ||
                                    newLine_->qty.toDouble() != 1.0);
    return postNewRow<TKitLine>(*sys_.MainCon(), newLine_, typed,
                                [](db::Connection &c, TKitLine &l) { StoreKitLine(c, l); });
}

void TfrmEditKits::RefreshList()
{
    openList(*list_, KitListQuery(cbFindBy->currentIndex() == 0, edFind->text(), cbOrderBy->currentIndex() == 0,
                                  ckbDesc->isChecked()));
    hideFields(*list_, {"SORTFLD"});
    label(*list_, "ITEM", t(3008));
    label(*list_, "DESC", t(3037));
    grid->bind(list_.get());
    if (!kit_.isEmpty())
        list_->locate(L("ITEM"), {kit_});
    updateButtons();
}

void TfrmEditKits::RefreshLines()
{
    lines_->close();
    lines_->clearParams();
    openItemLines(*lines_,
                  L("SELECT K.ID, K.ITEM, I.TYPE, K.Descript, I.UOFMSALES, K.Qty, K.PickItem, K.PickQty, 0 AS NEWROW "
                    "FROM KITS K LEFT JOIN ITEM I ON I.ITEM = K.ITEM WHERE K.KITNO = :K"),
                  newLine_, QString(), L("ID"));
    lines_->setParam(L("K"), kit_);
    lines_->open();
    hideFields(*lines_, {"ID", "NEWROW"});
    showItemLines(*gridLines, *lines_, "ITEM", t(3037));
    disconnect(rowMoved_);
    rowMoved_ =
        connect(gridLines->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { updateButtons(); });
    updateButtons();
}

void TfrmEditKits::loadKit(const QString &item)
{
    loading_ = true;
    const TKit k = item.isEmpty() ? TKit{} : ReadKit(*sys_.MainCon(), item);
    kit_ = k.item;
    newLine_.reset();
    edItem->setText(k.item.trimmed());
    edDesc->setText(k.desc.trimmed());
    edVendor->setText(k.vendor.trimmed());
    lbVendorName->setText(k.vendor.isEmpty() ? QString()
                                             : sys_.MainCon()
                                                   ->scalar(L("SELECT COMPANY FROM VEND WHERE ID = :V"), {{L("V"), k.vendor}})
                                                   .toString());
    edUPC->setText(k.upc.trimmed());
    edUOFMSales->setText(k.uofmSales.trimmed());
    ckbDiscontd->setChecked(k.discontinued);
    choose(cbCategory, k.category);
    choose(cbClass, k.cls);
    choose(cbSubClass, k.subClass);
    edFamily->setText(k.family.trimmed());
    edColour->setText(k.colour.trimmed());
    dirty_ = false;
    passDiscontinued_ = false;
    loading_ = false;
    updateButtons();
}

TKit TfrmEditKits::fields() const
{
    TKit k;
    k.item = inserting_ ? typed(edItem->text(), 15) : kit_;
    k.desc = edDesc->text().trimmed();
    k.vendor = typed(edVendor->text(), 6);
    k.upc = edUPC->text().trimmed().toUpper();
    k.uofmSales = edUOFMSales->text().trimmed();
    k.discontinued = ckbDiscontd->isChecked();
    k.category = cbCategory->currentData().toString();
    k.cls = cbClass->currentData().toString();
    k.subClass = cbSubClass->currentData().toString();
    k.family = edFamily->text().trimmed().toUpper();
    k.colour = edColour->text().trimmed().toUpper();
    return k;
}

bool TfrmEditKits::PostKit()
{
    if (!editingKit())
        return true;
    return ui::runGuarded([this] {
        TKit k = fields();
        StoreKit(sys_, k, inserting_, passDiscontinued_);
        const bool wasNew = inserting_;
        inserting_ = dirty_ = passDiscontinued_ = false;
        kit_ = k.item;
        edItem->setText(kit_.trimmed());
        if (wasNew)
            kitLock_ = std::make_unique<TRowLock>(*sys_.MainCon(), L("ITEM"), L("ITEM"), kit_);
        updateButtons();
    });
}

void TfrmEditKits::setPage(int page)
{
    quietly(pages, page);
    updateButtons();
}

void TfrmEditKits::showPage(int page)
{
    if (page != 2 && !postNewLine()) {
        setPage(2);
        return;
    }
    if (page == 0) {
        if (!PostKit()) {
            setPage(1);
            return;
        }
        kitLock_.reset();
        RefreshList();
        edFind->setFocus();
        return;
    }
    if (!kitLock_ && !inserting_) {
        // Leaving the list opens the kit of its current row, held.
        if (list_->isEmpty()) {
            setPage(0);
            return;
        }
        const QString item = list_->fieldByName(L("ITEM")).value().toString();
        if (!ui::runGuarded([&] {
                kitLock_ = std::make_unique<TRowLock>(*sys_.MainCon(), L("ITEM"), L("ITEM"), item);
                loadKit(item);
            })) {
            kitLock_.reset();
            setPage(0);
            return;
        }
    }
    if (page == 2) {
        if (!PostKit()) {
            setPage(1);
            return;
        }
        RefreshLines();
    } else {
        cbClass->setFocus();
    }
    updateButtons();
}

void TfrmEditKits::updateButtons()
{
    const int page = pages->currentIndex();
    const bool linesAny = lines_->isActive() && !lines_->isEmpty();
    bbnAdd->setEnabled(page != 1);
    bbnDelete->setEnabled(page == 1 || (page == 2 && linesAny));
    bbnDelete->setText(page == 1 && editingKit() ? t(2005) : t(2004));
    bbnRenumber->setEnabled(page == 1 && !inserting_);
    bbnOptions->setEnabled(page == 2 && linesAny && lines_->fieldByName(L("PickItem")).value().toBool() &&
                           !onNewRow(*lines_, "ID"));
    if (auto *edit = findChild<QPushButton *>(L("bbnEditLine")))
        edit->setEnabled(page == 2 && linesAny);
    edItem->setEnabled(inserting_);
    bbnPick->setEnabled(edVendor->hasFocus());
}

void TfrmEditKits::Add()
{
    if (pages->currentIndex() == 0) {
        kitLock_.reset();
        loadKit(QString());
        inserting_ = true;
        setPage(1);
        edItem->setEnabled(true);
        edItem->setFocus();
        updateButtons();
        return;
    }
    if (pages->currentIndex() != 2 || kit_.isEmpty())
        return;
    // A new kit line starts with quantity 1.
    TKitLine fresh;
    fresh.kitNo = kit_;
    fresh.qty = 1.0;
    openNewRow(newLine_, fresh, *gridLines, L("ITEM"), [this] { RefreshLines(); });
    updateButtons();
}

void TfrmEditKits::EditLine()
{
    if (pages->currentIndex() != 2 || lines_->isEmpty() || onNewRow(*lines_, "ID"))
        return;
    TKitLine line;
    line.kitNo = kit_;
    if (editItemGridLine<TKitLine>(
            *sys_.MainCon(), line, &TKitLine::id, *lines_, "KITS", "ID", t(387), kitLineRules(*sys_.MainCon()), "ITEM",
            [](db::Connection &c, TKitLine &l) { StoreKitLine(c, l); }, [this] { RefreshLines(); }))
        updateButtons();
}

void TfrmEditKits::Delete()
{
    db::Connection &con = *sys_.MainCon();
    const int page = pages->currentIndex();
    if (page == 1 && editingKit()) {
        // Cancel: the kit as stored, or no kit at all for a new one.
        const bool wasNew = inserting_;
        inserting_ = false;
        loadKit(wasNew ? QString() : kit_);
        if (wasNew) {
            kitLock_.reset();
            setPage(0);
            RefreshList();
        }
        updateButtons();
        return;
    }
    if (page == 1) {
        if (!ui::confirm(5002, LoadZarnResString(5002, {387})))
            return;
        DeleteKit(con, kit_);
        kitLock_.reset();
        kit_.clear();
        setPage(0);
        RefreshList();
        return;
    }
    if (page == 2)
        deleteGridLine<qint64>(
            con, newLine_, *lines_, "KITS", "ID", 139, [](db::Connection &c, qint64 id) { DeleteKitLine(c, id); },
            [this] { RefreshLines(); });
}

void TfrmEditKits::DiscontinuedClicked()
{
    if (loading_)
        return;
    dirty_ = true;
    // The components follow only when the kit is saved, in its unit of work;
    // a cancel leaves them as they are.
    const int question = ckbDiscontd->isChecked() ? 8136 : 8137;
    passDiscontinued_ = ui::confirm(question, LoadZarnResString(question));
    updateButtons();
}

void TfrmEditKits::Renumber()
{
    if (!ui::confirm(8458, LoadZarnResString(8458)))
        return;
    if (!PostKit())
        return;
    for (;;) {
        QString answer;
        if (!AskNewItemNo(itKit, answer, kit_))
            return;
        const QString to = typed(answer, 15);
        try {
            RenumberKit(*sys_.MainCon(), kit_, to);
        } catch (const EZarnException &e) {
            if (e.number() == 6532 || e.number() == 6004) {
                ui::showError(e);
                continue;
            }
            ui::showError(EZarnException(6533, {}, {e.message()}));
            return;
        } catch (const std::exception &e) {
            ui::showError(EZarnException(6533, {}, {QString::fromUtf8(e.what())}));
            return;
        }
        kit_ = to;
        loadKit(kit_);
        RefreshLines();
        return;
    }
}

void TfrmEditKits::AddOptions()
{
    if (lines_->isEmpty() || !lines_->fieldByName(L("PickItem")).value().toBool() || onNewRow(*lines_, "ID"))
        return;
    ShowKitOptions(lines_->fieldByName(L("ID")).value().toLongLong());
}

void TfrmEditKits::closeEvent(QCloseEvent *event)
{
    if (closeSaved(event, PostKit() && postNewLine(), kitLock_))
        QWidget::closeEvent(event);
}

void OpenKits()
{
    TModuleMainWindow *main = TModuleMainWindow::Current();
    TdmSys *dm = dmSys();
    if (!main || !dm)
        return;
    main->trackWindow(L("EditKits"), inFront(main->ShowChildCentred(new TfrmEditKits(*dm))));
}

// ================================================================ item presets

TfrmItemPresets::TfrmItemPresets(TdmSys &sys, QWidget *parent) : QWidget(parent), sys_(sys)
{
    setObjectName(L("TfrmItemPresets"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(L("Item Presets"));
    auto *v = new QVBoxLayout(this);
    pages = new QTabWidget(this);
    tsList = addPage(pages, "tsList", L("List"));
    tsDetails = addPage(pages, "tsDetails", L("Details"));
    v->addWidget(pages);

    auto *lv = new QVBoxLayout(tsList);
    auto *gbAvailable = new QGroupBox(L("Available Presets"), tsList);
    auto *al = new QVBoxLayout(gbAvailable);
    list_ = std::make_unique<db::Query>(sys.MainCon());
    grid = namedGrid(list_.get(), gbAvailable->title(), gbAvailable, "grdList");
    al->addWidget(grid);
    lv->addWidget(gbAvailable);
    lv->addWidget(descriptionFind(tsList, this, edFind, bbnFind, ckbDesc, t(3007), [this] { RefreshList(); }));
    openOnDoubleClick(grid, pages);

    auto *dv = new QVBoxLayout(tsDetails);
    edDescription = descriptionGroup(dv, tsDetails, L("Details"), L("Description :"), 35);
    auto *gbLines = new QGroupBox(L("Detail Lines"), tsDetails);
    auto *ll = new QHBoxLayout(gbLines);
    lines_ = std::make_unique<db::Query>(sys.MainCon());
    gridLines = namedGrid(lines_.get(), gbLines->title(), gbLines, "grdLines");
    ll->addWidget(gridLines);
    auto *arrows = new QVBoxLayout;
    const auto arrow = [this](const char *name, const char *text) {
        auto *b = new QPushButton(QLatin1String(text), this);
        b->setObjectName(QLatin1String(name));
        b->setMaximumWidth(36);
        return b;
    };
    bbnFirst = arrow("bbnFirst", "|<");
    bbnUp = arrow("bbnUp", "<");
    bbnDown = arrow("bbnDown", ">");
    bbnLast = arrow("bbnLast", ">|");
    for (QPushButton *b : {bbnFirst, bbnUp, bbnDown, bbnLast})
        arrows->addWidget(b);
    arrows->addStretch();
    ll->addLayout(arrows);
    dv->addWidget(gbLines);
    wireLineClicks(gridLines, this, [this](int column) { return ToggleLineFlag(column); }, [this] { EditLine(); });
    gridLines->installEventFilter(this);
    auto *typing = typeItemLines<TPresetLine>(
        *gridLines, "Item", this, [this] { return presetLineAt(*lines_, preset_); },
        [this] { return presetLineRules(*sys_.MainCon()); }, [this](TPresetLine l) { putLine(l); });
    escapeDropsNewRow(typing, newLine_, *lines_, "LineID", [this] { RefreshLines(); });

    bbnPick = button(2002, this, "bbnPick");
    bbnOK = button(2000, this, "bbnOK");
    bbnAdd = button(2006, this, "bbnAdd");
    bbnDelete = button(2004, this, "bbnDelete");
    bbnOption = new QPushButton(L("Add Option"), this);
    bbnOption->setObjectName(L("bbnOption"));
    bbnHelp = helpButton(this);
    bbnCancel = button(2005, this, "bbnCancel");
    auto *editLine = editLineButton(this);
    v->addLayout(buttonRow({bbnPick, bbnOK, bbnAdd, editLine, bbnDelete, bbnOption, bbnHelp, bbnCancel}));
    // Pick fills the item cell the grid is on.
    wireLinePick(bbnPick, this, *lines_, "Item", presetLineRules(*sys_.MainCon()).pickTypes,
                 [this](const QString &picked) { PickLineItem(picked); });
    connect(bbnOK, &QPushButton::clicked, this, &QWidget::close);
    onClick(bbnAdd, this, [this] { Add(); });
    onClick(editLine, this, [this] { EditLine(); });
    onClick(bbnDelete, this, [this] { Delete(); });
    onClick(bbnCancel, this, [this] { Cancel(); });
    onClick(bbnOption, this, [this] { AddOption(); });
    onClick(bbnFirst, this, [this] { Move(TLineMove::First); });
    onClick(bbnUp, this, [this] { Move(TLineMove::Up); });
    onClick(bbnDown, this, [this] { Move(TLineMove::Down); });
    onClick(bbnLast, this, [this] { Move(TLineMove::Last); });
    markEdits(edDescription, this, dirty_, [this] { updateButtons(); });
    connect(pages, &QTabWidget::currentChanged, this, [this](int page) { showPage(page); });
    RefreshList();
    resize(600, 440);
}

TfrmItemPresets::~TfrmItemPresets() = default;

bool TfrmItemPresets::postNewLine()
{
    const bool typed = newLine_ && (!newLine_->item.trimmed().isEmpty() || !newLine_->descript.trimmed().isEmpty() ||
                                    newLine_->pickItem || newLine_->pickQty || !newLine_->qty.isNull());
    return postNewRow<TPresetLine>(*sys_.MainCon(), newLine_, typed,
                                   [](db::Connection &c, TPresetLine &l) { StoreItemPresetLine(c, l); });
}

void TfrmItemPresets::RefreshList()
{
    openList(*list_, ItemPresetListQuery(edFind->text(), ckbDesc->isChecked()));
    hideFields(*list_, {"PresetID", "SORTFLD"});
    label(*list_, "Descript", t(3007));
    grid->bind(list_.get());
    if (preset_)
        list_->locate(L("PresetID"), {preset_});
    updateButtons();
}

void TfrmItemPresets::RefreshLines()
{
    lines_->close();
    lines_->clearParams();
    openItemLines(*lines_,
                  L("SELECT P.LineID, P.Item, I.TYPE, P.Descript, I.UOFMSALES, P.Qty, P.PickItem, P.PickQty, P.ListOrder, "
                    "0 AS NEWROW FROM PresetDetails P LEFT JOIN ITEM I ON I.ITEM = P.Item WHERE P.PresetID = :P"),
                  newLine_, L(", 0"), L("ListOrder"));
    lines_->setParam(L("P"), preset_);
    lines_->open();
    hideFields(*lines_, {"LineID", "ListOrder", "NEWROW"});
    showItemLines(*gridLines, *lines_, "Item", t(3007));
    followCell(*gridLines, this, rowMoved_, columnMoved_, [this] { updateButtons(); });
    updateButtons();
}

void TfrmItemPresets::updateButtons()
{
    const bool details = pages->currentIndex() == 1;
    const bool listAny = list_->isActive() && !list_->isEmpty();
    const bool linesAny = details && lines_->isActive() && !lines_->isEmpty();
    // The row being typed has no order and no options yet.
    const bool stored = linesAny && !onNewRow(*lines_, "LineID");
    bbnAdd->setEnabled(!details || !edDescription->text().trimmed().isEmpty());
    bbnDelete->setEnabled(details ? linesAny : listAny);
    bbnCancel->setEnabled(dirty_ || inserting_);
    bbnOption->setEnabled(stored && lines_->fieldByName(L("PickItem")).value().toBool());
    bbnPick->setEnabled(linesAny && workingInColumn(*gridLines, "Item"));
    if (auto *edit = findChild<QPushButton *>(L("bbnEditLine")))
        edit->setEnabled(stored);
    const int order = stored ? lines_->fieldByName(L("ListOrder")).value().toInt() : 0;
    const int top = stored ? MaxListOrder(*sys_.MainCon(), preset_) : 0;
    bbnFirst->setEnabled(stored && order != 1);
    bbnUp->setEnabled(stored && order != 1);
    bbnDown->setEnabled(stored && order != top);
    bbnLast->setEnabled(stored && order != top);
}

bool TfrmItemPresets::PostPreset()
{
    return postRecord<qint64>(
        *sys_.MainCon(), dirty_, inserting_, preset_, presetLock_, "Presets", "PresetID",
        [this](qint64 id) { return StoreItemPreset(*sys_.MainCon(), id, edDescription->text().trimmed()); },
        [this] { updateButtons(); });
}

void TfrmItemPresets::setPage(int page)
{
    quietly(pages, page);
    updateButtons();
}

void TfrmItemPresets::showPage(int page)
{
    showListOrRecord(
        page, [this](int p) { setPage(p); }, presetLock_, inserting_, *list_,
        [this] { return PostPreset() && postNewLine(); }, [this] { RefreshList(); },
        [this] {
            holdListRecord(*sys_.MainCon(), *list_, "Presets", "PresetID", "Descript", presetLock_, preset_, newLine_,
                           edDescription, dirty_);
            RefreshLines();
        });
}

void TfrmItemPresets::Add()
{
    if (pages->currentIndex() == 0) {
        startNewRecord(preset_, presetLock_, inserting_, newLine_, edDescription, [this](int p) { setPage(p); },
                       [this] { RefreshLines(); });
        updateButtons();
        return;
    }
    if (!PostPreset())
        return;
    TPresetLine fresh;
    fresh.presetId = preset_;
    openNewRow(newLine_, fresh, *gridLines, L("Item"), [this] { RefreshLines(); });
    updateButtons();
}

void TfrmItemPresets::EditLine()
{
    if (pages->currentIndex() != 1 || lines_->isEmpty() || onNewRow(*lines_, "LineID"))
        return;
    TPresetLine line;
    line.presetId = preset_;
    if (editItemGridLine<TPresetLine>(
            *sys_.MainCon(), line, &TPresetLine::lineId, *lines_, "PresetDetails", "LineID", t(508),
            presetLineRules(*sys_.MainCon()), "Item", [](db::Connection &c, TPresetLine &l) { StoreItemPresetLine(c, l); },
            [this] { RefreshLines(); }))
        updateButtons();
}

void TfrmItemPresets::Delete()
{
    db::Connection &con = *sys_.MainCon();
    if (pages->currentIndex() == 0) {
        if (list_->isEmpty())
            return;
        if (ui::showMessage(ui::MessageKind::Confirm, 5002, FormatZarnMessage(5002, {L("Item Preset")}),
                            ui::Button::Yes | ui::Button::No) != ui::Button::Yes)
            return;
        const qint64 id = list_->fieldByName(L("PresetID")).value().toLongLong();
        TRowLock held(con, L("Presets"), L("PresetID"), id);
        DeleteItemPreset(con, id);
        preset_ = 0;
        RefreshList();
        return;
    }
    deleteGridLine<qint64>(
        con, newLine_, *lines_, "PresetDetails", "LineID", 263,
        [](db::Connection &c, qint64 id) { DeleteItemPresetLine(c, id); }, [this] { RefreshLines(); });
}

void TfrmItemPresets::Cancel()
{
    const bool wasNew = inserting_;
    inserting_ = dirty_ = false;
    if (wasNew) {
        setPage(0);
        RefreshList();
        return;
    }
    if (preset_)
        edDescription->setText(
            sys_.MainCon()->scalar(L("SELECT Descript FROM Presets WHERE PresetID = :P"), {{L("P"), preset_}}).toString());
    updateButtons();
}

void TfrmItemPresets::Move(TLineMove move)
{
    if (lines_->isEmpty() || onNewRow(*lines_, "LineID"))
        return;
    const qint64 id = lines_->fieldByName(L("LineID")).value().toLongLong();
    MovePresetLine(*sys_.MainCon(), id, move);
    RefreshLines();
    lines_->locate(L("LineID"), {id});
    updateButtons();
}

void TfrmItemPresets::AddOption()
{
    if (lines_->isEmpty() || !lines_->fieldByName(L("PickItem")).value().toBool() || onNewRow(*lines_, "LineID"))
        return;
    ShowPresetOptions(lines_->fieldByName(L("LineID")).value().toLongLong());
}

bool TfrmItemPresets::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == gridLines && focusMoves(event)) {
        const bool r = QWidget::eventFilter(watched, event);
        updateButtons();
        return r;
    }
    if (watched == gridLines && spaceOnFlag(event, *gridLines)) {
        ui::runGuarded([this] { ToggleLineFlag(gridLines->currentIndex().column()); });
        return true;
    }
    // Enter goes from the item to the description and on column by column;
    // from "Q" a new line is next.
    if (watched == gridLines && enterKey(event)) {
        if (!enterMovesOn(*gridLines, {{L("ITEM"), L("Descript")}}, L("PickQty")))
            ui::runGuarded([this] { Add(); });
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

bool TfrmItemPresets::ToggleLineFlag(int column)
{
    return toggleLineFlag<TPresetLine>(
        *gridLines, *lines_, column, [this] { return presetLineAt(*lines_, preset_); },
        [this](TPresetLine l) { putLine(l); });
}

void TfrmItemPresets::putLine(TPresetLine line)
{
    // The new row waits until the cells the rules require are filled.
    const bool whole = !line.item.trimmed().isEmpty() && !line.descript.trimmed().isEmpty() && !line.qty.isNull() &&
                       line.qty.toDouble() != 0;
    putGridLine<TPresetLine>(
        *sys_.MainCon(), *gridLines, *lines_, line, &TPresetLine::lineId, newLine_, whole, "PresetDetails", "LineID",
        [](db::Connection &c, TPresetLine &l) { StoreItemPresetLine(c, l); }, [this] { RefreshLines(); });
    updateButtons();
}

bool TfrmItemPresets::PickLineItem(const QString &item)
{
    if (lines_->isEmpty() || pages->currentIndex() != 1)
        return false;
    TPresetLine line = presetLineAt(*lines_, preset_);
    line.item = typed(item, 15);
    // The item's own description comes with it, as when it is typed.
    const QString desc = CheckPresetLineItem(*sys_.MainCon(), line.item);
    if (!desc.trimmed().isEmpty())
        line.descript = desc.trimmed();
    putLine(line);
    return true;
}

void TfrmItemPresets::closeEvent(QCloseEvent *event)
{
    if (closeSaved(event, PostPreset() && postNewLine(), presetLock_))
        QWidget::closeEvent(event);
}

// ================================================================ invoice templates

TfrmInvTemplateControls::TfrmInvTemplateControls(db::ConnectionPtr con, QWidget *parent)
    : QDialog(parent), con_(std::move(con))
{
    setObjectName(L("TfrmInvTemplateControls"));
    setWindowTitle(L("Invoice Template Controls"));
    auto *v = new QVBoxLayout(this);
    pages = new QTabWidget(this);
    tsTemplates = addPage(pages, "tsTemplates", L("Templates"));
    tsDetails = addPage(pages, "tsDetails", L("Details"));
    v->addWidget(pages);

    auto *lv = new QVBoxLayout(tsTemplates);
    list_ = std::make_unique<db::Query>(con_);
    grid = namedGrid(list_.get(), t(395), tsTemplates, "grdList");
    lv->addWidget(grid);
    lv->addWidget(descriptionFind(tsTemplates, this, edFind, bbnFind, ckbDesc, t(3091), [this] { RefreshList(); }));
    openOnDoubleClick(grid, pages);

    auto *dv = new QVBoxLayout(tsDetails);
    edDescription = descriptionGroup(dv, tsDetails, L("Template Description"), L("Description : "), 50);
    auto *gbLines = new QGroupBox(L("Details"), tsDetails);
    auto *ll = new QVBoxLayout(gbLines);
    lines_ = std::make_unique<db::Query>(con_);
    gridLines = namedGrid(lines_.get(), gbLines->title(), gbLines, "grdLines");
    ll->addWidget(gridLines);
    dv->addWidget(gbLines);
    // A double click on "P" turns it over; on the default item it acts as
    // Pick while Pick is on; elsewhere it opens the line.
    wireLineClicks(gridLines, this, [this](int column) { return ToggleUsePick(column); },
                   [this] {
                       if (workingInColumn(*gridLines, "DEFAULT") && bbnPick->isEnabled())
                           emit bbnPick->clicked();
                       else
                           EditLine();
                   });

    bbnPick = button(2002, this, "bbnPick");
    bbnOK = button(2000, this, "bbnOK");
    bbnDelete = button(2004, this, "bbnDelete");
    bbnHelp = helpButton(this);
    bbnCopy = button(2030, this, "bbnCopy");
    bbnAdd = button(2006, this, "bbnAdd");
    auto *editLine = editLineButton(this);
    v->addLayout(buttonRow({bbnPick, bbnOK, bbnDelete, bbnHelp, bbnCopy, bbnAdd, editLine}));
    // Pick fills the default item cell the grid is on.
    gridLines->installEventFilter(this);
    // With "P" the default item is picked when the template is used, so
    // only its description is typed.
    auto *typing = new CellTyping(
        *gridLines, {L("DESC"), L("DEFAULT"), L("CLASS")}, this,
        [this](const QString &field, const QString &text) {
            TInvTemplateLine line = lineAt();
            if (field.compare(L("DEFAULT"), Qt::CaseInsensitive) == 0) {
                const QString code = typed(text, 15);
                const QString cls = CheckInvTemplateDefault(*con_, code, line.usePick);
                line.defaultItem = code;
                if (!cls.isEmpty())
                    line.cls = cls;
            } else if (field.compare(L("CLASS"), Qt::CaseInsensitive) == 0) {
                line.cls = text.trimmed().left(3);
            } else {
                line.desc = text.trimmed().left(50);
            }
            putLine(line);
        },
        [this](const QString &field) {
            return field.compare(L("DEFAULT"), Qt::CaseInsensitive) != 0 ||
                   !lines_->fieldByName(L("USEPICK")).value().toBool();
        });
    // The class is chosen from the item classes, in the cell itself.
    typing->choices = [this](const QString &field) {
        QList<std::pair<QString, QString>> classes;
        if (field.compare(L("CLASS"), Qt::CaseInsensitive) != 0)
            return classes;
        db::Query q(con_, L("SELECT CLASS, CLASSDESC FROM ITEMCLASS ORDER BY CLASS"));
        q.open();
        for (; !q.eof(); q.next())
            classes.append({q.fieldByName(L("CLASS")).value().toString(), q.fieldByName(L("CLASSDESC")).value().toString()});
        return classes;
    };
    escapeDropsNewRow(typing, newLine_, *lines_, "DK", [this] { RefreshLines(); });
    wireLinePick(bbnPick, this, *lines_, "DEFAULT", TItemTypes{itProduct, itLabour, itNonInventory, itStockItem, itKit},
                 [this](const QString &picked) { PickLineDefault(picked); });
    connect(bbnOK, &QPushButton::clicked, this, &QDialog::accept);
    onClick(bbnAdd, this, [this] { Add(); });
    onClick(editLine, this, [this] { EditLine(); });
    onClick(bbnDelete, this, [this] { Delete(); });
    onClick(bbnCopy, this, [this] { Copy(); });
    markEdits(edDescription, this, dirty_, [this] { updateButtons(); });
    connect(pages, &QTabWidget::currentChanged, this, [this](int page) { showPage(page); });
    RefreshList();
    edFind->setFocus();
    resize(560, 400);
}

TfrmInvTemplateControls::~TfrmInvTemplateControls() = default;

bool TfrmInvTemplateControls::postNewLine()
{
    const bool typed = newLine_ && (!newLine_->desc.trimmed().isEmpty() || !newLine_->defaultItem.trimmed().isEmpty() ||
                                    !newLine_->cls.trimmed().isEmpty() || newLine_->usePick);
    return postNewRow<TInvTemplateLine>(*con_, newLine_, typed,
                                        [](db::Connection &c, TInvTemplateLine &l) { StoreInvTemplateLine(c, l); });
}

void TfrmInvTemplateControls::RefreshList()
{
    openList(*list_, InvTemplateListQuery(edFind->text(), ckbDesc->isChecked()));
    hideFields(*list_, {"KEY", "SORTFLD"});
    label(*list_, "DESC", L("Description"));
    grid->bind(list_.get());
    if (key_ != 0)
        list_->locate(L("KEY"), {key_});
    updateButtons();
}

void TfrmInvTemplateControls::RefreshLines()
{
    lines_->close();
    lines_->clearParams();
    QString sql = L("SELECT DK, [DESC], USEPICK, [DEFAULT], CLASS, 0 AS NEWROW FROM InvTempD WHERE [KEY] = :K");
    // The line being typed shows as the last row, DK 0, until it is stored.
    if (newLine_) {
        sql += L(" UNION ALL SELECT 0, CAST(:N1 AS VARCHAR(50)), CAST(:N2 AS BOOLEAN), CAST(:N3 AS VARCHAR(15)), "
                 "CAST(:N4 AS VARCHAR(3)), 1");
        lines_->setParam(L("N1"), newLine_->desc);
        lines_->setParam(L("N2"), newLine_->usePick);
        lines_->setParam(L("N3"), newLine_->defaultItem);
        lines_->setParam(L("N4"), newLine_->cls);
    }
    lines_->setSql(sql + L(" ORDER BY NEWROW, DK"));
    lines_->setParam(L("K"), key_);
    lines_->open();
    hideFields(*lines_, {"DK", "NEWROW"});
    label(*lines_, "DESC", L("Description"));
    label(*lines_, "USEPICK", t(3095));
    label(*lines_, "DEFAULT", t(3093));
    label(*lines_, "CLASS", L("Class"));
    widths(*lines_, {{"DESC", 30}, {"USEPICK", 2}, {"DEFAULT", 15}, {"CLASS", 5}});
    gridLines->bind(lines_.get());
    followCell(*gridLines, this, cellMoved_, columnMoved_, [this] { updateButtons(); });
    updateButtons();
}

bool TfrmInvTemplateControls::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == gridLines && focusMoves(event)) {
        const bool r = QDialog::eventFilter(watched, event);
        updateButtons();
        return r;
    }
    if (watched == gridLines && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent *>(event)->key() == Qt::Key_Space && usePickAt(gridLines->currentIndex().column())) {
        ui::runGuarded([this] { ToggleUsePick(gridLines->currentIndex().column()); });
        return true;
    }
    // Enter goes column by column; from the class to the next line's first
    // column, a new line after the last.
    if (watched == gridLines && enterKey(event)) {
        if (!enterMovesOn(*gridLines, {}, L("CLASS"))) {
            const int row = gridLines->currentIndex().row();
            if (row + 1 < gridLines->model()->rowCount())
                goToField(*gridLines, row + 1, L("DESC"));
            else
                ui::runGuarded([this] { Add(); });
        }
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

bool TfrmInvTemplateControls::usePickAt(int column) const
{
    const db::Field *f = gridLines->dataSetModel() ? gridLines->dataSetModel()->fieldAt(column) : nullptr;
    return f && f->name().compare(QLatin1String("USEPICK"), Qt::CaseInsensitive) == 0;
}

bool TfrmInvTemplateControls::ToggleUsePick(int column)
{
    if (!usePickAt(column) || lines_->isEmpty())
        return false;
    TInvTemplateLine line = lineAt();
    line.usePick = !line.usePick;
    putLine(line);
    // With "P" the class is what is left to fill; without, the item.
    const QLatin1String next(line.usePick ? "CLASS" : "DEFAULT");
    if (ui::DataSetModel *m = gridLines->dataSetModel())
        for (int c = 0; c < m->columnCount(); ++c)
            if (const db::Field *f = m->fieldAt(c); f && f->name().compare(next, Qt::CaseInsensitive) == 0)
                gridLines->setCurrentIndex(gridLines->model()->index(gridLines->currentIndex().row(), c));
    updateButtons();
    return true;
}

bool TfrmInvTemplateControls::PickLineDefault(const QString &item)
{
    if (pages->currentIndex() != 1 || lines_->isEmpty() || lines_->fieldByName(L("USEPICK")).value().toBool())
        return false;
    TInvTemplateLine line = lineAt();
    line.usePick = false;
    line.defaultItem = typed(item, 15);
    // The line takes the item's class, as when the item is typed.
    const QString cls = CheckInvTemplateDefault(*con_, line.defaultItem, false);
    if (!cls.trimmed().isEmpty())
        line.cls = cls;
    putLine(line);
    return true;
}

TInvTemplateLine TfrmInvTemplateControls::lineAt() const
{
    TInvTemplateLine line;
    line.key = key_;
    line.dk = lines_->fieldByName(L("DK")).value().toDouble();
    line.desc = lines_->fieldByName(L("DESC")).value().toString().trimmed();
    line.usePick = lines_->fieldByName(L("USEPICK")).value().toBool();
    line.defaultItem = lines_->fieldByName(L("DEFAULT")).value().toString();
    line.cls = lines_->fieldByName(L("CLASS")).value().toString();
    return line;
}

void TfrmInvTemplateControls::putLine(TInvTemplateLine line)
{
    // The new row waits until the cells the rules require are filled.
    const bool whole = !line.desc.trimmed().isEmpty() && (line.usePick || !line.defaultItem.trimmed().isEmpty()) &&
                       !line.cls.trimmed().isEmpty();
    putGridLine<TInvTemplateLine>(
        *con_, *gridLines, *lines_, line, &TInvTemplateLine::dk, newLine_, whole, "InvTempD", "DK",
        [](db::Connection &c, TInvTemplateLine &l) { StoreInvTemplateLine(c, l); }, [this] { RefreshLines(); });
    updateButtons();
}

void TfrmInvTemplateControls::updateButtons()
{
    const bool details = pages->currentIndex() == 1;
    const bool listAny = list_->isActive() && !list_->isEmpty();
    const bool linesAny = details && lines_->isActive() && !lines_->isEmpty();
    bbnDelete->setEnabled(details ? (linesAny || dirty_ || inserting_) : listAny);
    bbnDelete->setText(details && (dirty_ || inserting_) ? t(2005) : t(2004));
    bbnCopy->setEnabled(!details && listAny);
    bbnPick->setEnabled(linesAny && !lines_->fieldByName(L("USEPICK")).value().toBool() &&
                        workingInColumn(*gridLines, "DEFAULT"));
    if (auto *edit = findChild<QPushButton *>(L("bbnEditLine")))
        edit->setEnabled(linesAny && !onNewRow(*lines_, "DK"));
}

bool TfrmInvTemplateControls::PostTemplate()
{
    return postRecord<double>(
        *con_, dirty_, inserting_, key_, templateLock_, "InvTempM", "KEY",
        [this](double key) { return StoreInvTemplate(*con_, key, edDescription->text().trimmed()); },
        [this] { updateButtons(); });
}

void TfrmInvTemplateControls::setPage(int page)
{
    quietly(pages, page);
    updateButtons();
}

void TfrmInvTemplateControls::showPage(int page)
{
    showListOrRecord(
        page, [this](int p) { setPage(p); }, templateLock_, inserting_, *list_,
        [this] { return PostTemplate() && postNewLine(); }, [this] { RefreshList(); },
        [this] {
            holdListRecord(*con_, *list_, "InvTempM", "KEY", "DESC", templateLock_, key_, newLine_, edDescription, dirty_);
            RefreshLines();
        });
}

bool TfrmInvTemplateControls::editLine(TInvTemplateLine &line, bool inserting)
{
    QDialog dlg;
    dlg.setObjectName(L("TfrmInvTemplateLine"));
    dlg.setWindowTitle(t(172));
    auto *v = new QVBoxLayout(&dlg);
    auto *g = new QGroupBox(t(172), &dlg);
    auto *f = new QFormLayout(g);
    auto *edDesc = new QLineEdit(line.desc, g);
    edDesc->setObjectName(L("edLineDesc"));
    edDesc->setMaxLength(50);
    auto *ckbPick = new QCheckBox(t(3095), g);
    ckbPick->setObjectName(L("ckbUsePick"));
    ckbPick->setChecked(line.usePick);
    auto *edDefault = new QLineEdit(line.defaultItem.trimmed(), g);
    edDefault->setObjectName(L("edDefault"));
    auto *cbClass = new QComboBox(g);
    cbClass->setObjectName(L("cbLineClass"));
    fillChoice(cbClass, con_, L("SELECT CLASS, CLASS FROM ITEMCLASS ORDER BY CLASS"));
    choose(cbClass, line.cls);
    f->addRow(L("Description :"), edDesc);
    f->addRow(QString(), ckbPick);
    f->addRow(t(3093) + L(" :"), edDefault);
    f->addRow(L("Class :"), cbClass);
    v->addWidget(g);
    auto *pick = button(2002, &dlg, "bbnLinePick");
    auto *ok = button(2000, &dlg, "bbnLineOK");
    auto *cancel = button(2001, &dlg, "bbnLineCancel");
    pick->setFocusPolicy(Qt::NoFocus);
    v->addLayout(buttonRow({pick, ok, cancel}));
    QString item = line.defaultItem;
    const auto setDefault = [&](const QString &text) {
        const QString code = typed(text, 15);
        QString cls;
        const bool accepted = ui::runGuarded([&] { cls = CheckInvTemplateDefault(*con_, code, ckbPick->isChecked()); });
        if (accepted) {
            item = code;
            if (!cls.isEmpty())
                choose(cbClass, cls);
        }
        edDefault->setText(item.trimmed());
        return accepted;
    };
    const auto pickState = [&] {
        // With "P" the item is picked when the template is used.
        pick->setEnabled(!ckbPick->isChecked());
        edDefault->setReadOnly(ckbPick->isChecked());
    };
    pickState();
    QObject::connect(ckbPick, &QCheckBox::toggled, &dlg, pickState);
    QObject::connect(edDefault, &QLineEdit::editingFinished, &dlg, [&] {
        if (edDefault->text().trimmed() != item.trimmed())
            setDefault(edDefault->text());
    });
    QObject::connect(pick, &QPushButton::clicked, &dlg, [&] {
        QString picked;
        orders::PickItem(item, TItemTypes{itProduct, itLabour, itNonInventory, itStockItem, itKit}, false, true, {}, picked);
        if (!picked.isEmpty())
            setDefault(picked);
    });
    QObject::connect(cancel, &QPushButton::clicked, &dlg, &QDialog::reject);
    TInvTemplateLine edited = line;
    QObject::connect(ok, &QPushButton::clicked, &dlg, [&] {
        if (edDefault->text().trimmed() != item.trimmed() && !setDefault(edDefault->text()))
            return;
        edited.desc = edDesc->text().trimmed();
        edited.usePick = ckbPick->isChecked();
        edited.defaultItem = item;
        edited.cls = cbClass->currentData().toString();
        if (ui::runGuarded([&] { StoreInvTemplateLine(*con_, edited); }))
            dlg.accept();
    });
    Q_UNUSED(inserting);
    if (ui::prompter().runModal(dlg) != QDialog::Accepted)
        return false;
    line = edited;
    return true;
}

void TfrmInvTemplateControls::Add()
{
    if (pages->currentIndex() == 0) {
        startNewRecord(key_, templateLock_, inserting_, newLine_, edDescription, [this](int p) { setPage(p); },
                       [this] { RefreshLines(); });
        updateButtons();
        return;
    }
    // A template still being made is saved first, so the line has its key.
    if (!PostTemplate())
        return;
    TInvTemplateLine fresh;
    fresh.key = key_;
    openNewRow(newLine_, fresh, *gridLines, L("DESC"), [this] { RefreshLines(); });
    updateButtons();
}

void TfrmInvTemplateControls::EditLine()
{
    if (pages->currentIndex() != 1 || lines_->isEmpty() || onNewRow(*lines_, "DK"))
        return;
    TInvTemplateLine line = lineAt();
    if (editGridLine<TInvTemplateLine, double>(
            *con_, line, &TInvTemplateLine::dk, *lines_, "InvTempD", "DK",
            [this](TInvTemplateLine &l) { return editLine(l, false); }, [this] { RefreshLines(); }))
        updateButtons();
}

void TfrmInvTemplateControls::Delete()
{
    const bool details = pages->currentIndex() == 1;
    if (details && (dirty_ || inserting_)) {
        const bool wasNew = inserting_;
        inserting_ = dirty_ = false;
        if (wasNew) {
            setPage(0);
            RefreshList();
        } else {
            edDescription->setText(
                con_->scalar(L("SELECT [DESC] FROM InvTempM WHERE [KEY] = :K"), {{L("K"), key_}}).toString().trimmed());
        }
        updateButtons();
        return;
    }
    if (!details) {
        if (list_->isEmpty() || !ui::confirm(5002, LoadZarnResString(5002, {154})))
            return;
        const double key = list_->fieldByName(L("KEY")).value().toDouble();
        TRowLock held(*con_, L("InvTempM"), L("KEY"), key);
        DeleteInvTemplate(*con_, key);
        key_ = 0;
        RefreshList();
        return;
    }
    deleteGridLine<double>(
        *con_, newLine_, *lines_, "InvTempD", "DK", 172,
        [](db::Connection &c, double dk) { DeleteInvTemplateLine(c, dk); }, [this] { RefreshLines(); });
}

void TfrmInvTemplateControls::Copy()
{
    if (list_->isEmpty() || !ui::confirm(5047, LoadZarnResString(5047, {154})))
        return;
    key_ = CopyInvTemplate(*con_, list_->fieldByName(L("KEY")).value().toDouble());
    RefreshList();
}

void TfrmInvTemplateControls::accept()
{
    if (!PostTemplate() || !postNewLine())
        return;
    QDialog::accept();
}

void TfrmInvTemplateControls::reject()
{
    if (!PostTemplate() || !postNewLine())
        return;
    QDialog::reject();
}

void ShowInvTemplateControls()
{
    TdmSys *dm = dmSys();
    if (!dm)
        return;
    ui::runGuarded([&] {
        TfrmInvTemplateControls dlg(dm->MainCon());
        ui::prompter().runModal(dlg);
    });
}

// ================================================================ item templates

TfrmItemTemplate::TfrmItemTemplate(db::ConnectionPtr con, QWidget *parent) : QWidget(parent), con_(std::move(con))
{
    setObjectName(L("TfrmItemTemplate"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(L("Edit ") + t(507));
    auto *v = new QVBoxLayout(this);
    pages = new QTabWidget(this);
    tsList = new QWidget;
    tsList->setObjectName(L("tsList"));
    tsDetails = new QWidget;
    tsDetails->setObjectName(L("tsDetails"));
    pages->addTab(tsList, L("List"));
    pages->addTab(tsDetails, L("Details"));
    v->addWidget(pages);

    auto *lv = new QVBoxLayout(tsList);
    auto *gbAvailable = new QGroupBox(L("Available ") + t(507), tsList);
    auto *al = new QVBoxLayout(gbAvailable);
    list_ = std::make_unique<db::Query>(con_);
    grid = new ui::DBGrid(list_.get(), gbAvailable->title(), gbAvailable);
    grid->setObjectName(L("grdList"));
    al->addWidget(grid);
    lv->addWidget(gbAvailable);
    lv->addWidget(findGroup(tsList, edFind, bbnFind, cbFindBy, cbOrderBy, ckbDesc, {t(3239), t(3240)}, 1));
    wireFind(this, edFind, bbnFind, cbFindBy, cbOrderBy, ckbDesc, [this] { RefreshList(); });
    connect(grid, &QAbstractItemView::doubleClicked, this, [this] { pages->setCurrentIndex(1); });

    auto *dv = new QHBoxLayout(tsDetails);
    auto *left = new QVBoxLayout;
    auto *gbTemplate = new QGroupBox(L("Template"), tsDetails);
    auto *tf = new QFormLayout(gbTemplate);
    edID = new QLineEdit(gbTemplate);
    edID->setObjectName(L("edID"));
    edID->setReadOnly(true);
    edName = new QLineEdit(gbTemplate);
    edName->setObjectName(L("edName"));
    edName->setMaxLength(32);
    tf->addRow(L("ID # :"), edID);
    tf->addRow(L("Name :"), edName);
    left->addWidget(gbTemplate);
    auto *gbMasks = new QGroupBox(L("Field Masks"), tsDetails);
    auto *mg = new QGridLayout(gbMasks);
    static const char *const labels[] = {"Description :", "Family :",     "Colour :",    "Alias Name :", "Alias Desc. :",
                                         "Alias No. :",   "Real Name :",  "Real Desc. :", "Real No. :"};
    static const char *const names[] = {"edDesc",     "edFamily",   "edColour",   "edAliasName", "edAliasDesc",
                                        "edAliasNo",  "edRealName", "edRealDesc", "edRealNo"};
    for (int f = 0; f < kTemplateFieldCount; ++f) {
        mg->addWidget(new QLabel(QLatin1String(labels[f]), gbMasks), f, 0);
        auto *e = new QLineEdit(gbMasks);
        e->setObjectName(QLatin1String(names[f]));
        e->setMaxLength(254);
        e->installEventFilter(this);
        edMasks[f] = e;
        mg->addWidget(e, f, 1);
        connect(e, &QLineEdit::editingFinished, this, [this, f] {
            if (edMasks[f]->text() != masks_[f])
                setMask(TTemplateField(f), edMasks[f]->text());
        });
        if (TemplateColumns(TTemplateField(f)).caseColumn) {
            auto *cb = new QComboBox(gbMasks);
            cb->setObjectName(QLatin1String(names[f]) + L("Case"));
            cb->addItems({L("Mixed Case"), L("Lower Case"), L("Upper Case")});
            connect(cb, &QComboBox::activated, this, [this] {
                dirty_ = true;
                updateButtons();
            });
            cbCases[f] = cb;
            mg->addWidget(cb, f, 2);
        }
    }
    left->addWidget(gbMasks);
    dv->addLayout(left, 3);
    gbAddTo = new QGroupBox(L("Add to "), tsDetails);
    auto *av = new QVBoxLayout(gbAddTo);
    lbFields = new QListWidget(gbAddTo);
    lbFields->setObjectName(L("lbFields"));
    av->addWidget(lbFields);
    bbnAddField = new QPushButton(L("Add"), gbAddTo);
    bbnAddField->setObjectName(L("bbnAddField"));
    av->addWidget(bbnAddField);
    dv->addWidget(gbAddTo, 1);
    connect(bbnAddField, &QPushButton::clicked, this, [this] { AddField(); });
    connect(lbFields, &QListWidget::itemDoubleClicked, this, [this] { AddField(); });
    connect(lbFields, &QListWidget::currentRowChanged, this, [this] { updateButtons(); });
    connect(edName, &QLineEdit::textEdited, this, [this] {
        dirty_ = true;
        updateButtons();
    });

    bbnOK = button(2000, this, "bbnOK");
    bbnAdd = button(2006, this, "bbnAdd");
    bbnDelete = button(2004, this, "bbnDelete");
    bbnHelp = button(2003, this, "bbnHelp");
    bbnHelp->setEnabled(false); // no help file is installed
    v->addLayout(buttonRow({bbnOK, bbnAdd, bbnDelete, bbnHelp}));
    connect(bbnOK, &QPushButton::clicked, this, &QWidget::close);
    connect(bbnAdd, &QPushButton::clicked, this, [this] { ui::runGuarded([this] { Add(); }); });
    connect(bbnDelete, &QPushButton::clicked, this, [this] { ui::runGuarded([this] { Delete(); }); });
    connect(pages, &QTabWidget::currentChanged, this, [this](int page) { showPage(page); });
    RefreshList();
    resize(760, 460);
}

TfrmItemTemplate::~TfrmItemTemplate() = default;

bool TfrmItemTemplate::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn)
        for (int f = 0; f < kTemplateFieldCount; ++f)
            if (watched == edMasks[f])
                setTarget(TTemplateField(f));
    return QWidget::eventFilter(watched, event);
}

void TfrmItemTemplate::RefreshList()
{
    openList(*list_, ItemTemplateListQuery(cbFindBy->currentIndex() == 0, edFind->text(), cbOrderBy->currentIndex() == 0,
                                           ckbDesc->isChecked()));
    hideFields(*list_, {"SORTFLD"});
    label(*list_, "ID", t(3239));
    label(*list_, "TEMPLATE", t(3240));
    grid->bind(list_.get());
    if (!id_.isEmpty())
        list_->locate(L("ID"), {id_});
    updateButtons();
}

TItemTemplate TfrmItemTemplate::edited() const
{
    TItemTemplate tm;
    for (int f = 0; f < kTemplateFieldCount; ++f) {
        tm.masks[f] = masks_[f];
        tm.cases[f] = cbCases[f] ? cbCases[f]->currentIndex() : 0;
    }
    return tm;
}

void TfrmItemTemplate::load(const QString &id)
{
    loading_ = true;
    const TItemTemplate tm = id.isEmpty() ? TItemTemplate{} : ReadItemTemplate(*con_, id);
    id_ = id;
    edID->setText(id.trimmed());
    edName->setText(id.isEmpty() ? QString()
                                 : con_->scalar(L("SELECT TEMPLATE FROM ItemTmpl WHERE ID = :I"), {{L("I"), id}}).toString());
    for (int f = 0; f < kTemplateFieldCount; ++f) {
        masks_[f] = tm.masks[f];
        edMasks[f]->setText(tm.masks[f]);
        if (cbCases[f])
            cbCases[f]->setCurrentIndex(tm.cases[f] == tcLower ? 1 : tm.cases[f] == tcUpper ? 2 : 0);
    }
    target_ = -1;
    lbFields->clear();
    gbAddTo->setTitle(L("Add to "));
    dirty_ = false;
    loading_ = false;
    updateButtons();
}

void TfrmItemTemplate::setTarget(TTemplateField field)
{
    target_ = field;
    gbAddTo->setTitle(L("Add to ") + TemplateFieldName(field));
    lbFields->clear();
    lbFields->addItems(OfferedPlaceholders(edited(), field));
    updateButtons();
}

bool TfrmItemTemplate::setMask(TTemplateField field, const QString &text)
{
    const bool ok = ui::runGuarded([&] { CheckTemplateMask(edited(), field, text); });
    if (ok) {
        masks_[field] = text;
        dirty_ = true;
    }
    edMasks[field]->setText(masks_[field]);
    if (target_ >= 0)
        setTarget(TTemplateField(target_));
    updateButtons();
    return ok;
}

void TfrmItemTemplate::AddField()
{
    if (target_ < 0 || !lbFields->currentItem())
        return;
    const TTemplateField f = TemplateFieldFromName(lbFields->currentItem()->text());
    if (f >= kTemplateFieldCount)
        return;
    setMask(TTemplateField(target_), AddPlaceholder(masks_[target_], f));
}

void TfrmItemTemplate::updateButtons()
{
    const bool details = pages->currentIndex() == 1;
    const bool listAny = list_->isActive() && !list_->isEmpty();
    bbnAdd->setEnabled(!details);
    bbnDelete->setEnabled(details ? (dirty_ || inserting_) : listAny);
    bbnDelete->setText(details ? t(2005) : t(2004));
    bbnAddField->setEnabled(target_ >= 0 && lbFields->currentItem());
}

bool TfrmItemTemplate::PostTemplate()
{
    if (!dirty_ && !inserting_)
        return true;
    // A mask typed but not yet left counts as entered.
    for (int f = 0; f < kTemplateFieldCount; ++f)
        if (edMasks[f]->text() != masks_[f] && !setMask(TTemplateField(f), edMasks[f]->text()))
            return false;
    return ui::runGuarded([this] {
        StoreItemTemplate(*con_, id_, edName->text().trimmed(), edited(), inserting_);
        const bool wasNew = inserting_;
        inserting_ = dirty_ = false;
        if (wasNew)
            templateLock_ = std::make_unique<TRowLock>(*con_, L("ItemTmpl"), L("ID"), id_);
        updateButtons();
    });
}

void TfrmItemTemplate::setPage(int page)
{
    quietly(pages, page);
    updateButtons();
}

void TfrmItemTemplate::showPage(int page)
{
    showListOrRecord(
        page, [this](int p) { setPage(p); }, templateLock_, inserting_, *list_, [this] { return PostTemplate(); },
        [this] { RefreshList(); },
        [this] {
            const QString id = list_->fieldByName(L("ID")).value().toString();
            templateLock_ = std::make_unique<TRowLock>(*con_, L("ItemTmpl"), L("ID"), id);
            load(id);
        });
}

void TfrmItemTemplate::Add()
{
    templateLock_.reset();
    load(QString());
    id_ = NextItemTemplateID(*con_);
    edID->setText(id_.trimmed());
    inserting_ = true;
    setPage(1);
    edName->setFocus();
}

void TfrmItemTemplate::Delete()
{
    if (pages->currentIndex() == 1) {
        // Cancel: the template as stored, or back to the list for a new one.
        const bool wasNew = inserting_;
        inserting_ = false;
        if (wasNew) {
            load(QString());
            setPage(0);
            RefreshList();
        } else {
            load(id_);
        }
        return;
    }
    if (list_->isEmpty() || !ui::confirm(5002, LoadZarnResString(5002, {506})))
        return;
    const QString id = list_->fieldByName(L("ID")).value().toString();
    TRowLock held(*con_, L("ItemTmpl"), L("ID"), id);
    DeleteItemTemplate(*con_, id);
    id_.clear();
    RefreshList();
}

void TfrmItemTemplate::closeEvent(QCloseEvent *event)
{
    if (!PostTemplate()) {
        event->ignore();
        return;
    }
    templateLock_.reset();
    QWidget::closeEvent(event);
}

// ================================================================ commands

void InstallADKitForms()
{
    RegisterShellRoutine(L("OpenKits"), std::function<void()>([] { OpenKits(); }));
    RegisterShellRoutine(L("ShowItemPresets"), std::function<void()>([] {
        TModuleMainWindow *main = TModuleMainWindow::Current();
        TdmSys *dm = dmSys();
        if (main && dm)
            inFront(main->ShowChildCentred(new TfrmItemPresets(*dm)));
    }));
    RegisterShellRoutine(L("ShowInvTemplateControls"), std::function<void()>([] { ShowInvTemplateControls(); }));
    RegisterShellRoutine(L("ShowItemTemplate"), std::function<void()>([] {
        TModuleMainWindow *main = TModuleMainWindow::Current();
        TdmSys *dm = dmSys();
        if (!main || !dm)
            return;
        main->trackWindow(L("ItemTemplate"), inFront(main->ShowChildCentred(new TfrmItemTemplate(dm->MainCon()))));
    }));
}

} // namespace zarn::ad

/*
 * Holds the widget helpers and page rules that record windows with a list and lines grids have in
 * common. The functions keep no state: the caller passes in its lock, flags and connections by
 * reference, and its own steps as callbacks. showListOrRecord decides when those callbacks save,
 * lock or load, and relies on a setPage built on quietly so that a tab put back does not start the
 * rules again. Several helpers store references in signal connections, so what they are given must
 * live as long as the connection can fire.
 */
#include "KitFormParts.h"

#include "FormParts.h"
#include "zarn/ad/ItemDetDM.h"
#include "zarn/db/Query.h"
#include "zarn/orders/ItemPick.h"
#include "zarn/orders/ItemPictures.h"
#include "zarn/ui/DataControls.h"
#include "zarn/ui/DataSetModel.h"
#include "zarn/ui/Prompt.h"

#include <functional>

#include <QCloseEvent>
#include <QKeyEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QLineEdit>
#include <QAbstractItemView>
#include <QComboBox>
#include <QTabWidget>
#include <QVBoxLayout>

namespace zarn::ad::kitparts {

using forms::button;
using forms::findGroup;
using forms::openList;
using forms::t;
using forms::wireFind;

// Reads one character per byte as Latin-1, so UTF-8 text with accents or symbols would come out
// garbled.
QString L(const char *text)
{
    return QLatin1String(text);
}

// The row has no parent yet; the caller must add it to a layout, which then owns it.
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

void widths(db::Query &q, std::initializer_list<std::pair<const char *, int>> fields)
{
    for (const auto &[name, digits] : fields)
        q.fieldByName(QLatin1String(name)).displayWidth = digits;
}

QString typed(const QString &text, int width)
{
    return ItemKeyEntry(text, width);
}

// 2.5 shows as "2.50" and zero as "0.00", while a null or invalid value shows as empty text, so a
// missing quantity can be told from zero.
QString shownQty(const QVariant &v)
{
    return v.isNull() || !v.isValid() ? QString() : QString::number(v.toDouble(), 'f', 2);
}

// The SQL must return the code as its first column and the description as its second.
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
        // The code is stored untrimmed, because choose() looks for an exact match. A code "A1 "
        // with a blank description shows as "A1" but is found only as "A1 ".
        cb->addItem(text.isEmpty() ? code.trimmed() : text, code);
    }
}

void choose(QComboBox *cb, const QString &code)
{
    // A code not in the list gives -1 and falls back to entry 0, the empty one that fillChoice
    // puts first.
    const int i = cb->findData(code);
    cb->setCurrentIndex(i < 0 ? 0 : i);
}

QMdiSubWindow *inFront(QMdiSubWindow *child)
{
    if (child && child->mdiArea())
        child->mdiArea()->setActiveSubWindow(child);
    return child;
}

// Returns one of the literals below, not the field's own spelling, so the pointer stays valid
// after the grid is bound again. Upper and lower case do not matter.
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

bool workingInColumn(ui::DBGrid &grid, const char *name)
{
    const db::Field *f = grid.dataSetModel() ? grid.dataSetModel()->fieldAt(grid.currentIndex().column()) : nullptr;
    return grid.hasFocus() && grid.currentIndex().isValid() && f &&
           f->name().compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
}

// Has to be called again after each binding: a view given a new model also gets a new selection
// model, and the old connections would not follow it. On the first call the handles are empty and
// disconnecting them does nothing.
void followCell(ui::DBGrid &grid, QObject *owner, QMetaObject::Connection &row, QMetaObject::Connection &column,
                const std::function<void()> &moved)
{
    QObject::disconnect(row);
    QObject::disconnect(column);
    row = QObject::connect(grid.selectionModel(), &QItemSelectionModel::currentRowChanged, owner, moved);
    column = QObject::connect(grid.selectionModel(), &QItemSelectionModel::currentColumnChanged, owner, moved);
}

std::function<std::optional<QString>(int row, const QString &current)> itemPick(const TItemTypes &types)
{
    // `types` is copied into the function, which may therefore outlive the argument.
    return [types](int, const QString &current) -> std::optional<QString> {
        QString picked;
        orders::PickItem(typed(current, 15), types, false, true, {}, picked);
        if (picked.isEmpty())
            return std::nullopt;
        return picked;
    };
}

void wireLinePick(QPushButton *pick, QObject *owner, ui::LineGridEditor &editor)
{
    pick->setFocusPolicy(Qt::NoFocus);
    // The editor is held by reference and must exist for as long as the button can be clicked.
    QObject::connect(pick, &QPushButton::clicked, owner, [&editor] { editor.pickCurrent(); });
}

bool focusMoves(QEvent *event)
{
    return event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut;
}

bool spaceOnFlag(QEvent *event, ui::DBGrid &grid)
{
    // The event type is tested first, since the cast is valid for key events only.
    return event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Space &&
           flagAt(grid, grid.currentIndex().column());
}

// A kit's lines are offered neither products nor other kits; any other list gets both as well.
TItemTypes pickTypes(TOptionList list)
{
    return list == TOptionList::Kit ? TItemTypes{itLabour, itNonInventory, itStockItem}
                                    : TItemTypes{itProduct, itLabour, itNonInventory, itStockItem, itKit};
}

// Only what `pages` itself emits is held back; the visible page still changes. Since
// currentChanged does not arrive, the caller must bring its button states up to date. Blocking
// ends with false, not the earlier state, so a call made while signals were already blocked would
// unblock them.
void quietly(QTabWidget *pages, int page)
{
    pages->blockSignals(true);
    pages->setCurrentIndex(page);
    pages->blockSignals(false);
}

QWidget *addPage(QTabWidget *pages, const char *name, const QString &caption)
{
    auto *page = new QWidget;
    page->setObjectName(QLatin1String(name));
    pages->addTab(page, caption);
    return page;
}

ui::DBGrid *namedGrid(db::Query *q, const QString &title, QWidget *parent, const char *name)
{
    auto *g = new ui::DBGrid(q, title, parent);
    g->setObjectName(QLatin1String(name));
    return g;
}

// Changes the tab with its signal on, unlike quietly(), so the window's page rules run and can
// take the row.
void openOnDoubleClick(ui::DBGrid *list, QTabWidget *pages)
{
    QObject::connect(list, &QAbstractItemView::doubleClicked, pages, [pages] { pages->setCurrentIndex(1); });
}

QGroupBox *descriptionFind(QWidget *page, QObject *owner, QLineEdit *&edFind, QPushButton *&bbnFind, QCheckBox *&ckbDesc,
                           const QString &caption, const std::function<void()> &refresh)
{
    QComboBox *findBy = nullptr, *orderBy = nullptr;
    QGroupBox *group = findGroup(page, edFind, bbnFind, findBy, orderBy, ckbDesc, {caption}, 0);
    wireFind(owner, edFind, bbnFind, findBy, orderBy, ckbDesc, refresh);
    return group;
}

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

QPushButton *editLineButton(QWidget *owner)
{
    auto *b = new QPushButton(t(2027), owner);
    b->setObjectName(L("bbnEditLine"));
    return b;
}

// The result of `toggle` is not used here; a column without a mark is simply left alone.
void wireLineClicks(ui::DBGrid *grid, QObject *owner, const std::function<bool(int)> &toggle)
{
    QObject::connect(grid, &QAbstractItemView::doubleClicked, owner,
                     [toggle](const QModelIndex &at) { ui::runGuarded([&] { toggle(at.column()); }); });
}

// `dirty` is kept by reference, so it should be a member of the owner and not a local. Setting the
// text from code does not count as an edit.
void markEdits(QLineEdit *edit, QObject *owner, bool &dirty, const std::function<void()> &updateButtons)
{
    QObject::connect(edit, &QLineEdit::textEdited, owner, [&dirty, updateButtons] {
        dirty = true;
        updateButtons();
    });
}

// A null key also converts to 0 and so counts as new. The query must be open and on a row before
// the key is read, hence the order of the tests.
bool onNewRow(const db::Query &lines, const char *keyField)
{
    return lines.isActive() && !lines.isEmpty() && lines.fieldByName(QLatin1String(keyField)).value().toDouble() == 0;
}

void editNewRow(ui::LineGridEditor &editor, const QString &firstField)
{
    QAbstractItemModel *model = editor.view()->model();
    // Rows count from 0: with four rows the new one is row 3. An empty grid opens nothing.
    if (model && model->rowCount() > 0)
        editor.editCell(model->rowCount() - 1, firstField);
}

// Called after the tab has already changed, so refusing a move means putting the old page back
// through `setPage`.
void showListOrRecord(int page, const std::function<void(int)> &setPage, std::unique_ptr<TRowLock> &lock, bool inserting,
                      const db::Query &list, const std::function<bool()> &post, const std::function<void()> &refreshList,
                      const std::function<void()> &hold)
{
    if (page == 0) {
        if (!post()) {
            setPage(1);
            return;
        }
        // The lock is released only after the save, and the list is read after that, so it shows
        // what was stored.
        lock.reset();
        refreshList();
        return;
    }
    // A new record has no lock yet and a held one is already loaded; going on would replace its
    // entries with the list's current row.
    if (inserting || lock)
        return;
    if (list.isEmpty()) {
        setPage(0);
        return;
    }
    if (!ui::runGuarded(hold)) {
        // `hold` may have taken the lock before it failed; kept, it would make the next visit
        // return early and show a record that was not loaded.
        lock.reset();
        setPage(0);
    }
}

void showPutLine(ui::DBGrid &grid, db::Query &lines, const std::function<void()> &refresh, const char *keyField,
                 const QVariant &key, bool stillNew)
{
    // Remembered before the refresh, which replaces the model and with it the current cell.
    const int column = grid.currentIndex().column();
    refresh();
    if (!stillNew)
        lines.locate(QLatin1String(keyField), {key});
    // The lines read again are a new model: the grid goes back to the cell.
    const int row = stillNew                          ? grid.model()->rowCount() - 1
                    : grid.currentIndex().isValid() ? grid.currentIndex().row()
                                                    : -1;
    // While the new row waits, it is the last one: five rows give row 4. Otherwise it is the row
    // the grid stands on after locate, or -1, which leaves the grid as it is.
    if (row >= 0 && column >= 0)
        grid.setCurrentIndex(grid.model()->index(row, column));
}

// `lines` must be open with all the fields named here. The captions "I" and "Q" are for display
// only; flagAt and spaceOnFlag go by the field names.
void showItemLines(ui::DBGrid &grid, db::Query &lines, const char *itemField, const QString &descCaption)
{
    label(lines, itemField, t(3008));
    label(lines, "Descript", descCaption);
    label(lines, "UOFMSALES", t(3143));
    label(lines, "Qty", t(3038));
    label(lines, "PickItem", L("I"));
    label(lines, "PickQty", L("Q"));
    lines.fieldByName(L("Qty")).displayFormat = L("0.00");
    // The description is as wide as its stored width, so an item's whole
    // name shows.
    widths(lines, {{itemField, 15}, {"UOFMSALES", 5}, {"Qty", 7}, {"PickItem", 2}, {"PickQty", 2}});
    grid.bind(&lines);
    orders::ShowItemTypePictures(grid, lines, L("TYPE"), 16);
}

// On false the caller must stop closing, and the lock stays with the record. On true the lock is
// gone, so nothing more may be written under it.
bool closeSaved(QCloseEvent *event, bool saved, std::unique_ptr<TRowLock> &lock)
{
    if (!saved) {
        event->ignore();
        return false;
    }
    lock.reset();
    return true;
}

// The group belongs to `parent` and owns the returned edit, so the caller must not delete it.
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

} // namespace zarn::ad::kitparts

#include "zarn/ui/LineGridEditor.h"

#include "zarn/ui/DataControls.h"
#include "zarn/ui/MaskEdit.h"
#include "zarn/ui/Prompt.h"

#include <QAbstractButton>
#include <QAbstractItemDelegate>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPersistentModelIndex>
#include <QScopedValueRollback>
#include <QStyleOptionViewItem>
#include <QTableView>
#include <QTimer>
#include <algorithm>

namespace zarn::ui {

namespace {

GridCalculator &calculatorSlot()
{
    static GridCalculator calculator;
    return calculator;
}

bool isEnter(int key)
{
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

bool calculable(CellKind kind)
{
    return kind == CellKind::Money || kind == CellKind::Quantity;
}

bool typed(CellKind kind)
{
    return kind != CellKind::ReadOnly;
}

bool matches(const QKeySequence &wanted, const QKeyEvent &key)
{
    return !wanted.isEmpty() && wanted[0] == QKeyCombination(key.modifiers(), Qt::Key(key.key()));
}


// A number as the calculator reads it: no group separators.
QString plainNumber(const QString &text)
{
    QString t = text.trimmed();
    t.remove(QLatin1Char(','));
    return t;
}

} // namespace

void SetGridCalculator(GridCalculator calculator)
{
    calculatorSlot() = std::move(calculator);
}

const GridCalculator &gridCalculator()
{
    return calculatorSlot();
}

// The editor open over one cell and what the cell held when it opened.
class LineGridEditor::Typing {
public:
    QPointer<QWidget> editor;
    QPersistentModelIndex index;
    // The cell as numbers too: a store that reads the rows again makes a new
    // model, and the index dies with the old one.
    int row = -1;
    int column = -1;
    QString field;
    QString original;
    // A store, a pick or the calculator is running: a focus lost to it is
    // no leaving.
    bool busy = false;
    // The calculator or a pick put the text: stored even where it reads as
    // the cell did, or a mask counts it as untyped.
    bool put = false;
};

LineGridEditor::LineGridEditor(QTableView *view, QList<LineGridColumn> columns, QObject *parent)
    : QObject(parent ? parent : view), view_(view), columns_(std::move(columns))
{
    // The view opens no editor of its own: every key comes here first.
    view_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view_->installEventFilter(this);
    view_->viewport()->installEventFilter(this);
    followModel();
    watchForm();
}

// The window the view stands in as it is now (a top-level window, or the
// form of an MDI child): closing it stores the cell being typed first, so
// the window's own closing sees it and nothing typed is lost.
void LineGridEditor::watchForm()
{
    QWidget *form = view_;
    while (form && !form->isWindow() && !qobject_cast<QMdiSubWindow *>(form->parentWidget()))
        form = form->parentWidget();
    if (form == form_)
        return;
    // The view's own filter stays: it is the editor's.
    if (form_ && form_ != view_)
        form_->removeEventFilter(this);
    form_ = form;
    if (form_ && form_ != view_)
        form_->installEventFilter(this);
}

// The view's model as it is now: a grid bound again has a new one, whose
// resets and moves the editor follows from then on.
void LineGridEditor::followModel()
{
    if (!view_ || (view_->model() == model_ && view_->selectionModel() == selection_))
        return;
    if (model_)
        disconnect(model_, nullptr, this, nullptr);
    if (selection_)
        disconnect(selection_, nullptr, this, nullptr);
    model_ = view_->model();
    selection_ = view_->selectionModel();
    if (model_)
        connect(model_, &QAbstractItemModel::modelReset, this, [this] {
            // A view being destroyed (its type already no view) resets the
            // model it deletes: nothing to put back.
            if (!qobject_cast<QTableView *>(static_cast<QObject *>(view_.data()))) {
                typing_.reset();
                return;
            }
            cancelTyping();
            applyWidths();
        });
    if (selection_)
        connect(selection_, &QItemSelectionModel::currentChanged, this, [this] { updatePickButton(); });
    applyWidths();
    updatePickButton();
}

LineGridEditor::~LineGridEditor() = default;

void LineGridEditor::setPickButton(QAbstractButton *button)
{
    if (pickButton_)
        disconnect(pickButton_, nullptr, this, nullptr);
    pickButton_ = button;
    if (button)
        connect(button, &QAbstractButton::clicked, this, [this] {
            pickCurrent();
            if (view_)
                view_->setFocus();
        });
    updatePickButton();
}

int LineGridEditor::columnOf(const QString &field) const
{
    if (field.isEmpty() || !view_)
        return -1;
    for (const LineGridColumn &c : columns_)
        if (c.field.compare(field, Qt::CaseInsensitive) == 0 && c.column >= 0)
            return c.column;
    auto *grid = qobject_cast<DBGrid *>(view_.data());
    DataSetModel *model = grid ? grid->dataSetModel() : nullptr;
    if (!model)
        return -1;
    for (int c = 0; c < model->columnCount(); ++c)
        if (const db::Field *f = model->fieldAt(c); f && f->name().compare(field, Qt::CaseInsensitive) == 0)
            return c;
    return -1;
}

const LineGridColumn *LineGridEditor::columnAt(int column) const
{
    if (column < 0)
        return nullptr;
    for (const LineGridColumn &c : columns_)
        if ((c.column >= 0 ? c.column : columnOf(c.field)) == column)
            return &c;
    return nullptr;
}

const LineGridColumn *LineGridEditor::currentColumn() const
{
    return view_ ? columnAt(view_->currentIndex().column()) : nullptr;
}

bool LineGridEditor::writable(const QModelIndex &index) const
{
    const LineGridColumn *c = index.isValid() ? columnAt(index.column()) : nullptr;
    if (!c)
        return false;
    // Through the model, only what it lets be written.
    if (!store_ && !index.flags().testFlag(Qt::ItemIsEditable))
        return false;
    return !allowed_ || allowed_(index.row(), c->field);
}

bool LineGridEditor::typable(const QModelIndex &index) const
{
    const LineGridColumn *c = index.isValid() ? columnAt(index.column()) : nullptr;
    return c && typed(c->kind) && c->takesTyping && writable(index);
}

QWidget *LineGridEditor::cellEditor() const
{
    return typing_ ? typing_->editor.data() : nullptr;
}

namespace {

// What an open cell editor holds, as it is stored.
QString editorValue(QWidget *editor)
{
    if (auto *box = qobject_cast<QComboBox *>(editor))
        return box->currentData().toString();
    if (auto *mask = qobject_cast<MaskEdit *>(editor); mask && mask->isMasked())
        return mask->value();
    if (auto *edit = qobject_cast<QLineEdit *>(editor))
        return edit->text();
    return {};
}

void setEditorValue(QWidget *editor, const QString &text)
{
    if (auto *mask = qobject_cast<MaskEdit *>(editor); mask && mask->isMasked())
        mask->setValue(text);
    else if (auto *edit = qobject_cast<QLineEdit *>(editor))
        edit->setText(text);
}

} // namespace

// The cell's text as the clerk edits it: a dataset grid's edit text when it
// writes through its model, else the text shown.
static QString cellText(const QModelIndex &index, bool throughModel)
{
    return index.data(throughModel ? Qt::EditRole : Qt::DisplayRole).toString().trimmed();
}

bool LineGridEditor::store(const QModelIndex &index, const QString &text)
{
    const LineGridColumn *c = columnAt(index.column());
    if (!c)
        return false;
    const int row = index.row();
    const QString field = c->field;
    bool stored = false;
    if (store_) {
        stored = runGuarded([&] { store_(row, field, text); });
    } else {
        // A dataset grid's model shows a refusal itself and answers false.
        QAbstractItemModel *model = view_->model();
        runGuarded([&] { stored = model->setData(index, text, Qt::EditRole); });
    }
    if (stored)
        emit cellStored(row, field);
    return stored;
}

void LineGridEditor::openEditor(const QString &start)
{
    const QModelIndex index = view_->currentIndex();
    const LineGridColumn *c = columnAt(index.column());
    if (!c)
        return;
    typing_ = std::make_unique<Typing>();
    typing_->index = index;
    typing_->row = index.row();
    typing_->column = index.column();
    typing_->field = c->field;
    typing_->original = cellText(index, !store_);
    QWidget *editor = nullptr;
    const auto entries = c->kind == CellKind::Choice && choices_ ? choices_(c->field) : QList<QPair<QString, QString>>{};
    if (c->kind == CellKind::Choice && !entries.isEmpty()) {
        // The key typed chooses the first entry whose code starts with it.
        auto *box = new QComboBox(view_->viewport());
        for (const auto &[code, text] : entries)
            box->addItem(code.trimmed() + QLatin1String(" - ") + text.trimmed(), code);
        int at = -1;
        for (int i = 0; i < box->count() && at < 0; ++i)
            if (box->itemData(i).toString().trimmed().startsWith(start.trimmed(), Qt::CaseInsensitive))
                at = i;
        box->setCurrentIndex(std::max(at, 0));
        editor = box;
    } else {
        // The grid's own delegate makes the editor (a masked field is typed
        // through its mask); one that is no line edit gives way to a plain one.
        QStyleOptionViewItem option;
        option.rect = view_->visualRect(index);
        QAbstractItemDelegate *delegate = view_->itemDelegateForIndex(index);
        editor = delegate ? delegate->createEditor(view_->viewport(), option, index) : nullptr;
        if (editor && !qobject_cast<QLineEdit *>(editor)) {
            delete editor;
            editor = nullptr;
        }
        if (!editor)
            editor = new QLineEdit(view_->viewport());
        // Placed before it takes the cell's text: an editor that grows with
        // its text keeps the width it first has.
        editor->setGeometry(view_->visualRect(index));
        auto *mask = qobject_cast<MaskEdit *>(editor);
        if (mask && mask->isMasked()) {
            delegate->setEditorData(mask, index);
            typing_->original = mask->value();
        } else {
            static_cast<QLineEdit *>(editor)->setText(typing_->original);
        }
    }
    editor->setObjectName(QStringLiteral("edCell"));
    // A screen reader names the field being typed by its column's title.
    editor->setAccessibleName(view_->model()->headerData(index.column(), Qt::Horizontal).toString().trimmed());
    if (qobject_cast<QComboBox *>(editor)) {
        QRect cell = view_->visualRect(index);
        cell.setWidth(std::max(cell.width(), 160));
        editor->setGeometry(cell);
    }
    editor->installEventFilter(this);
    typing_->editor = editor;
    editor->show();
    editor->setFocus();
    if (auto *edit = qobject_cast<QLineEdit *>(editor); edit && !start.isNull()) {
        // The key that opened the editor replaces what the cell held.
        edit->selectAll();
        for (const QChar ch : start) {
            QKeyEvent press(QEvent::KeyPress, ch.toUpper().unicode(), Qt::NoModifier, QString(ch));
            QCoreApplication::sendEvent(edit, &press);
        }
    }
}

void LineGridEditor::editCell(int row, const QString &field)
{
    const int column = columnOf(field);
    if (!view_ || !view_->model() || column < 0 || row < 0 || row >= view_->model()->rowCount())
        return;
    cancelTyping();
    view_->setCurrentIndex(view_->model()->index(row, column));
    view_->setFocus();
    if (typable(view_->currentIndex()))
        openEditor(QString());
}

bool LineGridEditor::finishTyping()
{
    if (!typing_ || !typing_->editor || typing_->busy)
        return false;
    QWidget *editor = typing_->editor;
    auto *mask = qobject_cast<MaskEdit *>(editor);
    if (mask && mask->isMasked() && !mask->isEdited() && !typing_->put) {
        cancelTyping();
        return true;
    }
    const QString text = editorValue(editor);
    if (text.trimmed() == typing_->original && !typing_->put) {
        cancelTyping();
        return true;
    }
    typing_->busy = true;
    bool stored = false;
    if (mask && mask->isMasked() && !mask->isComplete()) {
        const QString what = view_->model()->headerData(typing_->index.column(), Qt::Horizontal).toString();
        runGuarded([&] { mask->requireComplete(what); });
    } else {
        stored = store(typing_->index, text);
    }
    if (!typing_)
        return stored; // the store closed the grid's rows
    typing_->busy = false;
    if (!stored) {
        // Refused: the editor stays with what was typed.
        // A masked cell keeps its cursor where the gap is, to be filled;
        // plain text is selected, to be typed over.
        if (typing_->editor) {
            typing_->editor->setFocus();
            auto *edit = qobject_cast<QLineEdit *>(typing_->editor.data());
            if (edit && !(mask && mask->isMasked()))
                edit->selectAll();
        }
        return false;
    }
    cancelTyping();
    return true;
}

void LineGridEditor::cancelTyping()
{
    if (!typing_)
        return;
    const std::unique_ptr<Typing> gone = std::move(typing_);
    const int column = gone->column;
    if (QWidget *editor = gone->editor) {
        editor->removeEventFilter(this);
        editor->setObjectName(QString()); // gone, though deleted later
        // The focus back to the grid first: an editor hidden with the focus
        // hands it on as Tab does, which moves the grid to its next cell.
        if (view_ && editor->hasFocus())
            view_->setFocus();
        editor->hide();
        editor->deleteLater();
    }
    if (!view_)
        return;
    // Back on the cell (a store may have reloaded the rows).
    const int row = view_->currentIndex().isValid() ? view_->currentIndex().row() : gone->row;
    if (view_->model() && row >= 0 && row < view_->model()->rowCount() && column >= 0)
        view_->setCurrentIndex(view_->model()->index(row, column));
    view_->setFocus();
}

bool LineGridEditor::currentHasPick() const
{
    const LineGridColumn *c = currentColumn();
    return c && c->pick && writable(view_->currentIndex());
}

bool LineGridEditor::pickCurrent()
{
    if (!currentHasPick())
        return false;
    const LineGridColumn *c = currentColumn();
    const QModelIndex index = view_->currentIndex();
    const bool typing = isTyping();
    const QString current = typing ? editorValue(cellEditor()) : cellText(index, !store_);
    if (typing)
        typing_->busy = true;
    std::optional<QString> chosen;
    const auto pick = c->pick;
    runGuarded([&] { chosen = pick(index.row(), current); });
    if (typing_)
        typing_->busy = false;
    if (!chosen) {
        backFromWindow();
        return false;
    }
    if (!putResult(*chosen))
        return false;
    // The column may send the cursor on (the pick's column found again: the
    // store may have read the rows afresh).
    if (const LineGridColumn *picked = columnAt(index.column()); picked && !picked->afterPick.isEmpty())
        if (const int to = columnOf(picked->afterPick); to >= 0 && view_->currentIndex().isValid())
            goToCell(*view_.data(), view_->currentIndex().row(), to);
    return true;
}

bool LineGridEditor::calculateCurrent()
{
    const LineGridColumn *c = currentColumn();
    const QModelIndex index = view_ ? view_->currentIndex() : QModelIndex();
    if (!c || !calculable(c->kind) || !index.isValid())
        return false;
    if (!isTyping() && !writable(index))
        return false;
    const GridCalculator &calculator = gridCalculator();
    if (!calculator) {
        QApplication::beep();
        return false;
    }
    const QString start = plainNumber(isTyping() ? editorValue(cellEditor()) : cellText(index, !store_));
    if (typing_)
        typing_->busy = true;
    QString result;
    const bool put = calculator(start, c->kind == CellKind::Money && c->rounded, result);
    if (typing_)
        typing_->busy = false;
    if (!put) {
        backFromWindow();
        return false;
    }
    return putResult(result);
}

// Back from the calculator's or a pick's window: the grid's window is the
// active one again and the grid (or the cell's editor) has the keys.
void LineGridEditor::backFromWindow()
{
    if (QWidget *window = view_->window(); window && !window->isActiveWindow())
        window->activateWindow();
    if (QWidget *editor = cellEditor())
        editor->setFocus();
    else
        view_->setFocus();
}

// A value the calculator or a pick gave lands in the cell as typed text
// would; refused, it stays in the cell's editor for the clerk to mend.
bool LineGridEditor::putResult(const QString &text)
{
    backFromWindow();
    if (!isTyping()) {
        if (store(view_->currentIndex(), text))
            return true;
        // Refused, and said so once: the value waits in the cell's editor.
        if (typable(view_->currentIndex())) {
            openEditor(QString());
            setEditorValue(cellEditor(), text);
            typing_->put = true;
        }
        return false;
    }
    setEditorValue(cellEditor(), text);
    typing_->put = true;
    return finishTyping();
}


void LineGridEditor::moveNext()
{
    if (!view_ || !view_->model())
        return;
    const QModelIndex at = view_->currentIndex();
    const QList<int> order = typedColumnsInOrder();
    if (!at.isValid() || order.isEmpty())
        return;
    QHeaderView *header = view_->horizontalHeader();
    const LineGridColumn *here = columnAt(at.column());
    if (here && here->enter) {
        bool taken = false;
        const auto enter = here->enter;
        const int line = at.row();
        runGuarded([&] { taken = enter(line); });
        if (taken || !view_ || !view_->model())
            return;
    }
    if (here && here->nextNewLine) {
        appendLine(order.first());
        return;
    }
    if (here && !here->next.isEmpty()) {
        if (const int next = columnOf(here->next); next >= 0) {
            goToCell(*view_.data(), at.row(), next);
            return;
        }
    }
    const int pos = int(order.indexOf(at.column()));
    const int visual = header->visualIndex(at.column());
    for (int i = 0; i < order.size(); ++i)
        if (header->visualIndex(order.at(i)) > visual && (pos < 0 || i > pos)) {
            goToCell(*view_.data(), at.row(), order.at(i));
            return;
        }
    // Past the last cell of the line: the next line, or a new one.
    if (lineEnd_) {
        bool taken = false;
        const int line = at.row();
        runGuarded([&] { taken = lineEnd_(line); });
        if (taken)
            return;
    }
    const int row = at.row() + 1;
    QAbstractItemModel *model = view_->model();
    if (row >= model->rowCount() && model->canFetchMore(QModelIndex()))
        model->fetchMore(QModelIndex());
    if (row >= model->rowCount())
        appendLine(order.first());
    else
        goToCell(*view_.data(), row, order.first());
}

// A new line from the append hook, the cursor on its `column`.
void LineGridEditor::appendLine(int column)
{
    bool added = false;
    if (append_)
        runGuarded([&] { added = append_(); });
    // The hook may have read the rows again into a new model.
    if (!added || !view_ || !view_->model() || view_->model()->rowCount() == 0)
        return;
    goToCell(*view_.data(), view_->model()->rowCount() - 1, column);
}

QList<int> LineGridEditor::typedColumnsInOrder() const
{
    QList<int> order;
    QHeaderView *header = view_->horizontalHeader();
    for (int v = 0; v < header->count(); ++v) {
        const int column = header->logicalIndex(v);
        const LineGridColumn *c = columnAt(column);
        if (c && typed(c->kind) && !view_->isColumnHidden(column))
            order << column;
    }
    // A list with nothing to type: Enter walks its shown cells.
    if (order.isEmpty())
        for (int v = 0; v < header->count(); ++v)
            if (const int column = header->logicalIndex(v); columnAt(column) && !view_->isColumnHidden(column))
                order << column;
    return order;
}

void LineGridEditor::movePrevious()
{
    if (!view_ || !view_->model() || !view_->currentIndex().isValid())
        return;
    const QModelIndex at = view_->currentIndex();
    const int visual = view_->horizontalHeader()->visualIndex(at.column());
    int previous = -1;
    for (const int column : typedColumnsInOrder())
        if (view_->horizontalHeader()->visualIndex(column) < visual)
            previous = column;
    if (previous >= 0)
        goToCell(*view_.data(), at.row(), previous);
}

// Tab's step: the next cell on the right (or left), wrapping to the next (or
// previous) line, its editor opened when it may be typed.
void LineGridEditor::tabTo(int step)
{
    QAbstractItemModel *model = view_->model();
    const QModelIndex at = view_->currentIndex();
    QHeaderView *header = view_->horizontalHeader();
    int row = at.row();
    int visual = header->visualIndex(at.column());
    for (int tries = 0; tries < header->count(); ++tries) {
        visual += step;
        if (visual >= header->count()) {
            visual = 0;
            ++row;
        } else if (visual < 0) {
            visual = header->count() - 1;
            --row;
        }
        if (row < 0 || row >= model->rowCount())
            return;
        if (!view_->isColumnHidden(header->logicalIndex(visual)))
            break;
    }
    goToCell(*view_.data(), row, header->logicalIndex(visual));
    if (typable(view_->currentIndex()))
        openEditor(QString());
}

void LineGridEditor::applyWidths()
{
    if (!view_ || !view_->model())
        return;
    const QFontMetrics fm = view_->fontMetrics();
    for (const LineGridColumn &c : columns_) {
        const int column = c.column >= 0 ? c.column : columnOf(c.field);
        if (c.widthChars > 0 && column >= 0 && column < view_->model()->columnCount())
            setColumnTextWidth(*view_, column, textWidthForChars(fm, c.widthChars));
    }
}

void LineGridEditor::updatePickButton()
{
    if (!pickButton_ || !view_)
        return;
    const LineGridColumn *c = currentColumn();
    pickButton_->setEnabled(c && c->pick && (c->pickTriggers & PickByButton) && view_->currentIndex().isValid());
}

bool LineGridEditor::eventFilter(QObject *watched, QEvent *event)
{
    // A view being destroyed (already no view by its type) still sends
    // events while its children go: none of them is for the editor.
    if (!qobject_cast<QTableView *>(static_cast<QObject *>(view_.data())))
        return QObject::eventFilter(watched, event);
    followModel();
    QWidget *editor = cellEditor();
    if (watched == view_ && (event->type() == QEvent::Show || event->type() == QEvent::ParentChange))
        watchForm();
    // A window closed while a cell is typed: the text is stored first; a
    // refused one keeps the window open with its message and the typing.
    if (watched == form_ && event->type() == QEvent::Close) {
        if (editor && !finishTyping()) {
            event->ignore();
            return true;
        }
        return QObject::eventFilter(watched, event);
    }
    if (watched == view_ && event->type() == QEvent::FontChange)
        QTimer::singleShot(0, this, [this] { applyWidths(); });
    if (watched == view_->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        const QModelIndex index = view_->indexAt(static_cast<QMouseEvent *>(event)->position().toPoint());
        const LineGridColumn *c = columnAt(index.column());
        if (index.isValid() && c && c->pick && (c->pickTriggers & PickByDoubleClick)) {
            // The cell's pick, and nothing else a double click would do.
            if (editor && !finishTyping())
                return true;
            view_->setCurrentIndex(index);
            pickCurrent();
            return true;
        }
    }
    if (watched == view_ && event->type() == QEvent::KeyPress && !editor) {
        auto *key = static_cast<QKeyEvent *>(event);
        const LineGridColumn *c = currentColumn();
        if (!c || !view_->currentIndex().isValid()) {
            if (key->key() == Qt::Key_Escape && escape_ && view_->currentIndex().isValid())
                return escape_(view_->currentIndex().row());
            return QObject::eventFilter(watched, event);
        }
        if (c->pick && (c->pickTriggers & PickByKey) && matches(c->pickKey, *key)) {
            pickCurrent();
            return true;
        }
        if (key->key() == Qt::Key_F5 && calculable(c->kind)) {
            calculateCurrent();
            return true;
        }
        if (isEnter(key->key()) && (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
            moveNext();
            return true;
        }
        if (isEnter(key->key()) && (key->modifiers() & ~Qt::KeypadModifier) == Qt::ShiftModifier) {
            movePrevious();
            return true;
        }
        if (key->key() == Qt::Key_Escape)
            return escapeRow();
        const QString text = key->text();
        const bool printable =
            !text.isEmpty() && text.at(0).isPrint() && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
        if ((printable || key->key() == Qt::Key_F2) && typed(c->kind)) {
            // A cell that may not be typed now takes the key and does nothing.
            if (typable(view_->currentIndex()))
                openEditor(printable ? text : QString());
            return true;
        }
    }
    if (watched == view_ && event->type() == QEvent::KeyPress && editor) {
        // Keys typed on while the editor opens are its own. One it has no
        // use for (Shift alone, an arrow) comes up to the grid again: it is
        // dropped, as handing it on once more would never end.
        if (handingOn_)
            return true;
        QKeyEvent again(QEvent::KeyPress, static_cast<QKeyEvent *>(event)->key(),
                        static_cast<QKeyEvent *>(event)->modifiers(), static_cast<QKeyEvent *>(event)->text());
        const QScopedValueRollback<bool> handing(handingOn_, true);
        QCoreApplication::sendEvent(editor, &again);
        return true;
    }
    if (watched == editor && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        const LineGridColumn *c = currentColumn();
        if (key->key() == Qt::Key_Escape) {
            const int row = typing_->index.row();
            cancelTyping();
            if (escape_)
                escape_(row);
            return true;
        }
        if (isEnter(key->key())) {
            const bool back = key->modifiers() & Qt::ShiftModifier;
            if (finishTyping())
                back ? movePrevious() : moveNext();
            return true;
        }
        if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
            const int step = key->key() == Qt::Key_Backtab || (key->modifiers() & Qt::ShiftModifier) ? -1 : 1;
            if (finishTyping() && tabMoves_)
                tabTo(step);
            return true;
        }
        if (key->key() == Qt::Key_F5 && c && calculable(c->kind)) {
            calculateCurrent();
            return true;
        }
        if (c && c->pick && (c->pickTriggers & PickByKey) && matches(c->pickKey, *key)) {
            pickCurrent();
            return true;
        }
    }
    if (watched == editor && event->type() == QEvent::FocusOut && !typing_->busy) {
        // A choice list's own popup, or another window (a message, the
        // calculator), is no leaving.
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason)
            QTimer::singleShot(0, this, [this] {
                QWidget *open = cellEditor();
                auto *box = qobject_cast<QComboBox *>(open);
                const bool popup = box && box->view() && box->view()->isVisible();
                if (open && !open->hasFocus() && !typing_->busy && !popup)
                    finishTyping();
            });
    }
    return QObject::eventFilter(watched, event);
}

// Esc with nothing typed: the escape hook first, then a dataset row not yet
// posted goes back to what is stored.
bool LineGridEditor::escapeRow()
{
    const int row = view_->currentIndex().row();
    if (escape_ && escape_(row))
        return true;
    auto *grid = qobject_cast<DBGrid *>(view_.data());
    db::DataSet *ds = grid && grid->dataSetModel() ? grid->dataSetModel()->dataSet() : nullptr;
    if (ds && (ds->state() == db::DataSetState::Edit || ds->state() == db::DataSetState::Insert)) {
        const int column = view_->currentIndex().column();
        runGuarded([ds] { ds->cancel(); });
        // On the same cell of the line as stored (a cancelled new line: the
        // one the grid is left on).
        if (view_->currentIndex().isValid() && column >= 0)
            goToCell(*view_.data(), view_->currentIndex().row(), column);
        return true;
    }
    return false;
}

} // namespace zarn::ui

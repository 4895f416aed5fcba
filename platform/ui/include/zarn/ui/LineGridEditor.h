#pragma once
// The one way a clerk types into a line grid: attached to a table view (a
// DBGrid over a dataset, or a QTableWidget of the window's own rows) and
// told what each column is, it gives every grid the same keys:
//   - a printable key or F2 on a typed cell opens an editor over the cell,
//     made by the view's own delegate (a masked field is typed through its
//     mask); a choice cell opens a list of its entries, the key typed
//     choosing the first whose code starts with it;
//   - leaving the editor (Enter, Tab, a click elsewhere) stores the text:
//     through the store hook when one is set, else through the view's model
//     (a DBGrid writes the dataset's field, putting it into edit). A store
//     that throws is refused: the refusal is shown, the editor stays on the
//     cell with what was typed;
//   - Enter moves to the column's next cell (its `next`, else the next typed
//     column on the right), from the last cell of a line to the first typed
//     cell of the next line (or what the line-end hook does instead), and
//     past the last line asks the append hook for a new one; Shift+Enter
//     moves to the typed cell on the left (nothing at the first);
//   - Tab and Shift+Tab in a cell's editor store it and move to the cell on
//     the right or left, opening its editor, as a grid's own editing does
//     (setTabMoves(false): Tab only stores);
//   - F5 on a money or quantity cell opens the program's calculator on the
//     cell's value (or on what is being typed) and stores its result
//     (money rounded to 2 decimals unless the column says otherwise);
//   - a column's pick is opened by the triggers the column names (the pick
//     button, a key, a double click); the value chosen is stored as typed
//     text would be;
//   - Esc drops what is being typed; with nothing being typed it asks the
//     escape hook (a new line being typed may go) and otherwise cancels the
//     dataset's unposted row, so the stored row is left as it was;
//   - a column given a width in characters is that wide in the grid's font
//     (never narrower than its title), kept when the model resets or the
//     font changes.
// Cells of columns not listed, and read-only columns, take no typing; a
// grid with no typed column at all (a list) is walked by Enter over its
// read-only columns. A pick, F5 and typing open only where the cell may be
// written now: the store hook is set or the model lets it be written, and
// the allowed hook agrees (a read-only column with a pick and a store hook
// is picked, not typed).
// A window's own filter on the view, installed after the editor, sees keys
// first; a double click on a cell without a double-click pick is left to
// the window. A DBGrid bound again (a new model) is followed.
// The editor lives as long as its view (or the parent given).

#include <QKeySequence>
#include <QList>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QString>
#include <QTableView>
#include <functional>
#include <memory>
#include <optional>

class QAbstractButton;
class QModelIndex;
class QWidget;

namespace zarn::ui {

// What a column holds, for typing, Enter and F5.
enum class CellKind {
    Text,     // typed as text
    Money,    // typed; F5 opens the calculator, result to 2 decimals
    Quantity, // typed; F5 opens the calculator, result as it comes
    ReadOnly, // shown only; Enter passes over it
    Choice,   // chosen from the column's entries (choices hook)
};

// The ways a column's pick is opened; combine with |.
enum PickTrigger : unsigned {
    PickByButton = 1,      // the editor's pick button (setPickButton)
    PickByKey = 2,         // the column's pickKey
    PickByDoubleClick = 4, // a double click on the cell
};

// One column of the grid as the editor sees it; written as
//   LineGridColumn(QStringLiteral("ACCT")).picked(pickAcct, PickByButton | PickByDoubleClick).chars(14)
struct LineGridColumn {
    using Pick = std::function<std::optional<QString>(int row, const QString &current)>;

    LineGridColumn() = default;
    LineGridColumn(QString field, CellKind kind = CellKind::Text) : field(std::move(field)), kind(kind) {}
    // The view's column, for views that are not dataset grids.
    LineGridColumn &at(int viewColumn)
    {
        column = viewColumn;
        return *this;
    }
    LineGridColumn &then(QString nextField)
    {
        next = std::move(nextField);
        return *this;
    }
    // Enter from this column goes to a new line (the append hook), whatever
    // line the cursor is on.
    LineGridColumn &thenNewLine()
    {
        nextNewLine = true;
        return *this;
    }
    // Enter on this column, once what was typed is stored, asks `step`
    // first; true: it took the step (stored the line, went elsewhere).
    LineGridColumn &onEnter(std::function<bool(int row)> step)
    {
        enter = std::move(step);
        return *this;
    }
    LineGridColumn &picked(Pick opens, unsigned triggers = PickByButton, QKeySequence key = {})
    {
        pick = std::move(opens);
        pickTriggers = triggers;
        pickKey = std::move(key);
        return *this;
    }
    // Where the cursor goes on the same line once a pick's value is stored.
    LineGridColumn &pickGoesTo(QString nextField)
    {
        afterPick = std::move(nextField);
        return *this;
    }
    // The column takes no typing (printable keys and F2 do nothing) but is
    // visited by Enter and keeps its F5 and its pick.
    LineGridColumn &untyped()
    {
        takesTyping = false;
        return *this;
    }
    LineGridColumn &chars(int stored)
    {
        widthChars = stored;
        return *this;
    }
    // A money column whose calculator result is stored as it comes.
    LineGridColumn &unrounded()
    {
        rounded = false;
        return *this;
    }

    // The field the column shows (a DBGrid's column is found by it) and the
    // name the hooks are given. Views of the window's own rows name their
    // columns too.
    QString field;
    // The view's column; -1: found by `field` (DBGrid only).
    int column = -1;
    CellKind kind = CellKind::Text;
    // The field whose cell Enter goes to from this one, on the same line;
    // empty: the next typed column on the right (past the last, the next line).
    QString next;
    bool nextNewLine = false;
    // Enter's own step for this column; empty: the editor's.
    std::function<bool(int row)> enter;
    // Opens the column's pick for `row` on the cell's text; the value chosen,
    // or nothing when the user chose nothing. Empty: the column has no pick.
    Pick pick;
    unsigned pickTriggers = PickByButton;
    // With PickByKey: the key that opens the pick (say Qt::Key_F4).
    QKeySequence pickKey;
    // The field the cursor goes to once a pick's value is stored; empty: it
    // stays.
    QString afterPick;
    bool takesTyping = true;
    // The column's stored width in characters; 0: the grid's own width.
    int widthChars = 0;
    // Money: the calculator's result rounded to 2 decimals.
    bool rounded = true;
};

// The calculator every grid's F5 opens: on `start` (a cell's text, blank
// meaning 0), true and the result as text when the user put one; false when
// the text is not a number or the user closed it. The base layer installs
// the program's calculator once; tests install their own. Empty: F5 does
// nothing.
using GridCalculator = std::function<bool(const QString &start, bool round2, QString &result)>;
void SetGridCalculator(GridCalculator calculator);
const GridCalculator &gridCalculator();

class LineGridEditor : public QObject {
    Q_OBJECT
public:
    // Stores `text` typed (or put by F5 or a pick) into `field` of `row`, or
    // throws a refusal (EZarnException, a db error) that is shown.
    using Store = std::function<void(int row, const QString &field, const QString &text)>;
    // Adds a line after the last (Enter past the last cell); true when one
    // was added, the grid then going to its first typed cell.
    using Append = std::function<bool()>;
    // Enter past the last typed cell of line `row`, in place of going to the
    // next line; true when it was taken (the hook put the grid where it goes).
    using LineEnd = std::function<bool(int row)>;
    // Esc with nothing being typed, on `row`; true when it was taken (say, the
    // new line being typed went).
    using Escape = std::function<bool(int row)>;
    // Whether `field` of `row` may be typed now (a cell that may not takes the
    // key and does nothing).
    using Allowed = std::function<bool(int row, const QString &field)>;
    // Code and text of each entry of a Choice column.
    using Choices = std::function<QList<QPair<QString, QString>>(const QString &field)>;

    LineGridEditor(QTableView *view, QList<LineGridColumn> columns, QObject *parent = nullptr);
    ~LineGridEditor() override;

    void setStore(Store store) { store_ = std::move(store); }
    void setAppend(Append append) { append_ = std::move(append); }
    void setLineEnd(LineEnd lineEnd) { lineEnd_ = std::move(lineEnd); }
    // Whether Tab in a cell's editor moves on (true, the default) or only
    // stores.
    void setTabMoves(bool moves) { tabMoves_ = moves; }
    void setEscape(Escape escape) { escape_ = std::move(escape); }
    void setAllowed(Allowed allowed) { allowed_ = std::move(allowed); }
    void setChoices(Choices choices) { choices_ = std::move(choices); }
    // The button that opens the current cell's pick (PickByButton): on while
    // the current cell has one, clicked runs it. A window whose button serves
    // other controls too calls pickCurrent() itself instead.
    void setPickButton(QAbstractButton *button);

    QTableView *view() const { return view_; }
    // The description of view column `column`; null for a column not listed.
    const LineGridColumn *columnAt(int column) const;
    // The view column of `field`; -1 when none.
    int columnOf(const QString &field) const;

    // Whether the current cell has a pick, and opens it (true when a value
    // was chosen and stored).
    bool currentHasPick() const;
    bool pickCurrent();
    // F5 on the current cell; true when a result was stored.
    bool calculateCurrent();
    // Enter's step from the current cell (the editor closed), and
    // Shift+Enter's.
    void moveNext();
    void movePrevious();
    // Puts the grid on `field` of `row` and opens its editor.
    void editCell(int row, const QString &field);

    // The editor over the cell, while something is being typed.
    QWidget *cellEditor() const;
    bool isTyping() const { return cellEditor() != nullptr; }
    // Stores what is being typed; false when it was refused (the editor stays).
    bool finishTyping();
    // Drops what is being typed.
    void cancelTyping();

    // Sets the listed widths again (done by itself on a reset or font change).
    void applyWidths();

signals:
    // A cell's value was stored (typed, by F5 or by a pick).
    void cellStored(int row, const QString &field);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    class Typing;
    const LineGridColumn *currentColumn() const;
    bool writable(const QModelIndex &index) const;
    bool typable(const QModelIndex &index) const;
    void followModel();
    void watchForm();
    bool store(const QModelIndex &index, const QString &text);
    bool putResult(const QString &text);
    void backFromWindow();
    bool escapeRow();
    QList<int> typedColumnsInOrder() const;
    void tabTo(int step);
    void appendLine(int column);
    void openEditor(const QString &start);
    void updatePickButton();

    QPointer<QTableView> view_;
    // The window (or MDI child) the view stands in, whose closing stores
    // what is being typed first.
    QPointer<QWidget> form_;
    QList<LineGridColumn> columns_;
    Store store_;
    Append append_;
    LineEnd lineEnd_;
    bool tabMoves_ = true;
    // A key handed on to the cell's editor is on its way: one the editor
    // passes up comes back to the grid and must not be handed on again.
    bool handingOn_ = false;
    Escape escape_;
    Allowed allowed_;
    Choices choices_;
    QPointer<QAbstractButton> pickButton_;
    QPointer<QAbstractItemModel> model_;
    QPointer<QItemSelectionModel> selection_;
    std::unique_ptr<Typing> typing_;
};

} // namespace zarn::ui

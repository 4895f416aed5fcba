#pragma once
// The bands a ledger program's batch entry window is built of: the header
// band and its edits, the messages, totals and info bands, a grid's box with
// the arrows that move its current row, the grid's pop-up commands, the find
// group and the command row. Each window lays the bands out and keeps what
// differs; every control keeps its object name and caption.

#include "zarn/ledgers/BatchRows.h"
#include "zarn/ledgers/BatchWindow.h"
#include "zarn/ledgers/SaveBtch.h"
#include "zarn/db/Money.h"
#include "zarn/db/Table.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <initializer_list>
#include <optional>

class QAction;
class QComboBox;
class QGroupBox;
class QLabel;
class QLayout;
class QLineEdit;
class QPushButton;
class QVBoxLayout;
class QWidget;

namespace zarn::ledgers {

// The "Batch Information" band: the header's date, period, total (in
// `priceFormat`) and description edits, each captioned by its text and
// watched by `filter`; without `period` the period edit is left out.
QGroupBox *BatchHeaderBand(db::Table &header, const QString &priceFormat, QObject *filter, bool period,
                           const QString &descCaption);

// The "Messages" band: one red label for each of `labels`, in order.
QGroupBox *BatchMessagesBand(std::initializer_list<QLabel **> labels);

// A figure of a totals or info band: kept in `label`, named `name` (none
// when null); with `caption` set its caption is a buddy label kept there
// (a row the window may hide).
struct TBandLabel {
    QLabel **label;
    const char *text;
    const char *name = nullptr;
    QLabel **caption = nullptr;
};
QGroupBox *LabelBand(const QString &title, std::initializer_list<TBandLabel> rows);

// An amount as a totals band shows it: to the cent, in `format`.
QString BandMoney(db::Money m, const QString &format);

// The arrows that move a grid's current row to the first place, up, down or
// to the last, kept in `arrows`, in a column closed by a stretch.
struct TArrowLook {
    bool accessibleNames = false; // each arrow named by its caption
    bool autoDefault = false;     // the arrows take Enter as a dialog's buttons do
};
QVBoxLayout *ArrowColumn(QList<QPushButton *> &arrows, const std::function<void(ListMove)> &move,
                         TArrowLook look = {});
// A box titled `title` with `grid` taking the room beside `arrows`.
QGroupBox *GridWithArrows(const QString &title, QWidget *grid, QVBoxLayout *arrows);

// A command of a grid's pop-up menu, owned by `owner`.
QAction *GridCommand(QWidget *grid, QObject *owner, const QString &caption, const QString &name,
                     const std::function<void()> &run);

// The find group: the text, the column it is looked for in, Find and Find
// Again (off until a find has found).
struct TFindGroup {
    QGroupBox *box = nullptr;
    QLineEdit *edit = nullptr;
    QComboBox *by = nullptr;
    QPushButton *find = nullptr, *again = nullptr;
};
struct TFindGroupOptions {
    const char *boxName;   // null: the box keeps no name
    const char *editName;
    const char *byName;
    QStringList columns;
    int current = -1;          // the column chosen at first (-1: the first)
    bool columnClears = true;  // choosing another column clears the text
    bool returnWhenOn = false; // Return finds only while Find is on
};
// `find` runs Find (false) or Find Again (true); `edited` follows a change
// of the text, after Find Again has gone off.
TFindGroup BatchFindGroup(QObject *owner, const TFindGroupOptions &options, const std::function<void(bool again)> &find,
                          const std::function<void()> &edited);
// A find's outcome: Find Again on when it found, else 6077 says so.
void ShowFound(const TFindGroup &group, bool found);

// The command row: the buttons in order in one row, or with `perRow` in rows
// of that many.
QLayout *BatchButtonRow(const QList<TBatchButton> &defs, int perRow = 0);

// The two grids of a batch window turned on and off: the first while the
// second's row rests and the batch is `settled` (or a row of the first is
// being typed, or it has none); the second while the first rests on a row,
// greyed when off with `greySecond`. No second grid: null.
struct TGridsAtRest {
    bool firstBrowse, secondBrowse, settled, empty;
};
void EnableBatchGrids(ui::DBGrid *first, ui::DBGrid *second, const TGridsAtRest &rest, bool greySecond);

// Add: `add` makes the new row, then `grid` takes the focus on its `field`
// (the grid's column stays where `field` is empty).
void AddBatchRow(ui::DBGrid *grid, const QString &field, const std::function<void()> &add);
// A grid's rows with what Delete does there: give up the row being typed
// (`cancel`) or delete the stored one (`remove`); null rows for a grid the
// window does not have.
struct TRowCommands {
    db::DataSet *rows;
    std::function<void()> cancel, remove;
};
// Delete: a row being typed is given up (the second grid's first); else
// the stored row is deleted, of the second grid `inSecond`, else of the first.
void DeleteBatchRow(const TRowCommands &first, const TRowCommands &second, bool inSecond);

// The grid the focus is in: `second` when it (or its cell editor) has the
// focus, else `first`.
ui::DBGrid *FocusedGrid(const QWidget *focus, ui::DBGrid *first, ui::DBGrid *second);

// "Change Amount" of a document that has lines: asks from `current` until an
// amount is given that is not nought (6087, 6238), then `change` takes it;
// cancelled, nothing changes. A blank answer asks again with
// `blankAsksAgain`, else is no amount.
void AskChangedAmount(db::Money current, bool blankAsksAgain, const std::function<void(db::Money)> &change);

// Save Batch of an invoice batch: 6239 while `empty`; else `check`, then
// 5189 asks whether to save it as a new recurring batch (the save dialog
// for `ledger` with `description` and help `helpContext`, then `saveNew`)
// or over one `pickReplaced` chooses (then `replace`).
struct TSaveBatch {
    bool empty;
    std::function<void()> check;
    QString ledger;
    QString description;
    int helpContext;
    std::function<void(const QString &description, const RecurringBatchReminder &reminder)> saveNew;
    std::function<std::optional<QString>()> pickReplaced;
    std::function<void(const QString &code)> replace;
};
void SaveInvoiceBatch(const TSaveBatch &save);

} // namespace zarn::ledgers

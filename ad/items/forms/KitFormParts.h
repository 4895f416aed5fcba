#pragma once
// What the windows of kits, presets and templates share: small widget
// helpers of their pages and buttons, the flow of a list over one
// record's page, and the grid moves of their lines grids.

#include "zarn/ad/KitForms.h"
#include "zarn/ad/KitRules.h"
#include "zarn/ui/DataControls.h"
#include "zarn/ui/LineGridEditor.h"

#include <QString>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>

class QCloseEvent;
class QEvent;
class QHBoxLayout;
class QMdiSubWindow;
class QVBoxLayout;

namespace zarn::ad::kitparts {

QString L(const char *text);

QHBoxLayout *buttonRow(std::initializer_list<QPushButton *> buttons);

void label(db::Query &q, const char *field, const QString &caption);

void hideFields(db::Query &q, std::initializer_list<const char *> fields);

// Column widths in digits, so that a line's quantity and marks show beside
// its description.
void widths(db::Query &q, std::initializer_list<std::pair<const char *, int>> fields);

QString typed(const QString &text, int width);

QString shownQty(const QVariant &v);

// A look-up choice over a table's code and description; the first entry is
// empty.
void fillChoice(QComboBox *cb, const db::ConnectionPtr &con, const QString &sql);

void choose(QComboBox *cb, const QString &code);

// A window just opened is the one worked in, in front of the others.
QMdiSubWindow *inFront(QMdiSubWindow *child);

// The mark ("PickItem" or "PickQty") a lines grid column shows; null for
// any other column.
const char *flagAt(ui::DBGrid &grid, int column);

// True while the grid has the focus on a row of its data set with the
// current cell in the column of field `name`: the cell Pick fills.
bool workingInColumn(ui::DBGrid &grid, const char *name);

// Moves of the grid's current row or column call `moved` (a window's button
// states); the connections of an earlier binding are dropped first.
void followCell(ui::DBGrid &grid, QObject *owner, QMetaObject::Connection &row, QMetaObject::Connection &column,
                const std::function<void()> &moved);

// The pick of an item cell: the item picker over `types` starting at the
// cell's item; nothing when nothing was chosen.
std::function<std::optional<QString>(int row, const QString &current)> itemPick(const TItemTypes &types);

// A lines window's own Pick: the pick of the lines grid's current cell. The
// button does not take the focus from the grid, which would turn it off.
void wireLinePick(QPushButton *pick, QObject *owner, ui::LineGridEditor &editor);

// Focus coming to or leaving a grid, which turns a window's Pick on or off.
bool focusMoves(QEvent *event);

// A blank typed on the "I" or "Q" column of a lines grid.
bool spaceOnFlag(QEvent *event, ui::DBGrid &grid);

// The item types an option list's Pick offers.
TItemTypes pickTypes(TOptionList list);

// The tab change happens without running its page rules.
void quietly(QTabWidget *pages, int page);

// A page of the window's tabs, named as tests and tab order know it.
QWidget *addPage(QTabWidget *pages, const char *name, const QString &caption);

// A grid over `q`, its rows printed under `title`.
ui::DBGrid *namedGrid(db::Query *q, const QString &title, QWidget *parent, const char *name);

// A double click on the list opens the record's page.
void openOnDoubleClick(ui::DBGrid *list, QTabWidget *pages);

// The find group of a list found by its description only.
QGroupBox *descriptionFind(QWidget *page, QObject *owner, QLineEdit *&edFind, QPushButton *&bbnFind, QCheckBox *&ckbDesc,
                           const QString &caption, const std::function<void()> &refresh);

// A button's click runs `work`, a refusal shown.
void onClick(QPushButton *b, QObject *owner, const std::function<void()> &work);

QPushButton *helpButton(QWidget *owner);

// The button that opens the current line's dialog.
QPushButton *editLineButton(QWidget *owner);

// A double click on a lines grid turns the mark of the column over where it
// has one (`toggle`); elsewhere it does nothing (a cell with a pick opens it).
void wireLineClicks(ui::DBGrid *grid, QObject *owner, const std::function<bool(int)> &toggle);

// Typing into the description marks the record changed.
void markEdits(QLineEdit *edit, QObject *owner, bool &dirty, const std::function<void()> &updateButtons);

// The grid's row that is the new line being typed: its key reads 0.
bool onNewRow(const db::Query &lines, const char *keyField);

// Puts the grid on the new row (the last) at `firstField` and opens its editor.
void editNewRow(ui::LineGridEditor &editor, const QString &firstField);

// The page flow of a list (page 0) over one record's page: leaving the
// record saves it (`post`; refused, its page stays); entering it while no
// record is held takes the list's current row, held and loaded by `hold`
// (refused, or with the list empty, the list stays).
void showListOrRecord(int page, const std::function<void(int)> &setPage, std::unique_ptr<TRowLock> &lock, bool inserting,
                      const db::Query &list, const std::function<bool()> &post, const std::function<void()> &refreshList,
                      const std::function<void()> &hold);

// After a line was put: the lines read again, the grid on the same cell of
// the stored line or, while the new row still waits for cells, of the new row.
void showPutLine(ui::DBGrid &grid, db::Query &lines, const std::function<void()> &refresh, const char *keyField,
                 const QVariant &key, bool stillNew);

// Captions, widths and type icons of kit or preset lines, bound to `grid`.
void showItemLines(ui::DBGrid &grid, db::Query &lines, const char *itemField, const QString &descCaption);

// Closing saves what is pending first; a refusal keeps the window open.
bool closeSaved(QCloseEvent *event, bool saved, std::unique_ptr<TRowLock> &lock);

// The record's description, in its own group on the record's page.
QLineEdit *descriptionGroup(QVBoxLayout *page, QWidget *parent, const QString &title, const QString &caption,
                            int maxLength);

} // namespace zarn::ad::kitparts

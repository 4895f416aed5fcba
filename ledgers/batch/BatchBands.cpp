/*
 * Builds the shared parts of the batch windows and holds the small decisions those windows have in
 * common. The builders make widgets and hand them back by return value, through pointers the
 * caller supplies or in a struct, while the window's own behaviour comes in as callbacks. The rest
 * decides which grid is enabled, what a delete acts on, and how an amount or a saved batch is
 * asked for. No state is kept here between calls: it lives in the widgets, the data sets and the
 * arguments.
 */
#include "zarn/ledgers/BatchBands.h"

#include "zarn/ledgers/BatchGrid.h"

#include "zarn/common/Messages.h"
#include "zarn/db/NumberText.h"
#include "zarn/ui/DataControls.h"
#include "zarn/ui/Prompt.h"

#include <QAction>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace zarn::ledgers {

namespace {

QString bs(const char *s) { return QString::fromLatin1(s); }

} // namespace

QGroupBox *BatchHeaderBand(db::Table &header, const QString &priceFormat, QObject *filter, bool period,
                           const QString &descCaption)
{
    auto *box = new QGroupBox(bs("Batch Information"));
    auto *form = new QFormLayout(box);
    // The format is set on the table's field, not on the edit, so it belongs to the header table
    // and outlives this band.
    header[bs("TOTAL")].displayFormat = priceFormat;
    const struct {
        const char *field, *name;
        QString caption;
    } edits[] = {{"DATE", "edtDate", bs("Date")},
                 {"PERIOD", "edtPeriod", bs("Period")},
                 {"TOTAL", "edtTotal", bs("Total")},
                 {"DESC", "edtDesc", descCaption}};
    for (const auto &e : edits) {
        // Without a period the band has three rows: date, total and description.
        if (!period && QLatin1String(e.field) == QLatin1String("PERIOD"))
            continue;
        auto *edit = new ui::DBEdit(&header, QLatin1String(e.field), e.caption);
        edit->setObjectName(QLatin1String(e.name));
        // A double-click on the date or the period picks, where the window has it so.
        edit->installEventFilter(filter);
        form->addRow(e.caption + bs(" :"), edit);
    }
    return box;
}

// Each entry is the address of a caller's label pointer, filled in before the return. The labels
// start without text and belong to the box, so the pointers are good only as long as it lives.
QGroupBox *BatchMessagesBand(std::initializer_list<QLabel **> labels)
{
    auto *box = new QGroupBox(bs("Messages"));
    auto *lay = new QVBoxLayout(box);
    for (QLabel **l : labels) {
        *l = new QLabel;
        (*l)->setStyleSheet(bs("color: #b00000"));
        lay->addWidget(*l);
    }
    return box;
}

QGroupBox *LabelBand(const QString &title, std::initializer_list<TBandLabel> rows)
{
    auto *box = new QGroupBox(title);
    auto *form = new QFormLayout(box);
    for (const TBandLabel &r : rows) {
        *r.label = new QLabel;
        if (r.name)
            (*r.label)->setObjectName(QLatin1String(r.name));
    }
    for (const TBandLabel &r : rows) {
        // A row that supplies a caption pointer gets its caption label back, so the window can
        // change it later. Otherwise the form makes the caption itself from the text.
        if (r.caption)
            *r.caption = ui::addLabeled(form, QLatin1String(r.text), *r.label);
        else
            form->addRow(QLatin1String(r.text), *r.label);
    }
    return box;
}

// Rounds to two decimals before the format is applied: 12.346 is formatted as 12.35.
QString BandMoney(db::Money m, const QString &format)
{
    return db::formatValue(db::FieldType::Money, QVariant::fromValue(m.rounded(2)), format);
}

QVBoxLayout *ArrowColumn(QList<QPushButton *> &arrows, const std::function<void(ListMove)> &move, TArrowLook look)
{
    auto *column = new QVBoxLayout;
    const struct {
        const char *name, *caption;
        ListMove move;
    } defs[] = {{"sbFirst", "First", ListMove::First},
                {"sbPrior", "Up", ListMove::Prior},
                {"sbNext", "Down", ListMove::Next},
                {"sbLast", "Last", ListMove::Last}};
    for (const auto &a : defs) {
        auto *b = new QPushButton(QLatin1String(a.caption));
        b->setObjectName(QLatin1String(a.name));
        if (look.accessibleNames)
            b->setAccessibleName(QLatin1String(a.caption));
        // Inside a dialog a push button is auto-default unless told otherwise, and Enter could
        // then press an arrow.
        if (!look.autoDefault)
            b->setAutoDefault(false);
        const ListMove m = a.move;
        // Both the callback and the direction are captured by value, since the click comes long
        // after this loop and the caller's argument are gone.
        QObject::connect(b, &QPushButton::clicked, b, [move, m] { move(m); });
        // Appended in the order First, Up, Down, Last. What the list already held stays in front.
        arrows << b;
        column->addWidget(b);
    }
    column->addStretch();
    return column;
}

QGroupBox *GridWithArrows(const QString &title, QWidget *grid, QVBoxLayout *arrows)
{
    auto *box = new QGroupBox(title);
    auto *lay = new QHBoxLayout(box);
    lay->addWidget(grid, 1);
    lay->addLayout(arrows);
    return box;
}

QAction *GridCommand(QWidget *grid, QObject *owner, const QString &caption, const QString &name,
                     const std::function<void()> &run)
{
    // With this policy the grid shows its own actions as the context menu, so each call adds one
    // entry to the same menu.
    grid->setContextMenuPolicy(Qt::ActionsContextMenu);
    auto *act = new QAction(caption, owner);
    act->setObjectName(name);
    // The owner is both the action's parent and the connection's context: once it is destroyed the
    // command is gone and run is no longer called.
    QObject::connect(act, &QAction::triggered, owner, run);
    grid->addAction(act);
    return act;
}

TFindGroup BatchFindGroup(QObject *owner, const TFindGroupOptions &options, const std::function<void(bool again)> &find,
                          const std::function<void()> &edited)
{
    TFindGroup g;
    g.box = new QGroupBox(LoadZarnResString(5033));
    if (options.boxName)
        g.box->setObjectName(QLatin1String(options.boxName));
    auto *fl = new QGridLayout(g.box);
    g.edit = new QLineEdit;
    g.edit->setObjectName(QLatin1String(options.editName));
    g.edit->setAccessibleName(LoadZarnResString(5033));
    g.by = new QComboBox;
    g.by->setObjectName(QLatin1String(options.byName));
    g.by->setAccessibleName(LoadZarnResString(5034));
    g.by->addItems(options.columns);
    // A negative value leaves the combo box on the entry it chose when the columns were added.
    if (options.current >= 0)
        g.by->setCurrentIndex(options.current);
    g.find = new QPushButton(LoadZarnResString(2007));
    g.find->setObjectName(bs("btnFind"));
    g.again = new QPushButton(LoadZarnResString(2017));
    g.again->setObjectName(bs("btnFindAgain"));
    fl->addWidget(g.edit, 0, 0, 1, 2);
    fl->addWidget(new QLabel(LoadZarnResString(5034)), 1, 0);
    fl->addWidget(g.by, 1, 1);
    fl->addWidget(g.find, 2, 0);
    fl->addWidget(g.again, 2, 1);
    QPushButton *again = g.again;
    // Find again is good only for the text last found, so any edit turns it off before the window
    // hears of the change.
    QObject::connect(g.edit, &QLineEdit::textChanged, owner, [again, edited] {
        again->setEnabled(false);
        edited();
    });
    // Connected after the columns are filled, so the starting choice clears nothing. Later, a
    // column change that empties the edit also fires textChanged, which turns Find again off and
    // calls edited.
    if (options.columnClears)
        QObject::connect(g.by, &QComboBox::currentIndexChanged, g.edit, &QLineEdit::clear);
    QPushButton *findButton = g.find;
    const bool whenOn = options.returnWhenOn;
    // With returnWhenOn, Return does nothing while Find is disabled. Without it, Return searches
    // whatever the button's state.
    QObject::connect(g.edit, &QLineEdit::returnPressed, owner, [find, findButton, whenOn] {
        if (!whenOn || findButton->isEnabled())
            find(false);
    });
    QObject::connect(g.find, &QPushButton::clicked, owner, [find] { find(false); });
    QObject::connect(g.again, &QPushButton::clicked, owner, [find] { find(true); });
    g.again->setEnabled(false);
    return g;
}

// For the window to call with the result of a search. A miss turns Find again off until a later
// search succeeds.
void ShowFound(const TFindGroup &group, bool found)
{
    group.again->setEnabled(found);
    if (!found)
        ui::showMessage(ui::MessageKind::Info, 6077, LoadZarnResString(6077));
}

QLayout *BatchButtonRow(const QList<TBatchButton> &defs, int perRow)
{
    const QList<QPushButton *> made = BatchButtons(defs);
    QLayout *row = nullptr;
    if (perRow > 0) {
        auto *grid = new QGridLayout;
        // Fills row by row: with three per row, button 4 (counted from 0) goes to row 1, column 1.
        // Zero or less puts all buttons on one line.
        for (int i = 0; i < made.size(); ++i)
            grid->addWidget(made[i], i / perRow, i % perRow);
        row = grid;
    } else {
        auto *line = new QHBoxLayout;
        for (QPushButton *b : made)
            line->addWidget(b);
        row = line;
    }
    for (QPushButton *b : made)
        // Pick acts on the control the clerk is in: clicking it leaves the focus there.
        if (b->objectName() == QLatin1String("btnPick"))
            b->setFocusPolicy(Qt::NoFocus);
    return row;
}

void EnableBatchGrids(ui::DBGrid *first, ui::DBGrid *second, const TGridsAtRest &rest, bool greySecond)
{
    // The first grid is on only while the second is browsing, and then only if it is settled,
    // being edited or empty. With both browsing, rows present and nothing settled, the first is
    // off and the second on. While the first is edited the second is off, and with no rows the
    // second has nothing to belong to and stays off.
    first->setEnabled(rest.secondBrowse && (rest.settled || !rest.firstBrowse || rest.empty));
    if (!second)
        return;
    second->setEnabled(rest.firstBrowse && !rest.empty);
    if (greySecond)
        second->setStyleSheet(second->isEnabled() ? QString() : bs("color: grey"));
}

void AddBatchRow(ui::DBGrid *grid, const QString &field, const std::function<void()> &add)
{
    // The row is added first, so the focus and the column land on the new row. If add throws, the
    // focus stays where it was.
    add();
    grid->setFocus();
    ToGridColumn(grid, field);
}

// A row still being typed is cancelled instead of a stored one being deleted. The second set is
// looked at first, so with both in edit only its row is dropped and the first is left for another
// call. Where the clerk is counts only when neither is in edit.
void DeleteBatchRow(const TRowCommands &first, const TRowCommands &second, bool inSecond)
{
    for (const TRowCommands *typed : {&second, &first})
        if (typed->rows && typed->rows->state() != db::DataSetState::Browse) {
            typed->cancel();
            return;
        }
    if (inSecond)
        second.remove();
    else
        first.remove();
}

ui::DBGrid *FocusedGrid(const QWidget *focus, ui::DBGrid *first, ui::DBGrid *second)
{
    // isAncestorOf does not count the widget itself, hence the separate equality test. It also
    // catches a cell editor inside the second grid. No focus at all gives the first grid.
    return second && focus && (focus == second || second->isAncestorOf(focus)) ? second : first;
}

void AskChangedAmount(db::Money current, bool blankAsksAgain, const std::function<void(db::Money)> &change)
{
    QString text = db::formatValue(db::FieldType::Money, QVariant::fromValue(current), bs("0.00"));
    for (;;) {
        const auto typed =
            ui::prompter().inputText(5359, LoadZarnResString(5359, {6}), LoadZarnResString(6), text);
        if (!typed)
            return;
        // Kept so that the next prompt shows what was typed, not the amount it started from.
        text = *typed;
        if (blankAsksAgain && text.trimmed().isEmpty())
            continue;
        const auto amount = db::typedMoney(text.trimmed());
        if (!amount) {
            ui::showMessage(ui::MessageKind::Error, 6087, LoadZarnResString(6087));
            continue;
        }
        // Tested after rounding: 0.004 counts as zero and is refused.
        if (amount->rounded(2).isZero()) {
            ui::showMessage(ui::MessageKind::Error, 6238, LoadZarnResString(6238, {7}));
            continue;
        }
        // The amount is passed on as typed, not rounded: 1.236 arrives as 1.236.
        change(*amount);
        return;
    }
}

void SaveInvoiceBatch(const TSaveBatch &save)
{
    if (save.empty) {
        ui::showMessage(ui::MessageKind::Info, 6239, LoadZarnResString(6239, {246}));
        return;
    }
    // Runs before the question, so an exception from the check ends the save with nothing asked or
    // stored.
    if (save.check)
        save.check();
    const ui::Button answer = ui::showMessage(ui::MessageKind::Confirm, 5189, LoadZarnResString(5189),
                                              ui::Button::Yes | ui::Button::No | ui::Button::Cancel);
    // Yes saves a new batch, No replaces one the clerk picks, and Cancel falls through both
    // branches and saves nothing.
    if (answer == ui::Button::Yes) {
        QString description = save.description;
        RecurringBatchReminder reminder;
        if (SaveRecurringBatchDialog(save.ledger, description, save.helpContext, reminder) != QDialog::Accepted)
            return;
        save.saveNew(description, reminder);
    } else if (answer == ui::Button::No) {
        const std::optional<QString> code = save.pickReplaced();
        // No value means that the clerk picked nothing, and no batch is replaced.
        if (code)
            save.replace(*code);
    }
}

} // namespace zarn::ledgers

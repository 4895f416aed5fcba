#pragma once
// The lines and records of the kit, preset and invoice template windows:
// the new row typed at a grid's end, lines stored under their row locks,
// the line dialogs, and the save of a described record.

#include "KitFormParts.h"
#include "zarn/ad/ItemDetDM.h"
#include "zarn/common/Messages.h"
#include "zarn/db/Query.h"
#include "zarn/ui/Prompt.h"

#include <QCheckBox>
#include <QLineEdit>
#include <optional>

namespace zarn::ad::kitparts {

// What a kit line and a preset line share, read from the lines grid's
// current row (`itemField` names the item's column).
template <class Line>
void readItemLine(Line &line, const db::Query &lines, const char *itemField)
{
    line.item = lines.fieldByName(QLatin1String(itemField)).value().toString();
    line.qty = lines.fieldByName(QStringLiteral("Qty")).value();
    line.descript = lines.fieldByName(QStringLiteral("Descript")).value().toString();
    line.pickItem = lines.fieldByName(QStringLiteral("PickItem")).value().toBool();
    line.pickQty = lines.fieldByName(QStringLiteral("PickQty")).value().toBool();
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

// A new line typed into an empty row at the grid's end (`fresh` its
// defaults), its first cell in edit; a row already being typed is taken up.
template <class Line>
void openNewRow(std::optional<Line> &newLine, const Line &fresh, ui::LineGridEditor &editor, const QString &firstField,
                const std::function<void()> &refreshLines)
{
    if (!newLine) {
        newLine = fresh;
        refreshLines();
    }
    editNewRow(editor, firstField);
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

// The typing of kit or preset lines: the item (picked over the rules' types
// by Pick and a double click), the description and the quantity (F5 its
// calculator) are typed, each taken by the line `at` reads as the line
// dialog checks it, and put. The marks "I" and "Q" are visited by Enter but
// take no typing: a blank or a double click turns a mark over; so are the
// type picture and the unit, shown only. `enter` lists where Enter goes
// from a column: the named column (from the item, past the picture), or an
// empty name for a new line; from the others, the next column.
template <class Line>
ui::LineGridEditor *itemLinesEditor(ui::DBGrid &grid, const char *itemField,
                                    const QList<QPair<QString, QString>> &enter,
                                    const std::function<Line()> &at,
                                    const std::function<TfrmEditItemLine::Rules()> &rules,
                                    const std::function<void(Line)> &put)
{
    QList<ui::LineGridColumn> columns{
        ui::LineGridColumn(L(itemField)).picked(itemPick(rules().pickTypes), ui::PickByButton | ui::PickByDoubleClick),
        ui::LineGridColumn(L("TYPE")).untyped(), ui::LineGridColumn(L("Descript")),
        ui::LineGridColumn(L("UOFMSALES")).untyped(),
        ui::LineGridColumn(L("Qty"), ui::CellKind::Quantity), ui::LineGridColumn(L("PickItem")).untyped(),
        ui::LineGridColumn(L("PickQty")).untyped()};
    for (ui::LineGridColumn &c : columns)
        for (const auto &[from, to] : enter)
            if (c.field.compare(from, Qt::CaseInsensitive) == 0) {
                if (to.isEmpty())
                    c.thenNewLine();
                else
                    c.then(to);
            }
    auto *editor = new ui::LineGridEditor(&grid, columns);
    editor->setStore([at, rules, put](int, const QString &field, const QString &text) {
        Line line = at();
        typeIntoLine(line, field, text, rules());
        put(line);
    });
    // Tab stores the cell and stays on it.
    editor->setTabMoves(false);
    return editor;
}

// The new row typed at the grid's end: Enter past the last line (or from a
// column that goes to a new line) opens it by `add`; Esc on it drops it.
template <class Line>
void typeNewRows(ui::LineGridEditor *editor, std::optional<Line> &newLine, const db::Query &lines, const char *keyField,
                 const std::function<void()> &add, const std::function<void()> &refresh)
{
    editor->setAppend([add, &lines, keyField] {
        add();
        return onNewRow(lines, keyField);
    });
    editor->setEscape(
        [&newLine, &lines, keyField, refresh](int) { return dropNewRow(newLine, lines, keyField, refresh); });
}

} // namespace zarn::ad::kitparts

#pragma once
// The clerk's table of the typed grids: each row opens a window of a real
// module program on a fresh copy of the demo shop, puts a grid's current
// cell, presses the keys a clerk presses (typing, Enter, F5 and the
// calculator's keys, the pick and its choice, Esc) through the prompt script,
// checks what the cell then shows and, after the window is closed as the row
// says, reads the stored row back by SQL.
//
// A grid's rows live in a file of their own under gridkeys/, registered with
//   INSTANTIATE_TEST_SUITE_P(GLBatchLines, GridKeys, ::testing::ValuesIn(kRows), zarn::test::gridKeysRowName);
// (the suite's name says the grid, the row's `name` the behaviour).

#include "zarn/test/ModuleProgramTest.h"

#include <QString>
#include <QStringList>
#include <gtest/gtest.h>
#include <ostream>

namespace zarn::test {

struct GridKeysRow {
    // The behaviour, as a test name ("F5PutsTheCalculatorsResultInTheDebit").
    const char *name;
    // The module program ("kvogl").
    const char *program;
    // Script lines that open the window and give its grid the focus
    // ("do mnuEntEdit", "pick 4", "focus dbgbatch").
    QStringList reach;
    // The cell the keys start on: its line counted from 1 and its column's
    // title or number ("1 Debit"), as the script's `cell` line takes them.
    QString cell;
    // What the clerk does there ("type 12.50", "key Return", "key F5",
    // "do btnTimes", "do btnPut", "dblclick", "pick 01-01-6000", "key Escape").
    QStringList keys;
    // What the control with the focus then shows (the grid's current cell, or
    // its open editor); null: not checked.
    QString shows;
    // Script lines that close the window as the row needs ("do bbnOK"); the
    // harness ends the script with `quit`.
    QStringList close;
    // Read back on the dataset after the run; null: nothing read. Its first
    // row's columns, trimmed and joined by " | ", must equal `stored`; a
    // number is written without trailing decimal zeros ("100", "12.5").
    QString sql;
    QString stored;
    // SQL run on the dataset before the program starts, to give the row
    // what the demo lacks; null: none.
    QString setup = {};
};

// The test's name: the row's.
inline std::string gridKeysRowName(const ::testing::TestParamInfo<GridKeysRow> &info)
{
    return info.param.name;
}

inline void PrintTo(const GridKeysRow &row, std::ostream *os)
{
    *os << row.program << ' ' << row.name;
}

// A fresh copy of the demo shop for each row; the run is GridKeysTest.cpp's.
class GridKeys : public ModuleProgramTest, public ::testing::WithParamInterface<GridKeysRow> {
protected:
    GridKeys() : ModuleProgramTest(QStringLiteral("kvomain"), ShopDataset::Kind::Shop) {}
};

} // namespace zarn::test

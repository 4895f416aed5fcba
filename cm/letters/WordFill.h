#pragma once
// What the letter builders share: the templates' grid, filling a bookmark,
// the names the letters give a person.

#include "zarn/db/Rows.h"
#include "LetterText.h"
#include "zarn/cm/WordLetters.h"
#include "zarn/db/Money.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTableWidget>

namespace zarn::cm::letters {

// A read-only, row-selecting grid of the templates with the columns asked
// for (0 description, 1 template file, 2 save folder), titled by messages.
QTableWidget *MakeTemplateGrid(const QList<TLetterTemplate> &rows, const QList<int> &columns, const QList<int> &titles,
                               const QString &name, QWidget *parent);
// The template of the grid's current row; empty when none.
TLetterTemplate CurrentTemplate(const QTableWidget *grid, const QList<TLetterTemplate> &rows);

// OK, Cancel and (when asked) Help, named bbnOK, bbnCancel and bbnHelp, in
// a row to the right.
QHBoxLayout *DialogButtons(QWidget *parent, QPushButton *&ok, QPushButton *&cancel, QPushButton **help);

// When the document has the bookmark: selects it, types the value (an
// empty one only when `typeEmpty`) and deletes the bookmark.
void FillBookmark(docx::Document &doc, const QString &name, const QString &value, bool typeEmpty);
// The same for the copies "<field>_1" to "<field>_5".
void FillCopies(docx::Document &doc, const QString &field, const QString &value, bool typeEmpty);

// A business by its company; a person by title, first name and company
// joined by single blanks, empty parts left out.
QString PersonName(const QString &company, const QString &title, const QString &first, bool business);

// An amount in the price display format.
QString MoneyText(db::Money amount);

// The trimmed text of a row's column, found without regard to case.
QString Text(const QVariantMap &row, const QString &column);

// The row of one statement as column name → value; empty when none.
QVariantMap RowOf(db::Connection &con, const QString &sql, const db::Params &params);
// Every row of one statement, each as column name (upper case) → value.
using db::RowsOf;

} // namespace zarn::cm::letters

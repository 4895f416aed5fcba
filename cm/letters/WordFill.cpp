/*
 * Holds the steps the letter builders share: reading the templates and showing them in a grid,
 * laying out dialog buttons, filling bookmarks, and turning stored values into letter text. Grid
 * and template list are tied by row number alone, so CurrentTemplate must get the list
 * MakeTemplateGrid was built from, in the same order.
 */
#include "WordFill.h"

#include "zarn/base/StrUtil.h"
#include "zarn/base/TblSys.h"
#include "zarn/common/Messages.h"
#include "zarn/db/Rows.h"
#include "zarn/db/DataSet.h"
#include "zarn/db/Query.h"
#include "zarn/ui/DataControls.h"

#include <QGroupBox>
#include <QHeaderView>

namespace zarn::cm::letters {

// The connection must be owned by a shared pointer, since the query takes a share in it through
// shared_from_this.
QList<TLetterTemplate> LetterTemplates(db::Connection &con)
{
    QList<TLetterTemplate> out;
    db::Query q(con.shared_from_this(), s("SELECT DESCRIPT, MacroName, SavePath FROM MACROS ORDER BY DESCRIPT"));
    q.open();
    for (q.first(); !q.eof(); q.next())
        out.append({q[s("DESCRIPT")].asString().trimmed(), q[s("MacroName")].asString().trimmed(),
                    q[s("SavePath")].asString().trimmed()});
    return out;
}

QTableWidget *MakeTemplateGrid(const QList<TLetterTemplate> &rows, const QList<int> &columns, const QList<int> &titles,
                               const QString &name, QWidget *parent)
{
    auto *grid = new QTableWidget(int(rows.size()), int(columns.size()), parent);
    grid->setObjectName(name);
    // Read by its box's caption, as every grid of a letter window sits in one.
    if (auto *box = qobject_cast<QGroupBox *>(parent))
        grid->setAccessibleName(box->title());
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->verticalHeader()->hide();
    grid->horizontalHeader()->setStretchLastSection(true);
    QStringList heads;
    for (int t : titles)
        heads << LoadZarnResString(t);
    grid->setHorizontalHeaderLabels(heads);
    for (int r = 0; r < rows.size(); ++r) {
        const TLetterTemplate &t = rows[r];
        for (int c = 0; c < columns.size(); ++c) {
            const int col = columns[c];
            // Any column number other than 0 and 1 shows the save folder.
            grid->setItem(r, c, new QTableWidgetItem(col == 0 ? t.Descript : col == 1 ? t.MacroName : t.SavePath));
        }
    }
    // Makes the first template current, so CurrentTemplate has an answer before the user clicks.
    if (!rows.isEmpty())
        grid->setCurrentCell(0, 0);
    grid->resizeColumnsToContents();
    // A long folder is shown in part, as every long stored text is.
    const int widest = ui::textWidthForChars(grid->fontMetrics(), ui::kWidestShownChars) + 12;
    for (int c = 0; c < grid->columnCount(); ++c)
        grid->setColumnWidth(c, std::min(grid->columnWidth(c), widest));
    return grid;
}

TLetterTemplate CurrentTemplate(const QTableWidget *grid, const QList<TLetterTemplate> &rows)
{
    // A null grid counts as having no current row, and a row outside the list gives an empty
    // template too.
    const int r = grid ? grid->currentRow() : -1;
    return r >= 0 && r < rows.size() ? rows[r] : TLetterTemplate{};
}

QHBoxLayout *DialogButtons(QWidget *parent, QPushButton *&ok, QPushButton *&cancel, QPushButton **help)
{
    auto *row = new QHBoxLayout;
    row->addStretch();
    const auto button = [&](int caption, const char *name) {
        auto *b = new QPushButton(LoadZarnResString(caption), parent);
        b->setObjectName(s(name));
        row->addWidget(b);
        return b;
    };
    ok = button(2000, "bbnOK");
    cancel = button(2001, "bbnCancel");
    // Help is optional and so comes as a pointer that may be null. The order of these calls is the
    // order on screen.
    if (help)
        *help = button(2003, "bbnHelp");
    return row;
}

void FillBookmark(docx::Document &doc, const QString &name, const QString &value, bool typeEmpty)
{
    // A template need not carry each bookmark; a missing one is passed over without error.
    if (!doc.SelectBookmark(name))
        return;
    // The test looks at the trimmed value, but the value is typed as given, blanks included.
    if (typeEmpty || !value.trimmed().isEmpty())
        doc.selection().TypeText(value);
    doc.DeleteBookmark(name);
}

void FillCopies(docx::Document &doc, const QString &field, const QString &value, bool typeEmpty)
{
    for (int n = 1; n <= 5; ++n)
        FillBookmark(doc, s("%1_%2").arg(field).arg(n), value, typeEmpty);
}

// For a person the company comes last, as the closing part of the name: "Mr", "John", "Smith"
// gives "Mr John Smith". A business ignores title and first name.
QString PersonName(const QString &company, const QString &title, const QString &first, bool business)
{
    if (business)
        return company.trimmed();
    return ConcatWithSeperator(QStringList{title, first, company}, s(" "));
}

QString MoneyText(db::Money amount)
{
    TdmSys *dm = dmSys();
    // Without the system module a fixed format with two decimals is used.
    const QString format = dm ? dm->GetPriceDisplayFormat() : s(",0.00;-,0.00;,0.00");
    return db::formatValue(db::FieldType::Money, QVariant::fromValue(amount), format);
}

QString Text(const QVariantMap &row, const QString &column)
{
    // The row's keys are upper case, so the column name is raised before the lookup. A missing
    // column gives an empty text.
    return row.value(column.toUpper()).toString().trimmed();
}


QVariantMap RowOf(db::Connection &con, const QString &sql, const db::Params &params)
{
    // All rows are fetched before the first is picked, so the statement should select by key.
    const QList<QVariantMap> rows = RowsOf(con, sql, params);
    return rows.isEmpty() ? QVariantMap() : rows.first();
}

} // namespace zarn::cm::letters

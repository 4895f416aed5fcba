/*
 * Helpers for forms that show and look up dataset records: drawing Boolean cells as ticks, sizing
 * grid columns, searching a table by key, and checking a key edit when it is left. The exit check
 * first asks whether focus went to a cancel, lookup or help button, and only then searches the
 * field's own table. Help topics go through one replaceable callback shared by the whole program.
 */
#include "zarn/base/GridUtil.h"

#include "zarn/base/StrUtil.h"
#include "zarn/ui/DataControls.h"
#include "zarn/ui/Prompt.h"
#include "zarn/ui/TickPaint.h"

#include <QAbstractButton>
#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QMainWindow>
#include <QPainter>
#include <QScopeGuard>

namespace zarn {

// Answers whether it drew the cell. A Boolean field with its own onGetText is left to the normal
// painting, so that its text shows instead of a tick.
bool GridPaint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index, const db::Field *field)
{
    if (!field || field->type() != db::FieldType::Boolean || field->onGetText)
        return false;
    ui::paintTickCell(*painter, option, index.data(Qt::EditRole).toBool());
    return true;
}

TGridPaintDelegate::TGridPaintDelegate(ui::DBGrid *grid) : QStyledItemDelegate(grid), grid_(grid) {}

void TGridPaintDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    const db::Field *field = grid_->dataSetModel() ? grid_->dataSetModel()->fieldAt(index.column()) : nullptr;
    // The default painting gets the untouched option because it fills in its own copy.
    if (!GridPaint(painter, opt, index, field))
        QStyledItemDelegate::paint(painter, option, index);
}

void InstallGridPaint(ui::DBGrid *grid)
{
    // A view does not take ownership of its delegate; the grid passed as parent is what frees it.
    grid->setItemDelegate(new TGridPaintDelegate(grid));
}

// Fields are matched by address, so the field must belong to the dataset the grid shows. Anything
// missing answers -1.
int GridColIndex(const ui::DBGrid *grid, const db::Field *field)
{
    if (!grid || !field || !grid->dataSetModel())
        return -1;
    const ui::DataSetModel *model = grid->dataSetModel();
    for (int c = 0; c < model->columnCount(); ++c)
        if (model->fieldAt(c) == field)
            return c;
    return -1;
}

void StretchGridColumn(ui::DBGrid *grid, const db::Field *field)
{
    const int column = GridColIndex(grid, field);
    if (column < 0)
        return;
    QHeaderView *header = grid->horizontalHeader();
    int others = 0;
    for (int c = 0; c < header->count(); ++c)
        if (c != column && !header->isSectionHidden(c))
            others += header->sectionSize(c);
    // The column may only grow. With a viewport of 500 and the other visible columns taking 320, a
    // column of 120 becomes 180; with a viewport of 400 only 80 would be left, and it stays at
    // 120.
    const int width = grid->viewport()->width() - others;
    if (width > header->sectionSize(column))
        header->resizeSection(column, width);
}

// Brings typed text into the form in which right-aligned keys are stored: " ab1 " becomes "AB1"
// and is then justified to the field size. Values for other fields pass through unchanged.
QVariant SetKeyFieldValue(const db::Field &field, const QVariant &value, bool rightAligned)
{
    if (!rightAligned || field.type() != db::FieldType::String)
        return value;
    return RightJustify(value.toString().trimmed().toUpper(), field.size());
}

// Any standard exception counts as not found, so false does not tell a missing key from a failed
// search.
bool FindKeyValues(db::Table &table, const QList<KeyFieldValue> &keys, bool exact, const QString &indexName)
{
    const bool wasOpen = table.isActive();
    const QString oldIndex = table.indexName();
    try {
        if (!indexName.isEmpty() && indexName != oldIndex)
            table.setIndexName(indexName);
        if (!wasOpen)
            table.open();
        // Runs once the return value is settled. A table opened here is closed before its index is
        // put back, so for such a table the answer is all the caller gets.
        const auto restore = qScopeGuard([&] {
            if (!wasOpen)
                table.close();
            if (table.indexName() != oldIndex)
                table.setIndexName(oldIndex);
        });
        QVariantList values;
        for (const KeyFieldValue &k : keys)
            values << SetKeyFieldValue(table.fieldByName(k.field), k.value, k.rightAligned);
        if (exact)
            return table.findKey(values);
        // A nearest search answers true wherever it lands, so the caller must compare the record
        // itself.
        table.findNearest(values);
        return true;
    } catch (const std::exception &) {
        return false;
    }
}

void SetHelpButtonVisible(QAbstractButton *button)
{
    if (!button)
        return;
    bool help = false;
    // The search starts at the parent, so a value set on the button itself does not count.
    for (QWidget *w = button->parentWidget(); w && !help; w = w->parentWidget())
        help = w->property("helpContext").toInt() != 0;
    button->setVisible(help);
}

namespace {

// A local static exists from its first use, whatever the order of start-up. The reference lets the
// setter below replace it in place.
HelpTopicShower &helpTopicShower()
{
    static HelpTopicShower shower;
    return shower;
}

} // namespace

// Hands back the previous callback so that a caller can restore it later. An empty one is allowed
// and shows no topics.
HelpTopicShower SetHelpTopicShower(HelpTopicShower shower)
{
    return std::exchange(helpTopicShower(), std::move(shower));
}

// Judges by the widget that has focus now, so it must be called after focus has moved off the
// control. Besides a cancel or help button, the control's own lookup button counts.
bool CancelOrHelpPressed(QWidget *control)
{
    if (!control)
        return false;
    auto *button = qobject_cast<QAbstractButton *>(QApplication::focusWidget());
    if (!button)
        return false;
    bool pressed = button->property("modalResult").toString() == QLatin1String("Cancel")
                   || control->property("keyEditButton").value<QObject *>() == button;
    if (button->property("buttonKind").toString() == QLatin1String("Help")) {
        pressed = true;
        // Help is a detour, not an exit, so focus returns to the control.
        control->setFocus();
        for (QWidget *w = button; w; w = w->parentWidget())
            if (const int context = w->property("HelpContext").toInt()) {
                if (helpTopicShower())
                    helpTopicShower()(context);
                break;
            }
    }
    return pressed;
}

bool CheckKeyEditOnExit(QLineEdit *edit, db::Field &field, const QString &indexName, const QString &caption,
                        bool rightAligned)
{
    // True here means that there is nothing to complain about, not that the key exists: a user who
    // cancels or asks for help must not be held by a half-typed key.
    if (!edit || CancelOrHelpPressed(edit))
        return true;
    // A field whose dataset is not a Table cannot be searched and is reported as invalid.
    auto *table = dynamic_cast<db::Table *>(&field.dataSet());
    const bool found = table && FindKeyValues(*table, {{field.name(), edit->text(), rightAligned}}, true, indexName);
    if (!found) {
        edit->setFocus();
        ui::showMessage(ui::MessageKind::Error, -1, QStringLiteral("Invalid ") + caption);
    }
    return found;
}

QRect GetMainFormClientArea()
{
    QMainWindow *main = nullptr;
    // The first main window found is kept unless a later one is visible, so a hidden window is
    // chosen only when none is visible.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *m = qobject_cast<QMainWindow *>(w); m && !m->parentWidget() && (!main || m->isVisible()))
            main = m;
    if (!main)
        return {};
    const QWidget *central = main->centralWidget();
    // Both rectangles are in the main window's own coordinates, not the screen's.
    return central ? central->geometry() : main->rect();
}

} // namespace zarn

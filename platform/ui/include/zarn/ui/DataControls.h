#pragma once
// Data-aware controls: each shows one field of a dataset, follows the
// dataset as it scrolls or changes state, and writes the user's edits back,
// putting the dataset into edit state on the first change. Errors raised by
// the dataset are shown through the prompt service and leave it as it was.

#include "zarn/db/DataSet.h"
#include "zarn/ui/DataSetModel.h"
#include "zarn/ui/MaskEdit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFontMetrics>
#include <QHash>
#include <QLineEdit>
#include <QObject>
#include <QPlainTextEdit>
#include <QPointer>
#include <QStyledItemDelegate>
#include <QTableView>
#include <functional>

class QFormLayout;
class QLabel;

namespace zarn::ui {

// The caption without its '&' mnemonic markers ("&&" stays one '&').
QString plainCaption(const QString &caption);
// Adds a row with a buddy label, so that the caption's mnemonic focuses the
// control and assistive technology reads the caption for it.
QLabel *addLabeled(QFormLayout *layout, const QString &caption, QWidget *widget);
// A label for `widget` with it as buddy; the widget takes the caption as its
// accessible name unless it has one.
QLabel *buddyLabel(const QString &caption, QWidget *widget, QWidget *parent = nullptr);
// Makes assistive technology read each combo box by its accessible name or
// buddy label, not by its current value; once per program, after the
// application is made (the labelled controls here do it themselves).
void nameCombosByTheirCaptions();

// Longer stored texts than this are shown in part and scroll; a control or a
// column is never made wider for them.
constexpr int kWidestShownChars = 40;
// The width `chars` characters of stored text take in `fm`, whatever the
// font: ordinary text in long fields, capitals and digits in short codes.
int textWidthForChars(const QFontMetrics &fm, int chars);
// The width a line edit needs to show `chars` characters whole.
int lineEditWidthForChars(const QLineEdit &edit, int chars);
// Keeps `edit` at least as wide as `chars` characters of text (at most
// kWidestShownChars), for layouts that squeeze their controls.
void fitToChars(QLineEdit *edit, int chars);

// Gives `column` of `view` room for `pixels` of text, and never less than
// its title needs, so a narrow column still shows its caption whole.
void setColumnTextWidth(QTableView &view, int column, int pixels);

// Makes that cell of `view` the current one. A dataset grid that reads its
// rows again as it leaves a posted line comes back on the line's first
// column, so the column is set again.
void goToCell(QAbstractItemView &view, int row, int column);

// Ties a control to one field of a dataset by name; the field is looked up
// again whenever asked, as reopening a dataset makes new fields.
class FieldLink : public QObject {
    Q_OBJECT
public:
    explicit FieldLink(QObject *parent = nullptr);

    // A field name the dataset can tell it does not have raises
    // BindingError naming the form and the field.
    void bind(db::DataSet *ds, const QString &fieldName);
    db::DataSet *dataSet() const { return ds_; }
    const QString &fieldName() const { return fieldName_; }
    // Null while the dataset is closed or has no such field.
    db::Field *field() const;
    // Whether the user may change the value (dataset and field writable).
    bool canModify() const;
    bool isEditing() const;

    // Puts the dataset into edit state when it browses; a refusal is shown
    // and the control refreshed. Answers whether the dataset now edits.
    bool startEdit();
    // startEdit, then runs `change` on the field; its errors are shown unless
    // `quiet`. Answers false on any error. The control is not refreshed by
    // the changes it makes itself.
    bool write(const std::function<void(db::Field &)> &change, bool quiet = false);

signals:
    // The value or the state shown may have changed.
    void refresh();

private:
    void onFieldChanged(int index);
    void emitRefresh();

    QPointer<db::DataSet> ds_;
    QString fieldName_;
    int writing_ = 0;
};

// A field with an edit mask is typed through it and written when the user
// leaves the edit (or presses Enter): a half-filled value is refused there
// and keeps the focus; Escape shows the field's value again.
class DBEdit : public MaskEdit {
    Q_OBJECT
public:
    explicit DBEdit(const QString &caption, QWidget *parent = nullptr);
    DBEdit(db::DataSet *ds, const QString &field, const QString &caption, QWidget *parent = nullptr);
    void bind(db::DataSet *ds, const QString &field);
    FieldLink &link() const { return *link_; }
    // As wide as the field's stored width (see kWidestShownChars).
    QSize sizeHint() const override;

protected:
    void focusInEvent(QFocusEvent *e) override;
    void focusOutEvent(QFocusEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;

private:
    void load();
    void onEdited(const QString &text);
    void onFinished();
    // Writes the masked text typed; false when it is refused (shown).
    bool commitMasked();

    FieldLink *link_;
    bool pending_ = false; // typed text the field refused (or, masked, holds not) so far
};

class DBMemo : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit DBMemo(const QString &caption, QWidget *parent = nullptr);
    DBMemo(db::DataSet *ds, const QString &field, const QString &caption, QWidget *parent = nullptr);
    void bind(db::DataSet *ds, const QString &field);
    FieldLink &link() const { return *link_; }

private:
    void load();
    void onChanged();

    FieldLink *link_;
    bool loading_ = false;
};

// A boolean field; or a text field holding one of two values
// (setValueStrings("Y", "N")).
class DBCheckBox : public QCheckBox {
    Q_OBJECT
public:
    explicit DBCheckBox(const QString &caption, QWidget *parent = nullptr);
    DBCheckBox(db::DataSet *ds, const QString &field, const QString &caption, QWidget *parent = nullptr);
    void bind(db::DataSet *ds, const QString &field);
    void setValueStrings(const QString &checked, const QString &unchecked);
    FieldLink &link() const { return *link_; }

private:
    void load();
    void onClicked(bool checked);

    FieldLink *link_;
    QString checkedValue_, uncheckedValue_;
};

// A text field with a list of offered values; editable lets the user type
// others.
class DBComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit DBComboBox(const QString &caption, QWidget *parent = nullptr);
    DBComboBox(db::DataSet *ds, const QString &field, const QString &caption, QWidget *parent = nullptr);
    void bind(db::DataSet *ds, const QString &field);
    FieldLink &link() const { return *link_; }

private:
    void load();
    void onActivated(int index);
    void onTextEdited(const QString &text);
    void onItemsChanged();

    FieldLink *link_;
    bool loading_ = false;
};

// Lists the display field of a list dataset and stores the chosen row's key
// field value in the bound field.
class DBLookupCombo : public QComboBox {
    Q_OBJECT
public:
    explicit DBLookupCombo(const QString &caption, QWidget *parent = nullptr);
    DBLookupCombo(db::DataSet *ds, const QString &field, const QString &caption, QWidget *parent = nullptr);
    void bind(db::DataSet *ds, const QString &field);
    void setListSource(db::DataSet *list, const QString &keyField, const QString &displayField);
    // Offers an empty first entry that clears the field.
    void setAllowNull(bool allow);
    // Reads the list dataset's rows again.
    void reloadList();
    FieldLink &link() const { return *link_; }

private:
    void load();
    void onActivated(int index);

    FieldLink *link_;
    QPointer<db::DataSet> list_;
    QString keyField_, displayField_;
    bool allowNull_ = false;
    bool loading_ = false;
};

// A date field; a null date shows blank. Delete with the whole text selected,
// or Ctrl+Delete, makes it null; typing into a blank date starts from today.
class DBDateEdit : public QDateEdit {
    Q_OBJECT
public:
    explicit DBDateEdit(const QString &caption, QWidget *parent = nullptr);
    DBDateEdit(db::DataSet *ds, const QString &field, const QString &caption, QWidget *parent = nullptr);
    void bind(db::DataSet *ds, const QString &field);
    FieldLink &link() const { return *link_; }
    bool isNull() const { return date() == noDate(); }
    static QDate noDate() { return QDate(100, 1, 1); }

protected:
    void keyPressEvent(QKeyEvent *e) override;

private:
    void load();
    void onDateChanged(const QDate &d);

    FieldLink *link_;
    bool loading_ = false;
};

// A grid over a dataset: shows its rows through a DataSetModel, follows its
// current row, and moves it when the user picks another row (posting a
// pending edit first, as leaving a row always did). Logical cells show the
// one tick of every grid.
class DBGrid : public QTableView {
    Q_OBJECT
public:
    explicit DBGrid(const QString &caption, QWidget *parent = nullptr);
    DBGrid(db::DataSet *ds, const QString &caption, QWidget *parent = nullptr);
    void bind(db::DataSet *ds);
    DataSetModel *dataSetModel() const { return model_; }
    // Lets the user type into the cells of writable fields (off by default).
    void setEditing(bool on);
    // Gives `column` room for `pixels` of text, and never less than its
    // title needs, so a narrow column still shows its caption whole. The
    // column's field keeps that room when the rows are read again.
    void setColumnTextWidth(int column, int pixels);

private:
    void onCurrentRowChanged(const QModelIndex &current, const QModelIndex &previous);
    void followDataSet();
    void applyColumnWidths();

    DataSetModel *model_ = nullptr;
    QHash<QString, int> textWidths_; // by field name, as setColumnTextWidth gave them
    QPointer<db::DataSet> ds_;
    bool syncing_ = false;
};

// The data grid's cells: text as the model gives it; a logical field's cell
// as the tick painter draws it.
class DataGridDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit DataGridDelegate(DBGrid *grid);
    // A field with an edit mask is typed through a MaskEdit; a half-filled
    // cell is refused on leaving it and keeps the editor open.
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;

protected:
    bool eventFilter(QObject *object, QEvent *event) override;

private:
    // A masked editor left half-filled: shown, and the editor keeps the
    // focus. Answers whether it was refused.
    bool refuseIncomplete(QWidget *editor, bool refocus) const;

    DBGrid *grid_;
};

} // namespace zarn::ui

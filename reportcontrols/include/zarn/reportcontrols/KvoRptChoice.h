#pragma once
// Choice controls of a report dialog: one value or "All" from a fixed list
// (TKvoRptAllCmb) or typed into a field (TKvoRptAllEdit), one of several
// options (TKvoRptRadioGroup), any of several (TKvoRptCheckGroup); the button
// panel every report dialog carries (TKvoButtons); and the key and
// description list (TKvoRptValue) other controls keep their settings in.

#include "zarn/reportcontrols/KvoRptCom.h"
#include "zarn/ui/MaskEdit.h"

#include <QCheckBox>
#include <QList>
#include <QPushButton>
#include <QStringList>
#include <functional>

class QComboBox;
class QLineEdit;
class QRadioButton;

namespace zarn::db {
class DataSet;
}
namespace zarn::ui {
class FieldLink;
}

namespace zarn::reportcontrols {

using TNotifyEvent = std::function<void(QObject *sender)>;

// Two parallel lists: keys and their descriptions. Every index is checked
// ("Index out of bounds.").
class TKvoRptValue {
public:
    void Add(const QString &key, const QString &description);
    void Delete(int index);
    QString GetKey(int index) const;
    void SetKey(int index, const QString &s);
    QString GetDescription(int index) const;
    void SetDescription(int index, const QString &s);
    int GetCount() const { return int(keys_.size()); }
    void CheckBounds(int index) const;
    void Assign(const TKvoRptValue &source);
    const QStringList &Keys() const { return keys_; }
    const QStringList &Descs() const { return descs_; }

    // Told after every change; set by the owning control.
    std::function<void()> OnChange;

private:
    void changed();
    QStringList keys_;
    QStringList descs_;
};

// The "All" box both all-controls start with: ticked, caption "All".
class TKvoRptAllBox : public QCheckBox {
    Q_OBJECT
public:
    explicit TKvoRptAllBox(QWidget *parent);
};

struct TKvoRptAllCmbItem {
    QString Description;
    QString Key;
};

class TKvoRptAllCmb : public TKvoRptGroupBox {
    Q_OBJECT
public:
    explicit TKvoRptAllCmb(QWidget *parent = nullptr);

    int AddItem(const QString &description, const QString &key);
    void DeleteItem(int index);
    int GetCount() const { return int(items_.size()); }
    // Null outside the items.
    const TKvoRptAllCmbItem *GetItem(int index) const;
    int GetItemIndex() const;
    void SetItemIndex(int index);
    bool GetAllChecked() const;
    void SetAllChecked(bool checked);
    // Empty while "All" is ticked or no line is chosen.
    QString GetKey() const;
    QString GetText() const;
    // The box reads "All <S>".
    void SetAllCaption(const QString &s);
    const QString &AllCaption() const { return allCaption_; }

    QString GetFooterStr() const override;

    TNotifyEvent OnChange;
    TKvoRptAllBox *ckAll;
    QComboBox *cbList;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void Clicked();
    QList<TKvoRptAllCmbItem> items_;
    QString allCaption_;
};

class TKvoRptAllEdit : public TKvoRptGroupBox {
    Q_OBJECT
public:
    explicit TKvoRptAllEdit(QWidget *parent = nullptr);

    void SetDataSource(db::DataSet *dataSet);
    db::DataSet *DataSource() const;
    // Both refuse a field without a dataset or one the dataset lacks.
    void SetEditData(const QString &field);
    void SetLabelData(const QString &field);
    bool GetAllChecked() const;
    void SetAllChecked(bool checked);
    void SetAllCaption(const QString &s);
    bool IsFocused() const;
    // Writes the edit's text into the field when it differs, as leaving the
    // edit does; a refusal passes on with the edit focused.
    void CommitEdit();

    QString GetFooterStr() const override;

    TNotifyEvent OnChange, OnEnter, OnExit, OnDblClick;
    TKvoRptAllBox *ckAll;
    // Typed through the field's edit mask.
    ui::MaskEdit *edValue;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void showField();
    void bindChecked(ui::FieldLink *link, const QString &field);
    ui::FieldLink *editLink_;
    ui::FieldLink *labelLink_;
};

// A radio group whose option line is "<label> : <chosen item>".
class TKvoRptRadioGroup : public QGroupBox, public TKvoRptOption {
    Q_OBJECT
public:
    explicit TKvoRptRadioGroup(QWidget *parent = nullptr);

    void SetItems(const QStringList &items);
    const QStringList &Items() const { return items_; }
    int ItemIndex() const;
    void SetItemIndex(int index);
    void SetColumns(int columns);
    QRadioButton *Button(int index) const;

    QString GetFooterStr() const override;
    bool FooterIncluded() const override { return !isHidden(); }

    QString DisplayLabel;
    TNotifyEvent OnClick;

private:
    void rebuild();
    QStringList items_;
    QList<QRadioButton *> buttons_;
    int columns_ = 1;
};

class TKvoRptCheckGroup;

class TKvoRptCheckBox : public QCheckBox {
    Q_OBJECT
public:
    TKvoRptCheckBox(const QString &caption, TKvoRptCheckGroup *group);
};

class TKvoRptCheckGroup : public TKvoRptGroupBox {
    Q_OBJECT
public:
    using TKvoRptCheckGroupClick = std::function<void(QObject *sender, int index)>;

    explicit TKvoRptCheckGroup(QWidget *parent = nullptr);

    // New lines rebuild the boxes, all unticked.
    void SetItems(const QStringList &items);
    const QStringList &Items() const { return items_; }
    // Null outside the lines.
    TKvoRptCheckBox *CheckBox(int index) const;
    int Count() const { return int(boxes_.size()); }
    void SetMyEnabled(bool enabled);
    bool MyEnabled() const { return enabled_; }
    // The states a form declares for its boxes, "1" ticked and "0" not, one
    // character per line; applied once, as the declared state.
    void LoadTicks(const QString &ticks);
    const QString &Ticks() const { return ticks_; }

    // "<label> : <ticked captions, ", "-joined>", or "No Options selected.".
    QString GetFooterStr() const override;

    TKvoRptCheckGroupClick OnClick;

private:
    void UpdateChecks(bool restoring);
    QStringList items_;
    QList<TKvoRptCheckBox *> boxes_;
    QString ticks_;
    bool enabled_ = true;
};

// The OK, Cancel, Pick and Help buttons down the right of a report dialog.
// Pick leaves the keyboard focus where it was, so the dialog learns which
// control the user was in.
class TKvoButtons : public QWidget {
    Q_OBJECT
public:
    enum TKvoButtonsOp { btOK = 1, btCancel = 2, btPick = 4, btHelp = 8 };
    using TKvoButtonsPick = std::function<void(QObject *sender, QWidget *activeControl)>;

    explicit TKvoButtons(QWidget *parent = nullptr);

    void SetOps(int options);
    int Options() const { return options_; }
    void SetOK(bool enabled);
    void SetPick(bool enabled);
    bool OKEnabled() const { return okEnabled_; }
    bool PickEnabled() const { return pickEnabled_; }
    void SetOKCaption(const QString &s);
    void SetCancelCaption(const QString &s);
    void SetPickCaption(const QString &s);
    void SetHelpCaption(const QString &s);

    TNotifyEvent OnOKClick, OnCancelClick, OnHelpClick;
    TKvoButtonsPick OnPickClick;

    QPushButton *bbnOK = nullptr;
    QPushButton *bbnCancel = nullptr;
    QPushButton *bbnPick = nullptr;
    QPushButton *bbnHelp = nullptr;

private:
    void MakeButtons();
    void OKClick();
    void CanClick();
    void PickClick();
    void HelpClick();
    int options_ = btOK | btCancel | btPick | btHelp;
    bool okEnabled_ = true;
    bool pickEnabled_ = false;
    QString captions_[4];
};

} // namespace zarn::reportcontrols

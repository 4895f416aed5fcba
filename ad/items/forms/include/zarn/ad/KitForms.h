#pragma once
// The windows of kits, item presets, invoice templates and item description
// templates, with the option lists of kit and preset lines. Every store goes
// through the rules of KitRules.h, each in its own unit of work; a refusal
// is shown and the window stays as it was. An existing row is held (record
// lock) while it is open for change; a row another workstation holds is not
// opened and its holder is named.

#include "zarn/ad/KitRules.h"
#include "zarn/common/ItemTypes.h"

#include <QDialog>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>
#include <optional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTabWidget;

namespace zarn::db {
class Query;
}
namespace zarn::ui {
class DBGrid;
class LineGridEditor;
}

namespace zarn::ad {

// ---- a kit line or preset line -------------------------------------------------

// The line dialog of a kit or a preset: item (checked when left, its
// description taken), description, quantity, "I" and "Q". OK runs `store`;
// a refusal is shown and the dialog stays open.
class TfrmEditItemLine : public QDialog {
    Q_OBJECT
public:
    struct Rules {
        std::function<QString(const QString &item)> checkItem; // answers the description
        std::function<QVariant(const QString &typed)> qty;
        std::function<void()> store; // reads the fields below
        TItemTypes pickTypes;
    };
    TfrmEditItemLine(const QString &caption, Rules rules, QWidget *parent = nullptr);
    void accept() override;
    // The item as typed, checked; false (shown) when refused, the field
    // keeping its previous item.
    bool setItem(const QString &typed);
    void Pick();

    QString item;      // as ITEM stores it
    QVariant qty;
    QLineEdit *edItem, *edDescript, *edQty;
    QCheckBox *ckbPickItem, *ckbPickQty;
    QPushButton *bbnPick, *bbnOK, *bbnCancel;

private:
    Rules rules_;
};

// ---- options ---------------------------------------------------------------------

// The options of one kit line ("TfrmKitDetails") or preset line
// ("TfrmPresetDetails"). Refuses before showing a line that is gone (6006).
class TfrmLineOptions : public QDialog {
    Q_OBJECT
public:
    TfrmLineOptions(db::ConnectionPtr con, TOptionList list, qint64 lineId, QWidget *parent = nullptr);
    ~TfrmLineOptions() override;
    void RefreshList();
    // Adds the item typed in edItem (or the picked one).
    void Add();
    void Delete();
    void Pick();
    // The current option given another item; false (nothing changed) for
    // the default option.
    bool ChangeOption(const QString &item);
    db::Query &list() const { return *list_; }

    QGroupBox *gbOptions;
    ui::DBGrid *grid;
    QLineEdit *edItem;
    QPushButton *bbnPick, *bbnOK, *bbnAdd, *bbnDelete, *bbnHelp;

private:
    void updateButtons();
    db::ConnectionPtr con_;
    TOptionList kind_;
    qint64 lineId_;
    std::unique_ptr<db::Query> list_;
    QMetaObject::Connection rowMoved_; // the grid's row moves redraw the buttons
};

void ShowKitOptions(qint64 kitLineId);
void ShowPresetOptions(qint64 lineId);

// ---- kits --------------------------------------------------------------------------

class TfrmEditKits : public QWidget {
    Q_OBJECT
public:
    explicit TfrmEditKits(TdmSys &sys, QWidget *parent = nullptr);
    ~TfrmEditKits() override;

    void RefreshList();
    void RefreshLines();
    // The page actions of the button panel.
    void Add();
    void Delete();
    void Renumber();
    void AddOptions();
    void EditLine();
    // The "I" or "Q" mark of the current line turned over and saved; false
    // when `column` shows neither.
    bool ToggleLineFlag(int column);
    // Saves the kit being edited or inserted; false (shown) when refused.
    bool PostKit();
    // The click on "Discontinued :" (the box already changed).
    void DiscontinuedClicked();
    QString currentKit() const { return kit_; }
    bool editingKit() const { return dirty_ || inserting_; }
    db::Query &list() const { return *list_; }
    db::Query &lines() const { return *lines_; }
    // How the lines grid is typed into: keys, Pick, F5 and Esc.
    ui::LineGridEditor &linesEditor() const { return *linesEditor_; }

    QTabWidget *pages;
    QWidget *tsList, *tsEdit, *tsDetails;
    ui::DBGrid *grid, *gridLines;
    QLineEdit *edFind;
    QComboBox *cbFindBy, *cbOrderBy;
    QCheckBox *ckbDesc;
    QLineEdit *edItem, *edDesc, *edVendor, *edUPC, *edUOFMSales, *edFamily, *edColour;
    QLabel *lbVendorName;
    QCheckBox *ckbDiscontd;
    QComboBox *cbCategory, *cbClass, *cbSubClass;
    QPushButton *bbnFind, *bbnPick, *bbnOK, *bbnAdd, *bbnHelp, *bbnDelete, *bbnRenumber, *bbnOptions;

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showPage(int page);
    void loadKit(const QString &item);
    void updateButtons();
    void setPage(int page);
    TKit fields() const;
    // A line read from the lines grid stored under its row lock; the new
    // row (ID 0) only once the rules' required cells hold values.
    void putLine(TKitLine line);
    // A new row with something typed is stored when the lines are left;
    // false (shown) when the rules refuse it.
    bool postNewLine();
    TdmSys &sys_;
    std::unique_ptr<db::Query> list_, lines_;
    std::unique_ptr<TRowLock> kitLock_;
    ui::LineGridEditor *linesEditor_ = nullptr;
    QMetaObject::Connection rowMoved_, columnMoved_; // the lines grid's cell moves redraw the buttons
    QString kit_;
    std::optional<TKitLine> newLine_; // the row typed at the grid's end, not yet stored
    bool inserting_ = false;
    bool dirty_ = false;
    bool passDiscontinued_ = false;
    bool loading_ = false;
};

// Creates the kit editor as a child of the Administration window.
void OpenKits();

// ---- item presets ----------------------------------------------------------------

class TfrmItemPresets : public QWidget {
    Q_OBJECT
public:
    explicit TfrmItemPresets(TdmSys &sys, QWidget *parent = nullptr);
    ~TfrmItemPresets() override;

    void RefreshList();
    void RefreshLines();
    void Add();
    void Delete();
    void Cancel();
    void EditLine();
    void Move(TLineMove move);
    void AddOption();
    bool ToggleLineFlag(int column);
    // The current line takes `item` (what Pick brought) as its item and is
    // saved; false when no line's item cell is worked in.
    bool PickLineItem(const QString &item);
    bool PostPreset();
    qint64 currentPreset() const { return preset_; }
    db::Query &list() const { return *list_; }
    db::Query &lines() const { return *lines_; }
    ui::LineGridEditor &linesEditor() const { return *linesEditor_; }

    QTabWidget *pages;
    QWidget *tsList, *tsDetails;
    ui::DBGrid *grid, *gridLines;
    QLineEdit *edFind, *edDescription;
    QCheckBox *ckbDesc;
    QPushButton *bbnFind, *bbnPick, *bbnOK, *bbnAdd, *bbnDelete, *bbnOption, *bbnHelp, *bbnCancel;
    QPushButton *bbnFirst, *bbnUp, *bbnDown, *bbnLast;

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showPage(int page);
    void updateButtons();
    void setPage(int page);
    void putLine(TPresetLine line);
    bool postNewLine();
    TdmSys &sys_;
    std::unique_ptr<db::Query> list_, lines_;
    std::unique_ptr<TRowLock> presetLock_;
    ui::LineGridEditor *linesEditor_ = nullptr;
    std::optional<TPresetLine> newLine_;
    QMetaObject::Connection rowMoved_; // the lines grid's row moves redraw the arrows
    QMetaObject::Connection columnMoved_; // moves to another column turn Pick on or off
    qint64 preset_ = 0;
    bool inserting_ = false;
    bool dirty_ = false;
};

// ---- invoice templates ------------------------------------------------------------

class TfrmInvTemplateControls : public QDialog {
    Q_OBJECT
public:
    explicit TfrmInvTemplateControls(db::ConnectionPtr con, QWidget *parent = nullptr);
    ~TfrmInvTemplateControls() override;

    void RefreshList();
    void RefreshLines();
    void Add();
    void Delete();
    void Copy();
    void EditLine();
    bool PostTemplate();
    double currentTemplate() const { return key_; }
    db::Query &list() const { return *list_; }
    db::Query &lines() const { return *lines_; }
    ui::LineGridEditor &linesEditor() const { return *linesEditor_; }
    // OK and Cancel save a pending template first; a refusal keeps the dialog.
    void accept() override;
    void reject() override;

    QTabWidget *pages;
    QWidget *tsTemplates, *tsDetails;
    ui::DBGrid *grid, *gridLines;
    QLineEdit *edFind, *edDescription;
    QCheckBox *ckbDesc;
    QPushButton *bbnFind, *bbnPick, *bbnOK, *bbnDelete, *bbnHelp, *bbnCopy, *bbnAdd;
    // The current line takes `item` (what Pick brought) as its default item,
    // with the item's class, and is saved; false when no default cell of a
    // line without "P" is worked in.
    bool PickLineDefault(const QString &item);
    // Turns "P" of the current line over when `column` is the "P" column and
    // saves the line; the class or the item cell is next.
    bool ToggleUsePick(int column);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool usePickAt(int column) const;
    // `text` typed or picked into `field` of `line`, checked as the line
    // dialog checks it: a default item brings its class.
    void takeCell(TInvTemplateLine &line, const QString &field, const QString &text) const;
    bool editLine(TInvTemplateLine &line, bool inserting);
    void showPage(int page);
    void updateButtons();
    void setPage(int page);
    TInvTemplateLine lineAt() const;
    void putLine(TInvTemplateLine line);
    bool postNewLine();
    db::ConnectionPtr con_;
    std::unique_ptr<db::Query> list_, lines_;
    std::unique_ptr<TRowLock> templateLock_;
    ui::LineGridEditor *linesEditor_ = nullptr;
    std::optional<TInvTemplateLine> newLine_;
    QMetaObject::Connection cellMoved_, columnMoved_; // moves of the lines grid's cell turn Pick on or off
    double key_ = 0;
    bool inserting_ = false;
    bool dirty_ = false;
};

void ShowInvTemplateControls();

// ---- item description templates ------------------------------------------------

class TfrmItemTemplate : public QWidget {
    Q_OBJECT
public:
    explicit TfrmItemTemplate(db::ConnectionPtr con, QWidget *parent = nullptr);
    ~TfrmItemTemplate() override;

    void RefreshList();
    void Add();
    void Delete();
    bool PostTemplate();
    // The mask edit of `field` became the target: the placeholder list
    // offers what keeps the masks free of circles.
    void setTarget(TTemplateField field);
    // Adds the selected placeholder to the target mask.
    void AddField();
    // A mask entered: checked, refused text put back (shown).
    bool setMask(TTemplateField field, const QString &text);
    TItemTemplate edited() const;
    QString currentID() const { return id_; }
    db::Query &list() const { return *list_; }

    QTabWidget *pages;
    QWidget *tsList, *tsDetails;
    ui::DBGrid *grid;
    QLineEdit *edFind, *edID, *edName;
    QComboBox *cbFindBy, *cbOrderBy;
    QCheckBox *ckbDesc;
    std::array<QLineEdit *, kTemplateFieldCount> edMasks{};
    std::array<QComboBox *, kTemplateFieldCount> cbCases{};
    QGroupBox *gbAddTo;
    QListWidget *lbFields;
    QPushButton *bbnFind, *bbnOK, *bbnAdd, *bbnDelete, *bbnHelp, *bbnAddField;

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showPage(int page);
    void load(const QString &id);
    void updateButtons();
    void setPage(int page);
    db::ConnectionPtr con_;
    std::unique_ptr<db::Query> list_;
    std::unique_ptr<TRowLock> templateLock_;
    std::array<QString, kTemplateFieldCount> masks_;
    QString id_;
    int target_ = -1;
    bool inserting_ = false;
    bool dirty_ = false;
    bool loading_ = false;
};

// The Administration program's commands of kits, presets and templates.
void InstallADKitForms();

} // namespace zarn::ad

#pragma once
// The Administration program's customer and vendor editors and the walk-in
// conversion window. Each editor lists and finds records (every find value
// bound), edits one record on its pages and saves it through the rules of
// MasterRules.h when its page is left or the window closes; deletes and the
// inactive toggle go through the one delete and inactivation routines the
// bulk tools share.

#include "zarn/db/Connection.h"

#include <QColor>
#include <QHash>
#include <QVariantMap>
#include <QWidget>
#include <functional>
#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QTabWidget;
class QTableWidget;

namespace zarn {
class TdmSys;
}

namespace zarn::ad {

// Registers OpenCustomers, OpenVendors and OpenConvertWalkInCustomers.
void InstallADMasters();

// What the editors share: the list with its find, the field bindings of
// the edited record and the button panel.
class TfrmMasterEdit : public QWidget {
    Q_OBJECT
public:
    TfrmMasterEdit(TdmSys &sys, db::ConnectionPtr con, const QString &userName, QWidget *parent = nullptr);
    ~TfrmMasterEdit() override;

    QTabWidget *pgcMain = nullptr;
    QLineEdit *edtFind = nullptr;
    QPushButton *bbnFind = nullptr;
    QComboBox *cbFindBy = nullptr;
    QComboBox *cbOrderBy = nullptr;
    QCheckBox *cbDescending = nullptr;
    QCheckBox *cbInactive = nullptr;
    QTableWidget *dbgList = nullptr;
    QPushButton *bbnOK = nullptr;
    QPushButton *bbnAdd = nullptr;
    QPushButton *bbnDelete = nullptr;
    QPushButton *bbnInactive = nullptr;
    QPushButton *bbnPick = nullptr;

    void RefreshList(const QString &positionOn = {});
    // The ID of the current list row; empty when none.
    QString CurrentId() const;
    bool Inserting() const { return inserting_; }
    bool Editing() const { return inserting_ || dirty_; }
    // Saves a pending edit; false (the error shown) when it is refused.
    bool SavePending();
    // The edited record as its widgets hold it.
    QVariantMap EditedRow() const;
    QLineEdit *edit(const QString &column) const;
    QCheckBox *box(const QString &column) const;
    QComboBox *choice(const QString &column) const;

    void bbnAddClick();
    void bbnDeleteClick();
    void bbnInactiveClick();
    // Pick on the field that has the focus (also a double-click in it).
    void bbnPickClick();

protected:
    // Per kind.
    virtual QString table() const = 0;
    virtual QString listSelect(int orderBy) const = 0;
    virtual QStringList findColumns() const = 0; // by "Find By"
    virtual QString caption(bool list) const = 0;
    // The list's shown texts after the ID, from the list statement's values;
    // the value that holds InActive.
    virtual QStringList listTexts(const QVariantList &values) const = 0;
    virtual int inactiveColumn() const = 0;
    // How a list row is painted; nothing by default.
    virtual void styleRow(int /*row*/, const QVariantList & /*values*/) {}
    virtual QVariantMap newDefaults() = 0;
    virtual QString save(const QVariantMap &row, bool inserting) = 0;
    virtual bool deleteRecord(const QString &id) = 0;
    virtual bool toggleInactive(const QString &id) = 0;
    virtual void afterLoad() {}
    // Whether moving between two edit pages saves the pending edit first.
    virtual bool saveOnPageChange(QWidget *from, QWidget *to) const = 0;

    void bind(const QString &column, QWidget *widget);
    // A rule run when `column`'s edit is left: it answers the value to show
    // or raises the refusal, which is shown and the old value put back.
    void check(const QString &column, std::function<QVariant(const QString &typed)> rule);
    // The pick of `column`'s field: the picked value, none on cancel.
    using Picker = std::function<std::optional<QString>(const QString &current)>;
    void pick(const QString &column, Picker picker);
    // A grid cell with a pick of its own (the kind's override): whether the
    // current cell has one while its grid holds the focus, and the pick itself.
    virtual bool cellPickable() const { return false; }
    virtual void pickCell() {}
    // Pick follows the focus: a field with a pick, or such a grid cell.
    void updatePick();
    // Backspace (with `modifiers` held) in `column`'s field empties it.
    void clearOnBackspace(const QString &column, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    void loadRecord(const QString &id);
    // The first change of a stored record locks its row for this session;
    // a row another user holds is refused with the holder's name and the
    // record shown again. False when refused.
    bool beginEdit();
    void releaseLock();
    void closeEvent(QCloseEvent *event) override;
    void setupList(const QStringList &findItems, const QStringList &headers);
    void addButtons(QWidget *page);
    void updateCaption();

    TdmSys &sys_;
    db::ConnectionPtr con_;
    QString userName_;
    QVariantMap loaded_;
    bool inserting_ = false;
    bool dirty_ = false;
    bool loading_ = false;

private:
    void setValue(QWidget *w, const QVariant &v);
    QVariant valueOf(QWidget *w) const;
    bool eventFilter(QObject *watched, QEvent *event) override;
    QList<std::pair<QString, QWidget *>> bindings_;
    QHash<QWidget *, QVariant> before_;
    QHash<QWidget *, Picker> pickers_;
    QLineEdit *pickField_ = nullptr;
    QHash<QWidget *, Qt::KeyboardModifiers> clearKeys_;
    qint64 lockedRecNo_ = 0;
    QString lockedTable_;
};

class TfrmEditCust : public TfrmMasterEdit {
    Q_OBJECT
public:
    TfrmEditCust(TdmSys &sys, db::ConnectionPtr con, const QString &userName, QWidget *parent = nullptr);
    QTableWidget *dbgContacts = nullptr;
    QTableWidget *dbgShipTo = nullptr;
    // The Notes page's "Which Notes" switch and the one memo it shows.
    QRadioButton *rbCustNotes = nullptr;
    QRadioButton *rbApproNotes = nullptr;
    QStackedWidget *stkNotes = nullptr;

protected:
    bool cellPickable() const override;
    void pickCell() override;
    QString table() const override { return QStringLiteral("CUST"); }
    QString listSelect(int orderBy) const override;
    QStringList findColumns() const override;
    QString caption(bool list) const override;
    QStringList listTexts(const QVariantList &values) const override;
    int inactiveColumn() const override;
    QVariantMap newDefaults() override;
    QString save(const QVariantMap &row, bool inserting) override;
    bool deleteRecord(const QString &id) override;
    bool toggleInactive(const QString &id) override;
    void afterLoad() override;
    bool saveOnPageChange(QWidget *, QWidget *) const override { return true; }
};

class TfrmEditVend : public TfrmMasterEdit {
    Q_OBJECT
public:
    TfrmEditVend(TdmSys &sys, db::ConnectionPtr con, const QString &userName, QWidget *parent = nullptr);
    QComboBox *cbType = nullptr;
    QTableWidget *dbgContacts = nullptr;
    // The colour dialog of the booking colour: the colour chosen from the
    // current one, none when cancelled. Replaceable so a run can answer it.
    std::function<std::optional<QColor>(const QColor &current)> ChooseColour;

protected:
    QString table() const override { return QStringLiteral("VEND"); }
    QString listSelect(int orderBy) const override;
    QStringList findColumns() const override;
    QString caption(bool list) const override;
    QStringList listTexts(const QVariantList &values) const override;
    int inactiveColumn() const override;
    void styleRow(int row, const QVariantList &values) override;
    QVariantMap newDefaults() override;
    QString save(const QVariantMap &row, bool inserting) override;
    bool deleteRecord(const QString &id) override;
    bool toggleInactive(const QString &id) override;
    void afterLoad() override;
    bool saveOnPageChange(QWidget *from, QWidget *to) const override;

private:
    bool layersChosen_ = false;
};

class TfrmConvCust : public QWidget {
    Q_OBJECT
public:
    explicit TfrmConvCust(db::ConnectionPtr con, QWidget *parent = nullptr);
    QLineEdit *edtFind = nullptr;
    QPushButton *bbnFind = nullptr;
    QComboBox *cbFindBy = nullptr;
    QComboBox *cbOrderBy = nullptr;
    QCheckBox *cbDescending = nullptr;
    QTableWidget *dbgList = nullptr;
    QPushButton *bbnConvert = nullptr;
    QPushButton *bbnOK = nullptr;
    void RefreshList();
    void bbnConvertClick();

private:
    db::ConnectionPtr con_;
};

// Each call opens a new window as a child of the main window.
QWidget *OpenCustomers();
QWidget *OpenVendors();
QWidget *OpenConvertWalkInCustomers();

} // namespace zarn::ad

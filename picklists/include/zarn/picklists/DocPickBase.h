#pragma once
// The pick-form base: a modal dialog that lets the user find and choose one
// row of a query and gives the caller the row's key. A concrete pick form
// only declares its columns, its choices, its captions and its statement;
// building on the caller's connection, re-querying as the user types or
// reorders, layout, tick painting, the please-wait box and the OK rules are
// the base's.
//
// Pick forms are built in two steps so that the form's own settings exist
// before its first query: construct through TDocPickBase::Create<Form>(...),
// never with `new` alone.

#include "zarn/db/Query.h"
#include "zarn/picklists/PickListTypes.h"
#include "zarn/ui/Prompt.h"

#include <QDialog>
#include <QList>
#include <QMap>
#include <QPair>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

class QAction;
class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace zarn::ui {
class CommandList;
class DBGrid;
} // namespace zarn::ui

namespace zarn::picklists {

class TPickRadioGroup;

// Date literals of pick statements, as a Qt date format ("YYYY-MM-DD").
inline constexpr const char *SQL_DATE_FMT = "yyyy-MM-dd";

// How a find text is matched against a Find By column.
enum class FindKind {
    Text,    // the upper-cased column contains the text (LIKE, % and _ keep their meaning)
    Stored,  // the column as stored contains the upper-cased text, letter case counting on every backend
    Date,    // the column equals the text read as a date in the short date format
    Integer, // the column equals the text read as a whole number
    Number,  // the column equals the text read as a number
};

// One Find By and Order By item.
struct PickChoice {
    QString label;    // caption of the item in both groups
    QString column;   // the column a find searches; empty: the item only orders
    FindKind kind = FindKind::Text;
    QString sortExpr; // the expression selected as SortFld when the item orders
};

// One grid column: its field, its width in pixels (0: sized to the content of
// the first screen), the alignment of its cells and of its title.
struct PickColumn {
    QString field;
    int width = 0;
    Qt::Alignment align = {};
    Qt::Alignment titleAlign = {};
};

// A pick statement before its find condition and ORDER BY: the select list
// (to which the sort expression and " SortFld" are appended), the FROM lines
// with their joins and fixed conditions, the GROUP BY line, and the values
// of its parameters. Every value a caller passes travels as a parameter.
struct PickStatement {
    PickStatement(QString select, QStringList from, bool hasWhere = true, QString groupBy = {})
        : select(std::move(select)), from(std::move(from)), hasWhere(hasWhere), groupBy(std::move(groupBy))
    {
    }
    QString select;     // "SELECT a, b, "
    QStringList from;   // "FROM t", "WHERE 0=0", "AND x = :X", ...
    bool hasWhere;      // false: the find condition opens the WHERE clause
    QString groupBy;
    db::Params params;
};

// What most pick forms declare in SetUpColumns: captions, the key that the
// call returns, grid columns, display labels and the Find By / Order By items.
struct PickDesign {
    QString pickCaption;
    QString listCaption;
    QString keyField;
    QList<PickColumn> columns;
    QList<QPair<QString, QString>> labels; // field, display label
    QList<PickChoice> choices;
    int start = 0;
};

class TDocPickBase : public QDialog, public ui::ScriptablePick {
    Q_OBJECT
public:
    // Builds a pick form on the caller's open connection: the form's own
    // constructor stores its filters, then the base queries and lays it out.
    // A database error of the unfiltered query raises; nothing is shown.
    template <typename Form, typename... Args>
    static std::unique_ptr<Form> Create(Args &&...args)
    {
        auto form = std::make_unique<Form>(std::forward<Args>(args)...);
        static_cast<TDocPickBase &>(*form).Construct();
        return form;
    }

    ~TDocPickBase() override;

    // Shows the dialog modally through the prompt service; true when it was
    // closed with OK on a row. With ShowIfEmpty off and no rows, answers
    // false without showing anything.
    bool ShowPick();
    void SetShowIfEmpty(bool value) { ShowIfEmpty = value; }
    // Form caption "Select <S>" and list caption "Available <S>".
    void SetPickCaption(const QString &s);
    void SetAvailableCaption(const QString &s);
    const QString &PickCaption() const { return pickCaption_; }
    const QString &AvailableCaption() const { return availableCaption_; }

    // Sizes the grid to its columns and the form to the grid, and centres it.
    void AdjustWidths();
    // Takes the grid column of Field away (nothing when it has none).
    void RemoveColumn(const QString &field, bool adjust);

    // The find text trimmed and upper-cased, as it is bound to a LIKE.
    QString FindText() const;
    // The find text read as a date, written "YYYY-MM-DD"; empty when it is none.
    QString FindDate() const;
    // EZarnException 6023 (with the short date format) unless S reads as a date.
    static void CheckDate(const QString &s);
    // EZarnException 6097 unless S reads as a whole number.
    static void CheckInt(const QString &s);
    // EZarnException 6097 unless S reads as a number.
    static void CheckNumber(const QString &s);
    // S read as a date in the user's short date format (day and month alone
    // take the current year; two-digit years the nearest century).
    static std::optional<QDate> ReadDate(const QString &s);

    // Rebuilds the list under the please-wait box.
    void CallSetSQL();

    // The key of a row equals the value (both trimmed): it becomes current.
    bool selectKey(const QString &key) override;
    const QString &KeyField() const { return keyField_; }

    // The components, named as the form has always named them.
    QWidget *pnlForm;
    QGroupBox *gbList;
    ui::DBGrid *dbgAvail;
    QGroupBox *gbFind;
    QLineEdit *edFind;
    QPushButton *bbnFInd;
    TPickRadioGroup *rgFindBy;
    TPickRadioGroup *rgOrderBy;
    QCheckBox *ckbDesc;
    QWidget *pnlButtons;
    QPushButton *bbnOK;
    QPushButton *bbnCancel;
    QAction *actOK;
    QAction *actFind;
    QAction *actCancel;
    db::Query *qryList_;

protected:
    explicit TDocPickBase(db::ConnectionPtr conn);

    // Stacks the find controls; a form with controls of its own below them
    // calls the base first.
    virtual void UpdateFind();
    // Rebuilds and opens qryList_ from the find text and the choices.
    virtual void SetSQL() = 0;
    // Captions, columns, labels, formats and choices of the form.
    virtual void SetUpColumns();

    // OK is allowed: the list is open and holds a row.
    virtual bool actOKUpdate() const;
    // Double click on a row: OK when allowed.
    virtual void dbgAvailDblClick();
    // Whether the Boolean cell shows a tick.
    virtual bool CellTicked(int row, int column) const;

    // Set-up helpers for SetUpColumns.
    void SetKeyField(const QString &field) { keyField_ = field; }
    void SetColumns(const QList<PickColumn> &columns);
    void SetFieldLabel(const QString &field, const QString &label) { labels_[field.toUpper()] = label; }
    void SetFieldFormat(const QString &field, const QString &format) { formats_[field.toUpper()] = format; }
    // Fills Find By (items with a column) and Order By (items with a sort
    // expression), both starting on `start`.
    void SetChoices(const QList<PickChoice> &choices, int start);
    void SetFieldGetText(const QString &field, std::function<QString(const db::Field &)> getText)
    {
        getTexts_[field.toUpper()] = std::move(getText);
    }
    void ApplyDesign(const PickDesign &design);
    // Text of a field of the current row.
    QString FieldText(const QString &field) const;
    // Puts a filter box below the Descending box; ticking it re-queries.
    void AddFilterBox(QCheckBox *box);

    // SetSQL helpers. The chosen Find By and Order By items.
    std::optional<PickChoice> FindChoice() const;
    QString SortExpr() const;
    // Checks the find text against the chosen Find By kind (step one of
    // every rebuild): a failure raises before the list is touched.
    void CheckFindText() const;
    // The condition of the find text on Column, led by `lead` ("AND" or
    // "WHERE"), with its value put into Params; empty without a find text.
    // A number find that does not read as a number finds nothing.
    QString FindCondition(const QString &column, FindKind kind, const QString &lead, db::Params &params) const;
    QString OrderLine() const;
    // Opens Sql; when that fails, opens Fallback (the statement without its
    // find condition) instead, and a failure of that one raises.
    void OpenWithFallback(const QStringList &sql, const db::Params &params, const QStringList &fallback,
                          const db::Params &fallbackParams);
    // Builds the statement with the current sort, find condition and order,
    // and opens it with the fallback.
    void OpenStatement(const PickStatement &statement);

    QString PriceFormat; // money amounts, from PrcDec of Sys
    QString QtyFormat;   // quantities, from QtyDec of Sys
    bool SettingUp = false;
    bool ShowIfEmpty = true;
    bool MultiLoc = false;
    bool MultiAcct = false;
    ui::CommandList *commands_;

    // Triggers the action when its update handler allows it now.
    void Fire(QAction *action);
    // Keys of the grid: Enter picks the row.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Construct();
    void ReadSys();
    void ApplyFieldSettings();
    void ApplyColumnWidths();
    // The design of grid column Column; null when it has none.
    const PickColumn *ColumnAt(int column) const;
    int ContentWidth(int column) const;
    void edFindChange(const QString &text);
    void edFindKeyPress();
    void rgFindByClick();
    void OrderClick();
    bool actFindUpdate() const;
    void actFindExecute();
    void done(int result) override;

    QList<PickColumn> columns_;
    QMap<QString, int> widths_; // field name (upper case) -> pixels
    QMap<QString, QString> labels_;
    QMap<QString, QString> formats_;
    QMap<QString, std::function<QString(const db::Field &)>> getTexts_;
    QList<PickChoice> findChoices_;
    QList<PickChoice> orderChoices_;
    QString keyField_;
    QString pickCaption_;
    QString availableCaption_;
    QVBoxLayout *findColumn_;
    QString lastFindText_;
};

} // namespace zarn::picklists

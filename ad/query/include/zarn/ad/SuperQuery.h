#pragma once
// The query builder: an administrator searches one table without writing
// SQL. The condition list and the statement builder stand apart from the
// forms so that both can be checked alone; the forms only edit a list.
//
// The statement is built twice from the same conditions: once as the text the
// user reads (values written into it, as the report's option block prints
// it), once with every value a bound parameter, which is what runs. Table and
// field names come only from the schema registry, and tables holding log-on
// secrets are never offered.

#include "zarn/base/KvoRept.h"
#include "zarn/base/KvoRptForm.h"
#include "zarn/db/DataSet.h"
#include "zarn/db/Schema.h"
#include "zarn/ui/Prompt.h"

#include <QDialog>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <optional>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QRadioButton;
class QButtonGroup;
class QSpinBox;
class QTableView;
class QTextEdit;
class QVBoxLayout;
class QWidget;

namespace zarn::db {
class Query;
}

namespace zarn::ad {

// ---- the condition kinds ---------------------------------------------------

enum class SQKind { String, Number, Logical, Date, Time, DateTime };

// The kind of a field type; nothing for the types never offered (memo, blob,
// 64-bit integers).
std::optional<SQKind> SQKindOf(db::FieldType type);

// Comparison indexes within each kind.
inline constexpr int sqExact = 0, sqLike = 1, sqStringEmpty = 2;
inline constexpr int sqLess = 0, sqLessEq = 1, sqEqual = 2, sqGreaterEq = 3, sqGreater = 4, sqBetween = 5,
                     sqNumberEmpty = 6;
inline constexpr int sqTrue = 0, sqFalse = 1, sqLogicalEmpty = 2;
// Joins to the previous condition.
inline constexpr int sqAnd = 0, sqOr = 1, sqAndNot = 2, sqOrNot = 3;

// The captions of a kind's comparisons, by index.
QStringList SQComparisonCaptions(SQKind kind);
// "AND", "OR", "AND NOT", "OR NOT".
QString SQJoinWord(int logic);

// The program's time format for typing ("hh:mm"); its placeholder is the
// same in capitals.
QString SQTimeFormat();
// A time typed as hours and minutes ("9:30", "09.30"); nothing otherwise.
std::optional<QTime> SQReadTime(const QString &text);

// One condition.
struct TSQProperty {
    db::FieldType DataType = db::FieldType::String;
    int Logic = 0;
    int Comparison = 0;
    QString Value1;
    QString Value2;
    int OpenBrackets = 0;
    int CloseBrackets = 0;

    SQKind Kind() const;
    bool IsEmptyComparison() const;
    bool IsBetween() const;
    // A value the comparison needs is missing.
    bool Incomplete() const;
};

struct TSQCondition {
    QString Field;
    TSQProperty Prop;
};

// The conditions of one set-up form in list order, with the bracket rules.
// Invariants: MaxBracketPairs() is the count minus 2 (never below 0);
// brackets balance and nest; the first condition never closes a bracket and
// no condition both opens and closes.
class TSQConditionList {
public:
    int Count() const { return int(items_.size()); }
    const TSQCondition &At(int i) const { return items_[i]; }
    TSQProperty &Prop(int i) { return items_[i].Prop; }
    int IndexOf(const QString &field) const;
    int MaxBracketPairs() const { return maxPairs_; }
    int BracketPairs() const { return pairs_; }

    void Add(const QString &field, db::FieldType type);
    // Removes the condition with its partner brackets.
    void Remove(int index);
    // Exchanges two neighbours; the bracket counts stay at their positions.
    void Swap(int a, int b);

    // Whether "+ ( )" may be offered for the condition being edited.
    bool CanAddBracket(int edited) const;
    // The conditions from `from` on that open no bracket: the partners offered.
    QStringList PartnerCandidates(int from) const;
    void AddBracket(int edited, int partner);
    bool CanRemoveBracket(int edited) const;
    void RemoveBracket(int edited);

    // The layout text: plain, and as rich text with the edited condition marked.
    QString LayoutText() const;
    QString LayoutHtml(int edited) const;

private:
    QList<TSQCondition> items_;
    int maxPairs_ = 0;
    int pairs_ = 0;
};

// A statement built from the conditions.
struct TSQStatement {
    QString Text;       // as shown: values written in
    QString BoundText;  // as run: every value a parameter
    db::Params Params;
};

// Builds the statement; an incomplete condition raises message 6135. Values
// are read in the program's date and time formats.
TSQStatement BuildSQStatement(const QString &table, const TSQConditionList &conditions);

// ---- the registry as the builder sees it -------------------------------------

// The tables offered, sorted: every declared table except those holding
// log-on secrets.
QStringList SQOfferedTables();
// Whether `name` is one of them (as listed, any letter case).
bool SQTableOffered(const QString &name);
// The offered fields of an offered table in declared order.
QList<db::FieldDef> SQOfferedFields(const QString &table);

// ---- the windows -------------------------------------------------------------

// A window's Help button ("bbnHelp") for its topic; off, as no help file is
// installed with the programs.
QPushButton *SQHelpButton(QWidget *form, int topic);

class TfrmSQTableOps;
class TfrmReportOps;

// "Super Query - Select Table".
class TfrmSQTable : public QDialog {
    Q_OBJECT
public:
    explicit TfrmSQTable(QWidget *parent = nullptr);
    QComboBox *cbTables;
    QPushButton *bbnOK;
    QPushButton *bbnCancel;

private:
    void ok();
};

// The set-up form of one table.
class TfrmSQMain : public QDialog {
    Q_OBJECT
public:
    TfrmSQMain(db::ConnectionPtr con, const QString &table, QWidget *parent = nullptr);
    ~TfrmSQMain() override;

    const QString &TableName() const { return table_; }
    TSQConditionList &Conditions() { return conds_; }
    int CurrentIndex() const { return current_; }
    TfrmSQTableOps *TableOptions() const { return tableOps_; }
    TfrmReportOps *ReportOptions() const { return reportOps_; }
    db::Query &Query() const { return *query_; }
    // The statement shown by the last run (empty before).
    const QString &LastStatement() const { return lastStatement_; }

    QListWidget *lbAvailable;
    QListWidget *lbSearching;
    QPushButton *bbnAdd, *bbnRemove, *bbnUp, *bbnDown;
    QGroupBox *gbLogic;
    QList<QRadioButton *> rbLogic;
    QGroupBox *gbBrackets;
    QPushButton *bbnAddBracket, *bbnRemoveBracket;
    QGroupBox *gbString;
    QList<QRadioButton *> rbString;
    QLineEdit *edString;
    QGroupBox *gbNumber;
    QList<QRadioButton *> rbNumber;
    QLabel *lblNum1, *lblNum2;
    QLineEdit *edNum1, *edNum2;
    QGroupBox *gbLogical;
    QList<QRadioButton *> rbLogical;
    QGroupBox *gbDate;
    QList<QRadioButton *> rbDate;
    QLabel *lblDate1, *lblDate2;
    QLineEdit *edDate1, *edTime1, *edDate2, *edTime2;
    QTextEdit *mmLayout;
    QRadioButton *rbTable, *rbReport;
    QPushButton *bbnTableOps, *bbnReportOps;
    QPushButton *bbnOK, *bbnCancel;

    // The steps the controls run, also for tests.
    void AddField();
    void RemoveCondition();
    void MoveCondition(int step);
    // Chooses a condition as the user's click does; false when the edited
    // one was incomplete and stays chosen.
    bool ChooseCondition(int index);
    void AddBracketPair();
    void RemoveBracketPair();
    void ShowTableOptions();
    void ShowReportOptions();
    // Builds the statement and runs it into the chosen output.
    void RunQuery();
    // Checks a value box as the focus leaving it does; false when refused.
    bool LeaveValueBox(QLineEdit *box);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void updateButtons();
    void rewriteLayout();
    void showCondition();
    void comparisonClicked(SQKind kind, int index);
    void showValueBoxes();
    // Checks a value box as the focus leaves it; false when refused.
    bool leaveBox(QLineEdit *box);
    QString datePlaceholder() const;
    QString timePlaceholder() const;

    db::ConnectionPtr con_;
    QString table_;
    TSQConditionList conds_;
    int current_ = -1;
    bool loading_ = false;
    bool checking_ = false;
    // A box refused its text as the focus left it for OK: that press runs nothing.
    bool refusedOnLeave_ = false;
    QPointer<TfrmSQTableOps> tableOps_;
    QPointer<TfrmReportOps> reportOps_;
    std::unique_ptr<db::Query> query_;
    QString lastStatement_;
};

// "Super Query - Add (": the partner of a new bracket.
class TfrmSQBracket : public QDialog, public ui::ScriptablePick {
    Q_OBJECT
public:
    TfrmSQBracket(const QStringList &fields, QWidget *parent = nullptr);
    // A script's `pick <field>` chooses that condition.
    bool selectKey(const QString &key) override;
    QListWidget *lbFields;
    QPushButton *bbnOK, *bbnCancel;
};

// The partner chosen among the conditions from `from` on that open no
// bracket; empty on Cancel.
QString ChooseBracketPartner(int from, const TSQConditionList &conditions);

// What both option forms share: the fields of the table in "Available :"
// and the chosen columns in "Selected :", with their move buttons.
class TSQColumnChoice : public QDialog {
    Q_OBJECT
public:
    QListWidget *lbAvailable, *lbSelected;
    QPushButton *bbnAdd, *bbnRemove, *bbnUp, *bbnDown, *bbnOK;

protected:
    // Lists every usable field of the table (none: message 6139).
    TSQColumnChoice(QWidget *owner, const QString &table, const char *name, const QString &title);
    // The form's layout, the "Fields" group in it; OK and Help go last.
    QVBoxLayout *formLayout() const { return layout_; }
    void placeOK(int helpTopic);
    const QList<db::FieldDef> &fields() const { return fields_; }

private:
    QVBoxLayout *layout_;
    QList<db::FieldDef> fields_;
};

// "Super Query - Table Options": the grid's columns.
class TfrmSQTableOps : public TSQColumnChoice {
    Q_OBJECT
public:
    TfrmSQTableOps(QWidget *owner, const QString &table);
    int FieldCount() const;
    QString FieldName(int index) const;

private:
    void updateButtons();
};

// "Super Query - Table Output".
class TfrmOutput_Table : public QDialog {
    Q_OBJECT
public:
    TfrmOutput_Table(db::Query *query, TfrmSQTableOps *options, QWidget *parent = nullptr);
    ~TfrmOutput_Table() override;
    QTableView *dbgResults;
    QGroupBox *gbResults;
    QPushButton *bbnOK;
    // The width each column was given.
    QList<int> ColumnWidths() const;

private:
    db::Query *query_;
    bool wasOpen_ = false;
};

// The query's property holding the statement as shown (values written in),
// where what runs binds them.
inline constexpr const char *kSQShownStatement = "shownStatement";
// The query's property naming the table it reads.
inline constexpr const char *kSQTable = "sqTable";

// Shows the rows of `query` in the columns the options chose.
void ShowTableOutput(db::Query *query, TfrmSQTableOps *options);
// The screen width the table output fits itself to (the primary screen's
// unless set, for tests).
int &SQScreenWidthOverride();

// One report column's settings.
struct TReportOps {
    db::FieldType DataType = db::FieldType::String;
    int Width = 0;
    int Alignment = 0; // 0 left, 1 right, 2 centre
    QString Title;
};

// The most columns a report holds.
inline constexpr int kSQMaxReportColumns = 28;
// The characters a report line may use.
inline constexpr int kSQReportBudget = 130;

// "Super Query - Report Options".
class TfrmReportOps : public TSQColumnChoice {
    Q_OBJECT
public:
    TfrmReportOps(const QString &table, QWidget *owner);
    int FieldCount() const;
    QString FieldName(int index) const;
    int FieldWidth(int index) const;
    int FieldAlignment(int index) const;
    QString FieldTitle(int index) const;
    QString ReportTitle() const;
    int Remaining() const;

    QGroupBox *gbOptions;
    QLineEdit *edWidth;
    QSpinBox *udWidth;
    QComboBox *cbAlign;
    QLineEdit *edTitle;
    QLineEdit *edReportTitle;
    QLabel *lblRemaining;

    void accept() override;

private:
    const TReportOps &ops(int index) const;
    void storeOnScreen();
    void chooseSelected();
    void updateButtons();
    void recount();

    QList<TReportOps> all_;
    int onScreen_ = -1; // row of lbSelected
};

// The report's parameter form: its type and the statement that was run (as
// shown), printed in page 1's option block.
class TfrmSQRpt : public TKvoRptForm {
    Q_OBJECT
public:
    explicit TfrmSQRpt(db::DataSet *data, QWidget *parent = nullptr);
};

namespace sqrpt {

// The query report: one line per row in the chosen columns.
class TRpt : public TKvoReport {
public:
    TRpt(db::Query *query, TfrmReportOps *options);
    int ColumnCount = 0;
    QStringList Fields;
    TWidths Widths;
    TAligns Aligns;
    QStringList Titles;

protected:
    void Header() override;
    bool MakeReport() override;

private:
    db::Query *query_;
};

} // namespace sqrpt

// Prints the rows of `query` in the columns the options chose.
void RunQueryReport(db::Query *query, TfrmReportOps *options);

// ---- entry routines ---------------------------------------------------------

void ShowSuperQuery();
void ShowQuerySetup(const QString &table);
// The sales detail report of one item through the print dialog.
void RunSalesDetailReport(const QString &item);

// Registers the builder's and the sales detail report's routines.
void InstallADQuery();

} // namespace zarn::ad

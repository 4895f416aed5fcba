#pragma once
// Critical-path templates, the non-working days and the disciplines.
//
// TCPDesign is the designer's model of one template: a tree of steps kept in
// CPMDetails. Every add, move, delete and step save, with the length sums it
// causes, is one unit of work that first takes the template row (so two
// workstations changing one template take turns) and reads the tree afresh
// inside it; a refusal leaves the template as it was. Deleting a template
// deletes its steps with it.
//
// The calendar switches single dates of NONWORKING, each switch read and
// written in one unit. The disciplines editor keeps Discpl; names compare
// without regard to case, and the discipline named by text 5037 is neither
// edited nor deleted there.

#include "zarn/db/Connection.h"
#include "zarn/db/Query.h"
#include "zarn/db/Table.h"

#include <QDate>
#include <QDialog>
#include <QList>
#include <QMap>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableWidget;
class QTreeWidget;
class QTreeWidgetItem;

namespace zarn::ui {
class DBGrid;
class DBEdit;
} // namespace zarn::ui

namespace zarn::reportcontrols {
class TKvoRptAllCmb;
}

namespace zarn::ad {

struct TCPStep {
    int id = 0;
    int parent = 0;
    int position = 0;
    int days = 0;
    QString descript;
    QString ntype = QStringLiteral("L");
    bool report = false;
    QString department;
    int sysEvent = 0;
    bool hasChildren() const { return ntype == QLatin1String("B"); }
};

class TCPDesign {
public:
    TCPDesign(db::ConnectionPtr con, int templateId);

    // A new template named `name` (6098 with 162 when blank; 6099 with 163
    // and the database's text when it cannot be added); answers its ID.
    static int CreateTemplate(db::ConnectionPtr con, const QString &name);
    // The next template number from the counter that no template holds.
    static int FreeTemplateId(db::ConnectionPtr con);
    // The template and every step of it, in one unit.
    static void DeleteTemplate(db::ConnectionPtr con, int templateId);

    int templateId() const { return mid_; }
    QString templateName() const { return name_; }
    // Reads the template and its steps again.
    void Load();
    // "(" length ") " name.
    QString TemplateCaption() const;
    static QString StepCaption(const TCPStep &s);
    int TemplateDays() const;

    const TCPStep *Step(int id) const;
    // The steps under `parent` (0: the top level) in position order.
    QList<const TCPStep *> Children(int parent) const;
    // Every step: each, then its sub-steps, then the next sibling.
    QList<const TCPStep *> ReadingOrder() const;
    bool ContainsSystemEvent(int id) const;

    bool CanAddUnder(int parent) const;
    bool CanMoveUp(int id) const;
    bool CanMoveDown(int id) const;
    bool CanMoveRight(int id) const;
    bool CanMoveLeft(int id) const;

    // A user step of 1 day under `parent`; answers its ID.
    int AddUserStep(int parent, const QString &name);
    // The step of a system event under `parent`: 6006 (164) for an unknown
    // event, 6100 when the template has it, 6101 when an earlier step waits
    // on an event of a higher POS.
    int AddSystemStep(int parent, int eventId);
    void CheckSystemEvent(int parent, int eventId) const;
    void MoveUp(int id);
    void MoveDown(int id);
    void MoveRight(int id);
    void MoveLeft(int id);
    void DeleteStep(int id);
    // Stores a step's values (6009 listing 165 / 166 when missing); the
    // lengths above it are summed again when `daysChanged`.
    void SaveStep(int id, const QString &descript, const QString &days, bool report, const QString &department,
                  bool daysChanged);

private:
    struct Unit;
    int addStep(int parent, const QString &name, int days, int sysEvent);
    int nextStepId();
    void recalcDays(int fromId);
    void setPosition(int id, int position);
    void setParent(int id, int parent, int position);
    void setType(int id, const QString &ntype);
    void setDays(int id, int days);
    void swap(int id, int other);
    std::optional<int> eventPos(int eventId) const;

    db::ConnectionPtr con_;
    int mid_;
    QString name_;
    QMap<int, TCPStep> steps_;
};

// ---- the designer window ------------------------------------------------------

class TfrmCPDesigner : public QDialog {
    Q_OBJECT
public:
    explicit TfrmCPDesigner(db::ConnectionPtr con, QWidget *parent = nullptr);
    ~TfrmCPDesigner() override;

    // Page 0 "&List", 1 "&Details"; false when the change is refused.
    bool ShowPage(int page);
    void AddTemplate();
    void Add();
    void Delete();
    void SelectStep(int id); // 0: the template node
    int SelectedStep() const { return selected_; }
    bool StoreStep();
    void Move(int direction); // 0 up, 1 down, 2 left, 3 right
    TCPDesign *design() const { return design_.get(); }
    db::Table &templates() const { return *master_; }
    // Captions of the tree, in reading order, indented by two blanks a level.
    QStringList TreeCaptions() const;

    QTabWidget *pages;
    ui::DBGrid *grdTemplates;
    QTreeWidget *tvSteps;
    QGroupBox *gbDetails, *gbPosition;
    QLineEdit *edDescript, *edDays;
    QCheckBox *ckbReport;
    reportcontrols::TKvoRptAllCmb *cmbDepartment;
    QPushButton *bbnOK, *bbnAdd, *bbnDelete, *bbnHelp, *bbnUp, *bbnDown, *bbnLeft, *bbnRight;

protected:
    void done(int r) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void loadTree();
    void showSelection();
    void updateButtons();
    QTreeWidgetItem *itemOf(int id) const;

    db::ConnectionPtr con_;
    std::unique_ptr<db::Table> master_;
    std::unique_ptr<TCPDesign> design_;
    int selected_ = 0;
    bool daysChanged_ = false;
    bool dirty_ = false;
    bool filling_ = false;
    int page_ = 0;
};

// Shows the designer modally and frees it.
void ShowCPDesigner(db::ConnectionPtr con);

// ---- the non-working days calendar ----------------------------------------------

class TfrmCalander : public QDialog {
    Q_OBJECT
public:
    TfrmCalander(db::ConnectionPtr con, const QDate &shown, QWidget *parent = nullptr);

    void ShowMonth();
    // By months (`years` false) or years, forwards or back.
    void MoveView(int step, bool years);
    // Switches the day of a cell (column + 7 x row) holding a day number.
    void ToggleDay(int cell);
    // Switches every day of a weekday column (0 Sunday).
    void ToggleWeekday(int column);
    // A drag from `anchor` to `current`: every day cell between, in reading
    // order, switched.
    void ToggleRange(int anchor, int current);
    const QDate &shownDate() const { return shown_; }
    bool IsNonWorking(const QDate &d) const;
    // The day number of a cell, 0 when it holds none.
    int DayOf(int cell) const;

    QLabel *lblMonth;
    QTableWidget *Calander;
    QPushButton *bbnPrevYear, *bbnPrev, *bbnNext, *bbnNextYear, *bbnOK, *bbnHelp;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void paintCells();
    void toggle(const QDate &d);
    db::ConnectionPtr con_;
    QDate shown_;
    QList<QDate> marked_;
    int anchor_ = -1, current_ = -1;
    int keyCell_ = -1; // the cell the keyboard stands on
};

void ShowNonWorkingDays(db::ConnectionPtr con);

// ---- disciplines ---------------------------------------------------------------

class TfrmDiscipline : public QWidget {
    Q_OBJECT
public:
    explicit TfrmDiscipline(db::ConnectionPtr con, QWidget *parent = nullptr);
    ~TfrmDiscipline() override;

    void RefreshList();
    // Page 0 List, 1 Edit; false when refused.
    bool ShowPage(int page);
    void Add();
    void Delete();
    bool StorePending();
    bool IsProtected(const QString &name) const;
    db::Query &list() const { return *list_; }
    db::Table &table() const { return *table_; }

    QTabWidget *pages;
    ui::DBGrid *grdList;
    QLineEdit *edFind;
    QCheckBox *ckbDesc;
    QPushButton *bbnFind, *bbnOK, *bbnAdd, *bbnDelete, *bbnHelp;
    ui::DBEdit *edDiscipline;
    QList<ui::DBEdit *> edLines;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void followList();
    void updateButtons();
    void checkName(db::DataSet &ds);
    db::ConnectionPtr con_;
    std::unique_ptr<db::Query> list_;
    std::unique_ptr<db::Table> table_;
    QString oldDiscipline_;
    bool listChanged_ = false;
    int page_ = 0;
};

// Creates the disciplines window and answers it.
TfrmDiscipline *OpenDisciplines(db::ConnectionPtr con, QWidget *parent = nullptr);

} // namespace zarn::ad

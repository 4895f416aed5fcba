/*
 * Dialog listing the completed messages addressed to one user, with a search and a choice of sort
 * order. Each change of the controls ends in RunQuery(), which rebuilds the SQL from their current
 * state and reopens the single query behind the grid. Opening that query calls setUpFields()
 * through afterOpen, so titles and widths are applied again on each search. The ids of the two
 * radio groups double as indexes into the SQL expression tables, so choice texts, expressions and
 * the Choice values have to keep the same order.
 */
#include "zarn/launcher/MessageHist.h"

#include "zarn/base/KvoUtil.h"
#include "zarn/cm/PendEdt.h"
#include "zarn/common/Messages.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/LikePattern.h"
#include "zarn/ui/DataControls.h"
#include "zarn/ui/Prompt.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace zarn::launcher {

namespace {

// Items of both choices, in order: document number, from, date, subject.
const int kChoiceTexts[] = {3021, 3178, 3002, 3179};
// Indexed by the checked id of the sort group. Text columns are compared in upper case so that
// sorting ignores case; the date is left as it is, so it sorts as a date and not as text.
const char *const kSortExpr[] = {"UPPER(P.INVNO)", "UPPER(P.\"FROM\")", "P.CREATEDATE", "UPPER(P.ACTION)"};
// Same indexing for the search group. The date has no expression because RunQuery() compares it
// for equality in a branch of its own, and that branch must be taken before this table is read.
const char *const kFindExpr[] = {"UPPER(P.INVNO)", "UPPER(P.\"FROM\")", nullptr, "UPPER(P.ACTION)"};

// Builds one group of four radio buttons whose ids are 0 to 3, the index into the expression
// tables. Subject is checked from the start, so checkedId() yields a valid index already for the
// first RunQuery().
QGroupBox *choiceBox(int caption, QButtonGroup *group)
{
    auto *box = new QGroupBox(LoadZarnResString(caption));
    auto *layout = new QVBoxLayout(box);
    for (int i = 0; i < 4; ++i) {
        auto *b = new QRadioButton(LoadZarnResString(kChoiceTexts[i]));
        group->addButton(b, i);
        layout->addWidget(b);
    }
    group->button(TfrmMessageHist::BySubject)->setChecked(true);
    return box;
}

} // namespace

TfrmMessageHist::TfrmMessageHist(db::ConnectionPtr con, const QString &userName, QChar level, QWidget *parent)
    : QDialog(parent), con_(std::move(con)), userName_(userName), level_(level)
{
    setObjectName(QStringLiteral("TfrmMessageHist"));
    setWindowTitle(QStringLiteral("Message History"));
    // The names are loaded before they are handed to the display fields, and before the first
    // query is opened.
    names_.load(*con_);
    qryData_ = std::make_unique<db::Query>(con_);
    cm::AddPendingDisplayFields(*qryData_, names_);
    qryData_->afterOpen = [this](db::DataSet &) { setUpFields(); };

    dbgData = new ui::DBGrid(qryData_.get(), QStringLiteral("Message History"));
    dbgData->setObjectName(QStringLiteral("dbgData"));
    dbgData->dataSetModel()->setColumns({QStringLiteral("DOCTYPE"), QStringLiteral("INVNO"), QStringLiteral("FROM_DSP"),
                                         QStringLiteral("CREATEDATE"), QStringLiteral("CREATETIME"), QStringLiteral("ACTION")});
    dbgData->horizontalHeader()->setStretchLastSection(true);
    auto *gbData = new QGroupBox;
    (new QVBoxLayout(gbData))->addWidget(dbgData);

    auto *gbFind = new QGroupBox(LoadZarnResString(5033));
    edFind = new QLineEdit;
    edFind->setAccessibleName(LoadZarnResString(5033));
    bbnFind = new QPushButton(LoadZarnResString(2007));
    bbnFind->setObjectName(QStringLiteral("bbnFind"));
    bbnFind->setEnabled(false);
    auto *findRow = new QHBoxLayout(gbFind);
    findRow->addWidget(edFind, 1);
    findRow->addWidget(bbnFind);
    findBy_ = new QButtonGroup(this);
    orderBy_ = new QButtonGroup(this);
    cbDesc = new QCheckBox(LoadZarnResString(5036));
    auto *choices = new QHBoxLayout;
    choices->addWidget(choiceBox(5034, findBy_));
    choices->addWidget(choiceBox(5035, orderBy_));
    auto *descColumn = new QVBoxLayout;
    descColumn->addStretch();
    descColumn->addWidget(cbDesc);
    choices->addLayout(descColumn);

    bbnOK = new QPushButton(LoadZarnResString(2000));
    bbnHelp = new QPushButton(LoadZarnResString(2003));
    bbnOK->setObjectName(QStringLiteral("bbnOK"));
    bbnOK->setDefault(false);
    auto *buttons = new QVBoxLayout;
    buttons->addWidget(bbnOK);
    buttons->addWidget(bbnHelp);
    buttons->addStretch();

    auto *left = new QVBoxLayout;
    left->addWidget(gbData, 1);
    left->addWidget(gbFind);
    left->addLayout(choices);
    auto *top = new QHBoxLayout(this);
    top->addLayout(left, 1);
    top->addLayout(buttons);
    resize(720, 460);

    connect(bbnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(bbnFind, &QPushButton::clicked, this, [this] { RunQuery(); });
    // Return obeys the same rule as the button: with a blank search text the button is disabled
    // and Return starts no search.
    connect(edFind, &QLineEdit::returnPressed, this, [this] {
        if (bbnFind->isEnabled())
            RunQuery();
    });
    // Emptying the box brings back the full list at once. A text of blanks only disables the
    // button but leaves the list as it is, since the text itself is not empty.
    connect(edFind, &QLineEdit::textChanged, this, [this](const QString &t) {
        bbnFind->setEnabled(!t.trimmed().isEmpty());
        if (t.isEmpty())
            RunQuery();
    });
    // A text typed for one field seldom suits another, so it is dropped. Clearing a filled box
    // fires textChanged, which runs the query; with an already empty box nothing changes and no
    // query runs.
    connect(findBy_, &QButtonGroup::idClicked, this, [this] { edFind->clear(); });
    connect(orderBy_, &QButtonGroup::idClicked, this, [this] { RunQuery(); });
    connect(cbDesc, &QCheckBox::toggled, this, [this] { RunQuery(); });
    connect(dbgData, &QAbstractItemView::doubleClicked, this, [this] { ui::runGuarded([this] { ViewMessage(); }); });

    CenterFormOnScreen(this);
    RunQuery();
    // The first search made the fields; the grid takes their widths now.
    dbgData->dataSetModel()->reload();
}

TfrmMessageHist::~TfrmMessageHist()
{
    // The grid shows rows of qryData_, a member that is destroyed before the base class deletes
    // child widgets. Deleting the grid here keeps it from outliving its query.
    delete dbgData;
}

void TfrmMessageHist::setFindBy(Choice c)
{
    // A click, unlike setChecked(), emits idClicked, so the search text is cleared just as when
    // the user picks the button.
    findBy_->button(c)->click();
}

void TfrmMessageHist::setOrderBy(Choice c)
{
    // Clicked for the same reason: idClicked is what runs the query again in the new order.
    orderBy_->button(c)->click();
}

// Reads the controls, builds the condition and reopens the query. User input reaches the SQL only
// as parameters; the pieces inserted with arg() come from the fixed tables above.
void TfrmMessageHist::RunQuery()
{
    const QString find = edFind->text().trimmed();
    const int findBy = findBy_->checkedId();
    const int orderBy = orderBy_->checkedId();
    db::Params params{{QStringLiteral("User"), userName_.toUpper()}};
    QString condition;
    if (!find.isEmpty()) {
        if (findBy == ByDate) {
            // The search text must be a whole date in the short date format. Anything else shows
            // an error and returns before the query is touched, so the previous list stays on
            // screen.
            const QDate date = QDate::fromString(find, db::shortDateFormat());
            if (!date.isValid()) {
                ui::showError(EZarnException(6023, {}, {db::shortDateFormat().toUpper()}));
                return;
            }
            condition = QStringLiteral("AND P.CREATEDATE = :Find");
            params.insert(QStringLiteral("Find"), date);
        } else {
            condition = QStringLiteral("AND %1 LIKE :Find").arg(QLatin1String(kFindExpr[findBy]));
            // Both the column and the search text are in upper case, which makes the match
            // independent of case.
            params.insert(QStringLiteral("Find"), db::LikePattern::Contains(find.toUpper()));
        }
    }
    // The chosen expression is selected under the name SORTFLD, so the ORDER BY line stays the
    // same for each choice. With id 2, for example, the select list ends in P.CREATEDATE AS
    // SORTFLD. Without a search text the condition is just an empty line.
    const QStringList sql{
        QStringLiteral("SELECT P.CUSTID, P.PROSPECTID, P.INVNO, P.DOCTYPE, P.\"TO\", P.\"FROM\", P.CREATEDATE, P.CREATETIME, "
                       "P.ACTION, P.NOTES, P.ADMINNOTES, P.COMPDATE, P.COMPTIME, P.FOLLOWUP, P.COMPLETE, %1 AS SORTFLD")
            .arg(QLatin1String(kSortExpr[orderBy])),
        QStringLiteral("FROM PENDING P"),
        QStringLiteral("WHERE COMPLETE = TRUE"),
        QStringLiteral("AND UPPER(P.\"TO\") = :User"),
        condition,
        cbDesc->isChecked() ? QStringLiteral("ORDER BY SORTFLD DESC") : QStringLiteral("ORDER BY SORTFLD"),
    };
    try {
        qryData_->close();
        qryData_->setSql(sql);
        qryData_->clearParams();
        for (auto it = params.begin(); it != params.end(); ++it)
            qryData_->setParam(it.key(), it.value());
        qryData_->open();
    } catch (const ui::PromptScriptError &) {
        // Listed ahead of the general handler so that this error reaches the caller instead of
        // ending as an empty list.
        throw;
    } catch (const std::exception &) {
        // An unreadable search leaves the list empty.
    }
}

// Columns the query did not deliver are skipped. The titles come from resource numbers, the widths
// are display widths.
void TfrmMessageHist::setUpFields()
{
    struct Column {
        const char *field;
        int title;
        int width;
    };
    for (const Column &c : {Column{"DOCTYPE", 3070, 4}, Column{"INVNO", 3021, 9}, Column{"FROM_DSP", 3178, 14},
                            Column{"CREATEDATE", 3002, 10}, Column{"CREATETIME", 3172, 6}, Column{"ACTION", 3179, 20}})
        if (db::Field *f = qryData_->findField(QLatin1String(c.field))) {
            f->displayLabel = LoadZarnResString(c.title);
            f->displayWidth = c.width;
        }
    if (db::Field *f = qryData_->findField(QStringLiteral("CREATEDATE")))
        f->displayFormat = db::shortDateFormat();
}

void TfrmMessageHist::ViewMessage()
{
    // A double click can arrive while the list is empty or after a failed search has left the
    // query closed, and then there is no row to show.
    if (!qryData_->isActive() || qryData_->isEmpty())
        return;
    cm::TfrmPendEdt viewer(*qryData_, level_ == QLatin1Char('9'), this);
    viewer.setWindowTitle(QStringLiteral("View Message."));
    CenterFormOnScreen(&viewer);
    ui::prompter().runModal(viewer);
}

} // namespace zarn::launcher

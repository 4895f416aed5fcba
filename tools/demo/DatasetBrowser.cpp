// zarn-demo: a plain browser over a dataset's tables, for looking at what the
// suite stores until the launcher and the module programs take over.
//   zarn-demo [DATASET]   (default: the dataset chosen in Zarn.INI)
#include "zarn/base/ProgramStart.h"
#include "zarn/base/Settings.h"
#include "zarn/db/Schema.h"
#include "zarn/db/Table.h"
#include "zarn/ui/DataControls.h"
#include "zarn/ui/DataForm.h"
#include "zarn/ui/Prompt.h"

#include <QAction>
#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMainWindow>
#include <QSplitter>
#include <QStatusBar>
#include <QToolBar>
#include <QVBoxLayout>
#include <algorithm>
#include <memory>

using namespace zarn;

namespace {

// A list of tables on the left drives a grid on the right. Selecting a name opens that table,
// binds the grid to it and makes it the one the toolbar commands work on. The window owns the open
// table, and at most one is kept at a time.
class BrowserWindow : public QMainWindow {
public:
    explicit BrowserWindow(db::ConnectionPtr con) : con_(std::move(con))
    {
        // Uses the member, because the parameter con has been moved from.
        setWindowTitle(QStringLiteral("Tarrowdale - Dataset Browser  (%1)").arg(con_->path()));
        auto *form = new ui::DataForm(this);
        auto *split = new QSplitter(form);
        tables_ = new QListWidget(split);
        tables_->setObjectName(QStringLiteral("lstTables"));
        tables_->setAccessibleName(QStringLiteral("Tables"));
        QStringList names;
        // The registry knows the declared tables; those this dataset does not have are left out,
        // as opening them would fail.
        for (const db::TableDef *t : db::SchemaRegistry::instance().tables())
            if (con_->tableExists(t->name))
                names << t->name;
        std::sort(names.begin(), names.end(), [](const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
        tables_->addItems(names);
        grid_ = new ui::DBGrid(QStringLiteral("Rows"), split);
        grid_->setObjectName(QStringLiteral("dbgRows"));
        split->setStretchFactor(1, 4);
        split->setSizes({180, 820});
        auto *lay = new QVBoxLayout(form);
        lay->setContentsMargins(4, 4, 4, 4);
        lay->addWidget(split);
        setCentralWidget(form);

        auto *bar = addToolBar(QStringLiteral("Navigator"));
        bar->setObjectName(QStringLiteral("tbNavigator"));
        // These tests look at table_ each time they run, so they keep working after another table
        // replaces it. hasRows is copied into browsing because the constructor's locals are gone
        // by the time the commands are used.
        auto hasRows = [this] { return table_ && table_->isActive() && !table_->isEmpty(); };
        auto browsing = [this, hasRows] { return hasRows() && table_->state() == db::DataSetState::Browse; };
        // Edit and Insert exclude Browse, so moving and refreshing are off while a row has changes
        // waiting, and only Post and Cancel are offered. The actions below use table_ without a
        // null check and rely on these tests for it.
        auto editing = [this] {
            return table_ && (table_->state() == db::DataSetState::Edit || table_->state() == db::DataSetState::Insert);
        };
        bar->addAction(form->addCommand(QStringLiteral("actFirst"), tr("&First"), [this] { table_->first(); }, browsing));
        bar->addAction(form->addCommand(QStringLiteral("actPrior"), tr("&Prior"), [this] { table_->prior(); }, browsing));
        bar->addAction(form->addCommand(QStringLiteral("actNext"), tr("&Next"), [this] { table_->next(); }, browsing));
        bar->addAction(form->addCommand(QStringLiteral("actLast"), tr("&Last"), [this] { table_->last(); }, browsing));
        bar->addSeparator();
        bar->addAction(form->addCommand(QStringLiteral("actPost"), tr("P&ost"), [this] { table_->post(); }, editing));
        bar->addAction(form->addCommand(QStringLiteral("actCancel"), tr("&Cancel"), [this] { table_->cancel(); }, editing));
        bar->addAction(form->addCommand(QStringLiteral("actRefresh"), tr("&Refresh"), [this] { table_->refresh(); }, browsing));

        // Connected before the first row is selected below, so the first table loads the same way
        // as later ones.
        connect(tables_, &QListWidget::currentTextChanged, this, [this, form](const QString &name) {
            ui::runGuarded([&] { showTable(name); });
            // The previous table is destroyed when showTable succeeds, so the commands must be
            // pointed at the current one. If opening failed, table_ is still the earlier table.
            form->commands().watch(table_.get());
            form->commands().scheduleUpdate();
        });
        // A dataset with none of the declared tables selects nothing: table_ stays null and the
        // commands' tests all answer false.
        if (tables_->count() > 0)
            tables_->setCurrentRow(0);
        resize(1100, 640);
    }

private:
    // Opens the new table in a local pointer first, so an exception from open leaves the old table
    // and the grid's binding as they were.
    void showTable(const QString &name)
    {
        auto t = std::make_unique<db::Table>(con_, name);
        // Rows come in the order of the first declared index; a table without one is opened with
        // no index set.
        if (const db::TableDef *def = db::SchemaRegistry::instance().find(name); def && !def->indexes.isEmpty())
            t->setIndexName(def->indexes.first().name);
        t->open();
        // Bind first, then hand over: the assignment destroys the old table, which the grid must
        // no longer point to. Moving the unique_ptr does not move the table, so the pointer given
        // to the grid stays valid.
        grid_->bind(t.get());
        table_ = std::move(t);
        statusBar()->showMessage(tr("%1: %2 rows").arg(name).arg(table_->recordCount()));
    }

    db::ConnectionPtr con_;
    // The list and the grid belong to their Qt parent, the splitter, and are not deleted here.
    QListWidget *tables_;
    ui::DBGrid *grid_;
    // Null until the first table has opened. The grid only borrows the pointer.
    std::unique_ptr<db::Table> table_;
};

} // namespace

int main(int argc, char **argv)
{
    const ProgramHelp help{QStringLiteral("[DATASET]"),
                           QStringLiteral("A plain browser over the tables of DATASET (a SQLite file or a PostgreSQL\n"
                                          "URI), by default the dataset the settings file names.")};
    if (const std::optional<int> done = StartProgram(argc, argv, help))
        return *done;
    QApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("Dataset Browser"));
    // Installed before the first message can appear, which may be the missing dataset just below.
    ui::installPrompterFromEnvironment();
    // value(1) gives an empty string when there is no argument, which leads on to the dataset of
    // the settings file.
    QString path = app.arguments().value(1);
    if (path.isEmpty())
        path = ReadIniDataSet().path;
    if (path.isEmpty()) {
        ui::prompter().message(ui::MessageKind::Error, -1, QStringLiteral("No dataset was given."), ui::Button::Ok);
        return 1;
    }
    db::ConnectionPtr con;
    // A failed open ends the program here, so the window is built only on a connection that
    // opened.
    if (!ui::runGuarded([&] { con = db::Connection::open(path); }))
        return 1;
    // Declared after app and con, so it is destroyed before both of them.
    BrowserWindow w(con);
    w.show();
    return app.exec();
}

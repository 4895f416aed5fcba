// The backup before a reindex, the choice of tables and the run with its log.
#include "zarn/ad/SetupForms.h"

#include "zarn/base/IniFile.h"
#include "zarn/base/KvoUtil.h"
#include "zarn/base/Settings.h"
#include "zarn/base/TblSys.h"
#include "zarn/common/Messages.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/Errors.h"
#include "zarn/db/Schema.h"
#include "zarn/ui/Prompt.h"

#include <QCheckBox>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLocale>
#include <QPushButton>
#include <QTableWidget>
#include <QUrl>
#include <QVBoxLayout>

namespace zarn::ad {

// Backs up the database, lets the user tick tables, then reindexes and optionally packs the ticked
// ones while writing a text log. RunReindex drives it in a fixed order: confirmation, backup,
// second confirmation, modal form, run. An exception from the backup ends the run before the form
// is built. The form passes its ticked names to the free ReindexTables, which works on the same
// connection and reports progress through TLogFile. DataFolder places the log and, unless a
// PostgreSQL setting names another folder, the backup as well.
TLogFile::TLogFile(const QString &fileName) : name_(fileName)
{
    if (!QFileInfo(name_).fileName().contains(QLatin1Char('.')))
        name_ += QStringLiteral(".txt");
    file_.setFileName(name_);
    openFile(QIODevice::Append | QIODevice::Text);
}

// Log and Section use a local QTextStream whose destructor passes its text to the file, so nothing
// is left in a stream by the time the file closes here.
TLogFile::~TLogFile()
{
    file_.close();
}

// Records success in open_ instead of throwing. With a log that cannot be opened, Log and Section
// return at once and the reindex still runs.
void TLogFile::openFile(QIODevice::OpenMode mode)
{
    open_ = file_.open(QIODevice::WriteOnly | mode);
}

static QString stampNow()
{
    // The clock is read once, so the time and the date belong to the same moment even around
    // midnight.
    const QDateTime now = QDateTime::currentDateTime();
    return now.toString(QStringLiteral("HH:mm:ss ")) + now.date().toString(db::shortDateFormat());
}

void TLogFile::Log(const QString &text)
{
    if (!open_)
        return;
    QTextStream out(&file_);
    out << (stamp_ ? stampNow() + QStringLiteral(" - ") : QString()) << text << '\n';
}

void TLogFile::Section(const QString &name)
{
    if (!open_)
        return;
    QTextStream out(&file_);
    out << '\n' << "Section - " << name << '\n';
    if (stamp_)
        out << "Section Started at : " << stampNow() << '\n';
    out << '\n';
}

// Empties the log and leaves it ready for writing. The file is closed before it is removed because
// some platforms refuse to delete an open file, and Truncate still starts it empty when the
// removal fails.
void TLogFile::Clear()
{
    file_.close();
    QFile::remove(name_);
    openFile(QIODevice::Truncate | QIODevice::Text);
}

// SQLite data lives in one file, so its folder serves: a database at /data/shop.db gives /data.
// Other backends have no local data file and use the ini folder.
QString DataFolder(const db::Connection &con)
{
    if (con.backend() == db::Backend::SQLite)
        return QFileInfo(con.path()).absolutePath();
    return ZarnIniFolder();
}

// The ini setting is read for PostgreSQL only. A missing or blank value falls through to
// DataBackup under DataFolder, so /data/shop.db is backed up in /data/DataBackup.
QString BackupFolder(const db::Connection &con)
{
    if (con.backend() == db::Backend::PostgreSQL) {
        const QString named = ZarnIni().readString(kIniSetup, QStringLiteral("BackupFolder")).trimmed();
        if (!named.isEmpty())
            return QDir::cleanPath(named);
    }
    return QDir(DataFolder(con)).filePath(QStringLiteral("DataBackup"));
}

// Works through the tables in the order given. A locked table is logged and skipped without an
// exception, so only the log tells the caller about it; any exception ends the run and leaves the
// later tables untouched.
void ReindexTables(db::Connection &con, const QStringList &tables, bool pack, const QString &logFile)
{
    TLogFile log(logFile);
    // The constructor opened the file for appending. Clearing it here makes the log describe this
    // run alone.
    log.Clear();
    try {
        for (const QString &table : tables) {
            log.Section(QStringLiteral("Table           : ") + table);
            // The old exclusive open: a table whose rows another program
            // holds is left for another time.
            if (con.otherSessionLocksIn(table)) {
                log.Section(QStringLiteral("ERROR"));
                log.Log(QStringLiteral("Failure on table : ") + table);
                log.Log(QStringLiteral("Error Message : ") + LoadZarnResString(8082));
                continue;
            }
            con.reindex(table);
            if (pack) {
                log.Log(QStringLiteral("Packing..."));
                con.pack(table);
            }
        }
    } catch (...) {
        // The closing section is written on failure too, then the exception goes on unchanged to
        // the caller.
        log.Section(QStringLiteral("Finnished"));
        throw;
    }
    log.Section(QStringLiteral("Finnished"));
}

// Lists the registered tables that exist in this database, all ticked at the start. Column 0 holds
// the tick and column 1 the name, which Ticked reads back as the table to reindex.
TfrmReindex2::TfrmReindex2(db::ConnectionPtr con, QWidget *parent) : QDialog(parent), con_(std::move(con))
{
    setObjectName(QStringLiteral("frmReindex2"));
    setWindowTitle(QStringLiteral("Pack & Reindex Tables"));
    setProperty("HelpContext", 37);
    dbgTables = new QTableWidget(0, 2, this);
    dbgTables->setObjectName(QStringLiteral("dbgTables"));
    dbgTables->setHorizontalHeaderLabels({QString(), QStringLiteral("Table")});
    dbgTables->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dbgTables->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbgTables->setSelectionMode(QAbstractItemView::SingleSelection);
    dbgTables->verticalHeader()->hide();
    dbgTables->horizontalHeader()->setStretchLastSection(true);
    dbgTables->setColumnWidth(0, 28);
    dbgTables->verticalHeader()->setDefaultSectionSize(19);
    QStringList names;
    // The registry describes the whole schema, but a given database may lack some of its tables.
    // Those are left out, since they could not be reindexed.
    for (const db::TableDef *def : db::SchemaRegistry::instance().tables())
        if (con_->tableExists(def->name))
            names << def->name;
    names.sort(Qt::CaseInsensitive);
    dbgTables->setRowCount(int(names.size()));
    for (int r = 0; r < names.size(); ++r) {
        auto *tick = new QTableWidgetItem;
        tick->setCheckState(Qt::Checked);
        dbgTables->setItem(r, 0, tick);
        dbgTables->setItem(r, 1, new QTableWidgetItem(names[r]));
    }
    ckbPack = new QCheckBox(LoadZarnResString(5075), this);
    ckbPack->setObjectName(QStringLiteral("ckbPack"));
    bbnOK = new QPushButton(LoadZarnResString(2000), this);
    bbnOK->setObjectName(QStringLiteral("bbnOK"));
    bbnCancel = new QPushButton(LoadZarnResString(2001), this);
    bbnCancel->setObjectName(QStringLiteral("bbnCancel"));
    bbnHelp = new QPushButton(LoadZarnResString(2003), this);
    bbnHelp->setObjectName(QStringLiteral("bbnHelp"));
    bbnHelp->setEnabled(false); // no help file is installed
    bbnAll = new QPushButton(QStringLiteral("All"), this);
    bbnAll->setObjectName(QStringLiteral("mniAll"));
    bbnNone = new QPushButton(QStringLiteral("None"), this);
    bbnNone->setObjectName(QStringLiteral("mniNone"));
    auto *buttons = new QVBoxLayout;
    for (QWidget *w : std::initializer_list<QWidget *>{bbnOK, bbnCancel, bbnHelp, ckbPack, bbnAll, bbnNone})
        buttons->addWidget(w);
    buttons->addStretch();
    auto *top = new QHBoxLayout(this);
    top->addWidget(dbgTables, 1);
    top->addLayout(buttons);
    connect(bbnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(bbnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(bbnAll, &QPushButton::clicked, this, [this] { SetAll(true); });
    connect(bbnNone, &QPushButton::clicked, this, [this] { SetAll(false); });
    connect(dbgTables, &QTableWidget::cellDoubleClicked, this, [this](int row, int) { Toggle(row); });
    // Connected only after the rows are filled. Ticked reads both cells of every row without a
    // null check, so a change signal from a half-filled grid would reach cells that do not exist
    // yet.
    connect(dbgTables, &QTableWidget::itemChanged, this, [this] { updateButtons(); });
    resize(360, 420);
    CenterFormOnScreen(this);
    updateButtons();
}

// Returns the names from top to bottom, which is also the order in which they are reindexed.
QStringList TfrmReindex2::Ticked() const
{
    QStringList out;
    for (int r = 0; r < dbgTables->rowCount(); ++r)
        if (dbgTables->item(r, 0)->checkState() == Qt::Checked)
            out << dbgTables->item(r, 1)->text();
    return out;
}

void TfrmReindex2::SetAll(bool ticked)
{
    const int current = dbgTables->currentRow();
    for (int r = 0; r < dbgTables->rowCount(); ++r)
        dbgTables->item(r, 0)->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
    dbgTables->setCurrentCell(current, 1);
    updateButtons();
}

void TfrmReindex2::Toggle(int row)
{
    if (QTableWidgetItem *tick = dbgTables->item(row, 0))
        tick->setCheckState(tick->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    updateButtons();
}

// With 12 tables, 12 ticked turns All off, 0 ticked turns OK and None off, and 5 ticked leaves all
// three on. With no tables at all, every one of the three is off.
void TfrmReindex2::updateButtons()
{
    const qsizetype ticked = Ticked().size();
    bbnOK->setEnabled(ticked > 0);
    bbnNone->setEnabled(ticked > 0);
    bbnAll->setEnabled(ticked < dbgTables->rowCount());
}

// Meant to be called after the dialog has been accepted, while the form object still exists,
// because the ticks and the pack option are read from its widgets. The current row is put back on
// success and on failure.
void TfrmReindex2::ReindexTables()
{
    const int current = dbgTables->currentRow();
    const QString log = QDir(DataFolder(*con_)).filePath(QStringLiteral("ReIndex.log"));
    try {
        // The ad:: prefix is needed: inside the class the plain name finds this member, not the
        // free function.
        ad::ReindexTables(*con_, Ticked(), ckbPack->isChecked(), log);
    } catch (...) {
        dbgTables->setCurrentCell(current, 1);
        throw;
    }
    dbgTables->setCurrentCell(current, 1);
}

void RunReindex()
{
    TdmSys *dm = dmSys();
    if (!dm)
        return;
    if (ui::showMessage(ui::MessageKind::Warning, 8000, LoadZarnResString(8000), ui::Button::Yes | ui::Button::No) !=
        ui::Button::Yes)
        return;
    // The backup runs on the user's own connection: the data layer copies
    // the dataset consistently (SQLite's VACUUM INTO, or pg_dump started
    // with its arguments, never through a shell).
    try {
        const db::ConnectionPtr con = dm->MainCon();
        // Copied before the form is even built, so no table is touched without a finished backup.
        // Cancelling the next question leaves the backup in place.
        con->backupTo(BackupFolder(*con));
        if (ui::showMessage(ui::MessageKind::Warning, 8002, LoadZarnResString(8002), ui::Button::Ok | ui::Button::Cancel) !=
            ui::Button::Ok)
            return;
        TfrmReindex2 form(con, ui::dialogOwner());
        if (ui::prompter().runModal(form) == QDialog::Accepted) {
            form.ReindexTables();
            ui::showMessage(ui::MessageKind::Info, 8003, LoadZarnResString(8003));
        }
    } catch (const ui::PromptScriptError &) {
        throw;
    } catch (const std::exception &e) {
        ui::showMessage(ui::MessageKind::Info, 6046, LoadZarnResString(6046) + QStringLiteral("\n") +
                                                          QString::fromUtf8(e.what()));
    }
}

} // namespace zarn::ad

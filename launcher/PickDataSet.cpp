/*
 * Finds the datasets listed in the settings file, lets the user pick one and records the pick once
 * a connection to it has worked. PickDataSet drives the sequence: the form's constructor reads the
 * list, the chosen entry goes to UseDataSet, and ordinary failures there are shown and become
 * false. The form's rows and entries_ share one order, so a row number serves directly as an
 * index.
 */
#include "zarn/launcher/PickDataSet.h"

#include "zarn/base/KvoUtil.h"
#include "zarn/base/Settings.h"
#include "zarn/base/TblSys.h"
#include "zarn/common/Messages.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/Connection.h"
#include "zarn/db/Errors.h"
#include "zarn/db/Table.h"

#include <QGroupBox>
#include <QHash>
#include <QMap>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QScopeGuard>
#include <QVBoxLayout>

namespace zarn::launcher {

namespace {

const QString kCount = QStringLiteral("COUNT");

QString dsKey(int n)
{
    return QStringLiteral("DS_%1").arg(n);
}

QString dsdKey(int n)
{
    return QStringLiteral("DSD_%1").arg(n);
}

// A server that takes no more connections says so in its own words.
bool tooManyUsers(const db::DbError &e)
{
    const QString text = e.message();
    return text.contains(QLatin1String("too many clients"), Qt::CaseInsensitive)
           || text.contains(QLatin1String("remaining connection slots"), Qt::CaseInsensitive);
}

} // namespace

QList<TRec> ReadAvailableDataSets(const IniFile &ini)
{
    // One reading of the file; a key given twice counts as its first.
    QHash<QString, QString> first;
    for (const auto &[key, value] : ini.readSectionValues(kIniDataSets))
        if (!first.contains(key.toUpper()))
            first.insert(key.toUpper(), value);
    bool ok = false;
    const int count = first.value(kCount).toInt(&ok);
    if (!ok || count < 1)
        return {};
    // Entries are numbered 1..COUNT; those without a path are skipped, and a
    // COUNT beyond the entries present lists only those.
    QMap<int, TRec> entries;
    // Walks the keys present rather than 1..COUNT, so a huge COUNT costs nothing extra. The hash
    // has no order; the map restores it by number, putting DS_2 before DS_10.
    for (auto it = first.constBegin(); it != first.constEnd(); ++it) {
        if (!it.key().startsWith(QLatin1String("DS_")))
            continue;
        const int n = it.key().mid(3).toInt(&ok);
        // Rebuilding the key from n rejects other spellings: DS_01 also converts to 1 but does not
        // equal DS_1, so it cannot replace that entry. A missing DSD_n leaves the description
        // empty.
        if (ok && n >= 1 && n <= count && it.key() == dsKey(n).toUpper() && !it.value().isEmpty())
            entries.insert(n, {it.value(), first.value(dsdKey(n).toUpper())});
    }
    return entries.values();
}

bool RegisterDataSet(IniFile ini, const QString &path, const QString &description)
{
    if (!ReadAvailableDataSets(ini).isEmpty())
        return false;
    // COUNT goes last: with no COUNT in the file yet, a failed write of either key before it stops
    // the chain and the list still reads as empty.
    return ini.writeString(kIniDataSets, dsKey(1), path) && ini.writeString(kIniDataSets, dsdKey(1), description)
           && ini.writeInteger(kIniDataSets, kCount, 1);
}

void UseDataSet(const TRec &entry)
{
    db::ConnectionPtr con;
    try {
        con = db::Connection::open(entry.connection);
        con->setUserName(QStringLiteral("Program"));
        db::Table sys(con, QStringLiteral("Sys"));
        sys.open();
        // The settings file is written only after the connection and Sys have opened, so a dataset
        // that cannot be reached does not replace the recorded one.
        if (!WriteIniDataSet({entry.connection, entry.description}))
            throw EZarnException(6021);
        if (!sys.isEmpty()) {
            EditWithRetry(sys, 2);
            sys[QStringLiteral("DATASET")].setAsString(entry.connection);
            sys.post();
        }
        sys.close();
    } catch (const db::DatasetOpenError &) {
        // Tried before the DbError handler, so a table that fails to open is reported as 6021,
        // with the original exception passed along.
        throw EZarnException(6021, {}, {}, std::current_exception());
    } catch (const db::DbError &e) {
        if (tooManyUsers(e))
            throw EZarnException(QStringLiteral("Too many Users are logged in, Please wait for someone to log out."));
        throw;
    } catch (const EZarnException &) {
        throw;
    } catch (const std::exception &) {
        throw EZarnException(6021, {}, {}, std::current_exception());
    }
}

TfrmPickDataSet::TfrmPickDataSet(QWidget *parent)
    : QDialog(parent), entries_(ReadAvailableDataSets(ZarnIni()))
{
    // Raised before any widget is made. PickDataSet builds the form outside its try block, so this
    // reaches its caller instead of being shown there.
    if (entries_.isEmpty())
        throw EZarnException(6019);
    setObjectName(QStringLiteral("TfrmPickDataSet"));
    setWindowTitle(QStringLiteral("Pick Data Set"));

    auto *group = new QGroupBox(QStringLiteral("Available Data Sets"));
    lbDataSets = new QListWidget;
    lbDataSets->setAccessibleName(QStringLiteral("Available Data Sets"));
    for (const TRec &r : entries_)
        lbDataSets->addItem(r.description);
    (new QVBoxLayout(group))->addWidget(lbDataSets);

    bbnOK = new QPushButton(LoadZarnResString(2000));
    bbnCancel = new QPushButton(LoadZarnResString(2001));
    bbnHelp = new QPushButton(LoadZarnResString(2003));
    bbnOK->setObjectName(QStringLiteral("bbnOK"));
    bbnCancel->setObjectName(QStringLiteral("bbnCancel"));
    bbnOK->setDefault(true);
    auto *buttons = new QVBoxLayout;
    for (QPushButton *b : {bbnOK, bbnCancel, bbnHelp})
        buttons->addWidget(b);
    buttons->addStretch();
    auto *layout = new QHBoxLayout(this);
    layout->addWidget(group, 1);
    layout->addLayout(buttons);
    resize(420, 240);

    lbDataSets->setCurrentRow(0);
    connect(bbnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(bbnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(lbDataSets, &QListWidget::itemActivated, this, &QDialog::accept);
    connect(lbDataSets, &QListWidget::currentRowChanged, this, [this](int row) { bbnOK->setEnabled(row >= 0); });
    CenterFormOnScreen(this);
}

int TfrmPickDataSet::selectedIndex() const
{
    return lbDataSets->currentRow();
}

bool TfrmPickDataSet::selectKey(const QString &key)
{
    // The first row that matches either way wins, with case respected; when none does, the current
    // selection stays as it was.
    for (int i = 0; i < entries_.size(); ++i)
        if (entries_[i].description == key || entries_[i].connection == key) {
            lbDataSets->setCurrentRow(i);
            return true;
        }
    return false;
}

bool PickDataSet(QWidget *owner)
{
    TfrmPickDataSet form(owner);
    TRec chosen;
    if (form.entries().size() == 1) {
        chosen = form.entries().first();
    } else {
        // An accepted form without a current row counts as a cancel, which also keeps -1 out of
        // at().
        if (ui::prompter().runModal(form) != QDialog::Accepted || form.selectedIndex() < 0)
            return false;
        chosen = form.entries().at(form.selectedIndex());
    }
    try {
        UseDataSet(chosen);
    } catch (const ui::PromptScriptError &) {
        // Must come before the general handler, which would show the script error as a message and
        // turn it into false.
        throw;
    } catch (const std::exception &e) {
        ui::showError(e);
        return false;
    }
    return true;
}

} // namespace zarn::launcher

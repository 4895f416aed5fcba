#pragma once
// Creating and upgrading datasets: every declared table, the rows a first
// start needs, an administrator, and optionally a small demonstration shop.

#include <QDate>
#include <QString>
#include <QStringList>

namespace zarn::tools {

struct CreateOptions {
    QString path;
    bool demo = false;
    QString adminPassword; // generated when empty
    // The day the dataset is made for: the year of its periods (and of the
    // demo's closed year before them) and the day the demo's rows and
    // documents are dated around, whatever the clock says.
    QDate today = QDate::currentDate();
};

struct CreateResult {
    QString adminUser;
    QString adminPassword; // as given or generated
    bool passwordGenerated = false;
    // The demo shop's manager, who approves price overrides: generated for
    // each demo dataset, like the administrator's.
    QString managerUser;
    QString managerPassword;
    // The demo shop's counter clerk (level 3, group "Sales Counter").
    QString clerkUser;
    QString clerkPassword;
};

// The schema version this program writes; upgrade steps raise it.
int currentSchemaVersion();

// Refuses an existing dataset without touching it, and an administrator
// password longer than the log-on takes. A SQLite dataset is built under a
// name of its own and put in place only if no other file took the name
// meanwhile; a failure removes only what this run made.
CreateResult createDataset(const CreateOptions &opt);
// Adds what newer declarations have and the dataset lacks, in one
// transaction; answers the changes made. Refuses, changing nothing, a file
// that is not a dataset of ours (no Sys row or no version mark) and a dataset
// newer than this program. A counter column of Sys added back starts above
// the highest number in use. Documents whose lines carry no order have them
// numbered in RecordNo order (components take their kit's place).
QStringList upgradeDataset(const QString &path);

class DatasetCommandError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The module codes that carry a version row and rights.
const QStringList &moduleCodes();

} // namespace zarn::tools

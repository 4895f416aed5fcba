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
    QDate today = QDate::currentDate();
};

struct CreateResult {
    QString adminUser;
    QString adminPassword; // as given or generated
    bool passwordGenerated = false;
};

// The schema version this program writes; upgrade steps raise it.
int currentSchemaVersion();

// Refuses an existing dataset (DatasetExists) without touching it.
CreateResult createDataset(const CreateOptions &opt);
// Adds what newer declarations have and the dataset lacks, in one
// transaction; answers the changes made.
QStringList upgradeDataset(const QString &path);

class DatasetCommandError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The module codes that carry a version row and rights.
const QStringList &moduleCodes();

} // namespace zarn::tools

#pragma once
// The choice of the dataset the launcher works on: the list of datasets in
// section AVAILDATASETS_ADS of the settings file (COUNT, DS_n, DSD_n), the
// pick form, and the test connection that checks and records the choice in
// SETUP (DATASET_ADS, DISPLAY_ADS) and in the Sys row.

#include "zarn/base/IniFile.h"
#include "zarn/ui/Prompt.h"

#include <QDialog>
#include <QList>
#include <QString>

class QListWidget;
class QPushButton;

namespace zarn::launcher {

// One listed dataset.
struct TRec {
    QString connection;
    QString description;
};

// The listed datasets in file order; none when COUNT is missing or below 1.
QList<TRec> ReadAvailableDataSets(const IniFile &ini);

// Lists `path` as the only dataset when the settings file lists none;
// false when a list exists already (nothing changes) or the file cannot be
// written.
bool RegisterDataSet(IniFile ini, const QString &path, const QString &description);

// Connects to the entry's dataset with a connection of its own, opens Sys,
// and records the choice: SETUP/DATASET_ADS and DISPLAY_ADS of the settings
// file, and Sys.DATASET. A server refusing more users raises "Too many Users
// are logged in, Please wait for someone to log out."; other database errors
// pass unchanged; anything else raises EZarnException 6021.
void UseDataSet(const TRec &entry);

class TfrmPickDataSet : public QDialog, public ui::ScriptablePick {
    Q_OBJECT
public:
    // Lists the datasets of the settings file; EZarnException 6019 when it
    // lists none.
    explicit TfrmPickDataSet(QWidget *parent = nullptr);

    const QList<TRec> &entries() const { return entries_; }
    // The chosen entry; -1 when none.
    int selectedIndex() const;

    bool selectKey(const QString &key) override; // by description or connection

    QListWidget *lbDataSets;
    QPushButton *bbnOK;
    QPushButton *bbnCancel;
    QPushButton *bbnHelp;

private:
    QList<TRec> entries_;
};

// Lets the user choose a dataset (a single listed one is taken without
// asking) and records it. True when one was chosen and recorded; a failure
// of the connection is shown and gives false. EZarnException 6019 when
// nothing is listed.
bool PickDataSet(QWidget *owner);

} // namespace zarn::launcher

#pragma once
// The message history: the logged-on user's completed messages, searched by
// document number, sender, date or subject and sorted by any of them.

#include "zarn/cm/PendingRules.h"
#include "zarn/db/Query.h"

#include <QDialog>
#include <memory>

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPushButton;

namespace zarn::ui {
class DBGrid;
}

namespace zarn::launcher {

class TfrmMessageHist : public QDialog {
    Q_OBJECT
public:
    enum Choice { ByDocument = 0, ByFrom = 1, ByDate = 2, BySubject = 3 };

    TfrmMessageHist(db::ConnectionPtr con, const QString &userName, QChar level, QWidget *parent = nullptr);
    ~TfrmMessageHist() override;

    // Runs the search; a find text that is not a date while searching by
    // date shows message 6023 and leaves the list as it was.
    void RunQuery();
    // Shows the current row read-only in the pending-action editor.
    void ViewMessage();
    void setFindBy(Choice c);
    void setOrderBy(Choice c);

    db::Query &query() { return *qryData_; }
    QLineEdit *edFind;
    QPushButton *bbnFind;
    QPushButton *bbnOK;
    QPushButton *bbnHelp;
    QCheckBox *cbDesc;
    ui::DBGrid *dbgData;

private:
    void setUpFields();

    db::ConnectionPtr con_;
    QString userName_;
    QChar level_;
    cm::TUserNames names_;
    std::unique_ptr<db::Query> qryData_;
    QButtonGroup *findBy_;
    QButtonGroup *orderBy_;
};

} // namespace zarn::launcher

#pragma once
// The messages window: the open messages addressed to the logged-on user
// and the open complaints they must action, each editable in its editor,
// refreshed every five minutes while shown.

#include "zarn/cm/PendingRules.h"
#include "zarn/db/Query.h"

#include <QMainWindow>
#include <memory>

class QTimer;

namespace zarn::ui {
class DBGrid;
}

namespace zarn::launcher {

class TfrmMessages : public QMainWindow {
    Q_OBJECT
public:
    // `level`: the launcher's current access level ('9' shows the
    // administrator notes in the editors).
    TfrmMessages(db::ConnectionPtr con, const QString &userName, QChar level, QWidget *owner);
    ~TfrmMessages() override;

    // Whether either list has a row.
    bool HasRows();
    // Reads both lists again.
    void Refresh();
    // Edits the current message or complaint in its editor.
    void EditMessage();
    void EditComplaint();
    // Lists completed messages instead of open ones, and back.
    void SetShowCompleted(bool completed);

    db::Query &Messages() { return *qryMessages_; }
    db::Query &Complaints() { return *qryComplaints_; }
    QAction *mniCompleted;
    ui::DBGrid *dbgMessages;
    ui::DBGrid *dbgComplaints;
    QTimer *tmrRefresh;

protected:
    void showEvent(QShowEvent *e) override;
    void closeEvent(QCloseEvent *e) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void openMessages();
    void openComplaints();
    void setUpMessageFields();
    void setUpComplaintFields();
    template <typename Editor>
    void editRow(db::Query &q, const QString &caption);

    db::ConnectionPtr con_;
    QString userName_;
    QChar level_;
    cm::TUserNames names_;
    std::unique_ptr<db::Query> qryMessages_;
    std::unique_ptr<db::Query> qryComplaints_;
};

} // namespace zarn::launcher

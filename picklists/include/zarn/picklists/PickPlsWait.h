#pragma once
// The pick library's please-wait box: a small borderless dialog with a status
// line, shown while a pick list is being (re)queried; its dots move while it
// is up.

#include <QDialog>

class QGroupBox;
class QLabel;
class QTimer;

namespace zarn::picklists {

class TZarnPickPlsWait : public QDialog {
    Q_OBJECT
public:
    // Shows Msg; shown at once (not modally) when ShowNow.
    TZarnPickPlsWait(QWidget *owner, const QString &msg, bool showNow);

    // Shows S and lets pending events run.
    void UpdateForm(const QString &s);

    QGroupBox *gbPleaseWait;
    QLabel *lblStatus;
    QTimer *tmCapt;

private:
    void tmCaptTimer();
    int step_ = 1;
};

} // namespace zarn::picklists

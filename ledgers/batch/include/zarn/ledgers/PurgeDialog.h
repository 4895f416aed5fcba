#pragma once
// The purge dialog both ledgers show: the warning, the cut-off date with its
// calendar pick, "Show Report of Invoices", and the run that finds what
// qualifies, lists it when asked and purges it after one question.

#include <QDate>
#include <QDialog>
#include <QStringList>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QTextEdit;

namespace zarn::db {
class Connection;
}

namespace zarn::ledgers {

class TPurgeDialog : public QDialog {
    Q_OBJECT
public:
    struct Look {
        QString objectName, title, warningName;
        int warningHeight = 120;
        bool gapAfterHeading = false; // an empty paragraph under the red heading
        bool buttonsAtSide = false;   // a column at the right, else a row below
    };

    TPurgeDialog(const Look &look, QWidget *parent);

    QTextEdit *warning = nullptr;
    QLineEdit *edDate = nullptr;
    QCheckBox *ckbShowReport = nullptr;
    QPushButton *bbnPick = nullptr, *bbnOK = nullptr, *bbnCancel = nullptr, *bbnHelp = nullptr;

    // OK: the date checked (6023), the candidates found, 5175 when there
    // are none, the report when ticked, then 5176 and the purge.
    void bbnOKClick();

protected:
    virtual QStringList Candidates(db::Connection &con, const QDate &cutOff) = 0;
    virtual void Report(const QStringList &references, const QDate &cutOff) = 0;
    virtual void Purge(db::Connection &con, const QStringList &references, const QDate &cutOff) = 0;
};

} // namespace zarn::ledgers

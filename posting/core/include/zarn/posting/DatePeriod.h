#pragma once
// The posting library's period and date dialogs: "Period / Date" asks for
// the accounting period and the posting date and checks them against the
// period table; "Pick Period" lists the open periods to choose from. Both
// work on the connection they are given and run through the prompt service.
//
// Contract: a period that does not exist or is closed, and a date that is no
// date or lies outside the period, are refused where they are typed (the
// error, the text selected, the focus kept); OK runs those checks and keeps
// the dialog open while one fails. Closed periods are never listed.

#include "zarn/db/Connection.h"
#include "zarn/picklists/DocPickBase.h"
#include "zarn/ui/Prompt.h"

#include <QDate>
#include <QDialog>
#include <memory>

class QButtonGroup;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace zarn::posting {

class TfrmDatePeriod : public QDialog {
    Q_OBJECT
public:
    TfrmDatePeriod(const QString &caption, const QString &currentPeriod, const QString &period, const QDate &date,
                   int kind, int helpContext, db::ConnectionPtr con);
    ~TfrmDatePeriod() override;

    QString PeriodText() const;
    QString DateText() const;
    QLineEdit *PeriodEdit() const { return edPeriod_; }
    QLineEdit *DateEdit() const { return edDate_; }
    QLabel *PeriodCheck() const { return lblPdCk_; }
    QLabel *DateCheck() const { return lblDateCk_; }
    QPushButton *OkButton() const { return bbnOK_; }
    QPushButton *HelpButton() const { return bbnHelp_; }

    // The checks run on leaving each box; false when the text was refused.
    bool edPeriodExit();
    bool edDateExit();
    void bbnOKClick();
    void bbnPickClick();

    // Today clamped into the period; nothing when the period does not exist.
    std::optional<QDate> SuggestedDate(const QString &period, const QDate &today = QDate::currentDate()) const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct PeriodRow {
        bool closed = false;
        QDate start, end;
    };
    std::optional<PeriodRow> find(const QString &period) const;
    bool dateInPeriod(const QDate &date, const QString &period) const;
    void refreshChecks();
    bool refuse(QLineEdit *edit, int number, const QList<int> &inserted = {}, const QVariantList &args = {});
    void dataChange();

    db::ConnectionPtr con_;
    QString currentPeriod_;
    QLineEdit *edPeriod_, *edDate_;
    QLabel *lblPdCk_, *lblDateCk_;
    QPushButton *bbnOK_, *bbnCancel_, *bbnPick_, *bbnHelp_;
    QLineEdit *lastEdit_ = nullptr;
    bool checking_ = false;
};

// "Pick Period": the open periods, on the pick-form base.
class TfrmPickPD : public picklists::TDocPickBase {
    Q_OBJECT
public:
    enum Column { ByPeriod = 0, ByStart = 1, ByEnd = 2 };
    explicit TfrmPickPD(db::ConnectionPtr con);
    ~TfrmPickPD() override;

    void Refresh();
    QString SelectedPeriod() const;
    QLineEdit *FindEdit() const { return edFind; }
    void SetFindBy(Column c);

protected:
    void SetUpColumns() override;
    void SetSQL() override;
};

// Shows "Period / Date"; answers the dialog's result. On OK `period` and
// `date` receive the boxes' values; otherwise both stay as they were.
int ShowDatePeriod(const QString &caption, const QString &currentPeriod, QString &period, QDate &date, int kind,
                   int helpContext, const db::ConnectionPtr &con);
// Shows "Pick Period"; on OK `period` receives the chosen period.
void PickPeriod(const db::ConnectionPtr &con, QString &period);

} // namespace zarn::posting

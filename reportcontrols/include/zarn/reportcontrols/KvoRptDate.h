#pragma once
// Period controls of a report dialog. TKvoRptDateRng edits a start and an end
// date held in two date fields of a dataset (usually the dialog's one-row
// parameter table) and offers a calendar through its owner's Pick button.
// TKvoRptQuickDate only records a relative choice for each end (start of the
// month, today, end of the month) for reports run on a schedule; the report
// turns the choice into dates.

#include "zarn/reportcontrols/KvoRptCom.h"

#include "zarn/db/Table.h"

#include <QPointer>
#include <functional>
#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;

namespace zarn::db {
class DataSet;
}
namespace zarn::ui {
class FieldLink;
}

namespace zarn::reportcontrols {

enum class TActiveDate { adStart, adEnd };

class TKvoRptDateRng : public TKvoRptGroupBox {
    Q_OBJECT
public:
    using TEditPick = std::function<void(TKvoRptDateRng *sender, TActiveDate which)>;
    using TNotify = std::function<void(QObject *sender)>;

    explicit TKvoRptDateRng(QWidget *parent = nullptr);
    ~TKvoRptDateRng() override;

    // Both edits are enabled only while a dataset is set; its going away
    // unbinds them.
    void SetDS(db::DataSet *dataSet);
    db::DataSet *GetDS() const;
    // Refuses a field when no dataset is set, when the dataset lacks it or
    // when it holds no date; the binding is then unchanged.
    void SetStartFld(const QString &name);
    void SetEndFld(const QString &name);
    QString GetStartFld() const;
    QString GetEndFld() const;
    // The format of the two edits (and of reading them back).
    void SetEditFormat(const QString &format);
    const QString &EditFormat() const { return editFormat_; }

    // While an edit has the focus: asks OnPick for that end.
    void CallPick();
    bool EditActive() const { return editActive_; }

    // "<label> : <start> to <end>" in DisplayFormat; a range whose fields
    // are not both bound names nothing after the colon.
    QString GetFooterStr() const override;

    // Reads the edit back into its field when it changed, as leaving the
    // edit does. A text that is no date raises "Invalid Date. Please enter
    // the date as <EditFormat>" and the field keeps its value; an empty edit
    // clears the field.
    void CommitEdit(TActiveDate which);

    QString DisplayFormat;
    TEditPick OnPick;
    TNotify OnStartDblClick, OnEndDblClick, OnStartEnter, OnEndEnter, OnStartExit, OnEndExit;

    QLineEdit *edStart;
    QLineEdit *edEnd;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void setField(ui::FieldLink *link, const QString &name);
    void showField(TActiveDate which);
    QLineEdit *edit(TActiveDate which) const { return which == TActiveDate::adStart ? edStart : edEnd; }
    ui::FieldLink *link(TActiveDate which) const { return which == TActiveDate::adStart ? startLink_ : endLink_; }
    QString fieldText(TActiveDate which, const QString &format) const;

    ui::FieldLink *startLink_;
    ui::FieldLink *endLink_;
    QLabel *lblStart_;
    QLabel *lblEnd_;
    QString editFormat_;
    bool editActive_ = false;
    QMetaObject::Connection dsGone_;
};

enum class TKvoRptQuickDateTypes : quint8 { qdStart = 0, qdCurrent = 1, qdEnd = 2 };

// "Start of the Month", "Current Date", "End of the Month".
QString QuickDateText(TKvoRptQuickDateTypes type);

class TKvoRptQuickDate : public TKvoRptGroupBox {
    Q_OBJECT
public:
    explicit TKvoRptQuickDate(QWidget *parent = nullptr);

    // The end is never earlier than the start: a start of End of the Month
    // forces the end there, a start of Current Date lifts an end of Start of
    // the Month to Current Date. The end list offers the start's choice and
    // the later ones.
    void SetStartDateType(TKvoRptQuickDateTypes value);
    void SetEndDateType(TKvoRptQuickDateTypes value);
    TKvoRptQuickDateTypes StartDateType() const { return start_; }
    TKvoRptQuickDateTypes EndDateType() const { return end_; }

    // "<label> : <start> To <end>".
    QString GetFooterStr() const override;

    QComboBox *cbStart;
    QComboBox *cbEnd;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void LoadLists();
    void AdjustLayout();
    void FStartChange(int index);
    void FEndChange(int index);

    TKvoRptQuickDateTypes start_ = TKvoRptQuickDateTypes::qdStart;
    TKvoRptQuickDateTypes end_ = TKvoRptQuickDateTypes::qdCurrent;
    QLabel *lblStart_;
    QLabel *lblEnd_;
    bool loading_ = false;
};

// The one row of a report dialog's date range: a temporary table of `con`
// named `tableName` (emptied when it is there already), declared so that its
// two columns read as dates on every backend, holding the first day of this
// month and today, left in edit.
std::unique_ptr<db::Table> OpenDateRangeRow(const db::ConnectionPtr &con, const QString &tableName,
                                            const QString &startField, const QString &endField);

} // namespace zarn::reportcontrols

#pragma once
// What every report unit shares, written once: the OK checks of a date
// range, the standard order-entry controls, the entity combo, a statement
// builder that binds every value, the cost rights read once per run, money
// margins, the run routines of a second mode and the dialog without a form.
//
// A unit with parameters derives its dialog from TZarnReportUnit: its
// constructor adds its controls (AddDateRange, AddEntity, AddOEStandard,
// AddControl) and sizes the dialog (FinishLayout); OK moves the focus on,
// runs CheckParams (the date checks by default) and closes with OK, or shows
// the refusal and stays open. Its writer builds its statement with
// TReportSql from the dialog's controls and reads rights through
// TReportRights. A unit without a dialog derives from TZarnNoDialogReport,
// whose ShowModal answers OK at once.

#include "zarn/db/Money.h"
#include "zarn/db/Query.h"
#include "zarn/db/Table.h"
#include "zarn/reportcontrols/KvoRptAllPickADS.h"
#include "zarn/reportcontrols/KvoRptChoice.h"
#include "zarn/reports/ZarnReportBase.h"
#include "zarn/reports/ZarnReports.h"

#include <QDate>
#include <QVBoxLayout>

namespace zarn::reportcontrols {
class TKvoRptDateRng;
class TKvoADSRptAllListBox;
} // namespace zarn::reportcontrols

namespace zarn::reports {

using reportcontrols::TKvoADSRptAllListBox;
using reportcontrols::TKvoButtons;
using reportcontrols::TKvoRptAllCmb;
using reportcontrols::TKvoRptCheckGroup;
using reportcontrols::TKvoRptDateRng;
using reportcontrols::TKvoRptRadioGroup;

// How a unit checks its date range on OK.
enum class TDateCheck {
    dcUsual,       // empty or zero start 6042 (32), end 6042 (33), end before start 6007 (4, 4)
    dcZeroAllowed, // as usual, but a zero date (the old empty day) passes
    dcEndAfter,    // as usual, the order refused with 6043 (4, 4)
    dcNone,        // nothing checked
    dcOrderOnly,   // only end before start 6007 (4, 4); empty dates pass
};
// Raises EZarnException for the first check that fails.
void CheckDateRange(const QDate &start, const QDate &end, TDateCheck check = TDateCheck::dcUsual);
// The day the old system stored for an empty date.
bool IsZeroDate(const QDate &date);

// A statement made of fixed lines and one AND line per restricting control;
// every value is bound, never written into the text.
class TReportSql {
public:
    // The SELECT and FROM lines, then the first condition ("WHERE 0=0" or a
    // fixed one).
    explicit TReportSql(QStringList lines);

    void And(const QString &condition);
    // "AND <expr> BETWEEN :Dn AND :Dn+1".
    void AndBetween(const QString &expr, const QDate &start, const QDate &end);
    void AndEquals(const QString &expr, const QVariant &value);
    // "AND <expr> IN (:Kn, ...)"; an empty list restricts to nothing.
    void AndIn(const QString &expr, const QStringList &values);
    // The combo's key, only when its "All" box is clear and it is shown.
    void AndCombo(const QString &expr, const TKvoRptAllCmb &combo);
    // The picked keys, only when its "All" box is clear and it is shown.
    void AndList(const QString &expr, const TKvoADSRptAllListBox &list);
    void Add(const QString &line) { lines_ << line; }
    // A value bound for a condition the unit writes itself: its name.
    QString Bind(const QVariant &value) { return bind(value); }

    QString Text() const { return lines_.join(QLatin1Char('\n')); }
    const db::Params &Params() const { return params_; }
    void ApplyTo(db::Query &query) const;

private:
    QString bind(const QVariant &value);
    QStringList lines_;
    db::Params params_;
};

// The common rights a report asks, once per run: 3 shows costs and margins,
// 4 takes the true cost over the buffered one, 51 the unit's own use.
struct TReportRights {
    bool ShowCosts = false;
    bool TrueCosts = false;
    bool Right51 = false;
    static TReportRights Read(const QString &userName, db::Connection &con);
};

// The margin percent of CalcMargin as text in `fmt`, or "*****" when it does
// not fit in `width` characters.
QString MarginText(db::Money sell, db::Money cost, const QString &fmt, int width);
// An amount as the reports print it.
QString MoneyText(db::Money value, const QString &fmt);

// One line kind of a report: widths, alignments, captions and the rule
// drawn under the captions (one character a column).
struct TColumns {
    TWidths Widths;
    TAligns Aligns;
    QStringList Captions;
    QString Rule;
    int Width() const { return TKvoReport::CalcWidth(Widths); }
};

// The writer of a unit: the engine's header with the column captions and
// their rule, rows whose names and descriptions wrap within their columns
// (the row grows a line), and the walk over the dialog's
// query between the please-wait boxes.
class TUnitRpt : public TKvoReport_Package {
public:
    TUnitRpt(const QString &title, TColumns columns,
             TKvoReportOrientation orientation = TKvoReportOrientation::roPortrait);

    TColumns Columns;

protected:
    void Header() override;
    void Row(const QStringList &texts);
    // 5000, the query opened, 5001, `row` for each row; then, whatever
    // happened, the query closed, the page filled out and the box closed.
    // The answer is True, as every body's.
    bool WalkQuery(db::Query &query, const std::function<void(db::Query &)> &row,
                   const std::function<void()> &after = {});
    template <typename D>
    D &Dialog() const
    {
        return static_cast<D &>(*Form());
    }
};

// A database all-list as report dialogs show one.
using reportcontrols::NewReportAllList;

// The saved-option default of an all-pick list: its statement, key and
// description, the fields (name, message) it finds, orders and shows by;
// its "all" caption is its caption.
TDefaultItemAllPick &AddAllPickDefault(TDefaultList &defaults, const QString &name, const QString &caption,
                                       const QString &sql, const QString &key, const QString &desc,
                                       const QList<std::pair<QString, int>> &fields, int pickIndex);

// An amount of `field` (`fmt`), a date in the short date format.
QString FieldMoney(const db::Field &field, const QString &fmt);
QString FieldDate(const db::Field &field);
// The same, blank for an empty date or the old system's day zero.
QString FieldDayOrBlank(const db::Field &field);

// The dialog of a unit with parameters.
class TZarnReportUnit : public TZarnReportBase {
    Q_OBJECT
public:
    TZarnReportUnit(db::ConnectionPtr connection, QWidget *owner, const QString &userName, bool mode = false);
    ~TZarnReportUnit() override;

    // The mode the dialog was made for (a unit with a second mode).
    bool Mode() const { return mode_; }

    // Puts `control` into the parameter panel, in form order.
    void AddControl(QWidget *control);
    // A date range on the dialog's parameter table (START and END), start =
    // first of the month, end = today.
    TKvoRptDateRng *AddDateRange(const QString &name = QStringLiteral("rptDateRange"),
                                 const QString &caption = QStringLiteral("Date Range"));
    // The parameter table of the dialog's own temporary name with these
    // date columns, open with one row appended (not yet posted). A table
    // a dialog on the same connection handed back when it went is taken
    // again, emptied.
    void MakeParamTable(const QStringList &dateFields);
    // The entity combo: shown only with several entities, one item per
    // entity, caption 90, "All" caption 81.
    TKvoRptAllCmb *AddEntity(const QString &name = QStringLiteral("rptEntity"));
    // The order-entry standard controls over AddOEStandard's defaults.
    void AddOEStandardControls(const TOEStandards &standard);
    // Size from the widest and lowest control, centred on the screen.
    void FinishLayout();

    QDate StartDate() const;
    QDate EndDate() const;
    // The entity line: AND <expr> = :entity when the combo is shown and set.
    void AndEntity(TReportSql &sql, const QString &expr) const;
    // The order-entry standard lines for the document table's alias.
    void AndOEStandard(TReportSql &sql, const QString &alias) const;
    // Only its posted-status lines (with "Completed" for unposted ones).
    void AndPostedStatus(TReportSql &sql, const QString &alias) const;

    QWidget *pnlForm = nullptr;
    TKvoButtons *pnlButtons = nullptr;
    db::Table *tblUser_ = nullptr;
    TKvoRptDateRng *rptDateRange = nullptr;
    TKvoRptAllCmb *rptEntity = nullptr;
    TKvoRptRadioGroup *rptDateType = nullptr;
    TKvoRptRadioGroup *rptDocType = nullptr;
    TKvoRptRadioGroup *rptPostedStatus = nullptr;
    TKvoRptCheckGroup *rptOptions = nullptr;
    TDateCheck DateCheck = TDateCheck::dcUsual;

    // OK as the user presses it: true when the dialog closed with OK.
    bool PressOK();
    // The dialog's action list: actOK, actCancel and actPick each run their
    // button and are enabled while it is.
    void AddActionList();

protected:
    // The checks of OK; the base checks the date range when there is one.
    virtual void CheckParams();
    virtual void bbnOKClick();
    void UpdatePick();

private:
    void docTypeClicked();
    bool mode_;
    QVBoxLayout *panel_ = nullptr;
    QStringList paramFields_; // the parameter table's columns, for the next dialog that takes it
};

// A unit without a parameter dialog: the print dialog opens at once.
class TZarnNoDialogReport : public TZarnReportBase {
    Q_OBJECT
public:
    using TZarnReportBase::TZarnReportBase;
    int ShowModal() override { return QDialog::Accepted; }
};

// The run routine of a mode and its unattended twin (which keeps the port).
template <typename Form>
void RunModeReport(bool mode, db::ConnectionPtr connection, QWidget *owner, const QString &userName)
{
    TZarnReportBase::RunForm(TZarnReportBase::Create<Form>(std::move(connection), owner, userName, mode));
}
template <typename Form>
TReportResults RunModeReportEmail(bool mode, db::ConnectionPtr connection, QWidget *owner, const QString &userName,
                                  const TOptionList &options, const TDirectEmailInfo &emailInfo, QString &errorText)
{
    errorText.clear();
    return TZarnReportBase::RunFormEmail(TZarnReportBase::Create<Form>(std::move(connection), owner, userName, mode),
                                         options, emailInfo, errorText);
}
// Registers a mode of Form under catalogue entry `name`.
template <typename Form>
bool RegisterModeReport(const QString &name, const QString &className, bool mode)
{
    return RegisterReport(
        name, TZarnReportBase::ClassOf<Form>(className),
        [mode](db::ConnectionPtr c, QWidget *o, const QString &u) { RunModeReport<Form>(mode, std::move(c), o, u); },
        [mode](db::ConnectionPtr c, QWidget *o, const QString &u, const TOptionList &opt, const TDirectEmailInfo &e,
               QString &err) { return RunModeReportEmail<Form>(mode, std::move(c), o, u, opt, e, err); });
}

} // namespace zarn::reports

#pragma once
// The Scheduler's report units: the booking sheet of a day (summary and
// details), the bookings without documents and the prospects' bookings, the
// schedules by contractor and by customer, the uninvoiced bookings and the
// booked document lines without stock.

#include "zarn/reports/ReportUnit.h"

class QDateEdit;
class QGroupBox;

namespace zarn::reportcontrols {
class TKvoRptNVC;
}

namespace zarn::reports {

// A booking covers a range when it begins before the range ends and ends
// after it begins: so one that spans the whole range is listed too. The
// condition with both dates bound.
QString BookingCoversRange(TReportSql &sql, const QString &alias, const QDate &start, const QDate &end);

// Words of `text` in lines of at most `width` characters, its own line
// breaks kept; an empty text gives no line.
QStringList WrapWords(const QString &text, int width);

// A list box the statement can use: "all" ticked or something picked.
bool ListUsable(const TKvoADSRptAllListBox &list);

// The saved-option default of the area combo `name` over table Area.
void AddAreaDefault(TDefaultList &defaults, const QString &name, const QString &caption);

// Every row of `query` (opened and closed here) by upper-case column name;
// a column whose name ends in DATE read as a date.
QList<QVariantMap> ReadRows(db::Query &query);

// Every booking that covers one day, one block of lines each, then the
// contractors without a booking that day.
class TfrmBookingSheetRpt : public TZarnReportUnit {
    Q_OBJECT
public:
    TfrmBookingSheetRpt(db::ConnectionPtr connection, QWidget *owner, const QString &userName);
    // The mode constructor: the details sheet with product lines.
    TfrmBookingSheetRpt(db::ConnectionPtr connection, QWidget *owner, const QString &userName, bool details);

    static void GetReportDefaults(TDefaultList &defaults);
    static void RunDetailsReport(db::ConnectionPtr connection, QWidget *owner, const QString &userName);
    static TReportResults RunDetailsReport(db::ConnectionPtr connection, QWidget *owner, const QString &userName,
                                           const TOptionList &options, const TDirectEmailInfo &emailInfo,
                                           QString &errorText);

    bool Details = false;
    QDate Day() const;
    void SetDay(const QDate &day);

    // The calendar pick into the day; true when a day was picked.
    bool PickDay();

    QGroupBox *gbDate = nullptr;
    QDateEdit *dbedDate = nullptr;
    TKvoRptRadioGroup *rptShowing = nullptr;
    TKvoRptAllCmb *rptcmbDisciplines = nullptr;
    // The footer's line: the day in the long date format.
    reportcontrols::TKvoRptNVC *rptDate = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    bool DateFocused() const;
    std::unique_ptr<TKvoReport_Package> GetReportClass() override;
    // OK closes without checks.
    void CheckParams() override {}
};

// One body for the two booking lists of a date range: customers' bookings
// without a document, and prospects' bookings.
class TBookingListDialog : public TZarnReportUnit {
    Q_OBJECT
public:
    TBookingListDialog(db::ConnectionPtr connection, QWidget *owner, const QString &userName, bool prospects);
    static void GetReportDefaults(TDefaultList &defaults);
    bool Prospects() const { return prospects_; }
    db::Query *qryData_ = nullptr;

protected:
    std::unique_ptr<TKvoReport_Package> GetReportClass() override;

private:
    bool prospects_;
};

class TfrmBookingsNoOEDocs : public TBookingListDialog {
    Q_OBJECT
public:
    TfrmBookingsNoOEDocs(db::ConnectionPtr connection, QWidget *owner, const QString &userName);
};

class TfrmProspectWithBookings : public TBookingListDialog {
    Q_OBJECT
public:
    TfrmProspectWithBookings(db::ConnectionPtr connection, QWidget *owner, const QString &userName);
};

// One booked day of a schedule group.
struct TScheduleDay {
    int StartTime = 0;
    QDate Day;
    qsizetype Row = 0; // the booking's index in the run's rows
};
// A contractor's (or a customer's) booked days.
struct TScheduleGroup {
    QString ID;
    QString Name;
    QList<TScheduleDay> Days;
};

// One body for the schedules by contractor and by customer.
class TScheduleDialog : public TZarnReportUnit {
    Q_OBJECT
public:
    TScheduleDialog(db::ConnectionPtr connection, QWidget *owner, const QString &userName, bool byCustomer);

    bool ByCustomer() const { return byCustomer_; }
    // The rows of the range, read in one statement, each with its party,
    // document and job.
    QList<QVariantMap> Rows;
    QList<TScheduleGroup> Groups;
    // Reads the rows and makes the groups: one day entry per day of each
    // booking (all its days, also those outside the range), groups by name
    // regardless of case, days by day and start.
    void BuildBookings();
    // The contractor (or customer) pick's statement: only rows of the chosen
    // area and disciplines, every value bound.
    void PartyPickSql(const QString &find, int findIndex, int orderIndex, bool descending, QStringList &sql,
                      db::Params &params) const;

    TKvoRptCheckGroup *rptOps = nullptr;
    TKvoRptAllCmb *rptcmbAreas = nullptr;
    TKvoRptAllCmb *rptVendArea = nullptr;
    TKvoADSRptAllListBox *rptAllLbDisciplines = nullptr;
    TKvoADSRptAllListBox *rptlbContractor = nullptr;
    TKvoADSRptAllListBox *rptCustomers = nullptr;

protected:
    std::unique_ptr<TKvoReport_Package> GetReportClass() override;
    void CheckParams() override;

private:
    // OK only while every list box is usable.
    void SetOK();
    // The contractor (or customer) list back to "all" after an area or
    // discipline change.
    void ResetPartyList();
    bool byCustomer_;
};

class TfrmScheduleRpt : public TScheduleDialog {
    Q_OBJECT
public:
    TfrmScheduleRpt(db::ConnectionPtr connection, QWidget *owner, const QString &userName);
    static void GetReportDefaults(TDefaultList &defaults);
};

class TfrmScheduleRptByCust : public TScheduleDialog {
    Q_OBJECT
public:
    TfrmScheduleRptByCust(db::ConnectionPtr connection, QWidget *owner, const QString &userName);
    static void GetReportDefaults(TDefaultList &defaults);
};

// Bookings linked to an order (or, asked, an invoice), by discipline and
// contractor.
class TfrmUnInvociesBookings : public TZarnReportUnit {
    Q_OBJECT
public:
    TfrmUnInvociesBookings(db::ConnectionPtr connection, QWidget *owner, const QString &userName);
    static void GetReportDefaults(TDefaultList &defaults);
    TKvoRptRadioGroup *rptShow = nullptr;
    TKvoADSRptAllListBox *rptDisciplines = nullptr;

protected:
    void SetOK();
    std::unique_ptr<TKvoReport_Package> GetReportClass() override;
};

// Booked document lines of the booked contractor with no stock to cover
// them, by the booking's begin date.
class TfrmSDNoStockRpt : public TZarnReportUnit {
    Q_OBJECT
public:
    TfrmSDNoStockRpt(db::ConnectionPtr connection, QWidget *owner, const QString &userName);
    static void GetReportDefaults(TDefaultList &defaults);
    TKvoRptRadioGroup *rptItemTypes = nullptr;

protected:
    std::unique_ptr<TKvoReport_Package> GetReportClass() override;
};

} // namespace zarn::reports

#pragma once
// The work-load check of a day: each listed contractor's laid quantity
// against the units it can lay a day, with the lines behind the selected
// contractor's load, printed as "Vendor Workload."; and the top-level lines
// of a booking's document.
#include "zarn/base/KvoRept.h"
#include "zarn/scheduling/VendWorkLoad.h"

#include <QDate>
#include <QDialog>
#include <memory>
#include <vector>

class QLineEdit;
class QPushButton;
class QTableWidget;

namespace zarn::scheduling {

class TfrmCheckWorkLoads : public QDialog {
    Q_OBJECT
public:
    // The contractor IDs separated by ";"; an ID that is no contractor
    // raises its error and the window does not open.
    explicit TfrmCheckWorkLoads(const QString &contractors, QWidget *parent = nullptr);
    ~TfrmCheckWorkLoads() override;
    void SetDate(const QDate &date);
    void bbnCheckClick();
    void bbnPrintClick();
    void edDateChange();
    // A percentage cell's text ("N/A" for no units per day) and whether it is
    // over the units.
    static QString PercentText(const TVendorWorkLoad &load);
    static bool Overloaded(const TVendorWorkLoad &load);
    // The printed report's lines for the current loads.
    std::unique_ptr<TKvoReport> MakeReport();

    std::vector<std::unique_ptr<TVendorWorkLoad>> Loads;
    QDate CheckDate;
    QLineEdit *edDate;
    QTableWidget *sgWorkLoads, *sgDetails;
    QPushButton *bbnCheck, *bbnPrint, *bbnOK;

private:
    void showLoads();
    void showDetails();
};

void ShowCheckWorkLoads(const QString &contractors, const QDate &date);

class TfrmViewOEDetails : public QDialog {
    Q_OBJECT
public:
    TfrmViewOEDetails(const QString &number, const QString &type, bool showCost, QWidget *parent = nullptr);
    QTableWidget *dbgDetails;
};

void ShowOEDetails(const QString &number, const QString &type, bool showCost);

} // namespace zarn::scheduling

#pragma once
// A small report dialog of the shape the chart dialogs take: a parameter
// face and, after OK, a chart face with the shared options and a Print
// button. It counts the items of each class, as a bar and as a pie. Used by the tests and for the picture
// of the chart face.

#include "zarn/charts/Chart.h"
#include "zarn/charts/ChartOptions.h"
#include "zarn/db/Query.h"

#include <QDialog>
#include <memory>

class QPushButton;
class QGroupBox;

namespace zarn::charts::test {

class SampleChartDialog : public QDialog {
    Q_OBJECT
public:
    explicit SampleChartDialog(db::ConnectionPtr con, quint32 colourSeed, QWidget *parent = nullptr);

    QWidget *parameterPanel() const { return pnlParams_; }
    QWidget *chartPanel() const { return pnlChart_; }
    TChartWidget &chart() const { return *chart_; }
    TChartOptionsPanel *options() const { return options_; }
    QPushButton *okButton() const { return bbnOK_; }
    QPushButton *printButton() const { return bbnPrint_; }
    TChartSeries &bars() const { return *bars_; }
    TChartSeries &pie() const { return *pie_; }

private:
    void bbnOKClick();

    db::Query qryData_;
    QWidget *pnlParams_ = nullptr;
    QGroupBox *pnlChart_ = nullptr;
    TChartWidget *chart_ = nullptr;
    TChartSeries *bars_ = nullptr;
    TChartSeries *pie_ = nullptr;
    TChartOptionsPanel *options_ = nullptr;
    QPushButton *bbnOK_ = nullptr;
    QPushButton *bbnPrint_ = nullptr;
    bool chartShown_ = false;
};

} // namespace zarn::charts::test

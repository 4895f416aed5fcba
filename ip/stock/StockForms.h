#pragma once
// What the stock-control forms and reports of this folder share.

#include "zarn/base/KvoRept.h"

#include <QDate>
#include <QString>
#include <QStringList>

class QPushButton;
class QWidget;

namespace zarn {
class TdmSys;
}

namespace zarn::ip {

// The program's system data module; 6017 when there is none.
TdmSys &StockSys();
// A push button with its caption and object name.
QPushButton *StockButton(const QString &caption, const char *name, QWidget *parent);
// The date a new batch of `period` takes: today, or the period's end when
// today is after it, else its start, when today lies outside it.
QDate NewBatchDate(TdmSys &sys, const QString &period);

// The columns of a text report: captions, widths and alignments, and the
// heading lines every page starts with.
struct TReportColumns {
    QStringList captions;
    TWidths widths;
    TAligns aligns;
    void add(const char *caption, int width, TAlignment align);
    void addHeadings(TKvoReport &report) const;
    // A line empty but for `texts` at their columns.
    QStringList only(const QList<std::pair<int, QString>> &texts) const;
};

} // namespace zarn::ip

#pragma once
// What the stock-control forms and reports of this folder share.

#include "zarn/base/KvoRept.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>

class QCheckBox;
class QComboBox;
class QHBoxLayout;
class QLineEdit;
class QObject;
class QPushButton;
class QVBoxLayout;
class QWidget;

namespace zarn {
class TdmSys;
}

namespace zarn::ip {

// The program's system data module; 6017 when there is none.
TdmSys &StockSys();
// A push button with its caption and object name.
QPushButton *StockButton(const QString &caption, const char *name, QWidget *parent);
// A form's buttons stacked in order above a stretch; a click on one with an
// action runs it guarded, so a refusal is shown, never thrown on.
struct TStockButton {
    QPushButton *button = nullptr;
    std::function<void()> action;
};
QVBoxLayout *StockButtonColumn(QObject *context, const QList<TStockButton> &buttons);
// The date a new batch of `period` takes: today, or the period's end when
// today is after it, else its start, when today lies outside it.
QDate NewBatchDate(TdmSys &sys, const QString &period);

// The order and find controls over a list: the same choices in both boxes;
// `rebuild` runs on a confirmed find (Enter or Find, which is on only for a
// text), when the text becomes empty and when the order or the descending
// box changes; another find-by choice empties the text.
struct TFindRow {
    QHBoxLayout *layout = nullptr;
    QComboBox *order = nullptr, *findBy = nullptr;
    QCheckBox *descending = nullptr;
    QLineEdit *find = nullptr;
    QPushButton *button = nullptr;
};
TFindRow StockFindRow(const QStringList &choices, QWidget *parent, const std::function<void()> &rebuild);

// The non-inventory account pick for a line of `item`, in the item's entity
// under MULTIACCT, else its inventory account's; empty when cancelled.
QString PickLineAccount(TdmSys &sys, const QString &item, const QString &current);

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

#pragma once
// The quick calculator's data: a header row and its lines in two temporary
// tables of the program's connection, priced for a price level or a
// customer, with prices shown and typed including GST when asked and kept
// there by a rounding correction, the lines kept in their positions and the
// totals recalculated after every change. Nothing reaches the database's
// own tables.

#include "zarn/db/Money.h"
#include "zarn/db/Table.h"

#include <QObject>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace zarn {
class TdmSys;
}

namespace zarn::cm {

// The GST arithmetic of one line, apart from any table. R is the rate in
// per cent of the line's GST code; `found` whether that code is a rate.
struct QuickCalcGst {
    // The unit price including GST: P x (1 + R/100) - rounding, 4 decimals.
    static db::Money included(db::Money price, double rate, db::Money rounding);
    // What keeps an item's own price: P x (1 + R/100) less its value to cents.
    static db::Money itemRounding(db::Money price, double rate);
    // A price typed including GST: the price without it, to cents, and the
    // rounding that keeps the included price at the typed one.
    static std::pair<db::Money, db::Money> typedIncluded(db::Money typed, double rate);
};

class TQuickCalcData : public QObject {
    Q_OBJECT
public:
    struct Options {
        // The main window's "Use True Costs For Margin Reports".
        bool trueCosts = false;
        // Today, for the specials.
        QDate today = QDate::currentDate();
    };
    TQuickCalcData(TdmSys &sys, const Options &options, QObject *parent = nullptr);
    ~TQuickCalcData() override;

    db::Table &header() const { return *header_; }
    db::Table &lines() const { return *lines_; }

    // The rate of a GST code; nothing when blank or not a rate.
    std::optional<double> rateOf(const QString &code) const;
    // The current line's unit price and extension as shown (included GST
    // when the header says so and the code is a rate).
    db::Money shownPrice() const;
    db::Money shownExtension() const;

    // Marks the current line's position for the next line inserted.
    void markInsert();
    bool insertMarked() const { return insertMark_.has_value(); }
    // Deletes every line as one operation, then recalculates.
    void clearLines();
    // A preset's ticked components, each a line priced as typed and posted
    // at once; the totals follow once, after the last. A line refused stays
    // in edit with its reason raised, the lines before it kept.
    struct PresetLine {
        QString item;
        db::Money qty;
    };
    void addPresetLines(const std::vector<PresetLine> &rows);
    void RecalcTotals();

signals:
    void totalsChanged();
    void linesChanged();
    // The header's customer was set; `chosen` when it is not blank.
    void customerSet(bool chosen);

private:
    void createTables();
    void itemChanged(db::Field &f);
    void checkItem(db::Field &f);
    void customerChanged();
    void checkCustomer(db::Field &f);
    void beforeLinePost();
    QString level() const;
    db::Money itemMoney(const QString &field) const;
    db::Money saleMoney(const QString &field) const;

    TdmSys &sys_;
    Options options_;
    db::ConnectionPtr con_;
    std::unique_ptr<db::Table> header_, lines_, items_, cust_;
    QString headerName_, linesName_;
    std::optional<int> insertMark_;
    std::optional<int> deletedPosit_;
    bool bulk_ = false;
    bool preset_ = false;
    bool shifted_ = false;
    // The current line's item and special, read when its code is set.
    QVariantMap item_, sale_;
};

} // namespace zarn::cm

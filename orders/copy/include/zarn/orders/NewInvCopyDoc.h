#pragma once
// A new document made from an existing one: a quote into an order or an
// invoice, an invoice into a credit note, a quote group's confirmed lines
// into one order, a quote into a new member quote of a group. Every check
// runs while the statements are built; nothing is written until the whole
// list (header, lines, kit components, notes, cuts, commission row, group
// link, stock changes, the source's mark and, with DELQUOTE, the source
// quote's removal) runs in one transaction on the copy's own connection.
// The new number is taken before that transaction and is not given back
// when it fails.

#include "zarn/common/DocTypes.h"
#include "zarn/db/Connection.h"
#include "zarn/db/Query.h"
#include "zarn/sqlstatements/SQLLines.h"

#include <QDate>
#include <QMap>
#include <QObject>
#include <QString>
#include <memory>
#include <optional>

namespace zarn {
class TdmSys;
}

namespace zarn::orders {

// The line-note and document-note inserts of a copy.
void BuildOEDetNoteInsert(const QString &Number, const QString &Type, const QString &Item, const QString &Notes,
                          const QString &PODesc, int ParentRec, sqlstatements::TSQLStatement &Statement);
void BuildOENoteInsert(const QString &Number, const QString &Type, const QString &Comments, const QString &MeasrDesc,
                       const QString &DocDesc, const QString &LayDesc, const QString &Picking, const QString &SetText,
                       const QString &Terms, sqlstatements::TSQLStatement &Statement);

// The demo shop's first quote copied into an order on `today`; answers the
// order's number.
QString AddDemoCopy(TdmSys &sys, const QDate &today);

class TdmNewInvCopyDoc : public QObject {
    Q_OBJECT
public:
    // `GroupNumber` is the group of a member-quote target (or the source
    // group); numbers are trimmed, upper-cased and right-justified.
    TdmNewInvCopyDoc(TdmSys &sys, const QString &GroupNumber, const QString &SourceNumber, TDocType SourceKind,
                     TDocType TargetKind, QObject *parent = nullptr);
    ~TdmNewInvCopyDoc() override;

    // Builds and runs everything; true with NewNumber() set. Checks raise
    // EZarnException before anything is written; a failing statement rolls
    // the whole copy back and raises "SQL Failed." with the statement.
    bool Execute();
    const QString &NewNumber() const { return newNumber_; }
    bool StockPutBack() const { return stockPutBack_; }
    const sqlstatements::TSQLLines &Lines() const { return lines_; }
    // The day the copy is made on: the clock's, unless a day was set (a
    // dataset made for another day).
    QDate Today() const { return today_.isValid() ? today_ : QDate::currentDate(); }
    void SetToday(const QDate &day) { today_ = day; }

    db::ConnectionPtr adsCon;

private:
    struct ItemInfo {
        QString item, desc, parentItem, classVend;
        int type = -1;
        double onhand = 0;
    };
    std::optional<ItemInfo> lookupItem(const QString &item);
    void CheckItemAllowed(const ItemInfo &item);
    bool SaleStillRuns(const QString &item, const QDate &saleDate, bool &found);
    double CalcTaxRounding(const QString &taxCode, db::Money price);
    // A copied line's amount before tax, on the target's tax-inclusive or
    // exclusive terms, as the document's sub-total takes it.
    db::Money lineAmountBeforeTax(db::Money price, double qty, double rounding, const QString &code);
    void AddStockStatements(const QString &item, int itemLoc, int itemType, double qty);

    void openSource();
    void takeNewNumber();
    void buildHeader();
    void buildNotes();
    void buildLines();
    void chooseStockLocations();
    void buildLine(db::DataSet &line);
    void buildKitComponents(db::DataSet &line, double parentNumber, const QString &parentVend, int listOrder);
    int lineLocation(const db::Field &sourceLoc, const ItemInfo &item, bool anyTarget, db::DataSet &line);
    double sourceQty(db::DataSet &line, const ItemInfo &item);
    void checkLine(const QString &item, const QString &desc, double qty, const ItemInfo &info);
    void addDeleteSource();
    QString kindName(TDocType kind) const;
    bool sysFlag(const char *field);
    db::Params doc(const QString &number, const QString &type) const;

    TdmSys &sys_;
    QDate today_;
    QString groupNumber_, sourceNumber_;
    TDocType sourceKind_, targetKind_;
    QString srcLetter_, tgtLetter_;
    QString newNumber_;
    bool taxIncl_ = false;
    bool stockPutBack_ = false;
    bool targetCompleted_ = false;
    bool deleteSource_ = false;
    bool copyCuts_ = false;
    int sign_ = 1;
    int lineCounter_ = 1;
    // The place of the last top-level line built: lines keep the source's
    // order as 1, 2, 3 ..., components their kit's place.
    int listCounter_ = 0;
    std::unique_ptr<db::Query> qrySrcHdr_, qrySrcDtl_, qryGroupHdr_;
    QMap<QString, double> chosenLocs_; // "number|type|recordNo" -> location
    bool locationsChosen_ = false;
    sqlstatements::TSQLLines lines_;
};

} // namespace zarn::orders

#pragma once
// Picks of one set-up row (city, cost centre, entity, finance rate, GST
// rate, state, suburb, terms), one batch (EFT, posted, posted cheque) or one
// period (open or any period, a year that has periods, a period with AP
// aging history).
//
// Every call shows its dialog on the caller's connection and answers true
// exactly when a row was picked with OK. A string result is emptied first
// (it reads empty after a cancel) unless its comment says it is kept.

#include "zarn/picklists/DocPickBase.h"

class QCheckBox;

namespace zarn::picklists {

class TfrmPickCity : public TDocPickBase {
    Q_OBJECT
public:
    explicit TfrmPickCity(db::ConnectionPtr conn) : TDocPickBase(std::move(conn)) {}
    QString GetCity() const { return FieldText(QStringLiteral("Zip")); }

protected:
    void SetUpColumns() override;
    void SetSQL() override;
};

class TfrmPickCostCenter : public TDocPickBase {
    Q_OBJECT
public:
    explicit TfrmPickCostCenter(db::ConnectionPtr conn) : TDocPickBase(std::move(conn)) {}
    QString GetCostCenter() const { return FieldText(QStringLiteral("CstCtr")); }

protected:
    void SetUpColumns() override;
    void SetSQL() override;
};

// Batches that have EFT payment rows, each once with the sum of its amounts;
// only those not yet exported unless Processed is ticked.
class TfrmPickEFTBatch : public TDocPickBase {
    Q_OBJECT
public:
    explicit TfrmPickEFTBatch(db::ConnectionPtr conn);
    QString GetBatchNo() const { return FieldText(QStringLiteral("Batch")); }

    QCheckBox *ckbProcessed;

protected:
    void SetUpColumns() override;
    void SetSQL() override;
};

class TfrmPickEntity : public TDocPickBase {
    Q_OBJECT
public:
    explicit TfrmPickEntity(db::ConnectionPtr conn) : TDocPickBase(std::move(conn)) {}
    QString GetEntity() const { return FieldText(QStringLiteral("Entity")); }

protected:
    void SetUpColumns() override;
    void SetSQL() override;
};

class TfrmPickFinance : public TDocPickBase {
    Q_OBJECT
public:
    explicit TfrmPickFinance(db::ConnectionPtr conn) : TDocPickBase(std::move(conn)) {}
    int GetFinanceKey() const;

protected:
    void SetUpColumns() override;
    void SetSQL() override;
};

class TfrmPickGSTRate : public TDocPickBase {
    Q_OBJECT
public:
    explicit TfrmPickGSTRate(db::ConnectionPtr conn) : TDocPickBase(std::move(conn)) {}
    QString GetGSTRate() const { return FieldText(QStringLiteral("ID")); }

protected:
    void SetUpColumns() override;
    void SetSQL() override;
};

// Which periods the period pick offers.
enum class PeriodScope { OpenOnly, IncludeClosed };

class TfrmPickPeriods : public TDocPickBase {
    Q_OBJECT
public:
    TfrmPickPeriods(db::ConnectionPtr conn, PeriodScope scope);
    QString GetPeriod() const { return FieldText(QStringLiteral("Period")); }

protected:
    void SetUpColumns() override;
    void SetSQL() override;

private:
    PeriodScope scope_;
};

class TfrmPickPostedBatch : public TDocPickBase {
    Q_OBJECT
public:
    explicit TfrmPickPostedBatch(db::ConnectionPtr conn) : TDocPickBase(std::move(conn)) {}
    QString GetBatch() const { return FieldText(QStringLiteral("Batch")); }

protected:
    void SetUpColumns() override;
    void SetSQL() override;
};

// Posted AP payment batches.
class TfrmPickPostedChequeBatch : public TDocPickBase {
    Q_OBJECT
public:
    explicit TfrmPickPostedChequeBatch(db::ConnectionPtr conn) : TDocPickBase(std::move(conn)) {}
    QString GetBatch() const { return FieldText(QStringLiteral("Batch")); }

protected:
    void SetUpColumns() override;
    void SetSQL() override;
};

class TfrmPickState : public TDocPickBase {
    Q_OBJECT
public:
    explicit TfrmPickState(db::ConnectionPtr conn) : TDocPickBase(std::move(conn)) {}
    QString GetState() const { return FieldText(QStringLiteral("State")); }

protected:
    void SetUpColumns() override;
    void SetSQL() override;
};

class TfrmPickSuburb : public TDocPickBase {
    Q_OBJECT
public:
    explicit TfrmPickSuburb(db::ConnectionPtr conn) : TDocPickBase(std::move(conn)) {}
    QString GetSuburb() const { return FieldText(QStringLiteral("Suburb")); }

protected:
    void SetUpColumns() override;
    void SetSQL() override;
};

class TfrmPickTerms : public TDocPickBase {
    Q_OBJECT
public:
    explicit TfrmPickTerms(db::ConnectionPtr conn) : TDocPickBase(std::move(conn)) {}
    QString GetTerms() const { return FieldText(QStringLiteral("Desc")); }

protected:
    void SetUpColumns() override;
    void SetSQL() override;
};

// The years that have periods, each once; no find and no order choices.
class TfrmPickUsedPeriod : public TDocPickBase {
    Q_OBJECT
public:
    explicit TfrmPickUsedPeriod(db::ConnectionPtr conn) : TDocPickBase(std::move(conn)) {}
    QString GetYear() const { return FieldText(QStringLiteral("Year")); }

protected:
    void SetUpColumns() override;
    void SetSQL() override;
};

// Periods that have AP aging history rows, each once.
class TfrmPickAPAgeHist : public TDocPickBase {
    Q_OBJECT
public:
    explicit TfrmPickAPAgeHist(db::ConnectionPtr conn) : TDocPickBase(std::move(conn)) {}
    QString GetPeriod() const { return FieldText(QStringLiteral("Period")); }

protected:
    void SetUpColumns() override;
    void SetSQL() override;
};

bool CallPickCity(const db::ConnectionPtr &conn, QString &city);
bool CallPickCostCenter(const db::ConnectionPtr &conn, QString &costCenter);
bool CallEFTBatchPick(const db::ConnectionPtr &conn, QString &batch);
bool CallPickEntity(const db::ConnectionPtr &conn, QString &entity);
// The picked entity, or an empty string.
QString CallPickEntity(const db::ConnectionPtr &conn);
// Key is left as it was after a cancel.
bool CallPickFinanceRate(const db::ConnectionPtr &conn, int &key);
bool CallPickGSTRate(const db::ConnectionPtr &conn, QString &id);
// PeriodScope::OpenOnly lists only the periods that are not closed.
bool CallPickPeriod(const db::ConnectionPtr &conn, PeriodScope scope, QString &period);
bool CallPickPostedBatch(const db::ConnectionPtr &conn, QString &batch);
bool CallPickPostedChequeBatch(const db::ConnectionPtr &conn, QString &batch);
bool CallPickState(const db::ConnectionPtr &conn, QString &state);
bool CallPickSuburb(const db::ConnectionPtr &conn, QString &suburb);
// The terms' description, which is their key.
bool CallPickTerms(const db::ConnectionPtr &conn, QString &terms);
bool CallPickUsedPeriodYear(const db::ConnectionPtr &conn, QString &year);
// Period is kept as it was after a cancel.
bool CallAPAgeHistPeriodPick(const db::ConnectionPtr &conn, QString &period);

} // namespace zarn::picklists

#pragma once
// Cost centres and entities, the codes that make up the first segments of
// every account number: their rules (length, one default, no delete while
// anything names them) and the rename that carries a changed code into every
// account number, job-costing value and system account, and the two twin
// list windows that maintain them.

#include "zarn/base/AcctSegments.h"
#include "zarn/db/Connection.h"
#include "zarn/db/Table.h"

#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

class QLineEdit;
class QPushButton;
class QTableWidget;
class QCheckBox;
class QRadioButton;

namespace zarn::db {
class Transaction;
}

namespace zarn::ad {

enum class CodeKind { CostCentre, Entity };

struct CodeTable {
    const char *table, *codeField, *defaultField;
    int noun;   // message naming one code
    int plural; // message naming the list
    int codeLabel;
    const char *noDefault;
};
const CodeTable &CodeTableOf(CodeKind kind);
int CodeLength(const AccountLayout &layout, CodeKind kind);

// 6469 unless the trimmed code has the Sys length.
void CheckCodeLength(const AccountLayout &layout, CodeKind kind, const QString &code);
// The tests made before a delete, in order: 6047 (noun, count, label) for the
// first use found, 6468 (noun, label) for a Sys account.
void CheckCodeUsage(db::Connection &con, const AccountLayout &layout, CodeKind kind, const QString &code);
// Rewrites every account number, job-costing value, Sys account and column
// holding the code alone from `oldCode` to `newCode`. Runs inside the
// caller's unit of work; refused first with 6004 (82) when it would make an
// account number that exists already.
// `afterRow` runs after each distinct value rewritten (the window repaints).
void RenameCode(db::Connection &con, const AccountLayout &layout, CodeKind kind, const QString &oldCode,
                const QString &newCode, const std::function<void()> &afterRow = {});
// After a row is saved as the default, every other row loses the flag.
void ClearOtherDefaults(db::Connection &con, CodeKind kind, const QString &code);

class TfrmEditCodes : public QWidget {
    Q_OBJECT
public:
    TfrmEditCodes(CodeKind kind, db::ConnectionPtr con, QWidget *parent = nullptr);
    ~TfrmEditCodes() override;

    void RefreshList();
    void bbnAddClick();
    void bbnEditClick();
    void bbnDeleteClick();
    // Whether the window may close now (OK while no rename runs, a default set).
    bool FormCloseQuery();
    QTableWidget *grid() const { return grid_; }
    db::Table &data() { return *tblData_; }
    QString currentCode() const;
    bool renaming() const { return renaming_; }

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void tblData_BeforePost();
    void tblData_AfterPost();
    void enableButtons();
    void setBusy(bool busy);

    CodeKind kind_;
    db::ConnectionPtr con_;
    AccountLayout layout_;
    std::unique_ptr<db::Table> tblData_;
    std::unique_ptr<db::Transaction> unit_;
    QString FOldCode;
    bool postedFromEdit_ = false;
    bool renaming_ = false;
    QTableWidget *grid_ = nullptr;
    QLineEdit *edFind_ = nullptr;
    QRadioButton *byCode_ = nullptr, *byDesc_ = nullptr, *orderCode_ = nullptr, *orderDesc_ = nullptr;
    QCheckBox *descending_ = nullptr;
    QPushButton *ok_ = nullptr, *add_ = nullptr, *edit_ = nullptr, *delete_ = nullptr, *find_ = nullptr,
                *help_ = nullptr;
};

class TfrmEditCostCenters : public TfrmEditCodes {
    Q_OBJECT
public:
    explicit TfrmEditCostCenters(db::ConnectionPtr con, QWidget *parent = nullptr)
        : TfrmEditCodes(CodeKind::CostCentre, std::move(con), parent)
    {
    }
};

class TfrmEditEntities : public TfrmEditCodes {
    Q_OBJECT
public:
    explicit TfrmEditEntities(db::ConnectionPtr con, QWidget *parent = nullptr)
        : TfrmEditCodes(CodeKind::Entity, std::move(con), parent)
    {
    }
};

} // namespace zarn::ad

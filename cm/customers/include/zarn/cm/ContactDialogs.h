#pragma once
// The three small dialogs that add or change the rows under one customer or
// prospect: a contact person, a lead (how the customer came to the shop) and
// a ship-to address. Each works on its own cursor of its table on the
// caller's connection: a new row is appended there with its owner key (ID
// for a customer, ProspectID for a prospect); an edit moves to the caller's
// current row. After OK the caller's dataset is refreshed; after Cancel
// nothing changes. Each entry routine answers whether OK was chosen.

#include "zarn/cm/RowEditor.h"
#include "zarn/db/Table.h"

#include <memory>

class QButtonGroup;
class QComboBox;
class QGroupBox;
class QPushButton;

namespace zarn::ui {
class DBEdit;
class DBComboBox;
class DBLookupCombo;
}

namespace zarn::cm {

class TAddressPickList;

bool NewContact(db::DataSet &callerTable, const QString &ownerID, bool isCustomer);
bool EditContact(db::DataSet &callerTable);
bool NewLead(db::DataSet &callerTable, const QString &ownerID, bool isCustomer);
bool EditLead(db::DataSet &callerTable);
bool NewShipTo(db::DataSet &callerTable, const QString &ownerID, const QString &company, bool isCustomer);
bool EditShipTo(db::DataSet &callerTable);

// The dialogs themselves, on a cursor the entry routine has prepared.
class TfrmContactMod : public TRowEditor {
    Q_OBJECT
public:
    TfrmContactMod(db::Table &cursor, const QString &caption, QWidget *parent = nullptr);
    ui::DBEdit *contact() const { return contact_; }
    QPushButton *okButton() const { return ok_; }
    // Refuses a name another contact of the same owner has (6004, 101).
    void CheckContactName(const QString &name) const;

protected:
    void storeRow() override;

private:
    ui::DBEdit *contact_;
    QPushButton *ok_;
};

class TfrmLeadMod : public TRowEditor {
    Q_OBJECT
public:
    TfrmLeadMod(db::Table &cursor, const QString &caption, QWidget *parent = nullptr);
    // The source-type items and the values they store.
    static const QStringList &SourceTypes();
    void ChooseSourceType(int index);
    QGroupBox *infoGroup() const { return info_; }
    QGroupBox *commentsGroup() const { return comments_; }
    QWidget *row(const QString &field) const;
    QPushButton *okButton() const { return ok_; }

private:
    void sourceTypeChanged(bool loading);
    QButtonGroup *types_;
    QGroupBox *info_, *comments_;
    ui::DBLookupCombo *source_;
    QHash<QString, QWidget *> rows_;
    QPushButton *ok_;
    std::unique_ptr<db::Table> sources_, channels_;
};

class TfrmShipToMod : public TRowEditor {
    Q_OBJECT
public:
    TfrmShipToMod(db::Table &cursor, const QString &caption, QWidget *parent = nullptr);
    ui::DBEdit *edit(const QString &field) const { return edits_.value(field.toUpper()); }
    QPushButton *okButton() const { return ok_; }
    TAddressPickList *pickList() const { return pickList_; }

protected:
    void storeRow() override;
    void closeEvent(QCloseEvent *e) override;

private:
    QHash<QString, ui::DBEdit *> edits_;
    QPushButton *ok_;
    TAddressPickList *pickList_ = nullptr;
};

} // namespace zarn::cm

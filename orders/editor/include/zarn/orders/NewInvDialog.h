#pragma once
// The new-document dialog of the document editor ("New Invoice / Order /
// Quote / Credit"): asks which kind of document to create and from what
// source (scratch, a line template, another document of the customer, or
// orders to convert), checks the customer, and creates the document: a new
// header through the editor's data module (left in insert state for the
// editor), a copy through the copy module, or a conversion of orders (both
// written on their own connection). The editor then shows the new document.
//
// The choices are numbered texts: "Create" offers the kinds the user's
// access level allows, "Create From" the sources of the chosen kind. A
// refused OK (unknown or inactive customer, missing order, credit hold,
// sales check, cancelled template choice, No to the confirmation) leaves the
// dialog open; a copy or conversion that fails closes it with Cancel. An
// unattended run picks the group or source number as the Pick button would,
// or types it and presses OK.

#include "zarn/common/DocTypes.h"
#include "zarn/db/Query.h"
#include "zarn/db/Table.h"
#include "zarn/ui/Prompt.h"
#include "zarn/ui/ScriptableInput.h"

#include <QDialog>
#include <QList>
#include <QString>

class QButtonGroup;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QWidget;

namespace zarn::orders {

class INewInvFrame;
class TfrmNewInv;
class TdmNewInv;

// Where a new document comes from.
enum class TNewDocSource {
    Scratch = 0,
    Invoice = 1,
    Order = 2,
    Quote = 3,
    CreditNote = 4,
    Template = 5,
    QuoteGroup = 6,
    SeveralOrders = 7,
    MemberQuote = 8,
};

// The kind a "Create" text stands for (dtNone when none) and the sources it
// offers, as "Create From" text numbers in order.
TDocType NewKindOfText(int textNo);
QList<int> SourceTextsOfKind(TDocType kind);
// The source a "Create From" text stands for (Scratch when none) and the
// document type it is read from (dtNone for scratch, template, several orders).
TNewDocSource SourceOfText(int textNo);
TDocType SourceDocType(TNewDocSource source);
// The "Create" texts an access level sees, in order.
QList<int> CreateTextsForLevel(int accessLevel);

class TfrmNewInvDialog : public QDialog, public ui::ScriptablePick, public ui::ScriptableInput {
    Q_OBJECT
public:
    TfrmNewInvDialog(INewInvFrame &editor, const QString &customerID, TdmNewInv &dataModule,
                     QWidget *parent = nullptr);
    ~TfrmNewInvDialog() override;

    // ---- the choices (text numbers) ---------------------------------------
    QList<int> CreateTexts() const;
    QList<int> CreateFromTexts() const;
    int CreateText() const;
    int CreateFromText() const;
    // Chooses a kind or source as a click would.
    void ChooseCreate(int textNo);
    void ChooseCreateFrom(int textNo);
    bool GroupBoxShown() const { return groupShown_; }
    bool SourceBoxShown() const { return sourceShown_; }

    // ---- the edits -----------------------------------------------------------
    // Typing into the edits (their change steps run).
    void SetGroupNumberText(const QString &text);
    void SetDocNumberText(const QString &text);
    QString GroupNumberText() const;
    QString DocNumberText() const;
    bool DocNumberEnabled() const;
    // Leaving an edit: False when the text was refused (the error shown).
    bool GroupNumberExit();
    bool DocNumberExit();
    // The Pick button for the group edit and for the document-number edit.
    void PickGroup();
    void PickDocument();
    // A script's pick: the number goes to the group edit while it is shown
    // and empty, else to the source edit, checked as on leaving it.
    bool selectKey(const QString &key) override;
    // A script's `text <number>`: typed where a pick would put it, then OK
    // pressed; a refused number keeps the dialog open.
    void enterText(const QString &text) override;
    bool OKEnabled() const;

    // ---- the result --------------------------------------------------------------
    TDocType NewKind() const { return FNewKind; }
    TNewDocSource SourceKind() const { return FSourceKind; }
    int TemplateKey() const { return FTemplateKey; }
    const QString &NewNumber() const { return FNewNumber; }

    // The OK steps: True when the document was created (the dialog closes
    // with OK); a refusal keeps it open; a failed copy or conversion closes it
    // with Cancel.
    void OKClick();

protected:
    void done(int result) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildControls();
    void fillCreate();
    void CreateClick();
    void CreateFromClick();
    void fitDialog();
    void updateButtons();
    bool checkBeforeCreate();
    bool CreateDocument();
    bool createFromScratch();
    void takeGroupHeader();
    QString justifiedNumber(const QString &text, int width) const;
    bool customerOwnsGroup(const QString &number);

    INewInvFrame &editor_;
    TdmNewInv &dm_;
    db::ConnectionPtr con_;
    db::Table tblCust_, tblOE_, tblNames_;
    db::Query qryGroups_;
    QString FCustomerID;
    TDocType FNewKind = dtNone;
    TNewDocSource FSourceKind = TNewDocSource::Scratch;
    int FTemplateKey = -1;
    QString FNewNumber;
    int accessLevel_ = 0;
    bool groupShown_ = false, sourceShown_ = false;
    bool inCreateFromClick_ = false, leaving_ = false;
    bool groupRefused_ = false, docRefused_ = false; // the text was refused on leaving its edit

    QGroupBox *rgCreate = nullptr, *rgCreateFrom = nullptr, *gbGroup = nullptr, *gbSource = nullptr;
    QButtonGroup *createButtons_ = nullptr, *createFromButtons_ = nullptr;
    QLineEdit *edtGroupNo = nullptr, *edtDocNo = nullptr;
    QWidget *pnlButtons = nullptr;
    QPushButton *bbnOK = nullptr, *bbnCancel = nullptr, *bbnPick = nullptr;
    QLineEdit *pickTarget_ = nullptr;
};

// Shows the dialog modally, owned by the editor. On OK: True with the chosen
// line template (-1 none), the kind and the number of the created document;
// `newNumber` is cleared first.
bool ExecuteNewDocumentDialog(TfrmNewInv &editor, const QString &customerID, TdmNewInv &dataModule,
                              int &templateKey, TDocType &newKind, QString &newNumber);

} // namespace zarn::orders

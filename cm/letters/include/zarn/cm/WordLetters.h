#pragma once
// Letters made from the installation's letter templates (table MACROS) by
// our own document writer: the template pick, the measurer's job sheet, a
// letter to one customer or prospect, letters to a customer group, and the
// letters about expiring specials and quotes. Every letter is saved as a
// .docx in the template's save folder and handed to the desktop.

#include "zarn/db/Connection.h"
#include "zarn/cm/PlainLetters.h"
#include "zarn/ui/Prompt.h"

#include <zarn/docx/WordHelper.h>

#include <QDate>
#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;

namespace zarn::cm::letters {

// The letter builders' shared helper over our writer.
using TWordHelper = docx::TWordHelper;

// ---- templates ----------------------------------------------------------------

struct TLetterTemplate {
    QString Descript, MacroName, SavePath;
};
// MACROS in the order of its description.
QList<TLetterTemplate> LetterTemplates(db::Connection &con);

// "Pick Letter Template".
class TfrmLetterDoc : public QDialog, public ui::ScriptablePick {
    Q_OBJECT
public:
    explicit TfrmLetterDoc(db::ConnectionPtr con, QWidget *parent = nullptr);
    QTableWidget *dbgLetters = nullptr;
    QPushButton *bbnOK = nullptr, *bbnCancel = nullptr, *bbnHelp = nullptr;
    // The row under the cursor; empty when there is none.
    TLetterTemplate Current() const;
    bool selectKey(const QString &key) override;

private:
    QList<TLetterTemplate> rows_;
};

// Clears both, shows the pick and, on OK, gives the chosen row's template
// file and save folder. True when a template was chosen.
bool PickLetterTemplate(QString &macroName, QString &savePath);

// ---- the measurer's job sheet ----------------------------------------------

class TfrmMeasurerMerge : public QDialog {
    Q_OBJECT
public:
    // Reads the person, its aging (customers) and the document; 6006 when
    // the person or the document is missing.
    TfrmMeasurerMerge(db::ConnectionPtr con, const QString &id, const QString &docNumber, const QString &docType,
                      bool prospect, QWidget *parent = nullptr);
    void SetNotes(const QStringList &lines) { notes_ = lines; }
    void SetWorkToDo(const QStringList &lines) { workToDo_ = lines; }

    QLineEdit *edShipTo[6] = {};
    QLineEdit *edSalesPerson = nullptr;
    QTableWidget *dbgTemplates = nullptr;
    QPushButton *bbnPick = nullptr, *bbnOK = nullptr, *bbnCancel = nullptr;

    // The salesperson check on leaving the edit: false after showing 6006 or
    // 6356 (the focus back, the text selected).
    bool CheckSalesPerson();
    void bbnPickClick();
    // The merge: 6105, 6102, 6090 keep the dialog open; else the job sheet
    // is made, saved and shown, and the dialog closes. A failure while
    // merging saves nothing and is shown.
    void bbnOKClick();
    // The saved job sheet, once made.
    const QString &SavedFile() const { return saved_; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    db::ConnectionPtr con_;
    QString id_;
    bool prospect_;
    QVariantMap person_;
    QVariantMap aging_;
    QStringList notes_, workToDo_;
    QList<TLetterTemplate> templates_;
    QString saved_;
};

void ShowMeasurerMerge(const QString &id, const QString &docNumber, const QString &docType, const QStringList &workToDo,
                       const QStringList &notes, bool prospect);

// ---- a letter to one customer or prospect ----------------------------------

// The letter's full path for `name` in `folder` at `when` ("<prefix><name>
// as of DDMMYYYY HHNN.docx"); when that file exists, the seconds are added,
// then a number, so a letter never replaces another.
QString UniqueLetterPath(const QString &folder, const QString &name, const QDateTime &when);

// Merges the person (the contact when given) into a new letter from the
// template and saves it in the folder; answers the saved file. 6435 when the
// template is missing, 6434 when the person cannot be read, 6006 when not found.
QString MakeReminderLetter(db::ConnectionPtr con, const QString &id, const QString &contact, const QString &macroName,
                           bool isCustomer, const QString &savePath, const QDateTime &when);
void RunReminderMerge(const QString &customerID, const QString &contact, const QString &macroName, bool isCustomer,
                      const QString &savePath);

// ---- letters to a customer group ---------------------------------------------

class TfrmLetterToGroup : public QDialog {
    Q_OBJECT
public:
    explicit TfrmLetterToGroup(db::ConnectionPtr con, QWidget *parent = nullptr);

    QComboBox *cbGroups = nullptr;
    QTableWidget *dbgCustomers = nullptr;
    QTableWidget *dbgTemplates = nullptr;
    QLineEdit *edFind = nullptr;
    QPushButton *bbnFind = nullptr;
    QRadioButton *rbFindBy[5] = {};
    QRadioButton *rbOrderBy[5] = {};
    QCheckBox *ckbDesc = nullptr, *ckbInactive = nullptr;
    QPushButton *bbnOK = nullptr, *bbnCancel = nullptr, *bbnHelp = nullptr;

    // The customer list again, by the current choices.
    void Rebuild();
    // The IDs listed, in order.
    QStringList ListedIDs() const;
    const QStringList &Ticked() const { return ticked_; }
    // Ticks or unticks the current row.
    void ToggleCurrent();
    void TickAll();
    void TickNone();
    // Makes the letters (the dialog closes afterwards); the saved files.
    void bbnOKClick();
    const QStringList &SavedFiles() const { return saved_; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void GroupChanged();
    void UpdateOK();
    void ShowTicks();

    db::ConnectionPtr con_;
    QStringList ticked_;
    QList<TLetterTemplate> templates_;
    QStringList saved_;
};

void ShowLetterToGroup();

// ---- expiring specials and quotes -----------------------------------------------

// The rows of the letters about specials ending from `today` to `end`, or
// quotes made from end - 30 to end - 23 days; in letter order.
QList<TLetterRow> ExpiringSpecialsRows(db::Connection &con, const QDate &today, const QDate &end, bool useAlias);
QList<TLetterRow> ExpiringQuotesRows(db::Connection &con, const QDate &end);

// The letters in one document from the template, a section each, saved as
// "<folder>/Specials Ending on DD MM YYYY.docx" (quotes: "Quotes Ending
// on"); answers the file. A template our writer cannot read (a binary one)
// gives the plain-text letters to the built-in writer instead and answers
// an empty text. A failure while filling still saves what was made.
QString MakeExpiringLetters(TLetterKind kind, const QList<TLetterRow> &rows, const TLetterTemplate &letter,
                            const QDate &end, const QDate &today);

class TfrmExpiringToWord : public QDialog {
    Q_OBJECT
public:
    TfrmExpiringToWord(TLetterKind kind, db::ConnectionPtr con, QWidget *parent = nullptr);

    QLineEdit *edEnddt = nullptr;
    QPushButton *bbnPick = nullptr, *bbnOK = nullptr, *bbnCancel = nullptr, *bbnHelp = nullptr;
    QTableWidget *dbgDocs = nullptr;
    QLabel *lblBetween = nullptr; // quotes only

    // The end date check on leaving the edit: false after 6023 or 6321.
    bool CheckEndDate();
    void bbnOKClick();
    const QString &SavedFile() const { return saved_; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void UpdateControls();

    TLetterKind kind_;
    db::ConnectionPtr con_;
    QList<TLetterTemplate> templates_;
    QString saved_;
};

void ShowExpiringSpecialsToWord();
void ShowExpiringQuotesToWord();

// ---- install -------------------------------------------------------------------------

using TPickLetterSlot = std::function<bool(QString &macroName, QString &savePath)>;
using TReminderSlot = std::function<void(const QString &customerID, const QString &contact, const QString &macroName,
                                         bool isCustomer, const QString &savePath)>;
// Registers the menus' letter commands ("Letters", the Word merges) and the
// booking dialog's Merge; with the card's two slots it fills them too. A
// letter no desktop program opens is then named to the user (LetterNotOpened).
void InstallLetters(TPickLetterSlot *cardPick = nullptr, TReminderSlot *cardMerge = nullptr);

// The letter at `path`, saved but opened by no program of the desktop: 19490
// names it and offers its folder; Yes hands the folder to the desktop, and a
// folder no program opens either is said with 19491.
void LetterNotOpened(const QString &path);

} // namespace zarn::cm::letters

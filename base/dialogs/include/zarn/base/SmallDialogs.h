#pragma once
// The small windows every program shares: a please-wait box, a progress box
// and a status box with Cancel (program-wide, driven by plain routines so
// that long loops anywhere can report without owning a window), number and
// text input, date picking and the module's About box.
//
// Input and date questions go through the prompt service, so that scripts
// answer them with `text <value>` and `date <YYYY-MM-DD>`.

#include "zarn/db/Money.h"
#include "zarn/ui/ScriptableInput.h"

#include <QDate>
#include <QDialog>
#include <QString>
#include <functional>
#include <optional>

class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace zarn::db {
class Field;
}

namespace zarn {

// ---- please wait -------------------------------------------------------------

class TfrmPlsWait : public QDialog {
    Q_OBJECT
public:
    explicit TfrmPlsWait(QWidget *parent = nullptr);
    QGroupBox *gbPleaseWait;
    QLabel *lblStatus;
};

// Shows the program's one please-wait box with `msg` (creating it the first
// time, else changing its message) and lets it paint.
void PleaseWait(const QString &msg);
// Frees the box; nothing when none is shown.
void PleaseWaitEnd();
// The box shown; null when none.
TfrmPlsWait *PleaseWaitBox();

// ---- progress with Cancel ------------------------------------------------------

class TfrmWorking : public QDialog {
    Q_OBJECT
public:
    explicit TfrmWorking(QWidget *parent = nullptr);
    QProgressBar *gageWorking;
    QPushButton *bbnCancel;
    bool cancelled = false;
    std::function<void()> onCancel; // called after the flag is set
};

// Shows the program's one progress box with the gauge at 0 of `max`
// (0 to 65535).
void ShowWorking(const QString &caption, int max);
void ShowWorking(const QString &caption, int max, std::function<void()> onCancel);
// Moves the gauge and lets the box take a Cancel; true once Cancel was
// pressed. False, showing nothing, when no box exists.
bool UpdateWorking(int position);
// Whether Cancel was pressed; false when no box exists.
bool bCancel();
void WorkingEnd();
TfrmWorking *WorkingBox();

// ---- progress of a long statement ------------------------------------------------

// A gauge from 0 to 100 in a "Progress" group, centred on the screen; its
// caption "Gathering Data..." unless given. The caller shows and frees it.
class TfrmProgress_Package : public QDialog {
    Q_OBJECT
public:
    explicit TfrmProgress_Package(const QString &caption = {});
    // Moves the gauge and paints it now.
    void UpdateProgress(int pos);

    QGroupBox *gbProgress;
    QProgressBar *guProgress;
};

// ---- status with Cancel --------------------------------------------------------

class TfrmCancel : public QDialog {
    Q_OBJECT
public:
    explicit TfrmCancel(QWidget *parent = nullptr);
    QLabel *lblStatus;
    QPushButton *bbnCancel;
    bool cancelled = false;
};

// Shows the program's one status box ("Status") with `msg`, or changes the
// message of the one shown.
void Cancel_Run(const QString &msg);
// The same with the caller's caption.
void Cancel_RunCaption(const QString &caption, const QString &msg);
// Lets the box take a Cancel; when it was pressed the box is freed and the
// answer is true. False when no box exists.
bool Cancel_bIsCanceled();
void Cancel_Close();
TfrmCancel *CancelBox();

// ---- input ---------------------------------------------------------------------

// The input box: a group box titled with the prompt holding "prompt :" and
// the edit, and OK, Cancel and Help (Help only with a help context). In text
// mode the edit takes at most MaxLen characters (refusing more as they are
// typed) and is as wide as that many average characters; in number mode it
// is 80 pixels wide and its text is checked when it is left and on OK: a
// refusal is shown, the text selected and the box stays open. Enter acts as
// OK.
class TfrmInputQuery : public QDialog, public ui::ScriptableInput {
    Q_OBJECT
public:
    struct NumberCheck {
        bool nonNegative = false;
        bool allowZero = true;
    };
    // Text mode.
    TfrmInputQuery(const QString &caption, const QString &prompt, const QString &value, int maxLen, int helpCtx,
                   QWidget *parent = nullptr);
    // Number mode.
    TfrmInputQuery(const QString &caption, const QString &prompt, const QString &value, NumberCheck check,
                   int helpCtx, QWidget *parent = nullptr);

    QString value() const;
    void enterText(const QString &text) override;
    void accept() override;

    QGroupBox *gbDialog;
    QLabel *lbPrompt;
    QLineEdit *edValue;
    QPushButton *bbnOK;
    QPushButton *bbnCancel;
    QPushButton *bbnHelp;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    TfrmInputQuery(const QString &caption, const QString &prompt, const QString &value, int helpCtx, QWidget *parent);
    void layOut(int editWidth);
    // Number mode: whether the text passes; a refusal is shown.
    bool checkShown();

    std::optional<NumberCheck> check_;
    bool checking_ = false;
};

// Asks for a text in the input box, offering `value`; true and the text (of
// at most `maxLen` characters when that is not 0) on OK, false and `value`
// unchanged on Cancel. `helpCtx` shows the Help button; there is no help
// file to open.
bool InputText(const QString &caption, const QString &prompt, QString &value, int maxLen = 0, int helpCtx = 0);

// Asks for a number, offering `value` as "0.00". A text that is not a number
// (message 6097), a negative one when `nonNegative` (6503) or a zero unless
// `allowZero` (6097) is refused with its message and asked again. True and
// the number on OK; false and `value` unchanged on Cancel.
bool InputFloat(const QString &caption, const QString &prompt, double &value, bool nonNegative, bool allowZero,
                int helpCtx = 0);
// The same for an amount, read exactly.
bool InputCurrency(const QString &caption, const QString &prompt, db::Money &value, bool nonNegative,
                   bool allowZero, int helpCtx = 0);

// The number check of the input box: the value, or EZarnException 6097/6503.
double CheckInputNumber(const QString &text, bool nonNegative, bool allowZero);

// ---- dates ---------------------------------------------------------------------

// "Select Date", opening at the date of `dateText` (today when it is none);
// the picked date in the short date format, empty when cancelled.
QString PickCalendar1(const QString &dateText);
// The same as a date; today when cancelled.
QDate PickCalendar2(const QString &dateText);
// Opens at the field's date (today when it has none); on OK puts its dataset
// into edit unless it edits or inserts already, and stores the date. True
// when a date was stored.
bool PickCalendar(db::Field &field);

// ---- About ---------------------------------------------------------------------

// The maker's addresses behind the About box's links; set by the
// installation, with defaults of our own.
struct ModuleAboutLinks {
    QString webSite;
    QString salesMail;
    QString supportMail;
};
void SetModuleAboutLinks(const ModuleAboutLinks &links);
ModuleAboutLinks ModuleAboutLinksInUse();

class TfrmModuleAbout : public QDialog {
    Q_OBJECT
public:
    // `version` as "major.minor.release[.build]"; empty or malformed reads
    // "(Unknown)".
    explicit TfrmModuleAbout(const QString &version, QWidget *parent = nullptr);
    QLabel *lblProduct;
    QLabel *lblVersion;
    QLabel *lblBuild;
    QLabel *lblWeb;
    QLabel *lblSales;
    QLabel *lblSupport;
};

// Shows the About box of the running program (its application version).
void ShowModuleAbout();

} // namespace zarn

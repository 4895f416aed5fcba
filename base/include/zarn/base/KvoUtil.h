#pragma once
// Base-kit routines that every program links: the installed-module table,
// working days, money and percentage rounding, margins, random names,
// password hashing and a few layout helpers.

#include "zarn/db/Connection.h"
#include "zarn/db/Money.h"

#include <QDate>
#include <QImage>
#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <functional>

class QPainter;
class QWidget;

namespace zarn {

using zarn::db::Money;

// ---- installed modules -----------------------------------------------------

// One row of the suite's module table, which the launcher's buttons and menu,
// the start-up gates of the module programs and the installed-module test
// all read. The index is the Tag of the launcher's button and menu item.
struct ModuleEntry {
    const char *code;         // module code, lower case: ModVers row and menu rights
    const char *program;      // program file name
    const char *fallbackPath; // relative to the current folder
    const char *buttonName;   // the launcher's button: bbnModuleAd ...
    const char *label;        // under the launcher's button
    const char *menuCaption;  // the launcher's Modules menu item
    const char *title;        // the application title the module gives itself
    int right;                // the launcher's menu number of the module (QX); 0 for none
    int nameNumber;           // message of the module's name; 0 for a module the suite does not build
};

constexpr int kModuleCount = 12;
// Indexes 0 to 11: ad, ap, ar, cm, rp, fa, gl, ip, jc, oe, pr, sd.
const ModuleEntry &ModuleTableEntry(int index);
// The index of a module code (case ignored); -1 for none.
int ModuleIndex(const QString &code);

// Whether the module's program is installed: beside the running program,
// else at its fallback path. `programFolder` empty means the folder of the
// running program.
bool ModuleInstalled(int index, const QString &programFolder = {});
// Whether the module's program is in `programFolder` itself (empty: the
// folder of the running program); its fallback path does not count.
bool ModuleExeInAppDir(int index, const QString &programFolder = {});

// ---- working days ------------------------------------------------------------

// Whether a date is listed in the non-working-day calendar.
using NonWorkingDay = std::function<bool(const QDate &)>;

// The first working day on or after `from`, then `days` working days on.
// A negative count goes back that many working days before `from`.
QDate AddWorkingDays(int days, const QDate &from, const NonWorkingDay &isNonWorking);

// Working days from `from` up to but not including `to`. `to` before `from`
// raises EZarnException 6007 with message 4 in both places.
int WorkingDaysBetween(const QDate &from, const QDate &to, const NonWorkingDay &isNonWorking);

// The same over the NONWORKING calendar of `con`. Each call reads the
// calendar through a cursor of its own that belongs to no window, so that a
// worker thread may call it on its own connection; only the listed dates in
// the span walked are read.
QDate AddWorkingDays(int days, const db::ConnectionPtr &con, const QDate &from);
int WorkingDaysBetween(const db::ConnectionPtr &con, const QDate &from, const QDate &to);

// ---- amounts -----------------------------------------------------------------

// Half away from zero to `digits` decimals (0 to 4).
Money RoundToXDP(Money value, int digits);
Money RoundTo2DP(Money value);
// The same for floating-point values, working on their decimal text, so
// that 1.005 rounds to 1.01.
double RoundToXDP(double value, int digits);
double RoundTo2DP(double value);
double RoundFloat2DP(double value);

// Margin percent of a sale with four decimals (CalcMargin(100, 60) = 40).
Money CalcMargin(Money sell, Money cost);
// Nets a debit and credit pair: the smaller is taken from the larger and
// becomes 0.
void NormalizeCurrDRCR(Money &dr, Money &cr);

// Whether two amounts differ by less than a cent.
bool SameAmount(double a, double b);

// A safe divisor: x, or 1 when x is 0.
double DivideOK(double x);
Money DivideOK(Money x);

bool LeapYear(int year);
QDate FirstOfThisMonth(const QDate &today = QDate::currentDate());
// The days of `month` (1 to 12) of `year`, February of a Gregorian leap year
// counting 29; 0 for a month outside 1 to 12.
int DaysOfMonth(int month, int year);
// The date `count` weekdays (Monday to Friday) after `date`; `date` itself
// for a count of 0 or less.
QDate AddWeekdays(int count, const QDate &date);
// 0 for a null or empty value, else the value as money (four decimals); a
// text that is no number gives 0.
Money VariantToMoney(const QVariant &value);

// Whether amounts show the locale's currency symbol (off from start-up).
void ShowCurrencySymbol(bool show);

// ---- passwords ---------------------------------------------------------------

// The longest password the log-on prompt takes; more typed is dropped there.
// Every path that sets a password refuses a longer one, so that whatever is
// set can be typed at log-on.
inline constexpr int kPasswordLength = 15;
inline bool PasswordLengthFits(const QString &password)
{
    return password.size() <= kPasswordLength;
}

// An Argon2id hash of the password, salted, in the self-describing text form
// that VerifyPassword reads. Callers upper-case typed passwords first, as the
// log-on and override dialogs always did.
QString EncodePassword(const QString &text);
// Constant-time check of `text` against a stored hash; false for anything
// that is not a hash of ours.
bool VerifyPassword(const QString &text, const QString &storedHash);
// Whether a stored hash was made with weaker settings than today's.
bool PasswordNeedsRehash(const QString &storedHash);
// A new random password of twelve capitals and digits that cannot be
// mistaken for one another (no I, O, 0 or 1), from the system's source.
QString GeneratePassword();

// ---- text case and masks ----------------------------------------------------

// A two-digit year: "99" for a text that sorts before "0" (a blank one
// included), the text itself when it sorts after "9" or is two characters or
// more, else "0" and the trimmed digit.
QString Y2K(const QString &s);
// Lower case, then in each stretch that starts the text or follows a blank
// the first letter a to z in capitals (what comes before it stays: 1st
// gives 1St, (abc) gives (Abc)).
QString MixedCase(const QString &s);
// MixedCase with the item terms (TBC, II, III, IV, VI, U/C, F/R, UC, CTD, FR)
// after a blank put back in capitals.
QString ItemMixedCase(const QString &s);

// The edit masks of the three account segments split from the account edit
// mask, in which the separator is written escaped (a backslash before it):
// the entity comes first when `entity1st`, else the cost centre; the natural
// account is last. What follows ";" (the mask's options) goes to all three;
// a "!" anywhere makes all three "!".
struct AcctEditMasks {
    QString account, costCentre, entity;
};
AcctEditMasks SplitAcctEditMask(const QString &editMask, QChar separator, bool entity1st);

// ---- names and files -------------------------------------------------------

// Each of " * . / : < > ? \ and | becomes a blank.
QString RemoveFileNameChars(const QString &text);

// A folder name of `len` characters from A-Z and 0-9 that does not exist
// under `base`; answers base + name (the folder is not created). `len` must
// be more than 5 (else 6038 with 30).
QString MakeRandDir(const QString &base, int len);
// A file name of `len` characters plus `ext` that does not exist in
// `folder`; answers name + ext without the folder. Errors 6038 with 31 (len),
// 6039 (no folder), 6040 (folder missing), 6041 (no extension).
QString MakeRandFile(const QString &folder, const QString &ext, int len);

// Lines of `text`; each carriage return ends a line (a line feed right
// after it belongs to the same line end).
QStringList TextToLines(const QString &text);

// Exchange sort: `exchange(a, b)` answers whether a must come after b.
template <typename T, typename Exchange>
void BubbleSort(QList<T> &list, Exchange exchange)
{
    for (qsizetype i = list.size() - 1; i > 0; --i) {
        bool swapped = false;
        for (qsizetype j = 0; j < i; ++j) {
            if (exchange(list[j], list[j + 1])) {
                list.swapItemsAt(j, j + 1);
                swapped = true;
            }
        }
        if (!swapped)
            break;
    }
}

// Version number in a "Program.Application.NN" identifier, read from the
// 1-based character `from`; -1 when there is none.
int ProgIdVersion(const QString &progId, int from);
// Installed word-processor and spreadsheet versions. No such registry exists
// here: letters are written by our own writer from .dotx and .docx
// templates, so the word processor answers 16 (SetWordVersion sets another
// answer, -1 for none, and answers the one it replaces); workbooks are read and written back by our own reader
// (platform/sheets), which serves .xlsx and .xls alike, so the spreadsheet
// answers 16 (above 11: both file kinds are offered).
int GetWordVersion();
int SetWordVersion(int version);
int InstalledExcelVersion();

// ---- layout ------------------------------------------------------------------

// Lefts of the visible buttons spread over a client width.
QList<int> SpreadButtonLefts(int clientWidth, const QList<int> &visibleWidths);
// Spreads the visible buttons over their parent's client width.
void SpreadButtons(const QList<QWidget *> &buttons);

// Top-left that centres a window of `size` in `area`; with `clampToArea`
// (child windows) left and top do not go below the area's own.
QPoint CenteredTopLeft(const QSize &size, const QRect &area, bool clampToArea = false);
// A child window is centred in its parent; any other on its screen.
void CenterForm(QWidget *form);
// The form in the middle of its screen's free area at the size it has, or,
// not yet shown, at the size its first show gives it; never off the top left.
void CenterFormOnScreen(QWidget *form);

// Each main window calls it with its toolbar panel; it does nothing.
void ToolbarHook(QWidget *panel);

// Size in pixels of a bitmap printed at `heightPt` x `widthPt` points on a
// device of `pixelsPerInch`; with `keepAspect` both sides take the smaller
// scale.
QSize ScaledBitmapSize(const QSize &bitmapPixels, double pixelsPerInch, double heightPt, double widthPt,
                       bool keepAspect);
// Draws `image` scaled that way at (x, y); with `target`, scales into it
// instead.
void DrawBitmapScaled(const QImage &image, QPainter *painter, int x, QImage *target, bool keepAspect,
                      double pixelsPerInch, double heightPt, double widthPt, int y);

} // namespace zarn

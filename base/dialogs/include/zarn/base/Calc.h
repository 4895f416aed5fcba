#pragma once
// The desk calculator window with memory, paper tape, square root and the
// two tax keys at the system rate. It opens modally over a grid cell (F5) or
// for a caller's value and hands the result back with "&Put Result".
// Scripts drive it with `do <button name>` (btn0 .. btn9, btnPlus,
// btnGSTPlus ...) and `do btnPut`.

#include "zarn/base/CalcEngine.h"
#include "zarn/db/Connection.h"

#include <QDateTime>
#include <QDialog>
#include <QStringList>
#include <functional>

class QAction;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace zarn::ui {
class DBEdit;
class DBGrid;
}

namespace zarn {

class TfrmCalculator : public QDialog {
    Q_OBJECT
public:
    // `taxPercent` as the system holds it (FEDTAX of Sys).
    explicit TfrmCalculator(double taxPercent, QWidget *parent = nullptr);

    void DoKey(int key);
    void SetValue(double x);
    double GetValue() const;
    // The display as shown, e.g. for an exact amount.
    QString displayText() const;
    void ClearTape();
    // Asks for a printer and prints the tape.
    void PrintTape();

    CalculatorEngine &engine() { return engine_; }
    QStringList tapeLines() const;

    QLineEdit *txtDisplay;
    QLabel *lblMemory;
    QListWidget *tapelist;
    QPushButton *btnPut;
    QAction *mniStayOnTop;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Runs one action of the engine and shows what it left: display,
    // memory, tape, and an error box or a beep.
    void act(const std::function<void()> &action);
    void refresh();
    QPushButton *key(const QString &name, const QString &caption, const std::function<void()> &action,
                     const QString &hint = {});

    CalculatorEngine engine_;
};

// The rate the calculator works at: FEDTAX of the Sys row on `con`; 12.5
// when it cannot be read.
double CalculatorTaxPercent(const db::ConnectionPtr &con);

// The program's one calculator, made the first time with the rate read on
// `con`; memory and position are kept between openings.
TfrmCalculator &Calculator(const db::ConnectionPtr &con = {});

// A key to feed to the calculator before it next opens (ckNone: none).
void SetCalcPendingKey(int key);

// On F5 over a grid whose selected field can be written and is not
// calculated: opens the calculator on the field's value (a field that is
// not a number: false, no calculator), puts the dataset into edit and, on
// "&Put Result", stores the result (rounded to 2 decimals when `round2`).
// True when a value was stored.
bool CalcGridField(ui::DBGrid *grid, int key, Qt::KeyboardModifiers shift, bool round2,
                   const db::ConnectionPtr &con = {});

// F5 in a data-aware edit: the same steps over the edit's field. True when
// a value was stored; any other key, or a field that is calculated or
// read-only, does nothing and answers false.
bool CalcKeyPopup(ui::DBEdit *edit, int key, Qt::KeyboardModifiers shift, bool round2,
                  const db::ConnectionPtr &con = {});

// Opens the calculator on `value`; true and the result on "&Put Result".
bool ShowCalculator(double &value, const db::ConnectionPtr &con = {});

// CalcGridField's steps for a cell of the caller's own rows (no dataset
// field): the cell's text is the starting number (blank: 0; not a number:
// false, no calculator); on "&Put Result" true and the result as text
// (rounded to 2 decimals when `round2`).
bool CalcCellText(const QString &text, bool round2, QString &result, const db::ConnectionPtr &con = {});

// The printed tape: heading with the date and time, one numbered line per
// tape line, and the end mark.
QStringList TapePrintout(const QStringList &tape, const QDateTime &when);

} // namespace zarn

#pragma once
// The desk calculator's working: display text, pending operator, memory,
// paper tape and the two tax keys. The calculator window shows it; it needs
// no window of its own, so its rules can be checked directly.
//
// Numbers are floating point as on a desk calculator; the display shows the
// shortest decimal text of 15 significant digits, so binary noise
// (0.1 + 0.2) never shows, and the tax keys round on the decimal text.

#include <QString>
#include <QStringList>
#include <QtCore/qnamespace.h>

namespace zarn {

// Key codes of TfrmCalculator::DoKey; 0 to 9 are the digits.
enum CalcKey : int {
    ckEquals = 10,
    ckPercent = 11,
    ckPlus = 14,
    ckMinus = 15,
    ckTimes = 16,
    ckDivide = 17,
    ckClear = 23,
    ckPoint = 25,
    ckBackSpace = 26,
    ckTaxPlus = 27,
    ckTaxMinus = 28,
    ckNone = 29,
};

class CalculatorEngine {
public:
    static constexpr int MaxDisplay = 19;  // characters a typed number may have
    static constexpr int MaxTapeLines = 101;
    static constexpr int MaxTapeLine = 128; // characters kept of a tape line

    // `taxPercent` as the system holds it (12.5 for 12.5 %).
    explicit CalculatorEngine(double taxPercent = 12.5);

    void doKey(int key);
    // Shows x and starts a new number with the next digit.
    void setValue(double x);
    double value() const;
    const QString &display() const { return display_; }

    void clearEntry();
    void changeSign();
    void squareRoot();
    void memoryStore();
    void memoryAdd();
    void memorySubtract();
    void memoryRecall();
    void memoryClear();
    double memory() const { return memory_; }

    const QStringList &tape() const { return tape_; }
    void clearTape() { tape_.clear(); }
    double taxPercent() const { return taxPercent_; }

    // What the last key asks the window to do: an error text to show, and
    // whether to beep. Reading clears them.
    QString takeError();
    bool takeBeep();

    // The shortest decimal text of x (15 significant digits).
    static QString numberText(double x);

private:
    void digit(int d);
    void point();
    void backSpace();
    void clear();
    void operate(QChar op);
    void evaluate();
    void tax(bool add);
    void addTape(const QString &line);
    void fail(const QString &text);

    QString display_ = QStringLiteral("0");
    double first_ = 0;
    QChar pending_ = QLatin1Char(' ');
    bool newNumber_ = false;
    double memory_ = 0;
    double taxPercent_;
    double taxRate_;
    QStringList tape_;
    QString error_;
    bool beep_ = false;
};

// The calculator key for a key press (Qt key and modifiers); -1 for Escape,
// ckNone for keys the calculator does not use.
int CalcKeyCode(int qtKey, Qt::KeyboardModifiers modifiers);

} // namespace zarn

/*
 * Runs a pocket calculator whose display is text: digits and the point edit that text, and a
 * calculation reads its operand back from it through value(). Keys come in through doKey(), and
 * CalcKeyCode() turns keyboard keys into its codes. An operator first settles the one still
 * waiting and then keeps the display as first operand, so chains run from left to right without
 * precedence. A failed calculation puts zero on the display and leaves a text that takeError()
 * hands over once. Steps of the work are logged on the tape.
 */
#include "zarn/base/CalcEngine.h"

#include "zarn/base/KvoUtil.h"

#include <cmath>

namespace zarn {

namespace {

// The runtime's own words for arithmetic that has no result.
const QString kDivideByZero = QStringLiteral("Floating point division by zero");
const QString kInvalidOperation = QStringLiteral("Invalid floating point operation");
const QString kOverflow = QStringLiteral("Floating point overflow");

} // namespace

CalculatorEngine::CalculatorEngine(double taxPercent) : taxPercent_(taxPercent), taxRate_(taxPercent / 100.0) {}

QString CalculatorEngine::numberText(double x)
{
    // Minus zero equals 0 here, so it shows without a sign.
    if (x == 0)
        return QStringLiteral("0");
    // Fifteen significant digits hide binary noise: 0.1 + 0.2 shows 0.3, and since value() reads
    // the display, the next step goes on from 0.3 too.
    return QString::number(x, 'g', 15);
}

void CalculatorEngine::setValue(double x)
{
    display_ = numberText(x);
    newNumber_ = true;
}

double CalculatorEngine::value() const
{
    return display_.toDouble();
}

QString CalculatorEngine::takeError()
{
    // Reading empties the text, so one failure is reported once.
    return std::exchange(error_, QString());
}

bool CalculatorEngine::takeBeep()
{
    return std::exchange(beep_, false);
}

void CalculatorEngine::addTape(const QString &line)
{
    // A full tape drops its oldest line to make room.
    if (tape_.size() >= MaxTapeLines)
        tape_.removeFirst();
    tape_.append(line.left(MaxTapeLine));
}

void CalculatorEngine::fail(const QString &text)
{
    setValue(0);
    error_ = text;
}

void CalculatorEngine::doKey(int key)
{
    // The codes 0 to 9 are the digits themselves.
    if (key >= 0 && key <= 9) {
        digit(key);
        return;
    }
    switch (key) {
    case ckEquals: evaluate(); break;
    case ckPercent: operate(QLatin1Char('%')); break;
    case ckPlus: operate(QLatin1Char('+')); break;
    case ckMinus: operate(QLatin1Char('-')); break;
    case ckTimes: operate(QLatin1Char('*')); break;
    case ckDivide: operate(QLatin1Char('/')); break;
    case ckClear: clear(); break;
    case ckPoint: point(); break;
    case ckBackSpace: backSpace(); break;
    case ckTaxPlus: tax(true); break;
    case ckTaxMinus: tax(false); break;
    default: break;
    }
}

void CalculatorEngine::digit(int d)
{
    // After a result or an operator, the digit starts a new number instead of extending the old
    // one.
    if (newNumber_) {
        display_ = QStringLiteral("0");
        newNumber_ = false;
    }
    if (display_.size() >= MaxDisplay)
        return;
    display_ += QChar(u'0' + d);
    // Typing 5 after 0 gives 05, cut to 5; in 0. the zero has to stay.
    if (display_.startsWith(QLatin1Char('0')) && !display_.startsWith(QLatin1String("0.")))
        display_.remove(0, 1);
}

void CalculatorEngine::point()
{
    if (newNumber_) {
        display_ = QStringLiteral("0");
        newNumber_ = false;
    }
    // An earlier point gives way to the new one at the end: 1.5 becomes 15.
    display_.remove(QLatin1Char('.'));
    display_ += QLatin1Char('.');
}

void CalculatorEngine::backSpace()
{
    display_.chop(1);
    if (display_.isEmpty() || display_ == QLatin1String("-"))
        display_ = QStringLiteral("0");
}

void CalculatorEngine::changeSign()
{
    if (display_.startsWith(QLatin1Char('-')))
        display_.remove(0, 1);
    else if (value() != 0)
        display_.prepend(QLatin1Char('-'));
}

void CalculatorEngine::clear()
{
    display_ = QStringLiteral("0");
    newNumber_ = false;
    pending_ = QLatin1Char(' ');
}

void CalculatorEngine::clearEntry()
{
    // Unlike clear(), this keeps the pending operator and its first operand.
    display_ = QStringLiteral("0");
    newNumber_ = false;
}

void CalculatorEngine::operate(QChar op)
{
    // Keys 2 + 3 * 4 = give 20: the * settles 2 + 3, and 5 becomes the new first operand.
    evaluate();
    addTape(display_ + QLatin1Char(' ') + op);
    first_ = value();
    newNumber_ = true;
    pending_ = op;
}

void CalculatorEngine::evaluate()
{
    const QChar op = pending_;
    // Taken out before the work, so a second Equals does nothing and a failure leaves no operator
    // waiting.
    pending_ = QLatin1Char(' ');
    if (op == QLatin1Char(' '))
        return;
    addTape(display_);
    const double x = value();
    double r = 0;
    switch (op.unicode()) {
    // 200 % 15 = gives 30: the second operand is the percentage of the first.
    case u'%': r = x * (first_ / 100.0); break;
    case u'*': r = x * first_; break;
    case u'+': r = x + first_; break;
    case u'-': r = first_ - x; break;
    case u'/':
        if (x == 0) {
            fail(first_ == 0 ? kInvalidOperation : kDivideByZero);
            return;
        }
        r = first_ / x;
        break;
    default: return;
    }
    if (!std::isfinite(r)) {
        fail(kOverflow);
        return;
    }
    setValue(r);
    addTape(display_ + QStringLiteral(" ="));
}

void CalculatorEngine::squareRoot()
{
    const double x = value();
    if (x < 0) {
        addTape(QStringLiteral("Negative Number!"));
        // A negative number leaves the display as it is and asks for a beep, not an error text.
        beep_ = true;
        return;
    }
    addTape(display_ + QStringLiteral(" SQRT"));
    setValue(std::sqrt(x));
    addTape(display_ + QStringLiteral(" ="));
}

void CalculatorEngine::tax(bool add)
{
    addTape(display_);
    const double v = value();
    // A rate of -100 percent would make the divisor zero.
    if (!add && 1 + taxRate_ == 0) {
        fail(kDivideByZero);
        return;
    }
    // The amount with tax (adding) or without it (removing), in cents.
    const double result = RoundFloat2DP(add ? v + v * taxRate_ : v / (1 + taxRate_));
    if (!std::isfinite(result)) {
        fail(kOverflow);
        return;
    }
    // The tax passes through the display just to be formatted for the tape. Removing 10 percent
    // from 110 logs 10, then leaves 100 showing.
    setValue(add ? result - v : v - result);
    addTape((add ? QStringLiteral("+ GST of ") : QStringLiteral("- GST of ")) + display_);
    setValue(result);
    addTape(QStringLiteral("= ") + display_);
}

void CalculatorEngine::memoryStore()
{
    memory_ = value();
    newNumber_ = true;
}

void CalculatorEngine::memoryAdd()
{
    memory_ += value();
    newNumber_ = true;
}

void CalculatorEngine::memorySubtract()
{
    memory_ -= value();
    newNumber_ = true;
}

void CalculatorEngine::memoryRecall()
{
    setValue(memory_);
}

void CalculatorEngine::memoryClear()
{
    memory_ = 0;
}

int CalcKeyCode(int qtKey, Qt::KeyboardModifiers modifiers)
{
    // Without this test Ctrl+C would count as C and clear the calculator.
    if (modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return ckNone;
    const bool shift = modifiers & Qt::ShiftModifier;
    switch (qtKey) {
    case Qt::Key_Escape: return -1;
    case Qt::Key_Return:
    case Qt::Key_Enter: return ckEquals;
    // Shifted keys arrive as the symbols they type.
    case Qt::Key_Percent: return ckPercent;
    case Qt::Key_Asterisk: return ckTimes;
    case Qt::Key_Plus: return ckPlus;
    default: break;
    }
    // Comes after the symbols above, since typing % or * may itself need Shift.
    if (shift)
        return ckNone;
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)
        return qtKey - Qt::Key_0;
    switch (qtKey) {
    case Qt::Key_Backspace: return ckBackSpace;
    case Qt::Key_Equal: return ckEquals;
    case Qt::Key_C: return ckClear;
    case Qt::Key_Minus: return ckMinus;
    case Qt::Key_Period: return ckPoint;
    case Qt::Key_Comma: return (modifiers & Qt::KeypadModifier) ? int(ckPoint) : int(ckNone);
    case Qt::Key_Slash: return ckDivide;
    default: return ckNone;
    }
}

} // namespace zarn

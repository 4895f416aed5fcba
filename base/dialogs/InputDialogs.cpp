// Text, number and date questions, asked through the prompt service.
#include "zarn/base/SmallDialogs.h"

#include "DialogSupport.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/DataSet.h"
#include "zarn/ui/Prompt.h"

#include <QLocale>
#include <optional>

namespace zarn {

namespace {

const QString kSelectDate = QStringLiteral("Select Date");

// The number typed: C notation first, then the user's own.
std::optional<double> readNumber(const QString &text)
{
    const QString t = text.trimmed();
    bool ok = false;
    double v = QLocale::c().toDouble(t, &ok);
    if (!ok)
        v = QLocale::system().toDouble(t, &ok);
    if (!ok)
        return std::nullopt;
    return v;
}

// Asks until the answer passes the number check or the user cancels; a
// refused answer is offered again, as the box kept it.
std::optional<QString> askNumber(const QString &caption, const QString &prompt, QString text, bool nonNegative,
                                 bool allowZero)
{
    for (;;) {
        const auto answer = ui::prompter().inputText(-1, caption, prompt, text);
        if (!answer)
            return std::nullopt;
        text = *answer;
        try {
            CheckInputNumber(text, nonNegative, allowZero);
            return text;
        } catch (const EZarnException &e) {
            detail::showZarnError(e);
        }
    }
}

} // namespace

double CheckInputNumber(const QString &text, bool nonNegative, bool allowZero)
{
    const auto v = readNumber(text);
    if (!v)
        throw EZarnException(6097);
    if (nonNegative && *v < 0)
        throw EZarnException(6503);
    if (!allowZero && *v == 0)
        throw EZarnException(6097);
    return *v;
}

bool InputText(const QString &caption, const QString &prompt, QString &value, int maxLen, int)
{
    const auto answer = ui::prompter().inputText(-1, caption, prompt, value);
    if (!answer)
        return false;
    value = maxLen > 0 ? answer->left(maxLen) : *answer;
    return true;
}

bool InputFloat(const QString &caption, const QString &prompt, double &value, bool nonNegative, bool allowZero, int)
{
    const auto text = askNumber(caption, prompt, QString::number(value, 'f', 2), nonNegative, allowZero);
    if (!text)
        return false;
    value = *readNumber(*text);
    return true;
}

bool InputCurrency(const QString &caption, const QString &prompt, db::Money &value, bool nonNegative,
                   bool allowZero, int)
{
    const auto text = askNumber(caption, prompt, value.toString(2), nonNegative, allowZero);
    if (!text)
        return false;
    // Exact when typed in C notation; otherwise through the number read.
    const auto exact = db::Money::parse(text->trimmed());
    value = exact ? *exact : db::Money::fromDouble(*readNumber(*text));
    return true;
}

QString PickCalendar1(const QString &dateText)
{
    const auto d = ui::prompter().pickDate(kSelectDate, detail::parseShortDate(dateText).value_or(QDate::currentDate()));
    return d ? d->toString(db::shortDateFormat()) : QString();
}

QDate PickCalendar2(const QString &dateText)
{
    const auto d = ui::prompter().pickDate(kSelectDate, detail::parseShortDate(dateText).value_or(QDate::currentDate()));
    return d ? *d : QDate::currentDate();
}

bool PickCalendar(db::Field &field)
{
    QDate start = field.isNull() ? QDate() : field.asDate();
    if (!start.isValid())
        start = QDate::currentDate();
    const auto d = ui::prompter().pickDate(kSelectDate, start);
    if (!d)
        return false;
    db::DataSet &ds = field.dataSet();
    if (ds.state() != db::DataSetState::Edit && ds.state() != db::DataSetState::Insert)
        ds.edit();
    field.setAsDate(*d);
    return true;
}

} // namespace zarn

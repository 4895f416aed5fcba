/*
 * Finds the owner window for new dialogs and reads typed dates, giving no value for blank or
 * unreadable text.
 */
#include "DialogSupport.h"

#include "zarn/db/DataSet.h"
#include "zarn/ui/Prompt.h"

#include <QApplication>
#include <QWidget>

namespace zarn::detail {

QWidget *dialogOwner()
{
    return ui::dialogOwner();
}

std::optional<QDate> parseShortDate(const QString &text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    QString format = db::shortDateFormat();
    QDate d = QDate::fromString(t, format);
    if (!d.isValid()) {
        // Tried after the exact format fails: dd/MM/yyyy becomes d/M/yyyy, which takes 5/3/2024.
        format.replace(QLatin1String("dd"), QLatin1String("d")).replace(QLatin1String("MM"), QLatin1String("M"));
        d = QDate::fromString(t, format);
    }
    if (!d.isValid())
        return std::nullopt;
    return d;
}

} // namespace zarn::detail

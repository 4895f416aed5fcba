#include "DialogSupport.h"

#include "zarn/common/ZarnException.h"
#include "zarn/db/DataSet.h"
#include "zarn/ui/Prompt.h"

#include <QApplication>
#include <QWidget>

namespace zarn::detail {

QWidget *dialogOwner()
{
    return ui::dialogOwner();
}

void showZarnError(const EZarnException &e)
{
    if (e.isSilentAbort())
        return;
    ui::prompter().message(ui::MessageKind::Error, e.number() > 0 ? e.number() : -1, ZarnExceptionDisplayText(e));
}

bool runShown(const std::function<void()> &work)
{
    try {
        work();
        return true;
    } catch (const EZarnException &e) {
        showZarnError(e);
    } catch (const ui::PromptScriptError &) {
        throw;
    } catch (const std::exception &e) {
        ui::showError(e);
    }
    return false;
}

std::optional<QDate> parseShortDate(const QString &text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    QString format = db::shortDateFormat();
    QDate d = QDate::fromString(t, format);
    if (!d.isValid()) {
        format.replace(QLatin1String("dd"), QLatin1String("d")).replace(QLatin1String("MM"), QLatin1String("M"));
        d = QDate::fromString(t, format);
    }
    if (!d.isValid())
        return std::nullopt;
    return d;
}

} // namespace zarn::detail

/*
 * Runs the work behind buttons and find boxes so that an exception ends as a message and a false
 * answer instead of escaping into Qt's event loop. WireFindBox sends each refresh through
 * RunShowingRefusal.
 */
#include "zarn/ad/SetupParts.h"

#include "zarn/common/Messages.h"
#include "zarn/db/DataSet.h"
#include "zarn/db/Errors.h"
#include "zarn/ui/Prompt.h"

#include <QLineEdit>
#include <QPushButton>

namespace zarn::ad {

bool Changing(const db::DataSet &ds)
{
    return ds.state() == db::DataSetState::Edit || ds.state() == db::DataSetState::Insert;
}

QPushButton *SetupButton(int text, const char *name, QWidget *parent)
{
    auto *b = new QPushButton(LoadZarnResString(text), parent);
    b->setObjectName(QLatin1String(name));
    return b;
}

// A SilentAbort answers false with no message and leaves `refusal` untouched; its handler must
// stay ahead of the general one.
bool RunShowingRefusal(const std::function<void()> &work, QString *refusal)
{
    try {
        work();
        return true;
    } catch (const db::SilentAbort &) {
    } catch (const std::exception &e) {
        if (refusal)
            *refusal = QString::fromUtf8(e.what());
        ui::showError(e);
    }
    return false;
}

void WireFindBox(QLineEdit *edit, QPushButton *find, const std::function<void()> &refresh)
{
    QObject::connect(edit, &QLineEdit::textChanged, find, [find, refresh](const QString &text) {
        find->setEnabled(!text.trimmed().isEmpty());
        // Only a truly empty box refreshes by itself; blanks alone just disable the button, which
        // also blocks the Return key.
        if (text.isEmpty())
            RunShowingRefusal(refresh);
    });
    QObject::connect(edit, &QLineEdit::returnPressed, find, [find, refresh] {
        if (find->isEnabled())
            RunShowingRefusal(refresh);
    });
    QObject::connect(find, &QPushButton::clicked, find, [refresh] { RunShowingRefusal(refresh); });
}

} // namespace zarn::ad

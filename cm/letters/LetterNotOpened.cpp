// A letter the desktop has no program for is still saved; the user is told
// where, so it can be printed or mailed from there.
#include "zarn/cm/WordLetters.h"

#include "zarn/common/Messages.h"
#include "zarn/docx/Document.h"
#include "zarn/ui/Prompt.h"

#include <QDir>
#include <QFileInfo>

namespace zarn::cm::letters {

void LetterNotOpened(const QString &path)
{
    const QString folder = QFileInfo(path).absolutePath();
    const QString text = FormatZarnMessage(19490, {}, {QDir::toNativeSeparators(path)});
    if (ui::showMessage(ui::MessageKind::Confirm, 19490, text, ui::Button::Yes | ui::Button::No) != ui::Button::Yes)
        return;
    if (!docx::OpenOnDesktop(folder))
        ui::showMessage(ui::MessageKind::Warning, 19491, FormatZarnMessage(19491, {}, {QDir::toNativeSeparators(folder)}));
}

} // namespace zarn::cm::letters

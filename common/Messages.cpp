#include "zarn/common/Messages.h"

#include "zarn/common/Format.h"

#include "ZarnEnglish.h"

#include <QStringList>

namespace zarn {

QString LoadZarnResString(int id)
{
    if (const char *text = ZarnEnglishText(id))
        return QString::fromUtf8(text);
    return QStringLiteral("Message %1").arg(id);
}

QString LoadZarnResString(int id, const QList<int> &inserted)
{
    QVariantList texts;
    texts.reserve(inserted.size());
    for (int n : inserted)
        texts.append(LoadZarnResString(n));
    if (!HasZarnResString(id)) {
        // Keep what the caller meant visible even without a text for `id`.
        QStringList parts;
        for (const QVariant &t : texts)
            parts.append(t.toString());
        QString fallback = LoadZarnResString(id);
        return parts.isEmpty() ? fallback : fallback + QStringLiteral(": ") + parts.join(QStringLiteral(", "));
    }
    return ZarnFormatPartial(LoadZarnResString(id), texts);
}

bool HasZarnResString(int id)
{
    return ZarnEnglishText(id) != nullptr;
}

bool LibError()
{
    return ZarnEnglishCount() <= 0;
}

} // namespace zarn
